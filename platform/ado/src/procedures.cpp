/*
 * Keeps a process-wide table of procedures written in C++ and runs them by name against a
 * connection. Registration, lookup and calls reduce the name through procedureKey and share one
 * registry behind a mutex. callProcedure runs the entry as a unit of work and sees that a failure
 * is in the connection's errors.
 */
#include "ado/procedures.h"

#include "internal.h"

#include <QHash>
#include <mutex>

namespace ado {

namespace {
struct Registered {
    Procedure procedure;
    ProcedureRuns runs = ProcedureRuns::Writing;
};
struct Registry {
    std::mutex mutex;
    QHash<QString, Registered> procedures;
};
Registry& registry()
{
    static Registry r;
    return r;
}

// Drops the qualifier, then brackets, then case: "dbo.[GetItem]" becomes "getitem". Names that
// differ just in schema share a key, and a later registration replaces the earlier.
QString procedureKey(QString name)
{
    name = name.trimmed();
    // [dbo].[Name], dbo.Name and Catalog.dbo.Name all name the one procedure.
    const int dot = name.lastIndexOf(u'.');
    if (dot >= 0)
        name = name.mid(dot + 1);
    if (name.startsWith(u'[') && name.endsWith(u']'))
        name = name.mid(1, name.size() - 2);
    return name.toCaseFolded();
}
} // namespace

void registerProcedure(const QString& name, Procedure procedure, ProcedureRuns runs)
{
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.procedures.insert(procedureKey(name), Registered{std::move(procedure), runs});
}

bool hasProcedure(const QString& name)
{
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    return r.procedures.contains(procedureKey(name));
}

Recordset callProcedure(Connection& connection, const QString& name, const std::vector<vb::Variant>& args)
{
    auto cd = connection.data();
    Registered registered;
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        // Copied so that the lock ends before the procedure runs; one that calls another would
        // otherwise block on the same mutex. An unknown name yields an empty entry.
        registered = r.procedures.value(procedureKey(name));
    }
    const Procedure& proc = registered.procedure;
    if (!proc)
        cd->raise({hr::NoSuchObject, QStringLiteral("Could not find stored procedure '%1'.").arg(name.trimmed()), {}, {}, 0});
    cd->live();
    cd->errors.Clear();
    // All or nothing, inside the caller's transaction or in one of its own.
    try {
        return cd->unitOfWork([&] { return proc(connection, args); }, false, registered.runs == ProcedureRuns::Gathering);
    } catch (const Error& e) {
        // The list was cleared before the call, so zero means this error is not recorded yet.
        if (cd->errors.Count() == 0)
            cd->errors.add(e.info());
        throw;
    } catch (const std::exception& e) {
        cd->raise({hr::ErrorsInCommand, QString::fromUtf8(e.what()), {}, {}, 0});
    }
}

} // namespace ado
