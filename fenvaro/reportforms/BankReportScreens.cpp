/*
 * Turns what a user picks on two bank screens into SQL filter text and passes it to a report. The
 * constructors build the controls, bind the events and lay everything out; Form_Load sets the
 * state the form opens with. A press of the report button runs BuildFilter, which only reads the
 * controls, and HandOver takes the resulting text together with the ClsReport method to call. The
 * two filters differ in form: the balance filter can begin with a bare condition, while the
 * clauses of the deposits filter start with "and".
 */
#include "BankReportScreens.h"

#include <QDate>

#include "LoginState.h"
#include "LookupCombo.h"
#include "ModFormUtils.h"

namespace fenvaro::reportforms {

using reports::FilterStyle;
using reports::FilterText;
using reports::KeyNumber;

namespace {

// The queries of this group give the key first and the text to show second. The filters compare
// keys, so the column order matters.
const QString kBanks = QStringLiteral("select Bank_ID,Bank_Name from tblBank");
const QString kBranches = QStringLiteral("select BankBranch_ID,BankBranch_Name from tblBankBranch");
// Incomplete by itself: the key of the chosen bank has to follow the equals sign, so bank 3 gives
// a query ending in Bank_ID=3. kAccountsOfBranch takes a branch key in the same way.
const QString kBranchesOfBank = QStringLiteral("select BankBranch_ID,BankBranch_Name from tblBankBranch where Bank_ID=");
const QString kAccounts = QStringLiteral("select BankBranchAccNoID,BankBranchAccNo from tblBankAccountNo");
const QString kAccountsOfBranch =
    QStringLiteral("select BankBranchAccNoID,BankBranchAccNo from tblBankAccountNo where BankBranch_ID=");
const QString kHomesBankReportScreens = QStringLiteral("select Dep_ID,Dep_Name from QryDepartment ");

// The home of the logged-in user as a number, "0" for a user of no home.
QString UserHome() { return reports::Number(core::CurrentDepID); }

}  // namespace

// Members are initialised in the order the header declares them, not in the order of this list. A
// frame must therefore stay declared before the controls that take it as their parent.
frmRepBankBalance::frmRepBankBalance()
    : ReportParamScreen(QStringLiteral("frmRepBankBalance"), QStringLiteral("تقارير إيرادات البنوك")),
      frameBankBalance(*this, QStringLiteral("frameBankBalance"), QStringLiteral("أرصدة البنوك : ")),
      optTotalBankBalance(frameBankBalance, QStringLiteral("optTotalBankBalance"), QStringLiteral("أرصدة البنوك مجمعة ")),
      optPartBankBalance(frameBankBalance, QStringLiteral("optPartBankBalance"), QStringLiteral("تخصيص البيانات")),
      frameBankSelect(frameBankBalance, QStringLiteral("frameBankSelect"), QStringLiteral("إختيار البنك : ")),
      lblBank(frameBankSelect, QStringLiteral("lblBank"), QStringLiteral("أسم البنك:")),
      DCombBank(frameBankSelect, QStringLiteral("DCombBank")),
      chkSelectBankBranch(frameBankSelect, QStringLiteral("chkSelectBankBranch"), QStringLiteral(" الفرع :")),
      DCombBankBranch(frameBankSelect, QStringLiteral("DCombBankBranch")),
      chkSelectBankAcc(frameBankSelect, QStringLiteral("chkSelectBankAcc"), QStringLiteral(" رقم الحساب : ")),
      DCombBankAccount(frameBankSelect, QStringLiteral("DCombBankAccount")),
      Frame2(frameBankBalance, QStringLiteral("Frame2"), QStringLiteral(" إختيار مدة زمنية : ")),
      lblFrom(Frame2, QStringLiteral("lblFrom"), QStringLiteral("من الفترة :")),
      DTPickFrom(Frame2, QStringLiteral("DTPickFrom")),
      lblTo(Frame2, QStringLiteral("lblTo"), QStringLiteral("الى :")),
      DTPickTo(Frame2, QStringLiteral("DTPickTo")),
      cmdDispBankBalance(frameBankBalance, QStringLiteral("cmdDispBankBalance"), QStringLiteral("عرض تقرير أرصدة البنوك")) {
  // The screen starts on the total of all banks. BuildFilter looks at optPartBankBalance alone, so
  // in this state the bank controls add nothing to the filter.
  optTotalBankBalance.SetValue(true);
  reports::SetUpPeriodPicker(DTPickFrom);
  reports::SetUpPeriodPicker(DTPickTo);
  // The callback fills the three lists in full, with no bank or branch condition; the narrower
  // queries belong to the cascades bound further down.
  BindOptionPair(optTotalBankBalance, optPartBankBalance, frameBankSelect,
                 {&DCombBank, &chkSelectBankBranch, &DCombBankBranch, &chkSelectBankAcc, &DCombBankAccount}, [this] {
                   FillList(DCombBank, kBanks);
                   FillList(DCombBankBranch, kBranches);
                   FillList(DCombBankAccount, kAccounts);
                 });
  BindSwitch(chkSelectBankBranch, DCombBankBranch);
  BindSwitch(chkSelectBankAcc, DCombBankAccount);
  // The cascades form a chain: the bank leads to its branches, and the branch to its accounts.
  // DCombBankBranch is thus the target of the first and the source of the second.
  BindCascade(DCombBank, DCombBankBranch, kBranchesOfBank);
  BindCascade(DCombBankBranch, DCombBankAccount, kAccountsOfBranch);
  cmdDispBankBalance.Click += [this] { cmdDispBankBalance_Click(); };

  // The layout text refers to controls by the name strings given in the initialiser list, so a
  // renamed control must be renamed here too.
  frameBankSelect.Arrange(R"(lblBank DCombBank
                             chkSelectBankBranch DCombBankBranch
                             chkSelectBankAcc DCombBankAccount)");
  Frame2.Arrange("lblFrom DTPickFrom lblTo DTPickTo");
  frameBankBalance.Arrange(R"(optTotalBankBalance optPartBankBalance
                              frameBankSelect:2
                              Frame2:2
                              > cmdDispBankBalance)");
  Arrange("frameBankBalance");
  Body()->setMinimumWidth(460);
}

void frmRepBankBalance::Form_Load() {
  DisableFramesUnderAllData();
  core::CenterForm(*this);
}

// The checks are nested: the branch counts only under optPartBankBalance, and the account only
// when the branch is ticked as well. Bank 3 with branch 7 adds " Bank_ID=3" and then " AND
// BankBranch_ID=7". The bank clause has no AND because it comes first.
QString frmRepBankBalance::BuildFilter() const {
  FilterText f(FilterStyle::PlainWhere);
  if (optPartBankBalance.Value()) {
    f.Add(QStringLiteral(" Bank_ID=") + KeyNumber(DCombBank));
    if (chkSelectBankBranch.Value() == forms::vbChecked) {
      f.Add(QStringLiteral(" AND BankBranch_ID=") + KeyNumber(DCombBankBranch));
      // The account is compared by its key, the column the view gives for it.
      if (chkSelectBankAcc.Value() == forms::vbChecked)
        f.Add(QStringLiteral(" AND BankBranchAccNoID=") + KeyNumber(DCombBankAccount));
    }
  }
  // Stands outside the test, so the period is applied to the total as well as to a chosen bank.
  f.AddPeriod(DTPickFrom, DTPickTo);
  return f.Text();
}

void frmRepBankBalance::cmdDispBankBalance_Click() {
  // The filter is finished text before HandOver is called and the callback captures nothing, so
  // the callback needs no control of this screen.
  HandOver(BuildFilter(), {}, {}, [](reports::ClsReport& r) { r.ShowEradBankInfo(); });
}

frmRepBankDeposits::frmRepBankDeposits()
    : ReportParamScreen(QStringLiteral("frmRepBankDeposits"), QStringLiteral("تقارير إيداعات البنوك")),
      FrameBankDeposits(*this, QStringLiteral("FrameBankDeposits"), QStringLiteral(" بيانات التقارير : ")),
      FrameBankDepositsInfo(FrameBankDeposits, QStringLiteral("FrameBankDepositsInfo"),
                            QStringLiteral("بيانات إيداعات البنوك : ")),
      lblDocCode(FrameBankDepositsInfo, QStringLiteral("lblDocCode"), QStringLiteral("رقم الايداع:")),
      txtDocCode(FrameBankDepositsInfo, QStringLiteral("txtDocCode")),
      lblHome(FrameBankDepositsInfo, QStringLiteral("lblHome"), QStringLiteral("اسم الدار / الإدارة :")),
      DCombHome(FrameBankDepositsInfo, QStringLiteral("DCombHome")),
      Frame2(FrameBankDeposits, QStringLiteral("Frame2"), QStringLiteral(" إختيار مدة زمنية : ")),
      lblFrom(Frame2, QStringLiteral("lblFrom"), QStringLiteral("من :")),
      DTPickFrom(Frame2, QStringLiteral("DTPickFrom")),
      lblTo(Frame2, QStringLiteral("lblTo"), QStringLiteral("الى :")),
      DTPickTo(Frame2, QStringLiteral("DTPickTo")),
      cmdShowBankDepositsRep(FrameBankDeposits, QStringLiteral("cmdShowBankDepositsRep"), QStringLiteral("تقرير")) {
  reports::SetUpPeriodPicker(DTPickFrom);
  reports::SetUpPeriodPicker(DTPickTo);
  cmdShowBankDepositsRep.Click += [this] { cmdShowBankDepositsRep_Click(); };
  FrameBankDepositsInfo.Arrange(R"(lblDocCode txtDocCode
                                   lblHome DCombHome)");
  Frame2.Arrange("lblFrom DTPickFrom lblTo DTPickTo");
  FrameBankDeposits.Arrange(R"(FrameBankDepositsInfo
                               Frame2
                               > cmdShowBankDepositsRep)");
  Arrange("FrameBankDeposits");
  Body()->setMinimumWidth(420);
}

// Both ends of the period are set to the current day at load, so the form opens on today rather
// than on an open range.
void frmRepBankDeposits::Form_Load() {
  DTPickFrom.SetValue(QDate::currentDate());
  DTPickTo.SetValue(QDate::currentDate());
  // Without a connection the list stays unfilled. The fill comes before SetBoundText below, so
  // that the row of the user's home is there to be shown.
  if (ConnOpen()) core::FillDataCombo(DCombHome, kHomesBankReportScreens, true);
  // A user of a home gets that home selected and the list locked. The lock is for display;
  // BuildFilter takes the home from the login state again.
  if (UserHome() != QLatin1String("0")) {
    DCombHome.SetBoundText(UserHome());
    DCombHome.SetEnabled(false);
  }
  core::CenterForm(*this);
}

// The clauses added here begin with "and", the first one too, so the text has to follow an
// existing condition. Code 120 and a user of home 5 add " and Trans_Code = '120'" and " and
// dep_id=5". An empty code adds no clause, and neither does an empty home list for a user of no
// home.
QString frmRepBankDeposits::BuildFilter() const {
  FilterText f(FilterStyle::FixedTest);
  if (!txtDocCode.Text().isEmpty())
    f.Add(QStringLiteral(" and Trans_Code = '") + reports::Literal(txtDocCode.Text()) + QLatin1Char('\''));
  // A user of a home reports on his home's deposits alone, whatever the list shows.
  if (UserHome() != QLatin1String("0")) f.Add(QStringLiteral(" and dep_id=") + UserHome());
  else if (!DCombHome.Text().isEmpty()) f.Add(QStringLiteral(" and dep_id=") + KeyNumber(DCombHome));
  f.AddPeriod(DTPickFrom, DTPickTo);
  return f.Text();
}

void frmRepBankDeposits::cmdShowBankDepositsRep_Click() {
  HandOver(BuildFilter(), {}, {}, [](reports::ClsReport& r) { r.ShowBankDepositsInfo(); });
}

}  // namespace fenvaro::reportforms
