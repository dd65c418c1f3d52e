// The register events of the journal: starts and stops, logins and logouts, the clear key,
// the drawer opened without a sale, parked sales, the change fund, other reports, price
// enquiries and the return to normal mode. One event per logged row, in the order of its
// statement; the kinds follow the driver's order, not time order.
#include <string>
#include <vector>

#include "common/text.h"
#include "journal/journal_sections.h"
#include "saft/saft_sql.h"

namespace vandrel::journal {

using saft::OpenQuery;

namespace {

// These are the three select heads. The two that read HD.Handelse need kEventNameJoin in the
// statement. Only the other-report head adds Amount and Amount2.
const char* const kSelect = "select H.LopNr, H.Datum, H.Klockslag, H.TerminalID, A.Sign from Historik H";
const char* const kSelectWithEventName =
    "select HD.Handelse, H.LopNr, H.Datum, H.Klockslag, H.TerminalID,  A.Sign from Historik H";
const char* const kSelectOtherReport =
    "select HD.Handelse, H.LopNr, H.Datum, H.Klockslag, H.TerminalID, H.Amount, H.Amount2, A.Sign from Historik H";
// A left outer join, so a row whose user is missing still yields an event, with Sign read from no
// matching user.
const char* const kUserJoin = "Left outer join Anvandare A on (A.ID = H.AnvID)";
const char* const kEventNameJoin = "Left outer join HistorikData HD on (HD.LopNr = H.LopNrData)";

// Builds a selection from a status and an event name. For example, EventOfName(15, "Start") gives
// "Where  H.Status=15 and H.LopNrdata in (Select LopNr from HistorikData where Handelse =
// 'Start')". The name is placed between quotes as is, and every caller passes a fixed literal.
std::string EventOfName(int status, const char* name) {
    return "Where  H.Status=" + std::to_string(status) +
           " and H.LopNrdata in (Select LopNr from HistorikData where Handelse = '" + name + "')";
}

// A history statement: select line, the user join, (the event-name join,) the selection,
// the period and the order.
std::vector<std::string> HistoryStatement(const JournalContext& ctx, const char* select,
                                          bool eventNameJoin, const std::string& selection) {
    // The selection carries the Where, so the period line comes after it and the order clause
    // comes last. The event-name join must come before the selection because the selection may
    // refer to HD.
    std::vector<std::string> lines = {select, kUserJoin};
    if (eventNameJoin) lines.emplace_back(kEventNameJoin);
    lines.push_back(selection);
    lines.push_back(ctx.PeriodLine("H.Datum"));
    // Ordering by LopNr gives the events of one kind in the order they were logged.
    lines.emplace_back("order by H.LopNr asc");
    return lines;
}

// Date + "T" + clock + ":00".
std::string EventTime(const db::Query& q, const char* clockColumn) {
    // The clock column is taken as hours and minutes and gets ":00" appended. A clock of "14:05"
    // gives the date, then "T14:05:00".
    return DateText(q, "Datum") + "T" + q.AsString(clockColumn) + ":00";
}

// Closes an event from the current row. The terminal, time and sign are read when the trailer is
// written, which is after the body.
void CloseEvent(JournalWriter& out, const db::Query& q, const char* clockColumn) {
    out.EventTrailer(TerminalText(q.AsString("TerminalID")), EventTime(q, clockColumn),
                     q.AsString("Sign"));
    out.EndEvent();
}

// One event per row whose body is an empty element.
void WriteEmptyElementEvents(JournalWriter& out, db::Query& q, const char* element,
                             const char* clockColumn) {
    for (; !q.Eof(); q.Next()) {
        // Read before the event opens, as a failing row ends the section.
        const std::string terminal = q.AsString("TerminalID");
        const std::string when = EventTime(q, clockColumn);
        const std::string sign = q.AsString("Sign");
        out.StartEvent();
        out.EmptyElement(element);
        out.EventTrailer(TerminalText(terminal), when, sign);
        out.EndEvent();
    }
    // The query is closed after its last row so the shared query can be reopened for the next kind
    // or source.
    q.Close();
}

// One event per row, each row guarded: a row that fails keeps what it wrote, closed, and
// the section goes on.
template <class Body>
void WriteGuardedEvents(JournalWriter& out, db::Query& q, Body&& body) {
    // The body reads the current row of q. CloseEvent then reads that same row with the clock
    // column fixed to Klockslag, so every guarded kind must select Klockslag, TerminalID and Sign.
    for (; !q.Eof(); q.Next()) {
        Guarded(out, [&] {
            out.StartEvent();
            body();
            CloseEvent(out, q, "Klockslag");
        });
    }
    q.Close();
}

// The parking id is the event name HD.Handelse, so the statement must include the event-name join.
void WriteParkingEvents(JournalWriter& out, db::Query& q, const char* element) {
    WriteGuardedEvents(out, q, [&] {
        out.Start(element);
        out.Element("IdentitetsbeteckningPaParkering", StripDisallowedChars(q.AsString("Handelse")));
        out.End(element);
    });
}

// The change fund, from three sources: sales records and ticket records of status 'U', and
// the withdrawals.
void WriteChangeFundEvents(JournalWriter& out, db::Query& q, const JournalContext& ctx) {
    // Each source is a statement plus the names of its clock and amount columns. Sales and ticket
    // records use SaldTid and UttagKassa; withdrawals use Klockslag and Belopp.
    struct Source {
        std::vector<std::string> lines;
        const char* clock;
        const char* amount;
    };
    // This period clause starts with "And" because it follows the Where of the first two selects.
    // The withdrawal source has no Where, so it builds its own clause starting with "Where".
    const std::string period = "And Datum >= '" + ctx.startSql + "'" + " and Datum <= " + "'" + ctx.endSql + "'";
    const Source sources[] = {
        {{"select * from Forsalj where Status = 'U' ", period, "order by LopNr asc"}, "SaldTid", "UttagKassa"},
        {{"select * from KassaBilj where Status = 'U' ", period, "order by ID asc"}, "SaldTid", "UttagKassa"},
        {{"select * from UttagKassa ",
          "Where Datum >= '" + ctx.startSql + "'" + " and Datum <= " + "'" + ctx.endSql + "'",
          "order by LopNr asc"},
         "Klockslag", "Belopp"},
    };
    // The sources are written one after another, so change-fund events come grouped by source
    // rather than interleaved by time.
    for (const Source& source : sources) {
        OpenQuery(q, source.lines);
        for (; !q.Eof(); q.Next()) {
            // Each row's amount is formatted with the pattern "0.00" and passed through
            // DecimalText. All fields are read before the event opens.
            const std::string amount = DecimalText(FormatAmount("0.00", q.AsFloat(source.amount)));
            const std::string terminal = q.AsString("TerminalID");
            const std::string when = EventTime(q, source.clock);
            const std::string sign = q.AsString("Sign");
            out.StartEvent();
            out.Start("ForandraVaxelkassa");
            out.Element("ForandringAvVaxelkassaISvenskaKronor", amount);
            // The foreign-currency part is always present, with an empty currency and an empty
            // amount.
            out.Start("ForandringAvVaxelkassaIUtlandskValuta");
            out.Element("UtlandskValuta", "");
            out.Element("BeloppIUtlandskValuta", "");
            out.End("ForandringAvVaxelkassaIUtlandskValuta");
            out.End("ForandraVaxelkassa");
            out.EventTrailer(TerminalText(terminal), when, sign);
            out.EndEvent();
        }
        q.Close();
    }
}

void WritePriceEnquiries(JournalWriter& out, db::Query& q, const JournalContext& ctx) {
    // Price enquiries are status 16 rows named StallaPrisforfragan. Amount3, cast to an integer,
    // finds the group. Amount, cast to an integer and then to text, is matched to the article's
    // Varukod, and Amount2 is the enquired price. A missing group or article leaves its texts read
    // from no row.
    OpenQuery(q, {"select HD.Handelse, H.LopNr, H.Datum, H.Klockslag, H.TerminalID, H.Amount, H.Amount2, "
                  "H.Amount3, A.Sign, VG.*, K.ArtikelNr, K.VaruBeskrivning, VG.Text from Historik H",
                  kUserJoin, kEventNameJoin,
                  "Left outer join Vargrupp VG on (VG.GruppID = CAST(H.Amount3 as INT))",
                  "Left outer join Konfektyr K on (K.Varukod = CAST(Cast(H.Amount as INT) as CHAR))",
                  "Where  H.Status=16", "And HD.Handelse = 'StallaPrisforfragan' ",
                  ctx.PeriodLine("H.Datum"), "order by H.LopNr asc"});
    WriteGuardedEvents(out, q, [&] {
        out.Start("StallaPrisforfragan");
        out.Element("NamnPaHuvudgrupp", StripDisallowedChars(q.AsString("Text")));
        out.Element("Artikelnummer", StripDisallowedChars(q.AsString("ArtikelNr")));
        out.Element("Artikelnamn", StripDisallowedChars(q.AsString("VaruBeskrivning")));
        out.Element("PrisPaEfterfragadArtikel", DecimalText(FormatAmount("0.00", q.AsFloat("Amount2"))));
        out.End("StallaPrisforfragan");
    });
}

}  // namespace

// Writes one kind of register event per call, all through window.qu_Slask. Each branch opens the
// query and hands it to a writer that closes it, so kinds must be written one at a time.
void WriteRegisterEvents(JournalWriter& out, TF_Vandrel& window, const JournalContext& ctx,
                         RegisterEvent kind) {
    auto& q = window.qu_Slask;
    // Uses the plain head without the event-name join, for kinds whose body needs no event name.
    auto history = [&](const std::string& selection) {
        OpenQuery(q, HistoryStatement(ctx, kSelect, false, selection));
    };
    switch (kind) {
        case RegisterEvent::Start:
            history(EventOfName(15, "Start"));
            return WriteEmptyElementEvents(out, q, "StartAvKassaregister", "Klockslag");
        case RegisterEvent::Stop:
            // Either alternative, each within the period.
            history("Where  ((H.Status=15 and H.LopNrdata in (Select LopNr from HistorikData where Handelse = 'Stopp') ) "
                    "or (H.LopNrdata in (Select LopNr from HistorikData where Handelse = 'Avslutat Sorvik') ))");
            return WriteEmptyElementEvents(out, q, "StoppAvKassaregister", "Klockslag");
        case RegisterEvent::Logout:
            history(EventOfName(15, "Logout"));
            return WriteEmptyElementEvents(out, q, "UtloggningUrKassaregister", "Klockslag");
        case RegisterEvent::Login:
            history(EventOfName(15, "Login"));
            return WriteEmptyElementEvents(out, q, "InloggningIKassaregister", "Klockslag");
        case RegisterEvent::Clear:
            // Clear key rows are chosen by status 1 alone, without an event name.
            history("Where  H.Status=1");
            return WriteEmptyElementEvents(out, q, "AnvandaClear", "Klockslag");
        case RegisterEvent::DrawerOpened:
            // The drawer openings come from their own table, with their own period clause and
            // their clock in column Tid.
            OpenQuery(q, {"select * From KLUT",
                          "Where Datum >= '" + ctx.startSql + "'" + " And Datum <= " + "'" + ctx.endSql + "'",
                          "order by LopNr asc"});
            return WriteEmptyElementEvents(out, q, "OppnaKassaladaVidNollforsaljning", "Tid");
        case RegisterEvent::ParkingOpened:
            // Opened parkings are status 17 and closed ones status 18, both joined for the event
            // name.
            OpenQuery(q, HistoryStatement(ctx, kSelectWithEventName, true, "Where  H.Status=17"));
            return WriteParkingEvents(out, q, "OppnaParkering");
        case RegisterEvent::ParkingClosed:
            OpenQuery(q, HistoryStatement(ctx, kSelectWithEventName, true, "Where  H.Status=18"));
            return WriteParkingEvents(out, q, "StangaParkering");
        case RegisterEvent::ChangeFund:
            return WriteChangeFundEvents(out, q, ctx);
        case RegisterEvent::OtherReport:
            // Other reports are status 13. The search parameter joins Amount and Amount2, so "1"
            // and "5" give "Period: 1-5".
            OpenQuery(q, HistoryStatement(ctx, kSelectOtherReport, true, "Where  H.Status=13"));
            return WriteGuardedEvents(out, q, [&] {
                out.Start("OvrigRapport");
                out.Element("NamnPaOvrigRapport", StripDisallowedChars(q.AsString("Handelse")));
                out.Element("Sokparameter", "Period: " + q.AsString("Amount") + "-" + q.AsString("Amount2"));
                out.End("OvrigRapport");
            });
        case RegisterEvent::PriceEnquiry:
            return WritePriceEnquiries(out, q, ctx);
        case RegisterEvent::BackToNormal:
            // The return to normal mode is status 15 with the name StallaOmTillNormallage, which
            // is also the element's name.
            history(EventOfName(15, "StallaOmTillNormallage"));
            return WriteEmptyElementEvents(out, q, "StallaOmTillNormallage", "Klockslag");
    }
}

}  // namespace vandrel::journal
