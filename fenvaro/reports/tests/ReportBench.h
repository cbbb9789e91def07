// What the report benchmarks share: a database of their own made once (and kept in the
// benchmark cache) and copied for each run, behind the program's connection, the launcher's
// last query, the report window a request opened, a report's first page timed from its
// screen's button, its query read whole through the data layer, and a query read through
// the SQLite library alone as the floor beside a report's own time.
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <functional>

#include "ClsReport.h"
#include "FrmShowReport.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "RawEngine.h"
#include "ado/recordset.h"
#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/TestAnswerer.h"

namespace fenvaro::bench {

struct ReportDatabase {
  QTemporaryDir dir;
  forms::TestAnswerer answer;
  sqlite3* raw = nullptr;
  QString query;  // the launcher's last query, as it ran it

  // `name` keys the cached database that `fill` makes, once.
  ReportDatabase(const QString& name, const char* fill) {
    forms::EnsureApplication();
    forms::App::SetSettingsFolder(dir.filePath(QStringLiteral("settings")));
    core::AppFolder = core::MakeAppFolder(QCoreApplication::applicationDirPath());
    OpenCopyOfCachedDatabase(name, fill, path());
    core::CurrentUserID = QStringLiteral("1");
    core::CurrentDepID = QStringLiteral("0");
    core::CurrentSecLevel = QStringLiteral("1");
    raw = OpenRaw(path(), SQLITE_OPEN_READONLY);
    reports::ClsReport::SetTrace([this](const QString& step) {
      if (step.startsWith(QLatin1String("query: "))) query = step.mid(7);
    });
  }
  ~ReportDatabase() {
    reports::ClsReport::SetTrace({});
    sqlite3_close(raw);
    forms::Form::UnloadAll();
    QCoreApplication::processEvents();
    if (core::Conn.State() == ado::adStateOpen) core::Conn.Close();
  }
  QString path() const { return dir.filePath(QStringLiteral("bench.db")); }
};

// The newest report window, or none.
inline reports::FrmShowReport* ShownReport() {
  reports::FrmShowReport* last = nullptr;
  for (forms::Form* form : forms::Form::OpenForms())
    if (auto* r = dynamic_cast<reports::FrmShowReport*>(form)) last = r;
  return last;
}

inline void CloseReports() {
  for (forms::Form* form : forms::Form::OpenForms())
    if (dynamic_cast<reports::FrmShowReport*>(form)) form->Unload();
  QCoreApplication::processEvents();
}

// Reads the rows of `sql` through the SQLite library, every column of each; `limit` rows
// at the most (all of them when negative).
inline void RawRows(benchmark::State& state, sqlite3* raw, const char* sql, int limit) {
  long rows = 0;
  for (auto _ : state) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(raw, sql, -1, &st, nullptr) != SQLITE_OK) {
      state.SkipWithError(sqlite3_errmsg(raw));
      break;
    }
    rows = 0;
    long long bytes = 0;
    while ((limit < 0 || rows < limit) && sqlite3_step(st) == SQLITE_ROW) {
      for (int i = 0, n = sqlite3_column_count(st); i < n; ++i) bytes += sqlite3_column_bytes(st, i);
      ++rows;
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["rows"] = rows;
}

// A report asked for on its screen: the choices a user makes there, then the button.
struct ReportRequest {
  std::function<void()> choose;  // opens the screen and sets its boxes
  std::function<void()> click;   // presses the button that shows the report
};

// Every window a request opened: none is left for the end of the run, when what the windows
// stand on may be gone already.
inline void CloseWindows() {
  forms::Form::UnloadAll();
  QCoreApplication::processEvents();
}

// Times the button, the choices made beforehand, until the report's window is open with its
// first page laid out and drawn; counts the pages laid out by then.
inline void FirstPage(benchmark::State& state, const ReportRequest& r) {
  int pages = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CloseReports();
    r.choose();
    state.ResumeTiming();
    r.click();
    state.PauseTiming();
    reports::FrmShowReport* shown = ShownReport();
    if (!shown) {
      state.SkipWithError("no report was shown");
      break;
    }
    pages = shown->VantaViewer1.Viewer().rendered()->pagesLaidOut();
    state.ResumeTiming();
  }
  state.counters["pages_laid_out"] = pages;
  CloseWindows();
}

// The launcher's query as it ran it, read whole through the data layer, every field of each
// row.
inline void QueryAlone(benchmark::State& state, ReportDatabase& d, const ReportRequest& r) {
  r.choose();
  r.click();
  CloseWindows();
  const QString query = d.query;
  long rows = 0;
  for (auto _ : state) {
    ado::Recordset rs;
    rs.Open(query, core::Conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    rows = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
      for (int i = 0, n = rs.Fields().Count(); i < n; ++i) benchmark::DoNotOptimize(rs.Fields(i).Value());
      ++rows;
    }
  }
  state.counters["rows"] = rows;
}

}  // namespace fenvaro::bench
