/*
 * Reads and saves the data behind a schedule form for one object. Its descriptive texts, sale and
 * customer lines and order history come either from the local database or from records the caller
 * supplies. The file also reads the schedule with its intervals and each interval's grid of marks.
 * The reading functions reuse the window's qu_Slask query and close it before returning, so they
 * run one after another, never nested. SaveRows writes a grid back in one transaction, and
 * StatusOf counts the rows still unmarked.
 */
#include "servicebook/blankett_data.h"

#include <ctime>

#include "common/text.h"

namespace vandrel::servicebook {
namespace {

using db::OpenStatement;

std::string Number(ObjectKey n) { return std::to_string(n); }

std::string WithoutBlanks(std::string text) {
    // Spaces are removed before the digit check, so a key or date typed with blanks still counts.
    ReplaceText(" ", text, "", true);
    return text;
}

void ReadHistory(TF_Vandrel& w, const std::string& frameNumber, std::vector<std::string>& history) {
    auto& q = w.qu_Slask;
    // The frame number is compared as quoted text against both Marke and Tillverknr.
    const std::string frame = SqlQuoted(frameNumber);
    OpenStatement(q, {"Select * from ServiceOrder SO, ServiceOrderRader SOR", "where SOR.LopNrSo = SO.LopNr",
                      "And (SO.Marke = " + frame + " or SO.Tillverknr=" + frame + ")",
                      "Order by SO.FardigDatum, SO.LopNr"});
    // Sorting by FardigDatum and then LopNr keeps an order's rows together, so each order's
    // history is read only once.
    std::string previousOrder;   // an order's own history follows its first row
    for (; !q.Eof(); q.Next()) {
        history.push_back(q.AsString("AntalStr") + "st " + q.AsString("Artikel") + " " +
                          FormatAmount("0.00", q.AsFloat("Pris")));
        const std::string order = q.AsString("LopNr");
        if (order != previousOrder) {
            auto& q2 = w.qu_Slask2;
            // The second query is used because q is still walking the order rows; callers must
            // hold neither query open.
            OpenStatement(q2, {"Select * from USHistorik where LopNrUSSO in (Select LopNr from UtokadService where LopNrSO=" +
                               Number(q.AsInteger("LopNr")) + ")"});
            for (; !q2.Eof(); q2.Next()) {
                history.push_back(q2.AsString("Datum") + " " + q2.AsString("Tid"));
                history.push_back(q2.AsString("Utfort"));
            }
            q2.Close();
        }
        previousOrder = order;
    }
    q.Close();
}

}  // namespace

// Formats the current local time with a strftime pattern; a result that does not fit the 64-byte
// buffer makes strftime return 0, which gives an empty string.
std::string LocalTimeText(const char* pattern) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[64];
    return std::string(buf, std::strftime(buf, sizeof buf, pattern, &local));
}

// Works in up to three reads: the object's article data, then the newest buyer only when a sale is
// recorded, then the order history by frame number. An object without a sale returns with no
// customerInfo or history, and an unknown key leaves every text empty.
ObjectTexts ReadLocalObject(TF_Vandrel& window, ObjectKey objectKey) {
    ObjectTexts t;
    auto& q = window.qu_Slask;
    const std::string key = Number(objectKey);
    OpenStatement(q, {"Select * from KonfektyrUnik KU, Konfektyr K", "Where KU.LopNr = " + key,
                      "And K.Varukod = KU.Varukod"});
    if (!q.Eof()) {
        t.description = q.AsString("VaruBeskrivning");
        t.frameNumber = q.AsString("Falt3");
        t.objectData = {"Artikelnr: " + q.AsString("ArtikelNr"), "Ramnr: " + t.frameNumber,
                        "Fabrikat: " + q.AsString("Falt1"),      "Modell: " + q.AsString("Falt2"),
                        "F\xE4rg: " + q.AsString("Falt7"),       "F\xF6rs\xE4kring: " + q.AsString("Falt4")};
    }
    q.Close();

    OpenStatement(q, {"Select Count(*) Antal from SaljHistorikUnik", "Where LopNrUnik = " + key});
    // Count(*) yields one row even when nothing matches, so the value is read without an Eof
    // check.
    const bool sold = q.AsInteger("Antal") > 0;
    q.Close();
    if (!sold) return t;
    OpenStatement(q, {"Select * from SaljHistorikUnik SU, Kundregister K ", "Where SU.LopNrUnik = " + key,
                      "And K.LopNr = SU.LopNrKund", "order by SU.InkopDatum DESC"});
    // Sorting by InkopDatum descending means only the latest sale is shown for an object sold more
    // than once.
    if (!q.Eof())
        t.customerInfo = {"S\xE5ldes: " + q.AsString("InkopDatum"),
                          "Kundnr: " + q.AsString("Kundnr"),
                          q.AsString("Fornamn") + " " + q.AsString("Efternamn"),
                          q.AsString("Foretag"),
                          q.AsString("Adress"),
                          q.AsString("PostNr") + "  " + q.AsString("Ort"),
                          q.AsString("Telefon"),
                          q.AsString("Telefon") + " / " + q.AsString("Mobil"),
                          q.AsString("EpostAdr")};
    q.Close();
    ReadHistory(window, t.frameNumber, t.history);
    return t;
}

// Builds the same ObjectTexts from records the caller passes in. Unique-data entries with an empty
// Namn and history entries with an empty Text1 are skipped, and each history entry that is kept
// gives three lines, the last one blank.
ObjectTexts CentralObjectTexts(const TBlankettObject& object, const TABlankettObjectHistory& history,
                               const TABlankettObjectUniqueData& uniqueData) {
    ObjectTexts t;
    t.description = object.VaruBeskrivning;
    t.frameNumber = object.Ramnr;
    t.objectData = {"Artikelnr: " + object.ArtikelNr, "Ramnr: " + object.Ramnr};
    for (const auto& d : uniqueData)
        if (!d.Namn.empty()) t.objectData.push_back(d.Namn + ":" + d.Varde);
    t.customerInfo = {"S\xE5ldes: " + object.Inkop,
                      "S\xE5ldes av",
                      object.ButikNamn + " (" + object.Sign + ")",
                      object.ButikEpost,
                      object.ButikTelefon,
                      object.ButikOrgNr + ", " + object.ButikOrt,
                      "Produktens \xE4gare: " + object.KundNamn + ", " + object.KundEpost};
    for (const auto& h : history) {
        if (h.Text1.empty()) continue;
        t.history.push_back(h.Text1 + ":" + h.Text3 + " (" + h.Text4 + ")");
        t.history.push_back(h.Text2);
        t.history.push_back("");
    }
    return t;
}

// Only the first schedule row found is used. An object with no values gives an empty caption and
// no intervals. The caption is the description followed by the name in brackets, or the name alone
// when the description is empty.
ScheduleView ReadSchedule(TF_Vandrel& window, ObjectKey objectKey) {
    ScheduleView v;
    auto& q = window.qu_Slask;
    OpenStatement(q, {"Select LopNr, Namn, Beskrivning from Blankett where LopNr in (Select LopNr_Blankett from "
                      "BlankettIntervall where LopNr In (Select LopNr_BlankettIntervall from BlankettVarde where "
                      "LopNr_KonfektyrUnik=" + Number(objectKey) + ") )"});
    if (q.Eof()) {
        q.Close();
        return v;
    }
    // The key and the texts are copied out before q is reopened for the intervals.
    const std::string schedule = q.AsString("LopNr");
    const std::string description = q.AsString("Beskrivning");
    v.caption = description.empty() ? q.AsString("Namn") : description + "  (" + q.AsString("Namn") + ")";
    OpenStatement(q, {"Select * from BlankettIntervall where LopNr_Blankett = " + schedule, "Order by LopNr"});
    for (; !q.Eof(); q.Next()) {
        std::string caption = q.AsString("Namn");
        // Extra1 and Extra2 are appended to the interval name, comma-separated, only when they are
        // not empty.
        for (const char* extra : {"Extra1", "Extra2"})
            if (const std::string e = q.AsString(extra); !e.empty()) caption += ", " + e;
        v.intervals.push_back({caption, q.AsString("LopNr")});
    }
    q.Close();
    return v;
}

std::vector<GridRow> ReadInterval(TF_Vandrel& window, const std::string& intervalKey, ObjectKey objectKey) {
    std::vector<GridRow> rows;
    // An empty or non-numeric key returns no rows, because the key is pasted into the statement
    // unquoted.
    if (!IsAllDigits(intervalKey) || intervalKey.empty()) return rows;
    auto& q = window.qu_Slask;
    OpenStatement(q, {"Select * from BlankettFalt BF, BlankettVarde BV, BlankettIntFalt BIF",
                      "where BIF.LopNr_BlankettIntervall = " + intervalKey, "And BF.LopNr = BIF.LopNr_BlankettFalt ",
                      "And BV.LopNr_BlankettFalt = BIF.LopNr_BlankettFalt ",
                      "And BV.LopNr_BlankettIntervall = BIF.LopNr_BlankettIntervall ",
                      "AND BV.LopNr_KonfektyrUnik = " + Number(objectKey), "Order by BF.Sortering"});
    // The value key is the second LopNr of the result, the one of BlankettVarde.
    for (; !q.Eof(); q.Next())
        rows.push_back({q.AsString("Beskrivning"), q.AsString("Varde1"), q.AsString("Varde2"), q.AsString("LopNr_1"),
                        q.AsString("Datum")});
    q.Close();
    return rows;
}

void SaveRows(TF_Vandrel& window, const std::vector<GridRow>& rows, const std::string& sign) {
    // Rows with no date are saved with today's date in yyyy-mm-dd form.
    const std::string today = LocalTimeText("%Y-%m-%d");
    // Sign holds six characters; a longer signature must not make every save fail.
    const std::string signature = sign.substr(0, 6);
    // All updates commit or fail together; a row whose value key is empty or not numeric is
    // skipped rather than failing the batch. Every saved row also gets Central=0.
    db::InTransaction([&] {
        for (const GridRow& r : rows) {
            const std::string key = WithoutBlanks(r.valueKey);
            if (key.empty() || !IsAllDigits(key)) continue;
            std::string date = WithoutBlanks(r.date);
            if (date.empty()) date = today;
            db::ExecStatement(window.qu_Slask, {"Update BlankettVarde Set Varde1=" + SqlQuoted(r.mark),
                                                ", Varde2=" + SqlQuoted(r.note), ", Datum=" + SqlQuoted(date),
                                                ", Sign=" + SqlQuoted(signature), ", Central=0", "Where LopNr = " + key});
        }
    });
}

// A row counts as done only when its mark is exactly "J". For example, 5 rows with 3 marked give
// "SERVICESCHEMA EJ OK, 2 PUNKTER KVAR", and an empty grid counts as complete.
Status StatusOf(const std::vector<GridRow>& rows) {
    int done = 0;
    for (const GridRow& r : rows)
        if (r.mark == "J") ++done;
    const int missing = static_cast<int>(rows.size()) - done;
    if (missing == 0) return {"SERVICESCHEMA OK", true};
    return {"SERVICESCHEMA EJ OK, " + std::to_string(missing) + (missing == 1 ? " PUNKT KVAR" : " PUNKTER KVAR"), false};
}

}  // namespace vandrel::servicebook
