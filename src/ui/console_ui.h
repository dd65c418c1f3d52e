#pragma once
// The Ui of headless runs: progress and messages on stderr, prompts on the terminal.
#include <chrono>

#include "ui/ui.h"

namespace vandrel::ui {

class ConsoleUi : public Ui {
public:
    void SetOwnerWindow(std::uintptr_t hostWindow) override { owner_ = hostWindow; }
    std::uintptr_t OwnerWindow() const override { return owner_; }
    void OpenExportWindow(bool visible) override;
    void SetExportCaption(const std::string& caption) override;
    void CloseExportWindow() override;
    bool ExportWindowExists() const override { return open_; }
    void ShowMessage(MessageKind kind, const std::string& text) override;
    std::optional<std::string> Ask(const Prompt& prompt) override;
    void ShowConsoleProgress(const std::string& text) override;
    std::string InputDialog(const std::string& caption, const std::string& fieldSpecification) override;

private:
    void PrintCaption(const std::string& caption);
    void ShowThinned(const std::string& caption);
    void EndProgressLine();

    std::uintptr_t owner_ = 0;
    bool open_ = false;
    bool visible_ = false;
    bool lineOpen_ = false;  // a progress line is on screen without its newline
    // Captions come once per exported row: a terminal shows a few a second, a log one a
    // second; the last one is shown when the window closes.
    std::chrono::steady_clock::time_point lastShown_{};
    std::string unshown_;
};

}  // namespace vandrel::ui
