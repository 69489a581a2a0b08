// SPDX-License-Identifier: Proprietary
#include "gui/ListaDeEscolha.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "cadastros/Pesquisas.h"
#include "gui/Mensagens.h"
#include "gui/Pesquisar.h"

namespace simce::gui {

namespace {

// Yields no bound for a date field left unfilled. The input mask keeps its '/' separators in the
// text, so the field only counts as empty once they are removed and the rest is trimmed. A field
// holding anything else, even partly typed, goes to Date::parse as typed.
std::optional<Date> dataDe(const QLineEdit* e) {
    QString t = e->text();
    if (t.remove(QLatin1Char('/')).trimmed().isEmpty()) return std::nullopt;
    return Date::parse(e->text().toStdString());
}

// With a filter line, Enter searches: "&Ok" is then no default button.
void semBotaoPadrao(QDialog* janela) {
    // Finds the button by the object name the ListaDeEscolha constructor gives it. It must
    // therefore run after that constructor, and it does nothing if the name changes.
    if (auto* ok = janela->findChild<QPushButton*>(QStringLiteral("btnOk"))) {
        ok->setDefault(false);
        ok->setAutoDefault(false);
    }
}

}  // namespace

// The members are filled from the moved arguments, so the body uses colunas_ and never the
// moved-from colunas.
ListaDeEscolha::ListaDeEscolha(QString titulo, QString cabecalho, std::vector<ColunaDeEscolha> colunas,
                               Fonte fonte, QWidget* pai)
    : QDialog(pai), colunas_(std::move(colunas)), fonte_(std::move(fonte)) {
    setWindowTitle(titulo);
    resize(640, 420);
    auto* rotulo = new QLabel(cabecalho, this);
    rotulo->setObjectName(QStringLiteral("lbCabecalho"));
    // With an empty caption the banner is hidden and takes no room.
    rotulo->setVisible(!cabecalho.isEmpty());
    rotulo->setStyleSheet(QStringLiteral(
        "color: white; font-weight: bold; padding: 6px;"
        " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 rgb(0,80,80), stop:1 rgb(0,150,150));"));
    // The filter area stays hidden and empty until a subclass fills it through areaDoFiltro() and
    // shows it.
    filtro_ = new QWidget(this);
    filtro_->setVisible(false);
    // The model has one column per ColunaDeEscolha, in the given order, and starts with no rows;
    // atualiza fills it.
    modelo_ = new QStandardItemModel(0, static_cast<int>(colunas_.size()), this);
    QStringList titulos;
    for (const ColunaDeEscolha& c : colunas_)
        titulos << c.titulo;
    modelo_->setHorizontalHeaderLabels(titulos);
    // The view shows the proxy, not the model. Sorting and filtering reorder only the proxy, so
    // any view index must pass through mapToSource before it is used as a row of linhas_.
    proxy_ = new FiltroDePesquisa(this);
    proxy_->setSourceModel(modelo_);
    grade_ = new QTableView(this);
    grade_->setObjectName(QStringLiteral("gradeEscolha"));
    grade_->setModel(proxy_);
    // The grid is read-only and selects one whole row, because the dialog's result is a single
    // row.
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->setAlternatingRowColors(true);
    grade_->verticalHeader()->hide();
    grade_->horizontalHeader()->setStretchLastSection(true);
    // The query's own order until a title is clicked.
    grade_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    grade_->setSortingEnabled(true);
    grade_->setStyleSheet(QStringLiteral(
        "QTableView { background: rgb(239,239,230); alternate-background-color: rgb(247,247,239);"
        " selection-background-color: rgb(247,222,156); selection-color: black; color: black; }"
        "QHeaderView::section { color: white; font-weight: bold; padding: 3px; border: 1px solid rgb(0,80,80);"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(0,150,150), stop:1 rgb(0,96,96)); }"));
    auto* okBotao = new QPushButton(QStringLiteral("&Ok"), this);
    okBotao->setObjectName(QStringLiteral("btnOk"));
    // This is the default button for lists without a filter line; subclasses with one undo it
    // through semBotaoPadrao.
    okBotao->setDefault(true);
    auto* voltar = new QPushButton(QStringLiteral("&Voltar"), this);
    voltar->setObjectName(QStringLiteral("btnVoltar"));
    auto* barra = new QHBoxLayout;
    barra->addStretch();
    barra->addWidget(okBotao);
    barra->addWidget(voltar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rotulo);
    layout->addWidget(filtro_);
    layout->addWidget(grade_, 1);
    layout->addLayout(barra);
    // An empty list still ends with Ok: the caller then reads empty values.
    connect(okBotao, &QPushButton::clicked, this, &QDialog::accept);
    connect(voltar, &QPushButton::clicked, this, &QDialog::reject);
    // A double click accepts with whatever row is current, just as "&Ok" does.
    connect(grade_, &QTableView::doubleClicked, this, [this] { accept(); });
}

// Rows are loaded on the first show rather than in the constructor. A subclass can then install
// its source with defineFonte after the base is built, and no query runs for a dialog that is
// never shown.
void ListaDeEscolha::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Later shows keep the rows and filters already there, without asking the source again.
    if (mostrada_) return;
    mostrada_ = true;
    // An error from the source is shown as a message instead of leaving the event handler. The
    // dialog then opens with the rows it had, which on the first show is none.
    try {
        atualiza();
    } catch (...) {
        MostraMensagem(this, MensagemDaExcecao(std::current_exception()));
    }
}

// The source is called before anything is cleared. If it throws, both linhas_ and the model keep
// their previous rows.
void ListaDeEscolha::atualiza() {
    linhas_ = fonte_ ? fonte_() : cadastros::Linhas{};
    // Model row i is always built from linhas_ row i, in the same order. valor relies on this to
    // read a picked row's columns by name, including columns that are not shown.
    modelo_->removeRows(0, modelo_->rowCount());
    for (std::size_t i = 0; i < linhas_.size(); ++i) {
        QList<QStandardItem*> itens;
        for (const ColunaDeEscolha& c : colunas_) {
            auto* item = new QStandardItem(q(linhas_.valor(i, c.coluna)));
            // Besides its text, each cell keeps under FiltroDePesquisa::kValor the value its
            // column's kind gives it. Sorting by kind uses this value, as the header comment
            // states.
            item->setData(ValorDaCelula(item->text(), c.tipo), FiltroDePesquisa::kValor);
            if (c.tipo == cadastros::TipoDeColuna::Numero)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            itens << item;
        }
        modelo_->appendRow(itens);
    }
    // Columns are sized to their contents only when no column was chosen by esticaColuna. A chosen
    // column already sets every section's resize mode.
    if (esticada_ < 0) {
        grade_->resizeColumnsToContents();
        grade_->horizontalHeader()->setStretchLastSection(true);
    }
    // The first visible row becomes current so "&Ok" returns it without a click. With no rows
    // nothing is selected, and valor returns "".
    if (proxy_->rowCount() > 0) grade_->selectRow(0);
}

// Saves the column so atualiza stops resizing to contents. Turning off the stretch of the last
// section keeps it from competing with the chosen column for the room left.
void ListaDeEscolha::esticaColuna(int coluna) {
    esticada_ = coluna;
    QHeaderView* titulos = grade_->horizontalHeader();
    titulos->setStretchLastSection(false);
    for (int c = 0; c < modelo_->columnCount(); ++c)
        titulos->setSectionResizeMode(c, c == coluna ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
}

void ListaDeEscolha::filtra(int coluna, const QString& texto) {
    // An index outside the columns is ignored, leaving the filter as it was.
    if (coluna < 0 || static_cast<std::size_t>(coluna) >= colunas_.size()) return;
    proxy_->define(coluna, colunas_[static_cast<std::size_t>(coluna)].tipo, texto);
    // Filtering may hide the current row, so the first remaining row is selected again.
    if (proxy_->rowCount() > 0) grade_->selectRow(0);
}

int ListaDeEscolha::linhasVisiveis() const {
    return proxy_->rowCount();
}

std::string ListaDeEscolha::valor(std::string_view coluna) const {
    // The view's current index belongs to the proxy. Mapping it gives the model row, which is also
    // the index into linhas_.
    const QModelIndex atual = proxy_->mapToSource(grade_->currentIndex());
    // The row is checked against linhas_ as well, so an index that is out of step never reads past
    // the end.
    if (!atual.isValid() || static_cast<std::size_t>(atual.row()) >= linhas_.size()) return {};
    return linhas_.valor(static_cast<std::size_t>(atual.row()), coluna);
}

// The source captures base by reference and runs at the first show, so the database must outlive
// the dialog. The caller owns the returned dialog, or its parent does.
ListaDeEscolha* PesquisaUnidade(db::Database& base, QWidget* pai) {
    auto* j = new ListaDeEscolha(
        QStringLiteral("Pesquisa"), QStringLiteral("UNIDADES GESTORAS"),
        {{"PODER", QStringLiteral("OR")},
         {"ORGAO", QStringLiteral("UO")},
         {"UNIDADE", QStringLiteral("UG")},
         {"NOME", QStringLiteral("NOME")},
         {"CODLO", QStringLiteral("CODLO")}},
        [&base] { return cadastros::UnidadesGestoras(base); }, pai);
    j->setObjectName(QStringLiteral("TFrmPesquisaUnidade"));
    return j;
}

// Built like PesquisaUnidade: the rows are read once, at the first show, with no filter line.
ListaDeEscolha* PesquisaUnidadeOrcamentaria(db::Database& base, QWidget* pai) {
    auto* j = new ListaDeEscolha(
        QStringLiteral("Pesquisa"), QStringLiteral("  SELECIONE UNIDADES ORÇAMENTÁRIAS"),
        {{"PODERTCE", QStringLiteral("OR TCM")},
         {"CODTCE", QStringLiteral("UO TCM")},
         {"NOME", QStringLiteral("NOME")}},
        [&base] { return cadastros::UnidadesOrcamentarias(base); }, pai);
    j->setObjectName(QStringLiteral("TFrmPesquisaUnidadeOrcamentaria"));
    return j;
}

// Passes no source to the base because the query reads the filter fields, which do not exist yet;
// defineFonte installs it once they do. The first show still runs it, with every field blank.
PesquisaLiquidacao::PesquisaLiquidacao(db::Database& base, QWidget* pai)
    : ListaDeEscolha(QStringLiteral("Pesquisa"), QStringLiteral("Pesquisa de Liquidações"),
                     {{"NEMPG", QStringLiteral("EMPENHO"), cadastros::TipoDeColuna::Numero},
                      {"DATAE", QStringLiteral("DATA"), cadastros::TipoDeColuna::Data},
                      {"PKEMP", QStringLiteral(" LIQUIDAÇÃO"), cadastros::TipoDeColuna::Numero},
                      {"NUMSUB", QStringLiteral(" PARCELA"), cadastros::TipoDeColuna::Numero},
                      {"VADEM", QStringLiteral("VALOR"), cadastros::TipoDeColuna::Numero},
                      {"NOME", QStringLiteral("NOME")},
                      {"INSMF", QStringLiteral("INSMF")}},
                     {}, pai),
      base_(base) {
    setObjectName(QStringLiteral("TFrmPesquisaLiquidacao"));
    // Every column but the name takes its contents' width, so the supplier's CPF or CNPJ shows whole;
    // the name takes the room left.
    resize(900, 480);
    // Column 5 is "NOME" in the column list above.
    esticaColuna(5);
    auto* l = new QHBoxLayout(areaDoFiltro());
    l->setContentsMargins(0, 0, 0, 0);
    empenho_ = new QLineEdit(areaDoFiltro());
    nome_ = new QLineEdit(areaDoFiltro());
    de_ = new QLineEdit(areaDoFiltro());
    ate_ = new QLineEdit(areaDoFiltro());
    for (QLineEdit* d : {de_, ate_})
        d->setInputMask(QStringLiteral("99/99/9999;_"));
    // The commitment and the dates take their text's width; the name takes the room left, never
    // less than a name's worth.
    const QFontMetrics medida = empenho_->fontMetrics();
    // Each field's width comes from a sample string in the field's own font, plus 16 pixels for
    // the frame. The layout cannot then squeeze or widen these fields.
    empenho_->setFixedWidth(medida.horizontalAdvance(QStringLiteral("9999999999")) + 16);
    for (QLineEdit* d : {de_, ate_})
        d->setFixedWidth(medida.horizontalAdvance(QStringLiteral("99/99/99999")) + 16);
    nome_->setMinimumWidth(medida.horizontalAdvance(QLatin1Char('M')) * 20);
    auto* pesquisarBotao = new QPushButton(QStringLiteral("Pesquisar"), areaDoFiltro());
    // Without autoDefault, a focused "Pesquisar" does not become the dialog's default button.
    // Enter is left to the returnPressed connections below.
    pesquisarBotao->setAutoDefault(false);
    l->addWidget(new QLabel(QStringLiteral("Empenho:")));
    l->addWidget(empenho_);
    l->addWidget(new QLabel(QStringLiteral("Nome:")));
    l->addWidget(nome_, 1);
    l->addWidget(new QLabel(QStringLiteral("Data:")));
    l->addWidget(de_);
    l->addWidget(new QLabel(QStringLiteral("até")));
    l->addWidget(ate_);
    l->addWidget(pesquisarBotao);
    areaDoFiltro()->setVisible(true);
    // The fields are read each time atualiza runs, so each search uses what is typed at that
    // moment. Blank dates become no bound through dataDe.
    defineFonte([this] {
        return cadastros::Liquidacoes(
            base_, {empenho_->text().toStdString(), nome_->text().toStdString(), dataDe(de_), dataDe(ate_)});
    });
    connect(pesquisarBotao, &QPushButton::clicked, this, &PesquisaLiquidacao::pesquisar);
    // Runs after every button is created, so "&Ok" loses the default role for good.
    semBotaoPadrao(this);
    // Enter in a filter field searches; Enter elsewhere is "&Ok".
    for (QLineEdit* e : {empenho_, nome_, de_, ate_})
        connect(e, &QLineEdit::returnPressed, this, &PesquisaLiquidacao::pesquisar);
}

// Only a conversion error, raised by a commitment number that is not all digits, becomes a
// warning, and the list keeps its previous rows. Any other error goes on to the caller.
void PesquisaLiquidacao::pesquisar() {
    try {
        atualiza();
    } catch (const db::DbError& e) {
        if (e.kind() != db::ErrorKind::Conversion) throw;
        Avisa(this, "Informe o número do empenho só com algarismos.");
    }
}

// As with PesquisaLiquidacao, the source is installed only after the fields it reads exist.
PesquisaCategoria::PesquisaCategoria(db::Database& base, QWidget* pai)
    : ListaDeEscolha(QStringLiteral("Pesquisa"), QStringLiteral("Pesquisa Categoria Econômica"),
                     {{"CATEC", QStringLiteral("CATEC")}, {"NOME", QStringLiteral("NOME")}}, {}, pai),
      base_(base) {
    setObjectName(QStringLiteral("TFrmPesCATEC"));
    auto* l = new QHBoxLayout(areaDoFiltro());
    l->setContentsMargins(0, 0, 0, 0);
    codigo_ = new QLineEdit(areaDoFiltro());
    // The code field takes digits only, in the fixed dotted pattern; its unfilled positions show
    // the mask's blank character.
    codigo_->setInputMask(QStringLiteral("9.9.99.99.99;_"));
    nome_ = new QLineEdit(areaDoFiltro());
    auto* pesquisarBotao = new QPushButton(QStringLiteral("Pesquisar"), areaDoFiltro());
    pesquisarBotao->setAutoDefault(false);
    l->addWidget(new QLabel(QStringLiteral("Código:")));
    l->addWidget(codigo_);
    l->addWidget(new QLabel(QStringLiteral("Nome:")));
    l->addWidget(nome_, 1);
    l->addWidget(pesquisarBotao);
    areaDoFiltro()->setVisible(true);
    defineFonte([this] {
        // The mask's open positions read as blanks; as "_" they match any character.
        QString mascara = codigo_->displayText();
        // Example: with only "3" typed, the display text "3._.__.__.__" becomes "3. .  .  .  "
        // before it reaches PadraoDaCategoria.
        mascara.replace(QLatin1Char('_'), QLatin1Char(' '));
        return cadastros::CategoriasEconomicas(base_, cadastros::PadraoDaCategoria(mascara.toStdString()),
                                               nome_->text().toStdString());
    });
    connect(pesquisarBotao, &QPushButton::clicked, this, &PesquisaCategoria::pesquisar);
    semBotaoPadrao(this);
    for (QLineEdit* e : {codigo_, nome_})
        connect(e, &QLineEdit::returnPressed, this, &PesquisaCategoria::pesquisar);
}

// Unlike PesquisaLiquidacao::pesquisar, no error is caught here; any error from the query goes to
// the caller.
void PesquisaCategoria::pesquisar() {
    atualiza();
}

}  // namespace simce::gui
