// SPDX-License-Identifier: Proprietary
// The pictures of the windows, drawn in code so that the program carries no image files: the five
// status icons of the status list, the error and warning icons of the log, and small pictures of
// the side bar and the wait window.
#pragma once

#include <QIcon>
#include <QPixmap>

#include "engine/FileStatusList.h"

namespace simce::gui {

QIcon IconeStatus(engine::FileStatus status);
QIcon IconeErro();
QIcon IconeAdvertencia();
QIcon IconeGeracao();
QIcon IconePasta();
QIcon IconePesquisa();
QPixmap FiguraAguarde(int lado);

}  // namespace simce::gui
