// SPDX-License-Identifier: Proprietary
// The status list of the generation window: one row per file the run touched, with its status
// icon, description, line count, date, size and location, and the legend of the five icons.
#pragma once

#include <QTreeWidget>

#include <string>
#include <vector>

#include "engine/FileStatusList.h"

namespace simce::gui {

// Widths of the free columns ("Descrição do Arquivo" and "Arquivo Salvo em...") for a list width:
// half of what the four fixed columns (120 + 70 + 85 + 85 = 360 pixels) leave, rounded, minus 10.
// A font that needs a wider file-name column passes the fixed columns' actual sum.
int LarguraColunaLivre(int larguraDaLista, int colunasFixas = 360);

inline constexpr const char* kEditorNaoDefinido =
    "Aplicativo para abrir o Arquivo ainda não foi definido.\r\rObs.: Para Defini-lo entre no menu \"Utilitários\" e escolha a opção \r\"Caminho do Editor de Textos\".";

// What a double click on a row does: nothing for a row without a file (icon 3) or a file that is
// gone; with no editor set, the message above; with an editor that is an existing executable,
// that program with the file as its one argument; otherwise the system's viewer for the file.
enum class AberturaDeArquivo { Nada, SemEditor, Editor, Visualizador, Falhou };
AberturaDeArquivo AbreArquivoDaLista(QWidget* pai, const engine::StatusRow& linha, const std::string& editor);

class ListaStatus : public QTreeWidget {
    Q_OBJECT
  public:
    explicit ListaStatus(QWidget* pai = nullptr);

    void limpa();
    // A row added (index == count) or changed by the run.
    void defineLinha(std::size_t indice, const engine::StatusRow& linha);
    const std::vector<engine::StatusRow>& linhas() const { return linhas_; }

    static QColor CorDaLinha(int linha);

  protected:
    void resizeEvent(QResizeEvent* evento) override;

  private:
    void ajustaColunas();

    std::vector<engine::StatusRow> linhas_;
};

// The legend under the list: the five icons with their texts.
QWidget* CriaLegendaStatus(QWidget* pai);

}  // namespace simce::gui
