#include "saft_fixture.h"

#include "db/demo/demo_shop.h"

namespace vandrel::saft::test {

void Exec(db::Session& session, std::initializer_list<const char*> statements) {
    for (const char* statement : statements) session.connection().Run(statement, false);
}

std::shared_ptr<db::Session> MakeFixtureShop(const std::string& path) {
    auto session = db::Session::Open("sqlite:" + path);
    demo::ApplyHostSchema(*session);
    Exec(*session, {
        "insert into Foretag (OrgNr, Namn, VatNr, BesAdr, PostNr, Ort, LicensKodFaxmodul) values "
        "('987654321', 'Fjord & Fisk AS', 'NO987654321MVA', 'Storgata 1', '0155', 'Oslo', 'Fjord butikk S\xF8r')",
        "insert into ForetagLevAdr values ('Postboks 12', '0101', 'Oslo')",
        "insert into VersionInfo values ('2.1.0')",
        // Article groups (Forsaljning 0) and a payment group (1); group 4 has a rate outside
        // the VAT code table.
        "insert into Vargrupp (GruppID, Text, Moms, Konto, Forsaljning) values "
        "(1, 'Frukt', 25, '3000', 0), (2, 'Br\xF8\x64', 15, '3010', 0), (4, 'Spesial', 8, '3020', 0), "
        "(9, 'Gavekort', 0, '2400', 1)",
        "insert into Konfektyr (LopNr, Varukod, ArtikelNr, VaruBeskrivning, Varugrupp) values "
        "(1, 'V1', 'A-100', 'Eple', 1), (2, 'V2', 'B<200>', 'Br\xF8\x64 & sm\xF8r', 2), "
        "(3, 'V3', 'C300', 'Kurv', 1), (4, 'V4', 'D400', 'Spesialvare', 4), (5, 'V9', 'G1', 'Gavekort', 9)",
        "insert into Konfektyr_Andrad (Varukod, datum) values ('V1', '2023-05-01')",
        // A customer without a company name, and a KundStat row naming no customer.
        "insert into Kundregister (LopNr, KundNr, Fornamn, Efternamn, Foretag, Adress, PostNr, Ort, "
        "Telefon, EpostAdr) values (7, 'K7', 'Ola', 'Nordmann', '', 'Vei 2', '0450', 'Oslo', '22 22 22 22', "
        "'ola@example.no')",
        "insert into KundStat (LopNr, LopNrKund, LopNrVF) values (1, 7, 41), (2, 8, 31)",

        // 1001: sales and returns that net to 0.
        "insert into Varuforsalj (LopNr, ForsNr, TerminalID, Datum, Klockslag, Varukod, Varugrupp, Qty, NettoBelopp, MomsBelopp) values "
        "(11, 1001, 1, '2024-03-04', '09:15', 'V1', 1, 2, 80, 20)",
        "insert into Varuaterkop (LopNr, ForsNr, TerminalID, Datum, Klockslag, Varukod, Varugrupp, Qty, NettoBelopp, MomsBelopp) values "
        "(12, 1001, 1, '2024-03-04', '09:15', 'V1', 1, 2, 80, 20)",
        // 1002: a return only, net 100 and VAT 25.
        "insert into Varuaterkop (LopNr, ForsNr, TerminalID, Datum, Klockslag, Varukod, Varugrupp, Qty, NettoBelopp, MomsBelopp) values "
        "(21, 1002, 1, '2024-03-05', '10:00', 'V2', 2, 1, 100, 25)",
        // 1003: 150 paid 100 by card and 50 in cash; a declined card attempt does not count.
        "insert into Varuforsalj (LopNr, ForsNr, TerminalID, Datum, Klockslag, Varukod, Varugrupp, Qty, NettoBelopp, MomsBelopp) values "
        "(31, 1003, 1, '2024-03-06', '11:30', 'V3', 1, 1, 120, 30)",
        "insert into KB_KortTrans (LopNr, ForsNr, TerminalID, Datum, Status, KortTyp, Belopp) values "
        "(1, 1003, 1, '2024-03-06', 'AA', 1, 100), (2, 1003, 1, '2024-03-06', 'AD', 1, 150)",
        // 1004: a decimal quantity, a line discount, cash rounding, a customer, a key version
        // without signature, two copies.
        "insert into Varuforsalj (LopNr, ForsNr, TerminalID, Datum, Klockslag, Varukod, Varugrupp, Qty, NettoBelopp, MomsBelopp) values "
        "(41, 1004, 1, '2024-03-07', '12:45', 'V1', 1, 1, 40, 10)",
        "insert into VaruForsDecimal (LopNr, LopNrVf, Antal) values (1, 41, 0.75)",
        "insert into VaruForsRab (LopNr, ForsNr, LopNrVF, Rabatt) values (1, 1004, 41, 5.5)",
        "insert into KassaBilj (ID, TerminalID, Datum, SalongNr, Status, BioTyp, Rekvis) values "
        "(1, 1, '2024-03-07', 1004, 'O', 'AVR', 0.25)",
        "insert into ForsControl (LopNr, ForsNr, Code) values (1, 1004, '2')",
        "insert into ForsKopiaUt (LopNr, ForsNr) values (1, 1004), (2, 1004)",
        // 1005: a line without article group (quantity 1 whatever Qty says), a rate outside
        // the VAT code table, a payment-group line paying 20, a signature.
        "insert into Varuforsalj (LopNr, ForsNr, TerminalID, Datum, Klockslag, Varukod, Varugrupp, Qty, NettoBelopp, MomsBelopp) values "
        "(51, 1005, 1, '2024-03-08', '13:00', '', 0, 3, 50, 0), "
        "(52, 1005, 1, '2024-03-08', '13:00', 'V4', 4, 1, 100, 8), "
        "(53, 1005, 1, '2024-03-08', '13:00', 'V9', 9, 1, -20, 0)",
        "insert into ForsControl (LopNr, ForsNr, Code) values (2, 1005, '1;SIG+/=')",
        // Invoiced sales (ForsNr -1) are no receipt; a sale outside the range neither.
        "insert into Varuforsalj (LopNr, ForsNr, TerminalID, Datum, Klockslag, Varukod, Varugrupp, Qty, NettoBelopp, MomsBelopp) values "
        "(61, -1, 1, '2024-03-09', '14:00', 'V1', 1, 1, 10, 2.5), "
        "(62, 1006, 1, '2024-04-01', '08:00', 'V1', 1, 1, 10, 2.5)",
        // Register 2 sells once; register 3 only has a ticket record.
        "insert into Varuforsalj (LopNr, ForsNr, TerminalID, Datum, Klockslag, Varukod, Varugrupp, Qty, NettoBelopp, MomsBelopp) values "
        "(71, 2001, 2, '2024-03-10', '15:00', 'V1', 1, 1, 8, 2)",
        "insert into KassaBilj (ID, TerminalID, Datum, SalongNr, Status, BioTyp, Rekvis) values "
        "(2, 3, '2024-03-11', 0, 'U', '', 0)",
    });
    return session;
}

}  // namespace vandrel::saft::test
