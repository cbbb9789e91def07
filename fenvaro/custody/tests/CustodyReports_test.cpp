// The custody reports over documents the custody screens saved on the demo database: the
// departments' spending permissions, the transfers between safes and each custody's advance
// and balance, each asked for with a filter.
#include <QDate>

#include "../../reports/tests/ReportsFixture.h"
#include "ClsReport.h"
#include "FrmMoneyTransfair.h"
#include "FrmPermisionSafeSpendDep.h"
#include "LoginState.h"
#include "forms/Form.h"

namespace fenvaro::custody {
namespace {

using reports::ClsReport;

// Saves documents through the custody screens and then reads them back through the reports, so one
// test covers both ends. The saves come first, since every filter in the case table picks out rows
// that must already be stored.
class CustodyReports : public reports::testing::ReportsFixture {
 protected:
  void SetUp() override {
    ReportsFixture::SetUp();
    for (const char* name : {"SafeSpendDepRep.rpt", "MoneyTransferRep.rpt", "PermenantLoanRep.rpt"})
      AddShippedLayout(QString::fromUtf8(name));
    // These values are shared by the whole program. The test opens its screens directly, with no
    // login step, so they are set here before any screen or report runs.
    core::CurrentUserID = QStringLiteral("1");
    core::CurrentDepID = QStringLiteral("0");
    core::CurrentEmpID = QStringLiteral("0");
    core::CurrentSecLevel = QStringLiteral("1");
  }
  // Looks the employee up by code, so the test relies on the demo's codes and not on its row ids.
  QString emp(const char* code) {
    return Scalar(QStringLiteral("select Emp_ID from tblEmployees where Emp_Code='%1'").arg(QString::fromLatin1(code)));
  }
  // Answers an empty text when no box was shown, so a silent save fails the comparison instead of
  // reading the last of no messages.
  QString said() const { return answer_->Empty() ? QString() : answer_->Last().text; }
};

TEST_F(CustodyReports, TheReportsListTheDocumentsTheScreensSaved) {
  auto& permission = forms::Form::Instance<FrmPermisionSafeSpendDep>();
  permission.Show();
  ASSERT_EQ(permission.TxtModFlag.Text(), QStringLiteral("N"));
  // The permission case below filters on Trans_Code '3', so it depends on this number.
  EXPECT_EQ(permission.txtCode.Text(), QStringLiteral("3")) << "after the demo's two permissions";
  permission.DCombHome.SetBoundText(QStringLiteral("1"));
  permission.DCEmp.SetBoundText(QStringLiteral("2"));
  permission.DCAccEmp.SetBoundText(emp("060212"));
  permission.DCMonyMang.SetBoundText(emp("060213"));
  permission.DCGenMang.SetBoundText(QStringLiteral("1"));
  permission.DCMsroofID.SetBoundText(Scalar(QStringLiteral("select min(Msroof_ID) from tblMsroofatType where MsroofType=0")));
  permission.Flex.SetTextMatrix(1, QStringLiteral("Value"), QStringLiteral("400.25"));
  permission.Flex.SetTextMatrix(1, QStringLiteral("Note"), QStringLiteral("طوابع بريد"));
  permission.cmdSave_Click();
  ASSERT_EQ(said(), QStringLiteral("لقد تمت عملية الحفظ بنجاح"));

  auto& transfer = forms::Form::Instance<FrmMoneyTransfair>();
  transfer.Show();
  transfer.cmdNew_Click();
  // Lies inside the transfers filter, which starts at 2026-06-01 and has no upper end.
  transfer.DTPick.SetValue(QDate(2026, 6, 10));
  transfer.DCDepFrom.SetBoundText(QStringLiteral("1"));
  transfer.DCDepFromEmp.SetBoundText(emp("060214"));
  transfer.DCDepTo.SetBoundText(QStringLiteral("3"));
  transfer.DCDepToEmp.SetBoundText(emp("060226"));
  transfer.TxtValue.SetText(QStringLiteral("500"));
  transfer.txtNotes.SetText(QStringLiteral("عهدة دار الرحمة"));
  transfer.cmdSave_Click();
  ASSERT_EQ(said(), QStringLiteral("لقد تمت عملية الحفظ بنجاح"));

  // Each case gives texts that must appear and texts that must not; the second list is what proves
  // that the filter was applied. The custody figures belong to the state after both saves, which
  // name department 1 as the paying side with 400.25 and 500.
  const ShownCase cases[] = {
      {"permissions", &ClsReport::ShowSafeSpendDepInfo, QStringLiteral(" Trans_Code = '3'"),
       {QStringLiteral("طوابع بريد"), QStringLiteral("400.25"), QStringLiteral("منى عبد الله")},
       {QStringLiteral("ورق وأحبار طباعة"), QStringLiteral("صيانة أجهزة التكييف")}},
      {"transfers", &ClsReport::ShowMoneyTransferInfo,
       QStringLiteral(" Trans_Date >= CONVERT(DATETIME,'2026-06-01')"),
       {QStringLiteral("عهدة دار الرحمة"), QStringLiteral("500.00"), QStringLiteral("رامى جلال"), QStringLiteral("وليد سعد")},
       {QStringLiteral("عهدة مصروفات دار الأمل")}},
      {"custody", &ClsReport::ShowPermenantLoanInfo, QStringLiteral(" Dep_ID = 1"),
       {QStringLiteral("الادارة الرئيسية"), QStringLiteral("20,000.00"), QStringLiteral("13,829.25")},
       {QStringLiteral("دار الامل")}},
  };
  for (const ShownCase& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectShown(Shown(c.method, c.filter), c.shown, c.hidden);
  }
}

}  // namespace
}  // namespace fenvaro::custody
