/*
 * Enters, edits and browses supply orders, each stored as a header row in tblTransHeaders with its
 * item lines in tblTransDetailsItems. The constructor lays out the controls and ties their events
 * to the handlers, and the overrides give the base screen what is particular to an order.
 * retriveData reads a stored order into the boxes and the grid; on the way back CheckFields tests
 * what was typed and Fill_Records hands the grid, with a callback that writes the header, to
 * SaveItemDocument. Two flags keep handlers from answering changes made by the code itself:
 * loading_ while stored lines are put in the grid, following_ while the supplier's code and the
 * supplier list set each other.
 */
#include "FrmTwreedOrder.h"

#include <QWidget>
#include <cmath>
#include <limits>

#include <ado/error.h>
#include <ado/quote.h>
#include <ado/recordset.h>
#include <vb/functions.h>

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

namespace fenvaro::stores {

using dataentry::Val;
using dataentry::kBrowse;
using dataentry::kEdit;
using dataentry::kNew;
using inkind::KeyOf;
using inkind::KeyOrNull;
using inkind::KeyText;
using inkind::LeadingNumber;

namespace {

// WriteOrder stores this kind as Trans_Type, and the number test and the save use it too. It must
// agree with the 12 in the scope of settings(), or a saved order would fall outside the records
// this screen browses.
constexpr int kKind = ledger::SupplyOrder;

dataentry::ScreenSettings settings() {
  dataentry::ScreenSettings s;
  s.screenId = kSupplyOrderScreen;
  s.table = QStringLiteral("tblTransHeaders");
  s.keyColumn = QStringLiteral("Trans_Head_ID");
  s.records = dataentry::RecordSource::OneRowQueries;
  s.scope = QStringLiteral("Trans_Type=12");
  s.undo = dataentry::UndoVariant::Clear;
  s.opening = dataentry::Opening::Empty;
  s.afterSave = dataentry::AfterSave::Browse;
  return s;
}


// A cell read as exact money, as every amount box reads it ("1,500" is 1500); nothing when
// it holds no amount. A blank cell reads 0.
std::optional<vb::Currency> MoneyOf(const QString& text) { return core::ReadAmount(text); }

}  // namespace

// Each control takes its parent as its first argument, so FramCtrls and Frame1 must be declared in
// the class before the controls they hold: C++ builds members in the order of declaration,
// whatever the order written here.
FrmTwreedOrder::FrmTwreedOrder()
    : DataEntryScreen(QStringLiteral("FrmTwreedOrder"), settings()),
      FramCtrls(*this, QStringLiteral("FramCtrls")),
      lblCode(FramCtrls, QStringLiteral("lblCode"), QStringLiteral("أمر توريد رقم ")),
      txtCode(FramCtrls, QStringLiteral("txtCode")),
      lblDate(FramCtrls, QStringLiteral("lblDate"), QStringLiteral("تاريخ امر التوريد")),
      DT_Date(FramCtrls, QStringLiteral("DT_Date")),
      lblSuppCode(FramCtrls, QStringLiteral("lblSuppCode"), QStringLiteral("كود المورد :")),
      txtSuppCode(FramCtrls, QStringLiteral("txtSuppCode")),
      lblSupplier(FramCtrls, QStringLiteral("lblSupplier"), QStringLiteral("أسم المورد :")),
      DCSupplier(FramCtrls, QStringLiteral("DCSupplier")),
      cmdDonatorName(FramCtrls, QStringLiteral("cmdDonatorName"), QStringLiteral("...")),
      Frame1(FramCtrls, QStringLiteral("Frame1")),
      lblDestDep(Frame1, QStringLiteral("lblDestDep"), QStringLiteral("الدار/الإدارة :")),
      DCDestDep(Frame1, QStringLiteral("DCDestDep"), forms::dbcDropdownList),
      cmdUpdateHomes(FramCtrls, QStringLiteral("cmdUpdateHomes"), QStringLiteral("...")),
      lblSurrDate(FramCtrls, QStringLiteral("lblSurrDate"), QStringLiteral("ميعاد التسليم")),
      DTSurrDate(FramCtrls, QStringLiteral("DTSurrDate")),
      lblFineLate(FramCtrls, QStringLiteral("lblFineLate"), QStringLiteral("غرامة التاخير")),
      txtFineLate(FramCtrls, QStringLiteral("txtFineLate")),
      lblSurrnderCondition(FramCtrls, QStringLiteral("lblSurrnderCondition"), QStringLiteral("شروط التسليم :")),
      txtSurrnderCondition(FramCtrls, QStringLiteral("txtSurrnderCondition")),
      lblNotes(FramCtrls, QStringLiteral("lblNotes"), QStringLiteral("ملاحظات :")),
      txtNotes(FramCtrls, QStringLiteral("txtNotes")),
      lblTotal(FramCtrls, QStringLiteral("lblTotal"), QStringLiteral("الاجمالى :")),
      TxtTotal(FramCtrls, QStringLiteral("TxtTotal")),
      CmdAddRow(FramCtrls, QStringLiteral("CmdAddRow"), QStringLiteral("+")),
      CmdDelRow(FramCtrls, QStringLiteral("CmdDelRow"), QStringLiteral("x")),
      Flex(*this, QStringLiteral("Flex")),
      CmdUpdate(*this, QStringLiteral("CmdUpdate"), QStringLiteral("تحديث")) {
  SetCaption(QStringLiteral("أمر توريد ..."));
  CmdSearch.SetVisible(false);
  DT_Date.SetCustomFormat(QStringLiteral("dd/MM/yyyy"));
  DTSurrDate.SetCustomFormat(QStringLiteral("dd/MM/yyyy"));
  // The order names the main administration: the department cannot be changed.
  Frame1.SetEnabled(false);
  DCDestDep.SetTag(QStringLiteral("not"));
  // The total is worked out from the lines, so nobody types in it. CheckFields goes by
  // OrderTotal() and not by the text of this box.
  TxtTotal.SetLocked(true);
  TxtTotal.SetTabStop(false);
  TxtTotal.SetAlignment(forms::vbRightJustify);
  CmdAddRow.SetToolTipText(QStringLiteral("إضافة فرع "));
  CmdDelRow.SetToolTipText(QStringLiteral("حذف فرع"));
  core::FilterInput(txtCode, core::kCode);
  core::FilterInput(txtSuppCode, core::kCode);
  core::AmountBox(txtFineLate);
  // The key arrives by reference, so what KeyFilter returns takes the place of the key that was
  // typed.
  DCSupplier.KeyPress += [](int& k) { k = core::KeyFilter(core::kName, k); };

  // The widest status ("مستعمل جديد") shows whole.
  core::SetGridColumns(Flex,
                       {{"Serial", "م", 540},
                        {"Item_Name", "الصنف", 2430},
                        {"Item_Status", "الحالة", 1230},
                        {"Item_Quantity", "الكمية", 900},
                        {"Unit_Price", "سعر الوحدة", 1100},
                        {"Item_Pounds", "القيمة", 1200},
                        {"", "", 300},
                        {"ModFlag", "ModFlag", 960, true}},
                       1, true);
  for (const char* key : {"Item_Quantity", "Unit_Price", "Item_Pounds"})
    Flex.SetColAlignment(Flex.ColIndex(QString::fromLatin1(key)), forms::flexAlignRightCenter);
  // The value is either the product set by Flex_CellChanged or the stored value set by
  // retriveData; typing here would part it from its price and quantity.
  Flex.SetColEditable(Flex.ColIndex(QStringLiteral("Item_Pounds")), false);
  // The blank column after the value holds nothing: Tab leaves the line after its price
  // instead of stopping in a cell whose typing nothing keeps.
  Flex.SetColEditable(Flex.ColIndex(QStringLiteral("Item_Pounds")) + 1, false);
  // The pattern shows at least two decimals and at most four, so 1234.5 appears as 1,234.50 while
  // a price of 33.3333 keeps its four places.
  for (const char* key : {"Unit_Price", "Item_Pounds"})
    Flex.SetColFormat(Flex.ColIndex(QString::fromLatin1(key)), QStringLiteral("#,##0.00##"));
  Flex.SetExtendLastCol(true);
  Flex.widget()->setMinimumHeight(220);
  // The same filters are attached twice: here for keys typed while a cell is being edited, where
  // the event names the column, and below for keys that reach the grid itself, where the current
  // column has to be asked for. A change to one set belongs in the other as well.
  Flex.KeyPressEdit += [this](int, int col, int& key) {
    const QString k = Flex.ColKey(col);
    if (k == QLatin1String("Item_Quantity")) key = core::KeyFilter(core::kCode, key);
    else if (k == QLatin1String("Unit_Price")) key = core::KeyFilter(core::kAmount, key);
  };
  Flex.KeyPress += [this](int& key) {
    const QString k = Flex.ColKey(Flex.Col());
    if (k == QLatin1String("Item_Quantity")) key = core::KeyFilter(core::kCode, key);
    else if (k == QLatin1String("Unit_Price")) key = core::KeyFilter(core::kAmount, key);
  };
  Flex.CellChanged += [this](int row, int col) { Flex_CellChanged(row, col); };
  Flex.RowColChange += [this] { Flex_EnterCell(); };
  Flex.LostFocus += [this] { ShowOrderTotal(); };

  // Without the following_ test the two handlers would set each other off: choosing a supplier
  // writes his code, and that change would search for the supplier again, after first clearing the
  // list.
  txtSuppCode.Change += [this] {
    if (!following_) FindSupplierByCode(txtSuppCode.Text().trimmed());
  };
  DCSupplier.Change += [this] {
    if (!following_) ShowSupplierCode(KeyOf(DCSupplier));
  };
  cmdDonatorName.Click += [] { core::CheckPermission(3, 5, false); };
  cmdUpdateHomes.Click += [] { core::CheckPermission(3, 3, false); };
  CmdAddRow.Click += [this] { CmdAddRow_Click(); };
  CmdDelRow.Click += [this] { CmdDelRow_Click(); };
  CmdUpdate.Click += [this] { CmdUpdate_Click(); };

  for (forms::CommandButton* b : {&cmdDonatorName, &cmdUpdateHomes}) b->widget()->setMaximumWidth(40);
  Frame1.Arrange("lblDestDep DCDestDep:2");
  FramCtrls.Arrange(
      "lblCode txtCode lblDate DT_Date\n"
      "lblSuppCode txtSuppCode lblSupplier DCSupplier cmdDonatorName\n"
      "Frame1:4 cmdUpdateHomes\n"
      "lblSurrDate DTSurrDate lblFineLate txtFineLate\n"
      "lblSurrnderCondition txtSurrnderCondition:3\n"
      "lblNotes txtNotes:3\n"
      "CmdAddRow CmdDelRow lblTotal TxtTotal");
  ArrangeScreen(QStringLiteral("FramCtrls\nFlex"), QStringLiteral("CmdUpdate"));
  TabOrder({&txtCode, &DT_Date, &txtSuppCode, &DCSupplier, &DTSurrDate, &txtFineLate, &txtSurrnderCondition, &txtNotes,
            &CmdAddRow, &Flex, &cmdSave});
}

// Cells are reached by column key and not by position, so the columns can be reordered in the
// constructor without touching the callers.
QString FrmTwreedOrder::Cell(int row, const char* key) const { return Flex.TextMatrix(row, QString::fromLatin1(key)); }
void FrmTwreedOrder::SetCell(int row, const char* key, const QString& text) {
  Flex.SetTextMatrix(row, QString::fromLatin1(key), text);
}

// ---- opening, lists, supplier ------------------------------------------------------------------

void FrmTwreedOrder::Form_Load() {
  if (!ConnOpen()) return;
  // Before the reads: an activation while the window loads has nothing new to read.
  lists_.Opened();
  try {
    FillSuppliers();
    core::FillDataCombo(DCDestDep, QStringLiteral("select Dep_ID,Dep_Name from tblDepartment where Mandatory=1"), true);
    // Whatever department the list stands on once it is filled becomes the default of each new
    // order. As Frame1 is disabled, the user cannot choose another, and a key of 0 here would make
    // CheckFields refuse the order.
    defaultDep_ = KeyOf(DCDestDep);
    supplierTypeAhead_.SetClient(DCSupplier);
    core::SetGridWallPaper(Flex);
    FillSubItemColumn();
    FillStatusColumn();
    DT_Date.SetValue(core::ServerDate());
    DTSurrDate.SetValue(DT_Date.Value());
  } catch (const std::exception&) {
  }
  // "R" and "a"; then a new order for a user who may add one (a user who may not is told so).
  DataEntryScreen::Form_Load();
  if (core::CheckPermission(4, kSupplyOrderScreen, false)) StartNewRecord();
}

void FrmTwreedOrder::Form_Activate() {
  if (lists_.Stale()) CmdUpdate_Click();
}

void FrmTwreedOrder::FillSuppliers() {
  core::FillDataCombo(DCSupplier, QStringLiteral("select  Person_ID,Person_Name from tblSuppClientDonator where IsSupp=1"),
                      false);
}

// Reads the suppliers again without losing the one chosen: his key is taken before the refill and
// set back after it. following_ is up meanwhile so that the code box is left alone, and the catch
// lowers it too, since a failed read would otherwise leave the code box and the list unlinked.
// Items, statuses and the department are not read again here.
void FrmTwreedOrder::CmdUpdate_Click() {
  if (!ConnOpen()) return;
  try {
    const long supplier = KeyOf(DCSupplier);
    following_ = true;
    FillSuppliers();
    DCSupplier.SetBoundText(KeyText(supplier));
    following_ = false;
  } catch (const std::exception&) {
    following_ = false;
  }
}

void FrmTwreedOrder::FillSubItemColumn() {
  core::FillGridColumn(Flex, Flex.ColIndex(QStringLiteral("Item_Name")), QStringLiteral("select * from tblItemsBranched"),
                       QStringLiteral("Item_Branched_ID"), QStringLiteral("Item_Branched_Name"), core::Conn);
}

void FrmTwreedOrder::FillStatusColumn() {
  Flex.SetColComboList(Flex.ColIndex(QStringLiteral("Item_Status")), ledger::ItemStatusList);
}

// The code box and the supplier list follow each other; a code chooses the first person
// with it, a chosen supplier shows his code.
void FrmTwreedOrder::FindSupplierByCode(const QString& code) {
  following_ = true;
  try {
    // The choice is cleared first, so an empty or unknown code leaves no supplier instead of the
    // one chosen before, and CheckFields then refuses the save.
    DCSupplier.SetBoundText(QStringLiteral("0"));
    if (!code.isEmpty()) {
      ado::Recordset rs;
      rs.Open(QStringLiteral("select * from tblSuppClientDonator where Person_Code=") + ado::sqlText(code), core::Conn,
              ado::adOpenForwardOnly, ado::adLockReadOnly);
      if (!rs.Eof()) DCSupplier.SetBoundText(KeyText(Val(rs("Person_ID").toString())));
      rs.Close();
    }
  } catch (const std::exception&) {
  }
  // Lowered after the catch, so that a failed query does not leave the link between box and list
  // switched off.
  following_ = false;
}

// The other half of the link: it looks up the code of the chosen person with following_ up, so
// writing the box does not start a search. If no row has the key, the box keeps its text.
void FrmTwreedOrder::ShowSupplierCode(long person) {
  following_ = true;
  try {
    ado::Recordset rs;
    rs.Open(QStringLiteral("select * from tblSuppClientDonator where Person_ID=") + KeyText(person), core::Conn,
            ado::adOpenForwardOnly, ado::adLockReadOnly);
    if (!rs.Eof()) txtSuppCode.SetText(rs("Person_Code").toString());
    rs.Close();
  } catch (const std::exception&) {
  }
  following_ = false;
}

// ---- the grid ----------------------------------------------------------------------------------

void FrmTwreedOrder::StateChanged(const QString& state) {
  // Only the browsing state locks the grid; any other state lets the lines be edited.
  Flex.SetEditable(state == kBrowse ? forms::flexEDNone : forms::flexEDKbdMouse);
}

void FrmTwreedOrder::Flex_EnterCell() { ShowOrderTotal(); }

// A line's value is its unit price times its quantity, exact; a shown order keeps the values
// it stored while its lines are written in.
void FrmTwreedOrder::Flex_CellChanged(int row, int col) {
  // Row 0 holds the headings. While loading_ is up nothing is recalculated, because the value read
  // from the table has to stand.
  if (loading_ || row < 1 || row >= Flex.Rows()) return;
  const QString key = Flex.ColKey(col);
  if (key == QLatin1String("Item_Quantity") || key == QLatin1String("Unit_Price")) {
    // A price or quantity that is no amount gives the line no value, never a part of one.
    const auto price = MoneyOf(Cell(row, "Unit_Price"));
    const auto quantity = MoneyOf(Cell(row, "Item_Quantity"));
    // A price of 12.50 and a quantity of 3 give 37.5. A blank quantity reads as 0 and gives a
    // value of 0, while text that is no amount empties the value. Should this write raise the
    // event again, the column is neither price nor quantity, so the second pass only refreshes the
    // total.
    SetCell(row, "Item_Pounds", price && quantity ? (*price * *quantity).toString() : QString());
  }
  ShowOrderTotal();
}

// Adds the value column from row 1 on, below the headings. A cell that is blank or holds no amount
// counts as zero, so values of 37.5, blank and 10 give 47.5.
vb::Currency FrmTwreedOrder::OrderTotal() const {
  vb::Currency total;
  for (int r = 1; r < Flex.Rows(); ++r) total = total + MoneyOf(Cell(r, "Item_Pounds")).value_or(vb::Currency());
  return total;
}

// Only the text is cut to two decimals; the sum itself stays exact for the test in CheckFields.
void FrmTwreedOrder::ShowOrderTotal() { TxtTotal.SetText(core::GroupedAmount(OrderTotal(), 2)); }

void FrmTwreedOrder::NumberGridRows() { core::NumberGridRows(Flex, QStringLiteral("Serial")); }

void FrmTwreedOrder::CmdAddRow_Click() {
  // Rows() counts the heading row, so the old count is the index of the new last row: a grid of 2
  // rows holds one line, and the added line is row 2.
  const int row = Flex.Rows();
  Flex.SetRows(row + 1);
  // Only lines added by this button get the mark; those laid out by retriveData and NewRecordCode
  // are left without it.
  SetCell(row, "ModFlag", QStringLiteral("N"));
  NumberGridRows();
}

void FrmTwreedOrder::CmdDelRow_Click() {
  const int row = Flex.Row();
  // The range test spares the heading row and covers a grid with no current line. The last line
  // can be removed too; the total is then zero and CheckFields refuses the order.
  if (row >= 1 && row < Flex.Rows()) Flex.RemoveItem(row);
  NumberGridRows();
  ShowOrderTotal();
}

// ---- showing -----------------------------------------------------------------------------------

void FrmTwreedOrder::retriveData() {
  if (!ConnOpen()) return;
  ado::Recordset& rs = FormRecordset();
  // Stays up until every line is written. Otherwise setting a quantity or a price would
  // recalculate the value and replace the stored one with a product of a rounded price.
  loading_ = true;
  try {
    auto text = [&](const char* column) { return rs(QString::fromLatin1(column)).toString(); };
    TxtID.SetText(text("Trans_Head_ID"));
    txtCode.SetText(text("Trans_Code"));
    // The header's supplier code is not read here. following_ is down, so the change of the list
    // goes through its handler, and ShowSupplierCode fills the code box.
    DCSupplier.SetBoundText(KeyText(Val(text("Person_ID"))));
    const vb::Variant date = rs("Trans_Date").Value();
    if (!date.isNull()) DT_Date.SetValue(vb::CDate(date).date());
    DCDestDep.SetBoundText(KeyText(Val(text("Dest_ID"))));
    txtNotes.SetText(text("HeadNotes"));
    const vb::Variant surrender = rs("Surrender_Date").Value();
    if (!surrender.isNull()) DTSurrDate.SetValue(vb::CDate(surrender).date());
    txtFineLate.SetText(text("Late_Fine"));
    txtSurrnderCondition.SetText(text("SurrnderCondition"));
    // Back to the headings and one line, which drops the extra rows of a longer order shown
    // before. The remaining line is emptied by hand, since it may still hold the earlier order's
    // cells; an order without lines ends up with just this blank one.
    Flex.SetRows(2);
    for (int c = 1; c < Flex.Cols(); ++c) Flex.SetTextMatrix(1, c, QString());
    ado::Recordset lines;
    // Sorting by the detail key gives the lines the same order each time the order is shown.
    lines.Open(QStringLiteral("select * from tblTransDetailsItems where Trans_Header_ID=") + KeyText(ShownKey()) +
                   QStringLiteral(" order by Trans_Details_ID"),
               core::Conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    for (int r = 1; !lines.Eof(); lines.MoveNext(), ++r) {
      Flex.SetRows(r + 1);
      SetCell(r, "Item_Name", lines("Item_ID").toString());
      SetCell(r, "Item_Quantity", lines("Item_Quantity").toString());
      SetCell(r, "Item_Status", lines("Item_Status_ID").toString());
      const QString value = lines("Item_Value").toString();
      SetCell(r, "Item_Pounds", value);
      // The unit price shown is the stored value over the quantity, to four places; the
      // stored value stays the line's value. A line of no quantity shows no unit price.
      const double quantity = LeadingNumber(Cell(r, "Item_Quantity"));
      // The table gives the value of a line, not its price, so the price is derived: a value of
      // 100 for a quantity of 3 shows 33.3333. Multiplied back, that makes 99.9999, which is why
      // the stored value is kept until the user changes the line.
      SetCell(r, "Unit_Price",
              quantity == 0 || value.isEmpty()
                  ? QString()
                  : vb::Currency::fromDouble(LeadingNumber(value) / quantity).value_or(vb::Currency()).toString());
    }
    lines.Close();
  } catch (const std::exception&) {
  }
  // Lowered even after a failed read, so later edits are calculated again. The numbering and the
  // total then run once for the whole order.
  loading_ = false;
  NumberGridRows();
  ShowOrderTotal();
}

// ---- new and save ------------------------------------------------------------------------------

void FrmTwreedOrder::NewRecordDefaults() {
  DCDestDep.SetBoundText(KeyText(defaultDep_));
  TxtTotal.SetText(QString());
}

void FrmTwreedOrder::NewRecordCode() {
  // Leaves the headings and a single blank line ready for typing, so no line of the order shown
  // before can enter the new one.
  Flex.SetRows(2);
  for (int c = 1; c < Flex.Cols(); ++c) Flex.SetTextMatrix(1, c, QString());
  NumberGridRows();
  DCDestDep.SetBoundText(KeyText(defaultDep_));
  // Comes last, after the grid and the department are set, so that these changes made by the code
  // are not taken for the user's typing.
  MarkUnchanged();
}

namespace {
// The order number as a whole number; nothing when it lies beyond what a number can hold.
std::optional<long> OrderNumber(const QString& text) {
  // A fraction is rounded to the nearest whole number, with halves going to the even one in the
  // default rounding mode: 12.5 becomes 12 and 13.5 becomes 14.
  const double n = std::nearbyint(LeadingNumber(text));
  // The range is tested while the number is still a double, because converting one that does not
  // fit is undefined. The limits are those of int, as the width of long differs between platforms.
  if (n > std::numeric_limits<int>::max() || n < std::numeric_limits<int>::min()) return std::nullopt;
  return static_cast<long>(n);
}
}  // namespace

// The tests run in order and stop at the first that fails, so the user gets one message at a time.
// Those that need only the screen come before the one that asks the database.
bool FrmTwreedOrder::CheckFields() {
  const QString number = txtCode.Text().trimmed();
  if (number.isEmpty()) return Refuse(supplyorder::NumberMissing, &txtCode, 0);
  if (!dataentry::IsNumber(number)) {
    txtCode.SetText(QString());
    return Refuse(supplyorder::NumberNotNumeric, &txtCode, 0);
  }
  if (KeyOf(DCSupplier) == 0) return Refuse(supplyorder::SupplierMissing, &DCSupplier, 0);
  // Refuses an order whose values add up to exactly zero, such as one with no priced lines.
  if (OrderTotal() == vb::Currency()) return Refuse(supplyorder::TotalMissing, &TxtTotal, 0);
  if (KeyOf(DCDestDep) == 0) return Refuse(supplyorder::DepartmentMissing, nullptr, 0);
  // Each line needs an item, and a price and quantity that read as amounts. A blank price or
  // quantity reads as 0 and passes, but a line without an item does not, so an empty line left by
  // CmdAddRow has to be removed before saving.
  for (int r = 1; r < Flex.Rows(); ++r)
    if (Cell(r, "Item_Name").trimmed().isEmpty() || !MoneyOf(Cell(r, "Unit_Price")) || !MoneyOf(Cell(r, "Item_Quantity")))
      return Refuse(supplyorder::LinesIncomplete, nullptr, 0);
  const auto code = OrderNumber(number);
  if (!code || !ConnOpen()) return false;
  // The shown order's key goes along with the number, so that an order being edited can be told
  // from another one holding the same number.
  if (dataentry::IsVoucherCodeUsed(kKind, ShownKey(), *code))
    return Refuse(dataentry::VoucherCodeUsedMessage, nullptr, forms::vbExclamation);
  return true;
}

// Writes the header row only; the lines are left to SaveItemDocument, which calls this through the
// callback set in Fill_Records.
long FrmTwreedOrder::WriteOrder(bool isNew) {
  ado::Recordset head;
  inkind::OpenHeaderForWrite(head, isNew, ShownKey());
  head("Trans_Code") = vb::Variant(txtCode.Text().trimmed());
  head("Person_ID") = KeyOrNull(KeyOf(DCSupplier));
  head("Trans_Date") = vb::Variant(DT_Date.Value());
  head("Dest_ID") = KeyOrNull(KeyOf(DCDestDep));
  head("User_ID") = vb::Variant(Val(core::CurrentUserID));
  head("HeadNotes") = vb::Variant(txtNotes.Text().trimmed());
  head("Trans_Type") = vb::Variant(kKind);
  head("Surrender_Date") = vb::Variant(DTSurrDate.Value());
  // A blank text reads as the amount 0, so blank is tested by itself: no fine is stored as Null
  // and a typed 0 as 0.
  const QString fine = txtFineLate.Text().trimmed();
  const auto fineAmount = core::ReadAmount(fine);
  // Thrown before Update, so the header is not written with a fine that cannot be read. It also
  // guards the dereference below, which needs an amount.
  if (!fine.isEmpty() && !fineAmount) throw ado::Error(ado::hr::RowNotFound, QStringLiteral("late fine"));
  head("Late_Fine") = fine.isEmpty() ? vb::Variant(vb::Null) : vb::Variant(*fineAmount);
  head("SurrnderCondition") = vb::Variant(txtSurrnderCondition.Text().trimmed());
  head.Update();
  // Read after Update, so that a newly added row has its key to hand on for the lines.
  const long key = Val(head("Trans_Head_ID").toString());
  head.Close();
  return key;
}

// The number is tested again inside the save's transaction, which holds the write lock until
// the order is stored. A failed save keeps the order on the screen in its state.
bool FrmTwreedOrder::Fill_Records(bool isNew) {
  dataentry::ItemDocument order;
  order.kind = kKind;
  // CheckFields refuses a number that does not fit, so the 0 is only a fallback.
  order.number = OrderNumber(txtCode.Text()).value_or(0);
  // Passed as a callback and not run here, so that the header is written within the save's
  // transaction, after it has begun.
  order.writeHeader = [this, isNew] { return WriteOrder(isNew); };
  // The line's value comes from Item_Pounds, and Unit_Price is not passed at all. That is why
  // retriveData has to work the price out again from value and quantity.
  order.lines = {&Flex, {}, QStringLiteral("Item_Name"), QStringLiteral("Item_Quantity"), QStringLiteral("Item_Status"),
                 QStringLiteral("Item_Pounds"), {}};
  return SaveItemDocument(isNew, order);
}

}  // namespace fenvaro::stores
