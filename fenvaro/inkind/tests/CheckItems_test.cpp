// The inspection report: filled from the document its items came with, the checks of its
// save in their order, what it stores, its rows marked for removal, its totals in words, and
// the lock it puts on the receipt it names.
#include <db/database.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "AmountInWords.h"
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
#include "frmcheckItems.h"

using namespace fenvaro::inkind;

namespace {

// Compared whole with lastText(), so a refusal or a failed write shown in its place ends the test
// at its ASSERT instead of letting later checks read a report that was not stored.
const QString kSavedCheckItems = QStringLiteral("لقد تمت عملية الحفظ بنجاح");

// Fixture for the report's tests. Its rows carry fixed keys that the tests quote directly: home 2,
// donor 21, sub-items 31 and 32, employees 14 and 15. Changing a key or a price here breaks
// expectations far below.
class CheckItems : public fenvaro::testing::DatabaseTest {
 protected:
  // The order matters: the base class sets up first, the prepared file is put in place before it
  // is opened, and the rows go in before a window is opened that could read them.
  void SetUp() override {
    DatabaseTest::SetUp();
    startFromPreparedDatabase(QStringLiteral("test.db"));
    openDatabase(QStringLiteral("test.db"));
    db::prepare(conn());
    exec(QStringLiteral("insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) values (1, '060101', 'الإدارة', 1), "
                        "(2, '060102', 'دار الأمل', 2)"));
    // Employees 14 and 15 share position 5 in different departments: 14 is the store keeper
    // expected at home 2, 15 the one a transfer from department 1 names. A lookup that ignored the
    // department could confuse them.
    exec(QStringLiteral("insert into tblEmployees (Emp_ID, Emp_Code, Emp_Name, Emp_Position, Dep_ID) values "
                        "(11, '11', 'منى', 1, 2), (12, '12', 'أحمد', 4, 2), (14, '14', 'خالد', 5, 2), (15, '15', 'سامي', 5, 1)"));
    // The donor's key 21 and code 2101 differ on purpose for the checks: one box is compared with
    // the key, another with the code, so a mix-up shows.
    exec(QStringLiteral("insert into tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator, DepID) values "
                        "(21, '2101', 'محمود علي', 1, 2)"));
    exec(QStringLiteral("insert into tblItems (Item_ID, Item_Code, Item_Name) values (1, '070101', 'ملابس')"));
    exec(QStringLiteral("insert into tblItemsBranched (Item_Branched_ID, Item_Branched_Code, Item_Branched_Name, Item_Main_ID, "
                        "Item_Main_Code, ItemNewPrice) values (31, '070101001', 'قميص', 1, '070101', 40), "
                        "(32, '070101002', 'بنطلون', 1, '070101', 60)"));
    loginAdministrator();
    // Employee 14 is now the current employee as well as home 2's employee of position 5. Tests
    // that choose no store keeper still save, because a new report already carries one.
    fenvaro::core::CurrentEmpID = QStringLiteral("14");
    RegisterInKindWindows();
  }

  // An in-kind receipt numbered 12 at home 2 from donor 21: 4 shirts at 40 and 2 trousers at 60.
  long storeReceipt() {
    // Written by SQL and not through the receipt screen, so that screen's checks and defaults play
    // no part in what the report reads. Trans_Type 5 is a receipt, 17 a report.
    exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Type, TreatType, MoneyType, Person_ID, Dest_ID, Trans_Date) "
                        "values ('12', 5, 0, 0, 21, 2, '2026-03-01')"));
    // Reads the new key back as the largest one. This holds because nothing else writes between
    // the two statements.
    const long key = scalar(QStringLiteral("select max(Trans_Head_ID) from tblTransHeaders")).toLongLong();
    // Item_Value is the unit price in a receipt's lines, 40 and 60, not the line's total. Both %1
    // marks are filled by the one arg call.
    exec(QStringLiteral("insert into tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Status_ID, "
                        "Item_Value) values (%1, 1, 31, 4, 0, 40), (%1, 1, 32, 2, 0, 60)")
             .arg(key));
    exec(QStringLiteral("insert into tblDetailsDest (Trans_Header_ID, Dest_Employee_ID) values (%1, 11)").arg(key));
    return key;
  }
  // Brings a new report to the point where it can be saved: New, its own number, the receipt's
  // number, then the lookup. A caller that wants a refusal passes a number or a receipt already
  // used. The form is returned by reference and stays open after the call.
  frmcheckItems& reportOf(const QString& receiptNumber, const QString& number = QStringLiteral("1")) {
    auto& f = open<frmcheckItems>();
    f.cmdNew_Click();
    f.txtDocCode.SetText(number);
    f.TxtDocAddNo.SetText(receiptNumber);
    // The key handler is called directly, standing in for the release of a key in the box; it
    // looks the number up and fills the report from the document found.
    f.TxtDocAddNo_KeyUp();
    return f;
  }
  // Row 0 is the heading, so lines count from 1 and a grid of two lines has three rows. The key is
  // read as Latin-1, which suits the plain column names used here.
  static QString cell(frmcheckItems& f, int row, const char* key) { return f.VSGrid.TextMatrix(row, QString::fromLatin1(key)); }
  // The type filter keeps receipts out, as both kinds share one table and one run of keys. With no
  // report stored, max gives null and the result is 0.
  long lastReport() { return scalar(QStringLiteral("select max(Trans_Head_ID) from tblTransHeaders where Trans_Type=17")).toLongLong(); }
  // The query's rows as one text, the same on both engines (see StoredRows).
  QString rows(const QString& sql, const QString& columns = QStringLiteral("|")) {
    // Columns are joined by the given mark, rows by a space, and a null is written as "null".
    // Tests that expect several rows pass a comma, as in "31,4,160 32,2,120".
    return fenvaro::testing::StoredRows(conn(), sql, columns);
  }
};

// Follows one receipt through the whole chain: the lookup fills the report, the save stores it
// with the receipt's key, and that key then stops both a change of the receipt and a second report
// on it.
TEST_F(CheckItems, AReportTakesADonorsReceiptAndLocksIt) {
  const long receipt = storeReceipt();
  auto& f = reportOf(QStringLiteral("12"));
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
  EXPECT_EQ(f.VSGrid.Editable(), forms::flexEDKbdMouse) << "a new report's rows can be typed";
  // The box holds the document's key, not the number 12 that was typed. The save stores this key
  // in Trans_Head_ID_Child, which is what ties the report to its receipt.
  EXPECT_EQ(f.TxtDocID.Text().toLong(), receipt);
  EXPECT_EQ(f.CmbTreatType.ListIndex(), 0);
  EXPECT_EQ(f.DCDonatorDep.BoundText(), QStringLiteral("21"));
  EXPECT_EQ(f.txtDonatorDepCode.Text(), QStringLiteral("2101"));
  EXPECT_EQ(f.DCDestDep.BoundText(), QStringLiteral("2"));
  // The receipt names employee 11 as its receiver, so 14 was not copied from it: it is the
  // report's own default.
  EXPECT_EQ(f.DCDestStoreKeeper.BoundText(), QStringLiteral("14"));
  ASSERT_EQ(f.VSGrid.Rows(), 3);
  // Item cells hold the sub-item's key; the grid's text here is "32", not the name of the
  // trousers.
  EXPECT_EQ(cell(f, 2, "Item_Name"), QStringLiteral("32"));
  EXPECT_EQ(cell(f, 1, "ItemValue"), QStringLiteral("160")) << "a line's value: the receipt's unit price times its quantity";
  EXPECT_EQ(cell(f, 2, "ModFlag"), QStringLiteral("N"));
  // Quantities of both lines, 4 + 2.
  EXPECT_EQ(f.txtTotalItems.Text(), QStringLiteral("6"));
  EXPECT_FALSE(f.txtMoneyAlpha.Text().isEmpty());
  f.cmdSave_Click();
  ASSERT_EQ(lastText(), kSavedCheckItems);
  // After its save the report stays on the screen as a stored one, flag "R". The receipt screen
  // differs: it goes on to a new receipt with flag "N".
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("R"));
  const long report = lastReport();
  // Dep_ID is null because the deliverer is a donor, held in Person_ID, and notes left empty are
  // stored as null. The last but one column must be the receipt's key.
  EXPECT_EQ(rows(QStringLiteral("select Trans_Code, TreatType, Person_ID, Dep_ID, Dest_ID, Trans_Head_ID_Child, HeadNotes "
                                "from tblTransHeaders where Trans_Head_ID=%1")
                     .arg(report)),
            QStringLiteral("1|0|21|null|2|%1|null").arg(receipt));
  EXPECT_EQ(rows(QStringLiteral("select Dest_StoreKeeper_ID, Dest_Manager_ID from tblDetailsDest where Trans_Header_ID=%1")
                     .arg(report)),
            QStringLiteral("14|null"));
  // The delivering side gets its row even when a donor delivers; its employee is then null.
  EXPECT_EQ(count(QStringLiteral("tblDetailsDep where Trans_Header_ID=%1 and Dep_Employee_ID is null").arg(report)), 1);
  // A report's line stores the line's whole value, 4 x 40 = 160 and 2 x 60 = 120, whereas a
  // receipt's line stores the unit price in the same column. Code that reads Item_Value must know
  // the document's type.
  EXPECT_EQ(rows(QStringLiteral("select Item_ID, Item_Quantity, Item_Value from tblTransDetailsItems where "
                                "Trans_Header_ID=%1 order by Trans_Details_ID")
                     .arg(report),
                 QStringLiteral(",")),
            QStringLiteral("31,4,160 32,2,120"));

  // The receipt the report names can be neither changed nor deleted any more.
  auto& receiptScreen = open<frmStuffIncome>();
  // The edit itself is allowed; the refusal comes at the save. The answers are cleared just before
  // it, so the text searched for below cannot come from an earlier box.
  receiptScreen.FindRec(receipt);
  receiptScreen.CmdEdit_Click();
  answers->Clear();
  receiptScreen.cmdSave_Click();
  EXPECT_TRUE(answers->Texts().contains(stuffincome::InStore));

  // A second report of the same receipt is refused.
  auto& again = reportOf(QStringLiteral("12"), QStringLiteral("2"));
  // Number 2 is free, so the refusal can come from the receipt alone. The flag stays "N": the
  // second report is still an unsaved one on the screen.
  answers->Clear();
  again.cmdSave_Click();
  EXPECT_EQ(lastText(), checkitems::ReceiptTaken);
  EXPECT_EQ(again.TxtModFlag.Text(), QStringLiteral("N"));
}

// Notes are stored as typed: a colon, quotes and a semicolon are the committee's words.
TEST_F(CheckItems, NotesAreStoredAndShownAsTyped) {
  // The samples hold the characters that would end a string or start a comment if the notes were
  // pasted into SQL unescaped: single and double quotes, a semicolon and two dashes.
  const QString typed[] = {QStringLiteral("فحص اللجنة: الأصناف سليمة"), QStringLiteral("'الشريف'"),
                           QStringLiteral("\"مقبول\"; 'O'Neil' -- ;")};
  int number = 1;
  for (const QString& notes : typed) {
    // Clears the lines of earlier rounds but leaves their headers, so the numbers of receipts and
    // reports must still differ from round to round.
    exec(QStringLiteral("delete from tblTransDetailsItems"));
    // Computed before number is raised further down: the first round pairs receipt 11 with report
    // 1, the second receipt 12 with report 2.
    const QString receipt = QString::number(10 + number);
    exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Type, TreatType, MoneyType, Person_ID, Dest_ID, Trans_Date) "
                        "values ('%1', 5, 0, 0, 21, 2, '2026-03-01')").arg(receipt));
    const long key = scalar(QStringLiteral("select max(Trans_Head_ID) from tblTransHeaders")).toLongLong();
    exec(QStringLiteral("insert into tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Status_ID, "
                        "Item_Value) values (%1, 1, 31, 4, 0, 40)").arg(key));
    auto& f = reportOf(receipt, QString::number(number++));
    // Typed key by key, not set as text, so whatever the box does with single keys is tested too;
    // the next check catches a character lost there.
    forms::keyboard::Type(f.txtNotes, notes);
    EXPECT_EQ(f.txtNotes.Text(), notes);
    answers->Clear();
    f.cmdSave_Click();
    ASSERT_EQ(lastText(), kSavedCheckItems) << notes.toStdString();
    const long report = lastReport();
    // The stored column and the reloaded box are checked apart, so a fault in writing can be told
    // from one in reading back.
    EXPECT_EQ(scalar(QStringLiteral("select HeadNotes from tblTransHeaders where Trans_Head_ID=%1").arg(report)).toString(), notes);
    f.FindRec(report);
    EXPECT_EQ(f.txtNotes.Text(), notes);
  }
}

// In a main window of 1366x768 the receipt's number and date boxes and their labels stand
// clear of one another and of the boxes around their frame, each as tall as it asks.
TEST_F(CheckItems, TheReceiptsNumberAndDateStandClearOnASmallScreen) {
  // Geometry can be trusted only once the window is shown and the events of a resize have run,
  // hence Show here and processEvents after each resize.
  auto& f = open<frmcheckItems>();
  f.Show();
  // Same width, two heights: the lower one squeezes the rows, which is where boxes would start to
  // overlap or shrink.
  for (const QSize size : {QSize(1340, 640), QSize(1340, 560)}) {
    f.Window()->resize(size);
    QApplication::processEvents();
    // Positions are mapped into the window, because a control's own position is relative to its
    // parent and the frame's boxes could not otherwise be compared with those outside it.
    const auto rect = [&](forms::Control& c) { return QRect(c.widget()->mapTo(f.Window(), QPoint()), c.widget()->size()); };
    forms::Control* const inside[] = {&f.lblDocAddNo, &f.TxtDocAddNo, &f.lblDocAddDate, &f.DTDocAddDate};
    forms::Control* const around[] = {&f.txtDocCode, &f.DTAddingDate, &f.CmbTreatType, &f.txtDonatorDepCode};
    const QRect frame = rect(f.FrameReceipt);
    for (forms::Control* a : inside) {
      EXPECT_TRUE(frame.contains(rect(*a))) << a->widget()->objectName().toStdString();
      // A box can keep clear of its neighbours by being squashed, so its height is held to the
      // widget's own minimum as well.
      EXPECT_GE(a->widget()->height(), a->widget()->minimumSizeHint().height()) << a->widget()->objectName().toStdString();
      for (forms::Control* b : inside) {
        if (a != b) {
          EXPECT_FALSE(rect(*a).intersects(rect(*b)))
              << a->widget()->objectName().toStdString() << " " << b->widget()->objectName().toStdString();
        }
      }
    }
    for (forms::Control* b : around) EXPECT_FALSE(frame.intersects(rect(*b))) << b->widget()->objectName().toStdString();
  }
  f.TxtModFlag.SetText(QStringLiteral("R"));
}

// A document of type 6 delivers from a department. The same deliverer box then holds a
// department's key, 1, where a donor's receipt put the person's key 21; the treat type tells which
// is meant.
TEST_F(CheckItems, ADepartmentsDocumentGivesTheTransferAndItsStoreKeeper) {
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Type, TreatType, Dep_ID, Dest_ID) values ('44', 6, 2, 1, 2)"));
  const long issue = scalar(QStringLiteral("select max(Trans_Head_ID) from tblTransHeaders")).toLongLong();
  // The issuing store keeper is kept in tblDetailsDep, not in the header, and the lookup must
  // bring him from there into DCDepEmp.
  exec(QStringLiteral("insert into tblDetailsDep (Trans_Header_ID, StoreKeeper_ID) values (%1, 15)").arg(issue));
  // Neither a supplier's document nor another report is a document items come with.
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Type, TreatType, Person_ID, Dest_ID) values "
                      "('45', 7, 1, 21, 2), ('46', 17, 0, 21, 2)"));
  auto& f = reportOf(QStringLiteral("44"));
  EXPECT_EQ(f.CmbTreatType.ListIndex(), 2);
  EXPECT_EQ(f.DCDonatorDep.BoundText(), QStringLiteral("1"));
  EXPECT_EQ(f.DCDepEmp.BoundText(), QStringLiteral("15"));
  EXPECT_EQ(f.VSGrid.Rows(), 1) << "a document without lines brings none";
  // Documents 45 and 46 exist but are of the wrong type, and "4" begins all three numbers, so it
  // shows that a number is matched whole. Document 44 was found just before, so each miss must
  // also clear what it left.
  for (const char* number : {"45", "46", "4"}) {
    f.TxtDocAddNo.SetText(QString::fromLatin1(number));
    f.TxtDocAddNo_KeyUp();
    // A key left here would still name document 44 while the box shows another number.
    EXPECT_TRUE(f.TxtDocID.Text().isEmpty()) << number;
    EXPECT_EQ(f.CmbTreatType.ListIndex(), -1) << number;
    EXPECT_EQ(f.TxtDocAddNo.Text(), QString::fromLatin1(number)) << "the typed number stays";
  }
}

TEST_F(CheckItems, ChecksRunInTheirOrderAndReportsWithoutReceiptsAreMany) {
  // Builds a report without a receipt that would save as it stands. The return type is spelled out
  // because a lambda would otherwise deduce a value and try to copy the form.
  auto fill = [&](const QString& number) -> frmcheckItems& {
    auto& f = open<frmcheckItems>();
    f.cmdNew_Click();
    f.txtDocCode.SetText(number);
    // The treat type is chosen, and its handler run, before the deliverer, since it settles
    // whether the deliverer is a person or a department.
    f.CmbTreatType.SetListIndex(0);
    f.CmbTreatType_Click();
    f.DCDonatorDep.SetBoundText(QStringLiteral("21"));
    f.DCDestDep.SetBoundText(QStringLiteral("2"));
    // A new report already has its first row, so row 1 can be filled without adding one.
    f.VSGrid.SetTextMatrix(1, QStringLiteral("Item_Name"), QStringLiteral("31"));
    f.VSGrid.SetTextMatrix(1, QStringLiteral("Item_Quantity"), QStringLiteral("1"));
    return f;
  };
  // Stores number 7, which the last case below runs into when it types "007".
  fill(QStringLiteral("7")).cmdSave_Click();
  ASSERT_EQ(lastText(), kSavedCheckItems);
  fill(QStringLiteral("8")).cmdSave_Click();
  ASSERT_EQ(lastText(), kSavedCheckItems) << "a second report without a receipt is saved too";
  // The rule of one report to a receipt must pass over a null link, or the second report without a
  // receipt would be refused.
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=17 and Trans_Head_ID_Child is null")), 2);
  // One way to break a report that would otherwise save, with the message its check must give.
  struct Case {
    const char* what;
    std::function<void(frmcheckItems&)> spoil;
    QString message;
  };
  // Each entry spoils one thing, so the message names the check that stopped it. "007" is refused
  // as 7: numbers are compared by value, not by spelling.
  const std::vector<Case> cases = {
      {"no number", [](frmcheckItems& f) { f.txtDocCode.SetText(QString()); }, checkitems::NumberMissing},
      {"letters", [](frmcheckItems& f) { f.txtDocCode.SetText(QStringLiteral("x1")); }, checkitems::NumberNotNumeric},
      {"no deliverer", [](frmcheckItems& f) { f.DCDonatorDep.SetBoundText(QStringLiteral("0")); }, checkitems::DelivererMissing},
      {"no home", [](frmcheckItems& f) { f.DCDestDep.SetBoundText(QStringLiteral("0")); }, checkitems::HomeMissing},
      {"no store keeper", [](frmcheckItems& f) { f.DCDestStoreKeeper.SetBoundText(QStringLiteral("0")); },
       checkitems::StoreKeeperMissing},
      {"a row without its item", [](frmcheckItems& f) { f.CmdAddBranch_Click(); }, checkitems::ItemIncomplete},
      {"the number of another report", [](frmcheckItems& f) { f.txtDocCode.SetText(QStringLiteral("007")); },
       fenvaro::dataentry::VoucherCodeUsedMessage},
  };
  // Number 9 serves all rounds, because a refused save stores nothing and leaves the number free.
  for (const Case& c : cases) {
    auto& f = fill(QStringLiteral("9"));
    c.spoil(f);
    answers->Clear();
    f.cmdSave_Click();
    EXPECT_EQ(lastText(), c.message) << c.what;
    EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N")) << c.what;
  }
}

// "+" and "x" stand under the lines: Tab past the last line's last cell reaches "+", where
// Space starts a line with the keyboard in its first cell. They mark the lines only while the
// report is typed: a row marked while a stored report was shown was deleted by its next save.
TEST_F(CheckItems, LinesAreAddedFromTheKeyboardUnderThemAndMarkedOnlyWhileTyped) {
  storeReceipt();
  auto& f = reportOf(QStringLiteral("12"));
  f.Show();
  // Focus is given only in an active window; without this wait the HasFocus checks below could
  // fail for reasons outside the form.
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  ASSERT_EQ(f.VSGrid.Rows(), 3);
  EXPECT_GT(f.CmdAddBranch.widget()->mapTo(f.Window(), QPoint()).y(), f.VSGrid.widget()->mapTo(f.Window(), QPoint()).y())
      << "\"+\" stands under the lines";
  f.VSGrid.SetFocus();
  // ItemValue on row 2 is the last cell of the last line, from which Tab has to leave the grid.
  f.VSGrid.Select(2, f.VSGrid.ColIndex(QStringLiteral("ItemValue")));
  forms::keyboard::PressFocused(Qt::Key_Tab);
  ASSERT_TRUE(f.CmdAddBranch.HasFocus()) << "Tab past the last cell reaches \"+\"";
  forms::keyboard::PressFocused(Qt::Key_Space);
  EXPECT_EQ(f.VSGrid.Rows(), 4);
  EXPECT_TRUE(f.VSGrid.HasFocus());
  EXPECT_EQ(f.VSGrid.Row(), 3);
  // Takes the empty new row away again. Left in place it would stop the save with the message for
  // an incomplete item.
  f.CmdDelBranch.Press();
  f.cmdSave_Click();
  ASSERT_EQ(lastText(), kSavedCheckItems);
  const long report = lastReport();

  ASSERT_EQ(f.TxtModFlag.Text(), QStringLiteral("R"));
  EXPECT_FALSE(f.CmdAddBranch.Enabled());
  EXPECT_FALSE(f.CmdDelBranch.Enabled());
  // A row is made current and the button pressed as a user would, not through its Click handler,
  // so the disabled state takes part in the check.
  f.VSGrid.SetRow(1);
  f.CmdDelBranch.Press();
  EXPECT_NE(cell(f, 1, "ModFlag"), QStringLiteral("D")) << "a shown report's line is not marked";
  // Edit and save with nothing changed: both lines must survive, which they would not if the press
  // above had left a hidden mark.
  f.CmdEdit_Click();
  f.cmdSave_Click();
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsItems where Trans_Header_ID=%1").arg(report)), 2);
}

// Two kinds of removal: a row added by hand disappears, a row brought by the receipt is marked "D"
// and turns red. The save skips marked rows but leaves them on the screen until the report is read
// again.
TEST_F(CheckItems, RemovedRowsStayRedAndAreNotWritten) {
  storeReceipt();
  auto& f = reportOf(QStringLiteral("12"));
  f.CmdAddBranch_Click();
  EXPECT_EQ(f.VSGrid.Rows(), 4);
  f.VSGrid.SetRow(3);
  f.CmdDelBranch_Click();
  EXPECT_EQ(f.VSGrid.Rows(), 3) << "a row never stored goes at once";
  f.VSGrid.SetRow(1);
  // Row 1 came from the receipt, so it is marked and not taken out, although the report itself is
  // not stored yet.
  f.CmdDelBranch_Click();
  EXPECT_EQ(cell(f, 1, "ModFlag"), QStringLiteral("D"));
  EXPECT_EQ(f.VSGrid.CellBackColor(1, 2), 255u);
  f.cmdSave_Click();
  ASSERT_EQ(lastText(), kSavedCheckItems);
  const long report = lastReport();
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsItems where Trans_Header_ID=%1").arg(report)), 1);
  EXPECT_EQ(f.VSGrid.Rows(), 3) << "the red row stays on the screen";

  // Shown again: the stored rows, whose "x" marks them in turn.
  f.CmdFrist_Click();
  ASSERT_EQ(f.VSGrid.Rows(), 2);
  // The trousers move up to row 1, as the shirts' row was not stored.
  EXPECT_EQ(cell(f, 1, "Item_Name"), QStringLiteral("32"));
  // The stored 120 is shown as it is. Multiplying it by the quantity again, as is right for a
  // receipt's unit price, would give 240.
  EXPECT_EQ(cell(f, 1, "ItemValue"), QStringLiteral("120"));
  f.CmdEdit_Click();
  f.VSGrid.SetRow(1);
  f.CmdDelBranch_Click();
  EXPECT_EQ(cell(f, 1, "ModFlag"), QStringLiteral("D"));
  EXPECT_EQ(f.txtTotalItems.Text(), QStringLiteral("2")) << "red rows still count in the totals";
}

// The running total is made whole after each row: 10.5 becomes 10, then 10 + 10.5 = 20.5 becomes
// 20. Adding first and rounding once would give 21, and rounding halves up would give 11 and then
// 22.
TEST_F(CheckItems, ValueTotalsRoundEachStep) {
  auto& f = open<frmcheckItems>();
  f.cmdNew_Click();
  f.CmdAddBranch_Click();
  f.VSGrid.SetTextMatrix(1, QStringLiteral("ItemValue"), QStringLiteral("10.5"));
  EXPECT_EQ(f.SumValues(), 10);
  f.VSGrid.SetTextMatrix(2, QStringLiteral("ItemValue"), QStringLiteral("10.5"));
  EXPECT_EQ(f.SumValues(), 20);
  EXPECT_EQ(f.txtMoneyAlpha.Text(), fenvaro::core::AmountInWords::Words(QStringLiteral("20")).value_or(QString()));
  // With both cells empty the words are empty too, not the word for zero.
  f.VSGrid.SetTextMatrix(1, QStringLiteral("ItemValue"), QString());
  f.VSGrid.SetTextMatrix(2, QStringLiteral("ItemValue"), QString());
  EXPECT_TRUE(f.txtMoneyAlpha.Text().isEmpty());
}

// The totals read each cell as the save stores it: a value typed in thousands counts whole,
// and a cell that is no amount leaves no total rather than a part of one.
TEST_F(CheckItems, TotalsReadEachCellAsTheSaveDoes) {
  auto& f = open<frmcheckItems>();
  f.cmdNew_Click();
  f.CmdAddBranch_Click();
  struct Case {
    const char* first;
    const char* second;
    long total;
  };
  // "1,500" and 250 make 1750; Arabic digits with their own thousands mark read as 1500; "1,50"
  // has its comma in the wrong place, so the whole total is 0 and the 250 is not counted alone;
  // 2,000.5 rounds to 2000. An empty cell adds nothing and spoils nothing.
  const Case cases[] = {{"1,500", "250", 1750}, {"١٬٥٠٠", "", 1500}, {"1,50", "250", 0}, {"2,000.5", "", 2000}};
  for (const Case& c : cases) {
    f.VSGrid.SetTextMatrix(1, QStringLiteral("ItemValue"), QString::fromUtf8(c.first));
    f.VSGrid.SetTextMatrix(2, QStringLiteral("ItemValue"), QString::fromUtf8(c.second));
    EXPECT_EQ(f.SumValues(), c.total) << c.first;
    // The words follow the total without a call of their own, and a total of 0 leaves them empty.
    EXPECT_EQ(f.txtMoneyAlpha.Text(),
              c.total ? fenvaro::core::AmountInWords::Words(QString::number(c.total)).value_or(QString()) : QString())
        << c.first;
    // The same texts go into the quantities, which holds both sums to one way of reading a cell.
    f.VSGrid.SetTextMatrix(1, QStringLiteral("Item_Quantity"), QString::fromUtf8(c.first));
    f.VSGrid.SetTextMatrix(2, QStringLiteral("Item_Quantity"), QString::fromUtf8(c.second));
    EXPECT_EQ(f.SumQuantities(), c.total) << c.first;
  }
}

// Eight copies reporting on one receipt at the same moment, each under its own number: the
// receipt takes one report, and every other copy is refused with the receipt's message.
TEST_F(CheckItems, EightCopiesReportingOnOneReceiptStoreOneReport) {
  constexpr int kCopies = 8;
  // Stored before the copies start, so that all of them name the same receipt.
  storeReceipt();
  frmcheckItems* f = nullptr;
  // The first callback prepares a report and keeps its address in f, the second saves it. Copies
  // use numbers 40 to 47, so none can be refused over its number. Results are 1 stored, 2 refused
  // as expected, 3 anything else, 4 a box shown inside the transaction.
  const std::vector<int> statuses = fenvaro::testing::SortedSavesAtOnce(
      kCopies, dir.filePath(QStringLiteral("test.db")),
      [&](int copy) { f = &reportOf(QStringLiteral("12"), QString::number(40 + copy)); },
      [&](int) {
        // Set up before the save so that it notices the save's own boxes, and tested before the
        // message, because a right message shown at the wrong moment must still count as a
        // failure.
        const auto boxInTransaction = fenvaro::testing::NoteBoxesInTransaction();
        answers->Clear();
        f->cmdSave_Click();
        if (*boxInTransaction) return 4;  // a box shown while the copy held the write lock
        if (lastText() == kSavedCheckItems) return 1;
        if (lastText() == checkitems::ReceiptTaken && f->TxtModFlag.Text() == QStringLiteral("N")) return 2;
        return 3;
      });
  // Which copy wins is not fixed, so the sorted results are compared, not those of a given copy.
  EXPECT_EQ(statuses, fenvaro::testing::OneStoredOthersRefused(kCopies));
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=17")), 1);
}

TEST_F(CheckItems, BrowsingReadsOneReportAtATimeAndFindsThoseSavedSince) {
  // Inserts a header straight into the table, so the open form gets no word of it and can learn of
  // it only by reading the database.
  auto report = [&](const char* number) {
    exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Type, TreatType, Person_ID, Dest_ID) values ('%1', 17, 0, 21, 2)")
             .arg(QString::fromLatin1(number)));
  };
  report("1");
  // Its key falls between those of reports 1 and 2, right where a step by key alone would stop.
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Type, Dest_ID) values ('50', 5, 2)"));
  report("2");
  auto& f = open<frmcheckItems>();
  EXPECT_NE(f.FormRecordset().State(), ado::adStateOpen) << "the opening holds no reports";
  f.CmdUndo_Click();
  f.CmdFrist_Click();
  EXPECT_EQ(f.txtDocCode.Text(), QStringLiteral("1"));
  f.CmdNext_Click();
  EXPECT_EQ(f.txtDocCode.Text(), QStringLiteral("2")) << "a document of another kind is passed over";
  EXPECT_NE(f.FormRecordset().State(), ado::adStateOpen) << "a move holds no reports either";
  // Another copy of the program saves a report: the next step finds it.
  report("3");
  // Report 3 was stored after the screen had moved to 2, so the step has to query again and not
  // walk a list read earlier.
  f.CmdNext_Click();
  EXPECT_EQ(f.txtDocCode.Text(), QStringLiteral("3"));
  f.CmdNext_Click();
  EXPECT_EQ(f.txtDocCode.Text(), QStringLiteral("3")) << "past the last the screen stays";
  // Deleting the last report shows the one before it.
  answers->Answer(forms::vbYes);
  // The yes queued above answers the delete's question. Report 3 goes, and the screen falls back
  // to 2 as a stored report, not to an empty form.
  f.CmdDelete_Click();
  EXPECT_EQ(f.txtDocCode.Text(), QStringLiteral("2"));
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("R"));
}

}  // namespace
