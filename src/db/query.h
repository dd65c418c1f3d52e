#pragma once
// The query object every routine reads (and writes) the shop database through:
//   Close(); Clear(); Add(line)…; Open() or ExecSQL(); read fields; Next() until Eof(); Close().
// The statement sent is the lines joined by CR LF. Texts are Windows-1252.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/session.h"
#include "db/value.h"

namespace vandrel::db {

class Query;

// A column of the current row.
class Field {
public:
    Field(const Value& value, std::string_view name) : value_(value), name_(name) {}
    bool IsNull() const { return value_.IsNull(); }
    // The column text form: null → ""; text as stored; integers as digits; floating point
    // and money the shortest form with at most 15 significant digits and the process
    // decimal separator; date-times the short date, plus " hh:mm:ss" unless midnight.
    std::string AsString() const;
    // Null → 0. Texts are parsed with the process decimal separator (DatabaseError if not a
    // number); date-times give days since 1899-12-30 with the time as fraction.
    double AsFloat() const;
    std::int64_t AsInteger() const;
    const Value& AsVariant() const { return value_; }

private:
    const Value& value_;
    std::string_view name_;
};

class Query {
public:
    explicit Query(std::string databaseName = "Database");

    void Close();                        // harmless when closed
    void Clear();                        // empties the SQL text
    void Add(std::string line);          // one line of the statement
    const std::vector<std::string>& Lines() const { return lines_; }
    std::string Text() const;            // the lines joined by CR LF, as sent

    void Open();                         // a statement that returns rows
    void ExecSQL();                      // a statement that returns none

    bool Active() const { return active_; }
    bool Eof() const;
    void Next();
    int RecordCount() const;             // available right after Open
    int RecNo() const { return static_cast<int>(row_) + 1; }
    void MoveTo(std::size_t row);        // 0-based; at or past the end is Eof

    // Columns by name, case-insensitive. A missing column raises DatabaseError naming it.
    Field FieldByName(std::string_view name) const;
    bool HasField(std::string_view name) const;
    const std::vector<std::string>& FieldNames() const { return result_.columns; }

    // Shorthands for FieldByName(name).AsString() and friends.
    std::string AsString(std::string_view name) const { return FieldByName(name).AsString(); }
    double AsFloat(std::string_view name) const { return FieldByName(name).AsFloat(); }
    std::int64_t AsInteger(std::string_view name) const { return FieldByName(name).AsInteger(); }

private:
    const Value& CurrentValue(std::size_t column) const;

    std::string databaseName_;
    std::vector<std::string> lines_;
    ResultSet result_;
    std::size_t row_ = 0;
    bool active_ = false;
    // The current row, unpacked when first read; a Field refers into it until Next or Close.
    mutable std::vector<Value> current_;
    mutable std::size_t unpackedRow_ = static_cast<std::size_t>(-1);
};

// One statement on a query: closed, cleared, the lines added, then opened (rows) or executed.
void OpenStatement(Query& query, const std::vector<std::string>& lines);
void ExecStatement(Query& query, const std::vector<std::string>& lines);

// Runs the work in one transaction on the connection (without one: on the session behind
// "Database"): committed when it returns, rolled back when it raises (the error travels on).
void InTransaction(Connection& connection, const std::function<void()>& work);
void InTransaction(const std::function<void()>& work);

// The column text form of one value (see Field::AsString).
std::string ValueText(const Value& value);

// Diagnostic SQL dump: when the file "vandrel.txt" exists in the host program's directory,
// overwrite it with the statement's lines (CR LF, Windows-1252). Never creates the file.
void DumpSql(const Query& query);

// Writes the statement's lines (CR LF, Windows-1252) to the file at path (a library text),
// creating or replacing it; FileError when that fails.
void WriteSqlText(const Query& query, const std::string& path);

}  // namespace vandrel::db
