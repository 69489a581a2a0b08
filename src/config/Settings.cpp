// SPDX-License-Identifier: Proprietary
// The program's folder, the host settings file and the folders derived from it, the module's
// settings file and the database account.
#include "config/Settings.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <system_error>

#include "funcoes/Funcoes.h"
#include "platform/Platform.h"

namespace simce::config {

namespace fs = std::filesystem;

namespace {

// Section headers looked up in the INI files. Per IniFile's own rules, sections match without
// regard to case.
constexpr const char* kHostSection = "ZUNK";
constexpr const char* kModuleSection = "TCMCE";
constexpr const char* kConnectionSection = "CONEXAO";

// Guards gChosenProgramFolder, which SetProgramFolder writes and ProgramFolder reads.
// ProgramFolder copies the path under the lock, so the resolution runs unlocked.
std::mutex gProgramFolderMutex;
// Empty means no folder was chosen. ProgramFolder then falls back to SIMCE_HOME and then to the
// executable's folder.
fs::path gChosenProgramFolder;

// Both sides go through UpperCase before comparing. Every name match in this file uses it, for
// file names as well as check names.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return UpperCase(a) == UpperCase(b);
}

// Makes p absolute against the current folder. If that fails, p comes back unchanged rather than
// as an empty path.
fs::path absoluteOrSame(const fs::path& p) {
    std::error_code ec;
    fs::path result = fs::absolute(p, ec);
    return ec ? p : result;
}

// The separator of local disk paths for this build, handed to the three-argument CaminhoSistema.
char defaultLocalSeparator() {
#ifdef _WIN32
    return '\\';
#else
    return '/';
#endif
}

// With '\\' as the local separator, "C:\\Dados/" counts as ending in a separator. With '/', "a\\"
// does not.
bool endsWithSeparator(std::string_view path, char localSeparator) {
    if (path.empty()) return false;
    // Windows takes either separator; elsewhere only "/" separates.
    return path.back() == localSeparator || (localSeparator == '\\' && path.back() == '/');
}

// Maps a name to its spelling in kModuleCheckNames, so "orc" and "ORC" land on the same map key
// "ORC". A name outside the list keeps its case as given.
std::string canonicalCheckName(std::string_view name) {
    for (const char* known : kModuleCheckNames)
        if (equalsIgnoringCase(known, name)) return known;
    return std::string(name);
}

}  // namespace

// load and saveGenerationKeys walk this list in order to read and write the CheckXxx keys.
const char* const kModuleCheckNames[15] = {"Consolidar", "ORC", "CPF", "BAS", "BAL", "DCR", "LCO", "DCD",
                                           "CRD",        "CTR", "PAT", "OSE", "OUT", "TOD", "RPP"};

// ---- the program's folder ----

fs::path ResolveProgramFolder(const fs::path& chosen, const std::optional<std::string>& simceHome,
                              const fs::path& executableFolder) {
    // A chosen folder wins even if it does not exist. A SIMCE_HOME made only of blanks counts as
    // unset. The executable folder is returned as given, without being made absolute.
    if (!chosen.empty()) return absoluteOrSame(chosen);
    if (simceHome && !Trim(*simceHome).empty()) return absoluteOrSame(platform::pathFromUtf8(*simceHome));
    return executableFolder;
}

fs::path ProgramFolder() {
    fs::path chosen;
    {
        std::lock_guard lock(gProgramFolderMutex);
        chosen = gChosenProgramFolder;
    }
    // A chosen folder is resolved without reading the environment or asking for the executable's
    // folder.
    if (!chosen.empty()) return ResolveProgramFolder(chosen, std::nullopt, {});
    return ResolveProgramFolder({}, platform::environment("SIMCE_HOME"), platform::executableFolder());
}

void SetProgramFolder(const fs::path& folder) {
    std::lock_guard lock(gProgramFolderMutex);
    gChosenProgramFolder = folder;
}

// The exact name is tried first. Otherwise the folder is scanned and the first case-free match in
// iteration order is returned. A missing or unreadable folder, or a scan error, yields folder /
// name, so callers still have a path to create or report.
fs::path LocalizaArquivo(const fs::path& folder, std::string_view name) {
    const fs::path exact = folder / platform::pathFromUtf8(std::string(name));
    std::error_code ec;
    if (fs::exists(exact, ec)) return exact;
    fs::directory_iterator it(folder, ec);
    if (!ec) {
        // increment(ec) reports a scan error through ec instead of throwing, and the check below
        // stops the loop on it.
        for (; it != fs::directory_iterator(); it.increment(ec)) {
            if (ec) break;
            if (equalsIgnoringCase(platform::pathToUtf8(it->path().filename()), name)) return it->path();
        }
    }
    return exact;
}

// ---- host settings ----

HostSettings HostSettings::load(const fs::path& file) {
    IniFile ini;
    ini.load(file);  // an unreadable file reads as an empty one: every key takes its default
    HostSettings s;
    s.ano = ini.value(kHostSection, "Ano");
    s.servidor = ini.value(kHostSection, "Servidor");
    // ServidorTABDEF defaults to Servidor, so a setup with one server needs only one key.
    s.servidorTabdef = ini.value(kHostSection, "ServidorTABDEF", s.servidor);
    s.soServidor = ini.value(kHostSection, "SO_Servidor", "WINDOWS");
    s.caminhoBaseDados = ini.value(kHostSection, "Caminho_Base_Dados");
    s.diretorioServidor = ini.value(kHostSection, "Diretorio_Servidor");
    // When the key is absent, the default is the database path cut after ZUNK_8;
    // "C:\\ZUNK_8\\BASES\\" gives "C:\\ZUNK_8".
    s.caminhoBaseDadosTabdef =
        ini.value(kHostSection, "Caminho_Base_Dados_TABDEF", CortaZunk8(s.caminhoBaseDados));
    s.diretorioServidorTabdef = ini.value(kHostSection, "Diretorio_Servidor_TABDEF");
    // The EstaVazio test runs on the value read, so a key that is present but fails that test also
    // takes Diretorio_Servidor, which a fallback argument alone would not do.
    if (EstaVazio(s.diretorioServidorTabdef)) s.diretorioServidorTabdef = s.diretorioServidor;
    s.dll = ini.value(kHostSection, "DLL");
    if (EstaVazio(s.dll)) s.dll = "fbclient.dll";
    s.terminalServices = ini.value(kHostSection, "TERMINAL_SERVICES", "N");
    return s;
}

// An unset APPDATA becomes "", which the four-argument form treats as no per-user place.
fs::path LocalizaIni(std::string_view fileName, bool forceCopy) {
    return LocalizaIni(fileName, forceCopy, ProgramFolder(), platform::environment("APPDATA").value_or(""));
}

fs::path LocalizaIni(std::string_view fileName, bool forceCopy, const fs::path& programFolder,
                     const std::string& appData) {
    // Without APPDATA the shared file in the program folder is used.
    if (EstaVazio(appData)) return programFolder;
    IniFile hostIni;
    hostIni.load(LocalizaArquivo(programFolder, "ZUNK.INI"));
    // Only the exact value "S" after trimming turns on per-user copies; "s" does not.
    if (Trim(hostIni.value(kHostSection, "TERMINAL_SERVICES")) != "S") return programFolder;

    // Per-user mode: every user keeps a private copy of the file.
    const char sep = appData.find('/') != std::string::npos ? '/' : '\\';
    // The separator follows APPDATA's own style: any '/' in it picks '/', otherwise '\\'. The text
    // always ends in a separator, e.g. "C:\\U\\AppData" gives "C:\\U\\AppData\\…\\ZUNK_8\\".
    const std::string perUserText = appData + sep + "Quorvan" + sep + "ZUNK_8" + sep;
    const fs::path perUser = platform::pathFromUtf8(perUserText);
    std::error_code ec;
    // A copy is attempted when this user has no file or when forceCopy is set.
    if (!fs::exists(LocalizaArquivo(perUser, fileName), ec) || forceCopy) {
        fs::create_directories(perUser, ec);
        // If the folder cannot be created, the shared file is used instead of failing.
        if (!fs::is_directory(perUser, ec)) return programFolder;
        // An existing copy is never overwritten, not even when a copy is forced.
        if (!fs::exists(LocalizaArquivo(perUser, fileName), ec)) {
            const fs::path target = perUser / platform::pathFromUtf8(std::string(fileName));
            // A failed copy, including a missing source file, falls back to the program folder.
            if (!fs::copy_file(LocalizaArquivo(programFolder, fileName), target, ec) || ec)
                return programFolder;
            // Runs only on a fresh copy; its result is not checked.
            platform::restrictToOwner(target);
        }
    }
    // The per-user folder is returned only when the file is really there.
    return fs::exists(LocalizaArquivo(perUser, fileName), ec) ? perUser : programFolder;
}

// The folder comes from LocalizaIni with "ZUNK.INI" and the file from a case-free search for
// "zunk.ini", so any spelling on disk is found.
fs::path HostSettingsFile() {
    return LocalizaArquivo(LocalizaIni("ZUNK.INI"), "zunk.ini");
}

// ---- derived folders ----

std::string CortaZunk8(std::string_view path) {
    // The matched text is replaced by the uppercase mark, e.g. "D:\\Zunk_8\\Bases\\" becomes
    // "D:\\ZUNK_8".
    constexpr std::string_view kMark = "ZUNK_8";
    // "ZUNK_8" is ASCII, so a byte search never stops inside a multi-byte character.
    for (std::size_t i = 0; i + kMark.size() <= path.size(); ++i)
        if (equalsIgnoringCase(path.substr(i, kMark.size()), kMark))
            return std::string(path.substr(0, i)) + "ZUNK_8";
    return std::string(path);
}

std::string CaminhoSistema(std::string_view code, const HostSettings& settings) {
    return CaminhoSistema(code, settings, defaultLocalSeparator());
}

// Server mode depends only on Servidor being non-empty. soServidor only picks the server
// separator, and anything but LINUX gives '\\'.
std::string CaminhoSistema(std::string_view code, const HostSettings& s, char localSeparator) {
    const std::string c = UpperCase(code);
    const bool serverMode = !s.servidor.empty();
    const char serverSeparator = equalsIgnoringCase(Trim(s.soServidor), "LINUX") ? '/' : '\\';
    // Ano is appended unchecked, so an empty Ano gives folders named just "ARQ".
    const std::string arq = "ARQ" + s.ano;
    if (c == "B") {
        // With servidor "srv", soServidor "LINUX", caminhoBaseDados "/db/" and ano "7", the result
        // is "srv:/db/ARQ7/".
        if (serverMode) return s.servidor + ":" + s.caminhoBaseDados + arq + serverSeparator;
        return s.caminhoBaseDados + arq + localSeparator;
    }
    // "D" is a path on the local disk even in server mode, so it ends with the local separator.
    if (c == "D") return (serverMode ? s.diretorioServidor : s.caminhoBaseDados) + arq + localSeparator;
    if (c == "TD") {
        const std::string& tabdef =
            EstaVazio(s.diretorioServidorTabdef) ? s.diretorioServidor : s.diretorioServidorTabdef;
        // "TD" ignores Ano. With caminhoBaseDados "C:\\ZUNK_8\\BASES\\" and '\\', the result is
        // "C:\\ZUNK_8\\TABDEF\\".
        const std::string root = CortaZunk8(serverMode ? tabdef : s.caminhoBaseDados);
        const std::string sep(1, localSeparator);
        return root + (endsWithSeparator(root, localSeparator) ? "" : sep) + "TABDEF" + sep;
    }
    // Unknown codes give an empty string, which CaminhoValido rejects.
    return {};
}

bool CaminhoValido(std::string_view path) {
    if (Trim(path).empty()) return false;
    std::size_t start = 0;
    // The <= makes the loop visit the empty segment after a trailing separator as well.
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view segment = path.substr(start, end - start);
        std::size_t dots = 0;
        // Empty segments, as in "a//b", are never flagged.
        bool onlyDotsAndBlanks = !segment.empty();
        for (char ch : segment) {
            if (ch == '.')
                ++dots;
            else if (ch != ' ')
                onlyDotsAndBlanks = false;
        }
        // "a\\. .\\b" is rejected because ". ." has two dots and a blank. "..a" and a single "."
        // both pass.
        if (onlyDotsAndBlanks && dots >= 2) return false;
        start = end + 1;
    }
    return true;
}

// ---- module settings ----

bool ModuleSettings::check(std::string_view name) const {
    // A name with no entry reads as true, the same default load uses.
    const auto it = checks.find(canonicalCheckName(name));
    return it == checks.end() ? true : it->second;
}

void ModuleSettings::setCheck(std::string_view name, bool value) {
    checks[canonicalCheckName(name)] = value;
}

ModuleSettings ModuleSettings::load(const fs::path& file) {
    IniFile ini;
    ini.load(file);
    ModuleSettings s;
    s.caminho = ini.value(kModuleSection, "CAMINHO");
    s.unidade = ini.value(kModuleSection, "UNIDADE");
    s.empresa = ini.value(kModuleSection, "EMPRESA");
    s.nempresa = ini.value(kModuleSection, "NEMPRESA");
    s.blocoNotas = ini.value(kModuleSection, "BLOCO_NOTAS");
    s.caminhoFolha = ini.value(kModuleSection, "CAMINHOFOLHA");
    s.referencia = ini.intValue(kModuleSection, "REFERENCIA", -1);
    s.responsavelEnvio = ini.intValue(kModuleSection, "RESPONSAVELENVIO", -1);
    s.tipoEnvio = ini.intValue(kModuleSection, "TIPOENVIO", 0);
    // A blank value keeps the default unit; a non-blank one is stored trimmed.
    if (std::string unidade = Trim(ini.value(kModuleSection, "UNIDADE_GESTOR_LICITACAO")); !unidade.empty())
        s.unidadeGestorLicitacao = std::move(unidade);
    for (const char* name : kModuleCheckNames)
        s.checks[name] = ini.boolValue(kModuleSection, std::string("Check") + name, true);
    s.conferirAposGerar = ini.boolValue(kModuleSection, "CONFERIR_APOS_GERAR", true);
    return s;
}

platform::FileOutcome ModuleSettings::saveGenerationKeys(const fs::path& file) const {
    IniFile ini;
    // Never replace a file that could not be read: its other keys would be lost.
    if (platform::FileOutcome read = ini.load(file); !read) return read;
    ini.setValue(kModuleSection, "CAMINHO", caminho);
    ini.setValue(kModuleSection, "UNIDADE", unidade);
    ini.setValue(kModuleSection, "EMPRESA", empresa);
    ini.setValue(kModuleSection, "NEMPRESA", nempresa);
    ini.setInt(kModuleSection, "REFERENCIA", referencia);
    ini.setInt(kModuleSection, "RESPONSAVELENVIO", responsavelEnvio);
    ini.setInt(kModuleSection, "TIPOENVIO", tipoEnvio);
    // Written through check(), so a listed box missing from the map is written as true.
    for (const char* name : kModuleCheckNames)
        ini.setBool(kModuleSection, std::string("Check") + name, check(name));
    // Boxes of other names that a caller set are written as well.
    for (const auto& [name, value] : checks)
        if (std::find(std::begin(kModuleCheckNames), std::end(kModuleCheckNames), name) ==
            std::end(kModuleCheckNames))
            ini.setBool(kModuleSection, "Check" + name, value);
    // Keys not set above survive, because the file was loaded first.
    return ini.save(file);
}

platform::FileOutcome ModuleSettings::saveBlocoNotas(const fs::path& file) const {
    IniFile ini;
    // Same load-first rule as saveGenerationKeys, but only BLOCO_NOTAS changes.
    if (platform::FileOutcome read = ini.load(file); !read) return read;
    ini.setValue(kModuleSection, "BLOCO_NOTAS", blocoNotas);
    return ini.save(file);
}

platform::FileOutcome ModuleSettings::saveCaminhoFolha(const fs::path& file) const {
    IniFile ini;
    if (platform::FileOutcome read = ini.load(file); !read) return read;
    ini.setValue(kModuleSection, "CAMINHOFOLHA", caminhoFolha);
    return ini.save(file);
}

fs::path ModuleSettingsFile(const HostSettings& host) {
    // The data folder "D" uses the build's local separator, and the file is found case-free in it.
    return LocalizaArquivo(platform::pathFromUtf8(CaminhoSistema("D", host)), "TCMCEPARAM.ini");
}

// ---- database account ----

ConnectionSettings ConnectionSettings::load(const fs::path& programFolder) {
    return load(programFolder, [](const std::string& name) { return platform::environment(name); });
}

ConnectionSettings ConnectionSettings::load(
    const fs::path& programFolder,
    const std::function<std::optional<std::string>(const std::string&)>& environment) {
    IniFile ini;
    // A missing SIMCE.ini reads as empty, leaving user, password and role blank unless the
    // environment sets them.
    ini.load(LocalizaArquivo(programFolder, "SIMCE.ini"));
    ConnectionSettings s;
    s.user = ini.value(kConnectionSection, "Usuario");
    s.password = ini.value(kConnectionSection, "Senha");
    s.role = ini.value(kConnectionSection, "Papel");
    s.charset = ini.value(kConnectionSection, "CharSet");
    // A blank CharSet key falls back to WIN1252, not just an absent one.
    if (EstaVazio(s.charset)) s.charset = "WIN1252";
    // A variable that is set wins, even when empty (that is how a value of the file is cleared).
    if (auto v = environment("SIMCE_DB_USER")) s.user = *v;
    if (auto v = environment("SIMCE_DB_PASSWORD")) s.password = *v;
    if (auto v = environment("SIMCE_DB_ROLE")) s.role = *v;
    return s;
}

}  // namespace simce::config
