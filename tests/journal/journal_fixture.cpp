#include "journal_fixture.h"

#include "db/demo/demo_shop.h"
#include "db/query.h"
#include "db/session.h"

namespace vandrel::journal::test {

void Exec(const std::vector<std::string>& statements) {
    for (const std::string& statement : statements) {
        db::Query q;
        q.Add(statement);
        q.ExecSQL();
    }
}

void MakeFixtureShop() {
    demo::ApplyHostSchema(*db::CurrentSession());
    Exec({
        // The company: "&", "/" and "é" leave the name; the business name keeps its markup
        // characters, escaped in the file. DLR 'J': receipts are real sales.
        "insert into Foretag (OrgNr, Namn, BesAdr, PostNr, Ort, LicensKodFaxmodul, DLR) values "
        "('556000-1234', 'Kvarnens Bod & Caf\xE9/Butik', 'Kvarngatan 3', '123 45', 'G\xE4vle', "
        "'Kvarnen <Bod> & Co', 'J')",
        "insert into VersionInfo (Programversion) values ('7.2')",
        "insert into System (RekvisTxt) values ('')",
        "insert into Anvandare (ID, AnvNamn, Sign) values (1, 'Anna Berg', 'AB'), (2, 'Bo \xC5s', 'B\xC5')",
        "insert into Settings (No, TerminalID, Value) values (418, 1, 'REG-0001'), (418, 2, 'REG-0002')",
        // Groups: Mat 12 %, Övrigt 25 %, and a payment group.
        "insert into Vargrupp (GruppID, Text, Moms, Konto, Forsaljning) values "
        "(1, 'Mat', 12, '3000', 0), (2, '\xD6vrigt', 25, '3010', 0), (9, 'G\xE5vokort', 0, '', 1)",
        "insert into Konfektyr (LopNr, Varukod, ArtikelNr, VaruBeskrivning, Varugrupp, Enhet) values "
        "(1, '101', 'A-101', 'Kaffe & bulle', 2, 'st'), (2, '102', 'A-102', 'Ost', 1, 'kg')",
        // Article 101 was "Kaffe och bulle" until 2024-03-10 08:00; the change at 07:00 on
        // 2024-03-04 is older than every sale of that day.
        "insert into KonfektyrBeskHist (ID, Varukod, Datum, Tid, Besk) values "
        "(1, '101', '2024-03-04', '07:00', 'Kaffe gammal'), (2, '101', '2024-03-10', '08:00', 'Kaffe och bulle')",
        "insert into RabattTyp (LopNr, Namn) values (1, 'Kampanj & co')",
        "insert into FiscalUnit (LopNr, SN) values (1, 'CU-77')",

        // ---- Register events ------------------------------------------------------------
        "insert into HistorikData (LopNr, Handelse) values (1, 'Start'), (2, 'Stopp'), (3, 'Avslutat Sorvik'), "
        "(4, 'Logout'), (5, 'Login'), (6, 'XMLJournal'), (7, 'Bord #5 <v>'), (8, 'Z-rapport & kopia'), "
        "(9, 'StallaPrisforfragan'), (10, 'StallaOmTillNormallage'), (11, 'Clear')",
        // Terminal 1 on 2024-03-04 (user 1 unless said); the clear key by user 2; a price
        // enquiry by a user who is not in Anvandare; terminal 2 stopped by 'Avslutat Sorvik'
        // with another status, once in the period and once after it.
        "insert into Historik (LopNr, LopNrData, TerminalID, Datum, Klockslag, Status, AnvID, Amount, Amount2, Amount3) values "
        "(1, 1, 1, '2024-03-04', '08:00', 15, 1, 0, 0, 0), "
        "(2, 5, 1, '2024-03-04', '08:01', 15, 1, 0, 0, 0), "
        "(3, 11, 1, '2024-03-04', '09:00', 1, 2, 0, 0, 0), "
        "(4, 7, 1, '2024-03-04', '10:00', 17, 1, 0, 0, 0), "
        "(5, 7, 1, '2024-03-04', '10:30', 18, 1, 0, 0, 0), "
        "(6, 8, 1, '2024-03-04', '11:00', 13, 1, 1, 5, 0), "
        "(7, 9, 1, '2024-03-04', '12:00', 16, 99, 101, 12.5, 2), "
        "(8, 10, 1, '2024-03-04', '12:30', 15, 1, 0, 0, 0), "
        "(9, 4, 1, '2024-03-04', '17:00', 15, 1, 0, 0, 0), "
        "(10, 2, 1, '2024-03-04', '18:00', 15, 1, 0, 0, 0), "
        "(11, 3, 2, '2024-03-05', '18:00', 7, 1, 0, 0, 0), "
        "(12, 3, 2, '2024-04-01', '18:00', 7, 1, 0, 0, 0), "
        "(13, 6, 1, '2024-03-20', '09:00', 14, 1, 0, 0, 0)",
        "insert into KLUT (LopNr, TerminalID, Datum, Tid, Sign) values (1, 1, '2024-03-04', '13:00', 'AB')",
        // Change fund: 500 put in, 200.50 taken out on register 3 (known only from this
        // ticket record), and an amount beyond what the format writes.
        "insert into Forsalj (LopNr, TerminalID, Datum, SaldTid, Status, UttagKassa, Sign) values "
        "(1, 1, '2024-03-04', '07:55', 'U', 500, 'AB')",
        "insert into KassaBilj (ID, TerminalID, Datum, SaldTid, SalongNr, Status, UttagKassa, Sign) values "
        "(1, 3, '2024-03-06', '08:00', 0, 'U', -200.5, 'B\xC5')",
        "insert into UttagKassa (LopNr, TerminalID, Datum, Klockslag, Sign, Belopp) values "
        "(1, 1, '2024-03-04', '16:00', 'AB', 1000000000000)",

        // ---- Day reports -----------------------------------------------------------------
        // An X report without values; a Z report (number 17) whose values are rounded to
        // whole kronor, halves to even; a Z report after the period.
        "insert into DagsRapport (LopNr, Funktion, Rubrik, Rubrik2, Datum, Tid, Sign, TerminalID) values "
        "(1, 'X;5;101', '2024-03-04', '1', '2024-03-04', '12:00', 'AB', 1), "
        "(2, 'Z;17;108', '2024-03-04', '1', '2024-03-04', '23:00', 'AB', 1), "
        "(3, 'Z;18;', '2024-04-01', '1', '2024-04-01', '23:00', 'AB', 1)",
        "insert into DagsRapportRader (LopNr, LopNrRad, VardeTyp, Varde, Note) values "
        "(1, 2, 10, 1234.5, ''), (2, 2, 8, 1235.5, ''), (3, 2, 1, 0, ''), (4, 2, 2, 310.4, ''), "
        "(5, 2, 9, 25, ''), (6, 2, 3800, 0, 'Swish'), (7, 2, 3800, 40.5, 'Klarna'), (8, 2, 20, 6, ''), "
        "(9, 2, 26, 1, ''), (10, 2, 27, -80, ''), (11, 2, 7, 25, ''), (12, 2, 35, 99999.5, ''), "
        "(13, 2, 37, 1.5, '')",
        "insert into DagsRapportRaderBelopp (LopNr, LopNrRad, Typ, Extra, Varde) values "
        "(1, 2, 1, 'Mat', 33.6), (2, 2, 1, '\xD6vrigt', 260), (3, 2, 2, '25', 100), (4, 2, 3, '25', 30), "
        "(5, 2, 4, '25.00', 10), (6, 2, 2, '12,00', 3.6)",

        // ---- Article registrations -----------------------------------------------------------
        "insert into HistorikArtikel (ID, TransTyp, Origin, Varukod, GruppID, Antal, EnhetsPris, Pris, Vat, Rabatt, "
        "RabattTyp, TidPunkt, TerminalID, Sign, NotaNamn) values "
        "(1, 1, 1, '101', 2, 2, 50, 100, 25, 0, 0, '2024-03-04 09:10:00', 1, 'AB', ''), "
        "(2, 1, 1, '', 2, 1, 40, 40, 25, 5, 0, '2024-03-31 10:05:00', 1, 'AB', ''), "
        "(3, 3, 1, '101', 2, 3, 50, 150, 12, 10, 1, '2024-03-05 10:00:00', 1, 'AB', ''), "
        "(4, 2, 1, '102', 1, 1, 44.8, 44.8, 12, 0, 0, '2024-03-05 10:01:00', 1, 'AB', ''), "
        "(5, 1, 2, '102', 1, 1, 44.8, 44.8, 12, 0, 0, '2024-03-06 11:00:00', 1, 'AB', 'Nota <7>'), "
        "(6, 3, 3, '102', 1, 2, 44.8, 89.6, 12, 0, 0, '2024-03-06 11:05:00', 1, 'AB', 'Nota 8'), "
        "(7, 2, 2, '102', 1, 1, 44.8, 44.8, 12, 0, 0, '2024-03-06 11:10:00', 1, 'AB', 'Nota 8'), "
        "(8, 4, 2, '102', 1, 1, 44.8, 44.8, 12, 0, 0, '2024-03-06 11:15:00', 1, 'AB', 'Nota 9'), "
        "(9, 1, 1, '101', 2, 1, 50, 50, 25, 0, 0, '2024-02-29 23:00:00', 1, 'AB', ''), "
        "(10, 1, 1, '101', 2, 1, 50, 50, 0, 0, 0, '2024-03-01 00:00:00', 1, 'AB', '')",
        "insert into HistorikArtikelPrev (ID, idHistorikArtikel, Antal, GruppID, Rabatt, RabattTyp, Pris, EnhetsPris, "
        "Vat, TidPunkt, NotaNamn) values "
        "(1, 3, 2, 2, 0, 0, 100, 50, 25, '2024-03-05 09:55:00', ''), "
        "(2, 6, 1, 1, 0, 0, 44.8, 44.8, 12, '2024-03-06 11:00:00', 'Nota 7'), "
        "(3, 8, 1, 1, 0, 0, 44.8, 44.8, 12, '2024-03-06 11:10:00', 'Nota 8')",
        // A pro-forma receipt: an article with a percent discount, a text line, a group line.
        "insert into HistorikKvitto (ID, TransTyp, LopNrFu, TidPunkt, TerminalID, Sign, NotaNamn, Belopp, Rabatt) values "
        "(1, 3, 1, '2024-03-06 12:00:00', 1, 'AB', 'Nota 8', 139.6, 0), "
        "(2, 1, 1, '2024-03-06 12:05:00', 1, 'AB', 'Nota 8', 10, 0)",
        "insert into HistorikKvittoRader (ID, IDKvitto, Varukod, GruppID, Textrad, Antal, EnhetsPris, Pris, Vat, Rabatt, "
        "RabattTyp, Tidpunkt) values "
        "(1, 1, '101', 2, '', 1, 100, 100, 25, 10, 1, '2024-03-06 11:50:00'), "
        "(2, 1, '0', 0, 'Tack f\xF6r bes\xF6ket', 0, 0, 0, 0, 0, 0, '2024-03-06 11:51:00'), "
        "(3, 1, '', 1, '', 1, 39.6, 39.6, 12, 0, 0, '2024-03-06 11:52:00'), "
        "(4, 2, '101', 2, '', 1, 10, 10, 25, 0, 0, '2024-03-06 12:04:00')",

        // ---- Receipts ----------------------------------------------------------------------------
        // 101: two of article 101 at 64 + 16 with 20 off the line, a group sale of 40 + 10, a
        // 100 card payment; EUR shown, a digital receipt, a table, a control row; Z 17 that day.
        // 102: 0.75 kg of cheese, 30 + 3.60 for the line. 104: a sale and a return on one
        // receipt, with a copy. 106: a line of quantity 0 with a discount, a deposit line of
        // group -1. 107: only a payment group line. 108: a copy whose print was not logged,
        // paid 10 with a gift-card group.
        "insert into Varuforsalj (LopNr, ForsNr, TerminalID, Datum, Klockslag, Varukod, Varugrupp, Pkop, Qty, "
        "NettoBelopp, MomsBelopp, Sign) values "
        "(1, 101, 1, '2024-03-04', '09:15', '101', 2, '', 2, 64, 16, 'AB'), "
        "(2, 101, 1, '2024-03-04', '09:15', 'grupp--', 2, '', 1, 40, 10, 'AB'), "
        "(3, 102, 1, '2024-03-05', '10:00', '102', 1, '', 1, 30, 3.6, 'AB'), "
        "(4, 104, 1, '2024-03-07', '14:00', '101', 2, '', 1, 64, 16, 'AB'), "
        "(5, 106, 1, '2024-03-08', '12:00', '101', 2, '', 0, 64, 16, 'AB'), "
        "(6, 106, 1, '2024-03-08', '12:00', 'ABC', -1, 'Pant', 1, 2, 0, 'AB'), "
        "(7, 107, 1, '2024-03-08', '13:00', 'P1', 9, '', 1, -50, 0, 'AB'), "
        "(8, 108, 1, '2024-03-09', '09:00', '102', 1, '', 2, 10, 1.2, 'AB'), "
        "(9, 108, 1, '2024-03-09', '09:00', 'P1', 9, '', 1, -10, 0, 'AB'), "
        "(10, 109, 1, '2024-04-01', '09:00', '102', 1, '', 1, 10, 1.2, 'AB'), "
        "(11, -1, 1, '2024-03-09', '10:00', '102', 1, '', 1, 10, 1.2, 'AB')",
        // 103: a return of article 101 on register 2 (which sold nothing). 104's return line
        // comes before its sale line (line ids).
        "insert into Varuaterkop (LopNr, ForsNr, TerminalID, Datum, Klockslag, Varukod, Varugrupp, Pkop, Qty, "
        "NettoBelopp, MomsBelopp, Sign) values "
        "(1, 103, 2, '2024-03-06', '11:00', '101', 2, '', 1, 64, 16, 'B\xC5'), "
        "(2, 104, 1, '2024-03-07', '14:00', '102', 1, '', 1, 10, 1.2, 'AB')",
        "insert into VaruForsDecimal (LopNr, LopNrVf, Antal) values (1, 3, 0.75)",
        "insert into VaruForsRab (LopNr, ForsNr, LopNrVF, RabTyp, Rabatt) values (1, 101, 1, 1, 20), (2, 106, 5, 1, 5)",
        "insert into KB_KortTrans (LopNr, ForsNr, TerminalID, Datum, Status, KortTyp, Belopp) values "
        "(1, 101, 1, '2024-03-04', 'AA', 1, 100)",
        "insert into ValutaTrans (LopNr, ForsNr, ValutaStr, Kurs, Belopp) values "
        "(1, 101, 'EUR', 11.5, 18.25), (2, 101, 'SEK', 1, 210)",
        "insert into ForsDigital (LopNr, ForsNr, OriginalCopy) values (1, 101, 1)",
        "insert into ForsBord (LopNr, ForsNr, BordsID) values (1, 101, 'Bord 5')",
        "insert into DagsAvslutZNr (LopNr, TerminalID, RegDatum, ZNr) values (1, 1, '2024-03-04', 17)",
        "insert into ForsControl (LopNr, ForsNr, TerminalID, TransID, Kopia, Code) values "
        "(1, 101, 1, 5001, 'N', 'K101'), (2, 104, 1, 5004, 'N', 'K104'), (3, 104, 1, 5005, 'J', 'C104'), "
        "(4, 108, 1, 5008, 'N', 'K108'), (5, 108, 1, 5009, 'J', 'C108')",
        "insert into ForsControlFU (LopNr, LopNr_FC, LopNr_FU) values (1, 1, 1), (2, 2, 1), (3, 3, 1), (4, 4, 1), (5, 5, 1)",
        "insert into ForsKopiaUt (LopNr, ForsNr, Datum, Klockslag) values (1, 104, '2024-03-07', '15:00')",
    });
}

}  // namespace vandrel::journal::test
