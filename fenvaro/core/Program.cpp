/*
 * Ends the program and sets the look and place of its windows. EndProgram calls the handler given
 * to SetEndProgramHandler if there is one and otherwise leaves the process. The functions that
 * take a form do nothing when it has no window.
 */
#include "Program.h"

#include <cstdlib>

#include "forms/MsgBox.h"

namespace fenvaro::core {

namespace {
std::function<void()>& Handler() {
  static std::function<void()> handler;
  return handler;
}
}  // namespace

void EndProgram() {
  if (Handler()) {
    Handler()();
    return;
  }
  // Runs no destructors and no atexit functions, so whatever must be kept has to be saved before
  // the call.
  std::_Exit(0);
}

void SetEndProgramHandler(std::function<void()> handler) { Handler() = std::move(handler); }

void EndWithRestartMessage() {
  forms::MsgBox(QStringLiteral("حدث خطأ يرجى اعادة تشغيل البرنامج"),
                forms::vbExclamation | forms::vbMsgBoxRtlReading | forms::vbMsgBoxRight);
  EndProgram();
}

}  // namespace fenvaro::core

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QWidget>

#include "forms/Application.h"
#include "forms/Form.h"

namespace fenvaro::core {

void SetProgramIcon() {
  const QIcon icon(forms::App::FindPath(QStringLiteral("Graphic\\Fenvaro.png")));
  if (!icon.isNull()) QApplication::setWindowIcon(icon);
}

void CenterOnScreen(forms::Form& form) {
  QWidget* w = form.Window();
  if (w == nullptr) return;
  QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  const QSize size = w->frameGeometry().size();
  // The frame size is used, not the client size. On a work area of 1920 by 1040 at 0,0 the centre
  // is 959,519, and an 800 by 600 window goes to 559,219.
  w->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

void MakeBorderless(forms::Form& form) {
  QWidget* w = form.Window();
  if (w == nullptr) return;
  // Replaces the flags as a whole, and Qt hides a visible window when they change, so this belongs
  // before the showing.
  w->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
  w->setStyleSheet(QStringLiteral("background-color: white;"));
}

void MakeFixedDialog(forms::Form& form) {
  QWidget* w = form.Window();
  if (w == nullptr) return;
  w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
}

}  // namespace fenvaro::core

namespace fenvaro::core {

void FillScreen(forms::Form& form) {
  QWidget* w = form.Window();
  if (w == nullptr) return;
  QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  w->setGeometry(screen->availableGeometry());
  form.SetState(forms::vbMaximized);
}

}  // namespace fenvaro::core
