#include "db/backends/sqlite3/translate.h"

#include <strings.h>

#include <cctype>
#include <initializer_list>
#include <iterator>
#include <span>

#include "common/errors.h"

namespace vandrel::db {
namespace {

// ---- Tokens ------------------------------------------------------------------------------
// A statement is read into a tree: every parenthesised part becomes one Group node holding
// its contents, so that "the arguments of a call" or "the sub-select" are one node away.

enum class Kind {
    Space,      // blanks, line breaks and comments, kept as written
    Word,       // keyword or bare name
    Bracketed,  // [name]; text without the brackets
    Quoted,     // "name"; text without the quotes
    String,     // 'text'; text without the apostrophes, '' undone
    Number,
    Punct,      // operators and separators
    Group,      // ( inner )
    Raw,        // already SQLite text, written as it is
};

struct Node {
    Kind kind;
    std::string text;
    std::vector<Node> inner;  // Group only
};
using Nodes = std::vector<Node>;
// A run of nodes looked at in place: the rewrites read parts of a level without copying them.
using Span = std::span<const Node>;

Span Slice(Span n, std::size_t begin, std::size_t end) { return n.subspan(begin, end - begin); }

bool IsWordChar(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '@' ||
           c == '#' || c == '$' || c >= 0x80;
}

class Reader {
public:
    explicit Reader(std::string_view text) : t_(text) {}

    // Whether the word ROLLUP was read: without it no statement has a WITH ROLLUP to rewrite.
    bool SawRollup() const { return sawRollup_; }

    Nodes ReadAll() {
        Nodes top = ReadLevel();
        while (pos_ < t_.size()) {  // a ")" without its "(": kept, the engine will complain
            top.push_back({Kind::Punct, ")", {}});
            ++pos_;
            Nodes more = ReadLevel();
            for (auto& n : more) top.push_back(std::move(n));
        }
        // A very long text (a script) does not leave its room held by the thread.
        if (stack_.empty() && stack_.capacity() > 16384) Nodes().swap(stack_);
        return top;
    }

private:
    // The nodes of a level are gathered on a stack shared by all levels (and kept by the
    // thread from one statement to the next), and moved into a vector of their exact number
    // at the level's end: one allocation per level.
    Nodes ReadLevel() {
        const std::size_t mark = stack_.size();
        while (pos_ < t_.size()) {
            const char c = t_[pos_];
            if (c == ')') break;
            if (c == '(') {
                ++pos_;
                Nodes inner = ReadLevel();
                if (pos_ < t_.size()) ++pos_;  // the ")"
                stack_.push_back({Kind::Group, "", std::move(inner)});
                continue;
            }
            ReadToken();
        }
        Nodes nodes(std::make_move_iterator(stack_.begin() + static_cast<long>(mark)),
                    std::make_move_iterator(stack_.end()));
        stack_.resize(mark);
        return nodes;
    }

    // Reads one token onto the stack, made there in place.
    void ReadToken() {
        const std::size_t start = pos_;
        const char c = t_[pos_];
        auto at = [&](std::size_t i) { return i < t_.size() ? t_[i] : '\0'; };
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
            while (pos_ < t_.size() && std::isspace(static_cast<unsigned char>(t_[pos_]))) ++pos_;
            return Push(Kind::Space, std::string(t_.substr(start, pos_ - start)));
        }
        if (c == '-' && at(pos_ + 1) == '-') {
            while (pos_ < t_.size() && t_[pos_] != '\r' && t_[pos_] != '\n') ++pos_;
            return Push(Kind::Space, std::string(t_.substr(start, pos_ - start)));
        }
        if (c == '/' && at(pos_ + 1) == '*') {
            const std::size_t end = t_.find("*/", pos_ + 2);
            pos_ = end == std::string_view::npos ? t_.size() : end + 2;
            return Push(Kind::Space, std::string(t_.substr(start, pos_ - start)));
        }
        if (c == '\'' || ((c == 'N' || c == 'n') && at(pos_ + 1) == '\'')) {
            if (c != '\'') ++pos_;  // N'…': SQLite texts are Unicode anyway
            return Push(Kind::String, Delimited('\''));
        }
        if (c == '[') return Push(Kind::Bracketed, Delimited(']'));
        if (c == '"') return Push(Kind::Quoted, Delimited('"'));
        if (std::isdigit(static_cast<unsigned char>(c)) ||
            (c == '.' && std::isdigit(static_cast<unsigned char>(at(pos_ + 1))))) {
            while (pos_ < t_.size() && (std::isdigit(static_cast<unsigned char>(t_[pos_])) || t_[pos_] == '.')) ++pos_;
            if ((at(pos_) == 'e' || at(pos_) == 'E') &&
                (std::isdigit(static_cast<unsigned char>(at(pos_ + 1))) ||
                 ((at(pos_ + 1) == '-' || at(pos_ + 1) == '+') && std::isdigit(static_cast<unsigned char>(at(pos_ + 2)))))) {
                pos_ += 2;
                while (pos_ < t_.size() && std::isdigit(static_cast<unsigned char>(t_[pos_]))) ++pos_;
            }
            return Push(Kind::Number, std::string(t_.substr(start, pos_ - start)));
        }
        if (IsWordChar(static_cast<unsigned char>(c))) {
            while (pos_ < t_.size() && IsWordChar(static_cast<unsigned char>(t_[pos_]))) ++pos_;
            const std::string_view word = t_.substr(start, pos_ - start);
            if (word.size() == 6 && strncasecmp(word.data(), "ROLLUP", 6) == 0) sawRollup_ = true;
            return Push(Kind::Word, std::string(word));
        }
        static const char* const kTwoChar[] = {"<=", ">=", "<>", "!=", "!<", "!>", "||", "=="};
        for (const char* op : kTwoChar)
            if (c == op[0] && at(pos_ + 1) == op[1]) {
                pos_ += 2;
                return Push(Kind::Punct, op);
            }
        ++pos_;
        return Push(Kind::Punct, std::string(1, c));
    }

    void Push(Kind kind, std::string text) { stack_.emplace_back(kind, std::move(text)); }

    // The text up to the closing delimiter, with a doubled delimiter standing for one.
    std::string Delimited(char close) {
        ++pos_;  // the opening delimiter
        std::string out;
        while (pos_ < t_.size()) {
            const std::size_t at = t_.find(close, pos_);
            if (at == std::string_view::npos) break;
            out.append(t_, pos_, at - pos_);
            pos_ = at + 1;
            if (pos_ < t_.size() && t_[pos_] == close) {
                out += close;
                ++pos_;
                continue;
            }
            return out;
        }
        out.append(t_, pos_, t_.size() - pos_);
        pos_ = t_.size();
        return out;
    }

    std::string_view t_;
    std::size_t pos_ = 0;
    bool sawRollup_ = false;
    Nodes& stack_ = ReadingStack();

    static Nodes& ReadingStack() {
        thread_local Nodes stack;
        return stack;
    }
};

Nodes Parse(std::string_view text) { return Reader(text).ReadAll(); }

// ---- Looking at nodes --------------------------------------------------------------------

// The text, up to a NUL as the C library reads it, is the word without regard to case. The
// lengths are compared first: most texts are not the word, and that is seen without a call.
bool SameWord(const std::string& text, std::string_view word) {
    return text.size() >= word.size() && (text.size() == word.size() || text[word.size()] == '\0') &&
           strncasecmp(text.data(), word.data(), word.size()) == 0;
}

bool Is(const Node& n, std::string_view word) { return n.kind == Kind::Word && SameWord(n.text, word); }

bool IsAnyOf(const Node& n, std::initializer_list<std::string_view> words) {
    for (std::string_view w : words)
        if (Is(n, w)) return true;
    return false;
}

bool IsPunct(const Node& n, std::string_view p) { return n.kind == Kind::Punct && n.text == p; }

// A name as written, whether bare, [bracketed] or "quoted".
bool IsName(const Node& n) { return n.kind == Kind::Word || n.kind == Kind::Bracketed || n.kind == Kind::Quoted; }

bool NameIs(const Node& n, std::string_view name) { return IsName(n) && SameWord(n.text, name); }

// Index of the next node that is not blank or comment, from i on (n.size() when none).
std::size_t Sig(Span n, std::size_t i) {
    while (i < n.size() && n[i].kind == Kind::Space) ++i;
    return i;
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The nodes split at the commas of this level.
std::vector<Span> SplitAtCommas(Span n) {
    std::vector<Span> parts;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < n.size(); ++i)
        if (IsPunct(n[i], ",")) {
            parts.push_back(Slice(n, begin, i));
            begin = i + 1;
        }
    parts.push_back(Slice(n, begin, n.size()));
    return parts;
}

Span Trimmed(Span n) {
    std::size_t b = 0, e = n.size();
    while (b < e && n[b].kind == Kind::Space) ++b;
    while (e > b && n[e - 1].kind == Kind::Space) --e;
    return Slice(n, b, e);
}

// The text between two delimiters, the delimiter doubled inside.
void AppendDelimited(std::string& out, std::string_view text, char delimiter) {
    out += delimiter;
    for (std::size_t at; (at = text.find(delimiter)) != std::string_view::npos; text.remove_prefix(at + 1)) {
        out.append(text, 0, at + 1);
        out += delimiter;
    }
    out.append(text);
    out += delimiter;
}

std::string QuotedName(std::string_view name) {
    std::string out;
    AppendDelimited(out, name, '"');
    return out;
}

std::string StringLiteral(std::string_view text) {
    std::string out;
    AppendDelimited(out, text, '\'');
    return out;
}

// ---- Expressions -------------------------------------------------------------------------

std::string Translate(Span n);

std::string TranslateGroup(Span inner) { return "(" + Translate(inner) + ")"; }

// The current local time in the storage form of date-times (db/schema/dates.md).
const char* const kNow =
    "(CASE WHEN time('now','localtime') = '00:00:00' THEN date('now','localtime') "
    "ELSE datetime('now','localtime') END)";

// A date-time expression in the storage form: the date alone at midnight.
std::string StorageForm(const std::string& e) {
    return "(CASE WHEN time(" + e + ") = '00:00:00' THEN date(" + e + ") ELSE datetime(" + e + ") END)";
}

enum class TypeClass { Integer, Real, Text, DateTime, Blob, Other };

TypeClass ClassOf(const std::string& typeName) {
    const std::string upper = Upper(typeName);
    const std::string_view t = upper;
    if (t == "INT" || t == "INTEGER" || t == "SMALLINT" || t == "TINYINT" || t == "BIGINT" || t == "BIT")
        return TypeClass::Integer;
    if (t == "DECIMAL" || t == "NUMERIC" || t == "MONEY" || t == "SMALLMONEY" || t == "FLOAT" || t == "REAL" ||
        t == "DOUBLE")
        return TypeClass::Real;
    if (t == "CHAR" || t == "VARCHAR" || t == "NCHAR" || t == "NVARCHAR" || t == "TEXT" || t == "NTEXT" ||
        t == "SYSNAME" || t == "UNIQUEIDENTIFIER")
        return TypeClass::Text;
    if (t == "DATETIME" || t == "SMALLDATETIME" || t == "DATE" || t == "DATETIME2") return TypeClass::DateTime;
    if (t == "IMAGE" || t == "VARBINARY" || t == "BINARY") return TypeClass::Blob;
    return TypeClass::Other;
}

// A type as written in CAST / CONVERT: its name and, when given, its length.
struct TypeSpec {
    std::string name;
    std::string length;  // "" when none (or MAX)
};

TypeSpec ReadType(Span n) {
    TypeSpec t;
    const std::size_t i = Sig(n, 0);
    if (i < n.size() && IsName(n[i])) t.name = n[i].text;
    const std::size_t j = Sig(n, i + 1);
    if (j < n.size() && n[j].kind == Kind::Group) {
        const Span args = Trimmed(SplitAtCommas(n[j].inner)[0]);
        if (args.size() == 1 && args[0].kind == Kind::Number) t.length = args[0].text;
    }
    return t;
}

// CAST(x AS type) for SQLite, with SQL Server's meaning: a character type of a given length
// cuts the text to that length.
std::string CastTo(const std::string& x, const TypeSpec& type) {
    switch (ClassOf(type.name)) {
        case TypeClass::Integer: return "CAST(" + x + " AS INTEGER)";
        case TypeClass::Real: return "CAST(" + x + " AS REAL)";
        case TypeClass::Text:
            if (!type.length.empty()) return "substr(CAST(" + x + " AS TEXT), 1, " + type.length + ")";
            return "CAST(" + x + " AS TEXT)";
        case TypeClass::DateTime: return StorageForm(x);
        case TypeClass::Blob: return "CAST(" + x + " AS BLOB)";
        case TypeClass::Other: break;
    }
    return "CAST(" + x + " AS " + type.name + ")";
}

// CONVERT(varchar(n), dateTime, style): the styles that give the ISO forms.
std::string DateStyleText(const std::string& x, const std::string& style, const TypeSpec& type) {
    std::string format;
    if (style == "120" || style == "20") format = "%Y-%m-%d %H:%M:%S";
    else if (style == "121" || style == "21" || style == "126") format = "%Y-%m-%d %H:%M:%f";
    else if (style == "23") format = "%Y-%m-%d";
    else if (style == "112") format = "%Y%m%d";
    else if (style == "12") format = "%y%m%d";
    else if (style == "108" || style == "8") format = "%H:%M:%S";
    else if (style == "102") format = "%Y.%m.%d";
    else if (style == "111") format = "%Y/%m/%d";
    else return {};
    if (style == "126") format[8] = 'T';
    std::string e = "strftime('" + format + "', " + x + ")";
    if (!type.length.empty()) e = "substr(" + e + ", 1, " + type.length + ")";
    return e;
}

std::string DatePartName(Span n) {
    const std::size_t i = Sig(n, 0);
    if (i >= n.size()) return {};
    std::string p = Upper(n[i].text);
    if (p == "YY" || p == "YYYY") return "YEAR";
    if (p == "MM" || p == "M") return "MONTH";
    if (p == "DD" || p == "D" || p == "DY" || p == "DAYOFYEAR" || p == "Y") return p == "DY" || p == "Y" || p == "DAYOFYEAR" ? "DAYOFYEAR" : "DAY";
    if (p == "HH") return "HOUR";
    if (p == "MI" || p == "N") return "MINUTE";
    if (p == "SS" || p == "S") return "SECOND";
    if (p == "WK" || p == "WW") return "WEEK";
    if (p == "QQ" || p == "Q") return "QUARTER";
    return p;
}

std::string DatePart(const std::string& part, const std::string& x) {
    if (part == "YEAR") return "CAST(strftime('%Y', " + x + ") AS INTEGER)";
    if (part == "MONTH") return "CAST(strftime('%m', " + x + ") AS INTEGER)";
    if (part == "DAY") return "CAST(strftime('%d', " + x + ") AS INTEGER)";
    if (part == "DAYOFYEAR") return "CAST(strftime('%j', " + x + ") AS INTEGER)";
    if (part == "HOUR") return "CAST(strftime('%H', " + x + ") AS INTEGER)";
    if (part == "MINUTE") return "CAST(strftime('%M', " + x + ") AS INTEGER)";
    if (part == "SECOND") return "CAST(strftime('%S', " + x + ") AS INTEGER)";
    if (part == "QUARTER") return "((CAST(strftime('%m', " + x + ") AS INTEGER) + 2) / 3)";
    // Week day with Monday as day 1, as a Swedish or Norwegian server counts them.
    if (part == "WEEKDAY" || part == "DW") return "((CAST(strftime('%w', " + x + ") AS INTEGER) + 6) % 7 + 1)";
    throw DatabaseError("DatePart: the part " + part + " is not supported on SQLite");
}

std::string DateAdd(const std::string& part, const std::string& n, const std::string& x) {
    std::string unit;
    if (part == "YEAR") unit = " years";
    else if (part == "MONTH") unit = " months";
    else if (part == "DAY" || part == "DAYOFYEAR" || part == "WEEKDAY" || part == "DW") unit = " days";
    else if (part == "HOUR") unit = " hours";
    else if (part == "MINUTE") unit = " minutes";
    else if (part == "SECOND") unit = " seconds";
    else if (part == "WEEK") return DateAdd("DAY", "(" + n + ") * 7", x);
    else throw DatabaseError("DateAdd: the part " + part + " is not supported on SQLite");
    return StorageForm("datetime(" + x + ", (" + n + ") || '" + unit + "')");
}

// SQL Server counts the boundaries crossed between the two values.
std::string DateDiff(const std::string& part, const std::string& a, const std::string& b) {
    auto seconds = [](const std::string& x) { return "CAST(strftime('%s', " + x + ") AS INTEGER)"; };
    if (part == "YEAR") return "(" + DatePart("YEAR", b) + " - " + DatePart("YEAR", a) + ")";
    if (part == "MONTH")
        return "((" + DatePart("YEAR", b) + " * 12 + " + DatePart("MONTH", b) + ") - (" + DatePart("YEAR", a) +
               " * 12 + " + DatePart("MONTH", a) + "))";
    if (part == "DAY" || part == "DAYOFYEAR" || part == "WEEKDAY" || part == "DW")
        return "CAST(julianday(date(" + b + ")) - julianday(date(" + a + ")) AS INTEGER)";
    if (part == "HOUR") return "(" + seconds(b) + " / 3600 - " + seconds(a) + " / 3600)";
    if (part == "MINUTE") return "(" + seconds(b) + " / 60 - " + seconds(a) + " / 60)";
    if (part == "SECOND") return "(" + seconds(b) + " - " + seconds(a) + ")";
    throw DatabaseError("DateDiff: the part " + part + " is not supported on SQLite");
}

// A table name given as a text, e.g. N'[dbo].[Blankett]' → Blankett.
std::string PlainTableName(std::string name) {
    std::string out;
    for (char c : name)
        if (c != '[' && c != ']' && c != '"') out += c;
    if (out.size() > 4 && strncasecmp(out.c_str(), "dbo.", 4) == 0) out.erase(0, 4);
    return out;
}

// The system catalogue views a SQL Server script asks about its tables, made from
// sqlite_master (names compared without regard to case, as on SQL Server).
const char* const kSysObjects =
    "(SELECT rowid AS id, name COLLATE NOCASE AS name, "
    "CASE type WHEN 'table' THEN 'U' WHEN 'index' THEN 'I' WHEN 'view' THEN 'V' WHEN 'trigger' THEN 'TR' "
    "ELSE type END AS xtype, "
    "CASE type WHEN 'table' THEN 'U' WHEN 'index' THEN 'I' WHEN 'view' THEN 'V' WHEN 'trigger' THEN 'TR' "
    "ELSE type END AS type, "
    "rowid AS object_id FROM sqlite_master)";
const char* const kSysTables =
    "(SELECT rowid AS object_id, name COLLATE NOCASE AS name FROM sqlite_master WHERE type = 'table')";
const char* const kInformationSchemaTables =
    "(SELECT 'dbo' AS TABLE_SCHEMA, name COLLATE NOCASE AS TABLE_NAME, "
    "CASE type WHEN 'view' THEN 'VIEW' ELSE 'BASE TABLE' END AS TABLE_TYPE "
    "FROM sqlite_master WHERE type IN ('table', 'view'))";
const char* const kInformationSchemaColumns =
    "(SELECT 'dbo' AS TABLE_SCHEMA, m.name COLLATE NOCASE AS TABLE_NAME, p.name COLLATE NOCASE AS COLUMN_NAME, "
    "p.cid + 1 AS ORDINAL_POSITION, p.type AS DATA_TYPE, CASE p.\"notnull\" WHEN 0 THEN 'YES' ELSE 'NO' END AS "
    "IS_NULLABLE FROM sqlite_master m JOIN pragma_table_info(m.name) p WHERE m.type = 'table')";

// A call `name(args)` in SQL Server's dialect, as SQLite text; empty when the function is
// the same in both.
std::string TranslateCall(const std::string& name, Span argNodes) {
    const std::string upper = Upper(name);
    const std::string_view f = upper;  // compared with each name by its length first
    const std::vector<Span> argParts = SplitAtCommas(argNodes);
    auto arg = [&](std::size_t i) { return i < argParts.size() ? Translate(argParts[i]) : std::string(); };
    auto count = [&] { return argParts.size() == 1 && Trimmed(argParts[0]).empty() ? std::size_t{0} : argParts.size(); };

    // Grouping(c) of a plain GROUP BY (the WITH ROLLUP levels have replaced theirs): nothing
    // is rolled up.
    if (f == "GROUPING") return "0";
    if (f == "ISNULL") return "ifnull(" + Translate(argNodes) + ")";
    if (f == "SUBSTRING") return "substr(" + Translate(argNodes) + ")";
    if (f == "LEN") return "length(rtrim(" + arg(0) + "))";  // trailing blanks do not count
    if (f == "DATALENGTH") return "length(CAST(" + arg(0) + " AS BLOB))";
    if (f == "GETDATE" || f == "SYSDATETIME" || f == "CURRENT_TIMESTAMP") return kNow;
    if (f == "SCOPE_IDENTITY" || f == "IDENT_CURRENT") return "last_insert_rowid()";
    if (f == "LEFT" && count() == 2) return "substr(" + arg(0) + ", 1, " + arg(1) + ")";
    if (f == "RIGHT" && count() == 2) {
        const std::string x = arg(0);
        return "substr(" + x + ", max(length(" + x + ") - (" + arg(1) + ") + 1, 1))";
    }
    if (f == "CHARINDEX") {
        if (count() == 2) return "instr(" + arg(1) + ", " + arg(0) + ")";
        if (count() == 3) {
            const std::string from = "max(" + arg(2) + ", 1)";
            const std::string found = "instr(substr(" + arg(1) + ", " + from + "), " + arg(0) + ")";
            return "(CASE WHEN " + found + " > 0 THEN " + found + " + " + from + " - 1 ELSE 0 END)";
        }
    }
    if (f == "CEILING") return "(CAST(" + arg(0) + " AS INTEGER) + (" + arg(0) + " > CAST(" + arg(0) + " AS INTEGER)))";
    if (f == "FLOOR") return "(CAST(" + arg(0) + " AS INTEGER) - (" + arg(0) + " < CAST(" + arg(0) + " AS INTEGER)))";
    if (f == "SPACE") return "substr('" + std::string(64, ' ') + "', 1, " + arg(0) + ")";
    if (f == "YEAR" || f == "MONTH" || f == "DAY") return DatePart(upper, arg(0));
    if (f == "DATEPART" && count() == 2) return DatePart(DatePartName(argParts[0]), arg(1));
    if (f == "DATEADD" && count() == 3) return DateAdd(DatePartName(argParts[0]), arg(1), arg(2));
    if (f == "DATEDIFF" && count() == 3) return DateDiff(DatePartName(argParts[0]), arg(1), arg(2));
    if (f == "CAST") {
        // CAST(x AS type): the last AS of this level separates the two.
        std::size_t as = argNodes.size();
        for (std::size_t i = 0; i < argNodes.size(); ++i)
            if (Is(argNodes[i], "AS")) as = i;
        if (as == argNodes.size()) return {};
        const Span x = argNodes.first(as);
        const Span type = argNodes.subspan(as + 1);
        return CastTo(Translate(x), ReadType(type));
    }
    if (f == "CONVERT" && (count() == 2 || count() == 3)) {
        const TypeSpec type = ReadType(argParts[0]);
        const std::string x = arg(1);
        if (count() == 3 && ClassOf(type.name) == TypeClass::Text) {
            const std::string styled = DateStyleText(x, Translate(Trimmed(argParts[2])), type);
            if (!styled.empty()) return styled;
        }
        return CastTo(x, type);
    }
    if (f == "OBJECT_ID" && count() >= 1) {
        const Span a = Trimmed(argParts[0]);
        if (a.size() == 1 && a[0].kind == Kind::String)
            return "(SELECT rowid FROM sqlite_master WHERE name = " + StringLiteral(PlainTableName(a[0].text)) +
                   " COLLATE NOCASE)";
    }
    if (f == "OBJECTPROPERTY" && count() == 2) {
        const Span p = Trimmed(argParts[1]);
        if (p.size() == 1 && p[0].kind == Kind::String && strcasecmp(p[0].text.c_str(), "IsUserTable") == 0)
            return "(SELECT type = 'table' FROM sqlite_master WHERE rowid = " + arg(0) + ")";
    }
    return {};
}

// `top n` / `top (n)` right after SELECT [DISTINCT|ALL]: its position and the count.
struct Top {
    std::size_t begin = 0, end = 0;  // nodes to leave out
    std::string count;
};

bool FindTop(Span n, Top& top) {
    std::size_t i = Sig(n, 0);
    if (i >= n.size() || !Is(n[i], "SELECT")) return false;
    i = Sig(n, i + 1);
    if (i < n.size() && IsAnyOf(n[i], {"DISTINCT", "ALL"})) i = Sig(n, i + 1);
    if (i >= n.size() || !Is(n[i], "TOP")) return false;
    top.begin = i;
    const std::size_t c = Sig(n, i + 1);
    if (c >= n.size()) return false;
    if (n[c].kind == Kind::Number) top.count = n[c].text;
    else if (n[c].kind == Kind::Group) top.count = TranslateGroup(n[c].inner);
    else return false;
    top.end = c + 1;
    if (top.end < n.size() && n[top.end].kind == Kind::Space && std::isspace(static_cast<unsigned char>(n[top.end].text[0])))
        ++top.end;  // the blank after the count
    const std::size_t p = Sig(n, top.end);
    if (p < n.size() && Is(n[p], "PERCENT"))
        throw DatabaseError("TOP … PERCENT is not supported on SQLite");
    return true;
}

// 'yyyy-mm-dd 00:00:00[.000]' → 'yyyy-mm-dd': date-times are stored without the time at
// midnight, so the literal must say the same to compare and store as on SQL Server.
std::string_view MidnightAsDate(std::string_view text) {
    if (text.size() < 19 || text.size() > 23 || text[4] != '-' || text[7] != '-' || text[10] != ' ') return text;
    static const char kMidnight[] = "00:00:00.000";
    if (text.compare(11, std::string_view::npos, kMidnight, text.size() - 11) != 0) return text;
    if (text.size() == 20) return text;  // "…00:00:00." is not a date-time
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return text;
    return text.substr(0, 10);
}

std::string TranslateLevel(Span n);

// A select of UNION / EXCEPT / INTERSECT with its own TOP: SQLite takes LIMIT only for the
// whole compound, so the branch becomes a sub-select of its own. An ORDER BY that ends the
// last branch orders the whole compound, as on SQL Server.
std::string TranslateCompound(Span n, const std::vector<std::size_t>& operators) {
    std::string out;
    std::size_t begin = 0;
    for (std::size_t k = 0; k <= operators.size(); ++k) {
        const bool last = k == operators.size();
        const std::size_t end = last ? n.size() : operators[k];
        Span branch = Slice(n, begin, end);
        std::string orderBy;
        Top top;
        if (FindTop(branch, top)) {
            if (last) {
                for (std::size_t i = 0; i < branch.size(); ++i) {
                    const std::size_t by = Sig(branch, i + 1);
                    if (Is(branch[i], "ORDER") && by < branch.size() && Is(branch[by], "BY")) {
                        orderBy = " " + TranslateLevel(Trimmed(branch.subspan(i)));
                        branch = branch.first(i);
                        break;
                    }
                }
            }
            out += " SELECT * FROM (" + TranslateLevel(Trimmed(branch)) + ")" + orderBy + " ";
        } else {
            out += TranslateLevel(branch);
        }
        if (last) break;
        // The operator, with its ALL.
        out += n[end].text;
        begin = end + 1;
        const std::size_t all = Sig(n, begin);
        if (all < n.size() && Is(n[all], "ALL")) {
            out += " " + n[all].text;
            begin = all + 1;
        }
    }
    return out;
}

// One level of an expression or query (the statement, or the inside of parentheses).
std::string Translate(Span n) {
    std::vector<std::size_t> operators;
    for (std::size_t i = 0; i < n.size(); ++i)
        if (IsAnyOf(n[i], {"UNION", "EXCEPT", "INTERSECT"})) operators.push_back(i);
    if (!operators.empty()) {
        std::size_t begin = 0;
        for (std::size_t k = 0; k <= operators.size(); ++k) {
            Top top;
            const std::size_t end = k == operators.size() ? n.size() : operators[k];
            std::size_t from = Sig(n, begin);
            if (from < end && Is(n[from], "ALL")) from = from + 1;
            if (FindTop(Slice(n, from, end), top))
                return TranslateCompound(n, operators);
            begin = end + 1;
        }
    }
    return TranslateLevel(n);
}

std::string TranslateLevel(Span n) {
    Top top;
    const bool hasTop = FindTop(n, top);
    std::string out;
    std::size_t end = n.size();
    while (end > 0 && (n[end - 1].kind == Kind::Space || IsPunct(n[end - 1], ";"))) --end;
    for (std::size_t i = 0; i < n.size(); ++i) {
        if (hasTop && i == top.begin) {
            i = top.end - 1;
            continue;
        }
        if (hasTop && i == end) out += " LIMIT " + top.count;
        const Node& x = n[i];
        if (NameIs(x, "dbo") && i + 1 < n.size() && IsPunct(n[i + 1], ".")) {  // dbo.Name → Name
            ++i;
            continue;
        }
        switch (x.kind) {
            case Kind::Space:
            case Kind::Number:
            case Kind::Raw: out += x.text; break;
            case Kind::Quoted:
            case Kind::Bracketed: AppendDelimited(out, x.text, '"'); break;
            case Kind::String: AppendDelimited(out, MidnightAsDate(x.text), '\''); break;
            case Kind::Group:
                out += '(';
                out += Translate(x.inner);
                out += ')';
                break;
            case Kind::Punct: {
                // '+' next to a text literal joins texts.
                if (x.text == "+") {
                    std::size_t before = i;
                    while (before > 0 && n[before - 1].kind == Kind::Space) --before;
                    const std::size_t after = Sig(n, i + 1);
                    if ((before > 0 && n[before - 1].kind == Kind::String) ||
                        (after < n.size() && n[after].kind == Kind::String)) {
                        out += "||";
                        break;
                    }
                }
                out += x.text;
                break;
            }
            case Kind::Word: {
                const std::size_t next = Sig(n, i + 1);
                if (next < n.size() && n[next].kind == Kind::Group) {
                    const std::string call = TranslateCall(x.text, n[next].inner);
                    if (!call.empty()) {
                        out += call;
                        i = next;
                        break;
                    }
                }
                if (Is(x, "CURRENT_TIMESTAMP")) { out += kNow; break; }
                if (Is(x, "@@IDENTITY")) { out += "last_insert_rowid()"; break; }
                if (Is(x, "sysobjects")) { out += kSysObjects; break; }
                if (Is(x, "sys") && next < n.size() && IsPunct(n[next], ".")) {
                    const std::size_t what = Sig(n, next + 1);
                    if (what < n.size() && (NameIs(n[what], "objects") || NameIs(n[what], "tables"))) {
                        out += NameIs(n[what], "objects") ? kSysObjects : kSysTables;
                        i = what;
                        break;
                    }
                }
                if (Is(x, "INFORMATION_SCHEMA") && next < n.size() && IsPunct(n[next], ".")) {
                    const std::size_t what = Sig(n, next + 1);
                    if (what < n.size() && (NameIs(n[what], "TABLES") || NameIs(n[what], "COLUMNS"))) {
                        out += NameIs(n[what], "TABLES") ? kInformationSchemaTables : kInformationSchemaColumns;
                        i = what;
                        break;
                    }
                }
                out += x.text;
                break;
            }
        }
    }
    if (hasTop && end == n.size()) out += " LIMIT " + top.count;
    return out;
}

// ---- GROUP BY … WITH ROLLUP ----------------------------------------------------------------
// SQLite has no ROLLUP. The query is run once per grouping level, from all grouping columns
// down to none, and the levels are joined with UNION ALL; in a level the columns rolled up
// read NULL and Grouping(column) reads 1. As on SQL Server, an empty input gives no rows at
// all (no grand total row).

bool IsAggregate(const Node& n) {
    return IsAnyOf(n, {"SUM", "COUNT", "AVG", "MIN", "MAX", "COUNT_BIG", "STDEV", "VAR"});
}

// The last name of a column reference ("H.Hour" → "Hour"); empty for anything else.
std::string ColumnName(Span ref) {
    const Span t = Trimmed(ref);
    if (t.empty() || !IsName(t.back())) return {};
    for (std::size_t i = 0; i < t.size(); ++i) {
        const bool expectName = i % 2 == 0;
        if (expectName ? !IsName(t[i]) : !IsPunct(t[i], ".")) return {};
    }
    return t.back().text;
}

// Copies nodes for one grouping level: rolled-up columns → NULL, Grouping(c) → 0 or 1.
Nodes ForLevel(Span n, const std::vector<std::string>& rolledUp, const std::vector<std::string>& kept,
               bool insideAggregate) {
    auto in = [](const std::vector<std::string>& names, const std::string& name) {
        for (const auto& x : names)
            if (strcasecmp(x.c_str(), name.c_str()) == 0) return true;
        return false;
    };
    Nodes out;
    for (std::size_t i = 0; i < n.size(); ++i) {
        const Node& x = n[i];
        const std::size_t next = Sig(n, i + 1);
        if (Is(x, "GROUPING") && next < n.size() && n[next].kind == Kind::Group) {
            const std::string c = ColumnName(n[next].inner);
            out.push_back({Kind::Number, in(rolledUp, c) ? "1" : "0", {}});
            i = next;
            continue;
        }
        if (x.kind == Kind::Group) {
            const bool aggregate = !out.empty() && [&] {
                for (std::size_t k = out.size(); k-- > 0;)
                    if (out[k].kind != Kind::Space) return IsAggregate(out[k]);
                return false;
            }();
            out.push_back({Kind::Group, "", ForLevel(x.inner, rolledUp, kept, insideAggregate || aggregate)});
            continue;
        }
        if (!insideAggregate && IsName(x) && in(rolledUp, x.text)) {
            // Not an alias (AS name) and not the table part of a qualified name.
            std::size_t prev = out.size();
            while (prev > 0 && out[prev - 1].kind == Kind::Space) --prev;
            const bool alias = prev > 0 && Is(out[prev - 1], "AS");
            const bool qualifier = i + 1 < n.size() && IsPunct(n[i + 1], ".");
            if (!alias && !qualifier) {
                // Drop the qualifier already copied ("H." of "H.Hour").
                if (prev > 1 && IsPunct(out[prev - 1], ".") && IsName(out[prev - 2])) out.resize(prev - 2);
                out.push_back({Kind::Word, "NULL", {}});
                continue;
            }
        }
        out.push_back(x);
    }
    return out;
}

std::string Emit(Span n);

std::string EmitNode(const Node& x) {
    switch (x.kind) {
        case Kind::Group: return "(" + Emit(x.inner) + ")";
        case Kind::Bracketed: return "[" + x.text + "]";
        case Kind::Quoted: return QuotedName(x.text);
        case Kind::String: return StringLiteral(x.text);
        default: return x.text;
    }
}

// The nodes written back in SQL Server's dialect (a level rewritten for ROLLUP is read again).
std::string Emit(Span n) {
    std::string out;
    for (const Node& x : n) out += EmitNode(x);
    return out;
}

void RewriteRollups(Nodes& n) {
    for (Node& x : n)
        if (x.kind == Kind::Group) RewriteRollups(x.inner);
    // WITH ROLLUP on this level?
    std::size_t with = n.size();
    for (std::size_t i = 0; i < n.size(); ++i) {
        const std::size_t r = Sig(n, i + 1);
        if (Is(n[i], "WITH") && r < n.size() && Is(n[r], "ROLLUP")) {
            with = i;
            break;
        }
    }
    if (with == n.size()) return;
    // SELECT list … FROM … GROUP BY columns WITH ROLLUP [HAVING …] [ORDER BY …]
    std::size_t groupBy = n.size(), having = n.size(), orderBy = n.size();
    for (std::size_t i = 0; i < n.size(); ++i) {
        const std::size_t by = Sig(n, i + 1);
        if (Is(n[i], "GROUP") && by < n.size() && Is(n[by], "BY") && i < with) groupBy = i;
        if (Is(n[i], "HAVING") && i > with) having = i;
        if (Is(n[i], "ORDER") && by < n.size() && Is(n[by], "BY") && i > with) orderBy = i;
    }
    if (groupBy == n.size()) throw DatabaseError("WITH ROLLUP without GROUP BY");
    if (having != n.size() && having > orderBy) throw DatabaseError("HAVING after ORDER BY");
    const std::size_t columnsBegin = Sig(n, groupBy + 1) + 1;
    const Span head = Span(n).first(groupBy);  // SELECT … FROM … WHERE …
    std::vector<std::string> columns, texts;
    for (Span c : SplitAtCommas(Slice(n, columnsBegin, with))) {
        columns.push_back(ColumnName(c));
        texts.push_back(Emit(Trimmed(c)));
        if (columns.back().empty()) throw DatabaseError("WITH ROLLUP over an expression is not supported on SQLite");
    }
    const std::size_t havingEnd = orderBy;
    const std::string havingText =
        having < n.size() ? Emit(Slice(n, having + 1, havingEnd))
                          : std::string();
    const std::string orderText =
        orderBy < n.size() ? Emit(Span(n).subspan(orderBy)) : std::string();

    std::string levels;
    for (std::size_t k = columns.size() + 1; k-- > 0;) {
        const std::vector<std::string> kept(columns.begin(), columns.begin() + static_cast<long>(k));
        const std::vector<std::string> rolledUp(columns.begin() + static_cast<long>(k), columns.end());
        std::string level = Emit(ForLevel(head, rolledUp, kept, false));
        if (k > 0) {
            level += " GROUP BY ";
            for (std::size_t c = 0; c < k; ++c) level += (c ? ", " : "") + texts[c];
        }
        std::string havingLevel = havingText.empty() ? std::string() : Emit(ForLevel(Parse(havingText), rolledUp, kept, false));
        if (k == 0) havingLevel = havingLevel.empty() ? "Count(*) > 0" : "(" + havingLevel + ") AND Count(*) > 0";
        if (!havingLevel.empty()) level += " HAVING " + havingLevel;
        levels += (levels.empty() ? "" : " UNION ALL ") + level;
    }
    std::string text = "SELECT * FROM (" + levels + ")";
    if (!orderText.empty()) text += " " + orderText;
    n = Parse(text);
}

// ---- Schema statements -------------------------------------------------------------------

bool IsColumnConstraintWord(const Node& n) {
    return IsAnyOf(n, {"IDENTITY", "NOT", "NULL", "PRIMARY", "DEFAULT", "CONSTRAINT", "UNIQUE", "COLLATE", "CHECK",
                       "REFERENCES", "ROWGUIDCOL", "CLUSTERED", "NONCLUSTERED"});
}

// Drops SQL Server's storage options: ON [PRIMARY], TEXTIMAGE_ON [PRIMARY], WITH (…),
// CLUSTERED / NONCLUSTERED, INCLUDE (…), ASC/DESC kept.
Nodes WithoutStorageOptions(Span n) {
    Nodes out;
    for (std::size_t i = 0; i < n.size(); ++i) {
        const std::size_t next = Sig(n, i + 1);
        if (IsAnyOf(n[i], {"CLUSTERED", "NONCLUSTERED"})) continue;
        if ((Is(n[i], "ON") || Is(n[i], "TEXTIMAGE_ON")) && next < n.size() && IsName(n[next]) &&
            Sig(n, next + 1) == n.size()) {
            i = next;
            continue;
        }
        if ((Is(n[i], "WITH") || Is(n[i], "INCLUDE")) && next < n.size() && n[next].kind == Kind::Group) {
            i = next;
            continue;
        }
        out.push_back(n[i]);
    }
    return out;
}

// PRIMARY KEY where the table's IDENTITY column must be the key instead: UNIQUE.
Nodes KeyAsUnique(Span n) {
    Nodes out;
    for (std::size_t i = 0; i < n.size(); ++i) {
        const std::size_t key = Sig(n, i + 1);
        if (Is(n[i], "PRIMARY") && key < n.size() && Is(n[key], "KEY")) {
            out.push_back({Kind::Raw, "UNIQUE", {}});
            i = key;
            continue;
        }
        out.push_back(n[i]);
    }
    return out;
}

// One column definition of CREATE TABLE or ALTER TABLE … ADD. With rowKey the column is
// the table's IDENTITY column and becomes SQLite's row key.
std::string TranslateColumn(Span def, bool rowKey) {
    std::size_t i = Sig(def, 0);
    std::string text = IsName(def[i]) ? QuotedName(def[i].text) : def[i].text;
    i = Sig(def, i + 1);
    TypeClass cls = TypeClass::Other;
    std::string type;
    if (i < def.size() && IsName(def[i]) && !IsColumnConstraintWord(def[i])) {
        type = Upper(def[i].text);
        cls = ClassOf(type);
        const std::size_t params = Sig(def, i + 1);
        std::string paramText;
        if (params < def.size() && def[params].kind == Kind::Group) {
            paramText = TranslateGroup(def[params].inner);
            i = params;
        }
        // Money and decimals are kept as floating point (REAL), so that whole amounts stay
        // floating point and a division is never an integer division.
        if (cls == TypeClass::Real) type = "REAL";
        else if (cls == TypeClass::Blob) type = "BLOB";
        else if (cls == TypeClass::DateTime) type = type == "DATE" ? "DATE" : "DATETIME";
        else type += paramText;
        ++i;
    }
    Nodes rest;
    bool collate = false;
    for (; i < def.size(); ++i) {
        const std::size_t next = Sig(def, i + 1);
        if (Is(def[i], "IDENTITY")) {
            if (next < def.size() && def[next].kind == Kind::Group) i = next;
            continue;
        }
        if (IsAnyOf(def[i], {"CLUSTERED", "NONCLUSTERED", "ROWGUIDCOL"})) continue;
        if (rowKey && Is(def[i], "PRIMARY") && next < def.size() && Is(def[next], "KEY")) {
            i = next;  // said once, below
            continue;
        }
        if (Is(def[i], "COLLATE") && next < def.size()) {
            // SQL Server's collations are case-insensitive (…_CI_…) or not.
            const bool ci = Upper(def[next].text).find("_CI") != std::string::npos;
            rest.push_back({Kind::Raw, ci ? "COLLATE NOCASE" : "COLLATE BINARY", {}});
            collate = true;
            i = next;
            continue;
        }
        rest.push_back(def[i]);
    }
    // SQLite numbers rows itself only in an INTEGER PRIMARY KEY column.
    if (rowKey) text += " INTEGER PRIMARY KEY AUTOINCREMENT";
    else if (!type.empty()) text += " " + type;
    std::string restText = Translate(Trimmed(rest));
    // A default of the current time: SQLite only takes its own constant for it.
    for (std::size_t at; (at = restText.find(kNow)) != std::string::npos;)
        restText.replace(at, std::string(kNow).size(), "CURRENT_TIMESTAMP");
    if (!restText.empty()) text += " " + restText;
    // Texts compare without regard to case, as with SQL Server's usual collations.
    if (cls == TypeClass::Text && !collate) text += " COLLATE NOCASE";
    return text;
}

bool HasWord(Span n, const char* word) {
    for (const Node& x : n)
        if (Is(x, word)) return true;
    return false;
}

std::string TranslateCreateTable(Span n, std::size_t tableAt) {
    // CREATE TABLE name ( definitions ) [storage options]
    std::size_t groupAt = Sig(n, tableAt + 1);
    while (groupAt < n.size() && n[groupAt].kind != Kind::Group) groupAt = Sig(n, groupAt + 1);
    if (groupAt == n.size()) return Translate(n);
    const std::string name = Translate(Trimmed(Slice(n, tableAt + 1, groupAt)));
    std::vector<Span> defs;
    for (Span d : SplitAtCommas(n[groupAt].inner))
        if (!Trimmed(d).empty()) defs.push_back(Trimmed(d));

    // The IDENTITY column becomes SQLite's row key; a primary key on it alone is then said,
    // one on other columns becomes a unique constraint.
    std::string identity;
    for (Span d : defs)
        if (HasWord(d, "IDENTITY") && IsName(d[0])) identity = d[0].text;
    std::string text = "CREATE TABLE " + name + " (";
    bool firstDef = true;
    for (Span d : defs) {
        std::string def;
        if (IsAnyOf(d[0], {"CONSTRAINT", "PRIMARY", "UNIQUE", "FOREIGN", "CHECK", "INDEX"})) {
            Nodes c = WithoutStorageOptions(d);
            if (!identity.empty() && HasWord(c, "PRIMARY")) {
                const Node* columns = nullptr;
                for (const Node& x : c)
                    if (x.kind == Kind::Group) columns = &x;
                if (columns) {
                    const std::vector<Span> keyParts = SplitAtCommas(columns->inner);
                    const Span key = Trimmed(keyParts[0]);
                    if (keyParts.size() == 1 && !key.empty() && IsName(key[0]) &&
                        strcasecmp(key[0].text.c_str(), identity.c_str()) == 0)
                        continue;  // the row key already
                }
                c = KeyAsUnique(c);
            }
            def = Translate(Trimmed(c));
        } else {
            const bool isIdentity = !identity.empty() && IsName(d[0]) && d[0].text == identity;
            if (isIdentity || identity.empty())
                def = TranslateColumn(d, isIdentity);
            else
                def = TranslateColumn(KeyAsUnique(d), isIdentity);
        }
        text += (firstDef ? "" : ", ") + def;
        firstDef = false;
    }
    return text + ")";
}

std::string TranslateAlterTable(Span n, std::size_t tableAt) {
    // ALTER TABLE name ADD c type [, c type] → one ALTER TABLE … ADD COLUMN per column.
    std::size_t add = Sig(n, tableAt + 1);
    while (add < n.size() && !Is(n[add], "ADD")) add = Sig(n, add + 1);
    if (add == n.size()) return Translate(n);
    const std::size_t afterAdd = Sig(n, add + 1);
    if (afterAdd < n.size() && IsAnyOf(n[afterAdd], {"CONSTRAINT", "PRIMARY", "UNIQUE", "FOREIGN", "CHECK"}))
        throw DatabaseError("ALTER TABLE … ADD CONSTRAINT is not supported on SQLite");
    const std::string name =
        Translate(Trimmed(Slice(n, tableAt + 1, add)));
    std::size_t from = afterAdd;
    if (from < n.size() && Is(n[from], "COLUMN")) from = Sig(n, from + 1);
    std::string text;
    for (Span d : SplitAtCommas(n.subspan(from))) {
        const Span t = Trimmed(d);
        if (t.empty()) continue;
        if (!text.empty()) text += ";\n";
        text += "ALTER TABLE " + name + " ADD COLUMN " + TranslateColumn(t, false);
    }
    return text;
}

// One statement (no IF) whose WITH ROLLUP levels, if any, are rewritten already.
std::string TranslateRewritten(Span n) {
    const std::size_t first = Sig(n, 0);
    if (first == n.size()) return {};
    const std::size_t second = Sig(n, first + 1);
    if (Is(n[first], "CREATE") && second < n.size()) {
        if (Is(n[second], "TABLE")) return TranslateCreateTable(n, second);
        // CREATE [UNIQUE] [CLUSTERED|NONCLUSTERED] INDEX name ON table (columns) [options]
        return Translate(WithoutStorageOptions(n));
    }
    if (Is(n[first], "ALTER") && second < n.size() && Is(n[second], "TABLE")) return TranslateAlterTable(n, second);
    // Session options of SQL Server scripts (SET NOCOUNT ON, SET IDENTITY_INSERT … ON) and
    // PRINT have nothing to do on SQLite.
    if (IsAnyOf(n[first], {"SET", "PRINT"})) return {};
    if (Is(n[first], "TRUNCATE") && second < n.size() && Is(n[second], "TABLE"))
        return "DELETE FROM " + Translate(Trimmed(n.subspan(second + 1)));
    return Translate(n);
}

// One statement (no IF), SQL Server → SQLite. Only a text that has the word ROLLUP somewhere
// can hold a WITH ROLLUP; any other is translated in place, without a copy to rewrite.
std::string TranslateStatement(Span n, bool mayRollUp) {
    if (!mayRollUp) return TranslateRewritten(n);
    Nodes copy(n.begin(), n.end());
    RewriteRollups(copy);
    return TranslateRewritten(copy);
}

bool StartsStatement(const Node& n) {
    return IsAnyOf(n, {"SELECT", "INSERT", "UPDATE", "DELETE", "CREATE", "ALTER", "DROP", "BEGIN", "WITH"});
}

// The nodes of a branch without a BEGIN … END around them.
Span Unwrapped(Span n) {
    Span t = Trimmed(n);
    while (!t.empty() && IsPunct(t.back(), ";")) t = Trimmed(t.first(t.size() - 1));
    if (t.size() >= 2 && Is(t.front(), "BEGIN") && Is(t.back(), "END")) return Trimmed(Slice(t, 1, t.size() - 1));
    return t;
}

// IF condition statement [ELSE statement]
SqliteStatement TranslateIf(Span n, std::size_t ifAt, bool mayRollUp) {
    std::size_t body = Sig(n, ifAt + 1);
    const std::size_t conditionBegin = body;
    while (body < n.size() && !(StartsStatement(n[body]) && !Is(n[body], "WITH"))) body = Sig(n, body + 1);
    if (body == n.size() || body == conditionBegin) throw DatabaseError("IF without a statement to run");
    // ELSE of the IF: not one of a CASE … END, nor inside BEGIN … END.
    std::size_t elseAt = n.size();
    int depth = 0;
    for (std::size_t i = body; i < n.size(); ++i) {
        if (IsAnyOf(n[i], {"CASE", "BEGIN"})) ++depth;
        else if (Is(n[i], "END") && depth > 0) --depth;
        else if (Is(n[i], "ELSE") && depth == 0) {
            elseAt = i;
            break;
        }
    }
    SqliteStatement s;
    const Span condition = Slice(n, conditionBegin, body);
    if (mayRollUp) {
        Nodes rewritten(condition.begin(), condition.end());
        RewriteRollups(rewritten);
        s.probe = "SELECT 1 WHERE " + Translate(Trimmed(rewritten));
    } else {
        s.probe = "SELECT 1 WHERE " + Translate(Trimmed(condition));
    }
    s.sql = TranslateStatement(Unwrapped(Slice(n, body, elseAt)), mayRollUp);
    if (elseAt < n.size()) {
        const Span elseBranch = Unwrapped(n.subspan(elseAt + 1));
        const std::size_t f = Sig(elseBranch, 0);
        if (f < elseBranch.size() && Is(elseBranch[f], "IF")) throw DatabaseError("ELSE IF is not supported on SQLite");
        s.otherwise = TranslateStatement(elseBranch, mayRollUp);
    }
    return s;
}

}  // namespace

std::vector<SqliteStatement> TranslateToSqlite(std::string_view sqlServerText) {
    Reader reader(sqlServerText);
    const Nodes all = reader.ReadAll();
    const bool mayRollUp = reader.SawRollup();
    std::vector<SqliteStatement> out;
    // The statements are the runs of top-level nodes between the ";".
    auto translate = [&](Span current) {
        const std::size_t first = Sig(current, 0);
        if (first == current.size()) return;
        if (Is(current[first], "IF")) {
            out.push_back(TranslateIf(current, first, mayRollUp));
        } else {
            SqliteStatement s;
            s.sql = TranslateStatement(current, mayRollUp);
            out.push_back(std::move(s));
        }
    };
    std::size_t begin = 0;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (IsPunct(all[i], ";")) {
            translate(Slice(all, begin, i));
            begin = i + 1;
        }
    translate(Span(all).subspan(begin));
    return out;
}

}  // namespace vandrel::db
