// The register events and X/Z day reports of the SAF-T file, on a small shop whose expected
// figures are worked out by hand in the comments.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/codec.h"
#include "common/errors.h"
#include "common/regional.h"
#include "db/demo/demo_shop.h"
#include "db/query.h"
#include "host/export_window.h"
#include "saft/payment_means.h"
#include "saft/saft_reports.h"
#include "saft/saft_writer.h"
#include "support/backends.h"
#include "support/saft_schema.h"
#include "support/test_support.h"
#include "ui/recording_ui.h"

namespace vandrel::saft {
namespace {

class SaftReportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRegionalSettings();  // Swedish: decimal comma, dates yyyy-mm-dd
        session_ = db::Session::Open(ConnectionString());
        db::SetCurrentSession(session_);
        db::SetDefaultSession(session_);
        demo::ApplyHostSchema(*session_);
    }
    virtual std::string ConnectionString() const { return "sqlite:" + dir_.file("shop.db"); }

    void TearDown() override {
        db::SetCurrentSession(nullptr);
        db::SetDefaultSession(nullptr);
    }

    void Exec(const std::string& sql) {
        db::Query q;
        q.Add(sql);
        q.ExecSQL();
    }
    void ExecAll(const std::vector<std::string>& statements) {
        for (const auto& s : statements) Exec(s);
    }

    // Terminal 1 on 2024-03-05. Article groups 10 Frukt (15 %, account 3000), 20 Verktoy
    // (25 %, 3010), 30 Leker (25 %, no account), 90 a payment group.
    void MakeShop() {
        ExecAll({
            "insert into Foretag (OrgNr, Namn) values ('999888777', 'Fjellbu & S\xF8nn')",
            "insert into Vargrupp (GruppID, Text, Moms, Konto, Forsaljning) values (10, 'Frukt', 15, '3000', 0)",
            "insert into Vargrupp (GruppID, Text, Moms, Konto, Forsaljning) values (20, 'Verktoy', 25, '3010', 0)",
            "insert into Vargrupp (GruppID, Text, Moms, Konto, Forsaljning) values (30, 'Leker', 25, '', 0)",
            "insert into Vargrupp (GruppID, Text, Moms, Konto, Forsaljning) values (90, 'Presentkort', 0, '', 1)",
        });
        // Sales: 101 at 09:00 five Frukt of 10 + 1.5; 102 at 11:00 one Verktoy of 100 + 25
        // (paid 100 by card); 103 at 15:00 two Verktoy of 40 + 10; a line of receipt -1.
        const char* sale =
            "insert into Varuforsalj (LopNr, ForsNr, TerminalID, Datum, Klockslag, Varukod, "
            "Varugrupp, Qty, NettoBelopp, MomsBelopp) values ";
        ExecAll({
            std::string(sale) + "(1, 101, 1, '2024-03-05', '09:00', 'A1', 10, 5, 10, 1.5)",
            std::string(sale) + "(2, 102, 1, '2024-03-05', '11:00', 'B1', 20, 1, 100, 25)",
            std::string(sale) + "(3, 103, 1, '2024-03-05', '15:00', 'B1', 20, 2, 40, 10)",
            std::string(sale) + "(4, -1, 1, '2024-03-05', '10:00', 'B1', 20, 9, 1000, 250)",
            std::string(sale) + "(5, 201, 2, '2024-03-05', '10:00', 'B1', 20, 1, 100, 25)",
        });
        // Returns: 100 at 08:30 one Leker of 80 + 20 (a group with only returns);
        // 104 at 16:00 two Frukt of 10 + 1.5.
        const char* ret =
            "insert into Varuaterkop (LopNr, ForsNr, TerminalID, Datum, Klockslag, Varukod, "
            "Varugrupp, Qty, NettoBelopp, MomsBelopp) values ";
        ExecAll({
            std::string(ret) + "(1, 100, 1, '2024-03-05', '08:30', 'C1', 30, 1, 80, 20)",
            std::string(ret) + "(2, 104, 1, '2024-03-05', '16:00', 'A1', 10, 2, 10, 1.5)",
        });
        ExecAll({
            "insert into KB_KortTrans (LopNr, ForsNr, TerminalID, Datum, Status, KortTyp, Belopp) "
            "values (1, 102, 1, '2024-03-05', 'AA', -3000, 100)",
            "insert into KassaBilj (ID, TerminalID, Datum, SalongNr, Status, BioCheck) "
            "values (1, 1, '2024-03-05', 101, 'G', 7.5)",
            "insert into KB_TransDricks (LopNr, ForsNr, TerminalID, Datum, Belopp) values (1, 101, 1, '2024-03-05', 20)",
            "insert into KB_TransDricks (LopNr, ForsNr, TerminalID, Datum, Belopp) values (2, 103, 1, '2024-03-05', 5)",
            "insert into KB_TransDricks (LopNr, ForsNr, TerminalID, Datum, Belopp) values (3, 201, 2, '2024-03-05', 9)",
        });
        // Adjustments: two Frukt at 11:00, one Verktoy at 14:00.
        ExecAll({
            "insert into VaruJusterat (LopNr, TerminalID, Datum, Klockslag, Varukod, Varugrupp, Qty, "
            "NettoBelopp, MomsBelopp) values (1, 1, '2024-03-05', '11:00', 'A1', 10, 2, 3, 0.45)",
            "insert into VaruJusterat (LopNr, TerminalID, Datum, Klockslag, Varukod, Varugrupp, Qty, "
            "NettoBelopp, MomsBelopp) values (2, 1, '2024-03-05', '14:00', 'B1', 20, 1, 8, 2)",
        });
        // History: statuses 1 (an event), 2 and 3 (corrections), 4 (price inquiries).
        // Entry 3 has no HistorikData row; entries 7 and 8 are another day and terminal.
        const char* hist =
            "insert into Historik (LopNr, LopNrData, TerminalID, Datum, Klockslag, Status, Amount, "
            "Amount2) values ";
        ExecAll({
            std::string(hist) + "(1, 1, 1, '2024-03-05', '08:00', 1, 0, 0)",
            std::string(hist) + "(2, 2, 1, '2024-03-05', '10:30', 2, 45.5, 0)",
            std::string(hist) + "(3, 99, 1, '2024-03-05', '13:00', 3, 12, 0)",
            std::string(hist) + "(4, 4, 1, '2024-03-05', '09:30', 4, 19.9, 10)",
            std::string(hist) + "(6, 6, 1, '2024-03-05', '14:00', 4, 5, 10)",
            std::string(hist) + "(7, 1, 1, '2024-03-04', '14:00', 1, 0, 0)",
            std::string(hist) + "(8, 1, 2, '2024-03-05', '14:00', 1, 0, 0)",
            "insert into HistorikData (LopNr, Handelse) values (1, 'Kassa \xF6ppnad')",
            "insert into HistorikData (LopNr, Handelse) values (2, 'Korrigering <rad> & mer')",
            "insert into HistorikData (LopNr, Handelse) values (4, 'Prisfr\xE5ga')",
            "insert into HistorikData (LopNr, Handelse) values (6, 'Prisfr\xE5ga')",
        });
        // Invoices: an 'OB' of another year, unprinted, of terminal 9 (counted anyway); a
        // printed 'KF' of the day on terminal 1 and one on terminal 2; an unprinted 'KF'.
        const char* inv = "insert into Faktura (LopNr, TerminalID, Datum, Status, Utskriven) values ";
        ExecAll({
            std::string(inv) + "(1, 9, '2023-01-01', 'OB', 'N')",
            std::string(inv) + "(2, 1, '2024-03-05', 'KF', 'J')",
            std::string(inv) + "(3, 2, '2024-03-05', 'KF', 'J')",
            std::string(inv) + "(4, 1, '2024-03-05', 'KF', 'N')",
        });
        // Reports: an X report at 12:00 up to receipt 102 (no value rows), and a Z report
        // without limits at 23:00. A Z report of terminal 2 is not terminal 1's.
        const char* rep =
            "insert into DagsRapport (LopNr, Funktion, Rubrik, Rubrik2, Datum, Tid, TerminalID) values ";
        ExecAll({
            std::string(rep) + "(1, 'X;7;102', '2024-03-05', '1', '2024-03-05', '12:00', 1)",
            std::string(rep) + "(2, 'Z;3;', '2024-03-05', '1', '2024-03-05', '23:00', 1)",
            std::string(rep) + "(3, 'Z;3;', '2024-03-05', '2', '2024-03-05', '23:10', 2)",
        });
        const char* val = "insert into DagsRapportRader (LopNr, LopNrRad, VardeTyp, Varde) values ";
        ExecAll({
            std::string(val) + "(1, 2, 3, 1234.5)",
            std::string(val) + "(2, 2, 8, 100)",
            std::string(val) + "(3, 2, 16, 99.5)",
            std::string(val) + "(4, 2, 20, 4.9)",   // a count: truncated to 4
            std::string(val) + "(5, 2, 27, 12.25)",
            std::string(val) + "(6, 2, 35, 1500.75)",
            std::string(val) + "(7, 2, 36, 35.25)",
            std::string(val) + "(8, 2, 37, 1465.5)",
            std::string(val) + "(9, 2, 40, 777)",   // no such value type: ignored
        });
    }

    std::string Write(const std::string& terminal, const std::string& from, const std::string& to,
                      bool strict = false) {
        ui::RecordingUi ui;
        TF_Vandrel window(ui, true);
        PaymentMeansList payments;
        std::ostringstream text;
        SaftWriter out(text, strict);
        WriteTerminalEventsAndReports(out, window, terminal, from, to, payments);
        return text.str();
    }

    // The lines of a text ended by CR LF.
    static std::string Lines(const std::string& crlf) {
        std::string out;
        for (std::size_t i = 0; i < crlf.size(); ++i) {
            if (crlf[i] == '\r' && i + 1 < crlf.size() && crlf[i + 1] == '\n') continue;
            out += crlf[i];
        }
        return out;
    }

    test::TempDir dir_;
    std::shared_ptr<db::Session> session_;
};

// The events before the reports: one per history entry that has its text, in time order.
const char* const kHistoryEvents = R"(<event>
<eventID>H1</eventID>
<eventType>13999</eventType>
<eventDate>2024-03-05</eventDate>
<eventTime>08:00</eventTime>
<eventText>Kassa öppnad</eventText>
</event>
<event>
<eventID>H4</eventID>
<eventType>13999</eventType>
<eventDate>2024-03-05</eventDate>
<eventTime>09:30</eventTime>
<eventText>Prisfråga</eventText>
</event>
<event>
<eventID>H2</eventID>
<eventType>13999</eventType>
<eventDate>2024-03-05</eventDate>
<eventTime>10:30</eventTime>
<eventText>Korrigering rad  mer</eventText>
</event>
<event>
<eventID>H6</eventID>
<eventType>13999</eventType>
<eventDate>2024-03-05</eventDate>
<eventTime>14:00</eventTime>
<eventText>Prisfråga</eventText>
</event>
)";

// The regional settings are Swedish (decimal comma); the amounts below have decimal points.
// The X report at 12:00 up to receipt 102 covers receipts 100 to 102; the returns of an
// article group that has sales still count for the whole day.
//  Frukt: 5 sold (57.5) less the 2 returned at 16:00 (23) = 3, 34.5; Verktoy 1, 125;
//  Leker only returned: -1, -100.
//  Payments: 100 cash -100; 101 gift card 7.5 and cash 50; 102 card 100 and cash 25 (the card
//  type below -2000 counts in a report): 12001 4 times 75, 12005 once 7.5.
//  VAT: 15 % 50 / 7.5; 25 % on 3010 100 / 25; 25 % without account -80 / -20, written "C".
//  Invoices: the 'OB' and the printed 'KF' of terminal 1.
const char* const kXReport = R"(<event>
<eventID>R1</eventID>
<eventType>13008</eventType>
<eventDate>2024-03-05</eventDate>
<eventTime>12:00</eventTime>
<eventText>X-Rapport</eventText>
<eventReport>
<reportID>7</reportID>
<reportType>X Rapport</reportType>
<companyIdent>999888777</companyIdent>
<companyName>Fjellbu  Sønn</companyName>
<reportDate>2024-03-05</reportDate>
<reportTime>12:00</reportTime>
<registerID>1</registerID>
<reportTotalCashSales>
<totalCashSaleAmnt>0.00</totalCashSaleAmnt>
</reportTotalCashSales>
<reportArtGroups>
<reportArtGroup>
<artGroupID>10</artGroupID>
<artGroupNum>3</artGroupNum>
<artGroupAmnt>34.5</artGroupAmnt>
</reportArtGroup>
<reportArtGroup>
<artGroupID>20</artGroupID>
<artGroupNum>1</artGroupNum>
<artGroupAmnt>125</artGroupAmnt>
</reportArtGroup>
<reportArtGroup>
<artGroupID>30</artGroupID>
<artGroupNum>-1</artGroupNum>
<artGroupAmnt>-100</artGroupAmnt>
</reportArtGroup>
</reportArtGroups>
<reportPayments>
<reportPayment>
<paymentType>12001</paymentType>
<paymentNum>4</paymentNum>
<paymentAmnt>75</paymentAmnt>
</reportPayment>
<reportPayment>
<paymentType>12005</paymentType>
<paymentNum>1</paymentNum>
<paymentAmnt>7.5</paymentAmnt>
</reportPayment>
</reportPayments>
<reportTip>
<tipNum>2</tipNum>
<tipAmnt>25</tipAmnt>
</reportTip>
<reportCashSalesVat>
<reportCashSaleVat>
<vatCode>2</vatCode>
<vatPerc>15</vatPerc>
<cashSaleAmnt>50</cashSaleAmnt>
<vatAmnt>7.5</vatAmnt>
<vatAmntTp>D</vatAmntTp>
<accID>3000</accID>
</reportCashSaleVat>
<reportCashSaleVat>
<vatCode>3</vatCode>
<vatPerc>25</vatPerc>
<cashSaleAmnt>100</cashSaleAmnt>
<vatAmnt>25</vatAmnt>
<vatAmntTp>D</vatAmntTp>
<accID>3010</accID>
</reportCashSaleVat>
<reportCashSaleVat>
<vatCode>3</vatCode>
<vatPerc>25</vatPerc>
<cashSaleAmnt>80</cashSaleAmnt>
<vatAmnt>20</vatAmnt>
<vatAmntTp>C</vatAmntTp>
<accID></accID>
</reportCashSaleVat>
</reportCashSalesVat>
<reportOpeningChangeFloat>0</reportOpeningChangeFloat>
<reportReceiptNum>0</reportReceiptNum>
<reportOpenCashBoxNum>0</reportOpenCashBoxNum>
<reportReceiptCopyNum>0</reportReceiptCopyNum>
<reportReceiptCopyAmnt>0</reportReceiptCopyAmnt>
<reportReceiptProformaNum>0</reportReceiptProformaNum>
<reportReceiptProformaAmnt>0</reportReceiptProformaAmnt>
<reportReturnNum>0</reportReturnNum>
<reportReturnAmnt>0</reportReturnAmnt>
<reportDiscountNum>0</reportDiscountNum>
<reportDiscountAmnt>0</reportDiscountAmnt>
<reportVoidTransNum>0</reportVoidTransNum>
<reportVoidTransAmnt>0</reportVoidTransAmnt>
<reportCorrLines>
<reportCorrLine>
<corrLineType>Korrigering rad  mer</corrLineType>
<corrLineNum>1</corrLineNum>
<corrLineAmnt>45.5</corrLineAmnt>
</reportCorrLine>
</reportCorrLines>
<reportPriceInquiries>
<reportPriceInquiry>
<priceInquiryGroup>10</priceInquiryGroup>
<priceInquiryNum>1</priceInquiryNum>
<priceInquiryAmnt>19.9</priceInquiryAmnt>
</reportPriceInquiry>
</reportPriceInquiries>
<reportOtherCorrs>
<reportOtherCorr>
<otherCorrType>Frukt</otherCorrType>
<otherCorrNum>1</otherCorrNum>
<otherCorrAmnt>6.9</otherCorrAmnt>
</reportOtherCorr>
</reportOtherCorrs>
<reportReceiptDeliveryNum>0</reportReceiptDeliveryNum>
<reportReceiptDeliveryAmnt>0</reportReceiptDeliveryAmnt>
<reportTrainingNum>0</reportTrainingNum>
<reportTrainingAmnt>0.00</reportTrainingAmnt>
<reportCreditSales>
<creditSalesNum>2</creditSalesNum>
<creditSalesAmnt>0</creditSalesAmnt>
</reportCreditSales>
<reportCreditMemos>
<creditMemosNum>0</creditMemosNum>
<creditMemosAmnt>0.00</creditMemosAmnt>
</reportCreditMemos>
<reportGrandTotalSales>0</reportGrandTotalSales>
<reportGrandTotalReturn>0</reportGrandTotalReturn>
<reportGrandTotalSalesNet>0</reportGrandTotalSalesNet>
</eventReport>
</event>
)";

// The Z report covers the whole day: receipts 100 to 104.
//  Frukt 3, 34.5; Verktoy 3 (1 + 2), 225; Leker -1, -100.
//  Payments: as the X report plus 103 cash 100 and 104 cash -23: 12001 6 times 152.
//  VAT: Frukt's return joins its 15 % entry (50 - 20, 7.5 - 3); 25 % on 3010 180 / 45.
//  Invoices: without the terminal line also terminal 2's printed 'KF': 3.
const char* const kZReport = R"(<event>
<eventID>R2</eventID>
<eventType>13009</eventType>
<eventDate>2024-03-05</eventDate>
<eventTime>23:00</eventTime>
<eventText>Z-Rapport</eventText>
<eventReport>
<reportID>3</reportID>
<reportType>Z Rapport</reportType>
<companyIdent>999888777</companyIdent>
<companyName>Fjellbu  Sønn</companyName>
<reportDate>2024-03-05</reportDate>
<reportTime>23:00</reportTime>
<registerID>1</registerID>
<reportTotalCashSales>
<totalCashSaleAmnt>1234.50</totalCashSaleAmnt>
</reportTotalCashSales>
<reportArtGroups>
<reportArtGroup>
<artGroupID>10</artGroupID>
<artGroupNum>3</artGroupNum>
<artGroupAmnt>34.5</artGroupAmnt>
</reportArtGroup>
<reportArtGroup>
<artGroupID>20</artGroupID>
<artGroupNum>3</artGroupNum>
<artGroupAmnt>225</artGroupAmnt>
</reportArtGroup>
<reportArtGroup>
<artGroupID>30</artGroupID>
<artGroupNum>-1</artGroupNum>
<artGroupAmnt>-100</artGroupAmnt>
</reportArtGroup>
</reportArtGroups>
<reportPayments>
<reportPayment>
<paymentType>12001</paymentType>
<paymentNum>6</paymentNum>
<paymentAmnt>152</paymentAmnt>
</reportPayment>
<reportPayment>
<paymentType>12005</paymentType>
<paymentNum>1</paymentNum>
<paymentAmnt>7.5</paymentAmnt>
</reportPayment>
</reportPayments>
<reportTip>
<tipNum>2</tipNum>
<tipAmnt>25</tipAmnt>
</reportTip>
<reportCashSalesVat>
<reportCashSaleVat>
<vatCode>2</vatCode>
<vatPerc>15</vatPerc>
<cashSaleAmnt>30</cashSaleAmnt>
<vatAmnt>4.5</vatAmnt>
<vatAmntTp>D</vatAmntTp>
<accID>3000</accID>
</reportCashSaleVat>
<reportCashSaleVat>
<vatCode>3</vatCode>
<vatPerc>25</vatPerc>
<cashSaleAmnt>180</cashSaleAmnt>
<vatAmnt>45</vatAmnt>
<vatAmntTp>D</vatAmntTp>
<accID>3010</accID>
</reportCashSaleVat>
<reportCashSaleVat>
<vatCode>3</vatCode>
<vatPerc>25</vatPerc>
<cashSaleAmnt>80</cashSaleAmnt>
<vatAmnt>20</vatAmnt>
<vatAmntTp>C</vatAmntTp>
<accID></accID>
</reportCashSaleVat>
</reportCashSalesVat>
<reportOpeningChangeFloat>100</reportOpeningChangeFloat>
<reportReceiptNum>4</reportReceiptNum>
<reportOpenCashBoxNum>0</reportOpenCashBoxNum>
<reportReceiptCopyNum>0</reportReceiptCopyNum>
<reportReceiptCopyAmnt>0</reportReceiptCopyAmnt>
<reportReceiptProformaNum>0</reportReceiptProformaNum>
<reportReceiptProformaAmnt>0</reportReceiptProformaAmnt>
<reportReturnNum>0</reportReturnNum>
<reportReturnAmnt>12.25</reportReturnAmnt>
<reportDiscountNum>0</reportDiscountNum>
<reportDiscountAmnt>0</reportDiscountAmnt>
<reportVoidTransNum>0</reportVoidTransNum>
<reportVoidTransAmnt>0</reportVoidTransAmnt>
<reportCorrLines>
<reportCorrLine>
<corrLineType>Korrigering rad  mer</corrLineType>
<corrLineNum>1</corrLineNum>
<corrLineAmnt>45.5</corrLineAmnt>
</reportCorrLine>
<reportCorrLine>
<corrLineType>None</corrLineType>
<corrLineNum>1</corrLineNum>
<corrLineAmnt>12</corrLineAmnt>
</reportCorrLine>
</reportCorrLines>
<reportPriceInquiries>
<reportPriceInquiry>
<priceInquiryGroup>10</priceInquiryGroup>
<priceInquiryNum>2</priceInquiryNum>
<priceInquiryAmnt>24.9</priceInquiryAmnt>
</reportPriceInquiry>
</reportPriceInquiries>
<reportOtherCorrs>
<reportOtherCorr>
<otherCorrType>Frukt</otherCorrType>
<otherCorrNum>1</otherCorrNum>
<otherCorrAmnt>6.9</otherCorrAmnt>
</reportOtherCorr>
<reportOtherCorr>
<otherCorrType>Verktoy</otherCorrType>
<otherCorrNum>1</otherCorrNum>
<otherCorrAmnt>10</otherCorrAmnt>
</reportOtherCorr>
</reportOtherCorrs>
<reportReceiptDeliveryNum>0</reportReceiptDeliveryNum>
<reportReceiptDeliveryAmnt>0</reportReceiptDeliveryAmnt>
<reportTrainingNum>0</reportTrainingNum>
<reportTrainingAmnt>0.00</reportTrainingAmnt>
<reportCreditSales>
<creditSalesNum>3</creditSalesNum>
<creditSalesAmnt>99.5</creditSalesAmnt>
</reportCreditSales>
<reportCreditMemos>
<creditMemosNum>0</creditMemosNum>
<creditMemosAmnt>0.00</creditMemosAmnt>
</reportCreditMemos>
<reportGrandTotalSales>1500.75</reportGrandTotalSales>
<reportGrandTotalReturn>35.25</reportGrandTotalReturn>
<reportGrandTotalSalesNet>1465.5</reportGrandTotalSalesNet>
</eventReport>
</event>
)";

// The same statements through the SQLite engine and through ODBC.
class SaftReportsBackendTest : public SaftReportsTest,
                               public ::testing::WithParamInterface<std::string> {
protected:
    std::string ConnectionString() const override {
        return test::BackendConnectionString(GetParam(), dir_.file("shop.db"));
    }
};

TEST_P(SaftReportsBackendTest, HistoryThenAnXReportLimitedByTimeAndReceiptAndAZReportWithout) {
    MakeShop();
    const std::string written = Write("1", "2024-03-05", "2024-03-05");
    EXPECT_TRUE(IsValidUtf8(written));
    EXPECT_EQ(Lines(written), std::string(kHistoryEvents) + kXReport + kZReport);
}

INSTANTIATE_TEST_SUITE_P(Backends, SaftReportsBackendTest, ::testing::Values("sqlite", "odbc"),
                         [](const auto& info) { return info.param; });

// A report whose kind only starts with "X" is an X report, but without the time limit and
// without the terminal line of the invoice count, both of which need the kind to be exactly "X".
TEST_F(SaftReportsTest, AKindStartingWithXIsAnXReportWithoutTheLimitsOfAnX) {
    ExecAll({
        "insert into Foretag (OrgNr, Namn) values ('1', 'Butik')",
        "insert into Vargrupp (GruppID, Text, Moms, Konto, Forsaljning) values (20, 'Verktoy', 25, '3010', 0)",
        "insert into Varuforsalj (LopNr, ForsNr, TerminalID, Datum, Klockslag, Varukod, Varugrupp, "
        "Qty, NettoBelopp, MomsBelopp) values (1, 301, 6, '2024-03-07', '15:00', 'B1', 20, 1, 8, 2)",
        "insert into Faktura (LopNr, TerminalID, Datum, Status, Utskriven) values (1, 8, '2024-03-07', 'KF', 'J')",
        "insert into DagsRapport (LopNr, Funktion, Rubrik, Rubrik2, Datum, Tid, TerminalID) "
        "values (11, 'Xtra;5;', '2024-03-07', '6', '2024-03-07', '12:00', 6)",
        // Never selected: the kind must start with Z or X.
        "insert into DagsRapport (LopNr, Funktion, Rubrik, Rubrik2, Datum, Tid, TerminalID) "
        "values (12, 'A;6;', '2024-03-07', '6', '2024-03-07', '13:00', 6)",
    });
    const std::string written = Lines(Write("6", "2024-03-07", "2024-03-07"));
    for (const char* line : {"<eventID>R11</eventID>\n<eventType>13008</eventType>",
                             "<eventText>X-Rapport</eventText>",
                             "<reportType>X Rapport</reportType>",
                             // the 15:00 sale counts: no time limit
                             "<artGroupID>20</artGroupID>\n<artGroupNum>1</artGroupNum>\n"
                             "<artGroupAmnt>10</artGroupAmnt>",
                             // terminal 8's invoice counts: no terminal line
                             "<creditSalesNum>1</creditSalesNum>"})
        EXPECT_NE(written.find(line), std::string::npos) << line;
    EXPECT_EQ(written.find("R12"), std::string::npos);
    // A register without history entries and reports gets no event at all.
    EXPECT_EQ(Write("7", "2024-03-07", "2024-03-07"), "");
}

// A history event is named by the history entry's own LopNr (the first column of that name),
// not by that of its text row.
TEST_F(SaftReportsTest, HistoryEventIdIsTheEntrysOwnNumber) {
    ExecAll({
        "insert into Historik (LopNr, LopNrData, TerminalID, Datum, Klockslag, Status) "
        "values (30, 31, 5, '2024-03-06', '07:15', 1)",
        "insert into HistorikData (LopNr, Handelse) values (31, 'Start')",
    });
    const std::string written = Lines(Write("5", "2024-03-06", "2024-03-06"));
    EXPECT_NE(written.find("<event>\n<eventID>H30</eventID>\n<eventType>13999</eventType>"),
              std::string::npos) << written;
}

// Money is exact to 1/10000 as the database's money columns are: a sale of 0.3 and the return
// of three at 0.1 of the same group cancel to exactly 0 in the group and VAT totals (a debit
// of 0, not a credit of a binary residue), and leave nothing for cash; card payments that
// cancel are no card payment.
TEST_F(SaftReportsTest, SalesAndReturnsThatCancelInDecimalsTotalExactlyZero) {
    ExecAll({
        "insert into Foretag (OrgNr, Namn) values ('1', 'Butik')",
        "insert into Vargrupp (GruppID, Text, Moms, Konto, Forsaljning) values (20, 'Verktoy', 25, '3010', 0)",
        "insert into Varuforsalj (LopNr, ForsNr, TerminalID, Datum, Klockslag, Varukod, Varugrupp, "
        "Qty, NettoBelopp, MomsBelopp) values (1, 401, 4, '2024-03-08', '10:00', 'B1', 20, 1, 0.3, 0.075)",
        "insert into Varuaterkop (LopNr, ForsNr, TerminalID, Datum, Klockslag, Varukod, Varugrupp, "
        "Qty, NettoBelopp, MomsBelopp) values (1, 401, 4, '2024-03-08', '10:00', 'B1', 20, 3, 0.1, 0.025)",
        "insert into DagsRapport (LopNr, Funktion, Rubrik, Rubrik2, Datum, Tid, TerminalID) "
        "values (1, 'Z;1;', '2024-03-08', '4', '2024-03-08', '22:00', 4)",
        // Card payments and a refund that cancel: no card payment at all.
        "insert into KB_KortTrans (LopNr, ForsNr, TerminalID, Datum, Status, KortTyp, Belopp) values "
        "(1, 401, 4, '2024-03-08', 'AA', 1, 0.1), (2, 401, 4, '2024-03-08', 'AA', 1, 0.2), "
        "(3, 401, 4, '2024-03-08', 'AA', 1, -0.3)",
    });
    const std::string written = Lines(Write("4", "2024-03-08", "2024-03-08"));
    for (const char* part : {"<artGroupID>20</artGroupID>\n<artGroupNum>-2</artGroupNum>\n"
                             "<artGroupAmnt>0</artGroupAmnt>",
                             "<reportPayments>\n</reportPayments>",
                             "<vatPerc>25</vatPerc>\n<cashSaleAmnt>0</cashSaleAmnt>\n<vatAmnt>0</vatAmnt>\n"
                             "<vatAmntTp>D</vatAmntTp>"})
        EXPECT_NE(written.find(part), std::string::npos) << part << "\n" << written;
}

// Texts from the database go into the statements with their apostrophes doubled and into the
// file escaped; a last-receipt field that is not a number never becomes part of a statement.
TEST_F(SaftReportsTest, ReportTextsAreQuotedInStatementsAndEscapedInTheFile) {
    ExecAll({
        "insert into Foretag (OrgNr, Namn) values ('1', 'Butik')",
        "insert into DagsRapport (LopNr, Funktion, Rubrik, Rubrik2, Datum, Tid, TerminalID) "
        "values (1, 'Z;1;', '2024-03-05 O''Neil', '3', '2024-03-05', '22:00', 3)",
    });
    const std::string written = Lines(Write("3", "2024-03-05", "2024-03-06"));
    EXPECT_NE(written.find("<reportDate>2024-03-05 O&apos;Neil</reportDate>"), std::string::npos);

    Exec("update DagsRapport set Funktion = 'Z;1;9 or 1=1', Rubrik = '2024-03-05'");
    try {
        Write("3", "2024-03-05", "2024-03-06");
        ADD_FAILURE() << "a last receipt that is not a number was pasted into a statement";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("9 or 1=1"), std::string::npos) << e.what();
    }
}

// ---- Schema-strict ---------------------------------------------------------------------------

// The events of a register inside the smallest document the official schema takes: a header,
// the company with the basics the event types refer to, one location and register.
std::string MinimalDocument(const std::string& registerId, const std::string& events) {
    std::string doc =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<auditfile xmlns=\"urn:StandardAuditFile-Taxation-CashRegister:NO\">\n"
        "<header><fiscalYear>2024</fiscalYear><startDate>2024-03-01</startDate>"
        "<endDate>2024-03-31</endDate><curCode>NOK</curCode><dateCreated>2024-04-01</dateCreated>"
        "<timeCreated>10:00:00</timeCreated><softwareDesc>Ulmar Sorvik</softwareDesc>"
        "<softwareVersion>38.5</softwareVersion><softwareCompanyName>Ulmar AB</softwareCompanyName>"
        "<auditfileVersion>1.0</auditfileVersion></header>\n"
        "<company><companyIdent>1</companyIdent><companyName>Butik</companyName><basics>\n";
    for (const char* id : {"13008", "13009", "13999"})
        doc += std::string("<basic><basicType>13</basicType><basicID>") + id +
               "</basicID><basicDesc>x</basicDesc></basic>\n";
    doc += "</basics><location><cashregister><registerID>" + registerId + "</registerID>\n" + events +
           "</cashregister></location></company></auditfile>\n";
    return doc;
}

std::string SchemaErrors(const std::string& document) { return test::SaftSchemaErrors(document); }

// A strict Z report of a day without sales: seconds on the times, the schema's report type,
// a report id of its own, amounts with at most 2 decimals, and a "None" entry in every list
// the schema wants non-empty.
const char* const kStrictZReport = R"(<event>
<eventID>H20</eventID>
<eventType>13999</eventType>
<eventDate>2024-03-06</eventDate>
<eventTime>07:15:00</eventTime>
<eventText>Start</eventText>
</event>
<event>
<eventID>R9</eventID>
<eventType>13009</eventType>
<eventDate>2024-03-06</eventDate>
<eventTime>23:00:00</eventTime>
<eventText>Z-Rapport</eventText>
<eventReport>
<reportID>4-R9</reportID>
<reportType>Z report</reportType>
<companyIdent>1</companyIdent>
<companyName>Butik</companyName>
<reportDate>2024-03-06</reportDate>
<reportTime>23:00:00</reportTime>
<registerID>5</registerID>
<reportTotalCashSales>
<totalCashSaleAmnt>100.00</totalCashSaleAmnt>
</reportTotalCashSales>
<reportArtGroups>
<reportArtGroup>
<artGroupID>None</artGroupID>
<artGroupNum>0</artGroupNum>
<artGroupAmnt>0</artGroupAmnt>
</reportArtGroup>
</reportArtGroups>
<reportPayments>
<reportPayment>
<paymentType>None</paymentType>
<paymentNum>0</paymentNum>
<paymentAmnt>0</paymentAmnt>
</reportPayment>
</reportPayments>
<reportTip>
<tipNum>0</tipNum>
<tipAmnt>0</tipAmnt>
</reportTip>
<reportCashSalesVat>
<reportCashSaleVat>
<vatCode>0</vatCode>
<vatPerc>0</vatPerc>
<cashSaleAmnt>0</cashSaleAmnt>
<vatAmnt>0</vatAmnt>
</reportCashSaleVat>
</reportCashSalesVat>
<reportOpeningChangeFloat>0</reportOpeningChangeFloat>
<reportReceiptNum>0</reportReceiptNum>
<reportOpenCashBoxNum>0</reportOpenCashBoxNum>
<reportReceiptCopyNum>0</reportReceiptCopyNum>
<reportReceiptCopyAmnt>0</reportReceiptCopyAmnt>
<reportReceiptProformaNum>0</reportReceiptProformaNum>
<reportReceiptProformaAmnt>0</reportReceiptProformaAmnt>
<reportReturnNum>0</reportReturnNum>
<reportReturnAmnt>0</reportReturnAmnt>
<reportDiscountNum>0</reportDiscountNum>
<reportDiscountAmnt>0</reportDiscountAmnt>
<reportVoidTransNum>0</reportVoidTransNum>
<reportVoidTransAmnt>0</reportVoidTransAmnt>
<reportCorrLines>
<reportCorrLine>
<corrLineType>None</corrLineType>
<corrLineNum>0</corrLineNum>
<corrLineAmnt>0</corrLineAmnt>
</reportCorrLine>
</reportCorrLines>
<reportPriceInquiries>
<reportPriceInquiry>
<priceInquiryGroup>None</priceInquiryGroup>
<priceInquiryNum>0</priceInquiryNum>
<priceInquiryAmnt>0</priceInquiryAmnt>
</reportPriceInquiry>
</reportPriceInquiries>
<reportOtherCorrs>
<reportOtherCorr>
<otherCorrType>None</otherCorrType>
<otherCorrNum>0</otherCorrNum>
<otherCorrAmnt>0</otherCorrAmnt>
</reportOtherCorr>
</reportOtherCorrs>
<reportReceiptDeliveryNum>0</reportReceiptDeliveryNum>
<reportReceiptDeliveryAmnt>0</reportReceiptDeliveryAmnt>
<reportTrainingNum>0</reportTrainingNum>
<reportTrainingAmnt>0.00</reportTrainingAmnt>
<reportCreditSales>
<creditSalesNum>0</creditSalesNum>
<creditSalesAmnt>0</creditSalesAmnt>
</reportCreditSales>
<reportCreditMemos>
<creditMemosNum>0</creditMemosNum>
<creditMemosAmnt>0.00</creditMemosAmnt>
</reportCreditMemos>
<reportGrandTotalSales>0</reportGrandTotalSales>
<reportGrandTotalReturn>1.13</reportGrandTotalReturn>
<reportGrandTotalSalesNet>0</reportGrandTotalSalesNet>
</eventReport>
</event>
)";

TEST_F(SaftReportsTest, StrictReportOfAnEmptyDayFillsTheListsTheSchemaWantsAndValidates) {
    ExecAll({
        "insert into Foretag (OrgNr, Namn) values ('1', 'Butik')",
        "insert into Historik (LopNr, LopNrData, TerminalID, Datum, Klockslag, Status) "
        "values (20, 20, 5, '2024-03-06', '07:15', 1)",
        "insert into HistorikData (LopNr, Handelse) values (20, 'Start')",
        "insert into DagsRapport (LopNr, Funktion, Rubrik, Rubrik2, Datum, Tid, TerminalID) "
        "values (9, 'Z;4;', '2024-03-06', '5', '2024-03-06', '23:00', 5)",
        "insert into DagsRapportRader (LopNr, LopNrRad, VardeTyp, Varde) values (1, 9, 3, 99.999)",
        "insert into DagsRapportRader (LopNr, LopNrRad, VardeTyp, Varde) values (2, 9, 36, 1.125)",
    });
    const std::string written = Write("5", "2024-03-06", "2024-03-06", /*strict=*/true);
    EXPECT_EQ(Lines(written), kStrictZReport);
    EXPECT_EQ(SchemaErrors(MinimalDocument("5", written)), "");
}

// The whole shop's reports, strict: every value the schema types (dates, times, decimals,
// the report type, unique report ids) passes the validator.
TEST_F(SaftReportsTest, StrictReportsOfTheShopValidate) {
    MakeShop();
    const std::string written = Write("1", "2024-03-05", "2024-03-05", /*strict=*/true);
    EXPECT_NE(written.find("<reportID>7-R1</reportID>"), std::string::npos);
    EXPECT_EQ(SchemaErrors(MinimalDocument("1", written)), "");
    // The same reports as the system has always written them do not pass.
    EXPECT_NE(SchemaErrors(MinimalDocument("1", Write("1", "2024-03-05", "2024-03-05"))), "");
}

}  // namespace
}  // namespace vandrel::saft
