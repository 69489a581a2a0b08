// SPDX-License-Identifier: Proprietary
#include "gui/PesquisaEmpresas.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "db/Database.h"
#include "funcoes/Funcoes.h"

namespace simce::gui {

std::vector<Empresa> LeEmpresas(db::Database& base) {
    db::Transaction transacao(base, true);
    db::Statement consulta(
        base, "SELECT E.EMPRESA, E.NOME, E.CODMUNTCE\r\nFROM TABEMPRESA E\r\nORDER BY E.EMPRESA");
    db::Cursor cursor = consulta.open(transacao);
    std::vector<Empresa> out;
    while (cursor.next()) {
        const db::Row& r = cursor.row();
        out.push_back({Trim(r.text("EMPRESA")), Trim(r.text("NOME")), Trim(r.text("CODMUNTCE"))});
    }
    return out;
}

PesquisaEmpresas::PesquisaEmpresas(std::vector<Empresa> empresas, QWidget* pai)
    : QDialog(pai), empresas_(std::move(empresas)) {
    setWindowTitle(QStringLiteral("Pesquisa de Empresas"));
    setObjectName(QStringLiteral("frmPesquisaEmpresas"));
    resize(620, 380);
    grade_ = new QTableWidget(static_cast<int>(empresas_.size()), 3, this);
    grade_->setHorizontalHeaderLabels(
        {QStringLiteral("Empresa"), QStringLiteral("Nome"), QStringLiteral("Cód. TCM")});
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->setAlternatingRowColors(true);
    grade_->verticalHeader()->hide();
    grade_->horizontalHeader()->setStretchLastSection(false);
    grade_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grade_->setColumnWidth(0, 80);
    grade_->setColumnWidth(2, 90);
    grade_->setStyleSheet(QStringLiteral(
        "QTableWidget { alternate-background-color: rgb(236,236,217); background: rgb(218,218,197);"
        " selection-background-color: rgb(192,220,192); selection-color: black; }"
        "QHeaderView::section { color: white; font-weight: bold; padding: 3px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(0,150,150), stop:1 rgb(0,96,96)); "
        "}"));
    for (int i = 0; i < grade_->rowCount(); ++i) {
        const Empresa& e = empresas_[static_cast<std::size_t>(i)];
        grade_->setItem(i, 0, new QTableWidgetItem(QString::fromStdString(e.empresa)));
        grade_->setItem(i, 1, new QTableWidgetItem(QString::fromStdString(e.nome)));
        grade_->setItem(i, 2, new QTableWidgetItem(QString::fromStdString(e.codmuntce)));
        grade_->item(i, 0)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (grade_->rowCount() > 0) grade_->selectRow(0);

    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botoes->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Confirmar"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grade_, 1);
    layout->addWidget(botoes);
    connect(botoes, &QDialogButtonBox::accepted, this, [this] {
        if (escolhida()) accept();
    });
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(grade_, &QTableWidget::cellDoubleClicked, this, [this](int, int) {
        if (escolhida()) accept();
    });
}

std::optional<Empresa> PesquisaEmpresas::escolhida() const {
    const int linha = grade_->currentRow();
    if (linha < 0 || linha >= static_cast<int>(empresas_.size())) return std::nullopt;
    return empresas_[static_cast<std::size_t>(linha)];
}

}  // namespace simce::gui
