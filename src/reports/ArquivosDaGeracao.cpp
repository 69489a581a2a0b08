// SPDX-License-Identifier: Proprietary
#include "reports/ArquivosDaGeracao.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

#include "datapacket/DataPacket.h"
#include "funcoes/Funcoes.h"
#include "platform/Platform.h"

namespace simce::reports {

using datapacket::DataPacket;

// A missing or unloadable file gives nothing at all. A file that loads but holds no rows gives an
// empty list, so callers can tell "no cover letter" from "a letter without rows".
std::optional<std::vector<engine::OficioRow>> LeOficio(const std::filesystem::path& programFolder) {
    auto packet = DataPacket::load(programFolder / engine::kOficioFile);
    if (!packet) return std::nullopt;
    return engine::OficioRows(*packet);
}

std::vector<engine::EntidadeRow> LeEntidades(const std::filesystem::path& programFolder) {
    auto packet = DataPacket::load(programFolder / engine::kEntidadeFile);
    // A missing file and a file without entity rows both end up as an empty list, so the two cases
    // cannot be told apart here.
    if (!packet) return {};
    return engine::EntidadeRows(*packet);
}

std::optional<engine::EtiquetaRow> LeEtiqueta(const std::filesystem::path& programFolder) {
    auto packet = DataPacket::load(programFolder / engine::kEtiquetaFile);
    if (!packet) return std::nullopt;
    // Only the first row is kept and any further rows are ignored. A packet with no rows counts
    // the same as a missing file.
    std::vector<engine::EtiquetaRow> rows = engine::EtiquetaRows(*packet);
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

std::optional<std::vector<engine::LogRow>> LeLogErros(const std::filesystem::path& programFolder,
                                                      std::string* problema) {
    const std::filesystem::path arquivo = programFolder / engine::kLogErrosFile;
    const platform::FileRead lido = platform::readRegularFile(arquivo);
    if (!lido.ok()) {
        // A log that is simply missing leaves `problema` untouched, so the caller reads it as "no
        // log". Any other read failure copies the platform's reason.
        if (problema && lido.problem != platform::ReadProblem::Missing) *problema = lido.reason;
        return std::nullopt;
    }
    // The bytes read above are parsed directly, so the file is opened once. A parse failure is
    // reported with the file's path.
    auto packet = DataPacket::fromXml(lido.bytes);
    if (!packet) {
        if (problema) *problema = platform::pathToUtf8(arquivo) + " não é um registro de erros válido";
        return std::nullopt;
    }
    return engine::ValidationLog::fromDataPacket(*packet);
}

bool GeracaoConcluida(const std::filesystem::path& programFolder) {
    // Only SituacaoGeracao::Concluida counts; every other state the engine reports gives false.
    return engine::SituacaoDaGeracao(programFolder) == engine::SituacaoGeracao::Concluida;
}

namespace {

// "MM/AAAA" from a generated file's name (two letters, the year and month of the period, the
// extension), or empty when the name is not one.
std::string periodoDoNome(const std::string& nome) {
    // Only the six characters after the first two are checked; the letters and the extension are
    // not. Example: "AB202601.XML" gives digits "202601", then "01" + "/" + "2026" = "01/2026".
    // Any name shorter than 8 characters cannot hold them.
    if (nome.size() < 8) return {};
    const std::string digitos = nome.substr(2, 6);
    if (!std::all_of(digitos.begin(), digitos.end(), [](char c) { return c >= '0' && c <= '9'; })) return {};
    return digitos.substr(4, 2) + "/" + digitos.substr(0, 4);
}

// The first row whose file name yields a period wins, in the order LeOficio returns the rows. A
// missing file, or no matching name, gives empty text.
std::string periodoDoOficio(const std::filesystem::path& pasta) {
    if (auto linhas = LeOficio(pasta))
        for (const engine::OficioRow& linha : *linhas)
            if (std::string p = periodoDoNome(linha.arquivo); !p.empty()) return p;
    return {};
}

// "Janeiro/2026" from the label's disk line ("Janeiro/2026       Disco ORIGINAL 1/1").
std::string periodoDaEtiqueta(const std::filesystem::path& pasta) {
    auto etiqueta = LeEtiqueta(pasta);
    if (!etiqueta) return {};
    const std::string disco = Trim(etiqueta->disco);
    // With no blank in the line, find gives npos and substr keeps the whole line. A first word
    // without "/" is not a period and gives empty text.
    const auto fim = disco.find(' ');
    const std::string p = disco.substr(0, fim);
    return p.find('/') == std::string::npos ? std::string() : p;
}

std::string gravadoEm(const std::filesystem::path& arquivo) {
    const QFileInfo info(QString::fromStdString(platform::pathToUtf8(arquivo)));
    if (!info.exists()) return {};
    // The file's last-modification time as Qt reports it. The empty text for a missing file is
    // what DescreveGeracao prints as "não encontrado".
    return info.lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")).toStdString();
}

}  // namespace

IdentificacaoDaGeracao IdentificaGeracao(const std::filesystem::path& programFolder,
                                         const std::string& arquivoDoRelatorio) {
    IdentificacaoDaGeracao g;
    // The list starts with the report's own file so it comes first even when that file names
    // nothing. `usa` appends a name only once, so a file used twice is listed once.
    std::vector<std::string> usados = {arquivoDoRelatorio};
    const auto usa = [&](const std::string& nome) {
        if (std::find(usados.begin(), usados.end(), nome) == usados.end()) usados.push_back(nome);
    };
    // The report's own file first, where it names the period.
    if (arquivoDoRelatorio == engine::kEtiquetaFile) g.periodo = periodoDaEtiqueta(programFolder);
    // The cover letter and then the label are tried only while no period has been found. Each one
    // is listed only if it supplied the period.
    if (g.periodo.empty()) {
        g.periodo = periodoDoOficio(programFolder);
        if (!g.periodo.empty()) usa(engine::kOficioFile);
    }
    if (g.periodo.empty()) {
        g.periodo = periodoDaEtiqueta(programFolder);
        if (!g.periodo.empty()) usa(engine::kEtiquetaFile);
    }
    g.entidades = LeEntidades(programFolder);
    // The entity file is always listed, even when missing or empty, so the reader sees its date or
    // that it was not found.
    usa(engine::kEntidadeFile);
    for (const std::string& nome : usados)
        g.arquivos.push_back({nome, gravadoEm(programFolder / nome)});
    return g;
}

std::string DescreveGeracao(const IdentificacaoDaGeracao& geracao) {
    std::string texto = "Geração: período " + (geracao.periodo.empty() ? "não informado" : geracao.periodo);
    if (geracao.entidades.empty()) {
        texto += "; entidades não informadas\n";
    } else {
        texto += "; entidades: ";
        // Only the first five entities are printed. With 8 entities, five are listed followed by "
        // e mais 3".
        constexpr std::size_t mostradas = 5;
        for (std::size_t i = 0; i < geracao.entidades.size() && i < mostradas; ++i) {
            if (i > 0) texto += ", ";
            const engine::EntidadeRow& e = geracao.entidades[i];
            // An entity without a name shows its code alone.
            texto += e.nome.empty() ? e.codigo : e.codigo + " - " + e.nome;
        }
        if (geracao.entidades.size() > mostradas)
            texto += " e mais " + std::to_string(geracao.entidades.size() - mostradas);
        texto += "\n";
    }
    for (const auto& a : geracao.arquivos)
        texto +=
            "  " + a.nome + (a.gravadoEm.empty() ? ": não encontrado" : " gravado em " + a.gravadoEm) + "\n";
    texto +=
        "Os arquivos da geração não registram quando ela foi feita: as datas acima são as da última gravação "
        "de cada arquivo.\n";
    return texto;
}

}  // namespace simce::reports
