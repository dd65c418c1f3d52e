/*
 * Writes progress and messages for a console run to stderr, converting the library's Windows-1252
 * texts to UTF-8, and asks questions on stdin. OpenExportWindow resets the shared timing state
 * (lastShown_, unshown_). Captions then pass through ShowThinned, which prints at most one per
 * interval and holds back the latest of the rest. CloseExportWindow and ShowMessage print that
 * held caption and end the open terminal line before anything else is written. Ask and InputDialog
 * need a terminal on descriptor 0 and end any progress line before prompting.
 */
#include "ui/console_ui.h"

#include <unistd.h>

#include <iostream>

#include "common/codec.h"
#include "common/errors.h"

namespace vandrel::ui {

void ConsoleUi::OpenExportWindow(bool visible) {
    open_ = true;
    visible_ = visible;
    // The zero time point means nothing has been shown since opening, so the first caption prints
    // at once.
    lastShown_ = {};
    unshown_.clear();
}

void ConsoleUi::SetExportCaption(const std::string& caption) {
    // Unlike ShowConsoleProgress, this checks only visible_, not open_.
    if (visible_) ShowThinned(caption);
}

void ConsoleUi::ShowConsoleProgress(const std::string& text) {
    if (open_ && visible_) ShowThinned(text);
}

void ConsoleUi::ShowThinned(const std::string& caption) {
    const auto now = std::chrono::steady_clock::now();
    // For example, on a terminal with captions at 0, 50 and 120 ms: the first prints, the second
    // waits in unshown_, and the third prints (120 ms is at least 100 ms) and drops the held one.
    const auto interval = ::isatty(2) ? std::chrono::milliseconds(100) : std::chrono::milliseconds(1000);
    if (lastShown_ != std::chrono::steady_clock::time_point{} && now - lastShown_ < interval) {
        unshown_ = caption;
        return;
    }
    lastShown_ = now;
    unshown_.clear();
    PrintCaption(caption);
}

// On a terminal the caption overwrites itself; in a log each caption is a line.
void ConsoleUi::PrintCaption(const std::string& caption) {
    if (::isatty(2)) {
        // Carriage return plus erase-line redraws the caption in place; lineOpen_ records that the
        // line still lacks its newline.
        std::cerr << "\r\x1b[K" << Cp1252ToUtf8(caption) << std::flush;
        lineOpen_ = true;
    } else {
        std::cerr << Cp1252ToUtf8(caption) << '\n';
    }
}

void ConsoleUi::EndProgressLine() {
    if (lineOpen_) std::cerr << '\n';
    lineOpen_ = false;
}

void ConsoleUi::CloseExportWindow() {
    // The last held caption is printed, so the final progress state is always seen.
    if (!unshown_.empty()) PrintCaption(unshown_);
    unshown_.clear();
    EndProgressLine();
    open_ = false;
}

void ConsoleUi::ShowMessage(MessageKind kind, const std::string& text) {
    // A message comes after the caption it belongs to.
    if (!unshown_.empty()) PrintCaption(unshown_);
    unshown_.clear();
    EndProgressLine();
    const char* label = kind == MessageKind::Warning       ? "warning: "
                        : kind == MessageKind::Error       ? "error: "
                        : kind == MessageKind::Information ? "information: "
                                                           : "";
    std::cerr << label << Cp1252ToUtf8(text) << '\n';
}

std::optional<std::string> ConsoleUi::Ask(const Prompt& prompt) {
    if (!::isatty(0))
        throw InputError(prompt.label + ": no answer can be asked for without a terminal; give it as an option");
    EndProgressLine();
    std::cerr << Cp1252ToUtf8(prompt.label);
    if (!prompt.defaultText.empty()) std::cerr << " [" << Cp1252ToUtf8(prompt.defaultText) << "]";
    std::cerr << ": " << std::flush;
    std::string answer;
    // End of input returns nullopt, which callers treat as a cancel; an empty line takes the
    // default before conversion back to Windows-1252.
    if (!std::getline(std::cin, answer)) return std::nullopt;
    if (answer.empty()) answer = prompt.defaultText;
    return Utf8ToCp1252(answer);
}

// Each field asked on its own line by its label, the initial value offered as the default;
// end of input cancels the whole dialog. Without a terminal nobody could answer: a clear
// error instead of waiting on a pipe.
std::string ConsoleUi::InputDialog(const std::string& caption, const std::string& fieldSpecification) {
    const std::vector<InputField> fields = ParseFieldSpecification(fieldSpecification);
    if (!::isatty(0)) {
        std::string labels;
        // The labels are joined with commas so the error names every value that would have been
        // asked.
        for (const InputField& f : fields) labels += (labels.empty() ? "" : ", ") + f.label;
        throw InputError(caption + " (" + labels + "): no answer can be asked for without a terminal; give it as an option");
    }
    EndProgressLine();
    if (!caption.empty()) std::cerr << Cp1252ToUtf8(caption) << '\n';
    std::vector<std::string> values;
    for (const InputField& f : fields) {
        Prompt prompt{caption, f.label, f.initial};
        if (f.type == "C") prompt.label += " (J/N)";
        std::optional<std::string> answer = Ask(prompt);
        if (!answer) return {};
        // Checkbox fields accept only "J" or "j" as yes; anything else, including an empty
        // default, becomes "N".
        if (f.type == "C") answer = (*answer == "J" || *answer == "j") ? "J" : "N";
        values.push_back(std::move(*answer));
    }
    // The fields' answers are joined in the order the fields were declared.
    return InputDialogResult(values);
}

}  // namespace vandrel::ui
