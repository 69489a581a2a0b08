// SPDX-License-Identifier: Proprietary
#include "layouts/Gestores.h"

#include <map>

namespace simce::layouts {

namespace {

// Unit codes compare as the database compares text: trailing blanks do not count.
std::string_view withoutTrailingBlanks(std::string_view text) {
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

struct Gestores {
    bool lidos = false;
    std::map<std::string, Gestor, std::less<>> porUnidade;
};

// The first row of a code in the table's natural order is the row a query by that code returns
// first: both read the table in record order, whether through the code's index or not.
void carrega(engine::LayoutContext& c, Gestores& gestores) {
    gestores.lidos = true;
    db::Statement statement(c.database(), R"sql(SELECT * FROM TCMCE_GEST)sql");
    db::Cursor cursor = c.open(statement, {});
    while (cursor.next()) {
        const db::Row& row = cursor.row();
        if (row.isNull("CODLO")) continue;  // matches no code
        const std::string codlo(withoutTrailingBlanks(row.text("CODLO")));
        if (gestores.porUnidade.count(codlo) != 0) continue;
        gestores.porUnidade.emplace(codlo, Gestor{.cpf = row.text("CPF"),
                                                  .nome = row.text("NOME"),
                                                  .ingresso = row.text("INGRESSO"),
                                                  .vinculo = row.text("VINCULO"),
                                                  .nomeacao = row.text("NOMEACAO")});
    }
}

}  // namespace

const Gestor& GestorDe(engine::LayoutContext& c, std::string_view codlo) {
    static const Gestor nenhum;
    Gestores& gestores = c.store<Gestores>();
    if (!gestores.lidos) carrega(c, gestores);
    auto it = gestores.porUnidade.find(withoutTrailingBlanks(codlo));
    return it == gestores.porUnidade.end() ? nenhum : it->second;
}

}  // namespace simce::layouts
