// The expense types: what money is spent on. This screen makes types of kind 0 (expenses
// of the homes and departments); the other kinds are set up in the database.
#pragma once

#include "DataEntryScreen.h"

namespace fenvaro::masterdata {

class frmMasroofType : public dataentry::DataEntryScreen {
 public:
  frmMasroofType();

  forms::Frame FrameInfo;
  forms::Label lblMasroofDirection;
  forms::ComboBox cmbMasroofDirection;
  forms::Label lblMasroofType;
  forms::TextBox txtMasroofType;
  forms::Label lblNotes;
  forms::TextBox txtNotes;

 protected:
  forms::Frame& EntryFrame() override { return FrameInfo; }
  void Show_Record() override;
  void ShowFields() override;
  void WriteFields() override;
  bool CheckFields() override;
  void FocusFirstField() override { txtMasroofType.SetFocus(); }
};

}  // namespace fenvaro::masterdata
