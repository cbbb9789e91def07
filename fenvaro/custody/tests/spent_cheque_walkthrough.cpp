// A home's cheque that its committee spent against, edited from a real keyboard: the
// demo's cheque 80012 of 10,000 to دار الامل (May 2026), against which the home's committee
// of 2026 spent 2,670.50. The program logs in as the home's user, pictures the home's custody
// settlement for 2026, brings the cheque onto the cheques screen by its search and then only
// listens, its message boxes shown as a user sees them, while
// tools/spent_cheque_walkthrough.sh lowers the value to 100 and saves, then puts the value
// back and moves the date into 2025 and saves, on an Arabic layout, taking the screenshots
// and answering the refusals. When the file "done" appears in the shots folder the
// settlement is pictured again and the stored figures printed.
#include <QDate>
#include <ado/recordset.h>
#include <cstdio>
#include <optional>

#include "ClsReport.h"
#include "FrmShowReport.h"
#include "HomeCustodyWindows.h"
#include "ModDataBase.h"
#include "Walkthrough.h"
#include "frmDarDebitSearch.h"
#include "frmDarDebits.h"

using namespace fenvaro;
using namespace fenvaro::walkthrough;

namespace {

constexpr long kAmal = 2;

void PrintStored(const char* when) {
  ado::Recordset cheque = core::Conn.Execute(
      QStringLiteral("select Check_NO, Check_Value, Check_Date from tblDep_Debits where Dep_ID=%1").arg(kAmal));
  for (; !cheque.Eof(); cheque.MoveNext())
    std::printf("%s: cheque %s of %s dated %s\n", when, qPrintable(cheque.Fields(0).toString()),
                qPrintable(cheque.Fields(1).toString()), qPrintable(cheque.Fields(2).toString()));
  ado::Recordset committee = core::Conn.Execute(
      QStringLiteral("select yearDate, curr_Money from vwGetLgnaDataYearSum where Dep_ID=%1 order by yearDate").arg(kAmal));
  for (; !committee.Eof(); committee.MoveNext())
    std::printf("%s: the committee of %s has %s left\n", when, qPrintable(committee.Fields(0).toString()),
                qPrintable(committee.Fields(1).toString()));
}

// The home's custody settlement of 2026: its cheques and its spending.
void PictureSettlement(const QString& shot) {
  reports::ClsReport r;
  const QString year = QStringLiteral(" and convert(varchar,%1,111) >= '2026/01/01' and convert(varchar,%1,111) <='2026/12/31'");
  r.SQLWhere = QStringLiteral(" and Dep_ID =%1").arg(kAmal);
  r.SQLSubWhere = r.SQLWhere + year.arg(QStringLiteral("check_Date"));
  r.SubWhere = r.SQLWhere + year.arg(QStringLiteral("trans_Date"));
  r.repTitle = QStringLiteral("من 2026/01/01 الى 2026/12/31");
  r.ShowTswiaOhdaInfo();
  Settle();
  auto* shown = forms::Form::Find<reports::FrmShowReport>();
  if (!shown) {
    std::printf("no report window\n");
    return;
  }
  Shot(shot);
  shown->Unload();
  Settle();
}

}  // namespace

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  Start(argc, argv);
  reports::RegisterReports();
  custody::RegisterHomeCustodyWindows();

  std::optional<forms::TestAnswerer> answer(std::in_place);
  core::mdiMain* mdi = Login(*answer, QString::number(kAmal), QStringLiteral("2"), QStringLiteral("1234"));
  if (!mdi) return 1;
  PrintStored("before");
  PictureSettlement(QStringLiteral("1-settlement-before"));
  PrintMessages(*answer);

  auto* f = Open<custody::frmDarDebits>(*mdi, "mnuLoanSafe");
  if (!f) return 1;
  f->cmdSearch.Press();
  Settle();
  auto* search = forms::Form::Find<custody::frmDarDebitSearch>();
  if (!search) {
    std::printf("no search window\n");
    return 1;
  }
  search->dtYear.SetValue(QDate(2026, 1, 1));
  search->txtCheckNo.SetText(QStringLiteral("80012"));
  search->cmdSearch.Press();
  Settle();
  search->flxDataSearch.Select(1, 1);
  Settle();
  Shot(QStringLiteral("2-cheque-found"));
  search->cmdExit.Press();
  Settle();
  PrintMessages(*answer);
  std::printf("cheque %s of %s dated %s, state %s\n", qPrintable(f->txtchecksNo.Text()), qPrintable(f->txtChecksValue.Text()),
              qPrintable(f->dtChecksDate.Value().toString(Qt::ISODate)), qPrintable(f->TxtModFlag.Text()));
  // Back on the cheques window, as a click on it would bring it.
  mdi->BringToFront();
  f->BringToFront();
  Settle();
  f->txtChecksValue.SetFocus();
  Settle();
  // The keys may close the window.
  f = HandOverTheKeys<custody::frmDarDebits>(answer);
  if (!f) return 1;
  std::printf("on the screen: cheque %s of %s dated %s\n", qPrintable(f->txtchecksNo.Text()), qPrintable(f->txtChecksValue.Text()),
              qPrintable(f->dtChecksDate.Value().toString(Qt::ISODate)));
  answer.emplace();
  f->CmdExit.Press();
  Settle();
  PrintStored("after");
  PictureSettlement(QStringLiteral("9-settlement-after"));
  core::CloseAllForms();
  return 0;
}
