// The result grid of the sponsors' and receipts' search windows: a header row of keyed
// columns, rows added in the order found and numbered in the first column.
#pragma once

#include <initializer_list>

#include <ado/recordset.h>

#include "ModFormUtils.h"
#include "forms/FlexGrid.h"

namespace fenvaro::sponsorship {

using core::GridColumn;

// Lays the columns out (shown ones centred, when asked) and cuts the grid to its header.
void SetUpResultGrid(forms::FlexGrid& grid, std::initializer_list<GridColumn> columns, bool centred);

// Appends a row and answers its index.
int AddResultRow(forms::FlexGrid& grid);

// Equal neighbouring texts of the donor and date columns shown as one cell.
void MergeDonorAndDate(forms::FlexGrid& grid);

// Appends the receipt of the recordset's current row (number, key, donor and collection
// date as yyyy/MM/dd) and answers its row.
int AddReceiptRow(forms::FlexGrid& grid, ado::Recordset& rs);

// Shows the receipt of the grid's current row on the receipt screen, opening it when
// needed, and gives the focus back to the grid.
void ShowReceiptOfRow(forms::FlexGrid& grid);

}  // namespace fenvaro::sponsorship
