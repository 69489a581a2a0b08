// SPDX-License-Identifier: Proprietary
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>

#include "config/Settings.h"
#include "support/Files.h"

namespace simce::config {
namespace {

// Matches whole lines exactly, so a line with extra blanks or another value is not found.
bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A file as the Windows tools leave it: CR LF, Windows-1252, spaces around some "=", comments,
// a section this program does not know, and lines no INI reader can use.
const std::string kWindowsFile =
    "; settings of the host product\r\n"
    "\r\n"
    "[ZUNK]\r\n"
    "Ano=2016\r\n"
    "Servidor = srv/3050\r\n"
    "Caminho_Base_Dados=C:\\DADOS\\ZUNK_8\\\r\n"
    "Nome=S\xE3o Jo\xE3o \x96 Cear\xE1\r\n"
    "linha sem sinal de igual\r\n"
    "[quebrada\r\n"
    "Aspas=\"C:\\Program Files\\\"\r\n"
    "Simples='x'\r\n"
    "Meia=\"x\r\n"
    "Vazio=\r\n"
    "\r\n"
    "[Outra Secao]\r\n"
    "Chave=valor;com ponto e virgula\r\n";

// A missing file loads as success with no keys, so lookups return their fallback.
TEST(IniFile, MissingFileIsEmptyAndNotAnError) {
    test::TempDir dir;
    IniFile ini;
    EXPECT_TRUE(ini.load(dir.path() / "nao_existe.ini"));
    EXPECT_FALSE(ini.has("ZUNK", "Ano"));
    EXPECT_EQ(ini.value("ZUNK", "Ano", "padrao"), "padrao");
}

// kWindowsFile exercises the reading rules: case-blind names, blanks around "=" dropped, one
// matching pair of quotes removed, ";" inside a value kept, and unusable lines skipped.
TEST(IniFile, ReadsAWindowsFile) {
    test::TempDir dir;
    test::WriteFile(dir.path() / "x.ini", kWindowsFile);
    IniFile ini;
    ASSERT_TRUE(ini.load(dir.path() / "x.ini"));
    EXPECT_EQ(ini.value("ZUNK", "Ano"), "2016");
    EXPECT_EQ(ini.value("zunk", "ANO"), "2016");  // sections and keys ignore case
    EXPECT_EQ(ini.value("ZUNK", "ano"), "2016");
    EXPECT_EQ(ini.value("ZUNK", "Servidor"), "srv/3050");  // blanks around "=" are not part of it
    EXPECT_EQ(ini.value("ZUNK", "Caminho_Base_Dados"), "C:\\DADOS\\ZUNK_8\\");  // backslashes verbatim
    EXPECT_EQ(ini.value("ZUNK", "Nome"), "São João – Ceará");                   // Windows-1252 decoded
    // The unclosed "[quebrada" line starts no section, which is why Aspas, Simples, Meia and Vazio
    // still read from ZUNK.
    EXPECT_EQ(ini.value("ZUNK", "Aspas"), "C:\\Program Files\\");               // one pair of quotes goes
    EXPECT_EQ(ini.value("ZUNK", "Simples"), "x");
    EXPECT_EQ(ini.value("ZUNK", "Meia"), "\"x");  // unmatched quote stays
    EXPECT_TRUE(ini.has("ZUNK", "Vazio"));
    EXPECT_EQ(ini.value("ZUNK", "Vazio", "padrao"), "");  // present and empty is not absent
    EXPECT_EQ(ini.value("Outra Secao", "Chave"), "valor;com ponto e virgula");  // no inline comments
    // The line without "=" does not become a key named after the whole line.
    EXPECT_FALSE(ini.has("ZUNK", "linha sem sinal de igual"));
}

// intValue accepts one optional sign and surrounding blanks, but gives the fallback for trailing
// text, empty values, doubled signs and numbers outside int range (F). boolValue reads 0 as false
// and any other integer as true (H=2), and gives the fallback wherever intValue would.
TEST(IniFile, IntegersAndBooleans) {
    test::TempDir dir;
    test::WriteFile(dir.path() / "n.ini",
                    "[S]\r\nA=12\r\nB= -3 "
                    "\r\nC=+7\r\nD=12abc\r\nE=\r\nF=99999999999\r\nG=0\r\nH=2\r\nI=sim\r\nJ=+-1\r\n");
    IniFile ini;
    ASSERT_TRUE(ini.load(dir.path() / "n.ini"));
    struct Case {
        const char* key;
        int asInt;                     // with fallback 42
        bool asBoolTrue, asBoolFalse;  // with fallbacks true and false
    };
    const Case cases[] = {
        {"A", 12, true, true},  {"B", -3, true, true},  {"C", 7, true, true},         {"D", 42, true, false},
        {"E", 42, true, false}, {"F", 42, true, false}, {"G", 0, false, false},       {"H", 2, true, true},
        {"I", 42, true, false}, {"J", 42, true, false}, {"AUSENTE", 42, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ini.intValue("S", c.key, 42), c.asInt) << c.key;
        EXPECT_EQ(ini.boolValue("S", c.key, true), c.asBoolTrue) << c.key;
        EXPECT_EQ(ini.boolValue("S", c.key, false), c.asBoolFalse) << c.key;
    }
}

// After the changes, the save must keep comments, unknown sections and untouched keys, end every
// line with CR LF, write new text in Windows-1252, drop the blanks around "=" and add a new
// section with its keys.
TEST(IniFile, SaveKeepsWhatItDoesNotKnowAndWritesTheWindowsForm) {
    test::TempDir dir;
    const auto file = dir.path() / "x.ini";
    test::WriteFile(file, kWindowsFile);
    IniFile ini;
    ASSERT_TRUE(ini.load(file));
    ini.setValue("zunk", "ANO", "2017");  // existing key: keeps its spelling and place
    ini.setValue("ZUNK", "Novo", "Gonçalo €");
    ini.setValue("Nova", "K", "v");
    // setInt and setBool store plain text: -5, and 1 for true.
    ini.setInt("Nova", "N", -5);
    ini.setBool("Nova", "B", true);
    ASSERT_TRUE(ini.save(file));

    const std::string bytes = test::ReadFile(file);
    // bare starts at -1 so the check also proves CrLfLines wrote the count.
    int bare = -1;
    const auto lines = test::CrLfLines(bytes, &bare);
    EXPECT_EQ(bare, 0) << "every line ends with CR LF";
    EXPECT_TRUE(contains(lines, "Ano=2017"));
    EXPECT_TRUE(contains(lines,
                         "Novo=Gon\xE7"
                         "alo \x80"));  // Windows-1252 on disk
    EXPECT_TRUE(contains(lines, "Servidor=srv/3050"));
    EXPECT_TRUE(contains(lines, "Nome=S\xE3o Jo\xE3o \x96 Cear\xE1"));
    EXPECT_TRUE(contains(lines, "[Outra Secao]"));
    EXPECT_TRUE(contains(lines, "Chave=valor;com ponto e virgula"));
    EXPECT_TRUE(contains(lines, "Vazio="));
    EXPECT_TRUE(contains(lines, "[Nova]"));
    EXPECT_TRUE(contains(lines, "K=v"));
    EXPECT_TRUE(contains(lines, "N=-5"));
    EXPECT_TRUE(contains(lines, "B=1"));
    EXPECT_TRUE(contains(lines, "; settings of the host product"));
    // "Ano" stays before "Servidor" in its section.
    const auto ano = std::find(lines.begin(), lines.end(), "Ano=2017");
    const auto servidor = std::find(lines.begin(), lines.end(), "Servidor=srv/3050");
    // Both iterators point into the same vector, so comparing them compares line positions.
    EXPECT_LT(ano, servidor);

    // Reading back shows that the Windows-1252 bytes decode to the same text that was set.
    IniFile again;
    ASSERT_TRUE(again.load(file));
    EXPECT_EQ(again.value("ZUNK", "Novo"), "Gonçalo €");
    EXPECT_EQ(again.value("ZUNK", "Caminho_Base_Dados"), "C:\\DADOS\\ZUNK_8\\");
}

// The save turns each of the two break characters in the value into a space, so the text after the
// break stays inside NEMPRESA and no CAMINHO key is created.
TEST(IniFile, LineBreaksInsideAValueCannotAddKeys) {
    test::TempDir dir;
    const auto file = dir.path() / "x.ini";
    IniFile ini;
    ini.setValue("TCMCE", "NEMPRESA", "0001 - X\r\nCAMINHO=C:\\OUTRO\\");
    ASSERT_TRUE(ini.save(file));
    IniFile again;
    ASSERT_TRUE(again.load(file));
    EXPECT_FALSE(again.has("TCMCE", "CAMINHO"));
    EXPECT_EQ(again.value("TCMCE", "NEMPRESA"), "0001 - X  CAMINHO=C:\\OUTRO\\");
}

// A file that starts with the UTF-8 byte order mark is read as UTF-8, and saved with the mark and
// UTF-8 text rather than Windows-1252.
TEST(IniFile, Utf8WithByteOrderMarkStaysUtf8) {
    test::TempDir dir;
    const auto file = dir.path() / "u.ini";
    test::WriteFile(file, "\xEF\xBB\xBF[S]\r\nNome=São João\r\n");
    IniFile ini;
    ASSERT_TRUE(ini.load(file));
    EXPECT_EQ(ini.value("S", "Nome"), "São João");
    ini.setValue("S", "Outro", "ção");
    ASSERT_TRUE(ini.save(file));
    const std::string bytes = test::ReadFile(file);
    EXPECT_TRUE(bytes.starts_with("\xEF\xBB\xBF[S]\r\n"));
    EXPECT_NE(bytes.find("Outro=ção\r\n"), std::string::npos);
}

// UTF-16 with its byte order mark, as Notepad saves "Unicode": read, and written back in UTF-16 of
// the same byte order with every key kept; bytes that only start like UTF-16 are refused, and a save
// (which reads the file first) leaves them alone.
TEST(IniFile, Utf16WithByteOrderMarkStaysUtf16) {
    // Writes the mark of the chosen byte order, then each 16-bit unit high byte first for big
    // endian; the emoji lies outside 16 bits, so the u"" literal holds it as a surrogate pair.
    auto utf16 = [](std::u16string_view text, bool bigEndian) {
        std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (char16_t u : text) {
            const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
            out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
        }
        return out;
    };
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big endian" : "little endian");
        test::TempDir dir;
        const auto file = dir.path() / "TCMCEPARAM.ini";
        test::WriteFile(file, utf16(u"[TCMCE]\r\nCAMINHO=C:\\São João\\\r\nMarca=\U0001F600\r\n", bigEndian));
        IniFile ini;
        ASSERT_TRUE(ini.load(file));
        EXPECT_EQ(ini.value("TCMCE", "CAMINHO"), "C:\\São João\\");
        EXPECT_EQ(ini.value("TCMCE", "Marca"), "\U0001F600");
        ini.setValue("TCMCE", "NEMPRESA", "0001 - Prefeitura");
        // The saved bytes equal the original with only NEMPRESA appended at the end of its
        // section, in the same encoding and byte order.
        ASSERT_TRUE(ini.save(file));
        EXPECT_EQ(
            test::ReadFile(file),
            utf16(u"[TCMCE]\r\nCAMINHO=C:\\São João\\\r\nMarca=\U0001F600\r\nNEMPRESA=0001 - Prefeitura\r\n",
                  bigEndian));
    }
    // Both strings begin with the little-endian mark but cannot be read as UTF-16; the first has
    // an odd byte count, which does not split into 16-bit units.
    for (const std::string& quebrado :
         {std::string("\xFF\xFE[\0S\0]", 7), std::string("\xFF\xFE\x00\xDC", 4)}) {
        test::TempDir dir;
        const auto file = dir.path() / "TCMCEPARAM.ini";
        test::WriteFile(file, quebrado);
        IniFile ini;
        const platform::FileOutcome lido = ini.load(file);
        // load fails with a message naming UTF-16; saveCaminhoFolha fails too because it reads the
        // file first, and the bytes stay as written.
        EXPECT_FALSE(lido);
        EXPECT_NE(lido.error.find("UTF-16"), std::string::npos) << lido.error;
        ModuleSettings settings;
        EXPECT_FALSE(settings.saveCaminhoFolha(file));
        EXPECT_EQ(test::ReadFile(file), quebrado);
    }
}

// The NUL after "1" does not stop the reader: A still reads "1" without it, and B on the next line
// is found.
TEST(IniFile, NulBytesDoNotHideTheKeysAfterThem) {
    test::TempDir dir;
    const auto file = dir.path() / "z.ini";
    // sizeof raw - 1 drops only the literal's terminating NUL and keeps the embedded one, which a
    // string built from a C string would cut off.
    const char raw[] = "[S]\r\nA=1\0\r\nB=2\r\n";
    test::WriteFile(file, std::string(raw, sizeof raw - 1));
    IniFile ini;
    ASSERT_TRUE(ini.load(file));
    EXPECT_EQ(ini.value("S", "A"), "1");
    EXPECT_EQ(ini.value("S", "B"), "2");
}

// Whatever a settings file holds, reading it never fails, and a key written afterwards is read back
// after a save.
TEST(IniFile, AnyBytesLoadSaveAndLoadAgain) {
    // Builds random files from brackets, line breaks, quotes, high bytes, byte order marks and
    // NUL; the fixed seed makes every run produce the same 500 files, so a failure can be
    // reproduced from the printed bytes.
    test::TempDir dir;
    const auto file = dir.path() / "r.ini";
    const std::string pieces[] = {"[",   "]", "=",    "\r\n", "\n",   "\r",           ";",
                                  "#",   " ", "\t",   "\"",   "'",    "<<<",          "ZUNK",
                                  "Ano", "x", "\x80", "\xFF", "\xC3", "\xEF\xBB\xBF", std::string(1, '\0')};
    std::mt19937 rng(1252);
    for (int i = 0; i < 500; ++i) {
        std::string bytes;
        // Each file has 0 to 79 pieces; 0 gives an empty file.
        for (int k = static_cast<int>(rng() % 80); k > 0; --k)
            bytes += pieces[rng() % std::size(pieces)];
        test::WriteFile(file, bytes);
        IniFile ini;
        ASSERT_TRUE(ini.load(file)) << testing::PrintToString(bytes);
        // The value changes each round, so a file left from the previous round cannot pass.
        ini.setValue("ZUNK", "Marca", "São " + std::to_string(i));
        ASSERT_TRUE(ini.save(file));
        IniFile again;
        ASSERT_TRUE(again.load(file));
        ASSERT_EQ(again.value("ZUNK", "Marca"), "São " + std::to_string(i)) << testing::PrintToString(bytes);
    }
}

// A folder fails both load and save, unlike a missing file, which loads as empty.
TEST(IniFile, AFolderIsNoSettingsFile) {
    test::TempDir dir;
    IniFile ini;
    EXPECT_FALSE(ini.load(dir.path()));
    EXPECT_FALSE(ini.save(dir.path()));
}

}  // namespace
}  // namespace simce::config
