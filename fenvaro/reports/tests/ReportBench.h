// What the report benchmarks share: a database of their own made once (and kept in the
// benchmark cache) and copied for each run, behind the program's connection, the launcher's
// last query, the report window a request opened, a report's first page timed from its
// screen's button, its query read whole through the data layer, and a query read through
// the SQLite library alone as the floor beside a report's own time.
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QScreen>
#include <QWidget>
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

// Without a display, the report windows open on a screen of the size the program's users
// have (1366x768), not the headless platform's own 800x800: the window's page shows as
// much as theirs does. Before the application starts; `dir` holds the screen's description.
inline void UseTheUsersScreen(const QTemporaryDir& dir) {
  if (QCoreApplication::instance() || qEnvironmentVariable("QT_QPA_PLATFORM") != QLatin1String("offscreen")) return;
  const QString file = dir.filePath(QStringLiteral("screen.json"));
  QFile f(file);
  if (!f.open(QIODevice::WriteOnly)) return;
  f.write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96,
              "logicalBaseDpi": 96, "dpr": 1}]})");
  f.close();
  qputenv("QT_QPA_PLATFORM", QStringLiteral("offscreen:configfile=%1").arg(file).toLocal8Bit());
}

// The users' screen, set before anything starts the application (the answerer does).
struct UsersScreen {
  QTemporaryDir dir;
  UsersScreen() { UseTheUsersScreen(dir); }
};

struct ReportDatabase {
  UsersScreen screen;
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
// at the most (all of them when negative). The rows are read once before the timing, as
// the program's query is (its report was shown before it is timed): a floor whose first
// of three runs read its pages from the disk stood above the program's own time.
inline void RawRows(benchmark::State& state, sqlite3* raw, const char* sql, int limit) {
  auto read = [&](long& rows) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(raw, sql, -1, &st, nullptr) != SQLITE_OK) return false;
    rows = 0;
    long long bytes = 0;
    while ((limit < 0 || rows < limit) && sqlite3_step(st) == SQLITE_ROW) {
      for (int i = 0, n = sqlite3_column_count(st); i < n; ++i) bytes += sqlite3_column_bytes(st, i);
      ++rows;
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(bytes);
    return true;
  };
  long rows = 0;
  if (!read(rows)) {
    state.SkipWithError(sqlite3_errmsg(raw));
    return;
  }
  for (auto _ : state) read(rows);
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

// Notes the widgets painted, so that a benchmark knows when a page is on the screen.
class PaintSeen : public QObject {
 public:
  PaintSeen() { QCoreApplication::instance()->installEventFilter(this); }
  ~PaintSeen() override { QCoreApplication::instance()->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Paint) painted.insert(watched);
    return false;
  }
  QSet<QObject*> painted;
};

// Runs the program's events until nothing more is drawn: every change of the screens shown
// (a window brought to the front, the cursor in its first box) is on the screen.
inline void SettleScreen() {
  for (int quiet = 0, i = 0; quiet < 2 && i < 100; ++i) {
    PaintSeen seen;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    quiet = seen.painted.isEmpty() ? quiet + 1 : 0;
  }
}

// Runs the program's events until the report's page has been painted in its window, as its
// reader then sees it; false when it never is.
inline bool WaitForPagePainted(PaintSeen& seen, reports::FrmShowReport& shown) {
  QWidget* page = shown.VantaViewer1.Viewer().pageWidget();
  for (int i = 0; i < 1000 && !seen.painted.contains(page); ++i) QCoreApplication::processEvents();
  return seen.painted.contains(page);
}

// Shows the report of a request as its user does: the screen as he left it, the button, and
// the events until the first page is painted in the report's window. Answers the window, or
// none; `button` and `paint` (ms) are the times until the button returned and from then on.
inline reports::FrmShowReport* Request(benchmark::State* state, const ReportRequest& r, double& button,
                                       double& paint) {
  if (state) state->PauseTiming();
  CloseReports();
  r.choose();
  SettleScreen();  // the screen as its user sees it before pressing
  PaintSeen seen;
  if (state) state->ResumeTiming();
  QElapsedTimer t;
  t.start();
  r.click();
  button = t.nsecsElapsed() / 1e6;
  reports::FrmShowReport* shown = ShownReport();
  const bool painted = shown && WaitForPagePainted(seen, *shown);
  if (shown && shown->Window()->screen()->size() != QSize(1366, 768)) {
    if (state) state->SkipWithError("the report window is not on a 1366x768 screen");
    return nullptr;
  }
  paint = t.nsecsElapsed() / 1e6 - button;
  return painted ? shown : nullptr;
}

// Times the button, the choices made beforehand, until the report's window is open with its
// first page laid out and painted on the screen; counts the pages laid out by then, and
// gives apart the time until the button returned (the window shown) and the painting after.
// With `newWindow`, no window of an earlier report is at hand: each is made anew, as for the
// first report after the program starts.
//
// The report is asked for once before the timing: the times are those of its user's second
// request, not of the first one of the connection, whose server plans the report's views for
// the first time and reads their pages from the disk (that first request's time is given
// apart, as cold_ms).
inline void FirstPage(benchmark::State& state, const ReportRequest& r, bool newWindow = false) {
  int pages = 0;
  double button = 0, paint = 0, buttons = 0, paints = 0;
  {
    QElapsedTimer cold;
    cold.start();
    if (!Request(nullptr, r, button, paint)) {
      state.SkipWithError("no report was shown");
      return;
    }
    state.counters["cold_ms"] = cold.nsecsElapsed() / 1e6;
    CloseReports();
    if (newWindow) reports::FrmShowReport::ForgetClosed();
  }
  for (auto _ : state) {
    if (newWindow) {
      state.PauseTiming();
      CloseReports();
      reports::FrmShowReport::ForgetClosed();
      state.ResumeTiming();
    }
    reports::FrmShowReport* shown = Request(&state, r, button, paint);
    if (!shown) {
      state.SkipWithError("no report was shown");
      break;
    }
    buttons += button;
    paints += paint;
    state.PauseTiming();
    pages = shown->VantaViewer1.Viewer().rendered()->pagesLaidOut();
    state.ResumeTiming();
  }
  state.counters["pages_laid_out"] = pages;
  state.counters["button_ms"] = benchmark::Counter(buttons, benchmark::Counter::kAvgIterations);
  state.counters["paint_ms"] = benchmark::Counter(paints, benchmark::Counter::kAvgIterations);
  CloseWindows();
}

// The launcher's query as it ran it, read whole through the data layer, every field of each
// row.
// Reads `query` as the launcher opens it, every field of each row; answers the rows.
inline long ReadWhole(const QString& query) {
  ado::Recordset rs;
  rs.Open(query, core::Conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
  long rows = 0;
  for (; !rs.Eof(); rs.MoveNext()) {
    for (int i = 0, n = rs.Fields().Count(); i < n; ++i) benchmark::DoNotOptimize(rs.Fields(i).Value());
    ++rows;
  }
  return rows;
}

inline void QueryAlone(benchmark::State& state, ReportDatabase& d, const ReportRequest& r) {
  r.choose();
  r.click();
  CloseWindows();
  const QString query = d.query;
  long rows = 0;
  for (auto _ : state) {
    rows = ReadWhole(query);
  }
  state.counters["rows"] = rows;
}

// The same query, read the same way, each time right after the report was shown from its
// screen (as FirstPage leaves the program before each button): what the query costs where
// the report runs it, rather than run again and again with all it reads at hand.
inline void QueryAloneAfterReport(benchmark::State& state, ReportDatabase& d, const ReportRequest& r) {
  double button = 0, paint = 0;
  long rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!Request(nullptr, r, button, paint)) {
      state.SkipWithError("no report was shown");
      break;
    }
    const QString query = d.query;
    state.ResumeTiming();
    rows = ReadWhole(query);
  }
  state.counters["rows"] = rows;
  CloseWindows();
}

}  // namespace fenvaro::bench
