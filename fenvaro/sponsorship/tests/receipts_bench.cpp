// The home receipt screen over a database of 1,000,000 documents (600,000 home receipts of
// three homes, with their money lines, destination rows and months, and 400,000 other
// documents) and 100,000 donors and sponsors: opening the screen, New, saving a sponsorship
// with three months for a sponsor of twenty receipts, and the receipt search for one number. Beside each figure, the
// raw-SQLite floor: the statements of the same work run through the SQLite library alone.
//
// The database is made once and kept in the benchmark's cache folder (FENVARO_BENCH_CACHE,
// else the system's cache folder); each run works on a copy of it. FENVARO_BENCH_SMALL=1 makes
// it of 20,000 documents.
#include <benchmark/benchmark.h>
#include <ado/testing.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "FrmKfalaHomeIncomSearch.h"
#include "LoginState.h"
#include "RawEngine.h"
#include "ModDataBase.h"
#include "Program.h"
#include "SponsorshipWindows.h"
#include "forms/Application.h"
#include "forms/Printing.h"
#include "forms/TestAnswerer.h"
#include "frmKfalaHomeIncome.h"

using namespace fenvaro;
using sponsorship::frmKfalaHomeIncome;

namespace {

constexpr long kHome = 2;
constexpr int kDocuments = 1000000;

const char* const kFill = R"SQL(
INSERT INTO tblUsers (User_ID, User_Name, Sec_Level) VALUES (1, 'admin', 1);
INSERT INTO tblDepartment (Dep_ID, Dep_Name, Dep_Type, DarType) VALUES (1, 'الادارة', 1, -1),
  (2, 'دار الامل', 2, 0), (3, 'دار الرحمة', 2, 0), (4, 'دار السلام', 2, 0);
INSERT INTO tblEmployees (Emp_ID, Emp_Code, Emp_Name, Emp_Position, Dep_ID) VALUES
  (21, '21', 'مدير', 4, 2), (22, '22', 'مستلم', 1, 2), (31, '31', 'مدير', 4, 3), (32, '32', 'مستلم', 1, 3),
  (41, '41', 'مدير', 4, 4), (42, '42', 'مستلم', 1, 4);
INSERT INTO tblDonatStatus (DonStatus_ID, DonStatusName) VALUES (1, 'كفالة يتيم');
INSERT INTO offices (officeid, dovekid) VALUES (11, 2);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)
INSERT INTO tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator, KfalaValue, DepID, PhoneHome, Mobile, Address)
SELECT i, CAST(i AS TEXT), 'متبرع رقم ' || i, 1, CASE WHEN i % 2 = 0 THEN 100 END, 2 + i % 3,
       '02' || (20000000 + i), '010' || (10000000 + i), 'شارع ' || i FROM n;
-- Kinds by i % 10: 0-3 donations, 4-6 sponsorships, 7 department incomes, 8 journal entries,
-- 9 spending; the home, the year and the number together never repeat. The other kinds'
-- numbers stand once in their own scopes (the database holds them so), above every receipt's.
-- A person has ten documents, but sponsor 6 twenty receipts (every 50,000th document from the
-- fifth), as a sponsor paying for years has.
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000)
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Trans_Date, Person_ID, Dest_ID, Dep_ID, BookNo,
                             IsSk, IsVisit, Currency_Type_ID, Dest_Employee_ID, Donation_Money, Donation_Aim_ID)
SELECT i, CASE WHEN i % 10 < 7 THEN printf('%06d', i / 30) ELSE CAST(10000000 + i AS TEXT) END,
       CASE WHEN i % 10 < 4 THEN 0 WHEN i % 10 < 7 THEN 20 WHEN i % 10 = 7 THEN 1 WHEN i % 10 = 8 THEN 13 ELSE 9 END,
       printf('%04d-%02d-%02d', 2016 + (i / 3) % 10, 1 + (i / 7) % 12, 1 + i % 28),
       CASE WHEN i % 50000 = 5 THEN 6 ELSE 1 + i % 100000 END, 2 + i % 3, 2 + i % 3, CAST(1 + (i / 30) / 50 AS TEXT), 0, 0, 1,
       CASE WHEN i % 10 BETWEEN 4 AND 6 THEN 22 END, CASE WHEN i % 10 BETWEEN 4 AND 6 THEN 100 END,
       CASE WHEN i % 10 BETWEEN 4 AND 6 THEN 1 END
FROM n;
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Donation_Aim_ID, Currency_Type_ID, Notes)
SELECT Trans_Head_ID, 100, 1, 12, '' FROM tblTransHeaders WHERE Trans_Type IN (0, 1);
INSERT INTO tblDetailsDest (Trans_Header_ID, Dest_Employee_ID, Dest_Manager_ID)
SELECT Trans_Head_ID, 22, 21 FROM tblTransHeaders WHERE Trans_Type = 0;
-- One month per sponsorship receipt; a sponsor pays a month once, so each of his receipts
-- (every 50,000th or 100,000th document) pays a month after his previous one's.
INSERT INTO tblTransKfalaMonthDetails (TransHead_ID, KfalaMonth)
SELECT Trans_Head_ID, printf('%04d-%02d-01', 2016 + (Trans_Head_ID / 30000) / 12, 1 + (Trans_Head_ID / 30000) % 12)
FROM tblTransHeaders WHERE Trans_Type = 20;
)SQL";

struct Database {
  QTemporaryDir dir;
  forms::TestAnswerer answer;
  sqlite3* raw = nullptr;
  int next = 900000;
  int month = 0;

  Database() {
    forms::EnsureApplication();
    forms::App::SetSettingsFolder(dir.filePath(QStringLiteral("settings")));
    forms::App::SetTitle(core::kProgramTitle);
    forms::Printer::SetTestPrinters({QStringLiteral("EPSON LQ-350")}, dir.path());
    // FENVARO_BENCH_SMALL=1: 20,000 documents, to try the benchmark out.
    const bool small = qEnvironmentVariableIntValue("FENVARO_BENCH_SMALL") == 1;
    QByteArray fill(kFill);
    if (small) fill.replace("WHERE i < 1000000", "WHERE i < 20000");
    bench::OpenCopyOfCachedDatabase(small ? QStringLiteral("receipts-20k-100k") : QStringLiteral("receipts-1M-100k"), fill.constData(),
                                    path());
    core::CurrentUserID = QStringLiteral("1");
    core::CurrentDepID = QString::number(kHome);
    core::CurrentEmpID = QStringLiteral("22");
    core::CurrentSecLevel = QStringLiteral("1");
    sponsorship::RegisterSponsorshipWindows();
    // The engine's own connection, with the collation the tables are declared with: without it
    // no statement of the floors could be prepared.
    raw = bench::OpenRaw(path());
  }
  ~Database() {
    sqlite3_close(raw);
    forms::Form::UnloadAll();
    QCoreApplication::processEvents();
    if (core::Conn.State() == ado::adStateOpen) core::Conn.Close();
    forms::Printer::ClearTestPrinters();
  }
  QString path() const { return dir.filePath(QStringLiteral("bench.db")); }

  void runRaw(const QStringList& statements) {
    for (const QString& sql : statements) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(raw, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        fprintf(stderr, "%s\n%s\n", qPrintable(sql), sqlite3_errmsg(raw));
        std::abort();
      }
      while (sqlite3_step(st) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int(st, 0));
      sqlite3_finalize(st);
    }
  }

  void fillSponsorship(frmKfalaHomeIncome& s) {
    s.OptIncomeType1.SetValue(true);
    s.txtMoneyDeliveryCode.SetText(QString::number(next++));
    s.txtBookNo.SetText(QStringLiteral("5"));
    // A sponsor of home 2 with twenty receipts of the three homes, a month paid on each.
    s.txtPersonID.SetText(QStringLiteral("6"));
    s.txtDonatorName.SetText(QStringLiteral("متبرع رقم 6"));
    s.txtMoneyAmount.SetText(QStringLiteral("300"));
    s.DCombReciever.SetBoundText(QStringLiteral("22"));
    s.DCKnownReading.SetBoundText(QStringLiteral("1"));
    s.DCombDonationAim.SetBoundText(QStringLiteral("1"));
    s.chkPrint.SetValue(forms::vbUnchecked);
    // Three months the sponsor has not paid yet.
    s.FlxMonthes.SetRows(1);
    for (int m = 0; m < 3; ++m) {
      s.DTMonth.SetValue(QDate(2030, 1, 1).addMonths(month++));
      s.AddMonthRow();
    }
  }
};

// One database for the whole run: on the server each would be a copy of the whole database,
// kept until the program ends. Each benchmark closes the windows it opened.
Database& database() {
  static Database db;
  return db;
}

struct Windows {
  ~Windows() {
    forms::Form::UnloadAll();
    QCoreApplication::processEvents();
  }
};

void BM_OpenReceiptScreen(benchmark::State& state) {
  [[maybe_unused]] auto& db = database();
  Windows windows;
  for (auto _ : state) {
    auto& f = forms::Form::Open<frmKfalaHomeIncome>();
    state.PauseTiming();
    f.Unload();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}

void BM_OpenReceiptScreen_RawSQLite(benchmark::State& state) {
  [[maybe_unused]] auto& db = database();
  Windows windows;
  for (auto _ : state)
    db.runRaw({QStringLiteral("select datetime('now')"),
               QStringLiteral("select Knowledge_ID,KnowledgeName from tblKnowledgeWay order by KnowledgeName"),
               QStringLiteral("select Cur_ID,Cur_Name from tblCurrencies order by Cur_Name"),
               QStringLiteral("select Dep_ID,Dep_Name from QryDepartment order by Dep_Name"),
               QStringLiteral("select Don_ID,Don_Name from vwDonations order by Don_Name"),
               QStringLiteral("select Emp_ID,Emp_Name from tblEmployees where Dep_ID=2 AND Not(Emp_Position=4) order by Emp_Name"),
               QStringLiteral("select Emp_ID,Emp_Name from tblEmployees where Dep_ID=2 AND Not(Emp_Position=4) order by Emp_Name"),
               QStringLiteral("select Emp_ID,Emp_Name from tblEmployees where Dep_ID=2 AND Emp_Position=4 order by Emp_Name"),
               QStringLiteral("select officeid from vwGetOfficeID where dovekid=2")});
}

void BM_NewReceipt(benchmark::State& state) {
  [[maybe_unused]] auto& db = database();
  Windows windows;
  auto& f = forms::Form::Open<frmKfalaHomeIncome>();
  for (auto _ : state) f.cmdNew_Click();
}

void BM_SaveSponsorshipWithThreeMonths(benchmark::State& state) {
  [[maybe_unused]] auto& db = database();
  Windows windows;
  auto& f = forms::Form::Open<frmKfalaHomeIncome>();
  for (auto _ : state) {
    state.PauseTiming();
    db.fillSponsorship(f);
    state.ResumeTiming();
    f.cmdSave_Click();
  }
  if (db.answer.Last().text != QStringLiteral("لقد تمت عملية الحفظ بنجاح")) state.SkipWithError(("the save was refused: " + db.answer.Last().text.toStdString()).c_str());
}

// The same save with every write waiting for its own answer, as before a save's writes were
// sent together: beside the figure above, what sending them together gains on the server (the
// embedded engine waits for nothing either way).
void BM_SaveSponsorshipWithThreeMonths_EachWriteWaits(benchmark::State& state) {
  ado::waitForEachWriteForTests(true);
  BM_SaveSponsorshipWithThreeMonths(state);
  ado::waitForEachWriteForTests(false);
}
// The sponsor's months paid on his other receipts, read as the save reads them: once as the
// screen checks what was typed, once more inside the transaction.
const QString kPaidMonths = QStringLiteral(
    "select k.KfalaMonth from tblTransHeaders h inner join tblTransKfalaMonthDetails k on k.TransHead_ID = h.Trans_Head_ID "
    "where h.Person_ID = 6 and h.Trans_Type = 20 and h.Trans_Head_ID <> 0 order by k.KfalaMonth_ID");

void BM_SaveSponsorshipWithThreeMonths_RawSQLite(benchmark::State& state) {
  [[maybe_unused]] auto& db = database();
  Windows windows;
  for (auto _ : state) {
    const QString n = QString::number(db.next++);
    // Three months the sponsor has not paid yet, as the screen's saves take them.
    QStringList months;
    for (int m = 0; m < 3; ++m) months << QDate(2030, 1, 1).addMonths(db.month++).toString(QStringLiteral("yyyy-MM-dd"));
    db.runRaw({QStringLiteral("select * from tblTransHeaders where Trans_Code='%1' and Trans_Head_ID<>0 and Dest_ID=2 "
                              "and strftime('%Y', Trans_Date)='2030' and ifnull(IsSk,0)=0").arg(n),
               kPaidMonths,
               QStringLiteral("BEGIN IMMEDIATE"),
               kPaidMonths,
               QStringLiteral("update tblSuppClientDonator set call=1, comempname='' where Person_ID=6"),
               QStringLiteral("insert into tblTransHeaders (Trans_Code, Person_ID, Trans_Type, Trans_Date, User_ID, Dest_ID, "
                              "Dest_Employee_ID, Donation_Money, Donation_Aim_ID, Notes_Money, BounsValue, Dep_ID, IsVisit, "
                              "BookNo, KnowningMethod_ID, IsSk, Currency_Type_ID) values ('%1', 6, 20, '2030-01-05', 1, 2, "
                              "22, 300, 1, '', 0, 2, 0, '5', 1, 0, 1)").arg(n),
               QStringLiteral("insert into tblTransKfalaMonthDetails (TransHead_ID, KfalaMonth) values "
                              "(last_insert_rowid(), '%1')").arg(months[0]),
               QStringLiteral("insert into tblTransKfalaMonthDetails (TransHead_ID, KfalaMonth) select TransHead_ID, "
                              "'%1' from tblTransKfalaMonthDetails where KfalaMonth_ID=last_insert_rowid()").arg(months[1]),
               QStringLiteral("insert into tblTransKfalaMonthDetails (TransHead_ID, KfalaMonth) select TransHead_ID, "
                              "'%1' from tblTransKfalaMonthDetails where KfalaMonth_ID=last_insert_rowid()").arg(months[2]),
               QStringLiteral("update oldcalls set isCanceled=1 where officeid=11 and Phone in ('0220000006','01010000006')"),
               QStringLiteral("COMMIT")});
  }
}

void BM_SearchByNumber(benchmark::State& state) {
  [[maybe_unused]] auto& db = database();
  Windows windows;
  auto& search = forms::Form::Open<sponsorship::FrmKfalaHomeIncomSearch>();
  search.txtEsalNO.SetText(QStringLiteral("12345"));
  search.txtEsalNOTo.SetText(QStringLiteral("12345"));
  for (auto _ : state) search.CmdFind_Click();
  state.counters["rows"] = search.Flex.Rows() - 1;
}

void BM_SearchByNumber_RawSQLite(benchmark::State& state) {
  [[maybe_unused]] auto& db = database();
  Windows windows;
  for (auto _ : state)
    db.runRaw({QStringLiteral("select * from VWTransactions where Trans_Head_ID<>0 and cast(trans_code as integer)>=12345 "
                              "and cast(trans_code as integer)<=12345 and Dest_ID=2 and trans_code in ('12345','012345',"
                              "'0012345','00012345','000012345','0000012345') and coalesce(Trans_Type, -1) in (0, 1, 20)")});
}

BENCHMARK(BM_OpenReceiptScreen)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_OpenReceiptScreen_RawSQLite)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_NewReceipt)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SaveSponsorshipWithThreeMonths)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SaveSponsorshipWithThreeMonths_EachWriteWaits)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SaveSponsorshipWithThreeMonths_RawSQLite)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SearchByNumber)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SearchByNumber_RawSQLite)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
