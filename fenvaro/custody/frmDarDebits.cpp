/*
 * Takes a cheque from the fields through the checks of CmdSave_Click into tblDep_Debits, and
 * brings one back through retriveData from vwDep_Debits_Info. The hidden TxtID joins the two
 * paths: retriveData puts the record number there, and the save rewrites that record or adds one
 * when it finds none. The employees depend on the home and the branches on the bank, so the Change
 * event of the upper combo refills the lower one. unsaved_ is told that nothing is pending after a
 * load or a clearing, and the exit button closes the window through it.
 */
#include "frmDarDebits.h"

#include <QWidget>
#include <ado/recordset.h>

#include "Amounts.h"
#include "DataEntryScreen.h"
#include "HomeCommittee.h"
#include "LoginState.h"
#include "LookupCombo.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "forms/MsgBox.h"
#include "frmDarDebitSearch.h"

namespace fenvaro::custody {

using dataentry::Val;

namespace {
constexpr int kBox = forms::vbMsgBoxRtlReading | forms::vbMsgBoxRight;

// A combo with nothing chosen reads as 0; this stores Null for it, so that no row points to a key
// 0.
vb::Variant KeyOrNull(long key) { return key > 0 ? vb::Variant(static_cast<long long>(key)) : vb::Variant(vb::Null); }
}  // namespace

frmDarDebits::frmDarDebits()
    : forms::Form(QStringLiteral("frmDarDebits")),
      lblHome(*this, QStringLiteral("lblHome"), QStringLiteral("اسم الدار :")),
      DCombHome(*this, QStringLiteral("DCombHome")),
      lblEmpName(*this, QStringLiteral("lblEmpName"), QStringLiteral("المستلم :")),
      dcEmpName(*this, QStringLiteral("dcEmpName")),
      lblBankNames(*this, QStringLiteral("lblBankNames"), QStringLiteral("اسم البنك:")),
      DcBankNames(*this, QStringLiteral("DcBankNames")),
      lblBankBranchesName(*this, QStringLiteral("lblBankBranchesName"), QStringLiteral("اسم الفرع")),
      dcBankBranchesName(*this, QStringLiteral("dcBankBranchesName")),
      lblMainPlace(*this, QStringLiteral("lblMainPlace"), QStringLiteral("المحافظة")),
      dcMainPlace(*this, QStringLiteral("dcMainPlace")),
      lblchecksNo(*this, QStringLiteral("lblchecksNo"), QStringLiteral("رقم الشيك")),
      txtchecksNo(*this, QStringLiteral("txtchecksNo")),
      lblChecksValue(*this, QStringLiteral("lblChecksValue"), QStringLiteral("قيمة الشيك")),
      txtChecksValue(*this, QStringLiteral("txtChecksValue")),
      lblChecksDate(*this, QStringLiteral("lblChecksDate"), QStringLiteral("تاريخ الشيك")),
      dtChecksDate(*this, QStringLiteral("dtChecksDate")),
      lblNotes(*this, QStringLiteral("lblNotes"), QStringLiteral("ملاحظــات :")),
      txtNotes(*this, QStringLiteral("txtNotes")),
      TxtID(*this, QStringLiteral("TxtID")),
      TxtModFlag(*this, QStringLiteral("TxtModFlag")),
      CmdNew(*this, QStringLiteral("CmdNew"), QStringLiteral("&جديد")),
      CmdSave(*this, QStringLiteral("CmdSave"), QStringLiteral("&حفظ")),
      CmdEdit(*this, QStringLiteral("CmdEdit"), QStringLiteral("تعديل")),
      CmdDelete(*this, QStringLiteral("CmdDelete"), QStringLiteral("حذف")),
      CmdUndo(*this, QStringLiteral("CmdUndo"), QStringLiteral("تراجع")),
      cmdSearch(*this, QStringLiteral("cmdSearch"), QStringLiteral("&بحث")),
      CmdExit(*this, QStringLiteral("CmdExit"), QStringLiteral("&خروج")) {
  SetCaption(QStringLiteral("شيكات الدور"));
  TxtID.SetVisible(false);
  TxtModFlag.SetVisible(false);
  // A cheque is neither edited apart from its save nor deleted here: these do nothing.
  for (forms::CommandButton* b : {&CmdEdit, &CmdDelete, &CmdUndo}) b->SetVisible(false);
  dtChecksDate.SetCustomFormat(QStringLiteral("yyyy/MM/dd"));
  // The governorate starts locked; Form_Load opens it for the one home that works with
  // governorates.
  dcMainPlace.SetLocked(true);
  core::FilterInput(txtchecksNo, core::kCode);
  core::AmountBox(txtChecksValue);
  // A governorate is found by the letters of its name, as every list of names is.
  dcMainPlace.KeyPress += [](int& k) { k = core::KeyFilter(core::kName, k); };
  // These two keep the dependent lists in step with their parent, whether the user or retriveData
  // changes it.
  DCombHome.Change += [this] { FillEmployees(); };
  DcBankNames.Change += [this] { FillBranches(); };
  CmdNew.Click += [this] { CmdNew_Click(); };
  CmdSave.Click += [this] { CmdSave_Click(); };
  cmdSearch.Click += [this] { cmdSearch_Click(); };
  // Closing goes through unsaved_ and not straight to Unload, so that a cheque typed but not saved
  // is taken into account.
  CmdExit.Click += [this] { unsaved_.Close(); };
  Arrange(R"(lblHome DCombHome:3 lblEmpName dcEmpName:2
             lblBankNames DcBankNames:3 lblBankBranchesName dcBankBranchesName:2
             lblchecksNo txtchecksNo lblChecksValue txtChecksValue lblChecksDate dtChecksDate
             lblMainPlace dcMainPlace:2 . . .
             lblNotes txtNotes:5
             ~
             > CmdNew CmdSave cmdSearch CmdExit CmdEdit CmdDelete CmdUndo TxtID TxtModFlag)");
}

void frmDarDebits::Form_Load() {
  Body()->setMinimumWidth(760);
  core::FillDataCombo(DCombHome, QStringLiteral("select Dep_ID,Dep_Name from tblDepartment"), false);
  core::FillDataCombo(DcBankNames, QStringLiteral("select Bank_ID,Bank_Name from tblbank"), false);
  core::FillDataCombo(dcMainPlace, QStringLiteral("select Place_ID,Place_Name from tblPlaces where parentPlace_ID Is null"),
                      false);
  // The date comes from the server, so a wrong clock on the workstation does not reach the cheque.
  dtChecksDate.SetValue(core::ServerDate());
  const long home = Val(core::CurrentDepID);
  if (home > 0) {
    // The lists are filled before the home is selected, since its key is looked for among the
    // combo's rows; the selection then brings in that home's employees.
    DCombHome.SetBoundText(QString::number(home));
    DCombHome.SetTag(QStringLiteral("not"));
    DCombHome.SetEnabled(false);
    if (home == kHomeWithGovernorates) dcMainPlace.SetLocked(false);
  }
  core::CenterForm(*this);
}

// The search list serves this screen alone, handing its rows to retriveData, so it is closed along
// with it.
void frmDarDebits::Form_Unload(int& /*Cancel*/) {
  if (auto* search = forms::Form::Find<frmDarDebitSearch>()) search->Unload();
}

// With no home chosen the query asks for Dep_ID 0, which replaces the employees of the previous
// home.
void frmDarDebits::FillEmployees() {
  core::FillDataCombo(dcEmpName,
                      QStringLiteral("select Emp_ID,Emp_Name from tblEmployees where Dep_ID=%1").arg(Val(DCombHome.BoundText())),
                      false);
}

void frmDarDebits::FillBranches() {
  core::FillDataCombo(
      dcBankBranchesName,
      QStringLiteral("select BankBranch_ID,BankBranch_Name from tblBankBranch where bank_ID=%1").arg(Val(DcBankNames.BoundText())),
      false);
}

void frmDarDebits::CmdNew_Click() {
  core::ClearControls(*this);
  TxtModFlag.SetText(QStringLiteral("N"));
  txtchecksNo.SetFocus();
  // Marked last, because clearing the fields changes them too and would otherwise count as unsaved
  // typing.
  unsaved_.MarkUnchanged();
}

void frmDarDebits::cmdSearch_Click() {
  // Instance gives a search window to show even when none is open yet, where the Find used on
  // closing only looks for an existing one.
  auto& search = forms::Form::Instance<frmDarDebitSearch>();
  search.Show();
  search.flxDataSearch.SetFocus();
}

// Shows why the save stopped and puts the cursor on the field to correct. The result is always
// false; CmdSave_Click discards it and uses the call just to leave in one statement.
bool frmDarDebits::Refuse(const QString& message, forms::Control& focus) {
  forms::MsgBox(message, kBox);
  focus.SetFocus();
  return false;
}

// Checks the fields one after another and stops at the first that fails, leaving everything typed
// in place. Number, value, home, bank and branch are required; the employee, the governorate and
// the notes may stay empty.
void frmDarDebits::CmdSave_Click() {
  const QString number = txtchecksNo.Text().trimmed();
  const QString value = txtChecksValue.Text().trimmed();
  if (number.isEmpty()) return (void)Refuse(QStringLiteral("عفوا يرجى تحديد رقم الشيك"), txtchecksNo);
  // Being a number is not enough: "12.5" and "-12" are numbers but not cheque numbers, so a point
  // or a leading minus is refused as well.
  if (!dataentry::IsNumber(number) || number.contains(u'.') || number.startsWith(u'-'))
    return (void)Refuse(QStringLiteral("عفوا يجب ان يكون رقم الشيك ارقام"), txtchecksNo);
  if (value.isEmpty()) return (void)Refuse(QStringLiteral("عفوا يرجى تحديد قيمة الشيك"), txtChecksValue);
  // An amount is read whole ("1,500" is 1500) or refused, never read in part.
  const auto amount = core::ReadAmount(value);
  // An unreadable amount and a negative one get the same message; zero is accepted.
  if (!amount || *amount < vb::Currency())
    return (void)Refuse(QStringLiteral("عفوا يجب ان يكون قيمة الشيك ارقام"), txtChecksValue);
  if (Val(DCombHome.BoundText()) == 0) return (void)Refuse(QStringLiteral("عفوا يرجى تحديد اسم الدار "), DCombHome);
  if (Val(DcBankNames.BoundText()) == 0) return (void)Refuse(QStringLiteral("عفوا يرجى تحديد اسم البنك "), DcBankNames);
  if (Val(dcBankBranchesName.BoundText()) == 0)
    return (void)Refuse(QStringLiteral("عفوا يرجى تحديد اسم فرع البنك "), dcBankBranchesName);
  // The cheque is written in a transaction that reads its committee back: a cheque whose
  // committee has spent against it keeps what the spending relies on (its value, year, home
  // and governorate).
  core::GuardedSave saved;
  // The save can fail in two ways: an exception means it could not be carried out, while a false
  // result carries its reason in saved.refusal, shown below.
  try {
    saved = core::SaveGuardedByBalances(
        {},
        [&] {
          ado::Recordset rs;
          // TxtID decides between adding and rewriting. When it is empty it reads as 0, no record
          // is found, and AddNew makes a new one; with the number retriveData left there, the same
          // record is opened and its fields are overwritten.
          rs.Open(QStringLiteral("select top(1)* from tblDep_Debits where rec_ID=%1").arg(Val(TxtID.Text())), core::Conn,
                  ado::adOpenDynamic, ado::adLockOptimistic, ado::adCmdText);
          if (rs.Eof()) rs.AddNew();
          rs("Check_NO") = vb::Variant(number);
          rs("Check_Value") = vb::Variant(*amount);
          rs("Dep_ID") = KeyOrNull(Val(DCombHome.BoundText()));
          rs("Check_Date") = vb::Variant(dtChecksDate.Value());
          // The bank itself is not written, only its branch; on reading back, the view supplies
          // the Bank_ID.
          rs("BankBranch_ID") = KeyOrNull(Val(dcBankBranchesName.BoundText()));
          rs("Emp_ID") = KeyOrNull(Val(dcEmpName.BoundText()));
          rs("Notes") = vb::Variant(txtNotes.Text().trimmed());
          rs("Place_ID") = KeyOrNull(Val(dcMainPlace.BoundText()));
          rs.Update();
          rs.Close();
        },
        {}, core::BalanceMessages{});
  } catch (const std::exception&) {
    forms::MsgBox(QStringLiteral("لقد فشلت عملية الحفظ "), forms::vbExclamation | kBox);
    return;
  }
  if (!saved) return (void)Refuse(saved.refusal, txtChecksValue);
  forms::MsgBox(QStringLiteral("لقد تمت عملية الحفظ بنجاح"), kBox);
  // Reached only after a successful save, so a refused or failed cheque stays on the screen to be
  // corrected and saved again.
  CmdNew_Click();
}

void frmDarDebits::retriveData(long recID) {
  TxtModFlag.SetText(QStringLiteral("R"));
  try {
    ado::Recordset rs;
    rs.Open(QStringLiteral("select * from vwDep_Debits_Info where Rec_ID=%1").arg(recID), core::Conn, ado::adOpenKeyset,
            ado::adLockPessimistic, ado::adCmdText);
    // Leaves before any field is touched, so the cheque already on the screen stays whole.
    if (rs.Eof()) return;
    TxtID.SetText(rs("Rec_ID").toString());
    // The order matters here: selecting the home refills the employees and selecting the bank
    // refills the branches, so each parent is set before the key that is looked up in its list.
    DCombHome.SetBoundText(rs("Dep_ID").toString());
    txtchecksNo.SetText(rs("Check_NO").toString());
    DcBankNames.SetBoundText(rs("Bank_ID").toString());
    dcBankBranchesName.SetBoundText(rs("BankBranch_ID").toString());
    const vb::Variant value = rs("Check_Value").Value();
    // A missing value shows as an empty box and not as zero. 1500 shows as "1,500.00", grouping
    // that ReadAmount accepts when the cheque is saved again.
    txtChecksValue.SetText(value.isBlank() ? QString() : core::GroupedAmount(value.toCurrency(), 2));
    dcEmpName.SetBoundText(rs("Emp_ID").toString());
    const vb::Variant date = rs("Check_Date").Value();
    if (!date.isBlank()) dtChecksDate.SetValue(date.toDate());
    txtNotes.SetText(rs("Notes").toString());
    dcMainPlace.SetBoundText(rs("Place_ID").toString());
    TxtID.SetText(rs("Rec_ID").toString());
    TxtModFlag.SetText(QStringLiteral("E"));
  } catch (const std::exception&) {
  }
  // What was just read from the database is not the user's typing, so closing now has nothing to
  // save.
  unsaved_.MarkUnchanged();
}

}  // namespace fenvaro::custody
