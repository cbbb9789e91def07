// Several copies of the program on one database file: a writer waits for another, nothing is
// lost, and a copy that dies in the middle of a transaction leaves the database as it was.

#include "fixture.h"

#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

using vb::Variant;

namespace {

class Processes : public AdoTest {
protected:
    void SetUp() override
    {
        ADO_TEST_SETUP(AdoTest);
        script("create table tblCounter (ID integer primary key, Value int)");
        exec("insert into tblCounter values (1, 0)");
        script("create table tblReceipts (ID integer primary key, Writer int, Seq int)");
    }

    // Forks a copy that runs `work` on a connection of its own (to the test's database unless
    // another connection string is given) and exits with its status.
    template <class F>
    pid_t spawn(F work, const QString& database = {})
    {
        const QString cs = database.isEmpty() ? connectionString() : database;
        const pid_t pid = fork();
        if (pid == 0) {
            int status = 0;
            try {
                ado::Connection c;
                c.Open(cs);
                status = work(c);
            } catch (...) {
                status = 3;
            }
            _exit(status);
        }
        return pid;
    }

    static int exitStatus(pid_t pid)
    {
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
    }
};

TEST_F(Processes, TwoWritersWaitForEachOtherAndLoseNothing)
{
    constexpr int kSaves = 150;
    auto writer = [](int id) {
        return [id](ado::Connection& c) {
            for (int i = 0; i < kSaves; ++i) {
                // Read, then write what was read plus one: only right if no other writer
                // can come between the two.
                c.BeginTrans();
                auto rs = c.Execute(QStringLiteral("select Value from tblCounter where ID = 1"));
                const long long v = rs.Fields(0).Value().toLongLong();
                c.Execute(QStringLiteral("update tblCounter set Value = %1 where ID = 1").arg(v + 1));
                c.Execute(QStringLiteral("insert into tblReceipts (Writer, Seq) values (%1, %2)").arg(id).arg(v + 1));
                c.CommitTrans();
            }
            return 0;
        };
    };
    const pid_t a = spawn(writer(1));
    const pid_t b = spawn(writer(2));
    EXPECT_EQ(exitStatus(a), 0);
    EXPECT_EQ(exitStatus(b), 0);
    EXPECT_EQ(scalar("select Value from tblCounter"), Variant(2 * kSaves));
    EXPECT_EQ(scalar("select count(*) from tblReceipts"), Variant(2 * kSaves));
    EXPECT_EQ(scalar("select count(distinct Seq) from tblReceipts"), Variant(2 * kSaves));
}

// Each copy numbers its documents as the program's numbered saves do: the next number read
// and the document written inside one transaction, which no other copy's can come between.
TEST_F(Processes, EightCopiesSavingNumberedDocumentsStoreDistinctNumbers)
{
    constexpr int kCopies = 8, kSaves = 25;
    script("CREATE TABLE tblNumbered (Doc_ID INTEGER PRIMARY KEY, Doc_No INT NOT NULL, Copy INT)");
    auto saver = [](int id) {
        return [id](ado::Connection& c) {
            for (int i = 0; i < kSaves; ++i) {
                c.BeginTrans();
                const long long next = c.Execute(QStringLiteral("select isnull(max(Doc_No), 0) + 1 from tblNumbered")).Fields(0).Value().toLongLong();
                c.Execute(QStringLiteral("insert into tblNumbered (Doc_No, Copy) values (%1, %2)").arg(next).arg(id));
                c.CommitTrans();
            }
            return 0;
        };
    };
    std::vector<pid_t> copies;
    for (int i = 0; i < kCopies; ++i)
        copies.push_back(spawn(saver(i)));
    for (pid_t p : copies)
        EXPECT_EQ(exitStatus(p), 0);
    EXPECT_EQ(scalar("select count(*) from tblNumbered"), Variant(kCopies * kSaves));
    EXPECT_EQ(scalar("select count(distinct Doc_No) from tblNumbered"), Variant(kCopies * kSaves));
    EXPECT_EQ(scalar("select max(Doc_No) from tblNumbered"), Variant(kCopies * kSaves));
    EXPECT_EQ(scalar("select count(distinct Copy) from tblNumbered"), Variant(kCopies));
}

TEST_F(Processes, ACopyThatDiesInsideATransactionLeavesTheDatabaseAsItWas)
{
    const pid_t p = spawn([](ado::Connection& c) {
        c.BeginTrans();
        c.Execute(QStringLiteral("insert into tblReceipts (Writer, Seq) values (9, 1)"));
        c.Execute(QStringLiteral("update tblCounter set Value = 99"));
        _exit(0); // no commit, no rollback, no close
        return 0;
    });
    EXPECT_EQ(exitStatus(p), 0);
    EXPECT_EQ(scalar("select count(*) from tblReceipts"), Variant(0));
    EXPECT_EQ(scalar("select Value from tblCounter"), Variant(0));
    // And the database still takes writes.
    exec("insert into tblReceipts (Writer, Seq) values (1, 1)");
    EXPECT_EQ(scalar("select count(*) from tblReceipts"), Variant(1));
}

// Eight copies started together, on a database none has opened yet and then on one whose last
// writer was killed: every copy opens and writes.
TEST_F(Processes, EightCopiesOpenOneDatabaseAtOnce)
{
    const QString fresh = onPostgres() ? ado::pgtest::newDatabase()
                                       : QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("fresh.db"));
    auto openAndWrite = [](int id) {
        return [id](ado::Connection& c) {
            c.BeginTrans();
            c.ExecuteScript(QStringLiteral("CREATE TABLE IF NOT EXISTS tblOpened (ID INTEGER PRIMARY KEY, Copy INT)"));
            c.Execute(QStringLiteral("insert into tblOpened (Copy) values (%1)").arg(id));
            c.CommitTrans();
            return 0;
        };
    };
    auto startEight = [&](int round) {
        std::vector<pid_t> copies;
        for (int i = 0; i < 8; ++i)
            copies.push_back(spawn(openAndWrite(round * 10 + i), fresh));
        for (pid_t p : copies)
            EXPECT_EQ(exitStatus(p), 0) << "round " << round;
    };
    startEight(1);

    const pid_t killed = spawn([](ado::Connection& c) {
        c.BeginTrans();
        c.Execute(QStringLiteral("insert into tblOpened (Copy) values (99)"));
        raise(SIGKILL);
        return 0;
    }, fresh);
    int status = 0;
    waitpid(killed, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    startEight(2);

    ado::Connection c;
    c.Open(fresh);
    EXPECT_EQ(c.Execute(QStringLiteral("select count(*) from tblOpened")).Fields(0).Value(), Variant(16));
    EXPECT_EQ(c.Execute(QStringLiteral("select count(*) from tblOpened where Copy = 99")).Fields(0).Value(), Variant(0));
}

// The first copy to open a new file writes its first page while switching it to WAL; another
// copy opening the file then waits for that copy rather than failing to open.
TEST_F(Processes, OpeningANewFileWaitsForTheCopyWritingItsFirstPage)
{
    ADO_SQLITE_ONLY();
    const QString fresh = dir.filePath(QStringLiteral("new.db"));
    sqlite3* first = nullptr;
    ASSERT_EQ(sqlite3_open(fresh.toUtf8().constData(), &first), SQLITE_OK);
    // The writing copy waits for locks as every copy of the program does: its commit needs the
    // opening copy's read lock gone, which that copy lets go between its tries.
    sqlite3_busy_timeout(first, 10000);
    ASSERT_EQ(sqlite3_exec(first, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread done([first] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(sqlite3_exec(first, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    });
    ado::Connection c;
    EXPECT_EQ(errorOf([&] { c.Open(QStringLiteral("Provider=SQLite;Data Source=") + fresh); }), 0);
    done.join();
    sqlite3_close(first);
    ASSERT_EQ(c.State(), ado::adStateOpen);
    EXPECT_EQ(c.Execute(QStringLiteral("pragma journal_mode")).Fields(0).Value().toString(), QStringLiteral("wal"));
}

} // namespace
