// SPDX-License-Identifier: Proprietary
// A home folder laid out as an installation: "Zunk.ini" in local mode and the demo database at
// <home>/dados/ARQ<year>/ZUNK<year>.FDB, plus an empty output folder <home>/saida.
#pragma once

#include <filesystem>
#include <string>

#include "devdb/DevDb.h"
#include "support/Files.h"

namespace simce::gui::teste {

class CasaDemo {
  public:
    explicit CasaDemo(std::filesystem::path raiz, int ano = 2026) : raiz_(std::move(raiz)), ano_(ano) {
        namespace fs = std::filesystem;
        fs::create_directories(raiz_ / "dados" / ("ARQ" + std::to_string(ano_)));
        fs::create_directories(saida());
        test::WriteFile(raiz_ / "Zunk.ini",
                        "[ZUNK]\r\nAno=" + std::to_string(ano_) +
                            "\r\nServidor=\r\nCaminho_Base_Dados=" + (raiz_ / "dados").string() + "/\r\n");
        devdb::DevDbOptions opcoes;
        opcoes.demo = true;
        opcoes.year = ano_;
        devdb::CreateDevelopmentDatabase(base(), opcoes);
    }

    const std::filesystem::path& raiz() const { return raiz_; }
    std::filesystem::path saida() const { return raiz_ / "saida"; }
    std::filesystem::path dadosDoExercicio() const {
        return raiz_ / "dados" / ("ARQ" + std::to_string(ano_));
    }
    std::filesystem::path base() const {
        return dadosDoExercicio() / ("ZUNK" + std::to_string(ano_) + ".FDB");
    }
    // The module's settings file (the data folder of the exercise in local mode).
    std::filesystem::path parametros() const { return dadosDoExercicio() / "TCMCEPARAM.ini"; }

  private:
    std::filesystem::path raiz_;
    int ano_;
};

}  // namespace simce::gui::teste
