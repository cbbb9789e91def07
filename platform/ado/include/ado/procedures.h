#pragma once
// The database's stored procedures: C++ functions registered by name, reachable as a Command
// of type adCmdStoredProc and as "exec Name arg, ..." text. A procedure runs all or nothing:
// under a savepoint inside the caller's transaction when one is open, otherwise in a
// transaction of its own: one that takes the write lock, or, for a procedure that gathers
// (reads, and writes only its session's own rows), one that reads a single state of the
// database and holds no save up.

#include <ado/connection.h>
#include <ado/recordset.h>
#include <vb/variant.h>

#include <QString>
#include <functional>
#include <vector>

namespace ado {

// A procedure answers a recordset (a closed one when it returns no rows).
using Procedure = std::function<Recordset(Connection& connection, const std::vector<vb::Variant>& args)>;

// How a procedure runs outside a caller's transaction.
enum class ProcedureRuns {
    Writing,   // its checks hold until it commits: it takes the write lock
    Gathering, // a report's gathering: one snapshot, rows of the session's own, no write lock
};

// Registers (or replaces) a procedure; names compared without letter case.
void registerProcedure(const QString& name, Procedure procedure, ProcedureRuns runs = ProcedureRuns::Writing);
bool hasProcedure(const QString& name);

// Runs a registered procedure; hr::NoSuchObject when none has that name.
Recordset callProcedure(Connection& connection, const QString& name, const std::vector<vb::Variant>& args);

} // namespace ado
