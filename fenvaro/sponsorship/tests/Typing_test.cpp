// The receipt screen typed as a clerk types on an Arabic keyboard: letters come with their
// code points as key codes or with none, digits are Arabic-Indic, Ctrl+V is Ctrl+ر and the
// access keys are Arabic letters.
#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <map>

#include "ReceiptFixture.h"
#include "forms/Keyboard.h"
#include "forms/Printing.h"

namespace {

using forms::keyboard::LetterCodes;
using forms::keyboard::PressFocused;
using forms::keyboard::TypeArabic;

class ReceiptTyping : public ReceiptTest {
 protected:
  // A new receipt of the home's user, the window active, the focus in its first box.
  void openNew() {
    QCoreApplication::processEvents();  // a window closed before is gone
    login(kHome, 1, kReceiver);
    openScreen();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen->Window()));
    ASSERT_EQ(screen->TxtModFlag.Text(), QStringLiteral("N"));
  }
  forms::Control* focused() const {
    for (forms::Control* c : screen->Controls())
      if (c->HasFocus() && c->Kind() != forms::ControlKind::Frame) return c;
    return nullptr;
  }
  QString focusName() const { return focused() ? focused()->Name() : QStringLiteral("(none)"); }
};

TEST_F(ReceiptTyping, EachBoxHoldsWhatEachArabicKeyMeansAndTabAlwaysLeavesIt) {
  struct Case {
    const char* box;
    const char* keys;      // typed as the Arabic layout delivers them
    LetterCodes codes;
    const char* holds;     // what the box holds afterwards
  } const cases[] = {
      {"txtMoneyDeliveryCode", "٣ط٥", LetterCodes::CodePoints, "35"},
      {"txtMoneyDeliveryCode", "٣ط٥", LetterCodes::None, "35"},
      {"txtBookNo", "١٢", LetterCodes::None, "12"},
      {"txtMoneyAmount", "١٥٠٫٧٥", LetterCodes::CodePoints, "150.75"},
      {"txtMoneyAmount", "١٬٥٠٠", LetterCodes::None, "1,500"},
      // A letter among digits stays, so that the amount is refused whole, never read as 13.
      {"txtMoneyAmount", "1ث3", LetterCodes::CodePoints, "1ث3"},
      {"txtDonatorName", "أحمد إمام", LetterCodes::CodePoints, "احمد امام"},
      {"txtDonatorName", "آمال", LetterCodes::None, "امال"},
      // Notes are kept as typed, their digits too.
      {"txtNotes", "شقة ٣-ب", LetterCodes::None, "شقة ٣-ب"},
  };
  // Where Tab goes from each box: on along its row, right to left.
  const std::map<QString, QString> next = {{"txtMoneyDeliveryCode", "txtBookNo"},
                                           {"txtBookNo", "chkSk"},
                                           {"txtMoneyAmount", "DCombCurrency"},
                                           {"txtDonatorName", "DCombDonatorName"},
                                           {"txtNotes", "chkPrint"}};
  openNew();
  for (const Case& c : cases) {
    auto* box = static_cast<forms::TextBox*>(screen->ControlByName(QString::fromUtf8(c.box)));
    ASSERT_NE(box, nullptr) << c.box;
    box->SetText(QString());
    box->SetFocus();
    TypeArabic(QString::fromUtf8(c.keys), c.codes);
    EXPECT_EQ(box->Text().toStdString(), c.holds) << c.box << " " << c.keys;
    PressFocused(Qt::Key_Tab);
    EXPECT_FALSE(box->HasFocus()) << "Tab left " << c.box;
    const QString expected = next.at(QString::fromUtf8(c.box));
    if (!expected.isEmpty() && expected != "DCombDonatorName") {
      EXPECT_EQ(focusName().toStdString(), expected.toStdString()) << "Tab from " << c.box;
    }
  }
}

TEST_F(ReceiptTyping, TabFromTheReceiptNumberRunsItsLeavingAndFillsTheBook) {
  openNew();
  EXPECT_TRUE(screen->txtMoneyDeliveryCode.HasFocus()) << focusName().toStdString();
  TypeArabic(QStringLiteral("٠٠٠٠٥١"), LetterCodes::None);
  PressFocused(Qt::Key_Tab);
  EXPECT_EQ(screen->txtMoneyDeliveryCode.Text(), QStringLiteral("000051"));
  EXPECT_EQ(screen->txtBookNo.Text(), QStringLiteral("2"));
  EXPECT_TRUE(screen->txtBookNo.HasFocus());
}

TEST_F(ReceiptTyping, CtrlVOfTheArabicLayoutPastesThroughTheBoxsFilter) {
  openNew();
  struct Case {
    const char* box;
    const char* clipboard;
    const char* holds;
  } const cases[] = {
      {"txtMoneyDeliveryCode", "رقم ٠٠٠٠٤٢", "000042"},
      {"txtMoneyAmount", "٢٬٧٥٠٫٥", "2,750.5"},
      {"txtDonatorName", "أحمد \"علي\"", "احمد علي"},
  };
  for (const Case& c : cases) {
    auto* box = static_cast<forms::TextBox*>(screen->ControlByName(QString::fromUtf8(c.box)));
    box->SetText(QString());
    box->SetFocus();
    QApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
    PressFocused(0x0631, Qt::ControlModifier, QStringLiteral("ر"));  // Ctrl+V on the Arabic layout
    EXPECT_EQ(box->Text().toStdString(), c.holds) << c.box;
  }
}

TEST_F(ReceiptTyping, AltAndAnArabicAccessKeyPressesTheButtonShownWithoutItsMark) {
  openNew();
  EXPECT_EQ(screen->cmdSave.button()->text(), QStringLiteral("حفظ"));
  EXPECT_EQ(screen->CmdUndo.button()->text(), QStringLiteral("تراجع"));
  // Alt+ح saves: the empty receipt is refused by its first check.
  screen->txtMoneyDeliveryCode.SetFocus();
  answers->Clear();
  PressFocused(0, Qt::AltModifier, QStringLiteral("ح"));
  ASSERT_FALSE(answers->Empty());
  EXPECT_EQ(answers->Last().text.toStdString(), "يرجى تحديد رقم الدفتر");
  // Alt+ر is "تراجع", and Alt+ج never is: it is "جديد" alone.
  answers->Clear();
  screen->txtMoneyDeliveryCode.SetFocus();
  PressFocused(0x062C, Qt::AltModifier, QStringLiteral("ج"));
  EXPECT_TRUE(screen->cmdSave.button()->isEnabled()) << "new is disabled while a receipt is entered";
  PressFocused(0x0631, Qt::AltModifier, QStringLiteral("ر"));
  EXPECT_TRUE(screen->cmdNew.button()->isEnabled());
  EXPECT_FALSE(screen->cmdSave.button()->isEnabled());
  PressFocused(0x062C, Qt::AltModifier, QStringLiteral("ج"));
  EXPECT_EQ(screen->TxtModFlag.Text(), QStringLiteral("N"));
}

TEST_F(ReceiptTyping, EscClosesAnUntouchedReceiptAtOnceAndAsksOnceForOneWithTyping) {
  const QString question = QStringLiteral("هل تريد حفظ التغييرات؟");
  openNew();
  screen->txtMoneyDeliveryCode.SetFocus();
  PressFocused(Qt::Key_Escape);
  EXPECT_EQ(forms::Form::Find<fenvaro::sponsorship::frmKfalaHomeIncome>(), nullptr);
  EXPECT_TRUE(answers->Empty());

  // Walking through the boxes by Tab types nothing: leaving the receipt number with none
  // proposed (the home's first receipt) leaves its book empty, and Esc asks nothing.
  openNew();
  ASSERT_TRUE(screen->txtMoneyDeliveryCode.Text().isEmpty());
  screen->txtMoneyDeliveryCode.SetFocus();
  for (int i = 0; i < 3; ++i) PressFocused(Qt::Key_Tab);
  EXPECT_TRUE(screen->txtBookNo.Text().isEmpty());
  PressFocused(Qt::Key_Escape);
  EXPECT_EQ(forms::Form::Find<fenvaro::sponsorship::frmKfalaHomeIncome>(), nullptr);
  EXPECT_TRUE(answers->Empty());

  struct Case {
    const char* how;
    forms::MsgBoxResult answer;
    bool closed;
  } const cases[] = {{"cancel keeps the window and the typing", forms::vbCancel, false},
                     {"no drops the typing", forms::vbNo, true}};
  for (const Case& c : cases) {
    openNew();
    screen->txtMoneyDeliveryCode.SetFocus();
    TypeArabic(QStringLiteral("٤٢"));
    answers->Clear();
    answers->Answer(c.answer);
    PressFocused(Qt::Key_Escape);
    ASSERT_EQ(answers->Messages().size(), 1u) << c.how;
    EXPECT_EQ(answers->Last().text, question);
    EXPECT_EQ(answers->Last().buttons, forms::vbYesNoCancel);
    EXPECT_EQ(forms::Form::Find<fenvaro::sponsorship::frmKfalaHomeIncome>() == nullptr, c.closed) << c.how;
    if (!c.closed) {
      EXPECT_EQ(screen->txtMoneyDeliveryCode.Text(), QStringLiteral("42"));
      screen->TxtModFlag.SetText(QStringLiteral("R"));
      screen->Unload();
    }
  }
  openNew();
  screen->txtMoneyDeliveryCode.SetFocus();
  TypeArabic(QStringLiteral("٤٢"));
  // The window's close box asks the same, once.
  answers->Clear();
  answers->Answer(forms::vbNo);
  screen->Window()->close();
  EXPECT_EQ(answers->Messages().size(), 1u);
  EXPECT_EQ(forms::Form::Find<fenvaro::sponsorship::frmKfalaHomeIncome>(), nullptr);
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders")), 0);
}

TEST_F(ReceiptTyping, YesSavesBeforeClosingAndARefusedSaveKeepsTheWindow) {
  QTemporaryDir printed;
  forms::Printer::SetTestPrinters({QStringLiteral("EPSON LX-350")}, printed.path());
  openNew();
  fillDonation(QStringLiteral("000007"));
  answers->Clear();
  answers->Answer(forms::vbYes);
  screen->Window()->close();
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Code='000007'")), 1);
  EXPECT_EQ(forms::Form::Find<fenvaro::sponsorship::frmKfalaHomeIncome>(), nullptr);

  openNew();
  screen->txtMoneyDeliveryCode.SetFocus();
  TypeArabic(QStringLiteral("٩"));  // a receipt the checks refuse
  answers->Clear();
  answers->Answer(forms::vbYes);
  PressFocused(Qt::Key_Escape);
  EXPECT_NE(forms::Form::Find<fenvaro::sponsorship::frmKfalaHomeIncome>(), nullptr);
  EXPECT_EQ(screen->txtMoneyDeliveryCode.Text(), QStringLiteral("9"));
}

TEST_F(ReceiptTyping, ASponsorIsPickedByDownAndEnterAndTheTypingGoesOnInTheAmount) {
  openNew();
  screen->OptIncomeType1.SetValue(true);
  screen->txtDonatorName.SetFocus();
  TypeArabic(QStringLiteral("عاد"), LetterCodes::CodePoints);
  ASSERT_EQ(screen->DCombDonatorName.ListCount(), 1);
  PressFocused(Qt::Key_Down);
  PressFocused(Qt::Key_Return);
  EXPECT_EQ(screen->txtPersonID.Text(), QString::number(kSponsor));
  EXPECT_TRUE(screen->txtMoneyAmount.HasFocus()) << focusName().toStdString();
  // Digits as the X server delivers an Arabic keyboard's: the Latin digit's key, the
  // Arabic-Indic digit as text.
  for (auto [key, text] : {std::pair{Qt::Key_1, "١"}, {Qt::Key_5, "٥"}, {Qt::Key_0, "٠"}})
    PressFocused(key, Qt::NoModifier, QString::fromUtf8(text));
  EXPECT_EQ(screen->txtMoneyAmount.Text(), QStringLiteral("150"));
}

TEST_F(ReceiptTyping, TheDonorIsFoundFromArabicLettersAndPickedByDownAndEnter) {
  // Two donors of one name, told apart by their codes.
  exec(QStringLiteral("insert into tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator, KfalaValue, DepID) "
                      "values (105, '2001', N'محمد على', 1, null, 2), (106, '2002', N'محمد على', 1, null, 2)"));
  const QString home = text(QStringLiteral("select Dep_Name from tblDepartment where Dep_ID=2"));
  for (LetterCodes codes : {LetterCodes::CodePoints, LetterCodes::None}) {
    openNew();
    screen->txtDonatorName.SetFocus();
    TypeArabic(QStringLiteral("محمد ع"), codes);
    ASSERT_TRUE(screen->DCombDonatorName.Visible());
    ASSERT_EQ(screen->DCombDonatorName.ListCount(), 3);  // محمد عبد الرحمن, محمد على twice
    EXPECT_EQ(screen->DCombDonatorName.ListRowText(1), QStringLiteral("محمد على - 2001 - ") + home);
    EXPECT_EQ(screen->DCombDonatorName.ListRowText(2), QStringLiteral("محمد على - 2002 - ") + home);
    const int top = screen->framControls.widget()->mapTo(screen->Window(), QPoint()).y();
    PressFocused(Qt::Key_Down);
    EXPECT_TRUE(screen->DCombDonatorName.HasFocus());
    EXPECT_EQ(screen->DCombDonatorName.BoundText(), QString::number(kDonor)) << "the first row is marked";
    PressFocused(Qt::Key_Down);
    EXPECT_TRUE(screen->DCombDonatorName.HasFocus()) << "walking the list chose no one yet";
    PressFocused(Qt::Key_Return);
    EXPECT_EQ(screen->txtDonatorName.Text(), QStringLiteral("محمد على"));
    EXPECT_EQ(screen->txtPersonID.Text(), QStringLiteral("105"));
    EXPECT_FALSE(screen->DCombDonatorName.Visible());
    EXPECT_TRUE(screen->txtMoneyAmount.HasFocus()) << focusName().toStdString();
    EXPECT_EQ(screen->framControls.widget()->mapTo(screen->Window(), QPoint()).y(), top) << "the window kept still";
    // Esc in the list returns to the name box; the window stays.
    screen->txtDonatorName.SetText(QString());
    screen->txtDonatorName.SetFocus();
    TypeArabic(QStringLiteral("س"), codes);
    PressFocused(Qt::Key_Down);
    ASSERT_TRUE(screen->DCombDonatorName.HasFocus());
    answers->Clear();
    answers->Answer(forms::vbNo);
    PressFocused(Qt::Key_Escape);
    EXPECT_TRUE(screen->txtDonatorName.HasFocus());
    EXPECT_NE(forms::Form::Find<fenvaro::sponsorship::frmKfalaHomeIncome>(), nullptr);
    EXPECT_TRUE(answers->Empty());
    screen->TxtModFlag.SetText(QStringLiteral("R"));
    screen->Unload();
  }
}

// Tab walks the receipt as it reads, right to left and row by row, through every box the
// clerk fills (the notes too) and then the commands, and Shift+Tab walks the same stops back.
TEST_F(ReceiptTyping, TabWalksTheReceiptAsItReadsAndShiftTabWalksItBack) {
  const QStringList round = {
      "txtMoneyDeliveryCode", "txtBookNo", "chkSk", "chkVisit", "txtDonatorName", "cmdDonatorName", "txtMoneyAmount",
      "DCombCurrency", "DCombDonationAim", "cmbDonationType", "cmbDonCat", "DCombReciever", "DCombDeptManager",
      "dcCaller_ID", "DCKnownReading", "txtPhone", "txtMobile", "txtAddress", "cmdAdd", "txtNotes", "chkPrint",
      "chkDelEsal", "cmdSave", "CmdUndo", "cmdExit", "CmdFind", "cmdPreview", "CmdUpdate", "OptIncomeType0", "DTPick"};
  openNew();
  ASSERT_EQ(focusName(), round.front());
  for (const bool forward : {true, false}) {
    QStringList walked;
    for (qsizetype i = 0; i < round.size(); ++i) {
      walked << focusName();
      PressFocused(forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
    }
    EXPECT_EQ(focusName(), round.front()) << (forward ? "Tab" : "Shift+Tab") << " comes round";
    if (!forward) std::reverse(walked.begin() + 1, walked.end());
    EXPECT_EQ(walked.join(", ").toStdString(), round.join(", ").toStdString()) << (forward ? "Tab" : "Shift+Tab");
  }
}

// The list of names under the donor's box reads as part of the box: Tab from it goes on
// where Tab from the box goes (the "..." beside it), Shift+Tab back to the box; Enter, in the
// box or on a row of the list, goes on to the next box, the amount.
TEST_F(ReceiptTyping, TheDonorListReadsAsPartOfItsBox) {
  openNew();
  screen->txtDonatorName.SetFocus();
  PressFocused(Qt::Key_Return);
  EXPECT_TRUE(screen->txtMoneyAmount.HasFocus()) << "Enter in the box: " << focusName().toStdString();
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* goesTo;
  } const cases[] = {{Qt::Key_Tab, Qt::NoModifier, "cmdDonatorName"},
                     {Qt::Key_Backtab, Qt::ShiftModifier, "txtDonatorName"},
                     {Qt::Key_Return, Qt::NoModifier, "txtMoneyAmount"}};
  for (const Case& c : cases) {
    screen->txtDonatorName.SetText(QString());
    screen->txtDonatorName.SetFocus();
    TypeArabic(QStringLiteral("م"), LetterCodes::CodePoints);
    ASSERT_TRUE(screen->DCombDonatorName.Visible());
    PressFocused(Qt::Key_Down);
    ASSERT_TRUE(screen->DCombDonatorName.HasFocus());
    PressFocused(c.key, c.modifiers);
    EXPECT_EQ(focusName().toStdString(), c.goesTo) << "from the list";
    EXPECT_FALSE(screen->DCombDonatorName.Visible());
  }
}

}  // namespace
