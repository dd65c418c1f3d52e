/*
 * Builds the table of library entry points that the command line can call. Each EntryCommand pairs
 * an entry-point name and a shorter alias with a summary, a help text, its OptionSpec list, the
 * name of its output option where it has one, and a function that calls the library with the
 * parsed EntryArguments. The table is built on the first call of EntryCommands, and
 * FindEntryCommand looks a name up in it by either spelling. Option texts reach the library
 * through EntryArguments::Text as Windows-1252, and every call passes kNoWindow as the window.
 */
#include "entry_commands.h"

#include "common/codec.h"
#include "common/paths.h"

namespace vandrel::cli {

// A missing option gives an empty text, so entry points always receive a non-null pointer. The
// returned string is a temporary, and its c_str() stays valid until the end of the full call
// expression, which is exactly where the lambdas below use it.
std::string EntryArguments::Text(const std::string& option) const {
    const auto value = line_.Value(option);
    return value ? LibraryText(option, *value) : std::string();
}

// A missing option gives 0. For example, --left and --top left out together give 0, 0, but
// RunRegistration and RunServiceBook then call the entry point without a position, so those zeros
// are not passed.
int EntryArguments::Int(const std::string& option) const {
    const auto value = line_.Value(option);
    return value ? ParseInt32(option, *value) : 0;
}

namespace {

// The command-line tool has no window of its own to lend.
constexpr VandrelWindow kNoWindow = 0;

// Pairs such as kFrom and kFromOptional differ only in their help text and fourth field. Entry
// points that ask for missing dates list the optional pair, and the others list the required one.
const OptionSpec kDefinition{"definition", "NAME", "export definition: the folder EXPORT/NAME in the host directory holds its utdata.txt", true};
const OptionSpec kOutFile{"out", "PATH", "output file (replaced)", true};
const OptionSpec kFromOptional{"from", "DATE", "first date; asked for when left out", false};
const OptionSpec kToOptional{"to", "DATE", "last date; asked for when left out", false};
const OptionSpec kFrom{"from", "DATE", "first date, e.g. 2024-01-01", true};
const OptionSpec kTo{"to", "DATE", "last date, e.g. 2024-12-31", true};
const OptionSpec kHostDir{"host-dir", "DIR", "host directory (default demo/host)", false};
// The optional and required position pairs are both named left and top. The XY commands list kLeft
// and kTop, and the plain commands list these.
const OptionSpec kLeftOptional{"left", "N", "window left; with --top, or neither (default 99, 99)", false, true};
const OptionSpec kTopOptional{"top", "N", "window top", false, true};
const OptionSpec kLeft{"left", "N", "window left", true, true};
const OptionSpec kTop{"top", "N", "window top", true, true};
const OptionSpec kObject{"object", "KEY", "running number of the serviced item (KonfektyrUnik)", true};
const OptionSpec kSign{"sign", "SIGN", "signature of the logged-in user", false};
const OptionSpec kLookup{"lookup", "TEXT", "lookup text, passed to the central service unchanged", false};
const OptionSpec kSearch{"search", "TEXT", "search text of the central service-book request", false};
const OptionSpec kRestDir{"rest-dir", "DIR", "directory of the service-book client library SorvikRest", false};
const OptionSpec kMode{"mode", "TEXT", "synchronisation mode (empty: send pending values, then fetch)", false};

// Shared help text of the RegistreraSchema and RegistreraSchemaXY entries, which also share
// RunRegistration.
const std::string kRegistration =
    "Registers a service schedule for a sold serial-numbered item without the central\n"
    "service and shows the service book window.";
const std::string kServiceBook =
    "Synchronises with the central service book and shows the service book window of the\n"
    "item searched for.";

// Where the library looks for its marker files (the running program's directory), for the help.
std::string ProgramDirectory() { return Cp1252ToUtf8(ProgramPath()); }

// A window position is given whole or not at all.
bool HasPosition(const EntryArguments& a) {
    // Giving exactly one of the two is a usage error. For example, "--left 10" alone throws,
    // neither returns false, and both return true.
    if (a.Has("left") != a.Has("top")) throw UsageError("--left and --top go together");
    return a.Has("left");
}

// Serves both registration entries. The library call is chosen by whether a position was given,
// not by the command name, so register-schema with --left and --top calls RegistreraSchemaXY.
void RunRegistration(VandrelSession* s, const EntryArguments& a) {
    if (HasPosition(a))
        RegistreraSchemaXY(kNoWindow, s, a.Text("object").c_str(), a.Text("sign").c_str(), a.Int("left"), a.Int("top"));
    else
        RegistreraSchema(kNoWindow, s, a.Text("object").c_str(), a.Text("sign").c_str());
}

// Serves both service-book entries in the same way as RunRegistration. A position selects
// ServiceBookXY whichever of the two names was used.
void RunServiceBook(VandrelSession* s, const EntryArguments& a) {
    if (HasPosition(a))
        ServiceBookXY(kNoWindow, s, a.Text("lookup").c_str(), a.Text("search").c_str(), nullptr,
                      a.Text("sign").c_str(), a.Text("rest-dir").c_str(), a.Text("mode").c_str(),
                      a.Int("left"), a.Int("top"));
    else
        ServiceBook(kNoWindow, s, a.Text("lookup").c_str(), a.Text("search").c_str(), nullptr,
                    a.Text("sign").c_str(), a.Text("rest-dir").c_str(), a.Text("mode").c_str());
}

// Entries are pushed in this order, which is the order EntryCommands returns them and
// FindEntryCommand searches them.
std::vector<EntryCommand> MakeEntryCommands() {
    std::vector<EntryCommand> c;
    c.push_back({"ExportItems", "items", "item file laid out by an export definition",
                 "Writes one line per article, with the columns, separators and formats of the\n"
                 "export definition EXPORT/NAME/utdata.txt in the host directory.",
                 {kHostDir, kDefinition, kOutFile}, "out",
                 [](VandrelSession* s, const EntryArguments& a) {
                     // The host directory comes from HostDirectory() rather than Text("host-dir"),
                     // so EntryArguments decides its value when --host-dir is left out.
                     ExportItems(kNoWindow, s, a.HostDirectory().c_str(), a.Text("definition").c_str(),
                                 a.Text("out").c_str());
                 }});
    c.push_back({"ExportSales", "sales", "sold and returned lines of a period, by export definition",
                 "Writes the sold and returned lines of a date range, laid out by the export\n"
                 "definition EXPORT/NAME/utdata.txt in the host directory.",
                 {kHostDir, kDefinition, kOutFile, kFromOptional, kToOptional}, "out",
                 [](VandrelSession* s, const EntryArguments& a) {
                     // from and to may be empty here, because kFromOptional and kToOptional let
                     // them be left out. The help says the dates are then asked for.
                     ExportSales(kNoWindow, s, a.HostDirectory().c_str(), a.Text("definition").c_str(),
                                 a.Text("out").c_str(), a.Text("from").c_str(), a.Text("to").c_str());
                 }});
    c.push_back({"ExportSalesPerDay", "sales-per-day", "daily sales totals, by export definition",
                 "Writes daily totals of a date range, laid out by the export definition\n"
                 "EXPORT/NAME/utdata.txt in the host directory.",
                 {kHostDir, kDefinition, kOutFile, kFromOptional, kToOptional}, "out",
                 [](VandrelSession* s, const EntryArguments& a) {
                     ExportSalesPerDay(kNoWindow, s, a.HostDirectory().c_str(), a.Text("definition").c_str(),
                                       a.Text("out").c_str(), a.Text("from").c_str(), a.Text("to").c_str());
                 }});
    c.push_back({"ExportInvoiceVismaCollector", "invoice-visma", "one invoice as Visma Collector records",
                 "Writes one customer invoice as the semicolon records of Visma Collector. An invoice\n"
                 "that is not there (or has no customer) writes no file.\n"
                 "When the file vandrel.txt exists in the program's directory, the invoice statement\n"
                 "is written to it. The program's directory is " + ProgramDirectory() + ".",
                 {{"invoice", "N", "running number of the invoice (Faktura.LopNr)", true},
                  {"start-text", "TEXT", "text after \"S0;0;\" in the start record", false},
                  kOutFile},
                 "out",
                 [](VandrelSession* s, const EntryArguments& a) {
                     // The invoice number is passed on as the text given. This file does not check
                     // that it is a number.
                     ExportInvoiceVismaCollector(kNoWindow, s, a.Text("invoice").c_str(),
                                                 a.Text("start-text").c_str(), a.Text("out").c_str());
                 }});
    c.push_back({"ExportInvoices_XML_Extenda", "invoices-extenda", "invoices of a period as Extenda XML",
                 "Writes the invoices of a date range as one XML file for Extenda.\n"
                 "\n"
                 "Marker files are looked for in the program's directory, " + ProgramDirectory() + ":\n"
                 "  XML_INVOICE.TXT         invoice running numbers (Faktura.LopNr), one a line: only\n"
                 "                          those invoices are written, whatever their date; the file\n"
                 "                          is deleted once the output file has been written\n"
                 "  XML_INVOICE_DETAIL.TXT  each invoice lists its lines instead of its VAT breakdown\n"
                 "A file LOGG.TXT in the current directory writes each invoice-line statement to\n"
                 "sql.txt in the program's directory.",
                 {{"register", "N", "cash register number (written as an attribute)", true},
                  {"from", "DATE", "first invoice date, e.g. 2024-01-01 (not needed when XML_INVOICE.TXT lists the invoices)", false},
                  {"to", "DATE", "last invoice date", false}, kOutFile},
                 "out",
                 [](VandrelSession* s, const EntryArguments& a) {
                     // The output path comes last here, after the dates, unlike in ExportSales,
                     // where it comes before them.
                     ExportInvoices_XML_Extenda(kNoWindow, s, a.Text("register").c_str(), a.Text("from").c_str(),
                                                a.Text("to").c_str(), a.Text("out").c_str());
                 }});
    c.push_back({"ExportSAFT", "saft", "Norwegian SAF-T Cash Register file of a period",
                 "Writes the SAF-T Cash Register audit file (XML) of a date range.\n"
                 "With --schema-strict the file validates against the official schema.",
                 {kFrom, kTo, kOutFile, {"schema-strict", "", "write a file that validates against the official schema", false},
                  {"per-receipt", "", "read each receipt with statements of its own (the slow reference reading)", false}},
                 "out",
                 [](VandrelSession* s, const EntryArguments& a) {
                     // Both switches are set on every run, to 0 when the flag is absent, so a
                     // value from an earlier call in the same process does not carry over to this
                     // export.
                     VandrelSetSaftSchemaStrict(a.Has("schema-strict") ? 1 : 0);
                     VandrelSetSaftPerReceiptReading(a.Has("per-receipt") ? 1 : 0);
                     ExportSAFT(kNoWindow, s, nullptr, a.Text("from").c_str(), a.Text("to").c_str(),
                                a.Text("out").c_str());
                 }});
    // The plain name takes the optional position pair and the XY name the required pair. Both run
    // RunRegistration, so the position decides the call.
    c.push_back({"RegistreraSchema", "register-schema", "service schedule of a sold item, locally",
                 kRegistration, {kObject, kSign, kLeftOptional, kTopOptional}, "", RunRegistration, true});
    c.push_back({"RegistreraSchemaXY", "register-schema-xy", "as register-schema, at a window position",
                 kRegistration, {kObject, kSign, kLeft, kTop}, "", RunRegistration, true});
    c.push_back({"ServiceBook", "service-book", "service book of the central service",
                 kServiceBook, {kLookup, kSearch, kSign, kRestDir, kMode, kLeftOptional, kTopOptional}, "",
                 RunServiceBook});
    c.push_back({"ServiceBookXY", "service-book-xy", "as service-book, at a window position",
                 kServiceBook, {kLookup, kSearch, kSign, kRestDir, kMode, kLeft, kTop}, "", RunServiceBook});
    // No options and no output option, because the entry point is called with nullptr for its last
    // two arguments.
    c.push_back({"ExportDigitalReceipt", "digital-receipt", "shows the export window; writes nothing",
                 "Shows the export window and closes it again; it reads and writes nothing.", {}, "",
                 [](VandrelSession* s, const EntryArguments&) { ExportDigitalReceipt(kNoWindow, s, nullptr, nullptr); }});
    c.push_back({"ShowPeopleCounter", "people-counter", "visitor statistics window",
                 "Shows the people-counter statistics of the shop's door counters.", {}, "",
                 [](VandrelSession* s, const EntryArguments&) { ShowPeopleCounter(kNoWindow, s, nullptr); }});
    c.push_back({"ExportXMLJournal", "journal", "Swedish journal-memory file of a period",
                 "Writes the journal-memory export (XML) of a date range for one register.",
                 {kFrom, kTo, kOutFile, {"terminal", "N", "terminal number of the requesting register", true, true},
                  {"model-family", "TEXT", "register model family (a Sharp family names the model by its code)", false},
                  {"model-code", "TEXT", "register model code", false},
                  {"per-receipt", "", "read each receipt with statements of its own (the slow reference reading)", false}},
                 "out",
                 [](VandrelSession* s, const EntryArguments& a) {
                     // As with SAF-T, the model and the reading switch are set before each export,
                     // and the switch is reset to 0 when --per-receipt is absent.
                     VandrelSetJournalModel(a.Text("model-family").c_str(), a.Text("model-code").c_str());
                     VandrelSetJournalPerReceiptReading(a.Has("per-receipt") ? 1 : 0);
                     ExportXMLJournal(kNoWindow, s, nullptr, a.Text("from").c_str(), a.Text("to").c_str(),
                                      a.Text("out").c_str(), a.Int("terminal"));
                 }});
    c.push_back({"PurplyExportTransactions", "purply", "receipt texts for Purply (JSON)",
                 "Writes one JSON text per receipt of a date range for the Purply service, all of\n"
                 "them in one JSON array (UTF-8).",
                 {kFrom, kTo, {"location", "ID", "location identifier", true},
                  {"system", "ID", "system identifier", true}, kOutFile},
                 "out",
                 [](VandrelSession* s, const EntryArguments& a) {
                     // The output path reaches the Purply export through this setter, not through
                     // an argument, so it is set before the call.
                     VandrelSetPurplyOutputPath(a.Text("out").c_str());
                     PurplyExportTransactions(kNoWindow, s, a.Text("from").c_str(), a.Text("to").c_str(), nullptr,
                                              a.Text("location").c_str(), a.Text("system").c_str());
                 }});
    return c;
}

}  // namespace

// A function-local static, initialised once on the first call, that lives to the end of the
// program. Pointers returned by FindEntryCommand therefore stay valid.
const std::vector<EntryCommand>& EntryCommands() {
    static const std::vector<EntryCommand> commands = MakeEntryCommands();
    return commands;
}

// Matches the entry-point name or the alias exactly, with case counted, and the first match in
// table order wins. An empty alias is skipped. Returns nullptr when nothing matches.
const EntryCommand* FindEntryCommand(const std::string& name) {
    for (const EntryCommand& c : EntryCommands())
        if (c.entryPoint == name || (!c.alias.empty() && c.alias == name)) return &c;
    return nullptr;
}

}  // namespace vandrel::cli
