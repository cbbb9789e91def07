#include "StoreGrid.h"

#include <ado/ado.h>

#include <cmath>

#include "AmountInWords.h"
#include "DataEntryScreen.h"
#include "LookupCombo.h"
#include "ModDataBase.h"

namespace fenvaro::stores {

namespace {
// The number at the start of a cell's text, 0 when it has none.
double LeadingNumber(const QString& text) {
  const QString t = text.trimmed();
  int end = 0;
  if (end < t.size() && (t[end] == u'-' || t[end] == u'+')) ++end;
  bool point = false;
  while (end < t.size() && (t[end].isDigit() || (!point && t[end] == u'.'))) {
    if (t[end] == u'.') point = true;
    ++end;
  }
  bool ok = false;
  const double v = t.left(end).toDouble(&ok);
  return ok ? v : 0.0;
}
}  // namespace

long RunningTotal(const forms::FlexGrid& grid, const QString& colKey) {
  double total = 0;
  for (int r = 1; r < grid.Rows(); ++r) total = std::nearbyint(total + LeadingNumber(grid.TextMatrix(r, colKey)));
  return static_cast<long>(total);
}

QString TotalInWords(long total) {
  if (total == 0) return {};
  return core::AmountInWords::Words(QString::number(total)).value_or(QString());
}

void FillColumnList(forms::FlexGrid& grid, const QString& colKey, const QString& sql, const char* key, const char* name) {
  if (core::Conn.State() != ado::adStateOpen) return;
  core::FillGridColumn(grid, grid.ColIndex(colKey), sql, QString::fromLatin1(key), QString::fromLatin1(name), core::Conn);
}

long ChoiceOf(const forms::DataCombo& combo) { return dataentry::Val(combo.BoundText()); }

}  // namespace fenvaro::stores
