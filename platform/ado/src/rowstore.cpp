// Compact rows. A result of 10,000 rows would otherwise take a heap block per row and per
// text; here it takes two buffers, and the buffers of a closed result serve the next one, so
// that opening the same list again does not touch fresh memory.

#include "ado/provider.h"

#include <QStringDecoder>
#include <algorithm>
#include <cstring>

namespace ado::provider {

namespace {

// Buffers given back by closed results, kept for the next ones on the same thread.
template <class T>
struct Pool {
    static constexpr size_t kKeep = 2;
    static constexpr size_t kMaxBytes = 16u << 20; // a few lists' worth, never a large report
    std::vector<std::vector<T>> free;

    std::vector<T> take()
    {
        if (free.empty())
            return {};
        std::vector<T> v = std::move(free.back());
        free.pop_back();
        return v;
    }

    void give(std::vector<T>&& v)
    {
        if (v.capacity() == 0 || v.capacity() * sizeof(T) > kMaxBytes || free.size() >= kKeep)
            return;
        v.clear();
        free.push_back(std::move(v));
    }
};

// A result that outlives its thread's pool (one held in a static object at exit) frees its
// buffers itself: the flag, being trivially destructible, can still be read then.
template <class T>
bool& poolGone()
{
    thread_local bool gone = false;
    return gone;
}

template <class T>
struct PoolHolder {
    Pool<T> pool;
    ~PoolHolder() { poolGone<T>() = true; }
};

template <class T>
Pool<T>* pool()
{
    if (poolGone<T>())
        return nullptr;
    thread_local PoolHolder<T> holder;
    return &holder.pool;
}

template <class T>
std::vector<T> takeBuffer()
{
    auto* p = pool<T>();
    return p ? p->take() : std::vector<T>();
}

template <class T>
void giveBuffer(std::vector<T>&& v)
{
    if (auto* p = pool<T>())
        p->give(std::move(v));
}

constexpr std::int64_t kJulian1970 = 2440588;
constexpr std::int64_t kMsecsPerDay = 86400000;

std::int64_t toMsecs(const QDateTime& dt)
{
    return (dt.date().toJulianDay() - kJulian1970) * kMsecsPerDay + dt.time().msecsSinceStartOfDay();
}

QDateTime fromMsecs(std::int64_t ms)
{
    std::int64_t days = ms / kMsecsPerDay, rest = ms % kMsecsPerDay;
    if (rest < 0) {
        rest += kMsecsPerDay;
        --days;
    }
    return QDateTime(QDate::fromJulianDay(days + kJulian1970), QTime::fromMSecsSinceStartOfDay(static_cast<int>(rest)), Qt::UTC);
}

} // namespace

RowStore::RowStore()
    : cells_(takeBuffer<Cell>()), texts_(takeBuffer<char16_t>())
{
}

RowStore::~RowStore()
{
    giveBuffer<Cell>(std::move(cells_));
    giveBuffer<char16_t>(std::move(texts_));
}

RowStore::RowStore(RowStore&& o) noexcept
    : columns_(o.columns_), cells_(std::move(o.cells_)), texts_(std::move(o.texts_))
{
    o.columns_ = 0;
}

RowStore& RowStore::operator=(RowStore&& o) noexcept
{
    if (this != &o) {
        giveBuffer<Cell>(std::move(cells_));
        giveBuffer<char16_t>(std::move(texts_));
        columns_ = o.columns_;
        cells_ = std::move(o.cells_);
        texts_ = std::move(o.texts_);
        o.columns_ = 0;
    }
    return *this;
}

void RowStore::setColumnCount(int columns)
{
    columns_ = columns;
    cells_.clear();
    texts_.clear();
}

void RowStore::reserveRows(int rows)
{
    // A result read in batches asks again for each batch: growing to the exact size each time
    // would copy every row read so far once per batch.
    const size_t wanted = static_cast<size_t>(rows) * static_cast<size_t>(columns_);
    if (wanted > cells_.capacity())
        cells_.reserve(std::max(wanted, cells_.capacity() * 2));
}

void RowStore::addDouble(double v)
{
    std::int64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    push(vb::Variant::Type::Double, bits);
}

void RowStore::addUtf8(const char* text, qsizetype bytes)
{
    const size_t at = texts_.size();
    // UTF-8 never takes fewer units in UTF-16 than it has bytes... nor more.
    texts_.resize(at + static_cast<size_t>(bytes));
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QChar* begin = reinterpret_cast<QChar*>(texts_.data() + at);
    QChar* end = decoder.appendToBuffer(begin, QByteArrayView(text, bytes));
    const auto length = static_cast<std::uint32_t>(end - begin);
    texts_.resize(at + length);
    cells_.push_back(Cell{static_cast<std::int64_t>(at), length, static_cast<std::uint8_t>(vb::Variant::Type::String)});
}

void RowStore::addText(QStringView text)
{
    const size_t at = texts_.size();
    texts_.insert(texts_.end(), text.utf16(), text.utf16() + text.size());
    cells_.push_back(Cell{static_cast<std::int64_t>(at), static_cast<std::uint32_t>(text.size()),
                          static_cast<std::uint8_t>(vb::Variant::Type::String)});
}

RowStore::Cell RowStore::encode(const vb::Variant& v)
{
    using T = vb::Variant::Type;
    Cell c{0, 0, static_cast<std::uint8_t>(v.type())};
    switch (v.type()) {
    case T::Empty:
    case T::Null:
        c.type = static_cast<std::uint8_t>(T::Null);
        break;
    case T::Long:
        c.bits = *v.longIf();
        break;
    case T::Double:
        std::memcpy(&c.bits, v.doubleIf(), sizeof c.bits);
        break;
    case T::Currency:
        c.bits = v.currencyIf()->scaled();
        break;
    case T::Boolean:
        c.bits = *v.boolIf() ? 1 : 0;
        break;
    case T::Date:
        c.bits = toMsecs(*v.dateIf());
        break;
    case T::String: {
        const QString& s = *v.stringIf();
        c.bits = static_cast<std::int64_t>(texts_.size());
        c.length = static_cast<std::uint32_t>(s.size());
        texts_.insert(texts_.end(), s.utf16(), s.utf16() + s.size());
        break;
    }
    }
    return c;
}

void RowStore::add(const vb::Variant& v)
{
    cells_.push_back(encode(v));
}

vb::Variant RowStore::decode(const Cell& c) const
{
    using T = vb::Variant::Type;
    switch (static_cast<T>(c.type)) {
    case T::Empty:
    case T::Null:
        return vb::Variant(vb::Null);
    case T::Long:
        return vb::Variant(static_cast<long long>(c.bits));
    case T::Double: {
        double d;
        std::memcpy(&d, &c.bits, sizeof d);
        return vb::Variant(d);
    }
    case T::Currency:
        return vb::Variant(vb::Currency::fromScaled(c.bits));
    case T::Boolean:
        return vb::Variant(c.bits != 0);
    case T::Date:
        return vb::Variant(fromMsecs(c.bits));
    case T::String:
        return vb::Variant(QString(reinterpret_cast<const QChar*>(texts_.data() + c.bits), static_cast<qsizetype>(c.length)));
    }
    return {};
}

vb::Variant RowStore::value(int row, int column) const
{
    return decode(cells_[static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column)]);
}

vb::Variant::Type RowStore::type(int row, int column) const
{
    return static_cast<vb::Variant::Type>(cells_[static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column)].type);
}

std::vector<vb::Variant> RowStore::row(int row) const
{
    std::vector<vb::Variant> out;
    out.reserve(static_cast<size_t>(columns_));
    for (int c = 0; c < columns_; ++c)
        out.push_back(value(row, c));
    return out;
}

void RowStore::setRow(int row, const std::vector<vb::Variant>& values)
{
    for (int c = 0; c < columns_; ++c)
        cells_[static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(c)] = encode(values[static_cast<size_t>(c)]);
}

void RowStore::appendRow(const std::vector<vb::Variant>& values)
{
    for (int c = 0; c < columns_; ++c)
        cells_.push_back(encode(values[static_cast<size_t>(c)]));
}

void RowStore::appendRowFrom(const RowStore& other, int row)
{
    // The row may be one of this store's own: it is read by place, never through a pointer
    // that growing the buffers would leave dangling.
    const size_t from = static_cast<size_t>(row) * static_cast<size_t>(other.columns_);
    for (int c = 0; c < columns_; ++c) {
        Cell cell = other.cells_[from + static_cast<size_t>(c)];
        if (static_cast<vb::Variant::Type>(cell.type) == vb::Variant::Type::String) {
            const size_t at = texts_.size();
            texts_.resize(at + cell.length);
            std::copy_n(other.texts_.data() + cell.bits, cell.length, texts_.data() + at);
            cell.bits = static_cast<std::int64_t>(at);
        }
        cells_.push_back(cell);
    }
}

} // namespace ado::provider
