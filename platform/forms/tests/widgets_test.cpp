#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "forms/Controls.h"
#include "forms/DTPicker.h"
#include "forms/DataCombo.h"
#include "forms/Form.h"
#include "forms/Keyboard.h"
#include "forms/Menu.h"
#include "forms/Printing.h"
#include "forms/TabControl.h"
#include "forms/TestAnswerer.h"
#include "forms/TreeView.h"

using namespace forms;

namespace {

class frmWidgets : public Form {
 public:
  frmWidgets() : Form("frmWidgets") {
    Arrange("DCDepartment\ndtpDate\ntvAccounts\nSSTab1");
    pageMain.Arrange("txtOnMain");
    pageOther.Arrange("txtOnOther");
  }
  DataCombo DCDepartment{*this, "DCDepartment"};
  DTPicker dtpDate{*this, "dtpDate"};
  TreeView tvAccounts{*this, "tvAccounts"};
  TabControl SSTab1{*this, "SSTab1"};
  TabPage pageMain{SSTab1, "البيانات الأساسية"};
  TabPage pageOther{SSTab1, "أخرى"};
  TextBox txtOnMain{pageMain, "txtOnMain"};
  TextBox txtOnOther{pageOther, "txtOnOther"};
  MenuItem mnuFile{*this, "mnuFile", "ملف"};
  MenuItem mnuOpen{mnuFile, "mnuOpen", "فتح"};
  MenuItem mnuSep{mnuFile, "mnuSep", "-"};
  MenuItem mnuReports{mnuFile, "mnuReports", "التقارير"};
  MenuItem mnuDaily{mnuReports, "mnuDaily", "اليومية"};
};

std::shared_ptr<TableRowSource> Departments() {
  return std::make_shared<TableRowSource>(
      QStringList{"Dep_ID", "Dep_Name"},
      std::vector<QStringList>{{"1", "الإدارة"}, {"2", "دار البنين"}, {"3", "دار البنات"}});
}

class WidgetsTest : public ::testing::Test {
 protected:
  TestAnswerer answerer;
  frmWidgets f;
};

TEST_F(WidgetsTest, DataComboBindsKeyAndShownText) {
  auto& dc = f.DCDepartment;
  int changes = 0;
  dc.Change += [&] { ++changes; };
  dc.SetRowSource(Departments());
  dc.SetBoundColumn("Dep_ID");
  dc.SetListField("Dep_Name");
  EXPECT_EQ(dc.ListCount(), 3);
  EXPECT_EQ(dc.ListText(1), "دار البنين");
  EXPECT_EQ(dc.BoundText(), "");
  EXPECT_EQ(dc.Text(), "");
  EXPECT_EQ(dc.ListIndex(), -1);

  dc.SetBoundText("3");  // choosing by key from code shows the name and raises Change
  EXPECT_EQ(dc.Text(), "دار البنات");
  EXPECT_EQ(dc.ListIndex(), 2);
  EXPECT_EQ(changes, 1);

  dc.SetBoundText("99");  // a key no row has shows nothing and is no choice
  EXPECT_EQ(dc.Text(), "");
  EXPECT_EQ(dc.ListIndex(), -1);
  EXPECT_EQ(dc.BoundText(), "");

  dc.SetText("دار البنين");  // a row's shown text chooses that row
  EXPECT_EQ(dc.BoundText(), "2");
  EXPECT_TRUE(dc.MatchedWithList());
  dc.SetText("دار");
  EXPECT_EQ(dc.BoundText(), "");
  EXPECT_FALSE(dc.MatchedWithList());

  // A pick from the list raises Click with the key chosen.
  int clicks = 0;
  dc.Click += [&] { ++clicks; };
  auto* combo = static_cast<QComboBox*>(dc.widget());
  emit combo->activated(0);
  EXPECT_EQ(dc.BoundText(), "1");
  EXPECT_EQ(clicks, 1);

  dc.SetText("الإدارة");
  dc.SetSelStart(2);
  dc.SetSelLength(3);
  EXPECT_EQ(dc.SelStart(), 2);
  EXPECT_EQ(dc.SelLength(), 3);
  dc.SetLocked(true);
  f.Show();
  dc.SetFocus();
  keyboard::Type(dc, "x");
  EXPECT_EQ(dc.Text(), "الإدارة");
  EXPECT_EQ(dc.Style(), dbcDropdownCombo);
}

// A key that no row holds is no choice, however it came: set before the rows were read,
// set while rows are there, or left over when the rows are read again without it.
TEST_F(WidgetsTest, DataComboKeyThatNoRowHoldsIsNoChoice) {
  auto& dc = f.DCDepartment;
  dc.SetBoundColumn("Dep_ID");
  dc.SetListField("Dep_Name");
  dc.SetBoundText("1");  // no rows yet
  EXPECT_EQ(dc.BoundText(), "");
  dc.SetRowSource(Departments());
  EXPECT_EQ(dc.BoundText(), "");
  EXPECT_EQ(dc.Text(), "");

  dc.SetBoundText("2");
  EXPECT_EQ(dc.Text(), "دار البنين");
  dc.SetRowSource(Departments());  // the same rows again: the choice stands
  EXPECT_EQ(dc.BoundText(), "2");
  dc.SetRowSource(std::make_shared<TableRowSource>(QStringList{"Dep_ID", "Dep_Name"},
                                                   std::vector<QStringList>{{"3", "دار البنات"}}));
  EXPECT_EQ(dc.BoundText(), "");
  EXPECT_EQ(dc.ListIndex(), -1);
}

// A list whose rows are replaced while a row is chosen shows the choice from the new rows;
// the rows it showed before are gone by then (a box with no typing reads its text from them).
TEST_F(WidgetsTest, DataComboListReplacedWhileARowIsChosen) {
  DataCombo list{f, "DCList", dbcDropdownList};
  list.SetBoundColumn("Dep_ID");
  list.SetListField("Dep_Name");
  list.SetRowSource(Departments());
  list.SetBoundText("3");
  EXPECT_EQ(list.Text(), "دار البنات");
  list.SetRowSource(std::make_shared<TableRowSource>(QStringList{"Dep_ID", "Dep_Name"},
                                                     std::vector<QStringList>{{"3", "دار البنات الجديدة"}}));
  EXPECT_EQ(list.BoundText(), "3");
  EXPECT_EQ(list.Text(), "دار البنات الجديدة");
  list.SetRowSource(Departments());
  list.SetBoundText("1");
  EXPECT_EQ(list.Text(), "الإدارة");
}

TEST_F(WidgetsTest, DataComboCompletesTypedTextWithTheFirstRowAndChoosesIt) {
  auto& dc = f.DCDepartment;
  dc.SetRowSource(Departments());
  dc.SetBoundColumn("Dep_ID");
  dc.SetListField("Dep_Name");
  QStringList seen;
  dc.Change += [&] { seen << dc.BoundText(); };
  f.Show();
  struct Case {
    const char* typed;
    const char* shown;  // what the box shows, the guessed rest selected
    const char* selected;
    const char* key;
  } const cases[] = {
      {"د", "دار البنين", "ار البنين", "2"},
      {"دار البنا", "دار البنات", "ت", "3"},  // each letter replaces the guessed rest
      {"دار البنات", "دار البنات", "", "3"},
      {"دار س", "دار س", "", ""},  // a name no row holds is no choice
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    dc.SetText(QString());
    dc.SetFocus();
    seen.clear();
    keyboard::Type(dc, QString::fromUtf8(c.typed));
    EXPECT_EQ(dc.Text(), QString::fromUtf8(c.shown)) << c.typed;
    EXPECT_EQ(dc.BoundText(), QString::fromUtf8(c.key)) << c.typed;
    EXPECT_EQ(dc.SelLength(), QString::fromUtf8(c.selected).size()) << c.typed;
    if (*c.key) {
      EXPECT_EQ(seen.value(seen.size() - 1), QString::fromUtf8(c.key)) << "Change sees the chosen row";
    }
  }
  // Backspace takes the guessed rest away and guesses no more: the typed start chooses none.
  dc.SetText(QString());
  keyboard::Type(dc, "دار البنا");
  keyboard::Press(dc, Qt::Key_Backspace);
  EXPECT_EQ(dc.Text(), "دار البنا");
  EXPECT_EQ(dc.BoundText(), "");
}

// An alef typed without its hamza (as an Arabic layout, or a name box, gives it) and
// Arabic-Indic digits complete a name or number as the list writes it.
TEST_F(WidgetsTest, DataComboCompletesNamesWithHamzaAndNumbersFromArabicDigits) {
  auto& dc = f.DCDepartment;
  dc.SetRowSource(std::make_shared<TableRowSource>(
      QStringList{"Acc_ID", "Acc_Name"},
      std::vector<QStringList>{{"7", "بنك مصر"}, {"8", "أغذية دار الامل"}, {"9", "5501"}, {"10", "5502"}, {"11", "إيجار"}}));
  dc.SetBoundColumn("Acc_ID");
  dc.SetListField("Acc_Name");
  f.Show();
  const struct {
    const char* typed;
    const char* shown;
    const char* key;
  } cases[] = {
      {"اغ", "أغذية دار الامل", "8"}, {"أغ", "أغذية دار الامل", "8"}, {"اي", "إيجار", "11"},
      {"٥٥", "5501", "9"},           {"٥٥٠٢", "5502", "10"},
      // The first letter took the list's hamza; a start no row has is no choice.
      {"اب", "أب", ""},
  };
  for (const auto& c : cases) {
    dc.SetText(QString());
    dc.SetFocus();
    keyboard::Type(dc, QString::fromUtf8(c.typed));
    EXPECT_EQ(dc.Text(), QString::fromUtf8(c.shown)) << c.typed;
    EXPECT_EQ(dc.BoundText(), QString::fromUtf8(c.key)) << c.typed;
  }
}

// A list that takes no typing finds its row by the letters typed, a space among them: the
// space opens no list that would take the rest of the name away from the box.
TEST_F(WidgetsTest, ASpaceTypedOnAListIsPartOfTheNameSearchedFor) {
  auto& dc = f.DCDepartment;
  dc.SetStyle(dbcDropdownList);
  dc.SetRowSource(Departments());
  dc.SetBoundColumn("Dep_ID");
  dc.SetListField("Dep_Name");
  ComboBox kinds{f, "cmbKinds", vbComboDropdownList};
  for (const char* k : {"دار البنين", "دار البنات"}) kinds.AddItem(QString::fromUtf8(k));
  f.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  dc.SetFocus();
  keyboard::TypeArabic(QStringLiteral("دار البنا"));
  EXPECT_EQ(dc.BoundText(), "3");
  EXPECT_FALSE(static_cast<QComboBox*>(dc.widget())->view()->isVisible());
  kinds.SetFocus();
  keyboard::TypeArabic(QStringLiteral("دار البنا"));
  EXPECT_EQ(kinds.ListIndex(), 1);
  EXPECT_FALSE(static_cast<QComboBox*>(kinds.widget())->view()->isVisible());
}

TEST_F(WidgetsTest, DataComboChangeSeesTheKeyOfARowChosenByKeyboard) {
  // Screens read BoundText in their Change procedure (the login's users list follows the
  // chosen home): the key must already be the new row's when Change runs.
  for (DataComboStyle style : {dbcDropdownList, dbcDropdownCombo}) {
    frmWidgets form;
    auto& dc = form.DCDepartment;
    dc.SetStyle(style);
    dc.SetRowSource(Departments());
    dc.SetBoundColumn("Dep_ID");
    dc.SetListField("Dep_Name");
    dc.SetBoundText("1");
    QStringList seen;
    dc.Change += [&] { seen << dc.BoundText(); };
    form.Show();
    dc.SetFocus();
    keyboard::Press(dc, Qt::Key_Down);
    ASSERT_FALSE(seen.isEmpty()) << "style " << style;
    EXPECT_EQ(seen.last(), "2") << "style " << style;
    EXPECT_EQ(dc.BoundText(), "2") << "style " << style;
  }
}

TEST_F(WidgetsTest, DataComboRowsOfOneNameShowWhatTellsThemApartAndReadAsTheName) {
  for (DataComboStyle style : {dbcDropdownList, dbcDropdownCombo}) {
    frmWidgets form;
    auto& dc = form.DCDepartment;
    dc.SetStyle(style);
    dc.SetRowSource(std::make_shared<TableRowSource>(
        QStringList{"Person_ID", "Person_Name", "Person_Code", "Dep_Name"},
        std::vector<QStringList>{{"7", "محمد على", "101", "دار البنين"}, {"8", "محمد على", "102", ""}}));
    dc.SetBoundColumn("Person_ID");
    dc.SetListField("Person_Name");
    dc.SetDetailFields({"Person_Code", "Dep_Name", "NoSuchField"});
    EXPECT_EQ(dc.ListRowText(0), "محمد على - 101 - دار البنين") << style;
    EXPECT_EQ(dc.ListRowText(1), "محمد على - 102") << "an empty detail is left out";
    EXPECT_EQ(dc.ListText(1), "محمد على");
    form.Show();
    dc.SetFocus();
    // Walking the rows: the box shows the row with its details, the screen reads the name.
    keyboard::Press(dc, Qt::Key_Down);
    keyboard::Press(dc, Qt::Key_Down);
    EXPECT_EQ(dc.BoundText(), "8") << style;
    EXPECT_EQ(dc.Text(), "محمد على") << style;
    EXPECT_EQ(dc.ListIndex(), 1) << style;
    dc.SetBoundText("7");
    EXPECT_EQ(dc.Text(), "محمد على") << style;
    EXPECT_EQ(dc.BoundText(), "7") << style;
  }
}

TEST_F(WidgetsTest, DatePickerFormatsAndEmptyState) {
  auto& d = f.dtpDate;
  int changes = 0;
  d.Change += [&] { ++changes; };
  d.SetCustomFormat("yyyy/MM/dd");
  d.SetValue(QDate(2012, 1, 17));
  EXPECT_EQ(d.Text(), "2012/01/17");
  EXPECT_EQ(changes, 1);
  d.SetCustomFormat("MM/yyyy");
  EXPECT_EQ(d.Text(), "01/2012");

  // Without the check box a picker always holds a date.
  d.SetValue(QDate());
  EXPECT_EQ(d.Value(), QDate(2012, 1, 17));
  d.SetCheckBox(true);
  d.SetValue(QDate());
  EXPECT_FALSE(d.Value().isValid());
  EXPECT_EQ(d.Text(), "");
  EXPECT_EQ(changes, 2);
  // Ticking the box brings the date back.
  d.widget()->findChild<QCheckBox*>()->setChecked(true);
  EXPECT_EQ(d.Value(), QDate(2012, 1, 17));
  EXPECT_EQ(changes, 3);
}

// A date typed part after part as a keyboard gives it: each part typed whole moves on to the
// next. On an Arabic layout the digits are on the third level: the X server sends AltGr, then
// each digit with the group switch on; a separator typed after a whole part moves no further.
TEST_F(WidgetsTest, DatePickerTakesADateTypedPartAfterPart) {
  auto& d = f.dtpDate;
  d.SetCustomFormat("dd/MM/yyyy");
  auto* edit = d.widget()->findChild<QDateEdit*>();
  ASSERT_NE(edit, nullptr);
  f.Show();
  edit->window()->activateWindow();
  edit->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  struct Case {
    const char* what;
    QString typed;
    Qt::KeyboardModifiers modifiers;
    bool altGr;
  } const cases[] = {
      {"Latin digits", QStringLiteral("15032025"), Qt::NoModifier, false},
      {"Arabic-Indic digits on an Arabic layout", QStringLiteral("١٥٠٣٢٠٢٥"), Qt::GroupSwitchModifier, true},
      {"with separators", QStringLiteral("١٥/٠٣/٢٠٢٥"), Qt::GroupSwitchModifier, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    d.SetValue(QDate(2026, 12, 14));
    edit->setSelectedSection(QDateTimeEdit::DaySection);  // as Tab into the box selects it
    for (const QChar ch : c.typed) {
      if (c.altGr && ch.isDigit()) {
        QKeyEvent shift(QEvent::KeyPress, Qt::Key_AltGr, c.modifiers);
        QApplication::sendEvent(edit, &shift);
      }
      const int digit = ch.digitValue();
      const int key = digit >= 0 ? Qt::Key_0 + digit : ch.unicode();
      QKeyEvent press(QEvent::KeyPress, key, ch.isDigit() ? c.modifiers : Qt::NoModifier, QString(ch));
      QApplication::sendEvent(edit, &press);
    }
    EXPECT_EQ(d.Value(), QDate(2025, 3, 15)) << d.Text().toStdString();
  }
}

// A date refused by its window (the box kept the keyboard through the message) is typed
// again at once: the first digit after a date typed whole begins it afresh.
TEST_F(WidgetsTest, ADateTypedWholeIsTypedAgainAtOnce) {
  auto& d = f.dtpDate;
  d.SetCustomFormat("dd/MM/yyyy");
  d.SetValue(QDate(2026, 12, 14));
  f.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  auto* edit = d.widget()->findChild<QDateEdit*>();
  ASSERT_NE(edit, nullptr);
  edit->setFocus(Qt::TabFocusReason);
  keyboard::TypeArabic(QStringLiteral("٣١١٢٢٠٢٧"));
  ASSERT_EQ(d.Value(), QDate(2027, 12, 31));
  keyboard::TypeArabic(QStringLiteral("٠١٠٦٢٠٢٦"));
  EXPECT_EQ(d.Value(), QDate(2026, 6, 1));
}

// A window that refuses a date as the keyboard leaves its box and puts the keyboard back in
// it: the box takes the date typed again at once, as the X server sends the digits.
TEST_F(WidgetsTest, ADateBoxTakingTheKeyboardBackAsItIsLeftTakesDigits) {
  auto& d = f.dtpDate;
  d.SetCustomFormat("dd/MM/yyyy");
  d.SetValue(QDate(1990, 1, 1));
  d.LostFocus += [&] {
    if (d.Value().year() >= 2000) return;
    MsgBox(QStringLiteral("عفوا التاريخ قبل سنة 2000"), vbExclamation);
    d.SetFocus();
  };
  f.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  d.SetFocus();
  keyboard::PressFocused(Qt::Key_Tab);
  ASSERT_TRUE(d.HasFocus()) << "the keyboard is back in the refused box";
  ASSERT_EQ(answerer.Messages().size(), 1u);
  for (const QChar ch : QStringLiteral("١٥٠٣٢٠٢٥")) {
    const int key = Qt::Key_0 + ch.digitValue();
    QKeyEvent press(QEvent::KeyPress, key, Qt::GroupSwitchModifier, QString(ch));
    QApplication::sendEvent(QApplication::focusWidget(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::GroupSwitchModifier, QString(ch));
    QApplication::sendEvent(QApplication::focusWidget(), &release);
  }
  EXPECT_EQ(d.Value(), QDate(2025, 3, 15)) << d.Text().toStdString();
  keyboard::PressFocused(Qt::Key_Tab);
  EXPECT_FALSE(d.HasFocus()) << "a date taken lets the keyboard go on";
  EXPECT_EQ(answerer.Messages().size(), 1u);
}

// A date typed on an Arabic layout, as the X server delivers its digits: Latin key codes,
// Arabic-Indic text and the group-switch modifier of the keyboard's second group.
TEST_F(WidgetsTest, DatePickerTakesADateTypedOnAnArabicLayout) {
  auto& d = f.dtpDate;
  d.SetCustomFormat("yyyy/MM/dd");
  d.SetValue(QDate(2026, 12, 14));
  f.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  d.SetFocus();
  QWidget* box = QApplication::focusWidget();
  ASSERT_NE(box, nullptr);
  for (const QChar ch : QStringLiteral("٢٠٢٦٠٩٠١")) {
    const int key = Qt::Key_0 + (ch.unicode() - 0x0660);
    QKeyEvent press(QEvent::KeyPress, key, Qt::GroupSwitchModifier, QString(ch));
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::GroupSwitchModifier, QString(ch));
    QApplication::sendEvent(box, &release);
  }
  EXPECT_EQ(d.Value(), QDate(2026, 9, 1));
}

TEST_F(WidgetsTest, TreeNodesByKeyAndParent) {
  auto& tv = f.tvAccounts;
  EXPECT_EQ(tv.AddNode("", "01", "الأصول"), 1);
  EXPECT_EQ(tv.AddNode("01", "0102", "الأصول المتداولة"), 2);
  EXPECT_EQ(tv.AddNode("0102", "010204", "العهد"), 3);
  tv.AddNode("", "02", "الخصوم");
  EXPECT_THROW(tv.AddNode("", "01", "مكرر"), std::invalid_argument);
  EXPECT_THROW(tv.AddNode("99", "9901", "يتيم"), std::invalid_argument);
  EXPECT_EQ(tv.Count(), 4);
  EXPECT_EQ(tv.ParentKey("010204"), "0102");
  EXPECT_EQ(tv.Children("01"), 1);
  EXPECT_EQ(tv.NodeText("0102"), "الأصول المتداولة");
  EXPECT_EQ(tv.NodeIndex("02"), 4);

  std::vector<QString> clicked;
  tv.NodeClick += [&](const QString& key) { clicked.push_back(key); };
  tv.Select("010204");  // selecting from code raises nothing
  EXPECT_EQ(tv.SelectedKey(), "010204");
  EXPECT_TRUE(clicked.empty());
  auto* tree = static_cast<QTreeWidget*>(tv.widget());
  tree->setCurrentItem(tree->topLevelItem(1));
  EXPECT_EQ(clicked, std::vector<QString>{"02"});
  tv.Expand("01");
  EXPECT_TRUE(tv.Expanded("01"));
  tv.RemoveNode("01");
  EXPECT_EQ(tv.Count(), 1);
  EXPECT_FALSE(tv.Exists("010204"));
  tv.Clear();
  EXPECT_EQ(tv.Count(), 0);
}

// The pages turn from the keyboard wherever it stands in them: Ctrl+PageDown and Ctrl+Tab to
// the next (past the last, the first), Ctrl+PageUp and Ctrl+Shift+Tab to the one before, the
// keyboard in the page's first box.
TEST_F(WidgetsTest, TabsTurnWithCtrlTabAndCtrlPageDown) {
  f.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    int page;
    TextBox* box;
  } const cases[] = {
      {Qt::Key_PageDown, Qt::ControlModifier, 1, &f.txtOnOther},
      {Qt::Key_PageDown, Qt::ControlModifier, 0, &f.txtOnMain},
      {Qt::Key_Tab, Qt::ControlModifier, 1, &f.txtOnOther},
      {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 0, &f.txtOnMain},
      {Qt::Key_PageUp, Qt::ControlModifier, 1, &f.txtOnOther},
  };
  f.SSTab1.SetTab(0);
  f.txtOnMain.SetFocus();
  for (const Case& c : cases) {
    keyboard::PressFocused(c.key, c.mods);
    EXPECT_EQ(f.SSTab1.Tab(), c.page) << c.key;
    EXPECT_TRUE(c.box->HasFocus()) << c.key;
  }
  f.Hide();
}

namespace {
class frmTabsInside : public Form {
 public:
  frmTabsInside() : Form("frmTabsInside", FormStyle::MdiChild) {
    Arrange("SSTab1");
    pageMain.Arrange("txtOnMain");
    pageOther.Arrange("txtOnOther");
  }
  TabControl SSTab1{*this, "SSTab1"};
  TabPage pageMain{SSTab1, "البيانات الأساسية"};
  TabPage pageOther{SSTab1, "أخرى"};
  TextBox txtOnMain{pageMain, "txtOnMain"};
  TextBox txtOnOther{pageOther, "txtOnOther"};
};
}  // namespace

// Inside the main window, whose work area would take Ctrl+Tab to go to the next window, the
// keys turn the pages of the window the keyboard is in, as they do in a window of its own.
TEST(Widgets, TabsOfAWindowInsideTheMainWindowTurnWithCtrlTab) {
  TestAnswerer answerer;
  Form main("mdiTabsMain", FormStyle::MdiParent);
  main.Show();
  frmTabsInside other;
  other.Show();
  frmTabsInside f;
  f.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  f.SSTab1.SetTab(0);
  f.txtOnMain.SetFocus();
  keyboard::PressFocused(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(f.SSTab1.Tab(), 1);
  EXPECT_TRUE(f.txtOnOther.HasFocus());
  keyboard::PressFocused(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(f.SSTab1.Tab(), 0);
  EXPECT_TRUE(f.txtOnMain.HasFocus());
  f.Unload();
  other.Unload();
  main.Unload();
}

TEST_F(WidgetsTest, TabsHoldTheirOwnControls) {
  EXPECT_EQ(f.SSTab1.Tabs(), 2);
  EXPECT_EQ(f.SSTab1.TabCaption(0), "البيانات الأساسية");
  EXPECT_TRUE(f.SSTab1.tabs()->widget(1)->isAncestorOf(f.txtOnOther.widget()));
  std::vector<int> previous;
  f.SSTab1.TabClick += [&](int before) { previous.push_back(before); };
  f.SSTab1.SetTab(1);
  EXPECT_EQ(f.SSTab1.Tab(), 1);
  EXPECT_EQ(previous, std::vector<int>{0});
  EXPECT_EQ(&f.txtOnMain.Parent(), &f);
  EXPECT_EQ(f.ControlByName("txtOnOther"), &f.txtOnOther);
}

TEST_F(WidgetsTest, MenusSubmenusSeparatorsAndHiddenEntries) {
  int opened = 0, daily = 0;
  f.mnuOpen.Click += [&] { ++opened; };
  f.mnuDaily.Click += [&] { ++daily; };
  auto* bar = f.MainWindow()->menuBar();
  ASSERT_EQ(bar->actions().size(), 1);
  EXPECT_EQ(bar->actions()[0]->text(), "&ملف");  // Alt and its first letter open it
  EXPECT_EQ(f.mnuFile.Caption(), "ملف");
  EXPECT_TRUE(f.mnuSep.IsSeparator());
  EXPECT_NE(f.mnuReports.action()->menu(), nullptr);  // an entry with entries is a submenu
  f.mnuDaily.action()->trigger();
  EXPECT_EQ(daily, 1);
  f.mnuOpen.Choose();
  EXPECT_EQ(opened, 1);
  f.mnuOpen.SetVisible(false);
  f.mnuOpen.Choose();
  EXPECT_EQ(opened, 1);
  f.mnuReports.SetEnabled(false);
  f.mnuDaily.Choose();
  EXPECT_EQ(daily, 1);

  // Entries from a table: hidden ones are part of the menu, never displayed.
  MenuItem& help = f.AddMenu("mnuHelp", "", "مساعدة");
  MenuItem& about = f.AddMenu("mnuAbout", "mnuHelp", "عن البرنامج");
  MenuItem& secret = f.AddMenu("mnuSecret", "mnuHelp", "مخفي", false);
  EXPECT_EQ(f.Menu("mnuabout"), &about);
  EXPECT_FALSE(secret.action()->isVisible());
  EXPECT_EQ(help.Items().size(), 2u);
  EXPECT_THROW(f.AddMenu("x", "mnuNothing", "x"), std::invalid_argument);
}

TEST_F(WidgetsTest, PrintersAreChosenByNameAndPagesPrinted) {
  QTemporaryDir dir;
  Printer::SetTestPrinters({"HP LaserJet", "EPSON LQ-300"}, dir.path());
  EXPECT_EQ(Printer::Printers(), (QStringList{"HP LaserJet", "EPSON LQ-300"}));
  EXPECT_EQ(Printer::FindContaining("Epson"), "EPSON LQ-300");
  EXPECT_EQ(Printer::FindContaining("Canon"), "");
  EXPECT_EQ(Printer::Current(), "HP LaserJet");
  EXPECT_FALSE(Printer::SetCurrent("Canon"));
  EXPECT_TRUE(Printer::SetCurrent("EPSON LQ-300"));
  EXPECT_EQ(Printer::Current(), "EPSON LQ-300");
  f.Resize(400, 300);
  EXPECT_TRUE(Printer::PrintForm(f));
  EXPECT_EQ(Printer::TestPagesPrinted(), 1);
  EXPECT_TRUE(QFile::exists(dir.filePath("page1.png")));
  // A form never shown prints laid out, and stays hidden.
  frmWidgets hidden;
  hidden.Resize(300, 200);
  EXPECT_TRUE(Printer::PrintForm(hidden));
  EXPECT_FALSE(hidden.IsVisible());
  EXPECT_TRUE(QFile::exists(dir.filePath("page2.png")));
  Printer::SetTestPrinters({}, dir.path());
  EXPECT_FALSE(Printer::PrintForm(f));  // no printer: nothing printed, and the caller knows
  Printer::ClearTestPrinters();
}

class frmDateTyping : public Form {
 public:
  frmDateTyping() : Form("frmDateTyping") { Arrange("txtCode\ndtpDate\ntxtHome"); }
  TextBox txtCode{*this, "txtCode"};
  DTPicker dtpDate{*this, "dtpDate"};
  TextBox txtHome{*this, "txtHome"};
};

// A date typed into its box on an Arabic layout, whichever part the keyboard landed on (Shift+Tab
// from the box after it lands on the year): read whole, part after part in the box's order
// (day, month, year here), each part ended by its last digit or a separator; nothing is fitted
// to what the box showed before. A date the calendar has not, or one far outside the years
// a document may bear, is refused with a word, the box's date unchanged; one begun and left
// unfinished keeps Tab in the box, with a word.
TEST(DateTyping, ADateIsTypedWholeFromWhereverTheKeyboardLandsAndNeverChangedWithoutAWord) {
  struct Case {
    const char* what;
    QString format;
    QString typed;
    QDate expected;  // null: refused, the date as before
    const char* said;  // the start of the word said, if any
  } const cases[] = {
      {"over a June date", "dd/MM/yyyy", "٣١١٢٢٠٢٦", QDate(2026, 12, 31), nullptr},
      {"with separators", "dd/MM/yyyy", "١/٦/٢٠٢٦", QDate(2026, 6, 1), nullptr},
      {"a day the month has not", "dd/MM/yyyy", "٣١٠٢٢٠٢٦", {}, "التاريخ 31/02/2026 غير موجود"},
      {"a year no document bears", "dd/MM/yyyy", "٢٠٠٢٣١١٢", {}, "التاريخ 20/02/3112 خارج"},
      {"a short year, then Tab", "dd/MM/yyyy", "١/٦/٢٦\t", {}, "التاريخ 1/6/26 خارج"},
      {"unfinished, then Tab", "dd/MM/yyyy", "٣١١٢\t", {}, "التاريخ 31/12/ لم يكتمل"},
      {"a slip undone with Backspace", "dd/MM/yyyy", "٣١١٣\b٢٢٠٢٦", QDate(2026, 12, 31), nullptr},
      {"in a box that shows the year first", "yyyy/MM/dd", "٢٠٢٦١٢٣١", QDate(2026, 12, 31), nullptr},
      {"a month and year", "MM/yyyy", "٠٢٢٠٢٧", QDate(2027, 2, 15), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestAnswerer answerer;
    frmDateTyping f;
    f.dtpDate.SetCustomFormat(c.format);
    f.dtpDate.SetValue(QDate(2026, 6, 15));
    int changes = 0;
    f.dtpDate.Change += [&] { ++changes; };
    f.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
    f.txtHome.SetFocus();
    keyboard::PressFocused(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(f.dtpDate.HasFocus());
    for (const QChar ch : c.typed) {
      if (ch == QLatin1Char('\t')) keyboard::PressFocused(Qt::Key_Tab);
      else if (ch == QLatin1Char('\b')) keyboard::PressFocused(Qt::Key_Backspace);
      else keyboard::TypeArabic(QString(ch));
    }
    const QDate expected = c.expected.isValid() ? c.expected : QDate(2026, 6, 15);
    EXPECT_EQ(f.dtpDate.Value(), expected);
    EXPECT_EQ(f.dtpDate.Text(), QLocale::c().toString(expected, c.format));
    EXPECT_EQ(changes, c.expected.isValid() ? 1 : 0);
    if (c.said) {
      ASSERT_EQ(answerer.Messages().size(), 1u);
      EXPECT_TRUE(answerer.Last().text.startsWith(QString::fromUtf8(c.said))) << answerer.Last().text.toStdString();
      EXPECT_FALSE(answerer.Last().text.contains(QStringLiteral("حُفظ")));
      EXPECT_TRUE(f.dtpDate.HasFocus()) << "the keyboard stays in the refused date";
      // The date typed again at once is taken.
      keyboard::TypeArabic(QLocale::c().toString(QDate(2026, 12, 31), c.format));
      EXPECT_EQ(f.dtpDate.Value(), QDate(2026, 12, 31));
    } else {
      EXPECT_TRUE(answerer.Messages().empty()) << answerer.Last().text.toStdString();
    }
    f.Unload();
  }
}

// A date begun and left by Enter or a button's key keeps the box's date, shown again at once;
// the word comes once the keyboard has moved, and the keyboard goes back to the date.
TEST(DateTyping, ADateLeftUnfinishedIsShownAsItWasAndSaidSo) {
  TestAnswerer answerer;
  frmDateTyping f;
  f.dtpDate.SetValue(QDate(2026, 6, 15));
  f.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  f.dtpDate.SetFocus();
  keyboard::TypeArabic(QStringLiteral("٣١١٢٢"));
  f.txtHome.SetFocus();
  EXPECT_EQ(f.dtpDate.Value(), QDate(2026, 6, 15));
  EXPECT_EQ(f.dtpDate.Text(), QStringLiteral("15/06/2026"));
  QTest::qWait(20);
  ASSERT_EQ(answerer.Messages().size(), 1u);
  EXPECT_TRUE(answerer.Last().text.contains(QStringLiteral("لم يكتمل"))) << answerer.Last().text.toStdString();
  EXPECT_TRUE(f.dtpDate.HasFocus());
  f.Unload();
}

}  // namespace
