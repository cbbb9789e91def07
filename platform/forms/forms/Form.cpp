#include "forms/Form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <utility>

#include "forms/Application.h"
#include "forms/Control.h"
#include "forms/Controls.h"
#include "forms/Menu.h"
#include "forms/MenuAccessKeys.h"
#include "forms/TestAnswerer.h"

namespace forms {
namespace {

std::vector<Form*>& Opened() {
  static std::vector<Form*> open;
  return open;
}
Form*& MdiParentStore() {
  static Form* mdi = nullptr;
  return mdi;
}
// The form whose Activate ran last, and whether the main window's did since a window of
// its own took the activation. A window is reported active by several ways at once (brought
// forward by code, its frame activated in the main window, the window system activating it,
// the main window activating its child again); a form hears of it once, when it becomes the
// active one. The main window being activated around its child is not the child leaving.
Form*& ActiveStore() {
  static Form* active = nullptr;
  return active;
}
bool& MainWindowActive() {
  static bool active = false;
  return active;
}
// A form hidden, unloaded or gone: shown again, it is activated again.
void ForgetActivation(const Form* form) {
  if (ActiveStore() == form) ActiveStore() = nullptr;
  if (form->Style() == FormStyle::MdiParent) MainWindowActive() = false;
}

bool OnHeadlessPlatform() {
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

// The form's own window: passes closing, activation and resizing to the form.
class FormWindow : public QMainWindow {
 public:
  explicit FormWindow(Form* form) : form_(form) {}
  Form* form() const { return form_; }

 protected:
  void closeEvent(QCloseEvent* e) override {
    bool accept = true;
    form_->HandleCloseRequest(accept);
    if (accept) e->accept();
    else e->ignore();
  }
  void changeEvent(QEvent* e) override {
    if (e->type() == QEvent::ActivationChange && isWindow() && isActiveWindow())
      form_->HandleActivate();
    QMainWindow::changeEvent(e);
  }
  void resizeEvent(QResizeEvent* e) override {
    QMainWindow::resizeEvent(e);
    form_->HandleResize();
  }
  // Tab and Shift+Tab of every control of the window come here (a grid's once past its cells).
  bool focusNextPrevChild(bool next) override {
    form_->FocusNext(next);
    return true;
  }

 private:
  Form* form_;
};

// The window's form of a widget: the innermost form around it.
Form* FormOf(QObject* o) {
  for (auto* w = qobject_cast<QWidget*>(o); w; w = w->parentWidget())
    if (auto* window = dynamic_cast<FormWindow*>(w)) return window->form();
  return nullptr;
}

// The letter an Alt key types, whatever the layout: an Arabic layout gives the letter's
// code point, or no key code at all and the letter as text.
QChar AltLetter(const QKeyEvent* ke) {
  const auto mods = ke->modifiers();
  if (!(mods & Qt::AltModifier) || (mods & Qt::ControlModifier)) return {};
  const int key = ke->key();
  if (key > 0x7F && key <= 0xFFFF) return QChar(static_cast<char16_t>(key)).toUpper();
  if (!ke->text().isEmpty() && ke->text().at(0).isLetterOrNumber()) return ke->text().at(0).toUpper();
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return QChar(static_cast<char16_t>(key));
  return {};
}

// The window a key is meant for: the one that has the focus; where the main window itself
// holds it (a child window opened with nothing to type in leaves the keyboard there), the
// child window the main window shows as active.
Form* KeysWindow(QObject* watched) {
  Form* form = FormOf(watched);
  if (!form || form->Style() != FormStyle::MdiParent || !form->MdiArea()) return form;
  if (QMdiSubWindow* active = form->MdiArea()->activeSubWindow())
    if (Form* child = FormOf(active->widget())) return child;
  return form;
}

bool IsCloseWindowKey(const QKeyEvent* ke) {
  return ke->key() == Qt::Key_F4 && (ke->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

// Alt and a button's access key press the button of the window that has the focus; the
// key is taken before the menu bar's Alt keys and before the box that has the focus.
// Ctrl+F4 closes the child window that has the focus, as its close box does (asking first
// where it holds work), whatever the platform binds to closing.
class AccessKeys : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride) return false;
    if (!watched->isWidgetType()) return false;
    auto* ke = static_cast<QKeyEvent*>(e);
    if (IsCloseWindowKey(ke)) {
      Form* form = KeysWindow(watched);
      if (!form || form->Style() != FormStyle::MdiChild || !form->IsLoaded() ||
          !qobject_cast<QMdiSubWindow*>(form->Window()))
        return false;
      e->accept();
      if (e->type() == QEvent::KeyPress) form->Unload(vbFormControlMenu);
      return true;
    }
    const QChar letter = AltLetter(ke);
    if (letter.isNull()) return false;
    // A question up over a window answers its own letters: the window's buttons behind it
    // wait until it is answered.
    if (qobject_cast<QDialog*>(static_cast<QWidget*>(watched)->window())) return false;
    Form* form = KeysWindow(watched);
    if (!form) return false;
    if (!form->HasAccessKey(letter)) {
      // Alt and a letter is a command, never text: a box (a multi-line note too) does not
      // type it. The menu bar's keys have had their turn before the key press comes.
      const bool textBox = qobject_cast<QLineEdit*>(watched) || qobject_cast<QTextEdit*>(watched) ||
                           qobject_cast<QPlainTextEdit*>(watched) || qobject_cast<QComboBox*>(watched) ||
                           (watched->parent() && (qobject_cast<QTextEdit*>(watched->parent()) ||
                                                  qobject_cast<QPlainTextEdit*>(watched->parent())));
      return e->type() == QEvent::KeyPress && textBox;
    }
    if (e->type() == QEvent::ShortcutOverride) {
      e->accept();  // no shortcut: the key comes here as a key press
      return true;
    }
    form->PressAccessKey(letter);
    return true;
  }
};

}  // namespace

void InstallAccessKeys(QApplication& app) {
  static AccessKeys* keys = nullptr;
  if (keys) return;
  keys = new AccessKeys(&app);
  app.installEventFilter(keys);
}

namespace {
// Whether the keyboard is not where the closing of `gone` (when still there) meant it to
// be: the focus went with it, or stands on the main window itself (its work area, a child
// window's frame), or nowhere, or in another window than the box it was opened from (the
// main window brings forward the child window before it, whichever that is), or on the
// button whose access key opened it (its window's own focus given back as it comes to the
// front). A box of the opening window the closing chose keeps it, and a question up too.
bool KeyboardLeftWith(const QWidget* gone, const QWidget* back, const QWidget* pressed) {
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != gone) return false;
  QWidget* f = QApplication::focusWidget();
  if (!f || f == pressed) return true;
  if (gone && (f == gone || gone->isAncestorOf(f))) return true;
  Form* form = FormOf(f);
  return (form && form->Style() == FormStyle::MdiParent) || (form && form != FormOf(const_cast<QWidget*>(back)));
}

}  // namespace

void ReturnKeyboard(QWidget* w) {
  QWidget* top = w->window();
  if (!top->isVisible()) return;
  for (QWidget* p = w; p; p = p->parentWidget())
    if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) {
      if (!sub->isVisible()) return;  // its window has gone too
      if (QMdiArea* area = sub->mdiArea(); area && area->activeSubWindow() != sub) area->setActiveSubWindow(sub);
      break;
    }
  if (QApplication::activeWindow() != top) top->activateWindow();
  if (w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus) w->setFocus(Qt::OtherFocusReason);
}

namespace {

// The box (else the window) that had the keyboard as each window now shown was shown, and
// the button pressed by its access key to show it.
struct OpenedFrom {
  QPointer<QWidget> box, pressed;
};
std::map<const Form*, OpenedFrom>& FocusBefore() {
  static std::map<const Form*, OpenedFrom> before;
  return before;
}

// The box a button's access key was pressed in, while the button's press runs.
QPointer<QWidget>& PressedFrom() {
  static QPointer<QWidget> from;
  return from;
}

// Counts the windows shown: a window shown since another closed has the keyboard, not the
// box the closed one was opened from.
unsigned& WindowsShown() {
  static unsigned shown = 0;
  return shown;
}

void NoteFocusBefore(const Form& form) {
  ++WindowsShown();
  FocusBefore().erase(&form);
  if (form.Style() == FormStyle::MdiParent) return;
  QWidget* f = PressedFrom() ? PressedFrom().data() : QApplication::focusWidget();
  if (!f) f = QApplication::activeWindow();
  for (QWidget* own : {static_cast<QWidget*>(form.MainWindow()), form.Window()})
    if (!f || f == own || own->isAncestorOf(f)) return;
  FocusBefore()[&form] = {f, PressedFrom() ? QApplication::focusWidget() : nullptr};
}

// A window that closes (a search, a report, a dialog) hands the keyboard back to the box it
// was opened from, unless the closing put it somewhere on purpose. Where the window system
// moves the focus only after the window is gone, it is handed back once more then.
void GiveFocusBack(const Form& form) {
  const auto it = FocusBefore().find(&form);
  if (it == FocusBefore().end()) return;
  const QPointer<QWidget> back = it->second.box, pressed = it->second.pressed;
  FocusBefore().erase(it);
  const QPointer<QWidget> gone = form.MainWindow();
  if (!back || !KeyboardLeftWith(gone, back, pressed)) return;
  ReturnKeyboard(back);
  QTimer::singleShot(0, back, [back, gone, pressed, shown = WindowsShown()] {
    if (back && shown == WindowsShown() && KeyboardLeftWith(gone, back, pressed)) ReturnKeyboard(back);
  });
}
}  // namespace

std::vector<Form*>& Form::Created() {
  static std::vector<Form*> all;
  return all;
}

namespace {
// The main window's work area, which takes Ctrl+Tab from every window inside it to go to the
// next window, leaves the key to a window whose keyboard stands on pages: there it turns the page.
class WorkArea : public QMdiArea {
 public:
  using QMdiArea::QMdiArea;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
      const auto* ke = static_cast<QKeyEvent*>(e);
      if ((ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) && (ke->modifiers() & Qt::ControlModifier))
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
          if (auto* pages = qobject_cast<QTabWidget*>(w)) {
            if (pages->count() > 1) return false;
            break;
          }
    }
    return QMdiArea::eventFilter(watched, e);
  }
};
}  // namespace

Form::Form(QString name, FormStyle style) : name_(std::move(name)), style_(style) {
  EnsureApplication();
  main_ = new FormWindow(this);
  main_->setObjectName(name_);
  main_->setAttribute(Qt::WA_DeleteOnClose, false);
  if (style_ == FormStyle::MdiParent) {
    mdiArea_ = new WorkArea(main_);
    mdiArea_->setObjectName(name_ + QStringLiteral(".MdiArea"));
    main_->setCentralWidget(mdiArea_);
    QObject::connect(mdiArea_, &QMdiArea::subWindowActivated, mdiArea_, [](QMdiSubWindow* sub) {
      if (!sub) return;
      for (Form* f : OpenForms())
        if (f->sub_ == sub) f->HandleActivate();
    });
    MdiParentStore() = this;
  } else {
    body_ = new QWidget(main_);
    body_->setObjectName(name_ + QStringLiteral(".Body"));
    main_->setCentralWidget(body_);
  }
  Created().push_back(this);
}

Form::~Form() {
  // Table-made menu entries go first, children before their menus.
  while (!ownedMenus_.empty()) ownedMenus_.pop_back();
  std::erase(Created(), this);
  std::erase(Opened(), this);
  FocusBefore().erase(this);
  if (MdiParentStore() == this) MdiParentStore() = nullptr;
  ForgetActivation(this);
  if (loop_) loop_->quit();
  // Controls are members of the derived screen and are gone already; the widgets left
  // are ours.
  if (sub_) {
    sub_->setWidget(nullptr);
    delete sub_.data();
  }
  delete main_.data();
}

QWidget* Form::Body() const {
  if (body_) return body_;
  return main_;
}

QWidget* Form::Window() const {
  if (sub_) return sub_;
  return main_;
}

QString Form::Caption() const { return main_->windowTitle(); }
void Form::SetCaption(const QString& caption) {
  main_->setWindowTitle(caption);
  if (sub_) sub_->setWindowTitle(caption);
}

int Form::Left() const { return Window()->frameGeometry().x(); }
int Form::Top() const { return Window()->frameGeometry().y(); }
int Form::Width() const { return Window()->frameGeometry().width(); }
int Form::Height() const { return Window()->frameGeometry().height(); }

void Form::Move(int left, int top, int width, int height) {
  QWidget* w = Window();
  w->move(left, top);
  placed_ = true;
  if (!sub_ && style_ == FormStyle::MdiChild) placedAt_ = QPoint(left, top);
  if (width >= 0 || height >= 0)
    w->resize(width >= 0 ? width : w->width(), height >= 0 ? height : w->height());
}
void Form::Resize(int width, int height) { Window()->resize(width, height); }

WindowState Form::State() const {
  const auto s = Window()->windowState();
  if (s & Qt::WindowMaximized) return vbMaximized;
  if (s & Qt::WindowMinimized) return vbMinimized;
  return vbNormal;
}
void Form::SetState(WindowState state) {
  QWidget* w = Window();
  switch (state) {
    case vbMaximized: w->setWindowState(Qt::WindowMaximized); break;
    case vbMinimized: w->setWindowState(Qt::WindowMinimized); break;
    default: w->setWindowState(Qt::WindowNoState); break;
  }
}
bool Form::Enabled() const { return main_->isEnabled(); }
void Form::SetEnabled(bool enabled) { main_->setEnabled(enabled); }

void Form::SetBorderless(bool on) {
  main_->setWindowFlag(Qt::FramelessWindowHint, on);
}

void Form::End(int exitCode) {
  for (Form* f : OpenForms()) f->Finish();
  if (TestAnswerer* answerer = TestAnswerer::Current()) {
    answerer->NoteProgramEnd(exitCode);
    return;
  }
  QCoreApplication::exit(exitCode);
}

bool Form::SetPicture(const QString& file) {
  QImageReader reader(file);
  reader.setDecideFormatFromContent(true);
  const QImage img = reader.read();
  if (img.isNull()) return false;
  const QBrush brush{QPixmap::fromImage(img)};
  if (mdiArea_) {
    mdiArea_->setBackground(brush);
  } else {
    QPalette p = body_->palette();
    p.setBrush(QPalette::Window, brush);
    body_->setPalette(p);
    body_->setAutoFillBackground(true);
  }
  hasPicture_ = true;
  return true;
}

namespace {
// Whether `a` reads before `b`, two blocks of one container of a right-to-left window: the one
// above the other first; of two side by side (their heights overlap), the one to the right.
bool ReadsBefore(const QRect& a, const QRect& b, bool rightToLeft) {
  // One whose middle stands above the other's top is above it (a list dropped from a box
  // just touches the row it drops from).
  if (a.center().y() < b.top()) return true;
  if (b.center().y() < a.top()) return false;
  return rightToLeft ? a.center().x() > b.center().x() : a.center().x() < b.center().x();
}

bool ReadsBefore(const QRect& a, const QRect& b, bool rightToLeft);

// A group of options is one stop: Tab reaches the chosen one (with none chosen, the first as
// the group reads) and the arrows walk the others.
bool OtherOptionChosen(const QWidget* w) {
  const auto* option = qobject_cast<const QAbstractButton*>(w);
  if (!option || !option->isCheckable() || !option->autoExclusive() || option->isChecked() || !w->parentWidget()) return false;
  bool readsAfterAnother = false;
  for (const QAbstractButton* b : w->parentWidget()->findChildren<const QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
    if (b == option || !b->isCheckable() || !b->autoExclusive() || b->isHidden() || !b->isEnabled()) continue;
    if (b->isChecked()) return true;
    readsAfterAnother = readsAfterAnother || ReadsBefore(b->geometry(), option->geometry(),
                                                         w->parentWidget()->layoutDirection() == Qt::RightToLeft);
  }
  return readsAfterAnother;
}

bool TakesTab(const QWidget* w) {
  return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isEnabled() && !OtherOptionChosen(w);
}

// The shown, enabled widgets Tab stops at inside `container`, in reading order: its children
// (a frame, a page, a control made of several widgets being one block where it stands) each
// after every one that reads before it, and within a block its own widgets the same way.
// Another form's window inside it (the main window's child windows) is no part of it.
// `keep` counts as shown and taking Tab: the widget the keyboard leaves as it is hidden or
// disabled, from whose place the walk goes on.
void StopsAsRead(QWidget* container, std::vector<QWidget*>& out, const QWidget* keep,
                 const std::vector<const QWidget*>& skip) {
  struct Block {
    QWidget* w;
    QRect at;
    std::vector<QWidget*> stops;
  };
  std::vector<Block> blocks;
  for (QObject* o : container->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->isWindow() || dynamic_cast<FormWindow*>(w) || qobject_cast<QMdiSubWindow*>(w)) continue;
    const bool kept = keep && (w == keep || w->isAncestorOf(keep));
    if ((w->isHidden() && !kept) || std::find(skip.begin(), skip.end(), w) != skip.end()) continue;
    Block block{w, w->geometry(), {}};
    if (TakesTab(w) || w == keep) block.stops.push_back(w);
    else StopsAsRead(w, block.stops, keep, skip);
    if (!block.stops.empty()) blocks.push_back(std::move(block));
  }
  // A control laid over another (a list over a grid's cell) follows the one it stands on.
  for (std::size_t i = 0; i < blocks.size();) {
    std::size_t host = blocks.size();
    for (std::size_t j = 0; j < blocks.size() && host == blocks.size(); ++j)
      if (j != i && blocks[j].at.contains(blocks[i].at) && blocks[j].at != blocks[i].at) host = j;
    if (host == blocks.size()) {
      ++i;
      continue;
    }
    blocks[host].stops.insert(blocks[host].stops.end(), blocks[i].stops.begin(), blocks[i].stops.end());
    blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(i));
    i = 0;
  }
  const bool rtl = container->layoutDirection() == Qt::RightToLeft;
  // Each time the block that nothing left reads before; where blocks overlap so that none
  // is, the topmost, rightmost.
  while (!blocks.empty()) {
    std::size_t pick = blocks.size();
    for (std::size_t i = 0; i < blocks.size() && pick == blocks.size(); ++i) {
      bool first = true;
      for (std::size_t j = 0; j < blocks.size() && first; ++j)
        first = j == i || !ReadsBefore(blocks[j].at, blocks[i].at, rtl);
      if (first) pick = i;
    }
    if (pick == blocks.size()) {
      pick = 0;
      for (std::size_t i = 1; i < blocks.size(); ++i) {
        const QRect& a = blocks[i].at;
        const QRect& b = blocks[pick].at;
        if (a.top() < b.top() || (a.top() == b.top() && (rtl ? a.right() > b.right() : a.left() < b.left()))) pick = i;
      }
    }
    out.insert(out.end(), blocks[pick].stops.begin(), blocks[pick].stops.end());
    blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(pick));
  }
}

// The stops of the window as it reads, each part read as part of its whole (a list shown
// under its box) right after it; a part whose whole is no stop reads where it stands.
std::vector<QWidget*> ReadingStops(QWidget* window, const std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>>& parts,
                                   const QWidget* keep) {
  std::vector<const QWidget*> skip;
  for (const auto& [part, whole] : parts)
    if (part && whole) skip.push_back(part);
  std::vector<QWidget*> out;
  StopsAsRead(window, out, keep, skip);
  const auto wholeAt = [&](const QWidget* whole) { return std::find(out.begin(), out.end(), whole); };
  const auto alone = std::remove_if(skip.begin(), skip.end(), [&](const QWidget* part) {
    for (const auto& [p, whole] : parts)
      if (p == part) return wholeAt(whole) == out.end();
    return false;
  });
  if (alone != skip.end()) {
    skip.erase(alone, skip.end());
    out.clear();
    StopsAsRead(window, out, keep, skip);
  }
  for (const auto& [part, whole] : parts) {
    if (!part || !whole || std::find(skip.begin(), skip.end(), part) == skip.end()) continue;
    const bool kept = keep && (part == keep || part->isAncestorOf(keep));
    if (!kept && !part->isVisibleTo(window)) continue;
    std::vector<QWidget*> own;
    if (TakesTab(part) || part == keep) own.push_back(part);
    else StopsAsRead(part, own, keep, {});
    // After the whole and what already reads with it.
    auto at = std::next(wholeAt(whole));
    while (at != out.end() && std::any_of(parts.begin(), parts.end(), [&](const auto& pw) {
             return pw.second == whole && pw.first && (*at == pw.first || pw.first->isAncestorOf(*at));
           }))
      ++at;
    out.insert(at, own.begin(), own.end());
  }
  return out;
}
}  // namespace

std::vector<QWidget*> Form::TabStops() const {
  return main_ ? ReadingStops(main_, partsOf_, nullptr) : std::vector<QWidget*>{};
}

void Form::ReadAsPartOf(Control& part, Control& whole) {
  partsOf_.emplace_back(part.widget(), whole.widget());
}

void Form::FocusNext(bool forward) { WalkOn(forward, false); }

void Form::FocusNextBox() { WalkOn(true, true); }

void Form::WalkOn(bool forward, bool boxesOnly) {
  if (!main_) return;
  // Where the keyboard stands: the widget holding the focus, or the one of its own that it
  // hands the focus to (a list's own line is the list), placed where it stands even as it
  // is being hidden.
  QWidget* from = nullptr;
  QWidget* focus = QApplication::focusWidget();
  for (QWidget* w = focus; w && w != main_ && main_->isAncestorOf(focus); w = w->parentWidget())
    if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) from = w;
  // A box Tab passes over (a locked total) may still be given the keyboard by its screen,
  // after a refusal names it: the walk goes on from where it stands, not from the top.
  if (!from && focus && main_->isAncestorOf(focus)) from = focus;
  const std::vector<QWidget*> stops = ReadingStops(main_, partsOf_, from);
  // Enter walks the boxes alone: a button beside a box (its "...") is for the mouse or its
  // own key, a list under a box for Down, and Enter goes on past them.
  const auto passedByEnter = [&](const QWidget* w) {
    const auto* b = qobject_cast<const QAbstractButton*>(w);
    if (b && !b->isCheckable()) return true;
    return std::any_of(partsOf_.begin(), partsOf_.end(),
                       [&](const auto& pw) { return pw.first && (pw.first == w || pw.first->isAncestorOf(w)); });
  };
  const auto isStop = [&](QWidget* w) {
    return (w != from || (TakesTab(w) && w->isVisible())) && (!boxesOnly || !passedByEnter(w));
  };
  std::vector<QWidget*> others;
  for (QWidget* w : stops)
    if (isStop(w)) others.push_back(w);
  if (others.empty()) {
    if (boxesOnly) WalkOn(forward, false);
    return;
  }
  const auto at = std::find(stops.begin(), stops.end(), from);
  QWidget* next = nullptr;
  if (at == stops.end()) {
    next = forward ? others.front() : others.back();
  } else if (forward) {
    const auto after = std::find_if(std::next(at), stops.end(), isStop);
    next = after == stops.end() ? others.front() : *after;
  } else {
    const auto before = std::find_if(std::make_reverse_iterator(at), stops.rend(), isStop);
    next = before == stops.rend() ? others.back() : *before;
  }
  next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

namespace {
// A box the user types or chooses in: a line or notes box that is not read-only, a list, a date.
bool TakesInput(const QWidget* w) {
  if (auto* line = qobject_cast<const QLineEdit*>(w)) return !line->isReadOnly();
  if (auto* notes = qobject_cast<const QPlainTextEdit*>(w)) return !notes->isReadOnly();
  return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

// A window its load gave no focus opens with the cursor in its first box that takes input;
// with none to type in (a period whose dates wait for their tick boxes), on its first tick
// box or option.
void FocusFirstInput(QWidget* window) {
  // The window's load put the cursor where it belongs; a tab bar has it only as the first
  // stop of a window shown, no load's choice.
  if (QWidget* f = window->focusWidget(); f && !qobject_cast<QTabBar*>(f)) return;
  QWidget* w = window;
  QWidget* choice = nullptr;
  for (int guard = 0; guard < 10000; ++guard) {
    w = w->nextInFocusChain();
    if (!w || w == window) break;
    if (window->isAncestorOf(w) && w->isVisibleTo(window) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
        !w->focusProxy()) {
      if (TakesInput(w)) {
        w->setFocus(Qt::OtherFocusReason);
        return;
      }
      if (auto* b = qobject_cast<QAbstractButton*>(w); !choice && b && b->isCheckable()) choice = w;
    }
  }
  if (choice) choice->setFocus(Qt::OtherFocusReason);
}
}  // namespace

namespace {
std::vector<std::function<void(Form&)>>& LoadHooks() {
  static std::vector<std::function<void(Form&)>> hooks;
  return hooks;
}
}  // namespace

void Form::AddLoadHook(std::function<void(Form&)> hook) { LoadHooks().push_back(std::move(hook)); }

void Form::Load() {
  if (loaded_) return;
  loaded_ = true;
  activations_ = 0;
  Opened().push_back(this);
  for (const auto& hook : LoadHooks()) hook(*this);
  Form_Load();
  if (loaded_) Loaded();
}

void Form::Attach() {
  Form* mdi = MdiParentForm();
  if (style_ != FormStyle::MdiChild || !mdi || mdi == this || sub_ || loop_) return;
  sub_ = mdi->MdiArea()->addSubWindow(main_);
  sub_->setAttribute(Qt::WA_DeleteOnClose, false);
  sub_->setWindowTitle(main_->windowTitle());
  sub_->setObjectName(name_ + QStringLiteral(".SubWindow"));
  // A child placed by its Form_Load (CenterForm) keeps that place inside the main window.
  if (placedAt_) sub_->move(*placedAt_);
  placedAt_.reset();
}

void Form::Detach() {
  if (!sub_) return;
  QMdiSubWindow* sub = sub_;
  sub_ = nullptr;
  main_->hide();
  main_->setParent(nullptr);
  sub->hide();
  if (QMdiArea* area = sub->mdiArea()) area->removeSubWindow(sub);
  sub->deleteLater();
}

void Form::Show() {
  // Form_Load may let events run (DoEvents), and a window closed meanwhile may be deleted.
  const std::weak_ptr<const void> alive = life_;
  Load();
  if (alive.expired() || !loaded_) return;  // Form_Load unloaded it
  const bool first = !Window()->isVisible();
  if (first) NoteFocusBefore(*this);
  Attach();
  if (sub_) main_->show();
  Window()->show();
  if (first) {
    // The window takes the room its content asks for once it is shown: before, its pieces
    // were not yet styled and asked for less (a grid's columns then scrolled sideways). A
    // larger size stays; the work area's edges come after.
    if (QWidget* w = Window();
        style_ != FormStyle::MdiParent &&
        !(w->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) {
      const QSize want = w->sizeHint().expandedTo(w->size());
      if (want != w->size()) w->resize(want);
    }
    // A dialog its load did not place stands in the middle of the screen.
    if (!sub_ && !placed_ && style_ == FormStyle::TopLevel) StandInMiddleOfScreen();
    KeepInWorkArea();
    FocusFirstInput(main_);
  }
  BringToFront();
}

void Form::StandInMiddleOfScreen() {
  QWidget* w = Window();
  if (w->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) return;
  QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QSize size = w->frameGeometry().size();
  w->move(screen->availableGeometry().center() - QPoint(size.width() / 2, size.height() / 2));
}

void Form::KeepInWorkArea() {
  QWidget* w = Window();
  // A maximised or minimised window has its place already.
  if (w->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) return;
  QRect area;
  if (sub_) {
    if (QMdiArea* mdi = sub_->mdiArea()) area = QRect(QPoint(0, 0), mdi->viewport()->size());
  } else if (style_ != FormStyle::MdiParent) {
    if (QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen())
      area = screen->availableGeometry();
  }
  if (area.isEmpty()) return;
  // A window larger than the area shrinks to it (its layout allowing); then it is moved,
  // as little as needed, so that all of it shows: no button is left behind an edge.
  const QSize frame = w->frameGeometry().size() - w->size();
  const QSize room = area.size() - frame;
  if (w->width() > room.width() || w->height() > room.height())
    w->resize(std::min(w->width(), room.width()), std::min(w->height(), room.height()));
  QRect outer = w->frameGeometry();
  int x = std::clamp(outer.x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width()));
  int y = std::clamp(outer.y(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height()));
  if (x != outer.x() || y != outer.y()) w->move(x, y);
}

void Form::ShowModal() {
  Load();
  if (!loaded_) return;
  if (loop_) {
    BringToFront();
    return;
  }
  NoteFocusBefore(*this);
  Detach();
  main_->setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  loop_ = &loop;
  main_->show();
  if (!placed_) StandInMiddleOfScreen();
  KeepInWorkArea();
  FocusFirstInput(main_);
  BringToFront();
  if (TestAnswerer* answerer = TestAnswerer::Current()) {
    auto handler = answerer->TakeModalHandler(name_);
    QTimer::singleShot(0, &loop, [this, handler] {
      if (handler) handler(*this);
      if (loop_ && loaded_ && main_->isVisible()) Unload();
      if (loop_) loop_->quit();
    });
  } else if (OnHeadlessPlatform()) {
    std::fprintf(stderr, "forms: modal window %s closed at once (no display, no answerer)\n",
                 name_.toUtf8().constData());
    QTimer::singleShot(0, &loop, [this] {
      if (loop_ && loaded_) Unload();
      if (loop_) loop_->quit();
    });
  }
  if (main_->isVisible() && loaded_) loop.exec();
  loop_ = nullptr;
  if (main_) {
    main_->setWindowModality(Qt::NonModal);
  }
  GiveFocusBack(*this);  // hidden rather than unloaded, the caller reads it
  if (ownedByRuntime_ && !loaded_ && !deletePending_) {
    deletePending_ = true;
    QTimer::singleShot(0, qApp, [this] { delete this; });
  }
}

void Form::Hide() {
  const bool shown = Window()->isVisible();
  ForgetActivation(this);
  if (sub_) sub_->hide();
  main_->hide();
  if (loop_) loop_->quit();
  if (shown && !loop_) GiveFocusBack(*this);
}

bool Form::IsVisible() const { return Window()->isVisible(); }

void Form::BringToFront() {
  QWidget* w = Window();
  if (sub_) {
    if (auto* area = sub_->mdiArea()) area->setActiveSubWindow(sub_);
  } else {
    w->raise();
    w->activateWindow();
  }
  HandleActivate();
}

namespace {
Form::CloseQuestion& CloseQuestionStore() {
  static Form::CloseQuestion question;
  return question;
}

// The user closing the window, or the main window or his session taking it with them: what
// the window holds is asked about first.
bool AsksBeforeClosing(UnloadMode mode) { return mode == vbFormControlMenu || mode == vbFormMDIForm; }
}  // namespace

Form::CloseQuestion Form::SetCloseQuestion(CloseQuestion question) {
  CloseQuestion previous = std::move(CloseQuestionStore());
  CloseQuestionStore() = std::move(question);
  return previous;
}

bool Form::Unload(UnloadMode mode) {
  if (!loaded_ || unloading_) {
    Hide();
    return true;
  }
  // Unloaded again from inside its own QueryUnload or Unload (closing every window from
  // the main window's events): the outer unloading decides.
  if (asking_) return true;
  asking_ = true;
  int cancel = 0;
  if (AsksBeforeClosing(mode) && CloseQuestionStore() && !CloseQuestionStore()(*this)) cancel = 1;
  if (!cancel) Form_QueryUnload(cancel, mode);
  if (!cancel && style_ == FormStyle::MdiParent) {
    // The main window takes its child windows with it, newest first; one that refuses
    // keeps the main window open.
    std::vector<Form*> open = Opened();
    for (auto it = open.rbegin(); it != open.rend() && !cancel; ++it) {
      Form* child = *it;
      if (child == this || !child->sub_ || child->sub_->mdiArea() != mdiArea_) continue;
      if (!child->Unload(vbFormMDIForm)) cancel = 1;
    }
  }
  if (!cancel) Form_Unload(cancel);
  asking_ = false;
  if (cancel) return false;
  Finish();
  return true;
}

bool Form::QueryUnload(UnloadMode mode) {
  if (!loaded_ || unloading_ || asking_) return true;
  asking_ = true;
  int cancel = 0;
  if (AsksBeforeClosing(mode) && CloseQuestionStore() && !CloseQuestionStore()(*this)) cancel = 1;
  if (!cancel) Form_QueryUnload(cancel, mode);
  asking_ = false;
  return cancel == 0;
}

void Form::Finish() {
  unloading_ = true;
  loaded_ = false;
  std::erase(Opened(), this);
  ForgetActivation(this);
  Detach();
  main_->close();
  main_->hide();
  if (loop_) loop_->quit();
  GiveFocusBack(*this);
  unloading_ = false;
  Unloaded();
  if (ownedByRuntime_ && !loop_ && !deletePending_) {
    deletePending_ = true;
    QTimer::singleShot(0, qApp, [this] { delete this; });
  }
}

void Form::HandleCloseRequest(bool& accept) {
  if (unloading_ || !loaded_) {
    accept = true;
    return;
  }
  if (asking_) {
    accept = false;
    return;
  }
  accept = Unload(vbFormControlMenu);
}

void Form::HandleActivate() {
  if (!loaded_) return;
  if (style_ == FormStyle::MdiParent) {
    if (MainWindowActive()) return;
    MainWindowActive() = true;
  } else {
    if (ActiveStore() == this) return;
    ActiveStore() = this;
    if (!sub_) MainWindowActive() = false;  // a window of its own is now the active one
  }
  if (activations_ < 2) ++activations_;
  Form_Activate();
  Activated();
}

void Form::HandleResize() {
  if (loaded_) Form_Resize();
}

bool Form::UnloadAll(UnloadMode mode) {
  // Newest first, the main window last; a window unloaded by another's Unload is skipped,
  // and so is one whose own events are running this (it finishes by itself).
  for (;;) {
    std::vector<Form*> open;
    for (Form* f : Opened())
      if (!f->asking_) open.push_back(f);
    if (open.empty()) return true;
    Form* last = open.back();
    if (last->style_ == FormStyle::MdiParent)
      for (auto it = open.rbegin(); it != open.rend(); ++it)
        if ((*it)->style_ != FormStyle::MdiParent) {
          last = *it;
          break;
        }
    if (!last->Unload(mode)) return false;
  }
}

Control* Form::ControlByName(const QString& name) const {
  for (Control* c : controls_)
    if (c->Name().compare(name, Qt::CaseInsensitive) == 0) return c;
  return nullptr;
}

CommandButton* Form::DefaultButton() const {
  for (Control* c : controls_)
    if (c->Kind() == ControlKind::CommandButton) {
      auto* b = static_cast<CommandButton*>(c);
      if (b->button()->isDefault() && b->button()->isVisible() && b->button()->isEnabled()) return b;
    }
  return nullptr;
}

namespace {
Form::CommandKeyRule& CommandKeyRuleStore() {
  static Form::CommandKeyRule rule;
  return rule;
}

bool Shown(const CommandButton* b) { return b->button()->isVisibleTo(b->button()->window()); }

// The access key of every button of a window: a command the program's rule knows has the
// rule's key (or none), unless a shown button before it has that key already (a second
// "عرض ..." beside the first); another, the letter its caption marks with "&"; a button
// whose caption marks none takes the first letter of its caption that no such button and no
// button before it has taken, so that every button has one. Hidden buttons keep theirs, so
// a key does not move as buttons show and hide, and buttons never shown together (on two
// pages) may share one. No button but a shared command takes a letter of `menus` (the menu bar
// over the window opens its menus with them).
std::vector<std::pair<CommandButton*, QChar>> AccessKeysOf(const std::vector<Control*>& controls,
                                                           const QString& menus) {
  std::vector<std::pair<CommandButton*, QChar>> keys;
  std::vector<bool> settled;
  QString taken = menus, shownKeys;
  for (Control* c : controls)
    if (c->Kind() == ControlKind::CommandButton) {
      auto* b = static_cast<CommandButton*>(c);
      std::optional<QChar> key;
      if (CommandKeyRuleStore()) key = CommandKeyRuleStore()(b->button()->text());
      if (key && !key->isNull() && Shown(b)) {
        if (shownKeys.contains(*key)) key.reset();
        else shownKeys += *key;
      }
      const QChar marked = menus.contains(b->AccessKey()) ? QChar() : b->AccessKey();
      settled.push_back(key.has_value() || !marked.isNull());
      keys.emplace_back(b, key.value_or(marked));
      if (!keys.back().second.isNull()) taken += keys.back().second;
    }
  for (std::size_t i = 0; i < keys.size(); ++i) {
    auto& [b, key] = keys[i];
    if (settled[i]) continue;
    for (QChar ch : b->Caption()) {
      const QChar upper = ch.toUpper();
      if (!ch.isLetterOrNumber() || taken.contains(upper)) continue;
      key = upper;
      taken += upper;
      break;
    }
  }
  return keys;
}

// The letters of the menu bar over the window's buttons: the main window's for a child window.
QString MenuKeysOver(const QWidget* body) {
  const auto* outer = body ? qobject_cast<const QMainWindow*>(body->window()) : nullptr;
  return outer ? MenuBarKeys(qobject_cast<const QMenuBar*>(outer->menuWidget())) : QString();
}

std::vector<CommandButton*> ButtonsWithKey(const std::vector<Control*>& controls, const QString& menus, QChar letter) {
  std::vector<CommandButton*> found;
  for (const auto& [b, key] : AccessKeysOf(controls, menus))
    if (key == letter && b->button()->isVisible() && b->button()->isEnabled()) found.push_back(b);
  return found;
}
}  // namespace

// The letter a button shows underlined: its access key on its window.
QChar AccessKeyShownOn(const QWidget* button) {
  Form* form = FormOf(const_cast<QWidget*>(button));
  if (!form) return {};
  for (const auto& [b, key] : form->AccessKeys())
    if (b->button() == button) return key;
  return {};
}

bool Form::HasAccessKey(QChar letter) const {
  return !ButtonsWithKey(controls_, MenuKeysOver(body_), letter.toUpper()).empty();
}

std::vector<std::pair<CommandButton*, QChar>> Form::AccessKeys() const {
  return AccessKeysOf(controls_, MenuKeysOver(body_));
}

void Form::SetCommandKeyRule(CommandKeyRule rule) { CommandKeyRuleStore() = std::move(rule); }

bool Form::PressAccessKey(QChar letter) {
  const std::vector<CommandButton*> found = ButtonsWithKey(controls_, MenuKeysOver(body_), letter.toUpper());
  if (found.empty()) return false;
  if (found.size() == 1) {
    // The button takes the keyboard as a click would; a window its press opens gives the
    // keyboard back, when it closes, to the box the key was pressed in.
    const QPointer<QWidget> from = QApplication::focusWidget();
    found.front()->SetFocus();
    const QPointer<QWidget> outer = std::exchange(PressedFrom(), from);
    found.front()->Press();
    PressedFrom() = outer;
    return true;
  }
  // Several buttons share the key: it walks the focus among them, pressing none.
  auto at = std::find_if(found.begin(), found.end(), [](CommandButton* b) { return b->HasFocus(); });
  CommandButton* next = at == found.end() || std::next(at) == found.end() ? found.front() : *std::next(at);
  next->SetFocus();
  return true;
}

std::vector<Form*> Form::OpenForms() { return Opened(); }

Form* Form::Find(const QString& name) {
  for (Form* f : Opened())
    if (f->Name().compare(name, Qt::CaseInsensitive) == 0) return f;
  return nullptr;
}

Form* Form::MdiParentForm() { return MdiParentStore(); }

MenuItem* Form::Menu(const QString& name) const {
  for (MenuItem* m : menus_)
    if (m->Name().compare(name, Qt::CaseInsensitive) == 0) return m;
  return nullptr;
}

void Form::UnregisterMenu(MenuItem* m) { std::erase(menus_, m); }

MenuItem& Form::AddMenu(const QString& name, const QString& parentName, const QString& caption,
                        bool visible) {
  std::unique_ptr<MenuItem> item;
  if (parentName.isEmpty()) {
    item = std::make_unique<MenuItem>(*this, name, caption);
  } else {
    MenuItem* parent = Menu(parentName);
    if (!parent)
      throw std::invalid_argument("AddMenu: no menu named " + parentName.toStdString());
    item = std::make_unique<MenuItem>(*parent, name, caption);
  }
  item->SetVisible(visible);
  ownedMenus_.push_back(std::move(item));
  return *ownedMenus_.back();
}

void Form::RegisterControl(Control* c) { controls_.push_back(c); }
void Form::UnregisterControl(Control* c) { std::erase(controls_, c); }

bool Form::DispatchKeyDown(Control*, int& keyCode, int shift) {
  if (keyPreview_) Form_KeyDown(keyCode, shift);
  return keyCode != 0;
}
bool Form::DispatchKeyPress(Control*, int& keyAscii) {
  if (keyPreview_) Form_KeyPress(keyAscii);
  return keyAscii != 0;
}
bool Form::DispatchKeyUp(Control*, int& keyCode, int shift) {
  if (keyPreview_) Form_KeyUp(keyCode, shift);
  return keyCode != 0;
}

// ---- placement ----

namespace {
// Controls that show rows of data grow with the window; a frame or a tab control grows
// when something inside it does.
bool LayoutGrows(const QWidget* w) {
  return w && w->layout() && (w->layout()->expandingDirections() & Qt::Vertical);
}
bool GrowsInHeight(const Control& c) {
  switch (c.Kind()) {
    case ControlKind::FlexGrid:
    case ControlKind::TreeView:
    case ControlKind::ListBox:
      return true;
    case ControlKind::Frame:
      return LayoutGrows(c.widget());
    case ControlKind::TabControl:
      if (auto* tabs = qobject_cast<QTabWidget*>(c.widget()))
        for (int i = 0; i < tabs->count(); ++i)
          if (LayoutGrows(tabs->widget(i))) return true;
      return false;
    default:
      return false;
  }
}
}  // namespace

namespace {
// A widget the focus lands on by Tab (not one that hands the focus on to another).
bool TabStopWidget(const QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy(); }

// The widgets inside `w` (and `w` itself) that Tab stops at, in the order of the focus chain.
void ChainLeaves(QWidget* w, std::vector<QWidget*>& out) {
  QWidget* x = w;
  for (int guard = 0; guard < 100000; ++guard) {
    if ((x == w || w->isAncestorOf(x)) && TabStopWidget(x)) out.push_back(x);
    x = x->nextInFocusChain();
    if (!x || x == w) return;
  }
}

void LayoutLeaves(QLayout* layout, std::vector<QWidget*>& out);

// A control's Tab stops; a frame's in the order its layout reads, a page control's page by page.
void WidgetLeaves(QWidget* w, std::vector<QWidget*>& out) {
  if (TabStopWidget(w)) {
    out.push_back(w);
    return;
  }
  // A control that hands its focus to a widget inside it stops there, after the stops laid
  // out before it: a date picker's tick box comes before its date, which stays out of reach
  // while the box is not ticked.
  if (QWidget* proxy = w->focusProxy(); proxy && w->isAncestorOf(proxy)) {
    if (!w->layout()) return WidgetLeaves(proxy, out);
    std::vector<QWidget*> inside;
    LayoutLeaves(w->layout(), inside);
    for (QWidget* x : inside)
      if (x == proxy || !x->isHidden()) out.push_back(x);  // a picker without its tick box: the date alone
    return;
  }
  if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
    ChainLeaves(tabs->tabBar(), out);
    for (int i = 0; i < tabs->count(); ++i) WidgetLeaves(tabs->widget(i), out);
    return;
  }
  if (w->focusProxy() || !w->layout()) {
    ChainLeaves(w, out);
    return;
  }
  LayoutLeaves(w->layout(), out);
}

void LayoutLeaves(QLayout* layout, std::vector<QWidget*>& out) {
  struct Cell {
    int row, col, index;
  };
  std::vector<Cell> cells;
  auto* grid = qobject_cast<QGridLayout*>(layout);
  for (int i = 0; i < layout->count(); ++i) {
    int row = 0, col = i, rs = 0, cs = 0;
    if (grid) grid->getItemPosition(i, &row, &col, &rs, &cs);
    cells.push_back({row, col, i});
  }
  // Right to left: the first column of a row is its rightmost.
  std::stable_sort(cells.begin(), cells.end(),
                   [](const Cell& a, const Cell& b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
  for (const Cell& c : cells) {
    QLayoutItem* item = layout->itemAt(c.index);
    if (QWidget* w = item->widget())
      WidgetLeaves(w, out);
    else if (QLayout* inner = item->layout())
      LayoutLeaves(inner, out);
  }
}
}  // namespace

std::vector<QWidget*> Container::ReadingOrder() const {
  std::vector<QWidget*> out;
  if (QWidget* body = Body(); body && body->layout()) LayoutLeaves(body->layout(), out);
  return out;
}

void Container::TabOrder(std::initializer_list<Control*> controls) {
  std::vector<QWidget*> order;
  for (Control* c : controls)
    if (c->widget()) WidgetLeaves(c->widget(), order);
  const std::vector<QWidget*> listed = order;
  const auto isListed = [&](QWidget* w) { return std::find(listed.begin(), listed.end(), w) != listed.end(); };
  const std::vector<QWidget*> reading = ReadingOrder();
  // Each Tab stop the list leaves out follows its neighbour in reading order, once that
  // neighbour is placed; one that reads between two listed stops waits until the list's
  // own run is over, so that the boxes the screen orders follow each other.
  std::size_t end = order.size();  // where the list's run ends
  for (std::size_t i = 0; i < reading.size(); ++i) {
    QWidget* w = reading[i];
    if (isListed(w)) continue;
    std::size_t at = 0;
    if (i > 0) {
      QWidget* before = reading[i - 1];
      const bool insideTheList = isListed(before) && !listed.empty() && before != listed.back();
      at = insideTheList ? end : static_cast<std::size_t>(std::find(order.begin(), order.end(), before) - order.begin()) + 1;
    }
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), w);
    if (at <= end) ++end;
  }
  for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void Container::Arrange(std::string_view layout) {
  QWidget* body = Body();
  auto* grid = qobject_cast<QGridLayout*>(body->layout());
  if (!grid) {
    delete body->layout();
    grid = new QGridLayout(body);
  }
  Form& form = OwnerForm();
  auto widgetOf = [&](const QString& name) -> QWidget* {
    Control* c = form.ControlByName(name);
    if (!c)
      throw std::invalid_argument("Arrange: no control named " + name.toStdString() + " on " +
                                  form.Name().toStdString());
    return c->widget();
  };
  const QStringList lines =
      QString::fromUtf8(layout.data(), static_cast<qsizetype>(layout.size())).split(QLatin1Char('\n'));
  int row = grid->rowCount() > 1 || grid->count() > 0 ? grid->rowCount() : 0;
  std::vector<int> spareRows, growingRows;
  for (const QString& raw : lines) {
    const QString line = raw.trimmed();
    if (line.isEmpty()) continue;
    if (line == QLatin1String("~")) {
      spareRows.push_back(row);
      ++row;
      continue;
    }
    if (line.startsWith(QLatin1Char('>'))) {
      auto* bar = new QHBoxLayout;
      for (const QString& tok : line.mid(1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        bar->addWidget(widgetOf(tok));
      bar->addStretch(1);
      grid->addLayout(bar, row, 0, 1, -1);
      ++row;
      continue;
    }
    int col = 0;
    bool grows = false;
    for (const QString& tok : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      // "~" after the controls of a line: this row takes the spare height, as a notice
      // whose text is the whole window does.
      if (tok == QLatin1String("~")) {
        grows = true;
        continue;
      }
      QString name = tok;
      int span = 1;
      if (const auto colon = tok.indexOf(QLatin1Char(':')); colon > 0) {
        name = tok.left(colon);
        span = std::max(1, tok.mid(colon + 1).toInt());
      }
      if (name != QLatin1String(".")) {
        QWidget* w = widgetOf(name);
        grid->addWidget(w, row, col, 1, span);
        // Columns of entry controls share the spare width; columns of captions do not.
        const bool caption = qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w);
        if (!caption && span == 1) grid->setColumnStretch(col, 1);
        grows = grows || GrowsInHeight(*form.ControlByName(name));
      }
      col += span;
    }
    if (grows) growingRows.push_back(row);
    ++row;
  }
  // A grid, a tree or a list takes the spare height; a "~" line takes it only where
  // nothing else would, so that the buttons stay together at the bottom.
  for (int r : growingRows) grid->setRowStretch(r, 1);
  if (growingRows.empty())
    for (int r : spareRows) grid->setRowStretch(r, 1);
  // Tab walks the window as it reads, whatever order its controls were made in.
  form.TabOrder({});
}

}  // namespace forms
