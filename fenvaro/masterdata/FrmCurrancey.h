// The currencies money is counted in; currency 1 is the local one and cannot be deleted.
#pragma once

#include "DataEntryScreen.h"

namespace fenvaro::masterdata {

class FrmCurrancey : public dataentry::DataEntryScreen {
 public:
  FrmCurrancey();

  forms::Frame FrameDonInfo;
  forms::Label lblCurName;
  forms::TextBox txtCurName;
  forms::Label lblNotes;
  forms::TextBox txtNotes;

 protected:
  forms::Frame& EntryFrame() override { return FrameDonInfo; }
  void ShowFields() override;
  void WriteFields() override;
  bool CheckFields() override;
  void FocusFirstField() override { txtCurName.SetFocus(); }
  bool DeleteRefused() override;

 private:
  bool IsCurNameFree();
};

}  // namespace fenvaro::masterdata
