// The account picker of the ledger report forms: finds accounts of the chart by a part of
// their code or name and answers the chosen code, or in list mode every account picked.
#pragma once

#include <QString>
#include <vector>

#include "forms/Controls.h"
#include "forms/FlexGrid.h"
#include "forms/Form.h"

namespace fenvaro::ledger {

struct PickedAccount {
  QString code;
  QString name;
};

class frmGetAccountCode : public forms::Form {
 public:
  frmGetAccountCode();

  forms::Label lblCode{*this, "lblCode"};
  forms::TextBox TxtCode{*this, "TxtCode"};
  forms::Label lblAccName{*this, "lblAccName"};
  forms::TextBox TxtAccName{*this, "TxtAccName"};
  forms::FlexGrid Flex{*this, "Flex"};
  forms::CommandButton CmdOK{*this, "CmdOK"};
  forms::CommandButton CmdExit{*this, "CmdExit"};
  forms::CommandButton CmdSearch{*this, "CmdSearch"};

  // The code chosen in single mode; empty when the user left without choosing.
  QString AccCode() const { return accCode_; }
  void SetAccCode(const QString& code) { accCode_ = code; }
  // List mode: several picks, each appended to AccountList as "," + code + "-" + name.
  bool CreateList = false;
  QString AccountList;
  // The same picks kept whole, for callers that must not split names holding "," or "-".
  std::vector<PickedAccount> PickedAccounts;

  void SearchAccounts();
  void CmdOK_Click();
  void CmdExit_Click();

 protected:
  void Form_Load() override;

 private:
  QString accCode_;
};

}  // namespace fenvaro::ledger
