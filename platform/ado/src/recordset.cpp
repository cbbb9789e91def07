/*
 * Holds the rows of a query result, moves a cursor over them and writes edits back to the tables
 * they came from. RecordData keeps the rows, columns, deletions and keys and may be shared by
 * several cursors, while a Cursor has its own order of row numbers, position, filter, sort and
 * pending edit. Adding, deleting or replacing rows raises RecordData's version, and a cursor that
 * finds a version it has not seen rebuilds its order in sync before it relies on its position.
 * Typed values collect in the cursor's buffer until Update sends them; moving or closing drops
 * them.
 */
#include "ado/recordset.h"

#include "ado/procedures.h"
#include "internal.h"

#include <vb/functions.h>

#include <QSet>
#include <atomic>
#include <limits>
#include <algorithm>
#include <cmath>

namespace ado {

namespace detail {

namespace {
// The row count handed to the session for cursors that are not client cursors; clientRows reads it
// anew at each open.
std::atomic<int> largeResult{1000};
} // namespace

// A client cursor gets the largest int, so that no count of rows can exceed it.
int clientRows(int location)
{
    return location == adUseClient ? std::numeric_limits<int>::max() : largeResult.load();
}

// The outcome can be rows, rows with a reader for more of them, a keyset, or a procedure still to
// be called. Open and Requery branch on which of these is filled in.
provider::Outcome openResult(provider::Session& session, const QString& text, int location, int cursorType, int lockType)
{
    commandSent(text);
    // A forward-only, read-only recordset is read once from its first row to its last (a
    // report, an export, a list being filled): the engine may read it whole rather than by
    // key. A keyset is for the cursors that move about, count, find, filter or write back.
    const bool once = (cursorType == adOpenForwardOnly || cursorType == adOpenUnspecified)
                      && (lockType == adLockReadOnly || lockType == adLockUnspecified);
    // Unspecified types count as forward-only and read-only here, which agrees with what Open
    // records for them afterwards.
    return once ? session.openToReadThrough(text, clientRows(location)) : session.open(text, clientRows(location));
}

namespace {
const QString kBofEof = QStringLiteral(
    "Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record.");
const QString kClosed = QStringLiteral("Operation is not allowed when the object is closed.");
const QString kReadOnly = QStringLiteral(
    "Current Recordset does not support updating. This may be a limitation of the provider, or of the selected locktype.");
const QString kNoKey = QStringLiteral("Insufficient key column information for updating or refreshing.");
const QString kNotFound = QStringLiteral(
    "Row cannot be located for updating. Some values may have been changed since it was last read.");
} // namespace

void RecordData::setResult(provider::ResultSet&& rs)
{
    // The store must have its rows before setColumns runs, because that sizes the deletion flags
    // from the store's row count.
    store.setAll(std::move(rs.rows));
    setColumns(std::move(rs.columns));
}

void RecordData::setResult(provider::Keyset&& keyset)
{
    // Copied first: the keyset is moved into the store on the next line, and setColumns still
    // needs the columns after that.
    auto cols = keyset.columns;
    store.setKeyset(std::move(keyset), connection.get());
    setColumns(std::move(cols));
}

// The options and source members must be set before this is called, since the text for a later
// rereading is built from them. Open sets both first.
void RecordData::setResult(provider::ResultSet&& first, std::unique_ptr<provider::RowReader> more)
{
    // A row let go and asked for again comes from the result read again whole (a client
    // cursor's reading): the rows as they stand then.
    const QString text = options == adCmdTable ? QStringLiteral("select * from ") + source : source;
    // The callback below captures this plain pointer, so it relies on the connection member of the
    // same RecordData to keep the connection alive.
    ConnectionData* cd = connection.get();
    store.setStream(std::move(first.rows), std::move(more), cd,
                    [cd, text] { return cd->live().open(text, std::numeric_limits<int>::max()); });
    setColumns(std::move(first.columns));
}

// Drops whatever was derived from the former result: the name index, deletion flags, kept keys and
// write tables. Raising the version at the end makes the cursors that share these rows rebuild
// their order at their next sync.
void RecordData::setColumns(std::vector<provider::Column>&& cols)
{
    columns = std::move(cols);
    byName.clear();
    byName.reserve(static_cast<qsizetype>(columns.size()));
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        const QString key = columns[static_cast<size_t>(i)].name.toCaseFolded();
        // Of two columns with the same name, the first answers to the name; the second can still
        // be reached by its index.
        if (!byName.contains(key))
            byName.insert(key, i);
    }
    deleted.assign(static_cast<size_t>(store.knownRows()), 0);
    keys.clear();
    writeInfoReady = false;
    tables.clear();
    columnTable.clear();
    ++version;
}

void RecordData::markDeleted(int row)
{
    // For a stream, the flags were sized when only its first rows were known. With 100 flags,
    // deleting row 250 makes the vector 251 long, the new flags in between being 0.
    if (static_cast<size_t>(row) >= deleted.size())
        deleted.resize(static_cast<size_t>(row) + 1, 0);
    deleted[static_cast<size_t>(row)] = 1;
}

// Spaces around the name, one pair of square brackets and letter case do not matter: " [Order No]
// " finds the column "order no". Gives -1 for an unknown name and leaves it to the caller whether
// that is an error.
int RecordData::indexOf(const QString& name) const
{
    QString key = name.trimmed();
    if (key.startsWith(u'[') && key.endsWith(u']'))
        key = key.mid(1, key.size() - 2);
    return byName.value(key.toCaseFolded(), -1);
}

// Does not return, so the callers need no else after it. The error also goes into the connection's
// error list if there is a connection; a cursor that was never opened has none and just throws.
void Cursor::raise(std::int32_t number, const QString& description) const
{
    ErrorInfo e{number, description, {}, {}, 0};
    if (data && data->connection)
        data->connection->errors.add(e);
    throw Error(e);
}

void Cursor::requireOpen() const
{
    if (!open)
        raise(hr::ObjectClosed, kClosed);
}

void Cursor::sync()
{
    if (seenVersion == data->version)
        return;
    // The row number has to be read before the rebuild empties the order it is looked up in.
    const int keep = currentRow();
    rebuildOrder(keep);
}

// Fills the order with the rows that are not deleted and pass the filter, sorts them, then looks
// for keepRow among them. If keepRow is -1 or no longer shown, the cursor lands on the first row.
// A filter or sort that cannot be applied throws halfway through, and setOrderOption then runs
// this again with the former value.
void Cursor::rebuildOrder(int keepRow)
{
    seenVersion = data->version;
    order.clear();
    // Filtering and sorting need every row, so a stream is read to its end here. Without them only
    // the rows known so far are taken, and partial says that more may follow.
    if (!filter.isEmpty() || !sort.isEmpty())
        data->store.finish();
    const int nrows = data->store.knownRows();
    partial = !data->store.complete();
    orderRows = nrows;
    order.reserve(static_cast<size_t>(nrows));
    std::optional<Criteria> crit;
    if (!filter.isEmpty())
        crit.emplace(filter, *data, true);
    for (int i = 0; i < nrows; ++i) {
        if (data->isDeleted(i))
            continue;
        if (crit && !crit->matches(*data, i))
            continue;
        order.push_back(i);
    }
    // Every row known so far may be deleted while others are still unread. Reading them now means
    // that an order still empty below stands for a recordset without rows.
    if (order.empty())
        whole();
    if (!sort.isEmpty()) {
        std::vector<std::pair<int, bool>> keys; // column, descending
        for (const QString& part : sort.split(u',', Qt::SkipEmptyParts)) {
            QStringList words = part.simplified().split(u' ');
            bool desc = false;
            // A column name may contain spaces. "Order No DESC" gives the column "Order No",
            // descending, while in "Order No" the last word is neither ASC nor DESC and goes back
            // to the name.
            if (words.size() > 1) {
                const QString dir = words.takeLast();
                if (dir.compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0)
                    desc = true;
                else if (dir.compare(QLatin1String("ASC"), Qt::CaseInsensitive) != 0)
                    words.append(dir);
            }
            const int col = data->indexOf(words.join(u' '));
            if (col < 0)
                raise(hr::ItemNotFound, QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
            keys.emplace_back(col, desc);
        }
        // The sort values are read once, not at every comparison.
        std::vector<std::vector<vb::Variant>> values(keys.size(), std::vector<vb::Variant>(static_cast<size_t>(nrows)));
        for (size_t k = 0; k < keys.size(); ++k)
            for (int r : order)
                values[k][static_cast<size_t>(r)] = data->store.value(r, keys[k].first);
        // The first key that differs decides, turned round if it is descending. The sort is
        // stable, so rows equal in all keys stay in the order of the store.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            for (size_t k = 0; k < keys.size(); ++k) {
                const int c = compareValues(values[k][static_cast<size_t>(a)], values[k][static_cast<size_t>(b)]);
                if (c != 0)
                    return keys[k].second ? c > 0 : c < 0;
            }
            return false;
        });
    }
    currentDeleted = false;
    // pos runs from -1, before the first row, to order.size(), after the last one.
    pos = order.empty() ? -1 : 0;
    if (keepRow >= 0) {
        const auto it = std::find(order.begin(), order.end(), keepRow);
        if (it != order.end())
            pos = it - order.begin();
    }
    if (order.empty())
        pos = 0; // BOF and EOF at once: pos 0 == size
}

// Reads the store to its end and adds the new rows to the order. No filter is applied to them,
// because with a filter set rebuildOrder has already finished the store before filtering.
void Cursor::whole()
{
    if (!partial)
        return;
    data->store.finish();
    const int nrows = data->store.rowCount();
    for (int i = orderRows; i < nrows; ++i)
        if (!data->isDeleted(i))
            order.push_back(i);
    orderRows = nrows;
    partial = false;
}

// Tells whether position p lies at or past the end, reading no further than it takes to know. With
// 100 rows in the order and p = 99 nothing is read; with p = 100 reading goes on until a 101st row
// is shown or the rows run out.
bool Cursor::beyond(long long p)
{
    // A stream is read on a batch at a time until p is among its rows or it ends.
    while (p >= static_cast<long long>(order.size()) && partial) {
        // Rows that another cursor has already read are taken over through readOn as well, even if
        // the stream has ended since.
        if (data->store.streaming() || data->store.knownRows() > orderRows)
            readOn();
        else
            whole();
    }
    return p >= static_cast<long long>(order.size());
}

void Cursor::readOn()
{
    // Another cursor over the same rows may have read them already.
    if (data->store.knownRows() <= orderRows)
        data->store.readMore();
    const int nrows = data->store.knownRows();
    for (int i = orderRows; i < nrows; ++i)
        if (!data->isDeleted(i))
            order.push_back(i);
    // orderRows counts the rows taken from the store, not those shown. After 100 rows of which 3
    // are deleted, the order holds 97 entries but the next reading must begin at row 100.
    orderRows = nrows;
    partial = !data->store.complete();
}

// Gives the row's number in the store, or -1 when there is no current row. After a delete pos
// already stands on the following row, which is why currentDeleted has to be asked besides the
// range.
int Cursor::currentRow() const
{
    if (pos < 0 || pos >= static_cast<long long>(order.size()) || currentDeleted)
        return -1;
    return order[static_cast<size_t>(pos)];
}

vb::Variant Cursor::value(int column)
{
    requireOpen();
    // A pending edit answers from the buffer, so values just typed are read back before Update,
    // and a row being added can be read although the store does not have it yet.
    if (editMode != adEditNone)
        return buffer[static_cast<size_t>(column)];
    sync();
    // Tested before the row number: currentRow gives -1 for a deleted row too, and the error would
    // then be the one for BOF or EOF.
    if (currentDeleted)
        raise(hr::RowDeleted, QStringLiteral("Row handle referred to a deleted row or a row marked for deletion."));
    const int r = currentRow();
    if (r < 0)
        raise(hr::BofOrEof, kBofEof);
    return data->store.value(r, column);
}

namespace {

// Brings a typed value to the column's type. Blank values become Null whatever the type is, and a
// column type not listed takes the value as it is. What is thrown here reaches the caller of
// setValue as its Type mismatch error.
vb::Variant coerce(const vb::Variant& v, DataTypeEnum type)
{
    using T = vb::Variant::Type;
    if (v.isBlank())
        return vb::Variant(vb::Null);
    switch (type) {
    case adInteger:
    case adSmallInt:
    case adBigInt:
        if (v.type() == T::Long)
            return v;
        // Text is tested before it is converted, so "abc" is refused here whatever the conversion
        // would make of it.
        if (v.type() == T::String && !vb::IsNumeric(v))
            throw vb::TypeMismatch();
        return vb::Variant(static_cast<long long>(v.toLongLong()));
    case adDouble:
        if (v.type() == T::String && !vb::IsNumeric(v))
            throw vb::TypeMismatch();
        return vb::Variant(v.toDouble());
    case adCurrency:
        return vb::Variant(v.toCurrency());
    case adBoolean:
        return vb::Variant(v.toBool());
    case adDate:
        return vb::Variant(v.toDateTime());
    case adVarWChar:
        // The same 1 and 0 that sqlValue writes for a Boolean.
        if (v.type() == T::Boolean)
            return vb::Variant(*v.boolIf() ? QStringLiteral("1") : QStringLiteral("0"));
        return vb::Variant(v.toString());
    default:
        return v;
    }
}

} // namespace

// Changes the buffer only; nothing reaches the store or the database before Update. The column
// index is not checked here, since Fields::Item does that when it makes the Field.
void Cursor::setValue(int column, const vb::Variant& v)
{
    requireOpen();
    if (data->lockType == adLockReadOnly)
        raise(hr::NotUpdatable, kReadOnly);
    // The first value set copies the whole current row into the buffer and opens the edit; later
    // ones add to it. After AddNew the mode is already adEditAdd, so the empty buffer made there
    // is used.
    if (editMode == adEditNone) {
        sync();
        const int r = currentRow();
        if (r < 0)
            raise(hr::BofOrEof, kBofEof);
        buffer = data->store.row(r);
        changed.assign(buffer.size(), false);
        editMode = adEditInProgress;
    }
    vb::Variant value;
    try {
        // Converted into a local first, so a value that does not fit leaves the buffer and its
        // changed flag as they were.
        value = coerce(v, data->columns[static_cast<size_t>(column)].type);
    } catch (const std::exception&) {
        raise(hr::TypeMismatch, QStringLiteral("Type mismatch."));
    }
    buffer[static_cast<size_t>(column)] = std::move(value);
    changed[static_cast<size_t>(column)] = true;
}

// Ends the pending edit, if there is one, without sending it. The moves, Find, Delete, Requery,
// Filter and Sort all call this before they touch the position, so a caller who wants to keep
// typed values must call Update first.
void Cursor::cancelPending()
{
    if (editMode == adEditAdd)
        pos = posBeforeAdd;
    editMode = adEditNone;
    buffer.clear();
    changed.clear();
}

// ---- write-back -------------------------------------------------------------------------

namespace {

// Works out which base tables the columns come from, in what order to write them and which fields
// hold their keys. This is done at the first write and kept in RecordData for every cursor on it,
// until setColumns clears writeInfoReady.
void prepareWriteInfo(Cursor& c)
{
    RecordData& d = *c.data;
    if (d.writeInfoReady)
        return;
    auto& session = d.connection->live();
    d.tables.clear();
    // -1 marks a column that belongs to no base table, such as a computed one; Update refuses a
    // change to it.
    d.columnTable.assign(d.columns.size(), -1);
    std::vector<QString> names;
    for (size_t i = 0; i < d.columns.size(); ++i) {
        const QString& t = d.columns[i].baseTable;
        if (t.isEmpty())
            continue;
        auto it = std::find_if(names.begin(), names.end(), [&](const QString& n) { return n.compare(t, Qt::CaseInsensitive) == 0; });
        if (it == names.end())
            names.push_back(t);
    }
    std::vector<WriteTable> found;
    for (const QString& n : names) {
        WriteTable w;
        w.info = d.connection->guarded([&] { return session.tableInfo(n); });
        found.push_back(std::move(w));
    }
    // Referenced tables first, so that a new row of a join inserts the header before its lines.
    std::vector<WriteTable> ordered;
    std::vector<bool> placed(found.size(), false);
    // Each round places the tables that wait for no unplaced parent. Unless there is a cycle a
    // round places at least one, so as many rounds as there are tables are enough. For Lines,
    // Header, where Lines refers to Header, the first round passes over Lines and places Header,
    // and the second places Lines.
    for (size_t round = 0; round < found.size(); ++round) {
        for (size_t i = 0; i < found.size(); ++i) {
            if (placed[i])
                continue;
            bool ready = true;
            // Only parents among the tables of this recordset hold a table back, and a table that
            // refers to itself does not wait for itself.
            for (size_t j = 0; j < found.size(); ++j) {
                if (i == j || placed[j])
                    continue;
                for (const QString& p : found[i].info.parents)
                    if (p.compare(found[j].info.name, Qt::CaseInsensitive) == 0)
                        ready = false;
            }
            if (ready) {
                placed[i] = true;
                ordered.push_back(found[i]);
            }
        }
    }
    for (size_t i = 0; i < found.size(); ++i)
        if (!placed[i])
            ordered.push_back(found[i]); // a cycle: keep the order of appearance
    d.tables = std::move(ordered);
    for (size_t ti = 0; ti < d.tables.size(); ++ti) {
        WriteTable& w = d.tables[ti];
        for (size_t i = 0; i < d.columns.size(); ++i)
            if (d.columns[i].baseTable.compare(w.info.name, Qt::CaseInsensitive) == 0) {
                d.columnTable[i] = static_cast<int>(ti);
                w.fields.push_back(static_cast<int>(i));
            }
        // keyField runs parallel to info.keyColumns. An entry of -1 means that this key column was
        // not selected, so rowKey cannot build the key from the row's values.
        for (const QString& k : w.info.keyColumns) {
            int idx = -1;
            for (int f : w.fields)
                if (d.columns[static_cast<size_t>(f)].baseColumn.compare(k, Qt::CaseInsensitive) == 0) {
                    idx = f;
                    break;
                }
            w.keyField.push_back(idx);
        }
    }
    // Set last, so that a table lookup that throws above leaves the whole work to be done again at
    // the next write.
    d.writeInfoReady = true;
}

// The key of `row` in base table `t`; empty when it cannot be told.
std::vector<provider::NamedValue> rowKey(const RecordData& d, int row, size_t t)
{
    // A row sent by addedLater gets its kept key only when the answer comes, so outstanding
    // answers are settled before the lookup.
    d.store.settleAnswers();
    // A kept key goes before the row's own values: it holds what the database stored for an added
    // row, and it exists even if the key column was not selected.
    const auto kept = d.keys.find(row);
    if (kept != d.keys.end() && t < kept->second.size() && !kept->second[t].empty())
        return kept->second[t];
    const WriteTable& w = d.tables[t];
    std::vector<provider::NamedValue> key;
    if (w.info.keyColumns.empty())
        return {};
    for (size_t k = 0; k < w.info.keyColumns.size(); ++k) {
        const int f = w.keyField[k];
        // Part of a key is not enough. A missing or blank key column gives an empty key and the
        // caller refuses the write, since a partial key could match other rows as well.
        if (f < 0)
            return {};
        const vb::Variant v = d.store.value(row, f);
        if (v.isBlank())
            return {};
        key.push_back({w.info.keyColumns[k], v});
    }
    return key;
}

// Runs f as one unit: all of it or none, inside or outside the caller's transaction.
template <class F>
void atomically(RecordData& d, F&& f, bool oneStatement = false)
{
    // The callers set oneStatement when f will send at most one statement, which is all or none by
    // itself.
    d.connection->unitOfWork([&] { f(d.connection->live()); }, oneStatement);
}

// How many of the tables get a row or a change from the pending edit.
int tablesWritten(const Cursor& c)
{
    // Counts tables, not columns: two changed columns of one table and one of another give 2.
    const RecordData& d = *c.data;
    int n = 0;
    for (const WriteTable& w : d.tables)
        if (std::any_of(w.fields.begin(), w.fields.end(), [&](int f) { return c.changed[static_cast<size_t>(f)]; }))
            ++n;
    return n;
}

// A row just added: kept with its keys, the cursor's current row, the edit over.
void showAdded(Cursor& c, const std::vector<vb::Variant>& values, std::vector<std::vector<provider::NamedValue>> keys)
{
    RecordData& d = *c.data;
    d.store.appendRow(values);
    const int newRow = d.store.rowCount() - 1;
    // The new row needs a deletion flag, and so do any rows before it that were read after the
    // flags were last sized.
    d.deleted.resize(static_cast<size_t>(newRow) + 1, 0);
    d.keys[newRow] = std::move(keys);
    ++d.version;
    // Other cursors see the raised version and rebuild. This one takes it as seen and adds the row
    // itself, which spares it a rebuild.
    c.seenVersion = d.version;
    // The row goes to the end whatever the filter and sort are; they apply to it at the next
    // rebuild.
    c.order.push_back(newRow);
    c.pos = static_cast<long long>(c.order.size()) - 1;
    c.currentDeleted = false;
    c.editMode = adEditNone;
    c.buffer.clear();
    c.changed.clear();
}

// The row being added, sent without waiting for its answer, when the connection writes
// later (WriteLater) and the session takes it so: the row is added as typed, and takes the
// values the database stored (its key, what it filled in) when the answer comes, which every
// read of the rows waits for. False: nothing sent.
bool addedLater(Cursor& c)
{
    RecordData& d = *c.data;
    // Everything else goes the ordinary way in Update, which waits for the stored values.
    if (d.connection->writesLater <= 0 || d.tables.size() != 1)
        return false;
    const WriteTable& w = d.tables[0];
    std::vector<provider::NamedValue> cols;
    for (int f : w.fields)
        if (c.changed[static_cast<size_t>(f)])
            cols.push_back({d.columns[static_cast<size_t>(f)].baseColumn, c.buffer[static_cast<size_t>(f)]});
    provider::Session& s = d.connection->live();
    d.store.finish(); // the new row's number
    // The number that appendRow will give the row in showAdded, so the answer can be bound to it
    // before the row is in the store.
    const int newRow = d.store.rowCount();
    // Weak, because the answer may come after the last recordset on these rows was closed. There
    // is then nothing left to fill in.
    std::weak_ptr<RecordData> weak = c.data;
    auto answer = [weak, newRow](const std::vector<provider::NamedValue>* stored) {
        const auto data = weak.lock();
        if (!data)
            return;
        // Counted off before looking at the outcome, so that readers do not go on waiting for a
        // row that was not stored.
        data->store.answered();
        if (!stored)
            return;
        const WriteTable& w = data->tables[0];
        std::vector<std::pair<int, vb::Variant>> values;
        for (int f : w.fields) {
            const QString& bc = data->columns[static_cast<size_t>(f)].baseColumn;
            for (const auto& nv : *stored)
                if (nv.column.compare(bc, Qt::CaseInsensitive) == 0) {
                    // Matched by base column name, so stored columns that were not selected are
                    // passed over and selected ones take the database's value.
                    values.emplace_back(f, nv.value);
                    break;
                }
        }
        data->store.setAnswered(newRow, values);
        std::vector<provider::NamedValue> key;
        for (const QString& k : w.info.keyColumns)
            for (const auto& nv : *stored)
                if (nv.column.compare(k, Qt::CaseInsensitive) == 0)
                    key.push_back(nv);
        // Kept even where the key column was not selected, so that rowKey can find the row for a
        // later Update or Delete.
        data->keys[newRow] = {std::move(key)};
    };
    // Announced before sending, because the answer takes the announcement back through answered().
    // The two ways out that send nothing, an exception and a false result, must do so themselves.
    d.store.expectAnswer(d.connection.get());
    bool sent = false;
    try {
        sent = d.connection->guarded([&] { return s.insertRowLater(w.info.name, cols, answer); });
    } catch (...) {
        d.store.answered();
        throw;
    }
    if (!sent) {
        d.store.answered();
        return false;
    }
    showAdded(c, c.buffer, std::vector<std::vector<provider::NamedValue>>(1)); // its key comes with the answer
    return true;
}

} // namespace

} // namespace detail

using detail::Cursor;

// ---- Field / Fields -------------------------------------------------------------------------

vb::Variant Field::Value() const { return c_->value(index_); }
void Field::setValue(const vb::Variant& v) { c_->setValue(index_, v); }

// Reads the store and not the buffer, so it gives the value from before the pending edit. A row
// being added has no earlier value and gives Null.
vb::Variant Field::OriginalValue() const
{
    c_->requireOpen();
    if (c_->editMode == adEditAdd)
        return vb::Variant(vb::Null);
    const int r = c_->currentRow();
    if (r < 0)
        c_->raise(hr::BofOrEof, detail::kBofEof);
    return c_->data->store.value(r, index_);
}

QString Field::Name() const { return c_->data->columns[static_cast<size_t>(index_)].name; }
DataTypeEnum Field::Type() const { return c_->data->columns[static_cast<size_t>(index_)].type; }

int Fields::Count() const
{
    c_->requireOpen();
    return static_cast<int>(c_->data->columns.size());
}

// Counts from 0, so with 5 columns 0 to 4 are valid. The Field keeps the cursor and the index
// rather than a value, so it shows whichever row is current when it is asked.
Field Fields::Item(int index) const
{
    c_->requireOpen();
    if (index < 0 || index >= static_cast<int>(c_->data->columns.size()))
        c_->raise(hr::ItemNotFound, QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
    return Field(c_, index);
}

Field Fields::Item(const QString& name) const
{
    c_->requireOpen();
    const int i = c_->data->indexOf(name);
    if (i < 0)
        c_->raise(hr::ItemNotFound, QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
    return Field(c_, i);
}

// Gives -1 for an unknown name, where Item raises an error.
int Fields::indexOf(const QString& name) const
{
    c_->requireOpen();
    return c_->data->indexOf(name);
}

// ---- Recordset ------------------------------------------------------------------------------

Recordset::Recordset() : c_(std::make_shared<Cursor>()) {}

// Makes an open, static, read-only recordset from rows already in memory. The data has to be in
// place before rebuildOrder, which reads it. Open uses this too and then puts its own cursor and
// lock types over these.
Recordset Recordset::fromResult(const Connection& connection, const QString& source, provider::ResultSet&& rows)
{
    Recordset rs;
    auto d = std::make_shared<detail::RecordData>();
    d->connection = connection.data();
    d->source = source;
    d->cursorType = adOpenStatic;
    d->lockType = adLockReadOnly;
    d->setResult(std::move(rows));
    rs.c_->data = std::move(d);
    rs.c_->open = true;
    rs.c_->rebuildOrder(-1);
    return rs;
}

// The result is first built in a recordset of its own and its data taken over only when it is
// open. An error on the way, or a statement without rows, therefore leaves this recordset closed.
void Recordset::Open(const QString& source, const Connection& connection, int cursorType, int lockType, int options)
{
    if (c_->open)
        c_->raise(hr::ObjectOpen, QStringLiteral("Operation is not allowed when the object is open."));
    auto cd = connection.data();
    auto& session = cd->live();
    Recordset result;
    if (options == adCmdStoredProc) {
        Connection conn(cd);
        result = callProcedure(conn, source, {});
    } else {
        const QString text = options == adCmdTable ? QStringLiteral("select * from ") + source : source;
        provider::Outcome out = cd->guarded([&] { return detail::openResult(session, text, c_->location, cursorType, lockType); });
        // The session can answer with a procedure's name and arguments instead of rows;
        // callProcedure then runs it and supplies the recordset.
        if (out.call) {
            Connection conn(cd);
            result = callProcedure(conn, out.call->name, out.call->args);
        } else if (out.rows && out.more) {
            result.c_->data = std::make_shared<detail::RecordData>();
            result.c_->data->connection = cd;
            result.c_->data->source = source;
            result.c_->data->options = options;
            result.c_->data->setResult(std::move(*out.rows), std::move(out.more));
            result.c_->open = true;
        } else if (out.rows) {
            result = fromResult(connection, source, std::move(*out.rows));
        } else if (out.keyset) {
            result.c_->data = std::make_shared<detail::RecordData>();
            result.c_->data->connection = cd;
            result.c_->data->setResult(std::move(*out.keyset));
            result.c_->open = true;
        }
    }
    if (!result.c_->open)
        return; // a statement without rows leaves the recordset closed
    c_->data = result.c_->data;
    // The caller's own source and options replace whatever a procedure call or fromResult left in
    // the data, because Requery starts again from these two.
    c_->data->source = source;
    c_->data->options = options;
    c_->data->cursorType = cursorType == adOpenUnspecified ? adOpenForwardOnly : cursorType;
    c_->data->lockType = lockType == adLockUnspecified ? adLockReadOnly : lockType;
    c_->data->store.keepFewRows(c_->data->lockType == adLockReadOnly);
    c_->open = true;
    c_->filter.clear();
    c_->sort.clear();
    c_->editMode = adEditNone;
    c_->rebuildOrder(-1);
}

// Gives up this cursor's share of the rows; a Clone still holds them and stays open. The cursor
// location is kept for the next Open.
void Recordset::Close()
{
    c_->requireOpen();
    c_->cancelPending();
    c_->open = false;
    c_->data.reset();
    c_->order.clear();
    c_->filter.clear();
    c_->sort.clear();
}

int Recordset::State() const { return c_->open ? adStateOpen : adStateClosed; }

// beyond(0) is true when there are no rows at all. An empty recordset is therefore at BOF although
// its pos is 0.
bool Recordset::BOF() const
{
    c_->requireOpen();
    c_->sync();
    return c_->pos < 0 || c_->beyond(0);
}

// Asking can read another batch of a stream, since only that tells whether a row follows the last
// one known.
bool Recordset::Eof() const
{
    c_->requireOpen();
    c_->sync();
    return c_->beyond(c_->pos);
}

// Counts the rows shown, without deleted or filtered ones. A stream is read to its end for this,
// which a loop over Eof avoids until it gets there.
long long Recordset::RecordCount() const
{
    c_->requireOpen();
    c_->sync();
    c_->whole();
    return static_cast<long long>(c_->order.size());
}

void Recordset::MoveFirst()
{
    c_->requireOpen();
    c_->cancelPending();
    c_->sync();
    c_->currentDeleted = false;
    // Right for an empty order too, where pos 0 is the end as well.
    c_->pos = 0;
}

void Recordset::MoveLast()
{
    c_->requireOpen();
    c_->cancelPending();
    c_->sync();
    // The last row is known only once every row has been read.
    c_->whole();
    c_->currentDeleted = false;
    c_->pos = c_->order.empty() ? 0 : static_cast<long long>(c_->order.size()) - 1;
}

void Recordset::MoveNext()
{
    c_->requireOpen();
    c_->cancelPending();
    c_->sync();
    // Stepping off the last row is allowed and gives EOF; a further call from there is the one
    // that raises. From BOF, pos goes from -1 to 0, the first row.
    if (c_->beyond(c_->pos))
        c_->raise(hr::BofOrEof, detail::kBofEof);
    if (c_->currentDeleted)
        c_->currentDeleted = false; // the next row already stands where the deleted one was
    else
        ++c_->pos;
}

// Stepping back from the first row gives BOF, and another call from there raises. After a delete
// the row before is still at pos - 1, so no correction like the one in MoveNext is needed.
void Recordset::MovePrevious()
{
    c_->requireOpen();
    c_->cancelPending();
    c_->sync();
    if (c_->pos < 0 || c_->beyond(0))
        c_->raise(hr::BofOrEof, detail::kBofEof);
    c_->currentDeleted = false;
    --c_->pos;
}

// Going too far is no error: the cursor stops at BOF or EOF. Move(0) drops a pending edit but
// leaves the position and the deleted state alone.
void Recordset::Move(long long rows)
{
    c_->requireOpen();
    c_->cancelPending();
    c_->sync();
    if (rows == 0)
        return;
    long long p = c_->pos + rows;
    // After a delete the next row already stands at pos. With A B C D and B deleted, pos 1 is C;
    // Move(1) gives 2, less 1 is 1, and so lands on C.
    if (c_->currentDeleted && rows > 0)
        --p;
    // Called for its reading, not its answer: the order must be long enough for the clamp below to
    // stop at the true end.
    c_->beyond(p);
    c_->currentDeleted = false;
    c_->pos = std::clamp(p, -1LL, static_cast<long long>(c_->order.size()));
}

long long Recordset::AbsolutePosition() const
{
    c_->requireOpen();
    c_->sync();
    // Asked first, because pos 0 in an empty order would otherwise come out as EOF.
    if (c_->beyond(0))
        return adPosUnknown;
    if (c_->pos < 0)
        return adPosBOF;
    if (c_->beyond(c_->pos))
        return adPosEOF;
    return c_->pos + 1;
}

void Recordset::setAbsolutePosition(long long position)
{
    c_->requireOpen();
    c_->cancelPending();
    c_->sync();
    // Positions count from 1, so position 1 is pos 0. A stream is read just far enough to know
    // whether the row exists, and a refused position leaves the cursor where it was.
    if (position < 1 || c_->beyond(position - 1))
        c_->raise(hr::ArgumentsWrong,
                  QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another."));
    c_->currentDeleted = false;
    c_->pos = position - 1;
}

// A bookmark is the row's number in the store plus 1, not its position. It thus finds the same row
// under another filter or sort and in a clone, and 0 is left to mean no bookmark, as Find takes
// it. New rows from Requery are numbered afresh.
std::int64_t Recordset::Bookmark() const
{
    c_->requireOpen();
    c_->sync();
    const int r = c_->currentRow();
    if (r < 0)
        c_->raise(hr::BofOrEof, detail::kBofEof);
    return r + 1;
}

void Recordset::setBookmark(std::int64_t bookmark)
{
    c_->requireOpen();
    c_->cancelPending();
    c_->sync();
    auto it = std::find(c_->order.begin(), c_->order.end(), static_cast<int>(bookmark - 1));
    // The row may simply not have been read yet, so the search is done again over all rows before
    // the bookmark is refused.
    if (it == c_->order.end() && c_->partial) {
        c_->whole();
        it = std::find(c_->order.begin(), c_->order.end(), static_cast<int>(bookmark - 1));
    }
    if (bookmark < 1 || it == c_->order.end())
        c_->raise(hr::ArgumentsWrong,
                  QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another."));
    c_->currentDeleted = false;
    c_->pos = it - c_->order.begin();
}

Fields Recordset::Fields() const
{
    return ado::Fields(c_);
}

void Recordset::AddNew()
{
    c_->requireOpen();
    if (c_->data->lockType == adLockReadOnly)
        c_->raise(hr::NotUpdatable, detail::kReadOnly);
    c_->cancelPending();
    c_->sync();
    c_->whole(); // a new row follows every row
    // Lets cancelPending return to this place if the new row is given up.
    c_->posBeforeAdd = c_->pos;
    // Columns left unset stay Null here with their flag false. They are not sent with the insert,
    // which leaves their values to the database.
    c_->buffer.assign(c_->data->columns.size(), vb::Variant(vb::Null));
    c_->changed.assign(c_->data->columns.size(), false);
    c_->editMode = adEditAdd;
}

// Sends the pending edit and does nothing if there is none. The buffer and edit mode are cleared
// only after the database has taken the change, so after an error the caller can correct the
// values and try again, or cancel.
void Recordset::Update()
{
    c_->requireOpen();
    Cursor& c = *c_;
    if (c.editMode == adEditNone)
        return;
    detail::RecordData& d = *c.data;
    detail::prepareWriteInfo(c);
    const size_t ncol = d.columns.size();
    // Checked before anything is sent, so one column that cannot be written refuses the edit as a
    // whole.
    for (size_t i = 0; i < ncol; ++i)
        if (c.changed[i] && d.columnTable[i] < 0)
            c.raise(hr::NotUpdatable, QStringLiteral("Cannot update '%1'; field not updateable.").arg(d.columns[i].name));

    if (c.editMode == adEditAdd && detail::addedLater(c))
        return;
    if (c.editMode == adEditAdd) {
        std::vector<std::vector<provider::NamedValue>> keys(d.tables.size());
        // Starts as typed and takes what each insert returns, such as a key made by the database.
        // The buffer itself stays untouched in case a later insert fails.
        std::vector<vb::Variant> values = c.buffer;
        detail::atomically(d, [&](provider::Session& s) {
            bool anyTable = false;
            for (size_t t = 0; t < d.tables.size(); ++t) {
                const detail::WriteTable& w = d.tables[t];
                std::vector<provider::NamedValue> cols;
                for (int f : w.fields)
                    if (c.changed[static_cast<size_t>(f)])
                        cols.push_back({d.columns[static_cast<size_t>(f)].baseColumn, c.buffer[static_cast<size_t>(f)]});
                // A table none of whose columns was set gets no row, unless it is the only one.
                if (cols.empty() && !(d.tables.size() == 1))
                    continue;
                anyTable = true;
                const auto stored = d.connection->guarded([&] { return s.insertRow(w.info.name, cols); });
                for (int f : w.fields) {
                    const QString& bc = d.columns[static_cast<size_t>(f)].baseColumn;
                    for (const auto& nv : stored)
                        if (nv.column.compare(bc, Qt::CaseInsensitive) == 0) {
                            values[static_cast<size_t>(f)] = nv.value;
                            break;
                        }
                }
                // The key is picked from the stored row and not from the fields, so the new row
                // can be updated or deleted even if its key column was not selected.
                for (const QString& k : w.info.keyColumns)
                    for (const auto& nv : stored)
                        if (nv.column.compare(k, Qt::CaseInsensitive) == 0)
                            keys[t].push_back(nv);
            }
            // Reached when no column was set in a recordset over several tables, or when there is
            // no base table at all.
            if (!anyTable)
                c.raise(hr::NotUpdatable, detail::kReadOnly);
        }, d.tables.size() == 1 || detail::tablesWritten(c) == 1);
        detail::showAdded(c, values, std::move(keys));
        return;
    }

    // An edit of an existing row: each table that owns a changed column gets one update by key.
    const int r = c.currentRow();
    if (r < 0)
        c.raise(hr::BofOrEof, detail::kBofEof);
    const int row = r;
    detail::atomically(d, [&](provider::Session& s) {
        for (size_t t = 0; t < d.tables.size(); ++t) {
            const detail::WriteTable& w = d.tables[t];
            std::vector<provider::NamedValue> cols;
            for (int f : w.fields)
                if (c.changed[static_cast<size_t>(f)])
                    cols.push_back({d.columns[static_cast<size_t>(f)].baseColumn, c.buffer[static_cast<size_t>(f)]});
            if (cols.empty())
                continue;
            // Built from the row as it was before the edit, not from the buffer, so a row whose
            // key column is being changed is still found by its former value.
            const auto key = detail::rowKey(d, row, t);
            if (key.empty())
                c.raise(hr::Fail, detail::kNoKey);
            const long long n = d.connection->guarded([&] { return s.updateRow(w.info.name, key, cols); });
            // No row has this key any more. Raising inside the unit also takes back the updates
            // already made to earlier tables.
            if (n == 0)
                c.raise(hr::RowNotFound, detail::kNotFound);
        }
    }, detail::tablesWritten(c) <= 1);
    // Keys kept aside follow a changed key column.
    auto kept = d.keys.find(row);
    // rowKey takes a kept key before the row's values, so with the former value still in it the
    // next Update or Delete would not find the row.
    for (size_t t = 0; kept != d.keys.end() && t < kept->second.size() && t < d.tables.size(); ++t)
        for (auto& nv : kept->second[t])
            for (int f : d.tables[t].fields)
                if (c.changed[static_cast<size_t>(f)]
                    && d.columns[static_cast<size_t>(f)].baseColumn.compare(nv.column, Qt::CaseInsensitive) == 0)
                    nv.value = c.buffer[static_cast<size_t>(f)];
    // The version stays as it is, because no row number changes and other cursors read the new
    // values from the store. Filter and sort take account of them at the next rebuild.
    d.store.setRow(row, c.buffer);
    c.editMode = adEditNone;
    c.buffer.clear();
    c.changed.clear();
}

void Recordset::CancelUpdate()
{
    c_->requireOpen();
    c_->cancelPending();
}

void Recordset::Delete()
{
    c_->requireOpen();
    Cursor& c = *c_;
    detail::RecordData& d = *c.data;
    if (d.lockType == adLockReadOnly)
        c.raise(hr::NotUpdatable, detail::kReadOnly);
    // The row being added has not been sent, so dropping the edit is all there is to do.
    if (c.editMode == adEditAdd) {
        c.cancelPending();
        return;
    }
    c.cancelPending();
    c.sync();
    const int r = c.currentRow();
    if (r < 0)
        c.raise(hr::BofOrEof, detail::kBofEof);
    detail::prepareWriteInfo(c);
    if (d.tables.empty())
        c.raise(hr::NotUpdatable, detail::kReadOnly);
    // The row of the first table (the one the others refer to); its lines go with it.
    const auto key = detail::rowKey(d, r, 0);
    if (key.empty())
        c.raise(hr::Fail, detail::kNoKey);
    detail::atomically(d, [&](provider::Session& s) {
        const long long n = d.connection->guarded([&] { return s.deleteRow(d.tables[0].info.name, key); });
        if (n == 0)
            c.raise(hr::RowNotFound, detail::kNotFound);
    }, true);
    // The row is only flagged and stays in the store, so the numbers of the other rows, and with
    // them bookmarks and kept keys, remain valid.
    d.markDeleted(r);
    ++d.version;
    c.seenVersion = d.version;
    // pos now stands on the row after the deleted one. currentDeleted makes value raise until the
    // cursor moves, and makes MoveNext stay at this pos instead of skipping that row.
    c.order.erase(c.order.begin() + c.pos);
    c.currentDeleted = true;
}

int Recordset::EditMode() const
{
    c_->requireOpen();
    return c_->editMode;
}

// Runs the source again and puts the new rows into the same RecordData, so clones on it change
// over at their next sync. This cursor keeps its filter and sort and goes to the first row.
void Recordset::Requery()
{
    c_->requireOpen();
    c_->cancelPending();
    auto d = c_->data;
    auto& session = d->connection->live();
    Recordset fresh;
    if (d->options == adCmdStoredProc) {
        Connection conn(d->connection);
        fresh = callProcedure(conn, d->source, {});
    } else {
        const QString text = d->options == adCmdTable ? QStringLiteral("select * from ") + d->source : d->source;
        provider::Outcome out =
            d->connection->guarded([&] { return detail::openResult(session, text, c_->location, d->cursorType, d->lockType); });
        if (out.call) {
            Connection conn(d->connection);
            fresh = callProcedure(conn, out.call->name, out.call->args);
        } else if (out.rows && out.more) {
            d->setResult(std::move(*out.rows), std::move(out.more));
            c_->rebuildOrder(-1);
            return;
        } else if (out.rows) {
            d->setResult(std::move(*out.rows));
            c_->rebuildOrder(-1);
            return;
        } else if (out.keyset) {
            d->setResult(std::move(*out.keyset));
            c_->rebuildOrder(-1);
            return;
        }
    }
    // A procedure gives a recordset with data of its own, so its rows are moved into the data the
    // clones share. If it gave no rows to open, the present ones stay.
    if (fresh.c_->open) {
        provider::ResultSet rs;
        rs.columns = fresh.c_->data->columns;
        rs.rows = fresh.c_->data->store.takeAll();
        d->setResult(std::move(rs));
    }
    c_->rebuildOrder(-1);
}

// Searches from the current row, or from the bookmark in start, in one direction. Without a match
// the cursor ends at EOF going forward and at BOF going backward, which is how the caller can
// tell.
void Recordset::Find(const QString& criteria, long long skipRecords, int searchDirection, std::int64_t start)
{
    c_->requireOpen();
    c_->cancelPending();
    c_->sync();
    c_->whole();
    Cursor& c = *c_;
    // Built before the position changes, so criteria that are refused leave the cursor on its row.
    const detail::Criteria crit(criteria, *c.data, false);
    const auto n = static_cast<long long>(c.order.size());
    long long p = c.pos;
    if (start > 0) {
        const auto it = std::find(c.order.begin(), c.order.end(), static_cast<int>(start - 1));
        // A bookmark that is not among the rows shown starts the search at the first row.
        p = it == c.order.end() ? 0 : it - c.order.begin();
    }
    const long long step = searchDirection == adSearchBackward ? -1 : 1;
    // With A B C and B deleted, pos 1 is already C. A forward Find that skips 1 goes from 0 to 1
    // and so tests C first.
    if (c.currentDeleted && step > 0)
        --p;
    c.currentDeleted = false;
    if (p < 0)
        p = step > 0 ? 0 : -1;
    // The skip follows the direction: from 4 with a skip of 1, the search starts at 5 going
    // forward and at 3 going backward.
    p += skipRecords * step;
    for (; p >= 0 && p < n; p += step)
        if (crit.matches(*c.data, c.order[static_cast<size_t>(p)])) {
            c.pos = p;
            return;
        }
    c.pos = step > 0 ? n : -1;
}

// Shares the rows but not the cursor: the clone starts on the first row under the same filter and
// sort, and a pending edit here is not carried over. Adds, changes and deletes made through either
// one show in both.
Recordset Recordset::Clone() const
{
    c_->requireOpen();
    Recordset rs;
    rs.c_->data = c_->data;
    rs.c_->open = true;
    rs.c_->filter = c_->filter;
    rs.c_->sort = c_->sort;
    rs.c_->rebuildOrder(-1);
    return rs;
}

QString Recordset::Filter() const { return c_->filter; }

namespace {
// Filter and Sort both change which rows the cursor shows and in what order: a value the
// rows cannot take leaves the former one standing.
void setOrderOption(Cursor& c, QString Cursor::*option, const QString& value)
{
    c.requireOpen();
    c.cancelPending();
    // The option is a pointer to member, so the one function can set, and put back, either the
    // filter or the sort.
    const QString old = c.*option;
    c.*option = value.trimmed();
    try {
        c.rebuildOrder(-1);
    } catch (...) {
        c.*option = old;
        // The failed rebuild may have left the order half made, so it is made again with the
        // former value before the error goes on.
        c.rebuildOrder(-1);
        throw;
    }
}
} // namespace

void Recordset::setFilter(const QString& criteria)
{
    setOrderOption(*c_, &Cursor::filter, criteria);
}

void Recordset::setFilter(FilterGroupEnum)
{
    // An empty text takes the filter off, and the rebuild shows every row that is not deleted.
    setFilter(QString());
}

QString Recordset::Sort() const { return c_->sort; }

void Recordset::setSort(const QString& sort)
{
    setOrderOption(*c_, &Cursor::sort, sort);
}

QString Recordset::Source() const { return c_->data ? c_->data->source : QString(); }

Connection Recordset::ActiveConnection() const
{
    c_->requireOpen();
    return Connection(c_->data->connection);
}

// An open recordset answers by how its rows are held, which can differ from what was asked for; a
// closed one gives the location set for the next Open.
int Recordset::CursorLocation() const
{
    if (c_->open) {
        if (c_->data->store.streaming())
            return adUseServer; // its rows are still read as the cursor moves on
        c_->data->store.finish(); // keys that turn out not to tell the rows apart give every row
        return c_->data->store.keyed() ? adUseServer : adUseClient;
    }
    return c_->location;
}

// Takes effect at the next Open, which passes it on to clientRows, so it cannot be changed while
// the recordset is open.
void Recordset::setCursorLocation(int location)
{
    if (c_->open)
        c_->raise(hr::ObjectOpen, QStringLiteral("Operation is not allowed when the object is open."));
    c_->location = location;
}

void setLargeResultForTests(int rows)
{
    // Reaches recordsets opened or requeried from now on; those already open keep the rows they
    // have.
    detail::largeResult = rows;
}

// Without data, this and LockType report the same defaults that Open puts in for unspecified
// types.
int Recordset::CursorType() const { return c_->data ? c_->data->cursorType : adOpenForwardOnly; }
int Recordset::LockType() const { return c_->data ? c_->data->lockType : adLockReadOnly; }

} // namespace ado
