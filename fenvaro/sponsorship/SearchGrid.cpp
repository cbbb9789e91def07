#include "SearchGrid.h"

namespace fenvaro::sponsorship {

void SetUpResultGrid(forms::FlexGrid& grid, std::initializer_list<GridColumn> columns, bool centred) {
  grid.SetFixedRows(1);
  grid.SetFixedCols(0);
  grid.SetCols(static_cast<int>(columns.size()));
  grid.SetRows(1);
  int c = 0;
  for (const GridColumn& column : columns) {
    grid.SetColKey(c, QString::fromLatin1(column.key));
    grid.SetTextMatrix(0, c, QString::fromUtf16(column.header));
    grid.SetColWidth(c, forms::TwipsToPixels(column.twips));
    grid.SetColHidden(c, column.hidden);
    if (centred && !column.hidden) grid.SetColAlignment(c, forms::flexAlignCenterCenter);
    ++c;
  }
  grid.SetEditable(forms::flexEDNone);
  grid.SetSelectionMode(forms::flexSelectionByRow);
}

int AddResultRow(forms::FlexGrid& grid) {
  const int row = grid.Rows();
  grid.SetRows(row + 1);
  return row;
}

void NumberResultRows(forms::FlexGrid& grid) {
  for (int r = 1; r < grid.Rows(); ++r) grid.SetTextMatrix(r, QStringLiteral("Ser"), QString::number(r));
}

void MergeDonorAndDate(forms::FlexGrid& grid) {
  grid.SetMergeCells(true);
  grid.SetMergeCol(grid.ColIndex(QStringLiteral("Person_Name")), true);
  grid.SetMergeCol(grid.ColIndex(QStringLiteral("Trans_Date")), true);
}

}  // namespace fenvaro::sponsorship
