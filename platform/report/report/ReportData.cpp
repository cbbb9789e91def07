/*
 * Answers for rows and cells from whichever holder is set, the callbacks before the cells kept
 * here, so the order of the checks in each method decides which one speaks.
 */
#include "report/ReportData.h"

namespace report {

int ReportData::column(const QString& name) const {
  for (int i = 0; i < columns.size(); ++i)
    if (columns[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

int ReportData::rowCount() const {
  if (sourceCount) return sourceCount();
  if (source) return sourceRows;
  return columns.isEmpty() ? 0 : static_cast<int>(cells.size()) / columns.size();
}

bool ReportData::hasRow(int row) const {
  if (row < 0) return false;
  // Asked before rowCount, which would read such a source to its end.
  if (sourceHas) return sourceHas(row);
  return row < rowCount();
}

QVariant ReportData::value(int row, int col) const {
  if (col < 0 || col >= columns.size() || !hasRow(row)) return {};
  if (source) return source(row, col);
  return cells[static_cast<size_t>(row) * static_cast<size_t>(columns.size()) + static_cast<size_t>(col)];
}

void ReportData::addRow(std::initializer_list<QVariant> values) {
  const size_t start = cells.size();
  // The new cells start out invalid, so missing values stay empty; surplus ones are dropped below.
  cells.resize(start + static_cast<size_t>(columns.size()));
  size_t i = 0;
  for (const QVariant& v : values)
    if (i < static_cast<size_t>(columns.size())) cells[start + i++] = v;
}

}  // namespace report
