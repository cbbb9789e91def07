#include "pg_catalog.h"

#include "pg_values.h"

#include <algorithm>

namespace ado::provider::pg {

namespace {
// A number with a declared scale of money's four places or fewer reads as money; one without
// a scale (worked out by a statement) or with more places (a rate of six) reads as a Double,
// so that none of its places is lost. A numeric's type modifier is its precision and scale,
// plus 4.
bool holdsMoney(int typmod) { return typmod >= 0 && ((typmod - 4) & 0xffff) <= 4; }

QString textAt(const PGresult* r, int row, int column)
{
    return QString::fromUtf8(PQgetvalue(r, row, column), PQgetlength(r, row, column));
}

unsigned numberAt(const PGresult* r, int row, int column)
{
    return static_cast<unsigned>(std::strtoul(PQgetvalue(r, row, column), nullptr, 10));
}

QByteArray oidArray(const std::vector<unsigned>& oids)
{
    QByteArray s = "{";
    for (size_t i = 0; i < oids.size(); ++i) {
        if (i)
            s += ',';
        s += QByteArray::number(oids[i]);
    }
    return s + '}';
}

} // namespace

void Catalog::clear()
{
    domainsLoaded_ = false;
    loadedRelations_.clear();
    attributes_.clear();
    lastColumn_.clear();
    views_.clear();
    viewDefinitions_.clear();
    rowKeys_.clear();
    shapes_.clear();
    listsLoaded_ = false;
}

namespace {

const char* const kDomainsQuery = "SELECT oid, typname FROM pg_type WHERE typtype = 'd' AND typname IN ('datetime', 'flag') "
                                  "AND typnamespace = ANY (SELECT oid FROM pg_namespace WHERE nspname = ANY (current_schemas(false)))";

const char* const kColumnListsQuery =
    "SELECT a.attname, a.atttypid, COALESCE(NULLIF(t.typbasetype, 0), t.oid) "
    "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid JOIN pg_type t ON t.oid = a.atttypid "
    "JOIN pg_namespace n ON n.oid = c.relnamespace "
    "WHERE c.relkind IN ('r', 'p', 'v', 'm') AND n.nspname = ANY (current_schemas(false)) "
    "AND a.attnum > 0 AND NOT a.attisdropped";

} // namespace

std::vector<QByteArray> Catalog::firstReads()
{
    return {kDomainsQuery, kColumnListsQuery};
}

void Catalog::takeFirstReads(const std::vector<Result>& answers, size_t from)
{
    takeDomains(answers.at(from).get());
    takeColumnLists(answers.at(from + 1).get());
}

void Catalog::loadDomains(PGconn* c)
{
    if (!domainsLoaded_)
        takeDomains(query(c, kDomainsQuery).get());
}

void Catalog::takeDomains(const PGresult* r)
{
    datetimeType_ = flagType_ = 0;
    for (int i = 0; i < PQntuples(r); ++i)
        (textAt(r, i, 1) == QLatin1String("datetime") ? datetimeType_ : flagType_) = numberAt(r, i, 0);
    domainsLoaded_ = true;
}

DataTypeEnum Catalog::typeOf(const Attribute& a) const
{
    // Dates are held as their ISO text and flags as 0/1, each under a domain of its own.
    if (a.type && a.type == datetimeType_)
        return adDate;
    if (a.type && a.type == flagType_)
        return adBoolean;
    const DataTypeEnum t = typeOfOid(a.baseType);
    // A view's column of amounts worked out (a difference of two) has no scale of its own.
    return t == adCurrency && a.computed ? adDouble : t;
}

void Catalog::loadRelations(PGconn* c, const std::vector<unsigned>& tables)
{
    std::vector<unsigned> wanted;
    for (unsigned t : tables)
        if (t && !loadedRelations_.count(t) && std::find(wanted.begin(), wanted.end(), t) == wanted.end())
            wanted.push_back(t);
    if (wanted.empty())
        return;
    loadDomains(c);
    const Result r = query(c,
                           "SELECT a.attrelid, a.attnum, c.relname, a.attname, c.relkind, a.atttypid, COALESCE(NULLIF(t.typbasetype, 0), t.oid), "
                           "CASE WHEN t.typbasetype <> 0 THEN t.typtypmod ELSE a.atttypmod END, "
                           // the table's one integer primary key
                           "a.atttypid IN (20, 21, 23) AND EXISTS (SELECT 1 FROM pg_index i WHERE i.indrelid = a.attrelid "
                           "AND i.indisprimary AND i.indnkeyatts = 1 AND i.indkey[0] = a.attnum), "
                           // a view's definition, on its first column's row
                           "CASE WHEN c.relkind = 'v' AND a.attnum = 1 THEN pg_get_viewdef(c.oid) END "
                           "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid JOIN pg_type t ON t.oid = a.atttypid "
                           "WHERE a.attrelid = ANY ($1::oid[]) AND a.attnum > 0 AND NOT a.attisdropped",
                           {oidArray(wanted)});
    for (unsigned t : wanted)
        rowKeys_.emplace(t, 0);
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        Attribute a;
        a.table = textAt(r.get(), i, 2);
        a.column = textAt(r.get(), i, 3);
        a.relkind = PQgetvalue(r.get(), i, 4)[0];
        a.type = numberAt(r.get(), i, 5);
        a.baseType = numberAt(r.get(), i, 6);
        a.computed = !holdsMoney(std::atoi(PQgetvalue(r.get(), i, 7)));
        const unsigned table = numberAt(r.get(), i, 0);
        const int column = static_cast<int>(numberAt(r.get(), i, 1));
        if (PQgetvalue(r.get(), i, 8)[0] == 't')
            rowKeys_[table] = column;
        if (!PQgetisnull(r.get(), i, 9))
            viewDefinitions_[table] = QByteArray(PQgetvalue(r.get(), i, 9), PQgetlength(r.get(), i, 9));
        attributes_[keyOf(table, column)] = std::move(a);
        lastColumn_[table] = std::max(lastColumn_[table], column);
    }
    loadedRelations_.insert(wanted.begin(), wanted.end());
}

const Catalog::Attribute* Catalog::attribute(PGconn* c, Origin o)
{
    if (!o.table || o.column <= 0)
        return nullptr;
    loadRelations(c, {o.table});
    const auto found = attributes_.find(keyOf(o.table, o.column));
    return found == attributes_.end() ? nullptr : &found->second;
}

// The columns of a view's own select: for each, the column it shows unchanged, if any. The
// server describes the view's definition as it would any statement, without running it; the
// tables they come from are read at once, so that following a view's columns down to the
// tables takes one more round trip, not one per table.
const std::vector<Origin>& Catalog::viewColumns(PGconn* c, unsigned view)
{
    if (const auto found = views_.find(view); found != views_.end())
        return found->second;
    std::vector<Origin> columns;
    QByteArray sql;
    if (const auto known = viewDefinitions_.find(view); known != viewDefinitions_.end()) {
        sql = known->second.trimmed();
    } else {
        const Result def = query(c, "SELECT pg_get_viewdef($1::oid)", {QByteArray::number(view)});
        sql = PQntuples(def.get()) ? QByteArray(PQgetvalue(def.get(), 0, 0)).trimmed() : QByteArray();
    }
    while (sql.endsWith(';'))
        sql.chop(1);
    if (!sql.isEmpty()) {
        try {
            const Result shape = describeStatement(c, sql);
            for (int i = 0; i < PQnfields(shape.get()); ++i)
                columns.push_back({static_cast<unsigned>(PQftable(shape.get(), i)), PQftablecol(shape.get(), i)});
        } catch (const Error& e) {
            if (e.number() == hr::LostConnection)
                throw;
            columns.clear(); // a view the server cannot describe: its columns come from no table
        }
    }
    std::vector<unsigned> tables;
    for (const Origin& o : columns)
        tables.push_back(o.table);
    loadRelations(c, tables);
    return views_.emplace(view, std::move(columns)).first->second;
}

Origin Catalog::baseOf(PGconn* c, Origin o, int depth)
{
    const Attribute* a = attribute(c, o);
    if (!a)
        return {};
    if (a->relkind != 'v')
        return o;
    if (depth > 16)
        return {};
    const auto& columns = viewColumns(c, o.table);
    if (o.column > static_cast<int>(columns.size()))
        return {};
    return baseOf(c, columns[static_cast<size_t>(o.column - 1)], depth + 1);
}

void Catalog::describe(PGconn* c, const PGresult* r, std::vector<Column>& columns, std::vector<DataTypeEnum>& readAs,
                       std::vector<Origin>& origins)
{
    const int n = PQnfields(r);
    columns.assign(static_cast<size_t>(n), {});
    readAs.assign(static_cast<size_t>(n), adVariant);
    origins.assign(static_cast<size_t>(n), {});
    std::vector<unsigned> tables;
    for (int i = 0; i < n; ++i)
        tables.push_back(static_cast<unsigned>(PQftable(r, i)));
    loadRelations(c, tables);
    for (int i = 0; i < n; ++i) {
        Column& col = columns[static_cast<size_t>(i)];
        col.name = QString::fromUtf8(PQfname(r, i));
        col.type = typeOfOid(PQftype(r, i));
        // A number the statement computes reads as the embedded engine reads arithmetic on
        // amounts: a Double; a stored amount keeps its scale and reads as money.
        if (col.type == adCurrency && !holdsMoney(PQfmod(r, i)))
            col.type = adDouble;
        const Origin direct{tables[static_cast<size_t>(i)], PQftablecol(r, i)};
        if (const Attribute* a = attribute(c, direct)) {
            // The server names a domain's built-in type in a result: the column says which.
            col.type = typeOf(*a);
            const Origin base = baseOf(c, direct);
            if (const Attribute* b = attribute(c, base)) {
                col.baseTable = b->table;
                col.baseColumn = b->column;
                origins[static_cast<size_t>(i)] = base;
            }
        }
        readAs[static_cast<size_t>(i)] = col.type;
    }
}

bool Catalog::isRowKey(PGconn* c, Origin o)
{
    if (!o.table || o.column <= 0)
        return false;
    loadRelations(c, {o.table});
    const auto found = rowKeys_.find(o.table);
    return found != rowKeys_.end() && found->second == o.column;
}

const TableShape* Catalog::known(const QString& table) const
{
    const auto found = shapes_.find(table.toCaseFolded());
    return found == shapes_.end() ? nullptr : &found->second;
}

const TableShape& Catalog::shape(PGconn* c, const QString& table)
{
    const QString folded = table.toCaseFolded();
    if (const auto found = shapes_.find(folded); found != shapes_.end())
        return found->second;
    loadDomains(c);
    TableShape t;
    {
        // Names unquoted in the scripts are stored in small letters: any letter case finds
        // the table, its own spelling first.
        const Result r = query(c,
                               "SELECT c.oid, c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                               "WHERE c.relkind IN ('r', 'p') AND n.nspname = ANY (current_schemas(false)) AND lower(c.relname) = lower($1) "
                               "ORDER BY c.relname = $1 DESC, c.relname LIMIT 1",
                               {table.toUtf8()});
        if (PQntuples(r.get()) == 0)
            throw Error(hr::NoSuchObject, QStringLiteral("Invalid object name '%1'.").arg(table));
        t.oid = numberAt(r.get(), 0, 0);
        t.info.name = textAt(r.get(), 0, 1);
    }
    loadRelations(c, {t.oid});
    // A dropped column leaves a gap in the numbers.
    for (int col = 1; col <= lastColumn_[t.oid]; ++col)
        if (const auto found = attributes_.find(keyOf(t.oid, col)); found != attributes_.end())
            t.columnTypes.push_back(typeOf(found->second));
    // The key, the parent tables and the triggers, in one round trip.
    const QByteArray oid = QByteArray::number(t.oid);
    const std::vector<Result> r = pipeline(
        c, {{"SELECT a.attname, format_type(a.atttypid, a.atttypmod) FROM pg_index i "
             "CROSS JOIN LATERAL unnest(i.indkey) WITH ORDINALITY AS k(attnum, ord) "
             "JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = k.attnum "
             "WHERE i.indrelid = $1::oid AND i.indisprimary ORDER BY k.ord",
             {oid}},
            {"SELECT DISTINCT p.relname FROM pg_constraint f JOIN pg_class p ON p.oid = f.confrelid "
             "WHERE f.conrelid = $1::oid AND f.contype = 'f'",
             {oid}},
            // A row trigger that runs after the insert (neither before it nor instead of it).
            {"SELECT count(*) FROM pg_trigger WHERE tgrelid = $1::oid AND NOT tgisinternal "
             "AND (tgtype & 4) <> 0 AND (tgtype & 66) = 0 AND (tgtype & 1) <> 0",
             {oid}}});
    for (int i = 0; i < PQntuples(r[0].get()); ++i) {
        t.info.keyColumns.push_back(textAt(r[0].get(), i, 0));
        t.keyTypes.emplace_back(PQgetvalue(r[0].get(), i, 1));
    }
    for (int i = 0; i < PQntuples(r[1].get()); ++i)
        t.info.parents.push_back(textAt(r[1].get(), i, 0));
    t.changedAfterInsert = numberAt(r[2].get(), 0, 0) > 0;
    return shapes_.emplace(folded, std::move(t)).first->second;
}

void Catalog::loadColumnLists(PGconn* c)
{
    if (listsLoaded_)
        return;
    loadDomains(c);
    takeColumnLists(query(c, kColumnListsQuery).get());
}

void Catalog::takeColumnLists(const PGresult* r)
{
    textColumns_.clear();
    dateColumns_.clear();
    otherColumns_.clear();
    for (int i = 0; i < PQntuples(r); ++i) {
        Attribute a;
        a.type = numberAt(r, i, 1);
        a.baseType = numberAt(r, i, 2);
        const QString name = textAt(r, i, 0).toCaseFolded();
        const DataTypeEnum type = typeOf(a);
        if (type == adVarWChar)
            textColumns_.insert(name);
        (type == adDate ? dateColumns_ : otherColumns_).insert(name);
    }
    listsLoaded_ = true;
}

bool Catalog::isTextColumn(PGconn* c, const QString& column)
{
    loadColumnLists(c);
    return textColumns_.contains(column.toCaseFolded());
}

bool Catalog::holdsDates(PGconn* c, const QString& column)
{
    loadColumnLists(c);
    const QString name = column.toCaseFolded();
    return dateColumns_.contains(name) && !otherColumns_.contains(name);
}

} // namespace ado::provider::pg
