// The home incomes report over a database of 1,000,000 documents (200,000 home cash receipts
// of two lines, 100,000 sponsorship payments and 50,000 department receipts among them, over
// ten homes and ten years) and 100,000 donors, as the program leaves it (no ANALYZE), run
// from its screen through the launcher:
//   - one home, one year: the click until the first page is on the screen, a click repeated
//     (after one not timed; the median of five) and the first click after the program
//     started ("_FirstClick": the connection opened anew and the login dialog loaded, as the
//     program starts a session, so the engine's page cache, or the server session's
//     catalogs, start empty but for what the login's warm-up planned while the user types,
//     which the benchmark waits for ("warmup_ms": that wait); the screen and the report
//     window made anew; the median of five such starts). "_FirstClick_WarmUpInFlight": the
//     screen opened and clicked at once after the login dialog loaded, its warm-up still
//     running, both timed (a user faster than the warm-up, the worst case: the screen's
//     first reads wait for what is left of it);
//   - all homes and years: the same, then the whole report into a PDF, beside the CSV export
//     of the same rows through the data layer;
// each beside the raw-SQLite floor of the same rows (the first page's rows, or all of them),
// with the peak memory the action took ("peak_MB").
//
// The database is made once and kept in the benchmark's cache folder (FENVARO_BENCH_CACHE,
// else the system's cache folder); each run works on a copy of it.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <vector>

#include "BenchEngine.h"
#include "ClsReport.h"
#include "DocumentsFill.h"
#include "FrmShowReport.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ReportBench.h"
#include "ado/recordset.h"
#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/TestAnswerer.h"
#include "frmRepDarIncome.h"

using namespace fenvaro;
using bench::PeakMemoryMB;
using bench::ResetPeakMemory;
using reports::ClsReport;
using reports::frmRepDarIncome;
using reports::FrmShowReport;

namespace {

const char* const kFill = bench::kDocumentsFill;

bench::ReportDatabase& db() {
  static bench::ReportDatabase d(QStringLiteral("reports-1M"), kFill);
  return d;
}

// The report screen asked for one home and year, or for everything.
void Ask(frmRepDarIncome& f, bool oneHomeAndYear) {
  f.DCombHome.SetText(oneHomeAndYear ? QStringLiteral("دار 3") : QString());
  f.DTPickFrom.SetValue(oneHomeAndYear ? QDate(2020, 1, 1) : QDate());
  f.DTPickTo.SetValue(oneHomeAndYear ? QDate(2020, 12, 31) : QDate());
}

enum class Start { Repeated, AfterTyping, WarmUpInFlight };

// Each click the first after the program started (see above), or the screen has been clicked
// once before.
void FirstPage(benchmark::State& state, bool oneHomeAndYear, Start start = Start::Repeated) {
  const bool first = start != Start::Repeated;
  bench::ReportDatabase& d = db();
  if (!first) {
    auto& f = forms::Form::Instance<frmRepDarIncome>();
    f.Show();
    Ask(f, oneHomeAndYear);
    if (oneHomeAndYear) f.cmdShowIncomeRep_Click();
  }
  double peak = 0;
  int pages = 0;
  std::vector<double> waits;
  for (auto _ : state) {
    state.PauseTiming();
    if (first) {
      bench::CloseWindows();
      FrmShowReport::ForgetClosed();
      waits.push_back(bench::StartSessionAsTheLogin(start == Start::AfterTyping));
    }
    bench::CloseReports();
    ResetPeakMemory();
    if (start == Start::WarmUpInFlight) state.ResumeTiming();
    auto& f = forms::Form::Instance<frmRepDarIncome>();
    if (first) {
      f.Show();
      Ask(f, oneHomeAndYear);
    }
    if (start != Start::WarmUpInFlight) state.ResumeTiming();
    f.cmdShowIncomeRep_Click();
    state.PauseTiming();
    FrmShowReport* shown = bench::ShownReport();
    if (!shown) {
      state.SkipWithError("no report was shown");
      break;
    }
    peak = std::max(peak, bench::PeakMemoryMB());
    pages = shown->VantaViewer1.Viewer().rendered()->pagesLaidOut();
    state.ResumeTiming();
  }
  state.counters["peak_MB"] = peak;
  state.counters["pages_laid_out"] = pages;
  if (start == Start::AfterTyping && !waits.empty()) state.counters["warmup_ms"] = waits.back();
  (void)d;
  bench::CloseWindows();
}

// One click a repetition: the figure is the median of the clicks (the per-repetition times
// are in --benchmark_out).
void BM_HomeYear_FirstPage(benchmark::State& state) { FirstPage(state, true); }
BENCHMARK(BM_HomeYear_FirstPage)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->DisplayAggregatesOnly(true);
void BM_HomeYear_FirstPage_FirstClick(benchmark::State& state) { FirstPage(state, true, Start::AfterTyping); }
BENCHMARK(BM_HomeYear_FirstPage_FirstClick)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);
void BM_HomeYear_FirstPage_FirstClick_WarmUpInFlight(benchmark::State& state) {
  FirstPage(state, true, Start::WarmUpInFlight);
}
BENCHMARK(BM_HomeYear_FirstPage_FirstClick_WarmUpInFlight)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

void BM_AllHomesAndYears_FirstPage(benchmark::State& state) { FirstPage(state, false); }
BENCHMARK(BM_AllHomesAndYears_FirstPage)->Unit(benchmark::kMillisecond)->Iterations(1);

// The whole all-years report into a PDF from the window the click opened.
void BM_AllHomesAndYears_WholePdf(benchmark::State& state) {
  bench::ReportDatabase& d = db();
  auto& f = forms::Form::Instance<frmRepDarIncome>();
  f.Show();
  Ask(f, false);
  bench::CloseReports();
  f.cmdShowIncomeRep_Click();
  FrmShowReport* shown = bench::ShownReport();
  if (!shown) {
    state.SkipWithError("no report was shown");
    return;
  }
  const QString pdf = d.dir.filePath(QStringLiteral("all.pdf"));
  double peak = 0;
  for (auto _ : state) {
    bench::ResetPeakMemory();
    if (!shown->VantaViewer1.Viewer().exportPdf(pdf)) state.SkipWithError("the PDF was not written");
    peak = std::max(peak, bench::PeakMemoryMB());
  }
  state.counters["pages"] = shown->VantaViewer1.Viewer().knownPageCount();
  state.counters["peak_MB"] = peak;
  state.counters["pdf_MB"] = QFileInfo(pdf).size() / 1048576.0;
  bench::CloseWindows();
}
BENCHMARK(BM_AllHomesAndYears_WholePdf)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same rows written as CSV through the data layer: each of the report's columns of each
// row, as text.
void BM_AllHomesAndYears_CsvExport(benchmark::State& state) {
  bench::ReportDatabase& d = db();
  if (d.query.isEmpty()) {
    auto& f = forms::Form::Instance<frmRepDarIncome>();
    Ask(f, false);
    f.cmdShowIncomeRep_Click();
    bench::CloseReports();
  }
  const QStringList columns = {QStringLiteral("Trans_Code"),  QStringLiteral("Trans_Date"), QStringLiteral("Dep_Name"),
                               QStringLiteral("Person_Code"), QStringLiteral("Person_Name"), QStringLiteral("Don_Name"),
                               QStringLiteral("BookNo"),      QStringLiteral("donationmoney"), QStringLiteral("Cur_Name"),
                               QStringLiteral("Emp_Name")};
  const QString csv = d.dir.filePath(QStringLiteral("all.csv"));
  double peak = 0;
  long rows = 0;
  for (auto _ : state) {
    bench::ResetPeakMemory();
    QFile file(csv);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QTextStream out(&file);
    ado::Recordset rs;
    rs.Open(d.query, core::Conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    std::vector<ado::Field> fields;
    for (const QString& c : columns) fields.push_back(rs.Fields(c));
    rows = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++rows) {
      for (size_t i = 0; i < fields.size(); ++i) out << (i ? "," : "") << fields[i].Value().toString();
      out << '\n';
    }
    rs.Close();
    peak = std::max(peak, bench::PeakMemoryMB());
  }
  state.counters["rows"] = rows;
  state.counters["peak_MB"] = peak;
  bench::CloseWindows();
}
BENCHMARK(BM_AllHomesAndYears_CsvExport)->Unit(benchmark::kMillisecond)->Iterations(1);

// The floors: the same rows read through the SQLite library alone, the first page's (21) or
// all of them.
const char* const kHomeYearRaw =
    "SELECT * FROM RptVWEradDar WHERE Trans_Head_ID <> 0 AND Dep_Name = 'دار 3' AND Trans_Date >= '2020-01-01' "
    "AND Trans_Date < '2021-01-01' ORDER BY CAST(Trans_Code AS INTEGER)";
const char* const kAllRaw = "SELECT * FROM RptVWEradDar WHERE Trans_Head_ID <> 0 ORDER BY CAST(Trans_Code AS INTEGER)";

void RawRows(benchmark::State& state, const char* sql, int limit) { bench::RawRows(state, db().raw, sql, limit); }

void BM_Raw_HomeYear_FirstPage(benchmark::State& state) { RawRows(state, kHomeYearRaw, 21); }
BENCHMARK(BM_Raw_HomeYear_FirstPage)->Unit(benchmark::kMillisecond)->Iterations(5);
void BM_Raw_AllHomesAndYears_FirstPage(benchmark::State& state) { RawRows(state, kAllRaw, 21); }
BENCHMARK(BM_Raw_AllHomesAndYears_FirstPage)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_Raw_AllHomesAndYears_AllRows(benchmark::State& state) { RawRows(state, kAllRaw, -1); }
BENCHMARK(BM_Raw_AllHomesAndYears_AllRows)->Unit(benchmark::kMillisecond)->Iterations(1);

// On the server, the floor of the CSV export: the same rows read through the client library
// alone, as the data layer reads a result through (a cursor, a batch at a time).
void BM_Raw_AllHomesAndYears_AllRows_Server(benchmark::State& state) {
  if (!bench::OnServer()) {
    state.SkipWithError("the server's floor: with FENVARO_BENCH_ENGINE=postgres");
    return;
  }
  db();
  long rows = 0;
  for (auto _ : state) {
    try {
      rows = bench::ReadAllOnServer(core::Conn.ConnectionString(), QString::fromUtf8(kAllRaw));
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_Raw_AllHomesAndYears_AllRows_Server)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
