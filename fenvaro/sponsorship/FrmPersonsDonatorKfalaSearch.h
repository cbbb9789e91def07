// Finds the sponsors of one home by code, name and phones, the cancelled ones alone when
// asked, and shows the one the user moves to on the sponsor register.
#pragma once

#include "forms/Controls.h"
#include "forms/DataCombo.h"
#include "forms/FlexGrid.h"
#include "forms/Form.h"

namespace fenvaro::sponsorship {

class FrmPersonsDonatorKfalaSearch : public forms::Form {
 public:
  FrmPersonsDonatorKfalaSearch();

  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::Label lblPersonCode;
  forms::TextBox TxtPersonCode;
  forms::Label lblPersonName;
  forms::TextBox TxtPersonName;
  forms::Label lblPhoneHome;
  forms::TextBox TxtPhoneHome;
  forms::Label lblPhoneWork;
  forms::TextBox TxtPhoneWork;
  forms::Label lblMobile;
  forms::TextBox TxtMobile;
  forms::CheckBox ChkFind;
  forms::CheckBox chkIsDeleted;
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

}  // namespace fenvaro::sponsorship
