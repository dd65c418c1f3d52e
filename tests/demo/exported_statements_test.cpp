// The statements the finished exports send (items, SAF-T, sales, sales per day, Purply, the
// journal, the people counter's figures), taken from the exports themselves: they run on the demo shop
// through a connection that records every statement with the values the export pasted in and
// the rows it got back. Each statement is checked against what the demo
// shop holds (the table below), so a statement that drifts to match nothing fails here, and a
// new statement fails until it is given its expectation. On both backends, so every statement
// also translates and runs through ODBC.
//
// VANDREL_DUMP_STATEMENTS=file writes every kind of statement sent (numbers and dates shown as
// "#") with how often it was sent and how many rows it found: the place to start when a
// statement is added.
#include <gtest/gtest.h>

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "common/codec.h"
#include "common/regional.h"
#include "db/query.h"
#include "support/backends.h"
#include "support/export_statements.h"
#include "support/test_support.h"

namespace vandrel {
namespace {

using test::SentStatement;

// One kind of statement: its text with the pasted numbers and dates made "#", and every time
// it was sent.
struct StatementKind {
    // The statement text after Shape, the key that groups sends of one statement made with
    // different pasted values.
    std::string shape;
    // Points into Recording::sent, which is filled before these pointers are taken and not changed
    // after, inside a std::map node whose address stays fixed.
    std::vector<const SentStatement*> sends;
    // Rows summed over every send: a statement sent 40 times that finds one row each time gives
    // 40.
    std::size_t Rows() const {
        std::size_t rows = 0;
        for (const SentStatement* s : sends) rows += s->rows.size();
        return rows;
    }
};

// Every run of digits becomes one "#", so "where ForsNr = 1234 And TerminalID = 2" and "where
// ForsNr = 17 And TerminalID = 3" share a shape, and a date 2024-01-01 becomes #-#-#; digits
// inside names are replaced the same way.
std::string Shape(const std::string& text) { return std::regex_replace(text, std::regex("[0-9]+"), "#"); }

// The statements of the exports on the demo shop (test::RecordExportStatements), on one backend.
struct Recording {
    // Every statement in the order it was sent, with the columns and rows it returned.
    std::vector<SentStatement> sent;
    std::vector<StatementKind> kinds;  // in the order first sent
};

// Records the exports once per backend into a function-local static map and hands out a reference
// into it, so both tests of a backend read the same recording; the reference stays valid because
// map entries do not move.
const Recording& Record(const std::string& backend) {
    static std::map<std::string, Recording> recordings;
    auto found = recordings.find(backend);
    // A backend already recorded returns at once, so the exports run only on the first call for
    // that backend in a test process.
    if (found != recordings.end()) return found->second;

    // Regional settings are reset before the exports run, so the values they paste into statements
    // and read back do not depend on settings an earlier test left behind.
    ResetRegionalSettings();
    // The database lives only in this directory for the length of the recording; the returned rows
    // are held in SentStatement and outlive it.
    test::TempDir dir;
    std::vector<std::string> messages;
    // The exports run on the demo shop through the backend's connection string for a file in the
    // temporary directory; messages collects what they report.
    std::vector<SentStatement> sent =
        test::RecordExportStatements(test::BackendConnectionString(backend, dir.file("shop.db")), dir.path().string(), &messages);
    // The exports must report no message; the check is non-fatal, so the recording is still stored
    // and its statements still checked.
    EXPECT_EQ(messages, std::vector<std::string>{});

    // The map entry is made only after the recording finished, and sent is moved in before any
    // StatementKind takes pointers to its elements.
    Recording& recording = recordings[backend];
    recording.sent = std::move(sent);
    // Maps a shape to its position in kinds, so kinds keeps first-sent order while later sends of
    // a shape join its existing entry.
    std::map<std::string, std::size_t> index;
    for (const SentStatement& s : recording.sent) {
        const std::string shape = Shape(s.text);
        // emplace leaves an existing shape's position in place and sets added to false, so a new
        // kind is pushed only for a shape not seen before.
        auto [at, added] = index.emplace(shape, recording.kinds.size());
        if (added) recording.kinds.push_back({shape, {}});
        // Sends are appended in send order, so sends.front() is the first time the shape was sent.
        recording.kinds[at->second].sends.push_back(&s);
    }
    // The dump file is truncated each time a backend is recorded, so when both backends run it
    // ends up holding the kinds of the one recorded last.
    if (const char* dump = std::getenv("VANDREL_DUMP_STATEMENTS")) {
        // Binary mode writes each "\n" unchanged on every platform.
        std::ofstream out(dump, std::ios::binary);
        for (const StatementKind& kind : recording.kinds)
            out << "-- sent " << kind.sends.size() << ", rows " << kind.Rows() << "\n" << Cp1252ToUtf8(kind.shape) << "\n\n";
    }
    return recording;
}

// What a kind of statement finds in the demo shop, over all the times it is sent.
enum class Finds {
    Rows,           // rows
    NoRows,         // no row: the shop has nothing of the kind, on purpose
    NonZeroColumn,  // `column` holds a value other than null, 0 or "" at least once
    ZeroColumn,     // the shop has nothing of the kind: `column` is always null, 0 or ""
};

struct Expectation {
    // The name printed with a failing check and in the report of an expectation no statement
    // matched.
    const char* label;
    // Each part is shaped before the comparison, so a part written with a number, as "And Typ =
    // 1", matches any number in that place.
    std::vector<const char*> parts;  // the statement is the one whose text holds all of them
    Finds finds;
    // Read only by NonZeroColumn and ZeroColumn and matched to result column names without regard
    // to case; Rows and NoRows leave it empty.
    const char* column = "";
};

// The statements in the order the exports first send them; a kind of statement is held to the
// first expectation it matches, so the narrower one comes first.
const std::vector<Expectation> kExpectations = {
    // The item export, with the demo definition and with one that asks for every lookup.
    {"items of the suppliers with the code", {"and L.notering Like('%portalen%')"}, Finds::Rows},
    {"items with group and supplier", {"from konfektyr k, vargrupp v, Levreg L", "k.momskod is null"}, Finds::Rows},
    {"alternative barcodes", {"Select * from KonfektyrBarcode where Varukod='"}, Finds::Rows},
    {"decimal stock", {"SELECT Saldo from KonfektyrDecSaldo where Varukod = '"}, Finds::Rows},
    {"free fields 5-9", {"Select * from KonfektyrExtra where Varukod='"}, Finds::Rows},
    {"sold, decimal quantities", {"Sum(Antal) Antal from VaruForsDecimal where LopNrVf in"}, Finds::NonZeroColumn, "Antal"},
    {"sold, whole quantities", {"Sum(Qty),", "from VaruForsalj where varukod='"}, Finds::NonZeroColumn, "Antal"},
    {"returned, decimal quantities", {"Sum(Antal) Antal from VaruForsDecimal where LopNrVa in"}, Finds::NonZeroColumn, "Antal"},
    {"returned, whole quantities", {"Sum(Qty),", "from VaruAterkop where varukod='"}, Finds::NonZeroColumn, "Antal"},
    {"has a change history", {"Select Count(*) Antal from Konfektyr_Andrad where Varukod='"}, Finds::NonZeroColumn, "Antal"},
    {"change history", {"Select * from Konfektyr_Andrad where Varukod='"}, Finds::Rows},
    {"company delivery address", {"Select * from ForetagLevAdr"}, Finds::Rows},
    {"company", {"Select * From Foretag"}, Finds::Rows},
    {"has a supplier surcharge", {"Select Count(*) Antal from LevRegMarginal where LopNrLevReg = "}, Finds::NonZeroColumn, "Antal"},
    {"supplier surcharge", {"Select Marginal from LevRegMarginal where LopNrLevReg = "}, Finds::Rows},
    {"information", {"Select * from KonfektyrUpplys where Varukod='"}, Finds::Rows},
    {"content declaration", {"Select * from KonfektyrInnehall where Varukod='"}, Finds::Rows},
    {"price label", {"SELECT PrisLapp from PrisLappKonfektyr where Varukod = '"}, Finds::Rows},

    // The journal-memory file. Ahead of the SAF-T statements, some of whose beginnings its
    // statements share.
    {"company receipt flag", {"Select DLR from Foretag"}, Finds::NonZeroColumn, "DLR"},
    {"exporting user", {"Select top 1 AnvID from Historik H, HistorikData HD"}, Finds::NonZeroColumn, "AnvID"},
    {"user", {"Select * from Anvandare where ID = "}, Finds::Rows},
    {"company of the journal", {"select Namn, Ort, BesAdr, PostNr, OrgNr, LicensKodFaxmodul from Foretag"}, Finds::Rows},
    {"register serial number", {"select * from Settings where No = 418"}, Finds::NonZeroColumn, "Value"},
    {"control unit of a register", {"select Top 1 F.*, FCU.*, FU.SN From ForsControl F"}, Finds::NonZeroColumn, "SN"},
    {"register starts", {"Handelse = 'Start')"}, Finds::Rows},
    {"register stops", {"Handelse = 'Avslutat Sorvik'"}, Finds::Rows},
    {"logouts", {"Handelse = 'Logout')"}, Finds::Rows},
    {"logins", {"Handelse = 'Login')"}, Finds::Rows},
    {"back to normal mode", {"Handelse = 'StallaOmTillNormallage')"}, Finds::Rows},
    {"clear key", {"select H.LopNr, H.Datum, H.Klockslag, H.TerminalID, A.Sign from Historik H"}, Finds::Rows},
    {"drawer openings without a sale", {"select * From KLUT"}, Finds::Rows},
    {"parkings opened and closed", {"select HD.Handelse, H.LopNr, H.Datum, H.Klockslag, H.TerminalID,  A.Sign from Historik H"},
     Finds::Rows},
    {"change fund, sales table", {"select * from Forsalj where Status = 'U'"}, Finds::NonZeroColumn, "UttagKassa"},
    {"change fund, tickets", {"select * from KassaBilj where Status = 'U'"}, Finds::NonZeroColumn, "UttagKassa"},
    {"change fund withdrawals", {"select * from UttagKassa"}, Finds::NonZeroColumn, "Belopp"},
    {"price enquiries", {"VG.*, K.ArtikelNr, K.VaruBeskrivning, VG.Text from Historik H"}, Finds::NonZeroColumn, "ArtikelNr"},
    {"other reports", {"H.Amount, H.Amount2, A.Sign from Historik H"}, Finds::Rows},
    {"values of the period's reports", {"Select LopNrRad, VardeTyp, Varde, Note from Dagsrapportrader"}, Finds::Rows},
    {"further payment means of the period's reports", {"Select LopNrRad, Varde, Note from Dagsrapportrader"}, Finds::Rows},
    {"main groups of the period's reports", {"Select LopNrRad, Varde, Extra from DagsRapportRaderBelopp", "And Typ = 1"},
     Finds::Rows},
    {"VAT by rate of the period's reports", {"Select LopNrRad, Varde, Extra, Typ from DagsRapportRaderBelopp"},
     Finds::NonZeroColumn, "Varde"},
    {"journal X reports", {"where SubString(Funktion,1,1) = 'X'"}, Finds::Rows},
    {"journal Z reports", {"where SubString(Funktion,1,1) = 'Z'"}, Finds::Rows},
    {"report values", {"Select VardeTyp, Varde, Note from Dagsrapportrader"}, Finds::Rows},
    {"name of the optional means", {"Select RekvisTxt from System"}, Finds::Rows},
    {"further payment means of a report", {"Select Varde, Note from Dagsrapportrader"}, Finds::Rows},
    {"report main groups", {"Select Varde, Extra from DagsRapportRaderBelopp", "And Typ = 1"}, Finds::Rows},
    {"report VAT by rate", {"Select Varde, Extra, Typ from DagsRapportRaderBelopp"}, Finds::NonZeroColumn, "Varde"},
    {"moves of parked articles", {"HP.Notanamn as prevNotanamn from HistorikArtikel HA"}, Finds::Rows},
    {"changes of parked articles", {"HP.NotaNamn as PrevNotaNamn"}, Finds::Rows},
    {"changes of registered articles", {"HP.Vat as prevVat"}, Finds::Rows},
    {"article registrations", {"Select HA.*, K.ArtikelNr, K.VaruBeskrivning, K.Enhet, G.Text from HistorikArtikel HA"},
     Finds::Rows},
    {"article names in force", {"Select Besk from KonfektyrBeskHist"}, Finds::Rows},
    {"pro-forma receipts", {"Select * from HistorikKvitto HK, FiscalUnit FU"}, Finds::Rows},
    {"pro-forma lines", {"from HistorikKvittoRader HKR"}, Finds::Rows},
    // The demo shop prints no copy of a return receipt.
    {"copies of returns", {"And Varugrupp in (Select GruppID from vargrupp where Forsaljning=0)",
                           "Varuaterkop.ForsNr and Kopia = 'J'"}, Finds::NoRows},
    {"receipts, copies and returns", {"select TerminalID, ForsNr, LopNr",
                                      "And Varugrupp in (Select GruppID from vargrupp where Forsaljning=0)"}, Finds::Rows},
    {"receipt control rows", {"select FC.TransID, FC.Code, Fu.SN from ForsControl FC"}, Finds::NonZeroColumn, "TransID"},
    {"receipt at a table", {"Select Count(*) Antal from ForsBord where ForsNr = "}, Finds::NonZeroColumn, "Antal"},
    {"table of a receipt", {"Select BordsID from ForsBord where ForsNr = "}, Finds::Rows},
    {"receipt lines, sold and returned", {"select TerminalID, LopNr, Klockslag, datum, Pkop"}, Finds::Rows},
    {"article of a line", {"Select Varubeskrivning, ArtikelNr, Enhet from Konfektyr where Varukod = '"}, Finds::Rows},
    {"group of a line", {"Select Text, Moms from VarGrupp where GruppID = "}, Finds::Rows},
    {"line has a discount, by line", {"Select Count(*) Antal from VaruForsRab where ForsNr = ", "And LopNrVF = "},
     Finds::NonZeroColumn, "Antal"},
    {"line discount and its name", {"select VFR.Rabatt, RT.Namn from VaruForsRab VFR"}, Finds::NonZeroColumn, "Namn"},
    {"foreign currency of a receipt", {"Select * from ValutaTrans where ForsNr = "}, Finds::Rows},
    {"digital receipt", {"Select Count(*) Antal from ForsDigital where ForsNr = "}, Finds::NonZeroColumn, "Antal"},
    {"Z number of a receipt's day", {"Select ZNr from DagsAvslutZNr"}, Finds::NonZeroColumn, "ZNr"},
    {"copy print time", {"Select Datum, Klockslag from ForsKopiaUt where ForsNr = "}, Finds::Rows},
    // The same read set by set, for every receipt of the period at once.
    {"receipts' lines, sold and returned", {"select TerminalID, ForsNr, LopNr", "or Varugrupp = -#)"}, Finds::Rows},
    {"receipts' control rows", {"select FC.ForsNr, FC.TransID, FC.Code, Fu.SN from ForsControl FC"}, Finds::NonZeroColumn, "TransID"},
    {"receipts' copy print times", {"Select ForsNr, Datum, Klockslag from ForsKopiaUt where"}, Finds::Rows},
    {"receipts' tables", {"Select ForsNr, BordsID from ForsBord where"}, Finds::NonZeroColumn, "BordsID"},
    {"lines' articles and units", {"Select L.Varukod LineCode, K.Varukod, K.ArtikelNr, K.Enhet, K.Varubeskrivning from ("},
     Finds::NonZeroColumn, "ArtikelNr"},
    {"codes without name history", {"select distinct C.Varukod from (", "not exists (select H.Varukod from KonfektyrBeskHist H"},
     Finds::Rows},
    {"article groups with their rates", {"Select GruppID, Text, Moms from VarGrupp"}, Finds::NonZeroColumn, "Moms"},
    {"lines' decimal quantities, first of each", {"from VaruForsDecimal where LopNrVf in (", "order by LopNrVf, LopNr"},
     Finds::NonZeroColumn, "Antal"},
    {"returned lines' decimal quantities, first of each", {"from VaruForsDecimal where LopNrVA in (", "order by LopNrVA, LopNr"},
     Finds::Rows},
    {"receipts' discounted lines", {"Select ForsNr, LopNrVF from VaruForsRab where"}, Finds::NonZeroColumn, "LopNrVF"},
    {"discounts of those lines with their names", {"select VFR.LopNrVF, VFR.Rabatt, RT.Namn from VaruForsRab VFR"},
     Finds::NonZeroColumn, "Namn"},
    {"receipts' foreign currency", {"Select ForsNr, ValutaStr, Belopp from ValutaTrans where"}, Finds::Rows},
    {"receipts' digital receipts", {"Select ForsNr, Count(*) Antal from ForsDigital where"}, Finds::NonZeroColumn, "Antal"},

    // SAF-T: the rows of the period the comparisons would miss (the demo shop has none, on
    // purpose), and the receipts of a register for the progress.
    {"period table present", {"select count(*) as Antal from ", " where # = #"}, Finds::Rows},
    {"dates not in the stored form", {"select substr(Datum, #) as V, typeof(Datum) as K, count(*) as N from "}, Finds::NoRows},
    {"NULL keys of the period", {" is null and Datum >= '", "select count(*) as Antal from "}, Finds::ZeroColumn, "Antal"},
    {"sale dates not in the stored form", {"select substr(SaldDatum, #) as V, typeof(SaldDatum) as K, count(*) as N from "}, Finds::NoRows},
    {"NULL receipt numbers by sale date", {" is null and SaldDatum >= '", "select count(*) as Antal from "}, Finds::ZeroColumn, "Antal"},
    {"receipts of a register", {"select count(*) Antal from (select ForsNr from Varuforsalj"}, Finds::NonZeroColumn, "Antal"},

    // SAF-T: header and master data.
    {"day-report lines", {"Select * from DagsrapportRader where LopNrRad = "}, Finds::Rows},
    {"X and Z day reports", {"Select * from Dagsrapport where (SubString(Funktion"}, Finds::Rows},
    {"day-report table present", {"Select * from DagsRapport"}, Finds::Rows},
    {"software version", {"select * from VersionInfo order by programversion desc"}, Finds::Rows},
    {"customers of the period", {"select Distinct(LopNrKund) from KundStat where LopNrVF in"}, Finds::Rows},
    {"customer present", {"Select Count(*) Antal from KundRegister where LopNr="}, Finds::NonZeroColumn, "Antal"},
    {"customer", {"Select * from Kundregister where LopNr="}, Finds::Rows},
    {"articles of the period", {"select K.ArtikelNr, K.VaruBeskrivning, k.VaruGrupp, KA.Datum from Konfektyr K"}, Finds::Rows},
    {"article groups of the period", {"select Distinct(KA.Text), KA.GruppID from Konfektyr K, VarGrupp KA"}, Finds::Rows},
    {"registers of the period", {"Select distinct TerminalID from "}, Finds::Rows},

    // SAF-T: the events and day reports of a register.
    {"history events", {"Select * from Historik H, HistorikData HD"}, Finds::Rows},
    {"report: sales per group", {"Sum(MomsBelopp*Qty) Moms, G.Text, F.Varugrupp from varuforsalj F"}, Finds::Rows},
    {"report: returns of a group", {"Sum(MomsBelopp*Qty) Moms from Varuaterkop", "where Varugrupp = '"}, Finds::NonZeroColumn, "Antal"},
    {"report: returns of groups without sales", {"Sum(MomsBelopp*Qty) Moms, G.Text, F.Varugrupp from VaruAterkop F"}, Finds::Rows},
    {"report: receipts", {"SELECT DISTINCT ForsNr from VaruForsalj"}, Finds::Rows},
    {"report: sales of a receipt", {"MomsBelopp From VaruForsalj", "Where ForsNr = "}, Finds::NonZeroColumn, "NettoBelopp"},
    {"report: returns of a receipt", {"MomsBelopp From VaruAterkop", "Where ForsNr = "}, Finds::NonZeroColumn, "NettoBelopp"},
    {"card payments", {"from KB_KortTrans where ForsNr=", "And Status = 'AA'"}, Finds::NonZeroColumn, "Summa"},
    {"gift cards", {"IsNull(Sum(BioCheck),0) Summa from KassaBilj where SalongNr=", "(Status = 'C' or Status = 'G')"}, Finds::NonZeroColumn, "Summa"},
    {"other means", {"IsNull(Sum(Rekvis),0) Summa from KassaBilj where SalongNr=", "(Status = 'R')"}, Finds::NonZeroColumn, "Summa"},
    {"credit notes", {"from Tillgodokvitton where KvittoNr=", "(Status = 'A')"}, Finds::NonZeroColumn, "Summa"},
    {"report: payment groups sold", {"SELECT Count(*) Antal, IsNull(SUM(NettoBelopp*Qty),0) NettoBelopp, Varugrupp From VaruForsalj"}, Finds::Rows},
    {"report: tips", {"from KB_TransDricks"}, Finds::NonZeroColumn, "Antal"},
    {"report: VAT of sales", {"G.Moms, G.Konto from varuforsalj F"}, Finds::Rows},
    {"report: VAT of returns", {"G.Moms, G.Konto from VaruAterkop F"}, Finds::Rows},
    {"report: corrections and price inquiries", {"select H.*, HD.Handelse from Historik H"}, Finds::Rows},
    {"report: drawer openings and the like", {"IsNull(Amount2,0) Grupp from Historik where Status = 4"}, Finds::Rows},
    {"report: adjusted lines", {"from VaruJusterat V, VarGrupp VG"}, Finds::Rows},
    // (The Visma Collector invoice count, sent later, is narrower than the credit sales.)
    {"invoice with a customer", {"Select Count(*) Antal from Faktura F, KundRegister K where F.LopNr="},
     Finds::NonZeroColumn, "Antal"},
    {"report: credit sales", {"Select Count(*) Antal from Faktura"}, Finds::NonZeroColumn, "Antal"},

    // SAF-T: the cash transactions of a register.
    {"sales and return lines", {"select TerminalID, ForsNr, LopNr, Klockslag, datum, Pkop"}, Finds::Rows},
    {"receipt sales total", {"Moms from Varuforsalj where ForsNr ="}, Finds::NonZeroColumn, "Netto"},
    {"receipt returns total", {"Moms from VaruAterkop where ForsNr ="}, Finds::NonZeroColumn, "Netto"},
    {"receipt customer", {"Select LopNrKund from KundStat where LopNrVF in"}, Finds::Rows},
    {"group sale without an article", {"Select ArtikelNr from Konfektyr where Varukod='grupp--'"}, Finds::NoRows},
    {"line article", {"Select ArtikelNr from Konfektyr where Varukod='"}, Finds::Rows},
    {"line sold in a decimal quantity", {"Select Count(*) Antal from VaruForsDecimal where LopNrVf = "}, Finds::NonZeroColumn, "Antal"},
    {"line returned in a decimal quantity", {"Select Count(*) Antal from VaruForsDecimal where LopNrVA = "}, Finds::NonZeroColumn, "Antal"},
    {"line group", {"Select * from VarGrupp where GruppID="}, Finds::Rows},
    {"line has a discount", {"Select Count(*) Antal from VaruForsRab where ForsNr="}, Finds::NonZeroColumn, "Antal"},
    {"line discount", {"Select * from VaruForsRab where ForsNr="}, Finds::Rows},
    {"line decimal quantity sold", {"Select Antal from VaruForsDecimal where LopNrVf = "}, Finds::Rows},
    {"line decimal quantity returned", {"Select Antal from VaruForsDecimal where LopNrVA = "}, Finds::Rows},
    {"receipt VAT of sales", {"MomsBel, VG.Moms, VG.Konto from VaruForsalj VF"}, Finds::Rows},
    {"receipt VAT of returns", {"MomsBel, VG.Moms, VG.Konto from VaruAterkop VF"}, Finds::Rows},
    {"receipt discount", {"Select IsNull(Sum(Rabatt),0) Rabatt from VaruForsRab where ForsNr="}, Finds::NonZeroColumn, "Rabatt"},
    {"receipt rounding", {"Rounding from Kassabilj where Status = 'O'"}, Finds::NonZeroColumn, "Rounding"},
    {"receipt control code", {"Select Code from ForsControl where ForsNr="}, Finds::Rows},
    {"receipt copies", {"Select Count(*) Antal from ForsKopiaUt where ForsNr="}, Finds::NonZeroColumn, "Antal"},
    {"customer number", {"Select Kundnr from Kundregister where LopNr="}, Finds::Rows},

    // SAF-T read set by set: each kind of receipt data of the year with one statement, and
    // each section of a register's day reports with one statement over the reports' scopes.
    {"range of the receipts", {"select Min(ForsNr) FirstNr, Max(ForsNr) LastNr from ("}, Finds::NonZeroColumn, "LastNr"},
    {"receipts' sales totals", {"Select ForsNr, IsNull(Sum(NettoBelopp*Qty),0) Netto, IsNull(Sum(MomsBelopp*Qty),0) Moms from Varuforsalj"},
     Finds::NonZeroColumn, "Netto"},
    {"receipts' returns totals", {"Select ForsNr, IsNull(Sum(NettoBelopp*Qty),0) Netto, IsNull(Sum(MomsBelopp*Qty),0) Moms from VaruAterkop"},
     Finds::NonZeroColumn, "Netto"},
    {"receipts' group sales", {"Select ForsNr, IsNull(SUM(NettoBelopp*Qty),0) NettoBelopp, IsNull(SUM(MomsBelopp*Qty),0) MomsBelopp From VaruForsalj"},
     Finds::NonZeroColumn, "NettoBelopp"},
    {"receipts' group returns", {"Select ForsNr, IsNull(SUM(NettoBelopp*Qty),0) NettoBelopp, IsNull(SUM(MomsBelopp*Qty),0) MomsBelopp From VaruAterkop"},
     Finds::NonZeroColumn, "NettoBelopp"},
    {"receipts' card payments", {"Select ForsNr, Count(*) Antal, IsNull(Sum(Belopp),0) Summa From KB_KortTrans"}, Finds::NonZeroColumn, "Summa"},
    {"receipts' gift cards", {"Select SalongNr, Count(*) Antal, IsNull(Sum(BioCheck),0) Summa From KassaBilj"}, Finds::NonZeroColumn, "Summa"},
    {"receipts' other means", {"Select SalongNr, Count(*) Antal, IsNull(Sum(Rekvis),0) Summa From KassaBilj"}, Finds::NonZeroColumn, "Summa"},
    {"receipts' credit notes", {"Select KvittoNr, Count(*) Antal, IsNull(Sum(Belopp),0) Summa From Tillgodokvitton"}, Finds::NonZeroColumn, "Summa"},
    {"receipts' payment groups", {"Select ForsNr, Count(*) Antal, IsNull(SUM(NettoBelopp*Qty),0) NettoBelopp, Varugrupp From VaruForsalj"}, Finds::Rows},
    {"receipts' customers", {"Select VF.ForsNr, KS.LopNrKund from KundStat KS, Varuforsalj VF"}, Finds::Rows},
    {"receipts' customer numbers", {"Select LopNr, Kundnr from Kundregister where LopNr in ("}, Finds::Rows},
    {"lines' articles", {"Select L.Varukod LineCode, K.Varukod, K.ArtikelNr from ("}, Finds::Rows},
    {"article groups", {"Select * from VarGrupp"}, Finds::Rows},
    {"lines' decimal quantities sold", {"Select LopNrVf, Antal from VaruForsDecimal where LopNrVf in ("}, Finds::NonZeroColumn, "Antal"},
    {"lines' decimal quantities returned", {"Select LopNrVA, Antal from VaruForsDecimal where LopNrVA in ("}, Finds::Rows},
    {"lines' discounts", {"Select ForsNr, LopNrVF, Rabatt from VaruForsRab"}, Finds::NonZeroColumn, "Rabatt"},
    {"receipts' discounts", {"Select ForsNr, IsNull(Sum(Rabatt),0) Rabatt from VaruForsRab"}, Finds::NonZeroColumn, "Rabatt"},
    {"receipts' control codes", {"Select ForsNr, Code from ForsControl where"}, Finds::Rows},
    {"receipts' copies", {"Select ForsNr, Count(*) Antal from ForsKopiaUt where"}, Finds::NonZeroColumn, "Antal"},
    {"reports' lines", {"Select S.ScopeNr, D.VardeTyp, D.Varde from ("}, Finds::Rows},
    {"reports' sales per group", {"Sum(F.MomsBelopp*F.Qty) Moms, G.Text, F.Varugrupp from (", "varuforsalj F, Vargrupp G"}, Finds::Rows},
    {"reports' returns per group", {"select S.ScopeNr, F.Varugrupp, Sum(F.QTY) Antal"}, Finds::NonZeroColumn, "Antal"},
    {"reports' returns of groups without sales", {"Sum(F.MomsBelopp*F.Qty) Moms, G.Text, F.Varugrupp from (", "VaruAterkop F, Vargrupp G"},
     Finds::Rows},
    {"reports' receipts", {"SELECT DISTINCT S.ScopeNr, F.ForsNr from ("}, Finds::Rows},
    {"reports' VAT of sales", {"G.Moms, G.Konto from (", "varuforsalj F, Vargrupp G"}, Finds::Rows},
    {"reports' VAT of returns", {"G.Moms, G.Konto from (", "VaruAterkop F, Vargrupp G"}, Finds::Rows},
    {"reports' corrections", {"select S.ScopeNr, H.*, HD.Handelse from ("}, Finds::Rows},
    {"reports' price inquiries", {"IsNull(H.Amount2,0) Grupp from ("}, Finds::Rows},
    {"reports' adjusted lines", {"V.Varugrupp, VG.text from (", "VaruJusterat V, VarGrupp VG"}, Finds::Rows},
    {"reports' credit sales", {"Select S.ScopeNr, Count(F.Status) Antal from (", "left outer join Faktura F"}, Finds::Rows},

    // Sales and sales per day.
    {"sales and returns of the period", {"Select 0 as TYP, VF.LopNr as RadLopNr"}, Finds::Rows},
    {"net and VAT per day and group", {"Sum(F.NettoRad) Netto, Sum(F.MomsRad) Moms, F.Datum from Vargrupp V"}, Finds::Rows},

    // Purply.
    {"receipts of the period", {"Select Distinct(ForsNr) ForsNr from Varuforsalj where SaldDatum >="}, Finds::Rows},
    // The demo shop's receipts are paid through KassaBilj; its Forsalj rows are withdrawals.
    {"receipt gift cards, sales table", {"IsNull(Sum(BioCheck),0) Summa from Forsalj where SalongNr=", "(Status = 'C' or Status = 'G')"},
     Finds::ZeroColumn, "Summa"},
    {"receipt other means, sales table", {"IsNull(Sum(Rekvis),0) Summa from Forsalj where SalongNr=", "(Status = 'R')"},
     Finds::ZeroColumn, "Summa"},
    {"receipt lines counted", {"Select Count(*) Antal from Varuforsalj where ForsNr = "}, Finds::NonZeroColumn, "Antal"},
    {"receipt moment", {"select Max(SaldDatum) SaldDatum, Max(Klockslag) Klockslag from varuforsalj where ForsNr ="},
     Finds::NonZeroColumn, "SaldDatum"},
    {"receipt has a customer", {"Select Count(*) Antal from KundStat where LopNrVf In"}, Finds::NonZeroColumn, "Antal"},
    {"card customer reference", {"select Ref from KB_KortKundRef where ForsNr ="}, Finds::Rows},
    {"receipt discounts", {"Select Sum(Rabatt) Rabatt from VaruForsRab where ForsNr ="}, Finds::NonZeroColumn, "Rabatt"},
    {"receipt rounding, sales table", {"Avr from Forsalj where BioTyp = 'AVR'"}, Finds::ZeroColumn, "Avr"},
    {"receipt rounding, tickets", {"Avr from KassaBilj where BioTyp = 'AVR'"}, Finds::NonZeroColumn, "Avr"},
    {"receipt cashier", {"Select Distinct(Sign) Sign from Varuforsalj where ForsNr ="}, Finds::NonZeroColumn, "Sign"},
    {"receipt returns counted", {"Select Count(*) Antal from VaruAterkop where ForsNr ="}, Finds::NonZeroColumn, "Antal"},
    {"receipt customer number", {"Select KundNr from KundRegister where LopNr = (Select Max(LopNrKund)"}, Finds::Rows},
    {"receipt products", {"from Varuforsalj VF", "Left outer Join KonfektyrExtra KE"}, Finds::Rows},
    {"receipt returned products", {"from VaruAterkop VF", "Left outer Join KonfektyrExtra KE"}, Finds::Rows},
    {"payment group name", {"Select Text from Vargrupp where Gruppid="}, Finds::Rows},

    // Visma Collector: the invoice head with the contact's address, the credited invoice,
    // the lines with their group's rate.
    {"invoice head", {"select FA.*, K.*, KK.*, KKK.Anteckning KundKat from Faktura FA"}, Finds::NonZeroColumn, "Adress_1"},
    {"credited invoice", {"Select Nr from Faktura where LopNr = "}, Finds::Rows},
    {"invoice lines with group and unit", {"select FR.*, VG.*, K.Enhet from fakturaRader FR"}, Finds::NonZeroColumn, "Moms_1"},

    // Extenda: fee account, dimension codes, the invoices of the period or of the list, each
    // invoice, its VAT breakdown or its lines.
    {"invoice fee account", {"Select KtoExpAvg from Foretag"}, Finds::NonZeroColumn, "KtoExpAvg"},
    {"dimension codes", {"Select * from KontoBenamning where Benamning Like("}, Finds::Rows},
    {"invoices of the period", {"from Kundregister K, Faktura F where K.LopNr = F.LopNrKund", "F.Fakturerad = 'J'"},
     Finds::NonZeroColumn, "LopNr_1"},
    {"listed invoices", {"from Kundregister K, Faktura F where K.LopNr = F.LopNrKund", "F.LopNr=#"}, Finds::Rows},
    {"invoice", {"Select * from Faktura where LopNr="}, Finds::Rows},
    {"invoice VAT breakdown", {"select Sum(FR.Netto) Netto, Sum(FR.Moms) VAT"}, Finds::NonZeroColumn, "VAT"},
    {"invoice lines with rate and account", {"Select FR.*, V.IKONTO, V.Moms MomsRate from FakturaRader FR"},
     Finds::NonZeroColumn, "MomsRate"},

    // The people counter. Its hour statements answer "-1 as Hour" when nothing is found, so
    // they are held to a total.
    {"visitors per unit and hour", {"group by UnitID, Hour order by UnitID, Hour"}, Finds::NonZeroColumn, "Total"},
    {"visitors per hour", {"group by Hour with rollup order by Hour"}, Finds::NonZeroColumn, "Total"},
    {"visitors per unit", {"Select Sum(Value) Total, UnitID from PC_Values"}, Finds::NonZeroColumn, "Total"},
    {"visitors", {"Select Sum(Value) Total from PC_Values"}, Finds::NonZeroColumn, "Total"},
};

// The cast to unsigned char keeps CP1252 bytes above 127 from reaching std::tolower as negative
// values, which it does not accept.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The parts are compared as shapes too, without regard to case.
bool Matches(const Expectation& e, const std::string& shape) {
    // Example: the part "Select Marginal from LevRegMarginal where LopNrLevReg = " is found in the
    // lowered shape "select marginal from levregmarginal where lopnrlevreg = #"; every part must
    // occur somewhere in the text, in any order.
    const std::string text = Lower(shape);
    for (const char* part : e.parts)
        if (text.find(Lower(Shape(part))) == std::string::npos) return false;
    return true;
}

// A value other than null, zero or the empty text.
bool NonZero(const db::Value& v) {
    // A DateTime always counts as a value, whatever it holds; a type outside the switch counts as
    // zero.
    switch (v.type) {
    case db::Value::Type::Null: return false;
    case db::Value::Type::Integer: return v.integer != 0;
    case db::Value::Type::Float: return v.real != 0;
    // An empty text counts as zero, so a column holding only empty strings cannot meet
    // NonZeroColumn.
    case db::Value::Type::Text: return !v.text.empty();
    case db::Value::Type::DateTime: return true;
    }
    return false;
}

// Empty when the kind of statement finds what the expectation says; otherwise why not.
std::string Unmet(const Expectation& e, const StatementKind& kind) {
    // Rows and NoRows look only at the total over all sends; the column kinds look into every row
    // of every send.
    switch (e.finds) {
    case Finds::Rows:
        // The total over all sends, so one send finding a row is enough even when every other send
        // finds none.
        return kind.Rows() > 0 ? "" : "found no row";
    case Finds::NoRows:
        // The message gives the total found, e.g. "found 3 rows" when three sends found one row
        // each.
        return kind.Rows() == 0 ? "" : "found " + std::to_string(kind.Rows()) + " rows";
    case Finds::NonZeroColumn:
        // Met as soon as any send, in any column of the expected name, holds a value in any row; a
        // column name the statement never returns ends in the failure message below as well.
        for (const SentStatement* s : kind.sends) {
            for (std::size_t c = 0; c < s->columns.size(); ++c) {
                if (strcasecmp(s->columns[c].c_str(), e.column) != 0) continue;
                for (const auto& row : s->rows)
                    if (NonZero(row[c])) return "";
            }
        }
        // Also reached when no send returned a row at all.
        return std::string(e.column) + " was never other than zero";
    case Finds::ZeroColumn:
        // Fails at the first value found; a statement that returns no row, or no column of that
        // name, meets this expectation.
        for (const SentStatement* s : kind.sends)
            for (std::size_t c = 0; c < s->columns.size(); ++c)
                if (strcasecmp(s->columns[c].c_str(), e.column) == 0)
                    for (const auto& row : s->rows)
                        if (NonZero(row[c])) return std::string(e.column) + " found a value: give the statement a stronger expectation";
        return "";
    }
    // Reached only for a Finds value outside the switch.
    return "";
}

// Parameterised by the backend name, "sqlite" or "odbc", which Record passes to
// BackendConnectionString.
class ExportedStatements : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // The ODBC run needs the SQLite ODBC driver; without it the test is skipped rather than
        // failed.
        if (GetParam() == "odbc" && !test::SqliteOdbcDriverInstalled()) GTEST_SKIP() << "SQLite ODBC driver not installed";
    }
};

// Every kind of statement the exports send has an expectation, and finds what it says.
TEST_P(ExportedStatements, EveryStatementFindsWhatTheDemoShopHolds) {
    // Each kind is held to its first matching expectation, and every expectation must be matched
    // by some kind on this backend.
    const Recording& recording = Record(GetParam());
    // An empty recording stops the test here instead of reporting every expectation as unused.
    ASSERT_FALSE(recording.kinds.empty());
    // One flag per expectation, indexed like kExpectations.
    std::vector<bool> used(kExpectations.size(), false);
    for (const StatementKind& kind : recording.kinds) {
        // The first match wins, which is why narrower expectations are listed ahead of broader
        // ones that would also match the same shape.
        const auto e = std::find_if(kExpectations.begin(), kExpectations.end(),
                                    [&](const Expectation& x) { return Matches(x, kind.shape); });
        if (e == kExpectations.end()) {
            // Judged by the first send only: a kind whose first send did not want rows may go
            // without an expectation and is passed over silently.
            if (kind.sends.front()->wantRows)
                ADD_FAILURE() << "a statement without an expectation (sent " << kind.sends.size() << " times, "
                              << kind.Rows() << " rows):\n" << Cp1252ToUtf8(kind.shape);
            continue;
        }
        // Marked used even when the check below fails, so an unmet expectation is not reported as
        // unused as well.
        used[e - kExpectations.begin()] = true;
        // Empty means met; otherwise the reason, which EXPECT_EQ prints beside the expected "".
        const std::string unmet = Unmet(*e, kind);
        EXPECT_EQ(unmet, "") << e->label << " (sent " << kind.sends.size() << " times):\n" << Cp1252ToUtf8(kind.shape);
    }
    // An expectation no kind matched is reported, so an export that stops sending a statement, or
    // a statement whose text no longer holds the parts, fails here.
    for (std::size_t i = 0; i < kExpectations.size(); ++i)
        EXPECT_TRUE(used[i]) << "no statement sent for \"" << kExpectations[i].label << "\"";
}

// A few values the demo shop is known to hold, read by the statements as the exports sent them.
TEST_P(ExportedStatements, TheStatementsReadTheDemoShopsValues) {
    // Known values are read back from the recording rather than from the database, as the exports
    // received them.
    const Recording& recording = Record(GetParam());
    // Takes the first sent statement whose raw text starts with statementStart, exactly and with
    // case, collects the named column of all its rows as text and stops; numbers in statementStart
    // must equal the pasted ones, and a statement never sent gives an empty list.
    auto column = [&](const std::string& statementStart, const std::string& name) {
        std::vector<std::string> values;
        for (const SentStatement& s : recording.sent) {
            if (!s.text.starts_with(statementStart)) continue;
            for (std::size_t c = 0; c < s.columns.size(); ++c)
                if (strcasecmp(s.columns[c].c_str(), name.c_str()) == 0)
                    for (const auto& row : s.rows) values.push_back(db::ValueText(row[c]));
            // Only the first matching statement is read, even if the same text was sent again
            // later.
            break;
        }
        return values;
    };
    using Texts = std::vector<std::string>;
    // The sales come from terminals 1, 2 and 3, and the exact comparison also requires them in
    // that order.
    EXPECT_EQ(column("Select distinct TerminalID from VaruForsalj", "TerminalID"), (Texts{"1", "2", "3"}));
    // The KassaBilj rows come from the same three terminals.
    EXPECT_EQ(column("Select distinct TerminalID from KassaBilj", "TerminalID"), (Texts{"1", "2", "3"}));
    // The surcharges of suppliers 1 and 3, as the item export asks for them.
    EXPECT_EQ(column("Select Marginal from LevRegMarginal where LopNrLevReg = 1", "Marginal"), (Texts{"32,5"}));
    EXPECT_EQ(column("Select Marginal from LevRegMarginal where LopNrLevReg = 3", "Marginal"), (Texts{"45"}));
    // Supplier 2 has no surcharge row, so the count statement answers 0 rather than no row.
    EXPECT_EQ(column("Select Count(*) Antal from LevRegMarginal where LopNrLevReg = 2", "Antal"), (Texts{"0"}));
}

// The name generator returns the parameter, so the instantiated tests end in sqlite or odbc.
INSTANTIATE_TEST_SUITE_P(Backends, ExportedStatements, ::testing::Values(std::string("sqlite"), std::string("odbc")),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace vandrel
