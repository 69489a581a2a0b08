// SPDX-License-Identifier: Proprietary
// The switch of a registration window between browsing and editing. A control's role is its "tag"
// property: 55 a control of the editing state (save and cancel buttons, a field's lookup button) or a
// control used only while browsing (the list's search box), 66 a control never editable, 99 a
// navigation control. The parts of a control (a drop-down's popup list, a spin box's editor, a
// grid's headers) follow their owner and are never switched on their own.
//
// Kinds of control, as the switches see them:
//  - data-bound edit: a QLineEdit with the property "campo" (the field it edits); masked edit: a
//    QLineEdit with an input mask; plain edit: any other QLineEdit;
//  - data-bound memo: a QPlainTextEdit or QTextEdit with "campo"; memo: one without;
//  - data-bound combo box: a QComboBox with "campo"; lookup box: a QComboBox with "lookup";
//  - date and number edits: QAbstractSpinBox (QDateEdit, QSpinBox, ...);
//  - check box: QCheckBox; radio group: a QGroupBox holding radio buttons;
//  - grid: QAbstractItemView; bit button: QPushButton; speed button: QToolButton.
#pragma once

#include <QColor>

#include <functional>

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace simce::gui {

inline constexpr int kTagEdicao = 55;
inline constexpr int kTagNuncaEditavel = 66;
inline constexpr int kTagNavegacao = 99;

// Background of a control that cannot be typed in, and of a navigation grid.
inline const QColor kCinzaEdicao{236, 233, 216};
inline const QColor kFundoGradeNavegacao{239, 239, 230};

void HabilitaEdicao(QWidget* janela);
void BloqueiaEdicao(QWidget* janela);

// The tag of a control (0 when it has none).
int Tag(const QWidget* controle);

// Keys shared by the registration windows.
// Enter (either key) on `controle` runs `acao` (a list row opens its record, say).
void AoTeclarEnter(QWidget* controle, std::function<void()> acao);
// F2 in `campo` opens the field's lookup: it clicks `botao` when the button is enabled.
void LigaPesquisa(QWidget* campo, QAbstractButton* botao);
// A click into a masked field with nothing typed puts the cursor at the mask's start, so the
// digits typed next fill the mask instead of falling off its end.
void ComecaNoInicioDaMascara(QLineEdit* campo);

}  // namespace simce::gui
