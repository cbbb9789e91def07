// Finds the donors of one home by code or name, exactly or by a part, and shows the one the
// user moves to on the donor register.
#pragma once

#include "forms/Controls.h"
#include "forms/DataCombo.h"
#include "forms/FlexGrid.h"
#include "forms/Form.h"

namespace fenvaro::persons {

class FrmPersonsDonatorSearch : public forms::Form {
 public:
  FrmPersonsDonatorSearch();

  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::Label lblPersonCode;
  forms::TextBox TxtPersonCode;
  forms::Label lblPersonName;
  forms::TextBox TxtPersonName;
  forms::Label lblFind;
  forms::CheckBox ChkFind;
  forms::CommandButton CmdFind;
  forms::CommandButton CmdShow;
  forms::CommandButton CmdExit;
  forms::FlexGrid Flex;

  void CmdFind_Click();
  void CmdShow_Click();
  void CmdExit_Click() { Unload(); }

  // The search's statement for the shown boxes.
  QString SearchStatement() const;

 protected:
  void Form_Load() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;

 private:
  void Flex_RowColChange();
};

}  // namespace fenvaro::persons
