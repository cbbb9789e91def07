// The places of the person records, in two levels: the governorates, and the districts of
// each governorate. A governorate's name is unique among all places; a district's within
// its governorate.
#pragma once

#include "AutoComplete.h"
#include "NameListScreen.h"
#include "forms/DataCombo.h"

namespace fenvaro::persons {

// The governorates, sorted by name, for every governorate list.
extern const QString kGovernoratesSql;
// The districts of a governorate, sorted by name.
QString DistrictsSql(long governorate);

// Refills a lookup combo from its SQL and chooses again the key chosen before (when that
// row is still there).
void RefillKeepingChoice(forms::DataCombo& combo, const QString& sql);

class FrmAddPlaces : public NameListScreen {
 public:
  FrmAddPlaces();
  forms::TextBox& TxtPlaceName = NameBox;
};

class FrmAddPlacesSub : public NameListScreen {
 public:
  FrmAddPlacesSub();
  forms::TextBox& TxtPlaceName = NameBox;
  forms::Label lblGovern;
  forms::DataCombo DCPlaceName;
  forms::CommandButton cmdPlaceName;
  forms::CommandButton CmdUpdate;

  void CmdUpdate_Click();
  void cmdPlaceName_Click();

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void FocusFirstField() override { DCPlaceName.SetFocus(); }
  void ShowMore(ado::Recordset& rs) override;
  void WriteMore(ado::Recordset& rs) override;
  bool CheckBefore() override;
  QString NameScope() const override;

 private:
  core::AutoComplete typeAhead_;
};

}  // namespace fenvaro::persons
