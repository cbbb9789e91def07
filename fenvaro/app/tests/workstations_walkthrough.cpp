// Two workstations on one server database, under real displays: run once as "home" and once as
// "admin", each copy with its own settings pointing at the server (tools/workstations.sh); "home"
// may be followed by the home and its clerk's user number (home 2's clerk otherwise). The
// home's clerk takes a sponsorship receipt; the administration, once the receipt is saved, shows
// the home-incomes report of the home for the receipt's month and finds it there. Both copies
// write their screenshots into the folder given as the first argument and meet there: the home
// writes "saved" after its save, the administration "done" when it has seen the report. Run as
// "balance", a copy shows one user's trial balance alone (tools/trial_balance_shots.sh). Run as
// "journal" and "receipts" (tools/journal_receipts_shots.sh), user 1 saves a journal entry of
// 1,000 lines while home 2's clerk saves donation receipts, each copy saying how long each
// save took.
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cstdio>

#include "FrmDaily.h"
#include "FrmShowReport.h"
#include "ModDataBase.h"
#include "ado/recordset.h"
#include "ProgramWindows.h"
#include "Walkthrough.h"
#include "forms/Printing.h"
#include "frmKfalaHomeIncome.h"
#include "ControlReportForms.h"
#include "frmRepBalanceReviewAccount.h"
#include "frmRepDarIncome.h"

using namespace fenvaro;
using namespace fenvaro::walkthrough;

namespace {

QString Marker(const char* name) { return QDir(ShotsFolder()).filePath(QString::fromLatin1(name)); }

void Touch(const char* name) {
  QFile f(Marker(name));
  f.open(QIODevice::WriteOnly);
}

// Keeps the program's events running until the other copy writes its marker (two minutes at most).
bool WaitFor(const char* name, forms::TestAnswerer& answer) {
  QElapsedTimer waited;
  waited.start();
  while (!QFile::exists(Marker(name)) && waited.elapsed() < 120000) {
    forms::App::DoEvents();
    PrintMessages(answer);
    QThread::msleep(50);
  }
  return QFile::exists(Marker(name));
}

// Shows the report the button asks for and pictures it; false, said, when no report opened.
bool ShowAndPicture(forms::CommandButton& button, forms::TestAnswerer& answer, const char* who, const QString& shot) {
  if (auto* before = forms::Form::Find<reports::FrmShowReport>()) before->Unload();
  button.Press();
  Settle();
  PrintMessages(answer);
  auto* shown = forms::Form::Find<reports::FrmShowReport>();
  if (!shown) {
    std::printf("%s: no report window\n", who);
    return false;
  }
  std::printf("%s: report \"%s\", %d pages\n", who, qPrintable(shown->Caption()), shown->VantaViewer1.Viewer().pageCount());
  Shot(shot);
  return true;
}

// The clerk `user` of home `home` (home 2's clerk unless named), whose password is the demo's.
int Home(forms::TestAnswerer& answer, const QString& home, const QString& user) {
  forms::Printer::SetTestPrinters({QStringLiteral("EPSON LQ-350 (reception)")}, ShotsFolder());
  core::mdiMain* mdi = Login(answer, home, user, QStringLiteral("1234"), {}, QStringLiteral("4321"));
  if (!mdi) return 1;
  std::printf("home: connected to %s as %s\n", qPrintable(core::ConnStr.section(u';', 0, 3)),
              qPrintable(core::Conn.Execute(QStringLiteral("select current_user")).Fields(0).Value().toString()));
  auto* r = Open<sponsorship::frmKfalaHomeIncome>(*mdi, "mnuEradKfalat");
  if (!r) return 1;
  Key(r->OptIncomeType1, Qt::Key_Space);
  Type(r->txtMoneyDeliveryCode, QStringLiteral("000106"));
  Key(r->txtMoneyDeliveryCode, Qt::Key_Tab);
  Type(r->txtDonatorName, QStringLiteral("ممدوح عبد العزيز"));
  Key(r->txtDonatorName, Qt::Key_Tab);
  Type(r->txtMoneyAmount, QStringLiteral("300"));
  Key(r->DCombDonationAim, Qt::Key_Down);
  Key(r->DCKnownReading, Qt::Key_Down);
  std::printf("home: receipt %s of %s, sponsor %s, amount %s\n", qPrintable(r->txtMoneyDeliveryCode.Text()),
              qPrintable(r->DTPick.Value().toString(Qt::ISODate)), qPrintable(r->txtDonatorName.Text()),
              qPrintable(r->txtMoneyAmount.Text()));
  Shot(QStringLiteral("home-1-receipt-typed"));
  Key(r->cmdSave, Qt::Key_Space);
  PrintMessages(answer);
  r->CmdUndo.Press();
  r->CmdLast.Press();
  Settle();
  std::printf("home: last stored receipt %s, amount %s\n", qPrintable(r->txtMoneyDeliveryCode.Text()),
              qPrintable(r->txtMoneyAmount.Text()));
  Shot(QStringLiteral("home-2-receipt-saved"));
  // The receipts of her home's books not yet recorded, about hers: a report of her home only
  // (she holds no screen of the incomes' reports).
  if (auto* report = Open<reportforms::frmRepEsalatNotRecorded>(*mdi, "munEsalatNotRecorded")) {
    const QDate today = core::ServerDate();
    report->txtEsalFrom.SetText(QStringLiteral("100"));
    report->txtEsalTo.SetText(QStringLiteral("110"));
    report->DTPickFrom.SetValue(QDate(today.year(), today.month(), 1));
    report->DTPickTo.SetValue(today);
    std::printf("home: report of home %s (%s)\n", qPrintable(report->DCombHome.BoundText()),
                report->DCombHome.Enabled() ? "may be changed" : "hers, fixed");
    Shot(QStringLiteral("home-3-report-parameters"));
    ShowAndPicture(report->CmdShow, answer, "home", QStringLiteral("home-4-receipts-not-recorded"));
  }
  // Her trial balance of the year so far, when user 1 has given her its screen: the journal's
  // lines on her home's own accounts.
  if (core::Conn.Execute(QStringLiteral("select count(*) from tblJunkUsersScreens where User_ID = %1 and ScreenID = 90 "
                                        "and Log_IN = 1").arg(user))
          .Fields(0)
          .Value()
          .toInt() > 0) {
    if (auto* balance = Open<reportforms::frmRepBalanceReviewAccount>(*mdi, "MnuRepBalanceReview")) {
      const QDate today = core::ServerDate();
      balance->DTPickFrom.SetValue(QDate(today.year(), 1, 1));
      balance->DTPickTo.SetValue(today);
      ShowAndPicture(balance->cmdShowDailyRep, answer, "home", QStringLiteral("home-5-trial-balance"));
    }
  }
  Touch("saved");
  // The home's copy stays open while the administration reads.
  if (!WaitFor("done", answer)) std::printf("home: the administration did not finish\n");
  core::CloseAllForms();
  return 0;
}

int Administration(forms::TestAnswerer& answer) {
  if (!WaitFor("saved", answer)) {
    std::printf("admin: the home saved no receipt\n");
    return 1;
  }
  core::mdiMain* mdi = Login(answer, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("admin"));
  if (!mdi) return 1;
  std::printf("admin: connected to %s as %s\n", qPrintable(core::ConnStr.section(u';', 0, 3)),
              qPrintable(core::Conn.Execute(QStringLiteral("select current_user")).Fields(0).Value().toString()));
  auto* screen = Open<reports::frmRepDarIncome>(*mdi, "mnuRepHomeIncome");
  if (!screen) return 1;
  const QDate today = core::ServerDate();
  screen->DCombHome.SetBoundText(QStringLiteral("2"));
  screen->DCombHome.LostFocus();
  screen->DTPickFrom.SetValue(QDate(today.year(), today.month(), 1));
  screen->DTPickTo.SetValue(today);
  Shot(QStringLiteral("admin-1-report-parameters"));
  screen->cmdShowIncomeRep.Press();
  Settle();
  PrintMessages(answer);
  auto* shown = forms::Form::Find<reports::FrmShowReport>();
  if (!shown) {
    std::printf("admin: no report window\n");
    Touch("done");
    return 1;
  }
  std::printf("admin: report \"%s\", %d pages\n", qPrintable(shown->Caption()), shown->VantaViewer1.Viewer().pageCount());
  Shot(QStringLiteral("admin-2-home-incomes-report"));
  const QString pdf = QDir(ShotsFolder()).filePath(QStringLiteral("admin-home-incomes.pdf"));
  std::printf("admin: pdf %s\n", shown->VantaViewer1.Viewer().exportPdf(pdf) ? "written" : "failed");
  // User 1's trial balance of the year so far.
  if (auto* balance = Open<reportforms::frmRepBalanceReviewAccount>(*mdi, "MnuRepBalanceReview")) {
    balance->DTPickFrom.SetValue(QDate(today.year(), 1, 1));
    balance->DTPickTo.SetValue(today);
    Shot(QStringLiteral("admin-3-trial-balance-parameters"));
    ShowAndPicture(balance->cmdShowDailyRep, answer, "admin", QStringLiteral("admin-4-trial-balance"));
  }
  Touch("done");
  core::CloseAllForms();
  return 0;
}

// The trial balance of the year so far of user `user` of home `home`, pictured as `shot`, and
// how long it took to come (another workstation may be holding what its gathering waits for).
int TrialBalance(forms::TestAnswerer& answer, const QString& home, const QString& user, const QString& password,
                 const QString& shot) {
  core::mdiMain* mdi = Login(answer, home, user, password);
  if (!mdi) return 1;
  auto* balance = Open<reportforms::frmRepBalanceReviewAccount>(*mdi, "MnuRepBalanceReview");
  if (!balance) return 1;
  const QDate today = core::ServerDate();
  balance->DTPickFrom.SetValue(QDate(today.year(), 1, 1));
  balance->DTPickTo.SetValue(today);
  QElapsedTimer took;
  took.start();
  const bool shown = ShowAndPicture(balance->cmdShowDailyRep, answer, "balance", shot);
  std::printf("balance: user %s of home %s, %s at %s, %lld ms after it was asked for\n", qPrintable(user),
              qPrintable(home), shown ? "shown" : "not shown",
              qPrintable(QDateTime::currentDateTimeUtc().toString(QStringLiteral("HH:mm:ss"))),
              static_cast<long long>(took.elapsed()));
  core::CloseAllForms();
  return shown ? 0 : 1;
}

// Seconds since `took` started, to the hundredth.
QString Seconds(const QElapsedTimer& took) { return QString::number(took.elapsed() / 1000.0, 'f', 2); }

// User 1 fills a journal entry of `lines` lines on home 2's two expense accounts (half debit,
// half credit, 1 each) through the grid's cells, then saves it once the clerk's receipt is
// ready to go, and shows the stored entry.
int Journal(forms::TestAnswerer& answer, int lines) {
  core::mdiMain* mdi = Login(answer, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("admin"));
  if (!mdi) return 1;
  auto* daily = Open<ledger::FrmDaily>(*mdi, "mnuAddDailyRep");
  if (!daily) return 1;
  daily->CmbMoneyType.SetListIndex(1);
  QElapsedTimer took;
  took.start();
  for (int row = 1; row <= lines; ++row) {
    if (row > 1) daily->CmdAddRow_Click();
    SetCell(daily->Flex, row, "Acc_Num", row % 2 ? QStringLiteral("05020101") : QStringLiteral("05020102"));
    SetCell(daily->Flex, row, row % 2 ? "Mdeen" : "Daen", QStringLiteral("1"));
  }
  std::printf("journal: %d lines filled in %s s, number %s, totals %s / %s\n", daily->Flex.Rows() - 1, qPrintable(Seconds(took)),
              qPrintable(daily->TxtDlyNo1.Text()), qPrintable(daily->TxtMdeenTotal.Text()), qPrintable(daily->TxtDaenTotal.Text()));
  Shot(QStringLiteral("journal-1-typed"));
  Touch("journal-typed");
  if (!WaitFor("receipt-ready", answer)) std::printf("journal: the clerk's receipt never got ready\n");
  Touch("journal-saving");
  took.restart();
  Key(daily->CmdSave, Qt::Key_Space);
  const QString saved = Seconds(took);
  std::printf("journal: saved in %s s, at %s\n", qPrintable(saved),
              qPrintable(QDateTime::currentDateTimeUtc().toString(QStringLiteral("HH:mm:ss.zzz"))));
  PrintMessages(answer);
  Touch("journal-saved");
  daily->FindRec(core::Conn.Execute(QStringLiteral("select max(Trans_Head_ID) from tblTransHeaders where Trans_Type = 13"))
                     .Fields(0)
                     .Value()
                     .toInt());
  Settle();
  std::printf("journal: last stored entry %s, %d lines, totals %s / %s\n", qPrintable(daily->TxtDlyNo1.Text()),
              daily->Flex.Rows() - 1, qPrintable(daily->TxtMdeenTotal.Text()), qPrintable(daily->TxtDaenTotal.Text()));
  Shot(QStringLiteral("journal-2-stored"));
  if (!WaitFor("receipts-done", answer)) std::printf("journal: the clerk did not finish\n");
  core::CloseAllForms();
  return 0;
}

// Home 2's clerk types a donation receipt, saves it the moment user 1's journal save begins,
// and saves more (the next numbers of her book not taken) until it is stored, four at most, each timed.
int Receipts(forms::TestAnswerer& answer) {
  forms::Printer::SetTestPrinters({QStringLiteral("EPSON LQ-350 (reception)")}, ShotsFolder());
  core::mdiMain* mdi = Login(answer, QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("1234"));
  if (!mdi) return 1;
  auto* r = Open<sponsorship::frmKfalaHomeIncome>(*mdi, "mnuEradKfalat");
  if (!r) return 1;
  if (!WaitFor("journal-typed", answer)) std::printf("receipts: user 1 typed no journal\n");
  int code = 106;
  for (int saved = 0; saved < 4; ++saved) {
    while (core::Conn.Execute(QStringLiteral("select count(*) from tblTransHeaders where Trans_Type in (0, 20) and Trans_Code = '%1'")
                                  .arg(code, 6, 10, QLatin1Char('0')))
               .Fields(0)
               .Value()
               .toInt() > 0)
      ++code;
    if (saved > 0) {
      r->cmdNew.Press();
      Settle();
    }
    Key(r->OptIncomeType0, Qt::Key_Space);
    Type(r->txtMoneyDeliveryCode, QStringLiteral("%1").arg(code++, 6, 10, QLatin1Char('0')));
    Type(r->txtDonatorName, QStringLiteral("سلوى احمد"));
    Key(r->txtDonatorName, Qt::Key_Tab);
    Type(r->txtMoneyAmount, QStringLiteral("%1").arg(100 * (saved + 1)));
    Key(r->DCombDonationAim, Qt::Key_Down);
    Key(r->cmbDonationType, Qt::Key_Down);
    Key(r->cmbDonCat, Qt::Key_Down);
    Key(r->DCKnownReading, Qt::Key_Down);
    r->chkPrint.SetValue(forms::vbUnchecked);
    if (saved == 0) {
      Shot(QStringLiteral("receipts-1-typed"));
      Touch("receipt-ready");
      WaitFor("journal-saving", answer);
    }
    const QString number = r->txtMoneyDeliveryCode.Text();
    const bool during = !QFile::exists(Marker("journal-saved"));
    QElapsedTimer took;
    took.start();
    Key(r->cmdSave, Qt::Key_Space);
    std::printf("receipts: receipt %s saved in %s s (%s user 1's save or report was done), at %s\n", qPrintable(number),
                qPrintable(Seconds(took)), during ? "before" : "after",
                qPrintable(QDateTime::currentDateTimeUtc().toString(QStringLiteral("HH:mm:ss.zzz"))));
    PrintMessages(answer);
    if (QFile::exists(Marker("journal-saved")) && saved > 0) break;
  }
  r->CmdUndo.Press();
  r->CmdLast.Press();
  Settle();
  std::printf("receipts: last stored receipt %s, amount %s\n", qPrintable(r->txtMoneyDeliveryCode.Text()),
              qPrintable(r->txtMoneyAmount.Text()));
  Shot(QStringLiteral("receipts-2-last-stored"));
  Touch("receipts-done");
  core::CloseAllForms();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  Start(argc, argv);
  app::RegisterProgramWindows();
  forms::TestAnswerer answer;
  const QString role = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
  if (role == QLatin1String("home"))
    return Home(answer, argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("2"),
                argc > 4 ? QString::fromLocal8Bit(argv[4]) : QStringLiteral("2"));
  if (role == QLatin1String("admin")) return Administration(answer);
  if (role == QLatin1String("balance") && argc > 6)
    return TrialBalance(answer, QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]),
                        QString::fromLocal8Bit(argv[5]), QString::fromLocal8Bit(argv[6]));
  if (role == QLatin1String("journal")) return Journal(answer, argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 1000);
  if (role == QLatin1String("receipts")) return Receipts(answer);
  std::fprintf(stderr,
               "usage: %s <shots folder> home [home user]|admin|balance <home> <user> <password> <shot>|journal [lines]|receipts\n",
               argv[0]);
  return 2;
}
