/*
 * Prepares the database the calls tests start from and writes receipts, deposits and links into it
 * with plain inserts. SetUp must run before the other helpers, because they use the connection it
 * opens and the homes it stores. The add helpers go around the screens, so a test can set up
 * stored data without depending on the code it checks. loginAs changes the program's login state,
 * which the tests put back themselves.
 */
#include "CallsFixture.h"

#include <db/database.h>

#include "LoginState.h"
#include "StoredRows.h"

QStringList RowsOf(ado::Connection& conn, const QString& sql, const QString& separator) {
  return fenvaro::testing::StoredRowList(conn, sql, separator, QString());
}

void CallsTest::SetUp() {
  DatabaseTest::SetUp();
  // The prepared file must be in place before it is opened, and the rows below need the connection
  // made ready.
  startFromPreparedDatabase(QStringLiteral("test.db"));
  openDatabase(QStringLiteral("test.db"));
  db::prepare(conn());
  exec(QStringLiteral("insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type, DarType) values "
                      "(1, '1', N'الإدارة الرئيسية', 1, -1), (2, '2', N'دار الأمل', 2, 0), (3, '3', N'دار النور', 2, 0)"));
  // Home 2 has employees 3, 4 and 6. Employee 3, at position 4, is its manager, so the receiver
  // list of that home is expected to hold 4 and 6.
  exec(QStringLiteral("insert into tblEmployees (Emp_ID, Emp_Code, Emp_Name, Emp_Position, Dep_ID) values "
                      "(1, '1', N'أحمد محمود', 4, 1), (2, '2', N'منى عبد الله', 1, 1), (3, '3', N'سعاد إبراهيم', 4, 2), "
                      "(4, '4', N'خالد حسن', 1, 2), (5, '5', N'هدى سالم', 1, 3), (6, '6', N'سامى فؤاد', 2, 2)"));
  loginAdministrator();
  fenvaro::core::CurrentSecLevel = QStringLiteral("1");
}

// The user's key is 10 plus the home, so home 2 gives user 12, and a second call for the same home
// would insert that key again. Home 0 is stored as null but set as "0" in CurrentDepID.
void CallsTest::loginAs(long home, int level) {
  exec(QStringLiteral("insert into tblUsers (User_ID, User_Name, User_Password, Sec_Level, Dep_ID) values (%1, N'مستخدم %1', "
                      "'1', %2, %3)")
           .arg(10 + home)
           .arg(level)
           .arg(home > 0 ? QString::number(home) : QStringLiteral("null")));
  fenvaro::core::CurrentUserID = QString::number(10 + home);
  fenvaro::core::CurrentDepID = QString::number(home);
  fenvaro::core::CurrentSecLevel = QString::number(level);
}

void CallsTest::addDonation(long home, const QString& code, const QString& date, const QString& book, const QString& amount,
                            long currency) {
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dest_ID, BookNo, Currency_Type_ID) "
                      "values ('%1', '%2', 0, %3, '%4', %5)")
           .arg(code, date)
           .arg(home)
           .arg(book)
           .arg(currency));
  // The money line finds its header by the highest key, so it has to follow the header's insert
  // directly. The currency argument goes to the header, not to this line.
  exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID) values "
                      "((select max(Trans_Head_ID) from tblTransHeaders), %1, 12)")
           .arg(amount));
}

void CallsTest::addSponsorship(long home, const QString& code, const QString& date, const QString& book,
                               const QString& amount) {
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dest_ID, Dep_ID, BookNo, Donation_Money, "
                      "Currency_Type_ID) values ('%1', '%2', 20, %3, %3, '%4', %5, 1)")
           .arg(code, date)
           .arg(home)
           .arg(book, amount));
}

// A deposit carries its home in Dep_ID and not in Dest_ID, and its currency goes on the money
// line.
void CallsTest::addDeposit(long home, const QString& code, const QString& date, const QString& amount, long currency) {
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dep_ID) values ('%1', '%2', 11, %3)")
           .arg(code, date)
           .arg(home));
  exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID) values "
                      "((select max(Trans_Head_ID) from tblTransHeaders), %1, %2)")
           .arg(amount)
           .arg(currency));
}

// Writes one row per book and one per deposit, held together by the same code, home and date; an
// empty list writes none. The two totals are not compared here, so the caller picks values that
// agree.
void CallsTest::addLink(long home, const QString& code, const QString& date,
                        const std::vector<std::pair<QString, QString>>& books,
                        const std::vector<std::pair<QString, QString>>& deposits) {
  for (const auto& [no, value] : books)
    exec(QStringLiteral("insert into tblJunkBooksNo (Code_NO, Dep_ID, Book_NO, Book_Value, Junk_Date) values ('%1', %2, '%3', %4, '%5')")
             .arg(code)
             .arg(home)
             .arg(no, value, date));
  for (const auto& [no, value] : deposits)
    exec(QStringLiteral("insert into tblJunkEda3No (Code_NO, Dep_ID, Eda3_NO, Eda3_Value, Junk_Date) values ('%1', %2, '%3', %4, '%5')")
             .arg(code)
             .arg(home)
             .arg(no, value, date));
}
