// The search of in-kind receipts: by receiving home, receipt number, part of the donor's
// name and donation day. A click on a found row shows that receipt on the receipt screen
// behind the dialog, which stays open for further picks.
#pragma once

#include "forms/Controls.h"
#include "forms/DTPicker.h"
#include "forms/DataCombo.h"
#include "forms/FlexGrid.h"
#include "forms/Form.h"

namespace fenvaro::inkind {

inline const QString kSearchNoHome = QStringLiteral("عفوا يرجى تحديد اسم الدار");

class frmStuffIncomeSearch : public forms::Form {
 public:
  frmStuffIncomeSearch();

  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::Label lblEsalNO;
  forms::TextBox txtEsalNO;
  forms::Label lblPersonName;
  forms::TextBox TxtPersonName;
  forms::Label lblDate;
  forms::DTPicker DTPick;
  forms::CommandButton CmdFind;
  forms::CommandButton CmdShow;
  forms::CommandButton CmdExit;
  forms::FlexGrid Flex;

  // The query the criteria make.
  QString Query() const;
  void CmdFind_Click();
  void CmdExit_Click() { Unload(); }
  void Flex_Click();

 protected:
  void Form_Load() override;
};

}  // namespace fenvaro::inkind
