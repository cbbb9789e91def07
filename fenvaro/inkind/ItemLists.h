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
class FlexGrid;
}

namespace fenvaro::inkind {

// A key as the statements write it, the key a lookup list has chosen (0 for none), and a
// key as a reference column stores it ("none" is Null).
QString KeyText(long key);
long KeyOf(const forms::DataCombo& combo);
vb::Variant KeyOrNull(long key);

// Opens the header row a document's save writes (inside the caller's transaction): a new
// row for a new document, else the stored row of that key, which must still be there.
void OpenHeaderForWrite(ado::Recordset& head, bool isNew, long key);

// Fills a list with the rows of a query (core::FillDataCombo), unless it holds that query's
// rows already: a document's lists of donors or beneficiaries, asked for again at every New
// and every change of kind, are long. Nothing is chosen afterwards either way. A window's
// Update empties the list's tag first, so that it reads every list again.
void FillListOnce(forms::DataCombo& combo, const QString& sql);

// The lists of a window are read again each time it comes back to the front; the first time,
// right after the opening read them, there is nothing new to read.
class ListsOnReturn {
 public:
  // Called as the loading begins, before its reads: the window may be activated while it
  // loads (its first box takes the focus), and that is the first time.
  void Opened() { fresh_ = true; }
  // Whether the lists are to be read again now that the window is active.
  bool Stale() {
    const bool stale = !fresh_;
    fresh_ = false;
    return stale;
  }

 private:
  bool fresh_ = false;
};

// A cell's numeric value: the number at the start of its text, 0 when it has none
// ("12.5kg" is 12.5, "" and "x" are 0).
double LeadingNumber(const QString& text);

// The whole-number total of a grid column shown beside a document's lines (its quantities,
// its value in words): each cell read as the save stores it, as every amount box reads it
// ("1,500" is 1500, blank is 0), the sum rounded to a whole number at each line. A cell that
// is no amount ("1,50") leaves no total: 0, never the part of it before the separator.
long WholeColumnTotal(const forms::FlexGrid& grid, const QString& colKey);

// The whole number a typed document number stands for, halves going to the even number
// ("12.5" is 12, "13.5" is 14).
long WholeNumberOf(const QString& number);

// Gives a column of choices room for its longest choice ("مستعمل جديد") in the grid's font,
// in its cell and in the list opened on it.
void FitColumnToChoices(forms::FlexGrid& grid, const QString& colKey);

}  // namespace fenvaro::inkind
