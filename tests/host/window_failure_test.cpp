// An export window that cannot be opened (no display, a windowing error): the entry frame
// still hands back the host's window and session, the routine does not run, and the error
// reaches the host unchanged, through the C interface and the C++ API alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "api/routines.h"
#include "api/vandrel_api.h"
#include "common/errors.h"
#include "db/session.h"
#include "host/entry_frame.h"
#include "support/test_support.h"
#include "ui/recording_ui.h"
#include "vandrel/vandrel.h"

namespace vandrel {
namespace {

// A Ui whose export window fails to open.
class FailingWindowUi : public ui::RecordingUi {
public:
    void OpenExportWindow(bool) override { throw std::runtime_error("cannot open the export window: no display"); }
};

class ExportWindowFailure : public ::testing::Test {
protected:
    void SetUp() override {
        ui::SetCurrentUi(failing);
        db::SetDefaultSession(librarysDefault);
        db::SetCurrentSession(librarysCurrent);
        api::EntryRoutines().exportSaft = [&](TF_Vandrel&, api::Text, api::Text, api::Text) { ran = true; };
    }
    void TearDown() override {
        api::EntryRoutines() = api::BuiltRoutines();
        db::SetDefaultSession(nullptr);
        db::SetCurrentSession(nullptr);
        ui::SetCurrentUi(nullptr);
    }
    void ExpectHandedBack() const {
        EXPECT_EQ(db::DefaultSession(), librarysDefault);
        EXPECT_EQ(db::CurrentSession(), librarysCurrent);
        EXPECT_EQ(failing->owner, 0u);
        EXPECT_FALSE(failing->exists);
        EXPECT_FALSE(ran);
    }

    test::TempDir dir;
    std::shared_ptr<FailingWindowUi> failing = std::make_shared<FailingWindowUi>();
    std::shared_ptr<db::Session> librarysDefault = db::Session::Open("sqlite:" + dir.file("default.db"));
    std::shared_ptr<db::Session> librarysCurrent = db::Session::Open("sqlite:" + dir.file("current.db"));
    bool ran = false;
};

TEST_F(ExportWindowFailure, TheFrameRestoresAndPassesTheErrorOn) {
    const HostContext host{0x77, db::Session::Open("sqlite:" + dir.file("shop.db"))};
    try {
        RunInEntryFrame(host, ExportWindowMode::Shown, [&](TF_Vandrel&) { ran = true; });
        ADD_FAILURE() << "no error passed on";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "cannot open the export window: no display");
    }
    ExpectHandedBack();
}

TEST_F(ExportWindowFailure, TheCppApiPassesTheErrorOn) {
    const HostContext host{0x77, db::Session::Open("sqlite:" + dir.file("shop.db"))};
    EXPECT_THROW(api::ExportSAFT(host, "", "2024-01-01", "2024-12-31", dir.file("saft.xml")), std::runtime_error);
    ExpectHandedBack();
    EXPECT_FALSE(std::filesystem::exists(dir.file("saft.xml")));
}

TEST_F(ExportWindowFailure, TheHostReadsTheErrorThroughTheCInterface) {
    test::WriteFile(dir.file("shop.db"), "");  // an empty database: the entry points open, never create
    VandrelSession* hostSession = VandrelOpenSession(("sqlite:" + dir.file("shop.db")).c_str());
    ASSERT_NE(hostSession, nullptr) << VandrelLastErrorMessage();
    ExportSAFT(0x77, hostSession, nullptr, "2024-01-01", "2024-12-31", dir.file("saft.xml").c_str());
    EXPECT_EQ(VandrelLastErrorKind(), VANDREL_ERROR_OTHER);
    EXPECT_STREQ(VandrelLastErrorMessage(), "cannot open the export window: no display");
    ExpectHandedBack();
    VandrelCloseSession(hostSession);
}

}  // namespace
}  // namespace vandrel
