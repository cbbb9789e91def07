// The register of money-gathering licences: each a number valid for a period. A number is
// given once a year, the year of the licence's first day.
#pragma once

#include "DataEntryScreen.h"
#include "forms/DTPicker.h"

namespace fenvaro::incomes {

class frmMoneyLicense : public dataentry::DataEntryScreen {
 public:
  frmMoneyLicense();

  forms::Frame FrameLicenseInfo;
  forms::Label lblLicenseCode;
  forms::TextBox txtLicenseCode;
  forms::Label lblFrom;
  forms::DTPicker DTPickFrom;
  forms::Label lblTo;
  forms::DTPicker DTPickTo;
  forms::Label lblNotes;
  forms::TextBox txtNotes;

  // True when no other licence holds `code` in `year` (the shown one left out).
  bool CheckLicenseCode(long code, int year);

 protected:
  forms::Frame& EntryFrame() override { return FrameLicenseInfo; }
  void ShowFields() override;
  void WriteFields() override;
  bool CheckFields() override;
  void FocusFirstField() override { txtLicenseCode.SetFocus(); }
};

// Whether a licence other than `exceptKey` holds the number `code` in the calendar year
// `year` of its first day (at any time of that day); numbers compare as numbers.
bool LicenseNumberTaken(long code, int year, long exceptKey);

}  // namespace fenvaro::incomes
