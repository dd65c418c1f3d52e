#include "ui/qt/qt_ui.h"

#include "ui/console_ui.h"

namespace vandrel::ui {
std::shared_ptr<Ui> MakeQtOrConsoleUi() { return std::make_shared<ConsoleUi>(); }
}  // namespace vandrel::ui
