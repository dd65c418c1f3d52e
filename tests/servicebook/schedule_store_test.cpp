// The schedule store on both backends: the tables made on first use, the standard schedule
// and its 93 values per object, the import of a schedule file (all or nothing, other
// schedules untouched), a received object, and the window's reads and saves.
#include <gtest/gtest.h>

#include "common/codec.h"
#include "common/paths.h"
#include "servicebook/blankett_data.h"
#include "servicebook/schedule_store.h"
#include "servicebook_fixture.h"

namespace vandrel::servicebook {
namespace {

using test::Shop;

// Each test runs once per backend name in kBackends. It gets a fresh Shop, with its own database
// file and program directory, and a TF_Vandrel window built over that shop's UI.
class ScheduleStore : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // BackendAvailable is always true for "sqlite"; any other backend needs the SQLite ODBC
        // driver. Skipping here comes before any Shop exists, so no session is opened for a
        // backend that cannot run.
        if (!test::BackendAvailable(GetParam())) GTEST_SKIP() << "SQLite ODBC driver not installed";
        shop = std::make_unique<Shop>(GetParam());
        window = std::make_unique<TF_Vandrel>(shop->ui, false);
    }
    void TearDown() override {
        // The window is released first because it was built on shop->ui, and the shop's destructor
        // clears the program path and the current session.
        window.reset();
        shop.reset();
    }
    // The schedule file written into the program directory.
    std::string File(const std::string& bytes) {
        // ProgramDir ends in '/', so this writes "<program dir>schema.txt". Each call overwrites
        // the same file, so a test holds at most one schedule file at a time.
        const std::string path = shop->ProgramDir() + "schema.txt";
        vandrel::test::WriteFile(path, bytes);
        return path;
    }
    // Counts the item links of one interval, found by interval name inside the schedule with the
    // given name. The names are pasted into the SQL unescaped, so they must not contain an
    // apostrophe. The whole statement is converted because names such as "Månad 12" carry
    // non-ASCII letters.
    std::int64_t Links(const std::string& intervalName, const std::string& schedule) {
        return shop->Number(Utf8ToCp1252(
            "Select Count(*) from BlankettIntFalt where LopNr_BlankettIntervall = (Select LopNr from BlankettIntervall "
            "where Namn = '" + intervalName + "' and LopNr_Blankett = (Select LopNr from Blankett where Namn = '" +
            schedule + "'))"));
    }
    std::unique_ptr<Shop> shop;
    std::unique_ptr<TF_Vandrel> window;
};

// EnsureServiceTables returns true only when it had something to create or add. The second call on
// a complete store therefore returns false.
TEST_P(ScheduleStore, FirstUseCreatesTheTablesAndAnOlderStoreGetsItsColumns) {
    EXPECT_FALSE(ScheduleTablesPresent(*window));
    EXPECT_TRUE(EnsureServiceTables(*window));
    EXPECT_TRUE(ScheduleTablesPresent(*window));
    EXPECT_TRUE(CentralColumnPresent(*window));
    for (const char* table : {"Blankett", "BlankettIntervall", "BlankettFalt", "BlankettIntFalt", "BlankettVarde"})
        EXPECT_EQ(shop->Number(std::string("Select Count(*) from ") + table), 0) << table;
    EXPECT_FALSE(EnsureServiceTables(*window)) << "nothing left to create";

    // A store from before the description and the Central column.
    shop->Exec("Drop table Blankett");
    shop->Exec("Drop table BlankettVarde");
    shop->Exec("Create table Blankett (LopNr int, Namn varchar(50))");
    shop->Exec("Create table BlankettVarde (LopNr int, LopNr_BlankettIntervall int, LopNr_BlankettFalt int, "
               "LopNr_KonfektyrUnik int, Varde1 varchar(50), Varde2 varchar(50), Sign varchar(6), Datum varchar(10))");
    shop->Exec("Insert into BlankettVarde (LopNr, LopNr_KonfektyrUnik) Values(1, 17)");
    EXPECT_FALSE(ScheduleTablesPresent(*window));
    EXPECT_TRUE(EnsureServiceTables(*window));
    EXPECT_TRUE(ScheduleTablesPresent(*window));
    EXPECT_EQ(shop->Number("Select Central from BlankettVarde"), 0) << "existing values start as pending";
}

// An empty path together with kStandardScheduleName imports the built-in standard schedule, which
// has 28 items. Its four intervals link 14 + 26 + 26 + 27 = 93 items, and that sum is the number
// of value rows each object gets.
TEST_P(ScheduleStore, StandardScheduleLinks93ItemsAndGivesEveryObject93EmptyValues) {
    EnsureServiceTables(*window);
    ASSERT_TRUE(ImportSchedule(*window, "", kStandardScheduleName));
    EXPECT_EQ(shop->Number("Select Count(*) from BlankettFalt"), 28);
    EXPECT_EQ(Links("Månad 1-3", kStandardScheduleName), 14);
    EXPECT_EQ(Links("Månad 12", kStandardScheduleName), 26);
    EXPECT_EQ(Links("Månad 24", kStandardScheduleName), 26);
    EXPECT_EQ(Links("Månad 36", kStandardScheduleName), 27);
    // The first interval carries no extra text, which is why its caption in the window test is
    // just its name.
    EXPECT_EQ(shop->Number(Utf8ToCp1252("Select Count(*) from BlankettIntervall where Namn = 'Månad 1-3' and Extra1 is null")), 1);
    EXPECT_EQ(shop->Text("Select Beskrivning from BlankettFalt where Sortering = 27"),
              Utf8ToCp1252("Kontroll av kugghjul (byts vid behov) rengöring, infettning, byte av packning"));

    // Creating values for two objects adds 93 rows each but no further schedule. None of the rows
    // has Central or Varde1 set.
    ASSERT_TRUE(CreateEmptyValues(*window, kStandardScheduleName, test::kCityBike));
    ASSERT_TRUE(CreateEmptyValues(*window, kStandardScheduleName, test::kUnsoldBike));
    EXPECT_EQ(shop->Number("Select Count(*) from BlankettVarde where LopNr_KonfektyrUnik = 17"), 93);
    EXPECT_EQ(shop->Number("Select Count(*) from BlankettVarde where LopNr_KonfektyrUnik = 19"), 93);
    EXPECT_EQ(shop->Number("Select Count(*) from BlankettVarde where Central is not null or Varde1 is not null"), 0)
        << "empty values are not pending until entered";
    EXPECT_EQ(shop->Number("Select Count(*) from Blankett"), 1);
}

TEST_P(ScheduleStore, ScheduleFileIsStoredWithoutLinksToMissingIntervals) {
    EnsureServiceTables(*window);
    ASSERT_TRUE(ImportSchedule(*window, File(test::CityScheduleFile()), "CITY 2.0"));
    EXPECT_EQ(shop->Text("Select Beskrivning from Blankett where Namn = 'CITY 2.0'"), "Stadscykel med navmotor");
    EXPECT_EQ(shop->Number("Select Count(*) from BlankettIntervall"), 3) << "the empty third line is left out";
    EXPECT_EQ(shop->Text(Utf8ToCp1252("Select Extra2 from BlankettIntervall where Namn = 'År 3'")), "Mil 3000");
    EXPECT_EQ(shop->Number("Select Count(*) from BlankettFalt"), 4);
    // "Byte av bromsvätska" is the third item, and its Sortering is 2 because positions count from
    // 0.
    EXPECT_EQ(shop->Number(Utf8ToCp1252("Select Sortering from BlankettFalt where Beskrivning = 'Byte av bromsvätska'")), 2);
    EXPECT_EQ(shop->Number("Select Count(*) from BlankettIntFalt"), 3 + 2 + 1);
    EXPECT_EQ(shop->Number("Select Count(*) from BlankettIntFalt where LopNr_BlankettIntervall = 0"), 0);
    ASSERT_TRUE(CreateEmptyValues(*window, "CITY 2.0", test::kTrekkingBike));
    // An object's empty values follow the links, so it gets 6 rows, not one per item.
    EXPECT_EQ(shop->Number("Select Count(*) from BlankettVarde"), 6);
}

TEST_P(ScheduleStore, FailedImportLeavesNoScheduleBehind) {
    EnsureServiceTables(*window);
    struct Case {
        const char* what;
        std::string file;
    };
    // The first file has interval lines and a description but no item lines. "-" marks a path
    // under the program directory that is never written.
    const Case cases[] = {
        {"intervals and description only", "A;B;C\r\nD;E;F\r\n\r\n\r\nBeskrivning\r\n"},
        {"an empty file", ""},
        {"a missing file", "-"},
    };
    // The checks after each case confirm that a failed import leaves no Blankett row and no
    // interval row behind.
    for (const Case& c : cases) {
        const std::string path = c.file == "-" ? shop->ProgramDir() + "missing.txt" : File(c.file);
        EXPECT_FALSE(ImportSchedule(*window, path, "BROKEN")) << c.what;
        EXPECT_EQ(shop->Number("Select Count(*) from Blankett"), 0) << c.what;
        EXPECT_EQ(shop->Number("Select Count(*) from BlankettIntervall"), 0) << c.what;
    }
    // A statement failing half-way: the links cannot be written.
    shop->Exec("Drop table BlankettIntFalt");
    EXPECT_FALSE(ImportSchedule(*window, File(test::CityScheduleFile()), "CITY 2.0"));
    EXPECT_EQ(shop->Number("Select Count(*) from Blankett"), 0);
    EXPECT_EQ(shop->Number("Select Count(*) from BlankettFalt"), 0);
}

TEST_P(ScheduleStore, OtherSchedulesKeepTheirCheckItems) {
    EnsureServiceTables(*window);
    ASSERT_TRUE(ImportSchedule(*window, "", kStandardScheduleName));
    ASSERT_TRUE(CreateEmptyValues(*window, kStandardScheduleName, test::kCityBike));
    // The new schedule shares an item text with the standard one and has an apostrophe.
    ASSERT_TRUE(ImportSchedule(*window, File(test::CityScheduleFile() + "Kontroll av O'Neill-navet;12\r\n"), "CITY 2.0"));
    TBlankettObject object;
    object.SchemaNamn = "CENTRAL 1";
    // The interval is given as key, schedule key, name and three extra texts. The zero keys are
    // filled in by StoreServiceObject.
    TABlankettIntervall intervals{{0, 0, Utf8ToCp1252("Vår"), "", "", ""}};
    // The last field "0" becomes the item's Sortering, while an empty last field leaves Sortering
    // null, as the next test shows.
    TABlankettVarde values{{0, "J", "Klart", "AB", "2024-05-01", Utf8ToCp1252("Vår"), "Kontroll av lufttryck", "0"}};
    ASSERT_TRUE(StoreServiceObject(*window, object, intervals, values, -5));

    // The two imports and the received object must not relink or renumber the standard schedule's
    // items. Object 17 therefore keeps 93 values, all on items that have a sort position.
    EXPECT_EQ(Links("Månad 36", kStandardScheduleName), 27);
    EXPECT_EQ(shop->Number("Select Count(*) from BlankettVarde BV where LopNr_KonfektyrUnik = 17 and exists "
                           "(Select 1 from BlankettFalt BF where BF.LopNr = BV.LopNr_BlankettFalt and BF.Sortering is not null)"),
              93);
    EXPECT_EQ(shop->Number("Select Count(*) from BlankettFalt where Beskrivning = 'Kontroll av O''Neill-navet'"), 1);
    // A shared text gets its own item row in each schedule. The highest-numbered "Kontroll av
    // lufttryck" is the received object's row, with Sortering 0.
    EXPECT_EQ(shop->Number("Select Sortering from BlankettFalt where LopNr = (Select Max(LopNr) from BlankettFalt "
                           "where Beskrivning = 'Kontroll av lufttryck')"),
              0);
}

TEST_P(ScheduleStore, ReceivedObjectIsStoredAndValuesWithoutAnIntervalAreSkipped) {
    EnsureServiceTables(*window);
    TBlankettObject object;
    object.SchemaNamn = "ZODARU E-BIKE";
    object.SchemaBeskrivning = "Service för elcykel";
    // The second interval is empty; it gives no value a name to refer to.
    TABlankettIntervall intervals{{0, 0, Utf8ToCp1252("Månad 12"), "Laddn 100", "Mil 500", ""}, {0, 0, "", "", "", ""}};
    // Values 3 and 4 name an unknown interval and no interval, so both must be skipped. Value 2
    // has an empty sort field, and value 1's Varde2 contains an apostrophe.
    TABlankettVarde values{
        {0, "J", "Bytt slang, kund's önskemål", "AB", "2024-05-01", "Månad 12", "Kontroll av lufttryck", "0"},
        {0, "N", "", "AB", "2024-05-01", "Månad 12", "Ny punkt", ""},
        {0, "J", "lost", "AB", "2024-05-01", "Månad 99", "Okänd punkt", "4"},
        {0, "J", "", "AB", "2024-05-01", "", "Utan intervall", "5"},
    };
    // The texts are converted in place, so the check on Varde2 below compares with the stored
    // encoding.
    for (auto& v : values)
        for (std::string* t : {&v.Varde2, &v.IntervallName, &v.FieldName}) *t = Utf8ToCp1252(*t);
    // StoreServiceObject writes the new keys back into object, intervals and values. A skipped
    // value keeps LopNr_BlankettFalt 0, and skipped values create no item row.
    ASSERT_TRUE(StoreServiceObject(*window, object, intervals, values, -1234));
    EXPECT_GT(object.SchemaKey, 0);
    EXPECT_GT(intervals[0].LopNr, 0);
    EXPECT_EQ(intervals[0].LopNr_Blankett, object.SchemaKey);
    EXPECT_GT(values[0].LopNr_BlankettFalt, 0);
    EXPECT_EQ(values[2].LopNr_BlankettFalt, 0) << "skipped";
    EXPECT_EQ(shop->Number("Select Count(*) from BlankettVarde where LopNr_KonfektyrUnik = -1234"), 2);
    EXPECT_EQ(shop->Number(Utf8ToCp1252("Select Count(*) from BlankettFalt where Beskrivning in ('Okänd punkt', 'Utan intervall')")), 0);
    EXPECT_EQ(shop->Number("Select Count(*) from BlankettFalt where Beskrivning = 'Ny punkt' and Sortering is null"), 1);
    EXPECT_EQ(shop->Text("Select Varde2 from BlankettVarde where Varde1 = 'J'"), values[0].Varde2);

    // Stored again: the values are updated, not doubled.
    values[1].Varde1 = "J";
    ASSERT_TRUE(StoreServiceObject(*window, object, intervals, values, -1234));
    EXPECT_EQ(shop->Number("Select Count(*) from BlankettVarde where LopNr_KonfektyrUnik = -1234 and Varde1 = 'J'"), 2);
    EXPECT_EQ(shop->Number("Select Count(*) from Blankett"), 1);

    // Only object -1234 had values in this store, so deleting them empties the table.
    EXPECT_TRUE(DeleteObjectValues(*window, -1234));
    EXPECT_EQ(shop->Number("Select Count(*) from BlankettVarde"), 0);
}

// No servicebook.ini is written to the program directory. PrepareObjectSchedule therefore has
// nothing to fetch from and must return false without creating a schedule.
TEST_P(ScheduleStore, WithoutAScheduleServerNoScheduleIsPrepared) {
    EnsureServiceTables(*window);
    EXPECT_FALSE(PrepareObjectSchedule(*window, "EB100-S", test::kCityBike));
    EXPECT_EQ(shop->Number("Select Count(*) from Blankett"), 0);
}

TEST_P(ScheduleStore, WindowReadsTheObjectAndSavesItsRows) {
    EnsureServiceTables(*window);
    ASSERT_TRUE(ImportSchedule(*window, "", kStandardScheduleName));
    ASSERT_TRUE(CreateEmptyValues(*window, kStandardScheduleName, test::kCityBike));

    // ReadLocalObject gathers texts from the shop's tables. Customer info follows the latest sale
    // (2024-03-01 rather than 2023-02-01), the postcode and town are separated by two spaces, and
    // phone and mobile are joined by " / ".
    const ObjectTexts texts = ReadLocalObject(*window, test::kCityBike);
    EXPECT_EQ(texts.description, "Elcykel Zodaru City 7");
    EXPECT_EQ(texts.frameNumber, "WZ123456");
    ASSERT_EQ(texts.objectData.size(), 6u);
    EXPECT_EQ(texts.objectData[4], Utf8ToCp1252("Färg: Grön"));
    ASSERT_EQ(texts.customerInfo.size(), 9u);
    EXPECT_EQ(texts.customerInfo[0], Utf8ToCp1252("Såldes: 2024-03-01")) << "the newest purchase";
    EXPECT_EQ(texts.customerInfo[2], Utf8ToCp1252("Åsa O'Brien"));
    EXPECT_EQ(texts.customerInfo[5], Utf8ToCp1252("123 45  Sörvik"));
    EXPECT_EQ(texts.customerInfo[7], "0123-111 / 070-222");
    // The history shows the service order rows as "<count>st <article> <price with decimal
    // comma>", with the order history's date, time and done text among them.
    ASSERT_EQ(texts.history.size(), 4u);
    EXPECT_EQ(texts.history[0], "1st Service bas 595,00");
    EXPECT_EQ(texts.history[1], "2024-04-02 10:15");
    EXPECT_EQ(texts.history[2], "Bromsar justerade");
    EXPECT_EQ(texts.history[3], "2st Bromsklossar 199,50");
    // An object that was never sold has no customer lines.
    EXPECT_TRUE(ReadLocalObject(*window, test::kUnsoldBike).customerInfo.empty());

    const ScheduleView view = ReadSchedule(*window, test::kCityBike);
    EXPECT_EQ(view.caption, kStandardScheduleName);
    ASSERT_EQ(view.intervals.size(), 4u);
    EXPECT_EQ(view.intervals[0].caption, Utf8ToCp1252("Månad 1-3"));
    // An interval's extra texts are appended to its name with ", ". The first interval has none,
    // so its caption is the name alone.
    EXPECT_EQ(view.intervals[1].caption, Utf8ToCp1252("Månad 12, Laddn 100, Mil 500"));

    // The first interval has 14 linked items, so it reads back as 14 rows.
    std::vector<GridRow> rows = ReadInterval(*window, view.intervals[0].key, test::kCityBike);
    ASSERT_EQ(rows.size(), 14u);
    EXPECT_EQ(rows[0].text, "Kontroll av lufttryck");
    rows[0].mark = "J";
    rows[0].note = "Kundens 'gamla' ventil";
    rows[1].mark = "N";
    rows[1].date = "2024-01-02";
    // The appended blank row must be passed over by SaveRows; the Sign count below stays 14.
    rows.push_back({" ", " ", " ", " ", " "});   // the blank row of an empty interval
    // Every row is saved, not only the edited ones: all 14 get Sign "AB" and Central 0. A row
    // given no date gets today's date in "%Y-%m-%d", and a given date is kept.
    SaveRows(*window, rows, "AB");
    const std::vector<GridRow> again = ReadInterval(*window, view.intervals[0].key, test::kCityBike);
    EXPECT_EQ(again[0].mark, "J");
    EXPECT_EQ(again[0].note, "Kundens 'gamla' ventil");
    EXPECT_EQ(again[0].date, LocalTimeText("%Y-%m-%d"));
    EXPECT_EQ(again[1].date, "2024-01-02");
    EXPECT_EQ(shop->Number("Select Count(*) from BlankettVarde where Central = 0 and Sign = 'AB'"), 14)
        << "saved values wait for the central service";
    // Sign is varchar(6), so "ABCDEFGH" is stored as "ABCDEF".
    SaveRows(*window, again, "ABCDEFGH");
    EXPECT_EQ(shop->Number("Select Count(*) from BlankettVarde where Sign = 'ABCDEF'"), 14) << "what the column holds";
    // An empty interval key yields no rows.
    EXPECT_TRUE(ReadInterval(*window, "", test::kCityBike).empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, ScheduleStore, ::testing::ValuesIn(test::kBackends));

// Any row whose mark is not "J" counts as left, whether it is "N" or empty. One left row gives
// "PUNKT" and more give "PUNKTER", and an empty list counts as OK.
TEST(ServiceStatus, CountsTheRowsLeft) {
    const GridRow done{"a", "J", "", "1", ""}, open{"b", "N", "", "2", ""}, empty{"c", "", "", "3", ""};
    struct Case {
        std::vector<GridRow> rows;
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {{}, "SERVICESCHEMA OK", true},
        {{done, done}, "SERVICESCHEMA OK", true},
        {{done, open}, "SERVICESCHEMA EJ OK, 1 PUNKT KVAR", false},
        {{open, empty, open, done}, "SERVICESCHEMA EJ OK, 3 PUNKTER KVAR", false},
    };
    for (const Case& c : cases) {
        const Status s = StatusOf(c.rows);
        EXPECT_EQ(s.text, c.text);
        EXPECT_EQ(s.ok, c.ok);
    }
}

}  // namespace
}  // namespace vandrel::servicebook

namespace vandrel::servicebook {
namespace {

// CentralObjectTexts builds the texts from the received object alone. Extra data pairs are joined
// as "name:value" without a space. History entries become "date:type (sign)", then the text, then
// an empty line. A pair with an empty name and an entry with an empty date are both dropped.
TEST(CentralObject, TextsComeFromWhatTheServiceSent) {
    TBlankettObject o;
    o.ArtikelNr = "EB100-S";
    o.Ramnr = "WZ1";
    o.VaruBeskrivning = "Elcykel";
    o.Inkop = "2024-03-01 14:30:00";
    o.ButikNamn = "Cykelverkstan";
    o.Sign = "AB";
    o.ButikEpost = "info@example.se";
    o.ButikTelefon = "0123,070";
    o.ButikOrgNr = "556677-8899";
    o.ButikOrt = "Sorvik";
    o.KundNamn = "Per Persson";
    o.KundEpost = "per@example.se";
    const ObjectTexts t = CentralObjectTexts(o, {{"2024-04-01", "Bromsar", "Service", "AB"}, {"", "skipped", "", ""}},
                                             {{"Fabrikat", "Zodaru"}, {"", "skipped"}});
    EXPECT_EQ(t.description, "Elcykel");
    EXPECT_EQ(t.frameNumber, "WZ1");
    EXPECT_EQ(t.objectData, (std::vector<std::string>{"Artikelnr: EB100-S", "Ramnr: WZ1", "Fabrikat:Zodaru"}));
    EXPECT_EQ(t.customerInfo,
              (std::vector<std::string>{"S\xE5ldes: 2024-03-01 14:30:00", "S\xE5ldes av", "Cykelverkstan (AB)",
                                        "info@example.se", "0123,070", "556677-8899, Sorvik",
                                        "Produktens \xE4gare: Per Persson, per@example.se"}));
    EXPECT_EQ(t.history, (std::vector<std::string>{"2024-04-01:Service (AB)", "Bromsar", ""}));
}

}  // namespace
}  // namespace vandrel::servicebook
