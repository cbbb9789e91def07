/*
 * Turns the filters on the form into one SQL condition and lists the receipts that meet it. The
 * constructor builds the controls and ties their events to the methods, and Form_Load prepares the
 * home list and leaves the date unset. A find empties the grid, reads VWTransactions with the text
 * of Condition(), adds a row for each receipt, then merges and numbers the rows. Moving in the
 * grid passes it to ShowReceiptOfRow. The filters live only in the controls, so Condition() reads
 * them afresh at each search.
 */
#include "FrmKfalaHomeIncomSearch.h"

#include <ado/quote.h>
#include <ado/recordset.h>

#include "DataEntryScreen.h"
#include "LoginState.h"
#include "LookupCombo.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "PersonLists.h"
#include "forms/MsgBox.h"
#include "PersonNames.h"
#include "SearchGrid.h"
#include "frmKfalaHomeIncome.h"

namespace fenvaro::sponsorship {

using dataentry::Val;

FrmKfalaHomeIncomSearch::FrmKfalaHomeIncomSearch()
    : Form(QStringLiteral("FrmKfalaHomeIncomSearch")),
      lblBookNo(*this, QStringLiteral("lblBookNo"), QStringLiteral("رقم الدفتر")),
      txtBookNo(*this, QStringLiteral("txtBookNo")),
      lblEsalNO(*this, QStringLiteral("lblEsalNO"), QStringLiteral("من ايصال")),
      txtEsalNO(*this, QStringLiteral("txtEsalNO")),
      lblEsalNOTo(*this, QStringLiteral("lblEsalNOTo"), QStringLiteral("الى ايصال")),
      txtEsalNOTo(*this, QStringLiteral("txtEsalNOTo")),
      lblHome(*this, QStringLiteral("lblHome"), QStringLiteral("اسم الدار")),
      DCombHome(*this, QStringLiteral("DCombHome"), forms::dbcDropdownList),
      lblPersonName(*this, QStringLiteral("lblPersonName"), QStringLiteral("أسم المتبرع")),
      TxtPersonName(*this, QStringLiteral("TxtPersonName")),
      lblDate(*this, QStringLiteral("lblDate"), QStringLiteral("ت التحصيل")),
      DTPick(*this, QStringLiteral("DTPick")),
      chkEradatKfalat0(*this, QStringLiteral("chkEradatKfalat0"), QStringLiteral("ايرادت نقدية")),
      chkEradatKfalat1(*this, QStringLiteral("chkEradatKfalat1"), QStringLiteral("ايرادت كفالات")),
      CmdFind(*this, QStringLiteral("CmdFind"), QStringLiteral("بحث")),
      CmdExit(*this, QStringLiteral("CmdExit"), QStringLiteral("خروج")),
      Flex(*this, QStringLiteral("Flex")) {
  SetCaption(QStringLiteral("البحث فى ايرادات نقدية  /  كفالات"));
  chkEradatKfalat0.SetIndex(0);
  chkEradatKfalat1.SetIndex(1);
  // The date is optional: Condition() adds a date test only while DTPick holds a valid date.
  DTPick.SetCheckBox(true);
  DTPick.SetCustomFormat(QStringLiteral("yyyy/MM/dd"));
  // With key preview the form gets a key before the focused control does, so Form_KeyDown works
  // from whichever box the cursor is in.
  SetKeyPreview(true);

  // The columns stand half as wide again as the twips they were laid out in.
  SetUpResultGrid(Flex,
                  {{"Ser", "م", 495 * 3 / 2},
                   {"Trans_Code", "رقم الايصال", 960 * 3 / 2},
                   {"Person_Name", "أسم المتبرع", 2115 * 3 / 2},
                   {"Trans_Date", "تاريخ التحصيل", 1185 * 3 / 2},
                   {"ColTrans_Type", "نوع الايصال", 960 * 3 / 2},
                   {"KfalaMonth", "شهر الكفالة", 1230 * 3 / 2, true},
                   {"Trans_Head_ID", "Trans_Head_ID", 960 * 3 / 2, true}},
                  true);

  // The handlers get the key by reference, and what KeyFilter returns replaces the key typed.
  for (forms::TextBox* box : {&txtBookNo, &txtEsalNO, &txtEsalNOTo})
    box->KeyPress += [](int& k) { k = core::KeyFilter(core::kCode, k); };
  TxtPersonName.KeyPress += [](int& k) { k = core::KeyFilter(core::kName, k); };
  // A key set to 0 is dropped, so the home can be picked from the list but not typed.
  DCombHome.KeyPress += [](int& k) { k = 0; };
  // One number typed in "from" searches that number alone until "to" is changed.
  txtEsalNO.KeyUp += [this](int&, int) { txtEsalNOTo.SetText(txtEsalNO.Text()); };
  CmdFind.Click += [this] { CmdFind_Click(); };
  CmdExit.Click += [this] { CmdExit_Click(); };
  Flex.RowColChange += [this] { Flex_RowColChange(); };

  Arrange(
      "lblBookNo txtBookNo lblEsalNO txtEsalNO lblEsalNOTo txtEsalNOTo\n"
      "lblHome DCombHome:2 lblPersonName TxtPersonName:2\n"
      "lblDate DTPick:2 chkEradatKfalat0 chkEradatKfalat1 .\n"
      "Flex:6\n"
      ">CmdFind CmdExit");
  Resize(760, 520);
}

void FrmKfalaHomeIncomSearch::Form_Load() {
  core::CenterForm(*this);
  core::SetGridWallPaper(Flex);
  Flex.SetRows(1);
  // The order matters: the null date must be set last, or each search would start limited to
  // today's receipts.
  DTPick.SetValue(QDate::currentDate());
  DTPick.SetValue(QDate());
  // The homes are filled in before ShowUserHomeOnly is given the combo.
  core::FillDataCombo(DCombHome, QStringLiteral("select Dep_ID,Dep_Name from QryDepartment "), true);
  persons::ShowUserHomeOnly(DCombHome);
  // The usual search is one receipt number: the cursor waits in its box.
  txtEsalNO.SetFocus();
}

void FrmKfalaHomeIncomSearch::Form_KeyDown(int& KeyCode, int /*Shift*/) {
  dataentry::EnterWalksEscapeCloses(*this, KeyCode, [this] { Unload(); });
}

// Each piece begins with " and ", so the result can only follow a condition that is already there.
// An empty filter adds nothing, but the test of the kind is always added. Book 12 with receipts 5
// to 9 gives BookNO =12, trans_code >=5 and trans_code <=9, followed by the kinds.
QString FrmKfalaHomeIncomSearch::Condition() const {
  QString where;
  // A box holding only blanks counts as empty.
  auto set = [](const forms::TextBox& box) { return !box.Text().trimmed().isEmpty(); };
  if (set(txtBookNo)) where += QStringLiteral(" and convert(int,BookNO) =") + QString::number(Val(txtBookNo.Text()));
  if (set(txtEsalNO)) where += QStringLiteral(" and convert(int,trans_code) >=") + QString::number(Val(txtEsalNO.Text()));
  if (set(txtEsalNOTo))
    where += QStringLiteral(" and convert(int,trans_code) <=") + QString::number(Val(txtEsalNOTo.Text()));
  // One number (the usual search): the numbers that can equal it are its digits with up to
  // ten places of leading zeros, which the index of numbers finds without reading every receipt.
  // The kind is then tested on those few rows, through a function: the embedded engine keeps no
  // statistics, and given the kind as a plain column it took the index of a home's kinds
  // instead and read every receipt of the home (1.4 s at 600,000 receipts).
  const bool oneNumber = set(txtEsalNO) && set(txtEsalNOTo) && Val(txtEsalNO.Text()) == Val(txtEsalNOTo.Text());
  // For 123 the list runs from '123' through '0123' to '0000000123': eight codes, the last ten
  // characters long. The two range tests above stay in the statement beside it. Since the boxes
  // are compared by value, 007 and 7 are also one number.
  if (oneNumber) {
    QStringList codes;
    for (QString code = QString::number(Val(txtEsalNO.Text())); code.size() <= 10; code.prepend(QLatin1Char('0')))
      codes << ado::sqlText(code);
    where += QStringLiteral(" and trans_code in (") + codes.join(QLatin1Char(',')) + QStringLiteral(")");
  }
  // The text shows whether a home is chosen; the condition itself uses the key of the row, from
  // BoundText.
  if (!DCombHome.Text().isEmpty()) where += QStringLiteral(" and Dest_ID =") + QString::number(Val(DCombHome.BoundText()));
  if (set(TxtPersonName))
    where += QStringLiteral(" and ") + core::PersonNameHolds(QStringLiteral("Person_ID"), TxtPersonName.Text().trimmed());
  // Style 111 writes a date as yyyy/mm/dd without its time, so a receipt of any hour matches its
  // day. The format given to toString must stay the same as that style.
  if (DTPick.Value().isValid())
    where += QStringLiteral(" and convert(varchar,Trans_Date,111) = '") +
             DTPick.Value().toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral("'");
  const bool cash = chkEradatKfalat0.Value() == forms::vbChecked;
  const bool sponsorship = chkEradatKfalat1.Value() == forms::vbChecked;
  // A receipt with no kind becomes -1 here, which is none of 0, 1 and 20, so it is left out just
  // as a null in the plain column would be.
  const QString kind = oneNumber ? QStringLiteral("coalesce(Trans_Type, -1)") : QStringLiteral("Trans_Type");
  // Cash means kinds 0 and 1, sponsorship means 20. Ticking both boxes or neither asks for all
  // three, so receipts of other kinds are not listed either way.
  if (cash && !sponsorship)
    where += QStringLiteral(" and (%1=0 or %1=1)").arg(kind);
  else if (sponsorship && !cash)
    where += QStringLiteral(" and (%1=20)").arg(kind);
  else
    where += QStringLiteral(" and (%1=0 or %1=1 or  %1=20)").arg(kind);
  return where;
}

void FrmKfalaHomeIncomSearch::CmdFind_Click() {
  // Row 0 holds the headings; cutting the grid to one row drops the results of the last search.
  Flex.SetRows(1);
  // Merging is off while the rows are written; MergeDonorAndDate gets the grid once they are all
  // in.
  Flex.SetMergeCells(false);
  try {
    ado::Recordset rs;
    rs.Open(QStringLiteral("select * from VWTransactions where Trans_Head_ID<>0  ") + Condition(), core::Conn,
            ado::adOpenForwardOnly, ado::adLockReadOnly);
    // The message is for a search that ran and found nothing; a refused statement goes to the
    // catch without it.
    if (rs.Eof()) {
      forms::MsgBox(QStringLiteral("عفوا لا توجد بيانات للعرض"));
    } else {
      for (; !rs.Eof(); rs.MoveNext()) {
        // AddReceiptRow returns the index of its new row, which is needed to write the kind as a
        // word.
        const int r = AddReceiptRow(Flex, rs);
        Flex.SetTextMatrix(r, QStringLiteral("ColTrans_Type"),
                           Val(rs("Trans_Type").toString()) == kSponsorshipKind ? QStringLiteral("كفالة")
                                                                                  : QStringLiteral("تبرع"));
      }
    }
    rs.Close();
  } catch (const std::exception&) {
    // A statement the database refuses leaves the grid empty.
  }
  MergeDonorAndDate(Flex);
  // Numbering comes last, when the number of rows is final.
  core::NumberGridRows(Flex, QStringLiteral("Ser"));
}

void FrmKfalaHomeIncomSearch::Flex_RowColChange() { ShowReceiptOfRow(Flex); }

}  // namespace fenvaro::sponsorship
