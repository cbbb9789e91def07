#pragma once
// What every engine's session does alike: reading the stored date text, telling whether a
// result's keys tell its rows apart, and the tests' hooks into reading keys aside.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "ado/provider.h"

namespace ado::tsql {
struct Statement;
}

namespace ado::detail {
// Tells the tests following compiling (onCompileForTests) of a statement compiled; `size` -1
// for a text ending at its nul.
void compiling(const char* sql, int size);
}

namespace ado::provider {

// "exec Name a, b" found in a command text, as the call the connection makes.
Outcome procedureCallOf(const tsql::Statement& st);

// The stored ISO form: yyyy-MM-dd, optionally followed by HH:mm[:ss[.fff]]; `out` is
// milliseconds since 1970-01-01 00:00 of the same wall clock.
bool parseIsoDate(const unsigned char* p, int n, std::int64_t& out);

// The keys (nk values a row) tell every row from the others (a table joined in without its
// key would repeat them).
bool distinctKeys(const std::vector<std::int64_t>& keys, size_t nk);

// A keyset's rows are fetched by their first key, a page at a time: fetching a page reads
// every row that holds one of its first keys. A key is fit for it where that reads few rows
// beyond those wanted: at most this many for each row of the result, a page of kPage rows at a
// time. A key that tells the rows apart reads one; a header's key beside its lines about one;
// a store's key beside each of its items, or an item's beside each store holding it, would
// have every page read the rows of many others again: such a result is read whole instead.
constexpr double kMostRowsReadPerRow = 2.0;

// Of a result's key columns, keeps the first where it is fit for fetching the rows read so far,
// else puts first the one fit best. False when none is fit: the result is read whole.
bool putFetchKeyFirst(std::vector<int>& keyColumns, const RowStore& rows);

// The keys of every row, in the result's order (nk values a row, the fetch key first), tell
// the rows apart, and the first is fit for fetching them.
bool keysFitForFetching(const std::vector<std::int64_t>& keys, size_t nk);
// The same of `first` followed by `rest`.
bool keysFitForFetching(const std::vector<std::int64_t>& first, const std::vector<std::int64_t>& rest, size_t nk);

// Follows the keys of a result as they are read aside, in its order, and tells as soon as those
// read so far are unfit for fetching: a result that turns out not to be keyed is read whole
// once, not after every one of its keys (a store's items by the item read the whole result for
// its keys, found them unfit and read it all again). Looked at each time the keys double, from
// kFirstLook rows on, so that looking costs about twice one look at them all. A verdict from
// the first rows can only read a result whole that would have been keyed: never a wrong row.
class KeysWatch {
public:
    static constexpr size_t kFirstLook = 8 * Keyset::kPage;
    explicit KeysWatch(size_t nk) : nk_(nk) {}
    // `first` then `rest`: every key read so far, from the result's first row. False once they
    // are unfit.
    bool fitSoFar(const std::vector<std::int64_t>& first, const std::vector<std::int64_t>& rest);

private:
    size_t nk_;
    size_t nextLook_ = kFirstLook;
};

// The places [0, count) of a keyset's rows from `first` on, paired with their first keys and
// sorted by them, so that a row read back is placed by a search.
std::vector<std::pair<std::int64_t, int>> placesByFirstKey(const Keyset& ks, int first, int count);
// Appends a row no longer there (deleted by another copy since the keys were read): it keeps
// its key, so that a change of it is refused as a row not found.
void appendKeysOnly(RowStore& out, const Keyset& ks, const std::int64_t* key);

namespace hooks {
// Tests: a keyset's keys are read only when asked for.
extern std::atomic<bool> keysOnDemand;
// Tests: so many keys read on the opening connection instead of the engine's own measure.
extern std::atomic<int> keysReadHere;
// Tests: a write by another copy just before the rest of the keys are read aside.
extern std::function<void()> beforeReadingAside;
// Tests: the rows a reader aside has read, keys, rows read whole and rows read through alike.
extern std::atomic<long long> rowsReadAside;
// Tests: whether the embedded engine reads a large result that is read through once whole
// (1) or as a keyset past its first rows (0); -1: as its plan says.
extern std::atomic<int> readWhole;
// Tests: the times this thread waited for the server's answer (each a round trip).
extern thread_local long long serverRoundTrips;
} // namespace hooks

// The keys of a large result read on a thread of their own; what the reading gave waits here
// until the cursor needs it. An engine's reader derives from it, starts `thread_`, and ends
// its own destructor's work with stop().
class KeysAside : public KeyReader {
public:
    std::optional<RowStore> finish(std::vector<std::int64_t>& keys) override;
    bool firstKeysReplaced() const override { return replaced_; }

protected:
    KeysAside() : wanted_(!hooks::keysOnDemand) {}
    // Stops the reading: `interrupt` runs under the lock, then the thread is waited for.
    void stop(const std::function<void()>& interrupt);
    // The reading ended: `release` runs under the lock first (the engine's connection let go).
    void deliver(std::vector<std::int64_t>&& rest, std::optional<RowStore>&& whole, std::optional<ErrorInfo>&& error, bool replaced,
                 const std::function<void()>& release);

    std::mutex m_;
    std::condition_variable cv_;
    bool wanted_;       // under m_: the keys may be read
    bool done_ = false; // under m_, as are the four below until done_
    std::vector<std::int64_t> rest_;
    std::optional<RowStore> whole_;
    std::optional<ErrorInfo> error_;
    bool replaced_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace ado::provider
