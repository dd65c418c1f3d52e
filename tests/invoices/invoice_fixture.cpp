/*
 * Builds a small invoice shop in a SQLite file and prepares each test that uses it.
 * MakeFixtureShop opens a session on the file, applies the host schema and runs fixed inserts: a
 * company, account names, three goods groups, two articles, a customer category, two customers,
 * one contact, five invoices and their lines. FixtureShopTest::SetUp resets the regional settings
 * and points the program path at a fresh directory. It then builds the shop, opens the session
 * named by the overridable ConnectionString and makes it current. TearDown undoes these settings
 * in turn.
 */
#include "invoice_fixture.h"

#include <filesystem>

#include "common/paths.h"
#include "common/regional.h"
#include "db/demo/demo_shop.h"

namespace vandrel::invoices::test {

void MakeFixtureShop(const std::string& path) {
    // The file is always written through the SQLite engine, even when a test later reads it
    // through another backend.
    auto session = db::Session::Open("sqlite:" + path);
    // The schema must come first, since every insert below needs its tables.
    demo::ApplyHostSchema(*session);
    for (const char* statement : {
             "insert into Foretag (OrgNr, Namn, KtoExpAvg) values ('556677-8899', 'Cykel & Kaf\xE9 AB', '3540')",
             "insert into KontoBenamning (Konto, Benamning) values ('3540', 'KST10\" 2 \"PROJ7'), "
             "('3011', 'F\xF6rs\xE4ljning cyklar')",
             "insert into Vargrupp (GruppID, Text, Moms, IKonto) values (1, 'Cyklar', 25, '3011'), "
             "(2, 'B\xF6" "cker', 6, '3012'), (3, 'Kaf\xE9', 12, '3013')",
             "insert into Konfektyr (LopNr, Varukod, ArtikelNr, VaruBeskrivning, Varugrupp, Enhet) values "
             "(1, '12345', 'A-1', 'Cykel', 1, 'st'), (2, 'ABC', 'B-2', 'Bok', 2, 'ex')",
             "insert into KundKategori (LopNr, Namn, Anteckning) values "
             "(1, 'E-faktura', 'Skickas <VC_EHF> p\xE5 blankett <VC_FORM_P>')",
             "insert into Kundregister (LopNr, KundNr, Fornamn, Efternamn, Foretag, Adress, PostNr, Ort, OrgNr, Telefon, "
             "Fax, EpostAdr, Referens, LevAdress, KategoriLopNr) values "
             "(1, 'K-100', '', '', '\xC5ke''s Cykel & Sport AB', 'Storgatan 1', '831 30', '\xD6stersund', '556123-4567', "
             "'063-10 20 30', '063-10 20 31', 'faktura@akes.se', 'M\xE4rta \xD6hlund', 'Lager; port 2', 1), "
             "(2, 'P-7', '\xC5sa', 'Str\xF6m', '', 'Byv\xE4gen 3', '837 52', '\xC5re', '', '070-111 22 33', '', "
             "'asa@example.se', '', '', null)",
             "insert into KundKontakter (LopNr, LopNrKund, Namn, Adress, PostNr, Ort, Telefon, Epost) values "
             "(1, 1, 'M\xE4rta \xD6hlund', 'Box 12', '831 21', '\xD6stersund', '063-1', 'marta@akes.se')",
             "insert into FakturaKundLev (LopNr, LopNrFakt, LopNrKundKontakt) values (1, 1, 1)",
             "insert into Faktura (LopNr, Nr, LopNrKund, TerminalID, Datum, FDatum, Status, KreditLopNr, OrderNr, "
             "OrderNetto, Moms, OresAvr, ExpAvgift, AttBetala, Fakturerad, Utskriven, Export) values "
             "(1, 7001, 1, 1, '2024-03-05', '2024-04-04', 'BE', 0, 'ORD-1', 2035.5, 462, -0.5, 125, 2622, 'J', 'J', 'N'), "
             "(2, 7002, 2, 1, '2024-03-10', '2024-04-09', 'KF', 1, '', -1000, -250, 0, 0, -1250, 'J', 'J', 'N'), "
             "(3, 7003, 1, 1, '2024-03-20', '2024-04-19', 'OB', 0, 'ORD-3', 540, 0, 0, 0, 540, 'J', 'N', 'J'), "
             "(4, 7004, 2, 1, '2024-03-15', '2024-04-14', 'OB', 0, '', 100, 6, 0, 0, 106, 'N', 'N', 'N'), "
             "(5, 7005, 1, 1, '2024-04-02', '2024-05-02', 'OB', 0, '', 200, 50, 0, 0, 250, 'J', 'N', 'N')",
             "insert into FakturaRader (LopNr, LopNrFaktura, Varukod, ArtikelNr, Benamning, Varugrupp, Antal, APris, "
             "Rabatt, Netto, Moms) values "
             "(1, 1, '12345', 'A-1', 'Cykel \xC5re', 1, 2, 1000, '%10%', 1800, 450), "
             "(2, 1, 'ABC', 'B-2', 'Bok', 2, 1, 200, '', 200, 12), "
             "(3, 1, '', '##$$T$$##', 'Frakt; snabb', null, 1, 50.5, '15', 35.5, 0), "
             "(4, 2, '12345', 'A-1', 'Cykel \xC5re', 1, -1, 1000, '', -1000, -250), "
             "(5, 2, 'XYZ', 'C-3', 'Kaffe', 3, 0, 123456789012.5, '', 0, 0), "
             "(6, 3, 'ABC', 'B-3', 'Reservdelspaket till lastcykel, kedja och drev i \xF6vrigt komplett', 2, 3, 200, "
             "'10%', 540, 0), "
             "(7, 4, 'ABC', 'B-2', 'Bok', 2, 1, 100, '', 100, 6), "
             "(8, 5, '12345', 'A-1', 'Cykel', 1, 1, 200, '', 200, 50)",
         })
        session->connection().Run(statement, false);
}

void FixtureShopTest::SetUp() {
    ResetRegionalSettings();  // Swedish: decimal comma
    // The directory must exist before it becomes the program path, because tests write program
    // files such as vandrel.txt there.
    std::filesystem::create_directories(dir_.path() / "program");
    SetProgramPath(dir_.file("program"));
    // The shop file is built before the session opens, because ConnectionString names this same
    // file for every backend.
    MakeFixtureShop(dir_.file("shop.db"));
    session_ = db::Session::Open(ConnectionString());
    // The current session is the one the code under test reads from.
    db::SetCurrentSession(session_);
}

void FixtureShopTest::TearDown() {
    // Clearing the current session leaves session_ as the last holder, so the shop closes with the
    // fixture.
    db::SetCurrentSession(nullptr);
    SetProgramPath("");
    // Regional settings are reset again so that a separator changed by one test does not reach the
    // next.
    ResetRegionalSettings();
}

}  // namespace vandrel::invoices::test
