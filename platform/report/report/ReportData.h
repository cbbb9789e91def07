#pragma once
// The rows a report shows: a copy taken when the data source is set, so the source may be
// closed at once. Columns are found by name without regard to letter case, or by position
// for a column the query left unnamed (max(dayyear)).
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace report {

struct ReportData {
  QStringList columns;
  std::vector<std::vector<QVariant>> rows;

  // -1 when no column has that name.
  int column(const QString& name) const;
  bool empty() const { return rows.empty(); }
  int rowCount() const { return static_cast<int>(rows.size()); }
  // The value at (row, column), an invalid QVariant out of range.
  QVariant value(int row, int col) const;
};

}  // namespace report
