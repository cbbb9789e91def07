// A database with two banks, their branches and accounts, two donors and dollars at an
// account, for the deposit, conversion and rate screens.
#pragma once

#include <QStringList>
#include <db/database.h>

#include "DepositWindows.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "StoredRows.h"
#include "TestDatabase.h"

class DepositsTest : public fenvaro::testing::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    startFromPreparedDatabase(QStringLiteral("test.db"));
    openDatabase(QStringLiteral("test.db"));
    db::prepare(conn());
    exec(QStringLiteral("insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) values (1, '1', N'الإدارة', 1)"));
    exec(QStringLiteral("insert into tblBank (Bank_ID, Bank_Code, Bank_Name) values (1, '1', N'Bank A'), (2, '12', N'Bank B')"));
    exec(QStringLiteral("insert into tblBankBranch (BankBranch_ID, Bank_ID, BankBranch_Code, BankBranch_Name) values "
                        "(1, 1, '1', N'فرع التحرير'), (2, 2, '2', N'فرع الهرم')"));
    exec(QStringLiteral("insert into tblBankAccountNo (BankBranchAccNoID, BankBranch_ID, BankBranchAccNo) values "
                        "(1, 1, '100-200'), (2, 2, '300-400')"));
    exec(QStringLiteral("insert into tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator) values "
                        "(1, '5', N'محمد علي', 1), (2, '6', N'سارة أحمد', 1)"));
    loginAdministrator();
    fenvaro::deposits::RegisterDepositWindows();
  }
  // Money brought into an account by a bank deposit receipt.
  void addMoney(long account, const QString& amount, long currency) {
    const long branch = account;
    exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dep_ID) values ('1', '2026-05-01', 11, 1)"));
    const long head = scalar(QStringLiteral("select max(Trans_Head_ID) from tblTransHeaders")).toString().toLong();
    exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_ID, "
                        "Bank_Branch_ID, Bank_Account_ID) values (%1, %2, %3, %4, %4, %4)")
             .arg(head)
             .arg(amount)
             .arg(currency)
             .arg(branch));
  }
  // The rows of a query as text: each row's values joined by '/', the rows by `rowSeparator`
  // (see StoredRows: the same text on both engines).
  QString rows(const QString& sql, const QString& rowSeparator = QStringLiteral(" ")) {
    return fenvaro::testing::StoredRows(conn(), sql, QStringLiteral("/"), rowSeparator);
  }
  QString balance(long account, long currency) {
    return text(QStringLiteral("select Total_Balance from VWFinalBankBalance where Bank_Account_ID=%1 and "
                               "Currency_Type_ID=%2")
                    .arg(account)
                    .arg(currency));
  }
};
