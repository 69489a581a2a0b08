// SPDX-License-Identifier: Proprietary
#include "reports/RelatorioOficio.h"

#include <QPainter>

#include <algorithm>

#include "funcoes/Funcoes.h"
#include "reports/Formatos.h"

namespace simce::reports {

namespace {

// Point sizes: 8 for the file list, 10 for the page header and the closing part.
constexpr qreal kCorpo = 8;  // points
constexpr qreal kCabecalho = 10;

void linha(QPainter& painter, qreal x1, qreal y, qreal x2) {
    painter.drawLine(QPointF(x1, y), QPointF(x2, y));
}

}  // namespace

// The leading tab is expanded when drawn, because the callers pass Qt::TextExpandTabs.
std::string TextoDoOficio(const std::string& cidade) {
    return "\tEnvio ao T.C.M. o conteúdo da documentação do município de " + cidade +
           " através de arquivos digitais gravados em mídia eletrônica, em conformidade com o artigo 42 da "
           "Constituição Estadual. As mídias originais e as cópias de segurança, em igual quantidade, "
           "identificadas, respectativamente, por ORIGINAL e BACKUP, armazenam o seguinte conteúdo:";
}

// Trims each name and skips blank ones. A name equal to an earlier one ignoring case is dropped,
// so the first spelling wins. Example: "Prefeitura X" and " PREFEITURA X " give one entry.
QStringList EntidadesDoOficio(const std::vector<engine::EntidadeRow>& entidades) {
    // The consolidated row carries the prefeitura's name, and the prefeitura is also an entity of
    // the run: each entity is named once.
    QStringList nomes;
    for (const engine::EntidadeRow& e : entidades) {
        const QString nome = Q(Trim(e.nome));
        if (nome.isEmpty()) continue;
        const bool repetido = std::any_of(nomes.begin(), nomes.end(), [&](const QString& n) {
            return n.compare(nome, Qt::CaseInsensitive) == 0;
        });
        if (!repetido) nomes << nome;
    }
    return nomes;
}

QPageLayout RelatorioOficio::pagina() const {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(kMargemMinima, kMargemMinima, kMargemMinima, kMargemMinima),
                       QPageLayout::Millimeter);
}

QString RelatorioOficio::titulo() const {
    return QStringLiteral("Ofício");
}

// alturaCabecalho measures this same string and pintaCabecalho draws it, so the reserved height
// matches the drawn text.
QString RelatorioOficio::paragrafo() const {
    return Recuo(Q(TextoDoOficio(dados_.cabecalho.cidade)));
}

// Edges from the left: group 0, line count 28 mm, file 42 mm, description 67 mm, amount at 67 mm
// plus the description width, end at the usable width. With 180 mm usable the description is 180 -
// 111 = 69 mm, so the amount column spans 136–180 mm. The description never drops below 40 mm.
RelatorioOficio::Colunas RelatorioOficio::colunas(const Medidas& m) const {
    // Widths in millimetres on the 180 mm of an A4 page inside its margins; the description takes
    // what a narrower page leaves.
    const qreal fim = m.largura();
    const qreal descricao = std::max(m.mm(40), fim - m.mm(28 + 14 + 25 + 44));
    return Colunas{0, m.mm(28), m.mm(42), m.mm(67), m.mm(67) + descricao, fim};
}

// The two heights mirror pintaCabecalho. The continuation header is the ofício row plus the date
// and a blank (3 lines). The full header adds "1ª VIA" and SENHOR (5 lines in all), the paragraph,
// blank/OBS/blank (3), and the titles with 2 mm for the rule under them.
qreal RelatorioOficio::alturaCabecalho(const Medidas& m, bool completo) const {
    const qreal linhaCab = m.alturaLinha(m.fonte(kCabecalho));
    if (!completo) return linhaCab * 3;  // ofício and page, date, blank
    return linhaCab * 5                  // via, ofício, date, blank, SENHOR
           + m.alturaTexto(m.fonte(kCabecalho), m.largura(), paragrafo())  // paragraph
           + linhaCab * 3                                                  // blank, OBS., blank
           + m.alturaLinha(m.fonte(kCorpo, true)) + m.mm(2);               // column titles
}

void RelatorioOficio::pintaCabecalho(QPainter& painter, const Medidas& m, const QRectF& area, int pagina,
                                     int total, bool completo) const {
    const QFont normal = m.fonte(kCabecalho);
    const QFont negrito = m.fonte(kCabecalho, true);
    const qreal h = m.alturaLinha(normal);
    qreal y = area.top();
    painter.setFont(normal);
    // The page number goes right-aligned on the first row, sharing that row with "1ª VIA" or the
    // ofício number.
    painter.drawText(QRectF(0, y, area.width(), h), Qt::AlignRight | Qt::AlignVCenter,
                     Q(PaginaDe(pagina, total)));
    const auto numeroEData = [&] {
        painter.setFont(normal);
        painter.drawText(QRectF(0, y, area.width(), h), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("Ofício nº. ______/ _____"));
        y += h;
        painter.drawText(QRectF(0, y, area.width(), h), Qt::AlignRight | Qt::AlignVCenter,
                         Q(dados_.cabecalho.cidade + ", " + DataPorExtenso(dados_.data)));
        // The date line plus one blank line.
        y += 2 * h;
    };
    // A continuation page still says which letter it belongs to.
    if (!completo) {
        numeroEData();
        return;
    }
    painter.setFont(negrito);
    painter.drawText(QRectF(0, y, area.width() / 2, h), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("1ª. VIA"));
    y += h;
    numeroEData();
    painter.setFont(negrito);
    painter.drawText(QRectF(0, y, area.width(), h), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("SENHOR PRESIDENTE,"));
    y += h;
    painter.setFont(normal);
    const qreal hp = m.alturaTexto(normal, area.width(), paragrafo());
    painter.drawText(QRectF(0, y, area.width(), hp), Qt::TextWordWrap | Qt::TextExpandTabs, paragrafo());
    y += hp + h;
    painter.drawText(
        QRectF(0, y, area.width(), h), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("OBS.: Envio do tipo DOCUMENTAÇÃO MENSAL ( conforme manual do SIM 2011, item 4.7)"));
    y += 2 * h;
    const QFont titulos = m.fonte(kCorpo, true);
    const qreal ht = m.alturaLinha(titulos);
    const Colunas c = colunas(m);
    painter.setFont(titulos);
    // Each title is clipped 1 mm before the next column edge.
    auto titulo = [&](qreal x1, qreal x2, const char* texto, Qt::Alignment align) {
        painter.drawText(QRectF(x1, y, x2 - x1 - m.mm(1), ht), align | Qt::AlignVCenter,
                         QString::fromUtf8(texto));
    };
    titulo(c.grupo, c.linhas, "Arquivos por Grupo", Qt::AlignLeft);
    titulo(c.linhas, c.arquivo, "Nº lin.", Qt::AlignLeft);
    titulo(c.arquivo, c.descricao, "Nome Arquivo", Qt::AlignLeft);
    titulo(c.descricao, c.somatorio, "Descrição do Arquivo", Qt::AlignLeft);
    titulo(c.somatorio, c.fim, "Somatório", Qt::AlignLeft);
    painter.setPen(QPen(Qt::black, m.mm(0.3)));
    linha(painter, 0, y + ht + m.mm(0.8), area.width());
}

std::vector<Bloco> RelatorioOficio::corpo(const Medidas& m) const {
    std::vector<Bloco> blocos;
    const QFont normal = m.fonte(kCorpo);
    const QFont negrito = m.fonte(kCorpo, true);
    const qreal h = m.alturaLinha(normal);
    const Colunas c = colunas(m);
    const qreal folga = m.mm(1);
    const qreal larguraValor = m.mm(21);

    // The amount and its note (word-wrapped) in the last column.
    const qreal xObs = c.somatorio + larguraValor + folga;
    // At least one line, even when the note is empty.
    auto alturaValor = [=](const engine::OficioRow& r) {
        return std::max(h, m.alturaTexto(normal, c.fim - xObs, Quebravel(Q(r.obs))));
    };
    auto pintaValor = [=](QPainter& p, qreal y, qreal altura, const engine::OficioRow& r) {
        p.setFont(normal);
        p.drawText(QRectF(c.somatorio, y, larguraValor, h), Qt::AlignRight | Qt::AlignTop,
                   Q(FormataMoeda(r.valor)));
        p.drawText(QRectF(xObs, y, c.fim - xObs, altura), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   Quebravel(Q(r.obs)));
    };

    const auto& rows = dados_.linhas;
    int grupoArquivo = 0;
    // Rows of one extension, and of one file within it, must be consecutive; otherwise they are
    // listed again as a new extension or file.
    for (std::size_t i = 0; i < rows.size();) {
        // One extension.
        const std::string tipo = rows[i].tipo;
        const bool primeiroGrupo = i == 0;
        bool primeiraDoTipo = true;
        while (i < rows.size() && rows[i].tipo == tipo) {
            // One file: its header row, then the detail rows that carry further amounts.
            const engine::OficioRow& r0 = rows[i];
            const QString descricao = Quebravel(Q(r0.descricao));
            // A file row shows its amount when the amount is positive, or when its ordem is 2 even
            // if the amount is zero.
            const bool mostraValor = r0.valor > 0 || r0.ordem == 2;
            // The tallest of one line, the wrapped description and the amount with its note, plus
            // 0.8 mm.
            const qreal alturaArquivo =
                std::max({h, m.alturaTexto(normal, c.somatorio - c.descricao - folga, descricao),
                          mostraValor ? alturaValor(r0) : h}) +
                m.mm(0.8);
            const bool comTipo = primeiraDoTipo;
            // A rule separates each extension from the previous one, but none sits above the
            // first; it takes 1.5 mm.
            const bool regua = primeiraDoTipo && !primeiroGrupo;
            Bloco cabecalho;
            cabecalho.altura = alturaArquivo + (regua ? m.mm(1.5) : 0);
            cabecalho.grupo = grupoArquivo;
            cabecalho.pinta = [=](QPainter& p, const QRectF& area) {
                qreal y = area.top();
                if (regua) {
                    p.setPen(QPen(Qt::black, m.mm(0.2)));
                    linha(p, 0, y + m.mm(0.6), area.width());
                    y += m.mm(1.5);
                }
                // The extension name is printed only beside its first file.
                if (comTipo) {
                    p.setFont(negrito);
                    p.drawText(QRectF(c.grupo, y, c.linhas - c.grupo - folga, h),
                               Qt::AlignLeft | Qt::AlignTop, Q(tipo));
                }
                p.setFont(normal);
                p.drawText(QRectF(c.linhas, y, c.arquivo - c.linhas - folga, h), Qt::AlignLeft | Qt::AlignTop,
                           Q(PreencheZeros(std::to_string(r0.linhas), 6)));
                p.drawText(QRectF(c.arquivo, y, c.descricao - c.arquivo - folga, h),
                           Qt::AlignLeft | Qt::AlignTop, Q(r0.arquivo));
                p.drawText(QRectF(c.descricao, y, c.somatorio - c.descricao - folga, alturaArquivo),
                           Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, descricao);
                if (mostraValor) pintaValor(p, y, alturaArquivo, r0);
            };
            blocos.push_back(std::move(cabecalho));
            primeiraDoTipo = false;

            const std::string arquivo = r0.arquivo;
            // This loop moves i past the whole file, which ends the while loop. Rows with ordem up
            // to 2 get no detail block, and each later row gets its own amount line.
            for (; i < rows.size() && rows[i].tipo == tipo && rows[i].arquivo == arquivo; ++i) {
                const engine::OficioRow& r = rows[i];
                if (r.ordem <= 2) continue;
                Bloco detalhe;
                // A detail block is its amount and note plus 0.5 mm.
                detalhe.altura = alturaValor(r) + m.mm(0.5);
                detalhe.grupo = grupoArquivo;
                detalhe.pinta = [=](QPainter& p, const QRectF& area) {
                    pintaValor(p, area.top(), area.height(), r);
                };
                blocos.push_back(std::move(detalhe));
            }
            // The file row and its detail blocks share one grupo value; the next file gets the
            // next one.
            ++grupoArquivo;
        }
    }

    // The closing part follows the list on its page when it fits there, and otherwise moves whole
    // to a page of its own: the signatures are never separated from the text they sign.
    const int grupoFecho = grupoArquivo;
    const QFont fecho = m.fonte(kCabecalho);
    const QFont fechoNegrito = m.fonte(kCabecalho, true);
    const qreal hf = m.alturaLinha(fecho);
    const qreal w = m.largura();
    bool primeiro = true;
    // Each call adds one wrapped text block of the closing part. Its height is the gap before it
    // plus the measured text.
    auto texto = [&](const QString& t, const QFont& fonte, qreal antes = 0,
                     Qt::Alignment align = Qt::AlignLeft, qreal recuo = 0) {
        Bloco b;
        // Space between the list and the closing part, where both share a page.
        if (primeiro && !blocos.empty()) antes += hf * 2;
        primeiro = false;
        const qreal ht = m.alturaTexto(fonte, w - recuo, t);
        b.altura = antes + ht;
        b.semCabecalho = true;
        b.grupo = grupoFecho;
        b.pinta = [=](QPainter& p, const QRectF& area) {
            p.setFont(fonte);
            p.drawText(QRectF(recuo, area.top() + antes, area.width() - recuo, ht),
                       align | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs, t);
        };
        blocos.push_back(std::move(b));
    };
    texto(QStringLiteral("Unidades Administrativas Munícipais Representadas na Documentação Descriminada "
                         "Anteriormente:"),
          fechoNegrito);
    for (const QString& nome : EntidadesDoOficio(dados_.entidades))
        texto(nome, fecho, 0, Qt::AlignLeft, m.mm(8));
    // The batch comes from the first entity row, and is empty when there are none.
    const std::string lote = dados_.entidades.empty() ? std::string() : dados_.entidades.front().lote;
    texto(Q("Valor do Lote: " + lote), fechoNegrito, hf);
    texto(Recuo(QStringLiteral(
              "\tFinalmente, atesto a legitimidade, veracidade e tempestividade das informações dos "
              "arquivos digitais, constantes nos disquetes aqui relacionados.")),
          fecho, hf);
    texto(QStringLiteral("Cordialmente,"), fecho, hf);

    // Signatures: two side by side, the mayor's below them.
    {
        Bloco b;
        const qreal espaco = m.mm(18);
        // An 18 mm gap, the two side signatures (rule and one caption), another 18 mm gap, then
        // the mayor's rule with up to two captions.
        b.altura = espaco + hf * 2 + espaco + hf * 3;
        b.semCabecalho = true;
        b.grupo = grupoFecho;
        b.pinta = [=, this](QPainter& p, const QRectF& area) {
            p.setPen(QPen(Qt::black, m.mm(0.2)));
            p.setFont(fecho);
            // Each signature line is 38% of the width, centred at 25% and 75% of it, and the
            // mayor's at 50%.
            const qreal larg = area.width() * 0.38;
            auto assinatura = [&](qreal cx, qreal y, const QStringList& legendas) {
                linha(p, cx - larg / 2, y, cx + larg / 2);
                qreal yy = y + m.mm(0.8);
                for (const QString& legenda : legendas) {
                    p.drawText(QRectF(cx - larg / 2, yy, larg, hf), Qt::AlignHCenter | Qt::AlignTop, legenda);
                    yy += hf;
                }
            };
            qreal y = area.top() + espaco;
            assinatura(area.width() * 0.25, y, {QStringLiteral("Assessoria Contábil")});
            assinatura(area.width() * 0.75, y, {QStringLiteral("Assessoria de informática")});
            y += hf * 2 + espaco;
            QStringList prefeito;
            // The mayor's name is added only when known; the "Prefeito" caption is always printed.
            if (!dados_.cabecalho.prefeito.empty()) prefeito << Q(dados_.cabecalho.prefeito);
            prefeito << QStringLiteral("Prefeito");
            assinatura(area.width() * 0.5, y, prefeito);
        };
        blocos.push_back(std::move(b));
    }

    // The addressee.
    {
        QStringList linhas;
        linhas << QStringLiteral("Exmo. Sr.");
        // Without the president's name, a blank line is printed to fill in by hand.
        linhas << (dados_.tribunal.presidente.empty()
                       ? QStringLiteral("______________________________________")
                       : Q(dados_.tribunal.presidente));
        linhas << QStringLiteral("Conselheiro Presidente");
        linhas << QStringLiteral("Tribunal de Contas dos Municípios do Estado do Ceará");
        if (!dados_.tribunal.endereco.empty()) linhas << Q(dados_.tribunal.endereco);
        if (!dados_.tribunal.cidade.empty()) linhas << Q(dados_.tribunal.cidade);
        Bloco b;
        // Two blank lines above, then one line per entry; only the first entry is bold.
        b.altura = hf * 2 + hf * linhas.size();
        b.semCabecalho = true;
        b.grupo = grupoFecho;
        b.pinta = [=](QPainter& p, const QRectF& area) {
            qreal y = area.top() + hf * 2;
            for (int k = 0; k < linhas.size(); ++k) {
                p.setFont(k == 0 ? fechoNegrito : fecho);
                p.drawText(QRectF(0, y, area.width(), hf), Qt::AlignLeft | Qt::AlignTop, linhas[k]);
                y += hf;
            }
        };
        blocos.push_back(std::move(b));
    }
    return blocos;
}

}  // namespace simce::reports
