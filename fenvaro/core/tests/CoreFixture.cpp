/*
 * Gives each test a demo database with nobody logged in, counts the program's ends in ended_ and
 * registers the core windows; TearDown removes that handler and the registrations. LoginAs writes
 * only three of the login globals SetUp clears, so it has to follow SetUp.
 */
#include "CoreFixture.h"

#include "FrmSplach.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ModUserPermsion.h"
#include "Program.h"

namespace fenvaro::core::testing {

void CoreFixture::SetUp() {
  DatabaseTest::SetUp();
  SetEndProgramHandler([this] { ++ended_; });
  for (QString* s : {&CurrentUserID, &CurrentEmpID, &CurrentDepID, &CurrentDepName, &CurrentSecLevel,
                     &CurrentDepAccMsrofID})
    s->clear();
  AccountsGuideRequested = false;
  AppVersion = QString::fromLatin1(kProgramVersion);
  ASSERT_TRUE(startProgramDemoDatabase(QStringLiteral("demo.db")));
  RegisterCoreWindows();
}

void CoreFixture::TearDown() {
  DatabaseTest::TearDown();
  SetEndProgramHandler({});
  UnregisterWindowsForTest();
}

void CoreFixture::LoginAs(int userId, const QString& depId, const QString& secLevel) {
  CurrentUserID = QString::number(userId);
  CurrentDepID = depId;
  CurrentSecLevel = secLevel;
}

}  // namespace fenvaro::core::testing
