// The X (interim) and Z (closing) day reports of the journal: one element per report from
// the report tables the host fills when it prints one. Reports are no events: no Handelse,
// no id.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "common/text.h"
#include "journal/journal_sections.h"
#include "saft/saft_sql.h"

namespace vandrel::journal {

using saft::OpenQuery;
using saft::SqlNumber;

namespace {

// Report values are whole kronor: the stored value rounded, halves to even.
double WholeValue(const db::Query& q) { return std::nearbyint(q.AsFloat("Varde")); }

struct ReportRow {
    std::int64_t valueType;
    double value;
};

// The lists one report is written from, read afresh for every report.
struct DayReport {
    std::vector<ReportRow> rows;                                // every value type but 3800
    std::vector<std::pair<double, std::string>> otherPayments;  // value type 3800: value, name
    std::vector<std::pair<std::string, double>> mainGroups;     // name, value
    std::vector<std::pair<std::string, double>> vatTotals;      // rate text, amount
    std::string optionalMeansName;                               // the name of value type 9

    double Value(std::int64_t valueType) const {
        for (const ReportRow& row : rows)
            if (row.valueType == valueType) return row.value;
        return 0;
    }
    std::string V(std::int64_t valueType) const { return NumberText(Value(valueType)); }
};

// Runs a statement and reads its rows; a failure keeps the rows read so far.
template <class ReadRow>
void ReadGuarded(db::Query& q, const std::vector<std::string>& lines, ReadRow&& readRow) {
    try {
        OpenQuery(q, lines);
        for (; !q.Eof(); q.Next()) readRow();
    } catch (const std::exception&) {
        // What was read stays.
    }
    q.Close();
}

DayReport ReadReport(TF_Vandrel& window, const std::string& lopNr) {
    DayReport r;
    auto& q = window.qu_Details;
    ReadGuarded(q, {"Select VardeTyp, Varde, Note from Dagsrapportrader where LopNrRad = " + lopNr,
                    "And VardeTyp <> 3800", "Order by LopNr"},
                [&] { r.rows.push_back({q.AsInteger("VardeTyp"), WholeValue(q)}); });
    r.optionalMeansName.clear();
    ReadGuarded(q, {"Select RekvisTxt from System"},
                [&] { if (q.RecNo() == 1) r.optionalMeansName = q.AsString("RekvisTxt"); });
    if (r.optionalMeansName.empty()) r.optionalMeansName = "Valfritt betals\xE4tt, ej namngett";
    ReadGuarded(q, {"Select Varde, Note from Dagsrapportrader where LopNrRad = " + lopNr,
                    "And VardeTyp = 3800", "Order by LopNr"},
                [&] { r.otherPayments.emplace_back(WholeValue(q), q.AsString("Note")); });
    ReadGuarded(q, {"Select Varde, Extra from DagsRapportRaderBelopp where LopNrRad = " + lopNr,
                    "And Typ = 1", "Order by LopNr"},
                [&] { r.mainGroups.emplace_back(q.AsString("Extra"), WholeValue(q)); });
    // The type is selected too: it says whether the amount adds or subtracts VAT.
    ReadGuarded(q, {"Select Varde, Extra, Typ from DagsRapportRaderBelopp where LopNrRad = " + lopNr,
                    "And (Typ = 2 or Typ = 3 or Typ = 4 or Typ = 5)", "Order by LopNr"},
                [&] {
                    const std::string rate = q.AsString("Extra");
                    const double value = WholeValue(q);
                    const std::int64_t type = q.AsInteger("Typ");
                    auto entry = r.vatTotals.begin();
                    while (entry != r.vatTotals.end() && entry->first != rate) ++entry;
                    if (entry == r.vatTotals.end()) entry = r.vatTotals.insert(entry, {rate, 0.0});
                    entry->second += (type == 2 || type == 4) ? value : -value;
                });
    return r;
}

void WritePaymentMeans(JournalWriter& out, const std::string& name, double value) {
    out.Start("TotalForsaljningssummaPerBetalningsmedel");
    out.Element("Betalningsmedel", name);
    out.Element("ForsaljningssummaPerBetalningsmedel", NumberText(value));
    out.End("TotalForsaljningssummaPerBetalningsmedel");
}

void WriteReportBody(JournalWriter& out, const DayReport& r) {
    out.Element("TotalForsaljningssumma", r.V(10));
    out.Start("TotalaForsaljningssummorForOlikaHuvudgrupperLISTA");
    if (!r.mainGroups.empty()) {
        out.Start("TotalForsaljningssummaForOlikaHuvudgrupper");
        for (const auto& [name, value] : r.mainGroups) {
            out.Element("NamnPaHuvudgrupp", name);
            out.Element("TotalForsaljningssummaForHuvudgrupp", NumberText(value));
        }
        out.End("TotalForsaljningssummaForOlikaHuvudgrupper");
    }
    out.End("TotalaForsaljningssummorForOlikaHuvudgrupperLISTA");

    out.Start("MervardesskattPaOlikaSkattesatserLISTA");
    if (!r.vatTotals.empty()) {
        out.Start("MervardesskattPerSkattesats");
        for (const auto& [rate, amount] : r.vatTotals) {
            out.Element("Mervardesskattesats", DecimalText(rate));
            out.Element("TotaltMervardesskattebeloppPerSkattesats", NumberText(amount));
        }
        out.End("MervardesskattPerSkattesats");
    }
    out.End("MervardesskattPaOlikaSkattesatserLISTA");

    out.Element("VaxelkassansBeloppISvenskaKronor", r.V(8));
    out.Element("AntalSaldaVaror", r.V(39));
    out.Element("AntalKassakvitton", r.V(20));
    out.Element("AntalKassaladoppningar", r.V(21));
    out.Element("AntalKvittokopior", r.V(22));
    out.Element("TotaltBeloppPaKvittokopior", r.V(23));

    out.Start("TotalaForsaljningssummorPerBetalningsmedelLISTA");
    const std::pair<std::int64_t, std::string> fixedMeans[] = {
        {1, "Kontant"},        {2, "Kortbetalning"},  {4, "Presentkort"}, {9, r.optionalMeansName},
        {11, "Handpenning in"}, {12, "Handpenning ut"}, {16, "Fakturerat"},
    };
    for (const auto& [valueType, name] : fixedMeans)
        if (r.Value(valueType) != 0) WritePaymentMeans(out, name, r.Value(valueType));
    for (const auto& [value, name] : r.otherPayments) WritePaymentMeans(out, name, value);
    out.End("TotalaForsaljningssummorPerBetalningsmedelLISTA");

    out.Element("AntalReturer", r.V(26));
    out.Element("ReturernasBelopp", r.V(27));
    out.Element("RabatternasBelopp", r.V(7));
    out.Element("AntalOvrigaRegistreringarSomMinskatDagensForsaljningsbelopp", r.V(31));
    out.Element("TotaltBeloppAvOvrigaRegistreringarSomMinskatDagensForsaljningsbelopp", r.V(32));
    out.Element("AntalOavslutadeForsaljningar", r.V(29));
    out.Element("TotaltBeloppAvOavslutadeForsaljningar", r.V(30));
    out.Element("GrandTotalForsaljning", r.V(35));
    out.Element("GrandTotalRetur", r.V(36));
    out.Element("GrandTotalNetto", r.V(37));
}

}  // namespace

void WriteDayReports(JournalWriter& out, TF_Vandrel& window, const JournalContext& ctx,
                     DayReportKind kind) {
    const bool z = kind == DayReportKind::Z;
    const char* element = z ? "Zdagrapport" : "Xdagrapport";
    auto& q = window.qu_Slask;
    OpenQuery(q, {z ? "Select * from Dagsrapport where SubString(Funktion,1,1) = 'Z' "
                    : "Select * from Dagsrapport where SubString(Funktion,1,1) = 'X' ",
                  "And Rubrik >= '" + ctx.startSql + "'" + " and Rubrik <= " + "'" + ctx.endSql + "'",
                  "Order by LopNr"});
    for (; !q.Eof(); q.Next()) {
        // Each report guarded as a whole: one that fails is closed where it stopped.
        Guarded(out, [&] {
            const std::string lopNr = SqlNumber(q.AsString("LopNr"), "Report number");
            const std::string terminal = q.AsString("TerminalID");
            out.Start(element);
            out.Element("ForetagetsNamn", ctx.companyName);
            out.Element("OrganisationsnummerEllerPersonnummer", ctx.orgNumber);
            out.Element("DatumOchKlockslagNarRapportFramstalls",
                        DateText(q, "Datum") + "T" + q.AsString("Tid"));
            if (z) out.Element("LopnummerForZdagrapport", GetField(q.AsString("Funktion"), 2, ';'));
            out.Element("Kassabeteckning", TerminalText(terminal));
            if (z) {
                out.Element("TillverkningsnummerForKassaregistret", RegisterSerial(window, terminal));
                out.Element("ModellbeteckningForKassaregistret", ctx.modelText);
                out.Element("ModellEllerProgramForKassaregistret", ctx.modelText);
                out.Element("VersionsnummerForKassaregistret", ctx.versionText);
            }
            WriteReportBody(out, ReadReport(window, lopNr));
            out.End(element);
        });
    }
    q.Close();
}

}  // namespace vandrel::journal
