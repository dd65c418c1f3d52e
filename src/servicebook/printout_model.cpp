/*
 * Builds the printout's data for one object key from the store: the shop name, the schedule that
 * the object's stored values belong to, that schedule's first four intervals as column headings,
 * and one band per check item with its four boxes and notes. BuildPrintout reads through qu_Slask
 * and calls FillBoxes once per band; FillBoxes uses qu_Slask2, so the open item query is not
 * disturbed while the boxes are read. DistinctList reuses qu_Slask, but only between
 * BuildPrintout's own reads. The fixed footer texts are defined here as well.
 */
#include "servicebook/printout_model.h"

#include "servicebook/blankett_data.h"

namespace vandrel::servicebook {

// Footer texts in Windows-1252, with non-ASCII letters written as \x escapes. Where the next
// letter is a hex digit, the literal is split ("\xE4" "ck"), so that the c is not read as part of
// the escape.
const char* const kPrintoutValuable = "Detta \xE4r en v\xE4rdehandling.";
const char* const kPrintoutKeepReceipt =
    "Spara kvittot tillsammans med detta dokument. Servicekapitlet i elcykelmanualen ska st\xE4mplas/signeras av en "
    "certifierad Dazuzidavi\xE5terf\xF6rs\xE4ljare som utf\xF6rt din service.";
const char* const kPrintoutNotCovered =
    "Servicen omfattar inte arbetskostnad f\xF6r utbyte eller reperation av slitagedelar som d\xE4" "ck, drivlina, "
    "bromsklossar etc.";
const char* const kPrintoutServiced = "Din elcykel har kontrollerats och servats enligt ovanst\xE5" "ende schema";
const char* const kPrintoutMechanic = "Mekaniker:";
const char* const kPrintoutShop = "Butik:";
const char* const kPrintoutDate = "Datum:";

namespace {

using db::OpenStatement;

// Every non-empty value of the column, each followed by ",".
std::string DistinctList(TF_Vandrel& w, const char* column, const std::string& schedule, const std::string& key) {
    auto& q = w.qu_Slask;
    // The schedule and object numbers are put into the SQL as text, so both must be plain numbers.
    OpenStatement(q, {std::string("Select Distinct ") + column + " from BlankettVarde",
                      "Where LopNr_BlankettIntervall in (Select LopNr from BlankettIntervall where LopNr_Blankett=" +
                          schedule + ")",
                      "And LopNr_KonfektyrUnik = " + key});
    std::string list;
    // Values come back as one string with a comma after each, e.g. two signs give "AB,CD,". Empty
    // values are skipped, and no values give "".
    for (; !q.Eof(); q.Next())
        if (const std::string v = q.AsString(column); !v.empty()) list += v + ",";
    q.Close();
    return list;
}

// The band's four boxes and its notes, from the object's values of each interval.
void FillBoxes(TF_Vandrel& w, PrintoutRow& row, const std::string& item, const std::array<std::string, 4>& intervals,
               const std::string& key) {
    auto& q = w.qu_Slask2;
    std::string comment;
    for (std::size_t k = 0; k < 4; ++k) {
        // There may be fewer than four intervals; a missing one leaves its box hidden and
        // unticked.
        if (intervals[k].empty()) continue;
        OpenStatement(q, {"Select Varde1, Varde2 from BlankettVarde", "Where LopNr_BlankettIntervall=" + intervals[k],
                          "And LopNr_BlankettFalt = " + item, "And LopNr_KonfektyrUnik = " + key});
        // A stored value counts only when Varde1 is non-empty. It shows the box, ticks it only for
        // "J", and adds its note followed by a comma even when the note is empty.
        if (!q.Eof() && !q.AsString("Varde1").empty()) {
            row.boxes[k] = {true, q.AsString("Varde1") == "J"};
            comment += q.AsString("Varde2") + ",";
        } else {
            // When there is no value, the box is shown, unticked, only if the item belongs to that
            // interval according to BlankettIntFalt.
            OpenStatement(q, {"Select Count(*) Antal from BlankettIntFalt", "Where LopNr_BlankettIntervall=" + intervals[k],
                              "And LopNr_BlankettFalt = " + item});
            row.boxes[k].shown = q.AsInteger("Antal") > 0;
        }
        q.Close();
    }
    // Notes made only of commas, e.g. ",," from two values without notes, are dropped so the band
    // shows no notes.
    row.comment = comment.find_first_not_of(',') == std::string::npos ? std::string() : comment;
}

}  // namespace

PrintoutModel BuildPrintout(TF_Vandrel& window, const std::string& frameNumber, const std::string& description,
                            ObjectKey objectKey) {
    PrintoutModel m;
    m.printedAt = LocalTimeText("%Y-%m-%d %H:%M");
    const std::string key = std::to_string(objectKey);
    auto& q = window.qu_Slask;

    // The shop text is the first Foretag row's LicensKodFaxmodul; it stays empty when there is no
    // row.
    OpenStatement(q, {"Select LicensKodFaxmodul from Foretag"});
    if (!q.Eof()) m.shop = q.AsString("LicensKodFaxmodul");
    q.Close();

    m.bicycleLine = description + ", Ramnr: " + frameNumber;

    // The schedule is the one whose intervals hold any value for this object. Without one, the
    // model keeps its default caption, gets blank headings and has no bands.
    OpenStatement(q, {"Select LopNr, Namn, Beskrivning from Blankett where LopNr in (Select LopNr_Blankett from "
                      "BlankettIntervall where LopNr In (Select LopNr_BlankettIntervall from BlankettVarde where "
                      "LopNr_KonfektyrUnik=" + key + ") )"});
    if (q.Eof()) {
        q.Close();
        m.intervalLines.fill(" ");
        return m;
    }
    const std::string schedule = q.AsString("LopNr");
    m.scheduleName = q.AsString("Namn");
    // A description replaces both the caption and the schedule name. Otherwise the caption keeps
    // its default and the name is used.
    if (const std::string d = q.AsString("Beskrivning"); !d.empty()) m.scheduleName = m.caption = d;
    q.Close();

    m.signatures = DistinctList(window, "Sign", schedule, key);
    m.dates = DistinctList(window, "Datum", schedule, key);

    std::array<std::string, 4> intervals;
    // At most four intervals are used, in LopNr order. With three, the headings are "1. …", "2.
    // …", "3. …" and the fourth stays " ".
    m.intervalLines.fill(" ");
    OpenStatement(q, {"Select * from BlankettIntervall where LopNr_Blankett = " + schedule, "Order by LopNr"});
    for (std::size_t k = 0; k < 4 && !q.Eof(); ++k, q.Next()) {
        m.intervalLines[k] = std::to_string(k + 1) + ". " + q.AsString("Namn") + ", " + q.AsString("Extra1") + ", " +
                             q.AsString("Extra2");
        intervals[k] = q.AsString("LopNr");
    }
    q.Close();

    // Each item used by any interval of the schedule appears once, because of the IN subquery, and
    // the items come in Sortering order.
    OpenStatement(q, {"select * from BlankettFalt BF where BF.LopNr in (Select LopNr_BlankettFalt from BlankettIntFalt",
                      "where LopNr_BlankettIntervall in (Select LopNr from BlankettIntervall where LopNr_Blankett =" +
                          schedule + " )",
                      ")", "order by BF.Sortering"});
    for (; !q.Eof(); q.Next()) {
        PrintoutRow row;
        row.text = q.AsString("Beskrivning");
        // The size is taken before the push, so the first band (index 0) is grey, the second is
        // white, and so on.
        row.grey = m.rows.size() % 2 == 0;
        FillBoxes(window, row, q.AsString("LopNr"), intervals, key);
        m.rows.push_back(std::move(row));
    }
    q.Close();
    return m;
}

}  // namespace vandrel::servicebook
