#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/paths.h"
#include "common/regional.h"
#include "db/session.h"
#include "host/export_window.h"
#include "invoice_fixture.h"
#include "invoices/visma_collector.h"
#include "support/backends.h"
#include "support/test_support.h"
#include "ui/recording_ui.h"

namespace vandrel::invoices {
namespace {

using vandrel::test::ReadFile;
using vandrel::test::SourceDir;
using vandrel::test::WriteFile;
namespace fs = std::filesystem;

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + separator.size())
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

// The records of the file; every record ends with CR LF.
std::vector<std::string> Records(const std::string& file) {
    std::vector<std::string> records = Split(file, "\r\n");
    EXPECT_EQ(records.back(), "") << "the last record ends with CR LF";
    records.pop_back();
    return records;
}

// Field n (from 1) of a record.
std::string Field(const std::string& record, std::size_t n) {
    const auto fields = Split(record, ";");
    return n <= fields.size() ? fields[n - 1] : "<no field " + std::to_string(n) + ">";
}

// Fields of a record whose every field is followed by ";".
std::size_t FieldCount(const std::string& record) { return Split(record, ";").size() - 1; }

class VismaCollectorTest : public test::FixtureShopTest {
protected:
    void Export(const std::string& invoice, const std::string& startText = "KUND;4711") {
        TF_Vandrel window(ui_, true);
        ExportInvoiceVismaCollector(window, invoice, startText, Out());
    }
    std::vector<std::string> ExportRecords(const std::string& invoice) {
        Export(invoice);
        return Records(ReadFile(Out()));
    }
    std::string Out() const { return dir_.file("visma.txt"); }
};

// The two golden invoices, byte for byte on both backends: a company with a contact, the
// e-invoice and paper-form markers and three lines (article codes "12345", "ABC" and none,
// a line with and without a percentage discount, ";" in a delivery address and a
// description); a private customer's credit invoice with a price above 1e11.
class VismaCollectorGolden : public VismaCollectorTest, public ::testing::WithParamInterface<std::string> {
protected:
    std::string ConnectionString() const override {
        return vandrel::test::BackendConnectionString(GetParam(), dir_.file("shop.db"));
    }
};

TEST_P(VismaCollectorGolden, WritesTheGoldenFiles) {
    if (GetParam() == "odbc" && !vandrel::test::SqliteOdbcDriverInstalled()) GTEST_SKIP() << "no SQLite ODBC driver";
    for (const char* invoice : {"1", "2"}) {
        Export(invoice);
        const std::string text = ReadFile(Out());
        const std::string golden = SourceDir() + "/tests/invoices/golden/visma_invoice" + invoice + ".txt";
        if (std::getenv("VANDREL_UPDATE_GOLDEN") && GetParam() == "sqlite") WriteFile(golden, text);
        EXPECT_EQ(text, ReadFile(golden)) << "invoice " << invoice;
        // The file is Windows-1252, as the host's texts are.
        EXPECT_NE(text.find(invoice == std::string("1") ? "M\xE4rta" : "\xC5sa Str\xF6m"), std::string::npos);
    }
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_EQ(ui_.captions, (std::vector<std::string>{"Exporting data", "Exporting data"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, VismaCollectorGolden, ::testing::Values("sqlite", "odbc"),
                         [](const auto& info) { return info.param; });

TEST_F(VismaCollectorTest, RecordsOfACompanyInvoice) {
    const auto r = ExportRecords("1");
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[0], "S0;0;KUND;4711");  // the host's text as it stands
    const std::string& head = r[1];
    EXPECT_EQ(FieldCount(head), 61u) << head;
    EXPECT_EQ(Field(head, 4), "\xC5ke's Cykel & Sport AB");
    EXPECT_EQ(Field(head, 6), "Lager  port 2");  // ";" inside a value becomes a blank
    EXPECT_EQ(Field(head, 13), "05032024");
    EXPECT_EQ(Field(head, 14), "");
    EXPECT_EQ(Field(head, 15), "7001");
    EXPECT_EQ(Field(head, 21), "2622");
    EXPECT_EQ(Field(head, 22), "2035,5");  // as the database gives it, regional separator
    EXPECT_EQ(Field(head, 24), "IN");
    EXPECT_EQ(Field(head, 33), "P");
    EXPECT_EQ(Field(head, 37), "M\xE4rta \xD6hlund");  // the contact
    EXPECT_EQ(Field(head, 38), "Box 12");
    EXPECT_EQ(Field(head, 60), "E");
    EXPECT_EQ(Field(head, 61), "556123-4567");

    // Line index, kind by article code, VAT code by the group's rate, the "%" discount.
    const struct {
        std::string index, kind, vatCode, discount, gross, text;
    } lines[] = {
        {"0", "V", "PLH", "10,00", "2250,00", "Cyklar"},
        {"1", "K", "PLS", "", "212,00", "B\xF6" "cker"},
        {"2", "K", "FRI", "", "35,50", ""},  // no article, no group; "15" is no percentage
    };
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        const std::string& line = r[2 + i];
        EXPECT_EQ(FieldCount(line), 35u) << line;
        EXPECT_EQ(Field(line, 2), lines[i].index) << line;
        EXPECT_EQ(Field(line, 3), "7001") << line;
        EXPECT_EQ(Field(line, 4), lines[i].kind) << line;
        EXPECT_EQ(Field(line, 5), lines[i].vatCode) << line;
        EXPECT_EQ(Field(line, 9), lines[i].discount) << line;
        EXPECT_EQ(Field(line, 10), lines[i].gross) << line;
        EXPECT_EQ(Field(line, 28), lines[i].text) << line;
    }
    EXPECT_EQ(Field(r[4], 7), "Frakt  snabb");
    EXPECT_EQ(r[5], "E9;0;6;1;3;2622;2497,5;");
}

// A line break inside a value would split its record: it becomes a blank, like ";".
TEST_F(VismaCollectorTest, LineBreaksInValuesKeepTheRecordsWhole) {
    Exec("update Kundregister set Adress = 'Storgatan 1' || char(13) || char(10) || 'Plan 2' where LopNr = 1");
    Exec("update FakturaRader set Benamning = 'Bok;' || char(10) || 'inbunden' where LopNr = 2");
    const auto r = ExportRecords("1");
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(FieldCount(r[1]), 61u);
    EXPECT_EQ(Field(r[1], 5), "Storgatan 1  Plan 2");
    EXPECT_EQ(FieldCount(r[3]), 35u);
    EXPECT_EQ(Field(r[3], 7), "Bok  inbunden");
}

// The host's start text keeps its own fields; a line break in it would split the record.
TEST_F(VismaCollectorTest, StartRecordIsTheHostsText) {
    Export("1", "A;B\r\nC");
    EXPECT_EQ(Records(ReadFile(Out()))[0], "S0;0;A;B  C");
    Export("1", "");
    EXPECT_EQ(Records(ReadFile(Out()))[0], "S0;0;");
}

TEST_F(VismaCollectorTest, RecordsOfAPrivateCustomersCreditInvoice) {
    const auto r = ExportRecords("2");
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(Field(r[1], 4), "\xC5sa Str\xF6m");  // first and last name, one blank
    EXPECT_EQ(Field(r[1], 14), "7001");            // the credited invoice
    EXPECT_EQ(Field(r[1], 24), "CR");
    EXPECT_EQ(Field(r[1], 33), "");  // no category: no form code, no e-invoice
    EXPECT_EQ(Field(r[1], 60), "");
    EXPECT_EQ(Field(r[3], 5), "PLK");
    EXPECT_EQ(Field(r[3], 11), "");  // a price above 1e11 is an empty field
    EXPECT_EQ(r[4], "E9;0;5;1;2;-1250;-1250;");
}

// The category's markers, anywhere in its note: e-invoice first, then P, then M.
TEST_F(VismaCollectorTest, CategoryMarkersChooseTheFormAndTheEInvoice) {
    const struct {
        std::string note, form, flag, orgNr;
    } cases[] = {
        {"", "", "", ""},
        {"<VC_EHF>", "H", "E", "556123-4567"},
        {"per post <VC_FORM_P>", "P", "", ""},
        {"<VC_FORM_M>", "M", "", ""},
        {"<VC_FORM_M> <VC_FORM_P>", "M", "", ""},
        {"x<VC_EHF>y<VC_FORM_M>", "M", "E", "556123-4567"},
        {"<vc_ehf>", "", "", ""},  // the markers are exact
    };
    for (const auto& c : cases) {
        Exec("update KundKategori set Anteckning = '" + c.note + "'");
        const auto r = ExportRecords("1");
        ASSERT_GE(r.size(), 2u);
        EXPECT_EQ(Field(r[1], 33), c.form) << c.note;
        EXPECT_EQ(Field(r[1], 60), c.flag) << c.note;
        EXPECT_EQ(Field(r[1], 61), c.orgNr) << c.note;
    }
}

// The regional decimal separator is the file's, in formatted and in returned amounts.
TEST_F(VismaCollectorTest, KeepsTheRegionalDecimalSeparator) {
    Regional().decimalSeparator = '.';
    const auto r = ExportRecords("1");
    EXPECT_EQ(Field(r[1], 22), "2035.5");
    EXPECT_EQ(Field(r[2], 9), "10.00");
    EXPECT_EQ(r[5], "E9;0;6;1;3;2622;2497.5;");
}

TEST_F(VismaCollectorTest, AnInvoiceThatIsNotThereWritesNothingAndSaysNothing) {
    Exec("insert into Faktura (LopNr, Nr, LopNrKund) values (6, 7006, 42)");  // no such customer
    WriteFile(Out(), "previous");
    for (const char* invoice : {"99", "6"}) {
        Export(invoice);
        EXPECT_EQ(ReadFile(Out()), "previous") << invoice;
    }
    EXPECT_TRUE(ui_.messages.empty());
}

// Errors pass on to the entry frame, no file is written and the previous one stays.
TEST_F(VismaCollectorTest, FailuresPassOnAndLeaveThePreviousFile) {
    WriteFile(Out(), "previous");
    const struct {
        std::string invoice, says;
    } cases[] = {
        {"1 or 1=1", "'1 or 1=1' is not a number"},     // never pasted into a statement
        {"", "'' is not a number"},
        {"3", "The discount '10%' of invoice line 0"},  // a percentage not between "%" signs
    };
    for (const auto& c : cases) {
        try {
            Export(c.invoice);
            ADD_FAILURE() << c.invoice << ": no error";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
        EXPECT_EQ(ReadFile(Out()), "previous") << c.invoice;
    }
    EXPECT_TRUE(ui_.messages.empty());
}

// The head statement goes to vandrel.txt in the program's directory when that file exists.
TEST_F(VismaCollectorTest, DumpsTheHeadStatementOnlyWhenVandrelTxtExists) {
    const std::string dump = ProgramFile("vandrel.txt");
    Export("1");
    EXPECT_FALSE(fs::exists(dump));
    WriteFile(dump, "");
    Export("1");
    EXPECT_EQ(ReadFile(dump),
              "select FA.*, K.*, KK.*, KKK.Anteckning KundKat from Faktura FA\r\n"
              "left outer join Kundregister K on (K.LopNr = FA.LopNrKund)\r\n"
              "left outer join FakturaKundLev FKL on (FKL.LopNrFakt = FA.LopNr)\r\n"
              "left outer join KundKontakter KK on (KK.LopNr = FKL.LopNrKundKontakt)\r\n"
              "left outer join KundKategori KKK on (KKK.LopNr = K.KategoriLopNr)\r\n"
              "Where FA.LopNr=1\r\n");
}

}  // namespace
}  // namespace vandrel::invoices
