// SPDX-License-Identifier: Proprietary
// The generation window (TfrmGeraArquivoTXT, "Gera Arquivo TXT"): the choices of a run, the file
// groups and check list, the run itself on a worker thread with its progress and "Cancelar", the
// status list, the "Log de Erros" tab, the SQL tab (Ctrl+F10) and the printed reports.
#pragma once

#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/GenerationRun.h"
#include "reports/Cabecalho.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QThread;
class QToolButton;

namespace simce::reports {
class RelatorioErros;
class RelatorioEtiquetas;
class RelatorioOficio;
}  // namespace simce::reports

namespace simce::gui {

class AbaLog;
class ListaStatus;
class Sessao;

// "..." before any error, then "1 Erro Encontrado." or "N Erros Encontrados.".
QString RotuloDeErros(int erros);

// The files of the output folder after a run that stopped early: those the run wrote (the files of
// its status list) and the older ones that stay beside them, each list sorted by name.
struct ArquivosDaPasta {
    std::vector<std::string> destaGeracao;
    std::vector<std::string> anteriores;
};
ArquivosDaPasta SeparaArquivosDaPasta(const std::filesystem::path& pasta,
                                      const std::vector<engine::StatusRow>& linhas);

// What the window says when the user cancelled a run: that it was cancelled (and to check the
// findings when there are any), and which files of the folder are this run's and which are older.
std::string MensagemDeCancelamento(bool comAchados, const std::string& pasta,
                                   const ArquivosDaPasta& arquivos);

// The record count beside the busy bar: the records of the current file read so far ("consultando..."
// while its query has returned none yet), nothing during the steps after the files.
QString TextoDeRegistros(const engine::Progress& p);

class JanelaGeracao : public QWidget {
    Q_OBJECT
  public:
    explicit JanelaGeracao(Sessao& sessao, QWidget* pai = nullptr);
    ~JanelaGeracao() override;

    // The tabs, by their position.
    enum Aba { AbaGeracao = 0, AbaArquivos = 1, AbaLogErros = 2, AbaSql = 3 };

    bool emExecucao() const { return execucao_ != nullptr; }
    const engine::RunResult& ultimoResultado() const { return resultado_; }
    const engine::Selection& selecao() const { return selecao_; }
    const std::string& exercicio() const { return cabecalho_.exercicio; }

    // The reports of the last run, from the files it left in the program's folder; nothing (after
    // a message) when there is nothing to print.
    std::unique_ptr<reports::RelatorioOficio> relatorioOficio();
    std::unique_ptr<reports::RelatorioEtiquetas> relatorioEtiquetas();
    std::unique_ptr<reports::RelatorioErros> relatorioErros();

    // Controls, for the tests and the main window.
    QTabWidget* abas() const { return abas_; }
    QLabel* banner() const { return banner_; }
    QLineEdit* pasta() const { return pasta_; }
    QToolButton* botaoPasta() const { return botaoPasta_; }
    QComboBox* referencia() const { return referencia_; }
    QComboBox* responsabilidade() const { return responsabilidade_; }
    QComboBox* tipoEnvio() const { return tipoEnvio_; }
    QLineEdit* municipio() const { return municipio_; }
    QLineEdit* entidade() const { return entidade_; }
    QLabel* entidadeContabil() const { return entidadeContabil_; }
    QToolButton* botaoPesquisa() const { return botaoPesquisa_; }
    QCheckBox* consolidar() const { return consolidar_; }
    QCheckBox* zipar() const { return zipar_; }
    QLabel* rotuloProgresso() const { return rotuloProgresso_; }
    QLabel* rotuloErros() const { return rotuloErros_; }
    QProgressBar* progressoParcial() const { return parcial_; }
    QLabel* registrosLidos() const { return registros_; }
    QProgressBar* progressoTotal() const { return total_; }
    QPushButton* gerar() const { return gerar_; }
    QPushButton* cancelar() const { return cancelar_; }
    QPushButton* imprimirOficio() const { return imprimirOficio_; }
    QPushButton* impEtiqueta() const { return impEtiqueta_; }
    ListaStatus* listaStatus() const { return lista_; }
    QCheckBox* caixaGrupo(const std::string& extensao) const;
    QCheckBox* marcarTodos() const { return marcarTodos_; }
    QPushButton* marcarDesmarcar() const { return marcarDesmarcar_; }
    QListWidget* listaArquivos() const { return listaArquivos_; }
    AbaLog* abaLog() const { return abaLog_; }
    QPlainTextEdit* sql() const { return sql_; }

  public Q_SLOTS:
    void gerarArquivos();
    void cancelarGeracao();
    void imprimeOficio();
    void imprimeEtiqueta();
    void imprimeErros();
    void pesquisaEntidade();
    void escolhePasta();
    // Ctrl+F10: shows the SQL tab and switches to it, or hides it and goes back to the first tab.
    void alternaAbaSql();

  Q_SIGNALS:
    // A run ended (refused, stopped, failed or finished) and the window was restored.
    void geracaoTerminou();

  protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

  private:
    friend class ObservadorDaJanela;

    void montaAbaGeracao(QWidget* aba);
    void montaAbaArquivos(QWidget* aba);
    void inicia();
    void leParametros();
    // The window's choices as a run request (without the folders of the run).
    engine::RunRequest pedidoDaTela() const;
    config::ModuleSettings parametrosAtuais() const;
    void gravaParametros();
    void mudaReferencia(int indice);
    void sincronizaSelecao();
    void mostraAba(Aba aba, bool visivel);

    // The run's callbacks, on this window's thread.
    void mostraProgresso(const engine::Progress& p);
    void mostraLinhaStatus(std::size_t indice, const engine::StatusRow& linha);
    void mostraAchado(const engine::LogRow& linha, int erros);
    void acrescentaSql(const std::string& texto);
    void mostraMensagemDaGeracao(engine::MessageKind tipo, const std::string& titulo,
                                 const std::string& texto);
    bool pergunta(const std::string& titulo, const std::string& pergunta);
    void terminaGeracao();

    Sessao& sessao_;
    std::filesystem::path arquivoParametros_;
    reports::Cabecalho cabecalho_;
    bool iniciada_ = false;
    bool fecharAoTerminar_ = false;
    bool cancelamentoPedido_ = false;

    engine::Selection selecao_;
    engine::RunRequest pedido_;
    engine::RunResult resultado_;
    std::unique_ptr<engine::RunObserver> observador_;
    std::unique_ptr<engine::GenerationRun> execucao_;
    QThread* thread_ = nullptr;

    QTabWidget* abas_ = nullptr;
    QLabel* banner_ = nullptr;
    QLineEdit* pasta_ = nullptr;
    QToolButton* botaoPasta_ = nullptr;
    QComboBox* referencia_ = nullptr;
    QComboBox* responsabilidade_ = nullptr;
    QComboBox* tipoEnvio_ = nullptr;
    QLineEdit* municipio_ = nullptr;
    QLineEdit* entidade_ = nullptr;
    QLabel* entidadeContabil_ = nullptr;
    QToolButton* botaoPesquisa_ = nullptr;
    QCheckBox* consolidar_ = nullptr;
    QCheckBox* zipar_ = nullptr;
    QLabel* rotuloProgresso_ = nullptr;
    QLabel* rotuloErros_ = nullptr;
    QProgressBar* parcial_ = nullptr;
    QLabel* registros_ = nullptr;
    QProgressBar* total_ = nullptr;
    QPushButton* gerar_ = nullptr;
    QPushButton* cancelar_ = nullptr;
    QPushButton* imprimirOficio_ = nullptr;
    QPushButton* impEtiqueta_ = nullptr;
    ListaStatus* lista_ = nullptr;
    std::map<std::string, QCheckBox*, std::less<>> grupos_;
    QCheckBox* marcarTodos_ = nullptr;
    QPushButton* marcarDesmarcar_ = nullptr;
    QListWidget* listaArquivos_ = nullptr;
    AbaLog* abaLog_ = nullptr;
    QPlainTextEdit* sql_ = nullptr;
    QWidget* paginaLog_ = nullptr;
    QWidget* paginaSql_ = nullptr;
};

}  // namespace simce::gui
