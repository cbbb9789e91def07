/*
 * Gives each ledger test an open database, a logged-in user and three accounts, and stores
 * documents by plain SQL without going through the screens. SetUp must open the database before it
 * adds the accounts, and it keeps their keys in the fixture's fields. StoreEntry writes two of
 * those keys into its lines, so it works only after SetUp. The storing helpers insert a header
 * first, read its key back and hang the money lines on that key.
 */
#include "LedgerFixture.h"

#include <QDir>

#include "LedgerWindows.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ModUserPermsion.h"
#include "ado/quote.h"

namespace fenvaro::ledger::testing {

namespace {
const QString kDatabase = QStringLiteral("ledger.db");
}

bool OpenTestDatabase(const QString& folder) {
  return fenvaro::testing::OpenProgramDatabase(QDir(folder).filePath(kDatabase));
}

void LedgerFixture::SetUp() {
  DatabaseTest::SetUp();
  ASSERT_TRUE(OpenDatabase());
  core::CurrentUserID = QStringLiteral("1");
  // Department 0 ties the user to no home: code that narrows by home acts only on a number above
  // 0.
  core::CurrentDepID = QStringLiteral("0");
  core::CurrentSecLevel = QStringLiteral("1");
  core::CurrentDepName = home_;
  RegisterLedgerWindows();
  // The user who saves: the built-in user 1.
  if (Count(QStringLiteral("select count(*) from tblUsers where User_ID=1")) == 0)
    exec(QStringLiteral("insert into tblUsers (User_ID, User_Name, Sec_Level) values (1, N'المدير', 1)"));
  cash_ = AddAccount(cashCode_, QStringLiteral("0501"), QStringLiteral("نقدية ") + home_);
  expense_ = AddAccount(expenseCode_, QStringLiteral("0501"), QStringLiteral("مصروفات ") + home_);
  other_ = AddAccount(QStringLiteral("050193"), QStringLiteral("0501"), QStringLiteral("مصروفات دار السلام"));
}

bool LedgerFixture::OpenDatabase() { return startProgramDatabase(kDatabase); }

void LedgerFixture::TearDown() {
  DatabaseTest::TearDown();
  core::UnregisterWindowsForTest();
}

// An empty parent is stored as null, which makes the account a root. The key is read back by code,
// so each test needs a code not yet in the chart.
long long LedgerFixture::AddAccount(const QString& code, const QString& parent, const QString& name, int secLevel) {
  exec(QStringLiteral("insert into tblAccounts (Acc_Code, Parent_ID, Acc_Name, Sec_Level) values (") +
       ado::sqlText(code) + QStringLiteral(", ") + (parent.isEmpty() ? QStringLiteral("null") : ado::sqlText(parent)) +
       QStringLiteral(", ") + ado::sqlText(name) + QStringLiteral(", ") + QString::number(secLevel) +
       QStringLiteral(")"));
  return text(QStringLiteral("select Acc_ID from tblAccounts where Acc_Code=") + ado::sqlText(code)).toLongLong();
}

long long LedgerFixture::StorePermission(const QString& number, const QDate& date, long home) {
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dep_ID, MoneyType, User_ID) values (") +
       ado::sqlText(number) + QStringLiteral(", ") + ado::sqlDate(date) + QStringLiteral(", 10, ") + QString::number(home) +
       QStringLiteral(", 1, 1)"));
  // The largest key is the row just inserted only while keys grow and nothing else writes to this
  // database.
  const long long id = text(QStringLiteral("select max(Trans_Head_ID) from tblTransHeaders")).toLongLong();
  exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money) values (") + QString::number(id) +
       QStringLiteral(", 100)"));
  return id;
}

// Money type 2 is stored as Trans_Type 16, any other as 13. Both lines take the same amount, so
// the entry balances. The amount goes into the SQL unquoted: "100" works, but "1,500" would read
// as two values and break the insert.
long long LedgerFixture::StoreEntry(const QString& number, const QDate& date, int moneyType, const QString& amount) {
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, DailyCode, Trans_Date, Trans_Type, MoneyType, User_ID) "
                      "values (") +
       ado::sqlText(number) + QStringLiteral(", ") + ado::sqlText(number) + QStringLiteral(", ") + ado::sqlDate(date) +
       QStringLiteral(", ") + QString::number(moneyType == 2 ? 16 : 13) + QStringLiteral(", ") +
       QString::number(moneyType) + QStringLiteral(", 1)"));
  const long long id = text(QStringLiteral("select max(Trans_Head_ID) from tblTransHeaders")).toLongLong();
  exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, "
                      "Currency_Type_ID) values (") +
       QString::number(id) + QStringLiteral(", ") + QString::number(expense_) + QStringLiteral(", 1, ") + amount +
       QStringLiteral(", 1)"));
  exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, "
                      "Currency_Type_ID) values (") +
       QString::number(id) + QStringLiteral(", ") + QString::number(cash_) + QStringLiteral(", 0, ") + amount +
       QStringLiteral(", 1)"));
  return id;
}

// Acts on whoever is logged in at the call, so switch CurrentUserID first. If that user has no row
// for the screen, the update changes nothing.
void LedgerFixture::Refuse(int screen, const char* column) {
  exec(QStringLiteral("update tblJunkUsersScreens set ") + QString::fromLatin1(column) +
       QStringLiteral("=0 where User_ID=") + core::CurrentUserID + QStringLiteral(" and ScreenID=") +
       QString::number(screen));
}

}  // namespace fenvaro::ledger::testing
