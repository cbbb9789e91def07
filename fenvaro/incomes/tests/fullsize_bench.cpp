// The screens and reports a society uses all day, at its full size: 1,000,000 documents and
// 100,000 persons (FENVARO_BENCH_HUGE=1: 10,000,000 and 1,000,000). Each action is timed
// through its screen and the report launcher, beside the raw-SQLite floor of the same work;
// peak_MB is the most memory the process held while the action ran.
//
//   - opening money gathering and bank income;
//   - saving a cheque voucher of two cheques (its balance tested);
//   - the bank balances of one branch;
//   - the home receipts whose donor's name holds a text;
//   - the home incomes report of one home and year, and of every home and year, to its first
//     page; the latter whole into a PDF, beside the CSV export of its rows;
//   - the trial balance and the balance sheet of a year, to their first page.
//
// The database is made by the program's own start-up and filled through the engine's own
// connection, then used as the program leaves it: nobody runs ANALYZE on a user's database.
// It is made once and kept in the benchmark's cache folder (FENVARO_BENCH_CACHE, else the
// system's cache folder); each run works on a copy.
#include "RawEngine.h"

#include <algorithm>

#include <db/database.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

#include "ClsReport.h"
#include "FrmBankIncome.h"
#include "FrmBankMoneyRep.h"
#include "FrmShowReport.h"
#include "FrmKfalaHomeIncomSearch.h"
#include "LoginState.h"
#include "LookupCombo.h"
#include "ModDataBase.h"
#include "PersonNames.h"
#include "ReportBench.h"
#include "SponsorshipWindows.h"
#include "YearReportScreens.h"
#include "ado/recordset.h"
#include "forms/Application.h"
#include "forms/MsgBox.h"
#include "frmMoneyGathering.h"
#include "frmOutCheqBook.h"
#include "frmRepDarIncome.h"

using namespace fenvaro;

namespace {

using namespace fenvaro::bench;

constexpr int kHome = 2;
// A part of a donor's name as a user types it: a father's name and a family name, which
// about one person in two thousand holds.
const char* const kNamePart = "محمود الشافعي";

bool Huge() { return qEnvironmentVariableIntValue("FENVARO_BENCH_HUGE") == 1; }
// FENVARO_BENCH_SMALL=1: 20,000 documents and 2,000 persons, to try the benchmark out.
bool Small() { return qEnvironmentVariableIntValue("FENVARO_BENCH_SMALL") == 1; }
long long Documents() { return Huge() ? 10000000LL : Small() ? 20000LL : 1000000LL; }
long long Persons() { return Huge() ? 1000000LL : Small() ? 2000LL : 100000LL; }

// Persons: four in five donors, one in five a monthly sponsor, spread over ten homes; names
// made of a first, a father's and a family name. Documents over ten years from 2016, numbered
// in the order of their days; by their number i % 20:
//   0-8   home receipts (kind 0): two money lines and a receiving row;
//   9-15  sponsorship receipts (kind 20) with their month, a sponsor's months one after another;
//   16    journal entries (kind 13) of two or four balanced lines over 200 accounts;
//   17    department incomes (kind 1);
//   18    bank incomes (kind 2, one line at one of the five banks' accounts, a tenth in dollars)
//         and money-gathering incomes (kind 4), one each of every 40;
//   19    cheque vouchers of two cheques (kind 8) and bank deposits (kind 11), one each of
//         every 120, and other incomes (kind 3).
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
INSERT OR IGNORE INTO tblDonations (Don_ID, Don_Name) VALUES (1, 'تبرع عام'), (2, 'زكاة');
INSERT INTO tblMsroofatType (MsroofName, MsroofType) VALUES ('أغذية', 0), ('أدوية', 0), ('خامات', 1), ('رواتب', 2);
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
-- The chart's working accounts: 50 under each of the cash, the creditors, the homes' expenses
-- and the cash revenues; journal lines go to them.
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200)
INSERT INTO tblAccounts (Acc_ID, Acc_Code, Parent_ID, Acc_Name, Acc_Level, Sec_Level)
SELECT 10000 + i, p.code || printf('%03d', 100 + (i - 1) / 4), p.code, 'حساب ' || i, 3, 1
FROM n JOIN (SELECT 0 AS k, '0102' AS code UNION ALL SELECT 1, '0201' UNION ALL SELECT 2, '0502' UNION ALL SELECT 3, '41') p
  ON p.k = i % 4;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < @DOCUMENTS@)
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Trans_Date, Person_ID, Dest_ID, Dep_ID, BookNo,
                             IsSk, IsVisit, Currency_Type_ID, Dest_Employee_ID, Donation_Money, Donation_Aim_ID, MoneyType,
                             DailyCode, User_ID)
SELECT i, printf('%07d', i), t.kind,
       date('2016-01-01', '+' || (i * 3652 / @DOCUMENTS@) || ' days'),
       1 + (i * 7) % @PERSONS@, 1 + i % 10, 1 + i % 10, CAST(1 + (i / 100) / 50 AS TEXT), 0, 0, 1,
       CASE WHEN t.kind = 20 THEN 3 END, CASE WHEN t.kind = 20 THEN 100 END,
       CASE WHEN t.kind = 20 THEN 1 END, CASE WHEN t.kind = 13 THEN i % 3 ELSE 0 END,
       CASE WHEN t.kind = 13 THEN CAST(i / 20 AS TEXT) END, 1
FROM (SELECT i, CASE WHEN i % 20 < 9 THEN 0 WHEN i % 20 < 16 THEN 20 WHEN i % 20 = 16 THEN 13 WHEN i % 20 = 17 THEN 1
                     WHEN i % 40 = 18 THEN 2 WHEN i % 40 = 38 THEN 4
                     WHEN i % 120 = 39 THEN 8 WHEN i % 120 = 79 THEN 11 ELSE 3 END AS kind FROM n) t;
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Donation_Aim_ID, Currency_Type_ID, Notes, Cheq_No,
                                  Bank_Income_Type, Bank_ID, Bank_Branch_ID, Bank_Account_ID, MoneyGat_License_ID, Payment_Type_ID)
SELECT Trans_Head_ID, CASE WHEN Trans_Type = 11 THEN 100000 ELSE 100 END, 1,
       CASE WHEN Trans_Type = 2 AND Trans_Head_ID % 400 = 18 THEN 2 ELSE 1 END, '',
       CASE WHEN Trans_Type = 2 THEN Trans_Code END, CASE WHEN Trans_Type = 2 THEN 1 END,
       CASE WHEN Trans_Type IN (2, 11) THEN 1 + Trans_Head_ID / 120 % 5 END, CASE WHEN Trans_Type IN (2, 11) THEN 1 + Trans_Head_ID / 120 % 5 END,
       CASE WHEN Trans_Type IN (2, 11) THEN 1 + Trans_Head_ID / 120 % 5 END, CASE WHEN Trans_Type = 4 THEN 1 END,
       CASE WHEN Trans_Type = 4 THEN 1 END
FROM tblTransHeaders WHERE Trans_Type IN (0, 1, 2, 3, 4, 11);
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Donation_Aim_ID, Currency_Type_ID, Notes)
SELECT Trans_Head_ID, 25.25 + Trans_Head_ID % 200, 2, 1, '' FROM tblTransHeaders WHERE Trans_Type = 0;
WITH c(k) AS (VALUES (0), (1))
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Notes, Cheq_No, Bank_ID, Bank_Branch_ID,
                                  Bank_Account_ID, Msroof_ID, Earn_Date)
SELECT h.Trans_Head_ID, 50.5, 1, '', CAST(10000000 + 2 * h.Trans_Head_ID + c.k AS TEXT), 1 + h.Trans_Head_ID / 120 % 5,
       1 + h.Trans_Head_ID / 120 % 5, 1 + h.Trans_Head_ID / 120 % 5, 1, h.Trans_Date
FROM tblTransHeaders h, c WHERE h.Trans_Type = 8;
-- A journal entry: a debit and a credit of one amount, and a second pair on every other entry.
WITH p(k) AS (VALUES (0), (1), (2), (3))
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Currency_Type_ID, Notes)
SELECT h.Trans_Head_ID, 10001 + (h.Trans_Head_ID / 20 * 7 + p.k * 53) % 200, 1 - p.k % 2,
       10 + (h.Trans_Head_ID / 20 + p.k / 2) % 500 + 0.25, 1, ''
FROM tblTransHeaders h, p WHERE h.Trans_Type = 13 AND (p.k < 2 OR h.Trans_Head_ID % 40 = 16);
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

const QString kConnection = QStringLiteral("Provider=SQLNCLI.1;Initial Catalog=Fenvaro;Data Source=");

QString CacheFolder() {
  QString folder = qEnvironmentVariable("FENVARO_BENCH_CACHE");
  if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/fenvaro");
  QDir().mkpath(folder);
  return folder;
}

// The cached database's name without its schema version: the size and the fill it was made by
// (raise the fill's number when Fill changes).
// "f3": the fill's indexes of names in the program's collation (an "f2" file's are not).
QString CacheStem() { return QStringLiteral("fullsize-%1-%2-f3-v").arg(Documents()).arg(Persons()); }

// Makes the cached database of this schema: from the newest one of an older schema made by the
// same fill, brought up to date by the program's start-up as a user's database is, else anew.
void MakeCache(const QString& cache) {
  const QString part = cache + QStringLiteral(".part");
  RemoveDatabaseFile(part);
  QString older;
  int olderVersion = 0;
  for (const QFileInfo& f : QDir(CacheFolder()).entryInfoList({CacheStem() + QStringLiteral("*.db")}, QDir::Files)) {
    const int version = f.completeBaseName().mid(CacheStem().size()).toInt();
    if (version < db::schemaVersion() && version > olderVersion) {
      older = f.filePath();
      olderVersion = version;
    }
  }
  if (!older.isEmpty()) {
    fprintf(stderr, "bringing %s up to date (once)...\n", qPrintable(older));
    QFile::copy(older, part);
    core::ConnStr = kConnection + part;
    core::OpenConnection();
    core::Conn.Close();
  } else {
    fprintf(stderr, "making the database of %lld documents and %lld persons (once)...\n", Documents(), Persons());
    core::ConnStr = kConnection + part;
    core::OpenConnection();  // the program lays its schema down
    core::Conn.Close();
    sqlite3* raw = OpenRaw(part);
    // The whole fill is one transaction: its pages stay in memory rather than being written
    // out and read back again and again. The cache holds the whole database (about 900 MB a
    // million documents): once it spills, every index insert is a read from the disk and the
    // ten-million fill takes hours instead of minutes.
    const QByteArray cacheSize = "PRAGMA cache_size=-" + QByteArray::number(std::max(1500000LL, Documents() / 1000 * 1000));
    Raw(raw, cacheSize.constData());
    Raw(raw, "BEGIN");
    const QByteArray fill = Fill(Documents(), Persons()).toUtf8();
    Raw(raw, fill.constData());
    Raw(raw, "COMMIT");
    sqlite3_close(raw);
  }
  QFile::remove(part + QStringLiteral("-wal"));
  QFile::remove(part + QStringLiteral("-shm"));
  QFile::rename(part, cache);
}

// The program's database at full size, a copy of the cached one for this run (the saves write
// to it), opened through the program's connection as user 1 working for one home.
struct Database {
  QTemporaryDir dir;
  QString path;
  forms::TestAnswerer answer;
  int next = 0;  // the numbers the saves take, above every one of the fill's

  Database() {
    forms::EnsureApplication();
    forms::App::SetSettingsFolder(dir.filePath(QStringLiteral("settings")));
    core::AppFolder = core::MakeAppFolder(QCoreApplication::applicationDirPath());
    const QString cache = QDir(CacheFolder()).filePath(CacheStem() + QString::number(db::schemaVersion()) + QStringLiteral(".db"));
    if (!QFile::exists(cache)) MakeCache(cache);
    path = dir.filePath(QStringLiteral("fullsize.db"));
    QFile::copy(cache, path);
    core::ConnStr = ProgramConnection(path, QFileInfo(cache).completeBaseName());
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
  PeakMemory peak(state);
  for (auto _ : state)
    for (const QByteArray& s : sql) RawRead(raw, s.constData());
  sqlite3_close(raw);
}

template <class F>
void BM_Open(benchmark::State& state) {
  database();
  OpenScreen<F>(state);
}

// A screen's opening as the engine alone would do it: the statements the screen runs, each
// read as far as the screen reads it, and no further. What the data layer adds of its own
// (the plans it compares, the keys it reads ahead for the documents past those held, the
// first page read again by key) is what the screen's time may show above its floor.
//
// The documents: a data-entry screen opens its source in the order of its key and holds the
// first thousand rows and the rest of their page (1,100; all of them when fewer); the others
// are read by key as the user moves.
QString HeldDocuments(const QString& source) { return source + QStringLiteral(" order by Trans_Head_ID limit 1100"); }
// A list as the screens fill one: its count, then its rows.
QStringList List(const QString& sql) { return {QStringLiteral("select count(*) as n from (%1) q").arg(sql), sql}; }
// The donors' list is counted and read as it is shown: a page of 128 rows when a donor is
// to be shown, none when the box is empty.
const QString kDonors = QStringLiteral("Select Person_ID, Person_Name from tblSuppClientDonator where IsDonator=1");

// Money gathering: its documents, the licences, aims, currencies, donors and receivers; the
// first document shown (number 38 of the fill: licence 1, receiver 3, donor 267, the managers
// of home 2); then a new document begun, its boxes emptied.
void BM_Open_MoneyGathering_RawSQLite(benchmark::State& state) {
  database();
  QStringList reads{HeldDocuments(incomes::frmMoneyGathering::Source())};
  reads << List(QStringLiteral("select * from VWLic_Code")) << List(QStringLiteral("select * from tblDonations"))
        << List(QStringLiteral("select * from tblCurrencies"))
        << QStringLiteral("select count(*) as n from (%1) q").arg(kDonors)
        << QStringLiteral("select * from (%1) q order by Person_ID limit 128").arg(kDonors)
        << List(QStringLiteral("select * from tblEmployees where Not(Emp_Position=4)"))
        << List(QStringLiteral("select * from tblEmployees where Dep_ID=%1 AND Emp_Position=4").arg(kHome))
        << QStringLiteral("select * from tblMoneyLicense where Lic_ID=1") << QStringLiteral("select * from tblEmployees where Emp_ID=3")
        << QStringLiteral("select * from (%1) q where Person_ID = 267").arg(kDonors)
        << QStringLiteral("Select Person_Code from tblSuppClientDonator where Person_ID=267")
        << QStringLiteral("select * from tblEmployees where Emp_ID=0")
        << QStringLiteral("select * from (%1) q where 1=0").arg(kDonors)
        << QStringLiteral("Select Person_Code from tblSuppClientDonator where Person_ID=0");
  RawFloor(state, reads);
}

// Bank income: its documents, the banks, the deposits, the currencies, the donors counted
// (none shown: the new document has none). No bank is chosen yet: its branches and accounts
// are none, and not asked for.
void BM_Open_BankIncome_RawSQLite(benchmark::State& state) {
  database();
  QStringList reads{HeldDocuments(QStringLiteral("select * from tblTransHeaders where Trans_Type=2"))};
  reads << List(QStringLiteral("select distinct(Bank_Name) as BankName,Bank_ID from VWBankBranchDetails"))
        << List(QStringLiteral("select Deposit_ID,Deposit_Code from tblDeposits"))
        << List(QStringLiteral("select * from tblCurrencies"))
        << QStringLiteral("select count(*) as n from (%1) q").arg(kDonors)
        << QStringLiteral("select * from (%1) q where 1=0").arg(kDonors);
  RawFloor(state, reads);
}

// Typing a donor's name on money gathering, whose list holds every donor in the order of
// their keys: what the type-ahead does for a keystroke, each time for another first and
// father's name ("محمد أحمد", which about forty donors share) that the list was not asked for
// before: the first donor whose name begins with it found and his name put in the box.
const char* const kTypedNames[] = {"محمد", "أحمد", "محمود", "مصطفى", "إبراهيم", "علي", "حسن", "عمر", "خالد", "يوسف",
                                   "فاطمة", "مريم", "سعاد", "منى", "هدى", "ليلى", "سلمى", "آمنة", "زينب", "سارة"};
constexpr int kTypedNameCount = sizeof(kTypedNames) / sizeof(kTypedNames[0]);
QString TypedDonorName(long n) {
  return QString::fromUtf8(kTypedNames[n % kTypedNameCount]) + u' ' +
         QString::fromUtf8(kTypedNames[(n / kTypedNameCount) % kTypedNameCount]);
}

// The type-ahead of money gathering's donors, once a keystroke, for the text `typed` gives.
void TypeAheadDonors(benchmark::State& state, QString (*typed)(long)) {
  database();
  auto& f = forms::Form::Instance<incomes::frmMoneyGathering>();
  f.Show();
  const std::shared_ptr<const forms::RowSource> rows = f.DCombDonatorName.Source();
  const int field = rows->FieldIndex(QStringLiteral("Person_Name"));
  long n = 0, found = 0;
  {
    PeakMemory peak(state);
    for (auto _ : state) {
      const int row = rows->Search(forms::RowSearch::StartingWith, field, typed(n++)).value_or(-1);
      if (row >= 0) {
        ++found;
        f.DCombDonatorName.SetText(rows->Text(row, field));
      }
    }
  }
  state.counters["found"] = static_cast<double>(found) / std::max(1L, n);
  f.Unload();
  QCoreApplication::processEvents();
}

void BM_TypeAheadDonorName(benchmark::State& state) { TypeAheadDonors(state, TypedDonorName); }

// The first letter typed in the same list, each a letter not asked for before. A letter that
// is an alef (in any of its forms) begins the most names: every donor whose name begins with
// any alef is read to find the first of them in the list's order.
const char* const kFirstLetters[] = {"ا", "أ", "إ", "آ", "م", "ع", "ف", "س", "ح", "ي"};
constexpr int kFirstLetterCount = sizeof(kFirstLetters) / sizeof(kFirstLetters[0]);
QString TypedFirstLetter(long n) { return QString::fromUtf8(kFirstLetters[n % kFirstLetterCount]); }

void BM_TypeAheadDonorFirstLetter(benchmark::State& state) { TypeAheadDonors(state, TypedFirstLetter); }

// The same letters in the donors as a lookup combo lists them, in the order of their names: the
// first donor in that order whose name begins with the letter, in any of its alefs.
void BM_TypeAheadDonorFirstLetterByName(benchmark::State& state) {
  database();
  const std::shared_ptr<const forms::RowSource> rows =
      core::LongListRowsOf(QStringLiteral("Select Person_ID, Person_Name from tblSuppClientDonator where IsDonator=1"),
                           QStringLiteral("Person_ID"), QStringLiteral("Person_Name"), true, core::Conn);
  if (!rows) {
    state.SkipWithError("the donors are no long list");
    return;
  }
  long n = 0, found = 0;
  {
    PeakMemory peak(state);
    for (auto _ : state)
      if (rows->Search(forms::RowSearch::StartingWith, 1, TypedFirstLetter(n++)).value_or(-1) >= 0) ++found;
  }
  state.counters["found"] = static_cast<double>(found) / std::max(1L, n);
}

// The same donor read straight: the donors whose name begins with it, by the name index.
void BM_TypeAheadDonorName_RawSQLite(benchmark::State& state) {
  database();
  sqlite3* raw = OpenRaw(database().path, SQLITE_OPEN_READONLY);
  long n = 0;
  PeakMemory peak(state);
  for (auto _ : state) {
    const QString typed = TypedDonorName(n++);
    RawRead(raw, QStringLiteral("select min(Person_ID) from tblSuppClientDonator where IsDonator=1 and Person_Name >= '%1' "
                                "and Person_Name < '%2'")
                     .arg(typed, typed + QChar(0xFFFF))
                     .toUtf8()
                     .constData());
  }
  sqlite3_close(raw);
}

// The cheque voucher: a new voucher of two cheques on the account of bank 2, saved, its
// number, cheque numbers and the account's balance tested inside the save's transaction.
// Numbers are above every one of the fill's.
constexpr int kAccount = 2;
// Above every number of the fill, whatever its size: the fill numbers its documents up to their
// count and its cheques up to 10,000,001 + twice it.
QString VoucherCode(long n) { return QString::number(2 * Documents() + n); }
QString ChequeNo(long n, int line) { return QString::number(28000000 + 2 * Documents() + 2 * n + line); }

void BM_SaveChequeVoucher(benchmark::State& state) {
  auto& db = database();
  NewAndSave<banks::frmOutCheqBook>(state, db, dataentry::text::Saved, [](banks::frmOutCheqBook& f, long n) {
    f.TxtCode.SetText(VoucherCode(n));
    f.cmbTypes.SetListIndex(0);
    f.DCombHome.SetBoundText(QString::number(kHome));
    f.DCombReciever.SetBoundText(QStringLiteral("3"));
    f.DCBankName.SetBoundText(QString::number(kAccount));
    f.DCombBankBranch.SetBoundText(QString::number(kAccount));
    f.DCBankAccount.SetBoundText(QString::number(kAccount));
    f.DCombCurrency.SetBoundText(QStringLiteral("1"));
    for (int line = 0; line < 2; ++line) {
      const int row = line + 1;
      if (f.VSGrid.Rows() <= row) f.CmdAddBranch.Press();
      f.VSGrid.CommitEditorText(row, f.VSGrid.ColIndex(QStringLiteral("Value")), QStringLiteral("100.25"));
      f.VSGrid.SetTextMatrix(row, QStringLiteral("CheqNo"), ChequeNo(n, line));
      f.VSGrid.SetTextMatrix(row, QStringLiteral("EarnDate"), QStringLiteral("2026/06/01"));
      f.VSGrid.SetTextMatrix(row, QStringLiteral("MsroofType"), QStringLiteral("1"));
    }
  });
}

// The same save by the engine alone: the same tests and rows in one immediate transaction.
void BM_SaveChequeVoucher_RawSQLite(benchmark::State& state) {
  sqlite3* raw = OpenRaw(database().path);
  const std::string account = std::to_string(kAccount);
  static long n = 500000;  // above the screen's numbers; kept over the repetitions, which share the database
  PeakMemory peak(state);
  for (auto _ : state) {
    ++n;
    const std::string code = VoucherCode(n).toStdString();
    Raw(raw, "BEGIN IMMEDIATE");
    RawRead(raw, ("select count(*) from tblTransHeaders where Trans_Type=8 and CAST(Trans_Code AS INTEGER)=" + code +
                  " and Trans_Head_ID<>0").c_str());
    for (int i = 0; i < 2; ++i)
      RawRead(raw, ("select count(*) from tblTransDetailsMoney m where CAST(m.Cheq_No AS INTEGER)=" +
                    ChequeNo(n, i).toStdString() + " and exists (select 1 from tblTransHeaders h where "
                    "h.Trans_Head_ID=m.Trans_Header_ID and h.Trans_Type=8 and h.Trans_Head_ID<>0)").c_str());
    RawRead(raw, ("select Total_Balance from VWFinalBankBalance where Bank_Account_ID=" + account + " and Currency_Type_ID=1").c_str());
    Raw(raw, ("insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, MoneyType, Reciever_Type, Dest_ID, User_ID) values ('" +
              code + "', '2026-06-01', 8, 0, 0, 2, 1)").c_str());
    const std::string head = std::to_string(sqlite3_last_insert_rowid(raw));
    Raw(raw, ("insert into tblDetailsDest (Trans_Header_ID, Dest_Employee_ID) values (" + head + ", 3)").c_str());
    Raw(raw, ("insert into tblDetailsDep (Trans_Header_ID) values (" + head + ")").c_str());
    for (int i = 0; i < 2; ++i)
      Raw(raw, ("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Cheq_No, Earn_Date, Bank_ID, "
                "Bank_Branch_ID, Bank_Account_ID, Msroof_ID) values (" + head + ", 100.25, 1, '" + ChequeNo(n, i).toStdString() +
                "', '2026-06-01', " + account + ", " + account + ", " + account + ", 1)").c_str());
    Raw(raw, "COMMIT");
  }
  sqlite3_close(raw);
}

// The bank balances of one branch: the branch chosen, then "تحديث" timed.
void BM_BranchBalances(benchmark::State& state) {
  database();
  auto& f = forms::Form::Open<banks::FrmBankMoneyRep>();
  f.DCBankName.SetBoundText(QStringLiteral("3"));
  f.DCombBankBranch.SetBoundText(QStringLiteral("3"));
  {
    PeakMemory peak(state);
    for (auto _ : state) f.CmdUpdate_Click();
  }
  state.counters["rows"] = f.Flex.Rows() - 1;
  f.Unload();
  QCoreApplication::processEvents();
}

void BM_BranchBalances_RawSQLite(benchmark::State& state) {
  database();
  RawFloor(state, {QStringLiteral("select * from VWFinalBankBalance where Bank_Branch_ID=3")});
}

// The home receipt search by a part of the donor's name, all the receipts of the home.
void BM_SearchByName(benchmark::State& state) {
  auto& db = database();
  core::CurrentDepID = QString::number(kHome);
  auto& search = forms::Form::Open<sponsorship::FrmKfalaHomeIncomSearch>();
  search.TxtPersonName.SetText(QString::fromUtf8(kNamePart));
  {
    PeakMemory peak(state);
    for (auto _ : state) {
      db.answer.Clear();
      search.CmdFind_Click();
    }
  }
  state.counters["rows"] = search.Flex.Rows() - 1;
  search.Unload();
  QCoreApplication::processEvents();
}

// The same receipts read straight: the persons whose name holds the text, found as the
// search finds them (through the index of their names' letters, then LIKE), then their
// receipts at the home. The condition's texts are written as the engine takes them (N'...'
// is the data layer's to read).
void BM_SearchByName_RawSQLite(benchmark::State& state) {
  database();
  const QString named = core::PersonNameHolds(QStringLiteral("Person_ID"), QString::fromUtf8(kNamePart))
                            .replace(QStringLiteral("N'"), QStringLiteral("'"));
  RawFloor(state, {QStringLiteral("select * from VWTransactions where Trans_Head_ID<>0 and Dest_ID=%1 and %2 "
                                  "and (Trans_Type=0 or Trans_Type=1 or Trans_Type=20)")
                       .arg(kHome)
                       .arg(named)});
}

// ---- reports, as the user of the administration asks for them -----------------------------

// The launcher's last query, as it ran it.
QString& LastQuery() {
  static QString query;
  return query;
}

// The reports' screens and the launcher, for the user of the administration (every home).
void ForEveryHome() {
  database();
  core::CurrentDepID = QStringLiteral("0");
  static const bool traced = [] {
    reports::ClsReport::SetTrace([](const QString& step) {
      if (step.startsWith(QLatin1String("query: "))) LastQuery() = step.mid(7);
    });
    return true;
  }();
  (void)traced;
}

// Times a click that opens a report until its first page is on the screen; each report
// window is closed outside the timing. The report is asked for once before the timing, so
// that the times are those of a user's second request: the first one of a connection has its
// server plan the report's views for the first time and read their pages from the disk (its
// time is given apart, as cold_ms).
template <class F, class Ask>
void FirstPage(benchmark::State& state, Ask ask, void (F::*click)()) {
  ForEveryHome();
  auto& f = forms::Form::Instance<F>();
  f.Show();
  ask(f);
  double peak = 0;
  int pages = 0;
  {
    CloseReports();
    QElapsedTimer cold;
    cold.start();
    (f.*click)();
    state.counters["cold_ms"] = cold.nsecsElapsed() / 1e6;
    CloseReports();
  }
  for (auto _ : state) {
    state.PauseTiming();
    CloseReports();
    ResetPeakMemory();
    state.ResumeTiming();
    (f.*click)();
    state.PauseTiming();
    reports::FrmShowReport* shown = ShownReport();
    if (!shown) {
      static std::string why;
      why = "no report was shown: " + (database().answer.Empty() ? std::string() : database().answer.Last().text.toStdString());
      state.SkipWithError(why.c_str());
      break;
    }
    peak = std::max(peak, PeakMemoryMB());
    pages = shown->VantaViewer1.Viewer().rendered()->pagesLaidOut();
    state.ResumeTiming();
  }
  CloseReports();
  f.Unload();
  QCoreApplication::processEvents();
  state.counters["peak_MB"] = peak;
  state.counters["pages_laid_out"] = pages;
}

// The home incomes report asked for one home and year, or for every home and year.
void AskHomeIncomes(reports::frmRepDarIncome& f, bool oneHomeAndYear) {
  f.DCombHome.SetText(oneHomeAndYear ? QStringLiteral("دار رقم 3") : QString());
  f.DTPickFrom.SetValue(oneHomeAndYear ? QDate(2020, 1, 1) : QDate());
  f.DTPickTo.SetValue(oneHomeAndYear ? QDate(2020, 12, 31) : QDate());
}

void BM_HomeIncomes_HomeYear_FirstPage(benchmark::State& state) {
  FirstPage<reports::frmRepDarIncome>(state, [](auto& f) { AskHomeIncomes(f, true); },
                                      &reports::frmRepDarIncome::cmdShowIncomeRep_Click);
}

void BM_HomeIncomes_AllYears_FirstPage(benchmark::State& state) {
  FirstPage<reports::frmRepDarIncome>(state, [](auto& f) { AskHomeIncomes(f, false); },
                                      &reports::frmRepDarIncome::cmdShowIncomeRep_Click);
}

// The whole all-years report into a PDF from the window the click opened.
void BM_HomeIncomes_AllYears_WholePdf(benchmark::State& state) {
  auto& db = database();
  ForEveryHome();
  auto& f = forms::Form::Instance<reports::frmRepDarIncome>();
  f.Show();
  AskHomeIncomes(f, false);
  CloseReports();
  f.cmdShowIncomeRep_Click();
  reports::FrmShowReport* shown = ShownReport();
  if (!shown) {
    state.SkipWithError("no report was shown");
    return;
  }
  const QString pdf = db.dir.filePath(QStringLiteral("all.pdf"));
  double peak = 0;
  for (auto _ : state) {
    ResetPeakMemory();
    if (!shown->VantaViewer1.Viewer().exportPdf(pdf)) state.SkipWithError("the PDF was not written");
    peak = std::max(peak, PeakMemoryMB());
  }
  state.counters["pages"] = shown->VantaViewer1.Viewer().knownPageCount();
  state.counters["peak_MB"] = peak;
  state.counters["pdf_MB"] = QFileInfo(pdf).size() / 1048576.0;
  CloseReports();
  f.Unload();
  QCoreApplication::processEvents();
  QFile::remove(pdf);
}

// The same rows written as CSV through the data layer: each of the report's columns of each
// row, as text.
void BM_HomeIncomes_AllYears_CsvExport(benchmark::State& state) {
  auto& db = database();
  ForEveryHome();
  {
    auto& f = forms::Form::Instance<reports::frmRepDarIncome>();
    f.Show();
    AskHomeIncomes(f, false);
    f.cmdShowIncomeRep_Click();
    CloseReports();
    f.Unload();
    QCoreApplication::processEvents();
  }
  const QStringList columns = {QStringLiteral("Trans_Code"),  QStringLiteral("Trans_Date"),  QStringLiteral("Dep_Name"),
                               QStringLiteral("Person_Code"), QStringLiteral("Person_Name"), QStringLiteral("Don_Name"),
                               QStringLiteral("BookNo"),      QStringLiteral("donationmoney"), QStringLiteral("Cur_Name"),
                               QStringLiteral("Emp_Name")};
  const QString csv = db.dir.filePath(QStringLiteral("all.csv"));
  double peak = 0;
  long rows = 0;
  for (auto _ : state) {
    ResetPeakMemory();
    QFile file(csv);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QTextStream out(&file);
    ado::Recordset rs;
    rs.Open(LastQuery(), core::Conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    std::vector<ado::Field> fields;
    for (const QString& c : columns) fields.push_back(rs.Fields(c));
    rows = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++rows) {
      for (size_t i = 0; i < fields.size(); ++i) out << (i ? "," : "") << fields[i].Value().toString();
      out << '\n';
    }
    rs.Close();
    peak = std::max(peak, PeakMemoryMB());
  }
  state.counters["rows"] = rows;
  state.counters["peak_MB"] = peak;
  QFile::remove(csv);
}

// The trial balance and the balance sheet of one year.
void BM_TrialBalance_Year_FirstPage(benchmark::State& state) {
  FirstPage<reportforms::frmRepReviseBalance>(state, [](auto& f) { f.txtYear.SetText(QStringLiteral("2020")); },
                                              &reportforms::frmRepReviseBalance::cmdShow_Click);
}

void BM_BalanceSheet_Year_FirstPage(benchmark::State& state) {
  FirstPage<reportforms::frmRepBalance>(state, [](auto& f) { f.txtYear.SetText(QStringLiteral("2020")); },
                                        &reportforms::frmRepBalance::cmdShow_Click);
}

// The floors of the reports: the same rows read through the engine alone, the first page's
// (as many as the report lays on it) or all of them.
void RawRows(benchmark::State& state, const char* sql, int limit) {
  sqlite3* raw = OpenRaw(database().path, SQLITE_OPEN_READONLY);
  PeakMemory peak(state);
  bench::RawRows(state, raw, sql, limit);
  sqlite3_close(raw);
}

const char* const kHomeYearRaw =
    "SELECT * FROM RptVWEradDar WHERE Trans_Head_ID <> 0 AND Dep_Name = 'دار رقم 3' AND Trans_Date >= '2020-01-01' "
    "AND Trans_Date < '2021-01-01' ORDER BY CAST(Trans_Code AS INTEGER)";
const char* const kAllYearsRaw = "SELECT * FROM RptVWEradDar WHERE Trans_Head_ID <> 0 ORDER BY CAST(Trans_Code AS INTEGER)";
constexpr int kFirstPageRows = 25;

void BM_HomeIncomes_HomeYear_FirstPage_RawSQLite(benchmark::State& state) { RawRows(state, kHomeYearRaw, kFirstPageRows); }
void BM_HomeIncomes_AllYears_FirstPage_RawSQLite(benchmark::State& state) { RawRows(state, kAllYearsRaw, kFirstPageRows); }
void BM_HomeIncomes_AllYears_AllRows_RawSQLite(benchmark::State& state) { RawRows(state, kAllYearsRaw, -1); }
void BM_TrialBalance_Year_RawSQLite(benchmark::State& state) { RawRows(state, "select * from VWRevBalance2 where AccntYear = 2020", -1); }
void BM_BalanceSheet_Year_RawSQLite(benchmark::State& state) { RawRows(state, "select * from VWBalance where YDate = 2020", -1); }

#define FULLSIZE_BENCH(b) BENCHMARK(b)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)
// An action of a second or more: once a repetition.
#define FULLSIZE_BENCH_ONCE(b) FULLSIZE_BENCH(b)->Iterations(1)

FULLSIZE_BENCH(BM_Open<incomes::frmMoneyGathering>);
FULLSIZE_BENCH(BM_Open_MoneyGathering_RawSQLite);
FULLSIZE_BENCH(BM_Open<incomes::FrmBankIncome>);
FULLSIZE_BENCH(BM_Open_BankIncome_RawSQLite);
// Each name once a repetition: a list answers a search it was asked before at once.
FULLSIZE_BENCH(BM_TypeAheadDonorName)->Iterations(kTypedNameCount * kTypedNameCount);
FULLSIZE_BENCH(BM_TypeAheadDonorName_RawSQLite)->Iterations(kTypedNameCount * kTypedNameCount);
FULLSIZE_BENCH(BM_TypeAheadDonorFirstLetter)->Iterations(kFirstLetterCount);
FULLSIZE_BENCH(BM_TypeAheadDonorFirstLetterByName)->Iterations(kFirstLetterCount);
FULLSIZE_BENCH(BM_SaveChequeVoucher);
FULLSIZE_BENCH(BM_SaveChequeVoucher_RawSQLite);
FULLSIZE_BENCH(BM_BranchBalances);
FULLSIZE_BENCH(BM_BranchBalances_RawSQLite);
FULLSIZE_BENCH(BM_SearchByName);
FULLSIZE_BENCH(BM_SearchByName_RawSQLite);
FULLSIZE_BENCH_ONCE(BM_HomeIncomes_HomeYear_FirstPage);
FULLSIZE_BENCH(BM_HomeIncomes_HomeYear_FirstPage_RawSQLite);
FULLSIZE_BENCH_ONCE(BM_HomeIncomes_AllYears_FirstPage);
FULLSIZE_BENCH(BM_HomeIncomes_AllYears_FirstPage_RawSQLite);
BENCHMARK(BM_HomeIncomes_AllYears_WholePdf)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HomeIncomes_AllYears_CsvExport)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HomeIncomes_AllYears_AllRows_RawSQLite)->Unit(benchmark::kMillisecond)->Iterations(1);
FULLSIZE_BENCH_ONCE(BM_TrialBalance_Year_FirstPage);
FULLSIZE_BENCH(BM_TrialBalance_Year_RawSQLite);
FULLSIZE_BENCH_ONCE(BM_BalanceSheet_Year_FirstPage);
FULLSIZE_BENCH(BM_BalanceSheet_Year_RawSQLite);

}  // namespace
