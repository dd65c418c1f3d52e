#include "saft/payment_means.h"

#include "common/errors.h"
#include "common/text.h"
#include "saft/saft_sql.h"
#include "saft/saft_writer.h"

namespace vandrel::saft {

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

std::int32_t Count(const db::Query& q) { return static_cast<std::int32_t>(q.AsInteger("Antal")); }

}  // namespace

void AddReceiptPayments(db::Query& q, PaymentMeansList& list, const std::string& receiptNr,
                        PaymentScope scope, PaymentKeys keys) {
    const std::string n = SqlNumber(receiptNr, "Receipt number");
    // What is left for cash. Kept in 1/10000 so that paying the whole amount by other means
    // leaves exactly 0 and no cash payment of a rounding residue.
    FixedPoint4 rest;
    auto money = [](double v) { return FixedPoint4::FromDouble(v); };

    OpenQuery(q, {"SELECT IsNull(SUM(NettoBelopp*Qty),0) NettoBelopp, IsNull(SUM(MomsBelopp*Qty),0) MomsBelopp From VaruForsalj",
            "Where ForsNr = " + n,
            "And Varugrupp in (Select GruppID from vargrupp where Forsaljning=0) "});
    rest = money(q.AsFloat("NettoBelopp")) + money(q.AsFloat("MomsBelopp"));

    OpenQuery(q, {"SELECT IsNull(SUM(NettoBelopp*Qty),0) NettoBelopp, IsNull(SUM(MomsBelopp*Qty),0) MomsBelopp From VaruAterkop",
            "Where ForsNr = " + n,
            "And Varugrupp in (Select GruppID from vargrupp where Forsaljning=0) "});
    // A return is refunded whole, net and VAT alike.
    rest -= money(q.AsFloat("NettoBelopp")) + money(q.AsFloat("MomsBelopp"));

    // Card payments go with cash under one code.
    std::vector<std::string> card = {
        "Select Count(*) Antal, IsNull(Sum(Belopp),0) Summa from KB_KortTrans where ForsNr=" + n,
        "And Status = 'AA' "};
    if (scope == PaymentScope::Receipt) card.push_back("And IsNull(KortTyp,0) > -2000");
    OpenQuery(q, card);
    auto add = [&](std::int32_t code, const std::string& name, std::int32_t groupId,
                   std::int32_t count, double amount) {
        if (keys == PaymentKeys::Names)
            list.AddPaymentByName(name, groupId, count, amount);
        else
            list.AddPayment(code, groupId, count, amount);
    };
    auto addSum = [&](std::int32_t code, const char* name) {
        const double sum = MoneySum(q.AsFloat("Summa"));
        if (sum != 0) {
            add(code, name, 0, Count(q), sum);
            rest -= money(sum);
        }
    };
    addSum(kPayCash, "Kort");

    OpenQuery(q, {"Select Count(*) Antal, IsNull(Sum(BioCheck),0) Summa from KassaBilj where SalongNr=" + n,
            "And (Status = 'C' or Status = 'G') "});
    addSum(kPayGiftCard, "Presentkort");

    OpenQuery(q, {"Select Count(*) Antal, IsNull(Sum(Rekvis),0) Summa from KassaBilj where SalongNr=" + n,
            "And (Status = 'R') "});
    addSum(kPayOther, "Valfritt");

    OpenQuery(q, {"Select Count(*) Antal, IsNull(Sum(Belopp),0) Summa from Tillgodokvitton where KvittoNr=" + n,
            "And (Status = 'A') "});
    addSum(kPayCreditNote, "Tillgodokvitto");

    // Payment groups: articles sold as a means of payment (negative) or bought with the
    // receipt (positive, paid in cash).
    OpenQuery(q, {"SELECT Count(*) Antal, IsNull(SUM(NettoBelopp*Qty),0) NettoBelopp, Varugrupp From VaruForsalj",
            "Where ForsNr = " + n,
            "And Varugrupp in (Select GruppID from vargrupp where Forsaljning=1) ",
            "Group by Varugrupp"});
    struct GroupRow {
        std::int32_t group, count;
        double net;
    };
    std::vector<GroupRow> groups;
    for (; !q.Eof(); q.Next()) {
        try {
            groups.push_back({static_cast<std::int32_t>(q.AsInteger("Varugrupp")), Count(q),
                              MoneySum(q.AsFloat("NettoBelopp"))});
        } catch (const DatabaseError&) {
            // A group row that cannot be read is passed over.
        }
    }
    q.Close();
    for (const GroupRow& g : groups) {
        if (g.net < 0) {
            std::string name;
            if (keys == PaymentKeys::Names) {
                try {
                    OpenQuery(q, {"Select Text from Vargrupp where Gruppid= " + std::to_string(g.group)});
                    name = q.AsString("Text");
                } catch (const DatabaseError&) {
                    name.clear();  // the group goes in without a name
                }
                q.Close();
            }
            add(kPayOther, name, g.group, g.count, AbsValue(g.net));
            rest -= money(AbsValue(g.net));
        } else {
            rest += money(g.net);
        }
    }

    if (rest.units != 0) add(kPayCash, "Kontant", 0, 1, rest.ToDouble());
}

void PaymentBreakdown(db::Query& query, PaymentMeansList& list, const std::string& receiptNr) {
    list.Clear();
    AddReceiptPayments(query, list, receiptNr, PaymentScope::Receipt);
}

void NamedPaymentBreakdown(db::Query& query, PaymentMeansList& list, const std::string& receiptNr) {
    list.Clear();
    AddReceiptPayments(query, list, receiptNr, PaymentScope::Receipt, PaymentKeys::Names);
}

}  // namespace vandrel::saft
