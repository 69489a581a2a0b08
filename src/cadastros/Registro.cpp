// SPDX-License-Identifier: Proprietary
#include "cadastros/Registro.h"

#include "funcoes/Funcoes.h"

namespace simce::cadastros {

namespace {

bool vazio(const Valor& v) {
    return !v || EstaVazio(*v);
}

// Two blanks are equal whether NULL or ''. Other values compare as exact text, so "10" and "10,0"
// differ.
bool iguais(const Valor& a, const Valor& b) {
    if (vazio(a) || vazio(b)) return vazio(a) && vazio(b);
    return *a == *b;
}

// An optional "-" and 1 to 18 digits, which always fit std::int64_t. "-" alone, "+5" and a
// 19-digit text give nothing.
std::optional<std::int64_t> inteiroDe(std::string_view texto) {
    const std::string t = Trim(texto);
    std::size_t i = !t.empty() && t[0] == '-' ? 1 : 0;
    if (i == t.size() || t.size() - i > 18) return std::nullopt;
    for (std::size_t j = i; j < t.size(); ++j)
        if (t[j] < '0' || t[j] > '9') return std::nullopt;
    return std::stoll(t);
}

bool digitos(std::string_view t) {
    if (t.empty()) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string nomeNaMensagem(const Campo& c) {
    return std::string(c.rotulo.empty() ? c.nome : c.rotulo);
}

}  // namespace

// "1.234,56" has a comma, so its dots are dropped and the comma becomes the point: "1234.56", with
// integer part "1234" and decimals "56", gives 1234.56. Without a comma the dot is the decimal
// point, so "1.234" is 1.234. "1,2,3" becomes "1.2.3", whose decimals "2.3" are not all digits.
// ".5", "5." and an integer part over 15 digits also give nothing.
std::optional<double> NumeroDe(std::string_view texto) {
    std::string t = Trim(texto);
    if (t.find(',') != std::string::npos) {
        // Brazilian form: "." groups thousands, "," is the decimal point.
        std::string sem;
        for (char c : t)
            if (c != '.') sem += c == ',' ? '.' : c;
        t = sem;
    }
    const std::size_t sinal = !t.empty() && t[0] == '-' ? 1 : 0;
    const std::size_t ponto = t.find('.');
    const std::string inteira =
        t.substr(sinal, ponto == std::string::npos ? std::string::npos : ponto - sinal);
    const std::string decimais = ponto == std::string::npos ? "" : t.substr(ponto + 1);
    if (!digitos(inteira) || (ponto != std::string::npos && !digitos(decimais)) || inteira.size() > 15)
        return std::nullopt;
    return std::stod(t);
}

// Split at each ":": "8:5" gives "8" and "5", seconds "00" are added, and each part is padded to
// two digits, giving "08:05:00". digitos runs before std::stoi, so stoi never throws. "24:00",
// "8:" and "1:2:3:4" give nothing.
std::optional<std::string> HoraDe(std::string_view texto) {
    const std::string t = Trim(texto);
    std::vector<std::string> partes(1);
    for (char c : t) {
        if (c == ':')
            partes.emplace_back();
        else
            partes.back() += c;
    }
    if (partes.size() < 2 || partes.size() > 3) return std::nullopt;
    if (partes.size() == 2) partes.emplace_back("00");
    const int limites[3] = {23, 59, 59};
    std::string out;
    for (std::size_t i = 0; i < 3; ++i) {
        if (!digitos(partes[i]) || partes[i].size() > 2 || std::stoi(partes[i]) > limites[i])
            return std::nullopt;
        out += (i ? ":" : "") + std::string(partes[i].size() == 1 ? "0" : "") + partes[i];
    }
    return out;
}

// Values and originals both start NULL and novo_ starts true, so each field of a new row counts as
// changed once it is set.
Registro::Registro(std::span<const Campo> campos)
    : campos_(campos), valores_(campos.size()), originais_(campos.size()) {}

// A linear search in which the first field of that name wins.
int Registro::indice(std::string_view nome) const {
    for (std::size_t i = 0; i < campos_.size(); ++i)
        if (campos_[i].nome == nome) return static_cast<int>(i);
    return -1;
}

std::size_t Registro::at(std::string_view nome) const {
    const int i = indice(nome);
    if (i < 0) throw std::out_of_range("o registro não tem o campo " + std::string(nome));
    return static_cast<std::size_t>(i);
}

const Valor& Registro::valor(std::string_view nome) const {
    return valores_[at(nome)];
}

std::string Registro::texto(std::string_view nome) const {
    const Valor& v = valor(nome);
    return v ? *v : std::string();
}

const Valor& Registro::original(std::string_view nome) const {
    return originais_[at(nome)];
}

// Only the current value changes; the original stays for alterado and desfaz.
void Registro::define(std::string_view nome, Valor valor) {
    if (vazio(valor)) valor.reset();
    valores_[at(nome)] = std::move(valor);
}

bool Registro::alterado(std::size_t i) const {
    return !iguais(valores_.at(i), originais_.at(i));
}

bool Registro::alterado() const {
    for (std::size_t i = 0; i < valores_.size(); ++i)
        if (alterado(i)) return true;
    return false;
}

// After this the row is no longer new, so VerificaCampos checks only the fields changed since.
void Registro::marcaGravado() {
    originais_ = valores_;
    novo_ = false;
}

// novo_ is kept, so a new row stays new.
void Registro::desfaz() {
    valores_ = originais_;
}

// what() is the first message, or empty when there are none.
ErroDeVerificacao::ErroDeVerificacao(std::vector<std::string> mensagens)
    : std::runtime_error(mensagens.empty() ? std::string() : mensagens.front()),
      mensagens_(std::move(mensagens)) {}

int LarguraDe(const Campo& campo, const Larguras& larguras) {
    if (campo.tipo != TipoCampo::Texto) return 0;
    const auto i = larguras.find(campo.nome);
    // A declared width of 0 or less, or none at all, falls back to the field's tamanho.
    return i != larguras.end() && i->second > 0 ? i->second : campo.tamanho;
}

std::vector<std::string> VerificaCampos(const Registro& registro, const Larguras& larguras) {
    std::vector<std::string> erros;
    const auto campos = registro.campos();
    for (std::size_t i = 0; i < campos.size(); ++i) {
        const Campo& c = campos[i];
        const Valor& v = registro.valores()[i];
        // Skipped: read-only fields, blank values (a blank is NULL, never invalid) and the
        // unchanged fields of a row that was read.
        if (!c.gravado || vazio(v) || (!registro.novo() && !registro.alterado(i))) continue;
        switch (c.tipo) {
            case TipoCampo::Texto:
                if (const int largura = LarguraDe(c, larguras); largura > 0 && Comprimento(*v) > largura)
                    erros.push_back("O Campo \"" + nomeNaMensagem(c) + "\" aceita no máximo " +
                                    std::to_string(largura) + " caracteres.");
                break;
            case TipoCampo::Inteiro:
                if (!inteiroDe(*v))
                    erros.push_back("O Campo \"" + nomeNaMensagem(c) + "\" deve ser um número inteiro.");
                break;
            case TipoCampo::Data:
                if (const auto d = Date::parse(Trim(*v)); !d || !DataGravavel(*d))
                    erros.push_back("Data inválida no Campo \"" + nomeNaMensagem(c) +
                                    "\", favor redigitá-la.");
                break;
            case TipoCampo::Numero:
                if (!NumeroDe(*v))
                    erros.push_back("O Campo \"" + nomeNaMensagem(c) +
                                    "\" deve ser um número (ex.: 1.234,56).");
                break;
            case TipoCampo::Hora:
                if (!HoraDe(*v))
                    erros.push_back("Hora inválida no Campo \"" + nomeNaMensagem(c) + "\" (use hh:mm).");
                break;
        }
    }
    return erros;
}

db::Param ParametroDe(const Campo& campo, const Valor& valor) {
    if (vazio(valor)) return db::Null;
    switch (campo.tipo) {
        case TipoCampo::Texto:
            // A text is bound as typed, untrimmed.
            return *valor;
        case TipoCampo::Inteiro:
            if (auto n = inteiroDe(*valor)) return *n;
            break;
        case TipoCampo::Data:
            if (auto d = Date::parse(Trim(*valor))) return *d;
            break;
        case TipoCampo::Numero:
            if (auto n = NumeroDe(*valor)) return *n;
            break;
        case TipoCampo::Hora:
            if (auto h = HoraDe(*valor)) return *h;
            break;
    }
    // Reached only when a typed field's text fails its parse, so a number or time that is none
    // raises too.
    throw db::DbError(db::ErrorKind::Conversion,
                      "\"" + *valor + "\" não é um valor válido para " + nomeNaMensagem(campo), {*valor});
}

std::vector<Registro> LeRegistros(db::Database& base, std::span<const Campo> campos, std::string_view sql,
                                  const std::vector<db::Param>& parametros) {
    db::Transaction transacao(base, true);
    db::Statement comando(base, sql);
    for (std::size_t i = 0; i < parametros.size(); ++i)
        comando.bind(static_cast<int>(i), parametros[i]);
    db::Cursor cursor = comando.open(transacao);
    std::vector<int> colunas;
    // Each field's column is found once, before the rows. A column the query does not return gives
    // a negative index, and that field stays NULL.
    for (const Campo& c : campos)
        colunas.push_back(cursor.columnIndex(c.nome));
    std::vector<Registro> out;
    while (cursor.next()) {
        Registro r(campos);
        for (std::size_t i = 0; i < campos.size(); ++i)
            if (colunas[i] >= 0 && !cursor.row().isNull(colunas[i]))
                r.valores_[i] = cursor.row().text(colunas[i]);
        // The originals become the values read and the row is no longer new, so nothing counts as
        // changed until the user edits it.
        r.marcaGravado();
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace simce::cadastros
