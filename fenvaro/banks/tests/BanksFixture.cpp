/*
 * Lays down the shared starting rows for the bank screen tests and writes bank data straight into
 * the tables, past the screens and their checks. The rows hang on one another by key, so a test
 * adds a bank, then a branch, then an account number, and money last, because addMoney looks the
 * branch and bank up from the account.
 */
#include "BanksFixture.h"

#include <db/database.h>

void BanksTest::SetUp() {
  DatabaseTest::SetUp();
  // The database has to be in place under this name before it is opened, and the inserts below
  // need the open connection.
  startFromPreparedDatabase(QStringLiteral("test.db"));
  openDatabase(QStringLiteral("test.db"));
  db::prepare(conn());
  exec(QStringLiteral("insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type, DarType) values "
                      "(1, '1', N'الإدارة الرئيسية', 1, -1), (2, '2', N'دار الأمل', 2, 0), (3, '3', N'دار النور', 2, 0)"));
  exec(QStringLiteral("insert into tblEmployees (Emp_ID, Emp_Code, Emp_Name, Emp_Position, Dep_ID) values "
                      "(1, '1', N'أحمد محمود', 4, 1), (2, '2', N'منى عبد الله', 8, 1), (3, '3', N'سعاد إبراهيم', 4, 2), "
                      "(4, '4', N'خالد حسن', 1, 2), (5, '5', N'هدى سالم', 1, 3)"));
  loginAdministrator();
}

void BanksTest::addBank(long bank, const QString& code, const QString& name) {
  // The two texts go in through one arg call, which fills %2 and %3 in a single pass, so a percent
  // sign in the code cannot be taken for a placeholder.
  exec(QStringLiteral("insert into tblBank (Bank_ID, Bank_Code, Bank_Name) values (%1, '%2', N'%3')").arg(bank).arg(code, name));
}

void BanksTest::addBranch(long branch, long bank, const QString& code, const QString& name) {
  exec(QStringLiteral("insert into tblBankBranch (BankBranch_ID, Bank_ID, BankBranch_Code, BankBranch_Name) values "
                      "(%1, %2, '%3', N'%4')")
           .arg(branch)
           .arg(bank)
           .arg(code, name));
}

void BanksTest::addAccount(long account, long branch, const QString& number) {
  exec(QStringLiteral("insert into tblBankAccountNo (BankBranchAccNoID, BankBranch_ID, BankBranchAccNo) values (%1, %2, '%3')")
           .arg(account)
           .arg(branch)
           .arg(number));
}

long BanksTest::addMoney(int transType, long account, const QString& amount, long currency, const QString& code) {
  const long branch = scalar(QStringLiteral("select BankBranch_ID from tblBankAccountNo where BankBranchAccNoID=%1").arg(account)).toString().toLong();
  const long bank = scalar(QStringLiteral("select Bank_ID from tblBankBranch where BankBranch_ID=%1").arg(branch)).toString().toLong();
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dep_ID) values ('%1', '2026-05-01', %2, 2)")
           .arg(code)
           .arg(transType));
  // The new head's key is read back as the highest one, which holds as long as nothing else adds a
  // head in between.
  const long head = scalar(QStringLiteral("select max(Trans_Head_ID) from tblTransHeaders")).toString().toLong();
  exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_ID, "
                      "Bank_Branch_ID, Bank_Account_ID) values (%1, %2, %3, %4, %5, %6)")
           .arg(head)
           .arg(amount)
           .arg(currency)
           .arg(bank)
           .arg(branch)
           .arg(account));
  return head;
}
