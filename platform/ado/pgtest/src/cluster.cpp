#include "cluster.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace ado::pgtest::cluster {

namespace {

// The server refuses to run as root; as root its programs run as this user instead.
struct ServerUser {
    bool switchUser = false;
    uid_t uid = 0;
    gid_t gid = 0;
};

ServerUser serverUser()
{
    ServerUser u;
    if (geteuid() != 0)
        return u;
    QByteArray name = qgetenv("ADO_PGTEST_USER");
    if (name.isEmpty())
        name = "nobody";
    const passwd* pw = getpwnam(name.constData());
    if (!pw)
        throw std::runtime_error("running as root, and there is no user '" + name.toStdString() + "' to run the PostgreSQL server as");
    u.switchUser = true;
    u.uid = pw->pw_uid;
    u.gid = pw->pw_gid;
    return u;
}

void giveToServerUser(const QString& path)
{
    const ServerUser u = serverUser();
    if (u.switchUser && chown(QFile::encodeName(path).constData(), u.uid, u.gid) != 0)
        throw std::runtime_error("cannot give " + path.toStdString() + " to the server's user: " + std::strerror(errno));
}

// The environment of the server programs: ours without the PG* variables, which would point
// them at another cluster, and with English messages in UTF-8; `more` adds variables.
std::vector<std::string> serverEnvironment(const std::vector<std::string>& more = {})
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("PG", 0) == 0 || v.rfind("LC_", 0) == 0 || v.rfind("LANG=", 0) == 0 || v.rfind("GLIBC_TUNABLES=", 0) == 0)
            continue;
        env.push_back(v);
    }
    env.emplace_back("LC_ALL=C.UTF-8");
    env.insert(env.end(), more.begin(), more.end());
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> p;
    for (auto& s : strings)
        p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

// In a forked child, its standard files set: runs the program as the server's user. The
// server started through pg_ctl must hold none of the caller's other files or pipes.
[[noreturn]] void execAsServerUser(const ServerUser& user, std::vector<char*>& args, std::vector<char*>& envp)
{
    close_range(3, ~0U, 0);
    if (user.switchUser && (setgroups(0, nullptr) != 0 || setgid(user.gid) != 0 || setuid(user.uid) != 0))
        _exit(126);
    execve(args[0], args.data(), envp.data());
    _exit(127);
}

// Runs a program as the server's user, its output appended to `logFile` (or dropped), and
// answers its exit status. Everything the child needs is made before the fork: the caller
// may have threads.
int run(std::vector<std::string> argv, const QString& logFile, const std::vector<std::string>& moreEnvironment = {})
{
    const ServerUser user = serverUser();
    std::vector<std::string> env = serverEnvironment(moreEnvironment);
    std::vector<char*> args = pointers(argv);
    std::vector<char*> envp = pointers(env);
    const QByteArray out = logFile.isEmpty() ? QByteArray("/dev/null") : QFile::encodeName(logFile);
    const int outFd = open(out.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const int inFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (outFd < 0 || inFd < 0)
        throw std::runtime_error("cannot open " + out.toStdString() + ": " + std::strerror(errno));
    // The server's own programs write to the same log.
    if (user.switchUser && !logFile.isEmpty() && fchown(outFd, user.uid, user.gid) != 0)
        throw std::runtime_error("cannot give " + out.toStdString() + " to the server's user");
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(inFd, 0);
        dup2(outFd, 1);
        dup2(outFd, 2);
        execAsServerUser(user, args, envp);
    }
    close(outFd);
    close(inFd);
    if (pid < 0)
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

std::string program(const char* name)
{
    const QString dir = binDir();
    if (dir.isEmpty())
        throw std::runtime_error("the PostgreSQL server programs (initdb, pg_ctl) are not installed");
    return QFile::encodeName(dir + QLatin1Char('/') + QLatin1String(name)).toStdString();
}

std::string local(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The cluster's folder holds cluster.info (and the joiners' locks); the server's own files,
// its data, log and socket, are in the server folder, which info names.
QString infoFile(const QString& folder) { return folder + QStringLiteral("/cluster.info"); }
QString dataDir(const QString& server) { return server + QStringLiteral("/data"); }
QString serverLog(const QString& server) { return server + QStringLiteral("/server.log"); }
// Variables the server starts with, one a line; kept so that a restart starts it the same way.
QString serverEnvironmentFile(const QString& server) { return server + QStringLiteral("/server.environment"); }

QString lastLines(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = f.readAll();
    return QString::fromUtf8(all.right(2000));
}

void check(int status, const char* what, const QString& log)
{
    if (status != 0)
        throw std::runtime_error(std::string(what) + " failed (" + std::to_string(status) + "):\n" + lastLines(log).toStdString());
}

// Whether the server's user can work in `path` (a folder of root's own, /root for one, lets
// no other user through).
bool usableByServer(const QString& path)
{
    const ServerUser user = serverUser();
    if (!user.switchUser)
        return true;
    const QByteArray p = QFile::encodeName(path);
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(user.gid) != 0 || setuid(user.uid) != 0)
            _exit(2);
        _exit(access(p.constData(), R_OK | W_OK | X_OK) == 0 ? 0 : 1);
    }
    int status = 0;
    while (pid > 0 && waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Where the server keeps its files: the cluster's folder, unless the server's user cannot
// work there or the path is too long for a unix socket (about a hundred bytes; a folder deep
// in a build tree may be), and then a short folder of its own.
QString chooseServerFolder(const QString& folder)
{
    if (QFile::encodeName(folder).size() + 20 < 100 && usableByServer(folder))
        return folder;
    QByteArray pattern = "/tmp/adopg-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error(std::string("mkdtemp: ") + std::strerror(errno));
    const QString dir = QFile::decodeName(pattern);
    giveToServerUser(dir);
    return dir;
}

int freeLoopbackPort()
{
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    const bool ok = s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
                    && getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0;
    if (s >= 0)
        close(s);
    if (!ok)
        throw std::runtime_error("no free port on the loopback");
    return ntohs(a.sin_port);
}

QString quoted(const QString& value)
{
    QString v = value;
    v.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

void startServer(const QString& server)
{
    std::vector<std::string> more;
    QFile kept(serverEnvironmentFile(server));
    if (kept.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : kept.readAll().split('\n')) {
            if (!line.isEmpty())
                more.push_back(line.toStdString());
        }
    }
    check(run({program("pg_ctl"), "-D", local(dataDir(server)), "-l", local(serverLog(server)), "-w", "-t", "120", "-s", "start"},
              serverLog(server), more),
          "pg_ctl start", serverLog(server));
}

void stopServer(const QString& server, const char* mode)
{
    if (QFileInfo::exists(dataDir(server) + QStringLiteral("/postmaster.pid")))
        run({program("pg_ctl"), "-D", local(dataDir(server)), "-m", mode, "-w", "-t", "120", "-s", "stop"}, serverLog(server));
}

// The server folder cluster.info names (the cluster's folder when it names none).
QString serverFolderOf(const QString& folder)
{
    QFile f(infoFile(folder));
    if (!f.open(QIODevice::ReadOnly))
        return folder;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    return lines.size() > 2 && lines[2].startsWith(QLatin1Char('/')) ? lines[2] : folder;
}

} // namespace

QString binDir()
{
    const QString forced = qEnvironmentVariable("ADO_PGTEST_BIN");
    if (!forced.isEmpty())
        return QFileInfo::exists(forced + QStringLiteral("/pg_ctl")) ? forced : QString();
    // Debian keeps each major version apart; 15 is the one the program is made for, a later one
    // serves as well.
    QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versions.begin(), versions.end(), [](const QString& a, const QString& b) {
        const int va = a.toInt(), vb = b.toInt();
        return (va == 15) != (vb == 15) ? va == 15 : va > vb;
    });
    for (const QString& v : versions) {
        const QString dir = QStringLiteral("/usr/lib/postgresql/") + v + QStringLiteral("/bin");
        if (v.toInt() >= 15 && QFileInfo::exists(dir + QStringLiteral("/initdb")) && QFileInfo::exists(dir + QStringLiteral("/pg_ctl")))
            return dir;
    }
    return {};
}

Address start(const QString& folder, bool tcp)
{
    stop(folder);
    if (!QDir().mkpath(folder))
        throw std::runtime_error("cannot make " + folder.toStdString());
    giveToServerUser(folder);
    const QString server = chooseServerFolder(folder);

    Address a;
    a.host = tcp ? QStringLiteral("127.0.0.1") : server;
    a.port = tcp ? freeLoopbackPort() : 5432;
    // Written first, so that a start that fails half-way is still cleared away by stop().
    QSaveFile info(infoFile(folder));
    if (!info.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write " + info.fileName().toStdString());
    info.write(QStringLiteral("%1\n%2\n%3\n").arg(a.host).arg(a.port).arg(server).toUtf8());
    info.commit();

    const QString initLog = server + QStringLiteral("/initdb.log");
    check(run({program("initdb"), "-D", local(dataDir(server)), "-U", "postgres", "-A", "trust", "-E", "UTF8",
               "--locale=C.UTF-8", "--no-sync", "--no-instructions"},
              initLog),
          "initdb", initLog);

    // Nothing the tests write must outlive a crash: durability is traded for speed.
    QStringList settings = {
        QStringLiteral("listen_addresses = ") + quoted(tcp ? QStringLiteral("127.0.0.1") : QString()),
        QStringLiteral("port = %1").arg(a.port),
        QStringLiteral("unix_socket_directories = ") + quoted(server),
        QStringLiteral("fsync = off"),
        QStringLiteral("synchronous_commit = off"),
        QStringLiteral("full_page_writes = off"),
        QStringLiteral("wal_level = minimal"),
        QStringLiteral("max_wal_senders = 0"),
        QStringLiteral("max_connections = 400"),
        QStringLiteral("max_locks_per_transaction = 256"),
    };
    // Test databases live for a second; a benchmark's are measured as a server would run.
    if (!tcp) {
        settings << QStringLiteral("autovacuum = off");
        // Each test's connection is a new server process that plans the program's large views
        // afresh, allocating and freeing a great deal: with the C library's defaults the freed
        // memory goes back to the system and is faulted in again at the next statement, a third
        // of the server's time in the tests. Kept by the process instead, the same plans are made.
        QSaveFile environment(serverEnvironmentFile(server));
        if (!environment.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write " + environment.fileName().toStdString());
        environment.write("GLIBC_TUNABLES=glibc.malloc.mmap_threshold=268435456:glibc.malloc.trim_threshold=268435456:"
                          "glibc.malloc.top_pad=67108864\n");
        environment.commit();
    }
    QFile conf(dataDir(server) + QStringLiteral("/postgresql.conf"));
    if (!conf.open(QIODevice::Append))
        throw std::runtime_error("cannot write " + conf.fileName().toStdString());
    conf.write(QStringLiteral("\n# Test cluster\n%1\n").arg(settings.join(QLatin1Char('\n'))).toUtf8());
    conf.close();

    startServer(server);
    return a;
}

std::optional<Address> address(const QString& folder)
{
    QFile f(infoFile(folder));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    if (lines.size() < 2 || lines[1].toInt() <= 0)
        return std::nullopt;
    return Address{lines[0], lines[1].toInt()};
}

void restart(const QString& folder)
{
    const QString server = serverFolderOf(folder);
    stopServer(server, "fast");
    startServer(server);
}

void stop(const QString& folder)
{
    if (binDir().isEmpty() || !QFileInfo::exists(folder))
        return;
    const QString server = serverFolderOf(folder);
    stopServer(server, "immediate");
    if (server != folder)
        QDir(server).removeRecursively();
    QDir(folder).removeRecursively();
}

void stopWhenOrphaned(const QString& folder)
{
    // A watcher reads a pipe whose only writers are this process and its forks; when the last
    // of them ends, however it ends, the read sees the end and the watcher stops the cluster.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    const ServerUser user = serverUser();
    std::vector<std::string> argv = {"/bin/sh", "-c",
                                     "cat >/dev/null; \"$1\"/pg_ctl -D \"$2\"/data -m immediate -w -s stop; rm -rf \"$2\" \"$3\"",
                                     "sh", local(binDir()), local(serverFolderOf(folder)), local(folder)};
    std::vector<std::string> env = serverEnvironment();
    std::vector<char*> args = pointers(argv);
    std::vector<char*> envp = pointers(env);
    const int nullFd = open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t pid = fork();
    if (pid == 0) {
        setsid(); // a Ctrl-C meant for the tests must not stop the watcher before them
        dup2(fds[0], 0);
        dup2(nullFd, 1);
        dup2(nullFd, 2);
        execAsServerUser(user, args, envp);
    }
    close(fds[0]);
    close(nullFd);
    if (pid < 0) {
        close(fds[1]);
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    }
    // The write end stays open, unused, for the life of this process and its forks.
}

} // namespace ado::pgtest::cluster
