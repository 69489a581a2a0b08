// SPDX-License-Identifier: Proprietary
#include "gui/Relacionamentos.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "funcoes/Funcoes.h"
#include "gui/Edicao.h"
#include "gui/ExibeModal.h"
#include "gui/Icones.h"
#include "gui/JanelaCadastro.h"
#include "gui/ListaDeEscolha.h"
#include "gui/Mensagens.h"
#include "gui/PesquisaTce.h"

namespace simce::gui {

namespace {

// The colors corDaCelula picks from. Rows with an even index (0, 2, 4…) get kLinhaImpar and odd
// ones kLinhaPar; the others mark a blank court code, the selected cell, a selected cell whose row
// has a blank code, and a code missing from the loaded list.
const QColor kLinhaImpar{218, 218, 197};
const QColor kLinhaPar{249, 249, 247};
const QColor kSemCodigo{255, 128, 128};
const QColor kSelecionada{255, 182, 108};
const QColor kSelecionadaSemCodigo{255, 0, 0};
const QColor kForaDaLista{255, 255, 128};

}  // namespace

// The court list is not read here but on the first show. campoCodigo_ keeps the pointer itself, so
// the text must outlive the window; the subclasses pass string literals.
GradeDeRelacionamento::GradeDeRelacionamento(std::unique_ptr<cadastros::Grade> grade,
                                             DescricaoDaGrade descricao, std::filesystem::path pastaDados,
                                             tabelas::Lista lista, QString tituloDaPesquisa,
                                             const char* campoCodigo, QWidget* pai)
    : JanelaGrade(std::move(grade), std::move(descricao), pai),
      campoCodigo_(campoCodigo),
      pasta_(std::move(pastaDados)),
      lista_(lista),
      tituloDaPesquisa_(std::move(tituloDaPesquisa)) {}

void GradeDeRelacionamento::showEvent(QShowEvent* evento) {
    // The flag is set before carregaLista, so later shows never read the file again; only teclaF2
    // rereads it.
    if (!listaLida_) {
        listaLida_ = true;
        carregaLista();
    }
    JanelaGrade::showEvent(evento);
}

void GradeDeRelacionamento::carregaLista() {
    // Each outcome of the read still rebuilds codigos_ below from whatever codes the read
    // returned.
    const auto arquivo = tabelas::ArquivoDeDados(pasta_, lista_);
    tabelas::Leitura lida = tabelas::LeTabela(arquivo);
    if (lida.estado == tabelas::EstadoDoArquivo::Ausente) {
        // A missing file is created empty, so the lookup and later reads find it; when that write
        // fails the user sees its error text.
        if (platform::FileOutcome criado = tabelas::GravaTabela(arquivo, {}); !criado)
            Avisa(this, "Não foi possível criar a tabela do TCM.\r" + criado.error, "Erro");
    } else if (lida.estado == tabelas::EstadoDoArquivo::Ilegivel) {
        // An unreadable file is reported with the reader's reason and is not rewritten.
        Avisa(this, lida.motivo);
    }
    // Clearing first drops codes that left the file. emplace keeps the first description when a
    // code repeats.
    codigos_.clear();
    for (const tabelas::Codigo& c : lida.codigos)
        codigos_.emplace(c.codigo, c.descricao);
    // Repaints the grid so the yellow marks follow the list just read.
    tabela()->viewport()->update();
}

// Rules are tried in order: selection, then a blank code in the code column, then a code outside
// the list, then the row shade. The code always comes from the row's code field, so a selected
// cell in any column turns red when its row's code trims to "". Example: an unselected code cell
// holding "  " trims to "" and gets kSemCodigo. .at throws std::out_of_range for a row or column
// outside the model.
QColor GradeDeRelacionamento::corDaCelula(int linha, int coluna, bool selecionada) const {
    const std::string codigo =
        Trim(modelo()->linhas().at(static_cast<std::size_t>(linha)).texto(campoCodigo_));
    const bool colunaDoCodigo =
        std::string_view(descricao().colunas.at(static_cast<std::size_t>(coluna)).campo) ==
        std::string_view(campoCodigo_);
    if (selecionada) return codigo.empty() ? kSelecionadaSemCodigo : kSelecionada;
    if (colunaDoCodigo && codigo.empty()) return kSemCodigo;
    // Only windows that set marcaForaDaLista_ get this check. The trimmed text must match a key of
    // codigos_ exactly.
    if (colunaDoCodigo && marcaForaDaLista_ && !codigos_.count(codigo)) return kForaDaLista;
    return linha % 2 == 0 ? kLinhaImpar : kLinhaPar;
}

void GradeDeRelacionamento::teclaF2() {
    // With no current row the index is invalid, its row is -1, and F2 does nothing.
    const int linha = tabela()->currentIndex().row();
    if (linha < 0) return;
    // The lookup receives extras as a callback rather than a list, so the database is read only
    // when the lookup asks for it.
    JanelaPesquisaTce pesquisa(
        pasta_, lista_, tituloDaPesquisa_, statusDaLinha(linha), [this] { return extras(); }, this);
    // The row is written only when the lookup is accepted with a non-empty code; a cancel leaves
    // it as it was.
    if (ExibeModal(&pesquisa) == QDialog::Accepted && !pesquisa.codigo().empty())
        modelo()->define(linha, campoCodigo_, pesquisa.codigo());
    // The list is reread after every lookup, accepted or not, because the lookup may have changed
    // the file. celulaAtual then refreshes whatever depends on the current cell.
    carregaLista();
    celulaAtual(linha, tabela()->currentIndex().column());
}

// ---- extra-budgetary accounts ----

JanelaContasExtra::JanelaContasExtra(db::Database& base, std::filesystem::path pastaDados, QWidget* pai)
    : GradeDeRelacionamento(
          std::make_unique<cadastros::ContasExtraOrcamentarias>(base),
          {.titulo = QStringLiteral("Relacionamento Contas Extra-Orçamentária com a Tabelas do SIM"),
           .nome = QStringLiteral("TfrmRelacionaExtra"),
           .cabecalho = QString(),
           .dica = QStringLiteral("- CÓDIGO SIM [F2] > Preencher com a Conta Extra-Orçamentária do SIM\n"
                                  "- Setas de Direção = Navegação\n"
                                  "- Tecla \"F2\" = Seleciona abrindo a janela de pesquisa de códigos"),
           .colunas = {{"BALCO_TCE", QStringLiteral("CÓDIGO SIM")},
                       {"EXTRA", QStringLiteral(" FICHA")},
                       {"EMPRESA", QStringLiteral(" ENT.")},
                       {"DESCRICAO", QStringLiteral(" DESCRIÇÃO")},
                       {"BALCO", QStringLiteral(" CONTA")},
                       {"CODLO", QStringLiteral(" DESPESA")},
                       {"CODRE", QStringLiteral(" RECEITA")}},
           .destacadas = {},
           .destaqueConjunto = false,
           .topicoAjuda = QString(),
           .textoOk = QStringLiteral("&Salvar"),
           .mensagemOk = QStringLiteral("Informações Salvas Com Sucesso!"),
           .tituloOk = QStringLiteral("Atenção"),
           .filtro = QStringLiteral("Mostrar Somente os NÃO preenchidos"),
           .dicaFiltro = QStringLiteral("Se checado, filtra todos as Contas NÃO parametrizadas."),
           .relerAposGravar = true},
          std::move(pastaDados), tabelas::kExtraOrcamentaria,
          QStringLiteral("Relação de Conta Extra-Orçamentária do SIM"), "BALCO_TCE", pai),
      base_(base) {
    // Only this window marks codes outside the list in yellow; the source-group window keeps the
    // default false.
    marcaForaDaLista_ = true;
    // The buttons are found by the object names the base window gives them. If one is missing, it
    // is simply left unchanged.
    if (auto* ok = findChild<QPushButton*>(QStringLiteral("btnOk")))
        ok->setToolTip(QStringLiteral("Grava todas as configurações acima por definitivo."));
    if (auto* voltar = findChild<QPushButton*>(QStringLiteral("btnVoltar"))) {
        voltar->setText(QStringLiteral("&Voltar"));
        voltar->setToolTip(QStringLiteral("Finaliza esta janela"));
    }
}

// The header shows the current row's court code and its description only when the code is in the
// list. Otherwise, and for a row outside the model, it is blank. The lookup key is SoNumeros of
// BALCO_TCE, not the trimmed text corDaCelula compares.
void JanelaContasExtra::celulaAtual(int linha, int) {
    QString titulo;
    if (linha >= 0 && static_cast<std::size_t>(linha) < modelo()->linhas().size()) {
        const std::string codigo =
            SoNumeros(modelo()->linhas()[static_cast<std::size_t>(linha)].texto("BALCO_TCE"));
        if (const auto i = codigos_.find(codigo); !codigo.empty() && i != codigos_.end())
            titulo = QString(17, QLatin1Char(' ')) + q(i->first) + QStringLiteral("  ") + q(i->second);
    }
    cabecalho()->setText(titulo);
}

QString JanelaContasExtra::statusDaLinha(int linha) const {
    // The status reads "BALCO - DESCRICAO" for the row; .at throws for a row outside the model.
    const auto& r = modelo()->linhas().at(static_cast<std::size_t>(linha));
    return q(r.texto("BALCO") + " - " + r.texto("DESCRICAO"));
}

std::vector<tabelas::Codigo> JanelaContasExtra::extras() const {
    std::vector<tabelas::Codigo> out;
    // A fresh ContasExtraOrcamentarias is built on every call, so each lookup sees the database as
    // it is at that moment.
    for (auto& [codigo, descricao] : cadastros::ContasExtraOrcamentarias(base_).codigosTce())
        out.push_back({codigo, descricao});
    return out;
}

// ---- source groups ----

JanelaFontesRecurso::JanelaFontesRecurso(db::Database& base, std::filesystem::path pastaDados, QWidget* pai)
    : GradeDeRelacionamento(
          std::make_unique<cadastros::FontesDeRecurso>(base),
          {.titulo = QStringLiteral("  Relacionamento dos Códigos da Fonte de Recurso com os Códigos SIM"),
           .nome = QStringLiteral("TfrmRelacionaFonte"),
           .cabecalho = QStringLiteral("  FONTES DE RECURSO"),
           .dica = QStringLiteral("- CÓDIGO SIM [F2] > Preencher com a Fonte de Recurso do SIM\n"
                                  "- Setas de Direção = Navegação"),
           .colunas = {{"FONGRUPO", QStringLiteral(" GRUPO")},
                       {"FONGRUPOTCE", QStringLiteral("CÓDIGO SIM")},
                       {"FONGRUPODESC", QStringLiteral(" DESCRIÇÃO")},
                       {"FONTIPO", QStringLiteral(" TIPO")}},
           .destacadas = {},
           .destaqueConjunto = false,
           .topicoAjuda = QStringLiteral("::/IDH_Topic2050.htm"),
           .textoOk = QStringLiteral("&OK"),
           .mensagemOk = QStringLiteral("Alteração Salva Com Sucesso!"),
           .tituloOk = QStringLiteral("Atenção"),
           .filtro = QStringLiteral("Mostrar Somente os NÃO preenchidos"),
           .dicaFiltro = QStringLiteral("Se checado, filtra todos os Grupos NÃO parametrizados."),
           .relerAposGravar = true},
          std::move(pastaDados), tabelas::kFonteRecurso,
          QStringLiteral("Relação de Fontes de Recurso do SIM"), "FONGRUPOTCE", pai) {}

QString JanelaFontesRecurso::statusDaLinha(int linha) const {
    const auto& r = modelo()->linhas().at(static_cast<std::size_t>(linha));
    // The status reads "FONGRUPO - FONGRUPODESC" for the row.
    return q(r.texto("FONGRUPO") + " - " + r.texto("FONGRUPODESC"));
}

// ---- payroll kinds ----

JanelaTiposFolha::JanelaTiposFolha(db::Database& base, QWidget* pai)
    : QDialog(pai), base_(base), tipos_(base) {
    setWindowTitle(QStringLiteral("Identificação dos Tipos da Folha de Pagamento"));
    setObjectName(QStringLiteral("TfrmTiposFolha"));
    setStyleSheet(QString::fromUtf8(kEstiloFoco));
    resize(620, 520);
    // Three columns that match the CATEC, TIPO and TIPO_FOLHA values atualiza puts in them. The
    // table is read-only with single-row selection, so currentRow names the one item excluir
    // removes.
    lista_ = new QTableWidget(0, 3, this);
    lista_->setObjectName(QStringLiteral("lista"));
    lista_->setHorizontalHeaderLabels(
        {QStringLiteral("CATEC"), QStringLiteral("TIPO"), QStringLiteral("TIPO_FOLHA")});
    lista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista_->setSelectionMode(QAbstractItemView::SingleSelection);
    lista_->setAlternatingRowColors(true);
    lista_->verticalHeader()->hide();
    lista_->horizontalHeader()->setStretchLastSection(true);
    lista_->setStyleSheet(EstiloDaLista());

    auto* grupo =
        new QGroupBox(QStringLiteral(" Relacione os Campos e Clique em \"Adicionar Item\": "), this);
    auto* form = new QFormLayout(grupo);
    categoria_ = new QLineEdit(grupo);
    categoria_->setObjectName(QStringLiteral("edtCategoria"));
    // '_' marks unfilled positions. adicionar sends displayText, which keeps the separators and
    // any '_'. copiaLinha turns '_' into spaces before setting the text back.
    categoria_->setInputMask(QStringLiteral("0.0.00.00.00;_"));
    categoria_->setMaximumWidth(120);
    auto* pesquisa = new QToolButton(grupo);
    pesquisa->setObjectName(QStringLiteral("btnPesquisaCategoria"));
    pesquisa->setIcon(IconePesquisa());
    pesquisa->setToolTip(QStringLiteral("Pesquisa Categoria Econômica"));
    auto* linha = new QHBoxLayout;
    linha->addWidget(categoria_);
    linha->addWidget(pesquisa);
    linha->addStretch();
    form->addRow(QStringLiteral("Categoria Econômica :"), linha);
    tipo_ = new QComboBox(grupo);
    tipo_->setObjectName(QStringLiteral("cbTipo"));
    for (const cadastros::Opcao& o : cadastros::kTiposDaFolha)
        tipo_->addItem(q(o.texto), q(o.codigo));
    // Nothing is preselected, so adicionar refuses until the user picks a kind.
    tipo_->setCurrentIndex(-1);
    form->addRow(QStringLiteral("Tipo da Folha:"), tipo_);
    tipoFolha_ = new QComboBox(grupo);
    tipoFolha_->setObjectName(QStringLiteral("cbTipoFolha"));
    for (const cadastros::Opcao& o : cadastros::kTiposDeFolhaDePagamento)
        tipoFolha_->addItem(q(o.texto), q(o.codigo));
    tipoFolha_->setCurrentIndex(-1);
    form->addRow(QStringLiteral("Tipo de Folha de Pagamento:"), tipoFolha_);

    auto* adicionar = new QPushButton(QStringLiteral("Adicionar Item"), this);
    adicionar->setObjectName(QStringLiteral("btnAdicionar"));
    auto* excluir = new QPushButton(QStringLiteral("&Excluir Item"), this);
    excluir->setObjectName(QStringLiteral("btnExcluir"));
    auto* voltar = new QPushButton(QStringLiteral("&Voltar"), this);
    voltar->setObjectName(QStringLiteral("btnVoltar"));
    for (QPushButton* b : {adicionar, excluir, voltar})
        b->setAutoDefault(false);
    auto* barra = new QHBoxLayout;
    barra->addWidget(adicionar);
    barra->addWidget(excluir);
    barra->addStretch();
    barra->addWidget(voltar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Mantenha na Lista abaixo o Relacionamento:"), this));
    layout->addWidget(lista_, 1);
    layout->addWidget(grupo);
    layout->addLayout(barra);

    // The filter must be installed on the field for eventFilter to see its key presses.
    categoria_->installEventFilter(this);
    connect(pesquisa, &QToolButton::clicked, this, &JanelaTiposFolha::pesquisaCategoria);
    LigaPesquisa(categoria_, pesquisa);
    ComecaNoInicioDaMascara(categoria_);
    connect(adicionar, &QPushButton::clicked, this, &JanelaTiposFolha::adicionar);
    connect(excluir, &QPushButton::clicked, this, &JanelaTiposFolha::excluir);
    connect(voltar, &QPushButton::clicked, this, &QDialog::reject);
    // A double click copies that row into the inputs.
    connect(lista_, &QTableWidget::cellDoubleClicked, this, [this](int l, int) { copiaLinha(l); });
}

void JanelaTiposFolha::showEvent(QShowEvent* evento) {
    // The base handler runs first; the list is loaded on the first show only.
    QDialog::showEvent(evento);
    if (mostrada_) return;
    mostrada_ = true;
    atualiza();
}

bool JanelaTiposFolha::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == categoria_ && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            tipo_->setFocus();
            // Returning true swallows the Enter, so the dialog does not act on it as well.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void JanelaTiposFolha::atualiza() {
    try {
        // If lista throws, linhas_ keeps its old rows and the table is left as it was.
        linhas_ = tipos_.lista();
    } catch (...) {
        MostraMensagem(this, MensagemDaExcecao(std::current_exception()));
        return;
    }
    lista_->setRowCount(static_cast<int>(linhas_.size()));
    for (std::size_t i = 0; i < linhas_.size(); ++i)
        for (int c = 0; c < 3 && static_cast<std::size_t>(c) < linhas_.valores[i].size(); ++c)
            lista_->setItem(static_cast<int>(i), c,
                            new QTableWidgetItem(QString::fromStdString(linhas_.valores[i][c])));
}

bool JanelaTiposFolha::adicionar() {
    // The two kinds are checked in order, each time focusing the empty combo. The category itself
    // is checked by adiciona.
    if (tipo_->currentIndex() < 0) {
        Avisa(this, "Selecione um Tipo de Folha de Pagamento!");
        tipo_->setFocus();
        return false;
    }
    if (tipoFolha_->currentIndex() < 0) {
        Avisa(this, "Selecione o Tipo da Folha de Pagamento!");
        tipoFolha_->setFocus();
        return false;
    }
    try {
        tipos_.adiciona(categoria_->displayText().toStdString(),
                        tipo_->currentData().toString().toStdString(),
                        tipoFolha_->currentData().toString().toStdString());
    } catch (const cadastros::ErroDeVerificacao& e) {
        // Only the first message of the verification error is shown, and focus goes back to the
        // category.
        Avisa(this, e.mensagens().front());
        categoria_->setFocus();
        return false;
    } catch (...) {
        MostraMensagem(this, MensagemDaExcecao(std::current_exception()));
        return false;
    }
    // On success the table is reloaded and all three inputs are emptied for the next item.
    atualiza();
    categoria_->clear();
    tipo_->setCurrentIndex(-1);
    tipoFolha_->setCurrentIndex(-1);
    return true;
}

void JanelaTiposFolha::excluir() {
    const int linha = lista_->currentRow();
    // The table row indexes linhas_ directly, since atualiza fills both from the same list.
    if (linha < 0 || static_cast<std::size_t>(linha) >= linhas_.size()) return;
    if (!Confirma(this, "Confirma a exclusão deste item?")) return;
    try {
        // The item is identified by its CATEC and TIPO. atualiza runs after a failure too, so the
        // table matches the database.
        tipos_.exclui(linhas_.valor(static_cast<std::size_t>(linha), "CATEC"),
                      linhas_.valor(static_cast<std::size_t>(linha), "TIPO"));
    } catch (...) {
        MostraMensagem(this, MensagemDaExcecao(std::current_exception()));
    }
    atualiza();
}

void JanelaTiposFolha::copiaLinha(int linha) {
    if (linha < 0 || static_cast<std::size_t>(linha) >= linhas_.size()) return;
    const auto l = static_cast<std::size_t>(linha);
    categoria_->setText(
        QString::fromStdString(linhas_.valor(l, "CATEC")).replace(QLatin1Char('_'), QLatin1Char(' ')));
    // findData returns -1 for a code that is not among the options, which leaves that combo blank.
    tipo_->setCurrentIndex(tipo_->findData(QString::fromStdString(linhas_.valor(l, "TIPO"))));
    tipoFolha_->setCurrentIndex(tipoFolha_->findData(QString::fromStdString(linhas_.valor(l, "TIPO_FOLHA"))));
}

void JanelaTiposFolha::pesquisaCategoria() {
    PesquisaCategoria pesquisa(base_, this);
    // The chosen CATEC is copied only on accept with a value; focus returns to the field either
    // way.
    if (ExibeModal(&pesquisa) == QDialog::Accepted && !pesquisa.valor("CATEC").empty())
        categoria_->setText(QString::fromStdString(pesquisa.valor("CATEC")));
    categoria_->setFocus();
}

}  // namespace simce::gui
