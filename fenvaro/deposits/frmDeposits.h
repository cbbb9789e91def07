// Time deposits at the banks: the depositor, the amount, the interest and what is done with
// the return, the bank account, and the periods of the deposit with its renewals and its
// break. Each deposit owns one ledger account under "1202", made at its first save, named
// after its number and bank at every save and deleted with it.
#pragma once

#include "DataEntryScreen.h"
#include "DepositPeriods.h"
#include "forms/DTPicker.h"
#include "forms/FlexGrid.h"

namespace fenvaro::deposits {

inline const QString kDepositsParent = QStringLiteral("1202");

class frmDeposits : public dataentry::DataEntryScreen {
 public:
  frmDeposits();

  forms::Frame FrameInfo;
  forms::Label lblDepositsCode;
  forms::TextBox txtDepositsCode;
  forms::Label lblDepositorCode;
  forms::TextBox txtDepositorCode;
  forms::Label lblDepositor;
  forms::DataCombo DCombDepositor;
  forms::Label lblDepositValue;
  forms::TextBox txtDepositValue;
  forms::Label lblDepositPercentage;
  forms::TextBox txtDepositPercentage;
  forms::Label lblPercent;
  forms::Label lblDepositReturn;
  forms::TextBox txtDepositReturn;
  forms::Frame FrameDepositReturn;
  forms::OptionButton OptAddToDeposit;
  forms::OptionButton OptRuningAcc;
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
  forms::Label lblStart;
  forms::DTPicker DTStart;
  forms::Label lblEnd;
  forms::DTPicker DTEnd;
  forms::CommandButton cmdApply;
  forms::CommandButton CmdDelBranch;
  forms::FlexGrid FlexGrid;
  forms::CheckBox ChkDepositProperties;
  forms::Frame FrameDeposit;
  forms::OptionButton OptRenewDeposit;
  forms::OptionButton OptEndDeposit;
  forms::Frame FrameEndDeposit;
  forms::DTPicker DTPickCloseDeposit;
  forms::Label lblLegendStart;
  forms::Label lblLegendRenew;
  forms::Label lblLegendBreak;
  forms::CommandButton CmdUpdate;

  void CmdUpdate_Click();
  void ChkDepositProperties_Click();
  void OptRenewDeposit_Click();
  void OptEndDeposit_Click();
  void cmdApply_Click();
  void CmdDelBranch_Click();
  // Warns of an end date before the start; false when it did.
  bool DTEnd_Change();

  // The grid's periods, oldest first, and the grid made to hold these periods.
  Periods GridPeriods() const;
  void SetGridPeriods(const Periods& periods);
  void RenumberPeriods();
  void MarkExpiredPeriod();

 protected:
  forms::Frame& EntryFrame() override { return FrameInfo; }
  void ShowFields() override;
  void WriteFields() override;
  bool CheckFields() override;
  void NewRecordDefaults() override;
  void FocusFirstField() override { txtDepositsCode.SetFocus(); }
  void WriteRecord(bool isNew) override;
  void DeleteOwnedRows(long key) override;
  void StateChanged(const QString& state) override;
  void Form_Activate() override;

 private:
  bool endTyped_ = false;  // the end date changed by typing, not yet warned of
  void UntickProperties();
  void PaintRow(int row, const QString& status);
};

}  // namespace fenvaro::deposits
