// The incoming and outgoing calls log.
#include <QApplication>

#include "CallsFixture.h"
#include "ComboHelpers.h"
#include "FrmEtslatRecording.h"
#include "LoginState.h"
#include "forms/MsgBox.h"

namespace {

using namespace fenvaro::calls;

// Shared steps for the call screens: open one, fill its required boxes, save and read back what
// was stored. EtslatRecording is the common type of both screens, so the same steps serve either.
class Calls : public CallsTest {
 protected:
  void SetUp() override {
    CallsTest::SetUp();
    // The key of a way is read from the database instead of being written into the tests as a
    // number.
    way_ = text(QStringLiteral("select min(Knowledge_ID) from tblKnowledgeWay"));
  }
  // Presses New after opening, so a test begins from the presets New gives, such as the call type.
  template <class F>
  F& screen() {
    auto& f = open<F>();
    f.CmdNew_Click();
    return f;
  }
  // Sets the home before the receiver, because the receiver list is filled from the chosen home.
  // Reason, result and source get 1, 2 and 3, so a mix-up between their columns shows in the
  // stored row. The call type and the donation type are left as they stand.
  void fill(EtslatRecording& f, const QString& name) {
    f.DCombHome.SetBoundText(QStringLiteral("2"));
    f.TxtPersonName.SetText(name);
    f.DCKnownReading.SetBoundText(way_);
    f.dcProduct.SetBoundText(QStringLiteral("2"));
    f.DCombReciever.SetBoundText(QStringLiteral("4"));
    f.dcEtsalReason.SetBoundText(QStringLiteral("1"));
    f.dcEtsalResult.SetBoundText(QStringLiteral("2"));
    f.dcEtsalSource.SetBoundText(QStringLiteral("3"));
  }
  // Earlier messages are cleared first, so the text returned belongs to this save.
  QString save(EtslatRecording& f) {
    answers->Clear();
    f.CmdSave_Click();
    return lastText();
  }
  // Every stored column of the newest call but its key, joined by "|".
  QString lastCall() {
    return text(QStringLiteral(
        "select Caller_Name || '|' || Caller_Phone || '|' || product_ID || '|' || Dep_ID || '|' || KnownMethod_ID || '|' || "
        "Caller_Mobile || '|' || RecieverEmployee_ID || '|' || Notes || '|' || Call_Time || '|' || EtsalResult_ID || '|' || "
        "EtsalReason_ID || '|' || EtsalSource_ID || '|' || DonationType_ID || '|' || Address || '|' || Caller_type "
        "from tblCaller_Details order by Caller_ID desc"));
  }
  // Gives each suggested person as name/phone in the order of their keys; a missing phone leaves
  // the slash at the end.
  QStringList suggestions(const QString& callerId) {
    QStringList rows;
    ado::Recordset rs = conn().Execute(
        QStringLiteral("select SuggestPerson_Name, SuggestPerson_Phone from tblSuggestPersonData where Caller_ID=%1 "
                       "order by SuggestPerson_ID")
            .arg(callerId));
    for (; !rs.Eof(); rs.MoveNext()) rows << rs.Fields(0).Value().toString() + u'/' + rs.Fields(1).Value().toString();
    return rows;
  }
  // Writes straight into the cells, so the key filters of the grid play no part.
  static void suggest(EtslatRecording& f, int row, const QString& name, const QString& phone) {
    f.flxSelectionData.SetTextMatrix(row, QStringLiteral("colPersonName"), name);
    f.flxSelectionData.SetTextMatrix(row, QStringLiteral("colPersonPhone"), phone);
  }
  QString way_;
};

// Walks through the required boxes one at a time. Each step supplies the answer the previous
// message asked for, so the next check in the order is the first to fail.
TEST_F(Calls, TheNineChecksComeInOrderWithTheirMessagesAndFocus) {
  auto& f = screen<FrmEtslatRecording>();
  // Focus is reported properly only in an active window, and the HasFocus checks below depend on
  // it.
  f.Body()->window()->activateWindow();
  QApplication::processEvents();
  // New has already chosen a call type; without clearing it the check for a missing one could not
  // be reached.
  f.cmbInvEtsal.SetListIndex(-1);
  struct Step {
    std::function<void()> before;
    const QString& message;
    forms::Control* focus;
  };
  // The second step types a name of three blanks, which has to count as no name. The third step
  // gives a real name and so moves on to the call type.
  const Step steps[] = {
      {[] {}, calltext::NoHome, &f.DCombHome},
      {[&] { f.DCombHome.SetBoundText(QStringLiteral("2")); f.TxtPersonName.SetText(QStringLiteral("   ")); }, calltext::NoName,
       &f.TxtPersonName},
      {[&] { f.TxtPersonName.SetText(QStringLiteral("محمد على")); }, calltext::NoCallType, &f.cmbInvEtsal},
      {[&] { f.cmbInvEtsal.SetListIndex(0); }, calltext::NoWay, &f.DCKnownReading},
      {[&] { f.DCKnownReading.SetBoundText(way_); }, calltext::NoProduct, &f.dcProduct},
      {[&] { f.dcProduct.SetBoundText(QStringLiteral("1")); }, calltext::NoReceiver, &f.DCombReciever},
      {[&] { f.DCombReciever.SetBoundText(QStringLiteral("4")); }, calltext::NoReason, &f.dcEtsalReason},
      {[&] { f.dcEtsalReason.SetBoundText(QStringLiteral("1")); }, calltext::NoResult, &f.dcEtsalResult},
      {[&] { f.dcEtsalResult.SetBoundText(QStringLiteral("1")); }, calltext::NoSource, &f.dcEtsalSource},
  };
  bool first = true;
  for (const Step& s : steps) {
    s.before();
    // Puts the focus elsewhere before each save, so finding it on the expected box proves that the
    // save moved it.
    f.CmdNew.SetFocus();
    EXPECT_EQ(save(f), s.message);
    EXPECT_TRUE(answers->Last().rightToLeft() && answers->Last().rightAligned()) << s.message.toStdString();
    // The message about the home carries no icon; the other eight carry the information icon.
    EXPECT_EQ(answers->Last().icon, first ? 0 : forms::vbInformation) << s.message.toStdString();
    EXPECT_TRUE(s.focus->HasFocus()) << s.message.toStdString();
    first = false;
  }
  EXPECT_EQ(count(QStringLiteral("tblCaller_Details")), 0);
  // Employee 3 is the manager of home 2. Choosing a key the list lacks leaves the receiver unset,
  // so the sixth check fails again although it had been passed.
  f.DCombReciever.SetBoundText(QStringLiteral("3"));
  EXPECT_EQ(save(f), calltext::NoReceiver) << "a manager is no secretary: the list does not hold him";
}

// Runs both screens through a sparse entry and a full one and compares the whole stored row, so a
// value put in the wrong column is noticed.
TEST_F(Calls, BothScreensStoreEveryColumnAsTyped) {
  const struct {
    std::function<EtslatRecording&()> open;
    int storedType;
  } screens[] = {
      {[this]() -> EtslatRecording& { return screen<FrmEtslatRecordingComming>(); }, 0},
      {[this]() -> EtslatRecording& { return screen<FrmEtslatRecording>(); }, 1},
  };
  for (const auto& s : screens) {
    EtslatRecording& f = s.open();
    // The day is taken from the screen and not from the clock, so a test running over midnight
    // still compares the same date.
    const QString day = f.LoadDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString yesterday = f.LoadDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(f.cmbInvEtsal.ListIndex(), s.storedType) << "New presets the call type";
    // Empty boxes and no donation type; the call type shown is not what is stored.
    fill(f, QStringLiteral(" O'Brien "));
    // Picks the opposite type, 1 when 0 is stored and 0 when 1 is, to show that the screen decides
    // what is stored.
    f.cmbInvEtsal.SetListIndex(1 - s.storedType);
    ASSERT_EQ(save(f), calltext::Saved);
    // Read in the order of lastCall: the name without its outer blanks, no phone, product 2, home
    // 2, the way, no mobile, receiver 4, no notes, the day, result 2, reason 1, source 3, donation
    // type -1 for none, no address, and the type. Result stands before reason.
    EXPECT_EQ(lastCall(), QStringLiteral("O'Brien||2|2|%1||4||%2|2|1|3|-1||%3").arg(way_, day).arg(s.storedType));
    EXPECT_EQ(f.TxtPersonName.Text(), QString()) << "a saved call leaves a blank entry";

    fill(f, QStringLiteral("سلوى احمد"));
    f.TxtPhoneHome.SetText(QStringLiteral(" 02-2345/1 "));
    f.TxtMobile.SetText(QStringLiteral("01001234567"));
    // The quote, semicolon and dashes must come back unchanged, which shows that the address is
    // handled as data and not as part of the statement.
    f.txtAddress.SetText(QStringLiteral("شارع 9; -- 'المعادي'"));
    f.TxtNotes.SetText(QStringLiteral("يتصل بعد العصر"));
    f.cmbDonationType.SetListIndex(1);
    // Ticking yesterday stores the day before the screen's load date.
    f.chkyesterday.SetValue(forms::vbChecked);
    ASSERT_EQ(save(f), calltext::Saved);
    EXPECT_EQ(lastCall(), QStringLiteral("سلوى احمد|02-2345/1|2|2|%1|01001234567|4|يتصل بعد العصر|%2|2|1|3|1|شارع 9; -- 'المعادي'|%3")
                              .arg(way_, yesterday)
                              .arg(s.storedType));
    EXPECT_EQ(f.chkyesterday.Value(), forms::vbUnchecked) << "New unticks yesterday";
    EXPECT_EQ(f.cmbDonationType.ListIndex(), -1);
  }
  EXPECT_EQ(count(QStringLiteral("tblSuggestPersonData")), 0);
}

// Suggestions must hang on the key of the call just saved. Several calls share a name and a day
// here, so finding the call by those would attach the persons to the wrong one.
TEST_F(Calls, SuggestedPersonsGoWithTheirOwnCall) {
  auto& f = screen<FrmEtslatRecording>();
  // An earlier call of the same name, phone and day.
  fill(f, QStringLiteral("عادل سعيد"));
  suggest(f, 1, QStringLiteral("قديم"), QStringLiteral("0111"));
  ASSERT_EQ(save(f), calltext::Saved);
  const QString older = text(QStringLiteral("select max(Caller_ID) from tblCaller_Details"));
  EXPECT_EQ(f.flxSelectionData.TextMatrix(1, QStringLiteral("colPersonName")), QString()) << "New empties the grid";
  EXPECT_EQ(f.flxSelectionData.TextMatrix(2, 0), QStringLiteral("2")) << "and keeps its numbers";

  // A person is stored when the name is filled: the first case keeps a name without a phone and
  // drops the second row, which has a phone alone. The blank case stores nobody, and the last
  // keeps both in grid order.
  const struct {
    const char* name1;
    const char* phone1;
    const char* name2;
    const char* phone2;
    QStringList stored;
  } cases[] = {
      {"سعيد كامل", "", "", "0100200", {"سعيد كامل/"}},
      {"", "", "", "", {}},
      {"منى", "0222", "هالة", "0333", {"منى/0222", "هالة/0333"}},
  };
  for (const auto& c : cases) {
    fill(f, QStringLiteral("عادل سعيد"));
    suggest(f, 1, QString::fromUtf8(c.name1), QString::fromUtf8(c.phone1));
    suggest(f, 2, QString::fromUtf8(c.name2), QString::fromUtf8(c.phone2));
    ASSERT_EQ(save(f), calltext::Saved);
    const QString call = text(QStringLiteral("select max(Caller_ID) from tblCaller_Details"));
    EXPECT_EQ(suggestions(call), c.stored) << c.name1;
  }
  // The later saves under the same name added nothing to the first call.
  EXPECT_EQ(suggestions(older), QStringList({"قديم/0111"}));
  // A key past 32767 is carried whole. Written as a script, so that the server's numbering
  // goes on after it as the embedded engine's does.
  // By the owner, who alone moves the server's numbering.
  fixture().ExecuteScript(QStringLiteral("insert into tblCaller_Details (Caller_ID, Caller_Name, Dep_ID, Call_Time, Caller_type) "
                                      "values (70000, 'x', 2, '2026-01-01', 1);"));
  // With 70000 the highest key, this call becomes 70001, and its suggested person has to carry
  // that number in full.
  fill(f, QStringLiteral("كريم"));
  suggest(f, 1, QStringLiteral("رشا"), QString());
  ASSERT_EQ(save(f), calltext::Saved);
  EXPECT_EQ(suggestions(QStringLiteral("70001")), QStringList({"رشا/"}));
}

// The first case fails on the call itself. The second fails on the suggested person, after the
// call was inserted, so a count of 0 there shows that the call was rolled back with it.
TEST_F(Calls, AFailedWriteSaysSoAndKeepsTheEntry) {
  const struct {
    const char* refusingTable;
    std::function<EtslatRecording&()> open;
  } cases[] = {
      {"tblCaller_Details", [this]() -> EtslatRecording& { return screen<FrmEtslatRecordingComming>(); }},
      {"tblSuggestPersonData", [this]() -> EtslatRecording& { return screen<FrmEtslatRecording>(); }},
  };
  for (const auto& c : cases) {
    const QString table = QString::fromLatin1(c.refusingTable);
    addRefusal(QStringLiteral("broken"), table, QStringLiteral("insert"), QStringLiteral("disk full"));
    EtslatRecording& f = c.open();
    fill(f, QStringLiteral("نادية كمال"));
    suggest(f, 1, QStringLiteral("سامية"), QStringLiteral("0123"));
    EXPECT_EQ(save(f), calltext::SaveFailed);
    EXPECT_EQ(count(QStringLiteral("tblCaller_Details")), 0) << "nothing of the call is kept";
    // A failed save must not leave its transaction open, or later writes on this connection would
    // fall inside it.
    EXPECT_FALSE(conn().InTransaction());
    EXPECT_EQ(f.TxtPersonName.Text(), QStringLiteral("نادية كمال"));
    EXPECT_EQ(f.DCombReciever.BoundText(), QStringLiteral("4"));
    EXPECT_EQ(f.flxSelectionData.TextMatrix(1, QStringLiteral("colPersonName")), QStringLiteral("سامية"));
    dropRefusal(QStringLiteral("broken"), table);
    EXPECT_EQ(save(f), calltext::Saved) << "the same entry saves once the database takes it";
    // Removes the call just saved, so the next case again expects a count of 0.
    exec(QStringLiteral("delete from tblCaller_Details"));
  }
}

// Follows the home from both sides: for a user of every home it is free and New clears it, while
// for a user of one home it is fixed and New keeps it.
TEST_F(Calls, TheHomeChoosesTheSecretariesAndAHomeUserKeepsHisHome) {
  auto& f = screen<FrmEtslatRecordingComming>();
  EXPECT_EQ(Sorted(ComboKeys(f.DCombHome)), QStringList({"1", "2", "3"}));
  f.DCombHome.SetBoundText(QStringLiteral("2"));
  EXPECT_EQ(Sorted(ComboKeys(f.DCombReciever)), QStringList({"4", "6"})) << "the home's staff but its manager";
  // Clearing the home also empties the receivers, since their list depends on it.
  f.CmdNew_Click();
  EXPECT_EQ(f.DCombHome.Text(), QString());
  EXPECT_EQ(f.DCombReciever.ListCount(), 0);
  // The screen is closed before the login changes, so the home user's screen is loaded under his
  // own rights.
  f.Unload();

  loginAs(2, 3);
  auto& home = screen<FrmEtslatRecordingComming>();
  EXPECT_EQ(home.DCombHome.BoundText(), QStringLiteral("2"));
  EXPECT_FALSE(home.DCombHome.Enabled());
  home.CmdNew_Click();
  EXPECT_EQ(home.DCombHome.BoundText(), QStringLiteral("2"));
  EXPECT_EQ(Sorted(ComboKeys(home.DCombReciever)), QStringList({"4", "6"}));
  // The login state belongs to the program and not to this test, so the home is put back.
  fenvaro::core::CurrentDepID = QStringLiteral("0");
}

// A clerk logs one call after another from the keyboard: a saved call, or "جديد", leaves the
// focus on the first box of the next, never on the button pressed.
TEST_F(Calls, TheNextCallStartsAtItsFirstBox) {
  // Home 0 stands for a user who may choose the home, so the home box comes first. For home 2 that
  // box is disabled, and the name is the first one open to typing.
  for (const long home : {0L, 2L}) {
    if (home) loginAs(home, 3);
    auto& f = screen<FrmEtslatRecordingComming>();
    f.Show();
    f.Body()->window()->activateWindow();
    QApplication::processEvents();
    // The two boxes have different types, so one is cast to their common base to let the condition
    // yield a single reference.
    forms::Control& first = home ? static_cast<forms::Control&>(f.TxtPersonName) : f.DCombHome;
    fill(f, QStringLiteral("محمد على"));
    f.CmdSave.SetFocus();
    ASSERT_EQ(save(f), calltext::Saved);
    EXPECT_TRUE(first.HasFocus()) << "after a save, home " << home;
    f.CmdNew.SetFocus();
    // Presses the button itself instead of calling CmdNew_Click, so the focus is tested along the
    // path a clerk takes.
    f.CmdNew.Press();
    EXPECT_TRUE(first.HasFocus()) << "after New, home " << home;
    f.Unload();
    QApplication::processEvents();  // the closed window goes before the next opens
  }
  fenvaro::core::CurrentDepID = QStringLiteral("0");
}

TEST_F(Calls, ThePhoneColumnOfTheSuggestionsTakesPhoneKeysOnly) {
  auto& f = screen<FrmEtslatRecording>();
  const int name = f.flxSelectionData.ColIndex(QStringLiteral("colPersonName"));
  const int phone = f.flxSelectionData.ColIndex(QStringLiteral("colPersonPhone"));
  const struct {
    int col;
    char16_t key;
    bool passes;
  } cases[] = {{phone, u'5', true}, {phone, u'-', true}, {phone, u'a', false}, {phone, u'م', false},
               {name, u'م', true},  {name, u'"', false}, {name, u'5', true}};
  for (const auto& c : cases) {
    int key = c.key;
    // The handler gets the key by reference and sets it to 0 to drop it. Column by column, the
    // phone takes 5 and the dash but no letters, while the name takes letters and digits but not
    // the double quote.
    f.flxSelectionData.KeyPressEdit(1, c.col, key);
    EXPECT_EQ(key != 0, c.passes) << c.col << " " << int(c.key);
  }
}

}  // namespace
