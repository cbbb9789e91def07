// Finds the sponsors of one home by code, name and phones, the cancelled ones alone when
// asked, and shows the one the user moves to on the sponsor register.
#pragma once

#include "HomePersonSearch.h"

namespace fenvaro::sponsorship {

class FrmPersonsDonatorKfalaSearch : public persons::HomePersonSearch {
 public:
  FrmPersonsDonatorKfalaSearch();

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

  // The search's statement for the shown boxes.
  QString SearchStatement() const;

 protected:
  void ShowOnRegister(long personId) override;
};

}  // namespace fenvaro::sponsorship
