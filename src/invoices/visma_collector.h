#pragma once
// One customer invoice as the semicolon records of Visma Collector, the invoice-collection
// service: a start record (S0), the invoice head (H1), one record per invoice line (L1) and an
// end record (E9).
#include <string>

#include "host/export_window.h"

namespace vandrel::invoices {

// invoiceNumber: the invoice's running number (Faktura.LopNr); startRecordText: what follows
// "S0;0;" in the start record. An invoice that does not exist, or has no customer, writes no
// file and says nothing; any other failure passes on to the entry frame and writes no file.
void ExportInvoiceVismaCollector(TF_Vandrel& window, const std::string& invoiceNumber,
                                 const std::string& startRecordText, const std::string& outputPath);

}  // namespace vandrel::invoices
