#pragma once
// The service book's records: what the central service sends and gets back, and what the
// service book window shows. Texts are Windows-1252.
//
// The object key (LopNr_KonfektyrUnik of BlankettVarde) is the LopNr of a local item in
// KonfektyrUnik when positive; a negative key marks a temporary copy of an object fetched
// from the central service.
#include <cstdint>
#include <string>
#include <vector>

namespace vandrel::servicebook {

// One serviced object.
struct TBlankettObject {
    std::int32_t Id = -1;          // the central object id; -1 when read from the local database
    std::int32_t SchemaKey = 0;    // LopNr of the schedule in Blankett once stored
    std::string Ramnr;             // frame number
    std::string VaruBeskrivning;
    std::string ArtikelNr;
    std::string Extra;             // sent by the central service and given back unchanged
    std::string SchemaNamn;
    std::string SchemaBeskrivning;
    std::string Sign;
    std::string Registrerad;       // time of sending, "yyyy-mm-dd hh:mm:ss"
    std::string Inkop;             // purchase time
    std::string ButikNamn;
    std::string ButikAdress;
    std::string ButikOrt;
    std::string ButikEpost;
    std::string ButikTelefon;
    std::string ButikOrgNr;
    std::string KundNamn;
    std::string KundEpost;
};

struct TBlankettIntervall {
    std::int32_t LopNr = 0;
    std::int32_t LopNr_Blankett = 0;
    std::string Namn;
    std::string Extra1;
    std::string Extra2;
    std::string Extra3;            // sent by the central service; not used here
};
using TABlankettIntervall = std::vector<TBlankettIntervall>;

struct TBlankettVarde {
    std::int32_t LopNr_BlankettFalt = 0;   // filled when stored
    std::string Varde1;            // "J" when done
    std::string Varde2;            // note
    std::string Sign;
    std::string Datum;
    std::string IntervallName;
    std::string FieldName;         // the check item text
    std::string Sortering;
};
using TABlankettVarde = std::vector<TBlankettVarde>;

// One labelled property of the object ("Fabrikat", …).
struct TBlankettObjecUniqueData {
    std::string Namn;
    std::string Varde;
};
using TABlankettObjectUniqueData = std::vector<TBlankettObjecUniqueData>;

// One past service event as the central service reports it.
struct TBlankettObjectHistory {
    std::string Text1, Text2, Text3, Text4;
};
using TABlankettObjectHistory = std::vector<TBlankettObjectHistory>;

}  // namespace vandrel::servicebook
