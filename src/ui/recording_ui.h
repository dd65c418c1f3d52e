/*
 * Test double for Ui that records every call in public fields for tests to inspect. Ask and
 * InputDialog draw from the single answers deque in call order, so a script must list answers in
 * the order the export asks for them. An empty deque or a nullopt entry acts as a cancel.
 */
#pragma once
// The Ui of tests: records what an export showed and answers prompts from a script.
#include <deque>
#include <string>
#include <vector>

#include "ui/ui.h"

namespace vandrel::ui {

class RecordingUi : public Ui {
public:
    struct Message {
        MessageKind kind;
        std::string text;
    };

    void SetOwnerWindow(std::uintptr_t hostWindow) override { owner = hostWindow; }
    std::uintptr_t OwnerWindow() const override { return owner; }
    // windowsOpened counts every open; CloseExportWindow clears only exists and leaves shown as it
    // was.
    void OpenExportWindow(bool visible) override { exists = true; shown = visible; ++windowsOpened; }
    void SetExportCaption(const std::string& caption) override { captions.push_back(caption); }
    void CloseExportWindow() override { exists = false; }
    bool ExportWindowExists() const override { return exists; }
    void ShowMessage(MessageKind kind, const std::string& text) override { messages.push_back({kind, text}); }
    void ShowConsoleProgress(const std::string& text) override { consoleProgress.push_back(text); }
    std::optional<std::string> Ask(const Prompt& prompt) override {
        prompts.push_back(prompt);
        // An exhausted script answers like a cancelled prompt.
        if (answers.empty()) return std::nullopt;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
    // Each field of the dialog takes the next scripted answer; a nullopt (or an empty
    // script) cancels the dialog.
    std::string InputDialog(const std::string& caption, const std::string& fieldSpecification) override {
        inputDialogs.push_back({caption, fieldSpecification});
        std::vector<std::string> values;
        // One answer is consumed per parsed field. For example, with three fields and answers
        // {"a", nullopt, "c"}, "a" is taken, the nullopt is popped and the dialog returns empty,
        // and "c" stays for the next call.
        for (std::size_t n = ParseFieldSpecification(fieldSpecification).size(); n > 0; --n) {
            if (answers.empty() || !answers.front()) {
                if (!answers.empty()) answers.pop_front();
                return {};
            }
            values.push_back(*answers.front());
            answers.pop_front();
        }
        return InputDialogResult(values);
    }

    std::uintptr_t owner = 0;
    bool exists = false;
    bool shown = false;
    int windowsOpened = 0;
    std::vector<std::string> captions;
    std::vector<Message> messages;
    std::vector<std::string> consoleProgress;
    std::vector<Prompt> prompts;
    struct InputDialogCall {
        std::string caption;
        std::string fieldSpecification;
    };
    std::vector<InputDialogCall> inputDialogs;
    // Shared by Ask and InputDialog, which consume it from the front.
    std::deque<std::optional<std::string>> answers;  // scripted answers, nullopt = cancel
};

}  // namespace vandrel::ui
