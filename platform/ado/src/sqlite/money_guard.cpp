// Money is stored as the engine's REAL, always the double nearest an amount of four decimals,
// so that views, sums and comparisons written in plain SQL keep working on it, and the exact
// amount is recovered wherever a value crosses the data layer (vb::Currency). What makes the
// stored double always the nearest one is here: per-connection triggers on every money column.
// The refusal runs before the row is written; the rounding runs after it, only when the value
// is a computed double that is not already an amount, so typed amounts cost one comparison.
// The guards of a schema are worked out once per process; each connection still installs them.

#include "money_guard.h"
#include "schema_kept.h"

#include <sqlite3.h>

#include <QByteArray>
#include <utility>
#include <vector>

namespace ado::sqlite {

namespace {

QByteArray ident(const QByteArray& name)
{
    QByteArray s = name;
    s.replace('"', "\"\"");
    return '"' + s + '"';
}

bool isMoneyType(const QByteArray& decl)
{
    const QByteArray t = decl.toUpper();
    return t.contains("MONEY") || t.contains("CURRENCY");
}

// The first column of the rows `sql` gives; `whole` turns false when they could not all be read.
std::vector<QByteArray> column(sqlite3* db, const char* sql, const QByteArray& arg = {}, bool* whole = nullptr)
{
    std::vector<QByteArray> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        if (whole)
            *whole = false;
        return out;
    }
    if (!arg.isNull())
        sqlite3_bind_text(st, 1, arg.constData(), static_cast<int>(arg.size()), SQLITE_TRANSIENT);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        if (sqlite3_column_count(st) < 2 || isMoneyType(QByteArray(type ? type : "")))
            out.emplace_back(p ? p : "");
    }
    if (rc != SQLITE_DONE && whole)
        *whole = false;
    sqlite3_finalize(st);
    return out;
}

QByteArray anyOf(const std::vector<QByteArray>& cols, const char* pattern)
{
    QByteArray s;
    for (const QByteArray& c : cols) {
        if (!s.isEmpty())
            s += " OR ";
        s += QByteArray(pattern).replace("%c", "NEW." + ident(c));
    }
    return s;
}

// The guards' statements for a schema: the same for every connection that sees it.
// `whole` turns false when the schema could not be read whole.
QByteArray guardsOf(sqlite3* db, bool& whole)
{
    QByteArray script;
    for (const QByteArray& table : column(db, "SELECT name FROM sqlite_schema WHERE type='table' AND name NOT LIKE 'sqlite_%'", {}, &whole)) {
        const auto cols = column(db, "SELECT name, type FROM pragma_table_info(?1)", table, &whole);
        if (cols.empty())
            continue;
        QByteArray list, set;
        for (const QByteArray& c : cols) {
            list += (list.isEmpty() ? "" : ",") + ident(c);
            set += (set.isEmpty() ? "" : ",") + ident(c) + "=round(" + ident(c) + ",4)";
        }
        const QByteArray t = ident(table);
        const QByteArray refused = anyOf(cols, "typeof(%c) NOT IN ('integer','real','null')");
        const QByteArray inexact = anyOf(cols, "(typeof(%c)='real' AND %c<>round(%c,4))");
        const QByteArray raise = " BEGIN SELECT RAISE(ABORT, 'Conversion failed when converting a value that is not an amount to money.'); END;\n";
        const QByteArray round = " BEGIN UPDATE " + t + " SET " + set + " WHERE rowid=NEW.rowid; END;\n";
        const QByteArray name = "ado_money_" + table;
        script += "CREATE TEMP TRIGGER " + ident(name + "_bi") + " BEFORE INSERT ON main." + t + " WHEN " + refused + raise;
        script += "CREATE TEMP TRIGGER " + ident(name + "_bu") + " BEFORE UPDATE OF " + list + " ON main." + t + " WHEN " + refused + raise;
        script += "CREATE TEMP TRIGGER " + ident(name + "_ai") + " AFTER INSERT ON main." + t + " WHEN " + inexact + round;
        script += "CREATE TEMP TRIGGER " + ident(name + "_au") + " AFTER UPDATE OF " + list + " ON main." + t + " WHEN " + inexact + round;
    }
    return script;
}

} // namespace

bool installMoneyGuards(sqlite3* db, const QByteArray& digest)
{
    QByteArray script;
    for (const QByteArray& old : column(db, "SELECT name FROM sqlite_temp_schema WHERE type='trigger' AND name LIKE 'ado_money_%'"))
        script += "DROP TRIGGER temp." + ident(old) + ";\n";
    static KeptPerSchema<QByteArray> kept;
    std::shared_ptr<const QByteArray> guards = digest.isEmpty() ? nullptr : kept.find(digest);
    if (!guards) {
        bool whole = true;
        guards = std::make_shared<const QByteArray>(guardsOf(db, whole));
        if (whole && !digest.isEmpty())
            kept.keep(digest, guards);
    }
    script += *guards;
    if (script.isEmpty())
        return true;
    return sqlite3_exec(db, script.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace ado::sqlite
