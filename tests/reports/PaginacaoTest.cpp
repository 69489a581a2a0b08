// SPDX-License-Identifier: Proprietary
// How blocks are laid out on pages: a page 1000 pixels high with a header of 100 pixels (20 on a
// page that starts with a block marked semCabecalho) and a footer of 50, so a full page holds 850
// pixels of blocks and a short-header page 930.
#include <gtest/gtest.h>

#include <QImage>

#include "reports/Relatorio.h"

namespace simce::reports {
namespace {

// Fixo gives a header of 100 or 20 and a footer of 50 on a fixed list of blocks, so each layout
// case depends only on the heights and flags of its blocks.
class Fixo : public Relatorio {
  public:
    explicit Fixo(std::vector<Bloco> blocos) : blocos_(std::move(blocos)) {}
    QPageLayout pagina() const override { return {}; }
    QString titulo() const override { return {}; }

  protected:
    std::vector<Bloco> corpo(const Medidas&) const override { return blocos_; }
    qreal alturaCabecalho(const Medidas&, bool completo) const override { return completo ? 100 : 20; }
    qreal alturaRodape(const Medidas&) const override { return 50; }

  private:
    std::vector<Bloco> blocos_;
};

// B is the short form of one case's block: its height, its group (-1 by default), whether it
// forces a new page, and whether its page may use the short header.
struct B {
    qreal altura;
    int grupo = -1;
    bool nova = false;
    bool semCabecalho = false;
};

using Paginas = std::vector<std::vector<std::size_t>>;

// Returns, for each page, the indices of the blocks placed on it. The 200 by 1000 image sets the
// page height of 1000 that every number in these cases assumes.
Paginas distribui(const std::vector<B>& specs) {
    std::vector<Bloco> blocos;
    for (const B& s : specs) {
        Bloco b;
        b.altura = s.altura;
        b.grupo = s.grupo;
        b.novaPagina = s.nova;
        b.semCabecalho = s.semCabecalho;
        blocos.push_back(b);
    }
    QImage pagina(200, 1000, QImage::Format_RGB32);
    return Fixo(blocos).distribuicao(pagina);
}

TEST(Paginacao, LaysBlocksOutOnPages) {
    struct Caso {
        const char* nome;
        std::vector<B> blocos;
        Paginas esperado;
    };
    // Worked numbers: 400+400 = 800 fits in 850, and a third 400 would make 1200. In the group
    // case 400+300+300 = 1000 > 850, so both 300s move. With the short header 900+30 = 930 fits
    // exactly, but under the full header 900 > 850 already stands alone.
    const Caso casos[] = {
        {"fills a page, then the next", {{400}, {400}, {400}}, {{0, 1}, {2}}},
        {"a group that does not fit moves whole", {{400}, {300, 1}, {300, 1}}, {{0}, {1, 2}}},
        {"a group taller than a page flows", {{400}, {300, 1}, {700, 1}}, {{0, 1}, {2}}},
        {"two groups side by side", {{300, 1}, {300, 1}, {300, 2}, {300, 2}}, {{0, 1}, {2, 3}}},
        {"a block that starts a page", {{100}, {100, -1, true}}, {{0}, {1}}},
        {"a short header leaves room", {{900, -1, false, true}, {30, -1, false, true}}, {{0, 1}}},
        {"the full header does not", {{900}, {30}}, {{0}, {1}}},
        {"a block taller than a page stands alone", {{100}, {2000}, {100}}, {{0}, {1}, {2}}},
        {"nothing to print still makes a page", {}, {{}}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(distribui(c.blocos), c.esperado) << c.nome;
}

// Five blocks of 400 at two per 850-pixel page fill pages of 2, 2 and 1, giving 3.
TEST(Paginacao, CountsPages) {
    std::vector<Bloco> blocos(5);
    for (auto& b : blocos)
        b.altura = 400;
    QImage pagina(200, 1000, QImage::Format_RGB32);
    EXPECT_EQ(Fixo(blocos).contaPaginas(pagina), 3);
}

}  // namespace
}  // namespace simce::reports
