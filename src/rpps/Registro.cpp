// SPDX-License-Identifier: Proprietary
#include "rpps/Registro.h"

#include <cstdint>
#include <stdexcept>

#include "funcoes/Funcoes.h"
#include "funcoes/Utf8.h"

namespace simce::rpps {

namespace {

// The largest INTEGER column value.
constexpr std::int64_t kMaiorInteiro = 2147483647;
// The range of years Verifica accepts for a filled date editor, inclusive at both ends.
constexpr int kPrimeiroAno = 1900;
constexpr int kUltimoAno = 2099;

bool digito(char c) {
    return c >= '0' && c <= '9';
}
// Any byte from 0x80 up counts, so any non-ASCII UTF-8 character makes a masked editor non-empty.
bool letraOuDigito(char c) {
    return digito(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           static_cast<unsigned char>(c) >= 0x80;
}

std::string_view textoDe(const Registro& registro, std::string_view coluna) {
    const auto it = registro.find(coluna);
    return it == registro.end() ? std::string_view{} : std::string_view(it->second);
}

// Blanks around the text are dropped; at most ten characters, digits only. Ten digits cannot
// overflow int64, and values above kMaiorInteiro, such as "2147483648", are then refused.
std::optional<std::int64_t> inteiro(std::string_view texto) {
    const std::string t = Trim(texto);
    if (t.empty() || t.size() > 10) return std::nullopt;
    std::int64_t v = 0;
    for (char c : t) {
        if (!digito(c)) return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v > kMaiorInteiro) return std::nullopt;
    return v;
}

// A text that parses but is not a valid calendar date is refused, as is one that does not parse.
std::optional<Date> data(std::string_view texto) {
    const std::optional<Date> d = Date::parse(Trim(texto));
    if (!d || !d->isValid()) return std::nullopt;
    return d;
}

// An amount as typed or shown: optional minus, digits with "." between groups of thousands and ","
// before the decimals ("1.234,56"); without a comma a single "." is the decimal point ("1234.56").
std::optional<double> valor(std::string_view texto) {
    std::string t = TiraEspacos(texto);
    bool negativo = false;
    // A leading minus is removed before the rest is split; "-" alone leaves nothing and is
    // refused.
    if (!t.empty() && t.front() == '-') {
        negativo = true;
        t.erase(0, 1);
    }
    if (t.empty()) return std::nullopt;
    std::string inteira, decimais;
    const auto virgula = t.find(',');
    if (virgula != std::string::npos) {
        inteira = t.substr(0, virgula);
        decimais = t.substr(virgula + 1);
        // Group separators only between groups of three digits.
        std::string semGrupos;
        // For "1.234,56", inteira is "1.234" and decimais "56". The loop drops the dot and counts
        // the three digits after it, giving "1234" and then 1234.56. "12.34,5" ends with a group
        // of two and is refused, as are ".5,0" (dot first) and "1..234,0" (empty group). Digits
        // before the first dot are not counted.
        std::size_t grupo = 0;
        bool separado = false;
        for (std::size_t i = 0; i < inteira.size(); ++i) {
            const char c = inteira[i];
            if (c == '.') {
                if (i == 0 || (separado && grupo != 3)) return std::nullopt;
                separado = true;
                grupo = 0;
                continue;
            }
            semGrupos.push_back(c);
            ++grupo;
        }
        if (separado && grupo != 3) return std::nullopt;
        inteira = semGrupos;
    } else {
        // Without a comma, everything after the first dot is decimals. "1.2.3" leaves "2.3", which
        // then fails the digit check.
        const auto ponto = t.find('.');
        inteira = t.substr(0, ponto);
        if (ponto != std::string::npos) decimais = t.substr(ponto + 1);
    }
    if (inteira.empty() && decimais.empty()) return std::nullopt;
    // At most 15 integer digits and 6 decimals. ",5" gives 0.5 because an empty part becomes "0"
    // below.
    if (inteira.size() > 15 || decimais.size() > 6) return std::nullopt;
    for (char c : inteira + decimais)
        if (!digito(c)) return std::nullopt;
    const double v = std::stod((inteira.empty() ? "0" : inteira) + "." + (decimais.empty() ? "0" : decimais));
    return negativo ? -v : v;
}

// Upper case of the letters a-z and of the accented Latin-1 letters (à to þ but ÷), as the editors
// force it; other characters are kept.
std::string maiusculas(std::string_view texto) {
    std::string out(texto);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c >= 'a' && c <= 'z') {
            out[i] = static_cast<char>(c - 'a' + 'A');
        } else if (c == 0xC3 && i + 1 < out.size()) {
            const auto d = static_cast<unsigned char>(out[i + 1]);
            // In UTF-8 each of à to þ is 0xC3 followed by 0xA0 to 0xBE, and its capital has the
            // same lead byte and a second byte 0x20 lower: à (C3 A0) becomes À (C3 80). 0xB7 is ÷
            // and is left unchanged. The second byte is skipped either way.
            if (d >= 0xA0 && d <= 0xBE && d != 0xB7) out[i + 1] = static_cast<char>(d - 0x20);
            ++i;
        }
    }
    return out;
}

// A text the database's character set holds as typed: well-formed, and every character one of
// Windows-1252's.
bool gravavel(std::string_view texto) {
    bool valido = true;
    // Every character must be well-formed, and the conversion to Windows-1252 must lose nothing.
    // The converted text itself is discarded.
    utf8::forEach(texto, [&](const utf8::Char& ch) { valido = valido && ch.valid; });
    bool perdido = false;
    ToWindows1252(texto, &perdido);
    return valido && !perdido;
}

std::string rotulo(const Campo& campo) {
    return "Campo " + std::string(campo.rotulo);
}

// The form of a filled editor; nothing when it is right.
std::optional<std::string> erroDeForma(const Campo& campo, std::string_view texto) {
    switch (campo.tipo) {
        case Tipo::Inteiro:
            if (!inteiro(texto)) return rotulo(campo) + " deve ser um número inteiro de até 10 algarismos!";
            break;
        case Tipo::Data: {
            const std::optional<Date> d = data(texto);
            if (!d) return rotulo(campo) + " com data inválida!";
            if (d->year < kPrimeiroAno || d->year > kUltimoAno)
                return rotulo(campo) + " com data fora do intervalo de 01/01/1900 a 31/12/2099!";
            break;
        }
        case Tipo::Real:
            if (!valor(texto)) return rotulo(campo) + " com valor inválido!";
            break;
        case Tipo::Texto: {
            const std::string t = Trim(texto);
            if (!gravavel(t)) return rotulo(campo) + " com caracteres que a base de dados não aceita!";
            // The length is counted in characters by utf8::length, not in bytes, after trimming.
            if (static_cast<int>(utf8::length(t)) > campo.tamanho)
                return rotulo(campo) + " aceita no máximo " + std::to_string(campo.tamanho) + " caracteres!";
            if (!campo.opcoes.empty()) {
                bool achou = false;
                for (const Opcao& o : campo.opcoes)
                    achou = achou || o.codigo == maiusculas(t);
                if (!achou) return rotulo(campo) + " com opção inválida!";
            }
            break;
        }
    }
    return std::nullopt;
}

}  // namespace

bool EditorVazio(const Campo& campo, std::string_view texto) {
    // "__/__/____" or "   .   .   -  " counts as empty for a date or CPF editor, since only
    // separators and blanks remain.
    if (campo.tipo == Tipo::Data || !campo.mascara.empty()) {
        for (char c : texto)
            if (letraOuDigito(c)) return false;
        return true;
    }
    return EstaVazio(Trim(texto));
}

bool CpfValido(std::string_view texto) {
    std::string digitos;
    for (char c : texto) {
        if (digito(c))
            digitos.push_back(c);
        else if (c != ' ' && c != '-' && c != '.' && c != '/' && c != '_')
            return false;
    }
    if (digitos.size() != 11) return false;
    // Eleven equal digits, such as "111.111.111-11", are refused before the check digits are
    // computed.
    if (digitos.find_first_not_of(digitos[0]) == std::string::npos) return false;
    // The tenth digit must equal DigitoModulo11 of the first nine, and the eleventh must equal it
    // of the first ten.
    return DigitoModulo11(digitos.substr(0, 9)) == digitos.substr(9, 1) &&
           DigitoModulo11(digitos.substr(0, 10)) == digitos.substr(10, 1);
}

std::optional<Recusa> Verifica(const Tabela& tabela, const Registro& registro, const Registro* original) {
    auto vazio = [&](std::string_view coluna) {
        const Campo* campo = CampoDe(tabela, coluna);
        if (campo == nullptr) throw std::logic_error("rpps: coluna sem editor: " + std::string(coluna));
        return EditorVazio(*campo, textoDe(registro, coluna));
    };
    // Stops at the first rule that fails, so the order of a table's verificacoes decides which
    // message is shown.
    for (const Verificacao& v : tabela.verificacoes) {
        bool falhou = false;
        switch (v.regra) {
            case Regra::Obrigatorio:
                falhou = vazio(v.coluna);
                break;
            case Regra::ObrigatorioSe:
                // `se` names the column whose filling makes `coluna` required.
                falhou = !vazio(v.se) && vazio(v.coluna);
                break;
            case Regra::Cpf:
                // An empty CPF passes here; a missing CPF is left to the Obrigatorio rule.
                falhou = !vazio(v.coluna) && !CpfValido(textoDe(registro, v.coluna));
                break;
        }
        if (falhou) return Recusa{std::string(v.coluna), std::string(v.mensagem)};
    }
    for (const Campo& campo : tabela.campos) {
        const std::string_view texto = textoDe(registro, campo.coluna);
        if (EditorVazio(campo, texto)) continue;
        if (original != nullptr && texto == textoDe(*original, campo.coluna)) continue;
        if (auto erro = erroDeForma(campo, texto)) return Recusa{std::string(campo.coluna), std::move(*erro)};
    }
    return std::nullopt;
}

db::Param ValorDoEditor(const Campo& campo, std::string_view texto) {
    // Emptiness is tested first, so an empty date, masked or code editor is bound as NULL without
    // conversion.
    if (EditorVazio(campo, texto)) return db::Null;
    auto invalido = [&]() -> db::Param {
        throw std::invalid_argument("rpps: valor inválido em " + std::string(campo.coluna));
    };
    switch (campo.tipo) {
        case Tipo::Inteiro:
            if (auto v = inteiro(texto)) return *v;
            return invalido();
        case Tipo::Data:
            if (auto d = data(texto)) return *d;
            return invalido();
        case Tipo::Real:
            if (auto v = valor(texto)) return *v;
            return invalido();
        case Tipo::Texto:
            // The stored text can differ from what was typed: "abc " becomes "ABC".
            return maiusculas(Trim(texto));
    }
    // Reached only for a tipo outside the four cases.
    return invalido();
}

std::string TextoDoEditor(const Campo& campo, const db::Row& row, int coluna) {
    // NULL becomes empty text, which EditorVazio treats as empty and ValorDoEditor binds back as
    // NULL.
    if (row.isNull(coluna)) return {};
    switch (campo.tipo) {
        case Tipo::Data:
            return row.date(coluna).toDisplay();
        case Tipo::Real:
            // For example, 1234.5 shows as "1.234,50" once the mask's padding is trimmed.
            return Trim(ValorMascara("###.###.###.###.##0,00", row.number(coluna)));
        case Tipo::Inteiro:
        case Tipo::Texto:
            break;
    }
    return row.text(coluna);
}

}  // namespace simce::rpps
