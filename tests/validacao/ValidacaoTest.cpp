// SPDX-License-Identifier: Proprietary
// The month pass on small hand-written folders: February 2026 of a municipality (fixtures/fevereiro,
// written with CR LF by the tests) whose payments point to a commitment of January (fixtures/janeiro).
// Each test breaks a copy in one place and expects exactly the findings of that break.
#include <gtest/gtest.h>
#include <zip.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <map>

#include "support/Files.h"
#include "validacao/Validacao.h"

namespace fs = std::filesystem;
using namespace simce;
using namespace simce::validacao;

namespace {

// Root of the fixture folders, fixed at build time. Tests only read from it and copy its fevereiro
// and janeiro folders into temporary directories before changing anything.
const fs::path kFixtures = SIMCE_VALIDACAO_FIXTURES;

// One edit of a copied fixture: in file `arquivo`, replace `de` by `para` (once).
struct Troca {
    // `arquivo` is compared with the bare file name, not a path. `para` may hold '\n' to add whole
    // records, because copia applies edits before it rewrites line ends.
    std::string arquivo, de, para;
};

// Copies a fixture folder into `destino`, every line ended by CR LF, with the edits applied.
void copia(const fs::path& origem, const fs::path& destino, const std::vector<Troca>& trocas = {},
           const std::string& fimDeLinha = "\r\n") {
    // create_directories does not fail on an existing folder. LineEndsAndUnknownFiles relies on
    // this when it copies January into the folder that already holds February.
    fs::create_directories(destino);
    for (const auto& entry : fs::directory_iterator(origem)) {
        std::string texto = test::ReadFile(entry.path()), saida;
        const std::string nome = entry.path().filename().string();
        // Edits run in list order, each on the text left by the ones before, and each replaces
        // only the first match. An edit that matches nothing throws, so a case whose edit no
        // longer fits its fixture fails instead of quietly testing the unbroken month.
        for (const Troca& t : trocas) {
            if (t.arquivo != nome) continue;
            const auto at = texto.find(t.de);
            if (at == std::string::npos) throw std::logic_error("troca sem efeito em " + nome + ": " + t.de);
            texto.replace(at, t.de.size(), t.para);
        }
        // Only LF is searched for. For "x\ny\n" the output is "x\r\ny\r\n": the final LF ends the
        // loop without adding an empty line. For "x\ny" the last piece runs to npos and still gets
        // `fimDeLinha`. An empty file stays empty.
        std::size_t inicio = 0;
        while (inicio < texto.size()) {
            const auto fim = texto.find('\n', inicio);
            saida += texto.substr(inicio, fim - inicio) + fimDeLinha;
            if (fim == std::string::npos) break;
            inicio = fim + 1;
        }
        test::WriteFile(destino / nome, saida);
    }
}

// A temporary folder holding the edited February and an unedited January side by side. The edits
// given to the constructor reach only February.
struct Montagem {
    test::TempDir dir;
    fs::path mes() const { return dir.path() / "fevereiro"; }
    fs::path anterior() const { return dir.path() / "janeiro"; }
    explicit Montagem(const std::vector<Troca>& trocas = {}) {
        copia(kFixtures / "fevereiro", mes(), trocas);
        copia(kFixtures / "janeiro", anterior());
    }
};

// Names the January copy as an earlier month, so February records that refer to a January
// commitment can be matched. The cases run with default options show the findings that appear
// without it.
OpcoesValidacao comAnterior(const Montagem& m) {
    OpcoesValidacao o;
    o.anteriores.push_back(m.anterior());
    return o;
}

// Joins every field of every finding, one finding per line. Used only as a failure message, so a
// failing expectation prints all findings and not just their count.
std::string descreve(const std::vector<engine::LogRow>& achados) {
    std::string t;
    for (const auto& a : achados)
        t += a.status + " | " + a.tipo + " | " + std::to_string(a.seq) + " | " + a.id + " | " + a.erro +
             " | " + a.corrigir + " | " + a.solucao + "\n";
    return t;
}

// Packs only the top-level entries of `pasta`, plus `extras` by entry name, into a freshly
// truncated archive. Extra names are written as given, so an entry such as "../X" can be made on
// purpose.
void zipa(const fs::path& pasta, const fs::path& arquivo,
          const std::map<std::string, std::string>& extras = {}) {
    int erro = 0;
    zip_t* z = zip_open(arquivo.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    // ASSERT_* in a void function returns from zipa on failure. The test goes on, so a later check
    // on the archive reports the problem.
    ASSERT_NE(z, nullptr);
    // zip_source_buffer with freep 0 neither copies nor frees the bytes, and libzip reads them
    // only at zip_close. The strings must therefore stay alive and in place until then. The
    // reserve keeps the vector from reallocating while it holds at most 64 entries.
    std::vector<std::string> conteudos;
    conteudos.reserve(64);
    auto adiciona = [&](const std::string& nome, std::string bytes) {
        conteudos.push_back(std::move(bytes));
        zip_source_t* s = zip_source_buffer(z, conteudos.back().data(), conteudos.back().size(), 0);
        ASSERT_GE(zip_file_add(z, nome.c_str(), s, ZIP_FL_ENC_UTF_8), 0);
    };
    for (const auto& entry : fs::directory_iterator(pasta))
        adiciona(entry.path().filename().string(), test::ReadFile(entry.path()));
    for (const auto& [nome, bytes] : extras)
        adiciona(nome, bytes);
    // The archive is written here, reading every buffer held in `conteudos`.
    ASSERT_EQ(zip_close(z), 0);
}

}  // namespace

TEST(Validacao, TheGoodMonthHasNoFinding) {
    Montagem m;
    std::vector<std::string> lidos;
    // The callback receives one name per file read, so its nine calls match the nine entries of
    // r.arquivos.
    const auto r = Valida(m.mes(), comAnterior(m), [&](const std::string& n) { lidos.push_back(n); });
    EXPECT_EQ(r.periodo.texto(), "202602");
    EXPECT_TRUE(r.achados.empty()) << descreve(r.achados);
    EXPECT_EQ(r.arquivos.size(), 9u);
    EXPECT_EQ(lidos.size(), 9u);
    EXPECT_EQ(r.erros(), 0);
}

TEST(Validacao, EachBreakGivesExactlyItsFindings) {
    struct Caso {
        const char* nome;
        std::vector<Troca> trocas;
        bool semAnterior;
        std::vector<std::string> esperados;  // "TIPO CODE|SEQ|ID"
    };
    // Each case's findings are compared as an ordered list, so a case also fixes the order in
    // which the pass reports them. An empty list means the edit must give no finding at all. The
    // two restos-a-pagar cases differ only in the year of the commitment date (2025 against 2026).
    const Caso casos[] = {
        {"campo encurtado",
         {{"NE202602.DCD", "\"00000041\",202602", "\"0000041\",202602"}},
         false,
         {"601|7|NE202602.DCD, linha 1, campo 7"}},
        {"cheque alterado",
         {{"CP202602.DCD", ",500.00,2", ",500.01,2"}},
         false,
         {"605|16|CP202602.DCD, linha 1, campo 16"}},
        {"folha do 612 com um centavo a menos",
         {{"LQ202602.DCD", "\"AN\",20260212,1500.00", "\"AN\",20260212,1499.99"}},
         false,
         {"958|10|FP202602.CPF, campo 10 (soma do tipo AN)"}},
        {"receita do 401 diferente do 301",
         {{"TR202602.DCR", ",350.25,\"IPTU", ",350.26,\"IPTU"}},
         false,
         {"401|12|TR202602.DCR, campo 12 (soma)"}},
        {"empenho de mês anterior sem a pasta anterior",
         {},
         true,
         {"605|7|CP202602.DCD, linha 3, campo 7", "604|7|NP202602.DCD, linha 2, campo 7"}},
        {"pagamento sem empenho",
         {{"NP202602.DCD", "20260203,\"00000041\",\"001\",\"9301\"",
           "20260204,\"00000041\",\"001\",\"9301\""}},
         false,
         {"604|7|NP202602.DCD, linha 1, campo 7", "605|16|CP202602.DCD, linha 1, campo 16"}},
        {"restos a pagar: empenhos de um exercício anterior não são procurados no 601 nem no 604",
         {{"CP202602.DCD", ",100.00,2",
           ",100.00,2\n\"605\",\"057\",202600,\"01\",\"01\",20251110,\"00000900\",\"001\",\"00009302\",\"0001\","
           "\"012345\",\"0000123456\",\"00009302\",202602,20260207,250.00,2"},
          {"NP202602.DCD", ",100.00,0.00,\"52998224725\",\"MARIA DA SILVA\"",
           ",100.00,0.00,\"52998224725\",\"MARIA DA SILVA\"\n\"604\",\"057\",202600,\"01\",\"01\",20251201,"
           "\"00000901\",\"001\",\"9303\",202602,\"9303\",20260209,90.00,0.00,\"52998224725\",\"MARIA DA SILVA\""}},
         false,
         {}},
        {"o mesmo empenho datado neste exercício é procurado",
         {{"CP202602.DCD", ",100.00,2",
           ",100.00,2\n\"605\",\"057\",202600,\"01\",\"01\",20260110,\"00000900\",\"001\",\"00009302\",\"0001\","
           "\"012345\",\"0000123456\",\"00009302\",202602,20260207,250.00,2"}},
         false,
         {"605|7|CP202602.DCD, linha 4, campo 7", "605|16|CP202602.DCD, linha 4, campo 16"}},
        {"agente de folha que não existe",
         {{"AF202602.CPF", "\"AN\",20260225", "\"AC\",20260225"}},
         false,
         {"959|4|AF202602.CPF, linha 1, campo 4", "958|4|FP202602.CPF, linha 1, campo 4"}},
        {"CPF inválido",
         {{"LQ202602.DCD", "202602,\"52998224725\"", "202602,\"52998224726\""}},
         false,
         {"612|10|LQ202602.DCD, linha 1, campo 10"}},
        {"data fora do mês",
         {{"LQ202602.DCD", "20260204,202602", "20260304,202602"}},
         false,
         {"612|8|LQ202602.DCD, linha 1, campo 8"}},
        {"campo a mais",
         {{"RC202602.CTR", "INFORMATICA\"", "INFORMATICA\",\"\""}},
         false,
         {"999|0|RC202602.CTR, linha 1"}},
        {"valor da folha que não é um número",
         {{"FP202602.CPF", ",1500.00,300.00,0.00", ",4444X.36,300.00,0.00"}},
         false,
         {"958|10|FP202602.CPF, linha 1, campo 10", "958|10|FP202602.CPF, campo 10 (soma do tipo AN)"}},
        {"percentual da folha que não é um número",
         {{"FP202602.CPF", ",11.00,20.00", ",11%,20.00"}},
         false,
         {"958|16|FP202602.CPF, linha 1, campo 16"}},
        {"valor do item do agente que não é um número",
         {{"AF202602.CPF", ",101,1500.00,", ",101,15OO.00,"}},
         false,
         {"959|14|AF202602.CPF, linha 1, campo 14"}},
        {"texto em UTF-8",
         {{"RC202602.CTR", "JOSE GESTOR", "JOS\xC3\x89 GESTOR"}},
         false,
         {"999|3|RC202602.CTR, linha 1, campo 3", "999|0|RC202602.CTR, linha 1"}},
    };
    // Every case gets a fresh Montagem, so one case's edits never reach the next.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Montagem m(c.trocas);
        // Default options name no earlier folder. This is how the case for a commitment from the
        // earlier month shows what is missing without January.
        const auto r = Valida(m.mes(), c.semAnterior ? OpcoesValidacao{} : comAnterior(m));
        std::vector<std::string> achados;
        // Only the first three characters of `tipo`, the layout code, are kept. The rest of `tipo`
        // is a description checked elsewhere.
        for (const auto& a : r.achados)
            achados.push_back(a.tipo.substr(0, 3) + "|" + std::to_string(a.seq) + "|" + a.id);
        EXPECT_EQ(achados, c.esperados) << descreve(r.achados);
        for (const auto& a : r.achados) {
            EXPECT_EQ(a.status, "ERRO");
            EXPECT_FALSE(a.corrigir.empty()) << descreve(r.achados);
            // rfind with position 0 can match only at the start, so this checks that solucao
            // begins with "ESPERADO: ".
            EXPECT_EQ(a.solucao.rfind("ESPERADO: ", 0), 0u) << descreve(r.achados);
        }
    }
}

TEST(Validacao, TheFindingNamesBothValues) {
    Montagem m({{"CP202602.DCD", ",500.00,2", ",500.01,2"}});
    const auto r = Valida(m.mes(), comAnterior(m));
    ASSERT_EQ(r.achados.size(), 1u);
    EXPECT_EQ(r.achados[0].corrigir, "800.01");
    EXPECT_EQ(r.achados[0].solucao, "ESPERADO: 800.00");
    EXPECT_NE(r.achados[0].erro.find("NP202602.DCD, linha 1, campo 13"), std::string::npos);
    EXPECT_EQ(r.achados[0].tipo, "605 - CHEQUES DAS NOTAS DE PAGAMENTOS");
    EXPECT_EQ(r.achados[0].erro.find("DINHEIRO"), std::string::npos) << r.achados[0].erro;
}

// Cheques that sum to less than the payment are still an error, worded so that the user sees the
// difference may be a part paid in cash.
TEST(Validacao, ChequesBelowThePaymentMayBeACashPart) {
    // 500.00 becomes 499.00, so the sum drops to 799.00. The difference 800.00 − 799.00 = 1.00 is
    // quoted in the message.
    Montagem m({{"CP202602.DCD", ",500.00,2", ",499.00,2"}});
    const auto r = Valida(m.mes(), comAnterior(m));
    ASSERT_EQ(r.achados.size(), 1u) << descreve(r.achados);
    EXPECT_EQ(r.achados[0].status, "ERRO");
    EXPECT_EQ(r.achados[0].corrigir, "799.00");
    EXPECT_EQ(r.achados[0].solucao, "ESPERADO: 800.00");
    EXPECT_NE(r.achados[0].erro.find("MENOR QUE O VALOR PAGO EM NP202602.DCD, linha 1, campo 13"),
              std::string::npos)
        << r.achados[0].erro;
    EXPECT_NE(r.achados[0].erro.find("A DIFERENÇA DE 1.00 PODE SER UMA PARTE PAGA EM DINHEIRO"),
              std::string::npos)
        << r.achados[0].erro;
}

TEST(Validacao, LineEndsAndUnknownFiles) {
    test::TempDir dir;
    // February is written with bare LF. The two extra files and January keep CR LF, so the nine
    // line-end findings are one per February file.
    copia(kFixtures / "fevereiro", dir / "mes", {}, "\n");
    test::WriteFile(dir / "mes" / "ZZ202602.DCD", "\"000\"\r\n");
    test::WriteFile(dir / "mes" / "LEIAME.TXT", "nada\r\n");
    copia(kFixtures / "janeiro", dir / "mes");  // January in the same folder: an earlier month
    // No earlier folder is given, yet the ten findings include none for the payments of the
    // January commitment. The unknown ZZ layout gives one finding, and LEIAME.TXT gives none.
    const auto r = Valida(dir / "mes", {});
    std::map<std::string, int> porErro;
    for (const auto& a : r.achados)
        ++porErro[a.erro];
    EXPECT_EQ(porErro["LINHAS QUE NÃO TERMINAM COM CR LF"], 9) << descreve(r.achados);
    EXPECT_EQ(porErro["ARQUIVO DE UM LAYOUT QUE O CATÁLOGO NÃO CONHECE; NÃO FOI VALIDADO"], 1);
    EXPECT_EQ(r.achados.size(), 10u) << descreve(r.achados);
    EXPECT_EQ(r.outrosMeses, 1);
}

TEST(Validacao, ArchivesAreReadWithoutExtracting) {
    Montagem m;
    // The archive is made beside the month folder, in the temporary root whose entries are
    // snapshotted next.
    const fs::path zip = m.dir / "057202602P000001.zip";
    zipa(m.mes(), zip, {{"../NE202602.DCD", "\"601\"\r\n"}, {"sub/OUTRO.TXT", "x"}});
    // The snapshot is taken after zipping, so the comparison below sees only what Valida itself
    // leaves behind.
    const auto antes = test::EntriesIn(m.dir.path());
    const auto r = Valida(zip, comAnterior(m));
    ASSERT_EQ(r.achados.size(), 1u) << descreve(r.achados);
    // Only the "../" entry is reported. "sub/OUTRO.TXT" is neither a finding nor one of the nine
    // files read.
    EXPECT_EQ(r.achados[0].erro, "ENTRADA DO ARQUIVO COMPACTADO COM CAMINHO INSEGURO; NÃO FOI LIDA");
    EXPECT_EQ(r.achados[0].corrigir, "../NE202602.DCD");
    EXPECT_EQ(r.arquivos.size(), 9u);
    EXPECT_EQ(test::EntriesIn(m.dir.path()), antes);
    EXPECT_FALSE(fs::exists(m.dir.path() / "NE202602.DCD"));

    // The same month packed and broken finds the same as the folder.
    Montagem quebrado({{"CP202602.DCD", ",500.00,2", ",500.01,2"}});
    zipa(quebrado.mes(), quebrado.dir / "mes.zip");
    // Uses the same cheque edit as TheFindingNamesBothValues, packed first. The archive must give
    // the same single finding as the folder.
    EXPECT_EQ(Valida(quebrado.dir / "mes.zip", comAnterior(quebrado)).achados.size(), 1u);
}

TEST(Validacao, UnreadableInputsAreMessages) {
    Montagem m;
    zipa(m.mes(), m.dir / "inteiro.zip");
    const std::string bytes = test::ReadFile(m.dir / "inteiro.zip");
    // Half the archive loses its end, where the zip format keeps the central directory. It must be
    // refused like text that is not an archive, an empty folder or a missing path.
    test::WriteFile(m.dir / "cortado.zip", bytes.substr(0, bytes.size() / 2));
    test::WriteFile(m.dir / "texto.zip", "isto não é um arquivo compactado");
    fs::create_directories(m.dir / "vazia");
    // Each of these inputs must raise ErroDeEntrada rather than return a result with findings.
    for (const char* nome : {"cortado.zip", "texto.zip", "vazia", "nao-existe"})
        EXPECT_THROW(Valida(m.dir / nome, {}), ErroDeEntrada) << nome;
}

TEST(Validacao, AnOverlongLineIsCutAndTheRestStillRead) {
    Montagem m;
    // The line is three times the reader's limit, placed before the real record. The pass must
    // skip it with one finding and still read the record, so the file counts two lines.
    std::string grande = "\"999\",\"" + std::string(3 * LeitorLinhas::kMaxLinha, 'A') + "\"\r\n";
    grande += test::ReadFile(m.mes() / "RC202602.CTR");
    test::WriteFile(m.mes() / "RC202602.CTR", grande);
    const auto r = Valida(m.mes(), comAnterior(m));
    ASSERT_EQ(r.achados.size(), 1u) << descreve(r.achados);
    EXPECT_EQ(r.achados[0].erro, "LINHA LONGA DEMAIS; NÃO FOI VALIDADA");
    for (const auto& a : r.arquivos) {
        if (a.nome == "RC202602.CTR") {
            EXPECT_EQ(a.linhas, 2);
        }
    }
}

// Every entry of the folder named as a month's file is read when it is, or ends at, a regular file,
// and is otherwise a finding naming it: never passed over, never waited on.
TEST(Validacao, EveryEntryNamedAsAMonthFileIsReadOrReported) {
    enum class Tipo { LinkParaBom, LinkParaLixo, Fifo, LinkParaDispositivo, LinkQuebrado };
    struct Caso {
        const char* nome;
        Tipo tipo;
        std::vector<std::string> erros;  // the findings' texts
    };
    const Caso casos[] = {
        {"link to the good file", Tipo::LinkParaBom, {}},
        {"link to garbage", Tipo::LinkParaLixo, {"QUANTIDADE DE CAMPOS DIFERENTE DO LAYOUT"}},
        {"FIFO", Tipo::Fifo, {"ARQUIVO QUE NÃO PODE SER LIDO; NÃO FOI VALIDADO"}},
        {"link to a device", Tipo::LinkParaDispositivo, {"ARQUIVO QUE NÃO PODE SER LIDO; NÃO FOI VALIDADO"}},
        {"dangling link", Tipo::LinkQuebrado, {"ARQUIVO QUE NÃO PODE SER LIDO; NÃO FOI VALIDADO"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Montagem m;
        const fs::path arquivo = m.mes() / "RC202602.CTR";
        const fs::path alvo = m.dir / "alvo.txt";
        // The real file is moved out of the month folder first. The link then points at a file
        // that is not itself an entry of the month, and the garbage case can overwrite it.
        fs::rename(arquivo, alvo);
        switch (c.tipo) {
            case Tipo::LinkParaBom:
                fs::create_symlink(alvo, arquivo);
                break;
            case Tipo::LinkParaLixo:
                test::WriteFile(alvo, "lixo sem registro\r\n");
                fs::create_symlink(alvo, arquivo);
                break;
            case Tipo::Fifo:
                // A FIFO with no writer. Opening it for reading would block, which the timeout
                // below turns into a failure.
                ASSERT_EQ(::mkfifo(arquivo.c_str(), 0600), 0);
                break;
            case Tipo::LinkParaDispositivo:
                fs::create_symlink("/dev/zero", arquivo);
                break;
            case Tipo::LinkQuebrado:
                fs::create_symlink(m.dir / "nao-existe", arquivo);
                break;
        }
        // The pass runs on another thread with a 20-second bound. A FIFO without a writer and the
        // endless /dev/zero would otherwise hang the test instead of failing it.
        auto validando = std::async(std::launch::async, [&] { return Valida(m.mes(), comAnterior(m)); });
        ASSERT_EQ(validando.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        const ResultadoValidacao r = validando.get();
        std::vector<std::string> erros;
        for (const auto& a : r.achados) {
            erros.push_back(a.erro);
            EXPECT_EQ(a.status, "ERRO");
            EXPECT_NE(a.id.find("RC202602.CTR"), std::string::npos) << descreve(r.achados);
        }
        EXPECT_EQ(erros, c.erros) << descreve(r.achados);
        // The entry is still counted among the nine files, whether it was read or reported.
        EXPECT_EQ(r.arquivos.size(), 9u);
    }
}

// A file is read up to a number of lines and of (uncompressed) bytes; past either, the rest is not
// validated (a line the byte cap cuts included) and the file says so. A file exactly at a cap is whole.
TEST(Validacao, LinesAndBytesPerFileAreCapped) {
    Montagem m;
    // The caps bind the managers' file only: it is made longer than every other file of the month.
    const std::string registro = test::ReadFile(m.mes() / "RC202602.CTR");
    ASSERT_EQ(std::count(registro.begin(), registro.end(), '\n'), 1);
    std::uintmax_t maior = 0;
    for (const auto& e : fs::directory_iterator(m.mes()))
        maior = std::max(maior, fs::file_size(e.path()));
    // n lines of the record outgrow every other file. n·size ≥ (maior/size + 2)·size > maior; for
    // example, maior 5,000 and a 200-byte record give n = 27. The floor of 10 keeps n − 1 lines
    // meaningful.
    const long n = std::max<long>(10, static_cast<long>(maior / registro.size()) + 2);
    std::string conteudo;
    for (long i = 0; i < n; ++i)
        conteudo += registro;
    test::WriteFile(m.mes() / "RC202602.CTR", conteudo);
    const std::uint64_t tamanho = conteudo.size();
    // Adds dots every three digits from the right. For 1234567, i = 4 gives "1234.567" and i = 1
    // gives "1.234.567".
    auto milhares = [](std::uint64_t v) {
        std::string t = std::to_string(v);
        for (int i = static_cast<int>(t.size()) - 3; i > 0; i -= 3)
            t.insert(static_cast<std::size_t>(i), ".");
        return t;
    };
    struct Caso {
        const char* nome;
        long maxLinhas;
        std::uint64_t maxBytes;
        std::vector<std::string> erros;
        long linhas;
    };
    // At the line cap the whole file is read. One line under it reads n − 1 lines. A byte cap 5
    // bytes short cuts the last line, which is then not validated. A cap that ends exactly at a
    // line end still reports, since bytes remain.
    const Caso casos[] = {
        {"at the line cap", n, tamanho, {}, n},
        {"over the line cap",
         n - 1,
         tamanho,
         {"LINHAS DEMAIS; SÓ AS PRIMEIRAS " + milhares(n - 1) + " FORAM VALIDADAS"},
         n - 1},
        {"at the byte cap", n + 1, tamanho, {}, n},
        {"over the byte cap, in the middle of a line",
         n + 1,
         tamanho - 5,
         {"ARQUIVO GRANDE DEMAIS; SÓ OS PRIMEIROS " + milhares(tamanho - 5) + " BYTES FORAM VALIDADOS"},
         n - 1},
        {"over the byte cap, at the end of a line",
         n + 1,
         tamanho - registro.size(),
         {"ARQUIVO GRANDE DEMAIS; SÓ OS PRIMEIROS " + milhares(tamanho - registro.size()) +
          " BYTES FORAM VALIDADOS"},
         n - 1},
    };
    // The archive is made once, after RC202602.CTR is lengthened. Each case then runs on both the
    // folder and the archive, whose caps count uncompressed bytes.
    zipa(m.mes(), m.dir / "mes.zip");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        OpcoesValidacao o = comAnterior(m);
        o.maxLinhas = c.maxLinhas;
        o.maxBytes = c.maxBytes;
        for (const fs::path& entrada : {m.mes(), m.dir / "mes.zip"}) {
            SCOPED_TRACE(entrada.filename().string());
            const auto r = Valida(entrada, o);
            std::vector<std::string> erros;
            for (const auto& a : r.achados) {
                erros.push_back(a.erro);
                // Cap findings name only the file, with no line or field.
                EXPECT_EQ(a.id, "RC202602.CTR");
            }
            EXPECT_EQ(erros, c.erros) << descreve(r.achados);
            for (const auto& a : r.arquivos) {
                if (a.nome == "RC202602.CTR") {
                    EXPECT_EQ(a.linhas, c.linhas);
                }
            }
        }
    }
    // The caps of the command: a month is far below them.
    EXPECT_EQ(kMaxLinhasPorArquivo, 5'000'000);
    EXPECT_EQ(kMaxBytesPorArquivo, 2'000'000'000u);
}

// A file lists at most kMaxAchadosPorArquivo findings, those of the checks between files included,
// then one finding that counts the rest; nothing more is kept.
TEST(Validacao, AFileListsAtMostItsLimitOfFindingsAndCountsTheRest) {
    Montagem m;
    std::string cheques = test::ReadFile(m.mes() / "CP202602.DCD");
    // Each record uses fresh numbers, 70000 + i for the commitment and 80000 + i for the payment,
    // with %08d padding them to eight digits. Each record is therefore found in neither 601 nor
    // 604.
    for (int i = 0; i < 300; ++i) {
        char linha[256];
        std::snprintf(
            linha, sizeof linha,
            "\"605\",\"057\",202600,\"01\",\"01\",20260203,\"%08d\",\"001\",\"%08d\",\"0001\",\"012345\","
            "\"0000123456\",\"%08d\",202602,20260205,1.00,2\r\n",
            70000 + i, 80000 + i, 80000 + i);
        cheques += linha;
    }
    test::WriteFile(m.mes() / "CP202602.DCD", cheques);
    long entregues = 0;
    OpcoesValidacao o = comAnterior(m);
    // With a callback set, every finding, the one that counts the rest included, goes to it. None
    // is kept in r.achados.
    o.aoAchar = [&](const engine::LogRow&) { ++entregues; };
    const auto r = Valida(m.mes(), o);
    // 300 commitments missing from 601 and 300 payments missing from 604: 600 findings of the file.
    EXPECT_EQ(r.totalAchados, static_cast<long>(kMaxAchadosPorArquivo) + 1);
    EXPECT_EQ(entregues, r.totalAchados);
    EXPECT_TRUE(r.achados.empty());

    // Without a callback the findings are kept: the limit, then one counting finding. "400" is 600
    // minus the limit, so the limit here is 200.
    const auto guardados = Valida(m.mes(), comAnterior(m));
    ASSERT_EQ(guardados.achados.size(), kMaxAchadosPorArquivo + 1);
    const engine::LogRow& ultimo = guardados.achados.back();
    EXPECT_EQ(ultimo.erro, "ACHADOS DEMAIS NESTE ARQUIVO; OS SEGUINTES NÃO FORAM LISTADOS");
    EXPECT_EQ(ultimo.id, "CP202602.DCD");
    EXPECT_EQ(ultimo.corrigir, "... e mais 400 apontamentos");
    EXPECT_EQ(ultimo.tipo.substr(0, 3), "605");
}

TEST(Validacao, LineReaderKeepsEachLineEnd) {
    // Five lines: two end with CR LF, one with bare LF, one is empty, and the last has no end.
    const std::string dados = "a\r\nb\nc\r\n\r\nd";
    std::size_t pos = 0;
    // Two bytes at a time, so that a CR and its LF arrive in different reads.
    LeitorLinhas leitor([&](char* p, std::size_t n) -> long long {
        // Returns at most two bytes per call and 0 once the data runs out. The read of "a\r"
        // leaves the CR waiting for the LF that starts the next read.
        const std::size_t k = std::min<std::size_t>({n, 2, dados.size() - pos});
        std::copy_n(dados.data() + pos, k, p);
        pos += k;
        return static_cast<long long>(k);
    });
    using Fim = LeitorLinhas::Fim;
    const std::vector<std::pair<std::string, Fim>> esperado = {
        {"a", Fim::CrLf}, {"b", Fim::Lf}, {"c", Fim::CrLf}, {"", Fim::CrLf}, {"d", Fim::Nenhum}};
    LeitorLinhas::Linha linha;
    for (const auto& [texto, fim] : esperado) {
        ASSERT_TRUE(leitor.proxima(linha));
        EXPECT_EQ(linha.texto, texto);
        EXPECT_EQ(linha.fim, fim) << texto;
    }
    EXPECT_FALSE(leitor.proxima(linha));
    // Running out of data ends the lines without counting as a failure.
    EXPECT_FALSE(leitor.falhou());
}

// The pass after a generation: only the run's files of the month, earlier months of the same folder,
// checks against layouts the run did not go through left out, findings as warnings.
TEST(Validacao, ThePassAfterAGenerationRun) {
    const std::string kZip = "057202602P000001.zip";
    test::TempDir dir;
    const fs::path pasta = dir / "PAAAA";
    // The folder holds February with the cheque edit and January beside it.
    copia(kFixtures / "fevereiro", pasta, {{"CP202602.DCD", ",500.00,2", ",500.01,2"}});
    copia(kFixtures / "janeiro", pasta);
    // A file of the month the run did not write (left by an earlier run) is not read.
    test::WriteFile(pasta / "XE202602.DCD", "nada\r\n");
    const std::vector<std::string> todos = {"AF202602.CPF", "BR202602.BAL", "CP202602.DCD",
                                            "FP202602.CPF", "LQ202602.DCD", "NE202602.DCD",
                                            "NP202602.DCD", "RC202602.CTR", "TR202602.DCR"};
    const std::vector<std::string> layouts = {"301", "401", "601", "604", "605", "612", "958", "959", "999"};
    auto ids = [](const std::vector<engine::LogRow>& achados) {
        std::vector<std::string> t;
        for (const auto& a : achados) {
            EXPECT_EQ(a.status, "ADVERTENCIA");
            t.push_back(a.tipo.substr(0, 3) + "|" + a.id);
        }
        return t;
    };
    // The nine files and layouts stand for a full run. The only warning is the cheque sum, and
    // XE202602.DCD is not read.
    EXPECT_EQ(ids(ConfereGeracao({pasta, todos, layouts, "202602", kZip})),
              std::vector<std::string>{"605|CP202602.DCD, linha 1, campo 16"});

    // Without 601 in the run its commitments are not looked for; without 604, the cheques not summed.
    std::vector<std::string> sem601 = todos;
    // std::erase removes every equal element, here the single commitment file.
    std::erase(sem601, "NE202602.DCD");
    EXPECT_EQ(ids(ConfereGeracao(
                  {pasta, sem601, {"301", "401", "605", "612", "958", "959", "999"}, "202602", kZip})),
              std::vector<std::string>{});
    // 601 went through the run and wrote nothing: the commitments are missing.
    EXPECT_EQ(ids(ConfereGeracao({pasta, sem601, layouts, "202602", kZip})),
              (std::vector<std::string>{
                  "605|CP202602.DCD, linha 1, campo 7", "605|CP202602.DCD, linha 2, campo 7",
                  "612|LQ202602.DCD, linha 1, campo 7", "612|LQ202602.DCD, linha 2, campo 7",
                  "604|NP202602.DCD, linha 1, campo 7", "605|CP202602.DCD, linha 1, campo 16"}));

    // The budget run and a run that wrote nothing give nothing.
    EXPECT_TRUE(ConfereGeracao({pasta, todos, layouts, "202600", kZip}).empty());
    EXPECT_TRUE(ConfereGeracao({pasta, {}, layouts, "202602", kZip}).empty());

    // January sent as an archive (the run that zipped it left no file): its commitments are read from
    // there. Here its commitment 7 has another date, so the February payment of it is missing.
    const fs::path semJaneiro = dir / "semJaneiro";
    // This folder holds only an unedited February. January is reached only through the archives
    // placed in it below.
    copia(kFixtures / "fevereiro", semJaneiro);
    // Moving January's commitment 7 by one day makes the February records that point to it fail to
    // match.
    copia(kFixtures / "janeiro", dir / "jan",
          {{"NE202601.DCD", "20260115,\"00000007\"", "20260116,\"00000007\""}});
    zipa(dir / "jan", semJaneiro / "057202601P000001.zip");
    test::WriteFile(semJaneiro / "057202511P000001.zip", "PK danificado");  // skipped, not an error
    // An archive of another entity is not this one's January.
    zipa(kFixtures / "janeiro", semJaneiro / "057202601C000002.zip");
    // The findings are those of the moved date, the same two as when January is absent. The copy
    // in the other entity's archive is therefore not used.
    EXPECT_EQ(ids(ConfereGeracao({semJaneiro, todos, layouts, "202602", kZip})),
              (std::vector<std::string>{"605|CP202602.DCD, linha 3, campo 7",
                                        "604|NP202602.DCD, linha 2, campo 7"}));
    // Without January anywhere, a commitment of January is unknown, not missing.
    fs::remove(semJaneiro / "057202601P000001.zip");
    EXPECT_EQ(ids(ConfereGeracao({semJaneiro, todos, layouts, "202602", kZip})), std::vector<std::string>{});
    // simce validar itself still asks for it.
    EXPECT_EQ(Valida(semJaneiro, {}).achados.size(), 2u);
}
