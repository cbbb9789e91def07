// The outgoing cheque vouchers report (narrowed by voucher, bank, branch, account,
// currency, payee kind, payee, expense type and receiver), the cheques report (by deposit
// voucher, cheque number and whether cashed) and the cheque details report (a range of
// cheque numbers).
#pragma once

#include "ReportParamScreen.h"
#include "forms/Controls.h"
#include "forms/DTPicker.h"
#include "forms/DataCombo.h"

namespace fenvaro::reportforms {

// The bank clauses the voucher, deposit and conversion reports share, in their order: bank
// code, bank, branch code, branch, account number.
void AddBankClauses(reports::FilterText& f, const forms::TextBox& bankCode, const forms::DataCombo& bank,
                    const forms::TextBox& branchCode, const forms::DataCombo& branch,
                    const forms::DataCombo& account);

class frmRepBankOutcome : public reports::ReportParamScreen {
 public:
  frmRepBankOutcome();

  QString BuildFilter() const;

  forms::Frame FrameBankOutcome;
  forms::OptionButton OptTotalBankOutcome;
  forms::OptionButton OptSelectBankOutcome;
  forms::Frame FrameBankOutcomeInfo;
  forms::Label lblCode;
  forms::TextBox TxtCode;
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
  forms::DataCombo DCombCurrency;
  forms::Frame FrameTaker;
  forms::Label lblTypes;
  forms::ComboBox cmbTypes;
  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::Label lblSpendType;
  forms::DataCombo DCombSpendType;
  forms::Label lblReciever;
  forms::DataCombo DCombReciever;
  forms::Frame Frame2;
  forms::Label lblFrom;
  forms::DTPicker DTPickFrom;
  forms::Label lblTo;
  forms::DTPicker DTPickTo;
  forms::CommandButton cmdShowBankOutcomeRep;

  // The payee kind chosen: the payee and expense-type lists follow it.
  void cmbTypes_Click();
  void cmdShowBankOutcomeRep_Click();

 protected:
  void Form_Load() override;
};

class frmRepCheq : public reports::ReportParamScreen {
 public:
  frmRepCheq();

  QString BuildFilter() const;

  forms::Frame FrameCheq;
  forms::OptionButton OptTotalCheq;
  forms::OptionButton OptSelectCheq;
  forms::Frame FrameCheqInfo;
  forms::Label lblCode;
  forms::TextBox TxtCode;
  forms::Label lblCheqNo;
  forms::TextBox txtCheqNo;
  forms::CheckBox chkSpent;
  forms::Frame Frame2;
  forms::Label lblFrom;
  forms::DTPicker DTPickFrom;
  forms::Label lblTo;
  forms::DTPicker DTPickTo;
  forms::CommandButton cmdShowCheqRep;

  void cmdShowCheqRep_Click();

 protected:
  void Form_Load() override;
};

class frmRepCheqDetails : public reports::ReportParamScreen {
 public:
  frmRepCheqDetails();

  QString BuildFilter() const;

  forms::Frame FrameCheq;
  forms::Label lblCheqNo;
  forms::TextBox txtCheqNo;
  forms::Label lblCheqNoTo;
  forms::TextBox txtCheqNoTo;
  forms::Frame Frame2;
  forms::Label lblFrom;
  forms::DTPicker DTPickFrom;
  forms::Label lblTo;
  forms::DTPicker DTPickTo;
  forms::CommandButton cmdShowCheqRep;

  void cmdShowCheqRep_Click();

 protected:
  void Form_Load() override;
};

}  // namespace fenvaro::reportforms
