/*
 * Lends the routine the host's window and session for one call. BorrowedHostContext takes them on
 * construction, and its destructor restores the previous sessions and frees the export window.
 * That destructor runs even when the routine throws or the session check fails. The thread-local
 * flag carries the window's Failed() state out of the frame for RoutineReportedFailure.
 */
#include "host/entry_frame.h"

#include <optional>

#include "common/errors.h"
#include "ui/ui.h"

namespace vandrel {
namespace {

thread_local bool t_routineFailed = false;

// What the frame borrows, handed back by its destructor: owner window none, the previous
// default and current session, then the export window freed with its queries.
class BorrowedHostContext {
public:
    BorrowedHostContext(ui::Ui& ui, const HostContext& host)
        : ui_(ui), previousDefault_(db::DefaultSession()), previousCurrent_(db::CurrentSession()) {
        ui_.SetOwnerWindow(host.hostWindow);
        db::SetDefaultSession(host.hostSession);
    }

    ~BorrowedHostContext() {
        try {
            ui_.SetOwnerWindow(0);
        } catch (...) {
        }
        db::SetDefaultSession(previousDefault_);
        db::SetCurrentSession(previousCurrent_);
        window.reset();
    }

    BorrowedHostContext(const BorrowedHostContext&) = delete;
    BorrowedHostContext& operator=(const BorrowedHostContext&) = delete;

    std::optional<TF_Vandrel> window;

private:
    ui::Ui& ui_;
    std::shared_ptr<db::Session> previousDefault_;
    std::shared_ptr<db::Session> previousCurrent_;
};

}  // namespace

void RunInEntryFrame(const HostContext& host, ExportWindowMode mode, const Routine& routine) {
    ui::Ui& ui = ui::CurrentUi();
    BorrowedHostContext borrowed(ui, host);

    if (!host.hostSession) throw DatabaseError("The host passed no database session");
    db::SetCurrentSession(host.hostSession);

    borrowed.window.emplace(ui, mode == ExportWindowMode::Shown);
    t_routineFailed = false;
    if (routine) routine(*borrowed.window);
    // If the routine throws, this is skipped and the flag stays cleared, so RoutineReportedFailure
    // reports only failures the routine showed itself.
    t_routineFailed = borrowed.window->Failed();
}

bool RoutineReportedFailure() { return t_routineFailed; }
void ClearRoutineFailure() { t_routineFailed = false; }

}  // namespace vandrel
