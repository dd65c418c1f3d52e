// The Qt adapters on an offscreen display with two monitors, the larger right of the smaller.
// Qt lists the larger first, so "the first monitor right of the position" would be the
// wrong one for a position on the smaller.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

#include "support/test_support.h"
#include "ui/qt/placement.h"

// Fontconfig keeps a cache for the life of the process, which the leak checker of sanitizer
// builds would report when the fonts are first used.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace vandrel {
void PrintTo(const ScreenRect& r, std::ostream* os) {
    *os << "{" << r.left << ", " << r.top << ", " << r.width << ", " << r.height << "}";
}
}  // namespace vandrel

namespace vandrel::ui {
namespace {

class QtPlacement : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (qApp) return;
        static test::TempDir dir;
        static const std::string config = dir.file("screens.json");
        test::WriteFile(config, R"({"windowFrameMargins": true, "screens": [
            {"name": "small", "x": 0, "y": 0, "width": 1024, "height": 768},
            {"name": "large", "x": 1024, "y": 0, "width": 1600, "height": 900}]})");
        static std::string platform = "offscreen:configfile=" + config;
        static char name[] = "placement_qt_test", option[] = "-platform";
        static char* argv[] = {name, option, platform.data(), nullptr};
        static int argc = 3;
        new QApplication(argc, argv);  // lives as long as the test program
    }

    static void PressEnter(QWidget* target) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(target, &press);
        QApplication::processEvents();
    }
};

TEST_F(QtPlacement, PlacesWindowsOnTheMonitorsInQtsOrder) {
    const std::vector<ScreenRect> monitors = MonitorRects();
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(monitors.size(), 2u);
    ASSERT_EQ(screens.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QRect r = screens[i]->geometry();
        EXPECT_EQ(monitors[i], (ScreenRect{r.x(), r.y(), r.width(), r.height()}));
    }
    EXPECT_EQ(monitors[0], (ScreenRect{1024, 0, 1600, 900}));
    int left = -1, top = -1;
    ASSERT_TRUE(FindLargestMonitor(left, top));
    EXPECT_EQ(left, 1024);
    EXPECT_EQ(top, 0);

    QWidget window;
    window.resize(400, 300);
    window.show();
    QApplication::processEvents();
    const QSize frame = window.frameGeometry().size();

    PlaceWindow(&window, 99, 99);  // the position chooses the monitor: the small one
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(512 - frame.width() / 2, 384 - frame.height() / 2));

    PlaceWindow(&window, -1, -1);  // the largest monitor
    EXPECT_EQ(window.frameGeometry().topLeft(),
              QPoint(1024 + 800 - frame.width() / 2, 450 - frame.height() / 2));

    window.move(3000, 10);  // right of every monitor: centring leaves it
    CentreOnMonitor(&window);
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(3000, 10));

    PlaceWindow(nullptr, 0, 0);  // no window: nothing
}

TEST_F(QtPlacement, EnterMovesTheFocusAndNeverReachesATextBox) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QLineEdit(&window);
    auto* second = new QLineEdit(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    InstallEnterAsTab(&window);
    auto* combo = new QComboBox(&window);  // added after the filter: covered all the same
    combo->addItems({"a", "b"});
    layout->addWidget(combo);
    auto* third = new QLineEdit(&window);
    layout->addWidget(third);
    window.show();
    QApplication::setActiveWindow(&window);
    first->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(first->hasFocus());

    int entersSeen = 0;
    QObject::connect(first, &QLineEdit::returnPressed, [&] { ++entersSeen; });
    PressEnter(first);
    EXPECT_EQ(entersSeen, 0);
    EXPECT_TRUE(second->hasFocus());
    PressEnter(second);
    EXPECT_TRUE(combo->hasFocus());
    PressEnter(combo);  // the combo box keeps its Enter, and the focus moves on
    EXPECT_TRUE(third->hasFocus());

    // The key handler itself: other keys stay, Enter is consumed in a text box.
    int key = Qt::Key_A;
    EnterAsTab(&window, key);
    EXPECT_EQ(key, Qt::Key_A);
    key = Qt::Key_Enter;
    EnterAsTab(&window, key);
    EXPECT_EQ(key, 0);
    QApplication::processEvents();
}

TEST_F(QtPlacement, EnterInAGridMovesToTheNextCellUnlessRowsAreSelected) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* grid = new QTableView(&window);
    QStandardItemModel model(2, 3);
    grid->setModel(&model);
    layout->addWidget(grid);
    layout->addWidget(new QLineEdit(&window));
    InstallEnterAsTab(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    grid->setFocus();
    grid->setCurrentIndex(model.index(0, 0));
    QApplication::processEvents();

    int key = Qt::Key_Return;
    EnterAsTab(&window, key);
    EXPECT_EQ(key, Qt::Key_Tab);
    PressEnter(grid);
    EXPECT_EQ(grid->currentIndex(), model.index(0, 1));
    EXPECT_TRUE(grid->hasFocus());

    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    key = Qt::Key_Return;
    EnterAsTab(&window, key);
    EXPECT_EQ(key, Qt::Key_Return);
    PressEnter(grid);
    EXPECT_EQ(grid->currentIndex(), model.index(0, 1));
    EXPECT_TRUE(grid->hasFocus());
}

}  // namespace
}  // namespace vandrel::ui
