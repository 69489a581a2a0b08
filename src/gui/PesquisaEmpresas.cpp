// SPDX-License-Identifier: Proprietary
#include "gui/PesquisaEmpresas.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace simce::gui {

namespace {

// Index of "NOME" in the column list (EMPRESA 0, NOME 1, CODMUNTCE 2); it is used both to stretch
// that column and to filter on it.
constexpr int kColunaNome = 1;

// Builds the rows in the same column order as the constructor declares them, moving each entity's
// strings into the row.
cadastros::Linhas LeEmpresas(db::Database& base) {
    cadastros::Linhas linhas;
    linhas.colunas = {"EMPRESA", "NOME", "CODMUNTCE"};
    for (Empresa& e : cadastros::Empresas(base).pesquisa())
        linhas.valores.push_back({std::move(e.empresa), std::move(e.nome), std::move(e.codmuntce)});
    return linhas;
}

}  // namespace

PesquisaEmpresas::PesquisaEmpresas(db::Database& base, QWidget* pai)
    : ListaDeEscolha(
          QStringLiteral("Pesquisa de Empresas"), QString(),
          {{"EMPRESA", QStringLiteral("ENTIDADE"), cadastros::TipoDeColuna::Numero},
           {"NOME", QStringLiteral("NOME")},
           {"CODMUNTCE", QStringLiteral("COD. MUNICÍPIO"), cadastros::TipoDeColuna::Numero}},
          [&base] { return LeEmpresas(base); }, pai) {
    setObjectName(QStringLiteral("TFrmPesquisaEmpresa"));
    resize(620, 380);
    auto* l = new QHBoxLayout(areaDoFiltro());
    l->setContentsMargins(0, 0, 0, 0);
    nome_ = new QLineEdit(areaDoFiltro());
    nome_->setObjectName(QStringLiteral("edtNome"));
    auto* rotulo = new QLabel(QStringLiteral("Nome:"), areaDoFiltro());
    rotulo->setBuddy(nome_);
    l->addWidget(rotulo);
    l->addWidget(nome_, 1);
    areaDoFiltro()->setVisible(true);
    esticaColuna(kColunaNome);
    // The rows are filtered as the text changes; Enter is "&Ok" on the first row left.
    connect(nome_, &QLineEdit::textChanged, this,
            [this](const QString& texto) { filtra(kColunaNome, texto); });
    // The filter lets the name line pass navigation keys on to the grid; see eventFilter.
    nome_->installEventFilter(this);
    nome_->setFocus();
}

bool PesquisaEmpresas::eventFilter(QObject* objeto, QEvent* evento) {
    // Up and Down in the name line move along the list, as in the list itself.
    if (objeto == nome_ && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Up || tecla == Qt::Key_Down || tecla == Qt::Key_PageUp ||
            tecla == Qt::Key_PageDown) {
            // A copy of the key with its modifiers is sent to the grid, and returning true keeps
            // the line edit from handling the key as well.
            QKeyEvent copia(QEvent::KeyPress, tecla, static_cast<QKeyEvent*>(evento)->modifiers());
            QApplication::sendEvent(grade(), &copia);
            return true;
        }
    }
    return ListaDeEscolha::eventFilter(objeto, evento);
}

// The current row's EMPRESA is empty when the list shows no row, and that gives nothing rather
// than an entity with blank fields.
std::optional<Empresa> PesquisaEmpresas::escolhida() const {
    const std::string empresa = valor("EMPRESA");
    if (empresa.empty()) return std::nullopt;
    return Empresa{empresa, valor("NOME"), valor("CODMUNTCE")};
}

}  // namespace simce::gui
