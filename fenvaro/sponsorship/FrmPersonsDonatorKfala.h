// The monthly sponsors of the homes: a sponsor is a donor with a monthly amount. A user of
// a home keeps his home's sponsors and does not browse the cancelled ones; a user of every
// home chooses the home. Every move reads one row; the save writes one statement and
// cancels the call centre's waiting calls for the sponsor's phones.
#pragma once

#include "AutoComplete.h"
#include "DataEntryScreen.h"
#include "PersonLists.h"
#include "forms/DTPicker.h"
#include "forms/DataCombo.h"

namespace fenvaro::sponsorship {

// A sponsor's name has three parts at least, four when it carries a title ("الحاج",
// "الدكتور", ...); the parts are what single blanks separate, empty ones included.
bool IsValidSponsorName(const QString& name);

class FrmPersonsDonatorKfala : public dataentry::DataEntryScreen {
 public:
  FrmPersonsDonatorKfala();

  forms::Frame FramCtrls;
  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::Label lblPersonCode;
  forms::TextBox TxtPersonCode;
  forms::Label lblPersonName;
  forms::TextBox TxtPersonName;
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

  void CmdUpdate_Click();
  void DCombHome_Click();
  void chkKfaladeleted_Click();

 protected:
  forms::Frame& EntryFrame() override { return FramCtrls; }
  void Form_Load() override;
  void Form_Activate() override;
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
  QString InsertStatement() const;
  QString UpdateStatement() const;

  persons::PlaceLists places_;
  core::AutoComplete jobsTypeAhead_;
  bool showing_ = false;
};

}  // namespace fenvaro::sponsorship
