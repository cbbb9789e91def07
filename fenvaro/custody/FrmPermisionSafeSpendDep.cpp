/*
 * Enters, shows and saves a permission to spend from a department's custody. Choosing the
 * department drives the rest: DCombHome_Change refills the staff lists, reads the custody's
 * figures and writes the department's code, while a code typed in txtHomeCode chooses the
 * department; typingCode_ keeps the two from answering each other. The grid's row 0 holds the
 * headings and the lines start at row 1; LinesTotal adds them for the total box and the checks.
 * CheckFields tests the screen, and Fill_Records passes it to SaveSpendingPermission, whose
 * transaction has the last word on number and custody.
 */
#include "FrmPermisionSafeSpendDep.h"

#include <QRegularExpression>
#include <ado/error.h>
#include <ado/quote.h>
#include <ado/recordset.h>
#include <vb/functions.h>

#include "Amounts.h"
#include "CustodyDocuments.h"
#include "CustodyFigures.h"
#include "LoginState.h"
#include "LookupCombo.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "ModUserPermsion.h"

namespace fenvaro::custody {

namespace {

constexpr int kPermission = kSpendingPermission;
const QString kShownAmount = QStringLiteral("#,##0.00");
const QString kNoBalance = QStringLiteral("عفوا رصيد الخزينة لا يسمح بخصم هذا المبلغ");
const QString kNumberUsed = QStringLiteral("عفوا لقد سبق تسجيل هذا الكود من قبل");
const QString kDepartments = QStringLiteral("select Dep_ID,Dep_Name from tblDepartment where Dep_Type=1");

dataentry::ScreenSettings settings() {
  dataentry::ScreenSettings s;
  s.screenId = 41;
  // Each move reads its one permission: nothing of the others is held.
  s.records = dataentry::RecordSource::OneRowQueries;
  s.table = QStringLiteral("tblTransHeaders");
  s.scope = QStringLiteral("Trans_Type=%1").arg(kPermission);
  s.keyColumn = QStringLiteral("Trans_Head_ID");
  s.undo = dataentry::UndoVariant::B;
  s.opening = dataentry::Opening::Empty;
  s.afterSave = dataentry::AfterSave::Undo;
  s.searchNeedsRight = false;  // the search button has nothing to open
  return s;
}

long KeyOf(const forms::DataCombo& combo) { return dataentry::Val(combo.BoundText()); }

// A combo names someone only when it shows a name that is one of its rows.
bool Chosen(const forms::DataCombo& combo) { return !combo.Text().trimmed().isEmpty() && KeyOf(combo) != 0; }

// The key a save stores of a combo: 0 (stored as Null) unless it names one of its rows.
long ChosenKey(const forms::DataCombo& combo) { return Chosen(combo) ? KeyOf(combo) : 0; }

QString Shown(const vb::Currency& amount) { return vb::Format(vb::Variant(amount), kShownAmount); }

// One to nine digits with blanks around them allowed, so the number fits a 32-bit integer:
// 123456789 passes, 1234567890 and 12a do not. The pattern's digits are 0 to 9 only, so
// Arabic-Indic digits are refused.
bool WholeNumber(const QString& text) {
  static const QRegularExpression digits(QStringLiteral("^\\d{1,9}$"));
  return digits.match(text.trimmed()).hasMatch();
}

}  // namespace

const QString FrmPermisionSafeSpendDep::kFinancialManager = QStringLiteral("المدير المالى");

FrmPermisionSafeSpendDep::FrmPermisionSafeSpendDep()
    : DataEntryScreen(QStringLiteral("FrmPermisionSafeSpendDep"), settings()),
      FramCtrls(*this, QStringLiteral("FramCtrls")),
      lblCode(FramCtrls, QStringLiteral("lblCode"), QStringLiteral("إذن رقم:")),
      txtCode(FramCtrls, QStringLiteral("txtCode")),
      lblDate(FramCtrls, QStringLiteral("lblDate"), QStringLiteral("التاريخ")),
      DTDate(FramCtrls, QStringLiteral("DTDate")),
      lblHomeCode(FramCtrls, QStringLiteral("lblHomeCode"), QStringLiteral("كود الإدارة :")),
      txtHomeCode(FramCtrls, QStringLiteral("txtHomeCode")),
      lblHome(FramCtrls, QStringLiteral("lblHome"), QStringLiteral("أسم الإدارة :")),
      DCombHome(FramCtrls, QStringLiteral("DCombHome")),
      cmdAddDept(FramCtrls, QStringLiteral("cmdAddDept"), QStringLiteral("...")),
      lblEmp(FramCtrls, QStringLiteral("lblEmp"), QStringLiteral("يصرف للسيد :")),
      DCEmp(FramCtrls, QStringLiteral("DCEmp")),
      CmdAddEmp(FramCtrls, QStringLiteral("CmdAddEmp"), QStringLiteral("...")),
      lblAccEmp(FramCtrls, QStringLiteral("lblAccEmp"), QStringLiteral("مدير الحسابات:")),
      DCAccEmp(FramCtrls, QStringLiteral("DCAccEmp")),
      CmdAddAcc(FramCtrls, QStringLiteral("CmdAddAcc"), QStringLiteral("...")),
      lblMonyMang(FramCtrls, QStringLiteral("lblMonyMang"), kFinancialManager + QStringLiteral(":")),
      DCMonyMang(FramCtrls, QStringLiteral("DCMonyMang")),
      CmdAddMonyMang(FramCtrls, QStringLiteral("CmdAddMonyMang"), QStringLiteral("...")),
      lblGenMang(FramCtrls, QStringLiteral("lblGenMang"), QStringLiteral("المدير العام:")),
      DCGenMang(FramCtrls, QStringLiteral("DCGenMang")),
      CmdAddGenMang(FramCtrls, QStringLiteral("CmdAddGenMang"), QStringLiteral("...")),
      lblMsroof(FramCtrls, QStringLiteral("lblMsroof"), QStringLiteral("نوع المصرف:")),
      DCMsroofID(FramCtrls, QStringLiteral("DCMsroofID")),
      CmdAddMsroof(FramCtrls, QStringLiteral("CmdAddMsroof"), QStringLiteral("...")),
      lblNotes(FramCtrls, QStringLiteral("lblNotes"), QStringLiteral("ملاحظات:")),
      TxtNotes(FramCtrls, QStringLiteral("TxtNotes"), true),
      Flex(FramCtrls, QStringLiteral("Flex")),
      CmdAddBranch(FramCtrls, QStringLiteral("CmdAddBranch"), QStringLiteral("+")),
      CmdDelBranch(FramCtrls, QStringLiteral("CmdDelBranch"), QStringLiteral("x")),
      lblTotal(FramCtrls, QStringLiteral("lblTotal"), QStringLiteral("الاجمالى")),
      TxtTotal(FramCtrls, QStringLiteral("TxtTotal")),
      lblOldValue(FramCtrls, QStringLiteral("lblOldValue"), QStringLiteral("القيمة السابقة")),
      TxtOldValue(FramCtrls, QStringLiteral("TxtOldValue")),
      lblCurValue(FramCtrls, QStringLiteral("lblCurValue"), QStringLiteral("الرصيد الحالى :")),
      TxtCurValue(FramCtrls, QStringLiteral("TxtCurValue")),
      lblLoanPerm(FramCtrls, QStringLiteral("lblLoanPerm"), QStringLiteral("السلفة")),
      TxtLoanPerm(FramCtrls, QStringLiteral("TxtLoanPerm")),
      lblPrcent(FramCtrls, QStringLiteral("lblPrcent"), QStringLiteral("المنصرف")),
      TxtPrcent(FramCtrls, QStringLiteral("TxtPrcent")),
      lblPrcentSign(FramCtrls, QStringLiteral("lblPrcentSign"), QStringLiteral("%")),
      CmdUpdate(*this, QStringLiteral("CmdUpdate"), QStringLiteral("تحديث")) {
  SetCaption(QStringLiteral("إذن صرف من خزينة الادارة ..."));
  DTDate.SetCustomFormat(QStringLiteral("dd/MM/yyyy"));
  // These five are worked out by the code, so they are locked; nothing typed in them would be
  // saved.
  for (forms::TextBox* t : {&TxtTotal, &TxtOldValue, &TxtCurValue, &TxtLoanPerm, &TxtPrcent}) {
    t->SetLocked(true);
    t->SetAlignment(forms::vbRightJustify);
  }
  core::SetGridColumns(Flex,
                       {{"Ser", "م", 500},
                        {"Value", "القيمة", 1500},
                        {"Note", "البيــــــــان ", 4500},
                        {"OldValue", "القيمة القديمة", 1200, true}},
                       1, false);
  Flex.SetExtendLastCol(true);
  Flex.SetRows(2);

  core::FilterInput(txtHomeCode, core::kCode);
  for (forms::DataCombo* c : {&DCombHome, &DCEmp, &DCAccEmp, &DCMonyMang, &DCGenMang})
    c->KeyPress += [](int& k) { k = core::KeyFilter(core::kFreeText, k); };
  // Only the amount column is filtered by key; notes take any text. The filter changes the key
  // itself through the reference, before it reaches the cell.
  Flex.KeyPressEdit += [this](int, int col, int& key) {
    const QString k = Flex.ColKey(col);
    if (k == QLatin1String("Value")) key = core::KeyFilter(core::kAmount, key);
  };
  Flex.AfterEdit += [this](int, int) { SumSpendingLines(); };
  Flex.LostFocus += [this] { SumSpendingLines(); };
  DCombHome.Change += [this] { DCombHome_Change(); };
  DCombHome.Click += [this] { DCombHome_Change(); };
  // KeyUp comes after the typed character is in the box, so the lookup reads the code as it now
  // stands.
  txtHomeCode.KeyUp += [this](int&, int) { txtHomeCode_KeyUp(); };
  CmdUpdate.Click += [this] { CmdUpdate_Click(); };
  CmdAddBranch.Click += [this] { CmdAddBranch_Click(); };
  CmdDelBranch.Click += [this] { CmdDelBranch_Click(); };
  const std::pair<forms::CommandButton*, int> opens[] = {{&cmdAddDept, 3},     {&CmdAddEmp, 4},     {&CmdAddAcc, 4},
                                                         {&CmdAddMonyMang, 4}, {&CmdAddGenMang, 4}, {&CmdAddMsroof, 20}};
  // The screen number is captured by value, as `opens` is gone by the time a button is clicked.
  for (const auto& [button, screen] : opens)
    button->Click += [screen] { core::CheckPermission(3, screen, false); };

  FramCtrls.Arrange(R"(lblCode txtCode . lblDate DTDate .
                       lblHomeCode txtHomeCode . lblHome DCombHome cmdAddDept
                       lblEmp DCEmp CmdAddEmp lblAccEmp DCAccEmp CmdAddAcc
                       lblMonyMang DCMonyMang CmdAddMonyMang lblGenMang DCGenMang CmdAddGenMang
                       lblMsroof DCMsroofID CmdAddMsroof lblNotes TxtNotes:2
                       Flex:6
                       CmdAddBranch CmdDelBranch . lblTotal TxtTotal . lblOldValue TxtOldValue .
                       lblCurValue TxtCurValue . lblLoanPerm TxtLoanPerm . lblPrcent TxtPrcent lblPrcentSign)");
  ArrangeScreen(QStringLiteral("FramCtrls"), QStringLiteral("CmdUpdate"));
  Flex.widget()->setMinimumHeight(140);
  TabOrder({&txtCode, &DTDate, &txtHomeCode, &DCombHome, &DCEmp, &DCAccEmp, &DCMonyMang, &DCGenMang, &DCMsroofID, &TxtNotes,
            &Flex});
}

void FrmPermisionSafeSpendDep::Form_Load() {
  if (!ConnOpen()) return;
  core::FillDataCombo(DCombHome, kDepartments, false);
  core::FillDataCombo(DCMsroofID, QStringLiteral("select Msroof_ID,MsroofName from tblMsroofatType where  MsroofType=0"), false);
  for (forms::DataCombo* c : {&DCombHome, &DCMsroofID}) typeAheads_.Attach(*c);
  Flex.SetRows(2);
  core::SetGridWallPaper(Flex);
  DataEntryScreen::Form_Load();
  // The window opens on a new permission; this comes last, once the lists are filled and the base
  // class has loaded.
  cmdNew_Click();
}

// ---- lists and the department -------------------------------------------------------------

void FrmPermisionSafeSpendDep::CmdUpdate_Click() { ReadListsAgain(false); }

// Even right after the loading the expense types are read (the loading lists those of kind 0,
// this every kind), and so are the department's staff and figures (the loading, with no
// department chosen, read none).
void FrmPermisionSafeSpendDep::ReadListsAgain(bool departmentsJustRead) {
  if (!ConnOpen()) return;
  forms::DataCombo* const combos[] = {&DCombHome, &DCEmp, &DCAccEmp, &DCMonyMang, &DCGenMang, &DCMsroofID};
  std::vector<QString> kept;
  // The six keys are kept as numbers before the lists are read again, so a combo without a choice
  // is remembered as 0.
  for (forms::DataCombo* c : combos) kept.push_back(QString::number(KeyOf(*c)));
  if (!departmentsJustRead) {
    core::FillDataCombo(DCombHome, kDepartments, false);
    typeAheads_.Attach(DCombHome);
  }
  core::FillDataCombo(DCMsroofID, QStringLiteral("select Msroof_ID,MsroofName from tblMsroofatType"), false);
  typeAheads_.Attach(DCMsroofID);
  // Called directly, so that staff and figures are read even when the department has not changed.
  DCombHome_Change();
  // DCombHome stands first in `combos` for this loop: setting it may refill the staff lists, and
  // the people's keys must be put back after that.
  for (size_t i = 0; i < kept.size(); ++i) combos[i]->SetBoundText(kept[i]);
}

// The requester may be any employee of the department, while the three signatories are narrowed by
// Emp_Position: 8 for DCAccEmp, 9 for DCMonyMang and 4 for DCGenMang. Refilling empties the
// choices, so a caller that wants them kept sets the keys afterwards.
void FrmPermisionSafeSpendDep::FillStaff(long dep) {
  const QString of = QStringLiteral(" Dep_ID=%1").arg(dep);
  core::FillDataCombo(DCEmp, QStringLiteral("select Emp_ID,Emp_Name from tblEmployees where ") + of, false);
  core::FillDataCombo(DCAccEmp, QStringLiteral("select Emp_ID,Emp_Name from tblEmployees where Emp_Position=8 and ") + of, false);
  core::FillDataCombo(DCMonyMang, QStringLiteral("select Emp_ID,Emp_Name from tblEmployees where Emp_Position=9 and ") + of, false);
  core::FillDataCombo(DCGenMang, QStringLiteral("select Emp_ID,Emp_Name from tblEmployees where Emp_Position=4 and ") + of, false);
  for (forms::DataCombo* c : {&DCEmp, &DCAccEmp, &DCMonyMang, &DCGenMang}) typeAheads_.Attach(*c);
}

// The department chosen: its staff, its custody's figures (also while editing, so that a
// permission moved to another department is shown and tested against that one's own
// figures) and its code.
void FrmPermisionSafeSpendDep::DCombHome_Change() {
  if (!ConnOpen()) return;
  try {
    const long dep = KeyOf(DCombHome);
    FillStaff(dep);
    // Cleared before the figures are read, so that a failure in that reading does not leave the
    // previous department's balance beside the new name.
    TxtCurValue.SetText(QString());
    TxtPrcent.SetText(QString());
    LoadCustodyBalance();
    // While a code is being typed the box belongs to the user; writing the stored code into it
    // would replace what he types.
    if (!typingCode_) {
      ado::Recordset rs = core::Conn.Execute(
          QStringLiteral("select Dep_Code from tblDepartment where Dep_ID=%1 and Dep_Type=1").arg(dep));
      txtHomeCode.SetText(rs.Eof() ? QString() : rs(QStringLiteral("Dep_Code")).toString());
    }
  } catch (const std::exception&) {
  }
}

void FrmPermisionSafeSpendDep::txtHomeCode_KeyUp() {
  if (!ConnOpen()) {
    DCombHome.SetBoundText(QString());
    return;
  }
  try {
    ado::Recordset rs = core::Conn.Execute(QStringLiteral("select Dep_ID from tblDepartment where Dep_Code=%1 and Dep_Type=1")
                                               .arg(ado::sqlText(txtHomeCode.Text().trimmed())));
    // A code that matches nothing chooses key 0, which Chosen counts as no department, and the
    // focus stays for more typing; a match moves it to the department.
    const QString key = rs.Eof() ? QStringLiteral("0") : rs(QStringLiteral("Dep_ID")).toString();
    // The flag is up only around SetBoundText, whose Change runs DCombHome_Change inside the call.
    typingCode_ = true;
    DCombHome.SetBoundText(key);
    typingCode_ = false;
    if (key != QLatin1String("0")) DCombHome.SetFocus();
  } catch (const std::exception&) {
    // Lowered here too; left up, the code box would no longer follow the department chosen in the
    // list.
    typingCode_ = false;
  }
}

// The figures of the chosen department's custody; a department whose custody the view does
// not know holds nothing.
void FrmPermisionSafeSpendDep::LoadCustodyBalance() {
  // Emptied first, because the advance and its share are written only when the view has an
  // advance.
  TxtLoanPerm.SetText(QString());
  TxtPrcent.SetText(QString());
  if (!ConnOpen()) return;
  try {
    // The account's code links the reads: it finds both the balance and the advance. A balance of
    // 300.00 on an advance of 1,200.00 shows 75.00 as spent, and a custody without a row counts as
    // 0.00.
    const QString code = CustodyCode(KeyOf(DCombHome));
    const vb::Currency balance = CurrentValueOfCode(code).value_or(vb::Currency());
    TxtCurValue.SetText(Shown(balance));
    if (const auto advance = AdvanceOfCode(code)) {
      TxtLoanPerm.SetText(Shown(*advance));
      TxtPrcent.SetText(SpentPercent(balance, *advance));
    }
  } catch (const std::exception&) {
  }
}

// ---- lines ---------------------------------------------------------------------------------

void FrmPermisionSafeSpendDep::RenumberLines() { core::NumberGridRows(Flex, QStringLiteral("Ser")); }

void FrmPermisionSafeSpendDep::CmdAddBranch_Click() {
  Flex.SetRows(Flex.Rows() + 1);
  RenumberLines();
  // The new line is typed at once, the keyboard in its first cell.
  Flex.EnterLine(Flex.Rows() - 1);
}

// A line taken out no longer counts, at once.
void FrmPermisionSafeSpendDep::CmdDelBranch_Click() {
  // Row 0 is the headings and must stay, so only a row from 1 up is removed.
  const int row = Flex.Row();
  if (row >= 1 && row < Flex.Rows()) Flex.RemoveItem(row);
  RenumberLines();
  SumSpendingLines();
}

// A line spends an amount or nothing, never less than nothing.
std::optional<vb::Currency> FrmPermisionSafeSpendDep::LinesTotal() const {
  vb::Currency total;
  for (int r = 1; r < Flex.Rows(); ++r) {
    const auto amount = core::ReadAmount(Flex.TextMatrix(r, QStringLiteral("Value")));
    // One bad line spoils the whole sum: 100 and 50.5 give 150.5, while 100 and -5 give nothing,
    // not 95, so a caller cannot take part of the lines for the total.
    if (!amount || *amount < vb::Currency()) return std::nullopt;
    total += *amount;
  }
  return total;
}

void FrmPermisionSafeSpendDep::SumSpendingLines() {
  const auto total = LinesTotal();
  vb::Currency old;
  // Old amounts come from the stored permission; one that cannot be read counts as 0 instead of
  // emptying the sum.
  for (int r = 1; r < Flex.Rows(); ++r)
    old += core::ReadAmount(Flex.TextMatrix(r, QStringLiteral("OldValue"))).value_or(vb::Currency());
  // The total box is empty both for a sum of 0 and for lines that cannot be added; 1234.5 shows as
  // 1,234.50.
  TxtTotal.SetText(!total || *total == vb::Currency() ? QString() : Shown(*total));
  TxtOldValue.SetText(Shown(old));
}

void FrmPermisionSafeSpendDep::StateChanged(const QString& state) {
  // State R locks the grid; in every other state it can be typed in.
  Flex.SetEditable(state == QLatin1String("R") ? forms::flexEDNone : forms::flexEDKbdMouse);
}

// ---- new and shown -------------------------------------------------------------------------

void FrmPermisionSafeSpendDep::NewRecordDefaults() {
  Flex.SetRows(2);
  RenumberLines();
}

void FrmPermisionSafeSpendDep::NewRecordCode() {
  txtCode.SetText(core::GetNewCode(QStringLiteral("tblTransHeaders"), QStringLiteral("Trans_Code"),
                                   QStringLiteral("Trans_Type=%1").arg(kPermission), 0));
}

void FrmPermisionSafeSpendDep::ShowFields() {
  ado::Recordset& rs = FormRecordset();
  TxtID.SetText(rs("Trans_Head_ID").toString());
  txtCode.SetText(rs("Trans_Code").toString());
  const vb::Variant date = rs("Trans_Date").Value();
  if (!date.isNull()) DTDate.SetValue(vb::CDate(date).date());
  // The department goes first: its Change refills the four staff lists, empties their choices and
  // reads the figures, so the people are set only after it.
  DCombHome.SetBoundText(QString::number(dataentry::Val(rs("Dep_ID").toString())));
  TxtNotes.SetText(rs("HeadNotes").toString());

  ado::Recordset staff =
      core::Conn.Execute(QStringLiteral("select * from tblDetailsDep where Trans_Header_ID=%1").arg(ShownKey()));
  // The pairs mirror SaveSpendingPermission: DCGenMang lies in Dep_Manager_ID, DCAccEmp in
  // Revisor_ID and DCMonyMang in StoreKeeper_ID. A change on one side needs the same change on the
  // other.
  const std::pair<forms::DataCombo*, const char*> people[] = {
      {&DCEmp, "Dep_Employee_ID"}, {&DCGenMang, "Dep_Manager_ID"}, {&DCAccEmp, "Revisor_ID"}, {&DCMonyMang, "StoreKeeper_ID"}};
  // A permission without an issuing row shows nobody, not the people of the one shown before.
  for (const auto& [combo, column] : people)
    combo->SetBoundText(staff.Eof() ? QString() : QString::number(dataentry::Val(staff(QString::fromLatin1(column)).toString())));

  ado::Recordset lines =
      core::Conn.Execute(QStringLiteral("select * from tblTransDetailsMoney where Trans_Header_ID=%1").arg(ShownKey()));
  // Going down to the headings alone drops the lines of the permission shown before; the second
  // row is then a new, empty line.
  Flex.SetRows(1);
  Flex.SetRows(2);
  if (!lines.Eof()) {
    // The save gives every line the same expense, so the first line speaks for all.
    DCMsroofID.SetBoundText(lines(QStringLiteral("Msroof_ID")).toString());
    Flex.SetRows(1);
    for (int r = 1; !lines.Eof(); lines.MoveNext(), ++r) {
      // The grid grows with the rows read: the third line, r = 3, needs four rows counting the
      // headings.
      Flex.SetRows(r + 1);
      const QString amount = lines(QStringLiteral("Donation_Money")).toString();
      Flex.SetTextMatrix(r, QStringLiteral("Value"), amount);
      // The same amount goes into both columns; an edit of Value leaves this one alone, so a line
      // of 200 raised to 250 still counts 200 in the old total.
      Flex.SetTextMatrix(r, QStringLiteral("OldValue"), amount);
      Flex.SetTextMatrix(r, QStringLiteral("Note"), lines(QStringLiteral("Notes")).toString());
    }
  }
  RenumberLines();
  SumSpendingLines();
}

// ---- save ----------------------------------------------------------------------------------

bool FrmPermisionSafeSpendDep::CheckFields() {
  // Each test returns at its first refusal, so later ones may rely on earlier ones: WholeNumber
  // sees a filled number, and the figures are read for a department known to be chosen.
  if (txtCode.Text().trimmed().isEmpty()) return Refuse(QStringLiteral("عفوا يرجى إدخال رقم إذن الصرف"), &txtCode, 0);
  if (!WholeNumber(txtCode.Text())) {
    txtCode.SetText(QString());
    return Refuse(QStringLiteral("عفوا يرجى إدخال رقم إذن الصرف بقيمة عددية"), &txtCode, 0);
  }
  if (!Chosen(DCombHome)) return Refuse(QStringLiteral("عفوا يرجى إدخال أسم ألادارة"), &DCombHome, 0);
  if (!Chosen(DCEmp)) return Refuse(QStringLiteral("عفوا يرجى إدخال أسم طالب الصرف"), &DCEmp, 0);
  if (!Chosen(DCAccEmp)) return Refuse(QStringLiteral("عفوا يرجى إدخال أسم مدير الحسابات"), &DCAccEmp, 0);
  if (!Chosen(DCMonyMang)) return Refuse(QStringLiteral("عفوا يرجى إدخال أسم ") + kFinancialManager, &DCMonyMang, 0);
  if (!Chosen(DCGenMang)) return Refuse(QStringLiteral("عفوا يرجى إدخال أسم المدير العام"), &DCGenMang, 0);
  // The boxes are refreshed before the test, so the user sees the same sum that is tested, also
  // when the last edit has not been added yet.
  SumSpendingLines();
  const auto total = LinesTotal();
  if (!total || *total == vb::Currency()) return Refuse(QStringLiteral("عفوا يرجى إدخال قيمة المنصرف "), &TxtTotal, 0);
  if (!Chosen(DCMsroofID)) return Refuse(QStringLiteral("عفوا يرجى تحديد نوع المصروف"), &DCMsroofID, 0);
  if (!ConnOpen()) return false;
  try {
    // The figures are read anew so that the screen shows the custody as it stands just before the
    // save; no refusal is made from them here.
    LoadCustodyBalance();
  } catch (const std::exception&) {
    Say(dataentry::text::SaveFailed);
    return false;
  }
  return IsFreeInTable(QStringLiteral("tblTransHeaders"), QStringLiteral("Trans_Code"), txtCode.Text().trimmed(), kNumberUsed, 0,
                       QStringLiteral(" Trans_Type=%1").arg(kPermission));
}

// The number is tested again inside the save's transaction, which holds the write lock from
// before the test to the commit, and the custody is the money rule's, read after the writes:
// two copies cannot both spend the last of a custody. The screen takes the new key only once it is stored.
bool FrmPermisionSafeSpendDep::Fill_Records(bool isNew) {
  SpendingPermission permission;
  // Key 0 makes SaveSpendingPermission add a header; an edit passes the shown key, under which the
  // old lines are replaced.
  permission.key = isNew ? 0 : ShownKey();
  permission.code = txtCode.Text().trimmed();
  permission.date = DTDate.Value();
  permission.dep = ChosenKey(DCombHome);
  permission.notes = TxtNotes.Text();
  permission.user = dataentry::Val(core::CurrentUserID);
  permission.requester = ChosenKey(DCEmp);
  permission.generalManager = ChosenKey(DCGenMang);
  permission.accountsManager = ChosenKey(DCAccEmp);
  permission.financialManager = ChosenKey(DCMonyMang);
  permission.expense = DCMsroofID.Text().isEmpty() ? 0 : KeyOf(DCMsroofID);
  for (int r = 1; r < Flex.Rows(); ++r) {
    const QString value = Flex.TextMatrix(r, QStringLiteral("Value"));
    // A blank cell is passed as nothing, not as 0, and its line is kept with its note; each grid
    // row becomes one line.
    permission.lines.push_back({value.trimmed().isEmpty() ? std::nullopt : core::ReadAmount(value),
                                Flex.TextMatrix(r, QStringLiteral("Note"))});
  }
  const core::GuardedSave result = SaveSpendingPermission(permission, {kNumberUsed, kNoBalance});
  if (!result) {
    if (result.refusal.isEmpty()) {
      Say(dataentry::text::SaveFailed);
      return false;
    }
    // A used number sends the user to the number; a short custody sends him to the total, the
    // figure to bring down.
    return Refuse(result.refusal, result.refusal == kNumberUsed ? static_cast<forms::Control*>(&txtCode) : &TxtTotal, 0);
  }
  TxtID.SetText(QString::number(permission.key));
  Say(dataentry::text::Saved);
  AfterSaved(isNew);
  return true;
}

}  // namespace fenvaro::custody
