// The spending reports through the layouts the program ships: the departments' spending
// permissions with the person paid and the general manager, and the homes' spending
// permissions line by line with the governorate asked for; the transfers of cash between
// safes.
#include "ClsReport.h"
#include "ReportsFixture.h"

namespace fenvaro::reports::testing {
namespace {

// The tests here write documents straight into the tables, run one ClsReport method over them and
// compare the texts the report shows. Documents that must stay out differ from the wanted ones in
// as little as one property, so a missing text points at the condition that dropped it.
class SpendingReportsTest : public ReportsFixture {
 protected:
  void SetUp() override {
    ReportsFixture::SetUp();
    for (const char* name : {"SafeSpendDepRep.rpt", "RepDailyMsrofat.rpt", "MoneyTransferRep.rpt"}) AddShippedLayout(QString::fromUtf8(name));
  }

  // A permission of a kind for a department, its issuing side (employee, general manager)
  // and its lines (amount, expense key, statement).
  void AddPermission(int id, int kind, const QString& code, int department, int employee, const QString& more,
                     const QString& values, const QList<std::tuple<double, QString, QString>>& lines) {
    // more names extra header columns and values holds their values in the same order. Both must
    // be filled or both left empty: each brings its own leading comma, and one without the other
    // makes the insert's column and value counts differ. Filling %1 first leaves %2 to %6 for the
    // later calls, in the order id, code, kind, department, values.
    Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID%1) "
                        "values (%2, '%3', '2010-05-03', %4, %5%6)")
             .arg(more.isEmpty() ? QString() : QStringLiteral(", ") + more)
             .arg(id).arg(code).arg(kind).arg(department)
             .arg(values.isEmpty() ? QString() : QStringLiteral(", ") + values));
    // The manager is fixed at employee 1, so permissions differ in their signers only by the
    // employee passed in.
    Exec(QStringLiteral("insert into tblDetailsDep (Trans_Header_ID, Dep_Employee_ID, Dep_Manager_ID) values (%1, %2, 1)")
             .arg(id).arg(employee));
    // The cheque number is the digit 5 followed by the header's id, so permission 9921 gets 59921
    // and a test can look for it. The expense key goes in unquoted and must be the text of a
    // number; an empty one breaks the statement.
    for (const auto& [amount, expense, notes] : lines)
      Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_Type, Donation_Money, Msroof_ID, Notes, "
                          "Cheq_No, Bank_Name) values (%1, 1, %2, %3, N'%4', '5%1', N'محل البقالة')")
               .arg(id).arg(amount).arg(expense, notes));
  }
};

TEST_F(SpendingReportsTest, DepartmentPermissionsAreListedByDepartmentWithTheirExpenseTypeAndSigners) {
  // Spending written here stands for documents of any committee, funded or not: the
  // committee rule has its own tests.
  for (const char* t : {"TR_tblTransDetailsMoney_CommitteeIns", "TR_tblTransDetailsMoney_CommitteeUpd", "TR_tblTransHeaders_CommitteeUpd"})
    Exec(QStringLiteral("drop trigger if exists %1").arg(QString::fromLatin1(t)));
  // The key is looked up by name, so the test does not depend on the number the demo data gave
  // this expense type.
  const QString food = Scalar(QStringLiteral("select Msroof_ID from tblMsroofatType where MsroofName=N'أغذية'"));
  // Only this test's permissions and transfers, not the demo's.
  Exec(QStringLiteral("delete from tblTransHeaders where Trans_Type in (9, 14)"));
  // A second expense type, which the report's filter on the name أغذية has to leave out.
  Exec(QStringLiteral("insert into tblMsroofatType (Msroof_ID, MsroofName, MsroofType) values (9901, N'صيانة', 0)"));
  AddPermission(9911, 9, QStringLiteral("21"), 1, 2, {}, {},
                {{100, food, QStringLiteral("شراء خبز")}, {50.25, food, QStringLiteral("شراء ارز")}});
  AddPermission(9912, 9, QStringLiteral("22"), 1, 2, {}, {}, {{70, QStringLiteral("9901"), QStringLiteral("اصلاح باب")}});
  // Same department, employee and expense type as the first permission, so the filter below would
  // accept it; its kind, 10 instead of 9, is what keeps it out.
  AddPermission(9913, 10, QStringLiteral("23"), 1, 2, {}, {}, {{999, food, QStringLiteral("مصروف دار")}});
  const QStringList texts = Shown(&ClsReport::ShowSafeSpendDepInfo,
                                  QStringLiteral(" MsroofName LIKE N'أغذية%' AND Emp_Name LIKE N'منى%'"));
  // 150.25 is the sum of the two food lines, 100 + 50.25, both under permission 21.
  for (const char* s : {"الادارة الرئيسية", "21", "أغذية", "شراء خبز", "شراء ارز", "منى عبد الله", "احمد محمود", "150.25"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(s))) << s;
  // The 70 falls to the expense filter and the 999 to the kind of permission.
  for (const char* s : {"اصلاح باب", "70.00", "999.00"}) EXPECT_FALSE(texts.contains(QString::fromUtf8(s))) << s;
}

TEST_F(SpendingReportsTest, HomePermissionsShowEachLineAndTheGovernorateAskedFor) {
  // Spending written here stands for documents of any committee, funded or not: the
  // committee rule has its own tests.
  for (const char* t : {"TR_tblTransDetailsMoney_CommitteeIns", "TR_tblTransDetailsMoney_CommitteeUpd", "TR_tblTransHeaders_CommitteeUpd"})
    Exec(QStringLiteral("drop trigger if exists %1").arg(QString::fromLatin1(t)));
  const QString cairo = Scalar(QStringLiteral("select Place_ID from tblPlaces where Place_Name=N'القاهرة'"));
  // The lines of this test carry an account's Acc_ID as their expense key, not a key of
  // tblMsroofatType. The home's row holds the account's code, so a second step turns the code into
  // the id.
  const QString account = Scalar(QStringLiteral("select Acc_ID from tblAccounts where Acc_Code="
                                                "(select AccMsrof_ID from tblDepartment where Dep_ID=2)"));
  const QString accountName = Scalar(QStringLiteral("select Acc_Name from tblAccounts where Acc_ID=%1").arg(account));
  AddPermission(9921, 10, QStringLiteral("3"), 2, 3, QStringLiteral("BookNo, ReciverName, Place_ID"),
                QStringLiteral("'3', N'لجنة المشتريات', ") + cairo,
                {{80, account, QStringLiteral("خضروات")}, {45, account, QStringLiteral("فاكهة")}});
  // Same kind and governorate as the wanted permission but for home 3, so Dep_ID in the filter
  // must exclude it.
  AddPermission(9922, 10, QStringLiteral("4"), 3, 5, QStringLiteral("Place_ID"), cairo, {{999, account, QStringLiteral("دار اخرى")}});
  // A department's permission spends from its custody, so the home's custody gets an advance first.
  Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, MoneyType) values (9929, '99', '2010-01-01', 16, 2)"));
  // The advance of 1000 covers the 888 spent next. The insert takes its account from a select, so
  // if no account matched, it would add no row and raise no error.
  Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Currency_Type_ID) "
                      "select 9929, Acc_ID, 1, 1000, 1 from tblAccounts "
                      "where RltedTblID='tblDepartment/2' and Parent_ID='010204'"));
  // Same home and governorate as the wanted permission; only the kind, 9 instead of 10, sets it
  // apart.
  AddPermission(9923, 9, QStringLiteral("5"), 2, 3, QStringLiteral("Place_ID"), cairo, {{888, account, QStringLiteral("اذن ادارة")}});
  ClsReport r;
  // This filter opens with "and", so it has to follow a condition already in the statement, unlike
  // the filters the other two tests pass.
  r.SQLWhere = QStringLiteral(" and Dep_ID=2 and Place_ID=") + cairo;
  // RepDate carries the governorate's name here, not a date.
  r.RepDate = QStringLiteral("القاهرة");
  r.ShowSafeSpendHomeInfo();
  const QStringList texts = ShownTexts();
  // With no texts at all the checks for absent texts below would pass for nothing, so the test
  // stops here and prints what was answered instead.
  ASSERT_FALSE(texts.isEmpty()) << answer_->Texts().join(u'|').toStdString();
  // 125.00 is the total of the lines, 80 + 45, and 59921 is the cheque number AddPermission made
  // from id 9921.
  for (const QString& s : {QStringLiteral("القاهرة"), QStringLiteral("دار الامل"), QStringLiteral("سعاد ابراهيم"),
                           accountName, QStringLiteral("خضروات"), QStringLiteral("فاكهة"), QStringLiteral("محل البقالة"),
                           QStringLiteral("59921"), QStringLiteral("125.00")})
    EXPECT_TRUE(texts.contains(s)) << s.toStdString();
  for (const char* s : {"دار اخرى", "اذن ادارة", "999.00", "888.00"}) EXPECT_FALSE(texts.contains(QString::fromUtf8(s))) << s;
}

TEST_F(SpendingReportsTest, TransfersShowBothSafesAndTheirEmployeesWithinThePeriod) {
  // Transfers from the administration to two homes, and one after the period.
  for (const auto& [id, code, dest, amount, date] :
       {std::tuple{9931, "61", 2, 400.0, "2010-05-03"}, std::tuple{9932, "62", 3, 250.5, "2010-05-20"},
        std::tuple{9933, "63", 2, 90.0, "2010-07-01"}}) {
    // Department 1 is the sending side in each transfer and Dest_ID the receiving home.
    Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID, Dest_ID, "
                        "Notes_Money) values (%1, '%2', '%3', 14, 1, %4, N'دفعة شهرية')")
             .arg(id).arg(QString::fromUtf8(code), QString::fromUtf8(date)).arg(dest));
    Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money) values (%1, %2)").arg(id).arg(amount));
    Exec(QStringLiteral("insert into tblDetailsDep (Trans_Header_ID, Dep_Employee_ID) values (%1, 2)").arg(id));
    // The receiving employee goes with the home: 3 for home 2 and 5 for home 3, whose names are
    // both expected below.
    Exec(QStringLiteral("insert into tblDetailsDest (Trans_Header_ID, Dest_Employee_ID) values (%1, %2)")
             .arg(id).arg(dest == 2 ? 3 : 5));
  }
  // Both bounds belong to the period, so the transfers of 3 and 20 May are listed and that of 1
  // July is not.
  const QStringList texts = Shown(&ClsReport::ShowMoneyTransferInfo,
                                  QStringLiteral(" DepName LIKE N'الادارة%' AND Trans_Date >= CONVERT(DATETIME,'2010-05-01') "
                                                 "AND  Trans_Date <= CONVERT(DATETIME,'2010-05-31')"));
  // 650.50 is 400 + 250.5; had the July transfer been counted, the total would be 740.50.
  for (const char* s : {"61", "62", "الادارة الرئيسية", "منى عبد الله", "دار الامل", "سعاد ابراهيم", "دار الرحمة",
                        "هدى سالم", "دفعة شهرية", "650.50"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(s))) << s;
  EXPECT_FALSE(texts.contains(QStringLiteral("63")));
  EXPECT_FALSE(texts.contains(QStringLiteral("90.00")));
}

}  // namespace
}  // namespace fenvaro::reports::testing
