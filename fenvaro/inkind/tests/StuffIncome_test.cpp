// The in-kind receipt: the checks of its save in their order, the catalogue prices its lines
// take, what it stores, the lock once a store document names it, its search, and one number
// saved by several copies of the program at once.
#include <db/database.h>

#include <QApplication>
#include <QComboBox>
#include <QTableView>
#include <QTest>

#include "CopiesAtOnce.h"
#include "InKindWindows.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "StoredRows.h"
#include "TestDatabase.h"
#include "VoucherCodes.h"
#include "forms/Form.h"
#include "forms/Keyboard.h"
#include "frmStuffIncome.h"
#include "frmStuffIncomeSearch.h"

using namespace fenvaro::inkind;

namespace {

// Expected after the save of a new receipt and of an edited one alike. Tests assert it before they
// read the stored rows.
const QString kSavedStuffIncome = QStringLiteral("لقد تمت عملية الحفظ بنجاح");

// Fixture for the receipt's tests. It holds two homes, 2 and 3, each with a donor and a receiver
// of its own, so that a choice belonging to the wrong home can be told from one that does not
// exist.
class StuffIncome : public fenvaro::testing::DatabaseTest {
 protected:
  // The file is put in place, opened and prepared before the rows go in, and the login comes last,
  // so windows opened by the tests find both data and user ready.
  void SetUp() override {
    DatabaseTest::SetUp();
    startFromPreparedDatabase(QStringLiteral("test.db"));
    openDatabase(QStringLiteral("test.db"));
    db::prepare(conn());
    exec(QStringLiteral("insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) values (1, '060101', 'الإدارة', 1)"));
    exec(QStringLiteral("insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) values (2, '060102', 'دار الأمل', 2)"));
    exec(QStringLiteral("insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) values (3, '060103', 'دار النور', 2)"));
    exec(QStringLiteral("insert into tblEmployees (Emp_ID, Emp_Code, Emp_Name, Emp_Position, Dep_ID) values "
                        "(11, '11', 'منى', 1, 2), (12, '12', 'أحمد', 4, 2), (13, '13', 'سعاد', 1, 3)"));
    // Donor 22 is real but belongs to home 3; typing his name on a receipt of home 2 must be
    // refused all the same.
    exec(QStringLiteral("insert into tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator, DepID) values "
                        "(21, '21', 'محمود علي', 1, 2), (22, '22', 'سمير حسن', 1, 3)"));
    exec(QStringLiteral("insert into tblItems (Item_ID, Item_Code, Item_Name) values (1, '070101', 'ملابس'), (2, '070102', 'أثاث')"));
    // The four prices answer to conditions 0 to 3 in this order. Sub-item 31 has null for the
    // last, the one case of a condition without a price; sub-item 32 has all four. They belong to
    // different main items, 1 and 2.
    exec(QStringLiteral("insert into tblItemsBranched (Item_Branched_ID, Item_Branched_Code, Item_Branched_Name, Item_Main_ID, "
                        "Item_Main_Code, ItemNewPrice, ItemNewUsedPrice, ItemOldUsedPrice, ItemBadPrice) values "
                        "(31, '070101001', 'قميص', 1, '070101', 40, 25.5, 10, NULL), "
                        "(32, '070102001', 'كرسي', 2, '070102', 300, 200, 100, 20)"));
    loginAdministrator();
    RegisterInKindWindows();
  }

  // A complete new receipt at home 2 from donor 21, with one line of sub-item 31.
  frmStuffIncome& newReceipt(const QString& number = QStringLiteral("12")) {
    // Leaves a receipt that would save as it stands; tests then spoil or extend it. The donor is
    // given both by name and by key, as a choice from the list would leave him.
    auto& f = open<frmStuffIncome>();
    f.cmdNew_Click();
    f.txtDocCode.SetText(number);
    f.DCombHome.SetBoundText(QStringLiteral("2"));
    f.txtDonatorName.SetText(QStringLiteral("محمود علي"));
    f.txtPersonID.SetText(QStringLiteral("21"));
    f.DCombReciever.SetBoundText(QStringLiteral("11"));
    f.DCombManager.SetBoundText(QStringLiteral("12"));
    // Four of sub-item 31 in condition 1: unit price 25.5, value 102.
    setLine(f, 1, 1, 31, 4, 1);
    return f;
  }
  // Fills one line, adding a row if it is missing. At most one row is added, so lines must be
  // filled in order: row 3 needs row 2 to exist. The main item goes in before the sub-item,
  // because changing it empties the sub-item.
  static void setLine(frmStuffIncome& f, int row, int main, int sub, int quantity, int status) {
    if (f.VSGrid.Rows() <= row) f.CmdAddBranch_Click();
    f.VSGrid.SetTextMatrix(row, QStringLiteral("Main_Item_Name"), QString::number(main));
    f.VSGrid.SetTextMatrix(row, QStringLiteral("Item_Name"), QString::number(sub));
    f.VSGrid.SetTextMatrix(row, QStringLiteral("Item_Quantity"), QString::number(quantity));
    f.VSGrid.SetTextMatrix(row, QStringLiteral("Item_Status"), QString::number(status));
  }
  static void setCellEmpty(frmStuffIncome& f, int row, const char* key) {
    f.VSGrid.SetTextMatrix(row, QString::fromLatin1(key), QString());
  }
  static QString cell(frmStuffIncome& f, int row, const char* key) {
    return f.VSGrid.TextMatrix(row, QString::fromLatin1(key));
  }
  // Trans_Type 5 keeps reports and other documents out. The value is 0 when no receipt is stored,
  // as max then gives null.
  long lastReceipt() { return scalar(QStringLiteral("select max(Trans_Head_ID) from tblTransHeaders where Trans_Type=5")).toLongLong(); }
  // The query's rows as one text, the same on both engines (see StoredRows).
  QString rows(const QString& sql, const QString& columns = QStringLiteral("|")) {
    return fenvaro::testing::StoredRows(conn(), sql, columns);
  }
};

TEST_F(StuffIncome, ChecksRunInTheirOrder) {
  // Number 5 must be stored first: the last two cases type it as "0005" and "5.4".
  newReceipt(QStringLiteral("5")).cmdSave_Click();
  ASSERT_EQ(lastText(), kSavedStuffIncome);
  // A single change to a receipt that would otherwise save, and the message that must follow.
  struct Case {
    const char* what;
    std::function<void(frmStuffIncome&)> spoil;
    QString message;
  };
  // Blanks alone count as no number, and "12a" as not numeric. "0005" and "5.4" both meet the
  // stored number 5, so the comparison drops leading zeros and the fraction.
  const std::vector<Case> cases = {
      {"no number", [](frmStuffIncome& f) { f.txtDocCode.SetText(QStringLiteral("  ")); }, stuffincome::NumberMissing},
      {"a number that is none", [](frmStuffIncome& f) { f.txtDocCode.SetText(QStringLiteral("12a")); },
       stuffincome::NumberNotNumeric},
      {"no home", [](frmStuffIncome& f) { f.DCombHome.SetBoundText(QStringLiteral("0")); }, stuffincome::HomeMissing},
      {"a name no donor of the home has",
       [](frmStuffIncome& f) {
         // The key is emptied so that the name has to find the donor. It is donor 22's name, and
         // he belongs to home 3 while the receipt is at home 2.
         f.txtPersonID.SetText(QString());
         f.txtDonatorName.SetText(QStringLiteral("سمير حسن"));
       },
       stuffincome::DonorMissing},
      {"a chosen key no donor holds", [](frmStuffIncome& f) { f.txtPersonID.SetText(QStringLiteral("999")); },
       stuffincome::DonorMissing},
      {"another home chosen after the donor",
       [](frmStuffIncome& f) {
         // Receiver 13 belongs to home 3, so the new home and its receiver agree and donor 21, of
         // home 2, is what remains to be refused.
         f.DCombHome.SetBoundText(QStringLiteral("3"));
         f.DCombReciever.SetBoundText(QStringLiteral("13"));
       },
       stuffincome::DonorMissing},
      {"no receiver", [](frmStuffIncome& f) { f.DCombReciever.SetBoundText(QStringLiteral("0")); },
       stuffincome::ReceiverMissing},
      {"a line without its sub-item", [](frmStuffIncome& f) { f.CmdAddBranch_Click(); }, stuffincome::ItemIncomplete},
      {"the number of another receipt, written otherwise", [](frmStuffIncome& f) { f.txtDocCode.SetText(QStringLiteral("0005")); },
       fenvaro::dataentry::VoucherCodeUsedMessage},
      {"the number of another receipt, with a fraction", [](frmStuffIncome& f) { f.txtDocCode.SetText(QStringLiteral("5.4")); },
       fenvaro::dataentry::VoucherCodeUsedMessage},
  };
  for (const Case& c : cases) {
    auto& f = newReceipt();
    c.spoil(f);
    // Without this a message from the round before could pass for this one's.
    answers->Clear();
    f.cmdSave_Click();
    EXPECT_EQ(lastText(), c.message) << c.what;
    EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N")) << c.what;
  }
  // Receipt 5 is still alone: none of the refused saves left a header behind.
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=5")), 1);
  // The sub-item cell that lacks its choice is the one selected.
  auto& f = newReceipt();
  // The added row lacks everything, its main item too, yet the cell the refused save selects is
  // the sub-item's, ready for the missing choice.
  f.CmdAddBranch_Click();
  f.cmdSave_Click();
  EXPECT_EQ(f.VSGrid.Row(), 2);
  EXPECT_EQ(f.VSGrid.ColKey(f.VSGrid.Col()), QStringLiteral("Item_Name"));
}

// Setting a cell is enough: price, value and total follow from the grid's own change handling,
// with no further call from the test.
TEST_F(StuffIncome, LinesTakeTheCataloguePriceOfTheirCondition) {
  auto& f = newReceipt();
  // Values are quantity times price, 4 x 25.5 = 102. For condition 3 the catalogue holds null, so
  // the price cell is empty and the value is 0.
  struct Case { int status; const char* price; const char* value; };
  // Quantity 4 of sub-item 31: new 40, used-new 25.5, used-old 10, consumed no price.
  const Case cases[] = {{0, "40", "160"}, {1, "25.5", "102"}, {2, "10", "40"}, {3, "", "0"}};
  for (const Case& c : cases) {
    f.VSGrid.SetTextMatrix(1, QStringLiteral("Item_Status"), QString::number(c.status));
    EXPECT_EQ(cell(f, 1, "Item_Price"), QString::fromLatin1(c.price)) << c.status;
    EXPECT_EQ(cell(f, 1, "Item_Value"), QString::fromLatin1(c.value)) << c.status;
  }
  f.VSGrid.SetTextMatrix(1, QStringLiteral("Item_Status"), QStringLiteral("1"));
  f.VSGrid.SetTextMatrix(1, QStringLiteral("Item_Quantity"), QStringLiteral("7"));
  // 7 x 25.5: a new quantity recomputes the value but leaves the price alone.
  EXPECT_EQ(cell(f, 1, "Item_Value"), QStringLiteral("178.5"));
  EXPECT_EQ(f.txtTotalItems.Text(), QStringLiteral("7"));
  // Another main item empties the sub-item; the price stays until the condition changes.
  f.VSGrid.SetTextMatrix(1, QStringLiteral("Main_Item_Name"), QStringLiteral("2"));
  // Sub-item 31 belongs to main item 1, so it cannot stay under main item 2.
  EXPECT_EQ(cell(f, 1, "Item_Name"), QString());
  EXPECT_EQ(cell(f, 1, "Item_Price"), QStringLiteral("25.5"));
  // The two results differ for an empty quantity: the line's value reads "0", while the total
  // shows an empty box.
  f.VSGrid.SetTextMatrix(1, QStringLiteral("Item_Quantity"), QString());
  EXPECT_EQ(cell(f, 1, "Item_Value"), QStringLiteral("0"));
  EXPECT_EQ(f.txtTotalItems.Text(), QString()) << "a total of nothing shows nothing";
}

// A line takes its price from whichever of its sub-item and its condition is chosen last, and
// a line left without a price is refused: its value would be missing from the receipt.
TEST_F(StuffIncome, ALineIsPricedWhicheverOfItsSubItemAndConditionComesLast) {
  struct Case {
    const char* what;
    int firstSub;  // 0: the sub-item is chosen after the condition
    int status;
    int sub;
    const char* price;
    const char* stored;  // the stored line's value, "" for a refused save
  };
  // First: no sub-item, condition 1, then 32 gives 200. Second: 31 in condition 0 would cost 40,
  // and the change to 32 makes it 300. Third: 32 in condition 3 costs 20, but 31 has no such
  // price, so the old 20 must go and the save is refused.
  const Case cases[] = {
      {"condition first, then the sub-item", 0, 1, 32, "200", "200"},
      {"the sub-item corrected after the condition", 31, 0, 32, "300", "300"},
      {"corrected to a sub-item without a price of that condition", 32, 3, 31, "", ""},
  };
  int number = 60;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& f = newReceipt(QString::number(++number));
    // newReceipt has already chosen sub-item 31, so the case that starts from the condition has to
    // empty the cell first.
    if (c.firstSub)
      f.VSGrid.SetTextMatrix(1, QStringLiteral("Item_Name"), QString::number(c.firstSub));
    else
      setCellEmpty(f, 1, "Item_Name");
    f.VSGrid.SetTextMatrix(1, QStringLiteral("Item_Status"), QString::number(c.status));
    // The main item is derived from the sub-item and set before it; the other way round the change
    // would wipe the sub-item just chosen.
    f.VSGrid.SetTextMatrix(1, QStringLiteral("Main_Item_Name"), QString::number(c.sub == 31 ? 1 : 2));
    f.VSGrid.SetTextMatrix(1, QStringLiteral("Item_Name"), QString::number(c.sub));
    EXPECT_EQ(cell(f, 1, "Item_Price"), QString::fromLatin1(c.price));
    answers->Clear();
    f.cmdSave_Click();
    // Looked up by the receipt's own number, not by the latest key, so that a refused save finds
    // nothing instead of the receipt of the round before.
    const QString stored = rows(QStringLiteral("select l.Item_Value from tblTransDetailsItems l inner join tblTransHeaders h "
                                               "on h.Trans_Head_ID=l.Trans_Header_ID where h.Trans_Type=5 and h.Trans_Code='%1'")
                                    .arg(number));
    if (*c.stored) {
      EXPECT_EQ(lastText(), kSavedStuffIncome);
      // Compared as numbers, since the text of a stored amount may carry a decimal part. Note that
      // 200 is the unit price, though the quantity is 4.
      EXPECT_EQ(stored.toDouble(), QString::fromLatin1(c.stored).toDouble()) << qPrintable(stored);
    } else {
      EXPECT_EQ(lastText(), stuffincome::ItemIncomplete);
      // The sub-item is filled, so the selection goes to the condition, which is what left the
      // line without a price.
      EXPECT_EQ(f.VSGrid.ColKey(f.VSGrid.Col()), QStringLiteral("Item_Status")) << "the condition to choose again";
      EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
      EXPECT_TRUE(stored.isEmpty()) << qPrintable(stored);
      f.CmdUndo_Click();
    }
  }
}

// One receipt through its whole life: stored, shown again after the catalogue has changed, then
// edited and stored under the same key.
TEST_F(StuffIncome, ASavedReceiptStoresItsColumnsAndKeepsItsPrices) {
  auto& f = newReceipt(QStringLiteral("0012"));
  setLine(f, 2, 2, 32, 3, 0);
  // The blanks around the notes are there to be trimmed by the save; the stored text below has
  // none.
  f.txtNotes.SetText(QStringLiteral("  بحالة جيدة  "));
  f.DTPick.SetValue(QDate(2026, 3, 9));
  f.cmdSave_Click();
  ASSERT_EQ(lastText(), kSavedStuffIncome);
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N")) << "a save prepares the next receipt";
  const long key = lastReceipt();
  // The number is stored as typed, "0012" with its zeros, even though the check for a used number
  // compares by value.
  EXPECT_EQ(rows(QStringLiteral("select Trans_Code, Person_ID, Dest_ID, TreatType, MoneyType, DailyCode, User_ID, HeadNotes, "
                                "Trans_Date from tblTransHeaders where Trans_Head_ID=%1")
                     .arg(key)),
            QStringLiteral("0012|21|2|0|0|null|1|بحالة جيدة|2026-03-09"));
  EXPECT_EQ(rows(QStringLiteral("select Dest_Employee_ID, Dest_Manager_ID from tblDetailsDest where Trans_Header_ID=%1").arg(key)),
            QStringLiteral("11|12"));
  // Ordered by the lines' own key, which gives them back in the order in which they were typed.
  EXPECT_EQ(rows(QStringLiteral("select Main_Item_ID, Item_ID, Item_Quantity, Item_Status_ID, Item_Value from "
                                "tblTransDetailsItems where Trans_Header_ID=%1 order by Trans_Details_ID")
                     .arg(key), QStringLiteral(",")),
            QStringLiteral("1,31,4,1,25.5 2,32,3,0,300"))
      << "the unit price is what a receipt's line stores";

  // The catalogue's price changes; the receipt shows what it stored.
  exec(QStringLiteral("update tblItemsBranched set ItemNewUsedPrice=99 where Item_Branched_ID=31"));
  // The save has moved the screen on to a new receipt, so the stored one must be fetched by its
  // key.
  f.FindRec(key);
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("R"));
  EXPECT_EQ(f.txtDocCode.Text(), QStringLiteral("0012"));
  EXPECT_EQ(f.txtDonatorName.Text(), QStringLiteral("محمود علي"));
  EXPECT_EQ(f.DCombReciever.BoundText(), QStringLiteral("11"));
  ASSERT_EQ(f.VSGrid.Rows(), 3);
  EXPECT_EQ(cell(f, 1, "Serial"), QStringLiteral("1"));
  // The price comes from the stored line, not from the catalogue, which now says 99. The value is
  // worked out from it again: 4 x 25.5 = 102, and 3 x 300 = 900 for the second line.
  EXPECT_EQ(cell(f, 1, "Item_Price"), QStringLiteral("25.5"));
  EXPECT_EQ(cell(f, 1, "Item_Value"), QStringLiteral("102"));
  EXPECT_EQ(cell(f, 2, "Item_Value"), QStringLiteral("900"));
  EXPECT_EQ(f.txtTotalItems.Text(), QStringLiteral("7"));

  // Edited: the lines are replaced as a whole, the header keeps its key.
  f.CmdEdit_Click();
  // Row 2 carries quantity 3, so the total falls from 7 to 4 as soon as the row is gone, before
  // any save.
  f.VSGrid.SetRow(2);
  f.CmdDelBranch_Click();
  EXPECT_EQ(f.txtTotalItems.Text(), QStringLiteral("4"));
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), kSavedStuffIncome);
  // One line and one header: the save dropped the old lines before writing the new ones, and did
  // not store a second receipt.
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsItems where Trans_Header_ID=%1").arg(key)), 1);
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=5")), 1);
}

// "+" and "x" stand outside the receipt's frame, under its lines: they change the lines only
// while the receipt is typed. A line taken off a receipt only shown used to be lost by its
// next edit's save.
TEST_F(StuffIncome, LinesAreAddedAndRemovedOnlyWhileTheReceiptIsTyped) {
  // Goes through the three states of the flag: new, shown, and edited. The buttons work in the
  // first and last and are disabled between.
  auto& f = newReceipt();
  setLine(f, 2, 2, 32, 3, 0);
  EXPECT_TRUE(f.CmdAddBranch.Enabled());
  EXPECT_TRUE(f.CmdDelBranch.Enabled());
  f.cmdSave_Click();
  ASSERT_EQ(lastText(), kSavedStuffIncome);
  const long key = lastReceipt();
  f.FindRec(key);
  ASSERT_EQ(f.TxtModFlag.Text(), QStringLiteral("R"));
  EXPECT_FALSE(f.CmdAddBranch.Enabled());
  EXPECT_FALSE(f.CmdDelBranch.Enabled());
  // A line is made current first, so that the press would have something to remove if the button
  // let it through.
  f.VSGrid.SetRow(2);
  f.CmdDelBranch.Press();
  EXPECT_EQ(f.VSGrid.Rows(), 3) << "the shown receipt keeps its two lines";
  f.CmdEdit_Click();
  EXPECT_TRUE(f.CmdDelBranch.Enabled());
  // Saved without a change: both lines must come back, which shows that the press on the disabled
  // button left no trace.
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), kSavedStuffIncome);
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsItems where Trans_Header_ID=%1").arg(key)), 2);
  f.FindRec(key);
  f.CmdAddBranch.Press();
  EXPECT_EQ(f.VSGrid.Rows(), 3) << "no empty line is added to a shown receipt";
}

// Tab walks the receipt as it reads, down the window, each "..." button after its box, from
// the notes on to the grid, never back up; Shift+Tab walks back.
TEST_F(StuffIncome, TabWalksTheReceiptInReadingOrder) {
  auto& f = newReceipt();
  f.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  // The expected order of the stops. All must be able to take the keyboard in a new receipt; one
  // that is disabled or hidden would be skipped and break the walk there.
  const std::vector<forms::Control*> walk = {&f.txtDocCode,     &f.DTPick,         &f.DCombHome,     &f.cmdAddHomes,
                                             &f.txtDonatorName, &f.cmdDonatorName, &f.DCombReciever, &f.cmdDeptEmployee,
                                             &f.DCombManager,   &f.cmdDeptManager, &f.txtNotes,      &f.VSGrid};
  f.txtDocCode.SetFocus();
  // Starts at 1, since the first box was given the keyboard by hand. The ASSERT stops at the first
  // wrong stop, as those after it would be out of step anyway.
  for (std::size_t i = 1; i < walk.size(); ++i) {
    forms::keyboard::PressFocused(Qt::Key_Tab);
    ASSERT_TRUE(walk[i]->HasFocus()) << "Tab from " << qPrintable(walk[i - 1]->Name()) << " should reach "
                                     << qPrintable(walk[i]->Name());
  }
  f.txtNotes.SetFocus();
  // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, not as Key_Tab.
  forms::keyboard::PressFocused(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(f.cmdDeptManager.HasFocus());
}

// A line typed as a store keeper types it, keys alone on an Arabic layout: the main item by
// its first letters, Tab to the sub-item's list and its letters, Tab on to the quantity and
// its digits, Tab to the condition; Shift+Tab walks back through the same cells. Notes keep
// every character typed.
TEST_F(StuffIncome, ALineAndTheNotesAreTypedWithKeysAlone) {
  auto& f = newReceipt();
  // Keeps the heading and one line, whose four cells are then emptied. The receipt's upper part
  // stays complete, so the save at the end depends on the typed line.
  f.VSGrid.SetRows(2);
  for (const char* key : {"Main_Item_Name", "Item_Name", "Item_Quantity", "Item_Status"}) setCellEmpty(f, 1, key);
  f.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  // Names the current column by its key, so the checks do not depend on the order of the columns.
  const auto col = [&] { return f.VSGrid.ColKey(f.VSGrid.Col()); };

  f.txtNotes.SetFocus();
  forms::keyboard::TypeArabic(QStringLiteral("فحص اللجنة: الأصناف 'سليمة'; \"تم\""));
  f.VSGrid.Select(1, f.VSGrid.ColIndex(QStringLiteral("Main_Item_Name")));
  f.VSGrid.SetFocus();
  // The two letters begin the name of main item 1. The cell is read after Tab, which ends the edit
  // and writes the choice.
  forms::keyboard::TypeArabic(QStringLiteral("مل"));
  forms::keyboard::PressFocused(Qt::Key_Tab);
  EXPECT_EQ(cell(f, 1, "Main_Item_Name"), QStringLiteral("1"));
  ASSERT_EQ(col(), QStringLiteral("Item_Name")) << "Tab stops at the sub-item";
  // The sub-item is chosen in a list of its own, so the keyboard is in DCSubItems while the grid's
  // current column is Item_Name.
  ASSERT_TRUE(f.DCSubItems.HasFocus());
  forms::keyboard::TypeArabic(QStringLiteral("قم"));
  EXPECT_EQ(cell(f, 1, "Item_Name"), QStringLiteral("31")) << "the sub-item's letters choose in its list";
  forms::keyboard::PressFocused(Qt::Key_Tab);
  ASSERT_EQ(col(), QStringLiteral("Item_Quantity")) << "Tab leaves the chosen sub-item";
  // Arabic digits typed over the old quantity; the cell holds "12" in Latin digits afterwards, the
  // form in which it is saved.
  forms::keyboard::TypeArabic(QStringLiteral("١٢"));
  forms::keyboard::PressFocused(Qt::Key_Tab);
  EXPECT_EQ(cell(f, 1, "Item_Quantity"), QStringLiteral("12")) << "digits typed on the selected quantity";
  EXPECT_EQ(col(), QStringLiteral("Item_Status"));
  // This word begins more than one condition. Alone it settles on 2; the next test types it with
  // its second word and gets 1.
  forms::keyboard::TypeArabic(QStringLiteral("مستعمل"));
  // Ends the edit without leaving the cell, so that the condition and the price it brings can be
  // read while the column stays the same.
  f.VSGrid.CommitEdit();
  EXPECT_EQ(cell(f, 1, "Item_Status"), QStringLiteral("2")) << "the first condition the letters begin";
  EXPECT_EQ(cell(f, 1, "Item_Price"), QStringLiteral("10"));

  // Back through the same stops, the sub-item's own list included. Passing through an open editor
  // must not write a different choice.
  forms::keyboard::PressFocused(Qt::Key_Backtab, Qt::ShiftModifier);
  f.VSGrid.CommitEdit();
  EXPECT_EQ(col(), QStringLiteral("Item_Quantity"));
  forms::keyboard::PressFocused(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(col(), QStringLiteral("Item_Name"));
  EXPECT_TRUE(f.DCSubItems.HasFocus());
  forms::keyboard::PressFocused(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(col(), QStringLiteral("Main_Item_Name"));
  EXPECT_EQ(cell(f, 1, "Item_Name"), QStringLiteral("31")) << "walking back changes nothing";

  f.cmdSave_Click();
  ASSERT_EQ(lastText(), kSavedStuffIncome);
  const long key = lastReceipt();
  EXPECT_EQ(rows(QStringLiteral("select Main_Item_ID, Item_ID, Item_Quantity, Item_Status_ID from tblTransDetailsItems "
                                "where Trans_Header_ID=%1").arg(key), QStringLiteral(",")),
            QStringLiteral("1,31,12,2"));
  // Notes typed at the start, with colon, quotes and semicolon, read back from the column itself.
  EXPECT_EQ(scalar(QStringLiteral("select HeadNotes from tblTransHeaders where Trans_Head_ID=%1").arg(key)).toString(),
            QStringLiteral("فحص اللجنة: الأصناف 'سليمة'; \"تم\""));
}

// Keys alone reach every line: Tab into the grid stands on its line's first cell even where
// the sub-item was chosen last, a condition of two words is typed whole and shown whole, and
// Tab past the last cell reaches "+", where Space starts a new line with the keyboard in its
// first cell.
TEST_F(StuffIncome, LinesAreReachedAndAddedWithKeysAlone) {
  auto& f = newReceipt();
  setCellEmpty(f, 1, "Item_Status");
  f.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  const auto col = [&] { return f.VSGrid.ColKey(f.VSGrid.Col()); };
  const int status = f.VSGrid.ColIndex(QStringLiteral("Item_Status"));
  // Puts the grid's current cell on the sub-item and then leaves the grid, so that entering by Tab
  // has an old position to ignore.
  f.VSGrid.Select(1, f.VSGrid.ColIndex(QStringLiteral("Item_Name")));
  f.txtNotes.SetFocus();
  forms::keyboard::PressFocused(Qt::Key_Tab);
  ASSERT_TRUE(f.VSGrid.HasFocus());
  EXPECT_EQ(col(), QStringLiteral("Main_Item_Name"));

  f.VSGrid.Select(1, status);
  // The space belongs to the typed text here; if the search stopped at it, the first word alone
  // would choose condition 2.
  forms::keyboard::TypeArabic(QStringLiteral("مستعمل جديد"));
  forms::keyboard::PressFocused(Qt::Key_Tab);
  EXPECT_EQ(cell(f, 1, "Item_Status"), QStringLiteral("1")) << "both words typed";
  // A combo box built just for measuring: with the grid's font and the shown text, its size hint
  // includes the frame and the arrow, so a column at least that wide shows the text in its list as
  // well.
  QComboBox list;
  list.setFont(f.VSGrid.table()->font());
  list.addItem(f.VSGrid.DisplayText(1, status));
  EXPECT_GE(f.VSGrid.ColWidth(status), list.sizeHint().width()) << "the condition shows whole, in its list too";
  ASSERT_TRUE(f.CmdAddBranch.HasFocus()) << "Tab past the last cell reaches \"+\"";
  forms::keyboard::PressFocused(Qt::Key_Space);
  // The heading, the first line and the new one, which becomes the current row.
  ASSERT_EQ(f.VSGrid.Rows(), 3);
  EXPECT_TRUE(f.VSGrid.HasFocus());
  EXPECT_EQ(f.VSGrid.Row(), 2);
  EXPECT_EQ(col(), QStringLiteral("Main_Item_Name"));
}

TEST_F(StuffIncome, AFailedWriteKeepsTheReceiptOnTheScreenAndStoresNothing) {
  auto& f = newReceipt(QStringLiteral("31"));
  setLine(f, 2, 2, 32, 1, 0);
  // A quantity no user can type (the box takes digits only) fails the second line's write.
  f.VSGrid.SetTextMatrix(2, QStringLiteral("Item_Quantity"), QStringLiteral("1,2,3"));
  // The text passes the checks before the save and fails only as it is written, when the header
  // and the first line may already be in the transaction. All of it has to be rolled back.
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), fenvaro::dataentry::text::SaveFailed);
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
  EXPECT_EQ(f.txtDocCode.Text(), QStringLiteral("31"));
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=5")), 0) << "nothing half-written";
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsItems")), 0);
  // Corrected in place and saved again: the typed receipt was kept, and its number 31 is still
  // free because the failed save stored nothing.
  f.VSGrid.SetTextMatrix(2, QStringLiteral("Item_Quantity"), QStringLiteral("2"));
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), kSavedStuffIncome);
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsItems")), 2);
}

// Items come in: a quantity of nothing or below, or a price below nothing, is refused before
// anything is written.
TEST_F(StuffIncome, AQuantityAboveNothingAndAPriceNotBelowItAreAsked) {
  struct Case { const char* column; const char* text; };
  // Zero is refused as a quantity; for a price the case is below zero. The two columns share one
  // message.
  const Case cases[] = {{"Item_Quantity", "0"}, {"Item_Quantity", "-4"}, {"Item_Price", "-5"}};
  for (const Case& c : cases) {
    auto& f = newReceipt(QStringLiteral("41"));
    // Written after the line is complete, so the -5 replaces the price 25.5 taken from the
    // catalogue.
    f.VSGrid.SetTextMatrix(1, QString::fromLatin1(c.column), QString::fromLatin1(c.text));
    f.cmdSave_Click();
    EXPECT_EQ(lastText(), fenvaro::inkind::stuffincome::QuantityRefused) << c.column << " " << c.text;
    EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=5")), 0) << c.text;
    // Gives up the refused receipt before the next round opens a new one.
    f.CmdUndo_Click();
  }
}

TEST_F(StuffIncome, AReceiptANamedDocumentTookCannotChange) {
  newReceipt().cmdSave_Click();
  const long key = lastReceipt();
  // A report written by SQL, without lines: its Trans_Head_ID_Child holding the receipt's key is
  // all that the lock needs.
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Type, TreatType, Trans_Head_ID_Child, Dest_ID) "
                      "values ('1', 17, 0, %1, 2)")
           .arg(key));
  auto& f = open<frmStuffIncome>();
  f.FindRec(key);
  f.CmdEdit_Click();
  f.txtNotes.SetText(QStringLiteral("تغيير"));
  answers->Clear();
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), stuffincome::InStore);
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("E")) << "the typed change stays on the screen";
  // Coalesce turns a null into empty text, so the check holds whether missing notes are stored as
  // null or as nothing.
  EXPECT_EQ(text(QStringLiteral("select coalesce(HeadNotes,'') from tblTransHeaders where Trans_Head_ID=%1").arg(key)), QString());
  // Leaves the edit, so that the deletion is asked of a shown receipt.
  f.CmdUndo_Click();
  answers->Clear();
  answers->Answer(forms::vbYes);
  // The yes is queued beforehand, so the receipt cannot have survived just because the deletion
  // went unconfirmed.
  f.CmdDelete_Click();
  EXPECT_EQ(lastText(), QStringLiteral("عفوا لا يجوز حذف هذا السجل لارتباطه بقيم أخرى"));
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Head_ID=%1").arg(key)), 1);
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsItems where Trans_Header_ID=%1").arg(key)), 1);
}

// Two receipts are stored by the administrator, home 2's first and home 3's last, then the user
// becomes one of home 2. Browsing and search must both keep to his home.
TEST_F(StuffIncome, AHomeUserBrowsesAndFindsHisHomesReceipts) {
  newReceipt(QStringLiteral("1")).cmdSave_Click();
  const long ofHome2 = lastReceipt();
  auto& other = newReceipt(QStringLiteral("2"));
  other.DCombHome.SetBoundText(QStringLiteral("3"));
  other.txtPersonID.SetText(QStringLiteral("22"));
  other.txtDonatorName.SetText(QStringLiteral("سمير حسن"));
  other.DCombReciever.SetBoundText(QStringLiteral("13"));
  other.cmdSave_Click();
  ASSERT_EQ(lastText(), kSavedStuffIncome);
  // All forms are closed before the department changes, because an open one could still carry what
  // it set up for the administrator.
  forms::Form::UnloadAll();
  fenvaro::core::CurrentDepID = QStringLiteral("2");

  auto& f = open<frmStuffIncome>();
  EXPECT_EQ(f.DCombHome.BoundText(), QStringLiteral("2"));
  EXPECT_FALSE(f.DCombHome.Enabled());
  f.CmdUndo_Click();
  f.CmdLast_Click();
  // Home 3's receipt has the larger key, so a move to the last without the home's filter would
  // show that one.
  EXPECT_EQ(f.TxtID.Text().toLong(), ofHome2) << "the last receipt of the user's home, not the last of all";

  auto& search = open<frmStuffIncomeSearch>();
  // No home is chosen here, yet the search runs: it takes the user's own. The administrator in the
  // next test has to choose one first.
  search.CmdFind_Click();
  ASSERT_EQ(search.Flex.Rows(), 2);
  EXPECT_EQ(search.Flex.TextMatrix(1, QStringLiteral("Trans_Code")), QStringLiteral("1"));
}

TEST_F(StuffIncome, TheSearchMatchesNumberExactlyAndNamesAnywhere) {
  // Receipt 120 has one line and 121 two. The search lists lines, not receipts, so its counts
  // below are 1, 2 or 3.
  newReceipt(QStringLiteral("120")).cmdSave_Click();
  auto& two = newReceipt(QStringLiteral("121"));
  setLine(two, 2, 2, 32, 1, 0);
  two.cmdSave_Click();
  auto& search = open<frmStuffIncomeSearch>();
  answers->Clear();
  search.CmdFind_Click();
  EXPECT_EQ(lastText(), kSearchNoHome);
  search.DCombHome.SetBoundText(QStringLiteral("2"));
  struct Case { const char* number; const char* name; int rows; };
  // "12" begins both numbers and finds none, so a number is matched whole; the blanks around 121
  // are dropped. The name is found by its last word. The text with the quote is looked for as a
  // name; read as SQL it would match all lines. Two empty boxes list all three.
  const Case cases[] = {{"12", "", 0}, {" 121 ", "", 2}, {"", "علي", 3}, {"", "' or 1=1 --", 0}, {"", "", 3}};
  for (const Case& c : cases) {
    search.txtEsalNO.SetText(QString::fromUtf8(c.number));
    search.TxtPersonName.SetText(QString::fromUtf8(c.name));
    search.CmdFind_Click();
    // One row of the result is the heading.
    EXPECT_EQ(search.Flex.Rows() - 1, c.rows) << c.number << c.name;
  }
  // A pick shows the receipt on the receipt screen.
  search.txtEsalNO.SetText(QStringLiteral("120"));
  search.CmdFind_Click();
  // The click handler works on the current row, so the row is set first.
  search.Flex.SetRow(1);
  search.Flex_Click();
  EXPECT_EQ(forms::Form::Instance<frmStuffIncome>().txtDocCode.Text(), QStringLiteral("120"));
  search.CmdExit_Click();
  // Find is used because it gives a null pointer when no such form is open.
  EXPECT_EQ(forms::Form::Find<frmStuffIncomeSearch>(), nullptr) << "its exit closes it";
}

TEST_F(StuffIncome, EightCopiesSavingOneNumberStoreOneReceipt) {
  constexpr int kCopies = 8;
  frmStuffIncome* f = nullptr;
  // Unlike the reports on one receipt, all copies use the same number, 77, and it is the number
  // that must be taken once. The first callback prepares the receipt, the second saves it, with f
  // carrying the form between them.
  const std::vector<int> statuses = fenvaro::testing::SortedSavesAtOnce(
      kCopies, dir.filePath(QStringLiteral("test.db")), [&](int) { f = &newReceipt(QStringLiteral("77")); },
      [&](int) {
        // In place before the save so that it sees the save's boxes. Result 4 is returned ahead of
        // the others: a box waiting for an answer while the write lock is held would keep the
        // other copies waiting too.
        const auto boxInTransaction = fenvaro::testing::NoteBoxesInTransaction();
        answers->Clear();
        f->cmdSave_Click();
        if (*boxInTransaction) return 4;  // a box shown while the copy held the write lock
        if (lastText() == kSavedStuffIncome) return 1;
        // A refusal counts as 2 only if the receipt is still there as a new one; the right message
        // with any other flag falls through to 3.
        if (lastText() == fenvaro::dataentry::VoucherCodeUsedMessage && f->TxtModFlag.Text() == QStringLiteral("N")) return 2;
        return 3;
      });
  EXPECT_EQ(statuses, fenvaro::testing::OneStoredOthersRefused(kCopies));
  // The copies' own reports are not enough: the table itself must hold the number once.
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=5 and Trans_Code='77'")), 1);
}

}  // namespace
