// The screens a society uses all day, at its full size: 1,000,000 documents and 100,000
// persons (FENVARO_BENCH_HUGE=1: 10,000,000 and 1,000,000). Each action is timed through the
// screen, beside the raw-SQLite floor of the same reads; peak_MB is the process's peak
// resident memory so far (getrusage), so it bounds the action from above.
//
// The database is made by the program's own start-up and filled through the engine's own
// connection, then used as the program leaves it: nobody runs ANALYZE on a user's database.
// It is made once and kept in the benchmark's cache folder (FENVARO_BENCH_CACHE, else the
// system's cache folder).
#include "RawEngine.h"

#include <db/database.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "FrmBankIncome.h"
#include "FrmKfalaHomeIncomSearch.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "SponsorshipWindows.h"
#include "forms/Application.h"
#include "forms/MsgBox.h"
#include "frmMoneyGathering.h"

using namespace fenvaro;

namespace {

using namespace fenvaro::bench;

constexpr int kHome = 2;
// A part of a donor's name as a user types it: a father's name and a family name, which
// about one person in two thousand holds.
const char* const kNamePart = "محمود الشافعي";

bool Huge() { return qEnvironmentVariableIntValue("FENVARO_BENCH_HUGE") == 1; }
long long Documents() { return Huge() ? 10000000LL : 1000000LL; }
long long Persons() { return Huge() ? 1000000LL : 100000LL; }

void ReportMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Persons: four in five donors, one in five a monthly sponsor, spread over ten homes; names
// made of a first, a father's and a family name. Documents: home receipts (kind 0, with a
// money line and a receiving row) and sponsorship receipts (kind 20, with their month) most
// of them, a sponsor's months one after another, then journal entries, department, bank, other and money-gathering incomes.
QString Fill(long long documents, long long persons) {
  return QStringLiteral(R"SQL(
INSERT OR IGNORE INTO tblUsers (User_ID, User_Name, Sec_Level) VALUES (1, 'المدير', 1);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10)
INSERT OR REPLACE INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type, DarType)
SELECT i, CAST(i AS TEXT), CASE WHEN i = 1 THEN 'الإدارة الرئيسية' ELSE 'دار رقم ' || i END, CASE WHEN i = 1 THEN 1 ELSE 2 END,
       CASE WHEN i = 1 THEN -1 ELSE 0 END FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20)
INSERT OR REPLACE INTO tblEmployees (Emp_ID, Emp_Code, Emp_Name, Emp_Position, Dep_ID)
SELECT i, CAST(i AS TEXT), 'موظف ' || i, CASE WHEN i % 2 = 0 THEN 4 ELSE 1 END, 1 + (i - 1) / 2 FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5)
INSERT INTO tblBank (Bank_ID, Bank_Code, Bank_Name) SELECT i, CAST(i AS TEXT), 'بنك ' || i FROM n;
INSERT INTO tblBankBranch (BankBranch_ID, Bank_ID, BankBranch_Code, BankBranch_Name)
SELECT Bank_ID, Bank_ID, '10' || Bank_ID, 'فرع ' || Bank_ID FROM tblBank;
INSERT INTO tblBankAccountNo (BankBranchAccNoID, BankBranch_ID, BankBranchAccNo)
SELECT BankBranch_ID, BankBranch_ID, '1002003' || BankBranch_ID FROM tblBankBranch;
INSERT INTO tblMoneyLicense (Lic_ID, Lic_Code, Lic_Date_From, Lic_Date_To, Notes) VALUES (1, '5', '2026-01-01', '2026-12-31', '');
CREATE TEMP TABLE first_names (k INTEGER PRIMARY KEY, name TEXT);
INSERT INTO first_names (name) VALUES ('محمد'), ('أحمد'), ('محمود'), ('مصطفى'), ('إبراهيم'), ('علي'), ('حسن'), ('حسين'),
  ('عمر'), ('خالد'), ('يوسف'), ('عبد الله'), ('عبد الرحمن'), ('سعيد'), ('طارق'), ('هشام'), ('كريم'), ('ياسر'), ('وليد'), ('سامي'),
  ('فاطمة'), ('عائشة'), ('مريم'), ('سعاد'), ('منى'), ('هدى'), ('نادية'), ('ليلى'), ('سلمى'), ('آمنة'), ('إيمان'), ('أسماء'),
  ('زينب'), ('رانيا'), ('دعاء'), ('نهى'), ('سارة'), ('هالة'), ('عبير'), ('أمل'), ('رضا'), ('جمال'), ('عادل'), ('فتحي'),
  ('شريف'), ('أشرف'), ('ماجد'), ('نبيل'), ('صلاح'), ('عصام');
CREATE TEMP TABLE family_names (k INTEGER PRIMARY KEY, name TEXT);
INSERT INTO family_names (name) VALUES ('الشافعي'), ('المصري'), ('السيد'), ('عبد العزيز'), ('النجار'), ('الحداد'), ('العطار'),
  ('الخطيب'), ('الشريف'), ('البنا'), ('الجمال'), ('القاضي'), ('الفقي'), ('عثمان'), ('سليمان'), ('الدسوقي'), ('المنياوي'),
  ('الأسيوطي'), ('الإسكندراني'), ('آل حسن'), ('رمضان'), ('شعبان'), ('البدري'), ('الزيات'), ('الصاوي'), ('الجوهري'),
  ('الطحان'), ('المغربي'), ('الشامي'), ('الحلبي'), ('التونسي'), ('الليبي'), ('السوداني'), ('الحجازي'), ('اليمني'),
  ('العراقي'), ('الكويتي'), ('البحيري'), ('الفيومي'), ('القناوي');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < @PERSONS@)
INSERT INTO tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator, KfalaValue, DepID, PhoneHome, Mobile, Address)
SELECT i, CAST(i AS TEXT),
       (SELECT name FROM first_names WHERE k = 1 + i % 50) || ' ' || (SELECT name FROM first_names WHERE k = 1 + (i / 50) % 50) || ' ' ||
       (SELECT name FROM family_names WHERE k = 1 + (i / 2500) % 40),
       1, CASE WHEN i % 5 = 0 THEN 100 END, 2 + i % 9, '02' || (20000000 + i), '010' || (10000000 + i), 'شارع ' || i FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < @DOCUMENTS@)
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Trans_Date, Person_ID, Dest_ID, Dep_ID, BookNo,
                             IsSk, IsVisit, Currency_Type_ID, Dest_Employee_ID, Donation_Money, Donation_Aim_ID, MoneyType)
SELECT i, printf('%07d', i),
       CASE WHEN i % 20 < 9 THEN 0 WHEN i % 20 < 16 THEN 20 WHEN i % 20 = 16 THEN 13 WHEN i % 20 = 17 THEN 1
            WHEN i % 40 = 18 THEN 2 WHEN i % 40 = 38 THEN 4 WHEN i % 40 = 19 THEN 3 ELSE 9 END,
       printf('%04d-%02d-%02d', 2016 + (i / 3) % 10, 1 + (i / 7) % 12, 1 + i % 28),
       1 + (i * 7) % @PERSONS@, 1 + i % 10, 1 + i % 10, CAST(1 + (i / 100) / 50 AS TEXT), 0, 0, 1,
       CASE WHEN i % 20 BETWEEN 9 AND 15 THEN 3 END, CASE WHEN i % 20 BETWEEN 9 AND 15 THEN 100 END,
       CASE WHEN i % 20 BETWEEN 9 AND 15 THEN 1 END, 0
FROM n;
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Donation_Aim_ID, Currency_Type_ID, Notes, Cheq_No,
                                  Bank_Income_Type, Bank_ID, Bank_Branch_ID, Bank_Account_ID, MoneyGat_License_ID, Payment_Type_ID)
SELECT Trans_Head_ID, 100, 1, 1, '', Trans_Code, CASE WHEN Trans_Type = 2 THEN 1 END,
       CASE WHEN Trans_Type = 2 THEN 1 + Trans_Head_ID % 5 END, CASE WHEN Trans_Type = 2 THEN 1 + Trans_Head_ID % 5 END,
       CASE WHEN Trans_Type = 2 THEN 1 + Trans_Head_ID % 5 END, CASE WHEN Trans_Type = 4 THEN 1 END,
       CASE WHEN Trans_Type = 4 THEN 1 END
FROM tblTransHeaders WHERE Trans_Type IN (0, 1, 2, 3, 4);
INSERT INTO tblDetailsDest (Trans_Header_ID, Dest_Employee_ID, Dest_Manager_ID)
SELECT Trans_Head_ID, 3, 4 FROM tblTransHeaders WHERE Trans_Type IN (0, 1, 3, 4);
INSERT INTO tblTransKfalaMonthDetails (TransHead_ID, KfalaMonth)
SELECT Trans_Head_ID, date('2000-01-01', '+' || (Trans_Head_ID / @PERSONS@) || ' months') FROM tblTransHeaders WHERE Trans_Type = 20;
DROP TABLE first_names;
DROP TABLE family_names;
)SQL")
      .replace(QStringLiteral("@DOCUMENTS@"), QString::number(documents))
      .replace(QStringLiteral("@PERSONS@"), QString::number(persons));
}

QString CacheFile() {
  QString folder = qEnvironmentVariable("FENVARO_BENCH_CACHE");
  if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/fenvaro");
  QDir().mkpath(folder);
  return QDir(folder).filePath(
      QStringLiteral("fullsize-%1-%2-v%3.db").arg(Documents()).arg(Persons()).arg(db::schemaVersion()));
}

// The program's database at full size, opened through the program's connection as user 1
// working for one home.
struct Database {
  QTemporaryDir dir;
  QString path;
  forms::TestAnswerer answer;

  Database() {
    forms::EnsureApplication();
    forms::App::SetSettingsFolder(dir.filePath(QStringLiteral("settings")));
    path = CacheFile();
    if (!QFile::exists(path)) {
      fprintf(stderr, "making the database of %lld documents and %lld persons (once)...\n", Documents(), Persons());
      const QString part = path + QStringLiteral(".part");
      QFile::remove(part);
      core::ConnStr = QStringLiteral("Provider=SQLNCLI.1;Initial Catalog=Fenvaro;Data Source=") + part;
      core::OpenConnection();  // the program lays its schema down
      core::Conn.Close();
      sqlite3* raw = OpenRaw(part);
      Raw(raw, "BEGIN");
      const QByteArray fill = Fill(Documents(), Persons()).toUtf8();
      Raw(raw, fill.constData());
      Raw(raw, "COMMIT");
      sqlite3_close(raw);
      QFile::remove(part + QStringLiteral("-wal"));
      QFile::remove(part + QStringLiteral("-shm"));
      QFile::rename(part, path);
    }
    core::ConnStr = QStringLiteral("Provider=SQLNCLI.1;Initial Catalog=Fenvaro;Data Source=") + path;
    core::OpenConnection();
    core::CurrentUserID = QStringLiteral("1");
    core::CurrentDepID = QString::number(kHome);
    core::CurrentSecLevel = QStringLiteral("1");
    sponsorship::RegisterSponsorshipWindows();
  }
  ~Database() {
    forms::Form::UnloadAll();
    QCoreApplication::processEvents();
    if (core::Conn.State() == ado::adStateOpen) core::Conn.Close();
  }
};

Database& database() {
  static Database db;
  return db;
}

// Reads each statement through, on a read-only connection of the engine's own.
void RawFloor(benchmark::State& state, const QStringList& statements) {
  std::vector<QByteArray> sql;
  for (const QString& s : statements) sql.push_back(s.toUtf8());
  sqlite3* raw = OpenRaw(database().path, SQLITE_OPEN_READONLY);
  for (auto _ : state)
    for (const QByteArray& s : sql) RawRead(raw, s.constData());
  sqlite3_close(raw);
  ReportMemory(state);
}

template <class F>
void BM_Open(benchmark::State& state) {
  database();
  OpenScreen<F>(state);
  ReportMemory(state);
}

// The money-gathering screen's reads: its documents, the licences, aims, currencies, donors
// and receivers.
void BM_Open_MoneyGathering_RawSQLite(benchmark::State& state) {
  database();
  RawFloor(state, {incomes::frmMoneyGathering::Source(), QStringLiteral("select Lic_ID, Lic_Code from VWLic_Code"),
                   QStringLiteral("select Don_ID, Don_Name from tblDonations"),
                   QStringLiteral("select Cur_ID, Cur_Name from tblCurrencies"),
                   QStringLiteral("select Person_ID, Person_Name from tblSuppClientDonator where IsDonator=1"),
                   QStringLiteral("select Emp_ID, Emp_Name from tblEmployees where Not(Emp_Position=4)")});
}

// The bank income screen's reads: its documents, the banks, the currencies and the donors.
void BM_Open_BankIncome_RawSQLite(benchmark::State& state) {
  database();
  RawFloor(state, {QStringLiteral("select * from tblTransHeaders where Trans_Type=2"),
                   QStringLiteral("select distinct(Bank_Name) as BankName,Bank_ID from VWBankBranchDetails"),
                   QStringLiteral("select Deposit_ID,Deposit_Code from tblDeposits"),
                   QStringLiteral("select Cur_ID, Cur_Name from tblCurrencies"),
                   QStringLiteral("select Person_ID, Person_Name from tblSuppClientDonator where IsDonator=1")});
}

// The home receipt search by a part of the donor's name, all the receipts of the home.
void BM_SearchByName(benchmark::State& state) {
  auto& db = database();
  auto& search = forms::Form::Open<sponsorship::FrmKfalaHomeIncomSearch>();
  search.TxtPersonName.SetText(QString::fromUtf8(kNamePart));
  for (auto _ : state) {
    db.answer.Clear();
    search.CmdFind_Click();
  }
  state.counters["rows"] = search.Flex.Rows() - 1;
  search.Unload();
  ReportMemory(state);
}

// The same receipts read straight: the persons whose name holds the text, then their
// receipts at the home.
void BM_SearchByName_RawSQLite(benchmark::State& state) {
  database();
  RawFloor(state, {QStringLiteral("select * from VWTransactions where Trans_Head_ID<>0 and Dest_ID=%1 and Person_ID in "
                                  "(select Person_ID from tblSuppClientDonator where Person_Name like '%%2%') "
                                  "and (Trans_Type=0 or Trans_Type=1 or Trans_Type=20)")
                       .arg(kHome)
                       .arg(QString::fromUtf8(kNamePart))});
}

#define FULLSIZE_BENCH(b) BENCHMARK(b)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)

FULLSIZE_BENCH(BM_Open<incomes::frmMoneyGathering>);
FULLSIZE_BENCH(BM_Open_MoneyGathering_RawSQLite);
FULLSIZE_BENCH(BM_Open<incomes::FrmBankIncome>);
FULLSIZE_BENCH(BM_Open_BankIncome_RawSQLite);
FULLSIZE_BENCH(BM_SearchByName);
FULLSIZE_BENCH(BM_SearchByName_RawSQLite);

}  // namespace
