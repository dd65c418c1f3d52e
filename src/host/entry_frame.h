#pragma once
// The frame every entry point runs its routine in. For the length of the call it lends the
// library the host's window (owner of every window and message box) and the host's open
// session (default and current, so that the database name "Database" is the host's
// connection), and creates the export window. On every way out, normal or by an error,
// it hands window and session back and frees the export window; only then does the
// routine's error travel on to the host, unchanged.
#include <cstdint>
#include <functional>
#include <memory>

#include "db/session.h"
#include "host/export_window.h"

namespace vandrel {

// The pair the host passes first to every entry point.
struct HostContext {
    std::uintptr_t hostWindow = 0;              // native window id, 0 for none
    std::shared_ptr<db::Session> hostSession;   // the host's open session
};

// Shown for the file exports; hidden where the routine opens windows of its own and only
// borrows the export window's queries.
enum class ExportWindowMode { Shown, Hidden };

using Routine = std::function<void(TF_Vandrel&)>;

// Runs the routine in the frame, on the current Ui. An empty routine only shows the
// export window and closes it again. A call without a host session raises a DatabaseError
// (after the frame has restored what it changed).
void RunInEntryFrame(const HostContext& host, ExportWindowMode mode, const Routine& routine);

// Whether the routine of the last frame on this thread stopped with a failure it showed
// itself (TF_Vandrel::ShowFailure) instead of passing an error on. Cleared by each frame
// and by ClearRoutineFailure.
bool RoutineReportedFailure();
void ClearRoutineFailure();

}  // namespace vandrel
