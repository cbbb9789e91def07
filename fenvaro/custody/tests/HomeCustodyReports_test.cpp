// The custody settlement and the homes' spending report over documents the screens saved
// on the demo database: a home's cheques of a year beside its spending, each row as stored.
#include "ClsReport.h"
#include "FrmPermisionSafeSpendHome.h"
#include "HomeCustodyWindows.h"
#include "LoginState.h"
#include "ReportsFixture.h"
#include "forms/Form.h"

namespace fenvaro::custody {
namespace {

using reports::ClsReport;

// Saves spending permissions through the homes' screen and checks what two reports make of them.
// Each report gets rows that belong in it and rows that differ by home or year, so a filter that
// is ignored shows up as an unexpected text.
class HomeCustodyReports : public reports::testing::ReportsFixture {
 protected:
  void SetUp() override {
    ReportsFixture::SetUp();
    core::CurrentUserID = QStringLiteral("1");
    core::CurrentDepID = QStringLiteral("0");
    RegisterHomeCustodyWindows();
    for (const char* name : {"RepTswiaCheckData.rpt", "RepDailyMsrofat.rpt"}) AddShippedLayout(QString::fromUtf8(name));
  }
  // A permission saved on the screen: the home, its secretary, the date and one line.
  void Save(int home, int secretary, const QDate& date, const QString& account, const QString& value, const QString& note) {
    auto& f = forms::Form::Open<FrmPermisionSafeSpendHome>();
    // The screen may still hold an earlier document; a new one is started only when it is not
    // already in new mode, so no save rewrites the one before.
    if (f.TxtModFlag.Text() != QLatin1String("N")) f.cmdNew_Click();
    f.DCombHome.SetBoundText(QString::number(home));
    f.DCEmp.SetBoundText(QString::number(secretary));
    f.DTDate.SetValue(date);
    f.txtRecivier.SetText(QStringLiteral("لجنة المشتريات"));
    f.Flex.SetTextMatrix(1, QStringLiteral("MsroofType"), account);
    f.Flex.SetTextMatrix(1, QStringLiteral("Value"), value);
    f.Flex.SetTextMatrix(1, QStringLiteral("Note"), note);
    f.SumSpendingLines();
    f.cmdSave_Click();
    // A failure here leaves only this helper and the test goes on, so the note is printed to tell
    // which permission was not saved.
    ASSERT_EQ(answer_->Last().text, QStringLiteral("لقد تمت عملية الحفظ بنجاح")) << note.toStdString();
  }
};

TEST_F(HomeCustodyReports, TheSettlementShowsAHomesChequesOfTheYearBesideItsSpending) {
  // The cheques go in before the permissions that draw on the home's balance. Number 7001 falls in
  // 2025 and must stay out of the settlement; 7002 falls in 2026 and must appear.
  Exec(QStringLiteral("insert into tblDep_Debits (Dep_ID, BankBranch_ID, Check_NO, Check_Value, Check_Date) "
                      "values (2, 1, '7001', 4000, '2025-06-01'), (2, 2, '7002', 2500.5, '2026-08-01')"));
  const QString food = Scalar(QStringLiteral("select Acc_ID from tblAccounts where Acc_Name like N'أغذية دار الامل%'"));
  const QString foodName = Scalar(QStringLiteral("select Acc_Name from tblAccounts where Acc_ID=") + food);
  // Only the first of these belongs in the settlement: the second is a year early and the third is
  // another home's.
  Save(2, 3, QDate(2026, 9, 1), food, QStringLiteral("1,234.5"), QStringLiteral("خضروات سبتمبر"));
  Save(2, 3, QDate(2025, 9, 1), food, QStringLiteral("300"), QStringLiteral("مصروف العام الماضي"));
  Save(3, 6, QDate(2026, 9, 1), food, QStringLiteral("99"), QStringLiteral("دار اخرى"));
  // Style 111 writes a date as yyyy/mm/dd, so comparing texts gives the order of the dates. The
  // one arg call fills both places marked %1 with the column's name.
  const QString year = QStringLiteral(" and convert(varchar,%1,111) >= '2026/01/01' and convert(varchar,%1,111) <='2026/12/31'");
  ClsReport r;
  // This condition has no year; the two below add it, one on the cheque's date and one on the
  // permission's.
  r.SQLWhere = QStringLiteral(" and Dep_ID =2");
  r.SQLSubWhere = QStringLiteral(" and Dep_ID =2") + year.arg(QStringLiteral("check_Date"));
  r.SubWhere = QStringLiteral(" and Dep_ID =2") + year.arg(QStringLiteral("trans_Date"));
  r.repTitle = QStringLiteral("من 2026/01/01 الى 2026/12/31");
  r.ShowTswiaOhdaInfo();
  const QStringList texts = ShownTexts();
  // When no report came up, the boxes shown meanwhile are printed as the likeliest explanation.
  ASSERT_FALSE(texts.isEmpty()) << answer_->Texts().join(u'|').toStdString();
  // The total of 12,500.50 is 7002's 2,500.50 and 10,000 more that this test did not insert. If
  // 7001 were counted, its 4,000 would change it.
  ExpectShown(texts,
              {QStringLiteral("دار الامل"), QStringLiteral("الشيكات المستلمة"), QStringLiteral("المصروفات"),
               QStringLiteral("80012"), QStringLiteral("7002"), QStringLiteral("2,500.50"), QStringLiteral("12,500.50"),
               foodName, QStringLiteral("1,234.50"), QStringLiteral("لجنة المشتريات")},
              {QStringLiteral("7001"), QStringLiteral("300.00"), QStringLiteral("99.00"), QStringLiteral("دار الرحمة")});

  // The homes' spending report lists the saved lines themselves.
  ClsReport spends;
  // A fresh object carries none of the settlement's conditions. With no year given, the 2025 line
  // is expected here, and only the other home's is left out.
  spends.SQLWhere = QStringLiteral(" and Dep_ID=2");
  spends.ShowSafeSpendHomeInfo();
  ExpectShown(ShownTexts(), {QStringLiteral("خضروات سبتمبر"), QStringLiteral("مصروف العام الماضي"), QStringLiteral("سعاد ابراهيم")},
              {QStringLiteral("دار اخرى")});
}

}  // namespace
}  // namespace fenvaro::custody
