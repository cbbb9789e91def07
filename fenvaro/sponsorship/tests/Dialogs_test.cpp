/*
 * These tests work the dialogs around the receipt screen: the donor picker, the donor's phone and
 * address dialog, and the receipt search. A test of a modal dialog queues a handler with OnModal
 * before the action that opens the dialog; the handler fills the form and presses its buttons, and
 * the test then checks the receipt screen, the last message or the stored row. ReceiptSearch
 * instead stores five receipts, opens the search window and reads its grid as "number:kind"
 * strings.
 */
#include <QDate>

#include "FrmKfalaHomeIncomSearch.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ReceiptFixture.h"
#include "frmKfalaHomeIncomeGetPersonID.h"
#include "frmKfalaHomeIncomePersonEdit.h"

using namespace fenvaro;
using namespace fenvaro::sponsorship;

namespace {

// Runs the picker twice on the same receipt, first with a hit and then with none, so the second
// half can show that an empty search leaves the first choice in place.
TEST_F(ReceiptTest, TheDonorPickerFindsAnyPersonOfTheUsersHomeByPartOfTheNameAndHandsHimToTheReceipt) {
  login(kHome, 3, kReceiver);
  openScreen();
  answers->OnModal([&](forms::Form& f) {
    auto& picker = static_cast<frmKfalaHomeIncomeGetPersonID&>(f);
    picker.txtPersonName.SetText(QStringLiteral("سعيد"));
    picker.cmdSearch_Click();
    // Row 0 of the grid is the heading, so two rows mean exactly one person found, and one row, as
    // in the second search below, means none.
    ASSERT_EQ(picker.flxPersonData.Rows(), 2);
    EXPECT_EQ(picker.flxPersonData.TextMatrix(1, QStringLiteral("colPerson_Name")), QStringLiteral("عادل سعيد"));
    // Return takes the person on the current row, so the row has to be set before the key is sent.
    picker.flxPersonData.SetRow(1);
    int enter = forms::vbKeyReturn;
    picker.flxPersonData_KeyPress(enter);
  });
  int f11 = forms::vbKeyF11;
  screen->txtDonatorName_KeyUp(f11);
  // The list holds every modal shown so far, so this also proves that F11 opened the picker once
  // and nothing else.
  EXPECT_EQ(answers->ModalsShown(), QStringList{QStringLiteral("frmKfalaHomeIncomeGetPersonID")});
  EXPECT_EQ(screen->txtDonatorName.Text(), QStringLiteral("عادل سعيد"));
  EXPECT_EQ(screen->txtPersonID.Text(), QString::number(kSponsor));
  EXPECT_EQ(screen->txtMobile.Text(), QStringLiteral("01112345678"));

  // A quote in the searched text finds nothing and breaks nothing.
  answers->OnModal([&](forms::Form& f) {
    auto& picker = static_cast<frmKfalaHomeIncomeGetPersonID&>(f);
    picker.txtPersonName.SetText(QStringLiteral("O'Brien"));
    picker.cmdSearch_Click();
    EXPECT_EQ(picker.flxPersonData.Rows(), 1);
  });
  screen->txtDonatorName_KeyUp(f11);
  EXPECT_EQ(lastText(), QStringLiteral("عفوا لاتوجد بيانات للعرض"));
  // The second picker had nobody to choose, so the receipt still holds the person picked the first
  // time.
  EXPECT_EQ(screen->txtPersonID.Text(), QString::number(kSponsor));
}

// Calls ValidatePhones directly on the dialog, one pair of numbers per case. A home number must
// start with 0 but not with 01, and its least length depends on the code: 021234567 has 9 digits
// and is refused where 0212345678 has 10 and passes, while 03123456 has 8 and is told that 9 are
// needed. A mobile starts with 01 and has 11 digits.
TEST_F(ReceiptTest, ThePhoneDialogKeepsThePhoneRules) {
  struct Case {
    const char* home;
    const char* mobile;
    bool homeLocked, mobileLocked;
    const char* message;  // "" when the numbers pass
  } const cases[] = {
      {"1234567890", "", false, false, "عفوا يجب ان يبداء رقم التليفون بكود المحافظة"},
      {"0123456789", "", false, false, "عفوا يجب ان الا يبداء رقم التليفون 01"},
      {"021234567", "", false, false, "عفوا يجب الا يقل رقم تليفون المنزل عن 10 ارقام"},
      {"0212345678", "", false, false, ""},
      {"03123456", "", false, false, "عفوا يجب الا يقل رقم تليفون المنزل عن 9 ارقام"},
      {"04", "", false, false, ""},
      {"", "0111234567", false, false, "عفوا يجب الا يقل رقم الموبيل عن 11 ارقام"},
      {"", "01112345678", false, false, ""},
      {"", "02112345678", false, false, "عفوا يجب ان يبداء رقم الموبيل 01"},
      {"1", "2", true, true, ""},  // numbers the donor already has are not checked again
  };
  // One dialog serves all the cases, so each case sets both texts and both locks; a lock left on
  // by an earlier case would switch a check off.
  auto& dialog = forms::Form::Instance<frmKfalaHomeIncomePersonEdit>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.home + std::string("/") + c.mobile);
    // A passing case expects an empty last message, so the message of the case before it has to be
    // dropped first.
    answers->Clear();
    dialog.txtPhoneHome.SetText(QString::fromLatin1(c.home));
    dialog.txtMobile.SetText(QString::fromLatin1(c.mobile));
    dialog.txtPhoneHome.SetLocked(c.homeLocked);
    dialog.txtMobile.SetLocked(c.mobileLocked);
    // An empty expected message means the numbers are good, so the result must be true exactly
    // when the message is empty.
    EXPECT_EQ(dialog.ValidatePhones(), *c.message == 0);
    EXPECT_EQ(lastText(), QString::fromUtf8(c.message));
  }
}

// Two buttons share one name here: the screen's cmdAdd_Click opens the dialog, and the dialog's
// cmdAdd_Click, pressed inside the handler, saves what was typed. The three parts cover a donor
// with an address, a donor without one, and a key that matches no donor.
TEST_F(ReceiptTest, ThePhoneDialogAppendsTheAddressAfterAHashAndAddsOnlyWhatTheDonorLacks) {
  openScreen();
  fillDonation(QStringLiteral("000001"), kOtherDonor);
  answers->OnModal([&](forms::Form& f) {
    auto& d = static_cast<frmKfalaHomeIncomePersonEdit&>(f);
    EXPECT_EQ(d.txtCurAddress.Text(), QStringLiteral("الدقى"));
    // This donor has no mobile stored, so the field is open for typing; a stored number would lock
    // it, as the second part shows.
    EXPECT_FALSE(d.txtMobile.Locked());
    d.txtAddress.SetText(QStringLiteral("شارع النيل"));
    d.txtPhoneHome.SetText(QStringLiteral("0212345678"));
    d.txtMobile.SetText(QStringLiteral("01011112222"));
    d.txtEmail.SetText(QStringLiteral("salwa@example.org"));
    d.cmdAdd_Click();
  });
  screen->cmdAdd_Click();
  EXPECT_EQ(lastText(), QStringLiteral("لقد تمت الاضافة بنجاح"));
  // Person 104 is kOtherDonor. The stored address stays in front, then the hash, then the typed
  // one.
  EXPECT_EQ(text(QStringLiteral("select Address from tblSuppClientDonator where Person_ID=104")),
            QStringLiteral("الدقى#شارع النيل"));
  EXPECT_EQ(text(QStringLiteral("select Email from tblSuppClientDonator where Person_ID=104")),
            QStringLiteral("salwa@example.org"));
  EXPECT_EQ(text(QStringLiteral("select Mobile from tblSuppClientDonator where Person_ID=104")),
            QStringLiteral("01011112222"));
  // The receipt must show the saved values at once, without the donor being chosen again.
  EXPECT_EQ(screen->txtAddress.Text(), QStringLiteral("الدقى#شارع النيل"));
  EXPECT_EQ(screen->txtPhone.Text(), QStringLiteral("0212345678"));

  // A donor with no stored address (Null) gets the new one alone; his known mobile is locked.
  fillDonation(QStringLiteral("000002"), kVoid);
  // The mobile is written straight to the table after the screen has already read this donor, so
  // the screen does not know it yet.
  exec(QStringLiteral("update tblSuppClientDonator set Mobile='01099998888' where Person_ID=103"));
  // Emptying the key first makes the next line a real change of text, so the screen reads the
  // donor again and picks up the new mobile.
  screen->txtPersonID.SetText(QString());
  screen->txtPersonID.SetText(QString::number(kVoid));
  answers->OnModal([&](forms::Form& f) {
    auto& d = static_cast<frmKfalaHomeIncomePersonEdit&>(f);
    EXPECT_TRUE(d.txtMobile.Locked());
    EXPECT_FALSE(d.txtPhoneHome.Locked());
    d.txtAddress.SetText(QStringLiteral("المنصورة"));
    // The quote has to reach the table unchanged; it would end the text early if it were pasted
    // bare into an SQL statement.
    d.txtEmail.SetText(QStringLiteral("x'y@example.org"));
    d.cmdAdd_Click();
  });
  screen->cmdAdd_Click();
  EXPECT_EQ(text(QStringLiteral("select Address from tblSuppClientDonator where Person_ID=103")), QStringLiteral("المنصورة"));
  EXPECT_EQ(text(QStringLiteral("select Email from tblSuppClientDonator where Person_ID=103")),
            QStringLiteral("x'y@example.org"));

  // A donor who is gone: the failure is told and the receipt keeps what it showed.
  answers->OnModal([&](forms::Form& f) {
    auto& d = static_cast<frmKfalaHomeIncomePersonEdit&>(f);
    // The key is swapped after the dialog has opened, so the save finds no row to change and has
    // to report that instead of success.
    d.lngPerson_ID = 9999;
    d.txtAddress.SetText(QStringLiteral("حلوان"));
    d.cmdAdd_Click();
    EXPECT_EQ(lastText(), QStringLiteral("لقد فشلت عملية الحفظ"));
  });
  screen->cmdAdd_Click();
  EXPECT_EQ(screen->txtAddress.Text(), QStringLiteral("المنصورة"));
}

// Stores five receipts covering three type codes: 0 and 1 are listed as donations and 20 as a
// sponsorship. Receipts 5 and 7 share donor and date, so that merged cells can be checked, and the
// numbers have one, two and three digits, so that comparing them as text would give wrong ranges.
class ReceiptSearch : public ReceiptTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, because the inserts and the window below rely on what it
    // prepares.
    ReceiptTest::SetUp();
    const struct {
      const char* code;
      int type;
      long person;
      const char* date;
    } rows[] = {{"5", 0, kDonor, "2026-03-01"},   {"7", 0, kDonor, "2026-03-01"}, {"30", 20, kSponsor, "2026-03-02"},
                {"100", 1, kOtherDonor, "2026-03-02"}, {"15", 0, kOtherDonor, "2026-03-03"}};
    for (const auto& r : rows)
      exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Type, Person_ID, Dest_ID, Trans_Date, BookNo) "
                          "values ('%1', %2, %3, 2, '%4', '1')")
               .arg(QString::fromLatin1(r.code))
               .arg(r.type)
               .arg(r.person)
               .arg(QString::fromLatin1(r.date)));
    // The pointer only refers to the shared window and does not own it; once the window is
    // unloaded it must not be used.
    search = &forms::Form::Instance<FrmKfalaHomeIncomSearch>();
    search->Show();
  }
  // Starts at row 1 to skip the heading, so a search without a hit gives an empty list. A
  // sponsorship numbered 30 reads "30:كفالة".
  QStringList found() const {
    QStringList codes;
    for (int r = 1; r < search->Flex.Rows(); ++r)
      codes << search->Flex.TextMatrix(r, QStringLiteral("Trans_Code")) + QLatin1Char(':') +
                   search->Flex.TextMatrix(r, QStringLiteral("ColTrans_Type"));
    return codes;
  }
  // The search asks no order: the rows come as the database returns them.
  QStringList foundInAnyOrder() const {
    // The sort is by text, which puts 100 before 15 and 15 before 5; expected lists go through
    // sorted() to get the same order.
    QStringList codes = found();
    codes.sort();
    return codes;
  }
  static QStringList sorted(QStringList codes) {
    codes.sort();
    return codes;
  }
  // The grid row that shows the receipt numbered `code`, or 0.
  int rowOf(const QString& code) const {
    // Row 0 is the heading, which leaves 0 free to mean that no row was found.
    for (int r = 1; r < search->Flex.Rows(); ++r)
      if (search->Flex.TextMatrix(r, QStringLiteral("Trans_Code")) == code) return r;
    return 0;
  }
  FrmKfalaHomeIncomSearch* search = nullptr;
};

TEST_F(ReceiptSearch, NumbersCompareAsNumbersAndOneNumberTypedInFromIsSearchedAlone) {
  search->txtEsalNO.SetText(QStringLiteral("15"));
  int key = '5';
  // Releasing a key in the "from" box copies its text to the "to" box, so the search that follows
  // runs from 15 to 15.
  search->txtEsalNO.KeyUp(key, 0);
  EXPECT_EQ(search->txtEsalNOTo.Text(), QStringLiteral("15"));
  search->CmdFind_Click();
  EXPECT_EQ(found(), QStringList{QStringLiteral("15:تبرع")});
  // As numbers, 5 to 30 takes in 5, 7, 15 and 30 and leaves out 100. Compared as text the range
  // would be empty, since "5" sorts after "30".
  search->txtEsalNO.SetText(QStringLiteral("5"));
  search->txtEsalNOTo.SetText(QStringLiteral("30"));
  search->CmdFind_Click();
  EXPECT_EQ(foundInAnyOrder(), sorted({QStringLiteral("5:تبرع"), QStringLiteral("7:تبرع"), QStringLiteral("30:كفالة"),
                                       QStringLiteral("15:تبرع")}));
  // Row 4 is the last of the four receipts found, so its serial number is 4.
  EXPECT_EQ(search->Flex.TextMatrix(4, QStringLiteral("Ser")), QStringLiteral("4"));
  // Two receipts of one donor on one date show one donor cell and one date cell.
  EXPECT_EQ(search->Flex.MergedRowSpan(1, search->Flex.ColIndex(QStringLiteral("Person_Name"))), 2);
}

TEST_F(ReceiptSearch, TheKindBoxesNameAndDateNarrowTheListAndNoRowIsSaidPlainly) {
  // The first box stands for donations and also lets in receipt 100, whose type is 1; the second
  // box leaves only type 20.
  search->chkEradatKfalat0.SetValue(forms::vbChecked);
  search->CmdFind_Click();
  EXPECT_EQ(foundInAnyOrder(), sorted({QStringLiteral("5:تبرع"), QStringLiteral("7:تبرع"), QStringLiteral("100:تبرع"),
                                       QStringLiteral("15:تبرع")}));
  search->chkEradatKfalat0.SetValue(forms::vbUnchecked);
  search->chkEradatKfalat1.SetValue(forms::vbChecked);
  search->CmdFind_Click();
  EXPECT_EQ(found(), QStringList{QStringLiteral("30:كفالة")});
  search->chkEradatKfalat1.SetValue(forms::vbUnchecked);
  // The name alone fits receipts 100 and 15, both of kOtherDonor; the date, 3 March, leaves only
  // 15. The blank after the name must not spoil the match.
  search->TxtPersonName.SetText(QStringLiteral("احمد "));
  search->DTPick.SetValue(QDate(2026, 3, 3));
  search->CmdFind_Click();
  EXPECT_EQ(found(), QStringList{QStringLiteral("15:تبرع")});
  search->TxtPersonName.SetText(QStringLiteral("O'Brien"));
  // Drops earlier messages, so the one read below can only come from this search.
  answers->Clear();
  search->CmdFind_Click();
  EXPECT_EQ(found(), QStringList());
  EXPECT_EQ(lastText(), QStringLiteral("عفوا لا توجد بيانات للعرض"));
  EXPECT_FALSE(answers->Last().rightToLeft());
}

TEST_F(ReceiptSearch, MovingOntoARowShowsThatReceiptOnTheReceiptScreen) {
  search->CmdFind_Click();
  // Changing the current row is enough to open the receipt; no click or key is sent.
  search->Flex.SetRow(rowOf(QStringLiteral("30")));
  // Find only looks for an open window and gives null when there is none, so it proves that the
  // search opened the receipt screen itself.
  auto* receipt = forms::Form::Find<frmKfalaHomeIncome>();
  ASSERT_NE(receipt, nullptr);
  EXPECT_EQ(receipt->txtMoneyDeliveryCode.Text(), QStringLiteral("30"));
  EXPECT_TRUE(receipt->OptIncomeType1.Value());
  search->Flex.SetRow(rowOf(QStringLiteral("100")));  // a department income shows as a donation
  EXPECT_EQ(receipt->txtMoneyDeliveryCode.Text(), QStringLiteral("100"));
  EXPECT_TRUE(receipt->OptIncomeType0.Value());
  // Closing the receipt screen closes the search.
  receipt->Unload();
  // The window is looked up again because the fixture's search pointer is no longer valid here.
  EXPECT_EQ(forms::Form::Find<FrmKfalaHomeIncomSearch>(), nullptr);
}

}  // namespace
