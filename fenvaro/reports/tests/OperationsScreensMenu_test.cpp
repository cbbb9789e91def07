// The operations report screens as their users open them: from the main menu's command
// (the hidden administration spending command and the department incomes screen through
// the screen dispatch), one request each, and the report window with its rows. A user of a
// home finds the activity and spending screens fixed to his home.
#include <QCoreApplication>
#include <QTest>
#include <functional>

#include "FrmShowReport.h"
#include "LoginState.h"
#include "ModUserPermsion.h"
#include "ReportScreens.h"
#include "ReportsFixture.h"
#include "forms/Form.h"
#include "forms/Keyboard.h"
#include "forms/Menu.h"
#include "frmRepBasicData.h"
#include "frmRepHomeSpends.h"
#include "frmRepOtherStuff.h"
#include "frmRepStuffIncome.h"
#include "frmRepTwreed.h"
#include "mdiMain.h"

namespace fenvaro::reports::testing {
namespace {

class OperationsScreensMenuTest : public ReportsFixture {
 protected:
  void SetUp() override {
    ReportsFixture::SetUp();
    RegisterReportScreens();
    for (const char* file : {"DonationDetailsRep.rpt", "ItemsInStoreRep.rpt", "TwreedOrderRep.rpt", "RepEradatTypeSum.rpt",
                             "OtherIncomeRep.rpt", "RepDailyMsrofat.rpt", "SafeSpendDepRep.rpt", "EradDarRep.rpt"})
      AddShippedLayout(QString::fromUtf8(file));
    // سعاد ابراهيم of دار الامل, given the right to enter each of these screens.
    core::CurrentUserID = QStringLiteral("2");
    core::CurrentDepID = QStringLiteral("2");
    core::CurrentDepName = QStringLiteral("دار الامل");
    core::CurrentEmpID = QStringLiteral("3");
    core::CurrentSecLevel = QStringLiteral("3");
    for (int screen : {55, 62, 63, 71, 78, 79, 80}) {
      Exec(QStringLiteral("delete from tblJunkUsersScreens where User_ID=2 and ScreenID=%1").arg(screen));
      Exec(QStringLiteral("insert into tblJunkUsersScreens (User_ID, ScreenID, Log_IN) values (2, %1, 1)").arg(screen));
    }
  }
};

TEST_F(OperationsScreensMenuTest, EachScreenOpensFromItsCommandAndShowsItsReport) {
  struct Case {
    const char* entry;  // the menu command, or none for the dispatch by name
    std::function<void()> open;
    std::function<forms::Form*()> find;
    std::function<void(forms::Form&)> ask;
    const char* shown;
    const char* hidden;
  };
  auto& main = forms::Form::Instance<core::mdiMain>();
  main.Show();
  auto menu = [&main](const char* entry) {
    return [&main, entry] { main.Menu(QString::fromLatin1(entry))->Click(); };
  };
  const Case cases[] = {
      {"mnuRepBasicData", menu("mnuRepBasicData"), [] { return forms::Form::Find<frmRepBasicData>(); },
       [](forms::Form& f) { static_cast<frmRepBasicData&>(f).cmdDispDonatorsRep.Press(); }, "محمد عبد الرحمن",
       "شركة النور للاغذية"},
      {"mnuRepSafe", menu("mnuRepSafe"), [] { return forms::Form::Find<frmRepStuffIncome>(); },
       [](forms::Form& f) { static_cast<frmRepStuffIncome&>(f).cmdStoreShowRep.Press(); }, "بطانية", "ثلاجة"},
      {"mnuRepImports", menu("mnuRepImports"), [] { return forms::Form::Find<frmRepTwreed>(); },
       [](forms::Form& f) { static_cast<frmRepTwreed&>(f).cmdShowImportsRep.Press(); }, "مؤسسة الامانة للملابس", "ثلاجة"},
      {"mnufrmRepEradatTypeSum", menu("mnufrmRepEradatTypeSum"), [] { return forms::Form::Find<frmRepEradatTypeSum>(); },
       [](forms::Form& f) {
         auto& s = static_cast<frmRepEradatTypeSum&>(f);
         EXPECT_FALSE(s.DCDepName.Enabled());
         EXPECT_EQ(s.DCDepName.Text(), QStringLiteral("دار الامل"));
         s.cmdShowOtherIncomeRep.Press();
       },
       "زكاة مال", "الادارة الرئيسية"},
      {"mnuRepOtherIncome", menu("mnuRepOtherIncome"), [] { return forms::Form::Find<frmRepOtherStuff>(); },
       [](forms::Form& f) { static_cast<frmRepOtherStuff&>(f).cmdShowOtherIncomeRep.Press(); }, "شركة الامل للتجارة", ""},
      {"mnuRepHomeSpends", menu("mnuRepHomeSpends"), [] { return forms::Form::Find<frmRepHomeSpends>(); },
       [](forms::Form& f) {
         auto& s = static_cast<frmRepHomeSpends&>(f);
         EXPECT_FALSE(s.DCombHome.Enabled());
         EXPECT_EQ(s.DCombHome.Text(), QStringLiteral("دار الامل"));
         s.cmdShowHomeSpendsRep.Press();
       },
       "أغذية دار الامل", "كهرباء ومياه دار الرحمة"},
      {"screen 79", [] { core::CheckPermission(3, 79, false); }, [] { return forms::Form::Find<frmRepDepSpends>(); },
       [](forms::Form& f) { static_cast<frmRepDepSpends&>(f).cmdShowHomeSpendsRep.Press(); }, "صيانة أجهزة التكييف", ""},
      {"frmRepEradEdara", [] { core::ShowWindow(QStringLiteral("frmRepEradEdara")); },
       [] { return forms::Form::Find<frmRepEradEdara>(); },
       [](forms::Form& f) {
         // A user of a home sees his home's receipts, not every department's.
         auto& s = static_cast<frmRepEradEdara&>(f);
         EXPECT_FALSE(s.DCombHome.Enabled());
         EXPECT_EQ(s.DCombHome.Text(), QStringLiteral("دار الامل"));
         s.cmdShowIncomeRep.Press();
       },
       "عادل سعيد", "دار الرحمة"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const int before = ReportWindows();
    c.open();
    forms::Form* f = c.find();
    ASSERT_NE(f, nullptr) << answer_->Texts().join(u'|').toStdString();
    EXPECT_TRUE(f->IsVisible());
    c.ask(*f);
    ASSERT_EQ(ReportWindows(), before + 1) << answer_->Texts().join(u'|').toStdString();
    const QStringList texts = ShownTexts();
    EXPECT_TRUE(texts.contains(QString::fromUtf8(c.shown))) << texts.join(u'|').toStdString();
    if (*c.hidden) {
      EXPECT_FALSE(texts.contains(QString::fromUtf8(c.hidden))) << c.hidden;
    }
  }
  // Without the right the command says so and opens nothing.
  Exec(QStringLiteral("update tblJunkUsersScreens set Log_IN=0 where User_ID=2 and ScreenID=80"));
  forms::Form::Find<frmRepTwreed>()->Unload();
  QCoreApplication::processEvents();
  main.Menu(QStringLiteral("mnuRepImports"))->Click();
  EXPECT_EQ(forms::Form::Find<frmRepTwreed>(), nullptr);
}

// A request window holds no work to lose: Esc closes it from whichever box has the keyboard,
// as it closes the report it shows; the main window stays.
TEST_F(OperationsScreensMenuTest, EscClosesEachRequestWindowFromAnyBox) {
  auto& main = forms::Form::Instance<core::mdiMain>();
  main.Show();
  main.Window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main.Window()));
  const std::vector<std::pair<const char*, std::function<forms::Form&()>>> screens = {
      {"frmRepHomeSpends", [] { return std::ref(forms::Form::Open<frmRepHomeSpends>()); }},
      {"frmRepStuffIncome", [] { return std::ref(forms::Form::Open<frmRepStuffIncome>()); }},
      {"frmRepTwreed", [] { return std::ref(forms::Form::Open<frmRepTwreed>()); }},
      {"frmRepOtherStuff", [] { return std::ref(forms::Form::Open<frmRepOtherStuff>()); }},
      {"frmRepBasicData", [] { return std::ref(forms::Form::Open<frmRepBasicData>()); }},
  };
  for (const auto& [name, open] : screens) {
    // The boxes that can take the keyboard, by name: the window is made afresh each time.
    QStringList boxes;
    for (forms::Control* c : open().Controls())
      if ((c->Kind() == forms::ControlKind::TextBox || c->Kind() == forms::ControlKind::DataCombo ||
           c->Kind() == forms::ControlKind::OptionButton || c->Kind() == forms::ControlKind::TabControl) &&
          c->Visible() && c->widget()->isEnabled() && (boxes.size() < 2 || c->Kind() == forms::ControlKind::TabControl))
        boxes << c->Name();
    ASSERT_FALSE(boxes.isEmpty()) << name;
    for (const QString& box : boxes)
      for (const bool typesNothing : {false, true}) {
        forms::Form& f = open();
        forms::Control* c = f.ControlByName(box);
        ASSERT_NE(c, nullptr);
        c->SetFocus();
        ASSERT_TRUE(c->HasFocus()) << name << " " << qPrintable(box);
        // Also as X delivers it on some layouts: the key alone, no character typed.
        if (typesNothing) forms::keyboard::Send(*c, Qt::Key_Escape, Qt::NoModifier, QString());
        else forms::keyboard::PressFocused(Qt::Key_Escape);
        EXPECT_EQ(forms::Form::Find(QString::fromLatin1(name)), nullptr)
            << name << " from " << qPrintable(box) << (typesNothing ? ", typing nothing" : "");
        QCoreApplication::processEvents();
      }
    EXPECT_TRUE(answer_->Empty()) << answer_->Texts().join(u'|').toStdString();
  }
  EXPECT_TRUE(main.IsLoaded());
}

}  // namespace
}  // namespace fenvaro::reports::testing
