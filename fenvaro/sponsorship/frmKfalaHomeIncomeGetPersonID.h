// The donor picker of the receipt screen: the persons of the user's home whose name holds
// the typed text; Enter on a row hands the person to the receipt.
#pragma once

#include "forms/Controls.h"
#include "forms/FlexGrid.h"
#include "forms/Form.h"

namespace fenvaro::sponsorship {

class frmKfalaHomeIncome;

class frmKfalaHomeIncomeGetPersonID : public forms::Form {
 public:
  frmKfalaHomeIncomeGetPersonID();

  // Opens the picker modally for the receipt screen, starting afresh.
  static void Pick(frmKfalaHomeIncome& receipt);

  forms::Label lblPerosnName;
  forms::TextBox txtPersonName;
  forms::CommandButton cmdSearch;
  forms::CommandButton cmdExit;
  forms::FlexGrid flxPersonData;

  void cmdSearch_Click() { SearchDonors(); }
  void SearchDonors();
  // Enter in the grid: the current row goes to the receipt.
  void flxPersonData_KeyPress(int& keyAscii);
  void cmdExit_Click() { Unload(); }

 private:
  frmKfalaHomeIncome* receipt_ = nullptr;
};

}  // namespace fenvaro::sponsorship
