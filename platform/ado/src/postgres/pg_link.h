#pragma once
// One connection to the server and the small things every use of it needs: the connection
// parameters read from the connection string, owned results, statements run and checked.

#include "ado/provider.h"
#include "pg_errors.h"

#include <libpq-fe.h>

#include <QByteArray>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace ado::provider::hooks {
extern thread_local long long serverRoundTrips;
} // namespace ado::provider::hooks

namespace ado::provider::pg {

// Counts a wait for the server's answer (tests count a save's round trips).
inline void awaitingAnswer() { ++hooks::serverRoundTrips; }

// The state a connection failure carries when the server refused the user's password.
inline constexpr const char* kPasswordRefused = "28P01";

// The connection string's Host, Port, Database, User ID, Password, SSL Mode, Root Certificate
// and Channel Binding as the client library's keywords.
class LinkParameters {
public:
    explicit LinkParameters(const QString& connectionString);
    // Connects; throws hr::Fail with the server's reason when it cannot. With lockTimeoutMs
    // above 0 the connection waits that long at most for a lock from its first statement on.
    PGconn* connect(long long lockTimeoutMs = 0) const;
    QString where() const; // host and port, for messages

private:
    std::vector<std::pair<QByteArray, QByteArray>> values_;
};

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

struct LinkDeleter {
    void operator()(PGconn* c) const { PQfinish(c); }
};
using Link = std::unique_ptr<PGconn, LinkDeleter>;

// Connections to the server kept for reading keys aside, so that a large result opened
// again and again does not each time wait for a new one. Shared by a session and its readers.
class SpareLinks {
public:
    explicit SpareLinks(LinkParameters parameters) : parameters_(std::move(parameters)) {}
    ~SpareLinks();
    // The longest a spare connection waits for a lock (another workstation's, or a table a
    // user locked), from the first statement on: a reading aside never waits without end.
    // Spares kept with another limit are let go.
    void setLockTimeout(long long ms);
    // A spare connection, or a new one; one being made by warm() is waited for. Throws as
    // LinkParameters::connect.
    Link take();
    // Makes a spare connection in a thread of its own and runs `sql` on it, each statement's
    // answer and failure passed over: the first reading aside then finds its connection made
    // and the server's caches of what it reads filled, where it would open a cold one while
    // the user waits. Does nothing while one is being made or when one is kept.
    void warm(std::vector<QByteArray> sql);
    // Waits until a connection being made by warm() is kept or has failed.
    void awaitWarm();
    // Keeps a connection that has nothing open, a few at most. `answerPending`: the end of its
    // transaction was sent without waiting for the answer, which take() reads first.
    void give(Link link, bool answerPending = false);
    // The session's own connection, or null when it has none: a reading's statement is
    // cancelled through it when it is idle, in one round trip, where the client library's
    // cancel request opens a connection of its own (tens of milliseconds on a busy server).
    void setOwn(PGconn* conn);
    // Cancels what the server process `backend` runs, through the session's own connection;
    // false when that connection cannot be used for it now (the caller cancels otherwise).
    // Called on the session's thread, as the session is.
    bool cancel(int backend);

private:
    LinkParameters parameters_;
    std::mutex m_;
    long long lockMs_ = 10000; // under m_
    std::vector<Link> idle_;
    PGconn* own_ = nullptr;
    std::condition_variable warmed_; // warming_ went false
    bool warming_ = false;           // under m_
    std::thread warmer_;
};

// Runs statements that return nothing the caller reads (several may stand in `sql`); throws
// the failure as ado::Error.
void run(PGconn* conn, const QByteArray& sql);
// Runs one statement and answers its result; throws the failure as ado::Error.
Result query(PGconn* conn, const QByteArray& sql, const std::vector<std::optional<QByteArray>>& params = {});

// Runs several statements in one round trip and answers the last result that has rows;
// throws the first failure as ado::Error.
Result queryLast(PGconn* conn, const QByteArray& sql);
// One statement of several sent at once, with its parameters.
struct Piped {
    QByteArray sql;
    std::vector<std::optional<QByteArray>> params = {};
};
// Reads a sent pipeline's results up to its sync and leaves pipeline mode. Each statement's
// results end with a null, the pipeline's with its sync; `take` sees every result that is not
// an error, with the index of the statement it answers. Answers the first error, if any.
template <class Take>
std::optional<ErrorInfo> readPipeline(PGconn* conn, bool sent, Take take)
{
    std::optional<ErrorInfo> failed;
    size_t index = 0;
    for (int nulls = 0; sent;) {
        PGresult* raw = PQgetResult(conn);
        if (!raw) {
            if (++nulls > 1 || PQstatus(conn) == CONNECTION_BAD)
                break;
            ++index;
            continue;
        }
        nulls = 0;
        Result r(raw);
        const auto status = PQresultStatus(raw);
        if (status == PGRES_PIPELINE_SYNC)
            break;
        if (status == PGRES_FATAL_ERROR || status == PGRES_NONFATAL_ERROR || status == PGRES_BAD_RESPONSE) {
            if (!failed)
                failed = resultError(conn, raw);
        } else {
            take(index, status, r);
        }
    }
    PQexitPipelineMode(conn);
    return failed;
}

// Runs the statements in one round trip (the client library's pipeline) and answers each
// one's result, in their order. A failure of any of them throws as query() does; the
// statements after it do not run.
std::vector<Result> pipeline(PGconn* conn, const std::vector<Piped>& statements);

// The shape of the result `sql` would give (its columns, their types and origins), without
// running it, in one round trip; inside a transaction under a savepoint of its own, so that a
// statement the server refuses leaves the transaction usable. Throws the refusal as query()
// does.
Result describeStatement(PGconn* conn, const QByteArray& sql);

bool inTransaction(PGconn* conn);
void undoStatement(PGconn* conn);
// Whether the server ended a connection that has nothing outstanding (a restart, the session
// ended): what the server sent since is taken in without waiting, so that a statement is
// never sent into a connection known to be gone.
bool endedWhileIdle(PGconn* conn);

// Runs f, one statement's work, so that its failure inside a transaction leaves the
// transaction usable (the server would refuse every statement after it until the end).
template <class F>
auto protect(PGconn* conn, F&& f) -> decltype(f())
{
    if (!inTransaction(conn))
        return f();
    run(conn, "SAVEPOINT ado_stmt");
    try {
        if constexpr (std::is_void_v<decltype(f())>) {
            f();
            run(conn, "RELEASE SAVEPOINT ado_stmt");
        } else {
            auto result = f();
            run(conn, "RELEASE SAVEPOINT ado_stmt");
            return result;
        }
    } catch (...) {
        undoStatement(conn);
        throw;
    }
}
} // namespace ado::provider::pg
