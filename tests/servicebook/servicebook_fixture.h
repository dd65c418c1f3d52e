#pragma once
// A small shop for the service book tests, on the embedded SQLite file or through ODBC (the
// SQLite ODBC driver): the host schema, two sold bicycles and one unsold, their customer,
// the shop, and a service order with its history. The program directory is a folder of
// its own (servicebook.ini, downloads, plugins, rapporter go there).
#include <cstdint>
#include <memory>
#include <string>

#include "db/session.h"
#include "host/export_window.h"
#include "support/test_support.h"
#include "ui/recording_ui.h"

namespace vandrel::servicebook::test {

// Both backends, for INSTANTIATE_TEST_SUITE_P.
inline const std::string kBackends[] = {"sqlite", "odbc"};
bool BackendAvailable(const std::string& backend);

// Item keys of the shop.
inline constexpr std::int64_t kCityBike = 17;     // article "EB 100-S", sold twice, a service order
inline constexpr std::int64_t kTrekkingBike = 18; // article "TR-20", sold
inline constexpr std::int64_t kUnsoldBike = 19;   // article "EB 100-S", not sold

class Shop {
public:
    explicit Shop(const std::string& backend);
    ~Shop();
    Shop(const Shop&) = delete;
    Shop& operator=(const Shop&) = delete;

    void Exec(const std::string& sql);                // Windows-1252
    std::int64_t Number(const std::string& sql);      // first column of the first row
    std::string Text(const std::string& sql);
    std::string ProgramDir() const { return program_; }   // with trailing '/'

    vandrel::test::TempDir dir;
    std::shared_ptr<db::Session> session;
    ui::RecordingUi ui;

private:
    std::string program_;
};

// The schedule server stand-in (schedule_server.py) on loopback, with a certificate for
// "localhost" and 127.0.0.1 signed by a test CA made with openssl when first needed.
class ScheduleServerStandIn {
public:
    ScheduleServerStandIn();
    ~ScheduleServerStandIn();
    ScheduleServerStandIn(const ScheduleServerStandIn&) = delete;
    ScheduleServerStandIn& operator=(const ScheduleServerStandIn&) = delete;

    std::string Url() const;                       // https://localhost:PORT
    static std::string TrustedCa();                // the CA that signed the server's certificate
    static std::string OtherCa();                  // a CA that did not
    std::string Requests() const;                  // the request log, one JSON line each

private:
    vandrel::test::TempDir dir_;
    int pid_ = -1;
    int port_ = 0;
};

// servicebook.ini in the program directory.
void WriteSettings(const std::string& programDir, const std::string& url, const std::string& caFile,
                   const std::string& password = "brim caskel's");

// The copy tool stand-in as plugins/pscp/pscp, copying `schedule` when run.
void InstallCopyTool(const std::string& programDir, const std::string& schedule);

// A schedule file with three intervals (the third line empty), a description and items.
std::string CityScheduleFile();

}  // namespace vandrel::servicebook::test
