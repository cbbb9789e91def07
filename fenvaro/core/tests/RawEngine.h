// The engine used directly, beside which the benchmarks time the screens: the same database
// file opened without the data layer, statements run and queries read through.
//
// With FENVARO_BENCH_ENGINE=postgres the screens are timed on a server database holding the
// same rows (BenchEngine.h); the floors still read the SQLite file and are skipped on that
// run (`make bench` leaves out every benchmark whose name holds "Raw").
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QString>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <db/database.h>

#include "BenchEngine.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ado/error.h"
#include "ado/testing.h"
#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/TestAnswerer.h"
#include <tsql.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace fenvaro::bench {

inline sqlite3* OpenRaw(const QString& path, int flags = SQLITE_OPEN_READWRITE) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
  sqlite3_busy_timeout(db, 10000);
  // The data layer's collation and functions, as the program's connection has them: an index
  // of names a fill writes here is read by the program, and one written in another order than
  // the program compares in gives it wrong answers (a name looked up and not found).
  ado::tsql::registerFunctions(db);
  // The page cache and the temporary store the program's connection has: the floor works
  // from the same memory. With temporary tables in files, each trigger that writes to a view
  // opens one: a document's insert cost a thousand times its work, a fill hours.
  sqlite3_exec(db, "PRAGMA cache_size=-32768; PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
  return db;
}

// Runs statements; a failure ends the benchmark with the statement and the engine's message.
inline void Raw(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    fprintf(stderr, "%s\n%s\n", sql, error ? error : "");
    sqlite3_free(error);
    std::abort();
  }
}

// `insert` run for rows numbered i = 1..count (a recursive "n(i)" it selects from).
inline std::string Numbered(int count, const std::string& insert) {
  return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(count) + ") " + insert;
}

// Reads every row of the query, every value as its kind.
inline void RawRead(sqlite3* db, const char* sql) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
    fprintf(stderr, "%s\n%s\n", sql, sqlite3_errmsg(db));
    std::abort();
  }
  long long sum = 0;
  const int n = sqlite3_column_count(st);
  while (sqlite3_step(st) == SQLITE_ROW)
    for (int i = 0; i < n; ++i) sum += sqlite3_column_bytes(st, i);
  sqlite3_finalize(st);
  benchmark::DoNotOptimize(sum);
}

// The highest memory the process held since the last reset, in megabytes; the reset sets it
// to what the process holds now.
inline void ResetPeakMemory() {
  QFile f(QStringLiteral("/proc/self/clear_refs"));
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}
inline double PeakMemoryMB() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
  return 0;
}

// Records beside a benchmark's time the process's peak memory while it ran ("peak_MB").
struct PeakMemory {
  explicit PeakMemory(benchmark::State& s) : state(s) { ResetPeakMemory(); }
  ~PeakMemory() { state.counters["peak_MB"] = PeakMemoryMB(); }
  benchmark::State& state;
};

// The program's database of a benchmark: a new file in a folder of its own, opened through the
// program's connection as user 1 of every home, with an answerer for the screens' messages.
// A benchmark seeds it through the engine's own connection (OpenRaw(path)), so that what is
// timed is the data layer, not how the rows got there.
struct ProgramDatabase {
  QTemporaryDir dir;
  QString path;
  forms::TestAnswerer answer;
  int next;  // numbers the benchmarks save, above every seeded one

  explicit ProgramDatabase(int firstNumber = 0) : next(firstNumber) {
    forms::EnsureApplication();
    forms::App::SetSettingsFolder(dir.filePath(QStringLiteral("settings")));
    path = dir.filePath(QStringLiteral("bench.db"));
    core::ConnStr = QStringLiteral("Provider=SQLNCLI.1;Initial Catalog=Fenvaro;Data Source=") + path;
    core::OpenConnection();
    core::CurrentUserID = QStringLiteral("1");
    core::CurrentDepID = QStringLiteral("0");
  }
  // The seed is in: the program's connection opens on it again, on the server a copy of it
  // (`name` names the seed; see ProgramConnection).
  void OpenSeeded(const QString& name) {
    if (core::Conn.State() == ado::adStateOpen) core::Conn.Close();
    core::ConnStr = ProgramConnection(path, name);
    core::OpenConnection();
  }
  ~ProgramDatabase() {
    forms::Form::UnloadAll();
    QCoreApplication::processEvents();
    if (core::Conn.State() == ado::adStateOpen) core::Conn.Close();
  }
};

// A benchmark's large database is made once, through the program's own connection by `fill`,
// and kept in the benchmark cache folder (FENVARO_BENCH_CACHE, else the system's cache folder)
// under its name and the schema's version; each run copies it to `copy` and opens the copy
// through the program's connection (on the server, a copy of its rows).
// The file in the benchmark cache folder that holds the database `name` for this schema.
inline QString CachedDatabaseFile(const QString& name) {
  QString folder = qEnvironmentVariable("FENVARO_BENCH_CACHE");
  if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/fenvaro");
  QDir().mkpath(folder);
  // "c2": made with the program's collation (earlier files' indexes of names were in another order).
  return QDir(folder).filePath(QStringLiteral("%1-c2-v%2.db").arg(name).arg(db::schemaVersion()));
}

// Removes a database file with its write-ahead log and its index of the log: a log left by a
// fill that failed would otherwise be taken into the next file made under the same name.
inline void RemoveDatabaseFile(const QString& path) {
  QFile::remove(path);
  QFile::remove(path + QStringLiteral("-wal"));
  QFile::remove(path + QStringLiteral("-shm"));
}

inline void OpenCopyOfCachedDatabase(const QString& name, const char* fill, const QString& copy) {
  const QString cache = CachedDatabaseFile(name);
  const QString kConn = QStringLiteral("Provider=SQLNCLI.1;Initial Catalog=Fenvaro;Data Source=");
  if (!QFile::exists(cache)) {
    core::ConnStr = kConn + cache + QStringLiteral(".part");
    RemoveDatabaseFile(cache + QStringLiteral(".part"));
    core::OpenConnection();
    try {
      core::Conn.BeginTrans();
      core::Conn.ExecuteScript(QString::fromUtf8(fill));
      core::Conn.CommitTrans();
    } catch (const ado::Error& e) {
      // A key deferred to the end of the transaction (a balance left below nothing) fails at
      // the commit, after every statement of the fill has passed: said here with the file it
      // was making, and nothing half-made is kept.
      fprintf(stderr, "making the benchmark's database %s failed: %s\n", qPrintable(cache), e.what());
      if (core::Conn.InTransaction()) core::Conn.RollbackTrans();
      core::Conn.Close();
      RemoveDatabaseFile(cache + QStringLiteral(".part"));
      std::abort();
    }
    core::Conn.Close();
    QFile::rename(cache + QStringLiteral(".part"), cache);
  }
  QFile::copy(cache, copy);
  core::ConnStr = ProgramConnection(copy, QFileInfo(cache).completeBaseName());
  core::OpenConnection();
}

// The program's database of a benchmark taken from the cache (`name`): the cached copy when
// there is one; else `fill` seeds the new database through the engine's own connection and
// what it made is kept in the cache for the next runs. The program's connection is opened
// again on the result (on the server, on a copy of it).
template <class Fill>
void FillOnceFromCache(ProgramDatabase& db, const QString& name, Fill fill) {
  const QString cache = CachedDatabaseFile(name);
  if (!QFile::exists(cache)) {
    sqlite3* raw = OpenRaw(db.path);
    fill(raw);
    sqlite3_close(raw);
    core::Conn.Close();  // the last connection folds the write-ahead log into the file
    RemoveDatabaseFile(cache + QStringLiteral(".part"));
    QFile::copy(db.path, cache + QStringLiteral(".part"));
    QFile::rename(cache + QStringLiteral(".part"), cache);
  } else {
    core::Conn.Close();
    QFile::remove(db.path);
    QFile::copy(cache, db.path);
  }
  core::ConnStr = ProgramConnection(db.path, QFileInfo(cache).completeBaseName());
  core::OpenConnection();
}

// Times opening the screen (its load and first showing); each opened window is unloaded
// again outside the timing.
template <class F>
void OpenScreen(benchmark::State& state) {
  PeakMemory peak(state);
  for (auto _ : state) {
    auto& f = forms::Form::Instance<F>();
    f.Show();
    state.PauseTiming();
    f.Unload();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}

// Opens the screen once, then times New with its fill (`fill(screen, n)`, n counting up from
// `db.next`) and the save; a save that does not report `saved` ends the benchmark with the
// screen's own message. `db` holds the benchmark's answerer (`answer`) and counter (`next`).
template <class F, class Db, class Fill>
void NewAndSave(benchmark::State& state, Db& db, const QString& saved, Fill fill) {
  auto& f = forms::Form::Instance<F>();
  f.Show();
  PeakMemory peak(state);
  // On the server: the round trips of a New, its fill and its save.
  long long trips = 0;
  for (auto _ : state) {
    const long long tripsBefore = ado::serverRoundTripsForTests();
    db.answer.Clear();
    if (f.TxtModFlag.Text() != QLatin1String("N")) f.cmdNew_Click();
    fill(f, ++db.next);
    f.cmdSave_Click();
    trips += ado::serverRoundTripsForTests() - tripsBefore;
    state.PauseTiming();
    if (db.answer.Empty() || db.answer.Last().text != saved) {
      static std::string why;
      why = db.answer.Empty() ? std::string("not saved") : db.answer.Last().text.toStdString();
      state.SkipWithError(why.c_str());
      break;
    }
    state.ResumeTiming();
  }
  if (OnServer() && state.iterations() > 0)
    state.counters["round_trips"] = static_cast<double>(trips) / static_cast<double>(state.iterations());
  // The window goes now, not in the event loop's last turn after the program's end.
  f.Unload();
  QCoreApplication::processEvents();
}

}  // namespace fenvaro::bench
