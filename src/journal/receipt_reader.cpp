/*
 * Reads the receipts of one mode of the period, one receipt at a time. ReceiptWalk opens the
 * mode's sale or return rows on qu_Slask, ordered by receipt and line, and each Next hands the
 * first row of the next receipt to Read. Read fills a JournalReceipt by calling the virtual
 * lookups in a fixed order: control rows, copy print time, table, lines, foreign currency,
 * payments, digital receipt, Z number. ReadLines turns each line row into signed amounts,
 * quantity, unit price and discount and adds them to the receipt's totals. PerReceiptReader
 * answers each lookup with statements of its own.
 */
#include "journal/receipt_reader.h"

#include "db/receipt_sets.h"
#include "saft/saft_sql.h"

namespace vandrel::journal {

using saft::OpenQuery;
using saft::SqlNumber;

namespace {

// Ends in ", " so each caller appends its Status2 column (0 sold, 1 returned) and its table.
const char* const kSaleColumns =
    "select TerminalID, LopNr, Klockslag, datum, Pkop, qty, varukod, varugrupp, sign, nettobelopp, MomsBelopp, ";

std::string ArticleType(const std::string& code) {
    if (IsAllDigits(code)) return "A";
    if (code == "grupp--") return "G";
    if (code == "$$T") return "T";
    return "O";
}

}  // namespace

// ---- The receipt, put together ------------------------------------------------------------------

void ReceiptReader::Read(const db::Query& row, ReceiptMode mode, JournalReceipt& r) {
    // The number must pass SqlNumber, since it is put into the text of every lookup's statement.
    r.number = SqlNumber(row.AsString("ForsNr"), "Receipt number");
    r.date = DateText(row, "Datum");
    r.clock = row.AsString("Klockslag");
    r.terminal = row.AsString("TerminalID");
    r.sign = row.AsString("Sign");
    ReceiptId id{r.number, std::nullopt};
    // The integer key is set only when ReceiptKey accepts the number; the per-receipt lookups use
    // only the text n.
    if (std::int64_t key = 0; db::ReceiptKey(r.number, key)) id.key = key;

    const ControlRow first = Control(id, false);
    r.numberText = first.numberText;
    r.controlCode = first.code;
    r.controlUnitSerial = first.serial;
    // Copy modes read the copy's control row as well; the first print's row is read in every mode.
    if (IsCopyMode(mode)) {
        const ControlRow copy = Control(id, true);
        r.copyNumberText = copy.numberText;
        r.copyControlCode = copy.code;
        // Each receipt its own print time: none when the copy print was not logged.
        r.copyPrintTime = CopyPrintTime(id);
    }
    r.tableId = TableId(id);

    ReadLines(id, r);

    ForeignCurrency(id, r.foreignCurrency);
    Payments(id, r.payments);
    // Training receipts skip the digital-receipt lookup and keep electronic false.
    if (mode != ReceiptMode::Training) r.electronic = Electronic(id, IsCopyMode(mode));
    r.zNumber = ZNumber(r.date, r.terminal);
}

void ReceiptReader::ReadLines(const ReceiptId& id, JournalReceipt& r) {
    ForEachLine(id, [&](const db::Query& lines) {
        JournalReceiptLine line;
        // Status2 tells the union's halves apart: 1 marks a row of varuaterkop, a returned line.
        const bool returned = lines.AsInteger("Status2") == 1;
        // Checked as a number because the decimal-quantity and discount statements embed it.
        const std::string lopNr = SqlNumber(lines.AsString("LopNr"), "Line id");
        line.code = lines.AsString("Varukod");
        const std::string group = lines.AsString("Varugrupp");
        const FixedPoint4 net = Money(lines.AsFloat("Nettobelopp"));
        const FixedPoint4 rowVat = Money(lines.AsFloat("MomsBelopp"));
        // The host keeps returned lines with positive amounts; in the receipt they count
        // against the sale, amounts and VAT alike.
        line.amount = returned ? -(net + rowVat) : net + rowVat;
        // Example: a returned row with net 80 and VAT 20 gives amount -100 and vat -20.
        line.vat = returned ? -rowVat : rowVat;
        line.type = ArticleType(line.code);

        if (line.type == "A") {
            ArticleRow article = Article(line.code);
            line.articleNumber = std::move(article.number);
            line.unit = std::move(article.unit);
            line.articleName = ArticleName(article.name, line.code, r.date, r.clock);
        }
        // Only article and group lines get a group name and rate; text and other lines take Pkop
        // as name and keep rate 0, so their VAT adds up under rate 0, and a group line has no
        // article name.
        if (line.type == "A" || line.type == "G") {
            GroupRow g = Group(group);
            line.groupName = std::move(g.name);
            line.vatRate = g.vatRate;
        } else {
            line.articleName = lines.AsString("Pkop");
        }

        // A weighed line keeps its decimal quantity apart, with the line's totals as its
        // amounts and Qty 1.
        line.quantity = Money(lines.AsFloat("Qty"));
        bool weighed = false;
        if (line.type == "A") {
            if (const std::optional<FixedPoint4> decimal = DecimalQuantity(id, returned, lopNr)) {
                line.quantity = *decimal;
                weighed = true;
            }
        }

        if (std::optional<LineDiscount> discount = Discount(id, lopNr)) {
            line.discountName = std::move(discount->name);
            line.discount = returned ? -discount->amount : discount->amount;
        }

        // The price of one unit before the discount. A quantity of 0 has none to spread
        // the discount over.
        if (weighed) {
            // Weighed: the amount is the line's total, so amount 50 with discount 5 over 2.5 units
            // gives (50 + 5) / 2.5 = 22.
            line.unitPrice = line.quantity.units != 0 ? DividedBy(line.amount + line.discount, line.quantity)
                                                      : line.amount;
        } else if (line.discount.units != 0 && line.quantity.units != 0) {
            // Otherwise the amount is per unit and the discount the line's: amount 20, discount 4,
            // quantity 2 give 20 + 4 / 2 = 22.
            line.unitPrice = line.amount + DividedBy(line.discount, line.quantity);
        } else {
            line.unitPrice = line.amount;
        }

        // Totals: the stored amounts are per unit, except on a weighed line where they are
        // the line's.
        const FixedPoint4 lineTotal = weighed ? line.amount : Times(line.amount, line.quantity);
        const FixedPoint4 lineVat = weighed ? line.vat : Times(line.vat, line.quantity);
        // Example: amount 20 and VAT 4 at quantity 2 add 40 and 8; the discount is added once per
        // line, and the line's VAT also goes to its rate's total.
        r.salesTotal += lineTotal;
        r.vatTotal += lineVat;
        r.discountTotal += line.discount;
        r.vatRates.Add(line.vatRate, lineVat);
        r.lines.push_back(std::move(line));
    });
}

// ---- Per receipt: the reference ---------------------------------------------------------------

ControlRow PerReceiptReader::Control(const ReceiptId& r, bool copy) {
    // Every single-row lookup shares qu_Slask2 and closes it before returning; the lines callback
    // may use it because ForEachLine reads through qu_Details.
    auto& q = window_.qu_Slask2;
    OpenQuery(q, {"select FC.TransID, FC.Code, Fu.SN from ForsControl FC",
                  "Left outer join ForsControlFU FUC on (FUC.LopNr_FC = FC.LopNr)",
                  "left outer join FiscalUnit FU on (FU.LopNr = FUC.LopNr_FU)",
                  "where FC.ForsNr = " + r.n, std::string("And FC.Kopia = '") + (copy ? "J" : "N") + "' "});
    // Only the first row of the join is read; receipt 7 with TransID 3 gives "7, transid: 3".
    ControlRow row{r.n + ", transid: " + q.AsString("TransID"), q.AsString("Code"), q.AsString("SN")};
    q.Close();
    return row;
}

std::string PerReceiptReader::CopyPrintTime(const ReceiptId& r) {
    auto& q = window_.qu_Slask2;
    std::string time;
    try {
        OpenQuery(q, {"Select Datum, Klockslag from ForsKopiaUt where ForsNr = " + r.n});
        if (!q.Eof()) time = DateText(q, "Datum") + "T" + q.AsString("Klockslag");
    } catch (const std::exception&) {
        time.clear();
    }
    q.Close();
    return time;
}

std::string PerReceiptReader::TableId(const ReceiptId& r) {
    auto& q = window_.qu_Slask2;
    std::string table;
    // A count first, then the first ForsBord row's table; no row leaves the id empty.
    OpenQuery(q, {"Select Count(*) Antal from ForsBord where ForsNr = " + r.n});
    if (q.AsInteger("Antal") > 0) {
        OpenQuery(q, {"Select BordsID from ForsBord where ForsNr = " + r.n});
        table = q.AsString("BordsID");
    }
    q.Close();
    return table;
}

void PerReceiptReader::ForEachLine(const ReceiptId& r, const std::function<void(const db::Query&)>& line) {
    auto& lines = window_.qu_Details;
    const std::string receiptLines[] = {
        "where Datum >='" + ctx_.startSql + "'", "and Datum<='" + ctx_.endSql + "'",
        "and ForsNr =" + r.n,
        "And (Varugrupp in (Select GruppID from vargrupp where Forsaljning=0) or Varugrupp = -1)"};
    // Both halves filter on the period, the receipt and groups with Forsaljning=0 or group -1; the
    // walk finds receipts only through sales-group rows, so group -1 rows show up only here, among
    // a receipt's lines.
    OpenQuery(lines, {std::string(kSaleColumns) + "0 As Status2 from varuforsalj ", receiptLines[0],
                      receiptLines[1], receiptLines[2], receiptLines[3],
                      "union " + std::string(kSaleColumns) + "1 as Status2 from varuaterkop ",
                      receiptLines[0], receiptLines[1], receiptLines[2], receiptLines[3],
                      "order by LopNr"});
    for (; !lines.Eof(); lines.Next()) line(lines);
    lines.Close();
}

ArticleRow PerReceiptReader::Article(const std::string& code) {
    auto& q = window_.qu_Slask2;
    OpenQuery(q, {"Select Varubeskrivning, ArtikelNr, Enhet from Konfektyr where Varukod = " + SqlQuoted(code)});
    ArticleRow article{q.AsString("ArtikelNr"), q.AsString("Enhet"), q.AsString("Varubeskrivning")};
    q.Close();
    return article;
}

std::string PerReceiptReader::ArticleName(const std::string& currentName, const std::string& code,
                                          const std::string& date, const std::string& clock) {
    return HistoricArticleName(window_, currentName, code, date, clock);
}

GroupRow PerReceiptReader::Group(const std::string& group) {
    auto& q = window_.qu_Slask2;
    OpenQuery(q, {"Select Text, Moms from VarGrupp where GruppID = " + SqlNumber(group, "Article group")});
    GroupRow row{q.AsString("Text"), Money(q.AsFloat("Moms"))};
    q.Close();
    return row;
}

std::optional<FixedPoint4> PerReceiptReader::DecimalQuantity(const ReceiptId&, bool returned, const std::string& lineId) {
    auto& q = window_.qu_Slask2;
    // Returned lines are keyed by LopNrVA, sold ones by LopNrVf; the receipt itself is not used.
    const std::string key = returned ? "LopNrVA = " : "LopNrVf = ";
    std::optional<FixedPoint4> quantity;
    OpenQuery(q, {"Select Count(*) Antal from VaruForsDecimal where " + key + lineId});
    if (q.AsInteger("Antal") > 0) {
        OpenQuery(q, {"Select Antal from VaruForsDecimal where " + key + lineId});
        quantity = Money(q.AsFloat("Antal"));
    }
    q.Close();
    return quantity;
}

std::optional<LineDiscount> PerReceiptReader::Discount(const ReceiptId& r, const std::string& lineId) {
    auto& q = window_.qu_Slask2;
    std::optional<LineDiscount> discount;
    // Only when the count finds rows are the discount and its type's name read, from the first
    // row.
    OpenQuery(q, {"Select Count(*) Antal from VaruForsRab where ForsNr = " + r.n, "And LopNrVF = " + lineId});
    if (q.AsInteger("Antal") > 0) {
        OpenQuery(q, {"select VFR.Rabatt, RT.Namn from VaruForsRab VFR",
                      "Left outer join RabattTyp RT on (RT.LopNr = VFR.RabTyp)",
                      "where VFR.LopNrVF = " + lineId});
        discount = LineDiscount{StripDisallowedChars(q.AsString("Namn")), Money(q.AsFloat("Rabatt"))};
    }
    q.Close();
    return discount;
}

void PerReceiptReader::ForeignCurrency(const ReceiptId& r, std::vector<std::pair<std::string, std::string>>& amounts) {
    auto& q = window_.qu_Slask2;
    try {
        // Each amount is the plain number text of Belopp, not rounded as money.
        OpenQuery(q, {"Select * from ValutaTrans where ForsNr = " + r.n, "And ValutaStr <> 'SEK' "});
        for (; !q.Eof(); q.Next()) amounts.emplace_back(q.AsString("ValutaStr"), NumberText(q.AsFloat("Belopp")));
    } catch (const std::exception&) {
        // The rows read so far stay.
    }
    q.Close();
}

void PerReceiptReader::Payments(const ReceiptId& r, saft::PaymentMeansList& list) {
    saft::NamedPaymentBreakdown(window_.qu_Statistik, list, r.n);
}

bool PerReceiptReader::Electronic(const ReceiptId& r, bool copy) {
    auto& q = window_.qu_Slask2;
    bool electronic = false;
    try {
        // A copy counts rows with OriginalCopy 0, an original rows with 1.
        OpenQuery(q, {"Select Count(*) Antal from ForsDigital where ForsNr = " + r.n,
                      copy ? "And OriginalCopy = 0" : "And OriginalCopy = 1"});
        electronic = q.AsInteger("Antal") > 0;
    } catch (const std::exception&) {
        electronic = false;
    }
    q.Close();
    return electronic;
}

std::string PerReceiptReader::ZNumber(const std::string& date, const std::string& terminal) {
    auto& q = window_.qu_Slask2;
    std::string number;
    try {
        // The terminal check runs inside the try, so a terminal that is no number also gives an
        // empty Z number.
        OpenQuery(q, {"Select ZNr from DagsAvslutZNr", "Where RegDatum = " + SqlQuoted(date),
                      "And TerminalID = " + SqlNumber(terminal, "Terminal id")});
        number = q.AsString("ZNr");
    } catch (const std::exception&) {
        number.clear();
    }
    q.Close();
    return number;
}

// ---- The walk ---------------------------------------------------------------------------------------

ReceiptWalk::ReceiptWalk(TF_Vandrel& window, const JournalContext& ctx, ReceiptMode mode, ReceiptReader& reader)
    : mode_(mode), reader_(reader), receipts_(window.qu_Slask) {
    // Return modes read varuaterkop, the others varuforsalj; Cash and Training open the same
    // statement, the mode changing only what Read does.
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
    // Ordering by receipt number keeps each receipt's rows together, which Next needs to find
    // where a receipt ends.
    lines.emplace_back("order by forsNr, LopNr");
    OpenQuery(receipts_, lines);
}

bool ReceiptWalk::Next(JournalReceipt& receipt) {
    // A receipt starts at each row whose number differs from the previous row's.
    if (started_) {
        // Example: rows of receipts 7, 7, 9: the first call reads 7 from its first row, the second
        // skips both 7 rows and reads 9, the third skips 9, reaches the end, closes the query and
        // returns false.
        const std::string previous = receipts_.AsString("ForsNr");
        while (!receipts_.Eof() && receipts_.AsString("ForsNr") == previous) receipts_.Next();
    }
    started_ = true;
    if (receipts_.Eof()) {
        receipts_.Close();
        return false;
    }
    // Reset so no lines, totals or VAT rates carry over; Read takes the row as const, leaving the
    // walk's position to Next.
    receipt = JournalReceipt{};
    reader_.Read(receipts_, mode_, receipt);
    return true;
}

}  // namespace vandrel::journal
