// The data layer against the engine used directly, on the same file and the same query.

#include <ado/ado.h>

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Times reading and saving through ado::Recordset and, for the two reads, the same SQL stepped
// through sqlite3 directly. Every benchmark works on one database file, built on the first call of
// fixture() and removed with its temporary directory; stockFixture() adds three more tables to it.
// The layer's benchmarks use the fixture's own connection, while the direct ones open a read-only
// connection on the same path. The saves alter only person 17 and add no rows, so the row count
// checked by the reads holds in whatever order they run.
constexpr int kRows = 10000;

// dir is declared before conn, so conn is destroyed first and the database is let go before its
// directory is removed.
struct Fixture {
    QTemporaryDir dir;
    ado::Connection conn;
    QString path;

    Fixture()
    {
        path = dir.filePath(QStringLiteral("bench.db"));
        conn.Open(QStringLiteral("Provider=SQLite;Data Source=") + path);
        conn.ExecuteScript(QStringLiteral(
            "CREATE TABLE tblPersons (Person_ID INTEGER PRIMARY KEY, Person_Name NVARCHAR(100), Person_Code NVARCHAR(20), "
            "  Phone NVARCHAR(20), KfalaValue MONEY, RecordDate DATETIME, Dep_ID INT, IsDonator BIT);"));
        // One transaction for all the inserts; without it SQLite would commit each of the 10,000
        // rows by itself, which is far slower.
        conn.BeginTrans();
        // The values follow from i: 501 gives code 100501, phone 0100501, KfalaValue 1.25 (501 %
        // 500 + 0.25) and Dep_ID 21 (501 % 30).
        for (int i = 1; i <= kRows; ++i)
            conn.ExecuteScript(QStringLiteral("INSERT INTO tblPersons VALUES (%1, 'محمد عبد الله %1', '%2', '0100%1', %3, '2009-03-01', %4, 1)")
                                   .arg(i)
                                   .arg(100000 + i)
                                   .arg(i % 500 + 0.25)
                                   .arg(i % 30));
        conn.CommitTrans();
    }
};

Fixture& fixture()
{
    // Built on the first call. The benchmarks ask for it before their timed loops, so the filling
    // is in no measurement.
    static Fixture f;
    return f;
}

const char* const kQuery = "select * from tblPersons";

void OpenRecordset_Raw(benchmark::State& state)
{
    auto& f = fixture();
    sqlite3* db = nullptr;
    sqlite3_open_v2(f.path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(db, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);  // as the data layer's connection
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, kQuery, -1, &st, nullptr);
        long long rows = 0, sum = 0;
        const int n = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            // Every value read as its kind, as a caller of the engine would.
            for (int i = 0; i < n; ++i) {
                // SQLite gives each value its own type, whatever the column declares, so the type
                // is asked for per value and not per column. NULL falls to the default and adds
                // nothing.
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_INTEGER: sum += sqlite3_column_int64(st, i); break;
                case SQLITE_FLOAT: sum += static_cast<long long>(sqlite3_column_double(st, i)); break;
                case SQLITE_TEXT: sum += sqlite3_column_bytes(st, i); benchmark::DoNotOptimize(sqlite3_column_text(st, i)); break;
                default: break;
                }
            }
            ++rows;
        }
        // The statement must be finalized before sqlite3_close, which refuses to close a
        // connection that still has one.
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(sum);
        // A wrong count turns the run into an error, so a statement that failed and gave no rows
        // is not reported as a fast time.
        if (rows != kRows)
            state.SkipWithError("wrong row count");
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(OpenRecordset_Raw)->Unit(benchmark::kMillisecond);

void OpenRecordset_Layer(benchmark::State& state)
{
    auto& f = fixture();
    for (auto _ : state) {
        ado::Recordset rs;
        rs.Open(QString::fromLatin1(kQuery), f.conn, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdText);
        // The check relies on RecordCount giving the full count even for a forward-only recordset.
        // The field values are not read in this loop.
        if (rs.RecordCount() != kRows)
            state.SkipWithError("wrong row count");
        rs.Close();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(OpenRecordset_Layer)->Unit(benchmark::kMillisecond);

// 1,000 saves of one record through a keyset recordset, each in its own transaction.
void KeysetSaves_1000(benchmark::State& state)
{
    auto& f = fixture();
    ado::Recordset rs;
    // Opened once, outside the timing: the loop saves the same record again and again.
    rs.Open(QStringLiteral("select * from tblPersons where Person_ID = 17"), f.conn, ado::adOpenKeyset, ado::adLockPessimistic,
            ado::adCmdText);
    // Runs on through all iterations, so each save writes values that differ from the last: the
    // first writes Phone 1 and KfalaValue 0.25 (2500 ten-thousandths), the 3,000th writes 3000 and
    // 750.
    long long n = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            f.conn.BeginTrans();
            rs.Fields(QStringLiteral("Phone")).setValue(vb::Variant(QString::number(++n)));
            rs.Fields(QStringLiteral("KfalaValue")).setValue(vb::Variant(vb::Currency::fromScaled(n * 2500)));
            rs.Update();
            f.conn.CommitTrans();
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
// A fixed three iterations, 3,000 commits in all, in place of a count chosen by the library.
BENCHMARK(KeysetSaves_1000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every store's stock of every item (10 stores, 8,000 items: 80,000 rows, in the order of the
// stores), read to its last row through a cursor that may move about, as a report's pages are
// read; beside the same rows read once by the engine. No key of it tells its rows apart: an
// item's rows stand in every store's pages, a store's fill many pages.
constexpr int kStores = 10, kItems = 8000;
const char* const kStockQuery = "select s.Store_ID, s.Store_Name, i.Item_ID, i.Item_Name, k.Quantity from tblStock k "
                                "join tblStore s on s.Store_ID = k.Store_ID join tblItem i on i.Item_ID = k.Item_ID "
                                "order by s.Store_ID, i.Item_ID";

Fixture& stockFixture()
{
    // The lambda runs once, however many benchmarks call this; a second run of the script would
    // fail on tables that already exist.
    static Fixture& f = [] () -> Fixture& {
        Fixture& f = fixture();
        // The recursive queries count from 1 to kStores and to kItems, and the join without a
        // condition pairs every store with every item. Quantity stays within 1 to 40: item 39 gets
        // 40, item 40 gets 1.
        f.conn.ExecuteScript(QStringLiteral(
            "CREATE TABLE tblStore (Store_ID INTEGER PRIMARY KEY, Store_Name NVARCHAR(50));"
            "CREATE TABLE tblItem (Item_ID INTEGER PRIMARY KEY, Item_Name NVARCHAR(50));"
            "CREATE TABLE tblStock (Store_ID INT NOT NULL, Item_ID INT NOT NULL, Quantity MONEY, PRIMARY KEY (Store_ID, Item_ID));"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO tblStore SELECT i, 'مخزن ' || i FROM n;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
            "INSERT INTO tblItem SELECT i, 'صنف ' || i FROM n;"
            "INSERT INTO tblStock SELECT s.Store_ID, i.Item_ID, 1 + i.Item_ID % 40 FROM tblStore s, tblItem i;")
                                 .arg(kStores)
                                 .arg(kItems));
        return f;
    }();
    return f;
}

void EveryStoresStock_Raw(benchmark::State& state)
{
    auto& f = stockFixture();
    sqlite3* db = nullptr;
    sqlite3_open_v2(f.path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(db, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);  // as the data layer's connection
    long long rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, kStockQuery, -1, &st, nullptr);
        rows = 0;
        long long bytes = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            // sqlite3_column_bytes turns a number into text to measure it, so the numeric columns
            // are converted here too.
            for (int i = 0, n = sqlite3_column_count(st); i < n; ++i)
                bytes += sqlite3_column_bytes(st, i);
            ++rows;
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(bytes);
    }
    sqlite3_close(db);
    // rows starts again at zero in each iteration, so the counter shows the rows of one reading
    // and not a total.
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(EveryStoresStock_Raw)->Unit(benchmark::kMillisecond);

void EveryStoresStock_Layer(benchmark::State& state)
{
    auto& f = stockFixture();
    long long rows = 0;
    for (auto _ : state) {
        ado::Recordset rs;
        rs.Open(QString::fromUtf8(kStockQuery), f.conn, ado::adOpenStatic, ado::adLockReadOnly);
        const int n = rs.Fields().Count();
        rows = 0;
        long long seen = 0;
        // Both the moves and the fetching of each field's Value are timed. The recordset is
        // destroyed at the end of each iteration, also inside the timing.
        for (; !rs.Eof(); rs.MoveNext(), ++rows)
            for (int i = 0; i < n; ++i)
                seen += rs.Fields(i).Value().isNull() ? 0 : 1;
        benchmark::DoNotOptimize(seen);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(EveryStoresStock_Layer)->Unit(benchmark::kMillisecond);

} // namespace
