// Finds the bank deposit receipts of one home in one year, optionally by number, and shows
// the one clicked on the deposit screen.
#pragma once

#include "forms/Controls.h"
#include "forms/DTPicker.h"
#include "forms/DataCombo.h"
#include "forms/FlexGrid.h"
#include "forms/Form.h"

namespace fenvaro::banks {

class frmInCheqBookSearch : public forms::Form {
 public:
  frmInCheqBookSearch();

  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::Label lblYear;
  forms::DTPicker dtYear;
  forms::Label lblEsalNo;
  forms::TextBox txtEsalNo;
  forms::CommandButton cmdSearch;
  forms::CommandButton cmdExit;
  forms::FlexGrid flxJunkBooksEda3Search;

  void cmdSearch_Click();
  void flxJunkBooksEda3Search_Click();

 protected:
  void Form_Load() override;

 private:
  void SearchDeposits();
};

}  // namespace fenvaro::banks
