// The printed department receipt: the receipt's values laid out on a receipt form that
// prints its own image.
#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"

namespace fenvaro::incomes {

class frmPrintDeptIncome : public forms::Form {
 public:
  frmPrintDeptIncome();

  forms::Frame Frame1;
  forms::Label Label1;
  forms::Label Label2;
  forms::Label Label3;
  forms::Label Label4;
  forms::Label Label5;
  forms::Label lblDonAmount;
  forms::Label lblDeptName;
  forms::Label lblDocCode;
  forms::Label Label6;
  forms::Label lblDonatorName;
  forms::Label Label7;
  forms::Label lblDonationAmount;
  forms::Label Label8;
  forms::Label lblDonationAim;
  forms::Label Label9;
  forms::Label lblDonationDate;
  forms::Label Label11;
  forms::Label Label10;
  forms::Label lblReciever;
  forms::Label lblDeptManager;
  forms::CommandButton cmdPrint;

  void cmdPrint_Click();

 protected:
  void Form_Load() override;
};

}  // namespace fenvaro::incomes
