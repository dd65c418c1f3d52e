#pragma once
// The Ui with windows (Qt Widgets): the export window TF_Vandrel as the user sees it,
// message boxes and questions, all owned by the host window while a call runs.
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <memory>

#include "ui/ui.h"

class QLabel;
class QProgressBar;

namespace vandrel::ui {

class QtUi : public Ui {
public:
    // Creates the application object when the process has none yet.
    QtUi();
    ~QtUi() override;

    void SetOwnerWindow(std::uintptr_t hostWindow) override;
    std::uintptr_t OwnerWindow() const override { return owner_; }
    void OpenExportWindow(bool visible) override;
    void SetExportCaption(const std::string& caption) override;
    void CloseExportWindow() override;
    bool ExportWindowExists() const override { return !exportWindow_.isNull(); }
    void ShowMessage(MessageKind kind, const std::string& text) override;
    std::optional<std::string> Ask(const Prompt& prompt) override;
    std::string InputDialog(const std::string& caption, const std::string& fieldSpecification) override;

    // The export window while it exists (its children: pa_Info, Label1, pb_Pos).
    QWidget* ExportWindow() const { return exportWindow_.data(); }

    // For every window the library opens while a call runs: create it with DialogParent()
    // as parent, then call OwnByHost on it, so that it stays in front of the host window.
    // The parent: the export window when shown, else the host window when it is a widget
    // of this process, else none.
    QWidget* DialogParent() const;
    // Makes a parentless window belong to the host window of another process.
    void OwnByHost(QWidget& window) const;

private:

    std::uintptr_t owner_ = 0;
    QPointer<QWidget> hostWidget_;         // the host window when it is a widget of this process
    std::unique_ptr<QWindow> hostWindow_;  // else the host's native window, wrapped
    QPointer<QWidget> exportWindow_;
    QLabel* caption_ = nullptr;
};

// True when windows can be shown: an X server (DISPLAY) or a Wayland compositor
// (WAYLAND_DISPLAY) that accepts a connection, or a platform asked for with QT_QPA_PLATFORM
// that needs none (offscreen). Qt would end the process on a display it cannot reach.
bool DisplayAvailable();

// The Ui the library uses unless the host sets one, as chosen by CurrentUiChoice(): the
// windows when a display is there (or when they are asked for), else the console.
std::shared_ptr<Ui> MakeQtOrConsoleUi();

}  // namespace vandrel::ui
