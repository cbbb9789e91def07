// A session at the sponsor register as a new user of a home has it, under a real display
// (the demo's home user, given the sponsors' screen):
// the login, the register opened from the main menu, a sponsor typed and saved, found
// through the search, cancelled, and marked cancelled by the search. Screenshots of each
// step are written to the folder given as the first argument; messages are answered as a
// user would and printed.
#include <cstdio>

#include "FrmPersonsDonatorKfala.h"
#include "FrmPersonsDonatorKfalaSearch.h"
#include "ModDataBase.h"
#include "PersonsWindows.h"
#include "SponsorWindows.h"
#include "SponsorshipWindows.h"
#include "Walkthrough.h"
#include "frmHomeIncomeSearch.h"
#include "frmKfalaHomeIncomeOld.h"

using namespace fenvaro;
using namespace fenvaro::walkthrough;

namespace {

void PrintRows(const sponsorship::FrmPersonsDonatorKfalaSearch& s) {
  for (int r = 1; r < s.Flex.Rows(); ++r)
    std::printf("row %d: %s %s %s\n", r, qPrintable(s.Flex.TextMatrix(r, QStringLiteral("Person_Code"))),
                qPrintable(s.Flex.TextMatrix(r, QStringLiteral("Person_Name"))),
                qPrintable(s.Flex.TextMatrix(r, QStringLiteral("colisDeleted"))));
}

}  // namespace

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  Start(argc, argv);
  persons::RegisterPersonsWindows();
  sponsorship::RegisterSponsorshipWindows();
  sponsorship::RegisterSponsorWindows();

  forms::TestAnswerer answer;
  core::mdiMain* mdi = Login(answer, QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("1234"));
  if (!mdi) return 1;
  // Her manager has given her the sponsors' screen besides the donors and the receipts: the
  // main menu asks for the right when she chooses the screen.
  core::Conn.Execute(QStringLiteral("update tblJunkUsersScreens set Log_IN=1, NewRec=1, EditRec=1, FindRec=1 "
                                    "where User_ID=2 and ScreenID=6"));

  // A new sponsor of the user's home, typed at the keyboard.
  auto* reg = Open<sponsorship::FrmPersonsDonatorKfala>(*mdi, "mnuKfalaPersonsDonators");
  if (!reg) {
    PrintMessages(answer);
    return 1;
  }
  Type(reg->TxtPersonName, QStringLiteral("ابراهيم فتحى عبد العزيز"));
  Type(reg->txtKfalaValue, QStringLiteral("250"));
  if (reg->DCKnownReading.ListCount() > 0) reg->DCKnownReading.SetBoundText(reg->DCKnownReading.ListKey(0));
  if (reg->dcProduct.ListCount() > 0) reg->dcProduct.SetBoundText(reg->dcProduct.ListKey(0));
  if (reg->DCGovern.ListCount() > 0) reg->DCGovern.SetBoundText(reg->DCGovern.ListKey(0));
  Settle();
  if (reg->DCCity.ListCount() > 0) reg->DCCity.SetBoundText(reg->DCCity.ListKey(0));
  Type(reg->TxtAddress, QStringLiteral("شارع الهرم 45"));
  Type(reg->TxtPhoneHome, QStringLiteral("0233445566"));
  Type(reg->TxtMobile, QStringLiteral("01223344556"));
  Type(reg->TxtNotes, QStringLiteral("كفالة يتيم شهرية"));
  std::printf("code proposed: %s\n", qPrintable(reg->TxtPersonCode.Text()));
  Shot(QStringLiteral("1-sponsor-typed"));
  reg->cmdSave.Press();
  PrintMessages(answer);

  // Found through the search by a part of his name.
  reg->CmdUndo.Press();
  reg->CmdSearch.Press();
  auto* search = forms::Form::Find<sponsorship::FrmPersonsDonatorKfalaSearch>();
  if (!search) {
    std::printf("the search did not open\n");
    return 1;
  }
  Settle();
  Type(search->TxtPersonName, QStringLiteral("فتحى"));
  search->CmdFind.Press();
  PrintMessages(answer);
  PrintRows(*search);
  if (search->Flex.Rows() > 1) search->Flex.Select(1, 1);
  Shot(QStringLiteral("2-found-in-search"));

  // Shown on the register, and cancelled there.
  search->CmdShow.Press();
  Settle();
  std::printf("shown: %s, %s\n", qPrintable(reg->TxtPersonCode.Text()), qPrintable(reg->TxtPersonName.Text()));
  reg->CmdEdit.Press();
  reg->chkKfaladeleted.SetValue(forms::vbChecked);
  Shot(QStringLiteral("3-cancelling"));
  reg->cmdSave.Press();
  PrintMessages(answer);

  // The search marks him.
  reg->CmdSearch.Press();
  search = forms::Form::Find<sponsorship::FrmPersonsDonatorKfalaSearch>();
  if (!search) return 1;
  Settle();
  Type(search->TxtPersonName, QStringLiteral("فتحى"));
  search->CmdFind.Press();
  PrintMessages(answer);
  PrintRows(*search);
  Shot(QStringLiteral("4-search-marks-cancelled"));

  // The screens no command opens, as they look: the older receipt screen and the donation
  // receipt search.
  search->CmdExit.Press();
  reg->cmdExit.Press();
  auto& older = forms::Form::Open<sponsorship::frmKfalaHomeIncomeOld>();
  Settle();
  older.BringToFront();
  Shot(QStringLiteral("5-older-receipt-screen"));
  older.cmdExit.Press();
  auto& donations = forms::Form::Open<sponsorship::frmHomeIncomeSearch>();
  Settle();
  donations.CmdFind.Press();
  PrintMessages(answer);
  if (donations.Flex.Rows() > 1) std::printf("donation receipts found: %d\n", donations.Flex.Rows() - 1);
  Shot(QStringLiteral("6-donation-receipt-search"));

  core::CloseAllForms();
  return 0;
}
