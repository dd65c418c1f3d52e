#include "saft/cash_transactions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/errors.h"
#include "common/text.h"
#include "db/keyed_rows.h"
#include "db/receipt_sets.h"
#include "saft/saft_export.h"
#include "saft/saft_sql.h"
#include "saft/vat_codes.h"

namespace vandrel::saft {

XmlText ArticleId(const SaftWriter& out, const std::string& artikelNr) {
    return out.U(artikelNr, kIdLength);
}

namespace {

// The sums of one receipt over all its lines: sales minus returns.
struct TReceiptAmount {
    double net = 0;
    double vat = 0;
    std::string receiptNr;
};

// A receipt with a negative net sum is a return receipt; its lines carry the same code.
const char* ReceiptTypeCode(const TReceiptAmount& amount) {
    return amount.net >= 0 ? "11001" : "11006";
}

// Sold and returned lines of the range, told apart by Status2 (0 sold, 1 returned), with
// the same extra conditions on both, in receipt and line order.
std::vector<std::string> ReceiptLinesStatement(const std::string& from, const std::string& to,
                                               const std::vector<std::string>& conditions) {
    std::vector<std::string> lines;
    for (const char* head :
         {"select TerminalID, ForsNr, LopNr, Klockslag, datum, Pkop, qty, varukod, varugrupp, sign, nettobelopp, MomsBelopp, 0 As Status2 from varuforsalj ",
          "union select TerminalID, ForsNr, LopNr, Klockslag, datum, Pkop, qty, varukod, varugrupp, sign, nettobelopp, MomsBelopp, 1 as Status2 from varuaterkop "}) {
        lines.push_back(head);
        lines.push_back("where " + DateCondition("Datum >=", from));
        lines.push_back("and " + DateCondition("Datum<=", to));
        lines.insert(lines.end(), conditions.begin(), conditions.end());
    }
    lines.push_back("order by forsNr, LopNr");
    return lines;
}

// Sold lines count as they are, returned lines with the opposite sign.
struct SignedTable {
    const char* name;
    double sign;
};
constexpr SignedTable kSignedTables[] = {{"Varuforsalj", 1}, {"VaruAterkop", -1}};

// An article group's account (Konto) and VAT percentage (Moms).
struct ArticleGroup {
    std::string account;
    int percentage = 0;
};

// One receipt of the loop: its number as written and as a key.
struct Receipt {
    std::string n;
    std::int64_t key = 0;
};

// A receipt's first line of its register, in line order: its number, and the date and time
// the transaction takes.
struct FirstLine {
    std::string forsNr, datum, klockslag;
    explicit FirstLine(const db::Query& line)
        : forsNr(line.AsString("ForsNr")), datum(line.AsString("Datum")), klockslag(line.AsString("Klockslag")) {}
};

}  // namespace

// What a cash transaction is written from, read one way or the other: with statements of
// each receipt's own (the reference), or with one statement per kind of data for all the
// register's receipts (the default). Both give the same values: the set statements sum and
// order the same rows the same way.
class ReceiptReader {
public:
    virtual ~ReceiptReader() = default;
    // The receipts of register `terminal` (a number) in the range, in receipt order: the
    // receipts of its lines, sold or returned, invoiced sales (-1) left out.
    virtual void ForEachReceipt(const std::string& terminal, const std::function<void(const FirstLine&)>& write) = 0;
    // Sums of all lines with the receipt's number, sales minus returns.
    virtual TReceiptAmount Amount(const Receipt& r) = 0;
    virtual std::string CustomerNumber(const Receipt& r) = 0;
    // The lines of the range with the receipt's number, in line order.
    virtual void ForEachLine(const Receipt& r, const std::function<void(const db::Query&)>& write) = 0;
    // ArtikelNr of a Varukod, or nothing when Konfektyr has no such Varukod.
    virtual std::optional<std::string> Article(const std::string& varukod) = 0;
    virtual ArticleGroup Group(const std::string& groupId) = 0;
    // Qty, or the decimal quantity kept beside the line.
    virtual double LineQuantity(const db::Query& line, const std::string& lineId) = 0;
    virtual std::optional<double> LineDiscount(const Receipt& r, const std::string& lineId) = 0;
    // The receipt's VAT rows per table: sums per VAT percentage and account, in that order.
    virtual void ForEachVatRow(const Receipt& r, const std::function<void(double sign, const db::Query&)>& add) = 0;
    virtual double Discount(const Receipt& r) = 0;
    virtual double Rounding(const Receipt& r) = 0;
    virtual ReceiptPaymentRows Payments(const Receipt& r) = 0;
    // A day report's receipt (any receipt number): its payment rows, every card payment.
    virtual ReceiptPaymentRows ReportPayments(const std::string& receiptNr) = 0;
    virtual std::string ControlCode(const Receipt& r) = 0;
    virtual std::int64_t CopyCount(const Receipt& r) = 0;
};

namespace {

// ---- Per receipt: the reference ---------------------------------------------------------------

// The article and article-group look-ups are kept per register: a busy register sells the
// same articles on thousands of receipts.
class PerReceiptReader : public ReceiptReader {
public:
    PerReceiptReader(TF_Vandrel& window, const std::string& from, const std::string& to)
        : w_(window), from_(from), to_(to) {}

    void ForEachReceipt(const std::string& terminal, const std::function<void(const FirstLine&)>& write) override {
        auto& rows = w_.qu_Slask;
        OpenQuery(rows, ReceiptLinesStatement(from_, to_, {"and ForsNr <> -1 ", "AND TerminalID=" + terminal}));
        std::string previous;
        for (; !rows.Eof(); rows.Next()) {
            const std::string receipt = rows.AsString("ForsNr");
            if (receipt == previous) continue;
            previous = receipt;
            write(FirstLine(rows));
        }
        rows.Close();
    }

    TReceiptAmount Amount(const Receipt& r) override {
        auto& q = w_.qu_Aterkop;
        TReceiptAmount amount;
        amount.receiptNr = r.n;
        for (const SignedTable table : kSignedTables) {
            OpenQuery(q, {std::string("Select IsNull(Sum(NettoBelopp*Qty),0) Netto, IsNull(Sum(MomsBelopp*Qty),0) Moms from ") +
                          table.name + " where ForsNr =" + r.n});
            amount.net += table.sign * q.AsFloat("Netto");
            amount.vat += table.sign * q.AsFloat("Moms");
        }
        q.Close();
        return amount;
    }

    std::string CustomerNumber(const Receipt& r) override {
        auto& q = w_.qu_Aterkop;
        OpenQuery(q, {"Select LopNrKund from KundStat where LopNrVF in (select LopNr from Varuforsalj where ForsNr=" + r.n + ")"});
        if (q.Eof()) return "";
        const std::string customer = q.AsString("LopNrKund");
        if (customer.empty()) return "";
        OpenQuery(q, {"Select Kundnr from Kundregister where LopNr=" + SqlNumber(customer, "Customer number")});
        const std::string number = q.Eof() ? "" : q.AsString("KundNr");
        q.Close();
        return number;
    }

    void ForEachLine(const Receipt& r, const std::function<void(const db::Query&)>& write) override {
        auto& lines = w_.qu_Details;
        OpenQuery(lines, ReceiptLinesStatement(from_, to_, {"and ForsNr =" + r.n}));
        for (; !lines.Eof(); lines.Next()) write(lines);
        lines.Close();
    }

    std::optional<std::string> Article(const std::string& varukod) override {
        auto found = articles_.find(varukod);
        if (found != articles_.end()) return found->second;
        auto& q = w_.qu_Slask2;
        OpenQuery(q, {"Select ArtikelNr from Konfektyr where Varukod=" + SqlQuoted(varukod)});
        std::optional<std::string> artikelNr;
        if (!q.Eof()) artikelNr = q.AsString("ArtikelNr");
        q.Close();
        return articles_.emplace(varukod, std::move(artikelNr)).first->second;
    }

    ArticleGroup Group(const std::string& groupId) override {
        auto found = groups_.find(groupId);
        if (found != groups_.end()) return found->second;
        auto& q = w_.qu_Slask2;
        OpenQuery(q, {"Select * from VarGrupp where GruppID=" + SqlNumber(groupId, "Article group")});
        ArticleGroup group{q.AsString("Konto"), static_cast<int>(q.AsInteger("Moms"))};
        q.Close();
        return groups_.emplace(groupId, std::move(group)).first->second;
    }

    double LineQuantity(const db::Query& line, const std::string& lineId) override {
        auto& q = w_.qu_Slask2;
        double quantity = static_cast<double>(line.AsInteger("Qty"));
        const std::string column = line.AsInteger("Status2") == 0 ? "LopNrVf = " : "LopNrVA = ";
        OpenQuery(q, {"Select Count(*) Antal from VaruForsDecimal where " + column + lineId});
        if (q.AsInteger("Antal") > 0) {
            OpenQuery(q, {"Select Antal from VaruForsDecimal where " + column + lineId});
            quantity = q.AsFloat("Antal");
        }
        q.Close();
        return quantity;
    }

    std::optional<double> LineDiscount(const Receipt& r, const std::string& lineId) override {
        auto& q = w_.qu_Slask2;
        const std::vector<std::string> discountWhere = {"from VaruForsRab where ForsNr=" + r.n,
                                                        "And LopNrVF = " + lineId};
        std::optional<double> discount;
        OpenQuery(q, {"Select Count(*) Antal " + discountWhere[0], discountWhere[1]});
        if (q.AsInteger("Antal") > 0) {
            OpenQuery(q, {"Select * " + discountWhere[0], discountWhere[1]});
            discount = q.AsFloat("Rabatt");
        }
        q.Close();
        return discount;
    }

    void ForEachVatRow(const Receipt& r, const std::function<void(double, const db::Query&)>& add) override {
        auto& q = w_.qu_Aterkop;
        for (const SignedTable table : kSignedTables) {
            OpenQuery(q, {std::string("select Sum(VF.NettoBelopp*VF.Qty) Netto, Sum(VF.MomsBelopp*VF.Qty) MomsBel, VG.Moms, VG.Konto from ") +
                              table.name + " VF, VarGrupp VG",
                          "where VG.GruppID = VF.Varugrupp", "And ForsNr=" + r.n,
                          "Group by VG.Moms, VG.Konto", "Order by VG.Moms"});
            for (; !q.Eof(); q.Next()) add(table.sign, q);
        }
        q.Close();
    }

    double Discount(const Receipt& r) override {
        return Value({"Select IsNull(Sum(Rabatt),0) Rabatt from VaruForsRab where ForsNr=" + r.n}, "Rabatt");
    }

    double Rounding(const Receipt& r) override {
        return Value({"Select IsNull(Sum(Rekvis),0) Rounding from Kassabilj where Status = 'O' ",
                      "And BioTyp = 'AVR' ", "And SalongNr=" + r.n},
                     "Rounding");
    }

    ReceiptPaymentRows Payments(const Receipt& r) override {
        return ReadReceiptPaymentRows(w_.qu_Statistik, r.n, PaymentScope::Receipt);
    }

    ReceiptPaymentRows ReportPayments(const std::string& receiptNr) override {
        return ReadReceiptPaymentRows(w_.qu_Statistik, receiptNr, PaymentScope::DayReport);
    }

    std::string ControlCode(const Receipt& r) override {
        auto& q = w_.qu_Aterkop;
        OpenQuery(q, {"Select Code from ForsControl where ForsNr=" + r.n});
        const std::string code = q.Eof() ? "" : q.AsString("Code");
        q.Close();
        return code;
    }

    std::int64_t CopyCount(const Receipt& r) override {
        auto& q = w_.qu_Aterkop;
        OpenQuery(q, {"Select Count(*) Antal from ForsKopiaUt where ForsNr=" + r.n});
        const std::int64_t count = q.AsInteger("Antal");
        q.Close();
        return count;
    }

private:
    double Value(const std::vector<std::string>& statement, const char* column) {
        auto& q = w_.qu_Aterkop;
        OpenQuery(q, statement);
        const double value = q.AsFloat(column);
        q.Close();
        return value;
    }

    TF_Vandrel& w_;
    std::string from_, to_;
    std::unordered_map<std::string, std::optional<std::string>> articles_;
    std::unordered_map<std::string, ArticleGroup> groups_;
};

// ---- Set by set: the default --------------------------------------------------------------------

// Every kind of per-receipt data of the register read with one statement over the register's
// receipts of the range, each at the first receipt that needs it. The per-receipt statements
// carry no register or date filter (a receipt number shared with another register, or lines
// outside the range, count as they always have), so the set statements confine themselves to
// the range of the register's receipt numbers only, not to its rows. A look-up that finds no row where the
// per-receipt statement might (a text that matches under the server's collation but is not
// the same text) asks the per-receipt statement.
class SetReader : public ReceiptReader {
public:
    SetReader(TF_Vandrel& window, const std::string& from, const std::string& to)
        : perReceipt_(window, from, to),
          receipts_({"where " + DateCondition("Datum >=", from), "and " + DateCondition("Datum<=", to),
                     "and ForsNr <> -1 "}),
          from_(from),
          to_(to),
          sold_(Sums("Varuforsalj"), "ForsNr"),
          returned_(Sums("VaruAterkop"), "ForsNr"),
          customers_({"Select VF.ForsNr, KS.LopNrKund from KundStat KS, Varuforsalj VF",
                      "where KS.LopNrVF = VF.LopNr", "and " + receipts_.In("VF.ForsNr"),
                      "order by VF.ForsNr, KS.LopNrVF"},
                     "ForsNr"),
          customerNumbers_({"Select LopNr, Kundnr from Kundregister where LopNr in (",
                            "select KS.LopNrKund from KundStat KS, Varuforsalj VF where KS.LopNrVF = VF.LopNr",
                            "and " + receipts_.In("VF.ForsNr") + ")", "order by LopNr"},
                           "LopNr"),
          lines_(ReceiptLinesStatement(from, to, {"and " + receipts_.In("ForsNr")}), "ForsNr"),
          soldQuantities_(Quantities("LopNrVf", "Varuforsalj")),
          returnedQuantities_(Quantities("LopNrVA", "Varuaterkop")),
          lineDiscounts_({"Select ForsNr, LopNrVF, Rabatt from VaruForsRab", "where " + receipts_.In("ForsNr"),
                          "order by ForsNr"},
                         "ForsNr"),
          soldVat_(VatRows("VaruForsalj")),
          returnedVat_(VatRows("VaruAterkop")),
          discounts_({"Select ForsNr, IsNull(Sum(Rabatt),0) Rabatt from VaruForsRab",
                      "where " + receipts_.In("ForsNr"), "group by ForsNr", "order by ForsNr"},
                     "ForsNr"),
          roundings_({"Select SalongNr, IsNull(Sum(Rekvis),0) Rounding from Kassabilj where Status = 'O' ",
                      "And BioTyp = 'AVR' ", "And " + receipts_.In("SalongNr"), "group by SalongNr",
                      "order by SalongNr"},
                     "SalongNr"),
          controls_({"Select ForsNr, Code from ForsControl where " + receipts_.In("ForsNr"), "order by ForsNr"},
                    "ForsNr"),
          copies_({"Select ForsNr, Count(*) Antal from ForsKopiaUt where " + receipts_.In("ForsNr"),
                   "group by ForsNr", "order by ForsNr"},
                  "ForsNr"),
          payments_(receipts_, window.qu_Statistik),
          window_(window) {}

    // The register's lines are among the range's lines, in the same order: the loop walks
    // those, keeping the rows "TerminalID=t and ForsNr <> -1" would keep.
    void ForEachReceipt(const std::string& terminal, const std::function<void(const FirstLine&)>& write) override {
        std::int64_t register_ = 0;
        if (!db::ReceiptKey(terminal, register_)) return perReceipt_.ForEachReceipt(terminal, write);
        std::string previous;
        const std::size_t count = lines_.Size();
        for (std::size_t i = 0; i < count; ++i) {
            const db::Query& row = lines_.RowAt(i);
            const db::Field t = row.FieldByName("TerminalID");
            if (!db::SameNumber(t, register_)) continue;
            const db::Field n = row.FieldByName("ForsNr");
            if (n.IsNull() || db::SameNumber(n, -1)) continue;
            const std::string receipt = n.AsString();
            if (receipt == previous) continue;
            previous = receipt;
            write(FirstLine(row));  // copied: writing the receipt moves the set on
        }
    }

    TReceiptAmount Amount(const Receipt& r) override {
        TReceiptAmount amount;
        amount.receiptNr = r.n;
        for (db::KeyedRows* rows : {&sold_, &returned_}) {
            const double sign = rows == &sold_ ? 1 : -1;
            rows->Seek(r.key);
            amount.net += sign * rows->AsFloat("Netto");
            amount.vat += sign * rows->AsFloat("Moms");
        }
        return amount;
    }

    std::string CustomerNumber(const Receipt& r) override {
        if (!customers_.Seek(r.key)) return "";
        const std::string customer = customers_.AsString("LopNrKund");
        if (customer.empty()) return "";
        std::int64_t key = 0;
        if (!db::ReceiptKey(SqlNumber(customer, "Customer number"), key)) return perReceipt_.CustomerNumber(r);
        return customerNumbers_.Seek(key) ? customerNumbers_.AsString("KundNr") : "";
    }

    void ForEachLine(const Receipt& r, const std::function<void(const db::Query&)>& write) override {
        for (bool on = lines_.Seek(r.key); on; on = lines_.Next()) write(lines_.Row());
    }

    std::optional<std::string> Article(const std::string& varukod) override {
        if (!articlesRead_) ReadArticles();
        if (auto found = articles_.find(varukod); found != articles_.end()) return found->second;
        return perReceipt_.Article(varukod);
    }

    ArticleGroup Group(const std::string& groupId) override {
        if (!groupsRead_) ReadGroups();
        std::int64_t key = 0;
        if (db::ReceiptKey(SqlNumber(groupId, "Article group"), key)) {
            if (auto found = groups_.find(key); found != groups_.end()) return found->second;
            return {};  // no such group: what the per-group statement reads from no row
        }
        return perReceipt_.Group(groupId);
    }

    double LineQuantity(const db::Query& line, const std::string& lineId) override {
        double quantity = static_cast<double>(line.AsInteger("Qty"));
        db::KeyedRows& decimals = line.AsInteger("Status2") == 0 ? soldQuantities_ : returnedQuantities_;
        std::int64_t key = 0;
        if (!db::ReceiptKey(lineId, key)) return perReceipt_.LineQuantity(line, lineId);
        if (decimals.Seek(key)) quantity = decimals.AsFloat("Antal");
        return quantity;
    }

    std::optional<double> LineDiscount(const Receipt& r, const std::string& lineId) override {
        std::int64_t line = 0;
        if (!db::ReceiptKey(lineId, line)) return perReceipt_.LineDiscount(r, lineId);
        for (bool on = lineDiscounts_.Seek(r.key); on; on = lineDiscounts_.Next()) {
            const db::Field id = lineDiscounts_.FieldByName("LopNrVF");
            if (!id.IsNull() && id.AsInteger() == line) return lineDiscounts_.AsFloat("Rabatt");
        }
        return std::nullopt;
    }

    void ForEachVatRow(const Receipt& r, const std::function<void(double, const db::Query&)>& add) override {
        for (bool on = soldVat_.Seek(r.key); on; on = soldVat_.Next()) add(1, soldVat_.Row());
        for (bool on = returnedVat_.Seek(r.key); on; on = returnedVat_.Next()) add(-1, returnedVat_.Row());
    }

    double Discount(const Receipt& r) override {
        discounts_.Seek(r.key);
        return discounts_.AsFloat("Rabatt");
    }

    double Rounding(const Receipt& r) override {
        roundings_.Seek(r.key);
        return roundings_.AsFloat("Rounding");
    }

    ReceiptPaymentRows Payments(const Receipt& r) override { return payments_.Read(r.n, PaymentScope::Receipt); }

    // The day reports' receipts are the register's receipts of the range (or, for a report
    // dated differently from its lines, read per receipt): the same sets serve them.
    ReceiptPaymentRows ReportPayments(const std::string& receiptNr) override {
        return payments_.Read(receiptNr, PaymentScope::DayReport);
    }

    std::string ControlCode(const Receipt& r) override {
        return controls_.Seek(r.key) ? controls_.AsString("Code") : "";
    }

    std::int64_t CopyCount(const Receipt& r) override {
        copies_.Seek(r.key);
        return copies_.AsInteger("Antal");
    }

private:
    std::vector<std::string> Sums(const char* table) const {
        return {std::string("Select ForsNr, IsNull(Sum(NettoBelopp*Qty),0) Netto, IsNull(Sum(MomsBelopp*Qty),0) Moms from ") +
                    table,
                "where " + receipts_.In("ForsNr"), "group by ForsNr", "order by ForsNr"};
    }
    db::KeyedRows Quantities(const char* column, const char* table) const {
        return db::KeyedRows({std::string("Select ") + column + ", Antal from VaruForsDecimal where " + column +
                                  " in (select LopNr from " + table,
                              "where " + DateCondition("Datum >=", from_), "and " + DateCondition("Datum<=", to_),
                              "and " + receipts_.In("ForsNr") + ")", std::string("order by ") + column},
                             column);
    }
    db::KeyedRows VatRows(const char* table) const {
        return db::KeyedRows({std::string("select VF.ForsNr, Sum(VF.NettoBelopp*VF.Qty) Netto, Sum(VF.MomsBelopp*VF.Qty) MomsBel, VG.Moms, VG.Konto from ") +
                                  table + " VF, VarGrupp VG",
                              "where VG.GruppID = VF.Varugrupp", "And " + receipts_.In("VF.ForsNr"),
                              "Group by VF.ForsNr, VG.Moms, VG.Konto", "Order by VF.ForsNr, VG.Moms, VG.Konto"},
                             "ForsNr");
    }

    // The articles of the lines' Varukod texts; matched in SQL, under the database's own rules.
    void ReadArticles() {
        articlesRead_ = true;
        auto& q = window_.qu_Slask2;
        std::vector<std::string> codes;
        for (const char* table : {"Varuforsalj", "Varuaterkop"})
            codes.push_back(std::string(codes.empty() ? "" : "union ") + "select Varukod from " + table + " where " +
                            DateCondition("Datum >=", from_) + " and " + DateCondition("Datum<=", to_) + " and " +
                            receipts_.In("ForsNr"));
        std::vector<std::string> lines = {"Select L.Varukod LineCode, K.Varukod, K.ArtikelNr from ("};
        lines.insert(lines.end(), codes.begin(), codes.end());
        lines.push_back(") L left outer join Konfektyr K on K.Varukod = L.Varukod");
        OpenQuery(q, lines);
        for (; !q.Eof(); q.Next()) {
            if (q.FieldByName("LineCode").IsNull()) continue;  // asked of the per-receipt statement
            std::optional<std::string> artikelNr;
            if (!q.FieldByName("Varukod").IsNull()) artikelNr = q.AsString("ArtikelNr");
            articles_.emplace(q.AsString("LineCode"), std::move(artikelNr));  // the first row wins
        }
        q.Close();
    }

    void ReadGroups() {
        groupsRead_ = true;
        auto& q = window_.qu_Slask2;
        OpenQuery(q, {"Select * from VarGrupp"});
        for (; !q.Eof(); q.Next()) {
            const db::Field id = q.FieldByName("GruppID");
            if (id.IsNull()) continue;
            groups_.emplace(id.AsInteger(), ArticleGroup{q.AsString("Konto"), static_cast<int>(q.AsInteger("Moms"))});
        }
        q.Close();
    }

    PerReceiptReader perReceipt_;  // for what a set cannot answer exactly
    db::ReceiptSets receipts_;
    std::string from_, to_;
    db::KeyedRows sold_, returned_, customers_, customerNumbers_, lines_, soldQuantities_, returnedQuantities_,
        lineDiscounts_, soldVat_, returnedVat_, discounts_, roundings_, controls_, copies_;
    ReceiptPaymentSets payments_;
    TF_Vandrel& window_;
    bool articlesRead_ = false, groupsRead_ = false;
    std::unordered_map<std::string, std::optional<std::string>> articles_;
    std::unordered_map<std::int64_t, ArticleGroup> groups_;
};

void WriteLineStart(SaftWriter& out, const std::string& n, const std::string& lineId,
                    const char* typeCode) {
    out.Start("ctLine");
    out.Element("nr", out.Plain(n));
    out.Element("lineID", out.Plain(lineId, kIdLength));
    out.Element("lineType", typeCode);
}

void WriteLineAmounts(SaftWriter& out, const db::Query& line, double amountIn) {
    out.Element("lineAmntIn", out.Amount(amountIn));
    out.Element("lineAmntEx", out.Amount(line.AsFloat("Nettobelopp")));
    out.Element("amntTp", "D");
    out.Element("lineDate", out.Date(line.AsString("Datum")));
    out.Element("lineTime", out.Time(line.AsString("Klockslag")));
}

// A line of an article group: article, quantity, per-unit amounts, VAT of the group, and
// the line's discount.
void WriteGroupLine(SaftWriter& out, ReceiptReader& reader, const db::Query& line, const Receipt& r,
                    const char* typeCode) {
    const std::string lineId = SqlNumber(line.AsString("LopNr"), "Line id");
    const std::string group = line.AsString("Varugrupp");
    WriteLineStart(out, r.n, lineId, typeCode);
    out.Element("artGroupID", out.Plain(group, kIdLength));

    const std::optional<std::string> artikelNr = reader.Article(line.AsString("Varukod"));
    if (!out.strict())
        out.Element("artID", out.Plain(artikelNr.value_or("")));
    else if (artikelNr && !ArticleId(out, *artikelNr).utf8.empty())
        out.Element("artID", ArticleId(out, *artikelNr));  // an empty artID would name no article

    out.Element("qnt", out.Quantity(reader.LineQuantity(line, lineId)));
    const double net = line.AsFloat("Nettobelopp"), vat = line.AsFloat("MomsBelopp");
    WriteLineAmounts(out, line, net + vat);

    const ArticleGroup vatGroup = reader.Group(group);
    out.Start("vat");
    out.Element("vatCode", VatCodeText(vatGroup.percentage));
    out.Element("vatPerc", out.Integer(vatGroup.percentage));
    out.Element("vatAmnt", out.Amount(vat));
    out.Element("vatAmntTp", "D");
    out.Element("vatBasAmnt", out.Amount(net));
    out.Element("accID", out.Plain(vatGroup.account, kIdLength));
    out.End("vat");

    if (const std::optional<double> discount = reader.LineDiscount(r, lineId)) {
        out.Start("discount");
        out.Element("dscTp", "08999");
        out.Element("dscAmnt", out.Amount(*discount));
        out.End("discount");
    }
    out.End("ctLine");
}

// A line without an article group: one unit of its net amount, without VAT.
void WriteUngroupedLine(SaftWriter& out, const db::Query& line, const std::string& n,
                        const char* typeCode) {
    const std::string lineId = SqlNumber(line.AsString("LopNr"), "Line id");
    WriteLineStart(out, n, lineId, typeCode);
    out.Element("artGroupID", "");
    if (!out.strict()) out.Element("artID", "");  // strict: an empty artID would name no article
    out.Element("qnt", out.Quantity(1));
    const double net = line.AsFloat("Nettobelopp");
    WriteLineAmounts(out, line, net);
    out.Start("vat");
    out.Element("vatCode", "0");
    out.Element("vatPerc", "0");
    out.Element("vatAmnt", "0");
    out.Element("vatAmntTp", "D");
    out.Element("vatBasAmnt", out.Amount(net));
    out.End("vat");
    out.End("ctLine");
}

// The receipt's VAT per rate and account over all its lines, returns subtracted. A rate
// whose net is negative (returns exceed sales) is written with its absolute amounts as a
// credit, as the day reports write their VAT totals.
void WriteReceiptVat(SaftWriter& out, ReceiptReader& reader, const Receipt& r) {
    struct Total {
        std::int64_t percentage;
        std::string account;
        double net, vat;
    };
    std::vector<Total> totals;
    reader.ForEachVatRow(r, [&](double sign, const db::Query& q) {
        const std::int64_t percentage = q.AsInteger("Moms");
        const std::string account = q.AsString("Konto");
        const double net = sign * q.AsFloat("Netto"), vat = sign * q.AsFloat("MomsBel");
        for (Total& t : totals) {
            if (t.percentage == percentage && t.account == account) {
                t.net += net;
                t.vat += vat;
                return;
            }
        }
        totals.push_back({percentage, account, net, vat});
    });
    for (Total& t : totals) {
        t.net = MoneySum(t.net);
        t.vat = MoneySum(t.vat);
        out.Start("vat");
        out.Element("vatCode", VatCodeText(static_cast<int>(t.percentage)));
        out.Element("vatPerc", out.Integer(t.percentage));
        out.Element("vatAmnt", out.Amount(AbsValue(t.vat)));
        out.Element("vatAmntTp", t.net >= 0 ? "D" : "C");
        out.Element("vatBasAmnt", out.Amount(AbsValue(t.net)));
        out.Element("accID", out.Plain(t.account, kIdLength));
        out.End("vat");
    }
}

void WriteReceipt(SaftWriter& out, ReceiptReader& reader, const FirstLine& first, PaymentMeansList& payments) {
    Receipt r;
    r.n = SqlNumber(first.forsNr, "Receipt number");
    if (!db::ReceiptKey(r.n, r.key)) throw DatabaseError("Receipt number '" + r.n + "' is out of range");
    TReceiptAmount amount = reader.Amount(r);
    amount.net = MoneySum(amount.net);
    amount.vat = MoneySum(amount.vat);
    const char* typeCode = ReceiptTypeCode(amount);

    out.Start("cashtransaction");
    out.Element("nr", out.Plain(r.n));
    out.Element("transID", out.Plain(r.n));
    out.Element("transType", typeCode);
    out.Element("transAmntIn", out.Amount(amount.net + amount.vat));
    out.Element("transAmntEx", out.Amount(amount.net));
    out.Element("amntTp", "D");
    out.Element("custSupID", out.Plain(reader.CustomerNumber(r), kIdLength));
    out.Element("transDate", out.Date(first.datum));
    out.Element("transTime", out.Time(first.klockslag));

    reader.ForEachLine(r, [&](const db::Query& line) {
        if (line.AsInteger("Varugrupp") > 0)
            WriteGroupLine(out, reader, line, r, typeCode);
        else
            WriteUngroupedLine(out, line, r.n, typeCode);
    });

    WriteReceiptVat(out, reader, r);

    if (const double discount = reader.Discount(r); discount > 0) {
        out.Start("discount");
        out.Element("dscTp", "08999");
        out.Element("dscAmnt", out.Amount(discount));
        out.End("discount");
    }

    if (const double rounding = reader.Rounding(r); rounding > 0) {
        out.Start("rounding");
        out.Element("roundingAmnt", out.Amount(rounding));
        out.End("rounding");
    }

    payments.Clear();
    AddPayments(payments, reader.Payments(r));
    for (const TBetalsatt& p : payments) {
        out.Start("payment");
        out.Element("paymentType", out.Integer(p.code));
        out.Element("paidAmnt", out.Amount(MoneySum(p.amount)));
        out.End("payment");
    }

    // The code holds the key version and the signature: "version;signature".
    const std::string code = reader.ControlCode(r);
    out.Element("signature", out.Plain(GetField(code, 2, ';'), kString999));
    out.Element("keyVersion", out.Plain(GetField(code, 1, ';'), kString50));
    out.Element("receiptNum", "1");
    out.Element("receiptCopyNum", out.Integer(reader.CopyCount(r)));
    out.Element("receiptProformaNum", "0");
    out.Element("receiptDeliveryNum", "0");
    out.Element("voidTransaction", "false");
    out.Element("trainingID", "false");
    out.End("cashtransaction");
}

}  // namespace

ReceiptReading::ReceiptReading(TF_Vandrel& window, const std::string& fromDate, const std::string& toDate,
                               bool perReceipt)
    : window_(window), from_(fromDate), to_(toDate), perReceipt_(perReceipt) {
    if (perReceipt)
        reader_ = std::make_unique<PerReceiptReader>(window, fromDate, toDate);
    else
        reader_ = std::make_unique<SetReader>(window, fromDate, toDate);
}

ReceiptReading::~ReceiptReading() = default;

void ReceiptReading::AddReportReceiptPayments(PaymentMeansList& list, const std::string& receiptNr) {
    AddPayments(list, reader_->ReportPayments(receiptNr));
}

void ReceiptReading::WriteCashTransactions(SaftWriter& out, const std::string& terminalId,
                                           PaymentMeansList& payments) {
    reader_->ForEachReceipt(terminalId, [&](const FirstLine& first) { WriteReceipt(out, *reader_, first, payments); });
}

void WriteCashTransactions(SaftWriter& out, TF_Vandrel& window, const std::string& terminalId,
                           const std::string& fromDate, const std::string& toDate,
                           PaymentMeansList& payments) {
    ReceiptReading(window, fromDate, toDate, Settings().perReceiptReading).WriteCashTransactions(out, terminalId, payments);
}

}  // namespace vandrel::saft
