#include "TestDatabase.h"
#include "ColumnLengths.h"
#include "CommandKeys.h"
#include "DemoDatabase.h"

#include "LoginState.h"
#include "ModDataBase.h"
#include "Program.h"
#include "forms/Application.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <ado/pgtest.h>
#include <ado/provider.h>
#include <ado/quote.h>
#include <db/database.h>

#include "PreparedDemo.h"
#include "prepared_file.h"

#include <libpq-fe.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <libpq-fe.h>
#include <sys/file.h>
#include <unistd.h>

namespace fenvaro::testing {

namespace {

// The role that lays the prepared server database down.
constexpr auto kSchemaRole = "fenvaro_tests_schema";

// The roles script leaves the transaction's write lock to the database's owner and its users;
// a test database's rules were made by the role that laid its schema down, and run as it.
constexpr auto kSchemaRoleTakesTheWriteLock =
    "DO $g$ BEGIN IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'fenvaro_tests_schema') THEN "
    "GRANT EXECUTE ON FUNCTION pg_catalog.pg_advisory_xact_lock(bigint) TO fenvaro_tests_schema; END IF; END $g$";

// Making a database from the program's scripts is most of what a screen test costs under the
// sanitizers, and ctest starts the test program anew for every test: the scripts run once per
// build of the libraries (db::testing::preparedFile), and each test copies what they made.
// Empty when it could not be made: the test's own opening then makes its database and meets the fault.
QString PreparedDatabase() { return db::testing::preparedFile(); }

// The same on the server: a database of the test cluster made once per build of the libraries
// (with the demo's rows when `demo`), shared by the test programs, each test's database a copy of it.
QString PreparedServerDatabase(bool demo = false) {
  auto made = [](bool withDemo) -> QString {
    const QString key = db::testing::buildKey();
    const QString prefix = withDemo ? QStringLiteral("prepared_demo_") : QStringLiteral("prepared_");
    return ado::pgtest::preparedDatabase(prefix + key, [withDemo](const QString& connection) {
      // Laid down by a role that is no superuser, as the server's owner is: each test's copy
      // gets an owner of its own who holds that role's rights (SecureServerCopy).
      {
        ado::Connection super;
        super.Open(connection);
        super.Execute(QStringLiteral("do $r$ begin create role %1 login; exception when duplicate_object then null; end $r$")
                          .arg(kSchemaRole));
        super.Execute(QStringLiteral("alter database \"%1\" owner to %2")
                          .arg(ado::provider::connectionStringValue(connection, QStringLiteral("Database")), kSchemaRole));
        super.Close();
      }
      ado::Connection c;
      c.Open(core::WithServerLogin(connection, kSchemaRole, QString()));
      db::prepare(c);
      // The demo's rows as the set-up lays them down: by the owner, before the roles script.
      if (withDemo) core::SeedDemoDatabase(c);
      c.Close();
    });
  };
  if (demo) {
    static const QString name = made(true);
    return name;
  }
  static const QString name = made(false);
  return name;
}

QString ServerNoteOf(const QString& path) { return path + QStringLiteral(".server"); }

// A copy of the prepared database made as the server's set-up makes one: owned by an owner
// of its own (who holds the rights of the role that laid the schema down), with the set-up's
// roles script run, and user 1's role there. Answers the connection string of user 1's role:
// the program's connection on it works with user 1's rights, never the owner's.
QString SecureServerCopy(const QString& superuserConnection) {
  const QString name = ado::provider::connectionStringValue(superuserConnection, QStringLiteral("Database"));
  {
    ado::Connection super;
    super.Open(superuserConnection);
    super.Execute(QStringLiteral("create role \"%1_owner\" login in role %2").arg(name, kSchemaRole));
    super.Execute(QStringLiteral("alter database \"%1\" owner to \"%1_owner\"").arg(name));
    super.Close();
  }
  RunServerRolesScript(superuserConnection);
  {
    ado::Connection super;
    super.Open(superuserConnection);
    super.Execute(QStringLiteral("do $r$ begin create role \"%1_user1\" login in role \"%1_users\"; "
                                 "exception when duplicate_object then null; end $r$").arg(name));
    super.Execute(QStringLiteral("select server_user_writes(1)"));
    // The rules' functions run as the role that made them; the schema is the new owner's.
    super.Execute(QStringLiteral("grant usage, create on schema public to %1").arg(kSchemaRole));
    // What a test makes itself (a table, a view standing in for one) the users read, as the
    // next set-up would grant it.
    super.Execute(QStringLiteral("alter default privileges for role \"%1_owner\" in schema public "
                                 "grant select on tables to \"%1_users\"").arg(name));
    super.Close();
  }
  return core::WithServerLogin(superuserConnection, name + QStringLiteral("_user1"), QString());
}

// Holds the folder of `path` alone while it lives: copies of the program started together on
// a new path take turns at its note.
class FolderLock {
 public:
  explicit FolderLock(const QString& path)
      : fd_(open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ >= 0)
      while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
  }
  ~FolderLock() {
    if (fd_ >= 0) close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_;
};

// The server database standing for `path`: made (a copy of `templateName`, or empty) and noted
// beside the path when there is none yet. Copies asking at once for the same new path get the
// same database, as copies opening one new file get the same file.
QString ServerDatabaseOf(const QString& path, const QString& templateName, bool asServerSetsUp = true) {
  // A copy that finds the database another copy made holds the cluster as that copy did: a
  // restart by another test program waits for it instead of cutting its connection.
  ado::pgtest::joinCluster();
  const FolderLock alone(path);
  QFile note(ServerNoteOf(path));
  if (note.open(QIODevice::ReadOnly)) return QString::fromUtf8(note.readAll());
  const QString connection = templateName.isEmpty() ? ado::pgtest::newDatabase()
                             : asServerSetsUp       ? SecureServerCopy(ado::pgtest::newDatabaseFrom(templateName))
                                                    : ado::pgtest::newDatabaseFrom(templateName);
  QSaveFile made(note.fileName());
  if (made.open(QIODevice::WriteOnly)) {
    made.write(connection.toUtf8());
    made.commit();
  }
  return connection;
}

}  // namespace

bool OnServer() {
  static const bool server = qgetenv("ADO_TEST_ENGINE") == "postgres";
  return server;
}

bool ServerRulesRun() {
  return (qEnvironmentVariableIsSet("ADO_PGTEST_CLUSTER") || OnServer()) && ado::pgtest::available();
}

QString Value(const QString& connection, const char* key) {
  return ado::provider::connectionStringValue(connection, QString::fromLatin1(key));
}

QString ConnectionStringOf(const QString& path) {
  if (!OnServer()) return QStringLiteral("Provider=SQLite;Data Source=") + path;
  return ServerDatabaseOf(path, QString());
}

QString Joined(const QString& expression, const QString& separator) {
  if (OnServer())
    return QStringLiteral("string_agg(cast(%1 as text), %2)").arg(expression, ado::sqlText(separator));
  return QStringLiteral("group_concat(%1, %2)").arg(expression, ado::sqlText(separator));
}

void AddRefusal(ado::Connection& conn, const QString& name, const QString& table, const QString& event,
                const QString& message, const QString& condition) {
  // A plain literal: the script reaches the engine as written, and SQLite knows no N'...'.
  const QString text = QLatin1Char('\'') + ado::sqlTextBody(message) + QLatin1Char('\'');
  const QString moment = QStringLiteral("before ") + event + QStringLiteral(" on ") + table;
  if (!OnServer()) {
    conn.ExecuteScript(QStringLiteral("create trigger %1 %2 %3 begin select raise(abort, %4); end;")
                           .arg(name, moment, condition.isEmpty() ? QString() : QStringLiteral("when ") + condition,
                                text));
    return;
  }
  const QString row = event.compare(QStringLiteral("delete"), Qt::CaseInsensitive) == 0 ? QStringLiteral("old")
                                                                                          : QStringLiteral("new");
  conn.ExecuteScript(
      QStringLiteral("create function %1_refuses() returns trigger language plpgsql as $body$ begin "
                     "if %2 then raise exception '%', %3; end if; return %4; end $body$;\n"
                     "create trigger %1 %5 for each row execute function %1_refuses();")
          .arg(name, condition.isEmpty() ? QStringLiteral("true") : condition, text, row, moment));
}

void DropRefusal(ado::Connection& conn, const QString& name, const QString& table) {
  if (!OnServer()) {
    conn.ExecuteScript(QStringLiteral("drop trigger %1;").arg(name));
    return;
  }
  conn.ExecuteScript(
      QStringLiteral("drop trigger %1 on %2;\ndrop function %1_refuses();").arg(name, table));
}

void RunServerRolesScript(const QString& superuserConnection) {
  QFile script(QStringLiteral(FENVARO_SERVER_ROLES_SQL));
  ASSERT_TRUE(script.open(QIODevice::ReadOnly)) << FENVARO_SERVER_ROLES_SQL;
  const auto part = [&](const char* key) {
    return ado::provider::connectionStringValue(superuserConnection, QString::fromLatin1(key)).toUtf8();
  };
  const char* keys[] = {"host", "port", "dbname", "user", nullptr};
  const QByteArray host = part("Host"), port = part("Port"), db = part("Database"), user = part("User ID");
  const char* values[] = {host.constData(), port.constData(), db.constData(), user.constData(), nullptr};
  PGconn* c = PQconnectdbParams(keys, values, 0);
  ASSERT_EQ(PQstatus(c), CONNECTION_OK) << PQerrorMessage(c);
  PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
  PGresult* r = PQexec(c, script.readAll().constData());
  const ExecStatusType status = PQresultStatus(r);
  EXPECT_TRUE(status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) << PQerrorMessage(c);
  PQclear(r);
  r = PQexec(c, kSchemaRoleTakesTheWriteLock);
  EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(c);
  PQclear(r);
  PQfinish(c);
}

QString ServedDemoDatabase(const std::function<void(ado::Connection& owner)>& more) {
  const QString server = ado::pgtest::newDatabase();
  const QString name = ado::provider::connectionStringValue(server, QStringLiteral("Database"));
  ado::Connection super;
  super.Open(server);
  super.Execute(QStringLiteral("create role %1_owner login").arg(name));
  super.Execute(QStringLiteral("alter database %1 owner to %1_owner").arg(name));
  super.Close();
  ado::Connection owner;
  owner.Open(core::WithServerLogin(server, name + QStringLiteral("_owner"), QString()));
  db::prepare(owner);
  core::SeedDemoDatabase(owner);
  if (more) more(owner);
  owner.Close();
  RunServerRolesScript(server);
  return server;
}

QByteArray ClientConninfo(const QString& connection, const QString& role) {
  return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
      .arg(Value(connection, "Host"), Value(connection, "Port"), Value(connection, "Database"), role)
      .toUtf8();
}

QString* ServedDemoTest::server_ = nullptr;

bool ServedDemoTest::Serve(const std::function<void(ado::Connection& owner)>& more) {
  if (!ServerRulesRun()) return false;
  server_ = new QString(ServedDemoDatabase(more));
  return true;
}

void ServedDemoTest::TearDownTestSuite() {
  delete server_;
  server_ = nullptr;
}

void ServedDemoTest::SetUp() {
  if (!ServerRulesRun()) GTEST_SKIP() << "the run on the shared test cluster serves it";
  ASSERT_NE(server_, nullptr);
}

QString ServedDemoTest::RoleOf(int user) {
  return Value(*server_, "Database") + QStringLiteral("_user") + QString::number(user);
}

QString ServedDemoTest::ListRole() { return Value(*server_, "Database") + QStringLiteral("_login"); }

namespace {
void StartFrom(const QString& path, bool asServerSetsUp, bool demo) {
  if (OnServer()) {
    ServerDatabaseOf(path, PreparedServerDatabase(demo), asServerSetsUp);
    return;
  }
  if (QFileInfo::exists(path)) return;
  const QString prepared = demo ? PreparedDemoFile() : PreparedDatabase();
  if (!prepared.isEmpty()) QFile::copy(prepared, path);
}
}  // namespace

void StartFromPreparedDatabase(const QString& path) { StartFrom(path, true, false); }
void StartFromPreparedDatabase(const QString& path, bool asServerSetsUp) { StartFrom(path, asServerSetsUp, false); }
void StartFromPreparedDemoDatabase(const QString& path) { StartFrom(path, true, true); }
void StartFromPreparedDemoDatabase(const QString& path, bool asServerSetsUp) { StartFrom(path, asServerSetsUp, true); }

bool OpenProgramDatabase(const QString& path) {
  core::ConnStr = OnServer() ? ConnectionStringOf(path)
                             : QStringLiteral("Provider=SQLNCLI.1;Initial Catalog=Fenvaro;Data Source=") + path;
  return core::OpenConnection();
}

bool ReopenAsUsersRole(long long userId) {
  if (!OnServer()) return true;
  // The cluster's superuser on the test's database (the program's connection may already be a
  // user's).
  const QString server = core::WithServerLogin(
      core::ConnStr,
      ado::provider::connectionStringValue(ado::pgtest::serverConnectionString(), QStringLiteral("User ID")), QString());
  try {
    ado::Connection super;
    super.Open(server);
    super.Execute(QStringLiteral(
        "DO $owner$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = current_database() || '_owner') THEN "
        "EXECUTE format('CREATE ROLE %I', current_database() || '_owner'); END IF; END $owner$"));
    super.Close();
  } catch (const std::exception& e) {
    ADD_FAILURE() << "securing the database: " << e.what();
    return false;
  }
  const bool failedBefore = ::testing::Test::HasFailure();
  RunServerRolesScript(server);
  if (!failedBefore && ::testing::Test::HasFailure()) return false;
  CloseProgramDatabase();
  core::ConnStr = core::WithServerLogin(server, core::ServerRoleOfUser(server, userId), QString());
  core::Conn.Open(core::ConnStr);
  return true;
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
  if (owner_ && owner_->State() == ado::adStateOpen) owner_->Close();
  owner_.reset();
  answers.reset();
}

void DatabaseTest::openDatabase(const QString& fileName) {
  if (conn().State() == ado::adStateOpen) conn().Close();
  conn().Open(ConnectionStringOf(dir.filePath(fileName)));
  // As the program's own opening does: the windows' boxes as long as this database's columns.
  core::ForgetColumnLengths();
  core::LimitStoredBoxesOfEveryWindow();
  core::CommandKeysOnEveryWindow();
}

bool DatabaseTest::startProgramDatabase(const QString& fileName) {
  forms::App::SetSettingsFolder(dir.filePath(QStringLiteral("settings")));
  forms::App::SetTitle(core::kProgramTitle);
  startFromPreparedDatabase(fileName);
  return OpenProgramDatabase(dir.filePath(fileName));
}

bool DatabaseTest::startProgramDemoDatabase(const QString& fileName) {
  startFromPreparedDemoDatabase(fileName);
  if (!startProgramDatabase(fileName)) return false;
  // Finds the rows there, unless the kept copy could not be made.
  core::SeedDemoDatabase(fixture());
  return true;
}

void DatabaseTest::loginAdministrator() {
  exec(QStringLiteral("insert into tblUsers (User_ID, User_Name, User_Password, Sec_Level, Dep_ID) values (1, N'مدير', "
                      "'admin', 1, 1)"));
  core::CurrentUserID = QStringLiteral("1");
  core::CurrentDepID = QStringLiteral("0");
}

ado::Connection& DatabaseTest::conn() { return core::Conn; }

QString OwnerConnectionString(const QString& programConnection) {
  if (!programConnection.contains(QStringLiteral("Provider=PostgreSQL"), Qt::CaseInsensitive)) return programConnection;
  const QString database = ado::provider::connectionStringValue(programConnection, QStringLiteral("Database"));
  const QString role = ado::provider::connectionStringValue(programConnection, QStringLiteral("User ID"));
  if (!role.startsWith(database + QStringLiteral("_user"))) return programConnection;
  return core::WithServerLogin(programConnection, database + QStringLiteral("_owner"), QString());
}

ado::Connection& DatabaseTest::fixture() {
  if (!OnServer() || conn().State() != ado::adStateOpen || conn().InTransaction()) return conn();
  const QString program = conn().ConnectionString();
  const QString owner = OwnerConnectionString(program);
  if (owner == program) return conn();  // the test opened it as its owner
  if (!owner_ || owner_->State() != ado::adStateOpen || owner_->ConnectionString() != owner) {
    owner_ = std::make_unique<ado::Connection>();
    owner_->Open(owner);
  }
  return *owner_;
}

void DatabaseTest::exec(const QString& sql) { fixture().Execute(sql); }

vb::Variant DatabaseTest::scalar(const QString& sql) {
  auto rs = conn().Execute(sql);
  return rs.Eof() ? vb::Variant() : rs.Fields(0).Value();
}

long long DatabaseTest::count(const QString& sqlFrom) {
  return scalar(QStringLiteral("select count(*) from ") + sqlFrom).toString().toLongLong();
}

}  // namespace fenvaro::testing
