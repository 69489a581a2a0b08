// SPDX-License-Identifier: Proprietary
// The windows of the "Relacionamento" menu: extra-budgetary accounts and source groups to the
// court's codes (grids with F2 opening the court-code lookup), and the payroll and per-diem kinds
// of the economic categories.
#pragma once

#include <QDialog>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cadastros/Relacionamentos.h"
#include "gui/JanelaGrade.h"
#include "tabelas/TabelasTce.h"

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace simce::gui {

// A grid of accounting codes related to a court list: the court-code column red while blank and
// yellow when its code is not in the list, the selected cell orange (red when its row's code is
// blank); F2 opens the list's lookup and puts the chosen code in the current row.
class GradeDeRelacionamento : public JanelaGrade {
    Q_OBJECT
  public:
    GradeDeRelacionamento(std::unique_ptr<cadastros::Grade> grade, DescricaoDaGrade descricao,
                          std::filesystem::path pastaDados, tabelas::Lista lista, QString tituloDaPesquisa,
                          const char* campoCodigo, QWidget* pai = nullptr);
    QColor corDaCelula(int linha, int coluna, bool selecionada) const override;
    // Reads the court list again (the lookup may have changed it).
    void carregaLista();
    const std::filesystem::path& pastaDados() const { return pasta_; }

  protected:
    void teclaF2() override;
    void showEvent(QShowEvent* evento) override;
    // The status line of the lookup for a row.
    virtual QString statusDaLinha(int linha) const = 0;
    // The codes of the accounting database the lookup's text file adds; none by default.
    virtual std::vector<tabelas::Codigo> extras() const { return {}; }
    bool marcaForaDaLista_ = false;
    std::map<std::string, std::string> codigos_;  // the court list: code -> description
    const char* campoCodigo_;

  private:
    std::filesystem::path pasta_;
    tabelas::Lista lista_;
    QString tituloDaPesquisa_;
    bool listaLida_ = false;
};

class JanelaContasExtra : public GradeDeRelacionamento {
    Q_OBJECT
  public:
    JanelaContasExtra(db::Database& base, std::filesystem::path pastaDados, QWidget* pai = nullptr);

  protected:
    void celulaAtual(int linha, int coluna) override;
    QString statusDaLinha(int linha) const override;
    std::vector<tabelas::Codigo> extras() const override;

  private:
    db::Database& base_;
};

class JanelaFontesRecurso : public GradeDeRelacionamento {
    Q_OBJECT
  public:
    JanelaFontesRecurso(db::Database& base, std::filesystem::path pastaDados, QWidget* pai = nullptr);

  protected:
    QString statusDaLinha(int linha) const override;
};

// "Identificação dos Tipos da Folha de Pagamento".
class JanelaTiposFolha : public QDialog {
    Q_OBJECT
  public:
    explicit JanelaTiposFolha(db::Database& base, QWidget* pai = nullptr);
    void atualiza();
    // "Adicionar Item": true when stored.
    bool adicionar();
    void excluir();
    void pesquisaCategoria();
    // A list row into the inputs (double click).
    void copiaLinha(int linha);

    QLineEdit* categoria() const { return categoria_; }
    QComboBox* tipo() const { return tipo_; }
    QComboBox* tipoFolha() const { return tipoFolha_; }
    QTableWidget* lista() const { return lista_; }

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

  private:
    db::Database& base_;
    cadastros::TiposDeFolha tipos_;
    cadastros::Linhas linhas_;
    QLineEdit* categoria_;
    QComboBox* tipo_;
    QComboBox* tipoFolha_;
    QTableWidget* lista_;
    bool mostrada_ = false;
};

}  // namespace simce::gui
