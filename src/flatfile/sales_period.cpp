#include "flatfile/sales_period.h"

#include "common/dates.h"
#include "common/errors.h"
#include "common/text.h"
#include "host/period_check.h"
#include "ui/ui.h"

namespace vandrel::flatfile {

const char* const kPeriodFieldSpecification = "From date\x01R\x01" "10\x01\x02Until date\x01R\x01" "10\x01";

namespace {

// The bound pasted into the statements, or nothing when the text is no date.
std::optional<std::string> PeriodBound(std::string_view text) {
    try {
        return PeriodDateForSql(text);
    } catch (const InputError&) {
        return std::nullopt;
    }
}

}  // namespace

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
    if (const auto date = PeriodBound(from)) {
        period.from = *date;
    } else {
        window.ShowFailure(ui::MessageKind::Error, "Not a valid from date");
        return std::nullopt;
    }
    if (const auto date = PeriodBound(until)) {
        period.until = *date;
    } else {
        window.ShowFailure(ui::MessageKind::Error, "Not a valid until date");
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
        if (!asked) return false;
        period = *asked;
        // Sold and returned lines are chosen by their date.
        static const std::vector<db::PeriodTable> kLineTables = {{"Varuforsalj", "Datum", {"ForsNr"}},
                                                                 {"Varuaterkop", "Datum", {"ForsNr"}}};
        WarnAboutRowsThePeriodMisses(window, kLineTables, period.from, period.until);
        return true;
    });
}

}  // namespace vandrel::flatfile
