#pragma once
// Typing into a control from a test, exactly as the keyboard would: key down, the
// character, key up, through the form's key preview and the control's handlers.
#include <QString>
#include <Qt>

namespace forms {

class Control;

namespace keyboard {

// Types each character of text (any script) into the control's input widget.
void Type(Control& control, const QString& text);
// Presses one key (Qt::Key_Return, Qt::Key_Backspace, Qt::Key_Tab, Qt::Key_Escape, ...).
void Press(Control& control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

}  // namespace keyboard
}  // namespace forms
