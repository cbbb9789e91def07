#include "pg_link.h"

#include <poll.h>

#include <cstring>

#include <algorithm>
#include <optional>

namespace ado::provider::pg {

LinkParameters::LinkParameters(const QString& cs)
{
    const std::pair<const char*, const char*> keys[] = {
        {"host", "Host"},
        {"port", "Port"},
        {"dbname", "Database"},
        {"user", "User ID"},
        {"password", "Password"},
        // The server's certificate checked against the society's own authority: a server
        // that cannot show one signed by it is left before any password is sent.
        {"sslmode", "SSL Mode"},
        {"sslrootcert", "Root Certificate"},
        {"channel_binding", "Channel Binding"}};
    for (const auto& [keyword, key] : keys) {
        const QString v = connectionStringValue(cs, QString::fromLatin1(key));
        if (!v.isEmpty())
            values_.emplace_back(keyword, v.toUtf8());
    }
    values_.emplace_back("client_encoding", "UTF8");
    values_.emplace_back("application_name", "fenvaro");
    // A screen reads a page of rows at a time: compiling a plan to machine code costs tens of
    // milliseconds the first rows never win back (a cursor over a large view was planned past
    // the cost where the server compiles by default).
    //
    // What the statements rely on is set by the connection itself, above any default of the
    // role or the database: PostgreSQL lets every role give itself defaults, and a role one
    // connection shares with others (a login's lists read by every workstation) would
    // otherwise hand what one of them gave itself to the next. The data layer sets its own
    // time-outs once connected (a lock's and an idle transaction's as the database and the
    // server bound them, whatever the role set).
    values_.emplace_back("options", "-c jit=off -c search_path=public -c row_security=on -c statement_timeout=0 "
                                    "-c idle_session_timeout=0 "
                                    "-c default_transaction_read_only=off -c default_transaction_isolation=read\\ committed "
                                    "-c default_transaction_deferrable=off -c standard_conforming_strings=on "
                                    "-c backslash_quote=safe_encoding -c transform_null_equals=off -c array_nulls=on "
                                    "-c exit_on_error=off -c DateStyle=ISO,MDY -c IntervalStyle=postgres "
                                    "-c extra_float_digits=1 -c bytea_output=hex -c quote_all_identifiers=off "
                                    "-c local_preload_libraries=");
    // A server that does not answer fails the open in a while, not never.
    values_.emplace_back("connect_timeout", "10");
}

PGconn* LinkParameters::connect(long long lockTimeoutMs) const
{
    std::vector<const char*> keywords, values;
    QByteArray options;
    for (const auto& [k, v] : values_) {
        keywords.push_back(k.constData());
        if (k == "options" && lockTimeoutMs > 0) {
            options = v + " -c lock_timeout=" + QByteArray::number(lockTimeoutMs);
            values.push_back(options.constData());
        } else {
            values.push_back(v.constData());
        }
    }
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* c = PQconnectdbParams(keywords.data(), values.data(), 0);
    if (!c || PQstatus(c) != CONNECTION_OK) {
        const QString why = c ? QString::fromUtf8(PQerrorMessage(c)).trimmed() : QStringLiteral("out of memory");
        const bool refused = c && PQconnectionUsedPassword(c) && why.contains(QLatin1String("password authentication failed"));
        PQfinish(c);
        ErrorInfo e{hr::Fail, QStringLiteral("Cannot connect to the database server %1: %2").arg(where(), why), QStringLiteral("PostgreSQL"), {}, 0};
        // The server refused the password (its own words, the server's messages being in
        // English): the login says so in its own message rather than the connection's.
        if (refused)
            e.SQLState = QString::fromLatin1(kPasswordRefused);
        throw Error(e);
    }
    PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
    return c;
}

QString LinkParameters::where() const
{
    QString host, port = QStringLiteral("5432"), db;
    for (const auto& [k, v] : values_) {
        if (k == "host")
            host = QString::fromUtf8(v);
        else if (k == "port")
            port = QString::fromUtf8(v);
        else if (k == "dbname")
            db = QString::fromUtf8(v);
    }
    return QStringLiteral("\"%1:%2/%3\"").arg(host.isEmpty() ? QStringLiteral("localhost") : host, port, db);
}

SpareLinks::~SpareLinks()
{
    if (warmer_.joinable())
        warmer_.join();
}

void SpareLinks::setLockTimeout(long long ms)
{
    std::vector<Link> dropped;
    {
        const std::lock_guard lock(m_);
        if (ms == lockMs_)
            return;
        lockMs_ = ms;
        dropped.swap(idle_);
    }
}

Link SpareLinks::take()
{
    long long lockMs = 0;
    for (;;) {
        Link l;
        {
            std::unique_lock lock(m_);
            warmed_.wait(lock, [this] { return !warming_; });
            lockMs = lockMs_;
            if (idle_.empty())
                break;
            l = std::move(idle_.back());
            idle_.pop_back();
        }
        // An answer still to come (a transaction's end sent without waiting) is read first.
        while (PGresult* r = PQgetResult(l.get()))
            PQclear(r);
        if (PQstatus(l.get()) == CONNECTION_OK && PQtransactionStatus(l.get()) == PQTRANS_IDLE && !endedWhileIdle(l.get()))
            return l;
    }
    return Link(parameters_.connect(lockMs));
}

void SpareLinks::give(Link link, bool answerPending)
{
    if (!link || PQstatus(link.get()) != CONNECTION_OK || (!answerPending && PQtransactionStatus(link.get()) != PQTRANS_IDLE))
        return;
    const std::lock_guard lock(m_);
    if (idle_.size() < 2)
        idle_.push_back(std::move(link));
}

void SpareLinks::warm(std::vector<QByteArray> sql)
{
    const std::lock_guard lock(m_);
    if (warming_ || !idle_.empty())
        return;
    // Not warming: an earlier warmer is past its last use of the lock, so it is joined here.
    if (warmer_.joinable())
        warmer_.join();
    warming_ = true;
    warmer_ = std::thread([this, sql = std::move(sql), lockMs = lockMs_] {
        Link link;
        try {
            link.reset(parameters_.connect(lockMs));
            for (const QByteArray& statement : sql) {
                const Result r(PQexec(link.get(), statement.constData()));
                // A table held by another: the next statements would wait as long each, while
                // the reading that needs this connection waits for them.
                const char* state = r ? PQresultErrorField(r.get(), PG_DIAG_SQLSTATE) : nullptr;
                if (state && QByteArray(state) == "55P03")
                    break;
            }
        } catch (...) {
            link.reset(); // the reading that needs one connects then and says why it cannot
        }
        Link unkept;
        {
            const std::lock_guard lock(m_);
            if (link && PQstatus(link.get()) == CONNECTION_OK && PQtransactionStatus(link.get()) == PQTRANS_IDLE && idle_.size() < 2)
                idle_.push_back(std::move(link));
            else
                unkept = std::move(link);
            warming_ = false;
        }
        warmed_.notify_all();
    });
}

void SpareLinks::awaitWarm()
{
    std::unique_lock lock(m_);
    warmed_.wait(lock, [this] { return !warming_; });
}

void SpareLinks::setOwn(PGconn* conn)
{
    const std::lock_guard lock(m_);
    own_ = conn;
}

bool SpareLinks::cancel(int backend)
{
    const std::lock_guard lock(m_);
    // Only outside a transaction: a failure inside one would spoil it.
    if (!own_ || backend <= 0 || PQstatus(own_) != CONNECTION_OK || PQtransactionStatus(own_) != PQTRANS_IDLE ||
        PQpipelineStatus(own_) != PQ_PIPELINE_OFF)
        return false;
    const QByteArray sql = "SELECT pg_cancel_backend(" + QByteArray::number(backend) + ")";
    awaitingAnswer();
    const Result r(PQexec(own_, sql.constData()));
    return r && PQresultStatus(r.get()) == PGRES_TUPLES_OK;
}

void run(PGconn* conn, const QByteArray& sql)
{
    if (!PQsendQuery(conn, sql.constData()))
        throw Error(connectionError(conn));
    awaitingAnswer();
    std::optional<ErrorInfo> failed;
    while (PGresult* r = PQgetResult(conn)) {
        const Result owned(r);
        const auto status = PQresultStatus(r);
        if (!failed && status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY)
            failed = resultError(conn, r);
    }
    if (failed)
        throw Error(*failed);
    if (PQstatus(conn) == CONNECTION_BAD)
        throw Error(connectionError(conn));
}

Result query(PGconn* conn, const QByteArray& sql, const std::vector<std::optional<QByteArray>>& params)
{
    std::vector<const char*> values;
    for (const auto& p : params)
        values.push_back(p ? p->constData() : nullptr);
    awaitingAnswer();
    Result r(PQexecParams(conn, sql.constData(), static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0));
    const auto status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
        throw Error(r ? resultError(conn, r.get()) : connectionError(conn));
    return r;
}

Result queryLast(PGconn* conn, const QByteArray& sql)
{
    if (!PQsendQuery(conn, sql.constData()))
        throw Error(connectionError(conn));
    awaitingAnswer();
    Result answer;
    std::optional<ErrorInfo> failed;
    while (PGresult* raw = PQgetResult(conn)) {
        Result r(raw);
        const auto status = PQresultStatus(raw);
        if (status == PGRES_TUPLES_OK)
            answer = std::move(r);
        else if (!failed && status != PGRES_COMMAND_OK && status != PGRES_EMPTY_QUERY)
            failed = resultError(conn, raw);
    }
    if (failed)
        throw Error(*failed);
    if (!answer || PQstatus(conn) == CONNECTION_BAD)
        throw Error(connectionError(conn));
    return answer;
}

std::vector<Result> pipeline(PGconn* conn, const std::vector<Piped>& statements)
{
    if (!PQenterPipelineMode(conn))
        throw Error(connectionError(conn));
    std::vector<std::vector<const char*>> values(statements.size());
    bool sent = true;
    for (size_t i = 0; sent && i < statements.size(); ++i) {
        for (const auto& p : statements[i].params)
            values[i].push_back(p ? p->constData() : nullptr);
        sent = PQsendQueryParams(conn, statements[i].sql.constData(), static_cast<int>(values[i].size()), nullptr, values[i].data(),
                                 nullptr, nullptr, 0) == 1;
    }
    sent = sent && PQpipelineSync(conn) == 1;
    awaitingAnswer();
    std::vector<Result> answers(statements.size());
    const auto failed = readPipeline(conn, sent, [&](size_t index, ExecStatusType status, Result& r) {
        if (index < answers.size() && (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK))
            answers[index] = std::move(r);
    });
    if (failed)
        throw Error(*failed);
    const bool all = std::all_of(answers.begin(), answers.end(), [](const Result& r) { return r != nullptr; });
    if (!sent || !all || PQstatus(conn) == CONNECTION_BAD)
        throw Error(connectionError(conn));
    return answers;
}

Result describeStatement(PGconn* conn, const QByteArray& sql)
{
    const bool inside = inTransaction(conn);
    if (!PQenterPipelineMode(conn))
        throw Error(connectionError(conn));
    auto send = [&](const char* statement) { return PQsendQueryParams(conn, statement, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1; };
    // The answers in their order: the savepoint's (inside a transaction), the statement
    // prepared unnamed, its description, the release.
    const size_t describedAt = inside ? 2 : 1;
    bool sent = (!inside || send("SAVEPOINT ado_stmt")) && PQsendPrepare(conn, "", sql.constData(), 0, nullptr) == 1 &&
                PQsendDescribePrepared(conn, "") == 1 && (!inside || send("RELEASE SAVEPOINT ado_stmt"));
    sent = sent && PQpipelineSync(conn) == 1;
    awaitingAnswer();
    Result described;
    const auto failed = readPipeline(conn, sent, [&](size_t index, ExecStatusType status, Result& r) {
        if (index == describedAt && status == PGRES_COMMAND_OK)
            described = std::move(r);
    });
    if (failed) {
        if (inside)
            undoStatement(conn);
        throw Error(*failed);
    }
    if (!sent || !described || PQstatus(conn) == CONNECTION_BAD)
        throw Error(connectionError(conn));
    return described;
}

bool inTransaction(PGconn* conn)
{
    const auto t = conn ? PQtransactionStatus(conn) : PQTRANS_UNKNOWN;
    return t == PQTRANS_INTRANS || t == PQTRANS_INERROR || t == PQTRANS_ACTIVE;
}

bool endedWhileIdle(PGconn* conn)
{
    if (!conn || PQstatus(conn) != CONNECTION_OK)
        return true;
    // The server's last word to a session it ends (a restart, a session ended) comes as a
    // fatal error while nothing was asked; the end of the connection follows it. A few reads
    // at most, none waiting.
    bool ended = false;
    const PQnoticeReceiver before = PQsetNoticeReceiver(
        conn,
        [](void* told, const PGresult* r) {
            const char* severity = PQresultErrorField(r, PG_DIAG_SEVERITY_NONLOCALIZED);
            if (severity && (std::strcmp(severity, "FATAL") == 0 || std::strcmp(severity, "PANIC") == 0))
                *static_cast<bool*>(told) = true;
        },
        &ended);
    for (int i = 0; i < 4 && !ended; ++i) {
        pollfd p{PQsocket(conn), POLLIN, 0};
        if (poll(&p, 1, 0) <= 0)
            break;
        if (!PQconsumeInput(conn)) {
            ended = true;
            break;
        }
        PQisBusy(conn); // parses what came
        if (PQstatus(conn) != CONNECTION_OK)
            ended = true;
    }
    // The library's own receiver, which passes notices on to the connection's processor.
    PQsetNoticeReceiver(conn, before, nullptr);
    return ended;
}

// Rolls back to the statement's savepoint after a failure, if the transaction is still there.
void undoStatement(PGconn* conn)
{
    if (conn && PQstatus(conn) == CONNECTION_OK && inTransaction(conn)) {
        awaitingAnswer();
        PQclear(PQexec(conn, "ROLLBACK TO SAVEPOINT ado_stmt; RELEASE SAVEPOINT ado_stmt"));
    }
}

} // namespace ado::provider::pg
