#include "LookupCombo.h"

#include <ado/types.h>

#include <memory>

#include "ModDataBase.h"

namespace fenvaro::core {

RecordsetRowSource::RecordsetRowSource(ado::Recordset rs) : rs_(std::move(rs)), reader_(rs_.Clone()) {
  const ado::Fields fields = reader_.Fields();
  for (int i = 0; i < fields.Count(); ++i) fields_ << fields.Item(i).Name();
}

int RecordsetRowSource::RowCount() const { return static_cast<int>(reader_.RecordCount()); }

QString RecordsetRowSource::Text(int row, int field) const {
  if (row < 0 || row >= RowCount() || field < 0 || field >= fields_.size()) return {};
  reader_.setAbsolutePosition(row + 1);
  const vb::Variant v = reader_.Fields(field).Value();
  return v.isNull() ? QString() : v.toString();
}

void SetRowSource(forms::DataCombo& combo, const ado::Recordset& rs) {
  combo.SetRowSource(std::make_shared<RecordsetRowSource>(rs));
}

void FillDataCombo(forms::DataCombo& combo, const QString& sql, bool selectFirst,
                   const ado::Connection& conn) {
  const auto comma = sql.indexOf(QLatin1Char(','));
  const auto from = comma < 0 ? -1 : sql.indexOf(QLatin1String("from"), comma, Qt::CaseInsensitive);
  if (!sql.contains(QLatin1String("select"), Qt::CaseInsensitive) || comma < 0 || from < 0) return;
  const QString sortExpression = sql.mid(comma + 1, from - comma - 1).trimmed();
  try {
    combo.SetTag(sql);
    ado::Recordset rs;
    // Read whole, in one pass: a record shown looks its key up in the list at once, and
    // reading a long list a page at a time by key would cost far more.
    rs.setCursorLocation(ado::adUseClient);
    rs.Open(sql + QStringLiteral(" order by ") + sortExpression, conn, ado::adOpenForwardOnly,
            ado::adLockReadOnly, ado::adCmdText);
    // The rows are held here too: a Change procedure run by the settings below may give the
    // combo other rows.
    const auto rows = std::make_shared<RecordsetRowSource>(rs);
    combo.SetRowSource(rows);
    combo.SetBoundColumn(rows->FieldName(0));
    combo.SetListField(rows->FieldName(1));
    // Columns after the shown one tell rows of one name apart: they stand beside it.
    QStringList details;
    for (int f = 2; f < rows->FieldCount(); ++f) details << rows->FieldName(f);
    combo.SetDetailFields(details);
    combo.SetBoundText(QString());
    combo.SetText(QString());
    if (combo.Source() != rows) return;  // a Change procedure filled it again: that filling stands
    if (selectFirst && rows->RowCount() > 0) combo.SetBoundText(rows->Text(0, 0));
  } catch (...) {
    // What was set stays set; the screen goes on with the combo as it is.
  }
}

bool FillGridColumn(forms::FlexGrid& grid, int col, const QString& sql, const QString& keyField,
                    const QString& textField, const ado::Connection& conn) {
  if (col < 0) return false;
  try {
    ado::Recordset rs;
    rs.setCursorLocation(ado::adUseClient);
    rs.Open(sql, conn, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdText);
    if (rs.RecordCount() <= 0) return false;
    grid.SetColRowSource(col, std::make_shared<RecordsetRowSource>(rs), keyField, textField);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace fenvaro::core

namespace fenvaro::core {
void FillDataCombo(forms::DataCombo& combo, const QString& sql, bool selectFirst) {
  FillDataCombo(combo, sql, selectFirst, Conn);
}
}  // namespace fenvaro::core
