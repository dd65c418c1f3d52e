// libvandrel's own start-up: the Ui that entry points use unless the host sets one.
#include "ui/qt/qt_ui.h"
#include "ui/ui.h"

namespace {
const bool kDefaultUiInstalled = [] {
    vandrel::ui::SetDefaultUiFactory(&vandrel::ui::MakeQtOrConsoleUi);
    return true;
}();
}  // namespace
