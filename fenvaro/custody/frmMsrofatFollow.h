// The follow-up of a home's spending documents: lists one home's documents with their
// follow-up mark, lets a manager tick or clear each (or all) and writes the marks back
// together.
#pragma once

#include "forms/Controls.h"
#include "forms/DTPicker.h"
#include "forms/DataCombo.h"
#include "forms/FlexGrid.h"
#include "forms/Form.h"

namespace fenvaro::custody {

class frmMsrofatFollow : public forms::Form {
 public:
  frmMsrofatFollow();

  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::Label lblEsalNO;
  forms::TextBox txtEsalNO;
  forms::Label lblEsalNOTo;
  forms::TextBox txtEsalNOTo;
  forms::Label lblDateFrom;
  forms::DTPicker dtEsalDateFrom;
  forms::Label lblDateTo;
  forms::DTPicker dtEsalDateTo;
  forms::FlexGrid flxLoadData;
  forms::CheckBox chkSelectAll;
  forms::CommandButton CmdFind;
  forms::CommandButton cmdSave;
  forms::CommandButton cmdExit;

  void CmdFind_Click();
  void chkSelectAll_Click();
  void cmdSave_Click();

 protected:
  void Form_Load() override;
};

}  // namespace fenvaro::custody
