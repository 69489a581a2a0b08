// SPDX-License-Identifier: Proprietary
// The cover letter (ofício) that goes to the court with the files of a run: A4 portrait, the list
// of files grouped by extension with their line counts and control amounts, then the closing part
// with the entities, the batch number, the signatures and the addressee, on the list's last page
// when it fits there.
#pragma once

#include <QStringList>

#include <vector>

#include "engine/SideTables.h"
#include "funcoes/Date.h"
#include "reports/Cabecalho.h"
#include "reports/Relatorio.h"

namespace simce::reports {

struct DadosOficio {
    Cabecalho cabecalho;
    Tribunal tribunal;
    std::vector<engine::OficioRow> linhas;  // ordered by CODIGO, then ORDEM
    std::vector<engine::EntidadeRow> entidades;
    Date data;  // the date printed after the city
};

class RelatorioOficio : public Relatorio {
  public:
    explicit RelatorioOficio(DadosOficio dados) : dados_(std::move(dados)) {}

    QPageLayout pagina() const override;
    QString titulo() const override;

  protected:
    std::vector<Bloco> corpo(const Medidas& medidas) const override;
    qreal alturaCabecalho(const Medidas& medidas, bool completo) const override;
    void pintaCabecalho(QPainter& painter, const Medidas& medidas, const QRectF& area, int pagina, int total,
                        bool completo) const override;

  private:
    struct Colunas {
        qreal grupo, linhas, arquivo, descricao, somatorio, fim;
    };
    Colunas colunas(const Medidas& medidas) const;
    QString paragrafo() const;

    DadosOficio dados_;
};

// The names of the entities the letter lists, each once, in the run's order.
QStringList EntidadesDoOficio(const std::vector<engine::EntidadeRow>& entidades);

// The text of the letter's opening paragraph for a city.
std::string TextoDoOficio(const std::string& cidade);

}  // namespace simce::reports
