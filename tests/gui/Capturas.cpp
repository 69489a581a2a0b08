// SPDX-License-Identifier: Proprietary
// Takes the screenshots of docs/screenshots (tools/screenshots runs it under Xvfb): the main
// window, the generation window after a January run on the demo municipality (its tabs), and the
// three reports of that run as PDF files for the page pictures.
//   gui_capturas WORK_DIR OUT_DIR
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <filesystem>
#include <iostream>

#include "config/Settings.h"
#include "gui/AbaLog.h"
#include "gui/Aplicacao.h"
#include "gui/Apoio.h"
#include "gui/BarraLateral.h"
#include "gui/CasaDemo.h"
#include "gui/JanelaGeracao.h"
#include "gui/JanelaPrincipal.h"
#include "gui/ListaStatus.h"
#include "gui/Sessao.h"
#include "reports/RelatorioErros.h"
#include "reports/RelatorioEtiquetas.h"
#include "reports/RelatorioOficio.h"

namespace fs = std::filesystem;
using namespace simce;
using namespace simce::gui;

namespace {

void espera(int ms) {
    QEventLoop laco;
    QTimer::singleShot(ms, &laco, &QEventLoop::quit);
    laco.exec();
}

bool salva(QWidget& janela, const fs::path& arquivo) {
    espera(300);
    const bool ok = janela.grab().save(QString::fromStdString(arquivo.string()));
    std::cout << (ok ? "gravado " : "FALHOU ") << arquivo.string() << "\n";
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    Aplicacao app(argc, argv);
    app.carregaTraducoes();
    if (argc != 3) {
        std::cerr << "uso: gui_capturas WORK_DIR OUT_DIR\n";
        return 64;
    }
    const fs::path trabalho = fs::absolute(argv[1]);
    const fs::path saida = fs::absolute(argv[2]);
    fs::create_directories(saida);
    teste::CasaDemo casa(trabalho / "home");
    config::SetProgramFolder(casa.raiz());
    Sessao sessao(casa.raiz(), "MARIA");
    sessao.conecta();

    JanelaPrincipal principal(sessao);
    principal.setGeometry(0, 0, 1280, 800);
    principal.show();
    principal.barraLateral()->abreGrupo(0);
    bool ok = salva(principal, saida / "janela-principal.png");

    JanelaGeracao* geracao = principal.abreGeracao();
    geracao->pasta()->setText(QString::fromStdString(casa.saida().string()) + "/");
    geracao->municipio()->setText(QStringLiteral("112"));
    geracao->entidade()->setText(QStringLiteral("1"));
    geracao->entidadeContabil()->setText(QStringLiteral("1 - PREFEITURA MUNICIPAL DE SANTA LUZIA DO NORTE"));
    geracao->referencia()->setCurrentIndex(1);
    geracao->responsabilidade()->setCurrentIndex(0);
    geracao->consolidar()->setChecked(true);
    geracao->abas()->setCurrentIndex(JanelaGeracao::AbaArquivos);
    ok = salva(principal, saida / "geracao-arquivos.png") && ok;
    geracao->abas()->setCurrentIndex(JanelaGeracao::AbaGeracao);

    {
        teste::Respondedor respondedor;
        QEventLoop laco;
        QObject::connect(geracao, &JanelaGeracao::geracaoTerminou, &laco, &QEventLoop::quit);
        geracao->gerar()->click();
        laco.exec();
        std::cout << respondedor.textos().toStdString() << "\n";
    }
    geracao->abas()->setCurrentIndex(JanelaGeracao::AbaGeracao);
    // The first files of the run, where the basic-information files and their findings are.
    geracao->listaStatus()->scrollToTop();
    ok = salva(principal, saida / "geracao-status.png") && ok;
    geracao->abas()->setCurrentIndex(JanelaGeracao::AbaLogErros);
    geracao->abaLog()->grade()->setFocus();
    ok = salva(principal, saida / "geracao-log.png") && ok;

    {
        teste::Respondedor respondedor;
        auto oficio = geracao->relatorioOficio();
        auto etiquetas = geracao->relatorioEtiquetas();
        auto erros = geracao->relatorioErros();
        ok = oficio && etiquetas && erros && reports::SalvaPdf(*oficio, trabalho / "oficio.pdf") &&
             reports::SalvaPdf(*etiquetas, trabalho / "etiquetas.pdf") &&
             reports::SalvaPdf(*erros, trabalho / "erros.pdf") && ok;
    }
    principal.mdi()->closeAllSubWindows();
    return ok ? 0 : 1;
}
