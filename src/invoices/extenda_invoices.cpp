#include "invoices/extenda_invoices.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "common/codec.h"
#include "common/dates.h"
#include "common/errors.h"
#include "common/output_file.h"
#include "common/paths.h"
#include "common/regional.h"
#include "common/text.h"
#include "common/xml_lines.h"
#include "db/query.h"
#include "host/period_check.h"

namespace vandrel::invoices {
namespace {

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(NativePath(path), ec);
}

// The operator's list of invoice running numbers, when the list file is there. Blank lines
// are no invoice; any other line must be a running number, or nothing is written at all.
std::optional<std::vector<std::string>> ReadInvoiceList(const std::string& path) {
    if (!FileExists(path)) return std::nullopt;
    std::ifstream in(NativePath(path), std::ios::binary);
    if (!in) throw FileError("Cannot read " + path);
    std::vector<std::string> numbers;
    std::string line;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        if (lineNo == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);  // an editor's UTF-8 mark
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        const std::string number = line.substr(first, line.find_last_not_of(" \t\r") + 1 - first);
        SqlNumber(number, kInvoiceListFile + std::string(" line ") + std::to_string(lineNo) + ":");
        numbers.push_back(number);
    }
    return numbers;
}

// A customer text: Windows-1252 to UTF-8 once (characters outside the allowed set dropped),
// then apostrophes, ampersands, back quotes and tabs removed.
XmlText Cleaned(std::string_view cp1252) { return XmlValueFromUtf8(CleanFieldText('&', AnsiToUtf8(cp1252))); }

std::string Amount(double value) { return FormatAmount("0.00", value); }

// "yyyy-mm-dd" and "hh:mm:ss" of now, whatever the regional settings say.
void CreatedStamp(std::string& date, std::string& time) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    date = text;
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    time = text;
}

// Dimension codes from the account names: the name of an account that holds `" 2 "` is
// Dim1 before its first double quote and Dim2 after its second. Empty when there is none or
// the lookup fails.
void DimensionCodes(db::Query& q, std::string& dim1, std::string& dim2) {
    try {
        db::OpenStatement(q, {"Select * from KontoBenamning where Benamning Like('%\" 2 \"%') "});
        if (!q.Eof()) {
            const std::string name = q.AsString("Benamning");
            dim1 = GetField(name, 1, '"');
            dim2 = GetField(name, 3, '"');
        }
    } catch (const Error&) {
        dim1.clear();
        dim2.clear();
    }
    q.Close();
}

struct InvoiceContext {
    std::string runningNumber;
    bool exportInvoice = false;  // no VAT charged
    std::string dim1, dim2;
    bool logSql = false;         // write each line statement to sql.txt first
};

// One InvoiceLine per line of the invoice, in line order. A line without an article group
// stays, with rate 0 and no account.
void WriteInvoiceLines(XmlLineWriter& xml, db::Query& q, const InvoiceContext& invoice) {
    xml.Start(0, "InvoiceLines");
    q.Close();
    q.Clear();
    q.Add("Select FR.*, V.IKONTO, V.Moms MomsRate from FakturaRader FR left outer join Vargrupp V on (V.GruppID = FR.Varugrupp)"
          " where FR.LopNrFaktura=" + invoice.runningNumber);
    q.Add("Order by FR.LopNr");
    if (invoice.logSql) db::WriteSqlText(q, ProgramPath() + kSqlLogFile);
    q.Open();
    for (; !q.Eof(); q.Next()) {
        xml.Start(0, "InvoiceLine");
        xml.Element(0, "LineNo", XmlValue(q.AsString("LopNr")));
        xml.Element(0, "AccountType", q.AsString("ArtikelNr") == "##$$T$$##" ? "0" : "1");
        xml.Element(0, "Account", XmlValue(q.AsString("IKONTO").substr(0, 20)));
        xml.Element(0, "Description", XmlValueFromUtf8(Utf8Prefix(AnsiToUtf8(q.AsString("Benamning")), 50)));
        // Price, quantity and net amount have fallbacks of their own.
        try {
            xml.Element(0, "UnitPriceExclVat", XmlValue(Amount(q.AsFloat("APRIS"))));
        } catch (const Error&) {
            xml.Element(0, "UnitPriceExclVat", "0");
        }
        try {
            xml.Element(0, "Quantity", XmlValue(q.AsString("Antal")));
        } catch (const Error&) {
            xml.Element(0, "Quantity", "1");
        }
        try {
            xml.Element(0, "LineAmountExclVat", XmlValue(Amount(q.AsFloat("Netto"))));
        } catch (const Error&) {
            xml.Element(0, "LineAmountExclVat", XmlValue(q.AsString("Netto")));
        }
        const std::string discount = q.AsString("Rabatt");
        if (!discount.empty()) {
            if (discount.find('%') != std::string::npos) {
                std::string percent = discount;
                ReplaceText("%", percent, "", true);
                xml.Element(0, "LineDiscountPercent", XmlValue(percent));
            } else {
                xml.Element(0, "LineDiscountAmount", XmlValue(discount));
            }
        }
        if (!invoice.dim1.empty()) xml.Element(0, "Dim1Code", XmlValue(invoice.dim1));
        if (!invoice.dim2.empty()) xml.Element(0, "Dim2Code", XmlValue(invoice.dim2));
        const std::string rate = q.AsString("MomsRate");
        xml.Element(0, "VatRate", rate.empty() ? XmlText{"0"} : XmlValue(rate));
        xml.Element(0, "LineAmountInclVat", XmlValue(Amount(q.AsFloat("Netto") + q.AsFloat("Moms"))));
        xml.End(0, "InvoiceLine");
    }
    q.Close();
    xml.End(0, "InvoiceLines");
}

// Net and VAT of the invoice's lines by rate and sales account. Lines without an article
// group count under rate 0 with no account, so that the VAT lines add up to the invoice.
void WriteVatBreakdown(XmlLineWriter& xml, db::Query& q, const InvoiceContext& invoice) {
    db::OpenStatement(q, {"select Sum(FR.Netto) Netto, Sum(FR.Moms) VAT, IsNull(V.Moms, 0) Moms, IsNull(V.IKONTO, '') IKONTO "
                     " from fakturarader FR left outer join Vargrupp V on (V.GruppID = FR.Varugrupp)"
                     " where FR.lopnrFaktura=" + invoice.runningNumber,
                     "Group by IsNull(V.Moms, 0), IsNull(V.IKONTO, '')",
                     "Order by IsNull(V.Moms, 0)"});
    for (; !q.Eof(); q.Next()) {
        xml.Start(8, "VatLine");
        xml.Element(10, "VatRate", XmlValue(q.AsString("Moms")));
        xml.Element(10, "AmountExclVat", XmlValue(Amount(q.AsFloat("Netto"))));
        if (!invoice.exportInvoice)
            xml.Element(10, "VatAmount", XmlValue(Amount(q.AsFloat("Vat"))));
        else
            xml.Element(10, "VatAmount", "0");
        xml.Element(10, "Account", XmlValue(q.AsString("IKONTO")));
        xml.End(8, "VatLine");
    }
    q.Close();
}

}  // namespace

void ExportInvoices_XML_Extenda(TF_Vandrel& window, const std::string& cashRegister,
                                const std::string& fromDate, const std::string& toDate,
                                const std::string& outputPath) {
    // Every number of the file has a decimal point, whatever the regional settings say.
    const ScopedDecimalSeparator decimalPoint('.');
    try {
        const std::string programDirectory = ProgramPath();
        const std::string listPath = programDirectory + kInvoiceListFile;
        const std::optional<std::vector<std::string>> listed = ReadInvoiceList(listPath);
        const bool withLines = FileExists(programDirectory + kInvoiceDetailFile);

        AtomicOutputFile file(outputPath);
        XmlLineWriter xml(file.stream());
        std::string createdDate, createdTime;
        CreatedStamp(createdDate, createdTime);
        xml.Line("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
        xml.Line("<InvoiceInfo CashRegNo=\"" + XmlValue(cashRegister).utf8 + "\" CreatedDate=\"" + createdDate +
                 "\" CreatedTime=\"" + createdTime + "\">");

        db::Query& q = window.qu_Details;
        db::OpenStatement(q, {"Select KtoExpAvg from Foretag"});
        const std::string feeAccount = q.AsString("KtoExpAvg");
        q.Close();

        InvoiceContext invoice;
        DimensionCodes(window.qu_Slask, invoice.dim1, invoice.dim2);
        invoice.logSql = FileExists(kSqlLogSwitchFile);

        if (!listed || listed->empty())
            WarnAboutRowsThePeriodMisses(window, {{"Faktura", "Datum", {"LopNr"}}}, PeriodDateForSql(fromDate),
                                         PeriodDateForSql(toDate));
        q.Clear();
        q.Add("select * from Kundregister K, Faktura F where K.LopNr = F.LopNrKund ");
        if (listed && !listed->empty()) {
            q.Add("And (");
            for (std::size_t i = 0; i < listed->size(); ++i) {
                if (i) q.Add("OR");
                q.Add("F.LopNr=" + (*listed)[i]);
            }
            q.Add(")");
        } else {
            // The bounds as typed (regional or yyyy-mm-dd), in the form the stored dates compare with.
            q.Add("AND F.Datum >='" + PeriodDateForSql(fromDate) + "'");
            q.Add("And F.Datum <='" + PeriodDateForSql(toDate) + "'");
            q.Add("And F.Fakturerad = 'J' ");
        }
        q.Add("Order by F.Nr");
        q.Open();

        db::Query& head = window.qu_Slask;
        for (; !q.Eof(); q.Next()) {
            xml.Start(2, "Customer");
            xml.Element(4, "CustomerNo", Cleaned(q.AsString("KundNr")));
            xml.Start(4, "CustomerInfo");
            const std::string company = q.AsString("Foretag");
            xml.Element(6, "CustomerName",
                        Cleaned(!company.empty() ? company : q.AsString("Fornamn") + " " + q.AsString("Efternamn")));
            xml.Element(6, "RegNo", "");
            xml.Start(6, "AddressInfo");
            xml.Start(8, "Address");
            xml.Element(10, "Address", Cleaned(q.AsString("Referens")));
            xml.Element(10, "Address2", Cleaned(q.AsString("Adress")));
            xml.Element(10, "PostCode", Cleaned(q.AsString("PostNr")));
            xml.Element(10, "City", Cleaned(q.AsString("Ort")));
            xml.Element(10, "Country", "");
            xml.End(8, "Address");
            xml.End(6, "AddressInfo");
            xml.Start(6, "Taxinfo");
            xml.Element(8, "VatNo", "");
            xml.End(6, "Taxinfo");
            xml.Start(6, "Invoices");

            // The customer's columns come first: LopNr_1 is the invoice's running number.
            db::OpenStatement(head, {"Select * from Faktura where LopNr=" + SqlNumber(q.AsString("LopNr_1"), "The invoice running number")});
            invoice.runningNumber = SqlNumber(head.AsString("LopNr"), "The invoice running number");
            invoice.exportInvoice = head.AsString("Export") != "N";
            xml.Start(8, "Invoice");
            xml.Element(10, "InvoiceNumber", XmlValue(head.AsString("Nr")));
            xml.Element(10, "DueDate", XmlValue(head.AsString("FDatum")));
            xml.Element(10, "TotalAmount", XmlValue(Amount(head.AsFloat("AttBetala"))));
            if (withLines)
                WriteInvoiceLines(xml, window.qu_Slask2, invoice);
            else
                WriteVatBreakdown(xml, window.qu_Slask2, invoice);

            // The invoice fee carries 25 % VAT: its net to the 1/10000, the VAT the rest.
            const double fee = head.AsFloat("ExpAvgift");
            if (fee != 0) {
                const FixedPoint4 net = FixedPoint4::FromDouble(fee / 1.25);
                const FixedPoint4 vat = FixedPoint4::FromDouble(fee) - net;
                xml.Start(8, "VatLine");
                xml.Element(10, "VatRate", "25");
                xml.Element(10, "AmountExclVat", XmlValue(Amount(net.ToDouble())));
                xml.Element(10, "VatAmount", XmlValue(Amount(vat.ToDouble())));
                xml.Element(10, "Account", XmlValue(feeAccount));
                xml.End(8, "VatLine");
            }
            head.Close();
            xml.End(8, "Invoice");
            xml.End(6, "Invoices");
            xml.End(4, "CustomerInfo");
            xml.End(2, "Customer");
        }
        q.Close();
        xml.Line("</InvoiceInfo>");
        file.Commit();

        // The operator's list is used up only now that its invoices are in the file.
        std::error_code ec;
        if (listed && !std::filesystem::remove(NativePath(listPath), ec) && ec)
            window.ShowMessage(ui::MessageKind::Warning,
                               "The invoices were exported, but " + listPath + " could not be deleted: " + ec.message());
    } catch (const std::exception& e) {
        window.ShowFailure(ui::MessageKind::Error, std::string("Error creating exportfile: ") + e.what());
    }
}

}  // namespace vandrel::invoices
