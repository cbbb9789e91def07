/*
 * Checks the form helpers by driving real forms and reading back what the controls hold. The key
 * filter is tested first as a plain function, from tables of characters; later tests attach it to
 * boxes and send keys through the focused window, so they need a shown form and, for the
 * focus-driven ones, an active one. One form carries a control of each kind for clearing and for
 * the grid checks, another a box of each field kind with a state box and a save button for typing
 * and closing. Message boxes are met by the fixture's answerer, which gives the answers queued
 * beforehand and keeps what was shown.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/DTPicker.h"
#include "forms/DataCombo.h"
#include "forms/FlexGrid.h"
#include "forms/Form.h"
#include "forms/Keyboard.h"
#include "forms/TestAnswerer.h"
#include "vb/err.h"

using namespace forms;
using namespace fenvaro::core;

namespace {

// Kinds 0 and 9 are no FieldKind, and their rows show that an unlisted kind passes the character
// unchanged: U+0663 stays itself under kind 0 but becomes "3" under kind 3. Digits are read in
// both Arabic forms, U+0663 and the extended U+06F4.
TEST(KeyFilter, KindsLetThroughReplaceOrSwallowAsTheirRuleSays) {
  constexpr char16_t kAlef = 0x0627, kHamzaAbove = 0x0623, kHamzaBelow = 0x0625, kMadda = 0x0622, kWasla = 0x0671;
  struct Case {
    short kind;
    char16_t ch;
    char16_t out;  // 0: swallowed
  } cases[] = {
      {3, u'5', u'5'},   {3, u'a', 0},       {2, u'7', 0},          {7, u'7', u'7'},
      {2, u'.', 0},      {7, u'.', u'.'},    {2, 0x0627, kAlef},    {7, 0x0627, kAlef},
      {2, u'\'', 0},     {7, u'\'', 0},      {2, u'"', 0},          {7, u'"', 0},
      {5, u'%', u'%'},   {8, u' ', u' '},    {8, u'x', 0},          {1, u'/', u'/'},
      {1, u'-', u'-'},   {1, u'(', 0},       {4, u'.', u'.'},       {6, u'-', u'-'},
      {6, u'.', 0},      {2, u' ', u' '},    {2, u'Z', u'Z'},       {7, 0x064E, 0},
      {2, 0x061F, 0},    {0, u'\'', u'\''},  {9, u'"', u'"'},       {0, 0x0623, 0x0623},
      // A letter with hamza or madda inside a name is written as the plain alef.
      {2, kHamzaAbove, kAlef}, {7, kHamzaAbove, kAlef}, {2, kHamzaBelow, kAlef}, {7, kMadda, kAlef},
      {2, kWasla, kAlef},      {7, kWasla, kAlef},      {0, kWasla, kWasla},      {4, kHamzaAbove, kHamzaAbove},
      // Free text lets "-" through: addresses and phones hold it.
      {7, u'-', u'-'},   {2, u'-', 0},
      // The digits of an Arabic keyboard are read as 0-9 wherever digits are read.
      {3, 0x0663, u'3'}, {1, 0x0660, u'0'},  {4, 0x0669, u'9'},     {8, 0x0665, u'5'},
      {6, 0x06F4, u'4'}, {7, 0x0667, u'7'},  {2, 0x0663, 0},        {0, 0x0663, 0x0663},
      // The Arabic decimal separator is the decimal point of amounts and percentages.
      {4, 0x066B, u'.'}, {5, 0x066B, u'.'},  {3, 0x066B, 0},
      // An amount is kept whole: ReadAmount reads "1,500" or refuses "1,5" and "1e3".
      {4, u',', u','},   {4, 0x066C, u','},  {4, u'e', u'e'},       {4, u'%', u'%'},
  };
  // The rows carry no names, so a failure prints the kind and the code point in hex, which is
  // enough to find the row.
  for (const auto& c : cases)
    EXPECT_EQ(KeyFilter(c.kind, c.ch), c.out) << "kind " << c.kind << " char U+" << std::hex << int(c.ch);
}

// The kinds run from 0 to 9, one past each end of FieldKind, so these keys must pass for an
// unlisted kind too.
TEST(KeyFilter, KeysThatTypeNoCharacterPassEveryKind) {
  // Backspace, Tab, Enter, Esc and Ctrl+A/C/V/X/Z: a filter never stops a box being left,
  // closed or edited.
  for (short kind = 0; kind <= 9; ++kind)
    for (int key : {8, 9, 13, 27, 1, 3, 22, 24, 26}) EXPECT_EQ(KeyFilter(kind, key), key) << kind << " " << key;
}

TEST(KeyFilter, NamesRefuseTheWholeSymbolSetAndFreeTextAllButTheFullStopAndDash) {
  const char16_t symbols[] = {0x0623, 0x0625, 0x0622, 0x0028, 0x0029, 0x002D, 0x002E, 0x003D, 0x002B,
                              0x003A, 0x007B, 0x007D, 0x005B, 0x005D, 0x003F, 0x002C, 0x003C, 0x003E,
                              0x002A, 0x0040, 0x0023, 0x0024, 0x0025, 0x005E, 0x0026, 0x0021, 0x007E,
                              0x002F, 0x005C, 0x007C, 0x003B, 0x0027, 0x00F7, 0x00D7, 0x061B, 0x2018,
                              0x064C, 0x064F, 0x064B, 0x064E, 0x0650, 0x064D, 0x0652, 0x2019, 0x061F};
  // Stops the build when a symbol is dropped from or added to the table by accident, as the loop
  // below would pass just as well over a shorter set.
  static_assert(std::size(symbols) == 45);
  for (char16_t s : symbols) {
    // These three are letters a user means to type, so they are replaced and not swallowed: U+0623
    // comes back as U+0627, while U+0028 comes back as 0.
    const bool alef = s == 0x0623 || s == 0x0625 || s == 0x0622;
    EXPECT_EQ(KeyFilter(kName, s), alef ? 0x0627 : 0) << std::hex << int(s);
    // Free text differs from names in two symbols alone: "." gives 0 for a name and "." here, "-"
    // likewise, and "(" gives 0 for both.
    EXPECT_EQ(KeyFilter(kFreeText, s), alef ? 0x0627 : s == u'.' || s == u'-' ? s : 0) << std::hex << int(s);
  }
  // Letters of any script and the blank pass both.
  for (char16_t ok : {u'a', u'Q', char16_t(0x0628), char16_t(0x0629), u' ', char16_t(0x0649)}) {
    // U+0649, the alef maksura, is in the list because it must stay as typed and not be folded
    // into the plain alef.
    EXPECT_EQ(KeyFilter(kName, ok), ok);
    EXPECT_EQ(KeyFilter(kFreeText, ok), ok);
  }
}

// A form filled so that clearing shows on it: the combos and text boxes come in pairs, one of each
// marked to be kept. The controls are declared below the constructor but are built before its body
// runs, so the body may arrange and fill them.
class frmClear : public Form {
 public:
  frmClear() : Form("frmClear") {
    Arrange("cboKind\ncboFixed\nDCHome\nDCJob\nOptCash\nchkPaid\ntxtName\ntxtDep\nlblTitle\ndtpDate\nFlex");
    for (auto* c : {&cboKind, &cboFixed}) {
      c->AddItem("أ");
      c->AddItem("ب");
      c->SetListIndex(1);
    }
    cboFixed.SetTag("not");
    // Both lookup combos share this one row source, so clearing one must leave the rows the other
    // shows its text from.
    auto rows = std::make_shared<TableRowSource>(QStringList{"ID", "Name"},
                                                 std::vector<QStringList>{{"1", "دار"}, {"2", "إدارة"}});
    for (auto* d : {&DCHome, &DCJob}) {
      d->SetRowSource(rows);
      d->SetBoundColumn("ID");
      d->SetListField("Name");
      // Choosing by key gives the name as text: key "1" shows "دار", which the clearing test
      // expects to find again in the marked combo.
      d->SetBoundText("1");
    }
    DCHome.SetTag("not");
    DCJob.SetTag("NOT");  // only the exact lower-case mark keeps a control
    OptCash.SetValue(true);
    chkPaid.SetValue(vbChecked);
    txtName.SetText("محمد");
    txtDep.SetText("ثابت");
    txtDep.SetTag("not");
    dtpDate.SetValue(QDate(2010, 5, 1));
    // Row 0 is the header, so four rows leave three for data. The key, width and heading of column
    // 1 are set apart from the data so that a test can tell whether the layout outlives the rows.
    Flex.SetCols(3);
    Flex.SetRows(4);
    Flex.SetColKey(1, "Value");
    Flex.SetColWidth(1, 150);
    Flex.SetTextMatrix(0, 1, "القيمة");
    Flex.SetTextMatrix(2, 1, "10");
  }
  ComboBox cboKind{*this, "cboKind"};
  ComboBox cboFixed{*this, "cboFixed"};
  DataCombo DCHome{*this, "DCHome"};
  DataCombo DCJob{*this, "DCJob"};
  OptionButton OptCash{*this, "OptCash", "نقدي"};
  CheckBox chkPaid{*this, "chkPaid", "مدفوع"};
  TextBox txtName{*this, "txtName"};
  TextBox txtDep{*this, "txtDep"};
  Label lblTitle{*this, "lblTitle", "عنوان"};
  DTPicker dtpDate{*this, "dtpDate"};
  FlexGrid Flex{*this, "Flex"};
};

class FormUtilsTest : public ::testing::Test {
 protected:
  // A new one is made for each test, and it outlives the forms declared in the test body, so a
  // question raised while a form goes away still finds it.
  TestAnswerer answerer;
};

// A grid's column of amounts: what is typed in a cell on an Arabic keyboard is kept as the
// amount it reads as and shown grouped, as every amount on screen; what is no amount stays
// as typed for the save to refuse.
TEST_F(FormUtilsTest, AnAmountColumnKeepsTheAmountTypedAndShowsItGrouped) {
  frmClear f;
  fenvaro::core::AmountColumn(f.Flex, "Value");
  f.Flex.SetEditable(flexEDKbdMouse);
  f.Show();
  // Typed keys go to the focused cell of the active window; without one the checks below would say
  // nothing about the column, so the test stops here.
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  const struct {
    const char* typed;
    const char* kept;
    const char* shown;
  } cases[] = {
      {"٣٠٠٠", "3000", "3,000.00"},
      {"١٬٥٠٠٫٢٥", "1500.25", "1,500.25"},
      {"3,000", "3000", "3,000.00"},
      {"1,50", "1,50", "1,50"},
  };
  for (const auto& c : cases) {
    // All cases use the same cell, so it is emptied first, or the text of the case before could
    // mix with the new one.
    f.Flex.SetTextMatrix(1, 1, QString());
    f.Flex.Select(1, 1);
    f.Flex.SetFocus();
    keyboard::TypeArabic(QString::fromUtf8(c.typed));
    // Ends the edit, so that the cell holds the typed text before it is read back.
    f.Flex.CommitEdit();
    // The stored text and the shown text are checked apart: "١٬٥٠٠٫٢٥" is stored as "1500.25" and
    // shown as "1,500.25". "1,50" is wrongly grouped, so both stay "1,50".
    EXPECT_EQ(f.Flex.TextMatrix(1, 1), QString::fromUtf8(c.kept)) << c.typed;
    EXPECT_EQ(f.Flex.DisplayText(1, 1), QString::fromUtf8(c.shown)) << c.typed;
  }
  f.Flex.SetTextMatrix(2, 1, "250000");
  EXPECT_EQ(f.Flex.DisplayText(2, 1), "250,000.00") << "a stored amount shows grouped too";
}

TEST_F(FormUtilsTest, ClearControlsSparesOnlyTheNotMark) {
  frmClear f;
  ClearControls(f);
  EXPECT_EQ(f.cboKind.ListIndex(), -1);
  EXPECT_EQ(f.cboFixed.ListIndex(), 1);
  EXPECT_EQ(f.DCHome.Text(), "دار");
  EXPECT_EQ(f.DCJob.Text(), "");
  // The key has to go with the text, or an emptied box would still stand for the row chosen
  // before.
  EXPECT_EQ(f.DCJob.BoundText(), "");
  EXPECT_FALSE(f.OptCash.Value());
  EXPECT_EQ(f.chkPaid.Value(), vbUnchecked);
  EXPECT_EQ(f.txtName.Text(), "");
  EXPECT_EQ(f.txtDep.Text(), "ثابت");
  // The label and the date bear no mark and still keep their content, since clearing has no rule
  // for these kinds of control.
  EXPECT_EQ(f.lblTitle.Caption(), "عنوان");
  EXPECT_EQ(f.dtpDate.Value(), QDate(2010, 5, 1));
  // The grid keeps its header row and its column layout.
  EXPECT_EQ(f.Flex.Rows(), 1);
  EXPECT_EQ(f.Flex.Cols(), 3);
  EXPECT_EQ(f.Flex.TextMatrix(0, "Value"), "القيمة");
  EXPECT_EQ(f.Flex.ColWidth(1), 150);
}

// Stands for the program's main window. CenterForm and SetDeskTopPicture are not handed it, so a
// form of the MdiParent style must exist for them to find.
class frmMainWindow : public Form {
 public:
  frmMainWindow() : Form("mdiMain", FormStyle::MdiParent) {}
};
class frmChild : public Form {
 public:
  frmChild() : Form("frmChild") {}
};

TEST_F(FormUtilsTest, CenterFormLiftsTheWindowAboveTheMiddleOfTheMainWindow) {
  frmMainWindow main;
  main.Show();
  main.Resize(1000, 700);
  frmChild child;
  child.Show();
  child.Resize(400, 300);
  CenterForm(child);
  // With a main window 1000 by 700 and a child 400 by 300, left is 300 and top is 200 - 17 = 183.
  EXPECT_EQ(child.Left(), (main.Width() - 400) / 2);
  EXPECT_EQ(child.Top(), (main.Height() - 300) / 2 - 17);
  child.Resize(400, 900);  // taller than the main window
  CenterForm(child);
  // The top is not held at 0: for a height of 700 it is (700 - 900) / 2 - 17 = -117.
  EXPECT_LT(child.Top(), 0);
  child.Unload();
  main.Unload();
}

TEST_F(FormUtilsTest, GridColumnCheckFailsOnlyForAMissingKeyWithDataRows) {
  frmClear f;
  f.Flex.SetRows(1);
  // With the header row alone there is no cell to read, so even an unknown key passes.
  EXPECT_TRUE(GridColumnCheck(f.Flex, "Nothing"));
  f.Flex.SetRows(3);
  f.Flex.SetTextMatrix(1, 1, "abc");  // not a number: read as 0, refused by nobody
  // The column was keyed "Value", so this also shows that keys are matched without regard to
  // letter case.
  EXPECT_TRUE(GridColumnCheck(f.Flex, "value"));
  EXPECT_THROW(GridColumnCheck(f.Flex, "Nothing"), std::out_of_range);
}

TEST_F(FormUtilsTest, ShowErrorMessageShowsTheCurrentErrorAndKeepsIt) {
  App::SetTitle("الجمعية");
  vb::Err().set(-2147217873, "The statement conflicted with a constraint");
  ShowErrorMessage();
  const ShownMessage& m = answerer.Last();
  EXPECT_EQ(m.text, QString("عفوا لقد حدث خطأ ما يرجى\r\n الاتصال بمصمم البرنامج رقم الخطأ\r\n-2147217873\r\n"
                            "The statement conflicted with a constraint"));
  EXPECT_EQ(m.caption, "الجمعية");
  EXPECT_EQ(m.icon, 0);
  EXPECT_EQ(m.buttons, vbOKOnly);
  EXPECT_TRUE(m.rightToLeft());
  EXPECT_TRUE(m.rightAligned());
  EXPECT_EQ(vb::Err().Number, -2147217873);
  // ShowErrorMessage leaves the error set, so it is emptied here to keep it from reaching later
  // tests.
  vb::Err().Clear();
}

TEST_F(FormUtilsTest, PicturesComeFromTheGraphicFolderWhateverItsLetterCase) {
  QTemporaryDir dir;
  // The pictures are looked for below this folder, and the closing slash is part of the value.
  AppFolder = dir.path() + "/";
  frmClear f;
  frmMainWindow main;
  SetGridWallPaper(f.Flex);  // no picture yet: nothing happens
  SetDeskTopPicture();
  EXPECT_FALSE(f.Flex.HasWallPaper());
  EXPECT_FALSE(main.HasPicture());

  QDir(dir.path()).mkpath("graphic");
  QImage img(16, 16, QImage::Format_RGB32);
  img.fill(Qt::blue);
  // A picture that could not be written would look like a failure of the loading below, so the
  // test stops at once.
  ASSERT_TRUE(img.save(dir.filePath("graphic/grid_wallpaper.JPG"), "JPG"));
  ASSERT_TRUE(img.save(dir.filePath("graphic/desktop.bmp"), "BMP"));
  SetGridWallPaper(f.Flex);
  SetDeskTopPicture();
  EXPECT_TRUE(f.Flex.HasWallPaper());
  EXPECT_TRUE(main.HasPicture());
}

}  // namespace

namespace {

TEST_F(FormUtilsTest, ANameTypedWithAHamzaOnItsAlefKeepsTheLetter) {
  frmClear f;
  FilterInput(f.txtName, kName);
  FilterInput(f.txtDep, kFreeText);
  f.Show();
  // The form fills both boxes when it is built, and the typed text has to be compared alone.
  f.txtName.SetText(QString());
  f.txtDep.SetText(QString());
  forms::keyboard::Type(f.txtName, QStringLiteral("أحمد إبراهيم آدم 3"));
  forms::keyboard::Type(f.txtDep, QStringLiteral("أمين \"إدارة\""));
  // The digit is swallowed but the blank before it is not, hence the blank at the end.
  EXPECT_EQ(f.txtName.Text(), QStringLiteral("احمد ابراهيم ادم "));
  EXPECT_EQ(f.txtDep.Text(), QStringLiteral("امين ادارة"));
  EXPECT_EQ(KeyFilter(kCode, 0x0623), 0) << "a field of digits takes no letter";
  f.Unload();
}


// One box of each kind, a lookup list, a date and a save button with its access key, behind
// the hidden state box of a window that enters records.
class frmEveryBox : public Form {
 public:
  frmEveryBox() : Form("frmEveryBox") {
    Arrange("txtPhone\ntxtName\ntxtCode\ntxtAmount\ntxtPercent\ntxtSigned\ntxtNotes\ntxtNumbers\nDCHome\ndtpDate\ncmdSave");
    TxtModFlag.SetVisible(false);
    TxtModFlag.SetText("N");
    cmdSave.SetCaption(QStringLiteral("&حفظ"));
    // A test compares this count before and after a key press, which shows a press that did
    // nothing as well as one that clicked twice.
    cmdSave.Click += [this] { ++saves; };
  }
  TextBox TxtModFlag{*this, "TxtModFlag"};
  TextBox txtPhone{*this, "txtPhone"};
  TextBox txtName{*this, "txtName"};
  TextBox txtCode{*this, "txtCode"};
  TextBox txtAmount{*this, "txtAmount"};
  TextBox txtPercent{*this, "txtPercent"};
  TextBox txtSigned{*this, "txtSigned"};
  TextBox txtNotes{*this, "txtNotes"};
  TextBox txtNumbers{*this, "txtNumbers"};
  DataCombo DCHome{*this, "DCHome"};
  DTPicker dtpDate{*this, "dtpDate"};
  CommandButton cmdSave{*this, "cmdSave"};
  int saves = 0;
};

TEST_F(FormUtilsTest, EveryKindOfBoxTakesTheKeysOfAnArabicKeyboardAsItsRuleSays) {
  using forms::keyboard::LetterCodes;
  using forms::keyboard::PressFocused;
  using forms::keyboard::TypeArabic;
  frmEveryBox f;
  struct Case {
    TextBox* box;
    short kind;
    const char* keys;  // typed or pasted as an Arabic layout gives them
    const char* holds;
    Control* next;     // where Tab goes
  } const cases[] = {
      {&f.txtPhone, kPhone, "٠١٢-٣٤ط", "012-34", &f.txtName},
      {&f.txtName, kName, "أحمد إمام ٣", "احمد امام ", &f.txtCode},
      {&f.txtCode, kCode, "٣ط٥", "35", &f.txtAmount},
      {&f.txtAmount, kAmount, "١٬٥٠٠٫٥", "1,500.5", &f.txtPercent},
      {&f.txtPercent, kPercent, "١٢٫٥%ط", "12.5%", &f.txtSigned},
      {&f.txtSigned, kSigned, "-٤ط٫", "-4", &f.txtNotes},
      {&f.txtNotes, kFreeText, "آمنة، شقة ٣-ب", "امنة، شقة 3-ب", &f.txtNumbers},
      {&f.txtNumbers, kNumberList, "١ ٢ط", "1 2", &f.DCHome},
  };
  // The same key can end differently by kind: "٫" becomes "." in the amount and the percentage but
  // is dropped from the signed field, so "-٤ط٫" leaves "-4".
  for (const Case& c : cases) FilterInput(*c.box, c.kind);
  f.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  // The whole table runs twice, with and without key codes for the letters, and the results must
  // be the same.
  for (LetterCodes codes : {LetterCodes::CodePoints, LetterCodes::None})
    for (const Case& c : cases) {
      const std::string what = c.box->Name().toStdString() + (codes == LetterCodes::None ? " (no key codes)" : "");
      c.box->SetText(QString());
      c.box->SetFocus();
      TypeArabic(QString::fromUtf8(c.keys), codes);
      EXPECT_EQ(c.box->Text().toStdString(), c.holds) << what << " typed";
      // Ctrl+V is Ctrl+ر on the Arabic layout; the paste passes the same filter.
      c.box->SetText(QString());
      QApplication::clipboard()->setText(QString::fromUtf8(c.keys));
      PressFocused(0x0631, Qt::ControlModifier, QStringLiteral("ر"));
      EXPECT_EQ(c.box->Text().toStdString(), c.holds) << what << " pasted";
      // Alt and the button's Arabic access key press it from inside any box.
      const int saves = f.saves;
      // U+062D is the letter marked by "&" in the button's caption.
      PressFocused(0x062D, Qt::AltModifier, QStringLiteral("ح"));
      EXPECT_EQ(f.saves, saves + 1) << what << " Alt+ح";
      // The access key may have moved the focus to the button, and Tab must start from the box
      // under test.
      c.box->SetFocus();
      PressFocused(Qt::Key_Tab);
      EXPECT_TRUE(c.next->HasFocus()) << what << " Tab";
    }
  // The list and the date are left by Tab too.
  PressFocused(Qt::Key_Tab);
  // The last row of the table left the focus in the lookup list, so one Tab reaches the date and
  // the next the button.
  EXPECT_TRUE(f.dtpDate.HasFocus());
  PressFocused(Qt::Key_Tab);
  EXPECT_TRUE(f.cmdSave.HasFocus());
  f.Unload();
}

// Typing alone is not enough for a question: the "browsing" row types too, but in state "R", which
// holds no unsaved work, so it closes unasked.
TEST_F(FormUtilsTest, UnsavedWorkAsksOnceOnlyWhenTheRecordChangedAndYesSaves) {
  struct Case {
    const char* how;
    const char* state;
    bool typed;
    MsgBoxResult answer;  // 0: no question expected
    bool saved;
    bool closed;
  } const cases[] = {
      {"untouched new record", "N", false, MsgBoxResult(0), false, true},
      {"browsing", "R", true, MsgBoxResult(0), false, true},
      {"cancel", "N", true, vbCancel, false, false},
      {"no", "E", true, vbNo, false, true},
      {"yes", "N", true, vbYes, true, true},
  };
  for (const Case& c : cases) {
    frmEveryBox f;
    FilterInput(f.txtCode, kCode);
    bool saved = false;
    // Declared after the form, so it is destroyed before the form it refers to. The save moves the
    // state to "R"; left at "N", the typed text would still count as unsaved.
    UnsavedWork unsaved(f, f.TxtModFlag, [&] {
      saved = true;
      f.TxtModFlag.SetText("R");  // a save that went through
    });
    f.Show();
    f.TxtModFlag.SetText(QString::fromLatin1(c.state));
    // Has to come after the state is set and before the typing: taken later, "42" would belong to
    // the unchanged work and no question would come.
    unsaved.MarkUnchanged();
    if (c.typed) forms::keyboard::Type(f.txtCode, QStringLiteral("٤٢"));
    answerer.Clear();
    if (c.answer != 0) answerer.Answer(c.answer);
    unsaved.Close();
    // Counts the messages exactly, so a second question from the unloading that follows Close
    // would fail here.
    EXPECT_EQ(answerer.Messages().size(), c.answer != 0 ? 1u : 0u) << c.how;
    if (c.answer != 0) {
      EXPECT_EQ(answerer.Last().text, QStringLiteral("هل تريد حفظ التغييرات؟")) << c.how;
      EXPECT_EQ(answerer.Last().buttons, vbYesNoCancel) << c.how;
    }
    EXPECT_EQ(saved, c.saved) << c.how;
    EXPECT_EQ(!f.IsLoaded(), c.closed) << c.how;
    // Only the "cancel" row gets here, its changes still unsaved.
    if (f.IsLoaded()) {
      // The close box asks; the program's own unloading does not.
      answerer.Clear();
      answerer.Answer(vbCancel);
      EXPECT_FALSE(f.QueryUnload(vbFormControlMenu)) << c.how;
      EXPECT_TRUE(f.QueryUnload(vbFormCode)) << c.how;
      // One message for the two calls: the close box asked and was cancelled, while unloading by
      // code passed without asking.
      EXPECT_EQ(answerer.Messages().size(), 1u) << c.how;
      f.TxtModFlag.SetText("R");
      f.Unload();
    }
  }
}

}  // namespace
