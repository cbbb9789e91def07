#pragma once
// The connection: one per database session. It is a handle, as the component's objects are
// references: copies of a Connection are the same connection.

#include <ado/error.h>
#include <ado/types.h>
#include <vb/variant.h>

#include <QString>
#include <memory>
#include <vector>

namespace ado {

class Recordset;
namespace provider { class Session; }
namespace detail { struct ConnectionData; }

// The provider's errors of the last operation that failed.
class Errors {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    const ErrorInfo& Item(int index) const { return items_.at(static_cast<size_t>(index)); }
    void Clear() { items_.clear(); }
    void add(const ErrorInfo& e) { items_.push_back(e); }

private:
    std::vector<ErrorInfo> items_;
};

class Connection {
public:
    Connection(); // a new, closed connection

    QString ConnectionString() const;
    void setConnectionString(const QString& s);
    int CursorLocation() const;
    void setCursorLocation(int location);
    int CommandTimeout() const;
    void setCommandTimeout(int seconds);

    // Opens with ConnectionString (or the given string). Throws ado::Error.
    void Open(const QString& connectionString = {});
    // Throws hr::ClosedInTransaction (ClosedInTransactionText) while a transaction is open.
    void Close();
    int State() const;

    // Runs a command text; a SELECT answers an open read-only recordset, anything else a
    // closed one. "exec Name args" runs the registered procedure.
    Recordset Execute(const QString& commandText, long long* recordsAffected = nullptr, int options = adCmdText);

    // One transaction at a time. BeginTrans takes the write lock at once, so that checks made
    // inside see what no other writer can change before the commit.
    int BeginTrans();
    void CommitTrans();
    // Never leaves the transaction open: after a failed statement, a rollback always succeeds.
    void RollbackTrans();
    bool InTransaction() const;

    ado::Errors& Errors();
    const ado::Errors& Errors() const;

    // Runs a script in the engine's own dialect (for db/ only: schema and seed rows).
    void ExecuteScript(const QString& script);

    // The server's verifier of `password` for a statement that sets a login's password: the
    // password itself never leaves the workstation. Throws ado::Error on an engine without
    // logins (the database file).
    QString PasswordVerifier(const QString& password);

    // Tests: the link to the database is lost; every call fails with hr::LostConnection until
    // the connection is closed and opened again.
    void simulateLostConnection();

    bool operator==(const Connection& o) const { return d_ == o.d_; }

    // For the data layer's own objects.
    std::shared_ptr<detail::ConnectionData> data() const { return d_; }
    explicit Connection(std::shared_ptr<detail::ConnectionData> d) : d_(std::move(d)) {}

private:
    std::shared_ptr<detail::ConnectionData> d_;
};

// A save's lines written without waiting for each answer. While one is open, a row added
// through a recordset of the connection inside its transaction, and a statement that writes
// run by Execute without asking for its count of rows, may be sent at once and its answer
// read later (on an engine where waiting costs): the stored row (its key, what the
// database filled in) is taken in before anything reads the recordset's rows or the
// connection does anything else, and at the scope's end. A failed row throws there, as its
// Update would have, with the database's message, and ends the transaction: every call but
// the rollback throws it again, the commit too. For saves that stop at their first failure
// and roll back; scopes may be nested.
class WriteLater {
public:
    explicit WriteLater(const Connection& connection);
    // Takes the answers in; a failure among them is kept for the connection's next call.
    ~WriteLater();
    // Ends the scope here: takes the answers in and throws a failure among them.
    void End();
    WriteLater(const WriteLater&) = delete;
    WriteLater& operator=(const WriteLater&) = delete;

private:
    std::shared_ptr<detail::ConnectionData> d_;
};

// Tests: while set, every Open fails as when the database server cannot be reached.
void setUnreachableForTests(bool unreachable);

} // namespace ado
