// The supply order: the checks of its save in their order, its exact values and total, what
// it stores and shows again, the supplier found by code, and one number saved by several
// copies of the program at once.
#include <db/database.h>

#include <QTest>

#include "CopiesAtOnce.h"
#include "FrmTwreedOrder.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "SupplyWindows.h"
#include "StoredRows.h"
#include "TestDatabase.h"
#include "VoucherCodes.h"
#include "forms/Form.h"
#include "forms/Keyboard.h"

using namespace fenvaro::stores;

namespace {

// Success is told apart from a refusal by this exact text alone, so the constant must follow the
// form's message letter for letter.
const QString kSaved = QStringLiteral("لقد تمت عملية الحفظ بنجاح");

// Gives each test one department, two suppliers and two sub-items with fixed keys. The tests name
// those keys outright (1, 41, 42, 31, 32), so a key changed in SetUp must be changed in the
// expectations too.
class SupplyOrder : public fenvaro::testing::DatabaseTest {
 protected:
  // The order matters: the database must be open before rows can be inserted, and the windows are
  // registered before a test calls open.
  void SetUp() override {
    DatabaseTest::SetUp();
    startFromPreparedDatabase(QStringLiteral("test.db"));
    openDatabase(QStringLiteral("test.db"));
    db::prepare(conn());
    exec(QStringLiteral("insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) values (1, '060101', 'الإدارة', 1)"));
    exec(QStringLiteral("update tblDepartment set Mandatory=1 where Dep_ID=1"));
    // Two suppliers let a test change from one to the other and see code and name follow. No row
    // has the code 999, which ChecksRunInTheirOrder uses as a code that finds nobody.
    exec(QStringLiteral("insert into tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsSupp) values "
                        "(41, '501', 'شركة النيل', 1), (42, '502', 'مؤسسة الفجر', 1)"));
    exec(QStringLiteral("insert into tblItems (Item_ID, Item_Code, Item_Name) values (1, '070101', 'ملابس')"));
    exec(QStringLiteral("insert into tblItemsBranched (Item_Branched_ID, Item_Branched_Code, Item_Branched_Name, Item_Main_ID, "
                        "Item_Main_Code) values (31, '070101001', 'قميص', 1, '070101'), (32, '070101002', 'بنطلون', 1, '070101')"));
    loginAdministrator();
    RegisterSupplyWindows();
  }
  static void setLine(FrmTwreedOrder& f, int row, int sub, const QString& quantity, const QString& price) {
    if (f.Flex.Rows() <= row) f.CmdAddRow_Click();
    // The cell takes the sub-item's key, not its name.
    f.Flex.SetTextMatrix(row, QStringLiteral("Item_Name"), QString::number(sub));
    // "0" is a chosen status and is stored as 0. A blank status is stored as null, as
    // AShownOrderKeepsItsStoredValues shows.
    f.Flex.SetTextMatrix(row, QStringLiteral("Item_Status"), QStringLiteral("0"));
    f.Flex.SetTextMatrix(row, QStringLiteral("Item_Quantity"), quantity);
    f.Flex.SetTextMatrix(row, QStringLiteral("Unit_Price"), price);
  }
  // Fills in an order that passes the save's checks but does not save it: a number, the supplier
  // chosen through his code, and one line of 3 at 2.5, worth 7.5. Tests change one thing from
  // here, so a refusal can be traced to that change.
  FrmTwreedOrder& newOrder(const QString& number = QStringLiteral("7")) {
    auto& f = open<FrmTwreedOrder>();
    f.cmdNew_Click();
    f.txtCode.SetText(number);
    f.txtSuppCode.SetText(QStringLiteral("501"));
    setLine(f, 1, 31, QStringLiteral("3"), QStringLiteral("2.5"));
    return f;
  }
  static QString cell(FrmTwreedOrder& f, int row, const char* key) { return f.Flex.TextMatrix(row, QString::fromLatin1(key)); }
  // Orders share tblTransHeaders with other kinds of document, hence the test on type 12. The
  // highest key is the order just saved only while nothing else has added one since.
  long lastOrder() { return scalar(QStringLiteral("select max(Trans_Head_ID) from tblTransHeaders where Trans_Type=12")).toLongLong(); }
  // The query's rows as one text, the same on both engines (see StoredRows).
  QString rows(const QString& sql, const QString& columns = QStringLiteral("|")) {
    // Fields are joined by `columns` and rows by a space, as in "3000 2500". A null reads as
    // "null" and an empty text as nothing, so the two can be told apart.
    return fenvaro::testing::StoredRows(conn(), sql, columns);
  }
};

TEST_F(SupplyOrder, ValuesAndTotalAreExact) {
  auto& f = newOrder();
  EXPECT_EQ(f.DCDestDep.BoundText(), QStringLiteral("1")) << "a new order names the main administration";
  EXPECT_EQ(f.DCSupplier.BoundText(), QStringLiteral("41")) << "the code chose the supplier";
  // 3 by 2.5 is 7.5. The cell keeps the plain amount, while the total is shown with two decimals.
  EXPECT_EQ(cell(f, 1, "Item_Pounds"), QStringLiteral("7.5"));
  EXPECT_EQ(f.TxtTotal.Text(), QStringLiteral("7.50"));
  // 2 by 0.35 adds 0.70 to 7.50, giving exactly 8.20.
  setLine(f, 2, 32, QStringLiteral("2"), QStringLiteral("0.35"));
  EXPECT_EQ(f.TxtTotal.Text(), QStringLiteral("8.20"));
  // The delete button works on the current row, so the row is set first. The second line then
  // moves up, leaves its own 0.70 as the total and is numbered 1 again.
  f.Flex.SetRow(1);
  f.CmdDelRow_Click();
  EXPECT_EQ(f.TxtTotal.Text(), QStringLiteral("0.70"));
  EXPECT_EQ(cell(f, 1, "Serial"), QStringLiteral("1"));
  // Choosing a supplier by name writes his code.
  f.DCSupplier.SetBoundText(QStringLiteral("42"));
  EXPECT_EQ(f.txtSuppCode.Text(), QStringLiteral("502"));
}

// A unit price typed in thousands is read whole, as every amount box reads it: the line's
// value, the total and what is stored follow 1500, never 1; a price that is no amount gives
// the line no value and the save refuses the line.
TEST_F(SupplyOrder, AUnitPriceTypedInThousandsIsReadWhole) {
  auto& f = newOrder(QStringLiteral("70"));
  setLine(f, 1, 31, QStringLiteral("2"), QStringLiteral("1,500"));
  EXPECT_EQ(cell(f, 1, "Item_Pounds"), QStringLiteral("3000"));
  EXPECT_EQ(f.TxtTotal.Text(), QStringLiteral("3,000.00")) << "the total is grouped in thousands";
  // Only two digits follow the separator, so this is not a thousand. The line adds nothing and the
  // total stays at the first line's 3000.
  setLine(f, 2, 32, QStringLiteral("1"), QStringLiteral("1,50"));
  EXPECT_EQ(cell(f, 2, "Item_Pounds"), QString()) << "a misplaced separator is no price";
  EXPECT_EQ(f.TxtTotal.Text(), QStringLiteral("3,000.00"));
  answers->Clear();
  f.cmdSave_Click();
  // The first line still gives a total, so the save gets past the total's check and refuses the
  // second line.
  EXPECT_EQ(lastText(), supplyorder::LinesIncomplete);
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
  // Only the price is replaced. The quantity is still 1, so the line is worth 2500 and the total
  // is 3000 + 2500.
  f.Flex.SetTextMatrix(2, QStringLiteral("Unit_Price"), QStringLiteral("٢٬٥٠٠"));
  EXPECT_EQ(cell(f, 2, "Item_Pounds"), QStringLiteral("2500")) << "Arabic-Indic digits and separator";
  EXPECT_EQ(f.TxtTotal.Text(), QStringLiteral("5,500.00"));
  answers->Clear();
  f.cmdSave_Click();
  ASSERT_EQ(lastText(), kSaved);
  // Item_Value stores the line's value, not its unit price: 3000 is 2 by 1500.
  EXPECT_EQ(rows(QStringLiteral("select Item_Value from tblTransDetailsItems where Trans_Header_ID=%1 "
                                "order by Trans_Details_ID")
                     .arg(lastOrder())),
            QStringLiteral("3000 2500"));
}

TEST_F(SupplyOrder, ChecksRunInTheirOrder) {
  // This stored order holds number 7, which the last case below runs into.
  newOrder(QStringLiteral("7")).cmdSave_Click();
  ASSERT_EQ(lastText(), kSaved);
  struct Case {
    const char* what;
    std::function<void(FrmTwreedOrder&)> spoil;
    QString message;
  };
  // Each case spoils an otherwise good order. A blank price breaks both the total and the line,
  // and the expected answer is the total's, so that check must come first. "007" clashes with the
  // stored "7" because numbers are compared by value, not as text.
  const std::vector<Case> cases = {
      {"blanks", [](FrmTwreedOrder& f) { f.txtCode.SetText(QStringLiteral("   ")); }, supplyorder::NumberMissing},
      {"pasted letters", [](FrmTwreedOrder& f) { f.txtCode.SetText(QStringLiteral("12a")); }, supplyorder::NumberNotNumeric},
      {"no supplier", [](FrmTwreedOrder& f) { f.txtSuppCode.SetText(QStringLiteral("999")); }, supplyorder::SupplierMissing},
      {"nothing of value", [](FrmTwreedOrder& f) { f.Flex.SetTextMatrix(1, QStringLiteral("Unit_Price"), QString()); },
       supplyorder::TotalMissing},
      {"a line without its item", [](FrmTwreedOrder& f) { f.CmdAddRow_Click(); }, supplyorder::LinesIncomplete},
      {"another order's number", [](FrmTwreedOrder& f) { f.txtCode.SetText(QStringLiteral("007")); },
       fenvaro::dataentry::VoucherCodeUsedMessage},
  };
  for (const Case& c : cases) {
    auto& f = newOrder(QStringLiteral("8"));
    c.spoil(f);
    // Clears earlier messages, so that a save which says nothing cannot pass on the text of a
    // previous one.
    answers->Clear();
    f.cmdSave_Click();
    EXPECT_EQ(lastText(), c.message) << c.what;
    EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N")) << c.what;
  }
  // Only the first order is there: none of the refused saves left a header.
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=12")), 1);
  // Another kind of document may bear the number.
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Type) values ('9', 6), ('free text', 15)"));
  // Number 9 is borne by a document of type 6, and the type 15 row has a code that is no number.
  // Neither may stop this order.
  newOrder(QStringLiteral("9")).cmdSave_Click();
  EXPECT_EQ(lastText(), kSaved);
}

TEST_F(SupplyOrder, AShownOrderKeepsItsStoredValues) {
  // The leading zeros are kept in what is stored, although the number test ignores them.
  auto& f = newOrder(QStringLiteral("007"));
  setLine(f, 1, 31, QStringLiteral("3"), QStringLiteral("33.3333"));
  // The second line keeps only its item. A blank price, unlike a malformed one, does not stop the
  // save: the line is stored with null quantity and status and a value of 0.
  setLine(f, 2, 32, QStringLiteral("2"), QString());
  f.Flex.SetTextMatrix(2, QStringLiteral("Item_Quantity"), QString());
  f.Flex.SetTextMatrix(2, QStringLiteral("Item_Status"), QString());
  // The outer spaces are dropped on saving and the inner one stays.
  f.txtSurrnderCondition.SetText(QStringLiteral(" خلال أسبوع "));
  f.cmdSave_Click();
  ASSERT_EQ(lastText(), kSaved);
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("R"));
  const long key = lastOrder();
  EXPECT_EQ(f.TxtID.Text().toLong(), key);
  EXPECT_EQ(rows(QStringLiteral("select Trans_Code, Person_ID, Dest_ID, Late_Fine, SurrnderCondition, HeadNotes from "
                                "tblTransHeaders where Trans_Head_ID=%1")
                     .arg(key)),
            QStringLiteral("007|41|1|null|خلال أسبوع|"));
  // Main_Item_ID is null because setLine fills in no main item. The first value is 3 by 33.3333,
  // which is 99.9999.
  EXPECT_EQ(rows(QStringLiteral("select Main_Item_ID, Item_ID, Item_Quantity, Item_Status_ID, Item_Value from "
                                "tblTransDetailsItems where Trans_Header_ID=%1 order by Trans_Details_ID")
                     .arg(key),
                 QStringLiteral(",")),
            QStringLiteral("null,31,3,0,99.9999 null,32,null,null,0"));

  // A value the quantity does not divide stays what was stored, shown and saved again.
  exec(QStringLiteral("update tblTransDetailsItems set Item_Value=100 where Trans_Header_ID=%1 and Item_ID=31").arg(key));
  // The row was changed behind the screen, so moving to the first order has to read it again.
  f.CmdFrist_Click();
  EXPECT_EQ(cell(f, 1, "Item_Pounds"), QStringLiteral("100"));
  // 100 / 3 is shown as 33.3333, and 3 times that is only 99.9999. The value must therefore come
  // from the stored row and not be worked out again from the price, neither here nor in the save
  // below.
  EXPECT_EQ(cell(f, 1, "Unit_Price"), QStringLiteral("33.3333"));
  EXPECT_EQ(cell(f, 2, "Unit_Price"), QString()) << "no quantity, no unit price";
  EXPECT_EQ(f.TxtTotal.Text(), QStringLiteral("100.00"));
  f.CmdEdit_Click();
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), kSaved) << "an edit passes the number test with its own key";
  EXPECT_EQ(text(QStringLiteral("select Item_Value from tblTransDetailsItems where Trans_Header_ID=%1 and Item_ID=31").arg(key)),
            QStringLiteral("100"));

  answers->Clear();
  // The reply is set before the click, because the question is put while the click runs.
  answers->Answer(forms::vbYes);
  f.CmdDelete_Click();
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=12")), 0);
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsItems where Trans_Header_ID=%1").arg(key)), 0);
  EXPECT_TRUE(f.txtCode.Text().isEmpty()) << "deleting the only order leaves an empty screen";
}

TEST_F(SupplyOrder, EightCopiesSavingOneNumberStoreOneOrder) {
  constexpr int kCopies = 8;
  // The first callback fills in the order and the second saves it; f carries the form from one to
  // the other.
  FrmTwreedOrder* f = nullptr;
  const std::vector<int> statuses = fenvaro::testing::SortedSavesAtOnce(
      kCopies, dir.filePath(QStringLiteral("test.db")), [&](int) { f = &newOrder(QStringLiteral("55")); },
      [&](int) {
        const auto boxInTransaction = fenvaro::testing::NoteBoxesInTransaction();
        answers->Clear();
        f->cmdSave_Click();
        // Tested first, so that a right message shown at the wrong moment still counts as a
        // failure.
        if (*boxInTransaction) return 4;  // a box shown while the copy held the write lock
        if (lastText() == kSaved) return 1;
        // A refused copy must also stay on its new order, with what was typed still unsaved;
        // anything else falls to 3.
        if (lastText() == fenvaro::dataentry::VoucherCodeUsedMessage && f->TxtModFlag.Text() == QStringLiteral("N")) return 2;
        return 3;
      });
  // The statuses come back sorted, so it does not matter which copy wins.
  EXPECT_EQ(statuses, fenvaro::testing::OneStoredOthersRefused(kCopies));
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=12 and Trans_Code='55'")), 1);
}

// The database keeps the order's number once too: its refusal (of a row the save's own test
// could not see) is told as the test tells it, and nothing of the order stays.
TEST_F(SupplyOrder, ANumberTheDatabaseRefusesIsToldAsTheChecksOwnMessage) {
  // No order is stored yet, so the save's own number test finds nothing against 56 and the refusal
  // can only come from the database.
  addRefusal(QStringLiteral("number_rule"), QStringLiteral("tblTransHeaders"), QStringLiteral("insert"),
             fenvaro::dataentry::VoucherCodeUsedMessage);
  auto& f = newOrder(QStringLiteral("56"));
  answers->Clear();
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), fenvaro::dataentry::VoucherCodeUsedMessage);
  EXPECT_EQ(answers->Messages().size(), 1u) << "the refusal alone";
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=12")), 0);
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsItems")), 0);
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
  // The checks above are EXPECTs, which carry on after a failure, so this line is reached even
  // when one of them fails.
  dropRefusal(QStringLiteral("number_rule"), QStringLiteral("tblTransHeaders"));
}

TEST_F(SupplyOrder, BrowsingReadsOneOrderAtATimeAndFindsThoseSavedSince) {
  // Writes a header straight into the table, without lines, as if another copy had stored it.
  auto order = [&](const char* number) {
    exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Type, Person_ID, Dest_ID) values ('%1', 12, 41, 1)")
             .arg(QString::fromLatin1(number)));
  };
  order("1");
  // Its key falls between those of the two orders, so stepping back from "2" has to skip it.
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Type, Dest_ID) values ('50', 17, 1)"));
  order("2");
  auto& f = open<FrmTwreedOrder>();
  EXPECT_NE(f.FormRecordset().State(), ado::adStateOpen) << "the opening holds no orders";
  f.CmdUndo_Click();
  f.CmdLast_Click();
  EXPECT_EQ(f.txtCode.Text(), QStringLiteral("2"));
  f.CmdPrevious_Click();
  EXPECT_EQ(f.txtCode.Text(), QStringLiteral("1")) << "a document of another kind is passed over";
  EXPECT_EQ(f.DCSupplier.BoundText(), QStringLiteral("41"));
  f.CmdPrevious_Click();
  EXPECT_EQ(f.txtCode.Text(), QStringLiteral("1")) << "before the first the screen stays";
  EXPECT_NE(f.FormRecordset().State(), ado::adStateOpen) << "a move holds no orders either";
  // Added while the window is open, so the next move finds it only by asking the database again.
  order("3");
  f.CmdLast_Click();
  EXPECT_EQ(f.txtCode.Text(), QStringLiteral("3")) << "an order another copy saved since is found";
  answers->Answer(forms::vbYes);
  f.CmdDelete_Click();
  EXPECT_EQ(f.txtCode.Text(), QStringLiteral("2")) << "deleting the last order shows the one before it";
}

}  // namespace

// Tab walks a line's cells a user types into, the value computed and the blank column after
// it left out: Tab after the unit price leaves the grid.
TEST_F(SupplyOrder, TabWalksTheCellsTypedIntoAndLeavesAfterThePrice) {
  auto& f = newOrder();
  f.Show();
  // Key presses need an active window, and without one the focus checks below would mean nothing.
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  f.Flex.Select(1, f.Flex.ColIndex(QStringLiteral("Item_Quantity")));
  f.Flex.SetFocus();
  forms::keyboard::PressFocused(Qt::Key_Tab);
  EXPECT_EQ(f.Flex.ColKey(f.Flex.Col()), QStringLiteral("Unit_Price"));
  forms::keyboard::PressFocused(Qt::Key_Tab);
  EXPECT_FALSE(f.Flex.HasFocus()) << "stopped in column " << qPrintable(f.Flex.ColKey(f.Flex.Col()));
  // Sets the flag a saved order has, so that the test does not end with the form still marked as a
  // new, unsaved order.
  f.TxtModFlag.SetText(QStringLiteral("R"));
}
