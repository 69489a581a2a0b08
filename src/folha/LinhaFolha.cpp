// SPDX-License-Identifier: Proprietary
#include "folha/LinhaFolha.h"

namespace simce::folha {

namespace {

// Blanks and control characters. Bytes of multi-byte UTF-8 characters are never blanks.
bool branco(char c) {
    return static_cast<unsigned char>(c) <= ' ' || c == '\x7f';
}

std::string_view aparado(std::string_view text) {
    while (!text.empty() && branco(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && branco(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace

ItensDaLinha DivideLinha(std::string_view linha) {
    ItensDaLinha out;
    std::size_t pos = 0;
    const std::size_t n = linha.size();
    for (;;) {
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
            while (pos < n && branco(linha[pos]))
                ++pos;
            if (pos < n && linha[pos] != ',') {
                out.erro = "o item " + std::to_string(numero) + " tem texto depois das aspas de fechamento";
                return out;
            }
            out.itens.push_back(std::move(item));
        } else {
            const std::size_t fim = linha.find(',', pos);
            const std::size_t ate = fim == std::string_view::npos ? n : fim;
            out.itens.emplace_back(aparado(linha.substr(pos, ate - pos)));
            pos = ate;
        }
        if (pos >= n) return out;
        ++pos;  // the comma
        if (pos >= n) {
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
    if (const std::size_t virgula = out.find(','); virgula != std::string::npos) out.erase(virgula, 1);
    return std::string(aparado(out));
}

}  // namespace simce::folha
