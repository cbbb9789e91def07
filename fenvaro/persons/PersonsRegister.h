// The suppliers, customers and beneficiaries: one screen design whose kind sets the flag
// it writes, the account its codes run under and its texts. A supplier also owns a ledger
// account under "2206", made, renamed and deleted with him in one transaction.
#pragma once

#include "AutoComplete.h"
#include "DataEntryScreen.h"
#include "PersonLists.h"
#include "forms/DataCombo.h"

namespace fenvaro::persons {

struct PersonKind {
  int screenId;
  const char* window;
  const char* flag;         // IsSupp, IsClient or IsBeneficary
  long codeAccount;         // Acc_ID of the account whose code heads the kind's codes
  const char* caption;
  const char* codeLabel;
  const char* nameLabel;
  const char* jobLabel;
  const char* phonesFrame;
  const char* addressFrame;
  const char* districtsButton;  // the "..." beside the districts
  bool ownsAccount;
};

class PersonsRegister : public dataentry::DataEntryScreen {
 public:
  forms::Frame FramCtrls;
  forms::Label lblPersonCode;
  forms::TextBox TxtPersonCode;
  forms::Label lblPersonName;
  forms::TextBox TxtPersonName;
  forms::Label lblJobs;
  forms::DataCombo DCJobs;
  forms::CommandButton cmdJobs;
  forms::Frame FramPhones;
  forms::Label lblPhoneHome;
  forms::TextBox TxtPhoneHome;
  forms::Label lblPhoneWork;
  forms::TextBox TxtPhoneWork;
  forms::Label lblMobile;
  forms::TextBox TxtMobile;
  forms::Frame FramAddress;
  forms::Label lblGovern;
  forms::DataCombo DCGovern;
  forms::CommandButton cmdPlaces;
  forms::Label lblCity;
  forms::DataCombo DCCity;
  forms::CommandButton cmdPlacesSub;
  forms::Label lblAddress;
  forms::TextBox TxtAddress;
  forms::Label lblNotes;
  forms::TextBox TxtNotes;
  forms::CommandButton CmdUpdate;

  void CmdUpdate_Click();

  // The account a supplier owns: "tblSuppClientDonator/" and his key.
  static QString AccountLink(long personId);
  static const QString kSuppliersParent;  // "2206"

 protected:
  explicit PersonsRegister(const PersonKind& kind);

  forms::Frame& EntryFrame() override { return FramCtrls; }
  void Form_Load() override;
  void Form_Activate() override;
  void ShowFields() override;
  void WriteFields() override;
  bool CheckFields() override;
  void FocusFirstField() override { TxtPersonCode.SetFocus(); }
  void NewRecordCode() override;
  void AfterWrite() override;
  void DeleteOwnedRows(long key) override;

 private:
  void FillLists();
  // The rows a code or a name is unique among: this screen's kind of person.
  QString KindScope() const;

  const PersonKind& kind_;
  PlaceLists places_;
  core::AutoComplete jobsTypeAhead_;
};

class FrmPersonsSupplier : public PersonsRegister {
 public:
  FrmPersonsSupplier();
};

class FrmPersonsCustomer : public PersonsRegister {
 public:
  FrmPersonsCustomer();
  forms::CommandButton& cmdSubPlaces = cmdPlacesSub;
};

class FrmPersonsBeneficiary : public PersonsRegister {
 public:
  FrmPersonsBeneficiary();
  forms::CommandButton& cmdSubPlaces = cmdPlacesSub;
};

}  // namespace fenvaro::persons
