#include "pg_keys.h"

#include "../session_common.h"
#include "pg_values.h"

#include <algorithm>
#include <charconv>

namespace ado::provider::pg {

bool appendKeys(const PGresult* r, std::vector<std::int64_t>& keys)
{
    const int rows = PQntuples(r), nk = PQnfields(r);
    for (int row = 0; row < rows; ++row) {
        for (int k = 0; k < nk; ++k) {
            std::int64_t v = Keyset::kNoKey;
            if (!PQgetisnull(r, row, k)) {
                const char* p = PQgetvalue(r, row, k);
                std::from_chars(p, p + PQgetlength(r, row, k), v);
            }
            keys.push_back(v);
        }
        if (keys[keys.size() - static_cast<size_t>(nk)] == Keyset::kNoKey)
            return false;
    }
    return true;
}

ServerKeys::ServerKeys(Work&& work) : work_(std::move(work))
{
    thread_ = std::thread([this] { run(); });
    // The result stands as it is now: the reading connection's snapshot is taken before the
    // opening returns, so that what another workstation writes afterwards is not among it.
    std::unique_lock lock(m_);
    cv_.wait(lock, [this] { return ready_; });
}

ServerKeys::~ServerKeys()
{
    stop([this] {
        if (cancel_) {
            char why[256];
            PQcancel(cancel_, why, sizeof why);
        }
    });
}

void ServerKeys::run()
{
    std::vector<std::int64_t> rest;
    std::optional<RowStore> whole;
    std::optional<ErrorInfo> error;
    bool replaced = false;
    Link link;
    try {
        try {
            link = work_.links->take();
            {
                const std::lock_guard lock(m_);
                cancel_ = PQgetCancel(link.get());
            }
            // The keys and, should they not tell the rows apart, the rows: from one snapshot.
            pg::run(link.get(), "BEGIN ISOLATION LEVEL REPEATABLE READ; SELECT 1");
        } catch (...) {
            {
                const std::lock_guard lock(m_);
                ready_ = true;
            }
            cv_.notify_all();
            throw;
        }
        {
            std::unique_lock lock(m_);
            ready_ = true;
            cv_.notify_all();
            cv_.wait(lock, [this] { return wanted_ || stop_; });
        }
        if (!stop_)
            read(link.get(), rest, whole, replaced);
        if (stop_)
            error = ErrorInfo{hr::Fail, QStringLiteral("Operation was cancelled."), {}, {}, 0};
    } catch (const Error& e) {
        error = stop_ ? ErrorInfo{hr::Fail, QStringLiteral("Operation was cancelled."), {}, {}, 0} : e.info();
    } catch (const std::exception& e) {
        error = ErrorInfo{hr::Fail, QString::fromUtf8(e.what()), {}, {}, 0};
    }
    const bool keep = !stop_ && !error;
    deliver(std::move(rest), std::move(whole), std::move(error), replaced, [&] {
        if (cancel_)
            PQfreeCancel(cancel_);
        cancel_ = nullptr;
        // The snapshot is let go with the transaction; the connection serves the next reading.
        if (keep)
            work_.links->give(std::move(link));
        link.reset();
    });
}

void ServerKeys::read(PGconn* c, std::vector<std::int64_t>& rest, std::optional<RowStore>& whole, bool& replaced)
{
    const Result keys = query(c, QByteArray::fromStdString(work_.keySql));
    const size_t nk = work_.keyCount;
    bool keyed = appendKeys(keys.get(), rest);
    // The keys must begin with those already known; else a write came between, and these
    // keys, from the first, are the result's.
    const std::vector<std::int64_t>& first = work_.firstKeys;
    replaced = rest.size() < first.size() || !std::equal(first.begin(), first.end(), rest.begin());
    if (!replaced)
        rest.erase(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(first.size()));
    if (keyed) {
        std::vector<std::int64_t> all = replaced ? std::vector<std::int64_t>{} : first;
        all.insert(all.end(), rest.begin(), rest.end());
        keyed = distinctKeys(all, nk);
    }
    if (!keyed) {
        rest.clear();
        const Result rows = query(c, QByteArray::fromStdString(work_.sql));
        RowStore store;
        store.setColumnCount(static_cast<int>(work_.readAs.size()));
        appendRows(rows.get(), work_.readAs, store);
        whole = std::move(store);
    }
    pg::run(c, "COMMIT");
}

} // namespace ado::provider::pg
