// The income screens on a database of 1,000,000 documents: opening each screen, and New
// followed by a save of one document, beside the engine used directly for the same reads
// and writes. The documents: 960,000 of the homes' and the journal's kinds spread over four
// departments, and 10,000 of each income kind (department, bank, other, money-gathering)
// with their money lines and receiving-side rows.
#include "RawEngine.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstring>
#include <QDate>
#include <QTemporaryDir>

#include "FrmBankIncome.h"
#include "FrmOtherIncome.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "frmDeptIncome.h"
#include "frmMoneyGathering.h"
#include "frmMoneyLicense.h"
#include "forms/Application.h"
#include "forms/TestAnswerer.h"

using namespace fenvaro;
using namespace fenvaro::incomes;

namespace {

using namespace fenvaro::bench;

constexpr int kDocuments = 1000000;
// The 960,000 in the first header insert is a literal, and 4 x 10,000 on top of it makes the
// million, so a change here must be matched there to keep the total.
constexpr int kPerIncomeKind = 10000;
const QString kSaved = QStringLiteral("لقد تمت عملية الحفظ بنجاح");

struct Database : ProgramDatabase {
  Database() : ProgramDatabase(2000000) { FillOnceFromCache(*this, QStringLiteral("incomes-1M"), Fill); }

  // Runs as one transaction, so the engine does not commit row by row. Departments, staff, donors
  // and bank rows come before the headers that name their keys, and each kind's headers before the
  // lines selected from them.
  static void Fill(sqlite3* db) {
    // Seeded through the engine's own connection: the data layer is what is measured, not
    // how the rows got there.
    Raw(db, "BEGIN");
    Raw(db, "INSERT OR IGNORE INTO tblUsers (User_ID, User_Name, Sec_Level) VALUES (1, 'المدير', 1)");
    // The keys are fixed by hand because later statements and the screens' fills name them:
    // headers are spread with 1 + i % 4, which gives 1 to 4, and the department income screen
    // picks 3.
    Raw(db, "INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type, DarType) VALUES (1, '1', 'الإدارة الرئيسية', 1, -1), "
            "(2, '2', 'دار الأمل', 2, 0), (3, '3', 'إدارة الموارد', 1, -1), (4, '4', 'دار الرحمة', 2, 0)");
    // Employee 4 belongs to department 3 and is the receiver in the seeded rows; employee 2
    // belongs to department 1 and is the one the other-income fill chooses.
    Raw(db, "INSERT INTO tblEmployees (Emp_ID, Emp_Code, Emp_Name, Emp_Position, Dep_ID) VALUES (1, '1', 'أحمد', 4, 1), "
            "(2, '2', 'منى', 1, 1), (3, '3', 'سعاد', 4, 3), (4, '4', 'خالد', 1, 3)");
    // Even numbers go to department 1 and odd ones to 3. Donor 10, used by the fills, becomes a
    // client too (10 % 10 = 0), in department 1, with code '10' equal to its key.
    Raw(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
            "INSERT INTO tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator, IsClient, DepID) "
            "SELECT i, CAST(i AS TEXT), 'متبرع ' || i, 1, i % 10 = 0, 1 + (i % 2) * 2 FROM n");
    Raw(db, "INSERT INTO tblBank (Bank_ID, Bank_Code, Bank_Name) VALUES (1, '1', 'البنك الأهلي')");
    Raw(db, "INSERT INTO tblBankBranch (BankBranch_ID, Bank_ID, BankBranch_Code, BankBranch_Name) VALUES (1, 1, '101', 'التحرير')");
    Raw(db, "INSERT INTO tblBankAccountNo (BankBranchAccNoID, BankBranch_ID, BankBranchAccNo) VALUES (1, 1, '100200300')");
    Raw(db, "INSERT INTO tblMoneyLicense (Lic_ID, Lic_Code, Lic_Date_From, Lic_Date_To, Notes) VALUES (1, '5', '2026-01-01', "
            "'2026-12-31', '')");
    // The other kinds first, then the incomes, so that the incomes are the newest documents.
    Raw(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 960000) "
            "INSERT INTO tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dest_ID, Person_ID) "
            "SELECT CAST(i AS TEXT), date('2015-01-01', '+' || (i % 3650) || ' days'), "
            "CASE i % 4 WHEN 0 THEN 0 WHEN 1 THEN 11 WHEN 2 THEN 13 ELSE 20 END, 1 + i % 4, 1 + i % 2000 FROM n");
    // The loop variable is the Trans_Type itself. The insert above uses only 0, 11, 13 and 20, so
    // selecting on Trans_Type=kind finds just the headers made in this pass.
    for (int kind = 1; kind <= 4; ++kind) {
      // Codes restart at 1 for each kind, so a code is unique only together with its type. Persons
      // run round the 2,000 donors: i = 1999 gives 2000 and i = 2000 gives 1.
      const QByteArray headers =
          QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                         "INSERT INTO tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dest_ID, Person_ID, MoneyType) "
                         "SELECT CAST(i AS TEXT), '2026-03-01', %2, %3, 1 + i % 2000, 0 FROM n")
              .arg(kPerIncomeKind)
              .arg(kind)
              .arg(kind == 1 ? QStringLiteral("3") : QStringLiteral("1"))
              .toUtf8();
      Raw(db, headers.constData());
      // One money line per header of this kind. Qt fills the markers by number, not position: the
      // first arg(kind) lands in the final %1, and the single value for %3 fills bank, branch and
      // account alike. Kind 2 thus gets 1 in its bank columns, kind 4 in licence and payment type,
      // and the rest stay NULL.
      const QByteArray lines =
          QStringLiteral("INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Cheq_No, "
                         "Bank_Income_Type, Bank_ID, Bank_Branch_ID, Bank_Account_ID, MoneyGat_License_ID, Payment_Type_ID) "
                         "SELECT Trans_Head_ID, 100, 1, Trans_Code, %2, %3, %3, %3, %4, %5 FROM tblTransHeaders WHERE Trans_Type=%1")
              .arg(kind)
              .arg(kind == 2 ? QStringLiteral("1") : QStringLiteral("NULL"))
              .arg(kind == 2 ? QStringLiteral("1") : QStringLiteral("NULL"))
              .arg(kind == 4 ? QStringLiteral("1") : QStringLiteral("NULL"))
              .arg(kind == 4 ? QStringLiteral("1") : QStringLiteral("NULL"))
              .toUtf8();
      Raw(db, lines.constData());
      // Bank vouchers get no receiving-side row, so this pass runs for kinds 1, 3 and 4 and adds
      // 30,000 rows.
      if (kind != 2) {
        const QByteArray dest = QStringLiteral("INSERT INTO tblDetailsDest (Trans_Header_ID, Dest_Employee_ID) SELECT Trans_Head_ID, "
                                               "4 FROM tblTransHeaders WHERE Trans_Type=%1")
                                    .arg(kind)
                                    .toUtf8();
        Raw(db, dest.constData());
      }
    }
    Raw(db, "COMMIT");
  }
};

// Built and filled on the first call, then shared by every benchmark in the process. Nothing here
// resets it, so rows committed by one run are still there for the next.
Database& database() {
  static Database db;
  return db;
}

// ---- the engine alone -----------------------------------------------------------------------

void BM_Raw_OpenRead(benchmark::State& state, const QString& query) {
  // The text conversion, the database's construction and the opening of the connection all come
  // before the loop, so the time measured is that of the read alone.
  const QByteArray sql = query.toUtf8();
  auto& db = database();
  sqlite3* raw = OpenRaw(db.path, SQLITE_OPEN_READONLY);
  for (auto _ : state) RawRead(raw, sql.constData());
  sqlite3_close(raw);
}

// One document as the screens write it: the number's test, a header, a money line and a
// receiving-side row, in one transaction.
void BM_Raw_SaveDocument(benchmark::State& state) {
  auto& db = database();
  sqlite3* raw = OpenRaw(db.path);
  for (auto _ : state) {
    // The counter lives in the shared database object and goes up on every pass, so repetitions do
    // not reuse a number from an earlier one.
    const QByteArray number = QByteArray::number(++db.next);
    // Takes the write lock before the number is tested. A plain BEGIN would start as a reader at
    // the select and have to upgrade at the first insert.
    Raw(raw, "BEGIN IMMEDIATE");
    RawRead(raw, ("select count(*) from tblTransHeaders where Trans_Code='" + number + "' and Trans_Type=3").constData());
    Raw(raw, ("insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dest_ID, Person_ID, MoneyType) values ('" +
              number + "', '2026-06-01', 3, 1, 10, 0)")
                 .constData());
    // Must be read straight after the header's insert: the money line's own insert changes the
    // last rowid, and both following rows need the header's.
    const QByteArray key = QByteArray::number(sqlite3_last_insert_rowid(raw));
    Raw(raw, ("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money) values (" + key + ", 100)").constData());
    Raw(raw, ("insert into tblDetailsDest (Trans_Header_ID, Dest_Employee_ID) values (" + key + ", 2)").constData());
    Raw(raw, "COMMIT");
  }
  sqlite3_close(raw);
}

// ---- the screens ----------------------------------------------------------------------------

template <class F>
void BM_Open(benchmark::State& state) {
  // Called only for its effect: a filter can select this benchmark alone, so it cannot count on
  // another one having built the database.
  database();
  OpenScreen<F>(state);
}

// Binds the shared database and the saved message, so that each benchmark below supplies only the
// function that fills its screen, given the screen and a number.
template <class F, class Fill>
void NewAndSave(benchmark::State& state, Fill fill) {
  bench::NewAndSave<F>(state, database(), kSaved, fill);
}

void BM_NewAndSave_OtherIncome(benchmark::State& state) {
  NewAndSave<FrmOtherIncome>(state, [](FrmOtherIncome& f, int) {
    f.DCDepName.SetBoundText(QStringLiteral("1"));
    f.DCombDonatorName.SetBoundText(QStringLiteral("10"));
    f.DCDepEmp.SetBoundText(QStringLiteral("2"));
    f.txtMoneyAmount.SetText(QStringLiteral("1500"));
  });
}

void BM_NewAndSave_MoneyLicense(benchmark::State& state) {
  NewAndSave<frmMoneyLicense>(state, [](frmMoneyLicense& f, int n) {
    f.txtLicenseCode.SetText(QString::number(n));
    f.DTPickFrom.SetValue(QDate(2026, 1, 1));
  });
}

void BM_NewAndSave_MoneyGathering(benchmark::State& state) {
  NewAndSave<frmMoneyGathering>(state, [](frmMoneyGathering& f, int n) {
    // Lists are set by key, not by the code shown: key 1 is the seeded licence whose code is '5'.
    f.DCombLicenseCode.SetBoundText(QStringLiteral("1"));
    f.txtDocumentCode.SetText(QString::number(n));
    f.DCombDonatorName.SetBoundText(QStringLiteral("10"));
    f.txtMoneyAmount.SetText(QStringLiteral("500"));
    f.DCombDonationAim.SetBoundText(QStringLiteral("1"));
    f.DCombReciever.SetBoundText(QStringLiteral("4"));
  });
}

void BM_NewAndSave_BankIncome(benchmark::State& state) {
  NewAndSave<FrmBankIncome>(state, [](FrmBankIncome& f, int n) {
    f.TxtCode.SetText(QString::number(n));
    f.DCBankName.SetBoundText(QStringLiteral("1"));
    f.DCombBankBranch.SetBoundText(QStringLiteral("1"));
    f.DCBankAccount.SetBoundText(QStringLiteral("1"));
    // Leaves only the heading row, so the voucher holds just the two lines added below.
    f.FlexGrid.SetRows(1);
    for (const char* kind : {"1", "0"}) {
      f.CmdAddBranch_Click();
      // The line just added is the last row: 1 in the first pass, of type "1", and 2 in the
      // second, of type "0".
      const int r = f.FlexGrid.Rows() - 1;
      f.FlexGrid.SetTextMatrix(r, QStringLiteral("IncomeDate"), QStringLiteral("15/05/2026"));
      f.FlexGrid.SetTextMatrix(r, QStringLiteral("Income_Type"), QString::fromLatin1(kind));
      f.FlexGrid.SetTextMatrix(r, QStringLiteral("DocCode"), QString::number(n));
      f.FlexGrid.SetTextMatrix(r, QStringLiteral("Value"), QStringLiteral("250"));
      f.FlexGrid.SetTextMatrix(r, QStringLiteral("CurrencyType"), QStringLiteral("1"));
      f.FlexGrid.SetTextMatrix(r, QStringLiteral("DonatorCode"), QStringLiteral("10"));
      f.FlexGrid.SetTextMatrix(r, QStringLiteral("DonatorName"), QStringLiteral("10"));
    }
  });
}

void BM_NewAndSave_DeptIncome(benchmark::State& state) {
  NewAndSave<frmDeptIncome>(state, [](frmDeptIncome& f, int n) {
    // Matches the seeded rows: department 3, its employee 4 as receiver, and the name the seeding
    // built for donor 10.
    f.DCombHome.SetBoundText(QStringLiteral("3"));
    f.txtMoneyDeliveryCode.SetText(QString::number(n));
    f.txtPersonID.SetText(QStringLiteral("10"));
    f.txtDonatorName.SetText(QStringLiteral("متبرع 10"));
    f.txtMoneyAmount.SetText(QStringLiteral("750"));
    f.DCombDonationAim.SetBoundText(QStringLiteral("1"));
    f.DCombReciever.SetBoundText(QStringLiteral("4"));
    f.cmbDonationType.SetListIndex(0);
    f.cmbDonCat.SetListIndex(0);
  });
}

// Each benchmark is run five times and only the aggregates of those runs are printed, not the
// single runs.
#define INCOME_BENCH(b) BENCHMARK(b)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)

INCOME_BENCH(BM_Open<frmMoneyLicense>);
INCOME_BENCH(BM_Open<frmMoneyGathering>);
INCOME_BENCH(BM_Open<FrmBankIncome>);
INCOME_BENCH(BM_Open<FrmOtherIncome>);
INCOME_BENCH(BM_Open<frmDeptIncome>);
// Takes its query from the screen class and so follows it; the three reads below spell theirs out
// and have to be kept in step by hand.
BENCHMARK_CAPTURE(BM_Raw_OpenRead, MoneyGathering, frmMoneyGathering::Source())
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_Raw_OpenRead, OtherIncome, QStringLiteral("select * from VWTransactions where Trans_Type=3"))
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_Raw_OpenRead, BankIncome, QStringLiteral("select * from tblTransHeaders where Trans_Type=2"))
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_Raw_OpenRead, DeptIncome, QStringLiteral("select * from VWTransactions where Trans_Type=1 order by Trans_Head_ID"))
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
INCOME_BENCH(BM_NewAndSave_MoneyLicense);
INCOME_BENCH(BM_NewAndSave_MoneyGathering);
INCOME_BENCH(BM_NewAndSave_BankIncome);
INCOME_BENCH(BM_NewAndSave_OtherIncome);
INCOME_BENCH(BM_NewAndSave_DeptIncome);
// Writes documents of type 3, so its time is the one to set beside BM_NewAndSave_OtherIncome.
INCOME_BENCH(BM_Raw_SaveDocument);

}  // namespace
