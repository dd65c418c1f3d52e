#pragma once
// TF_Vandrel, the export window: every routine's working context. It owns the eleven named
// queries (bound to the database "Database", i.e. the current session) and shows progress.
// The visible window itself lives behind the Ui interface.
#include <string>

#include "db/query.h"
#include "ui/ui.h"

namespace vandrel {

class TF_Vandrel {
public:
    // Creates the window through the ui (shown or hidden); freed with the object.
    TF_Vandrel(ui::Ui& ui, bool visible);
    ~TF_Vandrel();
    TF_Vandrel(const TF_Vandrel&) = delete;
    TF_Vandrel& operator=(const TF_Vandrel&) = delete;

    // Replaces the caption of pa_Info at once and lets pending window events run.
    void ShowProgress(const std::string& text);
    void ShowMessage(ui::MessageKind kind, const std::string& text);
    ui::Ui& Ui() { return ui_; }

    db::Query qu_Details, qu_Slask, qu_Slask2, qu_Slask3, qu_Statistik, qu_Aterkop, qu_ForsNr,
        qu_Select, qu_HistorikData, qu_LopNr, qu_Master;

private:
    ui::Ui& ui_;
};

}  // namespace vandrel
