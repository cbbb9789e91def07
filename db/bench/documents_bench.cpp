// The screens' data work on a database of full size, each action beside the raw engine doing
// the same work with the same SQL (in the engine's own dialect where the program's differs).
// Sizes: 10,000 and 1,000,000 documents (about 3 money lines each; a tenth as many persons);
// FENVARO_BENCH_HUGE=1 adds 10,000,000. Each database is made once and kept in the build
// folder (bench-cache/).

#include <ado/ado.h>
#include <ado/provider.h>
#include <ado/testing.h>
#include <ModDataBase.h>
#include <PersonNames.h>
#include <db/database.h>

#include "BenchEngine.h"
#include <tsql.h>
#include <report/Engine.h>
#include <report/ReportRenderer.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <thread>

namespace {

// The most heap an action held beyond what was in use when the run began, seen at the points
// where its results are all in hand (a recordset open and read, a statement stepped through).
std::size_t g_base = 0, g_peak = 0;

std::size_t heapInUse()
{
    return mallinfo2().uordblks;
}

void notePeak()
{
    g_peak = std::max(g_peak, heapInUse());
}

class PeakMemory {
public:
    PeakMemory() { g_base = g_peak = heapInUse(); }
    void report(benchmark::State& state) const
    {
        state.counters["peak_MB"] = static_cast<double>(g_peak > g_base ? g_peak - g_base : 0) / (1024.0 * 1024.0);
    }
};

struct Database {
    int docs = 0;
    QString path;
    ado::Connection conn;
    sqlite3* raw = nullptr;
    long long lastJournal = 0;
    // The saves' entries are kept in the file from run to run: each takes the number after
    // the highest one there, as a journal number stands once in its month.
    long long lastSaved = -1;
    QString nextSavedNumber()
    {
        if (lastSaved < 0)
            lastSaved = conn.Execute(QStringLiteral("select max(cast(DailyCode as int)) from tblTransHeaders "
                                                    "where Trans_Type=13 and Trans_Date='2030-01-01'"))
                            .Fields(0).Value().toLongLong();
        return QString::number(++lastSaved);
    }
    // The raw save's statements, prepared on this database's own connection.
    sqlite3_stmt* rawHead = nullptr;
    sqlite3_stmt* rawLine = nullptr;
};

void script(ado::Connection& c, const QString& sql) { c.ExecuteScript(sql); }

// Documents cycle through ten kinds: three of four journal entries (13, 13, 16) and one
// each of receipts and vouchers of other kinds, none that lowers a store's stock (a store's
// issue names its store, which this database has none of); dates run over eleven years.
void generate(const QString& path, int docs)
{
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    {
        ado::Connection c;
        c.Open(QStringLiteral("Provider=SQLite;Data Source=") + part);
        db::prepare(c);
        const int persons = std::max(100, docs / 10);
        // The fill is one transaction: a cache that holds the whole database (about 1.1 GB a
        // million documents; the size in KiB, 1.2 a document) keeps its index inserts from
        // reading pages back from the disk. The engine reads the size as a 32-bit number: a
        // larger one is no size it keeps (ten million documents at 1,200 KiB each left the
        // fill reading its pages back for hours).
        c.Execute(QStringLiteral("PRAGMA cache_size=-%1").arg(std::max(32768LL, static_cast<long long>(docs) * 6 / 5)));
        c.BeginTrans();
        script(c, QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO tblSuppClientDonator (Person_ID, Person_Code, Person_Name) "
            "SELECT 1000 + i, 'P' || i, 'محمد عبد الله ' || i FROM n;").arg(persons));
        script(c, QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Person_ID, DailyCode, MoneyType, Donation_Money, HeadNotes) "
            "SELECT CAST(i / 10 AS TEXT), date('2005-01-01', '+' || (i * 4000 / %1) || ' days'), "
            "  CASE i % 10 WHEN 0 THEN 13 WHEN 1 THEN 13 WHEN 2 THEN 16 WHEN 3 THEN 3 WHEN 4 THEN 0 WHEN 5 THEN 1 "
            "    WHEN 6 THEN 12 WHEN 7 THEN 5 WHEN 8 THEN 4 ELSE 20 END, "
            "  1001 + i % %2, CAST(i AS TEXT), i % 3, (i % 1000) + 0.25, 'مستند ' || i FROM n;").arg(docs).arg(persons));
        script(c, QStringLiteral(
            "CREATE TEMP TABLE acc (k INTEGER PRIMARY KEY, Acc_ID INTEGER);"
            "INSERT INTO acc (Acc_ID) SELECT Acc_ID FROM tblAccounts;"
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1 - 1) "
            "INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Notes) "
            "SELECT h.Trans_Head_ID, (SELECT Acc_ID FROM acc WHERE k = 1 + (n.i % (SELECT count(*) FROM acc))), n.i % 2, "
            "  (n.i % 500) + 0.5, 'سطر ' || n.i "
            "FROM n JOIN tblTransHeaders h ON h.Trans_Head_ID = 1 + n.i / 3;"
            "INSERT INTO tblDetailsDest (Trans_Header_ID) SELECT Trans_Head_ID FROM tblTransHeaders WHERE Trans_Type NOT IN (13, 16);"
            "DROP TABLE acc;").arg(docs * 3));
        c.CommitTrans();
        c.Close();
    }
    QFile::remove(path);
    QFile::rename(part, path);
}

Database& database(int docs)
{
    static std::map<int, std::unique_ptr<Database>> made;
    auto& slot = made[docs];
    if (slot)
        return *slot;
    slot = std::make_unique<Database>();
    Database& d = *slot;
    d.docs = docs;
    QDir().mkpath(QStringLiteral(FENVARO_BENCH_CACHE));
    d.path = QStringLiteral(FENVARO_BENCH_CACHE "/documents-%1.db").arg(docs);
    if (!QFileInfo::exists(d.path)) {
        std::fprintf(stderr, "making the database of %d documents (once)...\n", docs);
        generate(d.path, docs);
    }
    // On the server the layer works on a copy of the file's rows; the raw engine reads the file.
    d.conn.Open(fenvaro::bench::OnServer() ? fenvaro::bench::ProgramConnection(d.path, QStringLiteral("documents-%1").arg(docs))
                                           : QStringLiteral("Provider=SQLite;Data Source=") + d.path);
    db::prepare(d.conn);
    sqlite3_open_v2(d.path.toUtf8().constData(), &d.raw, SQLITE_OPEN_READWRITE, nullptr);
    ado::tsql::registerFunctions(d.raw); // the collation and LIKE the tables are declared with
    // As the program's connection: its triggers' temporary tables in memory.
    sqlite3_exec(d.raw, "PRAGMA foreign_keys=ON; PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
    d.lastJournal = d.conn.Execute(QStringLiteral("select max(Trans_Head_ID) from tblTransHeaders where Trans_Type=13"))
                        .Fields(0).Value().toLongLong();
    return d;
}

// ---- the two ways of doing the work ----------------------------------------------------------

// Reads every value of every row of a statement, as a client of the engine would.
long long rawRead(sqlite3* db, const QString& sql, int limit = -1)
{
    sqlite3_stmt* st = nullptr;
    const QByteArray u = sql.toUtf8();
    if (sqlite3_prepare_v2(db, u.constData(), static_cast<int>(u.size()), &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "raw: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
    long long rows = 0, sum = 0;
    const int n = sqlite3_column_count(st);
    while ((limit < 0 || rows < limit) && sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER: sum += sqlite3_column_int64(st, i); break;
            case SQLITE_FLOAT: sum += static_cast<long long>(sqlite3_column_double(st, i)); break;
            case SQLITE_TEXT: sum += sqlite3_column_bytes(st, i); benchmark::DoNotOptimize(sqlite3_column_text(st, i)); break;
            default: break;
            }
        }
        ++rows;
    }
    notePeak();
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(sum);
    return rows;
}

// Opens a recordset the way the screens do and reads its first row (what a screen shows), or
// every row; the screens do not ask how many rows there are when they open.
long long layerOpen(ado::Connection& c, const QString& sql, bool readAll = false)
{
    ado::Recordset rs;
    rs.Open(sql, c, ado::adOpenKeyset, ado::adLockReadOnly);
    long long sum = 0, rows = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        for (int i = 0; i < rs.Fields().Count(); ++i)
            sum += rs.Fields(i).Value().isNull() ? 0 : 1;
        ++rows;
        if (!readAll)
            break;
    }
    notePeak();
    benchmark::DoNotOptimize(sum);
    return rows;
}

int docsOf(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

template <class F>
void measure(benchmark::State& state, F&& action)
{
    Database& d = database(docsOf(state));
    const PeakMemory peak;
    for (auto _ : state)
        action(d);
    peak.report(state);
}

// ---- the journal (FrmDaily and its search) ---------------------------------------------------

const QString kJournal = QStringLiteral("select  * from tblTransHeaders where (Trans_Type=13 or Trans_Type=16) ");

QString lastEntry()
{
    return kJournal + QStringLiteral(" and  Trans_Head_ID=(select max(Trans_Head_ID) from tblTransHeaders where Trans_Type=13 or Trans_Type=16)");
}
QString nextEntry(long long id)
{
    return kJournal + QStringLiteral(" and  Trans_Head_ID=(select min(Trans_Head_ID) from tblTransHeaders where (Trans_Type=13 or Trans_Type=16)  and Trans_Head_ID>%1)").arg(id);
}
QString entryLines(long long id) { return QStringLiteral("select * from VWFreeDaily where Trans_Head_ID=%1").arg(id); }

void Journal_Open_Layer(benchmark::State& s)
{
    measure(s, [](Database& d) { layerOpen(d.conn, lastEntry()); layerOpen(d.conn, entryLines(d.lastJournal), true); });
}
void Journal_Open_Raw(benchmark::State& s)
{
    measure(s, [](Database& d) { rawRead(d.raw, lastEntry()); rawRead(d.raw, entryLines(d.lastJournal)); });
}

void Journal_Browse_Layer(benchmark::State& s)
{
    measure(s, [](Database& d) { layerOpen(d.conn, nextEntry(d.lastJournal / 2)); layerOpen(d.conn, entryLines(d.lastJournal / 2), true); });
}
void Journal_Browse_Raw(benchmark::State& s)
{
    measure(s, [](Database& d) { rawRead(d.raw, nextEntry(d.lastJournal / 2)); rawRead(d.raw, entryLines(d.lastJournal / 2)); });
}

// New: the next number of the month.
void Journal_New_Layer(benchmark::State& s)
{
    measure(s, [](Database& d) {
        layerOpen(d.conn, QStringLiteral("select max(Trans_Code) as Trans_Code from VWFreeDaily where  Acc_Name like N'%الإدارة%' "
                                         "and month(trans_date)='5' and year(trans_date)='2010'"));
    });
}
void Journal_New_Raw(benchmark::State& s)
{
    measure(s, [](Database& d) {
        rawRead(d.raw, QStringLiteral("select max(Trans_Code) as Trans_Code from VWFreeDaily where  Acc_Name like '%الإدارة%' "
                                      "and trans_date >= '2010-05-01' and trans_date < '2010-06-01'"));
    });
}

QString searchBy(const QString& filter)
{
    return QStringLiteral("select distinct * from VWTransHeaderDaily where  Trans_Head_ID<>0 ") + filter;
}
void Journal_SearchNumber_Layer(benchmark::State& s)
{
    measure(s, [](Database& d) { layerOpen(d.conn, searchBy(QStringLiteral(" and Daily_Code  ='%1'").arg(d.lastJournal / 3)), true); });
}
void Journal_SearchNumber_Raw(benchmark::State& s)
{
    measure(s, [](Database& d) { rawRead(d.raw, searchBy(QStringLiteral(" and Daily_Code  ='%1'").arg(d.lastJournal / 3))); });
}
void Journal_SearchContained_Layer(benchmark::State& s)
{
    measure(s, [](Database& d) { layerOpen(d.conn, searchBy(QStringLiteral(" and Daily_Code like N'%12345%'")), true); });
}
void Journal_SearchContained_Raw(benchmark::State& s)
{
    measure(s, [](Database& d) { rawRead(d.raw, searchBy(QStringLiteral(" and Daily_Code like '%12345%'"))); });
}

// Save: a header and ten lines in one transaction, through recordsets as the screen does;
// the raw twin inserts the same rows with prepared statements.
void Journal_Save10_Layer(benchmark::State& s)
{
    measure(s, [](Database& d) {
        d.conn.BeginTrans();
        ado::Recordset h;
        h.Open(kJournal + QStringLiteral(" and Trans_Head_ID=0"), d.conn, ado::adOpenKeyset, ado::adLockOptimistic);
        h.AddNew();
        h("Trans_Type") = vb::Variant(13);
        const QString number = d.nextSavedNumber();
        h("Trans_Code") = vb::Variant(number);
        h("Trans_Date") = vb::Variant(QStringLiteral("2030-01-01")); // away from the months searched
        h("DailyCode") = vb::Variant(number);
        h("MoneyType") = vb::Variant(0);
        h.Update();
        const vb::Variant id = h("Trans_Head_ID").Value();
        ado::Recordset lines;
        lines.Open(QStringLiteral("select top (1) * from tblTransDetailsMoney"), d.conn, ado::adOpenKeyset, ado::adLockOptimistic);
        for (int i = 0; i < 10; ++i) {
            lines.AddNew();
            lines("Trans_Header_ID") = id;
            lines("Acc_Type") = vb::Variant(i % 2);
            lines("Donation_Money") = vb::Variant(vb::Currency::fromScaled(1002500));
            lines("Notes") = vb::Variant(QStringLiteral("سطر"));
            lines.Update();
        }
        d.conn.CommitTrans();
    });
}
void Journal_Save10_Raw(benchmark::State& s)
{
    measure(s, [](Database& d) {
        if (!d.rawHead) {
            sqlite3_prepare_v2(d.raw, "INSERT INTO tblTransHeaders (Trans_Type, Trans_Code, Trans_Date, DailyCode, MoneyType) VALUES (13, ?, ?, ?, 0)", -1, &d.rawHead, nullptr);
            sqlite3_prepare_v2(d.raw, "INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Acc_Type, Donation_Money, Notes) VALUES (?, ?, ?, ?)", -1, &d.rawLine, nullptr);
        }
        sqlite3_stmt* head = d.rawHead;
        sqlite3_stmt* line = d.rawLine;
        const std::string number = d.nextSavedNumber().toStdString();
        sqlite3_exec(d.raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_text(head, 1, number.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(head, 2, "2030-01-01", -1, SQLITE_STATIC);
        sqlite3_bind_text(head, 3, number.c_str(), -1, SQLITE_TRANSIENT);
        // A refused header would leave the lines on another document's key: the run stops.
        if (sqlite3_step(head) != SQLITE_DONE) {
            fprintf(stderr, "the raw journal save was refused: %s\n", sqlite3_errmsg(d.raw));
            std::abort();
        }
        sqlite3_reset(head);
        const sqlite3_int64 id = sqlite3_last_insert_rowid(d.raw);
        for (int i = 0; i < 10; ++i) {
            sqlite3_bind_int64(line, 1, id);
            sqlite3_bind_int(line, 2, i % 2);
            sqlite3_bind_double(line, 3, 100.25);
            sqlite3_bind_text(line, 4, "سطر", -1, SQLITE_STATIC);
            if (sqlite3_step(line) != SQLITE_DONE) {
                fprintf(stderr, "the raw journal line was refused: %s\n", sqlite3_errmsg(d.raw));
                std::abort();
            }
            sqlite3_reset(line);
        }
        sqlite3_exec(d.raw, "COMMIT", nullptr, nullptr, nullptr);
    });
}

// ---- documents through VWTransactions --------------------------------------------------------

void Documents_OpenKind_Layer(benchmark::State& s)
{
    measure(s, [](Database& d) { layerOpen(d.conn, QStringLiteral("select * from VWTransactions where Trans_Type=3")); });
}
void Documents_OpenKind_Raw(benchmark::State& s)
{
    measure(s, [](Database& d) { rawRead(d.raw, QStringLiteral("select * from VWTransactions where Trans_Type=3")); });
}
// The same kind opened and counted (RecordCount: every key of the kind read); the raw twin
// reads every row's key.
void Documents_OpenKindCount_Layer(benchmark::State& s)
{
    measure(s, [](Database& d) {
        ado::Recordset rs;
        rs.Open(QStringLiteral("select * from VWTransactions where Trans_Type=3"), d.conn, ado::adOpenKeyset, ado::adLockReadOnly);
        benchmark::DoNotOptimize(rs.RecordCount());
        notePeak();
    });
}
void Documents_OpenKindCount_Raw(benchmark::State& s)
{
    measure(s, [](Database& d) {
        rawRead(d.raw, QStringLiteral("select Trans_Head_ID, Trans_Details_ID_Money, Details_Dest_ID, Details_Dep_ID, Trans_Details_ID_Item "
                                      "from VWTransactions where Trans_Type=3"));
    });
}
void Documents_ShowOne_Layer(benchmark::State& s)
{
    measure(s, [](Database& d) { layerOpen(d.conn, QStringLiteral("select * from VWTransactions where Trans_Head_ID=%1").arg(d.docs / 2 + 4), true); });
}
void Documents_ShowOne_Raw(benchmark::State& s)
{
    measure(s, [](Database& d) { rawRead(d.raw, QStringLiteral("select * from VWTransactions where Trans_Head_ID=%1").arg(d.docs / 2 + 4)); });
}
void Documents_KindOfAMonth_Layer(benchmark::State& s)
{
    measure(s, [](Database& d) {
        layerOpen(d.conn, QStringLiteral("select * from tblTransHeaders where Trans_Type=3 and month(Trans_Date)=5 and year(Trans_Date)=2010"), true);
    });
}
void Documents_KindOfAMonth_Raw(benchmark::State& s)
{
    measure(s, [](Database& d) {
        rawRead(d.raw, QStringLiteral("select * from tblTransHeaders where Trans_Type=3 and Trans_Date >= '2010-05-01' and Trans_Date < '2010-06-01'"));
    });
}

// ---- persons, accounts and the organisation --------------------------------------------------

void Persons_SearchCode_Layer(benchmark::State& s)
{
    measure(s, [](Database& d) { layerOpen(d.conn, QStringLiteral("select * from tblSuppClientDonator where Person_Code='P%1'").arg(d.docs / 20), true); });
}
void Persons_SearchCode_Raw(benchmark::State& s)
{
    measure(s, [](Database& d) { rawRead(d.raw, QStringLiteral("select * from tblSuppClientDonator where Person_Code='P%1'").arg(d.docs / 20)); });
}
// The persons' search by a part of the name, as the search screen writes it (without its home,
// which the persons here have none of): the persons found through the index of the names'
// letters, then compared with LIKE. The raw twin runs the same statement.
QString personsNamed(const QString& part)
{
    return QStringLiteral("select * from tblSuppClientDonator where KfalaValue is null and  Person_ID<> 0 and ") +
           fenvaro::core::PersonNameHolds(QStringLiteral("Person_ID"), part);
}
void Persons_SearchName_Layer(benchmark::State& s)
{
    measure(s, [](Database& d) { layerOpen(d.conn, personsNamed(QStringLiteral("الله 4321")), true); });
}
void Persons_SearchName_Raw(benchmark::State& s)
{
    measure(s, [](Database& d) { rawRead(d.raw, personsNamed(QStringLiteral("الله 4321")).replace(QStringLiteral("N'"), QStringLiteral("'"))); });
}
void Persons_Open_Layer(benchmark::State& s)
{
    measure(s, [](Database& d) { layerOpen(d.conn, QStringLiteral("select * from tblSuppClientDonator")); });
}
void Persons_Open_Raw(benchmark::State& s)
{
    measure(s, [](Database& d) { rawRead(d.raw, QStringLiteral("select * from tblSuppClientDonator")); });
}
void Accounts_Tree_Layer(benchmark::State& s)
{
    measure(s, [](Database& d) { layerOpen(d.conn, QStringLiteral("select * from tblAccounts order by Acc_Code"), true); });
}
void Accounts_Tree_Raw(benchmark::State& s)
{
    measure(s, [](Database& d) { rawRead(d.raw, QStringLiteral("select * from tblAccounts order by Acc_Code")); });
}
void Organisation_Open_Layer(benchmark::State& s)
{
    measure(s, [](Database& d) {
        layerOpen(d.conn, QStringLiteral("select * from tblDepartment"), true);
        layerOpen(d.conn, QStringLiteral("select * from tblEmployees where Emp_Name like N'%محمد%'"), true);
    });
}
void Organisation_Open_Raw(benchmark::State& s)
{
    measure(s, [](Database& d) {
        rawRead(d.raw, QStringLiteral("select * from tblDepartment"));
        rawRead(d.raw, QStringLiteral("select * from tblEmployees where Emp_Name like '%محمد%'"));
    });
}

// ---- 10,000 rows read whole ------------------------------------------------------------------

const QString kTenThousand = QStringLiteral("select * from tblTransHeaders where Trans_Head_ID <= 10000");
void Read10000_Layer(benchmark::State& s)
{
    measure(s, [](Database& d) { layerOpen(d.conn, kTenThousand, true); });
}
void Read10000_ClientCursor_Layer(benchmark::State& s)
{
    measure(s, [](Database& d) {
        ado::Recordset rs;
        rs.setCursorLocation(ado::adUseClient);
        rs.Open(kTenThousand, d.conn, ado::adOpenStatic, ado::adLockReadOnly);
        notePeak();
        benchmark::DoNotOptimize(rs.RecordCount());
    });
}
// Read through once, as a report or an export reads: forward-only and read-only.
void Read10000_ForwardOnly_Layer(benchmark::State& s)
{
    measure(s, [](Database& d) {
        ado::Recordset rs;
        rs.Open(kTenThousand, d.conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
        long long sum = 0;
        for (; !rs.Eof(); rs.MoveNext())
            for (int i = 0; i < rs.Fields().Count(); ++i)
                sum += rs.Fields(i).Value().isNull() ? 0 : 1;
        notePeak();
        benchmark::DoNotOptimize(sum);
    });
}
void Read10000_Raw(benchmark::State& s)
{
    measure(s, [](Database& d) { rawRead(d.raw, kTenThousand); });
}

// ---- the ledger reports (account balances, trial balance, journal of a month) ---------------

// The first page of a report laid out from its shipped layout and the recordset's rows.
QStringList firstPage(const char* layout, const ado::Recordset& rows)
{
    static int argc = 1;
    static char name[] = "documents_bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
    auto rep = report::EngineApplication().OpenReport(QStringLiteral(FENVARO_REPORT_FILES "/") + QString::fromLatin1(layout));
    rep->Database().SetDataSource(rows);
    const auto shown = rep->Render();
    notePeak();
    return shown->pageTexts(0);
}

// A fiscal year's balances: the procedure, then the report's query and its first page.
void Ledger_BalancesOfAYear_Layer(benchmark::State& s)
{
    measure(s, [](Database& d) {
        d.conn.Execute(QStringLiteral("exec ColectBalanceReviewData '2010-07-01','2010-07-01','2011-06-30'"));
        ado::Recordset rs;
        rs.Open(QStringLiteral("select * from RptVWAccountBalance1   Where AccCode is not null "), d.conn);
        benchmark::DoNotOptimize(firstPage("RptVwAccountRasied.rpt", rs));
    });
}
// The same figures read straight from the journal's sums per account and month: each
// account's opening and period sums.
void Ledger_BalancesOfAYear_Raw(benchmark::State& s)
{
    measure(s, [](Database& d) {
        rawRead(d.raw, QStringLiteral(
            "SELECT p.Acc_Code, p.Acc_Name, SUM(l.fd), SUM(l.fc), SUM(l.sd), SUM(l.sc) FROM tblAccounts p JOIN ("
            "SELECT a.Acc_Code AS Acc_Code, "
            "SUM(CASE WHEN s.MoneyType = 2 THEN s.DebitUnits ELSE 0 END) / 10000.0 AS fd, "
            "SUM(CASE WHEN s.MoneyType = 2 THEN s.CreditUnits ELSE 0 END) / 10000.0 AS fc, "
            "SUM(CASE WHEN s.MoneyType IN (0, 1) THEN s.DebitUnits ELSE 0 END) / 10000.0 AS sd, "
            "SUM(CASE WHEN s.MoneyType IN (0, 1) THEN s.CreditUnits ELSE 0 END) / 10000.0 AS sc "
            "FROM tblMoneySums s JOIN tblAccounts a ON a.Acc_ID = s.Acc_ID WHERE s.Trans_Type IN (13, 16) "
            "AND s.YearMonth >= '2010-07' AND s.YearMonth < '2011-07' GROUP BY a.Acc_Code) l "
            "ON substr(l.Acc_Code, 1, length(p.Acc_Code)) = p.Acc_Code GROUP BY p.Acc_Code, p.Acc_Name"));
    });
}

// A year's trial balance and balance sheet to their first pages.
void Ledger_TrialBalanceOfAYear_Layer(benchmark::State& s)
{
    measure(s, [](Database& d) {
        ado::Recordset rs;
        rs.Open(QStringLiteral("select * from VWRevBalance2 Where AccntYear=2010"), d.conn);
        benchmark::DoNotOptimize(firstPage("RevissionBalance.rpt", rs));
    });
}
void Ledger_TrialBalanceOfAYear_Raw(benchmark::State& s)
{
    measure(s, [](Database& d) { rawRead(d.raw, QStringLiteral("select * from VWRevBalance2 Where AccntYear=2010")); });
}
void Ledger_BalanceSheetOfAYear_Layer(benchmark::State& s)
{
    measure(s, [](Database& d) {
        ado::Recordset rs;
        rs.Open(QStringLiteral("select * from VWBalance Where YDate=2010"), d.conn);
        benchmark::DoNotOptimize(firstPage("BalanceRep.rpt", rs));
    });
}
void Ledger_BalanceSheetOfAYear_Raw(benchmark::State& s)
{
    measure(s, [](Database& d) { rawRead(d.raw, QStringLiteral("select * from VWBalance Where YDate=2010")); });
}

// The journal report of one month (6,975 lines of 2,325 entries) to its first page, every
// page laid out for "page x of y" and the totals; the time to read the rows and the time to
// lay them out are counted apart (open_ms, layout_ms).
void Ledger_JournalOfAMonth_Layer(benchmark::State& s)
{
    double open = 0, layout = 0;
    measure(s, [&](Database& d) {
        QElapsedTimer t;
        t.start();
        ado::Recordset rs;
        rs.Open(QStringLiteral("select * from RptDailyJournal   Where Trans_Header_ID<>0   AND Trans_Date >= "
                               "CONVERT(DATETIME,'2010-03-01') AND  Trans_Date <= CONVERT(DATETIME,'2010-03-31') "
                               "order by dailycode, Trans_Date, Trans_Header_ID, Trans_Details_ID"),
                d.conn);
        open += static_cast<double>(t.nsecsElapsed()) / 1e6;
        t.restart();
        benchmark::DoNotOptimize(firstPage("RepDailyJournal.rpt", rs));
        layout += static_cast<double>(t.nsecsElapsed()) / 1e6;
    });
    s.counters["open_ms"] = benchmark::Counter(open, benchmark::Counter::kAvgIterations);
    s.counters["layout_ms"] = benchmark::Counter(layout, benchmark::Counter::kAvgIterations);
}
void Ledger_JournalOfAMonth_Raw(benchmark::State& s)
{
    measure(s, [](Database& d) {
        rawRead(d.raw, QStringLiteral("select * from RptDailyJournal Where Trans_Header_ID<>0 AND Trans_Date >= "
                                      "'2010-03-01' AND Trans_Date <= '2010-03-31' "
                                      "order by dailycode, Trans_Date, Trans_Header_ID, Trans_Details_ID"));
    });
}

// The ledger statement of one account for a quarter, with its running balance, as the
// statement's screen asks for it: the procedure gathers the quarter's lines and answers the
// figures before it, then the report's query.
void Ledger_StatementOfAQuarter_Layer(benchmark::State& s)
{
    measure(s, [](Database& d) {
        ado::Recordset opening = d.conn.Execute(QStringLiteral("exec ColectAccountStatement N'010201', '2010-07-01', '2010-09-30'"));
        benchmark::DoNotOptimize(opening.Fields(0).Value());
        ado::Recordset rs;
        rs.Open(QStringLiteral("select * from RptOstazAccount3   Where Trans_Header_ID<>0   and convert(varchar,AccCode) "
                               "='010201' AND Trans_Date >= CONVERT(DATETIME,'2010-07-01') AND  Trans_Date <= "
                               "CONVERT(DATETIME,'2010-09-30')"),
                d.conn);
        benchmark::DoNotOptimize(firstPage("RepOstazAccount.rpt", rs));
    });
}
// The same figures straight from the sums of the months before and the quarter's lines.
void Ledger_StatementOfAQuarter_Raw(benchmark::State& s)
{
    measure(s, [](Database& d) {
        rawRead(d.raw, QStringLiteral(
            "select sum(s.DebitUnits), sum(s.CreditUnits) from tblMoneySums s where s.Acc_ID = (select Acc_ID from "
            "tblAccounts where Acc_Code = '010201') and s.Trans_Type in (13, 16) and s.YearMonth <> '' and s.YearMonth < '2010-07'"));
        rawRead(d.raw, QStringLiteral(
            "select h.Trans_Head_ID, h.DailyCode, h.Trans_Date, m.Donation_Money, m.Acc_Type, sum((case when m.Acc_Type = 1 "
            "then m.Donation_Money else 0 end) - (case when m.Acc_Type = 0 then m.Donation_Money else 0 end)) over (order by h.Trans_Date, h.Trans_Head_ID, m.Trans_Details_ID) "
            "from tblTransHeaders h cross join tblTransDetailsMoney m join tblAccounts a on a.Acc_ID = +m.Acc_ID "
            "where m.Trans_Header_ID = h.Trans_Head_ID and h.Trans_Type in (13, 16) and a.Acc_Code = '010201' "
            "and h.Trans_Date >= '2010-07-01' and h.Trans_Date < '2010-10-01'"));
    });
}

// ---- a home's clerk and user 1 at the same ledger reports, a save sent meanwhile (server) ------

// The server as its set-up secures it: the rules of homes and screens (the roles script, run
// by the cluster's superuser), user 1, and the clerk of a home whose own account is 010201 (the
// account of the statement above: a home's custody holds about as many lines), given the
// ledger's reports by user 1. Made on the benchmark's copy once, after the other benchmarks,
// which the rules would slow; answers each one's connection string.
struct Users {
    QString one, clerk;
};
const Users& usersOf(Database& d)
{
    static std::map<int, Users> made;
    if (const auto it = made.find(d.docs); it != made.end())
        return it->second;
    const QString server = d.conn.ConnectionString();
    const auto part = [&](const char* key) {
        return ado::provider::connectionStringValue(server, QString::fromLatin1(key)).toUtf8();
    };
    const QByteArray host = part("Host"), port = part("Port"), name = part("Database"), user = part("User ID");
    const char* keys[] = {"host", "port", "dbname", "user", nullptr};
    const char* values[] = {host.constData(), port.constData(), name.constData(), user.constData(), nullptr};
    PGconn* c = PQconnectdbParams(keys, values, 0);
    PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
    const auto run = [&](const QByteArray& sql) {
        PGresult* r = PQexec(c, sql.constData());
        const ExecStatusType status = PQresultStatus(r);
        PQclear(r);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            std::fprintf(stderr, "securing the benchmark's database: %s\n", PQerrorMessage(c));
            std::abort();
        }
    };
    // The schema's owner, as the set-up makes it: the copy was laid down by the superuser.
    run("DO $o$ DECLARE o text := current_database() || '_owner'; r record; BEGIN "
        "IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = o) THEN EXECUTE format('CREATE ROLE %I', o); END IF; "
        "FOR r IN SELECT c.oid::regclass AS t FROM pg_class c WHERE c.relnamespace = 'public'::regnamespace "
        "AND c.relkind IN ('r', 'p', 'v', 'm') LOOP EXECUTE format('ALTER TABLE %s OWNER TO %I', r.t, o); END LOOP; "
        "FOR r IN SELECT p.oid::regprocedure AS f FROM pg_proc p WHERE p.pronamespace = 'public'::regnamespace LOOP "
        "EXECUTE format('ALTER ROUTINE %s OWNER TO %I', r.f, o); END LOOP; END $o$");
    // The rows a set-up writes, without the triggers that would make the departments' accounts.
    run("SET session_replication_role = replica;"
        "INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type, DarType, Mandatory) VALUES "
        "(1, '060101', 'الادارة الرئيسية', 1, -1, 1), (2, '060102', 'دار الامل', 2, 0, 0) ON CONFLICT DO NOTHING;"
        "UPDATE tblAccounts SET RltedTblID = 'tblDepartment/2' WHERE Acc_Code = '010201';"
        "INSERT INTO tblUsers (User_ID, User_Name, Sec_Level, Dep_ID) VALUES (1, 'المدير', 1, 1), (2, 'موظفة الدار', 3, 2) "
        "ON CONFLICT DO NOTHING;"
        "INSERT INTO tblJunkUsersScreens (User_ID, ScreenID, Log_IN, NewRec, EditRec, DeleteRec, PrintRec, FindRec, Auth_Dep) "
        "VALUES (2, 89, 1, 0, 0, 0, 1, 1, 0), (2, 90, 1, 0, 0, 0, 1, 1, 0), (2, 91, 1, 0, 0, 0, 1, 1, 0);"
        "RESET session_replication_role");
    QFile roles(QStringLiteral(FENVARO_SERVER_ROLES_SQL));
    if (!roles.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no roles script at %s\n", FENVARO_SERVER_ROLES_SQL);
        std::abort();
    }
    run(roles.readAll());
    run("ANALYZE");
    PQfinish(c);
    const auto as = [&](int userId) {
        return fenvaro::core::WithServerLogin(server, QString::fromUtf8(name) + QStringLiteral("_user%1").arg(userId), QString());
    };
    return made[d.docs] = Users{as(1), as(2)};
}

// One report as one user, on a connection of his own that is open already (as at a
// workstation), while user 1 saves a journal entry on another: the save is sent as the report
// starts gathering the journal. Answers the report's time; adds the save's to `saved`.
double reportBesideASave(Database& d, const QString& who, const std::function<void(ado::Connection&)>& report,
                         const QString& gathers, double& saved)
{
    ado::Connection reader, saver;
    reader.Open(who);
    saver.Open(usersOf(d).one);
    const QString number = d.nextSavedNumber();
    std::promise<void> started;
    std::thread save([&, go = started.get_future()]() mutable {
        go.wait();
        QElapsedTimer t;
        t.start();
        try {
            saver.BeginTrans();
            saver.Execute(QStringLiteral("insert into tblTransHeaders (Trans_Type, Trans_Code, Trans_Date, DailyCode, MoneyType) "
                                         "values (13, '%1', '2030-01-01', '%1', 0)").arg(number));
            // A debit and a credit of one account of the administration's.
            saver.Execute(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Notes) "
                                         "select Trans_Head_ID, (select min(Acc_ID) from tblAccounts where RltedTblID is null "
                                         "and Acc_Code <> '010201'), k, 100.25, N'سطر' from tblTransHeaders, "
                                         "(select 0 as k union all select 1) s "
                                         "where Trans_Type = 13 and Trans_Code = '%1' and Trans_Date = '2030-01-01'").arg(number));
            saver.CommitTrans();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "the save failed: %s\n", e.what());
            std::abort();
        }
        saved += static_cast<double>(t.nsecsElapsed()) / 1e6;
    });
    bool sent = false;
    ado::onCommandForTests([&](const QString& text) {
        if (!sent && text.contains(gathers, Qt::CaseInsensitive)) {
            sent = true;
            started.set_value();
        }
    });
    QElapsedTimer t;
    t.start();
    try {
        report(reader);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the report failed: %s\n", e.what());
        std::abort();
    }
    const double took = static_cast<double>(t.nsecsElapsed()) / 1e6;
    ado::onCommandForTests({});
    if (!sent)
        started.set_value();
    save.join();
    reader.Close();
    saver.Close();
    return took;
}

// User 1's report and the clerk's, each with a save meanwhile: their times (one_ms, clerk_ms),
// the clerk's over user 1's (clerk_per_one) and the saves' (save_ms). The raw floor of the same
// report is its _Raw above.
void asUsers(benchmark::State& s, const std::function<void(ado::Connection&)>& report, const QString& gathers)
{
    double one = 0, clerk = 0, saved = 0;
    measure(s, [&](Database& d) {
        const Users& users = usersOf(d);
        one += reportBesideASave(d, users.one, report, gathers, saved);
        clerk += reportBesideASave(d, users.clerk, report, gathers, saved);
    });
    s.counters["one_ms"] = benchmark::Counter(one, benchmark::Counter::kAvgIterations);
    s.counters["clerk_ms"] = benchmark::Counter(clerk, benchmark::Counter::kAvgIterations);
    s.counters["clerk_per_one"] = one > 0 ? clerk / one : 0;
    s.counters["save_ms"] = benchmark::Counter(saved / 2, benchmark::Counter::kAvgIterations);
}
void Ledger_BalancesOfAYear_AsUsers_Layer(benchmark::State& s)
{
    asUsers(s, [](ado::Connection& c) {
        c.Execute(QStringLiteral("exec ColectBalanceReviewData '2010-07-01','2010-07-01','2011-06-30'"));
        ado::Recordset rs;
        rs.Open(QStringLiteral("select * from RptVWAccountBalance1   Where AccCode is not null "), c);
        benchmark::DoNotOptimize(firstPage("RptVwAccountRasied.rpt", rs));
    }, QStringLiteral("INSERT INTO RptAccountBalanceRows"));
}
void Ledger_StatementOfAQuarter_AsUsers_Layer(benchmark::State& s)
{
    asUsers(s, [](ado::Connection& c) {
        ado::Recordset opening = c.Execute(QStringLiteral("exec ColectAccountStatement N'010201', '2010-07-01', '2010-09-30'"));
        benchmark::DoNotOptimize(opening.Fields(0).Value());
        ado::Recordset rs;
        rs.Open(QStringLiteral("select * from RptOstazAccount3   Where Trans_Header_ID<>0   and convert(varchar,AccCode) "
                               "='010201' AND Trans_Date >= CONVERT(DATETIME,'2010-07-01') AND  Trans_Date <= "
                               "CONVERT(DATETIME,'2010-09-30')"),
                c);
        benchmark::DoNotOptimize(firstPage("RepOstazAccount.rpt", rs));
    }, QStringLiteral("INSERT INTO RptStatementRows"));
}

// Sized by the wall clock: on the server most of an action's time is the server's, not this
// process's CPU, and a count sized by CPU ran the program for many minutes.
void sizesAndRuns(benchmark::internal::Benchmark* b)
{
    b->Arg(10000)->Arg(1000000);
    if (qEnvironmentVariableIntValue("FENVARO_BENCH_HUGE") == 1)
        b->Arg(10000000);
    b->Unit(benchmark::kMillisecond)->UseRealTime()->ArgName("docs")->Repetitions(5)->ReportAggregatesOnly(true)
        ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}
// A read is run for half a second before it is timed: the pages of a database the server has
// just copied in are cold, and the few runs the wall clock allows would all count them (the
// next number of a month: 219 ms where a warm read takes 8; a count sized by CPU had made up
// for it with hundreds of runs).
void sizes(benchmark::internal::Benchmark* b)
{
    sizesAndRuns(b);
    b->MinWarmUpTime(0.5);
}
// A save runs a fixed number of times, so that both engines (and the raw twin) add the same rows.
void sizesOfASave(benchmark::internal::Benchmark* b)
{
    sizesAndRuns(b);
    b->Iterations(100);
}

#define PAIR(name) BENCHMARK(name##_Layer)->Apply(sizes); BENCHMARK(name##_Raw)->Apply(sizes)
PAIR(Journal_Open);
PAIR(Journal_New);
PAIR(Journal_Browse);
PAIR(Journal_SearchNumber);
PAIR(Journal_SearchContained);
BENCHMARK(Journal_Save10_Layer)->Apply(sizesOfASave);
BENCHMARK(Journal_Save10_Raw)->Apply(sizesOfASave);
PAIR(Documents_OpenKind);
PAIR(Documents_OpenKindCount);
PAIR(Documents_ShowOne);
PAIR(Documents_KindOfAMonth);
PAIR(Persons_SearchCode);
PAIR(Persons_SearchName);
PAIR(Persons_Open);
PAIR(Accounts_Tree);
PAIR(Organisation_Open);
PAIR(Ledger_BalancesOfAYear);
PAIR(Ledger_TrialBalanceOfAYear);
PAIR(Ledger_BalanceSheetOfAYear);
PAIR(Ledger_JournalOfAMonth);
PAIR(Ledger_StatementOfAQuarter);
BENCHMARK(Read10000_Layer)->Apply(sizes);
BENCHMARK(Read10000_ClientCursor_Layer)->Apply(sizes);
BENCHMARK(Read10000_ForwardOnly_Layer)->Apply(sizes);
BENCHMARK(Read10000_Raw)->Apply(sizes);
// Last: they secure the database as a served one.
const bool kAsUsers = [] {
    if (fenvaro::bench::OnServer()) {
        benchmark::RegisterBenchmark("Ledger_BalancesOfAYear_AsUsers_Layer", Ledger_BalancesOfAYear_AsUsers_Layer)->Apply(sizes);
        benchmark::RegisterBenchmark("Ledger_StatementOfAQuarter_AsUsers_Layer", Ledger_StatementOfAQuarter_AsUsers_Layer)->Apply(sizes);
    }
    return true;
}();

} // namespace
