#pragma once
// Registration of the engine-side pieces of the dialect, one concern per source file.

struct sqlite3;
class QCollator;

namespace ado::tsql::detail {

void registerScalarFunctions(sqlite3* db); // tsql_int, tsql_varchar, tsql_year, ...
void registerCollation(sqlite3* db);       // ARABIC_CI
void registerLike(sqlite3* db);            // LIKE with SQL Server's wildcards, any letter case
QCollator arabicCollator();                // what ARABIC_CI compares with

} // namespace ado::tsql::detail
