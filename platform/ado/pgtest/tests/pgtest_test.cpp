// The test cluster: each test gets a database of its own, a restart cuts connections and the
// server then takes new ones, and a program's databases go with it.

#include <ado/pgtest.h>

#include <QStringList>
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Whether this program was started on the run's shared cluster rather than its own.
const bool onSharedCluster = qEnvironmentVariableIsSet("ADO_PGTEST_CLUSTER");

QString valueOf(const QString& connectionString, const QString& key)
{
    for (const QString& pair : connectionString.split(QLatin1Char(';'))) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        if (eq > 0 && pair.left(eq).compare(key, Qt::CaseInsensitive) == 0)
            return pair.mid(eq + 1);
    }
    return {};
}

using Link = std::unique_ptr<PGconn, decltype(&PQfinish)>;

Link connectTo(const QString& connectionString)
{
    const QByteArray info = QStringLiteral("host='%1' port=%2 dbname='%3' user='%4'")
                                .arg(valueOf(connectionString, QStringLiteral("Host")), valueOf(connectionString, QStringLiteral("Port")),
                                     valueOf(connectionString, QStringLiteral("Database")), valueOf(connectionString, QStringLiteral("User ID")))
                                .toUtf8();
    return Link(PQconnectdb(info.constData()), &PQfinish);
}

// Runs a statement and answers the first value of its first row ("" when none), or "failed".
QString firstValue(PGconn* c, const char* sql)
{
    PGresult* r = PQexec(c, sql);
    const ExecStatusType s = PQresultStatus(r);
    QString v;
    if (s == PGRES_TUPLES_OK)
        v = PQntuples(r) ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
    else if (s != PGRES_COMMAND_OK)
        v = QStringLiteral("failed");
    PQclear(r);
    return v;
}

class TestCluster : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ado::pgtest::available())
            GTEST_SKIP() << "PostgreSQL is not installed";
    }
};

TEST_F(TestCluster, EachTestGetsAnEmptyDatabaseOfItsOwn)
{
    const QString first = ado::pgtest::newDatabase();
    const QString second = ado::pgtest::newDatabase();
    EXPECT_TRUE(first.startsWith(QStringLiteral("Provider=PostgreSQL;")));
    EXPECT_NE(valueOf(first, QStringLiteral("Database")), valueOf(second, QStringLiteral("Database")));

    Link a = connectTo(first);
    Link b = connectTo(second);
    ASSERT_EQ(PQstatus(a.get()), CONNECTION_OK) << PQerrorMessage(a.get());
    ASSERT_EQ(PQstatus(b.get()), CONNECTION_OK) << PQerrorMessage(b.get());
    EXPECT_EQ(firstValue(a.get(), "select count(*) from pg_class c join pg_namespace n on n.oid = c.relnamespace where n.nspname = 'public'"),
              QStringLiteral("0"));
    EXPECT_EQ(firstValue(a.get(), "create table tblOnlyHere (ID int)"), QString());
    EXPECT_EQ(firstValue(b.get(), "select to_regclass('tblOnlyHere') is null"), QStringLiteral("t"));
    EXPECT_EQ(firstValue(a.get(), "select pg_encoding_to_char(encoding) from pg_database where datname = current_database()"),
              QStringLiteral("UTF8"));

    Link server = connectTo(ado::pgtest::serverConnectionString());
    ASSERT_EQ(PQstatus(server.get()), CONNECTION_OK);
    EXPECT_EQ(firstValue(server.get(), "select current_database()"), QStringLiteral("postgres"));
    // Speed over durability: nothing a test writes must outlive a crash.
    EXPECT_EQ(firstValue(server.get(), "show fsync"), QStringLiteral("off"));
}

TEST_F(TestCluster, ARestartCutsOpenConnectionsAndTheServerThenTakesNewOnes)
{
    const QString cs = ado::pgtest::newDatabase();
    Link before = connectTo(cs);
    ASSERT_EQ(PQstatus(before.get()), CONNECTION_OK);
    ASSERT_EQ(firstValue(before.get(), "create table tblKept (ID int); insert into tblKept values (7)"), QString());

    ado::pgtest::restartServer();

    EXPECT_EQ(firstValue(before.get(), "select 1"), QStringLiteral("failed"));
    EXPECT_EQ(PQstatus(before.get()), CONNECTION_BAD);
    Link after = connectTo(cs);
    ASSERT_EQ(PQstatus(after.get()), CONNECTION_OK) << PQerrorMessage(after.get());
    EXPECT_EQ(firstValue(after.get(), "select ID from tblKept"), QStringLiteral("7"));
}

TEST_F(TestCluster, AForkedCopyUsesTheSameClusterAndItsDatabasesGoWithIt)
{
    const QString mine = ado::pgtest::newDatabase();
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        const QByteArray cs = ado::pgtest::newDatabase().toUtf8();
        (void)!write(pipeFds[1], cs.constData(), static_cast<size_t>(cs.size()));
        close(pipeFds[1]);
        std::exit(0); // as a program ends: the databases it made are dropped
    }
    close(pipeFds[1]);
    QByteArray got;
    char buf[512];
    for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;)
        got.append(buf, n);
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const QString theirs = QString::fromUtf8(got);
    EXPECT_EQ(valueOf(theirs, QStringLiteral("Host")), valueOf(mine, QStringLiteral("Host")));

    Link c = connectTo(mine);
    ASSERT_EQ(PQstatus(c.get()), CONNECTION_OK);
    const QByteArray count = QStringLiteral("select count(*) from pg_database where datname = '%1'")
                                 .arg(valueOf(theirs, QStringLiteral("Database")))
                                 .toUtf8();
    // A cluster of the program's own goes whole when the program ends; the shared one is
    // kept clean database by database.
    if (onSharedCluster)
        EXPECT_EQ(firstValue(c.get(), count.constData()), QStringLiteral("0"));
    // The parent's own database is not the child's to drop.
    EXPECT_EQ(firstValue(c.get(), "select 1"), QStringLiteral("1"));
}

// A forked copy that leaves by _exit, as the copies of a test that saves from several
// processes do, runs no clean-up of its own: the program drops what it made when it ends.
TEST_F(TestCluster, ADatabaseAForkedCopyMadeGoesWithTheProgramEvenWhenTheCopyLeavesByExit)
{
    if (qEnvironmentVariableIsSet("PGTEST_AS_PROGRAM")) {
        // This test run again as a program of its own: a copy makes a database, says its
        // name, and leaves by _exit; the program then ends as programs do. The program joins
        // the cluster first, as a test does that forks its copies.
        ado::pgtest::serverConnectionString();
        const pid_t child = fork();
        if (child == 0) {
            const QByteArray line = "made " + valueOf(ado::pgtest::newDatabase(), QStringLiteral("Database")).toUtf8() + "\n";
            (void)!write(1, line.constData(), static_cast<size_t>(line.size()));
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        return;
    }
    // On this program's cluster (the program it starts joins it), or the run's shared one.
    Link server = connectTo(ado::pgtest::serverConnectionString());
    ASSERT_EQ(PQstatus(server.get()), CONNECTION_OK);
    const QByteArray command = "PGTEST_AS_PROGRAM=1 /proc/" + QByteArray::number(getpid()) +
                               "/exe --gtest_filter=TestCluster.ADatabaseAForkedCopyMadeGoesWithTheProgramEvenWhenTheCopyLeavesByExit";
    FILE* program = popen(command.constData(), "r");
    ASSERT_NE(program, nullptr);
    QString made;
    char buf[512];
    while (fgets(buf, sizeof buf, program)) {
        const QString line = QString::fromUtf8(buf).trimmed();
        if (line.startsWith(QStringLiteral("made ")))
            made = line.mid(5);
    }
    EXPECT_EQ(pclose(program), 0);
    ASSERT_FALSE(made.isEmpty()) << "the copy made no database";
    EXPECT_EQ(firstValue(server.get(), QStringLiteral("select count(*) from pg_database where datname = '%1'").arg(made).toUtf8().constData()),
              QStringLiteral("0"))
        << "the database the copy made was left behind";
}

TEST_F(TestCluster, APreparedDatabaseIsMadeOnceForProgramsAskingAtOnceAndCopiedWhole)
{
    const QString name = QStringLiteral("prepared_%1").arg(getpid());
    ado::pgtest::serverConnectionString(); // the copies join this program's cluster
    // Four programs ask at once; each fill would add a row, so one row tells it ran once.
    std::vector<pid_t> children;
    for (int i = 0; i < 4; ++i) {
        const pid_t child = fork();
        if (child == 0) {
            try {
                ado::pgtest::preparedDatabase(name, [](const QString& cs) {
                    Link c = connectTo(cs);
                    firstValue(c.get(), "create table if not exists tblFills (ID serial); insert into tblFills default values");
                    usleep(100000);
                });
            } catch (...) {
                _exit(1);
            }
            _exit(0);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const QString copy = ado::pgtest::newDatabaseFrom(name);
    Link c = connectTo(copy);
    ASSERT_EQ(PQstatus(c.get()), CONNECTION_OK) << PQerrorMessage(c.get());
    EXPECT_EQ(firstValue(c.get(), "select count(*) from tblFills"), QStringLiteral("1"));
    // A fill that fails leaves no database behind, and the next program to ask makes it.
    const QString broken = name + QStringLiteral("_broken");
    EXPECT_THROW(ado::pgtest::preparedDatabase(broken, [](const QString&) { throw std::runtime_error("no"); }), std::runtime_error);
    Link server = connectTo(ado::pgtest::serverConnectionString());
    EXPECT_EQ(firstValue(server.get(), QStringLiteral("select count(*) from pg_database where datname like '%1%%'").arg(broken).toUtf8().constData()),
              QStringLiteral("0"));
}

// A program that connects to a database another made (its name read, not asked of the cluster)
// joins first: a restart another program asks for then waits until it has ended, and its
// connection works to the last statement.
TEST_F(TestCluster, AProgramThatOnlyJoinedHoldsARestartBackUntilItEnds)
{
    if (qEnvironmentVariableIsSet("PGTEST_JOINER")) {
        ado::pgtest::joinCluster();
        Link c = connectTo(qEnvironmentVariable("PGTEST_JOINER"));
        ASSERT_EQ(PQstatus(c.get()), CONNECTION_OK) << PQerrorMessage(c.get());
        std::printf("ready\n");
        std::fflush(stdout);
        // Until the test closes this end: meanwhile the test's restart is asked for.
        char none[64];
        while (std::fread(none, 1, sizeof none, stdin) > 0) {
        }
        std::printf("answered %s\n", qPrintable(firstValue(c.get(), "select 7")));
        std::fflush(stdout);
        return;
    }
    // On the run's shared cluster the restart would hold every other test program back until
    // all have ended; the program's own cluster shows the same hold.
    if (onSharedCluster)
        GTEST_SKIP() << "run on the program's own cluster";
    const QString cs = ado::pgtest::newDatabase();
    int toJoiner[2], fromJoiner[2];
    ASSERT_EQ(pipe(toJoiner), 0);
    ASSERT_EQ(pipe(fromJoiner), 0);
    const QByteArray self = "/proc/" + QByteArray::number(getpid()) + "/exe";
    const pid_t joiner = fork();
    if (joiner == 0) {
        dup2(toJoiner[0], 0);
        dup2(fromJoiner[1], 1);
        close(toJoiner[1]);
        close(fromJoiner[0]);
        qputenv("PGTEST_JOINER", cs.toUtf8());
        execl(self.constData(), self.constData(), "--gtest_filter=TestCluster.AProgramThatOnlyJoinedHoldsARestartBackUntilItEnds",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(toJoiner[0]);
    close(fromJoiner[1]);
    FILE* said = fdopen(fromJoiner[0], "r");
    ASSERT_NE(said, nullptr);
    const auto readLine = [&] {
        char buf[512];
        while (std::fgets(buf, sizeof buf, said)) {
            const QString line = QString::fromUtf8(buf).trimmed();
            if (line == QStringLiteral("ready") || line.startsWith(QStringLiteral("answered ")))
                return line.toStdString();
        }
        return std::string();
    };
    ASSERT_EQ(readLine(), "ready");
    // The restart is asked for while the joiner holds its connection; a restart that did not
    // wait would cut it within the second the joiner is kept waiting.
    std::thread restart([] { ado::pgtest::restartServer(); });
    sleep(1);
    close(toJoiner[1]);
    EXPECT_EQ(readLine(), "answered 7");
    // What the joiner still prints as it ends is read to the end: a pipe closed under it would
    // end it by its signal.
    for (char rest[512]; std::fgets(rest, sizeof rest, said);) {
    }
    fclose(said);
    int status = 0;
    waitpid(joiner, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    restart.join();
    Link after = connectTo(cs);
    EXPECT_EQ(PQstatus(after.get()), CONNECTION_OK) << PQerrorMessage(after.get());
}

} // namespace
