// The rights editor: one row per screen, one check column per right; a user's rights are
// loaded from and written back to tblJunkUsersScreens as a whole.
#pragma once

#include <cstdint>
#include <memory>

#include "AutoComplete.h"
#include "forms/Controls.h"
#include "forms/DataCombo.h"
#include "forms/FlexGrid.h"
#include "forms/Form.h"

namespace fenvaro::core {

class FrmUserRoles : public forms::Form {
 public:
  FrmUserRoles();

  forms::Label Label1{*this, "Label1"};
  forms::Label Label2{*this, "Label2"};
  forms::DataCombo DCDepartment{*this, "DCDepartment"};
  forms::DataCombo DCUsers{*this, "DCUsers"};
  forms::OptionButton OpAllPrem{*this, "OpAllPrem"};
  forms::OptionButton OpClrPrem{*this, "OpClrPrem"};
  forms::OptionButton OpCust{*this, "OpCust"};
  forms::FlexGrid Grid{*this, "Grid"};
  forms::CommandButton btnSave{*this, "btnSave"};
  forms::CommandButton BtnExit{*this, "BtnExit"};

  void FiLLGrid();
  void Retrive(std::int16_t userId);
  void SavePrmsions(std::int16_t userId);

  void DCDepartment_Change();
  void DCUsers_Change();
  void OpAllPrem_Click();
  void OpClrPrem_Click();
  void Grid_RowColChange();
  void Grid_AfterEdit(int Row, int Col);
  void btnSave_Click();
  void BtnExit_Click();

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

 private:
  void SetAllRights(bool value);
  AutoComplete departmentTypeAhead_;
  std::unique_ptr<AutoComplete> usersTypeAhead_;
};

}  // namespace fenvaro::core
