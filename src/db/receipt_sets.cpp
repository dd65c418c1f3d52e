#include "db/receipt_sets.h"

#include <charconv>

namespace vandrel::db {
namespace {

std::string ReceiptNumbers(const std::vector<std::string>& conditions, const char* separator) {
    std::string text;
    for (const char* table : {"Varuforsalj", "Varuaterkop"}) {
        if (!text.empty()) text += separator;
        text += std::string("select ForsNr from ") + table;
        for (const std::string& c : conditions) text += " " + c;
    }
    return text;
}

}  // namespace

ReceiptSets::ReceiptSets(std::vector<std::string> lineConditions)
    : conditions_(std::move(lineConditions)),
      receipts_({ReceiptNumbers(conditions_, " union "), "order by ForsNr"}, "ForsNr") {}

std::string ReceiptSets::In(std::string_view column) const {
    return std::string(column) + " in (" + ReceiptNumbers(conditions_, " union ") + ")";
}

bool ReceiptSets::Covers(std::int64_t receipt) { return receipts_.Seek(receipt); }

bool ReceiptKey(std::string_view receiptNr, std::int64_t& key) {
    const char* end = receiptNr.data() + receiptNr.size();
    const auto [ptr, error] = std::from_chars(receiptNr.data(), end, key);
    return error == std::errc() && ptr == end;
}

}  // namespace vandrel::db
