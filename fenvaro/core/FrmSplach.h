// The splash window: shown while the connection opens; its timer opens the login.
#pragma once

#include <QElapsedTimer>

#include "forms/Controls.h"
#include "forms/Form.h"

namespace fenvaro::core {

class FrmSplach : public forms::Form {
 public:
  FrmSplach();

  forms::Image ImgSplch{*this, "ImgSplch"};
  forms::Timer Timer1{*this, "Timer1"};
  forms::Label Label1{*this, "Label1"};
  forms::Label Label2{*this, "Label2"};
  // The program's name and version, written on the picture.
  forms::Label lblProgram{*this, "lblProgram"};
  forms::Label lblVersion{*this, "lblVersion"};

  // Chooses, shows and remembers the splash picture: the two pictures alternate from one
  // start to the next.
  void LoadSplashPicture();

  void Timer1_Timer();

  // Starts the timer for its first tick: 2000 ms after the splash was shown, or at once
  // when opening the connection took longer. Main calls it as it returns, so that no tick
  // comes while Main is still at work (a message box of its own would run one).
  void StartTimer();

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

 private:
  QElapsedTimer shown_;
};

// The start of the program: the connection, the splash and the hand-over to its timer.
// Answers false when the program is to end (its message, if any, has been shown).
bool Main();

// The program folder as the settings and paths use it.
QString ProgramFolder();

// Unloads every open window, the newest first, and closes the connection. A failure stops
// it silently; what remains open stays open. The user's closing (forms::vbFormMDIForm)
// lets a window with unsaved work ask first, and keep itself open.
void CloseAllForms(forms::UnloadMode mode = forms::vbFormCode);

// Registers the windows of this area with the screen dispatch.
void RegisterCoreWindows();

}  // namespace fenvaro::core
