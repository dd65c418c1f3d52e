#pragma once
// The invoices of a period, or of an explicit list, as one XML file for Extenda: one
// Customer element per invoice with the customer's name and address and the invoice with its
// total and either its lines or its VAT breakdown.
//
// Marker files in the host program's directory (ProgramPath):
//   XML_INVOICE.TXT         invoice running numbers, one a line: only those invoices are
//                           written, whatever their date or state; the file is deleted once
//                           the output file has been written.
//   XML_INVOICE_DETAIL.TXT  every invoice lists its lines instead of its VAT breakdown.
// A file LOGG.TXT in the current directory makes the export write each invoice-line
// statement to sql.txt in the program's directory before it runs.
#include <string>

#include "host/export_window.h"

namespace vandrel::invoices {

inline constexpr const char* kInvoiceListFile = "XML_INVOICE.TXT";
inline constexpr const char* kInvoiceDetailFile = "XML_INVOICE_DETAIL.TXT";
inline constexpr const char* kSqlLogSwitchFile = "LOGG.TXT";
inline constexpr const char* kSqlLogFile = "sql.txt";

// A failure shows "Error creating exportfile: " with the error's text and writes no file;
// the previous output file and the invoice list stay as they were.
void ExportInvoices_XML_Extenda(TF_Vandrel& window, const std::string& cashRegister,
                                const std::string& fromDate, const std::string& toDate,
                                const std::string& outputPath);

}  // namespace vandrel::invoices
