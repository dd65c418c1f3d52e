#include "servicebook/qt/article_number_prompt.h"

#include "dialogs/text_input_dialog.h"
#include "host/export_window.h"
#include "servicebook/central_sync.h"
#include "ui/qt/qt_ui.h"

namespace vandrel::servicebook {

namespace {

// With the windows: the text input dialog, empty, any length, no lists, cleared on cancel,
// single-line, centred, never closing by itself. On the console the call's Ui asks.
std::string AskWithTextInputDialog(TF_Vandrel& window, const std::string& caption, const std::string& label) {
    if (!dynamic_cast<ui::QtUi*>(&window.Ui())) return window.Ui().Ask({caption, label, ""}).value_or("");
    std::string value;
    dialogs::TextInputDialog(caption, value, 0, "", "", label, true, false, true, false, 0);
    return value;
}

}  // namespace

void InstallArticleNumberPrompt() { SetArticleNumberPrompt(&AskWithTextInputDialog); }

}  // namespace vandrel::servicebook
