/*
 * Edits inspection reports: a header in tblTransHeaders, one row each in tblDetailsDep and
 * tblDetailsDest, and the item lines of the grid. A report can start from an earlier document,
 * whose number is looked up while it is typed and whose deliverer, home and lines are then copied
 * in. The combos depend on each other: the kind of treatment decides the deliverers, the deliverer
 * decides the employees, and the home decides its staff, so keys are set in that order. The
 * showing_ flag tells Show_Receipt whether a stored report or a typed number called it. Saving
 * passes CheckFields, then Fill_Records gives the header writer and the document test to
 * SaveItemDocument.
 */
#include "frmcheckItems.h"

#include <QWidget>
#include <cmath>

#include <ado/error.h>
#include <ado/quote.h>
#include <ado/recordset.h>
#include <vb/functions.h>

#include "AmountInWords.h"
#include "Amounts.h"
#include "DocumentCodes.h"
#include "ItemLists.h"
#include "LoginState.h"
#include "LookupCombo.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "ModUserPermsion.h"
#include "VoucherCodes.h"
#include "forms/MsgBox.h"

namespace fenvaro::inkind {

using dataentry::Val;
using dataentry::kBrowse;
using dataentry::kEdit;
using dataentry::kNew;

namespace {

// WriteReport stores this value in Trans_Type, while the screen's scope and ReceiptTaken spell the
// kind as 17. The three must agree, or a saved report drops out of its own screen and out of the
// one-report-per-document test.
constexpr int kKindCheckItems = ledger::Inspection;

dataentry::ScreenSettings settingsCheckItems() {
  dataentry::ScreenSettings s;
  s.screenId = kCheckItemsScreen;
  s.table = QStringLiteral("tblTransHeaders");
  s.keyColumn = QStringLiteral("Trans_Head_ID");
  s.records = dataentry::RecordSource::OneRowQueries;
  // tblTransHeaders also holds the receipts and store documents that FindReceiptID looks up, so
  // the scope keeps this screen to its own kind.
  s.scope = QStringLiteral("Trans_Type=17");
  s.undo = dataentry::UndoVariant::Clear;
  s.opening = dataentry::Opening::NewIfAllowed;
  s.afterSave = dataentry::AfterSave::Browse;
  return s;
}

// The call is qualified because the plain name would find just this overload, which takes a combo,
// and not the one that takes a key.
vb::Variant KeyOrNull(const forms::DataCombo& combo) { return inkind::KeyOrNull(KeyOf(combo)); }

}  // namespace

// Members are constructed in the order the class declares them, not in the order of this list.
// FrameDocInfo and FrameReceipt must therefore be declared before the controls that take them as
// parent, and VSGrid before rows_.
frmcheckItems::frmcheckItems()
    : DataEntryScreen(QStringLiteral("frmcheckItems"), settingsCheckItems()),
      FrameDocInfo(*this, QStringLiteral("FrameDocInfo")),
      lblDocCode(FrameDocInfo, QStringLiteral("lblDocCode"), QStringLiteral("إذن إضافة رقم :")),
      txtDocCode(FrameDocInfo, QStringLiteral("txtDocCode")),
      lblAddingDate(FrameDocInfo, QStringLiteral("lblAddingDate"), QStringLiteral("تاريخ ")),
      DTAddingDate(FrameDocInfo, QStringLiteral("DTAddingDate")),
      FrameReceipt(FrameDocInfo, QStringLiteral("FrameReceipt"), QStringLiteral("بيانات إيصال التبرع")),
      lblDocAddNo(FrameReceipt, QStringLiteral("lblDocAddNo"), QStringLiteral("رقم ")),
      TxtDocAddNo(FrameReceipt, QStringLiteral("TxtDocAddNo")),
      lblDocAddDate(FrameReceipt, QStringLiteral("lblDocAddDate"), QStringLiteral("تاريخ ")),
      DTDocAddDate(FrameReceipt, QStringLiteral("DTDocAddDate")),
      TxtDocID(FrameDocInfo, QStringLiteral("TxtDocID")),
      lblTreatType(FrameDocInfo, QStringLiteral("lblTreatType"), QStringLiteral("نوع المعاملة :")),
      CmbTreatType(FrameDocInfo, QStringLiteral("CmbTreatType")),
      lblDonatorDep(FrameDocInfo, QStringLiteral("lblDonatorDep"), QStringLiteral("إستلمنا من :")),
      DCDonatorDep(FrameDocInfo, QStringLiteral("DCDonatorDep"), forms::dbcDropdownList),
      cmdDonatorName(FrameDocInfo, QStringLiteral("cmdDonatorName"), QStringLiteral("...")),
      lblDonatorDepCode(FrameDocInfo, QStringLiteral("lblDonatorDepCode"), QStringLiteral("كود المسلم:")),
      txtDonatorDepCode(FrameDocInfo, QStringLiteral("txtDonatorDepCode")),
      lblDepEmp(FrameDocInfo, QStringLiteral("lblDepEmp"), QStringLiteral("موظف الادارة:")),
      DCDepEmp(FrameDocInfo, QStringLiteral("DCDepEmp"), forms::dbcDropdownList),
      CmdAddDepEmp(FrameDocInfo, QStringLiteral("CmdAddDepEmp"), QStringLiteral("...")),
      lblDestDep(FrameDocInfo, QStringLiteral("lblDestDep"), QStringLiteral("الدار/الإدارة :")),
      DCDestDep(FrameDocInfo, QStringLiteral("DCDestDep")),
      cmdAddHomes(FrameDocInfo, QStringLiteral("cmdAddHomes"), QStringLiteral("...")),
      lblMang(FrameDocInfo, QStringLiteral("lblMang"), QStringLiteral("المدير :")),
      DCMang_ID(FrameDocInfo, QStringLiteral("DCMang_ID"), forms::dbcDropdownList),
      CmdMang(FrameDocInfo, QStringLiteral("CmdMang"), QStringLiteral("...")),
      lblSecEmp(FrameDocInfo, QStringLiteral("lblSecEmp"), QStringLiteral("السكرتارية :")),
      DCSecEmpID(FrameDocInfo, QStringLiteral("DCSecEmpID"), forms::dbcDropdownList),
      cmdDeptManager(FrameDocInfo, QStringLiteral("cmdDeptManager"), QStringLiteral("...")),
      lblRevisor(FrameDocInfo, QStringLiteral("lblRevisor"), QStringLiteral("المراجعة :")),
      DCDestRevisorID(FrameDocInfo, QStringLiteral("DCDestRevisorID"), forms::dbcDropdownList),
      CmdRevisor(FrameDocInfo, QStringLiteral("CmdRevisor"), QStringLiteral("...")),
      lblStoreKeeper(FrameDocInfo, QStringLiteral("lblStoreKeeper"), QStringLiteral("أمين المخزن :")),
      DCDestStoreKeeper(FrameDocInfo, QStringLiteral("DCDestStoreKeeper"), forms::dbcDropdownList),
      cmdDeptEmployee(FrameDocInfo, QStringLiteral("cmdDeptEmployee"), QStringLiteral("...")),
      lblNotes(FrameDocInfo, QStringLiteral("lblNotes"), QStringLiteral("ملاحظات :")),
      txtNotes(FrameDocInfo, QStringLiteral("txtNotes")),
      CmdAddBranch(*this, QStringLiteral("CmdAddBranch"), QStringLiteral("+")),
      CmdDelBranch(*this, QStringLiteral("CmdDelBranch"), QStringLiteral("x")),
      VSGrid(*this, QStringLiteral("VSGrid")),
      lblTotalItems(*this, QStringLiteral("lblTotalItems"), QStringLiteral("مج الكميات :")),
      txtTotalItems(*this, QStringLiteral("txtTotalItems")),
      lblMoneyAlpha(*this, QStringLiteral("lblMoneyAlpha"), QStringLiteral("القيمة")),
      txtMoneyAlpha(*this, QStringLiteral("txtMoneyAlpha")),
      CmdUpdate(*this, QStringLiteral("CmdUpdate"), QStringLiteral("تحديث")),
      rows_(VSGrid, QStringLiteral("Serial"), QStringLiteral("RsID")) {
  SetCaption(QStringLiteral("محضر فحص أصناف ..."));
  CmdSearch.SetVisible(false);
  // This box carries the Trans_Head_ID of the document under inspection. TxtDocAddNo_KeyUp and
  // ShowFields fill it, and WriteReport and Fill_Records read it, so it must follow the number
  // shown in TxtDocAddNo.
  TxtDocID.SetVisible(false);
  // The position in this list is what the code compares with ledger::ByDonation, ByPurchase and
  // ByTransfer and what is stored as TreatType. Reordering the list would change the meaning of
  // stored reports.
  for (const QString& kind : ledger::TreatTypeList()) CmbTreatType.AddItem(kind);
  CmbTreatType.SetTag(QStringLiteral("not"));
  txtDonatorDepCode.SetLocked(true);
  // Both boxes are worked out from the grid by ShowTotals, so they take no typing and Tab passes
  // them by.
  for (forms::TextBox* t : {&txtTotalItems, &txtMoneyAlpha}) {
    t->SetLocked(true);
    t->SetTabStop(false);
  }
  txtTotalItems.SetAlignment(forms::vbRightJustify);
  DTAddingDate.SetCustomFormat(QStringLiteral("yyyy/MM/dd"));
  DTDocAddDate.SetCustomFormat(QStringLiteral("yyyy/MM/dd"));
  CmdAddBranch.SetToolTipText(QStringLiteral("إضافة فرع "));
  CmdDelBranch.SetToolTipText(QStringLiteral("حذف فرع"));
  core::FilterInput(txtDocCode, core::kCode);
  core::FilterInput(TxtDocAddNo, core::kCode);
  for (forms::DataCombo* c : {&DCDonatorDep, &DCDepEmp, &DCDestDep, &DCMang_ID, &DCSecEmpID, &DCDestRevisorID, &DCDestStoreKeeper})
    c->KeyPress += [](int& k) { k = core::KeyFilter(core::kFreeText, k); };

  // The widest status ("مستعمل جديد") and a value of six figures show whole.
  core::SetGridColumns(VSGrid,
                       {{"Serial", "م", 525},
                        {"ItemCatgory", "التصنيف", 1860},
                        {"Item_Name", "الصنف", 2430},
                        {"Item_Quantity", "الكمية", 735},
                        {"Item_Status", "الحالة", 1230},
                        {"ItemValue", "القيمة", 1095},
                        {"RsID", "RsID", 960, true},
                        {"ModFlag", "ModFlag", 960, true}},
                       1, true);
  VSGrid.SetColComboList(VSGrid.ColIndex(QStringLiteral("Item_Status")), ledger::ItemStatusList);
  FitColumnToChoices(VSGrid, QStringLiteral("Item_Status"));
  for (const char* key : {"Item_Quantity", "ItemValue"})
    VSGrid.SetColAlignment(VSGrid.ColIndex(QString::fromLatin1(key)), forms::flexAlignRightCenter);
  VSGrid.SetColFormat(VSGrid.ColIndex(QStringLiteral("ItemValue")), QStringLiteral("#,##0.00##"));
  VSGrid.SetExtendLastCol(true);
  // Four lines at the least: the header's rows above take the rest of a 768-pixel screen
  // whole, none pressed under another.
  VSGrid.widget()->setMinimumHeight(120);
  // The key is passed by reference, so writing the filter's result back is what changes or drops
  // the typed character. The quantity goes through the code filter and the value through the
  // amount filter; the other columns are left alone.
  VSGrid.KeyPressEdit += [this](int, int col, int& key) {
    const QString k = VSGrid.ColKey(col);
    if (k == QLatin1String("Item_Quantity")) key = core::KeyFilter(core::kCode, key);
    else if (k == QLatin1String("ItemValue")) key = core::KeyFilter(core::kAmount, key);
  };
  VSGrid.CellChanged += [this](int row, int col) { VSGrid_CellChanged(row, col); };

  // Click and Change share one handler, which therefore has to bear running more than once for the
  // same choice.
  CmbTreatType.Click += [this] { CmbTreatType_Click(); };
  CmbTreatType.Change += [this] { CmbTreatType_Click(); };
  DCDonatorDep.Change += [this] { DCDonatorDep_Change(); };
  DCDestDep.Change += [this] { DCDestDep_Change(); };
  // The lookup runs on each key release, so typing 125 looks up 1, then 12, then 125. A document
  // numbered 12 is shown for a moment and replaced by the next lookup.
  TxtDocAddNo.KeyUp += [this](int&, int) { TxtDocAddNo_KeyUp(); };
  cmdDonatorName.Click += [] { core::CheckPermission(3, 5, false); };
  cmdAddHomes.Click += [] { core::CheckPermission(3, 3, false); };
  for (forms::CommandButton* b : {&CmdAddDepEmp, &CmdMang, &cmdDeptManager, &CmdRevisor, &cmdDeptEmployee})
    b->Click += [] { core::CheckPermission(3, 4, false); };
  CmdAddBranch.Click += [this] { CmdAddBranch_Click(); };
  CmdDelBranch.Click += [this] { CmdDelBranch_Click(); };
  CmdUpdate.Click += [this] { CmdUpdate_Click(); };
  // The amount in words is read whole, for an amount of millions too.
  core::MakeRoomForAmountWords(txtMoneyAlpha);

  FrameReceipt.Arrange("lblDocAddNo TxtDocAddNo lblDocAddDate DTDocAddDate");
  // The receipt's frame keeps the height its number and date need with their labels: a
  // shorter screen squeezes the grid, never this frame's boxes under one another.
  FrameReceipt.widget()->setMinimumHeight(FrameReceipt.widget()->minimumSizeHint().height());
  FrameReceipt.widget()->setSizePolicy(FrameReceipt.widget()->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
  for (forms::CommandButton* b : {&cmdDonatorName, &CmdAddDepEmp, &cmdAddHomes, &CmdMang, &cmdDeptManager, &CmdRevisor, &cmdDeptEmployee})
    b->widget()->setMaximumWidth(40);
  FrameDocInfo.Arrange(
      "lblDocCode txtDocCode:2 lblAddingDate DTAddingDate:2\n"
      "FrameReceipt:6\n"
      "lblTreatType CmbTreatType:2 lblDonatorDepCode txtDonatorDepCode:2\n"
      "lblDonatorDep DCDonatorDep:4 cmdDonatorName\n"
      "lblDepEmp DCDepEmp:4 CmdAddDepEmp\n"
      "lblDestDep DCDestDep:4 cmdAddHomes\n"
      "lblMang DCMang_ID CmdMang lblSecEmp DCSecEmpID cmdDeptManager\n"
      "lblRevisor DCDestRevisorID CmdRevisor lblStoreKeeper DCDestStoreKeeper cmdDeptEmployee\n"
      "lblNotes txtNotes:5");
  // "+" stands under the lines and Tab reads it after them: Tab past the last line's last cell
  // reaches it, and Space there starts the next line with the keyboard in its first cell.
  ArrangeScreen(QStringLiteral("FrameDocInfo\nVSGrid\n>CmdAddBranch CmdDelBranch lblTotalItems txtTotalItems lblMoneyAlpha txtMoneyAlpha"),
                QStringLiteral("CmdUpdate"));
  FollowEntry({&CmdAddBranch, &CmdDelBranch});
  TabOrder({&txtDocCode, &DTAddingDate, &TxtDocAddNo, &CmbTreatType, &DCDonatorDep, &DCDepEmp, &DCDestDep, &DCMang_ID,
            &DCSecEmpID, &DCDestRevisorID, &DCDestStoreKeeper, &txtNotes, &VSGrid, &CmdAddBranch, &cmdSave});
}

QString frmcheckItems::Cell(int row, const char* key) const { return VSGrid.TextMatrix(row, QString::fromLatin1(key)); }
void frmcheckItems::SetCell(int row, const char* key, const QString& text) {
  VSGrid.SetTextMatrix(row, QString::fromLatin1(key), text);
}

// ---- opening and lists -------------------------------------------------------------------------

void frmcheckItems::Form_Load() {
  // Without a connection neither the lists nor the base class's loading run, and the window opens
  // with just its grid background.
  if (!ConnOpen()) {
    core::SetGridWallPaper(VSGrid);
    return;
  }
  // Before the reads: the window may be activated while it loads (a new report takes the
  // focus), and that activation has nothing new to read.
  lists_.Opened();
  // The lists are read before the base class loads, because that may start a new report at once
  // and its combos need their rows. A failure here still lets the screen open.
  try {
    FillGridLists();
    FillDestinations();
    // Levels up to 2 may choose the storekeeper. For a level such as 3 the combo is locked and
    // keeps the signed-in employee that DCDestDep_Change puts there.
    DCDestStoreKeeper.SetEnabled(Val(core::CurrentSecLevel) <= 2);
    DTAddingDate.SetValue(core::ServerDate());
    DTDocAddDate.SetValue(DTAddingDate.Value());
  } catch (const std::exception&) {
  }
  DataEntryScreen::Form_Load();
  core::SetGridWallPaper(VSGrid);
}

void frmcheckItems::Form_Activate() {
  // Reading again goes through CmdUpdate_Click because it keeps the chosen keys, so returning to a
  // half-filled report does not empty its combos.
  if (lists_.Stale()) CmdUpdate_Click();
}

void frmcheckItems::FillGridLists() {
  // The cells of both columns hold keys and the lists supply the names. That is why loading writes
  // Main_Item_ID and Item_ID into them and why CheckFields reads the item cell as a number.
  try {
    // Each main item once; the sub-items with their main items.
    core::FillGridColumn(VSGrid, VSGrid.ColIndex(QStringLiteral("ItemCatgory")), QStringLiteral("select * from tblItems"),
                         QStringLiteral("Item_ID"), QStringLiteral("Item_Name"), core::Conn);
    core::FillGridColumn(VSGrid, VSGrid.ColIndex(QStringLiteral("Item_Name")), QStringLiteral("select * from VWItems_BranchedItems"),
                         QStringLiteral("Item_Branched_ID"), QStringLiteral("Item_Branched_Name"), core::Conn);
  } catch (const std::exception&) {
  }
}

void frmcheckItems::FillDestinations() {
  core::FillDataCombo(DCDestDep, QStringLiteral("select Dep_ID,Dep_Name from tblDepartment"), false);
}

void frmcheckItems::CmbTreatType_Click() {
  if (!ConnOpen()) return;
  try {
    // The same combo lists persons for a donation or a purchase and departments for a transfer, so
    // its key has no meaning without the kind. With nothing chosen the index is -1 and the list
    // stays as it is.
    switch (CmbTreatType.ListIndex()) {
      case ledger::ByDonation:
        FillListOnce(DCDonatorDep, QStringLiteral("select Person_ID,Person_Name from tblSuppClientDonator where IsDonator= 1"));
        break;
      case ledger::ByPurchase:
        FillListOnce(DCDonatorDep, QStringLiteral("select Person_ID,Person_Name from tblSuppClientDonator where IsSupp= 1"));
        break;
      case ledger::ByTransfer:
        core::FillDataCombo(DCDonatorDep, QStringLiteral("select Dep_ID,Dep_Name from tblDepartment"), false);
        break;
      default:
        break;
    }
  } catch (const std::exception&) {
  }
}

void frmcheckItems::DCDonatorDep_Change() {
  if (!ConnOpen()) return;
  try {
    const int kind = CmbTreatType.ListIndex();
    // With no kind chosen the key cannot be read as a person or a department, so nothing is looked
    // up. ClearReceiptPart relies on this.
    if (kind < 0) return;
    // Just a transfer comes from a department with employees. For the other kinds the condition
    // Dep_ID<0 is there to give an empty list, which holds as long as department keys are not
    // negative.
    const QString employees =
        kind == ledger::ByTransfer ? QStringLiteral("select Emp_ID,Emp_Name  from tblEmployees where Dep_ID=") + KeyText(KeyOf(DCDonatorDep))
                                   : QStringLiteral("select Emp_ID,Emp_Name  from tblEmployees where Dep_ID<0");
    core::FillDataCombo(DCDepEmp, employees, false);
    if (kind == ledger::ByDonation) txtDonatorDepCode.SetText(GetPersonCode(KeyOf(DCDonatorDep)));
  } catch (const std::exception&) {
  }
}

QString frmcheckItems::GetPersonCode(long person) {
  if (!ConnOpen()) return {};
  try {
    ado::Recordset rs = core::Conn.Execute(QStringLiteral("Select Person_Code from tblSuppClientDonator where Person_ID=") +
                                           KeyText(person));
    // An unknown person gives "0", while no connection or a failed query gives an empty text, so
    // the two cases can be told apart in the code box.
    return rs.Eof() ? QStringLiteral("0") : rs("Person_Code").toString();
  } catch (const std::exception&) {
    return {};
  }
}

void frmcheckItems::FillCommittee() {
  // The four lists hold employees of the chosen home, split by Emp_Position: 4 for the manager, 2
  // for the secretary, 6 for the revisor and 5 for the storekeeper. The position is compared as
  // text.
  const QString home = KeyText(KeyOf(DCDestDep));
  const QString base = QStringLiteral("select Emp_ID,Emp_Name  from tblEmployees where Dep_ID=") + home;
  core::FillDataCombo(DCMang_ID, base + QStringLiteral(" AND Emp_Position='4'"), false);
  core::FillDataCombo(DCSecEmpID, base + QStringLiteral(" AND Emp_Position='2'"), false);
  core::FillDataCombo(DCDestRevisorID, base + QStringLiteral(" AND Emp_Position='6'"), false);
  core::FillDataCombo(DCDestStoreKeeper,
                      QStringLiteral("select Emp_ID,Emp_Name  from tblEmployees where   Dep_ID=") + home +
                          QStringLiteral(" and Emp_Position='5'"),
                      false);
}

void frmcheckItems::DCDestDep_Change() {
  if (!ConnOpen()) return;
  try {
    // The lists are filled before a key is set in them. Since this handler also resets the
    // storekeeper, code that restores a saved choice must set the home first and the staff
    // afterwards.
    FillCommittee();
    DCDestStoreKeeper.SetBoundText(core::CurrentEmpID);
    homeTypeAhead_.SetClient(DCDestDep);
  } catch (const std::exception&) {
  }
}

void frmcheckItems::CmdUpdate_Click() {
  if (!ConnOpen()) return;
  try {
    // The keys are taken before the lists are read again, because filling a list and the change
    // handlers behind it can replace the current choice.
    const long home = KeyOf(DCDestDep), keeper = KeyOf(DCDestStoreKeeper), secretary = KeyOf(DCSecEmpID),
               reviewer = KeyOf(DCDestRevisorID), manager = KeyOf(DCMang_ID), employee = KeyOf(DCDepEmp),
               deliverer = KeyOf(DCDonatorDep);
    FillGridLists();
    FillDestinations();
    // The Tag is emptied first so that FillListOnce reads the persons anew; otherwise a newly
    // added donor or supplier would not appear. The transfer list is read again in any case.
    DCDonatorDep.SetTag(QString());
    CmbTreatType_Click();
    // Parents come before children: the deliverer's change refills the employees, and the home's
    // change refills its staff and sets the storekeeper to the signed-in employee. If employee 12
    // was chosen and 7 is signed in, the home's change puts 7 there and the next line brings 12
    // back.
    DCDonatorDep.SetBoundText(KeyText(deliverer));
    DCDestDep.SetBoundText(KeyText(home));
    DCDestStoreKeeper.SetBoundText(KeyText(keeper));
    DCSecEmpID.SetBoundText(KeyText(secretary));
    DCDestRevisorID.SetBoundText(KeyText(reviewer));
    DCMang_ID.SetBoundText(KeyText(manager));
    DCDepEmp.SetBoundText(KeyText(employee));
  } catch (const std::exception&) {
  }
}

// ---- the receipt -------------------------------------------------------------------------------

// The documents items come with: an in-kind receipt, a store issue or a store addition, from
// a donor or a department. Neither another inspection report nor a supply order is one.
QString frmcheckItems::FindReceiptID(const QString& number) {
  if (!ConnOpen() || number.isEmpty()) return {};
  try {
    // The parentheses keep the two treatment kinds together, since AND binds tighter than OR. A
    // number can occur in more than one kind of document; the order makes the lowest key win, so
    // of keys 40 and 95 with the same number the answer is 40.
    ado::Recordset rs = core::Conn.Execute(
        QStringLiteral("select * from tblTransHeaders where  (TreatType=0 or TreatType=2) and Trans_Type in (5,6,7) and  "
                       "Trans_Code=") +
        ado::sqlText(number) + QStringLiteral(" order by Trans_Head_ID"));
    return rs.Eof() ? QString() : rs("Trans_Head_ID").toString();
  } catch (const std::exception&) {
    // A failed query answers the same empty text as a number that was not found, and the caller
    // then shows no document.
    return {};
  }
}

void frmcheckItems::ClearReceiptPart() {
  // The kind is cleared first: with index -1 DCDonatorDep_Change returns at once, so emptying the
  // deliverer below starts no query for employees or a person code.
  CmbTreatType.SetListIndex(-1);
  DCDepEmp.SetBoundText(QStringLiteral("0"));
  DCDonatorDep.SetBoundText(QStringLiteral("0"));
  txtDonatorDepCode.SetText(QString());
}

void frmcheckItems::Show_Receipt(const QString& key) {
  if (!ConnOpen()) return;
  try {
    ado::Recordset rs;
    // The view repeats the header's fields on each item line, so the first row serves for the
    // header and the loop below goes on from that same row. An empty key becomes 0 through Val,
    // which keeps the statement valid.
    rs.Open(QStringLiteral("select * from VWTransactions where Trans_Head_ID=") + KeyText(Val(key)) +
                QStringLiteral(" order by Trans_Details_ID_Item"),
            core::Conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    // A stored report whose document is gone, or that has none, keeps its own deliverer.
    if (showing_ && rs.Eof()) {
      rs.Close();
      return;
    }
    // From here the entry is replaced. A typed number that matches nothing leaves the kind, the
    // deliverer and the lines empty, while the home, its staff and the dates stay as they were.
    ClearReceiptPart();
    VSGrid.SetRows(1);
    if (!rs.Eof()) {
      const vb::Variant date = rs("Trans_Date").Value();
      if (!date.isNull()) DTDocAddDate.SetValue(vb::CDate(date).date());
      if (!showing_ || TxtDocAddNo.Text() != rs("Trans_Code").toString()) TxtDocAddNo.SetText(rs("Trans_Code").toString());
      const long treat = Val(rs("TreatType").toString());
      if (treat == ledger::ByDonation) {
        // The kind is set and its list filled before the deliverer's key, because the key has to
        // be looked for among persons here and among departments for a transfer. The direct call
        // makes sure of that order.
        CmbTreatType.SetListIndex(ledger::ByDonation);
        CmbTreatType_Click();
        DCDonatorDep.SetBoundText(rs("Person_ID").toString());
      } else if (treat == ledger::ByTransfer) {
        CmbTreatType.SetListIndex(ledger::ByTransfer);
        CmbTreatType_Click();
        DCDonatorDep.SetBoundText(rs("Dep_ID").toString());
        // For a transfer the issuing department's storekeeper counts as the delivering employee.
        // He is set after the department, whose change refills the employee list.
        DCDepEmp.SetBoundText(rs("StoreKeeper_ID").toString());
      }
      DCDestDep.SetBoundText(rs("Dest_ID").toString());
      // A report starts with the signed-in employee as storekeeper, not with the one on the
      // document. For a stored report ShowFields then puts the saved storekeeper back.
      DCDestStoreKeeper.SetBoundText(core::CurrentEmpID);
      const QString source = rs("Trans_Head_ID").toString();
      for (int r = 1; !rs.Eof(); rs.MoveNext(), ++r) {
        // A document without items still gives one row, with a null line key; it ends the loop and
        // leaves the grid with its header alone.
        if (rs("Trans_Details_ID_Item").isNull()) break;
        VSGrid.SetRows(r + 1);
        SetCell(r, "Serial", KeyText(r));
        SetCell(r, "ItemCatgory", rs("Main_Item_ID").toString());
        SetCell(r, "Item_Name", rs("Item_ID").toString());
        SetCell(r, "Item_Quantity", rs("Item_Quantity").toString());
        SetCell(r, "Item_Status", rs("Item_Status_ID").toString());
        // A receipt's line holds its unit price: the report values the line as a whole.
        const auto quantity = vb::Currency::fromDouble(LeadingNumber(rs("Item_Quantity").toString()));
        const auto price = vb::Currency::fromDouble(LeadingNumber(rs("Item_Value").toString()));
        // Three pieces at a unit price of 12.50 give 37.50 for an in-kind receipt. On the other
        // documents Item_Value is already the line's value, so 37.50 is taken over as it stands. A
        // null value leaves the cell empty, and an amount that does not convert to Currency counts
        // as 0.
        SetCell(r, "ItemValue", rs("Item_Value").isNull()
                                    ? QString()
                                    : (Val(rs("Trans_Type").toString()) == ledger::InKindReceipt
                                           ? price.value_or(vb::Currency()) * quantity.value_or(vb::Currency())
                                           : price.value_or(vb::Currency()))
                                          .toString());
        // The copied lines belong to the other document and are not stored for this report yet, so
        // they are marked as added.
        SetCell(r, "ModFlag", dataentry::MarkedRows::Added);
        // On copied lines RsID holds the source document's header key, while on lines loaded by
        // ShowFields it holds the line's own Trans_Details_ID. The two must not be mixed up when
        // the column is read.
        SetCell(r, "RsID", source);
      }
    }
    rs.Close();
  } catch (const std::exception&) {
  }
  // This stands outside the try, so the totals match whatever lines the grid holds even after a
  // read that failed halfway.
  ShowTotals();
}

void frmcheckItems::TxtDocAddNo_KeyUp() {
  // The hidden key is renewed together with the number. For an unknown number it becomes empty,
  // Show_Receipt clears the copied part, and the report would be saved as naming no document.
  TxtDocID.SetText(FindReceiptID(TxtDocAddNo.Text().trimmed()));
  Show_Receipt(TxtDocID.Text().trimmed());
}

// ---- the grid ----------------------------------------------------------------------------------

void frmcheckItems::StateChanged(const QString& state) {
  // Lines can be typed in every state but browsing, so a stored report cannot be changed by typing
  // before editing has begun.
  VSGrid.SetEditable(state == kBrowse ? forms::flexEDNone : forms::flexEDKbdMouse);
}

void frmcheckItems::NumberRows() { core::NumberGridRows(VSGrid, QStringLiteral("Serial")); }

long frmcheckItems::SumQuantities() const { return WholeColumnTotal(VSGrid, QStringLiteral("Item_Quantity")); }
// Like the quantity, the value is summed to a whole number, so the amount in words carries no
// fraction.
long frmcheckItems::SumValues() const { return WholeColumnTotal(VSGrid, QStringLiteral("ItemValue")); }

void frmcheckItems::ShowTotals() {
  const long quantity = SumQuantities();
  // A total of 0 is shown as an empty box. An amount that AmountInWords cannot put into words
  // leaves its box empty too.
  txtTotalItems.SetText(quantity ? KeyText(quantity) : QString());
  const long value = SumValues();
  txtMoneyAlpha.SetText(value ? core::AmountInWords::Words(KeyText(value)).value_or(QString()) : QString());
}

void frmcheckItems::VSGrid_CellChanged(int row, int col) {
  // Row 0 is the header and a negative row is no cell, so neither starts a new sum. Among the
  // columns just the quantity and the value matter to the totals.
  if (row < 1 || row >= VSGrid.Rows()) return;
  const QString key = VSGrid.ColKey(col);
  if (key == QLatin1String("Item_Quantity") || key == QLatin1String("ItemValue")) ShowTotals();
}

void frmcheckItems::CmdAddBranch_Click() {
  // The old row count is the new line's index: a header and two lines make 3 rows, and the new
  // line is row 3.
  const int row = VSGrid.Rows();
  VSGrid.SetRows(row + 1);
  SetCell(row, "ModFlag", dataentry::MarkedRows::Added);
  NumberRows();
  // The new line is typed at once, the keyboard in its first cell.
  VSGrid.EnterLine(row);
}

void frmcheckItems::CmdDelBranch_Click() {
  try {
    // Taking a line out changes both the numbering and the sums, so the two are worked out again
    // afterwards.
    rows_.RemoveCurrent();
    NumberRows();
    ShowTotals();
  } catch (const std::exception&) {
  }
}

// ---- showing -----------------------------------------------------------------------------------

void frmcheckItems::ShowFields() {
  ado::Recordset& rs = FormRecordset();
  // While this is set, Show_Receipt leaves the report alone when its document is not found,
  // instead of clearing it as it does for a typed number.
  showing_ = true;
  try {
    const QString key = rs("Trans_Head_ID").toString();
    TxtID.SetText(key);
    txtDocCode.SetText(rs("Trans_Code").toString());
    CmbTreatType.SetListIndex(rs("TreatType").isNull() ? 0 : static_cast<int>(Val(rs("TreatType").toString())));
    CmbTreatType_Click();
    // WriteReport stores a person or a department depending on the kind. A null Person_ID
    // therefore means that the deliverer is a department.
    DCDonatorDep.SetBoundText(rs("Person_ID").isNull() ? rs("Dep_ID").toString() : rs("Person_ID").toString());
    const vb::Variant date = rs("Trans_Date").Value();
    if (!date.isNull()) DTAddingDate.SetValue(vb::CDate(date).date());
    txtNotes.SetText(rs("HeadNotes").toString());
    // Setting the home fills the staff lists through its change handler, which has to happen
    // before the stored staff keys are set further down.
    DCDestDep.SetBoundText(KeyText(Val(rs("Dest_ID").toString())));
    TxtDocID.SetText(rs("Trans_Head_ID_Child").toString());
    // Show_Receipt returns early for a report of no document, so without this line the number of
    // the report shown before would remain.
    if (Val(TxtDocID.Text()) == 0) TxtDocAddNo.SetText(QString());
    // When the document exists, this replaces the kind, the deliverer, the home and the lines with
    // the document's. The employee, the staff and the lines stored with the report must therefore
    // be read after it.
    Show_Receipt(TxtDocID.Text().trimmed());
    ado::Recordset dep = core::Conn.Execute(QStringLiteral("select * from tblDetailsDep where Trans_Header_ID=") + key);
    if (!dep.Eof()) DCDepEmp.SetBoundText(dep("Dep_Employee_ID").toString());
    ado::Recordset dest = core::Conn.Execute(QStringLiteral("select * from tblDetailsDest where Trans_Header_ID=") + key);
    if (!dest.Eof()) {
      DCMang_ID.SetBoundText(dest("Dest_Manager_ID").toString());
      DCDestRevisorID.SetBoundText(dest("Dest_Revisor_ID").toString());
      DCDestStoreKeeper.SetBoundText(dest("Dest_StoreKeeper_ID").toString());
      DCSecEmpID.SetBoundText(dest("Dest_Sec_Emp_ID").toString());
    }
    // The lines that Show_Receipt copied from the document are dropped here; the report's own
    // stored lines, which may differ by now, take their place.
    VSGrid.SetRows(1);
    ado::Recordset lines = core::Conn.Execute(QStringLiteral("select * from tblTransDetailsItems where Trans_Header_ID=") + key +
                                              QStringLiteral(" order by Trans_Details_ID"));
    for (; !lines.Eof(); lines.MoveNext())
      rows_.AddLoaded({{"ItemCatgory", lines("Main_Item_ID").toString()},
                       {"Item_Name", lines("Item_ID").toString()},
                       {"Item_Quantity", lines("Item_Quantity").toString()},
                       {"Item_Status", lines("Item_Status_ID").toString()},
                       {"ItemValue", lines("Item_Value").toString()},
                       {"RsID", lines("Trans_Details_ID").toString()}});
    NumberRows();
  } catch (const std::exception&) {
  }
  // It is reset after the try block, so a failed read cannot leave the flag set for the next typed
  // number.
  showing_ = false;
  ShowTotals();
}

// ---- new and save ------------------------------------------------------------------------------

void frmcheckItems::NewRecordDefaults() {
  // One row for the header and one empty line ready for typing.
  VSGrid.SetRows(2);
  txtTotalItems.SetText(QString());
  txtMoneyAlpha.SetText(QString());
}

bool frmcheckItems::CheckFields() {
  // The checks stop at the first field that fails and hand that field to Refuse. The test of the
  // number against the database comes last, after those that need nothing but the screen.
  const QString number = txtDocCode.Text().trimmed();
  if (number.isEmpty()) return Refuse(checkitems::NumberMissing, &txtDocCode);
  if (!dataentry::IsNumber(number)) {
    txtDocCode.SetText(QString());
    return Refuse(checkitems::NumberNotNumeric, &txtDocCode);
  }
  if (KeyOf(DCDonatorDep) == 0) return Refuse(checkitems::DelivererMissing, &DCDonatorDep);
  if (KeyOf(DCDestDep) == 0) return Refuse(checkitems::HomeMissing, &DCDestDep);
  if (KeyOf(DCDestStoreKeeper) == 0) return Refuse(checkitems::StoreKeeperMissing, &DCDestStoreKeeper);
  for (int r = 1; r < VSGrid.Rows(); ++r) {
    // An empty cell reads as 0, so the blank line of a new report stops the save until an item is
    // picked. A grid without lines passes this loop, and quantity and value are not looked at
    // here.
    if (Val(Cell(r, "Item_Name")) == 0) {
      VSGrid.Select(r, VSGrid.ColIndex(QStringLiteral("Item_Name")));
      return Refuse(checkitems::ItemIncomplete);
    }
  }
  if (!ConnOpen()) return false;
  if (dataentry::IsVoucherCodeUsed(kKindCheckItems, ShownKey(), WholeNumberOf(number)))
    return Refuse(dataentry::VoucherCodeUsedMessage, nullptr, forms::vbExclamation);
  return true;
}

namespace {
// Whether another report already names the document (a report of no document names none).
bool ReceiptTaken(long ownKey, long receipt) {
  if (receipt == 0) return false;
  // The report's own key is left out of the count so that it can be saved again. If report 70
  // names document 40, editing 70 counts none, while a new report with own key 0 counts one and is
  // refused.
  ado::Recordset rs = core::Conn.Execute(QStringLiteral("Select count(*) from tblTransHeaders where  Trans_Head_ID<>") +
                                         KeyText(ownKey) + QStringLiteral(" and Trans_Head_ID_Child=") + KeyText(receipt) +
                                         QStringLiteral(" AND Trans_Type=17"));
  // No answer from the count is treated as taken, which refuses the save. A failing query throws
  // to the caller, as this function catches nothing.
  return rs.Eof() || rs.Fields(0).Value().toLongLong() > 0;
}
}  // namespace

long frmcheckItems::WriteReport(bool isNew) {
  // The header is written first because its key ties the two detail rows to it. Errors are not
  // caught here: they must reach the save, so that a header is not kept without its details.
  ado::Recordset head;
  OpenHeaderForWrite(head, isNew, ShownKey());
  head("Trans_Code") = vb::Variant(txtDocCode.Text().trimmed());
  head("Trans_Date") = vb::Variant(DTAddingDate.Value());
  // An empty text is stored as null even if the combo still holds a key from an earlier choice.
  head("Dest_ID") = DCDestDep.Text().trimmed().isEmpty() ? vb::Variant(vb::Null) : KeyOrNull(DCDestDep);
  // This link is what ReceiptTaken counts and what ShowFields follows to show the document again;
  // a report of no document stores null.
  head("Trans_Head_ID_Child") = KeyOrNull(Val(TxtDocID.Text()));
  // The deliverer's key goes to the person column for a donation or a purchase and to the
  // department column for a transfer, matching the lists that CmbTreatType_Click fills.
  const int kind = CmbTreatType.ListIndex();
  if (kind == ledger::ByDonation || kind == ledger::ByPurchase)
    head("Person_ID") = KeyOrNull(DCDonatorDep);
  else if (kind == ledger::ByTransfer)
    head("Dep_ID") = KeyOrNull(DCDonatorDep);
  head("TreatType") = vb::Variant(kind);
  head("HeadNotes") = TextOrNull(txtNotes.Text());
  head("User_ID") = vb::Variant(Val(core::CurrentUserID));
  head("Trans_Type") = vb::Variant(kKindCheckItems);
  head.Update();
  // The key is read after Update, since a new header has none before the database has stored it.
  const long key = Val(head("Trans_Head_ID").toString());
  head.Close();
  const QString keyText = KeyText(key);

  ado::Recordset dep;
  dep.Open(QStringLiteral("select * from tblDetailsDep where Trans_Header_ID=") + keyText, core::Conn, ado::adOpenKeyset,
           ado::adLockPessimistic);
  // A report has one row here: an existing one is overwritten and a new one is added just when
  // none is found, so saving again does not pile up rows. The block for tblDetailsDest works the
  // same way.
  if (dep.Eof()) dep.AddNew();
  dep("Trans_Header_ID") = vb::Variant(key);
  dep("Dep_Employee_ID") = DCDepEmp.Text().trimmed().isEmpty() ? vb::Variant(vb::Null) : KeyOrNull(DCDepEmp);
  dep.Update();
  dep.Close();

  ado::Recordset dest;
  dest.Open(QStringLiteral("select * from tblDetailsDest where Trans_Header_ID=") + keyText, core::Conn, ado::adOpenKeyset,
            ado::adLockPessimistic);
  if (dest.Eof()) dest.AddNew();
  dest("Trans_Header_ID") = vb::Variant(key);
  dest("Dest_Manager_ID") = KeyOrNull(DCMang_ID);
  dest("Dest_Revisor_ID") = KeyOrNull(DCDestRevisorID);
  dest("Dest_StoreKeeper_ID") = KeyOrNull(DCDestStoreKeeper);
  dest("Dest_Sec_Emp_ID") = KeyOrNull(DCSecEmpID);
  dest.Update();
  dest.Close();

  return key;
}

// The document's one report and the number are tested again inside the save's transaction,
// which holds the write lock until the report is stored. A failed save keeps the report on
// the screen in its state.
bool frmcheckItems::Fill_Records(bool isNew) {
  // A new report passes 0, so ReceiptTaken leaves no stored report out of its count, even if the
  // screen still holds the key of the one shown before.
  const long oldKey = isNew ? 0 : ShownKey();
  const long receipt = Val(TxtDocID.Text());
  dataentry::ItemDocument report;
  report.kind = kKindCheckItems;
  report.number = WholeNumberOf(txtDocCode.Text());
  // The test answers a message to refuse the save or an empty text to let it go on. It holds
  // copies of both keys, so it judges the document that was on the screen when the save began.
  report.tests = [oldKey, receipt] { return ReceiptTaken(oldKey, receipt) ? checkitems::ReceiptTaken : QString(); };
  // The header is handed over as a function and not written here, so that it runs inside the
  // transaction and after the tests.
  report.writeHeader = [this, isNew] { return WriteReport(isNew); };
  // The column keys tell the save where each line's fields stand in the grid. The last function
  // points out lines marked as removed, which can still be present as grid rows.
  report.lines = {&VSGrid, QStringLiteral("ItemCatgory"), QStringLiteral("Item_Name"), QStringLiteral("Item_Quantity"),
                  QStringLiteral("Item_Status"), QStringLiteral("ItemValue"),
                  [this](int r) { return rows_.Mark(r) == dataentry::MarkedRows::Removed; }};
  return SaveItemDocument(isNew, report);
}

}  // namespace fenvaro::inkind
