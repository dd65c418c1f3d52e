#include "invoices/visma_collector.h"

#include <cstdio>
#include <vector>

#include "common/dates.h"
#include "common/errors.h"
#include "common/output_file.h"
#include "common/text.h"
#include "db/query.h"

namespace vandrel::invoices {
namespace {

constexpr std::size_t kHeadFields = 61;
constexpr std::size_t kLineFields = 35;

// A record of fields each followed by ";". Values from the database are pasted as they are,
// except that a ";" or a line break inside one would end the field or the record early and
// shift everything after it for the receiver: those become blanks.
class Record {
public:
    explicit Record(std::size_t fieldCount) : fields_(fieldCount) {}

    // Field `number`, counted from 1.
    void Set(std::size_t number, std::string_view value) {
        std::string& field = fields_.at(number - 1);
        field = value;
        for (char& c : field)
            if (c == ';' || c == '\r' || c == '\n') c = ' ';
    }

    std::string Line() const {
        std::string line;
        for (const std::string& field : fields_) line += field + ";";
        return line;
    }

private:
    std::vector<std::string> fields_;
};

// The VAT code of a line from its article group's rate.
const char* VatCode(double rate) {
    if (rate == 25) return "PLH";
    if (rate == 12) return "PLK";
    if (rate == 6) return "PLS";
    return "FRI";
}

// "ddmmyyyy" of a date column (or of a text in it that is a date); empty when the value is
// not a date.
std::string DayMonthYear(const db::Field& field) {
    const db::Value& v = field.AsVariant();
    int year = 0, month = 0, day = 0;
    if (v.type == db::Value::Type::DateTime) {
        year = v.dateTime.year;
        month = v.dateTime.month;
        day = v.dateTime.day;
    } else if (v.type != db::Value::Type::Text ||
               !(ParseRegionalDate(v.text, year, month, day) || ParseIsoDate(v.text, year, month, day))) {
        return "";
    }
    char text[16];
    std::snprintf(text, sizeof text, "%02d%02d%04d", day, month, year);
    return text;
}

// The credited invoice's number; empty when it cannot be found.
std::string CreditedInvoiceNumber(db::Query& q, const std::string& creditedRunningNumber) {
    try {
        db::OpenStatement(q, {"Select Nr from Faktura where LopNr = " + SqlNumber(creditedRunningNumber, "Credited invoice")});
        std::string number = q.AsString("Nr");
        q.Close();
        return number;
    } catch (const Error&) {
        q.Close();
        return "";
    }
}

// A discount stored as a percentage between "%" signs ("%10%"): the whole number, "0.00";
// any other discount text gives an empty field. A percentage that is not a whole number ends
// the export.
std::string DiscountPercent(const std::string& discount, int lineIndex) {
    if (discount.find('%') == std::string::npos) return "";
    const std::string percent = GetField(discount, 2, '%');
    const std::string_view digits = !percent.empty() && percent.front() == '-' ? std::string_view(percent).substr(1) : percent;
    if (digits.empty() || !IsAllDigits(digits))
        throw Error(ErrorKind::Other, "The discount '" + discount + "' of invoice line " + std::to_string(lineIndex) +
                                          " is not a whole percentage between '%' signs");
    return FormatAmount("0.00", std::stod(percent));
}

}  // namespace

void ExportInvoiceVismaCollector(TF_Vandrel& window, const std::string& invoiceNumber,
                                 const std::string& startRecordText, const std::string& outputPath) {
    const std::string invoice = SqlNumber(invoiceNumber, "The invoice running number");
    db::Query& q = window.qu_Details;

    // An invoice that is not there, or has no customer, is nothing to hand over.
    db::OpenStatement(q, {"Select Count(*) Antal from Faktura F, KundRegister K where F.LopNr=" + invoice,
                     "And K.LopNr = F.LopNrKund"});
    const bool exists = q.AsInteger("Antal") > 0;
    q.Close();
    if (!exists) return;

    q.Clear();
    q.Add("select FA.*, K.*, KK.*, KKK.Anteckning KundKat from Faktura FA");
    q.Add("left outer join Kundregister K on (K.LopNr = FA.LopNrKund)");
    q.Add("left outer join FakturaKundLev FKL on (FKL.LopNrFakt = FA.LopNr)");
    q.Add("left outer join KundKontakter KK on (KK.LopNr = FKL.LopNrKundKontakt)");
    q.Add("left outer join KundKategori KKK on (KKK.LopNr = K.KategoriLopNr)");
    q.Add("Where FA.LopNr=" + invoice);
    db::DumpSql(q);
    q.Open();

    std::vector<std::string> records;

    // The start line is the host's text as it stands (it may hold fields of its own); only a
    // line break in it would split the record.
    std::string start = "S0;0;" + startRecordText;
    for (char& c : start)
        if (c == '\r' || c == '\n') c = ' ';
    records.push_back(start);

    // The customer category's markers choose e-invoicing and the paper form.
    const std::string category = q.AsString("KundKat");
    const bool eInvoice = category.find("<VC_EHF>") != std::string::npos;
    std::string formCode = eInvoice ? "H" : "";
    if (category.find("<VC_FORM_P>") != std::string::npos) formCode = "P";
    if (category.find("<VC_FORM_M>") != std::string::npos) formCode = "M";

    const bool credit = q.AsString("Status") == "KF";
    const std::string company = q.AsString("Foretag");
    const std::string invoiceNr = q.AsString("Nr");

    Record head(kHeadFields);
    head.Set(1, "H1");
    head.Set(2, "0");
    head.Set(3, q.AsString("KundNr"));
    head.Set(4, !company.empty() ? company : q.AsString("Fornamn") + " " + q.AsString("Efternamn"));
    head.Set(5, q.AsString("Adress"));
    head.Set(6, q.AsString("LevAdress"));
    head.Set(7, q.AsString("PostNr"));
    head.Set(8, q.AsString("Ort"));
    head.Set(10, q.AsString("Telefon"));
    head.Set(11, q.AsString("Fax"));
    head.Set(12, q.AsString("EpostAdr"));
    head.Set(13, DayMonthYear(q.FieldByName("Datum")));
    if (credit) head.Set(14, CreditedInvoiceNumber(window.qu_Slask, q.AsString("KreditLopNr")));
    head.Set(15, invoiceNr);
    head.Set(19, q.AsString("FDatum"));
    head.Set(20, q.AsString("OrgNr"));
    head.Set(21, q.AsString("AttBetala"));
    head.Set(22, q.AsString("OrderNetto"));
    head.Set(23, q.AsString("Moms"));
    head.Set(24, credit ? "CR" : "IN");
    head.Set(25, q.AsString("OrderNr"));
    head.Set(28, q.AsString("Referens"));
    head.Set(33, formCode);
    head.Set(34, q.AsString("OresAvr"));
    // The contact's name and address (KundKontakter, after the customer's columns).
    head.Set(37, q.AsString("Namn"));
    head.Set(38, q.AsString("Adress_1"));
    head.Set(40, q.AsString("PostNr_1"));
    head.Set(41, q.AsString("Ort_1"));
    head.Set(46, q.AsString("Epost"));
    head.Set(60, eInvoice ? "E" : "");
    head.Set(61, eInvoice ? q.AsString("OrgNr") : "");
    records.push_back(head.Line());

    const std::string runningNumber = q.AsString("LopNr");
    const double toPay = q.AsFloat("AttBetala");
    q.Close();

    db::OpenStatement(q, {"select FR.*, VG.*, K.Enhet from fakturaRader FR",
                     "Left outer join Vargrupp VG on (VG.GRuppID = FR.Varugrupp)",
                     "Left outer join Konfektyr K on (K.Varukod = FR.Varukod)",
                     "where FR.LopNrFaktura = " + SqlNumber(runningNumber, "The invoice running number")});
    int lineIndex = 0;
    double lineSum = 0;
    for (; !q.Eof(); q.Next(), ++lineIndex) {
        const std::string articleCode = q.AsString("Varukod");
        const double net = q.AsFloat("Netto");
        const double vat = q.AsFloat("Moms");
        Record line(kLineFields);
        line.Set(1, "L1");
        line.Set(2, std::to_string(lineIndex));
        line.Set(3, invoiceNr);
        line.Set(4, !articleCode.empty() && IsAllDigits(articleCode) ? "V" : "K");
        line.Set(5, VatCode(q.AsFloat("Moms_1")));  // the article group's rate
        line.Set(6, q.AsString("ArtikelNr"));
        line.Set(7, q.AsString("Benamning"));
        line.Set(8, q.AsString("Antal"));
        line.Set(9, DiscountPercent(q.AsString("Rabatt"), lineIndex));
        line.Set(10, FormatAmount("0.00", net + vat));
        line.Set(11, FormatAmount("0.00", q.AsFloat("APris")));
        line.Set(12, FormatAmount("0.00", net));
        line.Set(13, FormatAmount("0.00", vat));
        line.Set(22, q.AsString("Enhet"));
        line.Set(28, q.AsString("Text"));  // the article group's name
        records.push_back(line.Line());
        lineSum += net + vat;
    }
    q.Close();

    // Records in the file (this one included), invoices, invoice lines, and the two sums.
    records.push_back("E9;0;" + std::to_string(records.size() + 1) + ";1;" + std::to_string(lineIndex) + ";" +
                      GeneralNumberText(toPay) + ";" + GeneralNumberText(lineSum) + ";");
    WriteLinesCrLf(outputPath, records);
}

}  // namespace vandrel::invoices
