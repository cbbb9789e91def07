// A session at the donor register as a new user has it, under a real display: the login,
// the register opened from the main menu, a donor with an Arabic name, address and phones
// typed and saved, found again through the search, edited and saved. The user is the demo's
// user of a home. Then pictures of the supplier register and the districts screen. Screenshots of each step are written to the folder
// given as the first argument; messages are answered as a user would and printed.
#include <cstdio>

#include "FrmPersonsDonator.h"
#include "FrmPersonsDonatorSearch.h"
#include "PersonsRegister.h"
#include "PersonsWindows.h"
#include "PlaceLists.h"
#include "Walkthrough.h"

using namespace fenvaro;
using namespace fenvaro::walkthrough;

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  Start(argc, argv);
  persons::RegisterPersonsWindows();

  forms::TestAnswerer answer;
  core::mdiMain* mdi = Login(answer, QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("1234"));
  if (!mdi) return 1;

  // A new donor of the first home, typed at the keyboard.
  auto* donors = Open<persons::FrmPersonsDonator>(*mdi, "mnuPersonsDonator");
  if (!donors) return 1;
  Type(donors->TxtPersonName, QStringLiteral("مصطفى عبد الحميد السيد"));
  donors->DCGovern.SetText(QStringLiteral("القاهرة"));
  donors->DCCity.SetText(QStringLiteral("مدينة نصر"));
  Type(donors->TxtAddress, QStringLiteral("شارع مكرم عبيد عمارة 12"));
  Type(donors->TxtPhoneHome, QStringLiteral("0222718899"));
  Type(donors->TxtMobile, QStringLiteral("01001234599"));
  Type(donors->TxtNotes, QStringLiteral("يفضل الاتصال مساء"));
  std::printf("code proposed: %s\n", qPrintable(donors->TxtPersonCode.Text()));
  Shot(QStringLiteral("1-donor-typed"));
  donors->cmdSave.Press();
  PrintMessages(answer);
  Shot(QStringLiteral("2-after-save"));

  // Found again by a part of his name.
  donors->CmdUndo.Press();
  donors->CmdSearch.Press();
  auto* search = forms::Form::Find<persons::FrmPersonsDonatorSearch>();
  if (!search) {
    std::printf("the search did not open\n");
    return 1;
  }
  Settle();
  Type(search->TxtPersonName, QStringLiteral("عبد الحميد"));
  search->CmdFind.Press();
  PrintMessages(answer);
  if (search->Flex.Rows() > 1) search->Flex.Select(1, 1);
  Shot(QStringLiteral("3-search"));
  search->CmdShow.Press();
  Shot(QStringLiteral("4-found-donor"));
  std::printf("shown: %s, %s, %s\n", qPrintable(donors->TxtPersonName.Text()), qPrintable(donors->TxtPhoneHome.Text()),
              qPrintable(donors->TxtMobile.Text()));

  // Edited and saved.
  donors->CmdEdit.Press();
  donors->TxtMobile.SetText(QString());
  Type(donors->TxtMobile, QStringLiteral("01112223344"));
  donors->cmdSave.Press();
  PrintMessages(answer);
  Shot(QStringLiteral("5-after-edit"));

  // The supplier register and the districts screen, opened directly for their pictures (the
  // home user has no right on them).
  donors->Unload();
  auto& suppliers = forms::Form::Open<persons::FrmPersonsSupplier>();
  Settle();
  suppliers.CmdFrist.Press();
  Shot(QStringLiteral("6-suppliers"));
  suppliers.Unload();
  auto& districts = forms::Form::Open<persons::FrmAddPlacesSub>();
  Settle();
  districts.CmdLast.Press();
  Shot(QStringLiteral("7-districts"));
  core::CloseAllForms();
  return 0;
}
