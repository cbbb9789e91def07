// The in-kind and store report screen (five pages) and the supply order report screen on
// the demo's documents and a few more: what each choice hands to the launcher and which
// documents the report then lists.
#include <QApplication>
#include <QCoreApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QDate>
#include <functional>

#include "LoginState.h"
#include "ReportsFixture.h"
#include "forms/Form.h"
#include "forms/Keyboard.h"
#include "frmRepStuffIncome.h"
#include "frmRepTwreed.h"

namespace fenvaro::reports::testing {
namespace {

// The tests set a screen's controls as a user would, press its report button and take the query
// handed over. They compare its text letter by letter and then run it, so both the wording of the
// clauses and the documents they find are checked. Expected numbers and list counts rest on the
// demo's documents plus the two orders added here, so a change to the demo data can change them.
class StoreReportScreensTest : public ReportsFixture {
 protected:
  void SetUp() override {
    ReportsFixture::SetUp();
    AddEveryLayout();
    // The login's department is global state that outlives a test; the home user's test sets it to
    // 2, so it is put back to 0 before each one.
    core::CurrentDepID = QStringLiteral("0");
    // Two more supply orders: one of شركة النور for Ramadan boxes at the main administration,
    // and order 12, whose number begins as order 1's does.
    const char* orders[][5] = {{"9601", "2", "20", "2026-03-20", "3"}, {"9602", "12", "21", "2026-04-02", "1"}};
    // The columns are header id, order number, supplier, date and item. Both orders go to
    // department 1, so a filter on the department alone cannot tell them apart.
    for (const auto& o : orders) {
      Exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Person_ID, Trans_Type, Trans_Date, "
                          "Dest_ID) values (%1, '%2', %3, 12, '%4', 1)")
               .arg(QString::fromUtf8(o[0]), QString::fromUtf8(o[1]), QString::fromUtf8(o[2]), QString::fromUtf8(o[3])));
      Exec(QStringLiteral("insert into tblTransDetailsItems (Trans_Header_ID, Item_ID, Item_Quantity, Item_Status_ID, "
                          "Item_Value) values (%1, %2, 3, 0, 100)")
               .arg(QString::fromUtf8(o[0]), QString::fromUtf8(o[4])));
    }
  }
};

// Setting the option stands for the user's click: the tests rely on it also enabling the frame of
// filters, or clearing them when the option for all data is chosen.
void Choose(forms::OptionButton& option) { option.SetValue(true); }

// ------------------------------------------------------------------ supply orders

TEST_F(StoreReportScreensTest, SupplyOrdersEachChoiceAddsItsClauseAndFindsItsOrders) {
  // filter is the text expected after "Where", with its leading blank; an empty one means the
  // query has no "Where" at all.
  struct Case {
    const char* what;
    std::function<void(frmRepTwreed&)> set;
    QString filter;
    QStringList found;
  };
  // The numbers are compared as text, which puts 12 before 2.
  const QStringList all = {"1", "12", "2"};
  // Wraps a case's steps so that the option for chosen data is set before the filters are filled.
  // It captures more by value because the lambda it returns outlives this call.
  auto select = [](std::function<void(frmRepTwreed&)> more) {
    return [more](frmRepTwreed& f) {
      Choose(f.OptSelectImports);
      more(f);
    };
  };
  // Text filters match from the start of the column, and clauses are joined with AND. The blanks
  // in the expected texts count, such as the two before Trans_Date when the to-date follows
  // another clause. A box of blanks is trimmed but still adds its clause, LIKE '%'. An apostrophe
  // is doubled, so O'Neil' or 1=1 -- stays one literal and finds no supplier.
  const Case cases[] = {
      {"all orders", [](frmRepTwreed&) {}, QString(), all},
      {"all orders of a period",
       [](frmRepTwreed& f) {
         // Order 2 is dated 20 March and falls inside; order 12 of 2 April comes after the period.
         f.DTPickFrom.SetValue(QDate(2026, 3, 16));
         f.DTPickTo.SetValue(QDate(2026, 3, 31));
       },
       QStringLiteral(" Trans_Date >= CONVERT(DATETIME,'2026-03-16') AND  Trans_Date <= CONVERT(DATETIME,'2026-03-31')"), {"2"}},
      {"to-date alone", [](frmRepTwreed& f) { f.DTPickTo.SetValue(QDate(2026, 3, 15)); },
       QStringLiteral(" Trans_Date <= CONVERT(DATETIME,'2026-03-15')"), {"1"}},
      {"choose data, nothing chosen", select([](frmRepTwreed&) {}), QString(), all},
      {"an order number begins", select([](frmRepTwreed& f) { f.txtCode.SetText(QStringLiteral("1")); }),
       QStringLiteral(" Trans_Code LIKE '1%'"), {"1", "12"}},
      {"a supplier code", select([](frmRepTwreed& f) { f.txtSuppCode.SetText(QStringLiteral("220601")); }),
       QStringLiteral(" Person_Code LIKE '220601%'"), {"2"}},
      {"a supplier alone", select([](frmRepTwreed& f) { f.DCSupplier.SetText(QStringLiteral("شركة النور للاغذية")); }),
       QStringLiteral(" Person_Name LIKE N'شركة النور للاغذية%'"), {"2"}},
      {"a department and a main item",
       select([](frmRepTwreed& f) {
         // All three orders go to this department, so it is the main item that leaves out order 2,
         // the one for Ramadan boxes.
         f.DCDestDep.SetText(QStringLiteral("الادارة الرئيسية"));
         f.DCombStoreMainItems.SetText(QStringLiteral("ملابس"));
       }),
       QStringLiteral(" Dep_Name LIKE N'الادارة الرئيسية%' AND Item_Name LIKE N'ملابس%'"), {"1", "12"}},
      {"a number and a sub-item",
       select([](frmRepTwreed& f) {
         f.txtCode.SetText(QStringLiteral("2"));
         f.DCombStoreBranchedItems.SetText(QStringLiteral("كرتونة رمضان"));
       }),
       QStringLiteral(" Trans_Code LIKE '2%' AND Item_Branched_Name  LIKE N'كرتونة رمضان%'"), {"2"}},
      {"a box of blanks matches every order", select([](frmRepTwreed& f) { f.txtCode.SetText(QStringLiteral("  ")); }),
       QStringLiteral(" Trans_Code LIKE '%'"), all},
      {"an apostrophe stays inside its literal",
       select([](frmRepTwreed& f) { f.DCSupplier.SetText(QStringLiteral("O'Neil' or 1=1 --")); }),
       QStringLiteral(" Person_Name LIKE N'O''Neil'' or 1=1 --%'"), {}},
      {"all orders again clears the choices",
       select([](frmRepTwreed& f) {
         // The number and the supplier are filled first so that the option for all orders has
         // something to clear. The from-date must survive it: from 1 April on, order 12 of 2 April
         // is left.
         f.txtCode.SetText(QStringLiteral("1"));
         f.DCSupplier.SetText(QStringLiteral("شركة"));
         f.DTPickFrom.SetValue(QDate(2026, 4, 1));
         Choose(f.OptTotalImports);
       }),
       QStringLiteral(" Trans_Date >= CONVERT(DATETIME,'2026-04-01')"), {"12"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a form of its own, since the filter expected holds nothing but that case's
    // choices.
    auto& f = Fresh<frmRepTwreed>();
    c.set(f);
    const Asked a = Press(f.cmdShowImportsRep);
    // The view's name ends in a blank, "Where" has one on each side and the filter starts with
    // one, so the full text reads "RptTwreedOrder  Where  Trans_Code ..." with two blanks around
    // the word.
    EXPECT_EQ(a.query, QStringLiteral("select * from RptTwreedOrder ") +
                           (c.filter.isEmpty() ? QString() : QStringLiteral(" Where ") + c.filter));
    // Running the captured query shows that the columns it names exist in the view and that the
    // clause picks the right orders, which the text alone cannot show.
    EXPECT_EQ(Found(a.query, "Trans_Code"), c.found);
  }
}

TEST_F(StoreReportScreensTest, SupplyOrdersSubItemListComesWithTheMainItemAndHoldsEverySubItem) {
  auto& f = Fresh<frmRepTwreed>();
  EXPECT_FALSE(f.FrameImportsInfo.widget()->isEnabled());
  Choose(f.OptSelectImports);
  EXPECT_TRUE(f.FrameImportsInfo.widget()->isEnabled());
  // Choosing data fills the suppliers and main items at once; the sub-items stay empty until a
  // main item is clicked.
  EXPECT_EQ(f.DCSupplier.ListCount(), 2);
  EXPECT_EQ(f.DCombStoreMainItems.ListCount(), 3);
  EXPECT_EQ(f.DCombStoreBranchedItems.ListCount(), 0);
  f.DCombStoreMainItems.SetText(QStringLiteral("ملابس"));
  // The click is given separately from the text because the list of sub-items is filled on the
  // click.
  f.DCombStoreMainItems.Click();
  EXPECT_EQ(f.DCombStoreBranchedItems.ListCount(), 6);  // not narrowed by the main item
  f.DCombStoreBranchedItems.SetText(QStringLiteral("ثلاجة"));
  f.DCombStoreMainItems.Click();  // a click on the main item drops the sub-item chosen
  EXPECT_EQ(f.DCombStoreBranchedItems.Text(), QString());
  // The sub-item dropped by the second click must leave no clause behind, so the main item stands
  // alone.
  EXPECT_EQ(Press(f.cmdShowImportsRep).query,
            QStringLiteral("select * from RptTwreedOrder  Where  Item_Name LIKE N'ملابس%'"));
}

// ------------------------------------------------------------------ in-kind and store pages

TEST_F(StoreReportScreensTest, EachStorePageAddsItsClausesAndFindsItsDocuments) {
  // page is an index into the pages table in the loop below: 0 receipts, 1 additions to the store,
  // 2 issues, 3 waiting items. The page of items in stores has its own test, as it takes no
  // period.
  struct Case {
    const char* what;
    int page;
    std::function<void(frmRepStuffIncome&)> set;
    QString filter;
    QStringList found;
  };
  // The views name people differently, so a clause cannot be copied from page to page. Emp_Name is
  // the manager on receipts but the store keeper on additions, where the manager is Manager_Name;
  // issues use Dep_Emp_Name and Dep_MEmp_Name.
  const Case cases[] = {
      {"receipts, all", 0, [](frmRepStuffIncome&) {}, QString(), {"1", "2", "7001", "7002"}},
      {"receipts, a number begins", 0,
       [](frmRepStuffIncome& f) {
         Choose(f.OptSelectStuffIncome);
         f.txtDocCode.SetText(QStringLiteral("700"));
       },
       QStringLiteral(" Trans_Code LIKE '700%'"), {"7001", "7002"}},
      {"receipts, donor code and name", 0,
       [](frmRepStuffIncome& f) {
         Choose(f.OptSelectStuffIncome);
         f.txtDonatorCode.SetText(QStringLiteral("1"));
         f.DCombDonatorName.SetText(QStringLiteral("ابراهيم"));
       },
       QStringLiteral(" Person_Code LIKE '1%' AND Person_Name LIKE N'ابراهيم%'"), {"2", "7002"}},
      {"receipts, the receiver is the employee who received", 0,
       [](frmRepStuffIncome& f) {
         Choose(f.OptSelectStuffIncome);
         f.DCombReciever.SetText(QStringLiteral("سعاد ابراهيم"));
       },
       QStringLiteral(" Rec_Name LIKE N'سعاد ابراهيم%'"), {"1"}},
      {"receipts, receiver and manager", 0,
       [](frmRepStuffIncome& f) {
         Choose(f.OptSelectStuffIncome);
         f.DCombReciever.SetText(QStringLiteral("محمد عادل"));
         f.DCombManager.SetText(QStringLiteral("هدى سالم"));
       },
       QStringLiteral(" Rec_Name LIKE N'محمد عادل%' AND Emp_Name LIKE N'هدى سالم%'"), {"2"}},
      {"receipts, a main item and a sub-item of another", 0,
       [](frmRepStuffIncome& f) {
         // The two lists are not tied to each other, so a sub-item of another main item can be
         // chosen. Both clauses are then joined with AND and no receipt meets them.
         Choose(f.OptSelectStuffIncome);
         f.DCombMainItem.SetText(QStringLiteral("ملابس"));
         f.DCombBranchedItem.SetText(QStringLiteral("ثلاجة"));
       },
       QStringLiteral(" Item_Name LIKE N'ملابس%' AND Item_Branched_Name LIKE N'ثلاجة%'"), {}},
      {"receipts, a home and one day", 0,
       [](frmRepStuffIncome& f) {
         // The same day in both boxes works as a period of one day because both bounds are
         // included. The upper bound is that day's midnight, which suits documents dated without a
         // time.
         Choose(f.OptSelectStuffIncome);
         f.DCombHome.SetText(QStringLiteral("دار الامل"));
         f.DTPickFrom.SetValue(QDate(2026, 3, 10));
         f.DTPickTo.SetValue(QDate(2026, 3, 10));
       },
       QStringLiteral(" Dep_Name LIKE N'دار الامل%' AND Trans_Date >= CONVERT(DATETIME,'2026-03-10') AND  Trans_Date <= "
                      "CONVERT(DATETIME,'2026-03-10')"),
       {"1", "7001"}},
      {"additions, the store keeper", 1,
       [](frmRepStuffIncome& f) {
         Choose(f.OptSelectAddToStore);
         f.DCombAddReciever.SetText(QStringLiteral("حمدى"));
       },
       QStringLiteral(" Emp_Name LIKE N'حمدى%'"), {"1"}},
      {"additions, a home code and the manager", 1,
       [](frmRepStuffIncome& f) {
         // The home's code and the manager come from separate boxes and must both hold; addition 2
         // meets both.
         Choose(f.OptSelectAddToStore);
         f.txtAddDepCode.SetText(QStringLiteral("060103"));
         f.DCombAddManager.SetText(QStringLiteral("هدى سالم"));
       },
       QStringLiteral(" Dep_Code LIKE '060103%' AND Manager_Name LIKE N'هدى سالم%'"), {"2"}},
      {"issues, a beneficiary", 2,
       [](frmRepStuffIncome& f) {
         Choose(f.OptSelectSpend);
         f.DCombSpendDonName.SetText(QStringLiteral("اسرة"));
       },
       QStringLiteral(" Person_Name LIKE N'اسرة%'"), {"1"}},
      {"issues, a number and the store keeper", 2,
       [](frmRepStuffIncome& f) {
         Choose(f.OptSelectSpend);
         f.txtSpendCode.SetText(QStringLiteral("2"));
         f.DCombSpendReciever.SetText(QStringLiteral("حمدى شوقى"));
       },
       QStringLiteral(" Trans_Code LIKE '2%' AND Dep_Emp_Name  LIKE N'حمدى شوقى%'"), {"2"}},
      {"issues, the manager until a day", 2,
       [](frmRepStuffIncome& f) {
         // Without a from-date the period is open at its start, and only the upper bound is added.
         Choose(f.OptSelectSpend);
         f.DCombSpendManager.SetText(QStringLiteral("سعاد"));
         f.DTPickSpendTo.SetValue(QDate(2026, 3, 15));
       },
       QStringLiteral(" Dep_MEmp_Name LIKE N'سعاد%' AND  Trans_Date <= CONVERT(DATETIME,'2026-03-15')"), {"1"}},
      {"waiting items, home code with a blank and a from-date", 3,
       [](frmRepStuffIncome& f) {
         Choose(f.OptSelectRecieved);
         // The trailing blank is trimmed, giving '01%'. Code 060103 has 01 inside it but does not
         // start with it, so nothing is found: the match is tied to the start of the code.
         f.txtRecievedDepCode.SetText(QStringLiteral("01 "));
         f.DTPickRecFrom.SetValue(QDate(2010, 3, 1));
       },
       QStringLiteral(" Dep_Code LIKE '01%' AND Trans_Date >= CONVERT(DATETIME,'2010-03-01')"), {}},
      {"waiting items of a home since a day", 3,
       [](frmRepStuffIncome& f) {
         Choose(f.OptSelectRecieved);
         // The same trailing blank with a full code: trimmed to '060103%', it finds the home's
         // documents from 12 March on.
         f.txtRecievedDepCode.SetText(QStringLiteral("060103 "));
         f.DTPickRecFrom.SetValue(QDate(2026, 3, 12));
       },
       QStringLiteral(" Dep_Code LIKE '060103%' AND Trans_Date >= CONVERT(DATETIME,'2026-03-12')"), {"2", "7002"}},
      {"waiting items, a sub-item", 3,
       [](frmRepStuffIncome& f) {
         Choose(f.OptSelectRecieved);
         f.DCombRecievedBranchedItem.SetText(QStringLiteral("ثلاجة"));
       },
       QStringLiteral(" Item_Branched_Name LIKE N'ثلاجة%'"), {"2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& f = Fresh<frmRepStuffIncome>();
    c.set(f);
    struct PageOf {
      forms::CommandButton* button;
      const char* view;
    };
    // The order of the rows must follow the page numbers used in the cases. The table is built
    // inside the loop because it holds the addresses of this case's form's buttons.
    const PageOf pages[] = {{&f.cmdShowStuffIncomeRep, "RptStuffIncome"},
                            {&f.cmdAddToStoreRep, "RptAddItemToStore"},
                            {&f.cmdSpendStuffRep, "RptSpendPermission"},
                            {&f.cmdShowRecItemRep, "RptItemsNotAdded"}};
    const Asked a = Press(*pages[c.page].button);
    EXPECT_EQ(a.query, QStringLiteral("select * from %1 ").arg(QString::fromUtf8(pages[c.page].view)) +
                           (c.filter.isEmpty() ? QString() : QStringLiteral(" Where ") + c.filter));
    // An empty list is a result in its own right: the query must run and find no document.
    EXPECT_EQ(Found(a.query, "Trans_Code"), c.found);
  }
}

TEST_F(StoreReportScreensTest, ItemsInStoresTakeNoPeriodAndEachPageReadsItsOwnControls) {
  auto& f = Fresh<frmRepStuffIncome>();
  // Choices on the first page reach no other page.
  Choose(f.OptSelectStuffIncome);
  // A home and a from-date on the receipts page; neither may appear in the store page's query,
  // which is expected without any "Where".
  f.DCombHome.SetText(QStringLiteral("دار الرحمة"));
  f.DTPickFrom.SetValue(QDate(2026, 3, 11));
  EXPECT_EQ(Press(f.cmdStoreShowRep).query, QStringLiteral("select * from RptItemsInStore "));
  Choose(f.OptSelectStoreItem);
  f.txtStoreDepCode.SetText(QStringLiteral("060103"));
  Asked a = Press(f.cmdStoreShowRep);
  EXPECT_EQ(a.query, QStringLiteral("select * from RptItemsInStore  Where  Dep_Code LIKE '060103%'"));
  // The home with code 060103 holds children's clothes alone, a fact the home user's test below
  // builds on.
  EXPECT_EQ(Found(a.query, "Item_Branched_Name"), QStringList({"ملابس أطفال"}));
  // The form is the same one, so the code has to be emptied or its clause would join the next two.
  f.txtStoreDepCode.SetText(QString());
  f.DCombStoreMainItems.SetText(QStringLiteral("ملابس"));
  f.DCombStoreBranchedItems.SetText(QStringLiteral("بطانية"));
  a = Press(f.cmdStoreShowRep);
  EXPECT_EQ(a.query,
            QStringLiteral("select * from RptItemsInStore  Where  Item_Name LIKE N'ملابس%' AND Item_Branched_Name LIKE N'بطانية%'"));
  // The blanket is a sub-item of clothes in this view, so here the two clauses agree and find the
  // one home that has it.
  EXPECT_EQ(Found(a.query, "Dep_Name"), QStringList({"دار الامل"}));
}

// The stock page read by a home's user who may not change department (screen 26): his own
// home's store alone, whatever he types; given that right, every store again.
TEST_F(StoreReportScreensTest, AHomeUserWithoutTheChangeDepartmentRightReadsHisOwnStoreAlone) {
  core::CurrentUserID = QStringLiteral("2");
  core::CurrentDepID = QStringLiteral("2");
  // The right is taken away on all of the user's screens before the form is made, so the form
  // opens already restricted.
  Exec(QStringLiteral("update tblJunkUsersScreens set Auth_Dep = 0 where User_ID = 2"));
  auto& f = Fresh<frmRepStuffIncome>();
  EXPECT_FALSE(f.OptTotalStoreItems.Enabled());
  // With the option for all stores disabled, the one for chosen data must already be set and the
  // home fixed to the user's own, department 2.
  EXPECT_TRUE(f.OptSelectStoreItem.Value());
  EXPECT_FALSE(f.DCombStoreDepName.Enabled());
  EXPECT_EQ(f.DCombStoreDepName.BoundText(), QStringLiteral("2"));
  EXPECT_FALSE(f.txtStoreDepCode.Enabled());
  Asked a = Press(f.cmdStoreShowRep);
  EXPECT_EQ(Found(a.query, "Dep_Name"), QStringList({"دار الامل"})) << a.query.toStdString();
  // Another home's code or item typed by other means reaches no other store.
  f.txtStoreDepCode.SetText(QStringLiteral("060103"));
  // SetText writes into a box even when it is disabled. Another home's code and an item that home
  // does hold would find its store if the user's own home were not still required; with it
  // required, nothing is left.
  f.DCombStoreBranchedItems.SetText(QStringLiteral("ملابس أطفال"));
  a = Press(f.cmdStoreShowRep);
  EXPECT_EQ(Found(a.query, "Dep_Name"), QStringList()) << a.query.toStdString();

  // The right is given back for screen 26 alone, which must be enough for this page.
  Exec(QStringLiteral("update tblJunkUsersScreens set Auth_Dep = 1 where User_ID = 2 and ScreenID = 26"));
  // A new form is made after the change so that it opens with the right in force; the restricted
  // one is not used again.
  auto& allowed = Fresh<frmRepStuffIncome>();
  EXPECT_TRUE(allowed.OptTotalStoreItems.Enabled());
  EXPECT_TRUE(allowed.OptTotalStoreItems.Value());
  a = Press(allowed.cmdStoreShowRep);
  // With the right, the page starts on all stores and the login's department adds no clause,
  // although it is still 2.
  EXPECT_EQ(a.query, QStringLiteral("select * from RptItemsInStore "));
  EXPECT_TRUE(Found(a.query, "Dep_Name").contains(QStringLiteral("دار الرحمة")));
}

// Every page's tab shows its whole caption, none behind the tab bar's scroll arrows, in a
// window that still fits a 1366x768 screen.
TEST_F(StoreReportScreensTest, EveryPageTabShowsItsWholeCaption) {
  auto& f = Fresh<frmRepStuffIncome>();
  // Lets the pending layout work finish, so that the tab sizes measured below are the ones shown.
  QApplication::processEvents();
  QTabBar* bar = f.CTabStuffIncome.tabs()->tabBar();
  // Stops the test if a page is missing, since the loop would otherwise pass over fewer tabs
  // without complaint.
  ASSERT_EQ(bar->count(), 5);
  for (int i = 0; i < bar->count(); ++i) {
    SCOPED_TRACE(bar->tabText(i).toStdString());
    const QRect tab = bar->tabRect(i);
    // A tab pushed out by the others ends beyond the bar's own rectangle, which is how captions
    // behind the scroll arrows are caught.
    EXPECT_TRUE(bar->rect().contains(tab)) << "the tab lies outside the bar shown";
    // A tab narrower than its text would cut the caption even though the tab lies inside the bar.
    EXPECT_GE(tab.width(), bar->fontMetrics().horizontalAdvance(bar->tabText(i)));
  }
  // 1366 - 40 leaves at most 1326 pixels for the window.
  EXPECT_LE(f.Window()->width(), 1366 - 40) << "the window leaves room on a 1366 wide screen";
}

TEST_F(StoreReportScreensTest, StorePagesFillTheirListsAndAllDataClearsTheFiltersButNotThePeriod) {
  // An employee without a position is neither a receiver nor a manager.
  Exec(QStringLiteral("insert into tblEmployees (Emp_ID, Emp_Code, Emp_Name, Dep_ID) values (90, '8990', 'موظف بلا وظيفة', 2)"));
  // The form is made after the employee is added, so his absence from the lists comes from their
  // own condition and not from the order of the steps.
  auto& f = Fresh<frmRepStuffIncome>();
  for (forms::Frame* frame : {&f.FrameStuffIncomeInfo, &f.FrameAddToStoreInfo, &f.FrameSpendInfo, &f.FrameRecievedItemsInfo,
                              &f.FrameStoreItemsInfo})
    EXPECT_FALSE(frame->widget()->isEnabled()) << frame->Name().toStdString();
  Choose(f.OptSelectStuffIncome);
  EXPECT_TRUE(f.FrameStuffIncomeInfo.widget()->isEnabled());
  EXPECT_EQ(f.DCombManager.ListCount(), 4);
  EXPECT_EQ(f.DCombReciever.ListCount(), 28);
  // The count alone could be right by chance with another name missing, so the list is also
  // searched for him by name.
  for (int i = 0; i < f.DCombReciever.ListCount(); ++i) EXPECT_NE(f.DCombReciever.ListText(i), QStringLiteral("موظف بلا وظيفة"));
  EXPECT_EQ(f.DCombDonatorName.ListCount(), 12);
  EXPECT_EQ(f.DCombBranchedItem.ListCount(), 6);

  // One filter of each sort is filled, a typed number, a home and a manager, along with a to-date,
  // to show which of them the option for all data empties.
  f.txtDocCode.SetText(QStringLiteral("7"));
  f.DCombHome.SetText(QStringLiteral("دار الامل"));
  f.DCombManager.SetText(QStringLiteral("خالد حسن"));
  f.DTPickTo.SetValue(QDate(2026, 3, 31));
  Choose(f.OptTotalStuffIncome);
  EXPECT_FALSE(f.FrameStuffIncomeInfo.widget()->isEnabled());
  EXPECT_EQ(f.txtDocCode.Text(), QString());
  EXPECT_EQ(f.DCombHome.Text(), QString());
  EXPECT_EQ(f.DCombManager.Text(), QString());
  // The period lies outside what the option clears, so it goes on narrowing the report.
  EXPECT_EQ(f.DTPickTo.Value(), QDate(2026, 3, 31));
  // Going back to chosen data must not bring the cleared filters back: the query holds the to-date
  // and nothing else.
  Choose(f.OptSelectStuffIncome);
  EXPECT_EQ(Press(f.cmdShowStuffIncomeRep).query,
            QStringLiteral("select * from RptStuffIncome  Where  Trans_Date <= CONVERT(DATETIME,'2026-03-31')"));
}

}  // namespace
}  // namespace fenvaro::reports::testing
