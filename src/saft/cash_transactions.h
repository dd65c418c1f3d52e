#pragma once
// The cash transactions of one register: one cashtransaction per receipt of the range.
#include <memory>
#include <string>

#include "host/export_window.h"
#include "saft/payment_means.h"
#include "saft/saft_writer.h"

namespace vandrel::saft {

class ReceiptReader;

// How the receipts of the range are read: set by set (the default), or each receipt with
// statements of its own (the reference, SaftSettings::perReceiptReading). One reading serves
// every register of the export, the day reports and the cash transactions alike, so that
// each kind of receipt data is read once for the whole export (the registers' receipt
// numbers interleave, so each register's share would be most of the rows anyway).
class ReceiptReading {
public:
    ReceiptReading(TF_Vandrel& window, const std::string& fromDate, const std::string& toDate, bool perReceipt);
    ~ReceiptReading();
    ReceiptReading(const ReceiptReading&) = delete;
    ReceiptReading& operator=(const ReceiptReading&) = delete;

    // A day report's receipt: its payment means added to `list`, every card payment counted.
    void AddReportReceiptPayments(PaymentMeansList& list, const std::string& receiptNr);
    bool PerReceipt() const { return perReceipt_; }
    // As WriteCashTransactions below.
    void WriteCashTransactions(SaftWriter& out, const std::string& terminalId, PaymentMeansList& payments);

private:
    TF_Vandrel& window_;
    std::string from_, to_;
    bool perReceipt_;
    std::unique_ptr<ReceiptReader> reader_;
};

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
