// SPDX-License-Identifier: Proprietary
#include "gui/Cadastros.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "cadastros/Gestores.h"
#include "cadastros/Mapeamentos.h"
#include "cadastros/Responsaveis.h"
#include "gui/Edicao.h"
#include "gui/ExibeModal.h"
#include "gui/Icones.h"
#include "gui/ListaDeEscolha.h"
#include "gui/Mensagens.h"
#include "gui/Obras.h"
#include "gui/PesquisaTce.h"
#include "gui/Relacionamentos.h"
#include "platform/Platform.h"

namespace simce::gui {

namespace {

template <std::size_t N>
QComboBox* escolha(QWidget* pai, const char* campo, const std::array<cadastros::Opcao, N>& opcoes,
                   bool comCodigo = false) {
    auto* c = new QComboBox(pai);
    c->setProperty("campo", campo);
    c->setObjectName(QStringLiteral("cb") + QString::fromUtf8(campo));
    for (const cadastros::Opcao& o : opcoes)
        c->addItem(
            comCodigo && !o.codigo.empty() ? q(o.codigo) + QStringLiteral(" - ") + q(o.texto) : q(o.texto),
            q(o.codigo));
    // Starting at index -1 leaves no option selected, instead of the first one Qt would pick when
    // items are added.
    c->setCurrentIndex(-1);
    return c;
}

QLabel* rotuloDeNome(QWidget* pai, const char* campo) {
    // This is a label for a looked-up name, named "lb" plus the field name.
    // JanelaUnidadeReceita::pesquisaUnidade finds its "lbNOME" through this name.
    auto* l = new QLabel(pai);
    l->setProperty("campo", campo);
    l->setObjectName(QStringLiteral("lb") + QString::fromUtf8(campo));
    l->setStyleSheet(QStringLiteral("color: rgb(0,0,128); font-weight: bold;"));
    return l;
}

}  // namespace

// ---- managers ----

JanelaGestores::JanelaGestores(db::Database& base, QWidget* pai)
    : JanelaCadastro(std::make_unique<cadastros::Gestores>(base),
                     {QStringLiteral("Cadastro de Gestores / Ordenadores - Arquivo \"GE.BAS  - 101\""),
                      QStringLiteral("TfrmGestores"),
                      {QStringLiteral(" CÓDIGO"), QStringLiteral(" NOME"), QStringLiteral(" DT INÍCIO"),
                       QStringLiteral(" DT FIM"), QStringLiteral(" TP"), QStringLiteral(" UNIDADE")},
                      QStringLiteral("::/IDH_Topic1990.htm")},
                     pai),
      base_(base) {
    QWidget* f = formulario();
    auto* form = new QFormLayout(f);
    // This code field carries kTagNuncaEditavel, like the EMPRESA and TCECE_REC fields of the
    // windows below.
    QLineEdit* codigo = CampoDeTexto(f, "CODIGO");
    codigo->setProperty("tag", kTagNuncaEditavel);
    codigo->setMaximumWidth(90);
    form->addRow(QStringLiteral("Código:"), codigo);
    // codlo_ and unidade_ are kept as members because confereUnidade and pesquisaUnidade write
    // them after a lookup.
    codlo_ = CampoDeTexto(f, "CODLO", 8);
    codlo_->setMaximumWidth(90);
    auto* pesquisa = new QToolButton(f);
    pesquisa->setObjectName(QStringLiteral("btnPesquisaUnidade"));
    pesquisa->setIcon(IconePesquisa());
    pesquisa->setToolTip(QStringLiteral("Pesquisa de Unidades Gestoras"));
    pesquisa->setProperty("tag", kTagEdicao);  // only while editing
    unidade_ = rotuloDeNome(f, "UNIDADE");
    auto* linhaUnidade = new QHBoxLayout;
    linhaUnidade->addWidget(codlo_);
    linhaUnidade->addWidget(pesquisa);
    linhaUnidade->addWidget(unidade_, 1);
    form->addRow(QStringLiteral("Unidade Gestora:"), linhaUnidade);
    form->addRow(QStringLiteral("CPF do Gestor:"), CampoDeTexto(f, "CPF"));
    form->addRow(QStringLiteral("Nome do Gestor:"), CampoDeTexto(f, "NOME", 40));
    form->addRow(QStringLiteral("Forma de Ingresso no Serviço Público Municipal:"),
                 escolha(f, "INGRESSO", cadastros::kFormasDeIngresso));
    form->addRow(QStringLiteral("Vinculo com o Orgão Público:"), escolha(f, "VINCULO", cadastros::kVinculos));
    form->addRow(QStringLiteral("Nomeação ou Posse:"), CampoDeTexto(f, "NOMEACAO", 10));
    form->addRow(QStringLiteral("Número do Expediente:"), CampoDeTexto(f, "NUMEXP", 10));
    form->addRow(QStringLiteral("Data Início:"), CampoDeData(f, "DT_INICIO"));
    form->addRow(QStringLiteral("Data Fim:"), CampoDeData(f, "DT_FIM"));
    form->addRow(QStringLiteral("Tipo de Cargo:"), escolha(f, "CARGO", cadastros::kTiposDeCargo));
    // Only this combo passes comCodigo, so its items show the code before the text.
    form->addRow(QStringLiteral("Vincular ao Cargo:"), escolha(f, "TIPO", cadastros::kPapeisDoGestor, true));
    auto* lembrete = new QLabel(
        QStringLiteral(
            "Cadastre uma pessoa para cada um dos três cargos: Ordenador de Despesa, Responsável pelo "
            "Patrimônio e Responsável pela Licitação."),
        f);
    lembrete->setWordWrap(true);
    lembrete->setStyleSheet(QStringLiteral("color: rgb(128,0,0);"));
    form->addRow(lembrete);

    auto* importar = new QPushButton(QStringLiteral("Importar de Arquivo"), this);
    importar->setObjectName(QStringLiteral("btnImportar"));
    // Without autoDefault, pressing Enter in a form field does not trigger the import.
    importar->setAutoDefault(false);
    // This goes by position: the second item of the layout built by JanelaCadastro is taken as its
    // button row, and the import button is placed first when that item is a box layout.
    if (auto* barra = qobject_cast<QBoxLayout*>(layout()->itemAt(1)->layout()))
        barra->insertWidget(0, importar);

    // editingFinished fires on Enter or on focus loss, so a typed code is checked as soon as the
    // user leaves the field.
    connect(codlo_, &QLineEdit::editingFinished, this, &JanelaGestores::confereUnidade);
    connect(pesquisa, &QToolButton::clicked, this, &JanelaGestores::pesquisaUnidade);
    LigaPesquisa(codlo_, pesquisa);
    connect(importar, &QPushButton::clicked, this, [this] {
        const QString arquivo =
            QFileDialog::getOpenFileName(this, QStringLiteral("Importar Gestores"), {},
                                         QStringLiteral("Arquivo BAS (Gestores) (GE*.BAS)"));
        // An empty name means the file dialog was cancelled, and then nothing is imported.
        if (!arquivo.isEmpty()) importa(arquivo);
    });
}

QWidget* JanelaGestores::primeiroCampo() const {
    return codlo_;
}

void JanelaGestores::confereUnidade() {
    // Outside editing, or with a blank code, nothing is checked. Otherwise the trimmed code goes
    // to unidadeComDotacao.
    if (!editando() || codlo_->text().trimmed().isEmpty()) return;
    // The cast relies on the constructor having passed a cadastros::Gestores to JanelaCadastro.
    const auto unidade = static_cast<cadastros::Gestores&>(cadastro())
                             .unidadeComDotacao(codlo_->text().trimmed().toStdString());
    if (unidade) {
        // The field is rewritten with the codlo the lookup returns, so the stored form of the code
        // replaces what was typed.
        codlo_->setText(QString::fromStdString(unidade->codlo));
        unidade_->setText(QString::fromStdString(unidade->nome));
        return;
    }
    // When the lookup finds nothing, both the code and the name are cleared before the warning, so
    // an unknown code does not stay in the form.
    codlo_->clear();
    unidade_->clear();
    Avisa(this, cadastros::kCodigoNaoLocalizado);
}

void JanelaGestores::pesquisaUnidade() {
    if (!editando()) return;
    // The unique_ptr owns the list dialog and deletes it when the method returns, whether the
    // choice was accepted or not.
    std::unique_ptr<ListaDeEscolha> lista(PesquisaUnidade(base_, this));
    if (ExibeModal(lista.get()) == QDialog::Accepted) {
        codlo_->setText(QString::fromStdString(lista->valor("CODLO")));
        unidade_->setText(QString::fromStdString(lista->valor("NOME")));
    } else {
        // A cancelled search also clears a unit chosen earlier. In both cases the focus goes back
        // to the code field.
        codlo_->clear();
        unidade_->clear();
    }
    codlo_->setFocus();
}

void JanelaGestores::importa(const QString& arquivo) {
    // The whole file is read first; a read failure shows its reason under "Erro ao importar
    // arquivo." and nothing is imported.
    const platform::FileRead lido = platform::readRegularFile(platform::pathFromUtf8(arquivo.toStdString()));
    if (!lido.ok()) {
        Avisa(this, "Erro ao importar arquivo.\r" + lido.reason, "Erro");
        return;
    }
    cadastros::ResultadoDaImportacao r;
    // An exception from the import is shown in a message box, and the method returns without the
    // summary or the reload.
    try {
        r = static_cast<cadastros::Gestores&>(cadastro()).importa(lido.bytes);
    } catch (...) {
        MostraMensagem(this, MensagemDaExcecao(std::current_exception()));
        return;
    }
    std::string texto =
        "O Arquivo foi Importado com Sucesso!\r\rGestores importados: " + std::to_string(r.importados);
    if (r.repetidos > 0) texto += "\rJá cadastrados (não importados de novo): " + std::to_string(r.repetidos);
    if (!r.erros.empty()) {
        texto += "\r\rLinhas não importadas:";
        for (const cadastros::ErroDeLinha& e : r.erros)
            texto += "\rLinha " + std::to_string(e.linha) + ": " + e.motivo;
    }
    Informa(this, texto);
    // pesquisa() runs only after a successful import.
    pesquisa();
}

// ---- senders ----

JanelaResponsaveis::JanelaResponsaveis(db::Database& base, QWidget* pai)
    : JanelaCadastro(
          std::make_unique<cadastros::Responsaveis>(base),
          {QStringLiteral("Cadastro de Responsáveis pela Geração e Envio - Arquivo \"RC.CTR - 999\""),
           QStringLiteral("TfrmResponsaveis"),
           {QStringLiteral(" CÓDIGO"), QStringLiteral(" NOME GESTOR"), QStringLiteral(" CARGO GESTOR")},
           QStringLiteral("::/IDH_Topic2000.htm"),
           false,
           false},
          pai) {
    QWidget* f = formulario();
    // Three titled group boxes are stacked in a vertical layout; the stretch added last keeps them
    // at the top.
    auto* l = new QVBoxLayout(f);
    // The lambda adds a group box to the window's layout and returns a form layout placed inside
    // that box.
    auto grupo = [&](const QString& titulo) {
        auto* g = new QGroupBox(titulo, f);
        l->addWidget(g);
        return new QFormLayout(g);
    };
    QFormLayout* gestor = grupo(QStringLiteral(" Dados do Gestor Responsável pela Geração dos Arquivos "));
    // The first CPF field is kept so primeiroCampo can return it.
    primeiro_ = CampoDeTexto(f, "GESTOR_CPF");
    gestor->addRow(QStringLiteral("CPF do Gestor:"), primeiro_);
    gestor->addRow(QStringLiteral("Nome do Gestor:"), CampoDeTexto(f, "GESTOR_NOME", 40));
    gestor->addRow(QStringLiteral("Tipo de Cargo:"), escolha(f, "GESTOR_CARGO", cadastros::kTiposDeCargo));
    QFormLayout* cont = grupo(QStringLiteral(" Dados dos Responsáveis pelos Registros Contábeis Remetidos "));
    cont->addRow(QStringLiteral("CPF do Responsável:"), CampoDeTexto(f, "CONT_CPF"));
    cont->addRow(QStringLiteral("Nome do Responsável:"), CampoDeTexto(f, "CONT_NOME", 40));
    cont->addRow(QStringLiteral("CRC do Responsável:"), CampoDeTexto(f, "CONT_CRC"));
    cont->addRow(QStringLiteral("CNPJ da Empresa:"), CampoDeTexto(f, "EMP_CNPJ"));
    cont->addRow(QStringLiteral("Nome da Empresa:"), CampoDeTexto(f, "EMP_NOME", 60));
    QFormLayout* inf =
        grupo(QStringLiteral(" Dados do Assessor de Informática Responsável pela Geração dos Arquivos "));
    inf->addRow(QStringLiteral("CPF do Assessor:"), CampoDeTexto(f, "INF_CPF"));
    inf->addRow(QStringLiteral("Nome do Assessor:"), CampoDeTexto(f, "INF_NOME", 40));
    inf->addRow(QStringLiteral("CNPJ da Empresa:"), CampoDeTexto(f, "INF_CNPJ"));
    inf->addRow(QStringLiteral("Nome da Empresa:"), CampoDeTexto(f, "INF_EMPRESA", 60));
    l->addStretch();
}

void JanelaResponsaveis::showEvent(QShowEvent* evento) {
    // No record is loaded before the first showing, so garanteRegistro's record is put in the form
    // before the base class's showEvent runs. An error is shown in a box, and the window still
    // opens.
    const bool primeira = !registro().has_value();
    if (primeira) {
        try {
            mostra(static_cast<cadastros::Responsaveis&>(cadastro()).garanteRegistro());
        } catch (...) {
            MostraMensagem(this, MensagemDaExcecao(std::current_exception()));
        }
    }
    JanelaCadastro::showEvent(evento);
}

QWidget* JanelaResponsaveis::primeiroCampo() const {
    return primeiro_;
}

// ---- entities ----

JanelaEntidades::JanelaEntidades(db::Database& base, QWidget* pai)
    : JanelaCadastro(std::make_unique<cadastros::Entidades>(base),
                     {QStringLiteral("Cadastro de Orgãos para o TCE - Arquivo \"OR.BAS - 103\""),
                      QStringLiteral("TfrmOrgaos"),
                      {QString(), QStringLiteral(" COD."), QStringLiteral(" ORGÃO "), QStringLiteral(" TIPO"),
                       QStringLiteral(" CNPJ ")},
                      QStringLiteral("::/IDH_Topic1980.htm"),
                      false,
                      false},
                     pai) {
    QWidget* f = formulario();
    auto* form = new QFormLayout(f);
    QLineEdit* empresa = CampoDeTexto(f, "EMPRESA");
    // EMPRESA carries kTagNuncaEditavel, while BAIRRO, further down, is the field primeiroCampo
    // returns.
    empresa->setProperty("tag", kTagNuncaEditavel);
    empresa->setMaximumWidth(90);
    form->addRow(QStringLiteral("Entidade:"), empresa);
    form->addRow(QStringLiteral("Nome do Orgão:"), CampoDeTexto(f, "NOME", 80));
    QLineEdit* municipio = CampoDeTexto(f, "CODMUNTCE", 9);
    municipio->setMaximumWidth(90);
    form->addRow(QStringLiteral("Cod. Município:"), municipio);
    form->addRow(QStringLiteral("CNPJ do Orgão:"), CampoDeTexto(f, "CGC", 18));
    form->addRow(QStringLiteral("Endereço do Orgão:"), CampoDeTexto(f, "ENDERECO", 60));
    primeiro_ = CampoDeTexto(f, "BAIRRO", 60);
    form->addRow(QStringLiteral("Bairro do Orgão:"), primeiro_);
    form->addRow(QStringLiteral("CEP do Orgão:"), CampoDeTexto(f, "CEP", 9));
    QLineEdit* fone = CampoDeTexto(f, "FONE");
    // In Qt's mask syntax, 9 is an optional digit, 0 a required digit, and _ the blank shown in
    // empty places. The two area-code digits may stay blank, while the eight number digits are
    // required.
    fone->setInputMask(QStringLiteral("(99)0000-0000;_"));
    QLineEdit* fax = CampoDeTexto(f, "FAX");
    fax->setInputMask(QStringLiteral("(99)0000-0000;_"));
    form->addRow(QStringLiteral("Fone do Orgão:"), fone);
    form->addRow(QStringLiteral("Fax do Orgão:"), fax);
    form->addRow(QStringLiteral("Email do Orgão:"), CampoDeTexto(f, "EMAIL_EMPRESA", 100));
    form->addRow(QStringLiteral("Tipo de Entidade:"),
                 escolha(f, "TIPO_TCE", cadastros::kTiposDeEntidade, true));
    // The PODER combo is filled from the database rather than from a fixed array. Each row shows
    // "NOME - PODER" and keeps PODER as its item data.
    auto* poder = new QComboBox(f);
    poder->setProperty("campo", "PODER");
    poder->setObjectName(QStringLiteral("cbPODER"));
    // If the list cannot be read, the error is shown and the combo stays empty, but the window is
    // still built.
    try {
        const cadastros::Linhas poderes = static_cast<cadastros::Entidades&>(cadastro()).poderes();
        for (std::size_t i = 0; i < poderes.size(); ++i)
            poder->addItem(
                QString::fromStdString(poderes.valor(i, "NOME") + " - " + poderes.valor(i, "PODER")),
                QString::fromStdString(poderes.valor(i, "PODER")));
    } catch (...) {
        MostraMensagem(this, MensagemDaExcecao(std::current_exception()));
    }
    form->addRow(QStringLiteral("Selecione o Poder Correspondente:"), poder);
}

QWidget* JanelaEntidades::primeiroCampo() const {
    return primeiro_;
}

// ---- revenue unit ----

JanelaUnidadeReceita::JanelaUnidadeReceita(db::Database& base, QWidget* pai)
    : JanelaCadastro(std::make_unique<cadastros::UnidadeDaReceita>(base),
                     {QStringLiteral("Unidade Orçamentária para Receitas"),
                      QStringLiteral("TfrmUnidadeReceita"),
                      {},
                      QString(),
                      false,
                      false},
                     pai),
      base_(base) {
    // Only the form tab is kept: the second tab is hidden, and the column list passed to the base
    // class above is empty.
    abas()->setTabVisible(1, false);
    resize(620, 260);
    QWidget* f = formulario();
    auto* l = new QVBoxLayout(f);
    auto* dica = new QLabel(
        QStringLiteral("Selecione a Unidade Orçamentária que Receberá os Lançamentos de Receita"), f);
    dica->setStyleSheet(QStringLiteral("font-weight: bold;"));
    auto* form = new QFormLayout;
    codigo_ = CampoDeTexto(f, "TCECE_REC", 4);
    codigo_->setProperty("tag", kTagNuncaEditavel);
    codigo_->setMaximumWidth(90);
    auto* pesquisa = new QPushButton(IconePesquisa(), QString(), f);
    pesquisa->setObjectName(QStringLiteral("btnPesquisaUnidade"));
    pesquisa->setToolTip(QStringLiteral("Pesquisa de Unidades Orçamentárias"));
    pesquisa->setProperty("tag", kTagEdicao);  // only while editing
    // With autoDefault off, Enter in the code field does not open the search.
    pesquisa->setAutoDefault(false);
    auto* linha = new QHBoxLayout;
    linha->addWidget(codigo_);
    linha->addWidget(pesquisa);
    // The name label is not kept as a member; pesquisaUnidade finds it again by its object name
    // "lbNOME".
    linha->addWidget(rotuloDeNome(f, "NOME"), 1);
    form->addRow(QStringLiteral("Unidade Orçamentária TCM:"), linha);
    l->addWidget(dica);
    l->addLayout(form);
    l->addStretch();
    connect(pesquisa, &QPushButton::clicked, this, &JanelaUnidadeReceita::pesquisaUnidade);
}

void JanelaUnidadeReceita::showEvent(QShowEvent* evento) {
    // This follows the same order as JanelaResponsaveis: the single record is loaded before the
    // base class's showEvent, and a failure is shown without stopping the window from opening.
    if (!registro()) {
        try {
            mostra(static_cast<cadastros::UnidadeDaReceita&>(cadastro()).registro());
        } catch (...) {
            MostraMensagem(this, MensagemDaExcecao(std::current_exception()));
        }
    }
    JanelaCadastro::showEvent(evento);
}

QWidget* JanelaUnidadeReceita::primeiroCampo() const {
    return codigo_;
}

void JanelaUnidadeReceita::pesquisaUnidade() {
    if (!editando()) return;
    std::unique_ptr<ListaDeEscolha> lista(PesquisaUnidadeOrcamentaria(base_, this));
    auto* nome = formulario()->findChild<QLabel*>(QStringLiteral("lbNOME"));
    if (ExibeModal(lista.get()) == QDialog::Accepted) {
        // The stored code is not CODTCE alone: CodigoDaReceita builds it from the chosen row's
        // PODERTCE and CODTCE.
        codigo_->setText(QString::fromStdString(
            cadastros::CodigoDaReceita(lista->valor("PODERTCE"), lista->valor("CODTCE"))));
        nome->setText(QString::fromStdString(lista->valor("NOME")));
    } else {
        // Cancelling clears both the code and the name, as in JanelaGestores.
        codigo_->clear();
        nome->clear();
    }
    codigo_->setFocus();
}

// ---- grids ----

JanelaGrade* JanelaCodigosOrgaos(db::Database& base, QWidget* pai) {
    // Columns are given as pairs of field name and title. The index list {1} points at CODTCE, the
    // "OR  TCM" column that the hint asks the user to fill.
    return new JanelaGrade(std::make_unique<cadastros::CodigosDeOrgaos>(base),
                           {QStringLiteral("Códigos para Orgãos - Arquivo \"OR.BAS - 103\""),
                            QStringLiteral("TfrmCodigosOrgaos"),
                            QStringLiteral("  ORGÃOS"),
                            QStringLiteral("[Unidade Orçamentária - SIM] >  Preencha a Coluna \"OR TCM\""),
                            {{"PODER", QStringLiteral(" PODER")},
                             {"CODTCE", QStringLiteral("OR  TCM")},
                             {"NOME", QStringLiteral(" NOME")}},
                            {1},
                            false,
                            QStringLiteral("::/IDH_Topic2010.htm")},
                           pai);
}

// Here {2} points at CODTCE ("UO  TCM"), the column named in the hint.
JanelaGrade* JanelaCodigosUnidadesOrcamentarias(db::Database& base, QWidget* pai) {
    return new JanelaGrade(
        std::make_unique<cadastros::CodigosDeUnidadesOrcamentarias>(base),
        {QStringLiteral("Relacionamento de Códigos para Unidades Orçamentárias - Arquivo \"UO.BAS - 104\""),
         QStringLiteral("TfrmCodigosUnidadesOrcamentarias"),
         QStringLiteral("  UNIDADES ORÇAMENTÁRIAS"),
         QStringLiteral("[Unidade Orçamentária - SIM] >  Preencha a Coluna \"UO TCM\" "),
         {{"PODER", QStringLiteral(" PODER")},
          {"ORGAO", QStringLiteral(" ORGÃO")},
          {"CODTCE", QStringLiteral("UO  TCM")},
          {"PODERTCE", QStringLiteral("OR TCM")},
          {"NOME", QStringLiteral(" NOME")}},
         {2},
         false,
         QStringLiteral("::/IDH_Topic2010.htm")},
        pai);
}

// Here {2} points at CODTCE ("UG TCM"), the column named in the hint.
JanelaGrade* JanelaCodigosUnidadesGestoras(db::Database& base, QWidget* pai) {
    return new JanelaGrade(
        std::make_unique<cadastros::CodigosDeUnidadesGestoras>(base),
        {QStringLiteral("Relacionamento de Códigos para Unidades Gestoras - Arquivo \"UG.BAS - 108\""),
         QStringLiteral("TfrmCodigosUnidadesGestoras"),
         QStringLiteral("  UNIDADES GESTORAS"),
         QStringLiteral("[Unidade Gestora - SIM] >  Preencha a Coluna \"UG TCM\""),
         {{"PODER", QStringLiteral(" PODER")},
          {"ORGAO", QStringLiteral(" ORGÃO")},
          {"CODTCE", QStringLiteral("UG TCM")},
          {"UNIDADE", QStringLiteral(" UNIDADE")},
          {"NOME", QStringLiteral(" NOME")},
          {"LEI_NUMERO", QStringLiteral(" Nº LEI")},
          {"DT_LEI", QStringLiteral(" DATA LEI")}},
         {2},
         false,
         QStringLiteral("::/IDH_Topic2020.htm")},
        pai);
}

// {0, 1} are ORGAO_TCE and UNIDADE_TCE, the two columns teclaF2 fills and the ones the hint's "F2"
// refers to.
JanelaContasBancarias::JanelaContasBancarias(db::Database& base, QWidget* pai)
    : JanelaGrade(
          std::make_unique<cadastros::ContasBancarias>(base),
          {QStringLiteral("(ZUNK - SIM)"),
           QStringLiteral("TfrmContasBancarias"),
           QStringLiteral("  Relacionamento das Contas Bancárias com Unidades Orçamentárias para o S I M"),
           QStringLiteral(
               "[Código do TCE] > Preencher com:\nCódigo da Unidade Orçamentária Correspondente\n\"F2\" para Selecionar"),
           {{"ORGAO_TCE", QStringLiteral("OR")},
            {"UNIDADE_TCE", QStringLiteral("UO")},
            {"BANCO", QStringLiteral(" BANCO")},
            {"AGENCIA", QStringLiteral(" AGÊNCIA")},
            {"CONTA", QStringLiteral(" CONTA")},
            {"DTLAN", QStringLiteral(" DATA")},
            {"SALDOINICIAL", QStringLiteral(" SALDO INICIAL")},
            {"TIPO", QStringLiteral(" TIPO")},
            {"BALCO", QStringLiteral(" CONTA CONTÁBIL")},
            {"DESCRICAO", QStringLiteral(" DESCRIÇÃO")},
            {"EMPRESA", QStringLiteral(" ENTIDADE")},
            {"NOME", QStringLiteral(" NOME")}},
           {0, 1},
           true,
           QStringLiteral("::/IDH_Topic2050.htm")},
          pai),
      base_(base) {}

void JanelaContasBancarias::teclaF2() {
    std::unique_ptr<ListaDeEscolha> lista(PesquisaUnidade(base_, this));
    // The current row is read before the dialog opens. A cancel, or no current row (-1), leaves
    // the grid unchanged.
    const int linha = tabela()->currentIndex().row();
    if (ExibeModal(lista.get()) != QDialog::Accepted || linha < 0) return;
    // The chosen unit's ORGAO and UNIDADE go into the row's ORGAO_TCE and UNIDADE_TCE columns.
    modelo()->define(linha, "ORGAO_TCE", lista->valor("ORGAO"));
    modelo()->define(linha, "UNIDADE_TCE", lista->valor("UNIDADE"));
}

// The function-local static vector is built on the first call. Each entry holds a menu text, a
// short text, a factory that creates a new window with p as its Qt parent, and, for some entries,
// Grupo::Relacionamentos.
const std::vector<EntradaDeCadastro>& EntradasDeCadastro() {
    // In the order of their menus; the RPPS list follows the registration entries.
    static const std::vector<EntradaDeCadastro> entradas = {
        {QStringLiteral("Orgãos (OR.BAS - 103)"), QStringLiteral("Dados dos   Orgãos"),
         [](db::Database& b, QWidget* p) -> QDialog* { return new JanelaEntidades(b, p); }},
        {QStringLiteral("Gestores/Ordenadores (GE.BAS  - 101)"), QStringLiteral("Gestores e Ordenadores"),
         [](db::Database& b, QWidget* p) -> QDialog* { return new JanelaGestores(b, p); }},
        {QStringLiteral("Responsáveis pela Geração e Envio (RC.CTR - 999)"),
         QStringLiteral("Responsavel pelo Envio"),
         [](db::Database& b, QWidget* p) -> QDialog* { return new JanelaResponsaveis(b, p); }},
        {QStringLiteral("Obras Municipais/Serviços de Engenharia (OS.OSE - 901)"), QStringLiteral("Obras"),
         [](db::Database& b, QWidget* p) -> QDialog* { return new JanelaObras(b, p); }},
        {QStringLiteral("Diárias (DA.OUT - 805)"), QStringLiteral("Diárias"),
         [](db::Database& b, QWidget* p) -> QDialog* { return new JanelaDiarias(b, p); }},
        {QStringLiteral("Contas Extra-Orçamentárias"), QStringLiteral("Extra Orçamentária"),
         [](db::Database& b, QWidget* p) -> QDialog* { return new JanelaContasExtra(b, PastaDeDados(), p); },
         Grupo::Relacionamentos},
        {QStringLiteral("Fontes de Recurso"), QStringLiteral("Fonte de Recurso"),
         [](db::Database& b, QWidget* p) -> QDialog* {
             // PastaDeDados() is called each time the window is created, not when the list is
             // built.
             return new JanelaFontesRecurso(b, PastaDeDados(), p);
         },
         Grupo::Relacionamentos},
        {QStringLiteral("Contas Bancárias com Unidades Orçamentárias"), QStringLiteral("Conta Bancária"),
         [](db::Database& b, QWidget* p) -> QDialog* { return new JanelaContasBancarias(b, p); },
         Grupo::Relacionamentos},
        {QStringLiteral("Definir Unidade Orçamentária padrão para as  Receitas"),
         QStringLiteral("Unid. Orçam. p/ Receitas"),
         [](db::Database& b, QWidget* p) -> QDialog* { return new JanelaUnidadeReceita(b, p); },
         Grupo::Relacionamentos},
        {QStringLiteral("Configuração dos Tipos de Folha de Pagamento / Diárias"),
         QStringLiteral("Folha de Pagamento"),
         [](db::Database& b, QWidget* p) -> QDialog* { return new JanelaTiposFolha(b, p); },
         Grupo::Relacionamentos},
        {QStringLiteral("Códigos para Unidades Orçamentárias (UO.BAS - 104)"),
         QStringLiteral("Unidade Orçamentária"),
         [](db::Database& b, QWidget* p) -> QDialog* { return JanelaCodigosUnidadesOrcamentarias(b, p); },
         Grupo::Relacionamentos},
        {QStringLiteral("Códigos para Orgãos (OR.BAS - 103)"), QStringLiteral(" Orgãos"),
         [](db::Database& b, QWidget* p) -> QDialog* { return JanelaCodigosOrgaos(b, p); },
         Grupo::Relacionamentos},
        {QStringLiteral("Códigos para Unidades Gestoras (UG.BAS - 108) "), QStringLiteral(" Unidade Gestora"),
         [](db::Database& b, QWidget* p) -> QDialog* { return JanelaCodigosUnidadesGestoras(b, p); },
         Grupo::Relacionamentos},
    };
    // Every call returns a reference to the same vector, so its order and contents are fixed after
    // the first call.
    return entradas;
}

}  // namespace simce::gui
