#pragma once
// The process's regional settings: one object for the whole process, Swedish by default,
// set by the host. Column text forms, FormatAmount and number parsing read it; one setting
// holds for a whole call.
#include <array>
#include <string>

namespace vandrel {

struct RegionalSettings {
    char decimalSeparator = ',';
    char thousandSeparator = '\xA0';  // Swedish groups with a no-break space
    // Short date pattern: "yyyy", "yy", "mm", "m", "dd", "d"; a "/" stands for dateSeparator,
    // so that a changed date separator changes every date the library writes.
    std::string shortDateFormat = "yyyy/mm/dd";
    char dateSeparator = '-';
    char timeSeparator = ':';
    std::array<std::string, 12> longMonthNames = {"januari", "februari", "mars",      "april",
                                                  "maj",     "juni",     "juli",      "augusti",
                                                  "september", "oktober", "november", "december"};
    std::array<std::string, 12> shortMonthNames = {"jan", "feb", "mar", "apr", "maj", "jun",
                                                   "jul", "aug", "sep", "okt", "nov", "dec"};
    // Sunday first, as the platform numbers weekdays.
    std::array<std::string, 7> longDayNames = {"söndag", "måndag", "tisdag", "onsdag",
                                               "torsdag", "fredag", "lördag"};
    std::array<std::string, 7> shortDayNames = {"sön", "mån", "tis", "ons", "tor", "fre", "lör"};
};

// The process-wide settings (texts in Windows-1252).
RegionalSettings& Regional();

// Restores the Swedish defaults.
void ResetRegionalSettings();

// The date in the short date format, e.g. "2024-01-31".
std::string ShortDateText(int year, int month, int day);

// "hh:mm:ss" with the time separator.
std::string LongTimeText(int hour, int minute, int second);

// Switches the decimal separator for as long as it lives (an export that must write
// full stops), and restores the previous one on every way out.
class ScopedDecimalSeparator {
public:
    explicit ScopedDecimalSeparator(char separator);
    ~ScopedDecimalSeparator();
    ScopedDecimalSeparator(const ScopedDecimalSeparator&) = delete;
    ScopedDecimalSeparator& operator=(const ScopedDecimalSeparator&) = delete;

private:
    char saved_;
};

}  // namespace vandrel
