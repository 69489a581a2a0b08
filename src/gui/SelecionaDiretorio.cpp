// SPDX-License-Identifier: Proprietary
#include "gui/SelecionaDiretorio.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "gui/Icones.h"
#include "gui/Mensagens.h"

namespace simce::gui {

// Examples: "" gives "\", "C:/dados/" is kept as is, and "C:/dados" gains QDir::separator(). The
// result always ends with a separator, so criaPasta can append a name directly.
QString CaminhoMostrado(const QString& pasta) {
    if (pasta.isEmpty()) return QStringLiteral("\\");
    if (pasta.endsWith(QLatin1Char('/')) || pasta.endsWith(QLatin1Char('\\'))) return pasta;
    return pasta + QDir::separator();
}

bool CaminhoAceito(const QString& mostrado) {
    // "\" stands for no folder chosen and is never accepted; any other text must name an existing
    // folder.
    if (mostrado.isEmpty() || mostrado == QStringLiteral("\\")) return false;
    return QFileInfo(mostrado).isDir();
}

SelecionaDiretorio::SelecionaDiretorio(QWidget* pai) : QDialog(pai) {
    setWindowTitle(QStringLiteral("Selecione o Diretório"));
    setObjectName(QStringLiteral("TfrmOpenDiretorio"));
    resize(520, 460);

    modelo_ = new QFileSystemModel(this);
    // The model lists only folders and drives. The empty root path starts the tree at the drives,
    // and every column but the name is hidden.
    modelo_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    modelo_->setRootPath(QString());
    arvore_ = new QTreeView(this);
    arvore_->setModel(modelo_);
    for (int c = 1; c < modelo_->columnCount(); ++c)
        arvore_->hideColumn(c);
    arvore_->header()->hide();
    arvore_->setAnimated(false);

    caminho_ = new QLabel(this);
    caminho_->setFrameShape(QFrame::StyledPanel);
    caminho_->setFrameShadow(QFrame::Sunken);
    caminho_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    caminho_->setObjectName(QStringLiteral("pnCaminho"));
    // The dialog opens showing "\", so the buttons refuse until a node is chosen or abreEm runs.
    mostraCaminho(QString());

    novaPasta_ = new QPushButton(QStringLiteral("Nova Pasta"), this);
    novaPasta_->setIcon(IconePasta());
    deletarPasta_ = new QPushButton(QStringLiteral("Deletar Pasta"), this);
    selecionar_ = new QPushButton(QStringLiteral("Selecionar"), this);
    selecionar_->setDefault(true);
    sair_ = new QPushButton(QStringLiteral("Sair"), this);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(novaPasta_);
    botoes->addWidget(deletarPasta_);
    botoes->addStretch();
    botoes->addWidget(selecionar_);
    botoes->addWidget(sair_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(arvore_, 1);
    layout->addWidget(caminho_);
    layout->addLayout(botoes);

    connect(arvore_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& atual) {
                // Every change of the current node rewrites the status line.
                mostraCaminho(atual.isValid() ? modelo_->filePath(atual) : QString());
            });
    connect(novaPasta_, &QPushButton::clicked, this, &SelecionaDiretorio::criaPasta);
    connect(deletarPasta_, &QPushButton::clicked, this, &SelecionaDiretorio::deletaPasta);
    connect(selecionar_, &QPushButton::clicked, this, &SelecionaDiretorio::seleciona);
    connect(sair_, &QPushButton::clicked, this, [this] {
        // The choice is cleared so diretorioSelecionado returns empty after Sair.
        diretorioSelecionado_.clear();
        reject();
    });
}

void SelecionaDiretorio::abreEm(const QString& pasta) {
    // Empty paths, non-folders and paths the model cannot index are ignored, leaving the tree
    // where it was.
    if (pasta.isEmpty() || !QFileInfo(pasta).isDir()) return;
    const QModelIndex indice = modelo_->index(QDir::cleanPath(pasta));
    if (!indice.isValid()) return;
    arvore_->setCurrentIndex(indice);
    arvore_->scrollTo(indice);
    mostraCaminho(QDir::cleanPath(pasta));
}

void SelecionaDiretorio::mostraCaminho(const QString& pasta) {
    caminho_->setText(CaminhoMostrado(pasta));
}

QString SelecionaDiretorio::caminho() const {
    return caminho_->text();
}

void SelecionaDiretorio::criaPasta() {
    // A new folder goes inside the shown one, which must be a real folder.
    if (!CaminhoAceito(caminho())) {
        Avisa(this, kDiretorioInvalido);
        return;
    }
    bool ok = false;
    const QString nome =
        QInputDialog::getText(this, QStringLiteral("Nova Pasta"), QStringLiteral("Digite o Nome:"),
                              QLineEdit::Normal, QStringLiteral("Nova Pasta"), &ok);
    if (!ok || nome.trimmed().isEmpty()) return;
    // The shown path ends with a separator, so this forms a child of the shown folder; the name is
    // not checked further.
    const QString nova = caminho() + nome;
    if (QFileInfo::exists(nova)) {
        Avisa(this, "Diretório Já Existe!");
        return;
    }
    if (!QDir().mkdir(nova)) {
        Avisa(this, "Não foi possível criar o diretório!");
        return;
    }
    abreEm(nova);
}

void SelecionaDiretorio::deletaPasta() {
    const QString pasta = caminho();
    if (!CaminhoAceito(pasta)) {
        Avisa(this, kDiretorioInvalido);
        return;
    }
    if (!Confirma(this, ("Confirma a exclusão do diretório " + pasta + " ?").toStdString())) return;
    // cleanPath drops the trailing separator, so rmdir and absolutePath act on the folder itself.
    const QString limpa = QDir::cleanPath(pasta);
    // Only an empty folder can be removed.
    if (!QDir().rmdir(limpa)) {
        Avisa(this, "Não foi possível excluir o diretório. Somente diretórios vazios podem ser excluídos.");
        return;
    }
    const QString pai = QFileInfo(limpa).absolutePath();
    // For a root such as "C:/", the parent equals the folder itself, so the status line falls back
    // to "\".
    if (QFileInfo(pai).isDir() && pai != limpa)
        abreEm(pai);
    else
        mostraCaminho(QString());
}

void SelecionaDiretorio::seleciona() {
    const QString pasta = caminho();
    if (!CaminhoAceito(pasta)) {
        Avisa(this, kDiretorioInvalido);
        return;
    }
    // The stored value keeps the trailing separator of the status line.
    diretorioSelecionado_ = pasta;
    accept();
}

}  // namespace simce::gui
