#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "common/codec.h"
#include "common/paths.h"
#include "common/regional.h"
#include "db/session.h"
#include "host/export_window.h"
#include "invoice_fixture.h"
#include "invoices/extenda_invoices.h"
#include "support/backends.h"
#include "support/test_support.h"
#include "ui/recording_ui.h"

namespace vandrel::invoices {
namespace {

using vandrel::test::ReadFile;
using vandrel::test::SourceDir;
using vandrel::test::WriteFile;
namespace fs = std::filesystem;

// libxml2's verdict on a document: empty when it is well-formed (and, declaring UTF-8,
// holds only UTF-8), else its first complaint.
std::string XmlErrors(const std::string& document) {
    xmlDocPtr doc = xmlReadMemory(document.data(), static_cast<int>(document.size()), "extenda.xml", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) {
        const xmlError* e = xmlGetLastError();
        return e && e->message ? e->message : "not well-formed";
    }
    xmlFreeDoc(doc);
    return "";
}

// The file with the creation date and time blanked.
std::string WithoutCreationStamp(const std::string& file) {
    return std::regex_replace(file, std::regex("CreatedDate=\"[0-9-]*\" CreatedTime=\"[0-9:]*\""),
                              "CreatedDate=\"\" CreatedTime=\"\"");
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class ExtendaTest : public test::FixtureShopTest {
protected:
    void Export(const std::string& from = "2024-03-01", const std::string& to = "2024-03-31") {
        TF_Vandrel window(ui_, true);
        ExportInvoices_XML_Extenda(window, "3", from, to, Out());
    }
    // Exports and gives the file; the export must not have complained.
    std::string ExportedFile() {
        Export();
        EXPECT_TRUE(ui_.messages.empty()) << (ui_.messages.empty() ? "" : ui_.messages[0].text);
        return ReadFile(Out());
    }
    // The one message of a failed export.
    std::string ErrorShown() {
        EXPECT_EQ(ui_.messages.size(), 1u);
        if (ui_.messages.empty()) return "<no message>";
        EXPECT_EQ(ui_.messages[0].kind, ui::MessageKind::Error);
        return ui_.messages[0].text;
    }
    std::string Out() const { return dir_.file("extenda.xml"); }
};

// The golden files, byte for byte on both backends, with and without each marker file:
//   period        March, VAT breakdown: a customer with two invoices, a fee of 125, an
//                 export invoice, a line without article group under rate 0, a customer
//                 name with an apostrophe, an ampersand and Swedish letters, a private
//                 customer's name
//   period_lines  the same with XML_INVOICE_DETAIL.TXT: the invoice lines with discounts
//                 "%10%", "15" and "10%", the dimension codes, a description cut at 50
//                 bytes before an "ö"
//   listed        XML_INVOICE.TXT naming 7005 (April) and 7004 (not invoiced)
struct GoldenCase {
    std::string name;
    bool listFile, detailFile;
};
void PrintTo(const GoldenCase& c, std::ostream* out) { *out << c.name; }

class ExtendaGolden : public ExtendaTest,
                      public ::testing::WithParamInterface<std::tuple<std::string, GoldenCase>> {
protected:
    std::string ConnectionString() const override {
        return vandrel::test::BackendConnectionString(std::get<0>(GetParam()), dir_.file("shop.db"));
    }
};

TEST_P(ExtendaGolden, WritesTheGoldenFile) {
    const auto& [backend, c] = GetParam();
    if (backend == "odbc" && !vandrel::test::SqliteOdbcDriverInstalled()) GTEST_SKIP() << "no SQLite ODBC driver";
    if (c.listFile) WriteFile(ProgramFile(kInvoiceListFile), "5\r\n4\r\n");
    if (c.detailFile) WriteFile(ProgramFile(kInvoiceDetailFile), "");
    const std::string file = ExportedFile();
    EXPECT_EQ(XmlErrors(file), "");
    const std::string text = WithoutCreationStamp(file);
    const std::string golden = SourceDir() + "/tests/invoices/golden/extenda_" + c.name + ".xml";
    if (std::getenv("VANDREL_UPDATE_GOLDEN") && backend == "sqlite") WriteFile(golden, text);
    EXPECT_EQ(text, ReadFile(golden));
    EXPECT_FALSE(fs::exists(ProgramFile(kInvoiceListFile)));  // used up once the file is written
}

INSTANTIATE_TEST_SUITE_P(Backends, ExtendaGolden,
                         ::testing::Combine(::testing::Values("sqlite", "odbc"),
                                            ::testing::Values(GoldenCase{"period", false, false},
                                                              GoldenCase{"period_lines", false, true},
                                                              GoldenCase{"listed", true, false})),
                         [](const auto& info) { return std::get<0>(info.param) + "_" + std::get<1>(info.param).name; });

TEST_F(ExtendaTest, ValuesAreCleanedConvertedAndEscaped) {
    WriteFile(ProgramFile(kInvoiceDetailFile), "");
    // Markup and a control character in values the file carries as stored.
    Exec("update Vargrupp set IKonto = '30<1>&' || char(1) where GruppID = 2");
    Exec("update FakturaRader set Rabatt = '5<&' where LopNr = 3");
    const std::string file = ExportedFile();
    EXPECT_EQ(XmlErrors(file), "");
    EXPECT_TRUE(IsValidUtf8(file));
    EXPECT_TRUE(Has(file, "<Account>30&lt;1&gt;&amp;</Account>")) << file;
    EXPECT_TRUE(Has(file, "<LineDiscountAmount>5&lt;&amp;</LineDiscountAmount>")) << file;
    // Cleaned customer texts lose apostrophes and ampersands; letters become UTF-8 once.
    EXPECT_TRUE(Has(file, "<CustomerName>\xC3\x85kes Cykel  Sport AB</CustomerName>"));
    EXPECT_TRUE(Has(file, "<CustomerName>\xC3\x85sa Str\xC3\xB6m</CustomerName>"));
    // At most 50 bytes, and never half a letter: the "ö" at bytes 50 and 51 stays out whole.
    EXPECT_TRUE(Has(file, "<Description>Reservdelspaket till lastcykel, kedja och drev i </Description>"));
}

// The dimension codes and the unit price have fallbacks of their own: no account names to
// read gives no dimension elements, a price that is no number gives 0.
TEST_F(ExtendaTest, GuardedFieldsFallBack) {
    WriteFile(ProgramFile(kInvoiceDetailFile), "");
    Exec("drop table KontoBenamning");
    Exec("update FakturaRader set APris = 'abc' where LopNr = 2");
    const std::string file = ExportedFile();
    EXPECT_FALSE(Has(file, "<Dim1Code>"));
    EXPECT_FALSE(Has(file, "<Dim2Code>"));
    EXPECT_TRUE(Has(file, "<Description>Bok</Description>\r\n<UnitPriceExclVat>0</UnitPriceExclVat>\r\n"));
}

TEST_F(ExtendaTest, FeeAndExportInvoice) {
    const std::string file = ExportedFile();
    EXPECT_TRUE(Has(file, "          <VatRate>25</VatRate>\r\n"
                          "          <AmountExclVat>100.00</AmountExclVat>\r\n"
                          "          <VatAmount>25.00</VatAmount>\r\n"
                          "          <Account>3540</Account>\r\n"));
    // 7003 is an export invoice: no VAT in its breakdown.
    const std::string invoice7003 = file.substr(file.find("<InvoiceNumber>7003</InvoiceNumber>"));
    EXPECT_TRUE(Has(invoice7003.substr(0, invoice7003.find("</Invoice>")), "<VatAmount>0</VatAmount>"));
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), std::count(file.begin(), file.end(), '\r'));
}

// A period typed with the regional settings or as yyyy-mm-dd selects the same invoices; one
// that is no date is an error, not an empty file.
TEST_F(ExtendaTest, PeriodBounds) {
    Regional().shortDateFormat = "dd/mm/yyyy";
    Regional().dateSeparator = '.';
    Export("01.03.2024", "2024-03-31");
    ASSERT_TRUE(ui_.messages.empty());
    const std::string file = ReadFile(Out());
    EXPECT_TRUE(Has(file, "<InvoiceNumber>7001</InvoiceNumber>"));
    EXPECT_TRUE(Has(file, "<InvoiceNumber>7003</InvoiceNumber>"));
    EXPECT_FALSE(Has(file, "<InvoiceNumber>7004</InvoiceNumber>"));  // not invoiced
    EXPECT_FALSE(Has(file, "<InvoiceNumber>7005</InvoiceNumber>"));  // April
    // Dates the file carries are the regional text of the date, numbers have points; the
    // creation stamp is ISO whatever the settings.
    EXPECT_TRUE(Has(file, "<DueDate>04.04.2024</DueDate>"));
    EXPECT_TRUE(std::regex_search(
        file, std::regex("^<InvoiceInfo CashRegNo=\"3\" CreatedDate=\"20[0-9]{2}-[0-9]{2}-[0-9]{2}\" "
                         "CreatedTime=\"[0-9]{2}:[0-9]{2}:[0-9]{2}\">\r$", std::regex::multiline)))
        << file.substr(0, 200);
    EXPECT_EQ(Regional().decimalSeparator, ',');  // the point was for the export only

    fs::remove(Out());
    for (const auto& [from, to] : {std::pair{"2024-13-45", "2024-03-31"}, {"", ""}}) {
        ui_.messages.clear();
        Export(from, to);
        EXPECT_TRUE(ErrorShown().starts_with("Error creating exportfile: '")) << from;
        EXPECT_FALSE(fs::exists(Out()));
    }
}

// Whatever fails, the error box says so, no file is written, the previous file and the
// operator's list stay, and the decimal separator is the regional one again.
TEST_F(ExtendaTest, AFailureWritesNothingAndKeepsTheList) {
    const struct {
        std::string name, list, statement, says;
    } cases[] = {
        {"failing statement", "1\r\n", "drop table FakturaRader", "akturarader"},
        {"list line not a number", "1\r\n2 or 1=1\r\n", "", "XML_INVOICE.TXT line 2: '2 or 1=1' is not a number"},
        {"missing company table", "", "drop table Foretag", "oretag"},
    };
    for (const auto& c : cases) {
        FixtureShopTest::TearDown();
        fs::remove_all(dir_.path());
        FixtureShopTest::SetUp();
        ui_.messages.clear();
        WriteFile(Out(), "previous");
        if (!c.list.empty()) WriteFile(ProgramFile(kInvoiceListFile), c.list);
        if (!c.statement.empty()) Exec(c.statement);
        Export();
        const std::string shown = ErrorShown();
        EXPECT_TRUE(shown.starts_with("Error creating exportfile: ")) << c.name << ": " << shown;
        EXPECT_TRUE(Has(shown, c.says)) << c.name << ": " << shown;
        EXPECT_EQ(ReadFile(Out()), "previous") << c.name;
        if (!c.list.empty()) {
            EXPECT_EQ(ReadFile(ProgramFile(kInvoiceListFile)), c.list) << c.name;
        }
        EXPECT_EQ(Regional().decimalSeparator, ',') << c.name;
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), {}), 3) << c.name;  // no stray file
    }
}

// An output path that is a folder is reported, and the folder is left alone.
TEST_F(ExtendaTest, AnOutputPathThatIsAFolder) {
    fs::create_directories(Out());
    Export();
    EXPECT_TRUE(ErrorShown().starts_with("Error creating exportfile: "));
    EXPECT_TRUE(fs::is_directory(Out()));
}

// A list file with an editor's UTF-8 mark, blank lines and blanks around the numbers; one
// with no number at all selects by period, like no list.
TEST_F(ExtendaTest, ListFileLines) {
    WriteFile(ProgramFile(kInvoiceListFile), "\xEF\xBB\xBF" "2 \r\n\r\n 3\n");
    std::string file = ExportedFile();
    EXPECT_FALSE(Has(file, "<InvoiceNumber>7001</InvoiceNumber>"));
    EXPECT_TRUE(Has(file, "<InvoiceNumber>7002</InvoiceNumber>"));
    EXPECT_TRUE(Has(file, "<InvoiceNumber>7003</InvoiceNumber>"));

    WriteFile(ProgramFile(kInvoiceListFile), "\r\n");
    file = ExportedFile();
    EXPECT_TRUE(Has(file, "<InvoiceNumber>7001</InvoiceNumber>"));
    EXPECT_FALSE(fs::exists(ProgramFile(kInvoiceListFile)));
}

// LOGG.TXT in the current directory: each invoice-line statement goes to sql.txt in the
// program's directory before it runs.
TEST_F(ExtendaTest, LoggTxtWritesTheLineStatementToSqlTxt) {
    const fs::path before = fs::current_path();
    fs::create_directories(dir_.path() / "work");
    fs::current_path(dir_.path() / "work");
    WriteFile(ProgramFile(kInvoiceDetailFile), "");
    ExportedFile();
    EXPECT_FALSE(fs::exists(ProgramFile(kSqlLogFile)));
    WriteFile(dir_.file("work/LOGG.TXT"), "");
    ExportedFile();
    fs::current_path(before);
    EXPECT_EQ(ReadFile(ProgramFile(kSqlLogFile)),
              "Select FR.*, V.IKONTO, V.Moms MomsRate from FakturaRader FR left outer join Vargrupp V on "
              "(V.GruppID = FR.Varugrupp) where FR.LopNrFaktura=3\r\nOrder by FR.LopNr\r\n");
}

}  // namespace
}  // namespace vandrel::invoices
