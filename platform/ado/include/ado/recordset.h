#pragma once
// The recordset. Open reads every row at once or, for a large keyed result, every key, so
// RecordCount is exact immediately. Changes are written back by key to
// the table each column comes from. A Recordset is a handle: copies are the same recordset;
// Clone gives a second cursor over the same rows.

#include <ado/connection.h>
#include <ado/error.h>
#include <ado/types.h>
#include <vb/variant.h>

#include <QString>
#include <cstdint>
#include <memory>

namespace ado {

namespace detail { struct Cursor; }
namespace provider { struct ResultSet; }

class Field {
public:
    vb::Variant Value() const;
    // Starts an edit of the current row when none is pending. The value is converted to the
    // column's type (text "12" into a number column is 12; text that is no number fails).
    void setValue(const vb::Variant& v);
    Field& operator=(const vb::Variant& v) { setValue(v); return *this; }
    operator vb::Variant() const { return Value(); }
    // The value as it was read (before a pending change).
    vb::Variant OriginalValue() const;

    QString Name() const;
    DataTypeEnum Type() const;
    int index() const { return index_; }

    // The same helpers a procedure writes as Field & "" and the like.
    QString toString() const { return Value().toString(); }
    bool isNull() const { return Value().isNull(); }

private:
    friend class Recordset;
    friend class Fields;
    Field(std::shared_ptr<detail::Cursor> c, int index) : c_(std::move(c)), index_(index) {}
    std::shared_ptr<detail::Cursor> c_;
    int index_;
};

class Fields {
public:
    int Count() const;
    Field Item(int index) const;
    Field Item(const QString& name) const;     // letter case ignored; hr::ItemNotFound if absent
    Field operator[](int index) const { return Item(index); }
    Field operator[](const QString& name) const { return Item(name); }
    Field operator()(int index) const { return Item(index); }
    Field operator()(const QString& name) const { return Item(name); }
    // -1 when absent (letter case ignored).
    int indexOf(const QString& name) const;

private:
    friend class Recordset;
    explicit Fields(std::shared_ptr<detail::Cursor> c) : c_(std::move(c)) {}
    std::shared_ptr<detail::Cursor> c_;
};

// From now on a result of more than `rows` rows opens as a keyset (tests; the default is 1000).
void setLargeResultForTests(int rows);
// From now on the keys of a keyset past its first rows are read only when a cursor needs them,
// not in the background at once (tests: what happens while they are still to come).
void readKeysOnDemandForTests(bool onDemand);

class Recordset {
public:
    Recordset(); // a new, closed recordset

    // source: a command text (adCmdText), a table name (adCmdTable) or a procedure name
    // (adCmdStoredProc). lockType adLockReadOnly refuses changes. Throws ado::Error.
    void Open(const QString& source, const Connection& connection, int cursorType = adOpenForwardOnly,
              int lockType = adLockReadOnly, int options = adCmdText);
    void Close();
    int State() const;

    bool BOF() const;
    bool Eof() const;
    long long RecordCount() const;          // -1 when closed is an error, as the component does
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(long long rows);
    // 1-based position in the current order; adPosBOF/adPosEOF/adPosUnknown.
    long long AbsolutePosition() const;
    void setAbsolutePosition(long long position);
    // A bookmark identifies a row for the life of the recordset and its clones.
    std::int64_t Bookmark() const;
    void setBookmark(std::int64_t bookmark);

    ado::Fields Fields() const;
    Field Fields(int index) const { return Fields().Item(index); }
    Field Fields(const QString& name) const { return Fields().Item(name); }
    Field operator()(const QString& name) const { return Fields().Item(name); }
    Field operator()(int index) const { return Fields().Item(index); }
    Field operator[](const QString& name) const { return Fields().Item(name); }
    Field operator[](int index) const { return Fields().Item(index); }

    // Editing. A pending change is written only by Update; moving the cursor, Requery, Close
    // and Find cancel it, so a failed new row is never written by a later move.
    void AddNew();
    void Update();
    void CancelUpdate();
    void Delete();
    int EditMode() const;
    // Runs the source again and stands on the first row.
    void Requery();

    // Criteria "Column op value" with op = < > <= >= <> or like ('AB*', '%x%'); value a
    // number, 'text' or #date#. Searches from the current row (or from `start`, a bookmark),
    // skipping `skipRecords`; not found leaves the cursor at EOF (BOF going backward).
    void Find(const QString& criteria, long long skipRecords = 0, int searchDirection = adSearchForward,
              std::int64_t start = -1);
    // A second cursor over the same rows, with its own position (on the first row).
    Recordset Clone() const;

    // Criteria joined with AND / OR (parentheses allowed); "" or adFilterNone shows all rows.
    QString Filter() const;
    void setFilter(const QString& criteria);
    void setFilter(FilterGroupEnum none);
    // "Column [ASC|DESC], ..."; "" gives the order the rows were read in.
    QString Sort() const;
    void setSort(const QString& sort);

    QString Source() const;
    Connection ActiveConnection() const;
    int CursorType() const;
    int LockType() const;
    // adUseClient before Open: every row is read when the recordset opens. Otherwise a large
    // result that has a key is opened as a keyset (its keys read at once, its rows fetched
    // page by page as the cursor reaches them); its meaning is the same. On the server a
    // forward-only, read-only recordset is read through in batches as its cursor moves on.
    int CursorLocation() const;
    void setCursorLocation(int location);

    bool operator==(const Recordset& o) const { return c_ == o.c_; }

    // For the data layer itself: a read-only recordset over rows already in hand.
    static Recordset fromResult(const Connection& connection, const QString& source, provider::ResultSet&& rows);

private:
    std::shared_ptr<detail::Cursor> c_;
};

} // namespace ado
