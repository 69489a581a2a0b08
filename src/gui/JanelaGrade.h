// SPDX-License-Identifier: Proprietary
// The base of the grid windows that write the court's codes into the accounting database's rows:
// a heading, a hint, a grid edited in place (no row is ever added), "OK" saving every changed row
// through cadastros::Grade in one transaction and "Voltar". The highlighted columns are drawn green
// when filled and red when blank; the grid never writes while it paints.
//
//   DescricaoDaGrade d{.titulo = "...", .cabecalho = "  ORGÃOS", .dica = "...",
//                      .colunas = {{"PODER", " PODER"}, {"CODTCE", "OR  TCM"}, {"NOME", " NOME"}},
//                      .destacadas = {1}};
//   auto* janela = new JanelaGrade(std::make_unique<cadastros::CodigosDeOrgaos>(base), d);
#pragma once

#include <QAbstractTableModel>
#include <QDialog>

#include <memory>
#include <vector>

#include "cadastros/Cadastro.h"

class QCheckBox;
class QLabel;
class QTableView;

namespace simce::gui {

struct ColunaDaGrade {
    const char* campo;  // the field shown
    QString titulo;
};

struct DescricaoDaGrade {
    QString titulo;
    QString nome;  // object name
    QString cabecalho;
    QString dica;
    std::vector<ColunaDaGrade> colunas;
    std::vector<int> destacadas;    // columns (of `colunas`) drawn green or red
    bool destaqueConjunto = false;  // the highlighted columns are green only when all of them are filled
    QString topicoAjuda;
    QString textoOk = QStringLiteral("OK");
    QString mensagemOk = QStringLiteral("Alteração Salva Com Sucesso!");
    QString tituloOk = QStringLiteral("Informação");
    // The check box that lists only the rows whose code is blank (the data side's
    // consultaNaoPreenchidos), with its hint; none when empty.
    QString filtro{};
    QString dicaFiltro{};
    // Whether the grid is read again after a save (so that a filled row leaves the filtered list).
    bool relerAposGravar = false;
};

// The rows of a cadastros::Grade as a table model: editable columns as the data side says.
class ModeloDaGrade : public QAbstractTableModel {
    Q_OBJECT
  public:
    ModeloDaGrade(cadastros::Grade& grade, std::vector<ColunaDaGrade> colunas, QObject* pai = nullptr);

    int rowCount(const QModelIndex& = {}) const override { return static_cast<int>(linhas_.size()); }
    int columnCount(const QModelIndex& = {}) const override { return static_cast<int>(colunas_.size()); }
    QVariant data(const QModelIndex& indice, int papel) const override;
    bool setData(const QModelIndex& indice, const QVariant& valor, int papel) override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;

    void recarrega(bool soNaoPreenchidos = false);
    std::vector<cadastros::Registro>& linhas() { return linhas_; }
    // Sets a field of a row (F2 in the bank accounts, say).
    void define(int linha, const char* campo, const std::string& valor);
    bool alterado() const;

  private:
    std::size_t campo(int coluna) const;
    cadastros::Grade& grade_;
    std::vector<ColunaDaGrade> colunas_;
    std::vector<cadastros::Registro> linhas_;
};

class JanelaGrade : public QDialog {
    Q_OBJECT
  public:
    JanelaGrade(std::unique_ptr<cadastros::Grade> grade, DescricaoDaGrade descricao, QWidget* pai = nullptr);
    ~JanelaGrade() override;

    // "OK": saves; true when saved (and "Alteração Salva Com Sucesso!" shown).
    bool ok();
    ModeloDaGrade* modelo() const { return modelo_; }
    QTableView* tabela() const { return tabela_; }
    const DescricaoDaGrade& descricao() const { return descricao_; }
    // The colour a cell is drawn with (background).
    virtual QColor corDaCelula(int linha, int coluna, bool selecionada) const;
    QLabel* cabecalho() const { return cabecalho_; }
    QCheckBox* filtro() const { return filtro_; }
    // Reads the rows again (with the filter's choice).
    void recarrega();
    // Esc, the window's close button and "Voltar" with rows changed and not saved ask "Deseja gravar
    // as alterações?": Sim saves (the window stays when the save fails), Não discards, Cancelar stays.
    void reject() override;

  protected:
    // The current cell moved to another row or column (-1: none).
    virtual void celulaAtual(int /*linha*/, int /*coluna*/) {}
    // F2 in the grid; nothing by default.
    virtual void teclaF2() {}
    void showEvent(QShowEvent* evento) override;

  public:
    void f2() { teclaF2(); }

  private:
    std::unique_ptr<cadastros::Grade> grade_;
    DescricaoDaGrade descricao_;
    ModeloDaGrade* modelo_;
    QTableView* tabela_;
    QLabel* cabecalho_;
    QCheckBox* filtro_ = nullptr;
    bool mostrada_ = false;
};

}  // namespace simce::gui
