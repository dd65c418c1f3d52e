#pragma once
// Reading the journal's receipts, apart from writing them: the reader gathers one whole
// receipt (header, lines with their amounts, totals, payments, control data) and the
// receipt section writes it. A reader that walks a period's receipts set by set can take
// this one's place without touching the writing.
#include <string>
#include <utility>
#include <vector>

#include "common/text.h"
#include "host/export_window.h"
#include "journal/journal_context.h"
#include "journal/journal_sections.h"
#include "journal/journal_writer.h"
#include "saft/payment_means.h"

namespace vandrel::journal {

struct JournalReceiptLine {
    std::string code;           // Varukod
    std::string type;           // "A" article, "G" group, "T" text, "O" other
    std::string groupName, articleNumber, articleName, unit;
    FixedPoint4 quantity;       // Qty, or the decimal quantity of a weighed line
    FixedPoint4 amount;         // the row's amount with VAT; negative on a returned line
    FixedPoint4 unitPrice;      // before the discount
    FixedPoint4 discount;       // negative on a returned line
    std::string discountName;
    FixedPoint4 vatRate;        // percent
    FixedPoint4 vat;            // the row's VAT, with the sign of the amount
};

struct JournalReceipt {
    std::string number;                 // ForsNr
    std::string date, clock;            // of the receipt's first row
    std::string terminal, sign;
    std::string numberText;             // number + ", transid: " + TransID of the first print
    std::string copyNumberText;         // the same of the copy (copy modes)
    std::string controlCode, copyControlCode, controlUnitSerial;
    std::string tableId;
    std::string copyPrintTime;          // copy modes
    std::vector<JournalReceiptLine> lines;
    FixedPoint4 salesTotal, discountTotal, vatTotal;
    std::vector<std::pair<std::string, std::string>> foreignCurrency;  // currency, amount text
    saft::PaymentMeansList payments;
    VatRateTotals vatRates;
    bool electronic = false;            // a digital receipt (or copy) was made
    std::string zNumber;

    std::string Time() const { return date + "T" + clock; }
};

// Walks the receipts of a mode in the period, one receipt per Next, each read with the
// statements of its own. A statement that fails passes on (the guarded lookups excepted:
// copy print time, foreign currency, payment group names, digital receipt, Z number).
class ReceiptReader {
public:
    ReceiptReader(TF_Vandrel& window, const JournalContext& ctx, ReceiptMode mode);
    // False when there is no receipt left.
    bool Next(JournalReceipt& receipt);

private:
    void ReadHeader(JournalReceipt& r);
    void ReadLines(JournalReceipt& r);
    void ReadTrailer(JournalReceipt& r);

    TF_Vandrel& window_;
    const JournalContext& ctx_;
    ReceiptMode mode_;
    db::Query& receipts_;
    bool started_ = false;
};

}  // namespace vandrel::journal
