// Keys as an Arabic keyboard layout delivers them: a letter comes with its code point as
// key code, or with none at all, and its text; Ctrl and a letter key types an Arabic
// letter, not the Latin one Qt's edit keys know.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/DTPicker.h"
#include "forms/DataCombo.h"
#include "forms/FlexGrid.h"
#include "forms/Form.h"
#include "forms/Keyboard.h"
#include "forms/ListCombo.h"
#include "forms/TestAnswerer.h"

using namespace forms;

namespace {

// Two boxes: one whose KeyPress lets only digits through (Arabic-Indic digits become
// 0-9), one that takes everything; buttons with access keys.
class frmKeys : public Form {
 public:
  frmKeys() : Form("frmKeys") {
    Arrange("txtCode\ntxtName\ntxtNotes\n> cmdSave cmdNew cmdUndo cmdPrint");
    txtCode.KeyPress += [](int& k) {
      if (k >= 0x0660 && k <= 0x0669) k = '0' + (k - 0x0660);
      if (k >= 0x20 && (k < '0' || k > '9')) k = 0;
    };
    txtNotes.KeyPress += [](int& k) {
      if (k == 0x0623) k = 0x0627;  // أ written as ا
    };
    for (TextBox* box : {&txtCode, &txtName}) {
      box->KeyDown += [this, box](int& code, int shift) { downs.push_back({box->Name(), code, shift}); };
      box->KeyUp += [this, box](int& code, int) { ups.push_back({box->Name(), code, 0}); };
    }
    cmdSave.Click += [this] { ++saves; };
    cmdNew.Click += [this] { ++news; };
    cmdUndo.Click += [this] { ++undos; };
  }
  TextBox txtCode{*this, "txtCode"};
  TextBox txtName{*this, "txtName"};
  TextBox txtNotes{*this, "txtNotes", true};
  CommandButton cmdSave{*this, "cmdSave", "&حفظ"};
  CommandButton cmdNew{*this, "cmdNew", "&جديد"};
  CommandButton cmdUndo{*this, "cmdUndo", "ترا&جع"};
  CommandButton cmdPrint{*this, "cmdPrint", "طباعة && حفظ"};
  struct Seen {
    QString box;
    int code;
    int shift;
  };
  std::vector<Seen> downs, ups;
  int saves = 0, news = 0, undos = 0;
};

class Keys : public ::testing::Test {
 protected:
  void SetUp() override {
    f.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  }
  void TearDown() override { Form::UnloadAll(); }
  TestAnswerer answerer;
  frmKeys f;
};

TEST_F(Keys, ArabicLettersRaiseKeyDownAndKeyUpWhateverKeyCodeTheLayoutGives) {
  constexpr char16_t kTah = 0x0637;
  struct Case {
    const char* what;
    int qtKey;  // as the layout delivers it
  } const cases[] = {{"with its code point", kTah}, {"with no key code", 0}};
  for (const Case& c : cases) {
    f.downs.clear();
    f.ups.clear();
    f.txtName.SetText({});
    f.txtName.SetFocus();
    keyboard::Send(f.txtName, c.qtKey, Qt::NoModifier, QString(QChar(kTah)));
    EXPECT_EQ(f.txtName.Text(), QString(QChar(kTah))) << c.what;
    ASSERT_EQ(f.downs.size(), 1u) << c.what;
    ASSERT_EQ(f.ups.size(), 1u) << c.what;
    EXPECT_EQ(f.downs[0].code, kTah) << c.what;
    EXPECT_EQ(f.ups[0].code, kTah) << c.what;
  }
}

TEST_F(Keys, PunctuationKeysDoNotReadAsArrowsOrDelete) {
  // "(" is 40 (the down arrow) and "." 46 (Delete) as character numbers.
  struct Case {
    int qtKey;
    const char* text;
    int code;
  } const cases[] = {{Qt::Key_ParenLeft, "(", 255}, {Qt::Key_Period, ".", 190}, {Qt::Key_Minus, "-", 189},
                     {Qt::Key_Comma, ",", 188},     {0, "\u066B", 0x066B},       {0x0663, "\u0663", 0x0663}};
  for (const Case& c : cases) {
    f.downs.clear();
    f.txtName.SetFocus();
    keyboard::Send(f.txtName, c.qtKey, Qt::NoModifier, QString::fromUtf8(c.text));
    ASSERT_EQ(f.downs.size(), 1u) << c.text;
    EXPECT_EQ(f.downs[0].code, c.code) << c.text;
  }
}

TEST_F(Keys, TabLeavesABoxWhoseFilterRefusesEverythingElse) {
  f.txtCode.SetFocus();
  keyboard::Send(f.txtCode, 0, Qt::NoModifier, QStringLiteral("ط"));
  keyboard::Send(f.txtCode, 0x0663, Qt::NoModifier, QStringLiteral("٣"));
  EXPECT_EQ(f.txtCode.Text(), "3");
  keyboard::Press(f.txtCode, Qt::Key_Tab);
  EXPECT_TRUE(f.txtName.HasFocus());
  EXPECT_EQ(f.txtCode.Text(), "3");
  keyboard::Press(f.txtName, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(f.txtCode.HasFocus());
}

// A box that looks a typed code up on every key that comes up in it must hear only the keys
// typed there: not the Tab that brought the cursor in, nor the Shift let go after Shift+Tab.
TEST_F(Keys, TabAndShiftComeUpOnlyInTheBoxTheyWentDownIn) {
  const auto down = [](QWidget* w, int key, Qt::KeyboardModifiers mods) {
    QKeyEvent e(QEvent::KeyPress, key, mods, key == Qt::Key_Tab ? QStringLiteral("\t") : QString());
    QApplication::sendEvent(w, &e);
  };
  const auto up = [](int key, Qt::KeyboardModifiers mods) {
    QKeyEvent e(QEvent::KeyRelease, key, mods, key == Qt::Key_Tab ? QStringLiteral("\t") : QString());
    QApplication::sendEvent(QApplication::focusWidget(), &e);
  };
  struct Case {
    const char* what;
    std::function<void()> keys;
    const char* lands;      // the box the cursor ends in
    std::vector<int> ups;   // the keys that come up there
  };
  const Case cases[] = {
      {"Tab into the next box", [&] { keyboard::PressFocused(Qt::Key_Tab); }, "txtName", {}},
      {"Shift held over Shift+Tab, let go in the box before",
       [&] {
         f.txtName.SetFocus();
         down(QApplication::focusWidget(), Qt::Key_Shift, Qt::ShiftModifier);
         down(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
         up(Qt::Key_Backtab, Qt::ShiftModifier);
         up(Qt::Key_Shift, Qt::NoModifier);
       },
       "txtCode", {}},
      {"Shift pressed and let go in one box", [&] {
         down(QApplication::focusWidget(), Qt::Key_Shift, Qt::ShiftModifier);
         up(Qt::Key_Shift, Qt::NoModifier);
       }, "txtCode", {16}},
  };
  for (const Case& c : cases) {
    f.txtCode.SetFocus();
    f.ups.clear();
    c.keys();
    EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), c.lands) << c.what;
    std::vector<int> ups;
    for (const auto& seen : f.ups) ups.push_back(seen.code);
    EXPECT_EQ(ups, c.ups) << c.what;
  }
}

TEST_F(Keys, CtrlAndTheArabicLetterOfAnEditKeyEditsAndPastePassesTheFilter) {
  // On the Arabic layout Ctrl+A types ش, Ctrl+C ؤ, Ctrl+V ر, Ctrl+X ء, Ctrl+Z ئ.
  auto ctrl = [](Control& box, char16_t letter) {
    keyboard::Send(box, letter, Qt::ControlModifier, QString(QChar(letter)));
  };
  QApplication::clipboard()->setText(QStringLiteral("رقم ١٢٣٫٥"));
  f.txtCode.SetFocus();
  ctrl(f.txtCode, 0x0631);  // paste
  EXPECT_EQ(f.txtCode.Text(), "1235") << "the paste went through the box's KeyPress";

  f.txtName.SetText(QStringLiteral("أحمد"));
  f.txtName.SetFocus();
  ctrl(f.txtName, 0x0634);  // select all
  EXPECT_EQ(f.txtName.SelText(), QStringLiteral("أحمد"));
  ctrl(f.txtName, 0x0624);  // copy
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("أحمد"));
  ctrl(f.txtName, 0x0621);  // cut
  EXPECT_EQ(f.txtName.Text(), QString());
  ctrl(f.txtName, 0x0626);  // undo
  EXPECT_EQ(f.txtName.Text(), QStringLiteral("أحمد"));
  // The same keys delivered as Latin ones (a Latin layout) still work.
  f.txtCode.SetText({});
  f.txtCode.SetFocus();
  keyboard::Press(f.txtCode, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(f.txtCode.Text(), QString()) << "nothing of أحمد is a digit";

  // A notes box: the paste passes its filter too.
  f.txtNotes.SetFocus();
  ctrl(f.txtNotes, 0x0631);
  EXPECT_EQ(f.txtNotes.Text(), QStringLiteral("احمد"));
}

TEST_F(Keys, AltAndTheAccessKeyPressTheButtonAndTheCaptionShowsNoMark) {
  EXPECT_EQ(f.cmdSave.Caption(), QStringLiteral("&حفظ"));
  EXPECT_EQ(f.cmdSave.button()->text(), QStringLiteral("حفظ"));
  EXPECT_EQ(f.cmdPrint.button()->text(), QStringLiteral("طباعة & حفظ"));
  EXPECT_TRUE(f.cmdPrint.AccessKey().isNull());

  f.txtName.SetText(QStringLiteral("نص"));
  f.txtName.SetFocus();
  // With its code point, or with no key code and the letter as text.
  keyboard::Send(f.txtName, 0x062D, Qt::AltModifier, QStringLiteral("ح"));
  keyboard::Send(f.txtName, 0, Qt::AltModifier, QStringLiteral("ح"));
  EXPECT_EQ(f.saves, 2);
  EXPECT_EQ(f.txtName.Text(), QStringLiteral("نص")) << "the letter was not typed";

  // Two buttons share ج: while both can be pressed the key walks between them; when one
  // is disabled (a screen's new and undo never are at once) it presses the other.
  keyboard::Send(f.txtName, 0x062C, Qt::AltModifier, QStringLiteral("ج"));
  EXPECT_TRUE(f.cmdNew.HasFocus());
  keyboard::Send(f.cmdNew, 0x062C, Qt::AltModifier, QStringLiteral("ج"));
  EXPECT_TRUE(f.cmdUndo.HasFocus());
  EXPECT_EQ(f.news + f.undos, 0);
  f.cmdUndo.SetEnabled(false);
  keyboard::Send(f.cmdNew, 0x062C, Qt::AltModifier, QStringLiteral("ج"));
  EXPECT_EQ(f.news, 1);
  // A disabled button's key does nothing.
  f.cmdSave.SetEnabled(false);
  f.txtName.SetFocus();
  keyboard::Send(f.txtName, 0x062D, Qt::AltModifier, QStringLiteral("ح"));
  EXPECT_EQ(f.saves, 2);
}

// A window whose buttons mark no access key: each takes the first letter of its caption
// that no button before it took, and Alt and that letter press it from any box.
class frmUnmarked : public Form {
 public:
  frmUnmarked() : Form("frmUnmarked") {
    Arrange("txtName\ntxtNotes\n> cmdSave cmdDelete cmdNew cmdMarked");
    cmdSave.Click += [this] { ++pressed[0]; };
    cmdDelete.Click += [this] { ++pressed[1]; };
    cmdNew.Click += [this] { ++pressed[2]; };
    cmdMarked.Click += [this] { ++pressed[3]; };
  }
  TextBox txtName{*this, "txtName"};
  TextBox txtNotes{*this, "txtNotes", true};
  CommandButton cmdSave{*this, "cmdSave", "حفظ"};
  CommandButton cmdDelete{*this, "cmdDelete", "حذف"};
  CommandButton cmdNew{*this, "cmdNew", "جديد"};
  CommandButton cmdMarked{*this, "cmdMarked", "&ذهاب"};  // a marked key is kept for its button
  int pressed[4] = {};
};

TEST_F(Keys, EveryButtonHasAnAccessKeyThatWorksFromAnyBoxAndIsNeverTyped) {
  frmUnmarked u;
  u.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(u.Window()));
  struct Case {
    const char* what;
    char16_t letter;
    int button;  // -1: no button has it
  } const cases[] = {
      {"save: its first letter", u'ح', 0},
      {"delete: ح is taken, ذ is marked by another, so ف", u'ف', 1},
      {"new", u'ج', 2},
      {"the marked one", u'ذ', 3},
      {"a letter no button has", u'ك', -1},
  };
  for (TextBox* box : {&u.txtName, &u.txtNotes})
    for (const Case& c : cases) {
      const std::string what = box->Name().toStdString() + ": " + c.what;
      box->SetText(QStringLiteral("فحص"));
      box->SetFocus();
      int before[4];
      std::copy(std::begin(u.pressed), std::end(u.pressed), before);
      keyboard::Send(*box, c.letter, Qt::AltModifier, QString(QChar(c.letter)));
      for (int b = 0; b < 4; ++b) EXPECT_EQ(u.pressed[b] - before[b], b == c.button ? 1 : 0) << what << " button " << b;
      EXPECT_EQ(box->Text(), QStringLiteral("فحص")) << what << ": the letter was typed";
    }
  u.Unload();
}

// A window whose tab order a screen sets box by box, a lookup list first: Tab and
// Shift+Tab walk the same boxes both ways, the list included.
class frmTabOrder : public Form {
 public:
  frmTabOrder() : Form("frmTabOrder") {
    Arrange("DCMain\ntxtCode\ntxtName\n> cmdSave cmdExit");
    QWidget::setTabOrder(DCMain.widget(), txtCode.widget());
    QWidget::setTabOrder(txtCode.widget(), txtName.widget());
  }
  DataCombo DCMain{*this, "DCMain"};
  TextBox txtCode{*this, "txtCode"};
  TextBox txtName{*this, "txtName"};
  CommandButton cmdSave{*this, "cmdSave", "حفظ"};
  CommandButton cmdExit{*this, "cmdExit", "خروج"};
};

TEST_F(Keys, ShiftTabWalksBackThroughALookupListAsTabWalksForward) {
  frmTabOrder t;
  t.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(t.Window()));
  t.DCMain.SetFocus();
  keyboard::PressFocused(Qt::Key_Tab);
  EXPECT_TRUE(t.txtCode.HasFocus());
  keyboard::PressFocused(Qt::Key_Tab);
  EXPECT_TRUE(t.txtName.HasFocus());
  keyboard::PressFocused(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(t.txtCode.HasFocus());
  keyboard::PressFocused(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(t.DCMain.HasFocus()) << "Shift+Tab from the box after the list lands on the list";
  t.Unload();
}

// A receipt-like window whose screen names only its boxes in its tab order: the "..."
// buttons beside them, the grid's buttons and the command bar are not named, and the
// grid and the date are controls made of an inner widget.
class frmReadingOrder : public Form {
 public:
  explicit frmReadingOrder(bool listed) : Form("frmReadingOrder") {
    FrameInfo.Arrange("lblCode txtCode lblDate DTDate\n"
                      "lblHome DCHome cmdHomes\n"
                      "lblDonor txtDonor cmdDonors\n"
                      "lblNotes txtNotes\n"
                      "cmdAddLine cmdDelLine");
    Arrange("FrameInfo\nGrid\n> cmdNew cmdSave cmdExit");
    if (listed) TabOrder({&txtCode, &DTDate, &DCHome, &txtDonor, &txtNotes, &Grid, &cmdSave});
  }
  Frame FrameInfo{*this, "FrameInfo"};
  Label lblCode{FrameInfo, "lblCode", "رقم"};
  TextBox txtCode{FrameInfo, "txtCode"};
  Label lblDate{FrameInfo, "lblDate", "تاريخ"};
  DTPicker DTDate{FrameInfo, "DTDate"};
  Label lblHome{FrameInfo, "lblHome", "الدار"};
  DataCombo DCHome{FrameInfo, "DCHome"};
  CommandButton cmdHomes{FrameInfo, "cmdHomes", "..."};
  Label lblDonor{FrameInfo, "lblDonor", "المتبرع"};
  TextBox txtDonor{FrameInfo, "txtDonor"};
  CommandButton cmdDonors{FrameInfo, "cmdDonors", "..."};
  Label lblNotes{FrameInfo, "lblNotes", "ملاحظات"};
  TextBox txtNotes{FrameInfo, "txtNotes"};
  CommandButton cmdAddLine{FrameInfo, "cmdAddLine", "+"};
  CommandButton cmdDelLine{FrameInfo, "cmdDelLine", "x"};
  FlexGrid Grid{*this, "Grid"};
  CommandButton cmdNew{*this, "cmdNew", "جديد"};
  CommandButton cmdSave{*this, "cmdSave", "حفظ"};
  CommandButton cmdExit{*this, "cmdExit", "خروج"};
};

// A window is walked as it reads, row by row and right to left, each "..." button after its
// box, whether or not its screen lists boxes of its own: a list that skips the buttons beside
// the boxes would have Tab jump about the window.
TEST_F(Keys, TabFollowsReadingOrderWhateverAScreensOwnList) {
  for (const bool listed : {false, true}) {
    frmReadingOrder t(listed);
    t.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(t.Window()));
    const std::vector<Control*> walk{&t.txtCode,   &t.DTDate,   &t.DCHome,     &t.cmdHomes,    &t.txtDonor,
                                     &t.cmdDonors, &t.txtNotes, &t.cmdAddLine, &t.cmdDelLine,  &t.Grid,
                                     &t.cmdNew,    &t.cmdSave,  &t.cmdExit};
    // The grid walks its own cells, so each step starts from its box.
    for (std::size_t i = 1; i < walk.size(); ++i) {
      if (walk[i - 1] != &t.Grid) {
        walk[i - 1]->SetFocus();
        keyboard::PressFocused(Qt::Key_Tab);
        EXPECT_TRUE(walk[i]->HasFocus()) << (listed ? "listed: " : "") << "Tab from " << walk[i - 1]->Name().toStdString()
                                         << " should reach " << walk[i]->Name().toStdString();
      }
      if (walk[i] != &t.Grid) {
        walk[i]->SetFocus();
        keyboard::PressFocused(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_TRUE(walk[i - 1]->HasFocus()) << (listed ? "listed: " : "") << "Shift+Tab from "
                                             << walk[i]->Name().toStdString() << " should reach "
                                             << walk[i - 1]->Name().toStdString();
      }
    }
    t.Unload();
  }
}

// A locked box is no Tab stop, yet a screen may give it the keyboard (a refusal naming the
// total): Tab and Shift+Tab go on from where it stands, not from the window's first box.
TEST_F(Keys, TabFromALockedBoxGivenTheKeyboardGoesOnFromWhereItStands) {
  frmReadingOrder t(false);
  t.txtDonor.SetLocked(true);
  t.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(t.Window()));
  t.cmdHomes.SetFocus();
  keyboard::PressFocused(Qt::Key_Tab);
  EXPECT_TRUE(t.cmdDonors.HasFocus()) << "Tab passes the locked box";
  t.txtDonor.SetFocus();
  ASSERT_TRUE(t.txtDonor.HasFocus());
  keyboard::PressFocused(Qt::Key_Tab);
  EXPECT_TRUE(t.cmdDonors.HasFocus());
  t.txtDonor.SetFocus();
  keyboard::PressFocused(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(t.cmdHomes.HasFocus());
  t.Unload();
}

namespace {
// A name box with its "..." beside it and the list of matches that shows under it.
class frmListUnderBox : public Form {
 public:
  frmListUnderBox() : Form("frmListUnderBox") {
    Arrange("lblDonor txtDonor cmdDonors\n"
            ". lstDonors\n"
            "lblAmount txtAmount\n"
            "> cmdSave cmdExit");
    SetEnterMovesFocus(true);
    ReadAsPartOf(lstDonors, txtDonor);
    lstDonors.SetVisible(false);
  }
  Label lblDonor{*this, "lblDonor", "المتبرع"};
  TextBox txtDonor{*this, "txtDonor"};
  CommandButton cmdDonors{*this, "cmdDonors", "..."};
  DataCombo lstDonors{*this, "lstDonors", dbcSimpleCombo};
  Label lblAmount{*this, "lblAmount", "المبلغ"};
  TextBox txtAmount{*this, "txtAmount"};
  CommandButton cmdSave{*this, "cmdSave", "حفظ"};
  CommandButton cmdExit{*this, "cmdExit", "خروج"};
};
}  // namespace

// Enter walks the boxes, past the "..." beside a box, the list under it and the commands;
// Tab stops at every one. A list shown under its box reads as part of it: it follows the box, and Tab
// and Shift+Tab from it go where they go from the box, never to where the list stands.
TEST_F(Keys, EnterWalksTheBoxesAndAListUnderItsBoxReadsWithIt) {
  frmListUnderBox t;
  t.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(t.Window()));
  struct Step {
    Control* from;
    bool listShown;
    Qt::Key key;
    Control* to;
  } const steps[] = {
      {&t.txtDonor, false, Qt::Key_Return, &t.txtAmount},  {&t.txtAmount, false, Qt::Key_Return, &t.txtDonor},
      {&t.txtDonor, true, Qt::Key_Return, &t.txtAmount},   {&t.txtDonor, false, Qt::Key_Tab, &t.cmdDonors},
      {&t.txtAmount, false, Qt::Key_Tab, &t.cmdSave},      {&t.txtDonor, true, Qt::Key_Tab, &t.lstDonors},
      {&t.lstDonors, true, Qt::Key_Tab, &t.cmdDonors},     {&t.lstDonors, true, Qt::Key_Backtab, &t.txtDonor},
      {&t.cmdDonors, true, Qt::Key_Backtab, &t.lstDonors}, {&t.txtAmount, true, Qt::Key_Backtab, &t.cmdDonors},
  };
  for (const Step& s : steps) {
    t.lstDonors.SetVisible(s.listShown);
    s.from->SetFocus();
    ASSERT_TRUE(s.from->HasFocus()) << s.from->Name().toStdString();
    keyboard::PressFocused(s.key, s.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    EXPECT_TRUE(s.to->HasFocus()) << "key " << s.key << " from " << s.from->Name().toStdString()
                                  << (s.listShown ? " (list shown)" : "") << " should reach " << s.to->Name().toStdString();
  }
  t.Unload();
}

namespace {
class frmPeriod : public Form {
 public:
  frmPeriod() : Form("frmPeriod") {
    DTFrom.SetCheckBox(true);
    DTFrom.SetValue(QDate());
    Arrange("txtAccount\nDTFrom\n> cmdShow");
  }
  TextBox txtAccount{*this, "txtAccount"};
  DTPicker DTFrom{*this, "DTFrom"};
  CommandButton cmdShow{*this, "cmdShow", "عرض"};
};
}  // namespace

// A date picker with a tick box is two stops: the tick box, then the date once ticked; Tab
// reaches both before the button that follows them, and Shift+Tab walks back the same way.
TEST_F(Keys, TabStopsAtAPickersTickBoxThenAtItsDate) {
  frmPeriod t;
  t.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(t.Window()));
  auto* tick = t.DTFrom.widget()->findChild<QCheckBox*>();
  auto* date = t.DTFrom.widget()->findChild<QDateEdit*>();
  ASSERT_TRUE(tick && date);
  t.txtAccount.SetFocus();
  keyboard::PressFocused(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), tick);
  keyboard::PressFocused(Qt::Key_Tab);
  EXPECT_TRUE(t.cmdShow.HasFocus()) << "an unticked date is no stop";
  keyboard::PressFocused(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), tick);
  tick->setChecked(true);
  keyboard::PressFocused(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), date);
  keyboard::PressFocused(Qt::Key_Tab);
  EXPECT_TRUE(t.cmdShow.HasFocus());
  t.Unload();
}

TEST_F(Keys, TextPutInWithoutKeysPassesTheFilterAndTypedKeysPassItOnce) {
  // A drop or a context-menu paste reaches the box as an edit no key announced.
  auto* line = qobject_cast<QLineEdit*>(f.txtCode.widget());
  ASSERT_NE(line, nullptr);
  f.txtCode.SetText(QStringLiteral("12"));
  line->setCursorPosition(1);
  line->insert(QStringLiteral("x٣y"));  // as QLineEdit's paste does
  EXPECT_EQ(f.txtCode.Text(), QStringLiteral("132"));
  EXPECT_EQ(line->cursorPosition(), 2);
  // The program's own text is not filtered.
  f.txtCode.SetText(QStringLiteral("abc"));
  EXPECT_EQ(f.txtCode.Text(), QStringLiteral("abc"));
}


TEST_F(Keys, TextAnInputMethodCommitsPassesTheFilterAndComesUpAsAKey) {
  f.ups.clear();
  f.txtCode.SetText({});
  f.txtCode.SetFocus();
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("١ب٢"));
  QApplication::sendEvent(QApplication::focusWidget(), &commit);
  EXPECT_EQ(f.txtCode.Text(), QStringLiteral("12"));
  ASSERT_EQ(f.ups.size(), 1u);
  EXPECT_EQ(f.ups.back().box, QStringLiteral("txtCode"));
}

// A window whose load chose no box opens with the cursor in the first box that takes input:
// past labels, buttons and boxes that are locked or disabled.
class frmFirstBox : public Form {
 public:
  frmFirstBox() : Form("frmFirstBox") {
    Arrange("lblTitle\ncmdFind\ntxtNumber\ntxtOff\ntxtName");
    txtNumber.SetLocked(true);
    txtOff.SetEnabled(false);
  }
  Label lblTitle{*this, "lblTitle", "عنوان"};
  CommandButton cmdFind{*this, "cmdFind", "بحث"};
  TextBox txtNumber{*this, "txtNumber"};
  TextBox txtOff{*this, "txtOff"};
  TextBox txtName{*this, "txtName"};
};

TEST_F(Keys, AWindowOpensWithTheCursorInItsFirstBoxThatTakesInput) {
  frmFirstBox first;
  first.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(first.Window()));
  EXPECT_TRUE(first.txtName.HasFocus());
  first.Unload();
  // A box the load chose keeps the cursor.
  frmFirstBox chosen;
  chosen.txtOff.SetEnabled(true);
  chosen.txtOff.SetFocus();
  chosen.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(chosen.Window()));
  EXPECT_TRUE(chosen.txtOff.HasFocus());
  chosen.Unload();
}

}  // namespace

// A list's entry typed at a clerk's pace: a second's pause between its two words goes on with
// the same search rather than starting it again at the second word.
TEST_F(Keys, AListsEntryOfTwoWordsIsFoundWithAPauseBetweenThem) {
  ListCombo list;
  list.addItems({QStringLiteral("جديد"), QStringLiteral("مستعمل قديم"), QStringLiteral("مستعمل جديد")});
  list.show();
  list.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
  list.setFocus();
  ASSERT_TRUE(list.hasFocus());
  keyboard::TypeArabic(QStringLiteral("مستعمل"));
  EXPECT_EQ(list.currentText(), QStringLiteral("مستعمل قديم"));
  QTest::qWait(1000);
  keyboard::TypeArabic(QStringLiteral(" جديد"));
  EXPECT_EQ(list.currentText(), QStringLiteral("مستعمل جديد"));
}

namespace {
class frmMixedLetters : public Form {
 public:
  frmMixedLetters() : Form("frmMixedLetters") { Arrange("> cmdArabic cmdLatin"); }
  CommandButton cmdArabic{*this, "cmdArabic", "&معاينة PDF"};
  CommandButton cmdLatin{*this, "cmdLatin", "معاينة &PDF"};
};
class frmLetters : public Form {
 public:
  frmLetters() : Form("frmLetters") { Arrange("> cmdFirst cmdMiddle cmdLast"); }
  CommandButton cmdFirst{*this, "cmdFirst", "&كتب"};
  CommandButton cmdMiddle{*this, "cmdMiddle", "ك&تب"};
  CommandButton cmdLast{*this, "cmdLast", "كت&ب"};
};
}  // namespace

// A button shows the letter Alt presses it with underlined, under that letter of the word as it
// is drawn right to left: three buttons of one caption, each keyed by another of its letters,
// differ in an underline below the text only, the first letter's the rightmost.
TEST_F(Keys, AButtonsLetterIsUnderlinedWhereItStandsInTheWord) {
  frmLetters t;
  t.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(t.Window()));
  const QSize size = t.cmdFirst.button()->size().expandedTo(t.cmdLast.button()->size());
  std::vector<QImage> shots;
  for (CommandButton* b : {&t.cmdFirst, &t.cmdMiddle, &t.cmdLast}) {
    b->button()->setFixedSize(size);
    shots.push_back(b->button()->grab().toImage());
  }
  std::vector<double> centre;
  for (std::size_t k = 0; k < shots.size(); ++k) {
    // The ink one picture has and the other two have not.
    long sumX = 0, count = 0;
    int top = shots[k].height();
    for (int y = 0; y < shots[k].height(); ++y)
      for (int x = 0; x < shots[k].width(); ++x) {
        const int own = qGray(shots[k].pixel(x, y));
        bool darker = true;
        for (std::size_t o = 0; o < shots.size() && darker; ++o)
          darker = o == k || qGray(shots[o].pixel(x, y)) > own + 40;
        if (!darker) continue;
        sumX += x;
        ++count;
        top = std::min(top, y);
      }
    ASSERT_GT(count, 2) << "button " << k << " shows no letter of its own";
    EXPECT_GT(top, shots[k].height() / 2) << "button " << k << ": its mark stands above the text's middle";
    centre.push_back(static_cast<double>(sumX) / static_cast<double>(count));
  }
  EXPECT_GT(centre[0], centre[1]);
  EXPECT_GT(centre[1], centre[2]);
  t.Unload();
}

// A Latin word in a right-to-left caption stands to the left of the Arabic before it, and its
// letter is underlined there, under the word, never under the space between the two.
TEST_F(Keys, ALatinLetterInAnArabicCaptionIsUnderlinedUnderItsWord) {
  frmMixedLetters t;
  t.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(t.Window()));
  const QSize size = t.cmdArabic.button()->size().expandedTo(t.cmdLatin.button()->size());
  t.cmdArabic.button()->setFixedSize(size);
  t.cmdLatin.button()->setFixedSize(size);
  const QImage arabic = t.cmdArabic.button()->grab().toImage(), latin = t.cmdLatin.button()->grab().toImage();
  int inkLeft = latin.width(), markLeft = latin.width(), markRight = -1;
  for (int y = 0; y < latin.height(); ++y)
    for (int x = 0; x < latin.width(); ++x) {
      const int own = qGray(latin.pixel(x, y));
      if (own < 110 && y < latin.height() * 2 / 3) inkLeft = std::min(inkLeft, x);
      if (qGray(arabic.pixel(x, y)) > own + 40) {
        markLeft = std::min(markLeft, x);
        markRight = std::max(markRight, x);
      }
    }
  ASSERT_GE(markRight, 0) << "no letter of its own";
  const int pWidth = QFontMetrics(t.cmdLatin.button()->font()).horizontalAdvance(QStringLiteral("P"));
  EXPECT_LE(std::abs(markLeft - inkLeft), 2) << "the mark starts at " << markLeft << ", the word at " << inkLeft;
  EXPECT_LE(markRight, inkLeft + pWidth + 1);
  t.Unload();
}
