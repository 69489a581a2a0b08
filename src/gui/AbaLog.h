// SPDX-License-Identifier: Proprietary
// The "Log de Erros" tab: the findings of the run in a grid with two filters ("Filtrar por: " and
// "Arquivo:"), an icon column, sorting by a click on a column title, the whole text of the chosen
// cell in a read-only memo beside the whole finding of its row, and the record line in a window of
// its own on a double click.
#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QWidget>

#include <string>
#include <vector>

#include "engine/ValidationLog.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTextEdit;

namespace simce::gui {

// The grid's columns, in order.
inline constexpr engine::LogColumn kColunasDoLog[] = {engine::LogColumn::Status,  engine::LogColumn::Tipo,
                                                      engine::LogColumn::Seq,     engine::LogColumn::Id,
                                                      engine::LogColumn::Erro,    engine::LogColumn::Corrigir,
                                                      engine::LogColumn::Solucao, engine::LogColumn::Linha};
inline constexpr int kNumeroDeColunasDoLog = 8;
// Titles and starting widths.
const char* TituloDaColuna(int coluna);
int LarguraInicialDaColuna(int coluna);
// The widest a column is made when it is sized from the findings (kSemLimite: no limit).
inline constexpr int kSemLimite = 100000;
int LarguraMaximaDaColuna(int coluna);
// The whole finding as the pane below the grid shows it (rich text).
QString TextoDoAchado(const engine::LogRow& linha);
QString TextoDoAchado(const engine::LogRowView& linha);
// The grid shows at most this many characters of the record line.
inline constexpr int kMaximoDaLinha = 600;

class ModeloLog : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;

    void limpa();
    void adiciona(const engine::LogRow& linha);
    void define(const std::vector<engine::LogRow>& linhas);
    // The findings as the log keeps them (compactly, each repeated text once).
    const engine::LogTable& linhas() const { return linhas_; }

    // The whole text of a cell (the memo below the grid and the line window show it).
    static constexpr int kTextoCompleto = Qt::UserRole + 1;

  private:
    engine::LogTable linhas_;
};

// The two filters as equality tests on STATUS and TIPO (no filter expression is built from the
// texts), and the order of a column as the engine sorts it.
class FiltroLog : public QSortFilterProxyModel {
    Q_OBJECT
  public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setStatus(engine::StatusFilter status);
    // "TODOS" (or empty) shows every file.
    void setArquivo(const std::string& arquivo);

  protected:
    bool filterAcceptsRow(int linha, const QModelIndex& pai) const override;
    bool lessThan(const QModelIndex& esquerda, const QModelIndex& direita) const override;

  private:
    engine::StatusFilter status_ = engine::StatusFilter::Todos;
    std::string arquivo_;
};

class AbaLog : public QWidget {
    Q_OBJECT
  public:
    explicit AbaLog(QWidget* pai = nullptr);

    // A new run: no rows, the filters back to their defaults, "Arquivo:" with only "TODOS".
    void limpa();
    void adiciona(const engine::LogRow& linha, const QString& rotuloErros);
    // Replaces the rows (the log of a stopped run, or the saved file).
    void define(const std::vector<engine::LogRow>& linhas);
    // Column widths from the findings of the saved log (the longest text x 8, or the title x 10),
    // TIPO and ID no wider than LarguraMaximaDaColuna.
    void dimensionaColunas(const std::vector<engine::LogRow>& linhas);
    void dimensionaColunas(const engine::LogTable& linhas);
    void setRotuloErros(const QString& texto);

    // The rows the filter shows, in the grid's order (what "Imprimir Erros" prints).
    std::vector<engine::LogRow> linhasVisiveis() const;

    QComboBox* filtro() const { return filtro_; }
    QComboBox* arquivo() const { return arquivo_; }
    QTableView* grade() const { return grade_; }
    QPlainTextEdit* detalhe() const { return detalhe_; }
    // The whole finding of the selected row, word-wrapped.
    QTextEdit* detalheDoAchado() const { return achado_; }
    QPushButton* imprimirErros() const { return imprimir_; }
    QLabel* rotuloErros() const { return contador_; }
    ModeloLog* modelo() const { return modelo_; }
    FiltroLog* filtroLog() const { return proxy_; }
    // The column the grid is sorted by (-1: log order) and the direction.
    int colunaOrdenada() const { return colunaOrdenada_; }
    Qt::SortOrder ordem() const { return ordem_; }

    // A click on a column title: ascending on a new column, then switching.
    void clicaTitulo(int coluna);
    // The modal window with the whole record line of a row of the grid.
    void mostraLinha(const QModelIndex& indice);

  Q_SIGNALS:
    void imprimirErrosPedido();

  private:
    void aplicaFiltro();

    QComboBox* filtro_;
    QComboBox* arquivo_;
    QLabel* contador_;
    QPushButton* imprimir_;
    QTableView* grade_;
    QPlainTextEdit* detalhe_;
    QTextEdit* achado_;
    ModeloLog* modelo_;
    FiltroLog* proxy_;
    int colunaOrdenada_ = -1;
    Qt::SortOrder ordem_ = Qt::AscendingOrder;
};

}  // namespace simce::gui
