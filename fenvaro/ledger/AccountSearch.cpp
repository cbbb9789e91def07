/*
 * Lays out a picker's grid, giving its columns the keys by which each later search addresses the
 * cells it fills from the database.
 */
#include "AccountSearch.h"

#include "ModDataBase.h"
#include "ado/quote.h"
#include "ado/recordset.h"
#include "forms/FlexGrid.h"
#include "vb/functions.h"

namespace fenvaro::ledger {

void SetUpAccountGrid(forms::FlexGrid& grid, bool withId) {
  const char* keys[] = {"Ser", "Acc_Code", "Acc_Name", "Acc_ID"};
  const char* captions[] = {"م", "كود الحساب", "اسم الحساب", "Acc_ID"};
  const int cols = withId ? 4 : 3;
  grid.SetCols(cols);
  grid.SetRows(1);
  for (int c = 0; c < cols; ++c) {
    grid.SetColKey(c, QString::fromLatin1(keys[c]));
    grid.SetTextMatrix(0, c, QString::fromUtf8(captions[c]));
  }
  // Column 3 exists only when withId is set, so a source that fills Acc_ID needs a grid laid out
  // with it.
  if (withId) grid.SetColHidden(3, true);
  grid.SetColWidth(0, 40);
  grid.SetColWidth(1, 120);
  grid.SetExtendLastCol(true);
  grid.SetSelectionMode(forms::flexSelectionByRow);
}

void FillAccountSearch(forms::FlexGrid& grid, const AccountSource& source, const QString& code, const QString& name) {
  // Acc_ID<>0 gives the where clause a first condition, so each filter added below can simply
  // begin with "and".
  QString sql = QStringLiteral("select * from ") + source.table + QStringLiteral(" where Acc_ID<>0 ");
  const QString c = vb::Trim(code);
  const QString n = vb::Trim(name);
  if (!c.isEmpty()) sql += QStringLiteral(" and Acc_Code like ") + ado::sqlContains(c) + QStringLiteral(" ");
  if (!n.isEmpty())
    sql += QStringLiteral(" and ") + source.nameColumn + QStringLiteral(" like ") + ado::sqlContains(n) + QStringLiteral(" ");
  try {
    ado::Recordset rs;
    rs.Open(sql, core::Conn, ado::adOpenKeyset, ado::adLockReadOnly);
    // Old rows go only once the query has opened, so a failed one keeps the last results.
    grid.SetRows(1);
    for (int i = 1; !rs.Eof(); rs.MoveNext(), ++i) {
      // The count before growing is the new row's index: 1 for the first account, below the
      // captions.
      const int row = grid.Rows();
      grid.SetRows(row + 1);
      grid.SetTextMatrix(row, QStringLiteral("Ser"), QString::number(i));
      grid.SetTextMatrix(row, QStringLiteral("Acc_Code"), rs("Acc_Code").Value().toString());
      grid.SetTextMatrix(row, QStringLiteral("Acc_Name"), rs(source.nameColumn).Value().toString());
      if (source.withId) grid.SetTextMatrix(row, QStringLiteral("Acc_ID"), rs("Acc_ID").Value().toString());
    }
  } catch (...) {
  }
}

}  // namespace fenvaro::ledger
