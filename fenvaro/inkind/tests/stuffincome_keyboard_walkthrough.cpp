// The store keeper's in-kind receipt typed from a real keyboard: the program logs in as the
// demo's administrator, opens the receipt screen from its menu with the receipt's number, home,
// donor, receiver and manager filled and one empty line, puts the focus on the line's main item
// and then only listens, while tools/stuffincome_keyboard_walkthrough.sh types the line (main
// item, sub-item, quantity, condition) and a second one at the X server with an Arabic layout
// and saves with Alt+ح, taking the screenshots. When the file "done" appears in the shots folder
// the receipt's stored lines are printed.
#include <ado/recordset.h>
#include <cstdio>

#include "InKindWindows.h"
#include "MasterDataWindows.h"
#include "ModDataBase.h"
#include "Walkthrough.h"
#include "frmStuffIncome.h"

using namespace fenvaro;
using namespace fenvaro::walkthrough;

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  Start(argc, argv);
  masterdata::RegisterMasterDataWindows();
  inkind::RegisterInKindWindows();

  forms::TestAnswerer answer;
  core::mdiMain* mdi = Login(answer, QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("admin"));
  if (!mdi) return 1;
  auto* f = Open<inkind::frmStuffIncome>(*mdi, "mnuRecieveDoc");
  if (!f) return 1;
  PrintMessages(answer);
  Type(f->txtDocCode, QStringLiteral("41"));
  Type(f->DCombHome, QStringLiteral("دار الا"));
  Key(f->DCombHome, Qt::Key_Return);
  Type(f->txtDonatorName, QStringLiteral("عادل"));
  Settle();
  Key(f->txtDonatorName, Qt::Key_Down);
  Key(f->DCombDonatorName, Qt::Key_Return);
  f->DCombReciever.SetBoundText(f->DCombReciever.ListKey(0));
  f->DCombManager.SetBoundText(f->DCombManager.ListKey(0));
  if (f->VSGrid.Rows() < 2) f->CmdAddBranch.Press();
  f->VSGrid.Select(1, f->VSGrid.ColIndex(QStringLiteral("Main_Item_Name")));
  f->VSGrid.SetFocus();
  Settle();
  std::printf("receipt %s of %s at %s, %d line(s)\n", qPrintable(f->txtDocCode.Text()), qPrintable(f->txtDonatorName.Text()),
              qPrintable(f->DCombHome.Text()), f->VSGrid.Rows() - 1);
  SayReady();

  ListenUntilDone(answer);
  std::printf("on the screen: state %s, notes \"%s\", line 1: %s / %s x %s (%s) at %s\n", qPrintable(f->TxtModFlag.Text()),
              qPrintable(f->txtNotes.Text()), qPrintable(f->VSGrid.DisplayText(1, 1)), qPrintable(f->VSGrid.DisplayText(1, 2)),
              qPrintable(f->VSGrid.TextMatrix(1, QStringLiteral("Item_Quantity"))), qPrintable(f->VSGrid.DisplayText(1, 4)),
              qPrintable(f->VSGrid.TextMatrix(1, QStringLiteral("Item_Price"))));
  ado::Recordset rs;
  rs.Open(QStringLiteral("select h.HeadNotes, i.Item_Name, b.Item_Branched_Name, d.Item_Quantity, d.Item_Status_ID, d.Item_Value "
                         "from tblTransHeaders h join tblTransDetailsItems d on d.Trans_Header_ID = h.Trans_Head_ID "
                         "left join tblItems i on i.Item_ID = d.Main_Item_ID "
                         "left join tblItemsBranched b on b.Item_Branched_ID = d.Item_ID "
                         "where h.Trans_Type = 5 and h.Trans_Code = '41'"),
          core::Conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
  if (rs.Eof()) std::printf("stored: no receipt 41\n");
  for (; !rs.Eof(); rs.MoveNext())
    std::printf("stored: notes \"%s\"; %s / %s x %s, condition %s, unit price %s\n", qPrintable(rs("HeadNotes").toString()),
                qPrintable(rs("Item_Name").toString()), qPrintable(rs("Item_Branched_Name").toString()),
                qPrintable(rs("Item_Quantity").toString()), qPrintable(rs("Item_Status_ID").toString()),
                qPrintable(rs("Item_Value").toString()));
  rs.Close();
  f->TxtModFlag.SetText(QStringLiteral("R"));
  core::CloseAllForms();
  return 0;
}
