// SPDX-License-Identifier: Proprietary
#include "gui/JanelaRpps.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "cadastros/Tabela.h"
#include "gui/Edicao.h"
#include "gui/ExibeModal.h"
#include "gui/JanelaCadastro.h"
#include "gui/Mensagens.h"
#include "gui/Pesquisar.h"

#include <algorithm>

namespace simce::gui {

namespace {

// Windows with more editors than this lay them out in two columns.
constexpr std::size_t kEditoresPorColuna = 12;

constexpr const char* kEstiloGrade =
    "QTableView { background: rgb(239,239,230); alternate-background-color: rgb(247,247,239); color: black;"
    " selection-background-color: rgb(247,222,156); selection-color: black; }";

struct JanelaDoItem {
    int codigo;
    const char* nome;
};
constexpr JanelaDoItem kJanelas[] = {
    {965, "TFrmRPPSComite"},           {966, "TFrmRPPSComiteMembro"},   {967, "TFrmRPPSInvestimento"},
    {968, "TFrmRPPSConselho"},         {969, "TFrmRPPSConselhoMembro"}, {970, "TFrmRPPSLegislacao"},
    {971, "TFrmRPPSAlocacaoRecursos"}, {972, "TFrmRPPSParcelamento"},
};

// The bank-account search's title; the others come with their searches.
constexpr std::string_view kTituloContas = "Pesquisar Contas Bancárias";

bool comDescricao(rpps::Busca busca) {
    return busca == rpps::Busca::Gestor || busca == rpps::Busca::Fundo || busca == rpps::Busca::ContaBancaria;
}

// A free text of the member windows (name, address, e-mail, telephone): leaving it checks the CPF.
constexpr std::string_view kMensagemDeConflito =
    "Este registro foi alterado por outro usuário depois de lido: nada foi gravado.\r\r"
    "Deseja recarregar o registro? Os valores gravados pelo outro usuário serão mostrados, com as suas alterações aplicadas de novo sobre eles, para conferir e gravar outra vez.";

bool textoLivre(const rpps::Campo& campo) {
    return campo.tipo == rpps::Tipo::Texto && campo.mascara.empty() && campo.busca == rpps::Busca::Nenhuma &&
           campo.opcoes.empty();
}

const rpps::Verificacao* verificacaoDeCpf(const rpps::Tabela& tabela) {
    for (const rpps::Verificacao& v : tabela.verificacoes)
        if (v.regra == rpps::Regra::Cpf) return &v;
    return nullptr;
}

}  // namespace

QString NomeDaJanelaRpps(int codigo) {
    for (const JanelaDoItem& j : kJanelas)
        if (j.codigo == codigo) return QString::fromLatin1(j.nome);
    return {};
}

// Builds the window from the register's description alone: header, the three top buttons, one
// editor per field (in two columns past kEditoresPorColuna), then "Confirmar" and "Fechar", then
// the grid. The rows are not read here but on the first show.
JanelaRpps::JanelaRpps(db::Database& base, const rpps::Tabela& tabela, QWidget* pai)
    : QDialog(pai), base_(base), cadastro_(base, tabela) {
    setWindowTitle(q(tabela.titulo));
    setObjectName(NomeDaJanelaRpps(tabela.codigo));
    setStyleSheet(QString::fromUtf8(kEstiloFoco));
    resize(900, 680);

    auto* cabecalho = new QLabel(q(tabela.cabecalho), this);
    cabecalho->setObjectName(QStringLiteral("LabCabecalho"));
    QFont f = cabecalho->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    cabecalho->setFont(f);
    cabecalho->setStyleSheet(QStringLiteral("color: rgb(0,0,128);"));

    // Each button is kept in botoes_ so botao() can find it by its text. The "tag" property marks
    // it as an editing-time control (kTagEdicao); the top buttons get none.
    auto cria = [this](const char* texto, int tag) {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QStringLiteral("btn") + QString::fromUtf8(texto));
        // Without this, a focused push button in a QDialog becomes the default and Enter in an
        // editor would press it; Enter is meant to move between editors (see eventFilter).
        b->setAutoDefault(false);
        if (tag) b->setProperty("tag", tag);
        botoes_.push_back(b);
        return b;
    };
    auto* topo = new QHBoxLayout;
    QPushButton* incluir = cria("Incluir", 0);
    QPushButton* excluir = cria("Excluir", 0);
    QPushButton* alterar = cria("Alterar", 0);
    topo->addWidget(incluir);
    topo->addWidget(excluir);
    topo->addWidget(alterar);
    topo->addStretch(1);

    // The editors, from the register's description.
    auto* area = new QWidget;
    auto* grade = new QGridLayout(area);
    const std::size_t n = tabela.campos.size();
    // Example: 13 fields give porColuna 7, so fields 0 to 6 go in the first column and 7 to 12 in
    // the second; 12 fields give 12, all in one column.
    const std::size_t porColuna = n > kEditoresPorColuna ? (n + 1) / 2 : n;
    // Only a register with more than kEditoresPorColuna fields gets the two headed columns, with
    // the headings on row 0, so the editors start on row 1.
    const bool alocacao = n > kEditoresPorColuna;
    const int linhaInicial = alocacao ? 1 : 0;
    if (alocacao) {
        // The two columns of percentages are headed as the allocation policy reads them.
        for (int c = 0; c < 2; ++c) {
            auto* titulo = new QLabel(QStringLiteral("% Alocação"), area);
            titulo->setStyleSheet(QStringLiteral("font-weight: bold;"));
            // Headings go over grid columns 1 and 3, where the editors of each half sit; columns 0
            // and 2 hold the labels.
            grade->addWidget(titulo, 0, c * 2 + 1);
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        const rpps::Campo& campo = tabela.campos[i];
        const QString coluna = q(campo.coluna);
        auto* rotulo = new QLabel(q(campo.rotulo), area);
        QWidget* editor = nullptr;
        // A field with options becomes a combo whose items read "code - text" and carry the code
        // as data. Index -1 leaves nothing chosen until a row is shown.
        if (!campo.opcoes.empty()) {
            auto* c = new QComboBox(area);
            for (const rpps::Opcao& o : campo.opcoes)
                c->addItem(q(o.codigo) + QStringLiteral(" - ") + q(o.texto), q(o.codigo));
            c->setCurrentIndex(-1);
            editor = c;
        } else {
            auto* e = new QLineEdit(area);
            if (!campo.mascara.empty()) {
                // The ";_" suffix makes '_' the mask's blank character.
                e->setInputMask(q(campo.mascara) + QStringLiteral(";_"));
                e->setMaximumWidth(140);
                ComecaNoInicioDaMascara(e);
            } else {
                // Without a mask, the field's size is the only limit on length; mostraValor may
                // raise it for a longer stored value.
                e->setMaxLength(campo.tamanho);
            }
            if (campo.tipo == rpps::Tipo::Real) e->setAlignment(Qt::AlignRight);
            if (campo.tipo == rpps::Tipo::Inteiro) e->setMaximumWidth(120);
            // Free text is forced to upper case as typed. textEdited fires only on user edits, so
            // the setText below does not loop. The cursor is put back because setText moves it to
            // the end.
            if (campo.tipo == rpps::Tipo::Texto && campo.mascara.empty())
                connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
                    const int p = e->cursorPosition();
                    e->setText(t.toUpper());
                    e->setCursorPosition(p);
                });
            // eventFilter reads the column from this property on focus loss; combos do not get it
            // and are looked up in editores_ instead.
            e->setProperty("campo", coluna);
            editor = e;
        }
        editor->setObjectName(QStringLiteral("edt") + coluna);
        rotulo->setBuddy(editor);
        editores_[coluna] = editor;
        // ordem_ follows the description's order and is the order Enter and the arrows walk in
        // eventFilter.
        ordem_.push_back(editor);
        auto* linha = new QHBoxLayout;
        // Long free texts (over 20 characters) get stretch 1 and widen with the window; other
        // editors keep their width and the row gets a trailing stretch.
        linha->addWidget(editor, campo.tipo == rpps::Tipo::Texto && campo.tamanho > 20 ? 1 : 0);
        if (campo.busca != rpps::Busca::Nenhuma) {
            auto* procura = new QPushButton(QStringLiteral("..."), area);
            procura->setObjectName(QStringLiteral("btnPesquisa") + coluna);
            procura->setProperty("tag", kTagEdicao);
            procura->setAutoDefault(false);
            // The search button never takes the focus, so clicking it does not make the editor
            // lose focus. Losing focus would run saiDoEditor's lookup and possibly a second
            // search.
            procura->setFocusPolicy(Qt::NoFocus);
            procura->setMaximumWidth(28);
            connect(procura, &QPushButton::clicked, this, [this, coluna] { pesquisa(coluna); });
            LigaPesquisa(editor, procura);
            linha->addWidget(procura);
            // Only Gestor, Fundo and ContaBancaria lookups get a label beside the button for the
            // name or account found.
            if (comDescricao(campo.busca)) {
                auto* d = new QLabel(area);
                d->setObjectName(QStringLiteral("lb") + coluna);
                d->setStyleSheet(QStringLiteral("color: rgb(0,0,128); font-weight: bold;"));
                descricoes_[coluna] = d;
                linha->addWidget(d, 1);
            }
        }
        if (campo.tipo != rpps::Tipo::Texto || campo.tamanho <= 20 || !campo.mascara.empty())
            linha->addStretch(1);
        // Example with porColuna 7 and no headings: field 8 gives 8/7 = 1, so grid column 2, and
        // 8%7 = 1, so row 1. Its row layout goes in column 3.
        const int coluna0 = static_cast<int>(i / porColuna) * 2;
        const int linhaDoGrid = linhaInicial + static_cast<int>(i % porColuna);
        grade->addWidget(rotulo, linhaDoGrid, coluna0);
        grade->addLayout(linha, linhaDoGrid, coluna0 + 1);
        // The window filters every editor's key presses and focus losses (see eventFilter).
        editor->installEventFilter(this);
    }
    // Extra height goes below the editors, never between them.
    grade->setRowStretch(linhaInicial + static_cast<int>(porColuna), 1);
    grade->setColumnStretch(1, 1);
    if (alocacao) grade->setColumnStretch(3, 1);
    auto* rolagem = new QScrollArea(this);
    rolagem->setWidget(area);
    // The editor area grows to the scroll area's width, so stretched editors fill it.
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);

    auto* baixo = new QHBoxLayout;
    QPushButton* confirmar = cria("Confirmar", kTagEdicao);
    QPushButton* fechar = cria("Fechar", kTagEdicao);
    baixo->addStretch(1);
    baixo->addWidget(confirmar);
    baixo->addWidget(fechar);

    grade_ = new QTableWidget(this);
    grade_->setObjectName(QStringLiteral("gradeRegistros"));
    grade_->setProperty("tag", kTagNavegacao);
    // The grid is only for choosing a row: no in-place editing, and one whole row at a time.
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->setAlternatingRowColors(true);
    grade_->verticalHeader()->hide();
    grade_->setStyleSheet(QString::fromUtf8(kEstiloGrade));
    // One column per field, in the description's order; preencheGrade fills cells in that same
    // order.
    grade_->setColumnCount(static_cast<int>(n));
    QStringList titulos;
    for (const rpps::Campo& campo : tabela.campos)
        titulos << q(campo.rotulo);
    grade_->setHorizontalHeaderLabels(titulos);
    grade_->horizontalHeader()->setStretchLastSection(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cabecalho);
    layout->addLayout(topo);
    // Editors and grid share the spare height 3 to 2.
    layout->addWidget(rolagem, 3);
    layout->addLayout(baixo);
    layout->addWidget(grade_, 2);

    connect(incluir, &QPushButton::clicked, this, &JanelaRpps::incluir);
    connect(excluir, &QPushButton::clicked, this, &JanelaRpps::excluir);
    connect(alterar, &QPushButton::clicked, this, &JanelaRpps::alterar);
    connect(confirmar, &QPushButton::clicked, this, &JanelaRpps::confirmar);
    connect(fechar, &QPushButton::clicked, this, &JanelaRpps::fechar);
    connect(grade_, &QTableWidget::currentCellChanged, this, [this](int linha, int, int, int) {
        // While editing, moving in the grid must not overwrite what was typed, so the row is only
        // shown while browsing.
        if (!editando_) mostraLinha(linha);
    });
    // Double click and Enter on the grid both start a change; alterar ignores them while editing.
    connect(grade_, &QTableWidget::cellDoubleClicked, this, [this](int, int) { JanelaRpps::alterar(); });
    AoTeclarEnter(grade_, [this] { JanelaRpps::alterar(); });
}

// Matches the visible text, so while editing the bottom button is found as "Cancelar" and no
// longer as "Fechar".
QPushButton* JanelaRpps::botao(const QString& texto) const {
    for (QPushButton* b : botoes_)
        if (b->text() == texto) return b;
    return nullptr;
}

QWidget* JanelaRpps::editor(const QString& coluna) const {
    const auto it = editores_.find(coluna);
    return it == editores_.end() ? nullptr : it->second;
}

QLabel* JanelaRpps::descricao(const QString& coluna) const {
    const auto it = descricoes_.find(coluna);
    return it == descricoes_.end() ? nullptr : it->second;
}

QString JanelaRpps::texto(const QString& coluna) const {
    QWidget* w = editor(coluna);
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentIndex() < 0 ? QString() : c->currentData().toString();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    return {};
}

void JanelaRpps::defineTexto(const QString& coluna, const QString& texto) {
    QWidget* w = editor(coluna);
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        // Looks the code up trimmed (stored "1 " finds code "1"). A code not in the list gives
        // index -1 and a blank combo.
        c->setCurrentIndex(c->findData(texto.trimmed()));
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(texto);
        // Shows the start of a long text, not its end.
        e->setCursorPosition(0);
    }
}

void JanelaRpps::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // The rows are read on the first show only.
    if (mostrada_) return;
    mostrada_ = true;
    recarrega(0);
}

void JanelaRpps::recarrega(int linhaAtual) {
    // A failed read shows its message and leaves an empty grid and blank editors.
    try {
        linhas_ = cadastro_.lista();
    } catch (...) {
        linhas_.clear();
        MostraMensagem(this, MensagemDaExcecao(std::current_exception()));
    }
    preencheGrade();
    // Example: 5 rows and linhaAtual 7 give 4, and -1 (no current row) gives 0. No rows gives -1,
    // which blanks the editors.
    const int linha = linhas_.empty() ? -1 : std::clamp(linhaAtual, 0, static_cast<int>(linhas_.size()) - 1);
    if (linha >= 0) grade_->selectRow(linha);
    mostraLinha(linha);
    // Every reload ends in browsing state, whatever state it started from.
    estadoDeNavegacao();
}

void JanelaRpps::preencheGrade() {
    const rpps::Tabela& t = tabela();
    // Signals are blocked so clearing and filling the cells do not fire currentCellChanged and
    // show half-filled rows.
    grade_->blockSignals(true);
    grade_->clearContents();
    grade_->setRowCount(static_cast<int>(linhas_.size()));
    for (std::size_t i = 0; i < linhas_.size(); ++i)
        for (std::size_t c = 0; c < t.campos.size(); ++c) {
            const auto it = linhas_[i].find(t.campos[c].coluna);
            auto* item =
                new QTableWidgetItem(it == linhas_[i].end() ? QString() : QString::fromStdString(it->second));
            if (t.campos[c].tipo == rpps::Tipo::Real)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grade_->setItem(static_cast<int>(i), static_cast<int>(c), item);
        }
    grade_->blockSignals(false);
    grade_->resizeColumnsToContents();
    for (int c = 0; c < grade_->columnCount(); ++c)
        grade_->setColumnWidth(c, std::min(grade_->columnWidth(c), 320));
}

// Finds the row whose every key column equals the record's, trimmed and case-insensitive, so "
// abc" matches "ABC". A key column missing from either side never matches; -1 when no row does.
int JanelaRpps::linhaDaChave(const rpps::Registro& registro) const {
    for (std::size_t i = 0; i < linhas_.size(); ++i) {
        bool igual = true;
        for (std::string_view coluna : tabela().chave) {
            const auto a = linhas_[i].find(coluna);
            const auto b = registro.find(coluna);
            igual = igual && a != linhas_[i].end() && b != registro.end() &&
                    QString::fromStdString(a->second).trimmed().compare(
                        QString::fromStdString(b->second).trimmed(), Qt::CaseInsensitive) == 0;
        }
        if (igual) return static_cast<int>(i);
    }
    return -1;
}

void JanelaRpps::mostraValor(const rpps::Campo& campo, const QString& valor) {
    const QString coluna = q(campo.coluna);
    auto* e = qobject_cast<QLineEdit*>(editor(coluna));
    // Combos have no mask or length and take the value as it is.
    if (e == nullptr) {
        defineTexto(coluna, valor);
        return;
    }
    // Never fewer characters than the value holds; a mask that would drop or change characters of
    // the stored value is taken off while it is shown.
    const QString mascara = campo.mascara.empty() ? QString() : q(campo.mascara) + QStringLiteral(";_");
    const int limite = std::max(campo.tamanho, static_cast<int>(valor.size()));
    // The field's own mask is put back, since a previous row may have had it removed.
    if (e->inputMask() != mascara) e->setInputMask(mascara);
    // With a mask the mask fixes the length; without one, a stored value longer than the field's
    // size still fits whole (size 10, value of 14 characters: limit 14).
    if (mascara.isEmpty()) e->setMaxLength(limite);
    defineTexto(coluna, valor);
    // If the mask changed or dropped characters of a non-blank value, the editor shows it again
    // without the mask, so the stored value is never shown altered.
    if (mascara.isEmpty() || valor.trimmed().isEmpty() || e->text() == valor) return;
    e->setInputMask(QString());
    e->setMaxLength(limite);
    defineTexto(coluna, valor);
}

void JanelaRpps::mostraLinha(int linha) {
    if (linha < 0 || static_cast<std::size_t>(linha) >= linhas_.size()) {
        limpa();
        return;
    }
    const rpps::Registro& r = linhas_[static_cast<std::size_t>(linha)];
    for (const rpps::Campo& campo : tabela().campos) {
        const auto it = r.find(campo.coluna);
        mostraValor(campo, it == r.end() ? QString() : QString::fromStdString(it->second));
        // mostrados_ records the text as the editor actually shows it after masks and lists. It is
        // the baseline that temAlteracoes, confirmar and recarregaComAlteracoes compare against.
        mostrados_[q(campo.coluna)] = texto(q(campo.coluna));
    }
    // The descriptions are looked up once every editor holds its value. A lookup that fails only
    // blanks its label.
    for (const rpps::Campo& campo : tabela().campos) {
        if (!comDescricao(campo.busca)) continue;
        const std::string texto = this->texto(q(campo.coluna)).toStdString();
        try {
            mostraAchado(campo, rpps::Procura(base_, campo.busca, texto));
        } catch (...) {
            mostraAchado(campo, std::nullopt);
        }
    }
}

// Blanks every editor and makes the blanks the baseline, so a new form counts as unchanged until
// something is typed.
void JanelaRpps::limpa() {
    for (const rpps::Campo& campo : tabela().campos) {
        mostraValor(campo, QString());
        mostrados_[q(campo.coluna)] = texto(q(campo.coluna));
    }
    for (auto& [coluna, rotulo] : descricoes_)
        rotulo->clear();
}

void JanelaRpps::mostraAchado(const rpps::Campo& campo, const std::optional<rpps::Achado>& achado) {
    // Columns without a description label are skipped; nullopt blanks the label.
    if (QLabel* d = descricao(q(campo.coluna)))
        d->setText(achado ? QString::fromStdString(achado->descricao) : QString());
}

void JanelaRpps::estadoDeNavegacao() {
    editando_ = false;
    BloqueiaEdicao(this);
    for (auto& [coluna, w] : editores_)
        if (qobject_cast<QComboBox*>(w)) w->setEnabled(false);
    // Found by object name, which stays "btnFechar" while its text switches between "Fechar" and
    // "Cancelar".
    QPushButton* fechar = findChild<QPushButton*>(QStringLiteral("btnFechar"));
    fechar->setText(QStringLiteral("Fechar"));
    fechar->setEnabled(true);
}

void JanelaRpps::estadoDeEdicao() {
    editando_ = true;
    HabilitaEdicao(this);
    for (auto& [coluna, w] : editores_)
        if (qobject_cast<QComboBox*>(w)) w->setEnabled(true);
    findChild<QPushButton*>(QStringLiteral("btnFechar"))->setText(QStringLiteral("Cancelar"));
    // Editing starts at the first editor in window order.
    if (!ordem_.empty()) ordem_.front()->setFocus();
}

void JanelaRpps::incluir() {
    if (editando_) return;
    // An empty original_ is what makes the save an insert and rules out the conflict offer.
    original_.reset();
    limpa();
    estadoDeEdicao();
}

void JanelaRpps::alterar() {
    if (editando_) return;
    const int linha = grade_->currentRow();
    if (linhas_.empty() || linha < 0) {
        Avisa(this, "Não há Registros para Alterar!");
        return;
    }
    // The row as read is kept for the update and for the conflict reload; the editors already show
    // it, since the grid shows the current row.
    original_ = linhas_[static_cast<std::size_t>(linha)];
    estadoDeEdicao();
}

void JanelaRpps::excluir() {
    if (editando_) return;
    const int linha = grade_->currentRow();
    if (linhas_.empty() || linha < 0) {
        Avisa(this, "Não há Registros para Excluir!");
        return;
    }
    // The question defaults to No; anything but Yes keeps the row.
    if (CaixaMensagem(this, QStringLiteral("Deseja realmente Excluir o Registro?"), TipoMensagem::Confirmacao,
                      QMessageBox::Yes | QMessageBox::No, QStringLiteral("Atenção"), {},
                      QMessageBox::No) != QMessageBox::Yes)
        return;
    try {
        cadastro_.exclui(linhas_[static_cast<std::size_t>(linha)]);
    } catch (...) {
        erros::UserMessage m = MensagemDaExcecao(std::current_exception());
        m.caption = "Erro";
        m.text = "Erro ao Excluir o Registro!\r\r" + m.text;
        MostraMensagem(this, m);
        // The rows are read again even after a failure, near the same position; recarrega clamps
        // it if the row is gone.
        recarrega(linha);
        return;
    }
    recarrega(linha);
}

// One entry per field, keyed by column, with combos giving their code.
rpps::Registro JanelaRpps::leEditores() const {
    rpps::Registro r;
    for (const rpps::Campo& campo : tabela().campos)
        r[std::string(campo.coluna)] = texto(q(campo.coluna)).toStdString();
    return r;
}

bool JanelaRpps::confirmar() {
    if (!editando_) return false;
    rpps::Registro registro = leEditores();
    // An editor the user left alone keeps the row's value as read, whatever its mask or list made of
    // it on the screen, so that the update does not write it.
    if (original_)
        for (const rpps::Campo& campo : tabela().campos) {
            const QString coluna = q(campo.coluna);
            const auto mostrado = mostrados_.find(coluna);
            const auto lido = original_->find(campo.coluna);
            // Only editors whose text still equals what was shown are restored; anything the user
            // changed is written as typed.
            if (mostrado != mostrados_.end() && lido != original_->end() && texto(coluna) == mostrado->second)
                registro[std::string(campo.coluna)] = lido->second;
        }
    try {
        // A refusal (a rule of the register) names a column: its message is shown, focus goes to
        // that editor and editing goes on.
        if (const std::optional<rpps::Recusa> recusa = cadastro_.grava(registro, original_)) {
            Avisa(this, recusa->mensagem);
            if (QWidget* w = editor(QString::fromStdString(recusa->coluna))) w->setFocus();
            return false;
        }
    } catch (const db::DbError& e) {
        // The conflict offer only applies to an update; any other database error, or any error on
        // an insert, is reported as a failed save.
        if (!original_ || !e.hasCode(cadastros::kCodigoConflito)) {
            erros::UserMessage m = MensagemDaExcecao(std::current_exception());
            m.caption = "Erro";
            m.text = "Erro ao Gravar o Registro!\r\r" + m.text;
            MostraMensagem(this, m);
            return false;
        }
        // Nothing was written; what was typed stays, and reading the rows again shows the other
        // user's values with these changes over them.
        if (CaixaMensagem(this, TextoDaTela(kMensagemDeConflito), TipoMensagem::Aviso,
                          QMessageBox::Yes | QMessageBox::No, QStringLiteral("Atenção"), {},
                          QMessageBox::Yes) == QMessageBox::Yes)
            recarregaComAlteracoes();
        // Whether or not the user reloads, nothing was saved and the window stays in editing.
        return false;
    } catch (...) {
        // The save's transaction was rolled back; what was typed stays for another try.
        erros::UserMessage m = MensagemDaExcecao(std::current_exception());
        m.caption = "Erro";
        m.text = "Erro ao Gravar o Registro!\r\r" + m.text;
        MostraMensagem(this, m);
        return false;
    }
    // editando_ is cleared before reloading so the row selections recarrega makes reach
    // mostraLinha through currentCellChanged.
    original_.reset();
    editando_ = false;
    // The saved row becomes the current one.
    recarrega(0);
    // The saved row is found by its key and selected; selecting it shows it. If it is not found,
    // the first row stays current.
    if (const int linha = linhaDaChave(registro); linha >= 0) grade_->selectRow(linha);
    Informa(this, "Registro Gravado com Sucesso!", "Salvo");
    return true;
}

void JanelaRpps::fechar() {
    if (!editando_) {
        // While browsing this closes the dialog through the base class, bypassing the reject
        // override.
        QDialog::reject();
        return;
    }
    original_.reset();
    editando_ = false;
    // The rows as stored now: another user may have changed the one being edited.
    recarrega(grade_->currentRow());
}

bool JanelaRpps::temAlteracoes() const {
    if (!editando_) return false;
    // Compares each editor with the text shown when the row or blank form was shown.
    for (const auto& [coluna, mostrado] : mostrados_)
        if (texto(coluna) != mostrado) return true;
    return false;
}

void JanelaRpps::recarregaComAlteracoes() {
    if (!editando_ || !original_) return;
    std::map<QString, QString> digitados;
    // The typed values are saved first, because mostraLinha below resets the baseline to the newly
    // read row.
    for (const auto& [coluna, mostrado] : mostrados_)
        if (texto(coluna) != mostrado) digitados[coluna] = texto(coluna);
    try {
        linhas_ = cadastro_.lista();
    } catch (...) {
        MostraMensagem(this, MensagemDaExcecao(std::current_exception()));
        return;
    }
    preencheGrade();
    const int linha = linhaDaChave(*original_);
    // If the row's key no longer matches any row, the changes have nothing to apply to: warning,
    // then back to browsing.
    if (linha < 0) {
        Avisa(this, "O registro foi excluído por outro usuário: as alterações não podem ser gravadas.");
        original_.reset();
        editando_ = false;
        recarrega(0);
        return;
    }
    // The selection is made without signals; mostraLinha is then called directly.
    grade_->blockSignals(true);
    grade_->selectRow(linha);
    grade_->blockSignals(false);
    // The fresh row becomes original_, so the next save is checked against what was just read.
    original_ = linhas_[static_cast<std::size_t>(linha)];
    mostraLinha(linha);
    // Typed values go back over the fresh row; against the new baseline they count as changes, and
    // editing continues.
    for (const auto& [coluna, texto] : digitados)
        defineTexto(coluna, texto);
}

bool JanelaRpps::concluiEdicao() {
    if (!editando_) return true;
    // With nothing typed, leaving is a plain cancel with no question.
    if (!temAlteracoes()) {
        fechar();
        return true;
    }
    // Otherwise GravaOuDescarta is given saving and discarding as its two actions, and its result
    // decides whether closing goes ahead (see closeEvent).
    return GravaOuDescarta(
        this, [this] { return confirmar(); }, [this] { fechar(); });
}

void JanelaRpps::reject() {
    if (editando_) {
        // Escape while editing only ends the editing; the dialog stays open.
        concluiEdicao();
        return;
    }
    QDialog::reject();
}

void JanelaRpps::closeEvent(QCloseEvent* evento) {
    // A close that does not conclude the editing is ignored and the window stays.
    if (editando_ && !concluiEdicao()) {
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}

void JanelaRpps::pesquisa(const QString& coluna) {
    const rpps::Campo* campo = rpps::CampoDe(tabela(), coluna.toStdString());
    // A column with no lookup has no search.
    if (campo == nullptr || campo->busca == rpps::Busca::Nenhuma) return;
    const rpps::PesquisaDoEditor& p = rpps::PesquisaDe(campo->busca);
    const cadastros::ConsultaDeLista consulta = cadastros::MontaConsulta(p.lista, {}, {});
    Pesquisar janela(base_, consulta.sql, consulta.parametros, this);
    // The bank-account search takes this window's own title; the others use their search's title.
    janela.defineTitulo(campo->busca == rpps::Busca::ContaBancaria ? q(kTituloContas) : q(p.titulo));
    if (ExibeModal(&janela) != QDialog::Accepted) return;
    const std::string valor = janela.valor(p.coluna);
    // An empty value, such as no row picked, leaves the editor as it was.
    if (valor.empty()) return;
    defineTexto(coluna, QString::fromStdString(valor));
    try {
        mostraAchado(*campo, rpps::Procura(base_, campo->busca, valor));
    } catch (...) {
        MostraMensagem(this, MensagemDaExcecao(std::current_exception()));
    }
    // Focus returns to the editor only if it is enabled (that is, while editing).
    if (QWidget* w = editor(coluna); w && w->isEnabled()) w->setFocus();
}

bool JanelaRpps::confereCpf() {
    const rpps::Verificacao* v = verificacaoDeCpf(tabela());
    if (v == nullptr) return true;
    const rpps::Campo* campo = rpps::CampoDe(tabela(), v->coluna);
    const std::string cpf = texto(q(v->coluna)).toStdString();
    // The check passes when there is no CPF field, when the CPF editor is empty, or when the CPF
    // is valid.
    if (campo == nullptr || rpps::EditorVazio(*campo, cpf) || rpps::CpfValido(cpf)) return true;
    Avisa(this, v->mensagem);
    // After the warning, focus goes to the CPF editor so it can be corrected.
    if (QWidget* w = editor(q(v->coluna))) w->setFocus();
    return false;
}

void JanelaRpps::saiDoEditor(const QString& coluna) {
    // saindo_ stops reentry: the warnings and search windows opened here move the focus and raise
    // more focus losses.
    if (!editando_ || saindo_) return;
    // Leaving an editor for "Cancelar" checks nothing: the input is dropped.
    if (QApplication::focusWidget() == botao(QStringLiteral("Cancelar"))) return;
    const rpps::Campo* campo = rpps::CampoDe(tabela(), coluna.toStdString());
    if (campo == nullptr) return;
    // From here on every return path clears saindo_.
    saindo_ = true;
    const rpps::Verificacao* cpf = verificacaoDeCpf(tabela());
    // The CPF editor and the free-text editors check the CPF; other lookup editors look their code
    // up instead.
    if (cpf != nullptr && (campo->coluna == cpf->coluna || textoLivre(*campo))) {
        // Back on the CPF (the check's own message puts the focus there): it is being corrected.
        if (campo->coluna == cpf->coluna || QApplication::focusWidget() != editor(q(cpf->coluna)))
            confereCpf();
    } else if (campo->busca != rpps::Busca::Nenhuma) {
        const std::string texto = this->texto(coluna).toStdString();
        // An empty lookup editor is left alone.
        if (!rpps::EditorVazio(*campo, texto)) {
            std::optional<rpps::Achado> achado;
            try {
                achado = rpps::Procura(base_, campo->busca, texto);
            } catch (...) {
                MostraMensagem(this, MensagemDaExcecao(std::current_exception()));
                saindo_ = false;
                return;
            }
            mostraAchado(*campo, achado);
            // A code that finds nothing opens the search at once so one can be picked.
            if (!achado) pesquisa(coluna);
        }
    }
    saindo_ = false;
}

bool JanelaRpps::eventFilter(QObject* objeto, QEvent* evento) {
    auto* w = qobject_cast<QWidget*>(objeto);
    if (evento->type() == QEvent::KeyPress && w) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        const bool combo = qobject_cast<QComboBox*>(w) != nullptr;
        const auto it = std::find(ordem_.begin(), ordem_.end(), w);
        // Only the window's editors are navigated; other filtered widgets pass through.
        if (it != ordem_.end()) {
            const bool proximo = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter ||
                                 (!combo && tecla->key() == Qt::Key_Down);
            const bool anterior = !combo && tecla->key() == Qt::Key_Up;
            if (proximo || anterior) {
                // The next or previous editor that can take the focus.
                auto i = static_cast<std::ptrdiff_t>(it - ordem_.begin());
                const auto n = static_cast<std::ptrdiff_t>(ordem_.size());
                for (std::ptrdiff_t passo = 1; passo < n; ++passo) {
                    QWidget* alvo =
                        ordem_[static_cast<std::size_t>(((i + (proximo ? passo : -passo)) % n + n) % n)];
                    if (alvo->isEnabled()) {
                        alvo->setFocus();
                        break;
                    }
                }
                // The key is consumed even when no other editor is enabled.
                return true;
            }
        }
    }
    if (evento->type() == QEvent::FocusOut && w && editando_) {
        const auto razao = static_cast<QFocusEvent*>(evento)->reason();
        // A box or search window of this very check takes the focus too: that is no leaving.
        if (razao != Qt::PopupFocusReason && razao != Qt::ActiveWindowFocusReason && !saindo_) {
            const QString coluna = w->property("campo").toString();
            QString nome = coluna;
            // Combos carry no "campo" property, so their column is found by searching editores_.
            if (nome.isEmpty())
                for (const auto& [c, e] : editores_)
                    if (e == w) nome = c;
            // Run later, once the focus has reached its new widget, so saiDoEditor's checks of
            // QApplication::focusWidget() see where it went.
            QTimer::singleShot(0, this, [this, nome] { saiDoEditor(nome); });
        }
    }
    // Everything else, including the handled focus losses, goes on to the base class.
    return QDialog::eventFilter(objeto, evento);
}

// ---- the list ----

JanelaListaRpps::JanelaListaRpps(db::Database& base, QWidget* pai) : QWidget(pai), base_(base) {
    setWindowTitle(QStringLiteral("RPPS Manual"));
    setObjectName(QStringLiteral("TFrmListaManual"));
    auto* cabecalho = new QLabel(
        QStringLiteral("Lista de Itens para Lançamentos de Registros Manuais Referente ao RPPS"), this);
    QFont f = cabecalho->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    cabecalho->setFont(f);
    cabecalho->setStyleSheet(QStringLiteral("color: rgb(0,0,128);"));
    arvore_ = new QTreeWidget(this);
    arvore_->setObjectName(QStringLiteral("arvoreItens"));
    arvore_->setHeaderHidden(true);
    arvore_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const rpps::ItemDaLista& item : rpps::ItensDaLista()) {
        auto* i = new QTreeWidgetItem(arvore_, {q(item.texto)});
        // The code is also stored as item data. abreItem, however, reads it from the item's text.
        i->setData(0, Qt::UserRole, item.codigo);
    }
    auto* rodape = new QLabel(
        QStringLiteral(
            "Clique duplo para abrir os itens com uma \">\" seta. Os Itens com 2 setas \">>\", clique "
            "simples para abrir mais opções."),
        this);
    rodape->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cabecalho);
    layout->addWidget(arvore_, 1);
    layout->addWidget(rodape);
    connect(arvore_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int) { abreItem(); });
    // Enter opens the current item as a double click does (a group only unfolds).
    AoTeclarEnter(arvore_, [this] {
        QTreeWidgetItem* item = arvore_->currentItem();
        if (item && item->childCount() > 0)
            item->setExpanded(!item->isExpanded());
        else
            abreItem();
    });
}

void JanelaListaRpps::abreItem() {
    QTreeWidgetItem* item = arvore_->currentItem();
    // Double-clicking without a selected current item only gives the warning and puts focus back
    // on the tree.
    if (item == nullptr || !item->isSelected()) {
        Avisa(this, "Clique duas vezes para abrir o item escolhido!");
        arvore_->setFocus();
        return;
    }
    // Groups open nothing; they unfold.
    if (item->childCount() > 0) return;
    // Takes the code from the item text's first three characters: a text starting "965" gives 965.
    // Non-digits give 0, which matches no register.
    const int codigo = item->text(0).left(3).toInt();
    if (const rpps::Tabela* tabela = rpps::TabelaDoCodigo(codigo)) {
        // The window lives on the stack for the modal run and is destroyed when ExibeModal
        // returns.
        JanelaRpps janela(base_, *tabela, this);
        ExibeModal(&janela);
        return;
    }
    // These two codes have no register yet and show the under-development message.
    if (codigo == 973 || codigo == 974) {
        Informa(this, rpps::kEmDesenvolvimento);
        return;
    }
    // Any other code is reported as an unknown menu item.
    Avisa(this, "Item de Menu não Encontrado. Contate o Suporte!");
    arvore_->setFocus();
}

}  // namespace simce::gui
