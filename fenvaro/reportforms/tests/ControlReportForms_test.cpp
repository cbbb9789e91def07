// The control reports over links, deposits and books not linked, receipt numbers not
// recorded and the custody settlement: the texts handed over, the parameters written for
// the views, and the rows found; and the home list every operations report screen loads.
#include <QDate>

#include "ClsReport.h"
#include "ModDataBase.h"
#include "CallsVisitsForms.h"
#include "ControlReportForms.h"
#include "ReportMethods.h"
#include "SponsorReportForms.h"
#include "SponsorsDueForms.h"
#include "OperationsReportsFixture.h"
#include "ado/recordset.h"
#include "forms/Keyboard.h"

namespace fenvaro::reportforms::testing {
namespace {

using Control = OperationsReports;

// A null QDate empties a picker, and an empty picker adds no clause for its end of the period. The
// tests call this on screens that offer dates of their own, so that the expected query holds just
// what the case chooses.
void NoDatesControlReportForms(forms::DTPicker& from, forms::DTPicker& to) {
  from.SetValue(QDate());
  to.SetValue(QDate());
}

// The rows of a query as "a:b" pairs of two columns, sorted.
QString Pairs(const QString& query, const char* a, const char* b) {
  // The pairs are sorted as text once they are read, because the queries passed in state no order
  // and the database may return rows in any. A query that finds nothing gives an empty string.
  QStringList rows;
  ado::Recordset rs;
  rs.Open(query, fenvaro::core::Conn);
  for (; !rs.Eof(); rs.MoveNext())
    rows << rs.Fields()(QString::fromUtf8(a)).Value().toString() + QLatin1Char(':') +
                rs.Fields()(QString::fromUtf8(b)).Value().toString();
  rows.sort();
  return rows.join(u' ');
}

TEST_F(Control, LinksAndDepositsNotLinkedByHomeAndPeriod) {
  // One turn of the table: what is chosen on the screen, the exact query that must reach the
  // report, the rows that query finds when run again, and the period text of the title.
  struct Case {
    const char* what;
    bool links;
    std::function<void(LinkReportForm&)> choose;
    QString query;
    QString rows;  // home:book or deposit number
    QString title;
  };
  // The first case leaves the home untouched, so the query carries the home the screen offers at
  // load, Dep_ID=2. The other two clear it, which drops that clause and leaves the one that keeps
  // out Dep_ID 0.
  const Case cases[] = {
      {"the first home's links", true, [](LinkReportForm& f) { NoDatesControlReportForms(f.DTPickFrom, f.DTPickTo); },
       QStringLiteral("SELECT * from rptJunkBook_Eda3  Where Dep_ID<>0  and Dep_ID=2"), QStringLiteral("2:12"), QString()},
      {"links of a year by their last deposit", true,
       [](LinkReportForm& f) {
         // Clearing the text is how the user asks for all homes: no home clause is written, and
         // only the period narrows the rows.
         f.DCombHome.SetText(QString());
         f.DTPickFrom.SetValue(QDate(2010, 1, 1));
         f.DTPickTo.SetValue(QDate(2010, 12, 31));
       },
       QStringLiteral("SELECT * from rptJunkBook_Eda3  Where Dep_ID<>0  and convert(varchar,maxdate,111) >= '2010/01/01' and "
                      "convert(varchar,maxdate,111) <='2010/12/31'"),
       QStringLiteral("2:12"), QStringLiteral("عن الفترة من 01/01/2010  الى الفترة 31/12/2010")},
      {"deposits not linked", false,
       [](LinkReportForm& f) {
         f.DCombHome.SetText(QString());
         // A from-date with no to-date gives a single ">=" clause, and the title then names the
         // start alone.
         f.DTPickFrom.SetValue(QDate(2010, 4, 1));
         f.DTPickTo.SetValue(QDate());
       },
       QStringLiteral("SELECT * from vwEda3at_NotJunked  Where Dep_ID<>0  and convert(varchar,trans_Date,111) >='2010/04/01'"),
       QStringLiteral("2:52"), QStringLiteral("  عن الفترة 01/04/2010")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both screens are handled through their common base, so one table can drive them. The casts
    // are needed because the two branches of the conditional are different classes and neither
    // converts to the other.
    LinkReportForm& f = c.links ? static_cast<LinkReportForm&>(Fresh<frmRepLinking>())
                                : static_cast<LinkReportForm&>(Fresh<frmRepEda3atNotLinked>());
    c.choose(f);
    // The press is made inside Queries so that just the queries it causes are compared. The ASSERT
    // on their number must come before q[0] is read.
    const QStringList q = Queries([&] { f.CmdShow.Press(); });
    ASSERT_EQ(q.size(), 1);
    EXPECT_EQ(q[0], c.query);
    // The query handed over is run again here, so a query with the right text that finds the wrong
    // rows still fails. Linked rows are told apart by book number, unlinked deposits by their own
    // number.
    EXPECT_EQ(Pairs(q[0], "Dep_ID", c.links ? "Book_NO" : "Trans_Code"), c.rows);
    EXPECT_TRUE(steps.contains(QStringLiteral("title: ") + c.title));
    // The count is 1 in each turn and does not add up over the cases, so a turn must begin without
    // the report window of the turn before.
    EXPECT_EQ(ReportWindows(), 1);
  }
  // A link's rows carry its latest deposit's date and both totals agree.
  EXPECT_EQ(scalar(QStringLiteral("select max(maxdate) from rptJunkBook_Eda3 where Dep_ID=2")).toDate(), QDate(2010, 3, 20));
  // The || operator joins texts here, so both sums are compared in one reading: 400 of books
  // against 400 of deposits for home 3.
  EXPECT_EQ(text(QStringLiteral("select sum(Book_Value) || '/' || sum(Eda3_Value) from rptJunkBook_Eda3 where Dep_ID=3")),
            QStringLiteral("400/400"));
  // A link's books stand beside its deposits, each in the order written: two books and one
  // deposit are two lines, the deposit beside the first book.
  exec(QStringLiteral("insert into tblJunkBooksNo (Code_NO, Dep_ID, Book_NO, Book_Value, Junk_Date) values "
                      "('2', 2, '15', 100, '2010-04-06'), ('2', 2, '14', 50, '2010-04-06')"));
  // The single deposit of 150 equals the two books of 100 and 50, so the new link balances as the
  // stored ones do.
  exec(QStringLiteral("insert into tblJunkEda3No (Code_NO, Dep_ID, Eda3_NO, Eda3_Value, Junk_Date) values "
                      "('2', 2, '52', 150, '2010-04-06')"));
  EXPECT_EQ(Pairs(QStringLiteral("select Link_Line, coalesce(Book_NO, '') || '-' || coalesce(Eda3_NO, '') as Sides "
                                 "from rptJunkBook_Eda3 where Dep_ID=2 and Code_NO='2'"),
                  "Link_Line", "Sides"),
            QStringLiteral("1:15-52 2:14-"));
  // The new link brings two lines and 150 on each side, so the line that was there before holds
  // 350 on each side: 350 + 150 = 500. Were deposit 52 repeated beside the second book, the
  // deposits would add up to 650.
  EXPECT_EQ(text(QStringLiteral("select count(*) || ':' || sum(Book_Value) || '/' || sum(Eda3_Value) from rptJunkBook_Eda3 "
                                "where Dep_ID=2")),
            QStringLiteral("3:500/500"));
}

// This screen hands its home and period over twice, in the query's own filter and as a row of
// tbldateRange. The test follows that row through a full request, an open one and one that cannot
// be written.
TEST_F(Control, BooksNotLinkedWriteTheirPeriodWithTheRead) {
  auto& f = Fresh<frmRepBooksNotLinked>();
  f.DTPickFrom.SetValue(QDate(2010, 1, 1));
  f.DTPickTo.SetValue(QDate(2010, 12, 31));
  QStringList q = Queries([&] { f.CmdShow.Press(); });
  // One query is expected although the request also writes a row: the write is not among what
  // Queries returns.
  ASSERT_EQ(q.size(), 1);
  EXPECT_EQ(q[0], QStringLiteral("SELECT * from vwBookNumNotLinked  Where Dep_ID<>0  and Dep_ID=2 and "
                                 "convert(varchar,Trans_Date,111) >='2010/01/01' and convert(varchar,Trans_Date,111) <='2010/12/31'"));
  EXPECT_TRUE(steps.contains(QStringLiteral("title:   عن الفترة 01/01/2010  الى الفترة 31/12/2010")));
  EXPECT_EQ(Pairs(q[0], "Dep_ID", "Book_NO"), QStringLiteral("2:13"));
  // substr keeps the first ten characters, so a time of day stored after the date does not matter.
  EXPECT_EQ(text(QStringLiteral("select dep_id || ' ' || substr(date_From,1,10) || ' ' || substr(date_To,1,10) from "
                                "tbldateRange")),
            QStringLiteral("2 2010-01-01 2010-12-31"));

  // Every home, no period: its row under 0, unset bounds as Null; every home's books.
  f.DCombHome.SetText(QString());
  NoDatesControlReportForms(f.DTPickFrom, f.DTPickTo);
  q = Queries([&] { f.CmdShow.Press(); });
  ASSERT_EQ(q.size(), 1);
  EXPECT_EQ(q[0], QStringLiteral("SELECT * from vwBookNumNotLinked  Where Dep_ID<>0 "));
  EXPECT_EQ(Pairs(q[0], "Dep_ID", "Book_NO"), QStringLiteral("2:11 2:13 3:21 3:22"));
  // count of a column skips Nulls, so the two zeros at the end prove both bounds unset. The
  // leading 1 shows that this request's row took the place of the first one's instead of joining
  // it.
  EXPECT_EQ(text(QStringLiteral("select count(*) || ':' || max(dep_id) || ':' || count(date_From) || count(date_To) from "
                                "tbldateRange")),
            QStringLiteral("1:0:00"));

  // A period that cannot be written shows no report.
  exec(QStringLiteral("create trigger NoPeriod before insert on tbldateRange begin select raise(abort, 'no'); end"));
  // The trigger makes the insert fail, and no report query may follow, since the report would then
  // be read for a period other than the one asked.
  EXPECT_TRUE(Queries([&] { f.CmdShow.Press(); }).isEmpty());
  EXPECT_EQ(lastText(), reports::kParameterFailedMessage);
  // The row still there is the one of the request before. Were the old row removed and that
  // removal not undone when the insert fails, the count would be 0.
  EXPECT_EQ(count(QStringLiteral("tbldateRange")), 1) << "the failed request changed nothing";
}

TEST_F(Control, ReceiptNumbersNotRecordedInTheRangeAsked) {
  auto& f = Fresh<frmRepEsalatNotRecorded>();
  EXPECT_EQ(f.txtEsalFrom.Text(), QStringLiteral("1"));
  EXPECT_EQ(f.txtEsalTo.Text(), QStringLiteral("100"));
  // One box is left empty and the other holds blanks, to show that both count as not filled in.
  // Pressing show puts 1 and 100 back in the boxes, and the query uses them.
  f.txtEsalFrom.SetText(QString());
  f.txtEsalTo.SetText(QStringLiteral("  "));
  NoDatesControlReportForms(f.DTPickFrom, f.DTPickTo);
  QStringList q = Queries([&] { f.CmdShow.Press(); });
  EXPECT_EQ(f.txtEsalFrom.Text(), QStringLiteral("1"));
  EXPECT_EQ(f.txtEsalTo.Text(), QStringLiteral("100"));
  ASSERT_EQ(q.size(), 1);
  // The range is written twice: inside, to limit the recorded numbers that are looked up, and
  // outside, to limit the numbers listed. The home is repeated in the same way.
  EXPECT_EQ(q[0], QStringLiteral("SELECT * from vwDepEsalRange   Where  num not in(select transcode from "
                                 "Dresmil_zembrol2010.vwTransDep  where (transcode) between 1 and 100 and Dep_ID<>0 and Dep_ID=2) "
                                 "AND NUM between 1 and 100 and Dep_ID=2"));
  // All 100 numbers come back, from 1 to 100, so home 2 has no receipt recorded in that range.
  EXPECT_EQ(text(QStringLiteral("select count(*) || ' ' || min(NUM) || ' ' || max(NUM) from (") + q[0] + QLatin1Char(')')),
            QStringLiteral("100 1 100"));
  // "explain query plan" is SQLite's own statement, so the check is left out when the tests run
  // against a server.
  if (!fenvaro::testing::OnServer()) {
    // The numbers of the range are searched in the home's numbers index, not read from
    // every receipt of the home.
    QStringList plan;
    auto rs = fenvaro::core::Conn.Execute(QStringLiteral("explain query plan ") + q[0]);
    // Column 3 of SQLite's plan rows is the text that describes the step, which is where the index
    // is named.
    for (; !rs.Eof(); rs.MoveNext()) plan << rs.Fields(3).Value().toString();
    EXPECT_TRUE(plan.join(u'\n').contains(QStringLiteral("IX_tblTransHeaders_DestNumber (Dest_ID=? AND <expr>>? AND <expr><?)")))
        << plan.join(u'\n').toStdString();
  }

  struct Case {
    const char* what;
    std::function<void(frmRepEsalatNotRecorded&)> choose;
    QString rows;  // home:number
  };
  // Home 2 lacks 1000 and 1005, so 1001 to 1004 are recorded there, while home 3 has none of the
  // six. Asked over all homes, 1001 to 1004 drop out for home 3 too. With a from-date of 1 January
  // 2010, 1001 returns to the list, as its receipt does not fall in the period.
  const Case cases[] = {
      {"the first home", [](frmRepEsalatNotRecorded&) {}, QStringLiteral("2:1000 2:1005")},
      {"a home with none of them", [](frmRepEsalatNotRecorded& r) { r.DCombHome.SetBoundText(QStringLiteral("3")); },
       QStringLiteral("3:1000 3:1001 3:1002 3:1003 3:1004 3:1005")},
      {"every home: a number recorded anywhere counts", [](frmRepEsalatNotRecorded& r) { r.DCombHome.SetText(QString()); },
       QStringLiteral("2:1000 2:1005 3:1000 3:1005")},
      {"recorded in the period", [](frmRepEsalatNotRecorded& r) { r.DTPickFrom.SetValue(QDate(2010, 1, 1)); },
       QStringLiteral("2:1000 2:1001 2:1005")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& r = Fresh<frmRepEsalatNotRecorded>();
    NoDatesControlReportForms(r.DTPickFrom, r.DTPickTo);
    r.txtEsalFrom.SetText(QStringLiteral("1000"));
    r.txtEsalTo.SetText(QStringLiteral("1005"));
    // The choice runs after the dates are emptied and the range is set, so that a case can put its
    // own date or home over these.
    c.choose(r);
    q = Queries([&] { r.CmdShow.Press(); });
    ASSERT_EQ(q.size(), 1);
    EXPECT_EQ(Pairs(q[0], "Dep_ID", "NUM"), c.rows);
    // The range asked is also written to tblEsalRange, and no case changes it, so the same row is
    // expected after each turn.
    EXPECT_EQ(text(QStringLiteral("select Esal_From || '-' || Esal_To from tblEsalRange")), QStringLiteral("1000-1005"));
  }
}

TEST_F(Control, TheCustodySettlementFiltersItsSubReports) {
  auto& f = Fresh<frmRepTswiaOhda>();
  EXPECT_EQ(f.DCombHome.Text(), QString());
  // The fiscal year under way (the database's years start on 1 July) is the period offered.
  const QDate today = QDate::currentDate();
  // Before July the year under way began in the calendar year before: 15 March 2011 gives 1 July
  // 2010 to 30 June 2011, and 10 September 2011 gives 1 July 2011 to 30 June 2012.
  const QDate yearStart(today.month() >= 7 ? today.year() : today.year() - 1, 7, 1);
  EXPECT_EQ(f.DTPickFrom.Value(), yearStart);
  EXPECT_EQ(f.DTPickTo.Value(), QDate(yearStart.year() + 1, 6, 30));
  // A governorate is chosen by typing its name; what no governorate is called chooses none.
  const QString governorate = text(QStringLiteral("select Place_Name from tblPlaces where parentPlace_ID is null order by Place_ID"));
  // The name is typed key by key instead of being set, so that the list's own matching has to find
  // the entry and its key.
  forms::keyboard::Type(f.dcMainPlace, governorate);
  EXPECT_EQ(f.dcMainPlace.BoundText(),
            text(QStringLiteral("select min(Place_ID) from tblPlaces where parentPlace_ID is null")));
  f.dcMainPlace.SetText(QString());
  forms::keyboard::Type(f.dcMainPlace, QStringLiteral("abc"));
  EXPECT_EQ(f.dcMainPlace.BoundText(), QString()) << "a governorate comes from the list only";
  f.dcMainPlace.SetText(QString());
  NoDatesControlReportForms(f.DTPickFrom, f.DTPickTo);
  // Each home's cheques and spending are read as its part of the report is laid out.
  QStringList q = Queries([&] { f.cmdShowIncomeRep.Press(); });
  // One query for the settlement and two for each home it lists: 1 + 2 x 2 = 5. With one home
  // chosen further down, 1 + 2 = 3.
  ASSERT_EQ(q.size(), 5);
  // The select text is taken from the report's own entry, so the test checks what the screen adds
  // to it and not the text itself.
  const QString settlement = QString::fromUtf8(reports::ReportMethodNamed("ShowTswiaOhdaInfo").select);
  EXPECT_EQ(q[0], settlement + QStringLiteral(" group by Dep_ID"));
  EXPECT_EQ(q[1], QStringLiteral("select * from  vwDep_Debits Where Dep_ID>0  and Dep_ID=2 ORDER BY Rec_ID"));
  EXPECT_EQ(q[2], QStringLiteral("select * from  vwDepMsrofatDatasum Where Dep_ID>0  and Dep_ID=2 ORDER BY Trans_Head_ID, Msroof_ID"));
  EXPECT_EQ(q[3], QStringLiteral("select * from  vwDep_Debits Where Dep_ID>0  and Dep_ID=3 ORDER BY Rec_ID"));
  EXPECT_EQ(q[4], QStringLiteral("select * from  vwDepMsrofatDatasum Where Dep_ID>0  and Dep_ID=3 ORDER BY Trans_Head_ID, Msroof_ID"));
  // The settlement only groups, so an order is added here to make the two homes come out in a
  // known sequence.
  EXPECT_EQ(Rows(q[0] + QStringLiteral(" order by Dep_ID"), QStringLiteral("Dep_ID")), QStringLiteral("2 3"));

  f.DCombHome.SetBoundText(QStringLiteral("2"));
  f.DTPickFrom.SetValue(QDate(2010, 1, 1));
  f.dcMainPlace.SetBoundText(QStringLiteral("901"));
  q = Queries([&] { f.cmdShowIncomeRep.Press(); });
  ASSERT_EQ(q.size(), 3);
  // The settlement itself takes the home alone. The from-date and the governorate go to its two
  // sub-reports, each of which compares its own date column.
  EXPECT_EQ(q[0], settlement + QStringLiteral(" Where Dep_ID>0  and Dep_ID =2 group by Dep_ID"));
  // The home stands twice: "Dep_ID =2" comes from the screen's filter and "Dep_ID=2" from the home
  // whose part is being laid out. Without a home chosen, only the second was there.
  EXPECT_EQ(q[1], QStringLiteral("select * from  vwDep_Debits Where Dep_ID>0  and Dep_ID =2 and "
                                 "convert(varchar,check_Date,111) >= '2010/01/01' and Place_ID=901 and Dep_ID=2 ORDER BY Rec_ID"));
  EXPECT_EQ(q[2], QStringLiteral("select * from  vwDepMsrofatDatasum Where Dep_ID>0  and Dep_ID =2 and "
                                 "convert(varchar,trans_Date,111) >= '2010/01/01' and Place_ID=901 and Dep_ID=2 ORDER BY Trans_Head_ID, Msroof_ID"));
  EXPECT_EQ(Rows(q[1], QStringLiteral("Check_NO")), QStringLiteral("C1"));
  EXPECT_EQ(Rows(q[2], QStringLiteral("Trans_Code")), QStringLiteral("7"));
  EXPECT_TRUE(steps.contains(QStringLiteral("formula 1: القاهرة")));
  // The settlement's name stands before the period.
  EXPECT_TRUE(steps.contains(QStringLiteral("title: تسوية العهدة عن الفترة من 01/01/2010")));
  // Both presses were made on the same screen, and each left a report window of its own.
  EXPECT_EQ(ReportWindows(), 2);
}

// Every screen of these reports fills its home list as it loads: the homes with the first
// chosen, or every department with none chosen; a user of a home finds it fixed to his.
TEST_F(Control, EveryOperationsScreenFillsItsHomeListAndFixesItForAUserOfAHome) {
  // The opening is kept as a function so that the screen loads inside the loops, after the login
  // under test. A screen opened while the table is built would fill its list for the wrong user.
  struct Screen {
    const char* name;
    HomeList list;
    std::function<forms::DataCombo&()> open;
  };
  // The null pointer only carries the class to the lambda and is never followed. It lets one
  // helper build the row for each screen type.
  auto screen = [](const char* name, HomeList list, auto* type) {
    using F = std::remove_pointer_t<decltype(type)>;
    return Screen{name, list, []() -> forms::DataCombo& { return Fresh<F>().DCombHome; }};
  };
  const Screen screens[] = {
      screen("frmRepVisiting", HomeList::AllDepartments, static_cast<frmRepVisiting*>(nullptr)),
      screen("frmRepVisitingDetails", HomeList::AllDepartments, static_cast<frmRepVisitingDetails*>(nullptr)),
      screen("frmRepProducts", HomeList::FirstHome, static_cast<frmRepProducts*>(nullptr)),
      screen("frmRepKnowningMethod", HomeList::FirstHome, static_cast<frmRepKnowningMethod*>(nullptr)),
      screen("frmRepEtsalSending", HomeList::FirstHome, static_cast<frmRepEtsalSending*>(nullptr)),
      screen("frmRepEtsalComming", HomeList::FirstHome, static_cast<frmRepEtsalComming*>(nullptr)),
      screen("frmRepLinking", HomeList::FirstHome, static_cast<frmRepLinking*>(nullptr)),
      screen("frmRepEda3atNotLinked", HomeList::FirstHome, static_cast<frmRepEda3atNotLinked*>(nullptr)),
      screen("frmRepBooksNotLinked", HomeList::FirstHome, static_cast<frmRepBooksNotLinked*>(nullptr)),
      screen("frmRepEsalatNotRecorded", HomeList::FirstHome, static_cast<frmRepEsalatNotRecorded*>(nullptr)),
      screen("frmRepTswiaOhda", HomeList::AllDepartments, static_cast<frmRepTswiaOhda*>(nullptr)),
      screen("FrmRepDonatorKfalaData", HomeList::FirstHome, static_cast<FrmRepDonatorKfalaData*>(nullptr)),
      screen("FrmRepKfalaYearly", HomeList::FirstHome, static_cast<FrmRepKfalaYearly*>(nullptr)),
      screen("frmRepKfalaTotal", HomeList::FirstHome, static_cast<frmRepKfalaTotal*>(nullptr)),
      screen("FrmRepDonatorAcc", HomeList::FirstHome, static_cast<FrmRepDonatorAcc*>(nullptr)),
      screen("FrmRepDonatorData", HomeList::FirstHome, static_cast<FrmRepDonatorData*>(nullptr)),
      screen("FrmRepHomeIncom", HomeList::FirstHome, static_cast<FrmRepHomeIncom*>(nullptr)),
      screen("FrmRepDonIncome", HomeList::FirstHome, static_cast<FrmRepDonIncome*>(nullptr)),
  };
  loginAs(0, 1);
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.name);
    forms::DataCombo& home = s.open();
    EXPECT_TRUE(home.Enabled());
    // The list must hold something before its first key is read on the next line.
    EXPECT_GT(home.ListCount(), 0);
    if (s.list == HomeList::FirstHome) EXPECT_EQ(home.BoundText(), home.ListKey(0));
    else EXPECT_TRUE(home.Text().isEmpty());
  }
  // A user of home 3 sees the same on all the screens, so the kind of list named in the table no
  // longer matters in this pass.
  loginAs(3, 3);
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.name);
    forms::DataCombo& home = s.open();
    EXPECT_FALSE(home.Enabled());
    EXPECT_EQ(home.BoundText(), QStringLiteral("3"));
  }
}

}  // namespace
}  // namespace fenvaro::reportforms::testing
