// What the screen tests of every area share: a temporary folder for the test's database,
// the program's connection on it, message boxes answered by the test, and the windows,
// the connection and the answerer taken down after each test.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <ado/ado.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

#include "forms/Form.h"
#include "forms/TestAnswerer.h"

// Texts in failure messages read as text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace fenvaro::testing {

// The screen tests run on SQLite, or on the PostgreSQL test cluster when ADO_TEST_ENGINE is
// "postgres" (their second registration in ctest).
bool OnServer();

// Whether the tests of the server's own rules run: on the shared test cluster (they are
// registered there once), or in a program run alone on the server.
bool ServerRulesRun();

// The value of `key` in a data layer's connection string.
QString Value(const QString& connection, const char* key);

// The data layer's connection string for the test database at `path`: on SQLite the file; on
// the server a database of the test cluster standing for that path, empty when first asked for
// as a new file is. Its name is kept in a small file beside the path, so that copies of the
// program the test starts find the same database.
QString ConnectionStringOf(const QString& path);

// SQL for the values of `expression` over a query's rows joined into one text by `separator`,
// on either engine (the rows' order is the engine's).
QString Joined(const QString& expression, const QString& separator = QStringLiteral(","));

// Makes the database refuse a row of `table` from now on, as a disk or a rule would, on either
// engine: `event` is "insert", "update" or "delete"; `condition`, when given, limits it to the
// rows it holds for (the row's columns written as new.Column, old.Column for a delete); the
// refusal's text is `message`. DropRefusal takes it away again.
void AddRefusal(ado::Connection& conn, const QString& name, const QString& table, const QString& event,
                const QString& message, const QString& condition = {});
void DropRefusal(ado::Connection& conn, const QString& name, const QString& table);

// A database file that is not at that path yet starts as what the program's scripts make on a
// new file, made once per test program: running the scripts is most of what a test costs under
// the sanitizers. Opening it still brings it up to date, finding nothing to do.
// On the server the copy is made as the server's set-up makes a database (its owner, the
// roles script, user 1's role) unless `asServerSetsUp` is false.
void StartFromPreparedDatabase(const QString& path, bool asServerSetsUp);
void StartFromPreparedDatabase(const QString& path);  // as the server's set-up makes it
// The same with the demo's rows, laid down once per test program as the program lays them on
// a new database (on the server by the owner, before the set-up's roles script).
void StartFromPreparedDemoDatabase(const QString& path, bool asServerSetsUp);
void StartFromPreparedDemoDatabase(const QString& path);

// Runs the server set-up's roles script (tools/server-roles.sql) in the server database the
// connection string names, as the cluster's superuser the string connects as: the owner
// `<database>_owner` must own the database already. Fails the test when the script fails.
void RunServerRolesScript(const QString& superuserConnection);

// A new database of the test cluster as the server's set-up leaves the demo: laid down and
// filled by its owner `<database>_owner` (with what `more` writes through the owner's
// connection), the roles script run by the cluster's superuser. Answers the superuser's
// connection string for it.
QString ServedDemoDatabase(const std::function<void(ado::Connection& owner)>& more = {});

// The client library's connection parameters for `role` on the server database that the data
// layer's connection string `connection` names (the test cluster lets each role in as it is).
QByteArray ClientConninfo(const QString& connection, const QString& role);

// What the suites of the server's own rules share: one demo database as the server's set-up
// leaves it (ServedDemoDatabase) for the suite, reached as each user's own role, never the
// owner's; each test is skipped where those suites do not run. A suite's SetUpTestSuite calls
// Serve, with what its owner writes besides the demo's rows.
class ServedDemoTest : public ::testing::Test {
 protected:
  // False where the suite does not run; the database is then not made.
  static bool Serve(const std::function<void(ado::Connection& owner)>& more = {});
  static void TearDownTestSuite();
  void SetUp() override;

  static QString RoleOf(int user);  // program user `user`'s own role
  static QString ListRole();        // the login's lists' role

  // The cluster's superuser's connection string for the suite's database.
  static QString* server_;
};

// The database owner's connection string for a test database the program reaches through
// `programConnection`: on the server, where the program works as user 1's role, the owner's;
// otherwise the same string. A test's own rows (the demo's, rows of tables no screen writes)
// are written through it.
QString OwnerConnectionString(const QString& programConnection);

// On the server: the test's database secured as a served database is (tools/server-roles.sql
// run by the cluster's superuser, the schema owner's role made first when missing), and the
// program's connection opened again as program user `userId`'s own role, as his login opens
// it: the server then allows what that user may do and no more. Nothing on SQLite. False, with
// why in the test's failure, when it cannot.
bool ReopenAsUsersRole(long long userId);

// Opens the program's connection as the program opens it, on a new database at that path
// (made and filled by the program's scripts); false, with the program's message, when it
// cannot.
// On the server the program connects as user 1's role, as a workstation does, on a database
// the server's set-up made.
bool OpenProgramDatabase(const QString& path);
// Rolls back a transaction left open and closes the program's connection.
void CloseProgramDatabase();

class DatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override;     // the application and the answerer
  void TearDown() override;  // windows unloaded, an open transaction rolled back, the connection closed

  // Opens the program's connection on a new database of that name in the test's folder.
  void openDatabase(const QString& fileName);
  // The file of that name in the test's folder, not there yet, starts as the prepared database.
  void startFromPreparedDatabase(const QString& fileName) {
    StartFromPreparedDatabase(dir.filePath(fileName), !programChecksPasswords);
  }
  // The program as it starts, on a new database of that name in the test's folder: settings
  // of the test's own, the program's title on the boxes, and OpenProgramDatabase (on the
  // prepared database, when the file is not there yet).
  bool startProgramDatabase(const QString& fileName);
  // The same on the demo database: the prepared one with the demo's rows.
  bool startProgramDemoDatabase(const QString& fileName);
  void startFromPreparedDemoDatabase(const QString& fileName) {
    StartFromPreparedDemoDatabase(dir.filePath(fileName), !programChecksPasswords);
  }
  // The administrator, user 1 of the main administration (department 1), logged in for every home.
  void loginAdministrator();

  // Refusals on the program's connection; see AddRefusal.
  void addRefusal(const QString& name, const QString& table, const QString& event, const QString& message,
                  const QString& condition = {}) {
    AddRefusal(fixture(), name, table, event, message, condition);
  }
  void dropRefusal(const QString& name, const QString& table) { DropRefusal(fixture(), name, table); }

  ado::Connection& conn();
  // The connection a test's own rows are written through. On the server the program works as
  // user 1's role, which writes only what user 1's screens write; a test's fixtures (rows of
  // tables no screen writes, refusals, triggers) go through the database owner's connection
  // instead, while the program holds no transaction open (within one, through the program's).
  // On SQLite it is the program's connection.
  ado::Connection& fixture();
  void exec(const QString& sql);  // through fixture()
  vb::Variant scalar(const QString& sql);
  QString text(const QString& sql) { return scalar(sql).toString(); }  // "" when there is no row
  long long count(const QString& sqlFrom);  // "tblDepartment where ..." -> count(*)

  template <class F>
  F& open() {
    auto& f = forms::Form::Instance<F>();
    f.Show();
    return f;
  }
  QString lastText() const { return answers->Empty() ? QString() : answers->Last().text; }

  QTemporaryDir dir;
  std::unique_ptr<forms::TestAnswerer> answers;
  // Set by a test of the program's own password checks (the database file's): the test
  // cluster lets any password in and the server keeps no password in the users' table, so on
  // the server such a test runs on a copy without the server's roles, as the cluster's
  // superuser, where the program compares passwords as on the file. The server's own checks
  // are tried by the server start's and the doors' tests.
  bool programChecksPasswords = false;

 private:
  std::unique_ptr<ado::Connection> owner_;  // fixture() on the server
};

}  // namespace fenvaro::testing
