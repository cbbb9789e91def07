#include "db/database.h"
#include "db/passwords.h"
#include "script_forms.h"

#include <ado/provider.h>

#include <ado/recordset.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QtGlobal>

#include <cstring>

namespace db {

namespace {

QString checksum(const char* sql)
{
    return QString::fromLatin1(QCryptographicHash::hash(QByteArray(sql), QCryptographicHash::Sha256).toHex());
}

// The scripts already applied, by name; empty for a new database.
QHash<QString, QString> applied(ado::Connection& conn)
{
    QHash<QString, QString> out;
    ado::Recordset rs;
    try {
        rs = conn.Execute(QStringLiteral("select Name, Checksum from SchemaScripts"));
    } catch (const ado::Error& e) {
        if (e.number() == ado::hr::NoSuchObject)
            return out;
        throw;
    }
    for (; !rs.Eof(); rs.MoveNext())
        out.insert(rs.Fields(0).toString(), rs.Fields(1).toString());
    return out;
}

// Names and checksums are plain ASCII of our own making; they go in as engine literals.
QString literal(const QString& s)
{
    QString q = s;
    q.replace(u'\'', QStringLiteral("''"));
    return u'\'' + q + u'\'';
}

constexpr const char* kSchemaScriptsTable =
    "CREATE TABLE IF NOT EXISTS SchemaScripts (Name TEXT PRIMARY KEY, Checksum TEXT NOT NULL, AppliedAt TEXT NOT NULL)";

// What a database records of a script it has had: the checksum of the text the engine ran.
QString scriptChecksum(const Script& s, bool postgres)
{
    return postgres ? checksum(postgresForm(s).toUtf8().constData()) : checksum(s.sql);
}

QString appliedRow(const Script& s, bool postgres, const QString& when)
{
    return QStringLiteral("INSERT INTO SchemaScripts (Name, Checksum, AppliedAt) VALUES (%1, %2, %3)")
        .arg(literal(QString::fromLatin1(s.name)), literal(scriptChecksum(s, postgres)), literal(when));
}

QString now()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

// On the server a view reads its tables as the user reading it, so that the tables' home rules
// hold through it too. Every view is made so as it is laid down, here and nowhere else: one a
// new version adds never reads as its owner, not even before the roles script runs again.
constexpr const char* kViewsReadAsTheirReader = R"(DO $views$
DECLARE r record;
BEGIN
  FOR r IN SELECT c.oid::regclass AS v FROM pg_class c
           WHERE c.relnamespace = 'public'::regnamespace AND c.relkind = 'v'
             AND NOT coalesce(c.reloptions, '{}') @> '{security_invoker=true}' LOOP
    EXECUTE format('ALTER VIEW %s SET (security_invoker = true)', r.v);
  END LOOP;
END
$views$)";

// Applies what is pending, in one transaction that holds the write lock from the start.
template <class Pending>
void apply(ado::Connection& conn, const Pending& pending)
{
    // The write lock first, then look again: another copy may have just done the work.
    conn.BeginTrans();
    try {
        const bool postgres = onPostgres(conn);
        // Laying the schema down works between its statements (each script made ready for the
        // server, and every script's form checked against what was applied before it starts),
        // longer than a stalled workstation may sit in a transaction; this one is not stalled,
        // and the others wait for it.
        if (postgres)
            conn.Execute(QStringLiteral("SET LOCAL idle_in_transaction_session_timeout = 0"));
        const auto todo = pending(applied(conn));
        conn.ExecuteScript(QString::fromLatin1(kSchemaScriptsTable));
        const QString when = now();
        for (const Script* s : todo) {
            conn.ExecuteScript(postgres ? postgresForm(*s) : QString::fromUtf8(s->sql));
            // What a script cannot do in SQL: the passwords kept as typed become their hashes
            // with the script that makes room for them, all or nothing.
            // A server keeps no password in the table: its users' roles hold them.
            if (!postgres && qstrcmp(s->name, "core/password_hashes.sql") == 0)
                hashStoredPasswords(conn);
            conn.ExecuteScript(appliedRow(*s, postgres, when));
        }
        if (!postgres)
            conn.ExecuteScript(QStringLiteral("PRAGMA user_version = %1").arg(static_cast<int>(applied(conn).size())));
        else if (!todo.empty())
            conn.Execute(QString::fromLatin1(kViewsReadAsTheirReader));
        conn.CommitTrans();
    } catch (...) {
        if (conn.State() == ado::adStateOpen && conn.InTransaction())
            conn.RollbackTrans();
        throw;
    }
}

// How long a copy waits in all for another that is bringing the database up to date.
constexpr qint64 kLongestWaitMs = 10 * 60 * 1000;

} // namespace

const char* runningSumsFromDocuments()
{
    static const char* const statements = [] {
        for (const Script& s : scripts())
            if (qstrcmp(s.name, "ledger/balances_follow_the_list.sql") == 0)
                if (const char* from = strstr(s.sql, "-- The sums made anew from the documents"))
                    return from;
        qFatal("the running sums' script has lost its statements that make them from the documents");
        return "";
    }();
    return statements;
}

int schemaVersion()
{
    return static_cast<int>(scripts().size());
}

int appliedVersion(ado::Connection& connection)
{
    return static_cast<int>(applied(connection).size());
}

void prepare(ado::Connection& conn)
{
    prepareUpTo(conn, scripts().size());
}

const char* schemaScriptsTable()
{
    return kSchemaScriptsTable;
}

QString recordOfScript(const Script& script, bool postgres)
{
    return appliedRow(script, postgres, now());
}

bool onPostgres(ado::Connection& conn)
{
    return ado::provider::connectionStringValue(conn.ConnectionString(), QStringLiteral("Provider"))
               .compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0;
}

QString wholeNumberSql(ado::Connection& conn, const QString& column)
{
    if (conn.State() == ado::adStateOpen && onPostgres(conn))
        return QStringLiteral("tsql_cast_int(") + column + u')';
    return QStringLiteral("CAST(") + column + QStringLiteral(" AS INTEGER)");
}

QString largestNumberSql(ado::Connection& conn, const QString& table, const QString& column, const QString& filter)
{
    const QString where = filter.isEmpty() ? QString() : QStringLiteral(" where ") + filter;
    // Two probes are cheaper only where both are index reads: the documents' numbers. Any
    // other column is read once, converting each number, as on the embedded engine.
    const bool indexed = table.compare(QLatin1String("tblTransHeaders"), Qt::CaseInsensitive) == 0
                         && column.compare(QLatin1String("Trans_Code"), Qt::CaseInsensitive) == 0;
    if (!(indexed && conn.State() == ado::adStateOpen && onPostgres(conn)))
        return QStringLiteral("select max(convert(int,") + column + QStringLiteral(") ) from ") + table + where;
    // The strict conversion of the refused rows alone fails with its own message; without
    // them every number has one reading, and the lenient one is the number index's.
    const QString scope = filter.isEmpty() ? QString() : u'(' + filter + QStringLiteral(") and ");
    return QStringLiteral("select coalesce((select min(convert(int,%1)) from %2 where %3tsql_int_refused(%1)), "
                          "(select max(%4) from %2%5))")
        .arg(column, table, scope, wholeNumberSql(conn, column), where);
}

QString postgresForm(const Script& script)
{
    // A script's form depends on the views the scripts before it made: worked out for all at once.
    static const std::vector<QString> forms = [] {
        std::vector<QString> out;
        detail::ViewHistory views;
        for (const Script& s : scripts())
            out.push_back(views.postgresScript(QString::fromUtf8(s.sql), s.postgres));
        return out;
    }();
    const auto& all = scripts();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].sql == script.sql)
            return forms[i];
    return detail::postgresScript(QString::fromUtf8(script.sql), script.postgres);
}

void prepareUpTo(ado::Connection& conn, std::size_t count)
{
    registerProcedures();
    const bool postgres = onPostgres(conn);
    auto pending = [&](const QHash<QString, QString>& done) {
        std::vector<const Script*> out;
        for (std::size_t i = 0; i < count && i < scripts().size(); ++i) {
            const Script& s = scripts()[i];
            const QString name = QString::fromLatin1(s.name);
            const auto it = done.find(name);
            if (it == done.end())
                out.push_back(&s);
            else if (*it != scriptChecksum(s, postgres))
                qWarning("database script %s changed after it was applied; the database keeps the old one", s.name);
        }
        return out;
    };
    // Copies of the program started together wait for the one that lays the schema down,
    // which may take longer than a connection waits for a lock: a copy whose wait ran out
    // waits again, for a bounded time, and then usually finds the work done.
    QElapsedTimer waiting;
    waiting.start();
    for (;;) {
        try {
            if (pending(applied(conn)).empty())
                return;
            apply(conn, pending);
            return;
        } catch (const ado::Error& e) {
            if (e.number() != ado::hr::Timeout || waiting.elapsed() > kLongestWaitMs)
                throw;
        }
    }
}

} // namespace db
