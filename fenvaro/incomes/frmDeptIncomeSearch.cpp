/*
 * Finds department income receipts by the criteria on screen and passes the chosen one to the
 * department income screen. Loading fills the aim and department lists and, for a user tied to a
 * department, fixes that choice. The search button turns the filled criteria into one SQL text,
 * reads the result forward once and writes one grid row per record, with the header key kept in
 * the row. Moving to a grid row takes that key back out and has the income screen find the record
 * by it.
 */
#include "frmDeptIncomeSearch.h"

#include <ado/quote.h>
#include <ado/recordset.h>

#include "BankGrid.h"
#include "BankLists.h"
#include "DataEntryScreen.h"
#include "IncomeCommon.h"
#include "LookupCombo.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "ModUserPermsion.h"
#include "frmDeptIncome.h"
#include "forms/MsgBox.h"
#include "PersonNames.h"

namespace fenvaro::incomes {

namespace {
// A result above zero ties the user to that department; zero or below leaves the choice open.
// Form_Load and SearchQuery both ask here, so the locked combo and the query follow the same rule.
long DepartmentOfUserDeptIncomeSearch() { return dataentry::Val(core::CurrentDepID); }
}  // namespace

frmDeptIncomeSearch::frmDeptIncomeSearch()
    : forms::Form(QStringLiteral("frmDeptIncomeSearch")),
      lblEsalNO(*this, QStringLiteral("lblEsalNO"), QStringLiteral("من إيصال")),
      txtEsalNO(*this, QStringLiteral("txtEsalNO")),
      lblEsalNOTo(*this, QStringLiteral("lblEsalNOTo"), QStringLiteral("الى إيصال")),
      txtEsalNOTo(*this, QStringLiteral("txtEsalNOTo")),
      lblHome(*this, QStringLiteral("lblHome"), QStringLiteral("اسم الدار")),
      DCombHome(*this, QStringLiteral("DCombHome")),
      lblPersonName(*this, QStringLiteral("lblPersonName"), QStringLiteral("أسم المتبرع")),
      TxtPersonName(*this, QStringLiteral("TxtPersonName")),
      lblDate(*this, QStringLiteral("lblDate"), QStringLiteral("ت التحصيل")),
      DTPick(*this, QStringLiteral("DTPick")),
      lblDonationAim(*this, QStringLiteral("lblDonationAim"), QStringLiteral("هدف التبرع :")),
      DCombDonationAim(*this, QStringLiteral("DCombDonationAim")),
      CmdFind(*this, QStringLiteral("CmdFind"), QStringLiteral("بحث")),
      cmdExit(*this, QStringLiteral("cmdExit"), QStringLiteral("خروج")),
      Flex(*this, QStringLiteral("Flex")) {
  SetEnterMovesFocus(true);
  for (forms::TextBox* t : {&txtEsalNO, &txtEsalNOTo})
    t->KeyPress += [](int& k) { k = core::KeyFilter(core::kCode, k); };
  TxtPersonName.KeyPress += [](int& k) { k = core::KeyFilter(core::kName, k); };
  // With its check box the picker can stand without a date, in which case SearchQuery adds no date
  // condition.
  DTPick.SetCheckBox(true);
  // The number's heading shows whole.
  banks::SetUpGrid(Flex,
                   {{"Ser", "م", 495},
                    {"Trans_Code", "رقم الايصال", 975},
                    {"Person_Name", "أسم المتبرع", 2115},
                    {"Trans_Date", "تاريخ التحصيل", 1185},
                    {"Trans_Head_ID", "Trans_Head_ID", 960, true}},
                   300);
  Flex.SetEditable(forms::flexEDNone);
  CmdFind.Click += [this] { CmdFind_Click(); };
  cmdExit.Click += [this] { Unload(); };
  Flex.RowColChange += [this] { Flex_CellChanged(); };
  Arrange(R"(lblEsalNO txtEsalNO lblEsalNOTo txtEsalNOTo
             lblHome DCombHome lblPersonName TxtPersonName
             lblDate DTPick lblDonationAim DCombDonationAim
             Flex:4
             >CmdFind cmdExit)");
}

void frmDeptIncomeSearch::Form_Load() {
  Resize(560, 460);
  core::FillDataCombo(DCombDonationAim, QStringLiteral("select Don_ID,Don_Name from tblDonations"), false);
  core::FillDataCombo(DCombHome, QStringLiteral("select Dep_ID,Dep_Name from tblDepartment where Dep_Type='1'"), false);
  // This has to follow the filling of the list, since the bound key picks one of its rows. The
  // combo is then disabled so that the user stays on that department.
  if (DepartmentOfUserDeptIncomeSearch() > 0) {
    DCombHome.SetBoundText(QString::number(DepartmentOfUserDeptIncomeSearch()));
    DCombHome.SetEnabled(false);
  }
  core::CenterForm(*this);
  core::SetGridWallPaper(Flex);
  banks::EmptyRows(Flex, 1);
  // The search starts with no date, so receipts of every day are found until the user picks one.
  DTPick.SetValue(QDate());
}

// Receipt numbers compare as numbers ("9" comes before "10"); the donor's name matches
// anywhere inside it, as typed.
QString frmDeptIncomeSearch::SearchQuery() const {
  QString where;
  // The parsed number goes into the SQL, not the typed text. With 5 and 10 typed the two tests add
  // " and trans_code >=5 and trans_code <=10". A bound that is blank or no whole number adds
  // nothing, so either end of the range may stay open.
  if (const auto from = WholeNumber(txtEsalNO.Text()); from && !txtEsalNO.Text().trimmed().isEmpty())
    where += QStringLiteral(" and trans_code >=%1").arg(*from);
  if (const auto to = WholeNumber(txtEsalNOTo.Text()); to && !txtEsalNOTo.Text().trimmed().isEmpty())
    where += QStringLiteral(" and trans_code <=%1").arg(*to);
  if (!DCombHome.Text().trimmed().isEmpty()) where += QStringLiteral(" and dep_ID =%1").arg(banks::KeyOf(DCombHome));
  if (!TxtPersonName.Text().trimmed().isEmpty())
    where += QStringLiteral(" and Trans_Head_ID in (select Trans_Head_ID from tblTransHeaders where ") +
             core::PersonNameHolds(QStringLiteral("Person_ID"), TxtPersonName.Text().trimmed()) + u')';
  // The day is a half-open range, so a Trans_Date with a time of day still matches: 5 March gives
  // >= 5 March and < 6 March.
  if (!DTPick.Text().isEmpty()) {
    const QDate day = DTPick.Value();
    where += QStringLiteral(" and Trans_Date >= %1 and Trans_Date < %2").arg(ado::sqlDate(day), ado::sqlDate(day.addDays(1)));
  }
  if (!DCombDonationAim.Text().trimmed().isEmpty())
    where += QStringLiteral(" and Donation_Aim_ID =%1").arg(banks::KeyOf(DCombDonationAim));
  // Every condition above begins with " and ", so the base has to end inside a where clause. A
  // tied user's department is put in here as well as through the combo, which keeps the limit in
  // the query whatever the combo shows.
  const QString base = DepartmentOfUserDeptIncomeSearch() > 0
                           ? QStringLiteral("select * from RptVWEradDar where Trans_Type=1 and dep_ID=%1").arg(DepartmentOfUserDeptIncomeSearch())
                           : QStringLiteral("select * from RptVWEradDar where Trans_Type=1");
  return base + where;
}

void frmDeptIncomeSearch::CmdFind_Click() {
  if (DCombHome.Text().trimmed().isEmpty()) {
    forms::MsgBox(QStringLiteral("عفوا يرجى تحديد اسم الادارة"), forms::vbOKOnly);
    DCombHome.SetFocus();
    return;
  }
  // The old rows go before the query runs, so a search that finds nothing does not leave the
  // earlier result on screen.
  banks::EmptyRows(Flex, 1);
  try {
    ado::Recordset rs;
    rs.Open(SearchQuery(), core::Conn, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdText);
    // Row 0 holds the headings, so records start at row 1 and the grid needs r + 1 rows: three
    // records end with four rows.
    for (int r = 1; !rs.Eof(); rs.MoveNext(), ++r) {
      Flex.SetRows(r + 1);
      Flex.SetTextMatrix(r, QStringLiteral("Ser"), QString::number(r));
      Flex.SetTextMatrix(r, QStringLiteral("Trans_Code"), rs("Trans_Code").toString());
      Flex.SetTextMatrix(r, QStringLiteral("Trans_Head_ID"), rs("Trans_Head_ID").toString());
      const QDate d = banks::DateOf(rs("Trans_Date").Value());
      Flex.SetTextMatrix(r, QStringLiteral("Trans_Date"), d.isValid() ? d.toString(QStringLiteral("yyyy/MM/dd")) : QString());
      Flex.SetTextMatrix(r, QStringLiteral("Person_Name"), rs("Person_Name").toString());
    }
  } catch (const std::exception&) {
  }
  Flex.SetMergeCells(true);
  Flex.SetMergeCol(Flex.ColIndex(QStringLiteral("Person_Name")), true);
  Flex.SetMergeCol(Flex.ColIndex(QStringLiteral("Trans_Date")), true);
}

void frmDeptIncomeSearch::Flex_CellChanged() {
  const int row = Flex.Row();
  // The heading row and a position outside the filled rows name no receipt.
  if (row <= 0 || row >= Flex.Rows()) return;
  // The income screen is shown first, so that there is an instance to fetch; the cast gives null
  // if the window is missing or of another class, and then no record is looked up.
  core::ShowWindow(QStringLiteral("frmDeptIncome"), false);
  if (auto* screen = dynamic_cast<frmDeptIncome*>(core::WindowInstanceOf(QStringLiteral("frmDeptIncome"))))
    screen->FindRec(dataentry::Val(Flex.TextMatrix(row, QStringLiteral("Trans_Head_ID"))));
  // Showing the other screen can take the focus; it returns to the grid so that the user can go on
  // to the next row.
  Flex.SetFocus();
}

}  // namespace fenvaro::incomes
