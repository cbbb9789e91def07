// A session at the stores as a new user has it, under a real display: a receipt of دار
// الامل taken into its store by its number, part of it issued to a beneficiary, part
// transferred to دار السلام and taken in there; the stock windows, and the stock report
// written to a PDF. Screenshots go to the folder given as the first argument; messages are
// answered as a user would and printed.
#include <QDir>
#include <cstdio>

#include "ClsReport.h"
#include "FrmShowReport.h"
#include "LoginState.h"
#include "MasterDataWindows.h"
#include "ModDataBase.h"
#include "StockWindows.h"
#include "StoresWindows.h"
#include "Walkthrough.h"
#include "frmAddToStore.h"
#include "frmSpendPermission.h"

using namespace fenvaro;
using namespace fenvaro::walkthrough;

namespace {

// A permit that takes in the document with that number.
// The store keeper is chosen by the user (an administrator keeps no store himself).
void TakeIn(stores::frmAddToStore& f, forms::TestAnswerer& answer, const QString& permit, const QString& source,
            const QString& keeperCode, const QString& shot) {
  // Starting a new permit comes first, since the number and the source typed next belong to that
  // fresh record. The source may be a receipt's number or a transfer voucher's; both runs go
  // through this same path.
  f.cmdNew.Press();
  Type(f.txtDocCode, permit);
  Type(f.TxtDocAddNo, source);
  // The keeper's box is bound to Emp_ID, while the caller knows the keeper by Emp_Code, so the
  // code is looked up first.
  f.DCDestStoreKeeper.SetBoundText(
      core::Conn.Execute(QStringLiteral("select Emp_ID from tblEmployees where Emp_Code='%1'").arg(keeperCode)).Fields(0).Value().toString());
  Settle();
  Shot(shot + QStringLiteral("-typed"));
  // Apart from the two numbers, these figures are read back from the form before saving. They show
  // what the window holds once the source number is typed. One row is taken off because row 0 of
  // the grid is its heading.
  std::printf("permit %s from %s: kind %d, giver %s, store %s, %d lines, total %s\n", qPrintable(permit), qPrintable(source),
              f.CmbTreatType.ListIndex(), qPrintable(f.DCDonatorDep.Text()), qPrintable(f.DCDestDep.Text()),
              f.VSGrid.Rows() - 1, qPrintable(f.txtTotalItems.Text()));
  f.cmdSave.Press();
  PrintMessages(answer);
  Shot(shot + QStringLiteral("-saved"));
}

// Fills and saves a one-line voucher from home 2. The kind is passed as one of the form's own
// option buttons, so it must belong to the same form as f. Destination and receiver are bound
// identifiers, not codes.
void Issue(stores::frmSpendPermission& f, forms::TestAnswerer& answer, const QString& number, forms::OptionButton& kind,
           const QString& dest, const QString& receiver, const QString& code, const QString& quantity, const QString& shot) {
  f.cmdNew.Press();
  Type(f.txtPermissionCode, number);
  f.DCombHome.SetBoundText(QStringLiteral("2"));
  kind.SetValue(true);
  f.DCombDestination.SetBoundText(dest);
  f.DCombReciever.SetBoundText(receiver);
  // Both vouchers are issued by the keeper who took the receipt into home 2, again found by code
  // because the box holds Emp_ID.
  f.DCombStoreKeeper.SetBoundText(
      fenvaro::core::Conn.Execute(QStringLiteral("select Emp_ID from tblEmployees where Emp_Code='060216'")).Fields(0).Value().toString());
  // Row 1 is the first line of the voucher, below the heading row.
  SetCell(f.FlexGrid, 1, "ItemCode", code);
  SetCell(f.FlexGrid, 1, "ItemQuantity", quantity);
  SetCell(f.FlexGrid, 1, "Value", QStringLiteral("100"));
  Settle();
  Shot(shot + QStringLiteral("-typed"));
  f.cmdSave.Press();
  PrintMessages(answer);
  Shot(shot + QStringLiteral("-saved"));
}

}  // namespace

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  Start(argc, argv);
  // The windows are registered before login, ahead of the Open calls below that ask for them by
  // menu name.
  masterdata::RegisterMasterDataWindows();
  stores::RegisterStoresWindows();
  reports::RegisterReports();

  forms::TestAnswerer answer;
  core::mdiMain* mdi = Login(answer, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("admin"));
  // Status 1 means that the login or one of the windows failed. Stock figures are printed for the
  // reader and do not change the status.
  if (!mdi) return 1;
  // A receipt of دار الامل from a donor, as its screen stores it.
  core::Conn.Execute(QStringLiteral(
      "insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, TreatType, Person_ID, Dest_ID) "
      "values ('8101', '2026-04-02', 5, 0, 2, 2)"));
  // The line finds its header as the highest Trans_Head_ID, so it has to follow the header's
  // insert directly. It brings 40 units of one item, whose two identifiers are looked up from its
  // code; an unknown code would add no line at all.
  core::Conn.Execute(QStringLiteral(
      "insert into tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Status_ID, Item_Value) "
      "select (select max(Trans_Head_ID) from tblTransHeaders), Item_Main_ID, Item_Branched_ID, 40, 0, 750 "
      "from tblItemsBranched where Item_Branched_Code='070102002'"));

  // This window is pictured before the permit is made, while receipt 8101 has not yet been taken
  // in.
  auto* notAdded = Open<stores::FrmItemsNotAdded>(*mdi, "mnuNotAddedItems");
  if (!notAdded) return 1;
  // Home 2 is the Dest_ID given to the receipt above.
  notAdded->DCombHome.SetBoundText(QStringLiteral("2"));
  Settle();
  Shot(QStringLiteral("1-receipts-waiting"));
  notAdded->CmdOk.Press();

  auto* permit = Open<stores::frmAddToStore>(*mdi, "mnuAddToStore");
  if (!permit) return 1;
  TakeIn(*permit, answer, QStringLiteral("11"), QStringLiteral("8101"), QStringLiteral("060216"), QStringLiteral("2-permit"));
  permit->cmdExit.Press();

  auto* issue = Open<stores::frmSpendPermission>(*mdi, "mnuStoreSpendPermission");
  if (!issue) return 1;
  // Of the 40 units taken in, 12.5 go to the beneficiary, which leaves 27.5 of this receipt.
  Issue(*issue, answer, QStringLiteral("11"), issue->OptDonation, QStringLiteral("41"), QStringLiteral("41"),
        QStringLiteral("070102002"), QStringLiteral("12.5"), QStringLiteral("3-donation"));
  // The transfer asks for 30 when only 27.5 of the receipt remain, so this save tries a quantity
  // above what the receipt still covers. The receiver is the keeper who later takes the goods in
  // at home 4.
  Issue(*issue, answer, QStringLiteral("12"), issue->OptTransfer, QStringLiteral("4"),
        core::Conn.Execute(QStringLiteral("select Emp_ID from tblEmployees where Emp_Code='060228'")).Fields(0).Value().toString(),
        QStringLiteral("070102002"), QStringLiteral("30"), QStringLiteral("4-transfer-too-much"));
  // Only the quantity is changed, and cmdNew is not pressed, so the rest of the voucher stays as
  // typed. With 20 units, 7.5 of the receipt's 40 would stay in home 2.
  issue->FlexGrid.SetTextMatrix(1, QStringLiteral("ItemQuantity"), QStringLiteral("20"));
  issue->cmdSave.Press();
  PrintMessages(answer);
  Shot(QStringLiteral("5-transfer-saved"));
  issue->cmdExit.Press();

  // The earlier permit window was closed through cmdExit, so the pointer is fetched anew and the
  // old one is not used again.
  permit = Open<stores::frmAddToStore>(*mdi, "mnuAddToStore");
  if (!permit) return 1;
  // The first 12 is the permit's own number, the second that of the transfer voucher it takes in.
  // The keeper is the one named as receiver on that voucher.
  TakeIn(*permit, answer, QStringLiteral("12"), QStringLiteral("12"), QStringLiteral("060228"), QStringLiteral("6-taken-in"));
  permit->cmdExit.Press();

  auto* stock = Open<stores::FrmStoreItems>(*mdi, "mnuStoreItems");
  if (!stock) return 1;
  // Home 2 sent the transfer and home 4 received it, so the two listings show both sides of the
  // movement.
  for (const auto& [home, shot] : {std::pair{"2", "7-stock-amal"}, std::pair{"4", "8-stock-salam"}}) {
    stock->DCombHome.SetBoundText(QString::fromLatin1(home));
    Settle();
    Shot(QString::fromLatin1(shot));
    for (int r = 1; r < stock->Flex.Rows(); ++r)
      std::printf("store %s: %s %s\n", home, qPrintable(stock->Flex.TextMatrix(r, QStringLiteral("Item_ID"))),
                  qPrintable(stock->Flex.TextMatrix(r, QStringLiteral("DestItem_Quantity"))));
  }
  stock->CmdOk.Press();

  reports::ClsReport report;
  report.SQLWhere = QString();
  report.ShowItemsInStoreInfo();
  Settle();
  PrintMessages(answer);
  // The report call hands back no window here, so the viewer is looked up among the forms. If none
  // is found, that is printed and the export is skipped.
  if (auto* shown = forms::Form::Find<reports::FrmShowReport>()) {
    Shot(QStringLiteral("9-stock-report"));
    const QString pdf = QDir(ShotsFolder()).filePath(QStringLiteral("items-in-store.pdf"));
    // The PDF lands beside the screenshots, and the result of the export picks the word that is
    // printed.
    std::printf("pdf %s: %s\n", qPrintable(pdf), shown->VantaViewer1.Viewer().exportPdf(pdf) ? "written" : "failed");
  } else {
    std::printf("no report window\n");
  }
  return 0;
}
