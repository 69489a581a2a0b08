// SPDX-License-Identifier: Proprietary
// "Selecione o Aplicativo de Edição de Texto para Visualizar os Arquivos": the text editor that opens
// a generated file from the status list, kept in the user's own settings (cadastros::EditorDeTexto).
// "&Salvar" accepts a blank path (no editor) or an existing program only.
#pragma once

#include <QDialog>

#include <filesystem>

class QLineEdit;

namespace simce::gui {

class CaminhoNotas : public QDialog {
    Q_OBJECT
  public:
    // `arquivoDoUsuario`: the user's settings file; `parametros`: "TCMCEPARAM.ini", whose old value
    // is only offered when the user has none yet (it is never started from there).
    CaminhoNotas(std::filesystem::path arquivoDoUsuario, std::filesystem::path parametros,
                 QWidget* pai = nullptr);

    QLineEdit* caminho() const { return caminho_; }
    bool salvar();

  private:
    std::filesystem::path arquivo_;
    QLineEdit* caminho_;
};

// The editor the status list opens files with: the one the user saved, when it is still a program.
std::string EditorDoUsuario();

}  // namespace simce::gui
