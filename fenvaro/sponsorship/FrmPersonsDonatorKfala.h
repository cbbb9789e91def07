// The monthly sponsors of the homes: a sponsor is a donor with a monthly amount. A user of
// a home keeps his home's sponsors and does not browse the cancelled ones; a user of every
// home chooses the home. Every move reads one row; the save writes one statement and
// cancels the call centre's waiting calls for the sponsor's phones.
#pragma once

#include "HomeDonorRegister.h"

namespace fenvaro::sponsorship {

// A sponsor's name has three parts at least, four when it carries a title ("الحاج",
// "الدكتور", ...); the parts are what single blanks separate, empty ones included.
bool IsValidSponsorName(const QString& name);

class FrmPersonsDonatorKfala : public persons::HomeDonorRegister {
 public:
  FrmPersonsDonatorKfala();

  forms::Label lblKfalaValue;
  forms::TextBox txtKfalaValue;
  forms::Label lblDate;
  forms::DTPicker DTDate;
  forms::CheckBox chkKfaladeleted;
  forms::DTPicker dtCancel;
  forms::Label lblJobs;
  forms::DataCombo DCJobs;
  forms::CommandButton cmdJobs;
  forms::Label lblPhoneHome;
  forms::TextBox TxtPhoneHome;
  forms::Label lblPhoneWork;
  forms::TextBox TxtPhoneWork;
  forms::Label lblMobile;
  forms::TextBox TxtMobile;
  forms::Label lblProduct;
  forms::DataCombo dcProduct;
  forms::Frame FramAddress;
  forms::Label lblGovern;
  forms::DataCombo DCGovern;
  forms::CommandButton cmdPlaces;
  forms::Label lblCity;
  forms::DataCombo DCCity;
  forms::CommandButton cmdSubPlaces;
  forms::Label lblAddress;
  forms::TextBox TxtAddress;
  forms::Label lblKnownReading;
  forms::DataCombo DCKnownReading;
  forms::Label lblEmail;
  forms::TextBox txtEmail;
  forms::Label lblNotes;
  forms::TextBox TxtNotes;
  forms::CommandButton CmdUpdate;

  void chkKfaladeleted_Click();

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& Cancel) override;
  bool CheckFields() override;
  void NewRecordDefaults() override;
  void OpenSearch() override;
  QString BrowseScope() const override;
  void ShowOwnFields(ado::Recordset& rs) override;
  persons::Columns WrittenColumns(bool isNew) const override;

 private:
  persons::PlaceLists places_;
};

}  // namespace fenvaro::sponsorship
