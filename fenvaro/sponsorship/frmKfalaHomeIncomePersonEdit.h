// The phone and address dialog of the receipt screen: adds a missing phone or mobile, a
// further address and an e-mail to the receipt's donor, and copies them to the receipt.
#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"

namespace fenvaro::sponsorship {

class frmKfalaHomeIncome;

class frmKfalaHomeIncomePersonEdit : public forms::Form {
 public:
  frmKfalaHomeIncomePersonEdit();

  // Fills the dialog from the receipt (a number already known is shown locked) and opens it
  // modally for the donor.
  static void Edit(frmKfalaHomeIncome& receipt, long person);

  long lngPerson_ID = 0;
  forms::Label lblCurAddress;
  forms::TextBox txtCurAddress;
  forms::Label lblAddress;
  forms::TextBox txtAddress;
  forms::Label lblPhoneHome;
  forms::TextBox txtPhoneHome;
  forms::Label lblMobile;
  forms::TextBox txtMobile;
  forms::Label lblEmail;
  forms::TextBox txtEmail;
  forms::CommandButton cmdAdd;
  forms::CommandButton cmdExit;

  bool ValidatePhones();
  void cmdAdd_Click();
  void cmdExit_Click() { Unload(); }

 private:
  frmKfalaHomeIncome* receipt_ = nullptr;
};

}  // namespace fenvaro::sponsorship
