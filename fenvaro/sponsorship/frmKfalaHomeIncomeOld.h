// The older screen of the homes' sponsorship receipts: a receipt pays months of one
// sponsor and carries a bonus worked out from the sponsor's first months. A user of a
// home keeps his home's receipts.
#pragma once

#include "AutoComplete.h"
#include "DataEntryScreen.h"
#include "forms/DTPicker.h"
#include "forms/DataCombo.h"
#include "forms/FlexGrid.h"

namespace fenvaro::sponsorship {

class frmKfalaHomeIncomeOld : public dataentry::DataEntryScreen {
 public:
  frmKfalaHomeIncomeOld();

  forms::Frame FrameHomeIncome;
  forms::Frame FramReceipt;
  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::CommandButton cmdAddDept;
  forms::CommandButton CmdAddDep;
  forms::Label lblHomeCode;
  forms::TextBox txtHomeCode;
  forms::Label lblMoneyDeliveryCode;
  forms::TextBox txtMoneyDeliveryCode;
  forms::Label lblDate;
  forms::DTPicker DTPick;
  forms::Label lblDonatorCode;
  forms::TextBox txtDonatorCode;
  forms::Label lblDonatorName;
  forms::TextBox txtDonatorName;
  forms::CommandButton cmdDonatorName;
  forms::DataCombo DCombDonatorName;
  forms::TextBox txtPersonID;
  forms::Label lblLastMonth;
  forms::DTPicker DTLastMonth;
  forms::Label lblAmount;
  forms::TextBox txtMoneyAmount;
  forms::Label lblCurrency;
  forms::DataCombo DCombCurrency;
  forms::CommandButton cmdCurrency;
  forms::Label lblOnly;
  forms::TextBox txtNumToAlpha;
  forms::Label lblNothingElse;
  forms::Label lblDonationAim;
  forms::DataCombo DCombDonationAim;
  forms::CommandButton cmdAddDonAim;
  forms::Label lblReciever;
  forms::DataCombo DCombReciever;
  forms::CommandButton cmdEmp;
  forms::Label lblManager;
  forms::DataCombo DCombDeptManager;
  forms::CommandButton cmdManager;
  forms::Label lblNotes;
  forms::TextBox txtNotes;
  forms::CheckBox chkVisit;
  forms::Frame FramMonthes;
  forms::DTPicker DTMonth;
  forms::CommandButton CmdAddRow;
  forms::CommandButton CmdDelRow;
  forms::FlexGrid FlxMonthes;
  forms::FlexGrid FlxCompare;
  forms::CommandButton CmdFind;
  forms::CommandButton cmdPrint;
  forms::CommandButton CmdUpdate;

  void DCombHome_Change();
  void txtHomeCode_KeyUp();
  void txtDonatorCode_KeyUp();
  void txtDonatorName_KeyUp();
  void txtDonatorName_LostFocus();
  void DCombDonatorName_Change();
  void txtMoneyAmount_Change();
  void CmdAddRow_Click();
  void CmdDelRow_Click();
  void CmdFind_Click();
  void cmdPrint_Click();
  void CmdUpdate_Click();

  void FillDonorList();
  void ShowLastMonth();
  bool IsMonthPaidBefore();
  // The bonus the last save's checks worked out (the set value until a sponsor earns more).
  long BonusValue() const { return bonus_; }

 protected:
  forms::Frame& EntryFrame() override { return FrameHomeIncome; }
  void Form_Load() override;
  void ShowFields() override;
  void WriteFields() override {}
  bool CheckFields() override;
  void WriteRecord(bool isNew) override;
  void BeforeNew() override;
  void NewRecordDefaults() override;
  void FocusFirstField() override { txtMoneyDeliveryCode.SetFocus(); }
  QString MoveQuery(dataentry::BrowseMove move, long key) override;
  void StateChanged(const QString& state) override;

 private:
  long Home() const;
  long Donor() const;
  // The home's sponsors of exactly the name typed.
  QString SponsorByNameQuery() const;
  // The documents that hold the receipt's number: any of the home in the receipt's year.
  QString ReceiptNoQuery() const;
  void FillHomeStaff();

  core::AutoComplete homesTypeAhead_, statusTypeAhead_, currencyTypeAhead_, receiverTypeAhead_, managerTypeAhead_;
  QString typedName_;
  long bonus_ = 0;
  long keptCurrency_ = 0, keptStatus_ = 0, keptManager_ = 0, keptReceiver_ = 0;
  bool showing_ = false;
};

}  // namespace fenvaro::sponsorship
