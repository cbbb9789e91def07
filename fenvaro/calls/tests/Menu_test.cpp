// Each window opened from its menu command as the demo's users open it, and saving through it.
#include "CallsFixture.h"
#include "CallsWindows.h"
#include "FrmEtslatRecording.h"
#include "LoginState.h"
#include "ModUserPermsion.h"
#include "forms/Menu.h"
#include "frmEda3at.h"
#include "frmEda3atSearch.h"
#include "frmEditBookNo.h"
#include "mdiMain.h"

namespace {

using namespace fenvaro::calls;

class CallsMenu : public CallsTest {
 protected:
  // The window registry is shared by the whole test program, so it is emptied before the windows
  // of the calls are registered; leftovers of another test could otherwise answer a menu command.
  void SetUp() override {
    CallsTest::SetUp();
    fenvaro::core::UnregisterWindowsForTest();
    RegisterCallsWindows();
  }
  // The registry and the home of the login outlive a test, so both are put back here, before the
  // base class takes down what it set up.
  void TearDown() override {
    fenvaro::core::UnregisterWindowsForTest();
    fenvaro::core::CurrentDepID = QStringLiteral("0");
    CallsTest::TearDown();
  }
  // Goes through the main window's menu item, so the registration and the check of rights run as
  // they do for a user. Messages are cleared first, and what a test reads afterwards comes from
  // this command.
  void choose(const char* entry) {
    forms::MenuItem* item = forms::Form::Instance<fenvaro::core::mdiMain>().Menu(QString::fromLatin1(entry));
    ASSERT_NE(item, nullptr) << entry;
    answers->Clear();
    item->Click();
  }
  // Serves the outgoing and the incoming form alike through their common base. The way of knowing
  // is looked up in its table, while the other choices are fixed keys that the test data has to
  // contain. The home is left out on purpose, as it must come from the login.
  void fillCall(EtslatRecording& f) {
    f.TxtPersonName.SetText(QStringLiteral("محمد عبد الرحمن"));
    f.DCKnownReading.SetBoundText(text(QStringLiteral("select min(Knowledge_ID) from tblKnowledgeWay")));
    f.dcProduct.SetBoundText(QStringLiteral("1"));
    f.DCombReciever.SetBoundText(QStringLiteral("4"));
    f.dcEtsalReason.SetBoundText(QStringLiteral("1"));
    f.dcEtsalResult.SetBoundText(QStringLiteral("1"));
    f.dcEtsalSource.SetBoundText(QStringLiteral("1"));
  }
};

TEST_F(CallsMenu, TheManagerLinksBooksFromTheMenuAndFindsTheLink) {
  addDonation(2, QStringLiteral("000101"), QStringLiteral("2026-03-02"), QStringLiteral("3"), QStringLiteral("250"));
  addDeposit(2, QStringLiteral("51"), QStringLiteral("2026-05-10"), QStringLiteral("250"));
  choose("mnuLinkBookes_Eda3at");
  // Find gives null for a form that is not open, so this shows that the menu command opened it.
  auto* f = forms::Form::Find<frmEda3at>();
  ASSERT_NE(f, nullptr);
  f->dtYearJunk.SetValue(QDate(2026, 1, 1));
  f->DCombHome.SetBoundText(QStringLiteral("2"));
  // No row is picked here: with a single book and a single deposit on offer, the row that is
  // current once the lists are filled must be the right one.
  f->cmdAddBookNo_Click();
  f->cmdAddEda3No_Click();
  answers->Clear();
  f->CmdSave.Press();
  EXPECT_EQ(lastText(), linktext::Saved);
  f->CmdFind.Press();
  auto* s = forms::Form::Find<frmEda3atSearch>();
  ASSERT_NE(s, nullptr);
  s->DCombHome.SetBoundText(QStringLiteral("2"));
  s->cmdSearch.Press();
  // Two rows are the header and the one pair of book 3 and deposit 51. The link got number 1, as
  // no link was stored before it.
  ASSERT_EQ(s->flxJunkBooksEda3Search.Rows(), 2);
  s->flxJunkBooksEda3Search.SetRow(1);
  s->flxJunkBooksEda3Search_Click();
  EXPECT_EQ(f->txtJunkNOOld.Text(), QStringLiteral("1"));
}

TEST_F(CallsMenu, AHomeUserLogsCallsFromTheMenuWithTheRightToTheOutgoingOnes) {
  loginAs(2, 3);
  choose("mnuFrmEtslatRecording");
  EXPECT_EQ(forms::Form::Find<FrmEtslatRecording>(), nullptr) << "no right to the outgoing calls yet";
  // The right is given while the user stays logged in, and the same command then opens the form,
  // so rights have to be read at each click and not only at login.
  exec(QStringLiteral("insert into tblJunkUsersScreens (User_ID, ScreenID, Log_IN) values (12, 45, 1)"));
  choose("mnuFrmEtslatRecording");
  auto* out = forms::Form::Find<FrmEtslatRecording>();
  ASSERT_NE(out, nullptr);
  fillCall(*out);
  answers->Clear();
  out->CmdSave.Press();
  EXPECT_EQ(lastText(), calltext::Saved);

  choose("mnuEtslatRecordingComming");
  auto* in = forms::Form::Find<FrmEtslatRecordingComming>();
  ASSERT_NE(in, nullptr) << "the incoming calls need no right";
  fillCall(*in);
  answers->Clear();
  in->CmdSave.Press();
  EXPECT_EQ(lastText(), calltext::Saved);
  // The calls come in the order they were saved: the outgoing one is stored with type 1 and the
  // incoming one with 0, both under home 2 of the logged-in user.
  EXPECT_EQ(text(QStringLiteral("select %1 from (select Caller_type || '@' || Dep_ID as c from tblCaller_Details "
                                "order by Caller_ID) t")
                     .arg(fenvaro::testing::Joined(QStringLiteral("c"), QStringLiteral(" ")))),
            QStringLiteral("1@2 0@2"));
}

TEST_F(CallsMenu, TheBookNumberScreenIsBarredToOrdinaryUsers) {
  addDonation(2, QStringLiteral("000101"), QStringLiteral("2026-03-02"), QStringLiteral("3"), QStringLiteral("250"));
  loginAs(2, 3);
  choose("mnuEditBookNo");
  EXPECT_EQ(lastText(), QStringLiteral("غير مصرح لك بدخول هذة الشاشة"));
  EXPECT_EQ(forms::Form::Find<frmEditBookNo>(), nullptr);
  // Only the level changes and the home stays 2, so the level alone decides whether this screen
  // opens.
  fenvaro::core::CurrentSecLevel = QStringLiteral("2");
  choose("mnuEditBookNo");
  auto* f = forms::Form::Find<frmEditBookNo>();
  ASSERT_NE(f, nullptr);
  f->txtBookNo.SetText(QStringLiteral("9"));
  // The date is a day before that of the receipt, and the receipt is still found, so the two need
  // not agree to the day.
  f->dtDate.SetValue(QDate(2026, 3, 1));
  f->flxData.SetTextMatrix(1, QStringLiteral("colEsalNo"), QStringLiteral("000101"));
  answers->Clear();
  f->cmdExecute.Press();
  EXPECT_EQ(lastText(), booktext::Updated);
  EXPECT_EQ(text(QStringLiteral("select BookNo from tblTransHeaders where Trans_Code='000101'")), QStringLiteral("9"));
}

}  // namespace

#include <db/database.h>

#include "DemoDatabase.h"

namespace {

TEST(CallsDemo, TheDemoHoldsCallsOfTwoHomesAndALinkOfTheFirst) {
  QTemporaryDir dir;
  ado::Connection c;
  c.Open(fenvaro::testing::ConnectionStringOf(dir.filePath(QStringLiteral("demo.db"))));
  // The file is new, so the database has to be prepared before the demo rows can go in.
  db::prepare(c);
  fenvaro::core::SeedDemoDatabase(c);
  // Gives the first column of each row, joined by blanks, so every query below packs its values
  // into one column, in a fixed order.
  auto all = [&](const char* sql) {
    QStringList rows;
    for (ado::Recordset rs = c.Execute(QString::fromUtf8(sql)); !rs.Eof(); rs.MoveNext()) rows << rs.Fields(0).Value().toString();
    return rows.join(u' ');
  };
  // Each part reads home:type:suggestions. Home 2 has a call of either type, the second with two
  // suggested persons, and home 3 has one call without any.
  EXPECT_EQ(all("select Dep_ID || ':' || Caller_type || ':' || (select count(*) from tblSuggestPersonData s where "
                "s.Caller_ID=c.Caller_ID) from tblCaller_Details c order by Caller_ID"),
            QStringLiteral("2:0:0 2:1:2 3:1:0"));
  // The linked book and deposit are offered no more; the others wait for a link.
  EXPECT_EQ(RowsOf(c,
                   QStringLiteral("select Book_NO, SumDonation_Money from VwGetKafala_DonationBookNo_Sum where dep_ID=2 and "
                                  "transyear=2026 order by Book_NO"),
                   QStringLiteral("=")),
            QStringList({"3=1250", "4=750"}));
  EXPECT_EQ(RowsOf(c, QStringLiteral("select Trans_Code, Donation_Money from VwGetBankEda3No where dep_ID=2 order by Trans_Code"),
                   QStringLiteral("=")),
            QStringList({"41=2000", "51=50000"}));
  // Link 1 joins book 2 and deposit 21, the very two that the lists above no longer offer.
  EXPECT_EQ(all("select Code_NO || ':' || Book_NO || ':' || Eda3_NO from VwJunkEd3aNo_JunkBooksNo"), QStringLiteral("1:2:21"));
  // Each home has a manager of its own staff who may correct its receipts' book numbers
  // (a screen barred to level 3), besides its level-3 user.
  EXPECT_EQ(all("select h.Dep_ID || ':' || (select count(*) from tblUsers u join tblEmployees e on e.Emp_ID=u.EmpID "
                "where u.Dep_ID=h.Dep_ID and e.Dep_ID=h.Dep_ID and u.Sec_Level=2) || ':' || (select count(*) from "
                "tblUsers u where u.Dep_ID=h.Dep_ID and u.Sec_Level=3) from tblDepartment h where h.Dep_Type=2 "
                "order by h.Dep_ID"),
            QStringLiteral("2:1:1 3:1:1 4:1:1"));
  // The level is passed on as the database returns it, so the rule is tested with the text a login
  // would read and not with a literal.
  for (const QString& level : all("select Sec_Level from tblUsers where Sec_Level=2").split(u' '))
    EXPECT_FALSE(fenvaro::core::LevelRuleARefuses(level));
  // Closed before the temporary directory goes out of scope, because its destructor deletes the
  // folder with the database file in it.
  c.Close();
}

}  // namespace
