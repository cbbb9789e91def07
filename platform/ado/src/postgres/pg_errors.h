#pragma once
// The server's failures as the data layer's error numbers, the same the embedded engine
// answers for the same failure, so that a screen's test of a number holds on either.

#include "ado/error.h"

#include <QByteArray>
#include <cstdint>

struct pg_conn;
struct pg_result;

namespace ado::provider::pg {

// The number for a five-character SQLSTATE.
std::int32_t errorNumber(const QByteArray& sqlState);

// The failure a result reports; a connection that went down reads as a lost connection
// whatever the result says.
ErrorInfo resultError(pg_conn* conn, const pg_result* result);
// The constraint the last failure read by resultError (on this thread) named, if any.
const QByteArray& lastFailedConstraint();
// The failure of a connection that answered nothing (it went down, or never came up).
ErrorInfo connectionError(pg_conn* conn);

inline constexpr const char* kLostLink = "Communication link failure: the connection to the database was lost.";

} // namespace ado::provider::pg
