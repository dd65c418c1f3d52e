// libvandrel's own start-up: the Ui that entry points use unless the host sets one, and the
// routines that are windows (the engine's routine table knows no windows), and the service
// book's windows behind its flows.
#include "api/routines.h"
#include "peoplecounter/qt/people_counter_window.h"
#include "servicebook/qt/article_number_prompt.h"
#include "servicebook/qt/blankett_window.h"
#include "servicebook/qt/transfer_window.h"
#include "ui/qt/qt_ui.h"
#include "ui/ui.h"

namespace {
const bool kDefaultUiInstalled = [] {
    vandrel::ui::SetDefaultUiFactory(&vandrel::ui::MakeQtOrConsoleUi);
    vandrel::servicebook::InstallBlankettWindow();
    vandrel::servicebook::InstallTransferWindow();
    vandrel::servicebook::InstallArticleNumberPrompt();
    return true;
}();
const bool kWindowRoutinesInstalled = [] {
    vandrel::api::EntryRoutines().showPeopleCounter = &vandrel::peoplecounter::ShowPeopleCounter;
    return true;
}();
}  // namespace
