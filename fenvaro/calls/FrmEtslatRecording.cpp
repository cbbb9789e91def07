/*
 * Records a telephone call and, for outgoing calls, the people suggested during it. The callerType
 * given at construction decides the caption, the visible tabs, the preselected call type and
 * whether suggestions are written. Form_Load takes the date and fills the lookup lists, then
 * CmdNew_Click brings the form to its blank state. On saving, CheckEntry must pass before
 * WriteCall stores the rows in one transaction; success blanks the form for the next call. The
 * employee list follows the chosen home, and shownHome_ remembers which home it was last filled
 * for.
 */
#include "FrmEtslatRecording.h"

#include <ado/recordset.h>

#include <QWidget>

#include "CallsCommon.h"
#include "DataEntryScreen.h"
#include "LoginState.h"
#include "LookupCombo.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "forms/MsgBox.h"

namespace fenvaro::calls {

namespace {

constexpr int kRightToLeft = forms::vbMsgBoxRtlReading | forms::vbMsgBoxRight;

// WriteCall passes only lookup keys through this, each already found nonzero by CheckEntry.
vb::Variant Key(long key) { return vb::Variant(key); }

}  // namespace

// Builds the controls and connects their events without touching the database; the lookup lists
// are filled later, in Form_Load.
EtslatRecording::EtslatRecording(const QString& name, CallerType type)
    : forms::Form(name),
      callerType(type),
      lblHome(*this, QStringLiteral("lblHome"), QStringLiteral("اسم الدار :")),
      DCombHome(*this, QStringLiteral("DCombHome")),
      lblPersonName(*this, QStringLiteral("lblPersonName"), QStringLiteral("اسم المتبرع")),
      TxtPersonName(*this, QStringLiteral("TxtPersonName")),
      lblPhoneHome(*this, QStringLiteral("lblPhoneHome"), QStringLiteral("تليفون المتبرع")),
      TxtPhoneHome(*this, QStringLiteral("TxtPhoneHome")),
      lblMobile(*this, QStringLiteral("lblMobile"), QStringLiteral("موبيل المتبرع")),
      TxtMobile(*this, QStringLiteral("TxtMobile")),
      lblAddress(*this, QStringLiteral("lblAddress"), QStringLiteral("العنــوان")),
      txtAddress(*this, QStringLiteral("txtAddress")),
      lblKnownReading(*this, QStringLiteral("lblKnownReading"), QStringLiteral("وسيلة التعارف")),
      DCKnownReading(*this, QStringLiteral("DCKnownReading")),
      lblProduct(*this, QStringLiteral("lblProduct"), QStringLiteral("اسم المنتج")),
      dcProduct(*this, QStringLiteral("dcProduct")),
      lblReciever(*this, QStringLiteral("lblReciever"), QStringLiteral("السكرتارية")),
      DCombReciever(*this, QStringLiteral("DCombReciever")),
      lblInvEtsal(*this, QStringLiteral("lblInvEtsal"), QStringLiteral("نوع الاتصال")),
      cmbInvEtsal(*this, QStringLiteral("cmbInvEtsal")),
      lblDonationType(*this, QStringLiteral("lblDonationType"), QStringLiteral("نوع التبرع")),
      cmbDonationType(*this, QStringLiteral("cmbDonationType")),
      lblEtsalResult(*this, QStringLiteral("lblEtsalResult"), QStringLiteral("نتيجة الاتصال")),
      dcEtsalResult(*this, QStringLiteral("dcEtsalResult")),
      lblEtsalSource(*this, QStringLiteral("lblEtsalSource"), QStringLiteral("مصدر الاتصال")),
      dcEtsalSource(*this, QStringLiteral("dcEtsalSource")),
      lblEtsalReason(*this, QStringLiteral("lblEtsalReason"), QStringLiteral("سبب الاتصال")),
      dcEtsalReason(*this, QStringLiteral("dcEtsalReason")),
      chkyesterday(*this, QStringLiteral("chkyesterday"), QStringLiteral("اتصال امس")),
      stab(*this, QStringLiteral("stab")),
      pageNotes(stab, QStringLiteral("ملاحظــــات")),
      pageSuggested(stab, QStringLiteral("بيانات المرشح")),
      TxtNotes(pageNotes, QStringLiteral("TxtNotes"), true),
      flxSelectionData(pageSuggested, QStringLiteral("flxSelectionData")),
      CmdNew(*this, QStringLiteral("CmdNew"), QStringLiteral("جديد")),
      CmdSave(*this, QStringLiteral("CmdSave"), QStringLiteral("حفظ")),
      CmdExit(*this, QStringLiteral("CmdExit"), QStringLiteral("خروج")) {
  SetCaption(callerType == kIncoming ? QStringLiteral("شاشة الاتصالات الواردة") : QStringLiteral("شاشة الاتصالات الصادرة"));
  SetKeyPreview(true);
  // The order matters: CmdNew_Click selects the call type by position, 0 for incoming and 1 for
  // outgoing.
  cmbInvEtsal.AddItem(QStringLiteral("وارد"));
  cmbInvEtsal.AddItem(QStringLiteral("صادر"));
  // WriteCall stores the position in this list as DonationType_ID, so صدقة is 0 and ذكاة is 1.
  // Reordering the items would change the meaning of stored rows.
  cmbDonationType.AddItem(QStringLiteral("صدقة"));
  cmbDonationType.AddItem(QStringLiteral("ذكاة"));
  for (forms::DataCombo* c : {&DCombHome, &DCKnownReading, &dcProduct, &DCombReciever, &dcEtsalResult, &dcEtsalSource,
                              &dcEtsalReason})
    c->SetStyle(forms::dbcDropdownList);
  core::FilterInput(TxtPersonName, core::kFreeText);
  core::FilterInput(TxtPhoneHome, core::kPhone);
  core::FilterInput(TxtMobile, core::kPhone);
  DCKnownReading.KeyPress += [](int& k) { k = core::KeyFilter(core::kName, k); };

  forms::FlexGrid& g = flxSelectionData;
  g.widget()->setLayoutDirection(Qt::RightToLeft);
  core::SetGridColumns(g, {{"", "م", 480}, {"colPersonName", "اسم المرشح", 3600}, {"colPersonPhone", "تليفون", 2000}}, 1, true);
  // One heading row and two numbered rows for suggested persons. CmdNew_Click and WriteCall loop
  // up to Rows(), so they follow a change of this number.
  g.SetRows(3);
  g.SetTextMatrix(1, 0, QStringLiteral("1"));
  g.SetTextMatrix(2, 0, QStringLiteral("2"));
  g.SetEditable(forms::flexEDKbdMouse);
  g.SetExtendLastCol(true);
  // Form_Load puts the same tag on a home combo it has fixed. CmdNew_Click empties the name and
  // phone columns itself, which keeps the row numbers in column 0.
  g.SetTag(QStringLiteral("not"));
  // The filters are chained through k: a key in the phone column must pass the free text filter
  // and then the phone filter.
  g.KeyPressEdit += [this](int, int col, int& k) {
    k = core::KeyFilter(core::kFreeText, k);
    if (col == flxSelectionData.ColIndex(QStringLiteral("colPersonPhone"))) k = core::KeyFilter(core::kPhone, k);
  };
  // The same filters for keys that reach the grid outside a cell's editor. This event carries no
  // column, so the current one is asked for.
  g.KeyPress += [this](int& k) {
    k = core::KeyFilter(core::kFreeText, k);
    if (flxSelectionData.Col() == flxSelectionData.ColIndex(QStringLiteral("colPersonPhone")))
      k = core::KeyFilter(core::kPhone, k);
  };
  // Tab 1 is the suggested persons page; WriteCall likewise skips suggestions for incoming calls.
  if (callerType == kIncoming) stab.SetTabVisible(1, false);

  DCombHome.Change += [this] { DCombHome_Change(); };
  CmdNew.Click += [this] { CmdNew_Click(); };
  CmdSave.Click += [this] { CmdSave_Click(); };
  CmdExit.Click += [this] { Unload(); };

  pageNotes.Arrange("TxtNotes");
  pageSuggested.Arrange("flxSelectionData");
  Arrange(R"(lblHome DCombHome lblInvEtsal cmbInvEtsal
             lblPersonName TxtPersonName lblDonationType cmbDonationType
             lblPhoneHome TxtPhoneHome lblMobile TxtMobile
             lblAddress txtAddress:3
             lblKnownReading DCKnownReading lblProduct dcProduct
             lblReciever DCombReciever lblEtsalReason dcEtsalReason
             lblEtsalResult dcEtsalResult lblEtsalSource dcEtsalSource
             . chkyesterday . .
             stab:4 ~
             > CmdNew CmdSave CmdExit)");
  TabOrder({&DCombHome, &TxtPersonName, &TxtPhoneHome, &TxtMobile, &txtAddress, &DCKnownReading, &dcProduct, &DCombReciever,
            &cmbInvEtsal, &cmbDonationType, &dcEtsalReason, &dcEtsalResult, &dcEtsalSource, &chkyesterday, &TxtNotes,
            &flxSelectionData, &CmdNew, &CmdSave, &CmdExit});
}

void EtslatRecording::Form_Load() {
  Body()->setMinimumSize(640, 520);
  // The day comes from the database, with the workstation's date used only when the query returns
  // no row. It is read once per load and serves the calls saved from this window.
  ado::Recordset rs = core::Conn.Execute(QStringLiteral("select getdate()"));
  loadDate_ = rs.Eof() ? QDate::currentDate() : rs.Fields(0).Value().toDate();
  core::CenterForm(*this);
  core::FillDataCombo(dcProduct, QStringLiteral("select Product_ID,Product_Name from tblProducts"), false);
  core::FillDataCombo(DCKnownReading, QStringLiteral("select Knowledge_ID,KnowledgeName from tblKnowledgeWay "), false);
  core::FillDataCombo(DCombHome, QStringLiteral("select distinct Dep_ID,Dep_Name from tblDepartment "), false);
  core::FillDataCombo(dcEtsalResult, QStringLiteral("select EtsalResult_ID,EtsalResult_Name from  tblEtsalResultData "), false);
  core::FillDataCombo(dcEtsalSource, QStringLiteral("select EtsalSource_ID,Etsal_Source_Name from tblEtsalSourceData"), false);
  core::FillDataCombo(dcEtsalReason, QStringLiteral("select EtsalReason_ID,EtsalReason_Name from tblEtsalReasonsData"), false);
  // A user who belongs to a department gets it as a fixed home. This comes after the list is
  // filled, because ChosenKey gives 0 unless the key matches a listed row.
  if (dataentry::Val(core::CurrentDepID) > 0) {
    DCombHome.SetBoundText(core::CurrentDepID);
    DCombHome.SetEnabled(false);
    DCombHome.SetTag(QStringLiteral("not"));
  }
  // Makes sure the employee list is filled even if no Change event came from the lines above; if
  // one did, shownHome_ makes this call return at once.
  DCombHome_Change();
  CmdNew_Click();
}

void EtslatRecording::Form_KeyDown(int& KeyCode, int) {
  // Closing from the keyboard goes through unsaved_, which compares against the state that
  // CmdNew_Click last marked as unchanged.
  dataentry::EnterWalksEscapeCloses(*this, KeyCode, [this] { unsaved_.Close(); });
}

// Change may arrive several times for one home, so the list is reloaded only when the key differs.
// With the connection closed, shownHome_ keeps its old value and a later change can still load the
// list.
void EtslatRecording::DCombHome_Change() {
  const long home = ChosenKey(DCombHome);
  if (home == shownHome_ || core::Conn.State() != ado::adStateOpen) return;
  shownHome_ = home;
  // With no home chosen the query asks for Dep_ID=0. Besides position 4, the condition also leaves
  // out employees whose Emp_Position is null, since a comparison with null is not true in SQL.
  core::FillDataCombo(DCombReciever,
                      QStringLiteral("select Emp_ID,Emp_Name from tblEmployees where Dep_ID=%1 AND Not(Emp_Position=4)").arg(home),
                      false);
}

void EtslatRecording::CmdNew_Click() {
  core::ClearControls(*this);
  // Set after ClearControls, so that clearing cannot undo the window's own call type.
  cmbInvEtsal.SetListIndex(callerType == kIncoming ? 0 : 1);
  for (int row = 1; row < flxSelectionData.Rows(); ++row) {
    flxSelectionData.SetTextMatrix(row, QStringLiteral("colPersonName"), QString());
    flxSelectionData.SetTextMatrix(row, QStringLiteral("colPersonPhone"), QString());
  }
  // The next call is typed from its first box: the home, or the caller's name where the home
  // is the user's own; a saved call does not leave the focus on "حفظ".
  if (DCombHome.Enabled())
    DCombHome.SetFocus();
  else
    TxtPersonName.SetFocus();
  // Last, so that the clearing and the preset call type are not taken for the user's changes.
  unsaved_.MarkUnchanged();
}

// Evaluates all the conditions into a table, then reports only the first failure in table order
// and moves the focus to its control. A new required field needs one more row, placed where its
// message should come. Phones, address, notes and donation type are not required.
bool EtslatRecording::CheckEntry() {
  struct Check {
    bool failed;
    const QString& message;
    forms::Control& focus;
  };
  const Check checks[] = {
      {ChosenKey(DCombHome) == 0, calltext::NoHome, DCombHome},
      {TxtPersonName.Text().trimmed().isEmpty(), calltext::NoName, TxtPersonName},
      {cmbInvEtsal.ListIndex() < 0, calltext::NoCallType, cmbInvEtsal},
      {ChosenKey(DCKnownReading) == 0, calltext::NoWay, DCKnownReading},
      {ChosenKey(dcProduct) == 0, calltext::NoProduct, dcProduct},
      {ChosenKey(DCombReciever) == 0, calltext::NoReceiver, DCombReciever},
      {ChosenKey(dcEtsalReason) == 0, calltext::NoReason, dcEtsalReason},
      {ChosenKey(dcEtsalResult) == 0, calltext::NoResult, dcEtsalResult},
      {ChosenKey(dcEtsalSource) == 0, calltext::NoSource, dcEtsalSource},
  };
  for (const Check& c : checks) {
    if (!c.failed) continue;
    // The first check's box carries no icon; the others the information icon.
    forms::MsgBox(c.message, kRightToLeft | (&c == checks ? 0 : forms::vbInformation));
    c.focus.SetFocus();
    return false;
  }
  return true;
}

void EtslatRecording::CmdSave_Click() {
  if (!CheckEntry()) return;
  // WriteCall reads the grid's stored cell text, so a name still open in the cell editor has to be
  // committed first.
  flxSelectionData.CommitEdit();
  if (!WriteCall()) {
    // What was typed stays, so that the call can be saved again.
    forms::MsgBox(calltext::SaveFailed, kRightToLeft);
    return;
  }
  forms::MsgBox(calltext::Saved, kRightToLeft);
  // Reached only after a successful write, because blanking the form discards what was typed.
  CmdNew_Click();
}

// The call and its suggested persons in one transaction; the suggestions name the call row
// just written by its own key.
bool EtslatRecording::WriteCall() {
  // With a load date of 1 March 2026 and the box ticked, the call is dated 28 February 2026.
  const QDate day = chkyesterday.Value() == forms::vbChecked ? loadDate_.addDays(-1) : loadDate_;
  try {
    // Inside the try, so that a failure to begin also ends as a false result.
    core::Conn.BeginTrans();
    ado::Recordset call;
    // The query is there to give a recordset with the table's columns for AddNew, not to find a
    // call to edit.
    call.Open(QStringLiteral("select * from tblCaller_Details where Caller_ID=0"), core::Conn, ado::adOpenKeyset,
              ado::adLockPessimistic, ado::adCmdText);
    call.AddNew();
    call("Caller_Name") = vb::Variant(TxtPersonName.Text().trimmed());
    call("Caller_Phone") = vb::Variant(TxtPhoneHome.Text().trimmed());
    call("product_ID") = Key(ChosenKey(dcProduct));
    call("Dep_ID") = Key(ChosenKey(DCombHome));
    call("KnownMethod_ID") = Key(ChosenKey(DCKnownReading));
    call("Caller_Mobile") = vb::Variant(TxtMobile.Text().trimmed());
    call("RecieverEmployee_ID") = Key(ChosenKey(DCombReciever));
    call("Notes") = vb::Variant(TxtNotes.Text().trimmed());
    call("Call_Time") = vb::Variant(day);
    call("EtsalResult_ID") = Key(ChosenKey(dcEtsalResult));
    call("EtsalReason_ID") = Key(ChosenKey(dcEtsalReason));
    call("EtsalSource_ID") = Key(ChosenKey(dcEtsalSource));
    call("DonationType_ID") = vb::Variant(cmbDonationType.ListIndex());
    call("Address") = vb::Variant(txtAddress.Text().trimmed());
    // The stored direction is the window's own type, fixed at construction; the numeric values of
    // CallerType are therefore part of the stored data.
    call("Caller_type") = vb::Variant(static_cast<int>(callerType));
    call.Update();
    // Read after Update, once the row has been written and has its key, and before the suggestions
    // that refer to it.
    const vb::Variant callerId = call("Caller_ID").Value();
    if (callerType == kOutgoing) {
      ado::Recordset suggested;
      suggested.Open(QStringLiteral("select * from tblSuggestPersonData where SuggestPerson_ID=0"), core::Conn, ado::adOpenKeyset,
                     ado::adLockPessimistic, ado::adCmdText);
      // Skips the heading row. A row counts as a suggestion only if it has a name; a phone number
      // alone is not stored.
      for (int row = 1; row < flxSelectionData.Rows(); ++row) {
        const QString name = flxSelectionData.TextMatrix(row, QStringLiteral("colPersonName"));
        if (name.isEmpty()) continue;
        suggested.AddNew();
        suggested("SuggestPerson_Name") = vb::Variant(name);
        suggested("SuggestPerson_Phone") = vb::Variant(flxSelectionData.TextMatrix(row, QStringLiteral("colPersonPhone")));
        suggested("Caller_ID") = callerId;
        suggested.Update();
      }
    }
    // Nothing is kept before this point: a failure in the second suggestion also undoes the call
    // row and the first suggestion.
    core::Conn.CommitTrans();
    return true;
  } catch (const std::exception&) {
    // The rollback has its own try because it can fail too, for instance on a lost connection, and
    // CmdSave_Click expects false, not an exception. InTransaction covers the case where
    // BeginTrans itself failed and there is nothing to roll back.
    try {
      if (core::Conn.InTransaction()) core::Conn.RollbackTrans();
    } catch (...) {
    }
    return false;
  }
}

}  // namespace fenvaro::calls
