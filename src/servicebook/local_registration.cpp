/*
 * Opens the service book window for a local item when no REST component is available.
 * RunLocalRegistration parses the key, creates the window through the installed factory, makes
 * sure the schedule tables exist and looks up the item's article number. When the item has no
 * values yet, it registers a schedule through PrepareObjectSchedule before showing the window
 * modally. An item without an article ends the call without a message.
 */
#include "servicebook/local_registration.h"

#include <charconv>

#include "common/errors.h"
#include "common/text.h"

namespace vandrel::servicebook {
namespace {

BlankettWindowFactory& Factory() {
    static BlankettWindowFactory factory = nullptr;
    return factory;
}

// The key as the host passes it: a whole number, blanks around it allowed.
ObjectKey ParseObjectKey(const std::string& text) {
    // Only spaces are trimmed: " 123 " parses as 123 and "-5" as -5, while "12a", an empty text or
    // a text of blanks throws InputError.
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    ObjectKey key = 0;
    if (first != std::string::npos) {
        const char* begin = text.data() + first;
        const char* end = text.data() + last + 1;
        const auto [ptr, ec] = std::from_chars(begin, end, key);
        if (ec == std::errc() && ptr == end) return key;
    }
    throw InputError("The object key must be a whole number (the item's LopNr in KonfektyrUnik): \"" + text + "\"");
}

// The item's article number without blanks; empty when the item or its article is missing.
std::string ArticleNumber(TF_Vandrel& window, ObjectKey key) {
    try {
        auto& q = window.qu_Slask;
        db::OpenStatement(q, {"Select K.ArtikelNr, KU.Falt3 from Konfektyr K, KonfektyrUnik KU Where K.Varukod = KU.Varukod",
                              "And KU.LopNr=" + std::to_string(key)});
        std::string number = q.Eof() ? std::string() : q.AsString("ArtikelNr");
        q.Close();
        // Every blank is removed, so "AB 12" becomes "AB12"; a missing item or a database error
        // gives an empty text, which ends RunLocalRegistration silently.
        ReplaceText(" ", number, "", true);
        return number;
    } catch (const DatabaseError&) {
        return {};
    }
}

bool HasValues(TF_Vandrel& window, ObjectKey key) {
    auto& q = window.qu_Slask;
    db::OpenStatement(q, {"Select Count(*) Antal from BlankettVarde", "Where LopNr_KonfektyrUnik = " + std::to_string(key)});
    // Any existing value row counts, so an item seen before reuses its values instead of
    // registering another schedule.
    const bool has = q.AsInteger("Antal") > 0;
    q.Close();
    return has;
}

}  // namespace

void SetBlankettWindowFactory(BlankettWindowFactory factory) { Factory() = factory; }

std::unique_ptr<BlankettWindow> CreateBlankettWindow(TF_Vandrel& window) {
    // Without a factory the call throws, before RunLocalRegistration has changed anything in the
    // store.
    if (!Factory()) throw Error(ErrorKind::Other, "The service book window is not available in this build");
    return Factory()(window);
}

void RunLocalRegistration(TF_Vandrel& window, const std::string& objectKey, const std::string& sign, int left,
                          int top) {
    const ObjectKey key = ParseObjectKey(objectKey);
    // Made first, so that a call without a display ends before it has changed anything.
    std::unique_ptr<BlankettWindow> blankett = CreateBlankettWindow(window);

    // An older store lacks a column or two; saving needs Central as well.
    if (!ScheduleTablesPresent(window) || !CentralColumnPresent(window)) EnsureServiceTables(window);

    const std::string article = ArticleNumber(window, key);
    if (article.empty()) return;
    window.ShowMessage(ui::MessageKind::Information, "Missing SorvikRest.dll, running in local mode!");

    // PrepareObjectSchedule runs only for an item without values; if it fails, a warning is shown
    // and the window is not opened.
    if (!HasValues(window, key) && !PrepareObjectSchedule(window, article, key)) {
        window.ShowMessage(ui::MessageKind::Warning,
                           "No service schedule could be registered for article " + article +
                               ": the schedule server named none, or it could not be fetched. Check the settings "
                               "in servicebook.ini in the program directory.");
        return;
    }
    blankett->Place(left, top);
    blankett->SetSign(sign);
    blankett->ShowLocal(key);
    blankett->SetCaption(std::string("Serviceschema offline. Version ") + kServiceBookVersion);
    blankett->ShowModal();
}

}  // namespace vandrel::servicebook
