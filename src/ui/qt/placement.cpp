#include "ui/qt/placement.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QTableView>
#include <QTimer>

namespace vandrel::ui {
namespace {

ScreenRect FrameOf(const QWidget& window) {
    const QRect r = window.frameGeometry();
    return {r.left(), r.top(), r.width(), r.height()};
}

bool TakesTabFocus(const QWidget& w, const QWidget& window) {
    return (w.focusPolicy() & Qt::TabFocus) && w.isEnabled() && w.isVisibleTo(&window) &&
           !w.focusProxy() && (&w == &window || window.isAncestorOf(&w));
}

// What the Tab key would do: the focus goes to the next control of the window's tab chain
// that can take it. Walked here rather than sent as a Tab key, which a text editor would take
// as a character.
void FocusNextControl(QWidget& window) {
    QWidget* current = window.focusWidget() ? window.focusWidget() : &window;
    for (QWidget* w = current->nextInFocusChain(); w && w != current; w = w->nextInFocusChain()) {
        if (TakesTabFocus(*w, window)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// Watches the key presses of the whole application and acts on those that reach the focused
// control of its window, so that controls added later are covered too. A key passed on to
// the parents is not looked at again.
class EnterAsTabFilter : public QObject {
public:
    explicit EnterAsTabFilter(QWidget* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (widget != QApplication::focusWidget() || (widget != window_ && !window_->isAncestorOf(widget)))
            return false;
        auto* press = static_cast<QKeyEvent*>(event);
        if (press->modifiers() & ~Qt::KeypadModifier) return false;
        int key = press->key();
        EnterAsTab(window_, key);
        if (key == press->key()) return false;
        if (key == Qt::Key_Tab) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
            QCoreApplication::sendEvent(widget, &tab);
        }
        return true;
    }

private:
    QWidget* window_;
};

}  // namespace

std::vector<ScreenRect> MonitorRects() {
    std::vector<ScreenRect> monitors;
    if (!qGuiApp) return monitors;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect r = screen->geometry();
        monitors.push_back({r.left(), r.top(), r.width(), r.height()});
    }
    return monitors;
}

void EnterAsTab(QWidget* window, int& key) {
    if (!window || (key != Qt::Key_Return && key != Qt::Key_Enter)) return;
    QWidget* focused = window->focusWidget();
    if (auto* view = qobject_cast<QAbstractItemView*>(focused)) {
        const bool cellGrid = qobject_cast<QTableView*>(view) &&
                              view->selectionBehavior() != QAbstractItemView::SelectRows;
        if (cellGrid) key = Qt::Key_Tab;
        return;
    }
    if (!qobject_cast<QComboBox*>(focused)) key = 0;
    // After the key has been handled, as the Tab key would.
    QTimer::singleShot(0, window, [target = QPointer<QWidget>(window)] {
        if (target) FocusNextControl(*target);
    });
}

void InstallEnterAsTab(QWidget* window) {
    if (!window) return;
    if (qApp) qApp->installEventFilter(new EnterAsTabFilter(window));  // removed with the window
}

void CentreOnMonitor(QWidget* window) {
    if (!window) return;
    ScreenRect frame = FrameOf(*window);
    if (vandrel::CentreOnMonitor(MonitorRects(), frame)) window->move(frame.left, frame.top);
}

bool FindLargestMonitor(int& left, int& top) { return vandrel::FindLargestMonitor(MonitorRects(), left, top); }

void PlaceWindow(QWidget* window, int left, int top) {
    if (!window) return;
    ScreenRect frame = FrameOf(*window);
    // move() also marks the position as the program's own, so the window system keeps it.
    if (vandrel::PlaceWindow(MonitorRects(), frame, left, top)) window->move(frame.left, frame.top);
}

}  // namespace vandrel::ui
