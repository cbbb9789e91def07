// The detail rows of a document screen's grid, each marked by what the save must do with it,
// and the codes such rows carry.
#pragma once

#include <QString>
#include <initializer_list>

#include "forms/FlexGrid.h"

namespace fenvaro::dataentry {

// The data rows of a grid that keeps stored detail rows, each marked in its hidden
// "ModFlag" cell: "R" loaded and untouched, "N" added, "E" edited, "D" a stored row to be
// removed at the save (painted red until then).
class MarkedRows {
 public:
  MarkedRows(forms::FlexGrid& grid, QString codeKey, QString idKey);

  static inline const QString Loaded = QStringLiteral("R");
  static inline const QString Added = QStringLiteral("N");
  static inline const QString Edited = QStringLiteral("E");
  static inline const QString Removed = QStringLiteral("D");

  int Count() const { return grid_.Rows() - 1; }
  QString Mark(int row) const { return grid_.TextMatrix(row, QStringLiteral("ModFlag")); }
  long Id(int row) const;
  // Appends a loaded row from the cells given by column key.
  void AddLoaded(std::initializer_list<std::pair<const char*, QString>> cells);
  // Appends a new row whose code continues the last row's: `prefix` followed by two digits,
  // the last row's sequence plus one (after 99 comes 00); the first row gets "01".
  void AddNew(const QString& prefix);
  // The current row: a row never saved is taken out; a stored one is marked for removal.
  void RemoveCurrent();
  // The user changed a cell of `row`: a loaded or removed row becomes an edited one (and
  // loses its red, since the save now keeps it).
  void CellEdited(int row, int col);
  // The first pair of rows whose cells in the column hold the same text, or -1.
  int DuplicateIn(const QString& colKey) const;

 private:
  forms::FlexGrid& grid_;
  QString codeKey_;
  QString idKey_;
};

// The code made of `prefix` and the last two digits of `sequence` (7 gives "07", 103 "03").
QString SequenceCode(const QString& prefix, long sequence);
// The sequence that follows a code: its last k characters (k its length divided by three,
// rounded) read as a number, plus one.
long NextSequence(const QString& previousCode);

}  // namespace fenvaro::dataentry
