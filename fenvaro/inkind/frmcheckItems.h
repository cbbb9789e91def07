// The inspection report of received items: the committee of the receiving home or
// department records who delivered the items, its members and each item with its quantity,
// condition and value. Typing the number of the document the items came with fills the
// report from it and links the two; a document carries one report only.
#pragma once

#include <QString>

#include "AutoComplete.h"
#include "DataEntryScreen.h"
#include "MarkedRows.h"
#include "forms/DTPicker.h"
#include "forms/DataCombo.h"
#include "forms/FlexGrid.h"

namespace fenvaro::inkind {

inline constexpr int kCheckItemsScreen = 32;

namespace checkitems {
inline const QString NumberMissing = QStringLiteral("يرجى ادخال كود الايصال");
inline const QString NumberNotNumeric = QStringLiteral("يرجى ادخال كود الايصال بقيمة عددية");
inline const QString DelivererMissing = QStringLiteral("يرجى تحديد أسم المسَلم");
inline const QString HomeMissing = QStringLiteral("يرجى تحديد اسم مستلم التبرع");
inline const QString StoreKeeperMissing = QStringLiteral("يرجى تحديد اسم أمين المخزن");
inline const QString ItemIncomplete = QStringLiteral("يرجى استكمال بيانات الصنف");
inline const QString ReceiptTaken = QStringLiteral("عفوا لقد سبق تسجيل هذا الايصال من قبل");
}  // namespace checkitems

class frmcheckItems : public dataentry::DataEntryScreen {
 public:
  frmcheckItems();

  forms::Frame FrameDocInfo;
  forms::Label lblDocCode;
  forms::TextBox txtDocCode;
  forms::Label lblAddingDate;
  forms::DTPicker DTAddingDate;
  forms::Frame FrameReceipt;
  forms::Label lblDocAddNo;
  forms::TextBox TxtDocAddNo;
  forms::Label lblDocAddDate;
  forms::DTPicker DTDocAddDate;
  forms::TextBox TxtDocID;
  forms::Label lblTreatType;
  forms::ComboBox CmbTreatType;
  forms::Label lblDonatorDep;
  forms::DataCombo DCDonatorDep;
  forms::CommandButton cmdDonatorName;
  forms::Label lblDonatorDepCode;
  forms::TextBox txtDonatorDepCode;
  forms::Label lblDepEmp;
  forms::DataCombo DCDepEmp;
  forms::CommandButton CmdAddDepEmp;
  forms::Label lblDestDep;
  forms::DataCombo DCDestDep;
  forms::CommandButton cmdAddHomes;
  forms::Label lblMang;
  forms::DataCombo DCMang_ID;
  forms::CommandButton CmdMang;
  forms::Label lblSecEmp;
  forms::DataCombo DCSecEmpID;
  forms::CommandButton cmdDeptManager;
  forms::Label lblRevisor;
  forms::DataCombo DCDestRevisorID;
  forms::CommandButton CmdRevisor;
  forms::Label lblStoreKeeper;
  forms::DataCombo DCDestStoreKeeper;
  forms::CommandButton cmdDeptEmployee;
  forms::Label lblNotes;
  forms::TextBox txtNotes;
  forms::CommandButton CmdAddBranch;
  forms::CommandButton CmdDelBranch;
  forms::FlexGrid VSGrid;
  forms::Label lblTotalItems;
  forms::TextBox txtTotalItems;
  forms::Label lblMoneyAlpha;
  forms::TextBox txtMoneyAlpha;
  forms::CommandButton CmdUpdate;

  // The receipt lookup: the key of the document with that number ("" for none), and the
  // document's date, kind, deliverer, home and lines brought onto the report.
  QString FindReceiptID(const QString& number);
  void Show_Receipt(const QString& key);
  QString GetPersonCode(long person);
  long SumQuantities() const;
  long SumValues() const;

  void CmbTreatType_Click();
  void DCDonatorDep_Change();
  void DCDestDep_Change();
  void TxtDocAddNo_KeyUp();
  void CmdAddBranch_Click();
  void CmdDelBranch_Click();
  void CmdUpdate_Click();
  void VSGrid_CellChanged(int row, int col);

 protected:
  forms::Frame& EntryFrame() override { return FrameDocInfo; }
  void Form_Load() override;
  void Form_Activate() override;
  void ShowFields() override;
  void WriteFields() override {}
  bool CheckFields() override;
  bool Fill_Records(bool isNew) override;
  void NewRecordDefaults() override;
  void FocusFirstField() override { txtDocCode.SetFocus(); }
  void StateChanged(const QString& state) override;

 private:
  QString Cell(int row, const char* key) const;
  void SetCell(int row, const char* key, const QString& text);
  void FillGridLists();
  void FillDestinations();
  void FillCommittee();
  void ShowTotals();
  void NumberRows();
  void ClearReceiptPart();
  // Writes the report inside the save's transaction; answers its key.
  long WriteReport(bool isNew);

  dataentry::MarkedRows rows_;
  core::AutoComplete homeTypeAhead_;
  bool showing_ = false;
  bool listsFresh_ = false;  // the lists were just read by the opening
};

}  // namespace fenvaro::inkind
