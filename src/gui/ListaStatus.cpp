// SPDX-License-Identifier: Proprietary
#include "gui/ListaStatus.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "gui/CaminhoNotas.h"
#include "gui/FlowLayout.h"
#include "gui/Icones.h"
#include "gui/Mensagens.h"
#include "gui/Programas.h"
#include "platform/Platform.h"

namespace simce::gui {

namespace fs = std::filesystem;

namespace {

// Widths for the six columns in order; the zeros get the width LarguraColunaLivre computes.
constexpr int kLarguras[] = {120, 0, 70, 85, 85, 0};  // 0: the free columns

}  // namespace

// Example: a list 800 wide with the default 360 fixed gives (800 - 360) / 2 = 220, then 210. A
// width of 801 gives 220.5, which lround makes 221, then 211.
int LarguraColunaLivre(int larguraDaLista, int colunasFixas) {
    return static_cast<int>(std::lround((larguraDaLista - colunasFixas) / 2.0)) - 10;
}

AberturaDeArquivo AbreArquivoDaLista(QWidget* pai, const engine::StatusRow& linha,
                                     const std::string& editor) {
    // The checks run in order: no file or no path, then a file that is gone, then no editor, then
    // the editor, then the viewer.
    if (linha.status == engine::FileStatus::SemInformacao || linha.path.empty())
        return AberturaDeArquivo::Nada;
    try {
        const fs::path arquivo = platform::pathFromUtf8(linha.path);
        std::error_code ec;
        if (!fs::exists(arquivo, ec)) return AberturaDeArquivo::Nada;
        // An editor that is empty or only spaces counts as not set. Both give npos here, so the
        // user is told how to set one.
        if (editor.find_first_not_of(' ') == std::string::npos) {
            Informa(pai, kEditorNaoDefinido);
            return AberturaDeArquivo::SemEditor;
        }
        const fs::path programa = platform::pathFromUtf8(editor);
        // A relative path or one that is not an executable does not count as an editor. The file
        // then goes to the system's viewer.
        if (programa.is_absolute() && platform::isExecutableFile(programa))
            return ExecutaPrograma(programa, {linha.path}) ? AberturaDeArquivo::Editor
                                                           : AberturaDeArquivo::Falhou;
        return AbreComVisualizador(arquivo) ? AberturaDeArquivo::Visualizador : AberturaDeArquivo::Falhou;
    } catch (...) {
        // Opening a file for reading is a convenience: a failure leaves the list as it is.
        return AberturaDeArquivo::Falhou;
    }
}

// Even rows get the light yellow, odd rows the green. Each row's color is fixed when it is added,
// from its position.
QColor ListaStatus::CorDaLinha(int linha) {
    return linha % 2 == 0 ? QColor(255, 255, 236) : QColor(210, 230, 210);
}

ListaStatus::ListaStatus(QWidget* pai) : QTreeWidget(pai) {
    setObjectName(QStringLiteral("lvStatus"));
    setColumnCount(6);
    setHeaderLabels({QStringLiteral("Arquivo Gerado"), QStringLiteral("Descrição do Arquivo"),
                     QStringLiteral("Linhas"), QStringLiteral("Data"), QStringLiteral("Tamanho"),
                     QStringLiteral("Arquivo Salvo em...")});
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAllColumnsShowFocus(true);
    setIconSize(QSize(16, 16));
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    setStyleSheet(QStringLiteral("QTreeView::item:selected { background: rgb(0,120,120); color: white; }"));
    ajustaColunas();
    // Items map to linhas_ by top-level position, which defineLinha keeps in step. The editor
    // setting is read at each double click, so a change applies at once.
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        const int linha = indexOfTopLevelItem(item);
        if (linha >= 0 && static_cast<std::size_t>(linha) < linhas_.size())
            AbreArquivoDaLista(this, linhas_[static_cast<std::size_t>(linha)], EditorDoUsuario());
    });
}

// Both are cleared together, so item positions and linhas_ indices stay equal.
void ListaStatus::limpa() {
    clear();
    linhas_.clear();
}

void ListaStatus::defineLinha(std::size_t indice, const engine::StatusRow& linha) {
    QTreeWidgetItem* item = nullptr;
    // Any index at or past the count appends at the end, not at that index. Example: with 3 rows,
    // index 7 becomes row 3.
    if (indice >= linhas_.size()) {
        linhas_.push_back(linha);
        item = new QTreeWidgetItem(this);
        const QColor cor = CorDaLinha(topLevelItemCount() - 1);
        for (int c = 0; c < columnCount(); ++c)
            item->setBackground(c, cor);
        // Columns 2 ("Linhas") and 4 ("Tamanho") are aligned right, as numbers.
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
    } else {
        linhas_[indice] = linha;
        item = topLevelItem(static_cast<int>(indice));
    }
    item->setText(0, q(linha.fileName));
    item->setIcon(0, IconeStatus(linha.status));
    item->setText(1, q(linha.codeDescription));
    item->setText(2, q(linha.lines));
    item->setText(3, q(linha.date));
    item->setText(4, q(linha.size));
    item->setText(5, q(linha.path));
    item->setToolTip(0, QString::fromUtf8(engine::FileStatusLegend(linha.status)));
    // Brings the row the run just touched into view.
    scrollToItem(item);
}

// The free columns depend on the viewport width, so every resize recomputes them.
void ListaStatus::resizeEvent(QResizeEvent* evento) {
    QTreeWidget::resizeEvent(evento);
    ajustaColunas();
}

void ListaStatus::ajustaColunas() {
    int larguras[6];
    std::copy(std::begin(kLarguras), std::end(kLarguras), larguras);
    // The file name with its icon must fit, whatever the font.
    larguras[0] = std::max(larguras[0], fontMetrics().horizontalAdvance(QStringLiteral("OD202601.BAS")) + 40);
    // Example: with 120 + 70 + 85 + 85 = 360 fixed and a viewport 700 wide, each free column gets
    // (700 - 360) / 2 - 10 = 160.
    const int fixas = larguras[0] + larguras[2] + larguras[3] + larguras[4];
    // The free columns never go below 60 pixels, even when a narrow list would leave them less.
    const int livre = std::max(60, LarguraColunaLivre(viewport()->width(), fixas));
    for (int c = 0; c < 6; ++c)
        setColumnWidth(c, larguras[c] > 0 ? larguras[c] : livre);
}

QWidget* CriaLegendaStatus(QWidget* pai) {
    auto* legenda = new QWidget(pai);
    legenda->setObjectName(QStringLiteral("pnLegenda"));
    // The items go on to a second row where the window is narrow.
    auto* layout = new FlowLayout(legenda, 18, 2);
    layout->setContentsMargins(2, 2, 2, 2);
    for (engine::FileStatus s :
         {engine::FileStatus::Erro, engine::FileStatus::Sucesso, engine::FileStatus::Preenchendo,
          engine::FileStatus::SemInformacao, engine::FileStatus::NaoGerado}) {
        auto* item = new QWidget(legenda);
        auto* lItem = new QHBoxLayout(item);
        lItem->setContentsMargins(0, 0, 0, 0);
        lItem->setSpacing(4);
        auto* icone = new QLabel(item);
        icone->setPixmap(IconeStatus(s).pixmap(16, 16));
        lItem->addWidget(icone);
        lItem->addWidget(new QLabel(QString::fromUtf8(engine::FileStatusLegend(s)), item));
        layout->addWidget(item);
    }
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height-for-width lets the parent layout give the legend the taller height it needs once its
    // items wrap.
    politica.setHeightForWidth(true);
    legenda->setSizePolicy(politica);
    return legenda;
}

}  // namespace simce::gui
