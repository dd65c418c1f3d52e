/*
 * Turns the database check's count of rows a period would skip into one warning on the export
 * window. Any problem running the check silences it rather than stopping the export.
 */
#include "host/period_check.h"

#include <exception>
#include <string>

#include "db/session.h"

namespace vandrel {

void WarnAboutRowsThePeriodMisses(TF_Vandrel& window, const std::vector<db::PeriodTable>& tables,
                                  std::string_view fromIso, std::string_view toIso) {
    std::vector<db::UnseenRows> unseen;
    try {
        const auto session = db::CurrentSession();
        if (!session) return;
        unseen = db::CheckPeriodRows(*session, tables, fromIso, toIso);
    } catch (const std::exception&) {
        return;  // the export itself will meet and report whatever stopped the check
    }
    if (unseen.empty()) return;
    std::string text = "Rows of the period " + std::string(fromIso) + " to " + std::string(toIso) +
                       " are left out of this export:";
    bool datesToFix = false;
    // Each entry gives one line: either a NULL key, or a date-time not in the stored form, shown
    // with one example value.
    for (const db::UnseenRows& u : unseen) {
        text += "\n" + u.table + "." + u.column + ": " + std::to_string(u.rows) + " row(s) ";
        if (u.reason == db::UnseenRows::Reason::NullKey) {
            text += "where it is NULL";
        } else {
            text += "with a date-time not in the stored form (e.g. '" + u.example + "')";
            // The fix-dates hint is added only when some such date has a single reading (fixable >
            // 0); NULL-key rows never add it.
            datesToFix = datesToFix || u.fixable > 0;
        }
    }
    text += "\nRun \"vandrel check-db\" to see them";
    if (datesToFix) text += "; \"vandrel check-db --fix-dates\" rewrites the dates that have one reading";
    text += ".";
    window.ShowMessage(ui::MessageKind::Warning, text);
}

}  // namespace vandrel
