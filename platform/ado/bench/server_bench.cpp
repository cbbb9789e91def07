// The data layer's open, save and search on 1,000,000 documents (100,000 persons), on the
// embedded engine and on the database server over the loopback, each beside its engine used
// directly (the floor) doing the same work with the same statement in the engine's own dialect.
//
// The server is a cluster of the benchmark's own (ado::pgtest, on 127.0.0.1), filled at start;
// the embedded engine's file is made once and kept in FENVARO_BENCH_CACHE.

#include <ado/ado.h>
#include <ado/pgtest.h>
#include <ado/provider.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Measures opening, saving and searching through ado::Recordset and, as a floor, through sqlite3
// or libpq directly. Each benchmark takes an Engine and gets that engine's Fixture, which is built
// on first use from one common script and then shared. The layer works on the fixture's conn, the
// floors on a second connection to the same database. The saves add rows that the later searches
// also meet, but only of types 7 and 8 and for person 17, so the first row that the opens check
// and the row count that the searches check stay true.
constexpr int kDocs = 1000000;
constexpr int kPersons = 100000;
constexpr int kTypes = 10;         // a tenth of the documents are of each type
constexpr int kSearchPerson = 4567; // the names that begin with it: persons 4567 and 45670..45679

// Portable: the same script on both engines.
QString schemaAndRows()
{
    // Document 13 gets type 3, number 2 (13 / 10 + 1), person 92 (1 + 91) and amount 13.25. Since
    // 7 shares no factor with 100,000, the documents spread evenly, ten to each person. Types 7
    // and 8 both end at number 100,000, so the first save of either writes 100,001. The indexes
    // come after the rows, so they are built once and not updated by each insert.
    return QStringLiteral(
               "CREATE TABLE tblPersons (Person_ID INTEGER PRIMARY KEY, Person_Name NVARCHAR(100) COLLATE ARABIC_CI);"
               "CREATE TABLE tblDocs (Doc_ID INTEGER PRIMARY KEY, Doc_Type INT NOT NULL, Doc_No INT NOT NULL, Doc_Date DATETIME, "
               "  Person_ID INT, Amount MONEY, Notes NVARCHAR(100));"
               "INSERT INTO tblPersons (Person_ID, Person_Name) "
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
               "SELECT i, 'محمد عبد الله ' || i FROM n;"
               "INSERT INTO tblDocs (Doc_ID, Doc_Type, Doc_No, Doc_Date, Person_ID, Amount, Notes) "
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
               "SELECT i, i % %3, i / %3 + 1, '2015-01-01', 1 + (i * 7) % %1, (i % 1000) + 0.25, 'ملاحظة' FROM n;"
               "CREATE INDEX IX_tblDocs_Type_No ON tblDocs (Doc_Type, Doc_No);"
               "CREATE INDEX IX_tblDocs_Person ON tblDocs (Person_ID);"
               "CREATE INDEX IX_tblPersons_Name ON tblPersons (Person_Name);")
        .arg(kPersons)
        .arg(kDocs)
        .arg(kTypes);
}

// The screens' statements, in the program's dialect.
const QString kOpen = QStringLiteral("select * from tblDocs where Doc_Type = 3 order by Doc_ID");
// The number replaces %1, and the % after it is the LIKE wildcard, giving a pattern that ends in
// 4567%.
const QString kSearch = QStringLiteral(
    "select d.Doc_ID, d.Doc_No, p.Person_Name, d.Amount from tblDocs d join tblPersons p on p.Person_ID = d.Person_ID "
    "where p.Person_Name like N'محمد عبد الله %1%' order by d.Doc_ID").arg(kSearchPerson);
// Eleven matching persons with ten documents each: 110 rows.
const int kSearchRows = 11 * (kDocs / kPersons);

enum class Engine { SQLite, PostgreSQL };

// Only one of lite and pg is set, by the engine the fixture was made for; the other stays null.
// The fixtures are allocated once and not deleted, so their connections last until the process
// ends.
struct Fixture {
    QString connectionString;
    ado::Connection conn;
    // The floors' own connections.
    sqlite3* lite = nullptr;
    PGconn* pg = nullptr;
};

QString cacheFile()
{
    // The variable names a folder, not a file; unset or empty, the user's cache location is used.
    QString folder = qEnvironmentVariable("FENVARO_BENCH_CACHE");
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/fenvaro");
    QDir().mkpath(folder);
    // The file is reused whenever it exists, without a look at its contents. After a change to
    // schemaAndRows() or the counts, this name must change too, or the old file must be removed,
    // else the old rows are measured.
    return QDir(folder).filePath(QStringLiteral("ado_server_bench-v1.db"));
}

Fixture& sqliteFixture()
{
    static Fixture* f = [] {
        auto* fx = new Fixture;
        // Static, so that the directory and the working copy in it outlive this lambda and last
        // until the program ends.
        static QTemporaryDir dir;
        const QString cached = cacheFile();
        if (!QFile::exists(cached)) {
            // The database is built under another name and renamed only when complete, so a build
            // broken off halfway is not taken for the finished cache.
            const QString part = cached + QStringLiteral(".part");
            // A leftover of an earlier broken build would make the CREATE TABLE statements fail.
            QFile::remove(part);
            {
                // The inner block ends the connection before the file is renamed.
                ado::Connection c;
                c.Open(QStringLiteral("Provider=SQLite;Data Source=") + part);
                c.ExecuteScript(QStringLiteral("BEGIN;") + schemaAndRows() + QStringLiteral("COMMIT;"));
            }
            // SQLite's side files carry the name of their database, so under the .part name they
            // would be of no use to the renamed file.
            QFile::remove(part + QStringLiteral("-wal"));
            QFile::remove(part + QStringLiteral("-shm"));
            QFile::rename(part, cached);
        }
        // Each run works on a copy: the saves add documents.
        const QString copy = dir.filePath(QStringLiteral("bench.db"));
        QFile::copy(cached, copy);
        fx->connectionString = QStringLiteral("Provider=SQLite;Data Source=") + copy;
        fx->conn.Open(fx->connectionString);
        sqlite3_open(copy.toUtf8().constData(), &fx->lite);
        // The layer's connection and this one write to the same file; when the other holds the
        // lock, wait up to 30 seconds before giving up with a busy error.
        sqlite3_busy_timeout(fx->lite, 30000);
        return fx;
    }();
    return *f;
}

// Rewrites the data layer's connection string as libpq's keyword=value form. The values go in
// unquoted, so they must not contain spaces. Passing all four to one arg call keeps a % inside a
// value from being taken for a marker.
QByteArray libpqInfo(const QString& cs)
{
    return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
        .arg(ado::provider::connectionStringValue(cs, QStringLiteral("Host")),
             ado::provider::connectionStringValue(cs, QStringLiteral("Port")),
             ado::provider::connectionStringValue(cs, QStringLiteral("Database")),
             ado::provider::connectionStringValue(cs, QStringLiteral("User ID")))
        .toUtf8();
}

void pgRun(PGconn* c, const char* sql)
{
    PGresult* r = PQexec(c, sql);
    const ExecStatusType s = PQresultStatus(r);
    // Copied before PQclear, because the message belongs to the result. A null result counts as a
    // fatal error in libpq, so it ends in the throw as well.
    const std::string why = PQresultErrorMessage(r);
    PQclear(r);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK)
        throw std::runtime_error(why);
}

Fixture& postgresFixture()
{
    static Fixture* f = [] {
        auto* fx = new Fixture;
        // A cluster of the benchmark's own, reached over the loopback as a workstation would.
        qunsetenv("ADO_PGTEST_CLUSTER");
        qputenv("ADO_PGTEST_TCP", "1");
        fx->connectionString = ado::pgtest::newDatabase();
        fx->conn.Open(fx->connectionString);
        std::fprintf(stderr, "filling the server's database with %d documents...\n", kDocs);
        fx->conn.ExecuteScript(schemaAndRows());
        fx->pg = PQconnectdb(libpqInfo(fx->connectionString).constData());
        if (PQstatus(fx->pg) != CONNECTION_OK)
            throw std::runtime_error(PQerrorMessage(fx->pg));
        // Gives the planner statistics on the freshly filled tables before anything is timed.
        // VACUUM cannot run inside a transaction block, so it is sent by itself.
        pgRun(fx->pg, "VACUUM ANALYZE");
        return fx;
    }();
    return *f;
}

// Only the engine asked for is built: a run filtered to the SQLite benchmarks starts no server.
Fixture& fixture(Engine e) { return e == Engine::SQLite ? sqliteFixture() : postgresFixture(); }

// ---- open: a screen's result of 100,000 documents, to its first row

void Open_Layer(benchmark::State& state, Engine e)
{
    Fixture& f = fixture(e);
    for (auto _ : state) {
        ado::Recordset rs;
        rs.Open(kOpen, f.conn, ado::adOpenKeyset, ado::adLockOptimistic, ado::adCmdText);
        // Types are Doc_ID % 10, so the first document of type 3 in the order of Doc_ID is
        // document 3.
        if (rs.Eof() || rs.Fields(QStringLiteral("Doc_ID")).Value().toLongLong() != 3)
            state.SkipWithError("wrong first row");
        benchmark::DoNotOptimize(rs.Fields(QStringLiteral("Notes")).Value());
        rs.Close();
    }
}

// The floor: the statement's first hundred rows (a screen's first page), nothing more.
void Open_Raw(benchmark::State& state, Engine e)
{
    Fixture& f = fixture(e);
    for (auto _ : state) {
        long long first = 0;
        if (e == Engine::SQLite) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(f.lite, "select * from tblDocs where Doc_Type = 3 order by Doc_ID", -1, &st, nullptr);
            // The count is tested before the step, so a 101st row is not fetched.
            for (int i = 0; i < 100 && sqlite3_step(st) == SQLITE_ROW; ++i)
                if (i == 0)
                    first = sqlite3_column_int64(st, 0);
            sqlite3_finalize(st);
        } else {
            // A cursor declared without WITH HOLD exists only inside a transaction.
            pgRun(f.pg, "BEGIN");
            pgRun(f.pg, "DECLARE c NO SCROLL CURSOR FOR select * from tblDocs where Doc_Type = 3 order by Doc_ID");
            // Only these hundred rows are sent; a plain PQexec of the select would bring all
            // 100,000 to the client.
            PGresult* r = PQexec(f.pg, "FETCH 100 FROM c");
            // A failed fetch has no tuples, so first stays 0 and the check below reports it.
            if (PQntuples(r) > 0)
                first = std::atoll(PQgetvalue(r, 0, 0));
            PQclear(r);
            // The commit also closes the cursor, which frees the name c for the next iteration.
            pgRun(f.pg, "COMMIT");
        }
        if (first != 3)
            state.SkipWithError("wrong first row");
    }
}

// ---- save: a numbered document, its number read and the document written in one transaction

void Save_Layer(benchmark::State& state, Engine e)
{
    Fixture& f = fixture(e);
    ado::Recordset rs;
    // Document numbers start at 1, so this matches nothing: the recordset is opened empty, once,
    // to take the new records.
    rs.Open(QStringLiteral("select * from tblDocs where Doc_ID = 0"), f.conn, ado::adOpenKeyset, ado::adLockOptimistic, ado::adCmdText);
    for (auto _ : state) {
        // Reading the highest number and writing the document that uses it belong to one
        // transaction; both are timed, with the commit.
        f.conn.BeginTrans();
        const long long next =
            f.conn.Execute(QStringLiteral("select isnull(max(Doc_No), 0) + 1 from tblDocs where Doc_Type = 7")).Fields(0).Value().toLongLong();
        rs.AddNew();
        rs.Fields(QStringLiteral("Doc_Type")).setValue(vb::Variant(7));
        rs.Fields(QStringLiteral("Doc_No")).setValue(vb::Variant(next));
        rs.Fields(QStringLiteral("Doc_Date")).setValue(vb::Variant(QDateTime(QDate(2026, 1, 1), QTime(0, 0))));
        rs.Fields(QStringLiteral("Person_ID")).setValue(vb::Variant(17));
        // Scaled by 10,000: 150.25, the amount the floor writes.
        rs.Fields(QStringLiteral("Amount")).setValue(vb::Variant(vb::Currency::fromScaled(1502500)));
        rs.Fields(QStringLiteral("Notes")).setValue(vb::Variant(QStringLiteral("سند")));
        rs.Update();
        f.conn.CommitTrans();
    }
}

// Uses type 8 where the layer uses type 7, so neither benchmark moves the other's highest number.
void Save_Raw(benchmark::State& state, Engine e)
{
    Fixture& f = fixture(e);
    for (auto _ : state) {
        if (e == Engine::SQLite) {
            // IMMEDIATE takes the write lock before the number is read, so no other connection can
            // add a document between the read and the insert.
            sqlite3_exec(f.lite, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(f.lite, "select coalesce(max(Doc_No), 0) + 1 from tblDocs where Doc_Type = 8", -1, &st, nullptr);
            // An aggregate without GROUP BY gives exactly one row, even when no document matches;
            // coalesce then makes the number 1.
            sqlite3_step(st);
            const long long next = sqlite3_column_int64(st, 0);
            sqlite3_finalize(st);
            const std::string insert = "insert into tblDocs (Doc_Type, Doc_No, Doc_Date, Person_ID, Amount, Notes) values (8, " +
                                       std::to_string(next) + ", '2026-01-01', 17, 150.25, 'سند')";
            sqlite3_exec(f.lite, insert.c_str(), nullptr, nullptr, nullptr);
            sqlite3_exec(f.lite, "COMMIT", nullptr, nullptr, nullptr);
        } else {
            // The advisory lock is held until the transaction ends, so savers that take the same
            // key follow one another and cannot read the same highest number.
            pgRun(f.pg, "BEGIN; SELECT pg_advisory_xact_lock(1)");
            PGresult* r = PQexec(f.pg, "select coalesce(max(Doc_No), 0) + 1 from tblDocs where Doc_Type = 8");
            // Copied into a string because PQclear frees the result's own text.
            const std::string next = PQgetvalue(r, 0, 0);
            PQclear(r);
            // With returning * the new row comes back, so the insert ends as PGRES_TUPLES_OK,
            // which pgRun accepts.
            const std::string insert = "insert into tblDocs (Doc_Type, Doc_No, Doc_Date, Person_ID, Amount, Notes) values (8, " + next +
                                       ", '2026-01-01', 17, 150.25, 'سند') returning *";
            pgRun(f.pg, insert.c_str());
            pgRun(f.pg, "COMMIT");
        }
    }
}

// ---- search: the documents of the persons whose name begins with what was typed

void Search_Layer(benchmark::State& state, Engine e)
{
    Fixture& f = fixture(e);
    for (auto _ : state) {
        ado::Recordset rs;
        rs.Open(kSearch, f.conn, ado::adOpenStatic, ado::adLockReadOnly, ado::adCmdText);
        int n = 0;
        // Moves through the whole result, so the time covers every row and not just the opening.
        for (; !rs.Eof(); rs.MoveNext())
            ++n;
        if (n != kSearchRows)
            state.SkipWithError(("wrong row count " + std::to_string(n)).c_str());
    }
}

void Search_Raw(benchmark::State& state, Engine e)
{
    Fixture& f = fixture(e);
    // Ends in the wildcard %, which the LIKE patterns need and the range bounds below must not
    // have.
    const QByteArray prefix = QStringLiteral("محمد عبد الله %1%").arg(kSearchPerson).toUtf8();
    for (auto _ : state) {
        int n = 0;
        if (e == Engine::SQLite) {
            const QByteArray sql = "select d.Doc_ID, d.Doc_No, p.Person_Name, d.Amount from tblDocs d join tblPersons p on "
                                   "p.Person_ID = d.Person_ID where p.Person_Name like '" + prefix + "' order by d.Doc_ID";
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(f.lite, sql.constData(), -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW)
                ++n;
            sqlite3_finalize(st);
        } else {
            // The names' index serves the range of their beginning, under the column's collation.
            const QByteArray from = prefix.chopped(1);
            // The range runs from the bare prefix up to the prefix followed by U+FFFF (EF BF BF in
            // UTF-8), so names ending in 4567 and 45670 fall inside. It only narrows the rows by
            // index; ilike still decides which of them match.
            const QByteArray sql = "select d.Doc_ID, d.Doc_No, p.Person_Name, d.Amount from tblDocs d join tblPersons p on "
                                   "p.Person_ID = d.Person_ID where p.Person_Name COLLATE \"und-x-icu\" ilike '" + prefix +
                                   "' and p.Person_Name >= '" + from + "' and p.Person_Name < '" + from + "\xEF\xBF\xBF' order by d.Doc_ID";
            // PQexec returns once the whole result has arrived, so PQntuples is the full count. An
            // error gives 0 and fails the check below.
            PGresult* r = PQexec(f.pg, sql.constData());
            n = PQntuples(r);
            PQclear(r);
        }
        if (n != kSearchRows)
            state.SkipWithError(("wrong row count " + std::to_string(n)).c_str());
    }
}

// The second argument becomes part of the benchmark's name, as in Open_Layer/SQLite, and can be
// used to filter a run.
BENCHMARK_CAPTURE(Open_Layer, SQLite, Engine::SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Open_Raw, SQLite, Engine::SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Open_Layer, PostgreSQL, Engine::PostgreSQL)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Open_Raw, PostgreSQL, Engine::PostgreSQL)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Save_Layer, SQLite, Engine::SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Save_Raw, SQLite, Engine::SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Save_Layer, PostgreSQL, Engine::PostgreSQL)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Save_Raw, PostgreSQL, Engine::PostgreSQL)->Unit(benchmark::kMillisecond);
// Registered after the saves, so in a full run the searches work on tables that have already
// grown.
BENCHMARK_CAPTURE(Search_Layer, SQLite, Engine::SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search_Raw, SQLite, Engine::SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search_Layer, PostgreSQL, Engine::PostgreSQL)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search_Raw, PostgreSQL, Engine::PostgreSQL)->Unit(benchmark::kMillisecond);

} // namespace
