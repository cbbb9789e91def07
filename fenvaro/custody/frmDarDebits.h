// The cheques the society hands to its homes, screen 46: a plain entry form that adds a
// cheque, or rewrites the one its search brought back, and is then empty for the next.
#pragma once

#include "forms/Controls.h"
#include "forms/DTPicker.h"
#include "forms/DataCombo.h"
#include "ModFormUtils.h"
#include "forms/Form.h"

namespace fenvaro::custody {

class frmDarDebits : public forms::Form {
 public:
  static constexpr int kScreen = 46;

  frmDarDebits();

  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::Label lblEmpName;
  forms::DataCombo dcEmpName;
  forms::Label lblBankNames;
  forms::DataCombo DcBankNames;
  forms::Label lblBankBranchesName;
  forms::DataCombo dcBankBranchesName;
  forms::Label lblMainPlace;
  forms::DataCombo dcMainPlace;
  forms::Label lblchecksNo;
  forms::TextBox txtchecksNo;
  forms::Label lblChecksValue;
  forms::TextBox txtChecksValue;
  forms::Label lblChecksDate;
  forms::DTPicker dtChecksDate;
  forms::Label lblNotes;
  forms::TextBox txtNotes;
  forms::TextBox TxtID;
  forms::TextBox TxtModFlag;
  forms::CommandButton CmdNew;
  forms::CommandButton CmdSave;
  forms::CommandButton CmdEdit;
  forms::CommandButton CmdDelete;
  forms::CommandButton CmdUndo;
  forms::CommandButton cmdSearch;
  forms::CommandButton CmdExit;

  // Brings the cheque of that record number onto the screen; a number no cheque has
  // changes no field.
  void retriveData(long recID);
  void CmdNew_Click();
  void CmdSave_Click();
  void cmdSearch_Click();

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

 private:
  bool Refuse(const QString& message, forms::Control& focus);
  void FillEmployees();
  void FillBranches();

  // A cheque typed, or a stored one changed, and not saved.
  core::UnsavedWork unsaved_{*this, [this] { CmdSave_Click(); }};
};

}  // namespace fenvaro::custody
