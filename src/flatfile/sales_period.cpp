#include "flatfile/sales_period.h"

#include <cstdio>
#include <ctime>
#include <vector>

#include "common/regional.h"
#include "common/text.h"
#include "ui/ui.h"

namespace vandrel::flatfile {

const char* const kPeriodFieldSpecification = "From date\x01R\x01" "10\x01\x02Until date\x01R\x01" "10\x01";

namespace {

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

bool IsCalendarDate(int y, int m, int d) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
    return d <= days[m - 1] + (m == 2 && IsLeap(y) ? 1 : 0);
}

int CurrentCentury() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return (tm.tm_year + 1900) / 100 * 100;
}

// The order of year, month and day in the regional short date format ("ymd", "dmy", ...).
std::string FieldOrder() {
    std::string order;
    for (const char c : Regional().shortDateFormat) {
        const char letter = static_cast<char>(c | 0x20);
        if ((letter == 'y' || letter == 'm' || letter == 'd') && order.find(letter) == std::string::npos)
            order += letter;
    }
    return order.size() == 3 ? order : "ymd";
}

}  // namespace

std::optional<std::string> PeriodDate(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    const char separator = Regional().dateSeparator;
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (c == separator || c == '-' || c == '/' || c == '.') parts.emplace_back();
        else if (c >= '0' && c <= '9' && parts.back().size() < 4) parts.back() += c;
        else return std::nullopt;
    }
    if (parts.size() != 3) return std::nullopt;
    for (const std::string& p : parts)
        if (p.empty()) return std::nullopt;
    const std::string order = parts[0].size() == 4 ? "ymd" : FieldOrder();
    int y = 0, m = 0, d = 0;
    bool shortYear = false;
    for (std::size_t i = 0; i < 3; ++i) {
        const int value = std::stoi(parts[i]);
        if (order[i] == 'y') {
            y = value;
            shortYear = parts[i].size() <= 2;
        } else if (parts[i].size() > 2) {
            return std::nullopt;
        } else if (order[i] == 'm') {
            m = value;
        } else {
            d = value;
        }
    }
    if (shortYear) y += CurrentCentury();
    if (!IsCalendarDate(y, m, d)) return std::nullopt;
    char iso[40];
    std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", y, m, d);
    return std::string(iso);
}

std::optional<SalesPeriod> AskForPeriod(TF_Vandrel& window, const std::string& fromDate,
                                        const std::string& untilDate) {
    std::string from = fromDate;
    std::string until = untilDate;
    if (from.empty()) {
        const std::string answer = SanitizeFieldText(window.Ui().InputDialog("Enter date", kPeriodFieldSpecification));
        if (answer.empty()) return std::nullopt;  // cancelled: nothing to say, nothing written
        from = GetField(answer, 1, ui::kFieldSeparator);
        until = GetField(answer, 2, ui::kFieldSeparator);
    }
    // The dates end up in the statements; one that is not a date would give a wrong period
    // on one database and an error on the other, so the caller's dates are checked as well.
    SalesPeriod period;
    if (const auto date = PeriodDate(from)) {
        period.from = *date;
    } else {
        window.ShowMessage(ui::MessageKind::Error, "Not a valid from date");
        return std::nullopt;
    }
    if (const auto date = PeriodDate(until)) {
        period.until = *date;
    } else {
        window.ShowMessage(ui::MessageKind::Error, "Not a valid until date");
        return std::nullopt;
    }
    return period;
}

std::optional<ExportDefinition> ReadDefinitionAndPeriod(TF_Vandrel& window, const std::string& hostDirectory,
                                                        const std::string& definitionName,
                                                        const std::string& fromDate, const std::string& untilDate,
                                                        SalesPeriod& period) {
    return ReadDefinition(window, hostDirectory, definitionName, [&] {
        const std::optional<SalesPeriod> asked = AskForPeriod(window, fromDate, untilDate);
        if (asked) period = *asked;
        return asked.has_value();
    });
}

}  // namespace vandrel::flatfile
