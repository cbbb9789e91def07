// One window as one of the demo users meets it, from the keyboard: the program logs in as the
// given home and user, opens the window from its menu entry (so a window the user has no
// right to does not open), puts the keyboard in the given box and hands the keys over to
// tools/window_tour.sh, which types at the X server with an Arabic layout and takes the
// screenshots. The program's own message boxes show on the screen and wait for keys.
//   window_tour <folder> <home> <user> <password> <menu entry> <window> [box]
#include <cstdio>
#include <optional>

#include "ProgramWindows.h"
#include "Walkthrough.h"
#include "forms/Control.h"
#include "forms/Printing.h"

using namespace fenvaro;
using namespace fenvaro::walkthrough;

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  if (argc < 7) {
    std::fprintf(stderr, "usage: %s <folder> <home> <user> <password> <menu entry> <window> [box]\n", argv[0]);
    return 2;
  }
  Start(argc, argv);
  app::RegisterProgramWindows();
  // The receipt printer a home's screens ask for before a save, printing into the folder.
  forms::Printer::SetTestPrinters({QStringLiteral("EPSON LQ-350 (reception)")}, ShotsFolder());
  std::optional<forms::TestAnswerer> answer(std::in_place);
  core::mdiMain* mdi = Login(*answer, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                             QString::fromLocal8Bit(argv[4]));
  if (!mdi) return 1;
  mdi->Menu(QString::fromLocal8Bit(argv[5]))->Choose();
  Settle();
  PrintMessages(*answer);
  forms::Form* window = forms::Form::Find(QString::fromLocal8Bit(argv[6]));
  if (!window) {
    std::printf("%s did not open\n", argv[6]);
    return 1;
  }
  if (argc > 7) {
    forms::Control* box = window->ControlByName(QString::fromLocal8Bit(argv[7]));
    if (!box) {
      std::printf("no box %s\n", argv[7]);
      return 1;
    }
    box->SetFocus();
    Settle();
  }
  answer.reset();
  SayReady();
  ListenShowingMessages();
  core::CloseAllForms();
  return 0;
}
