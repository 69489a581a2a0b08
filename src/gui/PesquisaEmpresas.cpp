// SPDX-License-Identifier: Proprietary
#include "gui/PesquisaEmpresas.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "db/Database.h"

namespace simce::gui {

std::vector<Empresa> LeEmpresas(db::Database& base) {
    return cadastros::Empresas(base).pesquisa();
}

PesquisaEmpresas::PesquisaEmpresas(db::Database& base, QWidget* pai)
    : QDialog(pai), fonte_(std::in_place, base) {
    empresas_ = fonte_->pesquisa({}, ordem_);
    montaJanela();
    grade_->horizontalHeader()->setSectionsClickable(true);
    grade_->horizontalHeader()->setSortIndicatorShown(true);
    grade_->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    connect(grade_->horizontalHeader(), &QHeaderView::sectionClicked, this, &PesquisaEmpresas::ordenaPor);
}

PesquisaEmpresas::PesquisaEmpresas(std::vector<Empresa> empresas, QWidget* pai)
    : QDialog(pai), empresas_(std::move(empresas)) {
    montaJanela();
}

void PesquisaEmpresas::montaJanela() {
    setWindowTitle(QStringLiteral("Pesquisa de Empresas"));
    setObjectName(QStringLiteral("frmPesquisaEmpresas"));
    resize(620, 380);
    grade_ = new QTableWidget(0, 3, this);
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
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(0,150,150), stop:1 rgb(0,96,96));"
        // Without a border of its own the style keeps drawing its light section, and the white
        // titles could not be read.
        " border: 1px solid rgb(0,80,80); }"));
    preencheGrade();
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

void PesquisaEmpresas::preencheGrade() {
    grade_->setRowCount(static_cast<int>(empresas_.size()));
    for (int i = 0; i < grade_->rowCount(); ++i) {
        const Empresa& e = empresas_[static_cast<std::size_t>(i)];
        grade_->setItem(i, 0, new QTableWidgetItem(QString::fromStdString(e.empresa)));
        grade_->setItem(i, 1, new QTableWidgetItem(QString::fromStdString(e.nome)));
        grade_->setItem(i, 2, new QTableWidgetItem(QString::fromStdString(e.codmuntce)));
        grade_->item(i, 0)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

void PesquisaEmpresas::ordenaPor(int coluna) {
    if (!fonte_ || coluna < 0) return;
    const auto indice = static_cast<std::size_t>(coluna);
    ordem_ = {indice, ordem_.coluna == indice && !ordem_.decrescente};
    const std::optional<Empresa> antes = escolhida();
    empresas_ = fonte_->pesquisa({}, ordem_);
    preencheGrade();
    grade_->horizontalHeader()->setSortIndicator(
        coluna, ordem_.decrescente ? Qt::DescendingOrder : Qt::AscendingOrder);
    // The chosen entity stays chosen wherever the new order puts it.
    int linha = 0;
    for (std::size_t i = 0; antes && i < empresas_.size(); ++i)
        if (empresas_[i].empresa == antes->empresa) linha = static_cast<int>(i);
    if (grade_->rowCount() > 0) grade_->selectRow(linha);
}

std::optional<Empresa> PesquisaEmpresas::escolhida() const {
    const int linha = grade_->currentRow();
    if (linha < 0 || linha >= static_cast<int>(empresas_.size())) return std::nullopt;
    return empresas_[static_cast<std::size_t>(linha)];
}

}  // namespace simce::gui
