// The outgoing cheque voucher: one payee paid from one bank account by one or more cheques,
// within the account's balance. The header chooses the payee by kind, the staff and the
// bank account; the grid holds one line per cheque.
#pragma once

#include <memory>

#include "AutoComplete.h"
#include "BankDocuments.h"
#include "DataEntryScreen.h"
#include "forms/DTPicker.h"
#include "forms/DataCombo.h"
#include "forms/FlexGrid.h"

namespace fenvaro::banks {

// Puts the controls of a voucher entry screen together with the handlers and hooks that work on
// them. The base class DataEntryScreen supplies the framework, and this class overrides its hooks
// for loading, showing, checking and storing. Handlers for the payee kind, home, bank and branch
// sit beside private fillers that take the parent's id, so the branch list depends on a bank and
// the account list on a branch. VoucherOnScreen gathers the entry into a ChequeVoucher, the type
// declared with the bank documents.
class frmOutCheqBook : public dataentry::DataEntryScreen {
 public:
  frmOutCheqBook();

  forms::Frame FrameInfo;
  forms::Label lblCode;
  forms::TextBox TxtCode;
  forms::Label lblDate;
  forms::DTPicker DTPick;
  forms::Label lblTypes;
  forms::ComboBox cmbTypes;
  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::CommandButton cmdDepts;
  forms::Label lblReciever;
  forms::DataCombo DCombReciever;
  forms::CommandButton cmdDeptEmployee;
  forms::Label lblManager;
  forms::DataCombo DCombManager;
  forms::CommandButton cmdDeptManager;
  forms::Label lblAccManager;
  forms::DataCombo DCombAccManager;
  forms::CommandButton cmdManager;
  forms::Label lblReviseManager;
  forms::DataCombo DCombReviseManager;
  forms::CommandButton cmdAddRevisor;
  forms::Label lblFinancialManager;
  forms::DataCombo DCombFinancialManager;
  forms::CommandButton CmdAddEmp;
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
  forms::Label lblCurrency;
  forms::DataCombo DCombCurrency;
  forms::CommandButton cmdCurrency;
  forms::Label lblNotes;
  forms::TextBox txtNotes;
  forms::FlexGrid VSGrid;
  forms::DTPicker DTPickEarn;
  forms::CommandButton CmdAddBranch;
  forms::CommandButton CmdDelBranch;
  forms::Label lblTotal;
  forms::TextBox txtTotal;
  forms::Label lblOldValue;
  forms::TextBox TxtOldValue;
  forms::Label lblMoneyAlpha;
  forms::TextBox txtMoneyAlpha;
  forms::Label lblOnly;
  forms::TextBox txtDepID;
  forms::CommandButton CmdUpdate;

  void CmdUpdate_Click();
  void cmbTypes_Click();
  void DCombHome_Change();
  void DCBankName_Change();
  void DCombBankBranch_Change();
  void txtBankCode_KeyUp();
  void txtBankBranchCode_KeyUp();
  void CmdAddBranch_Click();
  void CmdDelBranch_Click();

 protected:
  void Form_Load() override;
  // The lists are read again on every activation but the one that follows the loading,
  // which has just read them.
  void Form_Activate() override {
    // The reload goes through the same handler as the CmdUpdate button, so a change to that
    // handler also changes what happens on activation.
    if (!FirstActivation()) CmdUpdate_Click();
  }
  // Hands out a reference to a member, valid only while the screen object lives.
  forms::Frame& EntryFrame() override { return FrameInfo; }
  void ShowFields() override;
  bool CheckFields() override;
  // Overridden to do nothing, so a call to this hook stores no field.
  void WriteFields() override {}
  bool Fill_Records(bool isNew) override;
  void NewRecordDefaults() override;
  void FocusFirstField() override { TxtCode.SetFocus(); }
  void StateChanged(const QString& state) override;

 private:
  bool Editing() const;
  void FillBanks();
  void FillBankBranches(long bank);
  void FillBankAccounts(long branch);
  void FillPayeeList();
  void FillStaffLists();
  void LoadExpenseTypeList(int category, int extraCategory);
  void RecomputeTotal();
  void PlaceDatePicker();
  void SetReceiverAccounts();
  // Const and returned by value: building the voucher leaves the screen's own members as they are,
  // and later edits to the result do not reach the controls.
  ChequeVoucher VoucherOnScreen() const;
  // Declaring this name hides the base class's Refuse from unqualified calls here. The qualified
  // call inside is what keeps it from calling itself.
  bool Refuse(const QString& message, forms::Control* focus) { return DataEntryScreen::Refuse(message, focus); }

  bool expenseListLoaded_ = false;
  bool typingCode_ = false;
  // Owned by the screen. As the last member it is destroyed first, while the controls declared
  // above still exist.
  std::vector<std::unique_ptr<core::AutoComplete>> typeAheads_;
};

}  // namespace fenvaro::banks
