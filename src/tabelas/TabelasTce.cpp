// SPDX-License-Identifier: Proprietary
#include "tabelas/TabelasTce.h"

#include <algorithm>
#include <map>
#include <set>

#include "datapacket/DataPacket.h"
#include "funcoes/Funcoes.h"
#include "funcoes/Utf8.h"

namespace simce::tabelas {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kCampoCodigo = "CODIGO";
constexpr std::string_view kCampoDescricao = "DESCRICAO";

// The right end loses only ' ' characters, one at a time; the left end goes through
// TrimEsquerdaEspacos. Codes and descriptions from both the data file and the text form pass
// through here before they are compared or stored.
std::string semBrancos(std::string_view texto) {
    std::string t = TrimEsquerdaEspacos(texto);
    while (!t.empty() && t.back() == ' ')
        t.pop_back();
    return t;
}

// True only when every decoded character is valid. LeTexto uses this on the whole text, so a
// single bad byte anywhere sends the entire file through the Windows-1252 conversion.
bool utf8Valido(std::string_view bytes) {
    bool valido = true;
    utf8::forEach(bytes, [&](const utf8::Char& c) { valido = valido && c.valid; });
    return valido;
}

// Upper case for the comparison of the search: a-z and the accented letters of Latin-1.
std::string maiusculas(std::string_view texto) {
    std::string out;
    utf8::forEach(texto, [&](const utf8::Char& c) {
        // Bytes that do not decode are copied unchanged, so they still compare byte for byte in
        // the search.
        if (!c.valid) {
            out.append(c.bytes);
        } else if (c.code >= 'a' && c.code <= 'z') {
            // For an ASCII letter, subtracting 32 gives the capital: 'a' (97) becomes 'A' (65).
            out += static_cast<char>(c.code - 32);
        } else if (c.code >= 0xE0 && c.code <= 0xFE && c.code != 0xF7) {
            // In Latin-1, each accented small letter sits 0x20 above its capital, so U+00E9 'é'
            // becomes U+00C9 'É'. U+00F7, the division sign, has no case and is left alone.
            utf8::append(out, c.code - 0x20);
        } else {
            out.append(c.bytes);
        }
    });
    return out;
}

std::string nomeDe(const fs::path& arquivo) {
    return platform::pathToUtf8(arquivo);
}

// Why a line cannot be read in fixed columns; empty when it can.
std::string defeitoDaLinha(std::string_view linha) {
    std::string defeito;
    utf8::forEach(linha, [&](const utf8::Char& c) {
        // Only the first defect is kept; once one is found, every later character returns at once.
        if (!defeito.empty()) return;
        // The control test covers C0 controls, DEL, the C1 range 0x80–0x9F and any byte that does
        // not decode. A CR at the end of the line was already removed by LeTexto, so it never
        // reaches here.
        if (c.code == '\t')
            defeito = "tem uma tabulação: as colunas são de largura fixa (código nos caracteres 1 a 20)";
        else if (c.code < 0x20 || (c.code >= 0x7F && c.code <= 0x9F) || !c.valid)
            defeito = "tem um caractere de controle (não é um arquivo de texto?)";
    });
    return defeito;
}

// Why a code read from characters 1 to 20 cannot be one; empty when it can. A blank inside it or a
// separator (";", ",", "|") means the line is in another form (a CSV line, a description that
// starts before character 21) and its columns would be read wrong. Any other character is kept, so
// that every code the table can hold comes back from its text form.
std::string defeitoDoCodigo(std::string_view codigo) {
    // Checking byte by byte is enough: ' ', ';', ',' and '|' are ASCII and cannot occur inside a
    // multi-byte UTF-8 sequence. The code was already trimmed, so any blank found here lies
    // between other characters.
    for (char c : codigo) {
        if (c == ' ')
            return "o código (caracteres 1 a 20) tem um branco no meio: as colunas são de largura fixa, a "
                   "descrição começa no caractere 21";
        if (c == ';' || c == ',' || c == '|')
            return std::string("o código (caracteres 1 a 20) tem o separador \"") + c +
                   "\": o arquivo está em outro formato (CSV?), não em colunas de largura fixa";
    }
    return {};
}

}  // namespace

std::optional<Lista> ListaDeNome(std::string_view nome) {
    // The match is exact and covers only kExtraOrcamentaria and kFonteRecurso, so "extra_orc"
    // gives nothing.
    for (const Lista& l : {kExtraOrcamentaria, kFonteRecurso})
        if (l.nome == nome) return l;
    return std::nullopt;
}

fs::path ArquivoDeDados(const fs::path& pasta, const Lista& lista) {
    return pasta / platform::pathFromUtf8(std::string(lista.arquivo));
}

fs::path ArquivoTexto(const fs::path& pasta, const Lista& lista) {
    std::string nome(lista.arquivo);
    // Takes "TCMCE_EXTRA_ORC.XML" to "TCMCE_EXTRA_ORC.TXT". The name must have at least three
    // characters for this replacement.
    nome.replace(nome.size() - 3, 3, "TXT");
    return pasta / platform::pathFromUtf8(nome);
}

Leitura LeTabela(const fs::path& arquivo) {
    Leitura out;
    const platform::FileRead lido = platform::readRegularFile(arquivo);
    // A missing file returns the default Leitura: estado Ausente and an empty motivo. Importa
    // relies on this state to tell "no data file" apart from "unreadable".
    if (lido.problem == platform::ReadProblem::Missing) return out;
    // Set before the remaining checks so that every early return below reports Ilegivel. Only the
    // last step switches the state to Lido.
    out.estado = EstadoDoArquivo::Ilegivel;
    if (!lido.ok()) {
        out.motivo = lido.reason;
        return out;
    }
    const std::optional<datapacket::DataPacket> pacote = datapacket::DataPacket::fromXml(lido.bytes);
    if (!pacote) {
        out.motivo = "O arquivo " + nomeDe(arquivo) +
                     " não está no formato XML que este programa lê (pode estar no formato binário ou "
                     "danificado).";
        return out;
    }
    // Both columns must be present; any other columns in the packet are ignored.
    if (pacote->fieldIndex(kCampoCodigo) < 0 || pacote->fieldIndex(kCampoDescricao) < 0) {
        out.motivo = "O arquivo " + nomeDe(arquivo) + " não tem as colunas CODIGO e DESCRICAO.";
        return out;
    }
    // Rows keep the packet's order. Empty or repeated codes are not checked here.
    for (const auto& linha : pacote->rows())
        out.codigos.push_back({semBrancos(pacote->cell(linha, kCampoCodigo)),
                               semBrancos(pacote->cell(linha, kCampoDescricao))});
    out.estado = EstadoDoArquivo::Lido;
    return out;
}

std::string TabelaXml(const std::vector<Codigo>& codigos) {
    // The widths 20 and 250 match the text columns, so every row LeTexto accepts fits the data
    // file.
    datapacket::DataPacket pacote(
        {{std::string(kCampoCodigo), datapacket::FieldType::Text, kLarguraCodigo},
         {std::string(kCampoDescricao), datapacket::FieldType::Text, kLarguraDescricao}});
    for (const Codigo& c : codigos)
        pacote.append({c.codigo, c.descricao});
    return pacote.toXml();
}

platform::FileOutcome GravaTabela(const fs::path& arquivo, const std::vector<Codigo>& codigos) {
    // A table of the court shared by every user of the data folder: the permissions of the file it
    // replaces are kept.
    return platform::writeFileAtomically(arquivo, TabelaXml(codigos));
}

TextoLido LeTexto(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    const std::string texto = utf8Valido(bytes) ? std::string(bytes) : FromWindows1252(bytes);
    TextoLido out;
    // Each accepted code maps to the first line that had it, which the duplicate message needs.
    std::map<std::string, int> linhaDoCodigo;
    std::size_t inicio = 0;
    while (inicio < texto.size()) {
        // A last line without LF ends at the end of the text. A final LF adds no empty line,
        // because inicio then equals the size and the loop stops: "A\nB\n" counts 2 lines.
        std::size_t fim = texto.find('\n', inicio);
        if (fim == std::string::npos) fim = texto.size();
        std::string_view linha(texto.data() + inicio, fim - inicio);
        inicio = fim + 1;
        // The count is taken before any skip, so the numbers in recusadas match the file's own
        // line numbers, blank lines included.
        ++out.linhas;
        if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
        if (EstaVazio(linha)) continue;
        if (std::string defeito = defeitoDaLinha(linha); !defeito.empty()) {
            out.recusadas.push_back({out.linhas, std::move(defeito)});
            continue;
        }
        // The code comes from characters 1 to 20 and the description from 21 for up to 250
        // characters; anything past character 270 is never read.
        Codigo c{semBrancos(SubTexto(linha, 1, kLarguraCodigo)),
                 semBrancos(SubTexto(linha, kLarguraCodigo + 1, kLarguraDescricao))};
        // This catches a line whose first 20 characters are blank but which has text further on.
        if (c.codigo.empty()) {
            out.recusadas.push_back({out.linhas, "não tem código nos caracteres 1 a 20"});
            continue;
        }
        if (std::string defeito = defeitoDoCodigo(c.codigo); !defeito.empty()) {
            out.recusadas.push_back({out.linhas, std::move(defeito)});
            continue;
        }
        if (auto [antes, novo] = linhaDoCodigo.try_emplace(c.codigo, out.linhas); !novo) {
            out.recusadas.push_back(
                {out.linhas, "o código " + c.codigo + " já está na linha " + std::to_string(antes->second)});
            continue;
        }
        out.codigos.push_back(std::move(c));
    }
    return out;
}

std::string EscreveTexto(const std::vector<Codigo>& codigos) {
    // Each line is 270 characters before conversion and ends with CR LF, a form LeTexto reads
    // back.
    std::string out;
    for (const Codigo& c : codigos)
        out += ToWindows1252(TextoLargura(c.codigo, kLarguraCodigo) +
                             TextoLargura(c.descricao, kLarguraDescricao)) +
               "\r\n";
    return out;
}

bool DescricaoContem(const Codigo& codigo, std::string_view texto) {
    // A blank search text matches every row before any case folding happens; otherwise both sides
    // are upper-cased the same way.
    if (EstaVazio(texto)) return true;
    return maiusculas(codigo.descricao).find(maiusculas(texto)) != std::string::npos;
}

std::vector<Codigo> LinhasParaTexto(std::vector<Codigo> linhas, const std::vector<Codigo>& extras) {
    // Ordering is by byte comparison of the code strings, so "10" comes before "9". stable_sort
    // keeps rows with equal codes in their given order.
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const Codigo& a, const Codigo& b) { return a.codigo < b.codigo; });
    // Repeated codes among the rows themselves are kept. The set only stops an extra from
    // repeating a code that is already present.
    std::set<std::string> vistos;
    for (const Codigo& c : linhas)
        vistos.insert(c.codigo);
    for (const Codigo& e : extras) {
        const std::string codigo = semBrancos(e.codigo);
        // insert().second is false for a code already seen. As a result, the first of several
        // equal extras wins, and empty codes are skipped.
        if (codigo.empty() || !vistos.insert(codigo).second) continue;
        linhas.push_back({codigo, semBrancos(e.descricao)});
    }
    return linhas;
}

Importacao Importa(const fs::path& texto, const fs::path& dados, bool substituiIlegivel) {
    Importacao out;
    const platform::FileRead lido = platform::readRegularFile(texto);
    // A missing text file is reported before the data file is even read.
    if (lido.problem == platform::ReadProblem::Missing) {
        out.resultado = ResultadoDaImportacao::TextoAusente;
        out.motivo = "Arquivo TXT não foi encontrado na pasta Escolhida. Verifique!";
        return out;
    }
    // The data file is checked before the text file's read error, so a missing data file is
    // reported first.
    const Leitura atual = LeTabela(dados);
    if (atual.estado == EstadoDoArquivo::Ausente) {
        out.resultado = ResultadoDaImportacao::DadosAusentes;
        out.motivo =
            "Arquivo " + nomeDe(dados) + " não foi encontrado na pasta Padrão do Banco de Dados. Verifique!";
        return out;
    }
    if (!lido.ok()) {
        out.resultado = ResultadoDaImportacao::FalhaAoLer;
        out.motivo = lido.reason;
        return out;
    }
    // With substituiIlegivel set, the unreadable file is overwritten below and its content is
    // never examined again.
    if (atual.estado == EstadoDoArquivo::Ilegivel && !substituiIlegivel) {
        out.resultado = ResultadoDaImportacao::DadosIlegiveis;
        out.motivo = atual.motivo;
        return out;
    }
    // The text is parsed only after every earlier check has passed.
    TextoLido linhas = LeTexto(lido.bytes);
    out.recusadas = std::move(linhas.recusadas);
    // A refused line means the file is not what the user thinks it is (another form, another
    // encoding, columns shifted): the table is replaced by a clean file only.
    if (!out.recusadas.empty()) {
        out.resultado = ResultadoDaImportacao::NadaAImportar;
        out.motivo = "O arquivo " + nomeDe(texto) + " tem " + std::to_string(out.recusadas.size()) +
                     " linha(s) que não podem ser importadas. A tabela não foi alterada; corrija as linhas "
                     "abaixo e importe de novo.";
        return out;
    }
    // For example, a file made only of blank lines, or one with no bytes at all.
    if (linhas.codigos.empty()) {
        out.resultado = ResultadoDaImportacao::NadaAImportar;
        out.motivo = "O arquivo " + nomeDe(texto) +
                     " não tem nenhuma linha que possa ser importada. A tabela não foi alterada.";
        return out;
    }
    // On failure the previous data file stays as it was, and importados stays 0.
    if (platform::FileOutcome gravado = GravaTabela(dados, linhas.codigos); !gravado) {
        out.resultado = ResultadoDaImportacao::FalhaAoGravar;
        out.motivo = gravado.error;
        return out;
    }
    // resultado keeps its default value, Importado, only on this path.
    out.importados = static_cast<int>(linhas.codigos.size());
    return out;
}

}  // namespace simce::tabelas
