// The sub-items of the in-kind catalogue: each under one main item, with a code built from
// the main item's code, a name, notes and a unit price for each condition in which a
// donated item arrives (new, used as new, used and old, consumed).
#pragma once

#include "AutoComplete.h"
#include "DataEntryScreen.h"
#include "forms/DataCombo.h"

namespace fenvaro::inkind {

class frmDonationItems : public dataentry::DataEntryScreen {
 public:
  frmDonationItems();

  forms::Frame FrameInfo;
  forms::Label lblMainItems;
  forms::DataCombo DCombMainItems;
  forms::Label lblDonationCode;
  forms::TextBox txtDonationCode;
  forms::Label lblDonationType;
  forms::TextBox txtDonationType;
  forms::Label lblNotes;
  forms::TextBox txtNotes;
  forms::Frame Frame1;
  forms::Label lblItemNewPrice;
  forms::TextBox txtItemNewPrice;
  forms::Label lblItemNewUsedPrice;
  forms::TextBox txtItemNewUsedPrice;
  forms::Label lblItemBadPrice;
  forms::TextBox txtItemBadPrice;
  forms::Label lblItemOldUsedPrice;
  forms::TextBox txtItemOldUsedPrice;
  forms::TextBox txtMainItemID;  // hidden: the chosen main item's code

  // The main-item choice: its code, and a code proposal for the sub-item.
  void DCombMainItems_Change();

 protected:
  // Back in browsing, Edit and Delete follow the key shown (none after Undo).
  void StateChanged(const QString& state) override;
  forms::Frame& EntryFrame() override { return FrameInfo; }
  void Form_Load() override;
  void ShowFields() override;
  void WriteFields() override;
  bool CheckFields() override;
  void FocusFirstField() override { txtDonationCode.SetFocus(); }

 private:
  // True when another sub-item has the code's value; throws when the query cannot run.
  bool CodeTaken(long code);
  void RefuseTakenCode();

  core::AutoComplete mainItemsTypeAhead_;
};

}  // namespace fenvaro::inkind
