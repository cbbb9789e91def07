// The embedded engine behind the data layer: one database file, shared by several copies of
// the program. WAL lets readers go on while one writer writes; a writer waits for another
// (busy time-out) instead of failing; a transaction takes the write lock when it begins, so a
// check made inside it cannot be overtaken; foreign keys are enforced.

#include "ado/provider.h"
#include "ado/quote.h"
#include "ado/testing.h"
#include "money_guard.h"
#include "money_sum.h"
#include "schema_kept.h"
#include "../session_common.h"

#include <tsql.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include <fcntl.h>
#include <unistd.h>

namespace ado::provider {

namespace {

// Every statement compiled here, said to the tests that follow compiling (ado/testing.h).
int compile(sqlite3* db, const char* sql, int size, sqlite3_stmt** st, const char** tail, unsigned flags = 0)
{
    const int rc = sqlite3_prepare_v3(db, sql, size, flags, st, tail);
    if (rc == SQLITE_OK && *st)
        detail::compiling(sqlite3_sql(*st), -1);
    return rc;
}

QString quoteIdent(const QString& name)
{
    QString s = name;
    s.replace(u'"', QStringLiteral("\"\""));
    return u'"' + s + u'"';
}

// A statement without the ORDER BY of its outermost select, for reading rows by key: the
// keys give the order, and a sort kept there would sort the whole result again for every
// page of rows fetched. A statement whose LIMIT or OFFSET depends on its order is kept whole.
std::string withoutOuterOrder(const std::string& sql)
{
    int depth = 0;
    size_t orderAt = std::string::npos;
    auto wordAt = [&](size_t i, const char* w) {
        const size_t n = std::strlen(w);
        if (i + n > sql.size() || strncasecmp(sql.c_str() + i, w, n) != 0)
            return false;
        const auto inWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || (c & 0x80); };
        return (i == 0 || !inWord(sql[i - 1])) && (i + n == sql.size() || !inWord(sql[i + n]));
    };
    for (size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (c == '\'' || c == '"' || c == '`' || c == '[') {
            const char close = c == '[' ? ']' : c;
            for (++i; i < sql.size() && sql[i] != close; ++i) {
            }
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            while (i < sql.size() && sql[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            const size_t end = sql.find("*/", i + 2);
            i = end == std::string::npos ? sql.size() : end + 1;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (depth == 0 && wordAt(i, "order")) {
            size_t j = i + 5;
            while (j < sql.size() && std::isspace(static_cast<unsigned char>(sql[j])))
                ++j;
            if (wordAt(j, "by"))
                orderAt = i;
        } else if (depth == 0 && orderAt != std::string::npos && (wordAt(i, "limit") || wordAt(i, "offset"))) {
            return sql;
        } else if (depth == 0 && (wordAt(i, "union") || wordAt(i, "except") || wordAt(i, "intersect"))) {
            orderAt = std::string::npos; // an ORDER BY before a compound's last part is no outer one
        }
    }
    return orderAt == std::string::npos ? sql : sql.substr(0, orderAt);
}

DataTypeEnum typeOf(const char* decl)
{
    if (!decl || !*decl)
        return adVariant;
    const QByteArray t = QByteArray(decl).toUpper();
    if (t.contains("MONEY") || t.contains("CURRENCY"))
        return adCurrency;
    if (t == "BIT" || t.startsWith("BOOL"))
        return adBoolean;
    if (t.contains("DATE") || t.contains("TIME"))
        return adDate;
    if (t.contains("INT"))
        return adInteger;
    if (t.contains("CHAR") || t.contains("TEXT") || t.contains("CLOB"))
        return adVarWChar;
    if (t.contains("REAL") || t.contains("FLOA") || t.contains("DOUB") || t.contains("DEC") || t.contains("NUM"))
        return adDouble;
    return adVariant;
}

QString doubleText(double d)
{
    return vb::Variant(d).toString();
}

vb::Variant readCell(sqlite3_stmt* st, int i, DataTypeEnum type)
{
    const int t = sqlite3_column_type(st, i);
    if (t == SQLITE_NULL)
        return vb::Variant(vb::Null);
    auto text = [&] {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        return QString::fromUtf8(p, sqlite3_column_bytes(st, i));
    };
    switch (type) {
    case adInteger:
    case adBigInt:
    case adSmallInt:
        if (t == SQLITE_INTEGER)
            return vb::Variant(static_cast<long long>(sqlite3_column_int64(st, i)));
        if (t == SQLITE_FLOAT)
            return vb::Variant(sqlite3_column_double(st, i));
        return vb::Variant(text());
    case adBoolean:
        if (t == SQLITE_INTEGER || t == SQLITE_FLOAT)
            return vb::Variant(sqlite3_column_double(st, i) != 0);
        {
            const QString s = text();
            if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                return vb::Variant(true);
            if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                return vb::Variant(false);
            return vb::Variant(s);
        }
    case adCurrency:
        if (t == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(st, i);
            if (v > INT64_MAX / vb::Currency::Scale || v < INT64_MIN / vb::Currency::Scale)
                return vb::Variant(static_cast<double>(v));
            return vb::Variant(vb::Currency::fromInt(v));
        }
        if (t == SQLITE_FLOAT) {
            if (auto c = vb::Currency::fromDouble(sqlite3_column_double(st, i)))
                return vb::Variant(*c);
            return vb::Variant(sqlite3_column_double(st, i));
        } else {
            const QString s = text();
            if (auto c = vb::Currency::parse(s))
                return vb::Variant(*c);
            return vb::Variant(s);
        }
    case adDouble:
        if (t == SQLITE_INTEGER || t == SQLITE_FLOAT)
            return vb::Variant(sqlite3_column_double(st, i));
        return vb::Variant(text());
    case adDate:
        if (t == SQLITE_TEXT) {
            std::int64_t ms;
            if (parseIsoDate(sqlite3_column_text(st, i), sqlite3_column_bytes(st, i), ms)) {
                RowStore one;
                one.setColumnCount(1);
                one.addDateMsecs(ms);
                return one.value(0, 0);
            }
            return vb::Variant(text());
        }
        break;
    case adVarWChar:
        if (t == SQLITE_INTEGER)
            return vb::Variant(QString::number(sqlite3_column_int64(st, i)));
        if (t == SQLITE_FLOAT)
            return vb::Variant(doubleText(sqlite3_column_double(st, i)));
        return vb::Variant(text());
    default:
        break;
    }
    if (t == SQLITE_INTEGER)
        return vb::Variant(static_cast<long long>(sqlite3_column_int64(st, i)));
    if (t == SQLITE_FLOAT)
        return vb::Variant(type == adVariant ? tsql::nearestAmount(sqlite3_column_double(st, i)) : sqlite3_column_double(st, i));
    return vb::Variant(text());
}

// The same readings as readCell, written straight into the compact rows.
void storeCell(RowStore& out, sqlite3_stmt* st, int i, DataTypeEnum type)
{
    const int t = sqlite3_column_type(st, i);
    if (t == SQLITE_NULL)
        return out.addNull();
    auto text = [&] {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        out.addUtf8(p, sqlite3_column_bytes(st, i));
    };
    switch (type) {
    case adInteger:
    case adBigInt:
    case adSmallInt:
        if (t == SQLITE_INTEGER)
            return out.addLong(sqlite3_column_int64(st, i));
        if (t == SQLITE_FLOAT)
            return out.addDouble(sqlite3_column_double(st, i));
        return text();
    case adDouble:
        if (t == SQLITE_INTEGER || t == SQLITE_FLOAT)
            return out.addDouble(sqlite3_column_double(st, i));
        return text();
    case adCurrency:
        if (t == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(st, i);
            if (v > INT64_MAX / vb::Currency::Scale || v < INT64_MIN / vb::Currency::Scale)
                return out.addDouble(static_cast<double>(v)); // beyond money's range
            return out.addCurrency(v * vb::Currency::Scale);
        }
        if (t == SQLITE_FLOAT) {
            if (auto c = vb::Currency::fromDouble(sqlite3_column_double(st, i)))
                return out.addCurrency(c->scaled());
            return out.addDouble(sqlite3_column_double(st, i));
        }
        break;
    case adDate:
        if (t == SQLITE_TEXT) {
            std::int64_t ms;
            if (parseIsoDate(sqlite3_column_text(st, i), sqlite3_column_bytes(st, i), ms))
                return out.addDateMsecs(ms);
            return text();
        }
        break;
    case adVarWChar:
        if (t == SQLITE_TEXT)
            return text();
        break;
    case adBoolean:
        if (t == SQLITE_INTEGER || t == SQLITE_FLOAT)
            return out.addBool(sqlite3_column_double(st, i) != 0);
        break;
    default:
        if (t == SQLITE_INTEGER)
            return out.addLong(sqlite3_column_int64(st, i));
        // A computed column: arithmetic on amounts reads back as the amount.
        if (t == SQLITE_FLOAT)
            return out.addDouble(tsql::nearestAmount(sqlite3_column_double(st, i)));
        return text();
    }
    // The rarer readings (a number in a text column, a text in a money column, ...).
    out.add(readCell(st, i, type));
}

class Statement {
public:
    Statement() = default;
    explicit Statement(sqlite3_stmt* s) : s_(s) {}
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return s_; }
    sqlite3_stmt** out() { return &s_; }

private:
    sqlite3_stmt* s_ = nullptr;
};

ErrorInfo engineError(int rc, const QString& message)
{
    ErrorInfo e;
    e.NativeError = rc;
    e.Description = message;
    const int primary = rc & 0xff;
    // A money column's guard refuses a value that is not an amount as a failed conversion.
    if (message.startsWith(QLatin1String("Conversion failed"), Qt::CaseInsensitive))
        e.Number = hr::CantConvertValue;
    else if (primary == SQLITE_CONSTRAINT)
        e.Number = hr::IntegrityViolation;
    else if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        e.Number = hr::Timeout;
    else if (primary == SQLITE_MISMATCH)
        e.Number = hr::CantConvertValue;
    else if (primary == SQLITE_ERROR && (message.startsWith(QLatin1String("no such table")) || message.startsWith(QLatin1String("no such view"))))
        e.Number = hr::NoSuchObject;
    else if (primary == SQLITE_ERROR)
        e.Number = hr::ErrorsInCommand;
    else
        e.Number = hr::Fail;
    return e;
}

ErrorInfo lastError(sqlite3* db)
{
    return engineError(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
}

// Reads the values of the key columns of the current row; false when the first is Null (rows
// are fetched by their first key).
bool readKeys(sqlite3_stmt* st, const int* at, size_t nk, std::vector<std::int64_t>& out)
{
    for (size_t k = 0; k < nk; ++k)
        out.push_back(sqlite3_column_type(st, at[k]) == SQLITE_NULL ? Keyset::kNoKey : sqlite3_column_int64(st, at[k]));
    return out[out.size() - nk] != Keyset::kNoKey;
}

using hooks::keysOnDemand;
using hooks::keysReadHere;
using hooks::beforeReadingAside;
// How long a keyset's keys are read on the connection that opened it before the rest are
// read aside (none while tests ask for keys still to come).
constexpr qint64 kKeysReadHereMs = 5;
// The most values of a result's rows kept aside while its keys are read from them: past it
// they are let go (a result keyed after all needs none of them), and a result found unfit
// later is read again.
constexpr long long kMostCellsKept = 1 << 20;

// The columns of every table and view by what they are declared: a name declared text
// somewhere, a date somewhere, anything else somewhere (names case-folded).
struct ColumnKinds {
    QSet<QString> text;
    QSet<QString> date;
    QSet<QString> other;
};

ado::sqlite::KeptPerSchema<ColumnKinds>& keptColumnKinds()
{
    static ado::sqlite::KeptPerSchema<ColumnKinds> kept;
    return kept;
}

// Read-only connections to a session's file for reading keys aside, kept between the
// keysets that use them: a new connection reads the whole schema before its first statement,
// which took longer than the keys it was opened for. One given back has ended its read
// transaction, so it holds no snapshot that keeps the engine from moving on.
class Readers {
public:
    explicit Readers(std::string file) : file_(std::move(file)) {}
    ~Readers() { close(); }

    // A connection ready to read (its functions registered), or null when the file cannot be
    // opened.
    sqlite3* take()
    {
        {
            std::lock_guard lock(m_);
            if (!idle_.empty()) {
                sqlite3* db = idle_.back();
                idle_.pop_back();
                return db;
            }
        }
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return nullptr;
        }
        sqlite3_busy_timeout(db, 5000);
        tsql::registerFunctions(db);
        ado::sqlite::registerExactSum(db);
        return db;
    }

    // Ends the connection's read transaction (its statements finalized) and keeps it for the
    // next keyset; one that cannot end it, or more than are kept, is closed.
    void giveBack(sqlite3* db)
    {
        if (!db)
            return;
        // Ended by a commit, which writes nothing here: a rollback would also forget the
        // schema read inside the transaction, which the next keyset would read again.
        if (!sqlite3_get_autocommit(db) && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (sqlite3_get_autocommit(db) && sqlite3_next_stmt(db, nullptr) == nullptr) {
            std::lock_guard lock(m_);
            if (!closed_ && idle_.size() < kMostIdle) {
                idle_.push_back(db);
                return;
            }
        }
        sqlite3_close_v2(db);
    }

    // The session ends: the connections kept are closed, and those still reading are closed
    // when given back.
    void close()
    {
        std::vector<sqlite3*> idle;
        {
            std::lock_guard lock(m_);
            closed_ = true;
            idle.swap(idle_);
        }
        for (sqlite3* db : idle)
            sqlite3_close_v2(db);
    }

private:
    static constexpr size_t kMostIdle = 2;
    const std::string file_;
    std::mutex m_;
    std::vector<sqlite3*> idle_; // under m_
    bool closed_ = false;        // under m_
};

// The keys of a large result past its first rows, read on a thread of their own from a
// read-only connection whose read transaction holds the result as it stood at open. The
// connection's read transaction is ended, and so the engine free to move on, as soon as they
// are read.
class BackgroundKeys final : public KeysAside {
public:
    struct Work {
        std::shared_ptr<Readers> readers;   // where the connection comes from and goes back to
        sqlite3* db = nullptr;              // the reading connection, in its read transaction
        std::string keySql;                 // gives the keys of every row, in order
        std::vector<int> at;                // the columns of keySql's rows holding them
        std::string sql;                    // the statement itself, for its rows read whole
        std::vector<DataTypeEnum> readAs;
        std::vector<std::int64_t> firstKeys; // the keys of the rows read at open
        size_t keyCount = 1;
    };

    explicit BackgroundKeys(Work&& work) : work_(std::move(work)), db_(work_.db)
    {
        thread_ = std::thread([this] { run(); });
    }

    ~BackgroundKeys() override
    {
        stop([this] {
            if (db_)
                sqlite3_interrupt(db_);
        });
    }

private:
    void run()
    {
        std::vector<std::int64_t> rest;
        std::optional<RowStore> whole;
        std::optional<ErrorInfo> error;
        bool replaced = false;
        const size_t nk = work_.keyCount;
        {
            std::unique_lock lock(m_);
            cv_.wait(lock, [this] { return wanted_ || stop_; });
        }
        Statement keys;
        try {
            if (compile(work_.db, work_.keySql.c_str(), static_cast<int>(work_.keySql.size()), keys.out(), nullptr) != SQLITE_OK)
                throw Error(lastError(work_.db));
            bool keyed = true;
            int rc = SQLITE_DONE;
            // The keys must begin with those of the rows read at open; else a write came
            // between, and these keys, from the first, are the result's.
            const std::vector<std::int64_t>& first = work_.firstKeys;
            const std::vector<std::int64_t> none;
            size_t checked = 0;
            KeysWatch watch(nk);
            // Read until the keys so far show the result unfit for a keyset (once it is known
            // whether they follow the rows read at open): its rows are read whole then, and the
            // rest of its keys not at all.
            bool cut = false;
            // Where the keys come from the statement's own rows, those rows are kept as they
            // come (up to a bound), so that a result found unfit is not run, and sorted, again.
            const int ncol = static_cast<int>(work_.readAs.size());
            bool keeping = work_.keySql == work_.sql;
            RowStore kept;
            kept.setColumnCount(ncol);
            while (!stop_ && (rc = sqlite3_step(keys.get())) == SQLITE_ROW) {
                ++hooks::rowsReadAside;
                keyed = readKeys(keys.get(), work_.at.data(), nk, rest) && keyed;
                if (keeping) {
                    storeRow(kept, keys.get());
                    if (static_cast<long long>(kept.rowCount()) * ncol > kMostCellsKept) {
                        keeping = false;
                        kept = RowStore();
                    }
                }
                if (!replaced && checked < first.size()) {
                    replaced = !std::equal(rest.end() - static_cast<std::ptrdiff_t>(nk), rest.end(), first.begin() + static_cast<std::ptrdiff_t>(checked));
                    checked += nk;
                    if (!replaced && checked == first.size())
                        rest.clear();
                }
                if (replaced || checked == first.size()) {
                    keyed = keyed && watch.fitSoFar(replaced ? none : first, rest);
                    if ((cut = !keyed))
                        break;
                }
            }
            replaced = replaced || (rc == SQLITE_DONE && checked < first.size());
            if (stop_) {
                error = ErrorInfo{hr::Fail, QStringLiteral("Operation was cancelled."), {}, {}, 0};
            } else if (!cut && rc != SQLITE_DONE) {
                error = lastError(work_.db);
            } else {
                keyed = keyed && keysFitForFetching(replaced ? none : first, rest, nk);
                if (!keyed) {
                    rest.clear();
                    if (keeping) {
                        // The row the reading stopped at is kept already: on from the next.
                        if (cut)
                            readRows(keys.get(), kept);
                        whole = std::move(kept);
                    } else {
                        whole = readWhole();
                    }
                }
            }
        } catch (const Error& e) {
            error = e.info();
        } catch (const std::exception& e) {
            error = ErrorInfo{hr::Fail, QString::fromUtf8(e.what()), {}, {}, 0};
        }
        sqlite3_finalize(*keys.out());
        *keys.out() = nullptr;
        deliver(std::move(rest), std::move(whole), std::move(error), replaced, [this] {
            // Ends the read transaction. A reading stopped (its window closed first) leaves
            // the connection as fit as one read to the end: an interruption still pending
            // fails the commit, and the connection is closed instead.
            work_.readers->giveBack(db_);
            db_ = nullptr;
        });
    }

    // Every row of the statement, in the same read transaction as its keys.
    RowStore readWhole()
    {
        Statement st;
        if (compile(work_.db, work_.sql.c_str(), static_cast<int>(work_.sql.size()), st.out(), nullptr) != SQLITE_OK)
            throw Error(lastError(work_.db));
        RowStore rows;
        rows.setColumnCount(static_cast<int>(work_.readAs.size()));
        readRows(st.get(), rows);
        return rows;
    }

    // The rest of st's rows, appended to `rows`.
    void readRows(sqlite3_stmt* st, RowStore& rows)
    {
        int rc = SQLITE_DONE;
        while (!stop_ && (rc = sqlite3_step(st)) == SQLITE_ROW) {
            ++hooks::rowsReadAside;
            storeRow(rows, st);
        }
        if (stop_ || rc != SQLITE_DONE)
            throw Error(lastError(work_.db));
    }

    void storeRow(RowStore& rows, sqlite3_stmt* st) const
    {
        for (int i = 0, ncol = static_cast<int>(work_.readAs.size()); i < ncol; ++i)
            storeCell(rows, st, i, work_.readAs[static_cast<size_t>(i)]);
    }

    Work work_;
    sqlite3* db_; // under m_: null once closed
};

// A database file and the folder made for it, when they are not there yet, readable by their
// user alone (a folder that was there keeps its own permissions). The engine lays a new
// database into the empty file, and makes its journal files with the file's permissions.
void makeOwnersOnly(const QString& dataSource)
{
    const QString folder = QFileInfo(dataSource).absolutePath();
    if (!QFileInfo::exists(folder) && QDir().mkpath(folder))
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const int fd = ::open(QFile::encodeName(dataSource).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
}

class SqliteSession final : public Session {
public:
    explicit SqliteSession(const ConnectionProperties& props)
    {
        if (props.dataSource.isEmpty())
            throw Error(hr::Fail, QStringLiteral("No data source was given in the connection string."));
        // A first use makes the folder of the database file too, and the file: both its
        // user's alone, as the engine then makes the file's journals.
        if (props.dataSource != QLatin1String(":memory:") && !props.dataSource.startsWith(QLatin1String("file:")))
            makeOwnersOnly(props.dataSource);
        const QByteArray path = props.dataSource.toUtf8();
        const int rc = sqlite3_open_v2(path.constData(), &db_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            const QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
            sqlite3_close(db_);
            db_ = nullptr;
            throw Error(hr::Fail, QStringLiteral("Cannot open the database \"%1\": %2").arg(props.dataSource, msg));
        }
        sqlite3_extended_result_codes(db_, 1);
        // Before anything touches the file: another copy may hold it (switching to WAL,
        // recovering after a copy was killed), and this one should wait, not fail.
        setCommandTimeout(props.commandTimeout);
        try {
            switchToWal(props.commandTimeout);
            wal_ = scalarText("PRAGMA journal_mode").compare("wal", Qt::CaseInsensitive) == 0;
            exec("PRAGMA temp_store=MEMORY");
            exec("PRAGMA synchronous=FULL");
            exec("PRAGMA foreign_keys=ON");
            // The engine's own page cache is 2 MB: a society's persons, its lookup lists and
            // the index pages of a day's documents would be read from the file over and over.
            // 32 MB holds that working set and stays far below what a desktop program may use.
            exec("PRAGMA cache_size=-32768");
            // Not an engine file at all shows here, not at the first screen's query.
            exec("SELECT count(*) FROM sqlite_schema");
        } catch (...) {
            sqlite3_close(db_);
            db_ = nullptr;
            throw;
        }
        tsql::registerFunctions(db_);
        ado::sqlite::registerExactSum(db_);
        guardMoney();
        schema_.isTextColumn = [this](const QString& column) { return isTextColumn(column); };
        schema_.holdsDates = [this](const QString& column) {
            isTextColumn(column); // brings the column lists up to date
            const QString c = column.toCaseFolded();
            return kinds_->date.contains(c) && !kinds_->other.contains(c);
        };
    }

    ~SqliteSession() override
    {
        if (readers_)
            readers_->close();
        if (db_ && !sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        statements_.clear();
        sqlite3_close_v2(db_);
    }

    Outcome execute(const QString& commandText) override
    {
        checkLink();
        return run(translated(commandText), std::numeric_limits<int>::max());
    }

    Outcome open(const QString& commandText, int clientRows) override
    {
        checkLink();
        return run(translated(commandText), clientRows);
    }

    bool executeBound(const QString& commandText, const std::vector<vb::Variant>& values, Outcome& out) override
    {
        checkLink();
        auto known = boundSql_.find(commandText);
        if (known == boundSql_.end()) {
            const tsql::Statement st = translated(commandText);
            if (st.kind != tsql::Statement::Kind::Sql || !lone(st.sql))
                return false;
            known = boundSql_.insert(commandText, st.sql);
        }
        sqlite3_stmt* st = cached(known.value());
        if (sqlite3_bind_parameter_count(st) != static_cast<int>(values.size()))
            return false;
        const Reset done{st};
        for (size_t i = 0; i < values.size(); ++i)
            bind(st, static_cast<int>(i) + 1, values[i]);
        const int ncol = sqlite3_column_count(st);
        if (ncol > 0) {
            collect(st, ncol, out, std::numeric_limits<int>::max());
        } else {
            stepDone(st);
            out.recordsAffected = sqlite3_changes(db_);
        }
        return true;
    }

    // Whether `sql` is one statement, and one the kept statements may hold (no change of the
    // schema, which every kept statement would have to be compiled again for).
    bool lone(const std::string& sql)
    {
        Statement st;
        const char* tail = nullptr;
        if (sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), 0, st.out(), &tail) != SQLITE_OK || !st.get())
            return false;
        const char* text = sqlite3_sql(st.get());
        while (*text == ' ' || *text == '\n' || *text == '\t' || *text == '\r')
            ++text;
        if (!strncasecmp(text, "create", 6) || !strncasecmp(text, "drop", 4) || !strncasecmp(text, "alter", 5))
            return false;
        return std::all_of(tail, sql.c_str() + sql.size(), [](char ch) { return ch == ' ' || ch == '\n' || ch == '\t' || ch == '\r' || ch == ';'; });
    }

    // A result read once from its first row to its last is read whole when the engine sorts
    // it (or groups it) before its first row: every row is then worked out already, and a
    // keyset would run the statement, sort and all, again for each page fetched by key. A
    // result that comes straight from the indexes stays a keyset past its first rows, so a
    // report that shows the first page of a large one does not wait for the rest.
    Outcome openToReadThrough(const QString& commandText, int clientRows) override
    {
        checkLink();
        readThrough_ = true;
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{readThrough_};
        return run(translated(commandText), clientRows);
    }

    tsql::Statement translated(const QString& commandText)
    {
        schemaChecked_ = false;
        try {
            return tsql::translate(commandText, schema_);
        } catch (const tsql::TranslateError& e) {
            throw Error(hr::ErrorsInCommand, QString::fromUtf8(e.what()));
        }
    }

    Outcome run(const tsql::Statement& st, int clientRows)
    {
        if (st.kind == tsql::Statement::Kind::Exec)
            return procedureCallOf(st);
        Outcome out;
        run(st.sql, out, clientRows);
        return out;
    }

    void executeScript(const QString& script) override
    {
        checkLink();
        const QByteArray sql = script.toUtf8();
        char* err = nullptr;
        const int rc = sqlite3_exec(db_, sql.constData(), nullptr, nullptr, &err);
        const QString msg = err ? QString::fromUtf8(err) : QString();
        sqlite3_free(err);
        kinds_.reset();
        digest_.clear();
        boundSql_.clear();
        rowidKeys_.clear();
        guardMoney();
        if (rc != SQLITE_OK)
            throw Error(errorInfo(rc, msg));
    }

    void begin() override
    {
        checkLink();
        exec("BEGIN IMMEDIATE");
    }

    void commit() override
    {
        checkLink();
        exec("COMMIT");
    }

    void rollback() override
    {
        if (!sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }

    bool inTransaction() const override { return !sqlite3_get_autocommit(db_); }

    void savepoint(const char* name) override
    {
        checkLink();
        exec(QByteArray("SAVEPOINT ") + name);
    }

    void release(const char* name) override
    {
        checkLink();
        exec(QByteArray("RELEASE ") + name);
    }

    void rollbackTo(const char* name) override
    {
        // After some failures the engine has already rolled everything back.
        if (sqlite3_get_autocommit(db_))
            return;
        const QByteArray sql = QByteArray("ROLLBACK TO ") + name + "; RELEASE " + name;
        sqlite3_exec(db_, sql.constData(), nullptr, nullptr, nullptr);
    }

    TableInfo tableInfo(const QString& table) override
    {
        checkLink();
        return shape(table).info;
    }

    std::vector<NamedValue> insertRow(const QString& table, const std::vector<NamedValue>& values) override
    {
        checkLink();
        const TableShape& t = shape(table);
        refuseTooLong(t, values);
        QString sql = QStringLiteral("INSERT INTO ") + quoteIdent(t.info.name);
        if (values.empty()) {
            sql += QStringLiteral(" DEFAULT VALUES");
        } else {
            QString cols, marks;
            for (size_t i = 0; i < values.size(); ++i) {
                if (i) {
                    cols += u',';
                    marks += u',';
                }
                cols += quoteIdent(values[i].column);
                marks += u'?';
            }
            sql += QStringLiteral(" (") + cols + QStringLiteral(") VALUES (") + marks + u')';
        }
        // The row as stored: its own key (the last insert id, never a search on the values)
        // and whatever the database filled in. A trigger that changes the new row after the
        // insert is not seen by RETURNING: such a table's row is read again by its rowid.
        if (!t.changedAfterInsert)
            sql += QStringLiteral(" RETURNING *");
        std::vector<NamedValue> row;
        auto readRow = [&](sqlite3_stmt* st) {
            const int n = sqlite3_column_count(st);
            for (int i = 0; i < n; ++i)
                row.push_back({QString::fromUtf8(sqlite3_column_name(st, i)), readCell(st, i, t.columnTypes[static_cast<size_t>(i)])});
        };
        {
            sqlite3_stmt* st = cached(sql.toStdString());
            const Reset done{st};
            for (size_t i = 0; i < values.size(); ++i)
                bind(st, static_cast<int>(i) + 1, values[i].value);
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                readRow(st);
            if (rc != SQLITE_DONE)
                throw Error(errorInfo(sqlite3_extended_errcode(db_), QString::fromUtf8(sqlite3_errmsg(db_))));
        }
        if (t.changedAfterInsert) {
            sqlite3_stmt* st = cached((QStringLiteral("SELECT * FROM ") + quoteIdent(t.info.name) + QStringLiteral(" WHERE rowid = ?1")).toStdString());
            const Reset done{st};
            sqlite3_bind_int64(st, 1, sqlite3_last_insert_rowid(db_));
            const int rc = sqlite3_step(st);
            if (rc == SQLITE_ROW)
                readRow(st);
            else if (rc != SQLITE_DONE)
                throw Error(errorInfo(sqlite3_extended_errcode(db_), QString::fromUtf8(sqlite3_errmsg(db_))));
        }
        return row;
    }

    long long updateRow(const QString& table, const std::vector<NamedValue>& key, const std::vector<NamedValue>& values) override
    {
        checkLink();
        refuseTooLong(shape(table), values);
        QString sql = QStringLiteral("UPDATE ") + quoteIdent(table) + QStringLiteral(" SET ");
        for (size_t i = 0; i < values.size(); ++i) {
            if (i)
                sql += u',';
            sql += quoteIdent(values[i].column) + QStringLiteral("=?");
        }
        sql += whereKey(key);
        sqlite3_stmt* st = cached(sql.toStdString());
        const Reset done{st};
        int n = 1;
        for (const auto& v : values)
            bind(st, n++, v.value);
        for (const auto& k : key)
            bind(st, n++, k.value);
        stepDone(st);
        return sqlite3_changes(db_);
    }

    long long deleteRow(const QString& table, const std::vector<NamedValue>& key) override
    {
        checkLink();
        sqlite3_stmt* st = cached((QStringLiteral("DELETE FROM ") + quoteIdent(table) + whereKey(key)).toStdString());
        const Reset done{st};
        int n = 1;
        for (const auto& k : key)
            bind(st, n++, k.value);
        stepDone(st);
        return sqlite3_changes(db_);
    }

    void breakLink() override { broken_ = true; }

    void setCommandTimeout(int seconds) override
    {
        sqlite3_busy_timeout(db_, lockWaitMs(seconds));
    }

private:
    void checkLink() const
    {
        if (broken_)
            throw Error(hr::LostConnection, QStringLiteral("Communication link failure: the connection to the database was lost."));
    }

    static QString whereKey(const std::vector<NamedValue>& key)
    {
        QString s = QStringLiteral(" WHERE ");
        for (size_t i = 0; i < key.size(); ++i) {
            if (i)
                s += QStringLiteral(" AND ");
            s += quoteIdent(key[i].column) + QStringLiteral("=?");
        }
        return s;
    }

    ErrorInfo errorInfo(int rc, const QString& message) const { return engineError(rc, message); }

    // How long a command waits for another copy's lock. 0 means no limit for a command; a
    // writer still gives up waiting for another after a long while rather than hanging the
    // screen for ever.
    static int lockWaitMs(int seconds) { return seconds <= 0 ? 120000 : seconds * 1000; }

    // Copies opening a new file together each switch it to WAL. The switch writes the file's
    // first page under the read lock it has just taken, and the engine does not wait for a
    // lock it would have to upgrade: the copy that lost the race is told at once that the
    // database is locked, while the winner's switch takes a moment. The loser tries again,
    // as long as a command waits for a lock.
    void switchToWal(int timeoutSeconds)
    {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            try {
                exec("PRAGMA journal_mode=WAL");
                return;
            } catch (const Error&) {
                if ((sqlite3_errcode(db_) & 0xff) != SQLITE_BUSY || waited.elapsed() >= lockWaitMs(timeoutSeconds))
                    throw;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    void exec(const QByteArray& sql)
    {
        char* err = nullptr;
        const int rc = sqlite3_exec(db_, sql.constData(), nullptr, nullptr, &err);
        const QString msg = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_free(err);
        if (rc != SQLITE_OK)
            throw Error(errorInfo(rc, msg));
    }

    QByteArray scalarText(const char* sql)
    {
        Statement st;
        if (compile(db_, sql, -1, st.out(), nullptr) != SQLITE_OK || sqlite3_step(st.get()) != SQLITE_ROW)
            return {};
        return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
    }

    void prepare(const QByteArray& sql, Statement& st)
    {
        const int rc = compile(db_, sql.constData(), static_cast<int>(sql.size()), st.out(), nullptr);
        if (rc != SQLITE_OK)
            throw Error(errorInfo(rc, QString::fromUtf8(sqlite3_errmsg(db_))));
    }

    void stepDone(sqlite3_stmt* st)
    {
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE)
            throw Error(errorInfo(sqlite3_extended_errcode(db_), QString::fromUtf8(sqlite3_errmsg(db_))));
    }

    static void bindText(sqlite3_stmt* st, int i, const QString& s)
    {
        const QByteArray u = s.toUtf8();
        sqlite3_bind_text(st, i, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
    }

    static void bind(sqlite3_stmt* st, int i, const vb::Variant& v)
    {
        using T = vb::Variant::Type;
        switch (v.type()) {
        case T::Empty:
        case T::Null:
            sqlite3_bind_null(st, i);
            break;
        case T::Long:
            sqlite3_bind_int64(st, i, *v.longIf());
            break;
        case T::Double:
            sqlite3_bind_double(st, i, *v.doubleIf());
            break;
        case T::Currency: {
            // Whole amounts are stored as integers; others as the double nearest the amount.
            const auto units = v.currencyIf()->scaled();
            if (units % vb::Currency::Scale == 0)
                sqlite3_bind_int64(st, i, units / vb::Currency::Scale);
            else
                sqlite3_bind_double(st, i, static_cast<double>(units) / vb::Currency::Scale);
            break;
        }
        case T::String:
            bindText(st, i, *v.stringIf());
            break;
        case T::Date:
            bindText(st, i, isoDateText(*v.dateIf()));
            break;
        case T::Boolean:
            sqlite3_bind_int(st, i, *v.boolIf() ? 1 : 0);
            break;
        }
    }

    void run(const std::string& sql, Outcome& out, int clientRows)
    {
        const char* p = sql.c_str();
        const char* end = p + sql.size();
        bool ddl = false;
        while (p < end) {
            Statement st;
            const char* tail = nullptr;
            int rc = compile(db_, p, static_cast<int>(end - p), st.out(), &tail);
            if (rc != SQLITE_OK)
                throw Error(errorInfo(rc, QString::fromUtf8(sqlite3_errmsg(db_))));
            p = tail;
            if (!st.get())
                continue; // blanks or a comment
            const char* text = sqlite3_sql(st.get());
            while (*text == ' ' || *text == '\n' || *text == '\t' || *text == '\r')
                ++text;
            if (!strncasecmp(text, "create", 6) || !strncasecmp(text, "drop", 4) || !strncasecmp(text, "alter", 5))
                ddl = true;
            const int ncol = sqlite3_column_count(st.get());
            if (ncol > 0 && !out.rows && !out.keyset) {
                // Only a lone statement that reads can be fetched again by key.
                const bool lone = std::all_of(p, end, [](char ch) { return ch == ' ' || ch == '\n' || ch == '\t' || ch == '\r' || ch == ';'; });
                collect(st.get(), ncol, out, lone && sqlite3_stmt_readonly(st.get()) ? clientRows : std::numeric_limits<int>::max());
            } else {
                stepDone(st.get());
                if (ncol == 0)
                    out.recordsAffected += sqlite3_changes(db_);
            }
        }
        if (ddl) {
            kinds_.reset();
            digest_.clear();
            boundSql_.clear();
            rowidKeys_.clear();
            guardMoney();
        }
    }

    void collect(sqlite3_stmt* st, int ncol, Outcome& out, int clientRows)
    {
        ResultSet rs;
        rs.columns.resize(static_cast<size_t>(ncol));
        std::vector<DataTypeEnum> types(static_cast<size_t>(ncol));
        for (int i = 0; i < ncol; ++i) {
            Column& c = rs.columns[static_cast<size_t>(i)];
            c.name = QString::fromUtf8(sqlite3_column_name(st, i));
            c.type = typeOf(sqlite3_column_decltype(st, i));
            if (const char* t = sqlite3_column_table_name(st, i))
                c.baseTable = QString::fromUtf8(t);
            if (const char* o = sqlite3_column_origin_name(st, i))
                c.baseColumn = QString::fromUtf8(o);
            types[static_cast<size_t>(i)] = c.type;
        }
        rs.rows.setColumnCount(ncol);
        int rc;
        int read = 0;
        int whole = -1; // a result read through once is read whole: unknown until it is large
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            for (int i = 0; i < ncol; ++i)
                storeCell(rs.rows, st, i, types[static_cast<size_t>(i)]);
            // Past the rows a client cursor takes, to the end of a page: those read are the
            // keyset's first pages (unless a result read through once is read whole).
            if (++read > clientRows && read % Keyset::kPage == 0 && whole < 0)
                whole = readThrough_ && readWhole(st) ? 1 : 0;
            if (read > clientRows && read % Keyset::kPage == 0 && whole == 0) {
                inferTypes(rs);
                bool stepped = false;
                if (auto keyset = keysetOf(st, rs, types, stepped)) {
                    out.keyset = std::move(keyset);
                    return;
                }
                clientRows = std::numeric_limits<int>::max();
                if (stepped) {
                    // The statement went on while its keys were read: read it again whole.
                    sqlite3_reset(st);
                    rs.rows = RowStore();
                    rs.rows.setColumnCount(ncol);
                }
            }
        }
        if (rc != SQLITE_DONE)
            throw Error(errorInfo(sqlite3_extended_errcode(db_), QString::fromUtf8(sqlite3_errmsg(db_))));
        inferTypes(rs);
        if (read > clientRows && whole != 1) {
            // A large result that ended before a page did: every row is read, and every key.
            bool stepped = false;
            if (auto keyset = keysetOf(st, rs, types, stepped, true)) {
                out.keyset = std::move(keyset);
                return;
            }
        }
        out.rows = std::move(rs);
    }

    // The rows of a large result by key: the columns that are rowid keys of the tables they
    // come from tell each row; the statement gives up keys in its own order (the key query
    // must follow the same plan, else the order could differ and the client cursor stays).
    // `ended`: the statement gave every row already.
    std::optional<Keyset> keysetOf(sqlite3_stmt* st, ResultSet& read, const std::vector<DataTypeEnum>& types, bool& stepped,
                                   bool ended = false)
    {
        const std::vector<Column>& columns = read.columns;
        Keyset ks;
        ks.columns = columns;
        ks.readAs = types;
        QSet<QString> names;
        for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
            const Column& c = columns[static_cast<size_t>(i)];
            if (names.contains(c.name.toCaseFolded()))
                return std::nullopt; // a key could not be named in the key query
            names.insert(c.name.toCaseFolded());
            if (!c.baseTable.isEmpty() && !c.baseColumn.isEmpty() && rowidKeyOf(c.baseTable).compare(c.baseColumn, Qt::CaseInsensitive) == 0)
                ks.keyColumns.push_back(i);
        }
        if (ks.keyColumns.empty() || !putFetchKeyFirst(ks.keyColumns, read.rows))
            return std::nullopt;
        const std::string sql = sqlite3_sql(st);
        std::string keys = "SELECT ";
        for (size_t k = 0; k < ks.keyColumns.size(); ++k) {
            if (k)
                keys += ',';
            keys += quoteIdent(columns[static_cast<size_t>(ks.keyColumns[k])].name).toStdString();
        }
        keys += " FROM (" + sql + "\n)";
        const size_t nk = ks.keyColumns.size();
        // Rows are fetched by their first key: it must be there.
        auto addKeys = [&](auto&& keyOf) {
            const size_t at = ks.keys.size();
            for (size_t k = 0; k < nk; ++k)
                ks.keys.push_back(keyOf(k));
            return ks.keys[at] != Keyset::kNoKey;
        };
        auto stepKeys = [&](sqlite3_stmt* from, const std::vector<int>& at) {
            int rc;
            while ((rc = sqlite3_step(from)) == SQLITE_ROW) {
                const bool ok = addKeys([&](size_t k) {
                    const int c = at[k];
                    return sqlite3_column_type(from, c) == SQLITE_NULL ? Keyset::kNoKey : sqlite3_column_int64(from, c);
                });
                if (!ok)
                    return false;
            }
            if (rc != SQLITE_DONE)
                throw Error(errorInfo(sqlite3_extended_errcode(db_), QString::fromUtf8(sqlite3_errmsg(db_))));
            return true;
        };
        const std::vector<std::string> fullPlan = plan(sql);
        std::vector<std::string> keyPlan = plan(keys);
        bool same = samePlan(fullPlan, keyPlan);
        if (!same && fullPlan.size() == 1 && fullPlan[0].rfind("SCAN ", 0) == 0 && fullPlan[0].find(' ', 5) == std::string::npos
            && columns[static_cast<size_t>(ks.keyColumns[0])].baseColumn.compare(rowidKeyOf(columns[static_cast<size_t>(ks.keyColumns[0])].baseTable), Qt::CaseInsensitive) == 0) {
            // A whole table read in its own (rowid) order, where the keys alone would come
            // from an index in another order: the keys in rowid order.
            const std::string ordered = keys + " ORDER BY 1";
            const auto p = plan(ordered);
            if (p.size() == 1 && p[0].find("TEMP B-TREE") == std::string::npos) {
                keys = ordered;
                keyPlan = p;
                same = true;
            }
        }
        if (!same) {
            // The keys alone may come from a narrower index, in another order: the key query
            // then reads too what the statement reads of the first key's table, as it does.
            std::string wider = "SELECT ";
            for (size_t k = 0; k < nk; ++k)
                wider += quoteIdent(columns[static_cast<size_t>(ks.keyColumns[k])].name).toStdString() + ',';
            const QString& table = columns[static_cast<size_t>(ks.keyColumns[0])].baseTable;
            bool more = false;
            for (size_t i = 0; i < columns.size(); ++i)
                if (columns[i].baseTable.compare(table, Qt::CaseInsensitive) == 0
                    && std::find(ks.keyColumns.begin(), ks.keyColumns.end(), static_cast<int>(i)) == ks.keyColumns.end()) {
                    wider += quoteIdent(columns[i].name).toStdString() + ',';
                    more = true;
                }
            wider.back() = ' ';
            wider += "FROM (" + sql + "\n)";
            std::vector<std::string> widerPlan = more ? plan(wider) : std::vector<std::string>{};
            if (more && samePlan(fullPlan, widerPlan)) {
                keys = wider;
                keyPlan = std::move(widerPlan);
                same = true;
            }
        }
        ks.fetchSql = "SELECT * FROM (" + withoutOuterOrder(sql) + "\n) WHERE " + quoteIdent(columns[static_cast<size_t>(ks.keyColumns[0])].name).toStdString();
        // The rows read so far are the first pages of the keyset: the statement is not run
        // again for them (a sorted one would sort every row again before its first).
        std::vector<std::int64_t> readSoFar;
        for (int r = 0; r < read.rows.rowCount(); ++r) {
            for (size_t k = 0; k < nk; ++k) {
                const vb::Variant v = read.rows.value(r, ks.keyColumns[k]);
                readSoFar.push_back(v.isNull() ? Keyset::kNoKey : static_cast<std::int64_t>(v.toLongLong()));
            }
            if (readSoFar[readSoFar.size() - nk] == Keyset::kNoKey)
                return std::nullopt;
        }
        const int kept = ended ? read.rows.rowCount() : read.rows.rowCount() / Keyset::kPage * Keyset::kPage;
        ks.keys.assign(readSoFar.begin(), readSoFar.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(kept) * nk));
        // The rows read become the keyset's first pages as it is made (moved, not copied: the
        // caller reads them whole instead when no keyset comes of them).
        bool keepRows = kept > 0;
        auto made = [&]() -> std::optional<Keyset> {
            if (keepRows && kept == read.rows.rowCount()) {
                ks.firstRows = std::move(read.rows);
                read.rows = RowStore();
            } else if (keepRows) {
                ks.firstRows.setColumnCount(static_cast<int>(columns.size()));
                for (int r = 0; r < kept; ++r)
                    ks.firstRows.appendRowFrom(read.rows, r);
            }
            return std::move(ks);
        };
        if (ended)
            return keysFitForFetching(ks.keys, nk) ? made() : std::nullopt;
        std::vector<int> at;
        for (size_t k = 0; k < nk; ++k)
            at.push_back(static_cast<int>(k));
        // The rows read stay the first pages when the keys begin with theirs.
        auto keepFirstRows = [&] {
            if (ks.keys.size() < static_cast<size_t>(kept) * nk
                || !std::equal(readSoFar.begin(), readSoFar.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(kept) * nk), ks.keys.begin()))
                keepRows = false;
        };
        Statement kq;
        const bool sortedKeys = std::any_of(keyPlan.begin(), keyPlan.end(), [](const std::string& l) { return l.find("TEMP B-TREE") != std::string::npos; });
        if (same && !sortedKeys && !keysOnDemand && compile(db_, keys.c_str(), static_cast<int>(keys.size()), kq.out(), nullptr) == SQLITE_OK) {
            // Keys that come in the order of an index are read here, in this read transaction,
            // while that takes little time (a connection of its own would first read the
            // schema and its pages); the rest, if any, aside.
            ks.keys.clear();
            QElapsedTimer took;
            took.start();
            int rc;
            long long steps = 0;
            while ((rc = sqlite3_step(kq.get())) == SQLITE_ROW) {
                if (!readKeys(kq.get(), at.data(), nk, ks.keys))
                    return std::nullopt;
                ++steps;
                if (const int n = keysReadHere; n > 0 ? steps >= n : ((steps & 255) == 0 && took.elapsed() >= kKeysReadHereMs))
                    break;
            }
            if (rc != SQLITE_ROW && rc != SQLITE_DONE)
                throw Error(errorInfo(sqlite3_extended_errcode(db_), QString::fromUtf8(sqlite3_errmsg(db_))));
            keepFirstRows();
            if (rc == SQLITE_ROW) {
                if (readAside(sql, keys, {}, ks))
                    return made();
                if (!stepKeys(kq.get(), at))
                    return std::nullopt;
            }
            return keysFitForFetching(ks.keys, nk) ? made() : std::nullopt;
        }
        if (readAside(sql, same ? keys : sql, same ? std::vector<int>{} : ks.keyColumns, ks))
            return made();
        // Every key read here and now.
        if (same && (kq.get() || compile(db_, keys.c_str(), static_cast<int>(keys.size()), kq.out(), nullptr) == SQLITE_OK)) {
            // The keys alone: the engine reads no more than it needs for them.
            ks.keys.clear();
            if (!stepKeys(kq.get(), at))
                return std::nullopt;
            keepFirstRows();
        } else {
            // Another plan could give another order: the keys of the statement's own rows,
            // those read so far and then the rest.
            ks.keys = std::move(readSoFar);
            stepped = true;
            if (!stepKeys(st, ks.keyColumns))
                return std::nullopt;
        }
        if (!keysFitForFetching(ks.keys, nk))
            return std::nullopt;
        return made();
    }

    // Opens a keyset at the cost of the rows already read: the rest of its keys are read in
    // the background on a read-only connection of its own, whose read transaction begins here
    // and holds the result as it then stood. The reader runs keySql (the key query, or the
    // statement itself, whose keys stand in the columns `at`) and checks that it begins with
    // the keys of the rows read; if a write came between, its keys are the result's and the
    // first rows are fetched again. False where another connection would not see the same
    // rows: a database in memory, or this connection inside a transaction (its own changes
    // are not committed yet).
    bool readAside(const std::string& sql, const std::string& keySql, const std::vector<int>& at, Keyset& ks)
    {
        if (!wal_ || !sqlite3_get_autocommit(db_))
            return false;
        if (!readers_) {
            const char* file = sqlite3_db_filename(db_, "main");
            if (!file || !*file)
                return false;
            readers_ = std::make_shared<Readers>(file);
        }
        sqlite3* db = readers_->take();
        if (!db)
            return false;
        if (beforeReadingAside)
            beforeReadingAside();
        // The read transaction begins with the header's read; the statement is made ready in
        // the background, where the schema is read (by a new connection, or again when it
        // changed).
        if (sqlite3_exec(db, "BEGIN; PRAGMA schema_version", nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(db);
            return false;
        }
        const size_t nk = ks.keyColumns.size();
        BackgroundKeys::Work work;
        work.readers = readers_;
        work.db = db;
        work.keySql = keySql;
        work.at = at;
        if (work.at.empty())
            for (size_t k = 0; k < nk; ++k)
                work.at.push_back(static_cast<int>(k));
        work.sql = sql;
        work.readAs = ks.readAs;
        work.firstKeys = ks.keys;
        work.keyCount = nk;
        try {
            ks.rest = std::make_unique<BackgroundKeys>(std::move(work));
        } catch (const std::system_error&) {
            readers_->giveBack(db);
            return false; // no thread to be had
        }
        return true;
    }

    void fetch(const Keyset& ks, int first, int count, RowStore& out) override
    {
        checkLink();
        const size_t nk = ks.keyColumns.size();
        const int ncol = static_cast<int>(ks.columns.size());
        const std::int64_t* keys = &ks.keys[static_cast<size_t>(first) * nk];
        const std::vector<std::pair<std::int64_t, int>> wanted = placesByFirstKey(ks, first, count);
        size_t distinct = 0;
        for (size_t i = 0; i < wanted.size(); ++i)
            distinct += i == 0 || wanted[i].first != wanted[i - 1].first;
        sqlite3_stmt* st = nullptr;
        const std::int64_t low = wanted.front().first, high = wanted.back().first;
        if (static_cast<std::uint64_t>(high - low) < 2 * distinct) {
            // Keys lying close together (a table read in its own order): one range, read in
            // order, rather than a search per key; rows within it that are not wanted are
            // passed over below.
            st = cached(ks.fetchSql + " BETWEEN ?1 AND ?2");
            sqlite3_bind_int64(st, 1, low);
            sqlite3_bind_int64(st, 2, high);
        } else {
            // One statement per size, from a page up in doubling steps; the places left over
            // get Null.
            int places = Keyset::kPage;
            while (places < count)
                places *= 2;
            st = fetchStatement(ks.fetchSql, places);
            int b = 1;
            for (size_t i = 0; i < wanted.size(); ++i)
                if (i == 0 || wanted[i].first != wanted[i - 1].first)
                    sqlite3_bind_int64(st, b++, wanted[i].first);
            for (; b <= places; ++b)
                sqlite3_bind_null(st, b);
        }
        // The rows are stored as they come, which is mostly the keyset's order already.
        const int base = out.rowCount();
        std::vector<int> at(static_cast<size_t>(count), -1);
        bool inOrder = true;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const int c0 = ks.keyColumns[0];
            const std::int64_t k0 = sqlite3_column_int64(st, c0);
            int place = -1;
            for (auto it = std::lower_bound(wanted.begin(), wanted.end(), std::make_pair(k0, INT_MIN));
                 it != wanted.end() && it->first == k0; ++it) {
                const std::int64_t* k = keys + static_cast<size_t>(it->second) * nk;
                bool same = at[static_cast<size_t>(it->second)] < 0;
                for (size_t j = 1; same && j < nk; ++j) {
                    const int c = ks.keyColumns[j];
                    same = k[j] == (sqlite3_column_type(st, c) == SQLITE_NULL ? Keyset::kNoKey : sqlite3_column_int64(st, c));
                }
                if (same) {
                    place = it->second;
                    break;
                }
            }
            if (place < 0)
                continue; // a row that came since, or another page's
            const int stored = out.rowCount() - base;
            inOrder = inOrder && place == stored;
            at[static_cast<size_t>(place)] = stored;
            for (int i = 0; i < ncol; ++i)
                storeCell(out, st, i, ks.readAs[static_cast<size_t>(i)]);
        }
        sqlite3_reset(st);
        if (rc != SQLITE_DONE) {
            out.truncateRows(base);
            throw Error(errorInfo(sqlite3_extended_errcode(db_), QString::fromUtf8(sqlite3_errmsg(db_))));
        }
        if (inOrder && out.rowCount() - base == count)
            return; // every row came back, in the keyset's order
        RowStore got;
        got.setColumnCount(ncol);
        for (int r = base; r < out.rowCount(); ++r)
            got.appendRowFrom(out, r);
        out.truncateRows(base);
        for (int p = 0; p < count; ++p) {
            if (at[static_cast<size_t>(p)] >= 0) {
                out.appendRowFrom(got, at[static_cast<size_t>(p)]);
            } else {
                appendKeysOnly(out, ks, keys + static_cast<size_t>(p) * nk);
            }
        }
    }

    sqlite3_stmt* fetchStatement(const std::string& head, int places)
    {
        std::string sql = head + " IN (";
        sql.reserve(sql.size() + static_cast<size_t>(places) * 2 + 1);
        for (int i = 0; i < places; ++i)
            sql += i ? ",?" : "?";
        sql += ')';
        return cached(sql);
    }

    // The key query visits the rows in the statement's order when it runs the same loops; the
    // engine may leave out a LEFT JOIN whose columns it no longer needs, but only one that
    // gives at most one row, which changes neither the rows nor their order, and the scalar
    // subqueries of the columns it does not read (a total per row), which give one value.
    static bool samePlan(const std::vector<std::string>& full, const std::vector<std::string>& keys)
    {
        auto depth = [](const std::string& line) { return line.find_first_not_of(' '); };
        size_t k = 0;
        for (size_t i = 0; i < full.size(); ++i) {
            const std::string& line = full[i];
            if (k < keys.size() && keys[k] == line) {
                ++k;
            } else if (line.compare(depth(line), 17, "CORRELATED SCALAR") == 0 || line.compare(depth(line), 15, "SCALAR SUBQUERY") == 0) {
                while (i + 1 < full.size() && depth(full[i + 1]) > depth(line))
                    ++i; // the subquery's own loops
            } else if (!(line.size() > 9 && line.compare(line.size() - 9, 9, "LEFT-JOIN") == 0)) {
                return false;
            }
        }
        return k == keys.size();
    }

    // How the engine means to run a statement; "covering" or not, an index gives one order.
    // Each line is indented by its depth in the plan's tree.
    // Whether a large result read through once is read whole: when its plan sorts or groups
    // it before its first row (or as tests ask).
    bool readWhole(sqlite3_stmt* st)
    {
        if (const int asked = hooks::readWhole; asked >= 0)
            return asked > 0;
        const std::vector<std::string> steps = plan(sqlite3_sql(st));
        return std::any_of(steps.begin(), steps.end(), [](const std::string& l) { return l.find("TEMP B-TREE") != std::string::npos; });
    }

    std::vector<std::string> plan(const std::string& sql)
    {
        std::vector<std::string> out;
        std::vector<std::pair<int, size_t>> depths; // per node id: its depth
        Statement st;
        const std::string q = "EXPLAIN QUERY PLAN " + sql;
        if (compile(db_, q.c_str(), static_cast<int>(q.size()), st.out(), nullptr) != SQLITE_OK)
            return {"?"};
        while (sqlite3_step(st.get()) == SQLITE_ROW) {
            const int id = sqlite3_column_int(st.get(), 0), parent = sqlite3_column_int(st.get(), 1);
            size_t depth = 0;
            for (const auto& [node, d] : depths)
                if (node == parent)
                    depth = d + 1;
            depths.emplace_back(id, depth);
            std::string line(depth, ' ');
            line += reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 3));
            for (size_t at; (at = line.find("COVERING ")) != std::string::npos;)
                line.erase(at, 9);
            out.push_back(std::move(line));
        }
        return out;
    }

    // The column that is the rowid of a table (its INTEGER PRIMARY KEY), or "".
    QString rowidKeyOf(const QString& table)
    {
        const QString folded = table.toCaseFolded();
        const auto found = rowidKeys_.constFind(folded);
        if (found != rowidKeys_.constEnd())
            return *found;
        QString key;
        Statement st;
        if (compile(db_, "SELECT name, type, (SELECT count(*) FROM pragma_table_info(?1) WHERE pk > 0) FROM pragma_table_info(?1) WHERE pk = 1",
                               -1, st.out(), nullptr) == SQLITE_OK) {
            bindText(st.get(), 1, table);
            if (sqlite3_step(st.get()) == SQLITE_ROW && sqlite3_column_int(st.get(), 2) == 1
                && QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1))).compare("INTEGER", Qt::CaseInsensitive) == 0
                && !withoutRowid(table))
                key = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
        }
        rowidKeys_.insert(folded, key);
        return key;
    }

    bool withoutRowid(const QString& table)
    {
        Statement st;
        if (compile(db_, "SELECT sql FROM sqlite_schema WHERE type='table' AND name = ?1 COLLATE NOCASE", -1, st.out(), nullptr) != SQLITE_OK)
            return true;
        bindText(st.get(), 1, table);
        if (sqlite3_step(st.get()) != SQLITE_ROW)
            return true;
        return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0))).simplified().toUpper().contains("WITHOUT ROWID");
    }

    struct Reset {
        sqlite3_stmt* st;
        ~Reset() { sqlite3_reset(st); }
    };

    // What the writes need of a table, read once until the schema changes.
    struct TableShape {
        TableInfo info;
        std::vector<DataTypeEnum> columnTypes; // in the table's column order
        bool changedAfterInsert = false;       // a trigger may change a new row after its insert
        QHash<QString, int> textLengths;       // folded column name -> the characters it is declared to hold
    };

    // The engine stores a text of any length whatever its column declares; the server refuses
    // one longer than its column. A row written here is refused as the server refuses it, so
    // that a text never passes on one engine and fails on the other.
    void refuseTooLong(const TableShape& t, const std::vector<NamedValue>& values) const
    {
        for (const auto& v : values) {
            if (v.value.isNull() || v.value.type() != vb::Variant::Type::String)
                continue;
            const auto declared = t.textLengths.find(v.column.toCaseFolded());
            if (declared == t.textLengths.end())
                continue;
            QString text = v.value.toString();
            // Blanks past the length the server drops without a word; it refuses anything else.
            while (text.size() > *declared && text.endsWith(u' '))
                text.chop(1);
            if (text.size() > *declared && text.toUcs4().size() > *declared) {
                ErrorInfo e{hr::CantConvertValue,
                            QStringLiteral("value too long for type character varying(%1) (column %2)").arg(*declared).arg(v.column),
                            QStringLiteral("SQLite"), QStringLiteral("22001"), 0};
                throw Error(e);
            }
        }
    }

    // The characters a declared type holds: NVARCHAR(500), VARCHAR(50), CHAR(10); 0 for none.
    static int declaredLength(const QString& type)
    {
        static const QRegularExpression sized(QStringLiteral("^\\s*N?(VAR)?CHAR(ACTER)?\\s*\\(\\s*(\\d+)\\s*\\)"),
                                              QRegularExpression::CaseInsensitiveOption);
        const auto m = sized.match(type);
        return m.hasMatch() ? m.captured(3).toInt() : 0;
    }

    const TableShape& shape(const QString& table)
    {
        const int version = schemaVersion();
        if (version != shapesVersion_) {
            shapes_.clear();
            shapesVersion_ = version;
        }
        const QString folded = table.toCaseFolded();
        if (const auto found = shapes_.find(folded); found != shapes_.end())
            return found->second;
        TableShape t;
        {
            sqlite3_stmt* st = cached("SELECT name, sql FROM sqlite_schema WHERE type='table' AND name = ?1 COLLATE NOCASE");
            const Reset done{st};
            bindText(st, 1, table);
            if (sqlite3_step(st) != SQLITE_ROW)
                throw Error(hr::NoSuchObject, QStringLiteral("Invalid object name '%1'.").arg(table));
            t.info.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
        {
            sqlite3_stmt* st = cached("SELECT name, pk, type FROM pragma_table_info(?1) ORDER BY cid");
            const Reset done{st};
            bindText(st, 1, t.info.name);
            std::vector<std::pair<int, QString>> keys;
            while (sqlite3_step(st) == SQLITE_ROW) {
                const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
                if (const int pk = sqlite3_column_int(st, 1); pk > 0)
                    keys.emplace_back(pk, name);
                t.columnTypes.push_back(typeOf(reinterpret_cast<const char*>(sqlite3_column_text(st, 2))));
                if (const int length = declaredLength(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)))); length > 0)
                    t.textLengths.insert(name.toCaseFolded(), length);
            }
            std::sort(keys.begin(), keys.end());
            for (auto& k : keys)
                t.info.keyColumns.push_back(k.second);
        }
        {
            sqlite3_stmt* st = cached("SELECT DISTINCT \"table\" FROM pragma_foreign_key_list(?1)");
            const Reset done{st};
            bindText(st, 1, t.info.name);
            while (sqlite3_step(st) == SQLITE_ROW)
                t.info.parents.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
        }
        {
            // The data layer's own money guards round a computed amount; the values it writes
            // itself are amounts already, so only the schema's triggers count here.
            sqlite3_stmt* st = cached("SELECT sql FROM sqlite_schema WHERE type='trigger' AND tbl_name = ?1 COLLATE NOCASE");
            const Reset done{st};
            bindText(st, 1, t.info.name);
            while (sqlite3_step(st) == SQLITE_ROW) {
                const QByteArray sql = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))).simplified().toUpper();
                if (sql.contains("AFTER INSERT"))
                    t.changedAfterInsert = true;
            }
        }
        return shapes_.emplace(folded, std::move(t)).first->second;
    }

    // Statements the data layer itself runs again and again, prepared once per connection (the
    // engine prepares them again by itself after a schema change).
    sqlite3_stmt* cached(const std::string& sql)
    {
        auto& slot = statements_[sql];
        if (!slot) {
            sqlite3_stmt* st = nullptr;
            const int rc = compile(db_, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr, SQLITE_PREPARE_PERSISTENT);
            if (rc != SQLITE_OK) {
                statements_.erase(sql);
                throw Error(errorInfo(rc, QString::fromUtf8(sqlite3_errmsg(db_))));
            }
            slot.reset(st);
        }
        sqlite3_reset(slot.get());
        sqlite3_clear_bindings(slot.get());
        return slot.get();
    }

    // A column whose type the engine cannot tell (an expression) takes the type of its values.
    static void inferTypes(ResultSet& rs)
    {
        const int ncol = static_cast<int>(rs.columns.size());
        const int nrows = rs.rows.rowCount();
        for (int i = 0; i < ncol; ++i) {
            Column& c = rs.columns[static_cast<size_t>(i)];
            if (c.type != adVariant)
                continue;
            for (int r = 0; r < nrows; ++r) {
                const auto t = rs.rows.type(r, i);
                if (t == vb::Variant::Type::Null)
                    continue;
                c.type = t == vb::Variant::Type::Long ? adInteger : t == vb::Variant::Type::Double ? adDouble : adVarWChar;
                break;
            }
        }
    }

    bool isTextColumn(const QString& column)
    {
        if (!kinds_ || !schemaChecked_) {
            // Another copy of the program may have changed the schema since.
            const int version = schemaVersion();
            if (!kinds_ || version != schemaVersion_) {
                schemaVersion_ = version;
                loadTextColumns();
                rowidKeys_.clear();
                guardMoney();
            }
            schemaChecked_ = true;
        }
        return kinds_->text.contains(column.toCaseFolded());
    }

    void loadTextColumns()
    {
        const QByteArray digest = schemaDigest();
        if (!digest.isEmpty()) {
            if (auto kept = keptColumnKinds().find(digest)) {
                kinds_ = std::move(kept);
                return;
            }
        }
        auto kinds = std::make_shared<ColumnKinds>();
        kinds_ = kinds;
        std::vector<QString> objects;
        {
            Statement st;
            if (compile(db_, "SELECT name FROM sqlite_schema WHERE type IN ('table','view')", -1, st.out(), nullptr) != SQLITE_OK)
                return;
            while (sqlite3_step(st.get()) == SQLITE_ROW)
                objects.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0))));
        }
        bool whole = true;
        for (const QString& o : objects) {
            Statement st;
            if (compile(db_, "SELECT name, type FROM pragma_table_info(?1)", -1, st.out(), nullptr) != SQLITE_OK) {
                whole = false;
                continue;
            }
            bindText(st.get(), 1, o);
            while (sqlite3_step(st.get()) == SQLITE_ROW) {
                const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1));
                const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0))).toCaseFolded();
                const DataTypeEnum t = typeOf(type);
                if (t == adVarWChar)
                    kinds->text.insert(name);
                (t == adDate ? kinds->date : kinds->other).insert(name);
            }
        }
        // Only what was read whole serves another connection.
        if (whole && !digest.isEmpty())
            keptColumnKinds().keep(digest, kinds);
    }

    // The digest of the schema the connection sees, read again once the schema changed.
    QByteArray schemaDigest()
    {
        const int version = schemaVersion();
        if (digest_.isEmpty() || version != digestVersion_) {
            digest_ = ado::sqlite::schemaDigest(db_);
            digestVersion_ = version;
        }
        return digest_;
    }

    int schemaVersion()
    {
        sqlite3_stmt* st = cached("PRAGMA schema_version");
        const Reset done{st};
        return sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    }

    // The money columns' guards follow the tables: a table made or changed since gets them.
    void guardMoney()
    {
        const int version = schemaVersion();
        if (version == guardedVersion_)
            return;
        if (ado::sqlite::installMoneyGuards(db_, schemaDigest()))
            guardedVersion_ = version;
    }

    struct Finalize {
        void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
    };
    std::unordered_map<std::string, std::unique_ptr<sqlite3_stmt, Finalize>> statements_;
    // The texts run with bound values (executeBound), as translated for the engine.
    QHash<QString, std::string> boundSql_;
    QHash<QString, QString> rowidKeys_;
    std::unordered_map<QString, TableShape> shapes_;
    int shapesVersion_ = -1;
    sqlite3* db_ = nullptr;
    std::shared_ptr<Readers> readers_; // read-only connections that read keys aside
    bool wal_ = false; // other connections read the file beside this one's writes
    bool readThrough_ = false; // the result being opened is read once, first row to last
    bool broken_ = false;
    int guardedVersion_ = -2;
    tsql::Schema schema_;
    std::shared_ptr<const ColumnKinds> kinds_;
    QByteArray digest_; // of the schema at digestVersion_, empty when not read
    int digestVersion_ = -1;
    int schemaVersion_ = -1;
    bool schemaChecked_ = false;
};

} // namespace

} // namespace ado::provider

namespace ado::provider {

void registerBuiltInProviders()
{
    // The program's connection string names its server provider; the embedded engine stands
    // in for it until a server engine is added under that name.
    Factory f = [](const ConnectionProperties& p) { return std::make_unique<SqliteSession>(p); };
    registerProvider(QStringLiteral("SQLNCLI.1"), f);
    registerProvider(QStringLiteral("SQLite"), f);
}

} // namespace ado::provider
