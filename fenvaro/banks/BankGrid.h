// What the bank screens' grids share: columns declared once as a table, serial numbers,
// and the detail rows that a save writes one by one by their mark.
#pragma once

#include <QString>
#include <initializer_list>

#include "MarkedRows.h"
#include "ModFormUtils.h"
#include "forms/FlexGrid.h"

namespace fenvaro::banks {

using core::GridColumn;

// Gives the grid its columns (the first one the fixed serial column), its header row
// alone, right-to-left reading and centred cells.
void SetUpGrid(forms::FlexGrid& grid, std::initializer_list<GridColumn> columns, int minRowTwips);

// Empties the data rows and leaves `rows` rows in all (the header and rows - 1 empty ones).
// Dropping the rows, rather than clearing their cells, keeps text cells free of the check
// boxes that clearing gives every cell.
void EmptyRows(forms::FlexGrid& grid, int rows);

// The marked detail rows and their codes are shared with the document screens of the
// other areas.
using dataentry::MarkedRows;
using dataentry::NextSequence;
using dataentry::SequenceCode;

}  // namespace fenvaro::banks
