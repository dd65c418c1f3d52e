#pragma once
// The file's VAT code table (written once under vatCodeDetails) and the code of a VAT
// percentage, used by the transaction lines and the day reports alike.
namespace vandrel::saft {

struct VatCodeRow {
    const char* code;
    const char* description;
};
inline constexpr VatCodeRow kVatCodeTable[] = {
    {"0", "VAT 0 %"}, {"1", "VAT 10 %"}, {"2", "VAT 15 %"}, {"3", "VAT 25 %"}};

// The code of a percentage: 0 → 0, 10 and 12 → 1, 15 → 2, 25 → 3; -1 for any other rate.
inline int VatCodeOf(int percentage) {
    switch (percentage) {
        case 0: return 0;
        case 10:
        case 12: return 1;
        case 15: return 2;
        case 25: return 3;
        default: return -1;
    }
}

// The code as written to the file. A rate the table has no code for gets an empty vatCode:
// no code of the table would be true for it, and vatPerc beside it still tells the rate.
inline const char* VatCodeText(int percentage) {
    static const char* const codes[] = {"0", "1", "2", "3"};
    const int code = VatCodeOf(percentage);
    return code < 0 ? "" : codes[code];
}

}  // namespace vandrel::saft
