// Work typed into a window is never dropped without a question, whatever window holds it and
// whatever closes it: another user logging in ("خروج مؤقت") or Ctrl+F4. "إلغاء" keeps the
// window and what was typed; "لا" drops it and the window closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "FrmEtslatRecording.h"
#include "ModDataBase.h"
#include "PreparedDemo.h"
#include "ProgramWindows.h"
#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/Keyboard.h"
#include "forms/Menu.h"
#include "forms/TestAnswerer.h"
#include "frmAccountsDir.h"
#include "frmDarDebits.h"
#include "frmDonations.h"
#include "frmEda3at.h"
#include "frmEditBookNo.h"
#include "mdiMain.h"

namespace {

using namespace fenvaro;

const QString kQuestion = QStringLiteral("هل تريد حفظ التغييرات؟");

// Types over whatever the box holds, as a user who selects it first does.
void TypeOver(forms::TextBox& box, const QString& text) {
  box.SetFocus();
  box.SetSelStart(0);
  box.SetSelLength(static_cast<int>(box.Text().size()));
  forms::keyboard::Type(box, text);
}

struct Window {
  const char* name;
  // Makes the window ready and types into it; answers the box typed in.
  std::function<forms::TextBox&(forms::Form&)> type;
  QString typed;  // what the box holds then
};

template <class F>
F& As(forms::Form& f) {
  return dynamic_cast<F&>(f);
}

const Window kWindows[] = {
    {"frmDarDebits",
     [](forms::Form& f) -> forms::TextBox& {
       auto& w = As<custody::frmDarDebits>(f);
       w.CmdNew_Click();
       w.DCombHome.SetBoundText(QStringLiteral("2"));
       TypeOver(w.txtchecksNo, QStringLiteral("٧٧٧٠٠١"));
       TypeOver(w.txtChecksValue, QStringLiteral("١٢٣٤"));
       return w.txtchecksNo;
     },
     QStringLiteral("777001")},
    // A stored cheque whose value is being changed.
    {"frmDarDebits",
     [](forms::Form& f) -> forms::TextBox& {
       auto& w = As<custody::frmDarDebits>(f);
       core::Conn.Execute(QStringLiteral(
           "insert into tblDep_Debits (Dep_ID, Check_NO, Check_Value, Check_Date) values (2, '4411', 5000, '2026-01-05')"));
       ado::Recordset rs = core::Conn.Execute(QStringLiteral("select max(Rec_ID) from tblDep_Debits"));
       w.retriveData(rs.Fields(0).Value().toString().toLong());
       TypeOver(w.txtChecksValue, QStringLiteral("4000"));
       return w.txtChecksValue;
     },
     QStringLiteral("4000")},
    {"FrmEtslatRecording",
     [](forms::Form& f) -> forms::TextBox& {
       auto& w = As<calls::EtslatRecording>(f);
       TypeOver(w.TxtPersonName, QStringLiteral("محمود سالم"));
       return w.TxtPersonName;
     },
     QStringLiteral("محمود سالم")},
    {"frmEditBookNo",
     [](forms::Form& f) -> forms::TextBox& {
       auto& w = As<calls::frmEditBookNo>(f);
       TypeOver(w.txtBookNo, QStringLiteral("١٢"));
       return w.txtBookNo;
     },
     QStringLiteral("12")},
    {"frmEda3at",
     [](forms::Form& f) -> forms::TextBox& {
       auto& w = As<calls::frmEda3at>(f);
       TypeOver(w.txtJunkNO, QStringLiteral("5"));
       return w.txtJunkNO;
     },
     QStringLiteral("5")},
    {"frmAccountsDir",
     [](forms::Form& f) -> forms::TextBox& {
       auto& w = As<ledger::frmAccountsDir>(f);
       w.CmdNew.Press();
       TypeOver(w.txtAccName, QStringLiteral("حساب جديد"));
       return w.txtAccName;
     },
     QStringLiteral("حساب جديد")},
    // A window of the data-entry pattern.
    {"frmDonations",
     [](forms::Form& f) -> forms::TextBox& {
       auto& w = As<masterdata::frmDonations>(f);
       w.cmdNew.Press();
       TypeOver(w.txtDonName, QStringLiteral("كسوة العيد"));
       return w.txtDonName;
     },
     QStringLiteral("كسوة العيد")},
};

enum class Closing { ReLogin, CtrlF4 };

// Closes the window from the keyboard, where the user works: Ctrl+F4 in the box typed in.
void Close(forms::Form& window, forms::Control& box, Closing how) {
  if (how == Closing::ReLogin) {
    forms::Form::Instance<core::mdiMain>().Menu(QStringLiteral("mnuSignOut"))->Click();
  } else {
    QWidget* main = forms::Form::Instance<core::mdiMain>().Window();
    main->activateWindow();
    (void)QTest::qWaitForWindowActive(main, 1000);
    window.BringToFront();
    box.SetFocus();
    forms::keyboard::PressFocused(Qt::Key_F4, Qt::ControlModifier);
  }
  forms::App::DoEvents();
}

class TypedWork : public ::testing::Test {
 protected:
  void SetUp() override {
    fenvaro::testing::CopyPreparedDemoFile(app::ReviewDatabaseOf(dir_.path()));
    ASSERT_TRUE(app::StartReviewSession(dir_.path()));
  }
  void TearDown() override { app::EndReviewSession(); }
  QTemporaryDir dir_;
  forms::TestAnswerer answerer;
};

TEST_F(TypedWork, EveryWindowHoldingTypedWorkAsksBeforeItCloses) {
  for (const Window& w : kWindows) {
    for (const Closing how : {Closing::ReLogin, Closing::CtrlF4}) {
      SCOPED_TRACE(std::string(w.name) + (how == Closing::ReLogin ? " by re-login" : " by Ctrl+F4"));
      forms::Form* form = app::OpenForReview(QString::fromLatin1(w.name));
      ASSERT_NE(form, nullptr);
      const forms::HeldForm<forms::Form> held(*form);
      forms::TextBox& box = w.type(*form);
      ASSERT_EQ(box.Text(), w.typed);

      answerer.Clear();
      answerer.Answer(forms::vbCancel);
      Close(*form, box, how);
      ASSERT_EQ(answerer.Messages().size(), 1u);
      EXPECT_EQ(answerer.Messages().front().text, kQuestion);
      ASSERT_NE(held.Get(), nullptr) << "cancel keeps the window";
      EXPECT_EQ(box.Text(), w.typed) << "and what was typed";

      answerer.Clear();
      answerer.Answer(forms::vbNo);
      Close(*form, box, how);
      EXPECT_EQ(answerer.Messages().size(), 1u);
      EXPECT_EQ(held.Get(), nullptr) << "no drops the work and closes the window";
      forms::App::DoEvents();
    }
  }
}

// Another user logging in asks of each window holding typed work in turn: the question names
// the window asked about, and "إلغاء" leaves the keyboard in the box the work was typed in, the
// menu opening from it again.
TEST_F(TypedWork, TheReLoginQuestionNamesItsWindowAndCancelGivesTheKeyboardBack) {
  forms::Form* first = app::OpenForReview(QStringLiteral("frmEditBookNo"));
  ASSERT_NE(first, nullptr);
  forms::TextBox& box = kWindows[3].type(*first);
  forms::Form* second = app::OpenForReview(QStringLiteral("FrmEtslatRecording"));
  ASSERT_NE(second, nullptr);
  forms::TextBox& other = kWindows[2].type(*second);
  auto& main = forms::Form::Instance<core::mdiMain>();
  main.Window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main.Window(), 1000));
  second->BringToFront();
  other.SetFocus();
  forms::App::DoEvents();

  answerer.Clear();
  answerer.Answer(forms::vbNo);
  answerer.Answer(forms::vbCancel);
  main.Menu(QStringLiteral("mnuSignOut"))->Click();
  forms::App::DoEvents();
  ASSERT_EQ(answerer.Messages().size(), 2u);
  EXPECT_EQ(answerer.Messages()[0].text, kQuestion);
  EXPECT_EQ(answerer.Messages()[0].caption, second->Caption());
  EXPECT_EQ(answerer.Messages()[1].caption, first->Caption());
  EXPECT_TRUE(box.HasFocus()) << "the keyboard is in the box of the window that stayed";
  EXPECT_EQ(QApplication::activeWindow(), main.Window());
  EXPECT_EQ(box.Text(), kWindows[3].typed);
  first->Unload();
  second->Unload();
}

// A window nothing was typed into closes without a question.
TEST_F(TypedWork, AWindowWithNothingTypedClosesWithoutAQuestion) {
  for (const char* name : {"frmDarDebits", "FrmEtslatRecording", "frmEditBookNo", "frmEda3at", "frmAccountsDir"}) {
    SCOPED_TRACE(name);
    forms::Form* form = app::OpenForReview(QString::fromLatin1(name));
    ASSERT_NE(form, nullptr);
    const forms::HeldForm<forms::Form> held(*form);
    answerer.Clear();
    forms::Control* any = form->Controls().front();
    Close(*form, *any, Closing::CtrlF4);
    EXPECT_TRUE(answerer.Messages().empty());
    EXPECT_EQ(held.Get(), nullptr);
  }
}

}  // namespace
