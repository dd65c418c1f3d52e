#pragma once
// The sections of the journal's <Registreringar>, in the driver's order. Each appends its
// events (or reports) and lets a failure pass on to the driver, which closes what the
// section left open and appends the section's error event.
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "db/query.h"
#include "host/export_window.h"
#include "journal/journal_context.h"
#include "journal/journal_writer.h"

namespace vandrel::journal {

// ---- Register events (history, drawer openings, change fund) ----------------------------
enum class RegisterEvent {
    Start, Stop, Logout, Login, Clear, DrawerOpened, ParkingOpened, ParkingClosed,
    ChangeFund, OtherReport, PriceEnquiry, BackToNormal
};
void WriteRegisterEvents(JournalWriter& out, TF_Vandrel& window, const JournalContext& ctx,
                         RegisterEvent kind);

// ---- X and Z day reports ------------------------------------------------------------------
enum class DayReportKind { X, Z };
void WriteDayReports(JournalWriter& out, TF_Vandrel& window, const JournalContext& ctx,
                     DayReportKind kind);

// ---- Article registrations and pro-forma receipts -------------------------------------------
enum class ArticleEvent { Register, Change, Delete, Park, ChangeParked, DeleteParked, MoveParked };
class ArticleNames;
void WriteArticleEvents(JournalWriter& out, TF_Vandrel& window, const JournalContext& ctx,
                        ArticleEvent kind, ArticleNames& names);
void WriteProFormaReceipts(JournalWriter& out, TF_Vandrel& window, const JournalContext& ctx);

// ---- Receipts ---------------------------------------------------------------------------------
enum class ReceiptMode { Cash = 0, Copy = 1, Training = 2, Return = 3, ReturnCopy = 4 };
inline bool IsCopyMode(ReceiptMode mode) {
    return mode == ReceiptMode::Copy || mode == ReceiptMode::ReturnCopy;
}
class ReceiptReader;
// The receipts of a mode, each read by `reader` (one reader serves every mode of the export).
void WriteReceipts(JournalWriter& out, TF_Vandrel& window, const JournalContext& ctx,
                   ReceiptMode mode, ReceiptReader& reader);

// ---- Dates -------------------------------------------------------------------------------------
// A date column as the journal writes it, "YYYY-MM-DD", and a date-time column as
// "YYYY-MM-DD hh:mm:ss" (midnight included), whatever the regional date format; a text
// column as it is stored.
std::string DateText(const db::Query& q, std::string_view column);
std::string TimestampText(const db::Query& q, std::string_view column);

// ---- Shared lookups -----------------------------------------------------------------------------
// The name an article had at a moment (date "YYYY-MM-DD", clock "hh:mm"), from the
// description history; the current name when there is none or on any failure.
std::string HistoricArticleName(TF_Vandrel& window, const std::string& currentName,
                                const std::string& code, const std::string& date,
                                const std::string& clock);
// The same names for the many lines or events of a period: a code the period's rows have
// without any description history keeps its name without a statement (which rows: a statement
// "select Varukod from …", read at the first name asked for; when it fails every name is
// looked up), and each code, moment and name is looked up once.
class ArticleNames {
public:
    ArticleNames(TF_Vandrel& window, std::vector<std::string> codes) : window_(window), codes_(std::move(codes)) {}
    std::string At(const std::string& currentName, const std::string& code, const std::string& date,
                   const std::string& clock);

private:
    TF_Vandrel& window_;
    std::vector<std::string> codes_;
    bool read_ = false;
    std::unordered_set<std::string> withoutHistory_;
    std::map<std::tuple<std::string, std::string, std::string, std::string>, std::string> names_;
};
// The names of the article registrations of the period.
ArticleNames ArticleEventNames(TF_Vandrel& window, const JournalContext& ctx);

// The register's serial number (setting 418); empty when it has none. A statement that
// cannot run passes on.
std::string RegisterSerial(TF_Vandrel& window, const std::string& terminal);

}  // namespace vandrel::journal
