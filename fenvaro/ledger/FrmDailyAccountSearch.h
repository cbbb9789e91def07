// The account search of the journal entry: finds an account offered for journal lines by
// a part of its code or name and writes its key into the current line of the journal.
#pragma once

#include "forms/Controls.h"
#include "forms/FlexGrid.h"
#include "forms/Form.h"

namespace fenvaro::ledger {

class FrmDailyAccountSearch : public forms::Form {
 public:
  FrmDailyAccountSearch();

  forms::Label lblCode{*this, "lblCode"};
  forms::TextBox TxtCode{*this, "TxtCode"};
  forms::Label lblAccName{*this, "lblAccName"};
  forms::TextBox TxtAccName{*this, "TxtAccName"};
  forms::FlexGrid Flex{*this, "Flex"};
  forms::CommandButton CmdSearch{*this, "CmdSearch"};
  forms::CommandButton CmdOK{*this, "CmdOK"};
  forms::CommandButton CmdExit{*this, "CmdExit"};

  void CmdSearch_Click();
  void CmdOK_Click();
  void CmdExit_Click();

 protected:
  void Form_Load() override;
};

}  // namespace fenvaro::ledger
