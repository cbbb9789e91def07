// The income reports through the layouts the program ships: the departments' income safe and
// their other incomes, grouped and summed per department; the money-gathering receipts per
// licence and the licences with what each collected; the visits counted and summed per home;
// the donations summed per home and activity; one month's incomes compared over the years;
// and each of them with amounts in several currencies.
#include <db/database.h>

#include <QDate>
#include <functional>

#include "ClsReport.h"
#include "ReportsFixture.h"

namespace fenvaro::reports::testing {
namespace {

// Writes receipts with known amounts into the test database, prints an income report through
// ClsReport and looks for hand-computed sums among the texts of the page. SetUp clears the demo's
// incomes of kinds 1, 3 and 4 and adds an activity, two donors and a customer; AddReceipt then
// writes a header, a money line and a receiver row that refer to them. Checks name both figures
// that must appear and figures that would appear if a wrong receipt were added in or two receipts
// were left unmerged. CurrencyReportsTest builds on this fixture with amounts in three currencies.
class IncomeReportsTest : public ReportsFixture {
 protected:
  void SetUp() override {
    ReportsFixture::SetUp();
    for (const char* name : {"EradDepRep.rpt", "OtherIncomeRep.rpt", "GatheringLicenseRep.rpt", "MoneyLicenseRep.rpt",
                             "VisitingCountRep.rpt", "VisitingCountRepDetails.rpt", "RepEradatTypeSum.rpt", "MonthCompRep.rpt"})
      AddShippedLayout(QString::fromUtf8(name));
    // The demo's own incomes would join every department's sums.
    Exec(QStringLiteral("delete from tblTransHeaders where Trans_Type in (1, 3, 4)"));
    // AddReceipt puts activity 9501 on its money lines, so this row must exist for the reports to
    // find the activity's name.
    Exec(QStringLiteral("insert into tblDonations (Don_ID, Don_Name) values (9501, N'بناء مسجد')"));
    Exec(QStringLiteral("insert into tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator, DepID) values "
                        "(9502, '951', N'وليد المتبرع', 1, 2), (9503, '952', N'رانيا المتبرعة', 1, 2)"));
    // A customer (IsClient) and not a donor: the receipts of kind 3, the other incomes, are
    // written in this name.
    Exec(QStringLiteral("insert into tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsClient) "
                        "values (9504, '953', N'شركة الضياء', 1)"));
  }

  // A receipt of a kind with its one money line and its receiver (employee 2) and manager
  // (employee 1); more = further header columns and their values.
  void AddReceipt(int id, int kind, const QString& code, int department, int person, double amount,
                  const QString& date = QStringLiteral("2010-05-03"), const QString& more = {},
                  const QString& line = {}) {
    // The text before the bar is a list of column names and the text after it the matching list of
    // SQL values, so "IsVisit|1" ends the statement with ", IsVisit" and ", 1". An empty argument
    // adds nothing. The values go into the SQL as they stand: strings must bring their own quotes,
    // and a value must not contain a bar, since the rest of it would be cut off.
    const QStringList extra = more.split(u'|');
    // Successive arg calls fill the lowest marker still open, so their order has to follow the
    // numbers: extra columns, id, code and date together, kind, department, person, extra values.
    // The extra values come last, which keeps a percent sign in them from being taken for a
    // marker.
    Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID, "
                        "Person_ID%1) values (%2, '%3', '%4', %5, %6, %7%8)")
             .arg(more.isEmpty() ? QString() : QStringLiteral(", ") + extra.value(0))
             .arg(id).arg(code, date).arg(kind).arg(department).arg(person)
             .arg(more.isEmpty() ? QString() : QStringLiteral(", ") + extra.value(1)));
    // Same form as the header's extra columns, but for the money line: "MoneyGat_License_ID,
    // Payment_Type_ID|9621, 1" ties the line to licence 9621.
    const QStringList lineExtra = line.split(u'|');
    // The line's own currency is fixed at 1; a receipt in other money gets it through the header's
    // extra columns. The amount is written with arg's default of six significant digits, which
    // holds for the amounts used here, but 1234567 would come out rounded and in exponent form.
    Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Donation_Aim_ID, "
                        "Currency_Type_ID%1) values (%2, %3, 9501, 1%4)")
             .arg(line.isEmpty() ? QString() : QStringLiteral(", ") + lineExtra.value(0))
             .arg(id).arg(amount)
             .arg(line.isEmpty() ? QString() : QStringLiteral(", ") + lineExtra.value(1)));
    Exec(QStringLiteral("insert into tblDetailsDest (Trans_Header_ID, Dest_Employee_ID, Dest_Manager_ID) "
                        "values (%1, 2, 1)").arg(id));
  }
};

// Two incomes of department 1 (100 + 50.50 = 150.50) and one of department 2 (30.00) give a report
// total of 180.50. The second case narrows the report to department 1, so 180.50 must vanish along
// with receipt 13.
TEST_F(IncomeReportsTest, TheIncomeSafeSumsEachDepartmentsIncomesAndLeavesOtherKindsOut) {
  AddReceipt(9601, 1, QStringLiteral("11"), 1, 9502, 100);
  AddReceipt(9602, 1, QStringLiteral("12"), 1, 9503, 50.5);
  AddReceipt(9603, 1, QStringLiteral("13"), 2, 9502, 30);
  // The odd amount 999 makes a leak easy to see: neither 999.00 nor the customer's name may turn
  // up in the safe's report.
  AddReceipt(9604, 3, QStringLiteral("14"), 1, 9504, 999);  // another income: not the safe's
  struct Case {
    QString filter;
    QStringList shown;
    // Compared like the shown texts, as whole texts of the page and not as parts of longer ones.
    QStringList hidden;
  };
  // The code prefix 06010 takes in both departments, while 060101 with the name leaves the main
  // administration alone. Both are written as the condition text that ClsReport receives.
  const Case cases[] = {
      {QStringLiteral(" Dep_Code Like '06010%'"),
       {QStringLiteral("150.50"), QStringLiteral("30.00"), QStringLiteral("180.50"), QStringLiteral("بناء مسجد"),
        QStringLiteral("منى عبد الله"), QStringLiteral("احمد محمود"), QStringLiteral("الادارة الرئيسية"),
        QStringLiteral("دار الامل")},
       {QStringLiteral("999.00"), QStringLiteral("شركة الضياء")}},
      {QStringLiteral(" Dep_Code Like '060101%' AND Dep_Name Like N'الادارة%'"),
       {QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("150.50")},
       {QStringLiteral("13"), QStringLiteral("30.00"), QStringLiteral("180.50")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter.toStdString());
    const QStringList texts = Shown(&ClsReport::ShowIncomeSafeInfo, c.filter);
    ExpectShown(texts, c.shown, c.hidden);
  }
}

// The two receipts of customer 9504 make 1200 + 300 = 1,500.00. The filter is on the customer's
// name, so the donor's receipt of 45 is kept out by its name as well as by its kind.
TEST_F(IncomeReportsTest, OtherIncomesListTheirCustomersByDepartmentWithTheirTotals) {
  AddReceipt(9611, 3, QStringLiteral("7"), 1, 9504, 1200, QStringLiteral("2010-05-03"), QStringLiteral("Notes_Money|N'إيجار قاعة'"));
  AddReceipt(9612, 3, QStringLiteral("8"), 1, 9504, 300);
  AddReceipt(9613, 1, QStringLiteral("9"), 1, 9502, 45);  // a department income: not another income
  const QStringList texts = Shown(&ClsReport::ShowOtherIncomeInfo, QStringLiteral(" Person_Name Like N'شركة الض%'"));
  // 953 is the customer's code, and the hall rent is the note that the first receipt brought in
  // through its extra header column. The last two names are the receiver and the manager that
  // AddReceipt writes for its receipts.
  for (const char* s : {"شركة الضياء", "953", "إيجار قاعة", "1,200.00", "1,500.00", "منى عبد الله", "احمد محمود"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(s))) << s;
  EXPECT_FALSE(texts.contains(QStringLiteral("45.00")));
  // The report of one department prints its total once, not again as the report's.
  EXPECT_EQ(texts.count(QStringLiteral("1,500.00")), 1);
}

TEST_F(IncomeReportsTest, MoneyGatheringReceiptsAreGroupedUnderTheirLicenceWithinThePeriod) {
  // Licence 17 gets no receipt at all. It is there for the second report, which has to list a
  // licence even when nothing was collected under it.
  Exec(QStringLiteral("insert into tblMoneyLicense (Lic_ID, Lic_Code, Lic_Date_From, Lic_Date_To) values "
                      "(9621, '15', '2010-01-01', '2010-12-31'), (9622, '16', '2010-01-01', '2010-12-31'), "
                      "(9623, '17', '2011-01-01', '2011-12-31')"));
  AddReceipt(9631, 4, QStringLiteral("101"), 2, 9502, 70, QStringLiteral("2010-03-01"), {},
             QStringLiteral("MoneyGat_License_ID, Payment_Type_ID|9621, 1"));
  // Payment type 2 comes with a cheque number and a bank, type 1 without them; the page is
  // expected to show the two kinds by name, with the cheque's details.
  AddReceipt(9632, 4, QStringLiteral("102"), 2, 9503, 80, QStringLiteral("2010-04-01"), {},
             QStringLiteral("MoneyGat_License_ID, Payment_Type_ID, Cheq_No, Bank_Name|9621, 2, '4455', N'بنك القاهرة'"));
  AddReceipt(9633, 4, QStringLiteral("103"), 2, 9502, 90, QStringLiteral("2011-02-01"), {},
             QStringLiteral("MoneyGat_License_ID, Payment_Type_ID|9621, 1"));  // after the period
  AddReceipt(9634, 4, QStringLiteral("104"), 2, 9502, 60, QStringLiteral("2010-03-01"), {},
             QStringLiteral("MoneyGat_License_ID, Payment_Type_ID|9622, 1"));  // another licence
  // Licence 15 has three receipts, but 103 is dated February 2011, so the period leaves 70 + 80 =
  // 150.00. Receipt 104 falls within the period and is kept out by its licence alone.
  QStringList texts = Shown(&ClsReport::ShowMoneyGatheringInfo,
                            QStringLiteral(" Lic_Code LIKE '15%' AND Manager LIKE N'احمد%' AND Trans_Date >= "
                                           "CONVERT(DATETIME,'2010-01-01') AND  Trans_Date <= CONVERT(DATETIME,'2010-12-31')"));
  for (const char* s : {"15", "101", "102", "نقدى", "شيك", "4455", "بنك القاهرة", "150.00", "وليد المتبرع",
                        "رانيا المتبرعة", "01/01/2010", "31/12/2010"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(s))) << s;
  for (const char* s : {"103", "104", "90.00", "60.00"}) EXPECT_FALSE(texts.contains(QString::fromUtf8(s))) << s;

  // The licences themselves: what each one collected, all years together.
  texts = Shown(&ClsReport::ShowMoneyLicenseInfo, QStringLiteral("Lic_ID >= 9621 AND Lic_ID <= 9623"));
  // Without a period the 2011 receipt counts too: 70 + 80 + 90 = 240.00 for licence 15, 60.00 for
  // licence 16 and 300.00 together, from three receipts and four in all. The date 31/12/2011
  // belongs to licence 17, which proves that the empty licence is listed.
  for (const char* s : {"15", "16", "17", "240.00", "60.00", "300.00", "3", "4", "31/12/2011"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(s))) << s;
}

// Receipts of one donor on one day in one home make a single visit. Home 2 therefore has two
// visits worth 125 + 300 = 425.00, home 3 has one worth 55.00, and the report ends with three
// visits and 480.00.
TEST_F(IncomeReportsTest, VisitsAreCountedAndSummedPerHomeAndListedByDonorAndDay) {
  // Home 2: two receipts from one donor on one day on a visit (one visit), a sponsorship
  // on another day on a visit, and one by a delegate; home 3: one visit.
  AddReceipt(9641, 0, QStringLiteral("201"), 2, 9502, 100, QStringLiteral("2010-05-03"), QStringLiteral("IsVisit|1"));
  AddReceipt(9642, 0, QStringLiteral("202"), 2, 9502, 25, QStringLiteral("2010-05-03"), QStringLiteral("IsVisit|1"));
  // A sponsorship (kind 20) keeps its amount on the header and has no money line, so AddReceipt
  // cannot write it. The home is given both as Dest_ID and as Dep_ID.
  Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID, Dep_ID, "
                      "Person_ID, Donation_Money, IsVisit) values (9643, '203', '2010-05-09', 20, 2, 2, 9503, 300, 1)"));
  // Not a visit. If it were counted, home 2 would show 465.00 in place of 425.00, which is why
  // 465.00 is among the hidden figures.
  AddReceipt(9644, 0, QStringLiteral("204"), 2, 9503, 40, QStringLiteral("2010-05-10"), QStringLiteral("IsVisit|0"));
  AddReceipt(9645, 1, QStringLiteral("205"), 3, 9502, 55, QStringLiteral("2010-05-11"), QStringLiteral("IsVisit|1"));
  // Style 111 writes a date as yyyy/mm/dd, where text order is also date order, so comparing
  // strings gives the right period. The clause starts with "and" because it continues a condition,
  // and the cases put their own clauses in front of it.
  const QString period = QStringLiteral(" and convert(varchar,Trans_Date,111) >= '2010/05/01' and "
                                        "convert(varchar,Trans_Date,111) <='2010/05/31'");
  using Case = ShownCase;
  // 100.00 is hidden in the two visit cases because it must be merged with the same day's 25.00
  // into 125.00. The last case turns the test on IsVisit round, so the delegate's 40.00 is shown
  // and the visits disappear.
  const Case cases[] = {
      {"visits per home", &ClsReport::ShowVisitingInfo, period,
       {QStringLiteral("دار الامل"), QStringLiteral("425.00"), QStringLiteral("2"), QStringLiteral("دار الرحمة"),
        QStringLiteral("55.00"), QStringLiteral("480.00"), QStringLiteral("3"), QStringLiteral("وليد المتبرع"),
        QStringLiteral("125.00"), QStringLiteral("300.00")},
       {QStringLiteral("465.00"), QStringLiteral("100.00"), QStringLiteral("40.00")}},
      {"one home by name", &ClsReport::ShowVisitingInfo, QStringLiteral(" and Dep_Name = N'دار الامل'") + period,
       {QStringLiteral("دار الامل"), QStringLiteral("425.00")},
       {QStringLiteral("دار الرحمة"), QStringLiteral("480.00")}},
      {"visits by donor and day", &ClsReport::ShowVisitingInfoDetails, QStringLiteral(" and IsVisit=1") + period,
       {QStringLiteral("وليد المتبرع"), QStringLiteral("125.00"), QStringLiteral("03/05/2010"),
        QStringLiteral("رانيا المتبرعة"), QStringLiteral("300.00"), QStringLiteral("55.00")},
       {QStringLiteral("40.00"), QStringLiteral("100.00")}},
      {"the delegates' receipts", &ClsReport::ShowVisitingInfoDetails, QStringLiteral(" and IsVisit<>1") + period,
       {QStringLiteral("رانيا المتبرعة"), QStringLiteral("40.00")},
       {QStringLiteral("وليد المتبرع"), QStringLiteral("300.00")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClsReport r;
    r.SQLWhere = c.filter;
    // Set before the report runs. The caption must reach the page unchanged, double space
    // included, since it is looked up as a whole text.
    r.RepDate = QStringLiteral("عن الفترة من 01/05/2010  الى الفترة 31/05/2010");
    (r.*c.method)();
    const QStringList texts = ShownTexts();
    // An empty page ends the whole test here, later cases included, and the message prints what
    // was answered instead of a page.
    ASSERT_FALSE(texts.isEmpty()) << answer_->Texts().join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(r.RepDate));
    ExpectShown(texts, c.shown, c.hidden);
  }
}

// Home 2 has 100 + 50 = 150.00 for the mosque and 30.00 for the second activity, together 180.00.
// Home 3 has 20.00 and 7.50, together 27.50. The pounds add up to 207.50 from five receipts, while
// the 12.25 in currency 2 stays a sum of its own.
TEST_F(IncomeReportsTest, DonationsAreSummedPerHomeAndActivityWithinThePeriod) {
  Exec(QStringLiteral("insert into tblDonations (Don_ID, Don_Name) values (9505, N'كسوة الأيتام')"));
  AddReceipt(9651, 0, QStringLiteral("301"), 2, 9502, 100);
  AddReceipt(9652, 0, QStringLiteral("302"), 2, 9503, 50);
  AddReceipt(9653, 0, QStringLiteral("303"), 2, 9502, 30, QStringLiteral("2010-05-04"));
  // AddReceipt fixes the activity at 9501, so a receipt for another one is written first and then
  // changed.
  Exec(QStringLiteral("update tblTransDetailsMoney set Donation_Aim_ID=9505 where Trans_Header_ID=9653"));
  AddReceipt(9654, 1, QStringLiteral("304"), 3, 9502, 20);
  // Were this 2011 receipt taken in, home 2 would show 250.00 in place of 180.00; both 70.00 and
  // 250.00 are checked to be absent.
  AddReceipt(9655, 0, QStringLiteral("305"), 2, 9502, 70, QStringLiteral("2011-01-02"));  // after the period
  AddReceipt(9656, 3, QStringLiteral("306"), 2, 9504, 999);                               // not a donation
  AddReceipt(9657, 0, QStringLiteral("307"), 2, 9503, 12.25, QStringLiteral("2010-05-05"), QStringLiteral("Currency_Type_ID|2"));
  AddReceipt(9658, 0, QStringLiteral("308"), 3, 9503, 7.5, QStringLiteral("2010-05-06"));
  // A donation without an activity must not drop out of the report: it keeps a row with its 7.50
  // and counts in the home's 27.50.
  Exec(QStringLiteral("update tblTransDetailsMoney set Donation_Aim_ID=NULL where Trans_Header_ID=9658"));
  ClsReport r;
  // SQLWhere carries a complete statement here, the one that db::activitySumsSql builds from the
  // conditions and the two dates. CurrencyReportsTest hands the same report a bare condition
  // instead, so ShowEradatTypeSum has to cope with both forms.
  r.SQLWhere = db::activitySumsSql(QStringLiteral("dest_id<>0 "), QDate(2010, 1, 1), QDate(2010, 12, 31));
  r.repTitle = QStringLiteral("عن الفترة من 01/01/2010  الى الفترة 31/12/2010");
  r.ShowEradatTypeSum();
  const QStringList texts = ShownTexts();
  ASSERT_FALSE(texts.isEmpty()) << answer_->Texts().join(u'|').toStdString();

  EXPECT_TRUE(texts.contains(r.repTitle));
  for (const char* s : {"دار الامل", "بناء مسجد", "150.00", "كسوة الأيتام", "30.00", "180.00", "دار الرحمة", "20.00",
                        "12.25", "7.50", "27.50", "207.50", "5"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(s))) << s;
  for (const char* s : {"100.00", "70.00", "999.00", "250.00"}) EXPECT_FALSE(texts.contains(QString::fromUtf8(s))) << s;
}

// May 2010 of home 2 holds one amount of each of three kinds, 100 + 300 + 60 = 460.00, and May
// 2009 holds 40.00, which makes 500.00 over both years. The June receipt and the one of home 3
// differ from these in a single respect each, so a lost condition shows up as 77.00 or 88.00.
TEST_F(IncomeReportsTest, TheYearlyComparisonSetsOneMonthOfEachYearSideBySideByKindOfIncome) {
  AddReceipt(9661, 0, QStringLiteral("401"), 2, 9502, 100, QStringLiteral("2010-05-03"));
  Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID, Dep_ID, "
                      "Person_ID, Donation_Money) values (9662, '402', '2010-05-09', 20, 2, 2, 9503, 300)"));
  AddReceipt(9663, 4, QStringLiteral("403"), 2, 9502, 60, QStringLiteral("2010-05-20"));
  AddReceipt(9664, 0, QStringLiteral("404"), 2, 9503, 40, QStringLiteral("2009-05-10"));
  AddReceipt(9665, 0, QStringLiteral("405"), 2, 9503, 77, QStringLiteral("2010-06-01"));  // another month
  AddReceipt(9666, 0, QStringLiteral("406"), 3, 9503, 88, QStringLiteral("2010-05-01"));  // another home
  const QStringList texts = Shown(&ClsReport::ShowYearlyComparisonInfo,
                                  QStringLiteral(" Dep_Code LIKE '060102%' AND MonthNum = 5 And RecYear >= 2009 "
                                                 "And RecYear <= 2010"));
  for (const char* s : {"دار الامل", "2009", "2010", "40.00", "100.00", "300.00", "60.00", "460.00", "500.00"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(s))) << s;
  for (const char* s : {"77.00", "88.00", "دار الرحمة"}) EXPECT_FALSE(texts.contains(QString::fromUtf8(s))) << s;
}

}  // namespace
}  // namespace fenvaro::reports::testing

namespace fenvaro::reports::testing {
namespace {

// One home's May receipts in three currencies, taken on visits: pounds on two days
// (16,000.50 and 752.25), dollars chosen on a home receipt's header, euros on a department
// income's money line; and a pound income of June, not on a visit.
class CurrencyReportsTest : public IncomeReportsTest {
 protected:
  // The inherited SetUp has to run first: the rows below use its activity 9501 and its donors, and
  // the income safe's case sets no period, so the demo's incomes of kind 1 would join its sums if
  // they had not been deleted.
  void SetUp() override {
    IncomeReportsTest::SetUp();
    AddShippedLayout(QStringLiteral("EradDarRep.rpt"));
    // The two pound receipts say currency 1 on the header and 12 on the line. Both numbers must
    // end up in one sum, 16,000.50 + 752.25 = 16,752.75.
    Add(9701, 0, "2010-05-03", 9502, 16000.50, "1", "12", 1);
    Add(9702, 0, "2010-05-04", 9503, 752.25, "1", "12", 1);
    // Here header and line disagree, and the header's currency 2 decides: the reports must show
    // this amount in dollars.
    Add(9703, 0, "2010-05-05", 9502, 2500.25, "2", "12", 1);
    // With no currency on the header, the line's currency 3 counts, so the amount is in euros.
    Add(9704, 1, "2010-05-06", 9503, 2000.75, "NULL", "3", 1);
    Add(9705, 1, "2010-06-07", 9503, 100, "NULL", "12", 0);
  }
  // The currencies are passed as SQL text so that "NULL" can be written as a real null. Unlike
  // AddReceipt, no receiver or manager row is written, and the home is fixed at 2.
  void Add(int id, int kind, const char* date, int person, double amount, const char* headerCurrency,
           const char* lineCurrency, int visit) {
    Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID, Person_ID, "
                        "IsVisit, Currency_Type_ID) values (%1, '%1', '%2', %3, 2, %4, %5, %6)")
             .arg(id).arg(QString::fromUtf8(date)).arg(kind).arg(person).arg(visit).arg(QString::fromUtf8(headerCurrency)));
    // Two fixed decimals keep the piastres exact in the statement, whatever the size of the
    // amount.
    Exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Donation_Aim_ID, Currency_Type_ID) "
                      "values (%1, %2, 9501, %3)").arg(id).arg(amount, 0, 'f', 2).arg(QString::fromUtf8(lineCurrency)));
  }
};

// Where an amount stands within a few texts of its currency's name on the page.
bool Beside(const QStringList& texts, const QString& currency, const QString& amount) {
  // Looks up to three texts before and after the amount, cut off at both ends of the list: for an
  // amount at position 5 of seven texts, positions 2 to 6 are searched. An amount can stand on the
  // page more than once, so the search goes on to the next place when the currency is not near
  // this one.
  for (qsizetype i = 0; i < texts.size(); ++i)
    if (texts[i] == amount)
      for (qsizetype j = std::max<qsizetype>(0, i - 3); j <= std::min(texts.size() - 1, i + 3); ++j)
        if (texts[j] == currency) return true;
  return false;
}

TEST_F(CurrencyReportsTest, EachCurrencyIsSummedApartWithItsNameAndNeverAddedToAnother) {
  const QString pounds = QStringLiteral("جنيه مصرى"), dollars = QStringLiteral("دولار أمريكى"), euros = QStringLiteral("يورو");
  // Currency 12's name is read from the table because it may not appear on a page: its amounts are
  // to be printed under the name of currency 1.
  const QString pounds12 = Scalar(QStringLiteral("select Cur_Name from tblCurrencies where Cur_ID=12"));
  const QString may = QStringLiteral(" and Trans_Date >= CONVERT(DATETIME,'2010-05-01') and "
                                     "Trans_Date <= CONVERT(DATETIME,'2010-05-31')");
  struct Case {
    const char* what;
    // A function and not a method pointer, because ShowEradDarInfo takes arguments while the other
    // reports take none.
    std::function<void(ClsReport&)> run;
    QString filter;
    std::vector<std::pair<QString, QString>> sums;  // currency, its sum
    // For instance 21,253.75 is pounds, dollars and euros together, 19,253.00 is pounds and
    // dollars, and 18,500.75 is the 16,000.50 pounds and 2,500.25 dollars of one donor.
    QStringList mixed;                               // figures of different money added together
  };
  // The income safe covers kind 1 alone and gets no period here, so its figures differ from the
  // others: the euros of May and the 100.00 pounds of June, whose wrong sum would be 2,100.75.
  const Case cases[] = {
      {"visits per home", [](ClsReport& r) { r.ShowVisitingInfo(); }, may,
       {{pounds, "16,752.75"}, {dollars, "2,500.25"}, {euros, "2,000.75"}}, {"21,253.75", "19,253.00"}},
      {"visits by donor and day", [](ClsReport& r) { r.ShowVisitingInfoDetails(); }, " and IsVisit=1" + may,
       {{pounds, "16,752.75"}, {dollars, "2,500.25"}, {euros, "2,000.75"}}, {"21,253.75", "18,500.75"}},
      {"donations by activity", [](ClsReport& r) { r.ShowEradatTypeSum(); }, may,
       {{pounds, "16,752.75"}, {dollars, "2,500.25"}, {euros, "2,000.75"}}, {"21,253.75"}},
      {"yearly comparison", [](ClsReport& r) { r.ShowYearlyComparisonInfo(); },
       " Dep_Code LIKE '060102%' AND MonthNum = 5 And RecYear >= 2010 And RecYear <= 2010",
       {{pounds, "16,752.75"}, {dollars, "2,500.25"}, {euros, "2,000.75"}}, {"21,253.75", "19,253.00"}},
      {"income safe", [](ClsReport& r) { r.ShowIncomeSafeInfo(); }, " Dep_Code Like '060102%'",
       {{euros, "2,000.75"}, {pounds, "100.00"}}, {"2,100.75"}},
      {"home incomes", [](ClsReport& r) { r.ShowEradDarInfo(0, false); }, " dep_ID=2" + may,
       {{pounds, "16,752.75"}, {dollars, "2,500.25"}, {euros, "2,000.75"}}, {"21,253.75"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClsReport r;
    r.SQLWhere = c.filter;
    c.run(r);
    const QStringList texts = ShownTexts();
    ASSERT_FALSE(texts.isEmpty()) << answer_->Texts().join(u'|').toStdString();
    // Finding the sum alone would not show that it was printed under the right currency, so the
    // name has to stand near it.
    for (const auto& [currency, sum] : c.sums)
      EXPECT_TRUE(Beside(texts, currency, sum)) << sum.toStdString() << "\n" << texts.join(u'|').toStdString();
    for (const QString& m : c.mixed) EXPECT_FALSE(texts.contains(m)) << m.toStdString();
    // The cash-donation pound is the pound, never a currency of its own.
    EXPECT_FALSE(texts.contains(pounds12));
  }
}

}  // namespace
}  // namespace fenvaro::reports::testing
