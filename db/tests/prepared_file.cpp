#include "prepared_file.h"

#include <db/database.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace db::testing {

QString preparedFile()
{
    static const QString file = []() -> QString {
        const QFileInfo program(QStringLiteral("/proc/self/exe"));
        const QString kept = program.canonicalFilePath() + QStringLiteral(".prepared.db");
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
        const QFileInfo keptInfo(kept);
        if (keptInfo.exists() && keptInfo.lastModified() >= QFileInfo(program.canonicalFilePath()).lastModified())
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
            db::prepare(c);
            // Everything in the file itself, none of it left in the write-ahead log.
            c.ExecuteScript(QStringLiteral("PRAGMA journal_mode=DELETE"));
            c.Close();
        } catch (...) {
            return {};
        }
        if (std::rename(QFile::encodeName(made).constData(), QFile::encodeName(kept).constData()) != 0)
            return {};
        return kept;
    }();
    return file;
}

void openPreparedFile(ado::Connection& conn, const QString& path)
{
    // Without a kept file the test's own db::prepare makes its database, and meets the fault.
    const QString prepared = preparedFile();
    if (!prepared.isEmpty() && !QFileInfo::exists(path))
        QFile::copy(prepared, path);
    conn.Open(QStringLiteral("Provider=SQLite;Data Source=") + path);
    db::prepare(conn);
}

} // namespace db::testing
