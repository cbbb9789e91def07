#pragma once
// What a connection knows of its last failure, for the message a failed save shows.

#include <ado/connection.h>

#include <QString>
#include <cstdint>
#include <functional>

namespace ado {

// The number of the engine's last failure on the connection (hr::Timeout for a lock waited
// for in vain, hr::LostConnection, ...), kept past the rollback after it until the next
// transaction begins or another failure; 0 when there was none.
//
// A lost link is opened again by the connection's next call made outside a transaction
// (inside one, every call fails until the caller rolls it back): a server restarted or a
// network cut costs the save that met it, never the next.
std::int32_t LastFailure(const Connection& connection);
// The SQL state of that failure as the engine gave it ("22001": a text longer than its
// column), or empty.
QString LastFailureState(const Connection& connection);

// Told of every failure of the engine on the connection as it is recorded, before the caller
// sees it, with whether a transaction was open then: a window that reads and shows what it
// got can be followed up, in one place, by telling the user why it got nothing. The listener
// runs inside the failing call: it must not throw, nor call the connection. An empty one
// stops it.
using FailureListener = std::function<void(std::int32_t number, bool inTransaction)>;
void SetFailureListener(Connection& connection, FailureListener listener);

} // namespace ado
