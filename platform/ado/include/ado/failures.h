#pragma once
// What a connection knows of its last failure, for the message a failed save shows.

#include <ado/connection.h>

#include <QString>
#include <cstdint>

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

} // namespace ado
