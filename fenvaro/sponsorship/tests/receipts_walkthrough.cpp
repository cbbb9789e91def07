// A session at the home receipt screen as a new user of a home has it, under a real display:
// the login, the screen opened from the main menu, a sponsorship receipt for two months typed
// at the keyboard and saved, printed on the home's Epson (a print queue that writes its pages
// to the screenshot folder) and written as the PDF a user can open. Screenshots of each step
// and the PDF go to the folder given as the first argument.
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <cstdio>

#include "SponsorshipWindows.h"
#include "Walkthrough.h"
#include "forms/Printing.h"
#include "frmKfalaHomeIncome.h"

using namespace fenvaro;
using namespace fenvaro::walkthrough;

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
  Shot(QStringLiteral("1-new-receipt"));

  // A sponsorship: the kind, the number, the sponsor, the amount, the status, the way of knowing.
  Key(r->OptIncomeType1, Qt::Key_Space);
  Type(r->txtMoneyDeliveryCode, QStringLiteral("000105"));
  Key(r->txtMoneyDeliveryCode, Qt::Key_Tab);
  std::printf("book proposed: %s\n", qPrintable(r->txtBookNo.Text()));
  Type(r->txtDonatorName, QStringLiteral("ممدوح عبد العزيز"));
  Shot(QStringLiteral("2-sponsor-list"));
  Key(r->txtDonatorName, Qt::Key_Tab);
  Type(r->txtMoneyAmount, QStringLiteral("300"));
  Key(r->DCombDonationAim, Qt::Key_Down);
  Key(r->DCKnownReading, Qt::Key_Down);
  // The second month: the month box moves on one month and "+" adds it.
  r->DTMonth.SetValue(r->DTMonth.Value().addMonths(1));
  Key(r->CmdAddRow, Qt::Key_Space);
  std::printf("sponsor %s (%s), amount %s in words %s, months %lld\n", qPrintable(r->txtDonatorName.Text()),
              qPrintable(r->txtPersonID.Text()), qPrintable(r->txtMoneyAmount.Text()),
              qPrintable(r->txtNumToAlpha.Text()), static_cast<long long>(r->GridMonths().size()));
  Shot(QStringLiteral("3-receipt-typed"));
  Key(r->cmdSave, Qt::Key_Space);
  PrintMessages(answer);
  std::printf("pages printed on %s: %d\n", qPrintable(forms::Printer::Current()), forms::Printer::TestPagesPrinted());
  Shot(QStringLiteral("4-after-save"));

  // The saved receipt again (the new one left), and its page as a PDF.
  r->CmdUndo.Press();
  r->CmdLast.Press();
  Settle();
  Shot(QStringLiteral("5-saved-receipt"));
  const QString pdf = QDir(ShotsFolder()).filePath(QStringLiteral("receipt-000105.pdf"));
  std::printf("pdf %s: %s\n", qPrintable(pdf), r->PrintReceiptToPdf(pdf) ? "written" : "failed");
  PrintMessages(answer);

  // A donation: the clerk picks one donor, then types another's name over it, and pastes an
  // amount written with a thousands separator.
  r->cmdNew.Press();
  Key(r->OptIncomeType0, Qt::Key_Space);
  Type(r->txtMoneyDeliveryCode, QStringLiteral("000106"));
  Type(r->txtDonatorName, QStringLiteral("محمد عبد"));
  r->DCombDonatorName.SetBoundText(QStringLiteral("1"));
  r->DCombDonatorName.Click();
  Settle();
  std::printf("donor chosen: %s (%s)\n", qPrintable(r->txtDonatorName.Text()), qPrintable(r->txtPersonID.Text()));
  r->txtDonatorName.SetFocus();
  static_cast<QLineEdit*>(r->txtDonatorName.widget())->selectAll();
  Type(r->txtDonatorName, QStringLiteral("سلوى احمد"));
  std::printf("name typed over it: %s, key now '%s'\n", qPrintable(r->txtDonatorName.Text()),
              qPrintable(r->txtPersonID.Text()));
  Key(r->txtDonatorName, Qt::Key_Tab);
  std::printf("after leaving the box: key %s\n", qPrintable(r->txtPersonID.Text()));
  QGuiApplication::clipboard()->setText(QStringLiteral("1,500"));
  r->txtMoneyAmount.SetFocus();
  static_cast<QLineEdit*>(r->txtMoneyAmount.widget())->paste();
  Settle();
  std::printf("amount pasted %s, in words %s\n", qPrintable(r->txtMoneyAmount.Text()), qPrintable(r->txtNumToAlpha.Text()));
  Key(r->DCombDonationAim, Qt::Key_Down);
  Key(r->cmbDonationType, Qt::Key_Down);
  Key(r->cmbDonCat, Qt::Key_Down);
  Key(r->DCKnownReading, Qt::Key_Down);
  Shot(QStringLiteral("6-donation-typed"));
  r->chkPrint.SetValue(forms::vbUnchecked);
  Key(r->cmdSave, Qt::Key_Space);
  PrintMessages(answer);
  r->CmdUndo.Press();
  r->CmdLast.Press();
  Settle();
  std::printf("stored for %s, amount %s\n", qPrintable(r->txtDonatorName.Text()), qPrintable(r->txtMoneyAmount.Text()));
  Shot(QStringLiteral("7-donation-saved"));

  core::CloseAllForms();
  return 0;
}
