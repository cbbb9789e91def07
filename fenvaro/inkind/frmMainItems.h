// The main kinds of in-kind donation: a generated code, a name and notes. Their sub-items,
// with the prices, are kept on frmDonationItems.
#pragma once

#include "DataEntryScreen.h"

namespace fenvaro::inkind {

class frmMainItems : public dataentry::DataEntryScreen {
 public:
  frmMainItems();

  forms::Frame FrameMainItems;
  forms::Label lblItemCode;
  forms::TextBox txtItemCode;
  forms::Label lblDonationType;
  forms::TextBox txtDonationType;
  forms::Label lblNotes;
  forms::TextBox txtNotes;

 protected:
  // Back in browsing, Edit and Delete follow the key shown (none after Undo).
  void StateChanged(const QString& state) override;
  forms::Frame& EntryFrame() override { return FrameMainItems; }
  void ShowFields() override;
  void WriteFields() override;
  bool CheckFields() override;
  void FocusFirstField() override { txtDonationType.SetFocus(); }
  void NewRecordCode() override;
};

}  // namespace fenvaro::inkind
