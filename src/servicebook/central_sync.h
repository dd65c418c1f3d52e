#pragma once
// The central service book (the entry points ServiceBook and ServiceBookXY): what waits
// locally is uploaded to the maker's central service through the REST component, then one
// object is fetched, shown in the service book window and posted back when it was changed.
#include <memory>
#include <string>
#include <vector>

#include "host/export_window.h"
#include "servicebook/records.h"
#include "servicebook/schedule_store.h"

namespace vandrel::servicebook {

// TF_TransferOffline, the progress window of an upload loop, as the flows see it. The Qt
// window lives in the window target (qt/transfer_window.h). Without it (no display) a
// plain log stands in, so uploads and their log files work on the console too.
class TransferWindow {
public:
    virtual ~TransferWindow() = default;
    virtual void Place(int left, int top) = 0;
    virtual void SetTotal(int total) = 0;                    // la_Total and the bar's maximum
    virtual void SetNumber(int number) = 0;                  // la_Nr and the bar's position
    virtual void SetEstimate(const std::string& text) = 0;   // la_Tid
    virtual void Log(const std::string& line) = 0;           // a line of mo_Status
    virtual std::vector<std::string> LogLines() const = 0;
    virtual void Show(bool toFront) = 0;                     // shown (not modal) and repainted
    virtual void ProcessMessages() = 0;                      // lets pending window events run
};
// Gives the window for a call, or null when it cannot be shown (the plain log is used then).
using TransferWindowFactory = std::unique_ptr<TransferWindow> (*)(TF_Vandrel& window);
void SetTransferWindowFactory(TransferWindowFactory factory);
std::unique_ptr<TransferWindow> CreateTransferWindow(TF_Vandrel& window);

// Asks for an article number when the central service knows no service book for the
// search text. Empty when the user cancelled or typed nothing. The default asks through the
// call's Ui; the window target installs the touch text input dialog.
using ArticleNumberPrompt = std::string (*)(TF_Vandrel& window, const std::string& caption, const std::string& label);
void SetArticleNumberPrompt(ArticleNumberPrompt prompt);

// Seconds as "hh:mm:ss"; the hours wrap at 24 as on a clock.
std::string ClockText(long long seconds);
// la_Tid during an upload: the remaining objects at four seconds each.
std::string TimeEstimateText(long long remainingObjects);

// The routine of ServiceBook: mode empty uploads the pending values and then fetches; any
// other mode uploads the sold items not transferred yet (and no fetch follows).
void RunServiceBook(TF_Vandrel& window, const std::string& lookup, const std::string& search,
                    const std::string& sign, const std::string& restDirectory, const std::string& mode, int left,
                    int top);

// Fetches one object, shows it and posts it back when changed. True when object data arrived.
bool FetchServiceObject(TF_Vandrel& window, const std::string& restDirectory, const std::string& lookup,
                        const std::string& search, const std::string& sign, int left, int top);

// Uploads one object: with useObject the given (fetched) object and its properties, else
// the local item objectKey with its sale and customer. Its values are sent along. True when
// the central service stored it; `message` then stays empty, else says why not (shown in a
// warning box as well unless silent).
bool PostServiceObject(TF_Vandrel& window, const std::string& restDirectory, ObjectKey objectKey, bool silent,
                       const std::string& sign, bool useObject, const TABlankettObjectUniqueData& uniqueData,
                       const TBlankettObject& object, std::string& message);

}  // namespace vandrel::servicebook
