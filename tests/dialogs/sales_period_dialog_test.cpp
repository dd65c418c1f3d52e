// The sales export run without a from date behind the Qt Ui, offscreen: the period comes
// from the touch input dialog, by its period buttons or typed, and a cancel writes nothing.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <filesystem>

#include "common/dates.h"
#include "dialog_driver.h"
#include "flatfile/sales_export.h"
#include "flatfile/sales_shop.h"
#include "ui/qt/qt_ui.h"

namespace vandrel::flatfile {
namespace {

using dialogs::test::Child;
using dialogs::test::Click;
using dialogs::test::Settle;
using dialogs::test::WhenModal;

class SalesPeriodDialogTest : public test_shop::SalesShopTest {
protected:
    void SetUp() override {
        SalesShopTest::SetUp();
        dialogs::test::EnsureApplication();
        SetToday(CheckDate("2024-03-20"));
        Definition("[GENERAL]\nSEPARATOR=;\n[SALESREFUND]\nRECEIPTNO=1\n[CASHREGISTER]\nONLYTERMINALID=1\n");
    }
    void TearDown() override {
        SetToday(std::nullopt);
        SalesShopTest::TearDown();
    }
    // The export behind the windows, with the dates given.
    void RunInWindows(const std::string& from, const std::string& until) {
        TF_Vandrel window(windows, true);
        ExportSales(window, dir.file("host"), "DEF", output, from, until);
    }
    ui::QtUi windows;
};

TEST_F(SalesPeriodDialogTest, AnEmptyFromDateTakesThePeriodFromTheInputDialog) {
    // What March gives when the dates are passed.
    RunInWindows("2024-03-01", "2024-03-31");
    const std::vector<std::string> march = Lines();
    ASSERT_FALSE(march.empty());
    std::filesystem::remove(output);

    // The current month's button, on 20 March.
    bool asked = false;
    WhenModal([&](QWidget* dialog) {
        asked = true;
        EXPECT_EQ(dialog->objectName(), "F_InmDlg");
        EXPECT_EQ(dialog->windowTitle(), "Enter date");
        EXPECT_EQ(Child<QPushButton>(dialog, "bu_DennaManad")->text(), "mars");
        Click(dialog, "bu_DennaManad");
        Click(dialog, "bu_OK");
    });
    RunInWindows("", "");
    EXPECT_TRUE(asked);
    EXPECT_EQ(Lines(), march);
    std::filesystem::remove(output);

    // Typed the short way: 0301 and 31, each with Enter; Enter in the last entry confirms.
    WhenModal([&](QWidget* dialog) {
        const auto entries = dialog->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly);
        ASSERT_EQ(entries.size(), 2);
        QTest::keyClicks(entries[0], "0301");
        QTest::keyClick(entries[0], Qt::Key_Return);
        Settle(50);
        QTest::keyClicks(entries[1], "31");
        QTest::keyClick(entries[1], Qt::Key_Return);
    });
    RunInWindows("", "");
    EXPECT_EQ(Lines(), march);
}

TEST_F(SalesPeriodDialogTest, CancellingTheDialogWritesNothing) {
    test::WriteFile(output, "earlier export\r\n");
    WhenModal([&](QWidget* dialog) {
        Click(dialog, "bu_Idag");
        Click(dialog, "bu_Avbryt");
    });
    RunInWindows("", "2024-03-31");
    EXPECT_EQ(test::ReadFile(output), "earlier export\r\n");
}

}  // namespace
}  // namespace vandrel::flatfile
