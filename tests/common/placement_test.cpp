#include <gtest/gtest.h>

#include "common/placement.h"

namespace vandrel {

void PrintTo(const ScreenRect& r, std::ostream* os) {
    *os << "{" << r.left << ", " << r.top << ", " << r.width << ", " << r.height << "}";
}

namespace {

using Monitors = std::vector<ScreenRect>;

TEST(Placement, FindLargestMonitor) {
    struct Case { const char* name; Monitors monitors; bool found; int left, top; };
    const Case cases[] = {
        {"one", {{0, 0, 1920, 1080}}, true, 0, 0},
        {"larger second, primary not first", {{0, 0, 1280, 1024}, {-2560, -200, 2560, 1440}}, true, -2560, -200},
        {"two equal", {{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}}, false, 0, 0},
        {"equal pair after a larger one", {{0, 0, 2560, 1440}, {2560, 0, 1920, 1080}, {4480, 0, 1920, 1080}}, true, 0, 0},
        // A tie, once seen, stays, even when a larger monitor follows.
        {"tie then larger", {{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}, {3840, 0, 3840, 2160}}, false, 0, 0},
        // Wider but not taller does not count as larger.
        {"portrait second", {{0, 0, 1920, 1080}, {1920, 0, 1080, 1920}}, true, 0, 0},
        {"zero width ignored", {{0, 0, 0, 0}, {5, 6, 800, 600}, {0, 0, 0, 600}}, true, 5, 6},
        {"none", {}, false, 0, 0},
    };
    for (const Case& c : cases) {
        int left = 0, top = 0;
        EXPECT_EQ(FindLargestMonitor(c.monitors, left, top), c.found) << c.name;
        if (c.found) {
            EXPECT_EQ(left, c.left) << c.name;
            EXPECT_EQ(top, c.top) << c.name;
        }
    }
}

TEST(Placement, CentreOnMonitorOfTheLeftEdge) {
    const Monitors side = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    ScreenRect w{2000, 50, 401, 301};
    ASSERT_TRUE(CentreOnMonitor(side, w));
    EXPECT_EQ(w, (ScreenRect{1920 + 640 - 200, 512 - 150, 401, 301}));

    // Left of every monitor: the first lying right of it.
    w = {-500, 0, 400, 300};
    ASSERT_TRUE(CentreOnMonitor(side, w));
    EXPECT_EQ(w, (ScreenRect{760, 390, 400, 300}));

    // Right of every monitor: not moved.
    w = {4000, 10, 400, 300};
    EXPECT_FALSE(CentreOnMonitor(side, w));
    EXPECT_EQ(w, (ScreenRect{4000, 10, 400, 300}));

    // A monitor left of the primary, listed after it: the window's own monitor, not the first.
    const Monitors leftOfPrimary = {{0, 0, 1920, 1080}, {-2560, 0, 2560, 1440}};
    w = {-2000, 100, 400, 300};
    ASSERT_TRUE(CentreOnMonitor(leftOfPrimary, w));
    EXPECT_EQ(w, (ScreenRect{-2560 + 1280 - 200, 720 - 150, 400, 300}));

    // Stacked monitors: the one holding the top-left corner.
    const Monitors stacked = {{0, 0, 1920, 1080}, {0, 1080, 1920, 1200}};
    w = {10, 1500, 400, 300};
    ASSERT_TRUE(CentreOnMonitor(stacked, w));
    EXPECT_EQ(w, (ScreenRect{760, 1080 + 600 - 150, 400, 300}));

    // A window larger than its monitor goes left and up of it (division toward zero).
    w = {0, 0, 2001, 1201};
    ASSERT_TRUE(CentreOnMonitor(side, w));
    EXPECT_EQ(w, (ScreenRect{960 - 1000, 540 - 600, 2001, 1201}));
}

TEST(Placement, PlaceWindow) {
    const Monitors monitors = {{0, 0, 1920, 1080}, {1920, 0, 2560, 1440}};
    ScreenRect w{5, 5, 400, 300};
    ASSERT_TRUE(PlaceWindow(monitors, w, 99, 99));  // the position chooses the monitor
    EXPECT_EQ(w, (ScreenRect{760, 390, 400, 300}));

    w = {5, 5, 400, 300};
    ASSERT_TRUE(PlaceWindow(monitors, w, 2000, 0));
    EXPECT_EQ(w, (ScreenRect{1920 + 1280 - 200, 720 - 150, 400, 300}));

    w = {5, 5, 400, 300};
    ASSERT_TRUE(PlaceWindow(monitors, w, -1, 0));  // negative: the largest monitor
    EXPECT_EQ(w, (ScreenRect{1920 + 1280 - 200, 720 - 150, 400, 300}));

    // The largest monitor left of the primary and listed second still gets the window.
    const Monitors leftOfPrimary = {{0, 0, 1920, 1080}, {-2560, 0, 2560, 1440}};
    w = {5, 5, 400, 300};
    ASSERT_TRUE(PlaceWindow(leftOfPrimary, w, 0, -1));
    EXPECT_EQ(w, (ScreenRect{-2560 + 1280 - 200, 720 - 150, 400, 300}));

    // Two equal monitors: no largest, the window stays where it was.
    const Monitors equal = {{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}};
    w = {5, 5, 400, 300};
    EXPECT_FALSE(PlaceWindow(equal, w, -1, -1));
    EXPECT_EQ(w, (ScreenRect{5, 5, 400, 300}));
}

}  // namespace
}  // namespace vandrel
