/*
 * Enters, shows and saves vouchers for money received through a bank: one tblTransHeaders row with
 * Trans_Type=2 and its lines in tblTransDetailsMoney. The bank, branch and account are chosen
 * once, each choice refilling the list below it, and are stored on every line. A date picker and a
 * deposit list float over grid cells, with pickerRow_ and depositRow_ remembering the line each
 * one serves. CheckFields tests the entry; Fill_Records tests the number again and replaces the
 * header's values and all lines in one transaction. ShowFields reads a voucher back, and
 * typingCode_ keeps a code box from being overwritten while the user types in it.
 */
#include "FrmBankIncome.h"

#include <QWidget>
#include <ado/error.h>
#include <ado/quote.h>
#include <ado/recordset.h>

#include <set>

#include "Amounts.h"
#include "BankDocuments.h"
#include "BankGrid.h"
#include "BankLists.h"
#include "DocumentCodes.h"
#include "IncomeCommon.h"
#include "LoginState.h"
#include "LookupCombo.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "ModUserPermsion.h"
#include "forms/MsgBox.h"

namespace fenvaro::incomes {

namespace {

// Dates stand in the grid as text, so a format written into a cell must also be one that LineDate
// reads.
const QString kShownDate = QStringLiteral("dd/MM/yyyy");
const QString kLeftDate = QStringLiteral("yyyy/MM/dd");
const QString kIncomplete = QStringLiteral("عفوا يرجى إدخال البيانات الناقصة");
const QString kCodeUsed = QStringLiteral("عفوا كود ايصال الحافظة المدخل مسجل من قبل");
const QString kNumberUsed = QStringLiteral("عفوا لقد سبق تسجيل هذا المسلسل من قبل");
// Every voucher is received by the main administration.
constexpr long kMainAdministration = 1;

dataentry::ScreenSettings settingsBankIncome() {
  dataentry::ScreenSettings s;
  s.screenId = 22;
  // Fill_Records stores ledger::BankIncome in Trans_Type, and it has to agree with the 2 used here
  // and in VoucherNumberTaken, or a saved voucher would drop out of this recordset and out of the
  // number test.
  s.source = QStringLiteral("select * from tblTransHeaders where Trans_Type=2");
  s.keyColumn = QStringLiteral("Trans_Head_ID");
  s.undo = dataentry::UndoVariant::B;
  s.opening = dataentry::Opening::Empty;
  s.afterSave = dataentry::AfterSave::Undo;
  return s;
}

// Counts the other bank-income headers that carry the number. exceptKey leaves the voucher's own
// row out, so voucher 15 can be saved again under the number it already has; a new voucher passes
// 0.
bool VoucherNumberTaken(long number, long exceptKey) {
  ado::Recordset rs = core::Conn.Execute(
      QStringLiteral("select count(*) as n from tblTransHeaders where Trans_Type=2 and %1 and Trans_Head_ID<>%2")
          .arg(SameNumber(QStringLiteral("Trans_Code"), number))
          .arg(exceptKey));
  return !rs.Eof() && rs("n").toString().toLongLong() > 0;
}

// An empty cell is stored as Null rather than as 0. Other text is read as a whole number first,
// and through Val only when that gives nothing.
vb::Variant NumberOrNull(const QString& cell) {
  if (cell.trimmed().isEmpty()) return vb::Variant(vb::Null);
  return vb::Variant(static_cast<long long>(WholeNumber(cell).value_or(dataentry::Val(cell))));
}

}  // namespace

// The formats are tried in order and the first that gives a real date wins. 05/03/2024 is read day
// first, as 5 March; 2024/03/05 is left to the second format and 5/3/2024 is covered by the third.
// 31/02/2024 fits none of them and comes back null.
QDate LineDate(const QString& cell) {
  const QString t = cell.trimmed();
  for (const QString& format : {kShownDate, kLeftDate, QStringLiteral("d/M/yyyy"), QStringLiteral("yyyy-MM-dd")}) {
    const QDate d = QDate::fromString(t, format);
    if (d.isValid()) return d;
  }
  return {};
}

// FramCtrls has to exist before the controls built inside it. Members are initialised in the order
// the class declares them, not the order written here, so a control moved in the header must stay
// below the frame.
FrmBankIncome::FrmBankIncome()
    : DataEntryScreen(QStringLiteral("FrmBankIncome"), settingsBankIncome()),
      FramCtrls(*this, QStringLiteral("FramCtrls")),
      lblCode(FramCtrls, QStringLiteral("lblCode"), QStringLiteral("رقم الحافظة :")),
      TxtCode(FramCtrls, QStringLiteral("TxtCode")),
      lblDate(FramCtrls, QStringLiteral("lblDate"), QStringLiteral("التاريخ ")),
      DTDate(FramCtrls, QStringLiteral("DTDate")),
      lblBankCode(FramCtrls, QStringLiteral("lblBankCode"), QStringLiteral("كود البنك :")),
      txtBankCode(FramCtrls, QStringLiteral("txtBankCode")),
      lblBankName(FramCtrls, QStringLiteral("lblBankName"), QStringLiteral("أسم البنك:")),
      DCBankName(FramCtrls, QStringLiteral("DCBankName")),
      cmdBankName(FramCtrls, QStringLiteral("cmdBankName"), QStringLiteral("...")),
      lblBankBranchCode(FramCtrls, QStringLiteral("lblBankBranchCode"), QStringLiteral("كود فرع البنك :")),
      txtBankBranchCode(FramCtrls, QStringLiteral("txtBankBranchCode")),
      lblBankBranch(FramCtrls, QStringLiteral("lblBankBranch"), QStringLiteral("فرع البنك :")),
      DCombBankBranch(FramCtrls, QStringLiteral("DCombBankBranch")),
      Command1(FramCtrls, QStringLiteral("Command1"), QStringLiteral("...")),
      lblBankAccount(FramCtrls, QStringLiteral("lblBankAccount"), QStringLiteral("رقم الحساب:")),
      DCBankAccount(FramCtrls, QStringLiteral("DCBankAccount")),
      cmdAccNo(FramCtrls, QStringLiteral("cmdAccNo"), QStringLiteral("...")),
      lblNotes(FramCtrls, QStringLiteral("lblNotes"), QStringLiteral("ملاحظات :")),
      txtNotes(FramCtrls, QStringLiteral("txtNotes")),
      FlexGrid(FramCtrls, QStringLiteral("FlexGrid")),
      DTPickEarn(FramCtrls, QStringLiteral("DTPickEarn")),
      DCombDepositCode(FramCtrls, QStringLiteral("DCombDepositCode")),
      CmdAddBranch(FramCtrls, QStringLiteral("CmdAddBranch"), QStringLiteral("+")),
      CmdDelBranch(FramCtrls, QStringLiteral("CmdDelBranch"), QStringLiteral("x")),
      CmdUpdate(*this, QStringLiteral("CmdUpdate"), QStringLiteral("تحديث")) {
  SetCaption(QStringLiteral("ايرادات عن طريق البنوك ..."));
  CmdSearch.SetVisible(false);
  CmdAddBranch.SetToolTipText(QStringLiteral("إضافة فرع "));
  CmdDelBranch.SetToolTipText(QStringLiteral("حذف فرع"));
  DTPickEarn.SetCustomFormat(kShownDate);
  // Both floating editors start hidden and appear only from FlexGrid_EnterCell. Their change
  // handlers test Visible(), so hidden editors write nothing into the grid.
  DTPickEarn.SetVisible(false);
  DCombDepositCode.SetVisible(false);
  // The kind's heading, the widest currency's name and an amount of six figures show whole.
  banks::SetUpGrid(FlexGrid,
                   {{"Serial", "م", 585},
                    {"IncomeDate", "التاريخ", 1425},
                    {"Income_Type", "نوع الايرادات", 1050},
                    {"DocCode", "رقم الإيصال / الوديعة", 1875},
                    {"Value", "القيمة", 1095},
                    {"CurrencyType", "نوع العملة", 1200},
                    {"DonatorCode", "كود المتبرع", 945},
                    {"DonatorName", "اسم المتبرع", 2055},
                    {"Notes", "ملاحظات", 2145},
                    {"DetailID", "", 960, true}},
                   350);
  FlexGrid.SetExtendLastCol(true);
  // Amounts show grouped in thousands, as every amount on screen does.
  FlexGrid.SetColFormat(FlexGrid.ColIndex(QStringLiteral("Value")), QStringLiteral("#,##0.00##"));
  // Every column of a line in sight at once.
  Body()->setMinimumWidth(980);
  // The date is chosen on the picker laid over its cell.
  FlexGrid.SetColEditable(FlexGrid.ColIndex(QStringLiteral("IncomeDate")), false);
  FlexGrid.SetColOverlay(FlexGrid.ColIndex(QStringLiteral("IncomeDate")), DTPickEarn);
  FlexGrid.SetColOverlay(FlexGrid.ColIndex(QStringLiteral("DocCode")), DCombDepositCode);
  // The handlers compare this column's cell as text with the codes 0 and 1: 0 lets the deposit
  // list open over DocCode, and choosing 1 empties DocCode.
  FlexGrid.SetColComboList(FlexGrid.ColIndex(QStringLiteral("Income_Type")), ledger::BankIncomeTypeList);

  // The handler takes the key by reference, so whatever KeyFilter returns replaces the key that
  // was pressed.
  for (forms::TextBox* t : {&TxtCode, &txtBankCode, &txtBankBranchCode})
    t->KeyPress += [](int& k) { k = core::KeyFilter(core::kCode, k); };
  CmdUpdate.Click += [this] { CmdUpdate_Click(); };
  CmdAddBranch.Click += [this] { CmdAddBranch_Click(); };
  CmdDelBranch.Click += [this] { CmdDelBranch_Click(); };
  DCBankName.Change += [this] { DCBankName_Change(); };
  DCombBankBranch.Change += [this] { DCombBankBranch_Change(); };
  txtBankCode.KeyUp += [this](int&, int) { txtBankCode_KeyUp(); };
  txtBankBranchCode.KeyUp += [this](int&, int) { txtBankBranchCode_KeyUp(); };
  DTPickEarn.Change += [this] { DTPickEarn_Change(); };
  // Click runs the same handler as Change, so the date already on the picker can be accepted for a
  // line without first moving to another date.
  DTPickEarn.Click += [this] { DTPickEarn_Change(); };
  // The picker is hidden and its line forgotten together; a later FlexGrid_LostFocus then finds no
  // editor whose value it should copy.
  DTPickEarn.LostFocus += [this] {
    DTPickEarn.SetVisible(false);
    pickerRow_ = -1;
  };
  DCombDepositCode.Change += [this] { DCombDepositCode_Change(); };
  DCombDepositCode.Click += [this] { DCombDepositCode_Change(); };
  DCombDepositCode.LostFocus += [this] {
    DCombDepositCode.SetVisible(false);
    depositRow_ = -1;
  };
  // Editing can begin again in the cell that is already current, with no change of row or column,
  // so StartEdit leads to the same handler as RowColChange.
  FlexGrid.RowColChange += [this] { FlexGrid_EnterCell(); };
  FlexGrid.StartEdit += [this](int, int) { FlexGrid_EnterCell(); };
  FlexGrid.AfterEdit += [this](int row, int col) { FlexGrid_AfterEdit(row, col); };
  FlexGrid.LostFocus += [this] { FlexGrid_LostFocus(); };
  // Each button is paired with the screen its click asks for. The number is copied into the
  // handler because this array is gone when the constructor returns, well before a click.
  const std::pair<forms::CommandButton*, int> opens[] = {{&cmdBankName, 1}, {&Command1, 1}, {&cmdAccNo, 2}};
  for (const auto& [button, screen] : opens)
    button->Click += [screen] { core::CheckPermission(3, screen, false); };

  FramCtrls.Arrange(R"(lblCode TxtCode . lblDate DTDate .
                       lblBankCode txtBankCode . lblBankName DCBankName cmdBankName
                       lblBankBranchCode txtBankBranchCode . lblBankBranch DCombBankBranch Command1
                       lblBankAccount DCBankAccount cmdAccNo lblNotes txtNotes:2
                       FlexGrid:6
                       CmdAddBranch CmdDelBranch)");
  Arrange(R"(FramCtrls
             >cmdNew CmdEdit cmdSave CmdUndo CmdDelete cmdExit CmdUpdate
             >CmdFrist CmdPrevious CmdNext CmdLast)");
}

// Only the flags N and E count as editing. With any other text FlexGrid_EnterCell opens no editor,
// and a change of Income_Type leaves DocCode alone.
bool FrmBankIncome::Editing() const {
  const QString s = TxtModFlag.Text();
  return s == QLatin1String("N") || s == QLatin1String("E");
}

// Cells are reached by the column keys given to SetUpGrid, not by position, so reordering the
// columns does not disturb the readers. Row 0 is the heading; lines run from 1 to Rows() - 1.
QString FrmBankIncome::Cell(int row, const char* key) const { return FlexGrid.TextMatrix(row, QString::fromLatin1(key)); }
void FrmBankIncome::SetCell(int row, const char* key, const QString& text) {
  FlexGrid.SetTextMatrix(row, QString::fromLatin1(key), text);
}

// ---- lists ---------------------------------------------------------------------------------

void FrmBankIncome::FillBanks() {
  // The view also carries branches, so one bank can come back on several rows; distinct brings it
  // down to one entry.
  banks::FillList(DCBankName, QStringLiteral("select distinct(Bank_Name) as BankName,Bank_ID from VWBankBranchDetails"),
                  "Bank_ID", "BankName");
}

// The bank's key goes both into the query and to FillListOf. 0 stands for no bank chosen, the same
// meaning CheckFields gives it; FillBankAccounts treats the branch's key alike.
void FrmBankIncome::FillBankBranches(long bank) {
  banks::FillListOf(bank, DCombBankBranch, QStringLiteral("Select * from VWBankBranchDetails where Bank_ID=%1").arg(bank),
                    "BankBranch_ID", "BankBranch_Name");
}

void FrmBankIncome::FillBankAccounts(long branch) {
  banks::FillListOf(branch, DCBankAccount,
                    QStringLiteral("select * from VWBanckAccountNoDetails where BankBranch_ID=%1").arg(branch),
                    "BankBranchAccNoID", "BankBranchAccNo");
}

// A drop-down column's choices from a query, left as they were when the query finds nothing.
static void FillColumn(forms::FlexGrid& grid, const char* colKey, const QString& sql, const char* key, const char* shown) {
  if (core::Conn.State() != ado::adStateOpen) return;
  core::FillGridColumn(grid, grid.ColIndex(QString::fromLatin1(colKey)), sql, QString::fromLatin1(key),
                       QString::fromLatin1(shown), core::Conn);
}

void FrmBankIncome::FillCurrencyColumn() {
  // The cell holds Cur_ID while the list shows Cur_Name: ShowFields writes the id into the cell
  // and Fill_Records stores it as a number.
  FillColumn(FlexGrid, "CurrencyType", QStringLiteral("select * from tblCurrencies"), "Cur_ID", "Cur_Name");
}

void FrmBankIncome::FillDonatorColumn() {
  // In spite of its key, DonatorName holds a Person_ID and not a name. FlexGrid_AfterEdit,
  // CheckFields and Fill_Records all read it as a number.
  FillColumn(FlexGrid, "DonatorName", QStringLiteral("select Person_ID, Person_Name from tblSuppClientDonator where IsDonator=1"), "Person_ID",
             "Person_Name");
}

// The time deposits are kept by the deposits area; without them the list stays empty.
void FrmBankIncome::FillDeposits() {
  banks::FillList(DCombDepositCode, QStringLiteral("select Deposit_ID,Deposit_Code from tblDeposits"), "Deposit_ID",
                  "Deposit_Code");
}

void FrmBankIncome::Form_Load() {
  Resize(1000, 590);
  if (!ConnOpen()) return;
  FillBanks();
  FillDeposits();
  FillCurrencyColumn();
  FillDonatorColumn();
  DataEntryScreen::Form_Load();
  DTDate.SetValue(QDate::currentDate());
  DTPickEarn.SetValue(QDate::currentDate());
  AttachTypeAhead(typeAheads_, DCBankName);
  // A new voucher is begun last, when the lists, the dates and the type-ahead are ready, and only
  // if the permission check for this screen passes.
  if (core::CheckPermission(4, Settings().screenId, false)) cmdNew_Click();
}

void FrmBankIncome::CmdUpdate_Click() {
  if (!ConnOpen()) return;
  // The three keys are read before anything is refilled, because a change of bank runs
  // DCBankName_Change, which clears the branch and the account. They are put back from the top
  // down, since each list is filled for the key chosen above it: a branch can be set only when its
  // bank's branches are loaded.
  const QString bank = QString::number(banks::KeyOf(DCBankName));
  const QString branch = QString::number(banks::KeyOf(DCombBankBranch));
  const QString account = QString::number(banks::KeyOf(DCBankAccount));
  FillBanks();
  DCBankName.SetBoundText(bank);
  FillBankBranches(banks::KeyOf(DCBankName));
  DCombBankBranch.SetBoundText(branch);
  FillBankAccounts(banks::KeyOf(DCombBankBranch));
  DCBankAccount.SetBoundText(account);
}

// ---- bank, branch and account --------------------------------------------------------------

void FrmBankIncome::DCBankName_Change() {
  // The branch and account on screen belong to the former bank, so they are cleared before the new
  // bank's lists are read.
  DCombBankBranch.SetText(QString());
  DCBankAccount.SetText(QString());
  const long bank = banks::KeyOf(DCBankName);
  // While txtBankCode_KeyUp is choosing the bank the code box is left alone; writing the stored
  // code back would replace what the user is still typing.
  if (!typingCode_) txtBankCode.SetText(LookUp(QStringLiteral("select * from tblBank where Bank_ID=%1").arg(bank), "Bank_Code"));
  FillBankBranches(bank);
  FillBankAccounts(banks::KeyOf(DCombBankBranch));
  AttachTypeAhead(typeAheads_, DCombBankBranch);
}

void FrmBankIncome::DCombBankBranch_Change() {
  // The account is dropped first, as it belongs to the former branch. Key 0 means none chosen, and
  // CheckFields refuses to save until another is picked.
  DCBankAccount.SetBoundText(QStringLiteral("0"));
  const long branch = banks::KeyOf(DCombBankBranch);
  if (!typingCode_)
    txtBankBranchCode.SetText(
        LookUp(QStringLiteral("select * from tblBankBranch where BankBranch_ID=%1").arg(branch), "BankBranch_Code"));
  FillBankAccounts(branch);
}

// A typed code chooses its bank at once; the focus moves on only when no longer code could
// still be meant, so that code 12 can be typed beside code 1.
void FrmBankIncome::txtBankCode_KeyUp() {
  const QString code = txtBankCode.Text().trimmed();
  // The flag is up only while the key found is put into the combo, so that the change handlers
  // this sets off know the choice came from a typed code. It must come down again before the user
  // can pick from the list, or the code box would stop following the choice.
  typingCode_ = true;
  const QString key = banks::KeyOfCode(QStringLiteral("tblBank"), "Bank_Code", "Bank_ID", code);
  DCBankName.SetBoundText(key);
  typingCode_ = false;
  if (key != QLatin1String("0") && banks::CodeIsWhole(QStringLiteral("tblBank"), "Bank_Code", code)) DCBankName.SetFocus();
}

void FrmBankIncome::txtBankBranchCode_KeyUp() {
  const QString code = txtBankBranchCode.Text().trimmed();
  // Branch codes are searched within the chosen bank only. The same condition goes to CodeIsWhole,
  // so a longer code at another bank does not hold back the move of the focus.
  const QString ofBank = QStringLiteral("Bank_ID=%1").arg(banks::KeyOf(DCBankName));
  typingCode_ = true;
  const QString key = banks::KeyOfCode(QStringLiteral("tblBankBranch"), "BankBranch_Code", "BankBranch_ID", code, ofBank);
  DCombBankBranch.SetBoundText(key);
  typingCode_ = false;
  if (key != QLatin1String("0") && banks::CodeIsWhole(QStringLiteral("tblBankBranch"), "BankBranch_Code", code, ofBank))
    DCombBankBranch.SetFocus();
}

// ---- lines ---------------------------------------------------------------------------------

void FrmBankIncome::RenumberLines() { core::NumberGridRows(FlexGrid, QStringLiteral("Serial")); }

void FrmBankIncome::CmdAddBranch_Click() {
  // Adds a money line to the grid, not a bank branch. With the heading and one line Rows() is 2;
  // it becomes 3, and the new line is row 2, which is Rows() - 1 below.
  FlexGrid.SetRows(FlexGrid.Rows() + 1);
  RenumberLines();
  // The new line is typed at once, the keyboard in its first cell.
  FlexGrid.EnterLine(FlexGrid.Rows() - 1);
}

void FrmBankIncome::CmdDelBranch_Click() {
  // The editors are put away first because their remembered rows would point at a removed line or
  // at one that has moved up. The line leaves only the grid here; its stored row goes at the next
  // save, when Fill_Records deletes the voucher's lines and writes those still in the grid.
  HideEditors();
  const int row = FlexGrid.Row();
  if (row >= 1 && row < FlexGrid.Rows()) FlexGrid.RemoveItem(row);
  RenumberLines();
}

void FrmBankIncome::HideEditors() {
  DTPickEarn.SetVisible(false);
  DCombDepositCode.SetVisible(false);
  // No grid row is -1, so the row comparisons in FlexGrid_LostFocus fail until an editor is opened
  // again.
  pickerRow_ = depositRow_ = -1;
}

// Puts the fitting editor over the current cell: the picker on IncomeDate, the deposit list on
// DocCode when the kind is 0. The picker is taken down before anything else, so it cannot stay
// over the cell just left, even when the new cell needs no editor.
void FrmBankIncome::FlexGrid_EnterCell() {
  DTPickEarn.SetVisible(false);
  pickerRow_ = -1;
  const int row = FlexGrid.Row();
  if (!Editing() || row < 1 || row >= FlexGrid.Rows()) return;
  const int col = FlexGrid.Col();
  const QString key = FlexGrid.ColKey(col);
  if (key == QLatin1String("IncomeDate")) {
    // The picker takes the cell's date while it is still hidden, so DTPickEarn_Change does not
    // write the same date back into the line.
    if (const QDate d = LineDate(Cell(row, "IncomeDate")); d.isValid()) DTPickEarn.SetValue(d);
    FlexGrid.FloatOverCell(DTPickEarn, row, col);
    // The row is noted before the focus moves: taking the focus off the grid can run
    // FlexGrid_LostFocus, which compares pickerRow_ with the current row.
    pickerRow_ = row;
    DTPickEarn.SetFocus();
  } else if (key == QLatin1String("DocCode")) {
    // Only kind 0 takes its document from the deposit list. For any other value, an empty kind
    // included, the list is put away and the cell is left to the grid's own editing.
    if (Cell(row, "Income_Type") != QLatin1String("0")) {
      DCombDepositCode.SetVisible(false);
      depositRow_ = -1;
      return;
    }
    // The cell holds a Deposit_Code while the list is bound by Deposit_ID, so a code such as 45 is
    // first looked up for its key.
    const QString code = Cell(row, "DocCode").trimmed();
    if (!code.isEmpty()) {
      // A code that is no whole number finds no deposit.
      const auto number = WholeNumber(code);
      DCombDepositCode.SetBoundText(
          number ? LookUp(QStringLiteral("select Deposit_ID from tblDeposits where Deposit_Code=%1").arg(*number), "Deposit_ID")
                 : QStringLiteral("0"));
    }
    FlexGrid.FloatOverCell(DCombDepositCode, row, col);
    depositRow_ = row;
    DCombDepositCode.SetFocus();
  } else if (key == QLatin1String("DonatorName")) {
    // The donors are read again whenever this column is entered, so that one added in the meantime
    // can be chosen.
    FillDonatorColumn();
  }
}

void FrmBankIncome::DTPickEarn_Change() {
  const int row = FlexGrid.Row();
  // Visible() tells a choice made over a cell from a date set by the program: Form_Load and
  // FlexGrid_EnterCell both set the picker while it is hidden.
  if (DTPickEarn.Visible() && row >= 1 && row < FlexGrid.Rows())
    SetCell(row, "IncomeDate", DTPickEarn.Value().toString(kShownDate));
}

void FrmBankIncome::DCombDepositCode_Change() {
  const int row = FlexGrid.Row();
  // The cell receives the text shown, the Deposit_Code, and not the Deposit_ID behind it. That
  // code is what CheckFields compares and Fill_Records stores in Cheq_No.
  if (DCombDepositCode.Visible() && row >= 1 && row < FlexGrid.Rows()) SetCell(row, "DocCode", DCombDepositCode.Text());
}

// Leaving the grid writes only what an editor standing over the current line shows.
void FrmBankIncome::FlexGrid_LostFocus() {
  const int row = FlexGrid.Row();
  if (row < 1 || row >= FlexGrid.Rows()) return;
  // Written year first, unlike the picker's own handler. LineDate reads both, so 2024/03/05 and
  // 05/03/2024 are stored as the same Earn_Date. The row test keeps the date off a line the picker
  // does not stand over.
  if (DTPickEarn.Visible() && pickerRow_ == row) SetCell(row, "IncomeDate", DTPickEarn.Value().toString(kLeftDate));
  // The kind is tested again here, so a line that is no longer of kind 0 does not take a deposit's
  // code.
  if (DCombDepositCode.Visible() && depositRow_ == row && Cell(row, "Income_Type") == QLatin1String("0"))
    SetCell(row, "DocCode", DCombDepositCode.Text());
}

void FrmBankIncome::FlexGrid_AfterEdit(int row, int col) {
  if (row < 1 || row >= FlexGrid.Rows()) return;
  const QString key = FlexGrid.ColKey(col);
  if (key == QLatin1String("Income_Type")) {
    // A number entered under the former kind would name the wrong sort of document, so it is
    // emptied; CheckFields then asks for a new one.
    if (Editing() && Cell(row, "Income_Type") == QLatin1String("1")) SetCell(row, "DocCode", QString());
  } else if (key == QLatin1String("DonatorName")) {
    // DonatorName and DonatorCode describe the same person, and an edit of either fills in the
    // other. Here the chosen Person_ID brings its Person_Code.
    SetCell(row, "DonatorCode",
            LookUp(QStringLiteral("select * from tblSuppClientDonator where Person_ID=%1").arg(dataentry::Val(Cell(row, "DonatorName"))),
                   "Person_Code"));
  } else if (key == QLatin1String("DonatorCode")) {
    // The search is limited to donors, like the column's own list. When the key comes back as 0
    // the cell is not empty, yet CheckFields still refuses it, because it tests for 0 as well as
    // for empty text.
    SetCell(row, "DonatorName",
            QString::number(dataentry::Val(banks::KeyOfCode(QStringLiteral("tblSuppClientDonator"), "Person_Code", "Person_ID",
                                                            Cell(row, "DonatorCode").trimmed(), QStringLiteral("IsDonator=1")))));
  }
}

void FrmBankIncome::StateChanged(const QString& state) {
  const bool browsing = state == QLatin1String("R");
  FlexGrid.SetEditable(browsing ? forms::flexEDNone : forms::flexEDKbdMouse);
  // An editor left open would still write into the grid after it has become read-only, so both are
  // hidden on entering state R.
  if (browsing) HideEditors();
}

// ---- showing a voucher ---------------------------------------------------------------------

void FrmBankIncome::ShowFields() {
  ado::Recordset& rs = FormRecordset();
  // The remembered rows belong to the voucher shown before, so the editors are dropped before its
  // lines are replaced.
  HideEditors();
  TxtID.SetText(rs("Trans_Head_ID").toString());
  TxtCode.SetText(rs("Trans_Code").toString());
  txtNotes.SetText(rs("HeadNotes").toString());
  if (const QDate d = banks::DateOf(rs("Trans_Date").Value()); d.isValid()) DTDate.SetValue(d);
  ado::Recordset lines = core::Conn.Execute(
      QStringLiteral("Select * from tblTransDetailsMoney where Trans_Header_ID=%1").arg(ShownKey()));
  if (lines.Eof()) {
    // A voucher without lines gets the heading and one blank line, ready to be filled when it is
    // edited.
    banks::EmptyRows(FlexGrid, 2);
    return;
  }
  banks::EmptyRows(FlexGrid, 1);
  for (int r = 1; !lines.Eof(); lines.MoveNext(), ++r) {
    // Line r needs r + 1 rows, the heading being row 0: three lines leave Rows() at 4.
    FlexGrid.SetRows(r + 1);
    SetCell(r, "DetailID", lines("Trans_Details_ID").toString());
    const QDate earned = banks::DateOf(lines("Earn_Date").Value());
    SetCell(r, "IncomeDate", earned.isValid() ? earned.toString(kShownDate) : QString());
    SetCell(r, "Income_Type", lines("Bank_Income_Type").toString());
    SetCell(r, "DocCode", lines("Cheq_No").toString());
    const QString donor = lines("Donator_ID").toString();
    SetCell(r, "DonatorName", donor);
    SetCell(r, "DonatorCode",
            LookUp(QStringLiteral("select * from tblSuppClientDonator where Person_ID=%1").arg(dataentry::Val(donor)), "Person_Code"));
    SetCell(r, "Value", lines("Donation_Money").toString());
    SetCell(r, "CurrencyType", lines("Currency_Type_ID").toString());
    SetCell(r, "Notes", lines("Notes").toString());
    // The screen has one bank, branch and account though each line stores them; the last line read
    // decides, which agrees with the others because Fill_Records writes the same three on every
    // line. The order matters: a new bank clears the branch and account, and a new branch clears
    // the account.
    DCBankName.SetBoundText(lines("Bank_ID").toString());
    DCombBankBranch.SetBoundText(lines("Bank_Branch_ID").toString());
    DCBankAccount.SetBoundText(lines("Bank_Account_ID").toString());
  }
}

// ---- saving --------------------------------------------------------------------------------

bool FrmBankIncome::CheckFields() {
  // A text that gives no number is refused at once, which is why *number can be read further down
  // without another test.
  const auto number = WholeNumber(TxtCode.Text());
  if (TxtCode.Text().trimmed().isEmpty() || !number)
    return Refuse(QStringLiteral("عفوا يرجى إدخال رقم الحافظة"), &TxtCode, 0);
  // The choices themselves, not the texts: a name typed without choosing it names nothing.
  if (banks::KeyOf(DCBankName) == 0) return Refuse(QStringLiteral("عفوا يرجى إختيار أسم البنك"), &DCBankName, 0);
  if (banks::KeyOf(DCombBankBranch) == 0) return Refuse(QStringLiteral("عفوا يرجى إختيار فرع البنك"), &DCombBankBranch, 0);
  if (banks::KeyOf(DCBankAccount) == 0) return Refuse(QStringLiteral("عفوا يرجى إختيار رقم الحساب"), &DCBankAccount, 0);
  if (!ConnOpen()) return false;
  try {
    if (VoucherNumberTaken(*number, ShownKey())) return Refuse(kNumberUsed, &TxtCode, 0);
    // Holds the pairs of document code and kind met so far. Code 45 may appear once with kind 0
    // and once with kind 1, while a second line with 45 and 0 is refused.
    std::set<std::pair<long, long>> codes;
    for (int r = 1; r < FlexGrid.Rows(); ++r) {
      // Of the columns the user fills, only Notes may stay empty. A blank line left in the grid
      // therefore stops the save until it is filled or removed.
      for (const char* key : {"IncomeDate", "Income_Type", "DocCode", "DonatorCode", "DonatorName", "Value", "CurrencyType"})
        if (Cell(r, key).trimmed().isEmpty()) return Refuse(kIncomplete, nullptr);
      // What would not be stored as typed is as good as missing.
      if (!LineDate(Cell(r, "IncomeDate")).isValid() || !core::ReadAmount(Cell(r, "Value")) ||
          !WholeNumber(Cell(r, "DocCode")) || dataentry::Val(Cell(r, "DonatorName")) == 0)
        return Refuse(kIncomplete, nullptr);
      // The code can be read without a test, because a line whose DocCode is no whole number was
      // refused just above.
      const long code = *WholeNumber(Cell(r, "DocCode"));
      const int kind = static_cast<int>(dataentry::Val(Cell(r, "Income_Type")));
      // Two lines of one voucher cannot carry the same document of the same kind.
      if (!codes.insert({code, kind}).second) {
        FlexGrid.Select(r, FlexGrid.ColIndex(QStringLiteral("DocCode")));
        return Refuse(kCodeUsed, nullptr);
      }
      if (!CheckLineDocCode(*number, code, kind, r, dataentry::Val(Cell(r, "DetailID")))) return false;
    }
  } catch (const std::exception&) {
    // A query that fails proves nothing about the numbers, so the check counts as not passed.
    return false;
  }
  return true;
}

// Voucher numbers are unique among bank incomes, so the stored lines of the same voucher
// number are the lines of the voucher shown (none for a new one): they are read by its key.
bool FrmBankIncome::CheckLineDocCode(long /*voucher*/, long docCode, int kind, int row, long detailId) {
  if (!ConnOpen()) return false;
  ado::Recordset rs = core::Conn.Execute(QStringLiteral("select count(*) as n from tblTransDetailsMoney where Trans_Header_ID=%1 "
                                                        "AND Cheq_No=%2 AND Bank_Income_Type=%3 AND NOT (Trans_Details_ID=%4)")
                                             .arg(ShownKey())
                                             .arg(docCode)
                                             .arg(kind)
                                             .arg(detailId));
  if (rs.Eof() || rs("n").toString().toLongLong() == 0) return true;
  FlexGrid.Select(row, FlexGrid.ColIndex(QStringLiteral("DocCode")));
  return Refuse(kCodeUsed, nullptr);
}

// The header and its lines in one transaction that holds the write lock from the number's
// test to the commit. The screen takes the new keys only once they are stored: a failed
// write leaves it with the keys it had, so a later save cannot write over another voucher.
bool FrmBankIncome::Fill_Records(bool isNew) {
  if (!ConnOpen()) {
    Say(dataentry::text::SaveFailed);
    return false;
  }
  const long number = WholeNumber(TxtCode.Text()).value_or(0);
  // A new voucher has neither a row of its own to spare in the number test nor old lines to
  // delete; 0 stands for that in both queries.
  const long oldKey = isNew ? 0 : ShownKey();
  long key = oldKey;
  std::vector<long> lineKeys;
  ado::Connection conn = core::Conn;
  ado::Recordset& header = FormRecordset();
  bool headerWritten = false;
  bool saved = false;
  try {
    // The first function is the number test, the second the write. A false result is read below as
    // a number already taken, while a failure arrives as an exception.
    saved = core::SaveNumbered([&] { return VoucherNumberTaken(number, oldKey); }, [&] {
      // Lines are not updated in place: all stored ones go and the grid's are inserted afresh.
      // Removed lines need no bookkeeping this way, but every line gets a new Trans_Details_ID,
      // which is why the keys are collected.
      conn.Execute(QStringLiteral("delete from  tblTransDetailsMoney where Trans_Header_ID=%1").arg(oldKey));
      // The header goes through the screen's own recordset, which then holds it for browsing.
      if (isNew) {
        header.AddNew();
      } else {
        // Find searches forward from the current row, so without the move to the start a voucher
        // lying earlier would be missed. If it is not found at all, the throw leaves the
        // transaction before any field is set on a wrong row.
        header.MoveFirst();
        header.Find(QStringLiteral("Trans_Head_ID=%1").arg(oldKey));
        if (header.Eof()) throw ado::Error(ado::hr::RowNotFound, QStringLiteral("Row cannot be located for updating."));
      }
      // Stored from the parsed number and not from the box, so 007 is saved as 7.
      header("Trans_Code") = vb::Variant(QString::number(number));
      header("Trans_Type") = vb::Variant(static_cast<int>(ledger::BankIncome));
      header("HeadNotes") = TextOrNull(txtNotes.Text());
      header("Dest_ID") = vb::Variant(static_cast<long long>(kMainAdministration));
      header("Trans_Date") = vb::Variant(DTDate.Value());
      header("User_ID") = vb::Variant(static_cast<long long>(dataentry::Val(core::CurrentUserID)));
      header("MoneyType") = vb::Variant(static_cast<int>(ledger::Revenues));
      header("DailyCode") = vb::Variant(vb::Null);
      header.Update();
      headerWritten = true;
      // The key is read only after Update, because a new header has none until the database has
      // stored it. The lines below need it for Trans_Header_ID.
      key = static_cast<long>(header("Trans_Head_ID").toString().toLongLong());
      ado::Recordset lines;
      // No line of this key is left after the delete above, so the recordset opens empty and
      // serves only for adding.
      lines.Open(QStringLiteral("Select * from tblTransDetailsMoney where Trans_Header_ID=%1").arg(key), conn, ado::adOpenKeyset,
                 ado::adLockPessimistic, ado::adCmdText);
      for (int r = 1; r < FlexGrid.Rows(); ++r) {
        lines.AddNew();
        lines("Trans_Header_ID") = vb::Variant(static_cast<long long>(key));
        const auto amount = core::ReadAmount(Cell(r, "Value"));
        lines("Donation_Money") = amount ? vb::Variant(*amount) : vb::Variant(vb::Null);
        lines("Bank_ID") = KeyOrNull(banks::KeyOf(DCBankName));
        lines("Bank_Branch_ID") = KeyOrNull(banks::KeyOf(DCombBankBranch));
        lines("Bank_Account_ID") = KeyOrNull(banks::KeyOf(DCBankAccount));
        const QDate earned = LineDate(Cell(r, "IncomeDate"));
        lines("Earn_Date") = earned.isValid() ? vb::Variant(earned) : vb::Variant(vb::Null);
        lines("Cheq_No") = Cell(r, "DocCode").trimmed().isEmpty()
                               ? vb::Variant(vb::Null)
                               : vb::Variant(QString::number(WholeNumber(Cell(r, "DocCode")).value_or(0)));
        lines("Bank_Income_Type") = NumberOrNull(Cell(r, "Income_Type"));
        lines("Currency_Type_ID") = NumberOrNull(Cell(r, "CurrencyType"));
        lines("Donator_ID") = NumberOrNull(Cell(r, "DonatorName"));
        lines("Notes") = TextOrNull(Cell(r, "Notes"));
        lines("Acc_Type") = vb::Variant(static_cast<int>(ledger::Credit));
        lines("GiverAcc_ID") = vb::Variant(vb::Null);
        lines("ReciverAcc_ID") = vb::Variant(vb::Null);
        lines.Update();
        lineKeys.push_back(static_cast<long>(lines("Trans_Details_ID").toString().toLongLong()));
      }
    }, kNumberUsed);
  } catch (const std::exception&) {
    // Putting the recordset right can fail too, for instance when the connection is lost. It has
    // its own try so that the user is still told the save failed.
    try {
      if (header.EditMode() != ado::adEditNone) header.CancelUpdate();
      // The recordset took the header before the rollback: it is read again so that it
      // holds only what is stored.
      if (headerWritten) header.Requery();
    } catch (const std::exception&) {
    }
    Say(dataentry::text::SaveFailed);
    return false;
  }
  // Another copy stored the number between the check and the write.
  if (!saved) return Refuse(kNumberUsed, &TxtCode, 0);
  TxtID.SetText(QString::number(key));
  // The keys were collected in row order, so row 1 takes lineKeys[0] and row 3 takes lineKeys[2].
  // Without them the next CheckLineDocCode would find each line's new row and take it for a
  // different line with the same code.
  for (int r = 1; r < FlexGrid.Rows(); ++r) SetCell(r, "DetailID", QString::number(lineKeys[r - 1]));
  Say(dataentry::text::Saved);
  return true;
}

void FrmBankIncome::DeleteRecord(long key) {
  core::Conn.Execute(QStringLiteral("Delete from tblTransHeaders where Trans_Head_ID=%1").arg(key));
}

}  // namespace fenvaro::incomes
