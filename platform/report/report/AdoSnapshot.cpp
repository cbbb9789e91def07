// The one place the engine reads a recordset: every value becomes a plain QVariant.
#include <algorithm>
#include <memory>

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
  const ado::Fields fields = recordset.Fields();
  const int n = fields.Count();
  for (int i = 0; i < n; ++i) data.columns << fields.Item(i).Name();
  // The rows from the caller's current one on, read through a second cursor: the caller's
  // stays where it stood.
  const bool atEnd = recordset.Eof();
  const long long first = atEnd ? 0 : recordset.AbsolutePosition() - 1;
  auto cursor = std::make_shared<ado::Recordset>(recordset.Clone());
  auto columns = std::make_shared<std::vector<ado::Field>>();
  const ado::Fields cf = cursor->Fields();
  for (int i = 0; i < n; ++i) columns->push_back(cf.Item(i));
  // A read-only result cannot change after it was read: the cursor keeps its rows after the
  // caller closed its own, and only the cells a page shows are ever decoded. A large result
  // may still be coming in: rows are asked for no further than the pages laid out reach.
  if (recordset.LockType() == ado::adLockReadOnly) {
    auto known = std::make_shared<int>(0);  // rows known to be there
    data.sourceHas = [cursor, first, known, atEnd](int row) {
      if (atEnd) return false;
      if (row < *known) return true;
      cursor->MoveFirst();
      cursor->Move(first + row);
      if (cursor->Eof()) return false;
      *known = row + 1;
      return true;
    };
    data.sourceCount = [cursor, first, atEnd] {
      return atEnd ? 0 : static_cast<int>(std::max(0LL, cursor->RecordCount() - first));
    };
    data.source = [cursor, columns, first](int row, int col) {
      cursor->setAbsolutePosition(first + row + 1);
      return toQVariant((*columns)[static_cast<size_t>(col)].Value());
    };
    data.sourceRow = [cursor, columns, first](int row, QVariant* out) {
      cursor->setAbsolutePosition(first + row + 1);
      for (const ado::Field& f : *columns) *out++ = toQVariant(f.Value());
    };
    return data;
  }
  const long long total = recordset.RecordCount();
  const int rows = atEnd ? 0 : static_cast<int>(std::max(0LL, total - first));
  data.cells.reserve(static_cast<size_t>(rows) * static_cast<size_t>(n));
  if (rows > 0) cursor->setAbsolutePosition(first + 1);
  for (int r = 0; r < rows; ++r, cursor->MoveNext())
    for (const ado::Field& f : *columns) data.cells.push_back(toQVariant(f.Value()));
  return data;
}

}  // namespace report
