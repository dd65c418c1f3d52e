#include "host/export_window.h"

namespace vandrel {

TF_Vandrel::TF_Vandrel(ui::Ui& ui, bool visible) : ui_(ui) {
    ui_.OpenExportWindow(visible);
    ui_.SetExportCaption("Exporting data");
}

TF_Vandrel::~TF_Vandrel() {
    // Freed on the way out of an error too: closing must not raise a second one.
    try {
        ui_.CloseExportWindow();
    } catch (...) {
    }
}

void TF_Vandrel::ShowProgress(const std::string& text) { ui_.SetExportCaption(text); }

void TF_Vandrel::ShowMessage(ui::MessageKind kind, const std::string& text) { ui_.ShowMessage(kind, text); }

void TF_Vandrel::ShowFailure(ui::MessageKind kind, const std::string& text) {
    failed_ = true;
    ui_.ShowMessage(kind, text);
}

}  // namespace vandrel
