#include "DemoDatabase.h"

#include "ado/connection.h"
#include "ado/recordset.h"

namespace fenvaro::core {

extern const char* const kDemoScript;  // db/core/demo.sql, embedded at build time

namespace {
long long Count(ado::Connection& c, const QString& sql) {
  try {
    ado::Recordset rs = c.Execute(sql);
    return rs.Eof() ? 0 : rs.Fields(0).Value().toLongLong();
  } catch (...) {
    return 0;  // a table not made yet holds nothing
  }
}
}  // namespace

void SeedDemoDatabase(ado::Connection& connection) {
  if (Count(connection, QStringLiteral("select count(*) from tblUsers")) > 0) return;
  if (Count(connection, QStringLiteral("select count(*) from tblDepartment")) > 0) return;
  connection.BeginTrans();
  try {
    connection.ExecuteScript(QString::fromUtf8(kDemoScript));
    connection.CommitTrans();
  } catch (...) {
    connection.RollbackTrans();
    throw;
  }
}

}  // namespace fenvaro::core
