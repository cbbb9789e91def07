// Two small windows that only read: for one department or home, the balance of its custody
// account (FrmMoneySafe) and the balances per currency of its cash-donation account
// (FrmDonationMoneyDep), as VWDepDonationBalance keeps them. Every choice of department,
// "تحديث" and every activation read them again. A user without the right to change the
// department sees his own only.
#pragma once

#include "TypeAheads.h"
#include "forms/Controls.h"
#include "forms/DataCombo.h"
#include "forms/FlexGrid.h"
#include "forms/Form.h"

namespace fenvaro::custody {

// What the two windows share: the department list, the rights, the account found by its
// link to the department, and the refreshes.
class DepartmentBalanceWindow : public forms::Form {
 public:
  forms::Label lblHome;
  forms::DataCombo DCombHome;
  forms::CommandButton CmdUpdate;
  forms::CommandButton CmdOk;

  void RefreshBalance();
  void CmdOk_Click() { Unload(); }

 protected:
  DepartmentBalanceWindow(const QString& name, int screen, const QString& parentAccount);
  void Form_Load() override;
  void Form_Activate() override { RefreshBalance(); }
  // Shows the view's rows for the account (none when it has none).
  virtual void ShowBalances(ado::Recordset& rows) = 0;
  virtual void LoadLists() {}

 private:
  int screen_;
  QString parentAccount_;
};

class FrmMoneySafe : public DepartmentBalanceWindow {
 public:
  FrmMoneySafe();
  forms::Label lblMoneySafe;
  forms::TextBox TxtMoneySafe;

 protected:
  void ShowBalances(ado::Recordset& rows) override;

 private:
  void LoadLists() override;
  TypeAheads typeAhead_;
};

class FrmDonationMoneyDep : public DepartmentBalanceWindow {
 public:
  FrmDonationMoneyDep();
  forms::Label lblFlex;
  forms::FlexGrid Flex;

 protected:
  void ShowBalances(ado::Recordset& rows) override;

 private:
  void LoadLists() override;
};

}  // namespace fenvaro::custody
