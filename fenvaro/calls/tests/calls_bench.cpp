// The calls and linking screens on a database of 1,000,000 documents and 100,000 persons:
// the refresh of one home's candidate books and deposits for a year, the save of a link of
// two books and a deposit, and the save of an outgoing call with two suggested persons, each
// beside the engine used directly for the same reads and writes. The documents: 450,000
// donation and 450,000 sponsorship receipts of four homes over ten years, 50 receipts to a
// book, 5,000 bank deposits, and journal entries for the rest.
#include "RawEngine.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

#include "FrmEtslatRecording.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "forms/Application.h"
#include "forms/TestAnswerer.h"
#include "frmEda3at.h"

using namespace fenvaro;
using namespace fenvaro::calls;

namespace {

using namespace fenvaro::bench;

constexpr int kDocuments = 1000000;
constexpr int kPersons = 100000;
constexpr long kHome = 2;
constexpr int kYear = 2020;

struct Database : ProgramDatabase {
  Database() : ProgramDatabase(0) { FillOnceFromCache(*this, QStringLiteral("calls-1M"), Fill); }

  static void Fill(sqlite3* db) {
    Raw(db, "BEGIN");
    Raw(db, "INSERT OR IGNORE INTO tblUsers (User_ID, User_Name, Sec_Level) VALUES (1, 'المدير', 1)");
    Raw(db, "INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type, DarType) VALUES (1, '1', 'الإدارة الرئيسية', 1, -1), "
            "(2, '2', 'دار الأمل', 2, 0), (3, '3', 'دار الرحمة', 2, 0), (4, '4', 'دار السلام', 2, 0)");
    Raw(db, "INSERT INTO tblEmployees (Emp_ID, Emp_Code, Emp_Name, Emp_Position, Dep_ID) VALUES (1, '1', 'أحمد', 4, 2), "
            "(2, '2', 'منى', 1, 2)");
    const QByteArray persons = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                              "INSERT INTO tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator, DepID) "
                                              "SELECT i, CAST(i AS TEXT), 'متبرع ' || i, 1, 1 + i % 4 FROM n")
                                   .arg(kPersons)
                                   .toUtf8();
    Raw(db, persons.constData());
    // Receipts in runs of 200 numbers: each home gets 50 of a run on one book of its own; the
    // last of a run is a deposit of the homes in turn.
    const QByteArray headers =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "INSERT INTO tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dest_ID, Dep_ID, Person_ID, BookNo, "
                       "Donation_Money, Currency_Type_ID) "
                       "SELECT CAST(i AS TEXT), date('2016-01-01', '+' || (i * 3650 / %1) || ' days'), "
                       "CASE WHEN i % 200 = 0 THEN 11 WHEN i % 20 < 9 THEN 0 WHEN i % 20 < 18 THEN 20 ELSE 13 END, "
                       "1 + i % 4, 1 + (i / 200) % 4, 1 + i % %2, CAST(i / 200 AS TEXT), CASE WHEN i % 20 BETWEEN 9 AND 17 THEN 100 END, 1 "
                       "FROM n")
            .arg(kDocuments)
            .arg(kPersons)
            .toUtf8();
    Raw(db, headers.constData());
    Raw(db, "INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID) "
            "SELECT Trans_Head_ID, 150, CASE Trans_Type WHEN 0 THEN 12 ELSE 1 END FROM tblTransHeaders WHERE Trans_Type IN (0, 11)");
    Raw(db, "COMMIT");
  }
};

Database& database() {
  static Database db;
  return db;
}

// ---- the engine alone -----------------------------------------------------------------------

void BM_Raw_RefreshCandidates(benchmark::State& state) {
  auto& db = database();
  sqlite3* raw = OpenRaw(db.path, SQLITE_OPEN_READONLY);
  for (auto _ : state) {
    RawRead(raw, "select * from VwGetBankEda3No where dep_ID=2 and Trans_date >= '2020-01-01' and Trans_date < '2021-01-01' "
                 "order by Trans_date, Trans_Head_ID");
    RawRead(raw, "select * from VwGetKafala_DonationBookNo_Sum where SumDonation_Money>0 and dep_ID=2 and transyear=2020");
  }
  sqlite3_close(raw);
}

void BM_Raw_SaveLink(benchmark::State& state) {
  auto& db = database();
  sqlite3* raw = OpenRaw(db.path);
  for (auto _ : state) {
    const QByteArray n = QByteArray::number(++db.next);
    Raw(raw, "BEGIN IMMEDIATE");
    RawRead(raw, "select count(rec_ID) from tblJunkBooksNo where Junk_Date >= '2020-01-01' and Junk_Date < '2021-01-01' and Dep_ID=2");
    RawRead(raw, ("select count(*) from tblJunkBooksNo where Dep_ID=2 and Code_NO='r" + n +
                  "' and Junk_Date >= '2020-01-01' and Junk_Date < '2021-01-01'").constData());
    RawRead(raw, ("select count(*) from tblJunkEda3No where Dep_ID=2 and Code_NO='r" + n +
                  "' and Junk_Date >= '2020-01-01' and Junk_Date < '2021-01-01'").constData());
    for (const char* side : {"a", "b"})
      Raw(raw, ("insert into tblJunkBooksNo (Code_NO, Dep_ID, Book_NO, Book_Value, Junk_Date) values ('r" + n + "', 2, 'r" + n +
                side + "', 100, '2020-03-01')")
                   .constData());
    Raw(raw, ("insert into tblJunkEda3No (Code_NO, Dep_ID, Eda3_NO, Eda3_Value, Junk_Date) values ('r" + n + "', 2, 'r" + n +
              "', 200, '2020-03-01')")
                 .constData());
    Raw(raw, "COMMIT");
  }
  sqlite3_close(raw);
}

void BM_Raw_SaveCall(benchmark::State& state) {
  auto& db = database();
  sqlite3* raw = OpenRaw(db.path);
  for (auto _ : state) {
    Raw(raw, "BEGIN IMMEDIATE");
    Raw(raw, "insert into tblCaller_Details (Caller_Name, Caller_Phone, product_ID, Dep_ID, KnownMethod_ID, Caller_Mobile, "
             "RecieverEmployee_ID, Notes, Call_Time, EtsalResult_ID, EtsalReason_ID, EtsalSource_ID, DonationType_ID, Address, "
             "Caller_type) values ('محمد على', '0222345678', 1, 2, 1, '', 2, '', '2026-05-01', 1, 1, 1, 0, '', 1)");
    const QByteArray key = QByteArray::number(sqlite3_last_insert_rowid(raw));
    for (const char* name : {"'منى'", "'هالة'"})
      Raw(raw, ("insert into tblSuggestPersonData (SuggestPerson_Name, SuggestPerson_Phone, Caller_ID) values (" + QByteArray(name) +
                ", '0100', " + key + ")")
                   .constData());
    Raw(raw, "COMMIT");
  }
  sqlite3_close(raw);
}

// ---- the screens ----------------------------------------------------------------------------

bool Saved(benchmark::State& state, const forms::TestAnswerer& answer, const QString& saved) {
  if (!answer.Empty() && answer.Last().text == saved) return true;
  static std::string why;
  why = answer.Empty() ? std::string("not saved") : answer.Last().text.toStdString();
  state.SkipWithError(why.c_str());
  return false;
}

frmEda3at& Linking() {
  auto& f = forms::Form::Instance<frmEda3at>();
  f.Show();
  f.dtYearJunk.SetValue(QDate(kYear, 1, 1));
  f.DCombHome.SetBoundText(QString::number(kHome));
  return f;
}

void BM_RefreshCandidates(benchmark::State& state) {
  database();
  auto& f = Linking();
  for (auto _ : state) f.CmdRefresh_Click();
  state.counters["books"] = f.flxBooksNoList.Rows() - 1;
  state.counters["deposits"] = f.flxEda3NoList.Rows() - 1;
  f.Unload();
  // The window goes now, not in the event loop's last turn after the program's end.
  QCoreApplication::processEvents();
}

void BM_SaveLink(benchmark::State& state) {
  auto& db = database();
  auto& f = Linking();
  for (auto _ : state) {
    state.PauseTiming();
    const QString n = QStringLiteral("s%1").arg(++db.next);
    f.DCombHome.SetBoundText(QString::number(kHome));
    f.flxBookesNoListSaved.SetRows(3);
    f.flxEda3NoListSaved.SetRows(2);
    for (int row = 1; row <= 2; ++row) {
      f.flxBookesNoListSaved.SetTextMatrix(row, QStringLiteral("colBookesNo"), n + QString::number(row));
      f.flxBookesNoListSaved.SetTextMatrix(row, QStringLiteral("colBookesValue"), QStringLiteral("1,000"));
    }
    f.flxEda3NoListSaved.SetTextMatrix(1, QStringLiteral("colEda3No"), n);
    f.flxEda3NoListSaved.SetTextMatrix(1, QStringLiteral("colEda3Value"), QStringLiteral("2,000"));
    f.txtBooksTotal.SetText(QStringLiteral("2,000"));
    f.txtEda3Total.SetText(QStringLiteral("2,000"));
    db.answer.Clear();
    state.ResumeTiming();
    f.CmdSave_Click();
    state.PauseTiming();
    if (!Saved(state, db.answer, linktext::Saved)) break;
    state.ResumeTiming();
  }
  f.Unload();
  // The window goes now, not in the event loop's last turn after the program's end.
  QCoreApplication::processEvents();
}

void BM_SaveCall(benchmark::State& state) {
  auto& db = database();
  auto& f = forms::Form::Instance<FrmEtslatRecording>();
  f.Show();
  for (auto _ : state) {
    state.PauseTiming();
    f.DCombHome.SetBoundText(QString::number(kHome));
    f.TxtPersonName.SetText(QStringLiteral("محمد على"));
    f.TxtPhoneHome.SetText(QStringLiteral("0222345678"));
    f.DCKnownReading.SetBoundText(f.DCKnownReading.ListKey(0));
    f.dcProduct.SetBoundText(QStringLiteral("1"));
    f.DCombReciever.SetBoundText(QStringLiteral("2"));
    f.dcEtsalReason.SetBoundText(QStringLiteral("1"));
    f.dcEtsalResult.SetBoundText(QStringLiteral("1"));
    f.dcEtsalSource.SetBoundText(QStringLiteral("1"));
    f.flxSelectionData.SetTextMatrix(1, QStringLiteral("colPersonName"), QStringLiteral("منى"));
    f.flxSelectionData.SetTextMatrix(2, QStringLiteral("colPersonName"), QStringLiteral("هالة"));
    db.answer.Clear();
    state.ResumeTiming();
    f.CmdSave_Click();
    state.PauseTiming();
    if (!Saved(state, db.answer, calltext::Saved)) break;
    state.ResumeTiming();
  }
  f.Unload();
  // The window goes now, not in the event loop's last turn after the program's end.
  QCoreApplication::processEvents();
}

// Sized by the wall clock: on the server most of an action's time is the server's, not this
// process's CPU, and a count sized by CPU ran the program for many minutes. A save runs a fixed
// number of times instead, so that both engines add the same rows.
#define CALLS_BENCH(b) \
  BENCHMARK(b)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true)
#define CALLS_SAVE_BENCH(b) CALLS_BENCH(b)->Iterations(100)

CALLS_BENCH(BM_RefreshCandidates);
CALLS_BENCH(BM_Raw_RefreshCandidates);
CALLS_SAVE_BENCH(BM_SaveLink);
CALLS_SAVE_BENCH(BM_Raw_SaveLink);
CALLS_SAVE_BENCH(BM_SaveCall);
CALLS_SAVE_BENCH(BM_Raw_SaveCall);

}  // namespace
