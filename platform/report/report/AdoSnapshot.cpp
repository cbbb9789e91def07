// The one place the engine reads a recordset: every value becomes a plain QVariant.
#include <ado/recordset.h>

#include "report/Engine.h"

namespace report {

namespace {

QVariant toQVariant(const vb::Variant& v) {
  switch (v.type()) {
    case vb::Variant::Type::Empty:
    case vb::Variant::Type::Null: return {};
    case vb::Variant::Type::Long: return QVariant::fromValue<qlonglong>(*v.longIf());
    case vb::Variant::Type::Double: return *v.doubleIf();
    case vb::Variant::Type::Currency: return v.currencyIf()->toDouble();
    case vb::Variant::Type::String: return *v.stringIf();
    case vb::Variant::Type::Date: return *v.dateIf();
    case vb::Variant::Type::Boolean: return *v.boolIf();
  }
  return {};
}

}  // namespace

ReportData SnapshotOf(const ado::Recordset& recordset) {
  ReportData data;
  ado::Recordset rs = recordset;
  const ado::Fields fields = rs.Fields();
  const int n = fields.Count();
  std::vector<ado::Field> columns;
  columns.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    columns.push_back(fields.Item(i));
    data.columns << columns.back().Name();
  }
  if (rs.RecordCount() > 0) data.cells.reserve(static_cast<size_t>(rs.RecordCount()) * static_cast<size_t>(n));
  while (!rs.Eof()) {
    for (const ado::Field& f : columns) data.cells.push_back(toQVariant(f.Value()));
    rs.MoveNext();
  }
  return data;
}

}  // namespace report
