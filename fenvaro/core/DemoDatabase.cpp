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

bool Empty(ado::Connection& c) {
  return Count(c, QStringLiteral("select count(*) from tblUsers")) == 0 &&
         Count(c, QStringLiteral("select count(*) from tblDepartment")) == 0;
}
}  // namespace

void SeedDemoDatabase(ado::Connection& connection) {
  if (!Empty(connection)) return;
  connection.BeginTrans();
  try {
    // Another copy started at the same moment may have put the rows there meanwhile.
    if (Empty(connection)) connection.ExecuteScript(QString::fromUtf8(kDemoScript));
    connection.CommitTrans();
  } catch (...) {
    connection.RollbackTrans();
    throw;
  }
}

}  // namespace fenvaro::core
