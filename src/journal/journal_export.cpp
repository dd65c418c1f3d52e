/*
 * Writes the journal export file. ExportXMLJournal fixes the period in a JournalContext, prepares
 * the day report tables, takes one read snapshot, and writes through a JournalWriter into an
 * AtomicOutputFile. The opening element fills the context fields (user, version, model text,
 * registers, company) that the later sections read. Every section runs through RunStep, so a
 * failing one keeps its lines, closes what it opened and is followed by an error event while the
 * export goes on. Registrations follow a fixed order: register events, X then Z day reports,
 * article events, pro forma receipts, then the receipt modes sharing one reader.
 */
#include "journal/journal_export.h"

#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "common/dates.h"
#include "common/output_file.h"
#include "host/period_check.h"
#include "common/text.h"
#include "journal/journal_context.h"
#include "journal/journal_sections.h"
#include "journal/journal_writer.h"
#include "journal/receipt_reader.h"
#include "db/session.h"
#include "saft/saft_export.h"
#include "saft/saft_sql.h"

namespace vandrel::journal {

using saft::OpenQuery;
using saft::SqlNumber;

// Function-local static: created on first call, then the same object for every caller, so a
// setting changed through it is what the day reports and the receipt reader see later.
JournalSettings& Settings() {
    static JournalSettings settings;
    return settings;
}

// The family matches when it contains the searched text anywhere; then the model code gets an "S "
// prefix, e.g. code "A207" gives "S A207". Any other family, an empty one included, gives the
// fixed text.
std::string ModelText(const JournalSettings& settings) {
    if (settings.modelFamily.find("Sharp") != std::string::npos) return "S " + settings.modelCode;
    return "Pellox";
}

namespace {
// Null unless the column currently holds a date-time, so the callers fall back to the column's
// plain text.
const db::DateTime* DateTimeOf(const db::Query& q, std::string_view column) {
    const db::Value& v = q.FieldByName(column).AsVariant();
    return v.type == db::Value::Type::DateTime ? &v.dateTime : nullptr;
}
}  // namespace

// A date-time becomes zero-padded "YYYY-MM-DD"; any other value passes through as its text.
std::string DateText(const db::Query& q, std::string_view column) {
    const db::DateTime* d = DateTimeOf(q, column);
    if (!d) return q.AsString(column);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d->year, d->month, d->day);
    return text;
}

// Same as DateText with the time appended after a space, each field zero-padded to two digits.
std::string TimestampText(const db::Query& q, std::string_view column) {
    const db::DateTime* d = DateTimeOf(q, column);
    if (!d) return q.AsString(column);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", d->year, d->month, d->day,
                  d->hour, d->minute, d->second);
    return text;
}

// Setting 418 of the register. When there is no row, reading Value throws and the result is empty.
std::string RegisterSerial(TF_Vandrel& window, const std::string& terminal) {
    auto& q = window.qu_Slask3;
    OpenQuery(q, {"select * from Settings where No = 418",
                  "And terminalID = " + SqlNumber(terminal, "Terminal id")});
    std::string serial;
    try {
        serial = q.AsString("Value");
    } catch (const std::exception&) {
        serial.clear();  // no setting for this register
    }
    q.Close();
    return serial;
}

namespace {

// The newest value of a column of the event log for an event of a register; empty on any
// failure.
std::string LatestHistoryValue(TF_Vandrel& window, const std::string& column, int status,
                               const std::string& terminal, const std::string& eventName) {
    // "top 1" with descending LopNr takes the newest matching row. No row, or a failing statement,
    // gives an empty text.
    try {
        auto& q = window.qu_Slask;
        OpenQuery(q, {"Select top 1 " + column + " from Historik H, HistorikData HD",
                      "Where HD.Lopnr = H.LopNrData", "And H.Status = " + std::to_string(status),
                      "And H.TerminalID = " + terminal, "And HD.Handelse = " + SqlQuoted(eventName),
                      "order by H.LopNr Desc"});
        std::string value = q.AsString(column);
        q.Close();
        return value;
    } catch (const std::exception&) {
        return {};
    }
}

// The serial number of the control unit that signed the register's latest receipt of the
// period; "NA, Backoffice?" when it cannot be found out.
std::string ControlUnitSerial(TF_Vandrel& window, const JournalContext& ctx,
                              const std::string& terminal) {
    // The newest control row of the register whose receipt was sold in the period. No row gives an
    // empty text, while a failing statement gives the fallback text instead.
    try {
        auto& q = window.qu_Slask3;
        OpenQuery(q, {"select Top 1 F.*, FCU.*, FU.SN From ForsControl F",
                      "Left outer join ForsControlFU FCU on (FCU.LopNr_FC = F.LopNr)",
                      "Left outer join FiscalUnit FU on (FU.LopNr = FCU.LopNr_FU)",
                      "Where TerminalID = " + SqlNumber(terminal, "Terminal id") +
                          " and ForsNr in (Select Forsnr from Varuforsalj where Datum >= '" +
                          ctx.startSql + "'" + " and Datum <= " + "'" + ctx.endSql + "'" + ")",
                      "Order by F.LopNr desc"});
        std::string serial = q.Eof() ? std::string() : q.AsString("SN");
        q.Close();
        return serial;
    } catch (const std::exception&) {
        return "NA, Backoffice?";
    }
}

// Local time of the machine, no zone in the text; localtime_r is the POSIX re-entrant form.
std::string LocalTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// <InledandeElement>: who exports, when, which period, which registers; fills the context.
void WriteOpeningElement(JournalWriter& out, TF_Vandrel& window, JournalContext& ctx) {
    // The user comes from the newest XMLJournal event (status 14) of the requesting register; the
    // counter restarts here, so each export numbers its events afresh.
    out.Start("InledandeElement");
    ctx.userId = LatestHistoryValue(window, "AnvID", 14, ctx.terminal, "XMLJournal");
    out.ResetEventCounter();

    auto& q = window.qu_Slask;
    // Any failure, an empty or non-numeric user id included, leaves both name and sign empty, so
    // the login element reads "()".
    try {
        OpenQuery(q, {"Select * from Anvandare where ID = " + SqlNumber(ctx.userId, "User id")});
        ctx.userName = q.AsString("AnvNamn");
        ctx.userSign = q.AsString("Sign");
    } catch (const std::exception&) {
        ctx.userName.clear();
        ctx.userSign.clear();
    }

    // Outside any try: a failure here ends the opening element, and RunStep closes it and adds the
    // error event.
    OpenQuery(q, {"select * from VersionInfo order by programversion desc"});
    ctx.versionText = "38.5 ";
    // The first row, i.e. the highest program version, goes after the fixed prefix; without a row
    // the text keeps its trailing space.
    try {
        ctx.versionText += q.AsString("Programversion");
    } catch (const std::exception&) {
        // No version row: the prefix alone.
    }
    q.Close();

    ctx.registerDesignation = "Ulmar AB Sorvik";
    ctx.modelText = ModelText(Settings());
    // Registers of the period; each gets its own entry in the register system list below.
    ctx.terminals = saft::TerminalList(window, ctx.startSql, ctx.endSql, true);

    out.Element("InloggadAnvandareVidExportAvDataFranJournalminnet",
                ctx.userSign + "(" + ctx.userName + ")");
    out.Element("BeteckningPaDetKassaregisterSomExportAvDataFranJournalminnetSkerIfran",
                ctx.registerDesignation);
    out.Element("TidpunktForNarExportAvDataFranJournalminnetSker", LocalTimestamp());
    out.Start("ValdPeriodForExportAvDataFranJournalminne");
    out.Element("ValdStarttidpunktForExportAvDataFranJournalminnet", ctx.start);
    out.Element("ValdSluttidpunktForExportAvDataFranJournalminnet", ctx.end);
    out.End("ValdPeriodForExportAvDataFranJournalminne");
    out.Start("BeteckningPaValdaKassaregisterForExportAvDataFranJournalminnenLISTA");
    // One entry holding the model text, whatever the number of registers.
    out.Element("BeteckningPaValtKassaregisterForExportAvDataFranJournalminnet", ctx.modelText);
    out.End("BeteckningPaValdaKassaregisterForExportAvDataFranJournalminnenLISTA");

    out.Start("InformationOmForetaget");
    // Guarded on its own, so a failing company read still closes InformationOmForetaget. The
    // company fields then stay empty, and the day reports write them empty too.
    Guarded(out, [&] {
        OpenQuery(q, {"select Namn, Ort, BesAdr, PostNr, OrgNr, LicensKodFaxmodul from Foretag"});
        ctx.companyName = StripDisallowedChars(q.AsString("Namn"));
        ctx.orgNumber = q.AsString("OrgNr");
        ctx.salesAddress = StripDisallowedChars(q.AsString("BesAdr") + " " + q.AsString("PostNr") +
                                                " " + q.AsString("Ort"));
        out.Element("OrganisationsnummerEllerPersonnummer", ctx.orgNumber);
        out.Element("ForetagetsNamn", ctx.companyName);
        out.Element("NamnPaVerksamheten", q.AsString("LicensKodFaxmodul"));
        out.Element("DenAdressDarForsaljningSker", ctx.salesAddress);
        q.Close();
    });
    out.End("InformationOmForetaget");

    out.Start("KassaregistersystemLISTA");
    // Both serial lookups use qu_Slask3, so they do not disturb q, which is closed by now.
    for (const std::string& t : ctx.terminals) {
        out.Start("Kassaregistersystemet");
        out.Element("TillverkningsnummerForKassaregistret", RegisterSerial(window, t));
        out.Element("ModellbeteckningForKassaregistret", ctx.modelText);
        out.Element("ModellEllerProgramForKassaregistret", ctx.modelText);
        out.Element("VersionsnummerForKassaregistret", ctx.versionText);
        out.Element("Kassabeteckning", TerminalText(t));
        out.Element("TillverkningsnummerForKontrollenheten", ControlUnitSerial(window, ctx, t));
        out.Element("TillverkningsnummerForKontrollsystemet", "");
        out.End("Kassaregistersystemet");
    }
    out.End("KassaregistersystemLISTA");
    out.End("InledandeElement");
}

// One step of the driver: a section guarded by itself. When it fails, its lines stay, the
// elements it left open are closed, and an error event with its search text follows.
void RunStep(JournalWriter& out, const char* searchText, const std::function<void()>& section) {
    // Guarded returns false when the section threw; only then does the error event follow the
    // closed elements.
    if (!Guarded(out, section)) out.ErrorEvent(searchText);
}

void WriteRegistrations(JournalWriter& out, TF_Vandrel& window, const JournalContext& ctx,
                        bool cashReceipts) {
    struct EventStep {
        RegisterEvent kind;
        const char* searchText;
    };
    static constexpr EventStep kRegisterSteps[] = {
        {RegisterEvent::Start, "Getting Kassaregister start"},
        {RegisterEvent::Stop, "Getting Kassaregister stop"},
        {RegisterEvent::Logout, "Getting Kassaregister utloggning"},
        {RegisterEvent::Login, "Getting Kassaregister inloggning"},
        {RegisterEvent::Clear, "Getting Kassaregister clear"},
        {RegisterEvent::DrawerOpened, "Getting Kassaregister OppnaKassaladaVidNollforsaljning"},
        {RegisterEvent::ParkingOpened, "Getting Kassaregister OppnaParkering"},
        {RegisterEvent::ParkingClosed, "Getting Kassaregister StangaParkering"},
        {RegisterEvent::ChangeFund, "Getting Kassaregister forandradVaxelkassa"},
        {RegisterEvent::OtherReport, "Getting Kassaregister ovrigRapport"},
        {RegisterEvent::PriceEnquiry, "Getting Kassaregister StallaPrisforfragan"},
        {RegisterEvent::BackToNormal, "Getting Kassaregister XMLJournal_StallaOmTillNormallage"},
    };
    // Each kind of register event is its own step, so one kind that fails does not stop the next.
    for (const EventStep& step : kRegisterSteps)
        RunStep(out, step.searchText, [&] { WriteRegisterEvents(out, window, ctx, step.kind); });

    // Both kinds of day report carry the same search text.
    for (DayReportKind kind : {DayReportKind::X, DayReportKind::Z})
        RunStep(out, "Getting Kassaregister XMLJournal_Xdagrapport",
                [&] { WriteDayReports(out, window, ctx, kind); });

    struct ArticleStep {
        ArticleEvent kind;
        const char* searchText;
    };
    static constexpr ArticleStep kArticleSteps[] = {
        {ArticleEvent::Register, "Getting Kassaregister RegistreraArtikel"},
        {ArticleEvent::Change, "Getting Kassaregister AndraRegistreraArtikel"},
        {ArticleEvent::Delete, "Getting Kassaregister RaderaRegistreradArtikel"},
        {ArticleEvent::Park, "Getting Kassaregister ParkeraRegistreradArtikel"},
        {ArticleEvent::ChangeParked, "Getting Kassaregister AndraParkeradArtikel"},
        {ArticleEvent::DeleteParked, "Getting Kassaregister RaderaParkeradArtikel"},
        {ArticleEvent::MoveParked, "Getting Kassaregister FlyttaParkeradArtikel"},
    };
    // Read once, outside the steps, and shared by all seven article steps.
    ArticleNames eventNames = ArticleEventNames(window, ctx);
    for (const ArticleStep& step : kArticleSteps)
        RunStep(out, step.searchText, [&] { WriteArticleEvents(out, window, ctx, step.kind, eventNames); });
    RunStep(out, "Getting Kassaregister Proformakvitton",
            [&] { WriteProFormaReceipts(out, window, ctx); });

    // One reader for every mode: the sets read for the receipts serve the copies and returns.
    const std::unique_ptr<ReceiptReader> reader = MakeReceiptReader(window, ctx, Settings().perReceiptReading);
    // The company's flag says whether its receipts are real sales or training.
    if (cashReceipts)
        RunStep(out, "Getting Kassaregister kvitton",
                [&] { WriteReceipts(out, window, ctx, ReceiptMode::Cash, *reader); });
    else
        RunStep(out, "Getting Kassaregister Ovningkvitton",
                [&] { WriteReceipts(out, window, ctx, ReceiptMode::Training, *reader); });
    // Copies and returns are written whatever the flag, all through the same reader.
    RunStep(out, "Getting Kassaregister Kopiakvitton",
            [&] { WriteReceipts(out, window, ctx, ReceiptMode::Copy, *reader); });
    RunStep(out, "Getting Kassaregister Returkvitton",
            [&] { WriteReceipts(out, window, ctx, ReceiptMode::Return, *reader); });
    RunStep(out, "Getting Kassaregister Returkvitton kopior",
            [&] { WriteReceipts(out, window, ctx, ReceiptMode::ReturnCopy, *reader); });
}

}  // namespace

void ExportXMLJournal(TF_Vandrel& window, const std::string& startDate, const std::string& endDate,
                      const std::string& outputPath, std::int32_t terminal) {
    JournalContext ctx;
    ctx.start = startDate;
    ctx.end = endDate;
    // A bound that is no date stops the export before anything is read or written.
    ctx.startSql = PeriodDateForSql(startDate);
    ctx.endSql = PeriodDateForSql(endDate);
    // The requesting register as a number text; the opening element's user lookup compares it
    // unquoted.
    ctx.terminal = std::to_string(terminal);
    // Runs before the output file is created, so nothing is written yet.
    WarnAboutRowsThePeriodMisses(window, db::ReceiptTables(), ctx.startSql, ctx.endSql);

    // The day report tables must exist before WriteDayReports queries them.
    saft::EnsureDayReportTables(window);
    // The file is one consistent state of the shop, however long the tills go on selling.
    db::ReadSnapshot snapshot(*db::ResolveDatabase("Database"));
    auto& q = window.qu_Slask;
    OpenQuery(q, {"Select DLR from Foretag"});
    // An empty result gives an empty flag, which selects training receipts.
    const std::string dlr = q.Eof() ? std::string() : q.AsString("DLR");
    q.Close();

    // The writer writes to the file's stream; nothing is committed until the last line.
    AtomicOutputFile file(outputPath);
    JournalWriter out(file.stream());
    // Written as a raw line, ahead of the first element.
    out.Line("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>");
    out.Start("ExportAvJournalminne");
    // If this step fails, the context fields it had not set yet stay empty for every later
    // section.
    RunStep(out, "Getting start elements", [&] { WriteOpeningElement(out, window, ctx); });
    out.Start("Registreringar");
    // Only the exact flag "J" selects cash receipts; any other value, empty included, selects
    // training receipts.
    WriteRegistrations(out, window, ctx, dlr == "J");
    out.End("Registreringar");
    out.End("ExportAvJournalminne");
    // Reached only when nothing above threw out of the function.
    file.Commit();
}

}  // namespace vandrel::journal
