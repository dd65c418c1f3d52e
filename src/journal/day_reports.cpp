// The X (interim) and Z (closing) day reports of the journal: one element per report from
// the report tables the host fills when it prints one. Reports are no events: no Handelse,
// no id.
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/text.h"
#include "db/keyed_rows.h"
#include "db/receipt_sets.h"
#include "journal/journal_export.h"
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
        for (; !q.Eof(); q.Next()) readRow(q);
    } catch (const std::exception&) {
        // What was read stays.
    }
    q.Close();
}

// The kinds of rows a report is written from, each a statement "… where LopNrRad = n" and the
// conditions and order that follow.
enum RowKind { kValues, kOtherPayments, kMainGroups, kVatTotals };
struct RowStatement {
    const char* select;     // "Select <columns> from <table>"
    const char* condition;  // "And …"
};
constexpr RowStatement kRowStatements[] = {
    {"Select VardeTyp, Varde, Note from Dagsrapportrader", "And VardeTyp <> 3800"},
    {"Select Varde, Note from Dagsrapportrader", "And VardeTyp = 3800"},
    {"Select Varde, Extra from DagsRapportRaderBelopp", "And Typ = 1"},
    // The type is selected too: it says whether the amount adds or subtracts VAT.
    {"Select Varde, Extra, Typ from DagsRapportRaderBelopp", "And (Typ = 2 or Typ = 3 or Typ = 4 or Typ = 5)"},
};

// Where the rows of the reports come from: statements of each report's own (the reference,
// JournalSettings::perReceiptReading), or one statement per kind of rows for all the reports
// of the period, read at the first report and taken report by report in the same order.
class ReportRows {
public:
    ReportRows(TF_Vandrel& window, const std::vector<std::string>& reports, bool perReport)
        : window_(window), perReport_(perReport) {
        if (perReport) return;
        for (const RowStatement& kind : kRowStatements) {
            std::string select = kind.select;
            select.insert(select.find(' ') + 1, "LopNrRad, ");
            std::vector<std::string> lines = {select + " where LopNrRad in (select LopNr"};
            lines.insert(lines.end(), reports.begin(), reports.end());
            lines.insert(lines.end(), {")", kind.condition, "Order by LopNrRad, LopNr"});
            sets_.emplace_back(std::move(lines), "LopNrRad");
        }
    }

    // The rows of one kind of report `lopNr` (a number), in order; a failure keeps the rows
    // read so far.
    template <class ReadRow>
    void Read(RowKind kind, const std::string& lopNr, ReadRow&& readRow) {
        const RowStatement& statement = kRowStatements[kind];
        std::int64_t key = 0;
        if (perReport_ || !db::ReceiptKey(lopNr, key)) {
            ReadGuarded(window_.qu_Details,
                        {statement.select + std::string(" where LopNrRad = ") + lopNr, statement.condition, "Order by LopNr"},
                        readRow);
            return;
        }
        db::KeyedRows& set = sets_[kind];
        try {
            for (bool on = set.Seek(key); on; on = set.Next()) readRow(set.Row());
        } catch (const std::exception&) {
            // What was read stays.
        }
    }

    // The name of the optional means of payment: the first row's, empty when there is none.
    std::string OptionalMeansName() {
        if (!perReport_ && optionalMeansRead_) return optionalMeans_;
        std::string name;
        ReadGuarded(window_.qu_Details, {"Select RekvisTxt from System"}, [&](const db::Query& q) {
            if (q.RecNo() == 1) name = q.AsString("RekvisTxt");
        });
        optionalMeansRead_ = true;
        optionalMeans_ = name;
        return name;
    }

    // The register's serial number; once per register of the period's reports.
    std::string Serial(const std::string& terminal) {
        if (perReport_) return RegisterSerial(window_, terminal);
        if (auto found = serials_.find(terminal); found != serials_.end()) return found->second;
        return serials_.emplace(terminal, RegisterSerial(window_, terminal)).first->second;
    }

private:
    TF_Vandrel& window_;
    bool perReport_;
    std::vector<db::KeyedRows> sets_;
    bool optionalMeansRead_ = false;
    std::string optionalMeans_;
    std::map<std::string, std::string> serials_;
};

DayReport ReadReport(ReportRows& source, const std::string& lopNr) {
    DayReport r;
    source.Read(kValues, lopNr, [&](const db::Query& q) { r.rows.push_back({q.AsInteger("VardeTyp"), WholeValue(q)}); });
    r.optionalMeansName = source.OptionalMeansName();
    if (r.optionalMeansName.empty()) r.optionalMeansName = "Valfritt betals\xE4tt, ej namngett";
    source.Read(kOtherPayments, lopNr,
                [&](const db::Query& q) { r.otherPayments.emplace_back(WholeValue(q), q.AsString("Note")); });
    source.Read(kMainGroups, lopNr,
                [&](const db::Query& q) { r.mainGroups.emplace_back(q.AsString("Extra"), WholeValue(q)); });
    source.Read(kVatTotals, lopNr, [&](const db::Query& q) {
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
    // The reports of the period: "… from Dagsrapport where …".
    const std::vector<std::string> reports = {
        z ? " from Dagsrapport where SubString(Funktion,1,1) = 'Z' " : " from Dagsrapport where SubString(Funktion,1,1) = 'X' ",
        "And Rubrik >= '" + ctx.startSql + "'" + " and Rubrik <= " + "'" + ctx.endSql + "'"};
    OpenQuery(q, {"Select *" + reports[0], reports[1], "Order by LopNr"});
    ReportRows source(window, reports, Settings().perReceiptReading);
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
                out.Element("TillverkningsnummerForKassaregistret", source.Serial(terminal));
                out.Element("ModellbeteckningForKassaregistret", ctx.modelText);
                out.Element("ModellEllerProgramForKassaregistret", ctx.modelText);
                out.Element("VersionsnummerForKassaregistret", ctx.versionText);
            }
            WriteReportBody(out, ReadReport(source, lopNr));
            out.End(element);
        });
    }
    q.Close();
}

}  // namespace vandrel::journal
