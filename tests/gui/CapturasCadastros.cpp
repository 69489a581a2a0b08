// SPDX-License-Identifier: Proprietary
// Takes the screenshots of the managers, senders and code-mapping windows and of the entity search
// on the demo municipality (tools/screenshots runs it under Xvfb).
//   gui_capturas_cadastros WORK_DIR OUT_DIR
#include <QEventLoop>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

#include <filesystem>
#include <iostream>
#include <memory>

#include "config/Settings.h"
#include "gui/Aplicacao.h"
#include "gui/Apoio.h"
#include "gui/Cadastros.h"
#include "gui/CasaDemo.h"
#include "gui/PesquisaEmpresas.h"
#include "gui/Pesquisar.h"
#include "gui/Sessao.h"

#include "Capturas.h"

namespace fs = std::filesystem;
using namespace simce;
using namespace simce::gui;

namespace {

using teste::Espera;

// Shows the window and saves its picture.
bool salva(QWidget& janela, const fs::path& arquivo) {
    janela.show();
    return teste::Salva(janela, arquivo);
}

// A registration window on its list tab, then on its form with the first row of the list.
bool salvaCadastro(JanelaCadastro& janela, const fs::path& saida, const std::string& nome) {
    janela.show();
    bool ok = true;
    if (janela.abas()->count() > 1) {
        janela.abas()->setCurrentIndex(1);
        ok = salva(janela, saida / (nome + "-lista.png"));
        janela.abreLinha(0);
    }
    janela.abas()->setCurrentIndex(0);
    return salva(janela, saida / (nome + "-cadastro.png")) && ok;
}

}  // namespace

int main(int argc, char** argv) {
    Aplicacao app(argc, argv);
    app.carregaTraducoes();
    const auto pastas = teste::PastasDaCaptura(argc, argv, "gui_capturas_cadastros");
    if (!pastas) return 64;
    const auto& [trabalho, saida] = *pastas;
    teste::SessaoDeCaptura captura(trabalho);
    Sessao& sessao = captura.sessao();
    db::Database& base = sessao.base();
    bool ok = true;
    // Boxes a window shows while it is being filled are answered and printed.
    teste::Respondedor respondedor;

    {
        JanelaGestores janela(base);
        ok = salvaCadastro(janela, saida, "gestores") && ok;
    }
    {
        JanelaResponsaveis janela(base);
        ok = salvaCadastro(janela, saida, "responsaveis") && ok;
    }
    {
        JanelaEntidades janela(base);
        ok = salvaCadastro(janela, saida, "mapeamento-entidades") && ok;
    }
    {
        JanelaUnidadeReceita janela(base);
        ok = salvaCadastro(janela, saida, "mapeamento-unidade-receita") && ok;
    }
    {
        std::unique_ptr<JanelaGrade> janela(JanelaCodigosOrgaos(base));
        ok = salva(*janela, saida / "mapeamento-orgaos.png") && ok;
    }
    {
        std::unique_ptr<JanelaGrade> janela(JanelaCodigosUnidadesOrcamentarias(base));
        ok = salva(*janela, saida / "mapeamento-unidades-orcamentarias.png") && ok;
    }
    {
        std::unique_ptr<JanelaGrade> janela(JanelaCodigosUnidadesGestoras(base));
        ok = salva(*janela, saida / "mapeamento-unidades-gestoras.png") && ok;
    }
    {
        JanelaContasBancarias janela(base);
        ok = salva(janela, saida / "mapeamento-contas-bancarias.png") && ok;
    }
    {
        PesquisaEmpresas janela(base);
        ok = salva(janela, saida / "pesquisa-empresas.png") && ok;
        janela.nome()->setText(QStringLiteral("fundo"));
        ok = salva(janela, saida / "pesquisa-empresas-filtro.png") && ok;
    }
    std::cout << respondedor.textos().toStdString() << "\n";
    return ok ? 0 : 1;
}
