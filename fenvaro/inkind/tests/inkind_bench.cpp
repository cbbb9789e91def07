// The custody, committee and store views read for one custody, home, store or account, and
// the catalogue and in-kind document screens (opening, New and a save, the receipt search by
// number), on a database of 1,000,000 documents, beside the engine used directly for the
// same reads and writes. The documents: 90,000 journal entries (one in twenty moves money on a custody), 50,000 spending permissions of
// two departments, 100,000 of six homes, 50,000 transfers between safes, 100,000 store
// addition permits and 100,000 store issue vouchers over eight stores, 50,000 in-kind
// receipts (half of them taken into a store, 5,000 inspected), 5,000 supply orders and
// 450,000 receipts and deposits of other kinds; 12,000 cheques to the homes; 200 main items
// with 2,000 sub-items; 100,000 persons: 2,000 donors who are suppliers too, the others donors,
// one in twenty of them a beneficiary. Each figure is printed with the process's peak memory
// while it ran (peak_MB). The stock figures (the issue's check, window 31) read the stock view
// as it stands; a running-sums table is to make them fast. The journal screen opens on a chart
// of 5,000 accounts a line may post to; the report of every store's items is written whole
// into a PDF.
#include "RawEngine.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>

#include "FrmDaily.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ReportBench.h"
#include "forms/Application.h"
#include "forms/TestAnswerer.h"
#include "FrmTwreedOrder.h"
#include "StockWindows.h"
#include "frmAddToStore.h"
#include "frmDonationItems.h"
#include "frmSpendPermission.h"
#include "frmMainItems.h"
#include "frmStuffIncome.h"
#include "frmStuffIncomeSearch.h"
#include "frmcheckItems.h"
#include "frmRepStuffIncome.h"

using namespace fenvaro;
using namespace fenvaro::inkind;
using namespace fenvaro::bench;

namespace {

const QString kSaved = QStringLiteral("لقد تمت عملية الحفظ بنجاح");
const QString kHome = QStringLiteral("3");


struct Database : ProgramDatabase {
  // Made once and kept in the benchmark cache folder under the schema's version (see
  // OpenCopyOfCachedDatabase); each run works on a copy of its own.
  Database() : ProgramDatabase(0) {
    core::AppFolder = core::MakeAppFolder(QCoreApplication::applicationDirPath());  // the reports' layouts
    QString folder = qEnvironmentVariable("FENVARO_BENCH_CACHE");
    if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/fenvaro");
    QDir().mkpath(folder);
    const QString cache = QDir(folder).filePath(QStringLiteral("inkind-1M-v%1.db").arg(db::schemaVersion()));
    if (!QFile::exists(cache)) {
      Seed();
      core::Conn.Close();
      QFile::remove(cache + QStringLiteral(".part"));
      QFile::copy(path, cache + QStringLiteral(".part"));
      QFile::rename(cache + QStringLiteral(".part"), cache);
    } else {
      core::Conn.Close();
      for (const char* end : {"", "-wal", "-shm"}) QFile::remove(path + QLatin1String(end));
      QFile::copy(cache, path);
      QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    OpenSeeded(QFileInfo(cache).completeBaseName());
  }

  void Seed() {
    // Seeded through the engine's own connection: the data layer is what is measured.
    sqlite3* db = OpenRaw(path);
    Raw(db, "BEGIN");
    Raw(db, "INSERT OR IGNORE INTO tblUsers (User_ID, User_Name, Sec_Level) VALUES (1, 'المدير', 1)");
    // Departments 1 and 2 of the administration, homes 3 to 8; each gets its custody.
    Raw(db, "INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (1, '1', 'الإدارة', 1), (2, '2', 'الحسابات', 1), "
            "(3, '3', 'دار 3', 2), (4, '4', 'دار 4', 2), (5, '5', 'دار 5', 2), (6, '6', 'دار 6', 2), (7, '7', 'دار 7', 2), (8, '8', 'دار 8', 2)");
    Raw(db, Numbered(100000, "INSERT INTO tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator, IsSupp, "
                             "IsBeneficary, DepID) SELECT i, CAST(i AS TEXT), 'متبرع ' || i, 1, i <= 2000, i % 20 = 0, 3 + i % 6 FROM n")
                  .c_str());
    Raw(db, "UPDATE tblDepartment SET Mandatory = CASE WHEN Dep_ID = 1 THEN 1 ELSE 0 END");
    // Home 3's receiver, manager and store keeper.
    Raw(db, "INSERT INTO tblEmployees (Emp_ID, Emp_Code, Emp_Name, Emp_Position, Dep_ID) VALUES (1, '1', 'مستلم', 1, 3), "
            "(2, '2', 'مدير', 4, 3), (3, '3', 'أمين مخزن', 5, 3)");
    Raw(db, "INSERT INTO tblBank (Bank_ID, Bank_Code, Bank_Name) VALUES (1, '1', 'البنك')");
    Raw(db, "INSERT INTO tblBankBranch (BankBranch_ID, Bank_ID, BankBranch_Code, BankBranch_Name) VALUES (1, 1, '101', 'فرع')");
    // The catalogue: 200 main items of ten sub-items each.
    Raw(db, Numbered(200, "INSERT INTO tblItems (Item_ID, Item_Code, Item_Name) SELECT i, printf('0701%03d', i), 'صنف ' || i FROM n").c_str());
    Raw(db, Numbered(2000, "INSERT INTO tblItemsBranched (Item_Branched_ID, Item_Branched_Code, Item_Branched_Name, Item_Main_ID, "
                           "Item_Main_Code, ItemNewPrice) SELECT i, printf('0701%03d%03d', 1 + (i - 1) / 10, 1 + (i - 1) % 10), "
                           "'فرعى ' || i, 1 + (i - 1) / 10, printf('0701%03d', 1 + (i - 1) / 10), 10 + i % 50 FROM n")
                  .c_str());

    const char* date = "date('2016-01-01', '+' || (i % 3650) || ' days')";
    auto headers = [&](int count, int kind, const std::string& dep, const std::string& dest, const std::string& child = "NULL") {
      Raw(db, Numbered(count, "INSERT INTO tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dep_ID, Dest_ID, Trans_Head_ID_Child, "
                              "TreatType, DailyCode) SELECT CAST(i AS TEXT), " + std::string(date) + ", " + std::to_string(kind) +
                              ", " + dep + ", " + dest + ", " + child + ", " + (kind == 6 || kind == 7 ? "2" : "NULL") +
                              ", CASE WHEN " + std::to_string(kind) + " = 13 THEN CAST(i AS TEXT) END FROM n")
                  .c_str());
    };
    // Other kinds first, so that the kinds read below are spread among them.
    headers(450000, 0, "NULL", "3 + i % 6");
    headers(50000, 5, "NULL", "1 + i % 8");
    // Their donors, before any permit takes a receipt in (a receipt taken in is no longer changed).
    Raw(db, "UPDATE tblTransHeaders SET Person_ID = 1 + Trans_Head_ID % 2000, TreatType = 0 WHERE Trans_Type = 5");
    headers(90000, 13, "NULL", "NULL");
    headers(50000, 9, "1 + i % 2", "NULL");
    headers(100000, 10, "3 + i % 6", "NULL");
    headers(50000, 14, "1 + i % 8", "1 + (i + 3) % 8");
    headers(100000, 6, "1 + i % 8", "1 + (i + 1) % 8");
    // Half the receipts are taken into their store by a permit.
    // (the receipts hold the keys after the 450,000 receipts of kind 0).
    headers(100000, 7, "NULL", "1 + i % 8", "CASE WHEN i <= 25000 THEN 450000 + i END");
    // Inspection reports of receipts no permit took, and supply orders.
    Raw(db, Numbered(5000, "INSERT INTO tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, TreatType, Person_ID, Dest_ID, "
                           "Trans_Head_ID_Child) SELECT CAST(i AS TEXT), date('2016-01-01', '+' || (i % 3650) || ' days'), 17, 0, "
                           "1 + i % 2000, 3 + i % 6, 475000 + i FROM n").c_str());
    Raw(db, Numbered(5000, "INSERT INTO tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Person_ID, Dest_ID) SELECT CAST(i AS "
                           "TEXT), date('2016-01-01', '+' || (i % 3650) || ' days'), 12, 1 + i % 2000, 1 FROM n").c_str());
    // Journal lines: one entry in twenty debits a custody, the others two other accounts.
    Raw(db, "INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Currency_Type_ID) "
            "SELECT h.Trans_Head_ID, CASE WHEN h.Trans_Head_ID % 20 = 0 THEN (SELECT Acc_ID FROM tblAccounts WHERE Parent_ID = '010204' "
            "AND RltedTblID = 'tblDepartment/' || (1 + h.Trans_Head_ID % 8)) ELSE 1 + h.Trans_Head_ID % 10 END, 1, 100, 1 "
            "FROM tblTransHeaders h WHERE h.Trans_Type = 13");
    Raw(db, "INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Currency_Type_ID) "
            "SELECT h.Trans_Head_ID, 11 + h.Trans_Head_ID % 10, 0, 100, 1 FROM tblTransHeaders h WHERE h.Trans_Type = 13");
    // The spending, transfer and store lines go in whole; the custody, committee and stock
    // rules are what single saves meet.
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    Raw(db, "INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Acc_Type, Donation_Money) "
            "SELECT Trans_Head_ID, 1, 12.5 FROM tblTransHeaders WHERE Trans_Type IN (9, 14, 10)");
    Raw(db, "INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Acc_Type, Donation_Money) "
            "SELECT Trans_Head_ID, 1, 7.25 FROM tblTransHeaders WHERE Trans_Type = 10");
    Raw(db, "INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Value) "
            "SELECT Trans_Head_ID, 1 + (Trans_Head_ID % 2000) / 10, 1 + Trans_Head_ID % 2000, 3, 10 FROM tblTransHeaders "
            "WHERE Trans_Type IN (5, 6, 7, 12, 17)");
    Raw(db, "INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Value) "
            "SELECT Trans_Head_ID, 1 + ((Trans_Head_ID + 7) % 2000) / 10, 1 + (Trans_Head_ID + 7) % 2000, 1.5, 10 FROM tblTransHeaders "
            "WHERE Trans_Type IN (6, 7)");
    // A large stock of sub-item 17 in store 3, which the issue benchmark takes from.
    Raw(db, "INSERT INTO tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dest_ID, TreatType) VALUES ('999999', '2026-01-01', 7, 3, 0)");
    Raw(db, "INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Value) "
            "VALUES (last_insert_rowid(), 2, 17, 1000000, 10)");
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 1, nullptr);
    // The balances are read from running sums that the triggers keep: made anew for the rows
    // that went in without them.
    Raw(db, db::runningSumsFromDocuments());
    Raw(db, Numbered(12000, "INSERT INTO tblDep_Debits (Dep_ID, BankBranch_ID, Check_NO, Check_Value, Check_Date) "
                            "SELECT 3 + i % 6, 1, CAST(i AS TEXT), 5000, date('2016-01-01', '+' || (i % 3650) || ' days') FROM n")
                .c_str());
    Raw(db, "COMMIT");
    sqlite3_close(db);
  }
};

Database& database() {
  static Database db;
  return db;
}

// The reads of the views, one custody, home, store or account each.
const char* const kViewReads[] = {
    "select * from VWDepTotalMoney where Account_Code='01020401'",
    "select * from VWDepTotalMoney where Dest_ID=1",
    "select * from VWLoanPermanent where ReciverAcc_ID='01020401'",
    "select * from VWDepDonationBalance where Acc_Code='01020401'",
    "select * from vwGetLgnaDataYearSum where Dep_ID=3 and yearDate='2020' and place_id=0",
    "select * from VWStoreItems where Item_Total>0 and Dest_ID=3",
    "select * from VWStoreItems where Dest_ID=3 AND Item_ID=17",
    "select * from VWUnionDocTreats3 where  Dest_ID=3",
    "select * from vwDap_MsrofatSum where Dep_ID=3",
    "select * from vwDep_Debits_Info where Dep_ID=3",
    "select * from VWItems_BranchedItems",
};


void BM_Raw_View(benchmark::State& state) {
  const char* sql = kViewReads[state.range(0)];
  state.SetLabel(sql);
  sqlite3* raw = OpenRaw(database().path, SQLITE_OPEN_READONLY);
  for (auto _ : state) RawRead(raw, sql);
  sqlite3_close(raw);
}

void BM_View(benchmark::State& state) {
  const QString sql = QString::fromUtf8(kViewReads[state.range(0)]);
  state.SetLabel(kViewReads[state.range(0)]);
  database();
  for (auto _ : state) {
    ado::Recordset rs;
    rs.Open(sql, core::Conn, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdText);
    // Every value of every row, as the floor reads them.
    long long n = 0;
    const int columns = rs.Fields().Count();
    for (; !rs.Eof(); rs.MoveNext())
      for (int i = 0; i < columns; ++i) n += rs.Fields(i).Value().isNull() ? 0 : 1;
    benchmark::DoNotOptimize(n);
  }
}

template <class F>
void BM_Open(benchmark::State& state) {
  database();
  OpenScreen<F>(state);
}

// The screens' reads at opening, by the engine alone.
void BM_Raw_OpenCatalogue(benchmark::State& state) {
  sqlite3* raw = OpenRaw(database().path, SQLITE_OPEN_READONLY);
  for (auto _ : state) {
    RawRead(raw, "select Item_ID,Item_Name from tblItems");
    RawRead(raw, "Select * from tblItemsBranched");
  }
  sqlite3_close(raw);
}

template <class F, class Fill>
void NewAndSave(benchmark::State& state, Fill fill) {
  bench::NewAndSave<F>(state, database(), kSaved, fill);
}

void BM_NewAndSave_MainItem(benchmark::State& state) {
  NewAndSave<frmMainItems>(state, [](frmMainItems& f, int n) { f.txtDonationType.SetText(QStringLiteral("صنف جديد %1").arg(n)); });
}

// Sub-items go under main items in turn, each save under the next one's proposed code.
void BM_NewAndSave_SubItem(benchmark::State& state) {
  NewAndSave<frmDonationItems>(state, [](frmDonationItems& f, int n) {
    f.DCombMainItems.SetBoundText(QString::number(1 + n % 200));
    f.txtDonationType.SetText(QStringLiteral("فرعى جديد"));
    f.txtItemNewPrice.SetText(QStringLiteral("125.5"));
  });
}

// The same save by the engine alone: the next code under a main item, the test of the code,
// and the row, in one transaction.
void BM_Raw_SaveSubItem(benchmark::State& state) {
  auto& db = database();
  sqlite3* raw = OpenRaw(db.path);
  for (auto _ : state) {
    const QByteArray main = QByteArray::number(1 + (++db.next) % 200);
    Raw(raw, "BEGIN IMMEDIATE");
    RawRead(raw, ("select Item_Code from tblItems where Item_ID=" + main).constData());
    RawRead(raw, ("select max(Item_Branched_Code) from tblItemsBranched where Item_Main_Code=(select Item_Code from tblItems where "
                  "Item_ID=" + main + ")")
                     .constData());
    RawRead(raw, ("select * from tblItemsBranched where CAST(Item_Branched_Code AS INTEGER)=" + QByteArray::number(900000000 + db.next))
                     .constData());
    Raw(raw, ("insert into tblItemsBranched (Item_Branched_Code, Item_Branched_Name, Item_Main_ID, ItemNewPrice) values ('" +
              QByteArray::number(900000000 + db.next) + "', 'x', " + main + ", 125.5)")
                 .constData());
    Raw(raw, "COMMIT");
  }
  sqlite3_close(raw);
}

// The document screens' reads at opening, by the engine alone, screen by screen: the lists
// they fill (each screen reads its documents one at a time, as it moves to them).
struct OpeningReads {
  const char* screen;
  std::vector<const char*> reads;
};
const OpeningReads kOpeningReads[] = {
    {"25 receipt", {"select Dep_ID,Dep_Name from tblDepartment", "select * from tblItems", "select * from tblItemsBranched"}},
    {"28 store addition",
     {"select * from VWItems_BranchedItems", "select * from VWItems_BranchedItems", "select Dep_ID,Dep_Name from tblDepartment"}},
    {"29 store issue",
     {"select Dep_ID,Dep_Name from tblDepartment", "select * from tblItems", "select * from tblItemsBranched",
      "select Person_ID,Person_Name from tblSuppClientDonator where IsBeneficary = 1 order by Person_Name"}},
    {"32 inspection",
     {"select * from VWItems_BranchedItems", "select Dep_ID,Dep_Name from tblDepartment"}},
    {"42 supply order",
     {"select Person_ID,Person_Name from tblSuppClientDonator where IsSupp=1",
      "select Dep_ID,Dep_Name from tblDepartment where Mandatory=1", "select * from tblItemsBranched"}},
    {"30 items not taken in: nothing as it opens, then store 3",
     {"select dep_id,dep_name from tblDepartment", "select * from tblDepartment",
      "select * from VWUnionDocTreats3 where  Dest_ID=3"}},
    {"31 store items, store 3",
     {"select distinct dep_id,dep_name from tblDepartment", "select * from tblItemsBranched",
      "select * from VWStoreItems where Item_Total>0 and Dest_ID=3"}},
};

void BM_Raw_OpenDocuments(benchmark::State& state) {
  const OpeningReads& o = kOpeningReads[state.range(0)];
  state.SetLabel(o.screen);
  sqlite3* raw = OpenRaw(database().path, SQLITE_OPEN_READONLY);
  for (auto _ : state)
    for (const char* sql : o.reads) RawRead(raw, sql);
  sqlite3_close(raw);
}

// The stock windows opened on store 3: the window, then the store chosen. Both list nothing
// until a store is chosen; window 30 then lists the receipts store 3 has not taken in.
template <class F>
void BM_OpenStock(benchmark::State& state) {
  database();
  PeakMemory peak(state);
  for (auto _ : state) {
    auto& f = forms::Form::Instance<F>();
    f.Show();
    if constexpr (std::is_same_v<F, stores::FrmItemsNotAdded>) f.ChkDep.SetValue(forms::vbChecked);
    f.DCombHome.SetBoundText(kHome);
    if (f.Flex.Rows() < 2) {
      state.SkipWithError("nothing listed");
      break;
    }
    state.PauseTiming();
    f.Unload();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}

// A receipt of one line at home 3, from one of its donors, under a new number.
void BM_NewAndSave_Receipt(benchmark::State& state) {
  NewAndSave<frmStuffIncome>(state, [](frmStuffIncome& f, int n) {
    f.txtDocCode.SetText(QString::number(900000 + n));
    f.DCombHome.SetBoundText(kHome);
    f.txtDonatorName.SetText(QStringLiteral("متبرع 6"));
    f.txtPersonID.SetText(QStringLiteral("6"));
    f.DCombReciever.SetBoundText(QStringLiteral("1"));
    f.VSGrid.SetTextMatrix(1, QStringLiteral("Main_Item_Name"), QStringLiteral("1"));
    f.VSGrid.SetTextMatrix(1, QStringLiteral("Item_Name"), QStringLiteral("3"));
    f.VSGrid.SetTextMatrix(1, QStringLiteral("Item_Quantity"), QStringLiteral("4"));
    f.VSGrid.SetTextMatrix(1, QStringLiteral("Item_Status"), QStringLiteral("0"));
  });
}

// An inspection report of no receipt, one line, at home 3.
void BM_NewAndSave_Inspection(benchmark::State& state) {
  NewAndSave<frmcheckItems>(state, [](frmcheckItems& f, int n) {
    f.txtDocCode.SetText(QString::number(900000 + n));
    f.CmbTreatType.SetListIndex(0);
    f.CmbTreatType_Click();
    f.DCDonatorDep.SetBoundText(QStringLiteral("6"));
    f.DCDestDep.SetBoundText(kHome);
    f.DCDestStoreKeeper.SetBoundText(QStringLiteral("3"));
    f.VSGrid.SetTextMatrix(1, QStringLiteral("Item_Name"), QStringLiteral("3"));
    f.VSGrid.SetTextMatrix(1, QStringLiteral("Item_Quantity"), QStringLiteral("2"));
    f.VSGrid.SetTextMatrix(1, QStringLiteral("ItemValue"), QStringLiteral("70"));
  });
}

// A supply order of one line from supplier 6.
void BM_NewAndSave_SupplyOrder(benchmark::State& state) {
  NewAndSave<stores::FrmTwreedOrder>(state, [](stores::FrmTwreedOrder& f, int n) {
    f.txtCode.SetText(QString::number(900000 + n));
    f.txtSuppCode.SetText(QStringLiteral("6"));
    f.Flex.SetTextMatrix(1, QStringLiteral("Item_Name"), QStringLiteral("3"));
    f.Flex.SetTextMatrix(1, QStringLiteral("Item_Quantity"), QStringLiteral("3"));
    f.Flex.SetTextMatrix(1, QStringLiteral("Unit_Price"), QStringLiteral("2.5"));
  });
}

// A store addition permit that takes in a receipt no permit has taken yet (receipts numbered
// 30,001 to 50,000 wait for theirs), one of home 3's, by its store keeper.
void BM_NewAndSave_StoreAddition(benchmark::State& state) {
  NewAndSave<stores::frmAddToStore>(state, [](stores::frmAddToStore& f, int n) {
    f.txtDocCode.SetText(QString::number(900000 + n));
    f.TxtDocAddNo.SetText(QString::number(30002 + 8 * (n % 2500)));
    f.TxtDocAddNo_KeyUp();
    f.DCDestStoreKeeper.SetBoundText(QStringLiteral("3"));
  });
}

// A store issue of one of sub-item 17 from store 3 to a beneficiary, with its stock check.
void BM_NewAndSave_StoreIssue(benchmark::State& state) {
  NewAndSave<stores::frmSpendPermission>(state, [](stores::frmSpendPermission& f, int n) {
    f.txtPermissionCode.SetText(QString::number(900000 + n));
    f.DCombHome.SetBoundText(kHome);
    f.OptDonation.SetValue(true);
    f.DCombDestination.SetBoundText(QStringLiteral("20"));
    f.DCombReciever.SetBoundText(QStringLiteral("20"));
    f.DCombStoreKeeper.SetBoundText(QStringLiteral("3"));
    f.FlexGrid.SetTextMatrix(1, QStringLiteral("ItemCode"), QStringLiteral("0701002007"));
    f.FlexGrid.SetTextMatrix(1, QStringLiteral("ItemQuantity"), QStringLiteral("1"));
    f.FlexGrid.SetTextMatrix(1, QStringLiteral("Value"), QStringLiteral("10"));
  });
}

// The same two saves by the engine alone: the number's test, the source's test (an
// addition) or the stock of the sub-item after the writes (an issue), the header, its staff
// row and its lines, in one transaction.
void BM_Raw_SaveStoreAddition(benchmark::State& state) {
  auto& db = database();
  sqlite3* raw = OpenRaw(db.path);
  for (auto _ : state) {
    const QByteArray n = QByteArray::number(900000 + (++db.next));
    const QByteArray source = QByteArray::number(450000 + 30002 + 8 * (db.next % 2500));
    Raw(raw, "BEGIN IMMEDIATE");
    RawRead(raw, ("select count(*) from tblTransHeaders where Trans_Type=7 and CAST(Trans_Code AS INTEGER)=" + n).constData());
    RawRead(raw, ("select count(*) from tblTransHeaders where Trans_Type=7 and Trans_Head_ID_Child=" + source).constData());
    RawRead(raw, ("select * from VWTransactions where Trans_Head_ID=" + source).constData());
    Raw(raw, ("insert into tblTransHeaders (Trans_Code, Trans_Type, TreatType, Person_ID, Dest_ID, Trans_Head_ID_Child, Trans_Date) "
              "values ('" + n + "', 7, 0, 6, 3, " + source + ", '2026-03-01')").constData());
    Raw(raw, "insert into tblDetailsDest (Trans_Header_ID, Dest_StoreKeeper_ID) values (last_insert_rowid(), 3)");
    Raw(raw, ("insert into tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Status_ID, Item_Value) "
              "select (select max(Trans_Head_ID) from tblTransHeaders), Main_Item_ID, Item_ID, Item_Quantity, Item_Status_ID, "
              "Item_Value from tblTransDetailsItems where Trans_Header_ID=" + source).constData());
    Raw(raw, "COMMIT");
  }
  sqlite3_close(raw);
}

void BM_Raw_SaveStoreIssue(benchmark::State& state) {
  auto& db = database();
  sqlite3* raw = OpenRaw(db.path);
  for (auto _ : state) {
    const QByteArray number = QByteArray::number(900000 + (++db.next));
    Raw(raw, "BEGIN IMMEDIATE");
    RawRead(raw, ("select count(*) from tblTransHeaders where Trans_Type=6 and CAST(Trans_Code AS INTEGER)=" + number).constData());
    Raw(raw, ("insert into tblTransHeaders (Trans_Code, Trans_Type, TreatType, Dep_ID, Dest_ID, Trans_Date) "
              "values ('" + number + "', 6, 0, 3, 20, '2026-03-01')").constData());
    Raw(raw, "insert into tblDetailsDep (Trans_Header_ID, StoreKeeper_ID) values (last_insert_rowid(), 3)");
    Raw(raw, "insert into tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Value) "
             "values ((select max(Trans_Head_ID) from tblTransHeaders), 2, 17, 1, 10)");
    RawRead(raw, "select * from VWStoreItems where Dest_ID=3 AND Item_ID=17");
    Raw(raw, "COMMIT");
  }
  sqlite3_close(raw);
}

// The inspection report's and the supply order's saves by the engine alone: the number's test,
// the header, its staff rows and its line, in one transaction.
void BM_Raw_SaveInspection(benchmark::State& state) {
  auto& db = database();
  sqlite3* raw = OpenRaw(db.path);
  for (auto _ : state) {
    const QByteArray number = QByteArray::number(900000 + (++db.next));
    Raw(raw, "BEGIN IMMEDIATE");
    RawRead(raw, ("select count(*) from tblTransHeaders where Trans_Type=17 and CAST(Trans_Code AS INTEGER)=" + number).constData());
    Raw(raw, ("insert into tblTransHeaders (Trans_Code, Trans_Type, TreatType, Person_ID, Dest_ID, Trans_Date, User_ID) "
              "values ('" + number + "', 17, 0, 6, 3, '2026-03-01', 1)").constData());
    Raw(raw, "insert into tblDetailsDep (Trans_Header_ID) values (last_insert_rowid())");
    Raw(raw, "insert into tblDetailsDest (Trans_Header_ID, Dest_StoreKeeper_ID) values ((select max(Trans_Head_ID) from "
             "tblTransHeaders), 3)");
    Raw(raw, "insert into tblTransDetailsItems (Trans_Header_ID, Item_ID, Item_Quantity, Item_Value) "
             "values ((select max(Trans_Head_ID) from tblTransHeaders), 3, 2, 70)");
    Raw(raw, "COMMIT");
  }
  sqlite3_close(raw);
}

void BM_Raw_SaveSupplyOrder(benchmark::State& state) {
  auto& db = database();
  sqlite3* raw = OpenRaw(db.path);
  for (auto _ : state) {
    const QByteArray number = QByteArray::number(900000 + (++db.next));
    Raw(raw, "BEGIN IMMEDIATE");
    RawRead(raw, ("select count(*) from tblTransHeaders where Trans_Type=12 and CAST(Trans_Code AS INTEGER)=" + number).constData());
    Raw(raw, ("insert into tblTransHeaders (Trans_Code, Trans_Type, Person_ID, Dest_ID, Trans_Date, User_ID) "
              "values ('" + number + "', 12, 6, 1, '2026-03-01', 1)").constData());
    Raw(raw, "insert into tblTransDetailsItems (Trans_Header_ID, Item_ID, Item_Quantity, Item_Status_ID, Item_Value) "
             "values (last_insert_rowid(), 3, 3, 0, 7.5)");
    Raw(raw, "COMMIT");
  }
  sqlite3_close(raw);
}

// The same save of a receipt by the engine alone: the number's test, the header, its staff
// row and its line, in one transaction.
void BM_Raw_SaveReceipt(benchmark::State& state) {
  auto& db = database();
  sqlite3* raw = OpenRaw(db.path);
  for (auto _ : state) {
    const QByteArray number = QByteArray::number(900000 + (++db.next));
    Raw(raw, "BEGIN IMMEDIATE");
    RawRead(raw, ("select count(*) from tblTransHeaders where Trans_Type=5 and CAST(Trans_Code AS INTEGER)=" + number +
                  " and Trans_Head_ID<>0").constData());
    Raw(raw, ("insert into tblTransHeaders (Trans_Code, Person_ID, Trans_Type, Trans_Date, User_ID, MoneyType, TreatType, Dest_ID) "
              "values ('" + number + "', 6, 5, '2026-03-01', 1, 0, 0, 3)").constData());
    Raw(raw, "insert into tblDetailsDest (Trans_Header_ID, Dest_Employee_ID) values (last_insert_rowid(), 1)");
    Raw(raw, "insert into tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Status_ID, Item_Value) "
             "values ((select max(Trans_Head_ID) from tblTransHeaders), 1, 3, 4, 0, 13)");
    Raw(raw, "COMMIT");
  }
  sqlite3_close(raw);
}

const char* const kReceiptByNumber = "select * from VWTransactions where Trans_Type=5 and trans_code ='24999' and Dest_ID =8";

// The receipt search by number at the receipt's home.
void BM_SearchReceiptByNumber(benchmark::State& state) {
  database();
  auto& f = forms::Form::Instance<frmStuffIncomeSearch>();
  f.Show();
  f.DCombHome.SetBoundText(QStringLiteral("8"));
  f.txtEsalNO.SetText(QStringLiteral("24999"));
  for (auto _ : state) {
    f.CmdFind_Click();
    if (f.Flex.Rows() != 2) {
      state.SkipWithError("the receipt was not found");
      break;
    }
  }
  f.Unload();
  // The window goes now, not in the event loop's last turn after the program's end (it then
  // ended the program with a crash, and `make bench` with it).
  QCoreApplication::processEvents();
}

void BM_Raw_SearchReceiptByNumber(benchmark::State& state) {
  sqlite3* raw = OpenRaw(database().path, SQLITE_OPEN_READONLY);
  for (auto _ : state) RawRead(raw, kReceiptByNumber);
  sqlite3_close(raw);
}

// ---- the journal's opening and the report of every store's items ----------------------------

// Accounts a journal line may post to, as many as a society's chart holds: the seed's own and
// the stores', then as many more under the creditors, added once through the program's
// connection (so that the server's copy holds them too).
constexpr int kJournalAccounts = 5000;
long long JournalAccounts() {
  static const long long accounts = [] {
    auto count = [] {
      return core::Conn.Execute(QStringLiteral("select count(*) from VWLastAccountName")).Fields(0).Value().toLongLong();
    };
    // The creditors' account stops being one a line may post to once it has accounts under it.
    const long long missing = kJournalAccounts - count() + 1;
    if (missing > 1)
      core::Conn.Execute(QStringLiteral("insert into tblAccounts (Acc_Code, Parent_ID, Acc_Name, Acc_Level, Sec_Level) "
                                        "select '020177' + Person_Code, '0201', N'حساب دائن ' + Person_Code, 3, 3 "
                                        "from tblSuppClientDonator where Person_ID <= %1")
                             .arg(missing));
    return count();
  }();
  return accounts;
}

// Opening the journal screen: its list of accounts, an empty entry and its proposed number.
void BM_OpenJournal(benchmark::State& state) {
  database();
  state.counters["accounts"] = static_cast<double>(JournalAccounts());
  OpenScreen<ledger::FrmDaily>(state);
}

// The same reads by the engine alone: the accounts, the screen's empty recordset and this
// month's largest number.
void BM_Raw_OpenJournal(benchmark::State& state) {
  database();
  state.counters["accounts"] = static_cast<double>(JournalAccounts());
  const QDate today = QDate::currentDate();
  const QByteArray number = QStringLiteral("select max(Trans_Code) from VWFreeDaily where Trans_Date >= '%1' and Trans_Date < '%2'")
                                .arg(QDate(today.year(), today.month(), 1).toString(Qt::ISODate),
                                     QDate(today.year(), today.month(), 1).addMonths(1).toString(Qt::ISODate))
                                .toUtf8();
  sqlite3* raw = OpenRaw(database().path, SQLITE_OPEN_READONLY);
  for (auto _ : state) {
    RawRead(raw, "select Acc_ID,AccountName,Acc_Code from VWLastAccountName");
    RawRead(raw, "select * from tblTransHeaders where (Trans_Type=13 or Trans_Type=16) and Trans_Head_ID=0");
    RawRead(raw, number.constData());
  }
  sqlite3_close(raw);
}

// The report of the items every store holds, all of it into a PDF from the window its button
// opened (the launcher's query, then every page laid out and written).
void BM_ItemsOfEveryStore_WholePdf(benchmark::State& state) {
  auto& db = database();
  core::CurrentDepID = QStringLiteral("0");
  auto& f = forms::Form::Instance<reports::frmRepStuffIncome>();
  f.Show();
  f.OptTotalStoreItems.SetValue(true);
  double peak = 0;
  int pages = 0;
  const QString pdf = db.dir.filePath(QStringLiteral("stores.pdf"));
  for (auto _ : state) {
    state.PauseTiming();
    CloseReports();
    ResetPeakMemory();
    state.ResumeTiming();
    f.cmdStoreShowRep.Press();
    reports::FrmShowReport* shown = ShownReport();
    if (!shown || !shown->VantaViewer1.Viewer().exportPdf(pdf)) {
      state.SkipWithError("the report was not shown or not written");
      break;
    }
    state.PauseTiming();
    peak = std::max(peak, PeakMemoryMB());
    pages = shown->VantaViewer1.Viewer().knownPageCount();
    state.ResumeTiming();
  }
  state.counters["pages"] = pages;
  state.counters["peak_MB"] = peak;
  CloseReports();
  f.Unload();
  QCoreApplication::processEvents();
  QFile::remove(pdf);
}

// Its rows by the engine alone, every one, in the report's order.
void BM_Raw_ItemsOfEveryStore(benchmark::State& state) {
  database();
  sqlite3* raw = OpenRaw(database().path, SQLITE_OPEN_READONLY);
  bench::RawRows(state, raw, "select * from RptItemsInStore ORDER BY Dep_ID, Item_Branched_ID", -1);
  sqlite3_close(raw);
}

// Sized by the wall clock: on the server most of an action's time is the server's, not this
// process's CPU, and a count sized by CPU ran the program for many minutes. A save runs a fixed
// number of times instead, so that both engines add the same rows.
#define INKIND_BENCH(b) \
  BENCHMARK(b)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true)
#define INKIND_SAVE_BENCH(b) INKIND_BENCH(b)->Iterations(100)

BENCHMARK(BM_View)->DenseRange(0, static_cast<int>(std::size(kViewReads)) - 1)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Raw_View)->DenseRange(0, static_cast<int>(std::size(kViewReads)) - 1)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Repetitions(5)->ReportAggregatesOnly(true);
INKIND_BENCH(BM_Open<frmMainItems>);
INKIND_BENCH(BM_Open<frmDonationItems>);
INKIND_BENCH(BM_Raw_OpenCatalogue);
// A fixed number of saves: a main item's code is the largest code with its last two digits
// counted on, and two more digits past 99, so every 99 saves make the codes two characters
// longer. Left to the timer, the server's faster saves ran past the code's 50 characters.
INKIND_SAVE_BENCH(BM_NewAndSave_MainItem);
INKIND_SAVE_BENCH(BM_NewAndSave_SubItem);
INKIND_SAVE_BENCH(BM_Raw_SaveSubItem);
INKIND_BENCH(BM_Open<frmStuffIncome>);
INKIND_BENCH(BM_Open<frmcheckItems>);
INKIND_BENCH(BM_Open<stores::FrmTwreedOrder>);
INKIND_BENCH(BM_Open<stores::frmAddToStore>);
INKIND_BENCH(BM_Open<stores::frmSpendPermission>);
INKIND_BENCH(BM_OpenStock<stores::FrmItemsNotAdded>);
INKIND_BENCH(BM_OpenStock<stores::FrmStoreItems>);
BENCHMARK(BM_Raw_OpenDocuments)->DenseRange(0, static_cast<int>(std::size(kOpeningReads)) - 1)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Repetitions(5)->ReportAggregatesOnly(true);
INKIND_SAVE_BENCH(BM_NewAndSave_Receipt);
INKIND_SAVE_BENCH(BM_Raw_SaveReceipt);
INKIND_SAVE_BENCH(BM_NewAndSave_Inspection);
INKIND_SAVE_BENCH(BM_Raw_SaveInspection);
INKIND_SAVE_BENCH(BM_NewAndSave_SupplyOrder);
INKIND_SAVE_BENCH(BM_Raw_SaveSupplyOrder);
INKIND_SAVE_BENCH(BM_NewAndSave_StoreAddition);
INKIND_SAVE_BENCH(BM_Raw_SaveStoreAddition);
INKIND_SAVE_BENCH(BM_NewAndSave_StoreIssue);
INKIND_SAVE_BENCH(BM_Raw_SaveStoreIssue);
INKIND_BENCH(BM_SearchReceiptByNumber);
INKIND_BENCH(BM_Raw_SearchReceiptByNumber);
INKIND_BENCH(BM_OpenJournal);
INKIND_BENCH(BM_Raw_OpenJournal);
// Seconds a run before the layer's fix: once a repetition.
INKIND_BENCH(BM_ItemsOfEveryStore_WholePdf)->Iterations(1);
INKIND_BENCH(BM_Raw_ItemsOfEveryStore);

}  // namespace
