/*
 * Each C++ entry point runs its work in RunInEntryFrame with a window mode, looks its routine up
 * in EntryRoutines at call time and passes it the arguments it uses. Require turns an empty slot
 * into an Error of kind Other, thrown inside the frame callback so that it reaches the caller the
 * same way a routine's own error does. Parameters named notUsed are accepted and dropped before
 * the routine. The variants without a position forward to their XY form with the default position.
 */
#include "api/vandrel_api.h"

#include "common/errors.h"
#include "api/routines.h"

namespace vandrel::api {
namespace {

// Exports and the digital receipt run with the window Shown; registration, the service book and
// the people counter run Hidden.
constexpr ExportWindowMode kShown = ExportWindowMode::Shown;
constexpr ExportWindowMode kHidden = ExportWindowMode::Hidden;

// The routine in its slot, or an error naming what this build lacks. The error is raised
// inside the frame, so the host gets it like any routine's error: after the restore.
template <typename Slot>
const Slot& Require(const Slot& slot, const char* what) {
    // Example: an empty exportSaft slot raises "The SAF-T export is not available in this build"
    // with kind Other.
    if (!slot) throw Error(ErrorKind::Other, std::string(what) + " is not available in this build");
    return slot;
}

}  // namespace

void ExportItems(const HostContext& host, Text hostDirectory, Text definitionName, Text outputPath) {
    RunInEntryFrame(host, kShown, [&](TF_Vandrel& w) {
        // The table is read at each call, so a slot replaced through EntryRoutines takes effect
        // from the next call on.
        Require(EntryRoutines().exportItems, "The item export")(w, hostDirectory, definitionName, outputPath);
    });
}

void ExportSales(const HostContext& host, Text hostDirectory, Text definitionName, Text outputPath,
                 Text fromDate, Text toDate) {
    RunInEntryFrame(host, kShown, [&](TF_Vandrel& w) {
        Require(EntryRoutines().exportSales, "The sales export")(w, hostDirectory, definitionName,
                                                                  outputPath, fromDate, toDate);
    });
}

void ExportSalesPerDay(const HostContext& host, Text hostDirectory, Text definitionName,
                       Text outputPath, Text fromDate, Text toDate) {
    RunInEntryFrame(host, kShown, [&](TF_Vandrel& w) {
        Require(EntryRoutines().exportSalesPerDay, "The sales-per-day export")(
            w, hostDirectory, definitionName, outputPath, fromDate, toDate);
    });
}

void ExportInvoiceVismaCollector(const HostContext& host, Text invoiceNumber, Text startRecordText,
                                 Text outputPath) {
    RunInEntryFrame(host, kShown, [&](TF_Vandrel& w) {
        Require(EntryRoutines().exportInvoiceVismaCollector, "The Visma Collector invoice export")(
            w, invoiceNumber, startRecordText, outputPath);
    });
}

void ExportInvoices_XML_Extenda(const HostContext& host, Text cashRegister, Text fromDate,
                                Text toDate, Text outputPath) {
    RunInEntryFrame(host, kShown, [&](TF_Vandrel& w) {
        Require(EntryRoutines().exportInvoicesXmlExtenda, "The Extenda invoice export")(
            w, cashRegister, fromDate, toDate, outputPath);
    });
}

// The unused text is dropped here; the routine gets only the dates and the path.
void ExportSAFT(const HostContext& host, Text /*notUsed*/, Text fromDate, Text toDate, Text outputPath) {
    RunInEntryFrame(host, kShown, [&](TF_Vandrel& w) {
        Require(EntryRoutines().exportSaft, "The SAF-T export")(w, fromDate, toDate, outputPath);
    });
}

void RegistreraSchema(const HostContext& host, Text objectKey, Text signature) {
    // Without a position of its own, the registration opens at 99, 99.
    RegistreraSchemaXY(host, objectKey, signature, kDefaultWindowLeft, kDefaultWindowTop);
}

void RegistreraSchemaXY(const HostContext& host, Text objectKey, Text signature, std::int32_t left,
                        std::int32_t top) {
    RunInEntryFrame(host, kHidden, [&](TF_Vandrel& w) {
        Require(EntryRoutines().runLocalRegistration, "The service book registration")(
            w, objectKey, signature, left, top);
    });
}

void ServiceBook(const HostContext& host, Text lookup, Text search, Text notUsed, Text signature,
                 Text restDirectory, Text syncMode) {
    ServiceBookXY(host, lookup, search, notUsed, signature, restDirectory, syncMode,
                  kDefaultWindowLeft, kDefaultWindowTop);
}

void ServiceBookXY(const HostContext& host, Text lookup, Text search, Text /*notUsed*/, Text signature,
                   Text restDirectory, Text syncMode, std::int32_t left, std::int32_t top) {
    RunInEntryFrame(host, kHidden, [&](TF_Vandrel& w) {
        // notUsed is not passed on; the routine's texts run lookup, search, signature, directory
        // and mode.
        Require(EntryRoutines().runServiceBook, "The service book")(w, lookup, search, signature,
                                                                     restDirectory, syncMode, left, top);
    });
}

// No slot is looked up here, so Require's "not available" error cannot come from this entry point.
void ExportDigitalReceipt(const HostContext& host, Text /*notUsed1*/, Text /*notUsed2*/) {
    // Shows the export window and closes it again: no routine, no query, no file.
    RunInEntryFrame(host, kShown, Routine());
}

void ShowPeopleCounter(const HostContext& host, Text /*notUsed*/) {
    RunInEntryFrame(host, kHidden, [&](TF_Vandrel& w) {
        // BuiltRoutines leaves this slot empty, so unless something is put there through
        // EntryRoutines, this raises "The people counter is not available in this build".
        Require(EntryRoutines().showPeopleCounter, "The people counter")(w);
    });
}

void ExportXMLJournal(const HostContext& host, Text /*notUsed*/, Text fromDate, Text toDate,
                      Text outputPath, std::int32_t terminalNumber) {
    RunInEntryFrame(host, kShown, [&](TF_Vandrel& w) {
        Require(EntryRoutines().exportXmlJournal, "The journal export")(w, fromDate, toDate, outputPath,
                                                                         terminalNumber);
    });
}

void PurplyExportTransactions(const HostContext& host, Text fromDate, Text toDate, Text /*notUsed*/,
                              Text locationId, Text systemId) {
    RunInEntryFrame(host, kShown, [&](TF_Vandrel& w) {
        // notUsed, which sits between the dates and the location, is dropped.
        Require(EntryRoutines().purplyExportTransactions, "The Purply transaction export")(
            w, fromDate, toDate, locationId, systemId);
    });
}

// Returns the VANDREL_VERSION text.
const char* Version() { return VANDREL_VERSION; }

}  // namespace vandrel::api
