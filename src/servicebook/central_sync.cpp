/*
 * Moves service book data between the shop database and the central service through the REST
 * component. RunServiceBook picks a flow by mode: either UploadPendingValues followed by
 * FetchServiceObject, or UploadSoldItems alone. Both upload loops post each item through UploadOne
 * and PostServiceObject, then save the progress log to a file. FetchServiceObject reads one
 * object's exchange file from the component, stores it under a negative key, shows it in the
 * service book window, and then either posts it back or deletes its values. PostServiceObject
 * gathers shop, item and value data into a temporary post file, hands that file to the component
 * and marks the values as sent on success; the progress window and the article prompt are
 * replaceable through function-pointer seams held in function-local statics.
 */
#include "servicebook/central_sync.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "common/errors.h"
#include "common/output_file.h"
#include "common/paths.h"
#include "servicebook/blankett_data.h"
#include "servicebook/local_registration.h"
#include "servicebook/rest_component.h"
#include "servicebook/service_exchange.h"

namespace vandrel::servicebook {
namespace {

constexpr const char* kNoAnswerFetch = "No data received from API server";
constexpr const char* kNoAnswerPost = "Fick inget svar fr\xE5n servern, f\xF6rs\xF6k igen!";
constexpr const char* kMissingComponent = "Missing SorvikRest.dll!";
constexpr const char* kArticleCaption = "Kunde inte hitta n\xE5got serviceschema, v\xE4nligen ange artikelnr";
constexpr const char* kArticleLabel = "Artikelnr: ";
// Used by TimeEstimateText: 10 remaining objects give 40 seconds, shown as "00:00:40".
constexpr long long kSecondsPerObject = 4;

// ---- The progress window without a display ---------------------------------------------

class PlainTransferLog : public TransferWindow {
public:
    // Every display call does nothing and only the Log lines are kept, so LogLines still hands
    // SaveLog the full log when no window factory is installed or the factory returns null.
    void Place(int, int) override {}
    void SetTotal(int) override {}
    void SetNumber(int) override {}
    void SetEstimate(const std::string&) override {}
    void Log(const std::string& line) override { lines_.push_back(line); }
    std::vector<std::string> LogLines() const override { return lines_; }
    void Show(bool) override {}
    void ProcessMessages() override {}

private:
    std::vector<std::string> lines_;
};

// Null until SetTransferWindowFactory installs one; CreateTransferWindow then falls back to
// PlainTransferLog.
TransferWindowFactory& WindowFactory() {
    static TransferWindowFactory factory = nullptr;
    return factory;
}

std::string AskThroughUi(TF_Vandrel& window, const std::string& caption, const std::string& label) {
    // A cancelled question yields an empty string, which FetchServiceObject treats the same as
    // nothing typed: it gives up.
    return window.Ui().Ask({caption, label, ""}).value_or("");
}

ArticleNumberPrompt& Prompt() {
    // Defaults to AskThroughUi; SetArticleNumberPrompt restores this default when it is passed
    // null.
    static ArticleNumberPrompt prompt = &AskThroughUi;
    return prompt;
}

// ---- Small helpers -------------------------------------------------------------------------

std::string Number(std::int64_t n) { return std::to_string(n); }

void Warn(TF_Vandrel& window, const std::string& text) { window.ShowMessage(ui::MessageKind::Warning, text); }

// The lines of a text file (CR LF or LF); empty when it cannot be read.
std::vector<std::string> ReadLines(const std::string& path) {
    // A file that cannot be opened leaves the stream failed, so the loop runs zero times; an empty
    // file gives the same empty result, and FetchServiceObject warns in both cases.
    std::ifstream in(NativePath(path), std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // Strips the CR of a CR LF ending; a line ending in a lone LF is kept as read.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// A key for a fetched object the central service has no id for: the time of day as
// "hhmmss" and the milliseconds with at least two digits, negative.
ObjectKey TimeOfDayKey() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // Worked example: 14:03:07 with 45 ms gives "14030745" and the key -14030745; 5 ms gives "05",
    // while 250 ms adds three digits, giving "140307250".
    const long ms =
        static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d%02d%02d%02ld", local.tm_hour, local.tm_min, local.tm_sec, ms);
    // Negated so that the key falls in the negative range that fetched objects use.
    return -std::stoll(digits);
}

// Writes the post file under a name no other post uses (the file holds customer data, so
// only the owner may read it). Its library path, or empty when it could not be written.
std::string WritePostFile(const std::vector<std::string>& lines) {
    // mkstemps replaces the six X characters, keeps the 4-character ".txt" suffix and creates the
    // file exclusively, so two posts within the same second still get different names.
    std::string name = NativePath(ProgramPath() + "p" + LocalTimeText("%Y%m%d %H%M%S") + "-XXXXXX.txt");
    const int fd = mkstemps(name.data(), 4);
    if (fd < 0) return {};
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    bool written = true;
    // write may store fewer bytes than asked, so the loop resumes where it stopped; a zero or
    // negative return ends the loop as a failure.
    for (std::size_t done = 0; written && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) written = false;
        else done += static_cast<std::size_t>(n);
    }
    // A failing close counts as a failed write as well, and the partial file is removed rather
    // than posted.
    if (::close(fd) != 0) written = false;
    if (!written) {
        std::remove(name.c_str());
        return {};
    }
    return LibraryPath(name);
}

// ---- What a post sends ---------------------------------------------------------------------

void ReadShop(TF_Vandrel& window, TBlankettObject& o) {
    // Uses qu_Slask like the other readers of a post; the upload loops keep their cursor on
    // qu_Slask3, so these reads do not close it.
    auto& q = window.qu_Slask;
    db::OpenStatement(q, {"Select * from Foretag"});
    // Only the first Foretag row is used, and without one the shop fields stay empty. The phone
    // field joins both numbers with a comma between them.
    if (!q.Eof()) {
        o.ButikNamn = q.AsString("Namn");
        o.ButikAdress = q.AsString("BesAdr");
        o.ButikOrt = q.AsString("Ort");
        o.ButikTelefon = q.AsString("Telefon") + "," + q.AsString("MobilTel");
        o.ButikEpost = q.AsString("EpostAdr");
        o.ButikOrgNr = q.AsString("OrgNr");
    }
    q.Close();
}

// The local item with its article, properties and the first sale found with its customer. Property values and
// the customer's name are taken as stored: the post file escapes every field once.
void ReadLocalItem(TF_Vandrel& window, ObjectKey key, TBlankettObject& o, TABlankettObjectUniqueData& properties) {
    auto& q = window.qu_Slask;
    db::OpenStatement(q, {"Select * from Konfektyr K, KonfektyrUnik KU", "Where K.Varukod = KU.varukod",
                          "And KU.LopNr = " + Number(key)});
    if (!q.Eof()) {
        o.ArtikelNr = q.AsString("ArtikelNr");
        o.VaruBeskrivning = q.AsString("VaruBeskrivning");
        o.Ramnr = q.AsString("Falt3");
        std::string unit = q.AsString("Enhet");
        // Lower-cased so that "Cykel" or "CYKEL" match as well; for any other unit, properties
        // keep what the caller passed, which is empty in PostServiceObject.
        for (char& c : unit) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (unit == "cykel")
            properties = {{"Fabrikat", q.AsString("Falt1")},
                          {"Modell", q.AsString("Falt2")},
                          {"F\xE4rg", q.AsString("Falt7")},
                          {"F\xF6rs\xE4kring", q.AsString("Falt4")}};
    }
    q.Close();
    // Set to the current time whether or not the item was found.
    o.Registrerad = LocalTimeText("%Y-%m-%d %H:%M:%S");
    try {
        // Counting first lets an unsold item return before the join with Kundregister; a sale
        // whose customer is missing leaves Inkop and the customer fields empty.
        db::OpenStatement(q, {"Select COunt(*) Antal from  SaljHistorikUnik where LopNrUnik = " + Number(key)});
        const bool sold = q.AsInteger("Antal") >= 1;
        q.Close();
        if (!sold) return;
        db::OpenStatement(q, {"Select SU.InkopDatum, SU.InkopKl, K.Fornamn, K.Efternamn, K.EpostAdr from "
                              "SaljHistorikUnik Su, Kundregister K where SU.LopNrUnik = " + Number(key),
                              "And K.lopNr = SU.LopNrkund"});
        if (!q.Eof()) {
            // InkopKl gets ":00" appended, so a purchase time of "14:30" is sent as "14:30:00"
            // after the date.
            o.Inkop = q.AsString("InkopDatum") + " " + q.AsString("InkopKl") + ":00";
            o.KundNamn = q.AsString("Fornamn") + " " + q.AsString("Efternamn");
            o.KundEpost = q.AsString("EpostAdr");
        }
        q.Close();
    } catch (const DatabaseError&) {
        q.Close();   // without sale or customer the object goes without them
    }
}

TABlankettVarde ReadValues(TF_Vandrel& window, ObjectKey key, std::string& schemaName) {
    auto& q = window.qu_Slask;
    db::OpenStatement(q, {"select BV.*, BF.Beskrivning FieldName, BI.Namn IntervallName, BF.Sortering, B.Namn "
                          "SchemaNamn from BlankettVarde BV, BlankettFalt BF, BlankettIntervall BI, Blankett B",
                          "where BF.LopNr = BV.LopNr_BlankettFalt and BI.LopNr = BV.LopNr_BlankettIntervall",
                          "And BV.LopNr_KonfektyrUnik = " + Number(key), "And B.LopNr = BI.LopNr_Blankett"});
    // Only an empty name is filled: a fetched object's SchemaNamn, copied in PostServiceObject, is
    // kept, while a local item takes the schema of its first value row.
    if (!q.Eof() && schemaName.empty()) schemaName = q.AsString("SchemaNamn");
    TABlankettVarde values;
    // Each BlankettVarde row of the item becomes one entry, with its field and interval names
    // joined in; an item with no values gives an empty list and leaves the name as it was.
    for (; !q.Eof(); q.Next()) {
        TBlankettVarde v;
        v.IntervallName = q.AsString("IntervallName");
        v.FieldName = q.AsString("FieldName");
        v.Sortering = q.AsString("Sortering");
        v.Varde1 = q.AsString("Varde1");
        v.Varde2 = q.AsString("Varde2");
        v.Sign = q.AsString("Sign");
        v.Datum = q.AsString("Datum");
        values.push_back(v);
    }
    q.Close();
    return values;
}

// ---- The upload loops ----------------------------------------------------------------------

// The log is named by the second it is saved in; a second run within that second gets
// "-2", "-3", … rather than replacing the first one's log.
void SaveLog(const TransferWindow& progress, const char* prefix) {
    // A save at 10:15:30 with prefix "offlinesynk_" ends its name in "101530.txt"; a second save
    // within that second ends in "101530-2.txt".
    const std::string stem = ProgramPath() + prefix + LocalTimeText("%Y%m%d%H%M%S");
    std::string path = stem + ".txt";
    std::error_code ignored;
    for (int n = 2; std::filesystem::exists(NativePath(path), ignored); ++n) path = stem + "-" + std::to_string(n) + ".txt";
    WriteLinesCrLf(path, progress.LogLines());
}

// One object of an upload loop: the window brought up to date, the post, its outcome logged.
bool UploadOne(TF_Vandrel& window, TransferWindow& progress, const std::string& restDirectory, int total,
               int number, ObjectKey key, const std::string& frameNumber, const std::string& sign, bool toFront) {
    // Lets pending window events run before each post, so the progress window keeps repainting
    // during the loop.
    progress.ProcessMessages();
    progress.SetNumber(number);
    progress.Log("\xD6verf\xF6r: " + frameNumber);
    // Objects up to this one count as done: with total 5 and number 2, three remain and the
    // estimate reads "00:00:12".
    progress.SetEstimate("Ber\xE4knad tid kvar: " + TimeEstimateText(total - number));
    std::string message;
    // Posted silently with the local item (useObject false), so a failure is only logged and the
    // loop goes on with the next object.
    const bool ok = PostServiceObject(window, restDirectory, key, true, sign, false, {}, {}, message);
    progress.Log(ok ? "\xD6verf\xF6ring lyckades" : message);
    progress.Log("");
    progress.Show(toFront);
    return ok;
}

// The values changed locally and not yet sent (Central = 0), per item.
void UploadPendingValues(TF_Vandrel& window, const std::string& restDirectory, const std::string& sign, int left,
                         int top) {
    auto& q = window.qu_Slask3;
    // Counts items, not value rows: three pending values of one item count once.
    db::OpenStatement(q, {"Select Count(Distinct LopNr_KonfektyrUnik) Antal from BlankettVarde where Central = 0"});
    const int total = static_cast<int>(q.AsInteger("Antal"));
    q.Close();
    // With nothing pending, no progress window is made and no log file is written.
    if (total <= 0) return;
    db::OpenStatement(q, {"select Distinct BV.LopNr_KonfektyrUnik, KU.Falt3 from BlankettVarde BV, KonfektyrUnik KU",
                          "\twhere KU.LopNr = BV.LopNr_KonfektyrUnik", "And BV.Central = 0"});
    std::unique_ptr<TransferWindow> progress = CreateTransferWindow(window);
    progress->Place(left, top);
    progress->SetTotal(total);
    progress->Show(false);
    // PostServiceObject sets Central = 1 on success, so the items it sent drop out of the next run
    // while failed ones stay pending.
    for (int number = 1; !q.Eof(); q.Next(), ++number)
        UploadOne(window, *progress, restDirectory, total, number, q.AsInteger("LopNr_KonfektyrUnik"),
                  q.AsString("Falt3"), sign, true);
    q.Close();
    SaveLog(*progress, "offlinesynk_");
}

// The sold items not transferred yet. A row marked "E" and a date failed that day; the first
// synchronisation of a later day sends it again, so a passing fault does not keep the item
// from the central service for good. A database or file error ends the loop quietly (it is
// noted in the log).
void UploadSoldItems(TF_Vandrel& window, const std::string& restDirectory, const std::string& sign, int left,
                     int top) {
    const std::string today = LocalTimeText("%Y-%m-%d");
    // Shared by the count and the select so that both cover the same rows; only items whose
    // article has KonfektyrSettings number 2 set to 'J' are included.
    const std::vector<std::string> shared = {
        "where KU.LopNr = SU.LopNrUnik", "And K.Varukod = KU.Varukod",
        "AND KS.Varukod = K.Varukod and KS.no = 2 and KS.Value = 'J' ",
        "And (IsNull(SU.CoAdr,'') = '' Or (SU.CoAdr Like 'E%' And SU.CoAdr <> 'E" + today + "'))"};
    auto statement = [&](const std::string& first) {
        std::vector<std::string> lines{first};
        lines.insert(lines.end(), shared.begin(), shared.end());
        return lines;
    };
    std::unique_ptr<TransferWindow> progress;
    try {
        auto& q = window.qu_Slask3;
        db::OpenStatement(q, statement("select Count(*) Antal from SaljHistorikUnik SU , KonfektyrUnik KU, "
                                       "Konfektyr K, KonfektyrSettings KS"));
        const int total = static_cast<int>(q.AsInteger("Antal"));
        q.Close();
        db::OpenStatement(q, statement("select K.ArtikelNr, KU.Falt3, SU.InkopDatum, KU.LopNr LopNr_KonfektyrUnik, "
                                       "SU.LopNr LopNr_SU from SaljHistorikUnik SU , KonfektyrUnik KU, Konfektyr K, "
                                       "KonfektyrSettings KS"));
        progress = CreateTransferWindow(window);
        progress->Place(left, top);
        progress->SetTotal(total);
        progress->Show(false);
        for (int number = 1; !q.Eof(); q.Next(), ++number) {
            const std::int64_t sale = q.AsInteger("LopNr_SU");
            const bool ok = UploadOne(window, *progress, restDirectory, total, number,
                                      q.AsInteger("LopNr_KonfektyrUnik"), q.AsString("Falt3"), sign, false);
            // Written through qu_Slask2 so that the loop's cursor on qu_Slask3 stays open. Success
            // stores today's date without "E", which neither condition of the filter matches
            // again; failure stores "E" and today's date.
            db::ExecStatement(window.qu_Slask2, {"Update SaljHistorikUnik Set CoAdr = '" + std::string(ok ? "" : "E") +
                                                     today + "'",
                                                 "Where LopNr = " + Number(sale)});
        }
        q.Close();
    } catch (const std::exception& e) {
        window.qu_Slask3.Close();
        if (progress) progress->Log(e.what());
    }
    try {
        // A log exists only when the window was made, that is after both statements opened; a
        // failure in the count or the select leaves no log file.
        if (progress) SaveLog(*progress, "offlinesynk_dag_");
    } catch (const std::exception&) {
        // nothing more to tell: this branch ends quietly
    }
}

}  // namespace

// ---- Seams ---------------------------------------------------------------------------------

void SetTransferWindowFactory(TransferWindowFactory factory) { WindowFactory() = factory; }

std::unique_ptr<TransferWindow> CreateTransferWindow(TF_Vandrel& window) {
    // A factory that returns null is treated like no factory: both give PlainTransferLog.
    std::unique_ptr<TransferWindow> w = WindowFactory() ? WindowFactory()(window) : nullptr;
    return w ? std::move(w) : std::make_unique<PlainTransferLog>();
}

void SetArticleNumberPrompt(ArticleNumberPrompt prompt) { Prompt() = prompt ? prompt : &AskThroughUi; }

std::string ClockText(long long seconds) {
    // Negative input is shown as "00:00:00".
    if (seconds < 0) seconds = 0;
    char text[16];
    // Example: 90061 seconds is 25 h 1 min 1 s, shown as "01:01:01" because the hours wrap.
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
    return text;
}

std::string TimeEstimateText(long long remainingObjects) { return ClockText(remainingObjects * kSecondsPerObject); }

// ---- The routines --------------------------------------------------------------------------

void RunServiceBook(TF_Vandrel& window, const std::string& lookup, const std::string& search,
                    const std::string& sign, const std::string& restDirectory, const std::string& mode, int left,
                    int top) {
    // Tables and the Central column are created before either flow runs, since both uploads read
    // and write Central.
    if (!ScheduleTablesPresent(window) || !CentralColumnPresent(window)) EnsureServiceTables(window);

    // An empty directory would let the loader search the system for a module of that name.
    std::error_code ignored;
    if (restDirectory.empty() || !std::filesystem::is_regular_file(NativePath(RestComponentPath(restDirectory)), ignored)) {
        window.ShowMessage(ui::MessageKind::Information, kMissingComponent);
        return;
    }
    // The empty mode is the fetch flow, preceded by the upload of pending edits; any other mode
    // text only uploads sold items.
    if (mode.empty()) {
        UploadPendingValues(window, restDirectory, sign, left, top);
        FetchServiceObject(window, restDirectory, lookup, search, sign, left, top);
    } else {
        UploadSoldItems(window, restDirectory, sign, left, top);
    }
}

bool FetchServiceObject(TF_Vandrel& window, const std::string& restDirectory, const std::string& lookup,
                        const std::string& search, const std::string& sign, int left, int top) {
    // Made first, so that a call without a display ends before the central service is asked.
    std::unique_ptr<BlankettWindow> blankett = CreateBlankettWindow(window);

    std::vector<std::string> lines;
    {
        // The component exists only within this block and is destroyed before the object is stored
        // and shown.
        RestComponent component(restDirectory);
        if (!component.CanFetch()) {
            Warn(window, LoadErrorMessage(restDirectory));
            return false;
        }
        std::optional<RestAnswer> answer = component.GetServicebook(search, lookup);
        // Status "-1" leads to one prompt and a single second request with the article number
        // typed; a second "-1" reaches the final branch, where its payload is shown as a warning.
        if (answer && answer->status == "-1") {
            // Nothing entered (or cancelled): there is nothing to search for.
            const std::string article = Prompt()(window, kArticleCaption, kArticleLabel);
            if (article.empty()) return false;
            answer = component.GetServicebook(article, lookup);
        }
        if (!answer) {
            Warn(window, kNoAnswerFetch);
        } else if (answer->status == "1") {
            // With status "1" the payload is the path of a file of exchange lines; the file is
            // removed right after reading, whether or not it could be read.
            lines = ReadLines(answer->payload);
            std::error_code ignored;
            std::filesystem::remove(NativePath(answer->payload), ignored);
            if (lines.empty()) Warn(window, "The central service's object file could not be read: " + answer->payload);
        } else {
            Warn(window, answer->payload);
        }
    }
    // Each failed branch above has already warned, so this return is silent.
    if (lines.empty()) return false;

    ServiceExchange x;
    try {
        x = ParseExchangeLines(lines);
    } catch (const InputError& e) {
        Warn(window, e.what());
        return false;
    }
    // Fetched objects live under negative keys; without a usable id the time of day makes one.
    const ObjectKey key = x.object.Id > 0 ? -static_cast<ObjectKey>(x.object.Id) : TimeOfDayKey();

    if (!StoreServiceObject(window, x.object, x.intervals, x.values, key)) {
        Warn(window, "The service book from the central service could not be stored in the shop database.");
        return false;
    }
    blankett->Place(left, top);
    blankett->SetSign(sign);
    blankett->ShowCentral(key, x.object, x.history, x.uniqueData);
    blankett->SetCaption(std::string("Serviceschema online. Version ") + kServiceBookVersion);
    blankett->ShowModal();
    // Changed values are posted with the fetched object itself (useObject true), and a failure
    // shows a warning box.
    if (blankett->Changed()) {
        std::string message;
        // A failed post keeps the values, so that the next synchronisation sends them.
        if (PostServiceObject(window, restDirectory, key, false, sign, true, x.uniqueData, x.object, message))
            DeleteObjectValues(window, key);
    } else {
        // Unchanged: the stored values are deleted at once, so nothing is left pending for the
        // next synchronisation.
        DeleteObjectValues(window, key);
    }
    return true;
}

bool PostServiceObject(TF_Vandrel& window, const std::string& restDirectory, ObjectKey objectKey, bool silent,
                       const std::string& sign, bool useObject, const TABlankettObjectUniqueData& uniqueData,
                       const TBlankettObject& object, std::string& message) {
    // Cleared first so that message is empty whenever the post succeeds.
    message.clear();
    // Records the reason and returns false; a warning box is shown only when not silent.
    auto fail = [&](const std::string& text) {
        message = text;
        if (!silent) Warn(window, text);
        return false;
    };

    TBlankettObject o;
    TABlankettObjectUniqueData properties;
    ReadShop(window, o);
    // With useObject only these fields come from the fetched object; the shop fields read above
    // are kept, and Sign is always set from the argument below.
    if (useObject) {
        o.ArtikelNr = object.ArtikelNr;
        o.VaruBeskrivning = object.VaruBeskrivning;
        o.Ramnr = object.Ramnr;
        o.SchemaNamn = object.SchemaNamn;
        o.Extra = object.Extra;
        o.Inkop = object.Inkop;
        o.Registrerad = object.Registrerad;
        properties = uniqueData;
    } else {
        ReadLocalItem(window, objectKey, o, properties);
    }
    // Values are read by objectKey in both cases, which is why FetchServiceObject stores the
    // fetched values under its key before posting.
    const TABlankettVarde values = ReadValues(window, objectKey, o.SchemaNamn);
    o.Sign = sign;

    // The second argument is "0" for a fetched object and "-1" for a local item.
    const std::string file = WritePostFile(ExchangeLinesToPost(o, useObject ? "0" : "-1", properties, values));
    if (file.empty()) return fail("The object file for the central service could not be written in " + ProgramPath());

    bool stored = false;
    {
        RestComponent component(restDirectory);
        if (!component.CanPost()) {
            fail(LoadErrorMessage(restDirectory));
        } else if (const std::optional<RestAnswer> answer = component.PostServicebook(file); !answer) {
            fail(kNoAnswerPost);
        } else if (answer->status == "1") {
            // Only a stored answer marks the object's values as sent; the upload of pending values
            // selects those with Central = 0.
            db::ExecStatement(window.qu_Slask, {"Update BlankettVarde set Central = 1 where LopNr_KonfektyrUnik = " +
                                                Number(objectKey)});
            stored = true;
        } else {
            fail(answer->payload);
        }
    }
    // The file holds the customer's name and address: it does not stay behind.
    std::error_code ignored;
    // Runs on every path once the file was written, whether or not the post succeeded.
    std::filesystem::remove(NativePath(file), ignored);
    return stored;
}

}  // namespace vandrel::servicebook
