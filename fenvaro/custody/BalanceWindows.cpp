/*
 * Shows what a department holds, as one custody figure or as a grid with a row per currency. The
 * shared base window fills the department list, decides whether the user may change it, and turns
 * the chosen department into an account code and then into balance rows. Each derived window
 * supplies the parent account to search under, prepares its own controls in LoadLists and draws
 * the rows in ShowBalances. Choosing a department and pressing the update button both go through
 * RefreshBalance.
 */
#include "BalanceWindows.h"

#include <QWidget>
#include <ado/quote.h>
#include <ado/recordset.h>
#include <vb/functions.h>

#include "DataEntryScreen.h"
#include "LoginState.h"
#include "LookupCombo.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "ModUserPermsion.h"

namespace fenvaro::custody {

namespace {

bool ConnOpen() { return core::Conn.State() == ado::adStateOpen; }

// A balance as the windows show it: grouped, two decimals; "" for none.
QString Shown(const vb::Variant& total) {
  return total.isNull() ? QString() : vb::Format(vb::Variant(total.toCurrency()), QStringLiteral("#,##0.00"));
}

}  // namespace

DepartmentBalanceWindow::DepartmentBalanceWindow(const QString& name, int screen, const QString& parentAccount)
    : forms::Form(name),
      lblHome(*this, QStringLiteral("lblHome"), QStringLiteral("الجهة")),
      DCombHome(*this, QStringLiteral("DCombHome")),
      CmdUpdate(*this, QStringLiteral("CmdUpdate"), QStringLiteral("تحديث")),
      CmdOk(*this, QStringLiteral("CmdOk"), QStringLiteral("تم")),
      screen_(screen),
      parentAccount_(parentAccount) {
  SetKeyPreview(true);
  SetEnterMovesFocus(true);
  SetEscCloses(true);
  // Change and Click both lead to the same refresh. Running it twice for one choice does no harm,
  // as each run replaces what is shown.
  DCombHome.Change += [this] { RefreshBalance(); };
  DCombHome.Click += [this] { RefreshBalance(); };
  CmdUpdate.Click += [this] { RefreshBalance(); };
  CmdOk.Click += [this] { CmdOk_Click(); };
}

void DepartmentBalanceWindow::Form_Load() {
  core::FillDataCombo(DCombHome, QStringLiteral("select dep_id,dep_name from tblDepartment"), false);
  // Called from the load and not from the constructor, because a virtual call made while the base
  // is being built would not reach the derived window's version.
  LoadLists();
  // Without the permission the window is tied to the user's own department: the combo is set to it
  // and then disabled. This comes after the list is filled, so the bound value has an entry to
  // match.
  if (!core::CheckPermission(9, screen_, true)) {
    DCombHome.SetBoundText(core::CurrentDepID);
    DCombHome.SetEnabled(false);
  }
  core::CenterForm(*this);
}

void DepartmentBalanceWindow::RefreshBalance() {
  if (!ConnOpen()) return;
  try {
    // Accounts are tied to departments by a text key. For department 7 in the custody window this
    // looks for RltedTblID "tblDepartment/7" under Parent_ID "010204".
    ado::Recordset account = core::Conn.Execute(
        QStringLiteral("select Acc_Code from tblAccounts where RltedTblID=%1 and Parent_ID=%2")
            .arg(ado::sqlText(QStringLiteral("tblDepartment/") + QString::number(dataentry::Val(DCombHome.BoundText()))),
                 ado::sqlText(parentAccount_)));
    // Only the first matching account is used. With no match the code stays empty and the view is
    // still queried, so ShowBalances runs and replaces the previous department's figures.
    const QString code = account.Eof() ? QString() : account(QStringLiteral("Acc_Code")).toString();
    ado::Recordset rows =
        core::Conn.Execute(QStringLiteral("select * from VWDepDonationBalance where Acc_Code=%1").arg(ado::sqlText(code)));
    ShowBalances(rows);
  } catch (const std::exception&) {
  }
}

// ---- the custody's balance -------------------------------------------------------------------

FrmMoneySafe::FrmMoneySafe()
    : DepartmentBalanceWindow(QStringLiteral("FrmMoneySafe"), 26, QStringLiteral("010204")),
      lblMoneySafe(*this, QStringLiteral("lblMoneySafe"), QStringLiteral("السلفية")),
      TxtMoneySafe(*this, QStringLiteral("TxtMoneySafe")) {
  SetCaption(QStringLiteral("الصندوق"));
  // The balance is only displayed here, so the box takes no typing.
  TxtMoneySafe.SetLocked(true);
  TxtMoneySafe.SetAlignment(forms::vbRightJustify);
  Arrange(R"(lblHome DCombHome
             lblMoneySafe TxtMoneySafe
             ~
             > CmdUpdate CmdOk)");
}

void FrmMoneySafe::LoadLists() {
  // Runs after Form_Load has filled the combo, so the list is already there when the type-ahead is
  // attached.
  typeAhead_.Attach(DCombHome);
}

// The first currency's balance alone: the custody is kept in one.
void FrmMoneySafe::ShowBalances(ado::Recordset& rows) {
  TxtMoneySafe.SetText(rows.Eof() ? QString() : Shown(rows(QStringLiteral("total")).Value()));
}

// ---- the donations' balances -----------------------------------------------------------------

FrmDonationMoneyDep::FrmDonationMoneyDep()
    : DepartmentBalanceWindow(QStringLiteral("FrmDonationMoneyDep"), 27, QStringLiteral("41")),
      lblFlex(*this, QStringLiteral("lblFlex"), QStringLiteral("الارصدة")),
      Flex(*this, QStringLiteral("Flex")) {
  SetCaption(QStringLiteral("خزينة التبرعات"));
  // The last column has no key or title; with SetExtendLastCol below it takes up the spare width,
  // so the balance column keeps its own.
  core::SetGridColumns(Flex, {{"Ser", "م", 500}, {"Cur_ID", "العملة", 1800}, {"Value", "الرصيد", 1800}, {"", "", 300}}, 1,
                       false);
  Flex.SetColAlignment(Flex.ColIndex(QStringLiteral("Value")), forms::flexAlignRightCenter);
  Flex.SetRows(2);
  Flex.SetExtendLastCol(true);
  Arrange(R"(lblHome DCombHome
             lblFlex .
             Flex:2
             ~
             > CmdUpdate CmdOk)");
  // Every column in sight at once.
  Body()->setMinimumWidth(420);
}

void FrmDonationMoneyDep::LoadLists() {
  core::SetGridWallPaper(Flex);
  Flex.SetRows(2);
  if (!ConnOpen()) return;
  try {
    ado::Recordset rs = core::Conn.Execute(QStringLiteral("select * from tblCurrencies"));
    QStringList items;
    // Builds the grid's list of stored value and shown text, for example "#1;Euro|#2;Dollar". The
    // cell then holds the Cur_ID while the user reads the name. A "|" inside a name becomes a
    // space, since it would otherwise split the entry in two.
    for (; !rs.Eof(); rs.MoveNext())
      items << QStringLiteral("#%1;%2").arg(rs(QStringLiteral("Cur_ID")).toString(),
                                            rs(QStringLiteral("Cur_Name")).toString().replace(u'|', u' '));
    if (!items.isEmpty()) Flex.SetColComboList(Flex.ColIndex(QStringLiteral("Cur_ID")), items.join(u'|'));
  } catch (const std::exception&) {
  }
}

// One row per currency, in the order the view gives them.
void FrmDonationMoneyDep::ShowBalances(ado::Recordset& rows) {
  // Cutting down to the heading row discards the old balances, and going back to 2 leaves one
  // blank row, which is what remains when the view returns nothing.
  Flex.SetRows(1);
  Flex.SetRows(2);
  for (int r = 1; !rows.Eof(); rows.MoveNext(), ++r) {
    // Row 0 is the heading, so the first balance goes to row 1 and needs 2 rows; three currencies
    // end with 4.
    Flex.SetRows(r + 1);
    Flex.SetTextMatrix(r, QStringLiteral("Ser"), QString::number(r));
    // Written as an id; the column's list from LoadLists turns it into the currency's name.
    Flex.SetTextMatrix(r, QStringLiteral("Cur_ID"), rows(QStringLiteral("Currency_Type_ID")).toString());
    Flex.SetTextMatrix(r, QStringLiteral("Value"), Shown(rows(QStringLiteral("total")).Value()));
  }
}

}  // namespace fenvaro::custody
