#pragma once
// What the database tests share: a new SQLite file as the program's scripts make it, without
// running the scripts for every test.

#include <ado/ado.h>

#include <QString>

#include <functional>

namespace db::testing {

// Opens `conn` on a new SQLite file at `path` (not there yet) holding what db::prepare makes on
// a new file, then runs db::prepare on it, which finds nothing left to do. Running the scripts
// is most of what such a test costs under the sanitizers, and ctest starts the test program anew
// for every test: the scripts run once per build of the test program, into a file kept beside
// it, which each test copies.
void openPreparedFile(ado::Connection& conn, const QString& path);

// The connection string of a new database as the scripts make it, for a test that opens it and
// runs db::prepare itself (which then finds nothing to do): on the PostgreSQL test cluster when
// `server`, a copy of a database prepared once per build of the test program; otherwise the
// SQLite file at `path` (not there yet), a copy of preparedFile().
QString newPreparedDatabase(bool server, const QString& path);

// The file kept beside the test program (made when it is missing or older than the program);
// empty when it could not be made.
QString preparedFile();

// A SQLite file kept beside the test program under the program's name and `suffix`, made by
// `fill` on a new file when it is missing or older than the program; empty when it could not
// be made. Test programs started together make it once.
QString keptFile(const QString& suffix, const std::function<void(ado::Connection&)>& fill);

} // namespace db::testing
