// The outgoing cheque voucher's save (its number, its cheque numbers and the account's balance
// tested inside the save's transaction) and the bank balances of one branch, on a database of
// 1,000,000 documents, beside the engine used directly for the same work. The documents: five
// banks of two branches with three account numbers each; 80,000 bank incomes, 60,000 deposits,
// 50,000 cheque vouchers of two cheques and 10,000 currency conversions over those accounts,
// and 800,000 receipts of other kinds with a money line each.
#include "RawEngine.h"

#include <benchmark/benchmark.h>
#include <ado/testing.h>
#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>

#include <ado/recordset.h>

#include "BankDocuments.h"
#include "ModDataBase.h"

using namespace fenvaro;
using namespace fenvaro::bench;

namespace {

constexpr int kAccounts = 30;

struct Database : ProgramDatabase {
  Database() : ProgramDatabase(0) { FillOnceFromCache(*this, QStringLiteral("banks-1M"), Fill); }

  static void Fill(sqlite3* db) {
    Raw(db, "BEGIN");
    Raw(db, "INSERT OR IGNORE INTO tblUsers (User_ID, User_Name, Sec_Level) VALUES (1, 'المدير', 1)");
    Raw(db, "INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (1, '1', 'الإدارة', 1), (2, '2', 'دار 2', 2)");
    Raw(db, "INSERT INTO tblCurrencies (Cur_ID, Cur_Name) SELECT 2, 'دولار' WHERE NOT EXISTS (SELECT 1 FROM tblCurrencies WHERE Cur_ID = 2)");
    Raw(db, Numbered(5, "INSERT INTO tblBank (Bank_ID, Bank_Code, Bank_Name) SELECT i, 'B' || i, 'بنك ' || i FROM n").c_str());
    Raw(db, Numbered(10, "INSERT INTO tblBankBranch (BankBranch_ID, Bank_ID, BankBranch_Code, BankBranch_Name) "
                         "SELECT i, 1 + (i - 1) / 2, 'R' || i, 'فرع ' || i FROM n").c_str());
    Raw(db, Numbered(kAccounts, "INSERT INTO tblBankAccountNo (BankBranchAccNoID, BankBranch_ID, BankBranchAccNo) "
                                "SELECT i, 1 + (i - 1) / 3, 'A' || i FROM n").c_str());
    const char* date = "date('2015-01-01', '+' || (i % 3650) || ' days')";
    auto headers = [&](int count, int kind) {
      Raw(db, Numbered(count, "INSERT INTO tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dest_ID) SELECT CAST(i AS TEXT), " +
                                  std::string(date) + ", " + std::to_string(kind) + ", 2 FROM n").c_str());
    };
    headers(400000, 0);
    headers(80000, 2);
    headers(60000, 11);
    headers(400000, 3);
    headers(50000, 8);
    headers(10000, 15);
    // The bank lines: account i % 30 + 1, currency 1 (a fifth in currency 2).
    const std::string bank = "1 + (Trans_Head_ID % 30) / 6, 1 + (Trans_Head_ID % 30) / 3, 1 + Trans_Head_ID % 30, "
                             "1 + (Trans_Head_ID % 5 = 0)";
    Raw(db, ("INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Bank_ID, Bank_Branch_ID, Bank_Account_ID, Currency_Type_ID) "
             "SELECT Trans_Head_ID, 1000.25, " + bank + " FROM tblTransHeaders WHERE Trans_Type IN (2, 11)").c_str());
    for (int cheque = 0; cheque < 2; ++cheque)
      Raw(db, ("INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Cheq_No, Bank_ID, Bank_Branch_ID, Bank_Account_ID, "
               "Currency_Type_ID) SELECT Trans_Head_ID, 150.5, CAST(Trans_Head_ID * 2 + " + std::to_string(cheque) + " AS TEXT), " +
               bank + " FROM tblTransHeaders WHERE Trans_Type = 8").c_str());
    for (int exchange = 1; exchange <= 2; ++exchange)
      Raw(db, ("INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, ExchangeType, Bank_ID, Bank_Branch_ID, Bank_Account_ID, "
               "Currency_Type_ID) SELECT Trans_Head_ID, 75, " + std::to_string(exchange) + ", " + bank +
               " FROM tblTransHeaders WHERE Trans_Type = 15").c_str());
    Raw(db, "INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money) SELECT Trans_Head_ID, 20 FROM tblTransHeaders "
            "WHERE Trans_Type IN (0, 3)");
    Raw(db, "COMMIT");
  }
};

Database& database() {
  static Database db;
  return db;
}

// The most heap an action held beyond what was in use when its run began.
struct PeakMemory {
  std::size_t base = mallinfo2().uordblks, peak = base;
  void note() { peak = std::max(peak, static_cast<std::size_t>(mallinfo2().uordblks)); }
  void report(benchmark::State& state) const {
    state.counters["peak_MB"] = static_cast<double>(peak - base) / (1024.0 * 1024.0);
  }
};

// Vouchers of two cheques on account 2 (branch 1) in the local currency, numbered above
// every seeded voucher and cheque.
void BM_SaveChequeVoucher(benchmark::State& state) {
  auto& db = database();
  PeakMemory memory;
  for (auto _ : state) {
    const long n = ++db.next;
    banks::ChequeVoucher v;
    v.code = 900000 + n;
    v.date = QDate(2026, 1, 5);
    v.payeeKind = 1;
    v.bank = 1;
    v.branch = 1;
    v.account = 2;
    v.currency = 1;
    v.userId = QStringLiteral("1");
    for (int i = 0; i < 2; ++i) {
      banks::ChequeLine line;
      line.value = vb::Currency::fromScaled(1002500);
      line.cheqNo = QString::number(50000000 + 2 * n + i);
      v.lines.push_back(line);
    }
    const auto result = banks::SaveChequeVoucher(core::Conn, v);
    memory.note();
    if (result.outcome != banks::VoucherOutcome::Saved) {
      state.SkipWithError("the voucher was not saved");
      break;
    }
  }
  memory.report(state);
}

// The same save with every write waiting for its own answer, as before a save's writes were
// sent together: beside the figure above, what sending them together gains on the server (the
// embedded engine waits for nothing either way).
void BM_SaveChequeVoucher_EachWriteWaits(benchmark::State& state) {
  ado::waitForEachWriteForTests(true);
  BM_SaveChequeVoucher(state);
  ado::waitForEachWriteForTests(false);
}
// The same save by the engine alone: the same tests and rows in one immediate transaction.
void BM_Raw_SaveChequeVoucher(benchmark::State& state) {
  auto& db = database();
  sqlite3* raw = OpenRaw(db.path);
  PeakMemory memory;
  for (auto _ : state) {
    const std::string n = std::to_string(++db.next);
    const std::string code = std::to_string(900000 + db.next);
    Raw(raw, "BEGIN IMMEDIATE");
    RawRead(raw, ("select count(*) from tblTransHeaders where Trans_Type=8 and CAST(Trans_Code AS INTEGER)=" + code +
                  " and Trans_Head_ID<>0").c_str());
    for (int i = 0; i < 2; ++i)
      RawRead(raw, ("select count(*) from tblTransDetailsMoney m where CAST(m.Cheq_No AS INTEGER)=" +
                    std::to_string(50000000 + 2 * db.next + i) + " and exists (select 1 from tblTransHeaders h where "
                    "h.Trans_Head_ID=m.Trans_Header_ID and h.Trans_Type=8 and h.Trans_Head_ID<>0)").c_str());
    RawRead(raw, "select Total_Balance from VWFinalBankBalance where Bank_Account_ID=2 and Currency_Type_ID=1");
    Raw(raw, ("insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Reciever_Type, User_ID) values ('" + code +
              "', '2026-01-05', 8, 1, 1)").c_str());
    const std::string head = std::to_string(sqlite3_last_insert_rowid(raw));
    Raw(raw, ("insert into tblDetailsDep (Trans_Header_ID) values (" + head + ")").c_str());
    for (int i = 0; i < 2; ++i)
      Raw(raw, ("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Cheq_No, Bank_ID, Bank_Branch_ID, "
                "Bank_Account_ID) values (" + head + ", 100.25, 1, '" + std::to_string(50000000 + 2 * db.next + i) + "', 1, 1, 2)").c_str());
    Raw(raw, "COMMIT");
    memory.note();
  }
  memory.report(state);
  sqlite3_close(raw);
}

const QString kBranchBalances = QStringLiteral("select * from VWFinalBankBalance where Bank_Branch_ID=3");

// The bank balances screen's read for one branch: every row, counted first as the screen does.
void BM_BranchBalances(benchmark::State& state) {
  database();
  PeakMemory memory;
  for (auto _ : state) {
    ado::Recordset rs = core::Conn.Execute(kBranchBalances);
    long long n = rs.RecordCount();
    for (; !rs.Eof(); rs.MoveNext()) n += rs("Total_Balance").toString().size();
    memory.note();
    benchmark::DoNotOptimize(n);
  }
  memory.report(state);
}

void BM_Raw_BranchBalances(benchmark::State& state) {
  sqlite3* raw = OpenRaw(database().path, SQLITE_OPEN_READONLY);
  PeakMemory memory;
  for (auto _ : state) {
    RawRead(raw, kBranchBalances.toUtf8().constData());
    memory.note();
  }
  memory.report(state);
  sqlite3_close(raw);
}

#define BANKS_BENCH(b) BENCHMARK(b)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)
BANKS_BENCH(BM_SaveChequeVoucher);
BANKS_BENCH(BM_SaveChequeVoucher_EachWriteWaits);
BANKS_BENCH(BM_Raw_SaveChequeVoucher);
BANKS_BENCH(BM_BranchBalances);
BANKS_BENCH(BM_Raw_BranchBalances);

}  // namespace
