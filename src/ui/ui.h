#pragma once
// What the exports see of the user interface. Exports never open windows themselves; they
// report through the current Ui: the Qt windows when a display is there, the console for
// headless runs, a recording for tests. Texts are Windows-1252.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vandrel::ui {

enum class MessageKind { Plain, Warning, Error, Information };

// A question the user answers with a text (the input dialogs of the exports).
struct Prompt {
    std::string caption;       // window caption
    std::string label;         // what is asked
    std::string defaultText;   // shown pre-filled
};

class Ui {
public:
    virtual ~Ui() = default;

    // The host window that owns the library's windows and message boxes (0: none).
    virtual void SetOwnerWindow(std::uintptr_t hostWindow) = 0;
    virtual std::uintptr_t OwnerWindow() const = 0;

    // The export window: created (shown or kept hidden), its caption replaced, freed.
    virtual void OpenExportWindow(bool visible) = 0;
    virtual void SetExportCaption(const std::string& caption) = 0;
    virtual void CloseExportWindow() = 0;
    virtual bool ExportWindowExists() const = 0;

    // A modal box with one OK button; returns when the user has closed it.
    virtual void ShowMessage(MessageKind kind, const std::string& text) = 0;

    // Asks for a text; empty when the user cancels.
    virtual std::optional<std::string> Ask(const Prompt& prompt) = 0;

    // The input dialog: asks for the fields of a field specification (fields separated by
    // character 2, a field's attributes by character 1: label, type letter, size, initial value).
    // Returns the result text (each field's value followed by character 2), empty when cancelled.
    virtual std::string InputDialog(const std::string& caption, const std::string& fieldSpecification) = 0;

    // Progress of an export whose window shows none: a console shows it (thinned, on
    // stderr), the windows keep their own texts.
    virtual void ShowConsoleProgress(const std::string& /*text*/) {}
};

// One field of an input dialog's field specification.
struct InputField {
    std::string label;
    std::string type;     // type letter: C check box, A letters, N digits, L hidden, D/Q/R dates, T/H times
    int size = 0;         // width and maximum length in characters
    std::string initial;  // initial value ("J" ticks a check box)
};
inline constexpr char kFieldSeparator = '\x02';      // between fields, and after each result value
inline constexpr char kAttributeSeparator = '\x01';  // between a field's attributes

// The fields of a specification in order (an empty specification has none).
std::vector<InputField> ParseFieldSpecification(const std::string& fieldSpecification);
// The result text of an input dialog: each value followed by the field separator.
std::string InputDialogResult(const std::vector<std::string>& values);

// The process's current Ui. Until one is set, the default factory's Ui is used (the
// library installs one that picks the Qt windows or the console).
Ui& CurrentUi();
void SetCurrentUi(std::shared_ptr<Ui> ui);
using UiFactory = std::shared_ptr<Ui> (*)();
void SetDefaultUiFactory(UiFactory factory);

// Which Ui the default factory makes: the windows when a display is there (automatic), the
// console always, or the windows always (an error without a display). Setting it drops the
// current Ui, so that the next CurrentUi() chooses again.
enum class UiChoice { Automatic, Console, Windows };
void SetUiChoice(UiChoice choice);
UiChoice CurrentUiChoice();

}  // namespace vandrel::ui
