// SPDX-License-Identifier: Proprietary
#include "validacao/Validacao.h"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "engine/Catalog.h"
#include "funcoes/Funcoes.h"
#include "platform/Platform.h"

namespace simce::validacao {

namespace fs = std::filesystem;

// ---- lines ----

LeitorLinhas::LeitorLinhas(Leitura leitura) : leitura_(std::move(leitura)), buffer_(1 << 16) {}

// Moves the unread bytes to the start of the buffer, doubles the buffer only when one unfinished
// line fills it, then reads once into the free space. A negative read marks a failure. A zero or
// negative read ends the input for good, so later calls return false at once.
bool LeitorLinhas::enche() {
    if (acabou_) return false;
    if (inicio_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + inicio_, fim_ - inicio_);
        fim_ -= inicio_;
        inicio_ = 0;
    }
    if (fim_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
    const long long n = leitura_(buffer_.data() + fim_, buffer_.size() - fim_);
    if (n < 0) falhou_ = true;
    if (n <= 0) {
        acabou_ = true;
        return false;
    }
    fim_ += static_cast<std::size_t>(n);
    return true;
}

// Returns the next line without its line end and records how it ended; false only when no bytes
// are left. olhado marks how far the current line was already searched, so a refill does not scan
// the same bytes again.
bool LeitorLinhas::proxima(Linha& linha) {
    linha.texto.clear();
    linha.cortada = false;
    linha.fim = Fim::Nenhum;
    std::size_t olhado = inicio_;
    for (;;) {
        const char* base = buffer_.data();
        const void* lf = olhado < fim_ ? std::memchr(base + olhado, '\n', fim_ - olhado) : nullptr;
        if (lf) {
            const std::size_t pos = static_cast<const char*>(lf) - base;
            std::size_t ate = pos;
            linha.fim = Fim::Lf;
            // A carriage return counts only inside the current line; the ate > inicio_ test keeps
            // the check from reading the previous line's bytes.
            if (ate > inicio_ && base[ate - 1] == '\r') {
                --ate;
                linha.fim = Fim::CrLf;
            }
            // An overlong line keeps the first kMaxLinha bytes taken when it was cut.
            if (!linha.cortada) linha.texto.assign(base + inicio_, ate - inicio_);
            inicio_ = pos + 1;
            return true;
        }
        // Once kMaxLinha bytes hold no line feed the line is cut. From then on its bytes are
        // dropped as they arrive, so the buffer does not grow with the line.
        if (fim_ - inicio_ >= kMaxLinha && !linha.cortada) {
            linha.texto.assign(buffer_.data() + inicio_, kMaxLinha);
            linha.cortada = true;
        }
        if (linha.cortada) inicio_ = fim_;  // the rest of an overlong line is skipped
        // These bytes were already searched. A refill moves them to the start, so the search
        // resumes at inicio_ + visto.
        const std::size_t visto = fim_ - inicio_;
        if (!enche()) {
            // At the end of the input, leftover bytes form a last line with no line feed; a
            // trailing carriage return is taken off and the end is recorded as Cr. A cut line is
            // returned even when no bytes are left.
            if (inicio_ < fim_ || linha.cortada) {
                if (!linha.cortada) linha.texto.assign(buffer_.data() + inicio_, fim_ - inicio_);
                inicio_ = fim_;
                if (!linha.texto.empty() && linha.texto.back() == '\r') {
                    linha.texto.pop_back();
                    linha.fim = Fim::Cr;
                }
                return true;
            }
            return false;
        }
        olhado = inicio_ + visto;
    }
}

namespace {

// ---- inputs: a folder or a zip archive ----

struct Item {
    std::string nome;      // the plain file name
    std::string inseguro;  // the archive's entry name when it may not be read (a path with "..")
    // The entry's index in the archive; -1 for a folder item, which is opened by name.
    zip_int64_t indice = -1;
};

class Entrada {
  public:
    virtual ~Entrada() = default;
    virtual const std::vector<Item>& itens() const = 0;
    // A reader of the item's bytes, and the object that must live while it is used; when the item
    // cannot be opened (not a regular file, no permission), no reader and `erro` says why.
    virtual std::pair<LeitorLinhas::Leitura, std::shared_ptr<void>> abre(const Item& item,
                                                                         std::string& erro) = 0;
};

class Pasta : public Entrada {
  public:
    explicit Pasta(const fs::path& pasta) : pasta_(pasta) {
        std::error_code ec;
        // Every name but the sub-folders: a link, a FIFO or a device named as a SIM file is opened (a
        // link to a regular file is read) or reported, never passed over.
        for (fs::directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec)) {
            std::error_code ec2;
            if (it->symlink_status(ec2).type() != fs::file_type::directory)
                itens_.push_back({platform::pathToUtf8(it->path().filename()), {}, -1});
        }
        // An error while listing throws after the loop, so a folder that cannot be listed to its
        // end is reported rather than read in part.
        if (ec) throw ErroDeEntrada("não foi possível ler a pasta " + platform::pathToUtf8(pasta));
        // Items are kept in name order, and the files of a month from a folder are read in that
        // order.
        std::sort(itens_.begin(), itens_.end(), [](const Item& a, const Item& b) { return a.nome < b.nome; });
    }
    const std::vector<Item>& itens() const override { return itens_; }
    std::pair<LeitorLinhas::Leitura, std::shared_ptr<void>> abre(const Item& item,
                                                                 std::string& erro) override {
        // The owner returned is this shared pointer. The read function holds only a raw pointer to
        // the reader, so it may be called only while that owner is kept alive.
        auto arquivo =
            std::make_shared<platform::RegularFileReader>(pasta_ / platform::pathFromUtf8(item.nome));
        if (!arquivo->ok()) {
            erro =
                arquivo->problem() == platform::ReadProblem::NotRegular
                    ? "não é um arquivo comum (um atalho para outra coisa, uma fila FIFO ou um dispositivo)"
                    : arquivo->reason();
            return {nullptr, nullptr};
        }
        platform::RegularFileReader* f = arquivo.get();
        return {[f](char* p, std::size_t n) -> long long { return f->read(p, n); }, arquivo};
    }

  private:
    fs::path pasta_;
    std::vector<Item> itens_;
};

class Zip : public Entrada {
  public:
    explicit Zip(const fs::path& arquivo) {
        int erro = 0;
        // ZIP_CHECKCONS has libzip check the archive's consistency when opening it, so a damaged
        // or cut archive fails here with libzip's error text.
        zip_ = zip_open(platform::pathToUtf8(arquivo).c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &erro);
        if (!zip_) {
            zip_error_t ze;
            zip_error_init_with_code(&ze, erro);
            const std::string texto = zip_error_strerror(&ze);
            zip_error_fini(&ze);
            throw ErroDeEntrada("o arquivo compactado " + platform::pathToUtf8(arquivo) +
                                " não pode ser lido (danificado ou incompleto): " + texto);
        }
        const zip_int64_t n = zip_get_num_entries(zip_, 0);
        for (zip_int64_t i = 0; i < n; ++i) {
            const char* nome = zip_get_name(zip_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
            if (!nome) continue;
            std::string inteiro = nome;
            if (!inteiro.empty() && inteiro.back() == '/') continue;  // a folder entry
            std::string normal = inteiro;
            std::replace(normal.begin(), normal.end(), '\\', '/');
            // After backslashes become slashes, a name is unsafe when it is empty, starts at the
            // root, holds a colon, or has a ".." segment. Such an item keeps its full name in
            // inseguro and is reported instead of read.
            bool inseguro = normal.empty() || normal.front() == '/' || normal.find(':') != std::string::npos;
            std::size_t inicio = 0;
            // Visits every slash-separated segment, including an empty last one; "a/../b" marks
            // the entry unsafe.
            while (inicio <= normal.size()) {
                const auto fim = std::min(normal.find('/', inicio), normal.size());
                if (normal.substr(inicio, fim - inicio) == "..") inseguro = true;
                inicio = fim + 1;
            }
            const auto barra = normal.rfind('/');
            // The item is named by its last segment, so "dir/NE202601.DCD" is matched like a file
            // of that name.
            Item item{barra == std::string::npos ? normal : normal.substr(barra + 1), {}, i};
            if (inseguro) item.inseguro = inteiro;
            itens_.push_back(std::move(item));
        }
    }
    ~Zip() override {
        if (zip_) zip_discard(zip_);
    }
    // Copies are deleted so that only one object discards the archive handle.
    Zip(const Zip&) = delete;
    Zip& operator=(const Zip&) = delete;

    const std::vector<Item>& itens() const override { return itens_; }
    std::pair<LeitorLinhas::Leitura, std::shared_ptr<void>> abre(const Item& item,
                                                                 std::string& erro) override {
        zip_file_t* f = zip_fopen_index(zip_, static_cast<zip_uint64_t>(item.indice), 0);
        if (!f) {
            erro = zip_strerror(zip_);
            return {nullptr, nullptr};
        }
        // The entry is closed when its last owner goes, so the read function is valid only while
        // dono lives.
        std::shared_ptr<void> dono(f, [](void* p) { zip_fclose(static_cast<zip_file_t*>(p)); });
        return {[f](char* p, std::size_t n) -> long long { return zip_fread(f, p, n); }, dono};
    }

  private:
    zip_t* zip_ = nullptr;
    std::vector<Item> itens_;
};

// A folder is listed as files, and any other regular file is read as a zip archive; anything else
// throws.
std::unique_ptr<Entrada> abreEntrada(const fs::path& caminho) {
    std::error_code ec;
    if (fs::is_directory(caminho, ec)) return std::make_unique<Pasta>(caminho);
    if (fs::is_regular_file(caminho, ec)) return std::make_unique<Zip>(caminho);
    throw ErroDeEntrada("não encontrado: " + platform::pathToUtf8(caminho));
}

// ---- the pass ----

// A layout file's name: two letters, the period, the extension ("NE202601.DCD").
struct NomeSim {
    std::string prefixo;  // "NE.DCD", the catalogue's name
    Periodo periodo;
};

// Accepts exactly 12 characters, case ignored: two letters, six digits of a valid period, a point
// and three letters. "ne202601.dcd" gives prefixo "NE.DCD" and period 2026/01. The caller skips
// any other name without a finding.
std::optional<NomeSim> leNome(const std::string& nome) {
    if (nome.size() != 12 || nome[8] != '.') return std::nullopt;
    const std::string maiusculo = UpperCase(nome);
    auto periodo = Periodo::de(std::string_view(maiusculo).substr(2, 6));
    if (!periodo) return std::nullopt;
    for (std::size_t i : {0, 1, 9, 10, 11})
        if (maiusculo[i] < 'A' || maiusculo[i] > 'Z') return std::nullopt;
    return NomeSim{maiusculo.substr(0, 2) + maiusculo.substr(8), *periodo};
}

// Searches the catalogue rows by file name; nothing when no row uses the prefix.
const engine::SimFileSpec* specDoNome(const std::string& prefixo) {
    for (const auto& spec : engine::SimFileCatalog::instance().rows())
        if (spec.fileName == prefixo) return &spec;
    return nullptr;
}

std::string tipoDe(const engine::SimFileSpec* spec, const std::string& nome) {
    return spec ? spec->code + " - " + spec->description : nome;
}

// Builds a finding's location and leaves out a zero line or field: ("NE202601.DCD", 3, 7) gives
// "NE202601.DCD, linha 3, campo 7".
std::string onde(const std::string& arquivo, long linha, int campo) {
    std::string t = arquivo;
    if (linha > 0) t += ", linha " + std::to_string(linha);
    if (campo > 0) t += ", campo " + std::to_string(campo);
    return t;
}

// Used in keys so that numbers differing only in leading zeros match; a value with nothing left
// after its zeros becomes "0".
std::string digitosSemZeros(const std::string& v) {
    std::string d = SoNumeros(v);
    const auto primeiro = d.find_first_not_of('0');
    return primeiro == std::string::npos ? "0" : d.substr(primeiro);
}

// The year of a date field (AAAAMMDD); 0 when it is not one.
int anoDe(const std::string& data) {
    const std::string t = Trim(data);
    if (t.size() != 8 || SoNumeros(t) != t) return 0;
    return std::stoi(t.substr(0, 4));
}

// Reads a value as whole cents. Unreadable text, or a conversion that throws, gives nothing, and
// callers then leave that value out of their sums.
std::optional<std::int64_t> centavos(const std::string& v) {
    const auto d = Decimal::parse(Trim(v));
    if (!d) return std::nullopt;
    try {
        return Centavos(*d);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string reais(std::int64_t c) {
    return FormataValor(Decimal{c, 2}, 2);
}

// A whole number with dots between the thousands: 5.000.000.
std::string Milhares(std::uint64_t n) {
    std::string t = std::to_string(n);
    for (int i = static_cast<int>(t.size()) - 3; i > 0; i -= 3)
        t.insert(static_cast<std::size_t>(i), ".");
    return t;
}

struct Local {
    std::string arquivo;
    long linha = 0;
};

// A running total in cents, with the place of the first record added, where findings about the
// total point.
struct Soma {
    std::int64_t centavos = 0;
    Local primeira;
};

// A record that points to a commitment.
struct Referencia {
    std::string tipo;
    Local local;
    int campo = 0;
    std::string chave;            // organ|unit|date|number
    std::string numero;           // the number alone
    std::string mostra;           // as the finding shows it
    bool soNumero = false;        // deductions name the commitment by its number only
    bool aceitaAnulacao = false;  // payment reversals point to the annulling commitment of 606
    int anoEmpenho = 0;           // the year of the commitment's date; 0 when unreadable
    int mesEmpenho = 0;           // its month
};

// The sheet types compared one by one between 958 and 612; a type outside this list shows only in
// the comparison of the totals.
constexpr std::array<std::string_view, 9> kTiposFolha = {"AN", "AC", "AD", "IN", "IC",
                                                         "ID", "PN", "PC", "PD"};
// Holds all the state of one validation run; executa is meant to be called once per object.
class Passagem {
  public:
    // opcoes and progresso are kept by reference and must outlive the object; Valida keeps both
    // alive for the whole run.
    Passagem(const OpcoesValidacao& opcoes, const std::function<void(const std::string&)>& progresso)
        : opcoes_(opcoes), progresso_(progresso) {}

    ResultadoValidacao executa(const fs::path& entrada);

  private:
    class Leitura;
    void leArquivo(Entrada& entrada, const Item& item, const engine::SimFileSpec* spec,
                   const Periodo& periodo);
    void leAnterior(Entrada& entrada, const Item& item);
    void guardaFatos(const std::string& codigo, const std::string& arquivo, long linha, const Campos& c);
    void confere(const Referencia& ref);
    void cruza();
    void acha(std::string tipo, int campo, const std::string& id, std::string erro, std::string encontrado,
              std::string esperado, std::string linha = {}, bool advertencia = false);
    // A finding of a file, listed while the file has fewer than kMaxAchadosPorArquivo, else counted.
    void achaEm(const std::string& arquivo, std::string tipo, int campo, const std::string& id,
                std::string erro, std::string encontrado, std::string esperado, std::string linha = {});
    bool limite(const std::string& arquivo);
    void resumeLimites();
    std::string tipoDoCodigo(const std::string& codigo) const;
    std::string nome(const std::string& codigo) const;
    bool gerou(const char* codigo) const {
        return !opcoes_.layoutsDaGeracao || opcoes_.layoutsDaGeracao->count(codigo) > 0;
    }

    const OpcoesValidacao& opcoes_;
    const std::function<void(const std::string&)>& progresso_;
    ResultadoValidacao r_;
    // For each file, the number of findings offered to limite, listed or not.
    std::map<std::string, std::size_t> porArquivo_;
    std::map<std::string, std::string> tipos_;  // file name -> its layout, as the findings name it
    std::map<std::string, std::string> nomes_;  // layout code -> file name in this month

    // Commitments and annulments are read first (earlier months, then this month's 601 and 606), so
    // that a record pointing to one is checked as it is read and nothing of it is kept.
    std::set<std::string> empenhos_, numeros_, anulacoes_;
    std::set<int> mesesLidos_;  // months of the exercise whose 601 was read
    std::map<std::string, Soma> pagos604_, cheques605_;
    std::set<std::string> chequesDeOutroExercicio_;
    // The sums of 301 field 14 and 401 field 12; each stays empty until a record of its layout is
    // read.
    std::optional<Soma> mes301_, mes401_;
    // For each sheet type, the sums of 612 field 17 and 958 field 7's items (field 10); the totals
    // beside them stay empty until a counted record is read.
    std::map<std::string, std::int64_t> folha612_, folha958_;
    std::optional<Soma> total612_, total958_;
    // The sheet keys (fields 4 to 8) of 958 and 959, each with the first place it was seen.
    std::map<std::string, Local> folhas958_, folhas959_;
};

// An item's lines, read through the caps on lines and uncompressed bytes.
class Passagem::Leitura {
  public:
    // Opens the item; on failure erro_ is set and no reader is made. dono_ is declared before
    // leitor_, so it is destroyed after the reader that uses it.
    Leitura(Entrada& entrada, const Item& item, const OpcoesValidacao& opcoes) : opcoes_(opcoes) {
        auto [leitura, dono] = entrada.abre(item, erro_);
        dono_ = std::move(dono);
        if (!leitura) return;
        leitor_.emplace([this, leitura = std::move(leitura)](char* p, std::size_t n) -> long long {
            if (bytes_ >= opcoes_.maxBytes) {
                // At the cap: one byte more means the file goes on.
                char mais = 0;
                const long long k = leitura(&mais, 1);
                if (k > 0) passouBytes_ = true;
                // Returning 0 ends the line reader's input, while a read error is passed on so it
                // still counts as a failure.
                return k < 0 ? k : 0;
            }
            // Never asks for bytes past the cap: with 10 bytes of the cap left, a request of 65536
            // becomes 10.
            n = static_cast<std::size_t>(std::min<std::uint64_t>(n, opcoes_.maxBytes - bytes_));
            const long long k = leitura(p, n);
            if (k > 0) bytes_ += static_cast<std::uint64_t>(k);
            return k;
        });
    }
    // Why the item could not be opened; empty when it was.
    const std::string& erro() const { return erro_; }
    // The next line, while the line cap is not reached.
    bool proxima(LeitorLinhas::Linha& linha) {
        if (!leitor_) return false;
        if (linhas_ >= opcoes_.maxLinhas) {
            // At the line cap, one more line is read only once, to learn whether the file goes on;
            // that line is not returned.
            if (!passouLinhas_ && leitor_->proxima(linha)) passouLinhas_ = true;
            return false;
        }
        if (!leitor_->proxima(linha)) return false;
        // A line the byte cap cut is not the file's line: it is left out with the rest.
        if (passouBytes_ && linha.fim != LeitorLinhas::Fim::CrLf && linha.fim != LeitorLinhas::Fim::Lf)
            return false;
        ++linhas_;
        return true;
    }
    bool falhou() const { return leitor_ && leitor_->falhou(); }
    bool passouLinhas() const { return passouLinhas_; }
    bool passouBytes() const { return passouBytes_; }

  private:
    const OpcoesValidacao& opcoes_;
    std::string erro_;
    std::shared_ptr<void> dono_;
    std::optional<LeitorLinhas> leitor_;
    std::uint64_t bytes_ = 0;
    long linhas_ = 0;
    bool passouLinhas_ = false, passouBytes_ = false;
};

// Every finding passes here. The counters always grow, and when aoAchar is set the row goes to it
// instead of into r_.achados.
void Passagem::acha(std::string tipo, int campo, const std::string& id, std::string erro,
                    std::string encontrado, std::string esperado, std::string linha, bool advertencia) {
    engine::LogRow row;
    row.seq = campo;
    row.status = std::string(advertencia ? engine::kStatusAdvertencia : engine::kStatusErro);
    row.tipo = std::move(tipo);
    row.id = id;
    row.erro = std::move(erro);
    row.corrigir = std::move(encontrado);
    // The found value goes in corrigir and the expected one, prefixed, in solucao; an empty
    // expectation leaves solucao empty.
    row.solucao = esperado.empty() ? std::string() : "ESPERADO: " + esperado;
    row.linha = std::move(linha);
    ++r_.totalAchados;
    if (!advertencia) ++r_.totalErros;
    if (opcoes_.aoAchar)
        opcoes_.aoAchar(row);
    else
        r_.achados.push_back(std::move(row));
}

void Passagem::achaEm(const std::string& arquivo, std::string tipo, int campo, const std::string& id,
                      std::string erro, std::string encontrado, std::string esperado, std::string linha) {
    if (limite(arquivo))
        acha(std::move(tipo), campo, id, std::move(erro), std::move(encontrado), std::move(esperado),
             std::move(linha));
}

// True while the file may still list findings; the others are counted for resumeLimites.
bool Passagem::limite(const std::string& arquivo) {
    // Counts every call, so the count includes findings that were not listed. Only the first
    // kMaxAchadosPorArquivo calls for a file return true.
    const std::size_t n = ++porArquivo_[arquivo];
    return n <= kMaxAchadosPorArquivo;
}

// After the checks between files, which find in the files too: one finding per file over the limit
// counts the findings not listed.
void Passagem::resumeLimites() {
    for (const auto& [arquivo, n] : porArquivo_) {
        if (n <= kMaxAchadosPorArquivo) continue;
        auto tipo = tipos_.find(arquivo);
        // The summary goes through acha, not achaEm, so it is always listed; with 130 findings and
        // a limit of 100 it reports 30 more.
        acha(tipo != tipos_.end() ? tipo->second : arquivo, 0, arquivo,
             "ACHADOS DEMAIS NESTE ARQUIVO; OS SEGUINTES NÃO FORAM LISTADOS",
             "... e mais " + std::to_string(n - kMaxAchadosPorArquivo) + " apontamentos",
             "até " + std::to_string(kMaxAchadosPorArquivo) + " listados por arquivo");
    }
}

std::string Passagem::tipoDoCodigo(const std::string& codigo) const {
    const auto* spec = engine::SimFileCatalog::instance().find(codigo);
    return spec ? spec->code + " - " + spec->description : codigo;
}

std::string Passagem::nome(const std::string& codigo) const {
    auto it = nomes_.find(codigo);
    return it != nomes_.end() ? it->second : codigo;
}

// The order matters. Earlier months' commitments are read first, then this month's 601 and 606,
// then the other files, so that each reference can be checked as it is read. The cross checks and
// the limit summaries come last.
ResultadoValidacao Passagem::executa(const fs::path& caminho) {
    auto entrada = abreEntrada(caminho);
    std::vector<std::pair<const Item*, NomeSim>> doSim;
    std::optional<Periodo> ultimo;
    for (const Item& item : entrada->itens()) {
        // An unsafe archive entry is reported once and never opened.
        if (!item.inseguro.empty()) {
            acha(item.inseguro, 0, item.inseguro,
                 "ENTRADA DO ARQUIVO COMPACTADO COM CAMINHO INSEGURO; NÃO FOI LIDA", item.inseguro,
                 "um nome de arquivo sem pastas");
            continue;
        }
        auto nome = leNome(item.nome);
        if (!nome) continue;
        doSim.push_back({&item, *nome});
        // Without a period in the options, the latest period among the file names is validated.
        if (!ultimo || nome->periodo > *ultimo) ultimo = nome->periodo;
    }
    const std::optional<Periodo> periodo = opcoes_.periodo ? opcoes_.periodo : ultimo;
    if (!periodo) throw ErroDeEntrada("nenhum arquivo do SIM em " + platform::pathToUtf8(caminho));
    r_.periodo = *periodo;

    // Commitments and annulments of earlier months of the exercise, from this input and those given.
    for (const auto& [item, nome] : doSim)
        if (nome.periodo < *periodo && nome.periodo.ano == periodo->ano) leAnterior(*entrada, *item);
    // The other inputs are used only for earlier months of the same exercise; their unsafe entries
    // are passed over without a finding.
    for (const fs::path& outro : opcoes_.anteriores) {
        std::unique_ptr<Entrada> anterior;
        try {
            anterior = abreEntrada(outro);
        } catch (const ErroDeEntrada&) {
            // After a generation, an archive of the folder that cannot be read only leaves its months out.
            if (!opcoes_.aposGeracao) throw;
            continue;
        }
        for (const Item& item : anterior->itens()) {
            auto nome = leNome(item.nome);
            if (item.inseguro.empty() && nome && nome->periodo < *periodo &&
                nome->periodo.ano == periodo->ano)
                leAnterior(*anterior, item);
        }
    }
    // After a generation, this month's 601 is whole when its layout ran (even with no record); an earlier
    // month whose 601 is in neither the folder nor its archives is unknown, not missing.
    if (gerou("601")) mesesLidos_.insert(periodo->mes);

    std::vector<std::pair<const Item*, const engine::SimFileSpec*>> doMes;
    bool algum = false;
    for (const auto& [item, nome] : doSim) {
        // Files of other months are only counted.
        if (nome.periodo != *periodo) {
            ++r_.outrosMeses;
            continue;
        }
        // With a file list, only the names in it are validated, compared in upper case.
        if (opcoes_.arquivos && !opcoes_.arquivos->count(UpperCase(item->nome))) continue;
        algum = true;
        const engine::SimFileSpec* spec = specDoNome(nome.prefixo);
        if (!spec) {
            acha(item->nome, 0, item->nome,
                 "ARQUIVO DE UM LAYOUT QUE O CATÁLOGO NÃO CONHECE; NÃO FOI VALIDADO", nome.prefixo,
                 "um dos 79 arquivos do catálogo");
            r_.arquivos.push_back({item->nome, {}, 0});
            continue;
        }
        doMes.push_back({item, spec});
    }
    // Throws only when no file of the period passed the filter; a file of an unknown layout still
    // counts as found.
    if (!algum)
        throw ErroDeEntrada("nenhum arquivo do SIM de " + periodo->texto() + " em " +
                            platform::pathToUtf8(caminho));
    // The month's commitments and annulments first, then the other files in name order.
    std::stable_partition(doMes.begin(), doMes.end(),
                          [](const auto& a) { return a.second->code == "601" || a.second->code == "606"; });
    // The stable partition above put 601 and 606 first and kept the order of the remaining files.
    for (const auto& [item, spec] : doMes)
        leArquivo(*entrada, *item, spec, *periodo);
    // cruza runs after every file, since it compares sums gathered across files. resumeLimites
    // follows it so that the cross checks' findings are counted too.
    cruza();
    resumeLimites();
    return std::move(r_);
}

// Reads an earlier month's 601 (NE.DCD) or 606 (AE.DCD) only to gather its keys, with no syntax
// check and no finding per line. A 601's month counts as read as soon as its name is seen.
void Passagem::leAnterior(Entrada& entrada, const Item& item) {
    const auto nome = leNome(item.nome);
    if (!nome || (nome->prefixo != "NE.DCD" && nome->prefixo != "AE.DCD")) return;
    if (nome->prefixo == "NE.DCD") mesesLidos_.insert(nome->periodo.mes);
    const std::string codigo = nome->prefixo == "NE.DCD" ? "601" : "606";
    Leitura leitor(entrada, item, opcoes_);
    if (!leitor.erro().empty()) {
        acha(tipoDoCodigo(codigo), 0, item.nome,
             "ARQUIVO DE UM MÊS ANTERIOR QUE NÃO PODE SER LIDO; SEUS EMPENHOS NÃO FORAM CONSIDERADOS",
             leitor.erro(), "um arquivo comum, que possa ser lido");
        return;
    }
    LeitorLinhas::Linha linha;
    while (leitor.proxima(linha))
        if (auto campos = DivideRegistro(linha.texto);
            campos && campos->valores.size() == EsquemaDe(codigo)->campos.size())
            guardaFatos(codigo, item.nome, 0, *campos);
}

void Passagem::leArquivo(Entrada& entrada, const Item& item, const engine::SimFileSpec* spec,
                         const Periodo& periodo) {
    if (progresso_) progresso_(item.nome);
    const EsquemaLayout* esquema = EsquemaDe(spec->code);
    const std::string tipo = tipoDe(spec, item.nome);
    // Kept so that references and cross checks can name this month's file of each layout.
    nomes_[spec->code] = item.nome;
    tipos_[item.nome] = tipo;
    Leitura leitor(entrada, item, opcoes_);
    if (!leitor.erro().empty()) {
        acha(tipo, 0, item.nome, "ARQUIVO QUE NÃO PODE SER LIDO; NÃO FOI VALIDADO", leitor.erro(),
             "um arquivo comum, que possa ser lido");
        r_.arquivos.push_back({item.nome, spec->code, 0});
        return;
    }
    LeitorLinhas::Linha linha;
    long numero = 0, soLf = 0, primeiraLf = 0, utf8 = 0, primeiraUtf8 = 0;
    while (leitor.proxima(linha)) {
        ++numero;
        // The line as a finding shows it, made only for a line that has one.
        std::optional<std::string> legivelFeito;
        // Converted only the first time a finding needs it, and once per line at most.
        auto legivel = [&]() -> const std::string& {
            if (!legivelFeito) legivelFeito = TextoLegivel(linha.texto);
            return *legivelFeito;
        };
        // Lines ended by a lone LF or CR are counted and reported once per file, with the first
        // one. A line with no end at all can only be the last one and is reported at once.
        if (linha.fim == LeitorLinhas::Fim::Lf || linha.fim == LeitorLinhas::Fim::Cr) {
            if (soLf++ == 0) primeiraLf = numero;
        } else if (linha.fim == LeitorLinhas::Fim::Nenhum && !linha.cortada) {
            achaEm(item.nome, tipo, 0, onde(item.nome, numero, 0), "A ÚLTIMA LINHA NÃO TERMINA COM CR LF",
                   "sem fim de linha", "CR LF", legivel());
        }
        // A cut line is reported and skipped; none of its fields are checked or kept.
        if (linha.cortada) {
            achaEm(item.nome, tipo, 0, onde(item.nome, numero, 0), "LINHA LONGA DEMAIS; NÃO FOI VALIDADA",
                   "mais de " + std::to_string(LeitorLinhas::kMaxLinha) + " bytes", "um registro do layout");
            continue;
        }
        // Text of another encoding: a UTF-8 sequence, or bytes Windows-1252 leaves undefined.
        bool pareceUtf8 = false, indefinido = false;
        // A lead byte followed by a continuation byte marks the line as looking like UTF-8. Any
        // byte of the undefined set gives the line its own finding.
        for (std::size_t i = 0; i < linha.texto.size(); ++i) {
            const auto b = static_cast<unsigned char>(linha.texto[i]);
            if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) indefinido = true;
            if (b >= 0xC2 && b <= 0xF4 && i + 1 < linha.texto.size() &&
                (static_cast<unsigned char>(linha.texto[i + 1]) & 0xC0) == 0x80)
                pareceUtf8 = true;
        }
        // A first line that starts with the UTF-8 byte order mark also counts as UTF-8.
        if (numero == 1 && linha.texto.rfind("\xEF\xBB\xBF", 0) == 0) pareceUtf8 = true;
        if (pareceUtf8 && utf8++ == 0) primeiraUtf8 = numero;
        if (indefinido)
            achaEm(item.nome, tipo, 0, onde(item.nome, numero, 0),
                   "BYTE QUE NÃO É UM CARACTERE DO WINDOWS-1252", legivel(), "texto em Windows-1252",
                   legivel());
        // An empty line is reported and skipped; it would otherwise split into one empty field.
        if (linha.texto.empty()) {
            achaEm(item.nome, tipo, 0, onde(item.nome, numero, 0), "LINHA EM BRANCO", "",
                   "um registro do layout");
            continue;
        }
        // Verificacao::Completa also runs the content checks, such as check digits and dates
        // inside the month.
        for (const Problema& p : ConfereRegistro(*esquema, linha.texto, periodo, Verificacao::Completa))
            achaEm(item.nome, tipo, p.campo, onde(item.nome, numero, p.campo), p.mensagem, p.encontrado,
                   p.esperado, legivel());
        // The line is split again for its facts. They are kept even when the record had findings,
        // as long as its field count matches.
        if (auto campos = DivideRegistro(linha.texto);
            campos && campos->valores.size() == esquema->campos.size())
            guardaFatos(spec->code, item.nome, numero, *campos);
    }
    // These summaries use acha, not achaEm, so they are listed even after the file has reached its
    // limit.
    if (leitor.falhou())
        acha(tipo, 0, item.nome, "NÃO FOI POSSÍVEL LER O ARQUIVO ATÉ O FIM (DANIFICADO OU INCOMPLETO)",
             std::to_string(numero) + " linhas lidas", "o arquivo inteiro");
    if (leitor.passouLinhas())
        acha(tipo, 0, item.nome,
             "LINHAS DEMAIS; SÓ AS PRIMEIRAS " + Milhares(opcoes_.maxLinhas) + " FORAM VALIDADAS",
             "mais de " + Milhares(opcoes_.maxLinhas) + " linhas",
             "até " + Milhares(opcoes_.maxLinhas) + " linhas por arquivo");
    if (leitor.passouBytes())
        acha(
            tipo, 0, item.nome,
            "ARQUIVO GRANDE DEMAIS; SÓ OS PRIMEIROS " + Milhares(opcoes_.maxBytes) + " BYTES FORAM VALIDADOS",
            "mais de " + Milhares(opcoes_.maxBytes) + " bytes (descompactado)",
            "até " + Milhares(opcoes_.maxBytes) + " bytes por arquivo");
    if (soLf > 0)
        acha(tipo, 0, onde(item.nome, primeiraLf, 0), "LINHAS QUE NÃO TERMINAM COM CR LF",
             std::to_string(soLf) + " linhas, a primeira na linha " + std::to_string(primeiraLf),
             "CR LF em todas");
    if (utf8 > 0)
        acha(tipo, 0, onde(item.nome, primeiraUtf8, 0), "O ARQUIVO PARECE ESTAR EM UTF-8",
             std::to_string(utf8) + " linhas com caracteres UTF-8", "Windows-1252");
    // numero counts the lines read, so it stops at the caps.
    r_.arquivos.push_back({item.nome, spec->code, numero});
}

void Passagem::guardaFatos(const std::string& codigo, const std::string& arquivo, long linha,
                           const Campos& c) {
    // The lambdas take field numbers counted from 1, while v counts from 0, so v[6] is field 7.
    const auto& v = c.valores;
    // Organ "01", unit "02", date "20260115" and number "00045" give the key "01|02|20260115|45".
    auto empenho = [&](int organ, int unidade, int data, int numero) {
        return v[organ - 1] + "|" + v[unidade - 1] + "|" + v[data - 1] + "|" + digitosSemZeros(v[numero - 1]);
    };
    auto mostra = [&](int organ, int unidade, int data, int numero) {
        return "ÓRGÃO " + v[organ - 1] + ", UNIDADE " + v[unidade - 1] + ", DATA " + v[data - 1] +
               ", EMPENHO " + v[numero - 1];
    };
    const Local local{arquivo, linha};
    // Builds a reference from fields 4 to 7 and checks it at once; campoNumero is the field its
    // finding points to.
    auto refere = [&](int campoNumero, bool soNumero, bool anulacao) {
        Referencia ref;
        ref.tipo = codigo;
        ref.local = local;
        ref.campo = campoNumero;
        ref.chave = empenho(4, 5, 6, 7);
        ref.numero = digitosSemZeros(v[6]);
        ref.mostra = soNumero ? "EMPENHO " + v[6] : mostra(4, 5, 6, 7);
        ref.soNumero = soNumero;
        ref.aceitaAnulacao = anulacao;
        ref.anoEmpenho = anoDe(v[5]);
        // anoDe returns nonzero only for eight digits, so the month substring is always there to
        // read.
        ref.mesEmpenho = ref.anoEmpenho ? std::stoi(Trim(v[5]).substr(4, 2)) : 0;
        confere(ref);
    };
    // An unreadable value is skipped; the first record of a key fixes where its findings point.
    auto soma = [&](std::map<std::string, Soma>& mapa, const std::string& chave, int campo) {
        const auto c2 = centavos(v[campo - 1]);
        if (!c2) return;
        auto [it, novo] = mapa.try_emplace(chave, Soma{0, local});
        it->second.centavos += *c2;
    };
    // The total is created even when the value cannot be read, so its presence means a record of
    // the layout was seen.
    auto somaTotal = [&](std::optional<Soma>& total, int campo) {
        if (!total) total = Soma{0, local};
        if (const auto c2 = centavos(v[campo - 1])) total->centavos += *c2;
    };
    // A payment: its commitment, sub-number and commitment key (604 and 605 only).
    auto pagamento = [&] { return empenho(4, 5, 6, 7) + "|" + v[7] + "|" + digitosSemZeros(v[8]); };
    // Commitments of an earlier exercise paid in this one (restos a pagar): their cheques are kept apart,
    // since 604 lists the payments of this exercise's commitments only.
    auto deOutroExercicio = [&] { return anoDe(v[5]) != 0 && anoDe(v[5]) < r_.periodo.ano; };
    // 601 records go into the commitment sets. A 606 key is built from fields 4, 5, 10 and 8, and
    // its number from field 8.
    if (codigo == "601") {
        empenhos_.insert(empenho(4, 5, 6, 7));
        numeros_.insert(digitosSemZeros(v[6]));
    } else if (codigo == "606") {
        anulacoes_.insert(empenho(4, 5, 10, 8));
        numeros_.insert(digitosSemZeros(v[7]));
    } else if (codigo == "604") {
        // 604 sums field 13 for each payment key, made of the commitment, field 8 and the digits
        // of field 9.
        refere(7, false, false);
        soma(pagos604_, pagamento(), 13);
    } else if (codigo == "605") {
        refere(7, false, false);
        // 605 sums its cheques (field 16) under the same payment key as 604, so cruza can match
        // the two.
        soma(cheques605_, pagamento(), 16);
        if (deOutroExercicio()) chequesDeOutroExercicio_.insert(pagamento());
    } else if (codigo == "609") {
        // Deductions are looked up by commitment number alone.
        refere(7, true, false);
    } else if (codigo == "610" || codigo == "612" || codigo == "613") {
        refere(7, false, false);
    } else if (codigo == "611") {
        // 611 may also point to an annulling commitment of 606.
        refere(7, false, true);
    }
    if (codigo == "612") {
        const std::string tipo = v[14];
        // Only 612 records with a sheet type add to the 612 totals.
        if (!Trim(tipo).empty()) {
            somaTotal(total612_, 17);
            if (const auto c2 = centavos(v[16])) folha612_[tipo] += *c2;
        }
    } else if (codigo == "958") {
        somaTotal(total958_, 10);
        if (const auto c2 = centavos(v[9])) folha958_[v[6]] += *c2;
        // try_emplace keeps the first place each sheet was seen.
        folhas958_.try_emplace(v[3] + "|" + v[4] + "|" + v[5] + "|" + v[6] + "|" + v[7], local);
    } else if (codigo == "959") {
        folhas959_.try_emplace(v[3] + "|" + v[4] + "|" + v[5] + "|" + v[6] + "|" + v[7], local);
    } else if (codigo == "301") {
        somaTotal(mes301_, 14);
    } else if (codigo == "401") {
        somaTotal(mes401_, 12);
    }
}

// A record that points to a commitment, checked as it is read: the commitments of this month and of the
// earlier ones were all read before it.
void Passagem::confere(const Referencia& ref) {
    // When the 601 layout was not generated, no reference is checked.
    if (!gerou("601")) return;
    // A commitment dated in an earlier exercise (restos a pagar) was sent in that exercise's 601, which
    // is no earlier month of this one: it is not looked for. Deductions name a commitment by its
    // number only and carry no date of it.
    if (ref.anoEmpenho != 0 && ref.anoEmpenho < r_.periodo.ano) return;
    // After a generation, a reference is checked only when the months it could point to were read:
    // every month up to this one for a number-only reference, or the commitment's own month for
    // the others.
    if (opcoes_.aposGeracao) {
        if (ref.soNumero) {
            for (int m = 1; m <= r_.periodo.mes; ++m)
                if (!mesesLidos_.count(m)) return;
        } else if (ref.mesEmpenho == 0 || !mesesLidos_.count(ref.mesEmpenho)) {
            return;
        }
    }
    // Number-only references match any commitment or annulment number; the others need the full
    // key of a 601, or of a 606 when annulments are accepted.
    const bool achou = ref.soNumero ? numeros_.count(ref.numero) > 0
                                    : empenhos_.count(ref.chave) > 0 ||
                                          (ref.aceitaAnulacao && anulacoes_.count(ref.chave) > 0);
    // limite is called only for a missing commitment, so that finding counts toward the file of
    // the reference.
    if (achou || !limite(ref.local.arquivo)) return;
    const bool tem601 = nomes_.count("601") > 0;
    acha(tipoDoCodigo(ref.tipo), ref.campo, onde(ref.local.arquivo, ref.local.linha, ref.campo),
         std::string("O EMPENHO NÃO ESTÁ NO ARQUIVO 601 ") +
             (tem601 ? "(" + nome("601") + ")" : "(AUSENTE)") + " NEM NOS DOS MESES ANTERIORES INFORMADOS",
         ref.mostra, "um empenho do 601 deste mês ou de um mês anterior (--anteriores PASTA)");
}

void Passagem::cruza() {
    auto tipo = [&](const std::string& codigo) { return tipoDoCodigo(codigo); };
    for (const auto& [chave, cheques] : cheques605_) {
        // Without the 604 layout generated no cheque is compared, and the break leaves the loop at
        // its first entry.
        if (!gerou("604")) break;
        const Local& l = cheques.primeira;
        auto pago = pagos604_.find(chave);
        if (pago == pagos604_.end()) {
            // Cheques for a commitment of an earlier exercise have no 604 payment to match, so
            // their absence is not reported.
            if (chequesDeOutroExercicio_.count(chave)) continue;
            achaEm(l.arquivo, tipo("605"), 16, onde(l.arquivo, l.linha, 16),
                   "CHEQUES DE UM PAGAMENTO QUE NÃO ESTÁ NO ARQUIVO 604 (" + nome("604") + ")",
                   reais(cheques.centavos),
                   "uma nota de pagamento do 604 com o mesmo empenho, parcela e chave");
        } else if (pago->second.centavos != cheques.centavos) {
            // Every difference is reported; one below the payment may be a part paid in cash, which has
            // no cheque, and the user is told so to check it rather than correct it blindly.
            const Local& p = pago->second.primeira;
            // A sum of 800.00 in cheques against 1000.00 paid is reported as lower, with a
            // difference of 200.00.
            const bool menor = cheques.centavos < pago->second.centavos;
            achaEm(l.arquivo, tipo("605"), 16, onde(l.arquivo, l.linha, 16),
                   (menor ? "A SOMA DOS CHEQUES DO PAGAMENTO É MENOR QUE O VALOR PAGO EM "
                          : "A SOMA DOS CHEQUES DO PAGAMENTO É MAIOR QUE O VALOR PAGO EM ") +
                       onde(p.arquivo, p.linha, 13) +
                       (menor ? " (A DIFERENÇA DE " + reais(pago->second.centavos - cheques.centavos) +
                                    " PODE SER UMA PARTE PAGA EM DINHEIRO; CONFIRA)"
                              : ""),
                   reais(cheques.centavos), reais(pago->second.centavos));
        }
    }
    // Runs when either layout had a record and both were generated. An absent side counts as zero,
    // so a 401 summing 150.00 with no 301 is reported against 0.00.
    if ((mes401_ || mes301_) && gerou("401") && gerou("301")) {
        const std::int64_t a = mes401_ ? mes401_->centavos : 0, b = mes301_ ? mes301_->centavos : 0;
        if (a != b)
            achaEm(nome("401"), tipo("401"), 12, nome("401") + ", campo 12 (soma)",
                   "A SOMA DESTE CAMPO DIFERE DA RECEITA DO MÊS DO 301 (" + nome("301") +
                       ", soma do campo 14" + (mes301_ ? "" : ", arquivo ausente") +
                       (mes401_ ? "" : "; 401 ausente") + ")",
                   reais(a), reais(b));
    }
    if (total958_ && gerou("612")) {
        // The total is reported only for a difference the types do not explain (a sheet of another type).
        std::int64_t explicado = 0;
        for (std::string_view t : kTiposFolha) {
            const std::string chave(t);
            const std::int64_t a = folha958_.count(chave) ? folha958_[chave] : 0;
            const std::int64_t b = folha612_.count(chave) ? folha612_[chave] : 0;
            explicado += a - b;
            if (a != b)
                achaEm(nome("958"), tipo("958"), 10, nome("958") + ", campo 10 (soma do tipo " + chave + ")",
                       "A SOMA DOS ITENS DO TIPO \"" + chave + "\" DIFERE DO CAMPO 17 DO 612 (" +
                           nome("612") + (total612_ ? "" : ", sem folha") + ")",
                       reais(a), reais(b));
        }
        const std::int64_t b = total612_ ? total612_->centavos : 0;
        if (total958_->centavos - b != explicado)
            achaEm(nome("958"), tipo("958"), 10, nome("958") + ", campo 10 (soma)",
                   "A SOMA DESTE CAMPO DIFERE DO TOTAL DA FOLHA NO CAMPO 17 DO 612 (" + nome("612") + ")",
                   reais(total958_->centavos), reais(b));
    }
    // Each 959 sheet missing from 958 is reported at the first 959 record of that sheet.
    for (const auto& [folha, l] : folhas959_)
        if (gerou("958") && !folhas958_.count(folha))
            achaEm(l.arquivo, tipo("959"), 4, onde(l.arquivo, l.linha, 4),
                   "AGENTE DE UMA FOLHA QUE NÃO ESTÁ NO ARQUIVO 958 (" + nome("958") + ")", folha,
                   "uma folha do 958 com os mesmos órgão, unidade, competência, tipo e emissão");
    // 958 sheets are checked against 959 only when 959 had records or its file was present, and
    // only when its layout was generated.
    if ((!folhas959_.empty() || nomes_.count("959")) && gerou("959"))
        for (const auto& [folha, l] : folhas958_)
            if (!folhas959_.count(folha))
                achaEm(l.arquivo, tipo("958"), 4, onde(l.arquivo, l.linha, 4),
                       "FOLHA SEM AGENTES NO ARQUIVO 959 (" + nome("959") + ")", folha,
                       "agentes desta folha no 959");
}

}  // namespace

// Each call runs its own Passagem, so no state is shared between runs.
ResultadoValidacao Valida(const fs::path& entrada, const OpcoesValidacao& opcoes,
                          const std::function<void(const std::string&)>& progresso) {
    Passagem passagem(opcoes, progresso);
    return passagem.executa(entrada);
}

// Validates the files a generation just wrote. Nothing is returned when the period cannot be read
// or no file was written.
std::vector<engine::LogRow> ConfereGeracao(const engine::ConsistencyInput& entrada) {
    OpcoesValidacao opcoes;
    opcoes.periodo = Periodo::de(entrada.period);
    if (!opcoes.periodo || entrada.files.empty()) return {};
    opcoes.arquivos.emplace();
    for (const std::string& nome : entrada.files)
        opcoes.arquivos->insert(UpperCase(nome));
    // Only the layouts the run generated take part in the cross-file checks.
    opcoes.layoutsDaGeracao.emplace(entrada.layouts.begin(), entrada.layouts.end());
    opcoes.aposGeracao = true;
    // Earlier months sent as archives of this municipality and entity ("057" + "202601" + "P000001.zip"):
    // a run that zips its files leaves no other trace of them in the folder.
    if (entrada.archiveName.size() == 20) {
        const std::string prefixo = UpperCase(entrada.archiveName.substr(0, 3));
        const std::string sufixo = UpperCase(entrada.archiveName.substr(9));
        std::error_code ec;
        for (fs::directory_iterator it(entrada.folder, ec), fim; !ec && it != fim; it.increment(ec)) {
            const std::string nome = UpperCase(platform::pathToUtf8(it->path().filename()));
            std::error_code ec2;
            // Keeps regular files, not links, that share the prefix and suffix but have another
            // period. They are sorted so earlier months are read in name order.
            if (nome.size() == 20 && nome.substr(0, 3) == prefixo && nome.substr(9) == sufixo &&
                nome.substr(3, 6) != entrada.period && it->is_regular_file(ec2) && !it->is_symlink(ec2))
                opcoes.anteriores.push_back(it->path());
        }
        std::sort(opcoes.anteriores.begin(), opcoes.anteriores.end());
    }
    ResultadoValidacao r;
    try {
        r = Valida(entrada.folder, opcoes);
    } catch (const ErroDeEntrada&) {
        // An input that cannot be read yields no rows, not an error.
        return {};
    }
    // After a generation every finding is shown as a warning.
    for (engine::LogRow& row : r.achados)
        row.status = std::string(engine::kStatusAdvertencia);
    return std::move(r.achados);
}

}  // namespace simce::validacao
