// SPDX-License-Identifier: Proprietary
#include "gui/PesquisaTce.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "config/Settings.h"
#include "gui/ExibeModal.h"
#include "gui/JanelaCadastro.h"
#include "gui/Mensagens.h"
#include "platform/Platform.h"

namespace simce::gui {

namespace fs = std::filesystem;

namespace {

QString caminhoNaTela(const fs::path& p) {
    return q(platform::pathToUtf8(p));
}

// The import help is shown in the read-only monospace box of JanelaImportaTabela, hidden until
// "Ajuda" is pressed; the monospace font keeps its columns aligned.
const char* const kAjudaImportacao =
    "=======================================================================================\n"
    "Informações Gerais sobre o Importador.\n"
    "=======================================================================================\n"
    "Esta rotina importa todas as informações que estiverem em arquivos TXT de Fonte de \n"
    "Recurso e Contas Extra-Orçamentárias.\n"
    "Os Arquivos precisarão estar com o seu conteudo nas posições certas para que a leitura\n"
    "seja feita com sucesso.\n"
    "\n"
    "=======================================================================================\n"
    "Estrutura dos Arquivos TXT (FONTE DE RECURSO)\n"
    "=======================================================================================\n"
    "Codigos (20 caracteres)\n"
    "Descricao (250 caracteres ou sem limites)\n"
    "\n"
    "Exemplo do conteúdo TXT abaixo:\n"
    "\n"
    "Códigos             Descrição\n"
    "------------------  ---------------------------------\n"
    "A                   CONVÊNIOS ESTADUAIS PARA EDUCAÇÃO\n"
    "B                   CONVÊNIOS ESTADUAIS PARA A SAÚDE\n"
    "E                   OUTROS CONVÊNIOS ESTADUAS\n"
    "\n"
    "=======================================================================================\n"
    "Estrutura dos Arquivos TXT (CONTAS EXTRA-ORÇAMENTÁRIAS)\n"
    "=======================================================================================\n"
    "Codigos (20 caracteres)\n"
    "Descricao (250 caracteres ou sem limites)\n"
    "\n"
    "Exemplo do conteúdo TXT abaixo:\n"
    "\n"
    "Códigos             Descrição\n"
    "------------------  ---------------------------------\n"
    "100002004           Restos a Pagar 2004\n"
    "199999999           Repasse do Duodecimo da Camara\n"
    "200030000           Contribuição Previdenciaria - Regime Proprio\n";

// Row colours of the court-code grids by record number; the selected or focused cell orange.
class PintorTce : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The view's model is the filter, so i.row() counts visible rows and the stripes alternate by
    // what is shown. State_Selected is cleared so the base paint does not draw its own highlight
    // over the orange, and the text is forced to black so it reads on every background.
    void paint(QPainter* p, const QStyleOptionViewItem& opcao, const QModelIndex& i) const override {
        QStyleOptionViewItem o(opcao);
        const bool selecionada = opcao.state & (QStyle::State_Selected | QStyle::State_HasFocus);
        o.backgroundBrush = selecionada        ? QColor(255, 182, 108)
                            : i.row() % 2 == 0 ? QColor(218, 218, 197)
                                               : QColor(249, 249, 247);
        o.state &= ~QStyle::State_Selected;
        o.palette.setColor(QPalette::Text, Qt::black);
        QStyledItemDelegate::paint(p, o, i);
    }
};

QPushButton* botao(QWidget* pai, const QString& texto, const char* nome) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromUtf8(nome));
    // With autoDefault off, no button becomes the dialog's default when it gains focus, so Enter
    // in a line edit does not click one.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// The host settings are loaded again on each call, and the folder comes from CaminhoSistema with
// the key "D".
fs::path PastaDeDados() {
    const config::HostSettings host = config::HostSettings::load(config::HostSettingsFile());
    return platform::pathFromUtf8(config::CaminhoSistema("D", host));
}

// invalidateFilter makes the proxy run filterAcceptsRow again over every row of the source model.
void FiltroTce::define(const QString& texto) {
    texto_ = texto.toStdString();
    invalidateFilter();
}

// Only column 1, the description, is matched: the code is passed empty, so a typed code finds
// nothing unless it also appears in a description.
bool FiltroTce::filterAcceptsRow(int linha, const QModelIndex& pai) const {
    const QString descricao = sourceModel()->index(linha, 1, pai).data().toString();
    return tabelas::DescricaoContem({{}, descricao.toStdString()}, texto_);
}

// dados_ and texto_ are the data file and the TXT file that tabelas derives from the folder and
// the list; extras_ optionally supplies the rows that gerarTxt adds.
JanelaPesquisaTce::JanelaPesquisaTce(fs::path pasta, tabelas::Lista lista, const QString& titulo,
                                     const QString& status, Extras extras, QWidget* pai)
    : QDialog(pai),
      lista_(lista),
      dados_(tabelas::ArquivoDeDados(pasta, lista)),
      texto_(tabelas::ArquivoTexto(pasta, lista)),
      extras_(std::move(extras)) {
    setWindowTitle(QStringLiteral("Pesquisa"));
    setObjectName(QStringLiteral("TFrmPesquisaTCE"));
    // The title bar's close and context-help buttons are removed.
    setWindowFlags(windowFlags() & ~(Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint));
    setStyleSheet(QString::fromUtf8(kEstiloFoco));
    resize(760, 520);

    auto* nome = new QLabel(titulo, this);
    nome->setObjectName(QStringLiteral("pNome"));
    nome->setStyleSheet(QStringLiteral(
        "color: white; font-weight: bold; padding: 6px;"
        " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 rgb(0,80,80), stop:1 rgb(0,150,150));"));
    auto* linhaPesquisa = new QHBoxLayout;
    pesquisa_ = new QLineEdit(this);
    pesquisa_->setObjectName(QStringLiteral("edtPesquisa"));
    auto* botaoPesquisa = botao(this, QStringLiteral("Pesquisa"), "btnPesquisa");
    linhaPesquisa->addWidget(new QLabel(QStringLiteral("Descrição:"), this));
    linhaPesquisa->addWidget(pesquisa_, 1);
    linhaPesquisa->addWidget(botaoPesquisa);

    // The proxy sits between the two-column model and the view, so view indexes are proxy rows and
    // must be mapped to reach the model.
    modelo_ = new QStandardItemModel(0, 2, this);
    modelo_->setHorizontalHeaderLabels({QStringLiteral(" Código"), QStringLiteral(" Descrição")});
    filtro_ = new FiltroTce(this);
    filtro_->setSourceModel(modelo_);
    tabela_ = new QTableView(this);
    tabela_->setObjectName(QStringLiteral("grade"));
    tabela_->setModel(filtro_);
    tabela_->setItemDelegate(new PintorTce(tabela_));
    tabela_->setSelectionMode(QAbstractItemView::SingleSelection);
    tabela_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Cells are edited by typing or by clicking an already selected cell; a double click is not an
    // edit trigger and selects the row instead.
    tabela_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                             QAbstractItemView::SelectedClicked);
    tabela_->verticalHeader()->hide();
    tabela_->horizontalHeader()->setStretchLastSection(true);
    tabela_->setColumnWidth(0, 150);
    tabela_->setStyleSheet(EstiloDaLista());

    auto* inserir = botao(this, QStringLiteral("Inserir"), "btnInserir");
    salvar_ = botao(this, QStringLiteral("Salvar"), "btnSalvar");
    // Salvar stays disabled until a row is inserted or a cell is edited.
    salvar_->setEnabled(false);
    auto* importar = botao(this, QStringLiteral("Importar"), "btnImportar");
    gerarTxt_ = botao(this, QStringLiteral("Gerar TXT"), "btnGerarTxt");
    // "Gerar TXT" starts hidden and only Ctrl+F10 toggles it.
    gerarTxt_->setVisible(false);
    dica_ = new QLabel(QStringLiteral("Informar: 100000101, iniciar com 1 para o Executivo\n"
                                      "200000101, iniciar com 2 para o Legislativo"),
                       this);
    dica_->setObjectName(QStringLiteral("lbDica"));
    dica_->setStyleSheet(QStringLiteral("color: rgb(128,0,0); font-weight: bold;"));
    // The hint is shown only after inserting a row into the extra-budget list.
    dica_->setVisible(false);
    auto* ajuda = botao(this, QStringLiteral("Ajuda"), "btnAjuda");
    auto* selecionar = botao(this, QStringLiteral("Selecionar"), "btnSelecionar");
    auto* voltar = botao(this, QStringLiteral("&Voltar"), "btnVoltar");
    auto* barra = new QHBoxLayout;
    for (QPushButton* b : {inserir, salvar_, importar, gerarTxt_})
        barra->addWidget(b);
    barra->addStretch();
    for (QPushButton* b : {ajuda, selecionar, voltar})
        barra->addWidget(b);
    auto* estado = new QLabel(status, this);
    estado->setObjectName(QStringLiteral("lblStatus"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(nome);
    layout->addLayout(linhaPesquisa);
    layout->addWidget(tabela_, 1);
    layout->addWidget(dica_);
    layout->addLayout(barra);
    layout->addWidget(estado);

    connect(pesquisa_, &QLineEdit::textChanged, this, &JanelaPesquisaTce::pesquisa);
    connect(pesquisa_, &QLineEdit::returnPressed, this, &JanelaPesquisaTce::pesquisa);
    connect(botaoPesquisa, &QPushButton::clicked, this, &JanelaPesquisaTce::pesquisa);
    pesquisa_->installEventFilter(this);
    connect(inserir, &QPushButton::clicked, this, &JanelaPesquisaTce::inserir);
    connect(salvar_, &QPushButton::clicked, this, &JanelaPesquisaTce::salvar);
    connect(importar, &QPushButton::clicked, this, &JanelaPesquisaTce::importar);
    connect(gerarTxt_, &QPushButton::clicked, this, &JanelaPesquisaTce::gerarTxt);
    connect(selecionar, &QPushButton::clicked, this, &JanelaPesquisaTce::selecionar);
    connect(voltar, &QPushButton::clicked, this, &JanelaPesquisaTce::voltar);
    connect(ajuda, &QPushButton::clicked, this, [this] {
        Informa(this,
                "Para atualizar esta tabela do TCM:\r"
                "1. Baixe o módulo de arquivos auxiliares do SIM.\r"
                "2. Instale-o na pasta de dados do exercício.\r"
                "3. Use \"Importar\" para carregar o arquivo TXT da tabela.\r"
                "4. Confira os códigos e descrições na lista.",
                "ATENÇÃO");
    });
    // With an unsaved row the double click only warns; otherwise it runs selecionar.
    connect(tabela_, &QTableView::doubleClicked, this, [this] {
        if (pendente_) {
            Avisa(this, "Existe um registro sendo inserido. Verifique!");
            return;
        }
        this->selecionar();
    });
    // carregando_ keeps changes made while carrega fills the model from counting as edits; any
    // other change marks the table pending and enables Salvar.
    connect(modelo_, &QStandardItemModel::itemChanged, this, [this] {
        if (carregando_) return;
        pendente_ = true;
        salvar_->setEnabled(true);
    });
    auto* ctrlF10 = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F10), this);
    connect(ctrlF10, &QShortcut::activated, this, &JanelaPesquisaTce::alternaGerarTxt);
    // Loads only after every connection is in place.
    carrega();
}

// Reloading drops every row and any unsaved edit. A missing file is created empty. An unreadable
// one is shown empty, and ilegivel_ stays set so that salvar asks before overwriting it.
void JanelaPesquisaTce::carrega() {
    carregando_ = true;
    modelo_->removeRows(0, modelo_->rowCount());
    pendente_ = false;
    salvar_->setEnabled(false);
    tabelas::Leitura lida = tabelas::LeTabela(dados_);
    ilegivel_ = lida.estado == tabelas::EstadoDoArquivo::Ilegivel;
    if (lida.estado == tabelas::EstadoDoArquivo::Ausente) {
        if (platform::FileOutcome criado = tabelas::GravaTabela(dados_, {}); !criado)
            Avisa(this, "Não foi possível criar a tabela.\r" + criado.error, "Erro");
    } else if (ilegivel_) {
        Avisa(this, lida.motivo +
                        "\rA tabela é mostrada vazia e o arquivo só será substituído com a sua confirmação.");
    }
    for (const tabelas::Codigo& c : lida.codigos)
        modelo_->appendRow({new QStandardItem(q(c.codigo)), new QStandardItem(q(c.descricao))});
    carregando_ = false;
    // The first visible row becomes current, so Enter or Selecionar always has a row when the
    // table is not empty.
    if (filtro_->rowCount() > 0) tabela_->setCurrentIndex(filtro_->index(0, 0));
    tabela_->viewport()->update();
}

// With soVisiveis, only the rows that pass the current search are read, in view order; otherwise
// every model row is read. Codes and descriptions are trimmed in both cases.
std::vector<tabelas::Codigo> JanelaPesquisaTce::linhas(bool soVisiveis) const {
    std::vector<tabelas::Codigo> out;
    if (soVisiveis) {
        for (int i = 0; i < filtro_->rowCount(); ++i)
            out.push_back({filtro_->index(i, 0).data().toString().trimmed().toStdString(),
                           filtro_->index(i, 1).data().toString().trimmed().toStdString()});
    } else {
        for (int i = 0; i < modelo_->rowCount(); ++i)
            out.push_back({modelo_->index(i, 0).data().toString().trimmed().toStdString(),
                           modelo_->index(i, 1).data().toString().trimmed().toStdString()});
    }
    return out;
}

// The current index is a proxy index, so the code is read through filtro_; the result is empty
// when there is no current row.
std::string JanelaPesquisaTce::codigo() const {
    const QModelIndex atual = tabela_->currentIndex();
    if (!atual.isValid()) return {};
    return filtro_->index(atual.row(), 0).data().toString().trimmed().toStdString();
}

void JanelaPesquisaTce::pesquisa() {
    filtro_->define(pesquisa_->text());
    // A current row that still passes the filter is kept; otherwise the first visible row becomes
    // current.
    if (filtro_->rowCount() > 0 && !tabela_->currentIndex().isValid())
        tabela_->setCurrentIndex(filtro_->index(0, 0));
}

bool JanelaPesquisaTce::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == pesquisa_ && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Down) {
        // Down in the search line hands focus to the table instead of moving the cursor.
        tabela_->setFocus();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void JanelaPesquisaTce::inserir() {
    // The new row must be visible to be typed in.
    pesquisa_->clear();
    modelo_->appendRow({new QStandardItem(), new QStandardItem()});
    // The new row is the last one in the model; mapFromSource gives its place in the view so the
    // editor opens on its code cell.
    const QModelIndex nova = filtro_->mapFromSource(modelo_->index(modelo_->rowCount() - 1, 0));
    tabela_->setCurrentIndex(nova);
    tabela_->edit(nova);
    dica_->setVisible(lista_.nome == tabelas::kExtraOrcamentaria.nome);
    pendente_ = true;
    salvar_->setEnabled(true);
}

bool JanelaPesquisaTce::salvar() {
    if (!pendente_) {
        salvar_->setEnabled(false);
        return true;
    }
    // The value being typed goes into the row first (leaving the cell commits its editor).
    const QModelIndex atual = tabela_->currentIndex();
    // Clearing and then restoring the current index commits an open editor before the rows are
    // read.
    tabela_->setCurrentIndex(QModelIndex());
    tabela_->setCurrentIndex(atual);
    std::vector<tabelas::Codigo> codigos;
    for (tabelas::Codigo& c : linhas(false)) {
        // Rows are read from the model, not the view, so a search text does not drop rows from the
        // saved file.
        if (c.codigo.empty() && c.descricao.empty()) continue;  // a row added and left empty
        if (c.codigo.empty()) {
            Avisa(this, "Informe o Código da descrição \"" + c.descricao + "\".");
            return false;
        }
        // Lengths are counted in QString characters, not UTF-8 bytes: a 20-letter code with
        // accents passes, while 21 characters are refused and nothing is written.
        if (static_cast<int>(QString::fromStdString(c.codigo).size()) > tabelas::kLarguraCodigo ||
            static_cast<int>(QString::fromStdString(c.descricao).size()) > tabelas::kLarguraDescricao) {
            Avisa(this,
                  "O Código aceita no máximo 20 caracteres e a Descrição 250 (código \"" + c.codigo + "\").");
            return false;
        }
        codigos.push_back(std::move(c));
    }
    // Overwriting a file that could not be read needs the user's consent; refusing keeps the edits
    // pending.
    if (ilegivel_ &&
        !Confirma(this, "O arquivo " + platform::pathToUtf8(dados_) +
                            " não pôde ser lido e será substituído pela tabela mostrada. Continuar?"))
        return false;
    if (platform::FileOutcome gravado = tabelas::GravaTabela(dados_, codigos); !gravado) {
        CaixaMensagem(this, QStringLiteral("Erro ao Gravar a Informação. Tente Novamente!"),
                      TipoMensagem::Erro, QMessageBox::Ok, QStringLiteral("Atenção"));
        return false;
    }
    ilegivel_ = false;
    pendente_ = false;
    Informa(this, "Dados Gravados com Sucesso!");
    salvar_->setEnabled(false);
    return true;
}

void JanelaPesquisaTce::selecionar() {
    // If a pending save fails or is refused, the dialog stays open.
    if (pendente_ && !salvar()) return;
    accept();
}

void JanelaPesquisaTce::voltar() {
    // Reloading before reject discards unsaved rows, so the table shown next matches the file.
    if (pendente_) carrega();
    reject();
}

void JanelaPesquisaTce::importar() {
    const auto resposta = CaixaMensagem(
        this, QStringLiteral("Deseja realmente importa os dados novamente deste XML?"),
        TipoMensagem::Confirmacao, QMessageBox::Yes | QMessageBox::No, QStringLiteral("Atenção"),
        {QStringLiteral("&Sim"), QStringLiteral("&Não")}, QMessageBox::No);
    // The question defaults to Não; anything but Sim leaves the table untouched.
    if (resposta != QMessageBox::Yes) return;
    JanelaImportaTabela janela(texto_, dados_, this);
    ExibeModal(&janela);
    // The table is reloaded after the import dialog closes, however it closed.
    carrega();
}

// An exception from the extras producer is shown and nothing is written. Only the rows that pass
// the current search go into the TXT file, followed by the extras.
bool JanelaPesquisaTce::gerarTxt() {
    std::vector<tabelas::Codigo> extras;
    if (extras_) {
        try {
            extras = extras_();
        } catch (...) {
            MostraMensagem(this, MensagemDaExcecao(std::current_exception()));
            return false;
        }
    }
    const std::string texto = tabelas::EscreveTexto(tabelas::LinhasParaTexto(linhas(true), extras));
    if (platform::FileOutcome gravado = platform::writeFileAtomically(texto_, texto); !gravado) {
        Avisa(this, "Erro ao gravar o arquivo TXT.\r" + gravado.error, "Erro");
        return false;
    }
    Informa(this, "Arquivo TXT criado com Sucesso!\rGravado na Pasta: " + platform::pathToUtf8(texto_));
    return true;
}

// Bound to Ctrl+F10: each press shows or hides "Gerar TXT".
void JanelaPesquisaTce::alternaGerarTxt() {
    gerarTxt_->setVisible(!gerarTxt_->isVisible());
}

JanelaImportaTabela::JanelaImportaTabela(fs::path texto, fs::path dados, QWidget* pai)
    : QDialog(pai), dados_(std::move(dados)) {
    setWindowTitle(QStringLiteral("Importador de Dados"));
    setObjectName(QStringLiteral("TFrmImportaXML"));
    resize(640, 220);
    auto* cabecalho = new QLabel(QStringLiteral("   Importar Dados para o XML"), this);
    cabecalho->setStyleSheet(QStringLiteral(
        "color: white; font-weight: bold; padding: 6px;"
        " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 rgb(0,80,80), stop:1 rgb(0,150,150));"));
    // The path is kept as typed: file names are case-sensitive here.
    caminho_ = new QLineEdit(caminhoNaTela(texto), this);
    caminho_->setObjectName(QStringLiteral("edtCaminho"));
    auto* procurar = botao(this, QStringLiteral("..."), "btnProcurar");
    progresso_ = new QProgressBar(this);
    progresso_->setValue(0);
    // The help box starts hidden; "Ajuda" toggles it.
    ajuda_ = new QPlainTextEdit(QString::fromUtf8(kAjudaImportacao), this);
    ajuda_->setObjectName(QStringLiteral("memoAjuda"));
    ajuda_->setReadOnly(true);
    ajuda_->setFont(QFont(QStringLiteral("Monospace")));
    ajuda_->setVisible(false);
    auto* botaoAjuda = botao(this, QStringLiteral("Ajuda"), "btnAjuda");
    auto* ok = botao(this, QStringLiteral("&OK"), "btnOk");
    auto* voltar = botao(this, QStringLiteral("&Voltar"), "btnVoltar");
    auto* linha = new QHBoxLayout;
    linha->addWidget(caminho_, 1);
    linha->addWidget(procurar);
    auto* barra = new QHBoxLayout;
    barra->addWidget(botaoAjuda);
    barra->addStretch();
    barra->addWidget(ok);
    barra->addWidget(voltar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cabecalho);
    layout->addWidget(
        new QLabel(QStringLiteral("Caminho do Arquivo TXT que contem os dados a Importar"), this));
    layout->addLayout(linha);
    layout->addWidget(progresso_);
    layout->addWidget(ajuda_, 1);
    layout->addLayout(barra);
    connect(procurar, &QPushButton::clicked, this, [this] {
        const QString escolhido =
            QFileDialog::getOpenFileName(this, QStringLiteral("Arquivo TXT"), caminho_->text(),
                                         QStringLiteral("Arquivos TXT (*.txt *.TXT)"));
        // Cancelling the file dialog returns an empty string, which leaves the path as it was.
        if (!escolhido.isEmpty()) caminho_->setText(escolhido);
    });
    connect(botaoAjuda, &QPushButton::clicked, this, [this] {
        ajuda_->setVisible(!ajuda_->isVisible());
        // Showing the help raises the height to 620; hiding it does not shrink the window again.
        if (ajuda_->isVisible()) resize(width(), 620);
    });
    connect(ok, &QPushButton::clicked, this, &JanelaImportaTabela::importa);
    connect(voltar, &QPushButton::clicked, this, &QDialog::reject);
}

bool JanelaImportaTabela::importa() {
    const fs::path texto = platform::pathFromUtf8(caminho_->text().trimmed().toStdString());
    // The progress bar runs from 0 to 1 and reaches 1 only on a completed import.
    progresso_->setRange(0, 1);
    progresso_->setValue(0);
    tabelas::Importacao r = tabelas::Importa(texto, dados_);
    // When the data file cannot be read, the import is run a second time with the third argument
    // true, but only after the user agrees to replace the file; declining leaves r as
    // DadosIlegiveis.
    if (r.resultado == tabelas::ResultadoDaImportacao::DadosIlegiveis &&
        Confirma(this, r.motivo + "\rDeseja substituí-lo pelos dados do arquivo TXT?"))
        r = tabelas::Importa(texto, dados_, true);
    switch (r.resultado) {
        case tabelas::ResultadoDaImportacao::Importado: {
            progresso_->setValue(1);
            std::string mensagem =
                "Importação Concluida!\r\rCódigos importados: " + std::to_string(r.importados);
            if (!r.recusadas.empty()) {
                mensagem += "\r\rLinhas não importadas:";
                for (const tabelas::LinhaRecusada& l : r.recusadas)
                    mensagem += "\rLinha " + std::to_string(l.linha) + ": " + l.motivo;
            }
            Informa(this, mensagem);
            // Accepting closes the dialog, and importar then reloads the table.
            done(QDialog::Accepted);
            return true;
        }
        case tabelas::ResultadoDaImportacao::TextoAusente:
        case tabelas::ResultadoDaImportacao::DadosAusentes:
            Avisa(this, r.motivo);
            caminho_->setFocus();
            return false;
        case tabelas::ResultadoDaImportacao::DadosIlegiveis:
            return false;  // the user chose to keep the file
        case tabelas::ResultadoDaImportacao::NadaAImportar: {
            std::string mensagem = r.motivo;
            for (const tabelas::LinhaRecusada& l : r.recusadas)
                mensagem += "\rLinha " + std::to_string(l.linha) + ": " + l.motivo;
            Avisa(this, mensagem);
            return false;
        }
        case tabelas::ResultadoDaImportacao::FalhaAoLer:
        case tabelas::ResultadoDaImportacao::FalhaAoGravar:
            Avisa(this, "Erro ao fazer a Importação. \rErro: " + r.motivo, "Erro");
            return false;
    }
    // Reached only by a result value that the switch does not list.
    return false;
}

}  // namespace simce::gui
