-- The statement texts the exports send to the shop database, with sample values pasted in
-- where a routine pastes its own. One statement per block, blocks separated by a blank line,
-- each named by its "-- " line. Run in order by host_statements_test.

-- flat-file exports: company
Select * from Foretag

-- item export
select * from konfektyr k, vargrupp v, Levreg L where v.gruppid=k.varugrupp and L.LopNr=K.LevID
and (k.momskod <> -1 or k.momskod = null) 
and L.notering Like('%1%')
order by k.Varugrupp, k.varukod, k.Varubeskrivning

-- item export
Select Count(*) Antal from LevRegMarginal where LopNrLevReg = 12

-- item export
Select Marginal from LevRegMarginal where LopNrLevReg = 12

-- item export
Select * from KonfektyrBarcode where Varukod='1'

-- item export
SELECT Saldo from KonfektyrDecSaldo where Varukod = '1'

-- item export
Select * from KonfektyrExtra where Varukod='1'

-- item export
Select * from KonfektyrUpplys where Varukod='1'

-- item export
Select * from KonfektyrInnehall where Varukod='1'

-- item export
SELECT Sum(Antal) Antal from VaruForsDecimal where LopNrVf in (Select LopNr from Varuforsalj Where varukod='1')

-- item export
SELECT IsNull(Sum(Qty),0) Antal  from VaruForsalj where varukod='1'
And (Select Count(*) from VaruForsDecimal where LopNrVf = Varuforsalj.LopNr)=0

-- item export
SELECT Sum(Antal) Antal from VaruForsDecimal where LopNrVa in (Select LopNr from VaruAterkop Where varukod='1')

-- item export
SELECT IsNull(Sum(Qty),0) Antal  from VaruAterkop where varukod='1'
And (Select Count(*) from VaruForsDecimal where LopNrVa = VaruAterkop.LopNr)=0

-- item export
SELECT PrisLapp from PrisLappKonfektyr where Varukod = '1'

-- item export
Select Count(*) Antal from Konfektyr_Andrad where Varukod='1'

-- item export
Select * from Konfektyr_Andrad where Varukod='1'

-- sales export
Select 0 as TYP, VF.*, VFR.Rabatt, V.*, K.*
, KVF.*
, LRVF.*
From Varuforsalj VF
Left outer join Vargrupp V on (V.GruppID = VF.Varugrupp)
Left outer join Konfektyr K on (K.Varukod = VF.Varukod)
Left outer join VaruForsRab VFR on (VFR.ForsNr = VF.ForsNr and VFR.LopNrVF = VF.LopNr)
Left outer join KundStat KSVF on (KSVF.LopNrVF = VF.LopNr) 
Left outer join Kundregister KVF on (KVF.LopNr = KSVF.LopNrKund)
Left outer join LevReg LRVF on (LRVF.LopNr = K.LevID)
Where VF.Datum >='1' and VF.Datum <='1'
And VF.TerminalID =1
And (V.Text)
Union Select 1 as TYP, VA.*, VFA.Rabatt, VGA.*, KA.*
,KVA.*
, LRVA.*
from Varuaterkop VA
Left outer join Vargrupp VGA on (VGA.GruppID = VA.Varugrupp)
Left outer join Konfektyr KA on (KA.Varukod = VA.Varukod)
Left outer join VaruForsRab VFA on (VFA.ForsNr = VA.ForsNr and VFA.LopNrVF = VA.LopNr)
Left outer join KundStat KSVA on (KSVA.LopNrVA = VA.LopNr)
Left outer join Kundregister KVA on (KVA.LopNr = KSVA.LopNrKund)
Left outer join LevReg LRVA on (LRVA.LopNr = KA.LevID)
Where VA.Datum >='1' and VA.Datum <='1'
And VA.TerminalID =1
And (VGA.Text)
Order by TYP

-- sales per day
select V.GruppID, V.Text,V.Moms,V.Konto, (Sum(F.NettoBelopp*F.Qty)-(Sum(A.NettoBelopp*A.Qty)) ) Netto, (Sum(F.MomsBelopp*F.Qty)-(Sum(A.MomsBelopp*A.Qty)) ) Moms, F.Datum from Vargrupp V
Join Varuforsalj F on (F.Varugrupp = V.GRuppID  and F.ForsNr <> -1 and F.Datum >= '2024-01-01' and F.Datum <='2024-12-31')
Left outer Join Varuaterkop A on (A.Varugrupp = F.Varugrupp  and A.ForsNr <> -1 and A.Datum >= '2024-01-01' and A.Datum <='2024-12-31')
group by V.GruppID, V.Text,V.Moms,V.Konto, F.Datum
order by F.Datum, V.Text, Netto

-- sales per day
select V.GruppID, V.Text,V.Moms,V.Konto, L.Namn,L.Nr,L.Ort, (Sum(F.NettoBelopp*F.Qty)-(Sum(A.NettoBelopp*A.Qty)) ) Netto, (Sum(F.MomsBelopp*F.Qty)-(Sum(A.MomsBelopp*A.Qty)) ) Moms, F.Datum from Vargrupp V
Join Varuforsalj F on (F.Varugrupp = V.GRuppID  and F.Datum >= '2024-01-01' and F.Datum <='2024-12-31')
left outer Join Konfektyr K on(K.Varukod = F.Varukod)
left outer Join LevReg L on (L.LopNr = K.LevID)
Left outer Join Varuaterkop A on (A.Varugrupp = F.Varugrupp  and A.Varukod in (Select Varukod from Konfektyr where LevID = L.LopNr) and A.Datum >= '2024-01-01' and A.Datum <='2024-12-31')
group by V.GruppID, V.Text,V.Moms,V.Konto, L.Namn,L.Nr,L.Ort, F.Datum
order by F.Datum, V.Text, Netto

-- sales per day
select L.Namn,L.Nr,L.Ort, (Sum(F.NettoBelopp*F.Qty)-(Sum(A.NettoBelopp*A.Qty)) ) Netto, (Sum(F.MomsBelopp*F.Qty)-(Sum(A.MomsBelopp*A.Qty)) ) Moms, F.Datum from LevReg L
Join Konfektyr K on(K.LevID = L.LopNr)
Join Varuforsalj F on (F.Varukod=K.Varukod  and F.Datum >= '2024-01-01' and F.Datum <='2024-12-31')
Left outer Join Varuaterkop A on (A.Varukod in (Select Varukod from Konfektyr where LevID = L.LopNr)  and A.Datum >='2024-01-01' and A.Datum <='2024-12-31')
group by L.Namn,L.Nr,L.Ort, F.Datum
order by F.Datum, L.Namn, Netto

-- Visma Collector invoices
Select Count(*) Antal from Faktura F, KundRegister K where F.LopNr=1 And K.LopNr = F.LopNrKund

-- Visma Collector invoices
select FA.*, K.*, KK.*, KKK.Anteckning KundKat from Faktura FA
left outer join Kundregister K on (K.LopNr = FA.LopNrKund)
left outer join FakturaKundLev FKL on (FKL.LopNrFakt = FA.LopNr)
left outer join KundKontakter KK on (KK.LopNr = FKL.LopNrKundKontakt)
left outer join KundKategori KKK on (KKK.LopNr = K.KategoriLopNr)
Where FA.LopNr=12

-- Visma Collector invoices
Select Nr from Faktura where LopNr = 1

-- Visma Collector invoices
select FR.*, VG.*, K.Enhet from fakturaRader FR
Left outer join Vargrupp VG on (VG.GRuppID = FR.Varugrupp)
Left outer join Konfektyr K on (K.Varukod = FR.Varukod)
where FR.LopNrFaktura = 1

-- Extenda invoices
Select KtoExpAvg from Foretag

-- Extenda invoices
select * from Kundregister K, Faktura F where K.LopNr = F.LopNrKund 
And (
F.LopNr=12
OR
F.LopNr=13
)

-- Extenda invoices
select * from Kundregister K, Faktura F where K.LopNr = F.LopNrKund 
AND F.Datum >='2024-01-01'
And F.Datum <='2024-12-31'
And F.Fakturerad = 'J' 

-- Extenda invoices
Select * from Faktura where LopNr=12

-- Extenda invoices
Select * from KontoBenamning where Benamning Like('%" 2 "%') 

-- Extenda invoices
Select FR.*, V.IKONTO, V.Moms MomsRate from FakturaRader FR left outer join Vargrupp V on (V.GruppID = FR.Varugrupp) where FR.LopNrFaktura=1
Order by FR.LopNr

-- Extenda invoices
select Sum(FR.Netto) Netto, Sum(FR.Moms) VAT, IsNull(V.Moms, 0) Moms, IsNull(V.IKONTO, '') IKONTO  from fakturarader FR left outer join Vargrupp V on (V.GruppID = FR.Varugrupp) where FR.lopnrFaktura=1
Group by IsNull(V.Moms, 0), IsNull(V.IKONTO, '')
Order by IsNull(V.Moms, 0)

-- SAF-T header and master data
select * from VersionInfo order by programversion desc

-- SAF-T header and master data
Select * From Foretag

-- SAF-T header and master data
Select * from ForetagLevAdr

-- SAF-T header and master data
select Distinct(LopNrKund) from KundStat where LopNrVF in (select LopNr from Varuforsalj
WHERE Datum>='1'
AND Datum<='1'
)

-- SAF-T header and master data
Select Count(*) Antal from KundRegister where LopNr=1

-- SAF-T header and master data
Select * from Kundregister where LopNr=1

-- SAF-T header and master data
select K.ArtikelNr, K.VaruBeskrivning, k.VaruGrupp, KA.Datum from Konfektyr K
Left outer Join Konfektyr_Andrad KA on (KA.Varukod = K.Varukod)
where K.Varukod in (select Varukod from Varuforsalj
WHERE Datum>='1'
AND Datum<='1'
)
or K.Varukod in (select Varukod from VaruAterkop
WHERE Datum>='1'
AND Datum<='1'
)
order by K.VaruBeskrivning

-- SAF-T header and master data
select Distinct(KA.Text), KA.GruppID from Konfektyr K, VarGrupp KA
where (K.Varukod in (select Varukod from Varuforsalj
WHERE Datum>='2024-01-01'
AND Datum<='2024-12-31'
)
 or K.Varukod in (
select Varukod from VaruAterkop
WHERE Datum>='2024-01-01'
AND Datum<='2024-12-31'
) )
and KA.GruppID = K.Varugrupp
and KA.Forsaljning = 0
order by KA.Text

-- SAF-T header and master data
Select distinct TerminalID from VaruForsalj
Where Datum>='1'

-- SAF-T header and master data
Select distinct TerminalID from VaruAterkop 

-- SAF-T header and master data
Select distinct TerminalID from KassaBilj 

-- SAF-T header and master data
Select * from DagsRapport

-- SAF-T events and day reports
Select * from Historik H, HistorikData HD
Where H.Datum>='1'
AND H.Datum<='1'
AND HD.LopNr = H.LopNrData
And TerminalID = 1
Order by Datum, Klockslag

-- SAF-T events and day reports
Select * from Dagsrapport where (SubString(Funktion,1,1) = 'Z' or SubString(Funktion,1,1)= 'X') 
AND Rubrik>='1'
AND Rubrik<='1'
And Rubrik2='1'
Order by Datum, Tid

-- SAF-T events and day reports
Select * from DagsrapportRader where LopNrRad = 1
Order by VardeTyp

-- SAF-T events and day reports
Select Count(*) Antal from Faktura
Where Status = 'OB' or Status = 'KF' 

-- SAF-T events and day reports
select SUM(QTY) Antal, Sum(NettoBelopp*Qty) Netto, Sum(MomsBelopp*Qty) Moms, G.Text, F.Varugrupp from varuforsalj F, Vargrupp G where G.GRuppID=F.Varugrupp
And G.Forsaljning = 0
And Datum ='1'
and TerminalID=1
And Klockslag <='1'
And ForsNr <=1
And ForsNr <> -1
group by F.Varugrupp, G.Text
Order by G.Text

-- SAF-T events and day reports
select Sum(QTY) Antal, Sum(NettoBelopp*Qty) Netto, Sum(MomsBelopp*Qty) Moms from Varuaterkop
where Varugrupp = '1'
And Datum ='1'
and TerminalID=1
and ForsNr<>-1

-- SAF-T events and day reports
select Sum(Qty) Antal, Sum(NettoBelopp*Qty) Netto, Sum(MomsBelopp*Qty) Moms, G.Text, F.Varugrupp from VaruAterkop F, Vargrupp G where G.GRuppID=F.Varugrupp
And G.Forsaljning = 0
And Datum ='1'
And (Select Count(*) From VaruForsalj where Varugrupp=G.GruppID and datum='1'
and TerminalID=1
and ForsNr<>-1
And Klockslag <='1'
And ForsNr <=1
)=0
and TerminalID=1
and ForsNr<>-1
And Klockslag <='1'
And ForsNr <=1
group by F.Varugrupp, G.Text
Order by G.Text

-- SAF-T events and day reports
SELECT DISTINCT ForsNr from VaruForsalj
Where Datum='2024-03-01'
AND TerminalID=1
and ForsNr<>-1
And Klockslag <='18:00'
And ForsNr <=999999
UNION
SELECT DISTINCT ForsNr from VaruAterkop
Where Datum='2024-03-01'
AND TerminalID=1
and ForsNr<>-1
And Klockslag <='18:00'
And ForsNr <=999999

-- SAF-T events and day reports
select Count(*) Antal, ISNull(Sum(Belopp),0) Belopp from KB_TransDricks
Where Datum='1'
and TerminalID=1

-- SAF-T events and day reports
select SUM(QTY), Sum(NettoBelopp*Qty) Netto, Sum(MomsBelopp*Qty) Moms, G.Moms, G.Konto from varuforsalj F, Vargrupp G where G.GRuppID=F.Varugrupp
And G.Forsaljning = 0
And Datum ='1'
and TerminalID=1
And Klockslag <='1'
And ForsNr <=1
And ForsNr <> -1
group by G.Moms, G.Konto
Order by G.Moms

-- SAF-T events and day reports
select H.*, HD.Handelse from Historik H
Left outer join HistorikData HD on (HD.LopNr = H.LopNrData)
Where (H.Status = 2 or H.Status = 3)
AND Datum='1'
AND H.TerminalID=1
And H.Klockslag <='1'
Order by Klockslag ASC

-- SAF-T events and day reports
select Count(*) Antal, IsNull(Sum(Amount),0) Summa, IsNull(Amount2,0) Grupp from Historik where Status = 4
AND Datum='1'
AND TerminalID=1
And Klockslag <='1'
Group by Amount2

-- SAF-T events and day reports
select Count(*) Antal, IsNull( Sum( (V.NettoBelopp+V.MomsBelopp)*V.Qty),0) Summa, V.Varugrupp, VG.text from VaruJusterat V, VarGrupp VG
Where V.Datum='1'
AND V.TerminalID=1
And V.Klockslag <='1'
Group by V.Varugrupp, VG.Text

-- SAF-T cash transactions
select TerminalID, ForsNr, LopNr, Klockslag, datum, Pkop, qty, varukod, varugrupp, sign, nettobelopp, MomsBelopp, 0 As Status2 from varuforsalj 
where Datum >='1'
and Datum<='1'
and ForsNr <> -1 
AND TerminalID=1
union select TerminalID, ForsNr, LopNr, Klockslag, datum, Pkop, qty, varukod, varugrupp, sign, nettobelopp, MomsBelopp, 1 as Status2 from varuaterkop 
where Datum >='1'
and Datum<='1'
and ForsNr <> -1 
AND TerminalID=1
order by forsNr, LopNr

-- SAF-T cash transactions
Select IsNull(Sum(NettoBelopp*Qty),0) Netto, IsNull(Sum(MomsBelopp*Qty),0) Moms from Varuforsalj where ForsNr =1

-- SAF-T cash transactions
Select IsNull(Sum(NettoBelopp*Qty),0) Netto, IsNull(Sum(MomsBelopp*Qty),0) Moms from VaruAterkop where ForsNr =1

-- SAF-T cash transactions
Select LopNrKund from KundStat where LopNrVF in (select LopNr from Varuforsalj where ForsNr=1)

-- SAF-T cash transactions
Select ArtikelNr from Konfektyr where Varukod='1'

-- SAF-T cash transactions
Select Count(*) Antal from VaruForsDecimal where LopNrVf = 1

-- SAF-T cash transactions
Select Antal from VaruForsDecimal where LopNrVf = 12

-- SAF-T cash transactions
Select Count(*) Antal from VaruForsDecimal where LopNrVA = 12

-- SAF-T cash transactions
Select Antal from VaruForsDecimal where LopNrVA = 12

-- SAF-T cash transactions
Select * from VarGrupp where GruppID=1

-- SAF-T cash transactions
Select Count(*) Antal from VaruForsRab where ForsNr=12
And LopNrVF = 7

-- SAF-T cash transactions
Select * from VaruForsRab where ForsNr=12
And LopNrVF = 7

-- SAF-T cash transactions
Select IsNull(Sum(Rabatt),0) Rabatt from VaruForsRab where ForsNr=1

-- SAF-T cash transactions
Select IsNull(Sum(Rekvis),0) Rounding from Kassabilj where Status = 'O' 
And BioTyp = 'AVR' 
And SalongNr=1

-- SAF-T cash transactions
Select Code from ForsControl where ForsNr=12

-- SAF-T cash transactions
Select Count(*) Antal from ForsKopiaUt where ForsNr=1

-- SAF-T cash transactions
SELECT IsNull(SUM(NettoBelopp*Qty),0) NettoBelopp, IsNull(SUM(MomsBelopp*Qty),0) MomsBelopp From VaruForsalj
Where ForsNr = 12
And Varugrupp in (Select GruppID from vargrupp where Forsaljning=0) 

-- SAF-T cash transactions
SELECT IsNull(SUM(NettoBelopp*Qty),0) NettoBelopp, IsNull(SUM(MomsBelopp*Qty),0) MomsBelopp From VaruAterkop
Where ForsNr = 12
And Varugrupp in (Select GruppID from vargrupp where Forsaljning=0) 

-- SAF-T cash transactions
Select Count(*) Antal, IsNull(Sum(Belopp),0) Summa from KB_KortTrans where ForsNr=1
And Status = 'AA' 
And IsNull(KortTyp,0) > -2000

-- SAF-T cash transactions
Select Count(*) Antal, IsNull(Sum(BioCheck),0) Summa from KassaBilj where SalongNr=1
And (Status = 'C' or Status = 'G') 

-- SAF-T cash transactions
Select Count(*) Antal, IsNull(Sum(Rekvis),0) Summa from KassaBilj where SalongNr=1
And (Status = 'R') 

-- SAF-T cash transactions
Select Count(*) Antal, IsNull(Sum(Belopp),0) Summa from Tillgodokvitton where KvittoNr=1
And (Status = 'A') 

-- SAF-T cash transactions
SELECT Count(*) Antal, IsNull(SUM(NettoBelopp*Qty),0) NettoBelopp, Varugrupp From VaruForsalj
Where ForsNr = 1
And Varugrupp in (Select GruppID from vargrupp where Forsaljning=1) 
Group by Varugrupp

-- SAF-T cash transactions
select Sum(VF.NettoBelopp*VF.Qty) Netto, Sum(VF.MomsBelopp*VF.Qty) MomsBel, VG.Moms, VG.Konto from VaruForsalj VF, VarGrupp VG
where VG.GruppID = VF.Varugrupp
And ForsNr=1
Group by VG.Moms, VG.Konto
Order by VG.Moms

-- journal opening
Select Besk from KonfektyrBeskHist
Where varukod='1001'
And ( ('2024-03-01'<Datum) or ('2024-03-01'=Datum
And '14:05'<Tid) )
Order by ID ASC

-- journal opening
Select DLR from Foretag

-- journal opening
Select * from Anvandare where ID = 3

-- journal opening
Select distinct TerminalID from VaruForsalj

-- journal opening
select Namn, Ort, BesAdr, PostNr, OrgNr, LicensKodFaxmodul from Foretag

-- journal opening
Select top 1 AnvID from Historik H, HistorikData HD
Where HD.Lopnr = H.LopNrData
And H.Status = 14
And H.TerminalID = 1
And HD.Handelse = 'XMLJournal'
order by H.LopNr Desc

-- journal opening
select * from Settings where No = 418
And terminalID = 1

-- journal opening
select Top 1 F.*, FCU.*, FU.SN From ForsControl F
Left outer join ForsControlFU FCU on (FCU.LopNr_FC = F.LopNr)
Left outer join FiscalUnit FU on (FU.LopNr = FCU.LopNr_FU)
Where TerminalID = 1 and ForsNr in (Select Forsnr from Varuforsalj where Datum >= '2024-01-01' and Datum <= '2024-12-31')
Order by F.LopNr desc

-- journal register events
select H.LopNr, H.Datum, H.Klockslag, H.TerminalID, A.Sign from Historik H
Left outer join Anvandare A on (A.ID = H.AnvID)
Where  H.Status=15 and H.LopNrdata in (Select LopNr from HistorikData where Handelse = 'Start')
And H.Datum >= '2024-01-01' and H.Datum <= '2024-12-31'
order by H.LopNr asc

-- journal register events
select HD.Handelse, H.LopNr, H.Datum, H.Klockslag, H.TerminalID,  A.Sign from Historik H
Left outer join Anvandare A on (A.ID = H.AnvID)
Left outer join HistorikData HD on (HD.LopNr = H.LopNrData)
Where  H.Status=2
And H.Datum >= '2024-01-01' and H.Datum <= '2024-12-31'
order by H.LopNr asc

-- journal register events
select * From KLUT
Where Datum >= '1' And Datum <= '1'
order by LopNr asc

-- journal register events
select HD.Handelse, H.LopNr, H.Datum, H.Klockslag, H.TerminalID, H.Amount, H.Amount2, A.Sign from Historik H
Left outer join Anvandare A on (A.ID = H.AnvID)
Left outer join HistorikData HD on (HD.LopNr = H.LopNrData)
Where  H.Status=4
And H.Datum >= '2024-01-01' and H.Datum <= '2024-12-31'
order by H.LopNr asc

-- journal register events
select HD.Handelse, H.LopNr, H.Datum, H.Klockslag, H.TerminalID, H.Amount, H.Amount2, H.Amount3, A.Sign, VG.*, K.ArtikelNr, K.VaruBeskrivning, VG.Text from Historik H
Left outer join Anvandare A on (A.ID = H.AnvID)
Left outer join HistorikData HD on (HD.LopNr = H.LopNrData)
Left outer join Vargrupp VG on (VG.GruppID = CAST(H.Amount3 as INT))
Left outer join Konfektyr K on (K.Varukod = CAST(Cast(H.Amount as INT) as CHAR))
Where  H.Status=16
And HD.Handelse = 'StallaPrisforfragan' 

-- journal register events
select * from Forsalj where Status = 'U' 
And Datum >= '1' and Datum <= '1'
order by LopNr asc

-- journal register events
select * from KassaBilj where Status = 'U' 
And Datum >= '2024-01-01' and Datum <= '2024-12-31'
order by ID asc

-- journal register events
select * from UttagKassa 
Where Datum >= '1' and Datum <= '1'
order by LopNr asc

-- journal article registrations
Select HA.*, K.ArtikelNr, K.VaruBeskrivning, K.Enhet, G.Text from HistorikArtikel HA 
Left outer join Konfektyr K on (K.Varukod = HA.Varukod)
Left outer join Vargrupp G on (G.GruppID = HA.GruppID)
where HA.TransTyp = 1 and HA.Origin = 1 
And HA.TidPunkt >= '1 00:00:00'
And HA.TidPunkt <= '1 23:59:59'
order by Ha.ID

-- journal article registrations
Select HA.*, HP.Antal as prevAntal, HP.GruppID as prevGruppID, HP.Rabatt as prevRabatt, HP.RabattTyp as prevRabattTyp,
HP.Pris as prevPris, HP.Enhetspris as prevEnhetsPris, HP.Vat as prevVat, HP.TidPunkt as prevTidpunkt
, K.ArtikelNr, K.VaruBeskrivning, K.Enhet, G.Text from HistorikArtikel HA
Left outer join Konfektyr K on (K.Varukod = HA.Varukod)
Left outer join Vargrupp G on (G.GruppID = HA.GruppID)
Left outer join HistorikArtikelPrev HP on (HP.idHistorikArtikel = HA.ID)
where HA.TransTyp = 3 and HA.Origin = 1
And HA.TidPunkt >= '2024-01-01 00:00:00'
And HA.TidPunkt <= '2024-12-31 23:59:59'
order by HA.ID

-- journal article registrations
Select HA.*, HP.Antal as prevAntal, HP.GruppID as prevGruppID, HP.Rabatt as prevRabatt, HP.RabattTyp as prevRabattTyp,
HP.Pris as prevPris, HP.Enhetspris as prevEnhetsPris, HP.Vat as prevVat, HP.TidPunkt as prevTidpunkt, HP.NotaNamn as PrevNotaNamn
, K.ArtikelNr, K.VaruBeskrivning, K.Enhet, G.Text from HistorikArtikel HA
Left outer join Konfektyr K on (K.Varukod = HA.Varukod)
Left outer join Vargrupp G on (G.GruppID = HA.GruppID)
Left outer join HistorikArtikelPrev HP on (HP.idHistorikArtikel = HA.ID)
where HA.TransTyp = 3 and (HA.Origin = 2 or HA.Origin = 3)
And HA.TidPunkt >= '2024-01-01 00:00:00'
And HA.TidPunkt <= '2024-12-31 23:59:59'
order by HA.ID

-- journal article registrations
Select HA.*, K.ArtikelNr, K.VaruBeskrivning, K.Enhet, G.Text, HP.Notanamn as prevNotanamn from HistorikArtikel HA 
Left outer join Konfektyr K on (K.Varukod = HA.Varukod)
Left outer join Vargrupp G on (G.GruppID = HA.GruppID)
Left outer join HistorikArtikelPrev HP on (HP.idHistorikArtikel = HA.ID)
where HA.TransTyp = 4 and (HA.Origin = 2 or HA.Origin = 3) 
And HA.TidPunkt >= '2024-01-01 00:00:00'
And HA.TidPunkt <= '2024-12-31 23:59:59'
order by HA.ID

-- journal article registrations
Select * from HistorikKvitto HK, FiscalUnit FU where HK.TransTyp = 3
And FU.LopNr = HK.LopNrFu
And HK.TidPunkt >= '2024-01-01 00:00:00'
And HK.TidPunkt <= '2024-12-31 23:59:59'

-- journal article registrations
Select HKR.*, K.ArtikelNr, K.VaruBeskrivning, K.Enhet, G.Text from HistorikKvittoRader HKR
Left outer join Konfektyr K on (K.Varukod = HKR.Varukod)
Left outer join Vargrupp G on (G.GruppID = HKR.GruppID)
where HKR.IDKvitto= 1
Order by HKR.ID

-- journal receipts
select TerminalID, ForsNr, LopNr, Klockslag, datum, Pkop, qty, varukod, varugrupp, sign, nettobelopp, MomsBelopp, 0 As Status2 from Varuforsalj
where Datum >='2024-01-01'
and Datum<='2024-12-31'
and ForsNr <> -1 
And Varugrupp in (Select GruppID from vargrupp where Forsaljning=0) 
And (Select Count(*) from ForsControl where ForsNr = Varuforsalj.ForsNr and Kopia = 'J' )>0
union select TerminalID, ForsNr, LopNr, Klockslag, datum, Pkop, qty, varukod, varugrupp, sign, nettobelopp, MomsBelopp, 1 As Status2 from Varuaterkop
where Datum >='2024-01-01'
and Datum<='2024-12-31'
and ForsNr <> -1 
And (Select Count(*) from ForsControl where ForsNr = Varuaterkop.ForsNr and Kopia = 'J' )>0
order by forsNr, LopNr

-- journal receipts
select FC.TransID, FC.Code, Fu.SN from ForsControl FC
Left outer join ForsControlFU FUC on (FUC.LopNr_FC = FC.LopNr)
left outer join FiscalUnit FU on (FU.LopNr = FUC.LopNr_FU)
where FC.ForsNr = 12
And FC.Kopia = 'N' 

-- journal receipts
Select Count(*) Antal from ForsBord where ForsNr = 12

-- journal receipts
Select BordsID from ForsBord where ForsNr = 12

-- journal receipts
select TerminalID, LopNr, Klockslag, datum, Pkop, qty, varukod, varugrupp, sign, nettobelopp, MomsBelopp, 0 As Status2 from varuforsalj 
where Datum >='2024-01-01'
and Datum<='2024-12-31'
and ForsNr =12
And (Varugrupp in (Select GruppID from vargrupp where Forsaljning=0) or Varugrupp = -1)
union select TerminalID, LopNr, Klockslag, datum, Pkop, qty, varukod, varugrupp, sign, nettobelopp, MomsBelopp, 1 as Status2 from varuaterkop 
where Datum >='2024-01-01'
and Datum<='2024-12-31'
and ForsNr =12
And (Varugrupp in (Select GruppID from vargrupp where Forsaljning=0) or Varugrupp = -1)
order by LopNr

-- journal receipts
Select Varubeskrivning, ArtikelNr, Enhet from Konfektyr where Varukod = '1'

-- journal receipts
Select Text, Moms from VarGrupp where GruppID = 3

-- journal receipts
Select Text,Moms from VarGrupp where GruppID = 3

-- journal receipts
Select Count(*) Antal from VaruForsDecimal where LopNrVf = 12

-- journal receipts
Select Count(*) Antal from VaruForsRab where ForsNr = 12 And LopNrVF = 7

-- journal receipts
select VFR.Rabatt, RT.Namn from VaruForsRab VFR
Left outer join RabattTyp RT on (RT.LopNr = VFR.RabTyp)
where VFR.LopNrVF = 7

-- journal receipts
Select * from ValutaTrans where ForsNr = 1 And ValutaStr <> 'SEK' 

-- journal receipts
Select Count(*) Antal from ForsDigital where ForsNr = 1
And OriginalCopy = 0

-- journal receipts
Select ZNr from DagsAvslutZNr
Where RegDatum = '2024-03-01'
And TerminalID = 1

-- journal day reports
Select * from Dagsrapport where SubString(Funktion,1,1) = 'X' 

-- journal day reports
Select * from Dagsrapport where SubString(Funktion,1,1) = 'Z' 

-- journal day reports
Select VardeTyp, Varde, Note from Dagsrapportrader where LopNrRad = 1
And VardeTyp <> 3800
Order by LopNr

-- journal day reports
Select RekvisTxt from System

-- journal day reports
Select Varde, Note from Dagsrapportrader where LopNrRad = 1
And VardeTyp = 3800
Order by LopNr

-- journal day reports
Select Varde, Extra from DagsRapportRaderBelopp where LopNrRad = 1
And Typ = 1
Order by LopNr

-- journal day reports
Select Varde, Extra from DagsRapportRaderBelopp where LopNrRad = 1 And (Typ = 2 or Typ = 3 or Typ = 4 or Typ = 5)

-- Purply receipts
Select Distinct(ForsNr) ForsNr from Varuforsalj where SaldDatum >= '1' and SaldDatum <= '1'
And ForsNr > 0
Order by ForsNr

-- Purply receipts
Select Count(*) antal from Varuforsalj where ForsNr = 12

-- Purply receipts
 select Max(SaldDatum) SaldDatum, Max(Klockslag) Klockslag from varuforsalj where ForsNr = 12

-- Purply receipts
 select Max(SaldDatum) SaldDatum, Max(Klockslag) Klockslag from VaruAterkop where ForsNr = 12

-- Purply receipts
Select Count(*) Antal from KundStat where LopNrVf In (Select LopNr From Varuforsalj where ForsNr = 1)

-- Purply receipts
Select KundNr from KundRegister where LopNr = (Select Max(LopNrKund) from KundStat where LopNrVF in (Select LopNr from Varuforsalj where ForsNr = 1))

-- Purply receipts
select Ref from KB_KortKundRef where ForsNr = 12

-- Purply receipts
Select Sum(Rabatt) Rabatt from VaruForsRab where ForsNr = 12

-- Purply receipts
select IsNull(Sum(Rekvis),0) Avr from Forsalj where BioTyp = 'AVR' and SalongNr = 12

-- Purply receipts
select IsNull(Sum(Rekvis),0) Avr from KassaBilj where BioTyp = 'AVR' and SalongNr = 12

-- Purply receipts
Select Distinct(Sign) Sign from Varuforsalj where ForsNr = 12

-- Purply receipts
Select Count(*) Antal, IsNull(Sum(BioCheck),0) Summa from Forsalj where SalongNr=1
And (Status = 'C' or Status = 'G') 

-- Purply receipts
Select Count(*) Antal, IsNull(Sum(Rekvis),0) Summa from Forsalj where SalongNr=1
And (Status = 'R') 

-- Purply receipts
SELECT Count(*) Antal, IsNull(SUM(NettoBelopp*Qty),0) NettoBelopp, Varugrupp From VaruForsalj
Where ForsNr = 12
And Varugrupp in (Select GruppID from vargrupp where Forsaljning=1) 
Group by Varugrupp

-- Purply receipts
Select Count(*) Antal from Varuforsalj where ForsNr = 1

-- Purply receipts
Select Count(*) Antal from VaruAterkop where ForsNr = 1

-- service book store: an older store gets its description
CREATE TABLE [dbo].[Blankett](
           [LopNr] [int] IDENTITY(1,1) NOT NULL,
           [Namn] [VARCHAR](50)
) ON [PRIMARY]

-- service book store: an older store gets its description
Alter table Blankett Add Beskrivning VARCHAR(50)

-- service book store: an older store gets its description
Drop table Blankett

-- service book store: created when missing
CREATE TABLE [dbo].[Blankett](
           [LopNr] [int] IDENTITY(1,1) NOT NULL,
           [Namn] [VARCHAR](50),
           [Beskrivning] [VARCHAR](50)
) ON [PRIMARY]

-- service book store: created when missing
CREATE INDEX [Blankett_1] ON [dbo].[Blankett] ([LopNr]) 

-- service book store: created when missing
CREATE TABLE [dbo].[BlankettIntervall](
           [LopNr] [int] IDENTITY(1,1) NOT NULL,
           [LopNr_Blankett] [int] NOT NULL,
           [Namn] [VARCHAR](20),
           [Extra1] [VARCHAR](20),
           [Extra2] [VARCHAR](20)
) ON [PRIMARY]

-- service book store: created when missing
CREATE INDEX [BlankettIntervall_1] ON [dbo].[BlankettIntervall] ([LopNr]) 

-- service book store: created when missing
CREATE TABLE [dbo].[BlankettFalt](
           [LopNr] [int] IDENTITY(1,1) NOT NULL,
           [Beskrivning] [VARCHAR](100),
           [Sortering] [INT]
) ON [PRIMARY]

-- service book store: created when missing
CREATE INDEX [BlankettFalt_1] ON [dbo].[BlankettFalt] ([LopNr]) 

-- service book store: created when missing
CREATE TABLE [dbo].[BlankettIntFalt](
           [LopNr_BlankettIntervall] [int] NOT NULL,
           [LopNr_BlankettFalt] [int] NOT NULL
) ON [PRIMARY]

-- service book store: created when missing
CREATE INDEX [BlankettIntFalt_1] ON [dbo].[BlankettIntFalt] ([LopNr_BlankettIntervall]) 

-- service book store: created when missing
CREATE TABLE [dbo].[BlankettVarde](
           [LopNr] [int] IDENTITY(1,1) NOT NULL,
           [LopNr_BlankettIntervall] [int] NOT NULL,
           [LopNr_BlankettFalt] [int] NOT NULL,
           [LopNr_KonfektyrUnik] [int] NOT NULL,
           [Varde1] [VARCHAR](50),
           [Varde2] [VARCHAR](50),
           [Sign] [VARCHAR](6),
           [Datum] [VARCHAR](10)
) ON [PRIMARY]

-- service book store: created when missing
CREATE INDEX [BlankettVarde_1] ON [dbo].[BlankettVarde] ([LopNr]) 

-- service book store: created when missing
Select Count(*) from Blankett

-- service book store: created when missing
Select Beskrivning from Blankett where 1 = 0

-- service book store: created when missing
Alter table BlankettVarde Add Central INT

-- service book store: created when missing
Update BlankettVarde Set Central = 0

-- service book store: created when missing
Select Central from BlankettVarde where 1 = 0

-- service book store
Delete from BlankettVarde where LopNr_KonfektyrUnik = 17

-- service book store
Insert into Blankett (Namn) Values('SERVICESCHEMA 1.0')

-- service book store
Select LopNr from Blankett where Namn = 'SERVICESCHEMA 1.0'

-- service book store
Insert into BlankettIntervall (LopNr_Blankett, Namn) Values(1,'Månad 1-3')

-- service book store
Insert into BlankettIntervall (LopNr_Blankett, Namn, Extra1, Extra2) Values(1,'Månad 12','1 år','eller 1500 km')

-- service book store
Select LopNr from BlankettIntervall where Namn = 'Månad 1-3'
And LopNr_Blankett = 1

-- service book store
Insert into BlankettFalt (Beskrivning, Sortering) Values('Kontroll av bromsar',0)

-- service book store
Select LopNr from BlankettFalt where Beskrivning = 'Kontroll av bromsar'

-- service book store
Insert into BlankettIntFalt  (LopNr_BlankettIntervall, LopNr_BlankettFalt) Values(1,1)

-- service book store
Insert into Blankett (Namn) Values('ZODARU E-BIKE')

-- service book store
Select LopNr from Blankett where Namn = 'ZODARU E-BIKE'

-- service book store
Select LopNr from BlankettIntervall where Namn = 'Månad 24'
And LopNr_Blankett = 2

-- service book store
Update Blankett set Beskrivning='Service för elcykel'
where LopNr=2

-- service book store
Select Count(*) Antal from Blankett where Namn = 'ZODARU E-BIKE'

-- service book store
Select LopNr from Blankett where Namn='ZODARU E-BIKE'

-- service book store
Select LopNr from BlankettIntervall where LopNr_Blankett =1

-- service book store
Select * from BlankettIntFalt where LopNr_BlankettIntervall = 1

-- service book store
Insert into BlankettVarde (LopNr_BlankettIntervall, LopNr_BlankettFalt, LopNr_KonfektyrUnik)
Values(1,1,17)

-- service book store
Update Blankett set Beskrivning = 'Service för elcykel'
Where Namn = 'ZODARU E-BIKE'

-- service book store
Insert into Blankett (Namn, Beskrivning) Values('CITY 2.0','Stadscykel')

-- service book store
Select Count(*) Antal from BlankettIntervall Where LopNr_Blankett =1
And Namn = 'Månad 12'

-- service book store
Update BlankettIntervall Set Extra1='1 år', Extra2= 'eller 1500 km'
where Namn = 'Månad 12'
And LopNr_Blankett = 1

-- service book store
Select Count(*) Antal from BlankettFalt Where Beskrivning = 'Kedja'

-- service book store
Insert into BlankettFalt (Beskrivning, Sortering) Values('Kedja',null)

-- service book store
Select Count(*) Antal from BlankettIntFalt where LopNr_BlankettIntervall=1
And LopNr_BlankettFalt=1

-- service book store
Select Count(*) Antal from BlankettVarde Where LopNr_BlankettIntervall = 1
And LopNr_BlankettFalt = 1
And LopNr_KonfektyrUnik = 17

-- service book store
Update BlankettVarde set Varde1='X',Varde2='Bytt kedja'
Where LopNr_BlankettIntervall = 1
And LopNr_BlankettFalt = 1
And LopNr_KonfektyrUnik = 17

-- service book store
Insert into BlankettVarde (LopNr_BlankettIntervall, LopNr_BlankettFalt, LopNr_KonfektyrUnik, Varde1, Varde2, Sign, Datum)
Values(1,1,17,'X','O''Brien & co','ANNA','2024-03-01')

-- service book store
Delete from BlankettFalt

-- service book window
Select LopNr, Namn, Beskrivning from Blankett where LopNr in (Select LopNr_Blankett from BlankettIntervall where LopNr In (Select LopNr_BlankettIntervall from BlankettVarde where LopNr_KonfektyrUnik=17) )

-- service book window
Select * from BlankettIntervall where LopNr_Blankett = 1
Order by LopNr

-- service book window
Select * from BlankettFalt BF, BlankettVarde BV, BlankettIntFalt BIF
where BIF.LopNr_BlankettIntervall = 1
And BF.LopNr = BIF.LopNr_BlankettFalt 
And BV.LopNr_BlankettFalt = BIF.LopNr_BlankettFalt 
And BV.LopNr_BlankettIntervall = BIF.LopNr_BlankettIntervall 
AND BV.LopNr_KonfektyrUnik = 17
Order by BF.Sortering

-- service book window
Update BlankettVarde Set Varde1='X'
, Varde2='Bytt kedja'
, Datum='2024-03-01'
, Sign='ANNA'
Where LopNr = 1

-- service book synchronisation
Select Beskrivning from Blankett

-- service book synchronisation
Select Count(Distinct LopNr_KonfektyrUnik) Antal from BlankettVarde where Central = 0

-- service book synchronisation
select Count(*) Antal from SaljHistorikUnik SU , KonfektyrUnik KU, Konfektyr K, KonfektyrSettings KS
where KU.LopNr = SU.LopNrUnik
And K.Varukod = KU.Varukod
AND KS.Varukod = K.Varukod and KS.no = 2 and KS.Value = 'J' 
And IsNull(SU.CoAdr,'') = '' 

-- service book synchronisation
select K.ArtikelNr, KU.Falt3, SU.InkopDatum, KU.LopNr LopNr_KonfektyrUnik, SU.LopNr LopNr_SU from SaljHistorikUnik SU , KonfektyrUnik KU, Konfektyr K, KonfektyrSettings KS
where KU.LopNr = SU.LopNrUnik
And K.Varukod = KU.Varukod
AND KS.Varukod = K.Varukod and KS.no = 2 and KS.Value = 'J' 
And IsNull(SU.CoAdr,'') = '' 

-- service book synchronisation
Update SaljHistorikUnik Set CoAdr = '2024-03-01'
Where LopNr = 5

-- service book synchronisation
Update SaljHistorikUnik Set CoAdr = 'E2024-03-01'
Where LopNr = 5

-- service book synchronisation
select BV.*, BF.Beskrivning FieldName, BI.Namn IntervallName, BF.Sortering, B.Namn SchemaNamn from BlankettVarde BV, BlankettFalt BF, BlankettIntervall BI, Blankett B
where BF.LopNr = BV.LopNr_BlankettFalt and BI.LopNr = BV.LopNr_BlankettIntervall
And BV.LopNr_KonfektyrUnik = 17
And B.LopNr = BI.LopNr_Blankett

-- service book synchronisation
Update BlankettVarde set Central = 1 where LopNr_KonfektyrUnik = 17

-- service book synchronisation
Select K.ArtikelNr, KU.Falt3 from Konfektyr K, KonfektyrUnik KU Where K.Varukod = KU.Varukod

-- service book synchronisation
Select Count(*) Antal from BlankettVarde

-- service book printout
Select LicensKodFaxmodul from Foretag

-- service book printout
Select Distinct Sign from BlankettVarde
Where LopNr_BlankettIntervall in (Select LopNr from BlankettIntervall where LopNr_Blankett=1)
And LopNr_KonfektyrUnik = 17

-- service book printout
Select Distinct Datum from BlankettVarde
Where LopNr_BlankettIntervall in (Select LopNr from BlankettIntervall where LopNr_Blankett=1)
And LopNr_KonfektyrUnik = 17

-- service book printout
select * from BlankettFalt BF where BF.LopNr in (Select LopNr_BlankettFalt from BlankettIntFalt
where LopNr_BlankettIntervall in (Select LopNr from BlankettIntervall where LopNr_Blankett =1 )
)
order by BF.Sortering

-- service book printout
Select Varde1, Varde2 from BlankettVarde
Where LopNr_BlankettIntervall=1
And LopNr_BlankettFalt = 1
And LopNr_KonfektyrUnik = 17

-- service book printout
Select Count(*) Antal from BlankettIntFalt
Where LopNr_BlankettIntervall=1
And LopNr_BlankettFalt = 1

-- people counter
select Count(Distinct UnitId ) Antal from PC_Values

-- people counter
IF EXISTS (select Case when (Grouping(Hour) = 1) then -1 else ISNull(Hour, 0) end as Hour, Sum(Value) as Total 
from PC_Values where PCD_LopNr in (Select LopNr from PC_Date where Datum = '2024-03-01') group by Hour with rollup) 
	select Case when (Grouping(Hour) = 1) then -1 else ISNull(Hour, 0) end as Hour, Sum(Value) as Total 
from PC_Values where PCD_LopNr in (Select LopNr from PC_Date where Datum = '2024-03-01' ) 
group by Hour with rollup order by Hour
else
select -2 as Hour

-- people counter
IF EXISTS (select Case when (Grouping(Hour) = 1) then -1 else ISNull(Hour, 0) end as Hour, Sum(Value) as Total, UnitID 
from PC_Values where PCD_LopNr in (Select LopNr from PC_Date where Datum = '2024-03-01') group by UnitID, Hour) 
	select Case when (Grouping(Hour) = 1) then -1 else ISNull(Hour, 0) end as Hour, Sum(Value) as Total, UnitID 
from PC_Values where PCD_LopNr in (Select LopNr from PC_Date where Datum = '2024-03-01' ) 
group by UnitID, Hour order by UnitID, Hour
else
select -2 as Hour

-- people counter
IF EXISTS (select Case when (Grouping(Hour) = 1) then -1 else ISNull(Hour, 0) end as Hour, Sum(Value) as Total 
from PC_Values where PCD_LopNr in (Select LopNr from PC_Date where Datum >= '2024-03-01' and Datum <= '2024-03-31') group by Hour with rollup) 
	select Case when (Grouping(Hour) = 1) then -1 else ISNull(Hour, 0) end as Hour, Sum(Value) as Total 
from PC_Values where PCD_LopNr in (Select LopNr from PC_Date where Datum >= '2024-03-01' and Datum <= '2024-03-31') 
group by Hour with rollup order by Hour
else
select -2 as Hour

-- people counter
IF EXISTS (select Case when (Grouping(Hour) = 1) then -1 else ISNull(Hour, 0) end as Hour, Sum(Value) as Total, UnitID 
from PC_Values where PCD_LopNr in (Select LopNr from PC_Date where Datum >= '2024-03-01' and Datum <= '2024-03-31') group by UnitID, Hour) 
	select Case when (Grouping(Hour) = 1) then -1 else ISNull(Hour, 0) end as Hour, Sum(Value) as Total, UnitID 
from PC_Values where PCD_LopNr in (Select LopNr from PC_Date where Datum >= '2024-03-01' and Datum <= '2024-03-31') 
group by UnitID, Hour order by UnitID, Hour
else
select -2 as Hour

-- people counter
Select Sum(Value) Total from PC_Values where PCD_LopNr in (Select LopNr from PC_Date where Datum = '2024-03-01')  

-- people counter
Select Sum(Value) Total, UnitID from PC_Values where PCD_LopNr in (Select LopNr from PC_Date where Datum = '2024-03-01')  
Group by UnitID

-- people counter
Select Sum(Value) Total from PC_Values where PCD_LopNr in (Select LopNr from PC_Date where Datum >= '2024-03-01' and Datum <= '2024-03-31')  

-- people counter
Select Sum(Value) Total, UnitID from PC_Values where PCD_LopNr in (Select LopNr from PC_Date where Datum >= '2024-03-01' and Datum <= '2024-03-31')  
Group By UnitID

-- SAF-T header and master data
Drop table DagsRapport

-- SAF-T header and master data
Drop table DagsRapportRader

-- SAF-T header and master data
Create Table DagsRapport (LopNr INT, Funktion CHAR(20), Rubrik CHAR(50), Rubrik2  CHAR(50), Datum CHAR(10), Tid CHAR(5), Sign CHAR(6), TerminalID INT )

-- SAF-T header and master data
CREATE UNIQUE INDEX XKDagsRapport ON DagsRapport
(
LopNr
)

-- SAF-T header and master data
Create Table DagsRapportRader (LopNr INT IDENTITY(1,1) NOT NULL, LopNrRad INT, VardeTyp INT, Varde Decimal(18,2) )

-- SAF-T header and master data
CREATE UNIQUE INDEX XKDagsRapportRader ON DagsRapportRader
(
LopNr
)

-- SAF-T header and master data
Select * from DagsRapport
