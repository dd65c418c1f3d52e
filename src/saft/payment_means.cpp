/*
 * Builds a receipt's payment-means breakdown: sums of sold, returned, card, gift-card, other,
 * credit-note and payment-group rows are read, then AddPayments folds them into a PaymentMeansList
 * and books whatever is left as cash. Each kind of row is described once as a RowKind, so that the
 * per-receipt statements and the set-wide statements use the same columns, table and conditions.
 * ReadReceiptPaymentRows reads one receipt through a Query. ReceiptPaymentSets instead reads every
 * receipt of the sets up front and seeks each receipt's rows by key, falling back to the
 * per-receipt reading for receipts outside the sets.
 */
#include "saft/payment_means.h"

#include "common/errors.h"
#include "common/text.h"
#include "saft/saft_sql.h"
#include "saft/saft_writer.h"

namespace vandrel::saft {

// Entries are merged on the group id when one is given, otherwise on the code, and a new group
// entry takes the group id as its code. For example, (code 5, group 12, 1, 50) followed by (code
// 5, group 12, 2, 30) leaves one entry with code 12, count 3 and amount 80.
void PaymentMeansList::AddPayment(std::int32_t code, std::int32_t groupId, std::int32_t count,
                                  double amount) {
    for (TBetalsatt& e : entries_) {
        if (groupId != 0 ? e.groupId == groupId : e.code == code) {
            e.count += count;
            e.amount += amount;
            return;
        }
    }
    TBetalsatt e;
    e.code = groupId != 0 ? groupId : code;
    e.groupId = groupId;
    e.count = count;
    e.amount = amount;
    entries_.push_back(std::move(e));
}

// Works as AddPayment, but without a group id the entry is matched on its name, and no code is set
// on a new entry.
void PaymentMeansList::AddPaymentByName(const std::string& name, std::int32_t groupId,
                                        std::int32_t count, double amount) {
    for (TBetalsatt& e : entries_) {
        if (groupId != 0 ? e.groupId == groupId : e.name == name) {
            e.count += count;
            e.amount += amount;
            return;
        }
    }
    TBetalsatt e;
    e.name = name;
    e.groupId = groupId;
    e.count = count;
    e.amount = amount;
    entries_.push_back(std::move(e));
}

namespace {

// One kind of row of the breakdown: its columns, table and conditions, keyed by the receipt
// number column `key`. Read per receipt ("Where key = n") or for a whole walk ("Where key in
// (…) … Group by key … Order by key"), with the same sums over the same rows.
struct RowKind {
    const char* columns;
    const char* table;
    const char* key;
    std::vector<std::string> conditions;
    const char* groupBy = nullptr;  // columns grouped by besides the key
    bool keyOnItsOwnLine = false;   // the per-receipt statement's layout, as it has always been sent
};

// Sums net and VAT times Qty over articles of groups with Forsaljning=0, so payment groups
// (Forsaljning=1, see kGroupRows) are left out. The table parameter lets the same kind serve both
// sales (VaruForsalj) and returns (VaruAterkop).
RowKind SoldRows(const char* table) {
    return {"IsNull(SUM(NettoBelopp*Qty),0) NettoBelopp, IsNull(SUM(MomsBelopp*Qty),0) MomsBelopp", table,
            "ForsNr", {"And Varugrupp in (Select GruppID from vargrupp where Forsaljning=0) "}, nullptr, true};
}
// Only the receipt scope leaves out card rows with KortTyp at or below -2000; the day-report scope
// counts every approved card row.
RowKind CardRows(PaymentScope scope) {
    RowKind kind{"Count(*) Antal, IsNull(Sum(Belopp),0) Summa", "KB_KortTrans", "ForsNr", {"And Status = 'AA' "}};
    if (scope == PaymentScope::Receipt) kind.conditions.push_back("And IsNull(KortTyp,0) > -2000");
    return kind;
}
const RowKind kGiftCardRows{"Count(*) Antal, IsNull(Sum(BioCheck),0) Summa", "KassaBilj", "SalongNr",
                            {"And (Status = 'C' or Status = 'G') "}};
const RowKind kOtherRows{"Count(*) Antal, IsNull(Sum(Rekvis),0) Summa", "KassaBilj", "SalongNr",
                         {"And (Status = 'R') "}};
const RowKind kCreditNoteRows{"Count(*) Antal, IsNull(Sum(Belopp),0) Summa", "Tillgodokvitton", "KvittoNr",
                              {"And (Status = 'A') "}};
// Payment groups: articles sold as a means of payment (negative) or bought with the receipt
// (positive, paid in cash).
const RowKind kGroupRows{"Count(*) Antal, IsNull(SUM(NettoBelopp*Qty),0) NettoBelopp, Varugrupp", "VaruForsalj",
                         "ForsNr", {"And Varugrupp in (Select GruppID from vargrupp where Forsaljning=1) "},
                         "Varugrupp", true};

// For SoldRows("VaruForsalj") and n = "42", this gives "SELECT … From VaruForsalj", "Where ForsNr
// = 42", then the Forsaljning condition, with no Group by line.
std::vector<std::string> ReceiptStatement(const RowKind& kind, const std::string& n) {
    std::vector<std::string> lines;
    if (kind.keyOnItsOwnLine)
        lines = {std::string("SELECT ") + kind.columns + " From " + kind.table, std::string("Where ") + kind.key + " = " + n};
    else
        lines = {std::string("Select ") + kind.columns + " from " + kind.table + " where " + kind.key + "=" + n};
    lines.insert(lines.end(), kind.conditions.begin(), kind.conditions.end());
    if (kind.groupBy) lines.push_back(std::string("Group by ") + kind.groupBy);
    return lines;
}

// The key is selected first, grouped on and ordered by, so the rows come out one per receipt (one
// per receipt and group for kGroupRows, whose keys are "ForsNr, Varugrupp") in key order.
// KeyedRows then seeks by that key.
db::KeyedRows SetRows(const RowKind& kind, const db::ReceiptSets& receipts) {
    const std::string keys = kind.groupBy ? std::string(kind.key) + ", " + kind.groupBy : std::string(kind.key);
    std::vector<std::string> lines = {std::string("Select ") + kind.key + ", " + kind.columns + " From " + kind.table,
                                      "Where " + receipts.In(kind.key)};
    lines.insert(lines.end(), kind.conditions.begin(), kind.conditions.end());
    lines.push_back("Group by " + keys);
    lines.push_back("Order by " + keys);
    return db::KeyedRows(std::move(lines), kind.key);
}

// The rows' readers: a Query on one receipt's result, or KeyedRows on the receipt's rows.
template <typename Rows>
ReceiptPaymentRows::CountSum CountSumOf(const Rows& q) {
    return {static_cast<std::int32_t>(q.AsInteger("Antal")), q.AsFloat("Summa")};
}

template <typename Rows>
ReceiptPaymentRows::GroupRow GroupRowOf(const Rows& q) {
    ReceiptPaymentRows::GroupRow row;
    row.count = static_cast<std::int32_t>(q.AsInteger("Antal"));
    // NettoBelopp is read before Varugrupp. If it throws, both flags stay false. If only Varugrupp
    // throws, the net is readable but the group is not. AddPayments skips the row in either case.
    try {
        row.net = q.AsFloat("NettoBelopp");
        row.netReadable = true;
        row.group = static_cast<std::int32_t>(q.AsInteger("Varugrupp"));
        row.groupReadable = true;
    } catch (const DatabaseError&) {
        // Passed over as the breakdown says.
    }
    return row;
}

}  // namespace

// With remember_ set, an empty name left by a failed lookup is cached too, so each group is
// queried at most once. query_ is closed after every lookup, whether or not the lookup threw.
std::string PaymentGroupNames::Name(std::int32_t group) {
    if (remember_)
        if (auto found = names_.find(group); found != names_.end()) return found->second;
    std::string name;
    try {
        OpenQuery(query_, {"Select Text from Vargrupp where Gruppid= " + std::to_string(group)});
        name = query_.AsString("Text");
    } catch (const DatabaseError&) {
        name.clear();  // the group goes in without a name
    }
    query_.Close();
    if (remember_) names_.emplace(group, name);
    return name;
}

// Example: sold net 80 and VAT 20 give a rest of 100. A card sum of 60 leaves 40, and a group row
// with net -15 adds 15 as other and leaves 25, which then goes in as cash.
void AddPayments(PaymentMeansList& list, const ReceiptPaymentRows& rows, PaymentKeys keys, PaymentGroupNames* names) {
    auto add = [&](std::int32_t code, const std::string& name, std::int32_t groupId, std::int32_t count,
                   double amount) {
        if (keys == PaymentKeys::Names)
            list.AddPaymentByName(name, groupId, count, amount);
        else
            list.AddPayment(code, groupId, count, amount);
    };
    // What is left for cash. Kept in 1/10000 so that paying the whole amount by other means
    // leaves exactly 0 and no cash payment of a rounding residue.
    FixedPoint4 rest;
    auto money = [](double v) { return FixedPoint4::FromDouble(v); };
    rest = money(rows.soldNet) + money(rows.soldVat);
    // A return is refunded whole, net and VAT alike.
    rest -= money(rows.returnedNet) + money(rows.returnedVat);

    auto addSum = [&](std::int32_t code, const char* name, const ReceiptPaymentRows::CountSum& means) {
        // A zero sum adds no entry and does not touch the rest, so a receipt without, say, gift
        // cards lists none.
        const double sum = MoneySum(means.sum);
        if (sum != 0) {
            add(code, name, 0, means.count, sum);
            rest -= money(sum);
        }
    };
    addSum(kPayCash, "Kort", rows.card);  // by code, card payments go with cash
    addSum(kPayGiftCard, "Presentkort", rows.giftCard);
    addSum(kPayOther, "Valfritt", rows.other);
    addSum(kPayCreditNote, "Tillgodokvitto", rows.creditNote);

    for (const ReceiptPaymentRows::GroupRow& row : rows.paymentGroups) {
        // A group row that cannot be read is passed over.
        if (!row.netReadable || !row.groupReadable) continue;
        const double v = MoneySum(row.net);
        // A negative net means the receipt was paid with that group, so the payment is added under
        // the group id. A positive net was bought with the receipt and paid in cash, so it raises
        // the rest.
        if (v < 0) {
            // Group names are only looked up when keying by names and a name source is given;
            // otherwise the name stays empty.
            const std::string name = keys == PaymentKeys::Names && names ? names->Name(row.group) : std::string();
            add(kPayOther, name, row.group, row.count, AbsValue(v));
            rest -= money(AbsValue(v));
        } else {
            rest += money(v);
        }
    }

    // The rest goes in as a single cash payment with count 1. A negative rest, for example from a
    // return, adds a negative cash amount.
    if (rest.units != 0) add(kPayCash, "Kontant", 0, 1, rest.ToDouble());
}

// The receipt number goes through SqlNumber before being put into every statement. Each OpenQuery
// reuses q, so each result is read before the next statement opens. Aggregates without Group by
// return one row even over no rows, and IsNull turns an empty sum into 0.
ReceiptPaymentRows ReadReceiptPaymentRows(db::Query& q, const std::string& receiptNr, PaymentScope scope) {
    const std::string n = SqlNumber(receiptNr, "Receipt number");
    ReceiptPaymentRows rows;
    OpenQuery(q, ReceiptStatement(SoldRows("VaruForsalj"), n));
    rows.soldNet = q.AsFloat("NettoBelopp");
    rows.soldVat = q.AsFloat("MomsBelopp");
    OpenQuery(q, ReceiptStatement(SoldRows("VaruAterkop"), n));
    rows.returnedNet = q.AsFloat("NettoBelopp");
    rows.returnedVat = q.AsFloat("MomsBelopp");
    OpenQuery(q, ReceiptStatement(CardRows(scope), n));
    rows.card = CountSumOf(q);
    OpenQuery(q, ReceiptStatement(kGiftCardRows, n));
    rows.giftCard = CountSumOf(q);
    OpenQuery(q, ReceiptStatement(kOtherRows, n));
    rows.other = CountSumOf(q);
    OpenQuery(q, ReceiptStatement(kCreditNoteRows, n));
    rows.creditNote = CountSumOf(q);
    OpenQuery(q, ReceiptStatement(kGroupRows, n));
    for (; !q.Eof(); q.Next()) rows.paymentGroups.push_back(GroupRowOf(q));
    // Closing here leaves q free for the group-name lookups that AddReceiptPayments runs on the
    // same query.
    q.Close();
    return rows;
}

// Both card scopes get their own set, so Read can serve a receipt or a day report from the same
// reading.
ReceiptPaymentSets::ReceiptPaymentSets(db::ReceiptSets& receipts, db::Query& query)
    : receipts_(receipts),
      query_(query),
      sold_(SetRows(SoldRows("VaruForsalj"), receipts)),
      returned_(SetRows(SoldRows("VaruAterkop"), receipts)),
      receiptCards_(SetRows(CardRows(PaymentScope::Receipt), receipts)),
      reportCards_(SetRows(CardRows(PaymentScope::DayReport), receipts)),
      giftCards_(SetRows(kGiftCardRows, receipts)),
      other_(SetRows(kOtherRows, receipts)),
      creditNotes_(SetRows(kCreditNoteRows, receipts)),
      groups_(SetRows(kGroupRows, receipts)) {}

ReceiptPaymentRows ReceiptPaymentSets::Read(const std::string& receiptNr, PaymentScope scope) {
    const std::string n = SqlNumber(receiptNr, "Receipt number");
    std::int64_t key = 0;
    // A number that is not a valid key, or lies outside the sets, is read with per-receipt
    // statements instead.
    if (!db::ReceiptKey(n, key) || !receipts_.Covers(key)) return ReadReceiptPaymentRows(query_, n, scope);
    ReceiptPaymentRows rows;
    // A receipt without rows of a kind reads as that kind's sums over no rows: 0.
    sold_.Seek(key);
    rows.soldNet = sold_.AsFloat("NettoBelopp");
    rows.soldVat = sold_.AsFloat("MomsBelopp");
    returned_.Seek(key);
    rows.returnedNet = returned_.AsFloat("NettoBelopp");
    rows.returnedVat = returned_.AsFloat("MomsBelopp");
    db::KeyedRows& cards = scope == PaymentScope::Receipt ? receiptCards_ : reportCards_;
    cards.Seek(key);
    rows.card = CountSumOf(cards);
    giftCards_.Seek(key);
    rows.giftCard = CountSumOf(giftCards_);
    other_.Seek(key);
    rows.other = CountSumOf(other_);
    creditNotes_.Seek(key);
    rows.creditNote = CountSumOf(creditNotes_);
    // Collects the receipt's group rows, one per group, until Next moves past this receipt's key.
    for (bool on = groups_.Seek(key); on; on = groups_.Next()) rows.paymentGroups.push_back(GroupRowOf(groups_));
    return rows;
}

void AddReceiptPayments(db::Query& q, PaymentMeansList& list, const std::string& receiptNr,
                        PaymentScope scope, PaymentKeys keys) {
    // remember is false, so each group name is queried anew on q. That happens only after
    // ReadReceiptPaymentRows has returned and closed q.
    PaymentGroupNames names(q, false);
    AddPayments(list, ReadReceiptPaymentRows(q, receiptNr, scope), keys, &names);
}

// The list is emptied first, so it holds only this receipt's breakdown, keyed by code, where card
// amounts merge into cash.
void PaymentBreakdown(db::Query& query, PaymentMeansList& list, const std::string& receiptNr) {
    list.Clear();
    AddReceiptPayments(query, list, receiptNr, PaymentScope::Receipt);
}

// Keyed by names, card ("Kort") and cash ("Kontant") stay separate entries, and payment groups
// carry their group names.
void NamedPaymentBreakdown(db::Query& query, PaymentMeansList& list, const std::string& receiptNr) {
    list.Clear();
    AddReceiptPayments(query, list, receiptNr, PaymentScope::Receipt, PaymentKeys::Names);
}

}  // namespace vandrel::saft
