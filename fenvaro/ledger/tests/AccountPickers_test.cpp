// The account picker of the report forms and the account search of the journal.
#include "FrmDaily.h"
#include "FrmDailyAccountSearch.h"
#include "LedgerFixture.h"
#include "frmGetAccountCode.h"
#include "forms/Keyboard.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>

namespace fenvaro::ledger::testing {
namespace {

using AccountPickers = LedgerFixture;
using forms::keyboard::LetterCodes;
using forms::keyboard::TypeArabic;

// Drives the two account searches through their own boxes and buttons and reads the outcome from
// the grid, the stored code or the journal line. Column collects one grid column from below the
// fixed header rows, so a grid with no account gives an empty list, and comparing lists checks the
// order as well. A test that opens a modal window hands answers->OnModal the user's steps before
// the call that shows it, and looks at the result after that call returns.
QStringList Column(const forms::FlexGrid& grid, const char* key) {
  QStringList values;
  for (int r = grid.FixedRows(); r < grid.Rows(); ++r) values << grid.TextMatrix(r, QString::fromLatin1(key));
  return values;
}

TEST_F(AccountPickers, ThePickerListsEveryAccountWhoseCodeOrNameHoldsTheText) {
  frmGetAccountCode picker;
  picker.Load();
  picker.TxtCode.SetText(QStringLiteral("12"));
  picker.SearchAccounts();
  const QStringList codes = Column(picker.Flex, "Acc_Code");
  EXPECT_EQ(codes.size(), Count("select count(*) from tblAccounts where Acc_Code like '%12%'"));
  // An empty result would let the loop below pass without checking a single code.
  ASSERT_FALSE(codes.isEmpty());
  for (const QString& c : codes) EXPECT_TRUE(c.contains(QStringLiteral("12"))) << c.toStdString();
  EXPECT_EQ(Column(picker.Flex, "Ser").first(), QStringLiteral("1"));

  // The code box is emptied so that only the name can narrow this search.
  picker.TxtCode.SetText({});
  picker.TxtAccName.SetText(QStringLiteral("دار الأمل"));
  picker.SearchAccounts();
  EXPECT_EQ(Column(picker.Flex, "Acc_Code"), QStringList({cashCode_, expenseCode_}));

  // A quote in a box finds nothing and breaks nothing.
  picker.TxtAccName.SetText(QStringLiteral("x' or 1=1 --"));
  picker.SearchAccounts();
  // The one row left is the fixed header, so no account was found.
  EXPECT_EQ(picker.Flex.Rows(), 1);
  EXPECT_TRUE(answers->Empty());
}

TEST_F(AccountPickers, ListModeCollectsEachPickAndMarksItsRow) {
  frmGetAccountCode picker;
  picker.Load();
  picker.CreateList = true;
  picker.TxtAccName.SetText(QStringLiteral("مصروفات دار"));
  picker.SearchAccounts();
  // The header and two accounts, which makes rows 1 and 2 valid to select below.
  ASSERT_EQ(picker.Flex.Rows(), 3);
  picker.Flex.Select(1, 1);
  picker.CmdOK_Click();
  picker.Flex.Select(2, 1);
  picker.CmdOK_Click();
  // The first pick gets its comma like the later ones, so splitting the list at "," gives an empty
  // first part.
  EXPECT_EQ(picker.AccountList, QStringLiteral(",050192-مصروفات دار الأمل,050193-مصروفات دار السلام"));
  ASSERT_EQ(picker.PickedAccounts.size(), 2u);
  EXPECT_EQ(picker.PickedAccounts[1].name, QStringLiteral("مصروفات دار السلام"));
  // Looked at after the second pick, so the mark on row 1 must outlast a later choice.
  EXPECT_EQ(picker.Flex.CellBackColor(1, 2), forms::vbRed);
  EXPECT_TRUE(picker.IsLoaded());  // stays open for more picks
  // With nothing found there is no row to pick: nothing is added.
  picker.TxtAccName.SetText(QStringLiteral("لا يوجد"));
  picker.SearchAccounts();
  picker.CmdOK_Click();
  // Still the two picks made before, so a new search does not drop them either.
  EXPECT_EQ(picker.PickedAccounts.size(), 2u);
}

TEST_F(AccountPickers, SingleModeAnswersTheChosenCodeAndNothingAfterACancel) {
  frmGetAccountCode picker;
  answers->OnModal([](forms::Form& f) {
    auto& p = dynamic_cast<frmGetAccountCode&>(f);
    p.TxtCode.SetText(QStringLiteral("050192"));
    p.SearchAccounts();
    p.Flex.Select(1, 1);
    p.CmdOK_Click();
  });
  picker.ShowModal();
  EXPECT_EQ(picker.AccCode(), QStringLiteral("050192"));

  answers->OnModal([](forms::Form& f) { dynamic_cast<frmGetAccountCode&>(f).CmdExit_Click(); });
  picker.ShowModal();
  // The same picker still held 050192 from its first showing, so leaving must clear the earlier
  // choice.
  EXPECT_EQ(picker.AccCode(), QString());
}

TEST_F(AccountPickers, TheJournalSearchWritesTheChosenAccountIntoTheCurrentLine) {
  auto& daily = forms::Form::Open<FrmDaily>();
  daily.Flex.Select(1, daily.Col("Acc_Num"));
  answers->OnModal([this](forms::Form& f) {
    auto& s = dynamic_cast<FrmDailyAccountSearch&>(f);
    s.TxtAccName.SetText(QStringLiteral("مصروفات"));
    s.CmdSearch_Click();
    // Only the accounts offered for journal lines: no account with accounts below it.
    for (const QString& code : Column(s.Flex, "Acc_Code"))
      EXPECT_EQ(Count(QStringLiteral("select count(*) from tblAccounts where Parent_ID='") + code + "'"), 0);
    // indexOf counts from 0 and row 0 is the header, so index 2 is row 3. A code not found gives
    // -1 and thus row 0, which the next check stops.
    const int row = static_cast<int>(Column(s.Flex, "Acc_Code").indexOf(expenseCode_)) + 1;
    ASSERT_GT(row, 0);
    s.Flex.Select(row, 1);
    s.CmdOK_Click();
  });
  daily.CmdShowDlg_Click();
  // The name cell stores the account's key, not the name shown, hence the comparison with the id.
  EXPECT_EQ(daily.Flex.TextMatrix(1, daily.Col("Acc_Name")), QString::number(expense_));
  // The code beside it is the picked account's own.
  EXPECT_EQ(daily.Flex.TextMatrix(1, daily.Col("Acc_Num")), expenseCode_);

  // "عرض" with no search run closes without writing.
  daily.Flex.Select(1, daily.Col("Acc_Num"));
  // Emptied so that a write by the second window would show.
  daily.Flex.SetTextMatrix(1, daily.Col("Acc_Name"), {});
  answers->OnModal([](forms::Form& f) { dynamic_cast<FrmDailyAccountSearch&>(f).CmdOK_Click(); });
  daily.CmdShowDlg_Click();
  EXPECT_EQ(daily.Flex.TextMatrix(1, daily.Col("Acc_Name")), QString());
}

TEST_F(AccountPickers, ThePickerSearchesAsEachKeyComesUpWhateverTheLayoutOrTheWayTheTextCame) {
  frmGetAccountCode picker;
  picker.Show();
  // Key presses go to the focused widget, which needs an active window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(picker.Window()));
  const QStringList homeAccounts{cashCode_, expenseCode_};
  for (LetterCodes codes : {LetterCodes::CodePoints, LetterCodes::None}) {
    picker.TxtAccName.SetText({});
    // Cut back to the header, so the rows of the round before cannot satisfy the check.
    // SearchAccounts is not called here: the typing itself has to fill the grid.
    picker.Flex.SetRows(1);
    picker.TxtAccName.SetFocus();
    TypeArabic(QStringLiteral("دار الأمل"), codes);
    EXPECT_EQ(Column(picker.Flex, "Acc_Code"), homeAccounts);
    // Backspace widens the search again.
    for (int i = 0; i < 5; ++i) forms::keyboard::PressFocused(Qt::Key_Backspace);
    // Five presses remove the five letters of the second word and leave the space after the first.
    EXPECT_EQ(picker.TxtAccName.Text(), QStringLiteral("دار "));
    EXPECT_GT(Column(picker.Flex, "Acc_Code").size(), 2);
  }
  // The digits of the code box, Arabic-Indic as the layout types them.
  picker.TxtAccName.SetText({});
  picker.TxtCode.SetFocus();
  TypeArabic(QStringLiteral("٠٥٠١٩٢"), LetterCodes::None);
  // The box itself must read as the stored code, so the digits are converted on entry and not just
  // for the query.
  EXPECT_EQ(picker.TxtCode.Text(), expenseCode_);
  EXPECT_EQ(Column(picker.Flex, "Acc_Code"), QStringList{expenseCode_});

  // Text an input method hands over, with no key behind it, searches as typing does.
  picker.TxtCode.SetText({});
  picker.TxtAccName.SetText({});
  picker.Flex.SetRows(1);
  picker.TxtAccName.SetFocus();
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("دار الأمل"));
  // sendEvent delivers at once, so the box and the grid can be checked on the next lines.
  QApplication::sendEvent(QApplication::focusWidget(), &commit);
  EXPECT_EQ(picker.TxtAccName.Text(), QStringLiteral("دار الأمل"));
  EXPECT_EQ(Column(picker.Flex, "Acc_Code"), homeAccounts);
  picker.Unload();
}

}  // namespace
}  // namespace fenvaro::ledger::testing
