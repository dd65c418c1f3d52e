#include "journal/receipt_reader.h"

#include "saft/saft_sql.h"

namespace vandrel::journal {

using saft::OpenQuery;
using saft::SqlNumber;

namespace {

const char* const kSaleColumns =
    "select TerminalID, LopNr, Klockslag, datum, Pkop, qty, varukod, varugrupp, sign, nettobelopp, MomsBelopp, ";

std::string ArticleType(const std::string& code) {
    if (IsAllDigits(code)) return "A";
    if (code == "grupp--") return "G";
    if (code == "$$T") return "T";
    return "O";
}

// The first print (kopia 'N') or the copy ('J') of a receipt: its running number text,
// control code and control unit.
struct ControlRow {
    std::string numberText, code, serial;
};
ControlRow ReadControlRow(db::Query& q, const std::string& number, const char* kopia) {
    OpenQuery(q, {"select FC.TransID, FC.Code, Fu.SN from ForsControl FC",
                  "Left outer join ForsControlFU FUC on (FUC.LopNr_FC = FC.LopNr)",
                  "left outer join FiscalUnit FU on (FU.LopNr = FUC.LopNr_FU)",
                  "where FC.ForsNr = " + number, std::string("And FC.Kopia = '") + kopia + "' "});
    ControlRow row{number + ", transid: " + q.AsString("TransID"), q.AsString("Code"), q.AsString("SN")};
    q.Close();
    return row;
}

}  // namespace

ReceiptReader::ReceiptReader(TF_Vandrel& window, const JournalContext& ctx, ReceiptMode mode)
    : window_(window), ctx_(ctx), mode_(mode), receipts_(window.qu_Slask) {
    const bool returns = mode == ReceiptMode::Return || mode == ReceiptMode::ReturnCopy;
    std::vector<std::string> lines = {
        "select TerminalID, ForsNr, LopNr, Klockslag, datum, Pkop, qty, varukod, varugrupp, sign, "
        "nettobelopp, MomsBelopp, 0 As Status2 from ",
        returns ? "Varuaterkop" : "Varuforsalj",
        "where Datum >='" + ctx.startSql + "'",
        "and Datum<='" + ctx.endSql + "'",
        "and ForsNr <> -1 ",
        "And Varugrupp in (Select GruppID from vargrupp where Forsaljning=0) "};
    if (mode == ReceiptMode::Copy)
        lines.emplace_back("And (Select Count(*) from ForsControl where ForsNr = Varuforsalj.ForsNr and Kopia = 'J' )>0");
    if (mode == ReceiptMode::ReturnCopy)
        lines.emplace_back("And (Select Count(*) from ForsControl where ForsNr = Varuaterkop.ForsNr and Kopia = 'J' )>0");
    lines.emplace_back("order by forsNr, LopNr");
    OpenQuery(receipts_, lines);
}

bool ReceiptReader::Next(JournalReceipt& receipt) {
    // A receipt starts at each row whose number differs from the previous row's.
    if (started_) {
        const std::string previous = receipts_.AsString("ForsNr");
        while (!receipts_.Eof() && receipts_.AsString("ForsNr") == previous) receipts_.Next();
    }
    started_ = true;
    if (receipts_.Eof()) {
        receipts_.Close();
        return false;
    }
    receipt = JournalReceipt{};
    ReadHeader(receipt);
    ReadLines(receipt);
    ReadTrailer(receipt);
    return true;
}

void ReceiptReader::ReadHeader(JournalReceipt& r) {
    const db::Query& row = receipts_;
    r.number = SqlNumber(row.AsString("ForsNr"), "Receipt number");
    r.date = DateText(row, "Datum");
    r.clock = row.AsString("Klockslag");
    r.terminal = row.AsString("TerminalID");
    r.sign = row.AsString("Sign");

    auto& q = window_.qu_Slask2;
    const ControlRow first = ReadControlRow(q, r.number, "N");
    r.numberText = first.numberText;
    r.controlCode = first.code;
    r.controlUnitSerial = first.serial;
    if (IsCopyMode(mode_)) {
        const ControlRow copy = ReadControlRow(q, r.number, "J");
        r.copyNumberText = copy.numberText;
        r.copyControlCode = copy.code;
        // Each receipt its own print time: none when the copy print was not logged.
        try {
            OpenQuery(q, {"Select Datum, Klockslag from ForsKopiaUt where ForsNr = " + r.number});
            if (!q.Eof()) r.copyPrintTime = DateText(q, "Datum") + "T" + q.AsString("Klockslag");
        } catch (const std::exception&) {
            r.copyPrintTime.clear();
        }
        q.Close();
    }
    OpenQuery(q, {"Select Count(*) Antal from ForsBord where ForsNr = " + r.number});
    if (q.AsInteger("Antal") > 0) {
        OpenQuery(q, {"Select BordsID from ForsBord where ForsNr = " + r.number});
        r.tableId = q.AsString("BordsID");
    }
    q.Close();
}

void ReceiptReader::ReadLines(JournalReceipt& r) {
    auto& lines = window_.qu_Details;
    auto& q = window_.qu_Slask2;
    const std::string receiptLines[] = {
        "where Datum >='" + ctx_.startSql + "'", "and Datum<='" + ctx_.endSql + "'",
        "and ForsNr =" + r.number,
        "And (Varugrupp in (Select GruppID from vargrupp where Forsaljning=0) or Varugrupp = -1)"};
    OpenQuery(lines, {std::string(kSaleColumns) + "0 As Status2 from varuforsalj ", receiptLines[0],
                      receiptLines[1], receiptLines[2], receiptLines[3],
                      "union " + std::string(kSaleColumns) + "1 as Status2 from varuaterkop ",
                      receiptLines[0], receiptLines[1], receiptLines[2], receiptLines[3],
                      "order by LopNr"});
    for (; !lines.Eof(); lines.Next()) {
        JournalReceiptLine line;
        const bool returned = lines.AsInteger("Status2") == 1;
        const std::string lopNr = SqlNumber(lines.AsString("LopNr"), "Line id");
        line.code = lines.AsString("Varukod");
        const std::string group = lines.AsString("Varugrupp");
        const FixedPoint4 net = Money(lines.AsFloat("Nettobelopp"));
        const FixedPoint4 rowVat = Money(lines.AsFloat("MomsBelopp"));
        // The host keeps returned lines with positive amounts; in the receipt they count
        // against the sale, amounts and VAT alike.
        line.amount = returned ? -(net + rowVat) : net + rowVat;
        line.vat = returned ? -rowVat : rowVat;
        line.type = ArticleType(line.code);

        if (line.type == "A") {
            OpenQuery(q, {"Select Varubeskrivning, ArtikelNr, Enhet from Konfektyr where Varukod = " +
                          SqlQuoted(line.code)});
            line.articleNumber = q.AsString("ArtikelNr");
            line.unit = q.AsString("Enhet");
            const std::string name = q.AsString("Varubeskrivning");
            q.Close();
            line.articleName = HistoricArticleName(window_, name, line.code, r.date, r.clock);
        }
        if (line.type == "A" || line.type == "G") {
            OpenQuery(q, {"Select Text, Moms from VarGrupp where GruppID = " + SqlNumber(group, "Article group")});
            line.groupName = q.AsString("Text");
            line.vatRate = Money(q.AsFloat("Moms"));
            q.Close();
        } else {
            line.articleName = lines.AsString("Pkop");
        }

        // A weighed line keeps its decimal quantity apart, with the line's totals as its
        // amounts and Qty 1.
        line.quantity = Money(lines.AsFloat("Qty"));
        bool weighed = false;
        if (line.type == "A") {
            const std::string key = returned ? "LopNrVA = " : "LopNrVf = ";
            OpenQuery(q, {"Select Count(*) Antal from VaruForsDecimal where " + key + lopNr});
            if (q.AsInteger("Antal") > 0) {
                OpenQuery(q, {"Select Antal from VaruForsDecimal where " + key + lopNr});
                line.quantity = Money(q.AsFloat("Antal"));
                weighed = true;
            }
            q.Close();
        }

        OpenQuery(q, {"Select Count(*) Antal from VaruForsRab where ForsNr = " + r.number, "And LopNrVF = " + lopNr});
        if (q.AsInteger("Antal") > 0) {
            OpenQuery(q, {"select VFR.Rabatt, RT.Namn from VaruForsRab VFR",
                          "Left outer join RabattTyp RT on (RT.LopNr = VFR.RabTyp)",
                          "where VFR.LopNrVF = " + lopNr});
            line.discountName = StripDisallowedChars(q.AsString("Namn"));
            const FixedPoint4 discount = Money(q.AsFloat("Rabatt"));
            line.discount = returned ? -discount : discount;
        }
        q.Close();

        // The price of one unit before the discount. A quantity of 0 has none to spread
        // the discount over.
        if (weighed) {
            line.unitPrice = line.quantity.units != 0 ? DividedBy(line.amount + line.discount, line.quantity)
                                                      : line.amount;
        } else if (line.discount.units != 0 && line.quantity.units != 0) {
            line.unitPrice = line.amount + DividedBy(line.discount, line.quantity);
        } else {
            line.unitPrice = line.amount;
        }

        // Totals: the stored amounts are per unit, except on a weighed line where they are
        // the line's.
        const FixedPoint4 lineTotal = weighed ? line.amount : Times(line.amount, line.quantity);
        const FixedPoint4 lineVat = weighed ? line.vat : Times(line.vat, line.quantity);
        r.salesTotal += lineTotal;
        r.vatTotal += lineVat;
        r.discountTotal += line.discount;
        r.vatRates.Add(line.vatRate, lineVat);
        r.lines.push_back(std::move(line));
    }
    lines.Close();
}

void ReceiptReader::ReadTrailer(JournalReceipt& r) {
    auto& q = window_.qu_Slask2;
    try {
        OpenQuery(q, {"Select * from ValutaTrans where ForsNr = " + r.number, "And ValutaStr <> 'SEK' "});
        for (; !q.Eof(); q.Next())
            r.foreignCurrency.emplace_back(q.AsString("ValutaStr"), NumberText(q.AsFloat("Belopp")));
    } catch (const std::exception&) {
        // The rows read so far stay.
    }
    q.Close();

    saft::NamedPaymentBreakdown(window_.qu_Statistik, r.payments, r.number);

    if (mode_ != ReceiptMode::Training) {
        try {
            OpenQuery(q, {"Select Count(*) Antal from ForsDigital where ForsNr = " + r.number,
                          IsCopyMode(mode_) ? "And OriginalCopy = 0" : "And OriginalCopy = 1"});
            r.electronic = q.AsInteger("Antal") > 0;
        } catch (const std::exception&) {
            r.electronic = false;
        }
        q.Close();
    }

    try {
        OpenQuery(q, {"Select ZNr from DagsAvslutZNr", "Where RegDatum = " + SqlQuoted(r.date),
                      "And TerminalID = " + SqlNumber(r.terminal, "Terminal id")});
        r.zNumber = q.AsString("ZNr");
    } catch (const std::exception&) {
        r.zNumber.clear();
    }
    q.Close();
}

}  // namespace vandrel::journal
