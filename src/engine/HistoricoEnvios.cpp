// SPDX-License-Identifier: Proprietary
#include "engine/HistoricoEnvios.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace simce::engine {

namespace fs = std::filesystem;

namespace {

// ---- SHA-256 ----

constexpr std::array<std::uint32_t, 64> kK = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// Computes a SHA-256 digest incrementally. Bytes pass through update into a 64-byte block that is
// compressed each time it fills, and hex pads the message and reads the final state. hex changes
// the state, so it must be called once, after the last update.
class Sha256State {
  public:
    // total_ counts every byte taken, including the padding bytes hex feeds back through here. hex
    // reads it before padding, so the length it encodes is that of the caller's bytes only.
    void update(const unsigned char* p, std::size_t n) {
        total_ += n;
        while (n > 0) {
            // Takes as much as fits in the block. For example, 100 bytes into an empty block fill
            // it with 64, compress, then leave 36 in block_ with used_ at 36.
            const std::size_t take = std::min(n, block_.size() - used_);
            std::memcpy(block_.data() + used_, p, take);
            used_ += take;
            p += take;
            n -= take;
            // A full block is compressed at once, so block_ never holds 64 unprocessed bytes
            // between calls.
            if (used_ == block_.size()) {
                compress();
                used_ = 0;
            }
        }
    }
    // Standard padding: one 0x80 byte, zeros until 56 bytes of the block are used, then the bit
    // length in eight big-endian bytes. A 3-byte message fits in one block. A 56-byte message
    // becomes 57 with the 0x80 byte, so the zeros wrap through a second block back to 56.
    std::string hex() {
        const std::uint64_t bits = total_ * 8;
        const unsigned char um = 0x80, zero = 0;
        update(&um, 1);
        while (used_ != 56)
            update(&zero, 1);
        // The most significant length byte goes first. The eighth byte completes the block, so
        // used_ returns to 0 and h_ holds the digest.
        for (int i = 7; i >= 0; --i) {
            const auto b = static_cast<unsigned char>(bits >> (i * 8));
            update(&b, 1);
        }
        // Each 32-bit state word becomes eight lowercase hex digits, most significant nibble
        // first, giving 64 characters.
        static const char* kHex = "0123456789abcdef";
        std::string out;
        for (std::uint32_t v : h_)
            for (int i = 28; i >= 0; i -= 4)
                out += kHex[(v >> i) & 0xF];
        return out;
    }

  private:
    // Every call here passes n between 2 and 25, so the left shift by 32 - n never reaches 32.
    static std::uint32_t rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }
    // Processes block_ into h_. The first 16 schedule words are the block's bytes read four at a
    // time, big-endian. The loop from 16 extends them to 64 words. Then 64 rounds run on a copy of
    // the state.
    void compress() {
        std::array<std::uint32_t, 64> w{};
        for (int i = 0; i < 16; ++i)
            w[i] = std::uint32_t(block_[i * 4]) << 24 | std::uint32_t(block_[i * 4 + 1]) << 16 |
                   std::uint32_t(block_[i * 4 + 2]) << 8 | std::uint32_t(block_[i * 4 + 3]);
        for (int i = 16; i < 64; ++i) {
            const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        // Works on copies of the eight state words. h_ is changed only by the final addition.
        auto [a, b, c, d, e, f, g, h] = h_;
        for (int i = 0; i < 64; ++i) {
            const std::uint32_t t1 =
                h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + kK[i] + w[i];
            const std::uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        // The round results are added word by word to the previous state, wrapping modulo 2^32 as
        // uint32_t does.
        const std::array<std::uint32_t, 8> novo{a, b, c, d, e, f, g, h};
        for (int i = 0; i < 8; ++i)
            h_[i] += novo[i];
    }

    // The fixed initial state. Each new Sha256State starts from it.
    std::array<std::uint32_t, 8> h_ = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                       0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    // Bytes waiting for compression; only the first used_ are meaningful.
    std::array<unsigned char, 64> block_{};
    std::size_t used_ = 0;
    // Message length in bytes. It is multiplied by 8 in hex, so it wraps only beyond 2^61 bytes.
    std::uint64_t total_ = 0;
};

// ---- lines ----

// FNV-1a of a line's bytes without its line end, a byte at a time.
constexpr std::uint32_t kFnvInicio = 2166136261u;
// One FNV-1a step. The byte is taken as unsigned, so characters above 0x7F hash the same on
// platforms where char is signed.
inline std::uint32_t fnv(std::uint32_t h, char c) {
    return (h ^ static_cast<unsigned char>(c)) * 16777619u;
}

// Writes each hash as exactly eight lowercase hex digits with no separator. For example, {0x1,
// 0xABCDEF12} gives "00000001abcdef12". hashesDeTexto reads this form back.
std::string hashesEmTexto(const std::vector<std::uint32_t>& hashes) {
    static const char* kHex = "0123456789abcdef";
    std::string t;
    t.reserve(hashes.size() * 8);
    for (std::uint32_t v : hashes)
        for (int i = 28; i >= 0; i -= 4)
            t += kHex[(v >> i) & 0xF];
    return t;
}

// Parses the eight-digit form back into hashes. Empty text gives an empty vector.
std::optional<std::vector<std::uint32_t>> hashesDeTexto(std::string_view t) {
    // A length that is not a multiple of 8 cannot be whole hashes, so the text is refused.
    if (t.size() % 8 != 0) return std::nullopt;
    std::vector<std::uint32_t> out;
    out.reserve(t.size() / 8);
    for (std::size_t i = 0; i < t.size(); i += 8) {
        std::uint32_t v = 0;
        for (std::size_t j = i; j < i + 8; ++j) {
            const char c = t[j];
            // Only the lowercase digits hashesEmTexto writes are accepted. An uppercase letter or
            // any other character rejects the whole text.
            const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (d < 0) return std::nullopt;
            v = v << 4 | static_cast<std::uint32_t>(d);
        }
        out.push_back(v);
    }
    return out;
}

// ---- the difference of two sequences of line hashes ----

enum class Passo : char { Igual, Remove, Inclui };

// Myers' shortest edit script; nothing when more than `limite` lines differ.
std::optional<std::vector<Passo>> editScript(const std::uint32_t* a, long n, const std::uint32_t* b, long m,
                                             long limite) {
    // The step count is capped at both the worst case n + m and the caller's limit. v is indexed
    // by diagonal k through offset, so index offset + k stays in range for every k from -maximo-1
    // to maximo+1.
    const long maximo = std::min(n + m, limite);
    const long offset = maximo + 1;
    std::vector<int> v(static_cast<std::size_t>(2 * maximo + 3), 0);
    std::vector<std::vector<int>> rastro;  // v[k] for k in [-d-1, d+1] at the start of step d
    long fim = -1;
    // Each step d tries one more edit. The snapshot saved in rastro before the step lets the
    // backtrack recover how every diagonal was reached, at a memory cost that grows with the
    // square of d.
    for (long d = 0; d <= maximo && fim < 0; ++d) {
        rastro.emplace_back(v.begin() + (offset - d - 1), v.begin() + (offset + d + 2));
        for (long k = -d; k <= d; k += 2) {
            // Reaches diagonal k either by an insertion from k + 1 (same x) or by a removal from k
            // - 1 (x + 1), whichever goes further. At the edges only one side exists.
            long x = (k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1])) ? v[offset + k + 1]
                                                                                    : v[offset + k - 1] + 1;
            long y = x - k;
            while (x < n && y < m && a[x] == b[y]) {
                ++x;
                ++y;
            }
            v[offset + k] = static_cast<int>(x);
            // Both sequences are used up, so d is the smallest number of removals plus insertions.
            if (x >= n && y >= m) {
                fim = d;
                break;
            }
        }
    }
    // No script within maximo steps means more than limite lines differ.
    if (fim < 0) return std::nullopt;
    std::vector<Passo> passos;
    long x = n, y = m;
    // Walks back from the end one edit at a time, using the same choice rule as the forward pass
    // on that step's snapshot to find the previous diagonal. at shifts k by d + 1 because the
    // snapshot begins at diagonal -d-1.
    for (long d = fim; d > 0; --d) {
        const std::vector<int>& vp = rastro[static_cast<std::size_t>(d)];
        auto at = [&](long k) { return vp[static_cast<std::size_t>(k + d + 1)]; };
        const long k = x - y;
        const long kAntes = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? k + 1 : k - 1;
        const long xAntes = at(kAntes), yAntes = xAntes - kAntes;
        // The matching run walked after the edit is emitted first, because steps are collected
        // backwards.
        while (x > xAntes && y > yAntes) {
            passos.push_back(Passo::Igual);
            --x;
            --y;
        }
        // An unchanged x means the edit moved only along b, which is an insertion. Otherwise it is
        // a removal from a.
        passos.push_back(x == xAntes ? Passo::Inclui : Passo::Remove);
        x = xAntes;
        y = yAntes;
    }
    // After step d = 0 only the leading matching run is left, and there x equals y.
    while (x-- > 0)
        passos.push_back(Passo::Igual);
    // Steps were gathered from the end, so they are reversed into a-to-b order.
    std::reverse(passos.begin(), passos.end());
    return passos;
}

// The most removals plus insertions comparaArquivo pairs line by line. Past this it only counts
// unpaired lines.
constexpr long kLimiteDiferencas = 2000;

// No history comes near this size (a million lines sent take 8 MB of it).
constexpr std::uintmax_t kMaxHistoricoBytes = 1024u * 1024u * 1024u;

// The lines of `a` found nowhere in `b`, each copy counted (a line twice in `a` and once in `b`
// counts once).
long semPar(std::vector<std::uint32_t> a, std::vector<std::uint32_t> b) {
    // Sorting lets one forward pass over both vectors match copies. The parameters are taken by
    // value, so the callers' vectors stay unsorted.
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    long n = 0;
    std::size_t j = 0;
    for (std::uint32_t v : a) {
        while (j < b.size() && b[j] < v)
            ++j;
        // Each line of b pairs with at most one line of a. For example, a = {1,1,2} and b = {1,3}
        // pair one 1 and leave the second 1 and the 2, giving 2.
        if (j < b.size() && b[j] == v)
            ++j;
        else
            ++n;
    }
    return n;
}

// Compares two versions of one file by line hash. Equal prefix and suffix are trimmed, the middle
// is diffed, and each run of edits between equal lines becomes changed pairs plus extra removals
// or inclusions. Line numbers in d.linhas are 1-based positions in each version.
DiferencaArquivo comparaArquivo(const ArquivoEnviado& antes, const ArquivoEnviado& depois) {
    DiferencaArquivo d;
    d.nome = depois.nome;
    d.linhasAntes = static_cast<long>(antes.hashes.size());
    d.linhasDepois = static_cast<long>(depois.hashes.size());
    const auto& a = antes.hashes;
    const auto& b = depois.hashes;
    // The lines both begin and end with are equal; only the middle is compared.
    long inicio = 0;
    // inicio is the count of leading equal lines. Both bounds are checked so a file that is a
    // prefix of the other stops here.
    while (inicio < d.linhasAntes && inicio < d.linhasDepois && a[inicio] == b[inicio])
        ++inicio;
    long fimA = d.linhasAntes, fimB = d.linhasDepois;
    // The suffix scan stops at inicio so no line is counted both as prefix and as suffix.
    while (fimA > inicio && fimB > inicio && a[fimA - 1] == b[fimB - 1]) {
        --fimA;
        --fimB;
    }
    const auto passos =
        editScript(a.data() + inicio, fimA - inicio, b.data() + inicio, fimB - inicio, kLimiteDiferencas);
    if (!passos) {
        // Too many to pair up: the lines of each side the other lacks are counted, not the span between
        // the first and the last difference (a line found on both sides, wherever, is not counted).
        d.demais = true;
        const std::vector<std::uint32_t> meioA(a.begin() + inicio, a.begin() + fimA);
        const std::vector<std::uint32_t> meioB(b.begin() + inicio, b.begin() + fimB);
        d.removidas = semPar(meioA, meioB);
        d.incluidas = semPar(meioB, meioA);
        return d;
    }
    // i and j count lines consumed in each version. The pre-increments below turn them into the
    // 1-based number of the line just removed or included.
    long i = inicio, j = inicio;
    std::vector<long> removidas, incluidas;
    // Closes one run of edits. The k-th removed line is paired with the k-th included line as
    // changed, and whatever is left over on the longer side is a plain removal or inclusion. For
    // example, A B C against A X C gives removidas [2] and incluidas [2], which makes one changed
    // line (2, 2).
    auto fechaTrecho = [&] {
        const std::size_t pares = std::min(removidas.size(), incluidas.size());
        for (std::size_t p = 0; p < pares; ++p)
            d.linhas.push_back({DiferencaLinha::Tipo::Alterada, removidas[p], incluidas[p]});
        for (std::size_t p = pares; p < removidas.size(); ++p)
            d.linhas.push_back({DiferencaLinha::Tipo::Removida, removidas[p], 0});
        for (std::size_t p = pares; p < incluidas.size(); ++p)
            d.linhas.push_back({DiferencaLinha::Tipo::Incluida, 0, incluidas[p]});
        d.alteradas += static_cast<long>(pares);
        d.removidas += static_cast<long>(removidas.size() - pares);
        d.incluidas += static_cast<long>(incluidas.size() - pares);
        removidas.clear();
        incluidas.clear();
    };
    for (Passo p : *passos) {
        if (p == Passo::Igual) {
            fechaTrecho();
            ++i;
            ++j;
        } else if (p == Passo::Remove) {
            removidas.push_back(++i);
        } else {
            incluidas.push_back(++j);
        }
    }
    // Closes the last run when the script ends in edits rather than an equal line.
    fechaTrecho();
    return d;
}

// Local time as year-month-day hours:minutes:seconds, 24-hour, zero-padded. The 32-byte buffer
// holds it with room to spare.
std::string agora() {
    const std::tm t = platform::localTime();
    char texto[32];
    std::strftime(texto, sizeof texto, "%Y-%m-%d %H:%M:%S", &t);
    return texto;
}

}  // namespace

// Sums the stored line counts of every file of the delivery.
long Envio::totalLinhas() const {
    long total = 0;
    for (const ArquivoEnviado& a : arquivos)
        total += a.linhas;
    return total;
}

// The history is a fixed file name inside the data folder it is given.
fs::path ArquivoHistorico(const fs::path& pastaDados) {
    return pastaDados / "HISTORICO_ENVIOS.XML";
}

// Digest of bytes held in memory, as 64 lowercase hex characters.
std::string Sha256(std::string_view bytes) {
    Sha256State s;
    s.update(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return s.hex();
}

// Reads the file in 64 KiB pieces. It gives an empty string when the file cannot be opened or a
// read fails, and a real digest is never empty, so callers test for that.
std::string Sha256DoArquivo(const fs::path& arquivo) {
    platform::RegularFileReader in(arquivo);
    if (!in.ok()) return {};
    Sha256State s;
    std::array<char, 1 << 16> buffer{};
    for (;;) {
        const long long n = in.read(buffer.data(), buffer.size());
        if (n < 0) return {};
        if (n == 0) break;
        s.update(reinterpret_cast<const unsigned char*>(buffer.data()), static_cast<std::size_t>(n));
    }
    return s.hex();
}

namespace {

// The hash of every line of a file, read in pieces: a line ends at LF, a CR just before it (or at the
// very end) is not part of it, and a last line without a line end counts. Memory is the hashes only,
// whatever the length of a line.
std::optional<std::vector<std::uint32_t>> hashesDoArquivo(const fs::path& caminho) {
    // Hashes line by line as the bytes arrive. A CR is held back one byte: it is dropped before an
    // LF or at the end of the file, and hashed otherwise. For example, "a\r\nb\r" gives the hashes
    // of "a" and "b", while "a\rb\n" gives one hash of "a\rb".
    platform::RegularFileReader in(caminho);
    if (!in.ok()) return std::nullopt;
    std::vector<std::uint32_t> hashes;
    std::array<char, 1 << 16> buffer{};
    std::uint32_t h = kFnvInicio;
    bool temLinha = false, crPendente = false;
    for (;;) {
        const long long n = in.read(buffer.data(), buffer.size());
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        for (long long i = 0; i < n; ++i) {
            const char c = buffer[static_cast<std::size_t>(i)];
            // The LF ends the line and is never hashed. A pending CR is dropped with it.
            if (c == '\n') {
                hashes.push_back(h);
                h = kFnvInicio;
                temLinha = crPendente = false;
                continue;
            }
            // A CR followed by anything but LF belongs to the line, so it is hashed before the
            // current byte.
            if (crPendente) h = fnv(h, '\r');
            crPendente = c == '\r';
            if (!crPendente) h = fnv(h, c);
            temLinha = true;
        }
    }
    // A trailing line without LF still counts. An empty file and a file ending in LF add nothing
    // here.
    if (temLinha) hashes.push_back(h);
    return hashes;
}

}  // namespace

// Builds the history entry for an archive that was just written, from its digest and each sent
// file's line hashes. It throws, and so records nothing, when the archive or any file cannot be
// read.
Envio DescreveEnvio(const std::string& mes, const std::string& tipoEnvio, const fs::path& arquivoCompactado,
                    const std::vector<fs::path>& arquivos) {
    Envio e;
    e.mes = mes;
    e.tipoEnvio = tipoEnvio;
    e.data = agora();
    e.arquivo = platform::pathToUtf8(arquivoCompactado.filename());
    e.sha256 = Sha256DoArquivo(arquivoCompactado);
    if (e.sha256.empty())
        throw std::runtime_error("não foi possível ler " + platform::pathToUtf8(arquivoCompactado));
    for (const fs::path& caminho : arquivos) {
        auto hashes = hashesDoArquivo(caminho);
        if (!hashes) throw std::runtime_error("não foi possível ler " + platform::pathToUtf8(caminho));
        ArquivoEnviado a;
        a.nome = platform::pathToUtf8(caminho.filename());
        a.hashes = std::move(*hashes);
        a.linhas = static_cast<long>(a.hashes.size());
        e.arquivos.push_back(std::move(a));
    }
    // Files are kept in name order whatever order the caller lists them in.
    std::sort(e.arquivos.begin(), e.arquivos.end(),
              [](const ArquivoEnviado& x, const ArquivoEnviado& y) { return x.nome < y.nome; });
    return e;
}

// Loads every delivery from the history. A missing file is an empty history, not an error. On any
// error envios stays empty, because it is cleared first and replaced only after the whole file
// parses.
platform::FileOutcome LeHistorico(const fs::path& historico, std::vector<Envio>& envios) {
    envios.clear();
    // Read as any file of the program folder is: a FIFO or a device under its name is refused at once,
    // never waited on, and the size is bounded (eight bytes a line sent, years of packages).
    const platform::FileRead bytes = platform::readRegularFile(historico, kMaxHistoricoBytes);
    if (bytes.problem == platform::ReadProblem::Missing) return {};
    if (!bytes.ok()) return {"o histórico de envios não pode ser lido: " + bytes.reason};
    pugi::xml_document doc;
    // pugixml parses the bytes already read, so the size bound above applies before any parsing.
    const pugi::xml_parse_result lido = doc.load_buffer(bytes.bytes.data(), bytes.bytes.size());
    if (!lido)
        return {"o histórico de envios " + platform::pathToUtf8(historico) +
                " não pode ser lido: " + lido.description()};
    const pugi::xml_node raiz = doc.child("HISTORICO_ENVIOS");
    if (!raiz) return {"o arquivo " + platform::pathToUtf8(historico) + " não é um histórico de envios"};
    std::vector<Envio> lidos;
    for (const pugi::xml_node n : raiz.children("ENVIO")) {
        Envio e;
        e.mes = n.attribute("MES").as_string();
        e.tipoEnvio = n.attribute("TIPO_ENVIO").as_string();
        e.data = n.attribute("DATA").as_string();
        e.arquivo = n.attribute("ARQUIVO").as_string();
        e.sha256 = n.attribute("SHA256").as_string();
        for (const pugi::xml_node f : n.children("ARQUIVO")) {
            ArquivoEnviado a;
            a.nome = f.attribute("NOME").as_string();
            a.linhas = f.attribute("LINHAS").as_llong();
            auto hashes = hashesDeTexto(f.child_value());
            // The hash text must decode and hold exactly LINHAS hashes. Otherwise the whole
            // history is refused as damaged, naming the file and the delivery's date.
            if (!hashes || static_cast<long>(hashes->size()) != a.linhas)
                return {"o histórico de envios " + platform::pathToUtf8(historico) +
                        " está danificado (arquivo " + a.nome + " do envio de " + e.data + ")"};
            a.hashes = std::move(*hashes);
            e.arquivos.push_back(std::move(a));
        }
        lidos.push_back(std::move(e));
    }
    envios = std::move(lidos);
    return {};
}

// Appends a delivery by rewriting the whole history: it reads all entries, adds this one last, and
// writes the full document through platform::writeFileAtomically.
platform::FileOutcome RegistraEnvio(const fs::path& historico, const Envio& envio) {
    std::vector<Envio> envios;
    // A history that cannot be read is not rewritten, so a damaged file is never replaced by one
    // holding only the new delivery.
    if (platform::FileOutcome lido = LeHistorico(historico, envios); !lido) return lido;
    envios.push_back(envio);
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node raiz = doc.append_child("HISTORICO_ENVIOS");
    for (const Envio& e : envios) {
        pugi::xml_node n = raiz.append_child("ENVIO");
        n.append_attribute("MES") = e.mes.c_str();
        n.append_attribute("TIPO_ENVIO") = e.tipoEnvio.c_str();
        n.append_attribute("DATA") = e.data.c_str();
        n.append_attribute("ARQUIVO") = e.arquivo.c_str();
        n.append_attribute("SHA256") = e.sha256.c_str();
        for (const ArquivoEnviado& a : e.arquivos) {
            pugi::xml_node f = n.append_child("ARQUIVO");
            f.append_attribute("NOME") = a.nome.c_str();
            f.append_attribute("LINHAS") = static_cast<long long>(a.linhas);
            // Each file's line hashes are stored as one hex text node, eight characters a line, in
            // the form LeHistorico checks against LINHAS.
            f.append_child(pugi::node_pcdata).set_value(hashesEmTexto(a.hashes).c_str());
        }
    }
    std::ostringstream texto;
    doc.save(texto, "  ", pugi::format_default, pugi::encoding_utf8);
    return platform::writeFileAtomically(historico, texto.str());
}

// Compares two deliveries file by file over the sorted union of their names. Files with identical
// hashes are left out, files on both sides are diffed line by line, and a file on one side only is
// reported whole as new or removed.
std::vector<DiferencaArquivo> ComparaEnvios(const Envio& antes, const Envio& depois) {
    std::vector<DiferencaArquivo> out;
    auto acha = [](const Envio& e, const std::string& nome) -> const ArquivoEnviado* {
        for (const ArquivoEnviado& a : e.arquivos)
            if (a.nome == nome) return &a;
        return nullptr;
    };
    std::vector<std::string> nomes;
    for (const Envio* e : {&antes, &depois})
        for (const ArquivoEnviado& a : e->arquivos)
            nomes.push_back(a.nome);
    std::sort(nomes.begin(), nomes.end());
    // A name sent in both deliveries is compared once.
    nomes.erase(std::unique(nomes.begin(), nomes.end()), nomes.end());
    for (const std::string& nome : nomes) {
        const ArquivoEnviado* a = acha(antes, nome);
        const ArquivoEnviado* b = acha(depois, nome);
        if (a && b) {
            // Identical hash sequences mean identical lines, so such a file produces no entry.
            if (a->hashes == b->hashes) continue;
            out.push_back(comparaArquivo(*a, *b));
            continue;
        }
        DiferencaArquivo d;
        d.nome = nome;
        // A file only in the earlier delivery is removed with all its lines. One only in the later
        // delivery is new, with all its lines included.
        d.situacao = a ? DiferencaArquivo::Situacao::Removido : DiferencaArquivo::Situacao::Novo;
        d.linhasAntes = a ? a->linhas : 0;
        d.linhasDepois = b ? b->linhas : 0;
        d.removidas = d.linhasAntes;
        d.incluidas = d.linhasDepois;
        out.push_back(std::move(d));
    }
    return out;
}

}  // namespace simce::engine
