// SPDX-License-Identifier: Proprietary
// The print preview of a report: pages as they will print, with printing and a "Salvar PDF" button.
#pragma once

class QWidget;

namespace simce::reports {
class Relatorio;
}

namespace simce::gui {

// Shows the report in a modal preview on A4 with the report's orientation and margins.
void VisualizaImpressao(QWidget* pai, const reports::Relatorio& relatorio);

}  // namespace simce::gui
