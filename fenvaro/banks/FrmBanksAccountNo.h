// The account numbers the society holds at each bank branch, each with its ledger code
// under the branch's code. One record of the screen is one branch with all its numbers.
#pragma once

#include <memory>

#include "AutoComplete.h"
#include "BankGrid.h"
#include "DataEntryScreen.h"
#include "forms/DataCombo.h"
#include "forms/FlexGrid.h"

namespace fenvaro::banks {

class FrmBanksAccountNo : public dataentry::DataEntryScreen {
 public:
  FrmBanksAccountNo();

  forms::Frame FramCtrls;
  forms::Label lblBankCode;
  forms::TextBox txtBankCode;
  forms::Label lblBankName;
  forms::DataCombo DCBankName;
  forms::CommandButton CmdAddBranch;
  forms::CommandButton CmdDelBranch;
  forms::FlexGrid Flex;

  void DCBankName_Click();
  void txtBankCode_KeyUp();
  void CmdAddBranch_Click();
  void CmdDelBranch_Click();

 protected:
  void Form_Load() override;
  forms::Frame& EntryFrame() override { return FramCtrls; }
  void ShowFields() override;
  bool CheckFields() override;
  void WriteFields() override {}
  bool Fill_Records(bool isNew) override;
  void DeleteRecord(long key) override;
  void FocusFirstField() override { txtBankCode.SetFocus(); }
  void NewRecordCode() override { core::NumberGridRows(Flex, QStringLiteral("Ser")); }
  void StateChanged(const QString& state) override;

 private:
  void ShowBranch(long branchId);
  bool Editing() const;

  MarkedRows rows_;
  std::unique_ptr<core::AutoComplete> typeAhead_;
};

}  // namespace fenvaro::banks
