#include "saft/cash_transactions.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/text.h"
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

// The article of a Varukod and the VAT of an article group, looked up once per register:
// the database does not change during the export, and a busy register sells the same
// articles on thousands of receipts.
class LineLookups {
public:
    explicit LineLookups(db::Query& query) : q_(query) {}

    // ArtikelNr, or nothing when Konfektyr has no such Varukod.
    const std::optional<std::string>& Article(const std::string& varukod) {
        auto found = articles_.find(varukod);
        if (found != articles_.end()) return found->second;
        OpenQuery(q_, {"Select ArtikelNr from Konfektyr where Varukod=" + SqlQuoted(varukod)});
        std::optional<std::string> artikelNr;
        if (!q_.Eof()) artikelNr = q_.AsString("ArtikelNr");
        q_.Close();
        return articles_.emplace(varukod, std::move(artikelNr)).first->second;
    }

    struct Group {
        std::string account;  // Konto
        int percentage = 0;   // Moms
    };
    const Group& ArticleGroup(const std::string& groupId) {
        auto found = groups_.find(groupId);
        if (found != groups_.end()) return found->second;
        OpenQuery(q_, {"Select * from VarGrupp where GruppID=" + SqlNumber(groupId, "Article group")});
        Group group{q_.AsString("Konto"), static_cast<int>(q_.AsInteger("Moms"))};
        q_.Close();
        return groups_.emplace(groupId, std::move(group)).first->second;
    }

    db::Query& query() { return q_; }

private:
    db::Query& q_;
    std::unordered_map<std::string, std::optional<std::string>> articles_;
    std::unordered_map<std::string, Group> groups_;
};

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

TReceiptAmount ReceiptAmount(db::Query& q, const std::string& n) {
    TReceiptAmount amount;
    amount.receiptNr = n;
    for (const SignedTable table : {SignedTable{"Varuforsalj", 1}, SignedTable{"VaruAterkop", -1}}) {
        OpenQuery(q, {std::string("Select IsNull(Sum(NettoBelopp*Qty),0) Netto, IsNull(Sum(MomsBelopp*Qty),0) Moms from ") +
                      table.name + " where ForsNr =" + n});
        amount.net += table.sign * q.AsFloat("Netto");
        amount.vat += table.sign * q.AsFloat("Moms");
    }
    q.Close();
    amount.net = MoneySum(amount.net);
    amount.vat = MoneySum(amount.vat);
    return amount;
}

std::string CustomerNumber(db::Query& q, const std::string& n) {
    OpenQuery(q, {"Select LopNrKund from KundStat where LopNrVF in (select LopNr from Varuforsalj where ForsNr=" + n + ")"});
    if (q.Eof()) return "";
    const std::string customer = q.AsString("LopNrKund");
    if (customer.empty()) return "";
    OpenQuery(q, {"Select Kundnr from Kundregister where LopNr=" + SqlNumber(customer, "Customer number")});
    const std::string number = q.Eof() ? "" : q.AsString("KundNr");
    q.Close();
    return number;
}

// The quantity of a line: Qty, or the decimal quantity kept beside the line.
double LineQuantity(db::Query& lookup, const db::Query& line, const std::string& lineId) {
    double quantity = static_cast<double>(line.AsInteger("Qty"));
    const std::string column = line.AsInteger("Status2") == 0 ? "LopNrVf = " : "LopNrVA = ";
    OpenQuery(lookup, {"Select Count(*) Antal from VaruForsDecimal where " + column + lineId});
    if (lookup.AsInteger("Antal") > 0) {
        OpenQuery(lookup, {"Select Antal from VaruForsDecimal where " + column + lineId});
        quantity = lookup.AsFloat("Antal");
    }
    lookup.Close();
    return quantity;
}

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
void WriteGroupLine(SaftWriter& out, LineLookups& lookups, const db::Query& line,
                    const std::string& n, const char* typeCode) {
    db::Query& lookup = lookups.query();
    const std::string lineId = SqlNumber(line.AsString("LopNr"), "Line id");
    const std::string group = line.AsString("Varugrupp");
    WriteLineStart(out, n, lineId, typeCode);
    out.Element("artGroupID", out.Plain(group, kIdLength));

    const std::optional<std::string>& artikelNr = lookups.Article(line.AsString("Varukod"));
    if (!out.strict())
        out.Element("artID", out.Plain(artikelNr.value_or("")));
    else if (artikelNr && !ArticleId(out, *artikelNr).utf8.empty())
        out.Element("artID", ArticleId(out, *artikelNr));  // an empty artID would name no article

    out.Element("qnt", out.Quantity(LineQuantity(lookup, line, lineId)));
    const double net = line.AsFloat("Nettobelopp"), vat = line.AsFloat("MomsBelopp");
    WriteLineAmounts(out, line, net + vat);

    const LineLookups::Group& vatGroup = lookups.ArticleGroup(group);
    out.Start("vat");
    out.Element("vatCode", VatCodeText(vatGroup.percentage));
    out.Element("vatPerc", out.Integer(vatGroup.percentage));
    out.Element("vatAmnt", out.Amount(vat));
    out.Element("vatAmntTp", "D");
    out.Element("vatBasAmnt", out.Amount(net));
    out.Element("accID", out.Plain(vatGroup.account, kIdLength));
    out.End("vat");

    const std::vector<std::string> discountWhere = {"from VaruForsRab where ForsNr=" + n,
                                                    "And LopNrVF = " + lineId};
    OpenQuery(lookup, {"Select Count(*) Antal " + discountWhere[0], discountWhere[1]});
    if (lookup.AsInteger("Antal") > 0) {
        OpenQuery(lookup, {"Select * " + discountWhere[0], discountWhere[1]});
        out.Start("discount");
        out.Element("dscTp", "08999");
        out.Element("dscAmnt", out.Amount(lookup.AsFloat("Rabatt")));
        out.End("discount");
    }
    lookup.Close();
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
void WriteReceiptVat(SaftWriter& out, db::Query& q, const std::string& n) {
    struct Total {
        std::int64_t percentage;
        std::string account;
        double net, vat;
    };
    std::vector<Total> totals;
    for (const SignedTable table : {SignedTable{"VaruForsalj", 1}, SignedTable{"VaruAterkop", -1}}) {
        OpenQuery(q, {std::string("select Sum(VF.NettoBelopp*VF.Qty) Netto, Sum(VF.MomsBelopp*VF.Qty) MomsBel, VG.Moms, VG.Konto from ") +
                          table.name + " VF, VarGrupp VG",
                      "where VG.GruppID = VF.Varugrupp", "And ForsNr=" + n,
                      "Group by VG.Moms, VG.Konto", "Order by VG.Moms"});
        for (; !q.Eof(); q.Next()) {
            const std::int64_t percentage = q.AsInteger("Moms");
            const std::string account = q.AsString("Konto");
            const double net = table.sign * q.AsFloat("Netto"), vat = table.sign * q.AsFloat("MomsBel");
            bool added = false;
            for (Total& t : totals) {
                if (t.percentage == percentage && t.account == account) {
                    t.net += net;
                    t.vat += vat;
                    added = true;
                    break;
                }
            }
            if (!added) totals.push_back({percentage, account, net, vat});
        }
    }
    q.Close();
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

void WriteReceipt(SaftWriter& out, TF_Vandrel& window, LineLookups& lookups, const db::Query& first,
                  const std::string& from, const std::string& to, PaymentMeansList& payments) {
    const std::string n = SqlNumber(first.AsString("ForsNr"), "Receipt number");
    auto& q = window.qu_Aterkop;
    const TReceiptAmount amount = ReceiptAmount(q, n);
    const char* typeCode = ReceiptTypeCode(amount);

    out.Start("cashtransaction");
    out.Element("nr", out.Plain(n));
    out.Element("transID", out.Plain(n));
    out.Element("transType", typeCode);
    out.Element("transAmntIn", out.Amount(amount.net + amount.vat));
    out.Element("transAmntEx", out.Amount(amount.net));
    out.Element("amntTp", "D");
    out.Element("custSupID", out.Plain(CustomerNumber(q, n), kIdLength));
    out.Element("transDate", out.Date(first.AsString("Datum")));
    out.Element("transTime", out.Time(first.AsString("Klockslag")));

    auto& lines = window.qu_Details;
    OpenQuery(lines, ReceiptLinesStatement(from, to, {"and ForsNr =" + n}));
    for (; !lines.Eof(); lines.Next()) {
        if (lines.AsInteger("Varugrupp") > 0)
            WriteGroupLine(out, lookups, lines, n, typeCode);
        else
            WriteUngroupedLine(out, lines, n, typeCode);
    }
    lines.Close();

    WriteReceiptVat(out, q, n);

    OpenQuery(q, {"Select IsNull(Sum(Rabatt),0) Rabatt from VaruForsRab where ForsNr=" + n});
    if (const double discount = q.AsFloat("Rabatt"); discount > 0) {
        out.Start("discount");
        out.Element("dscTp", "08999");
        out.Element("dscAmnt", out.Amount(discount));
        out.End("discount");
    }

    OpenQuery(q, {"Select IsNull(Sum(Rekvis),0) Rounding from Kassabilj where Status = 'O' ",
                  "And BioTyp = 'AVR' ", "And SalongNr=" + n});
    if (const double rounding = q.AsFloat("Rounding"); rounding > 0) {
        out.Start("rounding");
        out.Element("roundingAmnt", out.Amount(rounding));
        out.End("rounding");
    }

    PaymentBreakdown(window.qu_Statistik, payments, n);
    for (const TBetalsatt& p : payments) {
        out.Start("payment");
        out.Element("paymentType", out.Integer(p.code));
        out.Element("paidAmnt", out.Amount(MoneySum(p.amount)));
        out.End("payment");
    }

    // The code holds the key version and the signature: "version;signature".
    OpenQuery(q, {"Select Code from ForsControl where ForsNr=" + n});
    const std::string code = q.Eof() ? "" : q.AsString("Code");
    out.Element("signature", out.Plain(GetField(code, 2, ';'), kString999));
    out.Element("keyVersion", out.Plain(GetField(code, 1, ';'), kString50));
    out.Element("receiptNum", "1");
    OpenQuery(q, {"Select Count(*) Antal from ForsKopiaUt where ForsNr=" + n});
    out.Element("receiptCopyNum", out.Integer(q.AsInteger("Antal")));
    q.Close();
    out.Element("receiptProformaNum", "0");
    out.Element("receiptDeliveryNum", "0");
    out.Element("voidTransaction", "false");
    out.Element("trainingID", "false");
    out.End("cashtransaction");
}

}  // namespace

void WriteCashTransactions(SaftWriter& out, TF_Vandrel& window, const std::string& terminalId,
                           const std::string& fromDate, const std::string& toDate,
                           PaymentMeansList& payments) {
    auto& rows = window.qu_Slask;
    OpenQuery(rows, ReceiptLinesStatement(fromDate, toDate,
                                          {"and ForsNr <> -1 ", "AND TerminalID=" + terminalId}));
    LineLookups lookups(window.qu_Slask2);
    std::string previous;
    for (; !rows.Eof(); rows.Next()) {
        const std::string receipt = rows.AsString("ForsNr");
        if (receipt == previous) continue;
        previous = receipt;
        WriteReceipt(out, window, lookups, rows, fromDate, toDate, payments);
    }
    rows.Close();
}

}  // namespace vandrel::saft
