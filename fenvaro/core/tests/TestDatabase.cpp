#include "TestDatabase.h"

#include "LoginState.h"
#include "ModDataBase.h"
#include "Program.h"
#include "forms/Application.h"

namespace fenvaro::testing {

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
