// SPDX-License-Identifier: Proprietary
#include "validacao/Registro.h"

#include <algorithm>

#include "funcoes/Funcoes.h"

namespace simce::validacao {

namespace {

// Tests one byte against the ASCII digits only, so signs, points and spaces are all rejected.
bool digito(char c) {
    return c >= '0' && c <= '9';
}

// Empty text is not digits, so an empty field fails every check built on this; the Digitos, Zeros
// and Inteiro checks rely on that to reject "".
bool soDigitos(std::string_view t) {
    return !t.empty() && std::all_of(t.begin(), t.end(), digito);
}

// The characters a text field of the court may hold.
bool caractereSim(char c) {
    // Only upper-case letters pass: a lower-case letter or any accented byte is reported as not
    // allowed.
    if ((c >= 'A' && c <= 'Z') || digito(c) || c == ' ') return true;
    return std::string_view("/\\-_()$@%&.").find(c) != std::string_view::npos;
}

bool emBranco(std::string_view t) {
    return std::all_of(t.begin(), t.end(), [](char c) { return c == ' '; });
}

// Returns the first disallowed character as a finding shows it, or an empty string when every
// character passes; callers test for emptiness.
std::string primeiroInvalido(std::string_view t) {
    for (char c : t)
        if (!caractereSim(c)) return TextoLegivel(std::string_view(&c, 1));
    return {};
}

// Reads AAAAMMDD, so "20260131" gives 2026-01-31. A wrong length, a non-digit, a date Date rejects
// or a year below 1000 gives nothing. Callers that accept "0" test for it before calling.
std::optional<Date> dataDe(std::string_view t) {
    if (t.size() != 8 || !soDigitos(t)) return std::nullopt;
    Date d{std::stoi(std::string(t.substr(0, 4))), std::stoi(std::string(t.substr(4, 2))),
           std::stoi(std::string(t.substr(6, 2)))};
    if (!d.isValid() || d.year < 1000) return std::nullopt;
    return d;
}

// Checks AAAAMM by ranges only: "202613" fails on the month and "099912" on the year.
bool mesValido(std::string_view t) {
    if (t.size() != 6 || !soDigitos(t)) return false;
    const int ano = std::stoi(std::string(t.substr(0, 4)));
    const int mes = std::stoi(std::string(t.substr(4, 2)));
    return ano >= 1000 && mes >= 1 && mes <= 12;
}

// Takes an optional minus sign. With decimais 0 it then accepts digits only; otherwise it wants
// digits, a point and exactly decimais digits. With 2, "-1500.00" passes while "1500.0", "1500"
// and ".50" fail.
bool valorValido(std::string_view t, int decimais) {
    if (!t.empty() && t.front() == '-') t.remove_prefix(1);
    const auto ponto = t.find('.');
    if (decimais == 0) return soDigitos(t);
    if (ponto == std::string_view::npos) return false;
    return soDigitos(t.substr(0, ponto)) && t.size() - ponto - 1 == static_cast<std::size_t>(decimais) &&
           soDigitos(t.substr(ponto + 1));
}

// The kinds written between quotes. ConfereRegistro compares this with the quotes the line
// actually had before any other check of the field.
bool precisaAspas(Tipo tipo) {
    switch (tipo) {
        case Tipo::Texto:
        case Tipo::Codigo:
        case Tipo::Digitos:
        case Tipo::ComAspas:
        case Tipo::Vazio:
            return true;
        default:
            return false;
    }
}

// Appends at most one problem for the field to out; the kind decides what is checked.
// DescreveCampo fills the expected column of every finding except the period ones, which show the
// exact text wanted.
void confereSintaxe(const CampoEsquema& c, std::string_view v, const Periodo& periodo, int n,
                    std::vector<Problema>& out) {
    const std::string esperado = DescreveCampo(c);
    auto falha = [&](std::string mensagem) {
        out.push_back({n, std::move(mensagem), TextoLegivel(v), esperado});
    };
    const auto largura = static_cast<std::size_t>(c.largura);
    switch (c.tipo) {
        case Tipo::Texto:
            // An empty quoted text arrives here only when aceitaVazio is off, because
            // ConfereRegistro skips an accepted empty field before calling.
            if (v.empty()) {
                if (!c.aceitaVazio)
                    falha("TEXTO VAZIO ENTRE AS ASPAS (UM CAMPO EM BRANCO TEM " + std::to_string(c.largura) +
                          " BRANCOS)");
            } else if (v.size() > largura) {
                falha("TEXTO MAIS LONGO QUE " + std::to_string(c.largura) + " CARACTERES (" +
                      std::to_string(v.size()) + ")");
            } else if (emBranco(v) && v.size() != largura) {
                falha("CAMPO EM BRANCO COM " + std::to_string(v.size()) + " BRANCOS EM VEZ DE " +
                      std::to_string(c.largura));
            } else if (auto ruim = primeiroInvalido(v); !ruim.empty()) {
                falha("CARACTERE NÃO PERMITIDO NO TEXTO: \"" + ruim + "\"");
            }
            break;
        case Tipo::Codigo:
            if (v.size() != largura)
                falha("CÓDIGO COM " + std::to_string(v.size()) + " CARACTERES EM VEZ DE " +
                      std::to_string(c.largura));
            else if (auto ruim = primeiroInvalido(v); !ruim.empty())
                falha("CARACTERE NÃO PERMITIDO NO CÓDIGO: \"" + ruim + "\"");
            break;
        case Tipo::Digitos:
            // Exactly largura spaces is the blank form and passes; any other run of spaces fails
            // the digit test.
            if (emBranco(v) && v.size() == largura) break;
            if (!soDigitos(v))
                falha(v.empty() ? std::string("CAMPO VAZIO ENTRE AS ASPAS")
                                : std::string("O CAMPO DEVE TER SÓ DÍGITOS"));
            else if (v.size() > largura)
                falha("MAIS DE " + std::to_string(c.largura) + " DÍGITOS (" + std::to_string(v.size()) + ")");
            break;
        case Tipo::Zeros:
            if (!soDigitos(v) || v.size() != largura)
                falha("ESPERADOS " + std::to_string(c.largura) + " DÍGITOS");
            break;
        case Tipo::Inteiro: {
            // A bare empty number is accepted only when the schema allows it. A lone "-" leaves
            // nothing after the sign and fails.
            if (v.empty() && c.aceitaVazio) break;
            std::string_view sem = v;
            if (!sem.empty() && sem.front() == '-') sem.remove_prefix(1);
            if (!soDigitos(sem)) falha("NÚMERO INVÁLIDO");
            break;
        }
        case Tipo::Valor:
            if (!valorValido(v, c.largura)) falha("VALOR INVÁLIDO");
            break;
        case Tipo::Data:
            // "0" stands for no date; anything else must read as a real date.
            if (v != "0" && !dataDe(v)) falha("DATA INVÁLIDA");
            break;
        case Tipo::AnoZero:
        case Tipo::AnoUm: {
            // With exercise year 2026, AnoZero wants "202600" and AnoUm wants "202601". The
            // finding shows that text as expected instead of the kind's name.
            const std::string certo = std::to_string(periodo.ano) + (c.tipo == Tipo::AnoZero ? "00" : "01");
            if (v != certo) out.push_back({n, "DIFERENTE DO EXERCÍCIO DO ARQUIVO", TextoLegivel(v), certo});
            break;
        }
        case Tipo::Mes:
            // "0" passes only for a field that accepts it; anything else must be six digits of a
            // valid month.
            if (!(c.aceitaZero && v == "0") && !mesValido(v)) falha("MÊS INVÁLIDO");
            break;
        case Tipo::Referencia:
            if (v != periodo.texto())
                out.push_back(
                    {n, "DIFERENTE DO MÊS DE REFERÊNCIA DO ARQUIVO", TextoLegivel(v), periodo.texto()});
            break;
        case Tipo::Simples:
        case Tipo::ComAspas:
            break;
        case Tipo::Vazio:
            if (!v.empty()) falha("ESPERADO O TEXTO VAZIO");
            break;
    }
}

// Runs only after confereSintaxe added nothing for the field. A date here is therefore "0" or
// eight valid digits, and a CPF or CNPJ value has already passed its kind's checks.
void confereConteudo(const CampoEsquema& c, std::string_view v, const Campos& campos, const Periodo& periodo,
                     int n, std::vector<Problema>& out) {
    if (c.noMes && c.tipo == Tipo::Data) {
        const auto d = dataDe(v);
        // A "0" date counts as outside the month. For period 2026/01 the expected text reads "uma
        // data de 01/2026".
        if (v == "0" || (d && (d->year != periodo.ano || d->month != periodo.mes)))
            out.push_back(
                {n, "DATA FORA DO MÊS DE REFERÊNCIA", TextoLegivel(v),
                 "uma data de " + periodo.texto().substr(4, 2) + "/" + periodo.texto().substr(0, 4)});
    }
    if (c.conteudo == Conteudo::Nenhum) return;
    // Blank content is not checked, so a field of spaces only passes every content rule.
    const std::string valor = Trim(v);
    if (valor.empty()) return;
    if (c.conteudo == Conteudo::Numero) {
        // Digits with an optional sign and a point before the decimals: "1500.00", "-3", "11.5".
        std::string_view t = valor;
        // valor is not empty here, so front() is safe. "11.5" splits into "11" and "5"; "-" and
        // ".5" fail on an empty integer part, and "3." fails on empty decimals.
        if (t.front() == '-') t.remove_prefix(1);
        const auto ponto = t.find('.');
        const std::string_view inteira = t.substr(0, ponto);
        const std::string_view decimais =
            ponto == std::string_view::npos ? std::string_view{} : t.substr(ponto + 1);
        if (inteira.empty() || !soDigitos(inteira) ||
            (ponto != std::string_view::npos && (decimais.empty() || !soDigitos(decimais))))
            out.push_back({n, "VALOR QUE NÃO É UM NÚMERO", TextoLegivel(v),
                           "um número (dígitos, com ponto antes dos decimais)"});
        return;
    }
    // Without a person-type field, more than 11 digits means a CNPJ: "191" is read as a CPF and a
    // 14-digit value as a CNPJ.
    bool cnpj = c.conteudo == Conteudo::Cnpj || (c.conteudo == Conteudo::CpfOuCnpj && valor.size() > 11);
    // A campoTipoPessoa beyond the record's fields is ignored, and the length rule stands.
    if (c.campoTipoPessoa > 0 && static_cast<std::size_t>(c.campoTipoPessoa) <= campos.valores.size()) {
        const std::string tipo = Trim(campos.valores[static_cast<std::size_t>(c.campoTipoPessoa - 1)]);
        if (tipo != "1" && tipo != "2") return;  // a document that is neither (payroll, several contributors)
        cnpj = tipo == "1";
    }
    if (!soDigitos(valor)) {
        out.push_back({n, "CPF/CNPJ COM CARACTERES QUE NÃO SÃO DÍGITOS", TextoLegivel(v), "só dígitos"});
        return;
    }
    const std::size_t tamanho = cnpj ? 14 : 11;
    // A shorter value is padded with leading zeros below; a longer one cannot be padded and is
    // reported with the trimmed value.
    if (valor.size() > tamanho) {
        out.push_back({n, cnpj ? "CNPJ COM MAIS DE 14 DÍGITOS" : "CPF COM MAIS DE 11 DÍGITOS", valor,
                       std::to_string(tamanho) + " dígitos"});
        return;
    }
    // Left padding lets a short number be checked: "191" read as a CPF becomes "00000000191".
    const std::string cheio = std::string(tamanho - valor.size(), '0') + valor;
    // A number of one repeated digit, such as eleven "1"s, is rejected even when its check digits
    // would pass.
    const bool repetido = std::all_of(cheio.begin(), cheio.end(), [&](char ch) { return ch == cheio[0]; });
    if (repetido || !(cnpj ? CnpjValido(cheio) : CpfValido(cheio)))
        out.push_back(
            {n, cnpj ? "CNPJ INVÁLIDO (DÍGITOS VERIFICADORES)" : "CPF INVÁLIDO (DÍGITOS VERIFICADORES)",
             valor, cnpj ? "um CNPJ válido" : "um CPF válido"});
}

}  // namespace

// Pads the year to four digits and the month to two: ano 2026 with mes 1 gives "202601", and ano
// 26 with mes 12 gives "002612".
std::string Periodo::texto() const {
    std::string a = std::to_string(ano);
    std::string m = std::to_string(mes);
    return std::string(a.size() < 4 ? 4 - a.size() : 0, '0') + a + (m.size() < 2 ? "0" : "") + m;
}

// Accepts exactly what mesValido accepts, so a Periodo made here has a month from 1 to 12 and a
// year of at least 1000.
std::optional<Periodo> Periodo::de(std::string_view texto) {
    if (!mesValido(texto)) return std::nullopt;
    return Periodo{std::stoi(std::string(texto.substr(0, 4))), std::stoi(std::string(texto.substr(4, 2)))};
}

// Walks the line one field at a time. A quoted field ends at the next quote, so it may hold commas
// but never a quote.
std::optional<Campos> DivideRegistro(std::string_view linha, Problema* problema) {
    Campos campos;
    std::size_t pos = 0;
    // The problem names the field being read when splitting stopped, counted from 1.
    auto erro = [&](std::string mensagem) -> std::optional<Campos> {
        if (problema)
            *problema = {static_cast<int>(campos.valores.size()) + 1, std::move(mensagem),
                         TextoLegivel(linha), "campos separados por \",\", textos entre aspas"};
        return std::nullopt;
    };
    for (;;) {
        if (pos < linha.size() && linha[pos] == '"') {
            const auto fecha = linha.find('"', pos + 1);
            if (fecha == std::string_view::npos) return erro("ASPAS SEM FECHAMENTO");
            campos.valores.emplace_back(linha.substr(pos + 1, fecha - pos - 1));
            campos.comAspas.push_back(true);
            pos = fecha + 1;
            // After a closing quote only a separator or the end of the line may follow.
            if (pos < linha.size() && linha[pos] != ',') return erro("TEXTO DEPOIS DAS ASPAS DE FECHAMENTO");
        } else {
            // A bare field runs to the next comma, or to the end of the line when there is none.
            const auto fim = std::min(linha.find(',', pos), linha.size());
            const std::string_view v = linha.substr(pos, fim - pos);
            if (v.find('"') != std::string_view::npos) return erro("ASPAS NO MEIO DE UM CAMPO SEM ASPAS");
            campos.valores.emplace_back(v);
            campos.comAspas.push_back(false);
            pos = fim;
        }
        // Reaching the end right after a field ends the record. A separator at the very end adds
        // one more empty bare field, so "a," splits into "a" and "". An empty line gives one empty
        // bare field.
        if (pos >= linha.size()) return campos;
        ++pos;  // the separator
    }
}

std::vector<Problema> ConfereRegistro(const EsquemaLayout& esquema, std::string_view linha,
                                      const Periodo& periodo, Verificacao verificacao) {
    std::vector<Problema> out;
    // A layout that writes no record has an empty schema; each line of its file is reported for
    // the line as a whole.
    if (esquema.campos.empty()) {
        out.push_back({0, "ESTE LAYOUT NÃO TEM REGISTROS", TextoLegivel(linha), "arquivo sem linhas"});
        return out;
    }
    Problema problema;
    const auto campos = DivideRegistro(linha, &problema);
    if (!campos) {
        out.push_back(problema);
        return out;
    }
    const std::size_t total = campos->valores.size();
    // With a different field count the fields cannot be paired with the schema, so only the count
    // is reported.
    if (total != esquema.campos.size()) {
        out.push_back({0, "QUANTIDADE DE CAMPOS DIFERENTE DO LAYOUT", std::to_string(total),
                       std::to_string(esquema.campos.size())});
        return out;
    }
    for (std::size_t i = 0; i < total; ++i) {
        const CampoEsquema& c = esquema.campos[i];
        const std::string& v = campos->valores[i];
        const int n = static_cast<int>(i) + 1;
        const bool aspas = campos->comAspas[i];
        // A quotes mismatch ends that field's checks, since its value would otherwise be read
        // under the wrong kind.
        if (precisaAspas(c.tipo) != aspas) {
            out.push_back({n, aspas ? "O CAMPO NÃO DEVE ESTAR ENTRE ASPAS" : "O CAMPO DEVE ESTAR ENTRE ASPAS",
                           TextoLegivel(aspas ? "\"" + v + "\"" : v), DescreveCampo(c)});
            continue;
        }
        if (c.aceitaVazio && v.empty()) continue;
        const std::size_t antes = out.size();
        confereSintaxe(c, v, periodo, n, out);
        // Content is checked only when this field's syntax added nothing, so the content rules see
        // well-formed values only.
        if (out.size() == antes && verificacao == Verificacao::Completa)
            confereConteudo(c, v, *campos, periodo, n, out);
    }
    // Field 1 holds the layout code. It is compared only when it is quoted, since a bare field 1
    // was already reported by the quotes check. The matching field count means index 0 exists.
    if (campos->comAspas[0] && campos->valores[0] != esquema.codigo)
        out.push_back(
            {1, "CÓDIGO DO LAYOUT DIFERENTE DO ARQUIVO", TextoLegivel(campos->valores[0]), esquema.codigo});
    return out;
}

// Each check digit comes from DigitoModulo11: the first from the first nine digits, the second
// from those nine plus the first check digit.
bool CpfValido(std::string_view d) {
    if (d.size() != 11 || !soDigitos(d)) return false;
    return DigitoModulo11(d.substr(0, 9)) == d.substr(9, 1) &&
           DigitoModulo11(d.substr(0, 10)) == d.substr(10, 1);
}

bool CnpjValido(std::string_view d) {
    if (d.size() != 14 || !soDigitos(d)) return false;
    // The weights run down to 2 and then restart at 9. For the first check digit (n 12) they are
    // 5,4,3,2,9,8,7,6,5,4,3,2; for the second (n 13) they start at 6. A remainder of 0 or 1 gives
    // digit 0, and any other remainder r gives 11 - r.
    auto digitoCnpj = [&](std::size_t n) {
        int soma = 0;
        int peso = static_cast<int>(n) - 7;  // 5 for the first digit, 6 for the second
        for (std::size_t i = 0; i < n; ++i) {
            soma += (d[i] - '0') * peso;
            peso = peso == 2 ? 9 : peso - 1;
        }
        const int resto = soma % 11;
        return static_cast<char>('0' + (resto < 2 ? 0 : 11 - resto));
    };
    return digitoCnpj(12) == d[12] && digitoCnpj(13) == d[13];
}

std::string TextoLegivel(std::string_view bytes) {
    return FromWindows1252(bytes);
}

}  // namespace simce::validacao
