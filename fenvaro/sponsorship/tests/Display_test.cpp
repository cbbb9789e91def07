/*
 * These tests save receipts through the receipt screen and check what it shows, allows and stores
 * afterwards. Most start from threeReceipts, whose keys they hand to FindRec or compare with TxtID
 * while browsing. TxtModFlag tells the screen's state: "R" while a stored receipt is shown and "N"
 * while a new one is being entered. Where the screen itself offers no way to reach a state, a test
 * changes the tables directly and then makes the screen read them again.
 */
#include <QDate>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

#include "LoginState.h"
#include "ModDataBase.h"
#include "ReceiptFixture.h"
#include "forms/Application.h"

using namespace fenvaro;
using namespace fenvaro::sponsorship;

namespace {

// The text save() gives back after a good save; comparing with it stops a failed save from passing
// unnoticed.
const QString kSavedDisplay = QStringLiteral("لقد تمت عملية الحفظ بنجاح");

class ReceiptDisplay : public ReceiptTest {
 protected:
  // A donation (home 2), a sponsorship (home 2) and a donation of home 3; answers their keys.
  std::vector<long> threeReceipts() {
    // Each key is read right after its save, because lastHeader knows only the newest receipt. The
    // keys come back in the order of saving, which the browsing test relies on.
    openScreen();
    fillDonation(QStringLiteral("000101"));
    EXPECT_EQ(save(), kSavedDisplay);
    const long a = lastHeader();
    fillSponsorship(QStringLiteral("000102"), kSponsor, {QDate(2026, 5, 1), QDate(2026, 6, 1)});
    EXPECT_EQ(save(), kSavedDisplay);
    const long b = lastHeader();
    fillDonation(QStringLiteral("000103"));
    // fillDonation leaves the receipt in home 2, so the home and its receiver are replaced before
    // saving.
    screen->DCombHome.SetBoundText(QString::number(kOtherHome));
    screen->DCombReciever.SetBoundText(QStringLiteral("32"));
    EXPECT_EQ(save(), kSavedDisplay);
    const long c = lastHeader();
    return {a, b, c};
  }
};

// Shows the three receipts one after another on the same screen, so each FindRec must also replace
// whatever the receipt before it left in the fields.
TEST_F(ReceiptDisplay, ADonationShowsFromItsDetailRowsASponsorshipFromItsHeaderWithItsMonths) {
  const auto keys = threeReceipts();
  screen->FindRec(keys[0]);
  EXPECT_EQ(screen->TxtModFlag.Text(), QStringLiteral("R"));
  EXPECT_TRUE(screen->OptIncomeType0.Value());
  EXPECT_EQ(screen->txtMoneyDeliveryCode.Text(), QStringLiteral("000101"));
  EXPECT_EQ(screen->txtDonatorName.Text(), QStringLiteral("محمد عبد الرحمن"));
  // The amount is shown with two decimals, and the next field spells the same 150 in words.
  EXPECT_EQ(screen->txtMoneyAmount.Text(), QStringLiteral("150.00"));
  EXPECT_EQ(screen->txtNumToAlpha.Text(), QStringLiteral("مائة وخمسون"));
  EXPECT_EQ(screen->DCombReciever.BoundText(), QStringLiteral("22"));
  EXPECT_EQ(screen->DCombDeptManager.BoundText(), QStringLiteral("21"));
  EXPECT_EQ(screen->DCombDonationAim.BoundText(), QStringLiteral("1"));
  EXPECT_EQ(screen->cmbDonationType.ListIndex(), 1);
  EXPECT_EQ(screen->cmbDonCat.ListIndex(), 2);
  EXPECT_EQ(screen->txtNotes.Text(), QStringLiteral("ملاحظة"));
  EXPECT_EQ(screen->txtPhone.Text(), QStringLiteral("0222345678"));
  // Printing and editing are open because a stored receipt is on the screen.
  EXPECT_TRUE(screen->cmdPrint.Visible());
  EXPECT_TRUE(screen->CmdEdit.Enabled());

  screen->FindRec(keys[1]);
  EXPECT_TRUE(screen->OptIncomeType1.Value());
  EXPECT_EQ(screen->txtDonatorName.Text(), QStringLiteral("عادل سعيد"));
  EXPECT_EQ(screen->DCombReciever.BoundText(), QStringLiteral("22"));
  EXPECT_EQ(screen->DCombDonationAim.BoundText(), QStringLiteral("1"));
  EXPECT_EQ(screen->txtMoneyAmount.Text(), QStringLiteral("150.00"));
  // The heading and the two months, May and June 2026, make three rows.
  ASSERT_EQ(screen->FlxMonthes.Rows(), 3);
  // A month is kept as a date but shown as its Arabic name and year, so 1 May 2026 reads
  // "مايو/2026".
  EXPECT_EQ(screen->FlxMonthes.TextMatrix(1, QStringLiteral("KfalaMonth")), QStringLiteral("مايو/2026"));
  EXPECT_EQ(screen->FlxMonthes.TextMatrix(2, QStringLiteral("Ser")), QStringLiteral("2"));

  // A key of another home is shown with its home; an unknown key changes nothing.
  screen->FindRec(keys[2]);
  EXPECT_EQ(screen->DCombHome.BoundText(), QString::number(kOtherHome));
  screen->FindRec(9999);
  EXPECT_EQ(screen->TxtID.Text(), QString::number(keys[2]));
}

// The cash-donation pound is the pound: the list offers the pound once, and a receipt stored
// in the cash-donation pound shows as the pound.
TEST_F(ReceiptDisplay, TheCashDonationPoundIsOfferedAndShownAsThePound) {
  const auto keys = threeReceipts();
  // Currency 12 has to exist in the table; otherwise its absence from the list below would prove
  // nothing.
  ASSERT_EQ(count(QStringLiteral("tblCurrencies where Cur_ID=12")), 1);
  QStringList offered;
  for (int row = 0; row < screen->DCombCurrency.ListCount(); ++row) offered << screen->DCombCurrency.ListKey(row);
  EXPECT_FALSE(offered.contains(QStringLiteral("12"))) << offered.join(u',').toStdString();
  EXPECT_TRUE(offered.contains(QStringLiteral("1"))) << offered.join(u',').toStdString();
  // The list does not offer currency 12, so the stored receipt is given it directly in the table.
  exec(QStringLiteral("update tblTransHeaders set Currency_Type_ID=12 where Trans_Head_ID=%1").arg(keys[0]));
  screen->FindRec(keys[0]);
  EXPECT_EQ(screen->DCombCurrency.BoundText(), QStringLiteral("1"));
}

// The first two receipts belong to home 2 and the third to another home, so a user of home 2 must
// move only between the first two, while a login with home 0 reaches the third.
TEST_F(ReceiptDisplay, AUserOfAHomeBrowsesHisHomesReceiptsInKeyOrder) {
  const auto keys = threeReceipts();
  // The windows opened under the earlier login are closed first, so that the screen opens afresh
  // with the rights of the new user.
  forms::Form::UnloadAll();
  login(kHome, 3, kReceiver);
  openScreen();
  // Home and receiver are fixed by the login, so a user tied to one home cannot change either of
  // them.
  EXPECT_FALSE(screen->DCombHome.Enabled());
  EXPECT_FALSE(screen->DCombReciever.Enabled());
  screen->CmdFrist_Click();
  EXPECT_EQ(screen->TxtID.Text(), QString::number(keys[0]));
  screen->CmdNext_Click();
  EXPECT_EQ(screen->TxtID.Text(), QString::number(keys[1]));
  screen->CmdNext_Click();  // the other home's receipt is not his
  // Stepping past the last receipt he may see leaves the screen where it was instead of emptying
  // it.
  EXPECT_EQ(screen->TxtID.Text(), QString::number(keys[1]));
  screen->CmdPrevious_Click();
  EXPECT_EQ(screen->TxtID.Text(), QString::number(keys[0]));
  screen->CmdLast_Click();
  EXPECT_EQ(screen->TxtID.Text(), QString::number(keys[1]));

  forms::Form::UnloadAll();
  login(0, 1, 1);
  openScreen();
  // With home 0 the last receipt is the one of the other home, the highest key of the three.
  screen->CmdLast_Click();
  EXPECT_EQ(screen->TxtID.Text(), QString::number(keys[2]));
}

// A good save opens the next new receipt by itself, so the state is already "N" although
// cmdNew_Click is never called. What tends to repeat is carried over; the donor is not.
TEST_F(ReceiptDisplay, NewCarriesTheKindHomeAimAndPrintBoxAndProposesTheNextNumber) {
  openScreen();
  EXPECT_EQ(screen->txtMoneyDeliveryCode.Text(), QString());  // nothing saved in this window yet
  fillSponsorship(QStringLiteral("000041"), kSponsor, {QDate(2026, 7, 1)});
  ASSERT_EQ(save(), kSavedDisplay);
  EXPECT_EQ(screen->TxtModFlag.Text(), QStringLiteral("N"));
  EXPECT_TRUE(screen->OptIncomeType1.Value());
  EXPECT_EQ(screen->DCombHome.BoundText(), QStringLiteral("2"));
  EXPECT_EQ(screen->DCombDonationAim.BoundText(), QStringLiteral("1"));
  EXPECT_EQ(screen->DCombCurrency.BoundText(), QStringLiteral("1"));
  EXPECT_EQ(screen->chkPrint.Value(), forms::vbChecked);
  // The next number is the saved one plus one with its leading zeros kept: 000041 gives 000042.
  EXPECT_EQ(screen->txtMoneyDeliveryCode.Text(), QStringLiteral("000042"));
  EXPECT_EQ(screen->txtDonatorName.Text(), QString());
  EXPECT_EQ(screen->FlxMonthes.Rows(), 2);  // a new sponsorship starts with one month
  screen->txtMoneyDeliveryCode.SetText(QStringLiteral("000051"));
  // Leaving the number field works out the book from the receipt number; 000051 falls in book 2.
  screen->txtMoneyDeliveryCode_LostFocus();
  EXPECT_EQ(screen->txtBookNo.Text(), QStringLiteral("2"));
}

// Undo depends on what was under way: a new receipt has nothing stored to return to and ends
// empty, while an edit goes back to the stored values.
TEST_F(ReceiptDisplay, UndoLeavesANewReceiptEmptyAndAnEditShowingTheStoredReceipt) {
  const auto keys = threeReceipts();
  screen->cmdNew_Click();
  screen->txtMoneyAmount.SetText(QStringLiteral("999"));
  screen->CmdUndo_Click();
  // Browsing, with every field (the state field too) emptied.
  EXPECT_TRUE(screen->cmdNew.Enabled());
  EXPECT_FALSE(screen->cmdSave.Enabled());
  EXPECT_EQ(screen->txtMoneyAmount.Text(), QString());
  // With no receipt on the screen there is nothing to edit.
  EXPECT_FALSE(screen->CmdEdit.Enabled());
  screen->FindRec(keys[0]);
  screen->CmdEdit_Click();
  screen->txtMoneyAmount.SetText(QStringLiteral("999"));
  screen->CmdUndo_Click();
  // The typed 999 was never saved, so the stored 150.00 comes back.
  EXPECT_EQ(screen->txtMoneyAmount.Text(), QStringLiteral("150.00"));
}

TEST_F(ReceiptDisplay, DeleteAsksRemovesTheReceiptWithItsRowsAndRefusesOneOthersReferTo) {
  const auto keys = threeReceipts();
  screen->FindRec(keys[1]);
  // The list is cleared so that the question is the last message, and the answer is queued before
  // the click because the delete asks while it runs.
  answers->Clear();
  answers->Answer(forms::vbNo);
  screen->CmdDelete_Click();
  EXPECT_EQ(answers->Last().text, QStringLiteral("سيتم حذف هذا السجل"));
  EXPECT_EQ(answers->Last().caption, QStringLiteral("تأكيد"));
  // After a "no" all three receipts are still stored.
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders")), 3);

  answers->Answer(forms::vbYes);
  screen->CmdDelete_Click();
  EXPECT_EQ(lastText(), QStringLiteral("لقد تم حذف هذا السجل"));
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Head_ID=") + QString::number(keys[1])), 0);
  // Only the deleted sponsorship had month rows, so the whole table must now be empty.
  EXPECT_EQ(count(QStringLiteral("tblTransKfalaMonthDetails")), 0);
  EXPECT_EQ(screen->TxtModFlag.Text(), QStringLiteral("N"));

  // A later document that takes this receipt as its source keeps it.
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Type, Trans_Head_ID_Child) values ('9', 17, %1)")
           .arg(keys[0]));
  // The row just inserted names this receipt as its source in Trans_Head_ID_Child, which is what
  // must stop the delete even after a "yes".
  screen->FindRec(keys[0]);
  answers->Answer(forms::vbYes);
  screen->CmdDelete_Click();
  EXPECT_EQ(lastText(), QStringLiteral("عفوا لا يجوز حذف هذا السجل لارتباطه بقيم أخرى"));
  EXPECT_EQ(answers->Last().icon, forms::vbInformation);
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Head_ID=") + QString::number(keys[0])), 1);
  // A refused delete must not remove a part: the money row has to survive along with its header.
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney where Trans_Header_ID=") + QString::number(keys[0])), 1);
}

TEST_F(ReceiptDisplay, TheMonthsGridTakesEachMonthOnceAndRenumbersAfterARemoval) {
  openScreen();
  screen->OptIncomeType1.SetValue(true);
  // Cuts the grid down to its heading, because a new sponsorship starts with a month already in
  // it.
  screen->FlxMonthes.SetRows(1);
  // 1 and 20 February are the same month, so four dates give three months, or four rows with the
  // heading.
  for (const QDate& d : {QDate(2026, 1, 9), QDate(2026, 2, 1), QDate(2026, 2, 20), QDate(2026, 3, 1)}) {
    screen->DTMonth.SetValue(d);
    screen->CmdAddRow_Click();
  }
  ASSERT_EQ(screen->FlxMonthes.Rows(), 4);
  // Row 2 is February. Once it is gone March moves up from row 3, and its serial number must
  // change from 3 to 2.
  screen->FlxMonthes.SetRow(2);
  screen->CmdDelRow_Click();
  ASSERT_EQ(screen->FlxMonthes.Rows(), 3);
  EXPECT_EQ(screen->FlxMonthes.TextMatrix(2, QStringLiteral("Ser")), QStringLiteral("2"));
  EXPECT_EQ(screen->FlxMonthes.TextMatrix(2, QStringLiteral("KfalaMonth")), QStringLiteral("مارس/2026"));
  // Months come back as their first day, so 9 January is read as 1 January.
  EXPECT_EQ(screen->GridMonths(), (QList<QDate>{QDate(2026, 1, 1), QDate(2026, 3, 1)}));
  // Switching to a donation empties the months and the donor.
  screen->txtPersonID.SetText(QString::number(kSponsor));
  // A donation pays for no months and may have another donor, so nothing of the sponsorship may
  // stay behind.
  screen->OptIncomeType0.SetValue(true);
  EXPECT_EQ(screen->FlxMonthes.Rows(), 1);
  EXPECT_EQ(screen->txtPersonID.Text(), QString());
}

TEST_F(ReceiptDisplay, TheDonorIsFoundByTypeAheadAndExactNameAndBringsHisContactsAndCaller) {
  // The call carries the phone number of kDonor, which is how his caller is found further down.
  exec(QStringLiteral("insert into oldcalls (officeid, Phone, isCanceled, comempname) values (11, '0222345678', 0, N'هالة مصطفى')"));
  // Both added names begin with the typed text but must not be offered: the first belongs to
  // department 3 and the second has a sponsorship value.
  exec(QStringLiteral("insert into tblSuppClientDonator (Person_Name, IsDonator, KfalaValue, DepID) values "
                      "(N'محمد على', 1, null, 3), (N'محمد سامى', 1, 100, 2)"));
  openScreen();
  screen->txtDonatorName.SetText(QStringLiteral("محمد"));
  // The letter stands for ordinary typing; F11 in the same handler opens the donor picker instead.
  screen->txtDonatorName_KeyUp('A');
  QStringList names;
  for (int i = 0; i < screen->DCombDonatorName.ListCount(); ++i) names << screen->DCombDonatorName.ListText(i);
  EXPECT_EQ(names, QStringList{QStringLiteral("محمد عبد الرحمن")});  // not the sponsor, not another home's donor
  screen->DCombDonatorName.SetBoundText(QString::number(kDonor));
  // Setting the bound text only selects the entry; the click handler is what carries the donor
  // over to the receipt.
  screen->DCombDonatorName_Click();
  EXPECT_EQ(screen->txtPersonID.Text(), QString::number(kDonor));
  EXPECT_EQ(screen->txtAddress.Text(), QStringLiteral("شارع شبرا"));
  EXPECT_EQ(screen->dcCaller_ID.Text(), QStringLiteral("هالة مصطفى"));
  // A caller found through the donor's phone is locked; for a donor without such a call the field
  // stays open, as the end of the test checks.
  EXPECT_TRUE(screen->dcCaller_ID.Locked());

  // An exact name with a quote never breaks the lookup; a name with no donor is emptied.
  screen->txtPersonID.SetText(QString());
  screen->txtDonatorName.SetText(QStringLiteral("O'Brien"));
  screen->txtDonatorName_LostFocus();
  EXPECT_EQ(screen->txtDonatorName.Text(), QString());
  screen->txtDonatorName.SetText(QStringLiteral("سلوى احمد"));
  screen->txtDonatorName_LostFocus();
  EXPECT_EQ(screen->txtPersonID.Text(), QString::number(kOtherDonor));
  EXPECT_FALSE(screen->dcCaller_ID.Locked());
}

}  // namespace


// A receipt paying more than a year shows its months as the screen opens: each month whole,
// the list scrolling down but never sideways, with the vertical bar's room taken too.
TEST_F(ReceiptDisplay, TheMonthsOfASponsorshipShowWholeWithoutScrollingSideways) {
  openScreen();
  screen->OptIncomeType1.SetValue(true);
  QTableView* months = screen->FlxMonthes.table();
  // Sizes and scroll bars may change only after queued events have run, so several rounds are
  // processed before anything is measured.
  const auto settle = [] {
    for (int i = 0; i < 20; ++i) forms::App::DoEvents();
  };
  // One month fits without the vertical bar, while fourteen need it, and the bar takes width away
  // from the columns.
  for (const int count : {1, 14}) {
    SCOPED_TRACE(count);
    screen->FlxMonthes.SetRows(1);
    // September, the widest month's name, is among them.
    for (int m = 0; m < count; ++m) {
      // Counting back from September 2026 gives different months, down to August 2025 for the
      // fourteenth, so none is dropped as a repeat.
      screen->DTMonth.SetValue(QDate(2026, 9, 1).addMonths(-m));
      screen->CmdAddRow_Click();
    }
    settle();
    ASSERT_EQ(screen->FlxMonthes.Rows(), count + 1);
    EXPECT_EQ(months->verticalScrollBar()->isVisible(), count > 1);
    // A maximum of 0 means there is nothing to scroll to sideways, even if the bar itself is
    // hidden.
    EXPECT_EQ(months->horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(months->horizontalHeader()->length(), months->viewport()->width());
    // The room a cell needs beside its text: the style's margin on both sides and 4 more pixels.
    const int margins = 2 * months->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, months) + 4;
    for (int r = 1; r <= count; ++r)
      EXPECT_LE(months->fontMetrics().horizontalAdvance(screen->FlxMonthes.TextMatrix(r, QStringLiteral("KfalaMonth"))) +
                    margins,
                months->columnWidth(screen->FlxMonthes.ColIndex(QStringLiteral("KfalaMonth"))))
          << r;
    // 14 is the largest serial number in the longer case, so a column that holds it holds the
    // others.
    EXPECT_LE(months->fontMetrics().horizontalAdvance(QStringLiteral("14")) + margins,
              months->columnWidth(screen->FlxMonthes.ColIndex(QStringLiteral("Ser"))));
  }
}
