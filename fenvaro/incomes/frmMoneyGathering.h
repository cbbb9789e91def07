// Money received under a money-gathering licence, one receipt per document: the licence,
// the receipt number (unique under the licence), the donor, the amount and currency, cash
// or a cheque, the aim, the date and the receiving staff.
#pragma once

#include <memory>
#include <vector>

#include "AutoComplete.h"
#include "DataEntryScreen.h"
#include "forms/DTPicker.h"
#include "forms/DataCombo.h"

namespace fenvaro::incomes {

class frmMoneyGathering : public dataentry::DataEntryScreen {
 public:
  frmMoneyGathering();
  // The query of the screen's recordset.
  static QString Source();

  forms::Frame FrameMoneyGathering;
  forms::Label lblLicenseCode;
  forms::DataCombo DCombLicenseCode;
  forms::CommandButton cmdAddLicense;
  forms::Frame FrameDate;
  forms::Label lblFrom;
  forms::DTPicker DTPickFrom;
  forms::Label lblTo;
  forms::DTPicker DTPickTo;
  forms::Label lblDocumentCode;
  forms::TextBox txtDocumentCode;
  forms::Frame FramePayType;
  forms::OptionButton OptCash;
  forms::OptionButton OptCheq;
  forms::Label lblDonatorCode;
  forms::TextBox txtDonatorCode;
  forms::Label lblDonatorName;
  forms::DataCombo DCombDonatorName;
  forms::CommandButton cmdDonatorName;
  forms::Label lblMoneyAmount;
  forms::TextBox txtMoneyAmount;
  forms::Label lblCurrency;
  forms::DataCombo DCombCurrency;
  forms::CommandButton cmdCurrency;
  forms::Label lblOnly;
  forms::TextBox txtNumToAlpha;
  forms::Label lblNoMore;
  forms::Frame FrameCheqInfo;
  forms::Label lblCheqNumber;
  forms::TextBox txtCheqNumber;
  forms::Label lblBankName;
  forms::TextBox txtBankName;
  forms::Label lblBankBranch;
  forms::TextBox txtBankBranch;
  forms::Label lblEarnDate;
  forms::DTPicker DTPickEarnDate;
  forms::Label lblDonationAim;
  forms::DataCombo DCombDonationAim;
  forms::CommandButton cmdAddDon;
  forms::Label lblDate;
  forms::DTPicker DTPickDate;
  forms::Label lblReciever;
  forms::DataCombo DCombReciever;
  forms::CommandButton cmdAddEmployee;
  forms::TextBox txtDestID;
  forms::Label lblDeptManager;
  forms::DataCombo DCombDeptManager;
  forms::CommandButton cmdManager;
  forms::Label lblNotes;
  forms::TextBox txtNotes;
  forms::CommandButton CmdUpdate;

  void CmdUpdate_Click();
  void OptCash_Click();
  void OptCheq_Click();
  void DCombReciever_Change();
  void DCombLicenseCode_Change();
  void DCombDonatorName_Change();
  void txtDonatorCode_KeyUp();
  void txtMoneyAmount_Change();
  // True when no other receipt of the licence holds the number (the shown one left out).
  bool CheckReceiptNo(long number, long license, long key);

 protected:
  void Form_Load() override;
  // The lists are read again on every activation but the one that follows the loading,
  // which has just read them.
  void Form_Activate() override {
    if (!FirstActivation()) CmdUpdate_Click();
  }
  forms::Frame& EntryFrame() override { return FrameMoneyGathering; }
  void ShowFields() override;
  void WriteFields() override;
  bool CheckFields() override;
  void NewRecordDefaults() override;
  void FocusFirstField() override { txtDocumentCode.SetFocus(); }
  void AfterWrite() override;
  void DeleteRecord(long key) override;
  void StateChanged(const QString& state) override;

 private:
  void FillDeptManagers(long department);
  void SetCash();
  bool typingCode_ = false;
  std::vector<std::unique_ptr<core::AutoComplete>> typeAheads_;
};

// Whether a receipt other than `exceptKey` holds the number under the licence; receipt
// numbers compare as numbers.
bool ReceiptNumberTaken(long number, long license, long exceptKey);

}  // namespace fenvaro::incomes
