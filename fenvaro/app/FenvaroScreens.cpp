// Pictures of every registered window for review: each window is opened in the main
// window as user 1 sees it on the demo database and the screen is saved as
// <folder>/<window>.png. Run under a real display (xvfb-run); tools/screenshot.sh does.
//   FenvaroScreens <folder> [window ...]
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <cstdio>

#include "ModUserPermsion.h"
#include "ProgramWindows.h"
#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/TestAnswerer.h"

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <folder> [window ...]\n", argv[0]);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(folder);
  QTemporaryDir work;
  forms::TestAnswerer answerer;  // boxes take their default button, modal windows close
  if (!fenvaro::app::StartReviewSession(work.path())) {
    std::fprintf(stderr, "the demo database could not be opened\n");
    return 1;
  }
  QStringList windows;
  for (int i = 2; i < argc; ++i) windows << QString::fromLocal8Bit(argv[i]);
  if (windows.isEmpty()) windows = fenvaro::core::RegisteredWindows();
  int failures = 0;
  for (const QString& name : windows) {
    forms::Form* form = fenvaro::app::OpenForReview(name);
    if (form == nullptr) {
      std::printf("%s: did not open\n", qPrintable(name));
      ++failures;
      continue;
    }
    // The display paints the new window in its own time; a window that closes itself
    // meanwhile (its load found nothing to show) is told, not looked at.
    const forms::HeldForm<forms::Form> held(*form);
    QElapsedTimer painted;
    painted.start();
    while (painted.elapsed() < 400) forms::App::DoEvents();
    if (!held.Get()) {
      std::printf("%s: closed itself\n", qPrintable(name));
      ++failures;
      continue;
    }
    const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
    QGuiApplication::primaryScreen()->grabWindow(0).save(file);
    const QStringList unreachable = fenvaro::app::UnreachableButtons(*form);
    std::printf("%s%s\n", qPrintable(file), unreachable.isEmpty() ? "" : "  (buttons out of reach)");
    for (const QString& b : unreachable) std::printf("  %s\n", qPrintable(b));
    for (const QString& h : fenvaro::app::CutGridHeadings(*form)) std::printf("  cut heading %s\n", qPrintable(h));
    for (const QString& c : fenvaro::app::CutGridCells(*form)) std::printf("  cut cell %s\n", qPrintable(c));
    form->Unload();
    for (int i = 0; i < 5; ++i) forms::App::DoEvents();
  }
  for (const auto& m : answerer.Messages()) std::printf("message: %s\n", qPrintable(m.text));
  fenvaro::app::EndReviewSession();
  return failures == 0 ? 0 : 1;
}
