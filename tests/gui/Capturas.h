// SPDX-License-Identifier: Proprietary
// What the screenshot programs share: letting the event loop run and saving a window's picture.
#pragma once

#include <QEventLoop>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string_view>
#include <utility>

#include "CasaDemo.h"
#include "config/Settings.h"
#include "gui/Sessao.h"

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

// WORK_DIR and OUT_DIR of a screenshot program that takes just those two, absolute, with the output
// folder created; nothing, with the usage printed, when the arguments are not those two.
inline std::optional<std::pair<std::filesystem::path, std::filesystem::path>> PastasDaCaptura(
    int argc, char** argv, std::string_view programa) {
    if (argc != 3) {
        std::cerr << "uso: " << programa << " WORK_DIR OUT_DIR\n";
        return std::nullopt;
    }
    std::pair<std::filesystem::path, std::filesystem::path> pastas{std::filesystem::absolute(argv[1]),
                                                                   std::filesystem::absolute(argv[2])};
    std::filesystem::create_directories(pastas.second);
    return pastas;
}

// The demo home under a screenshot program's work folder, made the program's folder, and a session
// connected to its database.
class SessaoDeCaptura {
  public:
    explicit SessaoDeCaptura(const std::filesystem::path& trabalho)
        : casa_(trabalho / "home"), sessao_(pastaDoPrograma(casa_), "MARIA") {
        sessao_.conecta();
    }
    const CasaDemo& casa() const { return casa_; }
    Sessao& sessao() { return sessao_; }

  private:
    static std::filesystem::path pastaDoPrograma(const CasaDemo& casa) {
        config::SetProgramFolder(casa.raiz());
        return casa.raiz();
    }
    CasaDemo casa_;
    Sessao sessao_;
};

}  // namespace simce::gui::teste
