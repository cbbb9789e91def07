// The homes' spending screens on a database of 1,000,000 documents and 100,000 persons:
// opening the permission screen (40) and the cheques screen (46), New and save of a
// permission of two lines (its committee's number and balance read inside the save) and of a
// cheque, the permission search by number, a committee's balance as the save reads it, and
// the follow-up window listing a home's month, each beside the engine used directly for the
// same reads and writes, with the peak memory each took. The documents: 400,000 spending permissions of four homes over ten
// years with a line each, 40,000 cheques to the homes, and journal entries for the rest.
#include "RawEngine.h"

#include <QCoreApplication>
#include <QDate>

#include "FrmPermisionSafeSpendHome.h"
#include "FrmPermisionSafeSpendHomeSearch.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "forms/Application.h"
#include "HomeCommittee.h"
#include "frmDarDebits.h"
#include "frmMsrofatFollow.h"

using namespace fenvaro;
using namespace fenvaro::custody;

namespace {

using namespace fenvaro::bench;

constexpr int kDocuments = 1000000;
constexpr int kPersons = 100000;
constexpr int kPermissions = 400000;
const QString kSaved = QStringLiteral("لقد تمت عملية الحفظ بنجاح");

struct Database : ProgramDatabase {
  Database() : ProgramDatabase(0) { FillOnceFromCache(*this, QStringLiteral("home-custody-1M"), Fill); }

  static void Fill(sqlite3* db) {
    Raw(db, "BEGIN");
    Raw(db, "INSERT OR IGNORE INTO tblUsers (User_ID, User_Name, Sec_Level) VALUES (1, 'المدير', 1)");
    Raw(db, "INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type, DarType) VALUES (1, '1', 'الإدارة الرئيسية', 1, -1), "
            "(2, '2', 'دار الأمل', 2, 0), (3, '3', 'دار الرحمة', 2, 0), (4, '4', 'دار السلام', 2, 0), (5, '5', 'دار النور', 2, 0)");
    Raw(db, "INSERT INTO tblEmployees (Emp_ID, Emp_Code, Emp_Name, Emp_Position, Dep_ID) VALUES (1, '1', 'أحمد', 4, 2), "
            "(2, '2', 'منى', 2, 2)");
    Raw(db, "INSERT INTO tblBank (Bank_ID, Bank_Code, Bank_Name) VALUES (1, '130101', 'البنك الأهلي')");
    Raw(db, "INSERT INTO tblBankBranch (BankBranch_ID, Bank_ID, BankBranch_Code, BankBranch_Name) VALUES (1, 1, '13010101', 'فرع')");
    const QByteArray persons = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                              "INSERT INTO tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator, DepID) "
                                              "SELECT i, CAST(i AS TEXT), 'متبرع ' || i, 1, 1 + i % 4 FROM n")
                                   .arg(kPersons)
                                   .toUtf8();
    Raw(db, persons.constData());
    // Every home's committee is handed about a thousand cheques a year for ten years, and home 2
    // a large one in 2025, the year the benchmarks save in.
    Raw(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
            "INSERT INTO tblDep_Debits (Dep_ID, BankBranch_ID, Check_NO, Check_Value, Check_Date) "
            "SELECT 2 + i % 4, 1, CAST(i AS TEXT), 5000, date('2016-01-01', '+' || (i * 3650 / 40000) || ' days') FROM n");
    Raw(db, "INSERT INTO tblDep_Debits (Dep_ID, BankBranch_ID, Check_NO, Check_Value, Check_Date) "
            "VALUES (2, 1, '1', 1000000000, '2025-01-01')");
    // Spending permissions numbered per home (about 10,000 a home and year, a number once in a
    // home's year: a leap year holds 10,027 of them), journal entries for the rest.
    const QByteArray headers =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "INSERT INTO tblTransHeaders (Trans_Code, BookNo, Trans_Date, Trans_Type, Dep_ID, MoneyType, ReciverName) "
                       "SELECT CAST(1 + (i / 4) % 11000 AS TEXT), CAST(1 + (i / 4) % 11000 AS TEXT), "
                       "CASE WHEN i <= %2 THEN date('2016-01-01', '+' || (i * 3650 / %2) || ' days') "
                       "ELSE date('2016-01-01', '+' || ((i - %2) * 3650 / (%1 - %2)) || ' days') END, "
                       "CASE WHEN i <= %2 THEN 10 ELSE 13 END, CASE WHEN i <= %2 THEN 2 + i % 4 ELSE 1 END, 1, 'لجنة ' || (i % 50) "
                       "FROM n")
            .arg(kDocuments)
            .arg(kPermissions)
            .toUtf8();
    Raw(db, headers.constData());
    // The lines go in whole, without the committee rule that a single save meets (each of
    // its tests reads the home's cheques of the year: hours for 400,000 lines); the running
    // sums they skipped are made anew from the documents.
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    Raw(db, "INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Acc_Type, Donation_Money, Msroof_ID) "
            "SELECT Trans_Head_ID, 1, 10, 5 FROM tblTransHeaders WHERE Trans_Type = 10");
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 1, nullptr);
    Raw(db, db::runningSumsFromDocuments());
    // No committee is overdrawn: what the rule would have refused is not there.
    sqlite3_stmt* overdrawn = nullptr;
    sqlite3_prepare_v2(db, "SELECT 1 FROM vwGetLgnaDataYearSum WHERE curr_Money < 0", -1, &overdrawn, nullptr);
    if (sqlite3_step(overdrawn) != SQLITE_DONE) {
      fprintf(stderr, "a committee is overdrawn\n");
      std::abort();
    }
    sqlite3_finalize(overdrawn);
    Raw(db, "COMMIT");
  }
};

Database& database() {
  static Database db;
  return db;
}

// ---- the engine alone -----------------------------------------------------------------------

void BM_Raw_OpenPermission(benchmark::State& state) {
  auto& db = database();
  sqlite3* raw = OpenRaw(db.path, SQLITE_OPEN_READONLY);
  for (auto _ : state) {
    RawRead(raw, "select Dep_ID,Dep_Name from tblDepartment order by Dep_Name");
    RawRead(raw, "select Place_ID,Place_Name from tblPlaces where parentPlace_ID Is null order by Place_Name");
    RawRead(raw, "select distinct Emp_ID,Emp_Name from tblEmployees where Dep_ID=2 AND Not(Emp_Position=4) order by Emp_Name");
  }
  sqlite3_close(raw);
}

void BM_Raw_OpenCheques(benchmark::State& state) {
  auto& db = database();
  sqlite3* raw = OpenRaw(db.path, SQLITE_OPEN_READONLY);
  for (auto _ : state) {
    RawRead(raw, "select Dep_ID,Dep_Name from tblDepartment order by Dep_Name");
    RawRead(raw, "select Bank_ID,Bank_Name from tblBank order by Bank_Name");
    RawRead(raw, "select Place_ID,Place_Name from tblPlaces where parentPlace_ID Is null order by Place_Name");
  }
  sqlite3_close(raw);
}

void BM_Raw_SavePermission(benchmark::State& state) {
  auto& db = database();
  sqlite3* raw = OpenRaw(db.path);
  for (auto _ : state) {
    Raw(raw, "BEGIN IMMEDIATE");
    RawRead(raw, "select max(cast(Trans_Code as int)) from tblTransHeaders where Trans_Type=10 and Dep_ID=2 "
                 "and Trans_Date >= '2025-01-01' and Trans_Date < '2026-01-01'");
    Raw(raw, "insert into tblTransHeaders (Trans_Code, BookNo, Trans_Date, Trans_Type, Dep_ID, MoneyType, User_ID) "
             "values ('1', '1', '2025-05-01', 10, 2, 1, 1)");
    const QByteArray key = QByteArray::number(sqlite3_last_insert_rowid(raw));
    Raw(raw, ("insert into tblDetailsDep (Trans_Header_ID, Dep_Employee_ID) values (" + key + ", 2)").constData());
    for (const char* value : {"100", "50"})
      Raw(raw, ("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_Type, Donation_Money, Msroof_ID) values (" + key + ", 1, " +
                value + ", 5)")
                   .constData());
    RawRead(raw, "select curr_Money from vwGetLgnaDataYearSum where Dep_ID=2 and yearDate='2025' and place_id=0");
    Raw(raw, "COMMIT");
  }
  sqlite3_close(raw);
}

void BM_Raw_SaveCheque(benchmark::State& state) {
  auto& db = database();
  sqlite3* raw = OpenRaw(db.path);
  for (auto _ : state)
    Raw(raw, "insert into tblDep_Debits (Dep_ID, BankBranch_ID, Check_NO, Check_Value, Check_Date) "
             "values (3, 1, '77', 100, '2025-05-01')");
  sqlite3_close(raw);
}

void BM_Raw_SearchByNumber(benchmark::State& state) {
  auto& db = database();
  sqlite3* raw = OpenRaw(db.path, SQLITE_OPEN_READONLY);
  for (auto _ : state)
    RawRead(raw, "select * from tblTransHeaders where Trans_Type=10 and trans_code >='4711' and trans_code <='4711' and dep_ID=2");
  sqlite3_close(raw);
}

void BM_Raw_CommitteeBalance(benchmark::State& state) {
  sqlite3* raw = OpenRaw(database().path, SQLITE_OPEN_READONLY);
  PeakMemory peak(state);
  for (auto _ : state)
    RawRead(raw, "select curr_Money from vwGetLgnaDataYearSum where Dep_ID=2 and yearDate='2025' and place_id=0");
  sqlite3_close(raw);
}

void BM_Raw_FollowUp(benchmark::State& state) {
  sqlite3* raw = OpenRaw(database().path, SQLITE_OPEN_READONLY);
  PeakMemory peak(state);
  for (auto _ : state) {
    RawRead(raw, "select Dep_ID,Dep_Name from QryDepartment order by Dep_Name");
    RawRead(raw, "select * from vwDap_MsrofatSum where Trans_Head_ID<>0 and Trans_Date >= '2025-05-01' "
                 "and Trans_Date < '2025-06-01' and dep_ID=2 order by +Trans_Head_ID");
  }
  sqlite3_close(raw);
}

// ---- the screens ----------------------------------------------------------------------------

// The balance a permission's save reads of its committee, inside its transaction.
void BM_CommitteeBalance(benchmark::State& state) {
  database();
  PeakMemory peak(state);
  for (auto _ : state) benchmark::DoNotOptimize(CommitteeBalanceHolds({2, 2025, 0}));
}

// The follow-up window opened and one month of a home's permissions listed.
void BM_FollowUp(benchmark::State& state) {
  database();
  PeakMemory peak(state);
  int listed = 0;
  for (auto _ : state) {
    auto& f = forms::Form::Instance<frmMsrofatFollow>();
    f.Show();
    f.DCombHome.SetBoundText(QStringLiteral("2"));
    f.dtEsalDateFrom.SetValue(QDate(2025, 5, 1));
    f.dtEsalDateTo.SetValue(QDate(2025, 5, 31));
    f.CmdFind_Click();
    state.PauseTiming();
    listed = f.flxLoadData.Rows() - 1;
    f.Unload();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["listed"] = listed;
}

template <class F>
void BM_Open(benchmark::State& state) {
  database();
  OpenScreen<F>(state);
}

void BM_NewAndSave_Permission(benchmark::State& state) {
  NewAndSave<FrmPermisionSafeSpendHome>(state, database(), kSaved, [](FrmPermisionSafeSpendHome& f, int) {
    f.DCombHome.SetBoundText(QStringLiteral("2"));
    f.DCEmp.SetBoundText(QStringLiteral("2"));
    f.DTDate.SetValue(QDate(2025, 5, 1));
    f.Flex.SetRows(3);
    f.Flex.SetTextMatrix(1, QStringLiteral("MsroofType"), QStringLiteral("5"));
    f.Flex.SetTextMatrix(1, QStringLiteral("Value"), QStringLiteral("100"));
    f.Flex.SetTextMatrix(2, QStringLiteral("MsroofType"), QStringLiteral("5"));
    f.Flex.SetTextMatrix(2, QStringLiteral("Value"), QStringLiteral("50"));
    f.SumSpendingLines();
  });
}

void BM_NewAndSave_Cheque(benchmark::State& state) {
  auto& db = database();
  auto& f = forms::Form::Instance<frmDarDebits>();
  f.Show();
  PeakMemory peak(state);
  for (auto _ : state) {
    db.answer.Clear();
    f.CmdNew_Click();
    f.txtchecksNo.SetText(QStringLiteral("77"));
    f.txtChecksValue.SetText(QStringLiteral("1,000"));
    f.DCombHome.SetBoundText(QStringLiteral("3"));
    f.DcBankNames.SetBoundText(QStringLiteral("1"));
    f.dcBankBranchesName.SetBoundText(QStringLiteral("1"));
    f.CmdSave_Click();
    state.PauseTiming();
    if (db.answer.Empty() || db.answer.Last().text != kSaved) {
      state.SkipWithError("not saved");
      break;
    }
    state.ResumeTiming();
  }
  f.Unload();
}

void BM_SearchByNumber(benchmark::State& state) {
  database();
  auto& f = forms::Form::Instance<FrmPermisionSafeSpendHomeSearch>();
  f.Show();
  f.DCombHome.SetBoundText(QStringLiteral("2"));
  f.txtEsalNO.SetText(QStringLiteral("4711"));
  f.txtEsalNOTo.SetText(QStringLiteral("4711"));
  PeakMemory peak(state);
  for (auto _ : state) f.CmdFind_Click();
  state.counters["found"] = f.Flex.Rows() - 1;
  f.Unload();
}

#define CUSTODY_BENCH(b) BENCHMARK(b)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)

CUSTODY_BENCH(BM_Open<FrmPermisionSafeSpendHome>);
CUSTODY_BENCH(BM_Raw_OpenPermission);
CUSTODY_BENCH(BM_Open<frmDarDebits>);
CUSTODY_BENCH(BM_Raw_OpenCheques);
CUSTODY_BENCH(BM_NewAndSave_Permission);
CUSTODY_BENCH(BM_Raw_SavePermission);
CUSTODY_BENCH(BM_NewAndSave_Cheque);
CUSTODY_BENCH(BM_Raw_SaveCheque);
CUSTODY_BENCH(BM_SearchByNumber);
CUSTODY_BENCH(BM_Raw_SearchByNumber);
CUSTODY_BENCH(BM_CommitteeBalance);
CUSTODY_BENCH(BM_Raw_CommitteeBalance);
CUSTODY_BENCH(BM_FollowUp);
CUSTODY_BENCH(BM_Raw_FollowUp);

}  // namespace
