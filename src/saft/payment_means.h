#pragma once
// Totals by payment means, per receipt (cash transactions) or per day report, and the
// breakdown of a receipt's amount into the means it was paid with.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "db/keyed_rows.h"
#include "db/query.h"
#include "db/receipt_sets.h"

namespace vandrel::saft {

// Predefined payment codes.
inline constexpr std::int32_t kPayCash = 12001;        // cash, and card payments with it
inline constexpr std::int32_t kPayGiftCard = 12005;
inline constexpr std::int32_t kPayCreditNote = 12010;
inline constexpr std::int32_t kPayOther = 12999;

struct TBetalsatt {
    std::int32_t code = 0;     // predefined payment code, or a payment group id
    std::string name;          // the means' name (journal and Purply exports)
    std::int32_t groupId = 0;  // 0 when none
    std::int32_t count = 0;
    double amount = 0;
};

class PaymentMeansList {
public:
    void Clear() { entries_.clear(); }
    bool Empty() const { return entries_.empty(); }
    std::size_t Count() const { return entries_.size(); }
    const std::vector<TBetalsatt>& Entries() const { return entries_; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    // Adds to the first entry of the same group (group id not 0) or of the same code (group
    // id 0); without one appends an entry whose code is the group id, or the code when the
    // group id is 0.
    void AddPayment(std::int32_t code, std::int32_t groupId, std::int32_t count, double amount);
    // As AddPayment, but with group id 0 an entry matches by name (exact); a new entry takes
    // the name and the group id and leaves the code 0.
    void AddPaymentByName(const std::string& name, std::int32_t groupId, std::int32_t count,
                          double amount);

private:
    std::vector<TBetalsatt> entries_;
};

// Whose payments a breakdown adds up: one receipt's (card payments of card types from -2000
// down left out), or those of a day report's receipts (every card payment). Either way a
// return is subtracted whole, net plus VAT: a return of net 100 and VAT 25 refunded in cash
// is a cash payment of -125.
enum class PaymentScope { Receipt, DayReport };

// How the entries are keyed: by the predefined codes (SAF-T: card payments go with cash), or
// by name (the journal: "Kort", "Presentkort", "Valfritt", "Tillgodokvitto", each payment
// group under its Vargrupp text, "Kontant" for what is left).
enum class PaymentKeys { Codes, Names };

// The rows a receipt's breakdown is made of, however they were read.
struct ReceiptPaymentRows {
    struct CountSum {
        std::int32_t count = 0;
        double sum = 0;
    };
    // A payment-group row; a value that could not be read is passed over as the row says.
    struct GroupRow {
        bool netReadable = false, groupReadable = false;
        double net = 0;
        std::int32_t group = 0;
        std::int32_t count = 0;
    };
    double soldNet = 0, soldVat = 0;          // lines of article groups, per unit times Qty
    double returnedNet = 0, returnedVat = 0;
    CountSum card, giftCard, other, creditNote;
    std::vector<GroupRow> paymentGroups;      // in group order
};

// The name of a payment group (its Vargrupp text) for a breakdown keyed by name; empty when
// it cannot be read. A reading of a whole period remembers each group's name, as the answer
// cannot change within its one snapshot of the shop; a receipt read on its own asks anew.
class PaymentGroupNames {
public:
    PaymentGroupNames(db::Query& query, bool remember) : query_(query), remember_(remember) {}
    std::string Name(std::int32_t group);

private:
    db::Query& query_;
    bool remember_;
    std::unordered_map<std::int32_t, std::string> names_;
};

// Adds the breakdown of one receipt's rows to `list` without emptying it: card payments,
// gift cards, other means, credit notes and payment groups, and what is left as cash (12001)
// when it is not 0. Keyed by name, a payment group's name comes from `names`.
void AddPayments(PaymentMeansList& list, const ReceiptPaymentRows& rows, PaymentKeys keys = PaymentKeys::Codes,
                 PaymentGroupNames* names = nullptr);

// The rows of receipt `receiptNr` (a number), read with statements of its own in `query`.
ReceiptPaymentRows ReadReceiptPaymentRows(db::Query& query, const std::string& receiptNr,
                                          PaymentScope scope);

// The same rows for every receipt of a walk, one statement per kind of row (read at first
// use). A receipt outside the walk is read with statements of its own in `query`.
class ReceiptPaymentSets {
public:
    ReceiptPaymentSets(db::ReceiptSets& receipts, db::Query& query);
    ReceiptPaymentRows Read(const std::string& receiptNr, PaymentScope scope);

private:
    db::ReceiptSets& receipts_;
    db::Query& query_;
    db::KeyedRows sold_, returned_, receiptCards_, reportCards_, giftCards_, other_, creditNotes_, groups_;
};

// Adds the payment means of receipt `receiptNr` to `list` without emptying it (AddPayments of
// ReadReceiptPaymentRows). The receipt number must be a number.
void AddReceiptPayments(db::Query& query, PaymentMeansList& list, const std::string& receiptNr,
                        PaymentScope scope, PaymentKeys keys = PaymentKeys::Codes);

// Empties the list and fills it with the payment means of one receipt.
void PaymentBreakdown(db::Query& query, PaymentMeansList& list, const std::string& receiptNr);
// The same keyed by name (the journal's payment totals of a receipt).
void NamedPaymentBreakdown(db::Query& query, PaymentMeansList& list, const std::string& receiptNr);

}  // namespace vandrel::saft
