#pragma once
// The engine behind the data layer. Connection, Recordset and Command talk to the database
// only through this interface, so that another engine can be added by writing one Session
// and registering it, without touching any caller.

#include <ado/error.h>
#include <ado/types.h>
#include <vb/variant.h>

#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ado::provider {

// A column of a result: its name, its type, and where it comes from (empty for expressions).
struct Column {
    QString name;
    DataTypeEnum type = adVariant;
    QString baseTable;
    QString baseColumn;
};

// The rows of a result, held compactly: sixteen bytes a value, the texts of all rows in one
// buffer, the buffers reused from one result to the next. Reading 10,000 rows costs little
// more than reading them from the engine; a value becomes a vb::Variant only when asked for.
class RowStore {
public:
    RowStore();
    ~RowStore();
    RowStore(RowStore&& other) noexcept;
    RowStore& operator=(RowStore&& other) noexcept;
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;

    void setColumnCount(int columns);
    int columnCount() const { return columns_; }
    int rowCount() const { return columns_ ? static_cast<int>(cells_.size() / static_cast<size_t>(columns_)) : 0; }
    void reserveRows(int rows);

    // A row is appended by exactly columnCount() calls, in column order.
    void addNull() { push(vb::Variant::Type::Null, 0); }
    void addLong(std::int64_t v) { push(vb::Variant::Type::Long, v); }
    void addDouble(double v);
    void addCurrency(std::int64_t scaled) { push(vb::Variant::Type::Currency, scaled); }
    void addBool(bool v) { push(vb::Variant::Type::Boolean, v ? 1 : 0); }
    // A date as milliseconds since 1970-01-01 00:00 of its own wall clock.
    void addDateMsecs(std::int64_t msecs) { push(vb::Variant::Type::Date, msecs); }
    void addUtf8(const char* text, qsizetype bytes);
    void addText(QStringView text);
    void add(const vb::Variant& v);

    vb::Variant value(int row, int column) const;
    vb::Variant::Type type(int row, int column) const;
    std::vector<vb::Variant> row(int row) const;
    // Replaces the values of a row (texts are added to the buffer).
    void setRow(int row, const std::vector<vb::Variant>& values);
    void appendRow(const std::vector<vb::Variant>& values);
    // Appends a copy of a row of this store or of another with the same columns.
    void appendRowFrom(const RowStore& other, int row);
    // Drops the rows from `rows` on (their texts stay in the buffer).
    void truncateRows(int rows) { cells_.resize(static_cast<size_t>(rows) * static_cast<size_t>(columns_)); }

private:
    struct Cell {
        std::int64_t bits;     // the value, or the offset of a text in texts_
        std::uint32_t length;  // a text's length in UTF-16 units
        std::uint8_t type;     // vb::Variant::Type
    };
    void push(vb::Variant::Type t, std::int64_t bits) { cells_.push_back(Cell{bits, 0, static_cast<std::uint8_t>(t)}); }
    Cell encode(const vb::Variant& v);
    vb::Variant decode(const Cell& c) const;

    int columns_ = 0;
    std::vector<Cell> cells_;
    std::vector<char16_t> texts_;
};

struct ResultSet {
    std::vector<Column> columns;
    RowStore rows;
};

// "exec Name a, b" found in a command text: the connection runs the registered procedure.
struct ProcedureCall {
    QString name;
    std::vector<vb::Variant> args;
};

// The keys of a large result that are still being read when it opens: the engine reads them
// on a connection of its own, holding the result as it stood at open, and lets that go as soon
// as it has them. Dropping the reader stops the reading.
class KeyReader {
public:
    virtual ~KeyReader() = default;
    // Waits for the rest of the keys and appends them. Keys that turn out not to tell the rows
    // apart (a row joined in twice) give every row of the result instead, as it stood at open.
    // Throws ado::Error when the reading failed.
    virtual std::optional<RowStore> finish(std::vector<std::int64_t>& keys) = 0;
    // After finish: the keys (or the rows) it gave are the whole result's, from the first,
    // not those that follow the rows read at open, which a write made since then changed.
    virtual bool firstKeysReplaced() const { return false; }
};

// What the engine that made a keyset keeps for fetching its rows (a statement prepared, a
// reading under way), let go with the keyset.
class FetchState {
public:
    virtual ~FetchState() = default;
};

// The rows of a large result, known by their keys: the key values of every row in the
// statement's order, and the statement that fetches rows by key as a cursor reaches them.
// Either every key is read when the result is opened, or only those of the first rows, which
// come read whole, and `rest` reads the others. The session that made it fetches for it.
struct Keyset {
    std::vector<Column> columns;
    std::vector<DataTypeEnum> readAs;       // per column: how its values are read
    std::vector<int> keyColumns;            // result columns that together tell a row
    std::vector<std::int64_t> keys;         // per row, one value per key column (kNoKey: Null)
    std::string fetchSql;                   // the rows whose first key is ... (IN or BETWEEN to follow)
    RowStore firstRows;                     // the first pages' rows, read with their keys
    std::unique_ptr<KeyReader> rest;        // the keys still being read, or null
    std::unique_ptr<FetchState> fetchState; // the engine's own, for its fetches, or null
    // Set by the cursor: its rows are only read, never written back. An engine may then give
    // the rows of a cursor reading on to the end from one reading of the statement, begun
    // when it found the cursor doing so: the rows as they stood at that moment.
    bool readOnly = false;
    static constexpr std::int64_t kNoKey = INT64_MIN;
    static constexpr int kPage = 100;       // rows fetched at a time, at first
    static constexpr int kMaxPages = 16;    // a cursor moving on fetches up to this many at once

    int rowCount() const { return keyColumns.empty() ? 0 : static_cast<int>(keys.size() / keyColumns.size()); }
};

// The rest of a result read once, from its first row to its last, that the engine gives a
// batch at a time as a cursor reaches it, so that reading a long result through holds a batch
// of it rather than all of it. Dropping the reader stops the reading and lets go of what it
// holds on the server.
class RowReader {
public:
    virtual ~RowReader() = default;
    // Appends the next rows to out and answers whether more may follow. Throws ado::Error:
    // the reading is over then.
    virtual bool readMore(RowStore& out) = 0;
};

struct Outcome {
    std::optional<ResultSet> rows;   // the first result that returns rows
    std::unique_ptr<RowReader> more; // with rows: the rows after them, still to be read
    std::optional<Keyset> keyset;    // or, for a large keyed result, its keys
    long long recordsAffected = 0;
    std::optional<ProcedureCall> call;
};

// What the write-back needs to know of one base table.
struct TableInfo {
    QString name;                    // as the database spells it
    std::vector<QString> keyColumns; // the primary key, in order
    std::vector<QString> parents;    // tables its foreign keys refer to
};

// A column name and its value, for a row written or read back.
struct NamedValue {
    QString column;
    vb::Variant value;
};

class Session {
public:
    virtual ~Session() = default;

    // Runs a command text of the program's dialect. A text that calls a stored procedure is
    // not run: it comes back as `call`. Throws ado::Error.
    virtual Outcome execute(const QString& commandText) = 0;
    // Opens a result for a cursor: like execute, but a result of more than `clientRows` rows
    // that has a key comes back as a keyset instead of rows. A session may give a keyset for
    // a shorter one when learning its length would cost more than reading it by key (the
    // server's, for any result longer than its first page).
    virtual Outcome open(const QString& commandText, int clientRows) { (void)clientRows; return execute(commandText); }
    // Opens a result that its cursor reads once, from the first row to the last, changing
    // nothing (forward-only, read-only). An engine whose keyset costs more than reading every
    // row reads it through instead (the server's, where each fetch by key runs the statement
    // again): the first rows, and `more` for the rest when there are more than a batch;
    // with clientRows unbounded (a client cursor), every row at once. By default it opens as
    // open does.
    virtual Outcome openToReadThrough(const QString& commandText, int clientRows) { return open(commandText, clientRows); }
    // Reads rows [first, first + count) of a keyset, in its order, count at most
    // kPage * kMaxPages, and appends them to out; a row no longer there reads as Nulls.
    virtual void fetch(const Keyset& keyset, int first, int count, RowStore& out) = 0;
    // Runs a script in the engine's own dialect (database set-up); several statements.
    virtual void executeScript(const QString& script) = 0;

    virtual void begin() = 0;
    // A transaction that gathers: all its statements read one state of the database, and it
    // writes only rows of the session's own (a report's gathered rows), which no save's check
    // reads. It keeps no other writer out, so an engine whose readers hold no writer up takes
    // no write lock for it: no save waits for it, nor it for a save. By default as begin().
    virtual void beginGathering() { begin(); }
    virtual void commit() = 0;
    virtual void rollback() = 0;     // never throws; a rollback of nothing does nothing
    virtual bool inTransaction() const = 0;
    // A unit of work inside or outside the caller's transaction: all of it or nothing.
    virtual void savepoint(const char* name) = 0;
    virtual void release(const char* name) = 0;
    virtual void rollbackTo(const char* name) = 0; // never throws

    virtual TableInfo tableInfo(const QString& table) = 0;
    // Inserts one row and answers the whole stored row (its key, its defaults).
    virtual std::vector<NamedValue> insertRow(const QString& table, const std::vector<NamedValue>& values) = 0;
    virtual long long updateRow(const QString& table, const std::vector<NamedValue>& key,
                                const std::vector<NamedValue>& values) = 0;
    virtual long long deleteRow(const QString& table, const std::vector<NamedValue>& key) = 0;

    // Plans the statements (the program's dialect) on the idle connection without running
    // them and without waiting for the answers, so that the engine's first look-ups of what
    // they read are made while nobody waits; the session's next use takes in what is left of
    // the answers first. Does nothing inside a transaction or where there is nothing to gain;
    // never throws: a statement that cannot be planned is passed over.
    virtual void warmUp(const std::vector<QString>& statements) { (void)statements; }
    // Waits until a warm-up is done: its answers all in (a next use would wait for them as
    // well) and whatever else it readies, such as a connection for reading aside, ready.
    virtual void awaitWarmUp() {}
    // Rows written without waiting for each answer. While `later` is on and a transaction is
    // open, insertRowLater may send the insert and answer true at once: the row as stored
    // reaches `answer` when the session reads its answer, which it does before it does
    // anything else (any other call) and in settle(). `answer` is called exactly once per
    // row sent, with null when the row was not written (a failure, a rollback). A failure
    // of a row sent ends the transaction: the first one is thrown by settle() and by every
    // call after it (the commit too) until the rollback. False: nothing sent, the caller
    // inserts as usual. By default nothing is ever sent later.
    using RowAnswer = std::function<void(const std::vector<NamedValue>* stored)>;
    virtual void setWriteLater(bool later) { (void)later; }
    virtual bool insertRowLater(const QString& table, const std::vector<NamedValue>& values, RowAnswer answer)
    {
        (void)table, (void)values, (void)answer;
        return false;
    }
    // A statement that writes and whose answer the caller does not read (not its count of
    // rows, not a row), sent as the rows above are: while `later` is on and a transaction is
    // open, it may be sent at once and true answered; its failure ends the transaction as a
    // row's does. False: nothing sent, the caller runs it as usual.
    virtual bool executeLater(const QString& commandText)
    {
        (void)commandText;
        return false;
    }
    // Reads the answers of the rows sent; throws the first failure among them. Throws ado::Error.
    virtual void settle() {}

    // Runs a command text of one statement whose "?" marks (outside quotes) take `values` in
    // order, bound to the statement rather than written into its text, and keeps the
    // statement compiled for the next call of the same text: a save writing its lines one
    // by one compiles each line's statement (and the rules its triggers run) once. False:
    // nothing run, where the engine keeps no compiled statement of such a text (or the text
    // is no single statement with as many marks); the caller writes the values in as
    // literals then. Throws ado::Error.
    virtual bool executeBound(const QString& commandText, const std::vector<vb::Variant>& values, Outcome& out)
    {
        (void)commandText, (void)values, (void)out;
        return false;
    }

    // What the server keeps of `password` as a login's password (its SCRAM verifier), worked
    // out here, so that a statement that sets a password carries that and never the password.
    // Throws hr::ArgumentsWrong on an engine that keeps no logins' passwords.
    virtual QString passwordVerifier(const QString& password)
    {
        (void)password;
        throw Error(hr::ArgumentsWrong, QStringLiteral("This database keeps no logins' passwords."));
    }

    // A test's way to lose the connection: every call then fails with hr::LostConnection.
    virtual void breakLink() = 0;
    virtual void setCommandTimeout(int seconds) = 0;
};

struct ConnectionProperties {
    QString provider;
    QString dataSource;
    QString connectionString;
    int commandTimeout = 30;
};

using Factory = std::function<std::unique_ptr<Session>(const ConnectionProperties&)>;

// Registers an engine under a provider name (letter case ignored).
void registerProvider(const QString& name, Factory factory);
std::unique_ptr<Session> openSession(const ConnectionProperties& props);

// Key=value pairs of a connection string; keys compared without letter case.
QString connectionStringValue(const QString& connectionString, const QString& key);

} // namespace ado::provider
