// Each report screen opened from its menu command as its users open it, ending in a report
// window with its rows; the link reports barred to secretaries; a call logged on its screen
// found in the day's outgoing calls.
#include <QDate>

#include "CallsVisitsForms.h"
#include "CallsWindows.h"
#include "ControlReportForms.h"
#include "FrmEtslatRecording.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ModUserPermsion.h"
#include "OperationsReportWindows.h"
#include "OperationsReportsFixture.h"
#include "SponsorReportForms.h"
#include "SponsorsDueForms.h"
#include "forms/Menu.h"
#include "mdiMain.h"

namespace fenvaro::reportforms::testing {
namespace {

// Puts the menu on top of the seeded database: the windows that menu commands open are registered
// here, and the tests then reach each screen only through choose() and Opened().
class OperationsMenu : public OperationsReports {
 protected:
  void SetUp() override {
    OperationsReports::SetUp();
    // The registry is emptied before the two Register calls, so each test starts from exactly the
    // windows named here.
    core::UnregisterWindowsForTest();
    RegisterOperationsReportWindows();
    calls::RegisterCallsWindows();
  }
  void TearDown() override {
    // Undone in reverse order: the windows go first, while the base fixture is still set up.
    core::UnregisterWindowsForTest();
    OperationsReports::TearDown();
  }
  // ASSERT_NE leaves only this helper when the entry is missing, not the calling test, so callers
  // still check for the screen afterwards. Clearing the answers before the click means that any
  // message read later was caused by this command.
  void choose(const char* entry) {
    forms::MenuItem* item = forms::Form::Instance<core::mdiMain>().Menu(QString::fromLatin1(entry));
    ASSERT_NE(item, nullptr) << entry;
    answers->Clear();
    item->Click();
  }
};

template <class F>
F* Opened() {
  // Yields null when no such form is open, which is how the tests tell a barred or failed screen
  // from an opened one.
  return forms::Form::Find<F>();
}

TEST_F(OperationsMenu, EachScreenFromItsMenuShowsItsReport) {
  struct Case {
    const char* entry;
    std::function<bool()> ask;  // false: the screen did not open
    // Compared with whole texts, not fragments: "51" is not satisfied by a cell reading "351".
    QString shown;              // a text on the report's pages
  };
  // Null dates empty both pickers, so these cases do not depend on the dates a screen starts with;
  // the seeded rows lie in 2009 and 2010.
  auto noDates = [](forms::DTPicker& a, forms::DTPicker& b) {
    a.SetValue(QDate());
    b.SetValue(QDate());
  };
  const Case cases[] = {
      {"mnuRepDonatorData",
       [] {
         auto* f = Opened<FrmRepDonatorData>();
         if (f) f->CmdShow.Press();
         return f != nullptr;
       },
       QStringLiteral("O'Brien")},
      {"mnuKfalaData",
       [] {
         auto* f = Opened<FrmRepDonatorKfalaData>();
         if (f) f->CmdShow.Press();
         return f != nullptr;
       },
       QStringLiteral("منى فؤاد")},
      {"MnuKfalaRequired",
       [] {
         auto* f = Opened<FrmRepHomeIncom>();
         if (!f) return false;
         // Receipt 203 pays person 102 for January 2010 only, while receipt 202 pays person 101 up
         // to March. With March 2010 as the last month, 102 is therefore the name to look for.
         f->DTLastMonth.SetValue(QDate(2010, 3, 15));
         f->CmdShow.Press();
         return true;
       },
       QStringLiteral("منى فؤاد")},
      {"MnuRepDonHomeIncome",
       [] {
         auto* f = Opened<FrmRepDonIncome>();
         if (f) f->CmdShow.Press();
         return f != nullptr;
       },
       QStringLiteral("احمد سامى")},
      {"mnuRepKfalaYearly",
       [] {
         auto* f = Opened<FrmRepKfalaYearly>();
         if (!f) return false;
         // Person 101 has April, May and June 2009 paid by receipt 201; person 102 has no month in
         // that year.
         f->txtYear.SetText(QStringLiteral("2009"));
         f->CmdShow.Press();
         return true;
       },
       QStringLiteral("احمد سامى")},
      {"mnuRepKfalaTotal",
       [] {
         auto* f = Opened<frmRepKfalaTotal>();
         if (!f) return false;
         // For home 2 the seeded months inside this range are January (receipt 203) and February
         // and March (receipt 202).
         f->dtFrom.SetValue(QDate(2010, 1, 1));
         f->DTTo.SetValue(QDate(2010, 3, 1));
         f->CmdShow.Press();
         return true;
       },
       QStringLiteral("دار الامل")},
      {"mnuDonatorAcc",
       [] {
         auto* f = Opened<FrmRepDonatorAcc>();
         if (!f) return false;
         f->DCombDonatorName.SetBoundText(QStringLiteral("101"));
         f->txtYear.SetText(QStringLiteral("2009"));
         f->CmdShow.Press();
         return true;
       },
       QStringLiteral("احمد سامى")},
      {"mnuVisitCounting",
       [noDates] {
         auto* f = Opened<frmRepVisiting>();
         if (!f) return false;
         noDates(f->DTPickFrom, f->DTPickTo);
         // Home 3 has one receipt marked as a visit, number 204, paid by person 103; the next case
         // looks for that person's name without choosing a home.
         f->DCombHome.SetBoundText(QStringLiteral("3"));
         f->cmdShowIncomeRep.Press();
         return true;
       },
       QStringLiteral("دار الرحمة")},
      {"mnufrmRepVisitingDetails",
       [noDates] {
         auto* f = Opened<frmRepVisitingDetails>();
         if (!f) return false;
         noDates(f->DTPickFrom, f->DTPickTo);
         f->cmdShowIncomeRep.Press();
         return true;
       },
       QStringLiteral("كريم عادل")},
      {"mnuDonitaionAimedRep",
       [noDates] {
         auto* f = Opened<frmRepProducts>();
         if (!f) return false;
         noDates(f->DTPickFrom, f->DTPickTo);
         f->CmdShow.Press();
         return true;
       },
       QStringLiteral("كفالة يتيم")},
      {"mnuKnoningMethodRep",
       [noDates] {
         auto* f = Opened<frmRepKnowningMethod>();
         if (!f) return false;
         noDates(f->DTPickFrom, f->DTPickTo);
         f->CmdShow.Press();
         return true;
       },
       QStringLiteral("الجرائد")},
      {"mnuRepEtsalatSending",
       [] {
         auto* f = Opened<frmRepEtsalSending>();
         if (f) f->CmdShow.Press();
         return f != nullptr;
       },
       QStringLiteral("متصل ثان")},
      {"mnuRepEtsalComming",
       [] {
         auto* f = Opened<frmRepEtsalComming>();
         if (f) f->CmdShow.Press();
         return f != nullptr;
       },
       QStringLiteral("متصل رابع")},
      {"mnuLinking",
       [noDates] {
         auto* f = Opened<frmRepLinking>();
         if (!f) return false;
         noDates(f->DTPickFrom, f->DTPickTo);
         // Deposit 51 is linked: it shares link code 1 of home 2 with book 12, both for 350.
         f->CmdShow.Press();
         return true;
       },
       QStringLiteral("51")},
      {"mnuEda3atNolLinked",
       [noDates] {
         auto* f = Opened<frmRepEda3atNotLinked>();
         if (!f) return false;
         noDates(f->DTPickFrom, f->DTPickTo);
         // Of the deposits 51, 52 and 61, only 52 has no row in tblJunkEda3No.
         f->CmdShow.Press();
         return true;
       },
       QStringLiteral("52")},
      {"mnuRepBookNotLinked",
       [noDates] {
         auto* f = Opened<frmRepBooksNotLinked>();
         if (!f) return false;
         noDates(f->DTPickFrom, f->DTPickTo);
         // Book 13 comes from donation 302 and has no row in tblJunkBooksNo, which holds books 12
         // and 21.
         f->CmdShow.Press();
         return true;
       },
       QStringLiteral("13")},
      {"munEsalatNotRecorded",
       [noDates] {
         auto* f = Opened<frmRepEsalatNotRecorded>();
         if (!f) return false;
         noDates(f->DTPickFrom, f->DTPickTo);
         // Codes 1001 to 1004 are seeded, so 1000 and 1005 are the gaps; looking for 1005 also
         // checks that the upper end belongs to the range.
         f->txtEsalFrom.SetText(QStringLiteral("1000"));
         f->txtEsalTo.SetText(QStringLiteral("1005"));
         f->CmdShow.Press();
         return true;
       },
       QStringLiteral("1005")},
      {"mnufrmOhdaTswia",
       [noDates] {
         auto* f = Opened<frmRepTswiaOhda>();
         if (!f) return false;
         noDates(f->DTPickFrom, f->DTPickTo);
         f->cmdShowIncomeRep.Press();
         return true;
       },
       QStringLiteral("C1")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // Without unloading, the previous case's report would still count in ReportWindows() and the
    // expected 1 would fail; the events queued by the unloading run before the next command.
    forms::Form::UnloadAll();
    QCoreApplication::processEvents();
    choose(c.entry);
    // A screen that fails to open ends the whole test, while the two checks below let the
    // remaining cases run. Their failure text prints the messages or page texts found instead.
    ASSERT_TRUE(c.ask()) << "the screen did not open";
    EXPECT_EQ(ReportWindows(), 1) << answers->Texts().join(u'|').toStdString();
    EXPECT_TRUE(ShownTexts().contains(c.shown)) << ShownTexts().join(u'|').toStdString();
  }
}

TEST_F(OperationsMenu, TheLinkReportsAreBarredToSecretaries) {
  loginAs(2, 3);
  for (const char* entry : {"mnuLinking", "mnuEda3atNolLinked", "mnuRepBookNotLinked"}) {
    SCOPED_TRACE(entry);
    choose(entry);
    EXPECT_EQ(lastText(), QStringLiteral("غير مصرح لك بدخول هذة الشاشة"));
  }
  // The message alone would not prove the bar, since a screen could warn and still open.
  EXPECT_EQ(Opened<frmRepLinking>(), nullptr);
  EXPECT_EQ(Opened<frmRepEda3atNotLinked>(), nullptr);
  EXPECT_EQ(Opened<frmRepBooksNotLinked>(), nullptr);
  // The receipt numbers need no right, and keep the secretary in his home.
  choose("munEsalatNotRecorded");
  auto* f = Opened<frmRepEsalatNotRecorded>();
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->DCombHome.Enabled());
  // Only the level changes; user and home stay the same, so the screen opening now is due to the
  // level alone.
  core::CurrentSecLevel = QStringLiteral("2");
  choose("mnuLinking");
  EXPECT_NE(Opened<frmRepLinking>(), nullptr);
}

TEST_F(OperationsMenu, ACallLoggedTodayIsInTodaysOutgoingCalls) {
  choose("mnuFrmEtslatRecording");
  auto* call = Opened<calls::FrmEtslatRecording>();
  ASSERT_NE(call, nullptr);
  call->DCombHome.SetBoundText(QStringLiteral("3"));
  call->TxtPersonName.SetText(QStringLiteral("سامية عبد الله"));
  call->DCKnownReading.SetBoundText(QStringLiteral("901"));
  call->dcProduct.SetBoundText(QStringLiteral("1"));
  // Employee 5 belongs to home 3, the home chosen above.
  call->DCombReciever.SetBoundText(QStringLiteral("5"));
  call->dcEtsalReason.SetBoundText(QStringLiteral("1"));
  call->dcEtsalResult.SetBoundText(QStringLiteral("1"));
  call->dcEtsalSource.SetBoundText(QStringLiteral("1"));
  // Cleared after the fields are filled, so the text checked next can only come from pressing
  // save.
  answers->Clear();
  call->CmdSave.Press();
  ASSERT_EQ(lastText(), calls::calltext::Saved);
  // Taken from the call screen rather than the clock, so the report is asked for the same day the
  // screen worked with.
  const QDate day = call->LoadDate();

  choose("mnuRepEtsalatSending");
  auto* f = Opened<frmRepEtsalSending>();
  ASSERT_NE(f, nullptr);
  f->DCombHome.SetBoundText(QStringLiteral("3"));
  f->dtFrom.SetValue(day);
  f->DTTo.SetValue(day);
  f->CmdShow.Press();
  EXPECT_EQ(ReportWindows(), 1);
  const QStringList texts = ShownTexts();
  EXPECT_TRUE(texts.contains(QStringLiteral("سامية عبد الله")));
  // Call 3 is also outgoing and also of home 3, so the dates alone must keep it out.
  EXPECT_FALSE(texts.contains(QStringLiteral("متصل ثالث"))) << "another day's call";
}

}  // namespace
}  // namespace fenvaro::reportforms::testing
