// SPDX-License-Identifier: Proprietary
#include "db/Conexao.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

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

ErroNaConexao::ErroNaConexao(Motivo motivo, std::string texto, std::string detalhe)
    : std::runtime_error(texto), motivo_(motivo), detalhe_(std::move(detalhe)) {}

ErroNaConexao::ErroNaConexao() : ErroNaConexao(Motivo::NaoEncontrada, std::string(kBaseNaoEncontrada), {}) {}

ErroNaConexao::ErroNaConexao(DbError erro) : ErroNaConexao(Motivo::Banco, erro.what(), {}) {
    erro_ = std::move(erro);
}

ErroNaConexao ErroNaConexao::caminhoInvalido(std::string detalhe) {
    return ErroNaConexao(Motivo::CaminhoInvalido, "Local da Base de Dados do sistema inválido: " + detalhe,
                         detalhe);
}

bool BaseAusente(const DbError& error, std::string_view database, bool viaServidor) {
    constexpr std::int64_t kIoError = 335544344;
    constexpr std::int64_t kOpenError = 335544734;
    if (error.kind() != ErrorKind::Server || !error.hasCode(kIoError)) return false;
    if (!viaServidor) {
        // The disk says it: a file that is there but cannot be opened (in use, no permission, no
        // database) is never "not found".
        std::error_code ec;
        const auto status =
            std::filesystem::symlink_status(platform::pathFromUtf8(std::string(database)), ec);
        return status.type() == std::filesystem::file_type::not_found;
    }
    if (!error.hasCode(kOpenError)) return false;
    // The server words the operating system's reason in its own language; these are the texts of
    // Linux and Windows servers for a missing file or folder.
    for (const char* missing : {"No such file or directory", "cannot find the file", "cannot find the path"})
        if (error.serverText().find(missing) != std::string::npos) return true;
    return false;
}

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
    if (year.empty()) throw ErroNaConexao();
    const std::string database = config::CaminhoSistema("B", host) + "ZUNK" + year + ".FDB";
    if (std::string problema = ProblemaNoCaminhoDaBase(host, database); !problema.empty())
        throw ErroNaConexao::caminhoInvalido(std::move(problema));
    // One attach, kept: testing first and attaching again would let another program take the
    // database in between.
    try {
        return Database::attach(paramsFor(database, account));
    } catch (const DbError& e) {
        if (BaseAusente(e, database, !host.servidor.empty())) throw ErroNaConexao();
        throw ErroNaConexao(e);
    }
}

}  // namespace simce::db
