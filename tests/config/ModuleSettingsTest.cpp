// SPDX-License-Identifier: Proprietary
// The module's settings file and the database account.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "config/Settings.h"
#include "platform/Platform.h"
#include "support/Files.h"

namespace simce::config {
namespace {

namespace fs = std::filesystem;

// Checks how ModuleSettings reads and writes its INI file and how ConnectionSettings gathers the
// database account. Each test writes a file with CRLF line ends into a fresh TempDir, then calls
// ModuleSettings::load, one of the save methods, or ConnectionSettings::load, and checks the
// fields. The save tests read the result twice: as raw lines, through CrLfLines and the contains
// helper (an exact whole-line match), and through load. That checks both the bytes on disk and
// that they parse again. ConnectionSettings::load takes a lookup function, here a lambda over a
// local map, so each test sets the variables it needs without touching the process environment.
bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A path with no file behind it gives the defaults, not an error: empty texts, -1 for the two
// numeric choices, 0 for the send type, the fixed manager unit, and every named check switched on.
TEST(ModuleSettings, DefaultsOfAMissingFile) {
    test::TempDir dir;
    const ModuleSettings s = ModuleSettings::load(dir.path() / "TCMCEPARAM.ini");
    EXPECT_EQ(s.caminho, "");
    EXPECT_EQ(s.unidade, "");
    EXPECT_EQ(s.empresa, "");
    EXPECT_EQ(s.nempresa, "");
    EXPECT_EQ(s.blocoNotas, "");
    EXPECT_EQ(s.caminhoFolha, "");
    EXPECT_EQ(s.referencia, -1);
    EXPECT_EQ(s.responsavelEnvio, -1);
    EXPECT_EQ(s.tipoEnvio, 0);
    EXPECT_EQ(s.unidadeGestorLicitacao, "030110");
    // With no key saved, each name in kModuleCheckNames reads as true; the streamed name shows
    // which one failed.
    for (const char* name : kModuleCheckNames)
        EXPECT_TRUE(s.check(name)) << name;
}

// The unit of the procurement processes' manager: the saved code, trimmed, or the default when the
// key is absent or blank.
TEST(ModuleSettings, UnitOfTheProcurementManager) {
    struct Case {
        const char* file;
        const char* unidade;
    };
    // The cases trace the lookup. The key UNIDADE alone does not feed the manager unit. The key's
    // name matches in any case, and its value is trimmed. A blank value, or the key under another
    // section, falls back to the default.
    for (const Case& c : {Case{"[TCMCE]\r\nUNIDADE=072\r\n", "030110"},
                          Case{"[TCMCE]\r\nUNIDADE_GESTOR_LICITACAO=020301\r\n", "020301"},
                          Case{"[TCMCE]\r\nunidade_gestor_licitacao= 040101 \r\n", "040101"},
                          Case{"[TCMCE]\r\nUNIDADE_GESTOR_LICITACAO=   \r\n", "030110"},
                          Case{"[OUTRA]\r\nUNIDADE_GESTOR_LICITACAO=020301\r\n", "030110"}}) {
        // Each case gets its own folder, so no file from an earlier case is read.
        test::TempDir dir;
        test::WriteFile(dir.path() / "TCMCEPARAM.ini", c.file);
        EXPECT_EQ(ModuleSettings::load(dir.path() / "TCMCEPARAM.ini").unidadeGestorLicitacao, c.unidade)
            << c.file;
    }
}

// One file holds every key, some written in mixed or lower case, to show that key names are
// matched without regard to case.
TEST(ModuleSettings, ReadsEveryKey) {
    test::TempDir dir;
    test::WriteFile(dir.path() / "TCMCEPARAM.ini",
                    "[TCMCE]\r\n"
                    "caminho=C:\\SIM\\\r\n"
                    "UNIDADE=072\r\n"
                    "EMPRESA=1\r\n"
                    "NEMPRESA=0001 - PREFEITURA DE S\xC3O GON\xC7"
                    "ALO\r\n"
                    "BLOCO_NOTAS=C:\\Windows\\notepad.exe\r\n"
                    "CAMINHOFOLHA=C:\\FOLHA\\\r\n"
                    "REFERENCIA=3\r\n"
                    "RESPONSAVELENVIO=x\r\n"  // not a number: the default
                    "TipoEnvio=4\r\n"
                    "CheckConsolidar=0\r\n"
                    "CheckORC=1\r\n"
                    "checkbal=0\r\n"
                    "CheckRPP=abc\r\n");
    const ModuleSettings s = ModuleSettings::load(dir.path() / "TCMCEPARAM.ini");
    EXPECT_EQ(s.caminho, "C:\\SIM\\");
    EXPECT_EQ(s.unidade, "072");
    EXPECT_EQ(s.empresa, "1");
    // The file holds the accented letters as single bytes, and load gives them back as UTF-8 text.
    EXPECT_EQ(s.nempresa, "0001 - PREFEITURA DE SÃO GONÇALO");
    EXPECT_EQ(s.blocoNotas, "C:\\Windows\\notepad.exe");
    EXPECT_EQ(s.caminhoFolha, "C:\\FOLHA\\");
    EXPECT_EQ(s.referencia, 3);
    // RESPONSAVELENVIO=x is not a number, so the field keeps its default -1 and the rest of the
    // file still loads.
    EXPECT_EQ(s.responsavelEnvio, -1);
    EXPECT_EQ(s.tipoEnvio, 4);
    // check takes the name without its Check prefix, so the key CheckConsolidar answers
    // check("Consolidar").
    EXPECT_FALSE(s.check("Consolidar"));
    EXPECT_TRUE(s.check("ORC"));
    // The lower-case key checkbal=0 still turns off the check asked for as BAL.
    EXPECT_FALSE(s.check("BAL"));
    EXPECT_FALSE(s.check("bal"));  // names ignore case
    EXPECT_TRUE(s.check("RPP"));   // not a number: the default
    EXPECT_TRUE(s.check("DCD"));   // absent
}

// The generation window writes its keys, and the payroll folder and editor path stay as they are.
TEST(ModuleSettings, GenerationKeysKeepTheOtherKeysAndSections) {
    test::TempDir dir;
    const fs::path file = dir.path() / "TCMCEPARAM.ini";
    // The starting file holds a comment line, a blank line, keys the generation window does not
    // own and a second section. All of them must survive the save.
    test::WriteFile(file,
                    "; escrito pelo modulo\r\n\r\n"
                    "[TCMCE]\r\n"
                    "BLOCO_NOTAS=C:\\editor.exe\r\n"
                    "CAMINHOFOLHA=C:\\FOLHA\\\r\n"
                    "CHAVE_NOVA=fica\r\n"
                    "UNIDADE_GESTOR_LICITACAO=020301\r\n"
                    "\r\n"
                    "[OUTRA]\r\n"
                    "X=1\r\n");
    ModuleSettings s;
    s.caminho = "C:\\SIM\\";
    s.unidade = "072";
    s.empresa = "1";
    s.nempresa = "0001 - SÃO GONÇALO";
    // These two fields hold texts that must not reach the file. saveGenerationKeys writes neither,
    // and the checks below expect the old values.
    s.blocoNotas = "nao deve ser escrito";
    s.caminhoFolha = "nao deve ser escrito";
    s.referencia = 1;
    s.responsavelEnvio = 0;
    s.tipoEnvio = 2;
    // setCheck also matches names regardless of case: "orc" turns off the ORC check, which is
    // written as CheckORC=0.
    s.setCheck("orc", false);
    s.setCheck("Consolidar", false);
    ASSERT_TRUE(s.saveGenerationKeys(file));

    // bare starts at -1, so the check below fails unless CrLfLines really counts the lines that
    // lack a CR before their LF. Zero means every saved line ends in CR LF.
    int bare = -1;
    const auto lines = test::CrLfLines(test::ReadFile(file), &bare);
    EXPECT_EQ(bare, 0);
    // The written keys come out in upper case. Every check is written, including those still at
    // their default 1, so the file always lists the whole set.
    for (const char* line : {"CAMINHO=C:\\SIM\\",
                             "UNIDADE=072",
                             "EMPRESA=1",
                             "NEMPRESA=0001 - S\xC3O GON\xC7"
                             "ALO",
                             "REFERENCIA=1",
                             "RESPONSAVELENVIO=0",
                             "TIPOENVIO=2",
                             "CheckConsolidar=0",
                             "CheckORC=0",
                             "CheckCPF=1",
                             "CheckBAS=1",
                             "CheckBAL=1",
                             "CheckDCR=1",
                             "CheckLCO=1",
                             "CheckDCD=1",
                             "CheckCRD=1",
                             "CheckCTR=1",
                             "CheckPAT=1",
                             "CheckOSE=1",
                             "CheckOUT=1",
                             "CheckTOD=1",
                             "CheckRPP=1",
                             "BLOCO_NOTAS=C:\\editor.exe",
                             "CAMINHOFOLHA=C:\\FOLHA\\",
                             "CHAVE_NOVA=fica",
                             "UNIDADE_GESTOR_LICITACAO=020301",
                             "[OUTRA]",
                             "X=1",
                             "; escrito pelo modulo"})
        EXPECT_TRUE(contains(lines, line)) << line;

    // Loading the saved file gives back the written values, plus the editor path, payroll folder
    // and manager unit that the save left alone.
    const ModuleSettings back = ModuleSettings::load(file);
    EXPECT_EQ(back.caminho, s.caminho);
    EXPECT_EQ(back.nempresa, s.nempresa);
    EXPECT_EQ(back.referencia, 1);
    EXPECT_EQ(back.responsavelEnvio, 0);
    EXPECT_EQ(back.tipoEnvio, 2);
    EXPECT_EQ(back.blocoNotas, "C:\\editor.exe");
    EXPECT_EQ(back.caminhoFolha, "C:\\FOLHA\\");
    EXPECT_EQ(back.unidadeGestorLicitacao, "020301");
    EXPECT_FALSE(back.check("ORC"));
    EXPECT_FALSE(back.check("Consolidar"));
    EXPECT_TRUE(back.check("CPF"));
}

// Starting from a file with two keys, each single-key save must change only its own key and keep
// CAMINHO and REFERENCIA.
TEST(ModuleSettings, EditorPathAndPayrollFolderAreWrittenAlone) {
    test::TempDir dir;
    const fs::path file = dir.path() / "TCMCEPARAM.ini";
    test::WriteFile(file, "[TCMCE]\r\nCAMINHO=C:\\SIM\\\r\nREFERENCIA=5\r\n");
    ModuleSettings s;  // every other field at its default: none of them may be written
    s.blocoNotas = "C:\\Program Files\\Editor\\ed.exe";
    ASSERT_TRUE(s.saveBlocoNotas(file));
    s.caminhoFolha = "D:\\FOLHA\\";
    ASSERT_TRUE(s.saveCaminhoFolha(file));
    const ModuleSettings back = ModuleSettings::load(file);
    EXPECT_EQ(back.caminho, "C:\\SIM\\");
    EXPECT_EQ(back.referencia, 5);
    EXPECT_EQ(back.blocoNotas, "C:\\Program Files\\Editor\\ed.exe");
    EXPECT_EQ(back.caminhoFolha, "D:\\FOLHA\\");
    const auto lines = test::CrLfLines(test::ReadFile(file));
    // The defaults of the other fields, such as TIPOENVIO=0, must not appear in the file after
    // these saves.
    EXPECT_FALSE(contains(lines, "TIPOENVIO=0"));
}

// saveGenerationKeys creates the file when it is missing, as long as its folder exists; load then
// reads the new file.
TEST(ModuleSettings, NewFileAndUnreadableFile) {
    test::TempDir dir;
    ModuleSettings s;
    s.unidade = "007";
    ASSERT_TRUE(s.saveGenerationKeys(dir.path() / "novo.ini"));
    EXPECT_EQ(ModuleSettings::load(dir.path() / "novo.ini").unidade, "007");
    // A path that cannot be read as a file is never replaced.
    fs::create_directory(dir.path() / "pasta.ini");
    // Each of the three save methods reports a directory under the name as a false return, not an
    // exception.
    EXPECT_FALSE(s.saveGenerationKeys(dir.path() / "pasta.ini"));
    EXPECT_FALSE(s.saveBlocoNotas(dir.path() / "pasta.ini"));
    EXPECT_FALSE(s.saveCaminhoFolha(dir.path() / "pasta.ini"));
    EXPECT_TRUE(fs::is_directory(dir.path() / "pasta.ini"));
    // A folder that does not exist cannot take the file.
    EXPECT_FALSE(s.saveGenerationKeys(dir.path() / "nao" / "existe.ini"));
}

// ModuleSettingsFile joins the database root, the year's ARQ folder and the file name. When a file
// whose name differs only in case already exists there, that file's own spelling is returned, so
// it is found on a case-sensitive file system too.
TEST(ModuleSettings, FileLivesInTheDataFolder) {
    test::TempDir dir;
    HostSettings host;
    host.ano = "2016";
    // The root ends in a slash, as the stored host settings give it; the year folder is appended
    // straight after it.
    host.caminhoBaseDados = platform::pathToUtf8(dir.path()) + "/";
    fs::create_directories(dir.path() / "ARQ2016");
    EXPECT_EQ(ModuleSettingsFile(host), dir.path() / "ARQ2016" / "TCMCEPARAM.ini");
    test::WriteFile(dir.path() / "ARQ2016" / "tcmceparam.INI", "[TCMCE]\r\n");
    EXPECT_EQ(ModuleSettingsFile(host), dir.path() / "ARQ2016" / "tcmceparam.INI");
}

// ConnectionSettings::load reads the [CONEXAO] section of simce.INI in the given folder, then lets
// each SIMCE_DB_ variable that is set override the matching field.
TEST(ConnectionSettings, FileThenEnvironment) {
    test::TempDir dir;
    std::map<std::string, std::string> env;
    auto lookup = [&env](const std::string& name) -> std::optional<std::string> {
        const auto it = env.find(name);
        if (it == env.end()) return std::nullopt;
        return it->second;
    };

    // With no file and no variables, the account is empty and the charset takes its WIN1252
    // default.
    ConnectionSettings none = ConnectionSettings::load(dir.path(), lookup);
    EXPECT_EQ(none.user, "");
    EXPECT_EQ(none.password, "");
    EXPECT_EQ(none.role, "");
    EXPECT_EQ(none.charset, "WIN1252");

    test::WriteFile(dir.path() / "simce.INI",
                    "[CONEXAO]\r\nUsuario=usuario_do_arquivo\r\nSenha=senha do arquivo\r\n"
                    "Papel=PAPEL_ARQ\r\nCharSet=UTF8\r\n");
    // The file's values are taken as written, spaces inside the password included.
    ConnectionSettings file = ConnectionSettings::load(dir.path(), lookup);
    EXPECT_EQ(file.user, "usuario_do_arquivo");
    EXPECT_EQ(file.password, "senha do arquivo");
    EXPECT_EQ(file.role, "PAPEL_ARQ");
    EXPECT_EQ(file.charset, "UTF8");

    env["SIMCE_DB_USER"] = "usuario_do_ambiente";
    env["SIMCE_DB_PASSWORD"] = "senha_do_ambiente";
    env["SIMCE_DB_ROLE"] = "";  // set and empty: clears the file's role
    // The variables replace user, password and role, while the file's charset stays because no
    // variable for it is set.
    ConnectionSettings both = ConnectionSettings::load(dir.path(), lookup);
    EXPECT_EQ(both.user, "usuario_do_ambiente");
    EXPECT_EQ(both.password, "senha_do_ambiente");
    EXPECT_EQ(both.role, "");
    EXPECT_EQ(both.charset, "UTF8");

    // A blank CharSet in the file counts as absent, and the default comes back.
    test::WriteFile(dir.path() / "simce.INI", "[CONEXAO]\r\nCharSet=  \r\n");
    EXPECT_EQ(ConnectionSettings::load(dir.path(), lookup).charset, "WIN1252");
}

}  // namespace
}  // namespace simce::config
