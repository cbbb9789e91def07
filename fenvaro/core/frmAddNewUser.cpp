/*
 * Runs the three user account dialogs over tblUsers: adding a user, changing a password and
 * deleting a user. In each, the department chosen decides which people the second list offers, and
 * the button's handler checks the input, then the connection, and only then writes. A new password
 * is turned into its stored form by PasswordToStore before it goes into a row. The handlers lean
 * on the login's CurrentUserID and CurrentDepID to decide what the user at work may choose, so the
 * dialogs need a finished login.
 */
#include "frmAddNewUser.h"

#include "LookupCombo.h"
#include "ModFormUtils.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ModUserPermsion.h"
#include "Program.h"
#include "UserPasswords.h"
#include "ado/command.h"
#include "ado/quote.h"
#include "ado/recordset.h"
#include "forms/MsgBox.h"
#include "vb/functions.h"

namespace fenvaro::core {

namespace {

constexpr int kRtlAddNewUser = forms::vbMsgBoxRtlReading | forms::vbMsgBoxRight;
const QString kDone = QStringLiteral("تمت العملية");
const QString kNoSavedRecords = QStringLiteral("لا توجد سجلات محفوظة مسبقا");
constexpr int kUsersScreenAdd = 98;
constexpr int kFieldKindPassword = 7;


// The key of the chosen row as a number. Val gives 0 for a text that does not begin with a number,
// so a combo with nothing chosen reads as 0. The queries below join this number to their text,
// never the combo's own text.
long long NumberOf(const forms::DataCombo& combo) { return static_cast<long long>(vb::Val(combo.BoundText())); }

// Replaces the key in place through the reference, which is how a KeyPress handler changes or
// drops a character. The user name box shares this filter with the password boxes.
void FilterKey(int& KeyAscii) { KeyAscii = KeyFilter(kFieldKindPassword, KeyAscii); }

}  // namespace

// ---------------------------------------------------------------- add a user

frmAddNewUser::frmAddNewUser() : forms::Form(QStringLiteral("frmAddNewUser"), forms::FormStyle::TopLevel) {
  SetCaption(QStringLiteral("اضافة مستخدم جديد"));
  Label1.SetCaption(QStringLiteral("الادارة التابع لها"));
  Label2.SetCaption(QStringLiteral("أسم الموظف"));
  Label3.SetCaption(QStringLiteral("اسم المستخدم :"));
  Label4.SetCaption(QStringLiteral("كلمة السر :"));
  Label5.SetCaption(QStringLiteral("الصلاحية"));
  cmdAddDept.SetCaption(QStringLiteral("..."));
  cmdEmp.SetCaption(QStringLiteral("..."));
  cmdAddUser.SetCaption(QStringLiteral("اضافة"));
  cmdCancel.SetCaption(QStringLiteral("الغاء الأمر"));
  // The order of these items is data: the position plus one is stored as Sec_Level, so the first
  // is level 1 and the third level 3. Moving or inserting an item changes what new rows mean.
  CmbAuth.AddItem(QStringLiteral("مدير عام"));
  CmbAuth.AddItem(QStringLiteral("مدير داخلى"));
  CmbAuth.AddItem(QStringLiteral("مستخدم"));
  Arrange(R"(Label1 DCDep cmdAddDept
             Label2 DCEmp cmdEmp
             Label3 txtUserName:2
             Label4 txtPassword:2
             Label5 CmbAuth:2
             > cmdAddUser cmdCancel)");
  // Change and Click lead to the same handler, here and for the employee below, so a handler may
  // run more than once for one choice and must bear being repeated.
  DCDep.Change += [this] { DCDep_Change(); };
  DCDep.Click += [this] { DCDep_Change(); };
  DCEmp.Change += [this] { DCEmp_Change(); };
  DCEmp.Click += [this] { DCEmp_Change(); };
  cmdAddDept.Click += [this] { cmdAddDept_Click(); };
  cmdEmp.Click += [this] { cmdEmp_Click(); };
  cmdAddUser.Click += [this] { cmdAddUser_Click(); };
  cmdCancel.Click += [this] { cmdCancel_Click(); };
  txtUserName.KeyPress += FilterKey;
  txtPassword.KeyPress += FilterKey;
  txtPassword.SetPasswordChar(QStringLiteral("*"));
}

void frmAddNewUser::Form_Load() {
  try {
    // The departments are filled first, since the key set below can only be matched to a row
    // already in the list.
    FillDataCombo(DCDep, QStringLiteral("select Dep_ID,Dep_Name from tblDepartment "), false, Conn);
    // Without the right to work on any department, a user adds users of his own only.
    if (!CheckPermission(PermissionKind::AuthDep, kUsersScreenAdd, true)) {
      DCDep.SetBoundText(CurrentDepID);
      DCDep.SetEnabled(false);
      // Called directly, so that the employees of the fixed department are listed without relying
      // on SetBoundText to raise Change.
      DCDep_Change();
    }
    depTypeAhead_.SetClient(DCDep);
  } catch (...) {
  }
}

void frmAddNewUser::DCDep_Change() {
  try {
    FillDataCombo(DCEmp, QStringLiteral("select Emp_ID,Emp_Name from tblEmployees where Dep_ID=") +
                             QString::number(NumberOf(DCDep)),
                  false, Conn);
    // Each refill gets a new type-ahead helper, and the assignment destroys the one before it.
    // When the fill throws, this is not reached and the earlier helper stays.
    empTypeAhead_ = std::make_unique<AutoComplete>();
    empTypeAhead_->SetClient(DCEmp);
  } catch (...) {
  }
}

// Choosing an employee overwrites what the fields below held, so anything typed there earlier is
// lost. The employee's name is proposed as the user name, and index 2, the third item, is stored
// as level 3.
void frmAddNewUser::DCEmp_Change() {
  txtUserName.SetText(DCEmp.Text());
  txtPassword.SetText(QStringLiteral("8296"));
  CmbAuth.SetListIndex(2);
}

void frmAddNewUser::cmdAddDept_Click() { CheckPermission(PermissionKind::LogIn, 3, false); }

void frmAddNewUser::cmdEmp_Click() { CheckPermission(PermissionKind::LogIn, 4, false); }

// Goes from the cheapest check to the write: the level, the missing fields, the name already
// taken, the connection, the password's stored form, then the transaction. Each refusal returns
// before anything of the new user is written.
void frmAddNewUser::cmdAddUser_Click() {
  if (CmbAuth.Text().isEmpty()) {
    forms::MsgBox(QStringLiteral("عفوا يرجى تحديد نوع الصلاحية"), forms::vbOKOnly | kRtlAddNewUser);
    CmbAuth.SetFocus();
    return;
  }
  // The trimmed values are the ones compared, hashed and stored, not the boxes' texts. The
  // password change below trims the old and the new password in the same way.
  const QString userName = vb::Trim(txtUserName.Text());
  const QString password = vb::Trim(txtPassword.Text());
  // A name or a password of blanks alone is as missing as an empty one.
  if (DCEmp.Text().isEmpty() || DCDep.Text().isEmpty() || password.isEmpty() || userName.isEmpty()) {
    forms::MsgBox(QStringLiteral("يجب ادخال البيانات الناقصة"), forms::vbInformation | kRtlAddNewUser);
    txtUserName.SetFocus();
    return;
  }

  if (ConnIsOpen()) {
    try {
      ado::Command cmd;
      cmd.ActiveConnection = Conn;
      cmd.CommandType = ado::adCmdText;
      // Names compare as the database keeps them apart: letter case and blanks around them
      // do not make another name.
      cmd.CommandText = QStringLiteral("Select count(*) from tblUsers where upper(ltrim(rtrim(User_Name))) = upper(") +
                        ado::sqlText(userName) + QStringLiteral(")");
      ado::Recordset count = cmd.Execute();
      if (!count.Eof() && vb::Val(count.Fields(0).Value().toString()) > 0) {
        forms::MsgBox(QStringLiteral("اسم المستخدم موجود مسبقا"), forms::vbCritical | kRtlAddNewUser);
        return;
      }
    } catch (...) {
      // A name that cannot be checked is not taken as free.
      forms::MsgBox(QStringLiteral("لقد فشلت عملية الحفظ"), forms::vbCritical | kRtlAddNewUser);
      return;
    }
  } else if (ConnHoldsErrors()) {
    EndWithRestartMessage();
    return;
  }

  if (ConnStr.isEmpty()) {
    EndWithRestartMessage();
    return;
  }
  // A closed connection that holds no errors passes the name check above without a query and stops
  // here, without a message.
  if (!ConnIsOpen()) {
    if (ConnHoldsErrors()) EndWithRestartMessage();
    return;
  }

  // What the row keeps of the password, made before the write lock is taken.
  QString passwordHash;
  try {
    passwordHash = PasswordToStore(password);
  } catch (...) {
    forms::MsgBox(QStringLiteral("لقد فشلت عملية الحفظ"), forms::vbCritical | kRtlAddNewUser);
    return;
  }
  // The user and his first rights rows are stored together or not at all.
  try {
    Conn.BeginTrans();
    ado::Recordset rs;
    rs.Open(QStringLiteral("select * from tblUsers"), Conn, ado::adOpenKeyset, ado::adLockPessimistic);
    rs.AddNew();
    rs.Fields("User_Name").setValue(userName);
    rs.Fields("User_Password").setValue(passwordHash);
    // ListIndex counts from 0 and the stored levels from 1.
    rs.Fields("Sec_Level").setValue(CmbAuth.ListIndex() + 1);
    rs.Fields("Dep_ID").setValue(NumberOf(DCDep));
    rs.Fields("EmpID").setValue(NumberOf(DCEmp));
    rs.Update();
    // The code gives the row no user_id, so the key is read back after Update, once the row
    // exists; the rights procedure below needs it.
    const auto userId = static_cast<std::int16_t>(rs.Fields("user_id").Value().toLongLong());
    rs.Close();
    // Run inside the same transaction, so that a failure here takes the new user's row back as
    // well.
    Conn.Execute(QStringLiteral("exec AddPermision ") + QString::number(userId));
    Conn.CommitTrans();
  } catch (...) {
    RollBackQuietly();
    forms::MsgBox(QStringLiteral("لقد فشلت عملية الحفظ"), forms::vbCritical | kRtlAddNewUser);
    return;
  }
  // The dialog stays open with its fields as they are, ready for another user. Pressing the button
  // again unchanged is stopped by the name check.
  forms::MsgBox(QStringLiteral("تم اضافة مستخدم جديد"), forms::vbInformation | kRtlAddNewUser);
}

void frmAddNewUser::cmdCancel_Click() { Unload(); }

// ---------------------------------------------------------------- change a password

frmEditUser::frmEditUser() : forms::Form(QStringLiteral("frmEditUser"), forms::FormStyle::TopLevel) {
  SetCaption(QStringLiteral("تعديل المستخدم"));
  Label1.SetCaption(QStringLiteral("اسم الادارة"));
  Label2.SetCaption(QStringLiteral("اسم المستخدم :"));
  Label3.SetCaption(QStringLiteral("كلمة السر القديمة :"));
  Label4.SetCaption(QStringLiteral("كلمة السر الجديدة :"));
  txtNewPassword.SetPasswordChar(QStringLiteral("*"));
  cmdEditUser.SetCaption(QStringLiteral("حفظ"));
  cmdCancel.SetCaption(QStringLiteral("الغاء الأمر"));
  Arrange(R"(Label1 DCDepartment
             Label2 dcUserName
             Label3 txtOldPassword
             Label4 txtNewPassword
             > cmdEditUser cmdCancel)");
  DCDepartment.Change += [this] { DCDepartment_Change(); };
  DCDepartment.Click += [this] { DCDepartment_Change(); };
  dcUserName.Change += [this] { dcUserName_Change(); };
  dcUserName.Click += [this] { dcUserName_Change(); };
  cmdEditUser.Click += [this] { cmdEditUser_Click(); };
  cmdCancel.Click += [this] { cmdCancel_Click(); };
  txtOldPassword.KeyPress += FilterKey;
  txtNewPassword.KeyPress += FilterKey;
}

void frmEditUser::Form_Load() {
  try {
    FillDataCombo(DCDepartment, QStringLiteral("select Dep_Id,Dep_Name  from tblDepartment"), false, Conn);
    // A user of a department changes his own password only.
    if (vb::Val(CurrentDepID) > 0) {
      DCDepartment.SetBoundText(CurrentDepID);
      DCDepartment.SetEnabled(false);
      DCDepartment_Change();
      // The order matters: the user can be selected only after the call above has filled the list
      // with his department's users.
      dcUserName.SetBoundText(CurrentUserID);
      dcUserName.SetEnabled(false);
      dcUserName_Change();
    }
  } catch (...) {
  }
}

// Refills the users for the department shown; with no department chosen the query asks for
// department 0.
void frmEditUser::DCDepartment_Change() {
  try {
    FillDataCombo(dcUserName, QStringLiteral("select user_id,user_Name from tblusers where dep_iD=") +
                                  QString::number(NumberOf(DCDepartment)),
                  false, Conn);
  } catch (...) {
  }
}

// The table keeps no password as typed: user 1, who is not asked for the old one, sees an
// empty box, as everyone else does.
void frmEditUser::dcUserName_Change() {
  // For anyone else the box is left alone, so an old password already typed is not lost when the
  // choice changes.
  if (vb::Val(CurrentUserID) != kBuiltInUser) return;
  txtOldPassword.SetText(QString());
}

// Changes the password of the user chosen in the list. The old password is settled first, then the
// new one is checked for being empty, and the connection is tested just before the write.
void frmEditUser::cmdEditUser_Click() {
  const long long userId = NumberOf(dcUserName);
  if (userId == 0) {
    forms::MsgBox(QStringLiteral("عفوا يرجى تحديد اسم المستخدم"), forms::vbOKOnly | kRtlAddNewUser);
    dcUserName.SetFocus();
    return;
  }
  // The test is on the user at work, not on the user chosen: the built-in user goes straight to
  // the new password, whoever's it is.
  if (vb::Val(CurrentUserID) > kBuiltInUser) {
    bool oldMatches = false;
    try {
      // On a server the users' table keeps no password: the server itself is asked.
      oldMatches = OnServer() ? ServerPasswordMatches(userId, vb::Trim(txtOldPassword.Text()))
                              : UserPasswordMatches(userId, vb::Trim(txtOldPassword.Text()));
    } catch (...) {
      // An old password that cannot be checked is not taken as right.
      forms::MsgBox(QStringLiteral("لقد فشلت عملية الحفظ"), forms::vbCritical | kRtlAddNewUser);
      return;
    }
    if (!oldMatches) {
      forms::MsgBox(QStringLiteral("عفوا كلمة المرور القديمة غير صحيحة"), forms::vbOKOnly | kRtlAddNewUser);
      txtOldPassword.SetFocus();
      return;
    }
  }
  const QString newPassword = vb::Trim(txtNewPassword.Text());
  if (newPassword.isEmpty()) {
    forms::MsgBox(QStringLiteral("عفوا يرجى تحديد كلمة  المرور الجديدة"), forms::vbOKOnly | kRtlAddNewUser);
    txtNewPassword.SetFocus();
    return;
  }
  if (!ConnIsOpen()) {
    if (ConnHoldsErrors()) EndWithRestartMessage();
    return;
  }
  try {
    // Two ways to write: an ordinary user on a server changes the password through the server,
    // while user 1, and everyone where there is no server, writes the hash into the row.
    if (OnServer() && vb::Val(CurrentUserID) > kBuiltInUser) {
      // On a server only user 1 changes another user's row: the change is made as the user
      // whose password it is, with the old password just checked.
      if (!ServerChangeOwnPassword(userId, vb::Trim(txtOldPassword.Text()), newPassword)) return;
    } else {
      ado::Recordset rs;
      // The key goes along so that the change is written back to this user's row.
      rs.Open(QStringLiteral("SELECT User_ID, User_Password From tblUsers WHERE User_ID = ") + QString::number(userId), Conn,
              ado::adOpenKeyset, ado::adLockPessimistic);
      // The user may have been deleted since the list was filled; then there is no row to change
      // and the dialog stays open.
      if (rs.Eof()) return;
      rs.Fields("User_Password").setValue(PasswordToStore(newPassword));
      rs.Update();
    }
  } catch (...) {
    return;
  }
  // Reached only when one of the two writes has gone through, as every other path returned
  // earlier.
  forms::MsgBox(QStringLiteral("تم تعديل معلومات المستخدم"), forms::vbInformation | kRtlAddNewUser, kDone);
  Unload();
}

void frmEditUser::cmdCancel_Click() { Unload(); }

// ---------------------------------------------------------------- delete a user

frmDelUser::frmDelUser() : forms::Form(QStringLiteral("frmDelUser"), forms::FormStyle::TopLevel) {
  SetCaption(QStringLiteral("حذف مستخدم"));
  Label1.SetCaption(QStringLiteral("اسم الادارة"));
  Label2.SetCaption(QStringLiteral("اسم المستخدم :"));
  cmdDel.SetCaption(QStringLiteral("حذف"));
  cmdCancel.SetCaption(QStringLiteral("خروج"));
  Arrange(R"(Label1 DCDepartment
             Label2 cmbUserName
             > cmdDel cmdCancel)");
  // The list follows the department shown, however it was chosen.
  DCDepartment.Click += [this] { DCDepartment_Click(); };
  DCDepartment.Change += [this] { DCDepartment_Click(); };
  cmdDel.Click += [this] { cmdDel_Click(); };
  cmdCancel.Click += [this] { cmdCancel_Click(); };
}

// Fills the departments only; the users wait until a department is chosen.
void frmDelUser::Form_Load() {
  try {
    FillDataCombo(DCDepartment, QStringLiteral("select Dep_Id,Dep_Name  from tblDepartment"), false, Conn);
  } catch (...) {
  }
}

// Rebuilds the list of names and userIds_ together, since deletion finds the key by the position
// in the list. The query is opened before either is cleared, so a failed query leaves the old pair
// matching.
void frmDelUser::DCDepartment_Click() {
  if (!ConnIsOpen()) return;
  try {
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT * From tblUsers Where dep_ID=") + QString::number(NumberOf(DCDepartment)), Conn,
            ado::adOpenKeyset, ado::adLockPessimistic);
    cmbUserName.Clear();
    userIds_.clear();
    if (rs.Eof()) {
      // The notice is an item with no entry in userIds_. The delete button knows it by its text,
      // so the constant must be used in both places.
      cmbUserName.AddItem(kNoSavedRecords);
      cmbUserName.SetListIndex(0);
      return;
    }
    for (; !rs.Eof(); rs.MoveNext()) {
      // Fields are taken by position from "SELECT *": column 0 must be the key and column 1 the
      // name, so the column order of tblUsers matters here.
      cmbUserName.AddItem(rs.Fields(1).Value().toString());
      userIds_.push_back(static_cast<std::int16_t>(rs.Fields(0).Value().toLongLong()));
    }
  } catch (...) {
  }
}

// Deletes the user at the list's position, after refusing the notice item, an empty choice, the
// built-in user and the user at work, in that order.
void frmDelUser::cmdDel_Click() {
  if (!ConnIsOpen()) return;
  if (cmbUserName.Text() == kNoSavedRecords) {
    forms::MsgBox(QStringLiteral("لا توجد سجلات محفوظة مسبقا لكى تحذفها"), forms::vbCritical | kRtlAddNewUser);
    return;
  }
  const int index = cmbUserName.ListIndex();
  // ListIndex is -1 when nothing is chosen. The upper bound keeps an item without a key from
  // reading past the end of userIds_.
  if (index < 0 || index >= static_cast<int>(userIds_.size())) return;
  // The built-in user keeps the program open to its administrator, and the user at work
  // cannot remove himself from under his own session.
  if (userIds_[index] == 1) {
    forms::MsgBox(QStringLiteral("عفوا لا يجوز حذف مدير النظام"), forms::vbCritical | kRtlAddNewUser);
    return;
  }
  // Compared as text: the login writes CurrentUserID as plain decimal digits, the same form
  // QString::number gives here.
  if (QString::number(userIds_[index]) == CurrentUserID.trimmed()) {
    forms::MsgBox(QStringLiteral("عفوا لا يجوز حذف المستخدم الحالى"), forms::vbCritical | kRtlAddNewUser);
    return;
  }
  try {
    ado::Recordset rs;
    rs.Open(QStringLiteral("Select * from tblUsers where User_ID = ") + QString::number(userIds_[index]), Conn,
            ado::adOpenKeyset, ado::adLockPessimistic);
    if (rs.Eof()) return;  // deleted already; the list is not reloaded
    // His rights rows go with him (the database removes them with the user row).
    rs.Delete();
    rs.Update();
    rs.Close();
  } catch (const ado::Error& e) {
    // Tells the user when the database refuses because other records still point to this user; the
    // row then stays.
    if (ado::isIntegrityViolation(e.number()))
      forms::MsgBox(QStringLiteral("عفوا لا يجوز حذف هذا المستخدم لارتباطة بسجلات اخرى"), forms::vbOKOnly | kRtlAddNewUser);
    return;
  } catch (...) {
    return;
  }
  forms::MsgBox(QStringLiteral("تم حذف المستخدم"), forms::vbInformation | kRtlAddNewUser, kDone);
}

void frmDelUser::cmdCancel_Click() { Unload(); }

}  // namespace fenvaro::core
