/*
 * Turns the choices on the trial balance screen into a filter and hands it to the report. The
 * constructor lays out two account tabs and a period; the pick buttons fill the text boxes or the
 * grid of chosen accounts. BuildRequest reads those controls and changes none of them, returning
 * either a refusal message or the SQL conditions, captions and code length. The show button checks
 * the refusal first, then collects the period's balances, and only when that succeeds passes the
 * request on.
 */
#include "frmRepBalanceReviewAccount.h"

#include <QStringList>

#include "ClsReport.h"
#include "LedgerReportSupport.h"
#include "ModDataBase.h"
#include "ModFormUtils.h"
#include "ado/recordset.h"
#include "frmGetAccountCode.h"

namespace fenvaro::reportforms {

namespace {

// The length of the shortest code in tblAccounts, taken as the length of a main account's code. A
// failed query, an empty table or a length of zero gives 1.
int MainCodeLength() {
  try {
    ado::Recordset rs;
    rs.Open(QStringLiteral("select min(len(Acc_Code)) from tblAccounts"), core::Conn, ado::adOpenForwardOnly,
            ado::adLockReadOnly, ado::adCmdText);
    // min() over an empty table still returns one row, holding NULL, so testing Eof alone would
    // let a length of 0 through.
    if (!rs.Eof() && rs.Fields(0).Value().toInt() > 0) return rs.Fields(0).Value().toInt();
  } catch (const std::exception&) {
  }
  return 1;
}

}  // namespace

// Members are built in the order the header declares them, not the order written here. A frame or
// tab page has to be declared before the controls that take it as their parent.
frmRepBalanceReviewAccount::frmRepBalanceReviewAccount()
    : ReportParamScreen(QStringLiteral("frmRepBalanceReviewAccount"), QStringLiteral("تقرير ميزان المراجعة ...")),
      Frame2(*this, QStringLiteral("Frame2"), QStringLiteral(" إختيار مدة زمنية : ")),
      lblDateFrom(Frame2, QStringLiteral("lblDateFrom"), QStringLiteral("من الفترة :")),
      DTPickFrom(Frame2, QStringLiteral("DTPickFrom")),
      lblDateTo(Frame2, QStringLiteral("lblDateTo"), QStringLiteral("الى الفترة :")),
      DTPickTo(Frame2, QStringLiteral("DTPickTo")),
      cmdShowDailyRep(*this, QStringLiteral("cmdShowDailyRep"), QStringLiteral("عرض تقرير ميزان المراجعة ")),
      ReportsTab(*this, QStringLiteral("ReportsTab")),
      allAccounts(ReportsTab, QStringLiteral("كل الحسابات")),
      chosenAccounts(ReportsTab, QStringLiteral("حسابات محددة")),
      lblAccFrom(allAccounts, QStringLiteral("lblAccFrom"), QStringLiteral("رقم الحساب:")),
      txtAccFrom(allAccounts, QStringLiteral("txtAccFrom")),
      cmdAccountCode(allAccounts, QStringLiteral("cmdAccountCode"), QStringLiteral("...")),
      lblAccTo(allAccounts, QStringLiteral("lblAccTo"), QStringLiteral("الى الحساب:")),
      txtAccTo(allAccounts, QStringLiteral("txtAccTo")),
      cmdAccountCodeTo(allAccounts, QStringLiteral("cmdAccountCodeTo"), QStringLiteral("...")),
      ChkMainAccounts(allAccounts, QStringLiteral("ChkMainAccounts"), QStringLiteral("اجماليات")),
      cmdShowAccounts(chosenAccounts, QStringLiteral("cmdShowAccounts"), QStringLiteral("..")),
      cmdDeleteRow(chosenAccounts, QStringLiteral("cmdDeleteRow"), QStringLiteral("x")),
      FlxSelectedAccount(chosenAccounts, QStringLiteral("FlxSelectedAccount")) {
  reports::SetUpPeriodPicker(DTPickFrom);
  reports::SetUpPeriodPicker(DTPickTo);
  core::SetGridColumns(FlxSelectedAccount, {{"Acc_Code", "كود الحساب", 1200}, {"AccName", "اسم الحساب", 2415}}, 0,
                       false);
  // Both columns are closed to typing, so the user fills rows through the picker, and a code stays
  // with its own name.
  FlxSelectedAccount.SetColEditable(0, false);
  FlxSelectedAccount.SetColEditable(1, false);
  allAccounts.Arrange(R"(lblAccFrom txtAccFrom cmdAccountCode
                         lblAccTo txtAccTo cmdAccountCodeTo
                         . ChkMainAccounts)");
  chosenAccounts.Arrange(R"(> cmdShowAccounts cmdDeleteRow
                            FlxSelectedAccount)");
  Frame2.Arrange("lblDateFrom DTPickFrom lblDateTo DTPickTo");
  Arrange(R"(ReportsTab
             Frame2
             > cmdShowDailyRep)");
  cmdAccountCode.Click += [this] { cmdAccountCode_Click(); };
  cmdAccountCodeTo.Click += [this] { cmdAccountCodeTo_Click(); };
  txtAccTo.DblClick += [this] { cmdAccountCodeTo_Click(); };
  cmdShowAccounts.Click += [this] { cmdShowAccounts_Click(); };
  cmdDeleteRow.Click += [this] { cmdDeleteRow_Click(); };
  cmdShowDailyRep.Click += [this] { cmdShowDailyRep_Click(); };
}

void frmRepBalanceReviewAccount::Form_Load() { core::CenterForm(*this); }

void frmRepBalanceReviewAccount::cmdAccountCode_Click() { PickAccountInto(txtAccFrom); }

void frmRepBalanceReviewAccount::cmdAccountCodeTo_Click() { PickAccountInto(txtAccTo); }

// Picks are added below the rows already there, so opening the picker again extends the choice. An
// account picked twice gets two rows, which the IN list of BuildRequest still matches once.
void frmRepBalanceReviewAccount::cmdShowAccounts_Click() {
  // The picks come back whole, so a name holding "-" or "," stays one name.
  ledger::frmGetAccountCode picker;
  picker.AccountList.clear();
  picker.CreateList = true;
  picker.ShowModal();
  for (const ledger::PickedAccount& a : picker.PickedAccounts) {
    // The row count before growing is the index of the new row: with 3 rows, the grid grows to 4
    // and row 3 is filled.
    const int row = FlxSelectedAccount.Rows();
    FlxSelectedAccount.SetRows(row + 1);
    FlxSelectedAccount.SetTextMatrix(row, QStringLiteral("Acc_Code"), a.code);
    FlxSelectedAccount.SetTextMatrix(row, QStringLiteral("AccName"), a.name);
  }
}

void frmRepBalanceReviewAccount::cmdDeleteRow_Click() {
  const int row = FlxSelectedAccount.Row();
  // Heading rows and a row index outside the grid are left alone.
  if (row >= FlxSelectedAccount.FixedRows() && row < FlxSelectedAccount.Rows()) FlxSelectedAccount.RemoveItem(row);
}

// Each clause starts with " and ", so the text must follow a condition already in the query. Both
// tabs are read whichever is in front: accounts in the grid narrow the typed range, they don't
// replace it.
frmRepBalanceReviewAccount::Request frmRepBalanceReviewAccount::BuildRequest() const {
  Request r;
  const QString from = txtAccFrom.Text(), to = txtAccTo.Text();
  // With a second account the first is where a range of codes starts, the second where it
  // ends (the accounts under it included); alone, the first is an account and those under it.
  if (!from.isEmpty() && to.isEmpty())
    r.sqlWhere += QStringLiteral(" and AccCode like '") + reports::Literal(from) + QStringLiteral("%'");
  if (!from.isEmpty() && !to.isEmpty())
    r.sqlWhere += QStringLiteral(" and AccCode >= '") + reports::Literal(from) + QStringLiteral("'");
  // Codes compare as text, where 120305 sorts after 1203. Up to 1203, the LIKE half is what keeps
  // 120305 in.
  if (!to.isEmpty())
    r.sqlWhere += QStringLiteral(" and (AccCode <= '%1' or AccCode like '%1%')").arg(reports::Literal(to));
  // The totals of the main accounts: those of the chart's shortest code (one character in a
  // chart whose main accounts are 1, 2, ...; two in one whose main accounts are 01, 02, ...).
  const int mainLength = MainCodeLength();
  // With no first account only codes of the main length stay. With 12 typed, the limit is 2 + 2,
  // so codes of up to 4 characters stay.
  if (ChkMainAccounts.Value() == forms::vbChecked)
    r.sqlWhere += from.isEmpty() ? QStringLiteral(" and len(AccCode)=") + QString::number(mainLength)
                                 : QStringLiteral(" and len(AccCode)<=") + QString::number(from.size() + 2);
  QStringList chosen;
  for (int row = FlxSelectedAccount.FixedRows(); row < FlxSelectedAccount.Rows(); ++row)
    chosen << QStringLiteral("'") + reports::Literal(FlxSelectedAccount.TextMatrix(row, QStringLiteral("Acc_Code"))) +
                  QStringLiteral("'");
  // Codes 1201 and 1305 give " and AccCode in ('1201','1305')". An empty grid adds nothing, as "in
  // ()" is not valid SQL.
  if (!chosen.isEmpty()) r.sqlWhere += QStringLiteral(" and AccCode in (") + chosen.join(QLatin1Char(',')) + ")";

  r.from = DTPickFrom.Value();
  if (!r.from.isValid()) {
    // The clauses built so far stay in the request, so a caller must look at refusal before using
    // sqlWhere.
    r.refusal = kNoFromDateMessage;
    return r;
  }
  const QString iso = QStringLiteral("yyyy-MM-dd"), day = QStringLiteral("dd/MM/yyyy");
  r.sqlWhere += QStringLiteral(" and Trans_Date >= CONVERT(DATETIME,'") + r.from.toString(iso) + QStringLiteral("')");
  r.repDate = QStringLiteral("عن الفترة من ") + r.from.toString(day);
  // Without a To date, today goes into the caption and to CollectBalances, while the filter gets
  // no upper bound.
  r.to = QDate::currentDate();
  if (DTPickTo.Value().isValid()) {
    r.to = DTPickTo.Value();
    r.sqlWhere += QStringLiteral(" and Trans_Date <= CONVERT(DATETIME,'") + r.to.toString(iso) + QStringLiteral("')");
  }
  r.repDate += QStringLiteral("  الى الفترة ") + r.to.toString(day);
  // A first account of 1201 gives "4"; without one, the main accounts' length is used.
  r.codeLength = QString::number(from.isEmpty() ? mainLength : from.size());
  return r;
}

// The lambda holds the local request by reference, so HandOver has to run it before returning.
void frmRepBalanceReviewAccount::cmdShowDailyRep_Click() {
  const Request r = BuildRequest();
  if (!r.refusal.isEmpty()) {
    Notify(r.refusal);
    return;
  }
  // The figures are those of this period, whatever was asked for before.
  if (!CollectBalances(r.from, r.to)) return;
  // On the server a home's user reads her home's lines alone: the page says so, as it then
  // balances only where her home's documents do.
  HandOver(r.sqlWhere, r.repDate + CountedFromCaption(FiscalYearStart(r.from).value_or(QDate())) + HomeAloneCaption(), QString(),
           [&r](reports::ClsReport& report) { report.ShowAccountReview(r.codeLength); });
}

}  // namespace fenvaro::reportforms
