// A transfer voucher that the other home has taken in, edited from a real keyboard: the
// demo's دار الامل transferred 10 children's clothes to دار الرحمة, whose permit took them
// in. The program logs in as the demo's administrator, pictures both homes' stock, opens the
// store issue voucher on that transfer and then only listens, its message boxes shown as a
// user sees them, while tools/transfer_taken_in_walkthrough.sh edits the quantity to 2 on an
// Arabic layout and saves, takes the screenshots and answers the refusal. When the file
// "done" appears in the shots folder the stock is pictured again and the stored figures printed.
#include <ado/recordset.h>
#include <cstdio>
#include <optional>

#include "MasterDataWindows.h"
#include "ModDataBase.h"
#include "StockWindows.h"
#include "StoresWindows.h"
#include "Walkthrough.h"
#include "frmSpendPermission.h"

using namespace fenvaro;
using namespace fenvaro::walkthrough;

namespace {

constexpr long kAmal = 2;
constexpr long kRahma = 3;
const QString kClothes = QStringLiteral("070101002");

// The stock of children's clothes each home holds, as its running sum stores it.
void PrintStock(const char* when) {
  for (long home : {kAmal, kRahma}) {
    ado::Recordset rs = core::Conn.Execute(
        QStringLiteral("select coalesce(sum(s.QuantityUnits),0)/10000 from tblStockSums s join tblItemsBranched b on "
                       "b.Item_Branched_ID = s.Item_ID where s.Store_ID=%1 and b.Item_Branched_Code='%2'")
            .arg(home)
            .arg(kClothes));
    std::printf("%s: home %ld holds %s children's clothes\n", when, home, qPrintable(rs.Fields(0).toString()));
  }
}

// The stock window of each home, as its user opens it.
void PictureStock(core::mdiMain& mdi, const QString& prefix) {
  auto* stock = Open<stores::FrmStoreItems>(mdi, "mnuStoreItems");
  if (!stock) return;
  for (const auto& [home, name] : {std::pair{kAmal, "amal"}, std::pair{kRahma, "rahma"}}) {
    stock->DCombHome.SetBoundText(QString::number(home));
    Settle();
    Shot(prefix + QStringLiteral("-stock-") + QLatin1String(name));
    for (int r = 1; r < stock->Flex.Rows(); ++r)
      std::printf("stock window, home %ld: %s %s\n", home, qPrintable(stock->Flex.TextMatrix(r, QStringLiteral("Item_ID"))),
                  qPrintable(stock->Flex.TextMatrix(r, QStringLiteral("DestItem_Quantity"))));
  }
  stock->CmdOk.Press();
  Settle();
}

}  // namespace

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  Start(argc, argv);
  masterdata::RegisterMasterDataWindows();
  stores::RegisterStoresWindows();

  std::optional<forms::TestAnswerer> answer(std::in_place);
  core::mdiMain* mdi = Login(*answer, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("admin"));
  if (!mdi) return 1;
  PrintStock("before");
  PictureStock(*mdi, QStringLiteral("1"));

  const long transfer = core::Conn
                            .Execute(QStringLiteral("select Trans_Head_ID from tblTransHeaders where Trans_Type=6 and "
                                                    "Trans_Code='2' and Dep_ID=%1 and Dest_ID=%2")
                                         .arg(kAmal)
                                         .arg(kRahma))
                            .Fields(0)
                            .Value()
                            .toLongLong();
  auto* f = Open<stores::frmSpendPermission>(*mdi, "mnuStoreSpendPermission");
  if (!f) return 1;
  f->FindRec(transfer);
  Settle();
  PrintMessages(*answer);
  std::printf("voucher %s of %s to %s, %d line(s), quantity %s\n", qPrintable(f->txtPermissionCode.Text()),
              qPrintable(f->DCombHome.Text()), qPrintable(f->DCombDestination.Text()), f->FlexGrid.Rows() - 1,
              qPrintable(f->FlexGrid.TextMatrix(1, QStringLiteral("ItemQuantity"))));
  f->CmdEdit.SetFocus();
  Settle();
  // The keys may close the window.
  f = HandOverTheKeys<stores::frmSpendPermission>(answer);
  if (!f) return 1;
  std::printf("on the screen: state %s, line 1 quantity %s\n", qPrintable(f->TxtModFlag.Text()),
              qPrintable(f->FlexGrid.TextMatrix(1, QStringLiteral("ItemQuantity"))));
  answer.emplace();
  f->TxtModFlag.SetText(QStringLiteral("R"));
  f->cmdExit.Press();
  Settle();
  PrintStock("after");
  PictureStock(*mdi, QStringLiteral("9"));
  core::CloseAllForms();
  return 0;
}
