/*
 * Drives the form controls by code and by keystrokes, then checks the answers of the controls and
 * the state of the Qt widgets under them. The fixture builds a new answerer and a new form for
 * each of its tests, so no text, limit or handler passes from one test to another. Handlers added
 * with += count the events that a call or key raises, and messages meant for the user land in the
 * answerer, where a test reads or clears them. A second form serves the remaining controls, and
 * the last test closes the open windows together.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/Keyboard.h"
#include "forms/TestAnswerer.h"
#include <QPlainTextEdit>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

using namespace forms;

namespace {

// The declaration order counts twice: fraEntry must exist before the three controls that take it
// as parent, and Controls() lists the controls in the order they were made.
class frmControls : public Form {
 public:
  frmControls() : Form("frmControls") {
    fraEntry.Arrange("txtName\nchkActive\ncboKind");
    Arrange("fraEntry\ntxtNotes\ncmdSave");
    // The options are added in the constructor's body, after the members are built, so they come
    // last in Controls(), even behind the timer declared below them.
    OptType.Add(0, "نقدي");
    OptType.Add(1, "شيك");
  }
  Frame fraEntry{*this, "fraEntry", "البيانات"};
  TextBox txtName{fraEntry, "txtName"};
  CheckBox chkActive{fraEntry, "chkActive", "نشط"};
  ComboBox cboKind{fraEntry, "cboKind"};
  TextBox txtNotes{*this, "txtNotes", true};
  CommandButton cmdSave{*this, "cmdSave", "حفظ"};
  ControlArray<OptionButton> OptType{*this, "OptType"};
  Timer tmrSplash{*this, "tmrSplash"};
};

// The answerer is declared before the form, so it is there before the form is built and outlives
// it.
class ControlsTest : public ::testing::Test {
 protected:
  TestAnswerer answerer;
  frmControls f;
};

TEST_F(ControlsTest, TextBoxChangeMaxLengthPasswordLocked) {
  int changes = 0;
  f.txtName.Change += [&] { ++changes; };
  f.txtName.SetText("محمد");
  // Text set by code raises Change just as typing would, and once for the whole text, not once a
  // letter.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(f.txtName.Text(), "محمد");

  f.txtName.SetMaxLength(6);  // changed while the screen runs
  f.txtName.SetText("");
  QTest::keyClicks(f.txtName.widget(), "12345678");
  EXPECT_EQ(f.txtName.Text(), "123456");
  f.txtName.SetMaxLength(0);  // lifted
  // The box still holds "123456", so only the two characters refused before are typed, and they go
  // on at its end.
  QTest::keyClicks(f.txtName.widget(), "78");
  EXPECT_EQ(f.txtName.Text(), "12345678");

  f.txtName.SetPasswordChar("*");
  EXPECT_EQ(f.txtName.PasswordChar(), "*");
  EXPECT_EQ(static_cast<QLineEdit*>(f.txtName.widget())->echoMode(), QLineEdit::Password);
  EXPECT_EQ(f.txtName.Text(), "12345678");  // the text is still read as typed

  f.txtName.SetLocked(true);
  QTest::keyClicks(f.txtName.widget(), "9");
  EXPECT_EQ(f.txtName.Text(), "12345678");
  f.txtName.SetText("برمجي");  // code still writes a locked box
  EXPECT_EQ(f.txtName.Text(), "برمجي");

  f.txtName.SetText("abcdef");
  // SelStart counts from 0: a start of 2 and a length of 3 in "abcdef" take positions 2 to 4,
  // which is "cde".
  f.txtName.SetSelStart(2);
  f.txtName.SetSelLength(3);
  EXPECT_EQ(f.txtName.SelStart(), 2);
  EXPECT_EQ(f.txtName.SelLength(), 3);
  EXPECT_EQ(f.txtName.SelText(), "cde");
}

TEST_F(ControlsTest, MultiLineTextKeepsLinesAndMaxLength) {
  f.txtNotes.SetText("سطر أول\r\nسطر ثان");
  // Qt's plain text editor gives back a line break as a single "\n", so the box has to turn it
  // into "\r\n" for the text to read as it was set.
  EXPECT_EQ(f.txtNotes.Text(), "سطر أول\r\nسطر ثان");
  f.txtNotes.SetMaxLength(5);
  f.txtNotes.SetText("1234567");
  EXPECT_EQ(f.txtNotes.Text(), "12345");
  EXPECT_TRUE(answerer.Empty()) << "the program's own text is cut without a word";
}

// What is typed or pasted past a box's length is cut and its user told so, in a one-line box as
// in a notes box, and by a paste from the keyboard or from the box's menu: once for keys that
// come on, never saying that anything was saved.
TEST_F(ControlsTest, ABoxThatCutsWhatComesInSaysSo) {
  // The message names the limit, so its 5 must agree with the SetMaxLength(5) in the loop.
  const QString said = QStringLiteral("النص أطول مما يتسع له هذا الحقل: أُدخل منه أول 5 حرف فقط، ولم يُدخل ما زاد عليها");
  f.Show();
  // TypeArabic and PressFocused are given no widget and go by the keyboard focus, which needs an
  // active window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  struct Case {
    const char* what;
    TextBox* box;
    // The two paste() cases use the widget handed in; the other three ignore it and act on the box
    // that SetFocus chose.
    std::function<void(QWidget*)> put;
    QString kept;
  } const cases[] = {
      {"typed on in a line", &f.txtName, [](QWidget*) { keyboard::TypeArabic(QStringLiteral("١٢٣٤٥٦٧")); }, "١٢٣٤٥"},
      {"pasted with Ctrl+V in a line", &f.txtName, [](QWidget*) { keyboard::PressFocused(Qt::Key_V, Qt::ControlModifier); },
       "ملاحظ"},
      {"pasted from the menu in a line", &f.txtName, [](QWidget* w) { static_cast<QLineEdit*>(w)->paste(); }, "ملاحظ"},
      {"typed on in a notes box", &f.txtNotes, [](QWidget*) { keyboard::TypeArabic(QStringLiteral("١٢٣٤٥٦٧")); }, "١٢٣٤٥"},
      {"pasted in a notes box", &f.txtNotes, [](QWidget* w) { static_cast<QPlainTextEdit*>(w)->paste(); }, "ملاحظ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.box->SetMaxLength(5);
    // Three cases share txtName, so what the case before left must go, or the box would already be
    // full.
    c.box->SetText("");
    c.box->SetFocus();
    // The clipboard text has 12 characters, of which the first five, "ملاحظ", are kept.
    QGuiApplication::clipboard()->setText(QStringLiteral("ملاحظة طويلة"));
    // Cleared after the box is set up, so that only what the typing or pasting itself raises is
    // counted.
    answerer.Clear();
    c.put(c.box->widget());
    QCoreApplication::processEvents();
    // A second round runs whatever the first one queued, so a repeated message would show up in
    // the count below.
    QCoreApplication::processEvents();
    EXPECT_EQ(c.box->Text(), c.kept);
    // Two of the seven typed digits are too many, yet there must be one message only. The check
    // stops the test on failure, because Last() is read next.
    ASSERT_EQ(answerer.Messages().size(), 1u);
    EXPECT_EQ(answerer.Last().text, said);
  }
  // What fits is taken without a word.
  answerer.Clear();
  // The limit of 5 from the loop still holds, so five digits test the exact edge: a full box is
  // not yet a cut one.
  f.txtName.SetText("");
  f.txtName.SetFocus();
  keyboard::TypeArabic(QStringLiteral("١٢٣٤٥"));
  QCoreApplication::processEvents();
  EXPECT_EQ(f.txtName.Text(), QStringLiteral("١٢٣٤٥"));
  EXPECT_TRUE(answerer.Empty());
}

// A ceiling holds whatever MaxLength the screen sets before or after it, and a several-line
// box counts its line breaks as the two characters its text is stored with.
TEST_F(ControlsTest, LengthCeilingBoundsMaxLengthAndCountsLineBreaks) {
  // The limit in force is the smaller of MaxLength and the ceiling, with a MaxLength of 0 counting
  // as none: against a ceiling of 4, 0 and 50 both give 4, and 2 gives 2.
  f.txtName.SetMaxLength(0);
  f.txtName.SetLengthCeiling(4);
  EXPECT_EQ(f.txtName.MaxLength(), 4);
  QTest::keyClicks(f.txtName.widget(), "123456");
  EXPECT_EQ(f.txtName.Text(), "1234");
  f.txtName.SetMaxLength(0);  // "no limit" is the ceiling
  EXPECT_EQ(f.txtName.MaxLength(), 4);
  f.txtName.SetMaxLength(50);
  EXPECT_EQ(f.txtName.MaxLength(), 4);
  f.txtName.SetMaxLength(2);  // a tighter limit of the screen's own stands
  EXPECT_EQ(f.txtName.MaxLength(), 2);
  f.txtName.SetMaxLength(0);
  EXPECT_EQ(f.txtName.MaxLength(), 4);

  // The text is 12 characters long with each break counted as two. The first 8 are "12", a break,
  // "34" and a break; were a break counted as one, "56" would have stayed too.
  f.txtNotes.SetText("12\r\n34\r\n5678");
  f.txtNotes.SetLengthCeiling(8);  // cuts what the box already holds
  EXPECT_EQ(f.txtNotes.Text(), "12\r\n34\r\n");
  f.txtNotes.SetText("ab\r\ncdefghij");
  EXPECT_EQ(f.txtNotes.Text(), "ab\r\ncdef");
  EXPECT_EQ(f.txtNotes.Text().size(), 8);
}

TEST_F(ControlsTest, DisabledFrameDisablesWhatItHoldsWithoutChangingTheirOwnSetting) {
  f.fraEntry.SetEnabled(false);
  EXPECT_FALSE(f.txtName.widget()->isEnabled());
  // Enabled() gives the control's own setting, while the widget's isEnabled() also takes in the
  // frame around it, so the two differ here.
  EXPECT_TRUE(f.txtName.Enabled());
  EXPECT_FALSE(f.chkActive.widget()->isEnabled());
  // Changed while the frame is off, this setting has no visible effect until the frame comes back,
  // and must not be lost by then.
  f.txtName.SetEnabled(false);
  f.fraEntry.SetEnabled(true);
  EXPECT_FALSE(f.txtName.widget()->isEnabled());  // its own setting holds
  EXPECT_TRUE(f.chkActive.widget()->isEnabled());
  EXPECT_TRUE(f.cmdSave.Enabled());
}

TEST_F(ControlsTest, ButtonPressRaisesClickOnlyWhenEnabled) {
  int clicks = 0;
  f.cmdSave.Click += [&] { ++clicks; };
  f.cmdSave.Press();
  EXPECT_EQ(clicks, 1);
  f.cmdSave.SetEnabled(false);
  f.cmdSave.Press();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, CheckBoxValueAndClick) {
  int clicks = 0;
  f.chkActive.Click += [&] { ++clicks; };
  EXPECT_EQ(f.chkActive.Value(), vbUnchecked);
  f.chkActive.SetValue(vbChecked);
  EXPECT_EQ(f.chkActive.Value(), vbChecked);
  // Setting the value by code raises Click as well, so a handler that sets its own box has to
  // allow for being called again.
  EXPECT_EQ(clicks, 1);
  f.chkActive.SetValue(vbGrayed);
  EXPECT_EQ(f.chkActive.Value(), vbGrayed);
  f.chkActive.SetValue(vbUnchecked);
  EXPECT_EQ(f.chkActive.Value(), vbUnchecked);
}

TEST_F(ControlsTest, OptionButtonArrayTellsWhichOneWasClicked) {
  std::vector<int> clicked;
  f.OptType.Click += [&](int index) { clicked.push_back(index); };
  f.OptType(1).SetValue(true);
  f.OptType(0).SetValue(true);
  // Setting option 0 also switches off option 1, but only the option being set reports a click,
  // hence two entries and not three.
  EXPECT_EQ(clicked, (std::vector<int>{1, 0}));
  EXPECT_TRUE(f.OptType(0).Value());
  EXPECT_FALSE(f.OptType(1).Value());
  // Qt by itself refuses to uncheck the chosen button of an exclusive group, so having none set
  // takes special handling in the control.
  f.OptType(0).SetValue(false);  // none set
  EXPECT_FALSE(f.OptType(0).Value());
  EXPECT_FALSE(f.OptType(1).Value());
  EXPECT_EQ(f.OptType.Count(), 2);
  EXPECT_EQ(f.OptType(1).Name(), "OptType(1)");
  EXPECT_EQ(f.OptType(1).Index(), 1);
}

TEST_F(ControlsTest, ListComboIndexItemDataAndText) {
  int clicks = 0;
  f.cboKind.Click += [&] { ++clicks; };
  f.cboKind.AddItem("مصدر");
  // NewIndex is the row of the item just added, so the data must be set before the next AddItem
  // moves it on.
  f.cboKind.SetItemData(f.cboKind.NewIndex(), 10);
  f.cboKind.AddItem("استخدام");
  f.cboKind.SetItemData(f.cboKind.NewIndex(), 20);
  // A plain QComboBox selects the first item put into an empty list; here the selection must stay
  // at -1 until code or the user makes one.
  EXPECT_EQ(f.cboKind.ListIndex(), -1);  // adding selects nothing
  EXPECT_EQ(f.cboKind.Text(), "");
  f.cboKind.SetListIndex(1);
  EXPECT_EQ(f.cboKind.Text(), "استخدام");
  EXPECT_EQ(f.cboKind.ItemData(f.cboKind.ListIndex()), 20);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(f.cboKind.SetText("مصدر"));
  EXPECT_EQ(f.cboKind.ListIndex(), 0);
  // A drop-down list refuses a text it does not hold.
  EXPECT_FALSE(f.cboKind.SetText("غير موجود"));
  EXPECT_EQ(f.cboKind.ListIndex(), 0);
  // An index of -1 drops the selection only; the two items stay.
  f.cboKind.SetListIndex(-1);
  EXPECT_EQ(f.cboKind.Text(), "");
  EXPECT_EQ(f.cboKind.ListCount(), 2);
}

TEST_F(ControlsTest, ControlsAreListedInDeclarationOrderAndFoundByName) {
  std::vector<QString> names;
  for (Control* c : f.Controls()) names.push_back(c->Name());
  // The list is flat: controls inside the frame stand beside the frame itself, and array members
  // appear one by one with their index in the name.
  EXPECT_EQ(names, (std::vector<QString>{"fraEntry", "txtName", "chkActive", "cboKind", "txtNotes",
                                         "cmdSave", "tmrSplash", "OptType(0)", "OptType(1)"}));
  EXPECT_EQ(f.ControlByName("TXTNAME"), &f.txtName);
  EXPECT_EQ(f.ControlByName("nothing"), nullptr);
  f.txtName.SetTag("not");
  EXPECT_EQ(f.txtName.Tag(), "not");
}

TEST_F(ControlsTest, TimerTicksWhileEnabled) {
  int ticks = 0;
  f.tmrSplash.Tick += [&] {
    ++ticks;
    // The timer stops itself in its first tick, which is what makes the exact count of 1 below
    // hold however long the wait lasts.
    f.tmrSplash.SetEnabled(false);
  };
  f.tmrSplash.SetInterval(5);
  // The interval alone starts the timer, with no call to SetEnabled and without the form being
  // shown.
  EXPECT_TRUE(f.tmrSplash.Running());
  EXPECT_TRUE(QTest::qWaitFor([&] { return ticks > 0; }, 2000));
  EXPECT_EQ(ticks, 1);
  EXPECT_FALSE(f.tmrSplash.Enabled());
  EXPECT_FALSE(f.tmrSplash.Running());
}

}  // namespace

namespace {

class frmMore : public Form {
 public:
  frmMore() : Form("frmMore") {
    Arrange("lblTitle\nimgLogo\nlstItems\ncmdFirst cmdLast");
    lblLine.Add(0, "سطر أول");
    lblLine.Add(1, "سطر ثان");
  }
  Label lblTitle{*this, "lblTitle", "عنوان"};
  Image imgLogo{*this, "imgLogo"};
  ListBox lstItems{*this, "lstItems"};
  CommandButton cmdFirst{*this, "cmdFirst"};
  CommandButton cmdLast{*this, "cmdLast"};
  ControlArray<Label> lblLine{*this, "lblLine"};
};

TEST(MoreControls, LabelImageListBoxButtonsAndLabelArrays) {
  TestAnswerer answerer;
  frmMore f;
  f.lblTitle.SetCaption("إيصال");
  f.lblTitle.SetStrikethrough(true);
  EXPECT_EQ(f.lblTitle.Caption(), "إيصال");
  EXPECT_TRUE(f.lblTitle.widget()->font().strikeOut());
  EXPECT_EQ(f.lblLine(1).Caption(), "سطر ثان");
  EXPECT_EQ(f.lblLine.UBound(), 1);

  QTemporaryDir dir;
  // A missing file is reported by the return value, and the image stays without a picture.
  EXPECT_FALSE(f.imgLogo.LoadPicture(dir.filePath("none.jpg")));
  EXPECT_FALSE(f.imgLogo.HasPicture());
  QImage img(8, 8, QImage::Format_RGB32);
  img.fill(Qt::green);
  // BMP support is built into Qt itself, so the picture can be written and read without an image
  // plugin.
  ASSERT_TRUE(img.save(dir.filePath("logo.bmp"), "BMP"));
  EXPECT_TRUE(f.imgLogo.LoadPicture(dir.filePath("logo.bmp")));
  EXPECT_TRUE(f.imgLogo.HasPicture());

  f.lstItems.AddItem("أ");
  f.lstItems.AddItem("ب");
  // The data is set by row number, so the row must already be there: 1 is the second item, "ب".
  f.lstItems.SetItemData(1, 7);
  int clicks = 0;
  f.lstItems.Click += [&] { ++clicks; };
  f.lstItems.SetListIndex(1);
  EXPECT_EQ(f.lstItems.ListIndex(), 1);
  EXPECT_EQ(f.lstItems.ItemData(1), 7);
  EXPECT_EQ(f.lstItems.List(1), "ب");
  EXPECT_EQ(clicks, 1);

  // Record arrows point as written: in a right-to-left window "first" points right.
  f.cmdFirst.SetArrow(">>");
  f.cmdLast.SetArrow("<<");
  EXPECT_EQ(f.cmdFirst.Caption(), "⏭");
  EXPECT_EQ(f.cmdLast.Caption(), "⏮");
}

TEST(MoreControls, EndClosesEveryWindowWithoutAskingAndIsRecordedUnderTest) {
  TestAnswerer answerer;
  frmMore a;
  a.Show();
  frmControls b;
  b.Show();
  // Under the answerer End comes back to its caller with the exit code recorded, so the checks
  // below can run. Both forms are local objects, so they are closed here but destroyed only when
  // the test returns.
  Form::End(3);
  EXPECT_TRUE(answerer.ProgramEnded());
  EXPECT_EQ(answerer.ExitCode(), 3);
  EXPECT_TRUE(Form::OpenForms().empty());
  EXPECT_FALSE(a.IsVisible());
}

}  // namespace
