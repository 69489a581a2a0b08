// SPDX-License-Identifier: Proprietary
// What the screenshot programs share: letting the event loop run and saving a window's picture.
#pragma once

#include <QEventLoop>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <iostream>

namespace simce::gui::teste {

// Runs the event loop for `ms` milliseconds, so that layouts settle and timers fire.
inline void Espera(int ms) {
    QEventLoop laco;
    QTimer::singleShot(ms, &laco, &QEventLoop::quit);
    laco.exec();
}

// Saves the window's picture as it is now, and says so.
inline bool SalvaJa(QWidget& janela, const std::filesystem::path& arquivo) {
    const bool ok = janela.grab().save(QString::fromStdString(arquivo.string()));
    std::cout << (ok ? "gravado " : "FALHOU ") << arquivo.string() << "\n";
    return ok;
}

// Saves the window's picture once the event loop has run a moment.
inline bool Salva(QWidget& janela, const std::filesystem::path& arquivo) {
    Espera(300);
    return SalvaJa(janela, arquivo);
}

}  // namespace simce::gui::teste
