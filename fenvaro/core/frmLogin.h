// The login dialog and the re-login dialog: pick a home (or department), a user, type the
// password. Both fill the login state only once the password matched.
#pragma once

#include "forms/Controls.h"
#include "forms/DataCombo.h"
#include "forms/Form.h"

namespace fenvaro::core {

// What the two dialogs share: the user list of a home, the password test and the state.
class LoginDialog : public forms::Form {
 public:
  void cmdLogin_Click();
  virtual void cmdCancel_Click() = 0;

 protected:
  explicit LoginDialog(const QString& name);
  // Called by the dialog's constructor once its controls exist.
  void Wire(forms::DataCombo& homeChoice, forms::DataCombo& users, forms::TextBox& password,
            forms::CommandButton& login, forms::CommandButton& cancel);
  void HomeChoice_Change();
  void Form_KeyPress(int& KeyAscii) override;

 private:
  void txtPassword_KeyPress(int& KeyAscii);
  // The wrong password's message; the password box emptied and focused.
  void RefusePassword();
  forms::DataCombo* home_ = nullptr;
  forms::DataCombo* users_ = nullptr;
  forms::TextBox* password_ = nullptr;
};

class frmLogin : public LoginDialog {
 public:
  frmLogin();

  forms::Frame Frame1{*this, "Frame1"};
  forms::Frame Frame2{*this, "Frame2"};
  forms::Frame Frame3{*this, "Frame3"};
  forms::DataCombo dcHomeNames{Frame1, "dcHomeNames"};
  forms::DataCombo dcUserNames{Frame2, "dcUserNames"};
  forms::TextBox txtPassword{Frame3, "txtPassword"};
  forms::CommandButton cmdLogin{*this, "cmdLogin"};
  forms::CommandButton cmdCancel{*this, "cmdCancel"};

  void cmdCancel_Click() override;

 protected:
  void Form_Load() override;
};

class frmReLogin : public LoginDialog {
 public:
  frmReLogin();

  forms::Label Label1{*this, "Label1"};
  forms::Label Label2{*this, "Label2"};
  forms::Label Label3{*this, "Label3"};
  forms::DataCombo DCDepartment{*this, "DCDepartment"};
  forms::DataCombo dcUserNames{*this, "dcUserNames"};
  forms::TextBox txtPassword{*this, "txtPassword"};
  forms::CommandButton cmdLogin{*this, "cmdLogin"};
  forms::CommandButton cmdCancel{*this, "cmdCancel"};

  void cmdCancel_Click() override;

 protected:
  // Only a successful re-login or its cancel (which ends the program) closes the dialog:
  // closed from the window system, it would leave the previous user at work.
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;
  void Form_Load() override;
};

// The update account the old-version message names.
inline const QString kUpdateMailAccount = QStringLiteral("updates@fenvaro.example");
inline const QString kUpdateMailPassword = QStringLiteral("fenvaro");

}  // namespace fenvaro::core
