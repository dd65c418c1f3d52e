/*
 * Builds the test shop and the tools around it. Shop opens a session on a temporary SQLite file,
 * either directly or through an ODBC connection string, and applies the host schema. It makes that
 * session current, inserts the shop's rows converted from UTF-8, and points the program path at
 * its own folder; its destructor clears both global settings again. Number and Text run one query
 * and read its first column. Test certificates are made with openssl once per process.
 * ScheduleServerStandIn starts schedule_server.py with them and waits for the port it reports,
 * while WriteSettings and InstallCopyTool write files into a program directory.
 */
#include "servicebook_fixture.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

// environ is handed to posix_spawnp so that python3 inherits the test's environment, including
// PATH.
extern char** environ;

#include "common/codec.h"
#include "common/paths.h"
#include "db/demo/demo_shop.h"
#include "db/query.h"
#include "support/backends.h"

namespace vandrel::servicebook::test {
namespace {

// The shop's rows, written in UTF-8 for reading.
const char* const kRows[] = {
    "Insert into Foretag (OrgNr, Namn, BesAdr, Ort, Telefon, MobilTel, EpostAdr, LicensKodFaxmodul) "
    "Values('556677-8899', 'Cykelverkstan', 'Storgatan 1', 'Sörvik', '0123-4567', '070-1234567', "
    "'info@cykelverkstan.se', 'Cykelverkstan i Sörvik AB')",
    "Insert into Konfektyr (LopNr, Varukod, ArtikelNr, VaruBeskrivning, Enhet) "
    "Values(1, 'V100', 'EB 100-S', 'Elcykel Zodaru City 7', 'cykel')",
    "Insert into Konfektyr (LopNr, Varukod, ArtikelNr, VaruBeskrivning, Enhet) "
    "Values(2, 'V200', 'TR-20', 'Trekkingcykel Zodaru T20', 'cykel')",
    "Insert into KonfektyrUnik (LopNr, Varukod, Falt1, Falt2, Falt3, Falt4, Falt7) "
    "Values(17, 'V100', 'Zodaru', 'City 7', 'WZ123456', 'Folksam', 'Grön')",
    "Insert into KonfektyrUnik (LopNr, Varukod, Falt1, Falt2, Falt3, Falt4, Falt7) "
    "Values(18, 'V200', 'Zodaru', 'T20', 'WT200200', '', 'Svart')",
    "Insert into KonfektyrUnik (LopNr, Varukod, Falt1, Falt2, Falt3, Falt4, Falt7) "
    "Values(19, 'V100', 'Zodaru', 'City 7', 'WZ999999', '', 'Vit')",
    "Insert into Kundregister (LopNr, KundNr, Fornamn, Efternamn, Foretag, Adress, PostNr, Ort, Telefon, Mobil, EpostAdr) "
    "Values(5, 'K1005', 'Åsa', 'O''Brien', '', 'Ekvägen 3', '123 45', 'Sörvik', '0123-111', '070-222', 'asa@example.se')",
    "Insert into Kundregister (LopNr, KundNr, Fornamn, Efternamn) Values(6, 'K1006', 'Per', 'Äldre')",
    "Insert into SaljHistorikUnik (LopNr, LopNrUnik, LopNrKund, ForsNr, InkopDatum, InkopKl) "
    "Values(1, 17, 6, 1, '2023-02-01', '10:00')",
    "Insert into SaljHistorikUnik (LopNr, LopNrUnik, LopNrKund, ForsNr, InkopDatum, InkopKl) "
    "Values(2, 17, 5, 2, '2024-03-01', '14:30')",
    "Insert into SaljHistorikUnik (LopNr, LopNrUnik, LopNrKund, ForsNr, InkopDatum, InkopKl) "
    "Values(3, 18, 5, 3, '2024-04-01', '09:00')",
    "Insert into ServiceOrder (LopNr, LopNrKund, Marke, Tillverknr, FardigDatum) Values(1, 5, 'WZ123456', '', '2024-04-02')",
    "Insert into ServiceOrderRader (LopNrSo, AntalStr, Artikel, Pris) Values(1, '1', 'Service bas', 595)",
    "Insert into ServiceOrderRader (LopNrSo, AntalStr, Artikel, Pris) Values(1, '2', 'Bromsklossar', 199.5)",
    "Insert into UtokadService (LopNr, LopNrSO) Values(1, 1)",
    "Insert into USHistorik (LopNr, LopNrUSSO, Datum, Tid, Utfort) Values(1, 1, '2024-04-02', '10:15', 'Bromsar justerade')",
};

}  // namespace

bool BackendAvailable(const std::string& backend) {
    return backend == "sqlite" || vandrel::test::SqliteOdbcDriverInstalled();
}

// The rows are inserted only after the host schema exists. They are converted with Utf8ToCp1252
// before insertion, so their text is stored in the same single-byte encoding the tests compare
// against.
Shop::Shop(const std::string& backend) {
    const std::string file = dir.file("shop.db");
    session = db::Session::Open(vandrel::test::BackendConnectionString(backend, file));
    demo::ApplyHostSchema(*session);
    db::SetCurrentSession(session);
    for (const char* row : kRows) Exec(Utf8ToCp1252(row));
    // program_ keeps a trailing '/', so callers append file names directly. SetProgramPath makes
    // the code under test look for servicebook.ini and plugins in this folder.
    program_ = dir.file("program") + "/";
    std::filesystem::create_directories(program_);
    SetProgramPath(program_);
}

// Members are destroyed after this body in reverse order: ui, then session, then dir. The database
// is therefore closed before the temporary folder is removed.
Shop::~Shop() {
    SetProgramPath("");
    db::SetCurrentSession(nullptr);
}

void Shop::Exec(const std::string& sql) { session->connection().Run(sql, false); }

// Reads the first column by its name from the first row. The tests use it with Count(*) or with
// single-row selects.
std::int64_t Shop::Number(const std::string& sql) {
    db::Query q;
    q.Add(sql);
    q.Open();
    return q.FieldByName(q.FieldNames().front()).AsInteger();
}

// Unlike Number, an empty result gives an empty string.
std::string Shop::Text(const std::string& sql) {
    db::Query q;
    q.Add(sql);
    q.Open();
    return q.Eof() ? std::string() : q.FieldByName(q.FieldNames().front()).AsString();
}

namespace {

// Output is discarded. Any nonzero exit throws with the command text, which stops the certificate
// setup at the failing step.
void Run(const std::string& command) {
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) throw std::runtime_error("failed: " + command);
}

// The certificates, made once per test program.
struct TestCertificates {
    vandrel::test::TempDir dir;
    std::string ca, otherCa, cert, key;
    TestCertificates() {
        const std::string d = dir.path().string() + "/";
        ca = d + "ca.pem";
        otherCa = d + "other-ca.pem";
        cert = d + "server.pem";
        key = d + "server.key";
        vandrel::test::WriteFile(d + "ext.cnf", "subjectAltName=DNS:localhost,IP:127.0.0.1\n");
        Run("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj '/CN=Vandrel Test CA' -keyout " + d +
            "ca.key -out " + ca);
        Run("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj '/CN=Other Test CA' -keyout " + d +
            "other.key -out " + otherCa);
        Run("openssl req -newkey rsa:2048 -nodes -subj '/CN=localhost' -keyout " + key + " -out " + d + "server.csr");
        Run("openssl x509 -req -days 2 -in " + d + "server.csr -CA " + ca + " -CAkey " + d + "ca.key -CAcreateserial -out " +
            cert + " -extfile " + d + "ext.cnf");
    }
};

// A function-local static is built on the first call only. Its TempDir, holding the files, lives
// until the program exits, so every server started later can use the same certificates.
const TestCertificates& Certificates() {
    static const TestCertificates certificates;
    return certificates;
}

}  // namespace

// The arguments come from the strings in words, which stay alive until the spawn returns. The
// constructor polls up to 200 times at 50 ms, about 10 seconds, for the script to write its port
// file.
ScheduleServerStandIn::ScheduleServerStandIn() {
    const TestCertificates& c = Certificates();
    const std::string script = vandrel::test::SourceDir() + "/tests/servicebook/schedule_server.py";
    const std::string portFile = dir_.file("port"), log = dir_.file("requests.log");
    std::vector<std::string> words{"python3", script, c.cert, c.key, portFile, log};
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, "python3", nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("python3 cannot be started");
    // pid_ stays -1 unless the spawn succeeded.
    pid_ = pid;
    for (int i = 0; i < 200 && !std::filesystem::exists(portFile); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!std::filesystem::exists(portFile)) throw std::runtime_error("the schedule server stand-in did not start");
    port_ = std::stoi(vandrel::test::ReadFile(portFile));
}

// SIGTERM stops the script, and waitpid reaps it so that no zombie process is left.
ScheduleServerStandIn::~ScheduleServerStandIn() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
}

std::string ScheduleServerStandIn::Url() const { return "https://LocalHost:" + std::to_string(port_); }
std::string ScheduleServerStandIn::TrustedCa() { return Certificates().ca; }
std::string ScheduleServerStandIn::OtherCa() { return Certificates().otherCa; }
// Before the first request the log file may not exist, and then the result is an empty string.
std::string ScheduleServerStandIn::Requests() const {
    return std::filesystem::exists(dir_.file("requests.log")) ? vandrel::test::ReadFile(dir_.file("requests.log")) : "";
}

// Writes the ini with CRLF line ends in two sections. [ScheduleServer] takes the given Url and
// CaFile; [SecureCopy] has a fixed host, host key and account with the given password.
void WriteSettings(const std::string& programDir, const std::string& url, const std::string& caFile,
                   const std::string& password) {
    vandrel::test::WriteFile(programDir + "servicebook.ini",
                             "[ScheduleServer]\r\nUrl=" + url + "\r\nCaFile=" + caFile +
                                 "\r\n\r\n[SecureCopy]\r\nHost=schema.example.se\r\n"
                                 "HostKey=3a:5f:00:11:22:33:44:55:66:77:88:99:aa:bb:cc:dd\r\nAccount=program\r\n"
                                 "Password=" + password + "\r\n");
}

// Copies pscp_standin.sh to plugins/pscp/pscp, replacing any earlier copy. The schedule text goes
// into fixture.txt next to it.
void InstallCopyTool(const std::string& programDir, const std::string& schedule) {
    const std::string folder = programDir + "plugins/pscp/";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(vandrel::test::SourceDir() + "/tests/servicebook/pscp_standin.sh", folder + "pscp",
                               std::filesystem::copy_options::overwrite_existing);
    vandrel::test::WriteFile(folder + "fixture.txt", schedule);
}

// Interval lines come first, as "name;extra;extra", and the empty third line is dropped. A
// description line follows, then items as "text;digits", where the digits are 1-based interval
// lines. These items give 3 + 2 + 1 + 0 = 6 links.
std::string CityScheduleFile() {
    return Utf8ToCp1252(
        "Första service;Laddn 50;Mil 300\r\n"
        "År 1;Laddn 150;Mil 1000\r\n"
        "\r\n"
        "År 3;Laddn 400;Mil 3000\r\n"
        "Stadscykel med navmotor\r\n"
        "Kontroll av lufttryck;1234\r\n"
        "Kontroll av navmotorns kablage;24\r\n"
        "Byte av bromsvätska;34\r\n"
        "Kontroll av ramens svetsfogar;3\r\n");
}

}  // namespace vandrel::servicebook::test
