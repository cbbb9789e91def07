// The store addition permit: items enter the store of a home or department, copied from the
// in-kind receipt or the transfer the user finds by its number.
#pragma once

#include <memory>
#include <vector>

#include "AutoComplete.h"
#include "DataEntryScreen.h"
#include "StoreDocuments.h"
#include "forms/DTPicker.h"
#include "forms/DataCombo.h"
#include "forms/FlexGrid.h"

namespace fenvaro::stores {

class frmAddToStore : public dataentry::DataEntryScreen {
 public:
  frmAddToStore();

  forms::Frame FrameDocInfo;
  forms::Label lblDocCode;
  forms::TextBox txtDocCode;
  forms::Label lblAddingDate;
  forms::DTPicker DTAddingDate;
  forms::Frame FrameSource;
  forms::Label lblDocAddNo;
  forms::TextBox TxtDocAddNo;
  forms::Label lblDocAddDate;
  forms::DTPicker DTDocAddDate;
  forms::Label lblTreatType;
  forms::ComboBox CmbTreatType;
  forms::Label lblDonatorDep;
  forms::DataCombo DCDonatorDep;
  forms::Label lblDonatorDepCode;
  forms::TextBox txtDonatorDepCode;
  forms::Label lblDepEmp;
  forms::DataCombo DCDepEmp;
  forms::Label lblNotes;
  forms::TextBox txtNotes;
  forms::Label lblDestDep;
  forms::DataCombo DCDestDep;
  forms::Label lblDestStoreKeeper;
  forms::DataCombo DCDestStoreKeeper;
  forms::CommandButton cmdDeptEmployee;
  forms::Label lblTotalItems;
  forms::TextBox txtTotalItems;
  forms::Label lblMoneyAlpha;
  forms::TextBox txtMoneyAlpha;
  forms::TextBox TxtDocID;
  forms::DataCombo DCMang_ID;
  forms::DataCombo DCSecEmpID;
  forms::DataCombo DCDestRevisorID;
  forms::FlexGrid VSGrid;
  forms::CommandButton CmdUpdate;

  long GridItemTotals() const;
  long GridValueTotal() const;
  // The source document with that number, as text; "" when none.
  QString FindSourceDocument(const QString& code) const;
  void LoadSourceDocument(const QString& key);
  void TxtDocAddNo_KeyUp();
  void CmdUpdate_Click();
  void CmbTreatType_Click();
  void DCDonatorDep_Change();
  void DCDestDep_Change();
  Addition PermitOnScreen() const;

 protected:
  void Form_Load() override;
  // The lists are read again on every activation but the one that follows the loading,
  // which has just read them.
  void Form_Activate() override {
    if (!FirstActivation()) CmdUpdate_Click();
  }
  forms::Frame& EntryFrame() override { return FrameDocInfo; }
  void ShowFields() override;
  void WriteFields() override {}
  bool CheckFields() override;
  bool Fill_Records(bool isNew) override;
  void NewRecordDefaults() override;
  void FocusFirstField() override { txtDocCode.SetFocus(); }
  void StateChanged(const QString& state) override;

 private:
  void EmptyGrid(int rows);
  void Totals();
  QString GetPersonCode(long person) const;

  std::vector<std::unique_ptr<core::AutoComplete>> typeAheads_;
};

}  // namespace fenvaro::stores
