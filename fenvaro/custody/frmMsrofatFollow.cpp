/*
 * Lists documents from vwDap_MsrofatSum and writes their follow-up marks to IsSk in
 * tblTransHeaders. CmdFind_Click builds the filter and fills the grid; the ticks then change in
 * the grid alone, by hand or through chkSelectAll_Click, until cmdSave_Click stores them row by
 * row. The hidden Trans_Head_ID column carries each document's key from the search to the save.
 * When a mark is refused, JournalEntryHolding looks for the entry that explains it and the row
 * goes back to the stored mark.
 */
#include "frmMsrofatFollow.h"

#include <QWidget>
#include <ado/quote.h>
#include <ado/recordset.h>

#include "Amounts.h"
#include "DataEntryScreen.h"
#include "HomeCommittee.h"
#include "LoginState.h"
#include "LookupCombo.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "forms/MsgBox.h"

namespace fenvaro::custody {

using dataentry::Val;

namespace {
constexpr int kBoxMsrofatFollow = forms::vbMsgBoxRtlReading | forms::vbMsgBoxRight;
}

frmMsrofatFollow::frmMsrofatFollow()
    : forms::Form(QStringLiteral("frmMsrofatFollow")),
      lblHome(*this, QStringLiteral("lblHome"), QStringLiteral("اسم الدار")),
      DCombHome(*this, QStringLiteral("DCombHome")),
      lblEsalNO(*this, QStringLiteral("lblEsalNO"), QStringLiteral("من الايصال")),
      txtEsalNO(*this, QStringLiteral("txtEsalNO")),
      lblEsalNOTo(*this, QStringLiteral("lblEsalNOTo"), QStringLiteral("الى الايصال")),
      txtEsalNOTo(*this, QStringLiteral("txtEsalNOTo")),
      lblDateFrom(*this, QStringLiteral("lblDateFrom"), QStringLiteral("من تاريخ")),
      dtEsalDateFrom(*this, QStringLiteral("dtEsalDateFrom")),
      lblDateTo(*this, QStringLiteral("lblDateTo"), QStringLiteral("الى تاريخ")),
      dtEsalDateTo(*this, QStringLiteral("dtEsalDateTo")),
      flxLoadData(*this, QStringLiteral("flxLoadData")),
      chkSelectAll(*this, QStringLiteral("chkSelectAll"), QStringLiteral("تحديد الكل")),
      CmdFind(*this, QStringLiteral("CmdFind"), QStringLiteral("عرض")),
      cmdSave(*this, QStringLiteral("cmdSave"), QStringLiteral("حفظ")),
      cmdExit(*this, QStringLiteral("cmdExit"), QStringLiteral("خروج")) {
  SetCaption(QStringLiteral("متابعة المصروفات"));
  // The check box lets a date be absent: an unticked picker has no valid date, and CmdFind_Click
  // then leaves that bound out.
  for (forms::DTPicker* d : {&dtEsalDateFrom, &dtEsalDateTo}) {
    d->SetCustomFormat(QStringLiteral("yyyy/MM/dd"));
    d->SetCheckBox(true);
  }
  core::SetGridColumns(flxLoadData,
                       {{"Ser", "م", 500},
                        {"Trans_Code", "رقم الايصال", 1200},
                        {"sumDonation_Money", "قيمة الايصال", 1500},
                        {"Trans_Date", "تاريخ الايصال", 1400},
                        {"colFollow", "تمت المتابعة", 1200},
                        {"Trans_Head_ID", "", 500, true}},
                       0, true);
  flxLoadData.SetColAlignment(flxLoadData.ColIndex(QStringLiteral("sumDonation_Money")), forms::flexAlignRightCenter);
  const int follow = flxLoadData.ColIndex(QStringLiteral("colFollow"));
  flxLoadData.SetColDataType(follow, forms::flexDTBoolean);
  // Only the follow-up column can be edited; the others show what the database holds, and the save
  // reads the document's key from one of them.
  for (int c = 0; c < flxLoadData.Cols(); ++c) flxLoadData.SetColEditable(c, c == follow);
  flxLoadData.SetEditable(forms::flexEDKbdMouse);
  flxLoadData.SetExtendLastCol(true);
  core::FilterInput(txtEsalNO, core::kCode);
  core::FilterInput(txtEsalNOTo, core::kCode);
  // Another home empties the list, so marks ticked for one home cannot be saved while a different
  // home is shown above them.
  DCombHome.Change += [this] { flxLoadData.SetRows(1); };
  chkSelectAll.Click += [this] { chkSelectAll_Click(); };
  CmdFind.Click += [this] { CmdFind_Click(); };
  cmdSave.Click += [this] { cmdSave_Click(); };
  cmdExit.Click += [this] { Unload(); };
  Arrange(R"(lblHome DCombHome:3
             lblEsalNO txtEsalNO lblEsalNOTo txtEsalNOTo
             lblDateFrom dtEsalDateFrom lblDateTo dtEsalDateTo
             flxLoadData:4
             chkSelectAll
             > CmdFind cmdSave cmdExit)");
}

void frmMsrofatFollow::Form_Load() {
  Body()->setMinimumSize(560, 420);
  for (forms::DTPicker* d : {&dtEsalDateFrom, &dtEsalDateTo}) {
    d->SetValue(QDate::currentDate());
    // The empty date has to come last: it leaves both bounds off when the window opens, so the
    // first search is not limited to today.
    d->SetValue(QDate());
  }
  core::FillDataCombo(DCombHome, QStringLiteral("select Dep_ID,Dep_Name from QryDepartment "), true);
  if (Val(core::CurrentDepID) > 0) {
    // Selected only after the list is filled, and then disabled: a user of one home follows up
    // that home's documents and no other's.
    DCombHome.SetBoundText(core::CurrentDepID);
    DCombHome.SetEnabled(false);
  }
  core::CenterForm(*this);
}

void frmMsrofatFollow::CmdFind_Click() {
  // A home is required here, unlike the receipt numbers and the dates, which narrow the list only
  // when given.
  if (DCombHome.Text().isEmpty()) {
    forms::MsgBox(QStringLiteral("عفوا يرجى تحديد اسم الادارة"), forms::vbOKOnly);
    DCombHome.SetFocus();
    return;
  }
  QString filter;
  const QString from = txtEsalNO.Text().trimmed();
  const QString to = txtEsalNOTo.Text().trimmed();
  // Each end works alone: with just the first number the range is open upwards, with just the
  // second it is open downwards.
  if (!from.isEmpty()) filter += QStringLiteral(" and trans_code >=") + ado::sqlText(from);
  if (!to.isEmpty()) filter += QStringLiteral(" and trans_code <=") + ado::sqlText(to);
  // The bounds are whole days, both included.
  if (const QDate d = dtEsalDateFrom.Value(); d.isValid()) filter += QStringLiteral(" and Trans_Date >= ") + ado::sqlDate(d);
  // Up to 2026/01/02 becomes before 2026-01-03, so a document written during the afternoon of the
  // 2nd is still found.
  if (const QDate d = dtEsalDateTo.Value(); d.isValid())
    filter += QStringLiteral(" and Trans_Date < ") + ado::sqlDate(d.addDays(1));
  const long home = Val(DCombHome.BoundText());
  if (home != 0) filter += QStringLiteral("  and dep_ID=") + QString::number(home);
  forms::FlexGrid& g = flxLoadData;
  // Emptied before the query, so a failed search does not leave earlier rows under the new filter.
  g.SetRows(1);
  try {
    // In the order the permissions were written, whatever the filter: without it each engine
    // and plan gives its own (a number range in the numbers' text order, a period by date).
    // The key is sorted as a value (+), so that the engine still reads the few rows the filter
    // finds through the filter's index rather than walking every permission of the home in key
    // order.
    ado::Recordset rs = core::Conn.Execute(QStringLiteral("select * from vwDap_MsrofatSum where Trans_Head_ID<>0 ") + filter +
                                           QStringLiteral(" order by +Trans_Head_ID"));
    const int follow = g.ColIndex(QStringLiteral("colFollow"));
    for (int r = 1; !rs.Eof(); rs.MoveNext(), ++r) {
      g.SetRows(r + 1);
      g.SetTextMatrix(r, QStringLiteral("Ser"), QString::number(r));
      g.SetTextMatrix(r, QStringLiteral("Trans_Code"), rs("Trans_Code").toString());
      const vb::Variant sum = rs("sumDonation_Money").Value();
      // A document without a sum gets an empty cell, which keeps it apart from one whose sum is
      // really 0.00.
      g.SetTextMatrix(r, QStringLiteral("sumDonation_Money"), sum.isBlank() ? QString() : core::GroupedAmount(sum.toCurrency(), 2));
      const vb::Variant date = rs("Trans_Date").Value();
      g.SetTextMatrix(r, QStringLiteral("Trans_Date"), date.isBlank() ? QString() : date.toDate().toString(QStringLiteral("yyyy/MM/dd")));
      g.SetCellChecked(r, follow, IsMarked(rs("IsSk").Value()));
      // Never shown, but needed: cmdSave_Click updates by this key, not by the receipt number the
      // user sees.
      g.SetTextMatrix(r, QStringLiteral("Trans_Head_ID"), rs("Trans_Head_ID").toString());
    }
  } catch (const std::exception&) {
  }
}

// Sets every listed row to the state of the box, so unticking it also clears marks that were
// ticked one by one. Row 0 is the heading, and nothing reaches the database before cmdSave_Click.
void frmMsrofatFollow::chkSelectAll_Click() {
  const bool all = chkSelectAll.Value() != forms::vbUnchecked;
  const int follow = flxLoadData.ColIndex(QStringLiteral("colFollow"));
  for (int r = 1; r < flxLoadData.Rows(); ++r) flxLoadData.SetCellChecked(r, follow, all);
}

namespace {
// Handed to SaveGuarded for a refused update; cmdSave_Click does not show it, but words its own
// reason for each document.
const QString kLinkedMark = QStringLiteral("عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى");

// Why a document's mark could not be cleared: the journal entry that took it in holds it.
QString JournalEntryHolding(long document, const QString& number) {
  // Several entries may point to the document; the order by key makes the message name the
  // earliest one each time.
  ado::Recordset rs = core::Conn.Execute(
      QStringLiteral("select Trans_Code, Trans_Date from tblTransHeaders where Trans_Head_ID_Child=%1 and Trans_Type in (13,16) "
                     "order by Trans_Head_ID")
          .arg(document));
  // No such entry gives an empty text, and the caller falls back to its general message.
  if (rs.Eof()) return {};
  const vb::Variant date = rs("Trans_Date").Value();
  return QStringLiteral("عفوا لا يجوز الغاء متابعة الايصال رقم %1 لارتباطه بقيد اليومية رقم %2 بتاريخ %3")
      .arg(number, rs("Trans_Code").toString().trimmed(),
           date.isBlank() ? QString() : date.toDate().toString(QStringLiteral("yyyy/MM/dd")));
}
}  // namespace

// Each mark is written on its own: a document whose mark cannot be written keeps it, is named
// with the reason, and every other mark of the list is stored all the same.
void frmMsrofatFollow::cmdSave_Click() {
  forms::FlexGrid& g = flxLoadData;
  // Only the heading is there, so there is nothing to write and no success to report.
  if (g.Rows() <= 1) return;
  const int follow = g.ColIndex(QStringLiteral("colFollow"));
  QStringList kept;
  // Becomes true with the first mark stored and decides how the closing message describes a
  // partial failure.
  bool stored = false;
  for (int r = 1; r < g.Rows(); ++r) {
    const long document = Val(g.TextMatrix(r, QStringLiteral("Trans_Head_ID")));
    const QString number = g.TextMatrix(r, QStringLiteral("Trans_Code"));
    QString why;
    try {
      const core::GuardedSave saved = core::SaveGuarded({}, [&] {
        // Each listed row is written, changed or not, since the grid does not keep the mark it was
        // loaded with.
        core::Conn.Execute(QStringLiteral("update tblTransHeaders set IsSk =%1 where Trans_Head_ID=%2")
                               .arg(g.CellChecked(r, follow) ? 1 : 0)
                               .arg(document));
      }, {}, {kLinkedMark});
      if (saved) {
        stored = true;
        continue;
      }
      // A refusal is explained from the journal. If the update or this lookup throws, the reason
      // stays empty and the general line with the receipt number is used.
      why = JournalEntryHolding(document, number);
    } catch (const std::exception&) {
    }
    kept << (why.isEmpty() ? QStringLiteral("لم يحفظ الايصال رقم %1").arg(number) : why);
    // The row shows the mark the document still has.
    try {
      // Has its own try, so that a failed reading leaves this tick as it is and the loop still
      // reaches the remaining documents.
      ado::Recordset rs = core::Conn.Execute(QStringLiteral("select IsSk from tblTransHeaders where Trans_Head_ID=%1").arg(document));
      if (!rs.Eof()) g.SetCellChecked(r, follow, IsMarked(rs("IsSk").Value()));
    } catch (const std::exception&) {
    }
  }
  if (kept.isEmpty()) {
    forms::MsgBox(QStringLiteral("لقد تمت عملية الحفظ بنجاح"), kBoxMsrofatFollow);
    return;
  }
  // With three documents and the second refused, the message is the second's reason followed by
  // the line that the rest were saved. When none was stored, the failure line goes on top of the
  // reasons.
  if (stored) kept << QStringLiteral("وتم حفظ باقى المتابعات");
  else kept.prepend(QStringLiteral("لقد فشلت عملية الحفظ "));
  forms::MsgBox(kept.join(QStringLiteral("\r\n")), kBoxMsrofatFollow);
}

}  // namespace fenvaro::custody
