#pragma once
// The service schedule store: the five tables in which schedules (Blankett, its intervals
// BlankettIntervall, its check items BlankettFalt and their links BlankettIntFalt) and the
// filled-in values of every object (BlankettVarde) live, the built-in standard schedule, the
// import of a schedule file, and the values of one object.
//
// Every statement runs on the export window's scratch queries (qu_Slask, qu_Slask2). Texts
// pasted into SQL have their apostrophes doubled. A schedule, the values of an object and a
// received object are each stored in one transaction, so a failure leaves nothing
// half-stored that a later call would take for complete.
#include <cstdint>
#include <string>

#include "host/export_window.h"
#include "servicebook/records.h"

namespace vandrel::servicebook {

using ObjectKey = std::int64_t;

// The built-in schedule, stored when an article maps to it.
inline constexpr const char* kStandardScheduleName = "SERVICESCHEMA 1.0";

// Creates the missing tables, the description column of Blankett and the Central column
// of BlankettVarde; true when it created or altered anything. A failing create or alter
// passes its DatabaseError on.
bool EnsureServiceTables(TF_Vandrel& window);

// The probes callers use to decide whether EnsureServiceTables is needed.
bool ScheduleTablesPresent(TF_Vandrel& window);   // Blankett with its description column
bool CentralColumnPresent(TF_Vandrel& window);    // BlankettVarde with Central

// With an empty file name stores the standard schedule under its own name; otherwise the
// schedule file (Windows-1252 lines: four intervals "name;extra1;extra2", the description,
// then the check items "text;mask") under schemaName. True when stored; on false nothing
// of it was kept.
bool ImportSchedule(TF_Vandrel& window, const std::string& fileName, const std::string& schemaName);

// Finds the schedule of the article over the schedule server, stores it when it is not
// stored yet (the standard one, or downloaded), and creates the object's empty values.
// True when the object now has values.
bool PrepareObjectSchedule(TF_Vandrel& window, const std::string& artikelNr, ObjectKey objectKey);

// One empty BlankettVarde row per (interval, check item) link of the schedule. True when
// all were made; on false none were.
bool CreateEmptyValues(TF_Vandrel& window, const std::string& schemaName, ObjectKey objectKey);

// Stores a fetched object's schedule, intervals, check items and values under objectKey
// (negative); fills object.SchemaKey, each interval's LopNr and LopNr_Blankett and each
// value's LopNr_BlankettFalt. Values whose interval is not among the received ones are
// skipped. True when stored; on false nothing was.
bool StoreServiceObject(TF_Vandrel& window, TBlankettObject& object, TABlankettIntervall& intervals,
                        TABlankettVarde& values, ObjectKey objectKey);

// Deletes every value of the object. True unless the statement fails.
bool DeleteObjectValues(TF_Vandrel& window, ObjectKey objectKey);

// The standard schedule's check items, "text;mask" (the mask lists interval numbers 1-4).
const std::vector<std::string>& StandardScheduleItems();

}  // namespace vandrel::servicebook
