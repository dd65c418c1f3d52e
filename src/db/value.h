#pragma once
// One value of a result row, as the engine typed it. Texts are Windows-1252.
#include <cstdint>
#include <string>

namespace vandrel::db {

struct DateTime {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    bool IsMidnight() const { return hour == 0 && minute == 0 && second == 0 && millisecond == 0; }
    auto operator<=>(const DateTime&) const = default;
};

struct Value {
    enum class Type { Null, Integer, Float, Text, DateTime };
    Type type = Type::Null;
    std::int64_t integer = 0;
    double real = 0;       // Float (floating point, decimal and money columns)
    std::string text;      // Text, Windows-1252
    DateTime dateTime;

    bool IsNull() const { return type == Type::Null; }
    static Value Null() { return {}; }
    static Value OfInteger(std::int64_t v) { Value x; x.type = Type::Integer; x.integer = v; return x; }
    static Value OfFloat(double v) { Value x; x.type = Type::Float; x.real = v; return x; }
    static Value OfText(std::string v) { Value x; x.type = Type::Text; x.text = std::move(v); return x; }
    static Value OfDateTime(DateTime v) { Value x; x.type = Type::DateTime; x.dateTime = v; return x; }
};

}  // namespace vandrel::db
