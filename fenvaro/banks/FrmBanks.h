// The banks the society works with and, on the same screen, each bank's branches. Every
// branch owns an account in the chart: its code is the branch code, its parent the bank's
// code (made under account 34); it is made, renamed and removed with the branch.
#pragma once

#include "BankGrid.h"
#include "DataEntryScreen.h"
#include "forms/FlexGrid.h"

namespace fenvaro::banks {

class FrmBanks : public dataentry::DataEntryScreen {
 public:
  FrmBanks();

  forms::Frame FramCtrls;
  forms::Label lblBankCode;
  forms::TextBox TxtBankCode;
  forms::Label lblBankName;
  forms::TextBox TxtBankName;
  forms::Label lblNotes;
  forms::TextBox txtNotes;
  forms::CommandButton CmdAddBranch;
  forms::CommandButton CmdDelBranch;
  forms::FlexGrid Flex;

  void CmdAddBranch_Click();
  void CmdDelBranch_Click();

 protected:
  forms::Frame& EntryFrame() override { return FramCtrls; }
  void ShowFields() override;
  bool CheckFields() override;
  void WriteFields() override;
  void AfterWrite() override;
  void NewRecordCode() override;
  void FocusFirstField() override { TxtBankCode.SetFocus(); }
  void DeleteOwnedRows(long key) override;
  void StateChanged(const QString& state) override;
  void Form_Load() override;

 private:
  bool BranchRowsComplete() const;
  QString BankTakenByAnother(forms::Control*& focus);
  QString BranchCodeTakenByAnother();
  void WriteBranch(int row, long bankId);

  MarkedRows rows_;
};

}  // namespace fenvaro::banks
