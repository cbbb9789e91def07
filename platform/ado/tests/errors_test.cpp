#include "fixture.h"

#include <vb/err.h>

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
    ADO_PENDING_ON_POSTGRES("a commit on a link the server lost answers no transaction (0x8004D00E)");
    conn.BeginTrans();
    exec("insert into tblDepartment values (3, 'Third')");
    ado::pgtest::restartServer();
    EXPECT_EQ(errorOf([&] { conn.CommitTrans(); }), ado::hr::LostConnection);
    EXPECT_FALSE(conn.InTransaction());
    conn.Close();
    conn.Open();
    EXPECT_EQ(scalar("select count(*) from tblDepartment"), Variant(2));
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

} // namespace
