#include "fixture.h"

#include <ado/failures.h>
#include <ado/quote.h>
#include <vb/err.h>

#include <QElapsedTimer>
#include <QThread>

#include <functional>
#include <vector>

using ado::Recordset;
using vb::Variant;

namespace {

class Errors : public AdoTest {
protected:
    void SetUp() override
    {
        ADO_TEST_SETUP(AdoTest);
        conn.ExecuteScript(
            "CREATE TABLE tblDepartment (Dep_ID INTEGER PRIMARY KEY, Dep_Name NVARCHAR(50) NOT NULL UNIQUE);"
            "CREATE TABLE tblEmployees (Emp_ID INTEGER PRIMARY KEY, Dep_ID INT REFERENCES tblDepartment (Dep_ID), "
            "  Emp_Code NVARCHAR(10));"
            "INSERT INTO tblDepartment VALUES (1, 'Main'), (2, 'Home');"
            "INSERT INTO tblEmployees VALUES (1, 1, '7'), (2, 1, 'x');");
    }
};

TEST_F(Errors, ProviderNumbersForRefusedAndBrokenStatements)
{
    struct Case { const char* sql; std::int32_t number; };
    const Case cases[] = {
        {"delete from tblDepartment where Dep_ID = 1", ado::hr::IntegrityViolation},        // linked rows
        {"insert into tblDepartment values (2, 'Other')", ado::hr::IntegrityViolation},     // duplicate key
        {"insert into tblDepartment (Dep_Name) values ('Main')", ado::hr::IntegrityViolation}, // duplicate name
        {"insert into tblDepartment (Dep_ID) values (5)", ado::hr::IntegrityViolation},     // required column
        {"insert into tblEmployees (Dep_ID) values (99)", ado::hr::IntegrityViolation},    // no such master
        {"select * from tblNowhere", ado::hr::NoSuchObject},
        {"selec * from tblDepartment", ado::hr::ErrorsInCommand},
        {"select NoColumn from tblDepartment", ado::hr::ErrorsInCommand},
        {"select max(convert(int, Emp_Code)) from tblEmployees", ado::hr::CantConvertValue},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf([&] { exec(QString::fromUtf8(c.sql)); }), c.number) << c.sql;
        ASSERT_EQ(conn.Errors().Count(), 1) << c.sql;
        EXPECT_EQ(conn.Errors().Item(0).Number, c.number) << c.sql;
        EXPECT_EQ(vb::Err().Number, c.number) << c.sql;
        EXPECT_FALSE(vb::Err().Description.isEmpty());
    }
    // A successful call clears the provider's errors.
    exec("select 1");
    EXPECT_EQ(conn.Errors().Count(), 0);
}

TEST_F(Errors, RecordsetDeleteOfALinkedRowIsRefused)
{
    Recordset rs = open("select * from tblDepartment order by Dep_ID", ado::adLockPessimistic);
    EXPECT_EQ(errorOf([&] { rs.Delete(); }), ado::hr::IntegrityViolation);
    EXPECT_TRUE(ado::isIntegrityViolation(vb::Err().Number));
    EXPECT_EQ(rs["Dep_ID"].Value(), Variant(1)); // still there, still current
    EXPECT_EQ(scalar("select count(*) from tblDepartment"), Variant(2));
}

TEST_F(Errors, ClosingInsideATransactionIsRefusedWithTheKnownText)
{
    conn.BeginTrans();
    try {
        conn.Close();
        FAIL();
    } catch (const ado::Error& e) {
        EXPECT_EQ(e.number(), ado::hr::ClosedInTransaction);
        EXPECT_EQ(e.description(), QString::fromLatin1("Connection object cannot be explicitly closed while in a transaction."));
    }
    EXPECT_EQ(conn.State(), ado::adStateOpen);
    conn.RollbackTrans();
    conn.Close();
    EXPECT_EQ(conn.State(), ado::adStateClosed);
}

TEST_F(Errors, LostConnectionFailsEveryCallUntilReopened)
{
    conn.BeginTrans();
    exec("insert into tblDepartment values (3, 'Third')");
    conn.simulateLostConnection();
    EXPECT_EQ(errorOf([&] { exec("insert into tblDepartment values (4, 'Fourth')"); }), ado::hr::LostConnection);
    EXPECT_EQ(errorOf([&] { open("select * from tblDepartment"); }), ado::hr::LostConnection);
    EXPECT_EQ(errorOf([&] { conn.CommitTrans(); }), ado::hr::LostConnection);
    EXPECT_FALSE(conn.InTransaction()); // a failed commit leaves no transaction open
    conn.Close();
    conn.Open();
    EXPECT_EQ(scalar("select count(*) from tblDepartment"), Variant(2)); // nothing of it was kept
}

// The server restarted under an open connection: the next call fails as a lost connection,
// whatever was written in the open transaction is gone, and the connection opened again works.
TEST_F(Errors, AServerRestartedUnderAnOpenConnectionLosesItAndAReconnectWorks)
{
    if (!onPostgres())
        GTEST_SKIP() << "a database file has no server to restart";
    Recordset rs = open("select * from tblDepartment order by Dep_ID", ado::adLockOptimistic);
    conn.BeginTrans();
    exec("insert into tblDepartment values (3, 'Third')");
    ado::pgtest::restartServer();
    EXPECT_EQ(errorOf([&] { exec("insert into tblDepartment values (4, 'Fourth')"); }), ado::hr::LostConnection);
    EXPECT_EQ(conn.Errors().Item(0).Number, ado::hr::LostConnection);
    EXPECT_EQ(errorOf([&] { rs["Dep_Name"] = Variant("Changed"); rs.Update(); }), ado::hr::LostConnection);
    rs.CancelUpdate();
    // Opened again as the program's reconnect does it.
    if (errorOf([&] { conn.Close(); }) == ado::hr::ClosedInTransaction) {
        conn.RollbackTrans();
        conn.Close();
    }
    conn.Open();
    EXPECT_EQ(scalar("select count(*) from tblDepartment"), Variant(2));
    exec("insert into tblDepartment values (3, 'Third')");
    EXPECT_EQ(scalar("select Dep_Name from tblDepartment where Dep_ID = 3"), Variant("Third"));
}

// The link lost between a save's last statement and its commit: the commit fails as a lost
// connection, so that the caller offers to reconnect and save again.
TEST_F(Errors, ACommitWhoseServerWasRestartedFailsAsALostConnection)
{
    if (!onPostgres())
        GTEST_SKIP() << "a database file has no server to restart";
    conn.BeginTrans();
    exec("insert into tblDepartment values (3, 'Third')");
    ado::pgtest::restartServer();
    EXPECT_EQ(errorOf([&] { conn.CommitTrans(); }), ado::hr::LostConnection);
    EXPECT_FALSE(conn.InTransaction());
    conn.Close();
    conn.Open();
    EXPECT_EQ(scalar("select count(*) from tblDepartment"), Variant(2));
}

// A lost link costs the call that met it, and nothing behind the caller's back: outside a
// transaction the next call opens the link again; inside one every call fails until the
// caller has rolled it back, so that no statement of a save runs on its own. The failure is
// remembered past the rollback for the save's message, until a transaction begins.
TEST_F(Errors, ALostLinkIsOpenedAgainByTheNextCallOutsideATransactionOnly)
{
    conn.simulateLostConnection();
    EXPECT_EQ(errorOf([&] { exec("insert into tblDepartment values (3, 'Third')"); }), ado::hr::LostConnection);
    EXPECT_EQ(ado::LastFailure(conn), ado::hr::LostConnection);
    EXPECT_EQ(scalar("select count(*) from tblDepartment"), Variant(2)); // opened again; the insert was not retried
    EXPECT_EQ(ado::LastFailure(conn), ado::hr::LostConnection);

    conn.BeginTrans();
    EXPECT_EQ(ado::LastFailure(conn), 0);
    exec("insert into tblDepartment values (3, 'Third')");
    conn.simulateLostConnection();
    EXPECT_EQ(errorOf([&] { exec("insert into tblDepartment values (4, 'Fourth')"); }), ado::hr::LostConnection);
    EXPECT_EQ(errorOf([&] { exec("insert into tblDepartment values (5, 'Fifth')"); }), ado::hr::LostConnection);
    EXPECT_EQ(errorOf([&] { open("select * from tblDepartment"); }), ado::hr::LostConnection);
    EXPECT_TRUE(conn.InTransaction());
    conn.RollbackTrans();
    EXPECT_EQ(ado::LastFailure(conn), ado::hr::LostConnection);
    EXPECT_EQ(scalar("select count(*) from tblDepartment"), Variant(2));
    exec("insert into tblDepartment values (3, 'Third')");
    EXPECT_EQ(scalar("select count(*) from tblDepartment"), Variant(3));
}

// The server restarted under two workstations, one of them inside a save: the saving one
// meets the loss once, at its next call, and the save's rows are gone and are not written
// again; the idle one meets nothing. Each works on a link of its own afterwards.
TEST_F(Errors, AServerRestartedUnderTwoWorkstationsCostsOnlyTheCallOfAnOpenTransaction)
{
    if (!onPostgres())
        GTEST_SKIP() << "a database file has no server to restart";
    ado::Connection other;
    other.setCommandTimeout(0);
    other.Open(connectionString());
    conn.setCommandTimeout(0);
    conn.BeginTrans();
    exec("insert into tblDepartment values (3, 'Third')");
    ado::pgtest::restartServer();
    EXPECT_EQ(errorOf([&] { exec("insert into tblDepartment values (4, 'Fourth')"); }), ado::hr::LostConnection);
    conn.RollbackTrans();
    // The workstation that stood idle meanwhile loses nothing: its link is opened again for
    // its next call, which goes through.
    EXPECT_EQ(other.Execute(QStringLiteral("select count(*) from tblDepartment")).Fields(0).Value(), Variant(2));
    EXPECT_EQ(other.Errors().Count(), 0);
    conn.BeginTrans();
    exec("insert into tblDepartment values (4, 'Fourth')");
    conn.CommitTrans();
    EXPECT_EQ(other.Execute(QStringLiteral("select count(*) from tblDepartment")).Fields(0).Value(), Variant(3));
    EXPECT_EQ(scalar("select count(*) from tblDepartment where Dep_ID = 3"), Variant(0));
}

// How long a save waits for another workstation's lock, and how long a session may idle inside
// a transaction, with the program's time-out (none): ten seconds each, unless the database or
// the role sets a lower limit of its own, which stands.
TEST_F(Errors, LockWaitsAndIdleTransactionsAreBoundedUnlessTheirOwnLimitIsLower)
{
    if (!onPostgres())
        GTEST_SKIP() << "the file's writers wait through the engine's busy time-out";
    const QString name = scalar("select current_database()").toString();
    struct Case {
        const char* own; // the database's own setting, or none
        const char* lockWait;
        const char* idle;
    };
    for (const Case& c : {Case{nullptr, "10s", "10s"}, Case{"'1s'", "1s", "10s"}, Case{"'1min'", "10s", "10s"},
                          Case{"0", "10s", "10s"}}) {
        SCOPED_TRACE(c.own ? c.own : "none");
        for (const char* setting : {"lock_timeout", "idle_in_transaction_session_timeout"})
            exec(c.own && QByteArray(setting) == "lock_timeout"
                     ? QStringLiteral("alter database \"%1\" set %2 = %3").arg(name, QString::fromLatin1(setting), QString::fromLatin1(c.own))
                     : QStringLiteral("alter database \"%1\" reset %2").arg(name, QString::fromLatin1(setting)));
        ado::Connection workstation;
        workstation.setCommandTimeout(0);
        workstation.Open(connectionString());
        auto show = [&](const char* setting) {
            return workstation.Execute(QStringLiteral("show ") + QString::fromLatin1(setting)).Fields(0).Value().toString();
        };
        EXPECT_EQ(show("lock_timeout"), QString::fromLatin1(c.lockWait));
        EXPECT_EQ(show("idle_in_transaction_session_timeout"), QString::fromLatin1(c.idle));
        EXPECT_EQ(show("statement_timeout"), QStringLiteral("0"));
    }
    // A lower idle limit of the role or database stands too.
    exec(QStringLiteral("alter database \"%1\" set idle_in_transaction_session_timeout = '3s'").arg(name));
    ado::Connection workstation;
    workstation.setCommandTimeout(0);
    workstation.Open(connectionString());
    EXPECT_EQ(workstation.Execute(QStringLiteral("show idle_in_transaction_session_timeout")).Fields(0).Value().toString(),
              QStringLiteral("3s"));
}

// A workstation stalled inside its save (a frozen program, a cut cable) holds every other one
// ten seconds at most: a save waiting on it gives up as busy, or goes through once the server
// has ended the stalled session; either way within about ten seconds. The stalled save's rows
// are gone, its workstation meets the loss at its next call, and nothing waits any more.
TEST_F(Errors, AStalledWorkstationHoldsTheOthersTenSecondsAtMost)
{
    if (!onPostgres())
        GTEST_SKIP() << "a workstation stalls on the server";
    ado::Connection stalled;
    stalled.setCommandTimeout(0);
    stalled.Open(connectionString());
    stalled.BeginTrans();
    stalled.Execute(QStringLiteral("update tblDepartment set Dep_Name = 'Stalled' where Dep_ID = 2"));
    conn.setCommandTimeout(0);
    QElapsedTimer waited;
    waited.start();
    const std::int32_t first = errorOf([&] { exec("update tblDepartment set Dep_Name = 'Waiting' where Dep_ID = 2"); });
    EXPECT_LT(waited.elapsed(), 15000);
    EXPECT_TRUE(first == 0 || first == ado::hr::Timeout) << std::hex << first;
    EXPECT_EQ(ado::LastFailure(conn), first);
    while (waited.elapsed() < 12000)
        QThread::msleep(200);
    EXPECT_EQ(errorOf([&] { stalled.Execute(QStringLiteral("select 1")); }), ado::hr::LostConnection);
    stalled.RollbackTrans();
    waited.restart();
    exec("update tblDepartment set Dep_Name = 'Saved' where Dep_ID = 2");
    EXPECT_LT(waited.elapsed(), 5000);
    EXPECT_EQ(scalar("select Dep_Name from tblDepartment where Dep_ID = 2"), Variant("Saved"));
}

// The role's own lower lock wait stands: a save waiting on another workstation's lock gives up
// after it, as busy.
TEST_F(Errors, ASaveWaitingPastTheLockWaitFailsAsBusy)
{
    if (!onPostgres())
        GTEST_SKIP() << "the file's writers wait through the engine's busy time-out";
    exec(QStringLiteral("alter database \"%1\" set lock_timeout = '1s'").arg(scalar("select current_database()").toString()));
    ado::Connection holder, waiting;
    for (ado::Connection* c : {&holder, &waiting}) {
        c->setCommandTimeout(0);
        c->Open(connectionString());
    }
    holder.BeginTrans();
    holder.Execute(QStringLiteral("insert into tblDepartment values (3, 'Third')"));
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(ado::errorNumberOf([&] {
                  waiting.BeginTrans();
                  waiting.Execute(QStringLiteral("insert into tblDepartment values (4, 'Fourth')"));
              }),
              ado::hr::Timeout);
    EXPECT_LT(waited.elapsed(), 5000);
    EXPECT_EQ(ado::LastFailure(waiting), ado::hr::Timeout);
    if (waiting.InTransaction())
        waiting.RollbackTrans();
    EXPECT_EQ(ado::LastFailure(waiting), ado::hr::Timeout);
    holder.RollbackTrans();
}

// A text longer than its column is refused alike by both engines, added or changed through a
// cursor (the file would otherwise keep what the server refuses), and counted in characters:
// a text of the column's length is taken, Arabic or not. (Blanks past the length the server
// drops, and so passes: they are no part of a text's meaning here.)
TEST_F(Errors, ATextLongerThanItsColumnIsRefusedByEveryEngine)
{
    struct Case {
        QString name;
        bool taken;
    };
    const QString arabic = QString(49, QChar(0x0639)) + QChar(0x0645);
    for (const Case& c : {Case{QString(50, u'x'), true}, Case{QString(51, u'x'), false}, Case{arabic, true},
                          Case{arabic + QChar(0x0639), false}}) {
        SCOPED_TRACE(c.name.size());
        Recordset rs = open("select * from tblDepartment order by Dep_ID", ado::adLockOptimistic);
        rs.AddNew();
        rs["Dep_ID"] = Variant(9);
        rs["Dep_Name"] = Variant(c.name);
        EXPECT_EQ(errorOf([&] { rs.Update(); }), c.taken ? 0 : ado::hr::CantConvertValue);
        if (!c.taken) {
            EXPECT_EQ(ado::LastFailureState(conn), QStringLiteral("22001"));
            rs.CancelUpdate();
        }
        const QString stored = QStringLiteral("select count(*) from tblDepartment where Dep_Name = ") + ado::sqlText(c.name);
        EXPECT_EQ(scalar(stored).toLongLong(), c.taken ? 1 : 0);
        exec("delete from tblDepartment where Dep_ID = 9");
        Recordset first = open("select * from tblDepartment where Dep_ID = 1", ado::adLockOptimistic);
        first["Dep_Name"] = Variant(c.name);
        EXPECT_EQ(errorOf([&] { first.Update(); }), c.taken ? 0 : ado::hr::CantConvertValue);
        if (!c.taken)
            first.CancelUpdate();
        EXPECT_EQ(scalar(stored).toLongLong(), c.taken ? 1 : 0);
        exec("update tblDepartment set Dep_Name = 'Main' where Dep_ID = 1");
    }
}

TEST_F(Errors, AFailedStatementLeavesTheTransactionToTheCaller)
{
    conn.BeginTrans();
    exec("insert into tblDepartment values (3, 'Third')");
    EXPECT_NE(errorOf([&] { exec("insert into tblDepartment values (3, 'Again')"); }), 0);
    EXPECT_TRUE(conn.InTransaction());
    conn.RollbackTrans();
    EXPECT_FALSE(conn.InTransaction());
    EXPECT_EQ(scalar("select count(*) from tblDepartment"), Variant(2));
}

TEST_F(Errors, TransactionsCommitAndRollBack)
{
    conn.BeginTrans();
    exec("insert into tblDepartment values (3, 'Third')");
    EXPECT_EQ(errorOf([&] { conn.BeginTrans(); }), ado::hr::TransactionActive);
    conn.CommitTrans();
    EXPECT_EQ(errorOf([&] { conn.CommitTrans(); }), ado::hr::NoTransaction);
    Recordset rs = open("select * from tblDepartment", ado::adLockOptimistic);
    conn.BeginTrans();
    rs.AddNew();
    rs["Dep_Name"] = Variant("Fourth");
    rs.Update();
    rs.MoveFirst();
    rs.Find("Dep_ID = 2");
    rs.Delete();
    conn.RollbackTrans();
    EXPECT_EQ(scalar("select count(*) from tblDepartment"), Variant(3));
    EXPECT_EQ(scalar("select count(*) from tblDepartment where Dep_ID = 2"), Variant(1));
}

TEST_F(Errors, UnreachableServerFailsTheOpen)
{
    ado::Connection other;
    ado::setUnreachableForTests(true);
    const auto number = errorOf([&] { other.Open(connectionString()); });
    ado::setUnreachableForTests(false);
    EXPECT_EQ(number, ado::hr::Fail);
    EXPECT_EQ(other.State(), ado::adStateClosed);
    EXPECT_EQ(other.Errors().Count(), 1);
    EXPECT_EQ(errorOf([&] { other.Open(QStringLiteral("Provider=Nothing;Data Source=x")); }), ado::hr::Fail);
    EXPECT_EQ(errorOf([&] { other.Open(QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath("not-a-db")); }), 0);
}

TEST_F(Errors, AFileThatIsNoDatabaseIsRefusedAtOpen)
{
    ADO_SQLITE_ONLY();
    QFile f(dir.filePath("junk.db"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    ado::Connection other;
    EXPECT_EQ(errorOf([&] { other.Open(QStringLiteral("Provider=SQLite;Data Source=") + f.fileName()); }), ado::hr::Fail);
    EXPECT_EQ(other.State(), ado::adStateClosed);
}

TEST_F(Errors, StoredProceduresRunAllOrNothing)
{
    ado::registerProcedure("TestTwoInserts", [](ado::Connection& c, const std::vector<Variant>& args) {
        c.Execute(QStringLiteral("insert into tblDepartment (Dep_Name) values (") + ado::sqlValue(args.at(0)) + ")");
        c.Execute(QStringLiteral("insert into tblDepartment (Dep_Name) values (") + ado::sqlValue(args.at(1)) + ")");
        return ado::Recordset();
    });
    exec("exec TestTwoInserts N'A', N'B'");
    EXPECT_EQ(scalar("select count(*) from tblDepartment"), Variant(4));
    EXPECT_EQ(errorOf([&] { exec("exec [dbo].[TestTwoInserts] N'C', N'Main'"); }), ado::hr::IntegrityViolation);
    EXPECT_EQ(scalar("select count(*) from tblDepartment where Dep_Name = 'C'"), Variant(0));
    EXPECT_EQ(errorOf([&] { exec("exec NoSuchProcedure 1"); }), ado::hr::NoSuchObject);
}

// A procedure that gathers reads the database as it stood at its first statement, whatever is
// saved meanwhile, and is all or nothing. On the server it holds no save up: another copy's
// transaction begins and commits while it gathers (its write lock free); the embedded engine's
// gathering keeps its one writer, as ever.
TEST_F(Errors, AGatheringProcedureReadsOneStateAndHoldsNoSaveUp)
{
    std::function<void()> meanwhile;
    std::vector<long long> counted;
    ado::registerProcedure(
        "TestGather",
        [&](ado::Connection& c, const std::vector<Variant>& args) {
            counted.push_back(c.Execute(QStringLiteral("select count(*) from tblDepartment")).Fields(0).Value().toLongLong());
            if (meanwhile)
                meanwhile();
            counted.push_back(c.Execute(QStringLiteral("select count(*) from tblDepartment")).Fields(0).Value().toLongLong());
            c.Execute(QStringLiteral("insert into tblEmployees (Emp_ID, Dep_ID, Emp_Code) values (9, 1, 'g')"));
            if (!args.empty())
                c.Execute(QStringLiteral("insert into tblEmployees (Emp_ID, Dep_ID, Emp_Code) values (9, 1, 'again')"));
            return ado::Recordset();
        },
        ado::ProcedureRuns::Gathering);

    // All or nothing.
    EXPECT_EQ(errorOf([&] { exec("exec TestGather 1"); }), ado::hr::IntegrityViolation);
    EXPECT_EQ(scalar("select count(*) from tblEmployees"), Variant(2));
    EXPECT_FALSE(conn.InTransaction());

    ado::Connection other;
    if (onPostgres()) {
        other.Open(connectionString());
        other.setCommandTimeout(3);
        meanwhile = [&] {
            other.BeginTrans();
            other.Execute(QStringLiteral("insert into tblDepartment (Dep_ID, Dep_Name) values (3, 'Saved meanwhile')"));
            other.CommitTrans();
        };
    }
    counted.clear();
    ASSERT_EQ(errorOf([&] { exec("exec TestGather"); }), 0);
    EXPECT_EQ(counted, (std::vector<long long>{2, 2}));
    EXPECT_EQ(scalar("select count(*) from tblEmployees where Emp_Code = 'g'"), Variant(1));
    EXPECT_EQ(scalar("select count(*) from tblDepartment"), Variant(onPostgres() ? 3 : 2));
    EXPECT_FALSE(conn.InTransaction());
    // Inside the caller's transaction it is a unit of that transaction.
    meanwhile = nullptr;
    conn.BeginTrans();
    EXPECT_EQ(errorOf([&] { exec("exec TestGather 1"); }), ado::hr::IntegrityViolation);
    EXPECT_TRUE(conn.InTransaction());
    conn.RollbackTrans();
}

} // namespace
