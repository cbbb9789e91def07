#pragma once

#include <QByteArray>
#include <QHash>

#include <memory>
#include <mutex>

struct sqlite3;

namespace ado::sqlite {

// A digest of the schema a connection sees: every table, view, index and trigger of the file,
// with the tables and views of the connection's own temporary schema (which come first when a
// name is looked up). Connections that see the same schema get the same digest.
QByteArray schemaDigest(sqlite3* db);

// What a connection works out from the schema alone, kept for the next connection that sees
// the same schema. Opening a connection had asked the engine again about every table and view
// (each view compiled to learn its columns' types), though every connection of a program sees
// the same schema; a schema changed since gets a digest, and so an entry, of its own.
template <class T>
class KeptPerSchema {
public:
    std::shared_ptr<const T> find(const QByteArray& digest)
    {
        std::lock_guard lock(m_);
        return kept_.value(digest);
    }

    void keep(const QByteArray& digest, std::shared_ptr<const T> what)
    {
        std::lock_guard lock(m_);
        // A program (or a test) that changes its schema again and again keeps the latest few.
        if (kept_.size() >= kMost)
            kept_.clear();
        kept_.insert(digest, std::move(what));
    }

private:
    static constexpr qsizetype kMost = 16;
    std::mutex m_;
    QHash<QByteArray, std::shared_ptr<const T>> kept_;
};

} // namespace ado::sqlite
