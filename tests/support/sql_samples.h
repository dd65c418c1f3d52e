#pragma once
// SQL texts shared by the translation tests and the translation benchmark: the statement
// texts the exports send (tests/db/host_statements.sql) and statements made of random
// pieces of SQL. Header-only, so that the benchmark needs no test library.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/codec.h"

namespace vandrel::test {

struct SampleStatement {
    std::string label;               // the "-- " line above it
    std::vector<std::string> lines;  // Windows-1252
    // As the query object sends it: the lines joined by CR LF.
    std::string Text() const {
        std::string text;
        for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
        return text;
    }
};

// Blocks separated by blank lines; a line "-- text" names the block it starts. The file is
// UTF-8; the lines come back in Windows-1252.
inline std::vector<SampleStatement> ReadSampleStatements(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream in;
    in << file.rdbuf();
    std::vector<SampleStatement> out;
    SampleStatement current;
    auto flush = [&] {
        if (!current.lines.empty()) out.push_back(current);
        current.lines.clear();
    };
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) {
            flush();
        } else if (line.rfind("-- ", 0) == 0 && current.lines.empty()) {
            current.label = line.substr(3);
        } else {
            current.lines.push_back(Utf8ToCp1252(line));
        }
    }
    flush();
    return out;
}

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
