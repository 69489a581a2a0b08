// SPDX-License-Identifier: Proprietary
#include "gui/JanelaGrade.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "funcoes/Funcoes.h"
#include "gui/JanelaCadastro.h"
#include "gui/Mensagens.h"
#include "gui/Programas.h"

namespace simce::gui {

namespace {

// Shows the rows of a cadastros::Grade in an editable grid and saves them. ModeloDaGrade holds the
// rows read from the Grade. It exposes only the columns in the description and makes a cell
// editable when the Grade's editavel allows its field. JanelaGrade builds the dialog, loads the
// rows on its first show and again each time the filter is toggled, and paints every cell through
// Pintor, which asks corDaCelula for the colour. ok writes all rows through the Grade, and reject
// asks whether to save first when any row changed.
const QColor kLinhaImpar{218, 218, 197};
const QColor kLinhaPar{249, 249, 247};
const QColor kSelecionada{247, 222, 156};
const QColor kVerde{192, 220, 192};
const QColor kVermelho{255, 128, 128};

// Paints each cell with the window's colour; reading only.
class Pintor : public QStyledItemDelegate {
  public:
    explicit Pintor(JanelaGrade* janela) : QStyledItemDelegate(janela), janela_(janela) {}
    void paint(QPainter* p, const QStyleOptionViewItem& opcao, const QModelIndex& i) const override {
        // A cell that only has focus gets the selection colour too, so the current cell stands out
        // even when nothing is selected.
        const bool selecionada = opcao.state & (QStyle::State_Selected | QStyle::State_HasFocus);
        p->fillRect(opcao.rect, janela_->corDaCelula(i.row(), i.column(), selecionada));
        // The copy drops the selected state, forces black text and clears the background so that
        // the base paint draws only the text over the colour filled above, not the style's
        // highlight.
        QStyleOptionViewItem o(opcao);
        o.state &= ~QStyle::State_Selected;
        o.palette.setColor(QPalette::Text, Qt::black);
        o.backgroundBrush = Qt::NoBrush;
        QStyledItemDelegate::paint(p, o, i);
    }

  private:
    JanelaGrade* janela_;
};

}  // namespace

ModeloDaGrade::ModeloDaGrade(cadastros::Grade& grade, std::vector<ColunaDaGrade> colunas, QObject* pai)
    : QAbstractTableModel(pai), grade_(grade), colunas_(std::move(colunas)) {}

// Finds the position of the column's field in the table's field list by name, with a linear
// search. flags calls this for every cell, and a column whose field the table lacks throws
// out_of_range.
std::size_t ModeloDaGrade::campo(int coluna) const {
    const auto campos = grade_.descricao().tabela.campos;
    const std::string_view nome = colunas_.at(static_cast<std::size_t>(coluna)).campo;
    for (std::size_t i = 0; i < campos.size(); ++i)
        if (campos[i].nome == nome) return i;
    throw std::out_of_range("a grade não tem o campo " + std::string(nome));
}

QVariant ModeloDaGrade::data(const QModelIndex& i, int papel) const {
    // Only the display and edit roles carry the text; every other role is empty, so the view falls
    // back to its defaults.
    if (!i.isValid() || (papel != Qt::DisplayRole && papel != Qt::EditRole)) return {};
    const auto& r = linhas_.at(static_cast<std::size_t>(i.row()));
    return QString::fromStdString(r.texto(colunas_[static_cast<std::size_t>(i.column())].campo));
}

bool ModeloDaGrade::setData(const QModelIndex& i, const QVariant& valor, int papel) {
    // A cell that flags does not mark editable is refused here too, so a write can reach only the
    // fields the Grade allows.
    if (!i.isValid() || papel != Qt::EditRole || !(flags(i) & Qt::ItemIsEditable)) return false;
    define(i.row(), colunas_[static_cast<std::size_t>(i.column())].campo, valor.toString().toStdString());
    return true;
}

// The row index is checked by at and throws when out of range. Every column that shows this field
// gets dataChanged, which may be none when the field is not shown or several when it is shown
// twice.
void ModeloDaGrade::define(int linha, const char* nome, const std::string& valor) {
    linhas_.at(static_cast<std::size_t>(linha)).define(nome, valor);
    for (std::size_t c = 0; c < colunas_.size(); ++c)
        if (std::string_view(colunas_[c].campo) == nome) {
            const QModelIndex i = index(linha, static_cast<int>(c));
            dataChanged(i, i);
        }
}

Qt::ItemFlags ModeloDaGrade::flags(const QModelIndex& i) const {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (i.isValid() && grade_.editavel(campo(i.column()))) f |= Qt::ItemIsEditable;
    return f;
}

QVariant ModeloDaGrade::headerData(int secao, Qt::Orientation orientacao, int papel) const {
    if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < columnCount())
        return colunas_[static_cast<std::size_t>(secao)].titulo;
    return {};
}

// beginResetModel must always be matched, even when reading fails. On an exception the rows are
// cleared, the reset is ended and the error is rethrown, which leaves an empty grid for the caller
// to report.
void ModeloDaGrade::recarrega(bool soNaoPreenchidos) {
    beginResetModel();
    try {
        linhas_ = grade_.le(soNaoPreenchidos);
    } catch (...) {
        linhas_.clear();
        endResetModel();
        throw;
    }
    endResetModel();
}

// True as soon as any row reports a change; an empty grid is never changed.
bool ModeloDaGrade::alterado() const {
    for (const auto& r : linhas_)
        if (r.alterado()) return true;
    return false;
}

JanelaGrade::JanelaGrade(std::unique_ptr<cadastros::Grade> grade, DescricaoDaGrade descricao, QWidget* pai)
    : QDialog(pai), grade_(std::move(grade)), descricao_(std::move(descricao)) {
    setWindowTitle(descricao_.titulo);
    setObjectName(descricao_.nome);
    resize(820, 560);
    auto* cabecalho = new QLabel(descricao_.cabecalho, this);
    cabecalho_ = cabecalho;
    cabecalho->setObjectName(QStringLiteral("lbCabecalho"));
    cabecalho->setStyleSheet(QStringLiteral(
        "color: white; font-weight: bold; padding: 6px;"
        " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 rgb(0,80,80), stop:1 rgb(0,150,150));"));
    auto* dica = new QLabel(descricao_.dica, this);
    dica->setObjectName(QStringLiteral("lbDica"));
    dica->setStyleSheet(QStringLiteral("color: rgb(128,0,0); font-weight: bold;"));
    modelo_ = new ModeloDaGrade(*grade_, descricao_.colunas, this);
    tabela_ = new QTableView(this);
    tabela_->setObjectName(QStringLiteral("grade"));
    tabela_->setModel(modelo_);
    tabela_->setItemDelegate(new Pintor(this));
    tabela_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing can start from any trigger, so typing on a cell starts editing it.
    tabela_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    tabela_->verticalHeader()->hide();
    tabela_->horizontalHeader()->setStretchLastSection(true);
    tabela_->setStyleSheet(EstiloDaLista());
    auto* okBotao = new QPushButton(descricao_.textoOk, this);
    okBotao->setObjectName(QStringLiteral("btnOk"));
    auto* voltar = new QPushButton(QStringLiteral("Voltar"), this);
    voltar->setObjectName(QStringLiteral("btnVoltar"));
    auto* ajuda = new QPushButton(QStringLiteral("Ajuda"), this);
    ajuda->setVisible(!descricao_.topicoAjuda.isEmpty());
    // Without auto-default, Enter inside the grid does not press "OK".
    for (QPushButton* b : {okBotao, voltar, ajuda})
        b->setAutoDefault(false);
    auto* barra = new QHBoxLayout;
    if (!descricao_.filtro.isEmpty()) {
        filtro_ = new QCheckBox(descricao_.filtro, this);
        filtro_->setObjectName(QStringLiteral("ckFiltro"));
        filtro_->setToolTip(descricao_.dicaFiltro);
        barra->addWidget(filtro_);
        // A failed reload is shown as a message rather than escaping the slot; in that case the
        // grid has already been emptied by the model.
        connect(filtro_, &QCheckBox::toggled, this, [this] {
            try {
                recarrega();
            } catch (...) {
                MostraMensagem(this, MensagemDaExcecao(std::current_exception()));
            }
        });
    }
    barra->addStretch();
    barra->addWidget(okBotao);
    barra->addWidget(ajuda);
    barra->addWidget(voltar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cabecalho);
    layout->addWidget(dica);
    layout->addWidget(tabela_, 1);
    layout->addLayout(barra);
    connect(okBotao, &QPushButton::clicked, this, &JanelaGrade::ok);
    // F2 belongs to the window (the grid would start editing with it).
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    // The shortcut also fires while focus is in the grid, which is a child of the dialog.
    f2->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f2, &QShortcut::activated, this, [this] { teclaF2(); });
    connect(tabela_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& atual) { celulaAtual(atual.row(), atual.column()); });
    // After a reset no cell is current, so subclasses are told -1, -1 before recarrega selects the
    // first row.
    connect(modelo_, &QAbstractItemModel::modelReset, this, [this] { celulaAtual(-1, -1); });
    connect(voltar, &QPushButton::clicked, this, &QDialog::reject);
    connect(ajuda, &QPushButton::clicked, this, [this] { AbreAjuda(this, descricao_.topicoAjuda); });
}

JanelaGrade::~JanelaGrade() = default;

void JanelaGrade::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // The rows are loaded only on the first show, so hiding and showing the window again keeps
    // unsaved edits. Columns are sized even when the load failed.
    if (mostrada_) return;
    mostrada_ = true;
    try {
        recarrega();
    } catch (...) {
        MostraMensagem(this, MensagemDaExcecao(std::current_exception()));
    }
    tabela_->resizeColumnsToContents();
}

void JanelaGrade::recarrega() {
    modelo_->recarrega(filtro_ && filtro_->isChecked());
    // Making the first cell current triggers celulaAtual for row 0; an empty grid keeps none.
    if (modelo_->rowCount() > 0) tabela_->setCurrentIndex(modelo_->index(0, 0));
}

// A highlighted column is green when its field is filled and red when blank. With
// destaqueConjunto, every highlighted column must be filled: for destacadas {1, 2} with column 1
// filled and column 2 blank, both cells are red. Any other column uses the selection colour, or
// else alternates: row 0 gets kLinhaImpar and row 1 gets kLinhaPar.
QColor JanelaGrade::corDaCelula(int linha, int coluna, bool selecionada) const {
    const auto& d = descricao_.destacadas;
    if (std::find(d.begin(), d.end(), coluna) != d.end()) {
        const auto& r = modelo_->linhas().at(static_cast<std::size_t>(linha));
        bool cheio = true;
        if (descricao_.destaqueConjunto) {
            for (int c : d)
                cheio = cheio && !EstaVazio(r.texto(descricao_.colunas[static_cast<std::size_t>(c)].campo));
        } else {
            cheio = !EstaVazio(r.texto(descricao_.colunas[static_cast<std::size_t>(coluna)].campo));
        }
        return cheio ? kVerde : kVermelho;
    }
    if (selecionada) return kSelecionada;
    return linha % 2 == 0 ? kLinhaImpar : kLinhaPar;
}

void JanelaGrade::reject() {
    // GravaOuDescarta returns false when the window must stay, and ok serves as its save step, so
    // a failed save keeps the dialog open.
    if (modelo_->alterado() && !GravaOuDescarta(
                                   this, [this] { return ok(); }, [] {}))
        return;
    QDialog::reject();
}

bool JanelaGrade::ok() {
    try {
        grade_->grava(modelo_->linhas());
    } catch (const cadastros::ErroDeVerificacao& e) {
        std::string texto;
        // The verification messages are joined with "\r", one per message, into a single warning.
        for (const std::string& m : e.mensagens())
            texto += (texto.empty() ? "" : "\r") + m;
        Avisa(this, texto);
        return false;
    } catch (...) {
        // Nothing was written; the edits stay on the grid for another "OK".
        MostraMensagem(this, MensagemDaExcecao(std::current_exception()));
        return false;
    }
    Informa(this, descricao_.mensagemOk.toStdString(), descricao_.tituloOk.toStdString());
    // A failed reload after a successful save is only reported, and ok still returns true because
    // the rows were written.
    if (descricao_.relerAposGravar) {
        try {
            recarrega();
        } catch (...) {
            MostraMensagem(this, MensagemDaExcecao(std::current_exception()));
        }
    }
    return true;
}

}  // namespace simce::gui
