#pragma once
// The events of one cash register in the SAF-T file: one event per history entry of the
// register, then one event per X or Z day report with its full eventReport (totals, article
// groups, payments, tips, VAT, corrections, price inquiries, credit sales).
#include <string>

#include "host/export_window.h"

namespace vandrel::saft {

class SaftWriter;
class PaymentMeansList;
class ReceiptReading;

// Writes, inside <cashregister> after <registerID> and before the cash transactions, the
// history events and the day report events of the register terminalId (already checked to
// be a number) for the date range. `payments` is the export's one payment-means accumulator;
// each report's payment section empties and refills it. Query errors pass on.
void WriteTerminalEventsAndReports(SaftWriter& out, TF_Vandrel& window,
                                   const std::string& terminalId, const std::string& fromDate,
                                   const std::string& toDate, PaymentMeansList& payments);

// The same, with the export's receipt reading shared with the cash transactions.
void WriteTerminalEventsAndReports(SaftWriter& out, TF_Vandrel& window,
                                   const std::string& terminalId, const std::string& fromDate,
                                   const std::string& toDate, ReceiptReading& reading,
                                   PaymentMeansList& payments);

}  // namespace vandrel::saft
