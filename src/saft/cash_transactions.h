#pragma once
// The cash transactions of one register: one cashtransaction per receipt of the range.
#include <string>

#include "host/export_window.h"
#include "saft/payment_means.h"
#include "saft/saft_writer.h"

namespace vandrel::saft {

// Writes, inside <cashregister> after the events and reports, the receipts of terminalId
// (already checked to be a number) dated within the range. `payments` is the export's
// payment-means accumulator; each receipt's breakdown empties and refills it.
void WriteCashTransactions(SaftWriter& out, TF_Vandrel& window, const std::string& terminalId,
                           const std::string& fromDate, const std::string& toDate,
                           PaymentMeansList& payments);

// The artID of the article list (U of the article number). In schema-strict mode the lines
// write the same, so that a line's artID always names an article of the list.
XmlText ArticleId(const SaftWriter& out, const std::string& artikelNr);

}  // namespace vandrel::saft
