// The means a receipt was paid with, from the shop's own rows: gift cards, credit notes,
// other means, card payments of a card type below -2000 (counted in a day report, not on the
// receipt) and the cash that is left. Each receipt sells without returns and is paid in one
// way, so the expectations are worked out by hand from the rows below.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/regional.h"
#include "db/demo/demo_shop.h"
#include "db/query.h"
#include "db/session.h"
#include "host/export_window.h"
#include "saft/payment_means.h"
#include "saft/saft_export.h"
#include "saft_fixture.h"
#include "support/backends.h"
#include "support/test_support.h"
#include "ui/recording_ui.h"

namespace vandrel::saft {
namespace {

// Register 1 on 2024-05-02; article group 1 sells at 25 % VAT.
const std::initializer_list<const char*> kPaymentShop = {
    "insert into Foretag (OrgNr, Namn) values ('987654321', 'Betaling AS')",
    "insert into Vargrupp (GruppID, Text, Moms, Konto, Forsaljning) values (1, 'Varer', 25, '3000', 0)",
    "insert into Konfektyr (LopNr, Varukod, ArtikelNr, VaruBeskrivning, Varugrupp) values (1, 'V1', 'A1', 'Vare', 1)",

    // 3001: 125 (100 + VAT 25) paid with a credit note of 125; the shop's other credit note
    // rows (status 'U', and 'A' of another receipt) are not this receipt's.
    "insert into Varuforsalj (LopNr, ForsNr, TerminalID, Datum, Klockslag, Varukod, Varugrupp, Qty, NettoBelopp, MomsBelopp) "
    "values (1, 3001, 1, '2024-05-02', '09:00', 'V1', 1, 1, 100, 25)",
    "insert into Tillgodokvitton (LopNr, KvittoNr, Datum, Status, Belopp) values "
    "(1, 3001, '2024-05-02', 'A', 125), (2, 3001, '2024-05-02', 'U', 40), (3, 3999, '2024-05-02', 'A', 7)",

    // 3002: 250 (2 x 100 + VAT 25): gift cards of 100 (status 'G') and 50 (status 'C'),
    // the remaining 100 in cash.
    "insert into Varuforsalj (LopNr, ForsNr, TerminalID, Datum, Klockslag, Varukod, Varugrupp, Qty, NettoBelopp, MomsBelopp) "
    "values (2, 3002, 1, '2024-05-02', '10:00', 'V1', 1, 2, 100, 25)",
    "insert into KassaBilj (ID, TerminalID, Datum, SalongNr, Status, BioTyp, BioCheck, Rekvis) values "
    "(1, 1, '2024-05-02', 3002, 'G', '', 100, 0), (2, 1, '2024-05-02', 3002, 'C', '', 50, 0)",

    // 3003: 80 (64 + VAT 16) paid by other means (status 'R', Rekvis 80); a gift-card row of
    // the same receipt carries a Rekvis of 5 that is no other means.
    "insert into Varuforsalj (LopNr, ForsNr, TerminalID, Datum, Klockslag, Varukod, Varugrupp, Qty, NettoBelopp, MomsBelopp) "
    "values (3, 3003, 1, '2024-05-02', '11:00', 'V1', 1, 1, 64, 16)",
    "insert into KassaBilj (ID, TerminalID, Datum, SalongNr, Status, BioTyp, BioCheck, Rekvis) values "
    "(3, 1, '2024-05-02', 3003, 'R', '', 0, 80), (4, 1, '2024-05-02', 3003, 'C', '', 0, 5)",

    // 3004: 300 (240 + VAT 60): a card payment of 200 (card type 1), one of 60 whose card
    // type -2500 keeps it off the receipt, a declined card attempt (status 'AD'); on the
    // receipt the card's 200 and 100 in cash.
    "insert into Varuforsalj (LopNr, ForsNr, TerminalID, Datum, Klockslag, Varukod, Varugrupp, Qty, NettoBelopp, MomsBelopp) "
    "values (4, 3004, 1, '2024-05-02', '12:00', 'V1', 1, 1, 240, 60)",
    "insert into KB_KortTrans (LopNr, ForsNr, TerminalID, Datum, Status, KortTyp, Belopp) values "
    "(1, 3004, 1, '2024-05-02', 'AA', 1, 200), (2, 3004, 1, '2024-05-02', 'AA', -2500, 60), "
    "(3, 3004, 1, '2024-05-02', 'AD', 1, 300)",
};

struct Paid {
    std::int32_t code;
    std::int32_t count;
    double amount;
    bool operator==(const Paid&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Paid& p) {
    return out << "{" << p.code << ", " << p.count << ", " << p.amount << "}";
}
using Payments = std::vector<Paid>;

struct PaymentCase {
    const char* receipt;
    Payments onTheReceipt;   // the receipt's breakdown: the cash transaction's payments
    Payments inADayReport;   // the same receipt added up for a day report
};

const PaymentCase kCases[] = {
    {"3001", {{kPayCreditNote, 1, 125}}, {{kPayCreditNote, 1, 125}}},
    {"3002", {{kPayGiftCard, 2, 150}, {kPayCash, 1, 100}}, {{kPayGiftCard, 2, 150}, {kPayCash, 1, 100}}},
    {"3003", {{kPayOther, 1, 80}}, {{kPayOther, 1, 80}}},
    // Card and cash share one code: on the receipt the type 1 card and the cash left (100);
    // in a day report both cards, and the 40 left in cash.
    {"3004", {{kPayCash, 2, 300}}, {{kPayCash, 3, 300}}},
};

class PaymentFixtures : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (GetParam() == "odbc" && !vandrel::test::SqliteOdbcDriverInstalled()) GTEST_SKIP() << "SQLite ODBC driver not installed";
        ResetRegionalSettings();
        Settings().schemaStrict = false;
        session_ = db::Session::Open(vandrel::test::BackendConnectionString(GetParam(), dir_.file("shop.db")));
        demo::ApplyHostSchema(*session_);
        saft::test::Exec(*session_, kPaymentShop);
        db::SetCurrentSession(session_);
    }
    void TearDown() override { db::SetCurrentSession(nullptr); }

    static Payments Entries(const PaymentMeansList& list) {
        Payments out;
        for (const TBetalsatt& p : list) out.push_back({p.code, p.count, p.amount});
        return out;
    }

    vandrel::test::TempDir dir_;
    std::shared_ptr<db::Session> session_;
};

TEST_P(PaymentFixtures, ReceiptBreakdownAndDayReportTotals) {
    db::Query q;
    for (const PaymentCase& c : kCases) {
        PaymentMeansList list;
        PaymentBreakdown(q, list, c.receipt);
        EXPECT_EQ(Entries(list), c.onTheReceipt) << "receipt " << c.receipt;
        list.Clear();
        AddReceiptPayments(q, list, c.receipt, PaymentScope::DayReport);
        EXPECT_EQ(Entries(list), c.inADayReport) << "day report of receipt " << c.receipt;
    }
}

// The cash transactions of the SAF-T file carry each receipt's breakdown.
TEST_P(PaymentFixtures, CashTransactionsCarryThePayments) {
    ui::RecordingUi ui;
    {
        TF_Vandrel window(ui, false);
        ExportSAFT(window, "2024-05-01", "2024-05-31", dir_.file("saft.xml"));
    }
    EXPECT_TRUE(ui.messages.empty());
    const std::string file = vandrel::test::ReadFile(dir_.file("saft.xml"));
    // The payment lines of transaction nr, as "type amount" pairs.
    auto payments = [&](const std::string& nr) {
        std::vector<std::string> out;
        const std::size_t start = file.find("<cashtransaction>\r\n<nr>" + nr + "</nr>");
        if (start == std::string::npos) return out;
        const std::size_t end = file.find("</cashtransaction>", start);
        for (std::size_t at = file.find("<paymentType>", start); at < end; at = file.find("<paymentType>", at + 1)) {
            const std::size_t typeEnd = file.find("</paymentType>", at);
            const std::size_t amount = file.find("<paidAmnt>", typeEnd) + 10;
            out.push_back(file.substr(at + 13, typeEnd - at - 13) + " " +
                          file.substr(amount, file.find("</paidAmnt>", amount) - amount));
        }
        return out;
    };
    using Texts = std::vector<std::string>;
    EXPECT_EQ(payments("3001"), (Texts{"12010 125"}));
    EXPECT_EQ(payments("3002"), (Texts{"12005 150", "12001 100"}));
    EXPECT_EQ(payments("3003"), (Texts{"12999 80"}));
    EXPECT_EQ(payments("3004"), (Texts{"12001 300"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, PaymentFixtures, ::testing::Values(std::string("sqlite"), std::string("odbc")),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace vandrel::saft
