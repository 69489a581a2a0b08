// SPDX-License-Identifier: Proprietary
#include "gui/JanelaPrincipal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "cadastros/EditorDeTexto.h"
#include "config/Settings.h"
#include "gui/BarraLateral.h"
#include "gui/Cadastros.h"
#include "gui/CaminhoNotas.h"
#include "gui/ExibeModal.h"
#include "gui/Icones.h"
#include "gui/JanelaComparaFolha.h"
#include "gui/JanelaGeracao.h"
#include "gui/JanelaImportaFolha.h"
#include "gui/JanelaRpps.h"
#include "gui/Programas.h"
#include "gui/Sessao.h"
#include "platform/Platform.h"
#include "reports/Cabecalho.h"

namespace simce::gui {

namespace fs = std::filesystem;

// Builds the program's main window: a banner, a side bar, an MDI area, menus and a four-panel
// status bar. Registration, mapping and utility windows are created for each opening and shown
// modally, while the generation window and the RPPS list open as MDI children through abreMdi,
// which first closes the active child. The first showEvent replaces the caption and loads the
// status and banner data. Closing the program closes every child first and is cancelled if any of
// them stays open. The caption function returns the fixed title unless Vartel8.exe is found, in
// which case it builds an update line from the program file's modification time and the version.
QString TituloDaJanelaPrincipal(const fs::path& pastaPrograma, const fs::path& arquivoPrograma,
                                const QString& versao) {
    // The error_code overload makes a missing or unreadable folder count as "not found" instead of
    // throwing.
    std::error_code ec;
    if (!fs::exists(config::LocalizaArquivo(pastaPrograma, "Vartel8.exe"), ec))
        return QString::fromUtf8(kTituloPrincipal);
    // The time is formatted as dd/MM/yyyy HH:mm:ss, followed by three spaces and the version.
    const QDateTime modificado =
        QFileInfo(QString::fromStdString(platform::pathToUtf8(arquivoPrograma))).lastModified();
    return QStringLiteral("ZUNK 8.0 - MODULO TCM-CE - Atualizado dia ") +
           modificado.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral("   ") +
           QStringLiteral("Versão : ") + versao;
}

// The fixed title set here lasts until the first show, when showEvent may replace it.
JanelaPrincipal::JanelaPrincipal(Sessao& sessao, QWidget* pai) : QMainWindow(pai), sessao_(sessao) {
    setObjectName(QStringLiteral("TFrmPrincipalTCMCE"));
    setWindowTitle(QString::fromUtf8(kTituloPrincipal));
    setWindowIcon(IconeGeracao());

    // The banner over the MDI area.
    auto* banner = new QWidget(this);
    banner->setObjectName(QStringLiteral("banner"));
    // This attribute lets the plain QWidget paint the #banner gradient from its style sheet.
    banner->setAttribute(Qt::WA_StyledBackground, true);
    banner->setStyleSheet(
        QStringLiteral("#banner { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 rgb(0,80,80), "
                       "stop:1 rgb(0,150,150)); }"
                       "QLabel { color: white; }"
                       "QToolButton { color: white; font-weight: bold; padding: 2px 8px; }"
                       "QToolButton:hover { background: rgba(255,255,255,40); }"));
    auto* titulo = new QLabel(QStringLiteral("SIM - Sistema de Informações Municipais  ·  TCM-CE"), banner);
    QFont fonteTitulo = titulo->font();
    // The title font is 1.5 times the default size, so 9 points becomes 13.5; the year label
    // shares it.
    fonteTitulo.setPointSizeF(fonteTitulo.pointSizeF() * 1.5);
    fonteTitulo.setBold(true);
    titulo->setFont(fonteTitulo);
    ano_ = new QLabel(banner);
    ano_->setObjectName(QStringLiteral("lbAno"));
    ano_->setFont(fonteTitulo);
    // An offset of 2,2 with no blur draws a sharp dark copy of the year text behind it.
    auto* sombra = new QGraphicsDropShadowEffect(ano_);
    sombra->setOffset(2, 2);
    sombra->setBlurRadius(0);
    sombra->setColor(QColor(0, 40, 40));
    ano_->setGraphicsEffect(sombra);
    auto* lBanner = new QHBoxLayout(banner);
    lBanner->setContentsMargins(12, 8, 12, 8);
    lBanner->addWidget(titulo);
    lBanner->addStretch();
    lBanner->addWidget(ano_);
    // "Arquivo de Help" and "Sair" sit on the banner: a maximised window in the MDI area takes the
    // menu bar's corners for its own buttons, and there they would be hidden.
    auto* ajuda = new QToolButton(banner);
    ajuda->setObjectName(QStringLiteral("btnAjuda"));
    ajuda->setText(QStringLiteral("Arquivo de Help"));
    ajuda->setToolTip(QStringLiteral("Abrir Arquivo de Ajuda"));
    ajuda->setAutoRaise(true);
    auto* sair = new QToolButton(banner);
    sair->setObjectName(QStringLiteral("btnSair"));
    sair->setText(QStringLiteral("Sair"));
    sair->setAutoRaise(true);
    lBanner->addSpacing(16);
    lBanner->addWidget(ajuda);
    lBanner->addWidget(sair);

    barra_ = new BarraLateral(this);
    // The groups of the registration and mapping windows come with those windows.
    const int gerar = barra_->adicionaGrupo(QStringLiteral("Gerar Arquivo SIM"));
    botaoGeracao_ = barra_->adicionaBotao(
        gerar, QStringLiteral("Gera Arquivo TXT"),
        QStringLiteral("Gera os Arquivos do SIM e imprime o Ofício, as Etiquetas e o Relatório de Erros"),
        IconeGeracao());
    botaoGeracao_->setObjectName(QStringLiteral("btnGeracao"));
    connect(botaoGeracao_, &QToolButton::clicked, this, [this] { abreGeracao(); });

    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("mdi"));
    // The gradient runs down the first 800 pixels; below that the last colour fills the rest.
    QLinearGradient fundo(0, 0, 0, 800);
    fundo.setColorAt(0, QColor(226, 234, 234));
    fundo.setColorAt(1, QColor(170, 196, 196));
    mdi_->setBackground(fundo);

    auto* centro = new QWidget(this);
    auto* lCentro = new QVBoxLayout(centro);
    lCentro->setContentsMargins(0, 0, 0, 0);
    lCentro->setSpacing(0);
    lCentro->addWidget(banner);
    auto* lCorpo = new QHBoxLayout;
    lCorpo->setSpacing(0);
    lCorpo->addWidget(barra_);
    lCorpo->addWidget(mdi_, 1);
    lCentro->addLayout(lCorpo, 1);
    setCentralWidget(centro);

    // Menu.
    QMenu* cadastrosMenu = menuBar()->addMenu(QStringLiteral("   Cadastros"));
    QMenu* relacionamentoMenu = menuBar()->addMenu(QStringLiteral("Relacionamento"));
    const int grupoCadastros = barra_->adicionaGrupo(QStringLiteral("Cadastros"));
    const int grupoRelacionamentos = barra_->adicionaGrupo(QStringLiteral("Relacionamentos"));
    // Each registration entry gets a menu action in one of two menus and, when its barraLateral
    // text is not empty, a side bar button; the action and the button share the same lambda.
    for (const EntradaDeCadastro& entrada : EntradasDeCadastro()) {
        const auto abre = [this, cria = entrada.cria] {
            // A new dialog is made from the entry's factory at each opening and is owned by the
            // unique_ptr, so it is destroyed when the lambda returns.
            std::unique_ptr<QDialog> janela(cria(sessao_.base(), this));
            ExibeModal(janela.get());
        };
        const bool relacionamento = entrada.grupo == Grupo::Relacionamentos;
        connect((relacionamento ? relacionamentoMenu : cadastrosMenu)->addAction(entrada.menu),
                &QAction::triggered, this, abre);
        if (!entrada.barraLateral.isEmpty())
            connect(barra_->adicionaBotao(relacionamento ? grupoRelacionamentos : grupoCadastros,
                                          entrada.barraLateral, entrada.menu, IconePesquisa()),
                    &QToolButton::clicked, this, abre);
    }
    // A separator and the entry without action that close the "Relacionamento" menu; hidden.
    relacionamentoMenu->addSeparator();
    QAction* vinculos = relacionamentoMenu->addAction(QStringLiteral("Vinculos de Aplicação"));
    vinculos->setObjectName(QStringLiteral("acVinculosAplicacao"));
    vinculos->setVisible(false);
    // The pension scheme's list is an MDI child, not a modal window.
    QAction* rpps = cadastrosMenu->addAction(QStringLiteral("RPPS Manual"));
    rpps->setObjectName(QStringLiteral("acRppsManual"));
    connect(rpps, &QAction::triggered, this, [this] { abreListaRpps(); });
    QToolButton* botaoRpps = barra_->adicionaBotao(grupoCadastros, QStringLiteral("RPPS"),
                                                   QStringLiteral("RPPS Manual"), IconePesquisa());
    botaoRpps->setObjectName(QStringLiteral("btnRpps"));
    connect(botaoRpps, &QToolButton::clicked, this, [this] { abreListaRpps(); });
    QMenu* utilitarios = menuBar()->addMenu(QStringLiteral("   Utilitários"));
    QAction* importaFolha =
        utilitarios->addAction(QStringLiteral("Importação dos Arquivos da Folha de Pagto (.CPF)"));
    importaFolha->setObjectName(QStringLiteral("acImportaFolha"));
    connect(importaFolha, &QAction::triggered, this, [this] {
        // The import window lives on the stack for the length of this call; it holds "Voltar" and
        // closing while its import runs.
        JanelaImportaFolha janela(sessao_, this);
        ExibeModal(&janela);
    });
    QAction* comparaFolha =
        utilitarios->addAction(QStringLiteral("Comparar Arquivo Externo da Folha de Pagamento"));
    comparaFolha->setObjectName(QStringLiteral("acComparaFolha"));
    connect(comparaFolha, &QAction::triggered, this, [this] {
        JanelaComparaFolha janela(sessao_, this);
        ExibeModal(&janela);
    });
    QAction* editor = utilitarios->addAction(QStringLiteral("Caminho do Editor de Texto (Bloco de Notas)"));
    editor->setObjectName(QStringLiteral("acCaminhoNotas"));
    connect(editor, &QAction::triggered, this, [this] {
        CaminhoNotas janela(cadastros::ArquivoDoUsuario(), sessao_.arquivoParametros(), this);
        ExibeModal(&janela);
    });
    QAction* acerta = utilitarios->addAction(QStringLiteral("Acerta Cadastros Duplicador  (Fornecedores)"));
    acerta->setObjectName(QStringLiteral("acAcertaCadastros"));
    connect(acerta, &QAction::triggered, this, [this] { AcertaCadastros(this); });
    connect(ajuda, &QToolButton::clicked, this,
            [this] { AbreAjuda(this, QString::fromUtf8(kTopicoInicial)); });
    connect(sair, &QToolButton::clicked, this, &JanelaPrincipal::sair);

    // Status bar: four centred panels.
    static constexpr int kLarguras[4] = {108, 360, 110, 40};
    for (int i = 0; i < 4; ++i) {
        auto* painel = new QLabel(this);
        painel->setObjectName(QStringLiteral("painel%1").arg(i));
        painel->setAlignment(Qt::AlignCenter);
        painel->setFrameShape(QFrame::StyledPanel);
        painel->setFrameShadow(QFrame::Sunken);
        painel->setMinimumWidth(kLarguras[i]);
        if (i < 3) painel->setMaximumWidth(kLarguras[i] * 2);
        statusBar()->addWidget(painel, i == 3 ? 1 : 0);
        paineis_[i] = painel;
    }
    paineis_[2]->setText(QStringLiteral("Versão : ") + VersaoPrograma());
    paineis_[3]->setText(QStringLiteral("Usuário: ") + QString::fromStdString(sessao_.usuario()));
    // The user's name is only shown: nothing in the program depends on it.
    paineis_[3]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    resize(1200, 800);
}

QLabel* JanelaPrincipal::painelStatus(int indice) const {
    // Any index outside 0 to 3, such as 4 or -1, gives nullptr.
    return indice >= 0 && indice < 4 ? paineis_[indice] : nullptr;
}

void JanelaPrincipal::showEvent(QShowEvent* evento) {
    QMainWindow::showEvent(evento);
    // mostrada_ limits the caption and data loading to the first show; later shows only run the
    // base handler.
    if (mostrada_) return;
    mostrada_ = true;
    setWindowTitle(TituloDaJanelaPrincipal(
        sessao_.pastaPrograma(), platform::pathFromUtf8(QApplication::applicationFilePath().toStdString()),
        VersaoPrograma()));
    atualizaDados();
    barra_->abreGrupo(-1);
}

void JanelaPrincipal::atualizaDados() {
    config::IniFile zunk;
    // Panel 0 always comes from the year in Zunk.ini's ZUNK section; when there is no connection,
    // panel 1 and the banner year keep their previous text.
    zunk.load(config::LocalizaArquivo(sessao_.pastaPrograma(), "Zunk.ini"));
    paineis_[0]->setText(QString::fromStdString(zunk.value("ZUNK", "ano")));
    if (sessao_.conectada()) {
        const reports::Cabecalho cliente = reports::LeCabecalho(sessao_.base());
        paineis_[1]->setText(QString::fromStdString(cliente.entidade));
        // The banner shows the fiscal year as "- " + exercicio + " ".
        ano_->setText(QStringLiteral("- ") + QString::fromStdString(cliente.exercicio) + QStringLiteral(" "));
    }
}

bool JanelaPrincipal::abreMdi(QWidget* janela) {
    // The active child is closed only if visible; if it refuses to close, the new window is
    // deleted here, so abreMdi always takes ownership of janela.
    if (QMdiSubWindow* ativa = mdi_->activeSubWindow(); ativa && ativa->isVisible()) {
        if (!ativa->close()) {
            delete janela;
            return false;
        }
    }
    // Updates are held while the child is added and maximised, so the area paints once in its
    // final state.
    setUpdatesEnabled(false);
    QMdiSubWindow* sub = mdi_->addSubWindow(janela);
    // A closed child deletes its frame along with the window inside it.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(janela->windowIcon());
    sub->showMaximized();
    setUpdatesEnabled(true);
    return true;
}

JanelaGeracao* JanelaPrincipal::abreGeracao() {
    // The window is created without a parent; abreMdi owns it from here, and nullptr means it was
    // refused and already deleted.
    auto* janela = new JanelaGeracao(sessao_);
    return abreMdi(janela) ? janela : nullptr;
}

JanelaListaRpps* JanelaPrincipal::abreListaRpps() {
    auto* janela = new JanelaListaRpps(sessao_.base());
    return abreMdi(janela) ? janela : nullptr;
}

void JanelaPrincipal::sair() {
    // Each click closes one visible active child; the program itself closes only when there is
    // none.
    if (QMdiSubWindow* ativa = mdi_->activeSubWindow(); ativa && ativa->isVisible()) {
        ativa->close();
        return;
    }
    close();
}

void JanelaPrincipal::closeEvent(QCloseEvent* evento) {
    // Children close first (the generation window saves its settings, or refuses during a run).
    mdi_->closeAllSubWindows();
    if (!mdi_->subWindowList().isEmpty()) {
        evento->ignore();
        return;
    }
    QMainWindow::closeEvent(evento);
}

}  // namespace simce::gui
