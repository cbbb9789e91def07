// The donation aims: what donors give for; receipts and incomes name an aim.
#pragma once

#include "DataEntryScreen.h"

namespace fenvaro::masterdata {

class frmDonations : public dataentry::DataEntryScreen {
 public:
  frmDonations();

  forms::Frame FrameDonInfo;
  forms::Label lblDonName;
  forms::TextBox txtDonName;
  forms::Label lblNotes;
  forms::TextBox txtNotes;

 protected:
  forms::Frame& EntryFrame() override { return FrameDonInfo; }
  void ShowFields() override;
  void WriteFields() override;
  bool CheckFields() override;
  void FocusFirstField() override { txtDonName.SetFocus(); }

 private:
  bool IsDonNameFree();
};

}  // namespace fenvaro::masterdata
