// The accounts guide as a new user meets it, under a real display: the login, the report
// from the main menu, its pages walked with the viewer's buttons, then the report written
// to a PDF. Screenshots of each step, and the PDF, go to the folder given as the first
// argument. Messages are answered as a user would and printed.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <cstdio>

#include "ClsReport.h"
#include "FrmShowReport.h"
#include "FrmSplach.h"
#include "forms/Application.h"
#include "forms/Keyboard.h"
#include "forms/TestAnswerer.h"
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

}  // namespace

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  shots = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
  QDir().mkpath(shots);
  core::RegisterCoreWindows();
  reports::RegisterReports();

  forms::TestAnswerer answer;
  answer.OnModal([](forms::Form& f) {
    auto* login = dynamic_cast<core::frmLogin*>(&f);
    if (!login) return;
    Settle();
    login->dcHomeNames.SetBoundText(QStringLiteral("1"));
    Settle();
    login->dcUserNames.SetBoundText(QStringLiteral("1"));
    login->txtPassword.SetFocus();
    forms::keyboard::Type(login->txtPassword, QStringLiteral("admin"));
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
  Settle();

  mdi->Menu(QStringLiteral("MnuAccRep"))->Choose();
  PrintMessages(answer);
  auto* shown = forms::Form::Find<reports::FrmShowReport>();
  if (!shown) {
    std::printf("the report did not open\n");
    return 1;
  }
  report::ReportViewer& v = shown->VantaViewer1.Viewer();
  std::printf("report window \"%s\", %d pages, page %d\n", qPrintable(shown->Caption()), v.pageCount(),
              v.currentPage() + 1);
  Shot(QStringLiteral("1-accounts-guide-first-page"));
  for (QAction* a : v.findChildren<QAction*>())
    if (a->text() == QStringLiteral("الصفحة التالية")) a->trigger();
  Settle();
  std::printf("after next: page %d\n", v.currentPage() + 1);
  Shot(QStringLiteral("2-next-page"));
  for (QAction* a : v.findChildren<QAction*>())
    if (a->text() == QStringLiteral("الصفحة الأخيرة")) a->trigger();
  Settle();
  std::printf("after last: page %d\n", v.currentPage() + 1);
  Shot(QStringLiteral("3-last-page"));
  const QString pdf = QDir(shots).filePath(QStringLiteral("accounts-guide.pdf"));
  std::printf("pdf %s: %s\n", qPrintable(pdf), v.exportPdf(pdf) ? "written" : "failed");
  core::CloseAllForms();
  return 0;
}
