// A transfer between safes that its receiver spent from, edited from a real keyboard: the
// demo's transfer of 3,000 from the main administration's safe to دار الامل, of which the home
// then spent 2,500 on a spending permission of its own. The program logs in as the demo's
// administrator, prints both custodies (no window shows a home's custody), opens the transfer
// screen on that transfer (no command of the main window opens it: it is opened by name) and
// then only listens, its message boxes shown as a user sees them, while
// tools/spent_custody_transfer_walkthrough.sh edits the value to 1,000 and saves on an Arabic
// layout, taking the screenshots and answering the refusal. When the file "done" appears in
// the shots folder the custodies are printed again.
#include <ado/recordset.h>
#include <cstdio>
#include <optional>

#include "CustodyWindows.h"
#include "FrmMoneyTransfair.h"
#include "MasterDataWindows.h"
#include "ModDataBase.h"
#include "ModUserPermsion.h"
#include "Walkthrough.h"

using namespace fenvaro;
using namespace fenvaro::walkthrough;

namespace {

constexpr long kAdministration = 1, kAmal = 2;

void PrintCustody(const char* when) {
  for (long dep : {kAdministration, kAmal}) {
    ado::Recordset rs = core::Conn.Execute(
        QStringLiteral("select CurrentValue from VWDepTotalMoney where Dest_ID=%1").arg(dep));
    std::printf("%s: the custody of department %ld holds %s\n", when, dep,
                rs.Eof() ? "nothing" : qPrintable(rs.Fields(0).toString()));
  }
}

}  // namespace

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  Start(argc, argv);
  masterdata::RegisterMasterDataWindows();
  custody::RegisterCustodyWindows();

  std::optional<forms::TestAnswerer> answer(std::in_place);
  core::mdiMain* mdi = Login(*answer, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("admin"));
  if (!mdi) return 1;
  // دار الامل spends 2,500 of the 3,000 it was handed, on a spending permission of its own.
  core::Conn.Execute(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dep_ID, MoneyType) "
                                    "select coalesce(max(cast(Trans_Code as integer)),0)+1, '2026-03-20', 9, %1, 1 "
                                    "from tblTransHeaders where Trans_Type=9")
                         .arg(kAmal));
  core::Conn.Execute(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Acc_Type, Notes) "
                                    "values ((select max(Trans_Head_ID) from tblTransHeaders), 2500, 1, 'مصروفات الدار')"));
  PrintCustody("before");

  core::ShowWindow(QStringLiteral("FrmMoneyTransfair"));
  Settle();
  auto* f = forms::Form::Find<custody::FrmMoneyTransfair>();
  if (!f) {
    std::printf("no transfer window\n");
    return 1;
  }
  // The demo's transfer is the last one.
  f->CmdLast.Press();
  Settle();
  PrintMessages(*answer);
  std::printf("transfer %s from %s to %s of %s\n", qPrintable(f->txtCode.Text()), qPrintable(f->DCDepFrom.Text()),
              qPrintable(f->DCDepTo.Text()), qPrintable(f->TxtValue.Text()));
  f->CmdEdit.SetFocus();
  Settle();
  // The keys may close the window.
  f = HandOverTheKeys<custody::FrmMoneyTransfair>(answer);
  if (!f) return 1;
  std::printf("on the screen: state %s, value %s\n", qPrintable(f->TxtModFlag.Text()), qPrintable(f->TxtValue.Text()));
  answer.emplace();
  f->TxtModFlag.SetText(QStringLiteral("R"));
  f->cmdExit.Press();
  Settle();
  PrintCustody("after");
  core::CloseAllForms();
  return 0;
}
