// SPDX-License-Identifier: Proprietary
// The wait window (Tfrmaguarde): borderless, centred, 220/255 opaque, with a picture, the current
// activity (pST, "Aguarde..." by default) and a thin progress bar shown only when its maximum is
// not 1.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

namespace simce::gui {

class Aguarde : public QDialog {
    Q_OBJECT
  public:
    explicit Aguarde(QWidget* pai = nullptr);

    void setTexto(const QString& texto);
    QString texto() const;
    void setMaximo(int maximo);
    void setPosicao(int posicao);
    bool barraVisivel() const;

    // Shows the window and lets it paint before a long step on this thread.
    void mostra();

  private:
    QLabel* pST_;
    QProgressBar* progresso_;
};

}  // namespace simce::gui
