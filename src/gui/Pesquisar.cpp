// SPDX-License-Identifier: Proprietary
#include "gui/Pesquisar.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "funcoes/Funcoes.h"
#include "gui/JanelaCadastro.h"
#include "gui/Mensagens.h"

namespace simce::gui {

void FiltroDePesquisa::define(int coluna, bool inteira, const QString& texto) {
    coluna_ = coluna;
    inteira_ = inteira;
    texto_ = texto;
    invalidateFilter();
}

bool FiltroDePesquisa::filterAcceptsRow(int linha, const QModelIndex& pai) const {
    if (EstaVazio(texto_.toStdString())) return true;
    const QString valor = sourceModel()->index(linha, coluna_, pai).data().toString();
    if (inteira_) return valor.trimmed() == texto_.trimmed();
    return valor.contains(texto_, Qt::CaseInsensitive);
}

Pesquisar::Pesquisar(db::Database& base, std::string consulta, std::vector<db::Param> parametros,
                     QWidget* pai)
    : QDialog(pai), base_(base), consulta_(std::move(consulta)), parametros_(std::move(parametros)) {
    setWindowTitle(QStringLiteral("TCM - CE"));
    setObjectName(QStringLiteral("TFrmPesquisar"));
    resize(680, 460);
    titulo_ = new QLabel(QStringLiteral("Pesquisar "), this);
    titulo_->setObjectName(QStringLiteral("LabTitulo"));
    QFont f = titulo_->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    titulo_->setFont(f);
    auto* dica = new QLabel(
        QStringLiteral(
            "Digite abaixo para Filtrar... (Para pesquisar outras colunas basta clicar na coluna desejada e digitar)"),
        this);
    filtro_ = new QLineEdit(this);
    filtro_->setObjectName(QStringLiteral("EdtFiltro"));
    campo_ = new QLabel(this);
    campo_->setObjectName(QStringLiteral("LabCampo"));
    modelo_ = new QStandardItemModel(this);
    proxy_ = new FiltroDePesquisa(this);
    proxy_->setSourceModel(modelo_);
    tabela_ = new QTableView(this);
    tabela_->setModel(proxy_);
    tabela_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabela_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabela_->setSelectionMode(QAbstractItemView::SingleSelection);
    tabela_->setAlternatingRowColors(true);
    tabela_->verticalHeader()->hide();
    tabela_->horizontalHeader()->setStretchLastSection(true);
    tabela_->setStyleSheet(EstiloDaLista());
    auto* confirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    confirmar->setAutoDefault(false);
    cancelar->setAutoDefault(false);
    auto* barra = new QHBoxLayout;
    barra->addWidget(campo_, 1);
    barra->addWidget(confirmar);
    barra->addWidget(cancelar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(titulo_);
    l->addWidget(dica);
    l->addWidget(filtro_);
    l->addWidget(tabela_, 1);
    l->addLayout(barra);
    connect(confirmar, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(tabela_, &QTableView::doubleClicked, this, &QDialog::accept);
    connect(filtro_, &QLineEdit::textChanged, this, &Pesquisar::filtra);
    // Clicking a cell of another column searches that column from the next keystroke on.
    connect(tabela_, &QTableView::clicked, this, [this](const QModelIndex& i) { escolheColuna(i.column()); });
}

void Pesquisar::defineTitulo(const QString& titulo) {
    titulo_->setText(titulo);
}

void Pesquisar::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (mostrada_) return;
    mostrada_ = true;
    try {
        linhas_ = cadastros::LeLinhas(base_, consulta_, parametros_);
    } catch (...) {
        MostraMensagem(this, MensagemDaExcecao(std::current_exception()));
    }
    modelo_->clear();
    QStringList titulos;
    for (const std::string& c : linhas_.colunas)
        titulos << QString::fromStdString(c);
    modelo_->setHorizontalHeaderLabels(titulos);
    inteiras_.assign(linhas_.colunas.size(), true);
    for (const auto& linha : linhas_.valores) {
        QList<QStandardItem*> itens;
        for (std::size_t c = 0; c < linha.size(); ++c) {
            itens << new QStandardItem(QString::fromStdString(linha[c]));
            bool inteiro = !linha[c].empty();
            for (char ch : linha[c])
                inteiro = inteiro && ((ch >= '0' && ch <= '9') || ch == '-');
            if (!linha[c].empty() && !inteiro) inteiras_[c] = false;
        }
        modelo_->appendRow(itens);
    }
    escolheColuna(0);
    if (proxy_->rowCount() > 0) tabela_->selectRow(0);
    filtro_->setFocus();
}

void Pesquisar::escolheColuna(int coluna) {
    if (coluna < 0 || static_cast<std::size_t>(coluna) >= linhas_.colunas.size()) return;
    coluna_ = coluna;
    campo_->setText(QStringLiteral("Pesquisando por ") +
                    QString::fromStdString(linhas_.colunas[static_cast<std::size_t>(coluna)]));
}

void Pesquisar::filtra() {
    const bool inteira =
        static_cast<std::size_t>(coluna_) < inteiras_.size() && inteiras_[static_cast<std::size_t>(coluna_)];
    proxy_->define(coluna_, inteira, filtro_->text());
    if (proxy_->rowCount() > 0) tabela_->selectRow(0);
}

std::string Pesquisar::valor(std::string_view coluna) const {
    const QModelIndex atual = proxy_->mapToSource(tabela_->currentIndex());
    if (!atual.isValid()) return {};
    for (std::size_t c = 0; c < linhas_.colunas.size(); ++c)
        if (linhas_.colunas[c] == coluna)
            return linhas_.valores.at(static_cast<std::size_t>(atual.row())).at(c);
    return {};
}

}  // namespace simce::gui
