// SPDX-License-Identifier: Proprietary
// "simce validar" as the user runs it: its exit statuses, its summary and the --findings CSV.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/Findings.h"
#include "cli/GerarCommand.h"
#include "cli/ValidarCommand.h"
#include "support/Files.h"
#include "validacao/Validacao.h"

namespace fs = std::filesystem;
using namespace simce;

namespace {

// SIMCE_VALIDACAO_FIXTURES is supplied by the build and names the folder holding the fevereiro and
// janeiro fixtures.
const fs::path kFixtures = SIMCE_VALIDACAO_FIXTURES;

// The February fixture with CR LF line ends, one text replaced in one file when asked.
fs::path mes(const test::TempDir& dir, const std::string& arquivo = {}, const std::string& de = {},
             const std::string& para = {}) {
    const fs::path pasta = dir / "PAAAA";
    // Both months are copied into one folder, so each validation sees February's files plus one
    // January file.
    for (const char* sub : {"fevereiro", "janeiro"}) {
        for (const auto& entry : fs::directory_iterator(kFixtures / sub)) {
            std::string texto = test::ReadFile(entry.path());
            // With the default empty name no file matches, so nothing is replaced; a given `de`
            // must occur in the file, or find() returns npos and replace() throws.
            if (entry.path().filename() == arquivo) texto.replace(texto.find(de), de.size(), para);
            std::string crlf;
            // Every LF becomes CR LF.
            for (char c : texto)
                crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
            fs::create_directories(pasta);
            test::WriteFile(pasta / entry.path().filename(), crlf);
        }
    }
    return pasta;
}

// Either capture may be left null when the test does not need it.
int roda(const std::vector<std::string>& args, std::string* saida = nullptr, std::string* erros = nullptr) {
    std::ostringstream out, err;
    const int status = cli::RunValidar(args, out, err);
    if (saida) *saida = out.str();
    if (erros) *erros = err.str();
    return status;
}

}  // namespace

TEST(ValidarCommand, ExitStatusesAsGerar) {
    test::TempDir dir;
    const fs::path bom = mes(dir);
    std::string saida;
    EXPECT_EQ(roda({bom.string()}, &saida), cli::kExitOk);
    EXPECT_NE(saida.find("Arquivos Validados Sem Erros."), std::string::npos) << saida;
    // Nine February files are counted for the month, and the January file copied by mes() is
    // counted apart.
    EXPECT_NE(saida.find("Mês de referência: 202602 - 9 arquivo(s)"), std::string::npos) << saida;
    EXPECT_NE(saida.find("1 arquivo(s) de outros meses"), std::string::npos) << saida;

    test::TempDir outro;
    // Changing one amount in CP202602.DCD by one cent yields exactly one error.
    const fs::path ruim = mes(outro, "CP202602.DCD", ",500.00,2", ",500.01,2");
    EXPECT_EQ(roda({ruim.string()}, &saida), cli::kExitFindings);
    EXPECT_NE(saida.find("Quant. de Erros: 1"), std::string::npos) << saida;

    std::string erros;
    EXPECT_EQ(roda({(dir / "nao-existe").string()}, nullptr, &erros), cli::kExitStopped);
    EXPECT_NE(erros.find("simce validar: não encontrado"), std::string::npos) << erros;
    EXPECT_EQ(roda({bom.string(), "--mes", "202613"}), cli::kExitUsage);
    EXPECT_EQ(roda({}), cli::kExitUsage);
    EXPECT_EQ(roda({bom.string(), bom.string()}), cli::kExitUsage);
    // A --findings path in a folder that does not exist stops the run rather than counting as a
    // usage error.
    EXPECT_EQ(roda({bom.string(), "--findings", (dir / "sem-pasta" / "a.csv").string()}), cli::kExitStopped);
    // January alone: its own commitment file, and nothing of February.
    EXPECT_EQ(roda({bom.string(), "--mes", "202601"}, &saida), cli::kExitOk);
    EXPECT_NE(saida.find("202601 - 1 arquivo(s)"), std::string::npos) << saida;
}

TEST(ValidarCommand, FindingsFileIsTheCsvOfGerar) {
    test::TempDir dir;
    // Dropping one digit turns an 8-character code into 7, which is the finding checked below; the
    // ID column has commas, so the CSV quotes it.
    const fs::path ruim = mes(dir, "NE202602.DCD", "\"00000041\",202602", "\"0000041\",202602");
    const fs::path csv = dir / "achados.csv";
    EXPECT_EQ(roda({ruim.string(), "--findings", csv.string()}), cli::kExitFindings);
    const std::string texto = test::ReadFile(csv);
    EXPECT_EQ(texto.rfind("STATUS,TIPO,SEQ,ID,ERRO,CORRIGIR,SOLUCAO,LINHA\r\n", 0), 0u) << texto;
    EXPECT_NE(texto.find("ERRO,601 - NOTAS DE EMPENHOS,7,\"NE202602.DCD, linha 1, campo 7\",CÓDIGO COM 7 "
                         "CARACTERES EM VEZ DE 8,0000041,ESPERADO: código de 8 caracteres entre aspas,"),
              std::string::npos)
        << texto;
}

TEST(ValidarCommand, TheFindingsCsvIsWrittenAsFindingsComeAndListsThemAll) {
    // Sixty blank lines: sixty findings, more than the summary lists.
    test::TempDir dir;
    const fs::path pasta = mes(dir);
    std::string brancas;
    for (int i = 0; i < 60; ++i)
        brancas += "\r\n";
    test::WriteFile(pasta / "NE202602.DCD", test::ReadFile(pasta / "NE202602.DCD") + brancas);
    // Validating directly with default options gives the reference set of findings for the
    // command's output.
    const auto tudo = validacao::Valida(pasta, {});
    // More findings than kFindingsShown force the summary to cut the list short.
    ASSERT_GT(tudo.achados.size(), cli::kFindingsShown);
    // Every finding is kept, so the total equals the list's size.
    ASSERT_EQ(tudo.totalAchados, static_cast<long>(tudo.achados.size()));

    const fs::path csv = dir / "achados.csv";
    std::string saida;
    EXPECT_EQ(roda({pasta.string(), "--findings", csv.string()}, &saida), cli::kExitFindings);
    // The same bytes as the findings collected first and written afterwards.
    const fs::path juntos = dir / "juntos.csv";
    // The CSV written while findings come in must match byte for byte one written afterwards from
    // the full list.
    ASSERT_TRUE(cli::WriteFindings(juntos, tudo.achados));
    EXPECT_EQ(test::ReadFile(csv), test::ReadFile(juntos));
    EXPECT_NE(saida.find("Achados (" + std::to_string(tudo.achados.size()) + "):"), std::string::npos)
        << saida;
    // The summary names how many findings it left out: the total minus kFindingsShown.
    EXPECT_NE(saida.find("... e mais " + std::to_string(tudo.achados.size() - cli::kFindingsShown)),
              std::string::npos)
        << saida;
    EXPECT_NE(saida.find("Quant. de Erros: " + std::to_string(tudo.erros())), std::string::npos) << saida;

    // Input that cannot be read leaves no CSV, whole or cut, and no temporary file.
    const fs::path outro = dir / "outro.csv";
    EXPECT_EQ(roda({(dir / "nao-existe").string(), "--findings", outro.string()}), cli::kExitStopped);
    // Any file whose name contains outro.csv counts, so a leftover temporary file would fail this
    // check as well as the CSV itself.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find("outro.csv"), std::string::npos) << entry.path();
}
