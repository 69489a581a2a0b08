// SPDX-License-Identifier: Proprietary
// What the window tests share: a responder that answers the modal boxes and dialogs the windows
// open (and remembers what they said), and a home folder with the demo database.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace simce::gui::teste {

// One box or dialog that came up.
struct Vista {
    QString titulo;
    QString texto;
    QStringList botoes;  // the captions of a message box's buttons
};

// Answers every modal box while it lives: message boxes with `resposta` (by default the Yes
// button, else OK, else the first one), input dialogs with `entrada`, print previews by closing
// them, and any other dialog through `outro` (which returns true when it handled the dialog).
class Respondedor : public QObject {
  public:
    Respondedor() {
        timer_.setInterval(15);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { varre(); });
        timer_.start();
    }

    std::vector<Vista> vistas;
    std::function<QMessageBox::StandardButton(const Vista&)> resposta;
    QString entrada;
    bool aceitaEntrada = true;
    std::function<bool(QDialog*)> outro;
    // A print preview: by default closed at once; with this set, left to it on every pass.
    std::function<void(QPrintPreviewDialog*)> previa;

    bool viu(const QString& trecho) const {
        for (const Vista& v : vistas)
            if (v.texto.contains(trecho)) return true;
        return false;
    }
    QString textos() const {
        QStringList t;
        for (const Vista& v : vistas)
            t << v.titulo + ": " + v.texto;
        return t.join(QStringLiteral(" | "));
    }

  private:
    void varre() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible()) continue;
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                Vista v{box->windowTitle(), box->text(), {}};
                for (QAbstractButton* b : box->buttons())
                    v.botoes << b->text();
                vistas.push_back(v);
                QMessageBox::StandardButton escolha = resposta ? resposta(v) : QMessageBox::NoButton;
                if (escolha == QMessageBox::NoButton || !box->button(escolha)) {
                    escolha = box->button(QMessageBox::Yes)  ? QMessageBox::Yes
                              : box->button(QMessageBox::Ok) ? QMessageBox::Ok
                                                             : box->standardButton(box->buttons().value(0));
                }
                box->button(escolha)->click();
                return;
            }
            if (auto* input = qobject_cast<QInputDialog*>(w)) {
                vistas.push_back({input->windowTitle(), input->labelText(), {}});
                input->setTextValue(entrada);
                if (aceitaEntrada)
                    input->accept();
                else
                    input->reject();
                return;
            }
            if (auto* dialogo = qobject_cast<QPrintPreviewDialog*>(w)) {
                if (previa) {
                    previa(dialogo);
                    continue;
                }
                vistas.push_back({dialogo->windowTitle(), QStringLiteral("previa"), {}});
                dialogo->reject();
                return;
            }
            if (auto* dialogo = qobject_cast<QDialog*>(w)) {
                if (outro && outro(dialogo)) return;
            }
        }
    }

    QTimer timer_;
};

// Drops the offscreen platform's notes about what it cannot do (raise, size hints), which say
// nothing about the program.
inline void SilenciaPlataforma() {
    static QtMessageHandler anterior = nullptr;
    anterior =
        qInstallMessageHandler([](QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
            if (texto.startsWith(QStringLiteral("This plugin does not support"))) return;
            if (anterior) anterior(tipo, contexto, texto);
        });
}

}  // namespace simce::gui::teste
