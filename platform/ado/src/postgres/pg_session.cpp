// The database server behind the data layer, for several workstations on one database. It
// answers as the embedded engine does: the same value types, the same error numbers, one
// writer at a time inside a transaction (an advisory lock taken when it begins), a failed
// statement inside a transaction leaving the transaction usable, and large results opened at
// the cost of their first rows while their keys are read aside.

#include "../session_common.h"
#include "pg_catalog.h"
#include "pg_keys.h"
#include "pg_values.h"

#include <tsql.h>

#include <QSet>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <unordered_map>

namespace ado::provider::pg {

namespace {

// The one lock every writing transaction takes, so that a check made inside one cannot be
// overtaken by another workstation's; and the lock under which a database is made ready.
constexpr long long kWriteLock = 0x46454e5641524f01LL;
constexpr long long kPreludeLock = 0x46454e5641524f02LL;
const QByteArray kWriteLockTaken = "SELECT pg_advisory_xact_lock(" + QByteArray::number(kWriteLock) + ")";
const QByteArray kTakeWriteLock = "BEGIN;" + kWriteLockTaken + ";";
constexpr int kKeyBatch = 4096;
// Rows fetched at a time from a result read whole: few round trips, a bounded answer.
constexpr int kFirstWholeBatch = 1000;
constexpr int kLastWholeBatch = 16000;

QByteArray quoteIdent(const QString& name)
{
    QString s = name;
    s.replace(u'"', QStringLiteral("\"\""));
    return (u'"' + s + u'"').toUtf8();
}

// Skips a quoted text, a quoted name, a comment or a $tag$ body that begins at i.
size_t skipQuoted(const std::string& s, size_t i)
{
    const char c = s[i];
    if (c == '\'' || c == '"') {
        for (++i; i < s.size(); ++i)
            if (s[i] == c) {
                if (i + 1 < s.size() && s[i + 1] == c)
                    ++i;
                else
                    return i;
            }
        return s.size();
    }
    if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
        const size_t end = s.find('\n', i);
        return end == std::string::npos ? s.size() : end;
    }
    if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
        const size_t end = s.find("*/", i + 2);
        return end == std::string::npos ? s.size() : end + 1;
    }
    if (c == '$') {
        size_t j = i + 1;
        while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_'))
            ++j;
        if (j < s.size() && s[j] == '$' && (j == i + 1 || !std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            const std::string tag = s.substr(i, j - i + 1);
            const size_t end = s.find(tag, j + 1);
            return end == std::string::npos ? s.size() : end + tag.size() - 1;
        }
    }
    return i;
}

// One statement, without its leading blanks and trailing semicolon; empty when the text holds
// several or none.
std::string loneStatement(const std::string& sql)
{
    size_t start = sql.find_first_not_of(" \t\r\n");
    if (start == std::string::npos)
        return {};
    std::string text = sql.substr(start);
    while (!text.empty() && (text.back() == ';' || std::isspace(static_cast<unsigned char>(text.back()))))
        text.pop_back();
    for (size_t i = 0; i < text.size(); ++i) {
        i = skipQuoted(text, i);
        if (i < text.size() && text[i] == ';')
            return {};
    }
    return text;
}

// The first words of a statement, in capitals (comments and blanks between them skipped).
std::vector<std::string> firstWords(const std::string& text, size_t count)
{
    std::vector<std::string> words;
    for (size_t i = 0; i < text.size() && words.size() < count;) {
        const size_t skipped = skipQuoted(text, i);
        if (skipped != i || (text[i] == '-' && i + 1 < text.size() && text[i + 1] == '-')) {
            i = skipped + 1;
            continue;
        }
        if (std::isalpha(static_cast<unsigned char>(text[i]))) {
            size_t j = i;
            std::string w;
            while (j < text.size() && (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '_'))
                w += static_cast<char>(std::toupper(static_cast<unsigned char>(text[j++])));
            words.push_back(std::move(w));
            i = j;
        } else if (std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
        } else {
            break;
        }
    }
    return words;
}

// One query that reads (a SELECT or WITH ... SELECT), without a trailing semicolon; empty
// when the text is anything else.
std::string loneQuery(const std::string& sql)
{
    std::string text = loneStatement(sql);
    const std::vector<std::string> w = firstWords(text, 1);
    return !w.empty() && (w[0] == "SELECT" || w[0] == "WITH") ? text : std::string();
}

// A statement the server runs only outside a transaction block (VACUUM, CREATE DATABASE, an
// index made CONCURRENTLY, ...): it is sent alone, never inside BEGIN. Such statements write
// no row a save's check reads, so they need not wait for the write lock either (a VACUUM
// under it would hold up every save while it runs).
bool runsOnlyOutsideTransactions(const std::string& sql)
{
    const std::string text = loneStatement(sql);
    const std::vector<std::string> w = firstWords(text, 5);
    if (w.empty())
        return false;
    const auto second = [&](std::initializer_list<const char*> any) {
        return w.size() > 1 && std::any_of(any.begin(), any.end(), [&](const char* x) { return w[1] == x; });
    };
    if (w[0] == "VACUUM")
        return true;
    if ((w[0] == "CREATE" || w[0] == "DROP") && second({"DATABASE", "TABLESPACE"}))
        return true;
    if (w[0] == "ALTER" && second({"SYSTEM"}))
        return true;
    if (w[0] == "REINDEX" && second({"DATABASE", "SYSTEM"}))
        return true;
    return (w[0] == "CREATE" || w[0] == "DROP" || w[0] == "REINDEX") && std::find(w.begin(), w.end(), "CONCURRENTLY") != w.end();
}

bool isInsert(const std::string& sql)
{
    const size_t at = sql.find_first_not_of(" \t\r\n(");
    return at != std::string::npos && strncasecmp(sql.c_str() + at, "insert", 6) == 0;
}

bool startsWithWord(const char* status, const char* word)
{
    const size_t n = std::strlen(word);
    return strncmp(status, word, n) == 0 && (status[n] == ' ' || status[n] == '\0');
}

// Rows read at a time by a reading through, and the most read ahead of the cursor before the
// reading is found out of step with the keys (rows written since the keys were read).
constexpr int kThroughBatch = Keyset::kPage * Keyset::kMaxPages;
constexpr size_t kMostReadAhead = 4 * kThroughBatch;

// One reading of a keyset's whole statement, from the place where its cursor was found
// reading on to the end, on a connection of its own in a snapshot of its own. Its rows are
// handed out by their keys, so that rows the statement gives in another order than its keys
// (rows alike in what they are ordered by) still reach their own places.
struct ReadingThrough {
    std::shared_ptr<SpareLinks> links;
    Link link;
    RowStore held;                                         // rows read, some not handed out yet
    std::unordered_multimap<std::int64_t, int> byFirstKey; // the rows not handed out, by first key
    bool ended = false;                                    // every row of the statement is read
    int at = 0;                                            // the keyset's row it hands out next

    ~ReadingThrough()
    {
        if (!link)
            return;
        if (PQstatus(link.get()) == CONNECTION_OK && pg::inTransaction(link.get()))
            PQclear(PQexec(link.get(), "ROLLBACK"));
        links->give(std::move(link));
    }

    // The row held under the keys `k` (one per key column), taken out of those held; -1.
    int take(const Keyset& ks, const std::int64_t* k)
    {
        const auto [from, to] = byFirstKey.equal_range(k[0]);
        for (auto it = from; it != to; ++it) {
            bool same = true;
            for (size_t j = 1; same && j < ks.keyColumns.size(); ++j) {
                const vb::Variant v = held.value(it->second, ks.keyColumns[j]);
                same = k[j] == (v.isNull() ? Keyset::kNoKey : static_cast<std::int64_t>(v.toLongLong()));
            }
            if (same) {
                const int row = it->second;
                byFirstKey.erase(it);
                return row;
            }
        }
        return -1;
    }

    // Reads the next rows, the rows handed out let go first. Throws ado::Error.
    void readMore(const Keyset& ks)
    {
        if (static_cast<int>(byFirstKey.size()) < held.rowCount()) {
            RowStore kept;
            kept.setColumnCount(held.columnCount());
            std::unordered_multimap<std::int64_t, int> at;
            for (const auto& [key, row] : byFirstKey) {
                at.emplace(key, kept.rowCount());
                kept.appendRowFrom(held, row);
            }
            held = std::move(kept);
            byFirstKey = std::move(at);
        }
        const Result r = query(link.get(), "FETCH FORWARD " + QByteArray::number(kThroughBatch) + " FROM ado_through");
        const int from = held.rowCount();
        hooks::rowsReadAside += PQntuples(r.get());
        appendRows(r.get(), ks.readAs, held);
        for (int row = from; row < held.rowCount(); ++row) {
            const vb::Variant v = held.value(row, ks.keyColumns[0]);
            if (!v.isNull())
                byFirstKey.emplace(static_cast<std::int64_t>(v.toLongLong()), row);
        }
        ended = PQntuples(r.get()) < kThroughBatch;
    }
};

// The keysets' fetches prepared on a session's connection. A rollback that lets go of every
// prepared statement (inserts a failure kept from being let go) lets go of these too: it begins
// a new generation, and a fetch prepared in an earlier one is neither used nor let go again.
struct PreparedFetches {
    std::vector<QByteArray> letGo;      // names of fetches whose keysets are gone
    unsigned long long generation = 0;  // the prepared statements' lifetime they belong to
};

// How the server fetches one keyset's rows: by key through a statement prepared once (its
// plan made once, not at every page), and, while its cursor reads on to the end, from one
// reading of the statement, which runs its joins once for every row rather than once a page.
struct ServerFetch final : FetchState {
    QByteArray readSql;                            // every row, the columns as the fetch's
    QByteArray prepared;                           // the fetch's name on the server, once prepared
    std::weak_ptr<PreparedFetches> session;        // the session's prepared fetches
    unsigned long long generation = 0;             // when `prepared` was prepared
    int nextFirst = -1;                            // the row after the last fetch's
    bool byKeyOnly = false;                        // a reading through failed or fell out of step
    std::unique_ptr<ReadingThrough> reading;

    ~ServerFetch() override
    {
        reading.reset();
        if (!prepared.isEmpty())
            if (const auto fetches = session.lock(); fetches && fetches->generation == generation)
                fetches->letGo.push_back(prepared); // let go on the session's connection when it next opens a result
    }
};

// A result read through outside a transaction: on a spare connection, in a snapshot of its
// own (the rows as they stood at open), so that the session's own connection serves whatever
// the caller does between two batches. The next batch is asked for as soon as one comes in,
// so that the server works it out while the cursor reads the one in hand. At its end, or when
// dropped half-way, its transaction ends and the connection goes back to the spares.
struct AsideStream final : RowReader {
    std::shared_ptr<SpareLinks> links;
    Link link;
    std::vector<DataTypeEnum> readAs;
    int batch = 0;       // rows asked for next
    bool pending = false; // a batch asked for, its answer not read
    int pendingAsked = 0;

    ~AsideStream() override { letGo(); }

    // The transaction's end is sent without waiting for its answer, which the connection's
    // next use reads: a short result costs the one round trip that read it.
    void letGo()
    {
        if (!link)
            return;
        if (pending) {
            pending = false;
            while (PGresult* r = PQgetResult(link.get()))
                PQclear(r);
        }
        const bool inside = PQstatus(link.get()) == CONNECTION_OK && pg::inTransaction(link.get());
        if (inside && PQsendQuery(link.get(), "ROLLBACK") != 1)
            return; // the connection failed: it is not kept
        links->give(std::move(link), inside);
    }

    // Asks for the next batch without waiting.
    void askNext()
    {
        pendingAsked = batch;
        pending = PQsendQuery(link.get(), ("FETCH FORWARD " + QByteArray::number(batch) + " FROM ado_stream").constData()) == 1;
        batch = std::min(batch * 4, kLastWholeBatch);
    }

    bool readMore(RowStore& out) override
    {
        if (!link)
            return false;
        Result answer;
        int asked = 0;
        try {
            if (!pending)
                askNext();
            if (!pending)
                throw Error(connectionError(link.get()));
            asked = pendingAsked;
            pending = false;
            awaitingAnswer();
            std::optional<ErrorInfo> failed;
            while (PGresult* raw = PQgetResult(link.get())) {
                Result r(raw);
                const auto status = PQresultStatus(raw);
                if (status == PGRES_TUPLES_OK)
                    answer = std::move(r);
                else if (!failed)
                    failed = resultError(link.get(), raw);
            }
            if (failed)
                throw Error(*failed);
            if (!answer)
                throw Error(connectionError(link.get()));
        } catch (...) {
            letGo();
            throw;
        }
        const bool full = PQntuples(answer.get()) == asked;
        if (full)
            askNext();
        appendRows(answer.get(), readAs, out);
        if (!full)
            letGo();
        return full;
    }
};

class PgSession;

// The session as its readers inside a transaction know it: gone once it is.
struct SessionRef {
    PgSession* session = nullptr;
};

// A result read through inside the caller's transaction: a cursor of the transaction on the
// session's connection (it sees the transaction's own changes), read a batch at a time between
// the caller's statements. When the transaction ends (its cursors with it), the rows not read
// yet are read first and wait here.
struct TxStream {
    QByteArray name;
    std::vector<DataTypeEnum> readAs;
    int batch = 0;
    bool open = true;                // the cursor is there on the server
    RowStore left;                   // the rows read when the transaction ended
    std::optional<ErrorInfo> failed; // the failure met reading them
};

struct TxStreamReader final : RowReader {
    std::shared_ptr<SessionRef> ref;
    std::shared_ptr<TxStream> stream;
    ~TxStreamReader() override;
    bool readMore(RowStore& out) override;
};

class PgSession final : public Session {
public:
    explicit PgSession(const ConnectionProperties& props)
        : link_(props.connectionString), spares_(std::make_shared<SpareLinks>(link_))
    {
        if (connectionStringValue(props.connectionString, QStringLiteral("Database")).isEmpty())
            throw Error(hr::Fail, QStringLiteral("No database was given in the connection string."));
        conn_.reset(link_.connect());
        spares_->setOwn(conn_.get());
        PQsetNoticeProcessor(conn_.get(), [](void*, const char*) {}, nullptr);
        readFirst();
        setCommandTimeout(props.commandTimeout);
        // The catalog is read on the connection: statements sent later are answered first.
        schema_.isTextColumn = [this](const QString& column) {
            leavePipeline();
            return catalog_.isTextColumn(conn_.get(), column);
        };
        schema_.holdsDates = [this](const QString& column) {
            leavePipeline();
            return catalog_.holdsDates(conn_.get(), column);
        };
    }

    ~PgSession() override
    {
        self_->session = nullptr;
        dropAnswers();
        spares_->setOwn(nullptr);
        if (conn_ && !warmSyncs_ && pg::inTransaction(conn_.get()))
            PQclear(PQexec(conn_.get(), "ROLLBACK"));
    }

    Outcome execute(const QString& commandText) override
    {
        ready();
        const tsql::Statement st = translated(commandText);
        if (st.kind == tsql::Statement::Kind::Exec)
            return procedureCallOf(st);
        const bool reads = !loneQuery(st.sql).empty();
        Outcome out = withSequencesMovedOn(isInsert(st.sql), [&] { return runText(QByteArray::fromStdString(st.sql), reads); });
        spellAsWritten(commandText, out);
        return out;
    }

    Outcome open(const QString& commandText, int clientRows) override
    {
        ready();
        const tsql::Statement st = translated(commandText);
        if (st.kind == tsql::Statement::Kind::Exec)
            return procedureCallOf(st);
        const std::string query = loneQuery(st.sql);
        Outcome out = query.empty() ? withSequencesMovedOn(isInsert(st.sql), [&] { return runText(QByteArray::fromStdString(st.sql), false); })
                      : clientRows >= std::numeric_limits<int>::max() / 2 ? readWhole(query, st.sql)
                                                                           : openLarge(query, clientRows);
        spellAsWritten(commandText, out);
        return out;
    }

    // Read through in batches: the first in the open's round trip, the rest as the cursor
    // reaches them, so that a long result (a report, an export) takes a batch of memory at a
    // time, not the whole result. A result of fewer rows than a batch is read whole at once.
    Outcome openToReadThrough(const QString& commandText, int clientRows) override
    {
        if (clientRows >= std::numeric_limits<int>::max() / 2)
            return open(commandText, clientRows);
        ready();
        const tsql::Statement st = translated(commandText);
        if (st.kind == tsql::Statement::Kind::Exec)
            return procedureCallOf(st);
        const std::string query = loneQuery(st.sql);
        if (query.empty())
            return open(commandText, std::numeric_limits<int>::max());
        Outcome out;
        try {
            out = pg::inTransaction(conn_.get()) ? streamInside(query) : streamAside(query);
        } catch (const Error& e) {
            // A query no cursor can hold (one that writes in its WITH) is run as it is.
            if (e.info().SQLState != QLatin1String("0A000"))
                throw;
            out = runText(QByteArray::fromStdString(st.sql), true);
        }
        spellAsWritten(commandText, out);
        return out;
    }

    // Outside a transaction: on a spare connection, in a snapshot of its own (not a read-only
    // transaction: a query may call a function that writes, as a sequence's nextval does).
    Outcome streamAside(const std::string& sql)
    {
        auto reader = std::make_unique<AsideStream>();
        reader->links = spares_;
        reader->link = spares_->take();
        PGconn* link = reader->link.get();
        const int first = kFirstWholeBatch;
        // The session's time-out holds for each batch; the user may take long between two
        // batches (a report's pages), which no limit of an idle transaction ends.
        const long long statementMs = commandTimeout_ <= 0 ? 0 : commandTimeout_ * 1000LL;
        Result r;
        try {
            r = pg::queryLast(link, "BEGIN ISOLATION LEVEL REPEATABLE READ;SET LOCAL cursor_tuple_fraction = 1;"
                                    "SET LOCAL statement_timeout = " + QByteArray::number(statementMs) +
                                    ";SET LOCAL idle_in_transaction_session_timeout = 0"
                                    ";DECLARE ado_stream NO SCROLL CURSOR FOR " + QByteArray::fromStdString(sql) +
                                    "\n;FETCH FORWARD " + QByteArray::number(first) + " FROM ado_stream");
        } catch (...) {
            reader->letGo();
            throw;
        }
        Outcome out = firstBatch(r.get(), reader->readAs);
        if (PQntuples(r.get()) < first) {
            reader->letGo();
            return out;
        }
        reader->batch = std::min(first * 4, kLastWholeBatch);
        reader->askNext();
        out.more = std::move(reader);
        return out;
    }

    // Inside a transaction: a cursor of the transaction, declared under a savepoint (its
    // failure leaves the transaction usable), planned for every row.
    Outcome streamInside(const std::string& sql)
    {
        PGconn* c = conn_.get();
        auto stream = std::make_shared<TxStream>();
        stream->name = "ado_stream_" + QByteArray::number(++streamsOpened_);
        const int first = kFirstWholeBatch;
        // The setting is the transaction's: set back before the savepoint's release.
        Result r;
        try {
            r = pg::queryLast(c, "SAVEPOINT ado_open;SET LOCAL cursor_tuple_fraction = 1;DECLARE " + stream->name +
                                     " NO SCROLL CURSOR FOR " + QByteArray::fromStdString(sql) +
                                     "\n;SET LOCAL cursor_tuple_fraction TO DEFAULT"
                                     ";FETCH FORWARD " + QByteArray::number(first) + " FROM " + stream->name);
        } catch (...) {
            abandonOpen(false);
            throw;
        }
        Outcome out = firstBatch(r.get(), stream->readAs);
        const bool whole = PQntuples(r.get()) < first;
        try {
            pg::run(c, whole ? "CLOSE " + stream->name + ";RELEASE SAVEPOINT ado_open" : QByteArray("RELEASE SAVEPOINT ado_open"));
        } catch (...) {
            abandonOpen(false);
            throw;
        }
        if (whole)
            return out;
        stream->batch = std::min(first * 4, kLastWholeBatch);
        std::erase_if(streams_, [](const std::weak_ptr<TxStream>& w) { return w.expired(); });
        streams_.push_back(stream);
        auto reader = std::make_unique<TxStreamReader>();
        reader->ref = self_;
        reader->stream = std::move(stream);
        out.more = std::move(reader);
        return out;
    }

    // A result's first batch as the rows the open gives; how each column's values are read
    // goes to readAs, for the batches that follow.
    Outcome firstBatch(const PGresult* r, std::vector<DataTypeEnum>& readAs)
    {
        Outcome out;
        ResultSet rs;
        readAs = describeRows(r, rs);
        appendRows(r, readAs, rs.rows);
        out.rows = std::move(rs);
        return out;
    }

    // The columns of a result's rows, and how their values are read.
    std::vector<DataTypeEnum> describeRows(const PGresult* r, ResultSet& rs)
    {
        std::vector<DataTypeEnum> readAs;
        std::vector<Origin> origins;
        catalog_.describe(conn_.get(), r, rs.columns, readAs, origins);
        rs.rows.setColumnCount(static_cast<int>(rs.columns.size()));
        return readAs;
    }

public:
    // The next batch of a stream of the transaction; its failure leaves the transaction
    // usable. Throws ado::Error.
    bool readStream(TxStream& s, RowStore& out)
    {
        ready();
        PGconn* c = conn_.get();
        if (!pg::inTransaction(c)) {
            s.open = false; // ended by a statement of the caller's own (COMMIT run as text)
            throw Error(hr::Fail, QStringLiteral("The transaction the rows were read in has ended."));
        }
        const int asked = s.batch;
        Result r;
        try {
            r = pg::queryLast(c, "SAVEPOINT ado_stmt;FETCH FORWARD " + QByteArray::number(asked) + " FROM " + s.name +
                                     ";RELEASE SAVEPOINT ado_stmt");
        } catch (...) {
            undoStatement(c);
            throw;
        }
        appendRows(r.get(), s.readAs, out);
        s.batch = std::min(s.batch * 4, kLastWholeBatch);
        return PQntuples(r.get()) == asked;
    }

    // A stream dropped: its cursor is closed at once, so that the server lets go of what it
    // holds for it. Never throws; a connection busy with rows sent later leaves it to the
    // transaction's end.
    void closeStream(TxStream& s) noexcept
    {
        if (!s.open)
            return;
        s.open = false;
        PGconn* c = conn_.get();
        if (broken_ || !c || PQstatus(c) != CONNECTION_OK || PQtransactionStatus(c) != PQTRANS_INTRANS || piping_ || warmSyncs_)
            return;
        awaitingAnswer();
        const Result r(PQexec(c, ("SAVEPOINT ado_stmt;CLOSE " + s.name + ";RELEASE SAVEPOINT ado_stmt").constData()));
        if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK)
            undoStatement(c);
    }

private:
    // Before the transaction ends (and its cursors with it): the rows of its streams still to
    // be read are read now, so that a cursor reading on finds each row once; a failure met
    // doing it waits for the cursor that reaches it. Never throws.
    void drainStreams() noexcept
    {
        std::vector<std::weak_ptr<TxStream>> streams = std::move(streams_);
        streams_.clear();
        PGconn* c = conn_.get();
        for (const auto& w : streams) {
            const auto s = w.lock();
            if (!s || !s->open)
                continue;
            s->open = false;
            s->left.setColumnCount(static_cast<int>(s->readAs.size()));
            try {
                if (broken_ || !c || PQstatus(c) != CONNECTION_OK)
                    throw Error(hr::LostConnection, QString::fromUtf8(kLostLink));
                Result r;
                try {
                    r = pg::queryLast(c, "SAVEPOINT ado_stmt;FETCH ALL FROM " + s->name + ";CLOSE " + s->name + ";RELEASE SAVEPOINT ado_stmt");
                } catch (...) {
                    undoStatement(c);
                    throw;
                }
                appendRows(r.get(), s->readAs, s->left);
            } catch (const Error& e) {
                s->failed = e.info();
            } catch (...) {
                s->failed = ErrorInfo{hr::Fail, QStringLiteral("The rows of the result could not be read."), {}, {}, 0};
            }
        }
    }

public:

    void fetch(const Keyset& ks, int first, int count, RowStore& out) override
    {
        ready();
        auto* state = dynamic_cast<ServerFetch*>(ks.fetchState.get());
        const int read = state ? readThrough(ks, *state, first, count, out) : 0;
        if (read < count)
            fetchByKey(ks, state, first + read, count - read, out);
        if (state)
            state->nextFirst = first + count;
    }

    // A cursor that only reads and fetches a full run of pages right after its last is read
    // through from there on: its rows come from one reading of the statement, aside, on a
    // connection of its own (outside a transaction only: another connection would not see its
    // changes). A fetch behind the reading (a page let go read again) is by key and leaves
    // the reading where it stands; one a little past it passes over the rows between, one far
    // past it ends it. Answers
    // the rows appended to out, from `first` on; those not appended are fetched by key, and so
    // is every row once the reading fails or finds a key it does not hold (a row written since
    // the keys were read).
    int readThrough(const Keyset& ks, ServerFetch& state, int first, int count, RowStore& out)
    {
        if (pg::inTransaction(conn_.get())) {
            state.reading.reset();
            return 0;
        }
        if (state.reading && first > state.reading->at + kThroughBatch)
            state.reading.reset(); // the cursor went far on: a reading may begin again from there
        if (state.reading && first < state.reading->at)
            return 0;
        if (!state.reading) {
            if (state.byKeyOnly || !ks.readOnly || first != state.nextFirst || count < kThroughBatch)
                return 0;
            try {
                state.reading = startReading(ks, state, first);
            } catch (const Error&) {
                state.byKeyOnly = true;
                return 0;
            }
        }
        ReadingThrough& r = *state.reading;
        const size_t nk = ks.keyColumns.size();
        int placed = 0;
        try {
            for (; r.at < first + count; ++r.at) {
                const std::int64_t* k = &ks.keys[static_cast<size_t>(r.at) * nk];
                int row = r.take(ks, k);
                while (row < 0 && !r.ended && r.byFirstKey.size() <= kMostReadAhead) {
                    r.readMore(ks);
                    row = r.take(ks, k);
                }
                if (row < 0) {
                    state.reading.reset();
                    state.byKeyOnly = true;
                    return placed;
                }
                if (r.at >= first) {
                    out.appendRowFrom(r.held, row);
                    ++placed;
                }
            }
        } catch (const Error&) {
            state.reading.reset();
            state.byKeyOnly = true;
            return placed;
        }
        if (r.at >= ks.rowCount() && !ks.rest)
            state.reading.reset(); // at the end: the snapshot and the connection are let go
        return placed;
    }

    // Declares the reading of every row, past those before `first` but a page (rows alike in
    // what they are ordered by may stand a little apart from their keys). Throws ado::Error.
    std::unique_ptr<ReadingThrough> startReading(const Keyset& ks, const ServerFetch& state, int first)
    {
        auto r = std::make_unique<ReadingThrough>();
        r->links = spares_;
        r->link = spares_->take();
        r->held.setColumnCount(static_cast<int>(ks.columns.size()));
        r->at = first;
        const int skip = std::max(0, first - Keyset::kPage);
        QByteArray sql = "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY; SET LOCAL cursor_tuple_fraction = 1;"
                         "DECLARE ado_through NO SCROLL CURSOR FOR " +
                         state.readSql;
        if (skip > 0)
            sql += "\n;MOVE FORWARD " + QByteArray::number(skip) + " IN ado_through";
        pg::run(r->link.get(), sql);
        hooks::rowsReadAside += skip;
        return r;
    }

    // Fetches rows by key, through the keyset's statement prepared once where it has one.
    void fetchByKey(const Keyset& ks, ServerFetch* state, int first, int count, RowStore& out)
    {
        const size_t nk = ks.keyColumns.size();
        const int ncol = static_cast<int>(ks.columns.size());
        const std::int64_t* keys = &ks.keys[static_cast<size_t>(first) * nk];
        const std::vector<std::pair<std::int64_t, int>> wanted = placesByFirstKey(ks, first, count);
        QByteArray list = "{";
        for (size_t i = 0; i < wanted.size(); ++i)
            if (i == 0 || wanted[i].first != wanted[i - 1].first) {
                if (list.size() > 1)
                    list += ',';
                list += QByteArray::number(static_cast<qlonglong>(wanted[i].first));
            }
        list += '}';
        const Result r = protect(conn_.get(), [&] {
            return state ? queryPrepared(ks, *state, list) : query(conn_.get(), QByteArray::fromStdString(ks.fetchSql), {list});
        });
        RowStore got;
        got.setColumnCount(ncol);
        appendRows(r.get(), ks.readAs, got);
        const int c0 = ks.keyColumns[0];
        std::vector<int> at(static_cast<size_t>(count), -1);
        for (int row = 0; row < got.rowCount(); ++row) {
            const std::int64_t k0 = got.value(row, c0).toLongLong();
            for (auto it = std::lower_bound(wanted.begin(), wanted.end(), std::make_pair(k0, INT_MIN)); it != wanted.end() && it->first == k0;
                 ++it) {
                const std::int64_t* k = keys + static_cast<size_t>(it->second) * nk;
                bool same = at[static_cast<size_t>(it->second)] < 0;
                for (size_t j = 1; same && j < nk; ++j) {
                    const vb::Variant v = got.value(row, ks.keyColumns[j]);
                    same = k[j] == (v.isNull() ? Keyset::kNoKey : static_cast<std::int64_t>(v.toLongLong()));
                }
                if (same) {
                    at[static_cast<size_t>(it->second)] = row;
                    break;
                }
            }
        }
        for (int p = 0; p < count; ++p) {
            if (at[static_cast<size_t>(p)] >= 0) {
                out.appendRowFrom(got, at[static_cast<size_t>(p)]);
                continue;
            }
            appendKeysOnly(out, ks, keys + static_cast<size_t>(p) * nk);
        }
    }

    // Runs the keyset's fetch for the keys in `list`, prepared on its first use.
    Result queryPrepared(const Keyset& ks, ServerFetch& state, const QByteArray& list)
    {
        PGconn* c = conn_.get();
        if (state.prepared.isEmpty() || state.generation != preparedFetches_->generation) {
            const QByteArray name = "ado_fetch_" + QByteArray::number(++fetchesPrepared_);
            awaitingAnswer();
            const Result p(PQprepare(c, name.constData(), ks.fetchSql.c_str(), 1, nullptr));
            if (!p || PQresultStatus(p.get()) != PGRES_COMMAND_OK)
                throw Error(p ? resultError(c, p.get()) : connectionError(c));
            state.prepared = name;
            state.session = preparedFetches_;
            state.generation = preparedFetches_->generation;
        }
        const char* values[] = {list.constData()};
        awaitingAnswer();
        Result r(PQexecPrepared(c, state.prepared.constData(), 1, values, nullptr, nullptr, 0));
        if (!r || PQresultStatus(r.get()) != PGRES_TUPLES_OK)
            throw Error(r ? resultError(c, r.get()) : connectionError(c));
        return r;
    }

    // The prepared fetches of keysets let go, deallocated in the statement text that opens the
    // next large result (after its BEGIN or SAVEPOINT), rather than in a round trip of their own.
    QByteArray letGoOfPreparedFetches()
    {
        QByteArray sql;
        for (const QByteArray& name : preparedFetches_->letGo)
            sql += ";DEALLOCATE " + name;
        preparedFetches_->letGo.clear();
        return sql;
    }

    void executeScript(const QString& script) override
    {
        ready();
        const QByteArray sql = tsql::scriptForPostgres(script).toUtf8();
        catalog_.clear();
        // Only a script that writes rows can leave a sequence behind the keys it wrote.
        const bool writesRows = script.contains(QLatin1String("INSERT"), Qt::CaseInsensitive);
        writing([&] {
            pg::run(conn_.get(), sql + "\n;" + (writesRows ? kMoveSequences : "") + rememberSpellings(script));
        });
        catalog_.clear();
    }

    // Rows written with their own keys leave the identity sequences behind: each is moved
    // past the largest key stored, so that the next row written without one gets a new key,
    // as the embedded engine gives the largest key and one. Only the sequences the session
    // may move: the schema's owner laying down the schema and its rows moves them all, while a
    // program user, who may not, is not stopped by a sequence he has no business with.
    static constexpr const char* kMoveSequences = R"(
DO $ado$
DECLARE r record; m bigint;
BEGIN
  FOR r IN SELECT n.nspname, c.relname, a.attname,
                  pg_get_serial_sequence(format('%I.%I', n.nspname, c.relname), a.attname) AS seq
           FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace
           WHERE a.attidentity <> '' AND a.attnum > 0 AND NOT a.attisdropped AND c.relkind IN ('r', 'p')
             AND n.nspname = ANY (current_schemas(false))
             AND has_sequence_privilege(pg_get_serial_sequence(format('%I.%I', n.nspname, c.relname), a.attname), 'UPDATE')
  LOOP
    EXECUTE format('SELECT max(%I) FROM %I.%I', r.attname, r.nspname, r.relname) INTO m;
    IF m IS NOT NULL AND m >= 1 AND m >= COALESCE(pg_sequence_last_value(r.seq::regclass), 0) THEN
      PERFORM setval(r.seq, m);
    END IF;
  END LOOP;
END
$ado$)";

    // An insert without a key that met a key written by hand: the sequences are moved on and
    // the insert made once more.
    template <class F>
    auto withSequencesMovedOn(bool inserts, F&& f) -> decltype(f())
    {
        try {
            return f();
        } catch (const Error& e) {
            if (!inserts || e.info().SQLState != QLatin1String("23505") || !lastFailedConstraint().endsWith("_pkey"))
                throw;
        }
        writing([&] { pg::run(conn_.get(), kMoveSequences); });
        return f();
    }

    void begin() override
    {
        ready();
        if (pg::inTransaction(conn_.get()))
            throw Error(hr::TransactionActive, QStringLiteral("Only one transaction can be active on this session."));
        try {
            pg::run(conn_.get(), kTakeWriteLock);
            transactionOpen_ = true;
        } catch (...) {
            rollback();
            throw;
        }
    }

    // One snapshot for every statement, and no write lock: what a gathering writes is its
    // session's own rows, which no other session writes, so it cannot meet another's write
    // in them, and no check reads them.
    void beginGathering() override
    {
        ready();
        if (pg::inTransaction(conn_.get()))
            throw Error(hr::TransactionActive, QStringLiteral("Only one transaction can be active on this session."));
        try {
            pg::run(conn_.get(), "BEGIN ISOLATION LEVEL REPEATABLE READ");
            transactionOpen_ = true;
        } catch (...) {
            rollback();
            throw;
        }
    }

    void commit() override
    {
        checkLink();
        if (!streams_.empty()) {
            settle();
            drainStreams();
        }
        // What was sent later is answered in the commit's own round trip: a failure among it
        // keeps the commit from running.
        const bool committed = piping_ && takeAnswers(true);
        if (failedLater_)
            throw Error(*failedLater_);
        if (!committed)
            pg::run(conn_.get(), "COMMIT");
        transactionOpen_ = false;
    }

    void rollback() override
    {
        settleWarmUp();
        dropAnswers();
        transactionOpen_ = false;
        drainStreams();
        if (conn_ && PQstatus(conn_.get()) == CONNECTION_OK && pg::inTransaction(conn_.get())) {
            awaitingAnswer();
            const bool letGo = preparedLeft_;
            PQclear(PQexec(conn_.get(), letGo ? "ROLLBACK; DEALLOCATE ALL" : "ROLLBACK"));
            if (letGo)
                preparedLetGo();
            restoreTimeout();
        }
    }

    // A lost link leaves the transaction as it was last known, as on the embedded engine:
    // committing it then fails as the link does, and rolling it back forgets it (the server
    // rolled it back already).
    bool inTransaction() const override
    {
        // A warm-up runs only outside a transaction, and nothing has run since it began.
        if (warmSyncs_)
            return false;
        return conn_ && PQstatus(conn_.get()) == CONNECTION_OK ? pg::inTransaction(conn_.get()) : transactionOpen_;
    }

    void savepoint(const char* name) override
    {
        ready();
        pg::run(conn_.get(), QByteArray("SAVEPOINT ") + name);
    }

    void release(const char* name) override
    {
        ready();
        pg::run(conn_.get(), QByteArray("RELEASE SAVEPOINT ") + name);
    }

    void rollbackTo(const char* name) override { rollbackTo(name, true); }

    // `drain`: a cursor declared since the savepoint goes with it, so the streams are read
    // first; an open undone (its own savepoint) declared none of theirs.
    void rollbackTo(const char* name, bool drain)
    {
        settleWarmUp();
        // Rows sent later are answered first; a failure among them ended the transaction:
        // nothing to go back to, the caller's rollback ends it.
        if (piping_)
            takeAnswers();
        if (failedLater_)
            return;
        if (!conn_ || PQstatus(conn_.get()) != CONNECTION_OK || !pg::inTransaction(conn_.get()))
            return;
        if (drain)
            drainStreams();
        const QByteArray sql = QByteArray("ROLLBACK TO SAVEPOINT ") + name + "; RELEASE SAVEPOINT " + name;
        awaitingAnswer();
        PQclear(PQexec(conn_.get(), sql.constData()));
        restoreTimeout();
    }

    TableInfo tableInfo(const QString& table) override
    {
        // A table known already is told without waiting for what was sent later.
        checkLink();
        if (failedLater_)
            throw Error(*failedLater_);
        if (const TableShape* t = catalog_.known(table))
            return t->info;
        ready();
        return catalog_.shape(conn_.get(), table).info;
    }

    std::vector<NamedValue> insertRow(const QString& table, const std::vector<NamedValue>& values) override
    {
        ready();
        const TableShape& t = catalog_.shape(conn_.get(), table);
        const InsertPlan plan = planInsert(t, values);
        return withSequencesMovedOn(true, [&] { return storedRow(t, plan, writeTogether(plan.statements)); });
    }

    // An insert as sent: its statements, and how their answers give the stored row.
    struct InsertPlan {
        std::vector<Piped> statements;
        bool checked = false;   // the table's triggers after an insert may change the new row
        bool readAgain = false; // the new row is read again in the insert's round trip
        int keys = 0;
        QByteArray shape;       // how the insert is written, for what its answer teaches
        QByteArray countAfter;  // the statement that reads the count after the triggers (not read again)
    };

    InsertPlan planInsert(const TableShape& t, const std::vector<NamedValue>& values) const
    {
        QByteArray sql = "INSERT INTO " + quoteIdent(t.info.name);
        std::vector<std::optional<QByteArray>> params;
        if (values.empty()) {
            sql += " DEFAULT VALUES";
        } else {
            QByteArray cols, marks;
            for (size_t i = 0; i < values.size(); ++i) {
                if (i) {
                    cols += ',';
                    marks += ',';
                }
                cols += quoteIdent(values[i].column);
                marks += '$' + QByteArray::number(static_cast<qulonglong>(i + 1));
                params.push_back(parameterText(values[i].value));
            }
            sql += " (" + cols + ") VALUES (" + marks + ')';
        }
        InsertPlan plan;
        // The row as stored: its own key and whatever the database filled in. A trigger that
        // changes the new row after the insert is not seen by RETURNING: such a table's row
        // is read again by its key when it may have changed.
        if (!t.changedAfterInsert || t.info.keyColumns.empty()) {
            plan.statements.push_back({sql + " RETURNING *", std::move(params)});
            return plan;
        }
        // Whether it may have changed, the server tells in the same round trip: its count of
        // this session's rows of the table updated or deleted, read with the new row (before
        // the triggers after the insert run) and after them. The same count, with the server
        // counting (it counts nothing when counting is turned off), and the returned row is
        // the stored one. Otherwise it is read again by its key, in one more round trip; and
        // a new row written in the same way (the same columns given, the same ones null; a
        // trigger's condition reads them) is from then on read again in its insert's round
        // trip: the insert leaves its key in a setting of the transaction that the read after
        // it names.
        plan.checked = true;
        plan.keys = static_cast<int>(t.info.keyColumns.size());
        plan.shape = t.info.name.toUtf8() + ':' + sql + ':';
        for (const auto& p : params)
            plan.shape += p ? '1' : '0';
        plan.readAgain = changedInserts_.contains(plan.shape);
        const QByteArray oid = QByteArray::number(t.oid) + "::oid";
        const QByteArray changes = "pg_stat_get_xact_tuples_updated(" + oid + ") + pg_stat_get_xact_tuples_deleted(" + oid + ')';
        QByteArray returning = " RETURNING *, current_setting('track_counts'), " + changes, again;
        if (plan.readAgain) {
            again = "SELECT * FROM " + quoteIdent(t.info.name) + " WHERE ";
            for (size_t k = 0; k < t.info.keyColumns.size(); ++k) {
                const QByteArray setting = "'ado.new_key" + QByteArray::number(static_cast<qulonglong>(k)) + '\'';
                returning += ", set_config(" + setting + ", CAST(" + quoteIdent(t.info.keyColumns[k]) + " AS text), true)";
                again += (k ? " AND " : "") + quoteIdent(t.info.keyColumns[k]) + " = CAST(current_setting(" + setting + ", true) AS " + t.keyTypes[k] + ')';
            }
        } else {
            again = "SELECT " + changes;
            plan.countAfter = again;
        }
        plan.statements.push_back({sql + returning, std::move(params)});
        plan.statements.push_back({again});
        return plan;
    }

    // The new row as stored, from the answers of the plan's statements; read again by key
    // (one more round trip) when they cannot tell.
    std::vector<NamedValue> storedRow(const TableShape& t, const InsertPlan& plan, const std::vector<Result>& r)
    {
        const PGresult* after = plan.checked ? r[1].get() : nullptr;
        const char* count = after && !plan.readAgain && PQntuples(after) == 1 && !PQgetisnull(after, 0, 0) ? PQgetvalue(after, 0, 0) : nullptr;
        return storedRow(t, plan, r[0].get(), after, count);
    }

    // As above, the count after the insert's triggers given (null: not known).
    std::vector<NamedValue> storedRow(const TableShape& t, const InsertPlan& plan, const PGresult* inserted, const PGresult* after,
                                      const char* countAfter)
    {
        if (!plan.checked)
            return rowOf(inserted, t);
        const int columns = PQnfields(inserted) - 2 - (plan.readAgain ? plan.keys : 0);
        if (PQntuples(inserted) != 1)
            return rowOf(inserted, t, columns); // none written
        if (plan.readAgain) {
            if (PQntuples(after) == 0)
                return rowOf(inserted, t, columns); // none left to read
            if (PQntuples(after) == 1 && sameKey(inserted, after, t))
                return rowOf(after, t);
        } else {
            const bool counting = std::strcmp(PQgetvalue(inserted, 0, columns), "on") == 0;
            if (counting && countAfter && !PQgetisnull(inserted, 0, columns + 1)
                && std::strcmp(PQgetvalue(inserted, 0, columns + 1), countAfter) == 0)
                return rowOf(inserted, t, columns);
            changedInserts_.insert(plan.shape);
        }
        std::vector<std::optional<QByteArray>> key;
        QByteArray byKey = "SELECT * FROM " + quoteIdent(t.info.name) + " WHERE ";
        for (size_t k = 0; k < t.info.keyColumns.size(); ++k) {
            const int at = PQfnumber(inserted, quoteIdent(t.info.keyColumns[k]).constData());
            if (at < 0 || PQgetisnull(inserted, 0, at))
                return rowOf(inserted, t, columns);
            byKey += (k ? " AND " : "") + quoteIdent(t.info.keyColumns[k]) + " = $" + QByteArray::number(static_cast<qulonglong>(k + 1));
            key.emplace_back(QByteArray(PQgetvalue(inserted, 0, at)));
        }
        const Result reread = query(conn_.get(), byKey, key);
        return PQntuples(reread.get()) == 1 ? rowOf(reread.get(), t) : rowOf(inserted, t, columns);
    }

    void setWriteLater(bool later) override { later_ = later; }

    // The insert is sent inside the caller's transaction without a savepoint of its own and
    // without waiting: the server works on it while the caller makes the next. Its answer is
    // read with the others' (settle) before the session does anything else.
    bool insertRowLater(const QString& table, const std::vector<NamedValue>& values, RowAnswer answer) override
    {
        checkLink();
        if (failedLater_)
            throw Error(*failedLater_);
        PGconn* c = conn_.get();
        if (!later_ || !pg::inTransaction(c))
            return false;
        if (sent_.size() >= kMostSentLater)
            settle();
        const TableShape* t = catalog_.known(table);
        if (!t) {
            settle(); // the catalog is read on the connection
            t = &catalog_.shape(c, table);
        }
        SentRow row{*t, planInsert(*t, values), values, std::move(answer), 0, {}, false};
        bool sent = startLater(c);
        // Rows of one table written in the same way, as lines are, are planned once: the
        // insert is prepared with the first of them (and let go with the answers). A count
        // read after the triggers (see planInsert) is read once for all of them, after the
        // last: the count each later row returns is the count after the rows before it.
        const size_t statements = row.plan.countAfter.isEmpty() ? row.plan.statements.size() : 1;
        for (size_t i = 0; sent && i < statements; ++i) {
            const Piped& p = row.plan.statements[i];
            std::vector<const char*> params;
            for (const auto& v : p.params)
                params.push_back(v ? v->constData() : nullptr);
            const int n = static_cast<int>(params.size());
            if (i == 0) {
                auto named = preparedLater_.constFind(p.sql);
                if (named == preparedLater_.constEnd()) {
                    named = preparedLater_.insert(p.sql, "ado_later_" + QByteArray::number(++preparedCount_));
                    sent = PQsendPrepare(c, named->constData(), p.sql.constData(), n, nullptr) == 1;
                    ++pipelined_;
                }
                row.first = pipelined_;
                sent = sent && PQsendQueryPrepared(c, named->constData(), n, params.data(), nullptr, nullptr, 0) == 1;
            } else {
                sent = PQsendQueryParams(c, p.sql.constData(), n, nullptr, params.data(), nullptr, nullptr, 0) == 1;
            }
            ++pipelined_;
        }
        // On its way now, so that the server works while the caller goes on.
        sent = sent && PQflush(c) == 0;
        if (!piping_)
            throw Error(connectionError(c));
        sent_.push_back(std::move(row));
        if (!sent && !failedLater_)
            failedLater_ = connectionError(c);
        return true;
    }

    // The statement is sent as a row is (insertRowLater), without a savepoint of its own.
    bool executeLater(const QString& commandText) override
    {
        checkLink();
        if (failedLater_)
            throw Error(*failedLater_);
        if (!later_ || !pg::inTransaction(conn_.get()))
            return false;
        const tsql::Statement st = translated(commandText);
        if (failedLater_) // the translation read the catalog, and the answers with it
            throw Error(*failedLater_);
        if (st.kind == tsql::Statement::Kind::Exec)
            return false;
        const std::string text = loneStatement(st.sql);
        if (!answersNothing(text))
            return false;
        if (sent_.size() >= kMostSentLater)
            settle();
        PGconn* c = conn_.get();
        SentRow row;
        row.statement = QByteArray::fromStdString(text);
        row.inserts = isInsert(text);
        bool sent = startLater(c);
        row.first = pipelined_;
        sent = sent && PQsendQueryParams(c, row.statement.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
        ++pipelined_;
        sent = sent && PQflush(c) == 0;
        if (!piping_)
            throw Error(connectionError(c));
        sent_.push_back(std::move(row));
        if (!sent && !failedLater_)
            failedLater_ = connectionError(c);
        return true;
    }

    void settle() override
    {
        if (piping_)
            takeAnswers();
        if (failedLater_)
            throw Error(*failedLater_);
    }
    // Both results' first row holds the same key.
    static bool sameKey(const PGresult* a, const PGresult* b, const TableShape& t)
    {
        for (const QString& column : t.info.keyColumns) {
            const QByteArray name = quoteIdent(column);
            const int i = PQfnumber(a, name.constData()), j = PQfnumber(b, name.constData());
            if (i < 0 || j < 0 || PQgetisnull(a, 0, i) || std::strcmp(PQgetvalue(a, 0, i), PQgetvalue(b, 0, j)) != 0)
                return false;
        }
        return true;
    }

    long long updateRow(const QString& table, const std::vector<NamedValue>& key, const std::vector<NamedValue>& values) override
    {
        ready();
        QByteArray sql = "UPDATE " + quoteIdent(table) + " SET ";
        std::vector<std::optional<QByteArray>> params;
        for (size_t i = 0; i < values.size(); ++i) {
            if (i)
                sql += ',';
            params.push_back(parameterText(values[i].value));
            sql += quoteIdent(values[i].column) + "=$" + QByteArray::number(static_cast<qulonglong>(params.size()));
        }
        sql += whereKey(key, params);
        return changes(sql, params);
    }

    long long deleteRow(const QString& table, const std::vector<NamedValue>& key) override
    {
        ready();
        std::vector<std::optional<QByteArray>> params;
        const QByteArray sql = "DELETE FROM " + quoteIdent(table) + whereKey(key, params);
        return changes(sql, params);
    }

    void warmUp(const std::vector<QString>& statements) override
    {
        if (warmSyncs_ || broken_ || !conn_ || PQstatus(conn_.get()) != CONNECTION_OK || PQtransactionStatus(conn_.get()) != PQTRANS_IDLE)
            return;
        // The collations text is compared by: the server loads each on its first comparison
        // (tens of milliseconds), which planning alone does not make.
        std::vector<QByteArray> sent = {"SELECT 'a' COLLATE public.arabic_ci < 'b', 'a' COLLATE \"und-x-icu\" < 'b'"};
        for (const QString& text : statements) {
            try {
                const tsql::Statement st = translated(text);
                const std::string query = st.kind == tsql::Statement::Kind::Exec ? std::string() : loneQuery(st.sql);
                if (!query.empty())
                    sent.push_back("EXPLAIN (COSTS OFF) " + QByteArray::fromStdString(query));
            } catch (const Error&) {
            }
        }
        // The same on a spare connection, for the first result whose keys are read aside.
        spares_->warm(sent);
        PGconn* c = conn_.get();
        if (!PQenterPipelineMode(c))
            return;
        // Each statement in a pipeline of its own (its sync after it), so that one the server
        // refuses does not stop the others. Nothing is read back until the next use.
        for (const QByteArray& sql : sent) {
            if (PQsendQueryParams(c, sql.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) != 1)
                break;
            ++warmSyncs_; // its answers are awaited up to its sync, or until the link fails
            if (PQpipelineSync(c) != 1)
                break;
        }
        if (!warmSyncs_)
            PQexitPipelineMode(c);
    }

    QString passwordVerifier(const QString& password) override
    {
        checkLink();
        const QByteArray typed = password.toUtf8();
        // The user's name plays no part in a SCRAM verifier; the server's own iterations and
        // a salt of its own are taken for it.
        char* verifier = PQencryptPasswordConn(conn_.get(), typed.constData(), "", "scram-sha-256");
        if (!verifier)
            throw Error(hr::Fail, QString::fromUtf8(PQerrorMessage(conn_.get())).trimmed());
        const QString answer = QString::fromLatin1(verifier);
        PQfreemem(verifier);
        return answer;
    }

    void awaitWarmUp() override
    {
        settleWarmUp();
        spares_->awaitWarm();
    }

    void breakLink() override
    {
        warmSyncs_ = 0;
        forgetAnswers();
        broken_ = true;
        spares_->setOwn(nullptr);
        conn_.reset(); // the server rolls back what was open
    }

    void setCommandTimeout(int seconds) override
    {
        settleWarmUp();
        commandTimeout_ = seconds;
        if (piping_)
            takeAnswers();
        if (failedLater_) {
            timeoutSetInside_ = true; // set once the failed transaction is rolled back
            return;
        }
        if (!conn_ || PQstatus(conn_.get()) != CONNECTION_OK)
            return;
        // A setting made inside a transaction is undone with it: made again after a rollback.
        timeoutSetInside_ = pg::inTransaction(conn_.get());
        // A command runs as long as the time-out allows (0: no limit). Waiting for another
        // workstation's lock gives up after it too, and without one after kLongestLockWaitMs:
        // a workstation stalled inside its save holds the others that long at most, and its
        // own session is ended by the server once it has idled as long inside a transaction
        // (or, without a time-out, at least as long as a command may run). A lower limit the
        // database or the server sets stands (see kOwnLimitsQuery).
        const long long statementMs = seconds <= 0 ? 0 : seconds * 1000LL;
        const long long lockMs = lowest(seconds <= 0 ? kLongestLockWaitMs : seconds * 1000LL, ownLockMs_);
        const long long idleMs = lowest(std::max<long long>(kLongestLockWaitMs, statementMs), ownIdleMs_);
        spares_->setLockTimeout(lockMs);
        pg::run(conn_.get(), "SET statement_timeout = " + QByteArray::number(statementMs) + "; SET lock_timeout = " + QByteArray::number(lockMs) +
                                 "; SET idle_in_transaction_session_timeout = " + QByteArray::number(idleMs));
    }

private:
    // Takes in a warm-up's answers up to its last sync, whatever they say, and leaves the
    // pipeline: the session is then as it was before the warm-up. A connection lost on the
    // way is left for the caller's own statement to find.
    void settleWarmUp()
    {
        if (!warmSyncs_)
            return;
        PGconn* c = conn_.get();
        awaitingAnswer();
        for (int nulls = 0; warmSyncs_ > 0;) {
            PGresult* raw = PQgetResult(c);
            if (!raw) {
                if (PQstatus(c) == CONNECTION_BAD || ++nulls > 1)
                    break;
                continue;
            }
            nulls = 0;
            const Result r(raw);
            if (PQresultStatus(raw) == PGRES_PIPELINE_SYNC)
                --warmSyncs_;
        }
        warmSyncs_ = 0;
        // A connection that cannot leave the pipeline cannot serve the program: it is taken
        // for lost, as the program already handles a lost one.
        if (!PQexitPipelineMode(c))
            broken_ = true;
    }

    void restoreTimeout()
    {
        if (!timeoutSetInside_)
            return;
        try {
            setCommandTimeout(commandTimeout_);
        } catch (const Error&) {
        }
    }

    // Enters the pipeline of what is sent later, if it is not in it: a savepoint before the
    // first statement sent, so that a key met that was written by hand is undone to it and
    // the statements written again after the sequences moved on. False: the connection
    // failed on the way.
    bool startLater(PGconn* c)
    {
        bool sent = true;
        if (!piping_) {
            sent = PQenterPipelineMode(c) == 1;
            piping_ = sent;
            sent = sent && PQsendQueryParams(c, "SAVEPOINT ado_later", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
        }
        if (piping_ && pipelined_ == 0)
            pipelined_ = 1; // the savepoint
        return sent;
    }

    // A statement that writes and answers nothing but its count: one INSERT, UPDATE or DELETE
    // with no RETURNING.
    static bool answersNothing(const std::string& text)
    {
        const std::vector<std::string> first = firstWords(text, 1);
        if (first.empty() || (first[0] != "INSERT" && first[0] != "UPDATE" && first[0] != "DELETE"))
            return false;
        for (size_t i = 0; i < text.size(); ++i) {
            const size_t skipped = skipQuoted(text, i);
            if (skipped != i) {
                i = skipped;
                continue;
            }
            if (std::isalpha(static_cast<unsigned char>(text[i])) || text[i] == '_') {
                size_t j = i;
                while (j < text.size() && (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '_'))
                    ++j;
                if (j - i == 9 && strncasecmp(text.c_str() + i, "returning", 9) == 0)
                    return false;
                i = j - 1;
            }
        }
        return true;
    }

    // Takes in the answers of what was sent later before the catalog is read on the
    // connection (a failure is kept).
    void leavePipeline()
    {
        if (piping_ && !catalog_.columnListsRead())
            takeAnswers();
    }

    // The connection is there and free: the answers of rows sent later are read first (a
    // failure among them is thrown).
    void ready()
    {
        checkLink();
        settle();
    }

    // Reads the answers of the rows sent later and leaves the pipeline; gives each row sent
    // its stored values. A failure among them is kept in failedLater_ (the transaction is
    // over on the server), and every row then answers null. With `commit`, the transaction
    // is committed in the same round trip when all of it was written; answers whether it
    // was. Throws nothing.
    bool takeAnswers(bool commit = false)
    {
        PGconn* c = conn_.get();
        std::vector<SentRow> rows = std::move(sent_);
        sent_.clear();
        piping_ = false;
        // Each row's answers by the place of its first statement in the pipeline; then the
        // counts read after the last row of each table, the prepared inserts let go.
        std::vector<std::vector<Result>> answers(rows.size());
        std::vector<size_t> firstOf(rows.size());
        QHash<QByteArray, size_t> countAt; // count statement -> its place
        for (size_t i = 0; i < rows.size(); ++i) {
            firstOf[i] = rows[i].first;
            answers[i].resize(!rows[i].statement.isEmpty() || !rows[i].plan.countAfter.isEmpty() ? 1 : rows[i].plan.statements.size());
            if (!rows[i].plan.countAfter.isEmpty())
                countAt.insert(rows[i].plan.countAfter, 0);
        }
        size_t index = pipelined_;
        bool sent = true;
        std::vector<Result> counts(static_cast<size_t>(countAt.size()));
        for (auto it = countAt.begin(); sent && it != countAt.end(); ++it) {
            it.value() = index++;
            sent = PQsendQueryParams(c, it.key().constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
        }
        const size_t countsFrom = index - static_cast<size_t>(countAt.size());
        for (auto it = preparedLater_.cbegin(); sent && it != preparedLater_.cend(); ++it)
            sent = PQsendQueryParams(c, "DEALLOCATE " + it.value(), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
        preparedLater_.clear();
        pipelined_ = 0;
        sent = sent && PQsendQueryParams(c, "RELEASE SAVEPOINT ado_later", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
        // A failure before the commit keeps it from running (the server skips the rest).
        sent = sent && (!commit || PQsendQueryParams(c, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1);
        sent = sent && PQpipelineSync(c) == 1;
        awaitingAnswer();
        std::optional<ErrorInfo> failed = readPipeline(c, sent, [&](size_t at, ExecStatusType status, Result& r) {
            if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
                return;
            if (at >= countsFrom && at < countsFrom + counts.size()) {
                counts[at - countsFrom] = std::move(r);
                return;
            }
            const auto after = std::upper_bound(firstOf.begin(), firstOf.end(), at);
            if (after == firstOf.begin())
                return;
            const size_t i = static_cast<size_t>(after - firstOf.begin()) - 1;
            if (at - firstOf[i] < answers[i].size())
                answers[i][at - firstOf[i]] = std::move(r);
        });
        if (failedLater_) // a row could not be sent: the first failure
            failed = failedLater_;
        const bool lost = !sent || PQstatus(c) == CONNECTION_BAD;
        if (!failed && lost)
            failed = connectionError(c);
        // Every statement sent was answered, and the failure is the commit's (a check put off
        // to the transaction's end): the rows are as stored, the transaction is over.
        std::optional<ErrorInfo> commitFailed;
        const auto allAnswered = [&] {
            for (const auto& a : answers)
                if (std::any_of(a.begin(), a.end(), [](const Result& r) { return !r; }))
                    return false;
            return std::all_of(counts.begin(), counts.end(), [](const Result& r) { return r != nullptr; });
        };
        if (commit && failed && !failedLater_ && !lost && allAnswered() && !pg::inTransaction(c)) {
            commitFailed = std::move(failed);
            failed.reset();
        }
        if (failed || !sent)
            preparedLeft_ = true; // not let go: the rollback does
        size_t answered = 0;
        auto rest = [&](const ErrorInfo& e) {
            failedLater_ = e;
            for (; answered < rows.size(); ++answered)
                if (rows[answered].answer)
                    rows[answered].answer(nullptr);
        };
        if (failed && !failedLater_ && !lost && failed->SQLState == QLatin1String("23505") && lastFailedConstraint().endsWith("_pkey")) {
            // A row without its own key met a key written by hand: as an insert on its own
            // would, the sequences move on and the rows are written again, each as usual.
            awaitingAnswer();
            PQclear(PQexec(c, "ROLLBACK TO SAVEPOINT ado_later; RELEASE SAVEPOINT ado_later; DEALLOCATE ALL"));
            preparedLetGo();
            try {
                writing([&] { pg::run(c, kMoveSequences); });
                for (; answered < rows.size(); ++answered) {
                    const SentRow& row = rows[answered];
                    if (!row.statement.isEmpty()) {
                        withSequencesMovedOn(row.inserts, [&] { return runText(row.statement, false); });
                        continue;
                    }
                    const std::vector<NamedValue> stored = insertRow(row.table.info.name, row.values);
                    row.answer(&stored);
                }
            } catch (const Error& e) {
                rest(e.info());
            }
            return false;
        }
        if (failed) {
            rest(*failed);
            return false;
        }
        try {
            for (; answered < rows.size(); ++answered) {
                const auto& a = answers[answered];
                if (std::any_of(a.begin(), a.end(), [](const Result& r) { return !r; }))
                    throw Error(connectionError(c));
                if (!rows[answered].statement.isEmpty())
                    continue; // its answer is its count, which nobody reads
                const InsertPlan& plan = rows[answered].plan;
                std::vector<NamedValue> stored;
                if (plan.countAfter.isEmpty()) {
                    stored = storedRow(rows[answered].table, plan, a);
                } else {
                    // The count after this row's triggers: the one the next row of the table
                    // returned, or the one read after the last.
                    const char* count = nullptr;
                    const auto next = std::find_if(rows.begin() + static_cast<std::ptrdiff_t>(answered) + 1, rows.end(),
                                                   [&](const SentRow& r) { return r.plan.countAfter == plan.countAfter; });
                    if (next != rows.end()) {
                        const PGresult* n = answers[static_cast<size_t>(next - rows.begin())][0].get();
                        const int at = PQnfields(n) - 1;
                        if (n && PQntuples(n) == 1 && !PQgetisnull(n, 0, at))
                            count = PQgetvalue(n, 0, at);
                    } else {
                        const PGresult* n = counts[countAt.value(plan.countAfter) - countsFrom].get();
                        if (n && PQntuples(n) == 1 && !PQgetisnull(n, 0, 0))
                            count = PQgetvalue(n, 0, 0);
                    }
                    stored = storedRow(rows[answered].table, plan, a[0].get(), nullptr, count);
                }
                rows[answered].answer(&stored);
            }
        } catch (const Error& e) {
            rest(e.info());
            return false;
        }
        if (commitFailed) {
            failedLater_ = std::move(commitFailed);
            return false;
        }
        return commit && !pg::inTransaction(c);
    }

    // The rows sent later are not written: their answers are read and left, the failure
    // forgotten (the transaction is being rolled back).
    void dropAnswers()
    {
        PGconn* c = conn_.get();
        if (piping_ && c && PQstatus(c) == CONNECTION_OK) {
            if (PQpipelineSync(c) == 1) {
                awaitingAnswer();
                readPipeline(c, true, [](size_t, ExecStatusType, Result&) {});
            } else {
                PQexitPipelineMode(c);
            }
        }
        forgetAnswers();
    }

    void forgetAnswers()
    {
        piping_ = false;
        pipelined_ = 0;
        if (!preparedLater_.isEmpty())
            preparedLeft_ = true;
        preparedLater_.clear();
        std::vector<SentRow> rows = std::move(sent_);
        sent_.clear();
        for (SentRow& r : rows)
            if (r.answer)
                r.answer(nullptr);
        failedLater_.reset();
    }

    void checkLink()
    {
        settleWarmUp();
        reopenIfEnded();
        if (broken_ || !conn_ || PQstatus(conn_.get()) != CONNECTION_OK)
            throw Error(hr::LostConnection, QString::fromUtf8(kLostLink));
    }

    // A connection the server ended while it was idle outside a transaction (the server was
    // restarted, or a restore ended its sessions) is opened again for the call that finds it:
    // nothing of that call, and nothing unfinished, was on it. Inside a transaction the loss
    // stands: what the transaction wrote is gone, and the caller must know.
    void reopenIfEnded()
    {
        if (broken_ || !conn_ || transactionOpen_ || piping_ || failedLater_ || !sent_.empty())
            return;
        if (PQtransactionStatus(conn_.get()) != PQTRANS_IDLE && PQstatus(conn_.get()) == CONNECTION_OK)
            return;
        if (!pg::endedWhileIdle(conn_.get()))
            return;
        Link fresh;
        try {
            fresh.reset(link_.connect());
        } catch (const Error&) {
            return; // the caller's call fails as the link does, and the next one tries again
        }
        spares_->setOwn(nullptr);
        conn_ = std::move(fresh);
        spares_->setOwn(conn_.get());
        preparedLetGo();
        readFirst();
        setCommandTimeout(commandTimeout_);
    }

    tsql::Statement translated(const QString& commandText)
    {
        try {
            return tsql::translate(commandText, schema_, tsql::Dialect::Postgres);
        } catch (const tsql::TranslateError& e) {
            throw Error(hr::ErrorsInCommand, QString::fromUtf8(e.what()));
        }
    }

    // What every session reads first, in one round trip: whether the database has this
    // version of what the translated statements need (else it is made, see makePrelude), the
    // names' spellings, and what the translator asks of the columns, so that the first
    // statements of a screen wait for none of it (the connection opens before the login).
    void readFirst()
    {
        std::vector<Piped> first = {{tsql::postgresPreludeVersionQuery().toUtf8()}, {kSpellingsQuery}, {kOwnLimitsQuery}};
        const size_t catalogFrom = first.size();
        for (const QByteArray& sql : Catalog::firstReads())
            first.push_back({sql});
        const std::vector<Result> answers = pg::pipeline(conn_.get(), first);
        takeSpellings(answers[1].get());
        takeOwnLimits(answers[2].get());
        if (preludePresent(answers[0].get()))
            catalog_.takeFirstReads(answers, catalogFrom);
        else
            makePrelude(); // the catalog reads its domains once they are there
    }

    // The limits the server or the database sets before this session sets its own, in
    // milliseconds (0: none). Not a role's own: every role may set its own, and a role shared
    // by several workstations (a login's lists) would set them for all.
    static constexpr const char* kOwnLimitsQuery =
        "SELECT (SELECT CASE WHEN source IN ('user', 'database user') THEN 0 ELSE setting::bigint END "
        "FROM pg_settings WHERE name = 'lock_timeout'), "
        "(SELECT CASE WHEN source IN ('user', 'database user') THEN 0 ELSE setting::bigint END "
        "FROM pg_settings WHERE name = 'idle_in_transaction_session_timeout')";

    void takeOwnLimits(const PGresult* r)
    {
        if (PQntuples(r) < 1)
            return;
        ownLockMs_ = std::atoll(PQgetvalue(r, 0, 0));
        ownIdleMs_ = std::atoll(PQgetvalue(r, 0, 1));
    }

    // The lower of two limits, 0 standing for none.
    static long long lowest(long long ours, long long own) { return own > 0 && own < ours ? own : ours; }

    static bool preludePresent(const PGresult* r)
    {
        return PQntuples(r) > 0 && std::atoi(PQgetvalue(r, 0, 0)) >= tsql::postgresPreludeVersion();
    }

    // Creates what the translated statements need (domains, the collation, functions).
    // Several workstations opening a new database at once: the first does it, under a lock,
    // and the others find it done.
    void makePrelude()
    {
        const QByteArray versionQuery = tsql::postgresPreludeVersionQuery().toUtf8();
        auto present = [&] { return preludePresent(query(conn_.get(), versionQuery).get()); };
        try {
            pg::run(conn_.get(), "BEGIN; SELECT pg_advisory_xact_lock(" + QByteArray::number(kPreludeLock) + ")");
            if (!present())
                pg::run(conn_.get(), tsql::postgresPrelude().toUtf8());
            pg::run(conn_.get(), "COMMIT");
        } catch (...) {
            rollback();
            throw;
        }
        catalog_.clear();
    }

    // Runs a text of one or more statements; the first result with rows is the answer.
    Outcome runText(const QByteArray& sql, bool reads)
    {
        PGconn* c = conn_.get();
        const bool inside = pg::inTransaction(c);
        // Inside a transaction the statements stand under a savepoint of their own, in the
        // same round trip, so that their failure leaves the transaction usable. Outside one,
        // statements that write take the write lock, as every writer on the embedded engine
        // does: a check made inside another workstation's transaction holds until it ends.
        const bool alone = !inside && runsOnlyOutsideTransactions(sql.toStdString());
        const bool locked = !inside && !reads && !alone;
        const QByteArray text = inside ? "SAVEPOINT ado_stmt;" + sql + "\n;RELEASE SAVEPOINT ado_stmt"
                                : locked ? kTakeWriteLock + sql + "\n;COMMIT"
                                         : sql;
        if (!PQsendQuery(c, text.constData()))
            throw Error(connectionError(c));
        awaitingAnswer();
        Outcome out;
        std::optional<ErrorInfo> failed;
        bool ddl = false;
        for (int index = 0; PGresult* raw = PQgetResult(c); ++index) {
            const Result r(raw);
            const auto status = PQresultStatus(raw);
            if (status == PGRES_TUPLES_OK) {
                if (!out.rows && !failed && !(locked && index < 2))
                    out.rows = resultSet(raw);
            } else if (status == PGRES_COMMAND_OK) {
                const char* what = PQcmdStatus(raw);
                if (startsWithWord(what, "INSERT") || startsWithWord(what, "UPDATE") || startsWithWord(what, "DELETE") || startsWithWord(what, "MERGE"))
                    out.recordsAffected += std::atoll(PQcmdTuples(raw));
                else if (startsWithWord(what, "CREATE") || startsWithWord(what, "DROP") || startsWithWord(what, "ALTER"))
                    ddl = true;
            } else if (status != PGRES_EMPTY_QUERY && !failed) {
                failed = resultError(c, raw);
            }
        }
        if (ddl)
            catalog_.clear();
        if (!failed && PQstatus(c) == CONNECTION_BAD)
            failed = connectionError(c);
        if (failed) {
            if (inside)
                undoStatement(c);
            else if (locked)
                rollback();
            throw Error(*failed);
        }
        return out;
    }

    // Runs f, one write: under a savepoint inside a transaction, else in a transaction of its
    // own that holds the write lock.
    template <class F>
    auto writing(F&& f) -> decltype(f())
    {
        PGconn* c = conn_.get();
        if (pg::inTransaction(c))
            return protect(c, std::forward<F>(f));
        pg::run(c, kTakeWriteLock);
        try {
            if constexpr (std::is_void_v<decltype(f())>) {
                f();
                pg::run(c, "COMMIT");
            } else {
                auto result = f();
                pg::run(c, "COMMIT");
                return result;
            }
        } catch (...) {
            rollback();
            throw;
        }
    }

    // The server folds the names it was not given in quotes to small letters. The scripts'
    // own spellings of names are kept in the database, so that a column shows as its table
    // declares it (and as the embedded engine shows it) on every workstation.
    static constexpr const char* kSpellingsQuery =
        "SELECT prosrc FROM pg_proc WHERE proname = 'ado_spellings' "
        "AND pronamespace = ANY (SELECT oid FROM pg_namespace WHERE nspname = ANY (current_schemas(false)))";

    void takeSpellings(const PGresult* r)
    {
        if (PQntuples(r) == 0)
            return;
        const QString text = QString::fromUtf8(PQgetvalue(r, 0, 0));
        const qsizetype from = text.indexOf(u'\''), to = text.lastIndexOf(u'\'');
        if (from < 0 || to <= from)
            return;
        const auto words = QStringView(text).mid(from + 1, to - from - 1).split(u' ', Qt::SkipEmptyParts);
        for (const auto& w : words)
            spellings_.insert(w.toString().toLower(), w.toString());
    }

    // The statement that keeps the names a script spells with capitals, or nothing when it
    // brings no new one.
    QByteArray rememberSpellings(const QString& script)
    {
        // The language's own words, written in capitals, are no names.
        static const QSet<QString> keywords = [] {
            QSet<QString> k;
            for (const char* w : {"ADD", "AFTER", "ALL", "ALTER", "AND", "AS", "ASC", "AUTOINCREMENT", "AVG", "BEFORE", "BEGIN", "BETWEEN",
                                  "BIT", "BY", "CASCADE", "CASE", "CAST", "CHAR", "CHECK", "COALESCE", "COLLATE", "COLUMN", "CONFLICT",
                                  "CONSTRAINT", "COUNT", "CREATE", "DATETIME", "DECLARE", "DEFAULT", "DELETE", "DESC", "DISTINCT", "DO",
                                  "DOUBLE", "DROP", "EACH", "ELSE", "END", "EXCEPTION", "EXISTS", "FLOAT", "FOR", "FOREIGN", "FROM",
                                  "FUNCTION", "GROUP", "HAVING", "IF", "IGNORE", "IN", "INDEX", "INNER", "INSERT", "INT", "INTEGER",
                                  "INTO", "IS", "JOIN", "KEY", "LANGUAGE", "LEFT", "LIKE", "MAX", "MIN", "MONEY", "NCHAR", "NEW",
                                  "NOT", "NOTHING", "NTEXT", "NULL", "NUMERIC", "NVARCHAR", "OF", "OLD", "ON", "OR", "ORDER", "OUTER",
                                  "PRECISION", "PRIMARY", "RAISE", "REAL", "REFERENCES", "REPLACE", "RETURN", "RETURNS", "ROW",
                                  "SELECT", "SET", "SMALLINT", "SUM", "TABLE", "TEXT", "THEN", "TRIGGER", "UNION", "UNIQUE",
                                  "UPDATE", "VALUES", "VARCHAR", "VIEW", "WHEN", "WHERE"})
                k.insert(QString::fromLatin1(w));
            return k;
        }();
        bool added = false;
        forEachWord(script, [&](const QString& word) {
            const QString key = word.toLower();
            if (key != word && !spellings_.contains(key) && !keywords.contains(word)) {
                spellings_.insert(key, word);
                added = true;
            }
        });
        if (!added)
            return {};
        QStringList all = spellings_.values();
        all.sort();
        return "\n;CREATE OR REPLACE FUNCTION public.ado_spellings() RETURNS text LANGUAGE sql IMMUTABLE AS $ado$SELECT '"
               + all.join(u' ').toUtf8() + "'::text$ado$";
    }

    // Calls f with every name-like word of a text outside its quoted texts.
    template <class F>
    static void forEachWord(const QString& text, F&& f)
    {
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n;) {
            const QChar ch = text[i];
            if (ch == u'\'') {
                for (++i; i < n && text[i] != u'\''; ++i) {
                }
                ++i;
            } else if ((ch.unicode() < 128 && ch.isLetter()) || ch == u'_') {
                const qsizetype start = i;
                while (i < n && text[i].unicode() < 128 && (text[i].isLetterOrNumber() || text[i] == u'_'))
                    ++i;
                f(text.mid(start, i - start));
            } else {
                ++i;
            }
        }
    }

    // A column named in the command keeps the spelling the command gives it; any other, the
    // spelling its script gave it.
    void spellAsWritten(const QString& commandText, Outcome& out) const
    {
        std::vector<Column>* columns = out.rows ? &out.rows->columns : out.keyset ? &out.keyset->columns : nullptr;
        if (!columns)
            return;
        QHash<QString, QString> spelled;
        forEachWord(commandText, [&](const QString& word) {
            const QString key = word.toLower();
            if (!spelled.contains(key))
                spelled.insert(key, word);
        });
        for (Column& c : *columns) {
            if (c.name != c.name.toLower())
                continue;
            if (const auto found = spelled.constFind(c.name); found != spelled.constEnd())
                c.name = *found;
            else if (const auto kept = spellings_.constFind(c.name); kept != spellings_.constEnd())
                c.name = *kept;
        }
    }

    ResultSet resultSet(const PGresult* r)
    {
        ResultSet rs;
        std::vector<DataTypeEnum> readAs;
        std::vector<Origin> origins;
        catalog_.describe(conn_.get(), r, rs.columns, readAs, origins);
        rs.rows.setColumnCount(static_cast<int>(rs.columns.size()));
        appendRows(r, readAs, rs.rows);
        return rs;
    }

    // A query whose every row is wanted: read through one cursor in growing batches, planned
    // for all of its rows rather than the first, and never by key. The client holds one batch
    // of the server's answer at a time besides the rows.
    Outcome readWhole(const std::string& sql, const std::string& text)
    {
        try {
            return readThroughCursor(sql);
        } catch (const Error& e) {
            // A query no cursor can hold (one that writes in its WITH) is run as it is.
            if (e.info().SQLState != QLatin1String("0A000"))
                throw;
        }
        return runText(QByteArray::fromStdString(text), true);
    }

    Outcome readThroughCursor(const std::string& sql)
    {
        PGconn* c = conn_.get();
        const bool own = !pg::inTransaction(c);
        const QByteArray query = QByteArray::fromStdString(sql);
        int batch = kFirstWholeBatch;
        bool done = false;
        auto end = [&] {
            done = true;
            // The setting is the transaction's: a caller's keeps it past the savepoint.
            pg::run(c, own ? QByteArray("COMMIT")
                           : QByteArray("CLOSE ado_rows; SET LOCAL cursor_tuple_fraction TO DEFAULT; RELEASE SAVEPOINT ado_open"));
        };
        try {
            const Result first = pg::queryLast(c, QByteArray(own ? "BEGIN" : "SAVEPOINT ado_open") +
                                                      ";SET LOCAL cursor_tuple_fraction = 1"
                                                      ";DECLARE ado_rows NO SCROLL CURSOR FOR " +
                                                      query + "\n;FETCH FORWARD " + QByteArray::number(batch) + " FROM ado_rows");
            ResultSet rs;
            std::vector<DataTypeEnum> readAs;
            std::vector<Origin> origins;
            catalog_.describe(c, first.get(), rs.columns, readAs, origins);
            rs.rows.setColumnCount(static_cast<int>(rs.columns.size()));
            appendRows(first.get(), readAs, rs.rows);
            for (int got = PQntuples(first.get()); got == batch;) {
                batch = std::min(batch * 4, kLastWholeBatch);
                const Result more = pg::query(c, "FETCH FORWARD " + QByteArray::number(batch) + " FROM ado_rows");
                got = PQntuples(more.get());
                appendRows(more.get(), readAs, rs.rows);
            }
            end();
            Outcome out;
            out.rows = std::move(rs);
            return out;
        } catch (...) {
            if (!done)
                abandonOpen(own);
            throw;
        }
    }

    // An open that failed before its end leaves nothing behind: its own transaction rolled
    // back, or the caller's taken back to before the open.
    void abandonOpen(bool own)
    {
        if (own)
            rollback();
        else
            rollbackTo("ado_open", false);
    }

    // A query that may give many rows: its first rows are read through a cursor; when there
    // are more and its rows have keys, it comes back as a keyset whose keys are read here for
    // a few milliseconds and the rest aside, on a connection of their own.
    Outcome openLarge(const std::string& sql, int clientRows)
    {
        PGconn* c = conn_.get();
        // One page first. Reading on to learn whether the result stays under clientRows costs
        // a server as much as reading those rows (a screen of one document read a thousand
        // through its view's joins to show the first); a full first page makes a keyset
        // whatever its length, which gives the caller the same rows.
        const int firstCount = Keyset::kPage;
        const bool own = !pg::inTransaction(c);
        keysDeclared_ = false;
        // The rows and their keys read here come from one snapshot.
        const QByteArray opening = own ? "BEGIN ISOLATION LEVEL REPEATABLE READ" : "SAVEPOINT ado_open";
        bool done = false;
        auto end = [&] {
            done = true;
            // A savepoint's release keeps the cursors opened under it: the next large read of
            // this transaction would find the name taken. Both in one round trip.
            // Its own cursors only: a result read through in the transaction keeps its own.
            pg::run(c, own ? QByteArray("COMMIT")
                           : QByteArray(keysDeclared_ ? "CLOSE ado_rows; CLOSE ado_keys; RELEASE SAVEPOINT ado_open"
                                                      : "CLOSE ado_rows; RELEASE SAVEPOINT ado_open"));
        };
        try {
            Outcome out = readLarge(opening, sql, clientRows, firstCount, own, end);
            if (!done)
                end();
            return out;
        } catch (...) {
            if (!done)
                abandonOpen(own);
            throw;
        }
    }

    template <class End>
    Outcome readLarge(const QByteArray& opening, const std::string& sql, int clientRows, int firstCount, bool own, End&& end)
    {
        PGconn* c = conn_.get();
        const QByteArray query = QByteArray::fromStdString(sql);
        // In one round trip.
        const Result first = pg::queryLast(c, opening + letGoOfPreparedFetches() + ";DECLARE ado_rows NO SCROLL CURSOR FOR " + query +
                                                  "\n;FETCH FORWARD " + QByteArray::number(firstCount) + " FROM ado_rows");
        Outcome out;
        ResultSet rs;
        std::vector<DataTypeEnum> readAs;
        std::vector<Origin> origins;
        catalog_.describe(c, first.get(), rs.columns, readAs, origins);
        rs.rows.setColumnCount(static_cast<int>(rs.columns.size()));
        appendRows(first.get(), readAs, rs.rows);
        const int read = rs.rows.rowCount();
        auto whole = [&] {
            if (read == firstCount) {
                const Result rest = pg::query(c, "FETCH ALL FROM ado_rows");
                appendRows(rest.get(), readAs, rs.rows);
            }
            out.rows = std::move(rs);
            return std::move(out);
        };
        if (read < firstCount && read <= clientRows)
            return whole();
        Keyset ks;
        ks.columns = rs.columns;
        ks.readAs = readAs;
        QSet<QString> names;
        for (int i = 0; i < static_cast<int>(rs.columns.size()); ++i) {
            if (names.contains(rs.columns[static_cast<size_t>(i)].name.toCaseFolded()))
                return whole(); // a column could not be named in the key query
            names.insert(rs.columns[static_cast<size_t>(i)].name.toCaseFolded());
            if (catalog_.isRowKey(c, origins[static_cast<size_t>(i)]))
                ks.keyColumns.push_back(i);
        }
        if (ks.keyColumns.empty() || !putFetchKeyFirst(ks.keyColumns, rs.rows))
            return whole();
        const size_t nk = ks.keyColumns.size();
        std::vector<std::int64_t> readSoFar;
        for (int r = 0; r < read; ++r) {
            for (size_t k = 0; k < nk; ++k) {
                const vb::Variant v = rs.rows.value(r, ks.keyColumns[k]);
                readSoFar.push_back(v.isNull() ? Keyset::kNoKey : static_cast<std::int64_t>(v.toLongLong()));
            }
            if (readSoFar[readSoFar.size() - nk] == Keyset::kNoKey)
                return whole(); // rows are fetched by their first key
        }
        // The columns by place, so that names alike or names the server would fold do not matter.
        QByteArray aliases;
        for (size_t i = 0; i < rs.columns.size(); ++i)
            aliases += (i ? ",ado_c" : "ado_c") + QByteArray::number(static_cast<qulonglong>(i));
        const QByteArray from = " FROM (" + query + "\n) AS ado_q(" + aliases + ")";
        QByteArray keySql = "SELECT ";
        for (size_t k = 0; k < nk; ++k)
            keySql += (k ? ",ado_c" : "ado_c") + QByteArray::number(ks.keyColumns[k]);
        keySql += from;
        ks.fetchSql = ("SELECT *" + from + " WHERE ado_c" + QByteArray::number(ks.keyColumns[0]) + " = ANY ($1::int8[])").toStdString();
        {
            auto fetching = std::make_unique<ServerFetch>();
            fetching->readSql = "SELECT *" + from;
            ks.fetchState = std::move(fetching);
        }
        ks.firstRows = std::move(rs.rows);
        if (read < firstCount) {
            // Every row is read already, and with it every key.
            if (!keysFitForFetching(readSoFar, nk)) {
                out.rows = ResultSet{std::move(ks.columns), std::move(ks.firstRows)};
                return out;
            }
            ks.keys = std::move(readSoFar);
            out.keyset = std::move(ks);
            return out;
        }
        // The keys: here, every one inside a transaction (another connection would not see
        // its changes); else all of them aside, on a connection kept for it, while the screen
        // shows the first rows. (Some read here first delayed every large result by several
        // milliseconds, to spare a middling one the reading aside, which costs less.)
        std::vector<std::int64_t> keys;
        bool ended = false;
        const int readHere = own ? hooks::keysReadHere.load() : std::numeric_limits<int>::max();
        if (readHere > 0) {
            pg::run(c, "DECLARE ado_keys NO SCROLL CURSOR FOR " + keySql);
            keysDeclared_ = true;
            for (;;) {
                const int wantedKeys = std::min(kKeyBatch, readHere - static_cast<int>(keys.size() / nk));
                if (wantedKeys <= 0)
                    break;
                const Result batch = pg::query(c, "FETCH FORWARD " + QByteArray::number(wantedKeys) + " FROM ado_keys");
                if (!appendKeys(batch.get(), keys)) {
                    rs.rows = std::move(ks.firstRows);
                    return whole();
                }
                if (PQntuples(batch.get()) < wantedKeys) {
                    ended = true;
                    break;
                }
            }
        }
        // The rows read stay the first pages when the keys begin with theirs.
        const bool sameStart = keys.size() >= readSoFar.size() && std::equal(readSoFar.begin(), readSoFar.end(), keys.begin());
        if (ended) {
            if (!keysFitForFetching(keys, nk)) {
                rs.rows = std::move(ks.firstRows);
                return whole();
            }
            if (!sameStart)
                ks.firstRows = RowStore();
            ks.keys = std::move(keys);
            out.keyset = std::move(ks);
            return out;
        }
        if (sameStart) {
            ks.keys = std::move(keys);
        } else if (keys.size() < readSoFar.size()) {
            ks.keys = std::move(readSoFar);
        } else {
            ks.firstRows = RowStore();
            ks.keys = std::move(keys);
        }
        end(); // the snapshot is let go: the rest of the keys come from a snapshot of their own
        if (hooks::beforeReadingAside)
            hooks::beforeReadingAside();
        ServerKeys::Work work{spares_, keySql.toStdString(), sql, ks.readAs, ks.keys, nk};
        ks.rest = std::make_unique<ServerKeys>(std::move(work));
        out.keyset = std::move(ks);
        return out;
    }

    // The first row of r, its first `columns` columns (all when negative).
    static std::vector<NamedValue> rowOf(const PGresult* r, const TableShape& t, int columns = -1)
    {
        std::vector<NamedValue> row;
        if (PQntuples(r) == 0)
            return row;
        const int n = columns < 0 ? PQnfields(r) : std::min(columns, PQnfields(r));
        std::vector<DataTypeEnum> readAs(static_cast<size_t>(n), adVariant);
        for (int i = 0; i < n && i < static_cast<int>(t.columnTypes.size()); ++i)
            readAs[static_cast<size_t>(i)] = t.columnTypes[static_cast<size_t>(i)];
        RowStore one;
        one.setColumnCount(n);
        appendRows(r, readAs, one);
        for (int i = 0; i < n; ++i)
            row.push_back({QString::fromUtf8(PQfname(r, i)), one.value(0, i)});
        return row;
    }

    static QByteArray whereKey(const std::vector<NamedValue>& key, std::vector<std::optional<QByteArray>>& params)
    {
        QByteArray s = " WHERE ";
        for (size_t i = 0; i < key.size(); ++i) {
            if (i)
                s += " AND ";
            params.push_back(parameterText(key[i].value));
            s += quoteIdent(key[i].column) + "=$" + QByteArray::number(static_cast<qulonglong>(params.size()));
        }
        return s;
    }

    long long changes(const QByteArray& sql, const std::vector<std::optional<QByteArray>>& params)
    {
        const Result r = writeOne(sql, params);
        return std::atoll(PQcmdTuples(r.get()));
    }

    // One write of one statement, as writing() makes it, in one round trip: the savepoint (or
    // the transaction and its lock) travels with the statement.
    Result writeOne(const QByteArray& sql, const std::vector<std::optional<QByteArray>>& params)
    {
        return std::move(writeTogether({{sql, params}}).front());
    }

    // Statements written as one write, as writeOne() writes one; answers each one's result.
    std::vector<Result> writeTogether(const std::vector<Piped>& statements)
    {
        PGconn* c = conn_.get();
        const bool inside = pg::inTransaction(c);
        std::vector<Piped> sent;
        if (inside)
            sent.push_back({"SAVEPOINT ado_stmt"});
        else
            sent.insert(sent.end(), {{"BEGIN"}, {kWriteLockTaken}});
        sent.insert(sent.end(), statements.begin(), statements.end());
        sent.push_back({inside ? QByteArray("RELEASE SAVEPOINT ado_stmt") : QByteArray("COMMIT")});
        try {
            std::vector<Result> all = pg::pipeline(c, sent);
            const auto first = all.begin() + (inside ? 1 : 2);
            return {std::make_move_iterator(first), std::make_move_iterator(first + static_cast<std::ptrdiff_t>(statements.size()))};
        } catch (...) {
            if (inside)
                undoStatement(c);
            else
                rollback();
            throw;
        }
    }

    LinkParameters link_;
    std::shared_ptr<SpareLinks> spares_;
    Link conn_;
    bool broken_ = false;
    int warmSyncs_ = 0; // a warm-up's syncs whose answers are still to be taken in
    bool transactionOpen_ = false;
    int commandTimeout_ = 30;
    // The longest a save waits for another's lock, and a session may idle inside a
    // transaction, when no time-out says otherwise.
    static constexpr long long kLongestLockWaitMs = 10000;
    long long ownLockMs_ = 0; // the limits set before the session's own (0: none)
    long long ownIdleMs_ = 0;
    bool timeoutSetInside_ = false;
    QHash<QString, QString> spellings_; // small letters -> as the scripts spell the name
    Catalog catalog_;
    tsql::Schema schema_;
    QSet<QByteArray> changedInserts_; // inserts whose new row a trigger after them changed

    // Rows sent without waiting for their answers (insertRowLater).
    struct SentRow {
        TableShape table;
        InsertPlan plan;
        std::vector<NamedValue> values;
        RowAnswer answer;
        size_t first = 0; // the place of its first statement in the pipeline
        QByteArray statement; // or a statement sent later (executeLater), answered to nobody
        bool inserts = false;
    };
    static constexpr size_t kMostSentLater = 500; // answers the server holds back for the client at most
    bool later_ = false;
    bool piping_ = false; // rows sent, the connection in the client library's pipeline
    std::vector<SentRow> sent_;
    std::optional<ErrorInfo> failedLater_;
    size_t pipelined_ = 0;                     // statements sent in the pipeline so far
    QHash<QByteArray, QByteArray> preparedLater_; // insert -> the name it is prepared under
    unsigned long long preparedCount_ = 0;
    bool preparedLeft_ = false; // inserts prepared that a failure kept from being let go
    // Keysets' fetches prepared, and the names of those whose keysets are gone.
    unsigned long long fetchesPrepared_ = 0;
    std::shared_ptr<PreparedFetches> preparedFetches_ = std::make_shared<PreparedFetches>();
    // The streams read inside the transaction, and the session as their readers know it.
    std::vector<std::weak_ptr<TxStream>> streams_;
    unsigned long long streamsOpened_ = 0;
    bool keysDeclared_ = false; // the large result being opened declared its keys' cursor
    std::shared_ptr<SessionRef> self_ = std::make_shared<SessionRef>(SessionRef{this});

    // Every statement prepared on the connection was let go: so were the keysets' fetches.
    void preparedLetGo()
    {
        preparedLeft_ = false;
        preparedFetches_->letGo.clear();
        ++preparedFetches_->generation;
    }
};

TxStreamReader::~TxStreamReader()
{
    if (ref->session)
        ref->session->closeStream(*stream);
}

bool TxStreamReader::readMore(RowStore& out)
{
    if (!stream->open) {
        // The transaction ended: the rows read then, or the failure met reading them.
        if (stream->failed) {
            const ErrorInfo failed = *stream->failed;
            stream->failed.reset();
            throw Error(failed);
        }
        for (int r = 0; r < stream->left.rowCount(); ++r)
            out.appendRowFrom(stream->left, r);
        stream->left = RowStore();
        return false;
    }
    if (!ref->session)
        throw Error(hr::LostConnection, QString::fromUtf8(kLostLink));
    return ref->session->readStream(*stream, out);
}

} // namespace

} // namespace ado::provider::pg

namespace ado::provider {

// The server engine, chosen by the connection string's provider.
void registerServerProvider()
{
    registerProvider(QStringLiteral("PostgreSQL"), [](const ConnectionProperties& p) { return std::make_unique<pg::PgSession>(p); });
}

} // namespace ado::provider
