// SPDX-License-Identifier: Proprietary
#include "gui/Obras.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "cadastros/Obras.h"
#include "funcoes/Funcoes.h"
#include "gui/Edicao.h"
#include "gui/ExibeModal.h"
#include "gui/Icones.h"
#include "gui/ListaDeEscolha.h"
#include "gui/Mensagens.h"

namespace simce::gui {

namespace {

// The list's money column: the stored number shown in reais, right-aligned; the row keeps the value
// as read (the display only formats it).
class ColunaEmReais : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // An empty result from ValorEmReais means the stored text is no number, so the cell falls back
    // to the default text and shows it unchanged; a blank value stays blank instead of becoming
    // "0,00".
    QString displayText(const QVariant& valor, const QLocale& locale) const override {
        const QString formatado = ValorEmReais(valor.toString());
        return formatado.isEmpty() ? QStyledItemDelegate::displayText(valor, locale) : formatado;
    }

  protected:
    // The base call fills the option from the model first, so setting displayAlignment afterwards
    // overrides any alignment the row carries and right-aligns every cell of the column.
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        opcao->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
};

// A 20-character text field for a numeric column, narrowed and right-aligned so its digits line up
// like the money column of the list.
QLineEdit* editaNumero(QWidget* pai, const char* campo) {
    QLineEdit* e = CampoDeTexto(pai, campo, 20);
    e->setMaximumWidth(140);
    e->setAlignment(Qt::AlignRight);
    return e;
}

// A multi-line field that carries its column name and length as the properties "campo" and
// "tamanho"; its object name is "memo" plus the column, e.g. "memoDESCRICAO_OBR".
QPlainTextEdit* memo(QWidget* pai, const char* campo, int tamanho) {
    auto* m = new QPlainTextEdit(pai);
    m->setProperty("campo", campo);
    m->setProperty("tamanho", tamanho);
    m->setObjectName(QStringLiteral("memo") + QString::fromUtf8(campo));
    // Tab then moves to the next field instead of inserting a tab character into the text.
    m->setTabChangesFocus(true);
    m->setMaximumHeight(70);
    return m;
}

// Each option shows its texto and keeps its codigo as the item data, so the visible words and the
// stored code stay paired by index.
template <std::size_t N>
QComboBox* escolha(QWidget* pai, const char* campo, const std::array<cadastros::Opcao, N>& opcoes) {
    auto* c = new QComboBox(pai);
    c->setProperty("campo", campo);
    c->setObjectName(QStringLiteral("cb") + QString::fromUtf8(campo));
    for (const cadastros::Opcao& o : opcoes)
        c->addItem(q(o.texto), q(o.codigo));
    // Index -1 leaves the box with nothing chosen, so a record without a value does not appear to
    // hold the first option.
    c->setCurrentIndex(-1);
    return c;
}

// A search button named as given, with the search icon and a tooltip.
QToolButton* botaoDePesquisa(QWidget* pai, const char* nome, const QString& dica) {
    auto* b = new QToolButton(pai);
    b->setObjectName(QString::fromUtf8(nome));
    b->setIcon(IconePesquisa());
    b->setToolTip(dica);
    b->setProperty("tag", kTagEdicao);  // only while editing
    return b;
}

// A bold navy label placed beside a code field; it starts empty and is filled by the window that
// owns it.
QLabel* nomeAoLado(QWidget* pai, const char* nome) {
    auto* l = new QLabel(pai);
    l->setObjectName(QString::fromUtf8(nome));
    l->setStyleSheet(QStringLiteral("color: rgb(0,0,128); font-weight: bold;"));
    return l;
}

}  // namespace

// The text is trimmed before parsing and always gets two decimals in the Brazilian locale: "  5"
// parses to 5 and becomes "5,00"; "abc" yields an empty string.
QString ValorEmReais(const QString& texto) {
    const std::optional<double> valor = cadastros::NumeroDe(texto.trimmed().toStdString());
    if (!valor) return {};
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(*valor, 'f', 2);
}

// ---- works ----

JanelaObras::JanelaObras(db::Database& base, QWidget* pai)
    : JanelaCadastro(
          std::make_unique<cadastros::Obras>(base),
          {.titulo = QStringLiteral(
               "Cadastro de Obras Municipais ou Serviços de Engenharia - Arquivo \"OS.OSE - 901\""),
           .nome = QStringLiteral("TFrmCadObras"),
           .colunas = {QStringLiteral(" COD."), QStringLiteral(" INICIO"), QStringLiteral(" DESCRIÇÃO"),
                       QStringLiteral(" VALOR"), QStringLiteral(" ENGENHEIRO")},
           .topicoAjuda = QStringLiteral("::/IDH_Topic2150.htm"),
           .setasNavegam = false,
           .enterNoMemoAvanca = true},
          pai),
      base_(base) {
    resize(820, 640);
    // Column 3 is " VALOR" in the list above (0 " COD.", 1 " INICIO", 2 " DESCRIÇÃO"); the
    // delegate is parented to the grid, which deletes it.
    grade()->setItemDelegateForColumn(3, new ColunaEmReais(grade()));
    QWidget* f = formulario();
    auto* l = new QVBoxLayout(f);
    auto* form = new QFormLayout;
    l->addLayout(form);
    // codigo_ is kept because primeiroCampo returns it.
    codigo_ = CampoDeTexto(f, "CODIGO_OBR", 4);
    codigo_->setMaximumWidth(90);
    form->addRow(QStringLiteral("Código:"), codigo_);
    form->addRow(QStringLiteral("Data Início Obra:"), CampoDeData(f, "DATA_INI_OBR"));
    // Both radio buttons share the group box as parent, so Qt keeps them mutually exclusive; they
    // are bound to no column, and preencheFormulario and leFormulario map them to TIPO_OBR.
    auto* tipo = new QGroupBox(QStringLiteral(" Tipo: "), f);
    tipo->setObjectName(QStringLiteral("grpTipo"));
    auto* lTipo = new QHBoxLayout(tipo);
    obra_ = new QRadioButton(QStringLiteral("Obras Municipais"), tipo);
    servico_ = new QRadioButton(QStringLiteral("Serviço Engenharia"), tipo);
    lTipo->addWidget(obra_);
    lTipo->addWidget(servico_);
    form->addRow(tipo);
    form->addRow(QStringLiteral("Data p/ Prestação de Contas:"), CampoDeData(f, "DATA_PRESTACAO_OBR"));
    form->addRow(QStringLiteral("Reg. Obra/Serv. no CREA:"), CampoDeTexto(f, "REGISTRO_OBR", 25));
    // orgao_ is kept for confereUnidade and pesquisaUnidade, which rewrite it together with the
    // name label.
    orgao_ = CampoDeTexto(f, "ORGAO_OBR", 20);
    orgao_->setMaximumWidth(90);
    auto* pesquisa =
        botaoDePesquisa(f, "btnPesquisaUnidade", QStringLiteral("Pesquisa de Unidades Orçamentárias"));
    nomeUnidade_ = nomeAoLado(f, "lbNomeUnidade");
    auto* linhaUnidade = new QHBoxLayout;
    linhaUnidade->addWidget(orgao_);
    linhaUnidade->addWidget(pesquisa);
    // Stretch factor 1 gives the unit name the rest of the row after the code field and the
    // button.
    linhaUnidade->addWidget(nomeUnidade_, 1);
    form->addRow(QStringLiteral("Unidade Orçamentária TCM pertencente à Obra: "), linhaUnidade);
    form->addRow(QStringLiteral("Descrição da Obra:"), memo(f, "DESCRICAO_OBR", 510));
    form->addRow(QStringLiteral("Tipo de Execução:"),
                 escolha(f, "TIPO_EXEC_OBR", cadastros::kTiposDeExecucao));
    form->addRow(QStringLiteral("Previsão de Término:"), CampoDeData(f, "DATA_TERMINO_OBR"));
    form->addRow(QStringLiteral("Valor da Obra/Serv.:"), editaNumero(f, "VALOR_OBR"));

    auto* internas = new QTabWidget(f);
    internas->setObjectName(QStringLiteral("abasInternas"));
    // Created without a parent; addTab reparents the page to the tab widget, which then owns it.
    auto* engenheiro = new QWidget;
    auto* fEng = new QFormLayout(engenheiro);
    fEng->addRow(QStringLiteral("Reg. Engenheiro. no CREA:"),
                 CampoDeTexto(engenheiro, "REG_ENGENHEIRO_OBR", 15));
    fEng->addRow(QStringLiteral("Nome do Engenheiro:"), CampoDeTexto(engenheiro, "NOME_ENGENHEIRO_OBR", 40));
    fEng->addRow(QStringLiteral("CPF do Engenheiro:"), CampoDeTexto(engenheiro, "CPF_ENGENHEIRO_OBR", 11));
    fEng->addRow(QStringLiteral("Data Início de Sua Responsábilidade na Empresa:"),
                 CampoDeData(engenheiro, "DATA_INI_ENGENHEIRO_OBR"));
    internas->addTab(engenheiro, QStringLiteral("   Dados do Engenheiro   "));
    auto* empresa = new QWidget;
    auto* fEmp = new QFormLayout(empresa);
    fEmp->addRow(QStringLiteral("CNPJ da Empresa:"), CampoDeTexto(empresa, "CNPJ_EMP_ENGENHEIRO_OBR", 14));
    fEmp->addRow(QStringLiteral("Nome da Empresa:"), CampoDeTexto(empresa, "NOME_EMP_ENGENHEIRO_OBR", 60));
    fEmp->addRow(QStringLiteral("Reg. no CREA:"), CampoDeTexto(empresa, "REG_EMP_OBR", 25));
    fEmp->addRow(QStringLiteral("Telefone da Empresa:"), CampoDeTexto(empresa, "FONE_EMP_OBR", 11));
    fEmp->addRow(QStringLiteral("Endereço da Empresa:"), CampoDeTexto(empresa, "ENDERECO_EMP_OBR", 225));
    fEmp->addRow(QStringLiteral("CEP:"), CampoDeTexto(empresa, "CEP_EMP_OBR", 8));
    fEmp->addRow(QStringLiteral("Cidade:"), CampoDeTexto(empresa, "CIDADE_EMP_OBR", 30));
    fEmp->addRow(QStringLiteral("UF:"), CampoDeTexto(empresa, "UF_EMP_OBR", 2));
    internas->addTab(empresa, QStringLiteral("   Dados da Empresa   "));
    // Stretch 1 lets the tabs take any extra height of the window.
    l->addWidget(internas, 1);

    // editingFinished fires on Enter or when focus leaves the field, and both run the unit lookup.
    connect(orgao_, &QLineEdit::editingFinished, this, &JanelaObras::confereUnidade);
    connect(pesquisa, &QToolButton::clicked, this, &JanelaObras::pesquisaUnidade);
    LigaPesquisa(orgao_, pesquisa);
}

QWidget* JanelaObras::primeiroCampo() const {
    return codigo_;
}

// The base class fills the named fields first. Only a trimmed TIPO_OBR of "S" checks "Serviço
// Engenharia"; any other value, a blank, or no record at all checks "Obras Municipais".
void JanelaObras::preencheFormulario() {
    JanelaCadastro::preencheFormulario();
    const bool servico = registro() && Trim(registro()->texto("TIPO_OBR")) == "S";
    obra_->setChecked(!servico);
    servico_->setChecked(servico);
    // NOME_UNIDADE fills the label beside the code; with no record the label is cleared so that no
    // name is left over from a previous row.
    nomeUnidade_->setText(registro() ? q(registro()->texto("NOME_UNIDADE")) : QString());
}

void JanelaObras::leFormulario() {
    JanelaCadastro::leFormulario();
    // The kind is written only when the user turned it (a row read without one shows "Obras
    // Municipais" and keeps its blank).
    auto& r = registroAtual();
    // For example, a row read with TIPO_OBR blank and left on "Obras Municipais" gives false !=
    // false, so nothing is written; switching it to the service option gives true != false, which
    // writes "S".
    if (r && servico_->isChecked() != (Trim(r->texto("TIPO_OBR")) == "S"))
        r->define("TIPO_OBR", servico_->isChecked() ? "S" : "O");
}

// Runs only while editing and with a non-blank code. A unit that is found replaces the typed text
// with its stored code and shows its name; when none is found, the field and the label are left as
// they were.
void JanelaObras::confereUnidade() {
    if (!editando() || orgao_->text().trimmed().isEmpty()) return;
    try {
        // The constructor gave JanelaCadastro a cadastros::Obras, so the object behind cadastro()
        // has the type of this downcast.
        if (const auto u = static_cast<cadastros::Obras&>(cadastro()).unidade(orgao_->text().toStdString())) {
            orgao_->setText(q(u->codigo));
            nomeUnidade_->setText(q(u->nome));
        }
    } catch (...) {
        // A database failure is shown in a box, and the field keeps whatever was typed.
        MostraMensagem(this, MensagemDaExcecao(std::current_exception()));
    }
}

// Runs only while editing. The modal list is accepted to fill the code, built by CodigoDaUnidade
// from PODERTCE and CODTCE, and the name; cancelling clears both the code and the name.
void JanelaObras::pesquisaUnidade() {
    if (!editando()) return;
    // The unique_ptr deletes the list when this method returns, even though the list also has this
    // window as parent.
    std::unique_ptr<ListaDeEscolha> lista(PesquisaUnidadeOrcamentaria(base_, this));
    if (ExibeModal(lista.get()) == QDialog::Accepted) {
        orgao_->setText(
            q(cadastros::Obras::CodigoDaUnidade(lista->valor("PODERTCE"), lista->valor("CODTCE"))));
        nomeUnidade_->setText(q(lista->valor("NOME")));
    } else {
        orgao_->clear();
        nomeUnidade_->clear();
    }
    // Focus goes back to the code field whether the search was accepted or not.
    orgao_->setFocus();
}

// ---- per-diems ----

JanelaDiarias::JanelaDiarias(db::Database& base, QWidget* pai)
    : JanelaCadastro(
          std::make_unique<cadastros::Diarias>(base),
          {.titulo = QStringLiteral("Cadastro de Diárias - Arquivo \"DA.OUT - 805\""),
           .nome = QStringLiteral("TFrmCadDiarias"),
           .colunas = {QStringLiteral("EMPENHO"), QStringLiteral(" LIQUIDAÇÃO"), QStringLiteral(" PARCELA"),
                       QStringLiteral(" VALOR"), QStringLiteral(" AGENTE"), QStringLiteral("SAÍDA"),
                       QStringLiteral(" CIDADE")},
           .topicoAjuda = QStringLiteral("::/IDH_Topic2150.htm"),
           .setasNavegam = false,
           .enterNoMemoAvanca = true},
          pai),
      base_(base) {
    resize(820, 620);
    QWidget* f = formulario();
    auto* l = new QVBoxLayout(f);
    auto* grupo = new QGroupBox(QStringLiteral(" Selecione a Liquidação: "), f);
    auto* lGrupo = new QHBoxLayout(grupo);
    // PKEMP and NUMSUB together identify the settlement; both sit in the group box next to the
    // search button.
    pkemp_ = CampoDeTexto(grupo, "PKEMP", 9);
    pkemp_->setMaximumWidth(100);
    numsub_ = CampoDeTexto(grupo, "NUMSUB", 9);
    numsub_->setMaximumWidth(70);
    auto* pesquisa =
        botaoDePesquisa(grupo, "btnPesquisaLiquidacao", QStringLiteral("Pesquisa de Liquidações"));
    // totalEmDestaque_ shows VLR_TOTAL formatted, and aposMostrar keeps it in step with total_.
    totalEmDestaque_ = nomeAoLado(grupo, "lbTotal");
    lGrupo->addWidget(pkemp_);
    lGrupo->addWidget(numsub_);
    lGrupo->addWidget(pesquisa);
    lGrupo->addStretch();
    lGrupo->addWidget(totalEmDestaque_);
    l->addWidget(grupo);
    auto* form = new QFormLayout;
    l->addLayout(form);
    // portaria_ is kept because primeiroCampo returns it for existing records.
    portaria_ = CampoDeTexto(f, "PORTARIA", 10);
    portaria_->setMaximumWidth(120);
    form->addRow(QStringLiteral("Portaria:"), portaria_);
    form->addRow(QStringLiteral("Data da Portaria:"), CampoDeData(f, "DT_PORTARIA"));
    form->addRow(QStringLiteral("Cidade:"), CampoDeTexto(f, "CIDADE", 40));
    QLineEdit* uf = CampoDeTexto(f, "UF", 2);
    uf->setMaximumWidth(50);
    form->addRow(QStringLiteral("UF:"), uf);
    form->addRow(QStringLiteral("Data da Saída:"), CampoDeData(f, "DT_SAIDA"));
    form->addRow(QStringLiteral("Data da Chegada:"), CampoDeData(f, "DT_CHEGADA"));
    // The column holds 255 characters, as the court's field does: the input takes no more.
    form->addRow(QStringLiteral("Motivo:"), memo(f, "MOTIVO", 255));

    auto* internas = new QTabWidget(f);
    internas->setObjectName(QStringLiteral("abasInternas"));
    auto* agente = new QWidget;
    auto* fAg = new QFormLayout(agente);
    fAg->addRow(QStringLiteral("Matrícula:"), CampoDeTexto(agente, "MATRICULA", 20));
    fAg->addRow(QStringLiteral("Nome do Agente Público Municipal:"), CampoDeTexto(agente, "NOME", 80));
    fAg->addRow(QStringLiteral("CPF do Agente:"), CampoDeTexto(agente, "CPF", 11));
    internas->addTab(agente, QStringLiteral("   Dados do Agente Público   "));
    auto* financeiros = new QWidget;
    auto* fFin = new QFormLayout(financeiros);
    // The two hour fields are built in one loop. The mask "99:99;_" accepts digits only in the
    // positions shown and displays empty positions as '_'; each label is picked by comparing the
    // column name.
    for (const char* hora : {"HORA_SAIDA", "HORA_CHEGADA"}) {
        QLineEdit* e = CampoDeTexto(financeiros, hora);
        e->setInputMask(QStringLiteral("99:99;_"));
        e->setMaximumWidth(70);
        fFin->addRow(std::string_view(hora) == "HORA_SAIDA" ? QStringLiteral("Hora da Saída:")
                                                            : QStringLiteral("Hora da Chegada:"),
                     e);
    }
    fFin->addRow(QStringLiteral("Data da Emissão:"), CampoDeData(financeiros, "DT_EMISSAO"));
    fFin->addRow(QStringLiteral("Quantidade:"), editaNumero(financeiros, "QTD"));
    fFin->addRow(QStringLiteral("Valor Unitário:"), editaNumero(financeiros, "VLR_UNI"));
    // total_ is kept so that aposMostrar can read it.
    total_ = editaNumero(financeiros, "VLR_TOTAL");
    fFin->addRow(QStringLiteral("Valor Total:"), total_);
    internas->addTab(financeiros, QStringLiteral("   Dados Financeiros"));
    l->addWidget(internas, 1);

    // Only leaving NUMSUB runs the check; leaving PKEMP alone does not.
    connect(numsub_, &QLineEdit::editingFinished, this, &JanelaDiarias::confereLiquidacao);
    connect(pesquisa, &QToolButton::clicked, this, &JanelaDiarias::pesquisaLiquidacao);
    LigaPesquisa(pkemp_, pesquisa);
    LigaPesquisa(numsub_, pesquisa);
    // textChanged fires both for typing and for setText, so the highlighted total follows every
    // change of VLR_TOTAL.
    connect(total_, &QLineEdit::textChanged, this, [this] { aposMostrar(); });
}

// A new record starts at the settlement code, since a settlement must be chosen first; an existing
// one starts at the ordinance number.
QWidget* JanelaDiarias::primeiroCampo() const {
    return registro() && registro()->novo() ? pkemp_ : portaria_;
}

// When VLR_TOTAL parses as a number, it is shown through the mask "###.##0,00" with surrounding
// spaces trimmed; a text that is no number clears the label.
void JanelaDiarias::aposMostrar() {
    const auto valor = cadastros::NumeroDe(total_->text().toStdString());
    totalEmDestaque_->setText(valor ? q(ValorMascara("###.##0,00", *valor)).trimmed() : QString());
}

void JanelaDiarias::confereLiquidacao() {
    // pesquisando_ is true while the search dialog is open, and opening it takes focus from
    // NUMSUB; without the guard, the resulting editingFinished would start a second search.
    if (!editando() || pesquisando_ || numsub_->text().trimmed().isEmpty()) return;
    bool existe = false;
    try {
        existe = static_cast<cadastros::Diarias&>(cadastro())
                     .liquidacaoExiste(pkemp_->text().toStdString(), numsub_->text().toStdString());
    } catch (...) {
        MostraMensagem(this, MensagemDaExcecao(std::current_exception()));
        return;
    }
    // A settlement that is not found opens the search. A lookup that throws shows the error and
    // opens nothing.
    if (!existe) pesquisaLiquidacao();
}

// An accepted choice with an empty PKEMP changes nothing, and so does cancelling; the fields keep
// their text in both cases.
void JanelaDiarias::pesquisaLiquidacao() {
    if (!editando() || pesquisando_) return;
    pesquisando_ = true;
    PesquisaLiquidacao pesquisa(base_, this);
    if (ExibeModal(&pesquisa) == QDialog::Accepted && !pesquisa.valor("PKEMP").empty()) {
        pkemp_->setText(q(pesquisa.valor("PKEMP")));
        numsub_->setText(q(pesquisa.valor("NUMSUB")));
        // The agent's name and CPF fields are found by their object names "edtNOME" and "edtCPF";
        // if a field is not found it is skipped. The CPF keeps only the digits of INSMF.
        if (auto* nome = formulario()->findChild<QLineEdit*>(QStringLiteral("edtNOME")))
            nome->setText(q(pesquisa.valor("NOME")));
        if (auto* cpf = formulario()->findChild<QLineEdit*>(QStringLiteral("edtCPF")))
            cpf->setText(q(SoNumeros(pesquisa.valor("INSMF"))));
    }
    // The flag is cleared before the focus moves, so later edits of NUMSUB are checked again.
    pesquisando_ = false;
    pkemp_->setFocus();
}

}  // namespace simce::gui
