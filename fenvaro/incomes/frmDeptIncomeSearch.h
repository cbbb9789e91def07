// The search of department income receipts by number range, department, donor, date and
// aim; choosing a found receipt shows it on the department income screen.
#pragma once

#include "forms/Controls.h"
#include "forms/DTPicker.h"
#include "forms/DataCombo.h"
#include "forms/FlexGrid.h"
#include "forms/Form.h"

namespace fenvaro::incomes {

class frmDeptIncomeSearch : public forms::Form {
 public:
  frmDeptIncomeSearch();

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
  forms::CommandButton cmdExit;
  forms::FlexGrid Flex;

  void CmdFind_Click();
  void Flex_CellChanged();
  // The query of the search as the criteria on screen make it.
  QString SearchQuery() const;

 protected:
  void Form_Load() override;
};

}  // namespace fenvaro::incomes
