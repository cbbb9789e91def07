/*
 * Runs a query and copies every row into memory as text, field names first. The recordset is
 * closed before the list source is built, so the list holds no cursor; a query without rows still
 * yields the names.
 */
#include "RecordsetRows.h"

#include <ado/recordset.h>

#include "ScreenServices.h"

namespace fenvaro::masterdata {

std::shared_ptr<const forms::TableRowSource> RecordsetRows(const QString& sql) {
  ado::Recordset rs;
  rs.Open(sql, dataentry::services::Conn(), ado::adOpenKeyset, ado::adLockPessimistic, ado::adCmdText);
  QStringList fields;
  const int n = rs.Fields().Count();
  for (int i = 0; i < n; ++i) fields << rs.Fields(i).Name();
  std::vector<QStringList> rows;
  while (!rs.Eof()) {
    QStringList row;
    for (int i = 0; i < n; ++i) row << rs.Fields(i).toString();
    rows.push_back(row);
    rs.MoveNext();
  }
  rs.Close();
  return std::make_shared<forms::TableRowSource>(fields, std::move(rows));
}

}  // namespace fenvaro::masterdata
