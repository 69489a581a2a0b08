// SPDX-License-Identifier: Proprietary
// The court's code tables on screen: the lookup window ("Pesquisa": search by description, add a
// code, import the table from its text file, write the text file, choose a code) and the import
// window ("Importador de Dados"). The data side is tabelas.
#pragma once

#include <QDialog>
#include <QSortFilterProxyModel>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tabelas/TabelasTce.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace simce::gui {

// The data folder of the exercise (CaminhoSistema "D" of the host settings).
std::filesystem::path PastaDeDados();

// Rows whose description contains the typed text, whatever its case; the text is only compared.
class FiltroTce : public QSortFilterProxyModel {
    Q_OBJECT
  public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void define(const QString& texto);

  protected:
    bool filterAcceptsRow(int linha, const QModelIndex& pai) const override;

  private:
    std::string texto_;
};

class JanelaPesquisaTce : public QDialog {
    Q_OBJECT
  public:
    // `extras`: codes of the accounting database the text file adds when the list lacks them.
    using Extras = std::function<std::vector<tabelas::Codigo>()>;
    JanelaPesquisaTce(std::filesystem::path pasta, tabelas::Lista lista, const QString& titulo,
                      const QString& status, Extras extras = {}, QWidget* pai = nullptr);

    // The code of the current row, after "Selecionar" ("" when there is none).
    std::string codigo() const;

    void pesquisa();
    void inserir();
    // Saves the table when a row was added or edited; true when there was nothing to save or it
    // was saved.
    bool salvar();
    void selecionar();
    void voltar();
    void importar();
    // Writes the text file of the rows shown, in code order (plus the database's codes the list
    // lacks); true when written.
    bool gerarTxt();
    void alternaGerarTxt();

    QLineEdit* textoPesquisa() const { return pesquisa_; }
    QTableView* tabela() const { return tabela_; }
    QStandardItemModel* modelo() const { return modelo_; }
    QPushButton* botaoSalvar() const { return salvar_; }
    QPushButton* botaoGerarTxt() const { return gerarTxt_; }
    QLabel* dica() const { return dica_; }
    bool pendente() const { return pendente_; }
    const std::filesystem::path& arquivoDeDados() const { return dados_; }
    const std::filesystem::path& arquivoTexto() const { return texto_; }

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

  private:
    void carrega();
    std::vector<tabelas::Codigo> linhas(bool soVisiveis) const;

    tabelas::Lista lista_;
    std::filesystem::path dados_, texto_;
    Extras extras_;
    bool ilegivel_ = false;
    bool pendente_ = false;
    bool carregando_ = false;
    QStandardItemModel* modelo_;
    FiltroTce* filtro_;
    QLineEdit* pesquisa_;
    QTableView* tabela_;
    QPushButton* salvar_;
    QPushButton* gerarTxt_;
    QLabel* dica_;
};

class JanelaImportaTabela : public QDialog {
    Q_OBJECT
  public:
    JanelaImportaTabela(std::filesystem::path texto, std::filesystem::path dados, QWidget* pai = nullptr);
    // Imports the file named in the path editor; true when the table was replaced (the window is
    // then closed with result 1).
    bool importa();
    QLineEdit* caminho() const { return caminho_; }
    QPlainTextEdit* ajuda() const { return ajuda_; }

  private:
    std::filesystem::path dados_;
    QLineEdit* caminho_;
    QProgressBar* progresso_;
    QPlainTextEdit* ajuda_;
};

}  // namespace simce::gui
