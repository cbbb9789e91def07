#include "forms/Control.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>
#include <map>

#include "forms/Controls.h"
#include "forms/Form.h"

namespace forms {

int KeyCodeOf(int k) {
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;  // same numbers
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return k;
  if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return vbKeyF1 + (k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Backspace: return vbKeyBack;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vbKeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vbKeyReturn;
    case Qt::Key_Escape: return vbKeyEscape;
    case Qt::Key_Space: return vbKeySpace;
    case Qt::Key_PageUp: return vbKeyPageUp;
    case Qt::Key_PageDown: return vbKeyPageDown;
    case Qt::Key_End: return vbKeyEnd;
    case Qt::Key_Home: return vbKeyHome;
    case Qt::Key_Left: return vbKeyLeft;
    case Qt::Key_Up: return vbKeyUp;
    case Qt::Key_Right: return vbKeyRight;
    case Qt::Key_Down: return vbKeyDown;
    case Qt::Key_Insert: return vbKeyInsert;
    case Qt::Key_Delete: return vbKeyDelete;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    default: return 0;
  }
}

namespace {
// The codes of the punctuation keys; their characters' own numbers would read as arrows
// and Delete ("(" is 40, "." is 46).
int PunctuationKeyCode(char16_t c) {
  switch (c) {
    case u';': case u':': return 186;
    case u'=': case u'+': return 187;
    case u',': case u'<': return 188;
    case u'-': case u'_': return 189;
    case u'.': case u'>': return 190;
    case u'/': case u'?': return 191;
    case u'`': case u'~': return 192;
    case u'[': case u'{': return 219;
    case u'\\': case u'|': return 220;
    case u']': case u'}': return 221;
    case u'\'': case u'"': return 222;
    default: return kKeyOther;
  }
}
}  // namespace

int KeyCodeOf(int qtKey, const QString& text) {
  if (const int code = KeyCodeOf(qtKey)) return code;
  // A letter of another script (an Arabic layout gives its code point, or no key at all):
  // the key is known by the character it types.
  char16_t c = 0;
  if (qtKey > 0x7F && qtKey <= 0xFFFF) c = static_cast<char16_t>(qtKey);
  else if (!text.isEmpty() && text.at(0).unicode() >= 0x20 && text.at(0).unicode() != 0x7F) c = text.at(0).unicode();
  else if (qtKey > 0x20 && qtKey < 0x7F) c = static_cast<char16_t>(qtKey);
  if (c == 0) return 0;
  if (c >= u'a' && c <= u'z') return c - u'a' + 'A';
  if (c >= u'A' && c <= u'Z') return c;
  if (c >= u'0' && c <= u'9') return c;
  if (c < 0x80) return PunctuationKeyCode(c);
  return QChar(c).toUpper().unicode();
}

namespace {
// Ctrl and a letter key of an Arabic layout types no Latin letter, so Qt's edit keys
// (select all, copy, paste, cut, undo, redo) would not know it: the letter on the same key
// of the standard Arabic layout, or the key's place on the keyboard, gives the Latin key.
int LatinEditKey(const QKeyEvent* ke) {
  switch (ke->key()) {
    case 0x0634: return Qt::Key_A;  // ش
    case 0x0624: return Qt::Key_C;  // ؤ
    case 0x0631: return Qt::Key_V;  // ر
    case 0x0621: return Qt::Key_X;  // ء
    case 0x0626: return Qt::Key_Z;  // ئ
    case 0x063A: return Qt::Key_Y;  // غ
    default: break;
  }
  // X11 key numbers of the A, C, V, X, Z and Y keys.
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    switch (ke->nativeScanCode()) {
      case 38: return Qt::Key_A;
      case 54: return Qt::Key_C;
      case 55: return Qt::Key_V;
      case 53: return Qt::Key_X;
      case 52: return Qt::Key_Z;
      case 29: return Qt::Key_Y;
      default: break;
    }
  }
  return 0;
}
}  // namespace

int ShiftOf(Qt::KeyboardModifiers m) {
  int s = 0;
  if (m & Qt::ShiftModifier) s |= vbShiftMask;
  if (m & Qt::ControlModifier) s |= vbCtrlMask;
  if (m & Qt::AltModifier) s |= vbAltMask;
  return s;
}

namespace {
int& SpentKey() {
  static int key = 0;
  return key;
}

// Tab and the modifier keys: they move the focus or change other keys, and type nothing. The
// function keys too: one that went down as a command elsewhere (F10 to the menu bar) is no key
// of the box it comes up in.
bool MovesOrModifies(int code) {
  return code == vbKeyTab || code == 16 || code == 17 || code == 18 || (code >= vbKeyF1 && code <= vbKeyF12);
}

// The control each such key last went down in. Its coming up elsewhere is no key typed
// there: Tab lands in a box before it is released, and Shift held over Shift+Tab, Tab is
// released in whatever box the walk stopped at.
std::map<int, const Control*>& WentDownIn() {
  static std::map<int, const Control*> where;
  return where;
}
}  // namespace

// Turns the widget's key and focus events into the control's events.
class InputWatcher : public QObject {
 public:
  InputWatcher(Control* control, QObject* parent) : QObject(parent), control_(control) {}

  bool eventFilter(QObject* watched, QEvent* e) override {
    switch (e->type()) {
      case QEvent::KeyPress: return OnKeyPress(watched, static_cast<QKeyEvent*>(e));
      case QEvent::InputMethod: return OnInputMethod(watched, static_cast<QInputMethodEvent*>(e));
      case QEvent::KeyRelease: {
        auto* ke = static_cast<QKeyEvent*>(e);
        int code = KeyCodeOf(ke->key(), ke->text());
        if (code == 0 || ke->isAutoRepeat()) return false;
        // A key spent on its way down (Enter moving on, Esc leaving a list) is spent: its
        // coming up, wherever the focus went meanwhile, is no key typed there.
        if (SpentKey() == code) {
          SpentKey() = 0;
          return false;
        }
        if (MovesOrModifies(code)) {
          const auto down = WentDownIn().find(code);
          const bool here = down != WentDownIn().end() && down->second == control_;
          if (down != WentDownIn().end()) WentDownIn().erase(down);
          if (!here) return false;
        }
        control_->HandleKeyUp(code, ShiftOf(ke->modifiers()));
        return code == 0;
      }
      // Switching to another window and back, or opening a drop-down list, neither
      // leaves the control nor enters it; the first focus of a new window does enter it.
      case QEvent::FocusIn: {
        auto* fe = static_cast<QFocusEvent*>(e);
        if (fe->reason() == Qt::PopupFocusReason) return false;
        if ((fe->reason() == Qt::ActiveWindowFocusReason || fe->reason() == Qt::MenuBarFocusReason) && leftWithWindow_) {
          leftWithWindow_ = false;
          return false;
        }
        leftWithWindow_ = false;
        control_->GotFocus();
        return false;
      }
      case QEvent::FocusOut: {
        auto* fe = static_cast<QFocusEvent*>(e);
        if (fe->reason() == Qt::PopupFocusReason) return false;
        // Nor does going to the menu bar by its key and back.
        if (fe->reason() == Qt::ActiveWindowFocusReason || fe->reason() == Qt::MenuBarFocusReason) {
          leftWithWindow_ = true;
          return false;
        }
        control_->LostFocus();
        // A control that took the keyboard back as it was left (refusing what it holds) has it
        // again: its widget, already told of the focus coming back, is not told it went, or it
        // would hold the focus with its editing ended and take no more keys.
        return QApplication::focusWidget() == watched;
      }
      default: return false;
    }
  }

 private:
  bool OnKeyPress(QObject* watched, QKeyEvent* ke) {
    if (replaying_) return false;
    const Qt::KeyboardModifiers mods = ke->modifiers();
    const bool ctrl = (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier);
    if (ctrl && TurnsPage(watched, ke)) return true;
    if (ctrl && (ke->key() < Qt::Key_A || ke->key() > Qt::Key_Z)) {
      if (const int latin = LatinEditKey(ke)) {
        QKeyEvent again(QEvent::KeyPress, latin, mods, ke->nativeScanCode(), ke->nativeVirtualKey(),
                        ke->nativeModifiers(), QString(QChar(static_cast<char16_t>(latin - Qt::Key_A + 1))));
        QApplication::sendEvent(watched, &again);
        return true;
      }
    }
    int code = KeyCodeOf(ke->key(), ke->text());
    const int shift = ShiftOf(mods);
    SpentKey() = 0;
    if (code != 0) {
      const int down = code;
      if (MovesOrModifies(down)) WentDownIn()[down] = control_;
      if (!control_->HandleKeyDown(code, shift)) {
        SpentKey() = down;
        return true;
      }
    }
    // Tab moves the focus before any key filter sees it; Ctrl and a letter edits (select,
    // copy, paste, cut, undo) and types nothing.
    if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab || ctrl) return false;
    const QString text = ke->text();
    if (text.isEmpty()) return false;
    const int original = text.at(0).unicode();
    int ascii = original;
    if (!control_->HandleKeyPress(ascii)) return true;
    if (ascii == original && original < 0x20) return false;
    // The widget gets the character the handlers let through, marked as typed so that a
    // text box does not filter it again as pasted text.
    const QString replaced(QChar(static_cast<char16_t>(ascii)));
    int qtKey = ke->key();
    if (ascii == original) qtKey = ke->key();
    else if (ascii == vbKeyReturn) qtKey = Qt::Key_Return;
    else if (ascii == vbKeyBack) qtKey = Qt::Key_Backspace;
    else if (ascii == vbKeyTab) qtKey = Qt::Key_Tab;
    else if (ascii == vbKeyEscape) qtKey = Qt::Key_Escape;
    else if (ascii >= 'a' && ascii <= 'z') qtKey = Qt::Key_A + (ascii - 'a');
    else if (ascii < 128) qtKey = ascii;
    QKeyEvent again(QEvent::KeyPress, qtKey, mods, ascii == original ? text : replaced);
    replaying_ = true;
    ++control_->typing_;
    QApplication::sendEvent(watched, &again);
    --control_->typing_;
    replaying_ = false;
    return true;
  }

  // Text an input method commits comes with no key event: the box takes it (through its key
  // filters, as pasted text), then the last of its characters comes up as a key, so that
  // what follows the keys (a search as one types) follows this text too.
  bool OnInputMethod(QObject* watched, QInputMethodEvent* ie) {
    if (replaying_ || ie->commitString().isEmpty()) return false;
    const QString committed = ie->commitString();
    replaying_ = true;
    QApplication::sendEvent(watched, ie);
    replaying_ = false;
    int code = KeyCodeOf(0, committed.right(1));
    if (code != 0) control_->HandleKeyUp(code, 0);
    return true;
  }

  // Ctrl+Tab and Ctrl+PageDown turn to the next page of the tabs the box stands on, Ctrl+Shift+Tab
  // and Ctrl+PageUp to the one before, wherever in the page the keyboard is; the keyboard goes
  // to the first box of the page turned to.
  static bool TurnsPage(QObject* watched, QKeyEvent* ke) {
    int step = 0;
    if (ke->key() == Qt::Key_PageDown || (ke->key() == Qt::Key_Tab && !(ke->modifiers() & Qt::ShiftModifier))) step = 1;
    else if (ke->key() == Qt::Key_PageUp || ke->key() == Qt::Key_Backtab || ke->key() == Qt::Key_Tab) step = -1;
    auto* w = qobject_cast<QWidget*>(watched);
    if (step == 0 || !w) return false;
    QTabWidget* tabs = nullptr;
    for (QWidget* p = w; p && !tabs; p = p->parentWidget()) tabs = qobject_cast<QTabWidget*>(p);
    if (!tabs || tabs->count() < 2) return false;
    int page = tabs->currentIndex();
    for (int tried = 1; tried < tabs->count(); ++tried) {
      page = (page + step + tabs->count()) % tabs->count();
      if (tabs->isTabEnabled(page) && tabs->isTabVisible(page)) break;
    }
    if (page == tabs->currentIndex()) return true;
    tabs->setCurrentIndex(page);
    QWidget* body = tabs->currentWidget();
    for (QWidget* next = body->nextInFocusChain(); next && next != body; next = next->nextInFocusChain()) {
      if (!body->isAncestorOf(next)) continue;
      if ((next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(body) && next->isEnabled()) {
        next->setFocus(Qt::TabFocusReason);
        return true;
      }
    }
    tabs->tabBar()->setFocus(Qt::TabFocusReason);
    return true;
  }

  Control* control_;
  bool replaying_ = false;
  bool leftWithWindow_ = false;
};

Control::Control(Container& parent, QString name, ControlKind kind, QWidget* widget)
    : name_(std::move(name)), kind_(kind), form_(&parent.OwnerForm()), container_(&parent),
      widget_(widget) {
  if (widget_) {
    if (!widget_->parent()) widget_->setParent(parent.Body());
    widget_->setObjectName(name_);
  }
  form_->RegisterControl(this);
}

Control::~Control() {
  form_->UnregisterControl(this);
  delete widget_.data();
}

void Control::WatchInput(QWidget* w) { w->installEventFilter(new InputWatcher(this, w)); }

bool Control::Enabled() const { return widget_ && !widget_->testAttribute(Qt::WA_ForceDisabled); }
void Control::SetEnabled(bool enabled) {
  if (widget_) widget_->setEnabled(enabled);
}
bool Control::Visible() const { return widget_ && !widget_->isHidden(); }
void Control::SetVisible(bool visible) {
  if (widget_) widget_->setVisible(visible);
}
QString Control::ToolTipText() const { return widget_ ? widget_->toolTip() : QString(); }
void Control::SetToolTipText(const QString& text) {
  if (widget_) widget_->setToolTip(text);
}

int Control::Left() const { return widget_ ? widget_->x() : 0; }
int Control::Top() const { return widget_ ? widget_->y() : 0; }
int Control::Width() const { return widget_ ? widget_->width() : 0; }
int Control::Height() const { return widget_ ? widget_->height() : 0; }
void Control::Move(int left, int top, int width, int height) {
  if (!widget_) return;
  widget_->move(left, top);
  if (width >= 0 || height >= 0)
    widget_->resize(width >= 0 ? width : widget_->width(), height >= 0 ? height : widget_->height());
}
void Control::ZOrder() {
  if (widget_) widget_->raise();
}

QColor ColorOf(unsigned bgr);

void ReadableWhenDisabled(QWidget* w) {
  QPalette p = w->palette();
  for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::Text, QPalette::WindowText})
    p.setColor(QPalette::Disabled, role, p.color(QPalette::Active, role));
  w->setPalette(p);
}

void Control::SetFontName(const QString& family) {
  if (!widget_) return;
  QFont f = widget_->font();
  if (family.compare(QLatin1String("MS Serif"), Qt::CaseInsensitive) == 0)
    f.setFamilies({QStringLiteral("Noto Naskh Arabic UI"), QStringLiteral("Noto Naskh Arabic"),
                   QStringLiteral("Noto Sans Arabic UI")});
  else if (family.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0)
    f.setFamilies({QStringLiteral("Noto Sans Arabic UI"), QStringLiteral("Noto Sans Arabic"),
                   QStringLiteral("DejaVu Sans")});
  else
    f.setFamilies({family, QStringLiteral("Noto Sans Arabic UI"), QStringLiteral("Noto Sans Arabic")});
  widget_->setFont(f);
}
void Control::SetFontSize(double points) {
  if (!widget_) return;
  QFont f = widget_->font();
  f.setPointSizeF(points);
  widget_->setFont(f);
}
void Control::SetFontBold(bool on) {
  if (!widget_) return;
  QFont f = widget_->font();
  f.setBold(on);
  widget_->setFont(f);
}
void Control::SetForeColor(unsigned bgr) {
  if (!widget_) return;
  QPalette p = widget_->palette();
  p.setColor(QPalette::WindowText, ColorOf(bgr));
  p.setColor(QPalette::Text, ColorOf(bgr));
  p.setColor(QPalette::ButtonText, ColorOf(bgr));
  widget_->setPalette(p);
}
void Control::SetBackColor(unsigned bgr) {
  if (!widget_) return;
  QPalette p = widget_->palette();
  p.setColor(QPalette::Window, ColorOf(bgr));
  p.setColor(QPalette::Base, ColorOf(bgr));
  p.setColor(QPalette::Button, ColorOf(bgr));
  widget_->setPalette(p);
  widget_->setAutoFillBackground(true);
}

bool Control::TabStop() const {
  QWidget* w = widget_;
  while (w && w->focusProxy()) w = w->focusProxy();
  return w && (w->focusPolicy() & Qt::TabFocus);
}
void Control::SetTabStop(bool on) {
  QWidget* w = widget_;
  while (w && w->focusProxy()) w = w->focusProxy();
  if (w) w->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
}

void Control::SetFocus() {
  if (widget_) widget_->setFocus(Qt::OtherFocusReason);
}
bool Control::HasFocus() const {
  QWidget* f = QApplication::focusWidget();
  return widget_ && f && (f == widget_ || widget_->isAncestorOf(f));
}

bool Control::HandleKeyDown(int& keyCode, int shift) {
  if (!form_->DispatchKeyDown(this, keyCode, shift)) return false;
  KeyDown(keyCode, shift);
  // Esc closes such a window as the key goes down: a layout may deliver it typing nothing.
  if (keyCode == vbKeyEscape && shift == 0 && form_->EscCloses()) {
    keyCode = 0;
    form_->Unload();
  }
  return keyCode != 0;
}

bool Control::HandleKeyPress(int& keyAscii) {
  if (!form_->DispatchKeyPress(this, keyAscii)) return false;
  KeyPress(keyAscii);
  if (keyAscii == vbKeyReturn && TakesEnterForDefault()) {
    if (CommandButton* button = form_->DefaultButton()) {
      keyAscii = 0;
      button->Press();
      return false;
    }
  }
  if (keyAscii == vbKeyReturn && form_->EnterMovesFocus()) {
    form_->FocusNextBox();
    keyAscii = 0;
  } else if (keyAscii == vbKeyEscape && form_->EscCloses()) {
    keyAscii = 0;
    form_->Unload();
  }
  return keyAscii != 0;
}

bool Control::TakesEnterForDefault() const {
  // A grid and a notes box use Enter themselves; a button presses itself.
  if (kind_ == ControlKind::FlexGrid || kind_ == ControlKind::CommandButton) return false;
  if (kind_ == ControlKind::TextBox && static_cast<const TextBox*>(this)->MultiLine()) return false;
  return true;
}

QString Control::FilterTyped(const QString& text) {
  QString kept;
  for (const QChar ch : text) {
    int key = ch.unicode();
    if (key >= 0x20) {
      if (!form_->DispatchKeyPress(this, key)) continue;
      KeyPress(key);
      if (key == 0) continue;
    }
    kept += QChar(static_cast<char16_t>(key));
  }
  return kept;
}

void Control::HandleKeyUp(int& keyCode, int shift) {
  if (!form_->DispatchKeyUp(this, keyCode, shift)) return;
  KeyUp(keyCode, shift);
}

}  // namespace forms
