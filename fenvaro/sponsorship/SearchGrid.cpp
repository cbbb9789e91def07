/*
 * Builds and fills the result grids of the search windows. A window lays out its keyed columns
 * with SetUpResultGrid, adds a row for each record with AddReceiptRow, and calls MergeDonorAndDate
 * for the cells that repeat. Columns are found by key, so the keys given at set-up must include
 * the ones used here. ShowReceiptOfRow carries the Trans_Head_ID of the current row to the receipt
 * screen.
 */
#include "SearchGrid.h"

#include <vb/functions.h>

#include "DataEntryScreen.h"
#include "frmKfalaHomeIncome.h"

namespace fenvaro::sponsorship {

void SetUpResultGrid(forms::FlexGrid& grid, std::initializer_list<GridColumn> columns, bool centred) {
  core::SetGridColumns(grid, columns, 0, centred);
  grid.SetEditable(forms::flexEDNone);
  grid.SetSelectionMode(forms::flexSelectionByRow);
}

int AddResultRow(forms::FlexGrid& grid) {
  const int row = grid.Rows();
  grid.SetRows(row + 1);
  return row;
}

void MergeDonorAndDate(forms::FlexGrid& grid) {
  grid.SetMergeCells(true);
  grid.SetMergeCol(grid.ColIndex(QStringLiteral("Person_Name")), true);
  grid.SetMergeCol(grid.ColIndex(QStringLiteral("Trans_Date")), true);
}

int AddReceiptRow(forms::FlexGrid& grid, ado::Recordset& rs) {
  const int r = AddResultRow(grid);
  grid.SetTextMatrix(r, QStringLiteral("Trans_Code"), rs("Trans_Code").toString());
  grid.SetTextMatrix(r, QStringLiteral("Trans_Head_ID"), rs("Trans_Head_ID").toString());
  grid.SetTextMatrix(r, QStringLiteral("Person_Name"), rs("Person_Name").toString());
  const vb::Variant date = rs("Trans_Date").Value();
  // A Null date leaves the cell empty, since it cannot be converted.
  grid.SetTextMatrix(r, QStringLiteral("Trans_Date"),
                     date.isNull() ? QString() : vb::CDate(date).date().toString(QStringLiteral("yyyy/MM/dd")));
  return r;
}

// The header row and an empty grid show nothing. An exception while opening or finding the receipt
// ends here without a message.
void ShowReceiptOfRow(forms::FlexGrid& grid) {
  const int row = grid.Row();
  if (row <= 0 || row >= grid.Rows()) return;
  try {
    auto& receipt = forms::Form::Instance<frmKfalaHomeIncome>();
    receipt.Show();
    receipt.FindRec(dataentry::Val(grid.TextMatrix(row, QStringLiteral("Trans_Head_ID"))));
    grid.SetFocus();
  } catch (const std::exception&) {
  }
}

}  // namespace fenvaro::sponsorship
