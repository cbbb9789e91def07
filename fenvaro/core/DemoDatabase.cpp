#include "DemoDatabase.h"

#include <QElapsedTimer>

#include "ado/connection.h"
#include "ado/error.h"
#include "ado/quote.h"
#include "ado/recordset.h"
#include <db/database.h>
#include <db/passwords.h>

#include <QStringList>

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

// The demo's users share their documented passwords, never their hashes: the script gives each
// row a salt of its own (hashing costs a fraction of a second, and every new demo database would
// pay it again). Should two rows still share a hash, each row after the first gets one of its
// own, so that no row's hash tells that another user's password is the same.
void SaltEachDemoPassword(ado::Connection& c) {
  const QStringList documented = {QStringLiteral("1234"), QStringLiteral("admin")};
  std::vector<std::pair<long long, QString>> shared;
  for (ado::Recordset rs = c.Execute(QStringLiteral(
           "select u.User_ID, u.User_Password from tblUsers u where exists (select 1 from tblUsers f "
           "where f.User_Password = u.User_Password and f.User_ID < u.User_ID) order by u.User_ID"));
       !rs.Eof(); rs.MoveNext())
    shared.emplace_back(rs.Fields(0).Value().toLongLong(), rs.Fields(1).Value().toString());
  for (const auto& [user, stored] : shared)
    for (const QString& typed : documented)
      if (db::passwordMatches(stored, typed)) {
        c.Execute(QStringLiteral("update tblUsers set User_Password = ") + ado::sqlText(db::hashPassword(typed)) +
                  QStringLiteral(" where User_ID = ") + QString::number(user));
        break;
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
      if (Empty(connection)) {
        connection.ExecuteScript(QString::fromUtf8(kDemoScript));
        SaltEachDemoPassword(connection);
      }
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
