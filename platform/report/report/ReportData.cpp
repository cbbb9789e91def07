#include "report/ReportData.h"

namespace report {

int ReportData::column(const QString& name) const {
  for (int i = 0; i < columns.size(); ++i)
    if (columns[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QVariant ReportData::value(int row, int col) const {
  if (row < 0 || row >= rowCount() || col < 0 || col >= columns.size()) return {};
  if (source) return source(row, col);
  return cells[static_cast<size_t>(row) * static_cast<size_t>(columns.size()) + static_cast<size_t>(col)];
}

void ReportData::addRow(std::initializer_list<QVariant> values) {
  const size_t start = cells.size();
  cells.resize(start + static_cast<size_t>(columns.size()));
  size_t i = 0;
  for (const QVariant& v : values)
    if (i < static_cast<size_t>(columns.size())) cells[start + i++] = v;
}

}  // namespace report
