// Money-gathering receipts: the checks in order, one receipt number per licence, the
// receipt written through the view, cheque data gone with a change to cash, the amount's
// words and the look-ups that follow a choice.
#include "AmountInWords.h"
#include "IncomesFixture.h"
#include "frmMoneyGathering.h"
#include "frmMoneyLicense.h"

using fenvaro::incomes::frmMoneyGathering;

namespace {

const QString kSavedMoneyGathering = QStringLiteral("لقد تمت عملية الحفظ بنجاح");
const QString kTakenMoneyGathering = QStringLiteral("عفوا لقد سبق تسجيل رقم الإيصال لنفس رقم الترخيص");

// Adds two licences with different numbers and periods, so that a test can use one receipt number
// under both and tell whose dates are shown.
class MoneyGathering : public IncomesTest {
 protected:
  void SetUp() override {
    IncomesTest::SetUp();
    exec(QStringLiteral("insert into tblMoneyLicense (Lic_ID, Lic_Code, Lic_Date_From, Lic_Date_To, Notes) values "
                        "(1, '5', '2026-01-01', '2026-06-30', ''), (2, '6', '2026-02-01', '2026-12-31', '')"));
  }
  // Fills a cash receipt ready to be saved and leaves the saving to the caller. The licence is
  // given by its key, not its number: key 1 is licence 5. The window is reused when it is already
  // open, so a reference from an earlier call still shows the same receipt.
  frmMoneyGathering& fill(const QString& license, const QString& number) {
    auto& f = open<frmMoneyGathering>();
    if (f.TxtModFlag.Text() != QLatin1String("N")) f.cmdNew_Click();
    f.DCombLicenseCode.SetBoundText(license);
    f.txtDocumentCode.SetText(number);
    f.DCombDonatorName.SetBoundText(QStringLiteral("1"));
    f.txtMoneyAmount.SetText(QStringLiteral("500"));
    f.DCombCurrency.SetBoundText(QStringLiteral("1"));
    f.DCombDonationAim.SetBoundText(QStringLiteral("1"));
    f.DCombReciever.SetBoundText(QStringLiteral("4"));
    return f;
  }
};

// Walks one cheque receipt from empty to saved, each step mending what the last message named.
// Boxes with a wrong value are emptied as well as refused, while a missing value or choice just
// brings its message. The cheque fields are checked between the amount and the donation aim.
TEST_F(MoneyGathering, TheChecksComeInOrderForACheque) {
  auto& f = open<frmMoneyGathering>();
  ASSERT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
  // The field emptied names the box that must be blank after the refusal, or is null where nothing
  // was typed wrongly.
  struct Step {
    std::function<void()> fill;
    QString message;
    forms::Control* emptied;
  } steps[] = {
      {[] {}, QStringLiteral("يرجى اختيار رقم ترخيص جمع المال"), nullptr},
      {[&] { f.DCombLicenseCode.SetBoundText(QStringLiteral("1")); }, QStringLiteral("يرجى ادخال رقم ايصال التبرع"), nullptr},
      {[&] { f.txtDocumentCode.SetText(QStringLiteral("1x")); }, QStringLiteral("يرجى ادخال رقم ايصال التبرع بقيمة عددية"),
       &f.txtDocumentCode},
      {[&] { f.txtDocumentCode.SetText(QStringLiteral("9")); }, QStringLiteral("يرجى اختيار اسم المتبرع"), nullptr},
      {[&] { f.DCombDonatorName.SetBoundText(QStringLiteral("1")); }, QStringLiteral("يرجى ادخال قيمة مبلغ التبرع"), nullptr},
      {[&] { f.txtMoneyAmount.SetText(QStringLiteral("12,50")); }, QStringLiteral("يرجى ادخال قيمة مبلغ التبرع بقيمة عددية"),
       &f.txtMoneyAmount},
      {[&] {
         // A comma has to stand before three digits: 12,50 was refused in the step before, and
         // 12,500 is read as 12500.
         f.txtMoneyAmount.SetText(QStringLiteral("12,500"));
         f.OptCheq.SetValue(true);
       },
       QStringLiteral("يرجى ادخال رقم شيك التبرع"), nullptr},
      {[&] { f.txtCheqNumber.SetText(QStringLiteral("A1")); }, QStringLiteral("يرجى ادخال رقم شيك التبرع بقيمة عددية"),
       &f.txtCheqNumber},
      {[&] { f.txtCheqNumber.SetText(QStringLiteral("0044")); }, QStringLiteral("يرجى ادخال اسم البنك"), nullptr},
      {[&] { f.txtBankName.SetText(QStringLiteral("12")); }, QStringLiteral("يرجى ادخال اسم البنك بقيمة حرفية"), &f.txtBankName},
      {[&] { f.txtBankName.SetText(QStringLiteral("بنك القاهرة")); }, QStringLiteral("يرجى ادخال اسم فرع البنك"), nullptr},
      {[&] { f.txtBankBranch.SetText(QStringLiteral("3")); }, QStringLiteral("يرجى ادخال اسم فرع البنك بقيمة حرفية"),
       &f.txtBankBranch},
      {[&] { f.txtBankBranch.SetText(QStringLiteral("المعادي")); }, QStringLiteral("يرجى اختيار هدف التبرع"), nullptr},
      {[&] { f.DCombDonationAim.SetBoundText(QStringLiteral("1")); }, QStringLiteral("يرجى اختيار اسم مستلم التبرع"), nullptr},
      {[&] { f.DCombReciever.SetBoundText(QStringLiteral("4")); }, kSavedMoneyGathering, nullptr},
  };
  for (const Step& s : steps) {
    s.fill();
    f.cmdSave_Click();
    EXPECT_EQ(lastText(), s.message);
    if (s.emptied) {
      // The cast holds because the controls named in the steps are text boxes; a step that named
      // another kind of control would break it.
      EXPECT_TRUE(static_cast<forms::TextBox*>(s.emptied)->Text().isEmpty()) << s.message.toStdString();
    }
  }
  // Read through the view, which joins the header with its lines. The cheque number typed as 0044
  // is stored as 44, and the destination 2, which no step entered, is the department of receiver
  // 4.
  EXPECT_EQ(count(QStringLiteral("VWTransactions where Trans_Type=4 and Payment_Type_ID=2 and Cheq_No='44' and "
                                 "Bank_Name=N'بنك القاهرة' and Bank_Branch=N'المعادي' and Donation_Money=12500 and "
                                 "MoneyGat_License_ID=1 and Trans_Code='9' and Dest_ID=2 and Dest_Employee_ID=4")),
            1);
}

// The number is compared by its value and within one licence: 010 clashes with 10 under licence 1,
// while 10 is accepted under licence 2. A receipt edited under its own number does not clash with
// itself.
TEST_F(MoneyGathering, AReceiptNumberIsUsedOncePerLicense) {
  auto& f = fill(QStringLiteral("1"), QStringLiteral("10"));
  f.cmdSave_Click();
  ASSERT_EQ(lastText(), kSavedMoneyGathering);
  // The new receipt shows its key: edited and saved again under its own number.
  EXPECT_NE(f.TxtID.Text().toLong(), 0);
  // The edit works on the receipt just saved without looking it up again, which needs its key to
  // be on screen.
  f.CmdEdit_Click();
  f.txtNotes.SetText(QStringLiteral("مراجعة"));
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), kSavedMoneyGathering);

  fill(QStringLiteral("1"), QStringLiteral("010")).cmdSave_Click();
  EXPECT_EQ(lastText(), kTakenMoneyGathering);
  // The call above filled the same window that f refers to, so the emptied number can be read
  // here.
  EXPECT_TRUE(f.txtDocumentCode.Text().isEmpty());
  fill(QStringLiteral("2"), QStringLiteral("10")).cmdSave_Click();
  EXPECT_EQ(lastText(), kSavedMoneyGathering);
  // Three saves went through, but one was an edit, so there are two receipts with one money line
  // and one receiver each; the refused one left no rows.
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=4")), 2);
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney")), 2);
  EXPECT_EQ(count(QStringLiteral("tblDetailsDest")), 2);
}

// Starts from a stored cheque so that the columns really hold values to be cleared; a receipt that
// was cash from the start would pass without proving anything.
TEST_F(MoneyGathering, AChequeReceiptChangedToCashKeepsNoChequeData) {
  auto& f = fill(QStringLiteral("1"), QStringLiteral("3"));
  f.OptCheq.SetValue(true);
  f.txtCheqNumber.SetText(QStringLiteral("88"));
  f.txtBankName.SetText(QStringLiteral("بنك القاهرة"));
  f.txtBankBranch.SetText(QStringLiteral("المعادي"));
  f.cmdSave_Click();
  ASSERT_EQ(lastText(), kSavedMoneyGathering);
  f.CmdEdit_Click();
  f.OptCash.SetValue(true);
  // The boxes are emptied and locked as soon as cash is chosen, before the save.
  EXPECT_TRUE(f.txtCheqNumber.Text().isEmpty());
  EXPECT_FALSE(f.FrameCheqInfo.Enabled());
  f.cmdSave_Click();
  ASSERT_EQ(lastText(), kSavedMoneyGathering);
  // The columns must be null, not empty text, and the date on the cheque goes with the rest.
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney where Payment_Type_ID=1 and Cheq_No is null and Bank_Name is null and "
                                 "Bank_Branch is null and Earn_Date is null")),
            1);
}

// The words and the stored value must both take 12,500 as twelve thousand five hundred; reading
// that stopped at the comma would give 12.
TEST_F(MoneyGathering, TheAmountIsReadWholeForItsWordsAndItsValue) {
  auto& f = fill(QStringLiteral("1"), QStringLiteral("4"));
  f.txtMoneyAmount.SetText(QStringLiteral("12,500"));
  const QString words = *fenvaro::core::AmountInWords::Words(QStringLiteral("12500"));
  // The words are followed by a space and the name of the chosen currency, and they appear from
  // the change of the amount alone.
  EXPECT_EQ(f.txtNumToAlpha.Text(), words + QStringLiteral(" ") + f.DCombCurrency.Text());
  // An emptied amount takes its words with it, so no words of an older amount stay on screen.
  f.txtMoneyAmount.SetText(QString());
  EXPECT_TRUE(f.txtNumToAlpha.Text().isEmpty());
  f.txtMoneyAmount.SetText(QStringLiteral("12,500"));
  f.cmdSave_Click();
  EXPECT_EQ(scalar(QStringLiteral("select Donation_Money from tblTransDetailsMoney")).toString(), QStringLiteral("12500"));
}

// Checks the look-ups in both directions: a code typed in full picks the donor, and a donor picked
// from the list fills in the code. An unfinished code is left as typed, or the user could not go
// on to its second digit.
TEST_F(MoneyGathering, ChoicesBringTheirCodesPeriodsAndManagers) {
  auto& f = open<frmMoneyGathering>();
  f.txtDonatorCode.SetText(QStringLiteral("1"));  // the first digit of 12 matches nobody yet
  f.txtDonatorCode_KeyUp();
  EXPECT_EQ(f.txtDonatorCode.Text(), QStringLiteral("1"));
  f.txtDonatorCode.SetText(QStringLiteral("12"));
  f.txtDonatorCode_KeyUp();
  EXPECT_EQ(f.DCombDonatorName.BoundText(), QStringLiteral("2"));
  f.DCombDonatorName.SetBoundText(QStringLiteral("4"));
  EXPECT_EQ(f.txtDonatorCode.Text(), QStringLiteral("13"));

  // Licence 2 begins in February and ends in December, so neither date can be mistaken for one of
  // licence 1.
  f.DCombLicenseCode.SetBoundText(QStringLiteral("2"));
  EXPECT_EQ(f.DTPickFrom.Value(), QDate(2026, 2, 1));
  EXPECT_EQ(f.DTPickTo.Value(), QDate(2026, 12, 31));

  f.DCombReciever.SetBoundText(QStringLiteral("4"));  // an employee of the home
  EXPECT_EQ(f.txtDestID.Text(), QStringLiteral("2"));
  // The managers offered are those of the receiver's department: employee 3 for department 2, and
  // not employee 1, who manages another.
  ASSERT_EQ(f.DCombDeptManager.ListCount(), 1);
  EXPECT_EQ(f.DCombDeptManager.ListKey(0), QStringLiteral("3"));
  f.DCombReciever.SetBoundText(QStringLiteral("5"));  // a department without a manager
  // The list is emptied when the department has no manager, so the one offered before cannot be
  // chosen by mistake.
  EXPECT_EQ(f.DCombDeptManager.ListCount(), 0);
}

// A licence added while the screen is open (on its "..." button's screen, or another
// workstation) can be chosen once the user comes back to the screen, the first time as every
// later one.
TEST_F(MoneyGathering, ComingBackToTheScreenReadsTheListsAgain) {
  auto& f = open<frmMoneyGathering>();
  const auto hasLicense = [&f](const QString& key) {
    for (int i = 0; i < f.DCombLicenseCode.ListCount(); ++i)
      if (f.DCombLicenseCode.ListKey(i) == key) return true;
    return false;
  };
  // Shows that the licence is not in the list beforehand, so finding it later is due to the
  // reading on return.
  ASSERT_FALSE(hasLicense(QStringLiteral("3")));
  auto& other = open<fenvaro::incomes::frmMoneyLicense>();
  // Two rounds, because a screen that read its lists again just the first time would pass with
  // one.
  for (const QString& key : {QStringLiteral("3"), QStringLiteral("4")}) {
    // The key is written twice for the number, so key 3 becomes licence 33 and key 4 licence 44.
    exec(QStringLiteral("insert into tblMoneyLicense (Lic_ID, Lic_Code, Lic_Date_From, Lic_Date_To, Notes) values "
                        "(%1, '%1%1', '2026-01-01', '2026-06-30', '')").arg(key));
    // The other window comes to the front first, so that bringing this one back is a real return
    // and not a call on a screen already in front.
    other.BringToFront();
    f.BringToFront();
    EXPECT_TRUE(hasLicense(key)) << "licence " << key.toStdString();
  }
}

}  // namespace
