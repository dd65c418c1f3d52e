#pragma once
// What the service book window shows and saves, read and written through the export
// window's queries: the object's texts, the schedule with its intervals, the check items of
// one interval, and the save of the grid. The window (qt/blankett_window.h) only lays
// these out. Texts are Windows-1252.
#include <string>
#include <vector>

#include "host/export_window.h"
#include "servicebook/records.h"
#include "servicebook/schedule_store.h"

namespace vandrel::servicebook {

// The texts beside the grid.
struct ObjectTexts {
    std::string description;                // la_CykelBeskrivning, and the printout's
    std::string frameNumber;                // passed to the printout
    std::vector<std::string> objectData;    // mo_ObjectData
    std::vector<std::string> customerInfo;  // mo_KundInfo
    std::vector<std::string> history;       // mo_Historik
};

// A local item: KonfektyrUnik and its article, its newest sale with the customer, and the
// service orders on its frame number.
ObjectTexts ReadLocalObject(TF_Vandrel& window, ObjectKey objectKey);

// A fetched object, from what the central service sent.
ObjectTexts CentralObjectTexts(const TBlankettObject& object, const TABlankettObjectHistory& history,
                               const TABlankettObjectUniqueData& uniqueData);

struct IntervalEntry {
    std::string caption;   // name, then ", " extra1 and ", " extra2 when not empty
    std::string key;       // LopNr of BlankettIntervall
};

struct ScheduleView {
    std::string caption;   // ed_Blankett: the name, or "description  (name)"
    std::vector<IntervalEntry> intervals;
};

// The schedule the object's values belong to, with its intervals in stored order.
ScheduleView ReadSchedule(TF_Vandrel& window, ObjectKey objectKey);

// One grid row: item text, mark ("J" done), note, value key (LopNr of BlankettVarde), date.
struct GridRow {
    std::string text, mark, note, valueKey, date;
};

// The object's check items of one interval, in display order.
std::vector<GridRow> ReadInterval(TF_Vandrel& window, const std::string& intervalKey, ObjectKey objectKey);

// Writes every row back: mark, note, the date (today when the row has none) and the sign
// (its first six characters, what the column holds),
// and marks it pending for the central service (Central = 0). Rows without a numeric value
// key (the blank row of an empty interval) are skipped. One transaction.
void SaveRows(TF_Vandrel& window, const std::vector<GridRow>& rows, const std::string& sign);

// la_ServiceSchema: "SERVICESCHEMA OK" when every row is done, else how many are left.
struct Status {
    std::string text;
    bool ok = true;
};
Status StatusOf(const std::vector<GridRow>& rows);

// Today as "yyyy-mm-dd", and other local-time texts by strftime pattern.
std::string LocalTimeText(const char* pattern);

}  // namespace vandrel::servicebook
