// Three operations reports over a database of 1,000,000 documents (300,000 home cash
// donations, 200,000 home spending permissions and 100,000 other incomes among them, over
// ten homes and ten years) and 100,000 persons, as the program leaves it (no ANALYZE), run
// from their screens through the launcher to the first page on the screen:
//   - the donations by activity of every home for one year, and for a year that starts and
//     ends inside a month;
//   - the spending of one home for one month;
//   - the other incomes of one year;
// each timed from the button until the first page is painted in the report's window (kept
// from an earlier report; for the spending also in a new window, as for the first report
// after the program starts), beside the same query read whole through the data layer (run
// again and again, and right after the report was shown), and the raw-SQLite floor of the
// same work (the engine sums the donations by activity: the whole months from the sums kept
// per home, activity, currency and month, the days a period cuts off a month from those kept
// per day).
//
// The database is made once and kept in the benchmark's cache folder (FENVARO_BENCH_CACHE,
// else the system's cache folder); each run works on a copy of it.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <db/database.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <functional>

#include "ClsReport.h"
#include "FrmShowReport.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "RawEngine.h"
#include "ReportsBench.h"
#include "ado/recordset.h"
#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/TestAnswerer.h"
#include "frmRepHomeSpends.h"
#include "frmRepOtherStuff.h"

using namespace fenvaro;
using reports::ClsReport;
using reports::FrmShowReport;

namespace {

// A home's spending is paid from its committee of the year: the cheques the home was handed
// that year. Each home is handed one cheque a year, more than its permissions of the year
// spend (at most 2,000 of at most 249 pounds), so that the books are ones the program takes:
// the rule that no committee ends below nothing is checked when the fill's transaction ends,
// and it refused the whole fill when the spending stood on nothing. The older committee
// triggers read the same balance from every document at each line; the fill goes without
// them, as the running sums keep the rule.
const char* const kFill = R"SQL(
DROP TRIGGER IF EXISTS TR_tblTransDetailsMoney_CommitteeIns;
DROP TRIGGER IF EXISTS TR_tblTransDetailsMoney_CommitteeUpd;
DROP TRIGGER IF EXISTS TR_tblTransHeaders_CommitteeUpd;
INSERT OR IGNORE INTO tblUsers (User_ID, User_Name, Sec_Level) VALUES (1, 'admin', 1);
INSERT INTO tblDepartment (Dep_ID, Dep_Name, Dep_Type, DarType) VALUES (1, 'الادارة', 1, -1);
WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 11)
INSERT INTO tblDepartment (Dep_ID, Dep_Name, Dep_Type, DarType) SELECT i, 'دار ' || i, 2, 0 FROM n;
WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 11)
INSERT INTO tblEmployees (Emp_ID, Emp_Code, Emp_Name, Emp_Position, Dep_ID)
SELECT 100 + i, CAST(100 + i AS TEXT), 'سكرتير الدار ' || i, 1, i FROM n;
INSERT OR IGNORE INTO tblDonations (Don_ID, Don_Name) VALUES (1, 'تبرع عام'), (2, 'زكاة'), (3, 'صدقة');
WITH RECURSIVE h(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM h WHERE i < 11),
               y(k) AS (SELECT 2016 UNION ALL SELECT k + 1 FROM y WHERE k < 2025)
INSERT INTO tblDep_Debits (Dep_ID, Emp_ID, Check_NO, Check_Value, Check_Date)
SELECT h.i, 100 + h.i, CAST(h.i * 10000 + y.k AS TEXT), 500000, y.k || '-01-01' FROM h, y;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)
INSERT INTO tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator, IsClient, DepID)
SELECT i, CAST(i AS TEXT), 'شخص رقم ' || i, 1, CASE WHEN i % 10 = 0 THEN 1 ELSE 0 END, 2 + i % 10 FROM n;
-- Kinds by i % 20: 0-5 home cash donations, 6-9 home spending permissions, 10-11 other
-- incomes, the rest journal entries; every document numbered apart (a permission's number
-- stands once in its home's year).
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000)
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Trans_Date, Person_ID, Dest_ID, Dep_ID,
                             ReciverName, IsSk)
SELECT i, CAST(i AS TEXT),
       CASE WHEN i % 20 < 6 THEN 0 WHEN i % 20 < 10 THEN 10 WHEN i % 20 < 12 THEN 3 ELSE 13 END,
       printf('%04d-%02d-%02d', 2016 + (i / 20) % 10, 1 + (i / 200) % 12, 1 + (i / 2400) % 28),
       1 + i % 100000, 2 + (i / 2000) % 10, 2 + (i / 2000) % 10,
       CASE WHEN i % 20 BETWEEN 6 AND 9 THEN 'لجنة ' || (i % 7) END, 0
FROM n;
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Donation_Aim_ID, Msroof_ID, Notes)
SELECT Trans_Head_ID, 50 + Trans_Head_ID % 200,
       CASE WHEN Trans_Type = 0 THEN 1 + Trans_Head_ID % 3 END,
       CASE WHEN Trans_Type = 10 THEN 1 END, ''
FROM tblTransHeaders WHERE Trans_Type IN (0, 3, 10);
INSERT INTO tblDetailsDep (Trans_Header_ID, Dep_Employee_ID)
SELECT Trans_Head_ID, 100 + Dep_ID FROM tblTransHeaders WHERE Trans_Type = 10;
INSERT INTO tblDetailsDest (Trans_Header_ID, Dest_Employee_ID)
SELECT Trans_Head_ID, 100 + Dest_ID FROM tblTransHeaders WHERE Trans_Type = 3;
)SQL";

using reports::bench::Database;

Database& db() {
  static Database d(QStringLiteral("operations-reports-1M"), kFill);
  return d;
}

// The three requests, each made on its screen as a user makes it, with the same rows for
// the engine alone, in the order the report asks them in.
struct Request {
  fenvaro::bench::ReportRequest asked;
  const char* raw;
};

// The donations by activity of every home from `from` to `to`.
Request ActivityBetween(const QDate& from, const QDate& to) {
  using Screen = reports::frmRepEradatTypeSum;
  static std::vector<QByteArray> raws;  // the floors' statements, kept for the run
  raws.push_back(db::activitySumsSql(QStringLiteral("dest_id<>0 "), from, to).toUtf8());
  return {{[from, to] {
             auto& f = forms::Form::Instance<Screen>();
             f.Show();
             f.DTPickFrom.SetValue(from);
             f.DTPickTo.SetValue(to);
           },
           [] { forms::Form::Instance<Screen>().cmdShowOtherIncomeRep_Click(); }},
          raws.back().constData()};
}

const Request& Activity() {
  static const Request r = ActivityBetween(QDate(2020, 1, 1), QDate(2020, 12, 31));
  return r;
}

const Request& ActivityCut() {
  static const Request r = ActivityBetween(QDate(2020, 1, 15), QDate(2020, 12, 14));
  return r;
}

const Request& HomeSpending() {
  using Screen = reports::frmRepHomeSpends;
  static const Request r{{[] {
                            auto& f = forms::Form::Instance<Screen>();
                            f.Show();
                            f.DCombHome.SetText(QStringLiteral("دار 3"));
                            f.DCombHome_Click();
                            f.DTPickFrom.SetValue(QDate(2020, 3, 1));
                            f.DTPickTo.SetValue(QDate(2020, 3, 31));
                          },
                          [] { forms::Form::Instance<Screen>().cmdShowHomeSpendsRep_Click(); }},
                         "SELECT * FROM vwDailyMsrofat WHERE Trans_Head_ID<>0 AND Dep_ID = 3 AND Trans_Date >= "
                         "'2020-03-01' AND Trans_Date <= '2020-03-31' ORDER BY Trans_Head_ID"};
  return r;
}

const Request& OtherIncomes() {
  using Screen = reports::frmRepOtherStuff;
  static const Request r{{[] {
                            auto& f = forms::Form::Instance<Screen>();
                            f.Show();
                            f.DTPickFrom.SetValue(QDate(2020, 1, 1));
                            f.DTPickTo.SetValue(QDate(2020, 12, 31));
                          },
                          [] { forms::Form::Instance<Screen>().cmdShowOtherIncomeRep_Click(); }},
                         "SELECT * FROM RptOtherIncome WHERE Trans_Date >= '2020-01-01' AND Trans_Date <= '2020-12-31' "
                         "ORDER BY Dep_ID, Trans_Date, Trans_Head_ID"};
  return r;
}

// The button until the first page is painted in the report's window (in a window kept from
// an earlier report, or, `newWindow`, in a new one).
void FirstPage(benchmark::State& state, const Request& r, bool newWindow = false) {
  db();
  fenvaro::bench::FirstPage(state, r.asked, newWindow);
}

// The launcher's query read whole through the data layer: again and again, and right after
// the report was shown.
void QueryAlone(benchmark::State& state, const Request& r) { fenvaro::bench::QueryAlone(state, db(), r.asked); }
void QueryAfterReport(benchmark::State& state, const Request& r) {
  fenvaro::bench::QueryAloneAfterReport(state, db(), r.asked);
}

// The floor: the same rows through the SQLite library alone.
void Raw(benchmark::State& state, const Request& r) { fenvaro::bench::RawRows(state, db().raw, r.raw, -1); }

void BM_ActivityYear_FirstPage(benchmark::State& s) { FirstPage(s, Activity()); }
void BM_ActivityYear_QueryAlone(benchmark::State& s) { QueryAlone(s, Activity()); }
void BM_ActivityYear_Raw(benchmark::State& s) { Raw(s, Activity()); }
void BM_HomeSpendingMonth_FirstPage(benchmark::State& s) { FirstPage(s, HomeSpending()); }
void BM_HomeSpendingMonth_QueryAlone(benchmark::State& s) { QueryAlone(s, HomeSpending()); }
void BM_HomeSpendingMonth_Raw(benchmark::State& s) { Raw(s, HomeSpending()); }
void BM_HomeSpendingMonth_FirstPage_NewWindow(benchmark::State& s) { FirstPage(s, HomeSpending(), true); }
void BM_HomeSpendingMonth_QueryAfterReport(benchmark::State& s) { QueryAfterReport(s, HomeSpending()); }
void BM_ActivityYear_QueryAfterReport(benchmark::State& s) { QueryAfterReport(s, Activity()); }
void BM_ActivityCutYear_FirstPage(benchmark::State& s) { FirstPage(s, ActivityCut()); }
void BM_ActivityCutYear_QueryAlone(benchmark::State& s) { QueryAlone(s, ActivityCut()); }
void BM_ActivityCutYear_Raw(benchmark::State& s) { Raw(s, ActivityCut()); }
void BM_OtherIncomesYear_QueryAfterReport(benchmark::State& s) { QueryAfterReport(s, OtherIncomes()); }
void BM_OtherIncomesYear_FirstPage(benchmark::State& s) { FirstPage(s, OtherIncomes()); }
void BM_OtherIncomesYear_QueryAlone(benchmark::State& s) { QueryAlone(s, OtherIncomes()); }
void BM_OtherIncomesYear_Raw(benchmark::State& s) { Raw(s, OtherIncomes()); }
BENCHMARK(BM_ActivityYear_FirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ActivityYear_QueryAlone)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ActivityYear_Raw)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HomeSpendingMonth_FirstPage)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HomeSpendingMonth_QueryAlone)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HomeSpendingMonth_Raw)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HomeSpendingMonth_FirstPage_NewWindow)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HomeSpendingMonth_QueryAfterReport)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ActivityYear_QueryAfterReport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ActivityCutYear_FirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ActivityCutYear_QueryAlone)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ActivityCutYear_Raw)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OtherIncomesYear_QueryAfterReport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OtherIncomesYear_FirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OtherIncomesYear_QueryAlone)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OtherIncomesYear_Raw)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
