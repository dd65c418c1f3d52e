// The receipts of the journal: cash receipts (or training receipts, by the company's flag),
// copies, returns and copies of returns, one event each with the company, every line, the
// totals, the payments, VAT per rate and the control data.
#include "journal/receipt_reader.h"

namespace vandrel::journal {

namespace {

// Copy and ReturnCopy share one copy element, so the two are told apart only by the data
// WriteReceipt writes inside it. The return after the switch gives the cash element for any value
// outside the five cases.
const char* ModeElement(ReceiptMode mode) {
    switch (mode) {
        case ReceiptMode::Cash: return "Kassakvitto";
        case ReceiptMode::Copy:
        case ReceiptMode::ReturnCopy: return "KopiaAvKassakvitto";
        case ReceiptMode::Training: return "Ovningskvitto";
        case ReceiptMode::Return: return "Returkvitto";
    }
    return "Kassakvitto";
}

// Writes one sold-article element for a receipt line. Names and numbers pass through
// StripDisallowedChars, while code, type and unit are written as stored.
void WriteLine(JournalWriter& out, const JournalReceipt& r, const JournalReceiptLine& line) {
    out.Start("SaldArtikel");
    out.Element("IdentitetsbeteckningForRegistreringAvArtiklar", line.code);
    out.Element("TypAvArtikel", line.type);
    out.Element("NamnPaHuvudgrupp", StripDisallowedChars(line.groupName));
    out.Element("Artikelnummer", StripDisallowedChars(line.articleNumber));
    out.Element("Artikelnamn", StripDisallowedChars(line.articleName));
    out.Element("AntalAvSaldArtikel", AmountText(line.quantity));
    // The quantity-of-measure element is written empty for every line.
    out.Element("MangdAvSaldArtikel", "");
    out.Element("EnhetForViktLangdTidEllerVolym", line.unit);
    out.Element("PrisPerEnhet", AmountText(line.unitPrice));
    out.Element("PrisPaSaldArtikel", AmountText(line.amount));
    // The discount list is always opened and closed. It holds one discount only when
    // line.discount.units is nonzero, so a line without a discount gets an empty list.
    out.Start("RabatterPaSaldArtikelLISTA");
    if (line.discount.units != 0) {
        out.Start("RabattPaSaldArtikel");
        out.Element("BenamningPaRabatt", line.discountName);
        out.Element("RabattensBelopp", AmountText(line.discount));
        out.End("RabattPaSaldArtikel");
    }
    out.End("RabatterPaSaldArtikelLISTA");
    out.Element("MervardesskattesatsForSaldArtikel", AmountText(line.vatRate));
    out.Element("MervardesskattPaSaldArtikel", AmountText(line.vat));
    // Each line takes the receipt's time, so every line of a receipt carries the same registration
    // time.
    out.Element("ArtikelnsRegistreringstidpunkt", r.Time());
    out.End("SaldArtikel");
}

// Writes one event per receipt. The mode picks the outer element, which must be closed under the
// same name at the end. It also picks the time and number elements and which control-code elements
// appear. The order of the elements below is the order they are serialized in.
void WriteReceipt(JournalWriter& out, const JournalContext& ctx, ReceiptMode mode,
                  const JournalReceipt& r) {
    const char* element = ModeElement(mode);
    out.StartEvent();
    out.Start(element);
    out.Element("ForetagetsNamn", ctx.companyName);
    out.Element("OrganisationsnummerEllerPersonnummer", ctx.orgNumber);
    out.Element("DenAdressDarForsaljningSker", ctx.salesAddress);
    // Copies carry two times (the copy's print time and the original's) and two numbers. Returns
    // leave the original receipt's number empty. Training and cash receipts differ only in the
    // name of the number element.
    switch (mode) {
        case ReceiptMode::Copy:
        case ReceiptMode::ReturnCopy:
            out.Element("DatumOchKlockslagNarKvittoFramstalls", r.copyPrintTime);
            out.Element("DatumOchKlockslagNarOriginalkvittoFramstalldes", r.Time());
            out.Element("LopnummerForKvittokopia", r.copyNumberText);
            out.Element("LopnummerPaOriginalkvitto", r.numberText);
            break;
        case ReceiptMode::Return:
            out.Element("DatumOchKlockslagNarReturkvittoFramstalls", r.Time());
            out.Element("LopnummerForKassakvitto", r.numberText);
            out.Element("LopnummerForUrsprungligtKassakvitto", "");
            break;
        case ReceiptMode::Training:
            out.Element("DatumOchKlockslagNarKvittoFramstalls", r.Time());
            out.Element("LopnummerForOvningskvitto", r.numberText);
            break;
        case ReceiptMode::Cash:
            out.Element("DatumOchKlockslagNarKvittoFramstalls", r.Time());
            out.Element("LopnummerForKassakvitto", r.numberText);
            break;
    }
    out.Element("Kassabeteckning", TerminalText(r.terminal));
    out.Element("IdentitetsbeteckningPaParkering", StripDisallowedChars(r.tableId));

    out.Start("SaldaArtiklarLISTA");
    for (const JournalReceiptLine& line : r.lines) WriteLine(out, r, line);
    out.End("SaldaArtiklarLISTA");
    // The receipt-level discount list is always written empty; discounts appear only per line.
    out.Start("RabatterPaKvittonivaLISTA");
    out.End("RabatterPaKvittonivaLISTA");
    out.Element("TotaltRabattbeloppPaKvitto", AmountText(r.discountTotal));
    out.Element("TotaltForsaljningsbeloppISvenskaKronor", AmountText(r.salesTotal));

    out.Start("TotalaForsaljningsbeloppIUtlandskValutaLISTA");
    for (const auto& [currency, amount] : r.foreignCurrency) {
        out.Start("TotaltForsaljningsbeloppIUtlandskValuta");
        out.Element("UtlandskValuta", currency);
        out.Element("BeloppIUtlandskValuta", amount);
        out.End("TotaltForsaljningsbeloppIUtlandskValuta");
    }
    out.End("TotalaForsaljningsbeloppIUtlandskValutaLISTA");
    out.Element("MervardesskattPaForsaljningsbeloppet", AmountText(r.vatTotal));

    out.Start("TotalaForsaljningssummorPerBetalningsmedelLISTA");
    // Each payment means is written with NumberText, whereas the totals above use AmountText.
    for (const saft::TBetalsatt& means : r.payments) {
        out.Start("TotalForsaljningssummaPerBetalningsmedel");
        out.Element("Betalningsmedel", StripDisallowedChars(means.name));
        out.Element("ForsaljningssummaPerBetalningsmedel", NumberText(means.amount));
        out.End("TotalForsaljningssummaPerBetalningsmedel");
    }
    out.End("TotalaForsaljningssummorPerBetalningsmedelLISTA");
    // VAT per rate is written by the receipt's own vatRates, after the payments and before the
    // control data.
    r.vatRates.Write(out);

    // Only in the modes IsCopyMode accepts does the copy's own control code come first.
    if (IsCopyMode(mode)) out.Element("KontrollkodPaKopiaAvKassakvitto", r.copyControlCode);
    // Written only for electronic receipts, as an empty element whose name depends on whether the
    // mode is a copy mode.
    if (r.electronic)
        out.EmptyElement(IsCopyMode(mode) ? "ElektroniskKopiaAvKassakvitto" : "ElektronisktKassakvitto");
    out.Element("LopnummerForZdagrapportPaKvitto", r.zNumber);
    out.Element("TillverkningsnummerForKontrollenheten", r.controlUnitSerial);
    out.Element("TillverkningsnummerForKontrollsystemet", "");
    // Copy modes name the original receipt's control code. Training receipts get no control code
    // at all. Cash and return receipts get Kontrollkod. In each case the reconciliation and
    // offline elements are written empty.
    if (IsCopyMode(mode)) {
        out.Element("KontrollkodForKvittotSomKopianAvser", r.controlCode);
        out.Element("AvstamningskodForKvittotSomKopianAvser", "");
        out.Element("OriginalkvittoUtskrivetUtanKontaktMedKontrollservern", "");
    } else if (mode != ReceiptMode::Training) {
        out.Element("Kontrollkod", r.controlCode);
        out.Element("Avstamningskod", "");
        out.Element("UtskriftAvKvittoUtanAttKontrollprogrammetHarKontaktMedKontrollservern", "");
    }
    out.End(element);
    // The trailer follows the closed mode element and precedes EndEvent. It uses the terminal, the
    // receipt time and the sign.
    out.EventTrailer(TerminalText(r.terminal), r.Time(), r.sign);
    out.EndEvent();
}

}  // namespace

// Walks the period's receipts for one mode and writes one event per receipt. The progress line is
// updated after each receipt.
void WriteReceipts(JournalWriter& out, TF_Vandrel& window, const JournalContext& ctx,
                   ReceiptMode mode, ReceiptReader& reader) {
    // Indexed by the mode's integer value, so these five names must keep the order of
    // ReceiptMode's values.
    static const char* const kModeNames[] = {"receipts", "copies", "training receipts", "returns",
                                             "copies of returns"};
    ReceiptWalk walk(window, ctx, mode, reader);
    // One receipt object serves the whole walk; Next fills it before each write.
    JournalReceipt receipt;
    while (walk.Next(receipt)) {
        WriteReceipt(out, ctx, mode, receipt);
        // A year of receipts takes minutes: a console shows how far it is (the window keeps
        // its caption).
        window.ShowConsoleProgress(std::string("Journal: ") + kModeNames[static_cast<int>(mode)] + ", row " +
                                   std::to_string(walk.RowsRead()) + " of " + std::to_string(walk.RowCount()));
    }
}

}  // namespace vandrel::journal
