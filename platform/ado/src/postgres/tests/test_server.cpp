/*
 * Runs a throwaway PostgreSQL server for the tests. The first call to newDatabase or restartServer
 * builds the one static Cluster, which creates the data folder with initdb and starts the server;
 * later calls share it, and its destructor stops the server at program exit. serverAvailable
 * touches no cluster, so a test can ask it first.
 */
#include "test_server.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <libpq-fe.h>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace ado::pgsessiontest {

namespace {

const QString kBin = QStringLiteral("/usr/lib/postgresql/15/bin/");

// Runs one of the server's programs, as "nobody" when this process is root (the server
// refuses to run as root).
void runTool(const QString& tool, const QStringList& args)
{
    QProcess p;
    if (geteuid() == 0)
        p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"), kBin + tool} + args);
    else
        p.start(kBin + tool, args);
    // waitForFinished is false after two minutes and also when the program could not be started,
    // so either ends in the exception.
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        throw std::runtime_error((tool + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAllStandardError())).toStdString());
}

struct Cluster {
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/pgsession-XXXXXX")};
    int port = 0;
    int databases = 0;

    Cluster()
    {
        // The temporary folder belongs to root and is closed to others, so nobody must own it
        // before initdb can create data inside.
        if (geteuid() == 0)
            QProcess::execute(QStringLiteral("chown"), {QStringLiteral("nobody"), dir.path()});
        runTool(QStringLiteral("initdb"), {QStringLiteral("-D"), data(), QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-A"),
                                           QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8")});
        // No TCP port is opened: the number goes into the name of the socket file in the cluster's
        // own folder. Process id 45000 gives 25000.
        port = 20000 + static_cast<int>(getpid() % 20000);
        start();
    }
    ~Cluster()
    {
        // An exception leaving a destructor would end the program.
        try {
            runTool(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), data(), QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("stop")});
        } catch (...) {
        }
    }
    QString data() const { return dir.path() + QStringLiteral("/data"); }
    void start()
    {
        runTool(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), data(), QStringLiteral("-w"), QStringLiteral("-l"), dir.path() + QStringLiteral("/log"),
                                           QStringLiteral("-o"),
                                           QStringLiteral("-k %1 -p %2 -c listen_addresses='' -c fsync=off -c max_connections=200").arg(dir.path()).arg(port),
                                           QStringLiteral("start")});
    }
    // Fast mode disconnects open sessions instead of waiting for them, and -w returns once the
    // server is down, so start can follow at once.
    void stop() { runTool(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), data(), QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("stop")}); }
    QString connectionString(const QString& db) const
    {
        return QStringLiteral("Provider=PostgreSQL;Host=%1;Port=%2;Database=%3;User ID=postgres;Password=").arg(dir.path()).arg(port).arg(db);
    }
};

Cluster& cluster()
{
    static Cluster c;
    return c;
}

} // namespace

bool serverAvailable()
{
    return QFile::exists(kBin + QStringLiteral("postgres"));
}

QString newDatabase()
{
    Cluster& c = cluster();
    const QString name = QStringLiteral("t%1").arg(++c.databases);
    const QByteArray info = QStringLiteral("host=%1 port=%2 dbname=postgres user=postgres").arg(c.dir.path()).arg(c.port).toUtf8();
    PGconn* conn = PQconnectdb(info.constData());
    // After a failed connect PQexec returns null, which PQresultStatus reports as a fatal error,
    // so both failures take the same path.
    PGresult* r = PQexec(conn, ("CREATE DATABASE " + name).toUtf8().constData());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    // Copied now because the message belongs to the connection, which PQfinish frees.
    const QString why = QString::fromUtf8(PQerrorMessage(conn));
    PQclear(r);
    PQfinish(conn);
    if (!ok)
        throw std::runtime_error(why.toStdString());
    return c.connectionString(name);
}

void restartServer()
{
    cluster().stop();
    cluster().start();
}

} // namespace ado::pgsessiontest
