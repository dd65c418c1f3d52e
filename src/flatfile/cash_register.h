#pragma once
// The cash-register values every definition-driven export offers in section "CASHREGISTER":
// "ORGNO", "COMPANYNAME", "EXPORTID", "TERMINALID", "EXPORTDATE", "EXPORTTIME".
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "db/query.h"
#include "db/value.h"
#include "flatfile/export_definition.h"

namespace vandrel::flatfile {

struct CashRegisterValues {
    std::string orgNo;          // "OrgNr" of the company row
    std::string companyName;    // "Namn" of the company row
    std::string exportId;       // tembra.ini FILNAMN
    std::string terminalId;     // tembra.ini Klient_ID
    std::string exportDate;     // the start of the export in the date format
    std::string exportTime;     // the same moment in the time format
};

// The company row ("Select * from Foretag", on qu_Slask) is read only when ORGNO, COMPANYNAME
// or EXPORTID is given a column; otherwise the company texts stay empty.
CashRegisterValues ReadCashRegisterValues(TF_Vandrel& window, const ExportDefinition& definition,
                                          const db::DateTime& started);

// Puts the six values in catalogue order from index orgNo on (ORGNO, COMPANYNAME, EXPORTID,
// TERMINALID, EXPORTDATE, EXPORTTIME follow each other in every catalogue).
void CashRegisterColumns(const CashRegisterValues& cashRegister, std::size_t orgNo, std::vector<std::string>& values);

// Closes and clears the query, adds the statement's lines and opens it.
void OpenStatement(db::Query& query, std::initializer_list<std::string> lines);

}  // namespace vandrel::flatfile
