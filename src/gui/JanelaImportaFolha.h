// SPDX-License-Identifier: Proprietary
// The import of a month's nine payroll files (TfrmImportaFolha): the folder and the month, whether
// the month already imported is replaced, and per file a success or failure mark with its count;
// what went wrong with a file (its lines and why) is listed under the files.
#pragma once

#include <QDialog>

#include <array>

#include "folha/ConfiguracaoFolha.h"
#include "folha/ImportaFolha.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace simce::gui {

class Sessao;

class JanelaImportaFolha : public QDialog {
    Q_OBJECT
  public:
    explicit JanelaImportaFolha(Sessao& sessao, QWidget* pai = nullptr);

    QLineEdit* caminho() const { return caminho_; }
    QToolButton* abrir() const { return abrir_; }
    QComboBox* mes() const { return mes_; }
    QCheckBox* apaga() const { return apaga_; }
    QPushButton* importar() const { return importar_; }
    QPushButton* sair() const { return sair_; }
    QProgressBar* progresso() const { return progresso_; }
    QLabel* sucesso(int i) const { return sucesso_[static_cast<std::size_t>(i)]; }
    QLabel* falha(int i) const { return falha_[static_cast<std::size_t>(i)]; }
    QLabel* contagem(int i) const { return contagem_[static_cast<std::size_t>(i)]; }
    QPlainTextEdit* relatorio() const { return relatorio_; }

    // "Importar Arquivos".
    void importa();

  private:
    class Observador;
    void escolhePasta();
    void habilita(bool sim);

    Sessao& sessao_;
    folha::ConfiguracaoFolha configuracao_;
    QLineEdit* caminho_;
    QToolButton* abrir_;
    QComboBox* mes_;
    QCheckBox* apaga_;
    QPushButton* importar_;
    QPushButton* sair_;
    QProgressBar* progresso_;
    std::array<QLabel*, 9> sucesso_{};
    std::array<QLabel*, 9> falha_{};
    std::array<QLabel*, 9> contagem_{};
    QPlainTextEdit* relatorio_;
};

}  // namespace simce::gui
