#pragma once
// A new connection made ready for its first screens while the user has not asked for one yet.

#include <ado/connection.h>

#include <QString>
#include <vector>

namespace ado {

// Starts planning `statements` (queries in the program's dialect; nothing is run) on the open,
// idle connection and returns at once. The connection's next use first takes in the answers
// still on their way, so it may wait for them; what the warm-up could not plan (a relation
// missing, the server gone) is passed over and never reported: the next statement fails or
// succeeds as it would have without it. Does nothing on a closed connection, inside a
// transaction, or on an engine with nothing to gain.
void WarmUp(Connection& connection, const std::vector<QString>& statements);

// Waits until a warm-up started on the connection is done: its answers in and, on an engine
// that reads large results aside on a second connection, that connection made and warmed
// too; at once when none is.
void AwaitWarmUp(Connection& connection);

} // namespace ado
