// The bank deposit receipt, its search, and the cheque collection on screen.
#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include "BankDocuments.h"
#include "BanksFixture.h"
#include "DataEntryScreen.h"
#include "LoginState.h"
#include "frmCheq.h"
#include "frmInCheqBook.h"
#include "frmInCheqBookSearch.h"
#include "forms/Keyboard.h"

namespace {

using namespace fenvaro::banks;
namespace text = fenvaro::dataentry::text;

// Every test starts with one bank, one branch and one account, each with key 1, which is why
// entered can choose "1" in all three lists.
class Deposit : public BanksTest {
 protected:
  void SetUp() override {
    BanksTest::SetUp();
    addBank(1, QStringLiteral("130101"), QStringLiteral("بنك النيل"));
    addBranch(1, 1, QStringLiteral("13010101"), QStringLiteral("الفرع الرئيسي"));
    addAccount(1, 1, QStringLiteral("1001"));
  }
  // Fills a whole receipt but does not save it. New is pressed only when the screen is not already
  // on a new receipt, so after a refused save the same receipt is filled again. The screen
  // returned is the one already open, if there is one: a reference kept from an earlier call shows
  // the later receipts too.
  frmInCheqBook& entered(long home, long depositor, const QString& amount, const QDate& date) {
    auto& f = open<frmInCheqBook>();
    if (f.TxtModFlag.Text() != QLatin1String("N")) f.cmdNew.Press();
    f.DTPick.SetValue(date);
    f.DCombHome.SetBoundText(QString::number(home));
    f.DCombDepositor.SetBoundText(QString::number(depositor));
    f.DCBankName.SetBoundText(QStringLiteral("1"));
    f.DCombBankBranch.SetBoundText(QStringLiteral("1"));
    f.DCBankAccount.SetBoundText(QStringLiteral("1"));
    f.txtTotal.SetText(amount);
    f.DCombCurrency.SetBoundText(QStringLiteral("1"));
    return f;
  }
  // Earlier messages are dropped first, so the text returned cannot be left over from a previous
  // save, and a test may count the messages of this one save.
  QString save(frmInCheqBook& f) {
    answers->Clear();
    f.cmdSave.Press();
    return lastText();
  }
};

// The number is the month followed by a running count within that month and home. The first May
// receipt of home 2 is 5 and 1, "51"; its December receipts are "121" and "122"; home 3 starts May
// at "51" again.
TEST_F(Deposit, NewReceiptsAreNumberedByMonthAndHome) {
  auto& f = entered(2, 3, QStringLiteral("1,500"), QDate(2026, 5, 10));
  EXPECT_TRUE(f.txtDocCode.Locked()) << "a new receipt gets its number from the save";
  EXPECT_EQ(save(f), text::Saved);
  EXPECT_EQ(f.txtDocCode.Text(), QStringLiteral("51"));
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("R"));
  // Only one header of type 11 exists at this point, so the query needs no other condition to find
  // the receipt just saved.
  EXPECT_EQ(f.TxtID.Text(), scalar(QStringLiteral("select Trans_Head_ID from tblTransHeaders where Trans_Type=11")).toString());
  f.cmdNew.Press();
  EXPECT_EQ(f.DTPick.Value(), QDate(2026, 5, 10)) << "New keeps the date shown";
  // May already holds one receipt of home 2, yet December starts at 1: the count does not run on
  // from month to month.
  save(entered(2, 3, QStringLiteral("10"), QDate(2026, 12, 1)));
  EXPECT_EQ(f.txtDocCode.Text(), QStringLiteral("121"));
  save(entered(2, 3, QStringLiteral("10"), QDate(2026, 12, 2)));
  EXPECT_EQ(f.txtDocCode.Text(), QStringLiteral("122"));
  save(entered(3, 5, QStringLiteral("10"), QDate(2026, 5, 2)));
  EXPECT_EQ(f.txtDocCode.Text(), QStringLiteral("51")) << "another home counts its own receipts";
  // Two receipts now carry the number 51, so the home is needed to pick one. The amount typed as
  // "1,500" must reach the table as 1500, without its comma.
  EXPECT_EQ(scalar(QStringLiteral("select Donation_Money from tblTransDetailsMoney where Trans_Header_ID=(select "
                                  "Trans_Head_ID from tblTransHeaders where Trans_Code='51' and Dep_ID=2)"))
                .toString(),
            QStringLiteral("1500"));
}

TEST_F(Deposit, TheAmountIsSaidInWordsWithTheCurrencyName) {
  auto& f = entered(2, 3, QStringLiteral("1,500"), QDate(2026, 5, 10));
  EXPECT_EQ(f.txtNumToAlpha.Text(), QStringLiteral("ألف وخمسمائة جنيه مصرى"));
  // Changing the currency alone must rewrite the words; the amount is not typed again.
  f.DCombCurrency.SetBoundText(QStringLiteral("2"));
  EXPECT_EQ(f.txtNumToAlpha.Text(), QStringLiteral("ألف وخمسمائة دولار أمريكى"));
  // Letters, a comma followed by only two digits, and an empty box are all no amount. The words
  // must vanish completely, currency name included, and not stay from the amount before.
  for (const char* amount : {"12ab", "1,50", ""}) {
    f.txtTotal.SetText(QString::fromUtf8(amount));
    EXPECT_EQ(f.txtNumToAlpha.Text(), QString()) << amount;
  }
}

// A home and a depositor chosen by typing their names, with their code boxes left empty, stay
// chosen while Tab and Shift+Tab walk back and forth over those empty boxes: only a code
// typed there chooses anew.
TEST_F(Deposit, NamesChosenByTypingStayWhenTabPassesTheirEmptyCodeBoxes) {
  auto& f = open<frmInCheqBook>();
  if (f.TxtModFlag.Text() != QLatin1String("N")) f.cmdNew.Press();
  f.Show();
  // The keys below go to whichever widget has the focus, and that is dependable only once the
  // window is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  f.DCombHome.SetFocus();
  // The typed letters are only the beginning of the name, with a bare alef where the stored name
  // has one with a hamza; the list must still find home 2.
  forms::keyboard::TypeArabic(QStringLiteral("دار الا"));
  ASSERT_EQ(f.DCombHome.BoundText(), QStringLiteral("2"));
  f.DCombDepositor.SetFocus();
  forms::keyboard::TypeArabic(QStringLiteral("سع"));
  ASSERT_EQ(f.DCombDepositor.BoundText(), QStringLiteral("3"));
  // The code box may stay empty or show the chosen home's code. Any other code there would choose
  // another home when Tab passes it.
  ASSERT_TRUE(f.txtHomeCode.Text().isEmpty() || f.txtHomeCode.Text() == QLatin1String("2"));

  // Sends one key event to the widget focused at that moment. The focus is looked up on each call
  // because a Tab press may move it, and the release then goes to the box just entered, as from a
  // real keyboard.
  const auto key = [](int qtKey, Qt::KeyboardModifiers mods, bool press) {
    QKeyEvent e(press ? QEvent::KeyPress : QEvent::KeyRelease, qtKey, mods,
                qtKey == Qt::Key_Tab ? QStringLiteral("\t") : QString());
    QApplication::sendEvent(QApplication::focusWidget(), &e);
  };
  // The order of the walks matters: the first starts at the depositor, where typing left the
  // focus, and ends at the date; the second starts from there and crosses the same boxes forwards.
  struct Walk {
    const char* what;
    bool back;
    forms::Control* to;
  } const walks[] = {{"Shift held, Shift+Tab back to the date", true, &f.DTPick},
                     {"Tab on to the depositor", false, &f.DCombDepositor}};
  for (const Walk& w : walks) {
    // Shift is pressed as a key of its own and held for the whole walk, so the boxes receive its
    // events as well as those of Backtab.
    if (w.back) key(Qt::Key_Shift, Qt::ShiftModifier, true);
    // The limit of 20 steps ends the walk if the focus never arrives; the HasFocus check after the
    // loop then fails with the walk's name.
    for (int step = 0; step < 20 && !w.to->HasFocus(); ++step) {
      const int k = w.back ? Qt::Key_Backtab : Qt::Key_Tab;
      const Qt::KeyboardModifiers mods = w.back ? Qt::ShiftModifier : Qt::NoModifier;
      key(k, mods, true);
      key(k, mods, false);
      // Checked after each step, not just at the end, so a failure names the stop at which the
      // choice was lost.
      EXPECT_EQ(f.DCombHome.BoundText(), QStringLiteral("2")) << w.what << ", step " << step;
      EXPECT_EQ(f.DCombDepositor.BoundText(), QStringLiteral("3")) << w.what << ", step " << step;
    }
    if (w.back) key(Qt::Key_Shift, Qt::NoModifier, false);
    ASSERT_TRUE(w.to->HasFocus()) << w.what;
    EXPECT_EQ(f.DCombHome.Text(), QStringLiteral("دار الأمل")) << w.what;
    EXPECT_EQ(f.DCombDepositor.Text(), QStringLiteral("سعاد إبراهيم")) << w.what;
  }
  f.CmdUndo.Press();
}

// Each case spoils a complete receipt and expects one message. Where several fields are spoiled
// together, the message must be that of the earliest check, which is what proves the order.
TEST_F(Deposit, ChecksInOrder) {
  const struct {
    void (*breakIt)(frmInCheqBook&);
    const char* message;
  } cases[] = {
      {[](frmInCheqBook& f) {
         // All six lists are emptied at once, yet only the home is asked for: its check comes
         // first.
         for (forms::DataCombo* c : {&f.DCombHome, &f.DCombDepositor, &f.DCBankName, &f.DCombBankBranch, &f.DCBankAccount,
                                     &f.DCombCurrency})
           c->SetText(QString());
       },
       "يرجى اختيار اسم الدار"},
      {[](frmInCheqBook& f) { f.DCombDepositor.SetText(QString()); }, "يرجى اختيار اسم المودع"},
      {[](frmInCheqBook& f) { f.DCBankName.SetText(QString()); }, "يرجى اختيار اسم البنك"},
      {[](frmInCheqBook& f) { f.DCombBankBranch.SetText(QString()); }, "يرجى اختيار اسم فرع البنك"},
      {[](frmInCheqBook& f) { f.DCBankAccount.SetText(QString()); }, "يرجى اختيار رقم حساب البنك"},
      {[](frmInCheqBook& f) {
         // Spaces alone count as no amount. The currency is emptied as well, to show that the
         // amount is checked before it.
         f.txtTotal.SetText(QStringLiteral("   "));
         f.DCombCurrency.SetText(QString());
       },
       "يرجى ادخال قيمة الإيداع"},
      {[](frmInCheqBook& f) { f.txtTotal.SetText(QStringLiteral("12ab")); }, "يرجى ادخال قيمة الإيداع بقيمة عددية"},
      {[](frmInCheqBook& f) { f.DCombCurrency.SetText(QString()); }, "يرجى اختيار نوع العملة"},
  };
  for (const auto& c : cases) {
    // A refused save leaves the flag at "N", so New is not pressed between cases; setting all the
    // fields again is what repairs the one broken before.
    auto& f = entered(2, 3, QStringLiteral("100"), QDate(2026, 5, 10));
    c.breakIt(f);
    EXPECT_EQ(save(f), QString::fromUtf8(c.message));
    EXPECT_EQ(answers->Messages().size(), 1u) << c.message;
    EXPECT_EQ(answers->Last().icon, forms::vbInformation);
    EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
  }
  auto& f = entered(2, 3, QStringLiteral("12ab"), QDate(2026, 5, 10));
  save(f);
  EXPECT_TRUE(f.txtTotal.Text().isEmpty()) << "a text that is no amount is emptied";
  // Covers the whole test: none of the refused saves above may have left a header behind.
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=11")), 0);
}

TEST_F(Deposit, SearchFindsAHomesReceiptsByYearAndExactNumber) {
  // The test never sets a year in the search, so the receipts are dated in the current year rather
  // than a fixed one.
  const QDate may(QDate::currentDate().year(), 5, 1);
  // These become 51, 52 and 53 of home 2. The receipt of home 3 saved next must stay out of home
  // 2's results.
  for (int i = 0; i < 3; ++i) save(entered(2, 3, QStringLiteral("10"), may.addDays(i)));
  save(entered(3, 5, QStringLiteral("10"), may));
  auto& deposit = open<frmInCheqBook>();
  deposit.CmdSearch.Press();
  auto* search = forms::Form::Find<frmInCheqBookSearch>();
  ASSERT_NE(search, nullptr);
  answers->Clear();
  search->cmdSearch.Press();
  EXPECT_EQ(lastText(), QStringLiteral("عفوا يجب تحديد اسم الدار"));
  search->DCombHome.SetBoundText(QStringLiteral("2"));
  search->cmdSearch.Press();
  // The heading counts as a row, so three receipts make 4 rows, and 1 row means nothing was found.
  EXPECT_EQ(search->flxJunkBooksEda3Search.Rows(), 4);
  // "5" begins all three numbers, so a search by prefix would list every one of them.
  search->txtEsalNo.SetText(QStringLiteral("5"));
  search->cmdSearch.Press();
  EXPECT_EQ(search->flxJunkBooksEda3Search.Rows(), 1) << "a part of a number finds nothing";
  search->txtEsalNo.SetText(QStringLiteral("53"));
  search->cmdSearch.Press();
  ASSERT_EQ(search->flxJunkBooksEda3Search.Rows(), 2);
  // Click acts on the current row, so the row has to be set first; row 0 is the heading.
  search->flxJunkBooksEda3Search.SetRow(1);
  search->flxJunkBooksEda3Search.Click();
  EXPECT_EQ(deposit.txtDocCode.Text(), QStringLiteral("53"));
  EXPECT_EQ(deposit.DCombHome.BoundText(), QStringLiteral("2"));
  EXPECT_EQ(deposit.txtTotal.Text(), QStringLiteral("10.00"));
  // The search pointer must not be used after this, since unloading the deposit screen closes the
  // search as well.
  deposit.Unload();
  EXPECT_EQ(forms::Form::Find<frmInCheqBookSearch>(), nullptr) << "the search closes with the deposit screen";
}

// The screen read its receipts when it opened; one another copy of the program saved since
// is listed by the search, and shown when chosen.
TEST_F(Deposit, AReceiptAnotherCopySavedAfterTheScreenOpenedIsShownWhenChosen) {
  auto& deposit = open<frmInCheqBook>();
  // Written straight to the database after the screen has opened, so the screen cannot have it
  // among the receipts it read.
  const long key = addMoney(11, 1, QStringLiteral("2500"), 1, QStringLiteral("77"));
  // addMoney gives its rows a fixed date; moving it into the current year lets the search find the
  // receipt with its year left as it opens.
  exec(QStringLiteral("update tblTransHeaders set Trans_Date='%1-05-01' where Trans_Head_ID=%2")
           .arg(QDate::currentDate().year())
           .arg(key));
  deposit.CmdSearch.Press();
  auto* search = forms::Form::Find<frmInCheqBookSearch>();
  ASSERT_NE(search, nullptr);
  search->DCombHome.SetBoundText(QStringLiteral("2"));
  search->txtEsalNo.SetText(QStringLiteral("77"));
  search->cmdSearch.Press();
  ASSERT_EQ(search->flxJunkBooksEda3Search.Rows(), 2);
  search->flxJunkBooksEda3Search.SetRow(1);
  search->flxJunkBooksEda3Search.Click();
  EXPECT_EQ(deposit.TxtID.Text(), QString::number(key));
  EXPECT_EQ(deposit.txtDocCode.Text(), QStringLiteral("77"));
  EXPECT_EQ(deposit.txtTotal.Text(), QStringLiteral("2,500.00"));
}

TEST_F(Deposit, SearchOpensForAUserWithoutTheSearchRight) {
  exec(QStringLiteral("insert into tblUsers (User_ID, User_Name, User_Password, Sec_Level, Dep_ID) values "
                      "(2, N'مستخدم الدار', '1', 3, 2)"));
  // This user may open the screen and nothing more: Log_IN is 1 and the other rights, FindRec
  // among them, are 0.
  exec(QStringLiteral("insert into tblJunkUsersScreens (User_ID, ScreenID, Log_IN, NewRec, EditRec, DeleteRec, PrintRec, "
                      "FindRec) values (2, 33, 1, 0, 0, 0, 0, 0)"));
  // The user and his home are set before the screen is opened, so that it opens under his rights
  // and not those of the fixture's user.
  fenvaro::core::CurrentUserID = QStringLiteral("2");
  fenvaro::core::CurrentDepID = QStringLiteral("2");
  auto& deposit = open<frmInCheqBook>();
  answers->Clear();
  deposit.CmdSearch.Press();
  EXPECT_TRUE(answers->Empty()) << lastText().toStdString();
  auto* search = forms::Form::Find<frmInCheqBookSearch>();
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->DCombHome.BoundText(), QStringLiteral("2")) << "a home user searches his own home";
  EXPECT_FALSE(search->DCombHome.Enabled());
}

// ---- cheque collection ---------------------------------------------------------------------

class Collection : public Deposit {
 protected:
  // Adds, on top of the bank and its account, a deposit of 1000 and two outgoing vouchers: number
  // 7 with two cheques and number 8 with one.
  void SetUp() override {
    Deposit::SetUp();
    addMoney(11, 1, QStringLiteral("1000"));
    first = addMoney(8, 1, QStringLiteral("100"), 1, QStringLiteral("7"));
    // The second cheque is inserted under the first one's header, because voucher 7 has to show
    // two rows for one number.
    exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Cheq_No, Bank_Account_ID) values (%1, 50, 1, '12', 1)")
             .arg(first));
    second = addMoney(8, 1, QStringLiteral("20"), 1, QStringLiteral("8"));
  }
  // Header keys of vouchers 7 and 8, as the screen shows them in TxtID.
  long first = 0, second = 0;
};

TEST_F(Collection, TicksOfEveryChequeAreSavedTogether) {
  auto& f = open<frmCheq>();
  EXPECT_EQ(f.FlexGrid.Rows(), 2);
  EXPECT_EQ(f.FlexGrid.TextMatrix(1, QStringLiteral("Serial")), QStringLiteral("1"));
  f.TxtCode.SetText(QStringLiteral("7"));
  f.CmdUpdate.Press();
  ASSERT_EQ(f.FlexGrid.Rows(), 3) << "voucher 7's two cheques";
  EXPECT_EQ(f.TxtID.Text(), QString::number(first));
  const int spent = f.FlexGrid.ColIndex(QStringLiteral("Spent"));
  // The cheques were stored without a value in IsPayed, and such a null must show as unticked.
  for (int r = 1; r < 3; ++r) EXPECT_FALSE(f.FlexGrid.CellChecked(r, spent));
  f.FlexGrid.SetCellChecked(2, spent, true);
  EXPECT_TRUE(f.HasUnsavedTicks());
  f.CmdSave.Press();
  EXPECT_EQ(lastText(), text::Saved);
  // Only row 2 was ticked, but the unticked row must lose its null too. The next count then finds
  // exactly one cheque marked as paid.
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney where IsPayed is null and Cheq_No is not null")), 0)
      << "every row is written, ticked or not";
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney where IsPayed=1")), 1);
}

TEST_F(Collection, UnsavedTicksSurviveAChangeOfWindow) {
  auto& f = open<frmCheq>();
  f.TxtCode.SetText(QStringLiteral("7"));
  f.CmdUpdate.Press();
  const int spent = f.FlexGrid.ColIndex(QStringLiteral("Spent"));
  // The tick exists only in the grid at this point; reading the rows again on activation would
  // wipe it out.
  f.FlexGrid.SetCellChecked(1, spent, true);
  f.HandleActivate();  // as when the user comes back to the window
  EXPECT_TRUE(f.FlexGrid.CellChecked(1, spent));
}

TEST_F(Collection, SaveRefusalsAndANumberThatFindsNothing) {
  auto& f = open<frmCheq>();
  f.TxtCode.SetText(QStringLiteral("7a"));
  f.CmdSave.Press();
  EXPECT_EQ(lastText(), QStringLiteral("عفوا يرجى إدخال رقم الحافظة بقيمة عددية"));
  EXPECT_TRUE(f.TxtCode.Text().isEmpty());
  // Voucher 7 is loaded first so that there are rows to get rid of: number 99 must take the grid
  // from 3 rows back to 2.
  f.TxtCode.SetText(QStringLiteral("7"));
  f.CmdUpdate.Press();
  f.TxtCode.SetText(QStringLiteral("99"));
  f.CmdUpdate.Press();
  EXPECT_EQ(f.FlexGrid.Rows(), 2);
  answers->Clear();
  f.CmdSave.Press();
  EXPECT_TRUE(answers->Empty()) << "nothing found: nothing to save, nothing said";
  // If voucher 7's rows had stayed behind the number 99, the save would have written them and this
  // count would not be 0.
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney where IsPayed is not null")), 0);
}

}  // namespace
