// A report of 100,000 rows: the time to its first painted page beside the time of its
// query alone and the raw SQLite floor of reading the same rows; and PDF export, whose
// time should grow in step with the pages. The rows come in the number order of their
// group's name ("دار 2" before "دار 10"), not in its text order: the group's sort moves them.
#include <ado/ado.h>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "report/Engine.h"

namespace {

// Used for the inserts and for each query except the PDF one, which takes its row count from the
// benchmark argument. The floor and the engine therefore read the same rows.
constexpr int kRows = 100000;

// The field names must match the columns of table t created in Fixture: a detail column whose
// field is not found prints empty cells.
const QByteArray kLayout = R"({"format": "fenvaro-report/1",
  "reportHeader": {"height": 12, "items": [{"type": "title", "rect": [0, 0, 190, 10], "align": "center"}]},
  "groups": [{"field": "Dep_Name", "header": {"height": 7, "items": [{"type": "field", "field": "Dep_Name", "rect": [0, 0, 100, 7]}]},
              "footer": {"height": 7, "items": [{"type": "sum", "field": "Amount", "rect": [0, 0, 60, 7]}]}}],
  "detail": {"rowHeight": 6, "columns": [{"header": "الاسم", "field": "Person_Name", "width": 70},
    {"header": "التاريخ", "field": "Trans_Date", "format": "date", "width": 40},
    {"header": "المبلغ", "field": "Amount", "format": "money", "total": "sum"}]},
  "pageFooter": {"height": 8, "items": [{"type": "pageNumber", "text": "صفحة %1 من %2", "rect": [0, 0, 190, 8], "align": "center"}]}})";

// Members are destroyed in reverse order, so conn goes before dir removes the folder holding its
// database.
struct Fixture {
  QTemporaryDir dir;
  QString db, layout;
  ado::Connection conn;
  Fixture() {
    // QApplication keeps references to argc and argv for its whole life, so they are static rather
    // than locals of the constructor.
    static int argc = 1;
    static char name[] = "report_bench";
    static char* argv[] = {name, nullptr};
    // The application must exist before the font and text work below.
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
    db = dir.filePath(QStringLiteral("bench.db"));
    layout = dir.filePath(QStringLiteral("Bench.rpt"));
    QFile f(layout);
    f.open(QIODevice::WriteOnly);
    f.write(kLayout);
    f.close();
    sqlite3* h = nullptr;
    sqlite3_open(db.toUtf8().constData(), &h);
    // One transaction spans all the inserts; without it SQLite would commit each row separately.
    sqlite3_exec(h,
                 "create table t (Dep_Name nvarchar(50), Person_Name nvarchar(50), Trans_Date datetime, Amount money);"
                 "begin;", nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(h, "insert into t values (?, ?, ?, ?)", -1, &ins, nullptr);
    for (int i = 0; i < kRows; ++i) {
      // Integer division gives 20 groups of 5,000 rows: row 4,999 is in group 0, row 5,000 in
      // group 1 and row 99,999 in group 19.
      const std::string dep = "دار " + std::to_string(i / 5000), person = "متبرع " + std::to_string(i);
      // SQLITE_TRANSIENT makes SQLite copy the text, since both strings die at the end of this
      // pass; the literal date below outlives the statement and needs no copy.
      sqlite3_bind_text(ins, 1, dep.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(ins, 2, person.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(ins, 3, "2010-05-01 00:00:00", -1, SQLITE_STATIC);
      // Amounts run from 10.25 to 109.25 and repeat every 100 rows, so a full group sums to 50 *
      // (1025 + 4950) = 298,750. Quarters are exact in binary.
      sqlite3_bind_double(ins, 4, 10.25 + i % 100);
      sqlite3_step(ins);
      // A stepped statement must be reset before it takes new bindings.
      sqlite3_reset(ins);
    }
    // sqlite3_close refuses to close a connection that still has an unfinalized statement.
    sqlite3_finalize(ins);
    sqlite3_exec(h, "commit;", nullptr, nullptr, nullptr);
    sqlite3_close(h);
    conn.Open(QStringLiteral("Provider=SQLite;Data Source=") + db);
    // The fonts are found and loaded once per program, not once per report.
    QImage warm(200, 200, QImage::Format_RGB32);
    // Declared after the image, so the painter ends before the image it draws on is destroyed.
    QPainter p(&warm);
    p.setFont(QFont(QStringLiteral("Noto Sans Arabic")));
    p.drawText(10, 50, QStringLiteral("تقرير 123"));
  }
};

// Built on the first call and shared from then on. The benchmarks call it before their timed
// loops, so filling the database is not measured.
Fixture& fx() {
  static Fixture f;
  return f;
}

// The fresh table numbers its rows from 1 in insertion order, so a limit of 16,000 takes groups 0
// to 2 whole and the first 1,000 rows of group 3.
QString query(int rows) { return QStringLiteral("select * from t where rowid <= %1").arg(rows); }

void BM_RawSqliteFloor(benchmark::State& state) {
  Fixture& f = fx();
  sqlite3* h = nullptr;
  sqlite3_open(f.db.toUtf8().constData(), &h);
  sqlite3_exec(h, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);  // as the data layer's connection
  for (auto _ : state) {
    sqlite3_stmt* s = nullptr;
    // Prepared inside the loop, so compiling the query counts towards the floor.
    sqlite3_prepare_v2(h, query(kRows).toUtf8().constData(), -1, &s, nullptr);
    double sum = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
      // Fetching the values puts their conversion to text into the floor, not just the stepping.
      benchmark::DoNotOptimize(sqlite3_column_text(s, 0));
      benchmark::DoNotOptimize(sqlite3_column_text(s, 1));
      benchmark::DoNotOptimize(sqlite3_column_text(s, 2));
      sum += sqlite3_column_double(s, 3);
    }
    sqlite3_finalize(s);
    benchmark::DoNotOptimize(sum);
  }
  sqlite3_close(h);
  state.counters["rows"] = kRows;
}
BENCHMARK(BM_RawSqliteFloor)->Unit(benchmark::kMillisecond);

void BM_QueryAlone(benchmark::State& state) {
  Fixture& f = fx();
  for (auto _ : state) {
    ado::Recordset rs;
    rs.Open(query(kRows), f.conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    // Asked for inside the timed part, so whatever finding the total costs is included.
    benchmark::DoNotOptimize(rs.RecordCount());
    rs.Close();
  }
  state.counters["rows"] = kRows;
}
BENCHMARK(BM_QueryAlone)->Unit(benchmark::kMillisecond);

// The query, the rows handed to the report, the first page laid out and painted.
void BM_QueryToFirstPage(benchmark::State& state) {
  Fixture& f = fx();
  int pages = 0;
  for (auto _ : state) {
    ado::Recordset rs;
    rs.Open(query(kRows), f.conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    auto rep = report::EngineApplication().OpenReport(f.layout);
    rep->Database().SetDataSource(rs);
    // Closing is allowed here because SnapshotOf reads through its own cloned cursor. For this
    // read-only result the cells are still undecoded and are fetched as the report asks for them.
    rs.Close();
    auto r = rep->Render();
    // The page size is in points and the image has 1.5 pixels to a point, matching the painter's
    // scale below: 600 points become 900 pixels.
    QImage img((r->pageSize() * 1.5).toSize(), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.scale(1.5, 1.5);
    r->paintPage(p, 0);
    // Counting the pages takes the layout to its end, far beyond the first page, so it is kept out
    // of the time.
    state.PauseTiming();
    pages = r->pageCount();
    state.ResumeTiming();
  }
  state.counters["rows"] = kRows;
  state.counters["pages"] = pages;
}
BENCHMARK(BM_QueryToFirstPage)->Unit(benchmark::kMillisecond);

// The rows taken, then every page laid out.
void BM_RowsTaken(benchmark::State& state) {
  Fixture& f = fx();
  ado::Recordset rs;
  rs.Open(query(kRows), f.conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
  for (auto _ : state) {
    // SnapshotOf starts at the current row, so the cursor goes back to the first. On the read-only
    // path it sets up readers over a clone and copies no cells.
    rs.MoveFirst();
    benchmark::DoNotOptimize(report::SnapshotOf(rs).rowCount());
  }
}
BENCHMARK(BM_RowsTaken)->Unit(benchmark::kMillisecond);

void BM_PagesLaidOut(benchmark::State& state) {
  Fixture& f = fx();
  ado::Recordset rs;
  rs.Open(query(kRows), f.conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
  auto rep = report::EngineApplication().OpenReport(f.layout);
  rep->Database().SetDataSource(rs);
  // Each pass calls Render anew on the same data; the query and the opening of the layout stay
  // outside the time.
  for (auto _ : state) benchmark::DoNotOptimize(rep->Render()->pageCount());
}
BENCHMARK(BM_PagesLaidOut)->Unit(benchmark::kMillisecond);

void BM_FirstPagePainted(benchmark::State& state) {
  Fixture& f = fx();
  ado::Recordset rs;
  rs.Open(query(kRows), f.conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
  auto rep = report::EngineApplication().OpenReport(f.layout);
  rep->Database().SetDataSource(rs);
  // Rendered once before the loop, so the passes repaint page 0 of one result.
  auto r = rep->Render();
  for (auto _ : state) {
    QImage img((r->pageSize() * 1.5).toSize(), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.scale(1.5, 1.5);
    r->paintPage(p, 0);
  }
}
BENCHMARK(BM_FirstPagePainted)->Unit(benchmark::kMillisecond);

// Every page into a PDF: the time per page should stay flat as the pages grow.
void BM_PdfOfAllPages(benchmark::State& state) {
  Fixture& f = fx();
  ado::Recordset rs;
  rs.Open(query(static_cast<int>(state.range(0))), f.conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
  auto rep = report::EngineApplication().OpenReport(f.layout);
  rep->Database().SetDataSource(rs);
  auto r = rep->Render();
  for (auto _ : state) {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QPdfWriter writer(&out);
    // Points again, the unit of the laid-out page; zero margins leave the whole page to paint on.
    writer.setPageSize(QPageSize(r->pageSize(), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(300);
    r->paintAll(writer);
    benchmark::DoNotOptimize(out.size());
  }
  // The per_page counter below multiplies the pages by the iterations, divides by the time and
  // inverts: 50 pages over 10 iterations in 2 s is 250 pages a second, or 4 ms a page.
  state.counters["pages"] = r->pageCount();
  // Seconds per page, shown with its unit prefix (m for milliseconds).
  state.counters["per_page"] = benchmark::Counter(r->pageCount(), benchmark::Counter::kIsIterationInvariantRate |
                                                                      benchmark::Counter::kInvert);
}
// Each step has four times the rows of the one before, so growth out of proportion shows in
// per_page.
BENCHMARK(BM_PdfOfAllPages)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

}  // namespace
