#include "ui/qt/qt_ui.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "common/codec.h"
#include "common/errors.h"
#include "dialogs/input_dialog.h"
#include "ui/console_ui.h"
#include "ui/qt/qt_text.h"

namespace vandrel::ui {
namespace {

bool EnvironmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// The application object of the windows. A host with its own QApplication keeps it; else
// one is made here and lives as long as the process.
bool EnsureApplication() {
    if (QCoreApplication::instance()) return qobject_cast<QApplication*>(QCoreApplication::instance());
    static int argc = 1;
    static char name[] = "vandrel";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    return application != nullptr;
}

QFont ArialBold16() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    font.setBold(true);
    return font;
}

void SetTextColour(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, colour);
    widget.setPalette(palette);
}

// The export window: no title, 437 x 126, centred; the panel pa_Info fills it with the
// caption, Label1 below it, the progress bar pb_Pos kept hidden.
QWidget* MakeExportWindow(QWidget* owner, QLabel*& caption) {
    auto* window = new QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->setObjectName(QStringLiteral("F_Vandrel"));
    window->setWindowTitle(QString());
    window->setFixedSize(437, 126);

    auto* panel = new QLabel(QStringLiteral("Exporting data"), window);
    panel->setObjectName(QStringLiteral("pa_Info"));
    panel->setGeometry(0, 0, 437, 126);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(2);
    // Centred across; down the panel it sits above Label1, where it stood in the client
    // area below the title bar (the outer size counted the title bar).
    panel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    panel->setIndent(30);
    panel->setFont(ArialBold16());
    SetTextColour(*panel, QColor(0, 0, 128));
    caption = panel;

    auto* label = new QLabel(QStringLiteral("Please wait"), panel);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(8, 64, 409, 19);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(ArialBold16());
    SetTextColour(*label, QColor(255, 0, 0));

    auto* bar = new QProgressBar(panel);
    bar->setObjectName(QStringLiteral("pb_Pos"));
    bar->setRange(0, 100);
    bar->setGeometry(8, 96, 409, 17);
    bar->hide();

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        window->move(area.left() + area.width() / 2 - window->width() / 2,
                     area.top() + area.height() / 2 - window->height() / 2);
    }
    return window;
}

}  // namespace

namespace {

// Qt ends the process when its window system cannot be reached, so the display is tried
// first. X: through the same client library Qt's xcb platform uses, loaded only for this.
bool XServerReachable() {
    if (!EnvironmentSet("DISPLAY")) return false;
    void* xcb = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!xcb) return false;
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    const auto connect = reinterpret_cast<Connect>(::dlsym(xcb, "xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(::dlsym(xcb, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(::dlsym(xcb, "xcb_disconnect"));
    bool reachable = false;
    if (connect && hasError && disconnect) {
        void* connection = connect(nullptr, nullptr);
        reachable = connection && hasError(connection) == 0;
        if (connection) disconnect(connection);
    }
    ::dlclose(xcb);
    return reachable;
}

// Wayland: the compositor's socket accepts a connection.
bool WaylandReachable() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (!display || !*display) return false;
    std::string path = display;
    if (path[0] != '/') {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (!runtime || !*runtime) return false;
        path = std::string(runtime) + "/" + path;
    }
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool reachable = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return reachable;
}

}  // namespace

bool DisplayAvailable() {
    if (const char* platform = std::getenv("QT_QPA_PLATFORM"); platform && *platform) {
        // The first platform named is the one Qt tries first; those without a window system
        // (offscreen, minimal, vnc, ...) need nothing reachable.
        const std::string first = std::string(platform).substr(0, std::string(platform).find_first_of(":;"));
        if (first == "xcb") return XServerReachable();
        if (first == "wayland" || first.rfind("wayland-", 0) == 0) return WaylandReachable();
        return true;
    }
    return XServerReachable() || WaylandReachable();
}

namespace {
// A host whose application object has no widgets (a QCoreApplication) cannot have windows.
bool WidgetsPossible() {
    return !QCoreApplication::instance() || qobject_cast<QApplication*>(QCoreApplication::instance());
}
}  // namespace

QtUi::QtUi() {
    if (!EnsureApplication())
        throw Error(ErrorKind::Other, "The host's application object cannot show windows");
}

QtUi::~QtUi() { CloseExportWindow(); }

void QtUi::SetOwnerWindow(std::uintptr_t hostWindow) {
    owner_ = hostWindow;
    const auto id = static_cast<WId>(hostWindow);
    hostWidget_ = hostWindow ? QWidget::find(id) : nullptr;
    hostWindow_.reset(hostWindow && !hostWidget_ ? QWindow::fromWinId(id) : nullptr);
}

void QtUi::OwnByHost(QWidget& window) const {
    if (!hostWindow_ || window.parentWidget()) return;
    window.winId();  // gives the widget its native window
    if (QWindow* handle = window.windowHandle()) handle->setTransientParent(hostWindow_.get());
}

QWidget* QtUi::DialogParent() const {
    if (exportWindow_ && exportWindow_->isVisible()) return exportWindow_.data();
    return hostWidget_.data();
}

void QtUi::OpenExportWindow(bool visible) {
    CloseExportWindow();
    exportWindow_ = MakeExportWindow(hostWidget_.data(), caption_);
    OwnByHost(*exportWindow_);
    if (visible) {
        exportWindow_->show();
        QCoreApplication::processEvents();
    }
}

void QtUi::SetExportCaption(const std::string& caption) {
    if (!exportWindow_) return;
    caption_->setText(ToQString(caption));
    caption_->repaint();
    QCoreApplication::processEvents();
}

void QtUi::CloseExportWindow() {
    delete exportWindow_.data();
    exportWindow_ = nullptr;
    caption_ = nullptr;
}

void QtUi::ShowMessage(MessageKind kind, const std::string& text) {
    const QMessageBox::Icon icon = kind == MessageKind::Warning       ? QMessageBox::Warning
                                   : kind == MessageKind::Error       ? QMessageBox::Critical
                                   : kind == MessageKind::Information ? QMessageBox::Information
                                                                      : QMessageBox::NoIcon;
    QWidget* parent = DialogParent();
    QMessageBox box(icon, QString(), ToQString(text), QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    OwnByHost(box);
    box.exec();
}

std::optional<std::string> QtUi::Ask(const Prompt& prompt) {
    QWidget* parent = DialogParent();
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("InputDialog"));
    dialog.setWindowTitle(ToQString(prompt.caption));
    dialog.setLabelText(ToQString(prompt.label));
    dialog.setTextValue(ToQString(prompt.defaultText));
    OwnByHost(dialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return FromQString(dialog.textValue());
}

// The touch input dialog of the tills, with its keypad and period buttons.
std::string QtUi::InputDialog(const std::string& caption, const std::string& fieldSpecification) {
    return dialogs::InputDialog(caption, fieldSpecification, DialogParent());
}

std::shared_ptr<Ui> MakeQtOrConsoleUi() {
    switch (CurrentUiChoice()) {
        case UiChoice::Console:
            return std::make_shared<ConsoleUi>();
        case UiChoice::Windows:
            if (!DisplayAvailable())
                throw Error(ErrorKind::Other, "No display to show windows on (none can be reached through DISPLAY or WAYLAND_DISPLAY)");
            return std::make_shared<QtUi>();
        case UiChoice::Automatic:
            break;
    }
    if (DisplayAvailable() && WidgetsPossible()) return std::make_shared<QtUi>();
    return std::make_shared<ConsoleUi>();
}

}  // namespace vandrel::ui
