// A session at the calls and linking screens as new users have it, under a real display: the
// home's user logs an incoming call and an outgoing one in which the donor names two
// persons; then the manager links two receipt books of the home to the deposit that paid
// them in, and finds the link again through the search. Screenshots of each step go to the
// folder given as the first argument; messages are answered as a user would and printed.
#include <ado/recordset.h>

#include <QDate>
#include <cstdio>

#include "CallsWindows.h"
#include "FrmEtslatRecording.h"
#include "ModDataBase.h"
#include "Walkthrough.h"
#include "forms/Keyboard.h"
#include "frmEda3at.h"
#include "frmEda3atSearch.h"
#include "frmLogin.h"

using namespace fenvaro;
using namespace fenvaro::walkthrough;

namespace {

void FillCall(calls::EtslatRecording& f, const QString& name, const QString& phone) {
  f.TxtPersonName.SetFocus();
  forms::keyboard::Type(f.TxtPersonName, name);
  forms::keyboard::Type(f.TxtPhoneHome, phone);
  forms::keyboard::Type(f.TxtMobile, QStringLiteral("01001112233"));
  forms::keyboard::Type(f.txtAddress, QStringLiteral("شارع الجلاء"));
  f.DCKnownReading.SetBoundText(f.DCKnownReading.ListKey(0));
  f.dcProduct.SetBoundText(f.dcProduct.ListKey(0));
  f.DCombReciever.SetBoundText(f.DCombReciever.ListKey(0));
  f.cmbDonationType.SetListIndex(0);
  f.dcEtsalReason.SetBoundText(f.dcEtsalReason.ListKey(1));
  f.dcEtsalResult.SetBoundText(f.dcEtsalResult.ListKey(0));
  f.dcEtsalSource.SetBoundText(f.dcEtsalSource.ListKey(2));
  Settle();
}

int Row(const forms::FlexGrid& grid, const char* key, const QString& text) {
  for (int row = 1; row < grid.Rows(); ++row)
    if (grid.TextMatrix(row, QString::fromLatin1(key)) == text) return row;
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  Start(argc, argv);
  calls::RegisterCallsWindows();

  forms::TestAnswerer answer;
  core::mdiMain* mdi = Login(answer, QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("1234"));
  if (!mdi) return 1;
  // The manager has given her the right to the outgoing calls.
  core::Conn.Execute(QStringLiteral("update tblJunkUsersScreens set Log_IN=1, NewRec=1 where User_ID=2 and ScreenID=45"));

  // An incoming call.
  auto* in = Open<calls::FrmEtslatRecordingComming>(*mdi, "mnuEtslatRecordingComming");
  if (!in) return 1;
  FillCall(*in, QStringLiteral("ممدوح عبد العزيز"), QStringLiteral("0225556677"));
  in->TxtNotes.SetFocus();
  forms::keyboard::Type(in->TxtNotes, QStringLiteral("يسأل عن مواعيد الزيارة"));
  Shot(QStringLiteral("1-incoming-call"));
  in->CmdSave.Press();
  PrintMessages(answer);
  in->CmdExit.Press();

  // An outgoing call in which the donor names two persons.
  auto* out = Open<calls::FrmEtslatRecording>(*mdi, "mnuFrmEtslatRecording");
  if (!out) return 1;
  FillCall(*out, QStringLiteral("نجلاء فؤاد"), QStringLiteral("0224443322"));
  out->chkyesterday.SetValue(forms::vbChecked);
  out->stab.SetTab(1);
  Settle();
  TypeCell(out->flxSelectionData, 1, "colPersonName", QStringLiteral("منى السيد"));
  TypeCell(out->flxSelectionData, 1, "colPersonPhone", QStringLiteral("01223344556"));
  TypeCell(out->flxSelectionData, 2, "colPersonName", QStringLiteral("طارق حسين"));
  TypeCell(out->flxSelectionData, 2, "colPersonPhone", QStringLiteral("0227778899"));
  Shot(QStringLiteral("2-outgoing-call-with-two-suggestions"));
  out->CmdSave.Press();
  PrintMessages(answer);
  Shot(QStringLiteral("3-outgoing-call-saved"));
  out->CmdExit.Press();

  // The manager signs in.
  SignInAgain(answer, *mdi, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("admin"));
  PrintMessages(answer);

  // Books 3 and 4 of دار الامل, paid in by deposit 41.
  auto* link = Open<calls::frmEda3at>(*mdi, "mnuLinkBookes_Eda3at");
  if (!link) return 1;
  link->dtYearJunk.SetValue(QDate(2026, 1, 1));
  link->DCombHome.SetBoundText(QStringLiteral("2"));
  link->CmdRefresh.Press();
  Settle();
  for (const char* book : {"3", "4"}) {
    link->flxBooksNoList.SetRow(Row(link->flxBooksNoList, "colBookesNo", QString::fromLatin1(book)));
    link->cmdAddBookNo.Press();
  }
  link->flxEda3NoList.SetRow(Row(link->flxEda3NoList, "colEda3No", QStringLiteral("41")));
  link->cmdAddEda3No.Press();
  Settle();
  std::printf("books %s, deposits %s\n", qPrintable(link->txtBooksTotal.Text()), qPrintable(link->txtEda3Total.Text()));
  Shot(QStringLiteral("4-two-books-and-a-deposit"));
  link->CmdSave.Press();
  PrintMessages(answer);
  Shot(QStringLiteral("5-link-saved"));

  // The link found again by one of its books.
  link->CmdFind.Press();
  Settle();
  auto* search = forms::Form::Find<calls::frmEda3atSearch>();
  if (!search) return 1;
  search->DCombHome.SetBoundText(QStringLiteral("2"));
  search->txtBookNO.SetFocus();
  forms::keyboard::Type(search->txtBookNO, QStringLiteral("4"));
  search->cmdSearch.Press();
  Settle();
  Shot(QStringLiteral("6-link-search"));
  search->flxJunkBooksEda3Search.SetRow(1);
  search->flxJunkBooksEda3Search_Click();
  Settle();
  std::printf("link %s loaded: %d books, %d deposits\n", qPrintable(link->txtJunkNO.Text()),
              link->flxBookesNoListSaved.Rows() - 1, link->flxEda3NoListSaved.Rows() - 1);
  Shot(QStringLiteral("7-link-found"));
  PrintMessages(answer);
  core::CloseAllForms();
  return 0;
}
