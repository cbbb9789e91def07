// The donors of the homes: a user of a home keeps his home's donors, a user of every home
// chooses the home. Every move reads one row; the saved donor is written by one statement
// that also cancels the call centre's waiting calls for his phones.
#pragma once

#include "HomeDonorRegister.h"

namespace fenvaro::persons {

class FrmPersonsDonator : public HomeDonorRegister {
 public:
  FrmPersonsDonator();

  forms::Frame FramAddress;
  forms::Label lblGovern;
  forms::DataCombo DCGovern;
  forms::CommandButton cmdPlaces;
  forms::Label lblCity;
  forms::DataCombo DCCity;
  forms::CommandButton cmdSubPlaces;
  forms::Label lblAddress;
  forms::TextBox TxtAddress;
  forms::Label lblPhoneHome;
  forms::TextBox TxtPhoneHome;
  forms::Label lblMobile;
  forms::TextBox TxtMobile;
  forms::Label lblEmail;
  forms::TextBox txtEmail;
  forms::Label lblNotes;
  forms::TextBox TxtNotes;
  forms::CheckBox chkKfaladeleted;
  forms::DTPicker dtCancel;
  // Not shown: they carry the donor's other columns, which an edit leaves as stored.
  forms::TextBox TxtPhoneWork;
  forms::DataCombo DCJobs;
  forms::CommandButton cmdJobs;
  forms::DataCombo dcProduct;
  forms::DataCombo DCKnownReading;
  forms::DataCombo DCKnownVisible;
  forms::DataCombo DCKnownAudio;
  forms::DataCombo DCDonatNtur;
  forms::CommandButton cmdDonNature;
  forms::DataCombo DCDonatStatus;
  forms::CommandButton cmdDonStatus;
  forms::ComboBox CmbCallPrmsion;
  forms::CommandButton CmdUpdate;

  void chkKfaladeleted_Click();

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  bool CheckFields() override;
  void NewRecordDefaults() override;
  void OpenSearch() override;
  QString BrowseScope() const override;
  void ShowOwnFields(ado::Recordset& rs) override;
  Columns WrittenColumns(bool isNew) const override;

 private:
  PlaceLists places_;
};

}  // namespace fenvaro::persons
