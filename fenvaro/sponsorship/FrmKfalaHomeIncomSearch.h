// The receipt search: home receipts and department incomes by book, a range of numbers,
// home, part of the donor's name, date and kind; moving onto a row shows that receipt on
// the receipt screen.
#pragma once

#include "forms/Controls.h"
#include "forms/DTPicker.h"
#include "forms/DataCombo.h"
#include "forms/FlexGrid.h"
#include "forms/Form.h"

namespace fenvaro::sponsorship {

class FrmKfalaHomeIncomSearch : public forms::Form {
 public:
  FrmKfalaHomeIncomSearch();

  forms::Label lblBookNo;
  forms::TextBox txtBookNo;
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
  forms::CheckBox chkEradatKfalat0;  // "ايرادت نقدية"
  forms::CheckBox chkEradatKfalat1;  // "ايرادت كفالات"
  forms::CommandButton CmdFind;
  forms::CommandButton CmdExit;
  forms::FlexGrid Flex;

  // The condition the filters make, after "where Trans_Head_ID<>0  ".
  QString Condition() const;
  void CmdFind_Click();
  void CmdExit_Click() { Unload(); }
  void Flex_RowColChange();

 protected:
  void Form_Load() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
};

}  // namespace fenvaro::sponsorship
