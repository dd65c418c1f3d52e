#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/paths.h"
#include "common/regional.h"
#include "db/demo/demo_shop.h"
#include "db/session.h"
#include "host/export_window.h"
#include "purply/purply_export.h"
#include "support/backends.h"
#include "support/test_support.h"
#include "ui/recording_ui.h"

namespace vandrel::purply {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::ReadFile;

// A shop of May 2024. Receipt 5001 is paid with every kind of means (an approved card with
// two references, a card of a type from -2000 down that the receipt does not count, a gift
// card, an optional means, a credit note, a payment-group article) and cash for the rest; it
// has a discounted line, a weighed line, a text line and texts with a double quote, a
// backslash and a control character. Receipt 5002 sells 33.60 and takes back two at 125.00.
const char* const kShop[] = {
    "insert into Vargrupp (GruppID, Text, Moms, Forsaljning) values "
    "(1, 'Cyklar', 25, 0), (2, 'Caf\xE9', 12, 0), (9, 'Kupong', 0, 1)",
    "insert into Levreg (LopNr, Nr, Namn) values (1, 'L1', 'Crescent \"Pro\" AB')",
    "insert into Konfektyr (LopNr, Varukod, ArtikelNr, VaruBeskrivning, Varugrupp, LevID, Streckkod, Enhet, FriFalt1) values "
    "(1, 'V1', 'A-1', 'Stadscykel R\xF6\x64', 1, 1, '7310\\001', 'st', 'sadel \"XL\"\x01'), "
    "(2, 'V2', 'K-2', 'Kaffe', 2, 0, '7310002', 'st', ''), "
    "(3, 'V3', 'O-3', 'Oliver', 2, 0, '7310003', 'kg', ''), "
    "(4, 'V9', 'P-9', 'Kupong 200', 9, 0, '', 'st', '')",
    "insert into KonfektyrExtra (Varukod, FriFalt5, FriFalt11) values ('V1', 'fem', 'elva')",
    "insert into Kundregister (LopNr, KundNr) values (77, 'K-77')",
    "insert into KundStat (LopNr, LopNrKund, LopNrVF) values (1, 77, 11)",
    "insert into Varuforsalj (LopNr, ForsNr, TerminalID, Datum, SaldDatum, Klockslag, Varukod, Varugrupp, Pkop, Qty, NettoBelopp, MomsBelopp, Sign) values "
    "(11, 5001, 1, '2024-05-06', '2024-05-06', '10:15', 'V1', 1, '', 1, 4000, 1000, 'AB'), "
    "(12, 5001, 1, '2024-05-06', '2024-05-06', '10:15', 'V2', 2, '', 2, 30, 3.6, 'AB'), "
    "(13, 5001, 1, '2024-05-06', '2024-05-06', '10:15', 'V3', 2, '', 1, 40, 4.8, 'AB'), "
    "(14, 5001, 1, '2024-05-06', '2024-05-06', '10:15', '$$T', 2, 'Tack f\xF6r bes\xF6ket', 1, 0, 0, 'AB'), "
    "(15, 5001, 1, '2024-05-06', '2024-05-06', '10:16', 'V9', 9, '', 1, -200, 0, 'AB'), "
    "(21, 5002, 2, '2024-05-07', '2024-05-07', '14:30', 'V2', 2, '', 1, 30, 3.6, 'CD'), "
    // Outside the period, invoiced (no receipt), and a receipt of June.
    "(31, -1, 1, '2024-05-08', '2024-05-08', '09:00', 'V2', 2, '', 1, 30, 3.6, 'AB'), "
    "(41, 5003, 1, '2024-06-01', '2024-06-01', '09:00', 'V2', 2, '', 1, 30, 3.6, 'AB')",
    "insert into Varuaterkop (LopNr, ForsNr, TerminalID, Datum, SaldDatum, Klockslag, Varukod, Varugrupp, Pkop, Qty, NettoBelopp, MomsBelopp, Sign) values "
    "(22, 5002, 2, '2024-05-07', '2024-05-07', '14:30', 'V1', 1, '', 2, 100, 25, 'CD'), "
    // A receipt that only took something back is not a sale.
    "(51, 5004, 1, '2024-05-09', '2024-05-09', '11:00', 'V2', 2, '', 1, 30, 3.6, 'AB')",
    "insert into VaruForsDecimal (LopNr, LopNrVf, Antal) values (1, 13, 0.35)",
    "insert into VaruForsRab (LopNr, ForsNr, LopNrVF, Rabatt) values (1, 5001, 12, 5)",
    "insert into KB_KortTrans (LopNr, ForsNr, TerminalID, Datum, Status, KortTyp, Belopp) values "
    "(1, 5001, 1, '2024-05-06', 'AA', 1, 3000), (2, 5001, 1, '2024-05-06', 'AA', -2500, 40), "
    "(3, 5001, 1, '2024-05-06', 'AD', 1, 999)",
    "insert into KB_KortKundRef (LopNr, ForsNr, Ref) values (1, 5001, 'REF-1 \"a\"'), (2, 5001, 'REF 2')",
    "insert into KassaBilj (ID, TerminalID, Datum, SalongNr, Status, BioTyp, BioCheck, Rekvis) values "
    "(1, 1, '2024-05-06', 5001, 'C', '', 500, 0), (2, 1, '2024-05-06', 5001, 'O', 'AVR', 0, -0.2)",
    "insert into Forsalj (LopNr, TerminalID, Datum, SalongNr, Status, BioTyp, BioCheck, Rekvis) values "
    "(1, 1, '2024-05-06', 5001, 'R', '', 0, 100)",
    "insert into Tillgodokvitton (LopNr, KvittoNr, Datum, Status, Belopp) values "
    "(1, 5001, '2024-05-06', 'A', 250), (2, 5001, '2024-05-06', 'X', 75)",
};

class PurplyExportTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (GetParam() == "odbc" && !test::SqliteOdbcDriverInstalled()) GTEST_SKIP() << "SQLite ODBC driver not installed";
        ResetRegionalSettings();
        session = db::Session::Open(test::BackendConnectionString(GetParam(), dir.file("shop.db")));
        db::SetCurrentSession(session);
        demo::ApplyHostSchema(*session);
        for (const char* statement : kShop) session->connection().Run(statement, false);
        Settings().outputPath = output;
    }
    void TearDown() override {
        db::SetCurrentSession(nullptr);
        Settings().outputPath.clear();
        ResetRegionalSettings();
    }
    void Export(const std::string& from = "2024-05-01", const std::string& to = "2024-05-31") {
        TF_Vandrel window(ui, true);
        PurplyExportTransactions(window, from, to, "BUTIK-7", "SYS \"1\"");
    }
    // The file as a JSON document: an array of receipts, each an array of one object.
    json Document() { return json::parse(ReadFile(output)); }

    test::TempDir dir;
    std::string output = dir.file("purply.json");
    std::shared_ptr<db::Session> session;
    ui::RecordingUi ui;
};

TEST_P(PurplyExportTest, WritesTheGoldenFile) {
    Export();
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
    const std::string golden = test::SourceDir() + "/tests/purply/golden/purply.json";
    if (std::getenv("VANDREL_UPDATE_GOLDEN") && GetParam() == "sqlite") test::WriteFile(golden, ReadFile(output));
    EXPECT_EQ(ReadFile(output), ReadFile(golden));
}

// The values of the two receipts, computed by hand from the shop above.
TEST_P(PurplyExportTest, ReceiptValuesAsComputedByHand) {
    Export();
    const json doc = Document();
    ASSERT_EQ(doc.size(), 2u) << "5001 and 5002; not the invoiced sale, June's or the return-only receipt";
    const json& r1 = doc[0][0];
    EXPECT_EQ(r1["receipt_id"], "5001");
    EXPECT_EQ(r1["customer_id"], "K-77");
    EXPECT_EQ(r1["created_at"], "2024-05-06T10:16:00.000Z");
    EXPECT_EQ(r1["eft_pos"], "REF-1 a\\n\\nREF 2");
    EXPECT_EQ(r1["total"], 4100);        // 4000 + 2 x 30 + 40 (the weighed line's total)
    EXPECT_EQ(r1["total_tax"], 1012);    // 1000 + 2 x 3.6 + 4.8
    EXPECT_EQ(r1["total_discount"], 5);
    EXPECT_EQ(r1["round_off_amount"], -0.2);
    EXPECT_EQ(r1["origin"], (json{{"system_id", "SYS \"1\""}, {"employee_id", "AB"}, {"location_id", "BUTIK-7"}}));
    // 5112 in all: card 3000 (not the -2500 type's 40, not the declined 999), gift card 500,
    // optional means 100, credit note 250 (not the one of status X), the coupon group 200,
    // and cash for the 1062 left.
    EXPECT_EQ(r1["payment_details"], json::parse(R"([
        {"payment_method": "Kort", "sub_total": 3000}, {"payment_method": "Presentkort", "sub_total": 500},
        {"payment_method": "Valfritt", "sub_total": 100}, {"payment_method": "Tillgodokvitto", "sub_total": 250},
        {"payment_method": "Kupong", "sub_total": 200}, {"payment_method": "Kontant", "sub_total": 1062}])"));

    const json& lines = r1["details"];
    ASSERT_EQ(lines.size(), 5u);
    const json& bike = lines[0];
    EXPECT_EQ(bike["product"]["name"], "Stadscykel R\xC3\xB6" "d");
    EXPECT_EQ(bike["product"]["barcode"], "7310\\001");
    EXPECT_EQ(bike["product"]["freefield1"], "sadel \"XL\"\x01");
    EXPECT_EQ(bike["product"]["freefield5"], "fem");
    EXPECT_EQ(bike["product"]["freefield11"], "elva");
    EXPECT_EQ(bike["product"]["brand"], "Crescent Pro AB");
    EXPECT_EQ(bike["product"]["category"], (json{{"name", "Cyklar"}, {"external_id", "1"}}));
    auto numbers = [](const json& line) {
        return std::vector<double>{line["quantity"], line["unit_price"], line["tax_percentage"],
                                   line["discount"], line["total_price"]};
    };
    EXPECT_EQ(numbers(bike), (std::vector<double>{1, 5000, 25, 0, 5000}));
    EXPECT_EQ(numbers(lines[1]), (std::vector<double>{2, 38.6, 12, 5, 67.2}));  // before the discount
    // Weighed: the stored amounts are the line's total; the unit price is per kilo.
    EXPECT_EQ(numbers(lines[2]), (std::vector<double>{0.35, 128, 12, 0, 44.8}));
    EXPECT_EQ(lines[2]["unit_measure"], "kg");
    EXPECT_EQ(lines[3]["unit_measure"], "textrad");
    EXPECT_EQ(lines[3]["product"]["name"], "Tack f\xC3\xB6r bes\xC3\xB6ket");
    EXPECT_EQ(numbers(lines[3]), (std::vector<double>{0, 0, 0, 0, 0}));
    EXPECT_EQ(numbers(lines[4]), (std::vector<double>{1, -200, 0, 0, -200}));

    // A returned line is refunded whole, VAT included: 33.60 sold less 2 x 125 taken back.
    const json& r2 = doc[1][0];
    EXPECT_EQ(r2["customer_id"], "");
    EXPECT_EQ(r2["total"], -170);
    EXPECT_EQ(r2["total_tax"], -46.4);
    EXPECT_EQ(r2["payment_details"], json::parse(R"([{"payment_method": "Kontant", "sub_total": -216.4}])"));
    ASSERT_EQ(r2["details"].size(), 2u);
    EXPECT_EQ(numbers(r2["details"][1]), (std::vector<double>{-2, 125, 25, 0, 250}));
}

// A period without receipts is still one JSON document, and a bound that is no date writes
// nothing and keeps the previous file.
TEST_P(PurplyExportTest, EmptyPeriodAndBadBounds) {
    Export("2023-01-01", "2023-12-31");
    EXPECT_EQ(ReadFile(output), "[]\r\n");
    for (const char* bad : {"2024-13-01", "garbage", "2024-05-01' or '1'='1"}) {
        EXPECT_THROW(Export(bad, "2024-05-31"), InputError) << bad;
        EXPECT_EQ(ReadFile(output), "[]\r\n");
    }
}

// Bounds typed in the regional form select the same receipts; amounts keep their ".".
TEST_P(PurplyExportTest, RegionalSettingsChangeNeitherThePeriodNorTheNumbers) {
    Export();
    const std::string swedish = ReadFile(output);
    Regional().shortDateFormat = "dd/mm/yyyy";
    Regional().dateSeparator = '.';
    Regional().decimalSeparator = '.';
    Regional().thousandSeparator = ',';
    Export("01.05.2024", "31.05.2024");
    EXPECT_EQ(ReadFile(output), swedish);
}

// A failing header lookup is shown and the receipt is still written.
TEST_P(PurplyExportTest, AFailingHeaderLookupIsShownAndTheReceiptWritten) {
    session->connection().Run("drop table KundStat", false);
    Export();
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_NE(ui.messages[0].text.find("KundStat"), std::string::npos) << ui.messages[0].text;
    const json doc = Document();
    ASSERT_EQ(doc.size(), 2u);
    EXPECT_EQ(doc[0][0]["customer_id"], "");
    EXPECT_EQ(doc[0][0]["created_at"], "2024-05-06T10:16:00.000Z");
}

// A receipt whose sale date is stored in another form would be missed: the user is told.
TEST_P(PurplyExportTest, WarnsAboutReceiptsThePeriodWouldMiss) {
    session->connection().Run(
        "insert into Varuforsalj (LopNr, ForsNr, TerminalID, SaldDatum, Klockslag, Varukod, Varugrupp, Qty, NettoBelopp, MomsBelopp) "
        "values (61, 5005, 1, '2024-05-10T00:00:00', '12:00', 'V2', 2, 1, 30, 3.6)", false);
    Export();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("Varuforsalj"), std::string::npos) << ui.messages[0].text;
    EXPECT_NE(ui.messages[0].text.find("check-db"), std::string::npos) << ui.messages[0].text;
}

INSTANTIATE_TEST_SUITE_P(Backends, PurplyExportTest, ::testing::Values("sqlite", "odbc"),
                         [](const auto& info) { return info.param; });

// The demo shop's year: one element per receipt that sold something, and a document that a
// JSON parser reads.
TEST(PurplyDemoShop, TheYearIsOneValidDocumentWithEveryReceipt) {
    test::TempDir dir;
    auto session = db::Session::Open("sqlite:" + dir.file("shop.db"));
    demo::MakeDemoShop(*session, demo::DemoOptions{.receipts = 400, .seed = 5});
    db::SetCurrentSession(session);
    Settings().outputPath = dir.file("purply.json");
    ui::RecordingUi ui;
    {
        TF_Vandrel window(ui, true);
        PurplyExportTransactions(window, "2024-01-01", "2024-12-31", "L", "S");
    }
    db::Query count;
    count.Add("Select Count(Distinct ForsNr) n from Varuforsalj where ForsNr > 0");
    count.Open();
    const json doc = json::parse(ReadFile(dir.file("purply.json")));
    EXPECT_EQ(static_cast<std::int64_t>(doc.size()), count.AsInteger("n"));
    EXPECT_GT(doc.size(), 300u);
    db::SetCurrentSession(nullptr);
    Settings().outputPath.clear();
}

}  // namespace
}  // namespace vandrel::purply
