// SPDX-License-Identifier: Proprietary
// The disk labels of a run: A4 portrait, instructions, and two labels (original and backup) to cut
// out and stick on the delivery disks.
#pragma once

#include "engine/SideTables.h"
#include "reports/Relatorio.h"

namespace simce::reports {

inline constexpr const char* kSemEtiqueta = "Nenhuma Informação encontrada para Impressão da Etiqueta.";

class RelatorioEtiquetas : public Relatorio {
  public:
    explicit RelatorioEtiquetas(engine::EtiquetaRow etiqueta) : etiqueta_(std::move(etiqueta)) {}

    // A notice printed above the labels (empty: none).
    void defineAviso(std::string aviso) { aviso_ = std::move(aviso); }

    QPageLayout pagina() const override;
    QString titulo() const override;

  protected:
    std::vector<Bloco> corpo(const Medidas& medidas) const override;

  private:
    engine::EtiquetaRow etiqueta_;
    std::string aviso_;
};

// The list of files as a label shows it: its first 255 characters.
std::string ListaDaEtiqueta(const std::string& lista);

}  // namespace simce::reports
