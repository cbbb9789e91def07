// A command chosen from the menu bar by its keys that answers with a box (a refusal, the
// question before another user logs in) leaves the keyboard where the user was working once
// the box is answered by its keys: in the box of the window in front, the next letters typed
// there and Tab walking on from it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "FrmEtslatRecording.h"
#include "frmStuffIncome.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "PreparedDemo.h"
#include "ProgramWindows.h"
#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/Keyboard.h"
#include "forms/Menu.h"
#include "forms/MsgBox.h"
#include "mdiMain.h"

namespace {

using namespace fenvaro;

// Where a key pressed now arrives: the open menu, else the box with the keyboard, else the
// active window.
QWidget* KeyTarget() {
  if (QWidget* popup = QApplication::activePopupWidget()) return popup;
  if (QWidget* f = QApplication::focusWidget()) return f;
  return QApplication::activeWindow();
}

void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* to = KeyTarget();
  ASSERT_NE(to, nullptr) << "no widget takes the keys";
  QTest::keyClick(to, key, modifiers);
}

// Answers the next message box by one key pressed on it once it waits, as a user does, and
// keeps its text.
class BoxAnsweredByKey {
 public:
  explicit BoxAnsweredByKey(Qt::Key key) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this, key] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      timer_.stop();
      text_ = box->text();
      QWidget* f = QApplication::focusWidget();
      QTest::keyClick(f && box->isAncestorOf(f) ? f : box, key);
    });
    timer_.start();
  }
  const QString& Text() const { return text_; }

 private:
  QTimer timer_;
  QString text_;
};

class KeyboardAfterMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    shown_ = forms::ShowBoxesWithoutDisplay(true);
    fenvaro::testing::CopyPreparedDemoFile(app::ReviewDatabaseOf(dir_.path()));
    ASSERT_TRUE(app::StartReviewSession(dir_.path()));
  }
  void TearDown() override {
    app::EndReviewSession();
    forms::ShowBoxesWithoutDisplay(shown_);
  }

  // The calls window in front of the main window, the keyboard in the caller's name, where
  // `typed` was typed.
  calls::EtslatRecording& WorkingInTheCallsWindow(const QString& typed) {
    forms::Form* form = app::OpenForReview(QStringLiteral("FrmEtslatRecording"));
    EXPECT_NE(form, nullptr);
    auto& window = dynamic_cast<calls::EtslatRecording&>(*form);
    auto& main = forms::Form::Instance<core::mdiMain>();
    main.Window()->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(main.Window(), 2000));
    form->BringToFront();
    window.TxtPersonName.SetFocus();
    forms::App::DoEvents();
    forms::keyboard::TypeArabic(typed);
    EXPECT_TRUE(window.TxtPersonName.HasFocus());
    return window;
  }

  // F10 reaches the menu bar, Esc keeps it with no menu open, the arrows walk the titles right
  // to left as the bar reads to the title of `menu`, and Down opens it on its first entry.
  void OpenMenuByKeys(const QString& menu) {
    auto& main = forms::Form::Instance<core::mdiMain>();
    QMenuBar* bar = main.MainWindow()->menuBar();
    int steps = -1;
    int shown = 0;
    for (QAction* a : bar->actions()) {
      if (!a->isVisible()) continue;
      if (a->menu() == main.Menu(menu)->menu()) steps = shown;
      ++shown;
    }
    ASSERT_GE(steps, 0);
    Key(Qt::Key_F10);
    Key(Qt::Key_Escape);
    for (int i = 0; i < steps; ++i) Key(Qt::Key_Left);
    Key(Qt::Key_Down);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the menu opened";
  }

  // The keyboard is in the box and goes on from it: a letter typed there is written in it,
  // and Tab walks on to the window's next box.
  void ExpectTheKeyboardIn(forms::Form& window, forms::TextBox& box, const QString& before) {
    forms::App::DoEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    QWidget* f = QApplication::focusWidget();
    ASSERT_TRUE(box.HasFocus()) << "the keyboard is on " << (f ? f->metaObject()->className() : "nothing") << " "
                                << (f ? qPrintable(f->objectName()) : "");
    forms::keyboard::TypeArabic(QStringLiteral("ي"));
    EXPECT_EQ(box.Text(), before + QStringLiteral("ي"));
    forms::keyboard::PressFocused(Qt::Key_Tab);
    EXPECT_FALSE(box.HasFocus());
    EXPECT_TRUE(window.Window()->isAncestorOf(QApplication::focusWidget())) << "Tab walks the window";
  }

  QTemporaryDir dir_;
  bool shown_ = false;
};

// The home's clerk chooses "اضافة مستخدم", which she may not open: Enter on the refusal
// leaves her in the box she was typing in.
TEST_F(KeyboardAfterMenu, ARefusalFromTheMenuLeavesTheKeyboardInTheBoxTypedIn) {
  auto& window = WorkingInTheCallsWindow(QStringLiteral("محمود"));
  core::CurrentUserID = QStringLiteral("2");
  core::CurrentDepID = QStringLiteral("2");
  core::CurrentSecLevel = QStringLiteral("3");

  BoxAnsweredByKey answer(Qt::Key_Return);
  OpenMenuByKeys(QStringLiteral("mnuUsers"));
  Key(Qt::Key_Return);
  EXPECT_EQ(answer.Text(), QStringLiteral("عفوا غير مصرح لك بدخول هذه الشاشة"));
  ExpectTheKeyboardIn(window, window.TxtPersonName, QStringLiteral("محمود"));
}

// "خروج مؤقت" asks first of the window holding typed work; Esc ("إلغاء") keeps the window and
// the keyboard in the box typed in.
TEST_F(KeyboardAfterMenu, CancellingTheQuestionBeforeAnotherLoginLeavesTheKeyboardInTheBoxTypedIn) {
  auto& window = WorkingInTheCallsWindow(QStringLiteral("محمود"));
  BoxAnsweredByKey answer(Qt::Key_Escape);
  OpenMenuByKeys(QStringLiteral("mnuBasicData"));
  Key(Qt::Key_End);
  Key(Qt::Key_Up);
  Key(Qt::Key_Return);
  EXPECT_EQ(answer.Text(), QStringLiteral("هل تريد حفظ التغييرات؟"));
  ExpectTheKeyboardIn(window, window.TxtPersonName, QStringLiteral("محمود"));
}

// F10 in the in-kind receipt's donor box, the name half typed: the menu bar has the keyboard,
// Esc closes its menu and Esc leaves it; the name is still there as typed, no list or question
// came up, and the keyboard is back in the box.
TEST_F(KeyboardAfterMenu, F10FromANameBoxAndEscBackLeaveTheNameAndTheKeyboardThere) {
  forms::Form* form = app::OpenForReview(QStringLiteral("frmStuffIncome"));
  ASSERT_NE(form, nullptr);
  auto& window = dynamic_cast<inkind::frmStuffIncome&>(*form);
  auto& main = forms::Form::Instance<core::mdiMain>();
  main.Window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main.Window(), 2000));
  form->BringToFront();
  window.txtDonatorName.SetFocus();
  forms::App::DoEvents();
  forms::keyboard::TypeArabic(QStringLiteral("مح"));
  ASSERT_TRUE(window.txtDonatorName.HasFocus());
  window.DCombDonatorName.SetVisible(false);
  QMenuBar* bar = main.MainWindow()->menuBar();
  Key(Qt::Key_F10);
  forms::App::DoEvents();
  EXPECT_NE(bar->activeAction(), nullptr) << "F10 reaches the menu bar";
  EXPECT_FALSE(window.DCombDonatorName.Visible()) << "F10 opens no list under the box";
  Key(Qt::Key_Escape);
  forms::App::DoEvents();
  Key(Qt::Key_Escape);
  forms::App::DoEvents();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no question";
  EXPECT_TRUE(window.IsLoaded());
  EXPECT_EQ(window.txtDonatorName.Text(), QStringLiteral("مح"));
  QWidget* f = QApplication::focusWidget();
  EXPECT_TRUE(window.txtDonatorName.HasFocus())
      << "the keyboard is on " << (f ? f->metaObject()->className() : "nothing") << " " << (f ? qPrintable(f->objectName()) : "");
  window.TxtModFlag.SetText(QStringLiteral("R"));
}

}  // namespace
