// CheckDate and CheckTime on any entry: either a value or InputError with one of the fixed
// messages; an accepted entry gives a real date or a time of day, and the text helpers agree.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/dates.h"
#include "common/errors.h"

using namespace vandrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string entry(reinterpret_cast<const char*>(data), size);
    try {
        const double date = CheckDate(entry);
        if (!IsValidDateValue(date)) std::abort();
        int y, m, d;
        DecodeDate(date, y, m, d);
        if (YearText(entry) != std::to_string(y)) std::abort();
        if (std::stoi(MonthText(entry)) != m || std::stoi(DayText(entry)) != d) std::abort();
    } catch (const InputError& e) {
        if (std::string(e.what()).rfind("0CheckDate", 0) != 0) std::abort();
    }
    try {
        const double time = CheckTime(entry);
        if (!(time >= 0 && time < 1)) std::abort();
        if (HourText(entry).size() != 2 || MinuteText(entry).size() != 2) std::abort();
    } catch (const InputError& e) {
        if (std::string(e.what()).rfind("0-CheckTime-", 0) != 0) std::abort();
    }
    (void)IsValidDateText(entry);
    (void)IsValidTimeText(entry);
    return 0;
}
