// Several copies of the program on one database file: a writer waits for another, nothing is
// lost, and a copy that dies in the middle of a transaction leaves the database as it was.

#include "fixture.h"

#include <sys/wait.h>
#include <unistd.h>

using vb::Variant;

namespace {

class Processes : public AdoTest {
protected:
    void SetUp() override
    {
        AdoTest::SetUp();
        exec("create table tblCounter (ID integer primary key, Value int)");
        exec("insert into tblCounter values (1, 0)");
        exec("create table tblReceipts (ID integer primary key, Writer int, Seq int)");
    }

    // Forks a copy that runs `work` on a connection of its own and exits with its status.
    template <class F>
    pid_t spawn(F work)
    {
        const pid_t pid = fork();
        if (pid == 0) {
            int status = 0;
            try {
                ado::Connection c;
                c.Open(connectionString());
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

} // namespace
