/*
 * Enters, shows and saves the spending permissions of a home: documents of type 10, each with a
 * header row, a side row naming the secretariat employee, and one money row per grid line. The
 * grid lines feed the total, and CheckFields refuses a save when that total is blank. Fill_Records
 * settles the committee number and then calls WriteDocument, both inside one guarded save. A saved
 * permission can be passed to the journal, its lines summed by expense account; once the journal
 * has followed it, editing, deleting and posting are closed. A user with a home of his own works
 * on that home alone when browsing, while a user without one browses every home.
 */
#include "FrmPermisionSafeSpendHome.h"

#include <QWidget>
#include <ado/error.h>
#include <ado/quote.h>
#include <ado/recordset.h>

#include "Amounts.h"
#include "FrmDaily.h"
#include "FrmPermisionSafeSpendHomeSearch.h"
#include "HomeCommittee.h"
#include "LoginState.h"
#include "LookupCombo.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "ModUserPermsion.h"
#include "forms/Application.h"
#include "forms/MsgBox.h"

namespace fenvaro::custody {

using dataentry::Val;

namespace {

// One pattern serves the picker, the text put in the cell and the reading back in LineDate. They
// must stay the same, or a date the screen wrote itself would no longer be read and would be saved
// as Null.
const QString kLineDate = QStringLiteral("dd-MM-yyyy");
const QString kNoHome = QStringLiteral("عفوا يرجى إدخال أسم ألادارة");
const QString kNoSecretariat = QStringLiteral("عفوا يرجى إدخال أسم السكرتارية");
const QString kNoTotal = QStringLiteral("عفوا يرجى إدخال قيمة المنصرف ");
// Also compared with the save's refusal in Fill_Records to choose the field that gets the focus,
// so the refusal has to return this very constant.
const QString kFollowed = QStringLiteral("عفوا لقد تمت متابعة هذا الايصال ");
// Serves two checks, the one in CheckFields and the one inside the save; Fill_Records recognises
// the second by this text and sends the user to txtBookNo.
const QString kTaken = QStringLiteral("عفوا لقد سبق تسجيل هذا الايصال من قبل");
const QString kRefreshed = QStringLiteral("لقد تمت عملية التحديث");

// Records are read one row at a time, so moving between them goes through the query MoveQuery
// builds and not through an open list. The screen opens on a new permission and returns to a new
// one after a save.
dataentry::ScreenSettings settings() {
  dataentry::ScreenSettings s;
  s.screenId = FrmPermisionSafeSpendHome::kScreen;
  s.table = QStringLiteral("tblTransHeaders");
  s.keyColumn = QStringLiteral("Trans_Head_ID");
  s.records = dataentry::RecordSource::OneRowQueries;
  s.undo = dataentry::UndoVariant::B;
  s.opening = dataentry::Opening::NewAtOnce;
  s.afterSave = dataentry::AfterSave::New;
  s.searchFollowsState = true;
  s.searchNeedsRight = false;
  return s;
}

// Only a wholly empty text becomes Null; blanks at either end are kept, since nothing is trimmed
// here.
vb::Variant TextOrNullAsTyped(const QString& text) {
  return text.isEmpty() ? vb::Variant(vb::Null) : vb::Variant(text);
}

}  // namespace

// Text that doesn't match the pattern, an empty cell included, gives an invalid QDate and no
// error. Callers must test isValid: Flex_EnterCell then starts from today, and WriteDocument
// stores Null. For example "05-03-2024" is 5 March 2024.
QDate FrmPermisionSafeSpendHome::LineDate(const QString& cell) { return QDate::fromString(cell.trimmed(), kLineDate); }

// C++ initialises members in the order of their declaration, not of this list, so FramCtrls has to
// be declared before the fields that take it as their parent.
FrmPermisionSafeSpendHome::FrmPermisionSafeSpendHome()
    : DataEntryScreen(QStringLiteral("FrmPermisionSafeSpendHome"), settings()),
      FramCtrls(*this, QStringLiteral("FramCtrls")),
      lblHome(FramCtrls, QStringLiteral("lblHome"), QStringLiteral("أسم الدار :")),
      DCombHome(FramCtrls, QStringLiteral("DCombHome")),
      lblBookNo(FramCtrls, QStringLiteral("lblBookNo"), QStringLiteral("لجنة")),
      txtBookNo(FramCtrls, QStringLiteral("txtBookNo")),
      lblEmp(FramCtrls, QStringLiteral("lblEmp"), QStringLiteral("السكرتارية")),
      DCEmp(FramCtrls, QStringLiteral("DCEmp")),
      lblPlace(FramCtrls, QStringLiteral("lblPlace"), QStringLiteral("محافظة")),
      dcPlace(FramCtrls, QStringLiteral("dcPlace")),
      lblDate(FramCtrls, QStringLiteral("lblDate"), QStringLiteral("تاريخ")),
      DTDate(FramCtrls, QStringLiteral("DTDate")),
      lblRecivier(FramCtrls, QStringLiteral("lblRecivier"), QStringLiteral("المستلم :")),
      txtRecivier(FramCtrls, QStringLiteral("txtRecivier")),
      lblTotal(FramCtrls, QStringLiteral("lblTotal"), QStringLiteral("الاجمالى")),
      TxtTotal(FramCtrls, QStringLiteral("TxtTotal")),
      chkFollow(*this, QStringLiteral("chkFollow"), QStringLiteral("تمت متابعتة")),
      lblCode(*this, QStringLiteral("lblCode"), QStringLiteral("إذن رقم:")),
      txtCode(*this, QStringLiteral("txtCode")),
      Flex(*this, QStringLiteral("Flex")),
      DTPick(*this, QStringLiteral("DTPick")),
      flxDaily(*this, QStringLiteral("flxDaily")),
      CmdAddBranch(*this, QStringLiteral("CmdAddBranch"), QStringLiteral("+")),
      CmdDelBranch(*this, QStringLiteral("CmdDelBranch"), QStringLiteral("x")),
      CmdUpdate(*this, QStringLiteral("CmdUpdate"), QStringLiteral("تحديث")),
      cmdDaily(*this, QStringLiteral("cmdDaily"), QStringLiteral("قيد")),
      CmdAddMsroof(*this, QStringLiteral("CmdAddMsroof"), QStringLiteral("...")) {
  SetCaption(QStringLiteral("إذن مصروفات ..."));
  // Laid out beyond the window's width: out of sight, as the number box and its button are.
  lblCode.SetVisible(false);
  txtCode.SetVisible(false);
  CmdAddMsroof.SetVisible(false);
  flxDaily.SetVisible(false);
  // The total is always worked out by SumSpendingLines; typing into it would let it differ from
  // the lines that are stored.
  TxtTotal.SetLocked(true);
  // The follow-up mark shows what the journal did; Tab goes from the header to the lines.
  chkFollow.SetTabStop(false);
  TxtTotal.SetAlignment(forms::vbRightJustify);
  // Locked for everyone at first; Form_Load opens it when the user's home is
  // kHomeWithGovernorates.
  dcPlace.SetLocked(true);
  CmdAddBranch.SetToolTipText(QStringLiteral("إضافة فرع "));
  CmdDelBranch.SetToolTipText(QStringLiteral("حذف فرع"));
  DTPick.SetCustomFormat(kLineDate);
  DTPick.SetVisible(false);
  // The first text of each column is the key by which Cell, SetCell and ColIndex find it. Renaming
  // one here means renaming it wherever lines are shown, summed and written.
  core::SetGridColumns(Flex,
                       {{"Ser", "م", 450},
                        {"CheckNo", "رقم الاذن", 1100},
                        {"Value", "القيمة", 1200},
                        {"MsroofType", "نوع المصروف", 2600},
                        {"colEsalDate", "تاريخ الاذن", 1500},
                        {"colReciverName", "اسم المستلم", 2200},
                        {"Note", "البيــــــــان ", 3000}},
                       1, true);
  Flex.SetExtendLastCol(true);
  Flex.SetColAlignment(Flex.ColIndex(QStringLiteral("Value")), forms::flexAlignRightCenter);
  // A typed amount shows as a stored one does, grouped with two decimals; the cell keeps it as typed.
  Flex.SetColFormat(Flex.ColIndex(QStringLiteral("Value")), QStringLiteral("#,##0.00"));
  // A date is chosen on the picker laid over its cell.
  Flex.SetColEditable(Flex.ColIndex(QStringLiteral("colEsalDate")), false);
  Flex.SetColOverlay(Flex.ColIndex(QStringLiteral("colEsalDate")), DTPick);
  // A hidden working grid: SummariseExpenseAccounts fills it with one row per account, and
  // cmdDaily_Click copies those rows into the journal entry.
  core::SetGridColumns(flxDaily, {{"", "", 300}, {"colAcc_ID", "", 1000}, {"colAccValue", "", 1000}}, 0, false);

  for (forms::TextBox* t : {&txtBookNo, &txtCode}) core::FilterInput(*t, core::kCode);
  DCombHome.KeyPress += [](int& k) { k = core::KeyFilter(core::kFreeText, k); };
  DCEmp.KeyPress += [](int& k) { k = core::KeyFilter(core::kFreeText, k); };
  dcPlace.KeyPress += [](int& k) { k = core::KeyFilter(core::kName, k); };
  // Shared by the two key events below, because keys pressed on a cell and keys pressed inside its
  // open editor arrive separately. Only the amount and the permission number are filtered; other
  // columns take any key.
  const auto gridKey = [this](int col, int& k) {
    const QString key = Flex.ColKey(col);
    // The statement is stored as typed: its colons, semicolons and hamzas are the clerk's.
    if (key == QLatin1String("Value"))
      k = core::KeyFilter(core::kAmount, k);
    else if (key == QLatin1String("CheckNo"))
      k = core::KeyFilter(core::kCode, k);
  };
  Flex.KeyPress += [this, gridKey](int& k) { gridKey(Flex.Col(), k); };
  Flex.KeyPressEdit += [gridKey](int, int col, int& k) { gridKey(col, k); };
  // The total is taken again after a key, after an edit and on leaving the grid, so it keeps up
  // with the lines however a cell was changed.
  Flex.KeyUp += [this](int&, int) { SumSpendingLines(); };
  Flex.AfterEdit += [this](int, int) { SumSpendingLines(); };
  Flex.LostFocus += [this] { SumSpendingLines(); };
  // Three events lead to the same method because a click on the cell that is already current moves
  // neither row nor column, yet must still open the picker. Flex_EnterCell tolerates being called
  // repeatedly for one cell.
  Flex.RowColChange += [this] { Flex_EnterCell(); };
  Flex.StartEdit += [this](int, int) { Flex_EnterCell(); };
  Flex.Click += [this] { Flex_EnterCell(); };
  DTPick.Change += [this] { DTPick_Change(); };
  DTPick.LostFocus += [this] { HidePicker(false); };

  DCombHome.Change += [this] { DCombHome_Change(); };
  DCombHome.Click += [this] { DCombHome_Change(); };
  // WriteDocument stores secretariat_, not the combo's own value, so it has to follow each choice
  // made here.
  DCEmp.Change += [this] { secretariat_ = Val(DCEmp.BoundText()); };
  CmdUpdate.Click += [this] { CmdUpdate_Click(); };
  cmdDaily.Click += [this] { cmdDaily_Click(); };
  CmdAddBranch.Click += [this] { CmdAddBranch_Click(); };
  CmdDelBranch.Click += [this] { CmdDelBranch_Click(); };
  CmdAddMsroof.Click += [] { core::CheckPermission(3, 20, false); };

  FramCtrls.Arrange(R"(lblHome DCombHome:3 lblBookNo txtBookNo
                       lblEmp DCEmp:3 lblPlace dcPlace
                       lblDate DTDate lblRecivier txtRecivier:3
                       lblTotal TxtTotal)");
  // The header spans the window and the lines take the height left: nothing stands empty
  // beside the header, and the line buttons keep to their captions' width under the lines.
  for (forms::CommandButton* b : {&CmdAddBranch, &CmdDelBranch}) b->widget()->setMaximumWidth(40);
  Flex.widget()->setMinimumHeight(260);
  ArrangeScreen(R"(FramCtrls:8
                   chkFollow lblCode txtCode CmdAddMsroof
                   Flex:8
                   >CmdAddBranch CmdDelBranch)",
                QStringLiteral("CmdUpdate cmdDaily"));
  FollowEntry({&CmdAddBranch, &CmdDelBranch});
  TabOrder({&DCombHome, &txtBookNo, &DCEmp, &dcPlace, &DTDate, &txtRecivier, &Flex});
}

// Row 0 holds the headings, so the permission's lines run from 1 to Rows() - 1. The key must be
// one given to SetGridColumns.
QString FrmPermisionSafeSpendHome::Cell(int row, const char* key) const {
  return Flex.TextMatrix(row, QString::fromLatin1(key));
}
void FrmPermisionSafeSpendHome::SetCell(int row, const char* key, const QString& text) {
  Flex.SetTextMatrix(row, QString::fromLatin1(key), text);
}

// The state is kept as text in TxtModFlag: "N" for a new permission, "E" for one being edited. In
// any other state the date picker doesn't open.
bool FrmPermisionSafeSpendHome::Editing() const {
  const QString s = TxtModFlag.Text();
  return s == QLatin1String("N") || s == QLatin1String("E");
}

// Any value other than unchecked counts as followed, which leans towards refusing a change.
bool FrmPermisionSafeSpendHome::Followed() const { return chkFollow.Value() != forms::vbUnchecked; }

// Ends inside its where clause on purpose: MoveQuery and WriteDocument append further " and ..."
// conditions. For a user of home 7 it gives type 10 and Dep_ID=7; for a user with no home the
// Dep_ID condition is left out.
QString FrmPermisionSafeSpendHome::BaseQuery() const {
  QString sql = QStringLiteral("select * from tblTransHeaders where trans_Type= 10");
  if (Val(core::CurrentDepID) > 0) sql += QStringLiteral(" and Dep_ID=") + QString::number(Val(core::CurrentDepID));
  return sql;
}

// ---- opening -------------------------------------------------------------------------------

void FrmPermisionSafeSpendHome::Form_Load() {
  Body()->setMinimumWidth(900);
  if (!ConnOpen()) return;
  try {
    core::FillDataCombo(DCombHome, QStringLiteral("select Dep_ID,Dep_Name from tblDepartment "), false);
    FillPlaces(QStringLiteral("select Place_ID,Place_Name from Dresmil_zembrol2010.tblPlaces where parentPlace_ID Is null"));
    DTDate.SetValue(core::ServerDate());
    core::SetGridWallPaper(Flex);
    const long home = Val(core::CurrentDepID);
    // A user with a home has it chosen for him and can't change it, so his expense accounts can be
    // loaded once here. For the others they are loaded as a home is chosen, in DCombHome_Change.
    if (home > 0) {
      DCombHome.SetBoundText(QString::number(home));
      DCombHome.SetEnabled(false);
      DCombHome.SetTag(QStringLiteral("not"));
      FillExpenseAccounts();
      if (home == kHomeWithGovernorates) dcPlace.SetLocked(false);
    }
  } catch (const std::exception&) {
  }
  // Reached even when reading the lists threw, as the catch above swallows the error; only a
  // closed connection leaves earlier.
  DataEntryScreen::Form_Load();
}

void FrmPermisionSafeSpendHome::FillPlaces(const QString& sql) { core::FillDataCombo(dcPlace, sql, false); }

// The expense accounts of the home the permission is for: the user's own home's, or for a
// user of no home (the administration) those of the home chosen, so that its lines show the
// accounts by name.
void FrmPermisionSafeSpendHome::FillExpenseAccounts() {
  try {
    QString parent = core::CurrentDepAccMsrofID;
    if (Val(core::CurrentDepID) <= 0) {
      ado::Recordset home = core::Conn.Execute(
          QStringLiteral("select AccMsrof_ID from tblDepartment where Dep_ID=%1").arg(Val(DCombHome.BoundText())));
      parent = home.Eof() ? QString() : home("AccMsrof_ID").toString().trimmed();
      // An empty parent must stop here: the query below would otherwise become like '%' and offer
      // every account of every home. The list is emptied so that the accounts of the home chosen
      // before don't remain.
      if (parent.isEmpty()) {
        Flex.SetColComboList(Flex.ColIndex(QStringLiteral("MsroofType")), QString());
        return;
      }
    }
    // Accounts are found by the beginning of their parent code: with parent 31, the codes 31, 3101
    // and 3105 all match.
    ado::Recordset rs = core::Conn.Execute(
        QStringLiteral("select Acc_Name,Acc_ID from VWLastAccountName where par_acc_code like'") +
        ado::sqlTextBody(parent) + QStringLiteral("%'"));
    QStringList items;
    // Each item reads "#number;name", so the cell holds the account's number while the grid shows
    // its name: "#12;Rent" shows Rent and yields 12. The bar separates the items, so one inside a
    // name is turned into a slash, or it would split the item in two.
    for (; !rs.Eof(); rs.MoveNext())
      items << QStringLiteral("#%1;%2").arg(rs("Acc_ID").toString(), rs("Acc_Name").toString().replace(u'|', u'/'));
    Flex.SetColComboList(Flex.ColIndex(QStringLiteral("MsroofType")), items.join(u'|'));
  } catch (const std::exception&) {
  }
}

void FrmPermisionSafeSpendHome::Form_Unload(int& Cancel) {
  // Closes the picker first, while the grid is still there to receive the date shown on it.
  HidePicker(false);
  if (auto* search = forms::Form::Find<FrmPermisionSafeSpendHomeSearch>()) search->Unload();
  DataEntryScreen::Form_Unload(Cancel);
}

// While the picker is open, Esc and Enter belong to it. The key is set to zero and the base class
// isn't called, so the same press can't also act on the whole screen. Esc restores the cell's text
// and Enter keeps the date.
void FrmPermisionSafeSpendHome::Form_KeyDown(int& KeyCode, int Shift) {
  if (DTPick.Visible() && (KeyCode == forms::vbKeyEscape || KeyCode == forms::vbKeyReturn)) {
    HidePicker(KeyCode == forms::vbKeyEscape);
    KeyCode = 0;
    Flex.SetFocus();
    return;
  }
  DataEntryScreen::Form_KeyDown(KeyCode, Shift);
}

// Reads the lists again over a renewed connection. The confirmation stands last inside the try, so
// it appears only when no step before it threw.
void FrmPermisionSafeSpendHome::CmdUpdate_Click() {
  try {
    core::ReConnect();
    core::FillDataCombo(DCombHome, QStringLiteral("select Dep_ID,Dep_Name from tblDepartment "), false);
    DCombHome.SetTag(QStringLiteral("not"));
    FillPlaces(QStringLiteral("select Place_ID,Place_Name from tblPlaces where parentPlace_ID Is null"));
    DCombHome.SetBoundText(core::CurrentDepID);
    forms::MsgBox(kRefreshed, forms::vbOKOnly);
  } catch (const std::exception&) {
  }
}

// The employees offered depend on the home, those of position 4 left out. For a user without a
// home the expense accounts change with it too; a user with one keeps the accounts loaded in
// Form_Load.
void FrmPermisionSafeSpendHome::DCombHome_Change() {
  if (Val(core::CurrentDepID) <= 0) FillExpenseAccounts();
  try {
    core::FillDataCombo(DCEmp,
                        QStringLiteral("select  distinct Emp_ID,Emp_Name from tblEmployees where Dep_ID=%1 AND Not(Emp_Position=4)")
                            .arg(Val(DCombHome.BoundText())),
                        false);
    // The new helper is attached to the refilled combo before it replaces the old one, so if
    // attaching throws, empTypeAhead_ still holds the former helper.
    auto typeAhead = std::make_unique<core::AutoComplete>();
    typeAhead->SetClient(DCEmp);
    empTypeAhead_ = std::move(typeAhead);
  } catch (const std::exception&) {
  }
}

// ---- states --------------------------------------------------------------------------------

void FrmPermisionSafeSpendHome::StateChanged(const QString& state) {
  // State "R" is browsing: the lines are read-only and the journal button is open, and in the
  // other states it is the reverse.
  const bool browsing = state == QLatin1String("R");
  Flex.SetEditable(browsing ? forms::flexEDNone : forms::flexEDKbdMouse);
  cmdDaily.SetEnabled(browsing);
  if (browsing) {
    HidePicker(false);
    // With no permission on screen the key is 0, and there is nothing to edit or delete.
    const bool shown = ShownKey() != 0;
    CmdEdit.SetEnabled(shown);
    CmdDelete.SetEnabled(shown);
  }
  // Must come last: it closes buttons that the lines above may just have opened for a permission
  // already followed.
  ApplyFollowedRule();
}

// Disables buttons but never enables them. Callers therefore first set the buttons as the state
// asks and then call this; in the other order a followed permission could be edited.
void FrmPermisionSafeSpendHome::ApplyFollowedRule() {
  // A button greyed by the journal's mark says why, in the words the save refuses with.
  const bool followed = Followed();
  for (forms::CommandButton* b : {&cmdDaily, &CmdEdit, &CmdDelete}) {
    b->SetToolTipText(followed ? kFollowed.trimmed() : QString());
    if (followed) b->SetEnabled(false);
  }
}

void FrmPermisionSafeSpendHome::NewRecordDefaults() {
  HidePicker(false);
  chkFollow.SetValue(forms::vbUnchecked);
  // Two rows are the headings and one line ready for typing.
  Flex.SetRows(2);
  RenumberLines();
  oldTotal_ = vb::Currency();
}

// ---- showing -------------------------------------------------------------------------------

QString FrmPermisionSafeSpendHome::MoveQuery(dataentry::BrowseMove move, long key) {
  QString pick;
  switch (move) {
    case dataentry::BrowseMove::First: pick = QStringLiteral("min(Trans_Head_ID)"); break;
    case dataentry::BrowseMove::Last: pick = QStringLiteral("max(Trans_Head_ID)"); break;
    case dataentry::BrowseMove::Next: pick = QStringLiteral("min(Trans_Head_ID)"); break;
    case dataentry::BrowseMove::Previous: pick = QStringLiteral("max(Trans_Head_ID)"); break;
  }
  QString scope = QStringLiteral("Trans_Type=10");
  // The subquery repeats the home condition of BaseQuery. Without it, it could pick another home's
  // key, which the outer query would then reject, and the move would find nothing although the
  // user's home has more permissions.
  if (Val(core::CurrentDepID) > 0) scope += QStringLiteral(" and Dep_ID=") + QString::number(Val(core::CurrentDepID));
  if (move == dataentry::BrowseMove::Next) scope += QStringLiteral(" and Trans_Head_ID>") + QString::number(key);
  if (move == dataentry::BrowseMove::Previous) scope += QStringLiteral(" and Trans_Head_ID<") + QString::number(key);
  return BaseQuery() + QStringLiteral(" and Trans_Head_ID=(select ") + pick + QStringLiteral(" from tblTransHeaders where ") +
         scope + QStringLiteral(")");
}

void FrmPermisionSafeSpendHome::FindRec(long recID) {
  try {
    ShowOneRow(QStringLiteral("select * from tblTransHeaders where trans_Type=10 and Trans_Head_ID=") +
               QString::number(recID));
  } catch (const std::exception&) {
    CmdUndo_Click();
  }
}

void FrmPermisionSafeSpendHome::ShowFields() {
  ado::Recordset& rs = FormRecordset();
  // Closing the picker writes its date into the grid, so it has to happen before the lines of the
  // next permission are loaded.
  HidePicker(false);
  chkFollow.SetValue(forms::vbUnchecked);
  const long key = Val(rs("Trans_Head_ID").toString());
  TxtID.SetText(QString::number(key));
  txtBookNo.SetText(rs("Trans_Code").toString());
  const vb::Variant date = rs("Trans_Date").Value();
  if (!date.isBlank()) DTDate.SetValue(date.toDate());
  // The home goes in before the secretariat below, because DCombHome_Change refills the employee
  // list for the home chosen.
  DCombHome.SetBoundText(QString::number(Val(rs("Dep_ID").toString())));
  txtRecivier.SetText(rs("ReciverName").toString());
  dcPlace.SetBoundText(rs("Place_ID").toString());
  if (IsMarked(rs("IsSk").Value())) chkFollow.SetValue(forms::vbChecked);
  // Opened without condition, then closed again by ApplyFollowedRule if the mark set just above is
  // on.
  cmdDaily.SetEnabled(true);
  CmdEdit.SetEnabled(true);
  CmdDelete.SetEnabled(true);
  ApplyFollowedRule();

  ado::Recordset side =
      core::Conn.Execute(QStringLiteral("select * from tblDetailsDep where Trans_Header_ID=") + QString::number(key));
  // A permission without a side row shows an empty secretariat, so the employee of the one shown
  // before doesn't linger.
  DCEmp.SetBoundText(side.Eof() ? QString() : QString::number(Val(side("Dep_Employee_ID").toString())));
  secretariat_ = Val(DCEmp.BoundText());

  ado::Recordset lines =
      core::Conn.Execute(QStringLiteral("select * from tblTransDetailsMoney where Trans_Header_ID=") + QString::number(key) +
                         QStringLiteral(" order by Trans_Details_ID"));
  // Leaves only the headings, so no cell of the permission shown before survives; the loop then
  // adds one row per stored line.
  Flex.SetRows(1);
  for (int r = 1; !lines.Eof(); lines.MoveNext(), ++r) {
    Flex.SetRows(r + 1);
    SetCell(r, "CheckNo", lines("Cheq_No").toString());
    const vb::Variant value = lines("Donation_Money").Value();
    SetCell(r, "Value", value.isBlank() ? QString() : core::GroupedAmount(value.toCurrency(), 2));
    SetCell(r, "MsroofType", lines("Msroof_ID").toString());
    const vb::Variant earned = lines("Earn_Date").Value();
    SetCell(r, "colEsalDate", earned.isBlank() ? QString() : earned.toDate().toString(kLineDate));
    SetCell(r, "colReciverName", lines("Bank_Name").toString());
    SetCell(r, "Note", lines("Notes").toString());
  }
  RenumberLines();
  SumSpendingLines();
  // Taken from TxtTotal, so it has to follow SumSpendingLines. A blank total counts as zero.
  oldTotal_ = core::ReadAmount(TxtTotal.Text()).value_or(vb::Currency());
}

// ---- the lines -----------------------------------------------------------------------------

void FrmPermisionSafeSpendHome::RenumberLines() { core::NumberGridRows(Flex, QStringLiteral("Ser")); }

// Adds the lines up and shows the sum: 1,200.00 and 300.50 give 1,500.50. The box is blank in
// three cases, a value that can't be read, a negative one and a sum of zero, which lets
// CheckFields refuse all three with one test.
void FrmPermisionSafeSpendHome::SumSpendingLines() {
  vb::Currency total;
  for (int r = 1; r < Flex.Rows(); ++r) {
    const auto value = core::ReadAmount(Cell(r, "Value"));
    // A value that is no amount cannot be counted, and a line below nothing would give the
    // committee money: without a total the save is refused.
    if (!value || *value < vb::Currency()) {
      TxtTotal.SetText(QString());
      return;
    }
    total += *value;
  }
  TxtTotal.SetText(total == vb::Currency() ? QString() : core::GroupedAmount(total, 2));
}

void FrmPermisionSafeSpendHome::CmdAddBranch_Click() {
  Flex.SetRows(Flex.Rows() + 1);
  RenumberLines();
  // The new line is typed at once, the keyboard in its first cell.
  Flex.EnterLine(Flex.Rows() - 1);
}

void FrmPermisionSafeSpendHome::CmdDelBranch_Click() {
  HidePicker(false);
  const int row = Flex.Row();
  // Row 0 is the headings and must not be removed, and with no line left there is nothing to take
  // away.
  if (row >= 1 && row < Flex.Rows()) {
    Flex.RemoveItem(row);
    SumSpendingLines();
  }
  RenumberLines();
}

void FrmPermisionSafeSpendHome::Flex_EnterCell() {
  const int row = Flex.Row();
  const int col = Flex.Col();
  // The picker opens only while editing, on a line's date cell. Elsewhere it is closed once the
  // current row is no longer the one it was opened for.
  if (!Editing() || row < 1 || row >= Flex.Rows() || Flex.ColKey(col) != QLatin1String("colEsalDate")) {
    if (DTPick.Visible() && row != pickerRow_) HidePicker(false);
    return;
  }
  // Already open for this line. Going on would take the cell's present text as the old one, and
  // Esc could no longer give back what stood there at first.
  if (DTPick.Visible() && pickerRow_ == row) return;
  // Kept for Esc, and taken as text so that a cell that was empty or held no valid date goes back
  // exactly as it was.
  pickerOldText_ = Cell(row, "colEsalDate");
  const QDate shown = LineDate(pickerOldText_);
  pickerRow_ = -1;  // the picker's own date is not the user's choice yet
  DTPick.SetValue(shown.isValid() ? shown : QDate::currentDate());
  Flex.FloatOverCell(DTPick, row, col);
  // Set only after the picker has its starting value and place; from here on DTPick_Change writes
  // what the user picks into this row.
  pickerRow_ = row;
  DTPick.SetFocus();
}

void FrmPermisionSafeSpendHome::DTPick_Change() {
  // Ignores changes made while the row is -1, as when Flex_EnterCell sets the starting date, and
  // rows that no longer exist.
  if (!DTPick.Visible() || pickerRow_ < 1 || pickerRow_ >= Flex.Rows()) return;
  SetCell(pickerRow_, "colEsalDate", DTPick.Value().toString(kLineDate));
}

// Esc gives the cell back the text it had; any other way out keeps the date shown.
void FrmPermisionSafeSpendHome::HidePicker(bool restore) {
  if (!DTPick.Visible()) {
    pickerRow_ = -1;
    return;
  }
  // The row is checked against the grid again, since lines can be removed while the picker
  // remembers one.
  if (pickerRow_ >= 1 && pickerRow_ < Flex.Rows())
    SetCell(pickerRow_, "colEsalDate", restore ? pickerOldText_ : DTPick.Value().toString(kLineDate));
  // Cleared before hiding. Hiding can take the focus from the picker, whose LostFocus calls this
  // method again; with the row at -1 that second call writes nothing and can't overwrite the text
  // Esc has just restored.
  pickerRow_ = -1;
  DTPick.SetVisible(false);
}

// ---- the journal entry ---------------------------------------------------------------------

void FrmPermisionSafeSpendHome::SummariseExpenseAccounts() {
  flxDaily.SetRows(1);
  std::vector<std::pair<long, vb::Currency>> sums;
  std::vector<QString> texts;
  for (int r = 1; r < Flex.Rows(); ++r) {
    const long account = Val(Cell(r, "MsroofType"));
    const vb::Currency value = core::ReadAmount(Cell(r, "Value")).value_or(vb::Currency());
    bool found = false;
    for (auto& [acc, sum] : sums)
      if (acc == account) {
        sum += value;
        found = true;
      }
    // The two vectors grow together, so texts[i] always names the account of sums[i].
    if (!found && account > 0) {
      sums.emplace_back(account, value);
      texts.push_back(Cell(r, "MsroofType").trimmed());
    }
  }
  flxDaily.SetRows(static_cast<int>(sums.size()) + 1);
  for (size_t i = 0; i < sums.size(); ++i) {
    flxDaily.SetTextMatrix(static_cast<int>(i) + 1, QStringLiteral("colAcc_ID"), texts[i]);
    flxDaily.SetTextMatrix(static_cast<int>(i) + 1, QStringLiteral("colAccValue"), sums[i].second.toString());
  }
}

// Opens the journal on a new entry and fills it with the sums per account as debit amounts, then
// hands over the permission's key and the same sums. Nothing is written to the database here; the
// mark on this screen changes only when the journal reports its save.
void FrmPermisionSafeSpendHome::cmdDaily_Click() {
  SummariseExpenseAccounts();
  const long key = ShownKey();
  // An unsaved permission has no key for the journal entry to refer to.
  if (key <= 0) return;
  // The permission goes to a new entry: a user who may not add one is told so once, and no
  // journal window opens half-filled with lines he cannot save.
  if (!core::CheckPermission(core::PermissionKind::NewRec, ledger::FrmDaily::kScreen, false)) return;
  auto& opened = forms::Form::Instance<ledger::FrmDaily>();
  const forms::HeldForm<ledger::FrmDaily> journal(opened);
  const forms::HeldForm<FrmPermisionSafeSpendHome> self(*this);
  opened.Show();
  if (!journal.Get()) return;  // the journal refused to open
  // Comes before the lines are filled in, since the entry must be a fresh one for them to land in.
  journal.Get()->CmdNew_Click();
  forms::App::DoEvents();
  // The user may have closed either window meanwhile: the entry is then not prefilled, and
  // this permission stays as it was.
  if (!self.Get() || !journal.Get()) return;
  auto& daily = *journal.Get();
  daily.Flex.SetRows(flxDaily.Rows());
  for (int i = 1; i < flxDaily.Rows(); ++i) {
    daily.Flex.SetTextMatrix(i, QStringLiteral("Acc_Name"), flxDaily.TextMatrix(i, QStringLiteral("colAcc_ID")));
    daily.Flex.SetTextMatrix(i, QStringLiteral("Mdeen"), flxDaily.TextMatrix(i, QStringLiteral("colAccValue")));
  }
  try {
    daily.ComputeValue();
  } catch (const std::exception&) {
  }
  // The key and the amounts travel beside the visible grid lines, so the entry carries what this
  // permission gave each account apart from what is then typed in that grid.
  daily.MsrofID = static_cast<int>(key);
  daily.MsrofAmounts.clear();
  for (int i = 1; i < flxDaily.Rows(); ++i)
    daily.MsrofAmounts.emplace_back(Val(flxDaily.TextMatrix(i, QStringLiteral("colAcc_ID"))),
                                    core::ReadAmount(flxDaily.TextMatrix(i, QStringLiteral("colAccValue"))).value_or(vb::Currency()));
  // The entry's save marks this permission followed: the mark shows at once, as a fresh
  // showing of the record would show it.
  journalSaved_ = daily.DocumentFollowed.Subscribe([this](long followed) {
    // The user may have moved to another permission before the entry is saved. The key is compared
    // so that the mark isn't put on the wrong one.
    if (followed != ShownKey()) return;
    chkFollow.SetValue(forms::vbChecked);
    ApplyFollowedRule();
  });
  // Keeps the permission from being changed, deleted or posted a second time here while its entry
  // is being made. StateChanged and ShowFields decide again about the last three buttons.
  for (forms::CommandButton* b : {&cmdSave, &cmdDaily, &CmdEdit, &CmdDelete}) b->SetEnabled(false);
}

// ---- saving --------------------------------------------------------------------------------

namespace {

// Whether the stored permission belongs to another home or year than the committee it is
// saved into now.
bool MovedToAnotherCommittee(long key, const Committee& committee) {
  ado::Recordset rs = core::Conn.Execute(
      QStringLiteral("select Dep_ID, Trans_Date from tblTransHeaders where Trans_Head_ID=%1").arg(key));
  if (rs.Eof()) return false;
  const vb::Variant date = rs("Trans_Date").Value();
  // A stored permission without a date gets year 0, which matches no year picked on screen, so it
  // counts as moved and takes a new number.
  const int year = date.isBlank() ? 0 : date.toDateTime().date().year();
  return Val(rs("Dep_ID").toString()) != committee.home || year != committee.year;
}

// Whether another permission of the home in that year bears the committee number.
bool CommitteeNumberTaken(const Committee& committee, const QString& number, long ownKey) {
  const QString n = number.trimmed();
  // An empty number clashes with nothing, so several permissions may stand without one.
  if (n.isEmpty()) return false;
  // The year is a range open at its end: for 2024, from 1 January 2024 up to but not including 1
  // January 2025, so a date with a time on 31 December still counts. The permission's own key is
  // left out, or each unchanged save would clash with itself.
  ado::Recordset rs = core::Conn.Execute(
      QStringLiteral("select count(*) from tblTransHeaders where Trans_Type=%1 and Dep_ID=%2 and Trans_Code=%3 "
                     "and Trans_Date >= %4 and Trans_Date < %5 and Trans_Head_ID<>%6")
          .arg(kHomeSpendingKind)
          .arg(committee.home)
          .arg(ado::sqlText(n), ado::sqlDate(QDate(committee.year, 1, 1)), ado::sqlDate(QDate(committee.year + 1, 1, 1)))
          .arg(ownKey));
  // Should the count bring back no row, the number is treated as taken, so the save is refused and
  // no duplicate is risked.
  return rs.Eof() || rs.Fields(0).Value().toLongLong() > 0;
}

}  // namespace

// Runs the checks that need no lock, cheapest first, and the database is asked only when the
// fields are filled. Whether the permission is followed is tested here by the mark on screen and
// again inside the save by the stored record, which another workstation may have changed.
bool FrmPermisionSafeSpendHome::CheckFields() {
  HidePicker(false);
  // Taken afresh because the test on TxtTotal below relies on it matching the lines, including a
  // date or amount just entered.
  SumSpendingLines();
  if (Val(DCombHome.BoundText()) <= 0) return Refuse(kNoHome, &DCombHome, 0);
  if (Val(DCEmp.BoundText()) <= 0) return Refuse(kNoSecretariat, &DCEmp, 0);
  if (TxtTotal.Text().isEmpty()) return Refuse(kNoTotal, &TxtTotal, 0);
  if (Followed()) return Refuse(kFollowed, &txtCode, 0);
  if (!ConnOpen()) return false;
  try {
    // The document's own home: a user of every home has none of his own ("0").
    const QString extra = QStringLiteral(" Trans_Type=10 and Trans_Head_ID<>%1 and year(trans_date)=%2 And Dep_ID=%3")
                              .arg(ShownKey())
                              .arg(DTDate.Value().year())
                              .arg(Val(DCombHome.BoundText()));
    if (core::IsRecordExist(QStringLiteral("tblTransHeaders"), QStringLiteral("Trans_Code"), txtCode.Text().trimmed(), extra) ==
        QLatin1String("True"))
      return Refuse(kTaken, &txtCode, 0);
  } catch (const std::exception&) {
    Say(dataentry::text::SaveFailed);
    return false;
  }
  return true;
}

// The document in one transaction that holds the write lock from the committee's number to
// the balance read back: no two permissions of a committee get one number, and no two
// copies of the program spend the same money. A refusal or a failure leaves the document on
// screen as typed, in its state.
bool FrmPermisionSafeSpendHome::Fill_Records(bool isNew) {
  if (!ConnOpen()) {
    Say(dataentry::text::SaveFailed);
    return false;
  }
  // The committee is identified by the home chosen and the year of the document's date, not
  // today's: a permission dated 10 May 2023 is numbered among those of 2023 even if typed later.
  const Committee committee{Val(DCombHome.BoundText()), DTDate.Value().year(), Val(dcPlace.BoundText())};
  // Key 0 stands for a permission not stored yet; WriteDocument then finds no header under it and
  // adds one.
  const long oldKey = isNew ? 0 : ShownKey();
  QString bookNo = txtBookNo.Text();
  long key = oldKey;
  core::GuardedSave result;
  core::BalanceMessages messages;
  messages.committee = kNoBalance;
  try {
    // The first function decides the number or returns a refusal, with an empty text meaning go
    // on; the second writes. Both work on the local bookNo and key, so the fields on screen stay
    // untouched if the save is refused or throws.
    result = core::SaveGuardedByBalances(
        [&] {
          if (isNew) {
            // A new permission gets the next number whatever stands in the box. A number typed by
            // the user counts only when an existing permission is edited within its own home and
            // year.
            bookNo = NextCommitteeNumber(committee);
          } else if (IsFollowed(oldKey)) {
            return kFollowed;
          } else if (MovedToAnotherCommittee(oldKey, committee)) {
            // Its number belongs to the home and year it leaves: it takes the next one of
            // those it enters.
            bookNo = NextCommitteeNumber(committee);
          } else if (CommitteeNumberTaken(committee, bookNo, oldKey)) {
            return kTaken;
          }
          return QString();
        },
        [&] { key = WriteDocument(isNew, oldKey, bookNo); }, {}, messages, {kTaken});
  } catch (const std::exception&) {
    Say(dataentry::text::SaveFailed);
    return false;
  }
  if (!result)
    return Refuse(result.refusal, result.refusal == kFollowed ? &txtCode : result.refusal == kTaken ? &txtBookNo : &TxtTotal, 0);
  // Shown only now that the save has succeeded: the number may have been given inside it, and a
  // new permission has just received its key.
  txtBookNo.SetText(bookNo);
  TxtID.SetText(QString::number(key));
  Say(dataentry::text::Saved);
  return true;
}

// Writes the header, the side row and the lines, and returns the key. It opens no transaction of
// its own and relies on the one Fill_Records runs it in; any exception must leave this method so
// that the save fails as a whole.
long FrmPermisionSafeSpendHome::WriteDocument(bool isNew, long oldKey, const QString& bookNo) {
  ado::Connection conn = core::Conn;
  // The old lines go first: the document then moves to its home, year and governorate
  // carrying none of them, and the committee's balance is tested by the lines written.
  conn.Execute(QStringLiteral("delete from tblTransDetailsMoney where Trans_Header_ID=") + QString::number(oldKey));
  ado::Recordset header;
  // BaseQuery's conditions apply here too, so an edited permission must still be of type 10 and,
  // for a user with a home, belong to it. With key 0 the query serves only to give AddNew the
  // table's columns.
  header.Open(BaseQuery() + QStringLiteral(" and Trans_Head_ID=") + QString::number(oldKey), conn, ado::adOpenKeyset,
              ado::adLockOptimistic, ado::adCmdText);
  if (isNew) {
    header.AddNew();
  } else if (header.Eof()) {
    // The permission was deleted or moved out of the user's reach since it was shown. Throwing
    // stops the save before a header is missing for the lines.
    throw ado::Error(ado::hr::RowNotFound, QStringLiteral("Row cannot be located for updating."));
  }
  const long home = Val(DCombHome.BoundText());
  const long place = Val(dcPlace.BoundText());
  header("Trans_Code") = TextOrNull(bookNo);
  header("BookNo") = TextOrNullAsTyped(bookNo);
  header("Trans_Date") = vb::Variant(DTDate.Value());
  header("Dep_ID") = vb::Variant(static_cast<long long>(home));
  header("ReciverName") = TextOrNullAsTyped(txtRecivier.Text());
  header("User_ID") = vb::Variant(static_cast<long long>(Val(core::CurrentUserID)));
  header("Trans_Type") = vb::Variant(static_cast<int>(kHomeSpendingKind));
  header("DailyCode") = vb::Variant(vb::Null);
  header("MoneyType") = vb::Variant(1);
  // The governorate is optional, as CheckFields doesn't ask for it; no choice is stored as Null
  // and not as place 0.
  header("Place_ID") = place > 0 ? vb::Variant(static_cast<long long>(place)) : vb::Variant(vb::Null);
  header.Update();
  // Read after Update, because the code never assigns the key: a new row has one only once it is
  // stored. The side row and the lines below both hang on it.
  const long key = Val(header("Trans_Head_ID").toString());
  header.Close();

  ado::Recordset side;
  side.Open(QStringLiteral("select * from tblDetailsDep where Trans_Header_ID=") + QString::number(key), conn,
            ado::adOpenKeyset, ado::adLockPessimistic, ado::adCmdText);
  // One side row per permission: an edit reuses the row that is there, and one is added only when
  // none is found.
  if (side.Eof()) side.AddNew();
  side("Trans_Header_ID") = vb::Variant(static_cast<long long>(key));
  side("Dep_Employee_ID") = secretariat_ > 0 ? vb::Variant(static_cast<long long>(secretariat_)) : vb::Variant(vb::Null);
  side.Update();
  side.Close();

  ado::Recordset lines;
  lines.Open(QStringLiteral("select * from tblTransDetailsMoney where Trans_Header_ID=") + QString::number(key), conn,
             ado::adOpenKeyset, ado::adLockPessimistic, ado::adCmdText);
  // The old lines were deleted at the start, so each grid line is simply added, in grid order.
  // ShowFields reads them back by Trans_Details_ID.
  for (int r = 1; r < Flex.Rows(); ++r) {
    lines.AddNew();
    lines("Trans_Header_ID") = vb::Variant(static_cast<long long>(key));
    const QString number = Cell(r, "CheckNo").trimmed();
    // Stored as the number Val reads from the cell, not as the text typed; an empty cell stays
    // Null and doesn't become 0.
    lines("Cheq_No") = number.isEmpty() ? vb::Variant(vb::Null) : vb::Variant(QString::number(Val(number)));
    const QString value = Cell(r, "Value").trimmed();
    // The zero for unreadable text is only a fallback: SumSpendingLines leaves the total blank for
    // such a line, and CheckFields refuses a blank total.
    lines("Donation_Money") =
        value.isEmpty() ? vb::Variant(vb::Null) : vb::Variant(core::ReadAmount(value).value_or(vb::Currency()));
    const QString account = Cell(r, "MsroofType").trimmed();
    lines("Msroof_ID") = account.isEmpty() ? vb::Variant(vb::Null) : vb::Variant(static_cast<long long>(Val(account)));
    const QDate earned = LineDate(Cell(r, "colEsalDate"));
    // A line without a date that LineDate can read is still stored, with its date left Null.
    lines("Earn_Date") = earned.isValid() ? vb::Variant(earned) : vb::Variant(vb::Null);
    lines("Bank_Name") = TextOrNull(Cell(r, "colReciverName"));
    lines("Notes") = TextOrNull(Cell(r, "Note"));
    lines("Acc_Type") = vb::Variant(1);
    lines("GiverAcc_ID") = vb::Variant(vb::Null);
    lines("ReciverAcc_ID") = vb::Variant(vb::Null);
    lines.Update();
  }
  lines.Close();
  return key;
}

// A permission taken into the journal meanwhile, on another workstation, stays.
QString FrmPermisionSafeSpendHome::DeleteRefusedInside(long key) { return IsFollowed(key) ? kFollowed : QString(); }

void FrmPermisionSafeSpendHome::AfterStatementDelete() {
  // Cleared before moving to the last permission, so that when none is left the deleted one
  // doesn't stay on screen.
  core::ClearControls(*this);
  CmdLast_Click();
}

void FrmPermisionSafeSpendHome::OpenSearch() {
  auto& search = forms::Form::Instance<FrmPermisionSafeSpendHomeSearch>();
  search.Show();
}

}  // namespace fenvaro::custody
