/*
 * Turns keys, cell texts and list choices into the values the item documents store or show. The
 * helpers keep no data of their own: what a list already holds is remembered in its tag, and
 * header rows are reached through the caller's recordset.
 */
#include "ItemLists.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QTableView>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include <ado/error.h>
#include <ado/recordset.h>

#include "Amounts.h"
#include "DataEntryScreen.h"
#include "LookupCombo.h"
#include "ModDataBase.h"
#include "forms/DataCombo.h"
#include "forms/FlexGrid.h"

namespace fenvaro::inkind {

QString KeyText(long key) { return QString::number(key); }
long KeyOf(const forms::DataCombo& combo) { return dataentry::Val(combo.BoundText()); }
vb::Variant KeyOrNull(long key) { return key > 0 ? vb::Variant(key) : vb::Variant(vb::Null); }

void OpenHeaderForWrite(ado::Recordset& head, bool isNew, long key) {
  // A new document asks for key 0, so the recordset opens without loading a stored header and
  // serves only for AddNew.
  head.Open(QStringLiteral("select * from tblTransHeaders where Trans_Head_ID=") + KeyText(isNew ? 0 : key), core::Conn,
            ado::adOpenKeyset, ado::adLockPessimistic);
  if (isNew)
    head.AddNew();
  else if (head.Eof())
    throw ado::Error(ado::hr::RowNotFound, QStringLiteral("Row cannot be located for updating."));
}

void FillListOnce(forms::DataCombo& combo, const QString& sql) {
  // Works only while the tag holds the query that filled the list.
  if (combo.Tag() == sql) {
    combo.SetBoundText(QString());
    combo.SetText(QString());
    return;
  }
  core::FillDataCombo(combo, sql, false);
}

double LeadingNumber(const QString& text) {
  static const QRegularExpression lead(QStringLiteral("^\\s*[-+]?(\\d+(\\.\\d*)?|\\.\\d+)"));
  // The match stops at a separator: "1,500" gives 1 here, while core::ReadAmount gives 1500.
  const auto m = lead.match(text);
  return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
}

long WholeColumnTotal(const forms::FlexGrid& grid, const QString& colKey) {
  double total = 0;
  for (int r = 1; r < grid.Rows(); ++r) {
    const auto amount = core::ReadAmount(grid.TextMatrix(r, colKey));
    if (!amount) return 0;
    // Rounding at each line can differ from rounding once: 0.5 and 0.5 total 0, not 1.
    total = std::nearbyint(total + amount->toDouble());
  }
  return static_cast<long>(total);
}

long WholeNumberOf(const QString& number) {
  return static_cast<long>(std::nearbyint(LeadingNumber(number)));
}

void FitColumnToChoices(forms::FlexGrid& grid, const QString& colKey) {
  const int col = grid.ColIndexOrThrow(colKey);
  // As wide as the list opened on the cell asks to be, its arrow and frame beside the longest
  // choice: the cell then shows every choice whole too.
  QComboBox list;
  list.setFont(grid.table()->font());
  list.setStyle(grid.table()->style());
  list.addItems(grid.ComboTexts(col));
  grid.SetColWidth(col, std::max(grid.ColWidth(col), list.sizeHint().width()));
}

}  // namespace fenvaro::inkind
