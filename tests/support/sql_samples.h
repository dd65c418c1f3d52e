#pragma once
// SQL texts shared by the translation tests and the translation benchmark: statements made of
// random pieces of SQL. Header-only, so that the benchmark needs no test library.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vandrel::test {

// `count` statements of 1 to 40 random pieces (keywords, functions, literals, names, comment
// and quote marks, line breaks), the same for the same seed.
inline std::vector<std::string> RandomStatements(int count, std::uint64_t seed = 12345) {
    static const char* const pieces[] = {
        "select", "SELECT", "top", "TOP", "1", "(", ")", "(", ")", ",", "IsNull", "SubString", "Len", "Cast", "as",
        "INT", "CHAR", "varchar", "Convert", "Grouping", "group", "by", "with", "rollup", "having", "order", "union",
        "all", "IF", "EXISTS", "NOT", "else", "ELSE", "case", "when", "then", "end", "BEGIN", "END", "create", "table",
        "unique", "index", "on", "[PRIMARY]", "[dbo]", ".", "dbo", "alter", "add", "identity", "Decimal", "'x'",
        "'2024-01-31 00:00:00'", "'", "\"", "[", "]", "--", "/*", "*/", "\r\n", "\t", " ", "+", "-", "*", "/", "=",
        "<=", ";", "N'\xE5'", "Hour", "Sum", "Count", "from", "where", "A", "B.C", "sysobjects", "sys", "objects",
        "INFORMATION_SCHEMA", "COLUMNS", "OBJECT_ID", "DateAdd", "day", "DateDiff", "DatePart", "GetDate", "Left",
        "Right", "CharIndex", "PRIMARY", "KEY", "constraint", "percent", "distinct", "truncate", "SET", "PRINT",
        "ROLLUP", "Grouping(A)", "except", "intersect", "120", "Values", "insert", "into", "Year", "Month",
        "'a''b'", "[x]]y]", "\"q\"\"r\"", "@@IDENTITY", "CURRENT_TIMESTAMP", "Space", "Ceiling", "Floor", "DataLength",
        "ObjectProperty", "'IsUserTable'", "NONCLUSTERED", "TEXTIMAGE_ON", "include", "collate", "Latin1_CI_AS",
        "default", "money", "datetime", "column", "1.5e3", ".5", "!=", "<>", "||"};
    const std::size_t pieceCount = sizeof pieces / sizeof pieces[0];
    auto next = [&] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::size_t>(seed >> 33);
    };
    std::vector<std::string> out;
    for (int round = 0; round < count; ++round) {
        std::string sql;
        const std::size_t length = 1 + next() % 40;
        for (std::size_t i = 0; i < length; ++i) sql += std::string(pieces[next() % pieceCount]) + (next() % 3 ? " " : "");
        out.push_back(sql);
    }
    return out;
}

}  // namespace vandrel::test
