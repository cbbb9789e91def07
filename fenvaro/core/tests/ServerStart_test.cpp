// The program started on a workstation pointed at a server database: the start opens the
// server's database (laying its schema and demo rows down when it is new), and the login
// dialog lists the server's homes and logs a home's user in. Runs on the test cluster the
// ctest run shares (or on a cluster of its own with ADO_TEST_ENGINE=postgres).
#include <gtest/gtest.h>

#include <ado/pgtest.h>
#include <ado/provider.h>
#include <db/database.h>

#include "CoreFixture.h"
#include "FrmSplach.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ModUserPermsion.h"
#include "Program.h"
#include "forms/Application.h"
#include "frmLogin.h"

using namespace fenvaro::core;

namespace {

bool ServerRunOfStart() {
  return (qEnvironmentVariableIsSet("ADO_PGTEST_CLUSTER") || qgetenv("ADO_TEST_ENGINE") == "postgres") &&
         ado::pgtest::available();
}

class ServerStart : public fenvaro::testing::DatabaseTest {
 protected:
  void SetUp() override {
    if (!ServerRunOfStart()) GTEST_SKIP() << "the run on the shared test cluster serves it";
    DatabaseTest::SetUp();
    forms::App::SetSettingsFolder(dir.filePath(QStringLiteral("settings")));
    for (QString* s : {&CurrentUserID, &CurrentDepID, &CurrentDepName}) s->clear();
    SetEndProgramHandler([this] { ++ended_; });
    RegisterCoreWindows();
  }
  void TearDown() override {
    if (IsSkipped()) return;
    DatabaseTest::TearDown();
    SetEndProgramHandler({});
    UnregisterWindowsForTest();
  }
  int ended_ = 0;  // how many times the program would have ended
};

TEST_F(ServerStart, TheProgramStartsOnTheServersDatabaseAndItsLoginListsTheServersHomes) {
  // A database the server keeps, with homes and users of its own.
  const QString server = ado::pgtest::newDatabase();
  {
    ado::Connection keeper;
    keeper.Open(server);
    db::prepare(keeper);
    keeper.Execute(QStringLiteral("insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type, DarType, Mandatory) values "
                                  "(1, '060101', N'الادارة الرئيسية', 1, -1, 1), (2, '060102', N'دار على الخادم', 2, 0, 0)"));
    keeper.Execute(QStringLiteral("insert into tblUsers (User_ID, User_Name, User_Password, Sec_Level, Dep_ID, AppVerision) values "
                                  "(1, N'مدير النظام', N'admin', 1, null, '7.06'), (2, N'مستخدم الدار', N'on the server', 3, 2, null)"));
    keeper.Close();
  }
  // What an administrator writes on the workstation.
  const auto part = [&](const char* key) { return ado::provider::connectionStringValue(server, QString::fromLatin1(key)); };
  const std::pair<const char*, const char*> settings[] = {
      {"Server", "Host"}, {"Port", "Port"}, {"Name", "Database"}, {"Login", "User ID"}, {"Password", "Password"}};
  for (const auto& [key, from] : settings) forms::SaveSetting(QStringLiteral("Database"), QString::fromLatin1(key), part(from));

  ASSERT_TRUE(Main()) << answers->Texts().join(u'|').toStdString();
  EXPECT_TRUE(answers->Empty());
  EXPECT_EQ(ConnStr, server);
  forms::Form::UnloadAll();  // the splash, before its timer opens the login
  forms::App::DoEvents();

  // The login lists the server's homes, and a home's user logs in with the server's password.
  frmLogin& login = forms::Form::Instance<frmLogin>();
  login.Load();
  QStringList homes;
  for (int i = 0; i < login.dcHomeNames.ListCount(); ++i) homes << login.dcHomeNames.ListText(i);
  homes.sort();
  EXPECT_EQ(homes, (QStringList{QStringLiteral("الادارة الرئيسية"), QStringLiteral("دار على الخادم")}));
  login.dcHomeNames.SetBoundText(QStringLiteral("2"));
  login.dcUserNames.SetBoundText(QStringLiteral("2"));
  login.txtPassword.SetText(QStringLiteral("on the server"));
  login.cmdLogin.Press();
  EXPECT_EQ(CurrentUserID, QStringLiteral("2"));
  EXPECT_EQ(CurrentDepName, QStringLiteral("دار على الخادم"));
  EXPECT_EQ(ended_, 0);
  // A database in use gets no demo rows.
  EXPECT_EQ(count(QStringLiteral("tblUsers")), 2);
}

}  // namespace
