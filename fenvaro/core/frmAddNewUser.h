// The user accounts screens: add a user, change a password, delete a user.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "AutoComplete.h"
#include "forms/Controls.h"
#include "forms/DataCombo.h"
#include "forms/Form.h"

namespace fenvaro::core {

// Screen 98: a new user for an employee of a department, with a level.
class frmAddNewUser : public forms::Form {
 public:
  frmAddNewUser();

  forms::Label Label1{*this, "Label1"};
  forms::Label Label2{*this, "Label2"};
  forms::Label Label3{*this, "Label3"};
  forms::Label Label4{*this, "Label4"};
  forms::Label Label5{*this, "Label5"};
  forms::DataCombo DCDep{*this, "DCDep"};
  forms::CommandButton cmdAddDept{*this, "cmdAddDept"};
  forms::DataCombo DCEmp{*this, "DCEmp"};
  forms::CommandButton cmdEmp{*this, "cmdEmp"};
  forms::TextBox txtUserName{*this, "txtUserName"};
  forms::TextBox txtPassword{*this, "txtPassword"};
  forms::ComboBox CmbAuth{*this, "CmbAuth"};
  forms::CommandButton cmdAddUser{*this, "cmdAddUser"};
  forms::CommandButton cmdCancel{*this, "cmdCancel"};

  void DCDep_Change();
  void DCEmp_Change();
  void cmdAddDept_Click();
  void cmdEmp_Click();
  void cmdAddUser_Click();
  void cmdCancel_Click();

 protected:
  void Form_Load() override;

 private:
  AutoComplete depTypeAhead_;
  std::unique_ptr<AutoComplete> empTypeAhead_;
};

// Screen 99: a new password; a user of a department changes only his own, giving the old.
class frmEditUser : public forms::Form {
 public:
  frmEditUser();

  forms::Label Label1{*this, "Label1"};
  forms::Label Label2{*this, "Label2"};
  forms::Label Label3{*this, "Label3"};
  forms::Label Label4{*this, "Label4"};
  forms::DataCombo DCDepartment{*this, "DCDepartment"};
  forms::DataCombo dcUserName{*this, "dcUserName"};
  forms::TextBox txtOldPassword{*this, "txtOldPassword"};
  forms::TextBox txtNewPassword{*this, "txtNewPassword"};
  forms::CommandButton cmdEditUser{*this, "cmdEditUser"};
  forms::CommandButton cmdCancel{*this, "cmdCancel"};

  void DCDepartment_Change();
  void dcUserName_Change();
  void cmdEditUser_Click();
  void cmdCancel_Click();

 protected:
  void Form_Load() override;
};

// The delete-user dialog, for user 1 only.
class frmDelUser : public forms::Form {
 public:
  frmDelUser();

  forms::Label Label1{*this, "Label1"};
  forms::Label Label2{*this, "Label2"};
  forms::DataCombo DCDepartment{*this, "DCDepartment"};
  forms::ComboBox cmbUserName{*this, "cmbUserName"};
  forms::CommandButton cmdDel{*this, "cmdDel"};
  forms::CommandButton cmdCancel{*this, "cmdCancel"};

  void DCDepartment_Click();
  void cmdDel_Click();
  void cmdCancel_Click();

 protected:
  void Form_Load() override;

 private:
  std::vector<std::int16_t> userIds_;  // item i of cmbUserName is user userIds_[i]
};

}  // namespace fenvaro::core
