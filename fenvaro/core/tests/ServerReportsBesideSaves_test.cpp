// A report on the server stops nobody: a home's clerk gathering her trial balance and her
// statement holds no write lock while she gathers, another user's save stores meanwhile and a
// third user's report prints; what she gathers is the journal as it stood when she began. The
// rows each session gathers are its own: no other session clears them, not even one that
// looked at who was connected before she began. Every actor is a user's own role; the
// cluster's superuser only looks at the server's locks and sessions.
#include <gtest/gtest.h>

#include <ado/pgtest.h>
#include <ado/recordset.h>
#include <ado/testing.h>

#include <QStringList>
#include <libpq-fe.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "ModDataBase.h"
#include "TestDatabase.h"

namespace {
namespace beside {

using fenvaro::testing::Value;

constexpr int kClerk = 2, kManager = 5, kUserOne = 1;

// The journal the clerk's reports gather: a year of entries from her home's cash revenue (4102)
// to her home's custody and to home 3's, their lines and their running sums written as a save
// writes them. Enough that the gathering's statements read a few tens of thousands of rows.
constexpr int kEntries = 6000;

// A statement through the client library on a connection of its own: its first value ("" for
// none), or "refused: " and why.
QString Once(const QString& connection, const QString& role, const QString& sql) {
  PGconn* c = PQconnectdb(fenvaro::testing::ClientConninfo(connection, role).constData());
  QString answer = QStringLiteral("refused");
  if (PQstatus(c) == CONNECTION_OK) {
    PGresult* r = PQexec(c, sql.toUtf8().constData());
    if (PQresultStatus(r) == PGRES_TUPLES_OK)
      answer = PQntuples(r) > 0 ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
    else if (PQresultStatus(r) == PGRES_COMMAND_OK)
      answer = QString();
    else
      answer += QStringLiteral(": ") + QString::fromUtf8(PQerrorMessage(c));
    PQclear(r);
  }
  PQfinish(c);
  return answer;
}

class ServerReportsBesideSaves : public fenvaro::testing::ServedDemoTest {
 protected:
  static void SetUpTestSuite() {
    if (!Serve()) return;
    // Written by the owner, as the server's set-up writes rows (triggers on: the running sums
    // follow).
    const QString owner = Value(*server_, "Database") + QStringLiteral("_owner");
    ASSERT_EQ(Once(*server_, owner,
                   QStringLiteral("begin; "
                                  "insert into tblTransHeaders (Trans_Code, DailyCode, Trans_Date, Trans_Type, MoneyType) "
                                  "select 'g' || i, 'g' || i, date '2025-07-01' + (i % 360), 13, 1 from generate_series(1, %1) i; "
                                  "insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Currency_Type_ID) "
                                  "select h.Trans_Head_ID, a.Acc_ID, v.kind, 10, 1 from tblTransHeaders h "
                                  "cross join (select 1 as kind union all select 0) v "
                                  "join tblAccounts a on (v.kind = 1 and a.Parent_ID = '010204' "
                                  "and a.RltedTblID = 'tblDepartment/' || (2 + substring(h.Trans_Code from 2)::integer % 2)) "
                                  "or (v.kind = 0 and a.Acc_Code = '4102') "
                                  "where left(h.Trans_Code, 1) = 'g'; "
                                  "commit; analyze tblTransHeaders, tblTransDetailsMoney, tblMoneySums")
                       .arg(kEntries)),
              QString());
    // User 1 gives the clerk the ledger's reports, as a home's users are given them.
    ASSERT_EQ(Once(*server_, RoleOf(kUserOne),
                   QStringLiteral("update tblJunkUsersScreens set Log_IN = 1 where User_ID = %1 and ScreenID in (89, 90, 91)")
                       .arg(kClerk)),
              QString());
  }

  static QString Custody(int home) {
    return QStringLiteral("(select Acc_Code from tblAccounts where RltedTblID = 'tblDepartment/%1' and Parent_ID = '010204')")
        .arg(home);
  }

  static QString Superuser(const QString& sql) { return Once(*server_, Value(*server_, "User ID"), sql); }
};

// One report of the clerk's, stopped just before the statement that gathers the journal into
// her rows, while the others work; then let go and read.
struct Gathering {
  QString role, exec, gathers, read;
  std::promise<long long> reached;  // her session's process, once she stands before `gathers`
  std::promise<void> resume;
  QString answer;                   // what `read` answers after the gathering, or why it failed
};

void Gather(const QString& server, Gathering& g) {
  ado::Connection c;
  std::shared_future<void> resumed = g.resume.get_future().share();
  try {
    c.Open(fenvaro::core::WithServerLogin(server, g.role, QString()));
    ado::Recordset pid = c.Execute(QStringLiteral("select pg_backend_pid()"));
    const long long process = pid.Fields(0).Value().toLongLong();
    pid.Close();
    bool stopped = false;
    ado::onCommandForTests([&](const QString& text) {
      if (stopped || !text.contains(g.gathers, Qt::CaseInsensitive)) return;
      stopped = true;
      g.reached.set_value(process);
      resumed.wait();
    });
    c.Execute(g.exec);
    ado::onCommandForTests({});
    if (!stopped) g.reached.set_value(0);
    ado::Recordset rs = c.Execute(g.read);
    g.answer = rs.Fields(0).Value().toString();
    c.Close();
  } catch (const std::exception& e) {
    ado::onCommandForTests({});
    g.answer = QStringLiteral("failed: ") + QString::fromUtf8(e.what());
    try {
      g.reached.set_value(0);
    } catch (const std::future_error&) {
    }
  }
}

// What `read` answers after `role` gathers with `exec` on a connection of its own.
QString GatheredOnce(const QString& server, const QString& role, const QString& exec, const QString& read) {
  ado::Connection c;
  c.Open(fenvaro::core::WithServerLogin(server, role, QString()));
  c.Execute(exec);
  ado::Recordset rs = c.Execute(read);
  const QString answer = rs.Fields(0).Value().toString();
  rs.Close();
  c.Close();
  return answer;
}

// While a home's clerk gathers her trial balance, and then her custody's statement: her session
// is inside its gathering and holds no write lock, user 1 saves a journal entry on her custody
// and it is stored, and her home's manager prints the statement of her custody, the entry in
// it. Her report then counts the journal as it stood when she began (without user 1's entry),
// and the next one she asks for counts it.
TEST_F(ServerReportsBesideSaves, AHomesClerksReportsStopNoSaveAndNoOtherReport) {
  struct Report {
    const char* name;
    QString exec, gathers, read;
    double added;  // what user 1's entry adds to what `read` answers
  };
  const QString hers = Once(*server_, RoleOf(kClerk), QStringLiteral("select ") + Custody(2));
  ASSERT_FALSE(hers.isEmpty());
  const QString statement = QStringLiteral("exec ColectAccountStatement '%1', '2025-07-01', '2026-06-30'").arg(hers);
  const QString statementLines = QStringLiteral("select count(*) from RptOstazAccount3 where DNValue > 0");
  const std::vector<Report> reports = {
      {"trial balance", QStringLiteral("exec ColectBalanceReviewData '2025-07-01','2025-07-01','2026-06-30'"),
       QStringLiteral("INSERT INTO RptAccountBalanceRows"),
       QStringLiteral("select SumDebit from RptVWAccountBalance1 where AccCode = '%1'").arg(hers), 1000},
      {"statement", statement, QStringLiteral("INSERT INTO RptStatementRows"), statementLines, 1},
  };
  for (size_t i = 0; i < reports.size(); ++i) {
    const Report& r = reports[i];
    SCOPED_TRACE(r.name);
    const double was = GatheredOnce(*server_, RoleOf(kClerk), r.exec, r.read).toDouble();
    ASSERT_GT(was, 0);
    const double linesWere = GatheredOnce(*server_, RoleOf(kManager), statement, statementLines).toDouble();

    Gathering g{RoleOf(kClerk), r.exec, r.gathers, r.read, {}, {}, {}};
    std::future<long long> reached = g.reached.get_future();
    std::thread clerk([&] { Gather(*server_, g); });
    ASSERT_EQ(reached.wait_for(std::chrono::minutes(2)), std::future_status::ready);
    const long long process = reached.get();
    if (process == 0) {
      clerk.join();
      FAIL() << "the gathering did not reach its statement: " << g.answer.toStdString();
    }

    // Her session is inside its gathering (a transaction open) and holds no advisory lock.
    EXPECT_EQ(Superuser(QStringLiteral("select count(*) from pg_stat_activity where pid = %1 and xact_start is not null").arg(process)),
              QStringLiteral("1"));
    EXPECT_EQ(Superuser(QStringLiteral("select count(*) from pg_locks where pid = %1 and locktype = 'advisory'").arg(process)),
              QStringLiteral("0"));

    // User 1 saves an entry on her custody meanwhile, as a save does: in a transaction that
    // takes the write lock.
    const QString code = QStringLiteral("w%1").arg(i);
    {
      ado::Connection one;
      one.Open(fenvaro::core::WithServerLogin(*server_, RoleOf(kUserOne), QString()));
      QString why;
      try {
        one.BeginTrans();
        one.Execute(QStringLiteral("insert into tblTransHeaders (Trans_Code, DailyCode, Trans_Date, Trans_Type, MoneyType) "
                                   "values ('%1', '%1', '2026-01-10', 13, 1)")
                        .arg(code));
        one.Execute(QStringLiteral(
                        "insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Currency_Type_ID) "
                        "select (select Trans_Head_ID from tblTransHeaders where Trans_Code = '%1'), a.Acc_ID, v.kind, 1000, 1 "
                        "from (select 1 as kind union all select 0) v join tblAccounts a "
                        "on (v.kind = 1 and a.Acc_Code = '%2') or (v.kind = 0 and a.Acc_Code = '4102')")
                        .arg(code, hers));
        one.CommitTrans();
      } catch (const ado::Error& e) {
        why = e.description();
        if (one.InTransaction()) one.RollbackTrans();
      }
      EXPECT_EQ(why, QString());
      one.Close();
    }
    EXPECT_EQ(Once(*server_, RoleOf(kUserOne), QStringLiteral("select count(*) from tblTransHeaders where Trans_Code = '%1'").arg(code)),
              QStringLiteral("1"));

    // Her home's manager prints her custody's statement meanwhile: user 1's entry is in it.
    QString printed;
    try {
      printed = GatheredOnce(*server_, RoleOf(kManager), statement, statementLines);
    } catch (const ado::Error& e) {
      printed = e.description();
    }
    EXPECT_EQ(printed, QString::number(linesWere + 1, 'f', 0));
    EXPECT_EQ(Superuser(QStringLiteral("select count(*) from pg_locks where pid = %1 and locktype = 'advisory'").arg(process)),
              QStringLiteral("0"));

    g.resume.set_value();
    clerk.join();
    // The journal as it stood when she began, without the entry saved since; asked again, her
    // report counts it.
    EXPECT_EQ(g.answer.toDouble(), was) << g.answer.toStdString();
    EXPECT_EQ(GatheredOnce(*server_, RoleOf(kClerk), r.exec, r.read).toDouble(), was + r.added);
  }
}

// A session that looked at who was connected before another began, and then clears the rows
// of the sessions gone, leaves that other's rows: they are of a session connected.
TEST_F(ServerReportsBesideSaves, NoSessionClearsTheRowsOfAnotherThatBeganSinceItLooked) {
  PGconn* early = PQconnectdb(fenvaro::testing::ClientConninfo(*server_, RoleOf(kUserOne)).constData());
  ASSERT_EQ(PQstatus(early), CONNECTION_OK);
  PQclear(PQexec(early, "begin"));
  PGresult* seen = PQexec(early, "select ReportSessionKey()");
  ASSERT_EQ(PQresultStatus(seen), PGRES_TUPLES_OK);
  PQclear(seen);

  const QString hers = Once(*server_, RoleOf(kClerk), QStringLiteral("select ") + Custody(2));
  ado::Connection clerk;
  clerk.Open(fenvaro::core::WithServerLogin(*server_, RoleOf(kClerk), QString()));
  clerk.Execute(QStringLiteral("exec ColectAccountStatement '%1', '2025-07-01', '2025-07-31'").arg(hers));
  clerk.Execute(QStringLiteral("exec ColectBalanceReviewData '2025-07-01','2025-07-01','2025-07-31'"));
  const auto count = [&](const char* table) {
    ado::Recordset rs = clerk.Execute(QStringLiteral("select count(*) from ") + QString::fromLatin1(table));
    return rs.Fields(0).Value().toLongLong();
  };
  const long long lines = count("RptStatementRows"), balances = count("RptAccountBalanceRows");
  ASSERT_GT(lines, 0);

  // The earlier session gathers now, clearing as a gathering does.
  for (const char* clear : {"select ClearStatementRows()", "select ClearAccountBalanceRows()"}) {
    PGresult* r = PQexec(early, clear);
    EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQerrorMessage(early);
    PQclear(r);
  }
  PQclear(PQexec(early, "commit"));
  PQfinish(early);

  EXPECT_EQ(count("RptStatementRows"), lines);
  EXPECT_EQ(count("RptAccountBalanceRows"), balances);
  clerk.Close();
}

}  // namespace beside
}  // namespace
