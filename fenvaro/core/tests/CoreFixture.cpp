#include "CoreFixture.h"

#include <QCoreApplication>

#include "DemoDatabase.h"
#include "FrmSplach.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ModUserPermsion.h"
#include "Program.h"
#include "ado/recordset.h"
#include "forms/Application.h"
#include "forms/Form.h"

namespace fenvaro::core::testing {

void CoreFixture::SetUp() {
  forms::EnsureApplication();
  ASSERT_TRUE(dir_.isValid());
  forms::App::SetSettingsFolder(dir_.filePath(QStringLiteral("settings")));
  forms::App::SetTitle(kProgramTitle);
  answer_ = std::make_unique<forms::TestAnswerer>();
  SetEndProgramHandler([this] { ++ended_; });
  for (QString* s : {&CurrentUserID, &CurrentEmpID, &CurrentDepID, &CurrentDepName, &CurrentSecLevel,
                     &CurrentDepAccMsrofID})
    s->clear();
  AccountsGuideRequested = false;
  AppVersion = QString::fromLatin1(kProgramVersion);
  ConnStr = QStringLiteral("Provider=SQLite;Data Source=") + dir_.filePath(QStringLiteral("demo.db"));
  ASSERT_TRUE(OpenConnection());
  SeedDemoDatabase(Conn);
  RegisterCoreWindows();
}

void CoreFixture::TearDown() {
  forms::Form::UnloadAll();
  QCoreApplication::processEvents();
  try {
    if (Conn.State() == ado::adStateOpen) Conn.Close();
  } catch (...) {
  }
  SetEndProgramHandler({});
  UnregisterWindowsForTest();
  answer_.reset();
}

void CoreFixture::Exec(const QString& sql) { Conn.Execute(sql); }

QString CoreFixture::Scalar(const QString& sql) {
  ado::Recordset rs;
  rs.Open(sql, Conn);
  return rs.Eof() ? QString() : rs.Fields(0).Value().toString();
}

void CoreFixture::LoginAs(int userId, const QString& depId, const QString& secLevel) {
  CurrentUserID = QString::number(userId);
  CurrentDepID = depId;
  CurrentSecLevel = secLevel;
}

}  // namespace fenvaro::core::testing
