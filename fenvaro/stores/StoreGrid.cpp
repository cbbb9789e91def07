#include "StoreGrid.h"

#include <ado/ado.h>

#include <cmath>

#include "AmountInWords.h"
#include "DataEntryScreen.h"
#include "ItemLists.h"
#include "LookupCombo.h"
#include "ModDataBase.h"

namespace fenvaro::stores {

long RunningTotal(const forms::FlexGrid& grid, const QString& colKey) { return inkind::WholeColumnTotal(grid, colKey); }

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
