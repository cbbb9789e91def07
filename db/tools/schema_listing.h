// The schema a database holds, as one readable text: every table, view, trigger and index
// (on the server also the functions its triggers run and the collations its columns name),
// each once as the scripts leave it, sorted by kind and name, with stable whitespace. The
// listings of a new database on each engine are kept in db/schema/ and compared with a new
// database by db_schema_listing_test; tools/schema-listing.sh writes them again.
#pragma once

#include <QString>

namespace db {

// The listing of the database the data layer's connection string names (SQLite or
// PostgreSQL), laid down by db::prepare beforehand.
QString schemaListing(const QString& connectionString);

// A new database of the engine ("sqlite" or "postgres"), made by the program's scripts, and its
// listing. `folder` holds the SQLite file; the server's database is one of the test cluster.
QString newDatabaseListing(const QString& engine, const QString& folder);

}  // namespace db
