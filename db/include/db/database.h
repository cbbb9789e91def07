#pragma once
// The database the program works on: its scripts, embedded in the program, and the bringing
// of a database file up to date with them.

#include <ado/connection.h>

#include <QDate>
#include <QString>

#include <cstddef>
#include <vector>

namespace db {

struct Script {
    const char* name; // e.g. "core/users.sql"
    const char* sql;  // in the portable form both engines take (triggers and pragmas: the embedded engine's)
    // What PostgreSQL runs besides or instead of parts of `sql` (its triggers, and the tables or
    // views it cannot take as written): the file "core/users.pg.sql" beside it, or null.
    const char* postgres = nullptr;
};

// Every script, in the order it is applied.
const std::vector<Script>& scripts();

// The schema version this build brings: the number of its scripts.
int schemaVersion();

// Brings the database on an open connection up to date: a new database gets every script,
// a database made by an older build the scripts it has not had yet, all in one transaction
// (a failure or a crash leaves the database as it was). Several copies of the program
// starting at once apply each script once. Also registers the stored procedures. Throws
// ado::Error.
void prepare(ado::Connection& connection);

// The same, with only the first `count` scripts: the database an older build would have left.
void prepareUpTo(ado::Connection& connection, std::size_t count);

// The schema version of the database on the connection (scripts applied so far).
int appliedVersion(ado::Connection& connection);

// The statements that make the running money and stock sums anew from the documents, in the
// engine's dialect: after rows were written with the triggers off (a bulk load), they bring
// the sums that the balances are read from back to what the documents hold.
const char* runningSumsFromDocuments();

// True when the connection's provider is the PostgreSQL server.
bool onPostgres(ado::Connection& connection);

// SQL reading `column`, a number kept as text, as a whole number on the connection's engine:
// its leading digits, 0 when it has none ("abc"), as the embedded engine's CAST(x AS INTEGER)
// reads it. The server's cast refuses such a text and fails the whole statement; there the
// data layer's tsql_cast_int reads it, as a statement's CAST(x AS INTEGER) reaches the server,
// so the server's number indexes, made over it, serve both.
QString wholeNumberSql(ado::Connection& connection, const QString& column);

// The donations by activity of a period, summed per home, activity and currency: the rows of
//   select dest_id, min(Dep_Name) as Dep_Name, Donation_Aim_ID, min(Don_Name) as Don_Name,
//          Cur_ID, min(Cur_Name) as Cur_Name, count(*) as Receipts, sum(Donation_Money) as Donation_Money
//   from VWEradat where <conditions> and Trans_Date >= <from> and Trans_Date <= <to>
//   group by dest_id, Donation_Aim_ID, Cur_ID
// (each bound only when its day is valid; `conditions` may be empty, and names no column but
// VWEradat's home, activity and currency ones), read from the sums kept per month for the
// months the period holds whole and from those kept per day for the days it cuts off a month.
QString activitySumsSql(const QString& conditions, const QDate& from, const QDate& to);

// SQL giving the largest of `column`'s numbers, kept as text, in `table`'s rows that `filter`
// (empty: every row) keeps, read by the strict conversion (CONVERT(int, x)) as ever: blanks
// around a sign and digits, a blank text 0, and the whole statement fails when one of the rows
// holds a text that is no such number or one outside int's range. On the server the
// documents' numbers (tblTransHeaders.Trans_Code) are two index reads: the largest number from
// the number index, and the failure from a probe of the numbers that conversion refuses, which
// an index keeps apart; other columns are read as on the embedded engine.
QString largestNumberSql(ado::Connection& connection, const QString& table, const QString& column, const QString& filter);

// The script as PostgreSQL runs it (the type mapping of the session still to come): the shared
// script without what only the embedded engine has (its triggers, pragmas), the counterpart's
// tables and views in place of the same-named ones, then the rest of the counterpart.
QString postgresForm(const Script& script);

// The table that records the scripts a database has had, and the statement that records one
// (with the checksum of the text the engine ran).
const char* schemaScriptsTable();
QString recordOfScript(const Script& script, bool postgres);

// Registers the database's stored procedures with the data layer (once).
void registerProcedures();

} // namespace db
