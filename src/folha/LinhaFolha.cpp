// SPDX-License-Identifier: Proprietary
#include "folha/LinhaFolha.h"

namespace simce::folha {

namespace {

// Blanks and control characters. Bytes above 127 (Windows-1252 letters, parts of UTF-8 characters)
// are never blanks.
bool branco(char c) {
    // The cast to unsigned char keeps bytes above 127 from reading as negative, which would
    // otherwise make them count as blanks.
    return static_cast<unsigned char>(c) <= ' ' || c == '\x7f';
}

std::string_view aparado(std::string_view text) {
    while (!text.empty() && branco(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && branco(text.back()))
        text.remove_suffix(1);
    return text;
}

bool temQuebra(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

// Each pass of the loop reads one item, either quoted or plain, and leaves pos on the comma that
// ends it or at the end of the line.
ItensDaLinha DivideLinha(std::string_view linha, std::size_t maxItens) {
    ItensDaLinha out;
    std::size_t pos = 0;
    const std::size_t n = linha.size();
    // Every item begins here, so that no line gets past the limit, however long it is.
    auto comeca = [&]() {
        // When the limit is reached, the items gathered so far are dropped, so the caller gets
        // either the whole line or nothing. For example, with maxItens 3, "a,b,c,d" fails as the
        // fourth item begins.
        if (out.itens.size() < maxItens) return true;
        out.erro = "a linha tem mais de " + std::to_string(maxItens) + " itens";
        out.excedeLimite = true;
        out.itens.clear();
        return false;
    };
    for (;;) {
        if (!comeca()) return out;
        // Leading blanks are skipped so that a quote after blanks still opens a quoted item. A
        // plain item would lose them when it is trimmed anyway.
        while (pos < n && branco(linha[pos]) && linha[pos] != ',')
            ++pos;
        const std::size_t numero = out.itens.size() + 1;
        if (pos < n && linha[pos] == '"') {
            std::string item;
            ++pos;
            bool fechado = false;
            while (pos < n) {
                if (linha[pos] == '"') {
                    if (pos + 1 < n && linha[pos + 1] == '"') {
                        item += '"';
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    fechado = true;
                    break;
                }
                item += linha[pos++];
            }
            if (!fechado) {
                out.erro = "o item " + std::to_string(numero) + " abre aspas e não as fecha";
                return out;
            }
            // Breaks are looked for only once the quotes are closed, so a missing closing quote is
            // reported first.
            if (temQuebra(item)) {
                out.erro =
                    "o item " + std::to_string(numero) + " tem uma quebra de linha (CR ou LF) entre as aspas";
                return out;
            }
            while (pos < n && branco(linha[pos]))
                ++pos;
            // After the closing quote, only blanks may come before the comma or the end: "\"a\" b"
            // is refused.
            if (pos < n && linha[pos] != ',') {
                out.erro = "o item " + std::to_string(numero) + " tem texto depois das aspas de fechamento";
                return out;
            }
            out.itens.push_back(std::move(item));
        } else {
            const std::size_t fim = linha.find(',', pos);
            const std::size_t ate = fim == std::string_view::npos ? n : fim;
            const std::string_view item = aparado(linha.substr(pos, ate - pos));
            if (temQuebra(item)) {
                out.erro = "o item " + std::to_string(numero) +
                           " tem uma quebra de linha (CR ou LF) no meio do texto";
                return out;
            }
            out.itens.emplace_back(item);
            pos = ate;
        }
        if (pos >= n) return out;
        ++pos;  // the comma
        // A comma that ends the line still passes through the limit check, so "a," gives "a" and a
        // trailing empty item.
        if (pos >= n) {
            if (!comeca()) return out;
            out.itens.emplace_back();
            return out;
        }
    }
}

bool LinhaEmBranco(std::string_view linha) {
    return aparado(linha).empty();
}

std::string LimpaItem(std::string_view item) {
    std::string out(item);
    // Only the first comma goes, and the trimming comes after it: " 1,5 " becomes "15".
    if (const std::size_t virgula = out.find(','); virgula != std::string::npos) out.erase(virgula, 1);
    return std::string(aparado(out));
}

bool LinhasDoArquivo::proxima(std::string_view& linha, long& numero) {
    if (pos_ >= bytes_.size()) return false;
    // inicio_ is taken before pos_ moves, so inicio() points at the first byte of the line just
    // returned.
    inicio_ = pos_;
    std::size_t fim = bytes_.find_first_of("\r\n", pos_);
    if (fim == std::string_view::npos) {
        linha = bytes_.substr(pos_);
        pos_ = bytes_.size();
    } else {
        linha = bytes_.substr(pos_, fim - pos_);
        pos_ = fim + 1;
        if (bytes_[fim] == '\r' && pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
    }
    // Blank lines are counted too, so numbers match the file's own lines.
    numero = ++numero_;
    return true;
}

}  // namespace simce::folha
