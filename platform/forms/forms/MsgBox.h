#pragma once
// Message boxes with the style flags and answers the screens are written against.
#include <QString>
#include <functional>
#include <memory>

class QMessageBox;

namespace forms {

// Style flags, combined with |: one button set, one icon, a default button and the
// right-to-left reading and right alignment options.
enum MsgBoxStyle : int {
  vbOKOnly = 0,
  vbOKCancel = 1,
  vbAbortRetryIgnore = 2,
  vbYesNoCancel = 3,
  vbYesNo = 4,
  vbRetryCancel = 5,
  vbCritical = 16,
  vbQuestion = 32,
  vbExclamation = 48,
  vbInformation = 64,
  vbDefaultButton1 = 0,
  vbDefaultButton2 = 256,
  vbDefaultButton3 = 512,
  vbMsgBoxRight = 0x80000,
  vbMsgBoxRtlReading = 0x100000,
};

// The button pressed.
enum MsgBoxResult : int {
  vbOK = 1,
  vbCancel = 2,
  vbAbort = 3,
  vbRetry = 4,
  vbIgnore = 5,
  vbYes = 6,
  vbNo = 7,
};

inline constexpr int kButtonsMask = 0x7;
inline constexpr int kIconMask = 0x70;
inline constexpr int kDefaultMask = 0x300;

// The carriage return + line feed the screens put between lines of a message.
inline const QString vbCrLf = QStringLiteral("\r\n");
inline const QString vbCr = QStringLiteral("\r");
inline const QString vbLf = QStringLiteral("\n");

// Shows a message box and answers the button pressed. An empty caption means the program
// title. Under a test answerer nothing is shown: the answerer records the box and gives
// its queued answer. Without a display (offscreen) and without an answerer, the box is
// not shown either: it answers its default button, so nothing ever waits for a person,
// unless a test that answers the boxes by their keys asked for them (ShowBoxesWithoutDisplay).
MsgBoxResult MsgBox(const QString& prompt, int style = vbOKOnly, const QString& caption = {});

// Shows the boxes also without a display, as a display would, for a test that presses their
// keys while they wait. Answers the setting it replaces.
bool ShowBoxesWithoutDisplay(bool on);

// A check run before every box, shown or answered by a test answerer, with the box's text:
// the program states there what must never be true while a box waits for a person (a
// write lock held that every other copy of the program waits on). One check at a time;
// an empty one removes it. Answers the check it replaces.
using MessageBoxCheck = std::function<void(const QString& prompt)>;
MessageBoxCheck SetMessageBoxCheck(MessageBoxCheck check);

// The box MsgBox shows, built but not shown: its buttons, texts and window flags.
std::unique_ptr<QMessageBox> MakeMessageBox(const QString& prompt, int style, const QString& caption = {});

// The answer a box gives when a person just presses Enter: its default button.
MsgBoxResult DefaultAnswer(int style);

}  // namespace forms
