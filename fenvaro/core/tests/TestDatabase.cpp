#include "TestDatabase.h"

#include "LoginState.h"
#include "ModDataBase.h"
#include "Program.h"
#include "forms/Application.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <db/database.h>

#include <cstdio>

namespace fenvaro::testing {

namespace {

// Making a database from the program's scripts is most of what a screen test costs under the
// sanitizers, and ctest starts the test program anew for every test. The scripts run once per
// build of the test program: what they make is kept beside it and copied for each test. Empty
// when it could not be made: the test's own opening then makes its database and meets the fault.
QString PreparedDatabase() {
  static const QString file = []() -> QString {
    const QFileInfo program(QStringLiteral("/proc/self/exe"));
    const QString kept = program.canonicalFilePath() + QStringLiteral(".prepared.db");
    const QFileInfo keptInfo(kept);
    if (keptInfo.exists() && keptInfo.lastModified() >= QFileInfo(program.canonicalFilePath()).lastModified())
      return kept;
    // Made under a name of its own, then renamed: test programs started together each find
    // either no file or a whole one.
    QTemporaryDir work(program.canonicalPath() + QStringLiteral("/prepared-XXXXXX"));
    if (!work.isValid()) return {};
    const QString made = work.filePath(QStringLiteral("prepared.db"));
    try {
      ado::Connection c;
      c.Open(QStringLiteral("Provider=SQLite;Data Source=") + made);
      db::prepare(c);
      // Everything in the file itself, none of it left in the write-ahead log.
      c.ExecuteScript(QStringLiteral("PRAGMA journal_mode=DELETE"));
      c.Close();
    } catch (...) {
      return {};
    }
    if (std::rename(QFile::encodeName(made).constData(), QFile::encodeName(kept).constData()) != 0) return {};
    return kept;
  }();
  return file;
}

}  // namespace

void StartFromPreparedDatabase(const QString& path) {
  if (QFileInfo::exists(path)) return;
  const QString prepared = PreparedDatabase();
  if (!prepared.isEmpty()) QFile::copy(prepared, path);
}

bool OpenProgramDatabase(const QString& path) {
  core::ConnStr = QStringLiteral("Provider=SQLNCLI.1;Initial Catalog=Fenvaro;Data Source=") + path;
  return core::OpenConnection();
}

void CloseProgramDatabase() {
  try {
    if (core::Conn.State() == ado::adStateOpen) {
      if (core::Conn.InTransaction()) core::Conn.RollbackTrans();
      core::Conn.Close();
    }
  } catch (...) {
  }
}

void DatabaseTest::SetUp() {
  forms::EnsureApplication();
  ASSERT_TRUE(dir.isValid());
  answers = std::make_unique<forms::TestAnswerer>();
}

void DatabaseTest::TearDown() {
  forms::Form::UnloadAll();
  // Unloaded windows are deleted from the event loop: the next test opens new ones.
  forms::App::DoEvents();
  forms::App::DoEvents();
  CloseProgramDatabase();
  answers.reset();
}

void DatabaseTest::openDatabase(const QString& fileName) {
  if (conn().State() == ado::adStateOpen) conn().Close();
  conn().Open(QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(fileName));
}

bool DatabaseTest::startProgramDatabase(const QString& fileName) {
  forms::App::SetSettingsFolder(dir.filePath(QStringLiteral("settings")));
  forms::App::SetTitle(core::kProgramTitle);
  startFromPreparedDatabase(fileName);
  return OpenProgramDatabase(dir.filePath(fileName));
}

void DatabaseTest::loginAdministrator() {
  exec(QStringLiteral("insert into tblUsers (User_ID, User_Name, User_Password, Sec_Level, Dep_ID) values (1, N'مدير', "
                      "'admin', 1, 1)"));
  core::CurrentUserID = QStringLiteral("1");
  core::CurrentDepID = QStringLiteral("0");
}

ado::Connection& DatabaseTest::conn() { return core::Conn; }

void DatabaseTest::exec(const QString& sql) { conn().Execute(sql); }

vb::Variant DatabaseTest::scalar(const QString& sql) {
  auto rs = conn().Execute(sql);
  return rs.Eof() ? vb::Variant() : rs.Fields(0).Value();
}

long long DatabaseTest::count(const QString& sqlFrom) {
  return scalar(QStringLiteral("select count(*) from ") + sqlFrom).toString().toLongLong();
}

}  // namespace fenvaro::testing
