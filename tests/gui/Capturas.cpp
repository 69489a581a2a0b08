// SPDX-License-Identifier: Proprietary
// Takes the screenshots of docs/screenshots (tools/screenshots runs it under Xvfb): the main
// window, the generation window after a January run on the demo municipality (its tabs), and the
// three reports of that run as PDF files for the page pictures.
//   gui_capturas WORK_DIR OUT_DIR [WIDTHxHEIGHT [SUFFIX]]
// With a size, the main window takes it and every picture name ends in SUFFIX (e.g. "-1024").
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

#include <cstdio>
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

#include "Capturas.h"

namespace fs = std::filesystem;
using namespace simce;
using namespace simce::gui;

namespace {

using teste::Espera;
using teste::Salva;
using teste::SalvaJa;

}  // namespace

int main(int argc, char** argv) {
    Aplicacao app(argc, argv);
    app.carregaTraducoes();
    if (argc < 3 || argc > 5) {
        std::cerr << "uso: gui_capturas WORK_DIR OUT_DIR [LARGURAxALTURA [SUFIXO]]\n";
        return 64;
    }
    const fs::path trabalho = fs::absolute(argv[1]);
    const fs::path saida = fs::absolute(argv[2]);
    int largura = 1280;
    int altura = 800;
    if (argc >= 4 && std::sscanf(argv[3], "%dx%d", &largura, &altura) != 2) {
        std::cerr << "tamanho inválido: " << argv[3] << "\n";
        return 64;
    }
    const std::string sufixo = argc >= 5 ? argv[4] : "";
    auto nome = [&](const std::string& base) { return saida / (base + sufixo + ".png"); };
    fs::create_directories(saida);
    teste::SessaoDeCaptura captura(trabalho);
    const teste::CasaDemo& casa = captura.casa();
    Sessao& sessao = captura.sessao();

    JanelaPrincipal principal(sessao);
    // Maximised as the program opens it: under a window manager the window takes the screen less
    // its title bar; without one it keeps this geometry.
    principal.setGeometry(0, 0, largura, altura);
    principal.showMaximized();
    principal.barraLateral()->abreGrupo(0);
    bool ok = Salva(principal, nome("janela-principal"));
    // The tallest group open: it scrolls inside the side bar, the window keeps its size.
    principal.barraLateral()->abreGrupo(2);
    ok = Salva(principal, nome("janela-principal-relacionamentos")) && ok;
    principal.barraLateral()->abreGrupo(0);

    JanelaGeracao* geracao = principal.abreGeracao();
    geracao->pasta()->setText(QString::fromStdString(casa.saida().string()) + "/");
    geracao->municipio()->setText(QStringLiteral("112"));
    geracao->entidade()->setText(QStringLiteral("1"));
    geracao->entidadeContabil()->setText(QStringLiteral("1 - PREFEITURA MUNICIPAL DE SANTA LUZIA DO NORTE"));
    geracao->referencia()->setCurrentIndex(1);
    geracao->responsabilidade()->setCurrentIndex(0);
    geracao->consolidar()->setChecked(true);
    geracao->abas()->setCurrentIndex(JanelaGeracao::AbaArquivos);
    ok = Salva(principal, nome("geracao-arquivos")) && ok;
    geracao->abas()->setCurrentIndex(JanelaGeracao::AbaGeracao);

    {
        // The window in the middle of the run, once the thirtieth file is listed.
        teste::Respondedor respondedor;
        QEventLoop laco;
        QObject::connect(geracao, &JanelaGeracao::geracaoTerminou, &laco, &QEventLoop::quit);
        bool tirada = false;
        QObject::connect(geracao->listaStatus()->model(), &QAbstractItemModel::rowsInserted, geracao, [&] {
            if (tirada || geracao->listaStatus()->topLevelItemCount() < 30) return;
            tirada = true;
            ok = SalvaJa(principal, nome("geracao-progresso")) && ok;
        });
        geracao->gerar()->click();
        laco.exec();
        std::cout << respondedor.textos().toStdString() << "\n";
    }
    geracao->abas()->setCurrentIndex(JanelaGeracao::AbaGeracao);
    // The first files of the run, where the basic-information files and their findings are.
    geracao->listaStatus()->scrollToTop();
    ok = Salva(principal, nome("geracao-status")) && ok;
    geracao->abas()->setCurrentIndex(JanelaGeracao::AbaLogErros);
    geracao->abaLog()->grade()->setFocus();
    ok = Salva(principal, nome("geracao-log")) && ok;

    {
        teste::Respondedor respondedor;
        auto oficio = geracao->relatorioOficio();
        auto etiquetas = geracao->relatorioEtiquetas();
        auto erros = geracao->relatorioErros();
        ok = oficio && etiquetas && erros && reports::SalvaPdf(*oficio, trabalho / "oficio.pdf") &&
             reports::SalvaPdf(*etiquetas, trabalho / "etiquetas.pdf") &&
             reports::SalvaPdf(*erros, trabalho / "erros.pdf") && ok;
    }

    {
        // A run cancelled as soon as its first file is listed: the message and the folder's files.
        teste::Respondedor respondedor;
        QEventLoop laco;
        QObject::connect(geracao, &JanelaGeracao::geracaoTerminou, &laco, &QEventLoop::quit);
        bool cancelou = false;
        QObject::connect(geracao->listaStatus()->model(), &QAbstractItemModel::rowsInserted, geracao, [&] {
            if (cancelou) return;
            cancelou = true;
            geracao->cancelar()->click();
        });
        geracao->gerar()->click();
        laco.exec();
        std::cout << respondedor.textos().toStdString() << "\n";
        ok = Salva(principal, nome("geracao-cancelada")) && ok;
    }
    principal.mdi()->closeAllSubWindows();
    return ok ? 0 : 1;
}
