// The engine a benchmark times the program on: SQLite, or with FENVARO_BENCH_ENGINE=postgres
// a database of a PostgreSQL cluster reached over the loopback. A benchmark seeds its SQLite
// database as ever; on the server the rows are copied into a database of the program's own
// schema, made once per run as a template, and each benchmark gets a copy of it. The engine
// used directly (the raw-SQLite floors) stays SQLite's.
#pragma once

#include <QString>

namespace fenvaro::bench {

// FENVARO_BENCH_ENGINE=postgres.
bool OnServer();

// The program's connection string for the seeded database at `sqlitePath`: the file itself,
// or on the server a new database holding the same rows. `name` names what the rows are
// (a cached database's name, or the benchmark's seed): the rows are copied once per name and
// cluster. The copy is checked (every table's rows and money sums) and a copy that differs
// ends the run.
QString ProgramConnection(const QString& sqlitePath, const QString& name);

// A new, empty database for a benchmark that makes its own tables: the SQLite file at
// `sqlitePath`, or a new database on the server.
QString EmptyDatabase(const QString& sqlitePath);

// The rows of the SQLite database at `sqlitePath` into the server database `connection` (made
// by the program's scripts, its own seed rows still in it): triggers off, every table's rows
// as they are, the server's own name index made from the persons, the identity keys moved past
// the largest, then the statistics the server's autovacuum would have gathered. Throws
// std::runtime_error when a table or column has no counterpart, a row is refused, or the copy
// holds other counts or sums than the file.
void CopyIntoServer(const QString& sqlitePath, const QString& connection);

// A new session of the program, started as its login starts one: Conn closed and opened again
// with ConnStr, then the login dialog loaded (its reads, then the warm-up it starts) and put
// away. With `typing`, then the wait that stands for the user typing his name and password:
// until the warm-up is done. Answers that wait in milliseconds (0 without it).
double StartSessionAsTheLogin(bool typing);

// The server's floor for a result read through: the rows of `sql` (the server's dialect) in
// the database of the program's `connection`, read through the client library alone from a
// cursor 16,000 rows at a time, every value's bytes counted. Answers the rows read. Throws
// std::runtime_error.
long ReadAllOnServer(const QString& connection, const QString& sql);

}  // namespace fenvaro::bench
