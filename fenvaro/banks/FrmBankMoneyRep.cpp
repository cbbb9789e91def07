/*
 * Shows the balances of one bank branch as a read-only table. Choosing a bank refills the branch
 * list, and choosing a branch reads that branch's rows from VWFinalBankBalance into the grid. The
 * cells hold the keys of accounts and currencies; the lists that Form_Load attaches to those two
 * columns turn the keys into readable text. Read failures are swallowed, so the window stays
 * usable with whatever was loaded.
 */
#include "FrmBankMoneyRep.h"

#include <QWidget>
#include <ado/recordset.h>

#include "BankGrid.h"
#include "DataEntryScreen.h"
#include "LookupCombo.h"
#include "Amounts.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"

namespace fenvaro::banks {

namespace {
bool ConnOpenBankMoneyRep() { return core::Conn.State() == ado::adStateOpen; }
}  // namespace

FrmBankMoneyRep::FrmBankMoneyRep()
    : forms::Form(QStringLiteral("FrmBankMoneyRep")),
      lblHomeName0(*this, QStringLiteral("lblHomeName0"), QStringLiteral("البنك")),
      DCBankName(*this, QStringLiteral("DCBankName")),
      lblHomeName2(*this, QStringLiteral("lblHomeName2"), QStringLiteral("الفرع")),
      DCombBankBranch(*this, QStringLiteral("DCombBankBranch")),
      lblHomeName1(*this, QStringLiteral("lblHomeName1"), QStringLiteral("الارصدة")),
      Flex(*this, QStringLiteral("Flex")),
      CmdUpdate(*this, QStringLiteral("CmdUpdate"), QStringLiteral("تحديث")),
      CmdOk(*this, QStringLiteral("CmdOk"), QStringLiteral("تم")) {
  SetCaption(QStringLiteral("أرصدة البنوك"));
  SetUpGrid(Flex,
            {{"Ser", "م", 480}, {"Acc_ID", "رقم الحساب", 1860}, {"Cur_ID", "العملة", 1890}, {"Value", "الرصيد", 1155}},
            300);
  Flex.SetExtendLastCol(true);
  SetKeyPreview(true);
  SetEnterMovesFocus(true);
  SetEscCloses(true);
  // The lists are chained by these events: a new bank changes what the branch combo offers, and a
  // new branch changes the balances.
  DCBankName.Change += [this] { FillBranches(); };
  DCombBankBranch.Change += [this] { FillBankBalances(); };
  CmdUpdate.Click += [this] { CmdUpdate_Click(); };
  CmdOk.Click += [this] { CmdOk_Click(); };
  Arrange(R"(lblHomeName0 DCBankName lblHomeName2 DCombBankBranch
             lblHomeName1 .
             Flex:4
             ~
             > CmdUpdate CmdOk)");
}

void FrmBankMoneyRep::Form_Load() {
  Body()->setMinimumSize(560, 360);
  core::FillDataCombo(DCBankName, QStringLiteral("select Bank_ID,Bank_Name from tblBank "), false);
  SetKeyedList("Cur_ID", QStringLiteral("select * from tblCurrencies"), "Cur_ID", "Cur_Name");
  SetKeyedList("Acc_ID", QStringLiteral("select * from tblBankAccountNo"), "BankBranchAccNoID", "BankBranchAccNo");
  // The type-ahead helper is a member so that it lives as long as the combo it serves. It is a
  // convenience, so failing to attach it must not stop the window from opening.
  bankTypeAhead_ = std::make_unique<core::AutoComplete>();
  try {
    bankTypeAhead_->SetClient(DCBankName);
  } catch (const std::exception&) {
  }
  core::SetGridWallPaper(Flex);
  Flex.SetRows(2);
  core::CenterForm(*this);
}

// The column shows the name that belongs to the key in a cell; lists are read once per
// opening, so a key added later shows bare.
void FrmBankMoneyRep::SetKeyedList(const char* colKey, const QString& sql, const char* key, const char* text) {
  if (!ConnOpenBankMoneyRep()) return;
  try {
    ado::Recordset rs = core::Conn.Execute(sql);
    QStringList items;
    // Items have the grid's "#key;text" form and are joined with "|", for example
    // "#1;Pound|#2;Dollar". A "|" inside a name would split its item in two, so it becomes a
    // space.
    for (; !rs.Eof(); rs.MoveNext())
      items << QStringLiteral("#%1;%2").arg(rs(QString::fromLatin1(key)).toString(),
                                            rs(QString::fromLatin1(text)).toString().replace(u'|', u' '));
    // With no rows the column gets no list, and its cells show the bare keys.
    if (!items.isEmpty()) Flex.SetColComboList(Flex.ColIndex(QString::fromLatin1(colKey)), items.join(u'|'));
  } catch (const std::exception&) {
  }
}

void FrmBankMoneyRep::FillBranches() {
  // The bank's key goes into the statement as a number; with no bank chosen it is 0.
  core::FillDataCombo(DCombBankBranch,
                      QStringLiteral("select BankBranch_ID,BankBranch_Name from tblBankBranch where Bank_ID=%1")
                          .arg(dataentry::Val(DCBankName.BoundText())),
                      false);
  DCombBankBranch.SetText(QString());
  // A fresh helper replaces the one attached for the previous bank's branches.
  branchTypeAhead_ = std::make_unique<core::AutoComplete>();
  try {
    branchTypeAhead_->SetClient(DCombBankBranch);
  } catch (const std::exception&) {
  }
}

void FrmBankMoneyRep::FillBankBalances() {
  if (!ConnOpenBankMoneyRep()) return;
  try {
    ado::Recordset rs = core::Conn.Execute(QStringLiteral("select * from VWFinalBankBalance where Bank_Branch_ID=%1")
                                               .arg(dataentry::Val(DCombBankBranch.BoundText())));
    // The old branch's rows are dropped only after the query has succeeded, so a failed query
    // leaves the last balances on view.
    EmptyRows(Flex, 2);
    if (rs.RecordCount() > 0) {
      // One row more than the balances, for the header: three balances need four rows, and the
      // data fills rows 1 to 3.
      Flex.SetRows(static_cast<int>(rs.RecordCount()) + 1);
      for (int r = 1; !rs.Eof(); rs.MoveNext(), ++r) {
        Flex.SetTextMatrix(r, QStringLiteral("Ser"), QString::number(r));
        Flex.SetTextMatrix(r, QStringLiteral("Acc_ID"), rs("Bank_Account_ID").toString());
        Flex.SetTextMatrix(r, QStringLiteral("Cur_ID"), rs("Currency_Type_ID").toString());
        // A balance reads as the other screens show money: grouped in thousands, two decimals.
        const vb::Variant balance = rs("Total_Balance");
        // A blank balance gives an empty cell rather than a zero.
        Flex.SetTextMatrix(r, QStringLiteral("Value"), balance.isBlank() ? QString() : core::GroupedAmount(balance.toCurrency(), 2));
      }
    }
  } catch (const std::exception&) {
    // The grid keeps what it could read.
  }
  // Neighbouring rows of the same account share one merged cell, so an account with balances in
  // two currencies shows its number once.
  Flex.SetMergeCells(true);
  Flex.SetMergeCol(Flex.ColIndex(QStringLiteral("Acc_ID")), true);
}

}  // namespace fenvaro::banks
