// SPDX-License-Identifier: Proprietary
#include "gui/Impressao.h"

#include <QAction>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QToolBar>

#include "gui/Mensagens.h"
#include "platform/Platform.h"
#include "reports/Relatorio.h"

namespace simce::gui {

void VisualizaImpressao(QWidget* pai, const reports::Relatorio& relatorio) {
    QPrinter impressora(QPrinter::HighResolution);
    // The printer takes the report's own page layout, so the preview shows the pages as they will
    // print.
    impressora.setPageLayout(relatorio.pagina());
    impressora.setDocName(relatorio.titulo());
    QPrintPreviewDialog previa(&impressora, pai);
    previa.setObjectName(QStringLiteral("frmVisualizacao"));
    previa.setWindowTitle(QStringLiteral("Visualização de Impressão - ") + relatorio.titulo());
    // The preview emits this signal whenever it needs pages, such as on opening or after a page
    // setup change. `relatorio` is captured by reference, which holds because `exec()` returns
    // before this function does.
    QObject::connect(&previa, &QPrintPreviewDialog::paintRequested, &previa,
                     [&relatorio](QPrinter* printer) { relatorio.imprime(*printer); });
    // The first toolbar found inside the preview dialog gets the PDF action. Without one, the
    // preview opens with no PDF button.
    if (auto* barra = previa.findChild<QToolBar*>()) {
        barra->addSeparator();
        QAction* pdf = barra->addAction(QStringLiteral("Salvar PDF"));
        pdf->setObjectName(QStringLiteral("acSalvarPdf"));
        pdf->setToolTip(QStringLiteral("Salvar o relatório em um arquivo PDF"));
        QObject::connect(pdf, &QAction::triggered, &previa, [&previa, &relatorio] {
            // The suggested file is the report's title with ".pdf" in the user's documents folder.
            const QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            const QString arquivo = QFileDialog::getSaveFileName(
                &previa, QStringLiteral("Salvar PDF"),
                pasta + QLatin1Char('/') + relatorio.titulo() + QStringLiteral(".pdf"),
                QStringLiteral("PDF (*.pdf)"));
            // An empty name means the save dialog was cancelled.
            if (arquivo.isEmpty()) return;
            const platform::FileOutcome gravado =
                reports::SalvaPdf(relatorio, platform::pathFromUtf8(arquivo.toStdString()));
            // A failed write shows the error text from `SalvaPdf`. A successful one shows the path
            // chosen.
            if (!gravado)
                Avisa(&previa, gravado.error);
            else
                Informa(&previa, "PDF salvo em " + arquivo.toStdString());
        });
    }
    previa.resize(900, 700);
    // The call blocks until the preview closes, and the printer and dialog are destroyed on
    // return.
    previa.exec();
}

}  // namespace simce::gui
