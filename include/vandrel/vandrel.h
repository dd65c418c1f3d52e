#ifndef VANDREL_VANDREL_H
#define VANDREL_VANDREL_H
/*
 * libvandrel: the data exports and windows of the Sorvik point-of-sale host.
 *
 * The host calls one entry point per export or window. Every entry point takes the host's
 * main window first (a native window id, 0 for none) and the host's open database session
 * second, then its texts and integers. Texts are Windows-1252, zero-terminated; a null
 * pointer is the empty text. The library only reads them.
 *
 * Entry points return nothing. An error that a routine does not handle itself reaches the
 * host after the library has handed back the host window and session: the host then reads
 * it with VandrelLastErrorKind and VandrelLastErrorMessage. Every entry point clears it first.
 *
 * Calls are made on the host's user-interface thread, one at a time.
 */
#include <stdint.h>

/* Exported from libvandrel.so whatever visibility the rest of the library is built with. */
#define VANDREL_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* The host's open database session (opaque). */
typedef struct VandrelSession VandrelSession;

/* The host's main window: a native window id (an X11 window, a HWND), 0 for none. */
typedef uintptr_t VandrelWindow;

/* ---- Sessions ------------------------------------------------------------------------ */

/* Opens a session from a connection string (UTF-8; it reaches the driver as UTF-8, and
 * characters outside Windows-1252, the library's character set, are refused):
 *   "sqlite:PATH"                    an SQLite file; one that is not there is an error
 *   "odbc:<ODBC connection string>"  Microsoft SQL Server through ODBC
 * Returns NULL when it cannot be opened; the reason is the last error. */
VANDREL_API VandrelSession* VandrelOpenSession(const char* connectionString);

/* Closes a session opened by VandrelOpenSession (NULL is harmless). */
VANDREL_API void VandrelCloseSession(VandrelSession* session);

/* ---- The error a call passed on -------------------------------------------------------- */

enum VandrelErrorKind {
    VANDREL_ERROR_NONE = 0,      /* the last call ended normally */
    VANDREL_ERROR_DATABASE = 1,  /* opening, executing or reading a query; a connection */
    VANDREL_ERROR_INPUT = 2,     /* a date, time or number that cannot be taken */
    VANDREL_ERROR_FILE = 3,      /* a file that cannot be read, written or replaced */
    VANDREL_ERROR_OTHER = 4
};

/* The kind of the error the last call passed on (VANDREL_ERROR_NONE when it ended normally). */
VANDREL_API int32_t VandrelLastErrorKind(void);

/* Its message (Windows-1252), "" when none. Valid until the next call into the library. */
VANDREL_API const char* VandrelLastErrorMessage(void);

/* 1 when the last call did not do its work: it passed on an error (above), or its routine
 * stopped with a failure it showed the user itself (an error box, a warning that ends the
 * export before it writes); 0 when it ended normally. A host program takes its exit code
 * from this, never from the file system. */
VANDREL_API int32_t VandrelLastCallFailed(void);

/* ---- Settings of the process ----------------------------------------------------------- */

/* The regional settings the exports format numbers, dates and times with. */
typedef struct VandrelRegionalSettings {
    char decimalSeparator;
    char thousandSeparator;
    char dateSeparator;
    char timeSeparator;
    /* short date pattern: "yyyy", "yy", "mm", "m", "dd", "d", "/" for the date separator */
    char shortDateFormat[32];
} VandrelRegionalSettings;

VANDREL_API void VandrelGetRegionalSettings(VandrelRegionalSettings* settings);
/* Sets them for the whole process; an empty date pattern is an input error. */
VANDREL_API void VandrelSetRegionalSettings(const VandrelRegionalSettings* settings);

/* The windows the library shows: */
enum VandrelUserInterface {
    VANDREL_UI_AUTOMATIC = 0,  /* windows when a display is there, else the console */
    VANDREL_UI_CONSOLE = 1,    /* progress and messages on stderr, questions on the terminal */
    VANDREL_UI_WINDOWS = 2     /* windows; an error when no display is there */
};
VANDREL_API void VandrelSetUserInterface(int32_t userInterface);

/* The SAF-T file validates against the official schema when set (0: as always written). */
VANDREL_API void VandrelSetSaftSchemaStrict(int32_t strict);

/* The SAF-T export reads each receipt with statements of its own when set (0: the default,
   one statement per kind of receipt data for a whole register; the same file, far fewer
   statements). The per-receipt reading is kept as the reference to compare with. */
VANDREL_API void VandrelSetSaftPerReceiptReading(int32_t perReceipt);

/* The journal-memory export reads each receipt and day report with statements of its own when
   set (0: the default, one statement per kind of receipt or report data for the whole period;
   the same file, far fewer statements). The per-receipt reading is kept as the reference to
   compare with. */
VANDREL_API void VandrelSetJournalPerReceiptReading(int32_t perReceipt);

/* The register model the journal-memory export names: a model family text and a model code
 * (Windows-1252; NULL is the empty text). On a Sharp register (the family text contains
 * "Sharp") the file names the model "S " and the code; otherwise, and when never set, "Pellox". */
VANDREL_API void VandrelSetJournalModel(const char* modelFamily, const char* modelCode);

/* Where PurplyExportTransactions writes its JSON file (Windows-1252 path; NULL or "": the file
 * "purply.json" in the program directory). */
VANDREL_API void VandrelSetPurplyOutputPath(const char* path);

/* The library's version, e.g. "0.1.0". */
VANDREL_API const char* VandrelVersion(void);

/* ---- The fourteen entry points -------------------------------------------------------- */

VANDREL_API void ExportItems(VandrelWindow hostWindow, VandrelSession* hostSession,
                             const char* hostDirectory, const char* definitionName,
                             const char* outputPath);

VANDREL_API void ExportSales(VandrelWindow hostWindow, VandrelSession* hostSession,
                             const char* hostDirectory, const char* definitionName,
                             const char* outputPath, const char* fromDate, const char* toDate);

VANDREL_API void ExportSalesPerDay(VandrelWindow hostWindow, VandrelSession* hostSession,
                                   const char* hostDirectory, const char* definitionName,
                                   const char* outputPath, const char* fromDate,
                                   const char* toDate);

VANDREL_API void ExportInvoiceVismaCollector(VandrelWindow hostWindow, VandrelSession* hostSession,
                                             const char* invoiceNumber, const char* startRecordText,
                                             const char* outputPath);

VANDREL_API void ExportInvoices_XML_Extenda(VandrelWindow hostWindow, VandrelSession* hostSession,
                                            const char* cashRegister, const char* fromDate,
                                            const char* toDate, const char* outputPath);

/* notUsed is accepted and ignored. */
VANDREL_API void ExportSAFT(VandrelWindow hostWindow, VandrelSession* hostSession,
                            const char* notUsed, const char* fromDate, const char* toDate,
                            const char* outputPath);

VANDREL_API void RegistreraSchema(VandrelWindow hostWindow, VandrelSession* hostSession,
                                  const char* objectKey, const char* signature);

VANDREL_API void RegistreraSchemaXY(VandrelWindow hostWindow, VandrelSession* hostSession,
                                    const char* objectKey, const char* signature, int32_t left,
                                    int32_t top);

/* lookup is passed along unchanged, search is what is searched for; notUsed is ignored. */
VANDREL_API void ServiceBook(VandrelWindow hostWindow, VandrelSession* hostSession,
                             const char* lookup, const char* search, const char* notUsed,
                             const char* signature, const char* restDirectory,
                             const char* syncMode);

VANDREL_API void ServiceBookXY(VandrelWindow hostWindow, VandrelSession* hostSession,
                               const char* lookup, const char* search, const char* notUsed,
                               const char* signature, const char* restDirectory,
                               const char* syncMode, int32_t left, int32_t top);

/* Shows and closes the export window; reads and writes nothing. */
VANDREL_API void ExportDigitalReceipt(VandrelWindow hostWindow, VandrelSession* hostSession,
                                      const char* notUsed1, const char* notUsed2);

VANDREL_API void ShowPeopleCounter(VandrelWindow hostWindow, VandrelSession* hostSession,
                                   const char* notUsed);

VANDREL_API void ExportXMLJournal(VandrelWindow hostWindow, VandrelSession* hostSession,
                                  const char* notUsed, const char* fromDate, const char* toDate,
                                  const char* outputPath, int32_t terminalNumber);

VANDREL_API void PurplyExportTransactions(VandrelWindow hostWindow, VandrelSession* hostSession,
                                          const char* fromDate, const char* toDate,
                                          const char* notUsed, const char* locationId,
                                          const char* systemId);

#ifdef __cplusplus
}
#endif

#endif /* VANDREL_VANDREL_H */
