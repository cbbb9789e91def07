#include "pg_errors.h"

#include <libpq-fe.h>

namespace ado::provider::pg {

std::int32_t errorNumber(const QByteArray& s)
{
    const QByteArray cls = s.left(2);
    // Linked rows, a duplicate key, a missing required value, a failed check, and a
    // trigger's own refusal (its message kept): the database refused the write.
    if (cls == "23" || s == "P0001")
        return hr::IntegrityViolation;
    if (s == "22012")
        return hr::ErrorsInCommand; // division by zero fails the statement, as on the server it stands for
    if (cls == "22")
        return hr::CantConvertValue; // text that is no number or date, a number out of range
    if (s == "42804")
        return hr::CantConvertValue; // a text stored into a number column
    if (s == "42P01")
        return hr::NoSuchObject;
    if (cls == "42")
        return hr::ErrorsInCommand; // syntax, an unknown column or function
    // A statement or a lock wait that outlasted the command time-out; waiting writers that
    // would wait on each other for ever.
    if (s == "57014" || s == "55P03" || s == "40P01" || s == "40001")
        return hr::Timeout;
    // The link itself is gone: ended by the server (also for idling too long inside a
    // transaction, or at all), or cut.
    if (cls == "08" || s == "57P01" || s == "57P02" || s == "57P03" || s == "25P03" || s == "57P05")
        return hr::LostConnection;
    if (cls == "XX" || cls == "53" || cls == "58")
        return hr::Fail;
    return hr::ErrorsInCommand;
}

namespace {

QString lostLink(pg_conn* conn)
{
    const QString detail = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    return detail.isEmpty() ? QString::fromUtf8(kLostLink) : QString::fromUtf8(kLostLink) + u' ' + detail;
}

} // namespace

namespace {
thread_local QByteArray failedConstraint;
}

const QByteArray& lastFailedConstraint()
{
    return failedConstraint;
}

ErrorInfo resultError(pg_conn* conn, const pg_result* result)
{
    const char* constraint = result ? PQresultErrorField(result, PG_DIAG_CONSTRAINT_NAME) : nullptr;
    failedConstraint = constraint ? QByteArray(constraint) : QByteArray();
    ErrorInfo e;
    e.Source = QStringLiteral("PostgreSQL");
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    e.SQLState = QString::fromLatin1(state ? state : "");
    e.Number = state ? errorNumber(QByteArray(state)) : hr::Fail;
    e.Description = primary ? QString::fromUtf8(primary) : QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    if (!conn || PQstatus(conn) == CONNECTION_BAD || e.Number == hr::LostConnection) {
        e.Number = hr::LostConnection;
        e.Description = lostLink(conn);
    }
    return e;
}

ErrorInfo connectionError(pg_conn* conn)
{
    if (conn && PQstatus(conn) != CONNECTION_BAD)
        return ErrorInfo{hr::Fail, QString::fromUtf8(PQerrorMessage(conn)).trimmed(), QStringLiteral("PostgreSQL"), {}, 0};
    return ErrorInfo{hr::LostConnection, lostLink(conn), QStringLiteral("PostgreSQL"), {}, 0};
}

} // namespace ado::provider::pg
