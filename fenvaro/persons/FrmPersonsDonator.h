// The donors of the homes: a user of a home keeps his home's donors, a user of every home
// chooses the home. Every move reads one row; the saved donor is written by one statement
// that also cancels the call centre's waiting calls for his phones.
#pragma once

#include "AutoComplete.h"
#include "DataEntryScreen.h"
#include "PersonLists.h"
#include "forms/DTPicker.h"
#include "forms/DataCombo.h"

namespace fenvaro::persons {

class FrmPersonsDonator : public dataentry::DataEntryScreen {
 public:
  FrmPersonsDonator();

  forms::Frame FramCtrls;
  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::Label lblPersonCode;
  forms::TextBox TxtPersonCode;
  forms::Label lblPersonName;
  forms::TextBox TxtPersonName;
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

  void CmdUpdate_Click();
  void DCombHome_Click();
  void chkKfaladeleted_Click();

  // The statements a donor's save runs, for the shown values.
  QString InsertStatement() const;
  QString UpdateStatement() const;

 protected:
  forms::Frame& EntryFrame() override { return FramCtrls; }
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  void ShowFields() override;
  void WriteFields() override {}
  void WriteRecord(bool isNew) override;
  bool CheckFields() override;
  void NewRecordDefaults() override;
  void FocusFirstField() override { TxtPersonName.SetFocus(); }
  void NewRecordCode() override;
  QString MoveQuery(dataentry::BrowseMove move, long key) override;
  void OpenSearch() override;

 private:
  long Home() const;
  long CurrentHome() const;  // the user's home, 0 for a user of every home

  PlaceLists places_;
  core::AutoComplete jobsTypeAhead_;
  bool showing_ = false;
};

}  // namespace fenvaro::persons
