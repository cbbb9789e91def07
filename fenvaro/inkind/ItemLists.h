// What the item documents' grids share: the lists their key columns show names through, and
// the numbers their cells and number boxes stand for.
#pragma once

#include <QString>
#include <vb/variant.h>

namespace ado {
class Recordset;
}
namespace forms {
class DataCombo;
}

namespace fenvaro::inkind {

// A key as the statements write it, the key a lookup list has chosen (0 for none), and a
// key as a reference column stores it ("none" is Null).
QString KeyText(long key);
long KeyOf(const forms::DataCombo& combo);
vb::Variant KeyOrNull(long key);

// The cells of an item line: a key, a quantity and an amount.
struct ItemLine {
  QString mainItem;  // empty when the document keeps none
  QString subItem;
  QString quantity;
  QString status;
  QString value;
};
// Writes one item line of a document on Conn (inside the caller's transaction): keys and the
// condition by their numeric value, the quantity and the value read whole as amounts, an
// empty cell as Null. A quantity or value that is no amount fails the write.
void WriteItemLine(long header, const ItemLine& line);

// After a save that wrote nothing: the screen's recordset read again and standing on the
// record shown (key 0: anywhere).
void StandOnStored(ado::Recordset& rs, long key);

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
