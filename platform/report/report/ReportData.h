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
  // Instead of cells: how to read one of the source's cells, and how many rows it holds;
  // or, for a source still being read, whether it has a row (reading no further than that
  // row) and how many it has (reading them all).
  int sourceRows = 0;
  std::function<QVariant(int row, int col)> source;
  std::function<bool(int row)> sourceHas;
  std::function<int()> sourceCount;
  // Where a source can: a whole row's cells at once, into as many values as there are
  // columns (a report reading every row copies them a row at a time).
  std::function<void(int row, QVariant* out)> sourceRow;
  // The fields the query had the engine order the rows on, ascending, empty values first. A
  // layout whose groups (and sort fields) are these, in this order, takes the rows as they
  // come: its first page needs the rows on it, not every row read and ordered first. Should
  // a row come out of the layout's order, every row is read and ordered after all.
  QStringList orderedBy;

  // -1 when no column has that name.
  int column(const QString& name) const;
  // Every row, read to the end where the source is still being read.
  int rowCount() const;
  // Whether there is a row at this position; a source is read no further than to it.
  bool hasRow(int row) const;
  bool empty() const { return !hasRow(0); }
  // The value at (row, column), an invalid QVariant out of range.
  QVariant value(int row, int col) const;
  // A row of as many values as there are columns (missing ones are empty).
  void addRow(std::initializer_list<QVariant> values);
};

}  // namespace report
