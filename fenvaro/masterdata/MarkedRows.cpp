/*
 * Keeps a grid's detail rows in step with what a later save must do, using the ModFlag cell of
 * each row as the only record of its state. Rows enter through AddLoaded or AddNew; RemoveCurrent
 * and CellEdited then move the mark. New codes are built by NextSequence and SequenceCode from the
 * row above.
 */
#include "MarkedRows.h"

#include <cmath>

#include "DataEntryScreen.h"

namespace fenvaro::dataentry {

namespace {
constexpr unsigned kRed = 255;
constexpr unsigned kWhite = 0xFFFFFF;
}  // namespace

QString SequenceCode(const QString& prefix, long sequence) {
  return prefix + QStringLiteral("%1").arg(std::labs(sequence) % 100, 2, 10, QLatin1Char('0'));
}

// For "030507" k is 2, so "07" is read and 8 returned. An eight-character code gives k = 3, and
// SequenceCode later cuts the result to two digits.
long NextSequence(const QString& previousCode) {
  const int k = static_cast<int>(std::lround(previousCode.length() / 3.0));
  return dataentry::Val(previousCode.right(k)) + 1;
}

MarkedRows::MarkedRows(forms::FlexGrid& grid, QString codeKey, QString idKey)
    : grid_(grid), codeKey_(std::move(codeKey)), idKey_(std::move(idKey)) {}

long MarkedRows::Id(int row) const { return dataentry::Val(grid_.TextMatrix(row, idKey_)); }

void MarkedRows::AddLoaded(std::initializer_list<std::pair<const char*, QString>> cells) {
  const int row = grid_.Rows();
  grid_.SetRows(row + 1);
  for (const auto& [key, text] : cells) grid_.SetTextMatrix(row, QString::fromLatin1(key), text);
  grid_.SetTextMatrix(row, QStringLiteral("ModFlag"), Loaded);
}

void MarkedRows::AddNew(const QString& prefix) {
  // Must be read before the grid grows, while the last row is still the previous one; with no data
  // rows this is the header.
  const QString previous = grid_.TextMatrix(grid_.Rows() - 1, codeKey_);
  const int row = grid_.Rows();
  grid_.SetRows(row + 1);
  grid_.SetTextMatrix(row, QStringLiteral("ModFlag"), Added);
  // The header's text reads as 0: the first row is numbered by its place.
  const long sequence = dataentry::Val(previous) != 0 ? NextSequence(previous) : Count();
  grid_.SetTextMatrix(row, codeKey_, SequenceCode(prefix, sequence));
}

void MarkedRows::RemoveCurrent() {
  const int row = grid_.Row();
  if (row < 1 || row >= grid_.Rows()) return;
  // The id cell, not the mark, tells whether the row is stored.
  if (grid_.TextMatrix(row, idKey_).isEmpty()) {
    grid_.RemoveItem(row);
    return;
  }
  grid_.SetCellBackColor(row, 1, row, grid_.Cols() - 1, kRed);
  grid_.SetTextMatrix(row, QStringLiteral("ModFlag"), Removed);
}

void MarkedRows::CellEdited(int row, int col) {
  if (row < 1 || row >= grid_.Rows() || grid_.ColKey(col) == QLatin1String("ModFlag")) return;
  const QString mark = Mark(row);
  // An added row stays "N" through later edits, since "E" would pass it off as a stored one.
  if (mark == Added) return;
  if (mark == Removed) grid_.SetCellBackColor(row, 1, row, grid_.Cols() - 1, kWhite);
  grid_.SetTextMatrix(row, QStringLiteral("ModFlag"), Edited);
}

// Returns the lower row of the pair: A, B, B, A in rows 1 to 4 gives 4, as row 1 is compared
// first. Two empty cells also match.
int MarkedRows::DuplicateIn(const QString& colKey) const {
  for (int i = 1; i < grid_.Rows(); ++i)
    for (int j = i + 1; j < grid_.Rows(); ++j)
      if (grid_.TextMatrix(i, colKey) == grid_.TextMatrix(j, colKey)) return j;
  return -1;
}

}  // namespace fenvaro::dataentry
