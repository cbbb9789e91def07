// Income through banks: one bank deposit voucher per document, its number, date, the bank,
// branch and account the money was paid into, and a grid of money lines (a donation or the
// returns of a time deposit, each with its date, document code, amount, currency and donor).
#pragma once

#include <memory>
#include <vector>

#include "AutoComplete.h"
#include "DataEntryScreen.h"
#include "forms/DTPicker.h"
#include "forms/DataCombo.h"
#include "forms/FlexGrid.h"

namespace fenvaro::incomes {

class FrmBankIncome : public dataentry::DataEntryScreen {
 public:
  FrmBankIncome();

  forms::Frame FramCtrls;
  forms::Label lblCode;
  forms::TextBox TxtCode;
  forms::Label lblDate;
  forms::DTPicker DTDate;
  forms::Label lblBankCode;
  forms::TextBox txtBankCode;
  forms::Label lblBankName;
  forms::DataCombo DCBankName;
  forms::CommandButton cmdBankName;
  forms::Label lblBankBranchCode;
  forms::TextBox txtBankBranchCode;
  forms::Label lblBankBranch;
  forms::DataCombo DCombBankBranch;
  forms::CommandButton Command1;
  forms::Label lblBankAccount;
  forms::DataCombo DCBankAccount;
  forms::CommandButton cmdAccNo;
  forms::Label lblNotes;
  forms::TextBox txtNotes;
  forms::FlexGrid FlexGrid;
  forms::DTPicker DTPickEarn;
  forms::DataCombo DCombDepositCode;
  forms::CommandButton CmdAddBranch;
  forms::CommandButton CmdDelBranch;
  forms::CommandButton CmdUpdate;

  void CmdUpdate_Click();
  void CmdAddBranch_Click();
  void CmdDelBranch_Click();
  void DCBankName_Change();
  void DCombBankBranch_Change();
  void txtBankCode_KeyUp();
  void txtBankBranchCode_KeyUp();
  void DTPickEarn_Change();
  void DCombDepositCode_Change();
  void FlexGrid_LostFocus();
  // A cell became current or its editing begins: the floating editors follow.
  void FlexGrid_EnterCell();
  // The user changed a cell of `row`.
  void FlexGrid_AfterEdit(int row, int col);
  // True when no other stored bank-income line of the voucher number has the code and kind.
  bool CheckLineDocCode(long voucher, long docCode, int kind, int row, long detailId);

 protected:
  void Form_Load() override;
  // The lists are read again on every activation but the one that follows the loading,
  // which has just read them.
  void Form_Activate() override {
    if (!FirstActivation()) CmdUpdate_Click();
  }
  forms::Frame& EntryFrame() override { return FramCtrls; }
  void ShowFields() override;
  void WriteFields() override {}
  bool CheckFields() override;
  bool Fill_Records(bool isNew) override;
  void FocusFirstField() override { TxtCode.SetFocus(); }
  void DeleteRecord(long key) override;
  void StateChanged(const QString& state) override;

 private:
  bool Editing() const;
  void FillBanks();
  void FillBankBranches(long bank);
  void FillBankAccounts(long branch);
  void FillCurrencyColumn();
  void FillDonatorColumn();
  void FillDeposits();
  void RenumberLines();
  void HideEditors();
  QString Cell(int row, const char* key) const;
  void SetCell(int row, const char* key, const QString& text);

  bool typingCode_ = false;
  int pickerRow_ = -1;   // the line whose date cell the picker stands over
  int depositRow_ = -1;  // the line whose document cell the deposit list stands over
  std::vector<std::unique_ptr<core::AutoComplete>> typeAheads_;
};

// A line's date as its cell holds it: "dd/MM/yyyy" (the picker and a shown voucher) or
// "yyyy/MM/dd" (the grid left with the picker open); a null date for anything else.
QDate LineDate(const QString& cell);

}  // namespace fenvaro::incomes
