// The columns a balance is counted by, written as the users themselves would write them on the
// server (home 2's clerk, who holds the home spending screens, that home's manager and user 1,
// each as his own role, never the owner): a home's spending permission without a date and a
// store permit's line naming no sub-item are refused by the columns' rule, in its words, while
// the same writes whole are kept.
#include <gtest/gtest.h>

#include <ado/pgtest.h>
#include <libpq-fe.h>

#include "TestDatabase.h"

namespace {
namespace balancecolumns {

// What `sql` answered as `role`, in a transaction rolled back after it: its last value ("" for
// none), or "refused: " and the server's message.
QString As(const QString& server, const QString& role, const QString& sql) {
  PGconn* c = PQconnectdb(fenvaro::testing::ClientConninfo(server, role).constData());
  if (PQstatus(c) != CONNECTION_OK) {
    const QString why = QString::fromUtf8(PQerrorMessage(c));
    PQfinish(c);
    return QStringLiteral("no connection: ") + why;
  }
  PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
  PQclear(PQexec(c, "begin"));
  PGresult* r = PQexec(c, sql.toUtf8().constData());
  QString answer;
  if (PQresultStatus(r) == PGRES_TUPLES_OK)
    answer = PQntuples(r) > 0 ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
  else if (PQresultStatus(r) != PGRES_COMMAND_OK)
    answer = QStringLiteral("refused: ") + QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY));
  PQclear(r);
  PQclear(PQexec(c, "rollback"));
  PQfinish(c);
  return answer;
}

class ServerBalanceColumns : public fenvaro::testing::ServedDemoTest {
 protected:
  static void SetUpTestSuite() { Serve(); }
};

constexpr int kClerk = 2, kManager = 5, kUserOne = 1;

// A new permission of home 2 with a line of `amount`, dated `date`.
QString Permission(const char* date, const char* amount) {
  return QStringLiteral(
             "insert into tblTransHeaders (Trans_Code, Trans_Type, Trans_Date, Dep_ID, MoneyType) values ('9901', 10, %1, 2, 1); "
             "with t as (insert into tblTransDetailsMoney (Trans_Header_ID, Acc_Type, Donation_Money) select max(Trans_Head_ID), 1, %2 "
             "from tblTransHeaders where Trans_Type = 10 and Trans_Code = '9901' returning 1) select count(*) from t")
      .arg(QString::fromLatin1(date), QString::fromLatin1(amount));
}

// A line of 500 more on home 2's permit of the receipt 7001, naming `item`.
QString PermitLine(const char* item) {
  return QStringLiteral(
             "with t as (insert into tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) "
             "select p.Trans_Head_ID, l.Main_Item_ID, %1, 500 from tblTransHeaders p "
             "join tblTransHeaders r on r.Trans_Head_ID = p.Trans_Head_ID_Child and r.Trans_Code = '7001' "
             "join tblTransDetailsItems l on l.Trans_Header_ID = r.Trans_Head_ID "
             "where p.Trans_Type = 7 and p.Dest_ID = 2 order by l.Trans_Details_ID limit 1 returning 1) select count(*) from t")
      .arg(QString::fromLatin1(item));
}

TEST_F(ServerBalanceColumns, AHomePermissionGivesItsDateAndAnItemLineItsSubItem) {
  const QString undate = QStringLiteral(
      "with t as (update tblTransHeaders set Trans_Date = %1 where Trans_Type = 10 and Dep_ID = 2 and Trans_Code = '2' "
      "returning 1) select count(*) from t");
  const QString unnamed = QStringLiteral("refused: NOT NULL constraint failed: a document names the balance it lowers");
  // Each refused by the columns' rule, in its words, for the users whose screens write them:
  // the home's clerk and user 1 its permissions, user 1 the permits.
  for (int user : {kClerk, kUserOne}) {
    SCOPED_TRACE("user " + std::to_string(user));
    EXPECT_EQ(As(*server_, RoleOf(user), Permission("NULL", "1000000")), unnamed);
    EXPECT_EQ(As(*server_, RoleOf(user), undate.arg(QStringLiteral("NULL"))), unnamed);
  }
  EXPECT_EQ(As(*server_, RoleOf(kUserOne), PermitLine("NULL")), QStringLiteral("refused: يرجى استكمال بيانات الصنف"));
  // The manager writes neither, whole or not: the kinds' rule refuses him first.
  for (const QString& write : {Permission("NULL", "1000000"), Permission("'2026-06-20'", "100")})
    EXPECT_EQ(As(*server_, RoleOf(kManager), write), QStringLiteral("refused: permission denied: no screen of this user writes documents of kind 10"));
  // The same writes whole, by the users whose screens write them.
  for (int user : {kClerk, kUserOne}) {
    SCOPED_TRACE("user " + std::to_string(user));
    EXPECT_EQ(As(*server_, RoleOf(user), Permission("'2026-06-20'", "100")), QStringLiteral("1"));
    EXPECT_EQ(As(*server_, RoleOf(user), undate.arg(QStringLiteral("'2026-06-16'"))), QStringLiteral("1"));
  }
  EXPECT_EQ(As(*server_, RoleOf(kUserOne), PermitLine("l.Item_ID")), QStringLiteral("1"));
}

}  // namespace balancecolumns
}  // namespace
