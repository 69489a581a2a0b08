// SPDX-License-Identifier: Proprietary
#include "db/Conexao.h"

#include <algorithm>

#include "platform/Platform.h"

namespace simce::db {

namespace {

std::string replaceD(std::string_view code) {
    std::string out(code);
    std::replace(out.begin(), out.end(), 'D', 'B');
    std::replace(out.begin(), out.end(), 'd', 'B');
    return out;
}

ConnectionParams paramsFor(std::string database, const config::ConnectionSettings& account) {
    ConnectionParams params;
    params.database = std::move(database);
    params.user = account.user;
    params.password = account.password;
    params.role = account.role;
    params.charset = account.charset.empty() ? std::string("WIN1252") : account.charset;
    return params;
}

}  // namespace

ConnectionParams ParametrosDaConexao(const config::HostSettings& host,
                                     const config::ConnectionSettings& account) {
    return paramsFor(config::CaminhoSistema("B", host) + "ZUNK" + host.ano + ".FDB", account);
}

std::string ProblemaNoCaminhoDaBase(const config::HostSettings& host, std::string_view database) {
    if (host.caminhoBaseDados.find_first_not_of(" \t") == std::string::npos) {
        return "a pasta das bases de dados (Caminho_Base_Dados) não foi informada";
    }
    std::string_view path = database;
    const bool viaServidor = !host.servidor.empty();
    if (viaServidor) {
        // server:path, the server being host or host/port; a drive letter belongs to the path.
        const std::string prefix = host.servidor + ":";
        const std::size_t colon =
            database.substr(0, prefix.size()) == prefix ? prefix.size() - 1 : database.find(':');
        if (colon == std::string_view::npos) return "servidor sem o caminho da base de dados";
        path = database.substr(colon + 1);
    }
    if (path.empty()) return "caminho da base de dados vazio";
    if (!config::CaminhoValido(path)) return "caminho da base de dados com \"..\"";
    if (!viaServidor && !platform::pathFromUtf8(std::string(path)).is_absolute()) {
        return "caminho da base de dados não é absoluto";
    }
    return {};
}

bool TestaBaseDados(std::string_view fileName, std::string_view code, const config::HostSettings& host,
                    const config::ConnectionSettings& account) {
    try {
        const std::string database = config::CaminhoSistema(replaceD(code), host) + std::string(fileName);
        if (!ProblemaNoCaminhoDaBase(host, database).empty()) return false;
        // The library named by the DLL key is not loaded: the client library is linked into the
        // program, so a settings file cannot choose code to run next to the credentials.
        Database trial = Database::attach(paramsFor(database, account));
        trial.close();
        return true;
    } catch (...) {
        return false;
    }
}

DatabaseNotFound::DatabaseNotFound()
    : std::runtime_error("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.") {}

Database AbreBaseDoExercicio(const std::filesystem::path& programFolder) {
    // The year comes from the settings file of the program's folder itself; the folders from the
    // settings file as every other read finds it (the per-user copy when there is one).
    config::IniFile startup;
    startup.load(config::LocalizaArquivo(programFolder, "Zunk.ini"));
    const std::string year = startup.value("ZUNK", "ano");
    const std::filesystem::path hostFolder =
        config::LocalizaIni("ZUNK.INI", false, programFolder, platform::environment("APPDATA").value_or(""));
    const config::HostSettings host =
        config::HostSettings::load(config::LocalizaArquivo(hostFolder, "zunk.ini"));
    const config::ConnectionSettings account = config::ConnectionSettings::load(programFolder);
    const std::string fileName = "ZUNK" + year + ".FDB";
    if (year.empty() || !TestaBaseDados(fileName, "D", host, account)) throw DatabaseNotFound();
    return Database::attach(paramsFor(config::CaminhoSistema("B", host) + fileName, account));
}

}  // namespace simce::db
