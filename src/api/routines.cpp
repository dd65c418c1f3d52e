/*
 * Fills the table of routine slots that the entry points call through, pointing each slot at its
 * subsystem's function. EntryRoutines builds the table once, on its first call, and hands out a
 * mutable reference, so a slot replaced through it is what every later entry point call sees.
 * BuiltRoutines does not set showPeopleCounter, so that slot starts empty.
 */
#include "api/routines.h"

#include "flatfile/item_export.h"
#include "flatfile/sales_export.h"
#include "flatfile/sales_per_day_export.h"
#include "invoices/extenda_invoices.h"
#include "invoices/visma_collector.h"
#include "journal/journal_export.h"
#include "purply/purply_export.h"
#include "saft/saft_export.h"
#include "servicebook/central_sync.h"
#include "servicebook/local_registration.h"

namespace vandrel::api {

// A routine joins this table when its subsystem is built; until then its slot stays empty.
Routines BuiltRoutines() {
    Routines r;
    r.exportItems = &flatfile::ExportItems;
    r.exportInvoiceVismaCollector = &invoices::ExportInvoiceVismaCollector;
    r.exportInvoicesXmlExtenda = &invoices::ExportInvoices_XML_Extenda;
    r.exportSales = &flatfile::ExportSales;
    r.exportSalesPerDay = &flatfile::ExportSalesPerDay;
    r.exportSaft = &saft::ExportSAFT;
    r.runLocalRegistration = &servicebook::RunLocalRegistration;
    r.runServiceBook = &servicebook::RunServiceBook;
    r.exportXmlJournal = &journal::ExportXMLJournal;
    r.purplyExportTransactions = &purply::PurplyExportTransactions;
    return r;
}

Routines& EntryRoutines() {
    // As for any function-local static, the table is built only once, even when the first calls
    // come at the same time.
    static Routines routines = BuiltRoutines();
    return routines;
}

}  // namespace vandrel::api
