#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/Keyboard.h"
#include "forms/MsgBox.h"
#include "forms/TestAnswerer.h"

using namespace forms;

namespace {

std::vector<QString>& Log() {
  static std::vector<QString> log;
  return log;
}

class frmSample : public Form {
 public:
  frmSample() : Form("frmSample") {
    Arrange(R"(
      lblName txtName
      lblCode txtCode
      > cmdSave cmdExit
    )");
    cmdExit.Click += [this] { cmdExit_Click(); };
  }
  Label lblName{*this, "lblName", "الاسم"};
  TextBox txtName{*this, "txtName"};
  Label lblCode{*this, "lblCode", "الكود"};
  TextBox txtCode{*this, "txtCode"};
  CommandButton cmdSave{*this, "cmdSave", "حفظ"};
  CommandButton cmdExit{*this, "cmdExit", "خروج"};
  int loads = 0;
  int activations = 0;
  std::vector<bool> firstActivations;  // FirstActivation() at each activation
  bool refuseClose = false;
  QString found;
  void FindRec(const QString& id) { found = id; }

 protected:
  void Form_Load() override {
    ++loads;
    Log().push_back("load " + Name());
  }
  void Form_Activate() override {
    ++activations;
    firstActivations.push_back(FirstActivation());
  }
  void Form_QueryUnload(int& Cancel, int) override {
    if (refuseClose && MsgBox("هل تريد الخروج؟", vbYesNo) == vbNo) Cancel = 1;
  }
  void Form_Unload(int&) override { Log().push_back("unload " + Name()); }
  void cmdExit_Click() { Unload(); }
};

class frmOther : public Form {
 public:
  frmOther() : Form("frmOther") {}
  void Form_Unload(int&) override { Log().push_back("unload " + Name()); }
};

class frmMain : public Form {
 public:
  frmMain() : Form("mdiMain", FormStyle::MdiParent) {}
  void Form_Unload(int&) override { Log().push_back("unload " + Name()); }
};

class FormTest : public ::testing::Test {
 protected:
  void SetUp() override { Log().clear(); }
  void TearDown() override {
    Form::UnloadAll();
    QCoreApplication::processEvents();  // forms owned by the runtime are deleted
  }
  TestAnswerer answerer;
};

TEST_F(FormTest, OpeningAgainBringsTheSameWindowWithItsContents) {
  frmSample& first = Form::Open<frmSample>();
  first.txtName.SetText("أحمد");
  frmSample& again = Form::Open<frmSample>();
  EXPECT_EQ(&first, &again);
  EXPECT_EQ(again.txtName.Text(), "أحمد");
  EXPECT_EQ(again.loads, 1);
  EXPECT_TRUE(again.IsVisible());
  EXPECT_EQ(Form::Find("frmsample"), &first);  // reached by name from other windows
  Form::Find<frmSample>()->FindRec("12");
  EXPECT_EQ(first.found, "12");
}

TEST_F(FormTest, UnloadedScreenOpensAfreshNextTime) {
  Form::Open<frmSample>().txtName.SetText("أحمد");
  Form::Find<frmSample>()->cmdExit.Press();
  EXPECT_EQ(Form::Find<frmSample>(), nullptr);
  QCoreApplication::processEvents();
  frmSample& f = Form::Open<frmSample>();
  EXPECT_EQ(f.txtName.Text(), "");
  EXPECT_EQ(f.loads, 1);
}

TEST_F(FormTest, QueryUnloadCanRefuseTheClosing) {
  frmSample& f = Form::Open<frmSample>();
  f.refuseClose = true;
  answerer.Answer(vbNo);
  EXPECT_FALSE(f.Unload());
  EXPECT_TRUE(f.IsLoaded());
  EXPECT_EQ(answerer.Last().text, "هل تريد الخروج؟");
  // The window's close button asks the same.
  answerer.Answer(vbNo);
  EXPECT_FALSE(f.Window()->close());
  EXPECT_TRUE(f.IsLoaded());
  answerer.Answer(vbYes);
  EXPECT_TRUE(f.Window()->close());
  EXPECT_FALSE(f.IsLoaded());
}

TEST_F(FormTest, UnloadAllClosesNewestFirstAndTheMainWindowLast) {
  frmMain main;
  main.Show();
  Form::Open<frmSample>();
  Form::Open<frmOther>();
  ASSERT_EQ(Form::OpenForms().size(), 3u);
  EXPECT_TRUE(Form::UnloadAll());
  EXPECT_EQ(Log(), (std::vector<QString>{"load frmSample", "unload frmOther", "unload frmSample",
                                         "unload mdiMain"}));
  EXPECT_TRUE(Form::OpenForms().empty());
}

TEST_F(FormTest, ActivateRunsOnceEachTimeTheWindowBecomesTheActiveOne) {
  // In the main window and on its own: a window is reported active by code and by its
  // frame at once, and its Activate (which often reads the screen's rows again) runs once.
  for (const bool inMain : {true, false}) {
    std::optional<frmMain> main;
    if (inMain) main.emplace().Show();
    frmSample& f = Form::Open<frmSample>();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.activations, 1) << "opened, in the main window: " << inMain;
    Form::Open<frmSample>();  // brought forward while it is the active one already
    QCoreApplication::processEvents();
    EXPECT_EQ(f.activations, 1) << inMain;
    Form::Open<frmOther>();
    QCoreApplication::processEvents();
    Form::Open<frmSample>();  // back to it from another window
    QCoreApplication::processEvents();
    EXPECT_EQ(f.activations, 2) << inMain;
    f.Hide();
    f.Show();
    EXPECT_EQ(f.activations, 3) << "shown again after hiding: " << inMain;
    // Only the activation of its opening is the first: a return to it is not.
    EXPECT_EQ(f.firstActivations, (std::vector<bool>{true, false, false})) << inMain;
    Form::UnloadAll();
    QCoreApplication::processEvents();
    // Opened afresh, a new window of the same kind is activated again.
    frmSample& again = Form::Open<frmSample>();
    EXPECT_EQ(again.activations, 1) << inMain;
    EXPECT_EQ(again.firstActivations, std::vector<bool>{true}) << inMain;
    Form::UnloadAll();
    QCoreApplication::processEvents();
  }
}

TEST_F(FormTest, UnloadAllStopsAtAWindowThatRefuses) {
  Form::Open<frmSample>().refuseClose = true;
  Form::Open<frmOther>();
  answerer.Answer(vbNo);
  EXPECT_FALSE(Form::UnloadAll());
  ASSERT_EQ(Form::OpenForms().size(), 1u);
  EXPECT_EQ(Form::OpenForms()[0]->Name(), "frmSample");
}

class frmPlaced : public Form {
 public:
  frmPlaced() : Form("frmPlaced") {}
  void Form_Load() override { Move(120, 40); }
};

TEST_F(FormTest, AChildPlacedByItsLoadKeepsThatPlaceInTheMainWindow) {
  frmMain main;
  main.Show();
  frmPlaced& f = Form::Open<frmPlaced>();
  ASSERT_NE(f.Window(), nullptr);
  EXPECT_EQ(f.Window()->pos(), QPoint(120, 40));
  EXPECT_TRUE(Form::UnloadAll());  // while the main window still lives
}

class frmClosingMain : public Form {
 public:
  frmClosingMain() : Form("mdiMain", FormStyle::MdiParent) {}
  std::vector<int> modes;

 protected:
  // Closing the main window closes every window, as the exit command does.
  void Form_QueryUnload(int& Cancel, int) override {
    if (!UnloadAll()) Cancel = 1;
  }
  void Form_Unload(int&) override { Log().push_back("unload " + Name()); }
};

TEST_F(FormTest, ClosingTheMainWindowFromItsOwnEventsClosesEverythingOnce) {
  frmClosingMain main;
  main.Show();
  Form::Open<frmSample>();
  Form::Open<frmOther>();
  EXPECT_TRUE(main.Window()->close());
  EXPECT_EQ(Log(), (std::vector<QString>{"load frmSample", "unload frmOther", "unload frmSample",
                                         "unload mdiMain"}));
  EXPECT_TRUE(Form::OpenForms().empty());
}

TEST_F(FormTest, MainWindowStaysWhenAChildRefusesToClose) {
  frmMain main;
  main.Show();
  Form::Open<frmSample>().refuseClose = true;
  answerer.Answer(vbNo);
  EXPECT_FALSE(main.Window()->close());
  EXPECT_TRUE(main.IsLoaded());
  EXPECT_EQ(Form::OpenForms().size(), 2u);
  answerer.Answer(vbYes);
  EXPECT_TRUE(main.Unload());
  EXPECT_TRUE(Form::OpenForms().empty());
  EXPECT_EQ(Log().back(), "unload mdiMain");
}

TEST_F(FormTest, ChildWindowsOpenInsideTheMainWindow) {
  frmMain main;
  main.Show();
  frmSample& child = Form::Open<frmSample>();
  ASSERT_NE(child.Window(), static_cast<QWidget*>(child.MainWindow()));
  auto* sub = qobject_cast<QMdiSubWindow*>(child.Window());
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->mdiArea(), main.MdiArea());
  child.Unload();
  EXPECT_TRUE(main.MdiArea()->subWindowList().isEmpty());
}

TEST_F(FormTest, ModalWindowIsActedOnByTheTestAndClosed) {
  frmSample dialog;
  answerer.OnModal([](Form& f) {
    auto& d = static_cast<frmSample&>(f);
    EXPECT_TRUE(d.IsModal());
    EXPECT_TRUE(d.IsVisible());
    d.txtName.SetText("تم");
    MsgBox("من داخل النافذة");
  });
  dialog.ShowModal();
  EXPECT_FALSE(dialog.IsModal());
  EXPECT_FALSE(dialog.IsLoaded());  // the answerer closed what the handler left open
  EXPECT_EQ(dialog.txtName.Text(), "تم");
  EXPECT_EQ(answerer.ModalsShown(), QStringList{"frmSample"});
  EXPECT_EQ(answerer.Last().text, "من داخل النافذة");

  // A modal window nobody expected is recorded and closed at once.
  frmOther other;
  other.ShowModal();
  EXPECT_FALSE(other.IsLoaded());
  EXPECT_EQ(answerer.ModalsShown(), (QStringList{"frmSample", "frmOther"}));
}

TEST_F(FormTest, ModalWindowHiddenByItsButtonReturnsToTheCaller) {
  frmSample dialog;
  dialog.cmdSave.Click += [&] { dialog.Hide(); };
  answerer.OnModal([](Form& f) { static_cast<frmSample&>(f).cmdSave.Press(); });
  dialog.ShowModal();
  EXPECT_TRUE(dialog.IsLoaded());  // hidden, not unloaded: the caller reads it
  EXPECT_FALSE(dialog.IsVisible());
}

TEST_F(FormTest, RuntimeOwnedModalScreenIsDeletedAfterwards) {
  answerer.OnModal([](Form& f) { f.Unload(); });
  Form::Instance<frmOther>().ShowModal();
  EXPECT_EQ(Form::Find<frmOther>(), nullptr);
  QCoreApplication::processEvents();
}

class frmKeys : public Form {
 public:
  frmKeys() : Form("frmKeys") {
    Arrange("txtA\ntxtB\ntxtC");
    SetKeyPreview(true);
    SetEnterMovesFocus(true);
    SetEscCloses(true);
    txtB.KeyPress += [this](int& k) {
      seenByControl.push_back(k);
      if (k == 'x') k = 0;       // swallowed
      if (k == 'a') k = 'b';     // replaced
    };
  }
  TextBox txtA{*this, "txtA"};
  TextBox txtB{*this, "txtB"};
  TextBox txtC{*this, "txtC"};
  std::vector<int> seenByForm, seenByControl;

 protected:
  void Form_KeyPress(int& KeyAscii) override { seenByForm.push_back(KeyAscii); }
};

TEST_F(FormTest, KeysGoThroughTheFormFirstThenTheControl) {
  frmKeys f;
  f.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  f.txtB.SetFocus();
  QTest::keyClicks(f.txtB.widget(), "xa");
  EXPECT_EQ(f.txtB.Text(), "b");
  EXPECT_EQ(f.seenByForm, (std::vector<int>{'x', 'a'}));
  EXPECT_EQ(f.seenByControl, (std::vector<int>{'x', 'a'}));

  QTest::keyClick(f.txtB.widget(), Qt::Key_Return);
  EXPECT_TRUE(f.txtC.HasFocus());  // Enter moved on as Tab does
  f.txtB.SetTabStop(false);
  EXPECT_FALSE(f.txtB.TabStop());
  f.txtA.SetFocus();
  QTest::keyClick(f.txtA.widget(), Qt::Key_Return);
  EXPECT_TRUE(f.txtC.HasFocus());  // past the box that is no tab stop
  QTest::keyClick(f.txtC.widget(), Qt::Key_Escape);
  EXPECT_FALSE(f.IsLoaded());  // Esc closed the window
}

}  // namespace

namespace {
// A window that opens browsing: its boxes disabled, its new button the one to press.
class frmBrowsing : public Form {
 public:
  frmBrowsing() : Form("frmBrowsing") {
    Arrange("txtName\n> cmdNew cmdExit");
    txtName.SetEnabled(false);
    cmdNew.Click += [this] { ++news; };
  }
  TextBox txtName{*this, "txtName"};
  CommandButton cmdNew{*this, "cmdNew", "&جديد"};
  CommandButton cmdExit{*this, "cmdExit", "&خروج"};
  int news = 0;
};
}  // namespace

// Keys that reach the main window itself (a child window that opened with nothing to type
// in, the keyboard left on the main window) are the active child window's: its access keys
// press its buttons, and Ctrl+F4 closes it, asking first where it holds work (the key as
// it comes where the platform binds closing to another key).
TEST_F(FormTest, TheMainWindowsKeysAreItsActiveChildWindows) {
  frmMain& main = Form::Open<frmMain>();
  frmBrowsing& child = Form::Open<frmBrowsing>();
  main.Window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main.Window()));
  child.BringToFront();
  main.MdiArea()->setFocus();
  ASSERT_TRUE(main.MdiArea()->hasFocus());
  keyboard::PressFocused(0x062C, Qt::AltModifier, QStringLiteral("ج"));
  EXPECT_EQ(child.news, 1) << "Alt+ج pressed the child's new button";

  frmSample& sample = Form::Open<frmSample>();
  sample.refuseClose = true;
  sample.txtName.SetFocus();
  answerer.Answer(vbNo);
  keyboard::PressFocused(Qt::Key_F4, Qt::ControlModifier);
  EXPECT_EQ(answerer.Messages().size(), 1u) << "asked before closing";
  EXPECT_TRUE(sample.IsLoaded()) << "no: it stays";
  answerer.Answer(vbYes);
  keyboard::PressFocused(Qt::Key_F4, Qt::ControlModifier);
  EXPECT_FALSE(sample.IsLoaded());
  EXPECT_TRUE(child.IsLoaded()) << "only the active window closes";
  EXPECT_TRUE(main.IsLoaded());
}

// A window opened from a box: a search or a report in the main window or on its own, a
// dialog; how it goes away is the case's.
class frmOpened : public Form {
 public:
  explicit frmOpened(FormStyle style = FormStyle::MdiChild) : Form("frmOpened", style) { Arrange("txtFind\n> cmdGo"); }
  TextBox txtFind{*this, "txtFind"};
  CommandButton cmdGo{*this, "cmdGo", "موافق"};
};

// When a search, a report or a dialog opened from a box closes, that box has the keyboard
// again, however the window went; one that put the keyboard somewhere on closing keeps it
// there.
TEST_F(FormTest, AClosingWindowGivesTheKeyboardBackToTheBoxItWasOpenedFrom) {
  frmMain& main = Form::Open<frmMain>();
  main.Window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main.Window()));
  frmSample& screen = Form::Open<frmSample>();
  struct Case {
    const char* name;
    FormStyle style;
    bool modal;
    std::function<void(frmOpened&)> close;
  };
  const Case cases[] = {
      {"a child window unloaded", FormStyle::MdiChild, false, [](frmOpened& f) { f.Unload(); }},
      {"a child window closed by its user", FormStyle::MdiChild, false, [](frmOpened& f) { f.Unload(vbFormControlMenu); }},
      {"a child window hidden", FormStyle::MdiChild, false, [](frmOpened& f) { f.Hide(); }},
      {"a window of its own unloaded", FormStyle::TopLevel, false, [](frmOpened& f) { f.Unload(); }},
      {"a dialog unloaded", FormStyle::TopLevel, true, [](frmOpened& f) { f.Unload(); }},
      {"a dialog hidden", FormStyle::MdiChild, true, [](frmOpened& f) { f.Hide(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    screen.BringToFront();
    screen.txtCode.SetFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), screen.txtCode.widget());
    frmOpened opened(c.style);
    if (c.modal) {
      answerer.OnModal([&](Form& f) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.Window()));
        EXPECT_EQ(QApplication::focusWidget(), opened.txtFind.widget()) << "the dialog had the keyboard";
        c.close(static_cast<frmOpened&>(f));
      });
      opened.ShowModal();
    } else {
      opened.Show();
      if (c.style == FormStyle::TopLevel) ASSERT_TRUE(QTest::qWaitForWindowActive(opened.Window()));
      QCoreApplication::processEvents();
      ASSERT_EQ(QApplication::focusWidget(), opened.txtFind.widget());
      c.close(opened);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), screen.txtCode.widget());
    if (opened.IsLoaded()) opened.Unload();
  }

  // A search that shows what was picked in another box of the screen leaves the keyboard there.
  screen.txtCode.SetFocus();
  frmOpened search;
  search.cmdGo.Click += [&] {
    screen.txtName.SetFocus();
    search.Unload();
  };
  search.Show();
  QCoreApplication::processEvents();
  search.cmdGo.Press();
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), screen.txtName.widget());
}
