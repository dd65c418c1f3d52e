#pragma once
// The library's C++ API: the fourteen entry points as C++ functions. Each runs its routine
// in the entry frame and lets the routine's error (vandrel::Error and its kinds) travel on
// to the caller, after host window and session have been handed back. Texts are
// Windows-1252. The C interface (vandrel/vandrel.h) is built on these.
#include <cstdint>
#include <string>

#include "host/entry_frame.h"

namespace vandrel::api {

using Text = const std::string&;

// The position a window takes when the entry point has none of its own.
inline constexpr int kDefaultWindowLeft = 99;
inline constexpr int kDefaultWindowTop = 99;

void ExportItems(const HostContext& host, Text hostDirectory, Text definitionName, Text outputPath);
void ExportSales(const HostContext& host, Text hostDirectory, Text definitionName, Text outputPath,
                 Text fromDate, Text toDate);
void ExportSalesPerDay(const HostContext& host, Text hostDirectory, Text definitionName,
                       Text outputPath, Text fromDate, Text toDate);
void ExportInvoiceVismaCollector(const HostContext& host, Text invoiceNumber, Text startRecordText,
                                 Text outputPath);
void ExportInvoices_XML_Extenda(const HostContext& host, Text cashRegister, Text fromDate,
                                Text toDate, Text outputPath);
void ExportSAFT(const HostContext& host, Text notUsed, Text fromDate, Text toDate, Text outputPath);
void RegistreraSchema(const HostContext& host, Text objectKey, Text signature);
void RegistreraSchemaXY(const HostContext& host, Text objectKey, Text signature, std::int32_t left,
                        std::int32_t top);
void ServiceBook(const HostContext& host, Text lookup, Text search, Text notUsed, Text signature,
                 Text restDirectory, Text syncMode);
void ServiceBookXY(const HostContext& host, Text lookup, Text search, Text notUsed, Text signature,
                   Text restDirectory, Text syncMode, std::int32_t left, std::int32_t top);
void ExportDigitalReceipt(const HostContext& host, Text notUsed1, Text notUsed2);
void ShowPeopleCounter(const HostContext& host, Text notUsed);
void ExportXMLJournal(const HostContext& host, Text notUsed, Text fromDate, Text toDate,
                      Text outputPath, std::int32_t terminalNumber);
void PurplyExportTransactions(const HostContext& host, Text fromDate, Text toDate, Text notUsed,
                              Text locationId, Text systemId);

// The library's version, e.g. "0.1.0".
const char* Version();

}  // namespace vandrel::api
