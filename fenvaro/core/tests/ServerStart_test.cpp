// The program started on a workstation pointed at a server database: the start opens the
// server's database (laying its schema and demo rows down when it is new), and the login
// dialog lists the server's homes and logs a home's user in. Runs on the test cluster the
// ctest run shares (or on a cluster of its own with ADO_TEST_ENGINE=postgres).
#include <gtest/gtest.h>

#include <ado/pgtest.h>
#include <ado/provider.h>
#include <db/database.h>
#include <ado/recordset.h>

#include <QElapsedTimer>
#include <QFile>
#include <libpq-fe.h>

#include "CoreFixture.h"
#include "FrmSplach.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ModUserPermsion.h"
#include "Program.h"
#include "forms/Application.h"
#include "FrmUserRoles.h"
#include "frmAddNewUser.h"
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

// A database the server keeps, laid down by its owner, with homes and users of its own, its
// roles set as the server's set-up sets them, and this workstation's settings pointing at it.
// Answers the cluster superuser's connection string to it.
QString ServerDatabaseOfTwoHomes() {
  const QString server = ado::pgtest::newDatabase();
  const auto part = [&](const QString& cs, const char* key) {
    return ado::provider::connectionStringValue(cs, QString::fromLatin1(key));
  };
  const QString name = part(server, "Database");
  {
    // The owner made as tools/server.sh makes it, straight through the client library.
    const QByteArray sql = QStringLiteral("create role %1_owner login; alter database %1 owner to %1_owner").arg(name).toUtf8();
    const QByteArray conninfo = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
                                    .arg(part(server, "Host"), part(server, "Port"), name, part(server, "User ID"))
                                    .toUtf8();
    PGconn* c = PQconnectdb(conninfo.constData());
    EXPECT_EQ(PQstatus(c), CONNECTION_OK) << PQerrorMessage(c);
    PGresult* r = PQexec(c, sql.constData());
    EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(c);
    PQclear(r);
    PQfinish(c);
  }
  const QString asOwner = WithServerLogin(server, name + QStringLiteral("_owner"), QString());
  {
    ado::Connection owner;
    owner.Open(asOwner);
    db::prepare(owner);
    owner.Execute(QStringLiteral("insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type, DarType, Mandatory) values "
                                 "(1, '060101', N'الادارة الرئيسية', 1, -1, 1), (2, '060102', N'دار على الخادم', 2, 0, 0)"));
    owner.Execute(QStringLiteral("insert into tblUsers (User_ID, User_Name, User_Password, Sec_Level, Dep_ID, AppVerision) values "
                                 "(1, N'مدير النظام', N'admin', 1, null, '7.06'), (2, N'مستخدم الدار', N'on the server', 3, 2, null)"));
    owner.Execute(QStringLiteral("insert into tblEmployees (Emp_ID, Emp_Code, Emp_Name, Dep_ID) values (7, '7', N'موظفة الدار', 2)"));
    // The home's user enters the bank deposits' screen.
    owner.Execute(QStringLiteral("insert into tblJunkUsersScreens (User_ID, ScreenID, Log_IN, NewRec, EditRec, DeleteRec, PrintRec, "
                                 "FindRec, Auth_Dep) values (2, 33, 1, 1, 1, 0, 0, 0, 0)"));
    // The next user added takes the number after theirs, as on a database the set-up filled.
    owner.Execute(QStringLiteral("select setval(pg_get_serial_sequence('tblusers', 'user_id'), 2)"));
    owner.Close();
  }
  fenvaro::testing::RunServerRolesScript(server);
  // What an administrator writes on the workstation: no login, no password.
  const std::pair<const char*, const char*> settings[] = {{"Server", "Host"}, {"Port", "Port"}, {"Name", "Database"}};
  for (const auto& [key, from] : settings) forms::SaveSetting(QStringLiteral("Database"), QString::fromLatin1(key), part(server, from));
  return server;
}

// Logs in through a fresh login window as the user of the home, with the password.
frmLogin& LogIn(const char* home, const char* user, const QString& password) {
  forms::Form::UnloadAll();
  forms::App::DoEvents();
  frmLogin& login = forms::Form::Instance<frmLogin>();
  login.Load();
  login.dcHomeNames.SetBoundText(QString::fromLatin1(home));
  login.dcUserNames.SetBoundText(QString::fromLatin1(user));
  login.txtPassword.SetText(password);
  login.cmdLogin.Press();
  return login;
}

using HeldLink = std::unique_ptr<PGconn, decltype(&PQfinish)>;

// Another session, as the cluster's superuser, holding `table` (LOCK TABLE ... IN ACCESS
// EXCLUSIVE MODE in a transaction left open, as a user's psql could), letting go by itself
// after `seconds`: a wait without end shows as a late test. Null when it could not.
HeldLink HoldTable(const QString& server, const char* table, int seconds) {
  const auto part = [&](const char* key) { return ado::provider::connectionStringValue(server, QString::fromLatin1(key)).toUtf8(); };
  const QByteArray conninfo = "host=" + part("Host") + " port=" + part("Port") + " dbname=" + part("Database") + " user=" + part("User ID");
  HeldLink holder(PQconnectdb(conninfo.constData()), &PQfinish);
  if (PQstatus(holder.get()) != CONNECTION_OK) return HeldLink(nullptr, &PQfinish);
  PQclear(PQexec(holder.get(), QByteArray("SET idle_in_transaction_session_timeout = '" + QByteArray::number(seconds) + "s'").constData()));
  PGresult* locked = PQexec(holder.get(), QByteArray("BEGIN; LOCK TABLE ") + table + " IN ACCESS EXCLUSIVE MODE");
  const bool held = PQresultStatus(locked) == PGRES_COMMAND_OK;
  PQclear(locked);
  return held ? std::move(holder) : HeldLink(nullptr, &PQfinish);
}

TEST_F(ServerStart, TheProgramStartsOnTheServersDatabaseAndItsLoginListsTheServersHomes) {
  const QString server = ServerDatabaseOfTwoHomes();
  const auto part = [&](const QString& cs, const char* key) {
    return ado::provider::connectionStringValue(cs, QString::fromLatin1(key));
  };
  const QString name = part(server, "Database");

  ASSERT_TRUE(Main()) << answers->Texts().join(u'|').toStdString();
  EXPECT_TRUE(answers->Empty());
  // Before a user is known the session is the list role's.
  EXPECT_EQ(part(ConnStr, "User ID"), name + QStringLiteral("_login"));
  forms::Form::UnloadAll();  // the splash, before its timer opens the login
  forms::App::DoEvents();

  // The login lists the server's homes, and a home's user logs in as his own role.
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
  ado::Recordset who = Conn.Execute(QStringLiteral("select current_user"));
  EXPECT_EQ(who.Fields(0).Value().toString(), name + QStringLiteral("_user2"));
  // The session works with that user's rights: rows of his home, no rights of his own making.
  EXPECT_NO_THROW(Conn.Execute(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dep_ID) "
                                              "values ('51', '2026-05-10', 11, 2)")));
  EXPECT_THROW(Conn.Execute(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dep_ID) "
                                           "values ('52', '2026-05-10', 11, 1)")),
               ado::Error);
  EXPECT_THROW(Conn.Execute(QStringLiteral("update tblUsers set Sec_Level = 1 where User_ID = 2")), ado::Error);
  // The server keeps no password of his in the users' table.
  EXPECT_EQ(Conn.Execute(QStringLiteral("select count(*) from tblUsers where User_Password is not null")).Fields(0).Value().toInt(), 0);
  // A database in use gets no demo rows.
  EXPECT_EQ(count(QStringLiteral("tblUsers")), 2);

  // User 1, the holder of the rights screen, logs in as his own role and sets rights and adds a
  // user through the screens; the server takes both.
  LogIn("1", "1", QStringLiteral("admin"));
  ASSERT_EQ(CurrentUserID, QStringLiteral("1")) << answers->Texts().join(u'|').toStdString();
  EXPECT_EQ(Conn.Execute(QStringLiteral("select current_user")).Fields(0).Value().toString(), name + QStringLiteral("_user1"));
  FrmUserRoles& rights = forms::Form::Instance<FrmUserRoles>();
  rights.Load();
  rights.DCDepartment.SetBoundText(QStringLiteral("2"));
  rights.DCUsers.SetBoundText(QStringLiteral("2"));
  rights.OpAllPrem.SetValue(true);
  answers->Clear();
  rights.btnSave.Press();
  EXPECT_EQ(answers->Last().text, QStringLiteral("لقد تمت عملية الحفظ بنجاح"));
  EXPECT_GT(count(QStringLiteral("tblJunkUsersScreens where User_ID = 2 and Log_IN = 1")), 0);
  rights.Unload();
  frmAddNewUser& add = forms::Form::Instance<frmAddNewUser>();
  add.Load();
  add.DCDep.SetBoundText(QStringLiteral("2"));
  add.DCEmp.SetBoundText(QStringLiteral("7"));
  add.txtPassword.SetText(QStringLiteral("her first"));
  add.CmbAuth.SetListIndex(2);
  answers->Clear();
  add.cmdAddUser.Press();
  EXPECT_EQ(answers->Last().text, QStringLiteral("تم اضافة مستخدم جديد"));
  EXPECT_EQ(count(QStringLiteral("tblUsers")), 3);
  EXPECT_EQ(count(QStringLiteral("tblUsers where User_Password is not null")), 0);
  add.Unload();

  // A user changes his own password: the server is sent its verifier (it refuses one sent as
  // typed), and the new one logs in, quotes and all.
  ado::Connection cluster;
  cluster.Open(server);
  const auto verifierOf2 = [&] {
    return cluster.Execute(QStringLiteral("select rolpassword from pg_authid where rolname = '%1_user2'").arg(name))
        .Fields(0).Value().toString();
  };
  const QString before = verifierOf2();
  const QString chosen = QStringLiteral("it's \"mine\"");
  EXPECT_TRUE(ServerChangeOwnPassword(2, QStringLiteral("on the server"), chosen));
  EXPECT_TRUE(verifierOf2().startsWith(QStringLiteral("SCRAM-SHA-256$")));
  EXPECT_NE(verifierOf2(), before);
  cluster.Close();
  ado::Connection asUser2;
  asUser2.Open(WithServerLogin(ConnStr, ServerRoleOfUser(ConnStr, 2), chosen));
  EXPECT_THROW(asUser2.Execute(QStringLiteral("update tblUsers set User_Password = 'typed' where User_ID = 2")), ado::Error);
  asUser2.Close();
}

// The login's lists are read on a session let go of at once (the server ends one held past a
// login's time, however long a user takes at the login): none is held while the login shows,
// nor after a home's users were read again; the user then logs in as his own role.
TEST_F(ServerStart, TheLoginHoldsNoListSessionWhileItsUserChooses) {
  const QString server = ServerDatabaseOfTwoHomes();
  const QString name = ado::provider::connectionStringValue(server, QStringLiteral("Database"));
  ado::Connection cluster;
  cluster.Open(server);
  const auto listSessions = [&] {
    return cluster.Execute(QStringLiteral("select count(*) from pg_stat_activity where usename = '%1_login'").arg(name)).Fields(0).Value().toInt();
  };
  ASSERT_TRUE(Main()) << answers->Texts().join(u'|').toStdString();
  forms::Form::UnloadAll();
  forms::App::DoEvents();
  frmLogin& login = forms::Form::Instance<frmLogin>();
  login.Load();
  EXPECT_EQ(login.dcHomeNames.ListCount(), 2);
  EXPECT_EQ(listSessions(), 0);
  login.dcHomeNames.SetBoundText(QStringLiteral("2"));
  EXPECT_EQ(login.dcUserNames.ListCount(), 2);  // the home's user and user 1
  EXPECT_EQ(listSessions(), 0);
  login.dcHomeNames.SetBoundText(QStringLiteral("1"));
  login.dcHomeNames.SetBoundText(QStringLiteral("2"));
  EXPECT_EQ(login.dcUserNames.ListCount(), 2);
  EXPECT_EQ(listSessions(), 0);
  EXPECT_TRUE(answers->Empty()) << answers->Texts().join(u'|').toStdString();
  login.dcUserNames.SetBoundText(QStringLiteral("2"));
  login.txtPassword.SetText(QStringLiteral("on the server"));
  login.cmdLogin.Press();
  EXPECT_EQ(CurrentUserID, QStringLiteral("2")) << answers->Texts().join(u'|').toStdString();
  EXPECT_EQ(Conn.Execute(QStringLiteral("select current_user")).Fields(0).Value().toString(), name + QStringLiteral("_user2"));
  EXPECT_EQ(ended_, 0);
  cluster.Close();
}

// A workstation starting while the users' table is locked (a user's LOCK TABLE left open)
// says so at its login within the time a reading waits, and its users' list says so too,
// instead of standing on its splash or showing an empty list.
TEST_F(ServerStart, ALoginWhileTheUsersTableIsHeldSaysTheDatabaseIsBusy) {
  const QString server = ServerDatabaseOfTwoHomes();
  const HeldLink holder = HoldTable(server, "tblUsers", 60);
  ASSERT_TRUE(holder);

  const QString busy = QStringLiteral("قاعدة البيانات مشغولة حاليا، يرجى المحاولة مرة أخرى");
  QElapsedTimer waited;
  waited.start();
  ASSERT_TRUE(Main()) << answers->Texts().join(u'|').toStdString();
  forms::Form::UnloadAll();
  forms::App::DoEvents();
  frmLogin& login = forms::Form::Instance<frmLogin>();
  login.Load();
  EXPECT_EQ(answers->Texts().filter(busy).size(), 1) << answers->Texts().join(u'|').toStdString();
  answers->Clear();
  login.dcHomeNames.SetBoundText(QStringLiteral("2"));
  EXPECT_FALSE(answers->Texts().filter(busy).isEmpty()) << answers->Texts().join(u'|').toStdString();
  EXPECT_LT(waited.elapsed(), 45000);
  login.Unload();
}

// A read any screen makes while a table is held past the time a reading waits tells the user
// the database is busy, whatever the screen did with the failure, once, and only back at the
// program's events; a window whose opening met it does not stand open empty.
TEST_F(ServerStart, AReadThatTimedOutTellsTheUserAndItsWindowDoesNotOpenEmpty) {
  const QString server = ServerDatabaseOfTwoHomes();
  ASSERT_TRUE(Main()) << answers->Texts().join(u'|').toStdString();
  LogIn("1", "1", QStringLiteral("admin"));
  ASSERT_EQ(CurrentUserID, QStringLiteral("1")) << answers->Texts().join(u'|').toStdString();
  forms::Form::UnloadAll();
  forms::App::DoEvents();
  const HeldLink holder = HoldTable(server, "tblDepartment", 90);
  ASSERT_TRUE(holder);

  const QString busy = QStringLiteral("قاعدة البيانات مشغولة حاليا، يرجى المحاولة مرة أخرى");
  answers->Clear();
  try {
    Conn.Execute(QStringLiteral("select count(*) from tblDepartment"));
    ADD_FAILURE() << "the read went through a held table";
  } catch (const ado::Error&) {
    // A screen that passes over its failed read, as many do.
  }
  EXPECT_TRUE(answers->Empty()) << "told inside the failing call";
  forms::App::DoEvents();
  EXPECT_EQ(answers->Texts(), QStringList{busy});

  answers->Clear();
  ASSERT_TRUE(ShowWindow(QStringLiteral("frmAddNewUser")));
  forms::App::DoEvents();
  EXPECT_EQ(answers->Texts(), QStringList{busy});
  EXPECT_FALSE(forms::Form::Instance<frmAddNewUser>().IsLoaded());

  PQclear(PQexec(holder.get(), "ROLLBACK"));
  answers->Clear();
  ASSERT_TRUE(ShowWindow(QStringLiteral("frmAddNewUser")));
  forms::App::DoEvents();
  EXPECT_TRUE(answers->Empty()) << answers->Texts().join(u'|').toStdString();
  EXPECT_TRUE(forms::Form::Instance<frmAddNewUser>().IsLoaded());
  forms::Form::UnloadAll();
}

}  // namespace
