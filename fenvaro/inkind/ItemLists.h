// What the item documents' grids share: the lists their key columns show names through, and
// the numbers their cells and number boxes stand for.
#pragma once

#include <QString>

namespace fenvaro::inkind {

// "#key;name|..." from the rows of a query (key and name named by column), for a grid
// column that keeps keys and shows names; a name cannot break the list. Empty when the
// query gives no row. Throws when the query cannot run.
QString KeyedList(const QString& sql, const char* keyColumn, const char* nameColumn);

// A cell's numeric value: the number at the start of its text, 0 when it has none
// ("12.5kg" is 12.5, "" and "x" are 0).
double LeadingNumber(const QString& text);

// The whole number a typed document number stands for, halves going to the even number
// ("12.5" is 12, "13.5" is 14).
long WholeNumberOf(const QString& number);

}  // namespace fenvaro::inkind
