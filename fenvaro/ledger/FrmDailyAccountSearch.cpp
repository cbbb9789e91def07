/*
 * Lets the user pick an account for a journal line from a search list. The code and name boxes
 * feed CmdSearch_Click, which has FillAccountSearch fill the grid from VWLastAccountName. Choosing
 * a row by button, double click or Enter ends in CmdOK_Click, which writes straight into the grid
 * of the open FrmDaily and then closes this window. The two forms share no other state, so the
 * journal's current row decides where the account lands.
 */
#include "FrmDailyAccountSearch.h"

#include "ModFormUtils.h"
#include "FrmDaily.h"
#include "ModDataBase.h"
#include "Program.h"
#include "AccountSearch.h"
#include "vb/functions.h"

namespace fenvaro::ledger {

namespace {
constexpr int kCodeKind = 3;
}

FrmDailyAccountSearch::FrmDailyAccountSearch()
    : forms::Form(QStringLiteral("FrmDailyAccountSearch"), forms::FormStyle::TopLevel) {
  SetCaption(QStringLiteral("بحث كود الحساب"));
  lblCode.SetCaption(QStringLiteral("كود الحساب"));
  lblAccName.SetCaption(QStringLiteral("اسم الحساب"));
  CmdSearch.SetCaption(QStringLiteral("بحث"));
  CmdOK.SetCaption(QStringLiteral("عرض"));
  CmdExit.SetCaption(QStringLiteral("خروج"));
  SetUpAccountGrid(Flex, true);
  Arrange(R"(lblCode TxtCode lblAccName TxtAccName CmdSearch
             Flex:5
             > CmdOK CmdExit)");
  Resize(560, 420);
  SetKeyPreview(true);
  SetEnterMovesFocus(true);
  SetEscCloses(true);

  // Enter is set to 0 so that it only moves on to the name; other keys go through KeyFilter, whose
  // result replaces the key.
  TxtCode.KeyPress += [this](int& key) {
    if (key == forms::vbKeyReturn) {
      key = 0;
      TxtAccName.SetFocus();
      return;
    }
    key = core::KeyFilter(kCodeKind, key);
  };
  TxtAccName.KeyPress += [this](int& key) {
    if (key != forms::vbKeyReturn) return;
    key = 0;
    CmdSearch_Click();  // Enter runs the search, then the list takes the keyboard
    // A search that found nothing leaves just the heading row, so there is no data row to select.
    if (Flex.Rows() > Flex.FixedRows()) Flex.Select(Flex.FixedRows(), 0);
    Flex.SetFocus();
  };
  Flex.KeyPress += [this](int& key) {
    if (key != forms::vbKeyReturn) return;
    key = 0;
    CmdOK_Click();
  };
  Flex.DblClick += [this] { CmdOK_Click(); };
  CmdSearch.Click += [this] { CmdSearch_Click(); };
  CmdOK.Click += [this] { CmdOK_Click(); };
  CmdExit.Click += [this] { CmdExit_Click(); };
}

void FrmDailyAccountSearch::Form_Load() {
  core::CenterOnScreen(*this);
  core::SetGridWallPaper(Flex);
}

void FrmDailyAccountSearch::CmdSearch_Click() {
  FillAccountSearch(Flex, {QStringLiteral("VWLastAccountName"), QStringLiteral("AccountName"), true}, TxtCode.Text(),
                    TxtAccName.Text());
}

void FrmDailyAccountSearch::CmdOK_Click() {
  try {
    const int row = Flex.Row();
    if (row >= Flex.FixedRows() && row < Flex.Rows()) {
      if (FrmDaily* daily = forms::Form::Find<FrmDaily>()) {
        const int line = daily->Flex.Row();
        // The journal's own row is checked too: with its heading row current, the write would
        // replace a column caption.
        if (line >= daily->Flex.FixedRows() && line < daily->Flex.Rows())
          daily->Flex.SetTextMatrix(line, QStringLiteral("Acc_Name"), Flex.TextMatrix(row, QStringLiteral("Acc_ID")));
      }
    }
  } catch (...) {
  }
  // Runs after the try block, so the window closes even when no row was chosen or the journal is
  // not open.
  Unload();
}

void FrmDailyAccountSearch::CmdExit_Click() { Unload(); }

}  // namespace fenvaro::ledger
