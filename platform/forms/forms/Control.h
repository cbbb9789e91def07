#pragma once
// The part every control shares: name, Tag, Enabled, Visible, placement, focus and the
// key and focus events, with the form's key preview in front of the control's own.
#include <QObject>
#include <QPointer>
#include <QString>

#include "forms/Event.h"

class QWidget;

namespace forms {

class Container;
class Form;

enum class ControlKind {
  Label,
  TextBox,
  CommandButton,
  CheckBox,
  OptionButton,
  Frame,
  ComboBox,
  DataCombo,
  DTPicker,
  FlexGrid,
  TreeView,
  TabControl,
  Image,
  Timer,
  ListBox,
  Other,
};

// Shift state of KeyDown/KeyUp.
enum ShiftState : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// Key codes of KeyDown/KeyUp and key characters of KeyPress.
enum KeyCodes : int {
  vbKeyBack = 8,
  vbKeyTab = 9,
  vbKeyReturn = 13,
  vbKeyEscape = 27,
  vbKeySpace = 32,
  vbKeyPageUp = 33,
  vbKeyPageDown = 34,
  vbKeyEnd = 35,
  vbKeyHome = 36,
  vbKeyLeft = 37,
  vbKeyUp = 38,
  vbKeyRight = 39,
  vbKeyDown = 40,
  vbKeyInsert = 45,
  vbKeyDelete = 46,
  vbKeyF1 = 112,
  vbKeyF2,
  vbKeyF3,
  vbKeyF4,
  vbKeyF5,
  vbKeyF6,
  vbKeyF7,
  vbKeyF8,
  vbKeyF9,
  vbKeyF10,
  vbKeyF11,
  vbKeyF12,
};

class Control {
 public:
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const QString& Name() const { return name_; }
  ControlKind Kind() const { return kind_; }
  Form& Parent() const { return *form_; }
  Container& ParentContainer() const { return *container_; }
  QWidget* widget() const { return widget_; }
  // Index within a control array, -1 when the control is not in one.
  int Index() const { return index_; }
  void SetIndex(int index) { index_ = index; }

  QString Tag() const { return tag_; }
  void SetTag(const QString& tag) { tag_ = tag; }
  // The control's own setting: a control inside a disabled frame keeps Enabled true,
  // though it takes no input until the frame is enabled again.
  virtual bool Enabled() const;
  virtual void SetEnabled(bool enabled);
  bool Visible() const;  // the control's own setting, as Enabled
  void SetVisible(bool visible);
  QString ToolTipText() const;
  void SetToolTipText(const QString& text);

  // Placement in pixels relative to the container.
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void Move(int left, int top, int width = -1, int height = -1);
  void SetLeft(int v) { Move(v, Top()); }
  void SetTop(int v) { Move(Left(), v); }
  void SetWidth(int v) { Move(Left(), Top(), v, Height()); }
  void SetHeight(int v) { Move(Left(), Top(), Width(), v); }
  void ZOrder();  // to the front

  // Font and colours (0x00BBGGRR). The old screen fonts ("MS Sans Serif", "MS Serif")
  // become the program's Arabic fonts.
  void SetFontName(const QString& family);
  void SetFontSize(double points);
  void SetFontBold(bool on);
  void SetForeColor(unsigned bgr);
  void SetBackColor(unsigned bgr);

  // A control without TabStop is skipped by Tab and by Enter moving on; a click still
  // reaches it.
  bool TabStop() const;
  void SetTabStop(bool on);

  virtual void SetFocus();
  bool HasFocus() const;

  Event<> GotFocus;
  Event<> LostFocus;
  Event<> Click;
  Event<> DblClick;
  Event<int&> KeyPress;        // KeyAscii: 0 swallows the key, another code replaces it
  Event<int&, int> KeyDown;    // KeyCode, Shift: KeyCode 0 swallows the key
  Event<int&, int> KeyUp;

  // Used by the runtime: a key from the keyboard, through the form's preview. Answers
  // false when the key was swallowed.
  bool HandleKeyDown(int& keyCode, int shift);
  bool HandleKeyPress(int& keyAscii);
  void HandleKeyUp(int& keyCode, int shift);
  // Text put in without keys (pasted, dropped) as the keys would have typed it: each
  // character through the form's preview and the control's KeyPress; what they swallow
  // is left out, what they replace is replaced.
  QString FilterTyped(const QString& text);
  // True while a typed key (already through KeyPress) reaches the control's widget.
  bool Typing() const { return typing_ > 0; }

 protected:
  // Whether Enter typed here presses the window's default button.
  bool TakesEnterForDefault() const;

  Control(Container& parent, QString name, ControlKind kind, QWidget* widget);
  // Key and focus events are taken from this widget (the control's editor).
  void WatchInput(QWidget* w);

 private:
  friend class InputWatcher;
  QString name_;
  ControlKind kind_;
  Form* form_;
  Container* container_;
  QPointer<QWidget> widget_;
  QString tag_;
  int index_ = -1;
  int typing_ = 0;
};

// A list or date box that cannot be edited keeps its text as readable as an editable one.
void ReadableWhenDisabled(QWidget* w);

// Placements given in twips (15 to a pixel on the screens the program was laid out on).
constexpr int TwipsToPixels(int twips) { return (twips + 7) / 15; }

// Key code (VB numbering) of a Qt key, 0 when it has none.
int KeyCodeOf(int qtKey);
// The same for a key as a layout delivers it: a key of another script (an Arabic letter or
// digit, delivered with its code point or with no key code at all) is known by the
// character it types, upper case; a punctuation key by its own code (186 to 222); any
// other key that types something by kKeyOther. 0 only for a key that types nothing and
// has no code.
int KeyCodeOf(int qtKey, const QString& text);
inline constexpr int kKeyOther = 255;
int ShiftOf(Qt::KeyboardModifiers modifiers);

}  // namespace forms
