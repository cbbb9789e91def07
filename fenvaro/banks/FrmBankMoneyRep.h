// The balance of each of the society's accounts at one bank branch, per currency. It only
// reads: every activation and "تحديث" read the balances again.
#pragma once

#include <memory>

#include "AutoComplete.h"
#include "forms/Controls.h"
#include "forms/DataCombo.h"
#include "forms/FlexGrid.h"
#include "forms/Form.h"

namespace fenvaro::banks {

class FrmBankMoneyRep : public forms::Form {
 public:
  FrmBankMoneyRep();

  forms::Label lblHomeName0;
  forms::DataCombo DCBankName;
  forms::Label lblHomeName2;
  forms::DataCombo DCombBankBranch;
  forms::Label lblHomeName1;
  forms::FlexGrid Flex;
  forms::CommandButton CmdUpdate;
  forms::CommandButton CmdOk;

  void CmdUpdate_Click() { FillBankBalances(); }
  void CmdOk_Click() { Unload(); }

 protected:
  void Form_Load() override;
  void Form_Activate() override { CmdUpdate_Click(); }

 private:
  void FillBranches();
  void FillBankBalances();
  void SetKeyedList(const char* colKey, const QString& sql, const char* key, const char* text);

  std::unique_ptr<core::AutoComplete> bankTypeAhead_;
  std::unique_ptr<core::AutoComplete> branchTypeAhead_;
};

}  // namespace fenvaro::banks
