// The employee search: finds employees of the user's home (or of every department) by
// code and name, and shows the picked one on the employees screen.
#pragma once

#include "forms/Controls.h"
#include "forms/FlexGrid.h"
#include "forms/Form.h"

namespace fenvaro::masterdata {

class frmDeptEmpSearch : public forms::Form {
 public:
  frmDeptEmpSearch();

  forms::Label lblPersonCode;
  forms::TextBox TxtPersonCode;
  forms::Label lblPersonName;
  forms::TextBox TxtPersonName;
  forms::Label lblFind;
  forms::CheckBox ChkFind;
  forms::CommandButton CmdFind;
  forms::CommandButton CmdShow;
  forms::CommandButton cmdExit;
  forms::FlexGrid Flex;

  void CmdFind_Click();
  void CmdShow_Click();
  void cmdExit_Click() { Unload(); }

 protected:
  void Form_Load() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
};

}  // namespace fenvaro::masterdata
