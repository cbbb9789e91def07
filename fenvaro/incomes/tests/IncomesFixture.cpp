/*
 * Prepares the data the income tests run on: SetUp readies and opens the database, then writes
 * rows whose keys the tests name directly, and addDocument adds bare headers without going through
 * a screen. Departments go in before their employees, and banks before their branches and
 * accounts, so that each row finds the one it points at. The logged-in user is shared by the whole
 * process, so SetUp sets it again for each test.
 */
#include "IncomesFixture.h"

#include "LoginState.h"
#include "ModDataBase.h"

void IncomesTest::SetUp() {
  DatabaseTest::SetUp();
  startFromPreparedDatabase(databaseName());
  openDatabase(databaseName());
  exec(QStringLiteral("insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type, DarType) values "
                      "(1, '1', N'الإدارة الرئيسية', 1, -1), (2, '2', N'دار الأمل', 2, 0), (3, '3', N'إدارة الموارد', 1, -1)"));
  // Position 4 marks the managers: employee 1 in department 1 and employee 3 in department 2.
  // Department 3 has none, and a look-up test relies on that.
  exec(QStringLiteral("insert into tblEmployees (Emp_ID, Emp_Code, Emp_Name, Emp_Position, Dep_ID) values "
                      "(1, '1', N'أحمد محمود', 4, 1), (2, '2', N'منى عبد الله', 1, 1), (3, '3', N'سعاد إبراهيم', 4, 2), "
                      "(4, '4', N'خالد حسن', 1, 2), (5, '5', N'هدى سالم', 1, 3)"));
  exec(QStringLiteral("insert into tblUsers (User_ID, User_Name, User_Password, Sec_Level, Dep_ID) values (1, N'مدير', "
                      "'admin', 1, 1)"));
  exec(QStringLiteral("insert into tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator, IsClient, DepID) "
                      "values (1, '11', N'محمد علي', 1, 0, 1), (2, '12', N'محمد علي', 1, 0, 1), (3, '21', N'شركة النور', 0, 1, NULL), "
                      "(4, '13', N'سامية فؤاد', 1, 0, 3)"));
  exec(QStringLiteral("insert into tblBank (Bank_ID, Bank_Code, Bank_Name) values (1, '1', N'البنك الأهلي'), (2, '12', N'بنك مصر')"));
  exec(QStringLiteral("insert into tblBankBranch (BankBranch_ID, Bank_ID, BankBranch_Code, BankBranch_Name) values "
                      "(1, 1, '101', N'فرع التحرير'), (2, 2, '201', N'الفرع الرئيسي')"));
  exec(QStringLiteral("insert into tblBankAccountNo (BankBranchAccNoID, BankBranch_ID, BankBranchAccNo) values "
                      "(1, 1, '100200300'), (2, 2, '5566778')"));
  fenvaro::core::CurrentUserID = QStringLiteral("1");
  fenvaro::core::CurrentDepID = QStringLiteral("0");
}

// A null code and a destination of 0 are stored as NULL, while an empty code that is not null is
// stored as an empty text. No lines are added, so a test that needs an amount or a receiver
// inserts them under the key returned.
long IncomesTest::addDocument(int transType, const QString& code, long destId, const QString& date) {
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dest_ID) values (%1, '%2', %3, %4)")
           .arg(code.isNull() ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(code), date)
           .arg(transType)
           .arg(destId != 0 ? QString::number(destId) : QStringLiteral("NULL")));
  // The largest key is that of the row just added, as long as keys grow and nothing else writes
  // headers in between.
  return scalar(QStringLiteral("select max(Trans_Head_ID) from tblTransHeaders")).toString().toLong();
}
