#include "MasterDataFixture.h"

#include <db/database.h>

#include "LoginState.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "ModUserPermsion.h"
#include "forms/Application.h"
#include "forms/Form.h"

namespace {
// The schema of the users, ledger and organisation tables, without any demo rows.
QString script(const char* name) {
  for (const db::Script& s : db::scripts())
    if (qstrcmp(s.name, name) == 0) return QString::fromUtf8(s.sql);
  throw std::runtime_error(std::string("no script ") + name);
}
}  // namespace

void MasterDataTest::SetUp() {
  forms::EnsureApplication();
  ASSERT_TRUE(dir.isValid());
  ado::Connection& c = conn();
  if (c.State() == ado::adStateOpen) c.Close();
  c.Open(QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("test.db")));
  for (const char* s : {"core/users.sql", "core/screens.sql", "ledger/accounts.sql", "ledger/documents.sql", "masterdata/masterdata.sql",
                        "ledger/document_links.sql", "ledger/document_references.sql",
                        "masterdata/department_expense_accounts.sql"})
    c.ExecuteScript(script(s));
  exec(QStringLiteral("insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type, DarType) values (1, '060101', "
                      "N'الإدارة الرئيسية', 1, -1)"));
  exec(QStringLiteral("insert into tblUsers (User_ID, User_Name, User_Password, Sec_Level, Dep_ID) values (1, N'مدير', "
                      "'admin', 1, 1)"));
  fenvaro::core::CurrentUserID = QStringLiteral("1");
  fenvaro::core::CurrentDepID = QStringLiteral("0");
  answers = std::make_unique<forms::TestAnswerer>();
}

void MasterDataTest::TearDown() {
  forms::Form::UnloadAll();
  // Unloaded windows are deleted from the event loop: the next test opens new ones.
  forms::App::DoEvents();
  forms::App::DoEvents();
  answers.reset();
  if (conn().State() == ado::adStateOpen) {
    if (conn().InTransaction()) conn().RollbackTrans();
    conn().Close();
  }
}

ado::Connection& MasterDataTest::conn() { return fenvaro::core::Conn; }

void MasterDataTest::exec(const QString& sql) { conn().Execute(sql); }

vb::Variant MasterDataTest::scalar(const QString& sql) {
  auto rs = conn().Execute(sql);
  return rs.Eof() ? vb::Variant() : rs.Fields(0).Value();
}

long long MasterDataTest::count(const QString& sqlFrom) {
  return scalar(QStringLiteral("select count(*) from ") + sqlFrom).toString().toLongLong();
}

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
