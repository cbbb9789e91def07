// A new user takes an in-kind donation of two items at a home, finds the receipt again with
// the search, and records the committee's inspection of it, under a real display.
// Screenshots of each step are written to the folder given as the first argument; messages
// are answered as a user would and printed.
#include <cstdio>

#include "InKindWindows.h"
#include "MasterDataWindows.h"
#include "Walkthrough.h"
#include "forms/Keyboard.h"
#include "frmStuffIncome.h"
#include "frmStuffIncomeSearch.h"
#include "frmcheckItems.h"

using namespace fenvaro;
using namespace fenvaro::walkthrough;

namespace {

// One line: the main item from its list, the sub-item from the list laid over its cell (the
// arrow key pressed `down` times, the list sorted by name), the quantity typed and the
// condition chosen.
void Line(inkind::frmStuffIncome& f, int row, const QString& main, int down, const QString& quantity,
          const QString& status) {
  SetCell(f.VSGrid, row, "Main_Item_Name", main);
  f.VSGrid.Select(row, f.VSGrid.ColIndex(QStringLiteral("Item_Name")));
  Settle();
  for (int i = 0; i < down; ++i) Key(f.DCSubItems, Qt::Key_Down);
  TypeCell(f.VSGrid, row, "Item_Quantity", quantity);
  SetCell(f.VSGrid, row, "Item_Status", status);
  std::printf("line %d: %s / %s x %s (%s) at %s = %s\n", row, qPrintable(f.VSGrid.DisplayText(row, 1)),
              qPrintable(f.VSGrid.DisplayText(row, 2)), qPrintable(quantity), qPrintable(f.VSGrid.DisplayText(row, 4)),
              qPrintable(f.VSGrid.TextMatrix(row, QStringLiteral("Item_Price"))),
              qPrintable(f.VSGrid.TextMatrix(row, QStringLiteral("Item_Value"))));
}

}  // namespace

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  Start(argc, argv);
  masterdata::RegisterMasterDataWindows();
  inkind::RegisterInKindWindows();

  forms::TestAnswerer answer;
  core::mdiMain* mdi = Login(answer, QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("admin"));
  if (!mdi) return 1;

  // The receipt: number, home, donor, receiver and manager, two lines.
  auto* f = Open<inkind::frmStuffIncome>(*mdi, "mnuRecieveDoc");
  if (!f) return 1;
  Shot(QStringLiteral("1-receipt-opened"));
  Type(f->txtDocCode, QStringLiteral("15"));
  Type(f->DCombHome, QStringLiteral("دار الا"));
  Key(f->DCombHome, Qt::Key_Return);
  Type(f->txtDonatorName, QStringLiteral("عادل"));
  Settle();
  Shot(QStringLiteral("2-donor-list"));
  Key(f->txtDonatorName, Qt::Key_Down);
  Key(f->DCombDonatorName, Qt::Key_Return);
  f->DCombReciever.SetFocus();
  f->DCombReciever.SetBoundText(f->DCombReciever.ListKey(0));
  f->DCombManager.SetBoundText(f->DCombManager.ListKey(0));
  Type(f->txtNotes, QStringLiteral("ملابس شتوية"));
  Line(*f, 1, QStringLiteral("1"), 1, QStringLiteral("3"), QStringLiteral("1"));
  f->CmdAddBranch.Press();
  Line(*f, 2, QStringLiteral("3"), 2, QStringLiteral("1"), QStringLiteral("2"));
  std::printf("donor %s (%s), receiver %s, total quantity %s\n", qPrintable(f->txtDonatorName.Text()),
              qPrintable(f->txtPersonID.Text()), qPrintable(f->DCombReciever.Text()), qPrintable(f->txtTotalItems.Text()));
  Shot(QStringLiteral("3-receipt-typed"));
  f->cmdSave.Press();
  PrintMessages(answer);
  Shot(QStringLiteral("4-receipt-saved"));

  // The search finds it by its number (from browsing: the saved receipt made way for a new
  // one, which Undo leaves); a pick shows it on the receipt screen.
  f->CmdUndo.Press();
  answer.OnModal([&](forms::Form& w) {
    auto& s = static_cast<inkind::frmStuffIncomeSearch&>(w);
    Settle();
    s.DCombHome.SetBoundText(QStringLiteral("2"));
    Type(s.txtEsalNO, QStringLiteral("15"));
    s.CmdFind.Press();
    Settle();
    std::printf("search found %d row(s)\n", s.Flex.Rows() - 1);
    s.Flex.SetRow(1);
    s.Flex_Click();
    Settle();
    Shot(QStringLiteral("5-search-found"));
    s.CmdExit.Press();
  });
  f->CmdSearch.Press();
  Settle();
  Shot(QStringLiteral("6-receipt-found"));
  std::printf("shown receipt %s of %s, %d line(s)\n", qPrintable(f->txtDocCode.Text()), qPrintable(f->txtDonatorName.Text()),
              f->VSGrid.Rows() - 1);

  // The committee's inspection, filled from the receipt's number.
  auto* r = Open<inkind::frmcheckItems>(*mdi, "mnufrmcheckItems");
  if (!r) return 1;
  Shot(QStringLiteral("7-inspection-opened"));
  Type(r->txtDocCode, QStringLiteral("5"));
  Type(r->TxtDocAddNo, QStringLiteral("15"));
  Settle();
  r->DCMang_ID.SetBoundText(r->DCMang_ID.ListKey(0));
  r->DCDestStoreKeeper.SetBoundText(r->DCDestStoreKeeper.ListKey(0));
  std::printf("report from %s (%s), home %s, store keeper %s, %d row(s), quantity %s, value %s\n",
              qPrintable(r->DCDonatorDep.Text()), qPrintable(r->CmbTreatType.Text()), qPrintable(r->DCDestDep.Text()),
              qPrintable(r->DCDestStoreKeeper.Text()), r->VSGrid.Rows() - 1, qPrintable(r->txtTotalItems.Text()),
              qPrintable(r->txtMoneyAlpha.Text()));
  Shot(QStringLiteral("8-inspection-filled"));
  r->cmdSave.Press();
  PrintMessages(answer);
  Shot(QStringLiteral("9-inspection-saved"));
  r->cmdExit.Press();

  // The receipt is now the store's: an edit is refused.
  f->CmdEdit.Press();
  f->cmdSave.Press();
  PrintMessages(answer);
  Shot(QStringLiteral("10-receipt-locked"));
  return 0;
}
