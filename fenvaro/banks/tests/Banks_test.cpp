// The banks, account-number and balances screens: generated codes, the row marks of the
// branch and account-number grids, the save refusals, what a save and a delete store.
#include "BanksFixture.h"
#include "CopiesAtOnce.h"
#include "ModDataBase.h"
#include "forms/MsgBox.h"
#include "DataEntryScreen.h"
#include "FrmBankMoneyRep.h"
#include "FrmBanks.h"
#include "FrmBanksAccountNo.h"

namespace {

using namespace fenvaro::banks;
namespace text = fenvaro::dataentry::text;

class Banks : public BanksTest {
 protected:
  // Cells are addressed by column key, so the tests do not depend on the order of the columns. Row
  // 0 is the heading: an empty grid has Rows() of 1 and the first entry is row 1.
  static QString Cell(const forms::FlexGrid& g, int row, const char* key) {
    return g.TextMatrix(row, QString::fromLatin1(key));
  }
  // Goes through the editor's commit as a clerk's typing would, which is what turns a row's mark
  // from R to E. The row is made current first, before the text is committed.
  static void Type(forms::FlexGrid& g, int row, const char* key, const QString& text) {
    g.SetRow(row);
    g.CommitEditorText(row, g.ColIndex(QString::fromLatin1(key)), text);
  }
  // A new bank on the screen with the branches named.
  FrmBanks& newBank(const QString& name, std::initializer_list<const char*> branches) {
    // The screen is returned with the entry still open and unsaved, so the caller decides whether
    // to change it further or to press save.
    auto& f = open<FrmBanks>();
    f.cmdNew.Press();
    f.TxtBankName.SetText(name);
    for (const char* b : branches) {
      // Plus appends at the bottom, so the row to name is Rows() - 1: with the heading and one
      // branch already there, the second branch is row 2.
      f.CmdAddBranch.Press();
      Type(f.Flex, f.Flex.Rows() - 1, "BankBranchName", QString::fromUtf8(b));
    }
    return f;
  }
};

TEST_F(Banks, BankCodesFollowAccount34) {
  auto& f = open<FrmBanks>();
  EXPECT_FALSE(f.CmdEdit.Enabled());
  EXPECT_FALSE(f.CmdDelete.Enabled());
  f.cmdNew.Press();
  EXPECT_EQ(f.TxtBankCode.Text(), QStringLiteral("130101")) << "the first bank: the code of account 34 and 01";
  // The proposed 130101 is dropped unsaved, so the next proposal comes from the stored bank alone:
  // 130107 gives 130108.
  f.CmdUndo.Press();
  addBank(9, QStringLiteral("130107"), QStringLiteral("بنك قديم"));
  f.cmdNew.Press();
  EXPECT_EQ(f.TxtBankCode.Text(), QStringLiteral("130108"));
}

TEST_F(Banks, BranchCodesContinueTheLastRow) {
  auto& f = newBank(QStringLiteral("بنك النيل"), {"أ", "ب"});
  // A branch code is the bank's code and two digits: 130101 and 01 give 13010101, and the next row
  // counts on from there.
  EXPECT_EQ(Cell(f.Flex, 1, "BankBranchCode"), QStringLiteral("13010101"));
  EXPECT_EQ(Cell(f.Flex, 2, "BankBranchCode"), QStringLiteral("13010102"));
  EXPECT_EQ(Cell(f.Flex, 2, "ModFlag"), QStringLiteral("N"));
  // Puts the last row at 99 directly instead of adding that many rows. The next number keeps two
  // digits, so the code stays eight characters long.
  f.Flex.SetTextMatrix(2, QStringLiteral("BankBranchCode"), QStringLiteral("13010199"));
  f.CmdAddBranch.Press();
  EXPECT_EQ(Cell(f.Flex, 3, "BankBranchCode"), QStringLiteral("13010100")) << "after 99 comes 00";
  // A row never saved goes at once and the serials close up.
  f.Flex.SetRow(2);
  f.CmdDelBranch.Press();
  // Four rows with the heading become three. The old row 3 moves up to row 2 and takes serial 2,
  // but its code stays 13010100: closing up renumbers serials, not codes.
  ASSERT_EQ(f.Flex.Rows(), 3);
  EXPECT_EQ(Cell(f.Flex, 2, "Ser"), QStringLiteral("2"));
  EXPECT_EQ(Cell(f.Flex, 2, "BankBranchCode"), QStringLiteral("13010100"));
}

// Eight clerks enter the same new bank at the same moment: each screen proposes the same
// code, one bank is stored and the seven others are told the code is taken, as a single
// clerk would be, and none of them sees a box while holding the write lock.
TEST_F(Banks, EightCopiesEnteringOneBankAtOnceStoreItOnceAndSayWhy) {
  constexpr int kCopies = 8;
  // kStored is the lowest value, so in the sorted list the one success stands first and the
  // refusals follow. Changing these numbers would also change the expected order below.
  constexpr int kStored = 0, kRefused = 1, kOther = 2, kBoxInTransaction = 3;
  // The first callback sets this and the second one uses it, so the screen filled in beforehand
  // must still be open when the save is pressed.
  FrmBanks* f = nullptr;
  const std::vector<int> statuses = fenvaro::testing::SortedSavesAtOnce(
      kCopies, dir.filePath(QStringLiteral("test.db")),
      [&](int) { f = &newBank(QStringLiteral("بنك القاهرة"), {"الفرع الرئيسي"}); },
      [&](int) {
        const auto boxInTransaction = fenvaro::testing::NoteBoxesInTransaction();
        // Messages left from filling in the screen are dropped, so that the first message read
        // below belongs to this save.
        answers->Clear();
        f->cmdSave.Press();
        // Tested before the text, so a copy that showed a box while holding the lock is counted as
        // that even when the message itself was one of the expected ones.
        if (*boxInTransaction) return kBoxInTransaction;
        // The first message is the save's own answer. A save that showed no box has no first
        // message, hence the test for an empty list.
        const QString said = answers->Empty() ? QString() : answers->Messages().front().text;
        // The checks before the save read one after another: the first bank may be stored
        // between the code's check and the name's or the branch code's, and the copy is then
        // told of that one, which is as true.
        static const QStringList kTaken{QStringLiteral("عفوا لقد سبق تسجيل بنك بهذا الكود من قبل"),
                                        QStringLiteral("عفوا لقد سبق تسجيل هذا البنك من قبل"),
                                        QStringLiteral("عفوا لقد سبق تسجيل كود هذا الفرع من قبل")};
        // The status alone would say only that something else happened, so the unexpected messages
        // are printed for whoever reads the failed run.
        if (said != text::Saved && !kTaken.contains(said))
          for (const auto& m : answers->Messages()) std::fprintf(stderr, "said: %s\n", qPrintable(m.text));
        return said == text::Saved ? kStored : kTaken.contains(said) ? kRefused : kOther;
      });
  // For eight copies this is 0 followed by seven times 1, so a second success, a strange message
  // or a box under the lock each breaks the comparison.
  std::vector<int> expected(kCopies, kRefused);
  expected[0] = kStored;
  EXPECT_EQ(statuses, expected);
  // The refused copies must leave nothing behind in any of the three tables: one bank, its one
  // branch and that branch's one account.
  EXPECT_EQ(count(QStringLiteral("tblBank")), 1);
  EXPECT_EQ(count(QStringLiteral("tblBankBranch")), 1);
  EXPECT_EQ(count(QStringLiteral("tblAccounts where RltedTblID like 'tblBank/%'")), 1);
}

TEST_F(Banks, SavingABankStoresItsBranchesWithTheirAccounts) {
  // The name is typed with blanks around it on purpose; the stored name checked below has lost
  // them.
  auto& f = newBank(QStringLiteral("  بنك النيل "), {"الفرع الرئيسي", "فرع المعادي"});
  Type(f.Flex, 1, "BankBranchPhone", QStringLiteral("02-555"));
  f.cmdSave.Press();
  EXPECT_EQ(answers->Messages().front().text, text::Saved);
  EXPECT_EQ(answers->Messages().front().icon, 0);
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N")) << "a new bank follows";
  // The saved bank took 130101, so the entry that opens after the save already proposes 130102.
  EXPECT_EQ(f.TxtBankCode.Text(), QStringLiteral("130102"));
  EXPECT_EQ(scalar(QStringLiteral("select Bank_Name from tblBank")).toString(), QStringLiteral("بنك النيل"));
  EXPECT_EQ(count(QStringLiteral("tblBankBranch")), 2);
  // A branch is counted only if its account agrees on each point: same code and name, parent
  // 130101, and links back to both the bank's key and the branch's key. A count of 2 therefore
  // covers both branches.
  EXPECT_EQ(count(QStringLiteral("tblAccounts a join tblBankBranch b on a.RltedTblChildID = convert(nvarchar, b.BankBranch_ID) "
                                 "where a.Acc_Code = b.BankBranch_Code and a.Parent_ID = '130101' and a.Acc_Level = 5 "
                                 "and a.Sec_Level = 2 and a.RltedTblID = 'tblBank/' + convert(nvarchar, b.Bank_ID) and a.Acc_Name = b.BankBranch_Name")),
            2);
}

TEST_F(Banks, RowMarksThroughEditRemoveAndSave) {
  // Three stored branches, one for each case below: row 1 is edited, row 2 is removed, and row 3
  // is removed and then edited. A fourth is added later.
  newBank(QStringLiteral("بنك النيل"), {"الفرع الرئيسي", "فرع المعادي", "فرع الزمالك"}).cmdSave.Press();
  auto& f = open<FrmBanks>();
  // A save leaves the screen in a new entry, so that entry is given up before moving to the stored
  // bank.
  f.CmdUndo.Press();
  f.CmdFrist.Press();
  ASSERT_EQ(f.Flex.Rows(), 4);
  // The marks seen here are R for a row as read, E for one changed, N for one not yet stored and D
  // for one to be deleted by the save.
  EXPECT_EQ(Cell(f.Flex, 1, "ModFlag"), QStringLiteral("R"));
  EXPECT_TRUE(f.CmdEdit.Enabled());
  f.CmdEdit.Press();
  // 66 characters, 16 of text and 50 repeated, so the name is longer than the 50 that the branch
  // table is expected to keep.
  const QString longName = QStringLiteral("فرع مصر الجديدة ") + QString(50, u'ن');
  Type(f.Flex, 1, "BankBranchName", longName);
  EXPECT_EQ(Cell(f.Flex, 1, "ModFlag"), QStringLiteral("E"));
  f.Flex.SetRow(2);
  // Unlike a row never saved, a stored row stays in the grid, marked D and coloured red, until the
  // save deletes it. Row 3 therefore keeps its number in the steps below.
  f.CmdDelBranch.Press();
  EXPECT_EQ(Cell(f.Flex, 2, "ModFlag"), QStringLiteral("D"));
  EXPECT_EQ(f.Flex.CellBackColor(2, 2), 255u);
  f.Flex.SetRow(3);
  f.CmdDelBranch.Press();
  // Typing into a row already marked for removal takes the removal back: the mark goes from D to E
  // and the save updates the row instead of deleting it.
  Type(f.Flex, 3, "BankBranchAddress", QStringLiteral("شارع 26"));
  EXPECT_EQ(Cell(f.Flex, 3, "ModFlag"), QStringLiteral("E")) << "an edited red row is kept";
  EXPECT_NE(f.Flex.CellBackColor(3, 2), 255u) << "and no longer shown as removed";
  f.CmdAddBranch.Press();
  // The code counts on from row 3, which holds 13010103. The code of the removed row 2 is not used
  // again.
  EXPECT_EQ(Cell(f.Flex, 4, "BankBranchCode"), QStringLiteral("13010104"));
  Type(f.Flex, 4, "BankBranchName", QStringLiteral("فرع جديد"));
  answers->Clear();
  f.cmdSave.Press();
  EXPECT_EQ(lastText(), text::Saved);
  // Three branches were stored, one was removed and one added, which makes three again. The checks
  // after this one tell which three they are.
  EXPECT_EQ(count(QStringLiteral("tblBankBranch")), 3);
  EXPECT_EQ(count(QStringLiteral("tblBankBranch where BankBranch_Code='13010102'")), 0);
  EXPECT_EQ(count(QStringLiteral("tblAccounts where Acc_Code='13010102'")), 0) << "the removed branch's account goes too";
  EXPECT_EQ(scalar(QStringLiteral("select BankBranch_Name from tblBankBranch where BankBranch_Code='13010101'")).toString(),
            longName.left(50).trimmed());
  EXPECT_EQ(scalar(QStringLiteral("select Acc_Name from tblAccounts where Acc_Code='13010101'")).toString(), longName.trimmed())
      << "the account takes the whole name";
  EXPECT_EQ(scalar(QStringLiteral("select BankBranchAddress from tblBankBranch where BankBranch_Code='13010103'")).toString(),
            QStringLiteral("شارع 26"));
  EXPECT_EQ(count(QStringLiteral("tblAccounts where Acc_Code='13010104' and Parent_ID='130101'")), 1);
}

// The cases follow the order of the save's checks. The first has neither a name nor a branch and
// is told of the name, so the name is checked before the branches.
TEST_F(Banks, SaveRefusalsInOrder) {
  addBank(9, QStringLiteral("130109"), QStringLiteral("بنك مصر"));
  // The next bank's code is 130110: its first branch would take this branch's code.
  addBranch(9, 9, QStringLiteral("13011001"), QStringLiteral("فرع قديم"));
  const struct {
    const char* name;
    std::vector<const char*> branches;
    const char* message;
  } cases[] = {
      {"", {}, "عفوا يرجى إدخال أسم البنك"},
      {" بنك مصر ", {"أ"}, "عفوا لقد سبق تسجيل هذا البنك من قبل"},
      {"بنك النيل", {}, "عفوا يرجى ادخال فرع واحد على الاقل"},
      {"بنك النيل", {"أ", ""}, "عفوا يرجى إستكمال باقى بيانات الفروع"},
      {"بنك النيل", {"أ", "أ"}, "عفوا لقد سبق تسجيل أسم هذا الفرع من قبل"},
      {"بنك النيل", {"أ"}, "عفوا لقد سبق تسجيل كود هذا الفرع من قبل"},
  };
  auto& f = open<FrmBanks>();
  for (const auto& c : cases) {
    // Nothing is stored by a refused save, so each round proposes 130110 again. The last case
    // relies on this: its first branch gets 13011001, the code already taken.
    f.cmdNew.Press();
    f.TxtBankName.SetText(QString::fromUtf8(c.name));
    for (const char* b : c.branches) {
      f.CmdAddBranch.Press();
      Type(f.Flex, f.Flex.Rows() - 1, "BankBranchName", QString::fromUtf8(b));
    }
    answers->Clear();
    f.cmdSave.Press();
    // Exactly one message shows that the save stops at the first check that fails. The assert also
    // keeps lastText below from reading another case's answer.
    ASSERT_EQ(answers->Messages().size(), 1u) << c.message;
    EXPECT_EQ(lastText(), QString::fromUtf8(c.message));
    EXPECT_EQ(answers->Last().icon, 0);
    // The mark is still N, so the entry stays open after the refusal; Undo then clears it for the
    // next case.
    EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
    f.CmdUndo.Press();
  }
  // The one bank is the one put in at the top.
  EXPECT_EQ(count(QStringLiteral("tblBank")), 1);
}

// Saving writes the bank, its branches and their accounts as one unit. The refusal is set on the
// accounts table, so the other two writes must be taken back with it.
TEST_F(Banks, FailedSaveKeepsTheInputAndStoresNothing) {
  // The branch's account cannot be written: the bank and its branch must not stay either.
  addRefusal(QStringLiteral("T_NoAccounts"), QStringLiteral("tblAccounts"), QStringLiteral("insert"), QStringLiteral("no"));
  auto& f = newBank(QStringLiteral("بنك النيل"), {"الفرع الرئيسي"});
  f.cmdSave.Press();
  EXPECT_EQ(lastText(), text::SaveFailed);
  // The mark, the name and the grid are as typed, heading and one branch, so the clerk can press
  // save again without entering anything twice.
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
  EXPECT_EQ(f.TxtBankName.Text(), QStringLiteral("بنك النيل"));
  EXPECT_EQ(f.Flex.Rows(), 2);
  EXPECT_EQ(count(QStringLiteral("tblBank")), 0);
  EXPECT_EQ(count(QStringLiteral("tblBankBranch")), 0);
}

TEST_F(Banks, DeleteTakesTheBranchAccountsUnlessTheBankIsUsed) {
  newBank(QStringLiteral("بنك النيل"), {"أ", "ب"}).cmdSave.Press();
  newBank(QStringLiteral("بنك مصر"), {"ج"}).cmdSave.Press();
  // The second bank has code 130102, so its branch is 13010201. The key was given by the database,
  // so it is looked up by that code.
  addAccount(1, scalar(QStringLiteral("select BankBranch_ID from tblBankBranch where BankBranch_Code='13010201'")).toString().toLong(),
             QStringLiteral("777"));
  // This movement is what makes the second bank count as used. The first bank has none and can be
  // deleted further down.
  addMoney(11, 1, QStringLiteral("100"));
  auto& f = open<FrmBanks>();
  f.CmdUndo.Press();
  f.CmdLast.Press();
  ASSERT_EQ(f.TxtBankName.Text(), QStringLiteral("بنك مصر"));
  answers->Clear();
  // The answer is laid ready before the button is pressed, because the question is asked and
  // answered while Press is still running.
  answers->Answer(forms::vbYes);
  f.CmdDelete.Press();
  EXPECT_EQ(lastText(), text::Linked);
  EXPECT_EQ(count(QStringLiteral("tblBank")), 2);
  EXPECT_EQ(count(QStringLiteral("tblAccounts where Parent_ID='130102'")), 1) << "the accounts stay with the bank";

  f.CmdFrist.Press();
  ASSERT_EQ(f.TxtBankName.Text(), QStringLiteral("بنك النيل"));
  answers->Answer(forms::vbYes);
  f.CmdDelete.Press();
  EXPECT_EQ(lastText(), text::Deleted);
  EXPECT_EQ(count(QStringLiteral("tblBank")), 1);
  // Looks for branches whose bank no longer exists, so it finds leftovers of the deleted bank
  // without knowing its key.
  EXPECT_EQ(count(QStringLiteral("tblBankBranch where Bank_ID not in (select Bank_ID from tblBank)")), 0);
  EXPECT_EQ(count(QStringLiteral("tblAccounts where Parent_ID='130101'")), 0);
}

// ---- account numbers -----------------------------------------------------------------------

class AccountNumbers : public Banks {
 protected:
  // One bank with two branches, keys 1 and 2 and no account numbers. The base set-up runs first
  // because these rows need its open connection.
  void SetUp() override {
    Banks::SetUp();
    addBank(1, QStringLiteral("130101"), QStringLiteral("بنك النيل"));
    addBranch(1, 1, QStringLiteral("13010101"), QStringLiteral("الفرع الرئيسي"));
    addBranch(2, 1, QStringLiteral("13010102"), QStringLiteral("فرع المعادي"));
  }
  FrmBanksAccountNo& newEntry(long branch) {
    auto& f = open<FrmBanksAccountNo>();
    f.cmdNew.Press();
    // The branch is chosen by its key, then Click is raised as the clerk's choice would be.
    // Afterwards the grid holds the numbers already stored for that branch, so it has more than
    // the heading if there are some.
    f.DCBankName.SetBoundText(QString::number(branch));
    f.DCBankName.Click();
    return f;
  }
};

TEST_F(AccountNumbers, CodesFollowTheLastRow) {
  auto& f = newEntry(1);
  EXPECT_EQ(f.txtBankCode.Text(), QStringLiteral("13010101"));
  f.CmdAddBranch.Press();
  f.CmdAddBranch.Press();
  // An account number's code is the branch's code and two digits, so 13010101 and 01 give
  // 1301010101.
  EXPECT_EQ(Cell(f.Flex, 1, "Acc_Code"), QStringLiteral("1301010101"));
  EXPECT_EQ(Cell(f.Flex, 2, "Acc_Code"), QStringLiteral("1301010102"));
  f.Flex.SetTextMatrix(2, QStringLiteral("Acc_Code"), QStringLiteral("1301010199"));
  f.CmdAddBranch.Press();
  EXPECT_EQ(Cell(f.Flex, 3, "Acc_Code"), QStringLiteral("1301010100"));
  // With row 3 gone, the last row is the one ending in 99 again, so the next code is once more the
  // one ending in 00.
  f.Flex.SetRow(3);
  f.CmdDelBranch.Press();
  f.CmdAddBranch.Press();
  EXPECT_EQ(Cell(f.Flex, 3, "Acc_Code"), QStringLiteral("1301010100")) << "taken out and added again: the same code";
}

TEST_F(AccountNumbers, PlusNeedsABranch) {
  auto& f = open<FrmBanksAccountNo>();
  f.cmdNew.Press();
  f.CmdAddBranch.Press();
  EXPECT_EQ(lastText(), QStringLiteral("عفوا يجب تحديد أسم الفرع"));
  // Only the heading is left: the refused plus adds no row, as there is no branch code to build
  // the row's code from.
  EXPECT_EQ(f.Flex.Rows(), 1);
}

TEST_F(AccountNumbers, SaveCutsToFiftyAndRefusesDuplicates) {
  auto& f = newEntry(1);
  f.CmdAddBranch.Press();
  f.CmdAddBranch.Press();
  // Row 2 is left blank for the first save, which is refused as incomplete. It then gets the same
  // sixty digits as row 1 and is refused as a duplicate, and only a number of its own lets the
  // save through.
  Type(f.Flex, 1, "BankBranchAccNo", QString(60, u'7'));
  f.cmdSave.Press();
  EXPECT_EQ(lastText(), QStringLiteral("عفوا يرجى إستكمال باقى بيانات أرقام الحساب"));
  Type(f.Flex, 2, "BankBranchAccNo", QString(60, u'7'));
  f.cmdSave.Press();
  EXPECT_EQ(lastText(), QStringLiteral("عفوا لقد سبق تسجيل هذا الرقم من قبل"));
  Type(f.Flex, 2, "BankBranchAccNo", QStringLiteral("1002"));
  answers->Clear();
  f.cmdSave.Press();
  EXPECT_EQ(lastText(), text::Saved);
  // Sixty digits were typed and fifty are stored, with no message about the cut.
  EXPECT_EQ(scalar(QStringLiteral("select BankBranchAccNo from tblBankAccountNo where Acc_Code='1301010101'")).toString(),
            QString(50, u'7'));
  EXPECT_EQ(count(QStringLiteral("tblBankAccountNo where BankBranch_ID=1")), 2);
}

TEST_F(AccountNumbers, TypedCodeShowsThatBranchSoTheSaveWritesWhereTheRowsCameFrom) {
  addAccount(5, 1, QStringLiteral("5005"));
  auto& f = newEntry(1);
  // The heading and 5005, so the grid does hold the first branch's row before the code is typed
  // over.
  ASSERT_EQ(f.Flex.Rows(), 2);
  f.txtBankCode.SetText(QStringLiteral("13010102"));
  // The handler is called directly because setting the text does not press a key. It finds the
  // branch by the typed code, moves the choice to key 2 and reloads the grid.
  f.txtBankCode_KeyUp();
  EXPECT_EQ(f.DCBankName.BoundText(), QStringLiteral("2"));
  EXPECT_EQ(f.Flex.Rows(), 1) << "the other branch's rows are shown, not the first one's";
  f.CmdAddBranch.Press();
  EXPECT_EQ(Cell(f.Flex, 1, "Acc_Code"), QStringLiteral("1301010201"));
  Type(f.Flex, 1, "BankBranchAccNo", QStringLiteral("2002"));
  f.cmdSave.Press();
  // Had the grid or the choice stayed on the first branch, 2002 would have been written there or
  // 5005 been moved; this count and the next rule out both.
  EXPECT_EQ(count(QStringLiteral("tblBankAccountNo where BankBranch_ID=1")), 1) << "the first branch keeps its number";
  EXPECT_EQ(count(QStringLiteral("tblBankAccountNo where BankBranch_ID=2 and BankBranchAccNo='2002'")), 1);
}

TEST_F(AccountNumbers, RemovedRowsAreDeletedAndTheirNumberStaysUniqueUntilThen) {
  addAccount(5, 1, QStringLiteral("5005"));
  addAccount(6, 1, QStringLiteral("6006"));
  auto& f = open<FrmBanksAccountNo>();
  // Branch 1 comes first, so the grid shows 5005 in row 1 and 6006 in row 2, and the added row
  // below is row 3.
  f.CmdFrist.Press();
  f.CmdEdit.Press();
  f.Flex.SetRow(1);
  f.CmdDelBranch.Press();
  EXPECT_EQ(Cell(f.Flex, 1, "ModFlag"), QStringLiteral("D"));
  f.CmdAddBranch.Press();
  // The number typed is that of row 1, which is marked D but still stored until the save has gone
  // through.
  Type(f.Flex, 3, "BankBranchAccNo", QStringLiteral("5005"));
  f.cmdSave.Press();
  EXPECT_EQ(lastText(), QStringLiteral("عفوا لقد سبق تسجيل هذا الرقم من قبل")) << "a row marked D takes part";
  Type(f.Flex, 3, "BankBranchAccNo", QStringLiteral("7007"));
  f.cmdSave.Press();
  EXPECT_EQ(lastText(), text::Saved);
  EXPECT_EQ(count(QStringLiteral("tblBankAccountNo where BankBranchAccNoID=5")), 0);
  // What remains is 6006 and the new 7007.
  EXPECT_EQ(count(QStringLiteral("tblBankAccountNo where BankBranch_ID=1")), 2);
}

// The grid knows only the numbers it read: a number another copy of the program stored under
// the branch since then is refused when the save comes, inside its transaction, and the
// database refuses a second row of one number under one branch whatever wrote it.
TEST_F(AccountNumbers, ANumberStoredMeanwhileIsRefusedAndTheDatabaseHoldsItOnce) {
  addAccount(5, 1, QStringLiteral("5005"));
  auto& f = newEntry(1);
  ASSERT_EQ(f.Flex.Rows(), 2);
  addAccount(6, 1, QStringLiteral("6006"));  // by another copy, after the grid was read
  // The grid was read with 5005 alone, so the row added now is row 2 and the screen itself sees no
  // duplicate when 6006 is typed.
  f.CmdAddBranch.Press();
  Type(f.Flex, 2, "BankBranchAccNo", QStringLiteral("6006"));
  // The test program fails any test that shows a box inside the write transaction.
  answers->Clear();
  f.cmdSave.Press();
  EXPECT_EQ(lastText(), QStringLiteral("عفوا لقد سبق تسجيل هذا الرقم من قبل"));
  EXPECT_EQ(count(QStringLiteral("tblBankAccountNo where BankBranch_ID=1 and BankBranchAccNo='6006'")), 1);
  // 5005 and the other copy's 6006: the refused save added no row of its own.
  EXPECT_EQ(count(QStringLiteral("tblBankAccountNo where BankBranch_ID=1")), 2);
  Type(f.Flex, 2, "BankBranchAccNo", QStringLiteral("7007"));
  answers->Clear();
  f.cmdSave.Press();
  EXPECT_EQ(lastText(), text::Saved) << "the same rows save once the number is free";

  // Both statements would give branch 1 a number it already holds: 5005 by a new row, 7007 by
  // changing a stored one. They are tried apart because a rule on inserts alone would let the
  // update through.
  EXPECT_ANY_THROW(addAccount(9, 1, QStringLiteral("5005")));
  EXPECT_ANY_THROW(exec(QStringLiteral("update tblBankAccountNo set BankBranchAccNo='7007' where BankBranchAccNoID=5")));
  EXPECT_NO_THROW(addAccount(10, 2, QStringLiteral("5005"))) << "another branch may hold the same number";
  // A change that leaves the number alone must not take the row for a duplicate of itself.
  EXPECT_NO_THROW(exec(QStringLiteral("update tblBankAccountNo set Notes=N'x' where BankBranchAccNoID=5")));
}

// Eight clerks add the same account number to one branch at the same moment: one is stored,
// the other seven are told it is taken, none of them while holding the write lock.
TEST_F(AccountNumbers, EightCopiesAddingOneNumberAtOnceStoreItOnce) {
  constexpr int kCopies = 8;
  // The same numbering as in the bank test: the stored one sorts first, so the expected list is 0
  // and then seven times 1.
  constexpr int kStored = 0, kRefused = 1, kOther = 2, kBoxInTransaction = 3;
  FrmBanksAccountNo* f = nullptr;
  const std::vector<int> statuses = fenvaro::testing::SortedSavesAtOnce(
      kCopies, dir.filePath(QStringLiteral("test.db")),
      [&](int) {
        // Each copy has its row filled in before the saves start, so none of the grids knows of
        // another copy's 8008.
        f = &newEntry(1);
        f->CmdAddBranch.Press();
        Type(f->Flex, 1, "BankBranchAccNo", QStringLiteral("8008"));
      },
      [&](int) {
        const auto boxInTransaction = fenvaro::testing::NoteBoxesInTransaction();
        answers->Clear();
        f->cmdSave.Press();
        if (*boxInTransaction) return kBoxInTransaction;
        const QString said = lastText();
        // One refusal text is enough here, as the copies can clash on nothing but the number;
        // other answers count as kOther and fail the comparison.
        return said == text::Saved ? kStored : said == QStringLiteral("عفوا لقد سبق تسجيل هذا الرقم من قبل") ? kRefused : kOther;
      });
  std::vector<int> expected(kCopies, kRefused);
  expected[0] = kStored;
  EXPECT_EQ(statuses, expected);
  EXPECT_EQ(count(QStringLiteral("tblBankAccountNo where BankBranchAccNo='8008'")), 1);
}

TEST_F(AccountNumbers, BranchWithoutNumbersCannotBeEditedOrDeleted) {
  auto& f = open<FrmBanksAccountNo>();
  // The screen moves through branches rather than numbers, so a branch with no numbers is still
  // shown, with its key and an empty grid. There is nothing to change or delete on it, so both
  // buttons are off.
  f.CmdFrist.Press();
  EXPECT_EQ(f.TxtID.Text(), QStringLiteral("1"));
  EXPECT_EQ(f.Flex.Rows(), 1);
  EXPECT_FALSE(f.CmdEdit.Enabled());
  EXPECT_FALSE(f.CmdDelete.Enabled());
}

TEST_F(AccountNumbers, DeleteTakesAllTheBranchsNumbersOrNone) {
  addAccount(5, 1, QStringLiteral("5005"));
  addAccount(6, 1, QStringLiteral("6006"));
  // The money is on account 6 alone; 5005 is unused and could be deleted by itself.
  addMoney(11, 6, QStringLiteral("100"));
  auto& f = open<FrmBanksAccountNo>();
  f.CmdFrist.Press();
  answers->Answer(forms::vbYes);
  f.CmdDelete.Press();
  EXPECT_EQ(lastText(), text::Linked);
  EXPECT_EQ(count(QStringLiteral("tblBankAccountNo where BankBranch_ID=1")), 2) << "6006 is used: 5005 stays too";
  // Removing the transaction heads is enough to free 6006, and the same delete then goes through.
  exec(QStringLiteral("delete from tblTransHeaders"));
  // The question is asked again for the second try, so it needs an answer of its own.
  answers->Answer(forms::vbYes);
  f.CmdDelete.Press();
  EXPECT_EQ(lastText(), text::Deleted);
  EXPECT_EQ(count(QStringLiteral("tblBankAccountNo where BankBranch_ID=1")), 0);
  EXPECT_EQ(count(QStringLiteral("tblBankBranch where BankBranch_ID=1")), 1) << "the branch itself stays";
}

// ---- balances ------------------------------------------------------------------------------

TEST_F(Banks, BalancesShowOneRowPerAccountAndCurrency) {
  addBank(1, QStringLiteral("130101"), QStringLiteral("بنك النيل"));
  addBranch(1, 1, QStringLiteral("13010101"), QStringLiteral("الفرع الرئيسي"));
  addBranch(2, 1, QStringLiteral("13010102"), QStringLiteral("فرع المعادي"));
  addAccount(1, 1, QStringLiteral("1001"));
  // In currency 1 the account gets 1000 by type 11 and loses 250 by type 8, which leaves 750.00.
  // The 40 is in currency 2 and must appear in a row of its own, not in that sum.
  addMoney(11, 1, QStringLiteral("1000"));
  addMoney(8, 1, QStringLiteral("250"));
  addMoney(11, 1, QStringLiteral("40"), 2);
  auto& f = open<FrmBankMoneyRep>();
  EXPECT_EQ(f.Flex.Rows(), 2) << "one empty row before a branch is chosen";
  EXPECT_EQ(f.DCBankName.ListCount(), 1);
  // Choosing the bank fills the list of branches, and choosing the branch fills the grid, so the
  // two choices have to be made in this order.
  f.DCBankName.SetBoundText(QStringLiteral("1"));
  EXPECT_EQ(f.DCombBankBranch.ListCount(), 2);
  EXPECT_EQ(f.DCombBankBranch.ListText(0), QStringLiteral("الفرع الرئيسي")) << "ordered by name";
  f.DCombBankBranch.SetBoundText(QStringLiteral("1"));
  // The heading and two rows for the one account, one for each currency it has money in.
  ASSERT_EQ(f.Flex.Rows(), 3);
  EXPECT_EQ(f.Flex.DisplayText(1, 1), QStringLiteral("1001"));
  EXPECT_EQ(f.Flex.DisplayText(1, 2), QStringLiteral("جنيه مصرى"));
  EXPECT_EQ(f.Flex.TextMatrix(1, 3), QStringLiteral("750.00"));
  EXPECT_EQ(f.Flex.DisplayText(2, 2), QStringLiteral("دولار أمريكى"));
  EXPECT_EQ(f.Flex.TextMatrix(2, 0), QStringLiteral("2"));
  // The second branch has no accounts, so the grid must go back to its single empty row instead of
  // keeping the first branch's balances.
  f.DCombBankBranch.SetBoundText(QStringLiteral("2"));
  ASSERT_EQ(f.Flex.Rows(), 2);
  EXPECT_TRUE(f.Flex.TextMatrix(1, 1).isEmpty() && f.Flex.TextMatrix(1, 3).isEmpty());
}

TEST_F(Banks, BalancesShowTheirAmountsGroupedInThousandsWithTwoDecimals) {
  addBank(1, QStringLiteral("130101"), QStringLiteral("بنك النيل"));
  addBranch(1, 1, QStringLiteral("13010101"), QStringLiteral("الفرع الرئيسي"));
  addAccount(1, 1, QStringLiteral("1001"));
  // The amount has one decimal and more than six digits before the point, so a single value shows
  // both the grouping and the filled-up second decimal.
  addMoney(11, 1, QStringLiteral("1234567.5"));
  auto& f = open<FrmBankMoneyRep>();
  f.DCBankName.SetBoundText(QStringLiteral("1"));
  f.DCombBankBranch.SetBoundText(QStringLiteral("1"));
  ASSERT_EQ(f.Flex.Rows(), 2);
  EXPECT_EQ(f.Flex.TextMatrix(1, 3), QStringLiteral("1,234,567.50"));
}

}  // namespace

// ---- opening from the menu -----------------------------------------------------------------

#include "BankWindows.h"
#include "ModUserPermsion.h"
#include "forms/Menu.h"
#include "frmCheq.h"
#include "frmInCheqBook.h"
#include "frmOutCheqBook.h"
#include "mdiMain.h"

namespace {

TEST_F(Banks, TheMenuOpensEachBankScreenOnce) {
  // Windows registered by an earlier test would answer the menu too, so the list is emptied before
  // the bank windows are put in. It is emptied again at the end so that later tests do not inherit
  // them.
  fenvaro::core::UnregisterWindowsForTest();
  RegisterBankWindows();
  const struct {
    const char* entry;
    // Looks for a screen that is already there, so a null result after the click means the menu
    // entry opened nothing.
    std::function<forms::Form*()> find;
  } cases[] = {
      {"mnuBankS", [] { return forms::Form::Find<FrmBanks>(); }},
      {"MnuBanksAccountNo", [] { return forms::Form::Find<FrmBanksAccountNo>(); }},
      {"mnuBankAdding", [] { return forms::Form::Find<frmInCheqBook>(); }},
      {"mnuBankSpend", [] { return forms::Form::Find<frmOutCheqBook>(); }},
      {"mnuBankBalance", [] { return forms::Form::Find<FrmBankMoneyRep>(); }},
      {"mnuCheq", [] { return forms::Form::Find<frmCheq>(); }},
  };
  auto& main = forms::Form::Instance<fenvaro::core::mdiMain>();
  for (const auto& c : cases) {
    forms::MenuItem* item = main.Menu(QString::fromLatin1(c.entry));
    // These checks are asserts because the pointers are used right after them; the entry's name is
    // printed to tell which of the six failed.
    ASSERT_NE(item, nullptr) << c.entry;
    item->Click();
    forms::Form* shown = c.find();
    ASSERT_NE(shown, nullptr) << c.entry;
    EXPECT_TRUE(shown->IsLoaded()) << c.entry;
    EXPECT_LE(shown->Width(), 1366) << c.entry;
    EXPECT_LE(shown->Height(), 768) << c.entry;
    // The second click must lead to the same object; a different pointer would mean that a second
    // window had been opened.
    item->Click();
    EXPECT_EQ(c.find(), shown) << "opened once";
  }
  fenvaro::core::UnregisterWindowsForTest();
}

}  // namespace

#include <db/database.h>

#include "BankDocuments.h"
#include "DemoDatabase.h"

namespace {

// Stands apart from the fixture: it has its own folder and connection, and none of the
// departments, staff or login of the other tests, so the counts below come from the demo rows
// alone.
TEST(BankDemo, TheDemoDatabaseHoldsBanksADepositAndACheque) {
  QTemporaryDir dir;
  ado::Connection c;
  fenvaro::testing::StartFromPreparedDemoDatabase(dir.filePath(QStringLiteral("demo.db")));
  // The demo rows as the set-up lays them down: by the database's owner.
  c.Open(fenvaro::testing::OwnerConnectionString(fenvaro::testing::ConnectionStringOf(dir.filePath(QStringLiteral("demo.db")))));
  // The tables and views have to be ready before the demo rows are written.
  db::prepare(c);
  fenvaro::core::SeedDemoDatabase(c);
  // Gives the first field of the first row as text, which is why the counts are compared with
  // strings.
  auto one = [&](const char* sql) { return c.Execute(QString::fromUtf8(sql)).Fields(0).Value().toString(); };
  EXPECT_EQ(one("select count(*) from tblBank"), QStringLiteral("2"));
  EXPECT_EQ(one("select count(*) from VWBankBranchDetails"), QStringLiteral("3"));
  // One account for each of the three branches, linked by the same prefix that saving a bank on
  // the screen writes.
  EXPECT_EQ(one("select count(*) from tblAccounts where RltedTblID like 'tblBank/%'"), QStringLiteral("3"));
  EXPECT_EQ(AccountBalance(c, 1, 1), *vb::Currency::parse(QStringLiteral("42500")));
  // The folder is deleted when dir is destroyed, so the connection is closed before that.
  c.Close();
}

}  // namespace
