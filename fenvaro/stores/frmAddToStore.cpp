/*
 * Runs the screen that records goods entering a department's store. Typing a source document's
 * number looks up its key, and LoadSourceDocument copies that document's giver, destination and
 * lines into controls the user cannot edit as a grid. Saving reads the controls back into an
 * Addition through PermitOnScreen and hands it to SaveStoreAddition, while ShowFields fills the
 * same controls from a stored permit. The combos depend on one another: the kind decides the
 * giver's list, the giver decides the employee list, and the destination decides the staff lists,
 * so a value has to be set after the one it depends on.
 */
#include "frmAddToStore.h"

#include "Amounts.h"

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

// The cell holds the key and shows the name: a cell with 2 reads "مستعمل قديم". The keys are the
// values of Item_Status_ID, so changing one alters how stored lines read.
const QString kStatusList = QStringLiteral("#3;مستهلك|#2;مستعمل قديم|#1;مستعمل جديد|#0;جديد|");

dataentry::ScreenSettings settings() {
  dataentry::ScreenSettings s;
  s.screenId = 28;
  s.table = QStringLiteral("tblTransHeaders");
  s.keyColumn = QStringLiteral("Trans_Head_ID");
  // Every move reads its one permit: the window holds none of them open.
  s.records = dataentry::RecordSource::OneRowQueries;
  // The headers table is shared with other transactions, among them the issue vouchers under type
  // 6. Without this condition, moving through the records would bring those up here as permits.
  s.scope = QStringLiteral("Trans_Type=7");
  s.undo = dataentry::UndoVariant::A;
  s.opening = dataentry::Opening::NewIfAllowed;
  s.afterSave = dataentry::AfterSave::Browse;
  return s;
}

// A null date becomes an invalid QDate. Callers test isValid first and leave the picker on its
// earlier date when the test fails.
QDate DateOf(const vb::Variant& v) { return v.isNull() ? QDate() : v.toDate(); }

}  // namespace

// Members are built in the order the class declares them, whatever the order of this list. A frame
// must therefore be declared before the controls that take it as their parent, as FrameSource is
// before TxtDocAddNo.
frmAddToStore::frmAddToStore()
    : DataEntryScreen(QStringLiteral("frmAddToStore"), settings()),
      FrameDocInfo(*this, QStringLiteral("FrameDocInfo")),
      lblDocCode(FrameDocInfo, QStringLiteral("lblDocCode"), QStringLiteral("إذن إضافة رقم :")),
      txtDocCode(FrameDocInfo, QStringLiteral("txtDocCode")),
      lblAddingDate(FrameDocInfo, QStringLiteral("lblAddingDate"), QStringLiteral("تاريخ ")),
      DTAddingDate(FrameDocInfo, QStringLiteral("DTAddingDate")),
      FrameSource(FrameDocInfo, QStringLiteral("FrameSource"), QStringLiteral("بيانات إيصال التبرع")),
      lblDocAddNo(FrameSource, QStringLiteral("lblDocAddNo"), QStringLiteral("رقم ")),
      TxtDocAddNo(FrameSource, QStringLiteral("TxtDocAddNo")),
      lblDocAddDate(FrameSource, QStringLiteral("lblDocAddDate"), QStringLiteral("تاريخ ")),
      DTDocAddDate(FrameSource, QStringLiteral("DTDocAddDate")),
      lblTreatType(FrameDocInfo, QStringLiteral("lblTreatType"), QStringLiteral("نوع المعاملة :")),
      CmbTreatType(FrameDocInfo, QStringLiteral("CmbTreatType")),
      lblDonatorDep(FrameDocInfo, QStringLiteral("lblDonatorDep"), QStringLiteral("إستلمنا من :")),
      DCDonatorDep(FrameDocInfo, QStringLiteral("DCDonatorDep")),
      lblDonatorDepCode(FrameDocInfo, QStringLiteral("lblDonatorDepCode"), QStringLiteral("كود المسلم:")),
      txtDonatorDepCode(FrameDocInfo, QStringLiteral("txtDonatorDepCode")),
      lblDepEmp(FrameDocInfo, QStringLiteral("lblDepEmp"), QStringLiteral("موظف الادارة:")),
      DCDepEmp(FrameDocInfo, QStringLiteral("DCDepEmp")),
      lblNotes(FrameDocInfo, QStringLiteral("lblNotes"), QStringLiteral("ملاحظات :")),
      txtNotes(FrameDocInfo, QStringLiteral("txtNotes")),
      lblDestDep(FrameDocInfo, QStringLiteral("lblDestDep"), QStringLiteral("الدار/الإدارة :")),
      DCDestDep(FrameDocInfo, QStringLiteral("DCDestDep")),
      lblDestStoreKeeper(FrameDocInfo, QStringLiteral("lblDestStoreKeeper"), QStringLiteral("أمين المخزن :")),
      DCDestStoreKeeper(FrameDocInfo, QStringLiteral("DCDestStoreKeeper")),
      cmdDeptEmployee(FrameDocInfo, QStringLiteral("cmdDeptEmployee"), QStringLiteral("...")),
      lblTotalItems(FrameDocInfo, QStringLiteral("lblTotalItems"), QStringLiteral("مج الكميات :")),
      txtTotalItems(FrameDocInfo, QStringLiteral("txtTotalItems")),
      lblMoneyAlpha(FrameDocInfo, QStringLiteral("lblMoneyAlpha"), QStringLiteral("القيمة")),
      txtMoneyAlpha(FrameDocInfo, QStringLiteral("txtMoneyAlpha")),
      TxtDocID(*this, QStringLiteral("TxtDocID")),
      DCMang_ID(*this, QStringLiteral("DCMang_ID")),
      DCSecEmpID(*this, QStringLiteral("DCSecEmpID")),
      DCDestRevisorID(*this, QStringLiteral("DCDestRevisorID")),
      VSGrid(*this, QStringLiteral("VSGrid")),
      CmdUpdate(*this, QStringLiteral("CmdUpdate"), QStringLiteral("تحديث")) {
  SetCaption(QStringLiteral("إذن إضافة مخازن ..."));
  CmdSearch.SetVisible(false);
  // These controls still carry data while hidden. TxtDocID keeps the key of the source document,
  // and the three combos keep the manager, secretary and reviewer that PermitOnScreen reads for
  // saving.
  for (forms::Control* hidden : std::initializer_list<forms::Control*>{&TxtDocID, &DCMang_ID, &DCSecEmpID, &DCDestRevisorID})
    hidden->SetVisible(false);
  // The position in this list is the stored TreatType: 0 donation, 1 purchase, 2 transfer.
  // ShowFields selects by that number and PermitOnScreen saves ListIndex, so a new order would
  // change the meaning of stored permits.
  for (const char* kind : {"تبرع", "شراء", "تحويل"}) CmbTreatType.AddItem(QString::fromUtf8(kind));
  // The user does not pick the kind: it comes from the source document or from the stored permit.
  CmbTreatType.SetEnabled(false);
  CmbTreatType.SetTag(QStringLiteral("not"));
  DTDocAddDate.SetEnabled(false);
  DTAddingDate.SetValue(QDate::currentDate());
  txtDonatorDepCode.SetLocked(true);
  txtTotalItems.SetLocked(true);
  txtMoneyAlpha.SetLocked(true);
  VSGrid.widget()->setLayoutDirection(Qt::RightToLeft);
  // The widest status ("مستعمل جديد") and a value of six figures show whole.
  core::SetGridColumns(VSGrid,
                       {{"Serial", "م", 525},
                        {"ItemCatgory", "التصنيف", 1860},
                        {"Item_Name", "الصنف", 2430},
                        {"Item_Quantity", "الكمية", 735},
                        {"Item_Status", "الحالة", 1500},
                        {"ItemValue", "القيمة", 1095},
                        {"RsID", "RsID", 0, true},
                        {"ModFlag", "ModFlag", 0, true}},
                       1, true);
  VSGrid.SetExtendLastCol(true);
  // The lines are copied from the source document, so the grid stays closed to typing in new
  // permits too; StateChanged sets the same mode again on a change of state.
  VSGrid.SetEditable(forms::flexEDNone);
  VSGrid.SetColFormat(VSGrid.ColIndex(QStringLiteral("ItemValue")), QStringLiteral("#,##0.00##"));
  VSGrid.SetColComboList(VSGrid.ColIndex(QStringLiteral("Item_Status")), kStatusList);

  txtDocCode.KeyPress += [](int& k) { k = core::KeyFilter(3, k); };
  TxtDocAddNo.KeyPress += [](int& k) { k = core::KeyFilter(3, k); };
  TxtDocAddNo.KeyUp += [this](int&, int) { TxtDocAddNo_KeyUp(); };
  CmbTreatType.Change += [this] { CmbTreatType_Click(); };
  DCDonatorDep.Change += [this] { DCDonatorDep_Change(); };
  DCDestDep.Change += [this] { DCDestDep_Change(); };
  CmdUpdate.Click += [this] { CmdUpdate_Click(); };
  cmdDeptEmployee.Click += [] { core::CheckPermission(3, 4, false); };
  cmdDeptEmployee.widget()->setMaximumWidth(32);
  // The two totals depend on these two columns, so changes elsewhere, such as in the status, need
  // no new sum.
  VSGrid.CellChanged += [this](int, int col) {
    const QString key = VSGrid.ColKey(col);
    if (key == QLatin1String("Item_Quantity") || key == QLatin1String("ItemValue")) Totals();
  };
  // The amount in words is read whole, for an amount of millions too.
  core::MakeRoomForAmountWords(txtMoneyAlpha);

  FrameSource.Arrange("lblDocAddNo TxtDocAddNo lblDocAddDate DTDocAddDate");
  FrameDocInfo.Arrange(R"(lblDocCode txtDocCode lblAddingDate DTAddingDate
                          FrameSource:4
                          lblTreatType CmbTreatType lblDonatorDep DCDonatorDep
                          lblDonatorDepCode txtDonatorDepCode lblDepEmp DCDepEmp
                          lblDestDep DCDestDep lblDestStoreKeeper DCDestStoreKeeper cmdDeptEmployee
                          lblNotes txtNotes:3
                          lblTotalItems txtTotalItems lblMoneyAlpha txtMoneyAlpha:2)");
  Arrange(R"(FrameDocInfo
             VSGrid ~
             >cmdNew CmdEdit cmdSave CmdUndo CmdDelete cmdExit CmdUpdate
             >CmdFrist CmdPrevious CmdNext CmdLast)");
}

// Both totals are display figures. The amounts that are saved come from the cells themselves, line
// by line, through PermitOnScreen.
long frmAddToStore::GridItemTotals() const { return RunningTotal(VSGrid, QStringLiteral("Item_Quantity")); }
long frmAddToStore::GridValueTotal() const { return RunningTotal(VSGrid, QStringLiteral("ItemValue")); }

// A quantity total of 0 is shown as a blank box. The words come from the exact sum of the values,
// so they can differ from the rounded GridValueTotal.
void frmAddToStore::Totals() {
  const long q = GridItemTotals();
  txtTotalItems.SetText(q == 0 ? QString() : QString::number(q));
  txtMoneyAlpha.SetText(ValueTotalInWords(VSGrid, QStringLiteral("ItemValue")));
}

// Shrinking to the heading row first throws the old lines away; resizing straight to the new count
// would keep the text of rows that survive. EmptyGrid(2) leaves the heading and one blank line,
// EmptyGrid(1) the heading alone.
void frmAddToStore::EmptyGrid(int rows) {
  VSGrid.SetRows(1);
  VSGrid.SetRows(rows);
  Totals();
}

// The lists are filled before the base class loading, which comes last, so that a record shown by
// it finds names for its keys.
void frmAddToStore::Form_Load() {
  Resize(900, 660);
  if (!ConnOpen()) return;
  // Both columns read the same view under different keys. The category cell takes Item_ID, matched
  // by a line's Main_Item_ID, and the item cell takes Item_Branched_ID, matched by the line's
  // Item_ID.
  FillColumnList(VSGrid, QStringLiteral("ItemCatgory"), QStringLiteral("select * from VWItems_BranchedItems"), "Item_ID", "Item_Name");
  FillColumnList(VSGrid, QStringLiteral("Item_Name"), QStringLiteral("select * from VWItems_BranchedItems"), "Item_Branched_ID",
                 "Item_Branched_Name");
  core::FillDataCombo(DCDestDep, QStringLiteral("select Dep_ID,Dep_Name from tblDepartment"), false);
  // Levels 1 and 2 may choose the keeper. At level 3 the box is closed, and the keeper is the
  // user's own employee number, set by DCDestDep_Change.
  DCDestStoreKeeper.SetEnabled(dataentry::Val(core::CurrentSecLevel) <= 2);
  // This follows the filling of the department list, so the user's home is already among its
  // entries when it is chosen.
  FixToUserHome(DCDestDep);
  core::SetGridWallPaper(VSGrid);
  DataEntryScreen::Form_Load();
}

// Reads the lists again without losing what the user has chosen. It runs from the button and also
// from Form_Activate, so it can happen in the middle of an entry.
void frmAddToStore::CmdUpdate_Click() {
  if (!ConnOpen()) return;
  // The choices are taken down before the first refill, because refilling the lists and the change
  // handlers that follow would replace them.
  const QString dest = DCDestDep.BoundText(), keeper = DCDestStoreKeeper.BoundText(), secretary = DCSecEmpID.BoundText(),
                reviewer = DCDestRevisorID.BoundText(), manager = DCMang_ID.BoundText(), emp = DCDepEmp.BoundText(),
                giver = DCDonatorDep.BoundText();
  FillColumnList(VSGrid, QStringLiteral("ItemCatgory"), QStringLiteral("select * from VWItems_BranchedItems"), "Item_ID", "Item_Name");
  core::FillDataCombo(DCDestDep, QStringLiteral("select Dep_ID,Dep_Name from tblDepartment"), false);
  // The tag goes with FillListOnce, which CmbTreatType_Click uses for persons. It is cleared
  // before that call so that the list is read again and not taken as already filled.
  DCDonatorDep.SetTag(QString());
  CmbTreatType_Click();
  // The giver comes before the giving employee, and the destination before its staff. Setting
  // either one runs a handler that refills the dependent combos, and the destination's handler
  // also puts the current user in as keeper.
  DCDonatorDep.SetBoundText(giver);
  DCDestDep.SetBoundText(dest);
  DCDestStoreKeeper.SetBoundText(keeper);
  DCSecEmpID.SetBoundText(secretary);
  DCDestRevisorID.SetBoundText(reviewer);
  DCMang_ID.SetBoundText(manager);
  DCDepEmp.SetBoundText(emp);
}

// Gives the giver combo the list that suits the kind: donors, suppliers or departments. With no
// kind chosen the index is -1 and the list stays as it is.
void frmAddToStore::CmbTreatType_Click() {
  switch (CmbTreatType.ListIndex()) {
    case 0:
      inkind::FillListOnce(DCDonatorDep, QStringLiteral("select Person_ID,Person_Name from tblSuppClientDonator where IsDonator= 1"));
      break;
    case 1:
      inkind::FillListOnce(DCDonatorDep, QStringLiteral("select Person_ID,Person_Name from tblSuppClientDonator where IsSupp= 1"));
      break;
    case 2:
      // From here the combo holds department keys where the other kinds hold person keys. A giver
      // of 5 is thus person 5 for a donation but department 5 for a transfer, and has no meaning
      // without the kind.
      core::FillDataCombo(DCDonatorDep, QStringLiteral("select Dep_ID,Dep_Name from tblDepartment"), false);
      break;
    default:
      break;
  }
}

// Returns "0" when no such person exists, and an empty text when the connection is closed or the
// query fails, so the caller can put the result straight into the code box.
QString frmAddToStore::GetPersonCode(long person) const {
  if (!core::ConnIsOpen()) return {};
  try {
    ado::Recordset rs = core::Conn.Execute(QStringLiteral("Select Person_Code from tblSuppClientDonator where Person_ID=%1").arg(person));
    return rs.Eof() ? QStringLiteral("0") : rs.Fields(0).Value().toString();
  } catch (const std::exception&) {
    return {};
  }
}

// Refills the employee list to suit the new giver. Whoever restores a stored employee must do it
// after setting the giver.
void frmAddToStore::DCDonatorDep_Change() {
  switch (CmbTreatType.ListIndex()) {
    case 0:
      // A person has no department staff. As long as department numbers are not negative, this
      // condition matches nobody and leaves the combo empty, clearing the names of an earlier
      // transfer.
      core::FillDataCombo(DCDepEmp, QStringLiteral("select Emp_ID,Emp_Name  from tblEmployees where Dep_ID<0"), false);
      txtDonatorDepCode.SetText(GetPersonCode(ChoiceOf(DCDonatorDep)));
      break;
    case 1:
      core::FillDataCombo(DCDepEmp, QStringLiteral("select Emp_ID,Emp_Name  from tblEmployees where Dep_ID<0"), false);
      break;
    case 2:
      // For a transfer the giver is a department, so the employees offered are those who work
      // there.
      core::FillDataCombo(DCDepEmp, QStringLiteral("select Emp_ID,Emp_Name  from tblEmployees where Dep_ID=%1").arg(ChoiceOf(DCDonatorDep)),
                          false);
      break;
    default:
      break;
  }
}

// Refills the four staff combos for the chosen department and proposes the current user as its
// keeper. Choices made in them earlier belong to the former department.
void frmAddToStore::DCDestDep_Change() {
  const long dep = ChoiceOf(DCDestDep);
  // Pairs each combo with the Emp_Position its people hold. For department 7 the keeper's query
  // ends in "Dep_ID=7 AND Emp_Position='5'".
  const std::pair<forms::DataCombo*, int> lists[] = {{&DCMang_ID, 4}, {&DCSecEmpID, 2}, {&DCDestRevisorID, 6}, {&DCDestStoreKeeper, 5}};
  for (const auto& [combo, position] : lists)
    core::FillDataCombo(*combo,
                        QStringLiteral("select Emp_ID,Emp_Name  from tblEmployees where Dep_ID=%1 AND Emp_Position='%2'").arg(dep).arg(position),
                        false);
  // This is a starting value. Code that shows a saved permit sets the stored keeper after the
  // department, or this line would overwrite it.
  DCDestStoreKeeper.SetBoundText(core::CurrentEmpID);
  AttachTypeAhead(typeAheads_, DCDestDep);
}

// ---- the source document -------------------------------------------------------------------

QString frmAddToStore::FindSourceDocument(const QString& code) const {
  // The namespace is spelled out because the member of the same name hides the free function;
  // without it the call would mean this method itself.
  const long key = stores::FindSourceDocument(code);
  return key == 0 ? QString() : QString::number(key);
}

// The search runs after every key released. Typing 125 looks up 1, then 12, then 125, and the form
// is refilled or cleared at each step.
void frmAddToStore::TxtDocAddNo_KeyUp() {
  TxtDocID.SetText(FindSourceDocument(TxtDocAddNo.Text().trimmed()));
  LoadSourceDocument(TxtDocID.Text().trimmed());
}

// The view gives one row per line with the header's fields repeated, so the header is read from
// the first row and the same recordset is then walked for the lines. The query runs before
// anything is cleared: if it fails, the form keeps what it showed.
void frmAddToStore::LoadSourceDocument(const QString& key) {
  try {
    ado::Recordset rs = core::Conn.Execute(
        QStringLiteral("select * from VWTransactions where Trans_Head_ID=%1").arg(dataentry::Val(key)));
    // The old document is wiped before the test for a row, so a number that matches nothing leaves
    // a blank form, not the lines of the document found before.
    CmbTreatType.SetListIndex(-1);
    DCDepEmp.SetBoundText(QStringLiteral("0"));
    DCDonatorDep.SetBoundText(QStringLiteral("0"));
    txtDonatorDepCode.SetText(QString());
    EmptyGrid(1);
    if (rs.Eof()) return;
    if (const QDate d = DateOf(rs("Trans_Date").Value()); d.isValid()) DTDocAddDate.SetValue(d);
    TxtDocAddNo.SetText(rs("Trans_Code").toString());
    const int kind = static_cast<int>(dataentry::Val(rs("TreatType").toString()));
    // A donation names its giver in Person_ID. A transfer names the giving department in Dep_ID,
    // and the keeper of that store becomes the giving employee.
    if (kind == 0) {
      CmbTreatType.SetListIndex(0);
      // The list has to hold the right kind of names before the giver is selected in it.
      CmbTreatType_Click();
      DCDonatorDep.SetBoundText(rs("Person_ID").toString());
    } else if (kind == 2) {
      CmbTreatType.SetListIndex(2);
      CmbTreatType_Click();
      DCDonatorDep.SetBoundText(rs("Dep_ID").toString());
      // Set after the giver, whose change handler has just loaded that department's employees.
      DCDepEmp.SetBoundText(rs("StoreKeeper_ID").toString());
    }
    DCDestDep.SetBoundText(rs("Dest_ID").toString());
    DCDestStoreKeeper.SetBoundText(core::CurrentEmpID);
    for (int r = 1; !rs.Eof(); rs.MoveNext(), ++r) {
      VSGrid.SetRows(r + 1);
      VSGrid.SetTextMatrix(r, QStringLiteral("Serial"), QString::number(r));
      VSGrid.SetTextMatrix(r, QStringLiteral("ItemCatgory"), rs("Main_Item_ID").toString());
      VSGrid.SetTextMatrix(r, QStringLiteral("Item_Name"), rs("Item_ID").toString());
      VSGrid.SetTextMatrix(r, QStringLiteral("Item_Quantity"), rs("Item_Quantity").toString());
      VSGrid.SetTextMatrix(r, QStringLiteral("Item_Status"), rs("Item_Status_ID").toString());
      // A receipt's line holds the unit price; the permit's line holds the line's value.
      const vb::Variant price = rs("Item_Value").Value(), quantity = rs("Item_Quantity").Value();
      // A price of 2.50 with a quantity of 4 puts 10 in the cell. A missing price leaves the cell
      // empty, while a missing quantity counts as 0 and makes the value 0.
      VSGrid.SetTextMatrix(r, QStringLiteral("ItemValue"),
                           price.isNull() ? QString()
                                          : (price.toCurrency() * (quantity.isNull() ? vb::Currency() : quantity.toCurrency()))
                                                .toString());
    }
  } catch (const std::exception&) {
  }
}

// ---- states, showing and saving ------------------------------------------------------------

void frmAddToStore::StateChanged(const QString&) { VSGrid.SetEditable(forms::flexEDNone); }

// A new permit starts with one blank line, which stands there until a source document fills the
// grid.
void frmAddToStore::NewRecordDefaults() { EmptyGrid(2); }

// Fills the form from the header row first, then from the two side tables, then from the lines.
// The kind, the giver and the destination go in ahead of the staff because their handlers rebuild
// the staff lists.
void frmAddToStore::ShowFields() {
  ado::Recordset& rs = FormRecordset();
  const long key = static_cast<long>(rs("Trans_Head_ID").Value().toLongLong());
  TxtID.SetText(QString::number(key));
  txtDocCode.SetText(rs("Trans_Code").toString());
  // A permit with no stored kind is shown as a donation.
  CmbTreatType.SetListIndex(rs("TreatType").Value().isNull() ? 0 : static_cast<int>(dataentry::Val(rs("TreatType").toString())));
  CmbTreatType_Click();
  // Person and department share one combo: the person is taken when there is one, otherwise the
  // department.
  DCDonatorDep.SetBoundText(!rs("Person_ID").Value().isNull() ? rs("Person_ID").toString() : rs("Dep_ID").toString());
  if (const QDate d = DateOf(rs("Trans_Date").Value()); d.isValid()) DTAddingDate.SetValue(d);
  txtNotes.SetText(rs("HeadNotes").toString());
  DCDestDep.SetBoundText(QString::number(dataentry::Val(rs("Dest_ID").toString())));
  TxtDocID.SetText(rs("Trans_Head_ID_Child").toString());
  // The source is read here just for its number and date. LoadSourceDocument would also replace
  // the permit's own lines and people with those of the source.
  ado::Recordset source = core::Conn.Execute(
      QStringLiteral("select * from VWTransactions where Trans_Head_ID=%1").arg(dataentry::Val(TxtDocID.Text())));
  if (!source.Eof()) {
    TxtDocAddNo.SetText(source("Trans_Code").toString());
    if (const QDate d = DateOf(source("Trans_Date").Value()); d.isValid()) DTDocAddDate.SetValue(d);
  } else {
    TxtDocAddNo.SetText(QString());
  }
  // The people of the two sides are stored apart: this table holds the giving employee, the next
  // one the receiving department's staff. A permit without a row here keeps what the handlers
  // selected.
  ado::Recordset giving = core::Conn.Execute(QStringLiteral("select * from tblDetailsDep where Trans_Header_ID=%1").arg(key));
  if (!giving.Eof()) DCDepEmp.SetBoundText(giving("Dep_Employee_ID").toString());
  ado::Recordset receiving = core::Conn.Execute(QStringLiteral("select * from tblDetailsDest where Trans_Header_ID=%1").arg(key));
  if (!receiving.Eof()) {
    DCMang_ID.SetBoundText(receiving("Dest_Manager_ID").toString());
    DCDestRevisorID.SetBoundText(receiving("Dest_Revisor_ID").toString());
    // Replaces the current user, whom DCDestDep_Change has just proposed, with the keeper the
    // permit was saved with.
    DCDestStoreKeeper.SetBoundText(receiving("Dest_StoreKeeper_ID").toString());
    DCSecEmpID.SetBoundText(receiving("Dest_Sec_Emp_ID").toString());
  }
  EmptyGrid(1);
  // Sorting by the line's key keeps the lines in the same order at each showing. The serial number
  // is counted here and not read from the table.
  ado::Recordset lines =
      core::Conn.Execute(QStringLiteral("select * from tblTransDetailsItems where Trans_Header_ID=%1 order by Trans_Details_ID").arg(key));
  for (int r = 1; !lines.Eof(); lines.MoveNext(), ++r) {
    VSGrid.SetRows(r + 1);
    VSGrid.SetTextMatrix(r, QStringLiteral("Serial"), QString::number(r));
    VSGrid.SetTextMatrix(r, QStringLiteral("ItemCatgory"), lines("Main_Item_ID").toString());
    VSGrid.SetTextMatrix(r, QStringLiteral("Item_Name"), lines("Item_ID").toString());
    VSGrid.SetTextMatrix(r, QStringLiteral("Item_Quantity"), lines("Item_Quantity").toString());
    VSGrid.SetTextMatrix(r, QStringLiteral("Item_Status"), lines("Item_Status_ID").toString());
    // Here the stored figure is already the value of the whole line, so it is not multiplied by
    // the quantity as in LoadSourceDocument.
    VSGrid.SetTextMatrix(r, QStringLiteral("ItemValue"), lines("Item_Value").toString());
    VSGrid.SetTextMatrix(r, QStringLiteral("RsID"), lines("Trans_Details_ID").toString());
  }
}

// Gathers the controls, hidden ones included, into one value for saving. It tests nothing: a combo
// without a choice simply gives 0, and CheckFields holds the rules.
Addition frmAddToStore::PermitOnScreen() const {
  Addition a;
  a.key = dataentry::Val(TxtID.Text());
  a.code = txtDocCode.Text().trimmed();
  a.date = DTAddingDate.Value();
  a.treatType = CmbTreatType.ListIndex();
  a.giver = ChoiceOf(DCDonatorDep);
  a.giverEmployee = ChoiceOf(DCDepEmp);
  a.dest = ChoiceOf(DCDestDep);
  a.storeKeeper = ChoiceOf(DCDestStoreKeeper);
  a.manager = ChoiceOf(DCMang_ID);
  a.secretary = ChoiceOf(DCSecEmpID);
  a.reviewer = ChoiceOf(DCDestRevisorID);
  a.source = dataentry::Val(TxtDocID.Text());
  a.notes = txtNotes.Text();
  a.user = core::CurrentUserID;
  for (int r = 1; r < VSGrid.Rows(); ++r) {
    auto cell = [&](const char* key) { return VSGrid.TextMatrix(r, QString::fromLatin1(key)); };
    // The two empty texts stand in the places of the unit and the notes, for which this grid has
    // no columns.
    a.lines.push_back(ReadItemLine(cell("ItemCatgory"), cell("Item_Name"), QString(), cell("Item_Quantity"),
                                   cell("Item_Status"), cell("ItemValue"), QString()));
  }
  return a;
}

// The tests stop at the first failure, so the user gets one message at a time: the number first,
// then the people, then the lines.
bool frmAddToStore::CheckFields() {
  const QString code = txtDocCode.Text().trimmed();
  if (code.isEmpty()) return Refuse(QStringLiteral("يرجى ادخال كود الايصال"), &txtDocCode);
  if (!dataentry::IsNumber(code) || std::abs(code.toDouble()) > std::numeric_limits<std::int32_t>::max()) {
    txtDocCode.SetText(QString());
    return Refuse(QStringLiteral("يرجى ادخال كود الايصال بقيمة عددية"), &txtDocCode);
  }
  if (ChoiceOf(DCDonatorDep) == 0) return Refuse(QStringLiteral("يرجى تحديد أسم المسَلم"), &DCDonatorDep);
  if (ChoiceOf(DCDestDep) == 0) return Refuse(QStringLiteral("يرجى تحديد اسم مستلم التبرع"), &DCDestDep);
  if (ChoiceOf(DCDestStoreKeeper) == 0) {
    // A user who may not choose the keeper is its keeper when the permit is his; told only to
    // choose one, he would look for a box he cannot reach.
    if (!DCDestStoreKeeper.Enabled())
      return Refuse(QStringLiteral("يرجى تحديد اسم أمين المخزن") + QLatin1Char('\n') +
                    QStringLiteral("يحدده المدير، أو يسجل أمين مخزن الدار الإذن باسمه"));
    return Refuse(QStringLiteral("يرجى تحديد اسم أمين المخزن"), &DCDestStoreKeeper);
  }
  // The blank line a new permit starts with has no item and is caught here, so the permit cannot
  // be saved before that line is filled.
  for (int r = 1; r < VSGrid.Rows(); ++r)
    if (dataentry::Val(VSGrid.TextMatrix(r, QStringLiteral("Item_Name"))) == 0) {
      VSGrid.Select(r, VSGrid.ColIndex(QStringLiteral("Item_Name")));
      return Refuse(QStringLiteral("يرجى استكمال بيانات الصنف"));
    }
  // A permit brings items in: each line a quantity above nothing, its value (when given)
  // not below it.
  for (int r = 1; r < VSGrid.Rows(); ++r) {
    const QString value = VSGrid.TextMatrix(r, QStringLiteral("ItemValue"));
    const auto amount = core::ReadAmount(value);
    // An amount that cannot be read and one below zero are both refused, while 0 passes.
    const bool valueRefused = !amount || *amount < vb::Currency{};
    if (!PositiveNumber(VSGrid.TextMatrix(r, QStringLiteral("Item_Quantity"))) || valueRefused) {
      // When both the value and the quantity are wrong, the value's cell is the one selected.
      VSGrid.Select(r, VSGrid.ColIndex(QString::fromLatin1(valueRefused ? "ItemValue" : "Item_Quantity")));
      return Refuse(kQuantityRefused);
    }
  }
  return true;
}

// Sends the form to SaveStoreAddition and turns its outcome into a message. The return value tells
// the caller whether the permit was stored.
bool frmAddToStore::Fill_Records(bool /*isNew*/) {
  const SaveOutcome out = SaveStoreAddition(PermitOnScreen());
  if (!out.saved) {
    // The document changed since it was shown: it is shown again as it stands, for the user
    // to look at before saving once more.
    if (out.refusal == kSourceChanged) LoadSourceDocument(TxtDocID.Text().trimmed());
    // A number already used, or a source document taken or changed in the meantime, is shown as a
    // warning; other refusals are shown as information.
    const bool warning = out.refusal == dataentry::VoucherCodeUsedMessage || out.refusal == kSourceTaken ||
                         out.refusal == kSourceChanged;
    Say(out.refusal, warning ? forms::vbExclamation : forms::vbInformation);
    return false;
  }
  // PermitOnScreen reads its key from this box, so the form now stands for the stored permit and
  // not for a new one.
  TxtID.SetText(QString::number(out.key));
  Say(dataentry::text::Saved);
  return true;
}

}  // namespace fenvaro::stores
