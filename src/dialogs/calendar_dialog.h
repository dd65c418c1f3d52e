#pragma once
// The calendar dialog: a month with ISO week numbers and the Swedish public holidays in red,
// for picking a date with a finger or the mouse.
#include <cstdint>

namespace vandrel::dialogs {

struct CalendarResult {
    double date = 0;  // the picked date (days since 1899-12-30)
    std::uint16_t week = 0;  // its ISO 8601 week number
    std::uint16_t year = 0, month = 0, day = 0;
};

// Shows the calendar at the start date (today when it is not a date). True when the user
// picked a date with OK, and only then is `result` filled: closing the calendar otherwise
// leaves the caller's values as they were. Needs the application's windows.
bool CalendarDialog(CalendarResult& result, double startDate);

}  // namespace vandrel::dialogs
