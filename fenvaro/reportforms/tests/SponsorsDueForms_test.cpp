// The sponsors who owe a month and the months collected: the search text each choice
// builds, the rows the grid then shows, and the print that hands the same search over.
#include <QDate>
#include <QTableWidget>
#include <algorithm>

#include "ClsReport.h"
#include "OperationsReportsFixture.h"
#include "SponsorsDueForms.h"
#include "forms/Keyboard.h"

namespace fenvaro::reportforms::testing {
namespace {

using SponsorsDue = OperationsReports;

// Row 0 holds the headings, so reading starts at 1 and a grid without results gives an empty
// string. Sorting goes by character code and is meant for searches that promise no order of rows.
// The values are joined with blanks, so a name of two words cannot be told from two values.
QString Column(const forms::FlexGrid& grid, const char* key, bool sorted = false) {
  QStringList values;
  for (int r = 1; r < grid.Rows(); ++r) values << grid.TextMatrix(r, QString::fromUtf8(key));
  if (sorted) std::sort(values.begin(), values.end());
  return values.join(u' ');
}

// The search for a month picked as 15 March 2010. It drops whoever paid 03/2010, whoever was
// recorded after the first of that month and whoever has no last month paid. The cut-off keeps the
// day picked: nine months before 15 March 2010 is 15 June 2009.
const QString kDueStart = QStringLiteral(
    " SELECT * From QryDonatorData where person_id not in(select person_Id from QryDonMonthKfala   where "
    "MonthYear='03/2010') and convert(smalldatetime,RecordDate)<='2010-03-01' and LastMonthPaied is not null and "
    "convert(smalldatetime,LastMonthPaied)>'2009-06-15' ");

TEST_F(SponsorsDue, TheSponsorsWhoOweAMonthByHomePlaceAndAddress) {
  struct Case {
    const char* what;
    std::function<void(FrmRepHomeIncom&)> choose;
    QString filter;  // behind the month's tests
    QString names;
  };
  // The address is trimmed and its apostrophe doubled, so " O'Neil " becomes O''Neil and does not
  // end the SQL string early. Nobody lives there, hence the empty names: that case is about the
  // query still running.
  const Case cases[] = {
      {"the first home", [](FrmRepHomeIncom&) {}, QStringLiteral(" and DepID =2"), QStringLiteral("منى فؤاد")},
      {"every home", [](FrmRepHomeIncom& f) { f.DCombHome.SetText(QString()); }, QString(),
       QStringLiteral("كريم عادل منى فؤاد")},
      {"a governorate and its district",
       [](FrmRepHomeIncom& f) {
         // The first home is chosen when the form opens, so it has to be cleared or its DepID test
         // would join the two place tests.
         f.DCombHome.SetText(QString());
         f.DCGovern.SetBoundText(QStringLiteral("901"));
         f.DCCity.SetBoundText(QStringLiteral("902"));
       },
       QStringLiteral(" and ParentPlace_ID =901 and City_ID =902"), QStringLiteral("كريم عادل")},
      {"an address with an apostrophe",
       [](FrmRepHomeIncom& f) { f.TxtAddress.SetText(QStringLiteral(" O'Neil ")); },
       QStringLiteral(" and DepID =2 and Address like N'%O''Neil%'"), QString()},
      {"part of an address", [](FrmRepHomeIncom& f) { f.TxtAddress.SetText(QStringLiteral("الدقى")); },
       QStringLiteral(" and DepID =2 and Address like N'%الدقى%'"), QStringLiteral("منى فؤاد")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& f = Fresh<FrmRepHomeIncom>();
    f.DTLastMonth.SetValue(QDate(2010, 3, 15));
    c.choose(f);
    EXPECT_EQ(f.BuildQuery(), kDueStart + c.filter);
    // The click is called directly for its result. If the search fails the test stops here, before
    // the grid is read.
    ASSERT_TRUE(f.CmdFind_Click());
    EXPECT_EQ(Column(f.Flex, "Person_Name", true), c.names);
  }
}

TEST_F(SponsorsDue, TheMonthIsAskedForAndNineMonthsBackCutOff) {
  auto& f = Fresh<FrmRepHomeIncom>();
  EXPECT_FALSE(f.DTLastMonth.Value().isValid());
  // Finding and printing both need the month: either button alone must ask for it and send no
  // query.
  for (auto* button : {&f.CmdFind, &f.CmdShow}) {
    EXPECT_TRUE(Queries([&] { button->Press(); }).isEmpty());
    EXPECT_EQ(lastText(), kNoMonth);
  }
  EXPECT_EQ(ReportWindows(), 0);

  // In November only the sponsor who paid after February is still counted.
  f.DCombHome.SetText(QString());
  // Nine months before 15 November 2010 is 15 February 2010. Sponsor 101 last paid for 1 March and
  // stays in, while 102 and 103 last paid for 1 January and fall out.
  f.DTLastMonth.SetValue(QDate(2010, 11, 15));
  EXPECT_TRUE(f.BuildQuery().contains(QStringLiteral("convert(smalldatetime,LastMonthPaied)>'2010-02-15'")));
  ASSERT_TRUE(f.CmdFind_Click());
  // Two rows are the headings and one sponsor. The cells below are read from row 1, so the test
  // stops if it is not there.
  ASSERT_EQ(f.Flex.Rows(), 2);
  EXPECT_EQ(f.Flex.TextMatrix(1, QStringLiteral("Person_Name")), QStringLiteral("احمد سامى"));
  EXPECT_EQ(f.Flex.TextMatrix(1, QStringLiteral("Ser")), QStringLiteral("1"));
  EXPECT_EQ(f.Flex.TextMatrix(1, QStringLiteral("DepName")), QStringLiteral("دار الامل"));
  EXPECT_EQ(f.Flex.TextMatrix(1, QStringLiteral("CityName")), QStringLiteral("شبرا"));
  EXPECT_EQ(f.Flex.TextMatrix(1, QStringLiteral("LastMonthPaied")), QStringLiteral("2010/03/01"));
  EXPECT_EQ(f.Flex.TextMatrix(1, QStringLiteral("KfalaValue")), QStringLiteral("100"));

  // The print hands the whole search over, whatever rows are selected.
  f.Flex.table()->selectAll();
  // The label counts the selected rows, here the single sponsor. The query below is still the full
  // search text, so the selection does not narrow the print.
  EXPECT_EQ(f.lblSelected.Caption(), QStringLiteral("1"));
  const QStringList q = Queries([&] { f.CmdShow.Press(); });
  ASSERT_EQ(q.size(), 1);
  EXPECT_EQ(q[0], f.BuildQuery());
  EXPECT_EQ(ReportWindows(), 1);
}

// A donor's last month paid is the latest month of any of his sponsorship receipts, whichever
// home took them; a receipt of another kind or a sponsorship without months gives none.
TEST_F(SponsorsDue, TheLastMonthPaidIsTheLatestOfTheDonorsSponsorshipsInEveryHome) {
  // The receipts go in before the months that refer to them by TransHead_ID. Donor 104 gets April
  // through home 2, and January and February through his own home 3, so the latest month comes
  // from the other home. Receipt 208 has no month rows.
  for (const char* sql : {
           // 104 (home 3) sponsors at home 2 too; 105 has a sponsorship receipt with no month.
           "insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Person_ID, Dest_ID, Dep_ID, "
           "Donation_Money, Dest_Employee_ID, BookNo, IsVisit, Currency_Type_ID) values "
           "(206, '1091', '2010-05-02', 20, 104, 2, 2, 100, 3, '12', 0, 1), "
           "(207, '2091', '2010-02-02', 20, 104, 3, 3, 100, 5, '21', 0, 1), "
           "(208, '1092', '2010-05-03', 20, 105, 2, 2, 100, 3, '12', 0, 1)",
           "insert into tblTransKfalaMonthDetails (TransHead_ID, KfalaMonth) values "
           "(206, '2010-04-01'), (207, '2010-01-01'), (207, '2010-02-01')",
       })
    conn().Execute(QString::fromUtf8(sql));
  const QString months = Rows(QStringLiteral("select Person_ID, LastMonthPaied from QryDonatorData order by Person_ID"),
                              QStringLiteral("LastMonthPaied"));
  // Donor 105 has no last month, which leaves an empty piece behind the last blank. split keeps
  // it, so the list has five entries and shows that his value is really empty.
  EXPECT_EQ(months.split(u' '), QStringList({QStringLiteral("2010-03-01"), QStringLiteral("2010-01-01"),
                                             QStringLiteral("2010-01-01"), QStringLiteral("2010-04-01"), QString()}));

  // March 2010: 104 paid it nowhere, his last month (April, at the other home) is recent.
  struct Case {
    int home;
    QString names;
  };
  // Home 3 now lists 104 beside 103, as April 2010 lies after the cut-off of 15 June 2009. His
  // receipt at home 2 does not make him a sponsor of that home, and 105 stays out there for want
  // of a last month.
  for (const Case& c : {Case{3, QStringLiteral("كريم عادل هالة سعيد")}, Case{2, QStringLiteral("منى فؤاد")}}) {
    SCOPED_TRACE(c.home);
    auto& f = Fresh<FrmRepHomeIncom>();
    f.DCombHome.SetBoundText(QString::number(c.home));
    f.DTLastMonth.SetValue(QDate(2010, 3, 15));
    ASSERT_TRUE(f.CmdFind_Click());
    EXPECT_EQ(Column(f.Flex, "Person_Name", true), c.names);
  }
}

TEST_F(SponsorsDue, TheMonthsCollectedByEachChoice) {
  struct Case {
    const char* what;
    std::function<void(FrmRepDonIncome&)> choose;
    QString filter;
    QString codes;  // the receipts of the rows, sorted
  };
  // A receipt has one row for each month it covers, so its code repeats: 1001 stands for three
  // months. Months are compared as text without a leading zero, '3/2010', unlike the '03/2010' of
  // the search for sponsors who owe. A new sponsorship needs month and year to match, or the same
  // month of another year would count.
  const Case cases[] = {
      {"the first home", [](FrmRepDonIncome&) {}, QStringLiteral(" and Dep_ID =2"),
       QStringLiteral("1001 1001 1001 1002 1002 1003")},
      {"دار الرحمة", [](FrmRepDonIncome& f) { f.DCombHome.SetBoundText(QStringLiteral("3")); },
       QStringLiteral(" and Dep_ID =3"), QStringLiteral("2001 2001 2002")},
      {"a name typed", [](FrmRepDonIncome& f) { forms::keyboard::Type(f.TxtPersonName, QStringLiteral("سا1مى")); },
       QStringLiteral(" and Dep_ID =2 and Person_Name like N'%سامى%'"), QStringLiteral("1001 1001 1001 1002 1002")},
      {"the month collected", [](FrmRepDonIncome& f) { f.DTPick.SetValue(QDate(2010, 3, 9)); },
       QStringLiteral(" and Dep_ID =2 and  TransDateNo ='3/2010'"), QStringLiteral("1002 1002")},
      {"the month paid, every home",
       [](FrmRepDonIncome& f) {
         // Receipt 1003 is of home 2 and 2002 of home 3, so both appear only with the home
         // cleared.
         f.DCombHome.SetText(QString());
         f.DTLastMonth.SetValue(QDate(2010, 1, 1));
       },
       QStringLiteral(" and KfalaMonthNo ='1/2010'"), QStringLiteral("1003 2002")},
      {"the status", [](FrmRepDonIncome& f) { f.DCombDonationAim.SetBoundText(QStringLiteral("50")); },
       QStringLiteral(" and Dep_ID =2 and Donation_Aim_ID =50"), QStringLiteral("1001 1001 1001 1003")},
      {"the receiver", [](FrmRepDonIncome& f) { f.DCombReciever.SetBoundText(QStringLiteral("4")); },
       QStringLiteral(" and Dep_ID =2 and Dest_Employee_ID =4"), QStringLiteral("1002 1002")},
      {"new sponsorships", [](FrmRepDonIncome& f) { f.ChkNewKfala.SetValue(forms::vbChecked); },
       QStringLiteral(" and Dep_ID =2 and month(RecordDate) =month(Trans_Date) and year(RecordDate) =year(Trans_Date)"),
       QStringLiteral("1003")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& f = Fresh<FrmRepDonIncome>();
    c.choose(f);
    // The print button also runs the search: the grid is read below without a click on the find
    // button.
    const QStringList q = Queries([&] { f.CmdShow.Press(); });
    EXPECT_EQ(f.Filter(), c.filter);
    EXPECT_EQ(Column(f.Flex, "Trans_Code", true), c.codes);
    ASSERT_EQ(q.size(), 1);
    // Person_ID<>0 gives the WHERE a first condition, so that every filter can start with "and".
    EXPECT_EQ(q[0], QStringLiteral("select * from QryDonatorMonthes  Where Person_ID<>0  ") + c.filter);
  }
}

TEST_F(SponsorsDue, TheCollectionIsOrderedAsChosenAndKeepsTheLastOrdering) {
  auto& f = Fresh<FrmRepDonIncome>();
  f.DCombHome.SetText(QString());
  QStringList q = Queries([&] { f.CmdShow.Press(); });
  EXPECT_EQ(f.Filter(), QString());
  ASSERT_EQ(q.size(), 1);
  EXPECT_EQ(q[0], QStringLiteral("select * from QryDonatorMonthes ")) << "no filter, no WHERE";
  // The headings and nine month rows: six of home 2 and three of home 3.
  EXPECT_EQ(f.Flex.Rows(), 10);

  f.cmbArrange.SetListIndex(1);
  q = Queries([&] { f.CmdShow.Press(); });
  ASSERT_EQ(q.size(), 1);
  // The ordering is part of the filter, so choosing one is enough to bring the WHERE back although
  // no condition was picked.
  EXPECT_EQ(q[0], QStringLiteral("select * from QryDonatorMonthes  Where Person_ID<>0   Order By Person_Name"));
  // A name here has two words, so the first two words of the joined column are the name in the
  // first row.
  EXPECT_EQ(Column(f.Flex, "Person_Name").section(u' ', 0, 1), QStringLiteral("احمد سامى"));
  f.cmbArrange.SetListIndex(2);
  f.CmdFind_Click();
  EXPECT_EQ(Column(f.Flex, "Trans_Code"), QStringLiteral("1001 1001 1001 1002 1002 1003 2001 2001 2002"));
  // An index of -1 means nothing is chosen. The form then keeps the ordering by receipt code from
  // the search before, rather than dropping it.
  f.cmbArrange.SetListIndex(-1);
  f.CmdFind_Click();
  EXPECT_EQ(f.Filter(), QStringLiteral(" Order By trans_Code"));
  // The running number starts at 1 below the headings, so the last of the nine rows carries 9.
  EXPECT_EQ(f.Flex.TextMatrix(9, QStringLiteral("Ser")), QStringLiteral("9"));
  EXPECT_EQ(f.Flex.TextMatrix(1, QStringLiteral("Trans_Date")), QStringLiteral("2009/06/05"));
  EXPECT_EQ(f.Flex.TextMatrix(1, QStringLiteral("KfalaValue")), QStringLiteral("100"));
}

}  // namespace
}  // namespace fenvaro::reportforms::testing
