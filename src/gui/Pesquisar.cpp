// SPDX-License-Identifier: Proprietary
#include "gui/Pesquisar.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <optional>

#include "funcoes/Funcoes.h"
#include "gui/Edicao.h"
#include "gui/JanelaCadastro.h"
#include "gui/Mensagens.h"

namespace simce::gui {

namespace {

using cadastros::TipoDeColuna;

// A number as typed or as the database writes it: "1.234,56", "1234,56" and "1234.56" alike.
std::optional<double> numeroDe(QString texto) {
    texto = texto.trimmed();
    // With a comma present, dots are thousands separators: "1.234,56" loses its dots ("1234,56")
    // and the comma becomes the decimal point, giving 1234.56; "1234.56" has no comma and is read
    // as it stands.
    if (texto.contains(QLatin1Char(','))) {
        texto.remove(QLatin1Char('.'));
        texto.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    bool ok = false;
    const double v = texto.toDouble(&ok);
    // Text that is not a number, such as "abc" or blanks, gives no value rather than zero.
    return ok ? std::optional<double>(v) : std::nullopt;
}

// A whole date as typed or shown ("d/m/yyyy"); invalid when the text is not one.
QDate dataDe(const QString& texto) {
    // The single-letter day and month accept both "5/3/2026" and "05/03/2026".
    return QDate::fromString(texto.trimmed(), QStringLiteral("d/M/yyyy"));
}

}  // namespace

// Empty text gives a null value. A number column keeps the parsed double. A date column tries the
// full date-and-time form before the bare date. Any text that does not read as its type is kept as
// a string, so FiltroDePesquisa can tell it apart from a real number or date.
QVariant ValorDaCelula(const QString& texto, TipoDeColuna tipo) {
    if (texto.isEmpty()) return {};
    switch (tipo) {
        case TipoDeColuna::Numero:
            if (const auto n = numeroDe(texto)) return *n;
            break;
        case TipoDeColuna::Data: {
            // The date-and-time form comes first because dataDe rejects a text that still carries
            // its time part.
            const QDateTime momento = QDateTime::fromString(texto, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
            if (momento.isValid()) return momento;
            if (const QDate d = dataDe(texto); d.isValid()) return d;
            break;
        }
        case TipoDeColuna::Texto:
            break;
    }
    return texto;
}

FiltroDePesquisa::FiltroDePesquisa(QObject* pai) : QSortFilterProxyModel(pai) {
    // Sorting reads the typed value under kValor, so numbers sort by magnitude and dates by time
    // rather than by their text.
    setSortRole(kValor);
    setSortCaseSensitivity(Qt::CaseInsensitive);
    setSortLocaleAware(true);
}

// Converts the typed text to the column's type once per change instead of once per row. valor_ is
// reset first so a number left over from an earlier keystroke cannot match after the text stops
// reading as one.
void FiltroDePesquisa::define(int coluna, TipoDeColuna tipo, const QString& texto) {
    coluna_ = coluna;
    tipo_ = tipo;
    texto_ = texto;
    valor_ = {};
    if (tipo == TipoDeColuna::Numero) {
        if (const auto n = numeroDe(texto)) valor_ = *n;
    } else if (tipo == TipoDeColuna::Data) {
        if (const QDate d = dataDe(texto); d.isValid()) valor_ = d;
    }
    // Re-runs filterAcceptsRow over every source row with the new settings.
    invalidateFilter();
}

bool FiltroDePesquisa::filterAcceptsRow(int linha, const QModelIndex& pai) const {
    // When EstaVazio holds for the typed text, every row is shown.
    if (EstaVazio(texto_.toStdString())) return true;
    const QModelIndex celula = sourceModel()->index(linha, coluna_, pai);
    switch (tipo_) {
        case TipoDeColuna::Numero: {
            // A number column matches the typed number only; a text that is no number matches nothing.
            const QVariant v = celula.data(kValor);
            // A cell whose text did not read as a number holds a string (or null), not a double,
            // so the type check excludes it. Typed "1.234,56" matches a cell shown as "1234.56",
            // since both become 1234.56.
            return valor_.isValid() && v.typeId() == QMetaType::Double && v.toDouble() == valor_.toDouble();
        }
        case TipoDeColuna::Data:
            // A whole date matches that day; part of a date ("03/2026") matches the text shown.
            if (valor_.isValid()) {
                const QVariant v = celula.data(kValor);
                // A cell holding a date and time converts to its date here, so typed "5/3/2026"
                // matches "05/03/2026 10:00:00".
                return v.isValid() && v.toDate() == valor_.toDate();
            }
            break;
        case TipoDeColuna::Texto:
            break;
    }
    // Text columns, and dates typed only in part, fall back to a case-insensitive "contains" on
    // the shown text.
    return celula.data().toString().contains(texto_, Qt::CaseInsensitive);
}

// Only builds the widgets. The query runs on the first show, so the caller can set the title
// before that.
Pesquisar::Pesquisar(db::Database& base, std::string consulta, std::vector<db::Param> parametros,
                     QWidget* pai)
    : QDialog(pai), base_(base), consulta_(std::move(consulta)), parametros_(std::move(parametros)) {
    setWindowTitle(QStringLiteral("TCM - CE"));
    setObjectName(QStringLiteral("TFrmPesquisar"));
    resize(680, 460);
    titulo_ = new QLabel(QStringLiteral("Pesquisar "), this);
    titulo_->setObjectName(QStringLiteral("LabTitulo"));
    QFont f = titulo_->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    titulo_->setFont(f);
    auto* dica = new QLabel(
        QStringLiteral(
            "Digite abaixo para Filtrar... (Para pesquisar outras colunas basta clicar na coluna desejada e digitar)"),
        this);
    filtro_ = new QLineEdit(this);
    filtro_->setObjectName(QStringLiteral("EdtFiltro"));
    campo_ = new QLabel(this);
    campo_->setObjectName(QStringLiteral("LabCampo"));
    modelo_ = new QStandardItemModel(this);
    proxy_ = new FiltroDePesquisa(this);
    proxy_->setSourceModel(modelo_);
    tabela_ = new QTableView(this);
    tabela_->setModel(proxy_);
    tabela_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabela_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabela_->setSelectionMode(QAbstractItemView::SingleSelection);
    tabela_->setAlternatingRowColors(true);
    tabela_->verticalHeader()->hide();
    tabela_->horizontalHeader()->setStretchLastSection(true);
    tabela_->setStyleSheet(EstiloDaLista());
    // The query's own order until a title is clicked.
    tabela_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Enabling sorting sorts at once by the indicator's column; the -1 set just before keeps the
    // query's row order.
    tabela_->setSortingEnabled(true);
    auto* confirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    // Neither button becomes the dialog's default, so Enter in the filter field does not confirm
    // or cancel.
    confirmar->setAutoDefault(false);
    cancelar->setAutoDefault(false);
    auto* barra = new QHBoxLayout;
    barra->addWidget(campo_, 1);
    barra->addWidget(confirmar);
    barra->addWidget(cancelar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(titulo_);
    l->addWidget(dica);
    l->addWidget(filtro_);
    l->addWidget(tabela_, 1);
    l->addLayout(barra);
    connect(confirmar, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(tabela_, &QTableView::doubleClicked, this, &QDialog::accept);
    // Enter on a row takes it, as a double click does.
    AoTeclarEnter(tabela_, [this] { accept(); });
    connect(filtro_, &QLineEdit::textChanged, this, &Pesquisar::filtra);
    // Clicking a cell of another column searches that column from the next keystroke on.
    connect(tabela_, &QTableView::clicked, this, [this](const QModelIndex& i) { escolheColuna(i.column()); });
}

void Pesquisar::defineTitulo(const QString& titulo) {
    titulo_->setText(titulo);
}

void Pesquisar::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Loads the rows only once, even if the window is shown again.
    if (mostrada_) return;
    mostrada_ = true;
    try {
        linhas_ = cadastros::LeLinhasTipadas(base_, consulta_, parametros_);
    } catch (...) {
        // After a failed query the message is shown and the grid is built from whatever linhas_
        // held, which is empty on the first show.
        MostraMensagem(this, MensagemDaExcecao(std::current_exception()));
    }
    modelo_->clear();
    QStringList titulos;
    for (const std::string& c : linhas_.linhas.colunas)
        titulos << q(c);
    modelo_->setHorizontalHeaderLabels(titulos);
    for (const auto& linha : linhas_.linhas.valores) {
        QList<QStandardItem*> itens;
        for (std::size_t c = 0; c < linha.size(); ++c) {
            const TipoDeColuna tipo = tipoDaColuna(static_cast<int>(c));
            auto* item = new QStandardItem(q(linha[c]));
            // Each cell keeps its shown text plus the typed value under kValor, which both sorting
            // and filtering read.
            item->setData(ValorDaCelula(item->text(), tipo), FiltroDePesquisa::kValor);
            if (tipo == TipoDeColuna::Numero) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            itens << item;
        }
        modelo_->appendRow(itens);
    }
    escolheColuna(0);
    // Selecting the first row lets "Confirmar" take a row without the user moving to one.
    if (proxy_->rowCount() > 0) tabela_->selectRow(0);
    filtro_->setFocus();
}

void Pesquisar::escolheColuna(int coluna) {
    // Columns outside the query's list are ignored, leaving the searched column unchanged (for
    // example when no columns were loaded).
    if (coluna < 0 || static_cast<std::size_t>(coluna) >= linhas_.linhas.colunas.size()) return;
    coluna_ = coluna;
    campo_->setText(QStringLiteral("Pesquisando por ") +
                    q(linhas_.linhas.colunas[static_cast<std::size_t>(coluna)]));
}

TipoDeColuna Pesquisar::tipoDaColuna(int coluna) const {
    // A column with no declared type is treated as text.
    if (coluna < 0 || static_cast<std::size_t>(coluna) >= linhas_.tipos.size()) return TipoDeColuna::Texto;
    return linhas_.tipos[static_cast<std::size_t>(coluna)];
}

void Pesquisar::filtra() {
    proxy_->define(coluna_, tipoDaColuna(coluna_), filtro_->text());
    // After each filter the first visible row is selected again, so Enter or "Confirmar" takes a
    // row that is on screen.
    if (proxy_->rowCount() > 0) tabela_->selectRow(0);
}

std::string Pesquisar::valor(std::string_view coluna) const {
    // The view shows proxy rows (filtered and sorted). Mapping back gives the model row, which
    // matches linhas_.valores because rows were appended in query order. The result is "" when
    // there is no current row or no column has that name.
    const QModelIndex atual = proxy_->mapToSource(tabela_->currentIndex());
    if (!atual.isValid()) return {};
    const cadastros::Linhas& l = linhas_.linhas;
    for (std::size_t c = 0; c < l.colunas.size(); ++c)
        if (l.colunas[c] == coluna) return l.valores.at(static_cast<std::size_t>(atual.row())).at(c);
    return {};
}

}  // namespace simce::gui
