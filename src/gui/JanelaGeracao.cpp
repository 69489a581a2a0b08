// SPDX-License-Identifier: Proprietary
#include "gui/JanelaGeracao.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QTabWidget>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

#include "config/Settings.h"
#include "engine/RunMessages.h"
#include "engine/RunRequestSettings.h"
#include "engine/SideTables.h"
#include "funcoes/Funcoes.h"
#include "gui/AbaLog.h"
#include "gui/Aplicacao.h"
#include "gui/ExibeModal.h"
#include "gui/Icones.h"
#include "gui/Impressao.h"
#include "gui/ListaStatus.h"
#include "gui/Mensagens.h"
#include "gui/PesquisaEmpresas.h"
#include "gui/SelecionaDiretorio.h"
#include "gui/Sessao.h"
#include "layouts/Layouts.h"
#include "platform/Platform.h"
#include "reports/ArquivosDaGeracao.h"
#include "reports/RelatorioErros.h"
#include "reports/RelatorioEtiquetas.h"
#include "reports/RelatorioOficio.h"
#include "validacao/Validacao.h"

namespace simce::gui {

namespace fs = std::filesystem;

namespace {

// Shorthand for QString::toStdString (UTF-8), used for the engine's std::string fields.
std::string s(const QString& texto) {
    return texto.toStdString();
}

// Today's date from the platform's local time. std::tm counts years from 1900 and months from 0,
// hence the two offsets.
Date hoje() {
    const std::tm local = platform::localTime();
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// A one-line label that never asks for the width of its text, so that a long file description or
// entity name neither widens the window nor moves the panels beside it: the text is cut with "…"
// and shown whole in the tooltip.
class RotuloElidido : public QLabel {
  public:
    // caracteres is the preferred width measured in average characters, for example 36 for the
    // entity name and 30 for the progress label.
    RotuloElidido(QWidget* pai, int caracteres) : QLabel(pai), caracteres_(caracteres) {}

    // The preferred width is the character count times the font's average character width, plus
    // both frame sides and a 4-pixel margin; text() is never consulted. With 7 px per character, a
    // 1 px frame and 36 characters this gives 7*36+2+4 = 258 px.
    QSize sizeHint() const override {
        return {fontMetrics().averageCharWidth() * caracteres_ + 2 * frameWidth() + 4,
                QLabel::minimumSizeHint().height()};
    }
    // The minimum is fixed at 8 average characters, so a layout may squeeze the label far below
    // its text and let the elision cut it.
    QSize minimumSizeHint() const override {
        return {fontMetrics().averageCharWidth() * 8 + 2 * frameWidth() + 4,
                QLabel::minimumSizeHint().height()};
    }

  protected:
    // This replaces QLabel's own painting so the text is elided to the width actually given, not
    // the width it asks for.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        drawFrame(&p);
        // Trimming 2 px on each side matches the +4 in both size hints.
        const QRect area = contentsRect().adjusted(2, 0, -2, 0);
        const QString cortado = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
        // The tooltip carries the full text only when something was cut; an uncut text clears it.
        const QString dica = cortado == text() ? QString() : text();
        // The tooltip is set only when it changes, rather than on every repaint.
        if (toolTip() != dica) setToolTip(dica);
        style()->drawItemText(&p, area, static_cast<int>(alignment()), palette(), isEnabled(), cortado,
                              foregroundRole());
    }

  private:
    int caracteres_;
};

// The style sheet makes the group title bold and resets every widget inside to normal weight;
// without the second rule the bold would cascade to the children.
QGroupBox* painel(const QString& titulo, QWidget* pai) {
    auto* box = new QGroupBox(titulo, pai);
    box->setStyleSheet(
        QStringLiteral("QGroupBox { font-weight: bold; } QGroupBox QWidget { font-weight: normal; }"));
    return box;
}

}  // namespace

// Splits the regular files in pasta into those whose names match a status row's path and all the
// others, each list sorted. Matching uses the file name only, so an older file with the same name
// as one of this run counts as this run's. Directory errors land in ec instead of throwing, so a
// missing or unreadable folder yields two empty lists.
ArquivosDaPasta SeparaArquivosDaPasta(const fs::path& pasta, const std::vector<engine::StatusRow>& linhas) {
    ArquivosDaPasta out;
    std::set<fs::path> daGeracao;
    for (const engine::StatusRow& l : linhas)
        if (!l.path.empty()) daGeracao.insert(platform::pathFromUtf8(l.path).filename());
    std::error_code ec;
    for (const auto& entrada : fs::directory_iterator(pasta, ec)) {
        // Subdirectories, other non-regular entries and entries whose status cannot be read are
        // skipped.
        if (!entrada.is_regular_file(ec)) continue;
        const fs::path nome = entrada.path().filename();
        // The runs' lock file is no run's file.
        if (nome == engine::kTravaGeracaoFile) continue;
        (daGeracao.count(nome) ? out.destaGeracao : out.anteriores).push_back(platform::pathToUtf8(nome));
    }
    std::sort(out.destaGeracao.begin(), out.destaGeracao.end());
    std::sort(out.anteriores.begin(), out.anteriores.end());
    return out;
}

// Builds the cancel message with "\r" as the line break. Each list shows at most kMaximo names
// followed by a count of the rest: 75 names print 60 of them and then " e mais 15.". An empty list
// prints "nenhum".
std::string MensagemDeCancelamento(bool comAchados, const std::string& pasta,
                                   const ArquivosDaPasta& arquivos) {
    constexpr std::size_t kMaximo = 60;
    auto lista = [&](const std::vector<std::string>& nomes) {
        if (nomes.empty()) return std::string("   nenhum");
        std::string texto = "   ";
        for (std::size_t i = 0; i < nomes.size() && i < kMaximo; ++i)
            texto += (i ? ", " : "") + nomes[i];
        if (nomes.size() > kMaximo) texto += " e mais " + std::to_string(nomes.size() - kMaximo);
        return texto + ".";
    };
    std::string texto = "Operação Cancelada pelo usuário.";
    if (comAchados) texto += " Verifique os Erros ocorridos.";
    // Stopped before the output folder was known: no file was written.
    if (pasta.empty()) return texto;
    // Files this run wrote are listed separately from older files left in the folder, so the user
    // can tell the two apart.
    texto += "\r\rArquivos gravados por esta geração em " + pasta + ":\r" + lista(arquivos.destaGeracao);
    texto += "\r\rArquivos de gerações anteriores que continuam na pasta (não são desta geração):\r" +
             lista(arquivos.anteriores);
    return texto;
}

// Zero or negative counts show "..."; 1 gives "1 Erro Encontrado." and 3 gives "3 Erros
// Encontrados.".
QString RotuloDeErros(int erros) {
    if (erros <= 0) return QStringLiteral("...");
    return QString::number(erros) +
           (erros == 1 ? QStringLiteral(" Erro Encontrado.") : QStringLiteral(" Erros Encontrados."));
}

// The run's observer: every callback comes from the worker thread and is carried to the window's
// thread. Messages and questions wait for the user, as the run did when it owned the screen.
class ObservadorDaJanela : public engine::RunObserver {
  public:
    // The pointer is not owned. The window holds this observer in observador_, so both live and
    // die together.
    explicit ObservadorDaJanela(JanelaGeracao* janela) : janela_(janela) {}

    // posta returns at once. Each lambda therefore captures copies (p, linha, and the text turned
    // into a std::string), because the worker's arguments may be gone by the time the window's
    // thread runs it.
    void progress(const engine::Progress& p) override {
        posta([j = janela_, p] { j->mostraProgresso(p); });
    }
    void statusRow(std::size_t indice, const engine::StatusRow& linha) override {
        posta([j = janela_, indice, linha] { j->mostraLinhaStatus(indice, linha); });
    }
    void finding(const engine::LogRow& linha, int erros) override {
        posta([j = janela_, linha, erros] { j->mostraAchado(linha, erros); });
    }
    void sqlLog(std::string_view texto) override {
        posta([j = janela_, t = std::string(texto)] { j->acrescentaSql(t); });
    }
    // message and ask block the worker until the user has answered. Capturing by reference is
    // valid only because espera returns after f has run.
    void message(engine::MessageKind tipo, std::string_view titulo, std::string_view texto) override {
        espera([&] { janela_->mostraMensagemDaGeracao(tipo, std::string(titulo), std::string(texto)); });
    }
    // If the call cannot be delivered, false stays as the answer, so the run sees a "no".
    bool ask(std::string_view titulo, std::string_view pergunta) override {
        bool resposta = false;
        espera([&] { resposta = janela_->pergunta(std::string(titulo), std::string(pergunta)); });
        return resposta;
    }

  private:
    template <typename F>
    void posta(F&& f) {
        // A queued invocation runs the functor later, inside the event loop of the window's
        // thread.
        QMetaObject::invokeMethod(janela_, std::forward<F>(f), Qt::QueuedConnection);
    }
    template <typename F>
    void espera(F&& f) {
        // When already on the window's thread the call is made directly, because a blocking queued
        // call to the caller's own thread would deadlock.
        if (QThread::currentThread() == janela_->thread())
            f();
        else
            QMetaObject::invokeMethod(janela_, std::forward<F>(f), Qt::BlockingQueuedConnection);
    }

    JanelaGeracao* janela_;
};

// Builds the four tabs and the shortcuts, then the run observer. The tabs' add order (generation,
// files, log, SQL) must match the Aba values that mostraAba and setCurrentIndex use as indices.
JanelaGeracao::JanelaGeracao(Sessao& sessao, QWidget* pai) : QWidget(pai), sessao_(sessao) {
    setObjectName(QStringLiteral("TfrmGeraArquivoTXT"));
    setWindowTitle(QStringLiteral("Gera Arquivo TXT"));
    setWindowIcon(IconeGeracao());
    // The parameters file is taken once from the session. leParametros, parametrosAtuais,
    // gravaParametros and the cover-letter report all read from this path.
    arquivoParametros_ = sessao_.arquivoParametros();

    abas_ = new QTabWidget(this);
    abas_->setObjectName(QStringLiteral("pcPrincipal"));
    auto* paginaGeracao = new QWidget(abas_);
    auto* paginaArquivos = new QWidget(abas_);
    // The log page is kept under two names: as a QWidget for tab handling and as an AbaLog for its
    // own API.
    paginaLog_ = abaLog_ = new AbaLog(abas_);
    paginaSql_ = new QWidget(abas_);
    montaAbaGeracao(paginaGeracao);
    montaAbaArquivos(paginaArquivos);
    sql_ = new QPlainTextEdit(paginaSql_);
    sql_->setObjectName(QStringLiteral("mmSql"));
    sql_->setReadOnly(true);
    sql_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    sql_->setLineWrapMode(QPlainTextEdit::NoWrap);
    sql_->setFont(QFont(QStringLiteral("Monospace")));
    auto* layoutSql = new QVBoxLayout(paginaSql_);
    layoutSql->addWidget(sql_);
    // WidgetShortcut limits Ctrl+A to the moment the SQL text has focus, so it selects only that
    // text.
    auto* selecionaTudo =
        new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_A), sql_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(selecionaTudo, &QShortcut::activated, sql_, &QPlainTextEdit::selectAll);

    abas_->addTab(paginaGeracao, QStringLiteral("Geração de Arquivos"));
    abas_->addTab(paginaArquivos, QStringLiteral("Escolha os Arquivos"));
    abas_->addTab(paginaLog_, QStringLiteral("Log de Erros"));
    abas_->addTab(paginaSql_, QStringLiteral("SQL do Arquivo"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(abas_);

    // Ctrl+F10 works anywhere inside the window and toggles the SQL tab, which stays hidden
    // otherwise.
    auto* atalhoSql = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F10), this, nullptr, nullptr,
                                    Qt::WidgetWithChildrenShortcut);
    connect(atalhoSql, &QShortcut::activated, this, &JanelaGeracao::alternaAbaSql);
    connect(abaLog_, &AbaLog::imprimirErrosPedido, this, &JanelaGeracao::imprimeErros);

    // The observer is built once and reused by every run; GenerationRun receives a reference to
    // it.
    observador_ = std::make_unique<ObservadorDaJanela>(this);
    resize(1000, 700);
}

JanelaGeracao::~JanelaGeracao() {
    // The window refuses to close during a run; should it be destroyed anyway, the run is stopped
    // and waited for before the objects it calls go away.
    if (thread_) {
        if (execucao_) execucao_->cancel();
        thread_->wait();
    }
}

void JanelaGeracao::montaAbaGeracao(QWidget* aba) {
    banner_ = new QLabel(aba);
    banner_->setObjectName(QStringLiteral("lbTitulo"));
    banner_->setAlignment(Qt::AlignCenter);
    banner_->setMinimumHeight(34);
    banner_->setStyleSheet(
        QStringLiteral("QLabel { color: white; font-size: 18px; font-weight: bold;"
                       " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 rgb(0,96,96), stop:1 "
                       "rgb(0,160,160)); }"));
    // This is placeholder text; inicia rewrites it with the exercise from the header between the
    // brackets.
    banner_->setText(QStringLiteral("TCM - CE  [ S I M  -   ]"));

    // Output folder.
    auto* boxPasta = painel(QStringLiteral("Informe o Diretório onde será gravado os arquivos"), aba);
    pasta_ = new QLineEdit(boxPasta);
    pasta_->setObjectName(QStringLiteral("edDiretorio"));
    botaoPasta_ = new QToolButton(boxPasta);
    botaoPasta_->setIcon(IconePasta());
    botaoPasta_->setToolTip(QStringLiteral("Selecione o Diretório"));
    auto* lPasta = new QHBoxLayout(boxPasta);
    lPasta->addWidget(pasta_, 1);
    lPasta->addWidget(botaoPasta_);

    // Reference, responsibility and send type.
    auto* boxReferencia = painel(QStringLiteral("Selecione a Referência"), aba);
    referencia_ = new QComboBox(boxReferencia);
    referencia_->setObjectName(QStringLiteral("cbReferencia"));
    // Only the combo's index travels in RunRequest, so the order of kReferenciaItens defines each
    // index's meaning. Index -1 leaves nothing chosen until leParametros restores the saved one.
    for (const char* item : engine::kReferenciaItens)
        referencia_->addItem(QString::fromUtf8(item));
    referencia_->setCurrentIndex(-1);
    referencia_->setToolTip(
        QStringLiteral("Referência \"00\" somente irá gerar Arquivos de Orçamento.\n"
                       "Arquivos Mensais serão gerados nos demais."));
    auto* exemplo = new QLabel(QStringLiteral("Exemplo: 00 - Orçamento, 01 - Janeiro, 02 - Fevereiro, etc."),
                               boxReferencia);
    exemplo->setStyleSheet(QStringLiteral("color: rgb(0,90,90);"));
    exemplo->setWordWrap(true);
    auto* lReferencia = new QVBoxLayout(boxReferencia);
    lReferencia->addWidget(referencia_);
    lReferencia->addWidget(exemplo);

    auto* boxResponsabilidade = painel(QStringLiteral("Responsabilidade pelo Envio"), aba);
    responsabilidade_ = new QComboBox(boxResponsabilidade);
    responsabilidade_->setObjectName(QStringLiteral("cbResponsavel"));
    for (const char* item : engine::kResponsabilidadeItens)
        responsabilidade_->addItem(QString::fromUtf8(item));
    responsabilidade_->setCurrentIndex(-1);
    responsabilidade_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    responsabilidade_->setMinimumContentsLength(14);
    auto* lResponsabilidade = new QVBoxLayout(boxResponsabilidade);
    lResponsabilidade->addWidget(responsabilidade_);
    lResponsabilidade->addStretch();

    auto* boxTipo = painel(QStringLiteral("Tipo de Envio"), aba);
    tipoEnvio_ = new QComboBox(boxTipo);
    tipoEnvio_->setObjectName(QStringLiteral("cbTipoEnvio"));
    for (const char* item : engine::kTipoEnvioItens)
        tipoEnvio_->addItem(QString::fromUtf8(item));
    // Unlike reference and responsibility, the send type starts on its first item.
    tipoEnvio_->setCurrentIndex(0);
    // The longest send type is cut in the box and read whole in the open list.
    tipoEnvio_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    tipoEnvio_->setMinimumContentsLength(14);
    // The popup list is widened to its widest item plus 24 px, so the full text is readable there
    // even when the closed box cuts it.
    tipoEnvio_->view()->setMinimumWidth(tipoEnvio_->view()->sizeHintForColumn(0) + 24);
    auto* lTipo = new QVBoxLayout(boxTipo);
    lTipo->addWidget(tipoEnvio_);
    lTipo->addStretch();

    // Entity, consolidation and zip.
    auto* boxEntidade = painel(QStringLiteral("Dados da Entidade"), aba);
    municipio_ = new QLineEdit(boxEntidade);
    municipio_->setObjectName(QStringLiteral("edMunicipio"));
    municipio_->setMaximumWidth(70);
    entidade_ = new QLineEdit(boxEntidade);
    entidade_->setObjectName(QStringLiteral("edEntidade"));
    entidade_->setMaximumWidth(70);
    botaoPesquisa_ = new QToolButton(boxEntidade);
    botaoPesquisa_->setIcon(IconePesquisa());
    botaoPesquisa_->setToolTip(QStringLiteral("Pesquisa de Empresas"));
    entidadeContabil_ = new RotuloElidido(boxEntidade, 36);
    entidadeContabil_->setObjectName(QStringLiteral("lbEntidade"));
    entidadeContabil_->setFrameShape(QFrame::StyledPanel);
    entidadeContabil_->setFrameShadow(QFrame::Sunken);
    auto* lEntidade = new QGridLayout(boxEntidade);
    lEntidade->addWidget(new QLabel(QStringLiteral("Cód. Município"), boxEntidade), 0, 0);
    lEntidade->addWidget(new QLabel(QStringLiteral("Cód. Entidade"), boxEntidade), 0, 1);
    lEntidade->addWidget(municipio_, 1, 0);
    lEntidade->addWidget(entidade_, 1, 1);
    lEntidade->addWidget(botaoPesquisa_, 1, 2, Qt::AlignLeft);
    lEntidade->addWidget(new QLabel(QStringLiteral("Entidade Contábil"), boxEntidade), 2, 0, 1, 3);
    lEntidade->addWidget(entidadeContabil_, 3, 0, 1, 4);
    lEntidade->setColumnStretch(3, 1);

    auto* boxConsolidar = painel(QStringLiteral("Consolidar Informações?"), aba);
    consolidar_ = new QCheckBox(QStringLiteral("Fazer Dados Consolidados"), boxConsolidar);
    consolidar_->setObjectName(QStringLiteral("ckConsolidar"));
    consolidar_->setChecked(true);
    auto* lConsolidar = new QVBoxLayout(boxConsolidar);
    lConsolidar->addWidget(consolidar_);
    auto* boxZip = painel(QString(), aba);
    zipar_ = new QCheckBox(QStringLiteral("Zipar Arquivos Gerados?"), boxZip);
    zipar_->setObjectName(QStringLiteral("ckZipar"));
    auto* lZip = new QVBoxLayout(boxZip);
    lZip->addWidget(zipar_);

    // Progress.
    auto* boxProgresso = painel(QStringLiteral("Informações de Progresso de Criação dos Arquivos"), aba);
    rotuloProgresso_ = new RotuloElidido(boxProgresso, 30);
    rotuloProgresso_->setObjectName(QStringLiteral("lbProgresso"));
    rotuloErros_ = new QLabel(QStringLiteral("..."), boxProgresso);
    rotuloErros_->setObjectName(QStringLiteral("lbErros"));
    rotuloErros_->setStyleSheet(QStringLiteral("color: rgb(170,0,0); font-weight: bold;"));
    parcial_ = new QProgressBar(boxProgresso);
    parcial_->setObjectName(QStringLiteral("pbParcial"));
    // A 0..1 range at value 0 shows an empty bar; mostraProgresso later switches it to 0..0, which
    // Qt draws as a busy indicator.
    parcial_->setRange(0, 1);
    parcial_->setValue(0);
    parcial_->setTextVisible(false);
    registros_ = new QLabel(boxProgresso);
    registros_->setObjectName(QStringLiteral("lbRegistros"));
    // The minimum width is fixed from a sample text, so the label does not change width and shift
    // its neighbours as the count grows.
    registros_->setMinimumWidth(
        registros_->fontMetrics().horizontalAdvance(QStringLiteral("9999999 registros lidos")));
    total_ = new QProgressBar(boxProgresso);
    total_->setObjectName(QStringLiteral("pbTotal"));
    total_->setRange(0, 1);
    total_->setValue(0);
    // No count before a run knows how many files it goes through.
    total_->setFormat(QString());
    auto* lProgresso = new QGridLayout(boxProgresso);
    // The file being written and the error count each on a row of their own, so that neither takes
    // the other's width.
    lProgresso->addWidget(new QLabel(QStringLiteral("Gerando Arquivo: "), boxProgresso), 0, 0);
    lProgresso->addWidget(rotuloProgresso_, 0, 1, 1, 2);
    lProgresso->addWidget(new QLabel(QStringLiteral("Quant. de Erros:"), boxProgresso), 1, 0);
    lProgresso->addWidget(rotuloErros_, 1, 1, 1, 2);
    lProgresso->addWidget(parcial_, 2, 0, 1, 2);
    lProgresso->addWidget(registros_, 2, 2);
    lProgresso->addWidget(total_, 3, 0, 1, 3);
    lProgresso->setColumnStretch(1, 1);

    // Buttons.
    gerar_ = new QPushButton(QStringLiteral("Gerar Arquivos"), aba);
    gerar_->setObjectName(QStringLiteral("btnGerar"));
    gerar_->setIcon(IconeGeracao());
    cancelar_ = new QPushButton(QStringLiteral("Cancelar"), aba);
    cancelar_->setObjectName(QStringLiteral("btnCancelar"));
    imprimirOficio_ = new QPushButton(QStringLiteral("Imprimir Oficio"), aba);
    imprimirOficio_->setObjectName(QStringLiteral("btnOficio"));
    impEtiqueta_ = new QPushButton(QStringLiteral("Imp. Etiqueta"), aba);
    impEtiqueta_->setObjectName(QStringLiteral("btnEtiqueta"));
    auto* lBotoes = new QHBoxLayout;
    lBotoes->addWidget(gerar_);
    lBotoes->addWidget(cancelar_);
    lBotoes->addStretch();
    lBotoes->addWidget(imprimirOficio_);
    lBotoes->addWidget(impEtiqueta_);

    lista_ = new ListaStatus(aba);

    // Rows of panels over the status list, which takes the rest of the height. Every panel can
    // shrink to what a 1024 x 768 screen leaves; below that the page scrolls.
    auto* linha1 = new QHBoxLayout;
    linha1->addWidget(boxPasta, 5);
    linha1->addWidget(boxReferencia, 3);
    linha1->addWidget(boxZip, 2);
    auto* linha2 = new QHBoxLayout;
    linha2->addWidget(boxResponsabilidade, 2);
    linha2->addWidget(boxTipo, 3);
    linha2->addWidget(boxConsolidar, 2);
    auto* linha3 = new QHBoxLayout;
    linha3->addWidget(boxEntidade, 4);
    linha3->addWidget(boxProgresso, 5);
    // conteudo has no parent until setWidget hands it to the scroll area below.
    auto* conteudo = new QWidget;
    conteudo->setObjectName(QStringLiteral("pnGeracao"));
    auto* rolagem = new QScrollArea(aba);
    rolagem->setObjectName(QStringLiteral("sbGeracao"));
    rolagem->setFrameShape(QFrame::NoFrame);
    // With a resizable widget the content fills the viewport; scroll bars appear only when the
    // panels' minimum sizes no longer fit.
    rolagem->setWidgetResizable(true);
    auto* externo = new QVBoxLayout(aba);
    externo->setContentsMargins(0, 0, 0, 0);
    externo->addWidget(rolagem);
    auto* layout = new QVBoxLayout(conteudo);
    layout->setSpacing(4);
    layout->addWidget(banner_);
    layout->addLayout(linha1);
    layout->addLayout(linha2);
    layout->addLayout(linha3);
    layout->addLayout(lBotoes);
    lista_->setMinimumHeight(100);
    layout->addWidget(lista_, 1);
    layout->addWidget(CriaLegendaStatus(aba));
    rolagem->setWidget(conteudo);

    connect(botaoPasta_, &QToolButton::clicked, this, &JanelaGeracao::escolhePasta);
    connect(botaoPesquisa_, &QToolButton::clicked, this, &JanelaGeracao::pesquisaEntidade);
    // leParametros blocks this signal while restoring the reference, so the restored selection is
    // not overwritten by setReference.
    connect(referencia_, &QComboBox::currentIndexChanged, this, &JanelaGeracao::mudaReferencia);
    connect(gerar_, &QPushButton::clicked, this, &JanelaGeracao::gerarArquivos);
    connect(cancelar_, &QPushButton::clicked, this, &JanelaGeracao::cancelarGeracao);
    connect(imprimirOficio_, &QPushButton::clicked, this, &JanelaGeracao::imprimeOficio);
    connect(impEtiqueta_, &QPushButton::clicked, this, &JanelaGeracao::imprimeEtiqueta);
}

void JanelaGeracao::montaAbaArquivos(QWidget* aba) {
    auto* boxGrupos = painel(QStringLiteral("Grupos de Arquivos"), aba);
    auto* lGrupos = new QGridLayout(boxGrupos);
    int n = 0;
    for (const engine::FileGroup& g : engine::FileGroups()) {
        auto* caixa = new QCheckBox(
            QString::fromUtf8(g.caption.data(), static_cast<qsizetype>(g.caption.size())), boxGrupos);
        const std::string extensao(g.extension);
        caixa->setObjectName(QStringLiteral("Check") + q(extensao));
        caixa->setChecked(true);
        // grupos_ maps each extension to its box; sincronizaSelecao and caixaGrupo look the boxes
        // up through it.
        grupos_[extensao] = caixa;
        lGrupos->addWidget(caixa, n % 7, n / 7);
        ++n;
        // clicked fires only on user action, and sincronizaSelecao also blocks signals, so writing
        // the model back to the boxes never loops into setGroup.
        connect(caixa, &QCheckBox::clicked, this, [this, extensao](bool marcado) {
            selecao_.setGroup(extensao, marcado);
            sincronizaSelecao();
        });
    }
    marcarTodos_ = new QCheckBox(QStringLiteral("Marcar Todos"), boxGrupos);
    marcarTodos_->setObjectName(QStringLiteral("CheckTOD"));
    marcarTodos_->setChecked(true);
    marcarTodos_->setStyleSheet(QStringLiteral("font-weight: bold;"));
    lGrupos->addWidget(marcarTodos_, n % 7, n / 7);
    connect(marcarTodos_, &QCheckBox::clicked, this, [this](bool marcado) {
        selecao_.setMarcarTodos(marcado);
        sincronizaSelecao();
    });

    auto* boxLista = painel(QStringLiteral("Escolha os Arquivos"), aba);
    marcarDesmarcar_ = new QPushButton(QStringLiteral("Marcar/Desmarcar Todos."), boxLista);
    marcarDesmarcar_->setObjectName(QStringLiteral("btnMarcarDesmarcar"));
    marcarDesmarcar_->setToolTip(
        QStringLiteral("Marca os arquivos dos grupos marcados e desmarca os demais"));
    listaArquivos_ = new QListWidget(boxLista);
    listaArquivos_->setObjectName(QStringLiteral("clbArquivos"));
    listaArquivos_->setFlow(QListView::LeftToRight);
    listaArquivos_->setWrapping(true);
    listaArquivos_->setResizeMode(QListView::Adjust);
    listaArquivos_->setUniformItemSizes(true);
    listaArquivos_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listaArquivos_->setTextElideMode(Qt::ElideRight);
    // Each item stores its spec code under Qt::UserRole. The code, not the possibly elided text,
    // is the key used for selecao_.
    for (const engine::SimFileSpec& spec : engine::SimFileCatalog::instance().rows()) {
        auto* item = new QListWidgetItem(q(spec.checkListText()), listaArquivos_);
        item->setData(Qt::UserRole, q(spec.code));
        item->setToolTip(item->text());
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    // Two columns: each item takes half the width.
    listaArquivos_->viewport()->installEventFilter(this);
    auto* lLista = new QVBoxLayout(boxLista);
    lLista->addWidget(marcarDesmarcar_, 0, Qt::AlignLeft);
    lLista->addWidget(listaArquivos_, 1);

    auto* layout = new QVBoxLayout(aba);
    layout->addWidget(boxGrupos);
    layout->addWidget(boxLista, 1);

    connect(marcarDesmarcar_, &QPushButton::clicked, this, [this] {
        selecao_.refreshCheckList();
        sincronizaSelecao();
    });
    // itemChanged also fires on programmatic changes; sincronizaSelecao blocks the list's signals
    // while it writes, so this handler does not recurse.
    connect(listaArquivos_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const std::string codigo = s(item->data(Qt::UserRole).toString());
        selecao_.setItem(codigo, item->checkState() == Qt::Checked);
        // A click on a disabled item never reaches here; a refused change is put back.
        if (selecao_.itemTicked(codigo) != (item->checkState() == Qt::Checked)) sincronizaSelecao();
    });
}

// Returns nullptr for an extension that has no group box.
QCheckBox* JanelaGeracao::caixaGrupo(const std::string& extensao) const {
    auto it = grupos_.find(extensao);
    return it == grupos_.end() ? nullptr : it->second;
}

// Pushes selecao_ to every widget with signals blocked, so setChecked and setCheckState do not
// reach the handlers and write back into selecao_. A disabled item keeps ItemIsUserCheckable but
// loses ItemIsEnabled, so it still shows its state but cannot be clicked.
void JanelaGeracao::sincronizaSelecao() {
    for (auto& [extensao, caixa] : grupos_) {
        const QSignalBlocker bloqueio(caixa);
        caixa->setChecked(selecao_.groupTicked(extensao));
        caixa->setEnabled(selecao_.groupEnabled(extensao));
    }
    {
        const QSignalBlocker bloqueio(marcarTodos_);
        marcarTodos_->setChecked(selecao_.marcarTodos());
    }
    const QSignalBlocker bloqueio(listaArquivos_);
    for (int i = 0; i < listaArquivos_->count(); ++i) {
        QListWidgetItem* item = listaArquivos_->item(i);
        const std::string codigo = s(item->data(Qt::UserRole).toString());
        item->setFlags(selecao_.itemEnabled(codigo) ? (Qt::ItemIsEnabled | Qt::ItemIsUserCheckable)
                                                    : Qt::ItemIsUserCheckable);
        item->setCheckState(selecao_.itemTicked(codigo) ? Qt::Checked : Qt::Unchecked);
    }
}

bool JanelaGeracao::eventFilter(QObject* objeto, QEvent* evento) {
    if (listaArquivos_ && objeto == listaArquivos_->viewport() && evento->type() == QEvent::Resize) {
        // Two columns of equal width, from the viewport's new width (a scroll bar that comes or goes
        // changes it too).
        const int largura = std::max(120, (static_cast<QResizeEvent*>(evento)->size().width() - 4) / 2);
        // Each row is one line of text plus 8 px of padding.
        const int altura = listaArquivos_->fontMetrics().height() + 8;
        listaArquivos_->setGridSize(QSize(largura, altura));
        // Each item is as wide as its cell, less a gap, so that a long name is cut with "..." (its
        // whole text is in the tooltip) instead of running under the next column.
        for (int i = 0; i < listaArquivos_->count(); ++i)
            listaArquivos_->item(i)->setSizeHint(QSize(largura - 6, altura));
    }
    // The event is passed on, so the viewport still handles its own resize.
    return QWidget::eventFilter(objeto, evento);
}

void JanelaGeracao::mudaReferencia(int indice) {
    if (indice < 0) return;
    selecao_.setReference(indice);
    sincronizaSelecao();
}

// The first show runs inicia exactly once, guarded by iniciada_; every show, including later ones,
// resynchronises the selection widgets.
void JanelaGeracao::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    if (!iniciada_) {
        iniciada_ = true;
        inicia();
    }
    sincronizaSelecao();
}

void JanelaGeracao::inicia() {
    // The log and SQL tabs stay hidden until a run shows the log or Ctrl+F10 shows the SQL. The
    // print buttons wait for a run that enables them.
    mostraAba(AbaLogErros, false);
    mostraAba(AbaSql, false);
    impEtiqueta_->setEnabled(false);
    imprimirOficio_->setEnabled(false);
    abaLog_->imprimirErros()->setVisible(false);
    abas_->setCurrentIndex(AbaGeracao);
    leParametros();
    // The exercise and the entity header, re-read when the window opens.
    cabecalho_ = reports::LeCabecalho(sessao_.base());
    banner_->setText(QStringLiteral("TCM - CE  [ S I M  -  ") + q(cabecalho_.exercicio) +
                     QStringLiteral(" ]"));
    engine::ApagaArquivosDaGeracao(sessao_.pastaPrograma());
}

// Restores the screen from the parameters file. The reference is set with its signal blocked, and
// selecao_ is assigned afterwards, so the saved file selection is the one that remains.
void JanelaGeracao::leParametros() {
    const config::ModuleSettings p = config::ModuleSettings::load(arquivoParametros_);
    const engine::RunRequest salvo = engine::RequestFromSettings(p);
    pasta_->setText(q(salvo.pastaSaida));
    municipio_->setText(q(salvo.municipio));
    entidade_->setText(q(salvo.entidade));
    entidadeContabil_->setText(q(p.nempresa));
    {
        const QSignalBlocker bloqueio(referencia_);
        referencia_->setCurrentIndex(salvo.referencia);
    }
    responsabilidade_->setCurrentIndex(salvo.responsabilidade);
    tipoEnvio_->setCurrentIndex(salvo.tipoEnvio);
    consolidar_->setChecked(salvo.consolidar);
    selecao_ = salvo.selection;
    sincronizaSelecao();
    const QSignalBlocker bloqueio(marcarTodos_);
    marcarTodos_->setChecked(p.check("TOD"));
}

// Snapshots the screen into a request. The program folder, settings file and settings fields are
// left for gerarArquivos to fill.
engine::RunRequest JanelaGeracao::pedidoDaTela() const {
    engine::RunRequest pedido;
    pedido.municipio = s(municipio_->text());
    pedido.entidade = s(entidade_->text());
    pedido.referencia = referencia_->currentIndex();
    pedido.responsabilidade = responsabilidade_->currentIndex();
    pedido.tipoEnvio = tipoEnvio_->currentIndex();
    pedido.consolidar = consolidar_->isChecked();
    pedido.zipar = zipar_->isChecked();
    pedido.pastaSaida = s(pasta_->text());
    pedido.selection = selecao_;
    return pedido;
}

config::ModuleSettings JanelaGeracao::parametrosAtuais() const {
    // Keys the window does not own keep their values; the entity's name and "Marcar Todos" are
    // the window's own.
    config::ModuleSettings p =
        engine::SettingsFromRequest(pedidoDaTela(), config::ModuleSettings::load(arquivoParametros_));
    p.nempresa = s(entidadeContabil_->text());
    p.setCheck("TOD", marcarTodos_->isChecked());
    return p;
}

// A failed save only shows a warning; the caller goes on, so a close still happens.
void JanelaGeracao::gravaParametros() {
    if (!parametrosAtuais().saveGenerationKeys(arquivoParametros_))
        Avisa(this, "Não foi possível gravar as opções em " + platform::pathToUtf8(arquivoParametros_) + ".");
}

void JanelaGeracao::closeEvent(QCloseEvent* evento) {
    if (emExecucao()) {
        // The run stops after the current file; the window closes then.
        fecharAoTerminar_ = true;
        cancelarGeracao();
        evento->ignore();
        return;
    }
    // Parameters are saved only on a close that is not refused, after any run has ended.
    gravaParametros();
    QWidget::closeEvent(evento);
}

void JanelaGeracao::mostraAba(Aba aba, bool visivel) {
    abas_->setTabVisible(aba, visivel);
}

// Hiding the SQL tab returns to the generation tab, so the hidden tab is never left as the current
// one.
void JanelaGeracao::alternaAbaSql() {
    if (abas_->isTabVisible(AbaSql)) {
        mostraAba(AbaSql, false);
        abas_->setCurrentIndex(AbaGeracao);
    } else {
        mostraAba(AbaSql, true);
        abas_->setCurrentIndex(AbaSql);
    }
}

void JanelaGeracao::escolhePasta() {
    SelecionaDiretorio seletor(this);
    seletor.abreEm(pasta_->text());
    // A cancelled dialog or an empty choice leaves the folder field unchanged.
    if (ExibeModal(&seletor) == QDialog::Accepted && !seletor.diretorioSelecionado().isEmpty())
        pasta_->setText(seletor.diretorioSelecionado());
}

void JanelaGeracao::pesquisaEntidade() {
    PesquisaEmpresas pesquisa(sessao_.base(), this);
    if (ExibeModal(&pesquisa) != QDialog::Accepted) return;
    const auto escolhida = pesquisa.escolhida();
    // An accepted dialog with no chosen row changes nothing.
    if (!escolhida) return;
    municipio_->setText(q(ZerosEsquerda(3, escolhida->codmuntce)));
    // The label shows code and name as "empresa - nome", while the entity field gets the code
    // alone.
    entidadeContabil_->setText(q(escolhida->empresa + " - " + escolhida->nome));
    entidade_->setText(q(escolhida->empresa));
    municipio_->setFocus();
}

// ---- the run ----

void JanelaGeracao::gerarArquivos() {
    // Only one run at a time; a second click during a run does nothing.
    if (emExecucao()) return;
    // Nothing of the last run stays on screen while this one runs.
    abas_->setCurrentIndex(AbaGeracao);
    mostraAba(AbaLogErros, false);
    abaLog_->imprimirErros()->setVisible(false);
    abaLog_->limpa();
    rotuloErros_->setText(QStringLiteral("..."));
    rotuloProgresso_->clear();
    registros_->clear();
    parcial_->setRange(0, 1);
    parcial_->setValue(0);
    total_->setRange(0, 1);
    total_->setValue(0);
    total_->setFormat(QString());
    lista_->limpa();
    sql_->clear();
    // With no send type chosen, the first one is used, so the request never carries -1 for it.
    if (tipoEnvio_->currentIndex() < 0) tipoEnvio_->setCurrentIndex(0);

    pedido_ = pedidoDaTela();
    pedido_.programFolder = sessao_.pastaPrograma();
    pedido_.settingsFile = arquivoParametros_;
    // Everything the worker needs is copied into pedido_ here, on the window's thread, because the
    // worker must not read widgets.
    pedido_.settings = parametrosAtuais();

    gerar_->setEnabled(false);
    impEtiqueta_->setEnabled(false);
    imprimirOficio_->setEnabled(false);
    botaoPesquisa_->setEnabled(false);
    cancelamentoPedido_ = false;
    // Reset before the thread starts, so a result from the previous run cannot be read for this
    // one.
    resultado_ = engine::RunResult{};

    // ocupa here is paired with libera in terminaGeracao, which runs for every outcome.
    sessao_.ocupa();
    execucao_ = std::make_unique<engine::GenerationRun>(sessao_.base(), layouts::All(), *observador_);
    execucao_->setConsistencyPass(validacao::ConfereGeracao);
    // The thread captures a raw pointer. execucao_ keeps the run alive until terminaGeracao, after
    // the thread has finished.
    engine::GenerationRun* execucao = execucao_.get();
    thread_ = QThread::create([this, execucao] {
        try {
            // The worker reads pedido_ and writes resultado_. The window's thread reads resultado_
            // only from terminaGeracao onwards and must not change pedido_ while the run lasts.
            resultado_ = execucao->run(pedido_);
        } catch (...) {
            resultado_ = engine::RunResult{};
            resultado_.outcome = engine::RunOutcome::Failed;
            resultado_.error = std::current_exception();
        }
    });
    thread_->setObjectName(QStringLiteral("geracao"));
    // finished is emitted from the worker, so this connection runs terminaGeracao later on the
    // window's thread.
    connect(thread_, &QThread::finished, this, &JanelaGeracao::terminaGeracao);
    thread_->start();
}

void JanelaGeracao::cancelarGeracao() {
    // With no run there is nothing to cancel. The flag records that the stop came from the user,
    // which changes the messages and the handling of the end.
    if (!execucao_) return;
    cancelamentoPedido_ = true;
    execucao_->cancel();
}

// An empty label gives empty text, 0 records give "consultando...", 1 gives "1 registro lido" and
// 250 give "250 registros lidos".
QString TextoDeRegistros(const engine::Progress& p) {
    if (p.label.empty()) return {};
    // Before its first record the file's query is still running in the database.
    if (p.partialDone == 0) return QStringLiteral("consultando...");
    return QString::number(p.partialDone) +
           (p.partialDone == 1 ? QStringLiteral(" registro lido") : QStringLiteral(" registros lidos"));
}

void JanelaGeracao::mostraProgresso(const engine::Progress& p) {
    // A cancel asked for before the run had started is asked again once it runs.
    if (cancelamentoPedido_ && execucao_) execucao_->cancel();
    // A phase, when present, is shown instead of the file label.
    rotuloProgresso_->setText(q(p.phase.empty() ? p.label : p.phase));
    // Until the checks have counted the files of the run, there is no total to show.
    total_->setFormat(p.totalMax > 0 ? QStringLiteral("%v de %m arquivos") : QString());
    // The floor of 1 keeps the range from becoming 0..0, which would turn the total bar into a
    // busy indicator. The value is clamped to it: totalDone 5 with totalMax 0 gives range 0..1 at
    // value 1.
    total_->setRange(0, std::max(1, p.totalMax));
    total_->setValue(std::min(p.totalDone, std::max(1, p.totalMax)));
    registros_->setText(TextoDeRegistros(p));
    if (p.label.empty() && p.phase.empty()) {
        parcial_->setRange(0, 1);
        parcial_->setValue(0);
    } else {
        // Neither the records of a query nor the length of a step are known in advance: a busy bar.
        parcial_->setRange(0, 0);
    }
}

void JanelaGeracao::mostraLinhaStatus(std::size_t indice, const engine::StatusRow& linha) {
    lista_->defineLinha(indice, linha);
}

void JanelaGeracao::mostraAchado(const engine::LogRow& linha, int erros) {
    const QString rotulo = RotuloDeErros(erros);
    rotuloErros_->setText(rotulo);
    abaLog_->adiciona(linha, rotulo);
}

void JanelaGeracao::acrescentaSql(const std::string& texto) {
    sql_->appendPlainText(TextoDaTela(texto));
}

void JanelaGeracao::mostraMensagemDaGeracao(engine::MessageKind tipo, const std::string& titulo,
                                            const std::string& texto) {
    // A run the user cancelled is told once it has ended, with the files it left.
    if (cancelamentoPedido_ && texto == engine::kCanceladaTexto) return;
    // Every kind other than Information and Warning is shown as an error.
    const TipoMensagem t = tipo == engine::MessageKind::Information ? TipoMensagem::Informacao
                           : tipo == engine::MessageKind::Warning   ? TipoMensagem::Aviso
                                                                    : TipoMensagem::Erro;
    CaixaMensagem(this, TextoDaTela(texto), t, QMessageBox::Ok, TextoDaTela(titulo));
}

bool JanelaGeracao::pergunta(const std::string& titulo, const std::string& texto) {
    // No is the default button, so pressing Enter does not confirm.
    return CaixaMensagem(this, TextoDaTela(texto), TipoMensagem::Confirmacao,
                         QMessageBox::Yes | QMessageBox::No, TextoDaTela(titulo), {},
                         QMessageBox::No) == QMessageBox::Yes;
}

// Runs on the window's thread once the worker has finished. wait only confirms that; deleteLater
// is used because this slot was invoked by the thread's own signal. The run is moved into a local
// so it lives until the end of the function, where the Stopped case reads its output folder.
void JanelaGeracao::terminaGeracao() {
    thread_->wait();
    thread_->deleteLater();
    thread_ = nullptr;
    std::unique_ptr<engine::GenerationRun> execucao = std::move(execucao_);
    sessao_.libera();

    // Clean-up of every run.
    gerar_->setEnabled(true);
    cancelar_->setEnabled(true);
    botaoPesquisa_->setEnabled(true);
    abaLog_->imprimirErros()->setEnabled(true);
    rotuloProgresso_->clear();
    parcial_->setRange(0, 1);
    parcial_->setValue(0);
    registros_->clear();

    auto mostraLog = [&] {
        mostraAba(AbaLogErros, true);
        abaLog_->imprimirErros()->setVisible(true);
        abas_->setCurrentIndex(AbaLogErros);
    };
    // Each outcome decides what is shown. Printing is enabled only after Success, NothingToExport
    // or WithErrors.
    switch (resultado_.outcome) {
        case engine::RunOutcome::Refused:
            // The run named the field that blocked it, and that field gets the focus.
            switch (resultado_.focus) {
                case engine::FocusField::Municipio:
                    municipio_->setFocus();
                    break;
                case engine::FocusField::Entidade:
                    entidade_->setFocus();
                    break;
                case engine::FocusField::Referencia:
                    referencia_->setFocus();
                    break;
                case engine::FocusField::Responsabilidade:
                    responsabilidade_->setFocus();
                    break;
                case engine::FocusField::None:
                    break;
            }
            break;
        case engine::RunOutcome::Success:
        case engine::RunOutcome::NothingToExport:
            impEtiqueta_->setEnabled(true);
            imprimirOficio_->setEnabled(true);
            break;
        case engine::RunOutcome::WithErrors:
            // The tab holds the findings the log file was written from; reading the file back would
            // hold them twice more.
            abaLog_->dimensionaColunas(abaLog_->modelo()->linhas());
            mostraLog();
            impEtiqueta_->setEnabled(true);
            imprimirOficio_->setEnabled(true);
            break;
        case engine::RunOutcome::Stopped:
            // A stop the user did not ask for shows the log with whatever it holds.
            if (!cancelamentoPedido_) {
                mostraLog();
                break;
            }
            {
                const bool comAchados = abaLog_->modelo()->rowCount() > 0;
                if (comAchados) mostraLog();
                // If the run stopped before choosing a folder this path is empty, and
                // MensagemDeCancelamento then leaves out both file lists.
                const fs::path& saida = execucao->outputFolder();
                CaixaMensagem(
                    this,
                    TextoDaTela(MensagemDeCancelamento(comAchados, platform::pathToUtf8(saida),
                                                       SeparaArquivosDaPasta(saida, lista_->linhas()))),
                    comAchados ? TipoMensagem::Aviso : TipoMensagem::Informacao, QMessageBox::Ok,
                    QStringLiteral("Atenção"));
            }
            break;
        case engine::RunOutcome::Failed:
            if (abaLog_->modelo()->rowCount() > 0) mostraLog();
            // Without an application instance the error is shown in a plain message from this
            // window.
            if (auto* app = Aplicacao::instancia())
                app->trataErro(resultado_.error);
            else
                MostraMensagem(this, MensagemDaExcecao(resultado_.error));
            break;
    }
    // Emitted only after every message of this outcome has been dismissed.
    Q_EMIT geracaoTerminou();
    // closeEvent set this flag while the run was busy. Closing the parent, or this window when it
    // has none, runs closeEvent again; since no run is active now, the parameters are saved.
    if (fecharAoTerminar_) {
        fecharAoTerminar_ = false;
        if (QWidget* janela = parentWidget())
            janela->close();
        else
            close();
    }
}

// ---- printing ----

std::unique_ptr<reports::RelatorioOficio> JanelaGeracao::relatorioOficio() {
    // The cover letter is refused when there are no lines to print or the last run did not
    // conclude. Both checks read from the program folder.
    const fs::path& pasta = sessao_.pastaPrograma();
    auto linhas = reports::LeOficio(pasta);
    if (!linhas || linhas->empty()) {
        Avisa(this, "Nenhuma Informação encontrada para Impressão do Ofício.");
        return nullptr;
    }
    // The cover letter is sent to the court: never one of a run that did not conclude.
    if (!reports::GeracaoConcluida(pasta)) {
        Avisa(this, reports::kOficioDeGeracaoNaoConcluida);
        return nullptr;
    }
    reports::DadosOficio dados;
    dados.cabecalho = cabecalho_;
    dados.tribunal = reports::LeTribunal(arquivoParametros_);
    dados.linhas = std::move(*linhas);
    dados.entidades = reports::LeEntidades(pasta);
    dados.data = hoje();
    return std::make_unique<reports::RelatorioOficio>(std::move(dados));
}

std::unique_ptr<reports::RelatorioEtiquetas> JanelaGeracao::relatorioEtiquetas() {
    auto etiqueta = reports::LeEtiqueta(sessao_.pastaPrograma());
    if (!etiqueta) {
        Avisa(this, reports::kSemEtiqueta);
        return nullptr;
    }
    // Unlike the cover letter, labels are still printed after an unconcluded run, carrying a
    // warning.
    auto relatorio = std::make_unique<reports::RelatorioEtiquetas>(std::move(*etiqueta));
    if (!reports::GeracaoConcluida(sessao_.pastaPrograma()))
        relatorio->defineAviso(reports::kAvisoGeracaoNaoConcluida);
    return relatorio;
}

std::unique_ptr<reports::RelatorioErros> JanelaGeracao::relatorioErros() {
    // Only the rows currently visible in the log tab go to the report.
    auto relatorio = std::make_unique<reports::RelatorioErros>(cabecalho_, abaLog_->linhasVisiveis());
    // The tab holds the findings of the window's last run.
    if (resultado_.outcome == engine::RunOutcome::Stopped || resultado_.outcome == engine::RunOutcome::Failed)
        relatorio->defineAviso(reports::kAvisoGeracaoNaoConcluida);
    return relatorio;
}

void JanelaGeracao::imprimeOficio() {
    // When the report builder returns nullptr, it has already warned the user and there is nothing
    // to preview.
    if (auto r = relatorioOficio()) VisualizaImpressao(this, *r);
}

void JanelaGeracao::imprimeEtiqueta() {
    if (auto r = relatorioEtiquetas()) VisualizaImpressao(this, *r);
}

void JanelaGeracao::imprimeErros() {
    if (auto r = relatorioErros()) VisualizaImpressao(this, *r);
}

}  // namespace simce::gui
