/*
 * Runs report tests against a freshly seeded demo database and a temporary program folder. SetUp
 * opens the program's connection, creates the layout folder and records the launcher's steps in
 * steps_, while TearDown undoes the process-wide parts. A test first adds layouts, then runs a
 * report, and reads the result either from the pages of the open windows or from the recorded
 * steps. Reading the steps empties the record, so each read covers only what happened since the
 * one before.
 */
#include "ReportsFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "ClsReport.h"
#include "DemoDatabase.h"
#include "FrmShowReport.h"
#include "ModDataBase.h"
#include "Program.h"
#include "ReportMethods.h"
#include "ado/recordset.h"
#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "report/Engine.h"

// From the screen tests' support (TestDatabase.h, whose PrintTo this fixture's header has too):
// the test's database on SQLite or on the server cluster.
namespace fenvaro::testing {
QString ConnectionStringOf(const QString& path);
void StartFromPreparedDemoDatabase(const QString& path);
QString OwnerConnectionString(const QString& programConnection);
}  // namespace fenvaro::testing

namespace fenvaro::reports::testing {

namespace {
// Both columns are chosen by position, 0 and 1, so one layout can serve queries whose field names
// differ.
const QByteArray kEveryRow = R"({"format": "fenvaro-report/1", "title": "تقرير", "formulas": ["", "", "", ""],
  "detail": {"columns": [{"header": "1", "column": 0}, {"header": "2", "column": 1}]}})";
}

void ReportsFixture::SetUp() {
  forms::EnsureApplication();
  ASSERT_TRUE(dir_.isValid());
  forms::App::SetSettingsFolder(dir_.filePath(QStringLiteral("settings")));
  forms::App::SetTitle(core::kProgramTitle);
  answer_ = std::make_unique<forms::TestAnswerer>();
  // The demo rows on the database the program's scripts make, on the test's engine.
  const QString database = dir_.filePath(QStringLiteral("demo.db"));
  fenvaro::testing::StartFromPreparedDemoDatabase(database);
  core::ConnStr = fenvaro::testing::ConnectionStringOf(database);
  ASSERT_TRUE(core::OpenConnection());
  if (const QString owner = fenvaro::testing::OwnerConnectionString(core::ConnStr); owner != core::ConnStr) {
    // On the server as its set-up lays them down: by the database's owner, never a user.
    ado::Connection c;
    c.Open(owner);
    core::SeedDemoDatabase(c);
    c.Close();
  } else {
    // The two strings are equal here, so the connection already open does the seeding.
    core::SeedDemoDatabase(core::Conn);
  }
  core::AppFolder = core::MakeAppFolder(dir_.path());
  repFiles_ = dir_.filePath(QStringLiteral("Rep Files"));
  QDir().mkpath(repFiles_);
  ClsReport::SetTrace([this](const QString& step) { steps_ << step; });
}

void ReportsFixture::TearDown() {
  // The recorder captures this fixture, so it must go before the fixture does. Removing it first
  // also keeps the closing of the windows out of steps_.
  ClsReport::SetTrace({});
  forms::Form::UnloadAll();
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  try {
    // GoogleTest runs TearDown even after a fatal failure in SetUp, so the connection may never
    // have been opened. An exception is swallowed to let the remaining cleanup run.
    if (core::Conn.State() == ado::adStateOpen) core::Conn.Close();
  } catch (...) {
  }
  forms::App::ResetPointer();
  // Released last, so the answerer still exists while the windows unload.
  answer_.reset();
}

void ReportsFixture::Exec(const QString& sql) {
  // A fixture row the schema refuses names its statement, not only the rule it broke.
  try {
    core::Conn.Execute(sql);
  } catch (const std::exception& e) {
    // The original exception type is lost: callers can catch only std::runtime_error.
    throw std::runtime_error(std::string(e.what()) + " in: " + sql.toStdString());
  }
}

QString ReportsFixture::Scalar(const QString& sql) {
  ado::Recordset rs;
  rs.Open(sql, core::Conn);
  return rs.Eof() ? QString() : rs.Fields(0).Value().toString();
}

void ReportsFixture::AddLayout(const QString& name, const QByteArray& json) {
  // Opening for writing truncates, so adding the same name again replaces the layout. The file is
  // flushed and closed when f leaves scope.
  QFile f(repFiles_ + QLatin1Char('/') + name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(json.isEmpty() ? kEveryRow : json);
}

void ReportsFixture::AddShippedLayout(const QString& name) {
  QFile shipped(QStringLiteral(FENVARO_REPORT_FILES "/") + name);
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << name.toStdString();
  AddLayout(name, shipped.readAll());
}

void ReportsFixture::AddEveryLayout() {
  // "EraddarRep.rpt" and "EradDarRep.rpt" are one file, as the launcher finds them.
  QStringList names;
  for (const ReportMethod& m : ReportMethods()) names << QString::fromUtf8(m.file);
  names << QStringLiteral("EradDarRepPhone.rpt") << QStringLiteral("EradDarCallerPhoneRep.rpt")
        << QStringLiteral("EradDarCallerRep.rpt");
  QStringList written;
  for (const QString& n : names)
    if (!written.contains(n, Qt::CaseInsensitive)) {
      // The first spelling met is the one written to disk; later ones differing only in case are
      // skipped.
      AddLayout(n);
      written << n;
    }
}

void ReportsFixture::RemoveLayout(const QString& name) {
  QFile::remove(report::FindFileNoCase(repFiles_ + QLatin1Char('/') + name));
}

QStringList ReportsFixture::TakeSteps() {
  QStringList s = steps_;
  steps_.clear();
  return s;
}

QStringList ReportsFixture::QueriesOf(const QStringList& steps) {
  QStringList q;
  for (const QString& s : steps)
    if (s.startsWith(QLatin1String("query: "))) q << s.mid(7);
  // The prefix is seven characters long, so "query: select 1" yields "select 1".
  return q;
}

// Hidden report windows are not counted, though LastReportWindow can still return one.
int ReportsFixture::ReportWindows() const {
  int n = 0;
  for (forms::Form* f : forms::Form::OpenForms())
    if (dynamic_cast<FrmShowReport*>(f) && f->IsVisible()) ++n;
  return n;
}

}  // namespace fenvaro::reports::testing

namespace fenvaro::reports::testing {

FrmShowReport* ReportsFixture::LastReportWindow() const {
  FrmShowReport* last = nullptr;
  for (forms::Form* f : forms::Form::OpenForms())
    if (auto* w = dynamic_cast<FrmShowReport*>(f)) last = w;
  return last;
}

QStringList ReportsFixture::ShownTexts() const {
  FrmShowReport* w = LastReportWindow();
  if (!w || !w->VantaViewer1.Viewer().rendered()) return {};
  auto r = w->VantaViewer1.Viewer().rendered();
  QStringList texts;
  for (int i = 0; i < r->pageCount(); ++i) texts << r->pageTexts(i);
  return texts;
}

// Close earlier report windows first, as the count includes them. The check is non-fatal because a
// function returning a value cannot use ASSERT; a failure names the texts of the boxes answered.
QStringList ReportsFixture::Shown(void (ClsReport::*method)(), const QString& filter) {
  ClsReport r;
  r.SQLWhere = filter;
  (r.*method)();
  EXPECT_GE(ReportWindows(), 1) << answer_->Texts().join(u'|').toStdString();
  return ShownTexts();
}

// Matches whole texts, not parts: "150" is not found in a page holding only "150.00".
void ReportsFixture::ExpectShown(const QStringList& texts, const QStringList& shown, const QStringList& hidden) {
  for (const QString& s : shown) EXPECT_TRUE(texts.contains(s)) << s.toStdString();
  for (const QString& s : hidden) EXPECT_FALSE(texts.contains(s)) << s.toStdString();
}

// Discards older steps, presses, then parses what was recorded. If several queries ran, the last
// one is kept, while texts collects from them all.
ReportsFixture::Asked ReportsFixture::Press(forms::CommandButton& button) {
  TakeSteps();
  button.Press();
  Asked a;
  QString rowOrder;
  for (const QString& s : TakeSteps()) {
    if (s.startsWith(QLatin1String("row order: "))) {
      rowOrder = s.mid(11);
    } else if (s.startsWith(QLatin1String("query: "))) {
      a.query = s.mid(7);
      // With a recorded order of " order by Rec_ID", the query "select * from t order by Rec_ID"
      // becomes "select * from t". A query with another ending is left whole.
      if (!rowOrder.isEmpty() && a.query.endsWith(rowOrder)) a.query.chop(rowOrder.size());
      // An order applies only to the next query, so it must not trim a later one.
      rowOrder.clear();
    } else if (s.startsWith(QLatin1String("formula ")) || s.startsWith(QLatin1String("title: "))) a.texts << s;
  }
  return a;
}

QStringList ReportsFixture::Found(const QString& query, const char* column) {
  QStringList values;
  ado::Recordset rs;
  rs.Open(query, core::Conn);
  for (; !rs.Eof(); rs.MoveNext()) {
    const QString v = rs.Fields(QString::fromUtf8(column)).Value().toString();
    if (!values.contains(v)) values << v;
  }
  // Sorts as text, so "10" comes before "9"; expected lists must follow that order.
  values.sort();
  return values;
}

}  // namespace fenvaro::reports::testing
