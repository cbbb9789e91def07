// The deposits and conversion screens on a database of 1,000,000 documents and 100,000
// persons, beside the engine used directly for the same reads and writes, with the peak
// memory each took: the deposits screen (35) and the conversion screen (36) opened, a new
// deposit saved with its period and a ledger account of its own under "1202" (past 20,000
// others, so its code is a wide one), a stored deposit edited and saved (its periods written
// again and its ledger account renamed), and a new conversion saved with its number and the
// account's balance tested inside the save. The documents: 600,000 bank deposit receipts on
// twenty accounts (one in five in dollars), 100,000 conversions of dollars, 300,000 journal
// entries; 20,000 time deposits with two periods and an account each.
#include "RawEngine.h"

#include <benchmark/benchmark.h>
#include <ado/testing.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <db/database.h>

#include "FrmMoneyExchange.h"
#include "LoginState.h"
#include "frmDeposits.h"

using namespace fenvaro;
using namespace fenvaro::deposits;
using namespace fenvaro::bench;

namespace {

const QString kSaved = QStringLiteral("لقد تمت عملية الحفظ بنجاح");
constexpr int kPersons = 100000;
constexpr int kDeposits = 20000;

struct Database : ProgramDatabase {
  Database() : ProgramDatabase(1000000) {
    core::CurrentSecLevel = QStringLiteral("1");
    // Made once and kept in the benchmark cache folder under the schema's version; each run
    // works on a copy.
    QString folder = qEnvironmentVariable("FENVARO_BENCH_CACHE");
    if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/fenvaro");
    QDir().mkpath(folder);
    const QString cache = QDir(folder).filePath(QStringLiteral("deposits-1M-v%1.db").arg(db::schemaVersion()));
    core::Conn.Close();
    if (!QFile::exists(cache)) {
      Seed();
      QFile::remove(cache + QStringLiteral(".part"));
      QFile::copy(path, cache + QStringLiteral(".part"));
      QFile::rename(cache + QStringLiteral(".part"), cache);
    } else {
      QFile::remove(path);
      QFile::copy(cache, path);
      QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    OpenSeeded(QFileInfo(cache).completeBaseName());
  }

  void Seed() {
    sqlite3* db = OpenRaw(path);
    // The seed is one transaction of a few hundred megabytes: held in memory, not spilled.
    Raw(db, "PRAGMA cache_size=-1048576");
    Raw(db, "BEGIN");
    Raw(db, "INSERT OR IGNORE INTO tblUsers (User_ID, User_Name, Sec_Level) VALUES (1, 'المدير', 1)");
    Raw(db, "INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (1, '1', 'الإدارة', 1)");
    Raw(db, Numbered(5, "INSERT INTO tblBank (Bank_ID, Bank_Code, Bank_Name) SELECT i, CAST(1300 + i AS TEXT), 'بنك ' || i FROM n").c_str());
    Raw(db, Numbered(10, "INSERT INTO tblBankBranch (BankBranch_ID, Bank_ID, BankBranch_Code, BankBranch_Name) "
                         "SELECT i, 1 + (i - 1) % 5, CAST(130000 + i AS TEXT), 'فرع ' || i FROM n")
                .c_str());
    Raw(db, Numbered(20, "INSERT INTO tblBankAccountNo (BankBranchAccNoID, BankBranch_ID, BankBranchAccNo) "
                         "SELECT i, 1 + (i - 1) % 10, '100-' || i FROM n")
                .c_str());
    Raw(db, Numbered(kPersons, "INSERT INTO tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator, DepID) "
                               "SELECT i, CAST(i AS TEXT), 'متبرع ' || i, 1, 1 FROM n")
                .c_str());
    const char* date = "date('2016-01-01', '+' || (i % 3650) || ' days')";
    auto headers = [&](int count, int kind) {
      Raw(db, Numbered(count, "INSERT INTO tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dep_ID) SELECT CAST(i AS TEXT), " +
                                  std::string(date) + ", " + std::to_string(kind) + ", 1 FROM n")
                  .c_str());
    };
    headers(300000, 11);
    headers(100000, 15);
    headers(300000, 13);
    headers(300000, 11);
    // The documents' rows go in whole; the balance rule is what single saves meet.
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    Raw(db, "INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_ID, Bank_Branch_ID, "
            "Bank_Account_ID) SELECT h.Trans_Head_ID, 100, CASE WHEN h.Trans_Head_ID % 5 = 0 THEN 2 ELSE 1 END, "
            "1 + (h.Trans_Head_ID % 10) % 5, 1 + h.Trans_Head_ID % 10, 1 + h.Trans_Head_ID % 20 FROM tblTransHeaders h "
            "WHERE h.Trans_Type = 11");
    Raw(db, "INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, ExchangeValue, ExchangeType, "
            "Bank_ID, Bank_Branch_ID, Bank_Account_ID) SELECT h.Trans_Head_ID, x.amount, x.currency, x.rate, x.kind, "
            "1 + (h.Trans_Head_ID % 10) % 5, 1 + h.Trans_Head_ID % 10, 1 + h.Trans_Head_ID % 20 FROM tblTransHeaders h "
            "CROSS JOIN (SELECT 10 AS amount, 2 AS currency, 30 AS rate, 2 AS kind UNION ALL SELECT 300, 1, NULL, 1) x "
            "WHERE h.Trans_Type = 15");
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 1, nullptr);
    // The balances are read from running sums that the triggers keep: made anew for the rows
    // that went in without them.
    Raw(db, db::runningSumsFromDocuments());
    Raw(db, Numbered(kDeposits, "INSERT INTO tblDeposits (Deposit_ID, Deposit_Code, Deposit_Person_ID, Deposit_Value, "
                                "Deposit_Percentage, Deposit_Returns, Deposit_Returns_Type, Deposit_Bank_ID, "
                                "Deposit_Bank_Branch_ID, Deposit_Bank_Acc_ID, User_ID) "
                                "SELECT i, i, 1 + i % 100000, 10000, 12.5, 1250, i % 2, 1 + (i % 10) % 5, 1 + i % 10, "
                                "1 + i % 20, 1 FROM n")
                .c_str());
    Raw(db, "INSERT INTO tblDepositsTime (Deposit_ID, Deposit_Start_Date, Deposit_End_Date, Deposit_Status) "
            "SELECT d.Deposit_ID, x.s, x.e, x.st FROM tblDeposits d CROSS JOIN (SELECT '2024-01-01' AS s, '2024-12-31' AS e, "
            "NULL AS st UNION ALL SELECT '2025-01-01', '2027-12-31', 0) x ORDER BY d.Deposit_ID, x.s");
    // The codes the program gives: two digits up to the 99th, then wider ones behind zeros.
    Raw(db, "INSERT INTO tblAccounts (Acc_Code, Parent_ID, Acc_Name, Acc_Level, Sec_Level, RltedTblID) "
            "SELECT '1202' || CASE WHEN Deposit_ID < 100 THEN printf('%02d', Deposit_ID) WHEN Deposit_ID < 10000 THEN "
            "'00' || printf('%04d', Deposit_ID) ELSE '0000' || printf('%06d', Deposit_ID) END, '1202', "
            "Deposit_Code || 'بنك', 4, 2, 'tblDeposits/' || Deposit_ID FROM tblDeposits");
    Raw(db, "COMMIT");
    sqlite3_close(db);
  }
};

Database& database() {
  static Database db;
  return db;
}

// ---- the engine alone -----------------------------------------------------------------------

const char* const kDepositsOpening[] = {
    "select * from tblDeposits",
    // The donors' list is read as it is shown: its count and the page shown.
    "select count(*) from (select Person_ID,Person_Name from tblSuppClientDonator where IsDonator=1) q",
    "select * from (select Person_ID,Person_Name from tblSuppClientDonator where IsDonator=1) q order by Person_Name, Person_ID "
    "limit 128",
    "select distinct(Bank_Name) as BankName,Bank_ID from VWBankBranchDetails order by BankName",
    "select * from tblDepositsTime where Deposit_ID=1 order by DepositTime_ID",
};
const char* const kConversionOpening[] = {
    "select * from tblTransHeaders where Trans_Type=15 ",
    "select Bank_ID,Bank_Name from tblBank order by Bank_Name",
    "select Cur_ID,Cur_Name from tblCurrencies where cur_ID>1 order by Cur_Name",
};

template <size_t N>
void RawReads(benchmark::State& state, const char* const (&reads)[N]) {
  sqlite3* raw = OpenRaw(database().path, SQLITE_OPEN_READONLY);
  PeakMemory peak(state);
  for (auto _ : state)
    for (const char* sql : reads) RawRead(raw, sql);
  sqlite3_close(raw);
}
void BM_Raw_OpenDeposits(benchmark::State& state) { RawReads(state, kDepositsOpening); }
void BM_Raw_OpenConversion(benchmark::State& state) { RawReads(state, kConversionOpening); }

// Times `body(raw, n)` in one immediate transaction of the engine alone, n counting up from
// the database's counter.
template <class Body>
void RawTransactions(benchmark::State& state, Body body) {
  auto& db = database();
  sqlite3* raw = OpenRaw(db.path);
  PeakMemory peak(state);
  for (auto _ : state) {
    const int n = ++db.next;
    Raw(raw, "BEGIN IMMEDIATE");
    body(raw, n);
    Raw(raw, "COMMIT");
  }
  sqlite3_close(raw);
}

// A stored deposit in one transaction: its periods taken away, its row, its account's name,
// its two periods written again.
void BM_Raw_SaveDeposit(benchmark::State& state) {
  RawTransactions(state, [](sqlite3* raw, int n) {
    const QByteArray value = QByteArray::number(10000 + n % 1000);
    Raw(raw, "delete from tblDepositsTime where Deposit_ID=1");
    Raw(raw, ("update tblDeposits set Deposit_Value=" + value + ", User_ID=1 where Deposit_ID=1").constData());
    RawRead(raw, "select * from tblAccounts where RltedTblID='tblDeposits/1'");
    Raw(raw, "update tblAccounts set Acc_Name='1بنك 1' where RltedTblID='tblDeposits/1'");
    Raw(raw, "insert into tblDepositsTime (Deposit_ID, Deposit_Start_Date, Deposit_End_Date, Deposit_Status) values "
             "(1, '2024-01-01', '2024-12-31', NULL), (1, '2025-01-01', '2027-12-31', 0)");
  });
}

// A new deposit in one transaction: its row, its account's code (the largest of the widest
// codes under the parent, and the next one tested free), its account and its period.
void BM_Raw_NewDeposit(benchmark::State& state) {
  RawTransactions(state, [](sqlite3* raw, int n) {
    const QByteArray number = QByteArray::number(n);
    Raw(raw, ("insert into tblDeposits (Deposit_Code, Deposit_Person_ID, Deposit_Value, Deposit_Percentage, Deposit_Returns, "
              "Deposit_Returns_Type, Deposit_Bank_ID, Deposit_Bank_Branch_ID, Deposit_Bank_Acc_ID, User_ID) values (" +
              number + ", 1, 10000, 12.5, 1250, 0, 1, 1, 1, 1)")
                 .constData());
    const QByteArray key = QByteArray::number(sqlite3_last_insert_rowid(raw));
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw, "select max(Acc_Code) from tblAccounts where Parent_ID='1202' and Acc_Code between "
                            "'12020000010000' and '12020000999999' and length(Acc_Code)=14", -1, &st, nullptr);
    sqlite3_step(st);
    const QByteArray code = "12020000" + QByteArray::number(QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))
                                                                .mid(8)
                                                                .toLongLong() + 1)
                                             .rightJustified(6, '0');
    sqlite3_finalize(st);
    RawRead(raw, ("select count(*) from tblAccounts where Acc_Code between '" + code + "' and '" + code + "99999999'").constData());
    Raw(raw, ("insert into tblAccounts (Acc_Code, Parent_ID, Acc_Name, Acc_Level, Sec_Level, RltedTblID) values ('" + code +
              "', '1202', '" + number + "بنك 1', 4, 2, 'tblDeposits/" + key + "')")
                 .constData());
    Raw(raw, ("insert into tblDepositsTime (Deposit_ID, Deposit_Start_Date, Deposit_End_Date, Deposit_Status) values (" + key +
              ", '2026-01-01', '2026-12-31', NULL)")
                 .constData());
  });
}

// A conversion in one transaction: the number's test, the header, its two lines (the
// database's rule reading the balance) and the balance read back.
void BM_Raw_SaveConversion(benchmark::State& state) {
  RawTransactions(state, [](sqlite3* raw, int n) {
    const QByteArray number = QByteArray::number(n);
    RawRead(raw, ("select count(*) from tblTransHeaders where Trans_Type=15 and Trans_Code='" + number + "'").constData());
    Raw(raw, ("insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, User_ID) values ('" + number +
              "', '2026-05-01', 15, 1)")
                 .constData());
    const QByteArray key = QByteArray::number(sqlite3_last_insert_rowid(raw));
    Raw(raw, ("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Bank_ID, Bank_Branch_ID, Bank_Account_ID, "
              "Currency_Type_ID, ExchangeValue, ExchangeType) values (" + key + ", 10, 1, 1, 1, 2, 30, 2), (" + key +
              ", 300, 1, 1, 1, 1, NULL, 1)")
                 .constData());
    RawRead(raw, "select Total_Balance from VWFinalBankBalance where Bank_Account_ID=1 and Currency_Type_ID=2");
  });
}

// ---- the screens ----------------------------------------------------------------------------

template <class F>
void BM_Open(benchmark::State& state) {
  database();
  OpenScreen<F>(state);
}

// The first deposit shown, then Edit, a new amount and the save, again and again.
void BM_EditAndSave_Deposit(benchmark::State& state) {
  auto& db = database();
  auto& f = forms::Form::Instance<frmDeposits>();
  f.Show();
  f.FindRec(1);
  PeakMemory peak(state);
  for (auto _ : state) {
    db.answer.Clear();
    f.CmdEdit_Click();
    f.txtDepositValue.SetText(QStringLiteral("10,%1").arg(100 + ++db.next % 800));
    f.cmdSave_Click();
    state.PauseTiming();
    if (db.answer.Empty() || db.answer.Last().text != kSaved) {
      static std::string why;
      why = db.answer.Empty() ? std::string("not saved") : db.answer.Last().text.toStdString();
      state.SkipWithError(why.c_str());
      break;
    }
    state.ResumeTiming();
  }
  f.Unload();
  QCoreApplication::processEvents();
}

void BM_NewAndSave_Deposit(benchmark::State& state) {
  NewAndSave<frmDeposits>(state, database(), kSaved, [](frmDeposits& f, int n) {
    f.txtDepositsCode.SetText(QString::number(n));
    f.DCombDepositor.SetBoundText(QString::number(1 + n % kPersons));
    f.txtDepositValue.SetText(QStringLiteral("10,000"));
    f.txtDepositPercentage.SetText(QStringLiteral("12.5"));
    f.txtDepositReturn.SetText(QStringLiteral("1,250"));
    f.OptRuningAcc.SetValue(true);
    f.DCBankName.SetBoundText(QStringLiteral("1"));
    f.DCombBankBranch.SetBoundText(QStringLiteral("1"));
    f.DCBankAccount.SetBoundText(QStringLiteral("1"));
    f.DTStart.SetValue(QDate(2026, 1, 1));
    f.DTEnd.SetValue(QDate(2026, 12, 31));
    f.cmdApply_Click();
  });
}

// The same save with every write waiting for its own answer, as before a save's writes were
// sent together: beside the figure above, what sending them together gains on the server (the
// embedded engine waits for nothing either way).
void BM_NewAndSave_Deposit_EachWriteWaits(benchmark::State& state) {
  ado::waitForEachWriteForTests(true);
  BM_NewAndSave_Deposit(state);
  ado::waitForEachWriteForTests(false);
}
void BM_NewAndSave_Conversion(benchmark::State& state) {
  NewAndSave<FrmMoneyExchange>(state, database(), kSaved, [](FrmMoneyExchange& f, int) {
    f.DCBankName.SetBoundText(QStringLiteral("1"));
    f.DCombBankBranch.SetBoundText(QStringLiteral("1"));
    f.DCBankAccount.SetBoundText(QStringLiteral("1"));
    f.DCombCurrency.SetBoundText(QStringLiteral("2"));
    f.TxtValue.SetText(QStringLiteral("10"));
    f.TxtExchang.SetText(QStringLiteral("30"));
  });
}

#define DEPOSITS_BENCH(b) BENCHMARK(b)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)

DEPOSITS_BENCH(BM_Open<frmDeposits>);
DEPOSITS_BENCH(BM_Raw_OpenDeposits);
DEPOSITS_BENCH(BM_Open<FrmMoneyExchange>);
DEPOSITS_BENCH(BM_Raw_OpenConversion);
DEPOSITS_BENCH(BM_NewAndSave_Deposit);
DEPOSITS_BENCH(BM_NewAndSave_Deposit_EachWriteWaits);
DEPOSITS_BENCH(BM_Raw_NewDeposit);
DEPOSITS_BENCH(BM_EditAndSave_Deposit);
DEPOSITS_BENCH(BM_Raw_SaveDeposit);
DEPOSITS_BENCH(BM_NewAndSave_Conversion);
DEPOSITS_BENCH(BM_Raw_SaveConversion);

}  // namespace
