// Three control and sponsorship reports over a database of 1,000,000 documents and 100,000
// donors (the report benchmarks' documents; a fifth of the donors sponsor, a sponsor's first
// payment of a month pays that month, and a link of each home and year holds one of its
// books), each run from its screen up to the first page on the screen, beside the raw-SQLite
// floor of the same rows:
//   - the receipt numbers 1 to 1,000 that one home never recorded;
//   - the books one home did not link in a year;
//   - the sponsors who owe a month, the search of its screen into the grid.
// Each three times: a click repeated on the screen (after one click not timed; the median of
// five); the first click after the program started ("_FirstClick": its connection opened anew
// and the login dialog loaded, as the program starts a session, so the engine's page cache,
// or the server session's catalogs, start empty but for what the login's warm-up planned
// while the user types, which the benchmark waits for ("warmup_ms": that wait); the screen
// opened anew; the median of five such starts); and the screen opened and clicked at once
// after the login dialog loaded, its warm-up still running, both timed
// ("_FirstClick_WarmUpInFlight": a user faster than the warm-up, the worst case: the
// screen's first reads wait for what is left of it).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <string>

#include "BenchEngine.h"
#include "ClsReport.h"
#include "ControlReportForms.h"
#include "DocumentsFill.h"
#include "FrmShowReport.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "RawEngine.h"
#include "SponsorsDueForms.h"
#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/TestAnswerer.h"

using namespace fenvaro;

namespace {

const std::string kFill = std::string(bench::kDocumentsFill) + R"SQL(
UPDATE tblSuppClientDonator SET KfalaValue = 100, RecordDate = '2015-06-01' WHERE Person_ID % 5 = 0;
INSERT INTO tblTransKfalaMonthDetails (TransHead_ID, KfalaMonth)
SELECT MIN(Trans_Head_ID), SUBSTR(Trans_Date, 1, 8) || '01' FROM tblTransHeaders WHERE Trans_Type = 20
GROUP BY Person_ID, SUBSTR(Trans_Date, 1, 8);
INSERT INTO tblJunkBooksNo (Code_NO, Dep_ID, Book_NO, Book_Value, Junk_Date)
SELECT '1', d.Dep_ID, CAST(1 + (y.y - 2016) * 20 AS TEXT), 1, y.y || '-12-31'
FROM tblDepartment d CROSS JOIN (SELECT DISTINCT CAST(SUBSTR(Trans_Date, 1, 4) AS INTEGER) AS y FROM tblTransHeaders) y
WHERE d.Dep_Type = 2;
)SQL";

struct Database {
  QTemporaryDir dir;
  forms::TestAnswerer answer;
  sqlite3* raw = nullptr;

  Database() {
    forms::EnsureApplication();
    forms::App::SetSettingsFolder(dir.filePath(QStringLiteral("settings")));
    core::AppFolder = core::MakeAppFolder(QCoreApplication::applicationDirPath());
    bench::OpenCopyOfCachedDatabase(QStringLiteral("operations-1M"), kFill.c_str(), path());
    core::CurrentUserID = QStringLiteral("1");
    core::CurrentDepID = QStringLiteral("0");
    core::CurrentSecLevel = QStringLiteral("1");
    raw = bench::OpenRaw(path(), SQLITE_OPEN_READWRITE);
  }
  ~Database() {
    sqlite3_close(raw);
    forms::Form::UnloadAll();
    QCoreApplication::processEvents();
    if (core::Conn.State() == ado::adStateOpen) core::Conn.Close();
  }
  QString path() const { return dir.filePath(QStringLiteral("bench.db")); }
};

Database& db() {
  static Database d;
  return d;
}

bool ReportShown() {
  for (forms::Form* form : forms::Form::OpenForms())
    if (dynamic_cast<reports::FrmShowReport*>(form)) return true;
  return false;
}

void CloseReports() {
  for (forms::Form* form : forms::Form::OpenForms())
    if (dynamic_cast<reports::FrmShowReport*>(form)) form->Unload();
  QCoreApplication::processEvents();
}

// Every window a benchmark opened goes at its end: left for the end of the run, its
// unloading would come after what the windows stand on is gone.
void CloseWindows() {
  forms::Form::UnloadAll();
  QCoreApplication::processEvents();
}

enum class Start { Repeated, AfterTyping, WarmUpInFlight };

// The program started again as far as the engine sees it: no window open, a new session as
// the login starts one; answers the wait for its warm-up (see StartSessionAsTheLogin).
double StartAgain(Start start) {
  CloseWindows();
  reports::FrmShowReport::ForgetClosed();
  return bench::StartSessionAsTheLogin(start == Start::AfterTyping);
}

void NoteWait(benchmark::State& state, Start start, double waited) {
  if (start == Start::AfterTyping) state.counters["warmup_ms"] = waited;
}

// Times one click of a screen's button up to the report on the screen; `ask` sets the
// screen's boxes. Repeated: the screen has been clicked once before. First: the program has
// just started and the screen just opened.
template <class F>
void Click(benchmark::State& state, Start start, const std::function<void(F&)>& ask,
           const std::function<void(F&)>& click) {
  db();
  const bool first = start != Start::Repeated;
  double waited = 0;
  if (!first) {
    auto& f = forms::Form::Instance<F>();
    f.Show();
    ask(f);
    click(f);
  }
  for (auto _ : state) {
    state.PauseTiming();
    if (first) waited = StartAgain(start);
    CloseReports();
    if (start == Start::WarmUpInFlight) state.ResumeTiming();
    auto& f = forms::Form::Instance<F>();
    if (first) {
      f.Show();
      ask(f);
    }
    if (start != Start::WarmUpInFlight) state.ResumeTiming();
    click(f);
    state.PauseTiming();
    if (!ReportShown()) {
      state.SkipWithError("no report was shown");
      break;
    }
    state.ResumeTiming();
  }
  NoteWait(state, start, waited);
  CloseWindows();
}

void NotRecorded(benchmark::State& state, Start start) {
  Click<reportforms::frmRepEsalatNotRecorded>(
      state, start,
      [](auto& f) {
        f.DCombHome.SetBoundText(QStringLiteral("3"));
        f.DTPickFrom.SetValue(QDate());
        f.DTPickTo.SetValue(QDate());
        f.txtEsalFrom.SetText(QStringLiteral("1"));
        f.txtEsalTo.SetText(QStringLiteral("1000"));
      },
      [](auto& f) { f.CmdShow_Click(); });
}
void BM_NotRecorded_Home_1To1000(benchmark::State& state) { NotRecorded(state, Start::Repeated); }
void BM_NotRecorded_Home_1To1000_FirstClick(benchmark::State& state) { NotRecorded(state, Start::AfterTyping); }
void BM_NotRecorded_Home_1To1000_FirstClick_WarmUpInFlight(benchmark::State& state) {
  NotRecorded(state, Start::WarmUpInFlight);
}

void BooksNotLinked(benchmark::State& state, Start start) {
  Click<reportforms::frmRepBooksNotLinked>(
      state, start,
      [](auto& f) {
        f.DCombHome.SetBoundText(QStringLiteral("3"));
        f.DTPickFrom.SetValue(QDate(2020, 1, 1));
        f.DTPickTo.SetValue(QDate(2020, 12, 31));
      },
      [](auto& f) { f.CmdShow_Click(); });
}
void BM_BooksNotLinked_Home_Year(benchmark::State& state) { BooksNotLinked(state, Start::Repeated); }
void BM_BooksNotLinked_Home_Year_FirstClick(benchmark::State& state) { BooksNotLinked(state, Start::AfterTyping); }
void BM_BooksNotLinked_Home_Year_FirstClick_WarmUpInFlight(benchmark::State& state) {
  BooksNotLinked(state, Start::WarmUpInFlight);
}

// The search fills the screen's grid; no report window opens.
void SponsorsDue(benchmark::State& state, Start start) {
  db();
  const bool first = start != Start::Repeated;
  double waited = 0;
  const auto open = [] {
    auto& f = forms::Form::Instance<reportforms::FrmRepHomeIncom>();
    f.Show();
    f.DCombHome.SetBoundText(QStringLiteral("3"));
    f.DTLastMonth.SetValue(QDate(2021, 3, 15));
    return &f;
  };
  reportforms::FrmRepHomeIncom* f = first ? nullptr : open();
  if (f) f->CmdFind_Click();
  int rows = 0;
  for (auto _ : state) {
    if (first) {
      state.PauseTiming();
      waited = StartAgain(start);
      if (start == Start::WarmUpInFlight) state.ResumeTiming();
      f = open();
      if (start != Start::WarmUpInFlight) state.ResumeTiming();
    }
    f->CmdFind_Click();
    rows = f->Flex.Rows() - 1;
  }
  state.counters["rows"] = rows;
  NoteWait(state, start, waited);
  CloseWindows();
}
void BM_SponsorsDue_Home_Month_Search(benchmark::State& state) { SponsorsDue(state, Start::Repeated); }
void BM_SponsorsDue_Home_Month_Search_FirstClick(benchmark::State& state) { SponsorsDue(state, Start::AfterTyping); }
void BM_SponsorsDue_Home_Month_Search_FirstClick_WarmUpInFlight(benchmark::State& state) {
  SponsorsDue(state, Start::WarmUpInFlight);
}

// One click a repetition: the figure is the median of the clicks (the per-repetition times
// are in --benchmark_out).
#define CLICK_BENCH(b) \
  BENCHMARK(b)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->DisplayAggregatesOnly(true)
CLICK_BENCH(BM_NotRecorded_Home_1To1000);
CLICK_BENCH(BM_NotRecorded_Home_1To1000_FirstClick);
CLICK_BENCH(BM_NotRecorded_Home_1To1000_FirstClick_WarmUpInFlight);
CLICK_BENCH(BM_BooksNotLinked_Home_Year);
CLICK_BENCH(BM_BooksNotLinked_Home_Year_FirstClick);
CLICK_BENCH(BM_BooksNotLinked_Home_Year_FirstClick_WarmUpInFlight);
CLICK_BENCH(BM_SponsorsDue_Home_Month_Search);
CLICK_BENCH(BM_SponsorsDue_Home_Month_Search_FirstClick);
CLICK_BENCH(BM_SponsorsDue_Home_Month_Search_FirstClick_WarmUpInFlight);

// The floors: the same rows read through the SQLite library alone.
void Raw(benchmark::State& state, const char* prepare, const char* sql) {
  sqlite3* raw = db().raw;
  if (prepare) sqlite3_exec(raw, prepare, nullptr, nullptr, nullptr);
  long rows = 0;
  for (auto _ : state) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(raw, sql, -1, &st, nullptr) != SQLITE_OK) {
      state.SkipWithError(sqlite3_errmsg(raw));
      break;
    }
    rows = 0;
    long long bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int i = 0, n = sqlite3_column_count(st); i < n; ++i) bytes += sqlite3_column_bytes(st, i);
      ++rows;
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["rows"] = rows;
}

void BM_Raw_NotRecorded_Home_1To1000(benchmark::State& state) {
  Raw(state, "UPDATE tblEsalRange SET Esal_From = 1, Esal_To = 1000",
      "SELECT * FROM vwDepEsalRange WHERE NUM NOT IN (SELECT transcode FROM vwTransDep WHERE transcode BETWEEN 1 AND 1000 "
      "AND Dep_ID <> 0 AND Dep_ID = 3) AND NUM BETWEEN 1 AND 1000 AND Dep_ID = 3");
}
BENCHMARK(BM_Raw_NotRecorded_Home_1To1000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Raw_BooksNotLinked_Home_Year(benchmark::State& state) {
  Raw(state, "DELETE FROM tbldateRange; INSERT INTO tbldateRange VALUES (3, '2020-01-01', '2020-12-31')",
      "SELECT * FROM vwBookNumNotLinked WHERE Dep_ID <> 0 AND Dep_ID = 3 AND Trans_Date >= '2020-01-01' AND "
      "Trans_Date < '2021-01-01'");
}
BENCHMARK(BM_Raw_BooksNotLinked_Home_Year)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Raw_SponsorsDue_Home_Month(benchmark::State& state) {
  Raw(state, nullptr,
      "SELECT * FROM QryDonatorData WHERE person_id NOT IN (SELECT person_Id FROM QryDonMonthKfala WHERE "
      "MonthYear = '03/2021') AND RecordDate <= '2021-03-01' AND LastMonthPaied IS NOT NULL AND LastMonthPaied > "
      "'2020-06-15' AND DepID = 3");
}
BENCHMARK(BM_Raw_SponsorsDue_Home_Month)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
