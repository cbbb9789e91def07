#include "LookupCombo.h"

#include <ado/types.h>

#include <memory>

#include "ModDataBase.h"

namespace fenvaro::core {

RecordsetRowSource::RecordsetRowSource(ado::Recordset rs) : rs_(std::move(rs)) {
  ado::Recordset reader = rs_.Clone();
  const ado::Fields fields = reader.Fields();
  for (int i = 0; i < fields.Count(); ++i) fields_ << fields.Item(i).Name();
  if (reader.RecordCount() > 0) reader.MoveFirst();
  while (!reader.Eof()) {
    QStringList row;
    for (int i = 0; i < fields_.size(); ++i) {
      const vb::Variant v = reader.Fields(i).Value();
      row << (v.isNull() ? QString() : v.toString());
    }
    rows_.push_back(std::move(row));
    reader.MoveNext();
  }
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
    rs.Open(sql + QStringLiteral(" order by ") + sortExpression, conn, ado::adOpenForwardOnly,
            ado::adLockReadOnly, ado::adCmdText);
    SetRowSource(combo, rs);
    const auto* rows = static_cast<const RecordsetRowSource*>(combo.Source().get());
    combo.SetBoundColumn(rows->FieldName(0));
    combo.SetListField(rows->FieldName(1));
    // Columns after the shown one tell rows of one name apart: they stand beside it.
    QStringList details;
    for (int f = 2; f < rows->FieldCount(); ++f) details << rows->FieldName(f);
    combo.SetDetailFields(details);
    combo.SetBoundText(QString());
    combo.SetText(QString());
    if (selectFirst && rows->RowCount() > 0) combo.SetBoundText(rows->Text(0, 0));
  } catch (...) {
    // What was set stays set; the screen goes on with the combo as it is.
  }
}

}  // namespace fenvaro::core

namespace fenvaro::core {
void FillDataCombo(forms::DataCombo& combo, const QString& sql, bool selectFirst) {
  FillDataCombo(combo, sql, selectFirst, Conn);
}
}  // namespace fenvaro::core
