// The C interface: the entry points as the host calls them. An error cannot cross a C
// boundary as an exception, so each call catches what its routine passed on (after the
// frame has handed back window and session) and keeps it for the host to read.
#include "vandrel/vandrel.h"

#include <cstring>
#include <new>
#include <string>

#include "common/codec.h"
#include "common/errors.h"
#include "common/regional.h"
#include "api/vandrel_api.h"
#include "journal/journal_export.h"
#include "purply/purply_export.h"
#include "saft/saft_export.h"
#include "ui/ui.h"

// Opaque handle the host holds between VandrelOpenSession and VandrelCloseSession; it owns one
// shared reference to the database session, and Host passes that reference on to each entry
// point's context.
struct VandrelSession {
    std::shared_ptr<vandrel::db::Session> session;
};

namespace {

using vandrel::ErrorKind;

// The outcome of this thread's last call through PassOn. Kind and message come from a caught
// exception, but failed also turns on when the routine reported a failure without throwing, so
// kind can be NONE while failed is true.
struct PassedOnError {
    int32_t kind = VANDREL_ERROR_NONE;
    std::string message;
    bool failed = false;  // an error passed on, or a failure the routine showed itself
};

// Per thread, so that a host that calls from one thread only reads its own call's error.
PassedOnError& LastError() {
    // One record per thread, built on its first use there; a call on another thread neither clears
    // nor overwrites it.
    thread_local PassedOnError error;
    return error;
}

// Maps each ErrorKind to the C error code the host reads.
int32_t KindCode(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::Database: return VANDREL_ERROR_DATABASE;
        case ErrorKind::Input: return VANDREL_ERROR_INPUT;
        case ErrorKind::File: return VANDREL_ERROR_FILE;
        case ErrorKind::Other: return VANDREL_ERROR_OTHER;
    }
    // Reached only for a value outside the four enumerators, such as one cast from an integer; it
    // is reported as Other.
    return VANDREL_ERROR_OTHER;
}

// Runs one call: clears the last error, keeps the one the call passes on.
template <typename Call>
void PassOn(Call&& call) noexcept {
    // The record and the routine-failure flag are both reset before the call, so a failure from an
    // earlier call never shows up as this call's.
    PassedOnError& last = LastError();
    last.kind = VANDREL_ERROR_NONE;
    last.message.clear();
    vandrel::ClearRoutineFailure();
    try {
        // The catch clauses below end with a catch-all, so an exception the call throws is turned
        // into a record here instead of crossing into the C caller.
        call();
    } catch (const vandrel::Error& e) {
        // vandrel::Error is caught first so that its own kind survives the boundary.
        last.kind = KindCode(e.kind());
        last.message = e.what();
    } catch (const std::bad_alloc&) {
        // std::bad_alloc is itself a std::exception, so it must come before the broader clause to
        // get this fixed text.
        last.kind = VANDREL_ERROR_OTHER;
        last.message = "Out of memory";
    } catch (const std::exception& e) {
        last.kind = VANDREL_ERROR_OTHER;
        last.message = e.what();
    } catch (...) {
        last.kind = VANDREL_ERROR_OTHER;
        last.message = "Unknown error";
    }
    // Example: a routine that shows the user its failure and returns normally leaves kind at NONE,
    // yet RoutineReportedFailure makes failed true, so VandrelLastCallFailed returns 1.
    last.failed = last.kind != VANDREL_ERROR_NONE || vandrel::RoutineReportedFailure();
}

// A null pointer is the empty text.
std::string T(const char* text) { return text ? std::string(text) : std::string(); }

// A null session handle gives a context with a null session pointer; the window goes on as the
// host gave it.
vandrel::HostContext Host(VandrelWindow window, VandrelSession* session) {
    return {window, session ? session->session : nullptr};
}

}  // namespace

extern "C" {

VandrelSession* VandrelOpenSession(const char* connectionString) {
    VandrelSession* result = nullptr;
    // Any failure inside, including Open throwing, leaves result null, so the host gets nullptr
    // and reads the reason through VandrelLastErrorKind and VandrelLastErrorMessage.
    PassOn([&] {
        // The host's UTF-8 becomes the library's Windows-1252 here, once; the backend turns a
        // path back into the file system's UTF-8. An export never creates the database.
        const std::string utf8 = T(connectionString);
        const std::string text = vandrel::Utf8ToCp1252(utf8);
        // The round trip catches what Utf8ToCp1252 silently replaced: a malformed sequence or a
        // character with no Windows-1252 byte becomes '?', so converting back no longer matches.
        // The message shows the converted text with those '?' in place.
        if (vandrel::Cp1252ToUtf8(text) != utf8)
            throw vandrel::DatabaseError("The connection string holds characters outside Windows-1252: " + text);
        // The handle is allocated only after Open has returned, so a throwing Open allocates
        // nothing here.
        result = new VandrelSession{vandrel::db::Session::Open(text, vandrel::db::MissingDatabase::Fail)};
    });
    return result;
}

// Deleting null does nothing. The handle must not be used afterwards; the database session itself
// ends when no other shared reference to it remains. This call does not go through PassOn, so the
// last error stays as it was.
void VandrelCloseSession(VandrelSession* session) { delete session; }

int32_t VandrelLastErrorKind(void) { return LastError().kind; }
// The pointer stays valid until the next call through PassOn on this thread, which clears or
// reassigns the string.
const char* VandrelLastErrorMessage(void) { return LastError().message.c_str(); }
// Answers for the last call that went through PassOn; the getters and setters here that do not use
// it leave that answer unchanged.
int32_t VandrelLastCallFailed(void) { return LastError().failed ? 1 : 0; }

// Not wrapped in PassOn: a null pointer returns at once and the previous call's error record stays
// readable.
void VandrelGetRegionalSettings(VandrelRegionalSettings* settings) {
    if (!settings) return;
    const vandrel::RegionalSettings& r = vandrel::Regional();
    settings->decimalSeparator = r.decimalSeparator;
    settings->thousandSeparator = r.thousandSeparator;
    settings->dateSeparator = r.dateSeparator;
    settings->timeSeparator = r.timeSeparator;
    // The field is zeroed and at most its size minus one bytes are copied, so the host always gets
    // a NUL-terminated text; a longer format is cut short.
    std::memset(settings->shortDateFormat, 0, sizeof settings->shortDateFormat);
    r.shortDateFormat.copy(settings->shortDateFormat, sizeof settings->shortDateFormat - 1);
}

void VandrelSetRegionalSettings(const VandrelRegionalSettings* settings) {
    PassOn([&] {
        // Returning here counts as success: PassOn has already cleared the record, so a null
        // pointer is a call that changed nothing.
        if (!settings) return;
        // strnlen bounds the read to the field, so a field the host filled without a terminating
        // NUL is read in full rather than past its end.
        const std::string pattern(settings->shortDateFormat,
                                  strnlen(settings->shortDateFormat, sizeof settings->shortDateFormat));
        // Checked before any setting is written, so a rejected call leaves all five settings as
        // they were; the separators themselves are taken without checks.
        if (pattern.empty()) throw vandrel::InputError("The short date format is empty");
        vandrel::RegionalSettings& r = vandrel::Regional();
        r.decimalSeparator = settings->decimalSeparator;
        r.thousandSeparator = settings->thousandSeparator;
        r.dateSeparator = settings->dateSeparator;
        r.timeSeparator = settings->timeSeparator;
        r.shortDateFormat = pattern;
    });
}

void VandrelSetUserInterface(int32_t userInterface) {
    using vandrel::ui::UiChoice;
    // Any value other than the console or Windows constant, zero and negative ones included,
    // selects Automatic.
    vandrel::ui::SetUiChoice(userInterface == VANDREL_UI_CONSOLE   ? UiChoice::Console
                             : userInterface == VANDREL_UI_WINDOWS ? UiChoice::Windows
                                                                   : UiChoice::Automatic);
}

// Any nonzero value means true. Like the other setters here, this writes the setting directly,
// outside PassOn.
void VandrelSetSaftSchemaStrict(int32_t strict) { vandrel::saft::Settings().schemaStrict = strict != 0; }

void VandrelSetSaftPerReceiptReading(int32_t perReceipt) {
    vandrel::saft::Settings().perReceiptReading = perReceipt != 0;
}

void VandrelSetJournalPerReceiptReading(int32_t perReceipt) {
    vandrel::journal::Settings().perReceiptReading = perReceipt != 0;
}

// A null pointer sets the empty text.
void VandrelSetJournalModel(const char* modelFamily, const char* modelCode) {
    vandrel::journal::Settings().modelFamily = T(modelFamily);
    vandrel::journal::Settings().modelCode = T(modelCode);
}
void VandrelSetPurplyOutputPath(const char* path) { vandrel::purply::Settings().outputPath = T(path); }

const char* VandrelVersion(void) { return vandrel::api::Version(); }

// T copies the host's bytes as they are: unlike the connection string in VandrelOpenSession, these
// texts are not converted from UTF-8, and the C++ API takes them as Windows-1252.
void ExportItems(VandrelWindow hostWindow, VandrelSession* hostSession, const char* hostDirectory,
                 const char* definitionName, const char* outputPath) {
    PassOn([&] {
        // A null window or session handle goes on as such through Host; every entry point below
        // follows this same pattern.
        vandrel::api::ExportItems(Host(hostWindow, hostSession), T(hostDirectory), T(definitionName),
                                  T(outputPath));
    });
}

void ExportSales(VandrelWindow hostWindow, VandrelSession* hostSession, const char* hostDirectory,
                 const char* definitionName, const char* outputPath, const char* fromDate,
                 const char* toDate) {
    PassOn([&] {
        vandrel::api::ExportSales(Host(hostWindow, hostSession), T(hostDirectory), T(definitionName),
                                  T(outputPath), T(fromDate), T(toDate));
    });
}

void ExportSalesPerDay(VandrelWindow hostWindow, VandrelSession* hostSession,
                       const char* hostDirectory, const char* definitionName,
                       const char* outputPath, const char* fromDate, const char* toDate) {
    PassOn([&] {
        vandrel::api::ExportSalesPerDay(Host(hostWindow, hostSession), T(hostDirectory),
                                        T(definitionName), T(outputPath), T(fromDate), T(toDate));
    });
}

void ExportInvoiceVismaCollector(VandrelWindow hostWindow, VandrelSession* hostSession,
                                 const char* invoiceNumber, const char* startRecordText,
                                 const char* outputPath) {
    PassOn([&] {
        vandrel::api::ExportInvoiceVismaCollector(Host(hostWindow, hostSession), T(invoiceNumber),
                                                  T(startRecordText), T(outputPath));
    });
}

void ExportInvoices_XML_Extenda(VandrelWindow hostWindow, VandrelSession* hostSession,
                                const char* cashRegister, const char* fromDate, const char* toDate,
                                const char* outputPath) {
    PassOn([&] {
        vandrel::api::ExportInvoices_XML_Extenda(Host(hostWindow, hostSession), T(cashRegister),
                                                 T(fromDate), T(toDate), T(outputPath));
    });
}

// The notUsed text is passed on, but the C++ ExportSAFT drops it before calling its routine.
void ExportSAFT(VandrelWindow hostWindow, VandrelSession* hostSession, const char* notUsed,
                const char* fromDate, const char* toDate, const char* outputPath) {
    PassOn([&] {
        vandrel::api::ExportSAFT(Host(hostWindow, hostSession), T(notUsed), T(fromDate), T(toDate),
                                 T(outputPath));
    });
}

// Forwards to the C++ RegistreraSchema, which opens at the default window position 99, 99.
void RegistreraSchema(VandrelWindow hostWindow, VandrelSession* hostSession, const char* objectKey,
                      const char* signature) {
    PassOn([&] {
        vandrel::api::RegistreraSchema(Host(hostWindow, hostSession), T(objectKey), T(signature));
    });
}

void RegistreraSchemaXY(VandrelWindow hostWindow, VandrelSession* hostSession,
                        const char* objectKey, const char* signature, int32_t left, int32_t top) {
    PassOn([&] {
        vandrel::api::RegistreraSchemaXY(Host(hostWindow, hostSession), T(objectKey), T(signature),
                                         left, top);
    });
}

// Likewise takes the default position; notUsed is dropped on the C++ side.
void ServiceBook(VandrelWindow hostWindow, VandrelSession* hostSession, const char* lookup,
                 const char* search, const char* notUsed, const char* signature,
                 const char* restDirectory, const char* syncMode) {
    PassOn([&] {
        vandrel::api::ServiceBook(Host(hostWindow, hostSession), T(lookup), T(search), T(notUsed),
                                  T(signature), T(restDirectory), T(syncMode));
    });
}

void ServiceBookXY(VandrelWindow hostWindow, VandrelSession* hostSession, const char* lookup,
                   const char* search, const char* notUsed, const char* signature,
                   const char* restDirectory, const char* syncMode, int32_t left, int32_t top) {
    PassOn([&] {
        vandrel::api::ServiceBookXY(Host(hostWindow, hostSession), T(lookup), T(search), T(notUsed),
                                    T(signature), T(restDirectory), T(syncMode), left, top);
    });
}

// Both texts are ignored on the C++ side.
void ExportDigitalReceipt(VandrelWindow hostWindow, VandrelSession* hostSession,
                          const char* notUsed1, const char* notUsed2) {
    PassOn([&] {
        vandrel::api::ExportDigitalReceipt(Host(hostWindow, hostSession), T(notUsed1), T(notUsed2));
    });
}

void ShowPeopleCounter(VandrelWindow hostWindow, VandrelSession* hostSession, const char* notUsed) {
    PassOn([&] { vandrel::api::ShowPeopleCounter(Host(hostWindow, hostSession), T(notUsed)); });
}

// terminalNumber reaches the routine unchanged as a 32-bit integer.
void ExportXMLJournal(VandrelWindow hostWindow, VandrelSession* hostSession, const char* notUsed,
                      const char* fromDate, const char* toDate, const char* outputPath,
                      int32_t terminalNumber) {
    PassOn([&] {
        vandrel::api::ExportXMLJournal(Host(hostWindow, hostSession), T(notUsed), T(fromDate),
                                       T(toDate), T(outputPath), terminalNumber);
    });
}

void PurplyExportTransactions(VandrelWindow hostWindow, VandrelSession* hostSession,
                              const char* fromDate, const char* toDate, const char* notUsed,
                              const char* locationId, const char* systemId) {
    PassOn([&] {
        vandrel::api::PurplyExportTransactions(Host(hostWindow, hostSession), T(fromDate), T(toDate),
                                               T(notUsed), T(locationId), T(systemId));
    });
}

}  // extern "C"
