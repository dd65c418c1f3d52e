#include "purply/purply_export.h"

#include <cstdio>
#include <string_view>

#include "common/codec.h"
#include "common/dates.h"
#include "common/output_file.h"
#include "common/paths.h"
#include "common/text.h"
#include "host/period_check.h"
#include "saft/saft_sql.h"

namespace vandrel::purply {

using saft::OpenQuery;

PurplySettings& Settings() {
    static PurplySettings settings;
    return settings;
}

std::string OutputPath() {
    const std::string& path = Settings().outputPath;
    return path.empty() ? WithTrailingBackslash(ProgramPath()) + "purply.json" : path;
}

namespace {

// The value notations of the receipt text: S cleans a text down to the characters the
// service takes; E escapes a text that S does not clean, so that no shop text can end its
// string early; the numbers are written with "." whatever the regional settings.
std::string S(std::string_view text) { return StripDisallowedChars(text); }
std::string E(std::string_view text) { return JsonEscape(text); }
std::string G(double value) { return DecimalText(GeneralNumberText(value)); }
std::string F2(double value) { return DecimalText(FormatAmount("0.00", value)); }

// Sums of money as the database keeps them (1/10000), so that a receipt whose sales and
// returns cancel totals exactly 0 and no binary residue is written.
FixedPoint4 Money(double value) { return FixedPoint4::FromDouble(value); }

// "2024-03-02" of a date-time column: created_at is an ISO 8601 time, so the date is written
// in ISO form whatever the regional short date looks like.
std::string IsoDate(const db::Field& field) {
    const db::Value& v = field.AsVariant();
    if (v.type != db::Value::Type::DateTime) return field.AsString();
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", v.dateTime.year, v.dateTime.month,
                  v.dateTime.day);
    return text;
}

// The two sums of a receipt's ordinary lines (payment groups excluded), sold or returned.
struct LineSums {
    FixedPoint4 net, vat;
};
LineSums OrdinaryLineSums(db::Query& q, std::string_view table, const std::string& n) {
    OpenQuery(q, {"SELECT IsNull(SUM(NettoBelopp*Qty),0) NettoBelopp, IsNull(SUM(MomsBelopp*Qty),0) MomsBelopp From " +
                      std::string(table),
                  "Where ForsNr = " + n,
                  "And Varugrupp in (Select GruppID from vargrupp where Forsaljning=0) "});
    return {Money(q.AsFloat("NettoBelopp")), Money(q.AsFloat("MomsBelopp"))};
}

// Reads one number of a product row; a value that cannot be read counts 0.
template <typename Read>
double Guarded(Read read) {
    try {
        return read();
    } catch (const std::exception&) {
        return 0;
    }
}

// One product entry of the "details" list.
struct Product {
    std::string externalId, sku, name, barcode, freeFields[11], brand, categoryName, categoryId;
    std::string unitMeasure;
    double quantity = 0, unitPrice = 0, taxPercentage = 0, discount = 0, totalPrice = 0;
};

// The numbers of an article or group row. Netto and Moms are per unit, except on a weighed
// line (a decimal quantity in VaruForsDecimal): the host keeps such a line as Qty 1 with the
// line's total in the amounts.
void ReadLineNumbers(const db::Query& q, bool returned, Product& p) {
    const double weighed = Guarded([&] { return q.AsFloat("Antal"); });
    const double qty = Guarded([&] { return q.AsFloat("Qty"); });
    const double net = Guarded([&] { return q.AsFloat("NettoBelopp"); });
    const double vat = Guarded([&] { return q.AsFloat("MomsBelopp"); });
    p.quantity = weighed != 0 ? weighed : qty;
    p.totalPrice = (net + vat) * (weighed != 0 ? qty : p.quantity);
    p.unitPrice = weighed != 0 ? p.totalPrice / weighed : net + vat;
    try {
        p.discount = q.AsFloat("Rabatt");
        p.unitPrice += p.discount;  // the price before the discount
    } catch (const std::exception&) {
    }
    p.taxPercentage = net != 0 ? ((net + vat) / net - 1) * 100 : 0;
    if (returned && p.quantity != 0) p.quantity = -p.quantity;
    p.unitMeasure = S(q.AsString("Enhet"));
}

Product ReadProduct(const db::Query& q, bool returned) {
    Product p;
    const std::string description = q.AsString("VaruBeskrivning");
    const std::string code = q.AsString("Varukod");
    if (!description.empty()) {
        p.externalId = p.sku = S(q.AsString("ArtikelNr"));
        p.name = S(description);
        p.barcode = E(q.AsString("Streckkod"));
        p.brand = S(q.AsString("Namn"));
        p.categoryName = S(q.AsString("Text"));
        p.categoryId = E(q.AsString("GruppID"));
        for (int k = 0; k < 11; ++k) {
            const std::string column = "FriFalt" + std::to_string(k + 1);
            if (q.HasField(column)) p.freeFields[k] = E(q.AsString(column));
        }
        ReadLineNumbers(q, returned, p);
    } else if (code == "grupp--") {
        p.externalId = S(q.AsString("GruppID"));
        p.categoryId = E(q.AsString("GruppID"));
        p.name = p.categoryName = S(q.AsString("Text"));
        ReadLineNumbers(q, returned, p);
    } else if (code == "$$T") {
        p.externalId = S(q.AsString("GruppID"));
        p.categoryId = E(q.AsString("GruppID"));
        p.name = S(q.AsString("PKop"));
        p.unitMeasure = "textrad";
    }
    return p;
}

void WriteProduct(const Product& p, std::vector<std::string>& out) {
    out.push_back("    {");
    out.push_back("      \"product\": {");
    out.push_back("        \"external_id\": \"" + p.externalId + "\",");
    out.push_back("        \"sku\": \"" + p.sku + "\",");
    out.push_back("        \"name\": \"" + p.name + "\",");
    out.push_back("        \"barcode\": \"" + p.barcode + "\",");
    for (int k = 0; k < 11; ++k)
        out.push_back("        \"freefield" + std::to_string(k + 1) + "\": \"" + p.freeFields[k] + "\",");
    out.push_back("        \"brand\": \"" + p.brand + "\",");
    out.push_back("        \"category\": {");
    out.push_back("          \"name\": \"" + p.categoryName + "\",");
    out.push_back("          \"external_id\": \"" + p.categoryId + "\"");
    out.push_back("        }");
    out.push_back("      },");
    out.push_back("      \"quantity\": " + F2(p.quantity) + ",");
    out.push_back("      \"unit_price\": " + F2(p.unitPrice) + ",");
    out.push_back("      \"unit_measure\": \"" + p.unitMeasure + "\",");
    out.push_back("      \"tax_percentage\": " + F2(p.taxPercentage) + ",");
    out.push_back("      \"discount\": " + F2(p.discount) + ",");
    out.push_back("      \"total_price\": " + F2(p.totalPrice));
    out.push_back("    }");
}

// The product entries of receipt n: the sold lines, then the returned ones, "," between
// two entries.
void WriteProducts(db::Query& q, const std::string& n, std::vector<std::string>& out) {
    bool first = true;
    for (const bool returned : {false, true}) {
        const std::string table = returned ? "VaruAterkop" : "Varuforsalj";
        OpenQuery(q, {"Select Count(*) Antal from " + table + " where ForsNr = " + n});
        if (q.AsInteger("Antal") == 0) continue;
        OpenQuery(q, {"select * from " + table + " VF",
                      "Left outer Join Konfektyr K on (K.Varukod = VF.Varukod)",
                      "Left outer Join KonfektyrExtra KE on (KE.Varukod = VF.Varukod)",
                      "Left outer join VaruForsRab R on (R.LopNrVF = VF.LopNr)",
                      "Left outer Join vargrupp V on (V.GruppID = VF.Varugrupp)",
                      returned ? "Left outer Join VaruForsDecimal D on (D.LopNrVA = VF.LopNr)"
                               : "Left outer Join VaruForsDecimal D on (D.LopNrVF = VF.LopNr)",
                      "Left outer Join Levreg L on (L.LopNr = K.LevID)",
                      "where VF.ForsNr = " + n,
                      "order by VF.LopNr"});
        for (; !q.Eof(); q.Next()) {
            if (!first) out.push_back(",");
            first = false;
            WriteProduct(ReadProduct(q, returned), out);
        }
        q.Close();
    }
}

// Where a receipt was sold and by whom: its time and its customer. A failing lookup is shown
// and the receipt is written with what was found.
struct ReceiptHeader {
    std::string createdAt, customerId;
};
ReceiptHeader ReadHeader(TF_Vandrel& window, db::Query& q, const std::string& n) {
    ReceiptHeader h;
    try {
        OpenQuery(q, {"Select Count(*) antal from Varuforsalj where ForsNr = " + n});
        const std::string table = q.AsInteger("Antal") >= 1 ? "varuforsalj" : "VaruAterkop";
        OpenQuery(q, {" select Max(SaldDatum) SaldDatum, Max(Klockslag) Klockslag from " + table +
                      " where ForsNr = " + n});
        h.createdAt = IsoDate(q.FieldByName("SaldDatum")) + "T" + q.AsString("Klockslag") + ":00.000Z";
        OpenQuery(q, {"Select Count(*) Antal from KundStat where LopNrVf In (Select LopNr From Varuforsalj where ForsNr = " +
                      n + ")"});
        if (q.AsInteger("Antal") > 0) {
            OpenQuery(q, {"Select KundNr from KundRegister where LopNr = (Select Max(LopNrKund) from KundStat where LopNrVF in (Select LopNr from Varuforsalj where ForsNr = " +
                          n + "))"});
            h.customerId = q.AsString("Kundnr");
        }
    } catch (const std::exception& e) {
        window.ShowMessage(ui::MessageKind::Error, e.what());
    }
    q.Close();
    return h;
}

// The card references of the receipt, joined by the service's separator (the six characters
// \\n\\n). A failing read keeps the references read so far.
std::string CardReferences(db::Query& q, const std::string& n) {
    std::string eft;
    try {
        OpenQuery(q, {"select Ref from KB_KortKundRef where ForsNr = " + n});
        for (bool first = true; !q.Eof(); q.Next(), first = false) {
            if (!first) eft += "\\\\n\\\\n";
            eft += S(q.AsString("Ref"));
        }
    } catch (const std::exception&) {
    }
    q.Close();
    return eft;
}

double Rounding(db::Query& q, const std::string& n) {
    FixedPoint4 round;
    for (const char* table : {"Forsalj", "KassaBilj"}) {
        OpenQuery(q, {"select IsNull(Sum(Rekvis),0) Avr from " + std::string(table) +
                      " where BioTyp = 'AVR' and SalongNr = " + n});
        round += Money(q.AsFloat("Avr"));
    }
    return round.ToDouble();
}

void WriteReceipt(TF_Vandrel& window, db::Query& q, const std::string& n,
                  const std::string& locationId, const std::string& systemId,
                  std::vector<std::string>& out) {
    out.push_back("[");
    saft::PaymentMeansList means;
    std::vector<std::string> payments;
    NamedPaymentBreakdown(window.qu_Statistik, window.qu_Slask, means, n, payments);
    const ReceiptHeader header = ReadHeader(window, q, n);

    out.push_back("{");
    out.push_back("  \"receipt_id\" : \"" + n + "\",");
    out.push_back("  \"customer_id\" : \"" + E(header.customerId) + "\",");
    out.push_back("  \"created_at\" : \"" + E(header.createdAt) + "\",");
    out.push_back("  \"payment_details\" : [");
    out.insert(out.end(), payments.begin(), payments.end());
    out.push_back("],");
    out.push_back("  \"eft_pos\" : \"" + CardReferences(q, n) + "\",");

    const LineSums sold = OrdinaryLineSums(q, "VaruForsalj", n);
    const LineSums returned = OrdinaryLineSums(q, "VaruAterkop", n);
    OpenQuery(q, {"Select Sum(Rabatt) Rabatt from VaruForsRab where ForsNr = " + n});
    const double discount = q.AsFloat("Rabatt");
    out.push_back("  \"total\" : " + G((sold.net - returned.net).ToDouble()) + ",");
    out.push_back("  \"total_tax\" : " + G((sold.vat - returned.vat).ToDouble()) + ",");
    out.push_back("  \"total_discount\" : " + G(discount) + ",");
    out.push_back("  \"currency\" : \"SEK\", ");

    const double round = Rounding(q, n);
    OpenQuery(q, {"Select Distinct(Sign) Sign from Varuforsalj where ForsNr = " + n});
    const std::string employee = q.AsString("Sign");
    out.push_back("  \"round_off_amount\" : " + G(round) + ",");
    out.push_back("  \"origin\": {");
    out.push_back("    \"system_id\": \"" + E(systemId) + "\",");
    out.push_back("    \"employee_id\": \"" + E(employee) + "\",");
    out.push_back("    \"location_id\": \"" + E(locationId) + "\"");
    out.push_back("  },");
    out.push_back("  \"details\": [");
    WriteProducts(q, n, out);
    out.push_back("  ],");
    out.push_back("  \"location_id\": \"" + E(locationId) + "\"");
    out.push_back("}");
    out.push_back("]");
}

// The receipt texts go out as UTF-8 lines ending in CR LF.
void WriteLines(std::ostream& file, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) file << Cp1252ToUtf8(line) << "\r\n";
}

}  // namespace

void NamedPaymentBreakdown(db::Query& q, db::Query& lookup, saft::PaymentMeansList& list,
                           const std::string& receiptNr, std::vector<std::string>& lines) {
    const std::string n = saft::SqlNumber(receiptNr, "Receipt number");
    list.Clear();
    // What is left is paid in cash. A returned line is refunded with its whole amount,
    // VAT included.
    const LineSums sold = OrdinaryLineSums(q, "VaruForsalj", n);
    const LineSums returned = OrdinaryLineSums(q, "VaruAterkop", n);
    FixedPoint4 rest = sold.net + sold.vat - returned.net - returned.vat;

    struct Means {
        const char* name;
        std::vector<std::string> lines;
    };
    const Means kMeans[] = {
        {"Kort", {"Select Count(*) Antal, IsNull(Sum(Belopp),0) Summa from KB_KortTrans where ForsNr=" + n,
                  "And Status = 'AA' ", "And IsNull(KortTyp,0) > -2000"}},
        {"Presentkort", {"Select Count(*) Antal, IsNull(Sum(BioCheck),0) Summa from KassaBilj where SalongNr=" + n,
                         "And (Status = 'C' or Status = 'G') "}},
        {"Presentkort", {"Select Count(*) Antal, IsNull(Sum(BioCheck),0) Summa from Forsalj where SalongNr=" + n,
                         "And (Status = 'C' or Status = 'G') "}},
        {"Valfritt", {"Select Count(*) Antal, IsNull(Sum(Rekvis),0) Summa from KassaBilj where SalongNr=" + n,
                      "And (Status = 'R') "}},
        {"Valfritt", {"Select Count(*) Antal, IsNull(Sum(Rekvis),0) Summa from Forsalj where SalongNr=" + n,
                      "And (Status = 'R') "}},
        {"Tillgodokvitto", {"Select Count(*) Antal, IsNull(Sum(Belopp),0) Summa from Tillgodokvitton where KvittoNr=" + n,
                            "And (Status = 'A') "}},
    };
    for (const Means& means : kMeans) {
        OpenQuery(q, means.lines);
        const FixedPoint4 sum = Money(q.AsFloat("Summa"));
        if (sum.units != 0) {
            list.AddPaymentByName(means.name, 0, static_cast<std::int32_t>(q.AsInteger("Antal")),
                                  sum.ToDouble());
            rest -= sum;
        }
    }

    // Payment groups: articles sold as a means of payment (negative) or bought with the
    // receipt (positive, paid in cash).
    OpenQuery(q, {"SELECT Count(*) Antal, IsNull(SUM(NettoBelopp*Qty),0) NettoBelopp, Varugrupp From VaruForsalj",
                  "Where ForsNr = " + n,
                  "And Varugrupp in (Select GruppID from vargrupp where Forsaljning=1) ",
                  "Group by Varugrupp"});
    for (; !q.Eof(); q.Next()) {
        try {
            const FixedPoint4 v = Money(q.AsFloat("NettoBelopp"));
            const std::int64_t group = q.AsInteger("Varugrupp");
            if (v.units < 0) {
                std::string name;
                try {
                    OpenQuery(lookup, {"Select Text from Vargrupp where Gruppid= " + std::to_string(group)});
                    name = lookup.AsString("Text");
                } catch (const std::exception&) {
                }
                lookup.Close();
                list.AddPaymentByName(name, static_cast<std::int32_t>(group),
                                      static_cast<std::int32_t>(q.AsInteger("Antal")), (-v).ToDouble());
            }
            rest += v;  // a means of payment lowers what is left, a purchase adds to it
        } catch (const std::exception&) {
            // A group row that cannot be read is passed over.
        }
    }
    q.Close();
    if (rest.units != 0) list.AddPaymentByName("Kontant", 0, 1, rest.ToDouble());

    for (std::size_t i = 0; i < list.Count(); ++i) {
        const saft::TBetalsatt& e = list.Entries()[i];
        lines.push_back("{");
        lines.push_back(" \"payment_method\" : \"" + S(e.name) + "\",");
        lines.push_back(" \"sub_total\" : " + G(e.amount));
        lines.push_back("}");
        if (i + 1 < list.Count()) lines.push_back(",");
    }
}

void PurplyExportTransactions(TF_Vandrel& window, const std::string& fromDate,
                              const std::string& toDate, const std::string& locationId,
                              const std::string& systemId) {
    const std::string from = PeriodDateForSql(fromDate);
    const std::string to = PeriodDateForSql(toDate);
    WarnAboutRowsThePeriodMisses(window, {{"Varuforsalj", "SaldDatum", {"ForsNr"}}}, from, to);
    db::Query receipts;  // the receipt numbers
    db::Query q;         // everything else of a receipt
    OpenQuery(receipts, {"Select Distinct(ForsNr) ForsNr from Varuforsalj where SaldDatum >= '" + from +
                             "'" + " and SaldDatum <= " + "'" + to + "'",
                         "And ForsNr > 0",
                         "Order by ForsNr"});

    AtomicOutputFile file(OutputPath());
    // One JSON document: the receipt texts are the elements of an outer array.
    bool any = false;
    std::vector<std::string> lines;
    for (; !receipts.Eof(); receipts.Next()) {
        lines.clear();
        lines.push_back(any ? "," : "[");
        any = true;
        WriteReceipt(window, q, receipts.AsString("ForsNr"), locationId, systemId, lines);
        WriteLines(file.stream(), lines);
    }
    WriteLines(file.stream(), {any ? "]" : "[]"});
    file.Commit();
}

}  // namespace vandrel::purply
