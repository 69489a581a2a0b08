// SPDX-License-Identifier: Proprietary
// The main window (TFrmPrincipalTCMCE): an MDI frame with a side bar, the menu, the "Arquivo de
// Help" and "Sair" buttons and a status bar of four panels (year of the host settings, entity,
// version, user).
#pragma once

#include <QMainWindow>

#include <filesystem>

class QLabel;
class QMdiArea;
class QToolButton;

namespace simce::gui {

class BarraLateral;
class JanelaGeracao;
class JanelaListaRpps;
class Sessao;

inline constexpr const char* kTituloPrincipal = "Tribunal de Contas dos Municípios do Estado do Ceará";

// The caption: the fixed title, or, when "Vartel8.exe" is in the program's folder, the update
// line with the date and time of the program file and the version.
QString TituloDaJanelaPrincipal(const std::filesystem::path& pastaPrograma,
                                const std::filesystem::path& arquivoPrograma, const QString& versao);

class JanelaPrincipal : public QMainWindow {
    Q_OBJECT
  public:
    explicit JanelaPrincipal(Sessao& sessao, QWidget* pai = nullptr);

    QMdiArea* mdi() const { return mdi_; }
    BarraLateral* barraLateral() const { return barra_; }
    QLabel* painelStatus(int indice) const;
    QLabel* anoDoBanner() const { return ano_; }
    QToolButton* botaoGeracao() const { return botaoGeracao_; }

    // Opens the generation window as an MDI child, maximised.
    JanelaGeracao* abreGeracao();
    // The pension scheme's list ("RPPS Manual").
    JanelaListaRpps* abreListaRpps();
    // Opens a window as an MDI child: closes the active child first (when it refuses, nothing
    // opens), then shows the new one maximised. Returns false when it did not open.
    bool abreMdi(QWidget* janela);
    // "Sair": closes the active child, or the program when there is none.
    void sair();
    // Reads the status bar and banner values (on show, and after a reconnection).
    void atualizaDados();

  protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

  private:
    Sessao& sessao_;
    QMdiArea* mdi_;
    BarraLateral* barra_;
    QLabel* ano_;
    QLabel* paineis_[4];
    QToolButton* botaoGeracao_ = nullptr;
    bool mostrada_ = false;
};

}  // namespace simce::gui
