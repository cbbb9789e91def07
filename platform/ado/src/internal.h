#pragma once
// What Connection, Recordset and Command share inside the data layer.

#include <ado/connection.h>
#include <ado/provider.h>
#include <ado/recordset.h>

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace ado::detail {

struct ConnectionData {
    QString connectionString;
    int cursorLocation = adUseClient;
    int commandTimeout = 30;
    std::unique_ptr<provider::Session> session;
    ado::Errors errors;
    bool transaction = false;
    int writesLater = 0; // WriteLater scopes open
    // The number of the engine's last failure, kept past the rollback that follows it (which
    // clears Errors) until a transaction begins; 0 when there was none.
    std::int32_t lastFailure = 0;
    QString lastFailureState;
    // The link to the database was lost: the next call outside a transaction opens it again.
    bool lost = false;
    std::function<void(std::int32_t, bool)> failureListener;

    provider::ConnectionProperties properties() const;
    // Records a failure of the engine in Errors and in lastFailure.
    void noteFailure(const ErrorInfo& e);

    ~ConnectionData();

    // Runs f as one unit, all of it or nothing: under a savepoint inside the caller's
    // transaction, or in a transaction of its own that takes the write lock first (so that a
    // read followed by a write cannot be overtaken by another copy of the program).
    // A unit of one statement needs neither: the engine makes every statement whole or nothing.
    // A unit that gathers (reads, and writes only the session's own rows) runs in its own
    // transaction as the engine begins a gathering: one snapshot, no write lock.
    template <class F>
    auto unitOfWork(F&& f, bool oneStatement = false, bool gathers = false) -> decltype(f())
    {
        if (oneStatement)
            return f();
        provider::Session& s = live();
        const bool own = !s.inTransaction();
        guarded([&] {
            if (own && gathers)
                s.beginGathering();
            else if (own)
                s.begin();
            else
                s.savepoint("ado_unit");
        });
        try {
            if constexpr (std::is_void_v<decltype(f())>) {
                f();
                guarded([&] { own ? s.commit() : s.release("ado_unit"); });
            } else {
                auto result = f();
                guarded([&] { own ? s.commit() : s.release("ado_unit"); });
                return result;
            }
        } catch (...) {
            if (own)
                s.rollback();
            else
                s.rollbackTo("ado_unit");
            throw;
        }
    }
    provider::Session& live(); // the open session, or hr::NoConnection
    // Records the error in Errors and the current error, then throws it.
    [[noreturn]] void raise(const ErrorInfo& e);
    // Runs f; a provider error is recorded (Errors, vb::Err) before it reaches the caller.
    template <class F>
    auto guarded(F&& f) -> decltype(f())
    {
        errors.Clear();
        try {
            return f();
        } catch (const Error& e) {
            noteFailure(e.info());
            throw;
        }
    }
};

// The rows of a recordset. A client cursor holds them all; a keyset cursor holds the keys of
// its rows and fetches the rows a page at a time when they are first asked for (more pages at
// a time while a cursor keeps moving on), so that a large result opens at the cost of its
// keys. The keys themselves may still be coming in: only the rows of those read so far are
// known then, and whatever needs more waits for the rest (finish). Rows added through the
// cursor follow the keyset's rows. Row numbers (and so bookmarks) are the same either way.
// A result read through once (a stream) comes a batch at a time as a cursor moves on
// (readMore); a read-only one keeps only the last rows it read, and a cursor that goes back to
// a row let go has the result read again, whole.
class Rows {
public:
    void setAll(provider::RowStore&& rows);
    void setKeyset(provider::Keyset&& keyset, ConnectionData* connection);
    // The first rows, the reader of the rest, and how to read the whole result again.
    void setStream(provider::RowStore&& first, std::unique_ptr<provider::RowReader> more, ConnectionData* connection,
                   std::function<provider::Outcome()> readAgain);
    bool keyed() const { return keyset_.has_value(); }
    // Whether rows of a stream are still to be read.
    bool streaming() const { return stream_ != nullptr; }
    // Whether every row is known (no keys nor rows are still coming in).
    bool complete() const { return (!keyset_ || !keyset_->rest) && !stream_; }
    // Reads a stream's next batch (none when it is read to its end). Throws ado::Error.
    void readMore() const;
    // Waits for the keys still coming in. Throws ado::Error.
    void finish() const;

    int rowCount() const
    {
        finish();
        return knownRows();
    }
    // The rows known without waiting.
    int knownRows() const { return keyedRows() + base_ + all_.rowCount(); }
    vb::Variant value(int row, int column) const
    {
        const auto [store, r] = locate(row);
        return store->value(r, column);
    }
    std::vector<vb::Variant> row(int row) const;
    void setRow(int row, const std::vector<vb::Variant>& values);
    void appendRow(const std::vector<vb::Variant>& values);
    // Every row, fetched if need be (the rows of a client cursor are moved out).
    provider::RowStore takeAll();
    // A row added whose stored values are still to come (the session sent its insert
    // without waiting): every read of a value waits for them, and so does settleAnswers().
    void expectAnswer(ConnectionData* connection)
    {
        ++unanswered_;
        answersFrom_ = connection;
    }
    void answered() { --unanswered_; }
    // Stores the values of an added row as the database answered them (without waiting).
    void setAnswered(int row, const std::vector<std::pair<int, vb::Variant>>& values);
    // Takes in the answers still to come. Throws ado::Error (a row's failure).
    void settleAnswers() const;

    // A read-only keyset keeps only the rows it fetched last (kKeptRows at most), so that
    // reading a long result through takes the memory of a few pages, not of every row; a
    // row let go is fetched again if asked for.
    void keepFewRows(bool few)
    {
        keepFew_ = few;
        if (keyset_)
            keyset_->readOnly = few;
    }
    static constexpr int kKeptRows = 64 * provider::Keyset::kPage;

    // A stream's rows read since the last let go, kept when it reads on; the row a cursor
    // reading on stands on is among them.
    static constexpr int kStreamKept = 10 * provider::Keyset::kPage;

private:
    int keyedRows() const { return keyset_ ? keyset_->rowCount() : 0; }
    std::pair<provider::RowStore*, int> locate(int row) const;
    void readAgain() const;
    void fetchFrom(size_t page) const;
    void completeShortPage(int known) const;

    mutable provider::RowStore all_;     // a client cursor's rows; a keyset's added rows
    mutable std::optional<provider::Keyset> keyset_;
    mutable provider::RowStore fetched_; // a keyset's rows, as fetched, page after page
    mutable std::vector<int> pages_;     // per page of kPage rows: its first row in fetched_, or -1
    mutable size_t runEnd_ = 0;          // the page after the last fetch
    mutable int run_ = 0;                // how many pages the last fetch read
    bool keepFew_ = false;
    // A stream: the reader of its rows still to come, the rows let go before all_'s first.
    mutable std::unique_ptr<provider::RowReader> stream_;
    mutable int base_ = 0;
    std::function<provider::Outcome()> readWholeAgain_;
    ConnectionData* connection_ = nullptr;
    int unanswered_ = 0;
    ConnectionData* answersFrom_ = nullptr;
};

// One base table that a recordset's columns come from.
struct WriteTable {
    provider::TableInfo info;
    std::vector<int> keyField;   // per key column: the recordset column holding it, or -1
    std::vector<int> fields;     // recordset columns stored in this table
};

struct RecordData {
    std::shared_ptr<ConnectionData> connection;
    QString source;
    int options = adCmdText;
    int cursorType = adOpenForwardOnly;
    int lockType = adLockReadOnly;
    std::vector<provider::Column> columns;
    QHash<QString, int> byName; // case-folded name -> first column of that name
    Rows store;
    std::vector<std::uint8_t> deleted;
    // Key values of base tables whose key is not among the columns, for rows this recordset
    // inserted: row -> per table (indexed like `tables`; empty when not known).
    std::unordered_map<int, std::vector<std::vector<provider::NamedValue>>> keys;
    unsigned long long version = 0; // rows deleted or added

    bool writeInfoReady = false;
    std::vector<WriteTable> tables;  // in insert order: referenced tables first
    std::vector<int> columnTable;    // per column: index into tables, or -1

    bool isDeleted(int row) const { return static_cast<size_t>(row) < deleted.size() && deleted[static_cast<size_t>(row)]; }
    void markDeleted(int row);
    void setResult(provider::ResultSet&& rs);
    void setResult(provider::Keyset&& keyset);
    // The first rows of a result read through, the reader of the rest.
    void setResult(provider::ResultSet&& first, std::unique_ptr<provider::RowReader> more);
    void setColumns(std::vector<provider::Column>&& cols);
    int indexOf(const QString& name) const;
};

struct Cursor {
    std::shared_ptr<RecordData> data;
    bool open = false;
    std::vector<int> order;   // rows in view (filter and sort applied)
    long long pos = -1;       // index into order; -1 BOF, order.size() EOF
    bool currentDeleted = false;
    int location = adUseServer; // adUseClient: every row read when opened
    // While the keys are still coming in, the order holds the rows known when it was made
    // (no filter and no sort: those wait for every row) and more may follow.
    bool partial = false;
    int orderRows = 0;        // the rows the order was made from
    QString filter;
    QString sort;
    unsigned long long seenVersion = 0;

    int editMode = adEditNone;
    std::vector<vb::Variant> buffer;
    std::vector<bool> changed;
    long long posBeforeAdd = -1;

    [[noreturn]] void raise(std::int32_t number, const QString& description) const;
    void requireOpen() const;
    void sync();                       // picks up rows deleted or added through a clone
    void rebuildOrder(int keepRow);    // filter + sort; stands on keepRow when still shown
    void whole();                      // the order of every row (waits for the keys)
    bool beyond(long long p);          // p past the last row, once every row is known
    void readOn();                     // the order of the rows a stream read next
    int currentRow() const;            // row index, or -1
    vb::Variant value(int column);
    void setValue(int column, const vb::Variant& v);
    void cancelPending();
};

// How many rows a result may have to be read whole when opened; a larger one with a key is
// opened as a keyset. A recordset that asks for a client cursor reads every result whole.
int clientRows(int location);
// Tests: told of every command sent through Execute, Open and Requery (onCommandForTests).
void commandSent(const QString& text);
// Opens a recordset's result as its cursor type and lock call for.
provider::Outcome openResult(provider::Session& session, const QString& text, int location, int cursorType, int lockType);

// Compares two values as the criteria and the sort do: numbers as numbers, text without
// letter case and trailing blanks, Null first. Answers <0, 0, >0.
int compareValues(const vb::Variant& a, const vb::Variant& b);

// Criteria of Find and Filter.
class Criteria {
public:
    // Throws ado::Error(hr::ArgumentsWrong) on text it cannot read.
    Criteria(const QString& text, const RecordData& data, bool allowJoins);
    bool matches(const RecordData& data, int row) const;
    ~Criteria();
    Criteria(Criteria&&) noexcept;

    struct Node;

private:
    std::unique_ptr<Node> root_;
};

} // namespace ado::detail
