#pragma once
// A small shop with hand-made invoices, for the invoice export tests and their golden files.
//
//   7001 (LopNr 1)  company customer K-100 (e-invoice and paper form P in its category, a
//                   contact, ";" in its delivery address), 3 lines: article "12345" with
//                   "%10%", "ABC" without discount, no article and no group with "15"; fee 125
//   7002 (LopNr 2)  private customer Åsa Ström, credit of 7001; a line priced above 1e11
//   7003 (LopNr 3)  K-100 again, export invoice: a description of more than 50 characters
//                   with "ö" at the cut, discount "10%"
//   7004 (LopNr 4)  in March but not invoiced (Fakturerad 'N')
//   7005 (LopNr 5)  invoiced, April
// The period of the tests is March 2024.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "db/session.h"
#include "support/test_support.h"
#include "ui/recording_ui.h"

namespace vandrel::invoices::test {

// Applies the host schema to a new SQLite file at path and fills in the fixture shop.
void MakeFixtureShop(const std::string& path);

// A test on the fixture shop: Swedish regional settings, the program's directory in the
// temporary folder, the shop's session current. ConnectionString chooses the backend.
class FixtureShopTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    virtual std::string ConnectionString() const { return "sqlite:" + dir_.file("shop.db"); }

    void Exec(const std::string& statement) { session_->connection().Run(statement, false); }
    std::string ProgramFile(const std::string& name) const { return dir_.file("program/" + name); }

    vandrel::test::TempDir dir_;
    std::shared_ptr<db::Session> session_;
    ui::RecordingUi ui_;
};

}  // namespace vandrel::invoices::test
