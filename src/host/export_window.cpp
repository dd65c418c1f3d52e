#include "host/export_window.h"

namespace vandrel {

TF_Vandrel::TF_Vandrel(ui::Ui& ui, bool visible) : ui_(ui) {
    ui_.OpenExportWindow(visible);
    ui_.SetExportCaption("Exporting data");
}

TF_Vandrel::~TF_Vandrel() { ui_.CloseExportWindow(); }

void TF_Vandrel::ShowProgress(const std::string& text) { ui_.SetExportCaption(text); }

void TF_Vandrel::ShowMessage(ui::MessageKind kind, const std::string& text) { ui_.ShowMessage(kind, text); }

}  // namespace vandrel
