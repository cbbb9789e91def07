// What the two store document screens share: the running totals of their grids, a
// column's list of names from a query, and the names of a department's staff.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "AutoComplete.h"
#include "forms/DataCombo.h"
#include "forms/FlexGrid.h"

namespace fenvaro::stores {

// The total of a grid column as the screens show it: the running sum rounded to a whole
// number after every row, a half going to the even neighbour (1.5 and 1.5 give 4). For
// display only: the stock is compared exactly.
long RunningTotal(const forms::FlexGrid& grid, const QString& colKey);
// The words of a value column's total as typed, pounds and piastres ("... جنيها وخمسون قرشا"):
// the whole total, not the running total shown rounded. Empty for 0, or while a cell holds
// no amount.
QString ValueTotalInWords(const forms::FlexGrid& grid, const QString& colKey);
// "#key;name|..." from the rows of a query; left as it was when the query fails.
void FillColumnList(forms::FlexGrid& grid, const QString& colKey, const QString& sql, const char* key, const char* name);
using core::AttachTypeAhead;
// The numeric value of a combo's choice, 0 for none.
long ChoiceOf(const forms::DataCombo& combo);

}  // namespace fenvaro::stores
