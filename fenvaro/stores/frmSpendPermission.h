// The store issue voucher: items leave the store of a home or department, given to a
// beneficiary, transferred to another department or taken for the department's own use.
#pragma once

#include <memory>
#include <vector>

#include "AutoComplete.h"
#include "DataEntryScreen.h"
#include "MarkedRows.h"
#include "StoreDocuments.h"
#include "forms/DTPicker.h"
#include "forms/DataCombo.h"
#include "forms/FlexGrid.h"

namespace fenvaro::stores {

class frmSpendPermission : public dataentry::DataEntryScreen {
 public:
  frmSpendPermission();

  forms::Frame FrameInfo;
  forms::Label lblPermissionCode;
  forms::TextBox txtPermissionCode;
  forms::Label lblHomeCode;
  forms::TextBox txtHomeCode;
  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::CommandButton cmdAddHomes;
  forms::Label lblDate;
  forms::DTPicker DTPicker1;
  forms::Frame FrameKind;
  forms::OptionButton OptDonation;
  forms::OptionButton OptTransfer;
  forms::OptionButton OptInternalUse;
  forms::Label lblDestination;
  forms::DataCombo DCombDestination;
  forms::CommandButton cmdDestination;
  forms::Label lblReciever;
  forms::DataCombo DCombReciever;
  forms::CommandButton cmdAddEmployee;
  forms::Label lblStoreKeeper;
  forms::DataCombo DCombStoreKeeper;
  forms::CommandButton CmdAddEmp;
  forms::Label lblRevise;
  forms::DataCombo DCombRevise;
  forms::CommandButton cmdAddRevisor;
  forms::Label lblManager;
  forms::DataCombo DCombDeptManager;
  forms::CommandButton cmdManager;
  forms::Label lblNotes;
  forms::TextBox txtNotes;
  forms::Label lblTotalItems;
  forms::TextBox txtTotalItems;
  forms::Label lblMoneyAlpha;
  forms::TextBox txtMoneyAlpha;
  forms::FlexGrid FlexGrid;
  forms::DataCombo DCSubItems;
  forms::CommandButton CmdAddBranch;
  forms::CommandButton CmdDelBranch;
  forms::CommandButton CmdUpdate;

  long GridItemTotals() const;
  long GridValueTotal() const;

  void CmdUpdate_Click();
  void CmdAddBranch_Click();
  void CmdDelBranch_Click();
  void DCombHome_Change();
  void DCombDestination_Change();
  void txtHomeCode_KeyUp();
  void OptionClicked();
  void FlexGrid_EnterCell();
  void FlexGrid_CellChanged(int row, int col);
  void DCSubItems_Change();
  // The voucher on the screen as the save stores it (rows marked for removal left out).
  Issue VoucherOnScreen() const;

 protected:
  void Form_Load() override;
  forms::Frame& EntryFrame() override { return FrameInfo; }
  void ShowFields() override;
  void WriteFields() override {}
  bool CheckFields() override;
  bool Fill_Records(bool isNew) override;
  void NewRecordDefaults() override;
  void FocusFirstField() override { txtPermissionCode.SetFocus(); }
  void StateChanged(const QString& state) override;

 private:
  int Kind() const;
  void FillDestinationList();
  void FillReceiverList();
  void FillStaffLists(long dep);
  void EmptyGrid();
  // The keyboard on the quantity of the first line (not removed) of a sub-item: where a
  // refusal of the store's stock leaves the user.
  void FocusLineOf(long item);
  void Totals();
  bool Editing() const;

  dataentry::MarkedRows rows_;
  bool reacting_ = false;
  std::vector<std::unique_ptr<core::AutoComplete>> typeAheads_;
};

}  // namespace fenvaro::stores
