#pragma once
// Reading the journal's receipts, apart from writing them: a reader gathers one whole receipt
// (header, lines with their amounts, totals, payments, control data) and the receipt section
// writes it. Two readers give the same receipts: the per-receipt reader, which reads each
// receipt with statements of its own (the reference), and the set reader (the default), which
// reads each kind of receipt data once for the whole period and takes each receipt's share as
// the walk comes to it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/text.h"
#include "db/query.h"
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

// One receipt being read: its number as written and, when it has one, as an integer key.
struct ReceiptId {
    std::string n;
    std::optional<std::int64_t> key;
};

// The first print (kopia 'N') or the copy ('J') of a receipt: its running number text,
// control code and control unit.
struct ControlRow {
    std::string numberText, code, serial;
};

// A line's article (the first Konfektyr row of its code; empty when there is none).
struct ArticleRow {
    std::string number, unit, name;
};

// A line's article group (empty and 0 when there is no such group).
struct GroupRow {
    std::string name;
    FixedPoint4 vatRate;
};

// The discount of a line: the name of its type (disallowed characters stripped), the amount.
struct LineDiscount {
    std::string name;
    FixedPoint4 amount;
};

// What a receipt is read from, one kind of data at a time. Read puts the pieces together the
// same way for every reader, in the order the per-receipt statements run, so that a failing
// statement stops the reading at the same receipt whichever reader reads.
class ReceiptReader {
public:
    virtual ~ReceiptReader() = default;

    // The receipt whose first row of the walk is `first`.
    void Read(const db::Query& first, ReceiptMode mode, JournalReceipt& r);

    virtual ControlRow Control(const ReceiptId& r, bool copy) = 0;
    // Empty when the print of the copy was not logged, or cannot be read.
    virtual std::string CopyPrintTime(const ReceiptId& r) = 0;
    virtual std::string TableId(const ReceiptId& r) = 0;
    // The receipt's lines of the period, sold (Status2 0) and returned (1), in line order.
    virtual void ForEachLine(const ReceiptId& r, const std::function<void(const db::Query&)>& line) = 0;
    virtual ArticleRow Article(const std::string& code) = 0;
    // The article's name at the receipt's moment (HistoricArticleName).
    virtual std::string ArticleName(const std::string& currentName, const std::string& code,
                                    const std::string& date, const std::string& clock) = 0;
    // `group` is the line's Varugrupp text; raises when it is no number.
    virtual GroupRow Group(const std::string& group) = 0;
    // The decimal quantity of a sold or returned article line (`lineId` its LopNr).
    virtual std::optional<FixedPoint4> DecimalQuantity(const ReceiptId& r, bool returned, const std::string& lineId) = 0;
    virtual std::optional<LineDiscount> Discount(const ReceiptId& r, const std::string& lineId) = 0;
    // The amounts in other currencies than SEK; those read before a failure.
    virtual void ForeignCurrency(const ReceiptId& r, std::vector<std::pair<std::string, std::string>>& amounts) = 0;
    // Empties `list` and fills it with the receipt's payments keyed by name.
    virtual void Payments(const ReceiptId& r, saft::PaymentMeansList& list) = 0;
    // Whether a digital receipt (copy: a digital copy) was made; false when it cannot be read.
    virtual bool Electronic(const ReceiptId& r, bool copy) = 0;
    // The Z report number of a register's day; empty when none or on any failure.
    virtual std::string ZNumber(const std::string& date, const std::string& terminal) = 0;

private:
    void ReadLines(const ReceiptId& id, JournalReceipt& r);
};

// Each receipt with statements of its own: the reference.
class PerReceiptReader : public ReceiptReader {
public:
    PerReceiptReader(TF_Vandrel& window, const JournalContext& ctx) : window_(window), ctx_(ctx) {}

    ControlRow Control(const ReceiptId& r, bool copy) override;
    std::string CopyPrintTime(const ReceiptId& r) override;
    std::string TableId(const ReceiptId& r) override;
    void ForEachLine(const ReceiptId& r, const std::function<void(const db::Query&)>& line) override;
    ArticleRow Article(const std::string& code) override;
    std::string ArticleName(const std::string& currentName, const std::string& code, const std::string& date,
                            const std::string& clock) override;
    GroupRow Group(const std::string& group) override;
    std::optional<FixedPoint4> DecimalQuantity(const ReceiptId& r, bool returned, const std::string& lineId) override;
    std::optional<LineDiscount> Discount(const ReceiptId& r, const std::string& lineId) override;
    void ForeignCurrency(const ReceiptId& r, std::vector<std::pair<std::string, std::string>>& amounts) override;
    void Payments(const ReceiptId& r, saft::PaymentMeansList& list) override;
    bool Electronic(const ReceiptId& r, bool copy) override;
    std::string ZNumber(const std::string& date, const std::string& terminal) override;

private:
    TF_Vandrel& window_;
    const JournalContext& ctx_;
};

// The reader of an export: set by set, or per receipt (JournalSettings::perReceiptReading).
// It reads nothing until the first receipt, and serves every receipt mode of the export.
std::unique_ptr<ReceiptReader> MakeReceiptReader(TF_Vandrel& window, const JournalContext& ctx, bool perReceipt);

// Walks the receipts of a mode in the period, one receipt per Next, each read by `reader`.
// A statement that fails passes on (the guarded lookups excepted: copy print time, foreign
// currency, payment group names, digital receipt, Z number).
class ReceiptWalk {
public:
    ReceiptWalk(TF_Vandrel& window, const JournalContext& ctx, ReceiptMode mode, ReceiptReader& reader);
    // False when there is no receipt left.
    bool Next(JournalReceipt& receipt);
    // How far the reading is: the receipt rows read so far of the period's rows.
    int RowsRead() const { return receipts_.Active() ? receipts_.RecNo() - 1 : 0; }
    int RowCount() const { return receipts_.Active() ? receipts_.RecordCount() : 0; }

private:
    ReceiptMode mode_;
    ReceiptReader& reader_;
    db::Query& receipts_;
    bool started_ = false;
};

}  // namespace vandrel::journal
