// The home receipt screen driven from a real keyboard: the program logs in as the demo's
// home user, opens the receipt screen and then only listens, while tools/keyboard_walkthrough.sh
// types at the X server (an Arabic layout) and takes the screenshots. Each focus change is
// printed, so that the keys can be followed; when the file "done" appears in the shots folder
// (or after two minutes) the receipts stored are printed and the program ends.
#include <QApplication>
#include <QTimer>
#include <ado/recordset.h>
#include <cstdio>

#include "ModDataBase.h"
#include "SponsorshipWindows.h"
#include "Walkthrough.h"
#include "forms/Control.h"
#include "forms/Printing.h"
#include "frmKfalaHomeIncome.h"

using namespace fenvaro;
using namespace fenvaro::walkthrough;

namespace {
QString ControlName(QWidget* w) {
  for (; w; w = w->parentWidget())
    if (auto* f = forms::Form::Find<sponsorship::frmKfalaHomeIncome>())
      for (forms::Control* c : f->Controls())
        if (c->widget() == w) return c->Name();
  return QStringLiteral("(other)");
}
}  // namespace

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  Start(argc, argv);
  sponsorship::RegisterSponsorshipWindows();
  forms::Printer::SetTestPrinters({QStringLiteral("EPSON LQ-350 (reception)")}, ShotsFolder());

  forms::TestAnswerer answer;
  core::mdiMain* mdi = Login(answer, QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("1234"));
  if (!mdi) return 1;
  auto* r = Open<sponsorship::frmKfalaHomeIncome>(*mdi, "mnuEradKfalat");
  if (!r) return 1;
  Settle();
  QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
    std::printf("focus: %s\n", qPrintable(ControlName(now)));
    std::fflush(stdout);
  });
  PrintKeysDelivered();
  r->txtMoneyAmount.Change += [r] {
    std::printf("amount: %s\n", qPrintable(r->txtMoneyAmount.Text()));
    std::fflush(stdout);
  };
  std::printf("focus at opening: %s\nready\n", qPrintable(ControlName(QApplication::focusWidget())));
  std::fflush(stdout);

  ListenUntilDone(answer);
  std::printf("on the screen: number %s, book %s, donor %s (%s), amount %s (%s), state %s\n",
              qPrintable(r->txtMoneyDeliveryCode.Text()), qPrintable(r->txtBookNo.Text()),
              qPrintable(r->txtDonatorName.Text()), qPrintable(r->txtPersonID.Text()),
              qPrintable(r->txtMoneyAmount.Text()), qPrintable(r->txtNumToAlpha.Text()),
              qPrintable(r->TxtModFlag.Text()));
  ado::Recordset rs;
  rs.Open(QStringLiteral("select h.Trans_Code, h.BookNo, p.Person_Name, h.Donation_Money, h.Trans_Type from tblTransHeaders h "
                         "join tblSuppClientDonator p on p.Person_ID = h.Person_ID where h.Trans_Code = '000106'"),
          core::Conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
  if (rs.Eof()) std::printf("stored: no receipt 000106\n");
  for (; !rs.Eof(); rs.MoveNext())
    std::printf("stored: receipt %s book %s for %s, amount %s, kind %s\n", qPrintable(rs("Trans_Code").toString()),
                qPrintable(rs("BookNo").toString()), qPrintable(rs("Person_Name").toString()), qPrintable(rs("Donation_Money").toString()),
                qPrintable(rs("Trans_Type").toString()));
  rs.Close();
  r->TxtModFlag.SetText(QStringLiteral("R"));
  core::CloseAllForms();
  return 0;
}
