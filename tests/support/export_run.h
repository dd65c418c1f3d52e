#pragma once
// One run of an export as the differential tests compare them: the file it wrote with the
// parts that change from run to run blanked, the error that ended it, the statements it took.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <regex>
#include <string>
#include <tuple>

#include "common/errors.h"
#include "common/regional.h"
#include "db/session.h"
#include "host/export_window.h"
#include "support/backends.h"
#include "support/test_support.h"
#include "ui/recording_ui.h"

namespace vandrel::test {

struct ExportOutcome {
    std::string file;
    std::string error;
    std::int64_t statements = 0;
};

// Runs `run` with a window of its own, writing `out`; every match of `changing` in the file is
// replaced by `blank` (a regex replacement text).
inline ExportOutcome RunExport(const std::string& out, const std::function<void(TF_Vandrel&, const std::string&)>& run,
                               const std::regex& changing, const std::string& blank) {
    ExportOutcome outcome;
    ui::RecordingUi ui;
    TF_Vandrel window(ui, true);
    const std::int64_t before = db::StatementsSent();
    try {
        run(window, out);
    } catch (const Error& e) {
        outcome.error = e.what();
    }
    outcome.statements = db::StatementsSent() - before;
    outcome.file = std::regex_replace(ReadFile(out), changing, blank);
    return outcome;
}

// The parameter of a differential test: a backend ("sqlite" or "odbc") and a shop variant's index.
using BackendAndVariant = std::tuple<std::string, std::size_t>;

// The fixture of a differential test: the backend (the ODBC one skipped without its driver),
// the regional settings reset, a folder for the shop and the files.
class BackendAndVariantTest : public ::testing::TestWithParam<BackendAndVariant> {
protected:
    void SetUp() override {
        backend_ = std::get<0>(GetParam());
        if (backend_ == "odbc" && !SqliteOdbcDriverInstalled()) GTEST_SKIP() << "SQLite ODBC driver not installed";
        ResetRegionalSettings();
    }
    std::size_t VariantIndex() const { return std::get<1>(GetParam()); }

    std::string backend_;
    TempDir dir_;
};

// Every backend with each of `count` variants.
inline auto BackendsAndVariants(std::size_t count) {
    return ::testing::Combine(::testing::Values(std::string("sqlite"), std::string("odbc")),
                              ::testing::Range(std::size_t{0}, count));
}

// The test's name: "backend_variant", the variant named by `Name`.
template <const char* (*Name)(std::size_t)>
std::string BackendAndVariantName(const ::testing::TestParamInfo<BackendAndVariant>& info) {
    return std::get<0>(info.param) + "_" + Name(std::get<1>(info.param));
}

}  // namespace vandrel::test
