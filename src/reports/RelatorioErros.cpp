// SPDX-License-Identifier: Proprietary
#include "reports/RelatorioErros.h"

#include <QPainter>

#include <algorithm>
#include <map>

#include "funcoes/Funcoes.h"
#include "reports/Formatos.h"

namespace simce::reports {

namespace {

constexpr qreal kCorpo = 8.5;  // points

}  // namespace

// Ranks each file and each (file, field) pair by first appearance in one pass, then stable-sorts a
// copy by those ranks, so rows of one field keep their given order. Example: rows with tipo/id
// A/1, B/1, A/2 give file ranks A=0, B=1 and pair ranks (A,1)=0, (B,1)=1, (A,2)=2, so the output
// is A/1, A/2, B/1. Empty input gives an empty vector.
std::vector<engine::LogRow> AgrupaParaRelatorio(const std::vector<engine::LogRow>& linhas) {
    std::map<std::string, std::size_t> ordemTipo;
    std::map<std::pair<std::string, std::string>, std::size_t> ordemId;
    for (const engine::LogRow& r : linhas) {
        // size() is read before the insert and emplace leaves an existing key unchanged, so a key
        // keeps the rank of its first row.
        ordemTipo.emplace(r.tipo, ordemTipo.size());
        // The key is the pair, so the same id under two files counts as two fields.
        ordemId.emplace(std::make_pair(r.tipo, r.id), ordemId.size());
    }
    std::vector<engine::LogRow> out = linhas;
    std::stable_sort(out.begin(), out.end(), [&](const engine::LogRow& a, const engine::LogRow& b) {
        // at() finds every key here, because each row's keys were inserted above.
        const std::size_t ta = ordemTipo.at(a.tipo), tb = ordemTipo.at(b.tipo);
        if (ta != tb) return ta < tb;
        return ordemId.at({a.tipo, a.id}) < ordemId.at({b.tipo, b.id});
    });
    return out;
}

// The placeholder replaces an address that EstaVazio reports as empty; the CNPJ is printed as
// given.
std::string LinhaDeEndereco(const Cabecalho& cabecalho) {
    const std::string endereco =
        EstaVazio(cabecalho.endereco) ? std::string("Não Informado") : cabecalho.endereco;
    return "Endereço: " + endereco + " - CNPJ: " + cabecalho.cnpj;
}

// The rows are regrouped once here; corpo finds its groups by comparing neighbouring rows, so it
// depends on this order.
RelatorioErros::RelatorioErros(Cabecalho cabecalho, std::vector<engine::LogRow> linhas)
    : cabecalho_(std::move(cabecalho)), linhas_(AgrupaParaRelatorio(linhas)) {}

QPageLayout RelatorioErros::pagina() const {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                       QMarginsF(kMargemMinima, kMargemMinima, kMargemMinima, kMargemMinima),
                       QPageLayout::Millimeter);
}

QString RelatorioErros::titulo() const {
    return QStringLiteral("RELATORIO DE ERROS - EXPORTAÇÃO SIM");
}

// Must equal what pintaCabecalho draws: the title row, the entity and address lines, and 3 mm for
// the 1.5 mm gap and the rule. The flag is ignored, so every page gets the full header.
qreal RelatorioErros::alturaCabecalho(const Medidas& m, bool) const {
    return m.alturaLinha(m.fonte(12, true)) + 2 * m.alturaLinha(m.fonte(9)) + m.mm(3);
}

void RelatorioErros::pintaCabecalho(QPainter& p, const Medidas& m, const QRectF& area, int, int, bool) const {
    const QFont fonteTitulo = m.fonte(12, true);
    const QFont normal = m.fonte(9);
    const QFont negrito = m.fonte(9, true);
    const qreal ht = m.alturaLinha(fonteTitulo);
    const qreal h = m.alturaLinha(normal);
    qreal y = area.top();
    p.setFont(negrito);
    // The exercise sits in the left quarter of the same row as the centred title, so both use the
    // same y.
    p.drawText(QRectF(m.mm(2), y, area.width() / 4, ht), Qt::AlignLeft | Qt::AlignVCenter,
               Q("Exercício: " + cabecalho_.exercicio));
    p.setFont(fonteTitulo);
    p.drawText(QRectF(0, y, area.width(), ht), Qt::AlignHCenter | Qt::AlignVCenter, titulo());
    y += ht;
    p.setFont(negrito);
    p.drawText(QRectF(0, y, area.width(), h), Qt::AlignHCenter | Qt::AlignVCenter, Q(cabecalho_.entidade));
    y += h;
    p.setFont(normal);
    p.drawText(QRectF(0, y, area.width(), h), Qt::AlignHCenter | Qt::AlignVCenter,
               Q(LinhaDeEndereco(cabecalho_)));
    // The rule lies 1.5 mm below the address, inside the 3 mm that alturaCabecalho reserves.
    y += h + m.mm(1.5);
    p.setPen(QPen(Qt::black, m.mm(0.4)));
    p.drawLine(QPointF(0, y), QPointF(area.width(), y));
}

qreal RelatorioErros::alturaRodape(const Medidas& m) const {
    return m.alturaLinha(m.fonte(8)) + m.mm(2);
}

void RelatorioErros::pintaRodape(QPainter& p, const Medidas& m, const QRectF& area, int pagina,
                                 int total) const {
    p.setPen(QPen(Qt::black, m.mm(0.3)));
    // The rule is 1 mm below the footer's top and the page text 1.5 mm below it, both inside the 2
    // mm added in alturaRodape.
    p.drawLine(QPointF(0, area.top() + m.mm(1)), QPointF(area.width(), area.top() + m.mm(1)));
    p.setFont(m.fonte(8));
    p.drawText(QRectF(0, area.top() + m.mm(1.5), area.width() - m.mm(2), area.height() - m.mm(1.5)),
               Qt::AlignRight | Qt::AlignVCenter, Q(PaginaDe(pagina, total)));
}

// The optional notice comes first. Then each run of consecutive rows with the same tipo and id
// becomes one band block followed by one block per row, and all of these share one grupo number.
std::vector<Bloco> RelatorioErros::corpo(const Medidas& m) const {
    std::vector<Bloco> blocos;
    if (!aviso_.empty()) blocos.push_back(BlocoDeAviso(m, Q(aviso_)));
    const QFont normal = m.fonte(kCorpo);
    const QFont negrito = m.fonte(kCorpo, true);
    const qreal h = m.alturaLinha(normal);
    const qreal margem = m.mm(2);
    // Second and third lines of a finding: a 28 mm label, with the text taking the rest of the
    // width.
    const qreal rotulo = m.mm(28);
    const qreal largura = m.largura() - 2 * margem;
    const qreal texto = largura - rotulo;
    // The first line holds the field number and the message.
    const qreal rotuloCampo = m.mm(14), campo = m.mm(14), rotuloErro = m.mm(11);
    const qreal textoErro = largura - rotuloCampo - campo - rotuloErro;

    int grupo = 0;
    // Only the inner loop advances i. It always takes at least row i, which matches its own tipo
    // and id, so the outer loop ends; grupo counts the groups.
    for (std::size_t i = 0; i < linhas_.size(); ++grupo) {
        const std::string tipo = linhas_[i].tipo;
        const std::string id = linhas_[i].id;
        Bloco cabecalho;
        // 1 mm above the band plus the band of 1.6 lines, matching faixa below.
        cabecalho.altura = h * 1.6 + m.mm(1);
        cabecalho.grupo = grupo;
        // tipo and id are captured by value because the block is painted after this loop has moved
        // on.
        cabecalho.pinta = [=](QPainter& p, const QRectF& area) {
            const QRectF faixa(0, area.top() + m.mm(1), area.width(), h * 1.6);
            p.fillRect(faixa, QColor(225, 232, 225));
            qreal x = margem;
            auto parte = [&](const QString& t, const QFont& f, qreal largura) {
                p.setFont(f);
                p.drawText(QRectF(x, faixa.top(), largura, faixa.height()), Qt::AlignLeft | Qt::AlignVCenter,
                           t);
                x += largura;
            };
            parte(QStringLiteral("Tipo:"), negrito, m.mm(11));
            // The file name is cut to 110 mm inside a 115 mm slot, which leaves a 5 mm gap before
            // "ID:".
            parte(m.corta(normal, Q(tipo), m.mm(110)), normal, m.mm(115));
            parte(QStringLiteral("ID:"), negrito, m.mm(8));
            // The id gets what remains of the band, less the right margin.
            parte(m.corta(normal, Q(id), faixa.width() - x - margem), normal, faixa.width() - x - margem);
        };
        blocos.push_back(std::move(cabecalho));

        for (; i < linhas_.size() && linhas_[i].tipo == tipo && linhas_[i].id == id; ++i) {
            const engine::LogRow& r = linhas_[i];
            const QString erro = Quebravel(Q(r.erro)), corrigir = Quebravel(Q(r.corrigir)),
                          solucao = Quebravel(Q(r.solucao));
            // The message wraps in the narrower first-line width, and the value and solution in
            // the full text width. The heights are measured on the same strings that pinta draws.
            const qreal he = m.alturaTexto(normal, textoErro, erro);
            const qreal hc = m.alturaTexto(normal, texto, corrigir);
            const qreal hs = m.alturaTexto(normal, texto, solucao);
            Bloco b;
            // 0.8 mm above the text and 1.2 mm below it, enough for the separator drawn 0.6 mm
            // under the solution.
            b.altura = m.mm(0.8) + he + hc + hs + m.mm(1.2);
            b.grupo = grupo;
            const QString seq = QString::number(r.seq);
            b.pinta = [=](QPainter& p, const QRectF& area) {
                qreal y = area.top() + m.mm(0.8);
                const Qt::Alignment topo = Qt::AlignLeft | Qt::AlignTop;
                p.setFont(negrito);
                p.drawText(QRectF(margem, y, rotuloCampo, h), topo, QStringLiteral("Campo:"));
                p.setFont(normal);
                p.drawText(QRectF(margem + rotuloCampo, y, campo, h), topo, seq);
                const qreal xe = margem + rotuloCampo + campo;
                p.setFont(negrito);
                p.drawText(QRectF(xe, y, rotuloErro, h), topo, QStringLiteral("Erro:"));
                p.setFont(normal);
                p.drawText(QRectF(xe + rotuloErro, y, textoErro, he), topo | Qt::TextWordWrap, erro);
                y += he;
                p.setFont(negrito);
                p.drawText(QRectF(margem, y, rotulo, h), topo, QStringLiteral("Valor do Campo:"));
                p.setFont(normal);
                p.drawText(QRectF(margem + rotulo, y, texto, hc), topo | Qt::TextWordWrap, corrigir);
                y += hc;
                p.setFont(negrito);
                p.drawText(QRectF(margem, y, rotulo, h), topo, QStringLiteral("Solução:"));
                p.setFont(normal);
                p.drawText(QRectF(margem + rotulo, y, texto, hs), topo | Qt::TextWordWrap, solucao);
                y += hs + m.mm(0.6);
                p.setPen(QPen(QColor(170, 170, 170), m.mm(0.15)));
                p.drawLine(QPointF(margem, y), QPointF(area.width() - margem, y));
            };
            blocos.push_back(std::move(b));
        }
    }
    return blocos;
}

}  // namespace simce::reports
