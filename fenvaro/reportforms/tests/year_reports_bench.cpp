// Four reports of a year over a database of 1,000,000 documents and 100,000 persons, as the
// program leaves it (no ANALYZE): 500,000 home receipts, 100,000 home spending permissions over
// ten homes (and 1,200 cheques handed to them), 100,000 journal entries of two lines over 5,000
// accounts, 50,000 each of bank incomes, currency conversions, cheque vouchers and bank
// deposits, over ten years. Each is timed from its screen's button until its first page is
// painted in its window, beside the same rows read through the SQLite library alone (the
// floor):
//   - the currency conversions of one year;
//   - the custody settlement of every home for one fiscal year;
//   - the trial balance and the balance sheet of one fiscal year.
//
// The database is made once and kept in the benchmark's cache folder (FENVARO_BENCH_CACHE,
// else the system's cache folder); each run works on a copy of it, brought up to date by the
// program's start-up.
#include "ControlReportForms.h"
#include "DepositReportScreens.h"
#include "ReportBench.h"
#include "YearReportScreens.h"

using namespace fenvaro;

namespace {

// Every balance stays above nothing: the banks' incomes and the homes' cheques are large
// beside what is paid out of them.
const char* const kFill = R"SQL(
INSERT OR IGNORE INTO tblUsers (User_ID, User_Name, Sec_Level) VALUES (1, 'admin', 1);
INSERT INTO tblDepartment (Dep_ID, Dep_Name, Dep_Type, DarType) VALUES (1, 'الادارة', 1, -1);
WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 11)
INSERT INTO tblDepartment (Dep_ID, Dep_Name, Dep_Type, DarType) SELECT i, 'دار ' || i, 2, 0 FROM n;
WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 11)
INSERT INTO tblEmployees (Emp_ID, Emp_Code, Emp_Name, Emp_Position, Dep_ID)
SELECT 100 + i, CAST(100 + i AS TEXT), 'موظف الدار ' || i, 1, i FROM n;
INSERT OR IGNORE INTO tblDonations (Don_ID, Don_Name) VALUES (1, 'تبرع عام');
INSERT OR IGNORE INTO tblCurrencies (Cur_ID, Cur_Name) VALUES (2, 'دولار امريكى');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5)
INSERT INTO tblBank (Bank_ID, Bank_Code, Bank_Name) SELECT i, '13' || printf('%04d', i), 'بنك رقم ' || i FROM n;
INSERT INTO tblBankBranch (BankBranch_ID, Bank_ID, BankBranch_Code, BankBranch_Name)
SELECT Bank_ID, Bank_ID, '10' || Bank_ID, 'فرع ' || Bank_ID FROM tblBank;
INSERT INTO tblBankAccountNo (BankBranchAccNoID, BankBranch_ID, BankBranchAccNo)
SELECT BankBranch_ID, BankBranch_ID, '1002003' || BankBranch_ID FROM tblBankBranch;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)
INSERT INTO tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator, DepID)
SELECT i, CAST(i AS TEXT), 'متبرع رقم ' || i, 1, 2 + i % 10 FROM n;
-- The chart's working accounts: 1,250 under each of the cash, the creditors, the homes'
-- expenses and the cash revenues.
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000)
INSERT INTO tblAccounts (Acc_ID, Acc_Code, Parent_ID, Acc_Name, Acc_Level, Sec_Level)
SELECT 20000 + i, p.code || printf('%05d', i), p.code, 'حساب رقم ' || i, 3, 1
FROM n JOIN (SELECT 0 AS k, '0102' AS code UNION ALL SELECT 1, '0201' UNION ALL SELECT 2, '0502' UNION ALL SELECT 3, '41') p
  ON p.k = i % 4;
-- Each home's cheques, one a month.
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1199)
INSERT INTO tblDep_Debits (Dep_ID, Emp_ID, BankBranch_ID, Check_NO, Check_Value, Check_Date, Notes)
SELECT 2 + i % 10, 102 + i % 10, 1 + i % 5, CAST(700000 + i AS TEXT), 1000000,
       printf('%04d-%02d-01', 2016 + i / 120, 1 + (i / 10) % 12), 'شيك الشهر' FROM n;
-- Kinds by i % 20: 0-9 home receipts, 10-11 home spending permissions, 12-13 journal entries,
-- 14 bank incomes, 15 conversions, 16 cheque vouchers, 17 bank deposits, 18-19 home receipts.
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000)
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Trans_Date, Person_ID, Dest_ID, Dep_ID,
                             MoneyType, DailyCode, ReciverName, Reciever_Type, IsSk, HeadNotes)
SELECT t.i, CAST(t.i AS TEXT), t.kind, date('2016-01-01', '+' || (t.i * 3652 / 1000000) || ' days'),
       1 + t.i % 100000, CASE WHEN t.kind IN (0, 8) THEN 2 + (t.i / 20) % 10 END,
       CASE WHEN t.kind IN (10, 11) THEN 2 + (t.i / 20) % 10 END,
       CASE WHEN t.kind = 13 THEN t.i % 2 ELSE 0 END, CASE WHEN t.kind = 13 THEN CAST(t.i AS TEXT) END,
       CASE WHEN t.kind = 10 THEN 'لجنة ' || (t.i % 7) END, CASE WHEN t.kind = 8 THEN 0 END, 0,
       CASE WHEN t.kind = 15 THEN 'تحويل دولارات' END
FROM (SELECT i, CASE WHEN i % 20 IN (10, 11) THEN 10 WHEN i % 20 IN (12, 13) THEN 13 WHEN i % 20 = 14 THEN 2
                     WHEN i % 20 = 15 THEN 15 WHEN i % 20 = 16 THEN 8 WHEN i % 20 = 17 THEN 11 ELSE 0 END AS kind
      FROM n) t;
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Donation_Aim_ID, Currency_Type_ID, Notes)
SELECT Trans_Head_ID, 100 + Trans_Head_ID % 50, 1, 1, '' FROM tblTransHeaders WHERE Trans_Type = 0;
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_ID, Bank_Branch_ID,
                                  Bank_Account_ID, Bank_Income_Type, Cheq_No, Donator_ID)
SELECT Trans_Head_ID, 1000000, 1 + (Trans_Head_ID / 20) % 2, 1 + (Trans_Head_ID / 40) % 5, 1 + (Trans_Head_ID / 40) % 5,
       1 + (Trans_Head_ID / 40) % 5, 1, Trans_Code, Person_ID
FROM tblTransHeaders WHERE Trans_Type IN (2, 11);
INSERT INTO tblDetailsDep (Trans_Header_ID, Dep_Employee_ID)
SELECT Trans_Head_ID, 102 + Trans_Head_ID % 10 FROM tblTransHeaders WHERE Trans_Type = 11;
WITH k(t) AS (VALUES (2), (1))
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_ID, Bank_Branch_ID,
                                  Bank_Account_ID, ExchangeValue, ExchangeType)
SELECT h.Trans_Head_ID, CASE WHEN k.t = 2 THEN 10 ELSE 315 END, CASE WHEN k.t = 2 THEN 2 ELSE 1 END,
       1 + (h.Trans_Head_ID / 40) % 5, 1 + (h.Trans_Head_ID / 40) % 5, 1 + (h.Trans_Head_ID / 40) % 5,
       CASE WHEN k.t = 2 THEN 31.5 END, k.t
FROM tblTransHeaders h, k WHERE h.Trans_Type = 15;
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Cheq_No, Earn_Date, Bank_ID,
                                  Bank_Branch_ID, Bank_Account_ID, Notes)
SELECT Trans_Head_ID, 250, 1, CAST(5000000 + Trans_Head_ID AS TEXT), Trans_Date, 1 + (Trans_Head_ID / 40) % 5,
       1 + (Trans_Head_ID / 40) % 5, 1 + (Trans_Head_ID / 40) % 5, ''
FROM tblTransHeaders WHERE Trans_Type = 8;
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Msroof_ID, Notes)
SELECT Trans_Head_ID, 50 + Trans_Head_ID % 40, 1, 20003 + 4 * (Trans_Head_ID % 1250), ''
FROM tblTransHeaders WHERE Trans_Type = 10;
-- A journal entry: a debit and a credit of one amount.
WITH p(k) AS (VALUES (0), (1))
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Currency_Type_ID, Notes)
SELECT h.Trans_Head_ID, 20001 + (h.Trans_Head_ID * 7 + p.k * 2503) % 5000, 1 - p.k, 10 + h.Trans_Head_ID % 500 + 0.25, 1, ''
FROM tblTransHeaders h, p WHERE h.Trans_Type = 13;
)SQL";

bench::ReportDatabase& db() {
  static bench::ReportDatabase d(QStringLiteral("year-reports-1M"), kFill);
  return d;
}

// The requests, each made on its screen as a user makes it.
const bench::ReportRequest& Conversions() {
  using Screen = reportforms::frmRepCurrencyExchange;
  static const bench::ReportRequest r{[] {
                                        auto& f = forms::Form::Instance<Screen>();
                                        f.Show();
                                        f.DTPickFrom.SetValue(QDate(2020, 1, 1));
                                        f.DTPickTo.SetValue(QDate(2020, 12, 31));
                                      },
                                      [] { forms::Form::Instance<Screen>().cmdShowCurrencyExcRep_Click(); }};
  return r;
}

// Every home, the fiscal year from July 2020 (its screen offers the fiscal year under way).
const bench::ReportRequest& CustodySettlement() {
  using Screen = reportforms::frmRepTswiaOhda;
  static const bench::ReportRequest r{[] {
                                        auto& f = forms::Form::Instance<Screen>();
                                        f.Show();
                                        f.DTPickFrom.SetValue(QDate(2020, 7, 1));
                                        f.DTPickTo.SetValue(QDate(2021, 6, 30));
                                      },
                                      [] { forms::Form::Instance<Screen>().cmdShowIncomeRep_Click(); }};
  return r;
}

template <class Screen>
const bench::ReportRequest& OfYear2020() {
  static const bench::ReportRequest r{[] {
                                        auto& f = forms::Form::Instance<Screen>();
                                        f.Show();
                                        f.txtYear.SetText(QStringLiteral("2020"));
                                      },
                                      [] { forms::Form::Instance<Screen>().cmdShow_Click(); }};
  return r;
}

void BM_Conversions_Year_FirstPage(benchmark::State& s) {
  db();
  bench::FirstPage(s, Conversions());
}
void BM_CustodySettlement_FiscalYear_FirstPage(benchmark::State& s) {
  db();
  bench::FirstPage(s, CustodySettlement());
}
void BM_TrialBalance_FiscalYear_FirstPage(benchmark::State& s) {
  db();
  bench::FirstPage(s, OfYear2020<reportforms::frmRepReviseBalance>());
}
void BM_BalanceSheet_FiscalYear_FirstPage(benchmark::State& s) {
  db();
  bench::FirstPage(s, OfYear2020<reportforms::frmRepBalance>());
}
BENCHMARK(BM_Conversions_Year_FirstPage)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CustodySettlement_FiscalYear_FirstPage)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TrialBalance_FiscalYear_FirstPage)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BalanceSheet_FiscalYear_FirstPage)->Unit(benchmark::kMillisecond)->Iterations(5);

// The floors: the same rows through the SQLite library alone. The conversions of the year, as
// many as a first page shows, read from the tables joined directly; the settlement's homes and
// the first home's cheques and spending of the year; the year's figures of every account, each
// added up from the running sums of its months.
void RawRows(benchmark::State& state, const char* sql, int limit = -1) { bench::RawRows(state, db().raw, sql, limit); }

void BM_Raw_Conversions_Year_FirstPage(benchmark::State& state) {
  RawRows(state,
          "SELECT h.Trans_Head_ID, h.Trans_Code, h.Trans_Date, h.HeadNotes, f.Donation_Money, f.ExchangeValue, "
          "l.Donation_Money, f.Bank_ID, f.Currency_Type_ID FROM tblTransHeaders h "
          "JOIN tblTransDetailsMoney f ON f.Trans_Header_ID = h.Trans_Head_ID AND f.ExchangeType = 2 "
          "LEFT JOIN tblTransDetailsMoney l ON l.Trans_Header_ID = h.Trans_Head_ID AND l.ExchangeType = 1 "
          "WHERE h.Trans_Type = 15 AND h.Trans_Date >= '2020-01-01' AND h.Trans_Date <= '2020-12-31' "
          "ORDER BY h.Trans_Head_ID",
          40);
}
void BM_Raw_CustodySettlement_FiscalYear_FirstPage(benchmark::State& state) {
  sqlite3* raw = db().raw;
  const char* const statements[] = {
      "SELECT d.Dep_ID, d.Dep_Name FROM tblDepartment d WHERE d.Dep_ID > 0 ORDER BY d.Dep_ID",
      "SELECT c.Check_NO, c.Check_Value, c.Check_Date FROM tblDep_Debits c WHERE c.Dep_ID = 2 "
      "AND c.Check_Date >= '2020-07-01' AND c.Check_Date <= '2021-06-30'",
      "SELECT h.Trans_Head_ID, m.Msroof_ID, SUM(m.Donation_Money) FROM tblTransHeaders h "
      "JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID WHERE h.Dep_ID = 2 AND h.Trans_Type = 10 "
      "AND h.Trans_Date >= '2020-07-01' AND h.Trans_Date <= '2021-06-30' GROUP BY h.Trans_Head_ID, m.Msroof_ID"};
  long rows = 0;
  for (auto _ : state) {
    rows = 0;
    for (const char* sql : statements) {
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(raw, sql, -1, &st, nullptr);
      while (sqlite3_step(st) == SQLITE_ROW) ++rows;
      sqlite3_finalize(st);
    }
  }
  state.counters["rows"] = rows;
}
void BM_Raw_YearFigures_FiscalYear(benchmark::State& state) {
  RawRows(state,
          "SELECT a.Acc_Code, a.Acc_Name, x.d, x.c FROM (SELECT s.Acc_ID, SUM(s.DebitUnits) AS d, SUM(s.CreditUnits) AS c "
          "FROM tblMoneySums s WHERE s.Trans_Type IN (13, 16) AND s.Lines > 0 AND s.YearMonth >= '2020-07' "
          "AND s.YearMonth <= '2021-06' GROUP BY s.Acc_ID) x JOIN tblAccounts a ON a.Acc_ID = x.Acc_ID ORDER BY a.Acc_Code");
}
BENCHMARK(BM_Raw_Conversions_Year_FirstPage)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Raw_CustodySettlement_FiscalYear_FirstPage)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Raw_YearFigures_FiscalYear)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
