-- The Sorvik host's shop database: the tables and columns the library reads.
--
-- Written in SQL Server's dialect, kept to plain CREATE TABLE / CREATE INDEX statements
-- that SQLite also accepts as they are. Each statement ends at a line holding only GO.
--
-- Conventions: day and time-stamp columns are DATETIME (midnight for a plain day); clock
-- columns (Klockslag, Tid, SaldTid, InkopKl) hold 'hh:mm' texts; amounts are MONEY or
-- DECIMAL; yes/no flags hold 'J' and 'N'. Running numbers (LopNr, ID) are given by the
-- writer, not by the engine, so the same script serves both engines.
--
-- Column ORDER matters where several joined tables share a column name: the later
-- occurrences read as "Name_1", "Name_2" ... See column-order.md before moving a column.

-- ---- Company ---------------------------------------------------------------------------

CREATE TABLE Foretag (
    OrgNr varchar(20),
    Namn varchar(60),
    VatNr varchar(30),
    BesAdr varchar(60),
    PostNr varchar(10),
    Ort varchar(40),
    Telefon varchar(30),
    MobilTel varchar(30),
    EpostAdr varchar(80),
    LicensKodFaxmodul varchar(100),
    KtoExpAvg varchar(10),
    DLR char(1)
)
GO

CREATE TABLE ForetagLevAdr (
    Adress1 varchar(60),
    PostNr varchar(10),
    Ort varchar(40)
)
GO

CREATE TABLE VersionInfo (
    Programversion varchar(20)
)
GO

CREATE TABLE System (
    RekvisTxt varchar(40)
)
GO

CREATE TABLE Settings (
    No int,
    TerminalID int,
    Value varchar(100)
)
GO

CREATE TABLE KontoBenamning (
    Konto varchar(10),
    Benamning varchar(60)
)
GO

CREATE TABLE Anvandare (
    ID int,
    AnvNamn varchar(40),
    Sign varchar(6)
)
GO

-- ---- Articles --------------------------------------------------------------------------

-- Item groups (Forsaljning 0) and payment groups (Forsaljning 1). Must not share a name
-- with Varuforsalj except the join key; its Pris comes before Konfektyr's Pris.
CREATE TABLE Vargrupp (
    GruppID int,
    Text varchar(40),
    Moms int,
    Konto varchar(10),
    Pris money,
    IKonto varchar(10),
    FKonto varchar(10),
    LKONTO varchar(10),
    Makro varchar(20),
    Marginal decimal(18,2),
    TransSREG char(1),
    Forsaljning int
)
GO

CREATE TABLE Levreg (
    LopNr int,
    Nr varchar(20),
    Namn varchar(60),
    Adress1 varchar(60),
    Adress2 varchar(60),
    PostNr varchar(10),
    Ort varchar(40),
    OrgNr varchar(20),
    Telefon varchar(30),
    Fax varchar(30),
    Epost varchar(80),
    Kontakt varchar(40),
    Notering varchar(200),
    Adress varchar(40),
    Valuta varchar(3),
    ValutaKurs int
)
GO

CREATE TABLE LevRegMarginal (
    LopNrLevReg int,
    Marginal decimal(18,2)
)
GO

CREATE TABLE Konfektyr (
    LopNr int,
    Varukod varchar(20),
    ArtikelNr varchar(30),
    KatalogNr varchar(30),
    VaruBeskrivning varchar(60),
    Varugrupp int,
    LevID int,
    Streckkod varchar(30),
    InPris money,
    Pris money,
    PPris money,
    momskod int,
    Lagersaldo int,
    BestKvant int,
    BestPunkt int,
    Enhet varchar(10),
    FriFalt1 varchar(40),
    FriFalt2 varchar(40),
    FriFalt3 varchar(40),
    FriFalt4 varchar(40),
    TransSREG char(1),
    KravLeg char(1)
)
GO

CREATE TABLE KonfektyrBarcode (
    Varukod varchar(20),
    Streckkod varchar(30)
)
GO

CREATE TABLE KonfektyrDecSaldo (
    Varukod varchar(20),
    Saldo decimal(18,4)
)
GO

CREATE TABLE KonfektyrExtra (
    Varukod varchar(20),
    FriFalt5 varchar(40),
    FriFalt6 varchar(40),
    FriFalt7 varchar(40),
    FriFalt8 varchar(40),
    FriFalt9 varchar(40),
    FriFalt10 varchar(40),
    FriFalt11 varchar(40)
)
GO

CREATE TABLE KonfektyrUpplys (
    Varukod varchar(20),
    Upplysning varchar(500)
)
GO

CREATE TABLE KonfektyrInnehall (
    Varukod varchar(20),
    Info varchar(500)
)
GO

CREATE TABLE PrisLappKonfektyr (
    Varukod varchar(20),
    PrisLapp varchar(20)
)
GO

CREATE TABLE Konfektyr_Andrad (
    Varukod varchar(20),
    datum datetime,
    datum_andrad datetime
)
GO

CREATE TABLE KonfektyrBeskHist (
    ID int,
    Varukod varchar(20),
    Datum datetime,
    Tid varchar(5),
    Besk varchar(60)
)
GO

CREATE TABLE KonfektyrSettings (
    Varukod varchar(20),
    No int,
    Value varchar(40)
)
GO

-- Serial-numbered items: Falt1 make, Falt2 model, Falt3 frame number, Falt4 insurance,
-- Falt7 colour.
CREATE TABLE KonfektyrUnik (
    LopNr int,
    Varukod varchar(20),
    Falt1 varchar(40),
    Falt2 varchar(40),
    Falt3 varchar(40),
    Falt4 varchar(40),
    Falt5 varchar(40),
    Falt6 varchar(40),
    Falt7 varchar(40)
)
GO

-- ---- Customers -------------------------------------------------------------------------

CREATE TABLE KundKategori (
    LopNr int,
    Namn varchar(40),
    Anteckning varchar(200)
)
GO

-- No Nr, Namn, Adress1, Adress2, Epost, Kontakt, Valuta or ValutaKurs here: the sales
-- export reads those plain names as the supplier's, which follows the customer.
CREATE TABLE Kundregister (
    LopNr int,
    KundNr varchar(20),
    Fornamn varchar(40),
    Efternamn varchar(40),
    Foretag varchar(60),
    Adress varchar(60),
    PostNr varchar(10),
    Ort varchar(40),
    OrgNr varchar(20),
    Telefon varchar(30),
    Mobil varchar(30),
    Fax varchar(30),
    EpostAdr varchar(80),
    Referens varchar(40),
    Notering varchar(200),
    BonusKortID varchar(30),
    LevAdress varchar(60),
    LevPostNr varchar(10),
    LevOrt varchar(40),
    KategoriLopNr int
)
GO

CREATE TABLE KundKontakter (
    LopNr int,
    LopNrKund int,
    Namn varchar(60),
    Adress varchar(60),
    PostNr varchar(10),
    Ort varchar(40),
    Telefon varchar(30),
    Epost varchar(80)
)
GO

-- Which customer a sold (LopNrVF) or returned (LopNrVA) line was registered to.
CREATE TABLE KundStat (
    LopNr int,
    LopNrKund int,
    LopNrVF int,
    LopNrVA int
)
GO

-- ---- Sales -----------------------------------------------------------------------------

-- Sold lines. Varuaterkop (returned lines) has exactly the same columns in the same
-- order: the sales export joins the two with UNION. ForsNr -1 marks invoiced sales.
-- NettoBelopp and MomsBelopp are per unit.
CREATE TABLE Varuforsalj (
    LopNr int,
    ForsNr int,
    TerminalID int,
    Datum datetime,
    SaldDatum datetime,
    Klockslag varchar(5),
    Varukod varchar(20),
    Varugrupp int,
    Pkop varchar(60),
    Qty int,
    NettoBelopp money,
    MomsBelopp money,
    Sign varchar(6)
)
GO

CREATE TABLE Varuaterkop (
    LopNr int,
    ForsNr int,
    TerminalID int,
    Datum datetime,
    SaldDatum datetime,
    Klockslag varchar(5),
    Varukod varchar(20),
    Varugrupp int,
    Pkop varchar(60),
    Qty int,
    NettoBelopp money,
    MomsBelopp money,
    Sign varchar(6)
)
GO

-- Decimal quantities of sold (LopNrVf) or returned (LopNrVa) lines.
CREATE TABLE VaruForsDecimal (
    LopNr int,
    LopNrVf int,
    LopNrVa int,
    Antal decimal(18,3)
)
GO

CREATE TABLE RabattTyp (
    LopNr int,
    Namn varchar(40)
)
GO

-- Discounts of a line (LopNrVF holds the line's LopNr, sold or returned).
CREATE TABLE VaruForsRab (
    LopNr int,
    ForsNr int,
    LopNrVF int,
    RabTyp int,
    Rabatt money
)
GO

-- Price adjustments that lowered the day's sales.
CREATE TABLE VaruJusterat (
    LopNr int,
    TerminalID int,
    Datum datetime,
    Klockslag varchar(5),
    Varukod varchar(20),
    Varugrupp int,
    Qty int,
    NettoBelopp money,
    MomsBelopp money
)
GO

-- ---- Payments and cash -----------------------------------------------------------------

-- Ticket and cash records: Status 'C'/'G' gift card (BioCheck), 'R' optional means
-- (Rekvis), 'O' with BioTyp 'AVR' cash rounding (Rekvis), 'U' change fund (UttagKassa).
CREATE TABLE KassaBilj (
    ID int,
    TerminalID int,
    Datum datetime,
    SaldTid varchar(5),
    SalongNr int,
    Status char(1),
    BioTyp varchar(10),
    BioCheck money,
    Rekvis money,
    UttagKassa money,
    Sign varchar(6)
)
GO

CREATE TABLE Forsalj (
    LopNr int,
    TerminalID int,
    Datum datetime,
    SaldTid varchar(5),
    SalongNr int,
    Status char(1),
    BioTyp varchar(10),
    BioCheck money,
    Rekvis money,
    UttagKassa money,
    Sign varchar(6)
)
GO

CREATE TABLE UttagKassa (
    LopNr int,
    TerminalID int,
    Datum datetime,
    Klockslag varchar(5),
    Sign varchar(6),
    Belopp money
)
GO

-- Card payments: Status 'AA' approved.
CREATE TABLE KB_KortTrans (
    LopNr int,
    ForsNr int,
    TerminalID int,
    Datum datetime,
    Status varchar(2),
    KortTyp int,
    Belopp money
)
GO

CREATE TABLE KB_KortKundRef (
    LopNr int,
    ForsNr int,
    Ref varchar(100)
)
GO

CREATE TABLE KB_TransDricks (
    LopNr int,
    ForsNr int,
    TerminalID int,
    Datum datetime,
    Belopp money
)
GO

-- Credit notes taken in payment (Status 'A').
CREATE TABLE Tillgodokvitton (
    LopNr int,
    KvittoNr int,
    Datum datetime,
    Status char(1),
    Belopp money
)
GO

CREATE TABLE ValutaTrans (
    LopNr int,
    ForsNr int,
    ValutaStr varchar(3),
    Kurs decimal(18,4),
    Belopp money
)
GO

-- Drawer openings without a sale.
CREATE TABLE KLUT (
    LopNr int,
    TerminalID int,
    Datum datetime,
    Tid varchar(5),
    Sign varchar(6)
)
GO

-- ---- Receipts: control unit, copies, tables --------------------------------------------

-- Code holds the key version and the signature separated by ';'. Kopia 'J' for a copy.
CREATE TABLE ForsControl (
    LopNr int,
    ForsNr int,
    TerminalID int,
    TransID int,
    Kopia char(1),
    Code varchar(200)
)
GO

CREATE TABLE ForsControlFU (
    LopNr int,
    LopNr_FC int,
    LopNr_FU int
)
GO

CREATE TABLE FiscalUnit (
    LopNr int,
    SN varchar(30)
)
GO

CREATE TABLE ForsKopiaUt (
    LopNr int,
    ForsNr int,
    Datum datetime,
    Klockslag varchar(5)
)
GO

CREATE TABLE ForsDigital (
    LopNr int,
    ForsNr int,
    OriginalCopy int
)
GO

CREATE TABLE ForsBord (
    LopNr int,
    ForsNr int,
    BordsID varchar(20)
)
GO

-- ---- Invoices --------------------------------------------------------------------------

-- Status 'OB' open, 'BE' paid, 'KF' credit invoice (KreditLopNr: the credited invoice).
-- No Adress, PostNr, Ort, OrgNr, Referens, Namn or Epost here: the invoice head reads
-- those as the customer's and the contact's.
CREATE TABLE Faktura (
    LopNr int,
    Nr int,
    LopNrKund int,
    TerminalID int,
    Datum datetime,
    FDatum datetime,
    Status varchar(2),
    KreditLopNr int,
    OrderNr varchar(20),
    OrderNetto money,
    Moms money,
    OresAvr money,
    ExpAvgift money,
    AttBetala money,
    Fakturerad char(1),
    Utskriven char(1),
    Export char(1)
)
GO

-- Rabatt is a text: an amount, or a percentage written between '%' signs ('%10%').
CREATE TABLE FakturaRader (
    LopNr int,
    LopNrFaktura int,
    Varukod varchar(20),
    ArtikelNr varchar(30),
    Benamning varchar(80),
    Varugrupp int,
    Antal decimal(18,2),
    APris money,
    Rabatt varchar(10),
    Netto money,
    Moms money
)
GO

CREATE TABLE FakturaKundLev (
    LopNr int,
    LopNrFakt int,
    LopNrKundKontakt int
)
GO

-- ---- Event history and article registrations -------------------------------------------

CREATE TABLE HistorikData (
    LopNr int,
    Handelse varchar(100)
)
GO

CREATE TABLE Historik (
    LopNr int,
    LopNrData int,
    TerminalID int,
    Datum datetime,
    Klockslag varchar(5),
    Status int,
    AnvID int,
    Amount decimal(18,2),
    Amount2 decimal(18,2),
    Amount3 decimal(18,2)
)
GO

-- TransTyp 1 registered, 2 deleted, 3 changed, 4 moved; Origin 1 sale, 2 or 3 parked sale.
CREATE TABLE HistorikArtikel (
    ID int,
    TransTyp int,
    Origin int,
    Varukod varchar(20),
    GruppID int,
    Antal decimal(18,3),
    EnhetsPris money,
    Pris money,
    Vat decimal(18,2),
    Rabatt money,
    RabattTyp int,
    TidPunkt datetime,
    TerminalID int,
    Sign varchar(6),
    NotaNamn varchar(40)
)
GO

CREATE TABLE HistorikArtikelPrev (
    ID int,
    idHistorikArtikel int,
    Antal decimal(18,3),
    GruppID int,
    Rabatt money,
    RabattTyp int,
    Pris money,
    EnhetsPris money,
    Vat decimal(18,2),
    TidPunkt datetime,
    NotaNamn varchar(40)
)
GO

-- Pro-forma receipts (TransTyp 3) and their lines.
CREATE TABLE HistorikKvitto (
    ID int,
    TransTyp int,
    LopNrFu int,
    TidPunkt datetime,
    TerminalID int,
    Sign varchar(6),
    NotaNamn varchar(40),
    Belopp money,
    Rabatt money
)
GO

CREATE TABLE HistorikKvittoRader (
    ID int,
    IDKvitto int,
    Varukod varchar(20),
    GruppID int,
    Textrad varchar(60),
    Antal decimal(18,3),
    EnhetsPris money,
    Pris money,
    Vat decimal(18,2),
    Rabatt money,
    RabattTyp int,
    Tidpunkt datetime
)
GO

-- ---- Day reports -----------------------------------------------------------------------

-- Funktion: kind ('X' or 'Z'); report number; last receipt covered. Rubrik: the report
-- date, Rubrik2: the terminal id, both as texts.
CREATE TABLE DagsRapport (
    LopNr int,
    Funktion char(20),
    Rubrik char(50),
    Rubrik2 char(50),
    Datum char(10),
    Tid char(5),
    Sign char(6),
    TerminalID int
)
GO

CREATE UNIQUE INDEX XKDagsRapport ON DagsRapport (LopNr)
GO

CREATE TABLE DagsRapportRader (
    LopNr int NOT NULL,
    LopNrRad int,
    VardeTyp int,
    Varde decimal(18,2),
    Note varchar(60)
)
GO

CREATE UNIQUE INDEX XKDagsRapportRader ON DagsRapportRader (LopNr)
GO

-- Typ 1 main group total (Extra: group name); 2 and 4 VAT added, 3 and 5 VAT
-- subtracted (Extra: the rate).
CREATE TABLE DagsRapportRaderBelopp (
    LopNr int,
    LopNrRad int,
    Typ int,
    Extra varchar(40),
    Varde decimal(18,2)
)
GO

CREATE TABLE DagsAvslutZNr (
    LopNr int,
    TerminalID int,
    RegDatum datetime,
    ZNr int
)
GO

-- ---- Serial-numbered items and service -------------------------------------------------

-- CoAdr: the service-book transfer mark.
CREATE TABLE SaljHistorikUnik (
    LopNr int,
    LopNrUnik int,
    LopNrKund int,
    ForsNr int,
    InkopDatum datetime,
    InkopKl varchar(5),
    CoAdr varchar(20)
)
GO

CREATE TABLE ServiceOrder (
    LopNr int,
    LopNrKund int,
    Marke varchar(40),
    Tillverknr varchar(40),
    FardigDatum datetime
)
GO

CREATE TABLE ServiceOrderRader (
    LopNrSo int,
    AntalStr varchar(10),
    Artikel varchar(60),
    Pris money
)
GO

CREATE TABLE UtokadService (
    LopNr int,
    LopNrSO int
)
GO

CREATE TABLE USHistorik (
    LopNr int,
    LopNrUSSO int,
    Datum datetime,
    Tid varchar(5),
    Utfort varchar(100)
)
GO

-- ---- People counter --------------------------------------------------------------------

CREATE TABLE PC_Date (
    LopNr int,
    Datum datetime
)
GO

CREATE TABLE PC_Values (
    PCD_LopNr int,
    Hour int,
    Value int,
    UnitID int
)
GO

-- ---- Indexes the exports' look-ups rely on ----------------------------------------------

CREATE INDEX Varuforsalj_ForsNr ON Varuforsalj (ForsNr)
GO
CREATE INDEX Varuforsalj_Datum ON Varuforsalj (Datum)
GO
CREATE INDEX Varuforsalj_Varukod ON Varuforsalj (Varukod)
GO
CREATE INDEX Varuaterkop_ForsNr ON Varuaterkop (ForsNr)
GO
CREATE INDEX Varuaterkop_Datum ON Varuaterkop (Datum)
GO
CREATE INDEX Varuaterkop_Varukod ON Varuaterkop (Varukod)
GO
CREATE INDEX Konfektyr_Varukod ON Konfektyr (Varukod)
GO
CREATE INDEX VaruForsRab_ForsNr ON VaruForsRab (ForsNr)
GO
CREATE INDEX VaruForsDecimal_LopNrVf ON VaruForsDecimal (LopNrVf)
GO
CREATE INDEX VaruForsDecimal_LopNrVa ON VaruForsDecimal (LopNrVa)
GO
CREATE INDEX KundStat_LopNrVF ON KundStat (LopNrVF)
GO
CREATE INDEX KassaBilj_SalongNr ON KassaBilj (SalongNr)
GO
CREATE INDEX Forsalj_SalongNr ON Forsalj (SalongNr)
GO
CREATE INDEX KB_KortTrans_ForsNr ON KB_KortTrans (ForsNr)
GO
CREATE INDEX ForsControl_ForsNr ON ForsControl (ForsNr)
GO
CREATE INDEX Historik_Datum ON Historik (Datum)
GO
CREATE INDEX DagsRapportRader_LopNrRad ON DagsRapportRader (LopNrRad)
GO
CREATE INDEX Tillgodokvitton_KvittoNr ON Tillgodokvitton (KvittoNr)
GO
CREATE INDEX VaruJusterat_Datum ON VaruJusterat (Datum)
GO
CREATE INDEX HistorikArtikel_TidPunkt ON HistorikArtikel (TidPunkt)
GO
-- The journal's per-receipt look-ups: control rows with their control unit, copies, digital
-- receipts, tables, foreign currency, line discounts by line.
CREATE INDEX ForsControlFU_LopNr_FC ON ForsControlFU (LopNr_FC)
GO
CREATE INDEX ForsKopiaUt_ForsNr ON ForsKopiaUt (ForsNr)
GO
CREATE INDEX ForsDigital_ForsNr ON ForsDigital (ForsNr)
GO
CREATE INDEX ForsBord_ForsNr ON ForsBord (ForsNr)
GO
CREATE INDEX ValutaTrans_ForsNr ON ValutaTrans (ForsNr)
GO
CREATE INDEX VaruForsRab_LopNrVF ON VaruForsRab (LopNrVF)
GO
