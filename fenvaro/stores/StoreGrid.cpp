/*
 * Computes the figures, words and name lists that store screens show. Totals are worked out afresh
 * from the grid's rows, column lists come from a query over the shared connection, and nothing is
 * kept between calls.
 */
#include "StoreGrid.h"

#include <ado/ado.h>

#include <cmath>

#include "AmountInWords.h"
#include "Amounts.h"
#include "DataEntryScreen.h"
#include "ItemLists.h"
#include "LookupCombo.h"
#include "ModDataBase.h"
#include "StoreDocuments.h"

namespace fenvaro::stores {

long RunningTotal(const forms::FlexGrid& grid, const QString& colKey) { return inkind::WholeColumnTotal(grid, colKey); }

QString ValueTotalInWords(const forms::FlexGrid& grid, const QString& colKey) {
  vb::Currency total;
  // Row 0 holds the headings, so a grid with no lines sums to zero and gives no words.
  for (int r = 1; r < grid.Rows(); ++r) {
    const auto amount = core::ReadAmount(grid.TextMatrix(r, colKey));
    if (!amount) return {};
    total += *amount;
  }
  if (total == vb::Currency{}) return {};
  return core::AmountInWords::Words(PlainQuantity(total), &core::CurrencyWords::Local()).value_or(QString());
}

void FillColumnList(forms::FlexGrid& grid, const QString& colKey, const QString& sql, const char* key, const char* name) {
  if (core::Conn.State() != ado::adStateOpen) return;
  core::FillGridColumn(grid, grid.ColIndex(colKey), sql, QString::fromLatin1(key), QString::fromLatin1(name), core::Conn);
}

long ChoiceOf(const forms::DataCombo& combo) { return dataentry::Val(combo.BoundText()); }

}  // namespace fenvaro::stores
