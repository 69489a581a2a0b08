// SPDX-License-Identifier: Proprietary
// The folder picker (TfrmOpenDiretorio): a folder tree, the chosen folder in a status line that
// always ends with a separator, and the buttons "Nova Pasta", "Deletar Pasta", "Selecionar" and
// "Sair".
#pragma once

#include <QDialog>

class QFileSystemModel;
class QLabel;
class QPushButton;
class QTreeView;

namespace simce::gui {

inline constexpr const char* kDiretorioInvalido = "Diretório Selecionado Não Existe ou Caminho Inválido!";

// The status line of a folder: the folder with a separator at the end ("/" here, unless it already
// ends with "/" or "\"); a node without a folder (nothing chosen) shows "\".
QString CaminhoMostrado(const QString& pasta);
// Whether "Selecionar" takes a shown path: not the bare "\" and an existing folder.
bool CaminhoAceito(const QString& mostrado);

class SelecionaDiretorio : public QDialog {
    Q_OBJECT
  public:
    explicit SelecionaDiretorio(QWidget* pai = nullptr);

    // The folder chosen with "Selecionar" (ending with a separator); empty after "Sair".
    QString diretorioSelecionado() const { return diretorioSelecionado_; }
    // Opens the tree at a folder (the current output folder).
    void abreEm(const QString& pasta);
    // The path of the status line, as a node of the tree sets it.
    void mostraCaminho(const QString& pasta);
    QString caminho() const;

    QPushButton* botaoNovaPasta() const { return novaPasta_; }
    QPushButton* botaoDeletarPasta() const { return deletarPasta_; }
    QPushButton* botaoSelecionar() const { return selecionar_; }
    QPushButton* botaoSair() const { return sair_; }

  private:
    void criaPasta();
    void deletaPasta();
    void seleciona();

    QFileSystemModel* modelo_;
    QTreeView* arvore_;
    QLabel* caminho_;
    QPushButton* novaPasta_;
    QPushButton* deletarPasta_;
    QPushButton* selecionar_;
    QPushButton* sair_;
    QString diretorioSelecionado_;
};

}  // namespace simce::gui
