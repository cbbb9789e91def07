#include <ado/pgtest.h>

#include "cluster.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

#include <libpq-fe.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace ado::pgtest {

namespace {

// The cluster this process uses. Every program using a cluster holds `use.lock` shared; a
// restart holds it alone, so that it cuts no other program's connections. `gate.lock` holds
// newcomers back while a restart waits for the others to finish.
struct Joined {
    QString folder;
    cluster::Address address;
    int useLock = -1;
    int gateLock = -1;
    bool own = false;
};

struct Created {
    pid_t by;
    QString name;
};

std::mutex& stateMutex()
{
    static std::mutex m;
    return m;
}

Joined* joined = nullptr;
std::vector<Created>* created = nullptr;

// The program this is, or the one it is a forked copy of. A copy leaves without running what a
// program runs when it ends (by _exit, so as not to run its parent's clean-up twice), so what
// it made would stay behind: its databases are named after the program, which drops them with
// its own.
const pid_t program = getpid();

void lockOrThrow(int fd, int op)
{
    while (flock(fd, op) != 0) {
        if (errno != EINTR)
            throw std::runtime_error(std::string("flock: ") + std::strerror(errno));
    }
}

int openLock(const QString& folder, const char* name)
{
    const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + QLatin1String(name));
    const int fd = open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        throw std::runtime_error("cannot open " + path.toStdString() + ": " + std::strerror(errno));
    return fd;
}

void dropCreated();

Joined& join()
{
    if (joined)
        return *joined;
    if (!available())
        throw std::runtime_error("the PostgreSQL server programs are not installed");
    auto j = std::make_unique<Joined>();
    const QString shared = qEnvironmentVariable("ADO_PGTEST_CLUSTER");
    std::optional<cluster::Address> a;
    if (!shared.isEmpty())
        a = cluster::address(shared);
    if (a) {
        j->folder = shared;
        j->address = *a;
    } else {
        if (!shared.isEmpty())
            qWarning("no test cluster in %s; starting one of this program's own", qPrintable(shared));
        QByteArray pattern = QFile::encodeName(QDir::tempPath() + QStringLiteral("/ado-pgtest-XXXXXX"));
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error(std::string("mkdtemp: ") + std::strerror(errno));
        j->folder = QFile::decodeName(pattern);
        j->own = true;
        try {
            j->address = cluster::start(j->folder, qEnvironmentVariableIsSet("ADO_PGTEST_TCP"));
        } catch (...) {
            cluster::stop(j->folder);
            throw;
        }
        cluster::stopWhenOrphaned(j->folder);
        // Copies this program starts use its cluster.
        qputenv("ADO_PGTEST_CLUSTER", QFile::encodeName(j->folder));
    }
    j->useLock = openLock(j->folder, "use.lock");
    j->gateLock = openLock(j->folder, "gate.lock");
    // A program started by one that holds the cluster joins past the gate: a restart queued
    // there waits for its starter to let go, and its starter may be waiting for it, so
    // queueing behind that restart would hold all three for ever. While the starter holds
    // its share no restart can begin, so the cluster is up.
    bool holderStartedMe = false;
    const QByteArray holder = qgetenv("ADO_PGTEST_HOLDER");
    if (!holder.isEmpty()) {
        const pid_t pid = static_cast<pid_t>(holder.toLongLong());
        holderStartedMe = pid > 0 && pid != getpid() && kill(pid, 0) == 0;
    }
    if (!holderStartedMe)
        lockOrThrow(j->gateLock, LOCK_EX);
    lockOrThrow(j->useLock, LOCK_SH);
    if (!holderStartedMe)
        lockOrThrow(j->gateLock, LOCK_UN);
    qputenv("ADO_PGTEST_HOLDER", QByteArray::number(static_cast<long long>(getpid())));
    joined = j.release();
    // Registered once joined, before any copy is forked, so that the program drops its
    // copies' databases even when it made none itself.
    if (!created) {
        created = new std::vector<Created>;
        std::atexit(dropCreated);
    }
    return *joined;
}

QString connectionString(const Joined& j, const QString& database)
{
    return QStringLiteral("Provider=PostgreSQL;Host=%1;Port=%2;Database=%3;User ID=postgres;Password=")
        .arg(j.address.host)
        .arg(j.address.port)
        .arg(database);
}

// Runs one statement on the maintenance database; answers how many rows it gave, and their
// first values in `values` when given.
int maintenance(const Joined& j, const QString& sql, QStringList* values = nullptr)
{
    const QByteArray info = QStringLiteral("host='%1' port=%2 dbname=postgres user=postgres connect_timeout=60")
                                .arg(j.address.host)
                                .arg(j.address.port)
                                .toUtf8();
    PGconn* c = PQconnectdb(info.constData());
    if (PQstatus(c) != CONNECTION_OK) {
        const std::string why = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error("cannot reach the test cluster: " + why);
    }
    // "does not exist, skipping" and the like are no news to a test's output.
    PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
    PGresult* r = PQexec(c, sql.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(r);
    const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    const int rows = status == PGRES_TUPLES_OK ? PQntuples(r) : 0;
    for (int row = 0; values && row < rows; ++row)
        values->append(QString::fromUtf8(PQgetvalue(r, row, 0)));
    const std::string why = ok ? std::string() : PQresultErrorMessage(r);
    PQclear(r);
    PQfinish(c);
    if (!ok)
        throw std::runtime_error(sql.toStdString() + ": " + why);
    return rows;
}

// The databases a test made go when its program ends; a cluster of the program's own goes
// whole, and a killed program's are removed with the shared cluster at the end of the run.
void dropCreated()
{
    std::lock_guard lock(stateMutex());
    if (!joined || joined->own || !created)
        return;
    QStringList mine;
    for (const Created& c : *created) {
        if (c.by == getpid())
            mine.append(c.name);
    }
    try {
        if (getpid() == program) // and what its forked copies made
            maintenance(*joined, QStringLiteral("select datname from pg_database where datname like 't%1\\_%' and not datname = any('{%2}')")
                                     .arg(program)
                                     .arg(mine.join(QLatin1Char(','))),
                        &mine);
    } catch (const std::exception&) {
    }
    for (const QString& name : mine) {
        try {
            maintenance(*joined, QStringLiteral("drop database if exists \"%1\" with (force)").arg(name));
            // The roles a test made for its database alone (named after it) go with it.
            maintenance(*joined, QStringLiteral("do $r$ declare r record; begin "
                                                "for r in select rolname from pg_roles where rolname like '%1\\_%' loop "
                                                "execute format('drop role %I', r.rolname); end loop; end $r$")
                                     .arg(name));
        } catch (const std::exception&) {
        }
    }
}

} // namespace

bool available()
{
    return !cluster::binDir().isEmpty();
}

QString newDatabase()
{
    return newDatabaseFrom(QString());
}

QString newDatabaseFrom(const QString& templateName)
{
    std::lock_guard lock(stateMutex());
    const Joined& j = join();
    static std::atomic<int> counter = 0;
    const QString name = QStringLiteral("t%1_%2_%3_%4")
                             .arg(program)
                             .arg(getpid())
                             .arg(++counter)
                             .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    QString sql = QStringLiteral("create database \"%1\" strategy file_copy").arg(name);
    if (!templateName.isEmpty())
        sql += QStringLiteral(" template \"%1\"").arg(templateName);
    maintenance(j, sql);
    created->push_back({getpid(), name});
    return connectionString(j, name);
}

QString preparedDatabase(const QString& name, const std::function<void(const QString&)>& fill)
{
    Joined* j;
    {
        std::lock_guard lock(stateMutex());
        j = &join();
    }
    const QString exists = QStringLiteral("select 1 from pg_database where datname='%1'").arg(name);
    if (maintenance(*j, exists) > 0)
        return name;
    // One program makes it while the others wait on the lock, then find it made.
    const int fd = openLock(j->folder, "prepare.lock");
    lockOrThrow(fd, LOCK_EX);
    struct Unlock {
        int fd;
        ~Unlock()
        {
            flock(fd, LOCK_UN);
            close(fd);
        }
    } unlock{fd};
    if (maintenance(*j, exists) > 0)
        return name;
    // Filled under a name of its own, then renamed: a copy is only ever made of a whole one.
    const QString part = name + QStringLiteral("_part");
    maintenance(*j, QStringLiteral("drop database if exists \"%1\" with (force)").arg(part));
    maintenance(*j, QStringLiteral("create database \"%1\" strategy file_copy").arg(part));
    try {
        fill(connectionString(*j, part));
    } catch (...) {
        try {
            maintenance(*j, QStringLiteral("drop database if exists \"%1\" with (force)").arg(part));
        } catch (...) {
        }
        throw;
    }
    // A connection the fill left (a reader thread still closing) would hold the rename back.
    maintenance(*j, QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity where datname='%1'").arg(part));
    maintenance(*j, QStringLiteral("alter database \"%1\" rename to \"%2\"").arg(part, name));
    return name;
}

QString serverConnectionString()
{
    std::lock_guard lock(stateMutex());
    return connectionString(join(), QStringLiteral("postgres"));
}

void joinCluster()
{
    std::lock_guard lock(stateMutex());
    join();
}

void restartServer()
{
    std::lock_guard lock(stateMutex());
    Joined& j = join();
    // Let go first, then queue at the gate: two programs restarting at once then take turns
    // rather than each waiting for the other's shared hold.
    lockOrThrow(j.useLock, LOCK_UN);
    lockOrThrow(j.gateLock, LOCK_EX);
    lockOrThrow(j.useLock, LOCK_EX);
    std::exception_ptr failed;
    try {
        cluster::restart(j.folder);
    } catch (...) {
        failed = std::current_exception();
    }
    lockOrThrow(j.useLock, LOCK_SH);
    lockOrThrow(j.gateLock, LOCK_UN);
    if (failed)
        std::rethrow_exception(failed);
}

} // namespace ado::pgtest
