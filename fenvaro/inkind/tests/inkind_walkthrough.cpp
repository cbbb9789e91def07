// A session at the item catalogue as a new user has it, under a real display: a main item,
// then two sub-items under it with their prices, chosen and typed at the keyboard.
// Screenshots of each step are written to the folder given as the first argument; messages
// are answered as a user would and printed.
#include <cstdio>

#include "InKindWindows.h"
#include "MasterDataWindows.h"
#include "Walkthrough.h"
#include "forms/Keyboard.h"
#include "frmDonationItems.h"
#include "frmMainItems.h"

using namespace fenvaro;
using namespace fenvaro::walkthrough;

namespace {

void SubItem(inkind::frmDonationItems& f, forms::TestAnswerer& answer, const QString& name, const QString& newPrice,
             const QString& usedPrice, const QString& badPrice, const QString& shot) {
  f.cmdNew.Press();
  Type(f.DCombMainItems, QStringLiteral("أجهزة"));
  Key(f.DCombMainItems, Qt::Key_Return);
  std::printf("main item %s, proposed code %s\n", qPrintable(f.DCombMainItems.Text()), qPrintable(f.txtDonationCode.Text()));
  Type(f.txtDonationType, name);
  Type(f.txtItemNewPrice, newPrice);
  Type(f.txtItemNewUsedPrice, usedPrice);
  Type(f.txtItemBadPrice, badPrice);
  Shot(shot + QStringLiteral("-typed"));
  f.cmdSave.Press();
  PrintMessages(answer);
  Shot(shot + QStringLiteral("-saved"));
}

}  // namespace

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  Start(argc, argv);
  masterdata::RegisterMasterDataWindows();
  inkind::RegisterInKindWindows();

  forms::TestAnswerer answer;
  core::mdiMain* mdi = Login(answer, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("admin"));
  if (!mdi) return 1;

  // A main item.
  auto* main = Open<inkind::frmMainItems>(*mdi, "mnuDonStuffMain");
  if (!main) return 1;
  Shot(QStringLiteral("1-main-items-opened"));
  main->cmdNew.Press();
  Type(main->txtDonationType, QStringLiteral("أجهزة كهربائية"));
  Type(main->txtNotes, QStringLiteral("أجهزة منزلية مستعملة وجديدة"));
  std::printf("main item code %s\n", qPrintable(main->txtItemCode.Text()));
  Shot(QStringLiteral("2-main-item-typed"));
  main->cmdSave.Press();
  PrintMessages(answer);
  Shot(QStringLiteral("3-main-item-saved"));
  main->cmdExit.Press();

  // Two sub-items under it, with prices.
  auto* sub = Open<inkind::frmDonationItems>(*mdi, "mnuDonStuffBranch");
  if (!sub) return 1;
  Shot(QStringLiteral("4-sub-items-opened"));
  SubItem(*sub, answer, QStringLiteral("غسالة"), QStringLiteral("7,500"), QStringLiteral("4000"), QString(),
          QStringLiteral("5-first-sub-item"));
  SubItem(*sub, answer, QStringLiteral("مروحة"), QStringLiteral("650.50"), QStringLiteral("0"), QStringLiteral("100"),
          QStringLiteral("6-second-sub-item"));
  sub->CmdLast.Press();
  Shot(QStringLiteral("7-last-sub-item"));
  std::printf("last sub-item %s %s: new %s, used %s, consumed %s\n", qPrintable(sub->txtDonationCode.Text()),
              qPrintable(sub->txtDonationType.Text()), qPrintable(sub->txtItemNewPrice.Text()),
              qPrintable(sub->txtItemNewUsedPrice.Text()), qPrintable(sub->txtItemBadPrice.Text()));
  sub->cmdExit.Press();
  PrintMessages(answer);
  return 0;
}
