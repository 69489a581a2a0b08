// SPDX-License-Identifier: Proprietary
// The translation tables, fed with message texts and with errors built as the database layer
// builds them. Expected texts are typed from the message tables, not taken from the program.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <stdexcept>
#include <system_error>

#include "erros/Erros.h"

namespace simce::erros {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using Icon = UserMessage::Icon;
using Action = UserMessage::Action;

// The two lines of the structure messages A, C and D, and the empty line before the hint.
const std::string kLinhasA =
    "\rAtualize a estrutura dos arquivos!!!\rComo: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização "
    "da "
    "Base de Dados\" !!!\r\r";

// Builds a DbError as the layer builds one from a server failure: message text, the status-vector
// codes, -999 as the SQL code, and the string arguments of the vector.
db::DbError serverError(std::vector<std::int64_t> codes, std::string text,
                        std::vector<std::string> args = {}) {
    return db::DbError(std::move(text), std::move(codes), -999, std::move(args));
}

// Each code of the table is translated alone with the server text as message; entries shown ending
// in server replace nothing and append the server's text, the others replace it entirely.
TEST(CodeTable, EveryCodeHasItsMessage) {
    const std::string server = "[texto do servidor]";
    const std::pair<std::int64_t, std::string> cases[] = {
        {335544321, "Expressão numérica inválida ou string truncada. Contate Suporte"},
        {335544324, "Endereço inválido para o Banco de dados. Conexão não está Ativa" + server},
        {335544346, "Tabelas de Sistema Corrompidas"},
        {335544363, "Operação inválida. Transação inválida ou Nula. Reinicie o Computador "},
        {335544375,
         "O Serviço do Interbase está desligado.\rCausas prováveis:\r(*) O Interbase Server não foi "
         "instalado\r(*) O "
         "Interbase Server foi desinstalado do Servidor\r(*) O Serviço do Interbase Server não está sendo "
         "ativado na "
         "inicalização do Windows\rdigite CTRL+ALT+DEL Verifique se o serviço INTERBASE SERVER está ativo"},
        {335544402, "Internal ERROR. " + server},
        {335544415, "Internal ERROR. " + server},
        {335544451,
         "A atualização atual conflita com outro processo na rede\rO Registro pode estar sendo atualizado "
         "por outro "
         "Usuário"},
        {335544466,
         "Este registro não pode ser excluído porque\rExistem outros que dependem dele e que não foram "
         "excluídos"},
        {335544472,
         "Você não tem Acesso ao Banco de Dados. Erro de Acesso, contate o Administrador" + server},
        {335544517, "Exceção encontrata no banco de dados. " + server},
        {335544531, "Voce não pode entrar com um Registro NULO."},
        {335544665, "Chave Primária já existente. Regitro não pode ser duplicado"},
        {335544676, "Falta de Memória no Servidor Interbase"},
        {335544706, "O Nome do Servidor não foi Encontrado " + server},
        {335544721, "O servidor de rede selecionado no SetupServer não foi encontrado " + server},
        {335544722, "Erro na Conexão de Rede Local " + server},
        {335544726, "Erro Lendo dados da Conexão. Contate o Adminstrador da Rede"},
        {335544741,
         "Base de Dados está fora do ar. Favor entrar\rem contato com o responsável pela rede na "
         "\rlocalidade "
         "selecionada ou tente mais tarde."},
        {335544751, "O Protocolo de Rede informado na Conexão com o servidor Interbase é Inválido"},
        {335544753, "Usuário Já Existente no Interbase"},
        {335544754, "Erro Adicionando Usuário"},
        {335544755, "Erro Modificando dados do Usuário"},
        {335544756, "Erro deletando Usuário do Servidor Interbase"},
    };
    // Every code gives the Atenção caption and Information icon; only 335544451, the update
    // conflict, asks for a rollback.
    for (const auto& [code, text] : cases) {
        const UserMessage m = TraduzErro(serverError({code}, server));
        EXPECT_EQ(m.text, text) << code;
        EXPECT_EQ(m.caption, "Atenção") << code;
        EXPECT_EQ(m.icon, Icon::Information) << code;
        // An update conflict must be rolled back before the user can retry.
        EXPECT_EQ(m.action, code == 335544451 ? Action::RollBack : Action::None) << code;
    }
    // The corruption notice's wording is ours; it must exist and point to support.
    const auto corrupt = MensagemDoCodigo(335544404, server);
    // The corruption code has a message of its own, checked only for pointing to support.
    ASSERT_TRUE(corrupt.has_value());
    EXPECT_THAT(*corrupt, HasSubstr("suporte"));
    // 335544569 has no entry; the next tests rely on that when it leads a status vector.
    EXPECT_FALSE(MensagemDoCodigo(335544569, server).has_value());
}

// Neither code of this vector is in the table, so the generic text names the first code and ends
// with the server's text.
TEST(CodeTable, UnknownCodeIsShownWithTheServerText) {
    const UserMessage m =
        TraduzErro(serverError({335544558, 335544382}, "Operation violates CHECK constraint"));
    EXPECT_EQ(m.caption, "Atenção");
    EXPECT_THAT(m.text, HasSubstr("335544558"));
    EXPECT_THAT(m.text, EndsWith("Operation violates CHECK constraint"));
}

// Here the codes are tried in vector order: 335544569 and 335544436 give nothing, 335544321 is the
// first with an entry and decides the text.
TEST(CodeTable, ALaterCodeOfTheVectorIsUsedWhenTheFirstIsNotInTheTable) {
    // A text too long for its parameter is refused before the column is reached: the wrapper
    // code comes first and the truncation code later.
    const UserMessage m = TraduzErro(
        serverError({335544569, 335544436, 335544321, 335544914}, "Dynamic SQL Error\nstring truncation"));
    // The server's own text is dropped entirely because a table entry matched.
    EXPECT_EQ(m.text, "Expressão numérica inválida ou string truncada. Contate Suporte");
}

// One row of the data-set table: the defaults, Atenção with Information and no action, hold for
// most rows, so those rows give only the message and its text.
struct DataSetCase {
    std::string message;
    std::string text;
    std::string caption = "Atenção";
    Icon icon = Icon::Information;
    Action action = Action::None;
};

// Each text is fed to TraduzMensagem; names are cut from the input, e.g. "cdsAux: Field 'VALOR'
// not found" gives field VALOR between the apostrophes and table cdsAux before the colon.
TEST(DataSetTable, EachRowInItsOrder) {
    const DataSetCase cases[] = {
        {"cdsAux: Field 'VALOR' not found",
         "O Campo \"VALOR\" não foi encontrado na tabela cdsAux!! " + kLinhasA, "ERRO DE ESTRUTURA",
         Icon::Error},
        {"SQLGestor: Field 'CPF' is not of the expected type",
         "O Tipo do Campo \"CPF\" foi modificado !!  \rAtualize a estrutura dos arquivos!!!\rEntre no "
         "\"Módulo "
         "Principal\"- Menu \"Utilitarios\"-\"Correção da Base de Dados\" - \"Correção da Estrutura\"!!!\r\r",
         "ERRO DE ESTRUTURA", Icon::Error},
        {"Key violation", "Não foi possível inserir este Registro. Violação de Chave!!", "Atenção",
         Icon::Warning},
        {"Master has detail records. Cannot delete or modify.",
         "Não é possivel deletar este registro.\rEstá sendo utilizado em outro(s) cadastro(s).\r\rVerifique "
         "e tente "
         "novamente..."},
        {"'31/02/2016' is not a valid date", "Data inválida, favor redigitá-la."},
        {"Field 'NOME' must have a value", "O Campo 'NOME' deve ser preenchido!!"},
        {"Record locked by another user. Table: X",
         "Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário.\r\rVerifique, ou tente "
         "mais "
         "tarde."},
        {"Record/Key deleted", "Este registro foi excluído por outro usuário!!"},
        {"Field value required. Table: GESTOR, Field: CPF", "O Campo CPF deve ser preenchido!!"},
        {"Cannot perform this operation on a closed dataset",
         "Um Arquivo utilizado por esta janela não está Aberto!!"},
        {"There is no default printer currently selected",
         "ATENÇÃO! Não existe impressora instala ou definida como padrão."},
        {"Table does not exist. File: GESTOR.DB", "O Arquivo não existe. -> GESTOR.DB"},
        {"Dataset not in edit or insert mode", "O Arquivo não está em modo edição ou inserção!!"},
        {"Cannot focus a disabled or invisible window",
         "Não é possível focar uma janela invisível ou inexistente!!"},
        {"Cannot perform this operation on an empty dataset", "Operação inválida em uma tabela vazia!!"},
        {"Circular datalinks are not allowed", "Ocorreu um Circular Datalink!!"},
        {"'1,2,3' is not a valid floating point value", "Número inválido favor redigitá-lo!"},
        {"Key violation on insert",
         "Violação de chave primária! Código já existe! Verifique! \rKey violation on insert"},
        {"Invalid input value. Use escape key to abandon changes",
         "Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] para retornar o conteúdo "
         "anterior"},
        {"150 is not a valid value for field 'QTD'. The allowed range is 1 to 99",
         "O Valor Informado de: <150%> é Inválido!!  O Valor do Campo  <'QTD'.>  deve estar entre  <1>  e  "
         "<99%>"},
        {"Unable to complete network request to host \"srv\"",
         "FALHA DE CONEXÃO. TENTE NOVAMENTE!!Unable to complete network request to host \"srv\"", "Atenção",
         Icon::Information, Action::Reconnect},
    };
    // The range row shows the cut pieces kept as found: "<150%>", "<'QTD'.>" with the apostrophes
    // and period, "<1>" and "<99%>".
    for (const auto& c : cases) {
        const UserMessage m = TraduzMensagem(c.message);
        // Structure errors end with a hint line that mentions TABDEF, so only their start is
        // compared exactly.
        if (c.caption == "ERRO DE ESTRUTURA") {
            EXPECT_THAT(m.text, StartsWith(c.text)) << c.message;  // the hint line follows
            EXPECT_THAT(m.text, HasSubstr("TABDEF")) << c.message;
        } else {
            // Every other row must match whole; "Key violation" and "Key violation on insert" give
            // different texts, the second keeping the original after a line break.
            EXPECT_EQ(m.text, c.text) << c.message;
        }
        EXPECT_EQ(m.caption, c.caption) << c.message;
        EXPECT_EQ(m.icon, c.icon) << c.message;
        EXPECT_EQ(m.action, c.action) << c.message;
    }
}

// Marker texts with nothing around them: every position that would fall before the start or past
// the end gives an empty piece instead of failing.
TEST(DataSetTable, PositionsOutsideTheTextAreClamped) {
    // "must have a value" at the very start: the field would be characters 7 to -1.
    EXPECT_EQ(TraduzMensagem("must have a value").text, "O Campo  deve ser preenchido!!");
    // "Field" at position 1: the table would be the first -2 characters, and no apostrophes follow.
    EXPECT_THAT(TraduzMensagem("Field not found").text,
                StartsWith("O Campo \"\" não foi encontrado na tabela !! "));
    // An apostrophe that is never closed gives the rest of the text.
    EXPECT_THAT(TraduzMensagem("T: Field 'ABC not found").text, StartsWith("O Campo \"ABC not found\""));
    // Without a ". File:" part the file name after the arrow is empty.
    EXPECT_EQ(TraduzMensagem("Table does not exist").text, "O Arquivo não existe. -> ");
    // Only the value before the marker is found; the field, the bounds and the % after the upper
    // bound come out empty.
    EXPECT_EQ(TraduzMensagem("X is not a valid value for field").text,
              "O Valor Informado de: <X%> é Inválido!!  O Valor do Campo  <>  deve estar entre  <>  e  <%>");
}

// Texts outside the data-set table: structure errors from the server, lost connections, anything
// else, conversion failures and internal errors.
TEST(OtherErrors, StructureConnectionAndGenericMessages) {
    // The table name is the line after "Table unknown", and the structure lines follow it.
    const UserMessage table = TraduzMensagem("Table unknown\nTCMCE_GEST\nAt line 1, column 15");
    EXPECT_THAT(table.text,
                StartsWith("A Tabela \"TCMCE_GEST\" não foi encontrada no banco de dados !! " + kLinhasA));
    EXPECT_EQ(table.caption, "ERRO DE ESTRUTURA");

    // The column name is the line after "Column unknown", kept qualified as G.CPF, and the table
    // is left empty.
    const UserMessage column = TraduzMensagem(
        "Dynamic SQL Error\nSQL error code = -206\nColumn unknown\nG.CPF\nAt line 1, column 8");
    EXPECT_THAT(column.text, StartsWith("O Campo \"G.CPF\" não foi encontrado na tabela !! " + kLinhasA));
    EXPECT_EQ(column.caption, "ERRO DE ESTRUTURA");

    // Network failures, in any case of letters, ask for a reconnection and keep the original text
    // after the prefix.
    const UserMessage lost = TraduzMensagem("Error reading data: unable to complete network request");
    EXPECT_EQ(lost.action, Action::Reconnect);
    EXPECT_EQ(lost.text,
              "FALHA DE CONEXÃO. TENTE NOVAMENTE!!Error reading data: unable to complete network request");

    // Unmatched text gets the generic prefix and the Atenção caption.
    const UserMessage other = TraduzMensagem("Something else");
    EXPECT_EQ(other.text, "O seguinte erro ocorreu...\rErro:Something else");
    EXPECT_EQ(other.caption, "Atenção");

    // Conversion failures get their own prefix, with the original text at the end.
    EXPECT_EQ(ErroDeConversao("'abc' is not a valid integer value").text,
              "Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa permitida! O "
              "seguinte "
              "Erro Ocorreu:'abc' is not a valid integer value");
    // Internal errors are always shown, never swallowed.
    EXPECT_EQ(ErroInterno("índice fora da faixa").text,
              "Erro de violação de compartilhamento de Memória.\rErro interno da aplicação.Anote o módulo "
              "que você está "
              "operando\r e contate seu representante...\r\ríndice fora da faixa");
}

// The standard library's failures reach the user in Portuguese, saying what ran out or what the
// system refused and what to do, with the original text kept after it for support; the program's own
// texts are unchanged.
TEST(OtherErrors, StandardFailuresSayInPortugueseWhatHappened) {
    namespace fs = std::filesystem;
    // One standard failure and the pieces its text must contain.
    struct Caso {
        const char* nome;
        std::exception_ptr erro;
        std::vector<std::string> partes;  // in the text, in this order
    };
    // Wraps any exception object into an exception_ptr so the table can mix unrelated types.
    auto ptr = [](auto e) { return std::make_exception_ptr(e); };
    const Caso casos[] = {
        {"memory",
         ptr(std::bad_alloc()),
         {"Memória insuficiente", "Feche outros programas", "std::bad_alloc"}},
        {"a string too long",
         ptr(std::length_error("basic_string::_M_create")),
         {"Memória insuficiente", "basic_string::_M_create"}},
        {"a full disk",
         ptr(fs::filesystem_error("cannot copy", fs::path("/saida/PAAAA"),
                                  std::make_error_code(std::errc::no_space_on_device))),
         {"\"/saida/PAAAA\"", "o disco está cheio", "Verifique", "cannot copy"}},
        {"no permission",
         ptr(std::system_error(std::make_error_code(std::errc::permission_denied), "open")),
         {"sem permissão de acesso", "open"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        try {
            std::rethrow_exception(c.erro);
        } catch (const std::exception& e) {
            const UserMessage m = TraduzExcecao(e);
            EXPECT_EQ(m.caption, "Erro");
            // Each piece is searched from the end of the previous one, so the pieces must appear
            // in the listed order, e.g. the path, then the cause, then the advice, then the
            // original text.
            std::size_t depois = 0;
            for (const std::string& parte : c.partes) {
                const std::size_t em = m.text.find(parte, depois);
                ASSERT_NE(em, std::string::npos) << parte << " in " << m.text;
                depois = em + parte.size();
            }
            // Standard failures never fall into the generic message.
            EXPECT_EQ(m.text.find("O seguinte erro ocorreu"), std::string::npos) << m.text;
            // find and rfind agree only when the support-detail label appears at most once.
            EXPECT_EQ(m.text.rfind("Detalhe para o suporte: "), m.text.find("Detalhe para o suporte: "));
        }
    }
    // The program's own texts stay as they were.
    EXPECT_EQ(TraduzExcecao(std::runtime_error("Something else")), TraduzMensagem("Something else"));
}

// The names come from the string arguments of the status vector, not from parsing the text.
TEST(LayerMapping, ServerErrorsOfThisLayerGiveTheDataLayerMessages) {
    // Column unknown / table unknown: the name is the string argument of the status vector.
    const UserMessage column =
        TraduzErro(serverError({335544569, 335544436, 335544578, 335544382, 336397208},
                               "Dynamic SQL Error\nSQL error code = -206\nColumn unknown\nFOO\n"
                               "At line 1, column 8",
                               {"FOO"}));
    EXPECT_THAT(column.text, StartsWith("O Campo \"FOO\" não foi encontrado na tabela !! "));

    const UserMessage table = TraduzErro(serverError(
        {335544569, 335544436, 335544580, 335544382, 336397208},
        "Dynamic SQL Error\nSQL error code = -204\nTable unknown\nNADA\nAt line 1, column 15", {"NADA"}));
    EXPECT_THAT(table.text, StartsWith("A Tabela \"NADA\" não foi encontrada no banco de dados !! "));

    const UserMessage notNull = TraduzErro(
        serverError({335544347}, "validation error for column \"CLIENTE\".\"ID\", value \"*** null ***\"",
                    {"\"CLIENTE\".\"ID\"", "*** null ***"}));
    EXPECT_EQ(notNull.text, "O Campo 'ID' deve ser preenchido!!");

    // Each of these three codes followed by 335544878 gives the same lock text and asks for a
    // rollback.
    for (std::int64_t code : {335544336, 335544345, 335544510}) {
        const UserMessage lock = TraduzErro(serverError({code, 335544878}, "deadlock"));
        EXPECT_EQ(
            lock.text,
            "Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário.\r\rVerifique, ou tente "
            "mais tarde.")
            << code;
        EXPECT_EQ(lock.action, Action::RollBack) << code;
    }

    // The duplicate-key code decides the text even with a second code after it.
    const UserMessage key =
        TraduzErro(serverError({335544665, 335545072}, "violation of PRIMARY or UNIQUE KEY"));
    EXPECT_EQ(key.text, "Chave Primária já existente. Regitro não pode ser duplicado");
}

// Errors the layer raises itself, chosen by their ErrorKind rather than by codes.
TEST(LayerMapping, ErrorsRaisedByTheLayerItself) {
    // For MissingColumn the arguments are the column and then the table.
    const UserMessage missing = TraduzErro(
        db::DbError(db::ErrorKind::MissingColumn, "Coluna \"VALOR\" não encontrada", {"VALOR", "EMPENHO"}));
    EXPECT_THAT(missing.text,
                StartsWith("O Campo \"VALOR\" não foi encontrado na tabela EMPENHO!! " + kLinhasA));
    EXPECT_EQ(missing.caption, "ERRO DE ESTRUTURA");

    // An empty table name becomes "consulta".
    const UserMessage noTable =
        TraduzErro(db::DbError(db::ErrorKind::MissingColumn, "Coluna \"X\" não encontrada", {"X", ""}));
    EXPECT_THAT(noTable.text, StartsWith("O Campo \"X\" não foi encontrado na tabela consulta!! "));

    const UserMessage conversion =
        TraduzErro(db::DbError(db::ErrorKind::Conversion, "Coluna \"UG\": valor \"A1\""));
    EXPECT_THAT(conversion.text, StartsWith("Data ou Número Inválido.\r"));
    EXPECT_THAT(conversion.text, EndsWith("Coluna \"UG\": valor \"A1\""));

    // A usage error keeps its text at the end, after an empty line.
    const UserMessage usage = TraduzErro(db::DbError(db::ErrorKind::Usage, "cursor fechado"));
    EXPECT_THAT(usage.text, EndsWith("\r\rcursor fechado"));
}

// ---- failed saves ----

const char* const kDeadlockText =
    "Ocorreram Problemas e o sistema será finalizado!\r\rTente novamente! Se persistir o problema entre em "
    "contato com "
    "seu representante ou suporte técnico, informando o problema abaixo.\r\rDescrição do problema: \r";

// Lock reader that fails the test if called, proving a rule read the lock columns only when its
// message needs them.
LeitorBloqueio semLeitor() {
    return []() -> std::optional<Bloqueio> {
        ADD_FAILURE() << "the lock columns were read for a message that does not ask for them";
        return std::nullopt;
    };
}

// One message per rule of the failed-save translation, each checked whole.
TEST(SaveErrors, EachRuleWithItsText) {
    {
        // A deadlock gives the warning text followed by the original message and asks for a
        // rollback.
        const auto m = TrataErroGravacao("deadlock\nupdate conflicts with concurrent update", semLeitor());
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].text,
                  std::string(kDeadlockText) + "deadlock\nupdate conflicts with concurrent update");
        EXPECT_EQ(m[0].caption, "Atenção");
        EXPECT_EQ(m[0].icon, Icon::Warning);
        EXPECT_EQ(m[0].action, Action::RollBack);  // the window stays; the program does not end
    }
    {
        // The check text is kept only up to and including the first double quote, so "EMP 12\" na
        // linha" is dropped.
        const auto m = TrataErroGravacao(
            "exception 5\nVALOR_MENOR_ANULADO\nValor menor que o anulado \"EMP 12\" na linha", semLeitor());
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].text,
                  "Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá ficar negativo devido "
                  "já existir "
                  "uma anulação! \rA Operação será cancelada.\r\r Checagem:\nVALOR_MENOR_ANULADO\nValor "
                  "menor que o "
                  "anulado \"");
        EXPECT_EQ(m[0].caption, "Erro");
        EXPECT_EQ(m[0].icon, Icon::Error);
    }
    {
        // The constraint name is taken from its first quote on, up to and including the next
        // quote: FK_EMPENHO_1 followed by one quote.
        const auto m = TrataErroGravacao(
            "violation of FOREIGN KEY constraint \"FK_EMPENHO_1\" on table \"LIQUIDACAO\"", semLeitor());
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(
            m[0].text,
            "Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando alterar ou "
            "excluir...\rA Operação será cancelada.\r\r Erro de chave estrangeira:\nFK_EMPENHO_1\"");
    }
    {
        // A duplicate value is shown with the original message in capitals.
        const auto m = TrataErroGravacao("attempt to store duplicate value in unique index \"rdb$primary1\"",
                                         semLeitor());
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(
            m[0].text,
            "Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será cancelada.\r"
            "ATTEMPT TO STORE DUPLICATE VALUE IN UNIQUE INDEX \"RDB$PRIMARY1\"");
    }
    {
        // A required field gives a fixed text without the field's name.
        const auto m = TrataErroGravacao("Field 'NOME' must have a value", semLeitor());
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].text,
                  "Atenção!!! \r\rCampo de Preenchimento Obrigatório!!!\r\rFavor Informar um Valor");
    }
    {
        // An unknown column appends the original message in capitals, the line break kept.
        const auto m = TrataErroGravacao("Column unknown\nCPF_NOVO", semLeitor());
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(
            m[0].text,
            "Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...\rEfetuar Atualização do "
            "TABDEF...\r\rPode ser Necessário Atualizar o Banco do Exercicio Anterior\r\rErro Campo Não "
            "Encontrado:COLUMN UNKNOWN\nCPF_NOVO");
    }
    {
        // Text matched by no rule falls to the last rule: a short prefix, the message, and the
        // Erro caption.
        const auto m = TrataErroGravacao("arithmetic exception", semLeitor());
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].text, "Ocorreram Problemas...\rarithmetic exception");
        EXPECT_EQ(m[0].caption, "Erro");
    }
}

// This text matches both the foreign-key and the primary-key rules, so two messages come back in
// that order; with no quote, the foreign-key message takes the rest of the text.
TEST(SaveErrors, ForeignAndPrimaryKeyTogetherGiveTwoMessages) {
    const auto m = TrataErroGravacao("violation of FK_X while checking PK_Y", semLeitor());
    ASSERT_EQ(m.size(), 2u);
    EXPECT_THAT(m[0].text,
                EndsWith("Erro de chave estrangeira:\nFK_X while checking PK_Y"));  // no quote follows
    EXPECT_THAT(m[1].text, EndsWith("A Operação será cancelada.\rVIOLATION OF FK_X WHILE CHECKING PK_Y"));
}

// Reader calls with a lock, without one, and with a failed connection, for the lock marker and for
// other texts.
TEST(SaveErrors, LockedDatabaseReadsTheLockColumns) {
    const std::string message = "exception 1\nOperação não permitida, banco de dados bloqueado!";
    int reads = 0;
    // Each reader returns a fixed result, and every copy increments the one counter by reference,
    // so reads counts all calls in the test.
    auto leitor = [&](std::optional<Bloqueio> result) {
        return [&reads, result]() {
            ++reads;
            return result;
        };
    };

    // With bloqBanco "S", the lock user and lock message go before the original error.
    auto m = TrataErroGravacao(message, leitor(Bloqueio{"S", "JOSE", "Fechamento do mês"}));
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(
        m[0].text,
        "Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!\r\rA Operação será "
        "cancelada.\r\rUsuário responsável pelo bloqueio: JOSE\rMensagem do usuário: Fechamento do "
        "mês\r\rErro:" +
            message);
    EXPECT_EQ(m[0].caption, "Erro");

    // With "N", the message is shown unchanged.
    m = TrataErroGravacao(message, leitor(Bloqueio{"N", "", ""}));
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, message);

    // The separate connection failed: not handled here, so the last rule shows it.
    m = TrataErroGravacao(message, leitor(std::nullopt));
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, "Ocorreram Problemas...\r" + message);

    // A text without the marker also consults the reader here and, with "S", shows the lock user;
    // the counter is now 4, one read per call so far.
    m = TrataErroGravacao("Falha catastrófica no servidor", leitor(Bloqueio{"S", "ANA", "Backup"}));
    ASSERT_EQ(m.size(), 1u);
    EXPECT_THAT(m[0].text, HasSubstr("Usuário responsável pelo bloqueio: ANA\r"));
    EXPECT_EQ(reads, 4);

    // Upper-casing changes only a-z: "OPERAÇÃO" written in capitals is not the marker.
    m = TrataErroGravacao("OPERAÇÃO NÃO PERMITIDA, BANCO DE DADOS BLOQUEADO!",
                          leitor(Bloqueio{"S", "X", "Y"}));
    // The capitalized text is not matched, so no read happens and the last rule shows it.
    EXPECT_EQ(reads, 4);
    EXPECT_EQ(m[0].text, "Ocorreram Problemas...\rOPERAÇÃO NÃO PERMITIDA, BANCO DE DADOS BLOQUEADO!");
}

// Status codes alone choose the rule, whatever words the server text uses.
TEST(SaveErrors, CodesOfTheLayerChooseTheRules) {
    const auto key = TrataErroGravacao(
        serverError({335544665, 335545072},
                    "violation of PRIMARY or UNIQUE KEY constraint \"INTEG_2\" on table \"T\"",
                    {"INTEG_2", "T", "(\"ID\" = 1)"}),
        semLeitor());
    ASSERT_EQ(key.size(), 1u);
    EXPECT_THAT(key[0].text, StartsWith("Atenção!!! \r\rViolação de Chave Primária!"));

    const auto fk = TrataErroGravacao(
        serverError({335544466}, "violation of FOREIGN KEY constraint \"INTEG_9\" on table \"FILHO\"",
                    {"INTEG_9", "FILHO"}),
        semLeitor());
    ASSERT_EQ(fk.size(), 1u);
    EXPECT_THAT(fk[0].text, EndsWith("Erro de chave estrangeira:\nINTEG_9\""));

    // The lock code gives the deadlock text and asks for a rollback, the same as the deadlock text
    // does.
    const auto lock = TrataErroGravacao(
        serverError({335544345, 335544878}, "lock conflict on no wait transaction"), semLeitor());
    ASSERT_EQ(lock.size(), 1u);
    EXPECT_EQ(lock[0].action, Action::RollBack);
    EXPECT_EQ(lock[0].text, std::string(kDeadlockText) + "lock conflict on no wait transaction");

    const auto required = TrataErroGravacao(
        serverError({335544347}, "validation error for column \"T\".\"ID\", value \"*** null ***\""),
        semLeitor());
    ASSERT_EQ(required.size(), 1u);
    EXPECT_THAT(required[0].text, HasSubstr("Campo de Preenchimento Obrigatório"));

    // A MissingColumn error from the layer takes the unknown-column rule.
    const auto missing =
        TrataErroGravacao(db::DbError(db::ErrorKind::MissingColumn, "Coluna \"X\"", {"X", "T"}), semLeitor());
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_THAT(missing[0].text, HasSubstr("Campo não encontrado na Tabela"));
}

}  // namespace
}  // namespace simce::erros
