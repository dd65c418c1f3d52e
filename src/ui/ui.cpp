#include "ui/ui.h"

#include "common/errors.h"
#include "ui/console_ui.h"

namespace vandrel::ui {
namespace {
struct UiSlot {
    std::shared_ptr<Ui> ui;
    UiFactory factory = nullptr;
    UiChoice choice = UiChoice::Automatic;
};
UiSlot& Slot() {
    static UiSlot slot;
    return slot;
}
}  // namespace

Ui& CurrentUi() {
    UiSlot& s = Slot();
    if (!s.ui) {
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
    Slot().ui.reset();
}
UiChoice CurrentUiChoice() { return Slot().choice; }

}  // namespace vandrel::ui
