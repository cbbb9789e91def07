#include "prepared_file.h"

#include <ado/pgtest.h>
#include <db/database.h>

#include <QCryptographicHash>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <functional>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace db::testing {

QString buildKey()
{
    static const QString key = [] {
        QByteArray made;
        for (const QString& path : QString::fromUtf8(FENVARO_PREPARED_FROM).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            const QFileInfo library(path);
            if (!library.exists()) {
                made.clear();
                break;
            }
            made += path.toUtf8() + '@' + QByteArray::number(library.lastModified().toMSecsSinceEpoch()) + ':'
                    + QByteArray::number(library.size()) + '\n';
        }
        if (made.isEmpty()) {
            const QFileInfo program(QStringLiteral("/proc/self/exe"));
            made = program.canonicalFilePath().toUtf8() + '@' + QByteArray::number(program.lastModified().toMSecsSinceEpoch());
        }
        return QString::fromLatin1(QCryptographicHash::hash(made, QCryptographicHash::Sha1).toHex().left(16));
    }();
    return key;
}

QString keptFile(const QString& suffix, const std::function<void(ado::Connection&)>& fill)
{
    const QFileInfo program(QStringLiteral("/proc/self/exe"));
    const QString kept = program.canonicalPath() + QLatin1Char('/') + buildKey() + suffix;
    // Test programs started together wait for the one that makes it, rather than each
    // making one of its own.
    const int lock = open(QFile::encodeName(kept + QStringLiteral(".lock")).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock >= 0)
        while (flock(lock, LOCK_EX) != 0 && errno == EINTR) {
        }
    struct Unlock {
        int fd;
        ~Unlock()
        {
            if (fd >= 0)
                close(fd);
        }
    } unlock{lock};
    if (QFileInfo::exists(kept))
        return kept;
    // Made under a name of its own, then renamed: test programs started together each find
    // either no file or a whole one.
    QTemporaryDir work(program.canonicalPath() + QStringLiteral("/prepared-XXXXXX"));
    if (!work.isValid())
        return {};
    const QString made = work.filePath(QStringLiteral("prepared.db"));
    try {
        ado::Connection c;
        c.Open(QStringLiteral("Provider=SQLite;Data Source=") + made);
        fill(c);
        // Everything in the file itself, none of it left in the write-ahead log.
        c.ExecuteScript(QStringLiteral("PRAGMA journal_mode=DELETE"));
        c.Close();
    } catch (...) {
        return {};
    }
    if (std::rename(QFile::encodeName(made).constData(), QFile::encodeName(kept).constData()) != 0)
        return {};
    return kept;
}

QString preparedFile()
{
    static const QString file = keptFile(QStringLiteral(".prepared.db"), [](ado::Connection& c) { db::prepare(c); });
    return file;
}

QString newPreparedDatabase(bool server, const QString& path)
{
    if (server) {
        static const QString name = []() -> QString {
            return ado::pgtest::preparedDatabase(QStringLiteral("dbprepared_") + buildKey(), [](const QString& connection) {
                ado::Connection c;
                c.Open(connection);
                db::prepare(c);
                c.Close();
            });
        }();
        return ado::pgtest::newDatabaseFrom(name);
    }
    const QString prepared = preparedFile();
    if (!prepared.isEmpty() && !QFileInfo::exists(path))
        QFile::copy(prepared, path);
    return QStringLiteral("Provider=SQLite;Data Source=") + path;
}

void openPreparedFile(ado::Connection& conn, const QString& path)
{
    // Without a kept file db::prepare makes the database here, and meets the fault.
    conn.Open(newPreparedDatabase(false, path));
    db::prepare(conn);
}

} // namespace db::testing
