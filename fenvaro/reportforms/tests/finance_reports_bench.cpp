// Three finance reports over a database of 1,000,000 documents (50,000 bank deposits of the
// homes and 50,000 cheque vouchers of two cheques each among them, over ten homes, ten banks
// and ten years) and 100,000 persons, as the program leaves it (no ANALYZE), each run from
// its screen through the launcher until the report's first page is on the screen:
//   - the homes' bank deposits of one home and one month;
//   - the outgoing cheques of one bank;
//   - the cheque details of a range of 100 cheque numbers;
// each timed from its screen's button (the choices made beforehand) until the first page is
// painted in its window (kept from an earlier report; for the deposits also in a new window,
// as for the first report after the program starts), beside its query read whole through
// the data layer (again and again, and right after the report was shown) and the same rows
// through the SQLite library alone (the floor).
//
// The database is made once and kept in the benchmark's cache folder (FENVARO_BENCH_CACHE,
// else the system's cache folder); each run works on a copy of it.
#include "BankReportScreens.h"
#include "ChequeReportScreens.h"
#include "ReportBench.h"

using namespace fenvaro;

namespace {

const char* const kFill = R"SQL(
INSERT OR IGNORE INTO tblUsers (User_ID, User_Name, Sec_Level) VALUES (1, 'admin', 1);
INSERT INTO tblDepartment (Dep_ID, Dep_Name, Dep_Type, DarType) VALUES (1, 'الادارة', 1, -1);
WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 11)
INSERT INTO tblDepartment (Dep_ID, Dep_Name, Dep_Type, DarType) SELECT i, 'دار ' || i, 2, 0 FROM n;
WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 11)
INSERT INTO tblEmployees (Emp_ID, Emp_Code, Emp_Name, Emp_Position, Dep_ID)
SELECT 100 + i, CAST(100 + i AS TEXT), 'موظف الدار ' || i, 1, i FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10)
INSERT INTO tblBank (Bank_ID, Bank_Code, Bank_Name) SELECT i, '13' || printf('%04d', i), 'بنك رقم ' || i FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20)
INSERT INTO tblBankBranch (BankBranch_ID, Bank_ID, BankBranch_Code, BankBranch_Name)
SELECT i, 1 + (i - 1) / 2, '13' || printf('%04d%02d', 1 + (i - 1) / 2, i), 'فرع رقم ' || i FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20)
INSERT INTO tblBankAccountNo (BankBranchAccNoID, BankBranch_ID, BankBranchAccNo) SELECT i, i, '1002003' || i FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)
INSERT INTO tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator, DepID)
SELECT i, CAST(i AS TEXT), 'متبرع رقم ' || i, 1, 2 + i % 10 FROM n;
-- Kinds by i % 20: 0-3 home cash receipts, 4 bank deposits of the homes, 5 cheque vouchers
-- to the homes, 6 bank incomes, the rest journal entries. Of each twenty documents, the
-- home goes round the ten homes, then the month round the year, then the year round ten.
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000)
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Trans_Date, Person_ID, Dest_ID, Dep_ID,
                             Reciever_Type, MoneyType, Currency_Type_ID)
SELECT i, CAST(i AS TEXT),
       CASE WHEN i % 20 < 4 THEN 0 WHEN i % 20 = 4 THEN 11 WHEN i % 20 = 5 THEN 8 WHEN i % 20 = 6 THEN 2 ELSE 13 END,
       printf('%04d-%02d-%02d', 2016 + (i / 2400) % 10, 1 + (i / 200) % 12, 1 + (i / 3) % 28),
       1 + i % 100000, 2 + (i / 20) % 10, 2 + (i / 20) % 10,
       CASE WHEN i % 20 = 5 THEN 0 END, 0, 1
FROM n;
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_ID, Bank_Branch_ID,
                                  Bank_Account_ID)
SELECT Trans_Head_ID, 1000 + Trans_Head_ID % 500, 1, 1 + (Trans_Head_ID / 20) % 10,
       1 + 2 * ((Trans_Head_ID / 20) % 10), 1 + 2 * ((Trans_Head_ID / 20) % 10)
FROM tblTransHeaders WHERE Trans_Type IN (11, 2);
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Cheq_No, Earn_Date, Bank_ID,
                                  Bank_Branch_ID, Bank_Account_ID, IsPayed)
SELECT h.Trans_Head_ID, 500 + h.Trans_Head_ID % 300, 1, CAST(h.Trans_Head_ID / 10 + c.k AS TEXT), h.Trans_Date,
       1 + (h.Trans_Head_ID / 20) % 10, 1 + 2 * ((h.Trans_Head_ID / 20) % 10), 1 + 2 * ((h.Trans_Head_ID / 20) % 10),
       h.Trans_Head_ID % 2
FROM tblTransHeaders h, (SELECT 0 AS k UNION ALL SELECT 1) c WHERE h.Trans_Type = 8;
INSERT INTO tblDetailsDest (Trans_Header_ID, Dest_Employee_ID)
SELECT Trans_Head_ID, 100 + Dest_ID FROM tblTransHeaders WHERE Trans_Type = 8;
INSERT INTO tblDetailsDep (Trans_Header_ID, Dep_Employee_ID)
SELECT Trans_Head_ID, 100 + Dep_ID FROM tblTransHeaders WHERE Trans_Type = 11;
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID)
SELECT Trans_Head_ID, 50 + Trans_Head_ID % 200, 12 FROM tblTransHeaders WHERE Trans_Type = 0;
)SQL";

bench::ReportDatabase& db() {
  static bench::ReportDatabase d(QStringLiteral("finance-reports-1M"), kFill);
  return d;
}

// The three requests, each made on its screen as a user makes it.
const bench::ReportRequest& BankDeposits() {
  using Screen = reportforms::frmRepBankDeposits;
  static const bench::ReportRequest r{[] {
                                        auto& f = forms::Form::Instance<Screen>();
                                        f.Show();
                                        f.DCombHome.SetBoundText(QStringLiteral("3"));
                                        f.DTPickFrom.SetValue(QDate(2020, 3, 1));
                                        f.DTPickTo.SetValue(QDate(2020, 3, 31));
                                      },
                                      [] { forms::Form::Instance<Screen>().cmdShowBankDepositsRep_Click(); }};
  return r;
}

const bench::ReportRequest& BankOutcome() {
  using Screen = reportforms::frmRepBankOutcome;
  static const bench::ReportRequest r{[] {
                                        auto& f = forms::Form::Instance<Screen>();
                                        f.Show();
                                        f.OptSelectBankOutcome.SetValue(true);
                                        f.DCBankName.SetText(QStringLiteral("بنك رقم 3"));
                                      },
                                      [] { forms::Form::Instance<Screen>().cmdShowBankOutcomeRep_Click(); }};
  return r;
}

const bench::ReportRequest& CheqDetails() {
  using Screen = reportforms::frmRepCheqDetails;
  static const bench::ReportRequest r{[] {
                                        auto& f = forms::Form::Instance<Screen>();
                                        f.Show();
                                        f.txtCheqNo.SetText(QStringLiteral("50000"));
                                        f.txtCheqNoTo.SetText(QStringLiteral("50099"));
                                      },
                                      [] { forms::Form::Instance<Screen>().cmdShowCheqRep_Click(); }};
  return r;
}

void BM_BankDeposits_HomeMonth_FirstPage(benchmark::State& s) {
  db();
  bench::FirstPage(s, BankDeposits());
}
void BM_BankDeposits_HomeMonth_QueryAlone(benchmark::State& s) { bench::QueryAlone(s, db(), BankDeposits()); }
void BM_BankOutcome_Bank_FirstPage(benchmark::State& s) {
  db();
  bench::FirstPage(s, BankOutcome());
}
void BM_BankOutcome_Bank_QueryAlone(benchmark::State& s) { bench::QueryAlone(s, db(), BankOutcome()); }
void BM_CheqDetails_Range100_FirstPage(benchmark::State& s) {
  db();
  bench::FirstPage(s, CheqDetails());
}
void BM_CheqDetails_Range100_QueryAlone(benchmark::State& s) { bench::QueryAlone(s, db(), CheqDetails()); }
void BM_BankDeposits_HomeMonth_FirstPage_NewWindow(benchmark::State& s) {
  db();
  bench::FirstPage(s, BankDeposits(), true);
}
void BM_BankDeposits_HomeMonth_QueryAfterReport(benchmark::State& s) {
  bench::QueryAloneAfterReport(s, db(), BankDeposits());
}
void BM_BankOutcome_Bank_QueryAfterReport(benchmark::State& s) { bench::QueryAloneAfterReport(s, db(), BankOutcome()); }
void BM_CheqDetails_Range100_QueryAfterReport(benchmark::State& s) {
  bench::QueryAloneAfterReport(s, db(), CheqDetails());
}
BENCHMARK(BM_BankDeposits_HomeMonth_FirstPage)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BankDeposits_HomeMonth_FirstPage_NewWindow)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BankDeposits_HomeMonth_QueryAfterReport)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BankOutcome_Bank_QueryAfterReport)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CheqDetails_Range100_QueryAfterReport)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BankDeposits_HomeMonth_QueryAlone)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BankOutcome_Bank_FirstPage)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BankOutcome_Bank_QueryAlone)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CheqDetails_Range100_FirstPage)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CheqDetails_Range100_QueryAlone)->Unit(benchmark::kMillisecond)->Iterations(5);

// The floors: each report's query alone, every row read through the SQLite library.
void RawRows(benchmark::State& state, const char* sql) { bench::RawRows(state, db().raw, sql, -1); }

void BM_Raw_BankDeposits_HomeMonth(benchmark::State& state) {
  RawRows(state, "SELECT * FROM RptInCheckBook WHERE dep_id <> 0 AND dep_id = 3 AND Trans_Date >= '2020-03-01' "
                 "AND Trans_Date <= '2020-03-31'");
}
BENCHMARK(BM_Raw_BankDeposits_HomeMonth)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Raw_BankOutcome_Bank(benchmark::State& state) {
  RawRows(state, "SELECT * FROM RptOutCheckBook WHERE Bank_Name LIKE 'بنك رقم 3%'");
}
BENCHMARK(BM_Raw_BankOutcome_Bank)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Raw_CheqDetails_Range100(benchmark::State& state) {
  RawRows(state, "SELECT * FROM RptCheqDetails WHERE Cheq_No IS NOT NULL AND CAST(Cheq_No AS INTEGER) >= 50000 "
                 "AND CAST(Cheq_No AS INTEGER) <= 50099");
}
BENCHMARK(BM_Raw_CheqDetails_Range100)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
