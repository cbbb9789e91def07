#include "TestDatabase.h"

#include "LoginState.h"
#include "ModDataBase.h"
#include "Program.h"
#include "forms/Application.h"

#include <QFile>
#include <QFileInfo>
#include <db/database.h>

namespace fenvaro::testing {

namespace {

// Making a database from the program's scripts is most of what a screen test costs under the
// sanitizers. The scripts run once per test program; each new database starts as a copy of
// what they made. Empty when that database could not be made: the test's own opening then
// makes its database and meets the fault.
QString PreparedDatabase() {
  static QTemporaryDir folder;
  static const QString file = []() -> QString {
    if (!folder.isValid()) return {};
    const QString f = folder.filePath(QStringLiteral("prepared.db"));
    try {
      ado::Connection c;
      c.Open(QStringLiteral("Provider=SQLite;Data Source=") + f);
      db::prepare(c);
      // Everything in the file itself, none of it left in the write-ahead log.
      c.ExecuteScript(QStringLiteral("PRAGMA journal_mode=DELETE"));
      c.Close();
    } catch (...) {
      return {};
    }
    return f;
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
