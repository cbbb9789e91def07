// Other incomes: money an administration department receives from a client under a
// decision number, one document each.
#pragma once

#include <memory>
#include <vector>

#include "AutoComplete.h"
#include "DataEntryScreen.h"
#include "forms/DTPicker.h"
#include "forms/DataCombo.h"

namespace fenvaro::incomes {

// Builds the entry screen for these documents on DataEntryScreen, overriding its virtual hooks for
// loading the form, showing a record, checking and writing the fields, and deleting by key. The
// public handlers answer changes in the two name lists, keys released in the two code boxes and
// edits of the amount. EntryFrame hands the base the frame FramCtrls, and FocusFirstField puts the
// cursor in TxtCode.
class FrmOtherIncome : public dataentry::DataEntryScreen {
 public:
  FrmOtherIncome();

  forms::Frame FramCtrls;
  forms::Label lblCode;
  forms::TextBox TxtCode;
  forms::Label lblDate;
  forms::DTPicker DTPick;
  forms::Label lblDonatorCode;
  forms::TextBox txtDonatorCode;
  forms::Label lblDonatorName;
  forms::DataCombo DCombDonatorName;
  forms::CommandButton cmdDonatorName;
  forms::Label lblDepCode;
  forms::TextBox TxtDepCode;
  forms::Label lblDepName;
  forms::DataCombo DCDepName;
  forms::CommandButton cmdDepts;
  forms::Label lblDepEmp;
  forms::DataCombo DCDepEmp;
  forms::CommandButton CmdAddEmp;
  forms::Label lblDepMang;
  forms::DataCombo DCDepMang;
  forms::CommandButton CmdAddMang;
  forms::Label lblMoneyAmount;
  forms::TextBox txtMoneyAmount;
  forms::Label lblOnly;
  forms::TextBox txtNumToAlpha;
  forms::Label lblNoMore;
  forms::Label lblNotes;
  forms::TextBox TxtNotes;
  forms::CommandButton CmdUpdate;

  void CmdUpdate_Click();
  void DCDepName_Change();
  void DCombDonatorName_Change();
  void TxtDepCode_KeyUp();
  void txtDonatorCode_KeyUp();
  void txtMoneyAmount_Change();

 protected:
  void Form_Load() override;
  forms::Frame& EntryFrame() override { return FramCtrls; }
  void ShowFields() override;
  void WriteFields() override;
  bool CheckFields() override;
  void FocusFirstField() override { TxtCode.SetFocus(); }
  void NewRecordCode() override;
  void AfterWrite() override;
  void DeleteRecord(long key) override;

 private:
  bool typingCode_ = false;
  // Declared last and so destroyed first, while the boxes and lists declared above still exist.
  // The vector owns the helpers through unique_ptr.
  std::vector<std::unique_ptr<core::AutoComplete>> typeAheads_;
};

}  // namespace fenvaro::incomes
