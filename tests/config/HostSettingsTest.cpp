// SPDX-License-Identifier: Proprietary
// The host settings file and the folders derived from it.
#include <gtest/gtest.h>

#include "config/Settings.h"
#include "support/Files.h"

namespace simce::config {
namespace {

// First loads a file that does not exist to get the defaults, then a file with odd-case, blank and
// empty values, then one that sets every table-definition key.
TEST(HostSettings, EveryKeyAndItsDefault) {
    test::TempDir dir;
    // Zunk.ini is not written yet, so load returns the defaults instead of failing.
    const HostSettings none = HostSettings::load(dir.path() / "Zunk.ini");
    EXPECT_EQ(none.ano, "");
    EXPECT_EQ(none.servidor, "");
    EXPECT_EQ(none.servidorTabdef, "");
    EXPECT_EQ(none.soServidor, "WINDOWS");
    EXPECT_EQ(none.caminhoBaseDados, "");
    EXPECT_EQ(none.diretorioServidor, "");
    EXPECT_EQ(none.caminhoBaseDadosTabdef, "");
    EXPECT_EQ(none.diretorioServidorTabdef, "");
    EXPECT_EQ(none.dll, "fbclient.dll");
    EXPECT_EQ(none.terminalServices, "N");

    test::WriteFile(dir.path() / "Zunk.ini",
                    "[ZUNK]\r\n"
                    "ano=2016\r\n"  // read as Ano
                    "SERVIDOR=srv/3050\r\n"
                    "so_servidor=LINUX\r\n"
                    "Caminho_Base_Dados=C:\\DADOS\\ZUNK_8\\\r\n"
                    "Diretorio_Servidor=\\\\srv\\sis\\ZUNK_8\\\r\n"
                    "Diretorio_Servidor_TABDEF=   \r\n"
                    "DLL=\r\n"
                    "TERMINAL_SERVICES=S\r\n");
    const HostSettings s = HostSettings::load(dir.path() / "Zunk.ini");
    EXPECT_EQ(s.ano, "2016");
    EXPECT_EQ(s.servidor, "srv/3050");
    EXPECT_EQ(s.servidorTabdef, "srv/3050");  // absent: the value of Servidor
    EXPECT_EQ(s.soServidor, "LINUX");
    EXPECT_EQ(s.caminhoBaseDados, "C:\\DADOS\\ZUNK_8\\");
    EXPECT_EQ(s.diretorioServidor, "\\\\srv\\sis\\ZUNK_8\\");
    EXPECT_EQ(s.caminhoBaseDadosTabdef, "C:\\DADOS\\ZUNK_8");        // absent: the root cut after ZUNK_8
    EXPECT_EQ(s.diretorioServidorTabdef, "\\\\srv\\sis\\ZUNK_8\\");  // only blanks: Diretorio_Servidor
    EXPECT_EQ(s.dll, "fbclient.dll");                                // empty: the default
    EXPECT_EQ(s.terminalServices, "S");

    // When the table-definition keys are set, they are taken as read rather than derived from
    // Servidor, Caminho_Base_Dados or Diretorio_Servidor.
    test::WriteFile(dir.path() / "Zunk.ini",
                    "[ZUNK]\r\nServidorTABDEF=outro\r\nCaminho_Base_Dados_TABDEF=D:\\TAB\\\r\n"
                    "Diretorio_Servidor_TABDEF=\\\\x\\y\r\nDLL=gds32.dll\r\n");
    const HostSettings t = HostSettings::load(dir.path() / "Zunk.ini");
    EXPECT_EQ(t.servidorTabdef, "outro");
    EXPECT_EQ(t.caminhoBaseDadosTabdef, "D:\\TAB\\");
    EXPECT_EQ(t.diretorioServidorTabdef, "\\\\x\\y");
    EXPECT_EQ(t.dll, "gds32.dll");
}

// CortaZunk8 finds ZUNK_8 without regard to case, keeps the text before it, appends ZUNK_8 in
// capitals and drops the rest; with no match the input comes back whole. For example,
// "ZUNK_8ZUNK_8" gives "ZUNK_8" because only the first match counts.
TEST(CortaZunk8, CutsAfterTheFirstOccurrence) {
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\DADOS\\ZUNK_8\\cidades", "C:\\DADOS\\ZUNK_8"},
        {"c:\\dados\\zunk_8\\x", "c:\\dados\\ZUNK_8"},  // found without regard to case, appended as ZUNK_8
        {"\\\\srv\\sis\\ZUNK_8\\cidades", "\\\\srv\\sis\\ZUNK_8"},
        {"C:\\DADOS\\", "C:\\DADOS\\"},  // no ZUNK_8: whole
        {"ZUNK_8ZUNK_8", "ZUNK_8"},
        {"ZUNK_", "ZUNK_"},
        {"/mnt/ação/Zunk_8/x", "/mnt/ação/ZUNK_8"},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(CortaZunk8(in), out) << in;
}

// Builds settings with a server name, which the tests below treat as server mode; only the
// server's system name changes between calls.
HostSettings serverSettings(const char* so) {
    HostSettings s;
    s.ano = "2016";
    s.servidor = "srv/3050";
    s.soServidor = so;
    s.caminhoBaseDados = "C:\\DADOS\\ZUNK_8\\";
    s.diretorioServidor = "\\\\srv\\sis\\ZUNK_8\\";
    s.diretorioServidorTabdef = "\\\\srv\\sis\\ZUNK_8\\cidades";
    return s;
}

// For "B" the result is servidor, a colon, caminhoBaseDados, "ARQ" plus the year, then a separator
// chosen by soServidor, never by the local one: "LINUX" in any case gives "/", anything else, even
// empty, gives a backslash. Traced: "srv/3050" + ":" + "C:\\DADOS\\ZUNK_8\\" + "ARQ2016" + "/".
TEST(CaminhoSistema, ServerModeDatabaseFolderUsesTheServersSeparator) {
    for (char local : {'\\', '/'}) {
        const HostSettings linux = serverSettings("LINUX");
        EXPECT_EQ(CaminhoSistema("B", linux, local), "srv/3050:C:\\DADOS\\ZUNK_8\\ARQ2016/");
        // Appending "ZUNK", the year and ".FDB" gives the database file name on the server.
        EXPECT_EQ(CaminhoSistema("B", linux, local) + "ZUNK" + linux.ano + ".FDB",
                  "srv/3050:C:\\DADOS\\ZUNK_8\\ARQ2016/ZUNK2016.FDB");
        EXPECT_EQ(CaminhoSistema("B", serverSettings("WINDOWS"), local),
                  "srv/3050:C:\\DADOS\\ZUNK_8\\ARQ2016\\");
        EXPECT_EQ(CaminhoSistema("B", serverSettings("linux"), local),
                  "srv/3050:C:\\DADOS\\ZUNK_8\\ARQ2016/");
        EXPECT_EQ(CaminhoSistema("B", serverSettings(""), local), "srv/3050:C:\\DADOS\\ZUNK_8\\ARQ2016\\");
    }
}

// "D" and "TD" use the separator passed in: "D" appends ARQ plus the year to diretorioServidor,
// and "TD" cuts diretorioServidorTabdef after ZUNK_8 and appends TABDEF.
TEST(CaminhoSistema, ServerModeWorkstationFolders) {
    const HostSettings s = serverSettings("LINUX");
    EXPECT_EQ(CaminhoSistema("D", s, '\\'), "\\\\srv\\sis\\ZUNK_8\\ARQ2016\\");
    EXPECT_EQ(CaminhoSistema("TD", s, '\\'), "\\\\srv\\sis\\ZUNK_8\\TABDEF\\");

    HostSettings mounted = s;  // the same share mounted on a system with "/"
    mounted.diretorioServidor = "/mnt/sis/ZUNK_8/";
    mounted.diretorioServidorTabdef = "/mnt/sis/ZUNK_8/cidades";
    EXPECT_EQ(CaminhoSistema("D", mounted, '/'), "/mnt/sis/ZUNK_8/ARQ2016/");
    EXPECT_EQ(CaminhoSistema("TD", mounted, '/'), "/mnt/sis/ZUNK_8/TABDEF/");

    HostSettings noTabdef = s;  // an empty table-definition root falls back to Diretorio_Servidor
    noTabdef.diretorioServidorTabdef = "";
    EXPECT_EQ(CaminhoSistema("TD", noTabdef, '\\'), "\\\\srv\\sis\\ZUNK_8\\TABDEF\\");
}

// Without a server name, "B" and "D" both build on caminhoBaseDados and diretorioServidor is
// ignored; "TD" cuts that root after ZUNK_8, so "C:\\DADOS\\ZUNK_8\\" becomes "C:\\DADOS\\ZUNK_8"
// before "\\TABDEF\\" is added.
TEST(CaminhoSistema, LocalModeDatabaseAndDataFolderAreTheSame) {
    HostSettings s;
    s.ano = "2016";
    s.caminhoBaseDados = "C:\\DADOS\\ZUNK_8\\";
    s.diretorioServidor = "\\\\ignorado\\";
    EXPECT_EQ(CaminhoSistema("B", s, '\\'), "C:\\DADOS\\ZUNK_8\\ARQ2016\\");
    EXPECT_EQ(CaminhoSistema("D", s, '\\'), "C:\\DADOS\\ZUNK_8\\ARQ2016\\");
    EXPECT_EQ(CaminhoSistema("TD", s, '\\'), "C:\\DADOS\\ZUNK_8\\TABDEF\\");

    s.caminhoBaseDados = "/srv/dados/ZUNK_8/";
    EXPECT_EQ(CaminhoSistema("B", s, '/'), "/srv/dados/ZUNK_8/ARQ2016/");
    EXPECT_EQ(CaminhoSistema("D", s, '/'), "/srv/dados/ZUNK_8/ARQ2016/");
    EXPECT_EQ(CaminhoSistema("TD", s, '/'), "/srv/dados/ZUNK_8/TABDEF/");

    // Without ZUNK_8 the root stays whole; "TABDEF" follows one separator.
    s.caminhoBaseDados = "C:\\DADOS\\";
    EXPECT_EQ(CaminhoSistema("TD", s, '\\'), "C:\\DADOS\\TABDEF\\");
    // A root without a trailing separator gets one before TABDEF, which gives the same result as
    // the root with it.
    s.caminhoBaseDados = "C:\\DADOS";
    EXPECT_EQ(CaminhoSistema("TD", s, '\\'), "C:\\DADOS\\TABDEF\\");
    s.caminhoBaseDados = "/srv/dados/";
    EXPECT_EQ(CaminhoSistema("TD", s, '/'), "/srv/dados/TABDEF/");
}

// Codes match in any case; anything else, including empty and "BD", yields an empty string.
TEST(CaminhoSistema, CodesIgnoreCaseAndUnknownCodesGiveNothing) {
    const HostSettings s = serverSettings("WINDOWS");
    EXPECT_EQ(CaminhoSistema("b", s, '\\'), CaminhoSistema("B", s, '\\'));
    EXPECT_EQ(CaminhoSistema("td", s, '\\'), CaminhoSistema("TD", s, '\\'));
    EXPECT_EQ(CaminhoSistema("Td", s, '\\'), CaminhoSistema("TD", s, '\\'));
    EXPECT_EQ(CaminhoSistema("X", s, '\\'), "");
    EXPECT_EQ(CaminhoSistema("", s, '\\'), "");
    EXPECT_EQ(CaminhoSistema("BD", s, '\\'), "");
}

// Leaving out the separator uses the build platform's own. "raiz" has no trailing separator, and
// "D" adds none before ARQ2016, unlike "TD".
TEST(CaminhoSistema, DefaultSeparatorIsTheSystemsOwn) {
    HostSettings s;
    s.ano = "2016";
    s.caminhoBaseDados = "raiz";
#ifdef _WIN32
    EXPECT_EQ(CaminhoSistema("D", s), "raizARQ2016\\");
#else
    EXPECT_EQ(CaminhoSistema("D", s), "raizARQ2016/");
#endif
}

// Refused are empty or blank-only paths and any segment, split at either separator, made of two or
// more dots or of dots and a blank; "." and names that merely contain ".." are accepted.
TEST(CaminhoValido, RefusesBlankAndParentSegments) {
    const std::pair<std::string, bool> cases[] = {
        {"C:\\DADOS\\ZUNK_8\\ARQ2016\\", true},
        {"/srv/dados/ARQ2016/", true},
        {"srv/3050:C:\\DADOS\\ARQ2016/", true},
        {"a/./b", true},
        {"a/..b/c", true},
        {"a/b..", true},
        {"", false},
        {"   ", false},
        {"..", false},
        {"..\\x", false},
        {"C:\\a\\..\\b", false},
        {"a/../b", false},
        {"a/b/..", false},
        {"a/.../b", false},
        {"a/.. /b", false},
    };
    for (const auto& [path, valid] : cases)
        EXPECT_EQ(CaminhoValido(path), valid) << path;
}

}  // namespace
}  // namespace simce::config
