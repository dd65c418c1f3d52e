#pragma once
// The period of the sales exports: asked for when the caller gives no from date, checked,
// and pasted into their statements as unambiguous 'yyyy-mm-dd' literals (PeriodDateForSql).
#include <optional>
#include <string>

#include "flatfile/export_definition.h"
#include "host/export_window.h"

namespace vandrel::flatfile {

struct SalesPeriod {
    std::string from;   // 'yyyy-mm-dd'
    std::string until;  // 'yyyy-mm-dd'
};

// The input dialog's two date fields, "From date" and "Until date", ten characters each.
extern const char* const kPeriodFieldSpecification;

// Without a from date, asks for the period ("Enter date"); a cancelled dialog stops the
// export without a message. A from date that is not a date shows "Not a valid from date",
// an until date that is not one "Not a valid until date"; both stop the export.
std::optional<SalesPeriod> AskForPeriod(TF_Vandrel& window, const std::string& fromDate,
                                        const std::string& untilDate);

// ReadDefinition of the sales exports: the period is asked for (AskForPeriod) between the
// separator check and the remaining settings. Nothing when the export stops.
std::optional<ExportDefinition> ReadDefinitionAndPeriod(TF_Vandrel& window, const std::string& hostDirectory,
                                                        const std::string& definitionName,
                                                        const std::string& fromDate, const std::string& untilDate,
                                                        SalesPeriod& period);

}  // namespace vandrel::flatfile
