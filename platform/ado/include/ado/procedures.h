#pragma once
// The database's stored procedures: C++ functions registered by name, reachable as a Command
// of type adCmdStoredProc and as "exec Name arg, ..." text. A procedure runs all or nothing:
// inside the caller's transaction when one is open, under a savepoint of its own otherwise.

#include <ado/connection.h>
#include <ado/recordset.h>
#include <vb/variant.h>

#include <QString>
#include <functional>
#include <vector>

namespace ado {

// A procedure answers a recordset (a closed one when it returns no rows).
using Procedure = std::function<Recordset(Connection& connection, const std::vector<vb::Variant>& args)>;

// Registers (or replaces) a procedure; names compared without letter case.
void registerProcedure(const QString& name, Procedure procedure);
bool hasProcedure(const QString& name);

// Runs a registered procedure; hr::NoSuchObject when none has that name.
Recordset callProcedure(Connection& connection, const QString& name, const std::vector<vb::Variant>& args);

} // namespace ado
