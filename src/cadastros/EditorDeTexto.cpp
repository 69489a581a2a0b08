// SPDX-License-Identifier: Proprietary
#include "cadastros/EditorDeTexto.h"

#include "config/Settings.h"
#include "funcoes/Funcoes.h"

namespace simce::cadastros {

namespace fs = std::filesystem;

namespace {
constexpr std::string_view kSecao = "TCMCE";
constexpr std::string_view kChave = "BLOCO_NOTAS";
}  // namespace

fs::path ArquivoDoUsuario() {
#ifdef _WIN32
    // Windows takes the settings folder from APPDATA; an unset or blank value means no file.
    const std::optional<std::string> raiz = platform::environment("APPDATA");
    if (!raiz || EstaVazio(*raiz)) return {};
    return platform::pathFromUtf8(*raiz) / "SIMCE" / "SIMCE.ini";
#else
    // XDG_CONFIG_HOME is used only when it is an absolute path. A relative value falls through to
    // HOME/.config.
    if (const auto xdg = platform::environment("XDG_CONFIG_HOME");
        xdg && !EstaVazio(*xdg) && xdg->front() == '/')
        return platform::pathFromUtf8(*xdg) / "simce" / "SIMCE.ini";
    const std::optional<std::string> casa = platform::environment("HOME");
    if (!casa || EstaVazio(*casa)) return {};
    return platform::pathFromUtf8(*casa) / ".config" / "simce" / "SIMCE.ini";
#endif
}

std::string LeEditor(const fs::path& arquivo) {
    if (arquivo.empty()) return {};
    config::IniFile ini;
    ini.load(arquivo);
    return ini.value(kSecao, kChave);
}

platform::FileOutcome GravaEditor(const fs::path& arquivo, const std::string& editor) {
    if (arquivo.empty()) return platform::FileOutcome{"a pasta de configuração do usuário não é conhecida"};
    std::error_code ec;
    // The error_code form keeps a folder that cannot be made from throwing. Any problem shows in
    // the load or save outcome below.
    fs::create_directories(arquivo.parent_path(), ec);
    config::IniFile ini;
    // The existing file is loaded first, so the other keys and sections are written back with the
    // new value. A failed load writes nothing and returns its outcome.
    if (platform::FileOutcome lido = ini.load(arquivo); !lido) return lido;
    ini.setValue(kSecao, kChave, editor);
    return ini.save(arquivo);
}

std::string ProblemaDoEditor(const std::string& editor) {
    if (EstaVazio(editor)) return {};
    // The checks run in order: absolute, existing regular file, executable. The first that fails
    // gives the message, which quotes the path as typed, before trimming.
    const fs::path programa = platform::pathFromUtf8(Trim(editor));
    std::error_code ec;
    if (!programa.is_absolute()) return "Informe o caminho completo do aplicativo.";
    if (!fs::is_regular_file(programa, ec)) return "O aplicativo \"" + editor + "\" não foi encontrado.";
    if (!platform::isExecutableFile(programa)) return "O arquivo \"" + editor + "\" não é um aplicativo.";
    return {};
}

}  // namespace simce::cadastros
