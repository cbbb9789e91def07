// Finds a home's spending permissions by home, a range of committee numbers (compared as
// text), the receiver's name and the spending day, and brings the one clicked onto the
// permission screen; it stays open beside that screen for the next one.
#pragma once

#include "forms/Controls.h"
#include "forms/DTPicker.h"
#include "forms/DataCombo.h"
#include "forms/FlexGrid.h"
#include "forms/Form.h"

namespace fenvaro::custody {

class FrmPermisionSafeSpendHomeSearch : public forms::Form {
 public:
  FrmPermisionSafeSpendHomeSearch();

  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::Label lblEsalNO;
  forms::TextBox txtEsalNO;
  forms::Label lblEsalNOTo;
  forms::TextBox txtEsalNOTo;
  forms::Label lblRecivier;
  forms::TextBox txtRecivier;
  forms::Label lblDate;
  forms::DTPicker DTPick;
  forms::FlexGrid Flex;
  forms::CommandButton CmdFind;
  forms::CommandButton CmdShow;
  forms::CommandButton CmdExit;

  void CmdFind_Click();
  void Flex_Click();

 protected:
  void Form_Load() override;
};

}  // namespace fenvaro::custody
