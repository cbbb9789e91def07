// The accounts tree, screen 44: the chart of accounts as a tree, with adding an account
// under any account, changing an account's code or name, deleting and finding one.
#pragma once

#include <QString>
#include <vector>

#include "TreeViewHelper.h"
#include "forms/Controls.h"
#include "ModFormUtils.h"
#include "forms/Form.h"
#include "forms/TreeView.h"

namespace fenvaro::ledger {

class frmAccountsDir : public forms::Form {
 public:
  frmAccountsDir();

  static constexpr int kScreen = 44;

  forms::TreeView tvAccounts{*this, "tvAccounts"};
  forms::Label lblParentCode{*this, "lblParentCode"};
  forms::TextBox txtParentCode{*this, "txtParentCode"};
  forms::Label lblChildCode{*this, "lblChildCode"};
  forms::TextBox txtChildCode{*this, "txtChildCode"};
  forms::Label lblAccName{*this, "lblAccName"};
  forms::TextBox txtAccName{*this, "txtAccName"};
  forms::TextBox txtOldCode{*this, "txtOldCode"};
  forms::TextBox TxtID{*this, "TxtID"};
  forms::TextBox TxtSedLvl{*this, "TxtSedLvl"};
  forms::TextBox TxtModFlag{*this, "TxtModFlag"};
  forms::Frame fraSearch{*this, "fraSearch"};
  forms::OptionButton optByAccCode{fraSearch, "optByAccCode"};
  forms::OptionButton optByAccName{fraSearch, "optByAccName"};
  forms::TextBox txtSearchStr{fraSearch, "txtSearchStr"};
  forms::CommandButton cmdSearch{fraSearch, "cmdSearch"};
  forms::CommandButton CmdNew{*this, "CmdNew"};
  forms::CommandButton cmdEdit{*this, "cmdEdit"};
  forms::CommandButton cmdAdd{*this, "cmdAdd"};
  forms::CommandButton CmdUndo{*this, "CmdUndo"};
  forms::CommandButton cmdDelete{*this, "cmdDelete"};
  forms::CommandButton cmdCancel{*this, "cmdCancel"};

  // The index of the tree node last clicked, 0 when none.
  int SelectedNodeIndex = 0;

  void tvAccounts_NodeClick(const QString& key);
  void CmdNew_Click();
  void cmdEdit_Click();
  void cmdAdd_Click();
  void CmdUndo_Click();
  void cmdDelete_Click();
  void cmdCancel_Click();
  void cmdSearch_Click();

  void LoadAccountsTree();
  // Empties the tree and fills it again from the chart.
  void RebuildTree();

 protected:
  void Form_Load() override;

 private:
  void TxtModFlag_Change();
  void TxtID_Change();
  void ApplyDeleteRule();
  void ShowSelectedAccount(const QString& code);
  void LoadAccountForEdit();
  bool ValidateAccountInput();
  bool AccountCodeExists();
  // The code follows the plan and hangs under an account of the chart; says why not.
  bool AccountCodeAllowed();
  bool SaveAccount();
  void SearchAccountsTree();
  QString SelectedNodeKey() const;

  TreeViewHelper helper_;
  std::vector<QString> nodeKeys_;  // the key of each node, by its index from 1
  // An account typed or changed and not saved.
  core::UnsavedWork unsaved_{*this, TxtModFlag, [this] { cmdAdd_Click(); }};
};

}  // namespace fenvaro::ledger
