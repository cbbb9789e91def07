// A report run as its user meets it: the messages, the windows, the pointer, the texts and
// rows handed to the report, and the sub-reports.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "ClsReport.h"
#include "FrmShowReport.h"
#include "ReportMethods.h"
#include "ReportsFixture.h"
#include "forms/Application.h"
#include "forms/Form.h"

namespace fenvaro::reports::testing {
namespace {

// Each test drives ClsReport from the outside and reads back what the fixture recorded: the
// messages in answer_, the open report windows, and the steps of the run. TakeSteps() hands over
// the steps and empties the log, so a second call sees just what happened since the first.
class LauncherTest : public ReportsFixture {
 protected:
  // The steps of a run that hand texts and rows to the report.
  static QStringList Settings(const QStringList& steps) {
    // What is left keeps its order, which the tests rely on to tell texts set before the rows from
    // texts set after them. For example, "formula 1: x", "query: select 1", "data", "viewer"
    // becomes "formula 1: x", "data".
    QStringList out;
    for (const QString& s : steps)
      if (!s.startsWith(QLatin1String("query: ")) && !s.startsWith(QLatin1String("row order: ")) &&
          s != QLatin1String("viewer"))
        out << s;
    return out;
  }
};

// Every layout is added and one taken away, so the missing file is the single reason for the run
// to stop. The empty step log shows that the file is looked for before the database is asked.
TEST_F(LauncherTest, AMissingFileIsReportedBeforeAnyQueryOrHourglass) {
  AddEveryLayout();
  RemoveLayout(QStringLiteral("CheqRep.rpt"));
  ClsReport r;
  r.SQLWhere = QStringLiteral("Trans_Code like '5%'");
  r.ShowCheqInfo();
  ASSERT_EQ(answer_->Messages().size(), 1u);
  EXPECT_EQ(answer_->Last().text, kMissingFileMessage);
  EXPECT_EQ(answer_->Last().icon, forms::vbExclamation);
  EXPECT_TRUE(answer_->Last().rightToLeft());
  EXPECT_TRUE(answer_->Last().rightAligned());
  EXPECT_TRUE(TakeSteps().isEmpty());
  EXPECT_FALSE(forms::App::IsHourglass());
  // The run puts " Where " in front of the filter in the caller's own object, and does so even
  // when it stops at the missing file. A caller that reuses the object therefore starts from the
  // changed text.
  EXPECT_EQ(r.SQLWhere, QStringLiteral(" Where Trans_Code like '5%'"));
  EXPECT_EQ(ReportWindows(), 0);
}

// Two different failures end in the same message: "Sec_level<" is an unfinished comparison the
// database rejects, while "Acc_Code='none'" is valid and matches no row.
TEST_F(LauncherTest, ARejectedFilterOrNoRowsShowTheNoDataMessageAndNoWindow) {
  AddLayout(QStringLiteral("RepAcc.rpt"));
  for (const char* filter : {"Sec_level<", "Acc_Code='none'"}) {
    // Without this the second filter would find the first one's message still recorded, and the
    // count of 1 would fail.
    answer_->Clear();
    ClsReport r;
    r.SQLWhere = QString::fromUtf8(filter);
    r.ShowAccRep();
    ASSERT_EQ(answer_->Messages().size(), 1u) << filter;
    EXPECT_EQ(answer_->Last().text, kNoDataMessage);
    // Unlike the missing-file message, this one has no icon and no right-to-left reading, though
    // it is right-aligned too.
    EXPECT_EQ(answer_->Last().icon, 0);
    EXPECT_FALSE(answer_->Last().rightToLeft());
    EXPECT_TRUE(answer_->Last().rightAligned());
    EXPECT_EQ(ReportWindows(), 0);
    EXPECT_FALSE(forms::App::IsHourglass());
  }
}

TEST_F(LauncherTest, EachRunOpensItsOwnWindowAndASecondCallOnOneObjectDoublesTheClause) {
  AddLayout(QStringLiteral("RepAcc.rpt"));
  // Two objects are needed for two good runs: a run leaves its " Where " in SQLWhere, so a second
  // window has to come from an object whose filter is still plain.
  ClsReport first, second;
  first.SQLWhere = QStringLiteral("Sec_level<5");
  first.ShowAccRep();
  EXPECT_EQ(ReportWindows(), 1);
  EXPECT_FALSE(forms::App::IsHourglass());
  second.SQLWhere = QStringLiteral("Sec_level<5");
  second.ShowAccRep();
  EXPECT_EQ(ReportWindows(), 2);
  EXPECT_TRUE(answer_->Empty());
  FrmShowReport* w = LastReportWindow();
  EXPECT_EQ(w->Caption(), QStringLiteral("التقارير"));
  EXPECT_EQ(w->State(), forms::vbMaximized);
  first.ShowAccRep();  // " Where  Where Sec_level<5": the database rejects it
  EXPECT_EQ(answer_->Last().text, kNoDataMessage);
  // The rejected run neither opens a third window nor closes one of the two already open.
  EXPECT_EQ(ReportWindows(), 2);
}

// Counts the sizes, places and layouts that change among one window's widgets.
class RelayoutSeen : public QObject {
 public:
  // Installed on the application, the filter sees events for every widget, so children created
  // after this point are caught without a filter of their own.
  explicit RelayoutSeen(QWidget* window) : window_(window) { QCoreApplication::instance()->installEventFilter(this); }
  ~RelayoutSeen() override { QCoreApplication::instance()->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* e) override {
    const auto type = e->type();
    // Resize and move events show that geometry really changed, and a layout request that a layout
    // was asked to work again. Anything else, such as painting, is expected when a window
    // reappears and is not counted.
    if (type == QEvent::Resize || type == QEvent::Move || type == QEvent::LayoutRequest)
      if (auto* w = qobject_cast<QWidget*>(watched); w && w->window() == window_) seen << QStringLiteral("%1 %2 %3").arg(QString::fromUtf8(w->metaObject()->className()), w->objectName()).arg(int(type));
    // Returning false lets the event go on to its receiver, so watching does not alter the layout
    // being measured.
    return false;
  }
  // One entry per event in order of arrival: class name, object name and the number of the event
  // type. The test prints them on failure to show which widget moved.
  QStringList seen;

 private:
  // Compared by address with each widget's top-level window; it is not owned here.
  QWidget* window_;
};

// A report window its reader closed is taken for the next report as it stood: shown again
// maximized, with its toolbar and its page's size, it lays nothing out again; one he had
// made smaller is maximized again.
TEST_F(LauncherTest, EscClosesTheReportWindowWhereverTheFocusStands) {
  AddLayout(QStringLiteral("RepAcc.rpt"));
  ClsReport r;
  r.SQLWhere = QStringLiteral("Acc_Level = 1");
  r.ShowAccRep();
  // Lets the events posted by the showing run before the window is examined.
  QCoreApplication::processEvents();
  FrmShowReport* w = LastReportWindow();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(ReportWindows(), 1);
  w->Window()->activateWindow();
  // Focus takes effect in an active window, so the test waits for activation before it gives the
  // page the focus and sends the key.
  ASSERT_TRUE(QTest::qWaitForWindowActive(w->Window()));
  // The key goes to the page deep inside the viewer, not to the window itself, so the test fails
  // if Esc works just when the form has the focus.
  QWidget* page = w->VantaViewer1.Viewer().pageWidget();
  page->setFocus();
  QTest::keyClick(page, Qt::Key_Escape);
  QCoreApplication::processEvents();
  EXPECT_EQ(ReportWindows(), 0);
  // The form object can still be asked after closing: Esc unloads it but leaves the pointer
  // usable.
  EXPECT_FALSE(w->IsLoaded());
}

// Esc on a report goes back to the window it was asked from, whose box has the keyboard
// again: the next report or the next box is a key away, with no click needed.
TEST_F(LauncherTest, ClosingTheReportGivesTheKeyboardBackToTheWindowThatAskedForIt) {
  AddLayout(QStringLiteral("RepAcc.rpt"));
  QWidget asker;
  asker.resize(300, 200);
  // The parent deletes the box, so it lives as long as asker does.
  auto* box = new QLineEdit(&asker);
  asker.show();
  asker.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&asker));
  box->setFocus();
  // A precondition: if the box did not have the focus before the report, finding it there
  // afterwards would prove nothing.
  ASSERT_EQ(QApplication::focusWidget(), box);
  ClsReport r;
  r.SQLWhere = QStringLiteral("Acc_Level = 1");
  r.ShowAccRep();
  QCoreApplication::processEvents();
  FrmShowReport* w = LastReportWindow();
  ASSERT_NE(w, nullptr);
  w->Window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w->Window()));
  QTest::keyClick(w->VantaViewer1.Viewer().pageWidget(), Qt::Key_Escape);
  // Activation passes through the window system and arrives later as an event, so the test waits
  // up to two seconds instead of checking at once.
  EXPECT_TRUE(QTest::qWaitForWindowActive(&asker, 2000));
  EXPECT_EQ(QApplication::activeWindow(), &asker);
  EXPECT_EQ(QApplication::focusWidget(), box);
}

TEST_F(LauncherTest, AClosedWindowShowsTheNextReportWithoutLayingItselfOutAgain) {
  AddLayout(QStringLiteral("RepAcc.rpt"));
  // The ClsReport is local to the lambda and is gone when it returns, so the window has to live on
  // without the object that opened it. Each call also starts with a plain filter.
  auto show = [] {
    ClsReport r;
    r.SQLWhere = QStringLiteral("Acc_Level = 1");  // one page: its count reads the same
    r.ShowAccRep();
    QCoreApplication::processEvents();
  };
  show();
  FrmShowReport* w = LastReportWindow();
  ASSERT_NE(w, nullptr);
  // The page size of the first showing is the measure for both later ones, which is why an empty
  // size stops the test here.
  const QSize page = w->VantaViewer1.Viewer().pageWidget()->size();
  ASSERT_FALSE(page.isEmpty());
  ASSERT_EQ(w->VantaViewer1.Viewer().knownPageCount(), 1);
  for (const bool madeSmaller : {false, true}) {
    SCOPED_TRACE(madeSmaller ? "made smaller before closing" : "closed maximized");
    // The second pass leaves the form in the normal state before closing, so a window reused as it
    // stood would come back smaller.
    if (madeSmaller) w->SetState(forms::vbNormal);
    QCoreApplication::processEvents();
    w->Unload();
    QCoreApplication::processEvents();
    // The watcher starts after the closing events have been processed, so what it records belongs
    // to the next showing alone.
    RelayoutSeen relayout(w->Window());
    show();
    // The same pointer proves that the closed form was taken again and no second one was made.
    ASSERT_EQ(LastReportWindow(), w);
    EXPECT_EQ(ReportWindows(), 1);
    EXPECT_EQ(w->State(), forms::vbMaximized);
    EXPECT_EQ(w->VantaViewer1.Viewer().pageWidget()->size(), page);
    // Pages are counted from 0, so the reused viewer is back on its first page.
    EXPECT_EQ(w->VantaViewer1.Viewer().currentPage(), 0);
    // Going from normal back to maximized has to resize the window, so the check for no relayout
    // applies just to the pass that closed it maximized.
    if (!madeSmaller) {
      EXPECT_TRUE(relayout.seen.isEmpty()) << relayout.seen.join(u' ').toStdString();
    }
  }
}

TEST_F(LauncherTest, ALayoutTheEngineCannotReadIsReportedAndOpensNoWindow) {
  // The file exists, so the missing-file check passes and the run fails later, when the text is
  // read as a layout. That is why a different message is expected.
  AddLayout(QStringLiteral("RepAcc.rpt"), "{ this is no layout");
  ClsReport r;
  r.ShowAccRep();
  EXPECT_EQ(answer_->Last().text, kCannotOpenMessage);
  EXPECT_EQ(ReportWindows(), 0);
  EXPECT_FALSE(forms::App::IsHourglass());
}

TEST_F(LauncherTest, TextsReachTheReportBeforeOrAfterItsRowsAsEachReportTakesThem) {
  AddEveryLayout();
  // Stand-ins for the sponsorship views, with rows of their own.
  Exec(QStringLiteral("drop view if exists QryTotalRequest_ColectedKfala"));
  Exec(QStringLiteral("drop view if exists QryKfalaMonthYearly"));
  Exec(QStringLiteral("create table QryTotalRequest_ColectedKfala (dayyear datetime, SumOfkfalavalue_ money, "
                      "SumOfMonthValue_ money, SumOFPayied_ money, SumOfRequest_ money, DepID int, Dep_Name nvarchar(50), "
                      "Cur_ID int, Cur_Name nvarchar(50))"));
  Exec(QStringLiteral("insert into QryTotalRequest_ColectedKfala values ('2010-05-01', 100, 50, 20, 30, 2, N'دار الأمل', 1, "
                      "N'جنيه مصرى')"));
  Exec(QStringLiteral("create table QryKfalaMonthYearly (DepID int, YearThseal int, Person_ID int, Cur_Name nvarchar(50))"));
  Exec(QStringLiteral("insert into QryKfalaMonthYearly values (2, 2010, 1, N'جنيه مصرى')"));
  Exec(QStringLiteral("drop view if exists vwEda3at_NotJunked"));
  Exec(QStringLiteral("create table vwEda3at_NotJunked (Trans_Head_ID int, Dep_ID int, trans_Date datetime)"));
  Exec(QStringLiteral("insert into vwEda3at_NotJunked values (1, 2, '2010-05-01')"));
  // A stand-in for the receipts' view, with rows of its own.
  Exec(QStringLiteral("drop view if exists RptVWEradDar"));
  Exec(QStringLiteral("create table RptVWEradDar (trans_code nvarchar(10), Dep_ID int)"));
  Exec(QStringLiteral("insert into RptVWEradDar values ('10', 2), ('9', 2)"));
  Exec(QStringLiteral("drop view RptVWAccountBalance1"));  // a stand-in with one account of its own
  Exec(QStringLiteral("create table RptVWAccountBalance1 (AccCode nvarchar(20), AccName nvarchar(50), FrstDebit money, "
                      "FrstCredit money, SumDebit money, SumCredit money, LastDebit money, LastCredit money)"));
  Exec(QStringLiteral("insert into RptVWAccountBalance1 values ('01', N'الأصول', 1, 0, 2, 0, 3, 0)"));
  Exec(QStringLiteral("drop view RptOstazAccount3"));  // a stand-in with one line of its own
  Exec(QStringLiteral("create table RptOstazAccount3 (Trans_Header_ID int, Trans_Date datetime, Trans_Details_ID int)"));
  Exec(QStringLiteral("insert into RptOstazAccount3 values (1, '2010-05-01', 1)"));
  // The place of "data" in each list is the point of the case: ShowTotalKfalaRep hands over its
  // rows and then its title, ShowEradDarInfo its formula first. The yearly report builds its title
  // from the argument 2010 and not from repTitle.
  const struct {
    const char* name;
    std::function<void(ClsReport&)> call;
    QStringList settings;
  } cases[] = {
      {"ShowTotalKfalaRep", [](ClsReport& r) { r.ShowTotalKfalaRep(12, QStringLiteral("عن الفترة 01/2010 : 12/2010")); },
       {"data", "title: تقرير مجمع الكفالات عن الفترة 01/2010 : 12/2010", "formula 1: 12"}},
      {"ShowThseelKfalaYearlyRep", [](ClsReport& r) { r.ShowThseelKfalaYearlyRep(QStringLiteral("2010"), QStringLiteral("x")); },
       {"data", "title: تقرير الكفالات السنوى لعام 2010"}},
      // The deposits not linked carry their period as title, as the other control reports do.
      {"ShowRepEda3atNotLinked", [](ClsReport& r) { r.ShowRepEda3atNotLinked(); }, {"data", "title: العنوان"}},
      {"ShowEradDarInfo", [](ClsReport& r) { r.ShowEradDarInfo(1, false); }, {"formula 1: الفترة", "data"}},
      {"ShowAccountReview", [](ClsReport& r) { r.ShowAccountReview(QString()); },
       {"formula 1: العنوان", "formula 2: الفترة", "formula 3: ", "data"}},
      {"ShowAccountRaseid", [](ClsReport& r) { r.ShowAccountRaseid(); },
       {"formula 1: العنوان", "formula 2: الفترة", "data"}},
      {"ShowOstazAccount", [](ClsReport& r) { r.ShowOstazAccount(); },
       {"formula 1: العنوان", "formula 2: الفترة", "formula 3: 0", "formula 4: 0", "data"}},
  };
  for (const auto& c : cases) {
    ClsReport r;
    r.repTitle = QStringLiteral("العنوان");
    r.RepDate = QStringLiteral("الفترة");
    c.call(r);
    // Taking the steps also empties the log, so each case is compared with its own run.
    EXPECT_EQ(Settings(TakeSteps()), c.settings) << c.name;
    EXPECT_TRUE(answer_->Empty()) << c.name << ": " << answer_->Texts().join(u'|').toStdString();
  }
  // The windows stay open from case to case, so seven cases must leave seven windows, one for each
  // report.
  EXPECT_EQ(ReportWindows(), static_cast<int>(std::size(cases)));
}

TEST_F(LauncherTest, AFifthFormulaTheLayoutLacksLeavesTheReportShownWithTheOthers) {
  // The layout declares three formulas, while ShowOstazAccount sets four, as its case in the test
  // above lists. The extra one must not stop the title, the other formulas or the rows from
  // showing.
  AddLayout(QStringLiteral("RepOstazAccount.rpt"), R"({"format": "fenvaro-report/1", "formulas": ["", "", ""],
    "reportHeader": {"height": 10, "items": [{"type": "formula", "index": 1, "rect": [0, 0, 50, 5]},
                                              {"type": "formula", "index": 3, "rect": [50, 0, 50, 5]}]},
    "detail": {"columns": [{"header": "رقم", "field": "Trans_Header_ID"}]}})");
  Exec(QStringLiteral("drop view RptOstazAccount3"));  // a stand-in with one line of its own
  Exec(QStringLiteral("create table RptOstazAccount3 (Trans_Header_ID int, Trans_Date datetime, Trans_Details_ID int)"));
  Exec(QStringLiteral("insert into RptOstazAccount3 values (7, '2010-05-01', 1)"));
  ClsReport r;
  r.repTitle = QStringLiteral("حساب الاستاذ");
  r.ShowOstazAccount();
  EXPECT_EQ(ReportWindows(), 1);
  const QStringList texts = ShownTexts();
  EXPECT_TRUE(texts.contains(QStringLiteral("حساب الاستاذ")));
  // The single row shows 7, so the 0 comes from the formula placed at index 3.
  EXPECT_TRUE(texts.contains(QStringLiteral("0")));
  EXPECT_TRUE(texts.contains(QStringLiteral("7")));
}

TEST_F(LauncherTest, TheHomeIncomeReportOpensTheLayoutItsArgumentsChoose) {
  AddEveryLayout();
  Exec(QStringLiteral("drop view if exists RptVWEradDar"));
  Exec(QStringLiteral("create table RptVWEradDar (trans_code nvarchar(10))"));
  Exec(QStringLiteral("drop view if exists RptVWEradDarCaller"));
  Exec(QStringLiteral("create table RptVWEradDarCaller (trans_code nvarchar(10))"));
  // The caller flag picks the view, and both arguments together pick the file: phone 1 gives the
  // two phone layouts, while 2 and 0 give the plain ones.
  const struct {
    short phone;
    bool caller;
    const char* file;
    const char* view;
  } cases[] = {{1, false, "EradDarRepPhone.rpt", "RptVWEradDar "},
               {1, true, "EradDarCallerPhoneRep.rpt", "RptVWEradDarCaller "},
               {2, false, "EradDarRep.rpt", "RptVWEradDar "},
               {0, true, "EradDarCallerRep.rpt", "RptVWEradDarCaller "}};
  for (const auto& c : cases) {
    ClsReport r;
    r.ShowEradDarInfo(c.phone, c.caller);
    // The codes are text, and sorted as text "10" would come before "9"; the cast puts 9 first.
    // The expected string has two spaces before "order by", one from the view name in the table
    // and one from the clause, with the empty filter between them.
    EXPECT_EQ(QueriesOf(TakeSteps()),
              QStringList{QStringLiteral("select * from ") + QString::fromUtf8(c.view) +
                          QStringLiteral(" order by CAST(trans_code AS INTEGER)")})
        << c.file;
    // Only the chosen file matters: without it the others do not stand in.
    RemoveLayout(QString::fromUtf8(c.file));
    // Drops whatever the first call over the empty table left, so the message read next belongs to
    // the second call.
    answer_->Clear();
    r.ShowEradDarInfo(c.phone, c.caller);
    EXPECT_EQ(answer_->Last().text, kMissingFileMessage) << c.file;
    EXPECT_TRUE(TakeSteps().isEmpty());
    // The file is put back so that each case runs with just its own layout missing.
    AddLayout(QString::fromUtf8(c.file));
  }
}

TEST_F(LauncherTest, TheCustodyReportFiltersItsSubreportsAndNeedsRowsOnlyInTheMain) {
  // Each sub-report is tied to the group by Dep_ID on both sides, which makes the engine read it
  // once for every home and not once for the whole report.
  AddLayout(QStringLiteral("RepTswiaCheckData.rpt"), R"({"format": "fenvaro-report/1", "formulas": [""],
    "groups": [{"field": "Dep_ID", "header": {"height": 6, "items": [
      {"type": "field", "field": "Dep_Name", "rect": [0, 0, 80, 6]},
      {"type": "subreport", "name": "RepSubCheckData.rpt"}, {"type": "subreport", "name": "RepSubTswiaData.rpt"}]}}],
    "subreports": {
      "RepSubCheckData.rpt": {"link": {"main": "Dep_ID", "sub": "Dep_ID"},
                              "detail": {"columns": [{"header": "شيك", "field": "Cheq_No"}]}},
      "RepSubTswiaData.rpt": {"link": {"main": "Dep_ID", "sub": "Dep_ID"},
                              "detail": {"columns": [{"header": "مصروف", "field": "Amount", "format": "money"}]}}}})");
  // Stand-ins of the settlement's views, with rows the test chooses.
  for (const char* view : {"vwDepMoneyMoves", "vwDep_Debits", "vwDepMsrofatDatasum"})
    Exec(QStringLiteral("drop view if exists %1").arg(QString::fromLatin1(view)));
  Exec(QStringLiteral("create table vwDepMoneyMoves (Dep_ID int, Dep_Code nvarchar(10), Dep_Name nvarchar(50), "
                      "Received money, Spent money, Place_ID int)"));
  Exec(QStringLiteral("create table vwDep_Debits (Rec_ID int, Dep_ID int, Cheq_No nvarchar(10), Place_ID int)"));
  Exec(QStringLiteral("create table vwDepMsrofatDatasum (Trans_Head_ID int, Msroof_ID int, Dep_ID int, Amount money, Place_ID int)"));
  ClsReport none;
  none.SQLWhere = QStringLiteral(" and Place_ID=1");
  none.ShowTswiaOhdaInfo();
  EXPECT_EQ(QueriesOf(TakeSteps()).size(), 1);  // no rows in the main: no sub-report query
  EXPECT_EQ(answer_->Last().text, kNoDataMessage);

  // Homes 2 and 3 belong to places 1 and 2, and 0 is a row that stands for no home. All three
  // appear in the last run, because its main filter is left empty.
  Exec(QStringLiteral("insert into vwDepMoneyMoves values (2, '2', N'دار الأمل', 10, 0, 1), (3, '3', N'دار النور', 10, 0, 2), "
                      "(0, '0', N'لا دار', 10, 0, 1)"));
  ClsReport emptySubs;
  emptySubs.ShowTswiaOhdaInfo();  // sub-reports without rows: shown all the same
  EXPECT_EQ(ReportWindows(), 1);
  // The steps of this run are thrown away so that the next comparison starts from an empty log.
  TakeSteps();

  // Of these cheques just '111' can be shown: '333' belongs to place 2, and '000' has Dep_ID 0,
  // which the sub-report's own condition Dep_ID>0 shuts out.
  Exec(QStringLiteral("insert into vwDep_Debits values (1, 2, '111', 1), (2, 3, '333', 2), (3, 0, '000', 1)"));
  Exec(QStringLiteral("insert into vwDepMsrofatDatasum values (1, 5, 2, 75.5, 1), (2, 5, 2, 9, 2), (3, 5, 3, 12, 2)"));
  ClsReport r;
  // Both filters begin with " and " because they are joined to a fixed "Where Dep_ID>0", so they
  // must not bring a Where of their own.
  r.SQLSubWhere = QStringLiteral(" and Place_ID=1");
  r.SubWhere = QStringLiteral(" and Place_ID=1");
  r.repTitle = QStringLiteral("عن الفترة من 01/01/2010");
  r.RepDate = QStringLiteral("القاهرة");
  r.ShowTswiaOhdaInfo();
  const QStringList steps = TakeSteps();
  // Each home's cheques and spending are read as its part of the page is laid out, its key
  // added to the sub-report's filter, in the order of their keys.
  QStringList queries{QStringLiteral("%1 group by Dep_ID ORDER BY Dep_ID")
                          .arg(QString::fromUtf8(ReportMethodNamed("ShowTswiaOhdaInfo").select))};
  // Two queries per home, cheques before spending, make six after the main one. Home 0 is asked
  // for as well, though "Dep_ID>0" together with "Dep_ID=0" can match no row.
  for (const char* home : {"0", "2", "3"})
    queries << QStringLiteral("select * from  vwDep_Debits Where Dep_ID>0  and Place_ID=1 and Dep_ID=%1 ORDER BY Rec_ID")
                   .arg(QLatin1String(home))
            << QStringLiteral("select * from  vwDepMsrofatDatasum Where Dep_ID>0  and Place_ID=1 and Dep_ID=%1 ORDER BY "
                              "Trans_Head_ID, Msroof_ID")
                   .arg(QLatin1String(home));
  EXPECT_EQ(QueriesOf(steps), queries);
  // The formula and the title come before the main rows, and the sub-reports are set up after
  // them. In this report RepDate fills the formula, and repTitle is added to the end of a fixed
  // heading.
  EXPECT_EQ(Settings(steps), (QStringList{QStringLiteral("formula 1: القاهرة"), QStringLiteral("title: تسوية العهدة عن الفترة من 01/01/2010"),
                                          QStringLiteral("data"), QStringLiteral("subreport RepSubCheckData.rpt: data per Dep_ID"),
                                          QStringLiteral("subreport RepSubTswiaData.rpt: data per Dep_ID")}));
  // Unlike SQLWhere, this filter is left as the caller wrote it: the home's key goes into the
  // query text and not into the property.
  EXPECT_EQ(r.SQLSubWhere, QStringLiteral(" and Place_ID=1"));
  const QStringList texts = ShownTexts();
  EXPECT_TRUE(texts.contains(QStringLiteral("111")));
  // The money format writes two decimals, so 75.5 appears as 75.50. The amount that must be absent
  // is therefore looked for as 9.00, since a search for 9 would find nothing in either case.
  EXPECT_TRUE(texts.contains(QStringLiteral("75.50")));
  EXPECT_FALSE(texts.contains(QStringLiteral("333")));  // another place
  EXPECT_FALSE(texts.contains(QStringLiteral("000")));  // not a department
  EXPECT_FALSE(texts.contains(QStringLiteral("9.00")));
}

TEST_F(LauncherTest, TheViewerWindowSetsItsOptionsOnLoadAndKeepsTheViewerSizedToIt) {
  auto& w = forms::Form::New<FrmShowReport>();
  // The options are read after loading and before showing, which proves that they are set by the
  // load itself.
  w.Load();
  for (const ViewerOption& o : kViewerOptions) EXPECT_EQ(w.VantaViewer1.Viewer().displayOption(o.id), o.on) << o.id;
  w.Show();
  // The window has to be in its normal state for the 800 by 600 to become its real size.
  w.SetState(forms::vbNormal);
  w.Resize(800, 600);
  QCoreApplication::processEvents();
  const QWidget* body = w.Body();
  const QWidget* viewer = w.VantaViewer1.widget();
  EXPECT_EQ(viewer->width(), body->width());
  EXPECT_EQ(viewer->height(), body->height());
  // The viewer starts 10 twips below the top, a distance converted to pixels for the screen; its
  // height still equals that of the whole body.
  EXPECT_EQ(viewer->y(), forms::TwipsToPixels(10));
  // Minimizing and restoring goes through the sizing code again, and the viewer must come back to
  // the body's size and not keep one taken while minimized.
  w.SetState(forms::vbMinimized);
  QCoreApplication::processEvents();
  w.SetState(forms::vbNormal);
  QCoreApplication::processEvents();
  EXPECT_EQ(viewer->width(), body->width());
  EXPECT_EQ(viewer->height(), body->height());
}

}  // namespace
}  // namespace fenvaro::reports::testing
