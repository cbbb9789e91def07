/*
 * Records receipts of in-kind donations: a header naming the home, donor, receiver and manager,
 * and a grid of donated lines. The chosen home decides which staff and donors can be picked, while
 * a line's sub-item and condition fetch its unit price, from which its value follows. Combos and
 * item cells carry database keys and show names, so the methods pass keys between them. The
 * loading_ flag holds back the entry rules while a stored receipt is put on the screen. On saving,
 * CheckFields tests the entry, and Fill_Records hands SaveItemDocument the header writer, the
 * grid's columns and a last test.
 */
#include "frmStuffIncome.h"

#include <QWidget>
#include <cmath>

#include <ado/error.h>
#include <ado/quote.h>
#include <ado/recordset.h>
#include <vb/currency.h>
#include <vb/functions.h>

#include "Amounts.h"
#include "DocumentCodes.h"
#include "LoginState.h"
#include "LookupCombo.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "ModUserPermsion.h"
#include "VoucherCodes.h"
#include "ItemLists.h"
#include "forms/MsgBox.h"
#include "frmStuffIncomeSearch.h"

namespace fenvaro::inkind {

using dataentry::Val;
using dataentry::kBrowse;
using dataentry::kEdit;
using dataentry::kNew;

namespace {

// One kind serves the whole screen: WriteReceipt stores it in Trans_Type, ShowFields passes over
// rows of another kind, and both number tests receive it. It has to agree with the Trans_Type
// filter in the scope below, or receipts saved here would not be among those browsed.
constexpr int kKind = ledger::InKindReceipt;
// A failed write that another document's link refused.
const QString kLinkedOnSave = QStringLiteral("عفوا لا يجوز حذف هذا السجل لدخوله المخزن ");

dataentry::ScreenSettings settingsStuffIncome() {
  dataentry::ScreenSettings s;
  s.screenId = kStuffIncomeScreen;
  s.table = QStringLiteral("tblTransHeaders");
  s.keyColumn = QStringLiteral("Trans_Head_ID");
  s.records = dataentry::RecordSource::OneRowQueries;
  // A home's user keeps his home's receipts: the home a receipt went to is its Dest_ID.
  s.scope = QStringLiteral("Trans_Type=5");
  s.homeColumn = QStringLiteral("Dest_ID");
  s.undo = dataentry::UndoVariant::A;
  s.opening = dataentry::Opening::NewIfAllowed;
  s.afterSave = dataentry::AfterSave::New;
  // The search dialog asks no right of its own.
  s.searchNeedsRight = false;
  s.searchFollowsState = true;
  return s;
}


// A number as the screen writes it: whole numbers without a point, others as exact money.
QString NumberText(const vb::Currency& value) { return value.toString(); }

}  // namespace

frmStuffIncome::frmStuffIncome()
    : DataEntryScreen(QStringLiteral("frmStuffIncome"), settingsStuffIncome()),
      FrameDocInfo(*this, QStringLiteral("FrameDocInfo")),
      lblDocCode(FrameDocInfo, QStringLiteral("lblDocCode"), QStringLiteral("ايصال رقم :")),
      txtDocCode(FrameDocInfo, QStringLiteral("txtDocCode")),
      lblDate(FrameDocInfo, QStringLiteral("lblDate"), QStringLiteral("تاريخ التبرع :")),
      DTPick(FrameDocInfo, QStringLiteral("DTPick")),
      lblHome(FrameDocInfo, QStringLiteral("lblHome"), QStringLiteral("اسم الدار / الإدارة :")),
      DCombHome(FrameDocInfo, QStringLiteral("DCombHome")),
      cmdAddHomes(FrameDocInfo, QStringLiteral("cmdAddHomes"), QStringLiteral("...")),
      lblDonatorName(FrameDocInfo, QStringLiteral("lblDonatorName"), QStringLiteral("اسم المتبرع :")),
      txtDonatorName(FrameDocInfo, QStringLiteral("txtDonatorName")),
      cmdDonatorName(FrameDocInfo, QStringLiteral("cmdDonatorName"), QStringLiteral("...")),
      DCombDonatorName(FrameDocInfo, QStringLiteral("DCombDonatorName"), forms::dbcSimpleCombo),
      txtPersonID(FrameDocInfo, QStringLiteral("txtPersonID")),
      lblReciever(FrameDocInfo, QStringLiteral("lblReciever"), QStringLiteral("المستلم :")),
      DCombReciever(FrameDocInfo, QStringLiteral("DCombReciever"), forms::dbcDropdownList),
      cmdDeptEmployee(FrameDocInfo, QStringLiteral("cmdDeptEmployee"), QStringLiteral("...")),
      lblManager(FrameDocInfo, QStringLiteral("lblManager"), QStringLiteral("المدير المسئول :")),
      DCombManager(FrameDocInfo, QStringLiteral("DCombManager"), forms::dbcDropdownList),
      cmdDeptManager(FrameDocInfo, QStringLiteral("cmdDeptManager"), QStringLiteral("...")),
      lblNotes(FrameDocInfo, QStringLiteral("lblNotes"), QStringLiteral("ملاحظات :")),
      txtNotes(FrameDocInfo, QStringLiteral("txtNotes")),
      CmdAddBranch(*this, QStringLiteral("CmdAddBranch"), QStringLiteral("+")),
      CmdDelBranch(*this, QStringLiteral("CmdDelBranch"), QStringLiteral("x")),
      VSGrid(*this, QStringLiteral("VSGrid")),
      DCSubItems(*this, QStringLiteral("DCSubItems"), forms::dbcDropdownList),
      lblTotalItems(*this, QStringLiteral("lblTotalItems"), QStringLiteral("مج الكميات :")),
      txtTotalItems(*this, QStringLiteral("txtTotalItems")),
      CmdUpdate(*this, QStringLiteral("CmdUpdate"), QStringLiteral("تحديث")) {
  SetCaption(QStringLiteral("ايصال استلام تبرع عينى"));
  CmdSearch.SetCaption(QStringLiteral("&بحث"));
  // The hidden box carries the donor's key beside the visible name. Empty or 0 means that no donor
  // is settled yet, and txtDonatorName_LostFocus and CheckFields then look the typed name up.
  txtPersonID.SetVisible(false);
  DCombDonatorName.SetVisible(false);
  DCSubItems.SetVisible(false);
  // The total is worked out by ShowTotal from the quantity column, so it is not open to typing.
  txtTotalItems.SetLocked(true);
  txtTotalItems.SetTabStop(false);
  txtTotalItems.SetAlignment(forms::vbRightJustify);
  DTPick.SetCustomFormat(QStringLiteral("dd/MM/yyyy"));
  CmdAddBranch.SetToolTipText(QStringLiteral("إضافة فرع "));
  CmdDelBranch.SetToolTipText(QStringLiteral("حذف فرع"));
  core::FilterInput(txtDocCode, core::kCode);
  core::FilterInput(txtDonatorName, core::kFreeText);

  // The widest status ("مستعمل جديد"), a price and a value of six figures show whole.
  core::SetGridColumns(VSGrid,
                       {{"Serial", "م", 540},
                        {"Main_Item_Name", "الصنف الأساسى", 2865},
                        {"Item_Name", "الصنف الفرعى", 1500},
                        {"Item_Quantity", "الكمية", 735},
                        {"Item_Status", "الحالة", 1230},
                        {"Item_Price", "سعر الوحدة", 1095},
                        {"Item_Value", "القيمة", 1095}},
                       1, true);
  // The sub-item is chosen on the list laid over its cell; price and value are worked out.
  for (const char* key : {"Item_Name", "Item_Price", "Item_Value"})
    VSGrid.SetColEditable(VSGrid.ColIndex(QString::fromLatin1(key)), false);
  VSGrid.SetColOverlay(VSGrid.ColIndex(QStringLiteral("Item_Name")), DCSubItems);
  for (const char* key : {"Item_Quantity", "Item_Price", "Item_Value"})
    VSGrid.SetColAlignment(VSGrid.ColIndex(QString::fromLatin1(key)), forms::flexAlignRightCenter);
  for (const char* key : {"Item_Price", "Item_Value"})
    VSGrid.SetColFormat(VSGrid.ColIndex(QString::fromLatin1(key)), QStringLiteral("#,##0.00##"));
  VSGrid.SetColComboList(VSGrid.ColIndex(QStringLiteral("Item_Status")), ledger::ItemStatusList);
  // The column is fitted to its choices, so the list has to be set on it first.
  FitColumnToChoices(VSGrid, QStringLiteral("Item_Status"));
  VSGrid.SetExtendLastCol(true);
  VSGrid.widget()->setMinimumHeight(220);

  DCombHome.Change += [this] { DCombHome_Change(); };
  // The text before the key is kept here so that txtDonatorName_KeyUp can tell a changed name from
  // a key that changed nothing, such as an arrow.
  txtDonatorName.KeyDown += [this](int&, int) { typedName_ = txtDonatorName.Text(); };
  txtDonatorName.KeyUp += [this](int& key, int) { txtDonatorName_KeyUp(key); };
  core::KeyFollowsName(txtDonatorName, txtPersonID);
  txtDonatorName.LostFocus += [this] { txtDonatorName_LostFocus(); };
  DCombDonatorName.Click += [this] { DCombDonatorName_Click(); };
  DCombDonatorName.KeyUp += [this](int& key, int) {
    // Up and Down only move through the list. Another key, such as Enter, takes the donor it
    // stands on, as a click does.
    if (key == forms::vbKeyUp || key == forms::vbKeyDown) return;
    DCombDonatorName_Click();
  };
  ListUnderBox(txtDonatorName, DCombDonatorName);
  DCombDonatorName.DblClick += [this] { DCombDonatorName.SetVisible(false); };
  DCombDonatorName.LostFocus += [this] { DCombDonatorName.SetVisible(false); };
  cmdAddHomes.Click += [] { core::CheckPermission(3, 3, false); };
  cmdDeptEmployee.Click += [] { core::CheckPermission(3, 4, false); };
  cmdDeptManager.Click += [] { core::CheckPermission(3, 4, false); };
  cmdDonatorName.Click += [] { core::CheckPermission(3, 5, false); };
  CmdAddBranch.Click += [this] { CmdAddBranch_Click(); };
  CmdDelBranch.Click += [this] { CmdDelBranch_Click(); };
  CmdUpdate.Click += [this] { CmdUpdate_Click(); };
  VSGrid.RowColChange += [this] { VSGrid_EnterCell(); };
  VSGrid.GotFocus += [this] { VSGrid_EnterCell(); };
  VSGrid.CellChanged += [this](int row, int col) { VSGrid_CellChanged(row, col); };
  // Digits only in the quantity, typed on the grid or in its cell editor.
  VSGrid.KeyPress += [this](int& key) {
    if (VSGrid.ColKey(VSGrid.Col()) == QLatin1String("Item_Quantity")) key = core::KeyFilter(core::kCode, key);
  };
  VSGrid.KeyPressEdit += [this](int, int col, int& key) {
    if (VSGrid.ColKey(col) == QLatin1String("Item_Quantity")) key = core::KeyFilter(core::kCode, key);
  };
  // Change and Click share one handler, which writes the list's present key to the cell. Running
  // it twice for one choice gives the same result.
  DCSubItems.Change += [this] { DCSubItems_Change(); };
  DCSubItems.Click += [this] { DCSubItems_Change(); };
  DCSubItems.LostFocus += [this] { HideSubItems(); };
  DCSubItems.KeyDown += [this](int& key, int) {
    if (key == forms::vbKeyReturn) {
      key = 0;
      HideSubItems();
      VSGrid.SetFocus();
    }
  };

  for (forms::CommandButton* b : {&cmdAddHomes, &cmdDonatorName, &cmdDeptEmployee, &cmdDeptManager})
    b->widget()->setMaximumWidth(40);
  FrameDocInfo.Arrange(
      "lblDocCode txtDocCode lblDate DTPick\n"
      "lblHome DCombHome:2 cmdAddHomes\n"
      "lblDonatorName txtDonatorName:2 cmdDonatorName\n"
      ". DCombDonatorName:2 .\n"
      "lblReciever DCombReciever:2 cmdDeptEmployee\n"
      "lblManager DCombManager:2 cmdDeptManager\n"
      "lblNotes txtNotes:3");
  // "+" stands under the lines and Tab reads it after them: Tab past the last line's last cell
  // reaches it, and Space there starts the next line with the keyboard in its first cell.
  ArrangeScreen(QStringLiteral("FrameDocInfo\nVSGrid\n>CmdAddBranch CmdDelBranch lblTotalItems txtTotalItems"),
                QStringLiteral("CmdUpdate"));
  FollowEntry({&CmdAddBranch, &CmdDelBranch});
  TabOrder({&txtDocCode, &DTPick, &DCombHome, &txtDonatorName, &DCombDonatorName, &DCombReciever, &DCombManager, &txtNotes,
            &VSGrid, &CmdAddBranch, &cmdSave});
}

// Cells are reached by the column's key and not its position, so columns can be moved in the
// constructor's list without touching the rules. Row 0 is the heading; lines start at row 1.
QString frmStuffIncome::Cell(int row, const char* key) const { return VSGrid.TextMatrix(row, QString::fromLatin1(key)); }
void frmStuffIncome::SetCell(int row, const char* key, const QString& text) {
  VSGrid.SetTextMatrix(row, QString::fromLatin1(key), text);
}

long frmStuffIncome::Home() const { return KeyOf(DCombHome); }

// The entry rules of the grid apply only when this is true. The state alone is not enough: while
// loading_ is set, cells change because stored data is being shown, and clearing a sub-item or
// fetching a price then would alter the receipt.
bool frmStuffIncome::Editing() const {
  const QString s = TxtModFlag.Text();
  return !loading_ && (s == kNew || s == kEdit);
}

// ---- opening and lists -----------------------------------------------------------------------

void frmStuffIncome::Form_Load() {
  if (!ConnOpen()) return;
  try {
    // The homes have to be in the combo before FixToUserHome can work on it, and the two grid
    // lists have to be there before lines are shown by name.
    LoadHomes();
    FillMainItemList();
    FillSubItemList();
    core::SetGridWallPaper(VSGrid);
    DTPick.SetValue(core::ServerDate());
    FixToUserHome(DCombHome);
  } catch (const std::exception&) {
  }
  // The base opens the first record or a new one, so it runs after the lists are filled. It stands
  // outside the try block: a list that failed to load does not keep the screen from opening.
  DataEntryScreen::Form_Load();
}

void frmStuffIncome::LoadHomes() {
  core::FillDataCombo(DCombHome, QStringLiteral("select Dep_ID,Dep_Name from tblDepartment"), false);
  homeTypeAhead_.SetClient(DCombHome);
}

// Splits the home's employees between two combos by Emp_Position: 4 goes to the managers, other
// values to the receivers. An employee whose position is null meets neither condition in SQL and
// appears in neither list. Callers that want to keep a choice must read its key before this
// refills the combos and bind it again afterwards.
void frmStuffIncome::LoadHomeStaff() {
  if (!ConnOpen()) return;
  const QString home = KeyText(Home());
  core::FillDataCombo(DCombReciever,
                      QStringLiteral("select Emp_ID,Emp_Name from tblEmployees where Dep_ID=") + home +
                          QStringLiteral(" AND Not(Emp_Position=4)"),
                      false);
  core::FillDataCombo(DCombManager,
                      QStringLiteral("select Emp_ID,Emp_Name from tblEmployees where Dep_ID=") + home +
                          QStringLiteral(" AND Emp_Position=4"),
                      false);
}

void frmStuffIncome::FillMainItemList() {
  if (!ConnOpen()) return;
  try {
    core::FillGridColumn(VSGrid, VSGrid.ColIndex(QStringLiteral("Main_Item_Name")), QStringLiteral("select * from tblItems"),
                         QStringLiteral("Item_ID"), QStringLiteral("Item_Name"), core::Conn);
  } catch (const std::exception&) {
  }
}

// Loads the sub-items of all main items, because each line may belong to a different one and its
// cell needs the name for its key. The shorter list to choose from, limited to one main item, is
// DCSubItems, filled by FillSubItems.
void frmStuffIncome::FillSubItemList() {
  if (!ConnOpen()) return;
  try {
    core::FillGridColumn(VSGrid, VSGrid.ColIndex(QStringLiteral("Item_Name")), QStringLiteral("select * from tblItemsBranched"),
                         QStringLiteral("Item_Branched_ID"), QStringLiteral("Item_Branched_Name"), core::Conn);
  } catch (const std::exception&) {
  }
}

void frmStuffIncome::FillSubItems(long mainItem) {
  if (!ConnOpen()) return;
  core::FillDataCombo(DCSubItems,
                      QStringLiteral("select  Item_Branched_ID ,Item_Branched_Name from tblItemsBranched where Item_Main_ID=") +
                          KeyText(mainItem),
                      false);
}

void frmStuffIncome::DCombHome_Change() {
  // A donor belongs to his home: one chosen under another home is no choice here, and the
  // name left in the box is looked up again among this home's donors.
  if (!loading_ && Val(txtPersonID.Text()) != 0 && !DonorOfHome(Val(txtPersonID.Text()))) txtPersonID.SetText(QString());
  // Without a home there are no staff to offer, so the two choices are emptied and no query is
  // run.
  if (Home() <= 0) {
    DCombReciever.SetText(QString());
    DCombManager.SetText(QString());
    return;
  }
  // Both keys are read before the refill and bound again after it, so an employee who also belongs
  // to the newly loaded list stays chosen.
  const long receiver = KeyOf(DCombReciever);
  const long manager = KeyOf(DCombManager);
  LoadHomeStaff();
  if (receiver) DCombReciever.SetBoundText(KeyText(receiver));
  if (manager) DCombManager.SetBoundText(KeyText(manager));
}

// Reads the lists again from the database while keeping what is chosen. The keys are taken first,
// since refilling a combo can drop its choice. The donor's key is among them because binding the
// home again can run DCombHome_Change, which may empty it; it is therefore put back after the
// home.
void frmStuffIncome::CmdUpdate_Click() {
  try {
    const long home = Home();
    const QString donor = txtPersonID.Text();
    const long receiver = KeyOf(DCombReciever);
    const long manager = KeyOf(DCombManager);
    const int row = VSGrid.Row();
    const bool onLine = row >= 1 && row < VSGrid.Rows();
    const QString main = onLine ? Cell(row, "Main_Item_Name") : QString();
    const QString sub = onLine ? Cell(row, "Item_Name") : QString();
    LoadHomes();
    if (home) DCombHome.SetBoundText(KeyText(home));
    FillDonorList();
    txtPersonID.SetText(donor);
    LoadHomeStaff();
    if (receiver) DCombReciever.SetBoundText(KeyText(receiver));
    if (manager) DCombManager.SetBoundText(KeyText(manager));
    FillMainItemList();
    FillSubItemList();
    if (onLine) {
      // The main item goes back before the sub-item: during entry a change of main item empties
      // the sub-item cell, so the other order would lose it. An empty cell passes through here as
      // key 0, which VSGrid_CellChanged turns back into an empty cell.
      SetCell(row, "Main_Item_Name", KeyText(Val(main)));
      SetCell(row, "Item_Name", KeyText(Val(sub)));
    }
  } catch (const std::exception&) {
  }
}

// ---- donor -------------------------------------------------------------------------------------

void frmStuffIncome::FillDonorList() {
  // The donors offered are those of the chosen home whose names begin with the typed text: "ab"
  // finds names starting with ab, and an empty box lists them all. sqlTextBody supplies only the
  // inside of the literal, as the quotes and the closing % are written in the query itself.
  if (!ConnOpen()) return;
  core::FillDataCombo(DCombDonatorName,
                      QStringLiteral("Select Person_ID,Person_Name from tblSuppClientDonator where "
                                     "KfalaValue is null and IsDonator=1 and Person_Name like N'") +
                          ado::sqlTextBody(txtDonatorName.Text()) + QStringLiteral("%' and DepID=") + KeyText(Home()),
                      false);
}

void frmStuffIncome::txtDonatorName_KeyUp(int keyCode) {
  // Leaving the box is no typing: the donor found on leaving stays.
  if (keyCode == forms::vbKeyTab || keyCode == forms::vbKeyReturn) return;
  // The query runs only when the key changed the text. Another key, an arrow for one, just brings
  // up the list as it was last filled.
  if (txtDonatorName.Text() != typedName_) FillDonorList();
  DCombDonatorName.SetVisible(true);
}

// Matches the whole trimmed name, where FillDonorList matches its beginning.
// txtDonatorName_LostFocus and CheckFields both use this query, so a typed name settles on a donor
// by the same conditions in either place. sqlText supplies the quotes itself, so none are written
// around it.
QString frmStuffIncome::DonorByNameQuery() const {
  return QStringLiteral("Select Person_ID,Person_Name from tblSuppClientDonator where "
                        "KfalaValue IS NULL AND IsDonator=1 and Person_Name = ") +
         ado::sqlText(txtDonatorName.Text().trimmed()) + QStringLiteral(" and DepID=") + KeyText(Home());
}

// Tests the key against the same conditions the donor list uses. A closed connection or a failed
// query answers false, so a donor that cannot be confirmed is dropped by DCombHome_Change and
// refused by CheckFields.
bool frmStuffIncome::DonorOfHome(long person) const {
  if (!ConnOpen()) return false;
  try {
    ado::Recordset rs = core::Conn.Execute(
        QStringLiteral("select count(*) from tblSuppClientDonator where KfalaValue is null and IsDonator=1 and Person_ID=") +
        KeyText(person) + QStringLiteral(" and DepID=") + KeyText(Home()));
    return !rs.Eof() && rs.Fields(0).Value().toLongLong() > 0;
  } catch (const std::exception&) {
    return false;
  }
}

void frmStuffIncome::txtDonatorName_LostFocus() {
  // A name is looked up only while no key is known, so a donor picked from the list is not
  // replaced by another of the same name. A name that finds nobody is emptied, and when several
  // donors share it the first row returned is taken.
  if (Val(txtPersonID.Text()) == 0 && !txtDonatorName.Text().trimmed().isEmpty()) {
    try {
      ado::Recordset rs;
      rs.Open(DonorByNameQuery(), core::Conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
      if (rs.Eof())
        txtDonatorName.SetText(QString());
      else
        txtPersonID.SetText(rs("Person_ID").toString());
      rs.Close();
    } catch (const std::exception&) {
    }
  }
  // Runs after the lookup on purpose: whether the user or the failed lookup emptied the name, no
  // key may stay behind without one.
  if (txtDonatorName.Text().trimmed().isEmpty()) txtPersonID.SetText(QString());
  // Focus may have moved from the box into the list itself. Hiding it then would take it away
  // before a donor could be picked; the list hides itself when it loses the focus in turn.
  if (!DCombDonatorName.HasFocus()) DCombDonatorName.SetVisible(false);
}

void frmStuffIncome::DCombDonatorName_Click() {
  if (DCombDonatorName.BoundText().isEmpty()) return;
  txtDonatorName.SetText(DCombDonatorName.Text());
  txtPersonID.SetText(KeyText(Val(DCombDonatorName.BoundText())));
}

// ---- the item grid -----------------------------------------------------------------------------

void frmStuffIncome::StateChanged(const QString& state) {
  // The grid can be typed in only during entry, and an open sub-item list is put away on return to
  // browsing, so it cannot go on changing a line.
  VSGrid.SetEditable(state == kBrowse ? forms::flexEDNone : forms::flexEDKbdMouse);
  if (state == kBrowse) HideSubItems();
}

void frmStuffIncome::HideSubItems() { DCSubItems.SetVisible(false); }

void frmStuffIncome::VSGrid_EnterCell() {
  if (!Editing()) {
    HideSubItems();
    return;
  }
  const int row = VSGrid.Row();
  const int col = VSGrid.Col();
  if (row >= 1 && row < VSGrid.Rows() && VSGrid.ColKey(col) == QLatin1String("Item_Name")) {
    // The list is limited to the line's main item and set to the sub-item already in the cell
    // before it is laid over it, so it opens on the present choice. A line with no main item has
    // key 0 here.
    FillSubItems(Val(Cell(row, "Main_Item_Name")));
    const long sub = Val(Cell(row, "Item_Name"));
    DCSubItems.SetBoundText(sub ? KeyText(sub) : QString());
    VSGrid.FloatOverCell(DCSubItems, row, col);
    DCSubItems.SetFocus();
    return;
  }
  HideSubItems();
}

void frmStuffIncome::DCSubItems_Change() {
  const int row = VSGrid.Row();
  // The list is also refilled while hidden, by VSGrid_EnterCell or after a change of main item.
  // Such changes are no choice of the user, and without the visibility test they could overwrite
  // the current line's sub-item.
  if (!DCSubItems.Visible() || row < 1 || row >= VSGrid.Rows()) return;
  const long sub = Val(DCSubItems.BoundText());
  SetCell(row, "Item_Name", sub ? KeyText(sub) : QString());
}

// The condition's number is the position of its price column in the array: 0 reads ItemNewPrice
// and 2 reads ItemOldUsedPrice. The order of the array must therefore follow the numbers stored as
// Item_Status. A number outside 0 to 3, a closed connection or an unknown sub-item gives an empty
// price, which CheckFields later refuses. A failing query throws, and VSGrid_CellChanged catches
// it.
QString frmStuffIncome::CataloguePrice(long subItem, int status) {
  static const char* const columns[] = {"ItemNewPrice", "ItemNewUsedPrice", "ItemOldUsedPrice", "ItemBadPrice"};
  if (status < 0 || status > 3 || core::Conn.State() != ado::adStateOpen) return {};
  ado::Recordset rs;
  rs.Open(QStringLiteral("select * from tblItemsBranched where Item_Branched_ID=") + KeyText(subItem), core::Conn,
          ado::adOpenForwardOnly, ado::adLockReadOnly);
  QString price;
  if (!rs.Eof()) price = rs(QString::fromLatin1(columns[status])).toString();
  rs.Close();
  return price;
}

// The rules run after every change of a cell, the user's or the screen's own. While a stored
// receipt is shown only the total and the line's value follow: a loaded line keeps its
// stored price and sub-item.
void frmStuffIncome::VSGrid_CellChanged(int row, int col) {
  if (row < 1 || row >= VSGrid.Rows()) return;
  try {
    const QString key = VSGrid.ColKey(col);
    const bool editing = Editing();
    if (key == QLatin1String("Main_Item_Name") && editing) {
      // A sub-item belongs to one main item, so the old one cannot stay. Emptying it does not
      // price the line, as the branch below asks for a sub-item other than 0; the price is fetched
      // again once a new sub-item or condition is chosen.
      SetCell(row, "Item_Name", QString());
      FillSubItems(Val(Cell(row, "Main_Item_Name")));
    } else if (editing && (key == QLatin1String("Item_Status") ||
                           (key == QLatin1String("Item_Name") && Val(Cell(row, "Item_Name")) != 0))) {
      // A line is priced from its sub-item and its condition, whichever of them is chosen last.
      const QString status = Cell(row, "Item_Status").trimmed();
      // The condition is tested as text because 0 is a real one. Reading an empty cell with Val
      // would also give 0, and the line would be priced as new before any condition was chosen.
      SetCell(row, "Item_Price",
              status.isEmpty() ? QString() : CataloguePrice(Val(Cell(row, "Item_Name")), static_cast<int>(Val(status))));
    } else if (key == QLatin1String("Item_Quantity")) {
      ShowTotal();
    }
    // Key 0 stands for no choice, and an empty cell is how the rest of the screen shows that.
    if (Cell(row, "Main_Item_Name") == QLatin1String("0")) SetCell(row, "Main_Item_Name", QString());
    if (Cell(row, "Item_Name") == QLatin1String("0")) SetCell(row, "Item_Name", QString());
    // The value is worked out in exact money: a quantity of 3 at 12.5 gives 37.5, shown as 37.50
    // by the column's format. A number that yields no Currency counts as zero, so a half-filled
    // line shows a value of 0 and raises no error.
    const auto price = vb::Currency::fromDouble(LeadingNumber(Cell(row, "Item_Price")));
    const auto quantity = vb::Currency::fromDouble(LeadingNumber(Cell(row, "Item_Quantity")));
    SetCell(row, "Item_Value", NumberText(price.value_or(vb::Currency()) * quantity.value_or(vb::Currency())));
  } catch (const std::exception&) {
  }
}

long frmStuffIncome::GridItemTotals() const {
  return WholeColumnTotal(VSGrid, QStringLiteral("Item_Quantity"));
}

void frmStuffIncome::ShowTotal() {
  const long total = GridItemTotals();
  // A total of 0 is shown as an empty box, as on a receipt with no quantities yet.
  txtTotalItems.SetText(total ? KeyText(total) : QString());
}

void frmStuffIncome::RenumberLines() { core::NumberGridRows(VSGrid, QStringLiteral("Serial")); }

void frmStuffIncome::CmdAddBranch_Click() {
  VSGrid.SetRows(VSGrid.Rows() + 1);
  RenumberLines();
  // The new line is typed at once, the keyboard in its first cell.
  VSGrid.EnterLine(VSGrid.Rows() - 1);
}

void frmStuffIncome::CmdDelBranch_Click() {
  try {
    // The list may be lying over the line about to go, so it is hidden before the row is removed.
    HideSubItems();
    const int row = VSGrid.Row();
    if (row >= 1 && row < VSGrid.Rows()) VSGrid.RemoveItem(row);
    RenumberLines();
    // Removing a row takes its quantity away without a change to the quantity cell, so the total
    // is refreshed here.
    ShowTotal();
  } catch (const std::exception&) {
  }
}

void frmStuffIncome::LoadLines(long key) {
  // With the flag set, VSGrid_CellChanged neither empties the sub-item after the main item is
  // written nor replaces the stored price with today's catalogue price. It still works out each
  // line's value.
  loading_ = true;
  try {
    VSGrid.SetRows(1);
    ado::Recordset rs;
    rs.Open(QStringLiteral("select * from tblTransDetailsItems where Trans_Header_ID=") + KeyText(key) +
                QStringLiteral(" order by Trans_Details_ID"),
            core::Conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    for (int r = 1; !rs.Eof(); rs.MoveNext(), ++r) {
      VSGrid.SetRows(r + 1);
      SetCell(r, "Main_Item_Name", rs("Main_Item_ID").toString());
      SetCell(r, "Item_Name", rs("Item_ID").toString());
      SetCell(r, "Item_Quantity", rs("Item_Quantity").toString());
      SetCell(r, "Item_Status", rs("Item_Status_ID").toString());
      // The table's Item_Value holds the unit price. The grid column of the same name is another
      // figure, quantity times price, which VSGrid_CellChanged fills in once this cell is set.
      SetCell(r, "Item_Price", rs("Item_Value").toString());
    }
    rs.Close();
  } catch (const std::exception&) {
  }
  // Cleared after the catch, so a failed query cannot leave Editing() false for the rest of the
  // screen's life.
  loading_ = false;
  ShowTotal();
}

// ---- showing and browsing ------------------------------------------------------------------------

void frmStuffIncome::ShowFields() {
  ado::Recordset& rs = FormRecordset();
  if (Val(rs("Trans_Type").toString()) != kKind) return;
  ShowReceipt(Val(rs("Trans_Head_ID").toString()));
}

void frmStuffIncome::ShowReceipt(long key) {
  txtTotalItems.SetText(QString());
  if (!ConnOpen()) return;
  loading_ = true;
  try {
    ado::Recordset rs;
    rs.Open(QStringLiteral("select * from VWTransactions where Trans_Head_ID=") + KeyText(key), core::Conn,
            ado::adOpenForwardOnly, ado::adLockReadOnly);
    if (!rs.Eof()) {
      TxtID.SetText(KeyText(key));
      // The home is bound before the staff, since its Change event loads the employees from which
      // the receiver and manager are then bound. As loading_ is set, that event does not test the
      // donor, whose key is only filled in two lines further on.
      DCombHome.SetBoundText(rs("Dest_ID").toString());
      txtDocCode.SetText(rs("Trans_Code").toString());
      txtPersonID.SetText(rs("Person_ID").toString());
      const vb::Variant date = rs("Trans_Date").Value();
      if (!date.isNull()) DTPick.SetValue(vb::CDate(date).date());
      txtNotes.SetText(rs("HeadNotes").toString());
      txtDonatorName.SetText(rs("Person_Name").toString());
      // DCombHome_Change binds the previously shown receiver and manager again. Key 0 drops them
      // before this receipt's own are bound.
      DCombReciever.SetBoundText(QStringLiteral("0"));
      DCombManager.SetBoundText(QStringLiteral("0"));
      DCombReciever.SetBoundText(rs("Dest_Employee_ID").toString());
      DCombManager.SetBoundText(rs("Dest_Manager_ID").toString());
    }
    rs.Close();
  } catch (const std::exception&) {
  }
  loading_ = false;
  // LoadLines sets and clears the same flag for itself, and as it is a plain bool the calls cannot
  // be nested: a step added after this one runs with the entry rules back in force.
  LoadLines(key);
  RenumberLines();
}

void frmStuffIncome::OpenSearch() {
  auto& search = forms::Form::Instance<frmStuffIncomeSearch>();
  search.ShowModal();
}

// ---- new and save -------------------------------------------------------------------------------

void frmStuffIncome::NewRecordDefaults() {
  HideSubItems();
  // Two rows are the heading and one line, so entry can begin without pressing "+".
  VSGrid.SetRows(2);
  txtTotalItems.SetText(QString());
}

bool frmStuffIncome::CheckFields() {
  const QString number = txtDocCode.Text().trimmed();
  if (number.isEmpty()) return Refuse(stuffincome::NumberMissing, &txtDocCode);
  if (!dataentry::IsNumber(number)) {
    txtDocCode.SetText(QString());
    return Refuse(stuffincome::NumberNotNumeric, &txtDocCode);
  }
  if (Home() == 0) return Refuse(stuffincome::HomeMissing, &DCombHome);
  const long donor = core::KeyOfName(txtDonatorName, txtPersonID, DonorByNameQuery());
  // The name may have given a key, but the donor must also belong to the chosen home, so the key
  // is tested once more.
  if (donor == 0 || !DonorOfHome(donor)) return Refuse(stuffincome::DonorMissing, &txtDonatorName);
  if (KeyOf(DCombReciever) == 0) return Refuse(stuffincome::ReceiverMissing, &DCombReciever);
  // A line is whole with its sub-item and its value (its unit price): a line stored without a
  // value would leave the receipt, and the store addition made from it, short of it.
  for (int r = 1; r < VSGrid.Rows(); ++r) {
    // An empty price sends the user to the condition, because the price cell cannot be typed in
    // and is filled from the condition and the sub-item.
    const char* missing = Val(Cell(r, "Item_Name")) == 0                          ? "Item_Name"
                          : Cell(r, "Item_Price").trimmed().isEmpty() ? "Item_Status"
                                                                                    : nullptr;
    if (missing) {
      VSGrid.Select(r, VSGrid.ColIndex(QString::fromLatin1(missing)));
      return Refuse(stuffincome::ItemIncomplete);
    }
  }
  // Items come in: a quantity given is above nothing, a price not below it. (A cell that is
  // no amount at all fails the write, as before: it is never stored in part.)
  for (int r = 1; r < VSGrid.Rows(); ++r) {
    const auto quantity = core::ReadAmount(Cell(r, "Item_Quantity"));
    const auto price = core::ReadAmount(Cell(r, "Item_Price"));
    // A quantity of 0 or -2 is refused, while an empty cell passes this test. The second half
    // looks at the text so that an empty cell read as zero is not taken for a typed 0.
    const bool quantityRefused = quantity && (*quantity < vb::Currency() ||
                                              (*quantity == vb::Currency() && !Cell(r, "Item_Quantity").trimmed().isEmpty()));
    if (quantityRefused || (price && *price < vb::Currency())) {
      VSGrid.Select(r, VSGrid.ColIndex(QString::fromLatin1(quantityRefused ? "Item_Quantity" : "Item_Price")));
      return Refuse(stuffincome::QuantityRefused);
    }
  }
  if (!ConnOpen()) return false;
  // This test comes last because it needs the database and a number already known to be numeric.
  // It tells the user early; the number goes to SaveItemDocument as well, for the test inside the
  // transaction.
  if (dataentry::IsVoucherCodeUsed(kKind, ShownKey(), WholeNumberOf(number)))
    return Refuse(dataentry::VoucherCodeUsedMessage, nullptr, forms::vbExclamation);
  return true;
}

// Writes the header row and its receiver and manager, and returns the header's key to
// SaveItemDocument. The kind, money type and treatment are set only on a new row, so an edit
// leaves them as stored. The header comes first because the tblDetailsDest row refers to its key.
long frmStuffIncome::WriteReceipt(bool isNew, long key) {
  ado::Recordset head;
  OpenHeaderForWrite(head, isNew, key);
  if (isNew) {
    head("Trans_Type") = vb::Variant(kKind);
    head("DailyCode") = vb::Variant(vb::Null);
    head("MoneyType") = vb::Variant(static_cast<int>(ledger::Revenues));
    head("TreatType") = vb::Variant(static_cast<int>(ledger::ByDonation));
  }
  head("Trans_Code") = vb::Variant(txtDocCode.Text().trimmed());
  // A missing key is stored as null and not as 0, here and for the home, receiver and manager.
  head("Person_ID") = KeyOrNull(Val(txtPersonID.Text()));
  head("Trans_Date") = vb::Variant(DTPick.Value());
  head("User_ID") = vb::Variant(Val(core::CurrentUserID));
  head("HeadNotes") = vb::Variant(txtNotes.Text().trimmed());
  head("Dest_ID") = KeyOrNull(Home());
  head.Update();
  // The receipt's own key, as the database gave it: never another receipt of the same values.
  const long saved = Val(head("Trans_Head_ID").toString());
  head.Close();

  const vb::Variant receiver = KeyOrNull(KeyOf(DCombReciever));
  const vb::Variant manager = KeyOrNull(KeyOf(DCombManager));
  if (isNew)
    core::ExecuteWithValues(QStringLiteral("insert into tblDetailsDest (Trans_Header_ID,Dest_Employee_ID,Dest_Manager_ID) values (?,?,?)"),
                            {vb::Variant(saved), receiver, manager});
  else
    core::ExecuteWithValues(QStringLiteral("update tblDetailsDest set Dest_Employee_ID=?,Dest_Manager_ID=? where Trans_Header_ID=?"),
                            {receiver, manager, vb::Variant(saved)});
  return saved;
}

// The link to a store document and the number are tested again inside the save's
// transaction, which holds the write lock until the receipt is stored: no copy of the
// program can take the number or store the receipt meanwhile.
bool frmStuffIncome::Fill_Records(bool isNew) {
  // A new receipt has key 0 whatever record was shown before. The link test below then answers at
  // once, since no document can point to a receipt not yet stored.
  const long key = isNew ? 0 : ShownKey();
  dataentry::ItemDocument receipt;
  receipt.kind = kKind;
  receipt.number = WholeNumberOf(txtDocCode.Text());
  receipt.numberBox = &txtDocCode;
  receipt.tests = [key]() -> QString {
    if (key == 0) return {};
    ado::Recordset linked =
        core::Conn.Execute(QStringLiteral("select count(*) from tblTransHeaders  where Trans_Head_ID_Child=") + KeyText(key));
    // An empty answer lets the save go on; the message is the reason for refusing it.
    return !linked.Eof() && linked.Fields(0).Value().toLongLong() > 0 ? stuffincome::InStore : QString();
  };
  // The key is captured by value, so the header written is the one the link test looked at, even
  // if the shown record's box changes meanwhile.
  receipt.writeHeader = [this, isNew, key] { return WriteReceipt(isNew, key); };
  // The columns are named by their grid keys. Item_Price is the one passed on, not the grid's
  // Item_Value, which can be worked out again from price and quantity whenever the receipt is
  // shown.
  receipt.lines = {&VSGrid, QStringLiteral("Main_Item_Name"), QStringLiteral("Item_Name"), QStringLiteral("Item_Quantity"),
                   QStringLiteral("Item_Status"), QStringLiteral("Item_Price"), {}};
  receipt.linkedRefusal = kLinkedOnSave;
  return SaveItemDocument(isNew, receipt);
}

}  // namespace fenvaro::inkind
