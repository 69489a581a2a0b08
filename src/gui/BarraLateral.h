// SPDX-License-Identifier: Proprietary
// The side bar of the main window: groups of buttons, one group open at a time, all closed at
// first. The groups scroll inside the bar when they are taller than it.
#pragma once

#include <QWidget>

#include <vector>

class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace simce::gui {

class BarraLateral : public QWidget {
    Q_OBJECT
  public:
    explicit BarraLateral(QWidget* pai = nullptr);

    // Adds a group; returns its index.
    int adicionaGrupo(const QString& titulo);
    // Adds a button to a group.
    QToolButton* adicionaBotao(int grupo, const QString& texto, const QString& dica, const QIcon& icone);

    // Opens one group and closes the others; -1 closes every group.
    void abreGrupo(int grupo);
    int grupoAberto() const;
    int grupos() const { return static_cast<int>(grupos_.size()); }
    bool grupoVisivel(int grupo) const;
    QString tituloDoGrupo(int grupo) const;
    // The buttons of a group, top to bottom.
    QList<QToolButton*> botoes(int grupo) const;
    QScrollArea* rolagem() const { return rolagem_; }

  private:
    struct Grupo {
        QToolButton* titulo;
        QWidget* conteudo;
        QVBoxLayout* layout;
    };
    std::vector<Grupo> grupos_;
    QScrollArea* rolagem_;
    QVBoxLayout* layout_;
};

}  // namespace simce::gui
