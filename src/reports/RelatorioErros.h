// SPDX-License-Identifier: Proprietary
// The printed error report of a run: A4 landscape, the findings grouped by file and, inside a file,
// by field, each field group kept on one page when it fits.
#pragma once

#include <vector>

#include "engine/ValidationLog.h"
#include "reports/Cabecalho.h"
#include "reports/Relatorio.h"

namespace simce::reports {

class RelatorioErros : public Relatorio {
  public:
    // `linhas` are the findings to print (the rows the log tab's filter shows), in their order.
    RelatorioErros(Cabecalho cabecalho, std::vector<engine::LogRow> linhas);

    // A notice printed above the findings (empty: none).
    void defineAviso(std::string aviso) { aviso_ = std::move(aviso); }

    QPageLayout pagina() const override;
    QString titulo() const override;

  protected:
    std::vector<Bloco> corpo(const Medidas& medidas) const override;
    qreal alturaCabecalho(const Medidas& medidas, bool completo) const override;
    void pintaCabecalho(QPainter& painter, const Medidas& medidas, const QRectF& area, int pagina, int total,
                        bool completo) const override;
    qreal alturaRodape(const Medidas& medidas) const override;
    void pintaRodape(QPainter& painter, const Medidas& medidas, const QRectF& area, int pagina,
                     int total) const override;

  private:
    Cabecalho cabecalho_;
    std::vector<engine::LogRow> linhas_;
    std::string aviso_;
};

// The rows in report order: files in the order they first appear, inside a file the fields in
// the order they first appear, and inside a field the rows in their given order.
std::vector<engine::LogRow> AgrupaParaRelatorio(const std::vector<engine::LogRow>& linhas);

// "Endereço: <street or Não Informado> - CNPJ: <cnpj>".
std::string LinhaDeEndereco(const Cabecalho& cabecalho);

}  // namespace simce::reports
