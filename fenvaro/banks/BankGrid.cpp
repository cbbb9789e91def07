/*
 * Turns a bare grid into a bank screen's table, header row alone, and later resets its data rows
 * by cutting back to that header before growing again.
 */
#include "BankGrid.h"

#include <QWidget>

#include "DataEntryScreen.h"

namespace fenvaro::banks {


void SetUpGrid(forms::FlexGrid& grid, std::initializer_list<GridColumn> columns, int minRowTwips) {
  grid.widget()->setLayoutDirection(Qt::RightToLeft);
  core::SetGridColumns(grid, columns, 1, true);
  grid.SetRowHeightMin(forms::TwipsToPixels(minRowTwips));
}

void EmptyRows(forms::FlexGrid& grid, int rows) {
  grid.SetRows(1);
  grid.SetRows(rows);
}

}  // namespace fenvaro::banks
