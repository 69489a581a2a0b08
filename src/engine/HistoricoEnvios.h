// SPDX-License-Identifier: Proprietary
// The delivery history of an exercise: every archive a run writes is recorded (month, send type, date,
// SHA-256 of the archive, and its files with their line counts) in "HISTORICO_ENVIOS.XML" in the
// exercise's data folder. Each file also keeps a 32-bit hash of every line, so that a new package of a
// month already sent can be compared line by line with the earlier one after that archive has been
// replaced (a package of the same month and entity has the same archive name). The file is plain XML
// (packages holding their files), not the flat rows of the side files' datapacket form.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace simce::engine {

struct ArquivoEnviado {
    std::string nome;  // "NE202601.DCD"
    long linhas = 0;
    std::vector<std::uint32_t> hashes;  // one per line, in order
};

struct Envio {
    std::string mes;        // "202601"
    std::string tipoEnvio;  // "X - Padrão", as the choice reads
    std::string data;       // "2026-01-31 17:45:02", local time
    std::string arquivo;    // the archive's name, "057202601P000001.zip"
    std::string sha256;     // of the archive, 64 lowercase hex digits
    std::vector<ArquivoEnviado> arquivos;
    long totalLinhas() const;
};

// "HISTORICO_ENVIOS.XML" in the exercise's data folder.
std::filesystem::path ArquivoHistorico(const std::filesystem::path& pastaDados);

// SHA-256 of a file's bytes as 64 lowercase hex digits; empty when it cannot be read.
std::string Sha256DoArquivo(const std::filesystem::path& arquivo);
std::string Sha256(std::string_view bytes);

// Describes a package from its archive and the files packed in it (read from disk: the line counts
// and hashes). Throws std::runtime_error when a file cannot be read.
Envio DescreveEnvio(const std::string& mes, const std::string& tipoEnvio,
                    const std::filesystem::path& arquivoCompactado,
                    const std::vector<std::filesystem::path>& arquivos);

// The recorded packages, oldest first. A missing file is an empty history; an unreadable one fails
// with the reason (and `envios` stays empty).
platform::FileOutcome LeHistorico(const std::filesystem::path& historico, std::vector<Envio>& envios);

// Adds a package to the history: the file is read, the package appended and the whole written again
// through writeFileAtomically, so that a failure leaves the earlier history whole. A history that
// cannot be read is never replaced.
platform::FileOutcome RegistraEnvio(const std::filesystem::path& historico, const Envio& envio);

// The difference between two packages of one month.
struct DiferencaLinha {
    enum class Tipo { Incluida, Removida, Alterada };
    Tipo tipo = Tipo::Incluida;
    long antes = 0;   // line in the earlier package (0 for an added line)
    long depois = 0;  // line in the new package (0 for a removed line)
};

struct DiferencaArquivo {
    enum class Situacao { Novo, Removido, Alterado };
    std::string nome;
    Situacao situacao = Situacao::Alterado;
    long linhasAntes = 0, linhasDepois = 0;
    long incluidas = 0, removidas = 0, alteradas = 0;
    std::vector<DiferencaLinha> linhas;  // in the order of the files; empty when `demais` is set
    // Too different to compare line by line (the counts above are then every line of each side).
    bool demais = false;
};

// The files added, removed or changed from `antes` to `depois` (files equal in both are left out),
// in file-name order. Lines are matched by their hashes; in a run of removed and added lines the
// first ones pair up as changed lines, the rest are added or removed.
std::vector<DiferencaArquivo> ComparaEnvios(const Envio& antes, const Envio& depois);

}  // namespace simce::engine
