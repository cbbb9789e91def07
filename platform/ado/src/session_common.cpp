#include "session_common.h"

#include "ado/testing.h"

#include <tsql.h>

#include <QDate>
#include <QTime>
#include <algorithm>

namespace ado::provider {

bool parseIsoDate(const unsigned char* p, int n, std::int64_t& out)
{
    auto digits = [&](int at, int count, int& v) {
        v = 0;
        for (int k = 0; k < count; ++k) {
            if (at + k >= n || p[at + k] < '0' || p[at + k] > '9')
                return false;
            v = v * 10 + (p[at + k] - '0');
        }
        return true;
    };
    int y, mo, d, h = 0, mi = 0, s = 0, ms = 0;
    if (n < 10 || !digits(0, 4, y) || p[4] != '-' || !digits(5, 2, mo) || p[7] != '-' || !digits(8, 2, d))
        return false;
    if (n > 10) {
        if ((p[10] != ' ' && p[10] != 'T') || n < 16 || !digits(11, 2, h) || p[13] != ':' || !digits(14, 2, mi))
            return false;
        if (n > 16) {
            if (p[16] != ':' || n < 19 || !digits(17, 2, s))
                return false;
            if (n > 19) {
                if (p[19] != '.')
                    return false;
                int v = 0, k = 20;
                for (; k < n && k < 23; ++k) {
                    if (p[k] < '0' || p[k] > '9')
                        return false;
                    v = v * 10 + (p[k] - '0');
                }
                for (int pad = k; pad < 23; ++pad)
                    v *= 10;
                ms = v;
            }
        }
    }
    const QDate date(y, mo, d);
    const QTime time(h, mi, s, ms);
    if (!date.isValid() || !time.isValid())
        return false;
    out = (date.toJulianDay() - 2440588) * 86400000LL + time.msecsSinceStartOfDay();
    return true;
}

namespace {

// The keys of a result's rows held in two parts, one after the other (those read at open, then
// those read aside), looked at as one without copying them: a key of millions of rows was
// copied whole at every look.
class KeyRows {
public:
    KeyRows(const std::vector<std::int64_t>& first, const std::vector<std::int64_t>& rest, size_t nk)
        : first_(first.data()), firstRows_(first.size() / nk), rest_(rest.data()), rows_((first.size() + rest.size()) / nk), nk_(nk)
    {
    }
    size_t rows() const { return rows_; }
    // Row r's nk keys, side by side.
    const std::int64_t* row(size_t r) const { return r < firstRows_ ? first_ + r * nk_ : rest_ + (r - firstRows_) * nk_; }

private:
    const std::int64_t* first_;
    size_t firstRows_;
    const std::int64_t* rest_;
    size_t rows_;
    size_t nk_;
};

bool distinctKeys(const KeyRows& keys, size_t nk)
{
    const size_t rows = keys.rows();
    // Keys that rise from row to row (a result in the order of its key, as most are) are
    // distinct without sorting them.
    bool rising = true;
    for (size_t r = 1; r < rows && rising; ++r) {
        const std::int64_t *before = keys.row(r - 1), *at = keys.row(r);
        rising = std::lexicographical_compare(before, before + nk, at, at + nk);
    }
    if (rising)
        return true;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> hashes(rows);
    for (size_t r = 0; r < rows; ++r) {
        const std::int64_t* at = keys.row(r);
        std::uint64_t h = 0x9e3779b97f4a7c15ULL;
        for (size_t k = 0; k < nk; ++k) {
            h ^= static_cast<std::uint64_t>(at[k]) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
            h *= 0xff51afd7ed558ccdULL;
        }
        hashes[r] = {h, static_cast<std::uint32_t>(r)};
    }
    std::sort(hashes.begin(), hashes.end());
    for (size_t i = 1; i < rows; ++i)
        if (hashes[i].first == hashes[i - 1].first) {
            const std::int64_t *a = keys.row(hashes[i].second), *b = keys.row(hashes[i - 1].second);
            if (std::equal(a, a + nk, b))
                return false;
        }
    return true;
}

} // namespace

bool distinctKeys(const std::vector<std::int64_t>& keys, size_t nk) { return distinctKeys(KeyRows(keys, {}, nk), nk); }

namespace {

// How a result whose pages of `pageRows` rows are fetched by a key (valueAt(i): row i's) reads
// its rows: a value's rows are read once for every page that holds one of them.
struct Fetching {
    double readPerRow = 0; // rows read for each row of the result
    size_t values = 0;     // the key's values
};

template <class ValueAt>
Fetching fetchingBy(size_t rows, size_t pageRows, ValueAt valueAt)
{
    Fetching f;
    if (rows == 0)
        return f;
    std::vector<std::pair<std::int64_t, std::int64_t>> placed(rows); // value, page
    for (size_t i = 0; i < rows; ++i)
        placed[i] = {valueAt(i), static_cast<std::int64_t>(i / pageRows)};
    std::sort(placed.begin(), placed.end());
    double read = 0;
    for (size_t first = 0; first < rows; ++f.values) {
        size_t end = first, pages = 0;
        for (; end < rows && placed[end].first == placed[first].first; ++end)
            pages += end == first || placed[end].second != placed[end - 1].second;
        read += static_cast<double>(end - first) * static_cast<double>(pages);
        first = end;
    }
    f.readPerRow = read / static_cast<double>(rows);
    return f;
}

} // namespace

bool putFetchKeyFirst(std::vector<int>& keyColumns, const RowStore& rows)
{
    // The rows read so far stand for the whole result: cut into ten pages, a key that would
    // read the rows of other pages again shows it there already (a store's first items fill
    // its pages; an item's stores, a store's items in the order of the items, stand apart).
    const size_t n = static_cast<size_t>(rows.rowCount());
    const size_t pageRows = std::max<size_t>(1, n / 10);
    int best = -1;
    Fetching fewest;
    for (size_t k = 0; k < keyColumns.size(); ++k) {
        std::vector<std::int64_t> values(n);
        bool nulls = false;
        for (size_t r = 0; r < n && !nulls; ++r) {
            const vb::Variant v = rows.value(static_cast<int>(r), keyColumns[k]);
            nulls = v.isNull(); // rows are fetched by their first key: it must be there
            values[r] = nulls ? 0 : static_cast<std::int64_t>(v.toLongLong());
        }
        if (nulls)
            continue;
        const Fetching f = fetchingBy(n, pageRows, [&](size_t i) { return values[i]; });
        if (f.readPerRow > kMostRowsReadPerRow)
            continue;
        // The first key stays where it is fit: a later one may be Null past the rows read (a
        // line's key beside its header's, where a header has none).
        if (k == 0)
            return true;
        if (best < 0 || f.readPerRow < fewest.readPerRow || (f.readPerRow == fewest.readPerRow && f.values > fewest.values)) {
            best = static_cast<int>(k);
            fewest = f;
        }
    }
    if (best < 0)
        return false;
    std::rotate(keyColumns.begin(), keyColumns.begin() + best, keyColumns.begin() + best + 1);
    return true;
}

namespace {

bool keysFitForFetching(const KeyRows& keys, size_t nk)
{
    // A lone key that tells the rows apart reads each row once.
    return distinctKeys(keys, nk)
        && (nk == 1 || fetchingBy(keys.rows(), Keyset::kPage, [&](size_t i) { return keys.row(i)[0]; }).readPerRow <= kMostRowsReadPerRow);
}

} // namespace

bool keysFitForFetching(const std::vector<std::int64_t>& keys, size_t nk) { return keysFitForFetching(KeyRows(keys, {}, nk), nk); }

bool keysFitForFetching(const std::vector<std::int64_t>& first, const std::vector<std::int64_t>& rest, size_t nk)
{
    return keysFitForFetching(KeyRows(first, rest, nk), nk);
}

bool KeysWatch::fitSoFar(const std::vector<std::int64_t>& first, const std::vector<std::int64_t>& rest)
{
    const size_t rows = (first.size() + rest.size()) / nk_;
    if (rows < nextLook_)
        return true;
    while (nextLook_ <= rows)
        nextLook_ *= 2;
    return keysFitForFetching(first, rest, nk_);
}

Outcome procedureCallOf(const tsql::Statement& st)
{
    Outcome out;
    ProcedureCall call;
    call.name = st.procedure;
    for (const auto& a : st.args) {
        switch (a.type) {
        case tsql::ExecArg::Type::Null:
            call.args.emplace_back(vb::Null);
            break;
        case tsql::ExecArg::Type::Number: {
            bool ok = false;
            const long long i = a.text.toLongLong(&ok);
            if (ok)
                call.args.emplace_back(i);
            else
                call.args.emplace_back(a.text.toDouble());
            break;
        }
        case tsql::ExecArg::Type::Text:
            call.args.emplace_back(a.text);
            break;
        }
    }
    out.call = std::move(call);
    return out;
}

std::vector<std::pair<std::int64_t, int>> placesByFirstKey(const Keyset& ks, int first, int count)
{
    const size_t nk = ks.keyColumns.size();
    const std::int64_t* keys = &ks.keys[static_cast<size_t>(first) * nk];
    std::vector<std::pair<std::int64_t, int>> wanted(static_cast<size_t>(count));
    for (int p = 0; p < count; ++p)
        wanted[static_cast<size_t>(p)] = {keys[static_cast<size_t>(p) * nk], p};
    std::sort(wanted.begin(), wanted.end());
    return wanted;
}

void appendKeysOnly(RowStore& out, const Keyset& ks, const std::int64_t* key)
{
    for (int i = 0, ncol = static_cast<int>(ks.columns.size()); i < ncol; ++i) {
        const auto it = std::find(ks.keyColumns.begin(), ks.keyColumns.end(), i);
        if (it == ks.keyColumns.end() || key[it - ks.keyColumns.begin()] == Keyset::kNoKey)
            out.addNull();
        else
            out.addLong(key[it - ks.keyColumns.begin()]);
    }
}

std::optional<RowStore> KeysAside::finish(std::vector<std::int64_t>& keys)
{
    {
        std::unique_lock lock(m_);
        wanted_ = true;
        cv_.notify_all();
        cv_.wait(lock, [this] { return done_; });
    }
    if (thread_.joinable())
        thread_.join();
    if (error_)
        throw Error(*error_);
    if (replaced_)
        keys.clear();
    if (keys.empty())
        keys.swap(rest_);
    else
        keys.insert(keys.end(), rest_.begin(), rest_.end());
    rest_ = {};
    return std::move(whole_);
}

void KeysAside::stop(const std::function<void()>& interrupt)
{
    {
        const std::lock_guard lock(m_);
        stop_ = true;
        interrupt();
    }
    cv_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void KeysAside::deliver(std::vector<std::int64_t>&& rest, std::optional<RowStore>&& whole, std::optional<ErrorInfo>&& error, bool replaced,
                        const std::function<void()>& release)
{
    {
        const std::lock_guard lock(m_);
        release();
        rest_ = std::move(rest);
        whole_ = std::move(whole);
        error_ = std::move(error);
        replaced_ = replaced;
        done_ = true;
    }
    cv_.notify_all();
}

namespace hooks {
std::atomic<bool> keysOnDemand{false};
std::atomic<int> keysReadHere{0};
std::function<void()> beforeReadingAside;
std::atomic<int> readWhole{-1};
std::atomic<long long> rowsReadAside{0};
thread_local long long serverRoundTrips = 0;
} // namespace hooks

} // namespace ado::provider

namespace ado {

void readKeysOnDemandForTests(bool onDemand)
{
    provider::hooks::keysOnDemand = onDemand;
}

void beforeReadingKeysAsideForTests(std::function<void()> write)
{
    provider::hooks::beforeReadingAside = std::move(write);
}

void readKeysHereForTests(int keys)
{
    provider::hooks::keysReadHere = keys;
}

void readWholeForTests(int whole)
{
    provider::hooks::readWhole = whole;
}

long long rowsReadAsideForTests()
{
    return provider::hooks::rowsReadAside;
}

long long serverRoundTripsForTests()
{
    return provider::hooks::serverRoundTrips;
}

} // namespace ado
