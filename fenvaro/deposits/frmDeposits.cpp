/*
 * Runs the data entry screen for bank deposits and the grid of each deposit's periods. The
 * constructor builds the controls and chains the choices of bank, branch and account, so that each
 * choice fills the next list. The grid holds the working copy of the periods: handlers read it
 * into a list, let the period rules change that list, and write it back. For a save, CheckFields
 * must pass first, because WriteFields reads the boxes without testing them again, and WriteRecord
 * then replaces the stored periods with the grid's rows.
 */
#include "frmDeposits.h"

#include <ado/quote.h>

#include "Amounts.h"
#include "BankDocuments.h"
#include "BankLists.h"
#include "LedgerAccounts.h"
#include "LoginState.h"
#include "LookupCombo.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "forms/MsgBox.h"

namespace fenvaro::deposits {

namespace {

// Row colours of the period grid (red in the low byte).
constexpr unsigned kGreen = 0x00FF00, kYellow = 0x00FFFF, kRed = 0x0000FF, kWhite = 0xFFFFFF;
constexpr int kInfo = forms::vbInformation;

// Called while the base class is being constructed, before any control of this screen exists, so
// it must not depend on the screen's members.
dataentry::ScreenSettings settings() {
  dataentry::ScreenSettings s;
  s.screenId = 35;
  s.source = QStringLiteral("select * from tblDeposits");
  s.keyColumn = QStringLiteral("Deposit_ID");
  s.undo = dataentry::UndoVariant::A;
  s.opening = dataentry::Opening::NewIfAllowed;
  s.afterSave = dataentry::AfterSave::Browse;
  s.failure = dataentry::SaveFailure::ErrorBox;
  return s;
}

// The deposit number: a whole number ("007" is 7).
std::optional<long> WholeNumber(const QString& text) {
  // A Currency is scaled by 10000, so the remainder shows any fraction: 7 is 70000 and leaves 0,
  // while 7.5 is 75000 and leaves 5000 and is refused.
  const auto n = core::ReadFilledAmount(text);
  if (!n || n->scaled() % 10000 != 0) return std::nullopt;
  return static_cast<long>(n->scaled() / 10000);
}

}  // namespace

// Members are built in the order the header declares them, whatever the order here. Controls take
// their frame by reference, so a frame must be declared before the controls placed in it.
frmDeposits::frmDeposits()
    : DataEntryScreen(QStringLiteral("frmDeposits"), settings()),
      FrameInfo(*this, QStringLiteral("FrameInfo")),
      lblDepositsCode(FrameInfo, QStringLiteral("lblDepositsCode"), QStringLiteral("رقم الوديعة :")),
      txtDepositsCode(FrameInfo, QStringLiteral("txtDepositsCode")),
      lblDepositorCode(FrameInfo, QStringLiteral("lblDepositorCode"), QStringLiteral("كود المودع :")),
      txtDepositorCode(FrameInfo, QStringLiteral("txtDepositorCode")),
      lblDepositor(FrameInfo, QStringLiteral("lblDepositor"), QStringLiteral("اسم المودع :")),
      DCombDepositor(FrameInfo, QStringLiteral("DCombDepositor")),
      lblDepositValue(FrameInfo, QStringLiteral("lblDepositValue"), QStringLiteral("قيمة الوديعة :")),
      txtDepositValue(FrameInfo, QStringLiteral("txtDepositValue")),
      lblDepositPercentage(FrameInfo, QStringLiteral("lblDepositPercentage"), QStringLiteral("نسبة الفائدة :")),
      txtDepositPercentage(FrameInfo, QStringLiteral("txtDepositPercentage")),
      lblPercent(FrameInfo, QStringLiteral("lblPercent"), QStringLiteral("%")),
      lblDepositReturn(FrameInfo, QStringLiteral("lblDepositReturn"), QStringLiteral("عائدات الوديعة :")),
      txtDepositReturn(FrameInfo, QStringLiteral("txtDepositReturn")),
      FrameDepositReturn(FrameInfo, QStringLiteral("FrameDepositReturn")),
      OptAddToDeposit(FrameDepositReturn, QStringLiteral("OptAddToDeposit"), QStringLiteral("يضاف على الوديعة")),
      OptRuningAcc(FrameDepositReturn, QStringLiteral("OptRuningAcc"), QStringLiteral("للحساب الجارى")),
      lblBankCode(FrameInfo, QStringLiteral("lblBankCode"), QStringLiteral("كود البنك :")),
      txtBankCode(FrameInfo, QStringLiteral("txtBankCode")),
      lblBankName(FrameInfo, QStringLiteral("lblBankName"), QStringLiteral("إسم البنك:")),
      DCBankName(FrameInfo, QStringLiteral("DCBankName")),
      lblBankBranchCode(FrameInfo, QStringLiteral("lblBankBranchCode"), QStringLiteral("كود فرع البنك :")),
      txtBankBranchCode(FrameInfo, QStringLiteral("txtBankBranchCode")),
      lblBankBranch(FrameInfo, QStringLiteral("lblBankBranch"), QStringLiteral("فرع البنك :")),
      DCombBankBranch(FrameInfo, QStringLiteral("DCombBankBranch")),
      lblBankAccount(FrameInfo, QStringLiteral("lblBankAccount"), QStringLiteral("رقم الحساب :")),
      DCBankAccount(FrameInfo, QStringLiteral("DCBankAccount")),
      lblStart(FrameInfo, QStringLiteral("lblStart"), QStringLiteral("تاريخ بداية الوديعة :")),
      DTStart(FrameInfo, QStringLiteral("DTStart")),
      lblEnd(FrameInfo, QStringLiteral("lblEnd"), QStringLiteral("تاريخ نهاية الوديعة :")),
      DTEnd(FrameInfo, QStringLiteral("DTEnd")),
      cmdApply(FrameInfo, QStringLiteral("cmdApply"), QStringLiteral("تطبيق")),
      CmdDelBranch(FrameInfo, QStringLiteral("CmdDelBranch"), QStringLiteral("x")),
      FlexGrid(FrameInfo, QStringLiteral("FlexGrid")),
      ChkDepositProperties(FrameInfo, QStringLiteral("ChkDepositProperties"), QStringLiteral("خصائص الوديعة")),
      FrameDeposit(FrameInfo, QStringLiteral("FrameDeposit")),
      OptRenewDeposit(FrameDeposit, QStringLiteral("OptRenewDeposit"), QStringLiteral("تجديد الوديعة")),
      OptEndDeposit(FrameDeposit, QStringLiteral("OptEndDeposit"), QStringLiteral("كسر الوديعة")),
      FrameEndDeposit(FrameInfo, QStringLiteral("FrameEndDeposit")),
      DTPickCloseDeposit(FrameEndDeposit, QStringLiteral("DTPickCloseDeposit")),
      lblLegendStart(FrameInfo, QStringLiteral("lblLegendStart"), QStringLiteral("بداية الوديعة")),
      lblLegendRenew(FrameInfo, QStringLiteral("lblLegendRenew"), QStringLiteral("تجديد الوديعة")),
      lblLegendBreak(FrameInfo, QStringLiteral("lblLegendBreak"), QStringLiteral("كسر الوديعة")),
      CmdUpdate(*this, QStringLiteral("CmdUpdate"), QStringLiteral("تحديث")) {
  SetCaption(QStringLiteral("بيانات الودائع"));
  CmdSearch.SetVisible(false);
  FrameEndDeposit.SetCaption(QStringLiteral("تاريخ كسر الوديعة : "));
  FrameEndDeposit.SetVisible(false);
  // Renewing and breaking stay out of reach until ChkDepositProperties is ticked; its Click
  // handler switches this frame on and off.
  FrameDeposit.SetEnabled(false);
  // The pickers show dates in the same format that ShowFields uses for the grid's text.
  for (forms::DTPicker* d : {&DTStart, &DTEnd, &DTPickCloseDeposit}) d->SetCustomFormat(kDateShown);
  for (forms::TextBox* box : {&txtDepositsCode, &txtDepositorCode, &txtBankCode, &txtBankBranchCode})
    core::FilterInput(*box, core::kCode);
  for (forms::TextBox* box : {&txtDepositValue, &txtDepositReturn}) core::AmountBox(*box);
  core::RateBox(txtDepositPercentage);

  // Row 0 holds the headings and column 0 the serial number. One body row exists from the start,
  // and SetGridPeriods never goes below it.
  FlexGrid.SetCols(4);
  FlexGrid.SetRows(2);
  FlexGrid.SetFixedRows(1);
  FlexGrid.SetFixedCols(1);
  const char* keys[] = {"Serial", "DepositStartDate", "DepositEndDate", "DepositStatus"};
  const QString heads[] = {QStringLiteral("م"), QStringLiteral("تاريخ بداية الوديعة"), QStringLiteral("تاريخ نهاية الوديعة"),
                           QStringLiteral("حالة الوديعة")};
  const int widths[] = {43, 171, 173, 64};
  for (int c = 0; c < 4; ++c) {
    // GridPeriods and SetGridPeriods reach the date and status columns by these keys, so a key
    // renamed here must be renamed there too.
    FlexGrid.SetColKey(c, QString::fromLatin1(keys[c]));
    FlexGrid.SetTextMatrix(0, c, heads[c]);
    FlexGrid.SetColWidth(c, widths[c]);
  }
  FlexGrid.SetEditable(forms::flexEDNone);
  lblLegendStart.SetBackColor(kGreen);
  lblLegendRenew.SetBackColor(kYellow);
  lblLegendBreak.SetBackColor(kRed);

  DCombDepositor.Change += [this] {
    // The code is emptied first, so that a choice with no key leaves no code of the donor chosen
    // before.
    txtDepositorCode.SetText(QString());
    if (const long person = banks::KeyOf(DCombDepositor); person != 0)
      txtDepositorCode.SetText(banks::LookUp(
          QStringLiteral("Select Person_Code from tblSuppClientDonator where Person_ID=%1").arg(person), "Person_Code"));
  };
  txtDepositorCode.KeyUp += [this](int&, int) {
    const QString code = txtDepositorCode.Text().trimmed();
    // The donor is looked up under the same IsDonator=1 condition that fills the list, so a key
    // found here belongs to that list. An empty code clears the choice without a query.
    DCombDepositor.SetBoundText(code.isEmpty() ? QString()
                                               : banks::LookUp(QStringLiteral("select Person_ID from tblSuppClientDonator "
                                                                              "where IsDonator=1 and Person_Code=") +
                                                                   ado::sqlText(code),
                                                               "Person_ID"));
    // Put back last, because the combo's Change handler empties this box: a half-typed code that
    // matches no donor would otherwise vanish under the user's fingers.
    txtDepositorCode.SetText(code);
  };
  // Changing the bank drops the branch and the account, which belonged to the former bank, and
  // refills the branch list. With no bank chosen, the key 0 goes into the query and the bank code
  // box is left as it stands.
  DCBankName.Change += [this] {
    const long bank = banks::KeyOf(DCBankName);
    DCombBankBranch.SetText(QString());
    banks::FillList(DCombBankBranch, QStringLiteral("Select * from VWBankBranchDetails where Bank_ID=%1").arg(bank),
                    "BankBranch_ID", "BankBranch_Name");
    DCBankAccount.Clear();
    if (bank != 0)
      txtBankCode.SetText(
          banks::LookUp(QStringLiteral("select Bank_Code from tblBank where Bank_ID=%1").arg(bank), "Bank_Code"));
  };
  // The same chain one step down: the branch decides which accounts are listed, and the former
  // account is cleared so that it cannot stay beside another branch.
  DCombBankBranch.Change += [this] {
    const long branch = banks::KeyOf(DCombBankBranch);
    DCBankAccount.SetText(QString());
    banks::FillList(DCBankAccount, QStringLiteral("select * from VWBanckAccountNoDetails where BankBranch_ID=%1").arg(branch),
                    "BankBranchAccNoID", "BankBranchAccNo");
    if (branch != 0)
      txtBankBranchCode.SetText(banks::LookUp(
          QStringLiteral("select BankBranch_Code from tblBankBranch where BankBranch_ID=%1").arg(branch), "BankBranch_Code"));
  };
  txtBankCode.KeyUp += [this](int&, int) {
    const QString code = txtBankCode.Text().trimmed();
    const QString key = banks::KeyOfCode(QStringLiteral("tblBank"), "Bank_Code", "Bank_ID", code);
    DCBankName.SetBoundText(key);
    txtBankCode.SetText(code);
    // A key of "0" means that no bank was found. The keyboard moves on to the list only when
    // CodeIsWhole also agrees; otherwise the user goes on typing in the code box.
    if (key != QStringLiteral("0") && banks::CodeIsWhole(QStringLiteral("tblBank"), "Bank_Code", code)) DCBankName.SetFocus();
  };
  txtBankBranchCode.KeyUp += [this](int&, int) {
    const QString code = txtBankBranchCode.Text().trimmed();
    // The code is looked up within the chosen bank, so a branch of another bank with the same code
    // is not picked. With no bank chosen the condition is Bank_ID=0.
    const QString within = QStringLiteral("Bank_ID=%1").arg(banks::KeyOf(DCBankName));
    const QString key = banks::KeyOfCode(QStringLiteral("tblBankBranch"), "BankBranch_Code", "BankBranch_ID", code, within);
    DCombBankBranch.SetBoundText(key);
    txtBankBranchCode.SetText(code);
    if (key != QStringLiteral("0")) DCombBankBranch.SetFocus();
  };
  ChkDepositProperties.Click += [this] { ChkDepositProperties_Click(); };
  OptRenewDeposit.Click += [this] { OptRenewDeposit_Click(); };
  OptEndDeposit.Click += [this] { OptEndDeposit_Click(); };
  cmdApply.Click += [this] { cmdApply_Click(); };
  CmdDelBranch.Click += [this] { CmdDelBranch_Click(); };
  // A date typed digit by digit passes through dates before the start: the warning waits
  // until the user leaves the box, or comes at once for a date chosen on the calendar.
  DTEnd.Change += [this] {
    if (DTEnd.HasFocus()) endTyped_ = true;
    else DTEnd_Change();
  };
  DTEnd.LostFocus += [this] {
    if (!endTyped_) return;
    // Cleared before the check, so that one typed change brings one warning even if the message
    // box itself moves the focus.
    endTyped_ = false;
    // A refused date is typed again where it stands: the keyboard goes back to its box.
    if (!DTEnd_Change()) DTEnd.SetFocus();
  };
  CmdUpdate.Click += [this] { CmdUpdate_Click(); };

  // The words in these layout strings are the names given to the controls in the initialiser list,
  // so renaming a control means changing both places.
  FrameDepositReturn.Arrange("OptAddToDeposit OptRuningAcc");
  FrameDeposit.Arrange("OptRenewDeposit OptEndDeposit");
  FrameEndDeposit.Arrange("DTPickCloseDeposit");
  FrameInfo.Arrange(
      "lblDepositsCode txtDepositsCode\n"
      "lblDepositorCode txtDepositorCode lblDepositor DCombDepositor\n"
      "lblDepositValue txtDepositValue lblDepositPercentage txtDepositPercentage lblPercent\n"
      "lblDepositReturn txtDepositReturn FrameDepositReturn\n"
      "lblBankCode txtBankCode lblBankName DCBankName\n"
      "lblBankBranchCode txtBankBranchCode lblBankBranch DCombBankBranch\n"
      "lblBankAccount DCBankAccount\n"
      "lblStart DTStart lblEnd DTEnd cmdApply CmdDelBranch\n"
      "FlexGrid:6\n"
      "ChkDepositProperties FrameDeposit FrameEndDeposit\n"
      "lblLegendStart lblLegendRenew lblLegendBreak");
  ArrangeScreen(QStringLiteral("FrameInfo"), QStringLiteral("CmdUpdate"));
  TabOrder({&txtDepositsCode, &txtDepositorCode, &DCombDepositor, &txtDepositValue, &txtDepositPercentage,
            &txtDepositReturn, &OptAddToDeposit, &OptRuningAcc, &txtBankCode, &DCBankName, &txtBankBranchCode,
            &DCombBankBranch, &DCBankAccount, &DTStart, &DTEnd, &cmdApply});
}

// The lists are read again whenever the screen is activated, so donors and banks added meanwhile
// can be picked.
void frmDeposits::Form_Activate() { CmdUpdate_Click(); }

void frmDeposits::CmdUpdate_Click() {
  // The four keys are taken before any list is refilled, because the refilling and the Change
  // handlers can clear the current choices.
  const QString person = DCombDepositor.BoundText(), bank = DCBankName.BoundText();
  const QString branch = DCombBankBranch.BoundText(), account = DCBankAccount.BoundText();
  // The donors' keys and names, and each one's code beside the name: two donors of one name
  // are told apart before one is picked.
  core::FillDataCombo(DCombDepositor,
                      QStringLiteral("select Person_ID,Person_Name,Person_Code from tblSuppClientDonator where IsDonator=1"),
                      false);
  banks::FillList(DCBankName, QStringLiteral("select distinct(Bank_Name) as BankName,Bank_ID from VWBankBranchDetails"),
                  "Bank_ID", "BankName");
  // The order matters from here on: setting the bank fills the branch list, and setting the branch
  // fills the account list. A key set before its list is filled would be cleared by the handler
  // above it. Empty keys are skipped, so nothing is chosen where nothing was.
  if (!person.isEmpty()) DCombDepositor.SetBoundText(person);
  if (!bank.isEmpty()) DCBankName.SetBoundText(bank);
  if (!branch.isEmpty()) DCombBankBranch.SetBoundText(branch);
  if (!account.isEmpty()) DCBankAccount.SetBoundText(account);
}

// ---- the period grid -------------------------------------------------------------------

Periods frmDeposits::GridPeriods() const {
  // Each body row becomes a period, blank ones too: an empty grid gives one period of empty texts,
  // not an empty list. The tests for a size of 1 in CheckFields and CmdDelBranch_Click count on
  // this.
  Periods periods;
  for (int r = 1; r < FlexGrid.Rows(); ++r)
    periods.push_back({FlexGrid.TextMatrix(r, QStringLiteral("DepositStartDate")),
                       FlexGrid.TextMatrix(r, QStringLiteral("DepositEndDate")),
                       FlexGrid.TextMatrix(r, QStringLiteral("DepositStatus")).trimmed()});
  return periods;
}

void frmDeposits::SetGridPeriods(const Periods& periods) {
  const int before = FlexGrid.Rows();
  // One row for the headings and at least one for the body: three periods make four rows, and an
  // empty list still makes two.
  FlexGrid.SetRows(1 + static_cast<int>(std::max<std::size_t>(periods.size(), 1)));
  // Only rows added by this call are painted white; rows that were already there keep their
  // colour. A caller that reuses a row for something else has to paint it.
  for (int r = before; r < FlexGrid.Rows(); ++r) FlexGrid.SetCellBackColor(r, 1, r, 3, kWhite);
  for (int r = 1; r < FlexGrid.Rows(); ++r) {
    // Where the list has no period for a row, the row is filled with empty texts, which wipes what
    // it showed before.
    const Period p = r - 1 < static_cast<int>(periods.size()) ? periods[r - 1] : Period{};
    FlexGrid.SetTextMatrix(r, QStringLiteral("DepositStartDate"), p.start);
    FlexGrid.SetTextMatrix(r, QStringLiteral("DepositEndDate"), p.end);
    FlexGrid.SetTextMatrix(r, QStringLiteral("DepositStatus"), p.status);
  }
  RenumberPeriods();
}

void frmDeposits::RenumberPeriods() {
  for (int r = 1; r < FlexGrid.Rows(); ++r) FlexGrid.SetTextMatrix(r, 0, QString::number(r));
}

// An empty status is a first period (green), "0" a renewal (yellow) and "1" a break or an expired
// period (red), as in the legend below the grid. Any other status leaves the colour alone. Column
// 0 is not painted.
void frmDeposits::PaintRow(int row, const QString& status) {
  if (status.isEmpty())
    FlexGrid.SetCellBackColor(row, 1, row, 3, kGreen);
  else if (status == QStringLiteral("0"))
    FlexGrid.SetCellBackColor(row, 1, row, 3, kYellow);
  else if (status == QStringLiteral("1"))
    FlexGrid.SetCellBackColor(row, 1, row, 3, kRed);
}

void frmDeposits::MarkExpiredPeriod() {
  Periods periods = GridPeriods();
  // The qualified name is needed: without it the call would find this method, which hides the free
  // function of the same name. The free function changes the list and returns false when there was
  // nothing to mark, and then the grid is not touched.
  if (!deposits::MarkExpiredPeriod(periods, QDate::currentDate())) return;
  SetGridPeriods(periods);
  // The period marked is the last one, the deposit's current period, so its row gets the colour of
  // status "1".
  PaintRow(FlexGrid.Rows() - 1, QStringLiteral("1"));
}

// Ends a renewal or a break in either state of the box. Changing a ticked box to 0 raises Click,
// which does the clearing; a box already at 0 raises none, so the handler is called directly.
void frmDeposits::UntickProperties() {
  if (ChkDepositProperties.Value() != 0)
    ChkDepositProperties.SetValue(0);
  else
    ChkDepositProperties_Click();
}

void frmDeposits::ChkDepositProperties_Click() {
  if (ChkDepositProperties.Value() == 0) {
    OptRenewDeposit.SetValue(false);
    OptEndDeposit.SetValue(false);
    FrameEndDeposit.SetVisible(false);
    FrameDeposit.SetEnabled(false);
  } else {
    FrameDeposit.SetEnabled(true);
  }
}

void frmDeposits::OptRenewDeposit_Click() {
  // ChkDepositProperties_Click also sets this option to off, and that must not start a renewal.
  if (!OptRenewDeposit.Value()) return;
  FrameEndDeposit.SetVisible(false);
  Periods periods = GridPeriods();
  // An empty text means that the renewal is allowed. A refusal, like a "no" to the question below,
  // unticks the properties and leaves the grid as it was.
  if (const QString refusal = RenewalRefusal(periods, QDate::currentDate()); !refusal.isEmpty()) {
    Say(refusal, kInfo);
    UntickProperties();
    return;
  }
  if (forms::MsgBox(QStringLiteral("هل تريد تجديد مدة الوديعة؟"),
                    forms::vbYesNo | forms::vbQuestion | forms::vbMsgBoxRtlReading | forms::vbMsgBoxRight) != forms::vbYes) {
    UntickProperties();
    return;
  }
  // This only makes room for the new period. Its dates are filled in by cmdApply_Click once the
  // user has chosen them, and CheckFields removes a period left incomplete.
  PrepareBlankPeriod(periods);
  SetGridPeriods(periods);
  Say(QStringLiteral("قم بإختيار تاريخ بداية و نهاية الوديعة الذى تريده ثم اختر تطبيق"), kInfo);
}

void frmDeposits::OptEndDeposit_Click() {
  if (!OptEndDeposit.Value()) return;
  Periods periods = GridPeriods();
  if (const QString refusal = BreakRefusal(periods); !refusal.isEmpty()) {
    // One refusal is shown as a warning and the others as information; it is recognised by
    // comparing its text with the constant.
    Say(refusal, refusal == kBreakBeforeRenew ? forms::vbExclamation : kInfo);
    UntickProperties();
    return;
  }
  PrepareBlankPeriod(periods);
  SetGridPeriods(periods);
  // The visible frame is also a state: cmdApply_Click reads it to know that a break date is being
  // given. It stays visible until the properties are unticked, a renewal is chosen or CheckFields
  // passes.
  FrameEndDeposit.SetVisible(true);
}

void frmDeposits::cmdApply_Click() {
  Periods periods = GridPeriods();
  // With neither option set the choice is None, as when the dates of a new deposit are applied.
  const PeriodChoice choice = OptRenewDeposit.Value() ? PeriodChoice::Renew
                              : OptEndDeposit.Value() ? PeriodChoice::Break
                                                      : PeriodChoice::None;
  // A period of the deposit runs from one day to a later one (a break alone closes on a day).
  if (!FrameEndDeposit.Visible() && DTStart.Value().isValid() && DTEnd.Value().isValid() &&
      DTEnd.Value() <= DTStart.Value()) {
    // This is stricter than DTEnd_Change, which lets equal dates through: a period from 1 March to
    // 1 March raises no warning there but is refused here. While the break frame is visible the
    // test is skipped.
    Say(kPeriodOfOneDay, forms::vbExclamation);
    DTEnd.SetFocus();
    return;
  }
  ApplyPeriod(periods, choice, DTStart.Value(), DTEnd.Value(), DTPickCloseDeposit.Value(), FrameEndDeposit.Visible());
  SetGridPeriods(periods);
  // A renewal is complete once applied, so its options are cleared. After a break they stay set,
  // and the break date can be changed and applied again.
  if (choice == PeriodChoice::Renew) UntickProperties();
}

void frmDeposits::CmdDelBranch_Click() {
  Periods periods = GridPeriods();
  // Counted before the removal, because afterwards the grid shows one blank row even when no
  // period is left.
  const bool only = periods.size() == 1;
  const int row = FlexGrid.Row();
  // Row 0 is the heading and has no period. Grid rows count from 1 and the list from 0, so grid
  // row 3 is periods[2].
  if (row < 1) return;
  RemovePeriod(periods, row - 1);
  SetGridPeriods(periods);
  if (only)
    FlexGrid.SetCellBackColor(1, 1, 1, 3, kWhite);
  else
    MarkExpiredPeriod();
}

bool frmDeposits::DTEnd_Change() {
  if (DTStart.Value() <= DTEnd.Value()) return true;
  Say(QStringLiteral("عفوا لا يجوز ادخال قيمة تاريخ نهاية الوديعة أقل من قيمة تاريخ بداية الوديعة"),
      forms::vbExclamation);
  return false;
}

// ---- the record ------------------------------------------------------------------------

void frmDeposits::NewRecordDefaults() {
  SetGridPeriods({});
  // The row may still carry the colour of the deposit shown before, since SetGridPeriods whitens
  // only the rows it adds.
  FlexGrid.SetCellBackColor(1, 1, 1, 3, kWhite);
}

void frmDeposits::StateChanged(const QString& state) {
  // A deposit not yet saved has nothing to renew or break, so its properties are closed. States
  // other than these two leave the box as it was.
  if (state == QStringLiteral("N")) ChkDepositProperties.SetEnabled(false);
  if (state == QStringLiteral("E")) ChkDepositProperties.SetEnabled(true);
}

void frmDeposits::ShowFields() {
  ado::Recordset& rs = FormRecordset();
  TxtID.SetText(rs("Deposit_ID").toString());
  txtDepositsCode.SetText(rs("Deposit_Code").toString());
  // Choosing the donor by key also fills the code box, through the combo's Change handler; the
  // bank and branch codes further down are filled the same way.
  DCombDepositor.SetBoundText(rs("Deposit_Person_ID").toString());
  // Amounts are shown grouped in thousands with two decimals; the rate as stored.
  auto amount = [&](const char* column, bool grouped) {
    const vb::Variant v = rs(QString::fromLatin1(column)).Value();
    // A null column is shown as a blank box, not as 0.
    if (v.isNull()) return QString();
    return grouped ? core::GroupedAmount(v.toCurrency(), 2) : v.toCurrency().toString();
  };
  txtDepositValue.SetText(amount("Deposit_Value", true));
  txtDepositPercentage.SetText(amount("Deposit_Percentage", false));
  txtDepositReturn.SetText(amount("Deposit_Returns", true));
  const vb::Variant type = rs("Deposit_Returns_Type").Value();
  // 0 stands for the running account. A null or any other value selects the addition to the
  // deposit, which WriteFields stores as 1.
  if (!type.isNull() && type.toLongLong() == 0)
    OptRuningAcc.SetValue(true);
  else
    OptAddToDeposit.SetValue(true);
  // Bank, branch, account, in that order: each choice fills the list in which the next key is
  // looked up.
  DCBankName.SetBoundText(rs("Deposit_Bank_ID").toString());
  DCombBankBranch.SetBoundText(rs("Deposit_Bank_Branch_ID").toString());
  DCBankAccount.SetBoundText(rs("Deposit_Bank_Acc_ID").toString());

  // The periods in the order they were entered: the last is the current one.
  ado::Recordset p = core::Conn.Execute(
      QStringLiteral("select * from tblDepositsTime where Deposit_ID=%1 order by DepositTime_ID").arg(ShownKey()));
  Periods periods;
  for (; !p.Eof(); p.MoveNext()) {
    const QDate start = banks::DateOf(p("Deposit_Start_Date").Value());
    const QDate end = banks::DateOf(p("Deposit_End_Date").Value());
    periods.push_back({start.toString(kDateShown), end.toString(kDateShown), p("Deposit_Status").toString()});
    // Each round overwrites the pickers, so after the loop they hold the dates of the last period,
    // the current one.
    DTStart.SetValue(start);
    DTEnd.SetValue(end);
  }
  SetGridPeriods(periods);
  // The rows must exist before they are painted, so this follows SetGridPeriods. Row r shows
  // periods[r - 1].
  for (int r = 1; r <= static_cast<int>(periods.size()); ++r) PaintRow(r, periods[r - 1].status);
  // Comes last so that the red of an expired period covers the colour of its stored status. Only
  // the grid changes here; the table gets the new status when the deposit is next saved.
  MarkExpiredPeriod();
}

// Stops at the first fault, with its message and the keyboard in the box concerned. WriteFields
// dereferences the number and the three amounts unchecked, so a check dropped here would break the
// save there.
bool frmDeposits::CheckFields() {
  if (txtDepositsCode.Text().trimmed().isEmpty()) return Refuse(QStringLiteral("يرجى ادخال رقم الوديعة"), &txtDepositsCode);
  if (!WholeNumber(txtDepositsCode.Text())) {
    txtDepositsCode.SetText(QString());
    return Refuse(QStringLiteral("يرجى ادخال رقم الوديعة بقيمة عددية"), &txtDepositsCode);
  }
  if (banks::KeyOf(DCombDepositor) == 0) return Refuse(QStringLiteral("يرجى اختيار اسم المودع"), &DCombDepositor);
  struct Box {
    forms::TextBox* box;
    const char* empty;
    const char* notNumber;
  };
  const Box boxes[] = {
      {&txtDepositValue, "يرجى ادخال قيمة الوديعة", "يرجى ادخال قيمة الوديعة بقيمة عددية"},
      {&txtDepositPercentage, "يرجى ادخال نسبة الفائدة على الوديعة", "يرجى ادخال نسبة الفائدة على الوديعة بقيمة عددية"},
      {&txtDepositReturn, "يرجى ادخال قيمة عائد الوديعة", "يرجى ادخال قيمة عائد الوديعة بقيمة عددية"},
  };
  for (const Box& b : boxes) {
    if (b.box->Text().trimmed().isEmpty()) return Refuse(QString::fromUtf8(b.empty), b.box);
    // A value, rate or return below nothing is no deposit's.
    if (const auto amount = core::ReadFilledAmount(b.box->Text()); !amount || *amount < vb::Currency()) {
      b.box->SetText(QString());
      return Refuse(QString::fromUtf8(b.notNumber), b.box);
    }
  }
  if (!OptRuningAcc.Value() && !OptAddToDeposit.Value())
    return Refuse(QStringLiteral("يرجى اختيار نوع عائد الوديعة"), &OptRuningAcc);
  if (banks::KeyOf(DCBankName) == 0) return Refuse(QStringLiteral("يرجى اختيار اسم البنك"), &DCBankName);
  if (banks::KeyOf(DCombBankBranch) == 0) return Refuse(QStringLiteral("يرجى اختيار اسم فرع البنك"), &DCombBankBranch);
  if (banks::KeyOf(DCBankAccount) == 0) return Refuse(QStringLiteral("يرجى اختيار رقم حساب البنك"), &DCBankAccount);
  Periods periods = GridPeriods();
  // Missing dates are refused only when there is a single period. With more, an incomplete one,
  // such as a renewal chosen but never applied, is simply dropped below.
  if (periods.size() == 1 && periods[0].start.trimmed().isEmpty())
    return Refuse(QStringLiteral("يرجى ادخال تاريخ بداية الوديعة"));
  if (periods.size() == 1 && periods[0].end.trimmed().isEmpty())
    return Refuse(QStringLiteral("يرجى ادخال تاريخ نهاية الوديعة"));
  RemoveIncompletePeriods(periods);
  // The shortened list goes back to the grid because WriteRecord reads the periods from there.
  SetGridPeriods(periods);
  if (const QString refusal = BreakDateRefusal(periods); !refusal.isEmpty()) return Refuse(refusal);
  FrameEndDeposit.SetVisible(false);
  return true;
}

void frmDeposits::WriteFields() {
  ado::Recordset& rs = FormRecordset();
  rs("Deposit_Code") = vb::Variant(*WholeNumber(txtDepositsCode.Text()));
  rs("Deposit_Person_ID") = vb::Variant(banks::KeyOf(DCombDepositor));
  rs("Deposit_Value") = vb::Variant(*core::ReadFilledAmount(txtDepositValue.Text()));
  rs("Deposit_Percentage") = vb::Variant(*core::ReadFilledAmount(txtDepositPercentage.Text()));
  rs("Deposit_Returns") = vb::Variant(*core::ReadFilledAmount(txtDepositReturn.Text()));
  // The same coding that ShowFields reads back: 0 for the running account, 1 for the addition to
  // the deposit.
  rs("Deposit_Returns_Type") = vb::Variant(OptRuningAcc.Value() ? 0 : 1);
  rs("Deposit_Bank_ID") = vb::Variant(banks::KeyOf(DCBankName));
  rs("Deposit_Bank_Branch_ID") = vb::Variant(banks::KeyOf(DCombBankBranch));
  rs("Deposit_Bank_Acc_ID") = vb::Variant(banks::KeyOf(DCBankAccount));
  rs("User_ID") = vb::Variant(core::CurrentUserID.toLong());
}

// The deposit, its account and its periods in the save's one transaction: an account that
// cannot be written, or a period date that cannot be read, leaves nothing of the save.
void frmDeposits::WriteRecord(bool isNew) {
  // The stored periods are deleted and all of the grid's rows inserted again, so periods removed
  // or changed on the screen need no tracking of their own.
  core::Conn.Execute(QStringLiteral("delete from  tblDepositsTime where Deposit_ID=%1").arg(ShownKey()));
  DataEntryScreen::WriteRecord(isNew);
  // The key is read after the base class has written the record; the ledger account and the period
  // rows below both depend on it.
  const long key = FormRecordset()("Deposit_ID").toString().toLong();
  TxtID.SetText(QString::number(key));
  ledger::EnsureLedgerAccount(QStringLiteral("tblDeposits/%1").arg(key),
                              txtDepositsCode.Text().trimmed() + DCBankName.Text().trimmed(), kDepositsParent, 4);
  ado::Recordset p;
  // This recordset serves to add rows, not to read them. They are added from the top of the grid
  // down, the order that ShowFields restores by sorting on DepositTime_ID.
  p.Open(QStringLiteral("select * from tblDepositsTime where Deposit_ID=0"), core::Conn, ado::adOpenKeyset,
         ado::adLockPessimistic, ado::adCmdText);
  for (const Period& period : GridPeriods()) {
    const QDate start = PeriodDate(period.start), end = PeriodDate(period.end);
    if (!start.isValid() || !end.isValid())
      throw ado::Error(ado::hr::CantConvertValue, QStringLiteral("Type mismatch: a period date cannot be read"));
    p.AddNew();
    p("Deposit_ID") = vb::Variant(key);
    p("Deposit_Start_Date") = vb::Variant(start);
    p("Deposit_End_Date") = vb::Variant(end);
    // An empty status is stored as Null and not as 0, since 0 would turn a first period into a
    // renewal when the deposit is shown again.
    p("Deposit_Status") = period.status.isEmpty() ? vb::Variant(vb::Null) : vb::Variant(period.status.toLong());
    p.Update();
  }
}

// The deposit goes with its periods and every account that points to it.
void frmDeposits::DeleteOwnedRows(long key) {
  core::Conn.Execute(QStringLiteral("delete from tblDepositsTime where Deposit_ID=%1").arg(key));
  // The text must match the one WriteRecord gives to EnsureLedgerAccount: for deposit 12 it is
  // 'tblDeposits/12'. The whole text is compared, so deleting deposit 1 leaves the account of
  // deposit 12 alone.
  core::Conn.Execute(QStringLiteral("delete from tblAccounts where RltedTblID='tblDeposits/%1'").arg(key));
}

}  // namespace fenvaro::deposits
