/*
 * Builds the database that the master data tests start from and gives them short ways to add rows.
 * SetUp opens the file, runs the schema scripts in a fixed order, adds the main department and
 * logs in. The two add functions insert a row, then read its key back by its code, so codes must
 * be distinct within a test.
 */
#include "MasterDataFixture.h"

#include <db/database.h>

namespace {
// The schema of the users, ledger and organisation tables, without any demo rows, as the
// connection's engine takes it.
QString script(ado::Connection& conn, const char* name) {
  for (const db::Script& s : db::scripts())
    if (qstrcmp(s.name, name) == 0) return db::onPostgres(conn) ? db::postgresForm(s) : QString::fromUtf8(s.sql);
  // A misspelt script name stops the set-up here instead of leaving tables out.
  throw std::runtime_error(std::string("no script ") + name);
}
}  // namespace

void MasterDataTest::SetUp() {
  DatabaseTest::SetUp();
  openDatabase(QStringLiteral("test.db"));
  for (const char* s : {"core/users.sql", "core/screens.sql", "ledger/accounts.sql", "ledger/documents.sql", "masterdata/masterdata.sql",
                        "ledger/document_links.sql", "ledger/document_references.sql",
                        "masterdata/department_expense_accounts.sql", "masterdata/department_account_codes.sql"})
    conn().ExecuteScript(script(conn(), s));
  // It takes key 1 and code 060101, so tests number their own departments from 060102.
  exec(QStringLiteral("insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type, DarType) values (1, '060101', "
                      "N'الإدارة الرئيسية', 1, -1)"));
  loginAdministrator();
}

// Type 2 is stored with DarType 0, and other types with -1, like the main department.
long MasterDataTest::addDepartment(const QString& code, const QString& name, int type) {
  exec(QStringLiteral("insert into tblDepartment (Dep_Code, Dep_Name, Dep_Type, DarType) values ('%1', N'%2', %3, %4)")
           .arg(code, name)
           .arg(type)
           .arg(type == 2 ? 0 : -1));
  return scalar(QStringLiteral("select Dep_ID from tblDepartment where Dep_Code='%1'").arg(code)).toString().toLong();
}

long MasterDataTest::addEmployee(const QString& code, const QString& name, long dep, int position) {
  exec(QStringLiteral("insert into tblEmployees (Emp_Code, Emp_Name, Emp_Position, Dep_ID) values ('%1', N'%2', %3, %4)")
           .arg(code, name)
           .arg(position)
           .arg(dep));
  return scalar(QStringLiteral("select Emp_ID from tblEmployees where Emp_Code='%1'").arg(code)).toString().toLong();
}
