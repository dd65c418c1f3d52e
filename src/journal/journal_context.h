#pragma once
// What the journal's sections share: the period, and the texts the opening element gathers
// once for the whole file. The event counter lives with the writer (JournalWriter), which
// numbers every event it opens.
#include <string>
#include <vector>

namespace vandrel::journal {

struct JournalContext {
    // The period as the host gave it (written to the file), and as the statements compare
    // the stored dates with it ("YYYY-MM-DD", whatever the regional date format).
    std::string start, end;
    std::string startSql, endSql;
    std::string terminal;  // the requesting register, as a number text

    // Set by the opening element; empty when it failed before them.
    std::string userId, userName, userSign;
    std::string versionText;
    std::string registerDesignation;
    std::string modelText;
    std::string companyName;     // Foretag.Namn, disallowed characters stripped
    std::string orgNumber;       // Foretag.OrgNr as stored
    std::string salesAddress;    // BesAdr PostNr Ort, disallowed characters stripped
    std::vector<std::string> terminals;

    // "And <column> >= 'start' and <column> <= 'end'"
    std::string PeriodLine(const std::string& column) const {
        return "And " + column + " >= '" + startSql + "'" + " and " + column + " <= " + "'" + endSql + "'";
    }
};

// "Terminal " and the id: how the journal names a register.
inline std::string TerminalText(const std::string& terminalId) { return "Terminal " + terminalId; }

}  // namespace vandrel::journal
