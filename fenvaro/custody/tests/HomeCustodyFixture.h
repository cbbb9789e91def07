// A fresh database per test with the main administration and two homes with their staff, a
// bank branch, a governorate, the administrator logged in for every home, and helpers that
// hand cheques to a home and type a spending permission on its screen.
#pragma once

#include <db/database.h>

#include <QStringList>
#include <utility>
#include <vector>

#include "FrmPermisionSafeSpendHome.h"
#include "HomeCustodyWindows.h"
#include "LoginState.h"
#include "StoredRows.h"
#include "TestDatabase.h"

namespace fenvaro::custody::testing {

inline const QString kSaved = QStringLiteral("لقد تمت عملية الحفظ بنجاح");

class HomeCustody : public fenvaro::testing::DatabaseTest {
 protected:
  static constexpr long kHome = 2, kOtherHome = 3, kSecretary = 10, kManager = 11, kOtherSecretary = 20;
  static constexpr long kBranch = 1;
  long kCairo = 0;  // a governorate of the seeded places

  void SetUp() override {
    DatabaseTest::SetUp();
    startFromPreparedDatabase(QStringLiteral("test.db"));
    openDatabase(QStringLiteral("test.db"));
    PrepareDatabase();
  }
  void PrepareDatabase() {
    db::prepare(conn());
    exec(QStringLiteral("insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) values "
                        "(1, '060101', 'الادارة', 1), (2, '060102', 'دار الامل', 2), (3, '060103', 'دار الرحمة', 2)"));
    exec(QStringLiteral("insert into tblEmployees (Emp_ID, Emp_Code, Emp_Name, Emp_Position, Dep_ID) values "
                        "(10, '060201', 'خالد حسن', 1, 2), (11, '060202', 'سعاد ابراهيم', 4, 2), (20, '060203', 'محمد عادل', 1, 3)"));
    exec(QStringLiteral("insert into tblBank (Bank_ID, Bank_Code, Bank_Name) values (1, '130101', 'البنك الاهلي')"));
    exec(QStringLiteral("insert into tblBankBranch (BankBranch_ID, Bank_ID, BankBranch_Code, BankBranch_Name) "
                        "values (1, 1, '13010101', 'فرع التحرير')"));
    kCairo = scalar(QStringLiteral("select min(Place_ID) from tblPlaces where ParentPlace_ID is null")).toInt();
    loginAdministrator();
    RegisterHomeCustodyWindows();
  }
  void addCheque(long home, const QString& value, const QString& date, long place = 0, const QString& number = "1") {
    exec(QStringLiteral("insert into tblDep_Debits (Dep_ID, BankBranch_ID, Place_ID, Check_NO, Check_Value, Check_Date) "
                        "values (%1, 1, %2, '%3', %4, '%5')")
             .arg(home)
             .arg(place > 0 ? QString::number(place) : QStringLiteral("NULL"))
             .arg(number, value, date));
  }
  // A new permission of the home typed on the screen: its secretariat, date and lines of
  // (expense account, value); not saved.
  FrmPermisionSafeSpendHome& typePermission(long home, long secretary, const QDate& date,
                                             const std::vector<std::pair<QString, QString>>& lines) {
    auto& f = open<FrmPermisionSafeSpendHome>();
    if (f.TxtModFlag.Text() != QLatin1String("N")) f.cmdNew_Click();
    f.DCombHome.SetBoundText(QString::number(home));
    f.DCEmp.SetBoundText(QString::number(secretary));
    f.DTDate.SetValue(date);
    f.Flex.SetRows(static_cast<int>(lines.size()) + 1);
    for (size_t i = 0; i < lines.size(); ++i) {
      f.Flex.SetTextMatrix(static_cast<int>(i) + 1, QStringLiteral("MsroofType"), lines[i].first);
      f.Flex.SetTextMatrix(static_cast<int>(i) + 1, QStringLiteral("Value"), lines[i].second);
    }
    f.SumSpendingLines();
    return f;
  }
  // Saves a permission of one line; answers the last message.
  QString savePermission(long home, const QString& value, const QDate& date = QDate(2026, 5, 10),
                         long secretary = kSecretary) {
    auto& f = typePermission(home, secretary, date, {{QStringLiteral("5"), value}});
    f.cmdSave_Click();
    return lastText();
  }
  // Every row the query finds (one column each), in its order, joined by commas: the same
  // text on either engine, whatever order an aggregate would join them in.
  QString rowsOf(const QString& sql) { return fenvaro::testing::StoredRows(conn(), sql, QStringLiteral("|"), QStringLiteral(",")); }
  // The columns of the query's first row as the program reads them, joined by '|', a null
  // written "null" and a date as yyyy-MM-dd: amounts and dates read alike from either
  // engine's column types.
  QString rowText(const QString& sql) { return fenvaro::testing::StoredRow(conn(), sql); }
  QString committeeNumbers(long home) {
    return rowsOf(QStringLiteral("select Trans_Code from tblTransHeaders where Trans_Type=10 and Dep_ID=%1 "
                                 "order by Trans_Head_ID")
                      .arg(home));
  }
  long lastPermission() { return scalar(QStringLiteral("select max(Trans_Head_ID) from tblTransHeaders where Trans_Type=10")).toInt(); }
};

}  // namespace fenvaro::custody::testing
