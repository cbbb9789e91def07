// The home incomes report over a database of 1,000,000 documents (200,000 home cash receipts
// of two lines, 100,000 sponsorship payments and 50,000 department receipts among them, over
// ten homes and ten years) and 100,000 donors, as the program leaves it (no ANALYZE), run
// from its screen through the launcher:
//   - one home, one year: the click until the first page is on the screen;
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

#include "ClsReport.h"
#include "FrmShowReport.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "RawEngine.h"
#include "ado/recordset.h"
#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/TestAnswerer.h"
#include "frmRepDarIncome.h"

using namespace fenvaro;
using reports::ClsReport;
using reports::frmRepDarIncome;
using reports::FrmShowReport;

namespace {

const char* const kFill = R"SQL(
INSERT OR IGNORE INTO tblUsers (User_ID, User_Name, Sec_Level) VALUES (1, 'admin', 1);
INSERT INTO tblDepartment (Dep_ID, Dep_Name, Dep_Type, DarType) VALUES (1, 'الادارة', 1, -1);
WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 11)
INSERT INTO tblDepartment (Dep_ID, Dep_Name, Dep_Type, DarType) SELECT i, 'دار ' || i, 2, 0 FROM n;
WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 11)
INSERT INTO tblEmployees (Emp_ID, Emp_Code, Emp_Name, Emp_Position, Dep_ID)
SELECT 100 + i, CAST(100 + i AS TEXT), 'مستلم الدار ' || i, 1, i FROM n;
INSERT OR IGNORE INTO tblDonations (Don_ID, Don_Name) VALUES (1, 'تبرع عام'), (2, 'زكاة');
INSERT OR IGNORE INTO tblDonatStatus (DonStatus_ID, DonStatusName) VALUES (1, 'كفالة يتيم');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)
INSERT INTO tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator, DepID, PhoneHome, Mobile)
SELECT i, CAST(i AS TEXT), 'متبرع رقم ' || i, 1, 2 + i % 10, '02' || (20000000 + i), '010' || (10000000 + i) FROM n;
-- Kinds by i % 20: 0-3 home cash receipts (two lines), 4-5 sponsorships, 6 department
-- receipts (one line), the rest journal entries, spending and bank documents.
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000)
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Trans_Date, Person_ID, Dest_ID, Dep_ID, BookNo,
                             IsSk, IsVisit, Currency_Type_ID, Dest_Employee_ID, Donation_Money, Donation_Aim_ID)
SELECT i, CAST(i AS TEXT),
       CASE WHEN i % 20 < 4 THEN 0 WHEN i % 20 < 6 THEN 20 WHEN i % 20 = 6 THEN 1
            WHEN i % 20 < 12 THEN 13 WHEN i % 20 < 16 THEN 9 ELSE 2 END,
       printf('%04d-%02d-%02d', 2016 + i % 10, 1 + (i / 10) % 12, 1 + (i / 120) % 28),
       1 + i % 100000, 2 + (i / 20) % 10, 2 + (i / 20) % 10, CAST(1 + i / 5000 AS TEXT), 0, 0, 1,
       CASE WHEN i % 20 IN (4, 5) THEN 102 + (i / 20) % 10 END,
       CASE WHEN i % 20 IN (4, 5) THEN 100 + i % 50 END,
       CASE WHEN i % 20 IN (4, 5) THEN 1 END
FROM n;
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Donation_Aim_ID, Currency_Type_ID, Notes)
SELECT Trans_Head_ID, 50 + Trans_Head_ID % 200, 1, 12, '' FROM tblTransHeaders WHERE Trans_Type IN (0, 1);
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Donation_Aim_ID, Currency_Type_ID, Notes)
SELECT Trans_Head_ID, 25.5, 2, 12, '' FROM tblTransHeaders WHERE Trans_Type = 0;
INSERT INTO tblDetailsDest (Trans_Header_ID, Dest_Employee_ID)
SELECT Trans_Head_ID, 102 + (Trans_Head_ID / 20) % 10 FROM tblTransHeaders WHERE Trans_Type IN (0, 1);
)SQL";

// The highest memory the process held since the last reset, in megabytes; reset sets it to
// what the process holds now.
void ResetPeakMemory() {
  QFile f(QStringLiteral("/proc/self/clear_refs"));
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}
double PeakMemoryMB() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
  return 0;
}

struct Database {
  QTemporaryDir dir;
  forms::TestAnswerer answer;
  sqlite3* raw = nullptr;
  QString query;  // the launcher's last query, as it ran it

  Database() {
    forms::EnsureApplication();
    forms::App::SetSettingsFolder(dir.filePath(QStringLiteral("settings")));
    core::AppFolder = core::MakeAppFolder(QCoreApplication::applicationDirPath());
    bench::OpenCopyOfCachedDatabase(QStringLiteral("reports-1M"), kFill, path());
    core::CurrentUserID = QStringLiteral("1");
    core::CurrentDepID = QStringLiteral("0");
    core::CurrentSecLevel = QStringLiteral("1");
    raw = bench::OpenRaw(path(), SQLITE_OPEN_READONLY);
    ClsReport::SetTrace([this](const QString& step) {
      if (step.startsWith(QLatin1String("query: "))) query = step.mid(7);
    });
  }
  ~Database() {
    ClsReport::SetTrace({});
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

// The report screen asked for one home and year, or for everything.
void Ask(frmRepDarIncome& f, bool oneHomeAndYear) {
  f.DCombHome.SetText(oneHomeAndYear ? QStringLiteral("دار 3") : QString());
  f.DTPickFrom.SetValue(oneHomeAndYear ? QDate(2020, 1, 1) : QDate());
  f.DTPickTo.SetValue(oneHomeAndYear ? QDate(2020, 12, 31) : QDate());
}

// The report window the click opened, its first page on the screen.
FrmShowReport* Shown() {
  FrmShowReport* last = nullptr;
  for (forms::Form* form : forms::Form::OpenForms())
    if (auto* r = dynamic_cast<FrmShowReport*>(form)) last = r;
  return last;
}

void CloseReports() {
  for (forms::Form* form : forms::Form::OpenForms())
    if (dynamic_cast<FrmShowReport*>(form)) form->Unload();
  QCoreApplication::processEvents();
}

void FirstPage(benchmark::State& state, bool oneHomeAndYear) {
  Database& d = db();
  auto& f = forms::Form::Instance<frmRepDarIncome>();
  f.Show();
  Ask(f, oneHomeAndYear);
  double peak = 0;
  int pages = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CloseReports();
    ResetPeakMemory();
    state.ResumeTiming();
    f.cmdShowIncomeRep_Click();
    state.PauseTiming();
    FrmShowReport* shown = Shown();
    if (!shown) {
      state.SkipWithError("no report was shown");
      break;
    }
    peak = std::max(peak, PeakMemoryMB());
    pages = shown->VantaViewer1.Viewer().rendered()->pagesLaidOut();
    state.ResumeTiming();
  }
  state.counters["peak_MB"] = peak;
  state.counters["pages_laid_out"] = pages;
  (void)d;
}

void BM_HomeYear_FirstPage(benchmark::State& state) { FirstPage(state, true); }
BENCHMARK(BM_HomeYear_FirstPage)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AllHomesAndYears_FirstPage(benchmark::State& state) { FirstPage(state, false); }
BENCHMARK(BM_AllHomesAndYears_FirstPage)->Unit(benchmark::kMillisecond)->Iterations(1);

// The whole all-years report into a PDF from the window the click opened.
void BM_AllHomesAndYears_WholePdf(benchmark::State& state) {
  Database& d = db();
  auto& f = forms::Form::Instance<frmRepDarIncome>();
  f.Show();
  Ask(f, false);
  CloseReports();
  f.cmdShowIncomeRep_Click();
  FrmShowReport* shown = Shown();
  if (!shown) {
    state.SkipWithError("no report was shown");
    return;
  }
  const QString pdf = d.dir.filePath(QStringLiteral("all.pdf"));
  double peak = 0;
  for (auto _ : state) {
    ResetPeakMemory();
    if (!shown->VantaViewer1.Viewer().exportPdf(pdf)) state.SkipWithError("the PDF was not written");
    peak = std::max(peak, PeakMemoryMB());
  }
  state.counters["pages"] = shown->VantaViewer1.Viewer().knownPageCount();
  state.counters["peak_MB"] = peak;
  state.counters["pdf_MB"] = QFileInfo(pdf).size() / 1048576.0;
  CloseReports();
}
BENCHMARK(BM_AllHomesAndYears_WholePdf)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same rows written as CSV through the data layer: each of the report's columns of each
// row, as text.
void BM_AllHomesAndYears_CsvExport(benchmark::State& state) {
  Database& d = db();
  if (d.query.isEmpty()) {
    auto& f = forms::Form::Instance<frmRepDarIncome>();
    Ask(f, false);
    f.cmdShowIncomeRep_Click();
    CloseReports();
  }
  const QStringList columns = {QStringLiteral("Trans_Code"),  QStringLiteral("Trans_Date"), QStringLiteral("Dep_Name"),
                               QStringLiteral("Person_Code"), QStringLiteral("Person_Name"), QStringLiteral("Don_Name"),
                               QStringLiteral("BookNo"),      QStringLiteral("donationmoney"), QStringLiteral("Cur_Name"),
                               QStringLiteral("Emp_Name")};
  const QString csv = d.dir.filePath(QStringLiteral("all.csv"));
  double peak = 0;
  long rows = 0;
  for (auto _ : state) {
    ResetPeakMemory();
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
    peak = std::max(peak, PeakMemoryMB());
  }
  state.counters["rows"] = rows;
  state.counters["peak_MB"] = peak;
}
BENCHMARK(BM_AllHomesAndYears_CsvExport)->Unit(benchmark::kMillisecond)->Iterations(1);

// The floors: the same rows read through the SQLite library alone, the first page's (21) or
// all of them.
const char* const kHomeYearRaw =
    "SELECT * FROM RptVWEradDar WHERE Trans_Head_ID <> 0 AND Dep_Name = 'دار 3' AND Trans_Date >= '2020-01-01' "
    "AND Trans_Date < '2021-01-01' ORDER BY CAST(Trans_Code AS INTEGER)";
const char* const kAllRaw = "SELECT * FROM RptVWEradDar WHERE Trans_Head_ID <> 0 ORDER BY CAST(Trans_Code AS INTEGER)";

void RawRows(benchmark::State& state, const char* sql, int limit) {
  sqlite3* raw = db().raw;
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

void BM_Raw_HomeYear_FirstPage(benchmark::State& state) { RawRows(state, kHomeYearRaw, 21); }
BENCHMARK(BM_Raw_HomeYear_FirstPage)->Unit(benchmark::kMillisecond)->Iterations(5);
void BM_Raw_AllHomesAndYears_FirstPage(benchmark::State& state) { RawRows(state, kAllRaw, 21); }
BENCHMARK(BM_Raw_AllHomesAndYears_FirstPage)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_Raw_AllHomesAndYears_AllRows(benchmark::State& state) { RawRows(state, kAllRaw, -1); }
BENCHMARK(BM_Raw_AllHomesAndYears_AllRows)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
