#include "servicebook/schedule_server.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "common/codec.h"
#include "common/ini.h"
#include "common/paths.h"
#include "servicebook/schedule_store.h"

namespace vandrel::servicebook {
namespace {

constexpr const char* kSchedulePath = "/ulmarbikeschema";
constexpr const char* kRemoteFolder = "/home/program/elbikes/scheman/";
constexpr long kConnectTimeoutSeconds = 15;
constexpr long kRequestTimeoutSeconds = 60;

bool IsAsciiLetterOrDigit(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Windows-1252 letters beyond ASCII: À to ÿ without × and ÷, and Š, Œ, Ž, š, œ, ž, Ÿ.
bool IsNordicLetter(unsigned char c) {
    if (c >= 0xC0 && c != 0xD7 && c != 0xF7) return true;
    return c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A || c == 0x9C || c == 0x9E || c == 0x9F;
}

// Lower case of a Windows-1252 text (ASCII and À–Þ).
std::string Lowered(std::string text) {
    for (char& ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) ch = static_cast<char>(c + 0x20);
    }
    return text;
}

// A deployment value that becomes one word of the tool's command line.
bool IsPlainWord(const std::string& text, const char* alsoAllowed) {
    if (text.empty()) return false;
    for (char ch : text)
        if (!IsAsciiLetterOrDigit(static_cast<unsigned char>(ch)) && !std::strchr(alsoAllowed, ch)) return false;
    return true;
}

size_t AppendBody(char* data, size_t size, size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

// One HTTPS POST with the certificate and the host name checked; the answer body, or empty
// when there is none.
std::string PostJson(const ScheduleServerSettings& settings, const std::string& url, const std::string& body) {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised) return {};
    CURL* curl = curl_easy_init();
    if (!curl) return {};
    std::string answer;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, NativePath(settings.caFile).c_str());
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "UlmarUserAgent");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // The request runs on the window thread: a server that does not answer must not hold it.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kRequestTimeoutSeconds);
    const CURLcode rc = curl_easy_perform(curl);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return rc == CURLE_OK ? answer : std::string();
}

// The account password in a file only the user can read; removed with the object.
class PasswordFile {
public:
    PasswordFile(const std::string& folder, const std::string& password) {
        std::string pattern = NativePath(folder) + ".pw-XXXXXX";
        const int fd = ::mkstemp(pattern.data());   // created with mode 0600
        if (fd < 0) return;
        const bool written = ::write(fd, password.data(), password.size()) == static_cast<ssize_t>(password.size());
        ::close(fd);
        path_ = pattern;
        if (!written) Remove();
    }
    ~PasswordFile() { Remove(); }
    PasswordFile(const PasswordFile&) = delete;
    PasswordFile& operator=(const PasswordFile&) = delete;
    bool Ok() const { return !path_.empty(); }
    std::string Path() const { return LibraryPath(path_); }

private:
    void Remove() {
        if (!path_.empty()) ::unlink(path_.c_str());
        path_.clear();
    }
    std::string path_;
};

}  // namespace

ScheduleServerSettings LoadScheduleServerSettings() {
    const IniFile ini = IniFile::Load(ProgramPath() + kSettingsFileName);
    ScheduleServerSettings s;
    s.url = ini.Read("ScheduleServer", "Url", "");
    s.caFile = ini.Read("ScheduleServer", "CaFile", "");
    s.copyHost = ini.Read("SecureCopy", "Host", "");
    s.hostKey = ini.Read("SecureCopy", "HostKey", "");
    s.account = ini.Read("SecureCopy", "Account", "");
    s.password = ini.Read("SecureCopy", "Password", "");
    return s;
}

std::string DownloadsFolder() { return ProgramPath() + "downloads/"; }

bool IsSafeScheduleName(const std::string& name) {
    if (name.empty()) return false;
    for (char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (!IsAsciiLetterOrDigit(c) && !IsNordicLetter(c) && c != ' ' && c != '.' && c != '-' && c != '_') return false;
    }
    return true;
}

std::string ExtractJsonValue(const std::string& key, const std::string& json) {
    const nlohmann::json answer = nlohmann::json::parse(json, nullptr, false);
    if (!answer.is_object()) return {};
    const auto value = answer.find(key);
    if (value == answer.end()) return {};
    if (value->is_string()) return value->get<std::string>();
    if (value->is_number() || value->is_boolean()) return value->dump();
    return {};
}

std::string LookupScheduleName(const std::string& artikelNr) {
    const ScheduleServerSettings settings = LoadScheduleServerSettings();
    if (settings.url.empty()) return {};
    std::string url = settings.url;
    while (!url.empty() && url.back() == '/') url.pop_back();
    url = Lowered(url + kSchedulePath);
    // The article number as a JSON string: quotes, backslashes and control characters escaped.
    const std::string itemNo = nlohmann::json(Cp1252ToUtf8(artikelNr)).dump();
    const std::string body = "{  \"ulmarBikeServiceSchema\": {    \"itemNo\": " + itemNo + "} }";
    const std::string answer = PostJson(settings, url, body);
    if (ExtractJsonValue("result", answer) != "OK") return {};
    const std::string message = ExtractJsonValue("message", answer);
    // The name goes into the copy tool's arguments and into SQL: only a plain name will do.
    const std::string name = Utf8ToCp1252(message, '\0');
    if (name.find('\0') != std::string::npos || !IsSafeScheduleName(name)) return {};
    return name;
}

std::string CopyToolArguments(const ScheduleServerSettings& settings, const std::string& schemaName,
                              const std::string& passwordFile, const std::string& localFile) {
    // -batch: the tool runs while the window waits; it must fail rather than ask anything.
    std::string args = "-scp -batch";
    if (!passwordFile.empty()) args += " -pwfile \"" + passwordFile + "\"";
    // The remote file in quotes: a schedule name may hold a blank, and it is one argument.
    args += " -hostkey " + settings.hostKey + " \"" + settings.account + "@" + settings.copyHost + ":" + kRemoteFolder +
            Lowered(schemaName) + ".txt\" \"" + localFile + "\"";
    return args;
}

bool DownloadSchedule(TF_Vandrel& window, const std::string& schemaName) {
    try {
        const ScheduleServerSettings settings = LoadScheduleServerSettings();
        if (!IsSafeScheduleName(schemaName) || !IsPlainWord(settings.copyHost, ".-") ||
            !IsPlainWord(settings.account, ".-_") || !IsPlainWord(settings.hostKey, ":+/="))
            return false;
        const std::string folder = DownloadsFolder();
        std::filesystem::create_directories(NativePath(folder));
        const std::string localFile = folder + "schema.txt";
        // A file left by an earlier download must go, or it would be imported under this name.
        std::error_code ec;
        std::filesystem::remove(NativePath(localFile), ec);
        if (ec || std::filesystem::exists(NativePath(localFile))) return false;

        const std::string tool = ProgramPath() + "plugins/pscp/pscp";
        if (!std::filesystem::is_regular_file(NativePath(tool))) return false;
        std::unique_ptr<PasswordFile> password;
        if (!settings.password.empty()) {
            password = std::make_unique<PasswordFile>(folder, settings.password);
            if (!password->Ok()) return false;
        }
        const bool copied =
            RunProgram(tool, CopyToolArguments(settings, schemaName, password ? password->Path() : "", localFile),
                       true, true);
        password.reset();
        if (!copied || !std::filesystem::is_regular_file(NativePath(localFile))) return false;
        return ImportSchedule(window, localFile, schemaName);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace vandrel::servicebook
