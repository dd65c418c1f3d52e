// The journal's receipts read set by set: each kind of receipt data read with one statement
// for every receipt of the period, at the first receipt that needs it, and kept for all the
// receipt modes of the export. The per-receipt statements carry no period or register filter
// beyond their receipt number (a number shared by two registers, or a receipt's rows outside
// the period, count as they always have), so the sets take every receipt number within the
// range of the period's receipts. Where two rows could answer a per-receipt statement that
// reads only the first, the set is ordered by the table's LopNr after its key, the order the
// rows were stored in. What a set cannot answer exactly is asked of the per-receipt
// statement.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "db/keyed_rows.h"
#include "db/receipt_sets.h"
#include "journal/journal_export.h"
#include "journal/receipt_reader.h"
#include "saft/payment_means.h"
#include "saft/saft_sql.h"

namespace vandrel::journal {

using saft::OpenQuery;
using saft::SqlNumber;

namespace {

// A set of a guarded look-up: when its statement fails (a table the shop does not have), every
// receipt reads as the per-receipt guard reads a receipt whose statement failed, without
// asking again.
class GuardedRows {
public:
    GuardedRows(std::vector<std::string> lines, std::string keyColumn) : rows_(std::move(lines), std::move(keyColumn)) {}

    // Positions on the first row of `key`; false when it has none or the statement failed.
    bool Seek(std::int64_t key) {
        if (failed_) return false;
        try {
            return rows_.Seek(key);
        } catch (const std::exception&) {
            failed_ = true;
            return false;
        }
    }
    bool Next() { return rows_.Next(); }
    const db::KeyedRows& Rows() const { return rows_; }

private:
    db::KeyedRows rows_;
    bool failed_ = false;
};

// Every kind of data, read at its first use.
struct Sets {
    Sets(TF_Vandrel& window, const JournalContext& ctx)
        : period{"where Datum >='" + ctx.startSql + "'", "and Datum<='" + ctx.endSql + "'"},
          receipts({period[0], period[1], "and ForsNr <> -1 "}),
          lines(Lines(), "ForsNr"),
          firstPrints(Controls("N"), "ForsNr"),
          copies(Controls("J"), "ForsNr"),
          copyPrints({"Select ForsNr, Datum, Klockslag from ForsKopiaUt where " + receipts.In("ForsNr"),
                      "order by ForsNr, LopNr"},
                     "ForsNr"),
          tables({"Select ForsNr, BordsID from ForsBord where " + receipts.In("ForsNr"), "order by ForsNr, LopNr"},
                 "ForsNr"),
          soldDecimals(Decimals("LopNrVf", "Varuforsalj"), "LopNrVf"),
          returnedDecimals(Decimals("LopNrVA", "Varuaterkop"), "LopNrVA"),
          discountedLines({"Select ForsNr, LopNrVF from VaruForsRab where " + receipts.In("ForsNr"), "order by ForsNr"},
                          "ForsNr"),
          discounts({"select VFR.LopNrVF, VFR.Rabatt, RT.Namn from VaruForsRab VFR",
                     "Left outer join RabattTyp RT on (RT.LopNr = VFR.RabTyp)",
                     "where VFR.LopNrVF in (select LopNrVF from VaruForsRab where " + receipts.In("ForsNr") + ")",
                     "order by VFR.LopNrVF, VFR.LopNr"},
                    "LopNrVF"),
          currencies({"Select ForsNr, ValutaStr, Belopp from ValutaTrans where " + receipts.In("ForsNr"),
                      "And ValutaStr <> 'SEK' ", "order by ForsNr, LopNr"},
                     "ForsNr"),
          digitalReceipts(Digital("1"), "ForsNr"),
          digitalCopies(Digital("0"), "ForsNr"),
          payments(receipts, window.qu_Statistik),
          paymentGroupNames(window.qu_Statistik, true) {}

    // The lines of the period's receipts as the per-receipt statement reads them, each
    // receipt's in the order that statement gives them: by line id, and between a sold and
    // a returned line of the same id by the other columns in turn, as a union orders them.
    std::vector<std::string> Lines() const {
        std::vector<std::string> statement;
        for (const char* head :
             {"select TerminalID, ForsNr, LopNr, Klockslag, datum, Pkop, qty, varukod, varugrupp, sign, nettobelopp, MomsBelopp, 0 As Status2 from varuforsalj ",
              "union select TerminalID, ForsNr, LopNr, Klockslag, datum, Pkop, qty, varukod, varugrupp, sign, nettobelopp, MomsBelopp, 1 as Status2 from varuaterkop "}) {
            statement.insert(statement.end(),
                             {head, period[0], period[1], "and " + receipts.In("ForsNr"),
                              "And (Varugrupp in (Select GruppID from vargrupp where Forsaljning=0) or Varugrupp = -1)"});
        }
        statement.push_back(
            "order by ForsNr, LopNr, TerminalID, Klockslag, datum, Pkop, qty, varukod, varugrupp, sign, nettobelopp, "
            "MomsBelopp, Status2");
        return statement;
    }
    // The Varukod texts of the period's lines, sold and returned: "select Varukod from …".
    std::vector<std::string> LineCodes() const {
        std::vector<std::string> statement;
        for (const char* head : {"select Varukod from Varuforsalj ", "union select Varukod from Varuaterkop "})
            statement.insert(statement.end(), {head, period[0], period[1], "and " + receipts.In("ForsNr")});
        return statement;
    }
    std::vector<std::string> Controls(const char* kopia) const {
        return {"select FC.ForsNr, FC.TransID, FC.Code, Fu.SN from ForsControl FC",
                "Left outer join ForsControlFU FUC on (FUC.LopNr_FC = FC.LopNr)",
                "left outer join FiscalUnit FU on (FU.LopNr = FUC.LopNr_FU)",
                "where " + receipts.In("FC.ForsNr"), std::string("And FC.Kopia = '") + kopia + "' ",
                "order by FC.ForsNr, FC.LopNr, FUC.LopNr, FU.LopNr"};
    }
    std::vector<std::string> Decimals(const char* column, const char* table) const {
        return {std::string("Select ") + column + ", Antal from VaruForsDecimal where " + column +
                    " in (select LopNr from " + table,
                period[0], period[1], "and " + receipts.In("ForsNr") + ")",
                std::string("order by ") + column + ", LopNr"};
    }
    std::vector<std::string> Digital(const char* originalCopy) const {
        return {"Select ForsNr, Count(*) Antal from ForsDigital where " + receipts.In("ForsNr"),
                std::string("And OriginalCopy = ") + originalCopy, "group by ForsNr", "order by ForsNr"};
    }

    const std::vector<std::string> period;
    db::ReceiptSets receipts;
    db::KeyedRows lines, firstPrints, copies;
    GuardedRows copyPrints;
    db::KeyedRows tables, soldDecimals, returnedDecimals, discountedLines, discounts;
    GuardedRows currencies;
    GuardedRows digitalReceipts, digitalCopies;
    saft::ReceiptPaymentSets payments;
    saft::PaymentGroupNames paymentGroupNames;
};

class SetReader : public ReceiptReader {
public:
    SetReader(TF_Vandrel& window, const JournalContext& ctx) : window_(window), ctx_(ctx), perReceipt_(window, ctx) {}

    ControlRow Control(const ReceiptId& r, bool copy) override {
        const std::int64_t* key = Key(r);
        if (!key) return perReceipt_.Control(r, copy);
        db::KeyedRows& rows = copy ? sets_->copies : sets_->firstPrints;
        rows.Seek(*key);  // no row: every field NULL, as the statement's no row
        return {r.n + ", transid: " + rows.AsString("TransID"), rows.AsString("Code"), rows.AsString("SN")};
    }

    std::string CopyPrintTime(const ReceiptId& r) override {
        const std::int64_t* key = Key(r);
        if (!key) return perReceipt_.CopyPrintTime(r);
        GuardedRows& rows = sets_->copyPrints;
        if (!rows.Seek(*key)) return "";
        return DateText(rows.Rows().Row(), "Datum") + "T" + rows.Rows().AsString("Klockslag");
    }

    std::string TableId(const ReceiptId& r) override {
        const std::int64_t* key = Key(r);
        if (!key) return perReceipt_.TableId(r);
        return sets_->tables.Seek(*key) ? sets_->tables.AsString("BordsID") : "";
    }

    void ForEachLine(const ReceiptId& r, const std::function<void(const db::Query&)>& line) override {
        const std::int64_t* key = Key(r);
        if (!key) return perReceipt_.ForEachLine(r, line);
        db::KeyedRows& lines = sets_->lines;
        for (bool on = lines.Seek(*key); on; on = lines.Next()) line(lines.Row());
    }

    ArticleRow Article(const std::string& code) override {
        if (!articlesRead_) ReadArticles();
        if (auto found = articles_.find(code); found != articles_.end()) return found->second;
        return perReceipt_.Article(code);
    }

    std::string ArticleName(const std::string& currentName, const std::string& code, const std::string& date,
                            const std::string& clock) override {
        Build();
        if (!names_) names_.emplace(window_, sets_->LineCodes());
        return names_->At(currentName, code, date, clock);
    }

    GroupRow Group(const std::string& group) override {
        std::int64_t key = 0;
        if (!db::ReceiptKey(SqlNumber(group, "Article group"), key)) return perReceipt_.Group(group);
        if (!groupsRead_) ReadGroups();
        if (auto found = groups_.find(key); found != groups_.end()) return found->second;
        return {};  // no such group: what the statement reads from no row
    }

    // The sets hold the decimal quantities of the lines of the receipts they cover.
    std::optional<FixedPoint4> DecimalQuantity(const ReceiptId& r, bool returned, const std::string& lineId) override {
        std::int64_t line = 0;
        if (!Key(r) || !db::ReceiptKey(lineId, line)) return perReceipt_.DecimalQuantity(r, returned, lineId);
        db::KeyedRows& rows = returned ? sets_->returnedDecimals : sets_->soldDecimals;
        if (!rows.Seek(line)) return std::nullopt;
        return Money(rows.AsFloat("Antal"));
    }

    // The receipt's discount rows name the line; its discount is the first discount row of
    // that line id, whichever receipt the row is of.
    std::optional<LineDiscount> Discount(const ReceiptId& r, const std::string& lineId) override {
        const std::int64_t* key = Key(r);
        std::int64_t line = 0;
        if (!key || !db::ReceiptKey(lineId, line)) return perReceipt_.Discount(r, lineId);
        db::KeyedRows& lines = sets_->discountedLines;
        bool discounted = false;
        for (bool on = lines.Seek(*key); on && !discounted; on = lines.Next())
            discounted = db::SameNumber(lines.FieldByName("LopNrVF"), line);
        if (!discounted) return std::nullopt;
        db::KeyedRows& discounts = sets_->discounts;
        if (!discounts.Seek(line)) return perReceipt_.Discount(r, lineId);
        return LineDiscount{StripDisallowedChars(discounts.AsString("Namn")), Money(discounts.AsFloat("Rabatt"))};
    }

    void ForeignCurrency(const ReceiptId& r, std::vector<std::pair<std::string, std::string>>& amounts) override {
        const std::int64_t* key = Key(r);
        if (!key) return perReceipt_.ForeignCurrency(r, amounts);
        GuardedRows& rows = sets_->currencies;
        for (bool on = rows.Seek(*key); on; on = rows.Next())
            amounts.emplace_back(rows.Rows().AsString("ValutaStr"), NumberText(rows.Rows().AsFloat("Belopp")));
    }

    void Payments(const ReceiptId& r, saft::PaymentMeansList& list) override {
        Build();
        list.Clear();
        saft::AddPayments(list, sets_->payments.Read(r.n, saft::PaymentScope::Receipt), saft::PaymentKeys::Names,
                          &sets_->paymentGroupNames);
    }

    bool Electronic(const ReceiptId& r, bool copy) override {
        const std::int64_t* key = Key(r);
        if (!key) return perReceipt_.Electronic(r, copy);
        GuardedRows& rows = copy ? sets_->digitalCopies : sets_->digitalReceipts;
        return rows.Seek(*key) && rows.Rows().AsInteger("Antal") > 0;
    }

    // Proportional to the days and registers, not to the receipts.
    std::string ZNumber(const std::string& date, const std::string& terminal) override {
        auto key = std::make_pair(date, terminal);
        if (auto found = zNumbers_.find(key); found != zNumbers_.end()) return found->second;
        std::string number = perReceipt_.ZNumber(date, terminal);
        return zNumbers_.emplace(std::move(key), std::move(number)).first->second;
    }

private:
    void Build() {
        if (!sets_) sets_ = std::make_unique<Sets>(window_, ctx_);
    }
    // The receipt's key when the sets hold its rows; otherwise it is read per receipt.
    const std::int64_t* Key(const ReceiptId& r) {
        Build();
        return r.key && sets_->receipts.Covers(*r.key) ? &*r.key : nullptr;
    }

    // The article of each code of the period's lines, matched in SQL under the database's
    // own rules.
    void ReadArticles() {
        Build();
        auto& q = window_.qu_Slask2;
        std::vector<std::string> statement = {"Select L.Varukod LineCode, K.Varukod, K.ArtikelNr, K.Enhet, K.Varubeskrivning from ("};
        const std::vector<std::string> codes = sets_->LineCodes();
        statement.insert(statement.end(), codes.begin(), codes.end());
        statement.insert(statement.end(), {") L left outer join Konfektyr K on K.Varukod = L.Varukod",
                                           "order by L.Varukod, K.LopNr"});
        OpenQuery(q, statement);
        for (; !q.Eof(); q.Next()) {
            if (q.FieldByName("LineCode").IsNull()) continue;
            std::string code = q.AsString("LineCode");
            if (!IsAllDigits(code)) continue;  // only an article line asks
            articles_.emplace(std::move(code),
                              ArticleRow{q.AsString("ArtikelNr"), q.AsString("Enhet"), q.AsString("Varubeskrivning")});
        }
        q.Close();
        articlesRead_ = true;
    }

    // The article groups, the first row of each id (an id that is no integer matches no line).
    void ReadGroups() {
        auto& q = window_.qu_Slask2;
        OpenQuery(q, {"Select GruppID, Text, Moms from VarGrupp"});
        for (; !q.Eof(); q.Next()) {
            const db::Value& id = q.FieldByName("GruppID").AsVariant();
            std::int64_t key = 0;
            if (id.type == db::Value::Type::Integer)
                key = id.integer;
            else if (id.type == db::Value::Type::Float && id.real == static_cast<double>(static_cast<std::int64_t>(id.real)))
                key = static_cast<std::int64_t>(id.real);
            else
                continue;
            groups_.emplace(key, GroupRow{q.AsString("Text"), Money(q.AsFloat("Moms"))});
        }
        q.Close();
        groupsRead_ = true;
    }

    TF_Vandrel& window_;
    const JournalContext& ctx_;
    PerReceiptReader perReceipt_;  // for what a set cannot answer exactly
    std::unique_ptr<Sets> sets_;
    bool articlesRead_ = false, groupsRead_ = false;
    std::unordered_map<std::string, ArticleRow> articles_;
    std::optional<ArticleNames> names_;
    std::unordered_map<std::int64_t, GroupRow> groups_;
    std::map<std::pair<std::string, std::string>, std::string> zNumbers_;
};

}  // namespace

std::unique_ptr<ReceiptReader> MakeReceiptReader(TF_Vandrel& window, const JournalContext& ctx, bool perReceipt) {
    if (perReceipt) return std::make_unique<PerReceiptReader>(window, ctx);
    return std::make_unique<SetReader>(window, ctx);
}

}  // namespace vandrel::journal
