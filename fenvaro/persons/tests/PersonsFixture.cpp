/*
 * Gives each test a database of its own, with the persons lists and places emptied, their keys
 * counting from 1 and one main department in place, and then logs in and registers the windows.
 * The add helpers insert rows through SQL, not through the screens, and hand back the new keys for
 * later rows to refer to. The login lives in core's global variables, so a test can change the
 * user's home after set-up and before it opens a screen.
 */
#include "PersonsFixture.h"

#include "LoginState.h"
#include "StoredRows.h"

#include <QStringList>
#include "ModUserPermsion.h"
#include "PersonsWindows.h"

using namespace fenvaro;

void PersonsTest::SetUp() {
  DatabaseTest::SetUp();
  ASSERT_TRUE(startProgramDatabase(QStringLiteral("persons.db")));
  // The lists start empty: each test adds what it shows.
  for (const char* table : {"tblKnowledgeWay", "tblDonatNature", "tblDonatStatus", "tblDonPostion"})
    exec(QStringLiteral("delete from ") + QString::fromUtf8(table));
  // Districts go first: they name their governorate in ParentPlace_ID, and a place that another
  // row names cannot be deleted.
  exec(QStringLiteral("delete from tblPlaces where ParentPlace_ID is not null"));
  exec(QStringLiteral("delete from tblPlaces"));
  // Runs after the deletes, so that the first row a test adds gets key 1; some tests pick that row
  // by the literal "1".
  restartKeys({"tblKnowledgeWay", "tblDonatNature", "tblDonatStatus", "tblDonPostion", "tblPlaces"});
  exec(QStringLiteral("insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type, DarType) values (1, '1', "
                      "N'الادارة الرئيسية', 1, -1)"));
  loginAdministrator();
  core::CurrentSecLevel = QStringLiteral("1");
  persons::RegisterPersonsWindows();
}

QString PersonsTest::fieldsOf(const QString& sql, const QString& separator, const QString& null) {
  return fenvaro::testing::StoredRow(conn(), sql, separator, null);
}

void PersonsTest::restartKeys(std::initializer_list<const char*> tables) {
  QStringList names;
  for (const char* t : tables) names << QStringLiteral("'") + QString::fromUtf8(t) + QStringLiteral("'");
  // SQLite keeps the last key of each table in sqlite_sequence, so removing a table's row there
  // makes its next key 1 once the table is empty.
  if (!fenvaro::testing::OnServer()) {
    exec(QStringLiteral("delete from sqlite_sequence where name in (%1)").arg(names.join(QStringLiteral(", "))));
    return;
  }
  // The server numbers the keys with identity columns; their names are lower case there.
  fixture().ExecuteScript(
      QStringLiteral("DO $body$ DECLARE r record; BEGIN "
                     "FOR r IN SELECT c.relname, a.attname FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                     "WHERE a.attidentity <> '' AND pg_table_is_visible(c.oid) AND c.relname IN (%1) LOOP "
                     "EXECUTE format('ALTER TABLE %I ALTER COLUMN %I RESTART WITH 1', r.relname, r.attname); "
                     "END LOOP; END $body$;")
          .arg(names.join(QStringLiteral(", ")).toLower()));
}

void PersonsTest::TearDown() {
  DatabaseTest::TearDown();
  core::UnregisterWindowsForTest();
}

// The highest key is taken as the new one, which holds while keys only grow. The name goes into
// the SQL text as it is, so it must hold no single quote.
long PersonsTest::addHome(const QString& name) {
  exec(QStringLiteral("insert into tblDepartment (Dep_Name, Dep_Type, DarType) values (N'%1', 2, 0)").arg(name));
  return scalar(QStringLiteral("select max(Dep_ID) from tblDepartment")).toString().toLong();
}

// A governorate of 0 is written as null, which makes the place itself a governorate; any other
// value makes it a district of that place.
long PersonsTest::addPlace(const QString& name, long governorate) {
  exec(QStringLiteral("insert into tblPlaces (Place_Name, ParentPlace_ID) values (N'%1', %2)")
           .arg(name, governorate ? QString::number(governorate) : QStringLiteral("null")));
  return scalar(QStringLiteral("select max(Place_ID) from tblPlaces")).toString().toLong();
}

long PersonsTest::addPerson(const QString& columns, const QString& values) {
  exec(QStringLiteral("insert into tblSuppClientDonator (%1) values (%2)").arg(columns, values));
  return scalar(QStringLiteral("select max(Person_ID) from tblSuppClientDonator")).toString().toLong();
}

long PersonsTest::addDonor(long home, const QString& code, const QString& name) {
  return addPerson(QStringLiteral("Person_Code, Person_Name, IsDonator, DepID"),
                   QStringLiteral("'%1', N'%2', 1, %3").arg(code, name).arg(home));
}

void PersonsTest::addReceiptOf(long person) {
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Type, Person_ID) values ('1', 0, %1)").arg(person));
}

// Changes the home only; the user set by loginAdministrator stays logged in.
void PersonsTest::loginAsUserOfHome(long home) { core::CurrentDepID = QString::number(home); }
