// Adding users, changing passwords, deleting users, and setting their rights.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "ComboHelpers.h"
#include "CoreFixture.h"
#include <QFontMetrics>
#include <QApplication>
#include <QTest>
#include <QWidget>

#include "FrmUserRoles.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ModUserPermsion.h"
#include "forms/FlexGrid.h"
#include "forms/Keyboard.h"
#include "frmAddNewUser.h"
#include "db/passwords.h"

using namespace fenvaro::core;
using fenvaro::core::testing::CoreFixture;

namespace {

const QString kMissing = QStringLiteral("يجب ادخال البيانات الناقصة");

// The stored password of a user is a salted hash of `typed`, and not the text itself. A hash's
// salt and digest are random text, which may hold the typed characters anywhere: only the
// hashing function itself tells whether the row keeps the password, and that another does not
// pass for it.
::testing::AssertionResult KeepsHashOf(const QString& stored, const QString& typed) {
  // Blanks are trimmed from both sides, so a password stored as typed but with its blanks added or
  // cut is still caught. This check comes first to give such a row its own failure message.
  if (stored == typed || stored.trimmed() == typed.trimmed())
    return ::testing::AssertionFailure() << "the typed password is stored: " << stored.toStdString();
  // Asked before passwordMatches, so that the failure tells a text that is no hash apart from a
  // hash of something else.
  if (!db::isPasswordHash(stored)) return ::testing::AssertionFailure() << stored.toStdString() << " is no hash";
  if (!db::passwordMatches(stored, typed))
    return ::testing::AssertionFailure() << stored.toStdString() << " is no hash of " << typed.toStdString();
  // A match alone would also come from a check that accepts anything or compares only the
  // beginning. For the typed 99, the stored value must accept 99 and refuse 99x.
  if (db::passwordMatches(stored, typed + QLatin1Char('x')))
    return ::testing::AssertionFailure() << stored.toStdString() << " takes another password for " << typed.toStdString();
  return ::testing::AssertionSuccess();
}

// Drives the screen that adds a user. Filled leaves it ready to save, so a test changes just the
// field it is about and presses the button; the outcome is read from the recorded messages and
// straight from the tables.
class AddUserTest : public CoreFixture {
 protected:
  // Set in the constructor because gtest runs it before SetUp. The base fixture passes the flag
  // on, negated, as asServerSetsUp when it starts from a prepared database, so a later change
  // would not affect a copy already made.
  AddUserTest() { programChecksPasswords = true; }
  // Loads the form without showing it, unlike the base fixture's open; the tests then work its
  // controls directly. Log in first, since the logged-in user decides which department the form
  // offers.
  frmAddNewUser& Open() {
    frmAddNewUser& f = forms::Form::Instance<frmAddNewUser>();
    f.Load();
    return f;
  }
  // Department 3, its employee 5, with the defaults the employee brings.
  frmAddNewUser& Filled() {
    // The employee picked here has no user yet: the demo's manager of her home goes.
    exec(QStringLiteral("delete from tblJunkUsersScreens where User_ID=6"));
    // The user's row goes after the rights rows that carry its User_ID, so no right is left naming
    // a user who is gone.
    exec(QStringLiteral("delete from tblUsers where User_ID=6"));
    LoginAs(1, "1", "1");
    frmAddNewUser& f = Open();
    // The department comes before the employee because it decides which employees the second list
    // holds. Choosing the employee then fills in the name, password and level, so a test that
    // wants other values must set them after this.
    f.DCDep.SetBoundText(QStringLiteral("3"));
    f.DCEmp.SetBoundText(QStringLiteral("5"));
    return f;
  }
  // The count stays text, since it is only compared with an earlier one to show that nothing was
  // added.
  QString Users() { return text(QStringLiteral("select count(*) from tblUsers")); }
};

TEST_F(AddUserTest, PickingAnEmployeeProposesNamePasswordAndLevel) {
  frmAddNewUser& f = Filled();
  EXPECT_EQ(f.txtUserName.Text(), QStringLiteral("هدى سالم"));
  EXPECT_EQ(f.txtPassword.Text(), "8296");
  EXPECT_EQ(f.txtPassword.PasswordChar(), "*") << "the password proposed is shown as a password box shows one";
  EXPECT_EQ(f.CmbAuth.Text(), QStringLiteral("مستخدم"));
  // The home's staff: its manager and employee, and one of each position the custody and
  // store screens list.
  EXPECT_EQ(Sorted(ComboKeys(f.DCEmp)), (QStringList{"21", "22", "23", "24", "25", "26", "5", "6"}));
}

TEST_F(AddUserTest, NewUserIsStoredWithAnEmptyRightsRowPerNamedScreen) {
  frmAddNewUser& f = Filled();
  // The name and the password both carry blanks outside; the checks below look for the trimmed
  // name and a hash of the trimmed password.
  f.txtUserName.SetText(QStringLiteral("  هدى  "));
  f.txtPassword.SetText(QStringLiteral(" 99 "));
  // The list counts from 0 while the stored level counts from 1 here: index 1 is saved as
  // Sec_Level 2.
  f.CmbAuth.SetListIndex(1);
  f.cmdAddUser.Press();
  EXPECT_EQ(answers->Last().text, QStringLiteral("تم اضافة مستخدم جديد"));
  EXPECT_EQ(answers->Last().icon, forms::vbInformation);
  const QString id = text(QStringLiteral("select User_ID from tblUsers where User_Name=N'هدى'"));
  // An assertion rather than an expectation, because the id is appended to the queries below; an
  // empty one would leave them ending in a bare "User_ID=".
  ASSERT_FALSE(id.isEmpty());
  EXPECT_TRUE(KeepsHashOf(text("select User_Password from tblUsers where User_ID=" + id), QStringLiteral("99")));
  EXPECT_EQ(text("select Sec_Level from tblUsers where User_ID=" + id), "2");
  EXPECT_EQ(text("select Dep_ID from tblUsers where User_ID=" + id), "3");
  EXPECT_EQ(text("select EmpID from tblUsers where User_ID=" + id), "5");
  // The expected number is counted from the screens table instead of being written down, so adding
  // a named screen does not break the test.
  EXPECT_EQ(text("select count(*) from tblJunkUsersScreens where User_ID=" + id),
            text("select count(*) from tblAppScreen where Screen_VBName is not null"));
  // Counts rows with at least one right granted. A flag left null is not equal to 1, so it passes
  // here just as a 0 does.
  EXPECT_EQ(text("select count(*) from tblJunkUsersScreens where User_ID=" + id +
                   " and (Log_IN=1 or NewRec=1 or EditRec=1 or DeleteRec=1 or PrintRec=1 or FindRec=1 or Auth_Dep=1)"),
            "0");
  EXPECT_TRUE(f.IsLoaded());  // the screen stays open
}

TEST_F(AddUserTest, ChecksComeInOrder) {
  frmAddNewUser& f = Filled();
  const QString before = Users();
  // No level, every other field empty: only the level message.
  f.CmbAuth.SetListIndex(-1);
  // Name and password are emptied too, so several checks would fail at once. The single message
  // expected below shows that the level is checked first and that the save stops there.
  f.txtUserName.SetText(QString());
  f.txtPassword.SetText(QString());
  f.cmdAddUser.Press();
  ASSERT_EQ(answers->Messages().size(), 1u);
  EXPECT_EQ(answers->Last().text, QStringLiteral("عفوا يرجى تحديد نوع الصلاحية"));
  EXPECT_EQ(answers->Last().icon, 0);
  // A level, but a name of blanks alone.
  f.CmbAuth.SetListIndex(2);
  f.txtUserName.SetText(QStringLiteral("   "));
  // The password is filled in so that the blank name is the only thing missing.
  f.txtPassword.SetText(QStringLiteral("1"));
  f.cmdAddUser.Press();
  EXPECT_EQ(answers->Last().text, kMissing);
  EXPECT_EQ(answers->Last().icon, forms::vbInformation);
  // A taken name, whatever blanks surround it or its letter case.
  exec(QStringLiteral("update tblUsers set User_Name=N'Suad ' where User_ID=2"));
  // The stored name is now "Suad " with a blank at its end, so "SUAD" differs from it in both case
  // and blanks and must still count as taken. The level and password set above stay valid, leaving
  // the name as the only fault.
  for (const char* taken : {" مدير النظام ", "SUAD", "suad  "}) {
    // Each round expects the same text, so without clearing, an answer from the round before could
    // pass for this one's.
    answers->Clear();
    f.txtUserName.SetText(QString::fromUtf8(taken));
    f.cmdAddUser.Press();
    EXPECT_EQ(answers->Last().text, QStringLiteral("اسم المستخدم موجود مسبقا")) << taken;
    EXPECT_EQ(answers->Last().icon, forms::vbCritical);
  }
  // Covers all the refused presses above together: none of them may have added a user.
  EXPECT_EQ(Users(), before);
}

TEST_F(AddUserTest, NameWithAnApostropheIsStoredAsTyped) {
  frmAddNewUser& f = Filled();
  // Were this text spliced into a statement, its second apostrophe would end the literal and the
  // rest would run as SQL. The query below doubles both apostrophes to look for the same
  // characters, and its success also shows that the table is still there.
  f.txtUserName.SetText(QStringLiteral("O'Neil'; drop table tblUsers; --"));
  f.cmdAddUser.Press();
  EXPECT_EQ(answers->Last().text, QStringLiteral("تم اضافة مستخدم جديد"));
  EXPECT_EQ(text(QStringLiteral("select count(*) from tblUsers where User_Name=N'O''Neil''; drop table tblUsers; --'")),
            "1");
}

TEST_F(AddUserTest, FailedInsertIsReportedAndLeavesNothingBehind) {
  frmAddNewUser& f = Filled();
  const QString before = Users();
  // The rights are counted as well, because saving a user also writes a row per named screen; a
  // refused user must leave none of those.
  const QString rights = text(QStringLiteral("select count(*) from tblJunkUsersScreens"));
  // Added after the form is filled, so only the save meets the refusal. The filled fields pass the
  // screen's own checks, which lets the save get as far as the insert.
  addRefusal(QStringLiteral("refuse"), QStringLiteral("tblUsers"), QStringLiteral("insert"), QStringLiteral("refused"));
  f.cmdAddUser.Press();
  EXPECT_EQ(answers->Last().text, QStringLiteral("لقد فشلت عملية الحفظ"));
  EXPECT_EQ(Users(), before);
  EXPECT_EQ(text(QStringLiteral("select count(*) from tblJunkUsersScreens")), rights);
}

// A save that waited in vain for another workstation's lock, or met a lost link, says which,
// with what was typed still on the screen; nothing is saved behind the user's back, and the
// next press (on a link opened again) saves.
TEST_F(AddUserTest, ABusyDatabaseOrALostLinkIsToldAndTheNextPressSaves) {
  frmAddNewUser& f = Filled();
  f.txtUserName.SetText(QStringLiteral("هدى الجديدة"));
  const QString before = Users();
  {
    // A second connection to the same database plays the other workstation. It lives in its own
    // block, so it is gone before the lost link is tried.
    ado::Connection holder;
    holder.Open(Conn.ConnectionString());
    holder.BeginTrans();
    // Setting the column to its own value takes the write lock without changing data. On SQLite an
    // open write transaction keeps other connections from writing to the file until it ends.
    holder.Execute(QStringLiteral("update tblDepartment set Dep_Name = Dep_Name where Dep_ID = 1"));
    // The press and the rollback run on one thread, so the holder can let go only after the press
    // returns. The limit makes the waiting save give up; without it the test could wait on itself.
    // It is put back to 0 afterwards so that the later presses do not run under it.
    Conn.setCommandTimeout(1);
    f.cmdAddUser.Press();
    holder.RollbackTrans();
    Conn.setCommandTimeout(0);
  }
  EXPECT_EQ(answers->Last().text, QStringLiteral("لم يتم الحفظ\rقاعدة البيانات مشغولة حاليا، يرجى المحاولة مرة أخرى"));
  EXPECT_EQ(answers->Last().icon, forms::vbCritical);
  EXPECT_EQ(f.txtUserName.Text(), QStringLiteral("هدى الجديدة"));
  EXPECT_EQ(Users(), before);

  answers->Clear();
  Conn.simulateLostConnection();
  f.cmdAddUser.Press();
  // Exactly one message: the lost link must not be followed by the screen's general failure text
  // as well.
  ASSERT_EQ(answers->Messages().size(), 1u);
  // The message's lines are parted by a carriage return. Only the first two are compared, so
  // whatever may follow them is left open.
  EXPECT_EQ(answers->Last().text.split(u'\r').mid(0, 2),
            (QStringList{QStringLiteral("لم يتم الحفظ"), QStringLiteral("تعذر الوصول إلى خادم قاعدة البيانات")}));
  EXPECT_EQ(f.txtUserName.Text(), QStringLiteral("هدى الجديدة"));
  EXPECT_EQ(Users(), before);

  // Nothing is typed again before this press, so it saves from what the failed ones left on the
  // screen.
  f.cmdAddUser.Press();
  EXPECT_EQ(answers->Last().text, QStringLiteral("تم اضافة مستخدم جديد"));
  EXPECT_EQ(text(QStringLiteral("select count(*) from tblUsers where User_Name=N'هدى الجديدة'")), "1");
  // A failure of another kind keeps the screen's own message.
  answers->Clear();
  // The form still holds the name just saved, so pressing again runs into the check for a taken
  // name.
  f.cmdAddUser.Press();
  EXPECT_EQ(answers->Last().text, QStringLiteral("اسم المستخدم موجود مسبقا"));
}

TEST_F(AddUserTest, WithoutTheDepartmentRightTheUsersOwnDepartmentIsFixed) {
  LoginAs(2, "2", "3");
  frmAddNewUser& f = Open();
  EXPECT_EQ(f.DCDep.BoundText(), "2");
  EXPECT_FALSE(f.DCDep.Enabled());
  // The list follows the fixed department: these are the staff of department 2, not those of
  // department 3 seen in the first test.
  EXPECT_EQ(Sorted(ComboKeys(f.DCEmp)), (QStringList{"15", "16", "17", "18", "19", "20", "3", "4"}));
  forms::Form::UnloadAll();
  // Lets events still queued by the unloading run before the screen is loaded anew.
  QCoreApplication::processEvents();
  // Changed while no form is loaded; the next load is the one that must find the right and leave
  // the department open.
  exec(QStringLiteral("update tblJunkUsersScreens set Auth_Dep=1 where User_ID=2 and ScreenID=98"));
  frmAddNewUser& g = Open();
  EXPECT_TRUE(g.DCDep.Enabled());
}

// Drives the screen that changes a password, both as a department's user, who must give the old
// one, and as user 1, who need not. The rows are read back to see that only a hash is kept.
class EditUserTest : public CoreFixture {
 protected:
  // Needed here because these tests read User_Password back and expect the program itself to
  // compare the old password.
  EditUserTest() { programChecksPasswords = true; }
  frmEditUser& Open() {
    frmEditUser& f = forms::Form::Instance<frmEditUser>();
    f.Load();
    return f;
  }
};

TEST_F(EditUserTest, DepartmentUserChangesOnlyHisOwnPasswordGivingTheOldOne) {
  LoginAs(2, "2", "3");
  frmEditUser& f = Open();
  EXPECT_EQ(f.dcUserName.BoundText(), "2");
  EXPECT_FALSE(f.DCDepartment.Enabled());
  EXPECT_FALSE(f.dcUserName.Enabled());
  EXPECT_TRUE(f.txtOldPassword.Text().isEmpty());  // only user 1 sees the stored one
  // The presses mend one fault at a time: first a wrong old password with a good new one, then the
  // right old one with a blank new one, then both good. Each message can thus come from one check
  // alone.
  f.txtOldPassword.SetText(QStringLiteral("4321"));
  f.txtNewPassword.SetText(QStringLiteral("5555"));
  f.cmdEditUser.Press();
  EXPECT_EQ(answers->Last().text, QStringLiteral("عفوا كلمة المرور القديمة غير صحيحة"));
  f.txtOldPassword.SetText(QStringLiteral("1234"));
  f.txtNewPassword.SetText(QStringLiteral("   "));
  f.cmdEditUser.Press();
  EXPECT_EQ(answers->Last().text, QStringLiteral("عفوا يرجى تحديد كلمة  المرور الجديدة"));
  // The blanks around it are cut before hashing: the row must match 5555.
  f.txtNewPassword.SetText(QStringLiteral(" 5555 "));
  f.cmdEditUser.Press();
  EXPECT_EQ(answers->Last().text, QStringLiteral("تم تعديل معلومات المستخدم"));
  EXPECT_EQ(answers->Last().caption, QStringLiteral("تمت العملية"));
  EXPECT_TRUE(KeepsHashOf(text(QStringLiteral("select User_Password from tblUsers where User_ID=2")), QStringLiteral("5555")));
  // A successful change closes this screen, whereas the one that adds users stays open.
  EXPECT_EQ(forms::Form::Find(QStringLiteral("frmEditUser")), nullptr);
}

TEST_F(EditUserTest, UserOneSetsANewPasswordWithoutTheOldOneAndSeesNone) {
  LoginAs(1, "0", "1");
  frmEditUser& f = Open();
  EXPECT_TRUE(f.DCDepartment.Enabled());
  f.cmdEditUser.Press();
  EXPECT_EQ(answers->Last().text, QStringLiteral("عفوا يرجى تحديد اسم المستخدم"));
  f.DCDepartment.SetBoundText(QStringLiteral("2"));
  // Put there before a user is chosen, so the empty box below shows that the choice clears it, and
  // not merely that it was never filled.
  f.txtOldPassword.SetText(QStringLiteral("left from before"));
  f.dcUserName.SetBoundText(QStringLiteral("2"));
  EXPECT_TRUE(f.txtOldPassword.Text().isEmpty());
  f.txtNewPassword.SetText(QStringLiteral("abc"));
  // The old password is still empty at this press and the change goes through, which the test
  // above does not allow to a department's user.
  f.cmdEditUser.Press();
  EXPECT_EQ(answers->Last().text, QStringLiteral("تم تعديل معلومات المستخدم"));
  EXPECT_TRUE(KeepsHashOf(text(QStringLiteral("select User_Password from tblUsers where User_ID=2")), QStringLiteral("abc")));
}

// A password kept as typed by an older file, or written around the program, is checked only
// once it is hashed: the old password's check hashes it first, and it still counts.
TEST_F(EditUserTest, OldPasswordStillKeptAsTypedIsHashedBeforeItIsChecked) {
  // Written straight to the table, past the program's hashing, so the row starts as plain text.
  exec(QStringLiteral("update tblUsers set User_Password=N'old one' where User_ID=2"));
  LoginAs(2, "2", "3");
  frmEditUser& f = Open();
  // One wrong guess differs only in letter case and the other is just the beginning of the
  // password, so neither a loose comparison nor a prefix match would pass.
  for (const char* wrong : {"OLD ONE", "old"}) {
    f.txtOldPassword.SetText(QString::fromUtf8(wrong));
    f.txtNewPassword.SetText(QStringLiteral("new"));
    f.cmdEditUser.Press();
    EXPECT_EQ(answers->Last().text, QStringLiteral("عفوا كلمة المرور القديمة غير صحيحة")) << wrong;
    // Even a refused attempt leaves the row hashed, and as a hash of the old password, not of the
    // new one typed. The second round therefore starts from a hash already.
    EXPECT_TRUE(KeepsHashOf(text(QStringLiteral("select User_Password from tblUsers where User_ID=2")), QStringLiteral("old one")));
  }
  f.txtOldPassword.SetText(QStringLiteral("old one"));
  // The new password still stands in its box from the loop, so only the old one had to be
  // corrected.
  f.cmdEditUser.Press();
  EXPECT_EQ(answers->Last().text, QStringLiteral("تم تعديل معلومات المستخدم"));
  EXPECT_TRUE(KeepsHashOf(text(QStringLiteral("select User_Password from tblUsers where User_ID=2")), QStringLiteral("new")));
}

// Drives the screen that deletes a user: a department is chosen, its users fill a plain list, and
// the one selected there is deleted. Users are found in that list by name, since its entries carry
// no id the tests could look up.
class DelUserTest : public CoreFixture {
 protected:
  // The place of a user's name in the screen's list; -1 when it is not there.
  static int IndexOf(const frmDelUser& f, const QString& name) {
    for (int i = 0; i < f.cmbUserName.ListCount(); ++i)
      if (f.cmbUserName.List(i) == name) return i;
    return -1;
  }
  // Logs in as user 1 each time, so a test that needs somebody else at work must log him in after
  // this call.
  frmDelUser& Open() {
    LoginAs(1, "1", "1");
    frmDelUser& f = forms::Form::Instance<frmDelUser>();
    f.Load();
    return f;
  }
};

TEST_F(DelUserTest, DeletedUserTakesHisRightsWithHim) {
  frmDelUser& f = Open();
  f.DCDepartment.SetBoundText(QStringLiteral("2"));
  f.DCDepartment.Click();
  ASSERT_EQ(f.cmbUserName.ListCount(), 2);  // the home's user and its manager
  // Chosen by name, so the test does not rest on which of the two comes first in the list.
  f.cmbUserName.SetListIndex(IndexOf(f, QStringLiteral("سعاد ابراهيم")));
  f.cmdDel.Press();
  EXPECT_EQ(answers->Last().text, QStringLiteral("تم حذف المستخدم"));
  EXPECT_EQ(text(QStringLiteral("select count(*) from tblUsers where User_ID=2")), "0");
  EXPECT_EQ(text(QStringLiteral("select count(*) from tblJunkUsersScreens where User_ID=2")), "0");
  // The list is not reloaded: deleting again finds nothing and says nothing.
  answers->Clear();
  f.cmdDel.Press();
  EXPECT_TRUE(answers->Empty());
}

TEST_F(DelUserTest, DepartmentWithoutUsersSaysSo) {
  frmDelUser& f = Open();
  // User 1 belongs to no department, so the main administration has no user of its own.
  f.DCDepartment.SetBoundText(QStringLiteral("1"));
  f.DCDepartment.Click();
  // With nobody to list, the box shows a notice where a name would stand. The press below must
  // answer with an error instead of taking that notice for a user.
  EXPECT_EQ(f.cmbUserName.Text(), QStringLiteral("لا توجد سجلات محفوظة مسبقا"));
  f.cmdDel.Press();
  EXPECT_EQ(answers->Last().text, QStringLiteral("لا توجد سجلات محفوظة مسبقا لكى تحذفها"));
  EXPECT_EQ(answers->Last().icon, forms::vbCritical);
}

TEST_F(DelUserTest, UserThatOtherRowsNameIsKept) {
  // Gives user 2 a row that refers to him through a foreign key, in a table made for this test
  // alone. The refusal thus comes from the database's own rule, not from a table the screen might
  // know by name.
  fixture().ExecuteScript(
      QStringLiteral("create table tblNotes (Note_ID integer primary key, User_ID integer references tblUsers (User_ID));"));
  exec(QStringLiteral("insert into tblNotes (User_ID) values (2)"));
  frmDelUser& f = Open();
  f.DCDepartment.SetBoundText(QStringLiteral("2"));
  f.DCDepartment.Click();
  f.cmbUserName.SetListIndex(0);
  f.cmdDel.Press();
  EXPECT_EQ(answers->Last().text, QStringLiteral("عفوا لا يجوز حذف هذا المستخدم لارتباطة بسجلات اخرى"));
  EXPECT_EQ(answers->Last().icon, 0);
  EXPECT_EQ(text(QStringLiteral("select count(*) from tblUsers where User_ID=2")), "1");
}

TEST_F(DelUserTest, TheBuiltInUserAndTheUserAtWorkAreKept) {
  // User 1 is both the built-in user and the one at work in the first case, so the message
  // expected there also shows which of the two reasons is given first.
  const struct {
    int loggedIn;
    const char* department;
    const char* message;
  } cases[] = {
      {1, "1", "عفوا لا يجوز حذف مدير النظام"},
      {2, "2", "عفوا لا يجوز حذف المستخدم الحالى"},
  };
  // User 1 is listed only where he belongs to a department.
  exec(QStringLiteral("update tblUsers set Dep_ID=1 where User_ID=1"));
  for (const auto& c : cases) {
    frmDelUser& f = Open();
    // Open has just logged in user 1, so the user at work is replaced after the form has loaded.
    // The second case passes only if the current user is looked up later than that.
    LoginAs(c.loggedIn, QString::fromLatin1(c.department), "1");
    f.DCDepartment.SetBoundText(QString::fromLatin1(c.department));
    f.DCDepartment.Click();
    f.cmbUserName.SetListIndex(IndexOf(f, text(QStringLiteral("select User_Name from tblUsers where User_ID=%1").arg(c.loggedIn))));
    // IndexOf answers -1 for a name not listed; stopping here keeps the press from being tried
    // with nobody selected.
    ASSERT_GE(f.cmbUserName.ListIndex(), 0);
    f.cmdDel.Press();
    EXPECT_EQ(answers->Last().text, QString::fromUtf8(c.message));
    EXPECT_EQ(text(QStringLiteral("select count(*) from tblUsers where User_ID=%1").arg(c.loggedIn)), "1");
  }
}

// Drives the grid of rights: one row per named screen, a column per right, and AllRoles for the
// whole row. Choosing a user fills it, the options and edits change it on the screen, and only
// saving writes to the table.
class RightsEditorTest : public CoreFixture {
 protected:
  FrmUserRoles& Open() {
    LoginAs(1, "1", "1");
    FrmUserRoles& f = forms::Form::Instance<FrmUserRoles>();
    f.Load();
    return f;
  }
  // Row 0 holds the headings, so the search starts at 1. It answers -1 for a screen not listed;
  // Cell passes the row on unchecked, so ask it only about listed screens.
  int RowOf(FrmUserRoles& f, int screen) {
    for (int r = 1; r < f.Grid.Rows(); ++r)
      if (f.Grid.TextMatrix(r, QStringLiteral("ScreenID")) == QString::number(screen)) return r;
    return -1;
  }
  QString Cell(FrmUserRoles& f, int screen, const char* key) {
    return f.Grid.TextMatrix(RowOf(f, screen), QString::fromLatin1(key));
  }
  // The department is set before the user, in the order the screen is worked by hand. Choosing the
  // user loads his stored rights into the grid and replaces what it showed.
  void Choose(FrmUserRoles& f, int dep, int user) {
    f.DCDepartment.SetBoundText(QString::number(dep));
    f.DCUsers.SetBoundText(QString::number(user));
  }
};

TEST_F(RightsEditorTest, GridListsTheNamedScreensInOrder) {
  // Done before the screen opens, so that loading finds one named screen fewer: 86 become 85, and
  // the heading row is added to those in the count below.
  exec(QStringLiteral("update tblAppScreen set Screen_VBName=null where ScreenID=45"));
  FrmUserRoles& f = Open();
  EXPECT_EQ(f.Grid.Rows(), 1 + 85);
  EXPECT_EQ(RowOf(f, 45), -1);
  EXPECT_EQ(f.Grid.TextMatrix(1, QStringLiteral("ScreenID")), "1");
  EXPECT_EQ(f.Grid.TextMatrix(0, QStringLiteral("AllRoles")), QStringLiteral("الكل "));
}

TEST_F(RightsEditorTest, EachScreensWholeNameFitsItsColumn) {
  FrmUserRoles& f = Open();
  // Measured in the grid's own font, the one the names are drawn in; another font would give
  // widths that say nothing about this column.
  const QFontMetrics metrics(f.Grid.widget()->font());
  const int col = f.Grid.ColIndex(QStringLiteral("ScreenName"));
  for (int r = 1; r < f.Grid.Rows(); ++r) {
    const QString name = f.Grid.TextMatrix(r, col);
    // The names come from the table, so a longer one added there later fails here instead of being
    // cut off on the screen.
    EXPECT_GT(f.Grid.ColWidth(col), metrics.horizontalAdvance(name)) << name.toStdString();
  }
}

TEST_F(RightsEditorTest, ChoosingAUserShowsHisStoredRights) {
  FrmUserRoles& f = Open();
  Choose(f, 2, 2);
  EXPECT_EQ(Cell(f, 21, "LogIN"), "True");
  EXPECT_EQ(Cell(f, 21, "DeleteRec"), "False");
  EXPECT_EQ(Cell(f, 21, "AllRoles"), "False");
  EXPECT_EQ(Cell(f, 44, "LogIN"), "False");
  // Written behind the open form's back: the grid goes on showing the former rights until the user
  // is clicked below.
  exec(QStringLiteral("update tblJunkUsersScreens set Log_IN=1,NewRec=1,EditRec=1,DeleteRec=1,PrintRec=1,FindRec=1,"
                      "Auth_Dep=1 where User_ID=2 and ScreenID=5"));
  // A right stored as null must be shown as not granted, like a 0.
  exec(QStringLiteral("update tblJunkUsersScreens set NewRec=null where User_ID=2 and ScreenID=21"));
  exec(QStringLiteral("insert into tblUsers (User_Name, User_Password, Sec_Level, Dep_ID) values (N'جديد', N'1', 3, 2)"));
  const QString fresh = text(QStringLiteral("select User_ID from tblUsers where User_Name=N'جديد'"));
  f.DCUsers.Click();  // a click on the chosen user shows his rights again
  // AllRoles is not among the flags written above. It is worked out while the rights are loaded,
  // and is ticked because all seven of the row's rights are 1.
  EXPECT_EQ(Cell(f, 5, "AllRoles"), "True");
  EXPECT_EQ(Cell(f, 21, "NewRec"), "False");
  // Another user chosen (by typing or by a click) shows his rights, not the last ones.
  f.DCUsers.SetBoundText(fresh);
  // The new user has no rights rows at all. Screen 5, where the former user had everything, must
  // therefore be emptied and not merely left as it was.
  EXPECT_EQ(Cell(f, 5, "LogIN"), "False");
  EXPECT_EQ(Cell(f, 5, "AllRoles"), "False");
}

TEST_F(RightsEditorTest, AllAndClearAndTheAllColumn) {
  FrmUserRoles& f = Open();
  Choose(f, 2, 2);
  f.OpAllPrem.SetValue(true);
  for (int r = 1; r < f.Grid.Rows(); ++r)
    for (const char* k : {"LogIN", "NewRec", "EditRec", "DeleteRec", "PrintRec", "FindRec", "Auth_Dep", "AllRoles"})
      ASSERT_EQ(f.Grid.TextMatrix(r, QString::fromLatin1(k)), "True");
  f.OpClrPrem.SetValue(true);
  // Clearing is a single act, not a lasting state: once done, the mark moves to the custom option,
  // ready for ticking rights one by one.
  EXPECT_TRUE(f.OpCust.Value());
  EXPECT_EQ(Cell(f, 21, "LogIN"), "False");
  EXPECT_EQ(Cell(f, 21, "AllRoles"), "False");
  const int row = RowOf(f, 21);
  f.Grid.SetTextMatrix(row, QStringLiteral("AllRoles"), QStringLiteral("True"));
  // Setting a cell's text is not an edit by the user, so the handler is called here as after one.
  // Ticking AllRoles makes it tick the rest of the row.
  f.Grid_AfterEdit(row, f.Grid.ColIndex(QStringLiteral("AllRoles")));
  EXPECT_EQ(Cell(f, 21, "Auth_Dep"), "True");
  f.Grid.SetTextMatrix(row, QStringLiteral("FindRec"), QStringLiteral("False"));
  f.Grid_AfterEdit(row, f.Grid.ColIndex(QStringLiteral("FindRec")));
  EXPECT_EQ(Cell(f, 21, "AllRoles"), "True");  // not recomputed
}

TEST_F(RightsEditorTest, SaveRewritesTheUsersRightsAsAWhole) {
  exec(QStringLiteral("update tblAppScreen set Screen_VBName=null where ScreenID=45"));
  FrmUserRoles& f = Open();
  Choose(f, 2, 2);
  f.OpClrPrem.SetValue(true);
  // With everything else cleared, this is the only tick in the grid, so screens 44 and 21 below
  // show a right granted and a right taken away by the same save.
  f.Grid.SetTextMatrix(RowOf(f, 44), QStringLiteral("LogIN"), QStringLiteral("True"));
  f.btnSave.Press();
  EXPECT_EQ(answers->Last().text, QStringLiteral("لقد تمت عملية الحفظ بنجاح"));
  // User 2 had a row for each of the 86 screens. The save replaces them with the grid's 85, so the
  // former row of screen 45, no longer listed, goes too.
  EXPECT_EQ(text(QStringLiteral("select count(*) from tblJunkUsersScreens where User_ID=2")), "85");
  EXPECT_EQ(text(QStringLiteral("select count(*) from tblJunkUsersScreens where User_ID=2 and ScreenID=45")), "0");
  EXPECT_EQ(text(QStringLiteral("select Log_IN from tblJunkUsersScreens where User_ID=2 and ScreenID=44")), "True");
  EXPECT_EQ(text(QStringLiteral("select Log_IN from tblJunkUsersScreens where User_ID=2 and ScreenID=21")), "False");
}

TEST_F(RightsEditorTest, FailureOnAnyRowKeepsTheFormerRights) {
  FrmUserRoles& f = Open();
  Choose(f, 2, 2);
  f.OpAllPrem.SetValue(true);
  // Only the row of screen 60 is refused, so the save fails among the inserts and not at its
  // start. What it had already removed and written must then be undone.
  addRefusal(QStringLiteral("refuse"), QStringLiteral("tblJunkUsersScreens"), QStringLiteral("insert"), QStringLiteral("refused"),
             QStringLiteral("new.ScreenID=60"));
  f.btnSave.Press();
  EXPECT_EQ(answers->Last().text, QStringLiteral("عفوا لقد فشلت عملية الحفظ"));
  // Every right was ticked before the save, so a row that had got through would raise this number
  // above the four the user began with.
  EXPECT_EQ(text(QStringLiteral("select count(*) from tblJunkUsersScreens where User_ID=2 and Log_IN=1")), "4");
  EXPECT_EQ(text(QStringLiteral("select count(*) from tblJunkUsersScreens where User_ID=2")), "86");
}

// The arrows walk the options without choosing them: passing "إلغاء كل الصلاحيات" on the way
// to "كل الصلاحيات" clears no right, and Alt+ح then stores the user's rights as shown. Space
// chooses the option the keyboard is on, and only that option acts.
TEST_F(RightsEditorTest, ArrowsOverTheOptionsChangeNoRightUntilSpaceChoosesOne) {
  using forms::keyboard::PressFocused;
  FrmUserRoles& f = Open();
  f.Show();
  f.Window()->activateWindow();
  // Key presses go to the focused widget, and Qt gives focus only within an active window, so the
  // test cannot go on before this one is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  Choose(f, 2, 2);
  const QString granted = QStringLiteral("select count(*) from tblJunkUsersScreens where User_ID=2 and Log_IN=1");
  const QString before = text(granted);
  ASSERT_EQ(Cell(f, 21, "LogIN"), "True");
  ASSERT_TRUE(f.OpCust.Value());
  const auto onOption = [](forms::OptionButton& o) { return QApplication::focusWidget() == o.widget(); };
  // Tells whether the whole grid, the AllRoles column included, shows one value. A single changed
  // cell is enough to make it false.
  const auto all = [&](const char* value) {
    for (int r = 1; r < f.Grid.Rows(); ++r)
      for (const char* k : {"LogIN", "NewRec", "EditRec", "DeleteRec", "PrintRec", "FindRec", "Auth_Dep", "AllRoles"})
        if (f.Grid.TextMatrix(r, QString::fromLatin1(k)) != QLatin1String(value)) return false;
    return true;
  };

  // From the user's name Tab reaches the group on its chosen option, "مخصص".
  f.DCUsers.SetFocus();
  PressFocused(Qt::Key_Tab);
  ASSERT_TRUE(onOption(f.OpCust));
  PressFocused(Qt::Key_Right);
  EXPECT_TRUE(onOption(f.OpClrPrem));
  PressFocused(Qt::Key_Right);
  EXPECT_TRUE(onOption(f.OpAllPrem));
  EXPECT_TRUE(f.OpCust.Value()) << "the mark stays on the chosen option";
  EXPECT_EQ(Cell(f, 21, "LogIN"), "True") << "passing over the clear cleared nothing";
  EXPECT_EQ(Cell(f, 5, "NewRec"), "True");
  // 0x062D is the code point of the letter ح, given as a number because Qt names no key for Arabic
  // letters.
  PressFocused(0x062D, Qt::AltModifier, QStringLiteral("ح"));
  EXPECT_EQ(answers->Last().text, QStringLiteral("لقد تمت عملية الحفظ بنجاح"));
  EXPECT_EQ(text(granted), before) << "her rights stored as shown";

  // Space chooses "كل الصلاحيات"; Left passes back over the clear and Right again leaves
  // every tick; Space on the clear clears, the mark then on "مخصص".
  f.OpAllPrem.SetFocus();
  PressFocused(Qt::Key_Space);
  EXPECT_TRUE(f.OpAllPrem.Value());
  EXPECT_TRUE(all("True"));
  PressFocused(Qt::Key_Left);
  EXPECT_TRUE(onOption(f.OpClrPrem));
  PressFocused(Qt::Key_Left);
  EXPECT_TRUE(onOption(f.OpCust));
  EXPECT_TRUE(f.OpAllPrem.Value());
  EXPECT_TRUE(all("True"));
  // The focus was on the custom option, so Right moves to the clear, and Space then acts on that
  // one although the mark was still on the option granting all.
  PressFocused(Qt::Key_Right);
  PressFocused(Qt::Key_Space);
  EXPECT_TRUE(all("False"));
  EXPECT_TRUE(f.OpCust.Value());
  f.Unload();
}

TEST_F(RightsEditorTest, SaveWithoutAUserChangesNothing) {
  // Counted over all users, unlike the tests above: with nobody chosen, a stray write could land
  // on anyone.
  const QString granted = QStringLiteral("select count(*) from tblJunkUsersScreens where Log_IN=1");
  const QString before = text(granted);
  FrmUserRoles& f = Open();
  // Ticks everything first, so a save that went through would have rights to write and would show
  // in the count.
  f.OpAllPrem.SetValue(true);
  f.btnSave.Press();
  EXPECT_EQ(answers->Last().text, QStringLiteral("عفوا يرجى تحديد اسم المستخدم"));
  EXPECT_EQ(text(granted), before);
}

}  // namespace
