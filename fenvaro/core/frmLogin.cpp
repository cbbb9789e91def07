#include "frmLogin.h"

#include "LookupCombo.h"
#include "ModFormUtils.h"
#include "FrmSplach.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "Program.h"
#include "UserPasswords.h"
#include "SessionWarmUp.h"
#include "ado/recordset.h"
#include "forms/Application.h"
#include "forms/MsgBox.h"
#include "mdiMain.h"
#include "vb/functions.h"

namespace fenvaro::core {

namespace {

constexpr int kRtl = forms::vbMsgBoxRtlReading | forms::vbMsgBoxRight;


QString OldVersionMessage() {
  return QStringLiteral("عفوا هذة النسخة قديمة") + QStringLiteral(" يرجى تحديث النسخة") + forms::vbCrLf +
         forms::vbCrLf + QStringLiteral("يرجى تحديث البرنامج من على") + forms::vbCrLf +
         QStringLiteral("الايميل ") + kUpdateMailAccount + QStringLiteral(" ") + forms::vbCrLf +
         QStringLiteral("  كلمة مرور") + QStringLiteral(" ") + kUpdateMailPassword;
}

QString UsersOfHome(const QString& homeKey) {
  return QStringLiteral("select  User_ID,User_Name from tblUsers where Dep_ID is null or Dep_ID=") +
         QString::number(static_cast<long long>(vb::Val(homeKey)));
}

// Copies the host values of the first user's row into the program's settings.
void SaveHostSettings(ado::Recordset& rs) {
  const QString host = rs.Fields("HostName").Value().toString();
  const QString login = rs.Fields("HostLogin").Value().toString();
  const QString password = rs.Fields("HostPassword").Value().toString();
  try {
    forms::SaveSetting(QStringLiteral("AppPath"), QStringLiteral("AppPath"), ProgramFolder());
    forms::SaveSetting(QStringLiteral("Host Name"), QStringLiteral("Host Name"), host);
    forms::SaveSetting(QStringLiteral("Login"), QStringLiteral("Login"), login);
    forms::SaveSetting(QStringLiteral("Password"), QStringLiteral("Password"), password);
  } catch (...) {
  }
}

void SaveHostSettings() {
  try {
    ado::Recordset rs;
    rs.Open(QStringLiteral("Select * from tblUsers order by User_ID"), Conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    if (!rs.Eof()) SaveHostSettings(rs);
  } catch (...) {
  }
}

}  // namespace

LoginDialog::LoginDialog(const QString& name) : forms::Form(name, forms::FormStyle::TopLevel) {
  MakeFixedDialog(*this);
  SetKeyPreview(true);
  SetEnterMovesFocus(true);
}

void LoginDialog::Wire(forms::DataCombo& homeChoice, forms::DataCombo& users, forms::TextBox& password,
                       forms::CommandButton& login, forms::CommandButton& cancel) {
  home_ = &homeChoice;
  users_ = &users;
  password_ = &password;
  password.SetPasswordChar(QStringLiteral("*"));
  login.SetCaption(QStringLiteral("دخول"));
  cancel.SetCaption(QStringLiteral("خروج"));
  login.Click += [this] { cmdLogin_Click(); };
  cancel.Click += [this] { cmdCancel_Click(); };
  password.KeyPress += [this](int& k) { txtPassword_KeyPress(k); };
  // A choice from the list (Click) and a typed one (Change) both refill the users.
  homeChoice.Change += [this] { HomeChoice_Change(); };
  homeChoice.Click += [this] { HomeChoice_Change(); };
}

void LoginDialog::HomeChoice_Change() {
  // A list that cannot be read says why (FillDataCombo tells a busy or lost database). Before
  // a user is known a server's lists are read on a session of their own, let go of at once.
  if (!OpenListSession()) return;
  FillDataCombo(*users_, UsersOfHome(home_->BoundText()), false, Conn);
  LetGoOfListSession();
}

void LoginDialog::Form_KeyPress(int& KeyAscii) {
  if (KeyAscii == forms::vbKeyEscape) {
    KeyAscii = 0;
    cmdCancel_Click();
  }
}

void LoginDialog::txtPassword_KeyPress(int& KeyAscii) {
  if (KeyAscii == forms::vbKeyReturn) {
    KeyAscii = 0;
    cmdLogin_Click();
  }
}

void LoginDialog::RefusePassword() {
  forms::MsgBox(QStringLiteral("كلمة المرور خاطئة") + forms::vbCrLf + QStringLiteral("يرجى اعادة ادخال كلمة المرور"),
                forms::vbCritical | kRtl);
  password_->SetText(QString());
  password_->SetFocus();
}

void LoginDialog::cmdLogin_Click() {
  const QString typed = password_->Text();
  if (!ConnIsOpen() && !OnListRole()) return;
  const long long userId = static_cast<long long>(vb::Val(users_->BoundText()));
  if (userId <= 0) return;

  // On a server the password is the server's to check: the session opens again as the
  // user's own role, and every screen then works with that user's rights on the server.
  if (OnServer()) {
    const ServerLogin in = LogInOnServer(userId, typed);
    if (in == ServerLogin::Failed) return;
    if (in == ServerLogin::Refused) {
      RefusePassword();
      return;
    }
  }

  vb::Variant empId, depId, secLevel;
  bool matches = false;
  try {
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT * From tblUsers WHERE User_ID = ") + QString::number(userId), Conn,
            ado::adOpenForwardOnly, ado::adLockReadOnly);
    if (rs.Eof()) return;
    empId = rs.Fields("EmpID").Value();
    depId = rs.Fields("Dep_ID").Value();
    secLevel = rs.Fields("Sec_Level").Value();
    rs.Close();
    // On a server the server itself has just checked the password.
    matches = OnServer() || UserPasswordMatches(userId, typed);
  } catch (...) {
    return;
  }

  if (!matches) {
    RefusePassword();
    return;
  }

  // The state is written only now that the password matched: a failed attempt leaves the
  // running program's user as he was (this matters for the re-login).
  CurrentUserID = QString::number(userId);
  CurrentEmpID = QString::number(static_cast<long long>(vb::Val(empId.toString())));
  CurrentDepID = QString::number(static_cast<long long>(vb::Val(depId.toString())));
  CurrentSecLevel = secLevel.toString();
  CurrentDepName = home_->Text().trimmed();
  // Every login sets the chosen home's expense account, the re-login too: a clerk taking
  // over from another user, or from another home, works on her own home's lists.
  CurrentDepAccMsrofID.clear();
  try {
    ado::Recordset dep;
    dep.Open(QStringLiteral("select * from tblDepartment where dep_ID=") +
                 QString::number(static_cast<long long>(vb::Val(home_->BoundText()))),
             Conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    if (!dep.Eof()) CurrentDepAccMsrofID = dep.Fields("AccMsrof_ID").Value().toString();
  } catch (...) {
  }

  if (OnServer()) {
    SaveHostSettings();
    WarmUpConnection();
  }

  // The dialog goes away before the main window starts (its notice may show); it is
  // unloaded last, once nothing here runs on its controls any more.
  const QString userName = users_->Text();
  Hide();
  mdiMain& main = forms::Form::Instance<mdiMain>();
  main.SetUserName(userName);
  main.Show();
  main.BringToFront();
  Unload();
}

frmLogin::frmLogin() : LoginDialog(QStringLiteral("frmLogin")) {
  SetCaption(QStringLiteral("دخول المستخدمين"));
  Frame1.SetCaption(QStringLiteral("اسم الدار :"));
  Frame2.SetCaption(QStringLiteral("اسم المستخدم :"));
  Frame3.SetCaption(QStringLiteral("كلمة السر :"));
  Frame1.Arrange("dcHomeNames");
  Frame2.Arrange("dcUserNames");
  Frame3.Arrange("txtPassword");
  Arrange(R"(Frame1
             Frame2
             Frame3
             > cmdLogin cmdCancel)");
  Wire(dcHomeNames, dcUserNames, txtPassword, cmdLogin, cmdCancel);
  Resize(380, 340);
}

void frmLogin::Form_Load() {
  CenterOnScreen(*this);
  if (!ConnIsOpen()) {
    if (ConnHoldsErrors()) {
      EndWithRestartMessage();
      return;
    }
  } else {
    try {
      ado::Recordset rs;
      // The first user's row by key: the server answers rows in no fixed order (an updated
      // row comes last there). Before a user is known a server session reads only the
      // version; the host values are copied once the user is in.
      rs.Open(OnServer() ? QStringLiteral("Select User_ID, AppVerision from tblUsers order by User_ID")
                         : QStringLiteral("Select * from tblUsers order by User_ID"),
              Conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
      if (!rs.Eof()) {
        const QString stored = rs.Fields("AppVerision").Value().toString();
        if (IsProgramOutdated(AppVersion, stored)) {
          forms::MsgBox(OldVersionMessage(), forms::vbOKOnly | kRtl);
          EndProgram();
          return;
        }
        if (!OnServer()) SaveHostSettings(rs);
      }
    } catch (const std::exception& e) {
      // The users' table held by another (a save, a user's lock) or the server gone: the
      // login says so rather than opening as if nothing were wrong.
      TellReadFailure(e);
    } catch (...) {
    }
  }
  FillDataCombo(dcHomeNames, QStringLiteral("select  Dep_ID,Dep_Name from tblDepartment"), false, Conn);
  if (ConnIsOpen() && !OnServer()) WarmUpConnection();
  // The server ends a list session held past a login's time: its user may take longer.
  LetGoOfListSession();
}

void frmLogin::cmdCancel_Click() { EndProgram(); }

frmReLogin::frmReLogin() : LoginDialog(QStringLiteral("frmReLogin")) {
  SetCaption(QStringLiteral("إعادة دخول المستخدمين"));
  Label1.SetCaption(QStringLiteral("اسم الادارة"));
  Label2.SetCaption(QStringLiteral("اسم المستخدم :"));
  Label3.SetCaption(QStringLiteral("كلمة السر :"));
  Arrange(R"(Label1 DCDepartment
             Label2 dcUserNames
             Label3 txtPassword
             > cmdLogin cmdCancel)");
  Wire(DCDepartment, dcUserNames, txtPassword, cmdLogin, cmdCancel);
  Resize(420, 200);
}

void frmReLogin::Form_Load() {
  CenterOnScreen(*this);
  FillDataCombo(DCDepartment, QStringLiteral("select Dep_Id,Dep_Name  from tblDepartment"), false, Conn);
}

void frmReLogin::cmdCancel_Click() { CloseAllForms(); }

void frmReLogin::Form_QueryUnload(int& Cancel, int UnloadMode) {
  if (UnloadMode == forms::vbFormControlMenu) Cancel = 1;
}

}  // namespace fenvaro::core
