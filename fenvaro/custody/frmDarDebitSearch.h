// Finds the homes' cheques of one year by home, exact cheque number and governorate, and
// brings the cheque of the list's current row onto the cheques screen each time the row moves.
#pragma once

#include "forms/Controls.h"
#include "forms/DTPicker.h"
#include "forms/DataCombo.h"
#include "forms/FlexGrid.h"
#include "forms/Form.h"

namespace fenvaro::custody {

class frmDarDebitSearch : public forms::Form {
 public:
  frmDarDebitSearch();

  forms::Label lblYear;
  forms::DTPicker dtYear;
  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::Label lblPlace;
  forms::DataCombo dcPlace;
  forms::Label lblCheckNo;
  forms::TextBox txtCheckNo;
  forms::FlexGrid flxDataSearch;
  forms::CommandButton cmdSearch;
  forms::CommandButton cmdExit;

  void cmdSearch_Click();
  void flxDataSearch_RowColChange();

 protected:
  void Form_Load() override;
};

}  // namespace fenvaro::custody
