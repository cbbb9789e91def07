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
// for every test: the scripts run once per build of the libraries (buildKey()), into a file kept
// beside the test programs, which each test of every program copies.
void openPreparedFile(ado::Connection& conn, const QString& path);

// The connection string of a new database as the scripts make it, for a test that opens it and
// runs db::prepare itself (which then finds nothing to do): on the PostgreSQL test cluster when
// `server`, a copy of a database prepared once per buildKey(); otherwise the
// SQLite file at `path` (not there yet), a copy of preparedFile().
QString newPreparedDatabase(bool server, const QString& path);

// The file kept beside the test programs (made when this build has none); empty when it could
// not be made.
QString preparedFile();

// What the prepared databases are made of: the libraries that lay them down (the scripts, the
// engines' layer, the demo's rows and the test support), as this build made them. A prepared
// database or file is named by it, so the test programs of one build share it, and a library
// built anew makes it anew. Falls back to the test program itself when a library is not found.
QString buildKey();

// A SQLite file kept beside the test programs under buildKey() and `suffix`, made by `fill` on
// a new file when this build has none; empty when it could not be made. Test programs started
// together make it once.
QString keptFile(const QString& suffix, const std::function<void(ado::Connection&)>& fill);

} // namespace db::testing
