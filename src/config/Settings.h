// SPDX-License-Identifier: Proprietary
// The host settings file ("Zunk.ini"), the module's settings file ("TCMCEPARAM.ini"), the program's
// (home) folder, LocalizaIni and CaminhoSistema.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Platform.h"

namespace simce::config {

// ---- the program's folder ----
// The installation's home folder: the one given with SetProgramFolder (the --home option), else the
// SIMCE_HOME variable, else the executable's folder.
std::filesystem::path ProgramFolder();
// An empty path forgets the chosen folder.
void SetProgramFolder(const std::filesystem::path& folder);
// The rule of ProgramFolder on given inputs: `chosen` when not empty, else `simceHome` when not
// blank, else `executableFolder`; a relative folder is made absolute.
std::filesystem::path ResolveProgramFolder(const std::filesystem::path& chosen,
                                           const std::optional<std::string>& simceHome,
                                           const std::filesystem::path& executableFolder);

// The file `name` in `folder`, found without regard to the case of a-z (the names of the Windows
// installation, "Zunk.ini", "ZUNK.INI" and "zunk.ini", are one file there); folder / name when no
// such file exists.
std::filesystem::path LocalizaArquivo(const std::filesystem::path& folder, std::string_view name);

// ---- Windows-style INI file ----
// Keys and sections are case-insensitive. Values are Windows-1252 on disk and UTF-8 in the program.
// Keys and sections it was not asked about survive a load/save cycle; it saves with CR LF. A section
// or key written twice reads as its first one, as the Windows profile functions read it.
class IniFile {
  public:
    IniFile();
    ~IniFile();
    IniFile(IniFile&&) noexcept;
    IniFile& operator=(IniFile&&) noexcept;

    // A missing file gives an empty INI; an unreadable line is skipped. Fails (with the reason) only
    // when the file exists but cannot be read at all, or is no regular file (a folder, a FIFO, a
    // device) or is larger than platform::kMaxFileBytes; the INI is empty then.
    platform::FileOutcome load(const std::filesystem::path& file);
    // Writes through a temporary file and a rename: on failure the old file stays as it was.
    platform::FileOutcome save(const std::filesystem::path& file) const;

    std::string value(std::string_view section, std::string_view key, std::string_view fallback = {}) const;
    bool has(std::string_view section, std::string_view key) const;
    // Integer reading: a value that is not an integer gives the fallback.
    int intValue(std::string_view section, std::string_view key, int fallback) const;
    // Boolean reading as the Windows INI API does: an integer, 0 is false; non-numeric gives the fallback.
    bool boolValue(std::string_view section, std::string_view key, bool fallback) const;

    void setValue(std::string_view section, std::string_view key, std::string_view value);
    void setInt(std::string_view section, std::string_view key, int value);
    void setBool(std::string_view section, std::string_view key, bool value);  // "1" / "0"

  private:
    const char* firstValue(std::string_view section, std::string_view key) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// ---- host settings, section ZUNK of "Zunk.ini" ----
struct HostSettings {
    std::string ano;
    std::string servidor;
    std::string servidorTabdef;
    std::string soServidor = "WINDOWS";
    std::string caminhoBaseDados;
    std::string diretorioServidor;
    std::string caminhoBaseDadosTabdef;
    std::string diretorioServidorTabdef;
    std::string dll = "fbclient.dll";
    std::string terminalServices = "N";

    // Reads section ZUNK with the defaults of every absent key.
    static HostSettings load(const std::filesystem::path& file);
};

// Folder that holds the host settings file, with the per-user copy when TERMINAL_SERVICES is "S".
// `programFolder` and `appData` default to ProgramFolder() and the APPDATA variable.
std::filesystem::path LocalizaIni(std::string_view fileName, bool forceCopy = false);
std::filesystem::path LocalizaIni(std::string_view fileName, bool forceCopy,
                                  const std::filesystem::path& programFolder, const std::string& appData);

// The host settings file as every read but the start-up year read sees it.
std::filesystem::path HostSettingsFile();

// The folders of the exercise: "B" (database folder as the connection sees it), "D" (data folder)
// and "TD" (table definitions). `localSeparator` is the separator of local disk paths ("\" on
// Windows, "/" elsewhere); server-side paths use the server's separator as configured.
std::string CaminhoSistema(std::string_view code, const HostSettings& settings);
std::string CaminhoSistema(std::string_view code, const HostSettings& settings, char localSeparator);

// Cuts a path after the first "ZUNK_8" (case-insensitive); a path without it stays whole.
std::string CortaZunk8(std::string_view path);

// Whether a folder computed from the settings may be used to write or delete files: not blank and
// without a parent-folder segment ("..", or any segment made only of dots and blanks with two or
// more dots, which Windows reads the same way). Separators "/" and "\" both count.
bool CaminhoValido(std::string_view path);

// ---- module settings, section TCMCE of "TCMCEPARAM.ini" in the data folder ----
inline constexpr std::string_view kUnidadeGestorLicitacaoPadrao = "030110";

struct ModuleSettings {
    std::string caminho;
    std::string unidade;
    std::string empresa;
    std::string nempresa;
    std::string blocoNotas;
    std::string caminhoFolha;
    int referencia = -1;
    int responsavelEnvio = -1;
    int tipoEnvio = 0;
    // UNIDADE_GESTOR_LICITACAO: the unit whose manager signs the procurement processes (layout 501)
    // as legal adviser and as the one who homologated; blank or absent reads as the default.
    std::string unidadeGestorLicitacao = std::string(kUnidadeGestorLicitacaoPadrao);
    // CONFERIR_APOS_GERAR: after a generation run, its files are read again and checked against the
    // layouts and each other, and what is found is logged as warnings; 0 turns it off. Absent reads as
    // on. Read only: the program never writes it.
    bool conferirAposGerar = true;
    // CheckConsolidar, CheckORC, CheckCPF, CheckBAS, CheckBAL, CheckDCR, CheckLCO, CheckDCD,
    // CheckCRD, CheckCTR, CheckPAT, CheckOSE, CheckOUT, CheckTOD, CheckRPP, keyed by the part after
    // "Check" ("Consolidar", "ORC", ..., "TOD"); absent keys read as true.
    std::map<std::string, bool> checks;

    bool check(std::string_view name) const;
    void setCheck(std::string_view name, bool value);

    static ModuleSettings load(const std::filesystem::path& file);
    // What the generation window writes: every key but BLOCO_NOTAS and CAMINHOFOLHA. Other keys and
    // sections of the file are kept. Each save reads the file again and rewrites it through a
    // temporary file and a rename; a file that cannot be read is never replaced, and on any failure
    // the old file stays whole and the outcome says why.
    platform::FileOutcome saveGenerationKeys(const std::filesystem::path& file) const;
    platform::FileOutcome saveBlocoNotas(const std::filesystem::path& file) const;
    platform::FileOutcome saveCaminhoFolha(const std::filesystem::path& file) const;
};

// Names of the fifteen boxes, in the order above, without the "Check" prefix of their keys.
extern const char* const kModuleCheckNames[15];

// "TCMCEPARAM.ini" in the data folder of the exercise (CaminhoSistema "D").
std::filesystem::path ModuleSettingsFile(const HostSettings& host);

// ---- database account ----
// The account the module connects with comes from deployment configuration, never from code:
// file "SIMCE.ini" in the program's folder, section CONEXAO, keys Usuario, Senha, Papel and
// CharSet, overridden by the variables SIMCE_DB_USER, SIMCE_DB_PASSWORD and SIMCE_DB_ROLE.
struct ConnectionSettings {
    std::string user;
    std::string password;
    std::string role;
    std::string charset = "WIN1252";

    static ConnectionSettings load(const std::filesystem::path& programFolder);
    // The same with the environment read through `environment` (for tests).
    static ConnectionSettings load(
        const std::filesystem::path& programFolder,
        const std::function<std::optional<std::string>(const std::string&)>& environment);
};

}  // namespace simce::config
