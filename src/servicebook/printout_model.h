#pragma once
// The service record printout as data: every text and tick box of its bands, read from the
// store before printing. The window's printer (qt/printout.h) draws it on A4; tests
// read it here. Texts are Windows-1252.
#include <array>
#include <string>
#include <vector>

#include "host/export_window.h"
#include "servicebook/schedule_store.h"

namespace vandrel::servicebook {

struct TickBox {
    bool shown = false;
    bool ticked = false;   // an "x" in it
};

// One detail band: a check item with a box per interval column and the notes.
struct PrintoutRow {
    std::string text;
    std::array<TickBox, 4> boxes;
    std::string comment;   // the notes, each followed by ","; empty when there are none
    bool grey = false;     // the 1st, 3rd, 5th … band
};

struct PrintoutModel {
    // Page header
    std::string title = "SERVICESCHEMA";
    std::string printedAt;                           // date and time of printing
    std::string caption = "ZODARU SYSTEM";           // the schedule's description when it has one
    // Title band
    std::string bicycleLine;                         // description + ", Ramnr: " + frame number
    // Column header
    std::array<std::string, 4> intervalLines;        // "k. name, extra1, extra2"; " " without an interval
    std::string actionsHeading = "\xC5tg\xE4rd/kommentarer";
    // Detail bands
    std::vector<PrintoutRow> rows;
    // Page footer
    std::string signatures;                          // "AB,CD,"
    std::string shop;                                // the shop's business name
    std::string dates;                               // "2024-05-01,"
    std::string scheduleName;                        // the description, else the name
};

// The footer's fixed customer texts.
extern const char* const kPrintoutValuable;
extern const char* const kPrintoutKeepReceipt;
extern const char* const kPrintoutNotCovered;
extern const char* const kPrintoutServiced;
extern const char* const kPrintoutMechanic;
extern const char* const kPrintoutShop;
extern const char* const kPrintoutDate;

PrintoutModel BuildPrintout(TF_Vandrel& window, const std::string& frameNumber, const std::string& description,
                            ObjectKey objectKey);

}  // namespace vandrel::servicebook
