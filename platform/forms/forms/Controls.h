#pragma once
// The everyday controls: label, text box, button, check box, option button, frame,
// list combo, list box, image, timer, control arrays.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "forms/Control.h"
#include "forms/Form.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QCheckBox;
class QRadioButton;
class QGroupBox;
class QComboBox;
class QListWidget;
class QTimer;

namespace forms {

enum Alignment : int { vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2 };

class Label : public Control {
 public:
  Label(Container& parent, const QString& name, const QString& caption = {});
  QString Caption() const;
  void SetCaption(const QString& caption);
  void SetAlignment(Alignment a);
  void SetStrikethrough(bool on);

 private:
  QLabel* label_;
};

// A text box: one line, or several with MultiLine; PasswordChar, MaxLength (0 for no
// limit) and Locked (read-only) may change while the screen runs. A locked box is no tab
// stop until it is unlocked. A ceiling bounds MaxLength whatever it is set to, before or
// after (0 for no limit then means the ceiling). A several-line box counts each line break
// as the two characters its Text gives.
class TextBox : public Control {
 public:
  TextBox(Container& parent, const QString& name, bool multiLine = false);
  QString Text() const;
  void SetText(const QString& text);
  bool MultiLine() const { return multi_ != nullptr; }
  QString PasswordChar() const;
  void SetPasswordChar(const QString& ch);  // empty for plain text
  int MaxLength() const;
  void SetMaxLength(int length);
  int LengthCeiling() const { return ceiling_; }
  void SetLengthCeiling(int length);
  bool Locked() const;
  void SetLocked(bool locked);
  int SelStart() const;
  void SetSelStart(int start);
  int SelLength() const;
  void SetSelLength(int length);
  QString SelText() const;
  void SetAlignment(Alignment a);

  Event<> Change;

 private:
  QLineEdit* line_ = nullptr;
  QPlainTextEdit* multi_ = nullptr;
  void ApplyMaxLength();
  int maxLength_ = 0;  // what the box takes: the one asked for, within the ceiling
  int askedLength_ = 0;
  int ceiling_ = 0;
  bool settingText_ = false;
  bool cutTold_ = false;  // the box's word that it cut what came in is on its way
  QString shownText_;  // the line's text before the edit that is being reported
  bool skippedWhileLocked_ = false;
};

class CommandButton : public Control {
 public:
  CommandButton(Container& parent, const QString& name, const QString& caption = {});
  // The caption as the screen gives it: "&حفظ" shows "حفظ" and Alt+ح presses the button.
  QString Caption() const;
  void SetCaption(const QString& caption);
  // The letter after "&" in the caption, upper case; null when there is none.
  QChar AccessKey() const { return accessKey_; }
  // Presses the button as a user would: nothing happens while it (or its frame) is disabled.
  void Press();
  void SetDefault(bool on);  // Enter anywhere in the window presses it
  void SetCancel(bool on);   // Esc anywhere in the window presses it
  // An arrow drawn as a glyph pointing the way written ("<", ">", "<<", ">>" for the
  // navigation buttons; right to left, first and previous point right).
  void SetArrow(const QString& arrow);
  QPushButton* button() const { return button_; }

 private:
  QPushButton* button_;
  QString caption_;
  QChar accessKey_;
};

// Value: 0 unticked, 1 ticked, 2 greyed.
enum CheckValue : int { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };

class CheckBox : public Control {
 public:
  CheckBox(Container& parent, const QString& name, const QString& caption = {});
  int Value() const;
  void SetValue(int value);  // raises Click, as a user's tick does
  QString Caption() const;
  void SetCaption(const QString& caption);

 private:
  QCheckBox* box_;
  bool setting_ = false;
};

class OptionButton : public Control {
 public:
  OptionButton(Container& parent, const QString& name, const QString& caption = {});
  bool Value() const;
  void SetValue(bool value);  // raises Click when it becomes set
  QString Caption() const;
  void SetCaption(const QString& caption);
  // Off: the arrow keys take the keyboard to the next option of the group without choosing
  // it; Space (or a click) chooses the option the keyboard is on. For an option whose Click
  // acts on what the window holds (ticks or clears a whole grid), so that passing over it on
  // the way to another acts on nothing. On (as a group of options usually is): the arrows
  // choose each option they reach.
  void SetChosenByArrows(bool on);

 private:
  QRadioButton* radio_;
};

// A frame groups controls; disabling it disables everything in it (each control keeps
// its own Enabled setting).
class Frame : public Control, public Container {
 public:
  Frame(Container& parent, const QString& name, const QString& caption = {});
  QWidget* Body() const override;
  Form& OwnerForm() override { return Parent(); }
  QString Caption() const;
  void SetCaption(const QString& caption);

 private:
  QGroupBox* box_;
};

// ComboBox Style.
enum ComboStyle : int { vbComboDropdown = 0, vbComboSimple = 1, vbComboDropdownList = 2 };

// A list combo: fixed items with optional ItemData.
class ComboBox : public Control {
 public:
  ComboBox(Container& parent, const QString& name, ComboStyle style = vbComboDropdownList);
  ComboStyle Style() const { return style_; }
  void AddItem(const QString& item, int index = -1);
  void RemoveItem(int index);
  void Clear();
  int ListCount() const;
  QString List(int index) const;
  int ItemData(int index) const;
  void SetItemData(int index, int data);
  int NewIndex() const { return newIndex_; }
  int ListIndex() const;
  void SetListIndex(int index);  // -1 deselects
  QString Text() const;
  // Setting the text of a drop-down list that holds no such item is refused (the
  // answer is false) and leaves the combo as it was.
  bool SetText(const QString& text);
  bool Locked() const { return locked_; }
  void SetLocked(bool locked);

  Event<> Change;

 private:
  QComboBox* combo_;
  ComboStyle style_;
  std::vector<int> itemData_;
  int newIndex_ = -1;
  bool locked_ = false;
};

class ListBox : public Control {
 public:
  ListBox(Container& parent, const QString& name);
  void AddItem(const QString& item);
  void Clear();
  int ListCount() const;
  QString List(int index) const;
  int ListIndex() const;
  void SetListIndex(int index);
  int ItemData(int index) const;
  void SetItemData(int index, int data);

 private:
  QListWidget* list_;
  std::vector<int> itemData_;
};

// A picture box or image control.
class Image : public Control {
 public:
  Image(Container& parent, const QString& name);
  // Loads a picture file; answers false (and keeps the old picture) when it cannot be read.
  bool LoadPicture(const QString& file);
  void Clear();
  bool HasPicture() const;
  void SetStretch(bool on);

 private:
  QLabel* label_;
  bool stretch_ = false;
};

// A timer: Interval in milliseconds, Enabled starts and stops it; Timer fires.
class Timer : public Control {
 public:
  Timer(Container& parent, const QString& name, int interval = 0);
  ~Timer() override;
  bool Enabled() const override;
  int Interval() const;
  void SetInterval(int ms);
  void SetEnabled(bool enabled) override;
  bool Running() const;

  Event<> Tick;

 private:
  QTimer* timer_;
  bool enabled_ = true;
};

// Controls sharing a name and events, told apart by Index (Opt(0), Opt(1)).
template <class T>
class ControlArray {
 public:
  ControlArray(Container& parent, const QString& name) : parent_(&parent), name_(name) {}
  // Adds element `index`; extra arguments go to the control's constructor.
  template <class... A>
  T& Add(int index, A&&... args) {
    auto c = std::make_unique<T>(*parent_, QStringLiteral("%1(%2)").arg(name_).arg(index),
                                 std::forward<A>(args)...);
    c->SetIndex(index);
    T& ref = *c;
    ref.Click += [this, index] { Click(index); };
    ref.GotFocus += [this, index] { GotFocus(index); };
    ref.LostFocus += [this, index] { LostFocus(index); };
    ref.KeyPress += [this, index](int& k) { KeyPress(index, k); };
    items_.push_back(std::move(c));
    return ref;
  }
  T& operator()(int index) const {
    for (auto& c : items_)
      if (c->Index() == index) return *c;
    throw std::out_of_range("control array index");
  }
  int Count() const { return static_cast<int>(items_.size()); }
  int LBound() const { return items_.empty() ? 0 : items_.front()->Index(); }
  int UBound() const { return items_.empty() ? -1 : items_.back()->Index(); }
  const QString& Name() const { return name_; }

  Event<int> Click;
  Event<int> GotFocus;
  Event<int> LostFocus;
  Event<int, int&> KeyPress;

 private:
  Container* parent_;
  QString name_;
  std::vector<std::unique_ptr<T>> items_;
};

// Windows colours are 0x00BBGGRR numbers.
unsigned RGB(int r, int g, int b);
inline constexpr unsigned vbRed = 0x0000FF;
inline constexpr unsigned vbGreen = 0x00FF00;
inline constexpr unsigned vbYellow = 0x00FFFF;
inline constexpr unsigned vbWhite = 0xFFFFFF;
inline constexpr unsigned vbBlack = 0x000000;
inline constexpr unsigned vbBlue = 0xFF0000;

}  // namespace forms
