// The article registrations of the journal: an article registered on a sale, changed or
// deleted there, parked, changed or deleted while parked, moved between parked sales; and
// the pro-forma receipts with their lines. One event per logged row, in log order.
#include <string>
#include <vector>

#include "common/text.h"
#include "db/query.h"
#include "journal/journal_sections.h"
#include "saft/saft_sql.h"

namespace vandrel::journal {

using saft::OpenQuery;

// Writes one journal event per logged article row or pro-forma receipt, through the JournalWriter
// `out`, and finds the article name that was in force when each row was logged. For each
// ArticleEvent kind, Member gives the element name, the select lines and the flags that decide
// which extra elements are written. WriteArticleEvents adds the period filter and the ordering,
// reads the rows on qu_Slask and writes each event in one pass. Article names go through an
// ArticleNames cache built by ArticleEventNames for the same period. WriteProFormaReceipts reads
// each receipt's lines on qu_Details while the receipt query stays open on qu_Slask. Name lookups
// use qu_HistorikData, so they never disturb either of those queries.
std::string HistoricArticleName(TF_Vandrel& window, const std::string& currentName,
                                const std::string& code, const std::string& date,
                                const std::string& clock) {
    // Without a code, a date and a clock there is no moment to look up, so no query runs and the
    // current name is returned.
    if (code.empty() || date.empty() || clock.empty()) return currentName;
    try {
        // This is a different query from qu_Slask and qu_Details, which both callers keep open
        // while they step through their rows.
        auto& q = window.qu_HistorikData;
        // The first description changed after the moment: the one in force then.
        OpenQuery(q, {"Select Besk from KonfektyrBeskHist", "Where varukod=" + SqlQuoted(code),
                      "And ( (" + SqlQuoted(date) + "<Datum) or (" + SqlQuoted(date) + "=Datum",
                      "And " + SqlQuoted(clock) + "<Tid) )", "Order by ID ASC"});
        // When no description changed after the moment, the current name is still the one that was
        // in force then.
        std::string name = q.Eof() ? currentName : q.AsString("Besk");
        q.Close();
        return name;
    } catch (const std::exception&) {
        // Any failure of the lookup gives the current name, so a name problem never stops the
        // event from being written.
        return currentName;
    }
}

// A name is looked up once per code, date, clock and current name, and the result is kept in
// names_. Codes whose descriptions never changed skip the lookup.
std::string ArticleNames::At(const std::string& currentName, const std::string& code, const std::string& date,
                             const std::string& clock) {
    // read_ is set before the query runs, so a failing query is not tried again on later calls.
    if (!read_) {
        read_ = true;
        try {
            db::Query q;
            // codes_ holds the lines of a subquery that selects article codes. The statement keeps
            // the distinct codes that have no row in KonfektyrBeskHist.
            q.Add("select distinct C.Varukod from (");
            for (const std::string& line : codes_) q.Add(line);
            q.Add(") C where not exists (select H.Varukod from KonfektyrBeskHist H where H.Varukod = C.Varukod)");
            q.Open();
            for (; !q.Eof(); q.Next())
                if (!q.FieldByName("Varukod").IsNull()) withoutHistory_.insert(q.AsString("Varukod"));
        } catch (const std::exception&) {
            // If the query fails, the set is emptied, so every code goes through the per-row
            // lookup instead of being skipped by mistake.
            withoutHistory_.clear();
        }
    }
    // A code with no history at all can only have its current name.
    if (withoutHistory_.count(code)) return currentName;
    // currentName is part of the key because HistoricArticleName falls back to it. The same code
    // at the same moment can have a different fallback.
    auto key = std::make_tuple(code, date, clock, currentName);
    if (auto found = names_.find(key); found != names_.end()) return found->second;
    std::string name = HistoricArticleName(window_, currentName, code, date, clock);
    // emplace returns the stored entry, and the name is returned from there.
    return names_.emplace(std::move(key), std::move(name)).first->second;
}

namespace {

// The VAT within a price that includes it: gross − gross ÷ (1 + rate/100), to 1/10000.
FixedPoint4 VatFromGross(FixedPoint4 rate, FixedPoint4 gross) {
    try {
        // Units are 1/10000, so rate.units / 100 + 10000 is 1 + rate/100 in the same scale. For
        // example, a rate of 25 has 250000 units, which gives 2500 + 10000 = 12500, that is 1.25.
        // A gross of 125 then gives a net of 100 and a VAT of 25.
        const FixedPoint4 divisor{rate.units / 100 + 10000};
        const FixedPoint4 net = DividedBy(gross, divisor);
        return gross - net;
    } catch (const std::exception&) {
        // Any exception from the division gives a VAT of 0.
        return {};
    }
}

// A money column that cannot be read counts as 0.
FixedPoint4 MoneyOrZero(const db::Query& q, const char* column) {
    try {
        return Money(q.AsFloat(column));
    } catch (const std::exception&) {
        return {};
    }
}

std::string DiscountName(const std::string& discountType) {
    // Only the text "0" means an amount in kronor. Every other type text, an empty one included,
    // is named as a percentage.
    return discountType != "0" ? "Rabatt i procent" : "Rabatt i kronor";
}

// A date-time text with its first blank turned into "T".
std::string IsoTimestamp(std::string text) {
    ReplaceText(" ", text, "T", false);
    return text;
}

// Each ArticleEvent kind has one of these. The flags decide which extra elements
// WriteArticleEvents writes after the common ones.
struct ArticleMember {
    const char* element;
    std::vector<std::string> selectLines;  // the select, join and where lines
    bool changed;                           // writes the earlier values and a change reason
    bool parked;                            // writes the parked sale's name
    bool deleted;                           // writes "TypAvRadering"
    bool moved;                             // writes the earlier parked sale
};

const char* const kSelect = "Select HA.*, K.ArtikelNr, K.VaruBeskrivning, K.Enhet, G.Text from HistorikArtikel HA ";
const char* const kArticleJoin = "Left outer join Konfektyr K on (K.Varukod = HA.Varukod)";
const char* const kGroupJoin = "Left outer join Vargrupp G on (G.GruppID = HA.GruppID)";
const char* const kPrevJoin = "Left outer join HistorikArtikelPrev HP on (HP.idHistorikArtikel = HA.ID)";
// This column list ends in a comma. The line of earlier price columns and kChangeSelectEnd
// complete it, so the three must stay in this order.
const char* const kChangeSelect =
    "Select HA.*, HP.Antal as prevAntal, HP.GruppID as prevGruppID, HP.Rabatt as prevRabatt, HP.RabattTyp as prevRabattTyp,";
const char* const kChangeSelectEnd = ", K.ArtikelNr, K.VaruBeskrivning, K.Enhet, G.Text from HistorikArtikel HA";

// The kinds differ in their HA.TransTyp and HA.Origin filters. The sale kinds take Origin 1 with
// TransTyp 1, 3 or 2. The parked kinds take Origin 2 or 3, and moving takes TransTyp 4.
ArticleMember Member(ArticleEvent kind) {
    switch (kind) {
        case ArticleEvent::Register:
            return {"RegistreraArtikel", {kSelect, kArticleJoin, kGroupJoin, "where HA.TransTyp = 1 and HA.Origin = 1 "},
                    false, false, false, false};
        case ArticleEvent::Change:
            return {"AndraRegistreradArtikel",
                    {kChangeSelect,
                     "HP.Pris as prevPris, HP.Enhetspris as prevEnhetsPris, HP.Vat as prevVat, HP.TidPunkt as prevTidpunkt",
                     kChangeSelectEnd, kArticleJoin, kGroupJoin, kPrevJoin, "where HA.TransTyp = 3 and HA.Origin = 1"},
                    true, false, false, false};
        case ArticleEvent::Delete:
            return {"RaderaRegistreradArtikel", {kSelect, kArticleJoin, kGroupJoin, "where HA.TransTyp = 2 and HA.Origin = 1 "},
                    false, false, true, false};
        case ArticleEvent::Park:
            return {"ParkeraRegistreradArtikel",
                    {kSelect, kArticleJoin, kGroupJoin, "where HA.TransTyp = 1 and (HA.Origin = 2 or HA.Origin = 3) "},
                    false, true, false, false};
        case ArticleEvent::ChangeParked:
            return {"AndraParkeradArtikel",
                    {kChangeSelect,
                     "HP.Pris as prevPris, HP.Enhetspris as prevEnhetsPris, HP.Vat as prevVat, HP.TidPunkt as prevTidpunkt, "
                     "HP.NotaNamn as PrevNotaNamn",
                     kChangeSelectEnd, kArticleJoin, kGroupJoin, kPrevJoin,
                     "where HA.TransTyp = 3 and (HA.Origin = 2 or HA.Origin = 3)"},
                    true, true, false, false};
        case ArticleEvent::DeleteParked:
            return {"RaderaParkeradArtikel",
                    {kSelect, kArticleJoin, kGroupJoin, "where HA.TransTyp = 2 and (HA.Origin = 2 or HA.Origin = 3) "},
                    false, true, true, false};
        case ArticleEvent::MoveParked:
            // Moving selects only the earlier parked sale's name from HistorikArtikelPrev, none of
            // the earlier values.
            return {"FlyttaParkeradArtikel",
                    {"Select HA.*, K.ArtikelNr, K.VaruBeskrivning, K.Enhet, G.Text, HP.Notanamn as prevNotanamn from HistorikArtikel HA ",
                     kArticleJoin, kGroupJoin, kPrevJoin, "where HA.TransTyp = 4 and (HA.Origin = 2 or HA.Origin = 3) "},
                    false, true, false, true};
    }
    return {};
}

// "And <column> >= 'start 00:00:00'" and "<= 'end 23:59:59'": the period of date-time columns.
std::vector<std::string> TimestampPeriod(const JournalContext& ctx, const std::string& column) {
    // The dates are whole days, so the end bound runs to 23:59:59 of ctx.endSql. The context texts
    // are pasted into the SQL as they are.
    return {"And " + column + " >= '" + ctx.startSql + " 00:00:00" + "'",
            "And " + column + " <= '" + ctx.endSql + " 23:59:59" + "'"};
}

void WriteEarlierValues(JournalWriter& out, const db::Query& q, const std::string& unit) {
    const FixedPoint4 prevRabatt = MoneyOrZero(q, "prevRabatt");
    const FixedPoint4 prevVat = MoneyOrZero(q, "prevVat");
    out.Element("TidigareAntalAvRegistreradArtikel", DecimalText(q.AsString("prevAntal")));
    out.Element("TidigareMangdAvRegistreradArtikel", "");
    out.Element("TidigareEnhetForViktLangdTidEllerVolym", unit);
    out.Element("TidigarePrisPerEnhet", DecimalText(q.AsString("prevEnhetsPris")));
    out.Element("TidigarePrisPaRegistreradArtikel", DecimalText(q.AsString("prevPris")));
    out.Start("TidigareRabatterPaRegistreradArtikelLISTA");
    // The list element is always written; it simply stays empty when there was no earlier
    // discount.
    if (prevRabatt.units != 0) {
        out.Start("TidigareRabattPaRegistreradArtikel");
        out.Element("TidigareBenamningPaRabatt", DiscountName(q.AsString("prevRabattTyp")));
        out.Element("TidigareBeloppPaRabatten", AmountText(prevRabatt));
        out.End("TidigareRabattPaRegistreradArtikel");
    }
    out.End("TidigareRabatterPaRegistreradArtikelLISTA");
    out.Element("TidigareMervardesskattesatsForRegistreradArtikel", AmountText(prevVat));
    out.Element("TidigareMervardesskattPaRegistreradArtikel",
                AmountText(prevVat.units != 0 ? VatFromGross(prevVat, MoneyOrZero(q, "prevPris")) : FixedPoint4{}));
}

}  // namespace

ArticleNames ArticleEventNames(TF_Vandrel& window, const JournalContext& ctx) {
    // This covers the same period as the event queries, so the no-history set covers every code
    // those rows can ask about.
    std::vector<std::string> codes = {"select HA.Varukod from HistorikArtikel HA where HA.Varukod is not null"};
    for (std::string& line : TimestampPeriod(ctx, "HA.TidPunkt")) codes.push_back(std::move(line));
    return ArticleNames(window, std::move(codes));
}

void WriteArticleEvents(JournalWriter& out, TF_Vandrel& window, const JournalContext& ctx,
                        ArticleEvent kind, ArticleNames& names) {
    const ArticleMember member = Member(kind);
    // The lines are copied, so the period lines are added to the copy and not to the member.
    std::vector<std::string> lines = member.selectLines;
    for (std::string& line : TimestampPeriod(ctx, "HA.TidPunkt")) lines.push_back(std::move(line));
    // Ordering by ID keeps the events in the order they were logged.
    lines.emplace_back("order by Ha.ID");
    auto& q = window.qu_Slask;
    OpenQuery(q, lines);
    for (; !q.Eof(); q.Next()) {
        std::string name = q.AsString("VaruBeskrivning");
        const std::string code = q.AsString("Varukod");
        const std::string groupName = q.AsString("Text");
        const std::string unit = q.AsString("Enhet");
        const std::string articleNumber = q.AsString("ArtikelNr");
        const std::string quantity = q.AsString("Antal");
        const std::string unitPrice = q.AsString("EnhetsPris");
        const std::string price = q.AsString("Pris");
        const std::string when = TimestampText(q, "TidPunkt");
        const std::string terminal = q.AsString("Terminalid");
        const std::string sign = q.AsString("sign");
        const FixedPoint4 vat = MoneyOrZero(q, "Vat");
        const FixedPoint4 discount = MoneyOrZero(q, "Rabatt");
        const std::string discountType = q.AsString("rabattTyp");

        std::string type = "A";
        // A row without an article code is a sale on a group: the group's name is used as the
        // article name, with type "G".
        if (code.empty()) {
            type = "G";
            name = groupName;
        } else {
            // The first 10 characters serve as the date and characters 12 to 16 as the clock. A
            // shorter text gives an empty clock, which keeps the current name.
            name = names.At(name, code, when.substr(0, 10), when.size() > 11 ? when.substr(11, 5) : std::string());
        }

        out.StartEvent();
        out.Start(member.element);
        Guarded(out, [&] {
            out.Element("IdentitetsbeteckningForRegistreringAvArtiklar", code);
            out.Element("TypAvArtikel", type);
            out.Element("NamnPaHuvudgrupp", groupName);
            out.Element("Artikelnummer", articleNumber);
            out.Element("Artikelnamn", name);
            out.Element("AntalAvRegistreradArtikel", DecimalText(quantity));
            out.Element("MangdAvRegistreradArtikel", "");
            out.Element("EnhetForViktLangdTidEllerVolym", unit);
            out.Element("PrisPerEnhet", DecimalText(unitPrice));
            out.Element("PrisPaRegistreradArtikel", DecimalText(price));
            out.Start("RabatterPaRegistreradArtikelLISTA");
            // The discount element appears only for a non-zero amount, as with the earlier values.
            if (discount.units != 0) {
                out.Start("RabattPaRegistreradArtikel");
                out.Element("BenamningPaRabatt", DiscountName(discountType));
                out.Element("RabattensBelopp", AmountText(discount));
                out.End("RabattPaRegistreradArtikel");
            }
            out.End("RabatterPaRegistreradArtikelLISTA");
            out.Element("MervardesskattesatsForRegistreradArtikel", AmountText(vat));
            out.Element("MervardesskattPaRegistreradArtikel",
                        AmountText(vat.units != 0 ? VatFromGross(vat, MoneyOrZero(q, "Pris")) : FixedPoint4{}));

            if (member.changed) WriteEarlierValues(out, q, unit);
            if (member.parked)
                out.Element("IdentitetsbeteckningPaParkering", StripDisallowedChars(q.AsString("NotaNamn")));
            if (member.moved)
                out.Element("IdentitetsbeteckningForTidigareParkering",
                            StripDisallowedChars(q.AsString("prevNotanamn")));
            // Changed and deleted events give the row's own time as the original registration
            // time, with its blank turned into "T".
            if (member.changed || member.deleted)
                out.Element("UrsprungligRegistreringstidpunkt", IsoTimestamp(when));
            if (member.deleted) out.Element("TypAvRadering", "Felslag");
            if (member.changed) {
                std::string reason;
                // The reason is a chain of markers, each ending in a comma, and it is empty when
                // nothing checked differs. For example, a changed discount with the same VAT gives
                // "Rabattering,".
                if (MoneyOrZero(q, "prevRabatt") != discount) reason += "Rabattering,";
                if (MoneyOrZero(q, "prevVat") != vat) reason += "Momsskifte,";
                // Only parked changes compare the sale names, because only their query selects
                // PrevNotaNamn.
                if (member.parked) {
                    const std::string nota = q.AsString("NotaNamn");
                    const std::string previous = q.AsString("PrevNotaNamn");
                    if (nota != previous) reason += "Flyttat nota fr\xE5n " + previous + " till " + nota + ",";
                }
                out.Element("OrsakTillAndring", reason);
            }
        });
        out.End(member.element);
        out.EventTrailer(TerminalText(terminal), when, sign);
        out.EndEvent();
    }
    q.Close();
}

void WriteProFormaReceipts(JournalWriter& out, TF_Vandrel& window, const JournalContext& ctx) {
    auto& q = window.qu_Slask;
    // The line query runs on qu_Details inside the loop over receipts on qu_Slask. It is closed
    // after each receipt's lines.
    auto& rows = window.qu_Details;
    std::vector<std::string> statement = {"Select * from HistorikKvitto HK, FiscalUnit FU where HK.TransTyp = 3",
                                          "And FU.LopNr = HK.LopNrFu"};
    for (std::string& line : TimestampPeriod(ctx, "HK.TidPunkt")) statement.push_back(std::move(line));
    OpenQuery(q, statement);
    for (; !q.Eof(); q.Next()) {
        // The receipt id goes through SqlNumber before it is pasted into the line query.
        const std::string id = saft::SqlNumber(q.AsString("id"), "Pro-forma receipt id");
        const std::string serial = q.AsString("SN");
        const std::string terminal = q.AsString("terminalid");
        const std::string when = IsoTimestamp(TimestampText(q, "Tidpunkt"));
        const std::string nota = q.AsString("NotaNamn");
        const FixedPoint4 amount = Money(q.AsFloat("Belopp"));
        const FixedPoint4 discount = Money(q.AsFloat("Rabatt"));
        VatRateTotals vatRates;

        out.StartEvent();
        out.Start("ProFormaKvitto");
        out.Element("ForetagetsNamn", ctx.companyName);
        out.Element("OrganisationsnummerEllerPersonnummer", ctx.orgNumber);
        out.Element("DenAdressDarForsaljningSker", ctx.salesAddress);
        out.Element("DatumOchKlockslagNarProFormaKvittoFramstalls", when);
        out.Element("Kassabeteckning", TerminalText(terminal));
        out.Element("IdentitetsbeteckningPaParkering", StripDisallowedChars(nota));
        out.Start("SaldaArtiklarLISTA");
        OpenQuery(rows, {"Select HKR.*, K.ArtikelNr, K.VaruBeskrivning, K.Enhet, G.Text from HistorikKvittoRader HKR",
                         "Left outer join Konfektyr K on (K.Varukod = HKR.Varukod)",
                         "Left outer join Vargrupp G on (G.GruppID = HKR.GruppID)", "where HKR.IDKvitto= " + id,
                         "Order by HKR.ID"});
        for (; !rows.Eof(); rows.Next()) {
            out.Start("SaldArtikel");
            Guarded(out, [&] {
                std::string type = "A";
                std::string name = rows.AsString("VaruBeskrivning");
                const std::string code = rows.AsString("Varukod");
                const std::string groupName = rows.AsString("Text");
                const std::string lineTime = TimestampText(rows, "Tidpunkt");
                // A code of "0" counts as no code. Such a line falls back to its group, and
                // without a group it becomes a text line of type "T" named from Textrad.
                if (!code.empty() && code != "0") {
                    // Unlike the article events, this path has no cache, so every article line
                    // runs its own history query.
                    name = HistoricArticleName(window, name, code, lineTime.substr(0, 10),
                                               lineTime.size() > 11 ? lineTime.substr(11, 5) : std::string());
                } else if (!groupName.empty() && groupName != "0") {
                    type = "G";
                    name = groupName;
                } else {
                    type = "T";
                    name = rows.AsString("Textrad");
                }
                const FixedPoint4 vat = MoneyOrZero(rows, "Vat");
                const FixedPoint4 lineDiscount = MoneyOrZero(rows, "Rabatt");
                // Here any non-zero discount type means a percentage, read as an integer rather
                // than compared as text.
                const bool percent = rows.AsInteger("rabattTyp") != 0;
                out.Element("IdentitetsbeteckningForRegistreringAvArtiklar", code);
                out.Element("TypAvArtikel", type);
                out.Element("NamnPaHuvudgrupp", groupName);
                out.Element("Artikelnummer", rows.AsString("ArtikelNr"));
                out.Element("Artikelnamn", name);
                out.Element("AntalAvSaldArtikel", DecimalText(rows.AsString("Antal")));
                out.Element("MangdAvSaldArtikel", "");
                out.Element("EnhetForViktLangdTidEllerVolym", rows.AsString("Enhet"));
                out.Element("PrisPerEnhet", DecimalText(rows.AsString("EnhetsPris")));
                out.Element("PrisPaSaldArtikel", DecimalText(rows.AsString("Pris")));
                out.Start("RabatterPaSaldArtikelLISTA");
                if (lineDiscount.units != 0) {
                    out.Start("RabattPaSaldArtikel");
                    out.Element("BenamningPaRabatt", percent ? "Rabatt i procent" : "Rabatt i kronor");
                    out.Element("RabattensBelopp", AmountText(lineDiscount));
                    out.End("RabattPaSaldArtikel");
                }
                out.End("RabatterPaSaldArtikelLISTA");
                out.Element("MervardesskattesatsForSaldArtikel", AmountText(vat));
                const FixedPoint4 lineVat =
                    vat.units != 0 ? VatFromGross(vat, MoneyOrZero(rows, "Pris")) : FixedPoint4{};
                // Each line's rate and VAT are added up per rate. Sum gives the receipt's total
                // VAT and Write lists the rates.
                vatRates.Add(vat, lineVat);
                out.Element("MervardesskattPaSaldArtikel", AmountText(lineVat));
                out.Element("ArtikelnsRegistreringstidpunkt", IsoTimestamp(lineTime));
            });
            out.End("SaldArtikel");
        }
        rows.Close();
        out.End("SaldaArtiklarLISTA");
        // The receipt-level discount list is always empty; the receipt's total discount comes from
        // its own Rabatt column.
        out.Start("RabatterPaKvittonivaLISTA");
        out.End("RabatterPaKvittonivaLISTA");
        out.Element("TotaltRabattbeloppPaKvitto", AmountText(discount));
        out.Element("TotaltForsaljningsbeloppISvenskaKronor", AmountText(amount));
        out.Element("MervardesskattPaForsaljningsbeloppet", AmountText(vatRates.Sum()));
        vatRates.Write(out);
        out.Element("TillverkningsnummerForKontrollenheten", serial);
        // The control system's serial element is always written empty.
        out.Element("TillverkningsnummerForKontrollsystemet", "");
        out.End("ProFormaKvitto");
        out.EndEvent();
    }
    q.Close();
}

}  // namespace vandrel::journal
