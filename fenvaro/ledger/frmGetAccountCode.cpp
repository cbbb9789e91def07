/*
 * Searches the accounts as the user types a code or a name, and collects what is picked in the
 * grid. With CreateList set, OK adds the row to AccountList and PickedAccounts and the window
 * stays open for more. Otherwise OK keeps one code in accCode_ and closes.
 */
#include "frmGetAccountCode.h"

#include "ModFormUtils.h"
#include "ModDataBase.h"
#include "Program.h"
#include "AccountSearch.h"
#include "vb/functions.h"

namespace fenvaro::ledger {

frmGetAccountCode::frmGetAccountCode() : forms::Form(QStringLiteral("frmGetAccountCode"), forms::FormStyle::TopLevel) {
  SetCaption(QStringLiteral("البحث عن حساب"));
  lblCode.SetCaption(QStringLiteral("كود الحساب"));
  lblAccName.SetCaption(QStringLiteral("اسم الحساب"));
  CmdOK.SetCaption(QStringLiteral("إضافة"));
  CmdExit.SetCaption(QStringLiteral("خروج"));
  CmdSearch.SetCaption(QStringLiteral("بحث"));
  SetUpAccountGrid(Flex, false);
  Arrange(R"(lblCode TxtCode lblAccName TxtAccName CmdSearch
             Flex:5
             > CmdOK CmdExit)");
  Resize(560, 420);
  // A code is digits, also as an Arabic keyboard types them.
  core::FilterInput(TxtCode, core::kCode);
  // KeyUp comes after the box has taken the key, so the search sees the new text.
  TxtCode.KeyUp += [this](int&, int) { SearchAccounts(); };
  TxtAccName.KeyUp += [this](int&, int) { SearchAccounts(); };
  CmdOK.Click += [this] { CmdOK_Click(); };
  CmdExit.Click += [this] { CmdExit_Click(); };
  CmdSearch.Click += [this] { SearchAccounts(); };
  Flex.DblClick += [this] { CmdOK_Click(); };
}

void frmGetAccountCode::Form_Load() {
  core::CenterOnScreen(*this);
  // Leaving without a choice must not hand back the code chosen at an earlier showing.
  accCode_.clear();
  core::SetGridWallPaper(Flex);
}

void frmGetAccountCode::SearchAccounts() {
  FillAccountSearch(Flex, {QStringLiteral("tblAccounts"), QStringLiteral("Acc_Name"), false}, TxtCode.Text(),
                    TxtAccName.Text());
}

void frmGetAccountCode::CmdOK_Click() {
  const int row = Flex.Row();
  // A heading row or an empty grid is no choice. List mode then does nothing, while single mode
  // still closes, with accCode_ left empty.
  const bool onAccount = row >= Flex.FixedRows() && row < Flex.Rows();
  if (CreateList) {
    if (!onAccount) return;
    Flex.SetCellBackColor(row, 1, row, Flex.Cols() - 1, forms::vbRed);
    const QString code = Flex.TextMatrix(row, QStringLiteral("Acc_Code"));
    const QString name = Flex.TextMatrix(row, QStringLiteral("Acc_Name"));
    // Each entry brings its own leading comma, as in ",1201-Cash,1305-Bank". PickedAccounts keeps
    // code and name apart, so a comma or dash within a name does no harm there.
    AccountList += QStringLiteral(",") + code + QStringLiteral("-") + name;
    PickedAccounts.push_back({code, name});
    return;
  }
  if (onAccount) accCode_ = Flex.TextMatrix(row, QStringLiteral("Acc_Code"));
  Unload();
}

void frmGetAccountCode::CmdExit_Click() { Unload(); }

}  // namespace fenvaro::ledger
