// Finds the saved links of a home in the year the linking screen shows, by link, book or
// deposit number, and opens the one picked in the linking screen.
#pragma once

#include "forms/Controls.h"
#include "forms/DataCombo.h"
#include "forms/FlexGrid.h"
#include "forms/Form.h"

namespace fenvaro::calls {

class frmEda3atSearch : public forms::Form {
 public:
  frmEda3atSearch();

  forms::Label Label4;
  forms::DataCombo DCombHome;
  forms::Label Label5_0;
  forms::TextBox txtJunkNO;
  forms::Label Label5_1;
  forms::TextBox txtBookNO;
  forms::Label Label5_2;
  forms::TextBox txtEda3No;
  forms::CommandButton cmdSearch;
  forms::CommandButton cmdExit;
  forms::FlexGrid flxJunkBooksEda3Search;

  void cmdSearch_Click();
  void flxJunkBooksEda3Search_Click();

 protected:
  void Form_Load() override;

 private:
  void SearchJunk();
};

}  // namespace fenvaro::calls
