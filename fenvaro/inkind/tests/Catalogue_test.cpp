// The item catalogue: the codes the two screens propose, the checks of a sub-item's save in
// their order, what is stored, and one code taken by two copies of the program at once.
#include <db/database.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "CopiesAtOnce.h"
#include "InKindWindows.h"
#include "ItemCodes.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ModUserPermsion.h"
#include "TestDatabase.h"
#include "forms/Form.h"
#include "forms/Keyboard.h"
#include "frmDonationItems.h"
#include "frmMainItems.h"

using namespace fenvaro::inkind;

namespace {

// The tests compare these words exactly with the last message box. The case tables that hold plain
// char pointers repeat the same sentences as literals, so a changed wording on a screen has to be
// changed in those tables as well as here.
const QString kSaved = QStringLiteral("لقد تمت عملية الحفظ بنجاح");
const QString kCodeTaken = QStringLiteral("عفوا لقد تم إدخال كود التبرع من قبل");
const QString kCodeNotNumeric = QStringLiteral("يرجى ادخال كود التبرع بقيمة عددية");

// Each test starts with an empty catalogue, one department and the administrator logged in. Rows a
// test needs beforehand go in through SQL, the screens are then driven through their boxes and
// button handlers, and the outcome is read from the last message, the boxes and the tables.
// TxtModFlag shows where a screen stands: "N" while a new record is being entered, "R" once it is
// back to browsing.
class Catalogue : public fenvaro::testing::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    // The copy has to be in place before it is opened. The two tests that run several copies of
    // the program reach this same file through dir, so its name must stay the same there.
    startFromPreparedDatabase(QStringLiteral("test.db"));
    openDatabase(QStringLiteral("test.db"));
    db::prepare(conn());
    exec(QStringLiteral("insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) values (1, '060101', 'الإدارة', 1)"));
    loginAdministrator();
    RegisterInKindWindows();
  }
  // Writes the row past the screen's own numbering and checks, which lets a test use a code the
  // screen would not propose, such as the four-digit 0701.
  void addMain(int id, const QString& code, const QString& name) {
    exec(QStringLiteral("insert into tblItems (Item_ID, Item_Code, Item_Name) values (%1, '%2', '%3')").arg(id).arg(code, name));
  }
  // A sub-item keeps both the key and the code of its main item, so the two arguments must belong
  // to the same addMain row. Prices and notes are left unset.
  void addSub(const QString& code, int main, const QString& mainCode) {
    exec(QStringLiteral("insert into tblItemsBranched (Item_Branched_Code, Item_Branched_Name, Item_Main_ID, Item_Main_Code) "
                        "values ('%1', 'صنف', %2, '%3')")
             .arg(code)
             .arg(main)
             .arg(mainCode));
  }
  // A new sub-item under the main item, named, with the code the screen proposes.
  frmDonationItems& newSub(int main, const QString& name = QStringLiteral("بطانية")) {
    // New comes before the choice of the main item, so that the choice falls on a new record.
    // Choosing the main item is also what fills the code box, so callers can read the proposed
    // code as soon as this returns.
    auto& f = open<frmDonationItems>();
    f.cmdNew_Click();
    f.DCombMainItems.SetBoundText(QString::number(main));
    f.txtDonationType.SetText(name);
    return f;
  }
};

TEST_F(Catalogue, FirstSubItemCodesTakeHalfTheMainCodesLength) {
  struct Case { const char* main; int sequence; const char* code; };
  // The sequence is padded to half the main code's length, and a half is rounded to the even
  // number: five digits give 2 (07011 and 01), while three also give 2 (070 and 01) and seven give
  // 4 (0701011 and 0001). One digit rounds to 0, so nothing is added to 7. A sequence too long for
  // its width keeps its last digits: 123 in two places becomes 23.
  const Case cases[] = {
      {"0701", 1, "070101"},    {"07011", 1, "0701101"},   {"070101", 1, "070101001"}, {"0701011", 1, "07010110001"},
      {"070", 1, "07001"},      {"7", 1, "7"},             {"", 1, ""},                {"0701", 123, "070123"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FirstSubItemCode(QString::fromLatin1(c.main), c.sequence), QString::fromLatin1(c.code)) << c.main;
}

TEST_F(Catalogue, NewMainItemsAreNumberedUnderTheItemsAccount) {
  auto& f = open<frmMainItems>();
  EXPECT_TRUE(f.txtItemCode.Text().isEmpty()) << "an empty catalogue opens with nothing shown";
  EXPECT_FALSE(f.CmdEdit.Enabled());
  struct Case { const char* largest; const char* proposed; };
  // The rows pile up, each becoming the largest code for the next proposal. After 070199 the next
  // code is not 070200, which would leave the 0701 prefix; 01 is appended instead, giving
  // 07019901, and counting goes on in the longer form.
  const Case cases[] = {{nullptr, "070101"}, {"070141", "070142"}, {"070199", "07019901"}, {"0701990107", "0701990108"}};
  int id = 1;
  for (const Case& c : cases) {
    if (c.largest) addMain(id++, QString::fromLatin1(c.largest), QStringLiteral("صنف"));
    f.cmdNew_Click();
    EXPECT_EQ(f.txtItemCode.Text(), QString::fromLatin1(c.proposed)) << (c.largest ? c.largest : "empty");
    // Leaves the unsaved record, so that the next New works out its code from the table as it then
    // stands.
    f.CmdUndo_Click();
  }
}

// The main item's code is the screen's own (the box is locked): copies adding main items at
// the same moment, each proposed the same code, store every item under a code of its own.
TEST_F(Catalogue, CopiesAddingMainItemsAtOnceEachGetACodeOfTheirOwn) {
  constexpr int kCopies = 8;
  frmMainItems* f = nullptr;
  const std::vector<int> statuses = fenvaro::testing::SortedSavesAtOnce(
      kCopies, dir.filePath(QStringLiteral("test.db")),
      [&](int copy) {
        f = &open<frmMainItems>();
        f->cmdNew_Click();
        // The copies must all start from the same proposal. If one were offered a different code
        // there would be no clash, and the test would pass without having tried anything.
        if (f->txtItemCode.Text() != QStringLiteral("070101")) throw std::runtime_error("another code proposed");
        f->txtDonationType.SetText(QStringLiteral("صنف %1").arg(QChar(u'\u0623' + copy)));
      },
      [&](int) {
        const auto boxInTransaction = fenvaro::testing::NoteBoxesInTransaction();
        answers->Clear();
        f->cmdSave_Click();
        // This is looked at before the message, since a save that succeeds still fails the test if
        // it kept the lock while waiting for someone to answer a box.
        if (*boxInTransaction) return 4;  // a box shown while the copy held the write lock
        return lastText() == kSaved ? 1 : 3;
      });
  EXPECT_EQ(statuses, std::vector<int>(kCopies, 1));
  EXPECT_EQ(count(QStringLiteral("tblItems")), kCopies);
  EXPECT_EQ(scalar(QStringLiteral("select count(distinct Item_Code) from tblItems")).toInt(), kCopies);
  // Eight distinct codes with 070108 as the largest mean that the copies filled 070101 to 070108
  // without a gap.
  EXPECT_EQ(scalar(QStringLiteral("select max(Item_Code) from tblItems")).toString(), QStringLiteral("070108"));
}

TEST_F(Catalogue, AMainItemNeedsANameOfLetters) {
  auto& f = open<frmMainItems>();
  struct Case { const char* name; const char* message; bool emptied; };
  // The name is judged after trimming: three spaces count as missing, and " 125 " as a number.
  // Only the numeric name is cleared from the box.
  const Case cases[] = {
      {"   ", "يرجى ادخال اسم التبرع", false},
      {" 125 ", "يرجى ادخال اسم التبرع بقيمة حرفية", true},
      {"  ملابس  ", "لقد تمت عملية الحفظ بنجاح", false},
  };
  for (const Case& c : cases) {
    f.cmdNew_Click();
    f.txtDonationType.SetText(QString::fromUtf8(c.name));
    answers->Clear();
    f.cmdSave_Click();
    EXPECT_EQ(lastText(), QString::fromUtf8(c.message));
    if (c.emptied) {
      EXPECT_TRUE(f.txtDonationType.Text().isEmpty());
    }
  }
  EXPECT_EQ(text(QStringLiteral("select Item_Name from tblItems")), QStringLiteral("ملابس"));
  // The two refused saves used up no number, so the first item stored still gets the first code.
  EXPECT_EQ(text(QStringLiteral("select Item_Code from tblItems")), QStringLiteral("070101"));
  EXPECT_TRUE(scalar(QStringLiteral("select Notes from tblItems")).isNull()) << "empty notes are stored as Null";
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("R"));
  // Undo after New leaves an empty screen in browsing.
  f.cmdNew_Click();
  f.CmdUndo_Click();
  // Undo does not bring back the item just stored. With no record shown, there is nothing for Edit
  // or Delete to act on.
  EXPECT_TRUE(f.txtItemCode.Text().isEmpty());
  EXPECT_FALSE(f.CmdEdit.Enabled());
  EXPECT_FALSE(f.CmdDelete.Enabled());
}

TEST_F(Catalogue, SubItemCodesFollowTheirMainItem) {
  addMain(1, QStringLiteral("0701"), QStringLiteral("ملابس"));
  addMain(2, QStringLiteral("070102"), QStringLiteral("أغذية"));
  addMain(3, QStringLiteral("070103"), QStringLiteral("أدوات"));
  addSub(QStringLiteral("070103099"), 3, QStringLiteral("070103"));
  // After the 99th comes a code two digits longer; under a six-digit main code that one no
  // longer fits the numbers codes are compared as, and is refused as a code that is no number.
  struct Case { int main; const char* code; const QString& said; };
  // The order matters, as each second code follows from the save before it. Sub-item 070102 under
  // main item 0701 has the same digits as the second main item's code and is still stored, so the
  // two tables do not share one set of codes. 07010309901 is refused because 7,010,309,901 is
  // above 2,147,483,647, the largest 32-bit number.
  const Case cases[] = {
      {1, "070101", kSaved},      {1, "070102", kSaved},      {2, "070102001", kSaved}, {2, "070102002", kSaved},
      {3, "07010309901", kCodeNotNumeric},
  };
  for (const Case& c : cases) {
    auto& f = newSub(c.main);
    EXPECT_EQ(f.txtDonationCode.Text(), QString::fromLatin1(c.code)) << c.main;
    EXPECT_EQ(f.txtMainItemID.Text(), text(QStringLiteral("select Item_Code from tblItems where Item_ID=%1").arg(c.main)));
    answers->Clear();
    f.cmdSave_Click();
    EXPECT_EQ(lastText(), c.said) << c.code;
    // A refused save leaves the screen on the new record, which has to be dropped before the next
    // case starts.
    if (c.said != kSaved) f.CmdUndo_Click();
  }
  EXPECT_EQ(count(QStringLiteral("tblItemsBranched where Item_Main_Code='070102'")), 2);

  // Emptying the main item empties the code, and the save then asks for one.
  auto& f = newSub(1);
  f.DCombMainItems.SetText(QString());
  EXPECT_TRUE(f.txtDonationCode.Text().isEmpty());
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), QStringLiteral("يرجى ادخال كود التبرع"));
}

TEST_F(Catalogue, ASubItemsSaveChecksInOrder) {
  addMain(1, QStringLiteral("070101"), QStringLiteral("ملابس"));
  addSub(QStringLiteral("070101001"), 1, QStringLiteral("070101"));
  struct Case { const char* code; const char* name; const char* price; const char* message; bool codeEmptied; };
  // Each row is stopped by a different check. A code that is not numeric or is already taken is
  // cleared from its box, while a fault in the name or price leaves the code as typed. In the last
  // row 0070101001 and the stored 070101001 are both 70101001 as numbers, so they clash although
  // their texts differ.
  const Case cases[] = {
      {"  ", "قميص", "", "يرجى ادخال كود التبرع", false},
      {"07a", "قميص", "", "يرجى ادخال كود التبرع بقيمة عددية", true},
      {"2147483648", "قميص", "", "يرجى ادخال كود التبرع بقيمة عددية", true},  // beyond a 32-bit number
      {"070101002", " ", "", "يرجى ادخال اسم التبرع", false},
      {"070101002", " 34 ", "", "يرجى ادخال اسم التبرع بقيمة حرفية", false},
      {"070101002", "قميص", "1.2.3", "يرجى ادخال السعر بقيمة عددية", false},
      {"0070101001", "قميص", "", "عفوا لقد تم إدخال كود التبرع من قبل", true},  // the same code but for a zero
  };
  for (const Case& c : cases) {
    auto& f = newSub(1);
    // Typed after newSub, because choosing the main item there has already put 070101002 in the
    // box.
    f.txtDonationCode.SetText(QString::fromUtf8(c.code));
    f.txtDonationType.SetText(QString::fromUtf8(c.name));
    f.txtItemOldUsedPrice.SetText(QString::fromUtf8(c.price));
    answers->Clear();
    f.cmdSave_Click();
    // Exactly one message is expected: the first check that fails ends the save.
    ASSERT_EQ(answers->Messages().size(), 1u) << c.message;
    EXPECT_EQ(answers->Last().text, QString::fromUtf8(c.message));
    EXPECT_EQ(answers->Last().icon, forms::vbInformation) << c.message;
    // Both sides are trimmed because the first case types only spaces, which count as empty
    // whether or not the box was cleared.
    EXPECT_EQ(f.txtDonationCode.Text().trimmed().isEmpty(), c.codeEmptied || QString::fromUtf8(c.code).trimmed().isEmpty())
        << c.message;
    EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
    f.CmdUndo_Click();
  }
  EXPECT_EQ(count(QStringLiteral("tblItemsBranched")), 1);
}

TEST_F(Catalogue, PricesOfZeroAreStoredAsNothingAndComeBackAsTyped) {
  addMain(1, QStringLiteral("070101"), QStringLiteral("ملابس"));
  auto& f = newSub(1, QStringLiteral("  قميص  "));
  f.txtItemNewPrice.SetText(QStringLiteral("12.50"));
  f.txtItemNewUsedPrice.SetText(QStringLiteral("0"));
  f.txtItemOldUsedPrice.SetText(QStringLiteral("1,500"));
  f.txtItemBadPrice.SetText(QString());
  f.cmdSave_Click();
  ASSERT_EQ(lastText(), kSaved);
  auto rs = conn().Execute(QStringLiteral("select * from tblItemsBranched"));
  EXPECT_EQ(rs("Item_Branched_Name").toString(), QStringLiteral("قميص"));
  EXPECT_EQ(rs("Item_Main_ID").Value().toInt(), 1);
  EXPECT_EQ(rs("Item_Main_Code").toString(), QStringLiteral("070101"));
  // Currency is held in ten-thousandths, so 12.50 is 125000 and 1,500 is 15000000. The typed 0 and
  // the empty box both end as Null.
  EXPECT_EQ(rs("ItemNewPrice").Value().toCurrency(), vb::Currency::fromScaled(125000));
  EXPECT_TRUE(rs("ItemNewUsedPrice").Value().isNull());
  EXPECT_EQ(rs("ItemOldUsedPrice").Value().toCurrency(), vb::Currency::fromScaled(15000000));
  EXPECT_TRUE(rs("ItemBadPrice").Value().isNull());
  EXPECT_TRUE(rs("Notes").Value().isNull());

  // Shown again: the stored prices grouped with two decimals, empty for none.
  f.CmdFrist_Click();
  EXPECT_EQ(f.txtItemNewPrice.Text(), QStringLiteral("12.50"));
  EXPECT_EQ(f.txtItemOldUsedPrice.Text(), QStringLiteral("1,500.00"));
  EXPECT_TRUE(f.txtItemNewUsedPrice.Text().isEmpty());
  EXPECT_EQ(f.txtDonationCode.Text(), QStringLiteral("070101001"));
  EXPECT_EQ(f.DCombMainItems.Text(), QStringLiteral("ملابس"));
}

// Shift+Tab walks back from the name through the boxes before it to the main-item list, as
// Tab walks forward, before it reaches any button.
TEST_F(Catalogue, ShiftTabFromTheNameReachesTheMainItemList) {
  addMain(1, QStringLiteral("070101"), QStringLiteral("ملابس"));
  auto& f = newSub(1);
  f.Show();
  // Keyboard focus is only given inside an active window, so without this wait the focus checks
  // below could fail for reasons unrelated to tab order.
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  f.txtDonationType.SetFocus();
  ASSERT_TRUE(f.txtDonationType.HasFocus());
  QStringList walked;
  // At most four steps are allowed, and the walk stops once the list has the focus. The names
  // gathered on the way show in the failure message where it went instead.
  for (int i = 0; i < 4 && !f.DCombMainItems.HasFocus(); ++i) {
    forms::keyboard::PressFocused(Qt::Key_Backtab, Qt::ShiftModifier);
    QWidget* w = QApplication::focusWidget();
    walked << (w ? w->objectName() : QStringLiteral("-"));
  }
  EXPECT_TRUE(f.DCombMainItems.HasFocus()) << walked.join(u' ').toStdString();
  // The new sub-item is neither saved nor undone, so the flag is set back to browsing by hand.
  f.TxtModFlag.SetText(QStringLiteral("R"));
}

TEST_F(Catalogue, TouchingTheMainItemWhileEditingGivesANewCode) {
  addMain(1, QStringLiteral("070101"), QStringLiteral("ملابس"));
  addMain(2, QStringLiteral("070102"), QStringLiteral("أغذية"));
  addSub(QStringLiteral("070101001"), 1, QStringLiteral("070101"));
  addSub(QStringLiteral("070101002"), 1, QStringLiteral("070101"));
  auto& f = open<frmDonationItems>();
  f.CmdFrist_Click();
  ASSERT_EQ(f.txtDonationCode.Text(), QStringLiteral("070101001"));
  f.CmdEdit_Click();
  // Clicking the list without changing the choice is enough to renumber. 001 and 002 are both in
  // the table, and the record being edited is not left out, so it is offered 003. Under the second
  // main item, which has no sub-items yet, numbering starts at 001.
  f.DCombMainItems.Click();
  EXPECT_EQ(f.txtDonationCode.Text(), QStringLiteral("070101003"));
  f.DCombMainItems.SetBoundText(QStringLiteral("2"));
  EXPECT_EQ(f.txtDonationCode.Text(), QStringLiteral("070102001"));
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), kSaved);
  EXPECT_EQ(count(QStringLiteral("tblItemsBranched where Item_Main_ID=2 and Item_Branched_Code='070102001' and Item_Main_Code='070102'")), 1);
  // Saving a sub-item under its own code again is allowed.
  f.CmdEdit_Click();
  f.txtNotes.SetText(QStringLiteral("مقاسات مختلفة"));
  // The check for a taken code must pass over the record being saved, or no sub-item could be
  // edited without changing its code.
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), kSaved);
}

TEST_F(Catalogue, AMainItemWithSubItemsIsNotDeleted) {
  addMain(1, QStringLiteral("070101"), QStringLiteral("ملابس"));
  addSub(QStringLiteral("070101001"), 1, QStringLiteral("070101"));
  auto& f = open<frmMainItems>();
  ASSERT_EQ(f.TxtID.Text(), QStringLiteral("1"));
  // The answer is queued before the click, because the delete asks for confirmation while the
  // handler runs.
  answers->Answer(forms::vbYes);
  f.CmdDelete_Click();
  EXPECT_EQ(lastText(), QStringLiteral("عفوا لا يجوز حذف هذا السجل لارتباطه بقيم أخرى"));
  EXPECT_EQ(count(QStringLiteral("tblItems")), 1);
  // The sub-item goes; then the main item; the screen is left empty.
  auto& sub = open<frmDonationItems>();
  answers->Answer(forms::vbYes);
  sub.CmdDelete_Click();
  EXPECT_EQ(lastText(), QStringLiteral("لقد تم حذف هذا السجل"));
  answers->Answer(forms::vbYes);
  // This screen has stayed on the main item since the refusal. The same click now succeeds, so the
  // check for sub-items looks at the table at the time of each delete.
  f.CmdDelete_Click();
  EXPECT_EQ(count(QStringLiteral("tblItems")), 0);
  EXPECT_TRUE(f.txtDonationType.Text().isEmpty());
}

TEST_F(Catalogue, TheMenuOpensBothScreensByTheirNumbers) {
  for (int screen : {18, 19}) {
    ASSERT_TRUE(fenvaro::core::CheckPermission(3, screen, false)) << screen;
  }
  EXPECT_TRUE(forms::Form::Instance<frmMainItems>().IsVisible());
  EXPECT_TRUE(forms::Form::Instance<frmDonationItems>().IsVisible());
}

// Copies of the program save a sub-item under one main item with the same proposed code at
// once: one is stored, every other told the code is taken, with its code emptied.
TEST_F(Catalogue, CopiesSavingOneCodeAtOnceStoreItOnce) {
  addMain(1, QStringLiteral("070101"), QStringLiteral("ملابس"));
  const QString database = fenvaro::testing::ConnectionStringOf(dir.filePath(QStringLiteral("test.db")));
  // The test's own connection is closed before the copies start, and each copy opens one for
  // itself. A new connection is opened after they finish, for the count at the end.
  fenvaro::core::Conn.Close();
  frmDonationItems* f = nullptr;
  constexpr int kCopies = 8;
  const std::vector<int> statuses = fenvaro::testing::RunCopiesAtOnce(
      kCopies,
      [&](int copy) {
        fenvaro::testing::OpenCopyConnection(database);
        f = &newSub(1, QStringLiteral("قميص %1").arg(QChar(u'أ' + copy)));
        if (f->txtDonationCode.Text() != QStringLiteral("070101001")) throw std::runtime_error("another code proposed");
      },
      [&](int) {
        const auto boxInTransaction = fenvaro::testing::NoteBoxesInTransaction();
        answers->Clear();
        f->cmdSave_Click();
        if (*boxInTransaction) return 4;  // a box shown while the copy held the write lock
        if (lastText() == kSaved) return 1;
        // A refused copy counts as 2 only if it gave the right message, cleared the code and
        // stayed on the new record, so the user can enter another code and save again. Any other
        // outcome is 3.
        if (lastText() == kCodeTaken && f->txtDonationCode.Text().isEmpty() && f->TxtModFlag.Text() == QStringLiteral("N")) return 2;
        return 3;
      });
  fenvaro::core::Conn = ado::Connection();
  fenvaro::core::Conn.Open(database);
  std::vector<int> sorted = statuses;
  // Which copy wins differs from run to run, so the statuses are sorted before they are compared
  // with a single 1 followed by seven 2s.
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> expected(kCopies, 2);
  expected[0] = 1;
  EXPECT_EQ(sorted, expected) << "one stored, every other refused with its code emptied";
  EXPECT_EQ(count(QStringLiteral("tblItemsBranched where Item_Branched_Code='070101001'")), 1);
}

}  // namespace
