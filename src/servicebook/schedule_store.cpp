/*
 * Stores service schedules and the values of serviced objects in five tables through the window's
 * scratch queries. A schedule enters either as the built-in standard schedule or as a file's
 * lines, and is always written schedule row first, then its intervals, then each check item with
 * links to the intervals its mask names. Keys come from IDENTITY columns and are read back with a
 * select after each insert; LookupKey throws rather than yield 0. Imports, empty-value creation
 * and received objects run inside Stored, so a thrown error makes the call return false.
 * PrepareObjectSchedule chains the name lookup, storing the schedule when absent, and
 * CreateEmptyValues.
 */
#include "servicebook/schedule_store.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "common/codec.h"
#include "common/errors.h"
#include "common/paths.h"
#include "common/text.h"
#include "servicebook/schedule_server.h"

namespace vandrel::servicebook {
namespace {

using db::ExecStatement;
using db::OpenStatement;
using Lines = std::vector<std::string>;

// Keys and orders enter SQL text as decimal digits; only integers pass through here, so nothing
// needs quoting.
std::string Number(std::int64_t n) { return std::to_string(n); }

// The first row's integer of a one-column lookup; DatabaseError when there is no row, so a
// missing key ends the store instead of linking to key 0.
std::int64_t LookupKey(db::Query& q, const Lines& lines) {
    OpenStatement(q, lines);
    // The first column is read by position because callers alias it differently; a NULL counts as
    // no row, which is what Max over no matching rows returns.
    if (q.Eof() || q.FieldByName(q.FieldNames().front()).IsNull()) throw DatabaseError("No row for: " + q.Text());
    const std::int64_t key = q.FieldByName(q.FieldNames().front()).AsInteger();
    // Closing before returning lets the caller reuse the same query at once, as every store step
    // does with qu_Slask.
    q.Close();
    return key;
}

std::int64_t Count(db::Query& q, const Lines& lines) {
    OpenStatement(q, lines);
    // Every caller aliases Count(*) as Antal; an ungrouped Count(*) returns exactly one row, so no
    // empty check is made.
    const std::int64_t n = q.AsInteger("Antal");
    q.Close();
    return n;
}

// True when the statement opens (and closes) without an error: the probe of a table or column.
bool Opens(db::Query& q, const Lines& lines) {
    try {
        OpenStatement(q, lines);
        q.Close();
        return true;
    } catch (const DatabaseError&) {
        // Closing in the failure branch too leaves qu_Slask ready for the next statement after a
        // failed probe.
        q.Close();
        return false;
    }
}

// Runs the work in one transaction; false (and nothing kept) when it raises.
bool Stored(const std::function<void()>& work) {
    try {
        db::InTransaction(work);
        return true;
    } catch (const std::exception&) {
        // Only std::exception types become false; anything else passes through Stored.
        return false;
    }
}

// ---- The standard schedule ----------------------------------------------------------------

struct IntervalText {
    const char* name;
    const char* extra1;   // null: left NULL
    const char* extra2;
};

// UTF-8 here for reading; stored as Windows-1252.
const IntervalText kStandardIntervals[] = {
    {"Månad 1-3", nullptr, nullptr},
    {"Månad 12", "Laddn 100", "Mil 500"},
    {"Månad 24", "Laddn +100", "Mil +500"},
    {"Månad 36", "Laddn +100", "Mil +500"},
};

// The digits after ';' pick intervals of kStandardIntervals by position: "…;234" links to the
// second, third and fourth interval, "…;1" only to "Månad 1-3".
const char* const kStandardItems[] = {
    "Kontroll av lufttryck;1234",
    "Kontroll och åtdragning av eventuella lösa skruvar;1234",
    "Kontroll och åtdragning av vevarmar;1234",
    "Kontroll av ekerspänning samt ev justering;1234",
    "Funktionskontroll och vid behov justering av bromsar;1234",
    "Funktionskontroll av växelsystem, ev justering;1234",
    "Kontroll och ev justering av styrlager;1234",
    "Kontroll av elektriska anslutningar;1234",
    "Kontroll av belysning, funktion inkl ljusrelä;1234",
    "Efterdragning av motorinfästning, framhjul/bakhjul/centermotor;1234",
    "Kontroll av batteriets låsning samt infästning;1234",
    "Cykeltest funktionskontroll;1234",
    "Justera ljus i display om kund önskar;1",
    "Kontaktspray till batteristift;1234",
    "Kontroll av lufttryck och däckkondition;234",
    "Kontroll av lager, hjullager, vevlager och styrlager. Infettning vid behov;234",
    "Smörjning av växel och bromswire och hölje;234",
    "Efterjustering av kedjespänning samt smörjning;234",
    "Kontroll och ev.byte av V-bromsklossar;234",
    "Kontroll och ev.byte av skivbromsklossar;234",
    "Infettning av vevlager med sensor;234",
    "Kontroll av motorljud;234",
    "Kontroll av lager/glapp;234",
    "Batteristatuskontroll(analysprogram) skriv ut rapport till kund;234",
    "Kontroll av kedjetjöjning ev.byte;234",
    "Kontroll av kedjehjul och kasett ev.byte;234",
    "Kontroll av hydrauliska bromsar ev.luftning;234",
    "Kontroll av kugghjul (byts vid behov) rengöring, infettning, byte av packning;4",
};

// ---- Storing a schedule ---------------------------------------------------------------------

// The schedule row; its key.
std::int64_t InsertSchedule(TF_Vandrel& w, const std::string& name) {
    // Only the name goes in; the description stays NULL unless a schedule file's fifth line sets
    // it.
    ExecStatement(w.qu_Slask, {"Insert into Blankett (Namn) Values(" + SqlQuoted(name) + ")"});
    // The row just made (a name stored twice by an older program must not take its place).
    return LookupKey(w.qu_Slask, {"Select Max(LopNr) LopNr from Blankett where Namn = " + SqlQuoted(name)});
}

// Matches on name and schedule together, since the same interval name can be stored under several
// schedules.
std::int64_t IntervalKey(TF_Vandrel& w, std::int64_t schedule, const std::string& name) {
    return LookupKey(w.qu_Slask, {"Select LopNr from BlankettIntervall where Namn = " + SqlQuoted(name),
                                  "And LopNr_Blankett = " + Number(schedule)});
}

std::int64_t InsertInterval(TF_Vandrel& w, std::int64_t schedule, const std::string& name,
                            const std::string& extra1, const std::string& extra2) {
    // LopNr is an IDENTITY column, so the insert names no key and IntervalKey reads it back
    // afterwards.
    ExecStatement(w.qu_Slask, {"Insert into BlankettIntervall (LopNr_Blankett, Namn, Extra1, Extra2) Values(" +
                                   Number(schedule) + "," + SqlQuoted(name) + "," + SqlQuoted(extra1) + "," +
                                   SqlQuoted(extra2) + ")"});
    return IntervalKey(w, schedule, name);
}

// Adds a link row without checking for a duplicate; StoreObject counts first before calling it.
void Link(TF_Vandrel& w, std::int64_t interval, std::int64_t item) {
    ExecStatement(w.qu_Slask, {"Insert into BlankettIntFalt  (LopNr_BlankettIntervall, LopNr_BlankettFalt) Values(" +
                                   Number(interval) + "," + Number(item) + ")"});
}

// One check item "text;mask" at its place: the item row, then a link to every interval its
// mask names. A digit whose interval the schedule lacks links nothing (never interval key 0).
void StoreItem(TF_Vandrel& w, const std::string& line, int sortering, const std::int64_t (&intervals)[4]) {
    // The text before the first ';' becomes the description, and the field after it is the mask of
    // interval digits.
    const std::string text = GetField(line, 1, ';');
    const std::string mask = GetField(line, 2, ';');
    ExecStatement(w.qu_Slask, {"Insert into BlankettFalt (Beskrivning, Sortering) Values(" + SqlQuoted(text) + "," +
                                   Number(sortering) + ")"});
    // The row just made: an item of the same text in another schedule keeps its own order.
    const std::int64_t item =
        LookupKey(w.qu_Slask, {"Select Max(LopNr) LopNr from BlankettFalt where Beskrivning = " + SqlQuoted(text)});
    // With mask "234" and intervals {11, 12, 13, 0}: d=1 is not in the mask, d=2 and d=3 link to
    // 12 and 13, and d=4 is skipped because key 0 marks an interval that was never stored.
    for (int d = 1; d <= 4; ++d)
        if (mask.find(static_cast<char>('0' + d)) != std::string::npos && intervals[d - 1] != 0)
            Link(w, intervals[d - 1], item);
}

void StoreStandardSchedule(TF_Vandrel& w) {
    // Always stored under kStandardScheduleName, whatever name ImportSchedule was given.
    const std::int64_t schedule = InsertSchedule(w, kStandardScheduleName);
    std::int64_t intervals[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        const IntervalText& t = kStandardIntervals[i];
        const std::string name = Utf8ToCp1252(t.name);
        // The first standard interval has no extras, so its row names only schedule and name,
        // leaving Extra1 and Extra2 NULL rather than empty text.
        if (!t.extra1) {
            ExecStatement(w.qu_Slask, {"Insert into BlankettIntervall (LopNr_Blankett, Namn) Values(" +
                                           Number(schedule) + "," + SqlQuoted(name) + ")"});
            intervals[i] = IntervalKey(w, schedule, name);
        } else {
            intervals[i] = InsertInterval(w, schedule, name, Utf8ToCp1252(t.extra1), Utf8ToCp1252(t.extra2));
        }
    }
    // Items are numbered 0, 1, 2… in list order, so Sortering follows kStandardItems.
    int sortering = 0;
    for (const std::string& item : StandardScheduleItems()) StoreItem(w, item, sortering++, intervals);
}

// The file's lines as a list loader reads them: LF or CR LF ends a line, and a last line
// end adds no empty line.
Lines LoadLines(const std::string& fileName) {
    // Binary mode keeps the CR of a CR LF so it can be removed by hand below; a file that cannot
    // be opened gives no lines, which ImportSchedule treats as failure.
    std::ifstream in(NativePath(fileName), std::ios::binary);
    if (!in) return {};
    Lines lines;
    // For "a\r\nb\n" getline yields "a\r" and "b", then stops, so the result is {"a", "b"} with no
    // trailing empty line.
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Raises when the file gives no schedule, so that the transaction keeps nothing.
void StoreScheduleFile(TF_Vandrel& w, const Lines& lines, const std::string& schemaName) {
    const std::int64_t schedule = InsertSchedule(w, schemaName);
    std::int64_t intervals[4] = {0, 0, 0, 0};
    // At most four interval lines, matching the four slots and mask digits 1–4; a shorter file
    // leaves the remaining slots at 0.
    for (std::size_t i = 0; i < 4 && i < lines.size(); ++i) {
        if (lines[i].empty()) continue;   // that interval is left out
        try {
            // A refused line leaves its slot at 0, so StoreItem links nothing to it.
            intervals[i] = InsertInterval(w, schedule, GetField(lines[i], 1, ';'), GetField(lines[i], 2, ';'),
                                          GetField(lines[i], 3, ';'));
        } catch (const DatabaseError&) {
            // An interval line the database refuses is left out; its items link to the others.
        }
    }
    // The fifth line is stored as the description even when it is empty.
    if (lines.size() > 4)
        ExecStatement(w.qu_Slask, {"Update Blankett set Beskrivning=" + SqlQuoted(lines[4]),
                                   "where LopNr=" + Number(schedule)});
    int stored = 0;
    for (std::size_t i = 5; i < lines.size(); ++i) {
        // The order is the line's place among the item lines; an empty line holds no item.
        if (lines[i].empty()) continue;
        StoreItem(w, lines[i], static_cast<int>(i - 5), intervals);
        ++stored;
    }
    // Throwing turns an item-less file into a failed import through Stored.
    if (stored == 0) throw Error(ErrorKind::Input, "The schedule file holds no check items");
}

// ---- A received object ------------------------------------------------------------------------

const TBlankettIntervall* IntervalNamed(const TABlankettIntervall& intervals, const std::string& name) {
    // Empty names never match, so a value with an empty IntervallName finds no interval even when
    // an interval also has an empty name.
    for (const TBlankettIntervall& i : intervals)
        if (!i.Namn.empty() && i.Namn == name) return &i;
    return nullptr;
}

// Works in passes: the schedule row by name, then each received interval, then each value's check
// item, and last the links and values under key. Keys found on the way are written back into
// object, intervals and values; the later passes and the caller read them from there.
void StoreObject(TF_Vandrel& w, TBlankettObject& object, TABlankettIntervall& intervals, TABlankettVarde& values,
                 ObjectKey key) {
    auto& q = w.qu_Slask;
    const std::string name = SqlQuoted(object.SchemaNamn);
    // An existing schedule of that name is reused and only its description replaced; its stored
    // intervals and items are not removed.
    if (Count(q, {"Select Count(*) Antal from Blankett where Namn = " + name}) > 0) {
        object.SchemaKey = static_cast<std::int32_t>(LookupKey(q, {"Select LopNr from Blankett where Namn = " + name}));
        ExecStatement(q, {"Update Blankett set Beskrivning = " + SqlQuoted(object.SchemaBeskrivning),
                          "Where Namn = " + name});
    } else {
        ExecStatement(q, {"Insert into Blankett (Namn, Beskrivning) Values(" + name + "," +
                              SqlQuoted(object.SchemaBeskrivning) + ")"});
        object.SchemaKey = static_cast<std::int32_t>(LookupKey(q, {"Select LopNr from Blankett where Namn = " + name}));
    }
    const std::string schedule = Number(object.SchemaKey);

    for (TBlankettIntervall& i : intervals) {
        if (i.Namn.empty()) continue;
        // Existence is checked within this schedule only, so the same interval name under another
        // schedule does not count.
        const bool exists = Count(q, {"Select Count(*) Antal from BlankettIntervall Where LopNr_Blankett =" + schedule,
                                      "And Namn = " + SqlQuoted(i.Namn)}) > 0;
        if (!exists)
            ExecStatement(q, {"Insert into BlankettIntervall (LopNr_Blankett, Namn, Extra1, Extra2) Values(" +
                                  schedule + "," + SqlQuoted(i.Namn) + "," + SqlQuoted(i.Extra1) + "," +
                                  SqlQuoted(i.Extra2) + ")"});
        // The key is read in both branches, so an interval already stored gets its existing LopNr
        // written back too.
        i.LopNr = static_cast<std::int32_t>(IntervalKey(w, object.SchemaKey, i.Namn));
        i.LopNr_Blankett = object.SchemaKey;
        // The extras of an existing interval are overwritten with the received ones; a new one got
        // them in its insert.
        if (exists)
            ExecStatement(q, {"Update BlankettIntervall Set Extra1=" + SqlQuoted(i.Extra1) + ", Extra2= " + SqlQuoted(i.Extra2),
                              "where Namn = " + SqlQuoted(i.Namn), "And LopNr_Blankett = " + schedule});
    }

    // Check items are found by their text; one missing is made. Items of other schedules and
    // the values that refer to them stay as they are.
    for (TBlankettVarde& v : values) {
        // Values whose interval was not received make no check item either.
        if (v.IntervallName.empty() || !IntervalNamed(intervals, v.IntervallName)) continue;
        const std::string text = SqlQuoted(v.FieldName);
        // Items are matched by text across all schedules, so one already stored under another
        // schedule is reused rather than duplicated.
        if (Count(q, {"Select Count(*) Antal from BlankettFalt Where Beskrivning = " + text}) == 0) {
            // The order goes into the statement as a number, or as Null when it is none.
            const std::string sortering = NullIfEmpty(IsAllDigits(v.Sortering) ? v.Sortering : "");
            ExecStatement(q, {"Insert into BlankettFalt (Beskrivning, Sortering) Values(" + text + "," + sortering + ")"});
        }
        // When several rows share the text, LookupKey takes the first row the query returns.
        v.LopNr_BlankettFalt =
            static_cast<std::int32_t>(LookupKey(q, {"Select LopNr from BlankettFalt where Beskrivning = " + text}));
    }

    // A value whose interval was not received has nowhere to go and is skipped.
    for (const TBlankettVarde& v : values) {
        // interval->LopNr was filled in by the interval pass above, so that pass must come first.
        const TBlankettIntervall* interval = v.IntervallName.empty() ? nullptr : IntervalNamed(intervals, v.IntervallName);
        if (!interval) continue;
        const std::string I = Number(interval->LopNr), F = Number(v.LopNr_BlankettFalt), K = Number(key);
        // A link is added only when missing, so storing the same object twice leaves one link per
        // interval and item.
        if (Count(q, {"Select Count(*) Antal from BlankettIntFalt where LopNr_BlankettIntervall=" + I,
                      "And LopNr_BlankettFalt=" + F}) == 0)
            Link(w, interval->LopNr, v.LopNr_BlankettFalt);
        // A value is identified by interval, item and object: an existing one has only Varde1 and
        // Varde2 replaced, keeping its Sign and Datum, while a new one gets all four texts.
        if (Count(q, {"Select Count(*) Antal from BlankettVarde Where LopNr_BlankettIntervall = " + I,
                      "And LopNr_BlankettFalt = " + F, "And LopNr_KonfektyrUnik = " + K}) > 0)
            ExecStatement(q, {"Update BlankettVarde set Varde1=" + SqlQuoted(v.Varde1) + ",Varde2=" + SqlQuoted(v.Varde2),
                              "Where LopNr_BlankettIntervall = " + I, "And LopNr_BlankettFalt = " + F,
                              "And LopNr_KonfektyrUnik = " + K});
        else
            ExecStatement(q, {"Insert into BlankettVarde (LopNr_BlankettIntervall, LopNr_BlankettFalt, "
                              "LopNr_KonfektyrUnik, Varde1, Varde2, Sign, Datum)",
                              "Values(" + I + "," + F + "," + K + "," + SqlQuoted(v.Varde1) + "," + SqlQuoted(v.Varde2) +
                                  "," + SqlQuoted(v.Sign) + "," + SqlQuoted(v.Datum) + ")"});
    }
}

}  // namespace

const std::vector<std::string>& StandardScheduleItems() {
    // The list is converted once, on the first call, and the same vector is returned after that.
    static const std::vector<std::string> items = [] {
        std::vector<std::string> v;
        for (const char* item : kStandardItems) v.push_back(Utf8ToCp1252(item));
        return v;
    }();
    return items;
}

bool ScheduleTablesPresent(TF_Vandrel& window) {
    // "where 1=0" returns no rows but still fails when the table or the Beskrivning column is
    // absent, so it probes structure without reading data.
    return Opens(window.qu_Slask, {"Select Beskrivning from Blankett", "where 1=0"});
}

bool CentralColumnPresent(TF_Vandrel& window) {
    return Opens(window.qu_Slask, {"Select Central from BlankettVarde where 1 = 0"});
}

bool EnsureServiceTables(TF_Vandrel& window) {
    auto& q = window.qu_Slask;
    // Count(*) fails only when Blankett itself is absent; the second probe tells a missing
    // description column apart.
    const bool tablesThere = Opens(q, {"Select Count(*) from Blankett"});
    const bool descriptionThere = Opens(q, {"Select Beskrivning from Blankett where 1 = 0"});
    bool changed = false;
    const std::string column(11, ' ');
    if (!tablesThere) {
        auto table = [&](const std::string& name, const Lines& columns) {
            Lines lines{"CREATE TABLE [dbo].[" + name + "]("};
            for (const std::string& c : columns) lines.push_back(column + c);
            lines.push_back(") ON [PRIMARY]");
            ExecStatement(q, lines);
        };
        auto index = [&](const std::string& name, const std::string& on) {
            ExecStatement(q, {"CREATE INDEX [" + name + "_1] ON [dbo].[" + name + "] ([" + on + "]) "});
        };
        // IDENTITY(1,1) starts keys at 1, so 0 never names a stored row and can mark an absent
        // interval in the store code.
        const std::string identity = "[LopNr] [int] IDENTITY(1,1) NOT NULL,";
        table("Blankett", {identity, "[Namn] [VARCHAR](50),", "[Beskrivning] [VARCHAR](50)"});
        index("Blankett", "LopNr");
        table("BlankettIntervall", {identity, "[LopNr_Blankett] [int] NOT NULL,", "[Namn] [VARCHAR](20),",
                                    "[Extra1] [VARCHAR](20),", "[Extra2] [VARCHAR](20)"});
        index("BlankettIntervall", "LopNr");
        table("BlankettFalt", {identity, "[Beskrivning] [VARCHAR](100),", "[Sortering] [INT]"});
        index("BlankettFalt", "LopNr");
        // The link table has no key of its own; a row is identified by its interval and item pair.
        table("BlankettIntFalt", {"[LopNr_BlankettIntervall] [int] NOT NULL,", "[LopNr_BlankettFalt] [int] NOT NULL"});
        index("BlankettIntFalt", "LopNr_BlankettIntervall");
        table("BlankettVarde", {identity, "[LopNr_BlankettIntervall] [int] NOT NULL,",
                                "[LopNr_BlankettFalt] [int] NOT NULL,", "[LopNr_KonfektyrUnik] [int] NOT NULL,",
                                "[Varde1] [VARCHAR](50),", "[Varde2] [VARCHAR](50),", "[Sign] [VARCHAR](6),",
                                "[Datum] [VARCHAR](10)"});
        index("BlankettVarde", "LopNr");
        changed = true;
    } else if (!descriptionThere) {
        ExecStatement(q, {"Alter table Blankett Add Beskrivning VARCHAR(50)"});
        changed = true;
    }
    // Checked on every call, so a freshly created BlankettVarde gets the column here as well; the
    // update gives existing rows 0 instead of NULL.
    if (!Opens(q, {"Select Central from BlankettVarde where 1 = 0"})) {
        ExecStatement(q, {"Alter table BlankettVarde Add Central INT"});
        ExecStatement(q, {"Update BlankettVarde Set Central = 0"});
    }
    return changed;
}

bool ImportSchedule(TF_Vandrel& window, const std::string& fileName, const std::string& schemaName) {
    // An empty file name means the built-in schedule; schemaName is then not used.
    if (fileName.empty()) return Stored([&] { StoreStandardSchedule(window); });
    const Lines lines = LoadLines(fileName);
    // A missing or empty file fails before any transaction starts.
    if (lines.empty()) return false;
    return Stored([&] { StoreScheduleFile(window, lines, schemaName); });
}

bool CreateEmptyValues(TF_Vandrel& window, const std::string& schemaName, ObjectKey objectKey) {
    return Stored([&] {
        auto& q = window.qu_Slask;
        const std::int64_t schedule = LookupKey(q, {"Select LopNr from Blankett where Namn=" + SqlQuoted(schemaName)});
        OpenStatement(q, {"Select LopNr from BlankettIntervall where LopNr_Blankett =" + Number(schedule)});
        // Interval keys are collected first because q is reopened for each interval's links, which
        // discards the interval result.
        std::vector<std::int64_t> intervals;
        for (; !q.Eof(); q.Next()) intervals.push_back(q.AsInteger("LopNr"));
        for (const std::int64_t interval : intervals) {
            OpenStatement(q, {"Select * from BlankettIntFalt where LopNr_BlankettIntervall = " + Number(interval)});
            // Inserts go through qu_Slask2 because qu_Slask is still open on the link rows being
            // walked.
            for (; !q.Eof(); q.Next())
                ExecStatement(window.qu_Slask2,
                              {"Insert into BlankettVarde (LopNr_BlankettIntervall, LopNr_BlankettFalt, LopNr_KonfektyrUnik)",
                               "Values(" + Number(interval) + "," + Number(q.AsInteger("LopNr_BlankettFalt")) + "," +
                                   Number(objectKey) + ")"});
        }
        q.Close();
    });
}

bool PrepareObjectSchedule(TF_Vandrel& window, const std::string& artikelNr, ObjectKey objectKey) {
    const std::string name = LookupScheduleName(artikelNr);
    // Empty means the server named no schedule or could not be asked; nothing is stored then.
    if (name.empty()) return false;
    try {
        std::error_code ec;
        // The error_code form keeps a folder that cannot be made from throwing here.
        std::filesystem::create_directories(NativePath(DownloadsFolder()), ec);
        // A schedule already stored is reused without a download, and the object's values are
        // still created.
        bool stored = Count(window.qu_Slask, {"Select Count(*) Antal from Blankett where Namn = " + SqlQuoted(name)}) > 0;
        if (!stored)
            stored = name == kStandardScheduleName ? ImportSchedule(window, "", name) : DownloadSchedule(window, name);
        // The empty values are made in their own transaction after the schedule's, so their
        // failure keeps the stored schedule.
        return stored && CreateEmptyValues(window, name, objectKey);
    } catch (const std::exception&) {
        return false;
    }
}

bool StoreServiceObject(TF_Vandrel& window, TBlankettObject& object, TABlankettIntervall& intervals,
                        TABlankettVarde& values, ObjectKey objectKey) {
    // On a failure the keys handed out are those of rows that were rolled back: cleared.
    const bool stored = Stored([&] { StoreObject(window, object, intervals, values, objectKey); });
    // Zeroing the keys on failure stops a caller from using keys whose rows were not kept.
    if (!stored) {
        object.SchemaKey = 0;
        for (auto& i : intervals) i.LopNr = i.LopNr_Blankett = 0;
        for (auto& v : values) v.LopNr_BlankettFalt = 0;
    }
    return stored;
}

bool DeleteObjectValues(TF_Vandrel& window, ObjectKey objectKey) {
    try {
        // A single statement, run outside Stored; any failure is reported as false.
        ExecStatement(window.qu_Slask, {"Delete from BlankettVarde where LopNr_KonfektyrUnik = " + Number(objectKey)});
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}

}  // namespace vandrel::servicebook
