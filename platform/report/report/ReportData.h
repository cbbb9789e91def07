#pragma once
// The rows a report shows: a copy taken when the data source is set, so the source may be
// closed at once. Columns are found by name without regard to letter case, or by position
// for a column the query left unnamed (max(dayyear)). The cells lie row after row in one
// block: a long report costs one allocation, not one per row. Rows that stay in a source of
// their own (a read-only result nobody can change any more) are read from it cell by cell,
// when a page needs them.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <vector>

namespace report {

struct ReportData {
  QStringList columns;
  std::vector<QVariant> cells;
  // Instead of cells: how many rows the source holds, and how to read one of its cells.
  int sourceRows = 0;
  std::function<QVariant(int row, int col)> source;

  // -1 when no column has that name.
  int column(const QString& name) const;
  int rowCount() const {
    if (source) return sourceRows;
    return columns.isEmpty() ? 0 : static_cast<int>(cells.size()) / columns.size();
  }
  bool empty() const { return rowCount() == 0; }
  // The value at (row, column), an invalid QVariant out of range.
  QVariant value(int row, int col) const;
  // A row of as many values as there are columns (missing ones are empty).
  void addRow(std::initializer_list<QVariant> values);
};

}  // namespace report
