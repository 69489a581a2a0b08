// SPDX-License-Identifier: Proprietary
// The comparison of a 958 payroll file with the settlements marked as payroll (TfrmComparaFolha),
// and the copy of the payroll file into the month's folder of the output directory
// (TfrmCopiaArquivo).
#pragma once

#include <QDialog>

#include <vector>

#include "folha/ComparaFolha.h"
#include "folha/ConfiguracaoFolha.h"

// The widget classes are only forward-declared because this header stores pointers to them and
// needs no more than their names.
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace simce::gui {

// Only a reference to Sessao is held, so a declaration is enough here.
class Sessao;

// Because it is inline constexpr, every file that includes this header shares one definition of
// the text.
inline constexpr const char* kArquivoProcessado = "Arquivo Processado Com Sucesso!";

// The accessors return pointers to the window's child widgets, so callers can read them or drive
// them directly. pesquisa, processa, limpa, copia and ajuda are the public actions; procura and
// confere stay internal.
class JanelaComparaFolha : public QDialog {
    Q_OBJECT
  public:
    explicit JanelaComparaFolha(Sessao& sessao, QWidget* pai = nullptr);

    QLineEdit* arquivo() const { return arquivo_; }
    QComboBox* mes() const { return mes_; }
    QTableWidget* liquidacoes() const { return gradeLiquidacoes_; }
    QTableWidget* folhas() const { return gradeFolhas_; }
    QLabel* totalLiquidacoes() const { return totalLiquidacoes_; }
    QLabel* totalFolhas() const { return totalFolhas_; }
    QLabel* resultado() const { return resultado_; }
    QPushButton* botaoProcessar() const { return processar_; }
    QPushButton* botaoPesquisar() const { return pesquisar_; }
    QPushButton* botaoCopiar() const { return copiar_; }
    QPushButton* botaoLimpar() const { return limpar_; }

    void pesquisa();
    void processa();
    void limpa();
    void copia();
    void ajuda();

  private:
    void procura();
    void confere();

    // This is a reference, so the Sessao passed to the constructor must outlive the window.
    Sessao& sessao_;
    folha::ConfiguracaoFolha configuracao_;
    // These hold the data behind the two tables between calls, so a later action can work on what
    // an earlier one loaded.
    std::vector<folha::LiquidacaoFolha> listaLiquidacoes_;
    std::vector<folha::FolhaDoArquivo> listaFolhas_;
    QString semLiquidacoes_;  // why the last search found no settlement
    QLineEdit* arquivo_;
    QToolButton* procurar_;
    QComboBox* mes_;
    QTableWidget* gradeLiquidacoes_;
    QTableWidget* gradeFolhas_;
    QLabel* totalLiquidacoes_;
    QLabel* totalFolhas_;
    QLabel* resultado_;
    QPushButton* processar_;
    QPushButton* copiar_;
    QPushButton* pesquisar_;
    QPushButton* limpar_;
};

// This dialog takes both paths at construction; origem and destino expose the two fields, so a
// caller can read or change them before copia runs.
class JanelaCopiaArquivo : public QDialog {
    Q_OBJECT
  public:
    // Both paths are required arguments, so a single QString cannot convert implicitly into this
    // dialog.
    JanelaCopiaArquivo(const QString& origem, const QString& destino, QWidget* pai = nullptr);

    QLineEdit* origem() const { return origem_; }
    QLineEdit* destino() const { return destino_; }
    QPushButton* botaoCopiar() const { return copiar_; }

    void copia();

  private:
    QLineEdit* origem_;
    QLineEdit* destino_;
    QPushButton* copiar_;
};

}  // namespace simce::gui
