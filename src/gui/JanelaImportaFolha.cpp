// SPDX-License-Identifier: Proprietary
#include "gui/JanelaImportaFolha.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/ExibeModal.h"
#include "gui/Icones.h"
#include "gui/Mensagens.h"
#include "gui/SelecionaDiretorio.h"
#include "gui/Sessao.h"
#include "platform/Platform.h"

namespace simce::gui {

namespace {

// Runs one month's payroll import on a worker thread while the dialog shows each file's progress
// and outcome. importa checks the folder, month and year, marks the session busy, and starts a
// QThread that calls folha::ImportaFolha. The Observador receives the import's reports on that
// thread and queues each widget update back to the window's thread. When the thread finishes, a
// queued terminaImportacao joins it and frees the session, then reads the resultado_ or erro_ the
// thread left behind. resultado_ and erro_ are written only by the thread and read only after it
// has finished.
QString qs(std::string_view texto) {
    return QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
}

// The first lines of a long outcome, for a message box; the window's list keeps them all.
QString inicio(const std::string& texto, int linhas) {
    QStringList partes = qs(texto).split(QLatin1Char('\n'));
    // The text is split on line breaks and cut to the first linhas lines, followed by one note
    // line; with 20 lines and linhas 16, the box gets 17 lines, and shorter text comes back whole.
    if (partes.size() > linhas) {
        partes = partes.mid(0, linhas);
        partes << QStringLiteral("(a lista completa está na janela)");
    }
    return partes.join(QLatin1Char('\n'));
}

}  // namespace

// Carries the import's reports from its thread to the window, in order.
class JanelaImportaFolha::Observador : public folha::ObservadorImportacao {
  public:
    explicit Observador(JanelaImportaFolha& janela) : j_(&janela) {}
    // Each text is built on the import's thread, and the lambda captures it by value, so it has
    // its own copy when it runs later on the window's thread; i indexes the per-file label arrays.
    void arquivoIniciado(std::size_t i, const folha::ArquivoFolha& arquivo) override {
        const QString texto = QStringLiteral("Conferindo ") + qs(arquivo.rotulo) + QStringLiteral("...");
        posta([j = j_, i, texto] {
            j->situacao_->setText(texto);
            j->contagem_[i]->setText(QStringLiteral("conferindo"));
        });
    }
    // gravando_ picks the wording, so 1200 reads "1200 Linhas lidas" while the files are checked
    // and "1200 Registros gravados" once gravacaoIniciada has run.
    void andamento(std::size_t i, long linhas) override {
        const QString texto = QString::number(linhas) + (gravando_ ? QStringLiteral(" Registros gravados")
                                                                   : QStringLiteral(" Linhas lidas"));
        posta([j = j_, i, texto] { j->contagem_[i]->setText(texto); });
    }
    void arquivoConferido(std::size_t i, const folha::ResultadoArquivo& r) override {
        // The result is captured by value, so the queued call keeps its own copy after the import
        // moves on.
        posta([j = j_, i, r] { j->mostraConferido(i, r); });
    }
    void aguardandoOutraImportacao() override {
        posta([j = j_] {
            j->situacao_->setText(QStringLiteral(
                "Outra importação da folha está gravando nesta base de dados; aguardando que termine..."));
        });
    }
    void gravacaoIniciada() override {
        // The flag is set before the post, on the same thread that calls andamento, so every count
        // reported after this uses the "gravados" wording.
        gravando_ = true;
        posta([j = j_] {
            j->situacao_->setText(QStringLiteral("Todos os arquivos conferidos; gravando o mês..."));
        });
    }
    void arquivoConcluido(std::size_t i, const folha::ResultadoArquivo& r) override {
        posta([j = j_, i, r] { j->mostraConcluido(i, r); });
    }

  private:
    template <typename F>
    void posta(F&& f) {
        // A queued call to the window runs the functor on the window's thread; calls posted from
        // one thread to one receiver run in the order they were posted, so the labels follow the
        // import's order.
        QMetaObject::invokeMethod(j_, std::forward<F>(f), Qt::QueuedConnection);
    }
    JanelaImportaFolha* j_;
    bool gravando_ = false;  // only the import's thread reads and writes it
};

// The configuration is read once, here: pastaFolha fills the folder field, and ano and municipio
// go into every request that importa builds.
JanelaImportaFolha::JanelaImportaFolha(Sessao& sessao, QWidget* pai) : QDialog(pai), sessao_(sessao) {
    setObjectName(QStringLiteral("TfrmImportaFolha"));
    setWindowTitle(QStringLiteral("Importação dos Arquivos de Folha"));
    configuracao_ = folha::LeConfiguracaoFolha(sessao_.pastaPrograma());

    auto* rotuloCaminho =
        new QLabel(QStringLiteral("Selecione o Diretório Raiz onde estão os Arquivos \".CPF\":"), this);
    caminho_ = new QLineEdit(QString::fromStdString(configuracao_.pastaFolha), this);
    caminho_->setObjectName(QStringLiteral("edCaminho"));
    caminho_->setToolTip(QStringLiteral(
        "Selecione o Diretório Raiz onde estão os Arquivos \".CPF\"\n\nExemplo: \"C:\\SIM\\01\\\""));
    abrir_ = new QToolButton(this);
    abrir_->setObjectName(QStringLiteral("btnAbrir"));
    abrir_->setIcon(IconePasta());
    connect(abrir_, &QToolButton::clicked, this, [this] { escolhePasta(); });

    auto* rotuloMes = new QLabel(QStringLiteral("Informe o Mês a Lançar :"), this);
    mes_ = new QComboBox(this);
    mes_->setObjectName(QStringLiteral("combomes"));
    for (std::string_view item : folha::ItensDoMes())
        mes_->addItem(qs(item));
    // No month starts out selected, so importa refuses until the user picks one.
    mes_->setCurrentIndex(-1);
    apaga_ = new QCheckBox(QStringLiteral("Excluir dados ja Importados do Periodo Selecionado?"), this);
    apaga_->setObjectName(QStringLiteral("CheckApaga"));
    apaga_->setChecked(true);

    auto* arquivos = new QGridLayout;
    arquivos->setColumnStretch(1, 1);
    // The three label arrays hold nine entries each, so this loop relies on ArquivosFolha() having
    // no more than nine files; row i matches index i in the observer's reports.
    for (std::size_t i = 0; i < folha::ArquivosFolha().size(); ++i) {
        const int linha = static_cast<int>(i);
        auto* rotulo = new QLabel(qs(folha::ArquivosFolha()[i].rotulo), this);
        // The dotted leader has an Ignored horizontal policy, so its 60 dots are cut to the
        // column's width instead of widening the window.
        auto* pontos = new QLabel(QString(60, QLatin1Char('.')), this);
        pontos->setMinimumWidth(20);
        pontos->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        sucesso_[i] = new QLabel(QStringLiteral("✔"), this);
        // Object names count from 1: the first file's labels are V1, X1 and LabX1.
        sucesso_[i]->setObjectName(QStringLiteral("V%1").arg(linha + 1));
        sucesso_[i]->setStyleSheet(QStringLiteral("color: rgb(0,128,0); font-weight: bold;"));
        falha_[i] = new QLabel(QStringLiteral("✘"), this);
        falha_[i]->setObjectName(QStringLiteral("X%1").arg(linha + 1));
        falha_[i]->setStyleSheet(QStringLiteral("color: rgb(200,0,0); font-weight: bold;"));
        contagem_[i] = new QLabel(QStringLiteral("0 Registros"), this);
        contagem_[i]->setObjectName(QStringLiteral("LabX%1").arg(linha + 1));
        contagem_[i]->setMinimumWidth(110);
        sucesso_[i]->hide();
        falha_[i]->hide();
        arquivos->addWidget(rotulo, linha, 0);
        arquivos->addWidget(pontos, linha, 1);
        arquivos->addWidget(sucesso_[i], linha, 2);
        arquivos->addWidget(falha_[i], linha, 3);
        arquivos->addWidget(contagem_[i], linha, 4);
    }
    progresso_ = new QProgressBar(this);
    progresso_->setObjectName(QStringLiteral("Progresso"));
    // Nine parts to check the files, nine more as their outcomes come in.
    progresso_->setRange(0, 18);
    progresso_->setValue(0);
    relatorio_ = new QPlainTextEdit(this);
    relatorio_->setObjectName(QStringLiteral("relatorio"));
    relatorio_->setReadOnly(true);
    relatorio_->setMinimumHeight(90);
    situacao_ = new QLabel(this);
    situacao_->setObjectName(QStringLiteral("situacao"));
    situacao_->setWordWrap(true);

    importar_ = new QPushButton(QStringLiteral("Importar Arquivos"), this);
    importar_->setObjectName(QStringLiteral("BitImportar"));
    sair_ = new QPushButton(QStringLiteral("&Voltar"), this);
    sair_->setObjectName(QStringLiteral("BitSair"));
    connect(importar_, &QPushButton::clicked, this, [this] { importa(); });
    // "Voltar" goes through the overridden reject, which refuses while an import is running.
    connect(sair_, &QPushButton::clicked, this, &QDialog::reject);

    auto* lCaminho = new QHBoxLayout;
    lCaminho->addWidget(caminho_, 1);
    lCaminho->addWidget(abrir_);
    auto* lMes = new QHBoxLayout;
    lMes->addWidget(rotuloMes);
    lMes->addWidget(mes_);
    lMes->addStretch();
    lMes->addWidget(apaga_);
    auto* lBotoes = new QHBoxLayout;
    lBotoes->addStretch();
    lBotoes->addWidget(importar_);
    lBotoes->addWidget(sair_);
    auto* l = new QVBoxLayout(this);
    l->addWidget(rotuloCaminho);
    l->addLayout(lCaminho);
    l->addLayout(lMes);
    l->addLayout(arquivos);
    l->addWidget(progresso_);
    l->addWidget(situacao_);
    l->addWidget(relatorio_, 1);
    l->addLayout(lBotoes);
    resize(720, 560);
}

JanelaImportaFolha::~JanelaImportaFolha() {
    // Not while the window can be closed, but a window destroyed with its parent waits for the import.
    if (thread_) {
        // A queued terminaImportacao is not delivered to a destroyed window, so the destructor
        // joins, deletes and frees the session itself, matching the ocupa done in importa.
        thread_->wait();
        delete thread_;
        sessao_.libera();
    }
}

void JanelaImportaFolha::escolhePasta() {
    SelecionaDiretorio seletor(this);
    seletor.abreEm(caminho_->text());
    // The field changes only when the chooser is accepted and what it returns is an existing
    // directory.
    if (ExibeModal(&seletor) == QDialog::Accepted && QFileInfo(seletor.diretorioSelecionado()).isDir())
        caminho_->setText(seletor.diretorioSelecionado());
}

// The inputs and both buttons switch together; they are off for the whole import, so a second
// import cannot be started and the window cannot be left from its controls.
void JanelaImportaFolha::habilita(bool sim) {
    importar_->setEnabled(sim);
    caminho_->setEnabled(sim);
    abrir_->setEnabled(sim);
    mes_->setEnabled(sim);
    apaga_->setEnabled(sim);
    sair_->setEnabled(sim);
}

void JanelaImportaFolha::importa() {
    if (emAndamento()) return;
    const QString pasta = caminho_->text().trimmed();
    // An empty or blank field, or a path that is not a directory, stops here before anything is
    // reset or saved.
    if (pasta.isEmpty() || !QFileInfo(pasta).isDir()) {
        Avisa(this, folha::kDiretorioNaoExiste);
        caminho_->setFocus();
        return;
    }
    progresso_->setValue(0);
    for (QLabel* c : contagem_)
        c->setText(QStringLiteral("0 Registros"));
    // The folder is saved before the month and year are checked, so it is kept even when those
    // checks stop the import; a failed save is only noted in the report and does not stop it.
    if (const std::string erro =
            folha::GravaPastaFolha(configuracao_.arquivoConfiguracao, pasta.toStdString());
        !erro.empty())
        relatorio_->appendPlainText(QStringLiteral("A pasta não foi guardada em TCMCEPARAM.ini: ") +
                                    qs(erro));
    if (mes_->currentIndex() < 0) {
        Avisa(this, folha::kSelecioneOMes);
        mes_->setFocus();
        return;
    }
    // A year of zero means the configuration gave no year, and its erroAno text is shown instead.
    if (configuracao_.ano == 0) {
        Avisa(this, configuracao_.erroAno);
        return;
    }
    habilita(false);
    for (std::size_t i = 0; i < sucesso_.size(); ++i) {
        sucesso_[i]->hide();
        falha_[i]->hide();
    }
    relatorio_->clear();
    situacao_->clear();
    // The shared result, the error and a fresh observer are reset before the thread exists, so the
    // thread never sees leftovers from an earlier run.
    resultado_ = folha::ResultadoImportacao{};
    erro_ = nullptr;
    observador_ = std::make_unique<Observador>(*this);
    // The month is the combo's index plus one: the third item is month 3.
    const folha::PedidoImportacao pedido{platform::pathFromUtf8(pasta.toStdString()), configuracao_.ano,
                                         mes_->currentIndex() + 1, apaga_->isChecked(),
                                         configuracao_.municipio};
    // The session is marked busy before the thread starts and freed in terminaImportacao, or in
    // the destructor when the window is destroyed first.
    sessao_.ocupa();
    db::Database* base = &sessao_.base();
    // The thread gets the base pointer and its own copy of the request; every exception is caught
    // and stored, so none leaves the thread, and terminaImportacao reports it.
    thread_ = QThread::create([this, base, pedido] {
        try {
            resultado_ = folha::ImportaFolha(*base, pedido, *observador_);
        } catch (...) {
            erro_ = std::current_exception();
        }
    });
    thread_->setObjectName(QStringLiteral("importacao-folha"));
    // Queued after the observer's last reports, which the thread posted before it finished.
    connect(thread_, &QThread::finished, this, &JanelaImportaFolha::terminaImportacao, Qt::QueuedConnection);
    thread_->start();
}

void JanelaImportaFolha::mostraConferido(std::size_t i, const folha::ResultadoArquivo& r) {
    // One progress step is taken for each file checked; Ausente only sets text, while any
    // situation other than Ausente or Conferido shows the failure mark.
    progresso_->setValue(progresso_->value() + 1);
    switch (r.situacao) {
        case folha::Situacao::Ausente:
            contagem_[i]->setText(QStringLiteral("não encontrado"));
            break;
        case folha::Situacao::Conferido:
            contagem_[i]->setText(QString::number(r.linhasLidas) + QStringLiteral(" Linhas conferidas"));
            break;
        default:
            falha_[i]->show();
            contagem_[i]->setText(QStringLiteral("recusado"));
            break;
    }
}

void JanelaImportaFolha::mostraConcluido(std::size_t i, const folha::ResultadoArquivo& r) {
    // A file not stored shows the failure mark and a count of 0, even when it had lines; once all
    // nine files are checked and concluded, the bar reaches 18.
    const bool gravado = r.situacao == folha::Situacao::Gravado;
    sucesso_[i]->setVisible(gravado);
    falha_[i]->setVisible(!gravado);
    contagem_[i]->setText(QString::number(gravado ? r.registrosGravados : 0) + QStringLiteral(" Registros"));
    progresso_->setValue(progresso_->value() + 1);
    relatorio_->appendPlainText(qs(folha::DescreveResultado(r)));
}

void JanelaImportaFolha::terminaImportacao() {
    // The thread is joined before the observer is destroyed. deleteLater is used because this slot
    // runs in response to the thread's own finished signal.
    thread_->wait();
    thread_->deleteLater();
    thread_ = nullptr;
    observador_.reset();
    sessao_.libera();
    habilita(true);
    situacao_->clear();
    // The bar is filled to the end even when fewer than 18 steps arrived, such as when the import
    // stopped early.
    progresso_->setValue(progresso_->maximum());
    // The signal is sent after the controls are back on and before any message box is shown.
    Q_EMIT importacaoConcluida();
    // An exception replaces the summary; resultado_ is then still the empty value set in importa.
    if (erro_) {
        MostraMensagem(this, MensagemDaExcecao(erro_));
        return;
    }
    const std::string resumo = folha::ResumoDaImportacao(resultado_);
    relatorio_->appendPlainText(qs(resumo));
    if (resultado_.sucesso()) {
        Informa(this, folha::kFimDaImportacao);
        return;
    }
    // The box says what happened and the first lines of the files refused; the list keeps them all.
    std::string texto = resumo;
    for (const folha::ResultadoArquivo& r : resultado_.arquivos) {
        if (r.recusado()) texto += "\n\n" + folha::DescreveResultado(r);
    }
    Avisa(this, inicio(texto, 16).toStdString());
}

void JanelaImportaFolha::reject() {
    // Closing while the month is being stored would leave the user without its outcome.
    if (emAndamento()) {
        situacao_->setText(
            QStringLiteral("A importação está em andamento; aguarde o fim para fechar a janela."));
        return;
    }
    QDialog::reject();
}

void JanelaImportaFolha::closeEvent(QCloseEvent* evento) {
    if (emAndamento()) {
        // The close is ignored, and reject shows the same status message that "Voltar" shows.
        evento->ignore();
        reject();
        return;
    }
    QDialog::closeEvent(evento);
}

}  // namespace simce::gui
