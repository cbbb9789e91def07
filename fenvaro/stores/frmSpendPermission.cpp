/*
 * Runs the screen that records goods leaving a department's store, to a beneficiary, to another
 * department or for the store's own use. The choices form a chain: the home and the kind decide
 * the destinations, and the destination decides the receivers, so code that fills the form follows
 * that order. In the grid, a line's main item, sub-item and code are kept in step by
 * FlexGrid_CellChanged, with reacting_ shared as the flag that stops handlers from answering their
 * own writes. Saving goes through CheckFields, VoucherOnScreen and SaveStoreIssue, after which the
 * stored voucher is read back.
 */
#include "frmSpendPermission.h"

#include <QWidget>
#include <ado/ado.h>

#include <limits>

#include "LoginState.h"
#include "LookupCombo.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "ModUserPermsion.h"
#include "ItemLists.h"
#include "StoreGrid.h"
#include "VoucherCodes.h"
#include "forms/MsgBox.h"

namespace fenvaro::stores {

namespace {

const QString kStatusListSpendPermission = QStringLiteral("#3;مستهلك|#2;مستعمل قديم|#1;مستعمل جديد|#0;جديد|");
// As with the statuses, the cell holds the key and shows the name, so a stored unit of 1 reads
// "كيلو".
const QString kUnitList = QStringLiteral("#3;متر|#2;لتر|#1;كيلو|#0;عدد|");

dataentry::ScreenSettings settingsSpendPermission() {
  dataentry::ScreenSettings s;
  s.screenId = 29;
  s.table = QStringLiteral("tblTransHeaders");
  s.keyColumn = QStringLiteral("Trans_Head_ID");
  // Every move reads its one voucher: the window holds none of them open. A home's user
  // keeps the vouchers of his home's store.
  s.records = dataentry::RecordSource::OneRowQueries;
  // Keeps this window to the issue vouchers. The addition permits lie in the same table under type
  // 7.
  s.scope = QStringLiteral("Trans_Type=6");
  s.homeColumn = QStringLiteral("Dep_ID");
  s.undo = dataentry::UndoVariant::A;
  s.opening = dataentry::Opening::NewIfAllowed;
  s.afterSave = dataentry::AfterSave::Browse;
  return s;
}

// The first row of a query, or none.
ado::Recordset FirstRow(const QString& sql) { return core::Conn.Execute(sql); }

}  // namespace

// The rows_ helper is built on the grid, so the class has to declare it after FlexGrid: members
// are built in declaration order, not in the order written here.
frmSpendPermission::frmSpendPermission()
    : DataEntryScreen(QStringLiteral("frmSpendPermission"), settingsSpendPermission()),
      FrameInfo(*this, QStringLiteral("FrameInfo")),
      lblPermissionCode(FrameInfo, QStringLiteral("lblPermissionCode"), QStringLiteral(" إذن صرف رقم :")),
      txtPermissionCode(FrameInfo, QStringLiteral("txtPermissionCode")),
      lblHomeCode(FrameInfo, QStringLiteral("lblHomeCode"), QStringLiteral("كود الدار / الإدارة :")),
      txtHomeCode(FrameInfo, QStringLiteral("txtHomeCode")),
      lblHome(FrameInfo, QStringLiteral("lblHome"), QStringLiteral("اسم الدار / الإدارة :")),
      DCombHome(FrameInfo, QStringLiteral("DCombHome")),
      cmdAddHomes(FrameInfo, QStringLiteral("cmdAddHomes"), QStringLiteral("...")),
      lblDate(FrameInfo, QStringLiteral("lblDate"), QStringLiteral("تاريخ :")),
      DTPicker1(FrameInfo, QStringLiteral("DTPicker1")),
      FrameKind(FrameInfo, QStringLiteral("FrameKind"), QStringLiteral(" نوع المعاملة : ")),
      OptDonation(FrameKind, QStringLiteral("OptDonation"), QStringLiteral("تبرع")),
      OptTransfer(FrameKind, QStringLiteral("OptTransfer"), QStringLiteral("تحويل")),
      OptInternalUse(FrameKind, QStringLiteral("OptInternalUse"), QStringLiteral("استخدام داخلى")),
      lblDestination(FrameInfo, QStringLiteral("lblDestination"), QStringLiteral("يصرف ل /")),
      DCombDestination(FrameInfo, QStringLiteral("DCombDestination")),
      cmdDestination(FrameInfo, QStringLiteral("cmdDestination"), QStringLiteral("...")),
      lblReciever(FrameInfo, QStringLiteral("lblReciever"), QStringLiteral("المستلم :")),
      DCombReciever(FrameInfo, QStringLiteral("DCombReciever")),
      cmdAddEmployee(FrameInfo, QStringLiteral("cmdAddEmployee"), QStringLiteral("...")),
      lblStoreKeeper(FrameInfo, QStringLiteral("lblStoreKeeper"), QStringLiteral("امين المخازن :")),
      DCombStoreKeeper(FrameInfo, QStringLiteral("DCombStoreKeeper")),
      CmdAddEmp(FrameInfo, QStringLiteral("CmdAddEmp"), QStringLiteral("...")),
      lblRevise(FrameInfo, QStringLiteral("lblRevise"), QStringLiteral("المراجعة :")),
      DCombRevise(FrameInfo, QStringLiteral("DCombRevise")),
      cmdAddRevisor(FrameInfo, QStringLiteral("cmdAddRevisor"), QStringLiteral("...")),
      lblManager(FrameInfo, QStringLiteral("lblManager"), QStringLiteral("المدير :")),
      DCombDeptManager(FrameInfo, QStringLiteral("DCombDeptManager")),
      cmdManager(FrameInfo, QStringLiteral("cmdManager"), QStringLiteral("...")),
      lblNotes(FrameInfo, QStringLiteral("lblNotes"), QStringLiteral("ملاحظات :")),
      txtNotes(FrameInfo, QStringLiteral("txtNotes")),
      lblTotalItems(FrameInfo, QStringLiteral("lblTotalItems"), QStringLiteral("مج الكميات :")),
      txtTotalItems(FrameInfo, QStringLiteral("txtTotalItems")),
      lblMoneyAlpha(FrameInfo, QStringLiteral("lblMoneyAlpha"), QStringLiteral("القيمة:")),
      txtMoneyAlpha(FrameInfo, QStringLiteral("txtMoneyAlpha")),
      FlexGrid(*this, QStringLiteral("FlexGrid")),
      DCSubItems(*this, QStringLiteral("DCSubItems")),
      CmdAddBranch(*this, QStringLiteral("CmdAddBranch"), QStringLiteral("+")),
      CmdDelBranch(*this, QStringLiteral("CmdDelBranch"), QStringLiteral("x")),
      CmdUpdate(*this, QStringLiteral("CmdUpdate"), QStringLiteral("تحديث")),
      rows_(FlexGrid, QStringLiteral("Serial"), QStringLiteral("RsID")) {
  SetCaption(QStringLiteral("إذن صرف مخازن"));
  CmdSearch.SetVisible(false);
  CmdAddBranch.SetToolTipText(QStringLiteral("إضافة فرع "));
  CmdDelBranch.SetToolTipText(QStringLiteral("حذف فرع"));
  DTPicker1.SetCustomFormat(QStringLiteral("yyyy/MM/dd"));
  DTPicker1.SetValue(QDate::currentDate());
  txtTotalItems.SetLocked(true);
  txtMoneyAlpha.SetLocked(true);
  core::MakeRoomForAmountWords(txtMoneyAlpha);
  // The combo has no place of its own on the form. FlexGrid_EnterCell floats it over the sub-item
  // cell of the current line.
  DCSubItems.SetVisible(false);
  FlexGrid.widget()->setLayoutDirection(Qt::RightToLeft);
  // A value of six figures shows whole.
  core::SetGridColumns(FlexGrid,
                       {{"Serial", "م", 450},
                        {"Main_Item_Name", "الصنف الأساسى", 2300},
                        {"ItemName", "الصنف الفرعى", 2400},
                        {"ItemCode", "الكود", 1300},
                        {"ItemUnit", "الوحدة", 800, true},
                        {"Item_Status", "الحالة", 1300},
                        {"ItemQuantity", "الكمية", 900},
                        {"Value", "القيمة", 1095},
                        {"Notes", "ملاحظات", 1500, true},
                        {"RsID", "RsID", 0, true},
                        {"PrvQty", "PrvQty", 0, true},
                        {"ModFlag", "ModFlag", 0, true}},
                       1, true);
  FlexGrid.SetExtendLastCol(true);
  FlexGrid.SetColComboList(FlexGrid.ColIndex(QStringLiteral("ItemUnit")), kUnitList);
  FlexGrid.SetColComboList(FlexGrid.ColIndex(QStringLiteral("Item_Status")), kStatusListSpendPermission);
  // The sub-item is not typed into the cell. It is chosen in the combo laid over it, and
  // DCSubItems_Change writes the choice back.
  FlexGrid.SetColEditable(FlexGrid.ColIndex(QStringLiteral("ItemName")), false);
  FlexGrid.SetColOverlay(FlexGrid.ColIndex(QStringLiteral("ItemName")), DCSubItems);
  FlexGrid.SetColEditable(FlexGrid.ColIndex(QStringLiteral("Serial")), false);
  core::AmountColumn(FlexGrid, QStringLiteral("Value"));

  txtHomeCode.KeyPress += [](int& k) { k = core::KeyFilter(3, k); };
  txtPermissionCode.KeyPress += [](int& k) { k = core::KeyFilter(3, k); };
  txtHomeCode.KeyUp += [this](int&, int) { txtHomeCode_KeyUp(); };
  DCombHome.Change += [this] { DCombHome_Change(); };
  DCombDestination.Change += [this] { DCombDestination_Change(); };
  DCombDestination.Click += [this] { FillReceiverList(); };
  for (forms::OptionButton* o : {&OptDonation, &OptTransfer, &OptInternalUse})
    o->Click += [this] { OptionClicked(); };
  CmdUpdate.Click += [this] { CmdUpdate_Click(); };
  CmdAddBranch.Click += [this] { CmdAddBranch_Click(); };
  CmdDelBranch.Click += [this] { CmdDelBranch_Click(); };
  FlexGrid.RowColChange += [this] { FlexGrid_EnterCell(); };
  FlexGrid.CellChanged += [this](int row, int col) { FlexGrid_CellChanged(row, col); };
  // Both events lead to the same write, so clicking the item that is already selected also carries
  // it to the cell.
  DCSubItems.Change += [this] { DCSubItems_Change(); };
  DCSubItems.Click += [this] { DCSubItems_Change(); };
  // Once hidden, the combo can no longer write: DCSubItems_Change returns when it is not visible,
  // so later changes to its list leave the grid alone.
  DCSubItems.LostFocus += [this] { DCSubItems.SetVisible(false); };
  cmdAddHomes.Click += [] { core::CheckPermission(3, 3, false); };
  // A donation goes to a person and the other kinds to a department, so the button opens a
  // different screen for each. The 3 is the same choice that cmdAddHomes makes.
  cmdDestination.Click += [this] { core::CheckPermission(3, OptDonation.Value() ? 9 : 3, false); };
  for (forms::CommandButton* b : {&cmdAddEmployee, &CmdAddEmp, &cmdAddRevisor})
    b->Click += [] { core::CheckPermission(3, 4, false); };
  cmdManager.Click += [] { core::OpenScreen(4); };
  for (forms::CommandButton* b : {&cmdAddHomes, &cmdDestination, &cmdAddEmployee, &CmdAddEmp, &cmdAddRevisor, &cmdManager})
    b->widget()->setMaximumWidth(32);

  FrameKind.Arrange("OptDonation OptTransfer OptInternalUse");
  FrameInfo.Arrange(R"(lblPermissionCode txtPermissionCode . lblDate DTPicker1 .
                       lblHomeCode txtHomeCode . lblHome DCombHome cmdAddHomes
                       FrameKind:3 lblDestination DCombDestination cmdDestination
                       lblReciever DCombReciever cmdAddEmployee lblStoreKeeper DCombStoreKeeper CmdAddEmp
                       lblRevise DCombRevise cmdAddRevisor lblManager DCombDeptManager cmdManager
                       lblNotes txtNotes:2 lblTotalItems txtTotalItems .
                       lblMoneyAlpha txtMoneyAlpha:5)");
  Arrange(R"(FrameInfo
             FlexGrid ~
             >CmdAddBranch CmdDelBranch
             >cmdNew CmdEdit cmdSave CmdUndo CmdDelete cmdExit CmdUpdate
             >CmdFrist CmdPrevious CmdNext CmdLast)");
  FollowEntry({&CmdAddBranch, &CmdDelBranch});
}

// True while a new voucher is entered or an old one changed. The grid's sub-item combo appears in
// these two states alone.
bool frmSpendPermission::Editing() const {
  const QString s = TxtModFlag.Text();
  return s == QLatin1String("N") || s == QLatin1String("E");
}

// Reads the kind off the option buttons, with -1 when none is set. CheckFields refuses the
// negative value, and the list methods then leave their lists as they are.
int frmSpendPermission::Kind() const {
  if (OptDonation.Value()) return kToBeneficiary;
  if (OptTransfer.Value()) return kTransfer;
  if (OptInternalUse.Value()) return kInternalUse;
  return -1;
}

// These totals are rounded for display. The saved quantities and values are read from the cells by
// VoucherOnScreen.
long frmSpendPermission::GridItemTotals() const { return RunningTotal(FlexGrid, QStringLiteral("ItemQuantity")); }
long frmSpendPermission::GridValueTotal() const { return RunningTotal(FlexGrid, QStringLiteral("Value")); }

// A total of 0 leaves the box blank. The words are built from the exact values, not from the
// rounded GridValueTotal.
void frmSpendPermission::Totals() {
  const long q = GridItemTotals();
  txtTotalItems.SetText(q == 0 ? QString() : QString::number(q));
  txtMoneyAlpha.SetText(ValueTotalInWords(FlexGrid, QStringLiteral("Value")));
}

// ---- lists ---------------------------------------------------------------------------------

void frmSpendPermission::FillDestinationList() {
  // The home narrows the list for two kinds. With home 4, a transfer offers the departments other
  // than 4, while internal use offers 4 alone.
  const long dep = ChoiceOf(DCombHome);
  switch (Kind()) {
    case kToBeneficiary: {
      // Beneficiaries do not depend on the home, so the person chosen is put back and survives a
      // change of home.
      const QString kept = DCombDestination.BoundText();
      inkind::FillListOnce(DCombDestination, QStringLiteral("select Person_ID,Person_Name from tblSuppClientDonator where IsBeneficary = 1"));
      DCombDestination.SetBoundText(kept);
      break;
    }
    case kTransfer:
      core::FillDataCombo(DCombDestination, QStringLiteral("select Dep_ID,Dep_Name from tblDepartment where not (Dep_ID=%1)").arg(dep), false);
      break;
    case kInternalUse:
      core::FillDataCombo(DCombDestination, QStringLiteral("select Dep_ID,Dep_Name from tblDepartment where (Dep_ID=%1)").arg(dep), false);
      // Internal use has one possible destination, so it is selected at once and the user need not
      // open the list.
      DCombDestination.SetBoundText(QString::number(dep));
      break;
    default:
      break;
  }
}

// A beneficiary list is offered for a donation, and otherwise the employees of the chosen
// destination. For those kinds it must run after the destination is set, or it would list another
// department's people.
void frmSpendPermission::FillReceiverList() {
  const int kind = Kind();
  if (kind == kToBeneficiary)
    inkind::FillListOnce(DCombReciever, QStringLiteral("select Person_ID,Person_Name from tblSuppClientDonator where IsBeneficary = 1"));
  else if (kind == kTransfer || kind == kInternalUse)
    core::FillDataCombo(DCombReciever,
                        QStringLiteral("select Emp_ID,Emp_Name from tblEmployees where Dep_ID = %1").arg(ChoiceOf(DCombDestination)), false);
}

// The keeper comes from position 5 and the manager from position 4, while the reviewer may be
// anyone in the department except the manager. Refilling can drop the selections, so callers
// restore them afterwards.
void frmSpendPermission::FillStaffLists(long dep) {
  core::FillDataCombo(DCombStoreKeeper, QStringLiteral("select Emp_ID,Emp_Name from tblEmployees where Dep_ID=%1 AND Emp_Position=5").arg(dep), false);
  core::FillDataCombo(DCombRevise, QStringLiteral("select Emp_ID,Emp_Name from tblEmployees where Dep_ID = %1 AND Not (Emp_Position=4)").arg(dep), false);
  core::FillDataCombo(DCombDeptManager, QStringLiteral("select Emp_ID,Emp_Name from tblEmployees where Dep_ID=%1 AND Emp_Position=4").arg(dep), false);
}

// Home and kind are set up before the destination and receiver lists, which are built from them.
// The base class loading comes last, when the lists are ready for the record it shows.
void frmSpendPermission::Form_Load() {
  Resize(1010, 700);
  if (!ConnOpen()) return;
  core::FillDataCombo(DCombHome, QStringLiteral("select Dep_ID,Dep_Name from tblDepartment"), false);
  AttachTypeAhead(typeAheads_, DCombHome);
  OptDonation.SetValue(true);
  FillDestinationList();
  FillReceiverList();
  AttachTypeAhead(typeAheads_, DCombDestination);
  // No home is chosen yet, so the staff lists are asked for department 0; DCombHome_Change fills
  // them once there is a home.
  FillStaffLists(0);
  FillColumnList(FlexGrid, QStringLiteral("Main_Item_Name"), QStringLiteral("select * from tblItems"), "Item_ID", "Item_Name");
  // This list covers the sub-items of all main items, because the column must show a name for
  // whatever key a line holds. The combo over the cell is the one narrowed to the line's main
  // item.
  FillColumnList(FlexGrid, QStringLiteral("ItemName"), QStringLiteral("select * from tblItemsBranched"), "Item_Branched_ID",
                 "Item_Branched_Name");
  core::SetGridWallPaper(FlexGrid);
  EmptyGrid();
  // When the home is fixed for this user, the code box is closed too, since typing a code there
  // would choose another home.
  if (FixToUserHome(DCombHome)) {
    txtHomeCode.SetTag(QStringLiteral("not"));
    txtHomeCode.SetEnabled(false);
  }
  DataEntryScreen::Form_Load();
}

// Reads the lists again and puts the choices back, leaving the grid's lines untouched.
void frmSpendPermission::CmdUpdate_Click() {
  if (!ConnOpen()) return;
  const QDate date = DTPicker1.Value();
  const QString home = DCombHome.BoundText();
  const int kind = Kind();
  // Taken down before the refills: the handlers that run along the way set the receiver and the
  // keeper to 0.
  const QString dest = DCombDestination.BoundText(), receiver = DCombReciever.BoundText(),
                manager = DCombDeptManager.BoundText(), keeper = DCombStoreKeeper.BoundText(),
                reviewer = DCombRevise.BoundText();
  // The tag goes with FillListOnce; it is cleared so that the lists of persons are read from the
  // database again.
  for (forms::DataCombo* list : {&DCombDestination, &DCombReciever}) list->SetTag(QString());
  // DCombHome_Change returns while this is set. Without it, putting the same home back would empty
  // the grid and lose lines not yet saved.
  reacting_ = true;
  core::FillDataCombo(DCombHome, QStringLiteral("select Dep_ID,Dep_Name from tblDepartment"), false);
  DCombHome.SetBoundText(home);
  reacting_ = false;
  DTPicker1.SetValue(date);
  (void)kind;
  FillDestinationList();
  DCombDestination.SetBoundText(dest);
  // Runs after the destination is back in place, because the employees offered are those of that
  // destination, and before the receiver is selected among them.
  FillReceiverList();
  DCombReciever.SetBoundText(receiver);
  // The staff come last. Setting the destination above cleared the keeper, so restoring him any
  // earlier would have been undone.
  FillStaffLists(ChoiceOf(DCombHome));
  DCombRevise.SetBoundText(reviewer);
  DCombStoreKeeper.SetBoundText(keeper);
  DCombDeptManager.SetBoundText(manager);
}

// ---- the department, the kind and the destination -------------------------------------------

void frmSpendPermission::DCombHome_Change() {
  // CmdUpdate_Click refills the home list under this flag, and that refill must not count as the
  // user choosing another home.
  if (reacting_) return;
  const long dep = ChoiceOf(DCombHome);
  FillDestinationList();
  FillStaffLists(dep);
  // The lines were entered for the former home's store, so they are dropped with it. ShowFields
  // for this reason sets the home before it loads a voucher's lines.
  EmptyGrid();
  // With no home the code is blank and no query is made; a home that is not in the table gives a
  // blank code too.
  txtHomeCode.SetText(dep == 0 ? QString()
                               : [&] {
                                   ado::Recordset rs = FirstRow(QStringLiteral("select * from tblDepartment where Dep_ID=%1").arg(dep));
                                   return rs.Eof() ? QString() : rs("Dep_Code").toString();
                                 }());
  AttachTypeAhead(typeAheads_, DCombReciever);
  AttachTypeAhead(typeAheads_, DCombStoreKeeper);
  // A new home may have changed the destination, so the receivers are listed again and the
  // receiver and keeper are cleared.
  DCombDestination_Change();
}

// Looks the code up after each key released and, on a match, selects that home, whose own handler
// then refills the rest. A failed query leaves the chosen home as it was.
void frmSpendPermission::txtHomeCode_KeyUp() {
  const QString code = txtHomeCode.Text().trimmed();
  try {
    ado::Recordset rs = FirstRow(QStringLiteral("select * from tblDepartment where Dep_Code=%1").arg(ado::sqlText(code)));
    if (!rs.Eof()) {
      DCombHome.SetFocus();
      DCombHome.SetBoundText(rs("Dep_ID").toString());
    } else {
      DCombHome.SetBoundText(QString());
    }
  } catch (const std::exception&) {
  }
}

// Rebuilds what hangs on the kind, from the destinations down to the receivers. ShowFields and
// NewRecordDefaults also call it directly after they set an option.
void frmSpendPermission::OptionClicked() {
  FillDestinationList();
  DCombDestination_Change();
}

// The former receiver belongs to the former destination, so the choice goes back to 0, which
// CheckFields refuses. Code that restores a voucher must set the destination before the receiver
// and the keeper.
void frmSpendPermission::DCombDestination_Change() {
  FillReceiverList();
  DCombReciever.SetBoundText(QStringLiteral("0"));
  DCombStoreKeeper.SetBoundText(QStringLiteral("0"));
}

// ---- the grid ------------------------------------------------------------------------------

void frmSpendPermission::EmptyGrid() {
  // Going down to the heading row first discards the old lines with their marks; the second call
  // then adds one blank line to type in.
  FlexGrid.SetRows(1);
  FlexGrid.SetRows(2);
  core::NumberGridRows(FlexGrid, QStringLiteral("Serial"));
  Totals();
}

void frmSpendPermission::CmdAddBranch_Click() {
  // Rows counts the heading, so its value is the index of the line about to be added: with a
  // heading and two lines it is 3, and the new line is row 3 of 4.
  const int row = FlexGrid.Rows();
  FlexGrid.SetRows(row + 1);
  // The mark tells rows_ that this line was added on screen and was not loaded from the table.
  FlexGrid.SetTextMatrix(row, QStringLiteral("ModFlag"), dataentry::MarkedRows::Added);
  core::NumberGridRows(FlexGrid, QStringLiteral("Serial"));
  // The new line is typed at once, the keyboard in its first cell.
  FlexGrid.EnterLine(row);
}

// The combo is hidden first, since it may be floating over the line that is about to go.
void frmSpendPermission::CmdDelBranch_Click() {
  DCSubItems.SetVisible(false);
  // A removed line can stay in the grid under the Removed mark, which is why VoucherOnScreen and
  // FocusLineOf pass over such lines.
  rows_.RemoveCurrent();
  // Keeps at least one line below the heading, so there is always a row to type in.
  if (FlexGrid.Rows() < 2) FlexGrid.SetRows(2);
  core::NumberGridRows(FlexGrid, QStringLiteral("Serial"));
  Totals();
}

// Brings the user to the line a refused save was about, with the cursor on its quantity. If the
// item stands on several lines, the first one not removed is taken.
void frmSpendPermission::FocusLineOf(long item) {
  for (int r = 1; r < FlexGrid.Rows(); ++r) {
    if (rows_.Mark(r) == dataentry::MarkedRows::Removed || dataentry::Val(FlexGrid.TextMatrix(r, QStringLiteral("ItemName"))) != item)
      continue;
    const int quantity = FlexGrid.ColIndex(QStringLiteral("ItemQuantity"));
    FlexGrid.SetFocus();
    FlexGrid.ShowCell(r, quantity);
    FlexGrid.Select(r, quantity);
    return;
  }
}

void frmSpendPermission::FlexGrid_EnterCell() {
  // Hidden on every move, before the tests, so the combo does not stay behind over a cell the user
  // has left.
  DCSubItems.SetVisible(false);
  const int row = FlexGrid.Row();
  if (!Editing() || row < 1 || row >= FlexGrid.Rows()) return;
  const int col = FlexGrid.Col();
  const QString key = FlexGrid.ColKey(col);
  if (key == QLatin1String("ItemName")) {
    // Offers just the sub-items of this line's main item. A line with no main item yet asks for
    // main item 0.
    core::FillDataCombo(DCSubItems,
                        QStringLiteral("select  Item_Branched_ID ,Item_Branched_Name from tblItemsBranched where Item_Main_ID=%1")
                            .arg(dataentry::Val(FlexGrid.TextMatrix(row, QStringLiteral("Main_Item_Name")))),
                        false);
    // The present item is selected before the combo is shown over the cell. While it is hidden
    // DCSubItems_Change ignores the change, so entering a cell does not rewrite it.
    DCSubItems.SetBoundText(FlexGrid.TextMatrix(row, QStringLiteral("ItemName")));
    FlexGrid.FloatOverCell(DCSubItems, row, col);
    DCSubItems.SetFocus();
  } else if (key == QLatin1String("Main_Item_Name")) {
    // The list is read again on entering the cell, so main items added since the window was loaded
    // can be chosen.
    FillColumnList(FlexGrid, QStringLiteral("Main_Item_Name"), QStringLiteral("select * from tblItems"), "Item_ID", "Item_Name");
  }
}

// Copies the combo's choice into the current line. Writing the cell sets off FlexGrid_CellChanged,
// which finds the main item and the code that go with it.
void frmSpendPermission::DCSubItems_Change() {
  const int row = FlexGrid.Row();
  if (!DCSubItems.Visible() || row < 1 || row >= FlexGrid.Rows()) return;
  const long item = ChoiceOf(DCSubItems);
  FlexGrid.SetTextMatrix(row, QStringLiteral("ItemName"), item == 0 ? QString() : QString::number(item));
}

// Keeps the main item, the sub-item and the code of a line in agreement, whichever of them was
// changed. The cells it writes would call it again, and choosing an item would then clear the code
// and search by it, so the flag shuts out those inner calls.
void frmSpendPermission::FlexGrid_CellChanged(int row, int col) {
  if (reacting_ || row < 1 || row >= FlexGrid.Rows()) return;
  reacting_ = true;
  const QString key = FlexGrid.ColKey(col);
  try {
    if (key == QLatin1String("Main_Item_Name")) {
      // The sub-item and code belonged to the former main item, so they are cleared and have to be
      // chosen again.
      FlexGrid.SetTextMatrix(row, QStringLiteral("ItemName"), QString());
      FlexGrid.SetTextMatrix(row, QStringLiteral("ItemCode"), QString());
    } else if (key == QLatin1String("ItemName")) {
      // The old code is cleared before the search, so an item that is not found does not keep the
      // code of another.
      FlexGrid.SetTextMatrix(row, QStringLiteral("ItemCode"), QString());
      ado::Recordset rs = FirstRow(QStringLiteral("select * from tblItemsBranched where Item_Branched_ID=%1")
                                       .arg(dataentry::Val(FlexGrid.TextMatrix(row, QStringLiteral("ItemName")))));
      if (!rs.Eof()) {
        // The sub-item decides its main item, so a main item that does not fit is corrected here.
        FlexGrid.SetTextMatrix(row, QStringLiteral("Main_Item_Name"), rs("Item_Main_ID").toString());
        FlexGrid.SetTextMatrix(row, QStringLiteral("ItemCode"), rs("Item_Branched_Code").toString());
      }
    } else if (key == QLatin1String("ItemCode")) {
      FlexGrid.SetTextMatrix(row, QStringLiteral("Main_Item_Name"), QString());
      // Leading zeros do not count: the code is compared as a number.
      const long code = dataentry::Val(FlexGrid.TextMatrix(row, QStringLiteral("ItemCode")));
      // Typing 0012 searches for 12. The first arg call fills %1 with that number and the second
      // fills %2 with the expression that reads the stored code as a number. If several items
      // match, the lowest Item_Branched_ID is taken.
      ado::Recordset rs = FirstRow(
          QStringLiteral("select * from tblItemsBranched where %2=%1 order by Item_Branched_ID")
              .arg(code)
              .arg(core::WholeNumberSql(QStringLiteral("Item_Branched_Code"))));
      if (!rs.Eof()) {
        FlexGrid.SetTextMatrix(row, QStringLiteral("Main_Item_Name"), rs("Item_Main_ID").toString());
        FlexGrid.SetTextMatrix(row, QStringLiteral("ItemName"), rs("Item_Branched_ID").toString());
      } else {
        // An unknown code leaves the line without a sub-item, and its main item was cleared above,
        // so CheckFields will refuse the line.
        FlexGrid.SetTextMatrix(row, QStringLiteral("ItemName"), QString());
      }
    } else if (key == QLatin1String("Value") || key == QLatin1String("ItemQuantity")) {
      Totals();
    }
  } catch (const std::exception&) {
  }
  // Placed after the catch, so a failed query cannot leave the flag set; if it stayed set, the
  // grid and the home combo would stop reacting.
  reacting_ = false;
}

// State "R" is browsing: the grid is closed and the floating combo put away. The other states open
// the grid to keyboard and mouse.
void frmSpendPermission::StateChanged(const QString& state) {
  const bool browsing = state == QLatin1String("R");
  FlexGrid.SetEditable(browsing ? forms::flexEDNone : forms::flexEDKbdMouse);
  if (browsing) DCSubItems.SetVisible(false);
}

// A new voucher starts as a donation with one blank line. OptionClicked is called outright so that
// the destinations are rebuilt and the old receiver cleared even if donation was already selected.
void frmSpendPermission::NewRecordDefaults() {
  EmptyGrid();
  OptDonation.SetValue(true);
  OptionClicked();
}

// ---- showing a voucher ---------------------------------------------------------------------

void frmSpendPermission::ShowFields() {
  ado::Recordset& rs = FormRecordset();
  const long key = static_cast<long>(rs("Trans_Head_ID").Value().toLongLong());
  TxtID.SetText(QString::number(key));
  // The home comes first because its handler empties the grid, refills the staff and destination
  // lists and clears the receiver and keeper. Set later, it would wipe what was already shown.
  DCombHome.SetBoundText(rs("Dep_ID").toString());
  txtPermissionCode.SetText(rs("Trans_Code").toString());
  // A voucher with no valid date leaves the picker on the date it had.
  if (rs("Trans_Date").Value().toDate().isValid()) DTPicker1.SetValue(rs("Trans_Date").Value().toDate());
  txtNotes.SetText(rs("HeadNotes").toString());
  const int kind = static_cast<int>(dataentry::Val(rs("TreatType").toString()));
  // The null test is needed because a null kind would be read as 0 and shown as a donation. A kind
  // outside 0, 2 and 3 skips the whole block, so the options are left alone.
  const bool known = !rs("TreatType").Value().isNull() && (kind == 0 || kind == 2 || kind == 3);
  if (known) {
    (kind == kToBeneficiary ? OptDonation : kind == kTransfer ? OptTransfer : OptInternalUse).SetValue(true);
    // Builds the destination list for this kind before the stored destination is looked for in it.
    OptionClicked();
    DCombDestination.SetBoundText(rs("Dest_ID").toString());
    FillReceiverList();
    // For a donation the receiver is a person kept in the header; for the other kinds he is an
    // employee kept in the destination's own table.
    if (kind == kToBeneficiary) {
      DCombReciever.SetBoundText(rs("Reciever_ID").toString());
    } else {
      ado::Recordset dest = FirstRow(QStringLiteral("select * from tblDetailsDest where Trans_Header_ID=%1").arg(key));
      if (!dest.Eof()) DCombReciever.SetBoundText(dest("Dest_Employee_ID").toString());
    }
    // The issuing store's staff are filled in after the destination, whose handler sets the keeper
    // to 0.
    ado::Recordset dep = FirstRow(QStringLiteral("select * from tblDetailsDep where Trans_Header_ID=%1").arg(key));
    if (!dep.Eof()) {
      DCombRevise.SetBoundText(dep("Revisor_ID").toString());
      DCombStoreKeeper.SetBoundText(dep("StoreKeeper_ID").toString());
      DCombDeptManager.SetBoundText(dep("Dep_Manager_ID").toString());
    }
  }
  // Just the heading is left, since AddLoaded appends a row for each stored line; a blank line
  // kept here would stand above them.
  FlexGrid.SetRows(1);
  ado::Recordset lines =
      FirstRow(QStringLiteral("select * from tblTransDetailsItems where Trans_Header_ID=%1 order by Trans_Details_ID").arg(key));
  for (; !lines.Eof(); lines.MoveNext()) {
    // The stored quantity goes in twice, once to be edited and once in PrvQty, where it remains as
    // it was saved. RsID ties the row to its stored line.
    rows_.AddLoaded({{"Main_Item_Name", lines("Main_Item_ID").toString()},
                     {"ItemName", lines("Item_ID").toString()},
                     {"ItemUnit", lines("Item_Unit_ID").toString()},
                     {"ItemQuantity", lines("Item_Quantity").toString()},
                     {"PrvQty", lines("Item_Quantity").toString()},
                     {"Item_Status", lines("Item_Status_ID").toString()},
                     {"Value", lines("Item_Value").toString()},
                     {"Notes", lines("Notes").toString()},
                     {"RsID", lines("Trans_Details_ID").toString()}});
  }
  // A voucher stored without lines still shows one blank line.
  if (FlexGrid.Rows() < 2) FlexGrid.SetRows(2);
  core::NumberGridRows(FlexGrid, QStringLiteral("Serial"));
  Totals();
}

// ---- saving --------------------------------------------------------------------------------

Issue frmSpendPermission::VoucherOnScreen() const {
  Issue v;
  v.key = dataentry::Val(TxtID.Text());
  v.code = txtPermissionCode.Text().trimmed();
  v.date = DTPicker1.Value();
  v.store = ChoiceOf(DCombHome);
  v.treatType = Kind();
  v.dest = ChoiceOf(DCombDestination);
  v.receiver = ChoiceOf(DCombReciever);
  v.storeKeeper = ChoiceOf(DCombStoreKeeper);
  v.reviewer = ChoiceOf(DCombRevise);
  v.manager = ChoiceOf(DCombDeptManager);
  v.notes = txtNotes.Text();
  v.user = core::CurrentUserID;
  for (int r = 1; r < FlexGrid.Rows(); ++r) {
    // Lines the user deleted are left out, so the voucher handed over holds the lines that should
    // remain.
    if (rows_.Mark(r) == dataentry::MarkedRows::Removed) continue;
    auto cell = [&](const char* key) { return FlexGrid.TextMatrix(r, QString::fromLatin1(key)); };
    v.lines.push_back(ReadItemLine(cell("Main_Item_Name"), cell("ItemName"), cell("ItemUnit"), cell("ItemQuantity"),
                                   cell("Item_Status"), cell("Value"), cell("Notes")));
  }
  return v;
}

// Tests the form in steps and stops at the first failure, with the home first because the other
// choices depend on it.
bool frmSpendPermission::CheckFields() {
  if (ChoiceOf(DCombHome) == 0) return Refuse(QStringLiteral("يرجى اختيار اسم الدار أو الإدارة"), &DCombHome);
  const QString code = txtPermissionCode.Text().trimmed();
  if (code.isEmpty()) return Refuse(QStringLiteral("يرجى ادخال كود الايصال"), &txtPermissionCode);
  // Text that is not a number is refused first; then the size is held to 2147483647 either way, so
  // 2147483648 is too large. The box is cleared for a new number.
  if (!dataentry::IsNumber(code) || std::abs(code.toDouble()) > std::numeric_limits<std::int32_t>::max()) {
    txtPermissionCode.SetText(QString());
    return Refuse(QStringLiteral("يرجى ادخال كود الايصال بقيمة عددية"), &txtPermissionCode);
  }
  if (ChoiceOf(DCombDestination) == 0) return Refuse(QStringLiteral("يرجى اختيار الشخص المصروف له التبرع"), &DCombDestination);
  // Donation is selected for the user after the message, but the save still stops, so he can see
  // the kind and correct it before trying again.
  if (Kind() < 0) {
    Refuse(QStringLiteral("يرجى اختيار نوع المعاملة"));
    OptDonation.SetValue(true);
    return false;
  }
  if (ChoiceOf(DCombReciever) == 0) return Refuse(QStringLiteral("يرجى اختيار اسم مستلم التبرع"), &DCombReciever);
  if (ChoiceOf(DCombStoreKeeper) == 0) return Refuse(QStringLiteral("يرجى اختيار اسم امين المخازن"), &DCombStoreKeeper);
  for (int r = 1; r < FlexGrid.Rows(); ++r)
    if (dataentry::Val(FlexGrid.TextMatrix(r, QStringLiteral("ItemName"))) == 0) {
      FlexGrid.Select(r, FlexGrid.ColIndex(QStringLiteral("ItemName")));
      return Refuse(QStringLiteral("يرجى استكمال بيانات الصنف"));
    }
  for (int r = 1; r < FlexGrid.Rows(); ++r) {
    if (rows_.Mark(r) == dataentry::MarkedRows::Removed) continue;
    // Here the value must be above zero just like the quantity, while the addition permit accepts
    // a value of 0. The quantity is tested first, so its cell is selected when both are wrong.
    for (const char* key : {"ItemQuantity", "Value"})
      if (!PositiveNumber(FlexGrid.TextMatrix(r, QString::fromLatin1(key)))) {
        FlexGrid.Select(r, FlexGrid.ColIndex(QString::fromLatin1(key)));
        return Refuse(kQuantityRefused);
      }
  }
  return true;
}

// The number test, the writes and the stock test in one transaction; the refusal is shown
// once the transaction has ended, and the voucher is then shown as stored.
bool frmSpendPermission::Fill_Records(bool /*isNew*/) {
  const SaveOutcome out = SaveStoreIssue(VoucherOnScreen());
  if (!out.saved) {
    // A number already used is the refusal the user mends in the number box, so it is shown as a
    // warning and the cursor goes there.
    const bool taken = out.refusal == dataentry::VoucherCodeUsedMessage;
    Say(out.refusal, taken ? forms::vbExclamation : forms::vbInformation);
    if (taken) txtPermissionCode.SetFocus();
    // The item is 0 when the refusal is not about a line. Otherwise the cursor goes to that item's
    // quantity, after the message has been shown.
    if (out.refusedItem != 0) FocusLineOf(out.refusedItem);
    return false;
  }
  TxtID.SetText(QString::number(out.key));
  Say(dataentry::text::Saved);
  // Reading the voucher again gives the new lines their stored RsID and PrvQty and clears away the
  // removed ones, so a further edit starts from what was saved.
  FindRec(out.key);
  return true;
}

}  // namespace fenvaro::stores
