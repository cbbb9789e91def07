#pragma once
struct sqlite3;
namespace ado::sqlite {
// Replaces the engine's sum() and total() with sums that are exact for money.
void registerExactSum(sqlite3* db);
}
