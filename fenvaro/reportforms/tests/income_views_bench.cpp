// The visits reports and the yearly comparison over a database of 1,000,000 documents
// (300,000 home cash receipts, 50,000 department receipts, 50,000 other incomes and 50,000
// sponsorship payments among them, a third of the cash receipts taken on visits, some in
// dollars, over ten homes and ten years) and 100,000 persons, as the program leaves it (no
// ANALYZE), each run from its screen through the launcher until the first page is drawn:
//   - the visits of one home in one month, summed (58) and in detail (59);
//   - the visits of one home in one year;
//   - the yearly comparison of every home, and of one home, for one month over six years (92);
//   - the visits of one home over every year (both pickers emptied): the largest read;
// each beside its query read whole through the data layer and the same rows through the
// SQLite library alone (the floor).
//
// The database is made once and kept in the benchmark's cache folder (FENVARO_BENCH_CACHE,
// else the system's cache folder); each run works on a copy of it.
#include "CallsVisitsForms.h"
#include "ReportBench.h"
#include "YearReportScreens.h"

using namespace fenvaro;

namespace {

// Kinds by i % 20: 0-5 home cash receipts (a third of them on visits, one in seven in
// dollars on its header), 6 department receipts, 7 other incomes, 8 sponsorship payments
// (their amount on the header), the rest journal entries. Of each twenty documents the home
// goes round the ten homes, then the month round the year, then the year round ten years.
// Receipts other than sponsorships have one or two money lines.
const char* const kFill = R"SQL(
INSERT OR IGNORE INTO tblUsers (User_ID, User_Name, Sec_Level) VALUES (1, 'admin', 1);
INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type, DarType) VALUES (1, '0601', 'الادارة', 1, -1);
WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 11)
INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type, DarType)
SELECT i, '06' || printf('%02d', i), 'دار ' || i, 2, 0 FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)
INSERT INTO tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator, DepID)
SELECT i, CAST(i AS TEXT), 'متبرع رقم ' || i, 1, 2 + i % 10 FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000)
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Trans_Date, Person_ID, Dest_ID, IsVisit,
                             Currency_Type_ID, Donation_Money)
SELECT i, CAST(i AS TEXT),
       CASE WHEN i % 20 < 6 THEN 0 WHEN i % 20 = 6 THEN 1 WHEN i % 20 = 7 THEN 3 WHEN i % 20 = 8 THEN 20 ELSE 13 END,
       printf('%04d-%02d-%02d', 2016 + (i / 2400) % 10, 1 + (i / 200) % 12, 1 + (i / 7) % 28),
       1 + i % 100000, 2 + (i / 20) % 10,
       CASE WHEN i % 20 < 6 THEN CASE WHEN i % 3 = 0 THEN 1 ELSE 0 END END,
       CASE WHEN i % 20 < 6 AND i % 7 = 0 THEN 2 END,
       CASE WHEN i % 20 = 8 THEN 100 + i % 400 END
FROM n;
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID)
SELECT h.Trans_Head_ID, 50 + (h.Trans_Head_ID + k.k) % 200 + 0.25 * k.k, 1
FROM tblTransHeaders h, (SELECT 0 AS k UNION ALL SELECT 1) k
WHERE h.Trans_Type IN (0, 1, 3) AND k.k <= h.Trans_Head_ID % 2;
)SQL";

bench::ReportDatabase& db() {
  static bench::ReportDatabase d(QStringLiteral("income-views-1M"), kFill);
  return d;
}

template <class Screen>
Screen& Shown() {
  auto& f = forms::Form::Instance<Screen>();
  f.Show();
  return f;
}

// A visits screen with a home and a period (none when `from` is null).
template <class Screen>
bench::ReportRequest Visits(QDate from, QDate to) {
  return {[from, to] {
            auto& f = Shown<Screen>();
            f.DCombHome.SetBoundText(QStringLiteral("3"));
            f.DTPickFrom.SetValue(from);
            f.DTPickTo.SetValue(to);
          },
          [] { forms::Form::Instance<Screen>().cmdShowIncomeRep_Click(); }};
}

// The yearly comparison of March over 2018 to 2023, of every home or of one.
bench::ReportRequest Comparison(bool oneHome) {
  using Screen = reportforms::frmRepYearlyComparison;
  return {[oneHome] {
            auto& f = Shown<Screen>();
            if (oneHome) {
              f.OptSelectYearly.SetValue(true);
              f.DCombHome.SetText(QStringLiteral("دار 3"));
            } else {
              f.OptTotalYearly.SetValue(true);
            }
            f.cmbMonths.SetText(QStringLiteral("3"));
            f.txtFromYear.SetText(QStringLiteral("2018"));
            f.txtToYear.SetText(QStringLiteral("2023"));
          },
          [] { forms::Form::Instance<Screen>().cmdYearlyRepShow_Click(); }};
}

const bench::ReportRequest& VisitsHomeMonth() {
  static const auto r = Visits<reportforms::frmRepVisiting>(QDate(2021, 3, 1), QDate(2021, 3, 31));
  return r;
}
const bench::ReportRequest& VisitDetailsHomeMonth() {
  static const auto r = Visits<reportforms::frmRepVisitingDetails>(QDate(2021, 3, 1), QDate(2021, 3, 31));
  return r;
}
const bench::ReportRequest& VisitsHomeYear() {
  static const auto r = Visits<reportforms::frmRepVisiting>(QDate(2021, 1, 1), QDate(2021, 12, 31));
  return r;
}
const bench::ReportRequest& VisitsHomeEveryYear() {
  static const auto r = Visits<reportforms::frmRepVisiting>(QDate(), QDate());
  return r;
}
const bench::ReportRequest& ComparisonAllHomes() {
  static const auto r = Comparison(false);
  return r;
}
const bench::ReportRequest& ComparisonOneHome() {
  static const auto r = Comparison(true);
  return r;
}

// The same rows through the SQLite library alone.
const char* const kVisitsSelect =
    "SELECT v.isvisit, v.donationmoney, 1 AS Visits, '' AS trans_date, v.Dep_ID, v.Dep_Name, v.person_Name, c.Cur_Name "
    "FROM (SELECT min(isvisit) AS isvisit, sum(Donation_Money) AS donationmoney, Dep_ID, min(Dep_Name) AS Dep_Name, "
    "person_Name, Trans_Date, Cur_ID FROM VwVisitSums WHERE Dep_ID > 0 AND isvisit = 1 AND Dep_Name = 'دار 3' ";
const char* const kVisitsGroup =
    " GROUP BY Dep_ID, person_Name, Trans_Date, Cur_ID) v LEFT JOIN tblCurrencies c ON c.Cur_ID = v.Cur_ID "
    "ORDER BY v.Dep_ID, v.Trans_Date, v.person_Name, v.Cur_ID";
const std::string kRawVisitsHomeMonth = std::string(kVisitsSelect) +
                                        "AND Trans_Date >= '2021-03-01' AND Trans_Date < '2021-04-01'" + kVisitsGroup;
const std::string kRawVisitDetailsHomeMonth =
    "SELECT isvisit, sum(SumDonationMoney) AS donationmoney, trans_date, Dep_ID, Dep_Name, person_Name, Cur_Name "
    "FROM VwSumDonationManyVisit WHERE Dep_ID > 0 AND IsVisit = 1 AND Dep_Name = 'دار 3' AND Trans_Date >= "
    "'2021-03-01' AND Trans_Date < '2021-04-01' GROUP BY Dep_ID, Dep_Name, person_Name, isvisit, trans_date, Cur_Name";
const std::string kRawVisitsHomeYear = std::string(kVisitsSelect) +
                                       "AND Trans_Date >= '2021-01-01' AND Trans_Date < '2022-01-01'" + kVisitsGroup;
const std::string kRawVisitsHomeEveryYear = std::string(kVisitsSelect) + kVisitsGroup;
const char* const kRawComparisonAllHomes =
    "SELECT * FROM VWMonthComp WHERE MonthNum = 3 AND RecYear >= 2018 AND RecYear <= 2023";
const char* const kRawComparisonOneHome =
    "SELECT * FROM VWMonthComp WHERE Dep_Name LIKE 'دار 3%' AND MonthNum = 3 AND RecYear >= 2018 AND RecYear <= 2023";

void ToFirstPage(benchmark::State& s, const bench::ReportRequest& r) {
  db();
  bench::FirstPage(s, r);
}
void ReadWhole(benchmark::State& s, const bench::ReportRequest& r) { bench::QueryAlone(s, db(), r); }
void Floor(benchmark::State& s, const std::string& sql) { bench::RawRows(s, db().raw, sql.c_str(), -1); }

void BM_VisitsHomeMonth_FirstPage(benchmark::State& s) { ToFirstPage(s, VisitsHomeMonth()); }
void BM_VisitsHomeMonth_QueryAlone(benchmark::State& s) { ReadWhole(s, VisitsHomeMonth()); }
void BM_VisitsHomeMonth_Raw(benchmark::State& s) { Floor(s, kRawVisitsHomeMonth); }
void BM_VisitDetailsHomeMonth_FirstPage(benchmark::State& s) { ToFirstPage(s, VisitDetailsHomeMonth()); }
void BM_VisitDetailsHomeMonth_QueryAlone(benchmark::State& s) { ReadWhole(s, VisitDetailsHomeMonth()); }
void BM_VisitDetailsHomeMonth_Raw(benchmark::State& s) { Floor(s, kRawVisitDetailsHomeMonth); }
void BM_VisitsHomeYear_FirstPage(benchmark::State& s) { ToFirstPage(s, VisitsHomeYear()); }
void BM_VisitsHomeYear_QueryAlone(benchmark::State& s) { ReadWhole(s, VisitsHomeYear()); }
void BM_VisitsHomeYear_Raw(benchmark::State& s) { Floor(s, kRawVisitsHomeYear); }
void BM_ComparisonAllHomes_FirstPage(benchmark::State& s) { ToFirstPage(s, ComparisonAllHomes()); }
void BM_ComparisonAllHomes_QueryAlone(benchmark::State& s) { ReadWhole(s, ComparisonAllHomes()); }
void BM_ComparisonAllHomes_Raw(benchmark::State& s) { Floor(s, kRawComparisonAllHomes); }
void BM_ComparisonOneHome_FirstPage(benchmark::State& s) { ToFirstPage(s, ComparisonOneHome()); }
void BM_ComparisonOneHome_QueryAlone(benchmark::State& s) { ReadWhole(s, ComparisonOneHome()); }
void BM_ComparisonOneHome_Raw(benchmark::State& s) { Floor(s, kRawComparisonOneHome); }
void BM_VisitsHomeEveryYear_FirstPage(benchmark::State& s) { ToFirstPage(s, VisitsHomeEveryYear()); }
void BM_VisitsHomeEveryYear_QueryAlone(benchmark::State& s) { ReadWhole(s, VisitsHomeEveryYear()); }
void BM_VisitsHomeEveryYear_Raw(benchmark::State& s) { Floor(s, kRawVisitsHomeEveryYear); }

BENCHMARK(BM_VisitsHomeMonth_FirstPage)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_VisitsHomeMonth_QueryAlone)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_VisitsHomeMonth_Raw)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_VisitDetailsHomeMonth_FirstPage)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_VisitDetailsHomeMonth_QueryAlone)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_VisitDetailsHomeMonth_Raw)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_VisitsHomeYear_FirstPage)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_VisitsHomeYear_QueryAlone)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_VisitsHomeYear_Raw)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ComparisonAllHomes_FirstPage)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ComparisonAllHomes_QueryAlone)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ComparisonAllHomes_Raw)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ComparisonOneHome_FirstPage)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ComparisonOneHome_QueryAlone)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ComparisonOneHome_Raw)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_VisitsHomeEveryYear_FirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_VisitsHomeEveryYear_QueryAlone)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_VisitsHomeEveryYear_Raw)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
