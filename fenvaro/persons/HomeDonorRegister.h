// The registers of a home's donors and of its monthly sponsors. Both keep rows of the one
// person table for one home, read one row a move, lock the home for a user of a home, and
// save the person by one statement that also cancels the call centre's calls waiting for
// his phones. A register declares the controls that follow its name (their order is the
// order Enter walks), which of the table's persons it keeps, its checks and the columns it
// writes; the rest is here.
#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "AutoComplete.h"
#include "DataEntryScreen.h"
#include "PersonLists.h"
#include "PhoneRules.h"
#include "forms/DTPicker.h"
#include "forms/DataCombo.h"

namespace fenvaro::persons {

extern const QString kProductsSql;
extern const QString kKnowingSql;

// The settings both registers share: one row a move, Undo only returns to browsing, a new
// person at once and again after every save.
dataentry::ScreenSettings HomeRegisterSettings(int screenId);

// A column and its value as SQL text.
using Columns = std::vector<std::pair<QString, QString>>;

class HomeDonorRegister : public dataentry::DataEntryScreen {
 public:
  forms::Frame FramCtrls;
  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::Label lblPersonCode;
  forms::TextBox TxtPersonCode;
  forms::Label lblPersonName;
  forms::TextBox TxtPersonName;

  void DCombHome_Click();
  // Reads the lists again, keeping what is chosen: rows added on the lookup screens appear.
  void CmdUpdate_Click();

  // The statements a save runs for the shown values.
  QString InsertStatement() const;
  QString UpdateStatement() const;

 protected:
  // The controls of the person's columns that both registers show, declared by the register
  // after its name controls; they are only bound here, and used once the register is built.
  struct PersonControls {
    forms::DataCombo& DCGovern;
    forms::DataCombo& DCCity;
    forms::TextBox& TxtAddress;
    forms::TextBox& TxtPhoneHome;
    forms::TextBox& TxtPhoneWork;
    forms::TextBox& TxtMobile;
    forms::TextBox& txtEmail;
    forms::TextBox& TxtNotes;
    forms::DataCombo& DCJobs;
    forms::DataCombo& DCKnownReading;
    forms::DataCombo& dcProduct;
    forms::CheckBox& chkKfaladeleted;
    forms::DTPicker& dtCancel;
    PlaceLists& places;
  };

  struct Texts {
    const char16_t* homeLabel;
    const char16_t* codeLabel;
    const char16_t* nameLabel;
    const char* codeScope;  // the persons whose codes a new code follows, before the home's key
  };

  HomeDonorRegister(const QString& name, dataentry::ScreenSettings settings, const Texts& texts,
                    PersonControls person);

  // The user's home, 0 for a user of every home.
  static long UserHome();
  // The chosen home.
  long Home() const;
  // Clearing the screen keeps the home; a user of a home keeps his own.
  void LockToUserHome();

  // The persons browsing walks through.
  virtual QString BrowseScope() const = 0;
  // The register's own columns of the current row, shown after the shared ones.
  virtual void ShowOwnFields(ado::Recordset& rs) = 0;
  // The columns a save writes, with their values.
  virtual Columns WrittenColumns(bool isNew) const = 0;

  // A person is saved under a code: an empty one would stand again for every person saved
  // without one (the proposal is empty when a code of the home is not a whole number).
  bool CodeIsGiven();
  // A refusal of the phone rules; true when both numbers pass.
  bool PhonesPass(HomePhoneLength length);
  // The name's duplicate check within `scope`, the focus on the name when it is taken.
  bool NameIsFree(const QString& name, const QString& scope);

  // A key column as the lookup combos take it ("0" for none).
  static QString Key(const vb::Variant& v);
  // The columns of what both registers show, as an edit writes them.
  Columns PersonColumns() const;
  // Column values.
  static QString Text(const forms::TextBox& box);
  static QString KeyValue(const forms::DataCombo& combo);

  forms::Frame& EntryFrame() override { return FramCtrls; }
  void ShowFields() override;
  void WriteFields() override {}
  void WriteRecord(bool isNew) override;
  void FocusFirstField() override { TxtPersonName.SetFocus(); }
  void NewRecordCode() override;
  QString MoveQuery(dataentry::BrowseMove move, long key) override;

  core::AutoComplete jobsTypeAhead_;
  bool showing_ = false;

 private:
  bool Cancelled() const;

  PersonControls person_;
  QString codeScope_;
};

}  // namespace fenvaro::persons
