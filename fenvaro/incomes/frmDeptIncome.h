// Department income: cash a donor hands over through an administration department, one
// receipt per document, numbered after the newest document of the department.
#pragma once

#include "DataEntryScreen.h"
#include "forms/DTPicker.h"
#include "forms/DataCombo.h"

namespace fenvaro::incomes {

class frmDeptIncome : public dataentry::DataEntryScreen {
 public:
  frmDeptIncome();

  forms::Frame FrameHomeIncome;
  forms::Label lblMoneyDeliveryCode;
  forms::TextBox txtMoneyDeliveryCode;
  forms::Label lblDate;
  forms::DTPicker DTPick;
  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::CommandButton cmdAddDept;
  forms::Label lblDonatorName;
  forms::TextBox txtDonatorName;
  forms::DataCombo DCombDonatorName;
  forms::CommandButton cmdDonatorName;
  forms::TextBox txtPersonID;
  forms::Label lblMoneyAmount;
  forms::TextBox txtMoneyAmount;
  forms::Label lblOnly;
  forms::TextBox txtNumToAlpha;
  forms::Label lblNoMore;
  forms::Label lblDonationAim;
  forms::DataCombo DCombDonationAim;
  forms::CommandButton cmdAddDonAim;
  forms::Label lblDonationType;
  forms::ComboBox cmbDonationType;
  forms::Label lblDonCat;
  forms::ComboBox cmbDonCat;
  forms::CheckBox chkVisit;
  forms::Label lblReciever;
  forms::DataCombo DCombReciever;
  forms::CommandButton cmdEmp;
  forms::Label lblDeptManager;
  forms::DataCombo DCombDeptManager;
  forms::CommandButton cmdManager;
  forms::Label lblNotes;
  forms::TextBox txtNotes;
  forms::CommandButton CmdFind;
  forms::CommandButton cmdPrint;
  forms::CommandButton CmdUpdate;

  void CmdUpdate_Click();
  void CmdFind_Click();
  void cmdPrint_Click();
  void DCombHome_Change();
  void txtDonatorName_KeyUp();
  void DCombDonatorName_Click();
  void txtDonatorName_LostFocus();
  void txtMoneyAmount_Change();
  void SetNextReceiptNo();

 protected:
  void Form_Load() override;
  forms::Frame& EntryFrame() override { return FrameHomeIncome; }
  void ShowFields() override;
  void WriteFields() override;
  bool CheckFields() override;
  void AfterWrite() override;
  void NewRecordDefaults() override;
  void FocusFirstField() override { txtMoneyDeliveryCode.SetFocus(); }
  void NewRecordCode() override { SetNextReceiptNo(); }
  void DeleteRecord(long key) override;
  bool DeleteRefused() override;

 private:
  long Department() const;
  // The department's donors of exactly the name typed.
  QString DonorByNameQuery() const;
  void FillDonatorNames();
  void FillStaff();
  long keptDepartment_ = 0;
  QString typedName_;
  long deletedKey_ = 0;
};

// The values the printed department receipt shows, filled by the print command and read
// by the receipt's preview when it opens.
struct ReceiptPrintValues {
  QString ReceiptPrintDeptName;
  long ReceiptPrintDocCode = 0;
  QString ReceiptPrintDonatorName;
  QString ReceiptPrintAmount;
  QString ReceiptPrintDonationAim;
  QDate ReceiptPrintDate;
  QString ReceiptPrintReceiver;
  QString ReceiptPrintDeptManager;
};
extern ReceiptPrintValues ReceiptPrint;

}  // namespace fenvaro::incomes
