// The printout's bands as data: header caption and footer name, the interval lines, a box
// per interval the item belongs to, the ticks and notes, the alternating grey, and the
// signatures, dates and shop of the footer.
#include <gtest/gtest.h>

#include "common/codec.h"
#include "servicebook/blankett_data.h"
#include "servicebook/printout_model.h"
#include "servicebook/schedule_store.h"
#include "servicebook_fixture.h"

namespace vandrel::servicebook {
namespace {

// Builds PrintoutModel from an sqlite shop and checks the model's fields band by band. SetUp
// creates the tables, imports the standard schedule and creates empty values for the city bike, in
// that order since each step needs the one before. Set then writes a mark, note, signature and
// date into single value rows of item 17 before BuildPrintout reads them. A second test imports a
// three-interval schedule with a description to check the caption, the unused fourth interval line
// and the dropping of an item linked to no interval.
class PrintoutBands : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureServiceTables(window);
        ASSERT_TRUE(ImportSchedule(window, "", kStandardScheduleName));
        ASSERT_TRUE(CreateEmptyValues(window, kStandardScheduleName, test::kCityBike));
    }
    // Marks and notes of one item in one interval ("Månad 12" is interval 2).
    void Set(const std::string& interval, int sortering, const char* mark, const char* note, const char* sign,
             const char* date) {
        // The statement is built in UTF-8 and converted to CP1252 before it runs, since interval
        // names hold non-ASCII letters. Values are pasted in as they are, so they must not contain
        // apostrophes. The row is picked by item 17, the interval by name and the field by
        // Sortering.
        shop.Exec(Utf8ToCp1252("Update BlankettVarde set Varde1 = '" + std::string(mark) + "', Varde2 = '" + note +
                               "', Sign = '" + sign + "', Datum = '" + date +
                               "' where LopNr_KonfektyrUnik = 17 and LopNr_BlankettIntervall = (Select LopNr from "
                               "BlankettIntervall where Namn = '" + interval + "') and LopNr_BlankettFalt = (Select "
                               "LopNr from BlankettFalt where Sortering = " + std::to_string(sortering) + ")"));
    }
    test::Shop shop{"sqlite"};
    // Declared after shop, so it is built from shop.ui once shop exists.
    TF_Vandrel window{shop.ui, false};
};

TEST_F(PrintoutBands, HoldTheScheduleTheValuesAndTheFooter) {
    Set("Månad 1-3", 0, "J", "Pumpat", "AB", "2024-05-01");
    Set("Månad 12", 0, "N", "Ventil byts", "CD", "2024-06-01");
    Set("Månad 12", 1, "J", "", "CD", "2024-06-01");
    const PrintoutModel m = BuildPrintout(window, "WZ123456", "Elcykel Zodaru City 7", test::kCityBike);

    EXPECT_EQ(m.title, "SERVICESCHEMA");
    EXPECT_EQ(m.caption, "ZODARU SYSTEM") << "a schedule without description keeps the design caption";
    EXPECT_EQ(m.scheduleName, kStandardScheduleName);
    EXPECT_EQ(m.bicycleLine, "Elcykel Zodaru City 7, Ramnr: WZ123456");
    EXPECT_EQ(m.shop, Utf8ToCp1252("Cykelverkstan i Sörvik AB"));
    // An interval without charge or distance values still gets both separators, leaving a trailing
    // ", , ".
    EXPECT_EQ(m.intervalLines[0], Utf8ToCp1252("1. Månad 1-3, , "));
    EXPECT_EQ(m.intervalLines[3], Utf8ToCp1252("4. Månad 36, Laddn +100, Mil +500"));
    EXPECT_EQ(m.actionsHeading, Utf8ToCp1252("Åtgärd/kommentarer"));
    // CD signed two items in Månad 12 yet appears once, so signatures and dates are gathered per
    // interval, each followed by a comma.
    EXPECT_EQ(m.signatures, "AB,CD,");
    EXPECT_EQ(m.dates, "2024-05-01,2024-06-01,");

    ASSERT_EQ(m.rows.size(), 28u);
    const PrintoutRow& air = m.rows[0];
    EXPECT_EQ(air.text, "Kontroll av lufttryck");
    // Grey alternates starting with the first row: rows 0 and 2 grey, row 1 not.
    EXPECT_TRUE(air.grey);
    EXPECT_FALSE(m.rows[1].grey);
    EXPECT_TRUE(m.rows[2].grey);
    EXPECT_TRUE(air.boxes[0].shown && air.boxes[0].ticked);
    EXPECT_TRUE(air.boxes[1].shown && !air.boxes[1].ticked);
    EXPECT_TRUE(air.boxes[2].shown && !air.boxes[2].ticked) << "an empty box where the item belongs";
    // Each note of the item is followed by a comma; row 1's only value has an empty note, which
    // gives an empty string instead.
    EXPECT_EQ(air.comment, "Pumpat,Ventil byts,");
    EXPECT_EQ(m.rows[1].comment, "") << "notes that are all empty print nothing, not commas";
    const PrintoutRow& tyres = m.rows[14];   // intervals 2 to 4 only
    EXPECT_FALSE(tyres.boxes[0].shown);
    EXPECT_TRUE(tyres.boxes[1].shown);
    const PrintoutRow& gears = m.rows[27];   // interval 4 only
    EXPECT_FALSE(gears.boxes[0].shown || gears.boxes[1].shown || gears.boxes[2].shown);
    EXPECT_TRUE(gears.boxes[3].shown);
}

TEST_F(PrintoutBands, ThreeIntervalsAndADescription) {
    const std::string file = shop.ProgramDir() + "city.txt";
    vandrel::test::WriteFile(file, test::CityScheduleFile());
    ASSERT_TRUE(ImportSchedule(window, file, "CITY 2.0"));
    ASSERT_TRUE(CreateEmptyValues(window, "CITY 2.0", test::kTrekkingBike));
    const PrintoutModel m = BuildPrintout(window, "WT200200", "Trekkingcykel", test::kTrekkingBike);
    EXPECT_EQ(m.caption, "Stadscykel med navmotor");
    EXPECT_EQ(m.scheduleName, "Stadscykel med navmotor");
    EXPECT_EQ(m.intervalLines[2], Utf8ToCp1252("3. År 3, Laddn 400, Mil 3000"));
    // Only three intervals exist, so the fourth line is a single space rather than empty.
    EXPECT_EQ(m.intervalLines[3], " ");
    ASSERT_EQ(m.rows.size(), 3u) << "an item linked to no interval is no row";
    for (const PrintoutRow& r : m.rows) EXPECT_FALSE(r.boxes[3].shown);
    // No value was signed, so the signature line is empty.
    EXPECT_EQ(m.signatures, "");
}

}  // namespace
}  // namespace vandrel::servicebook
