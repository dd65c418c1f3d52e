#pragma once
// The routine behind each entry point. The entry points look their routine up here, so a
// routine not in this build is an empty slot (the entry point then says so), and a test can
// put a routine of its own in a slot to see what the entry point hands it.
#include <cstdint>
#include <functional>
#include <string>

#include "host/export_window.h"

namespace vandrel::api {

using Text = const std::string&;

struct Routines {
    // host directory, definition name, output path
    std::function<void(TF_Vandrel&, Text, Text, Text)> exportItems;
    // host directory, definition name, output path, from date, until date
    std::function<void(TF_Vandrel&, Text, Text, Text, Text, Text)> exportSales;
    std::function<void(TF_Vandrel&, Text, Text, Text, Text, Text)> exportSalesPerDay;
    // invoice number, text after "S0;0;", output path
    std::function<void(TF_Vandrel&, Text, Text, Text)> exportInvoiceVismaCollector;
    // cash register number, from date, until date, output path
    std::function<void(TF_Vandrel&, Text, Text, Text, Text)> exportInvoicesXmlExtenda;
    // start date, end date, output path
    std::function<void(TF_Vandrel&, Text, Text, Text)> exportSaft;
    // object key, signature, left, top
    std::function<void(TF_Vandrel&, Text, Text, int, int)> runLocalRegistration;
    // lookup, search text, signature, REST component directory, synchronisation mode, left, top
    std::function<void(TF_Vandrel&, Text, Text, Text, Text, Text, int, int)> runServiceBook;
    std::function<void(TF_Vandrel&)> showPeopleCounter;
    // from date, until date, output path, terminal number
    std::function<void(TF_Vandrel&, Text, Text, Text, std::int32_t)> exportXmlJournal;
    // from date, until date, location identifier, system identifier
    std::function<void(TF_Vandrel&, Text, Text, Text, Text)> purplyExportTransactions;
};

// The routines of this build.
Routines BuiltRoutines();

// The table the entry points use (initially BuiltRoutines()).
Routines& EntryRoutines();

}  // namespace vandrel::api
