// The two stock windows: what one store holds, and the in-kind receipts whose items no
// permit has yet taken into a store. They only read; every activation and "تحديث" read again.
#pragma once

#include <memory>

#include "AutoComplete.h"
#include "forms/Controls.h"
#include "forms/DataCombo.h"
#include "forms/FlexGrid.h"
#include "forms/Form.h"

namespace fenvaro::stores {

class FrmStoreItems : public forms::Form {
 public:
  FrmStoreItems();

  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::FlexGrid Flex;
  forms::CommandButton CmdUpdate;
  forms::CommandButton CmdOk;

  void Refresh();

 protected:
  void Form_Load() override;
  void Form_Activate() override { Refresh(); }

 private:
  std::unique_ptr<core::AutoComplete> typeAhead_;
};

class FrmItemsNotAdded : public forms::Form {
 public:
  FrmItemsNotAdded();

  forms::CheckBox ChkDep;
  forms::DataCombo DCombHome;
  forms::FlexGrid Flex;
  forms::CommandButton CmdUpdate;
  forms::CommandButton CmdOk;

  void Refresh();
  void ChkDep_Click();

 protected:
  void Form_Load() override;
  void Form_Activate() override { Refresh(); }
};

}  // namespace fenvaro::stores
