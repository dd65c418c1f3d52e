#include "ui/ui.h"

#include "ui/console_ui.h"

namespace vandrel::ui {
namespace {
struct UiSlot {
    std::shared_ptr<Ui> ui;
    UiFactory factory = nullptr;
};
UiSlot& Slot() {
    static UiSlot slot;
    return slot;
}
}  // namespace

Ui& CurrentUi() {
    UiSlot& s = Slot();
    if (!s.ui) s.ui = s.factory ? s.factory() : std::make_shared<ConsoleUi>();
    return *s.ui;
}

void SetCurrentUi(std::shared_ptr<Ui> ui) { Slot().ui = std::move(ui); }
void SetDefaultUiFactory(UiFactory factory) { Slot().factory = factory; }

}  // namespace vandrel::ui
