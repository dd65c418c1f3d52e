#pragma once
#include <memory>

#include "ui/ui.h"

namespace vandrel::ui {
// The Qt windows when a display is there (or QT_QPA_PLATFORM asks for one), else the console.
std::shared_ptr<Ui> MakeQtOrConsoleUi();
}  // namespace vandrel::ui
