// SPDX-License-Identifier: Proprietary
// ExibeModal: shows a window modally over a dimmed backdrop that covers the desktop. There are
// five backdrops, one per nesting level; a sixth nested call shows nothing and returns 0.
#pragma once

#include <QDialog>

namespace simce::gui {

// One backdrop level (TFrmFundo): borderless, dark grey RGB(83,83,83), 200/255 opaque, over the
// desktop's work area (or the whole screen when the work area is unknown).
class Fundo : public QDialog {
    Q_OBJECT
  public:
    explicit Fundo(int nivel, QWidget* pai = nullptr);
    int nivel() const { return nivel_; }
    // The backdrop closes only with its window, never with the Escape key.
    void reject() override {}

  private:
    int nivel_;
};

inline constexpr int kNiveisDeFundo = 5;

// Shows `janela` modally on a backdrop and returns its result. The caller keeps ownership of the
// window and frees it afterwards; the backdrop never deletes it. The backdrop takes the window's
// "tag" property and result when it closes. An exception of the window's own modal loop closes the
// backdrop and goes on to the caller.
int ExibeModal(QDialog* janela);

// How many backdrops are showing.
int NiveisDeFundoEmUso();

}  // namespace simce::gui
