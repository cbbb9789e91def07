/*
 * Builds two report parameter screens and turns what the user enters into the text of an SQL
 * condition. Each constructor lays out the controls, ties a pair of option buttons to the details
 * frame and links the bank, branch and account lists. A click on the show button runs BuildFilter,
 * which reads the controls afresh, and HandOver takes the result with a callback that picks the
 * report. The detail boxes count only while the select option is on; the period counts under both
 * options. Both screens share the bank queries and the bank rows of the layout, so a change there
 * reaches both.
 */
#include "DepositReportScreens.h"

#include "ChequeReportScreens.h"
#include "ModFormUtils.h"

namespace fenvaro::reportforms {

using reports::FilterStyle;
using reports::FilterText;

namespace {

// BuildFilter matches the depositor by the name shown in the list and not by Person_ID, so the
// name column read here has to agree with the Person_Name the report is filtered on.
const QString kDepositors = QStringLiteral("select Person_ID,Person_Name from tblSuppClientDonator where IsDonator=1");
const QString kBanksDepositReportScreens = QStringLiteral("select Bank_ID,Bank_Name from tblBank");
// The cash-donation pound (12) is the pound: it is no choice of its own.
const QString kCurrenciesDepositReportScreens = QStringLiteral("select Cur_ID,Cur_Name from tblCurrencies where Cur_ID <> 12 ");
// Choosing a bank (or a branch) lists every branch (or account), of that bank or not.
const QString kBranchesDepositReportScreens = QStringLiteral("select BankBranch_ID,BankBranch_Name from tblBankBranch");
const QString kAccountsDepositReportScreens = QStringLiteral("select BankBranchAccNoID,BankBranchAccNo from tblBankAccountNo");

// Two rows of four cells, written once for both screens, so each screen must give its bank
// controls exactly these names. Keep the text plain ASCII, since it is read through QLatin1String.
const char* const kBankRows = R"(lblBankCode txtBankCode lblBankName DCBankName
                                 lblBankBranchCode txtBankBranchCode lblBankBranch DCombBankBranch)";

}  // namespace

// The members are built in the order the header declares them, whatever the order of this list.
// Each control takes its parent as the first argument, so FrameDeposits has to exist before
// FrameDepositsInfo, and that frame before the boxes inside it.
frmRepDeposits::frmRepDeposits()
    : ReportParamScreen(QStringLiteral("frmRepDeposits"), QStringLiteral("تقارير الودائع")),
      FrameDeposits(*this, QStringLiteral("FrameDeposits"), QStringLiteral("بيانات التقارير : ")),
      OptTotalDeposits(FrameDeposits, QStringLiteral("OptTotalDeposits"), QStringLiteral("تقارير الودائع مجمعة")),
      OptSelectDeposits(FrameDeposits, QStringLiteral("OptSelectDeposits"), QStringLiteral("تخصيص البيانات")),
      FrameDepositsInfo(FrameDeposits, QStringLiteral("FrameDepositsInfo"), QStringLiteral("بيانات الودائع : ")),
      lblDepositsCode(FrameDepositsInfo, QStringLiteral("lblDepositsCode"), QStringLiteral("رقم الوديعة :")),
      txtDepositsCode(FrameDepositsInfo, QStringLiteral("txtDepositsCode")),
      lblDepositorCode(FrameDepositsInfo, QStringLiteral("lblDepositorCode"), QStringLiteral("كود المودع :")),
      txtDepositorCode(FrameDepositsInfo, QStringLiteral("txtDepositorCode")),
      lblDepositor(FrameDepositsInfo, QStringLiteral("lblDepositor"), QStringLiteral("اسم المودع :")),
      DCombDepositor(FrameDepositsInfo, QStringLiteral("DCombDepositor")),
      lblBankCode(FrameDepositsInfo, QStringLiteral("lblBankCode"), QStringLiteral("كود البنك :")),
      txtBankCode(FrameDepositsInfo, QStringLiteral("txtBankCode")),
      lblBankName(FrameDepositsInfo, QStringLiteral("lblBankName"), QStringLiteral("إسم البنك:")),
      DCBankName(FrameDepositsInfo, QStringLiteral("DCBankName")),
      lblBankBranchCode(FrameDepositsInfo, QStringLiteral("lblBankBranchCode"), QStringLiteral("كود فرع البنك :")),
      txtBankBranchCode(FrameDepositsInfo, QStringLiteral("txtBankBranchCode")),
      lblBankBranch(FrameDepositsInfo, QStringLiteral("lblBankBranch"), QStringLiteral("فرع البنك :")),
      DCombBankBranch(FrameDepositsInfo, QStringLiteral("DCombBankBranch")),
      lblBankAccount(FrameDepositsInfo, QStringLiteral("lblBankAccount"), QStringLiteral("رقم الحساب :")),
      DCBankAccount(FrameDepositsInfo, QStringLiteral("DCBankAccount")),
      Frame2(FrameDeposits, QStringLiteral("Frame2"), QStringLiteral(" إختيار مدة زمنية : ")),
      lblFrom(Frame2, QStringLiteral("lblFrom"), QStringLiteral("من الفترة :")),
      DTPickFrom(Frame2, QStringLiteral("DTPickFrom")),
      lblTo(Frame2, QStringLiteral("lblTo"), QStringLiteral("الى :")),
      DTPickTo(Frame2, QStringLiteral("DTPickTo")),
      cmdShowDepositsRep(FrameDeposits, QStringLiteral("cmdShowDepositsRep"), QStringLiteral("عرض تقارير الودائع")) {
  // The total option is ticked before the pair is bound below, so the screen opens on all data.
  OptTotalDeposits.SetValue(true);
  // Either bound of the period may be left without a date; BuildFilter tests each with isValid()
  // and leaves out the clause of one that is not set.
  reports::SetUpPeriodPicker(DTPickFrom);
  reports::SetUpPeriodPicker(DTPickTo);
  // The braces list the entry controls of the details frame without their labels. A new entry box
  // belongs in this list, in the layout and in BuildFilter. The lambda fills the depositor and
  // bank lists alone, as the branches and accounts come through the cascades below.
  BindOptionPair(OptTotalDeposits, OptSelectDeposits, FrameDepositsInfo,
                 {&txtDepositsCode, &txtDepositorCode, &DCombDepositor, &txtBankCode, &DCBankName, &txtBankBranchCode,
                  &DCombBankBranch, &DCBankAccount},
                 [this] {
                   FillList(DCombDepositor, kDepositors);
                   FillList(DCBankName, kBanksDepositReportScreens);
                 });
  // DCombBankBranch is the target of this binding and the source of the next, so the accounts hang
  // on the branch and not directly on the bank.
  BindCascade(DCBankName, DCombBankBranch, kBranchesDepositReportScreens, false);
  BindCascade(DCombBankBranch, DCBankAccount, kAccountsDepositReportScreens, false);
  cmdShowDepositsRep.Click += [this] { cmdShowDepositsRep_Click(); };
  // With the two bank rows put in at %1 the frame has four rows of four cells. The UTF-8 buffer is
  // a temporary that lives only to the end of this statement, so its pointer must not be used
  // after it.
  FrameDepositsInfo.Arrange(QStringLiteral(R"(lblDepositsCode txtDepositsCode lblBankAccount DCBankAccount
                                              lblDepositorCode txtDepositorCode lblDepositor DCombDepositor
                                              %1)").arg(QLatin1String(kBankRows)).toUtf8().constData());
  Frame2.Arrange("lblFrom DTPickFrom lblTo DTPickTo");
  FrameDeposits.Arrange(R"(OptTotalDeposits OptSelectDeposits
                           FrameDepositsInfo:2
                           Frame2:2
                           > cmdShowDepositsRep)");
  Arrange("FrameDeposits");
  Body()->setMinimumWidth(760);
}

// The constructor has already ticked the total option and bound the pair by the time this runs;
// the frames are set to match first, and the window is centred after that.
void frmRepDeposits::Form_Load() {
  DisableFramesUnderAllData();
  core::CenterForm(*this);
}

// Most clauses come in two wordings: one to open the condition and one, led by AND, to follow
// another clause. With the total option on and both dates set, the End_Date test takes its opening
// wording and the Trans_Date test follows with AND. With the total option on and no dates, no
// clause is added at all.
QString frmRepDeposits::BuildFilter() const {
  FilterText f(FilterStyle::PlainWhere);
  // Text still standing in the detail boxes is ignored unless the select option is on.
  if (OptSelectDeposits.Value()) {
    // This is the first clause offered, so nothing can stand before it and both wordings are
    // alike. A clause placed ahead of it would make an AND necessary in the second wording.
    f.AddLike(QStringLiteral(" Deposit_Code LIKE '"), QStringLiteral(" Deposit_Code LIKE '"), txtDepositsCode.Text());
    f.AddLike(QStringLiteral(" Person_Code LIKE '"), QStringLiteral(" AND Person_Code LIKE '"), txtDepositorCode.Text());
    // The N makes this a Unicode literal in SQL Server; without it Arabic letters could be lost in
    // the conversion to the database's code page.
    f.AddLike(QStringLiteral(" Person_Name LIKE N'"), QStringLiteral(" AND Person_Name LIKE N'"), DCombDepositor.Text());
    // The same helper serves the currency exchange screen, so a change to its clauses alters both
    // reports.
    AddBankClauses(f, txtBankCode, DCBankName, txtBankBranchCode, DCombBankBranch, DCBankAccount);
  }
  // A deposit is in the period it was held in: begun by the period's end, its last period
  // ending on or after the period's start (one whose end is not entered is still held). A
  // deposit broken before the period is not in it; one begun before and still held is.
  if (DTPickFrom.Value().isValid())
    f.Add(QStringLiteral(" (End_Date IS NULL OR End_Date >= "), QStringLiteral(" AND (End_Date IS NULL OR End_Date >= "),
          reports::DateLiteral(DTPickFrom.Value()) + QStringLiteral(")"));
  // For a period of 1 to 31 March, a deposit begun on 10 February and ending on 5 March passes
  // both tests; one ending on 20 February fails the End_Date test, and one begun on 2 April fails
  // this one. The End_Date value carries the closing bracket of its OR: without the brackets AND
  // would bind tighter, and a deposit with no end would pass whatever its Trans_Date.
  if (DTPickTo.Value().isValid())
    f.Add(QStringLiteral(" Trans_Date <= "), QStringLiteral(" AND  Trans_Date <= "), reports::DateLiteral(DTPickTo.Value()));
  return f.Text();
}

// The filter is worked out anew at each click, so the report follows the controls as they stand
// then. The callback settles which report is shown.
void frmRepDeposits::cmdShowDepositsRep_Click() {
  HandOver(BuildFilter(), {}, {}, [](reports::ClsReport& r) { r.ShowDepositsInfo(); });
}

// The nesting follows frmRepDeposits: outer frame, details frame, then the boxes. The bank
// controls bear the same names as there but are this screen's own, which lets the shared bank rows
// fit both.
frmRepCurrencyExchange::frmRepCurrencyExchange()
    : ReportParamScreen(QStringLiteral("frmRepCurrencyExchange"), QStringLiteral("تقارير تحويل أرصدة البنوك")),
      FrameCurrencyExchange(*this, QStringLiteral("FrameCurrencyExchange"), QStringLiteral(" بيانات التقارير : ")),
      OptTotalCurrencyExchange(FrameCurrencyExchange, QStringLiteral("OptTotalCurrencyExchange"),
                               QStringLiteral("تقارير تحويل أرصدة البنوك مجمعة")),
      OptSelectCurrencyExchange(FrameCurrencyExchange, QStringLiteral("OptSelectCurrencyExchange"),
                                QStringLiteral("تخصيص البيانات")),
      FrameCurrencyExchangeInfo(FrameCurrencyExchange, QStringLiteral("FrameCurrencyExchangeInfo"),
                                QStringLiteral(" بيانات تحويل الأرصدة : ")),
      lblCode(FrameCurrencyExchangeInfo, QStringLiteral("lblCode"), QStringLiteral("رقم التحويل :")),
      txtCode(FrameCurrencyExchangeInfo, QStringLiteral("txtCode")),
      lblBankCode(FrameCurrencyExchangeInfo, QStringLiteral("lblBankCode"), QStringLiteral("كود البنك :")),
      txtBankCode(FrameCurrencyExchangeInfo, QStringLiteral("txtBankCode")),
      lblBankName(FrameCurrencyExchangeInfo, QStringLiteral("lblBankName"), QStringLiteral("إسم البنك:")),
      DCBankName(FrameCurrencyExchangeInfo, QStringLiteral("DCBankName")),
      lblBankBranchCode(FrameCurrencyExchangeInfo, QStringLiteral("lblBankBranchCode"), QStringLiteral("كود فرع البنك :")),
      txtBankBranchCode(FrameCurrencyExchangeInfo, QStringLiteral("txtBankBranchCode")),
      lblBankBranch(FrameCurrencyExchangeInfo, QStringLiteral("lblBankBranch"), QStringLiteral("فرع البنك :")),
      DCombBankBranch(FrameCurrencyExchangeInfo, QStringLiteral("DCombBankBranch")),
      lblBankAccount(FrameCurrencyExchangeInfo, QStringLiteral("lblBankAccount"), QStringLiteral("رقم الحساب:")),
      DCBankAccount(FrameCurrencyExchangeInfo, QStringLiteral("DCBankAccount")),
      lblCurrency(FrameCurrencyExchangeInfo, QStringLiteral("lblCurrency"), QStringLiteral("نوع العملة :")),
      DCombCurrency(FrameCurrencyExchangeInfo, QStringLiteral("DCombCurrency")),
      Frame2(FrameCurrencyExchange, QStringLiteral("Frame2"), QStringLiteral(" إختيار مدة زمنية : ")),
      lblFrom(Frame2, QStringLiteral("lblFrom"), QStringLiteral("من الفترة :")),
      DTPickFrom(Frame2, QStringLiteral("DTPickFrom")),
      lblTo(Frame2, QStringLiteral("lblTo"), QStringLiteral("الى :")),
      DTPickTo(Frame2, QStringLiteral("DTPickTo")),
      cmdShowCurrencyExcRep(FrameCurrencyExchange, QStringLiteral("cmdShowCurrencyExcRep"),
                            QStringLiteral("عرض تقارير تحويل أرصدة البنوك")) {
  OptTotalCurrencyExchange.SetValue(true);
  reports::SetUpPeriodPicker(DTPickFrom);
  reports::SetUpPeriodPicker(DTPickTo);
  // The currency list stands where the other screen has its depositor list. Branches and accounts
  // are again missing from the lambda, because the cascades supply them.
  BindOptionPair(OptTotalCurrencyExchange, OptSelectCurrencyExchange, FrameCurrencyExchangeInfo,
                 {&txtCode, &txtBankCode, &DCBankName, &txtBankBranchCode, &DCombBankBranch, &DCBankAccount,
                  &DCombCurrency},
                 [this] {
                   FillList(DCBankName, kBanksDepositReportScreens);
                   FillList(DCombCurrency, kCurrenciesDepositReportScreens);
                 });
  BindCascade(DCBankName, DCombBankBranch, kBranchesDepositReportScreens, false);
  BindCascade(DCombBankBranch, DCBankAccount, kAccountsDepositReportScreens, false);
  cmdShowCurrencyExcRep.Click += [this] { cmdShowCurrencyExcRep_Click(); };
  // The bank rows go between the number row and the currency row; the two dots fill the last row
  // up to four cells.
  FrameCurrencyExchangeInfo.Arrange(QStringLiteral(R"(lblCode txtCode lblBankAccount DCBankAccount
                                                      %1
                                                      lblCurrency DCombCurrency . .)")
                                        .arg(QLatin1String(kBankRows))
                                        .toUtf8()
                                        .constData());
  Frame2.Arrange("lblFrom DTPickFrom lblTo DTPickTo");
  FrameCurrencyExchange.Arrange(R"(OptTotalCurrencyExchange OptSelectCurrencyExchange
                                   FrameCurrencyExchangeInfo:2
                                   Frame2:2
                                   > cmdShowCurrencyExcRep)");
  Arrange("FrameCurrencyExchange");
  Body()->setMinimumWidth(760);
}

void frmRepCurrencyExchange::Form_Load() {
  DisableFramesUnderAllData();
  core::CenterForm(*this);
}

// The number comes first, then the bank clauses, the currency and the period. AddPeriod stands
// outside the option test, so the dates narrow the report under either option.
QString frmRepCurrencyExchange::BuildFilter() const {
  FilterText f(FilterStyle::PlainWhere);
  if (OptSelectCurrencyExchange.Value()) {
    // Neither wording has an AND, since no clause can come before this one.
    f.AddLike(QStringLiteral(" Trans_Code LIKE '"), QStringLiteral(" Trans_Code LIKE '"), txtCode.Text());
    AddBankClauses(f, txtBankCode, DCBankName, txtBankBranchCode, DCombBankBranch, DCBankAccount);
    // The currency is matched by the name shown in the list, not by its Cur_ID.
    f.AddLike(QStringLiteral(" Cur_Name LIKE N'"), QStringLiteral(" AND Cur_Name LIKE N'"), DCombCurrency.Text());
  }
  f.AddPeriod(DTPickFrom, DTPickTo);
  return f.Text();
}

// Takes the same path as the deposits screen's click, with a callback that asks for the exchange
// report instead.
void frmRepCurrencyExchange::cmdShowCurrencyExcRep_Click() {
  HandOver(BuildFilter(), {}, {}, [](reports::ClsReport& r) { r.ShowExchangeMoneyInfo(); });
}

}  // namespace fenvaro::reportforms
