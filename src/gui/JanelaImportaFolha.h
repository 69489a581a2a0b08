// SPDX-License-Identifier: Proprietary
// The import of a month's nine payroll files (TfrmImportaFolha): the folder and the month, whether
// the month already imported is replaced, and per file a success or failure mark with its count;
// every file's outcome (for a refused one, its lines and why) is listed under the files.
//
// The import runs on a thread of its own, so that the window repaints and shows its progress; the
// controls, "Voltar" and closing the window are held until it ends. It ends with the information box
// of a clean import, or a warning box saying what was not imported and why.
#pragma once

#include <QDialog>

#include <array>
#include <exception>
#include <memory>

#include "folha/ConfiguracaoFolha.h"
#include "folha/ImportaFolha.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QThread;
class QToolButton;

namespace simce::gui {

class Sessao;

class JanelaImportaFolha : public QDialog {
    Q_OBJECT
  public:
    explicit JanelaImportaFolha(Sessao& sessao, QWidget* pai = nullptr);
    ~JanelaImportaFolha() override;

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
    QLabel* situacao() const { return situacao_; }

    // "Importar Arquivos": checks the folder and the month, then starts the import and returns.
    void importa();
    bool emAndamento() const { return thread_ != nullptr; }

    void reject() override;

  Q_SIGNALS:
    // The import ended and the window shows its outcome (before the closing box).
    void importacaoConcluida();

  protected:
    void closeEvent(QCloseEvent* evento) override;

  private:
    class Observador;
    void escolhePasta();
    void habilita(bool sim);
    void mostraConferido(std::size_t indice, const folha::ResultadoArquivo& resultado);
    void mostraConcluido(std::size_t indice, const folha::ResultadoArquivo& resultado);
    void terminaImportacao();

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
    QLabel* situacao_;
    QThread* thread_ = nullptr;
    std::unique_ptr<Observador> observador_;
    folha::ResultadoImportacao resultado_;
    std::exception_ptr erro_;
};

}  // namespace simce::gui
