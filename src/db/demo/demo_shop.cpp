// The demo shop: "Ströms Cykel & Kafé" in Åre, a bicycle shop with a workshop, a café and a
// book corner, three tills (1 and 2 in the shop, 3 in the café), one year of trade (2024).
//
// Everything is derived from the seed, so a seed always gives the same database. Amounts
// are kept in öre while generating, so that receipts, payments and day reports add up to
// the öre the way the exports read them back.
#include "db/demo/demo_shop.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "common/codec.h"
#include "db/demo/demo_rows.h"
#include "db/demo/host_schema_sql.h"
#include "db/query.h"

namespace vandrel::demo {
namespace {

using Ore = std::int64_t;

// Every text with letters outside ASCII passes through here, so rows hold Windows-1252 text as the
// host stores it.
std::string T(std::string_view utf8) { return Utf8ToCp1252(utf8); }

// ---- Master data ----------------------------------------------------------------------

struct Group {
    int id;
    const char* text;
    int vat;
    const char* account;      // VAT account
    const char* saleAccount;
    // 1 marks groups 90 and 91: their receipt lines lower what the customer pays instead of adding
    // to sales, and Catalogue gives them no price, markup or group code.
    int payment;              // 1: payment group
};

const std::vector<Group> kGroups = {
    {1, "Cyklar", 25, "2611", "3011", 0},
    {2, "Elcyklar", 25, "2611", "3012", 0},
    {3, "Reservdelar & tillbehör", 25, "2611", "3013", 0},
    {4, "Kläder", 25, "2611", "3014", 0},
    {5, "Café", 12, "2621", "3021", 0},
    {6, "Böcker & kartor", 6, "2631", "3031", 0},
    {7, "Verkstad", 25, "2611", "3041", 0},
    {90, "Friskvårdscheck", 0, "1689", "1689", 1},
    {91, "Bonuscheck", 0, "1688", "1688", 1},
};

// A linear search; an id not in kGroups falls back to the first group (Cyklar, 25 %), so a caller
// never gets a missing group.
const Group& GroupById(int id) {
    for (const auto& g : kGroups)
        if (g.id == id) return g;
    return kGroups.front();
}

struct Supplier {
    const char* name;
    const char* city;
    const char* currency;
    int insurance;            // ValutaKurs: 0 none, 2 SOLID, 3 HUSQVARNA
    const char* note;
};

const std::vector<Supplier> kSuppliers = {
    {"Crescent Cyklar AB", "Varberg", "SEK", 2, "ABC-avtal 2024, leverans tisdagar"},
    {"Mønster Sykkel AS", "Lillehammer", "NOK", 3, "Ramavtal elcyklar; kontakt Søren"},
    {"Ljunghälls Reservdelar AB", "Jönköping", "SEK", 0, "ABC-avtal, fraktfritt över 2 000 kr"},
    {"Kaffebönan & Co", "Östersund", "SEK", 0, "Leverans måndag & torsdag"},
    {"Bokförlaget O'Hara", "Stockholm", "SEK", 0, "Returrätt 90 dagar"},
    {"Æblegård ApS", "Århus", "DKK", 0, "Økologisk juice"},
};

// Service and EBike articles never enter sellable_, so they reach receipts only through their own
// paths; Weight articles always get a decimal quantity, and only Plain articles may be bought two
// or three at a time.
enum class Kind { Plain, Bike, EBike, Weight, Service };

struct Article {
    int group;
    const char* name;
    Ore price;                // including VAT, per unit
    int supplier;             // index into kSuppliers
    const char* unit;
    Kind kind;
    int weight;               // how often it sells
};

// Code relies on positions in this table: 4 to 6 are the e-bikes, 12 the helmet, 15 and 24 the
// per-metre and per-kilo articles for decimal lines, and invoices use 7 to 11. Prices are öre with
// VAT, so 699500 is 6995.00 kr. Inserting a row shifts article codes, barcodes and the random
// draws of every later article.
const std::vector<Article> kArticles = {
    {1, "Stadscykel Dam 7-vxl", 699500, 0, "st", Kind::Bike, 2},
    {1, "Herrcykel Hybrid 21-vxl", 849500, 0, "st", Kind::Bike, 2},
    {1, "Barncykel 16\"", 249500, 0, "st", Kind::Bike, 2},
    {1, "Mountainbike Åre Trail", 1299500, 1, "st", Kind::Bike, 1},
    {2, "Elcykel Crescent Elina", 2499500, 0, "cykel", Kind::EBike, 1},
    {2, "Elcykel Mønster Fjord", 2999500, 1, "cykel", Kind::EBike, 1},
    {2, "Elcykel Lådcykel Cargo", 3999500, 1, "cykel", Kind::EBike, 1},
    {3, "Cykelslang 28\"", 9900, 2, "st", Kind::Plain, 20},
    {3, "Däck 700x35C", 34900, 2, "st", Kind::Plain, 8},
    {3, "Bromsklossar skiva", 19900, 2, "par", Kind::Plain, 8},
    {3, "Kedja 9-vxl", 29900, 2, "st", Kind::Plain, 5},
    {3, "Cykellås O'Lock", 49900, 2, "st", Kind::Plain, 6},
    {3, "Cykelhjälm Vinter", 89900, 0, "st", Kind::Plain, 5},
    {3, "Lampa fram & bak", 39900, 2, "st", Kind::Plain, 8},
    {3, "Kedjeolja 100 ml", 8900, 2, "st", Kind::Plain, 10},
    {3, "Vajerhölje", 2500, 2, "m", Kind::Weight, 3},
    {3, "Cykelkorg", 34900, 0, "st", Kind::Plain, 4},
    {4, "Regnjacka Öland", 129900, 0, "st", Kind::Plain, 3},
    {4, "Cykelhandskar", 24900, 0, "par", Kind::Plain, 5},
    {4, "Reflexväst", 9900, 0, "st", Kind::Plain, 6},
    {5, "Kaffe", 3500, 3, "st", Kind::Plain, 40},
    {5, "Kanelbulle", 3200, 3, "st", Kind::Plain, 30},
    {5, "Smörgås ost & skinka", 6500, 3, "st", Kind::Plain, 15},
    {5, "Räksmörgås", 8900, 3, "st", Kind::Plain, 8},
    {5, "Nötmix lösvikt", 24900, 3, "kg", Kind::Weight, 6},
    {5, "Chokladboll", 2500, 3, "st", Kind::Plain, 15},
    {5, "Äppeljuice", 2900, 5, "st", Kind::Plain, 10},
    {6, "Cykelkarta Jämtland", 19900, 4, "st", Kind::Plain, 4},
    {6, "Boken om cykelns historia", 32900, 4, "st", Kind::Plain, 2},
    {6, "Tidningen Cykla", 7900, 4, "st", Kind::Plain, 5},
    {6, "Fjällkartan Åre–Storlien", 24900, 4, "st", Kind::Plain, 3},
    {7, "Service bas", 59500, 0, "st", Kind::Service, 5},
    {7, "Service stor", 129500, 0, "st", Kind::Service, 2},
    {7, "Laga punktering", 19900, 0, "st", Kind::Service, 6},
    {7, "Montering", 15000, 0, "st", Kind::Service, 3},
};
// Catalogue writes this article under a third name plus two description history rows.
constexpr int kHelmet = 12;    // renamed during the year (description history)

// Index 0 gives 100001 and each index adds one; 199999 is used separately for the withdrawn
// article.
std::string ArticleCode(int index) { return std::to_string(100001 + index); }

// EAN-13 with its check digit, from a 12-digit body.
std::string Ean13(std::uint64_t body) {
    // The body is cut to 12 digits and zero-padded; digits weigh 1 and 3 alternately from the
    // left, and the check digit brings the sum up to a multiple of ten. For index 0 the body
    // 731234500000 sums to 43, so the check digit is 7 and the code is 7312345000007.
    std::string s = std::to_string(body % 1000000000000ull);
    s = std::string(12 - s.size(), '0') + s;
    int sum = 0;
    for (int i = 0; i < 12; ++i) sum += (s[static_cast<std::size_t>(i)] - '0') * (i % 2 ? 3 : 1);
    return s + static_cast<char>('0' + (10 - sum % 10) % 10);
}

struct Customer {
    // The Kundregister LopNr: 1 to 20 for private customers and 21 to 26 for companies, as
    // Customers numbers them.
    int lopNr;
    bool company;
    int contact = 0;          // KundKontakter LopNr, 0 none
};

const std::vector<std::pair<const char*, const char*>> kPrivateNames = {
    {"Åsa", "Öberg"},      {"Björn", "Ängström"}, {"Märta", "Ljungqvist"}, {"Øystein", "Ødegård"},
    {"Pål", "Kjærnes"},    {"Kevin", "O'Brien"},  {"Lena", "Håkansson"},   {"Göran", "Sjöström"},
    {"Karin", "Nyström"},  {"Anders", "Berg"},    {"Ingrid", "Åkesson"},   {"Jörgen", "Lindqvist"},
    {"Sofia", "Mäkelä"},   {"Erik", "Dahl"},      {"Maja", "Strömberg"},   {"Nils", "Wåhlin"},
    {"Hanna", "Öhman"},    {"Oskar", "Törnqvist"}, {"Elin", "Bäckström"},  {"Mats", "Fjällman"},
};

struct CompanyCustomer {
    const char* name;
    const char* contact;
    int category;
};

const std::vector<CompanyCustomer> kCompanies = {
    {"Berg & Dal AB", "Lisa Dahlén", 2},
    {"Åre Turism AB", "Johan Öst", 3},
    {"Østfold Transport AS", "Kjersti Ås", 2},
    {"Jämtlands Cykelklubb", "Per Ärlig", 1},
    {"Fjällgården Hotell AB", "Sara Lövgren", 3},
    {"Café O'Learys Åre", "Tom O'Leary", 2},
};

// ---- The receipt --------------------------------------------------------------------------

enum Feature : std::uint32_t {
    // Bit k must stay 1 << k in this order: Features forces bit k from forcedAt_[k], and literal
    // indexes rely on it (11 is kCopy, 21 is kRegistration).
    kReturnOnly = 1u << 0, kMixed = 1u << 1, kDecimal = 1u << 2, kLineDiscount = 1u << 3,
    kReceiptDiscount = 1u << 4, kGiftCard = 1u << 5, kOptional = 1u << 6, kCreditNote = 1u << 7,
    kPaymentGroup = 1u << 8, kForeign = 1u << 9, kTip = 1u << 10, kCopy = 1u << 11, kDigital = 1u << 12,
    kTable = 1u << 13, kEBike = 1u << 14, kPrivate = 1u << 15, kCompany = 1u << 16, kGroupLine = 1u << 17,
    kTextLine = 1u << 18, kRounding = 1u << 19, kCardRef = 1u << 20, kRegistration = 1u << 21,
    kCard = 1u << 22,
};
// Must match the number of Feature bits, since forcedAt_ gets one entry per count.
constexpr int kFeatureCount = 23;

struct Line {
    bool returned = false;
    std::string code;         // Varukod
    int group = 0;
    std::string pkop;
    int qty = 1;
    std::int64_t decimalQty = 0;   // thousandths, 0 when whole
    // For a decimal quantity qty stays 1 and unitGross holds the whole weighed line, so Gross()
    // and the per-unit columns cover the full amount.
    Ore unitGross = 0;        // before discount, per unit (whole line for decimal quantities)
    Ore unitDiscount = 0;     // per unit
    int discountType = 0;     // RabattTyp
    // net and vat add up to the discounted unit gross because Split takes VAT as the remainder; a
    // payment-group line has only a negative net.
    Ore net = 0, vat = 0;     // stored per unit, after discount
    int article = -1;
    int lopNr = 0;
    Ore Gross() const { return (net + vat) * qty; }
    Ore Discount() const { return unitDiscount * qty; }
};

// What the day reports need of one receipt.
struct ReceiptSummary {
    // Receipt, Payments and ControlUnit fill one summary per receipt, and DayReport adds those of
    // one till and day. All amounts are öre, with sales and returns both positive.
    int terminal = 0, forsNr = 0, minute = 0;
    Ore sales = 0, returns = 0, discount = 0;
    Ore cash = 0, card = 0, gift = 0, optional = 0, creditNote = 0, paymentGroup = 0;
    int items = 0, returnLines = 0, discountLines = 0, copies = 0;
    Ore copyAmount = 0;
    std::map<int, Ore> groups;          // item group → sales minus returns, with VAT
    std::map<int, Ore> vatSales, vatReturns;
};

struct DayTotals {
    Ore sales = 0, returns = 0;
};

// Writes the whole shop through one RowWriter and one Random, so every row and value follows from
// the seed and the order of the calls.
class ShopGenerator {
public:
    // The seed is mixed with a constant before use, and a negative receipt count is taken as zero.
    ShopGenerator(db::Connection& connection, const DemoOptions& options)
        : w_(connection), rng_(options.seed ^ 0x5EED5EED5EEDull), receipts_(std::max(0, options.receipts)) {}

    // Order matters: Catalogue fills sellable_ and cafe_, Customers fills the lists that invoices
    // and receipts pick from, and Invoices fills creditSales_ before the day reports in Year read
    // it. Flush sends the rows still pending.
    void Run() {
        Company();
        Catalogue();
        Customers();
        Invoices();
        Year();
        w_.Flush();
    }

private:
    // ---- counters
    int lineNr_ = 0, kundStatNr_ = 0, rabNr_ = 0, decNr_ = 0, kassaBiljNr_ = 0, kortNr_ = 0, kortRefNr_ = 0;
    // Each counter is the last LopNr used for one table; pre-increment makes the first row 1, and
    // none is reset during the run.
    int tipNr_ = 0, tillgodoNr_ = 0, valutaNr_ = 0, controlNr_ = 0, controlFuNr_ = 0, kopiaNr_ = 0;
    int digitalNr_ = 0, bordNr_ = 0, historikNr_ = 0, historikDataNr_ = 0, artHistNr_ = 0, artPrevNr_ = 0;
    int kvittoNr_ = 0, kvittoRadNr_ = 0, rapportNr_ = 0, rapportRadNr_ = 0, rapportBelNr_ = 0, zNrRowNr_ = 0;
    int klutNr_ = 0, uttagNr_ = 0, forsaljNr_ = 0, justNr_ = 0, unikNr_ = 0, saljUnikNr_ = 0, serviceNr_ = 0;
    int usNr_ = 0, usHistNr_ = 0, pcDateNr_ = 0, forsNr_ = 0;
    // Indexed by till number 1 to 3; slot 0 is never used.
    std::array<int, 4> transId_{}, zNr_{}, xNr_{};
    std::array<Ore, 4> grandSales_{}, grandReturns_{};
    std::array<int, 4> klutToday_{};

    RowWriter w_;
    Random rng_;
    int receipts_;
    std::vector<Customer> privates_, companies_;
    std::vector<int> sellable_;            // article indexes, repeated by weight
    std::vector<int> cafe_;
    // Maps an event text to its HistorikData LopNr so each text is stored once.
    std::map<std::string, int> historikData_;
    // Features reads this before Receipt raises it, so it is the zero-based receipt index there
    // and one-based afterwards.
    int receiptIndex_ = 0;
    std::vector<int> forcedAt_;            // receipt index at which each feature is forced
    std::map<std::pair<int, int>, Ore> creditSales_;   // (day, terminal) → invoiced

    // UserId uses the same rotation, so the sign on a row belongs to the user ID logged beside it:
    // user i + 1 has the i-th sign in Company's list.
    static const char* SignOf(int day, int terminal) {
        static const char* const signs[] = {"ÅS", "PL", "MÖ", "KJ"};
        return signs[(day + terminal) % 4];
    }
    std::string Sign(int day, int terminal) const { return T(SignOf(day, terminal)); }
    static int UserId(int day, int terminal) { return 1 + (day + terminal) % 4; }

    // ---- Company and settings ---------------------------------------------------------------

    void Company() {
        // Account 3540 here matches the KontoBenamning row below.
        w_.Add("Foretag", "OrgNr, Namn, VatNr, BesAdr, PostNr, Ort, Telefon, MobilTel, EpostAdr, LicensKodFaxmodul, KtoExpAvg, DLR",
               Values().Text("556677-8899").Text(T("Ströms Cykel & Kafé AB")).Text("SE556677889901")
                   .Text(T("Storvägen 12")).Text("837 52").Text(T("Åre")).Text("0647-123 45").Text("070-123 45 67")
                   .Text("info@stromscykel.se").Text(T("Ströms Cykel & Kafé i Åre")).Text("3540").Text("J"));
        w_.Add("ForetagLevAdr", "Adress1, PostNr, Ort", Values().Text("Box 45").Text("837 21").Text(T("Åre")));
        for (const char* v : {"2023.4.2", "2024.1.17"}) w_.Add("VersionInfo", "Programversion", Values().Text(v));
        w_.Add("System", "RekvisTxt", Values().Text("Swish"));
        for (int t = 1; t <= 3; ++t)
            w_.Add("Settings", "No, TerminalID, Value", Values().Int(418).Int(t).Text("SRV-2024-00" + std::to_string(t)));
        // A name holding double quotes, stored exactly as written.
        w_.Add("KontoBenamning", "Konto, Benamning", Values().Text("3540").Text("KST10\" 2 \"PROJ7"));
        w_.Add("KontoBenamning", "Konto, Benamning", Values().Text("3011").Text(T("Försäljning cyklar")));
        const char* const names[] = {"Åsa Strömberg", "Per Lindgren", "Märta Öhlund", "Kjell Järvinen"};
        for (int i = 0; i < 4; ++i) {
            static const char* const signs[] = {"ÅS", "PL", "MÖ", "KJ"};
            w_.Add("Anvandare", "ID, AnvNamn, Sign", Values().Int(i + 1).Text(T(names[i])).Text(T(signs[i])));
        }
        const char* const discountTypes[] = {"Radrabatt", "Kvittorabatt 10 %", "Personalrabatt", "Medlemsrabatt"};
        // Receipt lines use type 2 for the receipt discount and 1 or 3 for a line discount.
        for (int i = 0; i < 4; ++i) w_.Add("RabattTyp", "LopNr, Namn", Values().Int(i + 1).Text(T(discountTypes[i])));
        // One fiscal unit per till; ForsControlFU refers to it by the till number.
        for (int t = 1; t <= 3; ++t) w_.Add("FiscalUnit", "LopNr, SN", Values().Int(t).Text("CU-7000-1234-" + std::to_string(5550 + t)));
    }

    // ---- Articles -----------------------------------------------------------------------------

    void Catalogue() {
        // Payment groups get zero price and markup and no group code; the others get a price of
        // 4010 kr plus 1 kr per id, so group 5 is 4015.00, and a markup of 35 kr plus 1 kr per id.
        // Only groups 1 and 2 are marked J in TransSREG.
        for (const auto& g : kGroups)
            w_.Add("Vargrupp", "GruppID, Text, Moms, Konto, Pris, IKonto, FKonto, LKONTO, Makro, Marginal, TransSREG, Forsaljning",
                   Values().Int(g.id).Text(T(g.text)).Int(g.vat).Text(g.account).Money(g.payment ? 0 : 401000 + g.id * 100)
                       .Text(g.saleAccount).Text(g.payment ? "" : "P" + std::to_string(g.id)).Text("1460")
                       .Text(g.id == 2 ? T("Elcykel") : "").Money(g.payment ? 0 : 3500 + g.id * 100)
                       .Text(g.id <= 2 ? "J" : "N").Int(g.payment));
        for (std::size_t i = 0; i < kSuppliers.size(); ++i) {
            const auto& s = kSuppliers[i];
            const int n = static_cast<int>(i) + 1;
            // Supplier LopNr is the index plus one, matching LevID = supplier + 1 in the article
            // rows; the note carries a CR LF and a semicolon inside one column.
            w_.Add("Levreg", "LopNr, Nr, Namn, Adress1, Adress2, PostNr, Ort, OrgNr, Telefon, Fax, Epost, Kontakt, Notering, Adress, Valuta, ValutaKurs",
                   Values().Int(n).Text("L" + std::to_string(100 + n)).Text(T(s.name)).Text(T("Industrigatan ") + std::to_string(n * 3))
                       .Text(n % 2 ? T("Lager B") : "").Text(std::to_string(10000 + n * 1111)).Text(T(s.city))
                       .Text("55600" + std::to_string(n) + "-123" + std::to_string(n)).Text("010-55 00 0" + std::to_string(n))
                       .Text("010-55 01 0" + std::to_string(n)).Text("order" + std::to_string(n) + "@leverantor.se")
                       .Text(T(n == 2 ? "Søren Ås" : "Kundtjänst")).Text(T(std::string(s.note) + "\r\nBeställ via portalen;webb"))
                       .Text("KN-" + std::to_string(4711 + n)).Text(s.currency).Int(s.insurance));
        }
        w_.Add("LevRegMarginal", "LopNrLevReg, Marginal", Values().Int(1).Money(3250));
        w_.Add("LevRegMarginal", "LopNrLevReg, Marginal", Values().Int(3).Money(4500));

        for (std::size_t i = 0; i < kArticles.size(); ++i) {
            const Article& a = kArticles[i];
            const int idx = static_cast<int>(i);
            const std::string code = ArticleCode(idx);
            // Every non-service article draws once here, so the catalogue's length and order fix
            // the random values of every later step.
            const int stock = a.kind == Kind::Service ? 0 : rng_.Between(0, 60);
            // The price without VAT times 0.55, truncated at each division: Kaffe 3500 at 12 %
            // gives 3125, then 1718, stored as 17.18.
            const Ore inPrice = a.price * 100 / (100 + GroupById(a.group).vat) * 55 / 100;
            const std::string name = T(idx == kHelmet ? "Cykelhjälm Vinter Pro" : a.name);
            // LopNr is 500 plus the index and PPris a tenth of the price; plain articles get 10
            // and 5 in the order columns, the others 1 and 0.
            w_.Add("Konfektyr", "LopNr, Varukod, ArtikelNr, KatalogNr, VaruBeskrivning, Varugrupp, LevID, Streckkod, InPris, Pris, PPris, momskod, Lagersaldo, BestKvant, BestPunkt, Enhet, FriFalt1, FriFalt2, FriFalt3, FriFalt4, TransSREG, KravLeg",
                   Values().Int(500 + idx).Text(code).Text("ST-" + std::to_string(1001 + idx)).Text("KAT" + std::to_string(7700 + idx * 3))
                       .Text(name).Int(a.group).Int(a.supplier + 1).Text(Ean13(731234500000ull + static_cast<std::uint64_t>(idx) * 7919))
                       .Money(inPrice).Money(a.price).Money(a.price / 10).Int(0).Int(stock).Int(a.kind == Kind::Plain ? 10 : 1)
                       .Int(a.kind == Kind::Plain ? 5 : 0).Text(a.unit).Text(T(a.group <= 2 ? "Modell 2024" : ""))
                       .Text(a.group == 4 ? "M" : "").Text(idx % 3 == 0 ? T("Hylla ") + std::to_string(idx % 9 + 1) : "")
                       .Text(a.kind == Kind::Weight ? T("Säljs per ") + a.unit : "")
                       .Text(a.group <= 2 ? "J" : "N").Text(a.kind == Kind::EBike || a.group == 1 ? "J" : "N"));
            // Stock between 12.000 and 21.999, in thousandths.
            if (a.kind == Kind::Weight)
                w_.Add("KonfektyrDecSaldo", "Varukod, Saldo", Values().Text(code).Thousandths(12000 + rng_.Between(0, 9999)));
            // Only odd indexes pass this test, so idx % 2 is 1 and each such article gets three
            // alternative barcodes.
            if (idx % 4 == 1) {
                for (int k = 1; k <= 2 + idx % 2; ++k)
                    w_.Add("KonfektyrBarcode", "Varukod, Streckkod",
                           Values().Text(code).Text(Ean13(200000000000ull + static_cast<std::uint64_t>(idx) * 100 + static_cast<std::uint64_t>(k))));
            }
            if (idx % 3 == 0)
                w_.Add("KonfektyrExtra", "Varukod, FriFalt5, FriFalt6, FriFalt7, FriFalt8, FriFalt9, FriFalt10, FriFalt11",
                       Values().Text(code).Text(T("Färg: ") + T(idx % 2 ? "Röd" : "Mörkblå")).Text(T("Storlek: M")).Text(T("Säsong 2024"))
                           .Text(T("Ursprung: Sverige")).Text(T("Garanti 2 år")).Text("").Text(idx % 2 ? "Web" : ""));
            if (idx % 5 == 0)
                w_.Add("KonfektyrUpplys", "Varukod, Upplysning",
                       Values().Text(code).Text(T("Skötselråd: torka av efter användning.\r\nFråga personalen; vi hjälper gärna till")));
            if (a.group == 5)
                w_.Add("KonfektyrInnehall", "Varukod, Info",
                       Values().Text(code).Text(T("Innehåller: vetemjöl, mjölk, ägg;\r\nkan innehålla spår av nötter")));
            // Even indexes get a label: idx % 4 of 2 gives "Hyllkant", 0 gives "Stor skylt".
            if (idx % 2 == 0)
                w_.Add("PrisLappKonfektyr", "Varukod, PrisLapp", Values().Text(code).Text(idx % 4 ? "Hyllkant" : "Stor skylt"));
            // The first date is text built from the index: idx 10 gives month 2 and day 11,
            // "2022-02-11"; the change date is a random day from 0 to 330.
            w_.Add("Konfektyr_Andrad", "Varukod, datum, datum_andrad",
                   Values().Text(code).Text("2022-0" + std::to_string(1 + idx % 9) + "-1" + std::to_string(idx % 9))
                       .Date(rng_.Between(0, 330)));
            if (a.kind == Kind::EBike) {
                w_.Add("KonfektyrSettings", "Varukod, No, Value", Values().Text(code).Int(2).Text("J"));
                w_.Add("KonfektyrSettings", "Varukod, No, Value", Values().Text(code).Int(7).Text("N"));
            }
            // Each sellable article appears weight times, so Pick chooses it in proportion to its
            // weight; café articles go into cafe_ once each.
            if (a.kind != Kind::Service && a.kind != Kind::EBike)
                for (int k = 0; k < a.weight; ++k) sellable_.push_back(idx);
            if (a.group == 5) cafe_.push_back(idx);
        }
        // An article taken out of the range: the item export leaves it out.
        w_.Add("Konfektyr", "LopNr, Varukod, ArtikelNr, VaruBeskrivning, Varugrupp, LevID, Pris, momskod, Lagersaldo, Enhet",
               Values().Int(999).Text("199999").Text("ST-UTG").Text(T("Utgången artikel")).Int(3).Int(3).Money(1000).Int(-1).Int(0).Text("st"));
        // The helmet was sold as "Cykelhjälm Classic" until 15 June at 09:00, then renamed.
        w_.Add("KonfektyrBeskHist", "ID, Varukod, Datum, Tid, Besk",
               Values().Int(1).Text(ArticleCode(kHelmet)).Date(166).Clock(540).Text(T("Cykelhjälm Classic")));
        // Day 305 is 1 November, at 10:00; with day 166, 15 June, the helmet's description has two
        // dated entries.
        w_.Add("KonfektyrBeskHist", "ID, Varukod, Datum, Tid, Besk",
               Values().Int(2).Text(ArticleCode(kHelmet)).Date(305).Clock(600).Text(T("Cykelhjälm Vinter")));
        // E-bikes in stock, not sold yet.
        for (int k = 0; k < 4; ++k) NewUniqueItem(4 + k % 3);
    }

    // Takes the next unique-item number; SoldEBike rebuilds the frame number "WAU" plus 240000 +
    // 37·n from the same n, so the sale and its service orders name this frame. Items with n
    // divisible by 3 get "Nej" instead of the warranty text.
    int NewUniqueItem(int article) {
        const int n = ++unikNr_;
        static const char* const colours[] = {"Mörkblå", "Vit", "Grön", "Röd", "Svart"};
        w_.Add("KonfektyrUnik", "LopNr, Varukod, Falt1, Falt2, Falt3, Falt4, Falt5, Falt6, Falt7",
               Values().Int(n).Text(ArticleCode(article)).Text(T(kSuppliers[static_cast<std::size_t>(kArticles[static_cast<std::size_t>(article)].supplier)].name))
                   .Text(T(kArticles[static_cast<std::size_t>(article)].name)).Text("WAU" + std::to_string(240000 + n * 37))
                   .Text(n % 3 ? T("Ja, 3 år") : "Nej").Text("").Text("").Text(T(colours[n % 5])));
        return n;
    }

    // ---- Customers ----------------------------------------------------------------------------

    void Customers() {
        w_.Add("KundKategori", "LopNr, Namn, Anteckning", Values().Int(1).Text("Privat").Text(""));
        w_.Add("KundKategori", "LopNr, Namn, Anteckning", Values().Int(2).Text(T("Företag")).Text("Faktura per post <VC_FORM_P>"));
        w_.Add("KundKategori", "LopNr, Namn, Anteckning", Values().Int(3).Text(T("E-faktura")).Text("<VC_EHF> e-faktura via Peppol"));
        // One counter numbers private customers and then companies, 1 to 20 and 21 to 26; contact
        // numbers run 1 to 6, for the companies only.
        int lopNr = 0, contact = 0;
        for (std::size_t i = 0; i < kPrivateNames.size(); ++i) {
            const int n = ++lopNr;
            const auto& [first, last] = kPrivateNames[i];
            // Private customers: KundNr 1000 plus LopNr, category 1, and a bonus card only at odd
            // positions.
            w_.Add("Kundregister", "LopNr, KundNr, Fornamn, Efternamn, Foretag, Adress, PostNr, Ort, OrgNr, Telefon, Mobil, Fax, EpostAdr, Referens, Notering, BonusKortID, LevAdress, LevPostNr, LevOrt, KategoriLopNr",
                   Values().Int(n).Text(std::to_string(1000 + n)).Text(T(first)).Text(T(last)).Text("")
                       .Text(T(i % 2 ? "Fjällvägen " : "Ågatan ") + std::to_string(n)).Text("837 " + std::to_string(50 + n))
                       .Text(T(i % 3 ? "Åre" : "Järpen")).Text("").Text("0647-" + std::to_string(20000 + n * 17))
                       .Text("070-" + std::to_string(5000000 + n * 12345)).Text("").Text("kund" + std::to_string(n) + "@exempel.se")
                       .Text("").Text(i % 4 == 0 ? T("Vill ha nyhetsbrev; ring före 18") : "")
                       .Text(i % 2 ? "BK" + std::to_string(880000 + n) : "").Text("").Text("").Text("").Int(1));
            privates_.push_back({n, false, 0});
        }
        for (std::size_t i = 0; i < kCompanies.size(); ++i) {
            const int n = ++lopNr;
            const auto& c = kCompanies[i];
            // Company customers: KundNr 2000 plus LopNr, so the first is 2021, with the category
            // from kCompanies and a delivery address.
            w_.Add("Kundregister", "LopNr, KundNr, Fornamn, Efternamn, Foretag, Adress, PostNr, Ort, OrgNr, Telefon, Mobil, Fax, EpostAdr, Referens, Notering, BonusKortID, LevAdress, LevPostNr, LevOrt, KategoriLopNr",
                   Values().Int(n).Text(std::to_string(2000 + n)).Text("").Text("").Text(T(c.name))
                       .Text(T("Företagsvägen ") + std::to_string(n)).Text("831 " + std::to_string(30 + n)).Text(T("Östersund"))
                       .Text("55" + std::to_string(6000 + n) + "-" + std::to_string(1000 + n * 7)).Text("063-" + std::to_string(140000 + n))
                       .Text("").Text("063-" + std::to_string(150000 + n)).Text("faktura" + std::to_string(n) + "@foretag.se")
                       .Text(T(c.contact)).Text(T("Betalar på 30 dagar")).Text("").Text(T("Godsmottagning, Lagergränd ") + std::to_string(n))
                       .Text("831 " + std::to_string(40 + n)).Text(T("Östersund")).Int(c.category));
            const int k = ++contact;
            w_.Add("KundKontakter", "LopNr, LopNrKund, Namn, Adress, PostNr, Ort, Telefon, Epost",
                   Values().Int(k).Int(n).Text(T(c.contact)).Text(T("Kontorsgatan ") + std::to_string(k)).Text("831 " + std::to_string(60 + k))
                       .Text(T("Frösön")).Text("070-" + std::to_string(7000000 + k)).Text("kontakt" + std::to_string(k) + "@foretag.se"));
            companies_.push_back({n, true, k});
        }
    }

    // ---- The year ---------------------------------------------------------------------------

    std::vector<int> ReceiptsPerDay() const {
        // Saturday (weekday 5) weighs 1.5 and Sunday 0.6; June to August multiply by 1.3 and
        // December by 1.4; day 359, 25 December, weighs 0.
        std::vector<double> weight(kDemoDays);
        for (int d = 0; d < kDemoDays; ++d) {
            double x = 1.0;
            if (Weekday(d) == 5) x = 1.5;
            if (Weekday(d) == 6) x = 0.6;
            const int m = MonthOf(d);
            if (m >= 6 && m <= 8) x *= 1.3;
            if (m == 12) x *= 1.4;
            if (d == 359) x = 0;   // Christmas Day: closed
            weight[static_cast<std::size_t>(d)] = x;
        }
        double total = 0;
        for (double x : weight) total += x;
        std::vector<int> count(kDemoDays);
        double running = 0;
        std::int64_t given = 0;
        // Each day gets the rounded cumulative share minus what earlier days got, so rounding
        // never drifts; a zero weight leaves the cumulative share unchanged and gives that day 0.
        for (int d = 0; d < kDemoDays; ++d) {
            running += weight[static_cast<std::size_t>(d)];
            const auto upto = static_cast<std::int64_t>(static_cast<double>(receipts_) * running / total + 0.5);
            count[static_cast<std::size_t>(d)] = static_cast<int>(std::min<std::int64_t>(upto, receipts_) - given);
            given += count[static_cast<std::size_t>(d)];
        }
        // Any remainder goes to 31 December, so the counts add up to exactly receipts.
        count[kDemoDays - 1] += static_cast<int>(receipts_ - given);
        return count;
    }

    // Feature k is forced at receipt index (2k + 1)·receipts / 46: with 4600 receipts feature 0
    // falls at 100 and feature 22 at 4500, and with none the index -1 never matches. Then each day
    // runs start events, receipts in time order, day events, each till's reports, end events and
    // the people counter.
    void Year() {
        // Every receipt feature appears at least once: feature k is forced on one receipt,
        // spread over the year.
        for (int k = 0; k < kFeatureCount; ++k)
            forcedAt_.push_back(receipts_ > 0 ? static_cast<int>((static_cast<std::int64_t>(2 * k + 1) * receipts_) / (2 * kFeatureCount)) : -1);
        const std::vector<int> perDay = ReceiptsPerDay();
        std::array<int, 4> lastWeekWithX{-1, -1, -1, -1};
        for (int day = 0; day < kDemoDays; ++day) {
            const bool open = day != 359;
            std::vector<int> minutes;
            // Receipt times fall between 10:00 and 17:59 and are sorted, so receipt numbers rise
            // with time.
            for (int i = 0; i < perDay[static_cast<std::size_t>(day)]; ++i) minutes.push_back(rng_.Between(600, 1079));
            std::sort(minutes.begin(), minutes.end());
            if (open) DayStartEvents(day);
            std::vector<ReceiptSummary> today;
            for (int minute : minutes) today.push_back(Receipt(day, minute));
            // 25 December has no receipts and writes no events, reports or counter values.
            if (!open) continue;
            DayEvents(day);
            for (int t = 1; t <= 3; ++t) {
                std::vector<const ReceiptSummary*> mine;
                for (const auto& r : today)
                    if (r.terminal == t) mine.push_back(&r);
                if (mine.empty()) continue;
                // Each till gets one X report a week, on its first day with receipts; it covers
                // the receipts at the first receipt's minute and is dated one minute later.
                if (day / 7 != lastWeekWithX[static_cast<std::size_t>(t)]) {
                    lastWeekWithX[static_cast<std::size_t>(t)] = day / 7;
                    const int until = mine.front()->minute;
                    std::vector<const ReceiptSummary*> early;
                    for (const auto* r : mine)
                        if (r->minute <= until) early.push_back(r);
                    DayReport(day, t, false, until + 1, early);
                }
                // The Z report covers every receipt of the till for the day and is dated 18:05.
                DayReport(day, t, true, 18 * 60 + 5, mine);
            }
            DayEndEvents(day);
            PeopleCounter(day, static_cast<int>(minutes.size()));
        }
    }

    // Forced bits are set first; then every odds entry draws once, so each receipt uses 22 draws
    // here whatever the outcome. The adjustments after that run in order, and a later one
    // overrides an earlier one.
    std::uint32_t Features() {
        std::uint32_t f = 0;
        for (int k = 0; k < kFeatureCount; ++k)
            if (forcedAt_[static_cast<std::size_t>(k)] == receiptIndex_) f |= 1u << k;
        struct Odds { Feature feature; double p; };
        static const Odds odds[] = {
            {kReturnOnly, 0.025}, {kMixed, 0.01}, {kDecimal, 0.04}, {kLineDiscount, 0.05}, {kReceiptDiscount, 0.02},
            {kGiftCard, 0.03}, {kOptional, 0.03}, {kCreditNote, 0.015}, {kPaymentGroup, 0.015}, {kForeign, 0.01},
            {kTip, 0.05}, {kCopy, 0.02}, {kDigital, 0.08}, {kTable, 0.04}, {kEBike, 0.004}, {kPrivate, 0.08},
            {kCompany, 0.03}, {kGroupLine, 0.03}, {kTextLine, 0.02}, {kCardRef, 0.2}, {kRegistration, 0.25},
            {kCard, 0.6}};
        for (const auto& o : odds)
            if (rng_.Chance(o.p)) f |= o.feature;
        // A forced registration shows a change and a deletion too.
        if (forcedAt_[21] == receiptIndex_) f = (f & ~static_cast<std::uint32_t>(kReturnOnly)) | kLineDiscount;
        if (forcedAt_[11] == receiptIndex_) f |= kDigital;   // a copy sent digitally too
        if (f & kTip) f |= kCard;
        if (f & kCardRef) f |= kCard;
        if (f & kForeign) f &= ~static_cast<std::uint32_t>(kCard | kOptional | kTip | kCardRef);   // paid in cash
        // kRounding has no odds entry, so only its forced receipt gets it: paid in cash with a
        // decimal line, whose amount MakeDecimal keeps off whole kronor.
        if (f & kRounding) f = (f & ~static_cast<std::uint32_t>(kCard | kOptional | kTip | kCardRef)) | kDecimal;
        if (f & kEBike) f |= kPrivate;
        // A pure return gets none of the extras that only a sale has.
        if (f & kReturnOnly) f &= ~static_cast<std::uint32_t>(kMixed | kPaymentGroup | kEBike | kTable);
        return f;
    }

    // Net and VAT of a gross amount at a rate, in öre.
    static void Split(Ore gross, int vat, Ore& net, Ore& vatAmount) {
        // Net is gross·100 / (100 + vat) rounded half up, computed on a doubled numerator, and
        // negative amounts are mirrored. VAT is the remainder, so net plus VAT equals gross: 9900
        // at 25 % gives 7920 and 1980.
        net = (gross * 100 * 2 + (100 + vat)) / (2 * (100 + vat));
        if (gross < 0) net = -((-gross * 100 * 2 + (100 + vat)) / (2 * (100 + vat)));
        vatAmount = gross - net;
    }

    // Only plain articles draw for a quantity of 2 or 3 (15 % of the time), so other kinds use
    // fewer random values per line.
    Line ArticleLine(int article, bool returned) {
        const Article& a = kArticles[static_cast<std::size_t>(article)];
        Line l;
        l.returned = returned;
        l.article = article;
        l.code = ArticleCode(article);
        l.group = a.group;
        l.pkop = T(a.name);
        l.unitGross = a.price;
        if (a.kind == Kind::Plain && rng_.Chance(0.15)) l.qty = rng_.Between(2, 3);
        if (a.kind == Kind::Weight) MakeDecimal(l);
        return l;
    }

    void MakeDecimal(Line& l) {
        // 0.150 to 1.500 units in thousandths; the line price is price × quantity / 1000, rounded:
        // 24900 at 500 gives 12450. A whole-kronor result such as 24900 at 1000 becomes 24907.
        l.decimalQty = rng_.Between(150, 1500);
        l.qty = 1;
        Ore gross = (kArticles[static_cast<std::size_t>(l.article)].price * l.decimalQty + 500) / 1000;
        if (gross % 100 == 0) gross += 7;  // öre to round away in cash
        l.unitGross = gross;
    }

    // Till 1 takes half the receipts, till 2 35 % and till 3 15 %; a café table forces till 3, and
    // an e-bike forces till 1 after it, so the e-bike wins.
    ReceiptSummary Receipt(int day, int minute) {
        const std::uint32_t f = Features();
        ++receiptIndex_;
        const int forsNr = ++forsNr_;
        int terminal = rng_.Chance(0.5) ? 1 : (rng_.Chance(0.7) ? 2 : 3);
        if (f & kTable) terminal = 3;
        if (f & kEBike) terminal = 1;
        const std::string sign = Sign(day, terminal);
        ReceiptSummary s;
        s.terminal = terminal;
        s.forsNr = forsNr;
        s.minute = minute;

        // Lines.
        std::vector<Line> lines;
        const bool cafe = terminal == 3;
        if (!(f & kReturnOnly)) {
            // Café receipts take 1 to 3 articles from cafe_, the others 1 or 2 from sellable_.
            const int count = rng_.Between(1, cafe ? 3 : 2);
            for (int i = 0; i < count; ++i) lines.push_back(ArticleLine(cafe ? rng_.Pick(cafe_) : rng_.Pick(sellable_), false));
            if (f & kEBike) lines.push_back(ArticleLine(4 + rng_.Between(0, 2), false));
            if (f & kDecimal) {
                // The decimal line uses the per-kilo article at the café and the per-metre one
                // elsewhere; MakeDecimal draws its quantity once more.
                Line l = ArticleLine(cafe ? 24 : 15, false);
                MakeDecimal(l);
                lines.push_back(l);
            }
            // A sale booked to a group with no article, 50 to 300 kr in steps of 10.
            if (f & kGroupLine) {
                Line l;
                l.code = "grupp--";
                l.group = cafe ? 5 : 3;
                l.pkop = T(GroupById(l.group).text);
                l.unitGross = rng_.Between(5, 30) * 1000;
                lines.push_back(l);
            }
            // Group -1 keeps this line out of discounts, VAT and group totals; it is still
            // written, with zero amounts.
            if (f & kTextLine) {
                Line l;
                l.code = "$$T";
                l.group = -1;
                l.pkop = T("Tack för besöket & välkommen åter!");
                lines.push_back(l);
            }
        }
        // A returned article, always one unit: a mixed receipt has it beside sold lines, a
        // return-only receipt has nothing else.
        if (f & (kReturnOnly | kMixed)) {
            Line l = ArticleLine(cafe ? rng_.Pick(cafe_) : rng_.Pick(sellable_), true);
            l.qty = 1;
            lines.push_back(l);
        }
        // Discounts and amounts: a receipt discount on every sold line, a line discount on
        // the first whole-quantity line.
        bool lineDiscountGiven = false;
        for (auto& l : lines) {
            if (l.group <= 0) continue;
            if ((f & kReceiptDiscount) && !l.returned) {
                // Ten per cent rounded half up per unit: 3500 gives 350, 9900 gives 990. A line
                // discount is 15 % truncated, on the first whole-quantity line only; returned
                // lines get neither.
                l.unitDiscount = (l.unitGross + 5) / 10;
                l.discountType = 2;
            } else if ((f & kLineDiscount) && !l.returned && l.decimalQty == 0 && !lineDiscountGiven) {
                l.unitDiscount = l.unitGross * 15 / 100;
                l.discountType = day % 3 == 0 ? 3 : 1;
                lineDiscountGiven = true;
            }
            Split(l.unitGross - l.unitDiscount, GroupById(l.group).vat, l.net, l.vat);
        }
        // Added after the discount loop, so the payment-group line is neither discounted nor
        // split: half the sold gross, at least 1.00 and at most 500.00 kr, as a negative net.
        // Sales of 7000 give -3500.
        if ((f & kPaymentGroup) && !lines.empty()) {
            Ore sales = 0;
            for (const auto& l : lines)
                if (!l.returned) sales += l.Gross();
            Line l;
            l.code = "grupp--";
            l.group = rng_.Chance(0.5) ? 90 : 91;
            l.pkop = T(GroupById(l.group).text);
            l.net = -std::min<Ore>(std::max<Ore>(sales / 2, 100), 50000);
            lines.push_back(l);
        }

        // Customer.
        const Customer* customer = nullptr;
        // A company wins over a private customer; kEBike implies kPrivate, so every sold e-bike
        // line has a customer.
        if (f & kCompany) customer = &rng_.Pick(companies_);
        else if (f & kPrivate) customer = &rng_.Pick(privates_);

        Ore payable = 0;
        // One counter numbers sold and returned rows, invoiced ones included, so a LopNr is unique
        // across both tables.
        for (auto& l : lines) {
            l.lopNr = ++lineNr_;
            Values v;
            v.Int(l.lopNr).Int(forsNr).Int(terminal).Date(day).Date(day).Clock(minute).Text(l.code).Int(l.group).Text(l.pkop)
                .Int(l.qty).Money(l.net).Money(l.vat).Text(sign);
            w_.Add(l.returned ? "Varuaterkop" : "Varuforsalj",
                   "LopNr, ForsNr, TerminalID, Datum, SaldDatum, Klockslag, Varukod, Varugrupp, Pkop, Qty, NettoBelopp, MomsBelopp, Sign", v);
            if (l.decimalQty)
                w_.Add("VaruForsDecimal", "LopNr, LopNrVf, LopNrVa, Antal",
                       l.returned ? Values().Int(++decNr_).Null().Int(l.lopNr).Thousandths(l.decimalQty)
                                  : Values().Int(++decNr_).Int(l.lopNr).Null().Thousandths(l.decimalQty));
            if (l.unitDiscount) {
                w_.Add("VaruForsRab", "LopNr, ForsNr, LopNrVF, RabTyp, Rabatt",
                       Values().Int(++rabNr_).Int(forsNr).Int(l.lopNr).Int(l.discountType).Money(l.Discount()));
                s.discount += l.Discount();
                ++s.discountLines;
            }
            if (customer)
                w_.Add("KundStat", "LopNr, LopNrKund, LopNrVF, LopNrVA",
                       l.returned ? Values().Int(++kundStatNr_).Int(customer->lopNr).Null().Int(l.lopNr)
                                  : Values().Int(++kundStatNr_).Int(customer->lopNr).Int(l.lopNr).Null());
            const Ore gross = l.Gross();
            // A payment-group line's gross is negative, so it lowers payable and counts as a
            // positive amount in paymentGroup.
            if (l.group >= 90) {
                s.paymentGroup += -gross;
                payable += gross;
            } else if (l.returned) {
                s.returns += gross;
                ++s.returnLines;
                payable -= gross;
                if (l.group > 0) {
                    s.groups[l.group] -= gross;
                    s.vatReturns[GroupById(l.group).vat] += l.vat * l.qty;
                }
            } else {
                s.sales += gross;
                s.items += l.qty;
                payable += gross;
                if (l.group > 0) {
                    s.groups[l.group] += gross;
                    s.vatSales[GroupById(l.group).vat] += l.vat * l.qty;
                }
            }
            if (!l.returned && l.article >= 0 && kArticles[static_cast<std::size_t>(l.article)].kind == Kind::EBike && customer)
                SoldEBike(l.article, customer->lopNr, forsNr, day, minute);
        }

        // Payments runs before ControlUnit, whose copy amount reads s.sales and s.returns; the
        // forced flag below compares with receiptIndex_ - 1 because the index has already been
        // raised.
        Payments(f, s, payable, day, minute, terminal, sign, cafe);
        ControlUnit(f, s, day, minute, terminal);
        if ((f & kTable) || (f & kRegistration))
            Registrations(f, lines, day, minute, terminal, sign, forcedAt_[21] == receiptIndex_ - 1);
        // Receipts 1, 151, 301 and so on, and the middle receipt, also log a quote.
        if (receiptIndex_ % 150 == 1 || receiptIndex_ == receipts_ / 2) ProForma(day, minute, terminal, sign);
        return s;
    }

    // The amount falls through the methods in order: gift card up to 100 to 500 kr, credit note up
    // to 250 kr, then Swish or card take all the rest, and cash pays what remains, a negative
    // refund included. The first four act only on a positive amount.
    void Payments(std::uint32_t f, ReceiptSummary& s, Ore payable, int day, int minute, int terminal, const std::string& sign, bool cafe) {
        const char* kb = "ID, TerminalID, Datum, SaldTid, SalongNr, Status, BioTyp, BioCheck, Rekvis, UttagKassa, Sign";
        if (payable > 0 && (f & kGiftCard)) {
            const Ore g = std::min<Ore>(payable, rng_.Between(1, 5) * 10000);
            w_.Add("KassaBilj", kb, Values().Int(++kassaBiljNr_).Int(terminal).Date(day).Clock(minute).Int(s.forsNr)
                                        .Text(rng_.Chance(0.5) ? "G" : "C").Text("PK").Money(g).Money(0).Money(0).Text(sign));
            s.gift += g;
            payable -= g;
        }
        if (payable > 0 && (f & kCreditNote)) {
            const Ore c = std::min<Ore>(payable, 25000);
            w_.Add("Tillgodokvitton", "LopNr, KvittoNr, Datum, Status, Belopp",
                   Values().Int(++tillgodoNr_).Int(s.forsNr).Date(day).Text("A").Money(c));
            s.creditNote += c;
            payable -= c;
        }
        if (payable > 0 && (f & kOptional)) {
            w_.Add("KassaBilj", kb, Values().Int(++kassaBiljNr_).Int(terminal).Date(day).Clock(minute).Int(s.forsNr)
                                        .Text("R").Text("SWISH").Money(0).Money(payable).Money(0).Text(sign));
            s.optional += payable;
            payable = 0;
        }
        if (payable > 0 && (f & kCard)) {
            w_.Add("KB_KortTrans", "LopNr, ForsNr, TerminalID, Datum, Status, KortTyp, Belopp",
                   Values().Int(++kortNr_).Int(s.forsNr).Int(terminal).Date(day).Text("AA").Int(rng_.Between(1, 4)).Money(payable));
            if (f & kCardRef)
                w_.Add("KB_KortKundRef", "LopNr, ForsNr, Ref",
                       Values().Int(++kortRefNr_).Int(s.forsNr).Text("VISA ************" + std::to_string(1000 + rng_.Between(0, 8999)) +
                                                                    " Ref:" + std::to_string(rng_.Between(100000, 999999))));
            // Tips are written only for card payments and are not added to any total.
            if ((f & kTip) || (cafe && rng_.Chance(0.1)))
                w_.Add("KB_TransDricks", "LopNr, ForsNr, TerminalID, Datum, Belopp",
                       Values().Int(++tipNr_).Int(s.forsNr).Int(terminal).Date(day).Money(rng_.Between(1, 5) * 1000));
            s.card += payable;
            payable = 0;
        }
        if (payable != 0) {
            // Cash: rounded to whole kronor, the difference booked as a rounding.
            const Ore rounded = payable >= 0 ? (payable + 50) / 100 * 100 : -((-payable + 50) / 100 * 100);
            if (rounded != payable)
                w_.Add("KassaBilj", kb, Values().Int(++kassaBiljNr_).Int(terminal).Date(day).Clock(minute).Int(s.forsNr)
                                            .Text("O").Text("AVR").Money(0).Money(rounded - payable).Money(0).Text(sign));
            if ((f & kForeign) && rounded > 0) {
                const bool euro = rng_.Chance(0.6);
                // The rate is SEK per currency unit in 1/10000, written with three decimals
                // (11.450); the foreign amount is rounded SEK divided by it, so 100 kr in euro
                // gives 873, written 8.73.
                const Ore rate = euro ? 114500 : 9850;   // SEK per unit, in 1/10000
                w_.Add("ValutaTrans", "LopNr, ForsNr, ValutaStr, Kurs, Belopp",
                       Values().Int(++valutaNr_).Int(s.forsNr).Text(euro ? "EUR" : "NOK").Thousandths(rate / 10)
                           .Money((rounded * 10000 + rate / 2) / rate));
            }
            s.cash += rounded;
        }
    }

    void ControlUnit(std::uint32_t f, ReceiptSummary& s, int day, int minute, int terminal) {
        // Each control row takes five draws as 16 hex digits each and keeps the first 64
        // characters after "3;"; TransID counts per till.
        auto control = [&](bool copy) {
            const int n = ++controlNr_;
            std::string signature;
            for (int i = 0; i < 5; ++i) {
                char hex[17];
                std::snprintf(hex, sizeof hex, "%016llX", static_cast<unsigned long long>(rng_.Next()));
                signature += hex;
            }
            w_.Add("ForsControl", "LopNr, ForsNr, TerminalID, TransID, Kopia, Code",
                   Values().Int(n).Int(s.forsNr).Int(terminal).Int(++transId_[static_cast<std::size_t>(terminal)]).Text(copy ? "J" : "N")
                       .Text("3;" + signature.substr(0, 64)));
            // LopNr_FU is the till number, the LopNr of its FiscalUnit row.
            w_.Add("ForsControlFU", "LopNr, LopNr_FC, LopNr_FU", Values().Int(++controlFuNr_).Int(n).Int(terminal));
        };
        control(false);
        if (f & kCopy) {
            control(true);
            // The copy is printed 1 to 30 minutes later, no later than 18:00, and adds the
            // receipt's sales minus returns to the copy amount.
            const int at = std::min(minute + rng_.Between(1, 30), 18 * 60);
            w_.Add("ForsKopiaUt", "LopNr, ForsNr, Datum, Klockslag", Values().Int(++kopiaNr_).Int(s.forsNr).Date(day).Clock(at));
            ++s.copies;
            s.copyAmount += s.sales - s.returns;
        }
        if (f & kDigital) {
            w_.Add("ForsDigital", "LopNr, ForsNr, OriginalCopy", Values().Int(++digitalNr_).Int(s.forsNr).Int(1));
            if (f & kCopy) w_.Add("ForsDigital", "LopNr, ForsNr, OriginalCopy", Values().Int(++digitalNr_).Int(s.forsNr).Int(0));
        }
    }

    // Stores a text on first use and returns the same number on every later use.
    int HistorikData(const std::string& handelse) {
        auto [it, inserted] = historikData_.try_emplace(handelse, 0);
        if (inserted) {
            it->second = ++historikDataNr_;
            w_.Add("HistorikData", "LopNr, Handelse", Values().Int(it->second).Text(handelse));
        }
        return it->second;
    }

    void Event(int day, int minute, int terminal, int status, const std::string& handelse, Ore amount = 0, Ore amount2 = 0,
               Ore amount3 = 0, int user = 0) {
        // Without an explicit user the rotation gives the user whose sign Sign returns for that
        // day and till.
        w_.Add("Historik", "LopNr, LopNrData, TerminalID, Datum, Klockslag, Status, AnvID, Amount, Amount2, Amount3",
               Values().Int(++historikNr_).Int(HistorikData(handelse)).Int(terminal).Date(day).Clock(minute).Int(status)
                   .Int(user ? user : UserId(day, terminal)).Money(amount).Money(amount2).Money(amount3));
    }

    // Article registrations as the till logs them: every line registered, now and then a
    // change or a deletion; on a parked sale (a café table) the same with origin 2, and a
    // move between tables.
    void Registrations(std::uint32_t f, const std::vector<Line>& lines, int day, int minute, int terminal, const std::string& sign,
                       bool forced) {
        const bool parked = f & kTable;
        const std::string table = "Bord " + std::to_string(rng_.Between(1, 9));
        const int origin = parked ? 2 : 1;
        // A move (TransTyp 4) is logged with origin 3; quantities go as thousandths and RabattTyp
        // is 1 only for the receipt discount. Rows are timed three minutes before the sale, not
        // before 10:00, with the second rising per row.
        auto reg = [&](int transTyp, const Line& l, Ore unitDiscount, int qty, int second, const std::string& nota) {
            const int id = ++artHistNr_;
            const int vat = GroupById(l.group).vat;
            w_.Add("HistorikArtikel", "ID, TransTyp, Origin, Varukod, GruppID, Antal, EnhetsPris, Pris, Vat, Rabatt, RabattTyp, TidPunkt, TerminalID, Sign, NotaNamn",
                   Values().Int(id).Int(transTyp).Int(transTyp == 4 ? 3 : origin).Text(l.code == "grupp--" ? "" : l.code).Int(l.group)
                       .Thousandths(l.decimalQty ? l.decimalQty : qty * 1000).Money(l.unitGross).Money((l.unitGross - unitDiscount) * qty)
                       .Money(vat * 100).Money(unitDiscount * qty).Int(unitDiscount ? (l.discountType == 2 ? 1 : 0) : 0)
                       .Stamp(day, std::max(minute - 3, 600), second).Int(terminal).Text(sign).Text(nota));
            return id;
        };
        int second = 5;
        for (const auto& l : lines) {
            if (l.group <= 0 || l.group >= 90 || l.returned) continue;
            reg(1, l, 0, l.qty, second++, parked ? table : "");
            // The 30 % draw happens only for a line without a discount and with more than one
            // unit.
            if (l.unitDiscount || (l.qty > 1 && rng_.Chance(0.3)) || (parked && &l == &lines.front())) {
                // Changed after registration: the discount given, or the quantity raised.
                const int id = reg(3, l, l.unitDiscount, l.qty, second++, parked ? table : "");
                // The state before the change: for a discount the same quantity at full price,
                // otherwise one unit at the unit price.
                w_.Add("HistorikArtikelPrev", "ID, idHistorikArtikel, Antal, GruppID, Rabatt, RabattTyp, Pris, EnhetsPris, Vat, TidPunkt, NotaNamn",
                       Values().Int(++artPrevNr_).Int(id).Thousandths(l.unitDiscount ? l.qty * 1000 : 1000).Int(l.group).Money(0).Int(0)
                           .Money(l.unitGross * (l.unitDiscount ? l.qty : 1)).Money(l.unitGross).Money(GroupById(l.group).vat * 100)
                           .Stamp(day, std::max(minute - 3, 600), 1).Text(parked ? table : ""));
            }
        }
        // Parked and forced receipts always log a deleted line, other receipts 20 % of the time,
        // when the first line is an article; the draw is skipped when either flag is set.
        if (!lines.empty() && lines.front().group > 0 && lines.front().group < 90 && (parked || forced || rng_.Chance(0.2))) {
            // A mistaken line, deleted before payment.
            Line extra = ArticleLine(terminal == 3 ? rng_.Pick(cafe_) : rng_.Pick(sellable_), false);
            reg(1, extra, 0, 1, second++, parked ? table : "");
            reg(2, extra, 0, 1, second++, parked ? table : "");
        }
        // A parked sale opens its table four minutes earlier (status 17), moves the first line to
        // table 10 to 14 and closes at the sale's minute (status 18).
        if (parked) {
            Event(day, std::max(minute - 4, 600), terminal, 17, table);
            if (!lines.empty() && lines.front().group > 0 && lines.front().group < 90) {
                const std::string to = "Bord " + std::to_string(rng_.Between(10, 14));
                const int id = reg(4, lines.front(), 0, lines.front().qty, second++, to);
                w_.Add("HistorikArtikelPrev", "ID, idHistorikArtikel, Antal, GruppID, Rabatt, RabattTyp, Pris, EnhetsPris, Vat, TidPunkt, NotaNamn",
                       Values().Int(++artPrevNr_).Int(id).Thousandths(lines.front().qty * 1000).Int(lines.front().group).Money(0).Int(0)
                           .Money(lines.front().unitGross).Money(lines.front().unitGross).Money(GroupById(lines.front().group).vat * 100)
                           .Stamp(day, std::max(minute - 3, 600), 2).Text(table));
            }
            Event(day, minute, terminal, 18, table);
            // forsNr_ still holds this receipt's number, taken at the start of Receipt.
            w_.Add("ForsBord", "LopNr, ForsNr, BordsID", Values().Int(++bordNr_).Int(forsNr_).Text(table));
        }
    }

    // A quote of two random articles, a 595.00 service row in group 7 and a zero text row; the
    // header total sums the rows, and LopNrFu takes the till number as ForsControlFU does.
    void ProForma(int day, int minute, int terminal, const std::string& sign) {
        const int id = ++kvittoNr_;
        std::vector<int> articles = {rng_.Pick(sellable_), rng_.Pick(sellable_)};
        Ore total = 0;
        int second = 10;
        auto row = [&](const std::string& code, int group, const std::string& text, int qty, Ore unit, int vat) {
            w_.Add("HistorikKvittoRader", "ID, IDKvitto, Varukod, GruppID, Textrad, Antal, EnhetsPris, Pris, Vat, Rabatt, RabattTyp, Tidpunkt",
                   Values().Int(++kvittoRadNr_).Int(id).Text(code).Int(group).Text(text).Thousandths(qty * 1000).Money(unit)
                       .Money(unit * qty).Money(vat * 100).Money(0).Int(0).Stamp(day, std::max(minute - 10, 600), second++));
            total += unit * qty;
        };
        for (int a : articles) {
            const Article& art = kArticles[static_cast<std::size_t>(a)];
            row(ArticleCode(a), art.group, "", 1, art.price, GroupById(art.group).vat);
        }
        row("0", 7, "", 1, 59500, 25);
        row("0", 0, T("Offert giltig 30 dagar – pris inkl. moms"), 1, 0, 0);
        w_.Add("HistorikKvitto", "ID, TransTyp, LopNrFu, TidPunkt, TerminalID, Sign, NotaNamn, Belopp, Rabatt",
               Values().Int(id).Int(3).Int(terminal).Stamp(day, std::max(minute - 10, 600), 0).Int(terminal).Text(sign)
                   .Text(T("Offert ") + std::to_string(id)).Money(total).Money(0));
    }

    // Each sold e-bike becomes a new unique item. CoAdr follows the sale number: 1, 4, 7 get null,
    // 2, 5, 8 the next day's date, 3, 6, 9 that date with "E" in front; the next day stops at 31
    // December.
    void SoldEBike(int article, int customer, int forsNr, int day, int minute) {
        const int item = NewUniqueItem(article);
        const int sale = ++saljUnikNr_;
        Values v;
        v.Int(sale).Int(item).Int(customer).Int(forsNr).Date(day).Clock(minute);
        // The service-book transfer mark: not sent yet, sent the day after, or failed.
        if (sale % 3 == 1) v.Null();
        else if (sale % 3 == 2) v.Text(DateText(std::min(day + 1, kDemoDays - 1)));
        else v.Text("E" + DateText(std::min(day + 1, kDemoDays - 1)));
        w_.Add("SaljHistorikUnik", "LopNr, LopNrUnik, LopNrKund, ForsNr, InkopDatum, InkopKl, CoAdr", v);
        const std::string frame = "WAU" + std::to_string(240000 + item * 37);
        for (int visit = 0; visit < 2; ++visit) {
            // Service visits fall 30 and 150 days after the sale and end at the year's end: a sale
            // from day 336 gets none, one from day 216 only the first.
            const int done = day + 30 + visit * 120;
            if (done >= kDemoDays) break;
            const int order = ++serviceNr_;
            w_.Add("ServiceOrder", "LopNr, LopNrKund, Marke, Tillverknr, FardigDatum",
                   Values().Int(order).Int(customer).Text(visit ? frame : "").Text(frame).Date(done));
            w_.Add("ServiceOrderRader", "LopNrSo, AntalStr, Artikel, Pris", Values().Int(order).Text("1").Text(visit ? "Service stor" : "Service bas").Money(visit ? 129500 : 59500));
            w_.Add("ServiceOrderRader", "LopNrSo, AntalStr, Artikel, Pris", Values().Int(order).Text("2").Text(T("Bromsklossar skiva")).Money(19900));
            const int us = ++usNr_;
            w_.Add("UtokadService", "LopNr, LopNrSO", Values().Int(us).Int(order));
            w_.Add("USHistorik", "LopNr, LopNrUSSO, Datum, Tid, Utfort",
                   Values().Int(++usHistNr_).Int(us).Date(done).Clock(14 * 60 + 30).Text(T("Batteritest utfört, rapport till kund")));
        }
    }

    // ---- Day events -------------------------------------------------------------------------

    void DayStartEvents(int day) {
        // Resets the per-till KLUT counts that the Z reports read.
        klutToday_ = {};
        for (int t = 1; t <= 3; ++t) {
            Event(day, 9 * 60 + 50, t, 15, "Start");
            Event(day, 9 * 60 + 52, t, 15, "Login");
        }
    }

    void DayEvents(int day) {
        // Day events go to one till a day, turning 1, 2, 3.
        const int t = 1 + day % 3;
        if (rng_.Chance(0.6)) Event(day, rng_.Between(600, 1070), t, 1, "Clear");
        if (day % 3 == 0) Event(day, rng_.Between(600, 1070), t, 2, T("Makulerad rad"), rng_.Between(1, 50) * 1000);
        if (day % 5 == 0) Event(day, rng_.Between(600, 1070), t, 3, T("Korrigering kvitto"), -rng_.Between(1, 30) * 1000);
        for (int k = 0; k < 1 + day % 2; ++k) {
            const int a = rng_.Pick(sellable_);
            const Article& art = kArticles[static_cast<std::size_t>(a)];
            Event(day, rng_.Between(600, 1070), t, 4, T("Prisfråga"), art.price, art.group);
            // The code times 100 makes the money column show it whole, 100008.00 for index 7; the
            // group goes the same way.
            if (k == 0 && day % 2 == 0)
                Event(day, rng_.Between(600, 1070), t, 16, "StallaPrisforfragan", std::stoll(ArticleCode(a)) * 100, art.price, art.group * 100);
        }
        // True on each month's last day and on 31 December: day 30 is in January and day 31 in
        // February.
        if (MonthOf(day) != MonthOf(day + 1 < kDemoDays ? day + 1 : day) || day == kDemoDays - 1) {
            // Month end: a report, the journal exported, the program updated.
            const int first = day - 27;
            // The report starts 27 days back, at the earliest day 0: day 30 gives 20240104.00 and
            // 20240131.00.
            Event(day, 17 * 60 + 30, 1, 13, T("Artikelrapport"), DateNumber(std::max(first, 0)) * 100, DateNumber(day) * 100);
            Event(day, 17 * 60 + 40, 1, 14, "XMLJournal", 0, 0, 0, 2);
            Event(day, 17 * 60 + 45, 2, 15, "StallaOmTillNormallage");
            Event(day, 17 * 60 + 50, 2, 15, "Avslutat Sorvik");
        }
        // On 30 % of open days the day's till logs a KLUT, counted for its Z report.
        if (rng_.Chance(0.3)) {
            ++klutToday_[static_cast<std::size_t>(t)];
            w_.Add("KLUT", "LopNr, TerminalID, Datum, Tid, Sign",
                   Values().Int(++klutNr_).Int(t).Date(day).Clock(rng_.Between(600, 1070)).Text(Sign(day, t)));
        }
        // Every Monday till 1 records 500.00 on odd days and -1000.00 on even days.
        if (Weekday(day) == 0)
            w_.Add("UttagKassa", "LopNr, TerminalID, Datum, Klockslag, Sign, Belopp",
                   Values().Int(++uttagNr_).Int(1).Date(day).Clock(17 * 60 + 55).Text(Sign(day, 1)).Money(day % 2 ? 50000 : -100000));
        // Days 3, 33, 63 and so on put 2000.00 in till 2's UttagKassa column; Forsalj below does
        // the same for till 3 with 1500.00 on days 17, 47 and so on.
        if (day % 30 == 3)
            w_.Add("KassaBilj", "ID, TerminalID, Datum, SaldTid, SalongNr, Status, BioTyp, BioCheck, Rekvis, UttagKassa, Sign",
                   Values().Int(++kassaBiljNr_).Int(2).Date(day).Clock(9 * 60 + 58).Int(0).Text("U").Text("").Money(0).Money(0)
                       .Money(200000).Text(Sign(day, 2)));
        if (day % 30 == 17)
            w_.Add("Forsalj", "LopNr, TerminalID, Datum, SaldTid, SalongNr, Status, BioTyp, BioCheck, Rekvis, UttagKassa, Sign",
                   Values().Int(++forsaljNr_).Int(3).Date(day).Clock(9 * 60 + 57).Int(0).Text("U").Text("").Money(0).Money(0)
                       .Money(150000).Text(Sign(day, 3)));
        if (day % 5 == 2) {
            const int a = rng_.Pick(sellable_);
            const Article& art = kArticles[static_cast<std::size_t>(a)];
            Ore net, vat;
            // A one-fifth price cut on one unit, split like a receipt line.
            Split(-art.price / 5, GroupById(art.group).vat, net, vat);
            w_.Add("VaruJusterat", "LopNr, TerminalID, Datum, Klockslag, Varukod, Varugrupp, Qty, NettoBelopp, MomsBelopp",
                   Values().Int(++justNr_).Int(t).Date(day).Clock(rng_.Between(600, 1070)).Text(ArticleCode(a)).Int(art.group)
                       .Int(1).Money(net).Money(vat));
        }
    }

    // "2024-01-31" becomes 20240131.
    static std::int64_t DateNumber(int day) {
        std::string s = DateText(day);
        s.erase(std::remove(s.begin(), s.end(), '-'), s.end());
        return std::stoll(s);
    }

    void DayEndEvents(int day) {
        for (int t = 1; t <= 3; ++t) {
            Event(day, 18 * 60 + 8, t, 15, "Logout");
            Event(day, 18 * 60 + 10, t, 15, "Stopp");
        }
    }

    void PeopleCounter(int day, int receipts) {
        const int n = ++pcDateNr_;
        w_.Add("PC_Date", "LopNr, Datum", Values().Int(n).Date(day));
        // Two counting units until May, three from June; 12:00 to 15:00 triples the range, and
        // unit u's count is divided by u. With 40 receipts a peak hour draws 0 to 19.
        const int units = MonthOf(day) >= 6 ? 3 : 2;
        for (int unit = 1; unit <= units; ++unit)
            for (int hour = 10; hour <= 18; ++hour) {
                const int busy = hour >= 12 && hour <= 15 ? 3 : 1;
                const int visitors = rng_.Between(0, 4 + busy * (receipts / 20 + 3)) / unit;
                w_.Add("PC_Values", "PCD_LopNr, Hour, Value, UnitID", Values().Int(n).Int(hour).Int(visitors).Int(unit));
            }
    }

    // ---- Day reports --------------------------------------------------------------------------

    void DayReport(int day, int terminal, bool z, int atMinute, const std::vector<const ReceiptSummary*>& receipts) {
        // A Z report adds its sums to the till's running totals; an X report shows those totals
        // plus its own sums without storing them, so nothing counts twice. Z and X numbers count
        // separately per till. The heading takes the last receipt's number, so the list must not
        // be empty.
        ReceiptSummary sum;
        std::map<int, Ore> vatSales, vatReturns, groups;
        int count = 0;
        for (const auto* r : receipts) {
            ++count;
            sum.sales += r->sales;
            sum.returns += r->returns;
            sum.discount += r->discount;
            sum.cash += r->cash;
            sum.card += r->card;
            sum.gift += r->gift;
            sum.optional += r->optional;
            sum.creditNote += r->creditNote;
            sum.paymentGroup += r->paymentGroup;
            sum.items += r->items;
            sum.returnLines += r->returnLines;
            sum.discountLines += r->discountLines;
            sum.copies += r->copies;
            sum.copyAmount += r->copyAmount;
            for (auto [g, v] : r->groups) groups[g] += v;
            for (auto [rate, v] : r->vatSales) vatSales[rate] += v;
            for (auto [rate, v] : r->vatReturns) vatReturns[rate] += v;
        }
        const auto tt = static_cast<std::size_t>(terminal);
        if (z) {
            grandSales_[tt] += sum.sales;
            grandReturns_[tt] += sum.returns;
        }
        const int number = z ? ++zNr_[tt] : ++xNr_[tt];
        const int report = ++rapportNr_;
        const std::string sign = Sign(day, terminal);
        w_.Add("DagsRapport", "LopNr, Funktion, Rubrik, Rubrik2, Datum, Tid, Sign, TerminalID",
               Values().Int(report).Text(std::string(z ? "Z" : "X") + ";" + std::to_string(number) + ";" + std::to_string(receipts.back()->forsNr))
                   .Text(DateText(day)).Text(std::to_string(terminal)).Text(DateText(day)).Text(ClockText(atMinute)).Text(sign).Int(terminal));
        auto value = [&](int type, Ore amount, const std::string& note = std::string()) {
            Values v;
            v.Int(++rapportRadNr_).Int(report).Int(type).Money(amount);
            if (note.empty()) v.Null(); else v.Text(note);
            w_.Add("DagsRapportRader", "LopNr, LopNrRad, VardeTyp, Varde, Note", v);
        };
        const Ore net = sum.sales - sum.returns;
        value(1, sum.cash);
        value(2, sum.card);
        value(3, net);
        value(4, sum.gift);
        value(7, sum.discount);
        value(8, 200000);
        value(9, sum.optional);
        value(10, net);
        const auto credit = creditSales_.find({day, terminal});
        // Invoiced sales are booked on till 1 by Invoices, keyed by day.
        value(16, credit == creditSales_.end() ? 0 : credit->second);
        // Counts go times 100 so the money column shows them whole: 12 receipts give 12.00.
        value(20, count * 100);
        value(21, z ? klutToday_[tt] * 100 : 0);
        value(22, sum.copies * 100);
        value(23, sum.copyAmount);
        value(26, sum.returnLines * 100);
        value(27, sum.returns);
        value(28, sum.discountLines * 100);
        value(29, 0);
        value(30, 0);
        value(35, grandSales_[tt] + (z ? 0 : sum.sales));
        value(36, grandReturns_[tt] + (z ? 0 : sum.returns));
        value(37, grandSales_[tt] - grandReturns_[tt] + (z ? 0 : net));
        value(39, sum.items * 100);
        // Credit notes and payment groups write rows of the same type, told apart by the note.
        if (sum.creditNote) value(3800, sum.creditNote, "Tillgodokvitto");
        if (sum.paymentGroup) value(3800, sum.paymentGroup, T("Friskvårdscheck"));
        auto amount = [&](int typ, const std::string& extra, Ore v) {
            w_.Add("DagsRapportRaderBelopp", "LopNr, LopNrRad, Typ, Extra, Varde",
                   Values().Int(++rapportBelNr_).Int(report).Int(typ).Text(extra).Money(v));
        };
        for (auto [g, v] : groups) amount(1, T(GroupById(g).text), v);
        for (auto [rate, v] : vatSales) amount(2, std::to_string(rate), v);
        for (auto [rate, v] : vatReturns) amount(3, std::to_string(rate), v);
        // Only Z reports go into DagsAvslutZNr.
        if (z)
            w_.Add("DagsAvslutZNr", "LopNr, TerminalID, RegDatum, ZNr", Values().Int(++zNrRowNr_).Int(terminal).Date(day).Int(number));
    }

    // ---- Invoices -----------------------------------------------------------------------------

    void Invoices() {
        // 26 invoices every 14 days from day 6 (the last on day 356); two in three go to
        // companies. Zero-based, invoice 9 credits invoice 3, invoice 4 is an export without VAT,
        // and 2 and 11 carry a fee of 125.00.
        struct Planned {
            int day;
            const Customer* customer;
            bool credit, exportInvoice, fee;
        };
        std::vector<Planned> plan;
        for (int k = 0; k < 26; ++k) {
            const bool company = k % 3 != 2;
            const Customer* c = company ? &companies_[static_cast<std::size_t>(k) % companies_.size()]
                                        : &privates_[static_cast<std::size_t>(k) % privates_.size()];
            plan.push_back({6 + k * 14, c, k == 9, k == 4, k == 2 || k == 11});
        }
        int lopNr = 0, radNr = 0;
        std::vector<int> issued;
        // Keeps each invoice's lines in plan order, so the credit at k 9 can copy index 3.
        std::vector<std::vector<std::tuple<int, int, Ore>>> linesOf;   // (article, qty, unit net) per invoice
        for (std::size_t k = 0; k < plan.size(); ++k) {
            const Planned& p = plan[k];
            const int n = ++lopNr;
            const int nr = 5000 + n;
            const std::string sign = Sign(p.day, 1);
            std::vector<std::tuple<int, int, Ore>> lines;
            if (p.credit) {
                // The credit repeats invoice 3's lines with negated quantities and their original
                // unit net.
                for (auto [a, q, unit] : linesOf[3]) lines.push_back({a, -q, unit});
            } else {
                for (int i = 0; i < 1 + static_cast<int>(k % 3); ++i) {
                    // Every fourth invoice starts with a spare part 7 to 11; an invoice has 1 to 3
                    // lines by k % 3, each with 1 to 4 units.
                    const int a = i == 0 && k % 4 == 0 ? 7 + static_cast<int>(k % 5) : rng_.Pick(sellable_);
                    lines.push_back({a, 1 + static_cast<int>((k + static_cast<std::size_t>(i)) % 4), 0});
                }
            }
            Ore netSum = 0, vatSum = 0;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                auto& [a, q, unitNet] = lines[i];
                const Article& art = kArticles[static_cast<std::size_t>(a)];
                const int rate = p.exportInvoice ? 0 : GroupById(art.group).vat;
                Ore net, vat;
                // Unit net always comes from the article's own rate, even when the export invoice
                // then charges 0 % VAT.
                Split(art.price, GroupById(art.group).vat, net, vat);
                if (unitNet == 0) unitNet = net;
                std::string discount;
                Ore lineNet = unitNet * q;
                // Invoices 1, 6, 11 and so on get 10 % off the first line, truncated; 1, 5, 13 and
                // so on get 50.00 off a second line when there is one.
                if (q > 0 && i == 0 && k % 5 == 1) {
                    discount = "%10%";
                    lineNet = lineNet * 9 / 10;
                } else if (q > 0 && i == 1 && k % 4 == 1) {
                    discount = "50";
                    lineNet -= 5000;
                }
                // VAT per line, rounded half up: 7920 at 25 % gives 1980.
                const Ore lineVat = (lineNet * rate + 50) / 100;
                netSum += lineNet;
                vatSum += lineVat;
                w_.Add("FakturaRader", "LopNr, LopNrFaktura, Varukod, ArtikelNr, Benamning, Varugrupp, Antal, APris, Rabatt, Netto, Moms",
                       Values().Int(++radNr).Int(n).Text(ArticleCode(a)).Text("ST-" + std::to_string(1001 + a)).Text(T(art.name))
                           .Int(art.group).Money(q * 100).Money(unitNet).Text(discount).Money(lineNet).Money(lineVat));
                // The invoiced sale, booked without a receipt number.
                w_.Add(q < 0 ? "Varuaterkop" : "Varuforsalj",
                       "LopNr, ForsNr, TerminalID, Datum, SaldDatum, Klockslag, Varukod, Varugrupp, Pkop, Qty, NettoBelopp, MomsBelopp, Sign",
                       Values().Int(++lineNr_).Int(-1).Int(1).Date(p.day).Date(p.day).Clock(16 * 60).Text(ArticleCode(a)).Int(art.group)
                           .Text(T(art.name)).Int(q < 0 ? -q : q).Money(lineNet / q).Money(lineVat / q).Text(sign));
            }
            linesOf.push_back(lines);
            const Ore fee = p.fee ? 12500 : 0;
            const Ore gross = netSum + vatSum + fee;
            // Whole-kronor rounding as at the till, the difference stored as OresAvr.
            const Ore rounded = gross >= 0 ? (gross + 50) / 100 * 100 : -((-gross + 50) / 100 * 100);
            // The last four invoices stay open (OB), the others are paid (BE), and the credit note
            // is KF.
            const bool open = k + 4 >= plan.size();
            w_.Add("Faktura", "LopNr, Nr, LopNrKund, TerminalID, Datum, FDatum, Status, KreditLopNr, OrderNr, OrderNetto, Moms, OresAvr, ExpAvgift, AttBetala, Fakturerad, Utskriven, Export",
                   Values().Int(n).Int(nr).Int(p.customer->lopNr).Int(1).Date(p.day).Date(std::min(p.day + 30, kDemoDays - 1))
                       .Text(p.credit ? "KF" : (open ? "OB" : "BE")).Int(p.credit ? issued[3] : 0).Text("ORD-" + std::to_string(300 + n))
                       .Money(netSum).Money(vatSum).Money(rounded - gross).Money(fee).Money(rounded).Text("J").Text("J")
                       .Text(p.exportInvoice ? "J" : "N"));
            // Only companies have contacts, so only their invoices get a delivery-contact row.
            if (p.customer->contact)
                w_.Add("FakturaKundLev", "LopNr, LopNrFakt, LopNrKundKontakt", Values().Int(n).Int(n).Int(p.customer->contact));
            issued.push_back(n);
            // Credit notes are left out of the till's invoiced sales.
            if (!p.credit) creditSales_[{p.day, 1}] += rounded;
        }
    }
};

}  // namespace

void MakeDemoShop(db::Session& session, const DemoOptions& options) {
    // One transaction for the schema and the rows: one commit, not one per statement.
    db::Connection& connection = session.connection();
    // A SQLite shop in WAL mode: a long export reads its snapshot while the tills go on
    // writing (in the default rollback-journal mode a reader blocks every writer).
    if (session.connectionString().starts_with("sqlite:")) connection.Run("PRAGMA journal_mode=WAL", true);
    // The schema and all rows share this transaction; the WAL switch runs before it because SQLite
    // does not change into WAL mode inside an open transaction.
    db::InTransaction(connection, [&] {
        RunHostSchema(connection);
        ShopGenerator(connection, options).Run();
    });
}

}  // namespace vandrel::demo
