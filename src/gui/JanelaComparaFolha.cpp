// SPDX-License-Identifier: Proprietary
#include "gui/JanelaComparaFolha.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "folha/ArquivosFolha.h"
#include "gui/ExibeModal.h"
#include "gui/Icones.h"
#include "gui/Mensagens.h"
#include "gui/Sessao.h"
#include "platform/Platform.h"

namespace simce::gui {

namespace {

// Builds the QString from the view's pointer and explicit length, so the text does not need a
// terminating null and may hold embedded ones.
QString qs(std::string_view texto) {
    return QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
}

// Turns whole centavos into reais with the Brazilian locale and exactly two decimals, going
// through a double. Example: 123456 becomes 1234.56, shown as "1.234,56" (point between thousands,
// comma before the cents).
QString valor(std::int64_t centavos) {
    return QLocale(QLocale::Portuguese, QLocale::Brazil)
        .toString(static_cast<double>(centavos) / 100.0, 'f', 2);
}

// The same amount with the currency prefix. Example: 0 gives "R$ 0,00", the text limpa puts under
// both grids.
QString moeda(std::int64_t centavos) {
    return QStringLiteral("R$ ") + valor(centavos);
}

QString textoDaData(const Date& d) {
    return QString::fromStdString(d.toDisplay());
}

// Both grids of this window come from here. They have as many columns as titles, start with no
// rows, cannot be edited, select one whole row at a time, and hide the row numbers. The teal
// header and alternating row colours are set on the widget itself.
QTableWidget* grade(QWidget* pai, const QStringList& titulos) {
    auto* g = new QTableWidget(0, static_cast<int>(titulos.size()), pai);
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setAlternatingRowColors(true);
    g->verticalHeader()->hide();
    g->setStyleSheet(QStringLiteral(
        "QTableWidget { background: rgb(218,218,197); alternate-background-color: rgb(210,230,210); color: black; "
        "selection-background-color: rgb(255,182,108); selection-color: black; }"
        "QHeaderView::section { color: white; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
        "stop:0 rgb(0,128,128), stop:1 rgb(0,80,80)); }"));
    return g;
}

// Number cells (ids, year, month, values) are right-aligned so the digits line up. setItem hands
// the new item to the grid, and it replaces any item already at that cell.
void celula(QTableWidget* g, int linha, int coluna, const QString& texto, bool numero = false) {
    auto* item = new QTableWidgetItem(texto);
    if (numero) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->setItem(linha, coluna, item);
}

}  // namespace

// The payroll configuration is read once, here, from the program folder. pesquisa uses its year
// and municipality, and copia uses its output folder. Changing the configuration files therefore
// needs the window opened again before it takes effect.
JanelaComparaFolha::JanelaComparaFolha(Sessao& sessao, QWidget* pai) : QDialog(pai), sessao_(sessao) {
    setObjectName(QStringLiteral("TfrmComparaFolha"));
    setWindowTitle(QStringLiteral("Comparando Liquidações da Folha de Pagamento"));
    configuracao_ = folha::LeConfiguracaoFolha(sessao_.pastaPrograma());

    auto* rotuloArquivo = new QLabel(
        QStringLiteral("Selecione o Arquivo \"958\" \"FP\" \"CPF\" de Folha de Pagamento, para Comparação:"),
        this);
    arquivo_ = new QLineEdit(this);
    arquivo_->setObjectName(QStringLiteral("edArquivo"));
    procurar_ = new QToolButton(this);
    procurar_->setIcon(IconePasta());
    connect(procurar_, &QToolButton::clicked, this, [this] { procura(); });
    processar_ = new QPushButton(QStringLiteral("Processar"), this);
    copiar_ = new QPushButton(QStringLiteral("Copiar Arquivo"), this);
    connect(processar_, &QPushButton::clicked, this, [this] { processa(); });
    connect(copiar_, &QPushButton::clicked, this, [this] { copia(); });

    auto* referencia = new QGroupBox(QStringLiteral(" Selecione a Referência "), this);
    // The month list takes its items in the order folha::ItensDoMes gives them. pesquisa and copia
    // both take the month as the selected index plus one, so item order is month order.
    mes_ = new QComboBox(referencia);
    mes_->setPlaceholderText(QStringLiteral(" <Escolha o Mês>"));
    for (std::string_view item : folha::ItensDoMes())
        mes_->addItem(qs(item));
    // Index -1 leaves no month chosen and shows the placeholder. The month checks in pesquisa and
    // copia test for this state.
    mes_->setCurrentIndex(-1);
    pesquisar_ = new QPushButton(QStringLiteral("Pesquisar"), referencia);
    auto* ajuda = new QPushButton(QStringLiteral("?"), referencia);
    ajuda->setObjectName(QStringLiteral("btnAjuda"));
    limpar_ = new QPushButton(QStringLiteral("Limpar"), this);
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    connect(pesquisar_, &QPushButton::clicked, this, [this] { pesquisa(); });
    connect(ajuda, &QPushButton::clicked, this, [this] { this->ajuda(); });
    connect(limpar_, &QPushButton::clicked, this, [this] { limpa(); });
    // Fechar goes straight to reject. The window holds no edits, so there is nothing to ask before
    // closing.
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);

    gradeLiquidacoes_ =
        grade(this, {QStringLiteral("CATEC"), QStringLiteral("TIPO"), QStringLiteral("ORGÃO"),
                     QStringLiteral("ENT."), QStringLiteral("DATA"), QStringLiteral("EMPENHO"),
                     QStringLiteral("PARCELA"), QStringLiteral("DT LIQ."), QStringLiteral("ANO"),
                     QStringLiteral("MES"), QStringLiteral("VALOR")});
    gradeLiquidacoes_->setObjectName(QStringLiteral("gradeLiquidacoes"));
    gradeFolhas_ =
        grade(this, {QStringLiteral("ARQUIVO"), QStringLiteral("MUNICIPIO"), QStringLiteral("ÓRGÃO"),
                     QStringLiteral("UNIDADE"), QStringLiteral("REFÊRENCIA"), QStringLiteral("DATA"),
                     QStringLiteral("TIPO"), QStringLiteral("VALOR")});
    gradeFolhas_->setObjectName(QStringLiteral("gradeFolhas"));
    totalLiquidacoes_ = new QLabel(this);
    totalFolhas_ = new QLabel(this);
    resultado_ = new QLabel(this);
    resultado_->setObjectName(QStringLiteral("pnResultado"));
    resultado_->setAlignment(Qt::AlignCenter);
    resultado_->setWordWrap(true);
    resultado_->setMinimumHeight(44);
    resultado_->setAutoFillBackground(true);

    auto* lArquivo = new QHBoxLayout;
    lArquivo->addWidget(arquivo_, 1);
    lArquivo->addWidget(procurar_);
    lArquivo->addWidget(processar_);
    lArquivo->addWidget(copiar_);
    auto* lReferencia = new QHBoxLayout(referencia);
    lReferencia->addWidget(mes_);
    lReferencia->addWidget(pesquisar_);
    lReferencia->addWidget(ajuda);
    auto* lTopo = new QHBoxLayout;
    lTopo->addWidget(referencia);
    lTopo->addStretch();
    lTopo->addWidget(limpar_);
    lTopo->addWidget(fechar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(rotuloArquivo);
    l->addLayout(lArquivo);
    l->addLayout(lTopo);
    l->addWidget(
        new QLabel(QStringLiteral("Lista de Liquidações Identificadas como Folha de Pagamento"), this));
    l->addWidget(gradeLiquidacoes_, 1);
    l->addWidget(totalLiquidacoes_);
    l->addWidget(new QLabel(QStringLiteral("Folhas do Arquivo de Folha de Pagamento"), this));
    l->addWidget(gradeFolhas_, 1);
    l->addWidget(totalFolhas_);
    l->addWidget(resultado_);
    resize(980, 680);
    // Calling limpa at the end fills both total labels with zero and gives the result bar its
    // neutral colours before the first search.
    limpa();
}

// The dialog opens at the path already typed. Cancelling returns an empty string, which leaves the
// field as it was.
void JanelaComparaFolha::procura() {
    const QString escolhido =
        QFileDialog::getOpenFileName(this, QStringLiteral("Salvar em ...."), arquivo_->text(),
                                     QStringLiteral("Arquivos da Folha (FP*.CPF)"));
    if (!escolhido.isEmpty()) arquivo_->setText(escolhido);
}

// Runs only when a month is chosen and the configuration supplied a year. A year of 0 means the
// configuration's own error text is shown instead.
void JanelaComparaFolha::pesquisa() {
    if (mes_->currentIndex() < 0) {
        Avisa(this, folha::kSelecioneOMes);
        mes_->setFocus();
        return;
    }
    if (configuracao_.ano == 0) {
        Avisa(this, configuracao_.erroAno);
        return;
    }
    const int mes = mes_->currentIndex() + 1;
    try {
        // If the query throws, this assignment never happens, so the previous list, its grid and
        // its total stay on screen after the message.
        listaLiquidacoes_ =
            folha::LiquidacoesDaFolha(sessao_.base(), configuracao_.ano, mes, configuracao_.municipio);
        semLiquidacoes_.clear();
        // The explanation is only computed when nothing was found. confere shows it in the neutral
        // result bar in place of a verdict.
        if (listaLiquidacoes_.empty())
            semLiquidacoes_ = qs(folha::PorQueNenhumaLiquidacao(
                folha::PadroesDaFolha(sessao_.base()), configuracao_.ano, mes, configuracao_.municipio));
    } catch (const std::invalid_argument&) {
        Avisa(
            this,
            "O código do município (UNIDADE em TCMCEPARAM.ini) não está informado ou não é um número: informe-o "
            "na janela de geração e pesquise de novo.");
        return;
    } catch (...) {
        MostraMensagem(this, MensagemDaExcecao(std::current_exception()));
        return;
    }
    // Setting the row count to 0 first discards all old items, so no cell from a longer previous
    // result survives after the resize.
    gradeLiquidacoes_->setRowCount(0);
    gradeLiquidacoes_->setRowCount(static_cast<int>(listaLiquidacoes_.size()));
    for (int i = 0; i < static_cast<int>(listaLiquidacoes_.size()); ++i) {
        const folha::LiquidacaoFolha& l = listaLiquidacoes_[static_cast<std::size_t>(i)];
        celula(gradeLiquidacoes_, i, 0, QString::fromStdString(l.catec));
        celula(gradeLiquidacoes_, i, 1, QString::fromStdString(l.tipo));
        celula(gradeLiquidacoes_, i, 2, QString::fromStdString(l.orgao));
        celula(gradeLiquidacoes_, i, 3, QString::number(l.empresa), true);
        celula(gradeLiquidacoes_, i, 4, textoDaData(l.data));
        celula(gradeLiquidacoes_, i, 5, QString::number(l.empenho), true);
        celula(gradeLiquidacoes_, i, 6, QString::fromStdString(l.parcela));
        celula(gradeLiquidacoes_, i, 7, textoDaData(l.dataLiquidacao));
        celula(gradeLiquidacoes_, i, 8, QString::number(l.ano), true);
        celula(gradeLiquidacoes_, i, 9, QString::number(l.mes), true);
        celula(gradeLiquidacoes_, i, 10, valor(l.centavos), true);
    }
    totalLiquidacoes_->setText(QStringLiteral("Total das Liquidação para Folha: ") +
                               moeda(folha::TotalCentavos(listaLiquidacoes_)));
    // Every change to either list ends in confere, so the coloured verdict always matches the two
    // lists now shown.
    confere();
}

// Reads the path as typed, trimmed of spaces. If the read fails, a warning is shown and the
// previous file's list stays as it was.
void JanelaComparaFolha::processa() {
    const platform::FileRead leitura =
        platform::readRegularFile(platform::pathFromUtf8(arquivo_->text().trimmed().toStdString()));
    if (!leitura.ok()) {
        Avisa(this, "Não foi possível ler o arquivo da folha: " + leitura.reason);
        return;
    }
    // Lines the parser refused are not added to the list. They are reported after the grid is
    // filled, so the grid and total show only the accepted payrolls.
    const folha::ArquivoDaFolha lido = folha::LeArquivoDaFolha(leitura.bytes);
    listaFolhas_ = lido.folhas;
    gradeFolhas_->setRowCount(0);
    gradeFolhas_->setRowCount(static_cast<int>(listaFolhas_.size()));
    for (int i = 0; i < static_cast<int>(listaFolhas_.size()); ++i) {
        const folha::FolhaDoArquivo& f = listaFolhas_[static_cast<std::size_t>(i)];
        celula(gradeFolhas_, i, 0, QString::fromStdString(f.arquivo));
        celula(gradeFolhas_, i, 1, QString::fromStdString(f.municipio));
        celula(gradeFolhas_, i, 2, QString::fromStdString(f.orgao));
        celula(gradeFolhas_, i, 3, QString::fromStdString(f.unidade));
        celula(gradeFolhas_, i, 4, QString::fromStdString(f.referencia));
        celula(gradeFolhas_, i, 5, textoDaData(f.data));
        celula(gradeFolhas_, i, 6, QString::fromStdString(f.tipo));
        celula(gradeFolhas_, i, 7, valor(f.centavos), true);
    }
    totalFolhas_->setText(QStringLiteral("Total do Arquivo da Folha: ") +
                          moeda(folha::TotalCentavos(listaFolhas_)));
    // The comparison runs before either message box, so the bar is already updated while the user
    // reads it.
    confere();
    if (lido.recusadas.empty()) {
        Informa(this, kArquivoProcessado);
        return;
    }
    std::string texto = "Linhas do arquivo que não entraram na lista:";
    // At most 12 refused lines are listed, each as its line number and reason, separated by "\r".
    // Example: 15 refused lines give 12 entries followed by "... e mais 3".
    for (std::size_t i = 0; i < lido.recusadas.size() && i < 12; ++i)
        texto += "\rlinha " + std::to_string(lido.recusadas[i].linha) + ": " + lido.recusadas[i].motivo;
    if (lido.recusadas.size() > 12) texto += "\r... e mais " + std::to_string(lido.recusadas.size() - 12);
    Avisa(this, texto);
}

// Maps folha::ConfereTotais' three outcomes onto the result bar. Matching totals give blue,
// differing totals give red (both with white text and the standing warning under the verdict).
// With no verdict the bar takes the dialog's button colours.
void JanelaComparaFolha::confere() {
    QPalette cores = resultado_->palette();
    switch (folha::ConfereTotais(listaLiquidacoes_, listaFolhas_)) {
        case folha::Conferencia::Indefinida:
            cores.setColor(QPalette::Window, palette().color(QPalette::Button));
            cores.setColor(QPalette::WindowText, palette().color(QPalette::ButtonText));
            // No verdict without settlements: the bar says what the search looked for.
            resultado_->setText(listaLiquidacoes_.empty() ? semLiquidacoes_ : QString());
            break;
        case folha::Conferencia::Conferem:
            cores.setColor(QPalette::Window, QColor(0, 0, 255));
            cores.setColor(QPalette::WindowText, Qt::white);
            resultado_->setText(qs(folha::kValoresConferem) + QLatin1Char('\n') +
                                qs(folha::kAvisoDaConferencia));
            break;
        case folha::Conferencia::NaoConferem:
            cores.setColor(QPalette::Window, QColor(255, 0, 0));
            cores.setColor(QPalette::WindowText, Qt::white);
            resultado_->setText(qs(folha::kValoresNaoConferem) + QLatin1Char('\n') +
                                qs(folha::kAvisoDaConferencia));
            break;
    }
    // The changed palette only takes effect because the constructor enabled auto fill on the
    // label.
    resultado_->setPalette(cores);
}

// Clears both lists, the empty-search note and both grids, and zeroes the totals. The chosen month
// and the typed file path are kept, so the user can search or process again at once.
void JanelaComparaFolha::limpa() {
    listaLiquidacoes_.clear();
    semLiquidacoes_.clear();
    listaFolhas_.clear();
    gradeLiquidacoes_->setRowCount(0);
    gradeFolhas_->setRowCount(0);
    totalLiquidacoes_->setText(QStringLiteral("Total das Liquidação para Folha: ") + moeda(0));
    totalFolhas_->setText(QStringLiteral("Total do Arquivo da Folha: ") + moeda(0));
    confere();
}

// The destination depends on the month, so a month is required here as well, even though nothing
// is searched.
void JanelaComparaFolha::copia() {
    if (mes_->currentIndex() < 0) {
        Avisa(this, folha::kSelecioneOMes);
        mes_->setFocus();
        return;
    }
    const std::filesystem::path origem = platform::pathFromUtf8(arquivo_->text().trimmed().toStdString());
    // folha::DestinoDaCopia builds the target from the configured output folder, the month number
    // and the source path. The dialog below shows both paths so the user can review or edit them
    // before copying.
    const std::filesystem::path destino = folha::DestinoDaCopia(
        platform::pathFromUtf8(configuracao_.pastaSaida), mes_->currentIndex() + 1, origem);
    JanelaCopiaArquivo janela(arquivo_->text().trimmed(),
                              QString::fromStdString(platform::pathToUtf8(destino)), this);
    ExibeModal(&janela);
}

// Plain help text with "\r\n" line breaks, pointing to the menu where the payroll types for
// settlements are configured.
void JanelaComparaFolha::ajuda() {
    CaixaMensagem(this,
                  QStringLiteral("Clique em \"Pesquisar\" para visualizar os dados que serão gerados no\r\n"
                                 "Arquivo de Liquidação (\"612\" \"LQ\" \"DCD\")\r\n"
                                 "\r\n"
                                 "Referêntes a Folha de Pagamento Conforme Configurado no Menu:\r\n"
                                 "> \"Relacionamento das Tabelas\"\r\n"
                                 ">> \"Configuração dos Tipos de Folha de Pagamento para LIQUIDAÇÃO\""),
                  TipoMensagem::Informacao, QMessageBox::Ok, QStringLiteral("Ajuda"));
}

// Both paths come in as editable text. Whatever is in the two fields when the button is pressed is
// what gets copied, not the values passed in.
JanelaCopiaArquivo::JanelaCopiaArquivo(const QString& origem, const QString& destino, QWidget* pai)
    : QDialog(pai) {
    setObjectName(QStringLiteral("TfrmCopiaArquivo"));
    setWindowTitle(QStringLiteral("Copiar Arquivo para Diretório de Exportação"));
    auto* titulo = new QLabel(QStringLiteral("Copiar Arquivo de Orgem para Destino"), this);
    QFont fonte = titulo->font();
    fonte.setBold(true);
    titulo->setFont(fonte);
    auto* grupoOrigem = new QGroupBox(QStringLiteral(" Origem do Arquivo "), this);
    origem_ = new QLineEdit(origem, grupoOrigem);
    (new QVBoxLayout(grupoOrigem))->addWidget(origem_);
    auto* grupoDestino = new QGroupBox(QStringLiteral(" Destino do Arquivo "), this);
    destino_ = new QLineEdit(destino, grupoDestino);
    (new QVBoxLayout(grupoDestino))->addWidget(destino_);
    copiar_ = new QPushButton(QStringLiteral("Copiar Arquivo"), this);
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    connect(copiar_, &QPushButton::clicked, this, [this] { copia(); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(copiar_);
    botoes->addWidget(fechar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(titulo);
    l->addWidget(grupoOrigem);
    l->addWidget(grupoDestino);
    l->addLayout(botoes);
    resize(620, 220);
}

// Both paths are trimmed of surrounding spaces before conversion. The result's message is shown as
// information on success and as a warning otherwise, and the dialog stays open either way so the
// copy can be retried.
void JanelaCopiaArquivo::copia() {
    const folha::ResultadoCopia r =
        folha::CopiaArquivo(platform::pathFromUtf8(origem_->text().trimmed().toStdString()),
                            platform::pathFromUtf8(destino_->text().trimmed().toStdString()));
    if (r.ok)
        Informa(this, r.mensagem);
    else
        Avisa(this, r.mensagem);
}

}  // namespace simce::gui
