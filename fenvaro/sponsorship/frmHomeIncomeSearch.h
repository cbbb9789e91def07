// The donation receipts of the homes by a range of numbers, home, part of the donor's
// name, date and aim; moving onto a row shows that receipt on the receipt screen.
#pragma once

#include "forms/Controls.h"
#include "forms/DTPicker.h"
#include "forms/DataCombo.h"
#include "forms/FlexGrid.h"
#include "forms/Form.h"

namespace fenvaro::sponsorship {

class frmHomeIncomeSearch : public forms::Form {
 public:
  frmHomeIncomeSearch();

  forms::Label lblEsalNO;
  forms::TextBox txtEsalNO;
  forms::Label lblEsalNOTo;
  forms::TextBox txtEsalNOTo;
  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::Label lblPersonName;
  forms::TextBox TxtPersonName;
  forms::Label lblDate;
  forms::DTPicker DTPick;
  forms::Label lblDonationAim;
  forms::DataCombo DCombDonationAim;
  forms::CommandButton CmdFind;
  forms::CommandButton CmdShow;
  forms::CommandButton CmdExit;
  forms::FlexGrid Flex;

  // The search's statement for the shown filters.
  QString SearchStatement() const;
  void CmdFind_Click();
  void CmdExit_Click() { Unload(); }
  void Flex_RowColChange();

 protected:
  void Form_Load() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
};

}  // namespace fenvaro::sponsorship
