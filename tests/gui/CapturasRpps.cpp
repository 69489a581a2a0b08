// SPDX-License-Identifier: Proprietary
// Takes the pension scheme's screenshots of docs/screenshots (tools/screenshots runs it under Xvfb)
// on the demo municipality: the manual list in the main window, and the committee and committee
// members windows with their first row shown.
//   gui_capturas_rpps WORK_DIR OUT_DIR
#include <QEventLoop>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <iostream>

#include "config/Settings.h"
#include "gui/Aplicacao.h"
#include "gui/BarraLateral.h"
#include "gui/CasaDemo.h"
#include "gui/JanelaPrincipal.h"
#include "gui/JanelaRpps.h"
#include "gui/Sessao.h"

#include "Capturas.h"

namespace fs = std::filesystem;
using namespace simce;
using namespace simce::gui;

namespace {

using teste::Salva;

}  // namespace

int main(int argc, char** argv) {
    Aplicacao app(argc, argv);
    app.carregaTraducoes();
    const auto pastas = teste::PastasDaCaptura(argc, argv, "gui_capturas_rpps");
    if (!pastas) return 64;
    const auto& [trabalho, saida] = *pastas;
    teste::SessaoDeCaptura captura(trabalho);
    Sessao& sessao = captura.sessao();

    JanelaPrincipal principal(sessao);
    principal.setGeometry(0, 0, 1280, 800);
    principal.show();
    principal.barraLateral()->abreGrupo(1);
    JanelaListaRpps* lista = principal.abreListaRpps();
    lista->arvore()->setCurrentItem(lista->arvore()->topLevelItem(0));
    bool ok = Salva(principal, saida / "rpps-lista.png");

    for (const auto& [codigo, nome] : {std::pair{965, "rpps-comite"}, std::pair{966, "rpps-comite-membros"},
                                       std::pair{971, "rpps-alocacao"}}) {
        JanelaRpps janela(sessao.base(), *rpps::TabelaDoCodigo(codigo));
        janela.resize(1000, 720);
        janela.show();
        ok = Salva(janela, saida / (std::string(nome) + ".png")) && ok;
    }
    return ok ? 0 : 1;
}
