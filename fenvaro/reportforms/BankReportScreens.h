// The bank incomes report (narrowed to a bank, one of its branches and one of its
// accounts) and the homes' bank deposits report (narrowed by deposit number and home; a
// user of a home sees his home's deposits alone).
#pragma once

#include "ReportParamScreen.h"
#include "forms/Controls.h"
#include "forms/DTPicker.h"
#include "forms/DataCombo.h"

namespace fenvaro::reportforms {

class frmRepBankBalance : public reports::ReportParamScreen {
 public:
  frmRepBankBalance();

  QString BuildFilter() const;

  forms::Frame frameBankBalance;
  forms::OptionButton optTotalBankBalance;
  forms::OptionButton optPartBankBalance;
  forms::Frame frameBankSelect;
  forms::Label lblBank;
  forms::DataCombo DCombBank;
  forms::CheckBox chkSelectBankBranch;
  forms::DataCombo DCombBankBranch;
  forms::CheckBox chkSelectBankAcc;
  forms::DataCombo DCombBankAccount;
  forms::Frame Frame2;
  forms::Label lblFrom;
  forms::DTPicker DTPickFrom;
  forms::Label lblTo;
  forms::DTPicker DTPickTo;
  forms::CommandButton cmdDispBankBalance;

  void cmdDispBankBalance_Click();

 protected:
  void Form_Load() override;
};

class frmRepBankDeposits : public reports::ReportParamScreen {
 public:
  frmRepBankDeposits();

  QString BuildFilter() const;

  forms::Frame FrameBankDeposits;
  forms::Frame FrameBankDepositsInfo;
  forms::Label lblDocCode;
  forms::TextBox txtDocCode;
  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::Frame Frame2;
  forms::Label lblFrom;
  forms::DTPicker DTPickFrom;
  forms::Label lblTo;
  forms::DTPicker DTPickTo;
  forms::CommandButton cmdShowBankDepositsRep;

  void cmdShowBankDepositsRep_Click();

 protected:
  void Form_Load() override;
};

}  // namespace fenvaro::reportforms
