// SPDX-License-Identifier: Proprietary
#include "gui/Aguarde.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include "gui/Icones.h"

namespace simce::gui {

// A borderless dialog window; the object name, the opacity, and the window colour filled through
// the palette give its look, and the constructor leaves the progress bar hidden.
Aguarde::Aguarde(QWidget* pai) : QDialog(pai, Qt::FramelessWindowHint | Qt::Dialog) {
    setObjectName(QStringLiteral("Tfrmaguarde"));
    setWindowTitle(QStringLiteral("Aguarde..."));
    // The opacity is a fraction from 0 to 1, so 220 out of 255 gives about 0.86.
    setWindowOpacity(220.0 / 255.0);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(236, 240, 240));
    setPalette(palette);

    auto* figura = new QLabel(this);
    figura->setPixmap(FiguraAguarde(48));
    pST_ = new QLabel(QStringLiteral("Aguarde..."), this);
    pST_->setObjectName(QStringLiteral("pST"));
    pST_->setAlignment(Qt::AlignCenter);
    pST_->setWordWrap(true);
    QFont fonte = pST_->font();
    fonte.setBold(true);
    fonte.setPointSizeF(fonte.pointSizeF() * 1.15);
    pST_->setFont(fonte);
    progresso_ = new QProgressBar(this);
    progresso_->setObjectName(QStringLiteral("PROGRESS"));
    progresso_->setTextVisible(false);
    progresso_->setMaximumHeight(6);
    // The range starts at 0..1 with the bar hidden, so it stays out of sight until setMaximo gets
    // a maximum other than 1.
    progresso_->setRange(0, 1);
    progresso_->setVisible(false);

    auto* linha = new QHBoxLayout;
    linha->addWidget(figura);
    linha->addWidget(pST_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->addLayout(linha);
    layout->addWidget(progresso_);
    setFixedSize(360, 110);
}

void Aguarde::setTexto(const QString& texto) {
    pST_->setText(texto);
}

QString Aguarde::texto() const {
    return pST_->text();
}

void Aguarde::setMaximo(int maximo) {
    progresso_->setMaximum(maximo);
    // Only a maximum of exactly 1 hides the bar. For example, setMaximo(10) followed by
    // setPosicao(3) shows the bar at 30%, and setMaximo(0) shows Qt's busy indicator.
    progresso_->setVisible(maximo != 1);
}

void Aguarde::setPosicao(int posicao) {
    progresso_->setValue(posicao);
}

bool Aguarde::barraVisivel() const {
    // isHidden follows what setMaximo asked for even before the dialog is on screen, while
    // isVisible would stay false until then.
    return !progresso_->isHidden();
}

void Aguarde::mostra() {
    // The dialog is centred on the parent's top-level window, or failing that on the screen's
    // available area; with neither, it stays where it is.
    const QWidget* referencia = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect area = referencia ? referencia->geometry()
                       : screen() ? screen()->availableGeometry()
                                  : QRect();
    // Subtracting the dialog's own centre moves its centre onto the area's centre. For a 0..999 by
    // 0..799 area, the 360x110 dialog moves to (499-179, 399-54) = (320, 345).
    if (area.isValid()) move(area.center() - rect().center());
    show();
    raise();
    // Pending paint events run here so the window shows before the caller blocks this thread. User
    // input is left queued, so no click reaches other windows meanwhile.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace simce::gui
