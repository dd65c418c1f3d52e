// The journal export on the fixture shop (journal_fixture.cpp), whose events are worked out
// by hand in the comments below, on SQLite and through ODBC.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "common/codec.h"
#include "common/errors.h"
#include "common/regional.h"
#include "common/text.h"
#include "db/demo/demo_shop.h"
#include "db/query.h"
#include "db/session.h"
#include "host/export_window.h"
#include "journal/journal_export.h"
#include "journal_fixture.h"
#include "support/test_support.h"
#include "support/xml_check.h"
#include "ui/recording_ui.h"

namespace vandrel::journal {
namespace {

using vandrel::test::ReadFile;
using vandrel::test::SourceDir;
using vandrel::test::TempDir;
using vandrel::test::XmlErrors;
using Lines = std::vector<std::string>;

Lines SplitLines(const std::string& file) { return vandrel::test::CrLfLines(file); }

std::string Joined(const Lines& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

bool Has(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The lines from the first one equal to `first` (after `from`) to the next one equal to
// `last`, both included.
Lines Block(const Lines& lines, const std::string& first, const std::string& last, std::size_t from = 0) {
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (lines[i] != first) continue;
        Lines block;
        for (std::size_t j = i; j < lines.size(); ++j) {
            block.push_back(lines[j]);
            if (lines[j] == last) break;
        }
        return block;
    }
    return {};
}

// The event (Handelse) whose body holds `line`.
Lines EventWith(const Lines& lines, const std::string& line) {
    const auto at = std::find(lines.begin(), lines.end(), line);
    if (at == lines.end()) return {};
    auto start = at;
    while (start != lines.begin() && !start->starts_with("<Handelse id=")) --start;
    return Block(lines, *start, "</Handelse>", static_cast<std::size_t>(start - lines.begin()));
}

std::size_t Count(const Lines& lines, const std::string& line) {
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

class JournalExport : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRegionalSettings();  // Swedish: decimal comma, dates yyyy-mm-dd
        Settings() = JournalSettings{};
        session_ = db::Session::Open(ConnectionString());
        db::SetCurrentSession(session_);
        db::SetDefaultSession(session_);
        test::MakeFixtureShop();
    }
    void TearDown() override {
        Settings() = JournalSettings{};
        db::SetCurrentSession(nullptr);
        db::SetDefaultSession(nullptr);
    }
    virtual std::string ConnectionString() const { return "sqlite:" + dir_.file("shop.db"); }

    // Runs the export as the entry point does; the file's lines. The file must parse.
    Lines Export(const std::string& start = "2024-03-01", const std::string& end = "2024-03-31",
                 std::int32_t terminal = 1) {
        ui::RecordingUi ui;
        TF_Vandrel window(ui, true);
        ExportXMLJournal(window, start, end, Out(), terminal);
        EXPECT_TRUE(ui.messages.empty());
        const std::string file = ReadFile(Out());
        EXPECT_TRUE(IsValidUtf8(file));
        EXPECT_EQ(XmlErrors(Out()), "");
        return SplitLines(file);
    }
    std::string Out() const { return dir_.file("journal.xml"); }

    TempDir dir_;
    std::shared_ptr<db::Session> session_;
};

// The export time is the one line that changes from run to run.
std::string Blanked(Lines lines) {
    std::string text;
    for (auto& l : lines) {
        l = std::regex_replace(l, std::regex("^<TidpunktForNarExportAvDataFranJournalminnetSker>.*<"),
                               "<TidpunktForNarExportAvDataFranJournalminnetSker><");
        text += l + "\r\n";
    }
    return text;
}

// The same file through the SQLite engine and through ODBC.
class JournalExportBackends : public JournalExport, public ::testing::WithParamInterface<std::string> {
protected:
    std::string ConnectionString() const override {
        if (GetParam() == "sqlite") return JournalExport::ConnectionString();
        return "odbc:Driver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so;Database=" + dir_.file("shop.db") +
               ";VandrelDialect=SQLite;";
    }
};

TEST_P(JournalExportBackends, GoldenFile) {
    const std::string text = Blanked(Export());
    const std::string golden = SourceDir() + "/tests/journal/golden/fixture_journal.xml";
    if (std::getenv("VANDREL_UPDATE_GOLDEN") && GetParam() == "sqlite") vandrel::test::WriteFile(golden, text);
    EXPECT_EQ(text, ReadFile(golden));
}

INSTANTIATE_TEST_SUITE_P(Backends, JournalExportBackends, ::testing::Values("sqlite", "odbc"),
                         [](const auto& info) { return info.param; });

// Events of the fixture shop, worked out by hand (journal_fixture.cpp gives the rows).
TEST_F(JournalExport, FixtureEventsWorkedOutByHand) {
    const Lines lines = Export();
    // Every event has the next id, from 1: 15 register events, 9 article events, 1 pro-forma
    // receipt, 5 cash receipts, 3 copies, 2 returns. Reports carry none.
    int id = 0;
    for (const std::string& l : lines)
        if (l.starts_with("<Handelse id=")) {
            EXPECT_EQ(l, "<Handelse id=\"" + std::to_string(++id) + "\">");
        }
    EXPECT_EQ(id, 35);

    // The exporting user is the one of the latest XMLJournal entry of register 1.
    EXPECT_TRUE(Has(lines, "<InloggadAnvandareVidExportAvDataFranJournalminnet>AB(Anna Berg)"
                           "</InloggadAnvandareVidExportAvDataFranJournalminnet>"));
    // "&", "/" and "é" leave the company name; the business name keeps its markup, escaped.
    EXPECT_TRUE(Has(lines, "<ForetagetsNamn>Kvarnens Bod  CafButik</ForetagetsNamn>"));
    EXPECT_TRUE(Has(lines, "<NamnPaVerksamheten>Kvarnen &lt;Bod&gt; &amp; Co</NamnPaVerksamheten>"));
    EXPECT_TRUE(Has(lines, "<DenAdressDarForsaljningSker>Kvarngatan 3 123 45 G\xC3\xA4vle</DenAdressDarForsaljningSker>"));
    // Registers: sales first, then returns (2), then ticket records (3).
    Lines registers;
    for (const std::string& l : lines)
        if (l.starts_with("<Kassabeteckning>") && registers.size() < 3) registers.push_back(l);
    EXPECT_EQ(registers, (Lines{"<Kassabeteckning>Terminal 1</Kassabeteckning>", "<Kassabeteckning>Terminal 2</Kassabeteckning>",
                                "<Kassabeteckning>Terminal 3</Kassabeteckning>"}));

    // 101: 2 × (64 + 16) with 20 off the line: 90 a unit before the discount, 80 after;
    // 160 + the group line's 50 = 210, VAT 2 × 16 + 10 = 42; card 100, cash 110.
    const Lines r101 = EventWith(lines, "<LopnummerForKassakvitto>101, transid: 5001</LopnummerForKassakvitto>");
    const std::string t101 = Joined(r101);
    for (const char* part : {"<PrisPerEnhet>90</PrisPerEnhet>\n<PrisPaSaldArtikel>80</PrisPaSaldArtikel>",
                             "<TotaltRabattbeloppPaKvitto>20</TotaltRabattbeloppPaKvitto>\n"
                             "<TotaltForsaljningsbeloppISvenskaKronor>210</TotaltForsaljningsbeloppISvenskaKronor>",
                             "<MervardesskattPaForsaljningsbeloppet>42</MervardesskattPaForsaljningsbeloppet>",
                             "<Betalningsmedel>Kort</Betalningsmedel>\n<ForsaljningssummaPerBetalningsmedel>100<",
                             "<Betalningsmedel>Kontant</Betalningsmedel>\n<ForsaljningssummaPerBetalningsmedel>110<",
                             "<UtlandskValuta>EUR</UtlandskValuta>\n<BeloppIUtlandskValuta>18.25</BeloppIUtlandskValuta>",
                             "<ElektronisktKassakvitto/>\n<LopnummerForZdagrapportPaKvitto>17<",
                             "<Artikelnamn>Kaffe och bulle</Artikelnamn>", "<TypAvArtikel>G</TypAvArtikel>"})
        EXPECT_NE(t101.find(part), std::string::npos) << part << "\n" << t101;

    // 102: 0.75 kg for 30 + 3.60 in all: 44.80 a kilo, 33.60 in the totals and in cash.
    const std::string t102 = Joined(EventWith(lines, "<LopnummerForKassakvitto>102, transid: </LopnummerForKassakvitto>"));
    for (const char* part : {"<AntalAvSaldArtikel>0.75</AntalAvSaldArtikel>", "<PrisPerEnhet>44.8</PrisPerEnhet>",
                             "<TotaltForsaljningsbeloppISvenskaKronor>33.6<", "<MervardesskattPaForsaljningsbeloppet>3.6<",
                             "<ForsaljningssummaPerBetalningsmedel>33.6<"})
        EXPECT_NE(t102.find(part), std::string::npos) << part << "\n" << t102;

    // 103: a return of 64 + 16 lowers the sales and the VAT and is refunded whole.
    const std::string t103 = Joined(EventWith(lines, "<LopnummerForKassakvitto>103, transid: </LopnummerForKassakvitto>"));
    for (const char* part : {"<Returkvitto>", "<PrisPaSaldArtikel>-80</PrisPaSaldArtikel>",
                             "<MervardesskattPaSaldArtikel>-16</MervardesskattPaSaldArtikel>",
                             "<TotaltForsaljningsbeloppISvenskaKronor>-80<", "<MervardesskattPaForsaljningsbeloppet>-16<",
                             "<Betalningsmedel>Kontant</Betalningsmedel>\n<ForsaljningssummaPerBetalningsmedel>-80<"})
        EXPECT_NE(t103.find(part), std::string::npos) << part << "\n" << t103;

    // 104 sold 80 and took back 11.20: a cash receipt, a copy, a return receipt and a copy of
    // it, each 68.80 with VAT 16 − 1.20.
    EXPECT_EQ(Count(lines, "<LopnummerForKassakvitto>104, transid: 5004</LopnummerForKassakvitto>"), 2u);
    EXPECT_EQ(Count(lines, "<LopnummerForKvittokopia>104, transid: 5005</LopnummerForKvittokopia>"), 2u);
    EXPECT_EQ(Count(lines, "<TotaltForsaljningsbeloppISvenskaKronor>68.8</TotaltForsaljningsbeloppISvenskaKronor>"), 4u);
    EXPECT_EQ(Count(lines, "<MervardesskattPaForsaljningsbeloppet>14.8</MervardesskattPaForsaljningsbeloppet>"), 4u);

    // 106: quantity 0 with a discount: no division, nothing added; the deposit line of group
    // -1 is listed (2). 107 holds only a payment group line: no receipt.
    const std::string t106 = Joined(EventWith(lines, "<LopnummerForKassakvitto>106, transid: </LopnummerForKassakvitto>"));
    EXPECT_NE(t106.find("<AntalAvSaldArtikel>0</AntalAvSaldArtikel>\n<MangdAvSaldArtikel></MangdAvSaldArtikel>\n"
                        "<EnhetForViktLangdTidEllerVolym>st</EnhetForViktLangdTidEllerVolym>\n<PrisPerEnhet>80</PrisPerEnhet>"),
              std::string::npos) << t106;
    EXPECT_NE(t106.find("<TypAvArtikel>O</TypAvArtikel>"), std::string::npos);
    EXPECT_NE(t106.find("<TotaltRabattbeloppPaKvitto>5<"), std::string::npos);
    EXPECT_NE(t106.find("<TotaltForsaljningsbeloppISvenskaKronor>2<"), std::string::npos);
    EXPECT_EQ(Joined(lines).find("107, transid"), std::string::npos);

    // The copy of 108 has no logged print: no time, not the one of 104's copy before it.
    const std::string t108 = Joined(EventWith(lines, "<LopnummerForKvittokopia>108, transid: 5009</LopnummerForKvittokopia>"));
    EXPECT_NE(t108.find("<DatumOchKlockslagNarKvittoFramstalls></DatumOchKlockslagNarKvittoFramstalls>"),
              std::string::npos) << t108;
    EXPECT_NE(t108.find("<Betalningsmedel>G\xC3\xA5vokort</Betalningsmedel>\n<ForsaljningssummaPerBetalningsmedel>10<"),
              std::string::npos);

    // The Z report: whole kronor, halves to even; VAT 25 of types 2 and 3 nets to 70 and
    // "25.00" is a rate of its own; a 3800 means of 0 is listed, a cash value of 0 is not.
    const std::string z = Joined(Block(lines, "<Zdagrapport>", "</Zdagrapport>"));
    for (const char* part : {"<LopnummerForZdagrapport>17<", "<TillverkningsnummerForKassaregistret>REG-0001<",
                             "<TotalForsaljningssumma>1234<", "<VaxelkassansBeloppISvenskaKronor>1236<",
                             "<Mervardesskattesats>25</Mervardesskattesats>\n<TotaltMervardesskattebeloppPerSkattesats>70<",
                             "<Mervardesskattesats>25.00</Mervardesskattesats>\n<TotaltMervardesskattebeloppPerSkattesats>10<",
                             "<Mervardesskattesats>12.00</Mervardesskattesats>\n<TotaltMervardesskattebeloppPerSkattesats>4<",
                             "<Betalningsmedel>Valfritt betals\xC3\xA4tt, ej namngett</Betalningsmedel>",
                             "<Betalningsmedel>Swish</Betalningsmedel>\n<ForsaljningssummaPerBetalningsmedel>0<",
                             "<Betalningsmedel>Klarna</Betalningsmedel>\n<ForsaljningssummaPerBetalningsmedel>40<",
                             "<GrandTotalForsaljning>100000<", "<GrandTotalNetto>2<"})
        EXPECT_NE(z.find(part), std::string::npos) << part << "\n" << z;
    EXPECT_EQ(z.find("<Betalningsmedel>Kontant</Betalningsmedel>"), std::string::npos);
    const std::string x = Joined(Block(lines, "<Xdagrapport>", "</Xdagrapport>"));
    EXPECT_EQ(x.find("LopnummerForZdagrapport"), std::string::npos);
    EXPECT_EQ(x.find("VersionsnummerForKassaregistret"), std::string::npos);

    // Article registrations: the name at the moment of the registration; a change of
    // discount and VAT; a registration at midnight on the first day is in, with its time.
    EXPECT_TRUE(Has(lines, "<OrsakTillAndring>Rabattering,Momsskifte,</OrsakTillAndring>"));
    EXPECT_TRUE(Has(lines, "<OrsakTillAndring>Flyttat nota fr\xC3\xA5n Nota 7 till Nota 8,</OrsakTillAndring>"));
    EXPECT_TRUE(Has(lines, "<MervardesskattPaRegistreradArtikel>16.0714</MervardesskattPaRegistreradArtikel>"));
    EXPECT_TRUE(Has(lines, "<Registreringstidpunkt>2024-03-01T00:00:00</Registreringstidpunkt>"));
    EXPECT_TRUE(Has(lines, "<Registreringstidpunkt>2024-03-31T10:05:00</Registreringstidpunkt>"));
    EXPECT_FALSE(Has(lines, "<Registreringstidpunkt>2024-02-29T23:00:00</Registreringstidpunkt>"));
}

// Receipts are real sales only when the company's flag is exactly "J"; otherwise the same
// receipts are training receipts, without control codes or digital receipt.
TEST_F(JournalExport, TrainingReceiptsUnlessTheFlagIsExactlyJ) {
    for (const char* flag : {"'j'", "'N'", "''", "NULL"}) {
        test::Exec({std::string("update Foretag set DLR = ") + flag});
        const Lines lines = Export();
        EXPECT_EQ(Count(lines, "<Ovningskvitto>"), 5u) << flag;
        EXPECT_EQ(Count(lines, "<Kassakvitto>"), 0u) << flag;
        const std::string t101 = Joined(EventWith(lines, "<LopnummerForOvningskvitto>101, transid: 5001</LopnummerForOvningskvitto>"));
        EXPECT_NE(t101.find("<LopnummerForZdagrapportPaKvitto>17<"), std::string::npos) << t101;
        EXPECT_EQ(t101.find("Kontrollkod"), std::string::npos);
        EXPECT_EQ(t101.find("Elektroniskt"), std::string::npos);
        EXPECT_NE(t101.find("<DatumOchKlockslagNarKvittoFramstalls>2024-03-04T09:15<"), std::string::npos);
    }
}

TEST_F(JournalExport, NoMatchingUserAndNoVersion) {
    test::Exec({"delete from Anvandare", "delete from VersionInfo"});
    const Lines lines = Export();
    EXPECT_TRUE(Has(lines, "<InloggadAnvandareVidExportAvDataFranJournalminnet>()</InloggadAnvandareVidExportAvDataFranJournalminnet>"));
    EXPECT_EQ(Count(lines, "<VersionsnummerForKassaregistret>38.5 </VersionsnummerForKassaregistret>"), 4u);  // 3 registers, 1 Z
    EXPECT_TRUE(Has(lines, "<InloggadAnvandare></InloggadAnvandare>"));
}

TEST_F(JournalExport, ModelTextFromTheHostsModelPair) {
    const struct {
        const char* family;
        const char* code;
        const char* text;
    } cases[] = {{"Sharp XE-A207", "A207", "S A207"}, {"ER-Sharp", "", "S "}, {"sharp", "A207", "Pellox"},
                 {"", "A207", "Pellox"}};
    for (const auto& c : cases) {
        Settings() = JournalSettings{c.family, c.code};
        const Lines lines = Export();
        const std::string text = c.text;
        EXPECT_TRUE(Has(lines, "<BeteckningPaValtKassaregisterForExportAvDataFranJournalminnet>" + text + "<"
                               "/BeteckningPaValtKassaregisterForExportAvDataFranJournalminnet>")) << c.family;
        EXPECT_EQ(Count(lines, "<ModellEllerProgramForKassaregistret>" + text + "</ModellEllerProgramForKassaregistret>"), 4u);
    }
}

// A period without data: the frame, the opening element without registers, and an empty
// list of registrations.
TEST_F(JournalExport, PeriodWithoutDataGivesTheSkeleton) {
    Lines lines = Export("2025-01-01", "2025-01-31");
    ASSERT_GT(lines.size(), 5u);
    EXPECT_TRUE(lines[5].starts_with("<TidpunktForNarExportAvDataFranJournalminnetSker>20"));
    lines[5] = "<TidpunktForNarExportAvDataFranJournalminnetSker/>";
    EXPECT_EQ(Joined(lines),
              Joined({"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>", "<ExportAvJournalminne>", "<InledandeElement>",
                      "<InloggadAnvandareVidExportAvDataFranJournalminnet>AB(Anna Berg)</InloggadAnvandareVidExportAvDataFranJournalminnet>",
                      "<BeteckningPaDetKassaregisterSomExportAvDataFranJournalminnetSkerIfran>Ulmar AB Sorvik"
                      "</BeteckningPaDetKassaregisterSomExportAvDataFranJournalminnetSkerIfran>",
                      "<TidpunktForNarExportAvDataFranJournalminnetSker/>",
                      "<ValdPeriodForExportAvDataFranJournalminne>",
                      "<ValdStarttidpunktForExportAvDataFranJournalminnet>2025-01-01</ValdStarttidpunktForExportAvDataFranJournalminnet>",
                      "<ValdSluttidpunktForExportAvDataFranJournalminnet>2025-01-31</ValdSluttidpunktForExportAvDataFranJournalminnet>",
                      "</ValdPeriodForExportAvDataFranJournalminne>",
                      "<BeteckningPaValdaKassaregisterForExportAvDataFranJournalminnenLISTA>",
                      "<BeteckningPaValtKassaregisterForExportAvDataFranJournalminnet>Pellox</BeteckningPaValtKassaregisterForExportAvDataFranJournalminnet>",
                      "</BeteckningPaValdaKassaregisterForExportAvDataFranJournalminnenLISTA>",
                      "<InformationOmForetaget>",
                      "<OrganisationsnummerEllerPersonnummer>556000-1234</OrganisationsnummerEllerPersonnummer>",
                      "<ForetagetsNamn>Kvarnens Bod  CafButik</ForetagetsNamn>",
                      "<NamnPaVerksamheten>Kvarnen &lt;Bod&gt; &amp; Co</NamnPaVerksamheten>",
                      "<DenAdressDarForsaljningSker>Kvarngatan 3 123 45 G\xC3\xA4vle</DenAdressDarForsaljningSker>",
                      "</InformationOmForetaget>", "<KassaregistersystemLISTA>", "</KassaregistersystemLISTA>",
                      "</InledandeElement>", "<Registreringar>", "</Registreringar>", "</ExportAvJournalminne>"}));
}

// A section that fails keeps what it wrote, closed, and its error event takes the next id;
// the sections after it are all there.
TEST_F(JournalExport, FailingSectionsLeaveAWellFormedFileWithTheirErrorEvents) {
    // The drawer log is missing; the pro-forma lines are missing after the receipt opened.
    test::Exec({"drop table KLUT", "drop table HistorikKvittoRader"});
    const Lines lines = Export();
    const std::string all = Joined(lines);
    EXPECT_NE(all.find("<AnvandaClear/>\n<InloggadAnvandare>B\xC3\x85</InloggadAnvandare>\n"
                       "<Kassabeteckning>Terminal 1</Kassabeteckning>\n"
                       "<Registreringstidpunkt>2024-03-04T09:00:00</Registreringstidpunkt>\n</Handelse>\n"
                       "<Handelse id=\"7\">\n<OvrigRapport>\n"
                       "<NamnPaOvrigRapport>Error occured while generating XML Journal</NamnPaOvrigRapport>\n"
                       "<Sokparameter>Getting Kassaregister OppnaKassaladaVidNollforsaljning</Sokparameter>\n"
                       "</OvrigRapport>\n</Handelse>\n<Handelse id=\"8\">\n<OppnaParkering>"),
              std::string::npos) << all;
    EXPECT_NE(all.find("<IdentitetsbeteckningPaParkering>Nota 8</IdentitetsbeteckningPaParkering>\n"
                       "<SaldaArtiklarLISTA>\n</SaldaArtiklarLISTA>\n</ProFormaKvitto>\n</Handelse>\n"
                       "<Handelse id=\"26\">\n<OvrigRapport>\n"
                       "<NamnPaOvrigRapport>Error occured while generating XML Journal</NamnPaOvrigRapport>\n"
                       "<Sokparameter>Getting Kassaregister Proformakvitton</Sokparameter>\n"
                       "</OvrigRapport>\n</Handelse>\n<Handelse id=\"27\">\n<Kassakvitto>"),
              std::string::npos) << all;
    EXPECT_EQ(Count(lines, "<Returkvitto>"), 2u);
    EXPECT_EQ(lines.back(), "</ExportAvJournalminne>");
}

// Without the settings table the register serial cannot be read: the opening element ends
// with its error event, and each Z report is closed where it stopped, the next one following.
TEST_F(JournalExport, AReportThatFailsIsClosedWhereItStopped) {
    test::Exec({"insert into DagsRapport (LopNr, Funktion, Rubrik, Rubrik2, Datum, Tid, Sign, TerminalID) values "
                "(4, 'Z;19;', '2024-03-05', '1', '2024-03-05', '23:00', 'AB', 1)",
                "drop table Settings"});
    const std::string all = Joined(Export());
    EXPECT_NE(all.find("<KassaregistersystemLISTA>\n<Kassaregistersystemet>\n</Kassaregistersystemet>\n"
                       "</KassaregistersystemLISTA>\n</InledandeElement>\n<Handelse id=\"1\">\n<OvrigRapport>\n"
                       "<NamnPaOvrigRapport>Error occured while generating XML Journal</NamnPaOvrigRapport>\n"
                       "<Sokparameter>Getting start elements</Sokparameter>"),
              std::string::npos) << all;
    for (const char* z : {"17", "19"})
        EXPECT_NE(all.find(std::string("<LopnummerForZdagrapport>") + z + "</LopnummerForZdagrapport>\n"
                           "<Kassabeteckning>Terminal 1</Kassabeteckning>\n</Zdagrapport>\n"),
                  std::string::npos) << z << "\n" << all;
    EXPECT_EQ(all.find("Getting Kassaregister XMLJournal_Xdagrapport"), std::string::npos);
}

// Both day-report steps fail on a report table without its kind column, with one search text.
TEST_F(JournalExport, DayReportStepsFailWithOneSearchText) {
    test::Exec({"drop table DagsRapport", "create table DagsRapport (LopNr int)"});
    const Lines lines = Export();
    EXPECT_EQ(Count(lines, "<Sokparameter>Getting Kassaregister XMLJournal_Xdagrapport</Sokparameter>"), 2u);
    EXPECT_EQ(Count(lines, "<Xdagrapport>") + Count(lines, "<Zdagrapport>"), 0u);
    EXPECT_TRUE(Has(lines, "<RegistreraArtikel>"));
}

// A terminal id that is not a number is never pasted into a statement: the opening element
// stops with its error event, closed, and the registrations follow.
TEST_F(JournalExport, ValuesPastedIntoSqlAreSafe) {
    test::Exec({"insert into KassaBilj (ID, TerminalID, Datum, Status) values (9, '1 or 1=1', '2024-03-12', 'X')",
                "insert into HistorikArtikel (ID, TransTyp, Origin, Varukod, GruppID, Antal, EnhetsPris, Pris, Vat, "
                "Rabatt, RabattTyp, TidPunkt, TerminalID, Sign, NotaNamn) values "
                "(11, 1, 1, 'O''Boy', 2, 1, 5, 5, 25, 0, 0, '2024-03-12 10:00:00', 1, 'AB', '')"});
    Lines lines = Export();
    EXPECT_TRUE(Has(lines, "<IdentitetsbeteckningForRegistreringAvArtiklar>O&apos;Boy</IdentitetsbeteckningForRegistreringAvArtiklar>"));
    const std::string all = Joined(lines);
    // The opening element's error event stands where the element ended, before the list.
    EXPECT_NE(all.find("<Kassabeteckning>Terminal 3</Kassabeteckning>\n"
                       "<TillverkningsnummerForKontrollenheten></TillverkningsnummerForKontrollenheten>\n"
                       "<TillverkningsnummerForKontrollsystemet></TillverkningsnummerForKontrollsystemet>\n"
                       "</Kassaregistersystemet>\n<Kassaregistersystemet>\n</Kassaregistersystemet>\n"
                       "</KassaregistersystemLISTA>\n</InledandeElement>\n<Handelse id=\"1\">\n<OvrigRapport>\n"
                       "<NamnPaOvrigRapport>Error occured while generating XML Journal</NamnPaOvrigRapport>\n"
                       "<Sokparameter>Getting start elements</Sokparameter>\n</OvrigRapport>\n</Handelse>\n"
                       "<Registreringar>\n<Handelse id=\"2\">\n<StartAvKassaregister/>"),
              std::string::npos) << all;
    EXPECT_EQ(Count(lines, "<Kassakvitto>"), 5u);
}

TEST_F(JournalExport, ControlCharactersLeaveTheValues) {
    test::Exec({"update RabattTyp set Namn = 'Kampanj' || char(1) || char(27) || ' 2'",
                "update ForsBord set BordsID = 'Bord' || char(8) || '5'"});
    const Lines lines = Export();
    EXPECT_EQ(Count(lines, "<BenamningPaRabatt>Kampanj 2</BenamningPaRabatt>"), 2u);
    EXPECT_TRUE(Has(lines, "<IdentitetsbeteckningPaParkering>Bord5</IdentitetsbeteckningPaParkering>"));
}

// The day-report tables are made when missing, with every column the exports read.
TEST_F(JournalExport, MissingDayReportTablesAreMadeWithTheirNoteColumn) {
    test::Exec({"drop table DagsRapport", "drop table DagsRapportRader"});
    const Lines lines = Export();
    EXPECT_EQ(Count(lines, "<Sokparameter>Getting Kassaregister XMLJournal_Xdagrapport</Sokparameter>"), 0u);
    db::Query q;
    q.Add("select LopNrRad, VardeTyp, Varde, Note from DagsRapportRader");
    EXPECT_NO_THROW(q.Open());
}

// The bounds are dates typed with the regional settings (or yyyy-mm-dd), compared in the
// stored form; the file names them as typed. A bound that is no date stops the export before
// it reads or writes anything.
TEST_F(JournalExport, PeriodBoundsAreDatesInTheRegionalForm) {
    const std::string iso = Blanked(Export());
    Regional().shortDateFormat = "dd/mm/yyyy";
    Regional().dateSeparator = '.';
    std::string regional = Blanked(Export("01.03.2024", "31.03.2024"));
    ReplaceText("01.03.2024", regional, "2024-03-01", false);
    ReplaceText("31.03.2024", regional, "2024-03-31", false);
    EXPECT_EQ(regional, iso);

    vandrel::test::WriteFile(Out(), "previous");
    for (const char* bound : {"2024-03-31'", "2024-02-30", "", "yesterday"}) {
        ui::RecordingUi ui;
        TF_Vandrel window(ui, true);
        EXPECT_THROW(ExportXMLJournal(window, "01.03.2024", bound, Out(), 1), InputError) << bound;
        EXPECT_EQ(ReadFile(Out()), "previous");
    }
}

// Nothing is written when the file cannot start, and the previous file stays; a folder is
// no output file.
TEST_F(JournalExport, FailureBeforeTheFileKeepsThePreviousOne) {
    vandrel::test::WriteFile(Out(), "previous");
    test::Exec({"drop table Foretag"});
    ui::RecordingUi ui;
    {
        TF_Vandrel window(ui, true);
        EXPECT_THROW(ExportXMLJournal(window, "2024-03-01", "2024-03-31", Out(), 1), DatabaseError);
    }
    EXPECT_EQ(ReadFile(Out()), "previous");
    TF_Vandrel window(ui, true);
    EXPECT_THROW(ExportXMLJournal(window, "2024-03-01", "2024-03-31", dir_.path().string(), 1), Error);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 2);  // shop and journal
}

// The demo shop's year: well-formed UTF-8, and no section fails.
TEST(JournalExportDemo, DemoShopYearIsWellFormedWithoutErrorEvents) {
    TempDir dir;
    auto session = db::Session::Open("sqlite:" + dir.file("demo.db"));
    demo::MakeDemoShop(*session, demo::DemoOptions{300, 7});
    db::SetCurrentSession(session);
    ResetRegionalSettings();
    ui::RecordingUi ui;
    TF_Vandrel window(ui, true);
    ExportXMLJournal(window, "2024-01-01", "2024-12-31", dir.file("journal.xml"), 1);
    const std::string file = ReadFile(dir.file("journal.xml"));
    EXPECT_TRUE(IsValidUtf8(file));
    EXPECT_EQ(XmlErrors(dir.file("journal.xml")), "");
    EXPECT_EQ(file.find("Error occured"), std::string::npos);
    for (const char* element : {"<Kassakvitto>", "<KopiaAvKassakvitto>", "<Returkvitto>", "<Zdagrapport>",
                                "<Xdagrapport>", "<ProFormaKvitto>", "<AndraParkeradArtikel>", "<StallaPrisforfragan>"})
        EXPECT_NE(file.find(element), std::string::npos) << element;
    db::SetCurrentSession(nullptr);
}

}  // namespace
}  // namespace vandrel::journal
