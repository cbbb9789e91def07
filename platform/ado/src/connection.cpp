/*
 * Keeps a database session open for its callers, with its transaction, its failures and its
 * delayed writes. Copies of a Connection share one ConnectionData, so a transaction begun through
 * one is seen by all. Statements and transaction calls get the session from live(), which refuses
 * a closed connection and reopens a lost link outside a transaction. Failures raised here pass
 * through noteFailure, which records them and marks the link lost. WriteLater scopes count
 * themselves in the same data, and the session delays writes while that count is above zero.
 */
#include "ado/connection.h"
#include "ado/failures.h"

#include "ado/procedures.h"
#include "ado/testing.h"
#include "ado/warmup.h"
#include "internal.h"

#include <atomic>

namespace ado {

namespace {
std::atomic<bool> unreachable{false};
std::atomic<bool> eachWriteWaits{false};
// Per thread: a test follows the commands of its own thread, never those of a reader aside.
thread_local std::function<void(const QString&)> commandSeen;
thread_local std::function<void(const QString&)> statementCompiled;
}

// Looked at only when a session is opened, by Open or by the reopening in live(); a link already
// up goes on working.
void setUnreachableForTests(bool value)
{
    unreachable = value;
}

void onCommandForTests(std::function<void(const QString&)> seen)
{
    commandSeen = std::move(seen);
}

void onCompileForTests(std::function<void(const QString&)> compiled)
{
    statementCompiled = std::move(compiled);
}

namespace detail {

void commandSent(const QString& text)
{
    if (commandSeen)
        commandSeen(text);
}

// A negative size means the text ends at its null character; otherwise exactly size bytes are
// read.
void compiling(const char* sql, int size)
{
    if (statementCompiled)
        statementCompiled(size < 0 ? QString::fromUtf8(sql) : QString::fromUtf8(sql, size));
}

// Runs when the last holder of the shared data goes, so a transaction nobody ended is undone, not
// left to the session.
ConnectionData::~ConnectionData()
{
    if (session && transaction)
        session->rollback();
}

// The reference holds only until a later call reopens the link, since that replaces the session
// object. After a loss inside a transaction the old session is handed out until RollbackTrans
// clears the flag; the call after that reopens.
provider::Session& ConnectionData::live()
{
    if (!session)
        raise({hr::NoConnection,
               QStringLiteral("The connection cannot be used to perform this operation. It is either closed or invalid in this context."),
               {}, {}, 0});
    // A link lost outside a transaction (a server restarted, a network cut) is opened again by
    // the next call. Inside one it is not: what the transaction wrote is gone, and its next
    // statements must fail until the caller has rolled it back, not run on their own.
    if (lost && !transaction && !session->inTransaction()) {
        errors.Clear();
        if (unreachable)
            raise({hr::LostConnection, QStringLiteral("The database server does not exist or access is denied."), {}, {}, 0});
        // The old session is replaced only once the new one is open. If opening fails, it stays
        // and lost stays true, so the next call tries again.
        std::unique_ptr<provider::Session> fresh;
        session->rollback(); // whatever the lost link left open goes, before another link waits on it
        try {
            fresh = provider::openSession(properties());
        } catch (const Error& e) {
            // Whatever kept the server from answering, the caller sees the one number for a lost
            // link; the rest of the error is kept.
            ErrorInfo why = e.info();
            why.Number = hr::LostConnection;
            raise(why);
        }
        session = std::move(fresh);
        lost = false;
        // A new session knows nothing of the WriteLater scopes still open, so the mode is set
        // again.
        if (writesLater > 0)
            session->setWriteLater(true);
    }
    return *session;
}

provider::ConnectionProperties ConnectionData::properties() const
{
    provider::ConnectionProperties props;
    props.connectionString = connectionString;
    props.provider = provider::connectionStringValue(connectionString, QStringLiteral("Provider"));
    props.dataSource = provider::connectionStringValue(connectionString, QStringLiteral("Data Source"));
    props.commandTimeout = commandTimeout;
    return props;
}

// The listener comes last, when the error and the lost mark are already recorded. Its second
// argument is true if either the flag or the session says a transaction is open.
void ConnectionData::noteFailure(const ErrorInfo& e)
{
    errors.add(e);
    lastFailure = e.Number;
    lastFailureState = e.SQLState;
    if (e.Number == hr::LostConnection)
        lost = true;
    if (failureListener)
        failureListener(e.Number, transaction || (session && session->inTransaction()));
}

void ConnectionData::raise(const ErrorInfo& e)
{
    noteFailure(e);
    throw Error(e);
}

} // namespace detail

Connection::Connection() : d_(std::make_shared<detail::ConnectionData>()) {}

QString Connection::ConnectionString() const { return d_->connectionString; }
void Connection::setConnectionString(const QString& s) { d_->connectionString = s; }
int Connection::CursorLocation() const { return d_->cursorLocation; }
void Connection::setCursorLocation(int location) { d_->cursorLocation = location; }
int Connection::CommandTimeout() const { return d_->commandTimeout; }

// Stored as well as passed on, so that a session opened later, or reopened after a loss, gets the
// same limit through properties().
void Connection::setCommandTimeout(int seconds)
{
    d_->commandTimeout = seconds;
    if (d_->session)
        d_->session->setCommandTimeout(seconds);
}

// Tells whether a session is held, not whether its link works: a lost link still counts as open.
int Connection::State() const
{
    return d_->session ? adStateOpen : adStateClosed;
}

// An empty argument uses the string set earlier. A new string is kept even when opening fails, and
// the connection then stays closed.
void Connection::Open(const QString& connectionString)
{
    d_->errors.Clear();
    if (d_->session)
        d_->raise({hr::ObjectOpen, QStringLiteral("Operation is not allowed when the object is open."), {}, {}, 0});
    if (!connectionString.isEmpty())
        d_->connectionString = connectionString;
    if (unreachable)
        d_->raise({hr::Fail, QStringLiteral("The database server does not exist or access is denied."), {}, {}, 0});
    const provider::ConnectionProperties props = d_->properties();
    d_->session = d_->guarded([&] { return provider::openSession(props); });
    d_->transaction = false;
    d_->lost = false;
    d_->lastFailure = 0;
    d_->lastFailureState.clear();
    if (d_->writesLater > 0)
        d_->session->setWriteLater(true);
}

// Does not go through live(), so closing a lost connection never reopens it first.
void Connection::Close()
{
    d_->errors.Clear();
    if (!d_->session)
        d_->raise({hr::ObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."), {}, {}, 0});
    if (d_->transaction && d_->session->inTransaction())
        d_->raise({hr::ClosedInTransaction, QString::fromLatin1(ClosedInTransactionText), {}, {}, 0});
    d_->transaction = false;
    d_->session.reset();
}

// A table name becomes a select of the whole table, and a procedure name goes to callProcedure
// with no arguments. Other text may itself turn out to be a procedure call; the session then
// answers with the call's name and arguments, which are run here.
Recordset Connection::Execute(const QString& commandText, long long* recordsAffected, int options)
{
    auto& s = d_->live();
    QString text = commandText;
    if (options == adCmdTable)
        text = QStringLiteral("select * from ") + commandText;
    if (options == adCmdStoredProc) {
        Connection self(d_);
        return callProcedure(self, commandText, {});
    }
    // Told before the statement runs, so a statement that fails is seen too.
    detail::commandSent(text);
    // Inside a save that writes later, a write whose count nobody asks for goes with the rows.
    if (d_->writesLater > 0 && !recordsAffected && options != adCmdTable && d_->transaction &&
        d_->guarded([&] { return s.executeLater(text); }))
        return Recordset();
    // Also reached when executeLater answers false, so a statement that cannot be delayed runs at
    // once.
    provider::Outcome out = d_->guarded([&] { return s.execute(text); });
    if (recordsAffected)
        *recordsAffected = out.recordsAffected;
    if (out.call) {
        Connection self(d_);
        return callProcedure(self, out.call->name, out.call->args);
    }
    if (out.rows)
        return Recordset::fromResult(*this, commandText, std::move(*out.rows));
    return Recordset();
}

// Both the flag and the session must say a transaction is open for this to be refused; a flag left
// over from one the engine ended does not block a new one. The 1 is ADO's nesting level for an
// outermost transaction.
int Connection::BeginTrans()
{
    auto& s = d_->live();
    if (d_->transaction && s.inTransaction())
        d_->raise({hr::TransactionActive, QStringLiteral("Only one transaction can be active on this session."), {}, {}, 0});
    d_->guarded([&] { s.begin(); });
    d_->transaction = true;
    d_->lastFailure = 0;
    d_->lastFailureState.clear();
    return 1;
}

void Connection::CommitTrans()
{
    auto& s = d_->live();
    if (!d_->transaction || !s.inTransaction()) {
        // The engine may already have ended it after a failed statement.
        d_->transaction = false;
        d_->raise({hr::NoTransaction, QStringLiteral("No transaction is active."), {}, {}, 0});
    }
    try {
        d_->guarded([&] { s.commit(); });
    } catch (const Error&) {
        // A commit that fails leaves nothing half-done and no transaction open.
        s.rollback();
        d_->transaction = false;
        throw;
    }
    d_->transaction = false;
}

// Accepts a transaction known to only one side: one the engine has already ended, or one the
// session has open without BeginTrans. This is also the way out after a link is lost inside a
// transaction.
void Connection::RollbackTrans()
{
    d_->errors.Clear();
    auto& s = d_->live();
    if (!d_->transaction && !s.inTransaction())
        d_->raise({hr::NoTransaction, QStringLiteral("No transaction is active."), {}, {}, 0});
    s.rollback();
    d_->transaction = false;
}

bool Connection::InTransaction() const
{
    return d_->session && d_->transaction && d_->session->inTransaction();
}

Errors& Connection::Errors() { return d_->errors; }
const Errors& Connection::Errors() const { return d_->errors; }

void Connection::ExecuteScript(const QString& script)
{
    auto& s = d_->live();
    d_->guarded([&] { s.executeScript(script); });
}

QString Connection::PasswordVerifier(const QString& password)
{
    auto& s = d_->live();
    QString verifier;
    d_->guarded([&] { verifier = s.passwordVerifier(password); });
    return verifier;
}

// Scopes nest by count: with two open the count goes 1, 2, 1, 0, and the mode is switched only at
// the first 1 and at the 0. On a closed connection only the count rises, and Open then sets the
// mode.
WriteLater::WriteLater(const Connection& connection) : d_(connection.data())
{
    if (eachWriteWaits) {
        d_.reset(); // a scope that changes nothing
        return;
    }
    if (++d_->writesLater == 1 && d_->session)
        d_->session->setWriteLater(true);
}

WriteLater::~WriteLater()
{
    try {
        End();
    } catch (...) {
        // Kept by the session: its next call throws it.
    }
}

// Moving d_ out makes a second call do nothing, so the destructor is harmless after an explicit
// End. The count is lowered before settle, which can throw. Call End directly to receive that
// error, as the destructor swallows it.
void WriteLater::End()
{
    if (!d_)
        return;
    const auto d = std::move(d_);
    if (--d->writesLater == 0 && d->session)
        d->session->setWriteLater(false);
    if (d->session)
        d->guarded([&] { d->session->settle(); });
}

void waitForEachWriteForTests(bool wait)
{
    eachWriteWaits = wait;
}

// Breaks the link without setting lost; that mark comes from noteFailure, once a failure is
// reported as a lost connection.
void Connection::simulateLostConnection()
{
    d_->live().breakLink();
}

// Keeps the number of the latest failure until a successful Open or BeginTrans sets it to 0;
// clearing the Errors list leaves it alone.
std::int32_t LastFailure(const Connection& connection)
{
    return connection.data()->lastFailure;
}

QString LastFailureState(const Connection& connection)
{
    return connection.data()->lastFailureState;
}

void SetFailureListener(Connection& connection, FailureListener listener)
{
    connection.data()->failureListener = std::move(listener);
}

// Does nothing on a closed connection, inside a transaction or with no statements, and it neither
// raises an error nor reopens a lost link.
void WarmUp(Connection& connection, const std::vector<QString>& statements)
{
    const auto d = connection.data();
    if (d->session && !d->transaction && !statements.empty())
        d->session->warmUp(statements);
}

void AwaitWarmUp(Connection& connection)
{
    const auto d = connection.data();
    if (d->session)
        d->session->awaitWarmUp();
}

} // namespace ado
