// SPDX-License-Identifier: Proprietary
#include "gui/JanelaCadastro.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

#include "funcoes/Funcoes.h"
#include "gui/Edicao.h"
#include "gui/Mensagens.h"
#include "gui/Programas.h"

namespace simce::gui {

namespace {

constexpr int kLarguraMaximaDaColuna = 360;

constexpr std::string_view kMensagemDeConflito =
    "Este registro foi alterado por outro usuário depois de lido: nada foi gravado.\r\r"
    "Deseja recarregar o registro? Os valores gravados pelo outro usuário serão mostrados, com as suas alterações aplicadas de novo sobre eles, para conferir e gravar outra vez.";

bool temCampo(const QObject* o) {
    return o->property("campo").isValid();
}

// The line edit inside a drop-down or spin box, or a drop-down's popup list, is its owner's.
bool parteDeOutroControle(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p)) return true;
    return false;
}

// The page of a tab widget that holds `w`, when it is one (Enter turns to that page).
QTabWidget* abasDaPagina(const QWidget* pagina) {
    const QWidget* pilha = pagina->parentWidget();
    return pilha && qobject_cast<const QStackedWidget*>(pilha)
               ? qobject_cast<QTabWidget*>(pilha->parentWidget())
               : nullptr;
}

// A control Enter stops on: one that takes typing or a choice, enabled, on the form, and shown
// or on a page of one of the form's tab widgets. Of a group of options, the one chosen (or the
// first when none is) stands for the group; lookup buttons and tab bars are passed by.
bool paradaDoEnter(QWidget* w, const QWidget* formulario) {
    if (!w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() || parteDeOutroControle(w))
        return false;
    bool campo = false;
    if (auto* e = qobject_cast<QLineEdit*>(w))
        campo = !e->isReadOnly();
    else if (auto* r = qobject_cast<QRadioButton*>(w)) {
        const auto irmaos = r->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
        const bool escolhido =
            std::any_of(irmaos.begin(), irmaos.end(), [](auto* b) { return b->isChecked(); });
        campo = r->isChecked() || (!escolhido && irmaos.front() == r);
    } else {
        campo = qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
                qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                qobject_cast<QCheckBox*>(w);
    }
    if (!campo) return false;
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (p == formulario) return true;
        if (p->isHidden() && !abasDaPagina(p)) return false;
    }
    return false;  // not on the form
}

QWidget* campoVizinho(QWidget* atual, const QWidget* formulario, bool avanca) {
    for (QWidget* w = atual;;) {
        w = avanca ? w->nextInFocusChain() : w->previousInFocusChain();
        if (w == nullptr || w == atual) return nullptr;
        if (paradaDoEnter(w, formulario)) return w;
    }
}

// What a control showed when the record was put on the form ("mostrado") and the record's value it
// showed ("valorMostrado"): a control that shows it still gives the record that value back.
constexpr const char* kMostrado = "mostrado";
constexpr const char* kValorMostrado = "valorMostrado";
// Set when the user chose an item of a drop-down since the record was shown.
constexpr const char* kEscolhido = "escolhido";
// A line edit's own mask and limit, kept the first time a value is put in it, because a value may
// take them off for a while.
constexpr const char* kMascaraPropria = "mascaraPropria";
constexpr const char* kLimiteProprio = "limiteProprio";

// Whether a masked edit's text is the stored value, by the field's kind (a time shown without its
// seconds is the same time).
bool mesmoValor(const cadastros::Campo* campo, const QString& mostrado, const QString& valor) {
    const std::string a = mostrado.trimmed().toStdString();
    const std::string b = valor.trimmed().toStdString();
    if (a == b) return true;
    if (campo == nullptr) return false;
    switch (campo->tipo) {
        case cadastros::TipoCampo::Data: {
            const auto x = Date::parse(a);
            const auto y = Date::parse(b);
            return x && y && *x == *y;
        }
        case cadastros::TipoCampo::Hora: {
            const auto x = cadastros::HoraDe(a);
            return x && x == cadastros::HoraDe(b);
        }
        case cadastros::TipoCampo::Numero: {
            const auto x = cadastros::NumeroDe(a);
            return x && x == cadastros::NumeroDe(b);
        }
        default:
            return false;
    }
}

// Puts a stored value in a line edit without losing a character of it: the limit is the column's
// width (or the edit's own when the column has none), grown to the value; a mask that would drop or
// change characters of the value is taken off while the value is shown.
void mostraNaLinha(QLineEdit* e, const cadastros::Campo* campo, int largura, const QString& valor) {
    if (!e->property(kMascaraPropria).isValid()) {
        e->setProperty(kMascaraPropria, e->inputMask());
        e->setProperty(kLimiteProprio, e->maxLength());
    }
    const QString mascara = e->property(kMascaraPropria).toString();
    const int limite =
        std::max(largura > 0 ? largura : e->property(kLimiteProprio).toInt(), static_cast<int>(valor.size()));
    if (e->inputMask() != mascara) e->setInputMask(mascara);
    if (mascara.isEmpty()) {
        e->setMaxLength(limite);
        DefineControle(e, valor);
        return;
    }
    DefineControle(e, valor);
    if (valor.trimmed().isEmpty() || mesmoValor(campo, ValorDoControle(e), valor)) return;
    e->setInputMask(QString());
    e->setMaxLength(limite);
    DefineControle(e, valor);
}

}  // namespace

QString EstiloDaLista() {
    return QStringLiteral(
        "QTableView { background: rgb(218,218,197); alternate-background-color: rgb(236,236,217);"
        " selection-background-color: rgb(192,220,192); selection-color: black; color: black; }"
        "QTableView::item:focus { background: rgb(210,230,210); color: black; }"
        "QHeaderView::section { color: white; font-weight: bold; padding: 3px; border: 1px solid rgb(0,80,80);"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(0,150,150), stop:1 rgb(0,96,96)); }");
}

QString ValorDoControle(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w)) {
        if (!e->inputMask().isEmpty()) {
            // A masked field left empty (a date, a time) reads as its separators only.
            const QString t = e->text();
            return std::any_of(t.begin(), t.end(), [](QChar c) { return c.isLetterOrNumber(); }) ? t
                                                                                                 : QString();
        }
        return e->text();
    }
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentIndex() < 0 ? QString() : c->currentData().toString();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) return p->toPlainText();
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    return {};
}

void DefineControle(QWidget* w, const QString& valor) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(valor);
        e->setCursorPosition(0);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        c->setCurrentIndex(c->findData(valor.trimmed()));
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        p->setPlainText(valor);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(valor);
    }
}

JanelaCadastro::JanelaCadastro(std::unique_ptr<cadastros::Cadastro> cadastro, DescricaoDaJanela descricao,
                               QWidget* pai)
    : QDialog(pai),
      cadastro_(std::move(cadastro)),
      descricao_(std::move(descricao)),
      ordem_(cadastro_->descricao().ordemInicial) {
    setWindowTitle(descricao_.titulo);
    setObjectName(descricao_.nome);
    setStyleSheet(QString::fromUtf8(kEstiloFoco));
    resize(780, 560);

    abas_ = new QTabWidget(this);
    formulario_ = new QWidget;
    formulario_->setObjectName(QStringLiteral("formulario"));
    abas_->addTab(formulario_, QStringLiteral(" Cadastro "));

    auto* visualizar = new QWidget;
    auto* lVer = new QVBoxLayout(visualizar);
    auto* pesquisaBox = new QGroupBox(QStringLiteral(" Pesquisar "), visualizar);
    auto* lPesq = new QHBoxLayout(pesquisaBox);
    porCodigo_ = new QRadioButton(QStringLiteral("&Código"), pesquisaBox);
    auto* porDescricao = new QRadioButton(QStringLiteral("&Descrição"), pesquisaBox);
    porDescricao->setChecked(true);
    textoPesquisa_ = new QLineEdit(pesquisaBox);
    textoPesquisa_->setObjectName(QStringLiteral("edtPesquisa"));
    textoPesquisa_->setProperty("tag", kTagEdicao);  // typed while browsing
    pesquisaBox->setProperty("tag", kTagEdicao);
    auto* pesquisar = new QPushButton(QStringLiteral("Pesquisar"), pesquisaBox);
    pesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    lPesq->addWidget(porCodigo_);
    lPesq->addWidget(porDescricao);
    lPesq->addWidget(textoPesquisa_, 1);
    lPesq->addWidget(pesquisar);
    grade_ = new QTableWidget(visualizar);
    grade_->setObjectName(QStringLiteral("gradeLista"));
    grade_->setProperty("tag", kTagNavegacao);
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->setAlternatingRowColors(true);
    grade_->verticalHeader()->hide();
    grade_->setStyleSheet(EstiloDaLista());
    grade_->setColumnCount(static_cast<int>(descricao_.colunas.size()));
    QStringList titulos;
    for (const QString& t : descricao_.colunas)
        titulos << t;
    grade_->setHorizontalHeaderLabels(titulos);
    for (int c = 0; c < grade_->columnCount(); ++c)
        grade_->setColumnHidden(c, descricao_.colunas[static_cast<std::size_t>(c)].isEmpty());
    grade_->horizontalHeader()->setStretchLastSection(true);
    grade_->horizontalHeader()->setSortIndicatorShown(true);
    contagem_ = new QLabel(visualizar);
    contagem_->setObjectName(QStringLiteral("lbContagem"));
    lVer->addWidget(pesquisaBox);
    lVer->addWidget(grade_, 1);
    lVer->addWidget(contagem_);
    abas_->addTab(visualizar, QStringLiteral(" Visualizar "));

    auto* barra = new QHBoxLayout;
    struct B {
        const char* texto;
        const char* nome;
        int tag;
        bool visivel;
    };
    const B bs[] = {{"&Inserir", "btnInserir", 0, descricao_.insere},
                    {"&Alterar", "btnAlterar", 0, true},
                    {"&Excluir", "btnExcluir", 0, descricao_.exclui},
                    {"&Ok", "btnOk", kTagEdicao, true},
                    {"&Cancelar", "btnCancelar", kTagEdicao, true},
                    {"Ajuda", "btnAjuda", 0, !descricao_.topicoAjuda.isEmpty()},
                    {"&Voltar", "btnVoltar", 0, true}};
    for (const B& b : bs) {
        auto* botao = new QPushButton(QString::fromUtf8(b.texto), this);
        botao->setObjectName(QString::fromUtf8(b.nome));
        botao->setAutoDefault(false);
        if (b.tag) botao->setProperty("tag", b.tag);
        botao->setVisible(b.visivel);
        barra->addWidget(botao);
        botoes_.push_back(botao);
    }
    barra->insertStretch(5);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(abas_, 1);
    layout->addLayout(barra);

    connect(botao(QStringLiteral("&Inserir")), &QPushButton::clicked, this, &JanelaCadastro::inserir);
    connect(botao(QStringLiteral("&Alterar")), &QPushButton::clicked, this, &JanelaCadastro::alterar);
    connect(botao(QStringLiteral("&Excluir")), &QPushButton::clicked, this, &JanelaCadastro::excluir);
    connect(botao(QStringLiteral("&Ok")), &QPushButton::clicked, this, &JanelaCadastro::ok);
    connect(botao(QStringLiteral("&Cancelar")), &QPushButton::clicked, this, &JanelaCadastro::cancelar);
    connect(botao(QStringLiteral("&Voltar")), &QPushButton::clicked, this, &QDialog::reject);
    connect(botao(QStringLiteral("Ajuda")), &QPushButton::clicked, this,
            [this] { AbreAjuda(this, descricao_.topicoAjuda); });
    connect(pesquisar, &QPushButton::clicked, this, &JanelaCadastro::pesquisa);
    connect(textoPesquisa_, &QLineEdit::returnPressed, this, &JanelaCadastro::pesquisa);
    connect(grade_->horizontalHeader(), &QHeaderView::sectionClicked, this, &JanelaCadastro::ordenaPor);
    connect(grade_, &QTableWidget::cellDoubleClicked, this, [this](int linha, int) { abreLinha(linha); });
    AoTeclarEnter(grade_, [this] { abreLinha(grade_->currentRow()); });
}

JanelaCadastro::~JanelaCadastro() = default;

QPushButton* JanelaCadastro::botao(const QString& texto) const {
    for (QPushButton* b : botoes_)
        if (b->text() == texto) return b;
    return nullptr;
}

void JanelaCadastro::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (mostrada_) return;
    mostrada_ = true;
    instalaNavegacao();
    try {
        pesquisa();
    } catch (...) {
        MostraMensagem(this, MensagemDaExcecao(std::current_exception()));
    }
    if (!registro_) mostra(std::nullopt);
}

void JanelaCadastro::instalaNavegacao() {
    for (QWidget* w : formulario_->findChildren<QWidget*>()) {
        // Every control the focus can reach moves on with Enter (a choice, a tab bar, a button too).
        if (!parteDeOutroControle(w) && (temCampo(w) || (w->focusPolicy() & Qt::TabFocus)))
            w->installEventFilter(this);
        if (auto* e = qobject_cast<QLineEdit*>(w); e && !e->inputMask().isEmpty()) ComecaNoInicioDaMascara(e);
        // A memo takes no more than its column holds (property "tamanho"): what is typed or pasted
        // past it is cut at once, so the save never fails on its length.
        auto* memo = qobject_cast<QPlainTextEdit*>(w);
        const int tamanho = w->property("tamanho").toInt();
        if (!memo || tamanho <= 0) continue;
        connect(memo, &QPlainTextEdit::textChanged, memo, [memo, tamanho] {
            const QList<uint> letras = memo->toPlainText().toUcs4();
            if (letras.size() <= tamanho) return;
            const QString cortado =
                QString::fromUcs4(reinterpret_cast<const char32_t*>(letras.constData()), tamanho);
            const QSignalBlocker bloqueio(memo);
            memo->setPlainText(cortado);
            memo->moveCursor(QTextCursor::End);
        });
    }
}

bool JanelaCadastro::eventFilter(QObject* objeto, QEvent* evento) {
    auto* w = qobject_cast<QWidget*>(objeto);
    if (evento->type() == QEvent::KeyPress && w && formulario_->isAncestorOf(w)) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        const bool memo = qobject_cast<QPlainTextEdit*>(objeto) != nullptr;
        if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) &&
            (!memo || descricao_.enterNoMemoAvanca)) {
            vaiAoCampo(w, true);
            return true;  // never reaches a default button
        }
        // Up and Down keep their meaning in drop-downs, memos, options and tab bars.
        const bool setas = descricao_.setasNavegam && qobject_cast<QLineEdit*>(objeto) != nullptr;
        if (setas && (tecla->key() == Qt::Key_Down || tecla->key() == Qt::Key_Up)) {
            vaiAoCampo(w, tecla->key() == Qt::Key_Down);
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void JanelaCadastro::vaiAoCampo(QWidget* atual, bool avanca) {
    QWidget* alvo = campoVizinho(atual, formulario_, avanca);
    if (alvo == nullptr) return;
    // A field on another page of the form's tabs: that page comes to the front first.
    for (QWidget* p = alvo; p && p != formulario_; p = p->parentWidget())
        if (QTabWidget* abas = abasDaPagina(p)) abas->setCurrentWidget(p);
    alvo->setFocus(avanca ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void JanelaCadastro::pesquisa() {
    cadastros::Pesquisa p{
        porCodigo_->isChecked() ? cadastros::PesquisaPor::Codigo : cadastros::PesquisaPor::Descricao,
        textoPesquisa_->text().toStdString()};
    try {
        linhas_ = cadastro_->pesquisa(p, ordem_);
    } catch (const db::DbError& e) {
        if (e.kind() != db::ErrorKind::Conversion) throw;
        Avisa(this, "Informe um código numérico para pesquisar por código.");
        return;
    }
    grade_->setRowCount(static_cast<int>(linhas_.size()));
    for (std::size_t i = 0; i < linhas_.size(); ++i)
        for (std::size_t c = 0; c < linhas_.valores[i].size() && static_cast<int>(c) < grade_->columnCount();
             ++c)
            grade_->setItem(static_cast<int>(i), static_cast<int>(c),
                            new QTableWidgetItem(q(linhas_.valores[i][c])));
    grade_->horizontalHeader()->setSortIndicator(
        static_cast<int>(ordem_.coluna), ordem_.decrescente ? Qt::DescendingOrder : Qt::AscendingOrder);
    // The columns take their contents' width (within reason) when the list is first filled; widths
    // the user sets stay on later searches.
    if (!largurasFeitas_ && grade_->rowCount() > 0) {
        largurasFeitas_ = true;
        grade_->resizeColumnsToContents();
        for (int c = 0; c < grade_->columnCount(); ++c)
            grade_->setColumnWidth(c, std::min(grade_->columnWidth(c), kLarguraMaximaDaColuna));
    }
    if (grade_->rowCount() > 0) grade_->selectRow(0);
    contagem_->setText(QStringLiteral(".: %1 Registros encontrados.").arg(linhas_.size()));
}

void JanelaCadastro::ordenaPor(int coluna) {
    if (coluna < 0 || editando_) return;
    const auto c = static_cast<std::size_t>(coluna);
    ordem_ = {c, ordem_.coluna == c && !ordem_.decrescente};
    pesquisa();
}

void JanelaCadastro::abreLinha(int linha) {
    if (editando_ || linha < 0 || static_cast<std::size_t>(linha) >= linhas_.size()) return;
    mostra(cadastro_->carrega(cadastro_->chaveDaLinha(linhas_, static_cast<std::size_t>(linha))));
    abas_->setCurrentIndex(0);
}

void JanelaCadastro::mostra(std::optional<cadastros::Registro> registro) {
    registro_ = std::move(registro);
    preencheFormulario();
    aposMostrar();
    estadoDeNavegacao();
}

void JanelaCadastro::preencheFormulario() {
    cadastros::Larguras larguras;
    try {
        larguras = cadastro_->larguras();
    } catch (...) {
        // Without the database's widths the edits keep their own limits, grown to the values shown.
    }
    for (QWidget* w : formulario_->findChildren<QWidget*>()) {
        if (!temCampo(w)) continue;
        const std::string campo = w->property("campo").toString().toStdString();
        const int i = registro_ ? registro_->indice(campo) : -1;
        const QString valor = i >= 0 ? q(registro_->texto(campo)) : QString();
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            const cadastros::Campo* c = i >= 0 ? &registro_->campos()[static_cast<std::size_t>(i)] : nullptr;
            mostraNaLinha(e, c, c ? cadastros::LarguraDe(*c, larguras) : 0, valor);
        } else if (qobject_cast<QPlainTextEdit*>(w)) {
            // A memo's limit cuts what is typed, never the stored text it shows.
            const QSignalBlocker bloqueio(w);
            DefineControle(w, valor);
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            // A choice made in the list is the user's even when it shows what was shown before (the
            // blank item over a stored code the list does not hold).
            if (!c->property(kEscolhido).isValid())
                connect(c, &QComboBox::activated, c, [c] { c->setProperty(kEscolhido, true); });
            c->setProperty(kEscolhido, false);
            DefineControle(w, valor);
        } else {
            DefineControle(w, valor);
        }
        w->setProperty(kMostrado, ValorDoControle(w));
        w->setProperty(kValorMostrado, valor);
    }
}

void JanelaCadastro::leFormulario() {
    if (!registro_) return;
    for (QWidget* w : formulario_->findChildren<QWidget*>()) {
        if (!temCampo(w)) continue;
        const std::string campo = w->property("campo").toString().toStdString();
        const int i = registro_->indice(campo);
        if (i < 0 || !registro_->campos()[static_cast<std::size_t>(i)].gravado) continue;
        const QString valor = ValorDoControle(w);
        // Untouched (or typed back to what it showed): the record's value as shown, never what the
        // control made of it.
        if (const QVariant mostrado = w->property(kMostrado);
            mostrado.isValid() && mostrado.toString() == valor && !w->property(kEscolhido).toBool())
            registro_->define(campo, w->property(kValorMostrado).toString().toStdString());
        else
            registro_->define(campo, valor.toStdString());
    }
}

void JanelaCadastro::estadoDeNavegacao() {
    editando_ = false;
    BloqueiaEdicao(this);
    const bool carregado = registro_.has_value() && !registro_->novo();
    botao(QStringLiteral("&Alterar"))->setEnabled(carregado);
    botao(QStringLiteral("&Excluir"))->setEnabled(carregado);
}

void JanelaCadastro::estadoDeEdicao() {
    inicial_ = registro_;
    editando_ = true;
    HabilitaEdicao(this);
    abas_->setCurrentIndex(0);
    abas_->setTabEnabled(1, false);
    if (QWidget* w = primeiroCampo()) w->setFocus();
}

void JanelaCadastro::inserir() {
    if (editando_ || !descricao_.insere) return;
    registro_ = cadastro_->novo();
    preparaNovo(*registro_);
    preencheFormulario();
    aposMostrar();
    estadoDeEdicao();
}

void JanelaCadastro::alterar() {
    if (editando_ || !registro_ || registro_->novo()) return;
    estadoDeEdicao();
}

void JanelaCadastro::excluir() {
    if (editando_ || !registro_ || registro_->novo() || !descricao_.exclui) return;
    if (!Confirma(this, "Confirma a exclusão deste registro?")) return;
    try {
        cadastro_->exclui(*registro_);
    } catch (...) {
        mostraErroAoGravar(std::current_exception());
        return;
    }
    mostra(std::nullopt);
    pesquisa();
}

bool JanelaCadastro::ok() {
    if (!editando_ || !registro_) return false;
    leFormulario();
    try {
        cadastro_->grava(*registro_);
    } catch (const cadastros::ErroDeVerificacao& e) {
        std::string texto;
        for (const std::string& m : e.mensagens())
            texto += (texto.empty() ? "" : "\r") + m;
        Avisa(this, texto);
        return false;
    } catch (const db::DbError& e) {
        if (registro_->novo() || !e.hasCode(cadastros::kCodigoConflito)) {
            mostraErroAoGravar(std::current_exception());
            return false;
        }
        // Nothing was written. The user's typing stays; reading the row again shows what the other
        // user saved, with these changes over it, to be checked and saved again.
        if (CaixaMensagem(this, TextoDaTela(kMensagemDeConflito), TipoMensagem::Aviso,
                          QMessageBox::Yes | QMessageBox::No, QStringLiteral("Atenção"), {},
                          QMessageBox::Yes) == QMessageBox::Yes)
            recarregaComAlteracoes();
        return false;
    } catch (...) {
        mostraErroAoGravar(std::current_exception());
        return false;
    }
    abas_->setTabEnabled(1, true);
    mostra(std::move(registro_));
    try {
        pesquisa();
    } catch (...) {
        MostraMensagem(this, MensagemDaExcecao(std::current_exception()));
    }
    return true;
}

void JanelaCadastro::mostraErroAoGravar(std::exception_ptr erro) {
    // The transaction was rolled back by the save; the user's input stays on the form.
    MostraMensagem(this, MensagemDaExcecao(erro));
}

void JanelaCadastro::cancelar() {
    if (!editando_) return;
    abas_->setTabEnabled(1, true);
    if (registro_ && registro_->novo()) {
        mostra(std::nullopt);
        return;
    }
    if (!registro_) {
        mostra(std::nullopt);
        return;
    }
    // The row as stored now (another user may have changed it since it was read); as read when the
    // database cannot be asked.
    std::optional<cadastros::Registro> atual;
    try {
        atual = cadastro_->releitura(*registro_);
    } catch (...) {
        MostraMensagem(this, MensagemDaExcecao(std::current_exception()));
        registro_->desfaz();
        atual = std::move(registro_);
    }
    const bool excluido = !atual;
    mostra(std::move(atual));
    if (!excluido) return;
    try {
        pesquisa();
    } catch (...) {
        MostraMensagem(this, MensagemDaExcecao(std::current_exception()));
    }
}

bool JanelaCadastro::temAlteracoes() {
    if (!editando_ || !registro_ || !inicial_) return false;
    const cadastros::Registro guardado = *registro_;
    leFormulario();
    const bool alterado = registro_->valores() != inicial_->valores();
    registro_ = guardado;
    return alterado;
}

void JanelaCadastro::recarregaComAlteracoes() {
    if (!editando_ || !registro_) return;
    leFormulario();
    std::optional<cadastros::Registro> atual;
    try {
        atual = cadastro_->reaplica(*registro_);
        pesquisa();
    } catch (...) {
        MostraMensagem(this, MensagemDaExcecao(std::current_exception()));
        return;
    }
    if (!atual) {
        Avisa(this, "O registro foi excluído por outro usuário: as alterações não podem ser gravadas.");
        abas_->setTabEnabled(1, true);
        mostra(std::nullopt);
        return;
    }
    // The fresh values are the ones read; the user's changes are changes again, shown on the form.
    cadastros::Registro lido = *atual;
    lido.desfaz();
    inicial_ = std::move(lido);
    registro_ = std::move(atual);
    preencheFormulario();
    aposMostrar();
}

bool JanelaCadastro::concluiEdicao() {
    if (!editando_) return true;
    if (!temAlteracoes()) {
        cancelar();
        return true;
    }
    return GravaOuDescarta(
        this, [this] { return ok(); }, [this] { cancelar(); });
}

void JanelaCadastro::reject() {
    if (!concluiEdicao()) return;
    QDialog::reject();
}

QLineEdit* CampoDeTexto(QWidget* pai, const char* campo, int tamanho) {
    auto* e = new QLineEdit(pai);
    e->setProperty("campo", campo);
    e->setObjectName(QStringLiteral("edt") + QString::fromUtf8(campo));
    if (tamanho > 0) e->setMaxLength(tamanho);
    return e;
}

QLineEdit* CampoDeData(QWidget* pai, const char* campo) {
    QLineEdit* e = CampoDeTexto(pai, campo);
    e->setInputMask(QStringLiteral("99/99/9999;_"));
    e->setMaximumWidth(110);
    return e;
}

}  // namespace simce::gui
