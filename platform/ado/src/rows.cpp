#include "internal.h"

#include <algorithm>

namespace ado::detail {

namespace {
constexpr int kPage = provider::Keyset::kPage;

size_t pagesFor(int rows) { return static_cast<size_t>((rows + kPage - 1) / kPage); }
} // namespace

void Rows::setAll(provider::RowStore&& rows)
{
    stream_.reset(); // a former stream's reading stops here
    base_ = 0;
    readWholeAgain_ = nullptr;
    all_ = std::move(rows);
    keyset_.reset();
    pages_.clear();
    fetched_ = provider::RowStore();
}

void Rows::setStream(provider::RowStore&& first, std::unique_ptr<provider::RowReader> more, ConnectionData* connection,
                     std::function<provider::Outcome()> readAgain)
{
    setAll(std::move(first));
    stream_ = std::move(more);
    readWholeAgain_ = std::move(readAgain);
    connection_ = connection;
}

// The next batch of a stream. A read-only stream lets go of the rows it read before, but the
// last few: a cursor reading on needs the row it stands on, and perhaps the one before.
void Rows::readMore() const
{
    if (!stream_)
        return;
    if (keepFew_ && all_.rowCount() > kStreamKept) {
        const int from = all_.rowCount() - kStreamKept;
        provider::RowStore kept;
        kept.setColumnCount(all_.columnCount());
        kept.reserveRows(kStreamKept);
        for (int r = from; r < all_.rowCount(); ++r)
            kept.appendRowFrom(all_, r);
        all_ = std::move(kept);
        base_ += from;
    }
    bool more = false;
    try {
        more = connection_->guarded([&] { return stream_->readMore(all_); });
    } catch (...) {
        stream_.reset(); // the result ends where its failure was met
        throw;
    }
    if (!more)
        stream_.reset();
}

// A row a stream let go is asked for (a cursor went back, or a clone began from the first):
// the result is read again, whole, and kept. Rows it no longer has read as Nulls, as a
// keyset's rows no longer there do.
void Rows::readAgain() const
{
    const int known = knownRows();
    provider::Outcome out = connection_->guarded([&] { return readWholeAgain_(); });
    if (!out.rows)
        connection_->raise(ErrorInfo{hr::Fail, QStringLiteral("The rows of the result cannot be read again."), {}, {}, 0});
    stream_.reset();
    base_ = 0;
    const int columns = all_.columnCount();
    all_ = std::move(out.rows->rows);
    const std::vector<vb::Variant> nulls(static_cast<size_t>(columns), vb::Variant(vb::Null));
    while (all_.rowCount() < known)
        all_.appendRow(nulls);
}

void Rows::setKeyset(provider::Keyset&& keyset, ConnectionData* connection)
{
    const int columns = static_cast<int>(keyset.columns.size());
    stream_.reset();
    base_ = 0;
    all_ = provider::RowStore();
    all_.setColumnCount(columns);
    keyset_.reset(); // a former keyset's reading stops here
    keyset_ = std::move(keyset);
    pages_.assign(pagesFor(keyset_->rowCount()), -1);
    if (keyset_->firstRows.rowCount() > 0) {
        fetched_ = std::move(keyset_->firstRows);
        // The first pages, read with the keys (with every key known, the last one too).
        const int rows = std::min(fetched_.rowCount(), keyset_->rowCount());
        const bool all = complete() && rows == keyset_->rowCount();
        for (size_t p = 0; p < pages_.size() && (static_cast<int>(p + 1) * kPage <= rows || (all && static_cast<int>(p) * kPage < rows)); ++p)
            pages_[p] = static_cast<int>(p) * kPage;
    } else {
        fetched_ = provider::RowStore();
        fetched_.setColumnCount(columns);
    }
    runEnd_ = 0;
    run_ = 0;
    connection_ = connection;
    keyset_->readOnly = keepFew_;
}

void Rows::finish() const
{
    if (complete())
        return;
    if (stream_) {
        // Every row from here on is kept: whatever needs them all (a count, the last row, a
        // filter) reads them once.
        try {
            while (connection_->guarded([&] { return stream_->readMore(all_); })) {
            }
        } catch (...) {
            stream_.reset();
            throw;
        }
        stream_.reset();
        return;
    }
    const int known = keyedRows();
    std::optional<provider::RowStore> whole = connection_->guarded([&] { return keyset_->rest->finish(keyset_->keys); });
    const bool replaced = keyset_->rest->firstKeysReplaced();
    keyset_->rest.reset();
    if (!whole) {
        if (replaced) {
            // The rows read at open are no longer the first: every page is fetched by key.
            pages_.assign(pagesFor(keyset_->rowCount()), -1);
            fetched_.setColumnCount(fetched_.columnCount());
            runEnd_ = 0;
            run_ = 0;
        } else {
            pages_.resize(pagesFor(keyset_->rowCount()), -1);
            completeShortPage(known);
        }
        return;
    }
    // The keys did not tell the rows apart: every row, read whole as they stood at open, and
    // the rows already read (perhaps edited through the cursor) kept as they are where they
    // are still those rows.
    provider::RowStore added = std::move(all_);
    all_ = std::move(*whole);
    for (size_t p = 0; p < pages_.size() && !replaced; ++p) {
        if (pages_[p] < 0)
            continue;
        const int first = static_cast<int>(p) * kPage;
        // A page fetched while it held the last keys known has no more rows than those.
        for (int r = first; r < std::min({first + kPage, known, all_.rowCount()}); ++r)
            all_.setRow(r, fetched_.row(pages_[p] + r - first));
    }
    for (int r = 0; r < added.rowCount(); ++r)
        all_.appendRowFrom(added, r);
    keyset_.reset();
    pages_.clear();
    fetched_ = provider::RowStore();
}

// The page that held the last keys known before the rest came was fetched with only their
// rows: those are copied to the end, as they were read (perhaps edited through the cursor),
// and the page's other rows fetched after them, so that the page stands whole in one run.
void Rows::completeShortPage(int known) const
{
    const auto page = static_cast<size_t>(known / kPage);
    if (known % kPage == 0 || page >= pages_.size() || pages_[page] < 0)
        return;
    const int end = std::min(static_cast<int>(page + 1) * kPage, keyedRows());
    if (end == known)
        return; // no key came to fill it: it is whole as it stands
    const int from = pages_[page], have = known - static_cast<int>(page) * kPage;
    pages_[page] = -1; // fetched again when asked for, should the rest not come
    const int at = fetched_.rowCount();
    for (int r = 0; r < have; ++r)
        fetched_.appendRowFrom(fetched_, from + r);
    auto& session = connection_->live();
    connection_->guarded([&] { session.fetch(*keyset_, known, end - known, fetched_); });
    pages_[page] = at;
}

// Fetches the page and, while a cursor keeps moving on, the pages after it: twice as many
// as the last time, up to a limit, and none already read.
void Rows::fetchFrom(size_t page) const
{
    const int keyed = keyedRows();
    const int want = page == runEnd_ && run_ > 0 ? std::min(run_ * 2, provider::Keyset::kMaxPages) : 1;
    size_t end = page + 1;
    while (end < pages_.size() && end < page + static_cast<size_t>(want) && pages_[end] < 0)
        ++end;
    const int first = static_cast<int>(page) * kPage;
    const int count = std::min(static_cast<int>(end - page) * kPage, keyed - first);
    if (keepFew_ && fetched_.rowCount() + count > kKeptRows) {
        // The rows fetched before are let go: a read-only result has nothing to keep of them.
        fetched_.setColumnCount(fetched_.columnCount());
        std::fill(pages_.begin(), pages_.end(), -1);
    }
    const int at = fetched_.rowCount();
    auto& session = connection_->live();
    connection_->guarded([&] { session.fetch(*keyset_, first, count, fetched_); });
    for (size_t p = page; p < end; ++p)
        pages_[p] = at + static_cast<int>(p - page) * kPage;
    runEnd_ = end;
    run_ = static_cast<int>(end - page);
}

void Rows::setAnswered(int row, const std::vector<std::pair<int, vb::Variant>>& values)
{
    const int r = row - keyedRows();
    std::vector<vb::Variant> stored = all_.row(r);
    for (const auto& [column, value] : values)
        stored[static_cast<size_t>(column)] = value;
    all_.setRow(r, stored);
}

void Rows::settleAnswers() const
{
    if (unanswered_ > 0 && answersFrom_)
        answersFrom_->guarded([&] { answersFrom_->live().settle(); });
}

std::pair<provider::RowStore*, int> Rows::locate(int row) const
{
    if (unanswered_ > 0)
        settleAnswers();
    if (!keyset_) {
        while (stream_ && row >= knownRows())
            readMore();
        if (row < base_)
            readAgain();
        return {&all_, row - base_};
    }
    if (row >= keyedRows() && !complete())
        finish();
    if (row >= keyedRows())
        return {&all_, row - keyedRows()};
    const auto page = static_cast<size_t>(row / kPage);
    if (pages_[page] < 0)
        fetchFrom(page);
    return {&fetched_, pages_[page] + row % kPage};
}

std::vector<vb::Variant> Rows::row(int row) const
{
    const auto [store, r] = locate(row);
    return store->row(r);
}

void Rows::setRow(int row, const std::vector<vb::Variant>& values)
{
    const auto [store, r] = locate(row);
    store->setRow(r, values);
}

void Rows::appendRow(const std::vector<vb::Variant>& values)
{
    finish(); // added rows follow every row of the keyset
    all_.appendRow(values);
}

provider::RowStore Rows::takeAll()
{
    finish();
    settleAnswers();
    if (!keyset_ && base_ > 0)
        readAgain();
    if (!keyset_)
        return std::move(all_);
    provider::RowStore out;
    out.setColumnCount(all_.columnCount());
    for (int r = 0, n = rowCount(); r < n; ++r) {
        const auto [store, i] = locate(r);
        out.appendRowFrom(*store, i);
    }
    return out;
}

} // namespace ado::detail
