// SPDX-License-Identifier: Proprietary
#include "gui/AbaLog.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

#include "gui/FlowLayout.h"
#include "gui/Icones.h"
#include "gui/Mensagens.h"

namespace simce::gui {

namespace {

constexpr int kColunaStatus = 0;
constexpr int kColunaLinha = 7;

// Column 2 (CAMPO) is the numeric seq, so it and any unknown column give an empty view; callers
// that need CAMPO handle it on their own.
std::string_view textoDe(const engine::LogRowView& r, int coluna) {
    switch (coluna) {
        case 0:
            return r.status;
        case 1:
            return r.tipo;
        case 3:
            return r.id;
        case 4:
            return r.erro;
        case 5:
            return r.corrigir;
        case 6:
            return r.solucao;
        case 7:
            return r.linha;
        default:
            break;
    }
    return {};
}

// The STATUS cell shows the error or warning icon 22 pixels from its left edge instead of its text.
class DelegadoStatus : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // First paints the normal background and selection with the text and icon removed, then draws
    // only the icon over it.
    void paint(QPainter* painter, const QStyleOptionViewItem& opcao,
               const QModelIndex& indice) const override {
        QStyleOptionViewItem fundo = opcao;
        initStyleOption(&fundo, indice);
        fundo.text.clear();
        fundo.icon = QIcon();
        QStyledItemDelegate::paint(painter, fundo, indice);
        // Only the exact error status text gets the error icon; any other status, empty included,
        // gets the warning icon.
        const bool erro =
            indice.data(ModeloLog::kTextoCompleto).toString() == QLatin1String(engine::kStatusErro);
        const QIcon icone = erro ? IconeErro() : IconeAdvertencia();
        // With the 22-pixel default row height this is 16; shorter rows shrink the icon to two
        // pixels less than their height.
        const int lado = std::min(16, opcao.rect.height() - 2);
        // Centred vertically: for a 22-pixel row and a 16-pixel icon the top is rect.top() + 3.
        const QRect alvo(opcao.rect.left() + 22, opcao.rect.top() + (opcao.rect.height() - lado) / 2, lado,
                         lado);
        icone.paint(painter, alvo);
    }
};

}  // namespace

const char* TituloDaColuna(int coluna) {
    static constexpr const char* kTitulos[kNumeroDeColunasDoLog] = {
        "STATUS",
        "TIPO",
        "CAMPO",
        "ID",
        "ERRO",
        "VALOR DO CAMPO ATUAL",
        "SOLUÇÃO A SER APLICADA",
        "LINHA (Duplo Clique para Abrir detalhes da Linha)"};
    // Out-of-range columns get an empty title instead of reading past the table.
    return coluna >= 0 && coluna < kNumeroDeColunasDoLog ? kTitulos[coluna] : "";
}

int LarguraInicialDaColuna(int coluna) {
    static constexpr int kLarguras[kNumeroDeColunasDoLog] = {60, 150, 50, 396, 681, 250, 638, 302};
    // Out-of-range columns get 100 pixels.
    return coluna >= 0 && coluna < kNumeroDeColunasDoLog ? kLarguras[coluna] : 100;
}

int LarguraMaximaDaColuna(int coluna) {
    // TIPO and ID hold long texts; at their full width they push ERRO and the solution out of a
    // small screen. Their whole text is in the tooltip and in the finding's pane.
    switch (coluna) {
        case 1:
            return 220;
        case 3:
            return 260;
        default:
            return kSemLimite;
    }
}

// Builds one HTML paragraph per field; only the values are escaped, because the titles are fixed
// literals.
QString TextoDoAchado(const engine::LogRowView& r) {
    auto campo = [](const char* titulo, std::string_view valor) {
        return QStringLiteral("<p style='margin:0 0 4px 0'><b>%1:</b> %2</p>")
            .arg(QString::fromUtf8(titulo), q(valor).toHtmlEscaped());
    };
    // The TIPO paragraph joins the type and the field number, for example type X with seq 5 reads
    // "X - CAMPO 5".
    return campo("TIPO", std::string(r.tipo) + " - CAMPO " + std::to_string(r.seq)) + campo("ID", r.id) +
           campo("ERRO", r.erro) + campo("VALOR DO CAMPO ATUAL", r.corrigir) +
           campo("SOLUÇÃO A SER APLICADA", r.solucao);
}

// Builds a LogRowView over the row's fields and reuses the view overload, so both show the same
// HTML.
QString TextoDoAchado(const engine::LogRow& r) {
    return TextoDoAchado(
        engine::LogRowView{r.seq, r.status, r.tipo, r.id, r.erro, r.solucao, r.corrigir, r.linha});
}

// ---- model ----

int ModeloLog::rowCount(const QModelIndex& pai) const {
    // The model is a flat table: a valid parent has no children.
    return pai.isValid() ? 0 : static_cast<int>(linhas_.size());
}

int ModeloLog::columnCount(const QModelIndex& pai) const {
    return pai.isValid() ? 0 : kNumeroDeColunasDoLog;
}

QVariant ModeloLog::data(const QModelIndex& indice, int papel) const {
    if (!indice.isValid() || indice.row() >= rowCount()) return {};
    const engine::LogRowView r = linhas_[static_cast<std::size_t>(indice.row())];
    const int c = indice.column();
    // kTextoCompleto gives the whole text of any column, seq as text for CAMPO; the delegate, the
    // detail pane and the line dialog read this role.
    if (papel == kTextoCompleto) return c == 2 ? QString::number(r.seq) : q(textoDe(r, c));
    if (papel == Qt::DisplayRole) {
        // The STATUS cell shows no text because DelegadoStatus draws its icon.
        if (c == kColunaStatus) return {};
        // Returned as a number so the view shows the integer, right-aligned below.
        if (c == 2) return r.seq;
        // LINHA is cut to kMaximoDaLinha characters in the grid; the dialog opened by double-click
        // shows it whole.
        if (c == kColunaLinha) return q(r.linha).left(kMaximoDaLinha);
        return q(textoDe(r, c));
    }
    if (papel == Qt::TextAlignmentRole && c == 2) return int(Qt::AlignRight | Qt::AlignVCenter);
    if (papel == Qt::ToolTipRole) {
        // The STATUS tooltip carries its text, since the cell itself shows only the icon.
        if (c == kColunaStatus) return q(r.status);
        if (c == 2) return {};
        // The whole text where the column is narrower than it.
        return c == kColunaLinha ? q(r.linha).left(kMaximoDaLinha) : q(textoDe(r, c));
    }
    return {};
}

QVariant ModeloLog::headerData(int secao, Qt::Orientation orientacao, int papel) const {
    if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole)
        return QString::fromUtf8(TituloDaColuna(secao));
    return QAbstractTableModel::headerData(secao, orientacao, papel);
}

void ModeloLog::limpa() {
    beginResetModel();
    linhas_.clear();
    endResetModel();
}

// n is the index the new row will take; the insert signals let views add one row without a full
// reset.
void ModeloLog::adiciona(const engine::LogRow& linha) {
    const int n = rowCount();
    beginInsertRows({}, n, n);
    linhas_.push_back(linha);
    endInsertRows();
}

// Replaces every row inside one reset, so views are rebuilt once however many rows there are.
void ModeloLog::define(const std::vector<engine::LogRow>& linhas) {
    beginResetModel();
    linhas_.clear();
    for (const engine::LogRow& r : linhas)
        linhas_.push_back(r);
    endResetModel();
}

// ---- filter and order ----

void FiltroLog::setStatus(engine::StatusFilter status) {
    status_ = status;
    // Makes the proxy run filterAcceptsRow again on every source row.
    invalidateFilter();
}

void FiltroLog::setArquivo(const std::string& arquivo) {
    arquivo_ = arquivo;
    invalidateFilter();
}

// linha is a row of the source model, so it indexes linhas() directly.
bool FiltroLog::filterAcceptsRow(int linha, const QModelIndex&) const {
    const auto* modelo = static_cast<const ModeloLog*>(sourceModel());
    const engine::LogRowView r = modelo->linhas()[static_cast<std::size_t>(linha)];
    if (status_ == engine::StatusFilter::Erros && r.status != engine::kStatusErro) return false;
    if (status_ == engine::StatusFilter::Advertencias && r.status != engine::kStatusAdvertencia) return false;
    // An empty file filter or the all-files entry accepts every row; otherwise the row's type must
    // match exactly.
    if (!arquivo_.empty() && arquivo_ != engine::kFiltroTodosArquivos && r.tipo != arquivo_) return false;
    return true;
}

bool FiltroLog::lessThan(const QModelIndex& esquerda, const QModelIndex& direita) const {
    const auto* modelo = static_cast<const ModeloLog*>(sourceModel());
    const engine::LogRowView a = modelo->linhas()[static_cast<std::size_t>(esquerda.row())];
    const engine::LogRowView b = modelo->linhas()[static_cast<std::size_t>(direita.row())];
    // CAMPO sorts numerically by seq; the other columns compare their text byte by byte, which for
    // UTF-8 follows code point order, so uppercase sorts before lowercase.
    if (esquerda.column() == 2) return a.seq < b.seq;
    return textoDe(a, esquerda.column()) < textoDe(b, esquerda.column());
}

// ---- tab ----

AbaLog::AbaLog(QWidget* pai) : QWidget(pai) {
    filtro_ = new QComboBox(this);
    filtro_->setObjectName(QStringLiteral("cbFiltro"));
    // aplicaFiltro casts the combo index to StatusFilter, so the items of kStatusFilterItems must
    // be in the enum's order.
    for (const char* item : engine::kStatusFilterItems)
        filtro_->addItem(QString::fromUtf8(item));
    filtro_->setCurrentIndex(static_cast<int>(engine::StatusFilter::Todos));
    filtro_->setMinimumWidth(170);
    arquivo_ = new QComboBox(this);
    arquivo_->setObjectName(QStringLiteral("cbArquivo"));
    // Item 0 is the all-files entry: aplicaFiltro treats index 0 as no file filter and limpa keeps
    // only this item.
    arquivo_->addItem(QString::fromUtf8(engine::kFiltroTodosArquivos.data(),
                                        static_cast<qsizetype>(engine::kFiltroTodosArquivos.size())));
    arquivo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    arquivo_->setMinimumContentsLength(30);
    contador_ = new QLabel(QStringLiteral("..."), this);
    contador_->setObjectName(QStringLiteral("lbErros"));
    QFont negrito = contador_->font();
    negrito.setBold(true);
    contador_->setFont(negrito);
    contador_->setStyleSheet(QStringLiteral("color: rgb(170, 0, 0);"));
    imprimir_ = new QPushButton(QStringLiteral("Imprimir Erros"), this);
    imprimir_->setObjectName(QStringLiteral("btnImprimirErros"));

    modelo_ = new ModeloLog(this);
    proxy_ = new FiltroLog(this);
    proxy_->setSourceModel(modelo_);
    // With dynamic sorting off, rows added later are not kept in the chosen order until
    // aplicaFiltro or clicaTitulo sorts again.
    proxy_->setDynamicSortFilter(false);
    grade_ = new QTableView(this);
    grade_->setObjectName(QStringLiteral("gradeLog"));
    grade_->setModel(proxy_);
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->setAlternatingRowColors(true);
    grade_->setWordWrap(false);
    grade_->verticalHeader()->setDefaultSectionSize(22);
    grade_->verticalHeader()->hide();
    grade_->setItemDelegateForColumn(kColunaStatus, new DelegadoStatus(grade_));
    // Header clicks are handled by clicaTitulo instead of the view's built-in sorting, which keeps
    // the column and direction in colunaOrdenada_ and ordem_.
    grade_->horizontalHeader()->setSectionsClickable(true);
    grade_->horizontalHeader()->setHighlightSections(false);
    grade_->setStyleSheet(QStringLiteral(
        "QTableView { alternate-background-color: rgb(236,236,217); background: rgb(218,218,197);"
        " selection-background-color: rgb(210,230,210); selection-color: black; }"
        "QHeaderView::section { color: white; font-weight: bold; font-size: 8pt; padding: 2px 1px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(0,150,150), stop:1 rgb(0,96,96));"
        " border: 1px solid rgb(0,80,80); }"));
    // Starting widths; dimensionaColunas later replaces them with widths computed from the rows.
    for (int c = 0; c < kNumeroDeColunasDoLog; ++c)
        grade_->setColumnWidth(c, LarguraInicialDaColuna(c));

    detalhe_ = new QPlainTextEdit(this);
    detalhe_->setObjectName(QStringLiteral("mmDetalhe"));
    detalhe_->setReadOnly(true);
    // The whole finding of the selected row, word-wrapped: the message and the solution are read
    // here whatever the grid's width.
    achado_ = new QTextEdit(this);
    achado_->setObjectName(QStringLiteral("mmAchado"));
    achado_->setReadOnly(true);
    achado_->setLineWrapMode(QTextEdit::WidgetWidth);

    // The filters, the count and the button go on to a second row where the window is narrow.
    auto* topo = new QWidget(this);
    auto* lTopo = new FlowLayout(topo, 16, 4);
    lTopo->setContentsMargins(0, 0, 0, 0);
    auto par = [&](const QString& rotulo, QWidget* controle) {
        auto* grupo = new QWidget(topo);
        auto* l = new QHBoxLayout(grupo);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(new QLabel(rotulo, grupo));
        l->addWidget(controle);
        lTopo->addWidget(grupo);
    };
    par(QStringLiteral("Filtrar por: "), filtro_);
    par(QStringLiteral("Arquivo:"), arquivo_);
    par(QStringLiteral("Quant. de Erros:"), contador_);
    lTopo->addWidget(imprimir_);
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height-for-width lets the top row grow taller when FlowLayout wraps its groups on to a
    // second row.
    politica.setHeightForWidth(true);
    topo->setSizePolicy(politica);

    auto* baixo = new QWidget(this);
    auto* lBaixo = new QHBoxLayout(baixo);
    lBaixo->setContentsMargins(0, 0, 0, 0);
    // The finding pane gets three parts of the width and the cell detail two.
    lBaixo->addWidget(achado_, 3);
    lBaixo->addWidget(detalhe_, 2);
    auto* divisao = new QSplitter(Qt::Vertical, this);
    divisao->setObjectName(QStringLiteral("spLog"));
    divisao->setChildrenCollapsible(false);
    divisao->addWidget(grade_);
    divisao->addWidget(baixo);
    // The grid takes three quarters of the splitter's height and the panes below one quarter.
    divisao->setStretchFactor(0, 3);
    divisao->setStretchFactor(1, 1);
    grade_->setMinimumHeight(120);
    baixo->setMinimumHeight(70);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(topo);
    layout->addWidget(divisao, 1);

    // Both combos lead to aplicaFiltro, which reads the two current indexes together.
    connect(filtro_, &QComboBox::currentIndexChanged, this, &AbaLog::aplicaFiltro);
    connect(arquivo_, &QComboBox::currentIndexChanged, this, &AbaLog::aplicaFiltro);
    connect(grade_->horizontalHeader(), &QHeaderView::sectionClicked, this, &AbaLog::clicaTitulo);
    // The detail pane shows the full text of the current cell's column, while the finding pane
    // shows the whole row; the proxy index must be mapped to the source row before indexing
    // linhas().
    connect(grade_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& atual) {
                detalhe_->setPlainText(atual.isValid() ? atual.data(ModeloLog::kTextoCompleto).toString()
                                                       : QString());
                if (!atual.isValid()) {
                    achado_->clear();
                    return;
                }
                const QModelIndex origem = proxy_->mapToSource(atual);
                achado_->setHtml(TextoDoAchado(modelo_->linhas()[static_cast<std::size_t>(origem.row())]));
            });
    connect(grade_, &QTableView::doubleClicked, this, [this](const QModelIndex& indice) {
        // Only double-clicks on the LINHA column open the line dialog.
        if (indice.column() == kColunaLinha) mostraLinha(indice);
    });
    connect(imprimir_, &QPushButton::clicked, this, &AbaLog::imprimirErrosPedido);
}

void AbaLog::limpa() {
    modelo_->limpa();
    detalhe_->clear();
    achado_->clear();
    // The blockers keep aplicaFiltro from running while the combos are reset, so the proxy filters
    // are reset by hand below.
    const QSignalBlocker a(filtro_), b(arquivo_);
    filtro_->setCurrentIndex(static_cast<int>(engine::StatusFilter::Todos));
    // Removes every file entry from the end, keeping the all-files item at index 0.
    while (arquivo_->count() > 1)
        arquivo_->removeItem(arquivo_->count() - 1);
    arquivo_->setCurrentIndex(0);
    proxy_->setStatus(engine::StatusFilter::Todos);
    proxy_->setArquivo({});
    contador_->setText(QStringLiteral("..."));
}

void AbaLog::adiciona(const engine::LogRow& linha, const QString& rotuloErros) {
    const QString tipo = q(linha.tipo);
    // Each type is offered once in the file filter, in the order it first appears.
    if (arquivo_->findText(tipo, Qt::MatchExactly) < 0) arquivo_->addItem(tipo);
    modelo_->adiciona(linha);
    // The counter text comes from the caller; this method does not count errors.
    contador_->setText(rotuloErros);
}

void AbaLog::define(const std::vector<engine::LogRow>& linhas) {
    modelo_->define(linhas);
    // Only the file combo is blocked while types are added; aplicaFiltro then applies the current
    // filters and sort once to the new rows.
    const QSignalBlocker bloqueio(arquivo_);
    for (const engine::LogRowView r : modelo_->linhas())
        if (arquivo_->findText(q(r.tipo), Qt::MatchExactly) < 0) arquivo_->addItem(q(r.tipo));
    aplicaFiltro();
}

void AbaLog::dimensionaColunas(const std::vector<engine::LogRow>& linhas) {
    // Each column takes the width the engine computes for its data and title, capped by
    // LarguraMaximaDaColuna; kColunasDoLog maps the grid column to the engine's column.
    for (int c = 0; c < kNumeroDeColunasDoLog; ++c)
        grade_->setColumnWidth(c,
                               std::min(LarguraMaximaDaColuna(c),
                                        engine::LogColumnWidth(linhas, kColunasDoLog[c], TituloDaColuna(c))));
}

void AbaLog::dimensionaColunas(const engine::LogTable& linhas) {
    // Same sizing as the vector overload, computed from a LogTable.
    for (int c = 0; c < kNumeroDeColunasDoLog; ++c)
        grade_->setColumnWidth(c,
                               std::min(LarguraMaximaDaColuna(c),
                                        engine::LogColumnWidth(linhas, kColunasDoLog[c], TituloDaColuna(c))));
}

void AbaLog::setRotuloErros(const QString& texto) {
    contador_->setText(texto);
}

// Returns the rows in the grid's current filtered and sorted order, mapping each proxy row back to
// its source row.
std::vector<engine::LogRow> AbaLog::linhasVisiveis() const {
    std::vector<engine::LogRow> out;
    for (int i = 0; i < proxy_->rowCount(); ++i) {
        const QModelIndex origem = proxy_->mapToSource(proxy_->index(i, 0));
        out.push_back(modelo_->linhas()[static_cast<std::size_t>(origem.row())].toRow());
    }
    return out;
}

void AbaLog::aplicaFiltro() {
    const int f = filtro_->currentIndex();
    // currentIndex is -1 only when the combo has no item; that case becomes StatusFilter::Vazio.
    proxy_->setStatus(f < 0 ? engine::StatusFilter::Vazio : static_cast<engine::StatusFilter>(f));
    // Index 0, the all-files entry, or no selection becomes an empty string, which
    // filterAcceptsRow treats as no file filter.
    proxy_->setArquivo(arquivo_->currentIndex() <= 0 ? std::string() : arquivo_->currentText().toStdString());
    // Re-sorts only when a column has been chosen by clicking a header, since the proxy does not
    // re-sort by itself.
    if (colunaOrdenada_ >= 0) proxy_->sort(colunaOrdenada_, ordem_);
    // Both panes are emptied after every filter change.
    detalhe_->clear();
    achado_->clear();
}

void AbaLog::clicaTitulo(int coluna) {
    // Clicking the sorted column again flips its direction; a new column always starts ascending.
    if (coluna == colunaOrdenada_) {
        ordem_ = ordem_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    } else {
        colunaOrdenada_ = coluna;
        ordem_ = Qt::AscendingOrder;
    }
    grade_->horizontalHeader()->setSortIndicatorShown(true);
    grade_->horizontalHeader()->setSortIndicator(coluna, ordem_);
    proxy_->sort(coluna, ordem_);
    // The grid then goes to its first row.
    if (proxy_->rowCount() > 0) {
        // Making the first row current fires currentChanged, which fills the detail and finding
        // panes for it.
        grade_->setCurrentIndex(proxy_->index(0, coluna));
        grade_->scrollToTop();
    }
}

void AbaLog::mostraLinha(const QModelIndex& indice) {
    QDialog janela(this);
    janela.setWindowTitle(QStringLiteral("Detalhes da Linha"));
    janela.setObjectName(QStringLiteral("frmLinha"));
    auto* memo = new QPlainTextEdit(&janela);
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Reads the LINHA column of the clicked row with kTextoCompleto, so the dialog shows the text
    // the grid truncates.
    memo->setPlainText(indice.sibling(indice.row(), kColunaLinha).data(ModeloLog::kTextoCompleto).toString());
    auto* layout = new QVBoxLayout(&janela);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(memo);
    janela.resize(700, 300);
    // Centres the dialog on the main window.
    if (QWidget* principal = window()) janela.move(principal->geometry().center() - janela.rect().center());
    // exec blocks until the dialog closes; the dialog lives on the stack, and the editor and
    // layout are deleted with it as its children.
    janela.exec();
}

}  // namespace simce::gui
