#include "DemoDatabase.h"

#include <QElapsedTimer>

#include "ado/connection.h"
#include "ado/error.h"
#include "ado/recordset.h"
#include <db/database.h>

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
  // Copies started together on a new database wait for the one putting the rows in, which
  // may take longer than a save waits for another's lock: a copy whose wait ran out looks
  // again (usually finding the rows there), for a bounded time in all.
  constexpr qint64 kLongestWaitMs = 10 * 60 * 1000;
  QElapsedTimer waiting;
  waiting.start();
  for (;;) {
    try {
      // Looking may itself wait out the lock of the copy laying the rows down.
      if (!Empty(connection)) return;
      connection.BeginTrans();
      // The rows are many: the copy laying them down is no stalled workstation.
      if (db::onPostgres(connection))
        connection.Execute(QStringLiteral("SET LOCAL idle_in_transaction_session_timeout = 0"));
      // Another copy started at the same moment may have put the rows there meanwhile.
      if (Empty(connection)) connection.ExecuteScript(QString::fromUtf8(kDemoScript));
      connection.CommitTrans();
      return;
    } catch (const ado::Error& e) {
      if (connection.InTransaction()) connection.RollbackTrans();
      if (e.number() != ado::hr::Timeout || waiting.elapsed() > kLongestWaitMs) throw;
    } catch (...) {
      if (connection.InTransaction()) connection.RollbackTrans();
      throw;
    }
  }
}

}  // namespace fenvaro::core
