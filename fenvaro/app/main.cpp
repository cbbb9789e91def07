// Fenvaro: the splash, the connection, then the login and the main window.
#include "FrmSplach.h"
#include "ProgramWindows.h"
#include "forms/Application.h"

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  fenvaro::app::RegisterProgramWindows();
  if (!fenvaro::core::Main()) return 0;
  return app.Exec();
}
