// The deposits and conversions reports over documents the deposits and conversion screens
// saved on the demo database: each asked for with a filter lists the stored documents alone,
// and the deposits' totals are those of the deposits as the deposits screen shows them.
#include <QDate>

#include "../../reports/tests/ReportsFixture.h"
#include "Amounts.h"
#include "ClsReport.h"
#include "DepositWindows.h"
#include "FrmMoneyExchange.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "forms/Form.h"
#include "frmDeposits.h"

namespace fenvaro::deposits {
namespace {

using reports::ClsReport;

// The save is taken as done only when the last box says exactly this. A refused check or a
// database error shows another text, so comparing with it catches both.
const QString kSaved = QStringLiteral("لقد تمت عملية الحفظ بنجاح");

class DepositsReports : public reports::testing::ReportsFixture {
 protected:
  // The base set-up runs first, and the layouts and login values are then added on top of it. The
  // `core` values are namespace-level and outlive a fixture, so each test sets them again.
  void SetUp() override {
    ReportsFixture::SetUp();
    for (const char* name : {"DepositsRep.rpt", "ExchangeMoneyRep.rpt"}) AddShippedLayout(QString::fromUtf8(name));
    core::CurrentUserID = QStringLiteral("1");
    core::CurrentDepID = QStringLiteral("0");
    core::CurrentEmpID = QStringLiteral("0");
    core::CurrentSecLevel = QStringLiteral("1");
    RegisterDepositWindows();
  }
  // Gives an empty string while no box has been shown, so a save that says nothing fails the
  // comparison with `kSaved`.
  QString said() const { return answer_->Empty() ? QString() : answer_->Last().text; }

  // A deposit saved on the deposits screen with its first period.
  void SaveDeposit(const QString& code, long depositor, const QString& value, long bank, long branch, long account,
                   QDate start, QDate end) {
    auto& f = forms::Form::Instance<frmDeposits>();
    f.Show();
    // Puts the screen on a new record, so a second call adds another deposit and does not change
    // the one just saved.
    f.cmdNew_Click();
    f.txtDepositsCode.SetText(code);
    f.DCombDepositor.SetBoundText(QString::number(depositor));
    f.txtDepositValue.SetText(value);
    f.txtDepositPercentage.SetText(QStringLiteral("12"));
    f.txtDepositReturn.SetText(QStringLiteral("1,000"));
    f.OptAddToDeposit.SetValue(true);
    f.DCBankName.SetBoundText(QString::number(bank));
    f.DCombBankBranch.SetBoundText(QString::number(branch));
    f.DCBankAccount.SetBoundText(QString::number(account));
    f.DTStart.SetValue(start);
    f.DTEnd.SetValue(end);
    // Apply moves the two dates into the grid's empty first row. The save checks the periods in
    // the grid, not the date boxes, so without this step it would be refused for want of a start
    // date.
    f.cmdApply_Click();
    f.cmdSave_Click();
    // A fatal assertion leaves only this helper, and needs it to return void; the code tells which
    // deposit failed.
    ASSERT_EQ(said(), kSaved) << code.toStdString();
  }
};

TEST_F(DepositsReports, TheDepositsReportListsTheSavedDepositsWithTheTotalsTheScreenShows) {
  // The half pound tells this deposit from the demo's 100,000.00, and both numbers begin with 3 so
  // that one filter finds the pair.
  SaveDeposit(QStringLiteral("31"), 1, QStringLiteral("100,000.5"), 1, 1, 1, QDate(2026, 1, 4), QDate(2026, 12, 31));
  SaveDeposit(QStringLiteral("32"), 2, QStringLiteral("25,000"), 2, 3, 3, QDate(2026, 2, 15), QDate(2027, 2, 14));

  // In the first case the total is 100,000.50 + 25,000.00 = 125,000.50. In the second the broken
  // deposit of 50,000.00 is listed but not added, so 75,000.00 must not appear.
  const ShownCase cases[] = {
      {"by number", &ClsReport::ShowDepositsInfo, QStringLiteral(" Deposit_Code like '3%'"),
       {QStringLiteral("31"), QStringLiteral("32"), QStringLiteral("100,000.50"), QStringLiteral("25,000.00"),
        QStringLiteral("125,000.50"), QStringLiteral("04/01/2026"), QStringLiteral("يضاف على الوديعة"),
        QStringLiteral("بداية الوديعة"), QStringLiteral("بنك مصر"), QStringLiteral("5566778")},
       {QStringLiteral("100,000.00"), QStringLiteral("50,000.00")}},
      {"by bank and start", &ClsReport::ShowDepositsInfo,
       QStringLiteral(" Bank_Name like N'بنك مصر%' AND Trans_Date >= CONVERT(DATETIME,'2026-02-01')"),
       {QStringLiteral("32"), QStringLiteral("25,000.00"), QStringLiteral("كسر الوديعة"), QStringLiteral("50,000.00")},
       {QStringLiteral("100,000.50"), QStringLiteral("100,000.00"), QStringLiteral("75,000.00")}},
  };
  for (const ShownCase& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectShown(Shown(c.method, c.filter), c.shown, c.hidden);
  }

  // Every deposit as the deposits screen shows it, and the report of them all: the same
  // rows, and the sum of what the screen shows of those still held (the demo's second
  // deposit was broken: it is listed, and is no part of what is held).
  auto& screen = forms::Form::Instance<frmDeposits>();
  vb::Currency total;
  QStringList values;
  ado::Recordset ids;
  // The inner select takes the status of each deposit's newest period, the one with the highest
  // ID. It reads the stored status because the screen marks a period that has run out as closed
  // before any save stores it, which would make the sum depend on today's date.
  ids.Open(QStringLiteral("select d.Deposit_ID, (select t.Deposit_Status from tblDepositsTime t where t.DepositTime_ID = "
                          "(select max(x.DepositTime_ID) from tblDepositsTime x where x.Deposit_ID = d.Deposit_ID)) "
                          "from tblDeposits d order by d.Deposit_ID"),
           core::Conn);
  for (; !ids.Eof(); ids.MoveNext()) {
    screen.FindRec(ids.Fields(0).Value().toString().toLong());
    const auto shown = core::ReadAmount(screen.txtDepositValue.Text());
    ASSERT_TRUE(shown.has_value()) << screen.txtDepositValue.Text().toStdString();
    // Status 1 is a closed period. A first period stored without a status reads as empty text and
    // counts as held.
    if (ids.Fields(1).Value().toString() != QLatin1String("1")) total += *shown;
    values << core::GroupedAmount(*shown, 2);
  }
  // Two demo deposits and the two saved above; the count also keeps the loop below from passing
  // over an empty list.
  ASSERT_EQ(values.size(), 4);
  const QStringList texts = Shown(&ClsReport::ShowDepositsInfo, QStringLiteral(" Deposit_ID > 0"));
  for (const QString& v : values) EXPECT_TRUE(texts.contains(v)) << v.toStdString();
  EXPECT_TRUE(texts.contains(core::GroupedAmount(total, 2))) << "the total " << core::GroupedAmount(total, 2).toStdString();
  // A fixed figure, so that the screen and the report cannot agree on a wrong sum: 100,000 +
  // 100,000.50 + 25,000. Adding the broken 50,000 would give the 275,000.50 refused below.
  EXPECT_EQ(total, *vb::Currency::parse(QStringLiteral("225000.5")));
  EXPECT_FALSE(texts.contains(QStringLiteral("275,000.50")));
}

TEST_F(DepositsReports, TheConversionsReportListsTheSavedConversionAlone) {
  // The demo's euros at its second account: 5000 in, 1000 and 1500.5 converted.
  auto& f = forms::Form::Instance<FrmMoneyExchange>();
  f.Show();
  f.cmdNew_Click();
  ASSERT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
  // The number offered follows the two demo conversions, and the first filter below relies on it.
  EXPECT_EQ(f.txtCode.Text(), QStringLiteral("3"));
  f.DTPick.SetValue(QDate(2026, 7, 5));
  f.DCBankName.SetBoundText(QStringLiteral("1"));
  f.DCombBankBranch.SetBoundText(QStringLiteral("1"));
  f.DCBankAccount.SetBoundText(QStringLiteral("2"));
  f.DCombCurrency.SetBoundText(QStringLiteral("3"));
  // The balance is there once account and currency are chosen: 5,000 - 1,000 - 1,500.50 =
  // 2,499.50. The 499.50 converted next stays within it.
  EXPECT_EQ(f.txtRasied.Text(), QStringLiteral("2,499.50"));
  f.TxtValue.SetText(QStringLiteral("499.5"));
  f.TxtExchang.SetText(QStringLiteral("33.9"));
  f.txtNotes.SetText(QStringLiteral("تحويل باقى اليورو"));
  f.cmdSave_Click();
  ASSERT_EQ(said(), kSaved);

  // The converted value is 499.50 x 33.9 = 16,933.05. From June on, 1,500.50 at 34.1 gives
  // 51,167.05, and the two together make 68,100.10; the 1,000.00 conversion falls outside that
  // filter.
  const ShownCase cases[] = {
      {"by number", &ClsReport::ShowExchangeMoneyInfo, QStringLiteral(" Trans_Code like '3%'"),
       {QStringLiteral("3"), QStringLiteral("499.50"), QStringLiteral("33.9"), QStringLiteral("16,933.05"),
        QStringLiteral("تحويل باقى اليورو"), QStringLiteral("100200301"), QStringLiteral("فرع التحرير")},
       {QStringLiteral("1,000.00"), QStringLiteral("1,500.50")}},
      {"by currency and date", &ClsReport::ShowExchangeMoneyInfo,
       QStringLiteral(" Cur_Name like N'يورو%' AND Trans_Date >= CONVERT(DATETIME,'2026-06-01')"),
       {QStringLiteral("1,500.50"), QStringLiteral("499.50"), QStringLiteral("68,100.10")},
       {QStringLiteral("1,000.00"), QStringLiteral("33,600.00")}},
  };
  for (const ShownCase& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectShown(Shown(c.method, c.filter), c.shown, c.hidden);
  }
}

}  // namespace
}  // namespace fenvaro::deposits
