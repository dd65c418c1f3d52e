// libvandrel's own start-up: the Ui that entry points use unless the host sets one, and the
// windows of the subsystems that open their own.
#include "servicebook/window/blankett_window.h"
#include "ui/qt/qt_ui.h"
#include "ui/ui.h"

namespace {
const bool kDefaultUiInstalled = [] {
    vandrel::ui::SetDefaultUiFactory(&vandrel::ui::MakeQtOrConsoleUi);
    vandrel::servicebook::InstallBlankettWindow();
    return true;
}();
}  // namespace
