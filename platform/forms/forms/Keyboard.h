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
// A key exactly as a keyboard layout delivers it: its Qt key code (0 for none, or a
// letter's code point), the modifiers and the text it types.
void Send(Control& control, int qtKey, Qt::KeyboardModifiers modifiers, const QString& text);

// How a layout of another script (Arabic) delivers a letter or digit: with its code point
// as the key code, or with no key code at all; the text is the character either way.
enum class LetterCodes { CodePoints, None };
// Types text into whatever has the focus, as an Arabic layout delivers it; the focus moves
// as the keys move it (Tab, Enter), and each key comes up where its press left the focus.
void TypeArabic(const QString& text, LetterCodes codes = LetterCodes::CodePoints);
// Presses a key into whatever has the focus and releases it where the press left the
// focus, as a keyboard does; the text defaults to the key's own (Return, Tab, Esc, ...).
void PressFocused(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {});

}  // namespace keyboard
}  // namespace forms
