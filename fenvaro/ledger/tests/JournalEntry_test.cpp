// The journal entry screen around its save: the monthly number, the lines, the totals,
// the money type, browsing and the prefill of the home spending permission.
#include <QApplication>
#include <QTableWidget>
#include <QTest>
#include <functional>

#include "FrmDaily.h"
#include "FundedCommittees.h"
#include "LedgerFixture.h"
#include "LoginState.h"
#include "forms/Application.h"
#include "forms/Keyboard.h"

namespace fenvaro::ledger::testing {
namespace {

class JournalEntry : public LedgerFixture {
 protected:
  void SetUp() override {
    LedgerFixture::SetUp();
    daily_ = &forms::Form::Open<FrmDaily>();
  }
  void SetDate(const QDate& d) {
    daily_->DTDate.SetValue(d);
    daily_->DTDate.LostFocus();
  }
  // A line as the user types it: each cell edited and left.
  void Type(int row, const char* key, const QString& text) {
    daily_->Flex.CommitEditorText(row, daily_->Col(key), text);
  }
  FrmDaily* daily_ = nullptr;
};

TEST_F(JournalEntry, TheNumberRestartsEachMonthAndPassesTen) {
  const QDate may(2026, 5, 10);
  for (int n = 1; n <= 7; ++n) StoreEntry(QString::number(n), QDate(2026, 4, 3));
  SetDate(may);
  EXPECT_EQ(daily_->TxtDlyNo1.Text(), QStringLiteral("1"));  // April's numbers do not count

  for (int n = 1; n <= 10; ++n) StoreEntry(QString::number(n), may);
  daily_->CmdNew_Click();
  EXPECT_EQ(daily_->TxtDlyNo1.Text(), QStringLiteral("11"));
  EXPECT_EQ(daily_->TxtModFlag.Text(), QStringLiteral("N"));
  EXPECT_EQ(daily_->Flex.Rows(), 2);
  EXPECT_EQ(daily_->Flex.TextMatrix(1, daily_->Col("Ser")), QStringLiteral("1"));
}

TEST_F(JournalEntry, TheNextNumberFollowsTheLargestOfItsMonthAndMoneyTypeForEveryUser) {
  const QDate may(2026, 5, 10);
  const long long other = StoreEntry(QStringLiteral("5"), may, 0);
  // An entry whose lines name another home's account counts as much as any other.
  exec(QStringLiteral("update tblTransDetailsMoney set Acc_ID=") + QString::number(other_) +
       QStringLiteral(" where Trans_Header_ID=") + QString::number(other));
  StoreEntry(QStringLiteral("9"), may, 1);
  StoreEntry(QStringLiteral("12"), QDate(2026, 6, 1), 0);
  for (const char* dep : {"الادارة الرئيسية", "دار السلام", ""}) {
    core::CurrentDepName = QString::fromUtf8(dep);
    daily_->CmdNew_Click();
    SetDate(may);
    EXPECT_EQ(daily_->TxtDlyNo1.Text(), QStringLiteral("10")) << dep << ": free in every money type";
    daily_->CmbMoneyType.SetListIndex(0);
    EXPECT_EQ(daily_->TxtDlyNo1.Text(), QStringLiteral("6")) << dep;
    daily_->CmbMoneyType.SetListIndex(1);
    EXPECT_EQ(daily_->TxtDlyNo1.Text(), QStringLiteral("10")) << dep;
    // A number the user typed stays when the money type changes.
    daily_->TxtDlyNo1.SetText(QStringLiteral("40"));
    daily_->CmbMoneyType.SetListIndex(0);
    EXPECT_EQ(daily_->TxtDlyNo1.Text(), QStringLiteral("40")) << dep;
  }
}

TEST_F(JournalEntry, AStoredEntryIsRenumberedOnlyWhenItLeavesItsMonth) {
  const QDate may(2026, 5, 10);
  StoreEntry(QStringLiteral("1"), may, 1);
  const long long id = StoreEntry(QStringLiteral("2"), may, 1);
  StoreEntry(QStringLiteral("3"), QDate(2026, 6, 2), 1);
  daily_->FindRec(static_cast<int>(id));
  daily_->CmdEdit_Click();
  SetDate(QDate(2026, 5, 20));
  EXPECT_EQ(daily_->TxtDlyNo1.Text(), QStringLiteral("2")) << "same month: its own number";
  SetDate(QDate(2026, 6, 20));
  EXPECT_EQ(daily_->TxtDlyNo1.Text(), QStringLiteral("4"));
}

TEST_F(JournalEntry, AnUnknownCodeClearsItsLineAndAKnownOneNamesTheAccount) {
  Type(1, "Acc_Num", cashCode_);
  EXPECT_EQ(daily_->Flex.TextMatrix(1, daily_->Col("Acc_Name")), QString::number(cash_));
  Type(1, "Mdeen", QStringLiteral("250.5"));
  EXPECT_EQ(daily_->TxtMdeenTotal.Text(), QStringLiteral("250.50"));

  Type(1, "Acc_Num", QStringLiteral("999999"));
  EXPECT_EQ(daily_->Flex.TextMatrix(1, daily_->Col("Acc_Name")), QString());
  EXPECT_EQ(daily_->Flex.TextMatrix(1, daily_->Col("Mdeen")), QString());
  EXPECT_EQ(daily_->TxtMdeenTotal.Text(), QStringLiteral("0.00"));
}

// The account list holds the accounts a line may post to: the code of an account it does not
// hold (a parent account, a hidden one) chooses nothing, as an unknown code does, and never
// shows a bare key in the name's cell.
TEST_F(JournalEntry, ACodeOfAnAccountTheListDoesNotHoldIsNoChoice) {
  const long long hidden = AddAccount(QStringLiteral("050194"), QStringLiteral("0501"), QStringLiteral("حساب مخفى"), 10);
  ASSERT_GT(hidden, 0);
  ASSERT_EQ(Count("select count(*) from tblAccounts where Acc_Code='0501'"), 1) << "the parent of the fixture's accounts";
  for (const QString& code : {QStringLiteral("0501"), QStringLiteral("050194")}) {
    Type(1, "Acc_Num", cashCode_);
    Type(1, "Acc_Num", code);
    EXPECT_EQ(daily_->Flex.TextMatrix(1, daily_->Col("Acc_Name")), QString()) << code.toStdString();
  }
  // An account the list lacks only because it was added since the screen opened is taken,
  // and the list learns its name.
  const long long added = AddAccount(QStringLiteral("050195"), QStringLiteral("0501"), QStringLiteral("حساب جديد"));
  Type(1, "Acc_Num", QStringLiteral("050195"));
  EXPECT_EQ(daily_->Flex.TextMatrix(1, daily_->Col("Acc_Name")), QString::number(added));
  EXPECT_EQ(daily_->Flex.DisplayText(1, daily_->Col("Acc_Name")), QStringLiteral("حساب جديد"));
  // Totals are grouped in thousands.
  Type(1, "Acc_Num", cashCode_);
  Type(1, "Mdeen", QStringLiteral("1500.75"));
  EXPECT_EQ(daily_->TxtMdeenTotal.Text(), QStringLiteral("1,500.75"));
}

// The account column offers every account a line may post to, by its name as it stands, in
// the list's order; the row chosen stores its own key, also where another account has the
// same name, and puts its code beside it.
TEST_F(JournalEntry, TheAccountListOffersEveryAccountByNameAndAChoicePutsItsOwnCode) {
  const long long piped = AddAccount(QStringLiteral("050196"), QStringLiteral("0501"), QStringLiteral("نقدية | خزينة"));
  const long long twin1 = AddAccount(QStringLiteral("050197"), QStringLiteral("0501"), QStringLiteral("حساب توأم"));
  const long long twin2 = AddAccount(QStringLiteral("050198"), QStringLiteral("0501"), QStringLiteral("حساب توأم"));
  daily_->Unload();
  daily_ = &forms::Form::Open<FrmDaily>();
  const int col = daily_->Col("Acc_Name");
  QStringList names;
  for (ado::Recordset rs = conn().Execute(QStringLiteral("select AccountName from VWLastAccountName")); !rs.Eof(); rs.MoveNext())
    names << rs.Fields(0).Value().toString();
  ASSERT_GE(names.size(), 5);
  EXPECT_EQ(daily_->Flex.ComboTexts(col), names);

  struct Case {
    long long account;
    int nameIndex;  // which of the name's places in the list is chosen
    const char* code;
  };
  const QString twin = QStringLiteral("حساب توأم");
  const Case cases[] = {{piped, static_cast<int>(names.indexOf(QStringLiteral("نقدية | خزينة"))), "050196"},
                        {twin1, static_cast<int>(names.indexOf(twin)), "050197"},
                        {twin2, static_cast<int>(names.lastIndexOf(twin)), "050198"}};
  for (const Case& c : cases) {
    ASSERT_GE(c.nameIndex, 0);
    Type(1, "Acc_Name", daily_->Flex.KeyOfChoice(col, c.nameIndex));
    EXPECT_EQ(daily_->Flex.TextMatrix(1, col), QString::number(c.account)) << c.code;
    EXPECT_EQ(daily_->Flex.TextMatrix(1, daily_->Col("Acc_Num")), QString::fromLatin1(c.code));
    EXPECT_EQ(daily_->Flex.ChoiceIndex(1, col), c.nameIndex) << c.code;
    EXPECT_EQ(daily_->Flex.DisplayText(1, col), names.value(c.nameIndex)) << c.code;
  }
}

TEST_F(JournalEntry, AnAmountTakesOnePointAndDigitsOnly) {
  const int row = 1, col = daily_->Col("Mdeen");
  daily_->Flex.Select(row, col);
  daily_->Flex.EditCell();
  ASSERT_TRUE(daily_->Flex.IsEditing());
  const struct {
    const char* editing;
    int key;
    bool kept;
  } keys[] = {{"12", '.', true}, {"12.5", '.', false}, {"12.5", '7', true}, {"12", 'a', false}, {"", '-', false}};
  for (const auto& k : keys) {
    daily_->Flex.SetEditText(QString::fromLatin1(k.editing));
    int key = k.key;
    daily_->Flex.KeyPressEdit(row, col, key);
    EXPECT_EQ(key != 0, k.kept) << k.editing << " + " << char(k.key);
  }
  daily_->Flex.CommitEdit();
}

// Debits and credits show grouped as every amount does; what is typed is kept as its amount.
TEST_F(JournalEntry, AmountsAreShownGroupedAndKeptAsTheyRead) {
  for (const char* side : {"Mdeen", "Daen"}) {
    const int col = daily_->Col(side);
    daily_->Flex.CommitEditorText(1, col, QStringLiteral("٣٠٠٠"));
    EXPECT_EQ(daily_->Flex.TextMatrix(1, col), QStringLiteral("3000")) << side;
    EXPECT_EQ(daily_->Flex.DisplayText(1, col), QStringLiteral("3,000.00")) << side;
    daily_->Flex.SetTextMatrix(1, col, QString());
  }
}

TEST_F(JournalEntry, TheSpaceKeyInACodeCellOpensTheAccountSearch) {
  daily_->Flex.Select(1, daily_->Col("Acc_Num"));
  daily_->Flex.EditCell();
  int key = ' ';
  daily_->Flex.KeyPressEdit(1, daily_->Col("Acc_Num"), key);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(answers->ModalsShown(), QStringList{QStringLiteral("FrmDailyAccountSearch")});
}

TEST_F(JournalEntry, LinesAreAddedAndRemovedWithTheTotalsFollowing) {
  daily_->CmdAddRow_Click();
  daily_->CmdAddRow_Click();
  EXPECT_EQ(daily_->Flex.Rows(), 4);
  EXPECT_EQ(daily_->Flex.TextMatrix(3, daily_->Col("Ser")), QStringLiteral("3"));
  Type(1, "Acc_Num", cashCode_);
  Type(1, "Mdeen", QStringLiteral("0.1"));
  Type(2, "Acc_Num", expenseCode_);
  Type(2, "Mdeen", QStringLiteral("0.2"));
  Type(3, "Acc_Num", cashCode_);
  Type(3, "Daen", QStringLiteral("0.3"));
  EXPECT_EQ(daily_->TxtMdeenTotal.Text(), QStringLiteral("0.30"));  // exact, not 0.30000000000000004
  EXPECT_EQ(daily_->TxtDaenTotal.Text(), QStringLiteral("0.30"));

  daily_->Flex.Select(1, 1);
  daily_->CmdDelRow_Click();
  EXPECT_EQ(daily_->Flex.Rows(), 3);
  EXPECT_EQ(daily_->TxtMdeenTotal.Text(), QStringLiteral("0.20"));
  EXPECT_EQ(daily_->Flex.TextMatrix(2, daily_->Col("Ser")), QStringLiteral("2"));

  // The down arrow on the last line adds one; on another line it only moves.
  daily_->Flex.Select(2, 1);
  int down = forms::vbKeyDown;
  daily_->Flex.KeyDown(down, 0);
  EXPECT_EQ(daily_->Flex.Rows(), 4);
  daily_->Flex.Select(1, 1);
  down = forms::vbKeyDown;
  daily_->Flex.KeyDown(down, 0);
  EXPECT_EQ(daily_->Flex.Rows(), 4);

  // With no line left, "x" removes nothing.
  daily_->Flex.SetRows(1);
  daily_->CmdDelRow_Click();
  EXPECT_EQ(daily_->Flex.Rows(), 1);
}

// Tab walks a line's cells and on into the next line; from the last cell of the last line,
// typed in or not, it reaches "+" and adds no line. Space there adds the next line with the
// keyboard on its code; Tab from "+" goes on past "x" to the window's buttons, and Shift+Tab
// comes back to the last cell.
TEST_F(JournalEntry, TabPastTheLastLineReachesThePlusAndLeavesNoEmptyLine) {
  using forms::keyboard::PressFocused;
  daily_->Window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(daily_->Window()));
  const auto focused = [] { return QApplication::focusWidget(); };
  const int note = daily_->Col("Note");
  daily_->Flex.Select(1, note);
  daily_->Flex.SetFocus();
  daily_->Flex.EditCell();
  ASSERT_TRUE(daily_->Flex.IsEditing());
  forms::keyboard::TypeArabic(QStringLiteral("بيان"));
  PressFocused(Qt::Key_Tab);
  EXPECT_EQ(daily_->Flex.TextMatrix(1, note), QStringLiteral("بيان"));
  EXPECT_EQ(daily_->Flex.Rows(), 2) << "no empty line left behind";
  ASSERT_EQ(focused(), daily_->CmdAddRow.widget()) << "Tab while typing in the last cell";

  PressFocused(Qt::Key_Space);
  EXPECT_EQ(daily_->Flex.Rows(), 3);
  EXPECT_TRUE(daily_->Flex.table()->hasFocus());
  EXPECT_EQ(std::make_pair(daily_->Flex.Row(), daily_->Flex.Col()), std::make_pair(2, daily_->Col("Acc_Num")));
  // The new line's five cells, then "+" again: the grid keeps no line it was not asked for.
  for (int i = 0; i < 4; ++i) PressFocused(Qt::Key_Tab);
  EXPECT_EQ(std::make_pair(daily_->Flex.Row(), daily_->Flex.Col()), std::make_pair(2, note));
  PressFocused(Qt::Key_Tab);
  EXPECT_EQ(focused(), daily_->CmdAddRow.widget()) << "Tab on the last cell, not typing";
  EXPECT_EQ(daily_->Flex.Rows(), 3);
  PressFocused(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(std::make_pair(daily_->Flex.Row(), daily_->Flex.Col()), std::make_pair(2, note));
  PressFocused(Qt::Key_Tab);

  PressFocused(Qt::Key_Tab);
  EXPECT_EQ(focused(), daily_->CmdDelRow.widget());
  int tabs = 0;
  while (focused() != daily_->CmdSave.widget() && tabs < 12) {
    PressFocused(Qt::Key_Tab);
    ++tabs;
  }
  EXPECT_EQ(focused(), daily_->CmdSave.widget()) << "the buttons are reached by Tab";
  EXPECT_EQ(daily_->Flex.Rows(), 3);
}

TEST_F(JournalEntry, TheOpeningBalanceTypeTicksTheHiddenMarkAndTheLabelFollows) {
  daily_->DTDate.SetValue(QDate(2026, 5, 1));
  daily_->CmbMoneyType.SetListIndex(2);
  EXPECT_EQ(daily_->ChkOpenningRasid.Value(), forms::vbChecked);
  EXPECT_EQ(daily_->LabMonth.Caption(), QStringLiteral("/25"));
  daily_->CmbMoneyType.SetListIndex(1);
  EXPECT_EQ(daily_->ChkOpenningRasid.Value(), forms::vbUnchecked);
  EXPECT_EQ(daily_->LabMonth.Caption(), QStringLiteral("/15"));
}

TEST_F(JournalEntry, BrowsingShowsEachEntryAndStopsAtTheEnds) {
  const long long first = StoreEntry(QStringLiteral("1"), QDate(2026, 5, 1), 0, QStringLiteral("10"));
  const long long last = StoreEntry(QStringLiteral("2"), QDate(2026, 5, 2), 2, QStringLiteral("20"));
  daily_->CmdUndo_Click();
  daily_->CmdFrist_Click();
  EXPECT_EQ(daily_->TxtID.Text(), QString::number(first));
  EXPECT_EQ(daily_->Flex.Rows(), 3);
  EXPECT_EQ(daily_->Flex.TextMatrix(1, daily_->Col("Mdeen")), QStringLiteral("10"));
  EXPECT_EQ(daily_->Flex.TextMatrix(2, daily_->Col("Daen")), QStringLiteral("10"));
  EXPECT_EQ(daily_->Flex.TextMatrix(1, daily_->Col("Acc_Num")), expenseCode_);
  daily_->CmdPrevious_Click();
  EXPECT_EQ(daily_->TxtID.Text(), QString::number(first));
  daily_->CmdNext_Click();
  EXPECT_EQ(daily_->TxtID.Text(), QString::number(last));
  EXPECT_EQ(daily_->CmbMoneyType.ListIndex(), 2);
  EXPECT_EQ(daily_->ChkOpenningRasid.Value(), forms::vbChecked);
  EXPECT_EQ(daily_->TxtDaenTotal.Text(), QStringLiteral("20.00"));
  daily_->CmdNext_Click();
  EXPECT_EQ(daily_->TxtID.Text(), QString::number(last));
  EXPECT_TRUE(daily_->CmdEdit.Enabled());
}

TEST_F(JournalEntry, DeletingAnEntryTakesItsLinesAndStartsANewOne) {
  const long long id = StoreEntry(QStringLiteral("8"), QDate(2026, 5, 1));
  daily_->FindRec(static_cast<int>(id));
  daily_->CmdUndo_Click();
  ASSERT_TRUE(daily_->CmdDelete.Enabled());
  answers->Answer(forms::vbNo);
  daily_->CmdDelete_Click();
  EXPECT_EQ(Count("select count(*) from tblTransHeaders"), 1);
  answers->Answer(forms::vbYes);
  daily_->CmdDelete_Click();
  ASSERT_EQ(answers->Messages().size(), 3u);
  EXPECT_EQ(answers->Messages()[1].text, QStringLiteral("سيتم حذف هذا السجل"));
  EXPECT_EQ(answers->Messages()[1].caption, QStringLiteral("تأكيد"));
  EXPECT_EQ(answers->Last().text, QStringLiteral("لقد تم حذف هذا السجل"));
  EXPECT_EQ(Count("select count(*) from tblTransHeaders"), 0);
  EXPECT_EQ(Count("select count(*) from tblTransDetailsMoney"), 0);
  EXPECT_EQ(daily_->TxtModFlag.Text(), QStringLiteral("N"));
  EXPECT_EQ(daily_->TxtID.Text(), QString());
}

// Undo shows what is stored, in browsing: a new entry, refused or never saved, leaves an empty
// window (no number, no line, no total), never lines that look stored; an edited entry comes
// back as it was saved.
TEST_F(JournalEntry, UndoShowsWhatIsStoredNotWhatWasTyped) {
  exec(QStringLiteral("insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) values (9, '9', N'دار النور', 2)"));
  const QString custody = text("select Acc_Code from tblAccounts where Parent_ID='010204' and RltedTblID='tblDepartment/9'");
  ASSERT_FALSE(custody.isEmpty());
  const long long stored = StoreEntry(QStringLiteral("4"), QDate(2026, 5, 1), 1, QStringLiteral("100"));
  struct Case {
    const char* what;
    std::function<void()> typed;
    QString number, firstDebit, debitTotal;
    bool editable;  // Edit enabled: an entry is stored under the window
  };
  const Case cases[] = {
      {"a new entry typed, never saved",
       [&] {
         daily_->CmdNew_Click();
         Type(1, "Acc_Num", cashCode_);
         Type(1, "Mdeen", QStringLiteral("12"));
       },
       QString(), QString(), QString(), false},
      {"a new entry refused: it overdraws the custody",
       [&] {
         daily_->CmdNew_Click();
         daily_->CmdAddRow_Click();
         Type(1, "Acc_Num", expenseCode_);
         Type(1, "Mdeen", QStringLiteral("900000"));
         Type(2, "Acc_Num", custody);
         Type(2, "Daen", QStringLiteral("900000"));
         daily_->CmbMoneyType.SetListIndex(1);
         answers->Clear();
         daily_->CmdSave_Click();
         ASSERT_EQ(answers->Messages().size(), 1u);
         EXPECT_TRUE(answers->Last().text.startsWith(QStringLiteral("عفوا رصيد العهدة لايسمح بصرف هذا المبلغ")));
       },
       QString(), QString(), QString(), false},
      {"a stored entry edited",
       [&] {
         daily_->FindRec(static_cast<int>(stored));
         daily_->CmdEdit_Click();
         Type(1, "Mdeen", QStringLiteral("77"));
         daily_->TxtDlyNo1.SetText(QStringLiteral("40"));
       },
       QStringLiteral("4"), QStringLiteral("100"), QStringLiteral("100.00"), true},
  };
  for (const Case& c : cases) {
    c.typed();
    daily_->CmdUndo_Click();
    EXPECT_EQ(daily_->TxtModFlag.Text(), QStringLiteral("R")) << c.what;
    EXPECT_EQ(daily_->TxtDlyNo1.Text(), c.number) << c.what;
    const QString firstDebit = daily_->Flex.Rows() > 1 ? daily_->Flex.TextMatrix(1, daily_->Col("Mdeen")) : QString();
    EXPECT_EQ(firstDebit, c.firstDebit) << c.what;
    EXPECT_EQ(daily_->TxtMdeenTotal.Text(), c.debitTotal) << c.what;
    EXPECT_EQ(daily_->Flex.Editable(), forms::flexEDNone) << c.what;
    EXPECT_FALSE(daily_->CmdSave.Enabled()) << c.what;
    EXPECT_EQ(daily_->CmdEdit.Enabled(), c.editable) << c.what;
    EXPECT_TRUE(daily_->CmdNew.Enabled()) << c.what;
  }
  EXPECT_EQ(Count("select count(*) from tblTransHeaders where Trans_Type in (13,16)"), 1);
}

TEST_F(JournalEntry, APrefilledEntryShowsNoTotalsAndIsForgottenWhenAbandoned) {
  // The spending is a home's, whose committee has money for the year.
  exec(QStringLiteral("insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) values (9, '9', N'دار النور', 2)"));
  fenvaro::testing::FundEveryCommittee(conn(), 2026);
  const long long spending = StorePermission(QStringLiteral("900"), QDate(2026, 5, 1), 9);
  // The spending permission's protocol.
  daily_->Show();
  daily_->CmdNew_Click();
  forms::App::DoEvents();
  daily_->Flex.SetRows(3);
  daily_->Flex.SetTextMatrix(1, daily_->Col("Acc_Name"), QString::number(expense_));
  daily_->Flex.SetTextMatrix(1, daily_->Col("Mdeen"), QStringLiteral("75"));
  daily_->Flex.SetTextMatrix(2, daily_->Col("Acc_Name"), QString::number(expense_));
  daily_->Flex.SetTextMatrix(2, daily_->Col("Mdeen"), QStringLiteral("25"));
  daily_->MsrofID = static_cast<int>(spending);
  EXPECT_EQ(daily_->TxtMdeenTotal.Text(), QString());

  // Abandoned: a new entry is started and saved instead.
  daily_->CmdNew_Click();
  EXPECT_EQ(daily_->MsrofID, 0);
  Type(1, "Acc_Num", expenseCode_);
  Type(1, "Mdeen", QStringLiteral("5"));
  daily_->CmdAddRow_Click();
  Type(2, "Acc_Num", cashCode_);
  Type(2, "Daen", QStringLiteral("5"));
  daily_->CmbMoneyType.SetListIndex(1);
  daily_->CmdSave_Click();
  EXPECT_EQ(answers->Last().text, QStringLiteral("لقد تمت عملية الحفظ بنجاح"));
  EXPECT_EQ(text(QStringLiteral("select isnull(IsSk,0) from tblTransHeaders where Trans_Head_ID=") +
                   QString::number(spending)),
            QStringLiteral("0"));
}

}  // namespace
}  // namespace fenvaro::ledger::testing
