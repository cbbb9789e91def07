// The visit and call report screens on two homes' receipts and calls: the filter each
// choice builds, the texts handed over, and the rows the report finds.
#include <QDate>

#include "CallsVisitsForms.h"
#include "ClsReport.h"
#include "OperationsReportsFixture.h"
#include "ado/recordset.h"

namespace fenvaro::reportforms::testing {
namespace {

using CallsVisits = OperationsReports;

// A default QDate is invalid, which stands here for a picker with no date, so the period adds no
// clause.
void NoDates(forms::DTPicker& from, forms::DTPicker& to) {
  from.SetValue(QDate());
  to.SetValue(QDate());
}

// The expected query is compared character for character, double blanks included. It is cut in two
// because the filter goes inside the subquery, before its GROUP BY.
const QString kVisits = QStringLiteral(
    "select v.isvisit,v.donationmoney,1 as Visits,'' as trans_date,v.Dep_ID,v.Dep_Name,v.person_Name,c.Cur_Name from "
    "(select min(isvisit) as isvisit,sum(Donation_Money) as donationmoney,Dep_ID,min(Dep_Name) as Dep_Name,"
    "person_Name,Trans_Date,Cur_ID  from VwVisitSums ");
// Grouping by currency keeps sums in different currencies apart. The left join keeps a sum even
// when its currency has no row in tblCurrencies.
const QString kVisitsGroup = QStringLiteral(
    " group by Dep_ID,person_Name,Trans_Date,Cur_ID ) v left join tblCurrencies c on c.Cur_ID = v.Cur_ID"
    " order by v.Dep_ID,v.Trans_Date,v.person_Name,v.Cur_ID");
// The detailed screen reads another view and also groups by isvisit, so visits and other receipts
// never share a row.
const QString kDetails = QStringLiteral(
    "select isvisit,sum(SumDonationMoney)as donationmoney,trans_date,Dep_ID,Dep_Name,person_Name,Cur_Name  from "
    "VwSumDonationManyVisit ");
const QString kDetailsGroup = QStringLiteral(" group by Dep_ID,Dep_Name,person_Name,isvisit,trans_date,Cur_Name ");

// Each case makes its choices on a fresh screen, presses the button, compares the captured query,
// then runs that query and checks its rows, the page and the windows opened.
TEST_F(CallsVisits, TheVisitsByHomeNameAndPeriod) {
  // The doubled quote stores a single apostrophe in the name. This home has no receipts, so its
  // case also covers a report that finds nothing.
  exec(QStringLiteral("insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type, DarType) values "
                      "(4, '4', N'دار ق''باء', 2, 0)"));
  struct Case {
    const char* what;
    bool details;
    std::function<void(VisitReportForm&)> choose;
    QString filter;
    QString amounts;  // donationmoney of the rows (a donor's visit of a day in the summary), sorted
    QString caption = {};
    QStringList shown = {};  // on the report's page: each home's visits and sum, then the totals
  };
  // The first case adds up across its own figures: 4 and 3 visits make 7, and 700 and 1,100 make
  // 1,800, which is also the sum of the seven amounts.
  const Case cases[] = {
      {"nothing chosen: every receipt", false, [](VisitReportForm& f) { NoDates(f.DTPickFrom, f.DTPickTo); }, QString(),
       QStringLiteral("150 200 200 300 400 50 500"), QString(),
       {QStringLiteral("دار الامل"), QStringLiteral("4"), QStringLiteral("700.00"), QStringLiteral("دار الرحمة"),
        QStringLiteral("3"), QStringLiteral("1,100.00"), QStringLiteral("7"), QStringLiteral("1,800.00")}},
      {"a home: its visits", false,
       [](VisitReportForm& f) {
         NoDates(f.DTPickFrom, f.DTPickTo);
         // The home is chosen by its Dep_ID, but the filter expected below names it by Dep_Name.
         f.DCombHome.SetBoundText(QStringLiteral("2"));
       },
       QStringLiteral(" and Dep_Name = N'دار الامل'"), QStringLiteral("300 50"), QString(),
       {QStringLiteral("2"), QStringLiteral("350.00")}},
      {"a period", false,
       [](VisitReportForm& f) {
         // Style 111 writes dates as yyyy/mm/dd, so comparing them as text follows the calendar,
         // and the time of day drops out at both ends.
         f.DTPickFrom.SetValue(QDate(2010, 1, 1));
         f.DTPickTo.SetValue(QDate(2010, 3, 31));
       },
       QStringLiteral(" and convert(varchar,Trans_Date,111) >= '2010/01/01' and convert(varchar,Trans_Date,111) <='2010/03/31'"),
       QStringLiteral("50"), QStringLiteral("عن الفترة من 01/01/2010  الى الفترة 31/03/2010")},
      {"a delegate's receipts at دار الرحمة", true,
       [](VisitReportForm& f) {
         NoDates(f.DTPickFrom, f.DTPickTo);
         // Ticking this box turns the detailed screen's IsVisit=1 into IsVisit<>1, so the same
         // home shows its 200 and 500 rather than its visits.
         f.chkmndob.SetValue(forms::vbChecked);
         f.DCombHome.SetBoundText(QStringLiteral("3"));
       },
       QStringLiteral(" and IsVisit<>1 and Dep_Name = N'دار الرحمة'"), QStringLiteral("200 500")},
      {"visits in detail", true, [](VisitReportForm& f) { NoDates(f.DTPickFrom, f.DTPickTo); }, QStringLiteral(" and IsVisit=1"),
       QStringLiteral("300 400 50")},
      {"a name with an apostrophe", true,
       [](VisitReportForm& f) {
         NoDates(f.DTPickFrom, f.DTPickTo);
         // The apostrophe must come out doubled in the filter, or it would end the SQL literal
         // early.
         f.DCombHome.SetBoundText(QStringLiteral("4"));
       },
       QStringLiteral(" and IsVisit=1 and Dep_Name = N'دار ق''باء'"), QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The two screens are different classes, so both are cast to their shared base to give the
    // conditional one type.
    VisitReportForm& f = c.details ? static_cast<VisitReportForm&>(Fresh<frmRepVisitingDetails>())
                                   : static_cast<VisitReportForm&>(Fresh<frmRepVisiting>());
    EXPECT_EQ(f.DCombHome.Text(), QString()) << "nothing chosen at first";
    c.choose(f);
    const QStringList q = Queries([&] { f.cmdShowIncomeRep.Press(); });
    // An ASSERT, because q[0] is read next and would not exist if the button had run no query.
    ASSERT_EQ(q.size(), 1);
    // The summary has no WHERE at all when nothing is chosen. Any choice brings in isvisit=1 as
    // well, which is why home 2 shows 350.00 here but 700.00 in the unfiltered case. The detailed
    // screen has its WHERE every time.
    const QString expected = c.details ? kDetails + QStringLiteral(" Where Dep_ID>0 ") + c.filter + kDetailsGroup
                             : c.filter.isEmpty()
                                 ? kVisits + kVisitsGroup
                                 : kVisits + QStringLiteral(" Where Dep_ID>0 and isvisit=1 ") + c.filter + kVisitsGroup;
    EXPECT_EQ(q[0], expected);
    QStringList amounts = Rows(q[0], QStringLiteral("donationmoney")).split(u' ', Qt::SkipEmptyParts);
    // The amounts are strings, so they sort as text: 50 comes after 400 and before 500.
    amounts.sort();
    EXPECT_EQ(amounts.join(u' '), c.amounts);
    if (!c.amounts.isEmpty()) {
      EXPECT_TRUE(steps.contains(QStringLiteral("formula 1: ") + c.caption));
    }
    const QStringList texts = ShownTexts();
    // Each text must match a whole text on the page; where it stands is not checked.
    for (const QString& t : c.shown) EXPECT_TRUE(texts.contains(t)) << t.toStdString() << " in " << texts.join(u'|').toStdString();
    // With no rows, no report window may open, and the user gets the no-data message instead.
    EXPECT_EQ(ReportWindows(), c.amounts.isEmpty() ? 0 : 1);
    if (c.amounts.isEmpty()) {
      EXPECT_EQ(lastText(), reports::kNoDataMessage);
    }
  }
}

// Nothing is chosen on these screens: the home's condition has to come from the login alone, so
// the login must come before the screens are made.
TEST_F(CallsVisits, AUserOfAHomeGetsHisHomeOnEveryCallAndVisitScreen) {
  loginAs(3, 3);
  auto& v = Fresh<frmRepVisitingDetails>();
  EXPECT_FALSE(v.DCombHome.Enabled());
  EXPECT_TRUE(v.BuildRequest().sqlWhere.contains(QStringLiteral(" and Dep_Name = N'دار الرحمة'")));
  auto& p = Fresh<frmRepProducts>();
  EXPECT_TRUE(p.BuildRequest().sqlWhere.contains(QStringLiteral(" and tblCaller_Details.Dep_ID=3")));
  auto& s = Fresh<frmRepEtsalComming>();
  // The whole filter can be compared here because the call log starts without dates. The products
  // screen starts on today's date, so only its home clause is looked for.
  EXPECT_EQ(s.BuildRequest().sqlWhere, QStringLiteral(" and dep_id=3"));
}

// A count reads home:key=count, so "2:1=2" means two calls at home 2 for aim 1.
TEST_F(CallsVisits, TheCallsCountedPerAimAndPerWayOfKnowing) {
  struct Case {
    const char* what;
    bool products;
    std::function<void(CallCountForm&)> choose;
    QString filter;
    QString counts;  // home:key=count
    QString title = {};
  };
  // These screens start on the first home, number 2. A case meant for every home has to empty the
  // home box itself.
  const Case cases[] = {
      {"the first home's aims", true, [](CallCountForm& f) { NoDates(f.DTPickFrom, f.DTPickTo); },
       QStringLiteral("tblCaller_Details.Dep_ID<>0  and tblCaller_Details.Dep_ID=2"), QStringLiteral("2:1=2 2:2=1")},
      {"one aim of a day, every home", true,
       [](CallCountForm& f) {
         f.DCombHome.SetText(QString());
         f.List.SetBoundText(QStringLiteral("1"));
         // The same day at both ends still covers that day, since the filter compares dates
         // without their time.
         f.DTPickFrom.SetValue(QDate(2010, 3, 5));
         f.DTPickTo.SetValue(QDate(2010, 3, 5));
       },
       QStringLiteral("tblCaller_Details.Dep_ID<>0  and tblCaller_Details.Product_ID=1 and convert(varchar,Call_Time,111) >= "
                      "'2010/03/05' and convert(varchar,Call_Time,111) <='2010/03/05'"),
       QStringLiteral("2:1=2"), QStringLiteral("عن الفترة من 05/03/2010  الى الفترة 05/03/2010")},
      {"one way of knowing, every home", false,
       [](CallCountForm& f) {
         NoDates(f.DTPickFrom, f.DTPickTo);
         f.DCombHome.SetText(QString());
         f.List.SetBoundText(QStringLiteral("902"));
       },
       QStringLiteral("tblCaller_Details.Dep_ID<>0  and tblCaller_Details.KnownMethod_ID=902"), QStringLiteral("2:902=1 3:902=2")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CallCountForm& f = c.products ? static_cast<CallCountForm&>(Fresh<frmRepProducts>())
                                  : static_cast<CallCountForm&>(Fresh<frmRepKnowningMethod>());
    EXPECT_EQ(f.List.Text(), QString());
    EXPECT_TRUE(f.DTPickFrom.Value().isValid()) << "today at first";
    c.choose(f);
    const QStringList q = Queries([&] { f.CmdShow.Press(); });
    ASSERT_EQ(q.size(), 1);
    // Only the WHERE part is pinned. The filter runs straight into GROUP BY with no blank between
    // them.
    EXPECT_TRUE(q[0].contains(QStringLiteral(" Where ") + c.filter + QStringLiteral("GROUP BY"))) << q[0].toStdString();
    const QString key = c.products ? QStringLiteral("Product_ID") : QStringLiteral("KnownMethod_ID");
    ado::Recordset rs;
    // The captured query becomes a subquery, with each row turned into one string. The order is
    // set here so that the joined counts come out the same on each run.
    rs.Open(QStringLiteral("select Dep_ID || ':' || %1 || '=' || CountCaller_ID as x from (%2) q order by Dep_ID, %1")
                .arg(key, q[0]),
            conn());
    QStringList counts;
    for (; !rs.Eof(); rs.MoveNext()) counts << rs.Fields(0).Value().toString();
    EXPECT_EQ(counts.join(u' '), c.counts);
    EXPECT_TRUE(steps.contains(QStringLiteral("title: ") + c.title));
  }
}

// The To day is kept whole by comparing with the start of the next day: To 5 March gives Call_Time
// < 6 March, so a call late that evening is still counted.
TEST_F(CallsVisits, TheCallsLogTakesTheWholeToDay) {
  struct Case {
    const char* what;
    bool outgoing;
    std::function<void(CallLogForm&)> choose;
    QString query;
    QString callers;
  };
  // The first case touches nothing, so it shows the log's starting state: home 2 and no dates.
  // Emptying the home box removes the whole WHERE, the caller_id test included.
  const Case cases[] = {
      {"the first home", true, [](CallLogForm&) {},
       QStringLiteral("select * from vwEtsalatSending   Where caller_id is not null   and dep_id=2"), QStringLiteral("1 2")},
      {"one day", true,
       [](CallLogForm& f) {
         f.dtFrom.SetValue(QDate(2010, 3, 5));
         f.DTTo.SetValue(QDate(2010, 3, 5));
       },
       QStringLiteral("select * from vwEtsalatSending   Where caller_id is not null   and dep_id=2 and Call_Time >= "
                      "CONVERT(DATETIME,'2010-03-05') and Call_Time < CONVERT(DATETIME,'2010-03-06')"),
       QStringLiteral("1 2")},
      {"nothing chosen: the whole log", true, [](CallLogForm& f) { f.DCombHome.SetText(QString()); },
       QStringLiteral("select * from vwEtsalatSending  "), QStringLiteral("1 2 3")},
      {"incoming of دار الرحمة up to a day", false,
       [](CallLogForm& f) {
         f.DCombHome.SetBoundText(QStringLiteral("3"));
         // Only a To date is given, so the filter has an upper bound alone, the start of 2
         // November.
         f.DTTo.SetValue(QDate(2009, 11, 1));
       },
       QStringLiteral("select * from vwEtsalatComming   Where caller_id is not null   and dep_id=3 and Call_Time < "
                      "CONVERT(DATETIME,'2009-11-02')"),
       QStringLiteral("5")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CallLogForm& f = c.outgoing ? static_cast<CallLogForm&>(Fresh<frmRepEtsalSending>())
                                : static_cast<CallLogForm&>(Fresh<frmRepEtsalComming>());
    EXPECT_FALSE(f.dtFrom.Value().isValid());
    c.choose(f);
    const QStringList q = Queries([&] { f.CmdShow.Press(); });
    ASSERT_EQ(q.size(), 1);
    EXPECT_EQ(q[0], c.query);
    // The log's query ends without an ORDER BY, so one can be appended here to give the callers a
    // fixed order.
    EXPECT_EQ(Rows(q[0] + QStringLiteral(" order by caller_id"), QStringLiteral("caller_id")), c.callers);
    EXPECT_TRUE(steps.contains(QStringLiteral("formula 1: ")));
    EXPECT_TRUE(steps.contains(QStringLiteral("formula 2: ")));
  }
}

}  // namespace
}  // namespace fenvaro::reportforms::testing
