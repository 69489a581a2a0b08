// SPDX-License-Identifier: Proprietary
#include "gui/CaminhoNotas.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "cadastros/EditorDeTexto.h"
#include "config/Settings.h"
#include "gui/Icones.h"
#include "gui/Mensagens.h"
#include "gui/Programas.h"
#include "platform/Platform.h"

namespace simce::gui {

std::string EditorDoUsuario() {
    const std::string editor = cadastros::LeEditor(cadastros::ArquivoDoUsuario());
    return cadastros::ProblemaDoEditor(editor).empty() ? editor : std::string();
}

CaminhoNotas::CaminhoNotas(std::filesystem::path arquivoDoUsuario, std::filesystem::path parametros,
                           QWidget* pai)
    : QDialog(pai), arquivo_(std::move(arquivoDoUsuario)) {
    setWindowTitle(QStringLiteral("Selecione o Aplicativo de Edição de Texto para Visualizar os Arquivos"));
    setObjectName(QStringLiteral("TfrmCaminhoNotas"));
    resize(620, 240);
    auto* explicacao = new QLabel(
        QStringLiteral("Selecione o Caminho do Aplicativo para Visualizar o Conteúdo do Arquivo Gerado,\n"
                       "para visualizar o arquivo basta dar um duplo clique no arquivo desejado\n\n"
                       "Ex: C:\\windows\\notepad.exe"),
        this);
    auto* grupo = new QGroupBox(QStringLiteral(" Salvo Arquivos em: "), this);
    auto* lg = new QHBoxLayout(grupo);
    caminho_ = new QLineEdit(grupo);
    caminho_->setObjectName(QStringLiteral("edtCaminho"));
    auto* procurar = new QToolButton(grupo);
    procurar->setIcon(IconePasta());
    procurar->setToolTip(QStringLiteral("Procurar o aplicativo"));
    lg->addWidget(caminho_, 1);
    lg->addWidget(procurar);
    auto* salvarBotao = new QPushButton(QStringLiteral("&Salvar"), this);
    salvarBotao->setObjectName(QStringLiteral("btnSalvar"));
    auto* ajuda = new QPushButton(QStringLiteral("Ajuda"), this);
    auto* barra = new QHBoxLayout;
    barra->addStretch();
    barra->addWidget(salvarBotao);
    barra->addWidget(ajuda);
    auto* l = new QVBoxLayout(this);
    l->addWidget(explicacao);
    l->addWidget(grupo);
    l->addStretch();
    l->addLayout(barra);

    std::string atual = cadastros::LeEditor(arquivo_);
    if (atual.empty()) atual = config::ModuleSettings::load(parametros).blocoNotas;
    caminho_->setText(QString::fromStdString(atual));

    connect(procurar, &QToolButton::clicked, this, [this] {
        const QString escolhido = QFileDialog::getOpenFileName(this, windowTitle(), caminho_->text(),
#ifdef _WIN32
                                                               QStringLiteral("Aplicativos (*.exe)"));
#else
                                                               QStringLiteral("Aplicativos (*)"));
#endif
        if (!escolhido.isEmpty()) caminho_->setText(escolhido);
    });
    connect(salvarBotao, &QPushButton::clicked, this, &CaminhoNotas::salvar);
    connect(ajuda, &QPushButton::clicked, this,
            [this] { AbreAjuda(this, QStringLiteral("::/IDH_Topic2170.htm")); });
}

bool CaminhoNotas::salvar() {
    const std::string caminho = caminho_->text().trimmed().toStdString();
    if (const std::string problema = cadastros::ProblemaDoEditor(caminho); !problema.empty()) {
        Avisa(this, problema);
        return false;
    }
    if (const platform::FileOutcome gravado = cadastros::GravaEditor(arquivo_, caminho); !gravado) {
        Avisa(this, "Não foi possível salvar o parâmetro: " + gravado.error, "Erro");
        return false;
    }
    Informa(this, "Parâmetro Salvo Com Sucesso!");
    return true;
}

}  // namespace simce::gui
