#include "report/ReportData.h"

namespace report {

int ReportData::column(const QString& name) const {
  for (int i = 0; i < columns.size(); ++i)
    if (columns[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QVariant ReportData::value(int row, int col) const {
  if (row < 0 || row >= rowCount() || col < 0) return {};
  const auto& r = rows[static_cast<size_t>(row)];
  return col < static_cast<int>(r.size()) ? r[static_cast<size_t>(col)] : QVariant();
}

}  // namespace report
