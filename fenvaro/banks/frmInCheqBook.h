// The bank deposit receipt: a home or department pays an amount into one of the society's
// bank accounts through one of its employees. A new receipt is numbered by its month and
// its place among the home's receipts of that month.
#pragma once

#include "BankDocuments.h"
#include "DataEntryScreen.h"
#include "forms/DTPicker.h"
#include "forms/DataCombo.h"

namespace fenvaro::banks {

class frmInCheqBook : public dataentry::DataEntryScreen {
 public:
  frmInCheqBook();

  forms::Frame FrameInfo;
  forms::Label lblLabel;
  forms::Label lblDocCode;
  forms::TextBox txtDocCode;
  forms::Label lblDate;
  forms::DTPicker DTPick;
  forms::Label lblHomeCode;
  forms::TextBox txtHomeCode;
  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::CommandButton cmdDepts;
  forms::Label lblDepositorCode;
  forms::TextBox txtDepositorCode;
  forms::Label lblDepositor;
  forms::DataCombo DCombDepositor;
  forms::CommandButton cmdDepositor;
  forms::Label lblNotes;
  forms::TextBox txtNotes;
  forms::Frame FrameBankInfo;
  forms::Label lblBankCode;
  forms::TextBox txtBankCode;
  forms::Label lblBankName;
  forms::DataCombo DCBankName;
  forms::CommandButton cmdBankName;
  forms::Label lblBankBranchCode;
  forms::TextBox txtBankBranchCode;
  forms::Label lblBankBranch;
  forms::DataCombo DCombBankBranch;
  forms::CommandButton cmdBankBranch;
  forms::Label lblBankAccount;
  forms::DataCombo DCBankAccount;
  forms::CommandButton cmdAccNo;
  forms::Label lblTotal;
  forms::TextBox txtTotal;
  forms::Label lblCurrency;
  forms::DataCombo DCombCurrency;
  forms::CommandButton cmdCurrency;
  forms::Label lblOnly;
  forms::TextBox txtNumToAlpha;
  forms::Label lblNoMore;
  forms::CommandButton CmdUpdate;

  void CmdUpdate_Click();
  void txtTotal_Change();

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  forms::Frame& EntryFrame() override { return FrameInfo; }
  void ShowFields() override;
  bool CheckFields() override;
  void WriteFields() override {}
  bool Fill_Records(bool isNew) override;
  // The number is locked on a new cheque (it is proposed, changed only in an edit): the cursor
  // starts in the date after it.
  void FocusFirstField() override {
    if (txtDocCode.Locked()) DTPick.SetFocus();
    else txtDocCode.SetFocus();
  }
  void StateChanged(const QString& state) override;
  void OpenSearch() override;

 private:
  void FillHomes();
  void FillDepositors();
  void FillBanks();
  void FillBankBranches(long bank);
  void FillBankAccounts(long branch);
  bool HomeFixed() const;
};

}  // namespace fenvaro::banks
