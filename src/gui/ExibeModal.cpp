// SPDX-License-Identifier: Proprietary
#include "gui/ExibeModal.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <exception>

namespace simce::gui {

namespace {

int gNiveis = 0;

}  // namespace

Fundo::Fundo(int nivel, QWidget* pai) : QDialog(pai, Qt::FramelessWindowHint | Qt::Dialog), nivel_(nivel) {
    setObjectName(QStringLiteral("TFrmFundo%1").arg(nivel == 1 ? QString() : QString::number(nivel)));
    setWindowOpacity(200.0 / 255.0);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(83, 83, 83));
    setPalette(palette);
    setAutoFillBackground(true);
    QScreen* tela = pai ? pai->screen() : QGuiApplication::primaryScreen();
    if (tela) {
        const QRect area = tela->availableGeometry();
        setGeometry(area.isValid() && !area.isEmpty() ? area : tela->geometry());
    }
}

int NiveisDeFundoEmUso() {
    return gNiveis;
}

int ExibeModal(QDialog* janela) {
    if (janela == nullptr || gNiveis >= kNiveisDeFundo) return 0;
    ++gNiveis;
    struct Libera {
        ~Libera() { --gNiveis; }
    } libera;

    Fundo fundo(gNiveis, janela->parentWidget() ? janela->parentWidget()->window() : nullptr);
    int resultado = 0;
    std::exception_ptr erro;
    // The window opens once the backdrop is on screen; when it closes, the backdrop takes its tag
    // and result, which ends the backdrop's own modal loop.
    QTimer::singleShot(100, &fundo, [&] {
        // The window belongs to the backdrop as the window manager sees it: a window manager stacks a
        // transient window above the one it is transient for, so the window never opens under the
        // backdrop, whatever the window's own parent is (or when it has none).
        janela->winId();
        if (QWindow* handle = janela->windowHandle()) handle->setTransientParent(fundo.windowHandle());
        try {
            resultado = janela->exec();
        } catch (...) {
            resultado = 0;
            erro = std::current_exception();
        }
        fundo.setProperty("tag", janela->property("tag"));
        fundo.done(resultado);
    });
    fundo.exec();
    if (erro) std::rethrow_exception(erro);
    return resultado;
}

}  // namespace simce::gui
