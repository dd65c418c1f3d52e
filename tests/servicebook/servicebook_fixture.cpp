#include "servicebook_fixture.h"

#include <filesystem>

#include "common/codec.h"
#include "common/paths.h"
#include "db/demo/demo_shop.h"
#include "db/query.h"

namespace vandrel::servicebook::test {
namespace {

constexpr const char* kOdbcDriver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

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

bool BackendAvailable(const std::string& backend) { return backend == "sqlite" || std::filesystem::exists(kOdbcDriver); }

Shop::Shop(const std::string& backend) {
    const std::string file = dir.file("shop.db");
    session = db::Session::Open(backend == "sqlite" ? "sqlite:" + file
                                                    : std::string("odbc:Driver=") + kOdbcDriver + ";Database=" + file +
                                                          ";VandrelDialect=SQLite;");
    demo::ApplyHostSchema(*session);
    db::SetCurrentSession(session);
    for (const char* row : kRows) Exec(Utf8ToCp1252(row));
    program_ = dir.file("program") + "/";
    std::filesystem::create_directories(program_);
    SetProgramPath(program_);
}

Shop::~Shop() {
    SetProgramPath("");
    db::SetCurrentSession(nullptr);
}

void Shop::Exec(const std::string& sql) { session->connection().Run(sql, false); }

std::int64_t Shop::Number(const std::string& sql) {
    db::Query q;
    q.Add(sql);
    q.Open();
    return q.FieldByName(q.FieldNames().front()).AsInteger();
}

std::string Shop::Text(const std::string& sql) {
    db::Query q;
    q.Add(sql);
    q.Open();
    return q.Eof() ? std::string() : q.FieldByName(q.FieldNames().front()).AsString();
}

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
