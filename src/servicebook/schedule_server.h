#pragma once
// The maker's schedule server: which schedule an article has (an HTTPS request answered in
// JSON) and the schedule file itself (fetched with the secure-copy tool in the program
// directory's plugins/pscp). Where the server is and how to log in are deployment values,
// read from servicebook.ini in the program directory; nothing of them is compiled in.
#include <string>

#include "host/export_window.h"

namespace vandrel::servicebook {

// servicebook.ini, in the program directory (ProgramPath):
//   [ScheduleServer]  Url=https://host[:port]   the path "/ulmarbikeschema" is appended
//                     CaFile=PATH               optional: trust these certificates instead of
//                                               the system's (a private CA)
//   [SecureCopy]      Host=, HostKey=aa:bb:…, Account=, Password=
struct ScheduleServerSettings {
    std::string url;
    std::string caFile;
    std::string copyHost;
    std::string hostKey;
    std::string account;
    std::string password;
};
inline constexpr const char* kSettingsFileName = "servicebook.ini";
ScheduleServerSettings LoadScheduleServerSettings();   // a missing file gives empty values

// The folder schedule files are downloaded to: the program directory's "downloads/".
std::string DownloadsFolder();

// Asks the schedule server which schedule the article has; empty when the server names
// none, cannot be reached, or its certificate is not trusted for its host name. The name
// is accepted only when it is a safe file and SQL text (IsSafeScheduleName).
std::string LookupScheduleName(const std::string& artikelNr);

// The value of a top-level key of a JSON object (a string as it is, a number or true/false
// as written); empty when the text is no JSON object or lacks the key. UTF-8 in and out.
std::string ExtractJsonValue(const std::string& key, const std::string& json);

// Letters, digits, blank, dot, hyphen and underscore only, and not empty.
bool IsSafeScheduleName(const std::string& name);

// Fetches the schedule file with the secure-copy tool into downloads/schema.txt and imports
// it under schemaName. False when the old file cannot be removed, the tool is missing or
// fails, no file arrives, or the import fails.
bool DownloadSchedule(TF_Vandrel& window, const std::string& schemaName);

// The argument text of the secure-copy tool (the password travels in passwordFile).
std::string CopyToolArguments(const ScheduleServerSettings& settings, const std::string& schemaName,
                              const std::string& passwordFile, const std::string& localFile);

}  // namespace vandrel::servicebook
