// The sponsor and donor report screens on two homes' sponsors and receipts: what each choice
// hands to the launcher, and which rows the report then finds.
#include <QDate>

#include "ClsReport.h"
#include "LoginState.h"
#include "OperationsReportsFixture.h"
#include "SponsorReportForms.h"
#include "forms/Keyboard.h"

namespace fenvaro::reportforms::testing {
namespace {

using Sponsors = OperationsReports;

// Homes 2 and 3 split the sponsors as 101, 102 and 103. Clearing the home drops the DepID test
// altogether instead of comparing with an empty value, so all three come back and the text keeps
// just the blank behind KfalaValue>0.
TEST_F(Sponsors, SponsorsDataAlwaysReadsSponsorsAndTheHomeChosen) {
  struct Case {
    const char* what;
    std::function<void(FrmRepDonatorKfalaData&)> choose;
    QString query;
    QString rows;
  };
  const Case cases[] = {
      {"the first home as loaded", [](FrmRepDonatorKfalaData&) {},
       QStringLiteral("select * from QryDonatorData  Where KfalaValue>0  and DepID=2"), QStringLiteral("101 102")},
      {"دار الرحمة", [](FrmRepDonatorKfalaData& f) { f.DCombHome.SetBoundText(QStringLiteral("3")); },
       QStringLiteral("select * from QryDonatorData  Where KfalaValue>0  and DepID=3"), QStringLiteral("103")},
      {"no home", [](FrmRepDonatorKfalaData& f) { f.DCombHome.SetText(QString()); },
       QStringLiteral("select * from QryDonatorData  Where KfalaValue>0 "), QStringLiteral("101 102 103")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& f = Fresh<FrmRepDonatorKfalaData>();
    c.choose(f);
    const QStringList q = Queries([&] { f.CmdShow.Press(); });
    // ASSERT leaves the test here when the press sent no query or several, so q[0] below is not
    // read from an empty list.
    ASSERT_EQ(q.size(), 1);
    EXPECT_EQ(q[0], c.query);
    // The report's own text has no ORDER BY, so one is added here. Without it the database may
    // return the rows in any order and the joined string could differ.
    EXPECT_EQ(Rows(q[0] + QStringLiteral(" order by Person_ID"), QStringLiteral("Person_ID")), c.rows);
    EXPECT_EQ(ReportWindows(), 1);
  }
}

// The login comes before the form is made, because the test sets nothing on the form itself: home
// 3 must already be chosen and locked when it opens. The fragment starts with "and", as it is put
// behind the report's own first condition.
TEST_F(Sponsors, AUserOfAHomeReportsOnHisHomeAlone) {
  loginAs(3, 3);
  auto& f = Fresh<FrmRepDonatorKfalaData>();
  EXPECT_FALSE(f.DCombHome.Enabled());
  EXPECT_EQ(f.DCombHome.Text(), QStringLiteral("دار الرحمة"));
  EXPECT_EQ(f.BuildRequest().sqlWhere, QStringLiteral("  and DepID=3"));
}

TEST_F(Sponsors, TheYearlyCollectionNeedsAYearOfDigits) {
  auto& f = Fresh<FrmRepKfalaYearly>();
  // An empty year and one of blanks count the same: no query is sent and the user is asked for the
  // year.
  for (const char* year : {"", "   "}) {
    f.txtYear.SetText(QString::fromUtf8(year));
    EXPECT_TRUE(Queries([&] { f.CmdShow.Press(); }).isEmpty());
    EXPECT_EQ(lastText(), kNoYear);
  }
  f.txtYear.SetText(QString());
  // Typing goes through the key handling, where the letter is dropped: 2, 0, a, 1, 0 leaves 2010.
  forms::keyboard::Type(f.txtYear, QStringLiteral("20a10"));
  EXPECT_EQ(f.txtYear.Text(), QStringLiteral("2010"));
  const QStringList q = Queries([&] { f.CmdShow.Press(); });
  ASSERT_EQ(q.size(), 1);
  EXPECT_EQ(q[0], QStringLiteral("select * from QryKfalaMonthYearly  Where DepID<>0  and DepID=2 and YearThseal=2010"));
  EXPECT_TRUE(steps.contains(QStringLiteral("title: تقرير الكفالات السنوى لعام 2010")));
  EXPECT_EQ(Rows(q[0] + QStringLiteral(" order by Person_ID"), QStringLiteral("Person_ID")), QStringLiteral("101 102"));
  f.DCombHome.SetText(QString());
  // value(0) gives an empty string if the press sent no query, where q[0] would read past the end.
  // Without a home there is one row more than the two of home 2.
  EXPECT_EQ(Rows(Queries([&] { f.CmdShow.Press(); }).value(0) + QStringLiteral(" order by Person_ID"),
                 QStringLiteral("TotalPaid")),
            QStringLiteral("200 150 200"));
}

// Only the months of the two dates count, not their days. 14 March to 2 June 2010 becomes
// '2010/03' to '2010/06', four months with both ends included, although the last one has barely
// begun.
TEST_F(Sponsors, TheTotalsCountMonthsAndTakeEveryMonthOfASpanAcrossTheYearsEnd) {
  auto& f = Fresh<frmRepKfalaTotal>();
  f.dtFrom.SetValue(QDate(2010, 3, 14));
  f.DTTo.SetValue(QDate(2010, 6, 2));
  QStringList q = Queries([&] { f.CmdShow.Press(); });
  ASSERT_EQ(q.size(), 1);
  // Style 111 writes yyyy/mm/dd, so seven characters keep the year and the month. With the year
  // first and the month in two digits, comparing the text gives the same order as comparing the
  // dates.
  EXPECT_EQ(q[0], QStringLiteral("SELECT  max(dayyear), Sum(SumOfkfalavalue_) AS SumOfkfalavalue, DepID, Dep_Name,"
                                 "Sum(SumOfMonthValue_) AS SumOfMonthValue  ,sum(SumOFPayied_) as SumOFPayied, "
                                 "Sum(SumOfRequest_) as SumOfRequest, Cur_Name From QryTotalRequest_ColectedKfala    "
                                 "where DepID<>0  and DepID=2 and CONVERT(VARCHAR(7), dayyear, 111) >='2010/03' and "
                                 "CONVERT(VARCHAR(7), dayyear, 111) <='2010/06' GROUP BY  DepID,Dep_Name,Cur_ID,Cur_Name "
                                 "order by DepID,Cur_ID "));
  EXPECT_TRUE(steps.contains(QStringLiteral("formula 1: 4")));
  EXPECT_TRUE(steps.contains(QStringLiteral("title: تقرير مجمع الكفالات عن الفترة 03/2010 : 06/2010")));
  EXPECT_EQ(Rows(q[0], QStringLiteral("DepID")), QStringLiteral("2"));
  EXPECT_EQ(Rows(q[0], QStringLiteral("SumOfMonthValue")), QStringLiteral("100"));

  // November to February: both homes, each month of both years.
  f.dtFrom.SetValue(QDate(2009, 11, 1));
  // The span crosses the year's end: '2009/11' still sorts before '2010/02'. The count is 12 for
  // the year, plus 2 minus 11, plus 1, which is 4 again.
  f.DTTo.SetValue(QDate(2010, 2, 28));
  f.DCombHome.SetText(QString());
  q = Queries([&] { f.CmdShow.Press(); });
  ASSERT_EQ(q.size(), 1);
  // No ordering is added here, since the query itself sorts by DepID and Cur_ID. The sums below
  // stand in the same order as these homes.
  EXPECT_EQ(Rows(q[0], QStringLiteral("DepID")), QStringLiteral("2 3"));
  EXPECT_EQ(Rows(q[0], QStringLiteral("SumOfMonthValue")), QStringLiteral("250 600"));
  EXPECT_TRUE(steps.contains(QStringLiteral("formula 1: 4")));

  // A span within one month counts 1, and an end one month before the start counts 0. BuildRequest
  // is asked directly, so no report is opened for these two.
  f.DTTo.SetValue(QDate(2009, 11, 30));
  EXPECT_EQ(f.BuildRequest().monthCount, 1);
  f.DTTo.SetValue(QDate(2009, 10, 30));
  EXPECT_EQ(f.BuildRequest().monthCount, 0);
}

TEST_F(Sponsors, ASponsorsAccountChecksItsChoicesAndLooksUpCodeAndName) {
  auto& f = Fresh<FrmRepDonatorAcc>();
  EXPECT_EQ(f.DCombDonatorName.ListCount(), 2) << "the sponsors of the first home";
  // Name to code, code to name.
  f.DCombDonatorName.SetBoundText(QStringLiteral("102"));
  EXPECT_EQ(f.txtDonatorCode.Text(), QStringLiteral("102"));
  forms::keyboard::Type(f.txtDonatorCode, QStringLiteral("1"));  // "1021": no donor, so no choice
  // An unknown code clears the chosen name but must leave the typed text alone. If clearing the
  // name emptied the code too, the user would lose his typing halfway through a longer code.
  EXPECT_EQ(f.DCombDonatorName.BoundText(), QString());
  EXPECT_EQ(f.DCombDonatorName.Text(), QString());
  EXPECT_EQ(f.txtDonatorCode.Text(), QStringLiteral("1021"));
  // The last digit is typed so that the lookup runs on the key that completes 103. That sponsor
  // exists, but the list holds just the two of home 2, so no name is chosen.
  f.txtDonatorCode.SetText(QStringLiteral("10"));
  forms::keyboard::Type(f.txtDonatorCode, QStringLiteral("3"));  // a sponsor of the other home
  EXPECT_EQ(f.DCombDonatorName.Text(), QString());

  struct Case {
    const char* what;
    std::function<void(FrmRepDonatorAcc&)> choose;
    QString message;
  };
  // In the year case the sponsor is missing as well, yet the message is about the year. This fixes
  // the order of the checks: the year is tested before the sponsor.
  const Case cases[] = {
      {"no home", [](FrmRepDonatorAcc& a) { a.DCombHome.SetText(QString()); }, kNoHome},
      {"no year", [](FrmRepDonatorAcc& a) { a.txtYear.SetText(QStringLiteral(" ")); }, kNoYear},
      {"another home's sponsor", [](FrmRepDonatorAcc&) {}, kNoSponsor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& a = Fresh<FrmRepDonatorAcc>();
    a.txtYear.SetText(QStringLiteral("2009"));
    a.txtDonatorCode.SetText(QStringLiteral("10"));
    forms::keyboard::Type(a.txtDonatorCode, QStringLiteral("3"));
    // The choice runs last, over a form already holding 2009 and the unmatched code 103, so
    // nothing set up above can undo it before the press.
    c.choose(a);
    EXPECT_TRUE(Queries([&] { a.CmdShow.Press(); }).isEmpty());
    EXPECT_EQ(lastText(), c.message);
  }

  auto& a = Fresh<FrmRepDonatorAcc>();
  a.txtYear.SetText(QStringLiteral("2009"));
  a.txtDonatorCode.SetText(QStringLiteral("10"));
  forms::keyboard::Type(a.txtDonatorCode, QStringLiteral("1"));
  EXPECT_EQ(a.DCombDonatorName.Text(), QStringLiteral("احمد سامى"));
  const QStringList q = Queries([&] { a.CmdShow.Press(); });
  ASSERT_EQ(q.size(), 1);
  EXPECT_EQ(q[0], QStringLiteral("select distinct * from Kfala_Months  Where Donation_Money<>0 and DepID<>0  and DepID=2 "
                                 "and YearThseal=2009 and Person_ID=101"));
  // Sorting by KfalaMonth while reading MonthNo lists the months paid for in calendar order.
  EXPECT_EQ(Rows(q[0] + QStringLiteral(" order by KfalaMonth"), QStringLiteral("MonthNo")), QStringLiteral("4 5 6"));
}

// Without a date the donors come from QryDonatorData. With one, the form first stores it in
// tblDateComp and then reads vwDonatorDataAfterdate, whose query text carries no date. The two
// steps belong together: a read without the write would go by an older date.
TEST_F(Sponsors, DonorsFromADateWriteTheDateWithTheirRead) {
  auto& f = Fresh<FrmRepDonatorData>();
  EXPECT_FALSE(f.dtDate.Value().isValid()) << "unticked at first";
  QStringList q = Queries([&] { f.CmdShow.Press(); });
  ASSERT_EQ(q.size(), 1);
  EXPECT_EQ(q[0], QStringLiteral("select * from QryDonatorData  Where KfalaValue=0   and DepID=2"));
  EXPECT_EQ(Rows(q[0], QStringLiteral("Person_ID")), QStringLiteral("105"));
  EXPECT_TRUE(scalar(QStringLiteral("select recdate from tblDateComp")).isNull()) << "unticked leaves the date";

  f.dtDate.SetValue(QDate(2010, 1, 1));
  // The home is cleared because the donor expected below, 104, belongs to home 3 and would be left
  // out under the first home.
  f.DCombHome.SetText(QString());
  q = Queries([&] { f.CmdShow.Press(); });
  ASSERT_EQ(q.size(), 1);
  EXPECT_EQ(q[0], QStringLiteral("select * from vwDonatorDataAfterdate  Where KfalaValue=0  "));
  EXPECT_EQ(scalar(QStringLiteral("select recdate from tblDateComp")).toDate(), QDate(2010, 1, 1));
  EXPECT_EQ(Rows(q[0], QStringLiteral("Person_ID")), QStringLiteral("104"));
  EXPECT_EQ(ReportWindows(), 2);

  // A date that cannot be written shows no report.
  exec(QStringLiteral("create trigger NoDate before update on tblDateComp begin select raise(abort, 'no'); end"));
  // The trigger makes the update of tblDateComp fail. The press must then stop before the read, so
  // the window count stays at the 2 of the earlier presses.
  f.dtDate.SetValue(QDate(2009, 1, 1));
  EXPECT_TRUE(Queries([&] { f.CmdShow.Press(); }).isEmpty());
  EXPECT_EQ(lastText(), reports::kParameterFailedMessage);
  EXPECT_EQ(ReportWindows(), 2);
  // In SQLite an abort undoes the failed statement but leaves a surrounding transaction open, so
  // the form has to end it itself.
  EXPECT_FALSE(conn().InTransaction());
}

}  // namespace
}  // namespace fenvaro::reportforms::testing

namespace fenvaro::reportforms::testing {
namespace {

TEST_F(Sponsors, EnterWalksOnAndEscClosesTheScreensThatTakeThem) {
  auto& f = Fresh<FrmRepKfalaYearly>();
  f.txtYear.SetFocus();
  forms::keyboard::Press(f.txtYear, Qt::Key_Return);
  EXPECT_FALSE(f.txtYear.HasFocus()) << "Enter moves to the next control";
  // The key is sent straight to the year box, which no longer has the focus after Enter.
  forms::keyboard::Press(f.txtYear, Qt::Key_Escape);
  // Events still waiting from the close are run first, so that Find is asked about the state after
  // it. The reference f is not used again from here on.
  QCoreApplication::processEvents();
  EXPECT_EQ(forms::Form::Find<FrmRepKfalaYearly>(), nullptr) << "Esc runs the exit button";
  // A report's request window without an exit button closes on Esc too, from a list box.
  auto& t = Fresh<frmRepKfalaTotal>();
  forms::keyboard::Press(t.DCombHome, Qt::Key_Escape);
  QCoreApplication::processEvents();
  EXPECT_EQ(forms::Form::Find<frmRepKfalaTotal>(), nullptr);
}

}  // namespace
}  // namespace fenvaro::reportforms::testing
