#include "saft/saft_reports.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/regional.h"
#include "common/text.h"
#include "db/keyed_rows.h"
#include "saft/cash_transactions.h"
#include "saft/payment_means.h"
#include "saft/saft_export.h"
#include "saft/saft_sql.h"
#include "saft/saft_writer.h"
#include "saft/vat_codes.h"

namespace vandrel::saft {
namespace {

// ---- Numbers read from the database --------------------------------------------------------

// A CHAR column comes back blank-padded from SQL Server; a padded number is still a number.
std::string TrimBlanks(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && text[begin] == ' ') ++begin;
    while (end > begin && text[end - 1] == ' ') --end;
    return std::string(text.substr(begin, end - begin));
}

// A 32-bit integer from a text (surrounding blanks allowed); DatabaseError when it is none,
// so that the row it came from counts as unreadable.
std::int32_t IntegerOf(std::string_view text, std::string_view what) {
    std::string digits = TrimBlanks(text);
    if (!digits.empty() && digits.front() == '+') digits.erase(0, 1);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        throw DatabaseError("'" + std::string(text) + "' is not a valid integer value for " +
                            std::string(what));
    return value;
}

std::int32_t Int32Of(std::int64_t value, std::string_view what) {
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        throw DatabaseError(std::to_string(value) + " is out of range for " + std::string(what));
    return static_cast<std::int32_t>(value);
}

// ---- The report and its scope ---------------------------------------------------------------

// What every report section is given: report date d, terminal t, time limit h (an X report's
// time, else empty) and last receipt r (may be empty); and, for the sets, the report's place
// in the register's report order, its id and whether it is an X report.
struct ReportScope {
    std::string date;
    std::string terminal;
    std::string timeLimit;
    std::string lastReceipt;
    std::size_t index = 0;
    std::string lopNr;
    bool exactlyX = false;
};

// The scope of the report on the current row of `row` (a Dagsrapport row of `terminal`).
// Raises an Error for a last receipt that is not a number.
ReportScope ScopeOfReport(const db::Query& row, const std::string& terminal, std::size_t index) {
    const std::string funktion = row.AsString("Funktion");
    const std::string kind = GetField(funktion, 1, ';');
    ReportScope scope;
    scope.date = row.AsString("Rubrik");
    scope.terminal = terminal;  // the statement matched Rubrik2 to it
    scope.timeLimit = kind == "X" ? row.AsString("Tid") : std::string();
    const std::string lastReceipt = TrimBlanks(GetField(funktion, 3, ';'));
    scope.lastReceipt = lastReceipt.empty() ? lastReceipt : SqlNumber(lastReceipt, "Receipt number");
    scope.index = index;
    scope.lopNr = row.AsString("LopNr");
    scope.exactlyX = kind == "X";
    return scope;
}

// The h-line and r-line of a section's statement, added only when the scope has them.
void AddTimeLimit(std::vector<std::string>& lines, const ReportScope& s, std::string_view column) {
    if (!s.timeLimit.empty())
        lines.push_back("And " + std::string(column) + " <='" + SqlEscape(s.timeLimit) + "'");
}
void AddReceiptLimit(std::vector<std::string>& lines, const ReportScope& s) {
    if (!s.lastReceipt.empty()) lines.push_back("And ForsNr <=" + s.lastReceipt);
}

// ---- Sections of all the register's reports at once -------------------------------------------

// The kinds of rows a report's sections read.
enum class Section {
    Values, Groups, GroupReturns, ReturnOnlyGroups, Receipts, Tips, SoldVat, ReturnedVat, CorrLines,
    PriceInquiries, OtherCorrs, CreditSales
};

// The rows of one report's section: the result of the report's own statement, or the
// report's rows of a set. Either way Row() reads NULL past the last row.
class SectionRows {
public:
    explicit SectionRows(db::Query& query) : query_(&query) {}
    SectionRows(db::KeyedRows& set, std::int64_t key) : set_(&set), onRow_(set.Seek(key)) {}
    bool AtRow() const { return query_ ? !query_->Eof() : onRow_; }
    void Next() {
        if (query_) query_->Next();
        else onRow_ = set_->Next();
    }
    const db::Query& Row() const { return query_ ? *query_ : set_->Row(); }
    void Close() {
        if (query_) query_->Close();
    }

private:
    db::Query* query_ = nullptr;
    db::KeyedRows* set_ = nullptr;
    bool onRow_ = false;
};

// Every section of the register's reports read with one statement per kind of rows for all
// the reports, each at the first report that needs it. A statement joins the reports' scopes,
// pasted in as a table (ScopeNr, ScopeLopNr, ScopeDatum, ScopeHasTid, ScopeTid,
// ScopeHasForsNr, ScopeForsNr, ScopeX), to the rows, with each scope's own conditions, so
// that each report's rows are the rows of its own statement, compared by the database as
// there. The scopes go in groups of at most kScopesPerStatement (SQLite takes at most 500
// selects in one compound).
class ReportSets {
public:
    static constexpr std::size_t kScopesPerStatement = 400;

    ReportSets(TF_Vandrel& window, std::string terminal, std::vector<ReportScope> scopes)
        : window_(window), terminal_(std::move(terminal)), scopes_(std::move(scopes)) {}

    SectionRows Rows(Section section, const ReportScope& s) {
        const std::size_t chunk = s.index / kScopesPerStatement;
        auto& set = sets_[{static_cast<int>(section), chunk}];
        if (!set) set = std::make_unique<db::KeyedRows>(Statement(section, ScopeTable(chunk)), "ScopeNr");
        return SectionRows(*set, static_cast<std::int64_t>(s.index));
    }

    // The company, read once.
    const db::Query& Company() {
        if (!company_.Active()) OpenQuery(company_, {"Select * From Foretag"});
        return company_;
    }

    // Invoices with Status 'OB', which every report's credit-sales count takes whatever its
    // date or register (see CountCreditSales).
    std::int64_t OpenInvoices() {
        if (openInvoices_ < 0) {
            auto& q = window_.qu_Slask2;
            OpenQuery(q, {"Select Count(*) Antal from Faktura", "Where Status = 'OB' "});
            openInvoices_ = q.AsInteger("Antal");
            q.Close();
        }
        return openInvoices_;
    }

private:
    std::string ScopeTable(std::size_t chunk) const {
        std::string table = "(";
        const std::size_t end = std::min(scopes_.size(), (chunk + 1) * kScopesPerStatement);
        bool first = true;
        for (std::size_t i = chunk * kScopesPerStatement; i < end; ++i) {
            const ReportScope& s = scopes_[i];
            if (s.lopNr.empty()) continue;  // a report that stops the export before its sections
            table += first ? "select " : " union all select ";
            first = false;
            table += std::to_string(s.index) + " ScopeNr, " + s.lopNr + " ScopeLopNr, '" + SqlEscape(s.date) +
                     "' ScopeDatum, " + (s.timeLimit.empty() ? "0" : "1") + " ScopeHasTid, '" +
                     SqlEscape(s.timeLimit) + "' ScopeTid, " + (s.lastReceipt.empty() ? "0" : "1") +
                     " ScopeHasForsNr, " + (s.lastReceipt.empty() ? "0" : s.lastReceipt) + " ScopeForsNr, " +
                     (s.exactlyX ? "1" : "0") + " ScopeX";
        }
        if (first) table += "select -1 ScopeNr, 0 ScopeLopNr, '' ScopeDatum, 0 ScopeHasTid, '' ScopeTid, "
                            "0 ScopeHasForsNr, 0 ScopeForsNr, 0 ScopeX";
        return table + ") S";
    }

    // The conditions of a scope on the lines of table alias `a`.
    std::string Limits(const char* a) const {
        const std::string p = std::string(a) + ".";
        return "and (S.ScopeHasTid = 0 or " + p + "Klockslag <= S.ScopeTid) and (S.ScopeHasForsNr = 0 or " + p +
               "ForsNr <= S.ScopeForsNr)";
    }

    std::vector<std::string> Statement(Section section, const std::string& S) const {
        const std::string t = terminal_;
        switch (section) {
            case Section::Values:
                return {"Select S.ScopeNr, D.VardeTyp, D.Varde from " + S + ", DagsrapportRader D",
                        "where D.LopNrRad = S.ScopeLopNr", "Order by S.ScopeNr, D.VardeTyp"};
            case Section::Groups:
                return {"select S.ScopeNr, SUM(F.QTY) Antal, Sum(F.NettoBelopp*F.Qty) Netto, Sum(F.MomsBelopp*F.Qty) Moms, "
                        "G.Text, F.Varugrupp from " + S + ", varuforsalj F, Vargrupp G where G.GRuppID=F.Varugrupp",
                        "And G.Forsaljning = 0", "And F.Datum = S.ScopeDatum", "and F.TerminalID=" + t, Limits("F"),
                        "And F.ForsNr <> -1", "group by S.ScopeNr, F.Varugrupp, G.Text", "Order by S.ScopeNr, G.Text"};
            case Section::GroupReturns:
                return {"select S.ScopeNr, F.Varugrupp, Sum(F.QTY) Antal, Sum(F.NettoBelopp*F.Qty) Netto, "
                        "Sum(F.MomsBelopp*F.Qty) Moms from " + S + ", Varuaterkop F",
                        "where F.Datum = S.ScopeDatum", "and F.TerminalID=" + t, "and F.ForsNr<>-1",
                        "group by S.ScopeNr, F.Varugrupp", "order by S.ScopeNr, F.Varugrupp"};
            case Section::ReturnOnlyGroups:
                return {"select S.ScopeNr, Sum(F.Qty) Antal, Sum(F.NettoBelopp*F.Qty) Netto, Sum(F.MomsBelopp*F.Qty) Moms, "
                        "G.Text, F.Varugrupp from " + S + ", VaruAterkop F, Vargrupp G where G.GRuppID=F.Varugrupp",
                        "And G.Forsaljning = 0", "And F.Datum = S.ScopeDatum",
                        "And (Select Count(*) From VaruForsalj V where V.Varugrupp=G.GruppID and V.datum=S.ScopeDatum",
                        "and V.TerminalID=" + t, "and V.ForsNr<>-1", Limits("V"), ")=0",
                        "and F.TerminalID=" + t, "and F.ForsNr<>-1", Limits("F"),
                        "group by S.ScopeNr, F.Varugrupp, G.Text", "Order by S.ScopeNr, G.Text"};
            case Section::Receipts: {
                std::vector<std::string> lines;
                for (const char* table : {"VaruForsalj", "VaruAterkop"}) {
                    if (!lines.empty()) lines.push_back("UNION");
                    lines.push_back("SELECT DISTINCT S.ScopeNr, F.ForsNr from " + S + ", " + table + " F");
                    lines.push_back("Where F.Datum = S.ScopeDatum");
                    lines.push_back("AND F.TerminalID=" + t);
                    lines.push_back("and F.ForsNr<>-1");
                    lines.push_back(Limits("F"));
                }
                lines.push_back("Order by ScopeNr, ForsNr");
                return lines;
            }
            case Section::Tips:
                // The register's tips per day first: the table has no index to join on.
                return {"select S.ScopeNr, T.Antal, T.Belopp from " + S + ", (",
                        "select Datum, Count(*) Antal, ISNull(Sum(Belopp),0) Belopp from KB_TransDricks",
                        "where TerminalID=" + t, "group by Datum) T", "Where T.Datum = S.ScopeDatum",
                        "order by S.ScopeNr"};
            case Section::SoldVat:
            case Section::ReturnedVat:
                return {"select S.ScopeNr, SUM(F.QTY), Sum(F.NettoBelopp*F.Qty) Netto, Sum(F.MomsBelopp*F.Qty) Moms, G.Moms, "
                        "G.Konto from " + S + ", " + (section == Section::SoldVat ? "varuforsalj" : "VaruAterkop") +
                        " F, Vargrupp G where G.GRuppID=F.Varugrupp",
                        "And G.Forsaljning = 0", "And F.Datum = S.ScopeDatum", "and F.TerminalID=" + t, Limits("F"),
                        "And F.ForsNr <> -1", "group by S.ScopeNr, G.Moms, G.Konto",
                        "Order by S.ScopeNr, G.Moms, G.Konto"};
            case Section::CorrLines:
                return {"select S.ScopeNr, H.*, HD.Handelse from " + S + ", Historik H",
                        "Left outer join HistorikData HD on (HD.LopNr = H.LopNrData)",
                        "Where (H.Status = 2 or H.Status = 3)", "AND H.Datum = S.ScopeDatum",
                        "AND H.TerminalID=" + t, "AND (S.ScopeHasTid = 0 or H.Klockslag <= S.ScopeTid)",
                        "Order by S.ScopeNr, H.Klockslag ASC"};
            case Section::PriceInquiries:
                return {"select S.ScopeNr, Count(*) Antal, IsNull(Sum(H.Amount),0) Summa, IsNull(H.Amount2,0) Grupp from " +
                            S + ", Historik H where H.Status = 4",
                        "AND H.Datum = S.ScopeDatum", "AND H.TerminalID=" + t,
                        "AND (S.ScopeHasTid = 0 or H.Klockslag <= S.ScopeTid)", "Group by S.ScopeNr, H.Amount2",
                        "Order by S.ScopeNr, H.Amount2"};
            case Section::OtherCorrs:
                return {"select S.ScopeNr, Count(*) Antal, IsNull( Sum( (V.NettoBelopp+V.MomsBelopp)*V.Qty),0) Summa, "
                        "V.Varugrupp, VG.text from " + S + ", VaruJusterat V, VarGrupp VG",
                        "Where V.Datum = S.ScopeDatum", "AND V.TerminalID=" + t, "AND VG.GruppID = V.Varugrupp",
                        "AND (S.ScopeHasTid = 0 or V.Klockslag <= S.ScopeTid)",
                        "Group by S.ScopeNr, V.Varugrupp, VG.Text", "Order by S.ScopeNr, V.Varugrupp, VG.Text"};
            case Section::CreditSales:
                // Every report gets its row, 0 when it has no such invoice (Status is never NULL
                // in an invoice the join found).
                return {"Select S.ScopeNr, Count(F.Status) Antal from " + S,
                        "left outer join Faktura F on (F.Status = 'KF' ", "And F.Utskriven = 'J' ",
                        "And F.Datum = S.ScopeDatum", "And (S.ScopeX = 0 or F.TerminalID=" + t + "))",
                        "group by S.ScopeNr", "order by S.ScopeNr"};
        }
        return {};
    }

    TF_Vandrel& window_;
    std::string terminal_;
    std::vector<ReportScope> scopes_;
    std::map<std::pair<int, std::size_t>, std::unique_ptr<db::KeyedRows>> sets_;
    db::Query company_;
    std::int64_t openInvoices_ = -1;
};

// A section's rows: from the sets, or from the report's own statement (lines) in `query`.
SectionRows Rows(ReportSets* sets, Section section, const ReportScope& s, db::Query& query,
                 const std::vector<std::string>& lines) {
    if (sets) return sets->Rows(section, s);
    OpenQuery(query, lines);
    return SectionRows(query);
}

// The values of one day report, one slot per value type 1 to 37.
struct TDagsAvslut {
    static constexpr int kTypes = 37;
    std::array<double, kTypes + 1> values{};
    std::string date;

    // These value types are counts, kept as 32-bit integers truncated toward zero.
    static bool IsIntegerType(int type) {
        switch (type) {
            case 20: case 21: case 22: case 24: case 26: case 28: case 29: case 31: case 32: case 33:
                return true;
            default:
                return false;
        }
    }
    // Value types outside 1 to 37 are not kept; a count beyond 32 bits leaves its slot as it
    // was, like a row that cannot be read.
    void Set(std::int64_t type, double value) {
        if (type < 1 || type > kTypes) return;
        if (IsIntegerType(static_cast<int>(type))) {
            value = std::trunc(value);
            if (!(value >= std::numeric_limits<std::int32_t>::min() &&
                  value <= std::numeric_limits<std::int32_t>::max()))
                return;
        }
        values[static_cast<std::size_t>(type)] = value;
    }
    double Amount(int type) const { return values[type]; }
    std::int64_t Count(int type) const { return static_cast<std::int64_t>(values[type]); }
};

TDagsAvslut LoadDagsAvslut(TF_Vandrel& window, ReportSets* sets, const ReportScope& s,
                           const std::string& reportLopNr, const std::string& reportDate) {
    TDagsAvslut report;
    SectionRows rows = Rows(sets, Section::Values, s, window.qu_Slask2,
                            {"Select * from DagsrapportRader where LopNrRad = " + reportLopNr, "Order by VardeTyp"});
    for (; rows.AtRow(); rows.Next()) {
        try {
            report.Set(rows.Row().AsInteger("VardeTyp"), rows.Row().AsFloat("Varde"));
        } catch (const DatabaseError&) {
            // An unreadable value row leaves its slot as it was.
        }
    }
    rows.Close();
    report.date = reportDate;
    return report;
}

// ---- Report list entries -------------------------------------------------------------------

using ListValue = std::pair<const char*, XmlText>;

// One entry of a report list: its element around one line per value.
void WriteEntry(SaftWriter& out, std::string_view entry, std::initializer_list<ListValue> fields) {
    out.Start(entry);
    for (const auto& [tag, value] : fields) out.Element(tag, value);
    out.End(entry);
}

// The entry a list gets when it has nothing to hold: type "None", count 0, amount 0. The
// other-corrections list always has it; strict files give it to every list the schema wants
// non-empty.
void WriteNoneEntry(SaftWriter& out, std::string_view entry, const char* typeTag,
                    const char* numTag, const char* amountTag) {
    WriteEntry(out, entry, {{typeTag, XmlText{"None"}}, {numTag, XmlText{"0"}}, {amountTag, XmlText{"0"}}});
}

// ---- Article groups -------------------------------------------------------------------------

void WriteArtGroup(SaftWriter& out, const std::string& group, double count, double amount) {
    WriteEntry(out, "reportArtGroup", {{"artGroupID", out.Plain(group, kIdLength)},
                                       {"artGroupNum", out.Quantity(count)},
                                       {"artGroupAmnt", out.Amount(amount)}});
}

// An article-group row's group, count and amount (net plus VAT); false when it cannot be read.
bool ReadGroupRow(const db::Query& q, std::string& group, double& count, double& amount) {
    try {
        group = q.AsString("Varugrupp");
        count = q.AsFloat("Antal");
        amount = q.AsFloat("Netto") + q.AsFloat("Moms");
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}

// Sales per article group up to the report's limits, less the group's returns of the whole
// day; then the groups that only had returns.
void WriteReportArtGroups(SaftWriter& out, TF_Vandrel& window, ReportSets* sets, const ReportScope& s) {
    const std::string d = SqlEscape(s.date);
    bool any = false;

    auto& groups = window.qu_Statistik;
    std::vector<std::string> lines = {
        "select SUM(QTY) Antal, Sum(NettoBelopp*Qty) Netto, Sum(MomsBelopp*Qty) Moms, G.Text, "
        "F.Varugrupp from varuforsalj F, Vargrupp G where G.GRuppID=F.Varugrupp",
        "And G.Forsaljning = 0",
        "And Datum ='" + d + "'",
        "and TerminalID=" + s.terminal};
    AddTimeLimit(lines, s, "Klockslag");
    AddReceiptLimit(lines, s);
    lines.push_back("And ForsNr <> -1");
    lines.push_back("group by F.Varugrupp, G.Text");
    lines.push_back("Order by G.Text");
    SectionRows sold = Rows(sets, Section::Groups, s, groups, lines);
    for (; sold.AtRow(); sold.Next()) {
        std::string group;
        double count = 0, amount = 0;
        if (!ReadGroupRow(sold.Row(), group, count, amount)) continue;
        const db::Query* returns = nullptr;
        SectionRows groupReturns(window.qu_Aterkop);
        if (sets) {
            // The report's returns per group, the group's row when there is one.
            groupReturns = sets->Rows(Section::GroupReturns, s);
            while (groupReturns.AtRow() && groupReturns.Row().AsString("Varugrupp") != group) groupReturns.Next();
            returns = &groupReturns.Row();
        } else {
            OpenQuery(window.qu_Aterkop, {"select Sum(QTY) Antal, Sum(NettoBelopp*Qty) Netto, "
                                          "Sum(MomsBelopp*Qty) Moms from Varuaterkop",
                                          "where Varugrupp = '" + SqlEscape(group) + "'",
                                          "And Datum ='" + d + "'",
                                          "and TerminalID=" + s.terminal,
                                          "and ForsNr<>-1"});
            returns = &window.qu_Aterkop;
        }
        if (!returns->FieldByName("Netto").IsNull()) {
            count -= returns->AsFloat("Antal");
            amount -= returns->AsFloat("Netto") + returns->AsFloat("Moms");
        }
        groupReturns.Close();
        WriteArtGroup(out, group, count, MoneySum(amount));
        any = true;
    }

    lines = {"select Sum(Qty) Antal, Sum(NettoBelopp*Qty) Netto, Sum(MomsBelopp*Qty) Moms, G.Text, "
             "F.Varugrupp from VaruAterkop F, Vargrupp G where G.GRuppID=F.Varugrupp",
             "And G.Forsaljning = 0",
             "And Datum ='" + d + "'",
             "And (Select Count(*) From VaruForsalj where Varugrupp=G.GruppID and datum='" + d + "'",
             "and TerminalID=" + s.terminal,
             "and ForsNr<>-1"};
    AddTimeLimit(lines, s, "Klockslag");
    AddReceiptLimit(lines, s);
    lines.push_back(")=0");
    lines.push_back("and TerminalID=" + s.terminal);
    lines.push_back("and ForsNr<>-1");
    AddTimeLimit(lines, s, "Klockslag");
    AddReceiptLimit(lines, s);
    lines.push_back("group by F.Varugrupp, G.Text");
    lines.push_back("Order by G.Text");
    SectionRows returnedOnly = Rows(sets, Section::ReturnOnlyGroups, s, groups, lines);
    for (; returnedOnly.AtRow(); returnedOnly.Next()) {
        std::string group;
        double count = 0, amount = 0;
        if (!ReadGroupRow(returnedOnly.Row(), group, count, amount)) continue;
        WriteArtGroup(out, group, NegateValue(count), NegateValue(amount));
        any = true;
    }
    groups.Close();

    // The schema wants at least one entry in the list.
    if (!any && out.strict())
        WriteNoneEntry(out, "reportArtGroup", "artGroupID", "artGroupNum", "artGroupAmnt");
}

// ---- Payments -------------------------------------------------------------------------------

// The payment means of every receipt in the report's scope, accumulated in one list.
void WriteReportPayments(SaftWriter& out, TF_Vandrel& window, ReportSets* sets, const ReportScope& s,
                         ReceiptReading& reading, PaymentMeansList& payments) {
    payments.Clear();
    const std::string d = SqlEscape(s.date);
    std::vector<std::string> scope = {"Where Datum='" + d + "'", "AND TerminalID=" + s.terminal,
                                      "and ForsNr<>-1"};
    AddTimeLimit(scope, s, "Klockslag");
    AddReceiptLimit(scope, s);
    std::vector<std::string> lines = {"SELECT DISTINCT ForsNr from VaruForsalj"};
    lines.insert(lines.end(), scope.begin(), scope.end());
    lines.push_back("UNION");
    lines.push_back("SELECT DISTINCT ForsNr from VaruAterkop");
    lines.insert(lines.end(), scope.begin(), scope.end());

    SectionRows receipts = Rows(sets, Section::Receipts, s, window.qu_ForsNr, lines);
    for (; receipts.AtRow(); receipts.Next())
        reading.AddReportReceiptPayments(payments, receipts.Row().AsString("ForsNr"));
    receipts.Close();

    for (const auto& entry : payments)
        WriteEntry(out, "reportPayment", {{"paymentType", out.Integer(entry.code)},
                                          {"paymentNum", out.Integer(entry.count)},
                                          {"paymentAmnt", out.Amount(MoneySum(entry.amount))}});
    if (payments.Empty() && out.strict())
        WriteNoneEntry(out, "reportPayment", "paymentType", "paymentNum", "paymentAmnt");
}

// ---- Tips -----------------------------------------------------------------------------------

void WriteReportTips(SaftWriter& out, TF_Vandrel& window, ReportSets* sets, const ReportScope& s) {
    SectionRows rows = Rows(sets, Section::Tips, s, window.qu_Slask2,
                            {"select Count(*) Antal, ISNull(Sum(Belopp),0) Belopp from KB_TransDricks",
                             "Where Datum='" + SqlEscape(s.date) + "'", "and TerminalID=" + s.terminal});
    const db::Query& q = rows.Row();
    WriteEntry(out, "reportTip", {{"tipNum", out.Integer(q.AsInteger("Antal"))},
                                  {"tipAmnt", out.Amount(q.AsFloat("Belopp"))}});
    rows.Close();
}

// ---- VAT ------------------------------------------------------------------------------------

struct VatTotal {
    std::int32_t percentage = 0;
    double net = 0;
    double vat = 0;
    std::int32_t account = 0;  // 0: none
};

// The report's cash sales per VAT percentage and account.
class VatTotalsList {
public:
    void AddVatTotal(std::int32_t percentage, std::int32_t account, double net, double vat) {
        for (auto& entry : entries_) {
            if (entry.percentage == percentage && entry.account == account) {
                entry.net += net;
                entry.vat += vat;
                return;
            }
        }
        entries_.push_back({percentage, net, vat, account});
    }
    const std::vector<VatTotal>& Entries() const { return entries_; }

private:
    std::vector<VatTotal> entries_;
};

void WriteReportCashSalesVat(SaftWriter& out, TF_Vandrel& window, ReportSets* sets, const ReportScope& s) {
    VatTotalsList totals;
    for (const char* table : {"varuforsalj", "VaruAterkop"}) {
        const bool returns = std::string_view(table) == "VaruAterkop";
        std::vector<std::string> lines = {
            "select SUM(QTY), Sum(NettoBelopp*Qty) Netto, Sum(MomsBelopp*Qty) Moms, G.Moms, "
            "G.Konto from " + std::string(table) + " F, Vargrupp G where G.GRuppID=F.Varugrupp",
            "And G.Forsaljning = 0",
            "And Datum ='" + SqlEscape(s.date) + "'",
            "and TerminalID=" + s.terminal};
        AddTimeLimit(lines, s, "Klockslag");
        AddReceiptLimit(lines, s);
        lines.push_back("And ForsNr <> -1");
        lines.push_back("group by G.Moms, G.Konto");
        lines.push_back("Order by G.Moms");
        SectionRows rows = Rows(sets, returns ? Section::ReturnedVat : Section::SoldVat, s, window.qu_Statistik, lines);
        for (; rows.AtRow(); rows.Next()) {
            const db::Query& q = rows.Row();
            try {
                // The VAT sum is "Moms", the group's percentage the second "Moms".
                const auto percentage = Int32Of(q.AsInteger("Moms_1"), "field 'Moms_1'");
                const auto account = IntegerOf(DecimalText(q.AsString("Konto")), "field 'Konto'");
                const double net = q.AsFloat("Netto"), vat = q.AsFloat("Moms");
                totals.AddVatTotal(percentage, account, returns ? NegateValue(net) : net,
                                   returns ? NegateValue(vat) : vat);
            } catch (const DatabaseError&) {
                // An unreadable row is left out of the totals.
            }
        }
        rows.Close();
    }

    for (VatTotal entry : totals.Entries()) {
        entry.net = MoneySum(entry.net);
        entry.vat = MoneySum(entry.vat);
        out.Start("reportCashSaleVat");
        out.Element("vatCode", VatCodeText(entry.percentage));
        out.Element("vatPerc", out.Integer(entry.percentage));
        out.Element("cashSaleAmnt", out.Amount(AbsValue(entry.net)));
        out.Element("vatAmnt", out.Amount(AbsValue(entry.vat)));
        out.Element("vatAmntTp", entry.net >= 0 ? "D" : "C");
        if (entry.account != 0)
            out.Element("accID", out.Integer(entry.account));
        else
            out.Element("accID", "");
        out.End("reportCashSaleVat");
    }
    if (totals.Entries().empty() && out.strict())
        WriteEntry(out, "reportCashSaleVat", {{"vatCode", XmlText{"0"}}, {"vatPerc", XmlText{"0"}},
                                              {"cashSaleAmnt", XmlText{"0"}}, {"vatAmnt", XmlText{"0"}}});
}

// ---- Corrections and price inquiries --------------------------------------------------------

void WriteReportCorrLines(SaftWriter& out, TF_Vandrel& window, ReportSets* sets, const ReportScope& s) {
    std::vector<std::string> lines = {"select H.*, HD.Handelse from Historik H",
                                      "Left outer join HistorikData HD on (HD.LopNr = H.LopNrData)",
                                      "Where (H.Status = 2 or H.Status = 3)",
                                      "AND Datum='" + SqlEscape(s.date) + "'",
                                      "AND H.TerminalID=" + s.terminal};
    AddTimeLimit(lines, s, "H.Klockslag");
    lines.push_back("Order by Klockslag ASC");
    SectionRows rows = Rows(sets, Section::CorrLines, s, window.qu_Slask2, lines);
    const bool any = rows.AtRow();
    for (; rows.AtRow(); rows.Next()) {
        const db::Query& q = rows.Row();
        const std::string event = q.AsString("Handelse");
        WriteEntry(out, "reportCorrLine",
                   {{"corrLineType", out.U(SaftWriter::First(event.empty() ? "None" : event, 35))},
                    {"corrLineNum", XmlText{"1"}},
                    {"corrLineAmnt", out.Amount(q.AsFloat("Amount"))}});
    }
    rows.Close();
    if (!any && out.strict())
        WriteNoneEntry(out, "reportCorrLine", "corrLineType", "corrLineNum", "corrLineAmnt");
}

void WriteReportPriceInquiries(SaftWriter& out, TF_Vandrel& window, ReportSets* sets, const ReportScope& s) {
    std::vector<std::string> lines = {
        "select Count(*) Antal, IsNull(Sum(Amount),0) Summa, IsNull(Amount2,0) Grupp from "
        "Historik where Status = 4",
        "AND Datum='" + SqlEscape(s.date) + "'",
        "AND TerminalID=" + s.terminal};
    AddTimeLimit(lines, s, "Klockslag");
    lines.push_back("Group by Amount2");
    SectionRows rows = Rows(sets, Section::PriceInquiries, s, window.qu_Slask2, lines);
    const bool any = rows.AtRow();
    for (; rows.AtRow(); rows.Next()) {
        const db::Query& q = rows.Row();
        WriteEntry(out, "reportPriceInquiry",
                   {{"priceInquiryGroup",
                     out.Integer(static_cast<std::int64_t>(std::trunc(q.AsFloat("Grupp"))))},
                    {"priceInquiryNum", out.Integer(q.AsInteger("Antal"))},
                    {"priceInquiryAmnt", out.Amount(q.AsFloat("Summa"))}});
    }
    rows.Close();
    if (!any && out.strict())
        WriteNoneEntry(out, "reportPriceInquiry", "priceInquiryGroup", "priceInquiryNum",
                       "priceInquiryAmnt");
}

// Adjustments of the day per article group; a day without any still gets one "None" entry.
void WriteReportOtherCorrs(SaftWriter& out, TF_Vandrel& window, ReportSets* sets, const ReportScope& s) {
    std::vector<std::string> lines = {
        "select Count(*) Antal, IsNull( Sum( (V.NettoBelopp+V.MomsBelopp)*V.Qty),0) Summa, "
        "V.Varugrupp, VG.text from VaruJusterat V, VarGrupp VG",
        "Where V.Datum='" + SqlEscape(s.date) + "'",
        "AND V.TerminalID=" + s.terminal,
        // Each adjusted line pairs with its own group only; without this every adjustment
        // would be counted once per article group of the shop.
        "AND VG.GruppID = V.Varugrupp"};
    AddTimeLimit(lines, s, "V.Klockslag");
    lines.push_back("Group by V.Varugrupp, VG.Text");
    SectionRows rows = Rows(sets, Section::OtherCorrs, s, window.qu_Slask2, lines);
    const bool any = rows.AtRow();
    for (; rows.AtRow(); rows.Next()) {
        const db::Query& q = rows.Row();
        WriteEntry(out, "reportOtherCorr",
                   {{"otherCorrType", out.U(SaftWriter::First(q.AsString("Text"), 35))},
                    {"otherCorrNum", out.Integer(q.AsInteger("Antal"))},
                    {"otherCorrAmnt", out.Amount(q.AsFloat("Summa"))}});
    }
    rows.Close();
    if (!any) WriteNoneEntry(out, "reportOtherCorr", "otherCorrType", "otherCorrNum", "otherCorrAmnt");
}

// ---- Credit sales ---------------------------------------------------------------------------

// The invoice count keeps the lines of its statement as they are: the conditions after the
// "or" bind to Status 'KF' only, so every 'OB' invoice counts whatever its date or terminal.
std::int64_t CountCreditSales(TF_Vandrel& window, ReportSets* sets, const ReportScope& s, bool exactlyX) {
    if (sets) {
        // 'OB' or ('KF' and …): no invoice is both, so the count is the sum of the two.
        SectionRows rows = sets->Rows(Section::CreditSales, s);
        return sets->OpenInvoices() + rows.Row().AsInteger("Antal");
    }
    auto& q = window.qu_Slask2;
    std::vector<std::string> lines = {"Select Count(*) Antal from Faktura",
                                      "Where Status = 'OB' or Status = 'KF' ",
                                      "And Utskriven = 'J' ",
                                      "And Datum='" + SqlEscape(s.date) + "'"};
    if (exactlyX) lines.push_back("And TerminalID=" + s.terminal);
    OpenQuery(q, lines);
    const auto count = q.AsInteger("Antal");
    q.Close();
    return count;
}

// ---- One day report -------------------------------------------------------------------------

void WriteAmount(SaftWriter& out, const char* tag, const TDagsAvslut& r, int type) {
    out.Element(tag, out.Amount(r.Amount(type)));
}
void WriteCount(SaftWriter& out, const char* tag, const TDagsAvslut& r, int type) {
    out.Element(tag, out.Integer(r.Count(type)));
}

// The total of cash sales is written with two decimals, and with the decimal point whatever
// the regional separator.
XmlText TotalCashSaleText(SaftWriter& out, double value) {
    ScopedDecimalSeparator point('.');
    const std::string text = FormatAmount("0.00", value);
    if (text.empty() && out.strict()) return out.Amount(value);  // beyond FormatAmount's range
    return out.Plain(text);
}

void WriteDayReport(SaftWriter& out, TF_Vandrel& window, const std::string& terminal, std::size_t index,
                    ReportSets* sets, ReceiptReading& reading, PaymentMeansList& payments) {
    auto& row = window.qu_Slask;
    const std::string lopNr = row.AsString("LopNr");
    const std::string funktion = row.AsString("Funktion");
    const std::string kind = GetField(funktion, 1, ';');
    const std::string number = GetField(funktion, 2, ';');
    const std::string tid = row.AsString("Tid");
    const bool zReport = kind == "Z";
    const ReportScope scope = ScopeOfReport(row, terminal, index);

    out.Start("event");
    out.Element("eventID", out.Plain("R" + lopNr, kIdLength));
    out.Element("eventType", zReport ? "13009" : "13008");
    out.Element("eventDate", out.Date(row.AsString("Datum")));
    out.Element("eventTime", out.Time(tid));
    out.Element("eventText", zReport ? "Z-Rapport" : "X-Rapport");
    out.Start("eventReport");
    // The schema keys reports by reportID across the whole file, and report numbers repeat
    // between registers and between X and Z reports; strict files add the report's own id.
    out.Element("reportID",
                out.Plain(out.strict() ? TrimBlanks(number) + "-R" + lopNr : number, kIdLength));
    out.Element("reportType", out.ReportTypeText(zReport));

    if (sets) {
        const db::Query& company = sets->Company();
        out.Element("companyIdent", out.U(company.AsString("OrgNr"), kIdLength));
        out.Element("companyName", out.U(company.AsString("Namn"), kString100));
    } else {
        auto& company = window.qu_Slask2;
        OpenQuery(company, {"Select * From Foretag"});
        out.Element("companyIdent", out.U(company.AsString("OrgNr"), kIdLength));
        out.Element("companyName", out.U(company.AsString("Namn"), kString100));
        company.Close();
    }

    out.Element("reportDate", out.Date(scope.date));
    out.Element("reportTime", out.Time(tid));
    out.Element("registerID", out.Plain(terminal, kString100));

    const TDagsAvslut values = LoadDagsAvslut(window, sets, scope, SqlNumber(lopNr, "Report id"), scope.date);

    out.Start("reportTotalCashSales");
    out.Element("totalCashSaleAmnt", TotalCashSaleText(out, values.Amount(3)));
    out.End("reportTotalCashSales");

    out.Start("reportArtGroups");
    WriteReportArtGroups(out, window, sets, scope);
    out.End("reportArtGroups");

    out.Start("reportPayments");
    WriteReportPayments(out, window, sets, scope, reading, payments);
    out.End("reportPayments");

    WriteReportTips(out, window, sets, scope);

    out.Start("reportCashSalesVat");
    WriteReportCashSalesVat(out, window, sets, scope);
    out.End("reportCashSalesVat");

    WriteAmount(out, "reportOpeningChangeFloat", values, 8);
    WriteCount(out, "reportReceiptNum", values, 20);
    WriteCount(out, "reportOpenCashBoxNum", values, 21);
    WriteCount(out, "reportReceiptCopyNum", values, 22);
    WriteAmount(out, "reportReceiptCopyAmnt", values, 23);
    WriteCount(out, "reportReceiptProformaNum", values, 24);
    WriteAmount(out, "reportReceiptProformaAmnt", values, 25);
    WriteCount(out, "reportReturnNum", values, 26);
    WriteAmount(out, "reportReturnAmnt", values, 27);
    WriteCount(out, "reportDiscountNum", values, 28);
    WriteAmount(out, "reportDiscountAmnt", values, 7);
    WriteCount(out, "reportVoidTransNum", values, 29);
    WriteAmount(out, "reportVoidTransAmnt", values, 30);

    out.Start("reportCorrLines");
    WriteReportCorrLines(out, window, sets, scope);
    out.End("reportCorrLines");

    out.Start("reportPriceInquiries");
    WriteReportPriceInquiries(out, window, sets, scope);
    out.End("reportPriceInquiries");

    out.Start("reportOtherCorrs");
    WriteReportOtherCorrs(out, window, sets, scope);
    out.End("reportOtherCorrs");

    WriteCount(out, "reportReceiptDeliveryNum", values, 33);
    WriteAmount(out, "reportReceiptDeliveryAmnt", values, 34);
    out.Element("reportTrainingNum", "0");
    out.Element("reportTrainingAmnt", "0.00");

    out.Start("reportCreditSales");
    out.Element("creditSalesNum", out.Integer(CountCreditSales(window, sets, scope, kind == "X")));
    WriteAmount(out, "creditSalesAmnt", values, 16);
    out.End("reportCreditSales");

    out.Start("reportCreditMemos");
    out.Element("creditMemosNum", "0");
    out.Element("creditMemosAmnt", "0.00");
    out.End("reportCreditMemos");

    WriteAmount(out, "reportGrandTotalSales", values, 35);
    WriteAmount(out, "reportGrandTotalReturn", values, 36);
    WriteAmount(out, "reportGrandTotalSalesNet", values, 37);
    out.End("eventReport");
    out.End("event");
}

// ---- History --------------------------------------------------------------------------------

void WriteHistoryEvents(SaftWriter& out, TF_Vandrel& window, const std::string& terminal,
                        const std::string& from, const std::string& to) {
    auto& q = window.qu_Details;
    OpenQuery(q, {"Select * from Historik H, HistorikData HD",
                  "Where " + DateCondition("H.Datum>=", from),
                  "AND " + DateCondition("H.Datum<=", to),
                  "AND HD.LopNr = H.LopNrData",
                  "And TerminalID = " + terminal,
                  "Order by Datum, Klockslag"});
    for (; !q.Eof(); q.Next()) {
        out.Start("event");
        // The history entry's own LopNr is the first of that name in the result.
        out.Element("eventID", out.Plain("H" + q.AsString("LopNr"), kIdLength));
        out.Element("eventType", "13999");
        out.Element("eventDate", out.Date(q.AsString("Datum")));
        out.Element("eventTime", out.Time(q.AsString("Klockslag")));
        out.Element("eventText", out.U(q.AsString("Handelse"), kString9999));
        out.End("event");
    }
    q.Close();
}

}  // namespace

void WriteTerminalEventsAndReports(SaftWriter& out, TF_Vandrel& window,
                                   const std::string& terminalId, const std::string& fromDate,
                                   const std::string& toDate, PaymentMeansList& payments) {
    ReceiptReading reading(window, fromDate, toDate, Settings().perReceiptReading);
    WriteTerminalEventsAndReports(out, window, terminalId, fromDate, toDate, reading, payments);
}

void WriteTerminalEventsAndReports(SaftWriter& out, TF_Vandrel& window,
                                   const std::string& terminalId, const std::string& fromDate,
                                   const std::string& toDate, ReceiptReading& reading,
                                   PaymentMeansList& payments) {
    const std::string terminal = SqlNumber(terminalId, "Terminal id");
    WriteHistoryEvents(out, window, terminal, fromDate, toDate);

    auto& reports = window.qu_Slask;
    OpenQuery(reports, {"Select * from Dagsrapport where (SubString(Funktion,1,1) = 'Z' or "
                        "SubString(Funktion,1,1)= 'X') ",
                        "AND " + DateCondition("Rubrik>=", fromDate),
                        "AND " + DateCondition("Rubrik<=", toDate),
                        "And Rubrik2='" + SqlEscape(terminal) + "'",
                        "Order by Datum, Tid"});
    // Set by set unless the per-receipt reading is asked for: the scopes of all the reports
    // first (a report whose scope cannot be read stops the export when its turn comes).
    std::unique_ptr<ReportSets> sets;
    if (!reading.PerReceipt()) {
        std::vector<ReportScope> scopes;
        for (std::size_t i = 0; !reports.Eof(); reports.Next(), ++i) {
            ReportScope scope;
            try {
                scope = ScopeOfReport(reports, terminal, i);
                SqlNumber(scope.lopNr, "Report id");
            } catch (const Error&) {
                scope = ReportScope{};
                scope.index = i;
            }
            scopes.push_back(std::move(scope));
        }
        reports.MoveTo(0);
        sets = std::make_unique<ReportSets>(window, terminal, std::move(scopes));
    }
    for (std::size_t i = 0; !reports.Eof(); reports.Next(), ++i)
        WriteDayReport(out, window, terminal, i, sets.get(), reading, payments);
    reports.Close();
}

}  // namespace vandrel::saft
