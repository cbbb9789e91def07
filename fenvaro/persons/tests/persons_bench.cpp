// The persons registers with 100,000 persons in the table (84,000 donors of three homes,
// 6,000 sponsors, and 10,000 suppliers, customers and beneficiaries): opening each register,
// New, a save, and the donor search. Beside each figure, the raw-SQLite floor: the same
// statements run through the SQLite library alone, on the same file.
#include <benchmark/benchmark.h>
#include <ado/testing.h>
#include <sqlite3.h>
#include <tsql.h>

#include <QCoreApplication>
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <QTemporaryDir>

#include "BenchEngine.h"
#include "FrmPersonsDonator.h"
#include "FrmPersonsDonatorSearch.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "PersonsRegister.h"
#include "PersonsWindows.h"
#include "Program.h"
#include "forms/Application.h"
#include "forms/TestAnswerer.h"

using namespace fenvaro;

namespace {

constexpr long kHome = 2;

struct Database {
  QTemporaryDir dir;
  forms::TestAnswerer answer;
  sqlite3* raw = nullptr;

  Database() {
    forms::EnsureApplication();
    forms::App::SetSettingsFolder(dir.filePath(QStringLiteral("settings")));
    forms::App::SetTitle(core::kProgramTitle);
    core::ConnStr = QStringLiteral("Provider=SQLNCLI.1;Initial Catalog=Fenvaro;Data Source=") + path();
    core::OpenConnection();
    core::CurrentUserID = QStringLiteral("1");
    core::CurrentDepID = QString::number(kHome);
    persons::RegisterPersonsWindows();
    core::Conn.BeginTrans();
    core::Conn.ExecuteScript(QStringLiteral(
        "INSERT INTO tblUsers (User_ID, User_Name, Sec_Level) VALUES (1, 'admin', 1);"
        "INSERT INTO tblDepartment (Dep_ID, Dep_Name, Dep_Type, DarType) VALUES (1, 'الادارة', 1, -1), "
        "  (2, 'دار الامل', 2, 0), (3, 'دار الرحمة', 2, 0), (4, 'دار السلام', 2, 0);"
        "INSERT INTO offices (officeid, dovekid) VALUES (11, 2);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
        "INSERT INTO tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator, IsSupp, IsClient, "
        "  IsBeneficary, KfalaValue, DepID, PhoneHome, Mobile, Address) "
        "SELECT i, CAST(i AS TEXT), 'متبرع رقم ' || i, "
        "  CASE WHEN i <= 90000 THEN 1 END, CASE WHEN i > 90000 AND i <= 90090 THEN 1 END, "
        "  CASE WHEN i > 90090 AND i <= 95000 THEN 1 END, CASE WHEN i > 95000 THEN 1 END, "
        "  CASE WHEN i % 15 = 0 AND i <= 90000 THEN 100 END, CASE WHEN i <= 90000 THEN 2 + i % 3 END, "
        "  '02' || (20000000 + i), '010' || (10000000 + i), 'شارع ' || i FROM n;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
        "INSERT INTO oldcalls (officeid, Phone, isCanceled) SELECT 11, '02' || (20000000 + i), 0 FROM n;"));
    core::Conn.CommitTrans();
    if (bench::OnServer()) {
      core::Conn.Close();
      core::ConnStr = bench::ProgramConnection(path(), QStringLiteral("persons-100k"));
      core::OpenConnection();
    }
    sqlite3_open(path().toUtf8().constData(), &raw);
    sqlite3_exec(raw, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);  // as the program's connection
    // The program's collation: the floor reads the indexes of names in the order they were written.
    ado::tsql::registerFunctions(raw);
  }
  ~Database() {
    sqlite3_close(raw);
    forms::Form::UnloadAll();
    QCoreApplication::processEvents();
    if (core::Conn.State() == ado::adStateOpen) core::Conn.Close();
  }
  QString path() const { return dir.filePath(QStringLiteral("bench.db")); }

  // Runs each statement to its end, as the raw floor of a screen's work.
  void runRaw(std::initializer_list<const char*> statements) {
    for (const char* sql : statements) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(raw, sql, -1, &st, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(raw));
      while (sqlite3_step(st) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int(st, 0));
      sqlite3_finalize(st);
    }
  }
};

template <class F>
void OpenRegister(benchmark::State& state) {
  Database db;
  for (auto _ : state) {
    auto& f = forms::Form::Open<F>();
    state.PauseTiming();
    f.Unload();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}
void BM_OpenDonorRegister(benchmark::State& s) { OpenRegister<persons::FrmPersonsDonator>(s); }
void BM_OpenSupplierRegister(benchmark::State& s) { OpenRegister<persons::FrmPersonsSupplier>(s); }
void BM_OpenCustomerRegister(benchmark::State& s) { OpenRegister<persons::FrmPersonsCustomer>(s); }
void BM_OpenBeneficiaryRegister(benchmark::State& s) { OpenRegister<persons::FrmPersonsBeneficiary>(s); }
BENCHMARK(BM_OpenDonorRegister)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSupplierRegister)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCustomerRegister)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenBeneficiaryRegister)->Unit(benchmark::kMillisecond);

// The lists and the next code of the donor register; the customers' record list.
void BM_OpenDonorRegister_RawSQLite(benchmark::State& state) {
  Database db;
  for (auto _ : state)
    db.runRaw({"select Pos_ID,Pos_Name from tblDonPostion order by Pos_Name",
               "select Place_ID,Place_Name from tblPlaces where ParentPlace_ID is null order by Place_Name",
               "select Product_ID,Product_Name from tblProducts order by Product_Name",
               "select Knowledge_ID,KnowledgeName from tblKnowledgeWay order by KnowledgeName",
               "select distinct Dep_ID,Dep_Name from tblDepartment order by Dep_Name",
               "select officeid from vwGetOfficeID where dovekid=2",
               "select max(cast(Person_Code as integer)) from tblSuppClientDonator where IsDonator=1 and "
               "KfalaValue is null and DepID=2"});
}
void BM_OpenCustomerRegister_RawSQLite(benchmark::State& state) {
  Database db;
  for (auto _ : state)
    db.runRaw({"select * from tblSuppClientDonator where IsClient=1",
               "select Pos_ID,Pos_Name from tblDonPostion order by Pos_Name",
               "select Place_ID,Place_Name from tblPlaces where ParentPlace_ID is null order by Place_Name"});
}
BENCHMARK(BM_OpenDonorRegister_RawSQLite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCustomerRegister_RawSQLite)->Unit(benchmark::kMillisecond);

void BM_DonorNew(benchmark::State& state) {
  Database db;
  auto& f = forms::Form::Open<persons::FrmPersonsDonator>();
  for (auto _ : state) f.cmdNew_Click();
  if (f.TxtPersonCode.Text().isEmpty()) state.SkipWithError("no code");
}
void BM_DonorNew_RawSQLite(benchmark::State& state) {
  Database db;
  for (auto _ : state)
    db.runRaw({"select max(cast(Person_Code as integer)) from tblSuppClientDonator where IsDonator=1 and "
               "KfalaValue is null and DepID=2"});
}
BENCHMARK(BM_DonorNew)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DonorNew_RawSQLite)->Unit(benchmark::kMillisecond);

// A new donor with phones waiting at the home's office: checks, insert, calls cancelled,
// and the next new record.
void BM_DonorSave(benchmark::State& state) {
  Database db;
  auto& f = forms::Form::Open<persons::FrmPersonsDonator>();
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    f.TxtPersonName.SetText(QStringLiteral("متبرع جديد %1").arg(++n));
    f.TxtPhoneHome.SetText(QStringLiteral("02%1").arg(20000000 + n));
    f.TxtMobile.SetText(QStringLiteral("01012345678"));
    db.answer.Clear();
    state.ResumeTiming();
    f.cmdSave_Click();
    state.PauseTiming();
    if (db.answer.Empty() || db.answer.Last().text != QStringLiteral("لقد تمت عملية الحفظ بنجاح"))
      state.SkipWithError("not saved");
    state.ResumeTiming();
  }
}
// The same save with every write waiting for its own answer, as before a save's writes were
// sent together: beside the figure above, what sending them together gains on the server (the
// embedded engine waits for nothing either way).
void BM_DonorSave_EachWriteWaits(benchmark::State& state) {
  ado::waitForEachWriteForTests(true);
  BM_DonorSave(state);
  ado::waitForEachWriteForTests(false);
}
void BM_DonorSave_RawSQLite(benchmark::State& state) {
  Database db;
  for (auto _ : state)
    db.runRaw({"begin",
               "select * from tblSuppClientDonator where Person_Name='متبرع جديد' and KfalaValue is null and "
               "IsDonator=1 and depid=2 and Person_ID<>0",
               "insert into tblSuppClientDonator (Person_Code, Person_Name, IsDonator, DepID, PhoneHome, Mobile) "
               "values ('1', 'متبرع جديد', 1, 2, '0220000001', '01012345678')",
               "select officeid from vwGetOfficeID where dovekid=2",
               "update oldcalls set isCanceled=1 where officeid=11 and Phone='0220000001'",
               "update oldcalls set isCanceled=1 where officeid=11 and Phone='01012345678'", "commit",
               "select max(cast(Person_Code as integer)) from tblSuppClientDonator where IsDonator=1 and "
               "KfalaValue is null and DepID=2"});
}
// A fixed number of saves, so that both engines add the same rows (sized by this process's
// CPU, the server's run saved three times as many). The other figures here keep that sizing:
// each benchmark has a new database, whose first opening reads cold pages on the server, and
// only many openings make that one a small part of the figure.
BENCHMARK(BM_DonorSave)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_DonorSave_EachWriteWaits)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_DonorSave_RawSQLite)->Unit(benchmark::kMillisecond)->Iterations(100);

// A supplier's New and save with his ledger account (at most 98 accounts under "2206").
void BM_SupplierNewAndSave(benchmark::State& state) {
  Database db;
  auto& f = forms::Form::Open<persons::FrmPersonsSupplier>();
  int n = 0;
  for (auto _ : state) {
    f.cmdNew_Click();
    state.PauseTiming();
    f.TxtPersonName.SetText(QStringLiteral("مورد جديد %1").arg(++n));
    db.answer.Clear();
    state.ResumeTiming();
    f.cmdSave_Click();
    state.PauseTiming();
    if (db.answer.Empty() || db.answer.Last().text != QStringLiteral("لقد تمت عملية الحفظ بنجاح"))
      state.SkipWithError("not saved");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SupplierNewAndSave)->Unit(benchmark::kMillisecond)->Iterations(90);
void BM_SupplierNewAndSave_RawSQLite(benchmark::State& state) {
  Database db;
  for (auto _ : state)
    db.runRaw({"select max(Person_Code) from tblSuppClientDonator where IsSupp=1", "begin",
               "select * from tblSuppClientDonator where Person_Code='220699' and IsSupp=1 and Person_ID<>0",
               "select * from tblSuppClientDonator where Person_Name='مورد جديد' and IsSupp=1 and Person_ID<>0",
               "insert into tblSuppClientDonator (Person_Code, Person_Name, IsSupp) values ('220699', 'مورد جديد', 1)",
               "select * from tblAccounts where Parent_ID='2206' and RltedTblID='tblSuppClientDonator/0'",
               "select Acc_Code from tblAccounts where Parent_ID='2206'",
               "insert into tblAccounts (Acc_Code, Parent_ID, Acc_Name, Sec_Level, Acc_Level, RltedTblID) values "
               "('220601', '2206', 'مورد جديد', 2, 4, 'tblSuppClientDonator/0')",
               "delete from tblAccounts where Acc_Code='220601'", "commit"});
}
BENCHMARK(BM_SupplierNewAndSave_RawSQLite)->Unit(benchmark::kMillisecond);

// The search of a home's donors (30,000) by a part of the name, and by an exact code.
void DonorSearch(benchmark::State& state, bool exact) {
  Database db;
  forms::Form::Open<persons::FrmPersonsDonator>();
  auto& s = forms::Form::Open<persons::FrmPersonsDonatorSearch>();
  s.ChkFind.SetValue(exact ? forms::vbChecked : forms::vbUnchecked);
  s.TxtPersonCode.SetText(exact ? QStringLiteral("12000") : QString());
  s.TxtPersonName.SetText(exact ? QString() : QStringLiteral("رقم 4321"));
  for (auto _ : state) s.CmdFind_Click();
  state.counters["found"] = s.Flex.Rows() - 1;
}
void BM_DonorSearchContains(benchmark::State& s) { DonorSearch(s, false); }
void BM_DonorSearchExactCode(benchmark::State& s) { DonorSearch(s, true); }
void BM_DonorSearchContains_RawSQLite(benchmark::State& state) {
  Database db;
  for (auto _ : state)
    db.runRaw({"select * from tblSuppClientDonator where KfalaValue is null and Person_ID<>0 and DepID=2 and "
               "Person_Name like '%رقم 4321%'"});
}
BENCHMARK(BM_DonorSearchContains)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DonorSearchContains_RawSQLite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DonorSearchExactCode)->Unit(benchmark::kMillisecond);
void BM_DonorSearchExactCode_RawSQLite(benchmark::State& state) {
  Database db;
  for (auto _ : state)
    db.runRaw({"select * from tblSuppClientDonator where KfalaValue is null and Person_ID<>0 and DepID=2 and "
               "Person_Code='12000'"});
}
BENCHMARK(BM_DonorSearchExactCode_RawSQLite)->Unit(benchmark::kMillisecond);

}  // namespace
