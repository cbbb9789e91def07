// What an Arabic user sees of the runtime itself: the standard texts, the calendar, the
// menus from the keyboard, readable fields in browse mode, right-aligned notes, and
// windows that keep their buttons on the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/DTPicker.h"
#include "forms/FlexGrid.h"
#include "forms/MenuAccessKeys.h"
#include "forms/Form.h"
#include "forms/Keyboard.h"
#include "forms/Menu.h"
#include "forms/MsgBox.h"
#include "forms/TestAnswerer.h"

using namespace forms;

namespace {

// The words are compared in sorted order, because QMessageBox places its buttons as the platform's
// style wishes. The access key is taken off first, so that the expected lists hold the bare words
// only.
QStringList ButtonTexts(QMessageBox& box) {
  QStringList out;
  for (QAbstractButton* b : box.buttons()) out << WithoutAccessKey(b->text());
  out.sort();
  return out;
}

TEST(ArabicRuntime, MessageBoxesSpeakArabicAndCannotBeMinimised) {
  // No answerer or form is made in this test, and Qt needs its application object before the first
  // widget.
  EnsureApplication();
  struct Case {
    int style;
    QStringList texts;
  } cases[] = {
      {vbYesNo, {"لا", "نعم"}},
      {vbOKOnly, {"موافق"}},
      {vbOKCancel, {"إلغاء", "موافق"}},
      {vbYesNoCancel, {"إلغاء", "لا", "نعم"}},
  };
  for (const Case& c : cases) {
    auto box = MakeMessageBox("سيتم حذف هذا السجل", c.style | vbMsgBoxRtlReading, "تأكيد");
    QStringList want = c.texts;
    // The expected list goes through the same sort as ButtonTexts. It goes by code point, so
    // "إلغاء" (U+0625) comes before "لا" (U+0644), and that before "نعم" (U+0646).
    want.sort();
    EXPECT_EQ(ButtonTexts(*box), want) << c.style;
    EXPECT_EQ(box->windowTitle(), "تأكيد");
    EXPECT_FALSE(box->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(box->windowFlags() & Qt::WindowMaximizeButtonHint);
  }
  // Each button answers by Alt and its letter, whether the keyboard sends the letter with its
  // code point as key code or with none; the letter alone, typed on from a word, answers nothing.
  struct Letter {
    int style;
    const char* letter;
    QMessageBox::StandardButton answers;
  } const letters[] = {
      {vbYesNoCancel, "ن", QMessageBox::Yes}, {vbYesNoCancel, "ل", QMessageBox::No},
      {vbYesNoCancel, "غ", QMessageBox::Cancel}, {vbOKCancel, "م", QMessageBox::Ok},
  };
  // Four letters, two key codes and two modifier states make 16 presses, each on a box of its own,
  // so that an answer to one press cannot be taken for an answer to the next.
  for (const Letter& l : letters)
    for (const int key : {0, static_cast<int>(QString::fromUtf8(l.letter).front().unicode())})
      for (const Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::AltModifier)}) {
        auto box = MakeMessageBox("هل تريد حفظ التغييرات؟", l.style | vbMsgBoxRtlReading, "تأكيد");
        QAbstractButton* clicked = nullptr;
        QObject::connect(box.get(), &QMessageBox::buttonClicked, [&](QAbstractButton* b) { clicked = b; });
        box->show();
        // A box with no focused child takes the key itself. sendEvent delivers the press at once
        // and straight to the widget, so the result can be read on the next line without running
        // the event loop.
        QWidget* target = box->focusWidget() ? box->focusWidget() : box.get();
        QKeyEvent press(QEvent::KeyPress, key, mods, QString::fromUtf8(l.letter));
        QApplication::sendEvent(target, &press);
        // A letter without Alt must leave the pointer null. With Alt it must be the very button
        // the box holds for that answer, not just one with a like text.
        EXPECT_EQ(clicked, mods == Qt::NoModifier ? nullptr : box->button(l.answers))
            << l.letter << " key " << key << " alt " << (mods != Qt::NoModifier);
      }
  // Qt's own texts come from its Arabic catalogue.
  EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}

class frmDates : public Form {
 public:
  // The members are built before the constructor's body runs, so the picker already exists when
  // Arrange looks for its name, although it is declared further down.
  frmDates() : Form("frmDates") { Arrange("dtpDate"); }
  DTPicker dtpDate{*this, "dtpDate"};
};

TEST(ArabicRuntime, CalendarWeekStartsOnSaturdayWithFridayTheWeekend) {
  TestAnswerer answerer;
  frmDates f;
  f.Show();
  // The calendar as it opens (it is made on its first opening).
  f.dtpDate.SetFocus();
  f.dtpDate.DropDown();
  // The QDateEdit is a child of the picker's widget, so it is found by type. Its calendar is asked
  // for only after DropDown, since the checks are about the calendar as the user gets it.
  QCalendarWidget* calendar = f.dtpDate.widget()->findChild<QDateEdit*>()->calendarWidget();
  ASSERT_TRUE(calendar->isVisible());
  EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Saturday);
  EXPECT_EQ(calendar->locale().language(), QLocale::Arabic);
  // Arabic month names differ between countries, so this pins the region's wording as well as the
  // language.
  EXPECT_EQ(calendar->locale().monthName(1), "يناير");
  const QColor friday = calendar->weekdayTextFormat(Qt::Friday).foreground().color();
  // Qt by itself paints Saturday and Sunday red. Checking Saturday shows that the weekend was
  // moved to Friday and not merely widened.
  const QColor saturday = calendar->weekdayTextFormat(Qt::Saturday).foreground().color();
  EXPECT_EQ(friday, QColor(Qt::red));
  EXPECT_NE(saturday, QColor(Qt::red));
  EXPECT_EQ(QLocale().language(), QLocale::Arabic);
}

// Three tests share this form: the layout, the menu and the default-button test. Its fixed size of
// 600 by 600 leaves height to spare, which the layout test needs. The "true" given to txtNotes
// makes it a box of several lines.
class frmLayout : public Form {
 public:
  frmLayout() : Form("frmLayout") {
    Arrange(R"(lblName txtName
               lblNotes txtNotes
               Flex:2
               ~
               > cmdSave cmdExit)");
    Resize(600, 600);
  }
  Label lblName{*this, "lblName", "الاسم"};
  TextBox txtName{*this, "txtName"};
  Label lblNotes{*this, "lblNotes", "ملاحظات"};
  TextBox txtNotes{*this, "txtNotes", true};
  FlexGrid Flex{*this, "Flex"};
  CommandButton cmdSave{*this, "cmdSave", "حفظ"};
  CommandButton cmdExit{*this, "cmdExit", "خروج"};
  MenuItem mnuFile{*this, "mnuFile", "ملف"};
  // The item takes mnuFile as its parent, so it has to be declared after it.
  MenuItem mnuOpen{mnuFile, "mnuOpen", "فتح"};
};

TEST(ArabicRuntime, GridTakesTheSpareHeightNotesStayAFewLinesAndReadFromTheRight) {
  TestAnswerer answerer;
  frmLayout f;
  f.Show();
  // Heights are settled by the layout once the window's events have run; read earlier, they could
  // be those from before it.
  QApplication::processEvents();
  // The bounds are counted in lines of the font in use, not in pixels: the name box stays under
  // two lines, the notes box between two and five.
  const int line = f.txtName.widget()->fontMetrics().lineSpacing();
  EXPECT_LT(f.txtName.Height(), 2 * line);
  EXPECT_GE(f.txtNotes.Height(), 2 * line);
  EXPECT_LE(f.txtNotes.Height(), 5 * line);
  // The grid, not the empty "~" line, takes what the window has to spare: the buttons
  // sit right under it.
  EXPECT_GT(f.Flex.Height(), 300);
  // The 30 pixels leave room for the layout's spacing, but not for a share of the spare height
  // going to the empty line.
  EXPECT_LT(f.cmdSave.Top() - (f.Flex.Top() + f.Flex.Height()), 30);
  auto* notes = static_cast<QPlainTextEdit*>(f.txtNotes.widget());
  // Qt mirrors a plain AlignRight to the left in right-to-left text. AlignAbsolute stops that, and
  // since the mask keeps this flag, the check fails if it is dropped.
  EXPECT_EQ(notes->document()->defaultTextOption().alignment() & Qt::AlignHorizontal_Mask,
            Qt::AlignRight | Qt::AlignAbsolute);
  EXPECT_EQ(notes->document()->defaultTextOption().textDirection(), Qt::RightToLeft);
}

// A notice whose text is the whole window: its notes box takes the spare height.
class frmNotice : public Form {
 public:
  frmNotice() : Form("frmNotice") {
    // Here "~" stands on the same line as the box, while in frmLayout it has a line to itself.
    // That difference lifts the limit of a few lines from the notes box.
    Arrange(R"(txtText ~
               > cmdOK)");
    Resize(460, 380);
  }
  TextBox txtText{*this, "txtText", true};
  CommandButton cmdOK{*this, "cmdOK", "تم"};
};

TEST(ArabicRuntime, NotesBoxOnALineMarkedToGrowTakesTheSpareHeight) {
  TestAnswerer answerer;
  frmNotice f;
  f.Show();
  QApplication::processEvents();
  // In a window 380 high, 250 is about two thirds, far beyond the five lines allowed to the notes
  // box of frmLayout.
  EXPECT_GT(f.txtText.Height(), 250);
  EXPECT_LT(f.cmdOK.Top() - (f.txtText.Top() + f.txtText.Height()), 30);
}

TEST(ArabicRuntime, FieldsThatCannotBeEditedKeepTheirTextContrast) {
  TestAnswerer answerer;
  frmDates f;
  // A bare Qt line edit, outside the form, shows that the colours reach plain widgets too and not
  // just the forms' own controls.
  QLineEdit line;
  const QPalette p = line.palette();
  EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Text), p.color(QPalette::Active, QPalette::Text));
  const QPalette date = f.dtpDate.widget()->findChild<QDateEdit*>()->palette();
  EXPECT_EQ(date.color(QPalette::Disabled, QPalette::ButtonText), date.color(QPalette::Active, QPalette::ButtonText));
  EXPECT_EQ(date.color(QPalette::Disabled, QPalette::Text), date.color(QPalette::Active, QPalette::Text));
  // Buttons still show that they cannot be pressed.
  QPushButton button;
  EXPECT_NE(button.palette().color(QPalette::Disabled, QPalette::ButtonText),
            button.palette().color(QPalette::Active, QPalette::ButtonText));
}

TEST(ArabicRuntime, MenusOpenFromTheKeyboardAndLongOnesScrollInOneColumn) {
  TestAnswerer answerer;
  frmLayout f;
  f.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  QMenuBar* bar = f.MainWindow()->menuBar();
  // The caption was given as "ملف" with no mark, so the access key on its first letter was added
  // by the menu code.
  EXPECT_EQ(bar->actions()[0]->text(), "&ملف");
  // The key goes to the text box, where a user's focus would be, and must still reach the menu
  // bar.
  QTest::keyClick(f.txtName.widget(), Qt::Key_F10);
  EXPECT_EQ(bar->activeAction(), bar->actions()[0]);
  // Without this hint Qt breaks a menu too long for the screen into several columns. The menu
  // itself is passed along, since a style may answer differently for different widgets.
  EXPECT_TRUE(QApplication::style()->styleHint(QStyle::SH_Menu_Scrollable, nullptr, f.mnuFile.menu()));
}

TEST(ArabicRuntime, EnterPressesTheDefaultButtonExceptInNotesAndGrids) {
  TestAnswerer answerer;
  frmLayout f;
  int saved = 0;
  f.cmdSave.Click += [&] { ++saved; };
  f.cmdSave.SetDefault(true);
  f.Show();
  keyboard::Press(f.txtName, Qt::Key_Return);
  EXPECT_EQ(saved, 1);
  keyboard::Press(f.txtNotes, Qt::Key_Return);
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(f.txtNotes.Text(), "\r\n");  // a new line in the notes
  // A disabled default button must not be pressed by Enter, so the count stays at 1.
  f.cmdSave.SetEnabled(false);
  keyboard::Press(f.txtName, Qt::Key_Return);
  EXPECT_EQ(saved, 1);
}

class frmTall : public Form {
 public:
  frmTall() : Form("frmTall") {
    Arrange(R"(Flex
               > cmdSave cmdExit)");
    Resize(500, 1200);  // taller than the main window
  }
 protected:
  // Left alone, the window would reach from 200 above the main window's area to 1000 below its top
  // edge, so both its place and its height must be corrected.
  void Form_Load() override { Move(300, -200); }
 public:
  FlexGrid Flex{*this, "Flex"};
  CommandButton cmdSave{*this, "cmdSave", "حفظ"};
  CommandButton cmdExit{*this, "cmdExit", "خروج"};
};

TEST(ArabicRuntime, AChildWindowKeepsAllOfItselfInsideTheMainWindow) {
  TestAnswerer answerer;
  Form main("mdiTest", FormStyle::MdiParent);
  main.Resize(1000, 600);
  main.Show();
  QApplication::processEvents();
  frmTall child;
  child.Show();
  QApplication::processEvents();
  // A child's frameGeometry is relative to its parent, so the area starts at 0,0 and not at the
  // viewport's place on the screen.
  const QRect area(QPoint(0, 0), main.MdiArea()->viewport()->size());
  EXPECT_TRUE(area.contains(child.Window()->frameGeometry())) << child.Top() << " " << child.Height();
  const QPoint save = child.cmdSave.widget()->mapTo(main.MdiArea()->viewport(), QPoint(0, 0));
  // A window that fits could still cut off its own bottom row, so the button is checked
  // separately, mapped to the same coordinates.
  EXPECT_TRUE(area.contains(QRect(save, child.cmdSave.widget()->size())));
  child.Unload();
  main.Unload();
}

class frmOwnWindow : public Form {
 public:
  frmOwnWindow() : Form("frmOwnWindow", FormStyle::TopLevel) {
    Arrange(R"(Flex
               > cmdSave)");
  }
  FlexGrid Flex{*this, "Flex"};
  CommandButton cmdSave{*this, "cmdSave", "حفظ"};
};

TEST(ArabicRuntime, AWindowOfItsOwnStandsInTheMiddleUnlessMaximised) {
  TestAnswerer answerer;
  frmOwnWindow dialog;
  dialog.Show();
  QApplication::processEvents();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // QRect::center rounds down to whole pixels (a width of 1920 from 0 gives 959), so a difference
  // of up to 2 is let through.
  EXPECT_LE(std::abs(dialog.Window()->frameGeometry().center().x() - screen.center().x()), 2);
  EXPECT_LE(std::abs(dialog.Window()->frameGeometry().center().y() - screen.center().y()), 2);
  dialog.Unload();
  frmOwnWindow viewer;
  // The state is set before the first Show, so the placing in the middle done on showing must not
  // undo it.
  viewer.SetState(vbMaximized);
  viewer.Show();
  EXPECT_EQ(viewer.State(), vbMaximized);
  viewer.Unload();
}

}  // namespace
