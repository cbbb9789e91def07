// The home receipt screen: a cash donation or a sponsorship payment taken at a home, with
// the months it pays, checked, saved in one transaction and printed on the home's Epson at
// once. A user of a home keeps his home's receipts; a user of every home browses them all.
#pragma once

#include <QDate>
#include <QString>
#include <memory>
#include <vb/currency.h>

#include "DataEntryScreen.h"
#include "forms/DTPicker.h"
#include "forms/DataCombo.h"
#include "forms/FlexGrid.h"

namespace fenvaro::sponsorship {

class frmKfalaHomeIncomePrint;

// The kinds of receipt, as Trans_Type stores them.
inline constexpr int kDonationKind = 0;
inline constexpr int kSponsorshipKind = 20;
inline constexpr int kReceiptScreen = 21;

class frmKfalaHomeIncome : public dataentry::DataEntryScreen {
 public:
  frmKfalaHomeIncome();
  ~frmKfalaHomeIncome() override;

  forms::Frame framControls;
  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::OptionButton OptIncomeType0;  // "تبرع"
  forms::OptionButton OptIncomeType1;  // "كفالة"
  forms::Label lblMoneyDeliveryCode;
  forms::TextBox txtMoneyDeliveryCode;
  forms::Label lblBookNo;
  forms::TextBox txtBookNo;
  forms::Label lblDate;
  forms::DTPicker DTPick;
  forms::Label lblDonatorName;
  forms::TextBox txtDonatorName;
  forms::CommandButton cmdDonatorName;
  forms::DataCombo DCombDonatorName;
  forms::TextBox txtPersonID;
  forms::Label lblAmount;
  forms::TextBox txtMoneyAmount;
  forms::DataCombo DCombCurrency;
  forms::TextBox txtNumToAlpha;
  forms::Label lblAim;
  forms::DataCombo DCombDonationAim;
  forms::Label lblDonationType;
  forms::ComboBox cmbDonationType;
  forms::Label lblDonCat;
  forms::ComboBox cmbDonCat;
  forms::Label lblReciever;
  forms::DataCombo DCombReciever;
  forms::Label lblManager;
  forms::DataCombo DCombDeptManager;
  forms::Label lblCaller;
  forms::DataCombo dcCaller_ID;
  forms::Label lblKnown;
  forms::DataCombo DCKnownReading;
  forms::Label lblPhone;
  forms::TextBox txtPhone;
  forms::Label lblMobile;
  forms::TextBox txtMobile;
  forms::Label lblAddress;
  forms::TextBox txtAddress;
  forms::CommandButton cmdAdd;
  forms::Label lblNotes;
  forms::TextBox txtNotes;
  forms::CheckBox chkVisit;
  forms::CheckBox chkSk;
  forms::CheckBox chkPrint;
  forms::CheckBox chkDelEsal;
  forms::Frame framSubContgrols;
  forms::Label lblMonth;
  forms::DTPicker DTMonth;
  forms::CommandButton CmdAddRow;
  forms::CommandButton CmdDelRow;
  forms::FlexGrid FlxMonthes;
  forms::TextBox txtLastEsalNo;
  forms::CommandButton CmdFind;
  forms::CommandButton cmdPrint;
  forms::CommandButton cmdPreview;
  forms::CommandButton CmdUpdate;

  // Event procedures.
  void OptIncomeType_Click(int index);
  void DCombHome_Change();
  void DCombHome_Click();
  void txtMoneyDeliveryCode_LostFocus();
  void txtDonatorName_KeyUp(int keyCode);
  void txtDonatorName_LostFocus();
  void DCombDonatorName_Click();
  void txtPersonID_Change();
  void txtMoneyAmount_Change();
  void cmdDonatorName_Click();
  void cmdAdd_Click();
  void CmdAddRow_Click();
  void CmdDelRow_Click();
  void CmdFind_Click();
  void cmdPrint_Click();
  void cmdPreview_Click();
  void CmdUpdate_Click();
  void chkDelEsal_Click();

  // The receipt's own routines, which the save and the print share.
  void ShowReceipt(const ado::Recordset& row);
  void ShowDonorContacts();
  void AddMonthRow();
  void RenumberMonthRows();
  void ProposeNextReceiptNo();
  bool IsMonthPaidBefore();
  void SaveDonationReceipt(bool isNew);
  void SaveSponsorshipReceipt(bool isNew);
  void PrintReceipt();
  void FillDonorList();
  // Writes the receipt's page as a PDF file; false when it cannot be written.
  bool PrintReceiptToPdf(const QString& file);

  bool IsSponsorship() const { return OptIncomeType1.Value(); }
  // The months on the grid, as first days of months, in grid order.
  QList<QDate> GridMonths() const;
  // The server's date kept from the opening (the past-month rule compares with it).
  QDate ServerDate() const { return serverDate_; }
  void SetServerDateForTests(const QDate& d) { serverDate_ = d; }
  frmKfalaHomeIncomePrint& PrintForm();

 protected:
  forms::Frame& EntryFrame() override { return framControls; }
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  void ShowFields() override;
  void WriteFields() override {}
  bool CheckFields() override;
  void WriteRecord(bool isNew) override;
  void AfterSaved(bool isNew) override;
  void BeforeNew() override;
  void NewRecordDefaults() override;
  void FocusFirstField() override { txtMoneyDeliveryCode.SetFocus(); }
  void NewRecordCode() override;
  void StateChanged(const QString& state) override;

 private:
  long Home() const;
  void LoadHomes();
  void LoadDonationAims();
  void LoadHomeStaff();
  void LoadHomeManagers();
  void LoadHomeOfficeId();
  void KeepOnNew();
  bool NumberTaken(const QString& number) const;
  // The home's donors (or sponsors, for a sponsorship) of exactly the name typed.
  QString DonorByNameQuery() const;
  // The amount as the checks let it through: read whole.
  vb::Currency Amount() const;
  void WriteHeader(bool isNew, int kind);
  // An edited receipt's lines go before it is written again.
  void DeleteOldLines(bool isNew);
  // The donor is noted as called, with the caller the receipt names.
  void MarkDonorCalled();
  void TellCallCentre(const QString& text);

  QDate serverDate_;
  QString typedName_;
  long keptAim_ = 0, keptManager_ = 0, keptHome_ = 0, keptCaller_ = 0;
  long savedKey_ = 0;
  bool showing_ = false;
  bool listTookFocus_ = false;
};

}  // namespace fenvaro::sponsorship
