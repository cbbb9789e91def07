// What every walkthrough does: it drives the program under a real display as a new user
// would, writes screenshots into the folder given as its first argument, and prints the
// messages it answered.
#pragma once

#include <QString>
#include <cstdio>
#include <optional>

#include "FrmSplach.h"
#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/Menu.h"
#include "forms/TestAnswerer.h"
#include "mdiMain.h"

namespace forms {
class Control;
class FlexGrid;
}  // namespace forms

namespace fenvaro::walkthrough {

// Takes the folder for screenshots (the first argument, else the current folder; made if
// missing) and registers the core windows. The area's windows are registered by the caller.
void Start(int argc, char** argv);
QString ShotsFolder();

// Lets the event loop catch up with what was done.
void Settle();
// A picture of the whole screen, "<name>.png" in the shots folder.
void Shot(const QString& name);
// Prints the messages answered so far and forgets them.
void PrintMessages(forms::TestAnswerer& answer);
// Prints each key pressed as the X server delivered it to the widget with the focus: its Qt
// key code, its text, its modifiers and the control that took it.
void PrintKeysDelivered();
// While a script types at the X server: runs the program's events, printing each message
// answered, until the file "done" appears in the shots folder (or two minutes pass).
void ListenUntilDone(forms::TestAnswerer& answer);
// For a modal window the script answers at the keyboard (queue it with OnModal): runs the
// program's events while the window stays open.
void LetTheKeysAnswer(forms::Form& window);
// The same with no answerer installed: the program's own message boxes open on the screen
// as a user sees them and wait for the keys the script presses; each is printed as it
// opens, with whether a write transaction was still open behind it.
void ListenShowingMessages();
// Tells the script typing at the X server that the program waits for its keys: prints each
// key as delivered from now on, then "ready".
void SayReady();

// Hands the keyboard over to the script with no answerer in the way: says "ready", listens
// showing the program's own boxes, then answers the window of type F the keys left, or null
// (said on the output) when they closed it.
template <class F>
F* HandOverTheKeys(std::optional<forms::TestAnswerer>& answer) {
  answer.reset();
  SayReady();
  ListenShowingMessages();
  F* f = forms::Form::Find<F>();
  if (!f) std::printf("the window was closed\n");
  return f;
}

// Types into whatever has the focus, key by key, as at the keyboard: the first key typed
// on a grid cell opens its editor, which then has the focus.
void TypeKeys(const QString& text);
// Puts the focus on the control and types into it.
void Type(forms::Control& control, const QString& text);
// Puts the focus on the control and presses one key on it.
void Key(forms::Control& control, Qt::Key key);
// Types into a grid cell key by key and leaves it.
void TypeCell(forms::FlexGrid& grid, int row, const char* key, const QString& text);
// Selects a grid cell and commits the text as its editor would.
void SetCell(forms::FlexGrid& grid, int row, const char* key, const QString& text);

// Starts the program, logs in through its login window as the given home and user, and
// waits (boundedly) for the main window. `loginShot`, when given, pictures the filled
// login window. Null, with a line printed, when the main window did not open.
// `wrongFirst`, when given, is typed and refused before the password.
core::mdiMain* Login(forms::TestAnswerer& answer, const QString& home, const QString& user, const QString& password,
                     const QString& loginShot = {}, const QString& wrongFirst = {});

// Signs the present user out from the main window's menu and signs another in through the
// sign-in dialog, as the given home and user with the password.
void SignInAgain(forms::TestAnswerer& answer, core::mdiMain& mdi, const QString& home, const QString& user,
                 const QString& password);

// Chooses a menu entry of the main window and answers the window it opened.
template <class F>
F* Open(core::mdiMain& mdi, const char* entry) {
  mdi.Menu(QString::fromLatin1(entry))->Choose();
  Settle();
  F* f = forms::Form::Find<F>();
  if (!f) std::printf("%s did not open\n", entry);
  return f;
}

}  // namespace fenvaro::walkthrough
