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
    // True when `column` holds dates; a text literal compared with it is read as a date
    // ('2010-09-30' is midnight of that day), as SQL Server converts it. May be left empty.
    std::function<bool(const QString& column)> isDateColumn;
    // True when every table and view that has `column` declares it a date, so that it holds
    // the ISO form only: a test of its year, month or day may then become a range of it.
    // May be left empty.
    std::function<bool(const QString& column)> holdsDates;
};

// Dates are text in the one form the database holds: "yyyy-MM-dd", followed by " HH:mm:ss"
// (and ".zzz" for milliseconds) when the time is not midnight. CONVERT(datetime, ...) and
// getdate() answer in that form, so that dates compare and sort correctly as text.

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

// The engine a statement is rewritten for.
enum class Dialect { Sqlite, Postgres };

// Rewrites one statement. Throws TranslateError when the text cannot be run (an unclosed
// quotation mark, an unknown CONVERT type, an "exec" whose arguments cannot be read).
// For the server engine the same rewrites call the functions of postgresPrelude(), and where
// the engines differ: isnull is coalesce; a text value against a number is
// CAST(x AS NUMERIC) (text that is no number fails the statement); LIKE is ILIKE under the
// deterministic collation "und-x-icu" (a number matched as its text), with a text column
// matched from a fixed beginning also the range of it an index serves, a pattern with [..]
// classes a regular expression; a literal compared with text by =, <>, IN loses its trailing
// blanks; CAST names the server's types, and CAST(x AS INT/INTEGER/BIGINT) is tsql_cast_int(x),
// the embedded engine's reading (a text that is no number is 0); [names] are written as the
// server folds bare names; arithmetic is left as written, the server's amounts being exact.
Statement translate(const QString& tsql, const Schema& schema = {});
Statement translate(const QString& tsql, const Schema& schema, Dialect dialect);

// Registers, on one engine connection, the functions and collations the translated
// statements call (convert, isnull, year/month/day, getdate, len, left, the Arabic collation...).
// The collation is named "ARABIC_CI": declare text columns with COLLATE ARABIC_CI so that
// equality ignores letter case and trailing blanks and ORDER BY sorts in Arabic order.
// LIKE is replaced on the connection: case-insensitive for every script, '%' and '_' as
// wildcards and SQL Server's [abc] / [a-z] / [^abc] classes ("[%]" matches a percent sign).
void registerFunctions(sqlite3* db);

// Money is held by the engine as the double nearest an amount of four decimals. A computed
// number that lies within the rounding error of arithmetic on such amounts (1000.10 - 999.90
// gives 0.20000000000004547) becomes that amount; any other number is answered as is.
// Statements get it as tsql_amount(x) around their arithmetic.
double nearestAmount(double x);

// Changes when the collation library on this machine orders or equates text differently
// from before (another ICU). Indexes over ARABIC_CI columns are kept in the old order then:
// a database indexed under another version needs "REINDEX ARABIC_CI" before it is used.
QString collationVersion();

// ---- The server engine ----------------------------------------------------------------

// A database script in the portable form, as the server engine runs it: MONEY is
// NUMERIC(19,4); NVARCHAR(n), NCHAR(n), VARCHAR(n) are VARCHAR(n) (MAX: TEXT); NTEXT is TEXT;
// BIT is the domain flag; REAL, FLOAT, DOUBLE are DOUBLE PRECISION; INTEGER PRIMARY KEY
// [AUTOINCREMENT] numbers itself (an identity); COLLATE ARABIC_CI / NOCASE is arabic_ci and
// COLLATE BINARY is "C"; INSERT OR IGNORE ends in ON CONFLICT DO NOTHING; CREATE VIEW IF NOT
// EXISTS is CREATE OR REPLACE VIEW; [name] is the name the server folds the bare name to.
// DATETIME is the domain datetime of the prelude. Types are mapped where a column is declared
// and in CAST(x AS type); quoted text, "names", comments and $$ bodies are left as written,
// and statements already in the server's dialect pass through.
QString scriptForPostgres(const QString& script);

// The SQL that prepares a server database for the translated statements and the shared
// scripts: the domains datetime (the ISO text, sorting as the dates) and flag, the collation
// arabic_ci (letter case ignored, Arabic order) and the functions the statements call.
// Idempotent: run it on a database that answers a lower version than postgresPreludeVersion()
// to postgresPreludeVersionQuery(); it may run again without harm.
QString postgresPrelude();
int postgresPreludeVersion();
// One row, one integer column: the version of the prelude the database has, 0 for none. It
// runs on any database, prepared or not.
QString postgresPreludeVersionQuery();

} // namespace ado::tsql
