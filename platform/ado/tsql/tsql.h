#pragma once
// The T-SQL dialect the program sends, turned into statements the embedded engine runs
// with SQL Server's meaning. Everything dialect-specific lives behind this header.

#include <QString>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

namespace ado::tsql {

// What the translator may ask of the database's schema.
struct Schema {
    // True when `column` (any letter case, no table prefix) is declared with a text type in
    // some table or view; such a column compared with a bare number compares as numbers.
    std::function<bool(const QString& column)> isTextColumn;
};

// One positional argument of "exec Name a, b, ...".
struct ExecArg {
    enum class Type { Null, Number, Text };
    Type type = Type::Null;
    QString text; // the number's digits, or the unquoted text
};

struct Statement {
    enum class Kind { Sql, Exec };
    Kind kind = Kind::Sql;
    std::string sql;        // UTF-8 text for the engine (Kind::Sql)
    QString procedure;      // stored procedure name without brackets or prefixes (Kind::Exec)
    std::vector<ExecArg> args;
};

// The statement is not T-SQL that we can run; `what()` is the provider-style description.
class TranslateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Statement translate(const QString& tsql, const Schema& schema = {});

// Registers, on one engine connection, the functions and collations the translated
// statements call (convert, isnull, year/month/day, getdate, len, left, the Arabic collation...).
void registerFunctions(sqlite3* db);

} // namespace ado::tsql
