#include "LedgerFixture.h"

#include <QCoreApplication>

#include "LedgerWindows.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ModUserPermsion.h"
#include "Program.h"
#include "ado/quote.h"
#include "ado/recordset.h"
#include "forms/Application.h"
#include "forms/Form.h"

namespace fenvaro::ledger::testing {

bool OpenTestDatabase(const QString& folder) {
  core::ConnStr = QStringLiteral("Provider=SQLNCLI.1;Initial Catalog=Fenvaro;Data Source=") + folder +
                  QStringLiteral("/ledger.db");
  return core::OpenConnection();
}

void CloseTestDatabase() {
  try {
    if (core::Conn.State() == ado::adStateOpen) {
      if (core::Conn.InTransaction()) core::Conn.RollbackTrans();
      core::Conn.Close();
    }
  } catch (...) {
  }
}

void LedgerFixture::SetUp() {
  forms::EnsureApplication();
  ASSERT_TRUE(dir_.isValid());
  forms::App::SetSettingsFolder(dir_.filePath(QStringLiteral("settings")));
  forms::App::SetTitle(core::kProgramTitle);
  answer_ = std::make_unique<forms::TestAnswerer>();
  ASSERT_TRUE(OpenTestDatabase(dir_.path()));
  core::CurrentUserID = QStringLiteral("1");
  core::CurrentDepID = QStringLiteral("0");
  core::CurrentSecLevel = QStringLiteral("1");
  core::CurrentDepName = home_;
  RegisterLedgerWindows();
  // The user who saves: the built-in user 1.
  if (Count(QStringLiteral("select count(*) from tblUsers where User_ID=1")) == 0)
    Exec(QStringLiteral("insert into tblUsers (User_ID, User_Name, Sec_Level) values (1, N'المدير', 1)"));
  cash_ = AddAccount(cashCode_, QStringLiteral("0501"), QStringLiteral("نقدية ") + home_);
  expense_ = AddAccount(expenseCode_, QStringLiteral("0501"), QStringLiteral("مصروفات ") + home_);
  other_ = AddAccount(QStringLiteral("050193"), QStringLiteral("0501"), QStringLiteral("مصروفات دار السلام"));
}

void LedgerFixture::TearDown() {
  forms::Form::UnloadAll();
  QCoreApplication::processEvents();
  CloseTestDatabase();
  core::UnregisterWindowsForTest();
  answer_.reset();
}

void LedgerFixture::Exec(const QString& sql) { core::Conn.Execute(sql); }

QString LedgerFixture::Scalar(const QString& sql) {
  ado::Recordset rs;
  rs.Open(sql, core::Conn);
  return rs.Eof() ? QString() : rs.Fields(0).Value().toString();
}

long long LedgerFixture::AddAccount(const QString& code, const QString& parent, const QString& name, int secLevel) {
  Exec(QStringLiteral("insert into tblAccounts (Acc_Code, Parent_ID, Acc_Name, Sec_Level) values (") +
       ado::sqlText(code) + QStringLiteral(", ") + (parent.isEmpty() ? QStringLiteral("null") : ado::sqlText(parent)) +
       QStringLiteral(", ") + ado::sqlText(name) + QStringLiteral(", ") + QString::number(secLevel) +
       QStringLiteral(")"));
  return Scalar(QStringLiteral("select Acc_ID from tblAccounts where Acc_Code=") + ado::sqlText(code)).toLongLong();
}

long long LedgerFixture::StoreEntry(const QString& number, const QDate& date, int moneyType, const QString& amount) {
  Exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, DailyCode, Trans_Date, Trans_Type, MoneyType, User_ID) "
                      "values (") +
       ado::sqlText(number) + QStringLiteral(", ") + ado::sqlText(number) + QStringLiteral(", ") + ado::sqlDate(date) +
       QStringLiteral(", ") + QString::number(moneyType == 2 ? 16 : 13) + QStringLiteral(", ") +
       QString::number(moneyType) + QStringLiteral(", 1)"));
  const long long id = Scalar(QStringLiteral("select max(Trans_Head_ID) from tblTransHeaders")).toLongLong();
  Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, "
                      "Currency_Type_ID) values (") +
       QString::number(id) + QStringLiteral(", ") + QString::number(expense_) + QStringLiteral(", 1, ") + amount +
       QStringLiteral(", 1)"));
  Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, "
                      "Currency_Type_ID) values (") +
       QString::number(id) + QStringLiteral(", ") + QString::number(cash_) + QStringLiteral(", 0, ") + amount +
       QStringLiteral(", 1)"));
  return id;
}

void LedgerFixture::Refuse(int screen, const char* column) {
  Exec(QStringLiteral("update tblJunkUsersScreens set ") + QString::fromLatin1(column) +
       QStringLiteral("=0 where User_ID=") + core::CurrentUserID + QStringLiteral(" and ScreenID=") +
       QString::number(screen));
}

}  // namespace fenvaro::ledger::testing
