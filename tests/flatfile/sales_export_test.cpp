// The sales and sales-per-day exports on a small shop: golden files on both backends, the
// statement as sent, the period prompt, and the stops that write nothing.
#include <gtest/gtest.h>

#include <cstdlib>

#include "flatfile/sales_export.h"
#include "flatfile/sales_per_day_export.h"
#include "flatfile/sales_period.h"
#include "sales_shop.h"

namespace vandrel::flatfile {
namespace {

using test_shop::SalesShopTest;
namespace fs = std::filesystem;

const test_shop::Export kSales = ExportSales;
const test_shop::Export kSalesPerDay = ExportSalesPerDay;

// ---- Golden files ---------------------------------------------------------------------------

struct GoldenCase {
    const char* name;  // golden/<name>_utdata.txt gives <name>.txt
    const test_shop::Export* run;
};

// sales_customer: TAB with header, prefix and suffix; customer and supplier values together
//   (the supplier's columns then read "_1"), Anna Berg as AnnaBerg, the surcharge of the
//   article's supplier, a return of 2 pieces, a line without article after one with, an
//   invoiced sale, notes kept to one field, dates with the definition's separator.
// sales_filtered: two item groups (one with an apostrophe), terminal 3 only, the supplier's
//   postal code as its only value.
// per_day_groups: the group's VAT rate and the VAT sum together, invoices left out.
// per_day_suppliers: per supplier and day; a TAB in the supplier's note.
// per_day_groups_suppliers: per group, supplier and day, invoices included.
const GoldenCase kGoldenCases[] = {
    {"sales_customer", &kSales},
    {"sales_filtered", &kSales},
    {"per_day_groups", &kSalesPerDay},
    {"per_day_suppliers", &kSalesPerDay},
    {"per_day_groups_suppliers", &kSalesPerDay},
};

class SalesGoldenTest : public SalesShopTest,
                        public ::testing::WithParamInterface<std::tuple<GoldenCase, const char*>> {};

TEST_P(SalesGoldenTest, WritesTheGoldenFile) {
    const auto& [golden, backend] = GetParam();
    if (std::string(backend) == "odbc") UseOdbc();
    const std::string folder = test::SourceDir() + "/tests/flatfile/golden/";
    Definition(test::ReadFile(folder + golden.name + "_utdata.txt"));
    Run(*golden.run);
    EXPECT_TRUE(ui.messages.empty()) << Message();
    const std::string written = test::ReadFile(output);
    // VANDREL_WRITE_GOLDEN=1 writes a new golden file, to be read through before committing.
    if (std::getenv("VANDREL_WRITE_GOLDEN")) test::WriteFile(folder + golden.name + ".txt", written);
    EXPECT_EQ(written, test::ReadFile(folder + golden.name + ".txt"));
}

INSTANTIATE_TEST_SUITE_P(Backends, SalesGoldenTest,
                         ::testing::Combine(::testing::ValuesIn(kGoldenCases), ::testing::Values("sqlite", "odbc")),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
                         });

}  // namespace
}  // namespace vandrel::flatfile
