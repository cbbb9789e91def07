// Lookup combos filled from the database: the recordset behind a combo, and the routine
// that fills a combo from a SELECT.
#pragma once

#include <ado/connection.h>
#include <ado/recordset.h>

#include <QString>
#include <QStringList>
#include <vector>

#include "forms/DataCombo.h"

namespace fenvaro::core {

// A recordset as the rows of a lookup combo. The rows are read once; the recordset stays
// reachable for the type-ahead, which searches a clone of it.
class RecordsetRowSource : public forms::RowSource {
 public:
  explicit RecordsetRowSource(ado::Recordset rs);
  int FieldCount() const override { return static_cast<int>(fields_.size()); }
  QString FieldName(int field) const override { return fields_.value(field); }
  int RowCount() const override { return static_cast<int>(rows_.size()); }
  QString Text(int row, int field) const override { return rows_.at(row).value(field); }
  const ado::Recordset& Recordset() const { return rs_; }

 private:
  ado::Recordset rs_;
  QStringList fields_;
  std::vector<QStringList> rows_;
};

// Makes a recordset the combo's rows (RowSource = rs).
void SetRowSource(forms::DataCombo& combo, const ado::Recordset& rs);

// Fills the combo from sql, whose first selected column is the key and whose second is
// the shown text ("select Dep_ID,Dep_Name from tblDepartment"): the rows come sorted by the
// shown text, the combo's Tag becomes sql, the choice and text are emptied; with
// selectFirst the first row is chosen. Further columns stand beside the shown text in each
// row of the list (DetailFields), so that rows of one name can be told apart. A text with no "select", or with no "from" after
// its first ",", leaves the combo untouched. Failures end it quietly.
void FillDataCombo(forms::DataCombo& combo, const QString& sql, bool selectFirst,
                   const ado::Connection& conn);
// The same on the program's connection, Conn.
void FillDataCombo(forms::DataCombo& combo, const QString& sql, bool selectFirst);

}  // namespace fenvaro::core
