/* The public header as a C host includes it: it must compile as C, and every entry point
 * must be callable with the host's argument types. */
#include <stddef.h>

#include "vandrel/vandrel.h"

typedef void (*AnyFunction)(void);

/* Referenced so that a missing definition fails the link. */
const AnyFunction kVandrelCFunctions[] = {
    (AnyFunction)ExportItems,      (AnyFunction)ExportSales,
    (AnyFunction)ExportSalesPerDay, (AnyFunction)ExportInvoiceVismaCollector,
    (AnyFunction)ExportInvoices_XML_Extenda, (AnyFunction)ExportSAFT,
    (AnyFunction)RegistreraSchema, (AnyFunction)RegistreraSchemaXY,
    (AnyFunction)ServiceBook,      (AnyFunction)ServiceBookXY,
    (AnyFunction)ExportDigitalReceipt, (AnyFunction)ShowPeopleCounter,
    (AnyFunction)ExportXMLJournal, (AnyFunction)PurplyExportTransactions,
    (AnyFunction)VandrelOpenSession, (AnyFunction)VandrelCloseSession,
    (AnyFunction)VandrelLastErrorKind, (AnyFunction)VandrelLastErrorMessage,
    (AnyFunction)VandrelLastCallFailed,
    (AnyFunction)VandrelGetRegionalSettings, (AnyFunction)VandrelSetRegionalSettings,
    (AnyFunction)VandrelSetUserInterface, (AnyFunction)VandrelSetSaftSchemaStrict,
    (AnyFunction)VandrelSetSaftPerReceiptReading, (AnyFunction)VandrelSetJournalPerReceiptReading,
    (AnyFunction)VandrelSetJournalModel, (AnyFunction)VandrelVersion,
};

/* A C host's call: window, session, texts (NULL is the empty text), integers. */
int VandrelCHostCall(VandrelSession* session) {
    ServiceBookXY(0, session, NULL, "S4", NULL, "SIGN", NULL, "", 10, 20);
    return VandrelLastErrorKind();
}
