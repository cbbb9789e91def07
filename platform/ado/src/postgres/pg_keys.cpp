#include "pg_keys.h"

#include "../session_common.h"
#include "pg_values.h"

#include <algorithm>
#include <charconv>
#include <chrono>

namespace ado::provider::pg {

namespace {
// Keys read aside in one round trip at most: the batches grow from the first look at them to
// this, so that a large result's keys come in a few round trips.
constexpr int kMostKeysAtATime = 65536;
} // namespace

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
    // The result stands as it is now: the reading connection's snapshot is taken before the
    // opening returns, so that what another workstation writes afterwards is not among it.
    // Taken here, on the opening thread, rather than waiting for the reader's to be scheduled.
    try {
        link_ = work_.links->take();
        cancel_ = PQgetCancel(link_.get());
        backend_ = PQbackendPID(link_.get());
        // The keys and, should they not tell the rows apart, the rows: from one snapshot.
        // No parallel plan: its workers start slowly on a busy server, and a reading stopped
        // meanwhile waits until they are gone.
        pg::run(link_.get(), "BEGIN ISOLATION LEVEL REPEATABLE READ; SET LOCAL max_parallel_workers_per_gather = 0; SELECT 1");
    } catch (const Error& e) {
        failed_ = e.info(); // told when the keys are asked for, as any failure of the reading
    }
    thread_ = std::thread([this] { run(); });
}

ServerKeys::~ServerKeys()
{
    // A cancel that reaches the server before the statement it means is lost: sent again
    // until the reading ends.
    std::unique_lock lock(m_);
    stop_ = true;
    cv_.notify_all();
    while (!done_) {
        if (cancel_ && !work_.links->cancel(backend_)) {
            char why[256];
            PQcancel(cancel_, why, sizeof why);
        }
        cv_.wait_for(lock, std::chrono::milliseconds(20), [this] { return done_; });
    }
    lock.unlock();
    stop([] {});
}

void ServerKeys::run()
{
    std::vector<std::int64_t> rest;
    std::optional<RowStore> whole;
    std::optional<ErrorInfo> error = failed_;
    bool replaced = false;
    try {
        if (!error) {
            {
                std::unique_lock lock(m_);
                cv_.wait(lock, [this] { return wanted_ || stop_; });
            }
            if (!stop_)
                read(link_.get(), rest, whole, replaced);
            if (stop_)
                error = ErrorInfo{hr::Fail, QStringLiteral("Operation was cancelled."), {}, {}, 0};
        }
    } catch (const Error& e) {
        error = stop_ ? ErrorInfo{hr::Fail, QStringLiteral("Operation was cancelled."), {}, {}, 0} : e.info();
    } catch (const std::exception& e) {
        error = ErrorInfo{hr::Fail, QString::fromUtf8(e.what()), {}, {}, 0};
    }
    deliver(std::move(rest), std::move(whole), std::move(error), replaced, [&] {
        if (cancel_)
            PQfreeCancel(cancel_);
        cancel_ = nullptr;
        backend_ = 0;
        // The snapshot is let go with the transaction; the connection serves the next reading,
        // a reading stopped or refused too. Under the lock: a stop asked for now finds the
        // statement over and sends no cancel that could reach the rollback.
        if (link_ && PQstatus(link_.get()) == CONNECTION_OK && pg::inTransaction(link_.get()))
            PQclear(PQexec(link_.get(), "ROLLBACK"));
        work_.links->give(std::move(link_));
        link_.reset();
    });
}

void ServerKeys::read(PGconn* c, std::vector<std::int64_t>& rest, std::optional<RowStore>& whole, bool& replaced)
{
    const size_t nk = work_.keyCount;
    const std::vector<std::int64_t>& first = work_.firstKeys;
    const std::vector<std::int64_t> none;
    // A batch at a time, so that the reading stops as soon as the keys read show the result
    // unfit for a keyset: its rows are read whole then, and the rest of its keys not at all.
    // The plan is the one for every row, not for the first few.
    pg::run(c, "SET LOCAL cursor_tuple_fraction = 1; DECLARE ado_keys NO SCROLL CURSOR FOR " + QByteArray::fromStdString(work_.keySql));
    KeysWatch watch(nk);
    bool keyed = true, known = false;
    for (int atATime = static_cast<int>(KeysWatch::kFirstLook);; atATime = std::min(atATime * 2, kMostKeysAtATime)) {
        if (stop_)
            return; // told as cancelled; the transaction ends with the reading
        const Result keys = query(c, "FETCH FORWARD " + QByteArray::number(atATime) + " FROM ado_keys");
        const int got = PQntuples(keys.get());
        hooks::rowsReadAside += got;
        keyed = appendKeys(keys.get(), rest) && keyed;
        if (!known && (rest.size() >= first.size() || got < atATime)) {
            // The keys must begin with those already known; else a write came between, and
            // these keys, from the first, are the result's.
            known = true;
            replaced = rest.size() < first.size() || !std::equal(first.begin(), first.end(), rest.begin());
            if (!replaced)
                rest.erase(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(first.size()));
        }
        if (known)
            keyed = keyed && watch.fitSoFar(replaced ? none : first, rest);
        if (got < atATime || (known && !keyed))
            break;
    }
    pg::run(c, "CLOSE ado_keys");
    keyed = keyed && keysFitForFetching(replaced ? none : first, rest, nk);
    if (!keyed) {
        rest.clear();
        const Result rows = query(c, QByteArray::fromStdString(work_.sql));
        hooks::rowsReadAside += PQntuples(rows.get());
        RowStore store;
        store.setColumnCount(static_cast<int>(work_.readAs.size()));
        appendRows(rows.get(), work_.readAs, store);
        whole = std::move(store);
    }
    pg::run(c, "COMMIT");
}

} // namespace ado::provider::pg
