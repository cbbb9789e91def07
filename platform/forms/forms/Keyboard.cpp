/*
 * Delivers made-up key presses and releases to widgets through sendEvent, so the handlers have run
 * by the time a call returns. Calls that name a control resolve its input widget and send it both
 * halves of the key, wherever the focus is. Calls without a control start from the focused widget
 * and let the release follow the focus. Without a target widget, nothing is sent.
 */
#include "forms/Keyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "forms/Control.h"

namespace forms::keyboard {
namespace {

QWidget* InputOf(Control& control) {
  QWidget* w = control.widget();
  while (w && w->focusProxy()) w = w->focusProxy();
  return w;
}

// Other keys get empty text: Press with Key_A carries the key code but no character.
QString TextOf(Qt::Key key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Backspace: return QStringLiteral("\b");
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Escape: return QStringLiteral("\x1b");
    case Qt::Key_Space: return QStringLiteral(" ");
    default: return {};
  }
}

void Send(QWidget* w, int key, Qt::KeyboardModifiers mods, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(w, &release);
}

// As a keyboard delivers a key: its release goes wherever its press left the focus.
void Stroke(QWidget* w, int key, Qt::KeyboardModifiers mods, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(w, &press);
  // Read after the press, whose handlers may have moved the focus; w gets the release when nothing
  // has it.
  QWidget* now = QApplication::focusWidget();
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(now ? now : w, &release);
}

}  // namespace

void Type(Control& control, const QString& text) {
  for (const QChar ch : text) {
    QWidget* w = InputOf(control);
    if (!w) return;
    int key = 0;
    const char16_t u = ch.unicode();
    // Case survives only in the text: 'b' and 'B' both give Key_B, without Shift. Characters
    // outside printable ASCII keep key 0.
    if (u >= 'a' && u <= 'z') key = Qt::Key_A + (u - 'a');
    else if (u >= 'A' && u <= 'Z') key = Qt::Key_A + (u - 'A');
    else if (u >= 0x20 && u < 0x7F) key = u;
    Send(w, key, Qt::NoModifier, QString(ch));
  }
}

void Send(Control& control, int qtKey, Qt::KeyboardModifiers modifiers, const QString& text) {
  if (QWidget* w = InputOf(control)) Send(w, qtKey, modifiers, text);
}

void Press(Control& control, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  if (QWidget* w = InputOf(control)) Send(w, key, modifiers, TextOf(key));
}

void TypeArabic(const QString& text, LetterCodes codes) {
  for (const QChar ch : text) {
    // Looked up for each character, so text follows a focus moved midway.
    QWidget* w = QApplication::focusWidget();
    if (!w) return;
    const char16_t u = ch.unicode();
    int key = 0;
    if (u >= 0x20 && u < 0x7F) key = (u >= 'a' && u <= 'z') ? Qt::Key_A + (u - 'a') : u;
    else if (codes == LetterCodes::CodePoints) key = QChar(u).toUpper().unicode();
    Stroke(w, key, Qt::NoModifier, QString(ch));
  }
}

void PressFocused(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text) {
  if (QWidget* w = QApplication::focusWidget())
    Stroke(w, qtKey, modifiers, text.isEmpty() ? TextOf(static_cast<Qt::Key>(qtKey)) : text);
}

}  // namespace forms::keyboard
