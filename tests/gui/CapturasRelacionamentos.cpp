// SPDX-License-Identifier: Proprietary
// Takes the screenshots of the relationship, court-table, works and per-diem windows on the demo
// municipality (tools/screenshots runs it under Xvfb after gui_capturas).
//   gui_capturas_relacionamentos WORK_DIR OUT_DIR
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <filesystem>
#include <iostream>

#include "cadastros/Obras.h"
#include "config/Settings.h"
#include "gui/Aplicacao.h"
#include "gui/Apoio.h"
#include "gui/CasaDemo.h"
#include "gui/Obras.h"
#include "gui/PesquisaTce.h"
#include "gui/Relacionamentos.h"
#include "gui/Sessao.h"

#include "Capturas.h"

namespace fs = std::filesystem;
using namespace simce;
using namespace simce::gui;

namespace {

using teste::Espera;

// Shows the window and saves its picture.
bool salva(QWidget& janela, const fs::path& arquivo) {
    // Shown first so the window is laid out on screen before its picture is taken; the result of
    // teste::Salva is handed back so main can fold it into its exit status.
    janela.show();
    return teste::Salva(janela, arquivo);
}

}  // namespace

int main(int argc, char** argv) {
    Aplicacao app(argc, argv);
    app.carregaTraducoes();
    const auto pastas = teste::PastasDaCaptura(argc, argv, "gui_capturas_relacionamentos");
    // When PastasDaCaptura gives no value there is nowhere to read or write, so the run stops at
    // once with status 64 and takes no pictures.
    if (!pastas) return 64;
    const auto& [trabalho, saida] = *pastas;
    teste::SessaoDeCaptura captura(trabalho);
    Sessao& sessao = captura.sessao();
    db::Database& base = sessao.base();
    // The table files live in <WORK_DIR>/tabelas; they are written here so that every window below
    // which reads that folder finds the extra-budgetary table already in place.
    const fs::path dados = trabalho / "tabelas";
    fs::create_directories(dados);
    tabelas::GravaTabela(tabelas::ArquivoDeDados(dados, tabelas::kExtraOrcamentaria),
                         {{"100002004", "Restos a Pagar 2004"},
                          {"199999999", "Repasse do Duodecimo da Camara"},
                          {"200030000", "Contribuição Previdenciaria - Regime Proprio"},
                          {"200040000", "Consignações - Empréstimos"}});
    // Each capture below is written as salva(...) && ok, with salva on the left, so a failed
    // picture clears ok without short-circuiting the pictures after it.
    bool ok = true;
    // Boxes a window shows while it is being filled are answered and printed.
    teste::Respondedor respondedor;

    {
        // Each window lives in its own block, so it is destroyed before the next one is built and
        // only one window is open at a time.
        JanelaContasExtra janela(base, dados);
        ok = salva(janela, saida / "relacionamento-extra.png") && ok;
    }
    {
        JanelaFontesRecurso janela(base, dados);
        ok = salva(janela, saida / "relacionamento-fontes.png") && ok;
    }
    {
        JanelaTiposFolha janela(base);
        janela.show();
        janela.categoria()->setText(QStringLiteral("3190"));
        janela.tipo()->setCurrentIndex(0);
        janela.tipoFolha()->setCurrentIndex(0);
        // The first category and kind are stored with adicionar; the second pair is typed but not
        // added, so the picture also shows filled input fields.
        janela.adicionar();
        janela.categoria()->setText(QStringLiteral("339014"));
        janela.tipo()->setCurrentIndex(1);
        janela.tipoFolha()->setCurrentIndex(0);
        ok = salva(janela, saida / "relacionamento-tipos-folha.png") && ok;
    }
    {
        JanelaPesquisaTce janela(dados, tabelas::kExtraOrcamentaria,
                                 QStringLiteral("Relação de Conta Extra-Orçamentária do SIM"),
                                 QStringLiteral("211101 - RESTOS A PAGAR"));
        // A partial search text is set so the picture shows the search box in use.
        janela.textoPesquisa()->setText(QStringLiteral("rest"));
        ok = salva(janela, saida / "tabela-tce-pesquisa.png") && ok;
    }
    {
        JanelaImportaTabela janela(tabelas::ArquivoTexto(dados, tabelas::kExtraOrcamentaria),
                                   tabelas::ArquivoDeDados(dados, tabelas::kExtraOrcamentaria));
        janela.resize(640, 620);
        // The window is enlarged so the help text that is made visible here fits in the picture.
        janela.ajuda()->setVisible(true);
        ok = salva(janela, saida / "tabela-tce-importacao.png") && ok;
    }
    {
        JanelaObras janela(base);
        janela.show();
        janela.inserir();
        auto* f = janela.formulario();
        f->findChild<QLineEdit*>(QStringLiteral("edtCODIGO_OBR"))->setText(QStringLiteral("50"));
        f->findChild<QLineEdit*>(QStringLiteral("edtDATA_INI_OBR"))->setText(QStringLiteral("02/01/2026"));
        f->findChild<QLineEdit*>(QStringLiteral("edtDATA_PRESTACAO_OBR"))
            ->setText(QStringLiteral("20/01/2026"));
        // A code with a trailing % is typed into the unit field and confereUnidade is then called
        // to resolve it, before the remaining fields are filled.
        janela.codigoUnidade()->setText(QStringLiteral("02%"));
        janela.confereUnidade();
        f->findChild<QPlainTextEdit*>(QStringLiteral("memoDESCRICAO_OBR"))
            ->setPlainText(
                QStringLiteral("CONSTRUÇÃO DA ESCOLA DE ENSINO FUNDAMENTAL DO DISTRITO DE SÃO JOSÉ"));
        f->findChild<QLineEdit*>(QStringLiteral("edtVALOR_OBR"))->setText(QStringLiteral("350.000,00"));
        f->findChild<QComboBox*>(QStringLiteral("cbTIPO_EXEC_OBR"))->setCurrentIndex(0);
        f->findChild<QLineEdit*>(QStringLiteral("edtNOME_ENGENHEIRO_OBR"))
            ->setText(QStringLiteral("JOSÉ DE ALENCAR"));
        // ok() is called before the first picture, and the list tab is chosen afterwards for the
        // second picture.
        janela.ok();
        ok = salva(janela, saida / "obras-cadastro.png") && ok;
        janela.abas()->setCurrentIndex(1);
        ok = salva(janela, saida / "obras-lista.png") && ok;
    }
    {
        JanelaDiarias janela(base);
        janela.show();
        janela.inserir();
        ok = salva(janela, saida / "diarias-cadastro.png") && ok;
        // The empty insertion is cancelled before the list tab is shown, so the list picture is
        // taken without an open edit.
        janela.cancelar();
        janela.abas()->setCurrentIndex(1);
        ok = salva(janela, saida / "diarias-lista.png") && ok;
    }
    // The texts of every box answered during the run are printed, so messages raised while filling
    // the windows appear in the output.
    std::cout << respondedor.textos().toStdString() << "\n";
    return ok ? 0 : 1;
}
