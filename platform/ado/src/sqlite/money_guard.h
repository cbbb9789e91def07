#pragma once
#include <QByteArray>

struct sqlite3;
namespace ado::sqlite {

// Keeps every money column of the database an exact amount, whoever writes it: a value that
// is not an amount ('12a', '1,500' as text) is refused, and an amount computed by a statement
// (Donation_Money + 0.2) is stored as the double nearest its four-decimal amount, so that it
// compares equal to the typed amount. Installed on the connection only (nothing is added to
// the database file); call again after the schema changed. Throws nothing; answers false
// when the guards could not be installed. `digest` is the schema's (schemaDigest), which
// spares working the guards out again for a schema they were made for.
bool installMoneyGuards(sqlite3* db, const QByteArray& digest);

} // namespace ado::sqlite
