/*
 * Holds the process-wide Ui in a lazily built slot: an explicit Ui, else one made by the
 * registered factory, else a ConsoleUi. Also splits input dialog field specifications and joins
 * dialog answers with the field separator.
 */
#include "ui/ui.h"

#include "common/errors.h"
#include "common/text.h"
#include "ui/console_ui.h"

namespace vandrel::ui {
namespace {
struct UiSlot {
    std::shared_ptr<Ui> ui;
    UiFactory factory = nullptr;
    UiChoice choice = UiChoice::Automatic;
};
UiSlot& Slot() {
    // The slot is a function-local static, so it is built on first use.
    static UiSlot slot;
    return slot;
}
}  // namespace

Ui& CurrentUi() {
    UiSlot& s = Slot();
    if (!s.ui) {
        // The factory is preferred whenever one is set; the choice is checked here only when there
        // is no factory.
        if (s.factory) {
            s.ui = s.factory();
        } else {
            // Without the library's factory there are no windows to choose.
            if (s.choice == UiChoice::Windows)
                throw Error(ErrorKind::Other, "Windows are not available in this build");
            s.ui = std::make_shared<ConsoleUi>();
        }
    }
    return *s.ui;
}

void SetCurrentUi(std::shared_ptr<Ui> ui) { Slot().ui = std::move(ui); }
void SetDefaultUiFactory(UiFactory factory) { Slot().factory = factory; }

void SetUiChoice(UiChoice choice) {
    Slot().choice = choice;
    // Dropping the current Ui makes the next CurrentUi rebuild it under the new choice; this also
    // discards a Ui set through SetCurrentUi.
    Slot().ui.reset();
}
UiChoice CurrentUiChoice() { return Slot().choice; }

std::vector<InputField> ParseFieldSpecification(const std::string& fieldSpecification) {
    std::vector<InputField> fields;
    if (fieldSpecification.empty()) return fields;
    // A trailing field separator closes the last field; it opens no empty one.
    const int count = CountChar(kFieldSeparator, fieldSpecification) + 1 -
                      (!fieldSpecification.empty() && fieldSpecification.back() == kFieldSeparator ? 1 : 0);
    for (int n = 1; n <= count; ++n) {
        const std::string field = GetField(fieldSpecification, n, kFieldSeparator);
        InputField f;
        f.label = GetField(field, 1, kAttributeSeparator);
        f.type = GetField(field, 2, kAttributeSeparator);
        double size = 0;
        // A size is kept only when it is strictly between 0 and 1000, and it is truncated: 12.7
        // gives 12, while 0 or 1000 keeps the default.
        if (TryParseNumber(GetField(field, 3, kAttributeSeparator), size) && size > 0 && size < 1000)
            f.size = static_cast<int>(size);
        f.initial = GetField(field, 4, kAttributeSeparator);
        fields.push_back(std::move(f));
    }
    return fields;
}

// Every value is followed by a separator, including the last. So {"x","y"} gives x, sep, y, sep,
// which ParseFieldSpecification reads back as two fields; no values give an empty string.
std::string InputDialogResult(const std::vector<std::string>& values) {
    std::string result;
    for (const std::string& value : values) {
        result += value;
        result += kFieldSeparator;
    }
    return result;
}

}  // namespace vandrel::ui
