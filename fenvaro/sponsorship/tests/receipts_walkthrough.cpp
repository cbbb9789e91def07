// A session at the home receipt screen as a new user of a home has it, under a real display:
// the login, the screen opened from the main menu, a sponsorship receipt for two months typed
// at the keyboard and saved, printed on the home's Epson (a print queue that writes its pages
// to the screenshot folder) and written as the PDF a user can open. Screenshots of each step
// and the PDF go to the folder given as the first argument.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <cstdio>

#include "FrmSplach.h"
#include "LoginState.h"
#include "Program.h"
#include "SponsorshipWindows.h"
#include "forms/Application.h"
#include "forms/Keyboard.h"
#include "forms/Printing.h"
#include "forms/TestAnswerer.h"
#include "frmKfalaHomeIncome.h"
#include "frmLogin.h"
#include "mdiMain.h"

using namespace fenvaro;

namespace {

QString shots;

void Settle() {
  for (int i = 0; i < 20; ++i) forms::App::DoEvents();
}

void Shot(const QString& name) {
  Settle();
  const QPixmap p = QGuiApplication::primaryScreen()->grabWindow(0);
  const QString file = QDir(shots).filePath(name + QStringLiteral(".png"));
  p.save(file);
  std::printf("screenshot %s\n", qPrintable(file));
}

void PrintMessages(forms::TestAnswerer& a) {
  for (const auto& m : a.Messages()) std::printf("message: %s\n", qPrintable(m.text));
  a.Clear();
}

void Type(forms::Control& c, const QString& text) {
  c.SetFocus();
  Settle();
  forms::keyboard::Type(c, text);
  Settle();
}

void Key(forms::Control& c, Qt::Key key) {
  c.SetFocus();
  Settle();
  forms::keyboard::Press(c, key);
  Settle();
}

}  // namespace

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  shots = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
  QDir().mkpath(shots);
  core::RegisterCoreWindows();
  sponsorship::RegisterSponsorshipWindows();
  forms::Printer::SetTestPrinters({QStringLiteral("EPSON LQ-350 (reception)")}, shots);

  forms::TestAnswerer answer;
  answer.OnModal([](forms::Form& f) {
    auto* login = dynamic_cast<core::frmLogin*>(&f);
    if (!login) return;
    Settle();
    login->dcHomeNames.SetBoundText(QStringLiteral("2"));
    Settle();
    login->dcUserNames.SetBoundText(QStringLiteral("2"));
    login->txtPassword.SetFocus();
    forms::keyboard::Type(login->txtPassword, QStringLiteral("1234"));
    login->cmdLogin.Press();
  });
  if (!core::Main()) return 1;
  core::mdiMain* mdi = nullptr;
  for (int i = 0; i < 200 && !(mdi && mdi->IsVisible()); ++i) {
    QThread::msleep(50);
    forms::App::DoEvents();
    mdi = forms::Form::Find<core::mdiMain>();
  }
  if (!mdi) {
    std::printf("the main window did not open\n");
    return 1;
  }
  PrintMessages(answer);

  mdi->Menu(QStringLiteral("mnuEradKfalat"))->Choose();
  auto* r = forms::Form::Find<sponsorship::frmKfalaHomeIncome>();
  if (!r) {
    std::printf("the receipt screen did not open\n");
    return 1;
  }
  Settle();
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
  const QString pdf = QDir(shots).filePath(QStringLiteral("receipt-000105.pdf"));
  std::printf("pdf %s: %s\n", qPrintable(pdf), r->PrintReceiptToPdf(pdf) ? "written" : "failed");
  PrintMessages(answer);

  core::CloseAllForms();
  return 0;
}
