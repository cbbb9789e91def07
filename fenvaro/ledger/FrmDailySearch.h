// The journal search: finds journal entries by number and money type; every entry the
// user moves to in the list is shown at once on the journal entry screen.
#pragma once

#include "forms/Controls.h"
#include "forms/FlexGrid.h"
#include "forms/Form.h"

namespace fenvaro::ledger {

class FrmDailySearch : public forms::Form {
 public:
  FrmDailySearch();

  // The command time-out the search gives the shared connection for the rest of the run.
  static constexpr int kCommandTimeout = 100;

  forms::Label lblNumber{*this, "lblNumber"};
  forms::TextBox TxtDlyNo1{*this, "TxtDlyNo1"};
  forms::CheckBox ChkSearch{*this, "ChkSearch"};
  forms::Label lblMoneyType{*this, "lblMoneyType"};
  forms::ComboBox CmbMoneyType{*this, "CmbMoneyType"};
  forms::CommandButton CmdSearch{*this, "CmdSearch"};
  forms::CommandButton CmdExit{*this, "CmdExit"};
  forms::FlexGrid FlexSearch{*this, "FlexSearch"};

  void CmdSearch_Click();
  void CmdExit_Click();
  void SearchEntries();

 protected:
  void Form_Load() override;

 private:
  void FlexSearch_RowColChange();
};

}  // namespace fenvaro::ledger
