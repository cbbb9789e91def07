// What no login may hold of the server, tried as the users themselves (a clerk, a manager,
// user 1 and the login's lists, each connecting as his own role, never the owner) on the demo
// database as the server's set-up leaves it: keys only from the identity columns, no sequence
// of anyone's, the watch ending what a session holds past its bounds whatever it set for
// itself, and no failed statement's text in the server's log.
#include <gtest/gtest.h>

#include <ado/connection.h>
#include <ado/pgtest.h>
#include <ado/provider.h>
#include <ado/recordset.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <iostream>
#include <memory>
#include <thread>
#include <vector>

#include "ModDataBase.h"
#include "TestDatabase.h"

namespace {
namespace limits {

using fenvaro::testing::Value;

using Session = std::unique_ptr<PGconn, decltype(&PQfinish)>;

Session Connect(const QString& connection, const QString& role) {
  Session s(PQconnectdb(fenvaro::testing::ClientConninfo(connection, role).constData()), &PQfinish);
  PQsetNoticeProcessor(s.get(), [](void*, const char*) {}, nullptr);
  return s;
}

// What a result says: its first value ("" for none), or "refused", the error's code and its
// message.
QString Said(PGresult* r) {
  switch (PQresultStatus(r)) {
    case PGRES_TUPLES_OK:
      return PQntuples(r) > 0 ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
    case PGRES_COMMAND_OK:
      return {};
    default: {
      const char* code = PQresultErrorField(r, PG_DIAG_SQLSTATE);
      const char* message = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
      return QStringLiteral("refused %1: %2").arg(QString::fromLatin1(code ? code : "none"), QString::fromUtf8(message ? message : ""));
    }
  }
}

// The answer of a statement sent before, once it comes: what its last result said, or what
// its first failure did.
QString AnswerOfSent(PGconn* c) {
  QString answer;
  bool failed = false;
  while (PGresult* r = PQgetResult(c)) {
    if (!failed) answer = Said(r);
    failed = failed || answer.startsWith(QLatin1String("refused"));
    PQclear(r);
  }
  return answer;
}

QString Answer(PGconn* c, const QString& sql) {
  if (PQstatus(c) != CONNECTION_OK || !PQsendQuery(c, sql.toUtf8().constData())) return QStringLiteral("no connection");
  return AnswerOfSent(c);
}

// The watch's script (tools/server-watch.sql): its steps, made in the session that runs them,
// then the call of its passes.
QByteArray WatchScript(bool steps) {
  QFile script(QStringLiteral(FENVARO_SERVER_WATCH_SQL));
  if (!script.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "no watch at " << FENVARO_SERVER_WATCH_SQL;
    return {};
  }
  const QByteArray text = script.readAll();
  const qsizetype passes = text.lastIndexOf("CALL pg_temp.watch()");
  if (passes <= 0) {
    ADD_FAILURE() << "the watch's script ends with no call of its passes";
    return {};
  }
  return steps ? text.left(passes) : text.mid(passes);
}

// The watch the server runs beside the database, run by the cluster's superuser for as long as
// it lives: its steps made first, then its passes called on their own (a procedure that
// commits as it goes is called alone).
class Watch {
 public:
  explicit Watch(const QString& superuser) : session_(Connect(superuser, Value(superuser, "User ID"))) {
    EXPECT_EQ(Answer(session_.get(), QString::fromUtf8(WatchScript(true))), QString());
    EXPECT_EQ(PQsendQuery(session_.get(), WatchScript(false).constData()), 1) << PQerrorMessage(session_.get());
  }
  // What the watch names itself now (its pass, and the steps that fail).
  QString Name(const QString& superuser) const {
    Session super = Connect(superuser, Value(superuser, "User ID"));
    return Answer(super.get(), QStringLiteral("select application_name from pg_stat_activity where pid = %1").arg(PQbackendPID(session_.get())));
  }
  // What it said to whoever runs it (its warnings), up to now.
  QStringList Said() {
    PQconsumeInput(session_.get());
    PQisBusy(session_.get());  // (which reads what came in)
    return said_;
  }
  // Waits until the watch has made `passes` whole passes from now (it names its session after
  // the pass it is on); false past the test's patience.
  bool Passed(const QString& superuser, int passes) const {
    Session super = Connect(superuser, Value(superuser, "User ID"));
    const QString named = QStringLiteral("select coalesce(substring(application_name from 'pass ([0-9]+)'), '0') "
                                         "from pg_stat_activity where pid = %1")
                              .arg(PQbackendPID(session_.get()));
    const long long from = Answer(super.get(), named).toLongLong();
    QElapsedTimer waited;
    waited.start();
    // The pass under way when asked may have begun before: it is not counted.
    while (Answer(super.get(), named).toLongLong() < from + passes + 1) {
      if (waited.elapsed() > 60000) return false;
      QThread::msleep(50);
    }
    return true;
  }
  ~Watch() {
    PQsetNoticeProcessor(session_.get(), [](void*, const char*) {}, nullptr);
    if (PGcancel* cancel = PQgetCancel(session_.get())) {
      char why[256];
      PQcancel(cancel, why, sizeof why);
      PQfreeCancel(cancel);
    }
    AnswerOfSent(session_.get());
    // The next test's watch, on a session of its own, is the one watch from its start.
    Answer(session_.get(), QStringLiteral("select pg_advisory_unlock_all()"));
  }

 private:
  Session session_;
  QStringList said_;
  bool heard_ = [this] {
    PQsetNoticeProcessor(session_.get(), [](void* said, const char* message) {
      static_cast<QStringList*>(said)->append(QString::fromUtf8(message).trimmed());
    }, &said_);
    return true;
  }();
};

constexpr int kClerk = 2, kManager = 5, kOtherClerk = 3, kUserOne = 1, kSixDigitUser = 100000;
// The data layer's write lock, as every save takes it first.
constexpr const char* kWriteLockTaken = "select pg_advisory_xact_lock(5063539488418057985)";
// How long a test waits at most for what the watch should have ended (its bounds are a second).
constexpr int kPatienceMs = 60000;

// The demo database on the server as its set-up leaves it (see ServerHomes), the watch's
// bounds a second each, so that what it ends is ended within the test's patience; but a
// statement's, which a test shortens while it needs it (a busy machine may take a second over
// a statement of the test's own).
class ServerLimits : public fenvaro::testing::ServedDemoTest {
 protected:
  static void SetUpTestSuite() {
    if (!Serve()) return;
    ado::Connection super;
    super.Open(*server_);
    super.Execute(QStringLiteral("update server_watch_bounds set statement_bound = '1 h', idle_bound = '1 s', "
                                 "lock_bound = '1 s', list_bound = '1 s', work_bound = '1 h'"));
    super.Close();
  }
  static Session As(int user) { return Connect(*server_, RoleOf(user)); }
  static Session AsSuperuser() { return Connect(*server_, Value(*server_, "User ID")); }

  // Whether the session of process `pid` is gone within the test's patience.
  static bool Ended(const QString& pid) {
    Session super = AsSuperuser();
    QElapsedTimer waited;
    waited.start();
    while (Answer(super.get(), QStringLiteral("select count(*) from pg_stat_activity where pid = ") + pid) != QLatin1String("0")) {
      if (waited.elapsed() > kPatienceMs) return false;
      QThread::msleep(100);
    }
    return true;
  }

  // Whether the session `c`, a statement sent, waits for a lock or has its answer, within the
  // test's patience.
  static bool WaitsOrIsAnswered(PGconn* c) {
    Session super = AsSuperuser();
    const QString waiting = QStringLiteral("select count(*) from pg_locks where not granted and pid = %1").arg(PQbackendPID(c));
    QElapsedTimer waited;
    waited.start();
    while (PQconsumeInput(c) && PQisBusy(c)) {
      if (Answer(super.get(), waiting) == QLatin1String("1")) return true;
      if (waited.elapsed() > kPatienceMs) return false;
      QThread::msleep(20);
    }
    return true;
  }

  static void StatementBound(const char* bound) { Bound("statement_bound", bound); }
  static void Bound(const char* which, const char* bound) {
    Session super = AsSuperuser();
    EXPECT_EQ(Answer(super.get(), QStringLiteral("update server_watch_bounds set %1 = '%2'").arg(QLatin1String(which), QLatin1String(bound))),
              QString());
  }
  // The watch's bounds of holding as the roles script sets them (the program waits 10 seconds
  // for the write lock), while a test needs them, then back as the suite sets them.
  struct AsSetUp {
    AsSetUp() { Set("work_bound = default, lock_bound = '8 s'"); }
    ~AsSetUp() { Set("work_bound = '1 h', lock_bound = '1 s'"); }
    static void Set(const char* bounds) {
      Session super = AsSuperuser();
      EXPECT_EQ(Answer(super.get(), QStringLiteral("update server_watch_bounds set ") + QLatin1String(bounds)), QString());
    }
  };
  // One of the watch's bounds set while a test needs it, then back as the suite sets it.
  struct Bounded {
    Bounded(const char* which, const char* bound, const char* back) : which_(which), back_(back) { Bound(which, bound); }
    ~Bounded() { Bound(which_, back_); }
    const char* which_;
    const char* back_;
  };

  // A save of a receipt as the data layer sends it: the write lock, then the header. Its wait
  // for the lock is the test's patience (the program's own ten seconds are tried on their own).
  static QString SaveReceipt(PGconn* c, const QString& code) {
    return Answer(c, QStringLiteral("set lock_timeout = %1; begin; %2; insert into tblTransHeaders (Trans_Type, Trans_Code, "
                                    "Trans_Date, Dep_ID, Dest_ID) values (1, '%3', '2026-01-02', 2, 2); commit; select 'saved'")
                         .arg(kPatienceMs)
                         .arg(QLatin1String(kWriteLockTaken), code));
  }
  // A journal entry's header, its write lock taken first, as user 1's session `c` begins its
  // save: its key.
  static QString JournalBegun(PGconn* c, const QString& code) {
    return Answer(c, QStringLiteral("begin; %1; insert into tblTransHeaders (Trans_Code, DailyCode, Trans_Date, Trans_Type, MoneyType, "
                                    "User_ID) values ('%2', '%2', '2026-01-02', 13, 1, 1) returning Trans_Head_ID")
                         .arg(QLatin1String(kWriteLockTaken), code));
  }
  static QString Count(const QString& sql) {
    Session one = As(kUserOne);
    return Answer(one.get(), sql);
  }

  // A session that took its own limits away and holds what `sql` takes, idle.
  static Session Holding(int user, const QString& sql) {
    Session s = As(user);
    EXPECT_EQ(Answer(s.get(), QStringLiteral("set statement_timeout = 0; set idle_in_transaction_session_timeout = 0; "
                                             "set lock_timeout = 0; begin; ") + sql + QStringLiteral("; select 'held'")),
              QStringLiteral("held"))
        << sql.toStdString();
    return s;
  }
};

TEST_F(ServerLimits, KeysComeFromTheIdentityColumnsAlone) {
  struct Case {
    int user;
    const char* sql;
    const char* expected;
  };
  const Case cases[] = {
      // No sequence is anyone's to take from, read or move.
      {kClerk, "select nextval(pg_get_serial_sequence('tbltransheaders', 'trans_head_id'))", "refused 42501"},
      {kUserOne, "select nextval(pg_get_serial_sequence('tbltransheaders', 'trans_head_id'))", "refused 42501"},
      {kClerk, "select setval(pg_get_serial_sequence('tbltransdetailsmoney', 'trans_details_id'), 2000000000)", "refused 42501"},
      {kManager, "select pg_sequence_last_value(pg_get_serial_sequence('tblsuppclientdonator', 'person_id'))", "refused 42501"},
      // A key ahead of the sequence, given or moved to.
      {kClerk,
       "insert into tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Code, Trans_Date, Dep_ID, Dest_ID) "
       "values ((select max(Trans_Head_ID) + 1000 from tblTransHeaders), 1, '990001', '2026-01-02', 2, 2)",
       "refused 42501"},
      {kClerk,
       "insert into tblTransHeaders (Trans_Type, Trans_Code, Trans_Date, Dep_ID, Dest_ID) values (1, '990003', '2026-01-02', 2, 2); "
       "update tblTransHeaders set Trans_Head_ID = Trans_Head_ID + 1000000 where Trans_Code = '990003'",
       "refused 42501"},
      // A row without a key gets the next one, without any right on the sequence; a row
      // changed keeps its key.
      {kClerk,
       "with t as (insert into tblTransHeaders (Trans_Type, Trans_Code, Trans_Date, Dep_ID, Dest_ID) "
       "values (1, '990002', '2026-01-02', 2, 2) returning Trans_Head_ID) "
       "select (select Trans_Head_ID from t) > max(Trans_Head_ID) from tblTransHeaders",
       "t"},
      {kClerk,
       "insert into tblTransHeaders (Trans_Type, Trans_Code, Trans_Date, Dep_ID, Dest_ID) values (1, '990004', '2026-01-02', 2, 2); "
       "with t as (update tblTransHeaders set Trans_Head_ID = Trans_Head_ID, HeadNotes = 'x' where Trans_Code = '990004' "
       "returning 1) select count(*) from t",
       "1"},
  };
  for (const Case& c : cases) {
    Session s = As(c.user);
    EXPECT_EQ(Answer(s.get(), QStringLiteral("begin; ") + QString::fromUtf8(c.sql)).left(13), QString::fromUtf8(c.expected))
        << "user " << c.user << ": " << c.sql;
  }
}

// Each way a user held the office up, his own limits taken away: the watch ends his session,
// and the save or the login waiting behind it goes through (waiting up to a minute).
TEST_F(ServerLimits, TheWatchEndsWhatAUserHoldsPastItsBound) {
  Watch watch(*server_);
  // The role of a user numbered past five digits (as a restore or an older set-up may leave
  // one), judged as any user's.
  {
    Session super = AsSuperuser();
    ASSERT_EQ(Answer(super.get(), QStringLiteral("do $$ begin if to_regrole('%1') is null then create role %1 login in role %2_users; "
                                                 "end if; end $$")
                                      .arg(RoleOf(kSixDigitUser), Value(*server_, "Database"))),
              QString());
  }
  struct Case {
    int user;
    const char* holds;     // run by the offender, who then idles (or runs `runs` on)
    const char* runs;      // an endless statement sent after, or null
    int waiter;            // who then waits for what he holds
    const char* waits;
  };
  const Case cases[] = {
      {kClerk, "lock table tblTransHeaders in access exclusive mode", nullptr, kOtherClerk,
       "select count(*) > 0 from tblTransHeaders"},
      // The data layer's write lock, as a save takes it.
      {kManager, "select pg_advisory_xact_lock(5063539488418057985)", nullptr, kClerk,
       "select 'saved' from (select pg_advisory_xact_lock(5063539488418057985)) l"},
      {kSixDigitUser, "select pg_advisory_xact_lock(5063539488418057985)", nullptr, kClerk,
       "select 'saved' from (select pg_advisory_xact_lock(5063539488418057985)) l"},
      {kOtherClerk, "lock table tblUsers in access exclusive mode",
       "select count(*) from pg_class a, pg_class b, pg_class c, pg_class d", 0, "select count(*) > 0 from tblUsers"},
      // A row of the users' table held under his own password's change.
      {kClerk, "select 1 from tblUsers where User_ID = 2 for update", nullptr, kUserOne,
       "update tblUsers set Sec_Level = Sec_Level where User_ID = 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.holds);
    Session offender = Holding(c.user, QString::fromUtf8(c.holds));
    const QString pid = QString::number(PQbackendPID(offender.get()));
    Session waiter = c.waiter ? As(c.waiter) : Connect(*server_, ListRole());
    ASSERT_EQ(PQsendQuery(waiter.get(), (QStringLiteral("set lock_timeout = %1; begin; ").arg(kPatienceMs) +
                                         QString::fromUtf8(c.waits)).toUtf8().constData()),
              1);
    // The endless statement starts once the other waits (unless the watch has ended him
    // already): it then holds what another waits for from its first moment.
    // (Its own time-out, beyond the waiter's patience, only keeps a failing test from hanging.)
    if (c.runs && WaitsOrIsAnswered(waiter.get()) &&
        PQsendQuery(offender.get(), (QStringLiteral("set statement_timeout = %1; ").arg(2 * kPatienceMs) +
                                     QString::fromUtf8(c.runs)).toUtf8().constData()))
      AnswerOfSent(offender.get());
    const QString answer = AnswerOfSent(waiter.get());
    EXPECT_FALSE(answer.startsWith(QLatin1String("refused"))) << c.waits << ": " << answer.toStdString();
    EXPECT_TRUE(Ended(pid));
    EXPECT_NE(Answer(offender.get(), QStringLiteral("select 'alive'")), QStringLiteral("alive"));
  }
}

// A clerk holds the write lock idle and feeds the watch waiting sessions of her own, one every
// 0.7 s (two at first), each queued for the write lock once its transaction is past the bound:
// her hold is ended all the same, and a manager's save queued behind it stores. So is a hold
// kept busy with statement after statement, once past the bound of work.
TEST_F(ServerLimits, TheWatchEndsAHoldWhateverWaitsBesideIt) {
  Watch watch(*server_);
  {
    // The hold is ended for what it holds up, not for idling long (the bound of which is a minute).
    Bounded idle("idle_bound", "1 h", "1 s");
    Session manager = As(kManager);
    std::atomic<bool> feeding{true}, holding{false};
    std::atomic<int> aged{0}, queued{0};
    std::thread feeder([&] {
      std::vector<std::pair<Session, QElapsedTimer>> begun;
      std::vector<Session> waiting;
      QElapsedTimer fed, sent;
      for (int sessions = 0; feeding; QThread::msleep(20)) {
        if ((!fed.isValid() || fed.elapsed() >= 700) && sessions < 16) {
          fed.start();
          ++sessions;
          Session s = As(kClerk);
          Answer(s.get(), QStringLiteral("set statement_timeout = 0; set idle_in_transaction_session_timeout = 0; "
                                         "set lock_timeout = 0; begin; select 1"));
          QElapsedTimer age;
          age.start();
          begun.emplace_back(std::move(s), age);
        }
        aged = static_cast<int>(std::count_if(begun.begin(), begun.end(), [](const auto& b) { return b.second.elapsed() > 1300; }));
        if (!holding || aged == 0 || (queued >= 2 && sent.elapsed() < 700)) continue;
        sent.start();
        PQsendQuery(begun.front().first.get(), kWriteLockTaken);
        waiting.push_back(std::move(begun.front().first));
        begun.erase(begun.begin());
        ++queued;
      }
    });
    QElapsedTimer waited;
    waited.start();
    while (aged < 2 && waited.elapsed() < kPatienceMs) QThread::msleep(20);
    Session hold = Holding(kClerk, QString::fromLatin1(kWriteLockTaken));
    const QString pid = QString::number(PQbackendPID(hold.get()));
    holding = true;
    while (queued < 3 && waited.elapsed() < kPatienceMs) QThread::msleep(20);
    EXPECT_EQ(SaveReceipt(manager.get(), QStringLiteral("880001")), QStringLiteral("saved"));
    EXPECT_TRUE(Ended(pid));
    feeding = false;
    feeder.join();
    EXPECT_EQ(Count(QStringLiteral("select count(*) from tblTransHeaders where Trans_Code = '880001'")), QStringLiteral("1"));
  }
  {
    // A user who holds the write lock sending statement after statement is ended once his
    // transaction is past the bound of work, and the save waiting behind him stores.
    Bounded work("work_bound", "3 s", "1 h");
    Session manager = As(kManager);
    Session hold = Holding(kClerk, QString::fromLatin1(kWriteLockTaken));
    std::atomic<bool> busy{true};
    std::thread pinger([&] {
      while (busy && Answer(hold.get(), QStringLiteral("select 1")) == QLatin1String("1")) QThread::msleep(200);
    });
    EXPECT_EQ(SaveReceipt(manager.get(), QStringLiteral("880002")), QStringLiteral("saved"));
    busy = false;
    pinger.join();
    EXPECT_NE(Answer(hold.get(), QStringLiteral("select 'alive'")), QStringLiteral("alive"));
  }
}

// A clerk takes the write lock and sends a statement every 6 s (never idle for the 8 s of an
// idle hold), and keeps a session of hers waiting for the lock behind her, to take it the moment
// her hold is ended, and another one each time; meanwhile a manager saves a receipt every
// second, waiting for the lock as long as the program does (10 s). Every one of his saves
// stores, her hold ended again and again, under the bounds the roles script sets. (Half a
// minute of it: each round of her tactic is the same, and the test sees several.)
TEST_F(ServerLimits, NoUserKeepsAnothersSaveFromStoring) {
  Watch watch(*server_);
  AsSetUp bounds;
  constexpr int kProgramsLockWaitMs = 10000, kTacticMs = 30000, kPingMs = 6000;
  std::atomic<bool> tactic{true};
  std::atomic<int> holds{0};
  std::thread clerk([&] {
    struct Hers {
      Session s;
      bool holding = false;
      QElapsedTimer ping;
    };
    auto another = [] {
      Hers h{As(kClerk), false, {}};
      PQsendQuery(h.s.get(), (QStringLiteral("set statement_timeout = 0; set idle_in_transaction_session_timeout = 0; "
                                             "set lock_timeout = 0; begin; ") + QLatin1String(kWriteLockTaken)).toUtf8().constData());
      return h;
    };
    std::vector<Hers> hers;
    hers.push_back(another());
    hers.push_back(another());
    while (tactic) {
      for (Hers& h : hers) {
        PGconn* c = h.s.get();
        if (PQstatus(c) != CONNECTION_OK || !PQconsumeInput(c)) {
          h = another();
          continue;
        }
        if (PQisBusy(c)) continue;
        bool failed = false;
        while (PGresult* r = PQgetResult(c)) {
          failed = failed || PQresultStatus(r) == PGRES_FATAL_ERROR;
          PQclear(r);
        }
        if (failed) {
          h = another();
          continue;
        }
        if (!h.holding) {
          h.holding = true;
          ++holds;
          h.ping.start();
        } else if (h.ping.elapsed() >= kPingMs) {
          PQsendQuery(c, "select 1");
          h.ping.start();
        }
      }
      QThread::msleep(20);
    }
  });
  const QString stored = QStringLiteral("select count(*) from tblTransHeaders where Trans_Code::text collate \"C\" like '87____'");
  const long long before = Count(stored).toLongLong();
  Session manager = As(kManager);
  QElapsedTimer during;
  during.start();
  int saves = 0;
  long long longest = 0;
  while (during.elapsed() < kTacticMs) {
    QElapsedTimer took;
    took.start();
    const QString code = QStringLiteral("87%1").arg(saves, 4, 10, QLatin1Char('0'));
    const QString answer = Answer(manager.get(), QStringLiteral("set lock_timeout = %1; begin; %2; insert into tblTransHeaders (Trans_Type, "
                                                                "Trans_Code, Trans_Date, Dep_ID, Dest_ID) values (1, '%3', '2026-01-02', 2, 2); "
                                                                "commit; select 'saved'")
                                                     .arg(kProgramsLockWaitMs)
                                                     .arg(QLatin1String(kWriteLockTaken), code));
    EXPECT_EQ(answer, QStringLiteral("saved")) << "save " << saves << " after " << took.elapsed() << " ms";
    longest = std::max<long long>(longest, took.elapsed());
    if (answer != QLatin1String("saved")) Answer(manager.get(), QStringLiteral("rollback"));
    ++saves;
    QThread::msleep(1000);
  }
  tactic = false;
  clerk.join();
  std::cout << saves << " saves while she held the lock " << holds << " times, the longest in " << longest << " ms\n";
  EXPECT_GE(holds, 3) << "her tactic never came round again";
  EXPECT_EQ(Count(stored).toLongLong() - before, saves);
}

// The watch's steps that read the refused passwords, called with a log of the test's own: the
// refusals of lines an hour old, read now (as behind a long backlog, or after the watch was
// stopped), pause their address from now on; a line whose address is none the server writes
// is passed over, the refusals beside it still counted; and the watch goes on from the place it
// kept, reading neither the day again nor a line twice.
TEST_F(ServerLimits, TheWatchCountsEachRefusalOnceWhenItReadsIt) {
  Session super = AsSuperuser();
  ASSERT_EQ(Answer(super.get(), QString::fromUtf8(WatchScript(true))), QString());
  const QString hourAgo = QDateTime::currentDateTimeUtc().addSecs(-3600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz 'UTC'"));
  auto refused = [&](const char* host) {
    return QStringLiteral("{\"timestamp\":\"%1\",\"user\":\"fenvaro_user1\",\"dbname\":\"fenvaro\",\"pid\":7,\"remote_host\":\"%2\","
                          "\"remote_port\":40000,\"session_id\":\"1.7\",\"error_severity\":\"FATAL\",\"state_code\":\"28P01\"}")
        .arg(hourAgo, QLatin1String(host));
  };
  const QString bounds = QStringLiteral("(select b from server_watch_bounds b)");
  {
    QStringList lines;
    for (int i = 0; i < 6; ++i) lines << refused("10.7.7.1");  // past the 5 free tries
    lines << refused("1.2.3.999") << refused("fe80::1::2");     // no address, passed over
    for (int i = 0; i < 5; ++i) lines << refused("10.7.7.2");   // within them
    lines << QStringLiteral("{\"timestamp\":\"%1\",\"remote_host\":\"10.7.7.2\",\"remote_port\":40000,\"state_code\":\"28000\"}").arg(hourAgo);
    EXPECT_EQ(Answer(super.get(), QStringLiteral("select string_agg(p.net || ' ' || p.tries, ', ') "
                                                 "from pg_temp.watch_refused(%1, $log$%2$log$, clock_timestamp(), '{}', '{}') r, "
                                                 "pg_temp.watch_pauses(%1, r.refused_from, r.refused_at, clock_timestamp()) p")
                                      .arg(bounds, lines.join(QLatin1Char('\n')))),
              QStringLiteral("10.7.7.1/32 6"));
  }
  {
    // A log of two refusals, the place kept at its end; then a third written.
    const QString data = Answer(super.get(), QStringLiteral("select current_setting('data_directory')"));
    const QString log = data + QStringLiteral("/fenvaro-test-log.json");
    auto write = [&](const QStringList& lines) {
      QStringList quoted;
      for (const QString& l : lines) quoted << QStringLiteral("$l$%1$l$").arg(l);
      EXPECT_EQ(Answer(super.get(), QStringLiteral("copy (select unnest(array[%1])) to '%2'").arg(quoted.join(QLatin1Char(',')), log)), QString());
      return Answer(super.get(), QStringLiteral("select (pg_stat_file('%1')).size").arg(log));
    };
    const QString end = write({refused("10.7.8.1"), refused("10.7.8.1")});
    EXPECT_EQ(Answer(super.get(), QStringLiteral("select pg_temp.watch_keep_place('%1', %2, '{10.7.8.1/32}', array[now()]); "
                                                 "select logfile || ' ' || logpos || ' ' || refused_from::text || ' ' || (refused_at = array[now()]) "
                                                 "from pg_temp.watch_kept_place()")
                                      .arg(log, end)),
              QStringLiteral("%1 %2 {10.7.8.1} true").arg(log, end));
    const QString longer = write({refused("10.7.8.1"), refused("10.7.8.1"), refused("10.7.8.2")});
    const QString readOn = QStringLiteral("select r.logpos || ':' || coalesce((select string_agg(host(a), ' ') from pg_temp.watch_refusals(r.lines) a), '') "
                                          "from pg_temp.watch_kept_place() k, pg_temp.watch_read_log(k.logfile, k.logpos) r");
    EXPECT_EQ(Answer(super.get(), readOn), longer + QStringLiteral(":10.7.8.2"));
    EXPECT_EQ(Answer(super.get(), QStringLiteral("select pg_temp.watch_keep_place('%1', %2, '{}', '{}'); ").arg(log, longer) + readOn),
              longer + QStringLiteral(":"));
    // (The place put back as no watch kept one.)
    Answer(super.get(), QStringLiteral("copy (select where false) to '%1'; copy (select where false) to '%2/fenvaro-watch.place'").arg(log, data));
  }
}

// A step of the watch that fails is said once, where whoever runs the watch reads it, and the
// watch names it in its session's name until it works again; the other steps go on meanwhile.
TEST_F(ServerLimits, TheWatchSaysWhichOfItsStepsFails) {
  Watch watch(*server_);
  Session super = AsSuperuser();
  const QString given = Answer(super.get(), QStringLiteral("select list_settings::text from server_watch_bounds"));
  auto within = [&](const std::function<bool()>& what) {
    QElapsedTimer waited;
    waited.start();
    while (!what() && waited.elapsed() < kPatienceMs) QThread::msleep(100);
    return what();
  };
  // A default the list role cannot be given.
  EXPECT_EQ(Answer(super.get(), QStringLiteral("update server_watch_bounds set list_settings = list_settings || '{no_such_setting=1}'")), QString());
  EXPECT_TRUE(within([&] { return watch.Name(*server_).contains(QLatin1String("failing: lists")); })) << watch.Name(*server_).toStdString();
  EXPECT_TRUE(within([&] { return watch.Said().join(QLatin1Char('\n')).contains(QLatin1String("watch: lists fails: unrecognized configuration parameter")); }))
      << watch.Said().join(QLatin1Char('\n')).toStdString();
  // Meanwhile the others go on: a hold is ended, and the save behind it stores.
  {
    Session hold = Holding(kClerk, QString::fromLatin1(kWriteLockTaken));
    Session manager = As(kManager);
    EXPECT_EQ(SaveReceipt(manager.get(), QStringLiteral("880005")), QStringLiteral("saved"));
  }
  EXPECT_EQ(Answer(super.get(), QStringLiteral("update server_watch_bounds set list_settings = '%1'").arg(given)), QString());
  EXPECT_TRUE(within([&] { return !watch.Name(*server_).contains(QLatin1String("failing")); })) << watch.Name(*server_).toStdString();
  EXPECT_TRUE(within([&] { return watch.Said().join(QLatin1Char('\n')).contains(QLatin1String("watch: lists works again")); }));
  EXPECT_EQ(watch.Said().filter(QStringLiteral("lists fails")).size(), 1) << watch.Said().join(QLatin1Char('\n')).toStdString();
}

// What works is never ended because others wait behind it: user 1's journal of 1,500 lines,
// sent line by line as a workstation sends it, stores while a manager's receipt waits behind
// it, and then the receipt stores too; a list read page by page stays open while a clerk's
// request to lock its table waits behind it, and that request, once others queue behind it,
// is what the watch ends.
TEST_F(ServerLimits, TheWatchLeavesWorkAloneWhateverWaitsBehindIt) {
  Watch watch(*server_);
  {
    Session one = As(kUserOne);
    Session manager = As(kManager);
    const QString accounts = Answer(one.get(), QStringLiteral("select string_agg(Acc_ID::text, ',') from (select Acc_ID from tblAccounts "
                                                              "order by Acc_ID limit 2) a"));
    ASSERT_EQ(accounts.count(QLatin1Char(',')), 1) << accounts.toStdString();
    std::atomic<bool> aged{false};
    std::atomic<int> written{0};
    QString journal;
    std::thread save([&] {
      QElapsedTimer age;
      age.start();
      const QString key = JournalBegun(one.get(), QStringLiteral("880003"));
      journal = key.toLongLong() > 0 ? QStringLiteral("begun") : key;
      for (; written < 1500 && journal == QLatin1String("begun"); ++written) {
        // A workstation's moment between two lines: the save lasts some seconds, the receipt
        // comes in its middle.
        QThread::msleep(2);
        if (age.elapsed() > 1500) aged = true;
        const QString answer = Answer(one.get(), QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Currency_Type_ID, "
                                                                "Acc_ID, Donation_Money, Acc_Type) values (%1, 1, %2, 1, %3)")
                                                     .arg(key, accounts.section(QLatin1Char(','), written % 2, written % 2))
                                                     .arg(written % 2 ? 0 : 1));
        if (!answer.isEmpty()) journal = answer;
      }
      aged = true;
      if (journal == QLatin1String("begun")) journal = Answer(one.get(), QStringLiteral("commit; select 'stored'"));
    });
    while (!aged) QThread::msleep(10);
    // The receipt waits behind the journal's save under way.
    EXPECT_LT(written, 1500);
    EXPECT_EQ(SaveReceipt(manager.get(), QStringLiteral("880004")), QStringLiteral("saved"));
    save.join();
    EXPECT_EQ(journal, QStringLiteral("stored"));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from tblTransDetailsMoney d join tblTransHeaders h on h.Trans_Head_ID = "
                                   "d.Trans_Header_ID where h.Trans_Code = '880003'")),
              QStringLiteral("1500"));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from tblTransHeaders where Trans_Code = '880004'")), QStringLiteral("1"));
  }
  {
    // The program's largest save, a journal entry of 1,500 lines sent as the data layer sends a
    // save's statements (one after another without waiting for each answer): it stores while a
    // manager's receipt waits behind it, and so does the receipt. (Its time is printed: the
    // bound of work the roles script sets is above it on a server at work for one office.)
    Session one = As(kUserOne);
    Session manager = As(kManager);
    const QString accounts = Answer(one.get(), QStringLiteral("select string_agg(Acc_ID::text, ',') from (select Acc_ID from tblAccounts "
                                                              "order by Acc_ID limit 2) a"));
    ASSERT_EQ(accounts.count(QLatin1Char(',')), 1) << accounts.toStdString();
    QElapsedTimer took;
    took.start();
    const QString key = JournalBegun(one.get(), QStringLiteral("880006"));
    ASSERT_GT(key.toLongLong(), 0) << key.toStdString();
    ASSERT_EQ(PQsendQuery(manager.get(), (QStringLiteral("set lock_timeout = %1; begin; %2; insert into tblTransHeaders (Trans_Type, Trans_Code, "
                                                         "Trans_Date, Dep_ID, Dest_ID) values (1, '880007', '2026-01-02', 2, 2); commit; "
                                                         "select 'saved'").arg(kPatienceMs).arg(QLatin1String(kWriteLockTaken))).toUtf8().constData()),
              1);
    QString lines;
    for (int line = 0; line < 1500; ++line)
      lines += QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Currency_Type_ID, Acc_ID, Donation_Money, Acc_Type) "
                              "values (%1, 1, %2, 1, %3);")
                   .arg(key, accounts.section(QLatin1Char(','), line % 2, line % 2))
                   .arg(line % 2 ? 0 : 1);
    ASSERT_EQ(PQsendQuery(one.get(), (lines + QStringLiteral("commit; select 'stored'")).toUtf8().constData()), 1);
    EXPECT_EQ(AnswerOfSent(one.get()), QStringLiteral("stored"));
    std::cout << "the journal entry of 1,500 lines was saved in " << took.elapsed() << " ms, a receipt waiting behind it\n";
    EXPECT_EQ(AnswerOfSent(manager.get()), QStringLiteral("saved"));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from tblTransDetailsMoney d join tblTransHeaders h on h.Trans_Head_ID = "
                                   "d.Trans_Header_ID where h.Trans_Code = '880006'")),
              QStringLiteral("1500"));
  }
  {
    // The list read as the data layer reads a long one, on a connection of its own.
    Session reader = As(kUserOne);
    EXPECT_EQ(Answer(reader.get(), QStringLiteral("set idle_in_transaction_session_timeout = 0; begin isolation level repeatable read; "
                                                  "declare page no scroll cursor for select Trans_Head_ID from tblTransHeaders; "
                                                  "fetch 1 from page; select 'open'")),
              QStringLiteral("open"));
    Session locker = As(kClerk);
    ASSERT_EQ(PQsendQuery(locker.get(), "set lock_timeout = 0; begin; lock table tblTransHeaders in access exclusive mode"), 1);
    ASSERT_TRUE(WaitsOrIsAnswered(locker.get()));
    ASSERT_TRUE(watch.Passed(*server_, 2));
    EXPECT_EQ(Answer(reader.get(), QStringLiteral("fetch 1 from page; select 'still open'")), QStringLiteral("still open"));
    Session other = As(kOtherClerk);
    EXPECT_EQ(Answer(other.get(), QStringLiteral("set lock_timeout = %1; select count(*) > 0 from tblTransHeaders").arg(kPatienceMs)),
              QStringLiteral("t"));
    EXPECT_TRUE(AnswerOfSent(locker.get()).startsWith(QLatin1String("refused 57P01")));
    EXPECT_EQ(Answer(reader.get(), QStringLiteral("fetch 1 from page; select 'open to the end'")), QStringLiteral("open to the end"));
  }
}

TEST_F(ServerLimits, TheWatchEndsAStatementPastItsBoundAndAnIdleSessionKeepingTemporaryFiles) {
  Watch watch(*server_);
  {
    // Past the bound the statement is cancelled; one that goes on regardless, its session ended.
    StatementBound("1 s");
    Session clerk = As(kClerk);
    EXPECT_EQ(Answer(clerk.get(), QStringLiteral("set statement_timeout = %1; select count(*) from pg_class a, pg_class b, pg_class c, pg_class d")
                                      .arg(kPatienceMs)),
              QStringLiteral("refused 57014: canceling statement due to user request"));
    EXPECT_EQ(Answer(clerk.get(), QStringLiteral("select 'still here'")), QStringLiteral("still here"));
    StatementBound("1 h");
  }
  {
    // A held cursor's rows, kept in temporary files by an idle session.
    Session clerk = As(kClerk);
    EXPECT_EQ(Answer(clerk.get(), QStringLiteral("begin; declare kept cursor with hold for select g, repeat('x', 200) "
                                                 "from generate_series(1, 400000) g order by 2, 1 desc; commit; "
                                                 "select 'kept'")),
              QStringLiteral("kept"));
    EXPECT_TRUE(Ended(QString::number(PQbackendPID(clerk.get()))));
  }
  {
    // A long list read page by page in a reading transaction holds nothing others want: the
    // watch leaves it open past every bound (it ends the clerk's sessions of the cases above
    // within one of its passes, a second).
    Session reader = As(kClerk);
    EXPECT_EQ(Answer(reader.get(), QStringLiteral("begin isolation level repeatable read; declare page no scroll cursor for "
                                                  "select Trans_Head_ID from tblTransHeaders; fetch 1 from page; select 'open'")),
              QStringLiteral("open"));
    Session held = Holding(kManager, QStringLiteral("lock table tblTransHeaders in share mode"));
    EXPECT_TRUE(Ended(QString::number(PQbackendPID(held.get()))));
    EXPECT_EQ(Answer(reader.get(), QStringLiteral("fetch 1 from page; select 'still open'")), QStringLiteral("still open"));
  }
}

TEST_F(ServerLimits, TheLoginsListsAreBoundWhateverTheySet) {
  {
    Session lists = Connect(*server_, ListRole());
    struct Case {
      const char* sql;
      const char* expected;
    };
    for (const Case& c : {Case{"select pg_notify('x', repeat('x', 7000))", "refused 42501"},
                          Case{"do $$ begin loop end loop; end $$", "refused 42501"},
                          Case{"select count(*) > 0 from tblUsers", "t"}})
      EXPECT_EQ(Answer(lists.get(), QString::fromUtf8(c.sql)).left(13), QString::fromUtf8(c.expected)) << c.sql;
  }
  Watch watch(*server_);
  {
    // Its own limits lifted, an endless statement is ended.
    Session lists = Connect(*server_, ListRole());
    EXPECT_EQ(Answer(lists.get(), QStringLiteral("set statement_timeout = %1; set idle_in_transaction_session_timeout = 0; "
                                                 "select count(*) from pg_class a, pg_class b, pg_class c, pg_class d")
                                      .arg(kPatienceMs)),
              QStringLiteral("refused 57P01: terminating connection due to administrator command"));
  }
  {
    // So is a transaction it keeps open holding its tables (what it read is told above).
    Session lists = Connect(*server_, ListRole());
    Answer(lists.get(), QStringLiteral("set idle_in_transaction_session_timeout = 0; begin; select count(*) from tblUsers"));
    EXPECT_TRUE(Ended(QString::number(PQbackendPID(lists.get()))));
  }
}

// The server's log as written up to now.
QByteArray LogOf(PGconn* super) {
  const QString data = Answer(super, QStringLiteral("select current_setting('data_directory')"));
  QFile log(QFileInfo(data).dir().filePath(QStringLiteral("server.log")));
  EXPECT_TRUE(log.open(QIODevice::ReadOnly)) << log.fileName().toStdString();
  return log.readAll();
}

// The server's log once it holds the end of the session `c`, ended by the superuser: what the
// session left in it is there by then, and the log read is the one the server writes.
QByteArray LogPast(PGconn* super, Session& c) {
  const QByteArray ended = QByteArray::number(PQbackendPID(c.get())) + "] FATAL:  terminating connection due to administrator command";
  EXPECT_EQ(Answer(super, QStringLiteral("select pg_terminate_backend(%1)").arg(PQbackendPID(c.get()))), QStringLiteral("t"));
  QElapsedTimer waited;
  waited.start();
  QByteArray written = LogOf(super);
  while (!written.contains(ended) && waited.elapsed() < kPatienceMs) {
    QThread::msleep(50);
    written = LogOf(super);
  }
  EXPECT_TRUE(written.contains(ended)) << "the log never told the session's end";
  c.reset();
  return written;
}

// A failed statement's text, a password typed into it or not, stays out of the server's log.
TEST_F(ServerLimits, NoFailedStatementIsLogged) {
  Session super = AsSuperuser();
  const QStringList typed = {QStringLiteral("Typed-Pw-1a9"), QStringLiteral("Typed-Pw-2b8"), QStringLiteral("Typed-Pw-3c7"),
                             QStringLiteral("Typed-Pw-4d6")};
  QByteArray written;
  {
    Session clerk = As(kClerk);
    Session one = As(kUserOne);
    EXPECT_EQ(Answer(clerk.get(), QStringLiteral("update tblUsers set User_Password = '%1' where User_ID = 2").arg(typed[0])).left(7),
              QStringLiteral("refused"));
    EXPECT_EQ(Answer(clerk.get(), QStringLiteral("alter role %1 password '%2'").arg(RoleOf(kOtherClerk), typed[1])).left(7),
              QStringLiteral("refused"));
    EXPECT_EQ(Answer(one.get(), QStringLiteral("insert into tblUsers (User_Name, User_Password, Sec_Level) values ('x', '%1', 3)")
                                    .arg(typed[2]))
                  .left(7),
              QStringLiteral("refused"));
    EXPECT_EQ(Answer(one.get(), QStringLiteral("update tblUsers set User_Password = '%1").arg(typed[3])).left(7),
              QStringLiteral("refused"));
    LogPast(super.get(), clerk);
    written = LogPast(super.get(), one);
  }
  for (const QString& password : typed) EXPECT_FALSE(written.contains(password.toUtf8())) << password.toStdString();
}

// What a session may write into the server's log, a clerk's, user 1's or the login's lists':
// nothing but its end; none of its statements' notes, nor their parse trees and plans (with
// their literals) through the settings that print them, which every login may switch on.
TEST_F(ServerLimits, NoSessionFillsTheLogNorWritesItsStatementsThere) {
  Session super = AsSuperuser();
  struct Case {
    int user;  // 0: the login's lists
    const char* sql;
    const char* marker;
  };
  const Case cases[] = {
      {kClerk, "do $$ begin for i in 1..3 loop raise log 'Raised-Note-a1'; end loop; end $$", "Raised-Note-a1"},
      {kUserOne, "do $$ begin raise warning 'Raised-Note-b2'; end $$", "Raised-Note-b2"},
      {kClerk, "set debug_print_parse = on; set debug_print_plan = on; select 'Printed-Literal-c3'", "Printed-Literal-c3"},
      {0, "set debug_print_rewritten = on; set debug_print_plan = on; "
          "select count(*) from tblUsers where User_Name = 'Printed-Literal-d4'", "Printed-Literal-d4"},
  };
  for (const Case& c : cases) {
    const qsizetype before = LogOf(super.get()).size();
    Session s = c.user ? As(c.user) : Connect(*server_, ListRole());
    const QByteArray lines = "[" + QByteArray::number(PQbackendPID(s.get())) + "] ";
    EXPECT_FALSE(Answer(s.get(), QString::fromUtf8(c.sql)).startsWith(QLatin1String("refused"))) << c.sql;
    const QByteArray written = LogPast(super.get(), s).mid(before);
    EXPECT_FALSE(written.contains(c.marker)) << c.sql;
    EXPECT_EQ(written.count(lines), 1) << c.sql << "\n" << written.left(2000).constData();
  }
}

// What a workstation's login meets: the login's lists read through the data layer as the
// program reads them, and what they say.
QString ListsAsTheProgramReadsThem(const QString& server, const QString& listRole) {
  ado::Connection c;
  try {
    c.Open(fenvaro::core::WithServerLogin(server, listRole, listRole));
    ado::Recordset rs = c.Execute(QStringLiteral(
        "select (select count(*) from tblUsers where User_Name is not null) || '/' || (select count(*) from tblDepartment)"));
    const QString read = rs.Fields(0).Value().toString();
    c.Close();
    return read;
  } catch (const ado::Error& e) {
    return QStringLiteral("failed: ") + e.description();
  }
}

// The login's lists are read by one role for every workstation. Whatever defaults it gives
// itself, in the database or in all, the next workstation's login reads them as before; the
// watch, and the roles script run again, put its own defaults back; it ends and cancels no
// other session, nor does a user's role.
TEST_F(ServerLimits, NothingTheListRoleSendsChangesWhatTheNextLoginMeets) {
  Session super = AsSuperuser();
  const QString listDefaults = QStringLiteral(
      "select coalesce((select array_to_string(setconfig, ' ') from pg_db_role_setting where setrole = to_regrole('%1') "
      "and setdatabase = 0), '') || ' / ' || (select count(*) from pg_db_role_setting where setrole = to_regrole('%1') "
      "and setdatabase <> 0)").arg(ListRole());
  const QString own = Answer(super.get(), listDefaults);
  ASSERT_TRUE(own.contains(QLatin1String("statement_timeout=5s"))) << own.toStdString();
  const QString lists = ListsAsTheProgramReadsThem(*server_, ListRole());
  ASSERT_FALSE(lists.startsWith(QLatin1String("failed"))) << lists.toStdString();

  // Another workstation's list session, and a user's on another workstation, are ended or
  // cancelled by nobody but the server.
  {
    Session other = Connect(*server_, ListRole());
    Session mine = Connect(*server_, ListRole());
    Session clerkElsewhere = As(kClerk);
    Session clerk = As(kClerk);
    for (const char* f : {"pg_terminate_backend", "pg_cancel_backend"}) {
      EXPECT_EQ(Answer(mine.get(), QStringLiteral("set statement_timeout = 0; select %1(%2)").arg(QLatin1String(f)).arg(PQbackendPID(other.get()))).left(13),
                QStringLiteral("refused 42501"))
          << f;
    }
    EXPECT_EQ(Answer(clerk.get(), QStringLiteral("select pg_terminate_backend(%1)").arg(PQbackendPID(clerkElsewhere.get()))).left(13),
              QStringLiteral("refused 42501"));
    EXPECT_EQ(Answer(other.get(), QStringLiteral("select 'alive'")), QStringLiteral("alive"));
    EXPECT_EQ(Answer(clerkElsewhere.get(), QStringLiteral("select 'alive'")), QStringLiteral("alive"));
    // A user's role still cancels its own statements, as the data layer does.
    EXPECT_EQ(Answer(clerk.get(), QStringLiteral("select pg_cancel_backend(%1)").arg(PQbackendPID(clerkElsewhere.get()))), QStringLiteral("t"));
  }

  const QString db = Value(*server_, "Database");
  const char* given[] = {"alter role current_user set search_path = pg_catalog",
                         "alter role current_user set statement_timeout = 1",
                         "alter role current_user set idle_in_transaction_session_timeout = 1",
                         "alter role current_user set idle_session_timeout = 1",
                         "alter role current_user set default_transaction_isolation = serializable",
                         "alter role current_user set exit_on_error = on",
                         "alter role current_user set local_preload_libraries = 'nothing_of_ours'",
                         "alter role current_user in database %1 set row_security = off",
                         "alter role current_user in database %1 set standard_conforming_strings = off"};
  {
    Session mine = Connect(*server_, ListRole());
    for (const char* sql : given)
      EXPECT_EQ(Answer(mine.get(), QString::fromUtf8(sql).replace(QLatin1String("%1"), db)), QString()) << sql;
  }
  EXPECT_EQ(ListsAsTheProgramReadsThem(*server_, ListRole()), lists);

  // The watch gives the role its own defaults back.
  {
    Watch watch(*server_);
    QElapsedTimer waited;
    waited.start();
    while (Answer(super.get(), listDefaults) != own && waited.elapsed() < kPatienceMs) QThread::msleep(50);
    EXPECT_EQ(Answer(super.get(), listDefaults), own);
  }
  // So does the roles script run again.
  {
    Session mine = Connect(*server_, ListRole());
    EXPECT_EQ(Answer(mine.get(), QStringLiteral("alter role current_user in database %1 set search_path = pg_catalog").arg(db)), QString());
    EXPECT_EQ(Answer(mine.get(), QStringLiteral("alter role current_user set search_path = pg_catalog")), QString());
  }
  fenvaro::testing::RunServerRolesScript(*server_);
  EXPECT_EQ(Answer(super.get(), listDefaults), own);
  // A save stores, a login reads its lists.
  EXPECT_EQ(Answer(As(kClerk).get(), QStringLiteral("with t as (insert into tblTransHeaders (Trans_Type, Trans_Code, Trans_Date, Dep_ID, Dest_ID) "
                                                    "values (1, '990101', '2026-01-02', 2, 2) returning 1) select count(*) from t")),
            QStringLiteral("1"));
  EXPECT_EQ(ListsAsTheProgramReadsThem(*server_, ListRole()), lists);
}

// A session that keeps a held cursor's temporary files while never idling long, and one that
// listens for notifications it does not read (the server keeps every notification sent
// meanwhile for it): the watch ends each; the session notifying, and a reading beside them,
// go on.
TEST_F(ServerLimits, TheWatchEndsWhatKeepsTheServersDiskBusyWhileNeverIdle) {
  Watch watch(*server_);
  {
    Session clerk = As(kClerk);
    EXPECT_EQ(Answer(clerk.get(), QStringLiteral("begin; declare kept cursor with hold for select g, repeat('x', 200) "
                                                 "from generate_series(1, 400000) g order by 2, 1 desc; commit; "
                                                 "select 'kept'")),
              QStringLiteral("kept"));
    // Busy every tenth of a second, reading it.
    QElapsedTimer waited;
    waited.start();
    QString answer;
    do {
      QThread::msleep(100);
      answer = Answer(clerk.get(), QStringLiteral("fetch 1 from kept"));
    } while (!answer.startsWith(QLatin1String("refused")) && answer != QLatin1String("no connection") &&
             waited.elapsed() < kPatienceMs);
    EXPECT_TRUE(answer.startsWith(QLatin1String("refused 57P01")) || answer == QLatin1String("no connection")) << answer.toStdString();
  }
  {
    Session super = AsSuperuser();
    // (A clerk listening: the login's lists' every transaction ends at its bound, also the one
    // in which its session hands it what it listened for.)
    Session listener = As(kClerk);
    EXPECT_EQ(Answer(listener.get(), QStringLiteral("listen spill")), QString());
    Session notifier = As(kOtherClerk);
    const QString payload = QString(QLatin1Char('x')).repeated(7000);
    QString batch;
    for (int i = 0; i < 500; ++i) batch += QStringLiteral("notify spill, '%1%2';").arg(i).arg(payload);
    // Until the listener has taken in what its connection holds and is ended (3.5 MB a batch).
    QElapsedTimer waited;
    waited.start();
    int batches = 0;
    while (Answer(super.get(), QStringLiteral("select count(*) from pg_stat_activity where pid = %1").arg(PQbackendPID(listener.get()))) ==
               QLatin1String("1") &&
           waited.elapsed() < kPatienceMs) {
      if (batches < 20) {
        EXPECT_EQ(Answer(notifier.get(), batch), QString());
        ++batches;
      }
      QThread::msleep(100);
    }
    EXPECT_TRUE(Ended(QString::number(PQbackendPID(listener.get()))));
    EXPECT_EQ(Answer(notifier.get(), QStringLiteral("select count(*) > 0 from tblUsers")), QStringLiteral("t"));
  }
}

// The login's lists are read by one role for every workstation, which anyone reaching the
// server logs in as. Thirty of its sessions held open, one of them kept busy, keep no
// workstation's login out; the watch ends each once past a login's time, and first those of
// one address past the number a workstation needs. A save stores meanwhile.
TEST_F(ServerLimits, NoHeldListSessionsKeepTheNextLoginOut) {
  const QString lists = ListsAsTheProgramReadsThem(*server_, ListRole());
  ASSERT_FALSE(lists.startsWith(QLatin1String("failed"))) << lists.toStdString();
  Session super = AsSuperuser();
  std::vector<Session> held;
  for (int i = 0; i < 30; ++i) {
    held.push_back(Connect(*server_, ListRole()));
    ASSERT_EQ(Answer(held.back().get(), QStringLiteral("select 'in'")), QStringLiteral("in")) << "session " << i;
  }
  EXPECT_EQ(ListsAsTheProgramReadsThem(*server_, ListRole()), lists);

  const Bounded life("list_session_bound", "1 h", "10 s");
  Watch watch(*server_);
  // All but the number one address may hold go at the watch's first pass, the oldest first.
  EXPECT_TRUE(Ended(QString::number(PQbackendPID(held.front().get()))));
  EXPECT_TRUE(Ended(QString::number(PQbackendPID(held[23].get()))));
  ASSERT_TRUE(watch.Passed(*server_, 1));
  const QString mine = QStringLiteral("select count(*) from pg_stat_activity where usename = '%1'").arg(ListRole());
  EXPECT_EQ(Answer(super.get(), mine), QStringLiteral("6"));
  EXPECT_EQ(Answer(held[24].get(), QStringLiteral("select 'in'")), QStringLiteral("in"));
  // The rest, the busy one too, once past a login's time.
  Bound("list_session_bound", "2 s");
  QElapsedTimer waited;
  waited.start();
  QString answer;
  do {
    QThread::msleep(200);
    answer = Answer(held.back().get(), QStringLiteral("select 'in'"));
  } while (answer == QLatin1String("in") && waited.elapsed() < kPatienceMs);
  EXPECT_NE(answer, QStringLiteral("in"));
  for (const Session& s : held) EXPECT_TRUE(Ended(QString::number(PQbackendPID(s.get()))));
  EXPECT_EQ(ListsAsTheProgramReadsThem(*server_, ListRole()), lists);
  EXPECT_EQ(Answer(As(kClerk).get(), QStringLiteral("with t as (insert into tblTransHeaders (Trans_Type, Trans_Code, Trans_Date, Dep_ID, Dest_ID) "
                                                    "values (1, '990201', '2026-01-02', 2, 2) returning 1) select count(*) from t")),
            QStringLiteral("1"));
}

// Who else works now is none of the login's lists' business; a user's reports still tell
// their own session from one gone.
TEST_F(ServerLimits, TheListRoleSeesNoOtherSession) {
  Session other = As(kManager);
  Session lists = Connect(*server_, ListRole());
  for (const char* sql : {"select count(*) from pg_stat_activity", "select usesysid from pg_stat_get_activity(null)",
                          "select pg_stat_get_backend_userid(s) from pg_stat_get_backend_idset() s",
                          "select count(*) from pg_stat_ssl"})
    EXPECT_EQ(Answer(lists.get(), QString::fromUtf8(sql)).left(13), QStringLiteral("refused 42501")) << sql;
  Session clerk = As(kClerk);
  EXPECT_EQ(Answer(clerk.get(), QStringLiteral("select public.ReportSessionKey() like pg_backend_pid() || '@_%'")), QStringLiteral("t"));
  EXPECT_EQ(Answer(clerk.get(), QStringLiteral("select public.ReportSessionGone('%1@0')").arg(PQbackendPID(other.get()))),
            QStringLiteral("f"));
}

// A clerk listens, then keeps a reading transaction open: the server keeps for her every
// notification anyone sends meanwhile. Once they pass their bound her session is ended and the
// queue is let go of; a reading transaction begun once the queue filled, and a save, go on.
TEST_F(ServerLimits, NobodyFillsTheNotificationQueuePastItsBound) {
  Session super = AsSuperuser();
  const Bounded bound("notify_bound", "8589934592", "67108864");
  Watch watch(*server_);
  Session listener = As(kClerk);
  EXPECT_EQ(Answer(listener.get(), QStringLiteral("listen spill")), QString());
  EXPECT_EQ(Answer(listener.get(), QStringLiteral("begin; select count(*) > 0 from tblUsers")), QStringLiteral("t"));
  const QString payload = QString(QLatin1Char('x')).repeated(7000);
  QString batch;
  for (int i = 0; i < 200; ++i) batch += QStringLiteral("notify spill, '%1%2';").arg(i).arg(payload);
  // 1.4 MB from a list session of its own each time (one lives a login's time).
  const auto notify = [&] { return Answer(Connect(*server_, ListRole()).get(), batch); };
  EXPECT_EQ(notify(), QString());
  // The watch has seen the queue fill; a reading begun after that holds none of it.
  ASSERT_TRUE(watch.Passed(*server_, 1));
  Session reader = As(kOtherClerk);
  EXPECT_EQ(Answer(reader.get(), QStringLiteral("begin; select count(*) > 0 from tblUsers")), QStringLiteral("t"));
  const QString used = QStringLiteral("select pg_notification_queue_usage() * 1048576 * 8192 > 1048576");
  EXPECT_EQ(Answer(super.get(), used), QStringLiteral("t"));
  Bound("notify_bound", "1048576");
  EXPECT_TRUE(Ended(QString::number(PQbackendPID(listener.get()))));
  // Notifications sent from now on are kept for nobody.
  QElapsedTimer waited;
  waited.start();
  while (Answer(super.get(), used) != QLatin1String("f") && waited.elapsed() < kPatienceMs) {
    EXPECT_EQ(notify(), QString());
    QThread::msleep(200);
  }
  EXPECT_EQ(Answer(super.get(), used), QStringLiteral("f"));
  EXPECT_EQ(Answer(reader.get(), QStringLiteral("select count(*) > 0 from tblUsers; commit; select 'read'")), QStringLiteral("read"));
  EXPECT_EQ(Answer(As(kUserOne).get(), QStringLiteral("with t as (insert into tblTransHeaders (Trans_Type, Trans_Code, Trans_Date, Dep_ID, Dest_ID) "
                                                       "values (1, '990202', '2026-01-02', 3, 3) returning 1) select count(*) from t")),
            QStringLiteral("1"));
}

// Whoever reaches the port may listen and fill the queue as the list role: the watch ends the
// list sessions that keep it, never a user's work begun before the filling.
TEST_F(ServerLimits, AListSessionFillingTheQueueEndsNoUsersWork) {
  Session super = AsSuperuser();
  const Bounded bound("notify_bound", "8589934592", "67108864");
  Watch watch(*server_);
  Session reader = As(kOtherClerk);
  EXPECT_EQ(Answer(reader.get(), QStringLiteral("begin isolation level repeatable read; select count(*) > 0 from tblUsers")),
            QStringLiteral("t"));
  Session listener = Connect(*server_, ListRole());
  EXPECT_EQ(Answer(listener.get(), QStringLiteral("listen spill; begin; select 1")), QStringLiteral("1"));
  const QString payload = QString(QLatin1Char('x')).repeated(7000);
  QString batch;
  for (int i = 0; i < 200; ++i) batch += QStringLiteral("notify spill, '%1%2';").arg(i).arg(payload);
  EXPECT_EQ(Answer(Connect(*server_, ListRole()).get(), batch), QString());
  ASSERT_TRUE(watch.Passed(*server_, 1));
  Bound("notify_bound", "1048576");
  EXPECT_TRUE(Ended(QString::number(PQbackendPID(listener.get()))));
  const QString used = QStringLiteral("select pg_notification_queue_usage() * 1048576 * 8192 > 1048576");
  QElapsedTimer waited;
  waited.start();
  while (Answer(super.get(), used) != QLatin1String("f") && waited.elapsed() < kPatienceMs) QThread::msleep(200);
  EXPECT_EQ(Answer(super.get(), used), QStringLiteral("f"));
  ASSERT_TRUE(watch.Passed(*server_, 2));
  // The clerk's reading, begun before the queue filled, is still hers.
  EXPECT_EQ(Answer(reader.get(), QStringLiteral("select count(*) > 0 from tblUsers; commit; select 'read'")), QStringLiteral("read"));
}

}  // namespace limits
}  // namespace
