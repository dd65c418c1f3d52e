/*
 * Collects the values that describe the till and the export run, and writes them into six
 * consecutive slots of a value vector. OpenStatement is the helper that every lookup here and in
 * the article values uses to run a statement on a reused query.
 */
#include "flatfile/cash_register.h"

#include "flatfile/date_pattern.h"

namespace vandrel::flatfile {

CashRegisterValues ReadCashRegisterValues(TF_Vandrel& window, const ExportDefinition& definition,
                                          const db::DateTime& started) {
    CashRegisterValues values;
    values.exportId = definition.exportId;
    values.terminalId = definition.terminalId;
    values.exportDate = FormatMoment(definition.dateFormat, started);
    values.exportTime = FormatMoment(definition.timeFormat, started);
    // Foretag is queried only when ORGNO, COMPANYNAME or EXPORTID has a column other than "-1";
    // otherwise orgNo and companyName stay empty.
    if (definition.Column("CASHREGISTER", "ORGNO") != "-1" ||
        definition.Column("CASHREGISTER", "COMPANYNAME") != "-1" ||
        definition.Column("CASHREGISTER", "EXPORTID") != "-1") {
        db::Query& q = window.qu_Slask;
        OpenStatement(q, {"Select * from Foretag"});
        values.orgNo = q.AsString("OrgNr");
        values.companyName = q.AsString("Namn");
        q.Close();
    }
    return values;
}

void CashRegisterColumns(const CashRegisterValues& cashRegister, std::size_t orgNo, std::vector<std::string>& v) {
    // The slots follow the enum order OrgNo to ExportTime, so v must hold at least orgNo + 6
    // entries.
    v[orgNo] = cashRegister.orgNo;
    v[orgNo + 1] = cashRegister.companyName;
    v[orgNo + 2] = cashRegister.exportId;
    v[orgNo + 3] = cashRegister.terminalId;
    v[orgNo + 4] = cashRegister.exportDate;
    v[orgNo + 5] = cashRegister.exportTime;
}

void OpenStatement(db::Query& query, std::initializer_list<std::string> lines) {
    // Closing and clearing first drops the previous statement's text, so the new lines are not
    // appended to it.
    query.Close();
    query.Clear();
    for (const std::string& line : lines) query.Add(line);
    query.Open();
}

}  // namespace vandrel::flatfile
