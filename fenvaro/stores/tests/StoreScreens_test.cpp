// The store screens as a user works them: the checks of an issue in their order, a removed
// row left out of the stored voucher, a permit made from a receipt typed by its number, and
// the two stock windows before and after a permit.
#include <db/database.h>

#include <QApplication>
#include <QTest>

#include "AmountInWords.h"
#include "Amounts.h"
#include "CopiesAtOnce.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "StockWindows.h"
#include "StoreDocuments.h"
#include "StoresWindows.h"
#include "TestDatabase.h"
#include "forms/Keyboard.h"
#include "frmAddToStore.h"
#include "frmSpendPermission.h"

using namespace fenvaro::stores;

namespace {

const QString kSaved = QStringLiteral("لقد تمت عملية الحفظ بنجاح");

class StoreScreens : public fenvaro::testing::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    startFromPreparedDatabase(QStringLiteral("test.db"));
    openDatabase(QStringLiteral("test.db"));
    db::prepare(conn());
    exec(QStringLiteral("insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) values "
                        "(1, '060101', 'الإدارة', 1), (2, '060102', 'دار الأمل', 2), (3, '060103', 'دار الرحمة', 2)"));
    exec(QStringLiteral("insert into tblEmployees (Emp_ID, Emp_Name, Dep_ID, Emp_Position) values "
                        "(21, 'أمين الأمل', 2, '5'), (31, 'أمين الرحمة', 3, '5')"));
    exec(QStringLiteral("insert into tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator, IsBeneficary) values "
                        "(50, '5', 'متبرع', 1, 0), (60, '6', 'مستفيد', 0, 1)"));
    exec(QStringLiteral("insert into tblItems (Item_ID, Item_Code, Item_Name) values (1, '070101', 'ملابس')"));
    exec(QStringLiteral("insert into tblItemsBranched (Item_Branched_ID, Item_Branched_Code, Item_Branched_Name, Item_Main_ID, "
                        "Item_Main_Code) values (10, '070101001', 'قميص', 1, '070101'), (11, '070101002', 'بنطلون', 1, '070101')"));
    loginAdministrator();
    fenvaro::core::CurrentEmpID = QStringLiteral("21");
    fenvaro::core::CurrentSecLevel = QStringLiteral("1");
    RegisterStoresWindows();
  }
  long receipt(const QString& code, long home, const QString& quantity) {
    exec(QStringLiteral("insert into tblTransHeaders (Trans_Type, TreatType, Trans_Code, Trans_Date, Person_ID, Dest_ID) "
                        "values (5, 0, '%1', '2026-03-01', 50, %2)")
             .arg(code)
             .arg(home));
    const long key = scalar(QStringLiteral("select max(Trans_Head_ID) from tblTransHeaders")).toLongLong();
    exec(QStringLiteral("insert into tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Status_ID, "
                        "Item_Value) values (%1, 1, 10, %2, 0, 100)")
             .arg(key)
             .arg(quantity));
    return key;
  }
  static void typeInto(forms::TextBox& box, const QString& text) {
    box.SetText(text);
    int key = 0;
    box.KeyUp(key, 0);
  }
  // The permit screen takes a receipt in by its number.
  void takeIn(const QString& code, const QString& permitNumber) {
    auto& f = open<frmAddToStore>();
    f.cmdNew_Click();
    f.txtDocCode.SetText(permitNumber);
    typeInto(f.TxtDocAddNo, code);
    answers->Clear();
    f.cmdSave_Click();
    ASSERT_EQ(lastText(), kSaved);
  }
  // A new voucher issuing `quantity` of the first sub-item from the first home's store to the
  // beneficiary, filled in as a user fills it in, not saved yet.
  frmSpendPermission& newIssue(const QString& number, const QString& quantity) {
    auto& f = open<frmSpendPermission>();
    f.cmdNew_Click();
    f.DCombHome.SetBoundText(QStringLiteral("2"));
    f.txtPermissionCode.SetText(number);
    f.DCombDestination.SetBoundText(QStringLiteral("60"));
    f.DCombReciever.SetBoundText(QStringLiteral("60"));
    f.DCombStoreKeeper.SetBoundText(QStringLiteral("21"));
    f.FlexGrid.SetTextMatrix(1, QStringLiteral("ItemCode"), QStringLiteral("070101001"));
    f.FlexGrid.SetTextMatrix(1, QStringLiteral("ItemQuantity"), quantity);
    f.FlexGrid.SetTextMatrix(1, QStringLiteral("Value"), QStringLiteral("50"));
    return f;
  }
  QStringList column(const forms::FlexGrid& grid, const char* key) {
    QStringList cells;
    for (int r = 1; r < grid.Rows(); ++r) cells << grid.TextMatrix(r, QString::fromLatin1(key));
    return cells;
  }
};

// The voucher's item cells by keys alone: letters choose the main item, Tab stops at the
// sub-item's list where letters search it, Tab walks on to the code it filled in, and Shift+Tab
// walks back through the same cells.
TEST_F(StoreScreens, AnIssuesItemIsChosenByTypedLettersAndTab) {
  auto& f = newIssue(QStringLiteral("1"), QStringLiteral("2"));
  f.FlexGrid.SetTextMatrix(1, QStringLiteral("ItemCode"), QString());
  f.FlexGrid.SetTextMatrix(1, QStringLiteral("ItemName"), QString());
  f.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  const auto col = [&] { return f.FlexGrid.ColKey(f.FlexGrid.Col()); };
  f.FlexGrid.Select(1, f.FlexGrid.ColIndex(QStringLiteral("Main_Item_Name")));
  f.FlexGrid.SetFocus();
  forms::keyboard::TypeArabic(QStringLiteral("مل"));
  forms::keyboard::PressFocused(Qt::Key_Tab);
  EXPECT_EQ(f.FlexGrid.TextMatrix(1, QStringLiteral("Main_Item_Name")), QStringLiteral("1"));
  ASSERT_EQ(col(), QStringLiteral("ItemName"));
  ASSERT_TRUE(f.DCSubItems.HasFocus());
  forms::keyboard::TypeArabic(QStringLiteral("بن"));
  EXPECT_EQ(f.DCSubItems.Text(), QStringLiteral("بنطلون")) << "typed letters complete the sub-item";
  forms::keyboard::PressFocused(Qt::Key_Tab);
  EXPECT_EQ(f.FlexGrid.TextMatrix(1, QStringLiteral("ItemName")), QStringLiteral("11"));
  EXPECT_EQ(f.FlexGrid.TextMatrix(1, QStringLiteral("ItemCode")), QStringLiteral("070101002"));
  EXPECT_EQ(col(), QStringLiteral("ItemCode")) << "Tab leaves the chosen sub-item";
  forms::keyboard::PressFocused(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(col(), QStringLiteral("ItemName"));
  EXPECT_TRUE(f.DCSubItems.HasFocus());
  forms::keyboard::PressFocused(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(col(), QStringLiteral("Main_Item_Name"));
  EXPECT_EQ(f.FlexGrid.TextMatrix(1, QStringLiteral("ItemName")), QStringLiteral("11"));
  f.TxtModFlag.SetText(QStringLiteral("R"));
}

TEST_F(StoreScreens, APermitTakesInTheReceiptTypedByItsNumber) {
  receipt(QStringLiteral("12"), 2, QStringLiteral("4"));
  auto& f = open<frmAddToStore>();
  ASSERT_EQ(f.TxtModFlag.Text(), QStringLiteral("N")) << "a user who may add starts on a new permit";
  f.txtDocCode.SetText(QStringLiteral("1"));
  // "1" finds nothing: the giver side and the grid stay empty; "12" imports the receipt.
  typeInto(f.TxtDocAddNo, QStringLiteral("1"));
  EXPECT_EQ(f.CmbTreatType.ListIndex(), -1);
  typeInto(f.TxtDocAddNo, QStringLiteral("12"));
  EXPECT_EQ(f.CmbTreatType.ListIndex(), 0);
  EXPECT_EQ(f.DCDonatorDep.BoundText(), QStringLiteral("50"));
  EXPECT_EQ(f.txtDonatorDepCode.Text(), QStringLiteral("5"));
  EXPECT_EQ(f.DCDestDep.BoundText(), QStringLiteral("2"));
  EXPECT_EQ(f.DCDestStoreKeeper.BoundText(), QStringLiteral("21"));
  EXPECT_EQ(column(f.VSGrid, "Item_Name"), QStringList{QStringLiteral("10")});
  EXPECT_EQ(f.txtTotalItems.Text(), QStringLiteral("4"));
  // The receipt's line holds the unit price (100); the permit's line is worth 4 by 100, on
  // the screen, in words and as saved.
  EXPECT_EQ(f.VSGrid.TextMatrix(1, QStringLiteral("ItemValue")).toDouble(), 400.0);
  EXPECT_EQ(f.txtMoneyAlpha.Text(), QStringLiteral("أربعمائة جنيه"));
  answers->Clear();
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), kSaved);
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("R"));
  EXPECT_EQ(scalar(QStringLiteral("select Item_Total from VWStoreItems where Dest_ID=2 and Item_ID=10")).toDouble(), 4.0);
  EXPECT_EQ(scalar(QStringLiteral("select sum(l.Item_Value) from tblTransDetailsItems l join tblTransHeaders h on "
                                  "h.Trans_Head_ID = l.Trans_Header_ID where h.Trans_Head_ID = (select max(Trans_Head_ID) from "
                                  "tblTransHeaders where Trans_Type = 7)"))
                .toDouble(),
            400.0);
  // A second permit naming the same receipt is refused with the warning, and stays new.
  f.cmdNew_Click();
  f.txtDocCode.SetText(QStringLiteral("2"));
  typeInto(f.TxtDocAddNo, QStringLiteral("12"));
  answers->Clear();
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), kSourceTaken);
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
}

// The receiving home is typed by its first letters and Tab takes it. A home's clerk works
// for her home alone: the box holds it, and no key changes it. She cannot reach the store
// keeper's box, so the refusal that asks for a keeper says who chooses one.
TEST_F(StoreScreens, TheReceivingHomeIsTypedByItsFirstLettersAndAHomeClerkKeepsHerOwn) {
  exec(QStringLiteral("update tblDepartment set Dep_Name = 'دار الامل' where Dep_ID = 2"));
  exec(QStringLiteral("insert into tblEmployees (Emp_ID, Emp_Name, Dep_ID, Emp_Position) values (41, 'كاتبة الامل', 2, '1')"));
  receipt(QStringLiteral("12"), 2, QStringLiteral("4"));
  {
    auto& f = open<frmAddToStore>();
    f.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
    ASSERT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
    f.DCDestDep.SetFocus();
    forms::keyboard::TypeArabic(QStringLiteral("دار الا"));
    forms::keyboard::PressFocused(Qt::Key_Tab);
    EXPECT_EQ(f.DCDestDep.BoundText(), QStringLiteral("2"));
    EXPECT_EQ(f.DCDestDep.Text(), QStringLiteral("دار الامل"));
    EXPECT_EQ(f.DCDestStoreKeeper.BoundText(), QStringLiteral("21")) << "the home's keeper";
    f.TxtModFlag.SetText(QStringLiteral("R"));
    f.Unload();
    QCoreApplication::processEvents();
  }
  fenvaro::core::CurrentDepID = QStringLiteral("2");
  fenvaro::core::CurrentEmpID = QStringLiteral("41");
  fenvaro::core::CurrentSecLevel = QStringLiteral("3");
  auto& f = open<frmAddToStore>();
  f.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  EXPECT_EQ(f.DCDestDep.BoundText(), QStringLiteral("2"));
  EXPECT_FALSE(f.DCDestDep.Enabled());
  EXPECT_FALSE(f.DCDestStoreKeeper.Enabled());
  f.txtDocCode.SetText(QStringLiteral("1"));
  typeInto(f.TxtDocAddNo, QStringLiteral("12"));
  EXPECT_EQ(f.DCDestDep.BoundText(), QStringLiteral("2"));
  f.DCDestDep.widget()->setFocus();
  forms::keyboard::PressFocused(Qt::Key_Down);
  EXPECT_EQ(f.DCDestDep.BoundText(), QStringLiteral("2")) << "a Down key chose " << f.DCDestDep.Text().toStdString();
  answers->Clear();
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), QStringLiteral("يرجى تحديد اسم أمين المخزن\nيحدده المدير، أو يسجل أمين مخزن الدار الإذن باسمه"));
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type = 7")), 0);
  // The home's keeper records it under his own name.
  fenvaro::core::CurrentEmpID = QStringLiteral("21");
  f.DCDestDep_Change();
  answers->Clear();
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), kSaved);
}

// A receipt changed on another workstation after the permit's screen showed it: the save is
// refused with its own message, writes nothing, and the screen shows the receipt as it stands;
// saved then, the permit takes in what the receipt gives.
TEST_F(StoreScreens, APermitWhoseReceiptChangedMeanwhileShowsItAgainAndSavesNothing) {
  const long source = receipt(QStringLiteral("12"), 2, QStringLiteral("4"));
  auto& f = open<frmAddToStore>();
  f.txtDocCode.SetText(QStringLiteral("1"));
  typeInto(f.TxtDocAddNo, QStringLiteral("12"));
  ASSERT_EQ(f.txtTotalItems.Text(), QStringLiteral("4"));
  exec(QStringLiteral("update tblTransDetailsItems set Item_Quantity=7 where Trans_Header_ID=%1").arg(source));
  answers->Clear();
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), kSourceChanged);
  EXPECT_EQ(answers->Messages().size(), 1u);
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from tblTransHeaders where Trans_Type=7")).toLongLong(), 0);
  EXPECT_EQ(f.txtTotalItems.Text(), QStringLiteral("7"));
  answers->Clear();
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), kSaved);
  EXPECT_EQ(scalar(QStringLiteral("select Item_Total from VWStoreItems where Dest_ID=2 and Item_ID=10")).toDouble(), 7.0);
}

// Both permits total their lines as their save reads them: a value typed in thousands is
// said in words whole, never as its first digits.
TEST_F(StoreScreens, PermitTotalsReadAValueTypedInThousandsWhole) {
  const QString words =
      fenvaro::core::AmountInWords::Words(QStringLiteral("1750"), &fenvaro::core::CurrencyWords::Local()).value_or(QString());
  ASSERT_FALSE(words.isEmpty());
  auto& receiving = open<frmAddToStore>();
  receiving.cmdNew_Click();
  receiving.VSGrid.SetRows(3);
  receiving.VSGrid.SetTextMatrix(1, QStringLiteral("ItemValue"), QStringLiteral("1,500"));
  receiving.VSGrid.SetTextMatrix(2, QStringLiteral("ItemValue"), QStringLiteral("250"));
  receiving.VSGrid.SetTextMatrix(1, QStringLiteral("Item_Quantity"), QStringLiteral("1,000"));
  EXPECT_EQ(receiving.txtMoneyAlpha.Text(), words);
  EXPECT_EQ(receiving.txtTotalItems.Text(), QStringLiteral("1000"));
  receiving.VSGrid.SetTextMatrix(1, QStringLiteral("ItemValue"), QStringLiteral("1,50"));
  EXPECT_EQ(receiving.txtMoneyAlpha.Text(), QString()) << "a value that is no amount leaves no total";

  auto& issuing = open<frmSpendPermission>();
  issuing.cmdNew_Click();
  issuing.FlexGrid.SetRows(3);
  issuing.FlexGrid.SetTextMatrix(1, QStringLiteral("Value"), QStringLiteral("1,500"));
  issuing.FlexGrid.SetTextMatrix(2, QStringLiteral("Value"), QStringLiteral("250"));
  EXPECT_EQ(issuing.GridValueTotal(), 1750);
  // A value typed on an Arabic keyboard is kept as its amount and shown grouped.
  const int value = issuing.FlexGrid.ColIndex(QStringLiteral("Value"));
  issuing.FlexGrid.CommitEditorText(2, value, QStringLiteral("٣٠٠٠"));
  EXPECT_EQ(issuing.FlexGrid.TextMatrix(2, value), QStringLiteral("3000"));
  EXPECT_EQ(issuing.FlexGrid.DisplayText(2, value), QStringLiteral("3,000.00"));
  EXPECT_EQ(issuing.GridValueTotal(), 4500);
}

// A storekeeper's voucher at the keyboard: "+" puts the keyboard in the new line, where the
// item, quantity and value are typed; the value in words keeps its piastres; the stock's
// refusal names the refused line's item and leaves the keyboard on that line's quantity.
TEST_F(StoreScreens, AnIssueTypedAtTheKeyboardIsRefusedAtItsLine) {
  receipt(QStringLiteral("12"), 2, QStringLiteral("10"));
  takeIn(QStringLiteral("12"), QStringLiteral("1"));
  auto& f = newIssue(QStringLiteral("7"), QStringLiteral("2"));
  f.FlexGrid.SetTextMatrix(1, QStringLiteral("Value"), QStringLiteral("600.00"));
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  using forms::keyboard::PressFocused;
  using forms::keyboard::TypeArabic;
  f.CmdAddBranch.SetFocus();
  PressFocused(Qt::Key_Space);
  ASSERT_EQ(f.FlexGrid.Rows(), 3);
  ASSERT_TRUE(f.FlexGrid.HasFocus()) << "the keyboard stays on \"+\"";
  EXPECT_EQ(f.FlexGrid.Row(), 2);
  EXPECT_EQ(f.FlexGrid.ColKey(f.FlexGrid.Col()), QStringLiteral("Main_Item_Name"));
  // The main item and the sub-item by their first letters, then on to the quantity and value.
  TypeArabic(QStringLiteral("مل"));
  PressFocused(Qt::Key_Tab);
  TypeArabic(QStringLiteral("بن"));
  PressFocused(Qt::Key_Tab);
  while (f.FlexGrid.ColKey(f.FlexGrid.Col()) != QLatin1String("ItemQuantity") && f.FlexGrid.Col() < f.FlexGrid.Cols() - 1)
    PressFocused(Qt::Key_Tab);
  TypeArabic(QStringLiteral("٣"));
  PressFocused(Qt::Key_Tab);
  TypeArabic(QStringLiteral("١٨٧٫٥٠"));
  PressFocused(Qt::Key_Tab);
  EXPECT_EQ(f.FlexGrid.TextMatrix(2, QStringLiteral("ItemName")), QStringLiteral("11"));
  EXPECT_EQ(fenvaro::core::ReadAmount(f.FlexGrid.TextMatrix(2, QStringLiteral("ItemQuantity"))), vb::Currency::fromInt(3));
  EXPECT_EQ(f.txtMoneyAlpha.Text(),
            fenvaro::core::AmountInWords::Words(QStringLiteral("787.5"), &fenvaro::core::CurrencyWords::Local()).value_or(QString()));
  EXPECT_TRUE(f.txtMoneyAlpha.Text().contains(QStringLiteral("وخمسون قرشا"))) << f.txtMoneyAlpha.Text().toStdString();

  // Saved with Alt+ح from the notes: the store holds no بنطلون.
  f.txtNotes.SetFocus();
  answers->Clear();
  PressFocused(0x062D, Qt::AltModifier, QStringLiteral("ح"));
  EXPECT_EQ(lastText(), QStringLiteral(" عفوا لا يجوز صرف كمية 3 من هذا الصنف (بنطلون) \r\n لأن المخزن يحتوى على كمية 0 فقط "));
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
  EXPECT_TRUE(f.FlexGrid.HasFocus()) << "the keyboard goes back to the refused line";
  EXPECT_EQ(f.FlexGrid.Row(), 2);
  EXPECT_EQ(f.FlexGrid.ColKey(f.FlexGrid.Col()), QStringLiteral("ItemQuantity"));
  f.TxtModFlag.SetText(QStringLiteral("R"));
}

// Esc in a cell being typed closes the cell, keeping what the cell held; a second Esc asks to
// close the window.
TEST_F(StoreScreens, EscClosesTheCellBeingTypedBeforeTheWindow) {
  auto& f = newIssue(QStringLiteral("7"), QStringLiteral("2"));
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  using forms::keyboard::PressFocused;
  using forms::keyboard::TypeArabic;
  struct Case {
    const char* column;
    const char* typed;
  };
  for (const Case c : {Case{"ItemQuantity", "٥"}, Case{"ItemName", "بن"}, Case{"Main_Item_Name", "م"}}) {
    const QString column = QString::fromLatin1(c.column);
    const QString before = f.FlexGrid.TextMatrix(1, column);
    f.FlexGrid.SetFocus();
    f.FlexGrid.Select(1, f.FlexGrid.ColIndex(column));
    TypeArabic(QString::fromUtf8(c.typed));
    answers->Clear();
    PressFocused(Qt::Key_Escape);
    EXPECT_TRUE(answers->Empty()) << c.column << ": " << lastText().toStdString();
    EXPECT_TRUE(f.IsLoaded()) << c.column;
    EXPECT_TRUE(f.FlexGrid.HasFocus()) << c.column;
    EXPECT_EQ(f.FlexGrid.ColKey(f.FlexGrid.Col()), column);
    if (column != QLatin1String("ItemName")) {
      EXPECT_EQ(f.FlexGrid.TextMatrix(1, column), before) << c.column;
    }
  }
  answers->Answer(forms::vbCancel);
  PressFocused(Qt::Key_Escape);
  EXPECT_EQ(lastText(), QStringLiteral("هل تريد حفظ التغييرات؟"));
  EXPECT_TRUE(f.IsLoaded());
  f.TxtModFlag.SetText(QStringLiteral("R"));
}

TEST_F(StoreScreens, AnIssueIsCheckedInOrderAndLeavesItsRemovedRowsOut) {
  receipt(QStringLiteral("12"), 2, QStringLiteral("10"));
  takeIn(QStringLiteral("12"), QStringLiteral("1"));
  auto& f = open<frmSpendPermission>();
  ASSERT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
  using Step = std::function<void()>;
  struct Case { Step before; const char* message; };
  const Case steps[] = {
      {[] {}, "يرجى اختيار اسم الدار أو الإدارة"},
      {[&] { f.DCombHome.SetBoundText(QStringLiteral("2")); }, "يرجى ادخال كود الايصال"},
      {[&] { f.txtPermissionCode.SetText(QStringLiteral("12a")); }, "يرجى ادخال كود الايصال بقيمة عددية"},
      {[&] { f.txtPermissionCode.SetText(QStringLiteral("7")); }, "يرجى اختيار الشخص المصروف له التبرع"},
      {[&] { f.DCombDestination.SetBoundText(QStringLiteral("60")); }, "يرجى اختيار اسم مستلم التبرع"},
      {[&] { f.DCombReciever.SetBoundText(QStringLiteral("60")); }, "يرجى اختيار اسم امين المخازن"},
      {[&] { f.DCombStoreKeeper.SetBoundText(QStringLiteral("21")); }, "يرجى استكمال بيانات الصنف"},
      {[&] {
         f.FlexGrid.SetTextMatrix(1, QStringLiteral("ItemCode"), QStringLiteral("0070101001"));
         f.FlexGrid.SetTextMatrix(1, QStringLiteral("ItemQuantity"), QStringLiteral("abc"));
         f.FlexGrid.SetTextMatrix(1, QStringLiteral("Value"), QStringLiteral("50"));
       },
       "يرجى ادخال الكمية والقيمة بأرقام موجبة"},
      {[&] { f.FlexGrid.SetTextMatrix(1, QStringLiteral("ItemQuantity"), QStringLiteral("11")); },
       " عفوا لا يجوز صرف كمية 11 من هذا الصنف (قميص) \r\n لأن المخزن يحتوى على كمية 10 فقط "},
  };
  for (const Case& c : steps) {
    c.before();
    answers->Clear();
    f.cmdSave_Click();
    EXPECT_EQ(lastText(), QString::fromUtf8(c.message));
    EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N")) << c.message;
  }
  EXPECT_TRUE(f.txtPermissionCode.Text() == QStringLiteral("7"));
  EXPECT_EQ(f.FlexGrid.TextMatrix(1, QStringLiteral("ItemName")), QStringLiteral("10")) << "a code with leading zeros finds its sub-item";
  // Two lines: 6 and 3 of the sub-item.
  f.FlexGrid.SetTextMatrix(1, QStringLiteral("ItemQuantity"), QStringLiteral("6"));
  f.CmdAddBranch_Click();
  f.FlexGrid.SetTextMatrix(2, QStringLiteral("ItemName"), QStringLiteral("10"));
  f.FlexGrid.SetTextMatrix(2, QStringLiteral("ItemQuantity"), QStringLiteral("3"));
  f.FlexGrid.SetTextMatrix(2, QStringLiteral("Value"), QStringLiteral("30"));
  EXPECT_EQ(f.txtTotalItems.Text(), QStringLiteral("9"));
  answers->Clear();
  f.cmdSave_Click();
  ASSERT_EQ(lastText(), kSaved);
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("R"));
  EXPECT_EQ(column(f.FlexGrid, "PrvQty"), (QStringList{QStringLiteral("6"), QStringLiteral("3")}));
  EXPECT_EQ(scalar(QStringLiteral("select Item_Total from VWStoreItems where Dest_ID=2 and Item_ID=10")).toDouble(), 1.0);

  // "x" marks no line of an issue only shown: a line marked then was deleted by its next save.
  f.FlexGrid.SetRow(2);
  f.CmdDelBranch.Press();
  f.CmdAddBranch.Press();
  EXPECT_NE(f.FlexGrid.TextMatrix(2, QStringLiteral("ModFlag")), QStringLiteral("D"));
  EXPECT_EQ(f.FlexGrid.Rows(), 3);

  // The second line removed: it still counts in the total shown, not in what is stored.
  f.CmdEdit_Click();
  f.FlexGrid.SetRow(2);
  f.CmdDelBranch_Click();
  EXPECT_EQ(f.FlexGrid.TextMatrix(2, QStringLiteral("ModFlag")), QStringLiteral("D"));
  EXPECT_EQ(f.txtTotalItems.Text(), QStringLiteral("9"));
  answers->Clear();
  f.cmdSave_Click();
  ASSERT_EQ(lastText(), kSaved);
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsItems where Trans_Header_ID=%1").arg(f.TxtID.Text())), 1);
  EXPECT_EQ(scalar(QStringLiteral("select Item_Total from VWStoreItems where Dest_ID=2 and Item_ID=10")).toDouble(), 4.0);
  EXPECT_EQ(scalar(QStringLiteral("select Dest_ID from tblTransHeaders where Trans_Head_ID=%1").arg(f.TxtID.Text())).toLongLong(), 60);
}

TEST_F(StoreScreens, TheStockWindowsFollowAPermit) {
  receipt(QStringLiteral("12"), 2, QStringLiteral("4"));
  receipt(QStringLiteral("13"), 3, QStringLiteral("2"));
  auto& notAdded = open<FrmItemsNotAdded>();
  EXPECT_EQ(notAdded.ChkDep.Value(), forms::vbChecked);
  EXPECT_TRUE(notAdded.DCombHome.Enabled());
  EXPECT_EQ(column(notAdded.Flex, "Trans_Code"), QStringList{QString()}) << "no department chosen yet: one blank row";
  notAdded.ChkDep.SetValue(forms::vbUnchecked);
  EXPECT_FALSE(notAdded.DCombHome.Enabled());
  notAdded.Refresh();
  EXPECT_EQ(column(notAdded.Flex, "Trans_Code"), (QStringList{QStringLiteral("12"), QStringLiteral("13")}))
      << "unticked: the receipts of every department";
  notAdded.ChkDep.SetValue(forms::vbChecked);
  notAdded.Refresh();
  EXPECT_EQ(column(notAdded.Flex, "Trans_Code"), QStringList{QString()}) << "ticked with no department: one blank row";
  notAdded.DCombHome.SetBoundText(QStringLiteral("2"));
  EXPECT_EQ(column(notAdded.Flex, "Trans_Code"), QStringList{QStringLiteral("12")});

  auto& stock = open<FrmStoreItems>();
  stock.DCombHome.SetBoundText(QStringLiteral("2"));
  EXPECT_EQ(column(stock.Flex, "Item_ID"), QStringList{QString()}) << "nothing in the store yet";

  takeIn(QStringLiteral("12"), QStringLiteral("1"));
  notAdded.Refresh();
  EXPECT_EQ(column(notAdded.Flex, "Trans_Code"), QStringList{QString()}) << "the receipt has entered its store";
  stock.Refresh();
  EXPECT_EQ(column(stock.Flex, "Item_ID"), QStringList{QStringLiteral("10")});
  EXPECT_EQ(column(stock.Flex, "DestItem_Quantity"), QStringList{QStringLiteral("4")});
}

// A user of a home who may not change department sees his own store alone.
TEST_F(StoreScreens, AUserOfAHomeSeesHisOwnStore) {
  exec(QStringLiteral("insert into tblUsers (User_ID, User_Name, User_Password, Sec_Level, Dep_ID) values (5, N'سعاد', '1', 3, 2)"));
  fenvaro::core::CurrentUserID = QStringLiteral("5");
  fenvaro::core::CurrentDepID = QStringLiteral("2");
  auto& stock = open<FrmStoreItems>();
  EXPECT_EQ(stock.DCombHome.BoundText(), QStringLiteral("2"));
  EXPECT_FALSE(stock.DCombHome.Enabled());
  // The receipts waiting for a store: his home's at once.
  receipt(QStringLiteral("12"), 2, QStringLiteral("4"));
  receipt(QStringLiteral("13"), 3, QStringLiteral("2"));
  auto& notAdded = open<FrmItemsNotAdded>();
  EXPECT_EQ(notAdded.DCombHome.BoundText(), QStringLiteral("2"));
  EXPECT_FALSE(notAdded.DCombHome.Enabled());
  EXPECT_EQ(column(notAdded.Flex, "Trans_Code"), QStringList{QStringLiteral("12")});
}

// Eight workstations issue 2 of a sub-item from a store holding 10 at the same moment: five
// vouchers are stored, three are told the store holds nothing more and stay new, the store
// ends at nothing, and no copy shows a box while it holds the write lock.
TEST_F(StoreScreens, EightWorkstationsIssuingFromOneStoreNeverTakeItBelowNothing) {
  receipt(QStringLiteral("12"), 2, QStringLiteral("10"));
  takeIn(QStringLiteral("12"), QStringLiteral("1"));
  forms::Form::UnloadAll();
  constexpr int kStored = 1, kRefused = 2, kOther = 3, kBoxInTransaction = 4;
  const QString refused = StockRefusal(vb::Currency::fromInt(2), vb::Currency::fromInt(0), QStringLiteral("قميص"));
  frmSpendPermission* f = nullptr;
  const std::vector<int> statuses = fenvaro::testing::SortedSavesAtOnce(
      8, dir.filePath(QStringLiteral("test.db")),
      [&](int copy) { f = &newIssue(QString::number(100 + copy), QStringLiteral("2")); },
      [&](int) {
        const auto boxInTransaction = fenvaro::testing::NoteBoxesInTransaction();
        answers->Clear();
        f->cmdSave_Click();
        if (*boxInTransaction) return kBoxInTransaction;
        if (lastText() == kSaved && f->TxtModFlag.Text() == QStringLiteral("R")) return kStored;
        if (lastText() == refused && f->TxtModFlag.Text() == QStringLiteral("N")) return kRefused;
        return kOther;
      });
  EXPECT_EQ(statuses, (std::vector<int>{kStored, kStored, kStored, kStored, kStored, kRefused, kRefused, kRefused}));
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=%1").arg(kIssue)), 5);
  EXPECT_EQ(scalar(QStringLiteral("select Item_Total from VWStoreItems where Dest_ID=2 and Item_ID=10")).toDouble(), 0.0);
}

}  // namespace
