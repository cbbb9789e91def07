#pragma once
// The engine behind the data layer. Connection, Recordset and Command talk to the database
// only through this interface, so that another engine can be added by writing one Session
// and registering it, without touching any caller.

#include <ado/error.h>
#include <ado/types.h>
#include <vb/variant.h>

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <deque>
#include <vector>

namespace ado::provider {

// A column of a result: its name, its type, and where it comes from (empty for expressions).
struct Column {
    QString name;
    DataTypeEnum type = adVariant;
    QString baseTable;
    QString baseColumn;
};

using Row = std::vector<vb::Variant>;

struct ResultSet {
    std::vector<Column> columns;
    std::deque<Row> rows; // grows in blocks: no large copies while reading
};

// "exec Name a, b" found in a command text: the connection runs the registered procedure.
struct ProcedureCall {
    QString name;
    std::vector<vb::Variant> args;
};

struct Outcome {
    std::optional<ResultSet> rows;   // the first result that returns rows
    long long recordsAffected = 0;
    std::optional<ProcedureCall> call;
};

// What the write-back needs to know of one base table.
struct TableInfo {
    QString name;                    // as the database spells it
    std::vector<QString> keyColumns; // the primary key, in order
    std::vector<QString> parents;    // tables its foreign keys refer to
};

// A column name and its value, for a row written or read back.
struct NamedValue {
    QString column;
    vb::Variant value;
};

class Session {
public:
    virtual ~Session() = default;

    // Runs a command text of the program's dialect. A text that calls a stored procedure is
    // not run: it comes back as `call`. Throws ado::Error.
    virtual Outcome execute(const QString& commandText) = 0;
    // Runs a script in the engine's own dialect (database set-up); several statements.
    virtual void executeScript(const QString& script) = 0;

    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;     // never throws; a rollback of nothing does nothing
    virtual bool inTransaction() const = 0;
    // A unit of work inside or outside the caller's transaction: all of it or nothing.
    virtual void savepoint(const char* name) = 0;
    virtual void release(const char* name) = 0;
    virtual void rollbackTo(const char* name) = 0; // never throws

    virtual TableInfo tableInfo(const QString& table) = 0;
    // Inserts one row and answers the whole stored row (its key, its defaults).
    virtual std::vector<NamedValue> insertRow(const QString& table, const std::vector<NamedValue>& values) = 0;
    virtual long long updateRow(const QString& table, const std::vector<NamedValue>& key,
                                const std::vector<NamedValue>& values) = 0;
    virtual long long deleteRow(const QString& table, const std::vector<NamedValue>& key) = 0;

    // A test's way to lose the connection: every call then fails with hr::LostConnection.
    virtual void breakLink() = 0;
    virtual void setCommandTimeout(int seconds) = 0;
};

struct ConnectionProperties {
    QString provider;
    QString dataSource;
    QString connectionString;
    int commandTimeout = 30;
};

using Factory = std::function<std::unique_ptr<Session>(const ConnectionProperties&)>;

// Registers an engine under a provider name (letter case ignored).
void registerProvider(const QString& name, Factory factory);
std::unique_ptr<Session> openSession(const ConnectionProperties& props);

// Key=value pairs of a connection string; keys compared without letter case.
QString connectionStringValue(const QString& connectionString, const QString& key);

} // namespace ado::provider
