// SPDX-License-Identifier: Proprietary
#include "erros/Erros.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <system_error>

#include "funcoes/Funcoes.h"

namespace simce::erros {

namespace {

using Icon = UserMessage::Icon;
using Action = UserMessage::Action;

// Most translations use this form: the attention caption by default, the information icon and no
// follow-up action.
UserMessage info(std::string text, std::string_view caption = kCaptionAtencao) {
    return UserMessage{std::string(caption), std::move(text), Icon::Information, Action::None};
}

UserMessage erro(std::string text) {
    return UserMessage{std::string(kCaptionErro), std::move(text), Icon::Error, Action::None};
}

bool contains(std::string_view text, std::string_view what) {
    return text.find(what) != std::string_view::npos;
}

// Characters from `start` (1-based) up to the first line feed at or after it.
std::string upToLineFeed(std::string_view text, int start, int limit) {
    // Positions are 1-based. For "Table unknown\nCLIENTE" and a start of 15, rest is "CLIENTE",
    // which has no line feed, so all of it is taken, up to `limit` characters.
    const std::string rest = SubTexto(text, start, Comprimento(text));
    const int lf = Posicao("\n", rest);
    return SubTexto(rest, 1, std::min(lf == 0 ? Comprimento(rest) : lf - 1, limit));
}

// The characters after the first occurrence of `marker` and one more character; empty when the
// marker is absent.
std::string afterMarker(std::string_view text, std::string_view marker) {
    // The extra character skips the space after the marker: with marker "File:", a text ending in
    // "File: X" gives "X".
    const int p = Posicao(marker, text);
    if (p == 0) return {};
    return SubTexto(text, p + Comprimento(marker) + 1, Comprimento(text));
}

// ---- the structure messages ----

constexpr std::string_view kAtualize = "Atualize a estrutura dos arquivos!!!";
constexpr std::string_view kComo =
    "Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!";
constexpr std::string_view kDicaTabdef =
    "Se o problema continuar, atualize as definições de tabelas (TABDEF) pelo atualizador automático do sistema ou pelo site de downloads do sistema.";

// The three parts go on separate lines, separated by '\r', and the TABDEF tip follows after a
// blank line.
UserMessage estrutura(std::string firstLine, std::string_view second, std::string_view third) {
    std::string text = std::move(firstLine);
    text += '\r';
    text += second;
    text += '\r';
    text += third;
    text += "\r\r";
    text += kDicaTabdef;
    return UserMessage{std::string(kCaptionEstrutura), std::move(text), Icon::Error, Action::None};
}

UserMessage estruturaA(const std::string& field, const std::string& table) {
    return estrutura("O Campo \"" + field + "\" não foi encontrado na tabela " + table + "!! ", kAtualize,
                     kComo);
}

UserMessage estruturaB(const std::string& field) {
    return estrutura(
        "O Tipo do Campo \"" + field + "\" foi modificado !!  ", kAtualize,
        "Entre no \"Módulo Principal\"- Menu \"Utilitarios\"-\"Correção da Base de Dados\" - \"Correção da Estrutura\"!!!");
}

UserMessage estruturaC(const std::string& table) {
    return estrutura("A Tabela \"" + table + "\" não foi encontrada no banco de dados !! ", kAtualize, kComo);
}

UserMessage estruturaD(const std::string& column) {
    return estrutura("O Campo \"" + column + "\" não foi encontrado na tabela !! ", kAtualize, kComo);
}

// The name between the apostrophes that follow "Field" ("cdsAux: Field 'VALOR' not found").
std::string quotedFieldName(std::string_view m) {
    // For "cdsAux: Field 'VALOR' not found", "Field" is at 9 and rest is " 'VALOR' not found". The
    // opening apostrophe is at 2, inside is "VALOR' not found", the closing one is at 6, and the
    // result is "VALOR". Without a closing apostrophe, everything after the opening one is
    // returned.
    const int field = Posicao("Field", m);
    const std::string rest = SubTexto(m, field + 5, Comprimento(m));
    const int open = Posicao("'", rest);
    if (open == 0) return {};
    const std::string inside = SubTexto(rest, open + 1, Comprimento(rest));
    const int close = Posicao("'", inside);
    return close == 0 ? inside : SubTexto(inside, 1, close - 1);
}

UserMessage conexao(std::string_view m) {
    // The raw message is appended right after the fixed text, and the action asks the caller to
    // reconnect.
    UserMessage msg = info("FALHA DE CONEXÃO. TENTE NOVAMENTE!!" + std::string(m));
    msg.action = Action::Reconnect;
    return msg;
}

// "X is not a valid value for field 'F'. The allowed range is A to B"
UserMessage foraDaFaixa(std::string_view m) {
    constexpr std::string_view kNotValid = "is not a valid value for field";
    constexpr std::string_view kRange = "The allowed range is";
    // For "5 is not a valid value for field 'F'. The allowed range is 1 to 3", value is "5", field
    // is "'F'." (quotes and period kept), minimum is "1" and maximum is "3". Without the range
    // phrase, both bounds stay empty.
    const int p = Posicao(kNotValid, m);
    const std::string value = Trim(SubTexto(m, 1, p - 1));
    const std::string afterPhrase = SubTexto(m, p + Comprimento(kNotValid), Comprimento(m));
    const int r = Posicao(kRange, afterPhrase);
    std::string field, minimum, maximum;
    if (r == 0) {
        field = Trim(afterPhrase);
    } else {
        field = Trim(SubTexto(afterPhrase, 1, r - 1));
        const std::string range = SubTexto(afterPhrase, r + Comprimento(kRange), Comprimento(afterPhrase));
        const int to = Posicao(" to ", range);
        minimum = Trim(to == 0 ? range : SubTexto(range, 1, to - 1));
        maximum = to == 0 ? std::string() : Trim(SubTexto(range, to + 4, Comprimento(range)));
    }
    return info("O Valor Informado de: <" + value + "%> é Inválido!!  O Valor do Campo  <" + field +
                ">  deve estar entre  <" + minimum + ">  e  <" + maximum + "%>");
}

// The data-set error table; nothing when no row matches.
std::optional<UserMessage> erroDeDataSet(std::string_view m) {
    const std::string u = UpperCase(m);
    // This rule comes first. The table name is the text before "Field" minus the two characters ":
    // ", so "cdsAux: Field 'VALOR' not found" gives the table "cdsAux" and the field "VALOR".
    if (contains(m, "Field") && contains(u, "NOT FOUND")) {
        return estruturaA(quotedFieldName(m), SubTexto(m, 1, Posicao("Field", m) - 3));
    }
    if (contains(m, "Field") && contains(u, "IS NOT OF THE EXPECTED TYPE"))
        return estruturaB(quotedFieldName(m));
    // The exact "Key violation" is matched here, with a warning icon. Longer texts that only
    // contain it fall through to the later rule, which appends the original text.
    if (m == "Key violation") {
        return UserMessage{std::string(kCaptionAtencao),
                           "Não foi possível inserir este Registro. Violação de Chave!!", Icon::Warning,
                           Action::None};
    }
    if (m == "Master has detail records. Cannot delete or modify.") {
        return info(
            "Não é possivel deletar este registro.\rEstá sendo utilizado em outro(s) cadastro(s).\r\rVerifique e tente novamente...");
    }
    if (contains(m, "a valid date")) return info("Data inválida, favor redigitá-la.");
    if (const int p = Posicao("must have a value", m); p > 0) {
        // For "Field 'NOME' must have a value", the phrase is at 14 and the name runs from
        // position 7 for 6 characters, so "'NOME'" keeps its apostrophes.
        return info("O Campo " + SubTexto(m, 7, p - 8) + " deve ser preenchido!!");
    }
    if (contains(m, "Record locked by another user")) {
        return info(
            "Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário.\r\rVerifique, ou tente mais tarde.");
    }
    if (m == "Record/Key deleted") return info("Este registro foi excluído por outro usuário!!");
    if (contains(m, "Field value required")) {
        return info("O Campo " + afterMarker(m, "Field:") + " deve ser preenchido!!");
    }
    if (m == "Cannot perform this operation on a closed dataset") {
        return info("Um Arquivo utilizado por esta janela não está Aberto!!");
    }
    if (contains(m, "There is no default printer currently selected")) {
        return info("ATENÇÃO! Não existe impressora instala ou definida como padrão.");
    }
    if (contains(m, "Table does not exist"))
        return info("O Arquivo não existe. -> " + afterMarker(m, "File:"));
    if (contains(m, "Dataset not in edit or insert mode")) {
        return info("O Arquivo não está em modo edição ou inserção!!");
    }
    if (contains(m, "Cannot focus a disable"))
        return info("Não é possível focar uma janela invisível ou inexistente!!");
    if (contains(m, "empty dataset")) return info("Operação inválida em uma tabela vazia!!");
    if (contains(m, "Circular datalinks are not")) return info("Ocorreu um Circular Datalink!!");
    if (contains(m, "is not a valid floating point")) return info("Número inválido favor redigitá-lo!");
    if (contains(m, "Key violation")) {
        return info("Violação de chave primária! Código já existe! Verifique! \r" + std::string(m));
    }
    if (contains(m, "Invalid input value.")) {
        return info(
            "Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] para retornar o conteúdo anterior");
    }
    if (contains(m, "is not a valid value for field")) return foraDaFaixa(m);
    // A connection failure is checked last, so a text that also matches an earlier rule gets that
    // rule's message.
    if (contains(u, "UNABLE TO COMPLETE")) return conexao(m);
    return std::nullopt;
}

// Any other exception.
UserMessage outroErro(std::string_view m) {
    const std::string u = UpperCase(m);
    // TABLE UNKNOWN is checked before COLUMN UNKNOWN. Both are searched in the uppercased text,
    // while the name is cut from the original.
    if (const int p = Posicao("TABLE UNKNOWN", u); p > 0) {
        // The name is on the line after "Table unknown" (position 15 when the text starts with it).
        return estruturaC(upToLineFeed(m, p + 14, Comprimento(m)));
    }
    if (const int p = Posicao("COLUMN UNKNOWN", u); p > 0) {
        // The name starts after "Column unknown" and the character that follows it, and is cut at
        // the next line feed.
        return estruturaD(upToLineFeed(m, p + 15, 19999));
    }
    if (contains(u, "UNABLE TO COMPLETE")) return conexao(m);
    return info("O seguinte erro ocorreu...\rErro:" + std::string(m));
}

// ---- this layer's codes mapped onto the data-layer messages ----

constexpr std::int64_t kColumnUnknown = 335544578;
constexpr std::int64_t kTableUnknown = 335544580;
constexpr std::int64_t kNotNull = 335544347;
constexpr std::int64_t kUniqueKey = 335544665;
constexpr std::int64_t kForeignKey = 335544466;
constexpr std::array<std::int64_t, 5> kLockCodes = {
    335544336,  // deadlock
    335544345,  // lock conflict on no wait transaction
    335544451,  // update conflicts with concurrent update
    335544510,  // lock time-out on wait transaction
    335544878,  // concurrent transaction number is ...
};

// hasCode is asked for each of the five codes, so a lock code anywhere among the error's codes
// counts.
bool isLockConflict(const db::DbError& e) {
    return std::any_of(kLockCodes.begin(), kLockCodes.end(), [&](std::int64_t c) { return e.hasCode(c); });
}

// The name of the column in an argument such as "CLIENTE"."ID" (the last quoted part).
std::string columnOfArgument(std::string_view argument) {
    // "CLIENTE"."ID" ends in a quote, the quote before ID is found from the end, and "ID" is
    // returned. An unquoted CLIENTE.ID also gives ID, and a text with no dot is returned whole.
    if (argument.size() >= 2 && argument.back() == '"') {
        const std::size_t open = argument.rfind('"', argument.size() - 2);
        if (open != std::string_view::npos)
            return std::string(argument.substr(open + 1, argument.size() - open - 2));
    }
    const std::size_t dot = argument.rfind('.');
    return std::string(dot == std::string_view::npos ? argument : argument.substr(dot + 1));
}

std::string firstArgument(const db::DbError& e) {
    return e.arguments().empty() ? std::string() : e.arguments()[0];
}

// The data-layer message that means the same as a server error of this layer, or nothing.
std::optional<std::string> padraoDoServidor(const db::DbError& e) {
    // Each server error is rewritten as the data-layer text that the rules above already know.
    // "Table unknown\n" + name reaches outroErro's table rule, and the not-null form "Field 'ID'
    // must have a value" reaches the must-have-a-value rule.
    if (e.hasCode(kColumnUnknown)) return "Column unknown\n" + firstArgument(e);
    if (e.hasCode(kTableUnknown)) return "Table unknown\n" + firstArgument(e);
    if (e.hasCode(kNotNull)) return "Field '" + columnOfArgument(firstArgument(e)) + "' must have a value";
    if (isLockConflict(e)) return std::string("Record locked by another user");
    return std::nullopt;
}

}  // namespace

// Unknown codes give nothing, so the caller can try another source. Only some messages append the
// server's text.
std::optional<std::string> MensagemDoCodigo(std::int64_t code, std::string_view serverText) {
    const std::string server(serverText);
    switch (code) {
        case 335544321:
            return "Expressão numérica inválida ou string truncada. Contate Suporte";
        case 335544324:
            return "Endereço inválido para o Banco de dados. Conexão não está Ativa" + server;
        case 335544346:
            return "Tabelas de Sistema Corrompidas";
        case 335544363:
            return "Operação inválida. Transação inválida ou Nula. Reinicie o Computador ";
        case 335544375:
            return "O Serviço do Interbase está desligado.\rCausas prováveis:\r(*) O Interbase Server não foi instalado\r(*) O Interbase Server foi desinstalado do Servidor\r(*) O Serviço do Interbase Server não está sendo ativado na inicalização do Windows\rdigite CTRL+ALT+DEL Verifique se o serviço INTERBASE SERVER está ativo";
        case 335544402:
        case 335544415:
            return "Internal ERROR. " + server;
        case 335544404:
            return "A Base de Dados está danificada.\rNão continue a usar o sistema: faça uma cópia do arquivo da base de dados e entre em contato com o suporte técnico.";
        case 335544451:
            return "A atualização atual conflita com outro processo na rede\rO Registro pode estar sendo atualizado por outro Usuário";
        case 335544466:
            return "Este registro não pode ser excluído porque\rExistem outros que dependem dele e que não foram excluídos";
        case 335544472:
            return "Você não tem Acesso ao Banco de Dados. Erro de Acesso, contate o Administrador" + server;
        case 335544517:
            return "Exceção encontrata no banco de dados. " + server;
        case 335544531:
            return "Voce não pode entrar com um Registro NULO.";
        case 335544665:
            return "Chave Primária já existente. Regitro não pode ser duplicado";
        case 335544676:
            return "Falta de Memória no Servidor Interbase";
        case 335544706:
            return "O Nome do Servidor não foi Encontrado " + server;
        case 335544721:
            return "O servidor de rede selecionado no SetupServer não foi encontrado " + server;
        case 335544722:
            return "Erro na Conexão de Rede Local " + server;
        case 335544726:
            return "Erro Lendo dados da Conexão. Contate o Adminstrador da Rede";
        case 335544741:
            return "Base de Dados está fora do ar. Favor entrar\rem contato com o responsável pela rede na \rlocalidade selecionada ou tente mais tarde.";
        case 335544751:
            return "O Protocolo de Rede informado na Conexão com o servidor Interbase é Inválido";
        case 335544753:
            return "Usuário Já Existente no Interbase";
        case 335544754:
            return "Erro Adicionando Usuário";
        case 335544755:
            return "Erro Modificando dados do Usuário";
        case 335544756:
            return "Erro deletando Usuário do Servidor Interbase";
        default:
            return std::nullopt;
    }
}

UserMessage TraduzMensagem(std::string_view message) {
    // The data-set rules are tried first; any text they do not match gets outroErro's rules and
    // its generic message.
    if (auto m = erroDeDataSet(message)) return *m;
    return outroErro(message);
}

UserMessage TraduzExcecao(const std::exception& error) {
    // Database errors are translated by their kind and codes, not by their text.
    if (const auto* db = dynamic_cast<const db::DbError*>(&error)) return TraduzErro(*db);
    const std::string original = error.what();
    const std::string suporte = "\r\rDetalhe para o suporte: " + original;
    // The text of a system error is the system's, in English: the code decides what the user reads.
    auto sistema = [&](const std::error_code& code, const std::string& onde) {
        std::string causa = "o sistema recusou a operação";
        // The error_code is compared with portable std::errc conditions, so the same cause is
        // recognized whatever the platform's error numbers are.
        if (code == std::errc::permission_denied || code == std::errc::operation_not_permitted)
            causa = "sem permissão de acesso";
        else if (code == std::errc::no_space_on_device)
            causa = "o disco está cheio";
        else if (code == std::errc::no_such_file_or_directory)
            causa = "o arquivo ou a pasta não existe";
        else if (code == std::errc::read_only_file_system)
            causa = "o disco só permite leitura";
        else if (code == std::errc::file_exists)
            causa = "já existe um arquivo com esse nome";
        else if (code == std::errc::not_enough_memory)
            causa = "memória insuficiente";
        return erro("Não foi possível concluir a operação" + onde + ": " + causa +
                    ".\rVerifique o caminho, as permissões e o espaço em disco, e tente de novo." + suporte);
    };
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr ||
        dynamic_cast<const std::length_error*>(&error) != nullptr)
        return erro(
            "Memória insuficiente: o computador não tem memória livre para concluir esta operação.\rFeche "
            "outros programas e tente de novo; com arquivos muito grandes, divida o trabalho (um mês ou "
            "uma entidade por vez)." +
            suporte);
    // filesystem_error derives from system_error, so it must be tested first to keep the path in
    // the message. Only path1 is shown.
    if (const auto* fsErro = dynamic_cast<const std::filesystem::filesystem_error*>(&error)) {
        std::string onde;
        if (!fsErro->path1().empty()) onde = " com \"" + fsErro->path1().string() + "\"";
        return sistema(fsErro->code(), onde);
    }
    if (const auto* sysErro = dynamic_cast<const std::system_error*>(&error))
        return sistema(sysErro->code(), "");
    // Any other exception is translated from its text.
    return TraduzMensagem(original);
}

UserMessage ErroDeConversao(std::string_view message) {
    return info(
        "Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa permitida! O seguinte Erro Ocorreu:" +
        std::string(message));
}

UserMessage ErroInterno(std::string_view message) {
    return info(
        "Erro de violação de compartilhamento de Memória.\rErro interno da aplicação.Anote o módulo que você está operando\r e contate seu representante...\r\r" +
        std::string(message));
}

UserMessage TraduzErro(const db::DbError& error) {
    switch (error.kind()) {
        case db::ErrorKind::MissingColumn: {
            const auto& a = error.arguments();
            // A missing column is rewritten into the "<data set>: Field '<column>' not found"
            // form, so that the first data-set rule produces the structure message. Without a
            // data-set name, "consulta" is used.
            const std::string column = a.empty() ? std::string() : a[0];
            const std::string dataSet = a.size() > 1 && !a[1].empty() ? a[1] : "consulta";
            return TraduzMensagem(dataSet + ": Field '" + column + "' not found");
        }
        case db::ErrorKind::Conversion:
            return ErroDeConversao(error.what());
        case db::ErrorKind::Usage:
            return ErroInterno(error.what());
        case db::ErrorKind::Server:
            break;
    }
    // The code table decides by the first code; this layer's mapping comes next, then the table
    // again for the later codes of the vector.
    std::optional<UserMessage> msg;
    // Some codes appear both in the table and in this layer's sets, such as 335544451 among the
    // lock codes. The table's text then wins, but the rollback below still applies.
    if (auto text = MensagemDoCodigo(error.primaryCode(), error.serverText())) {
        msg = info(*text);
    } else if (auto pattern = padraoDoServidor(error)) {
        msg = TraduzMensagem(*pattern);
    } else {
        for (std::int64_t code : error.gdsCodes()) {
            if (auto later = MensagemDoCodigo(code, error.serverText())) {
                msg = info(*later);
                break;
            }
        }
    }
    if (msg) {
        // A lock conflict leaves the transaction unable to go on: it must be rolled back.
        if (isLockConflict(error)) msg->action = Action::RollBack;
        return *msg;
    }
    // A code the table does not know still tells the user that the operation failed, and why.
    std::string text = "Ocorreu um erro no banco de dados";
    // A primary code of 0 leaves the code out of the text, and the server's text follows on a new
    // line.
    if (error.primaryCode() != 0) text += " (código " + std::to_string(error.primaryCode()) + ")";
    text += ":\r" + error.serverText();
    return info(text);
}

// ---- the connection step of start-up ----

namespace {

constexpr std::string_view kFinaliza = "O Sistema será finalizado.";
constexpr std::int64_t kIoError = 335544344;
constexpr std::array<std::int64_t, 2> kSemBase = {
    335544323,  // file is not a valid database
    335544382,  // (with an I/O error) the file is shorter than a database header
};
constexpr std::int64_t kIoReadError = 335544736;
constexpr std::int64_t kAlreadyOpened = 335545107;  // opened by another engine instance
constexpr std::int64_t kTransliteration = 335544565;
constexpr std::int64_t kBadConnectionString = 335544972;

UserMessage naBase(std::string text) {
    return UserMessage{std::string(db::kCaptionErroNaBase), std::move(text), Icon::Error, Action::None};
}

// Beyond the two direct codes, an I/O error counts only when its first argument names the lock
// operation.
bool emUso(const db::DbError& e) {
    if (e.hasCode(kAlreadyOpened) || isLockConflict(e)) return true;
    // The I/O error names the operation that failed: the file lock.
    return e.hasCode(kIoError) && !e.arguments().empty() && e.arguments()[0] == "lock";
}

UserMessage mensagemDoBanco(const db::DbError& e) {
    if (e.kind() == db::ErrorKind::Usage) {
        // The only usage errors before a connection exists are the account's settings.
        return naBase("A configuração da conexão não pode ser usada: " + std::string(e.what()) +
                      "\rVerifique o arquivo SIMCE.ini. " + std::string(kFinaliza));
    }
    // Errors other than server and usage errors, such as a missing column or a conversion, keep
    // their normal translation under the connection caption.
    if (e.kind() != db::ErrorKind::Server) return naBase(TraduzErro(e).text);
    const std::string detalhe = "\r\r" + e.serverText();
    // The checks run in order: in use, name conversion, not a database, and then the general
    // translation.
    if (emUso(e)) {
        return naBase(
            "A Base de Dados do sistema está em uso por outro programa e não pôde ser aberta.\rTente "
            "novamente em instantes. " +
            std::string(kFinaliza) + detalhe);
    }
    if (e.hasCode(kTransliteration) || e.hasCode(kBadConnectionString)) {
        return naBase(
            "O nome do arquivo da Base de Dados do sistema tem caracteres que não puderam ser convertidos "
            "para o banco de dados (o programa precisa de um ambiente com UTF-8). " +
            std::string(kFinaliza) + detalhe);
    }
    // An I/O error counts here only together with the read error, since that pair marks a file
    // that is not a database.
    if (std::any_of(kSemBase.begin(), kSemBase.end(), [&](std::int64_t c) { return e.hasCode(c); }) ||
        (e.hasCode(kIoError) && e.hasCode(kIoReadError))) {
        return naBase("O arquivo da Base de Dados do sistema não é uma base de dados válida. " +
                      std::string(kFinaliza) + detalhe);
    }
    // The general translation is shown with the connection caption and icon. Its action is
    // cleared, so a rollback or reconnect is never requested from here.
    UserMessage msg = TraduzErro(e);
    msg.caption = std::string(db::kCaptionErroNaBase);
    msg.icon = Icon::Error;
    msg.action = Action::None;
    return msg;
}

}  // namespace

UserMessage MensagemDaConexao(const db::ErroNaConexao& falha) {
    switch (falha.motivo()) {
        case db::ErroNaConexao::Motivo::NaoEncontrada:
            return naBase(std::string(db::kBaseNaoEncontrada));
        case db::ErroNaConexao::Motivo::CaminhoInvalido:
            return naBase("O local da Base de Dados do sistema não pode ser usado: " + falha.detalhe() +
                          ".\rVerifique o arquivo Zunk.ini. " + std::string(kFinaliza));
        case db::ErroNaConexao::Motivo::Banco:
            break;
    }
    // For the Banco reason, the message comes from the database error that the failure holds.
    return mensagemDoBanco(*falha.erroDoBanco());
}

UserMessage MensagemDaConexao(std::exception_ptr falha) {
    try {
        // A null pointer throws nothing and falls through to the unknown-failure message below.
        if (falha) std::rethrow_exception(falha);
    } catch (const db::ErroNaConexao& e) {
        return MensagemDaConexao(e);
    } catch (const db::DbError& e) {
        return mensagemDoBanco(e);
    } catch (const std::exception& e) {
        UserMessage msg = ErroInterno(e.what());
        msg.caption = std::string(db::kCaptionErroNaBase);
        return msg;
    } catch (...) {
    }
    UserMessage msg = ErroInterno("falha desconhecida na conexão");
    msg.caption = std::string(db::kCaptionErroNaBase);
    return msg;
}

// ---- failed saves ----

namespace {

// The flags force a rule that the message text alone would not trigger; TrataErroGravacao sets
// them from the error's codes.
struct Regras {
    bool deadlock = false;
    bool chaveEstrangeira = false;
    bool chavePrimaria = false;
    bool obrigatorio = false;
    bool colunaDesconhecida = false;
    std::string detalheChaveEstrangeira;  // used when the text itself does not name an FK_ constraint
};

// A line feed and the characters of `m` from `word` up to and including the next double quote.
std::string detalhe(std::string_view m, std::string_view u, std::string_view word) {
    // For a text holding `"FK_X" on table "T"`, rest starts at FK_X, the next quote is 2
    // characters past "FK_", and the detail is a line feed followed by `FK_X"`.
    const int p = Posicao(word, u);
    const std::string rest = SubTexto(m, p, Comprimento(m));
    const int quote = Posicao("\"", SubTexto(rest, Comprimento(word) + 1, Comprimento(rest)));
    return "\n" + (quote == 0 ? rest : SubTexto(rest, 1, Comprimento(word) + quote));
}

// The rules are independent, so one failure can produce several messages in this order. Only the
// deadlock message asks for a rollback.
std::vector<UserMessage> trata(std::string_view m, const Regras& forced, const LeitorBloqueio& leitor) {
    const std::string u = UpperCase(m);
    std::vector<UserMessage> out;
    if (forced.deadlock || contains(u, "DEADLOCK")) {
        // The transaction is rolled back and the window stays open for a retry, instead of ending
        // the program and every other window's work with it.
        out.push_back(UserMessage{
            std::string(kCaptionAtencao),
            "Ocorreram Problemas e o sistema será finalizado!\r\rTente novamente! Se persistir o problema entre em contato com seu representante ou suporte técnico, informando o problema abaixo.\r\rDescrição do problema: \r" +
                std::string(m),
            Icon::Warning, Action::RollBack});
    }
    if (contains(u, "VALOR_MENOR_ANULADO")) {
        out.push_back(erro(
            "Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá ficar negativo devido já existir uma anulação! \rA Operação será cancelada.\r\r Checagem:" +
            detalhe(m, u, "VALOR_MENOR_ANULADO")));
    }
    if (contains(u, "FK_") || forced.chaveEstrangeira) {
        // The detail comes from the text when it names an FK_ constraint, and otherwise from the
        // forced detail, which has the same line-feed-and-closing-quote form.
        const std::string d = contains(u, "FK_") ? detalhe(m, u, "FK_") : forced.detalheChaveEstrangeira;
        out.push_back(erro(
            "Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando alterar ou excluir...\rA Operação será cancelada.\r\r Erro de chave estrangeira:" +
            d));
    }
    if (contains(u, "UNIQUE INDEX") || contains(u, "PK_") || forced.chavePrimaria) {
        // This message shows the uppercased text, not the original.
        out.push_back(erro(
            "Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será cancelada.\r" +
            u));
    }
    if (contains(u, "MUST HAVE A VALUE") || forced.obrigatorio) {
        out.push_back(
            erro("Atenção!!! \r\rCampo de Preenchimento Obrigatório!!!\r\rFavor Informar um Valor"));
    }
    if (contains(u, "COLUMN UNKNOWN") || forced.colunaDesconhecida) {
        out.push_back(erro(
            "Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...\rEfetuar Atualização do TABDEF...\r\rPode ser Necessário Atualizar o Banco do Exercicio Anterior\r\rErro Campo Não Encontrado:" +
            u));
    }
    if (contains(u, "OPERAçãO NãO PERMITIDA, BANCO DE DADOS BLOQUEADO!") ||
        contains(u, "FALHA CATASTRóFICA")) {
        // The lock is read only when the text matches. An empty reader, or a reader that returns
        // nothing, adds no message for this rule, which can leave the generic message below.
        const std::optional<Bloqueio> b = leitor ? leitor() : std::nullopt;
        if (b) {
            // The lock reason and message are shown only when BLOQBANCO, trimmed, is "S";
            // otherwise the original text is shown as it is.
            if (Trim(b->bloqBanco) == "S") {
                out.push_back(erro(
                    "Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!\r\rA Operação será cancelada.\r\rUsuário responsável pelo bloqueio: " +
                    b->bloqNome + "\rMensagem do usuário: " + b->bloqMsg + "\r\rErro:" + std::string(m)));
            } else {
                out.push_back(erro(std::string(m)));
            }
        }
    }
    // A failure that matches no rule still gets one message, carrying the original text.
    if (out.empty()) out.push_back(erro("Ocorreram Problemas...\r" + std::string(m)));
    return out;
}

}  // namespace

std::vector<UserMessage> TrataErroGravacao(std::string_view message, const LeitorBloqueio& leitor) {
    return trata(message, Regras{}, leitor);
}

std::vector<UserMessage> TrataErroGravacao(const db::DbError& error, const LeitorBloqueio& leitor) {
    Regras forced;
    forced.deadlock = isLockConflict(error);
    forced.chaveEstrangeira = error.hasCode(kForeignKey);
    // The constraint named by the first argument is shaped like the detail that detalhe cuts from
    // a text.
    if (forced.chaveEstrangeira) forced.detalheChaveEstrangeira = "\n" + firstArgument(error) + "\"";
    forced.chavePrimaria = error.hasCode(kUniqueKey);
    forced.obrigatorio = error.hasCode(kNotNull);
    // A missing column counts as an unknown column whether it comes from the server's code or from
    // the error's kind.
    forced.colunaDesconhecida = error.hasCode(kColumnUnknown) || error.kind() == db::ErrorKind::MissingColumn;
    return trata(error.what(), forced, leitor);
}

}  // namespace simce::erros
