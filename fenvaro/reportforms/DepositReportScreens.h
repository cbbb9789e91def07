// The time deposits report and the currency conversions report: twin screens narrowed by
// document number, bank, branch and account (and the depositor, or the currency).
#pragma once

#include "ReportParamScreen.h"
#include "forms/Controls.h"
#include "forms/DTPicker.h"
#include "forms/DataCombo.h"

namespace fenvaro::reportforms {

// The deposits screen. Its controls are members held by value, so they are built and destroyed
// with the screen.
class frmRepDeposits : public reports::ReportParamScreen {
 public:
  frmRepDeposits();

  // Only reads the controls, so it can be called without showing a report. Its text depends on the
  // option chosen and the dates set.
  QString BuildFilter() const;

  // Keep each frame declared before the controls placed in it: declaration order is construction
  // order, and a control is handed its frame when it is built.
  forms::Frame FrameDeposits;
  forms::OptionButton OptTotalDeposits;
  forms::OptionButton OptSelectDeposits;
  forms::Frame FrameDepositsInfo;
  forms::Label lblDepositsCode;
  forms::TextBox txtDepositsCode;
  forms::Label lblDepositorCode;
  forms::TextBox txtDepositorCode;
  forms::Label lblDepositor;
  forms::DataCombo DCombDepositor;
  forms::Label lblBankCode;
  forms::TextBox txtBankCode;
  forms::Label lblBankName;
  forms::DataCombo DCBankName;
  forms::Label lblBankBranchCode;
  forms::TextBox txtBankBranchCode;
  forms::Label lblBankBranch;
  forms::DataCombo DCombBankBranch;
  forms::Label lblBankAccount;
  forms::DataCombo DCBankAccount;
  forms::Frame Frame2;
  forms::Label lblFrom;
  forms::DTPicker DTPickFrom;
  forms::Label lblTo;
  forms::DTPicker DTPickTo;
  forms::CommandButton cmdShowDepositsRep;

  // Bound to the button's Click in the constructor; hands the filter over to the report.
  void cmdShowDepositsRep_Click();

 protected:
  void Form_Load() override;
};

// The currency exchange screen, with the same frame, option and period structure as
// frmRepDeposits.
class frmRepCurrencyExchange : public reports::ReportParamScreen {
 public:
  frmRepCurrencyExchange();

  // Gives the number, bank and currency clauses only under the select option, and the period under
  // both.
  QString BuildFilter() const;

  // The same rule of order holds here: a frame goes before its contents.
  forms::Frame FrameCurrencyExchange;
  forms::OptionButton OptTotalCurrencyExchange;
  forms::OptionButton OptSelectCurrencyExchange;
  forms::Frame FrameCurrencyExchangeInfo;
  forms::Label lblCode;
  forms::TextBox txtCode;
  forms::Label lblBankCode;
  forms::TextBox txtBankCode;
  forms::Label lblBankName;
  forms::DataCombo DCBankName;
  forms::Label lblBankBranchCode;
  forms::TextBox txtBankBranchCode;
  forms::Label lblBankBranch;
  forms::DataCombo DCombBankBranch;
  forms::Label lblBankAccount;
  forms::DataCombo DCBankAccount;
  forms::Label lblCurrency;
  // Filled along with the bank list by the constructor's option pair binding.
  forms::DataCombo DCombCurrency;
  forms::Frame Frame2;
  forms::Label lblFrom;
  forms::DTPicker DTPickFrom;
  forms::Label lblTo;
  forms::DTPicker DTPickTo;
  forms::CommandButton cmdShowCurrencyExcRep;

  void cmdShowCurrencyExcRep_Click();

 protected:
  void Form_Load() override;
};

}  // namespace fenvaro::reportforms
