// The journal summed per account and year through the layouts the program ships: the revenues
// and expenses of the year's entries, one account's movements as a cost centre, the year's
// incomes and outcomes by class of account, the year's trial balance and its balance sheet.
#include "ClsReport.h"
#include "ReportsFixture.h"

namespace fenvaro::reports::testing {
namespace {

class LedgerYearReportsTest : public ReportsFixture {
 protected:
  // Fiscal years as calendar years (from 1 January). In 2010: an opening entry (cash 1000 against the creditors), a revenue entry (cash 500
  // from the administration's cash revenue) and an expense entry (200 of its expenses paid
  // in cash); in 2009 a revenue entry of 70.
  void SetUp() override {
    ReportsFixture::SetUp();
    for (const char* name : {"RptEradatMsrofat.rpt", "RptMovmentCenter.rpt", "EradatMsrofatRep.rpt",
                             "RevissionBalance.rpt", "BalanceRep.rpt"})
      AddShippedLayout(QString::fromUtf8(name));
    Exec(QStringLiteral("update TblYearAccount set YearStart = '2010-01-01'"));
    expense_ = Scalar(QStringLiteral("select AccMsrof_ID from tblDepartment where Dep_ID=1"));
    AddEntry(9801, 16, 2, QStringLiteral("2010-01-01"), QStringLiteral("010201"), QStringLiteral("0201"), 1000);
    AddEntry(9802, 13, 0, QStringLiteral("2010-03-01"), QStringLiteral("010201"), QStringLiteral("4101"), 500);
    AddEntry(9803, 13, 1, QStringLiteral("2010-04-01"), expense_, QStringLiteral("010201"), 200);
    AddEntry(9804, 13, 0, QStringLiteral("2009-06-01"), QStringLiteral("010201"), QStringLiteral("4101"), 70);
  }

  void AddEntry(int id, int kind, int moneyType, const QString& date, const QString& debit, const QString& credit,
                double amount) {
    Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, DailyCode, Trans_Date, Trans_Type, "
                        "MoneyType) values (%1, '%1', '%1', '%2', %3, %4)").arg(id).arg(date).arg(kind).arg(moneyType));
    Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money) "
                        "select %1, Acc_ID, 1, %2 from tblAccounts where Acc_Code='%3' union all "
                        "select %1, Acc_ID, 0, %2 from tblAccounts where Acc_Code='%4'")
             .arg(id).arg(amount).arg(debit, credit));
  }

  QString expense_;
};

TEST_F(LedgerYearReportsTest, EachYearlyReportSumsTheYearsLinesOfItsOwnAccountsOrEntries) {
  const QString year2010 = QStringLiteral(" AND TransDate >= CONVERT(int,'2010') AND  TransDate <= CONVERT(int,'2010')");
  const QString expenseName = Scalar(QStringLiteral("select Acc_Name from tblAccounts where Acc_Code='%1'").arg(expense_));
  using Case = ShownCase;
  const Case cases[] = {
      {"revenues and expenses", &ClsReport::ShowEradatMsrofat, year2010,
       {QStringLiteral("الإيرادات"), QStringLiteral("4101"), QStringLiteral("500.00"), QStringLiteral("المصروفات"),
        expenseName, QStringLiteral("200.00")},
       {QStringLiteral("70.00"), QStringLiteral("1,000.00"), QStringLiteral("الخزينة الرئيسية")}},
      {"the cash account as a cost centre", &ClsReport::ShowAccountCenter,
       QStringLiteral(" and Acc_Code ='10201'") + year2010 +
           QStringLiteral(" AND (CrossedInto IS NULL OR CrossedInto = CASE WHEN TransDate > 2010 THEN 1 ELSE 0 END)"),
       {QStringLiteral("الخزينة الرئيسية"), QStringLiteral("أرصدة افتتاحية"), QStringLiteral("1,000.00"),
        QStringLiteral("1,500.00"), QStringLiteral("200.00"), QStringLiteral("1,300.00")},
       {QStringLiteral("70.00"), QStringLiteral("4101")}},
      {"incomes and outcomes of 2010", &ClsReport::ShowIncomesOutcomesInfo, QStringLiteral(" YDate = 2010"),
       {QStringLiteral("الإيرادات"), QStringLiteral("500.00"), QStringLiteral("المصروفات"), expenseName,
        QStringLiteral("200.00")},
       {QStringLiteral("70.00"), QStringLiteral("الخزينة الرئيسية"), QStringLiteral("1,000.00")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectShown(Shown(c.method, c.filter), c.shown, c.hidden);
  }
}

TEST_F(LedgerYearReportsTest, TheTrialBalanceOfAYearListsEveryAccountMovedAndBalancesOnBothSides) {
  const QStringList texts = Shown(&ClsReport::ShowRevisionBalanceInfo, QStringLiteral(" AccntYear = 2010"));
  for (const char* s : {"010201", "0201", "4101", "1,300.00"}) EXPECT_TRUE(texts.contains(QString::fromUtf8(s))) << s;
  EXPECT_TRUE(texts.contains(expense_));
  EXPECT_FALSE(texts.contains(QStringLiteral("70.00")));  // 2009's revenue
  // Debit and credit 1700 each; the balances 1500 each (cash 1300 and expenses 200 against
  // the creditors 1000 and the revenue 500); each total once: the report of one year prints
  // the year's totals, not the same figures again as the report's.
  EXPECT_EQ(texts.count(QStringLiteral("1,700.00")), 2);
  EXPECT_EQ(texts.count(QStringLiteral("1,500.00")), 3);  // the cash's debit besides
}

TEST_F(LedgerYearReportsTest, TheBalanceSheetCountsTheYearFromItsOpeningAndMeetsOnBothSides) {
  const QString expenseName = Scalar(QStringLiteral("select Acc_Name from tblAccounts where Acc_Code='%1'").arg(expense_));
  QStringList texts = Shown(&ClsReport::ShowBalanceInfo, QStringLiteral(" YDate = 2010"));
  // The year's opening entry and its movements: cash 1000 + 500 - 200; the creditors 1000
  // and the year's surplus 500 - 200 against it. 2009's revenue is in 2010's opening, or in none.
  EXPECT_EQ(texts.count(QStringLiteral("1,300.00")), 3);  // the cash and each side's total
  EXPECT_FALSE(texts.contains(QStringLiteral("1,370.00")));
  for (const char* s : {"الأصول", "الخصوم", "1,000.00", "300.00", "فائض الإيرادات على المصروفات"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(s))) << s;
  EXPECT_FALSE(texts.contains(QStringLiteral("4101")));
  EXPECT_FALSE(texts.contains(expenseName));

  texts = Shown(&ClsReport::ShowBalanceInfo, QStringLiteral(" YDate = 2009"));
  EXPECT_EQ(texts.count(QStringLiteral("70.00")), 4);
  EXPECT_FALSE(texts.contains(QStringLiteral("1,000.00")));
}

}  // namespace
}  // namespace fenvaro::reports::testing
