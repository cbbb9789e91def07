// The custody screens on a database of 1,000,000 documents and 100,000 persons, beside the
// engine used directly for the same reads and writes, each with the peak memory it took: the
// spending permission and the transfer opened, New and a save (the number and the custody
// tested inside the save, the database's rule behind it), and the cash box and donations
// windows opened on one department. The documents: 100,000 journal entries (one in ten puts
// money into a custody), 50,000 spending permissions of two departments, 50,000 transfers
// between eight safes and 800,000 receipts of another kind.
#include "RawEngine.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>

#include "BalanceWindows.h"
#include "FrmMoneyTransfair.h"
#include "FrmPermisionSafeSpendDep.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "forms/Application.h"

using namespace fenvaro;
using namespace fenvaro::custody;
using namespace fenvaro::bench;

namespace {

const QString kSaved = QStringLiteral("لقد تمت عملية الحفظ بنجاح");


struct Database : ProgramDatabase {
  Database() : ProgramDatabase(1000000) {
    core::CurrentSecLevel = QStringLiteral("1");
    FillOnceFromCache(*this, QStringLiteral("custody-1M"), Fill);
  }

  static void Fill(sqlite3* db) {
    Raw(db, "BEGIN");
    Raw(db, "INSERT OR IGNORE INTO tblUsers (User_ID, User_Name, Sec_Level) VALUES (1, 'المدير', 1)");
    // Departments 1 and 2 of the administration, homes 3 to 8, each with its custody; the
    // staff of every position the screens list.
    Raw(db, "INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (1, '1', 'الإدارة', 1), (2, '2', 'الحسابات', 1), "
            "(3, '3', 'دار 3', 2), (4, '4', 'دار 4', 2), (5, '5', 'دار 5', 2), (6, '6', 'دار 6', 2), (7, '7', 'دار 7', 2), (8, '8', 'دار 8', 2)");
    Raw(db, Numbered(40, "INSERT INTO tblEmployees (Emp_ID, Emp_Code, Emp_Name, Emp_Position, Dep_ID) SELECT 10 + i, "
                         "CAST(10 + i AS TEXT), 'موظف ' || i, CASE (i - 1) % 5 WHEN 0 THEN 1 WHEN 1 THEN 8 WHEN 2 THEN 9 "
                         "WHEN 3 THEN 4 ELSE 11 END, 1 + (i - 1) / 5 FROM n")
                .c_str());
    Raw(db, "INSERT INTO tblMsroofatType (Msroof_ID, MsroofName, MsroofType) VALUES (901, 'أدوات', 0)");
    Raw(db, Numbered(100000, "INSERT INTO tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator, DepID) "
                             "SELECT i, CAST(i AS TEXT), 'متبرع ' || i, 1, 3 + i % 6 FROM n")
                .c_str());
    const char* date = "date('2016-01-01', '+' || (i % 3650) || ' days')";
    // Numbers count on from `first`: a home's receipt number stands once in its year.
    auto headers = [&](int count, int kind, const std::string& dep, const std::string& dest, int first = 0) {
      Raw(db, Numbered(count, "INSERT INTO tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dep_ID, Dest_ID, DailyCode) "
                              "SELECT CAST(" + std::to_string(first) + " + i AS TEXT), " + std::string(date) + ", " +
                              std::to_string(kind) + ", " + dep + ", " +
                              dest + ", CASE WHEN " + std::to_string(kind) + " = 13 THEN CAST(i AS TEXT) END FROM n")
                  .c_str());
    };
    headers(400000, 0, "NULL", "3 + i % 6");
    headers(100000, 13, "NULL", "NULL");
    headers(50000, 9, "1 + i % 2", "NULL");
    headers(400000, 0, "NULL", "3 + i % 6", 400000);
    headers(50000, 14, "1 + i % 8", "1 + (i + 3) % 8");
    // The documents' rows go in whole; the custody rules are what single saves meet.
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    Raw(db, "INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Currency_Type_ID) "
            "SELECT h.Trans_Head_ID, CASE WHEN h.Trans_Head_ID % 10 = 0 THEN (SELECT Acc_ID FROM tblAccounts WHERE Parent_ID = '010204' "
            "AND RltedTblID = 'tblDepartment/' || (1 + h.Trans_Head_ID % 8)) ELSE 1 + h.Trans_Head_ID % 10 END, 1, 100000, 1 "
            "FROM tblTransHeaders h WHERE h.Trans_Type = 13");
    Raw(db, "INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Acc_Type, Donation_Money, Msroof_ID) "
            "SELECT Trans_Head_ID, 1, 12.5, 901 FROM tblTransHeaders WHERE Trans_Type IN (9, 14)");
    Raw(db, "INSERT INTO tblDetailsDep (Trans_Header_ID, Dep_Employee_ID) SELECT Trans_Head_ID, Dep_ID * 10 + 5 "
            "FROM tblTransHeaders WHERE Trans_Type IN (9, 14)");
    Raw(db, "INSERT INTO tblDetailsDest (Trans_Header_ID, Dest_Employee_ID) SELECT Trans_Head_ID, Dest_ID * 10 + 5 "
            "FROM tblTransHeaders WHERE Trans_Type = 14");
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 1, nullptr);
    // The balances are read from running sums that the triggers keep: made anew for the rows
    // that went in without them.
    Raw(db, db::runningSumsFromDocuments());
    Raw(db, "COMMIT");
  }
};

Database& database() {
  static Database db;
  return db;
}

template <class F>
void BM_Open(benchmark::State& state) {
  database();
  OpenScreen<F>(state);
}

// What each window reads as it opens, by the engine alone: its lists and, for a new
// permission, the next number. Neither holds the documents of its kind: each move reads one.
const char* const kPermissionOpening[] = {
    "select Dep_ID,Dep_Name from tblDepartment where Dep_Type=1 order by Dep_Name",
    "select Msroof_ID,MsroofName from tblMsroofatType where MsroofType=0 order by MsroofName",
    "select Emp_ID,Emp_Name from tblEmployees where Dep_ID=0",
    "select max(cast(Trans_Code as integer)) from tblTransHeaders where Trans_Type=9",
};
const char* const kTransferOpening[] = {
    "select Dep_ID,Dep_Name from tblDepartment order by Dep_Name",
    "select Dep_ID,Dep_Name from tblDepartment order by Dep_Name",
    "select Emp_ID,Emp_Name from tblEmployees where Emp_Position=11 and Dep_ID=0",
    "select Emp_ID,Emp_Name from tblEmployees where Emp_Position=11 and Dep_ID=0",
};
const char* const kBalanceOpening[] = {
    "select dep_id,dep_name from tblDepartment order by dep_name",
    "select * from tblCurrencies",
    "select * from tblAccounts where RltedTblID='tblDepartment/0' and Parent_ID='010204'",
    "select * from VWDepDonationBalance where Acc_Code=''",
};
// The same window with a department chosen: its custody account and that account's figures.
const char* const kBalanceOfDepartment[] = {
    "select dep_id,dep_name from tblDepartment order by dep_name",
    "select * from tblCurrencies",
    "select Acc_Code from tblAccounts where RltedTblID='tblDepartment/1' and Parent_ID='010204'",
    "select * from VWDepDonationBalance where Acc_Code=(select Acc_Code from tblAccounts "
    "where RltedTblID='tblDepartment/1' and Parent_ID='010204')",
};

template <size_t N>
void RawReads(benchmark::State& state, const char* const (&reads)[N]) {
  sqlite3* raw = OpenRaw(database().path, SQLITE_OPEN_READONLY);
  PeakMemory peak(state);
  for (auto _ : state)
    for (const char* sql : reads) RawRead(raw, sql);
  sqlite3_close(raw);
}
void BM_Raw_OpenPermission(benchmark::State& state) { RawReads(state, kPermissionOpening); }
void BM_Raw_OpenTransfer(benchmark::State& state) { RawReads(state, kTransferOpening); }
void BM_Raw_OpenBalance(benchmark::State& state) { RawReads(state, kBalanceOpening); }
void BM_Raw_BalanceOfDepartment(benchmark::State& state) { RawReads(state, kBalanceOfDepartment); }

// The window opened and department 1 chosen: its figures read.
template <class F>
void BM_BalanceOfDepartment(benchmark::State& state) {
  database();
  PeakMemory peak(state);
  for (auto _ : state) {
    auto& f = forms::Form::Instance<F>();
    f.Show();
    f.DCombHome.SetBoundText(QStringLiteral("1"));
    state.PauseTiming();
    f.Unload();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}

void BM_NewAndSave_Permission(benchmark::State& state) {
  bench::NewAndSave<FrmPermisionSafeSpendDep>(state, database(), kSaved, [](FrmPermisionSafeSpendDep& f, int n) {
    f.txtCode.SetText(QString::number(n));
    f.DCombHome.SetBoundText(QStringLiteral("1"));
    f.DCEmp.SetBoundText(QStringLiteral("11"));
    f.DCAccEmp.SetBoundText(QStringLiteral("12"));
    f.DCMonyMang.SetBoundText(QStringLiteral("13"));
    f.DCGenMang.SetBoundText(QStringLiteral("14"));
    f.DCMsroofID.SetBoundText(QStringLiteral("901"));
    f.Flex.SetTextMatrix(1, QStringLiteral("Value"), QStringLiteral("12.5"));
  });
}

void BM_NewAndSave_Transfer(benchmark::State& state) {
  bench::NewAndSave<FrmMoneyTransfair>(state, database(), kSaved, [](FrmMoneyTransfair& f, int n) {
    f.txtCode.SetText(QString::number(n));
    f.DCDepFrom.SetBoundText(QStringLiteral("1"));
    f.DCDepFromEmp.SetBoundText(QStringLiteral("15"));
    f.DCDepTo.SetBoundText(QStringLiteral("2"));
    f.DCDepToEmp.SetBoundText(QStringLiteral("20"));
    f.TxtValue.SetText(QStringLiteral("12.5"));
  });
}

// The same saves by the engine alone: in one transaction the number's test, the custody's
// figure, the header, its rows and the custody read back.
void RawSave(benchmark::State& state, int kind) {
  auto& db = database();
  sqlite3* raw = OpenRaw(db.path);
  PeakMemory peak(state);
  for (auto _ : state) {
    const QByteArray number = QByteArray::number(++db.next);
    const QByteArray k = QByteArray::number(kind);
    Raw(raw, "BEGIN IMMEDIATE");
    RawRead(raw, ("select * from tblTransHeaders where Trans_Code='" + number + "' and Trans_Type=" + k).constData());
    RawRead(raw, "select CurrentValue from VWDepTotalMoney where Dest_ID=1");
    Raw(raw, ("insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dep_ID, Dest_ID, MoneyType) values ('" + number +
              "', '2026-01-01', " + k + ", 1, " + (kind == 14 ? "2" : "NULL") + ", 1)")
                 .constData());
    Raw(raw, "insert into tblDetailsDep (Trans_Header_ID, Dep_Employee_ID) values (last_insert_rowid(), 15)");
    Raw(raw, "insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Acc_Type) "
             "values ((select max(Trans_Head_ID) from tblTransHeaders), 12.5, 1)");
    RawRead(raw, "select CurrentValue from VWDepTotalMoney where Dest_ID=1");
    Raw(raw, "COMMIT");
  }
  sqlite3_close(raw);
}
void BM_Raw_SavePermission(benchmark::State& state) { RawSave(state, 9); }
void BM_Raw_SaveTransfer(benchmark::State& state) { RawSave(state, 14); }

#define CUSTODY_BENCH(b) BENCHMARK(b)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)

CUSTODY_BENCH(BM_Open<FrmPermisionSafeSpendDep>);
CUSTODY_BENCH(BM_Raw_OpenPermission);
CUSTODY_BENCH(BM_Open<FrmMoneyTransfair>);
CUSTODY_BENCH(BM_Raw_OpenTransfer);
CUSTODY_BENCH(BM_Open<FrmMoneySafe>);
CUSTODY_BENCH(BM_Open<FrmDonationMoneyDep>);
CUSTODY_BENCH(BM_Raw_OpenBalance);
CUSTODY_BENCH(BM_BalanceOfDepartment<FrmMoneySafe>);
CUSTODY_BENCH(BM_BalanceOfDepartment<FrmDonationMoneyDep>);
CUSTODY_BENCH(BM_Raw_BalanceOfDepartment);
CUSTODY_BENCH(BM_NewAndSave_Permission);
CUSTODY_BENCH(BM_Raw_SavePermission);
CUSTODY_BENCH(BM_NewAndSave_Transfer);
CUSTODY_BENCH(BM_Raw_SaveTransfer);

}  // namespace
