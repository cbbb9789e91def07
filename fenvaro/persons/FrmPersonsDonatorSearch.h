// Finds the donors of one home by code or name, exactly or by a part, and shows the one the
// user moves to on the donor register.
#pragma once

#include "HomePersonSearch.h"

namespace fenvaro::persons {

class FrmPersonsDonatorSearch : public HomePersonSearch {
 public:
  FrmPersonsDonatorSearch();

  forms::Label lblFind;
  forms::CheckBox ChkFind;
  forms::CommandButton CmdFind;
  forms::CommandButton CmdShow;
  forms::CommandButton CmdExit;
  forms::FlexGrid Flex;

  void CmdFind_Click();

  // The search's statement for the shown boxes.
  QString SearchStatement() const;

 protected:
  void Form_Load() override;
  void ShowOnRegister(long personId) override;
};

}  // namespace fenvaro::persons
