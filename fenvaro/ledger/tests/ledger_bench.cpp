// Saving a journal entry of 50 lines, finding entries by number among 100,000, and opening the
// screen on a chart of 5,000 accounts a line may post to.
#include <benchmark/benchmark.h>
#include <ado/testing.h>

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

#include "BenchEngine.h"
#include "RawEngine.h"
#include "FrmDaily.h"
#include "FrmDailySearch.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "Program.h"
#include "ado/quote.h"
#include "ado/recordset.h"
#include "forms/Application.h"
#include "forms/TestAnswerer.h"

using namespace fenvaro;

namespace {

struct Database {
  QTemporaryDir dir;
  forms::TestAnswerer answer;
  long long debit = 0, credit = 0;

  // `entries`: journal entries over 20 months, numbered 1..5000 in each month; `accounts`
  // more accounts a line may post to, under the creditors.
  explicit Database(int entries = 0, int accounts = 0) {
    forms::EnsureApplication();
    forms::App::SetSettingsFolder(dir.filePath(QStringLiteral("settings")));
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    core::ConnStr = QStringLiteral("Provider=SQLNCLI.1;Initial Catalog=Fenvaro;Data Source=") + path;
    core::OpenConnection();
    core::CurrentUserID = QStringLiteral("1");
    core::CurrentDepName = QStringLiteral("دار الأمل");
    ado::Recordset users;
    users.Open(QStringLiteral("select count(*) from tblUsers where User_ID=1"), core::Conn);
    if (users.Fields(0).Value().toLongLong() == 0)
      core::Conn.Execute(QStringLiteral("insert into tblUsers (User_ID, User_Name, Sec_Level) values (1, N'المدير', 1)"));
    core::Conn.Execute(QStringLiteral("insert into tblAccounts (Acc_Code, Parent_ID, Acc_Name, Sec_Level) values "
                                      "('050191', '0501', N'نقدية دار الأمل', 3)"));
    core::Conn.Execute(QStringLiteral("insert into tblAccounts (Acc_Code, Parent_ID, Acc_Name, Sec_Level) values "
                                      "('050192', '0501', N'مصروفات دار الأمل', 3)"));
    if (entries > 0)
      core::Conn.ExecuteScript(QStringLiteral(
          "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1 - 1) "
          "INSERT INTO tblTransHeaders (Trans_Code, DailyCode, Trans_Date, Trans_Type, MoneyType, User_ID) "
          "SELECT (i % 5000) + 1, (i % 5000) + 1, date('2025-01-01', '+' || (i / 5000) || ' months'), 13, i % 3, 1 "
          "FROM n;").arg(entries));
    if (accounts > 0)
      core::Conn.ExecuteScript(QStringLiteral(
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
          "INSERT INTO tblAccounts (Acc_Code, Parent_ID, Acc_Name, Acc_Level, Sec_Level) "
          "SELECT '020177' || i, '0201', 'حساب دائن ' || i, 3, 3 FROM n;").arg(accounts));
    // On the server the program works on a copy of what was written here.
    if (bench::OnServer()) {
      core::Conn.Close();
      core::ConnStr = bench::ProgramConnection(path, QStringLiteral("ledger-%1-%2").arg(entries).arg(accounts));
      core::OpenConnection();
    }
    debit = Id(QStringLiteral("050192"));
    credit = Id(QStringLiteral("050191"));
  }
  ~Database() {
    forms::Form::UnloadAll();
    QCoreApplication::processEvents();
    if (core::Conn.State() == ado::adStateOpen) core::Conn.Close();
  }
  long long Id(const QString& code) {
    ado::Recordset rs;
    rs.Open(QStringLiteral("select Acc_ID from tblAccounts where Acc_Code=") + ado::sqlText(code), core::Conn);
    return rs.Fields(0).Value().toLongLong();
  }
};

void SaveJournalEntry(benchmark::State& state, int lines) {
  Database db;
  auto& daily = forms::Form::Open<ledger::FrmDaily>();
  daily.DTDate.SetValue(QDate(2026, 5, 14));
  const int amountCol = daily.Col("Mdeen"), creditCol = daily.Col("Daen"), accCol = daily.Col("Acc_Name");
  for (auto _ : state) {
    state.PauseTiming();
    daily.CmdNew_Click();
    daily.Flex.SetRows(lines + 1);
    for (int r = 1; r <= lines; ++r) {
      const bool debit = r <= lines / 2;
      daily.Flex.SetTextMatrix(r, accCol, QString::number(debit ? db.debit : db.credit));
      daily.Flex.SetTextMatrix(r, debit ? amountCol : creditCol, QStringLiteral("12.34"));
    }
    daily.ComputeValue();
    daily.CmbMoneyType.SetListIndex(1);
    db.answer.Clear();
    state.ResumeTiming();
    daily.CmdSave_Click();
    state.PauseTiming();
    if (db.answer.Last().text != QStringLiteral("لقد تمت عملية الحفظ بنجاح")) state.SkipWithError("not saved");
    state.ResumeTiming();
  }
}
void BM_SaveJournalEntryOf50Lines(benchmark::State& state) { SaveJournalEntry(state, 50); }
void BM_SaveJournalEntryOf10Lines(benchmark::State& state) { SaveJournalEntry(state, 10); }

// A journal entry of ten lines written in one transaction, each line by a statement of its
// own: its values bound to a statement kept compiled (as the saves write their lines), or
// written into the statement's text, which is then compiled, with every rule its triggers
// run, for each line.
void WriteTenLines(benchmark::State& state, bool bound) {
  Database db;
  static long number = 100000;  // above the screen's numbers; the repetitions share nothing
  const QString header = QStringLiteral(
      "insert into tblTransHeaders (Trans_Code, DailyCode, Trans_Date, Trans_Type, MoneyType, User_ID) values (?, ?, ?, 13, 1, 1)");
  const QString line = QStringLiteral(
      "insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Currency_Type_ID, Notes) "
      "values (?, ?, ?, ?, 1, ?)");
  const auto write = [&](const QString& sql, const std::vector<vb::Variant>& values) {
    if (bound) return core::ExecuteWithValues(sql, values);
    QString text;
    std::size_t next = 0;
    for (QChar ch : sql) text += ch == u'?' ? ado::sqlValue(values[next++]) : QString(ch);
    core::Conn.Execute(text);
  };
  for (auto _ : state) {
    const QString code = QString::number(++number);
    core::Conn.BeginTrans();
    write(header, {vb::Variant(code), vb::Variant(code), vb::Variant(QStringLiteral("2026-05-14"))});
    ado::Recordset key = core::Conn.Execute(QStringLiteral("select max(Trans_Head_ID) from tblTransHeaders"));
    const long long head = key.Fields(0).Value().toLongLong();
    key.Close();
    for (int r = 0; r < 10; ++r) {
      const bool debit = r < 5;
      write(line, {vb::Variant(head), vb::Variant(debit ? db.debit : db.credit), vb::Variant(debit ? 0 : 1),
                   vb::Variant(vb::Currency::fromScaled(123400 + r)), vb::Variant(QStringLiteral("سطر %1").arg(r + 1))});
    }
    core::Conn.CommitTrans();
  }
}
void BM_WriteJournalEntryOf10Lines_ValuesBound(benchmark::State& state) { WriteTenLines(state, true); }
void BM_WriteJournalEntryOf10Lines_ValuesInText(benchmark::State& state) { WriteTenLines(state, false); }

// What compiling one money line's insert costs the engine alone (its triggers' rules with it),
// which a line sent with its values in the text pays every time.
void BM_PrepareMoneyLineInsert_RawSQLite(benchmark::State& state) {
  Database db;
  sqlite3* raw = bench::OpenRaw(db.dir.filePath(QStringLiteral("bench.db")));
  const QByteArray sql = QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, "
                                        "Currency_Type_ID, Notes) values (1, %1, 0, 1234.5, 1, 'سطر 1')")
                             .arg(db.debit)
                             .toUtf8();
  int ops = 0;
  for (auto _ : state) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(raw, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
      state.SkipWithError(sqlite3_errmsg(raw));
      break;
    }
    sqlite3_finalize(st);
  }
  // The statement's own program, without the triggers' programs it calls.
  sqlite3_stmt* explain = nullptr;
  if (sqlite3_prepare_v2(raw, ("explain " + sql).constData(), -1, &explain, nullptr) == SQLITE_OK)
    while (sqlite3_step(explain) == SQLITE_ROW) ++ops;
  sqlite3_finalize(explain);
  state.counters["ops"] = ops;
  sqlite3_close(raw);
}

// The same save with every write waiting for its own answer, as before a save's writes were
// sent together: beside the figure above, what sending them together gains on the server (the
// embedded engine waits for nothing either way).
void BM_SaveJournalEntryOf50Lines_EachWriteWaits(benchmark::State& state) {
  ado::waitForEachWriteForTests(true);
  BM_SaveJournalEntryOf50Lines(state);
  ado::waitForEachWriteForTests(false);
}
BENCHMARK(BM_SaveJournalEntryOf50Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveJournalEntryOf50Lines_EachWriteWaits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveJournalEntryOf10Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteJournalEntryOf10Lines_ValuesBound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteJournalEntryOf10Lines_ValuesInText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrepareMoneyLineInsert_RawSQLite)->Unit(benchmark::kMillisecond);

void SearchAmong100000(benchmark::State& state, bool exact) {
  Database db(100000);
  auto& daily = forms::Form::Open<ledger::FrmDaily>();
  (void)daily;
  ledger::FrmDailySearch search;
  search.Load();
  search.TxtDlyNo1.SetText(QStringLiteral("4321"));
  search.ChkSearch.SetValue(exact ? forms::vbChecked : forms::vbUnchecked);
  for (auto _ : state) {
    search.SearchEntries();
    benchmark::DoNotOptimize(search.FlexSearch.Rows());
  }
  state.counters["found"] = search.FlexSearch.Rows() - 1;
}
void BM_SearchExactNumberAmong100000(benchmark::State& state) { SearchAmong100000(state, true); }
void BM_SearchContainedNumberAmong100000(benchmark::State& state) { SearchAmong100000(state, false); }
BENCHMARK(BM_SearchExactNumberAmong100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchContainedNumberAmong100000)->Unit(benchmark::kMillisecond);

// The screen opened on 100,000 entries and 5,000 accounts: its list of accounts, a new entry
// and its proposed number; each window unloaded outside the timing.
constexpr int kAccounts = 5000;
void BM_OpenJournalOn5000Accounts(benchmark::State& state) {
  Database db(100000, kAccounts);
  ado::Recordset rs;
  rs.Open(QStringLiteral("select count(*) from VWLastAccountName"), core::Conn);
  state.counters["accounts"] = rs.Fields(0).Value().toDouble();
  rs.Close();
  bench::OpenScreen<ledger::FrmDaily>(state);
}

// The same reads by the engine alone: the accounts, the screen's empty recordset and this
// month's largest number.
void BM_OpenJournalOn5000Accounts_RawSQLite(benchmark::State& state) {
  Database db(100000, kAccounts);
  const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);
  const QByteArray number = QStringLiteral("select max(Trans_Code) from VWFreeDaily where Trans_Date >= '%1' and Trans_Date < '%2'")
                                .arg(first.toString(Qt::ISODate), first.addMonths(1).toString(Qt::ISODate))
                                .toUtf8();
  sqlite3* raw = bench::OpenRaw(db.dir.filePath(QStringLiteral("bench.db")), SQLITE_OPEN_READONLY);
  {
    bench::PeakMemory peak(state);
    for (auto _ : state) {
      bench::RawRead(raw, "select Acc_ID,AccountName,Acc_Code from VWLastAccountName");
      bench::RawRead(raw, "select * from tblTransHeaders where (Trans_Type=13 or Trans_Type=16) and Trans_Head_ID=0");
      bench::RawRead(raw, number.constData());
    }
  }
  sqlite3_close(raw);
}
BENCHMARK(BM_OpenJournalOn5000Accounts)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_OpenJournalOn5000Accounts_RawSQLite)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
