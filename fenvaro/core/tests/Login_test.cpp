// The login and the re-login as a user meets them: the version test, the user lists, the
// password, and the state the running program reads afterwards.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "CoreFixture.h"
#include "ComboHelpers.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "UserPasswords.h"
#include "ado/warmup.h"
#include "forms/Application.h"
#include "frmLogin.h"
#include "mdiMain.h"
#include "ModFormUtils.h"
#include "forms/TestAnswerer.h"

using namespace fenvaro::core;
using fenvaro::core::testing::CoreFixture;

namespace {

// The fixture drives the real dialog through its controls: OpenLogin loads it, Attempt fills it
// and presses the button, and the tests then read the Current... globals, the open forms and the
// recorded messages.
class LoginTest : public CoreFixture {
 protected:
  // GoogleTest constructs the fixture before it calls SetUp, so the flag already stands when
  // ReLoginTest::SetUp logs in.
  LoginTest() { programChecksPasswords = true; }
  // The form is loaded without being shown, so a test goes on at once and works the controls
  // itself. A successful login takes the form away, so the returned reference must not be used
  // after one.
  frmLogin& OpenLogin() {
    frmLogin& f = forms::Form::Instance<frmLogin>();
    f.Load();
    return f;
  }
  // Picks home and user and presses "دخول" with the typed password.
  void Attempt(frmLogin& f, int home, int user, const QString& password) {
    // The home goes first because the user list follows it: a user's key has to be picked from the
    // list of the home just chosen.
    f.dcHomeNames.SetBoundText(QString::number(home));
    f.dcUserNames.SetBoundText(QString::number(user));
    f.txtPassword.SetText(password);
    f.cmdLogin.Press();
  }
};

// User 2 has employee key 3, so a mix-up of the two keys would show. The state holds its keys as
// text, and the account code keeps its leading zero: "050201".
TEST_F(LoginTest, RightPasswordFillsTheStateAndShowsTheMainWindow) {
  frmLogin& f = OpenLogin();
  Attempt(f, 2, 2, QStringLiteral("1234"));
  EXPECT_EQ(CurrentUserID, "2");
  EXPECT_EQ(CurrentEmpID, "3");
  EXPECT_EQ(CurrentDepID, "2");
  EXPECT_EQ(CurrentDepName, QStringLiteral("دار الامل"));
  EXPECT_EQ(CurrentSecLevel, "3");
  EXPECT_EQ(CurrentDepAccMsrofID, "050201");
  EXPECT_EQ(forms::Form::Find(QStringLiteral("frmLogin")), nullptr);
  auto* main = forms::Form::Find<mdiMain>();
  // ASSERT rather than EXPECT, since the lines below dereference the pointer.
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->lblUserName.Caption(), QStringLiteral("سعاد ابراهيم"));
  EXPECT_EQ(main->Caption(), QStringLiteral("Fenvaro 7.06"));
}

// The dialog starts the session's warm-up once it has read what it shows: the login and the
// first reads work whether it is still running, finished, or could not plan a view. (One
// login a test: the main window's notice does not open twice in one test.)
enum class Warm { InFlight, Finished, AViewGone };

class LoginWarmUpTest : public LoginTest {
 protected:
  // Shared body of the three warm-up tests. InFlight takes no step of its own: it goes straight
  // from loading the dialog to logging in.
  void LogIn(Warm warm) {
    // The view has to go before OpenLogin, because loading the dialog is what starts the warm-up
    // that meets the gap.
    if (warm == Warm::AViewGone) exec(QStringLiteral("drop view vwTransactions"));
    frmLogin& f = OpenLogin();
    if (warm == Warm::Finished) ado::AwaitWarmUp(Conn);
    // Messages from loading are dropped, so the filter below sees just those of the attempt.
    answers->Clear();
    Attempt(f, 2, 2, QStringLiteral("1234"));
    EXPECT_EQ(CurrentUserID, "2");
    EXPECT_EQ(CurrentDepAccMsrofID, "050201");
    // Looks for the word "password" instead of expecting no messages, which leaves room for the
    // main window's own notice.
    EXPECT_EQ(answers->Texts().filter(QStringLiteral("كلمة المرور")), QStringList());
    // A view the warm-up could not plan must not leave its error on the connection that the
    // program reads through.
    EXPECT_EQ(Conn.Errors().Count(), 0);
    EXPECT_NE(forms::Form::Find<mdiMain>(), nullptr);
    // Reads through another view than the one dropped, to show that the connection still answers
    // queries after the login.
    EXPECT_EQ(text(QStringLiteral("select Dep_Name from QryDepartment where Dep_ID=2")), QStringLiteral("دار الامل"));
    EXPECT_FALSE(Conn.InTransaction());
  }
};

TEST_F(LoginWarmUpTest, WithTheWarmUpStillRunning) { LogIn(Warm::InFlight); }
TEST_F(LoginWarmUpTest, AfterTheWarmUpFinished) { LogIn(Warm::Finished); }
TEST_F(LoginWarmUpTest, WhenTheWarmUpCouldNotPlanAView) { LogIn(Warm::AViewGone); }

TEST_F(LoginTest, WrongOrCaseDifferentPasswordIsRefusedAndLeavesTheStateUntouched) {
  // The stored password is "admin": a change of case, a trailing blank and an empty box are each
  // refused, so the input is neither folded nor trimmed.
  for (const QString& typed : {QStringLiteral("ADMIN"), QStringLiteral("admin "), QStringLiteral("")}) {
    frmLogin& f = OpenLogin();
    answers->Clear();
    Attempt(f, 1, 1, typed);
    // Stops the test if no message came, since Last() below needs one to look at.
    ASSERT_EQ(answers->Messages().size(), 1u) << typed.toStdString();
    EXPECT_EQ(answers->Last().text, QStringLiteral("كلمة المرور خاطئة\r\nيرجى اعادة ادخال كلمة المرور"));
    EXPECT_EQ(answers->Last().icon, forms::vbCritical);
    EXPECT_TRUE(answers->Last().rightToLeft());
    EXPECT_TRUE(f.txtPassword.Text().isEmpty());
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_TRUE(CurrentUserID.isEmpty());
    EXPECT_TRUE(CurrentDepID.isEmpty());
  }
}

// A null in the database and an empty box count as equal, so a user without a password can still
// get in.
TEST_F(LoginTest, NullPasswordLogsInWithAnEmptyBox) {
  exec(QStringLiteral("update tblUsers set User_Password=null where User_ID=2"));
  frmLogin& f = OpenLogin();
  Attempt(f, 2, 2, QString());
  EXPECT_EQ(CurrentUserID, "2");
  EXPECT_TRUE(answers->Texts().filter(QStringLiteral("كلمة المرور خاطئة")).isEmpty());
}

// No password is kept as typed: the demo's users log in with their documented passwords
// against hashes; a password written as typed around the program (or left by an older file)
// is hashed, with every other such one, before it is checked, and still lets its user in.
TEST_F(LoginTest, PasswordsAreCheckedAgainstSaltedHashesOnly) {
  // Counts the rows whose password lacks the hash prefix. In SQL a null compared with "not like"
  // is not true, so a user with a null password is not counted here.
  const QString plainRows = QStringLiteral("select count(*) from tblUsers where User_Password not like '$argon2id$%'");
  EXPECT_EQ(text(plainRows), "0");
  EXPECT_EQ(text(QStringLiteral("select count(distinct User_Password) from tblUsers where User_ID in (2, 3, 4)")), "3");
  // The homes' managers share the clerks' documented password, not its salt.
  EXPECT_EQ(text(QStringLiteral("select count(distinct User_Password) from tblUsers where User_ID between 2 and 7")), "6");
  // Two passwords are put in as plain text, one of them empty; the count of plain rows is 2 until
  // the first attempt below.
  exec(QStringLiteral("update tblUsers set User_Password=N'Clear Text' where User_ID=3"));
  exec(QStringLiteral("update tblUsers set User_Password=N'' where User_ID=4"));
  struct Refused {
    int home, user;
    const char* typed;
  };
  // User 3 is refused for case, user 4 because the old "1234" was just replaced by an empty
  // password, user 2 for typing the hash's own prefix, and user 1 for case again.
  for (const Refused& c : {Refused{3, 3, "clear text"}, Refused{4, 4, "1234"}, Refused{2, 2, "$argon2id$"},
                           Refused{1, 1, "Admin"}}) {
    answers->Clear();
    frmLogin& f = OpenLogin();
    Attempt(f, c.home, c.user, QString::fromUtf8(c.typed));
    EXPECT_TRUE(CurrentUserID.isEmpty()) << c.typed;
    EXPECT_EQ(answers->Texts().filter(QStringLiteral("كلمة المرور خاطئة")).size(), 1) << c.typed;
    // Already in the first round, where user 3 tries and fails, the count must be back to 0: the
    // attempt also hashes user 4's row, and does so even though it is refused.
    EXPECT_EQ(text(plainRows), "0") << c.typed;
  }
  struct Check {
    int user;
    const char* typed;
    bool matches;
  };
  // Asks the check directly, without the dialog. User 4's empty password matches an empty string
  // but not a single blank.
  for (const Check& c : {Check{1, "admin", true}, Check{2, "1234", true}, Check{3, "Clear Text", true},
                         Check{4, "", true}, Check{4, " ", false}, Check{9, "", false}})
    EXPECT_EQ(UserPasswordMatches(c.user, QString::fromUtf8(c.typed)), c.matches) << c.user << c.typed;
  // By now the row holds a hash, yet the text written before the hashing still opens the login.
  frmLogin& f = OpenLogin();
  Attempt(f, 3, 3, QStringLiteral("Clear Text"));
  EXPECT_EQ(CurrentUserID, "3");
}

TEST_F(LoginTest, UserOfNoHomeIsOfferedUnderEveryHome) {
  // The password goes in as plain text, and both the home and the employee are null.
  exec(QStringLiteral("insert into tblUsers (User_Name, User_Password, Sec_Level, Dep_ID, EmpID) "
                      "values (N'مراجع', N'r', 2, null, null)"));
  // The insert names no User_ID, so the key is read back by the user's name.
  const QString id = text(QStringLiteral("select User_ID from tblUsers where User_Name=N'مراجع'"));
  frmLogin& f = OpenLogin();
  for (int home : {1, 2, 3, 4}) {
    f.dcHomeNames.SetBoundText(QString::number(home));
    EXPECT_TRUE(ComboKeys(f.dcUserNames).contains(id)) << home;
  }
  f.dcHomeNames.SetBoundText(QStringLiteral("3"));
  f.dcUserNames.SetBoundText(id);
  f.txtPassword.SetText(QStringLiteral("r"));
  f.cmdLogin.Press();
  EXPECT_EQ(CurrentUserID, id);
  // The nulls of the user's row become "0" in the state, while the home's name and expense account
  // come from the home picked in the dialog, here home 3 with 050202.
  EXPECT_EQ(CurrentDepID, "0");
  EXPECT_EQ(CurrentEmpID, "0");
  EXPECT_EQ(CurrentDepName, QStringLiteral("دار الرحمة"));
  EXPECT_EQ(CurrentDepAccMsrofID, "050202");
}

// The keys are compared in list order, which is by name: user 1 stands last under homes 2 and 4
// but in the middle under home 3.
TEST_F(LoginTest, EachHomeListsItsOwnUserBesideTheGeneralManager) {
  frmLogin& f = OpenLogin();
  struct Case {
    int home;
    QStringList users;  // keys, in the order of the names
  };
  // Each home's level-3 user and its manager (level 2), by name.
  for (const Case& c : {Case{1, {QStringLiteral("1")}},
                        Case{2, {QStringLiteral("5"), QStringLiteral("2"), QStringLiteral("1")}},
                        Case{3, {QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("6")}},
                        Case{4, {QStringLiteral("4"), QStringLiteral("7"), QStringLiteral("1")}}}) {
    f.dcHomeNames.SetBoundText(QString::number(c.home));
    EXPECT_EQ(ComboKeys(f.dcUserNames), c.users) << c.home;
  }
  EXPECT_EQ(text(QStringLiteral("select count(*) from tblUsers where Sec_Level=3 and Dep_ID in (2, 3, 4)")), "3");
  EXPECT_EQ(text(QStringLiteral("select count(*) from tblUsers where Sec_Level=2 and Dep_ID in (2, 3, 4)")), "3");
}

// The home picked gives the name on show, but CurrentDepID stays "0", taken from the user and not
// from the choice of home 3.
TEST_F(LoginTest, TheGeneralManagerWorksForEveryHome) {
  frmLogin& f = OpenLogin();
  Attempt(f, 3, 1, QStringLiteral("admin"));
  EXPECT_EQ(CurrentUserID, "1");
  EXPECT_EQ(CurrentDepID, "0");
  EXPECT_EQ(CurrentSecLevel, "1");
  EXPECT_EQ(CurrentDepName, QStringLiteral("دار الرحمة"));
}

// A password without a user is passed over silently: no message, no state, and the dialog stays.
TEST_F(LoginTest, NoUserChosenDoesNothing) {
  frmLogin& f = OpenLogin();
  f.txtPassword.SetText(QStringLiteral("admin"));
  f.cmdLogin.Press();
  EXPECT_TRUE(answers->Empty());
  EXPECT_TRUE(f.IsLoaded());
  EXPECT_TRUE(CurrentUserID.isEmpty());
}

TEST_F(LoginTest, VersionIsComparedAsText) {
  struct Case {
    const char* stored;
    bool ends;
  };
  // Against the program's "7.06", a stored "10.0" does not end it, because "1" sorts before "7";
  // "7.1" does, because after "7." the "1" sorts after the "0".
  for (Case c : {Case{"7.06", false}, Case{"7.05", false}, Case{"10.0", false}, Case{"7.1", true},
                 Case{"8.0", true}}) {
    exec(QStringLiteral("update tblUsers set AppVerision=N'%1' where User_ID=1").arg(QString::fromLatin1(c.stored)));
    // Removes what an earlier round wrote; otherwise the check that an outdated program writes no
    // setting would find the old value.
    forms::DeleteSetting(QStringLiteral("Host Name"));
    ended_ = 0;
    answers->Clear();
    OpenLogin();
    EXPECT_EQ(ended_, c.ends ? 1 : 0) << c.stored;
    if (c.ends) {
      ASSERT_EQ(answers->Messages().size(), 1u);
      EXPECT_TRUE(answers->Last().text.startsWith(QStringLiteral("عفوا هذة النسخة قديمة يرجى تحديث النسخة\r\n\r\n")));
      EXPECT_EQ(answers->Last().icon, 0);
      EXPECT_TRUE(forms::GetSetting(QStringLiteral("Host Name"), QStringLiteral("Host Name")).isEmpty());
    } else {
      EXPECT_TRUE(answers->Empty());
      EXPECT_EQ(forms::GetSetting(QStringLiteral("Host Name"), QStringLiteral("Host Name")), "localhost");
      EXPECT_EQ(forms::GetSetting(QStringLiteral("Login"), QStringLiteral("Login")), "fenvaro");
      EXPECT_FALSE(forms::GetSetting(QStringLiteral("AppPath"), QStringLiteral("AppPath")).isEmpty());
    }
    // The version is compared while the dialog loads, so it must be gone before the next round
    // loads it again.
    forms::Form::UnloadAll();
  }
}

// With no user row there is no stored version to compare: the program goes on, and the homes are
// still listed.
TEST_F(LoginTest, EmptyUsersTableWritesNoSettingsAndOffersNoUser) {
  exec(QStringLiteral("delete from tblUsers"));
  frmLogin& f = OpenLogin();
  EXPECT_EQ(ended_, 0);
  EXPECT_TRUE(forms::GetSetting(QStringLiteral("Host Name"), QStringLiteral("Host Name")).isEmpty());
  f.dcHomeNames.SetBoundText(QStringLiteral("1"));
  EXPECT_TRUE(ComboKeys(f.dcUserNames).isEmpty());
  EXPECT_TRUE(ComboKeys(f.dcHomeNames).size() == 4);
}

TEST_F(LoginTest, CancelEndsTheProgram) {
  frmLogin& f = OpenLogin();
  f.cmdCancel.Press();
  EXPECT_EQ(ended_, 1);
}

// Windows the previous user left open: a screen inside the main window and one of its own.
class frmLeftOpen : public forms::Form {
 public:
  frmLeftOpen() : forms::Form(QStringLiteral("frmLeftOpen")) {}
};
class frmLeftOpenOutside : public forms::Form {
 public:
  frmLeftOpenOutside() : forms::Form(QStringLiteral("frmLeftOpenOutside"), forms::FormStyle::TopLevel) {}
};

// A window entering a record, half typed: its state box says "N" and its note changed.
class frmHalfTyped : public forms::Form {
 public:
  explicit frmHalfTyped(const QString& name) : forms::Form(name) {
    Arrange("txtNote");
    TxtModFlag.SetVisible(false);
  }
  // The order matters: the flag is set and the state marked as unchanged first, so that the note
  // typed afterwards is what counts as unsaved work.
  void Start() {
    Show();
    TxtModFlag.SetText(QStringLiteral("N"));
    unsaved.MarkUnchanged();
    txtNote.SetText(QStringLiteral("3,000"));
  }
  forms::TextBox TxtModFlag{*this, "TxtModFlag"};
  forms::TextBox txtNote{*this, "txtNote"};
  // One counter for both derived windows, so a test sees the total of saves and has to reset it
  // itself.
  static inline int saves = 0;
  // Declared after the boxes, since members are built in that order and this one is handed
  // TxtModFlag. Its callback stands in for a save: it counts and sets the flag back to "R".
  UnsavedWork unsaved{*this, TxtModFlag, [this] {
                        ++saves;
                        TxtModFlag.SetText(QStringLiteral("R"));
                      }};
};
// Two types of the same window, because Instance and Find go by type and the test needs both open
// at once.
class frmFirstHalfTyped : public frmHalfTyped {
 public:
  frmFirstHalfTyped() : frmHalfTyped(QStringLiteral("frmFirstHalfTyped")) {}
};
class frmSecondHalfTyped : public frmHalfTyped {
 public:
  frmSecondHalfTyped() : frmHalfTyped(QStringLiteral("frmSecondHalfTyped")) {}
};

class ReLoginTest : public LoginTest {
 protected:
  // Leaves user 1 logged in at home 1 with account 050101, so a takeover by home 2 shows as
  // 050201. A failed ASSERT here keeps the test body from running.
  void SetUp() override {
    LoginTest::SetUp();
    frmLogin& f = OpenLogin();
    Attempt(f, 1, 1, QStringLiteral("admin"));
    ASSERT_EQ(CurrentUserID, "1");
    ASSERT_EQ(CurrentDepAccMsrofID, "050101");
  }
  frmReLogin& OpenReLogin() {
    frmReLogin& f = forms::Form::Instance<frmReLogin>();
    f.Load();
    return f;
  }
};

// State and main window must both change: the account moves from 050101 to 050201, and the label
// shows the new user's name.
TEST_F(ReLoginTest, AnotherUserTakesOverWithHerHomesExpenseAccount) {
  frmReLogin& f = OpenReLogin();
  f.DCDepartment.SetBoundText(QStringLiteral("2"));
  f.dcUserNames.SetBoundText(QStringLiteral("2"));
  f.txtPassword.SetText(QStringLiteral("1234"));
  f.cmdLogin.Press();
  EXPECT_EQ(CurrentUserID, "2");
  EXPECT_EQ(CurrentDepID, "2");
  EXPECT_EQ(CurrentDepName, QStringLiteral("دار الامل"));
  EXPECT_EQ(CurrentDepAccMsrofID, "050201");
  EXPECT_EQ(forms::Form::Find<mdiMain>()->lblUserName.Caption(), QStringLiteral("سعاد ابراهيم"));
}

TEST_F(ReLoginTest, EveryWindowOfThePreviousUserClosesBeforeTheDialogShows) {
  forms::Form::Open<frmLeftOpen>();
  forms::Form::Open<frmLeftOpenOutside>();
  QStringList openWhenAsked;
  // Registered before the click, because the dialog is modal and is answered while Click is still
  // running. The handler notes the open windows first and then logs in as the user would.
  answers->OnModal([&](forms::Form& dialog) {
    for (forms::Form* f : forms::Form::OpenForms()) openWhenAsked << f->Name();
    auto& relogin = dynamic_cast<frmReLogin&>(dialog);
    relogin.DCDepartment.SetBoundText(QStringLiteral("2"));
    relogin.dcUserNames.SetBoundText(QStringLiteral("2"));
    relogin.txtPassword.SetText(QStringLiteral("1234"));
    relogin.cmdLogin.Press();
  });
  forms::Form::Instance<mdiMain>().Menu(QStringLiteral("mnuSignOut"))->Click();
  // Taken at the moment the dialog asks, this shows that the old windows were gone before the
  // login and not merely after it.
  EXPECT_EQ(openWhenAsked, (QStringList{QStringLiteral("mdiMain"), QStringLiteral("frmReLogin")}));
  EXPECT_EQ(CurrentUserID, "2");
  EXPECT_EQ(forms::Form::Find<frmLeftOpen>(), nullptr);
  EXPECT_EQ(forms::Form::Find<frmLeftOpenOutside>(), nullptr);
  ASSERT_NE(forms::Form::Find<mdiMain>(), nullptr);
  EXPECT_TRUE(forms::Form::Find<mdiMain>()->IsVisible());
}

TEST_F(ReLoginTest, HalfTypedWorkIsAskedForBeforeAnyWindowCloses) {
  // Two windows with unsaved work; the newer is asked first. Cancel on either keeps every
  // window and shows no login; "yes" saves, "no" drops, and then every window closes.
  struct Case {
    const char* how;
    // Answers in the order asked, newer window first. With "no" then "cancel", the newer window
    // must still be open afterwards, so closing has to wait until the last question is answered.
    std::vector<forms::MsgBoxResult> answers;
    bool closed;
    int saves;
  } const cases[] = {
      {"cancel on the newer", {forms::vbCancel}, false, 0},
      {"cancel on the older", {forms::vbNo, forms::vbCancel}, false, 0},
      {"no to both", {forms::vbNo, forms::vbNo}, true, 0},
      {"yes to the newer, no to the older", {forms::vbYes, forms::vbNo}, true, 1},
  };
  for (const Case& c : cases) {
    auto& older = forms::Form::Instance<frmFirstHalfTyped>();
    older.Start();
    auto& newer = forms::Form::Instance<frmSecondHalfTyped>();
    newer.Start();
    answers->Clear();
    frmHalfTyped::saves = 0;
    for (forms::MsgBoxResult a : c.answers) answers->Answer(a);
    // Login dialogs are counted as a difference from here, so those of earlier rounds do not
    // matter.
    const int modals = static_cast<int>(answers->ModalsShown().size());
    forms::Form::Instance<mdiMain>().Menu(QStringLiteral("mnuSignOut"))->Click();
    // As many questions as answers: after "cancel" on the newer window, the older one is not asked
    // about.
    ASSERT_EQ(answers->Messages().size(), c.answers.size()) << c.how;
    for (const auto& m : answers->Messages()) EXPECT_EQ(m.text, QStringLiteral("هل تريد حفظ التغييرات؟")) << c.how;
    EXPECT_EQ(forms::Form::Find<frmFirstHalfTyped>() == nullptr, c.closed) << c.how;
    EXPECT_EQ(forms::Form::Find<frmSecondHalfTyped>() == nullptr, c.closed) << c.how;
    EXPECT_EQ(static_cast<int>(answers->ModalsShown().size()) - modals, c.closed ? 1 : 0) << c.how;
    EXPECT_EQ(frmHalfTyped::saves, c.saves) << c.how;
    if (!c.closed) {
      EXPECT_EQ(newer.txtNote.Text(), QStringLiteral("3,000")) << c.how;
      EXPECT_EQ(older.txtNote.Text(), QStringLiteral("3,000")) << c.how;
      // The windows are still in entry after a cancel. Setting the flag to "R" ends that, so
      // Unload closes them without another question.
      newer.TxtModFlag.SetText(QStringLiteral("R"));
      older.TxtModFlag.SetText(QStringLiteral("R"));
      newer.Unload();
      older.Unload();
    }
    QCoreApplication::processEvents();  // the closed windows go before the next round opens them anew
  }
}

// User 1's state must survive a wrong password for user 2 untouched: the new values may be written
// only after the password has matched.
TEST_F(ReLoginTest, FailedAttemptKeepsTheRunningUser) {
  frmReLogin& f = OpenReLogin();
  f.DCDepartment.SetBoundText(QStringLiteral("2"));
  f.dcUserNames.SetBoundText(QStringLiteral("2"));
  f.txtPassword.SetText(QStringLiteral("wrong"));
  f.cmdLogin.Press();
  EXPECT_EQ(CurrentUserID, "1");
  EXPECT_EQ(CurrentDepID, "0");
  EXPECT_EQ(CurrentSecLevel, "1");
  EXPECT_TRUE(f.IsLoaded());
}

// Closing by the window's own control menu is refused by Unload returning false, and neither the
// user nor the connection changes.
TEST_F(ReLoginTest, TheWindowSystemCannotCloseIt) {
  frmReLogin& f = OpenReLogin();
  const QString before = CurrentUserID;
  EXPECT_FALSE(f.Unload(forms::vbFormControlMenu));
  EXPECT_NE(forms::Form::Find(QStringLiteral("frmReLogin")), nullptr);
  EXPECT_EQ(CurrentUserID, before);
  EXPECT_EQ(Conn.State(), ado::adStateOpen);
}

// Cancel here goes further than leaving the dialog: the main window goes too and the connection is
// closed, so the reference f is not to be used after the press.
TEST_F(ReLoginTest, CancelClosesEveryWindowAndTheConnection) {
  frmReLogin& f = OpenReLogin();
  f.cmdCancel.Press();
  EXPECT_TRUE(forms::Form::OpenForms().empty());
  EXPECT_EQ(Conn.State(), ado::adStateClosed);
}

}  // namespace
