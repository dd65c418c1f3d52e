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
    // The message of a failure the routine handles itself (an error box, a warning that stops
    // the export before it writes): shown as ShowMessage shows it, and recorded, so that the
    // host learns that the call did not do its work (RoutineReportedFailure, entry_frame.h).
    void ShowFailure(ui::MessageKind kind, const std::string& text);
    bool Failed() const { return failed_; }
    // Progress for a terminal only (stderr, thinned): for exports whose window shows no
    // progress, so that a long run is not silent on a console.
    void ShowConsoleProgress(const std::string& text) { ui_.ShowConsoleProgress(text); }
    ui::Ui& Ui() { return ui_; }

    db::Query qu_Details, qu_Slask, qu_Slask2, qu_Slask3, qu_Statistik, qu_Aterkop, qu_ForsNr,
        qu_Select, qu_HistorikData, qu_LopNr, qu_Master;

private:
    ui::Ui& ui_;
    bool failed_ = false;
};

}  // namespace vandrel
