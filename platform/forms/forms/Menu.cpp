#include "forms/Menu.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QKeyEvent>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <functional>
#include <map>
#include <vector>

#include "forms/Form.h"
#include "forms/MenuAccessKeys.h"

namespace forms {

namespace {

// A menu of the menu bar opens with Alt and its first letter.
QString WithMnemonic(const QString& caption) {
  if (caption.isEmpty() || caption.contains(QLatin1Char('&'))) return caption;
  return QLatin1Char('&') + caption;
}
// The position of the "&" that marks a letter ("&&" is the sign itself), -1 when none.
qsizetype MarkAt(const QString& caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i)
    if (caption[i] == QLatin1Char('&')) {
      if (caption[i + 1] != QLatin1Char('&')) return i;
      ++i;
    }
  return -1;
}

// The caption with `letter` marked at its first place, or as it is without that letter.
QString Marked(const QString& plain, QChar letter) {
  const qsizetype at = letter.isNull() ? -1 : plain.indexOf(letter);
  if (at < 0) return plain;
  QString marked = plain;
  marked.insert(at, QLatin1Char('&'));
  return marked;
}

// The letters an entry may be chosen by, the one to prefer first: the first letter of each
// word, then the others in reading order; none twice, none typed with Shift.
QString LettersOf(const QString& caption) {
  QString first, rest;
  bool wordStart = true;
  for (QChar ch : caption) {
    if (!ch.isLetter()) {
      wordStart = true;
      continue;
    }
    const bool shifted = ch == QChar(0x0623) || ch == QChar(0x0625) || ch == QChar(0x0622) || ch == QChar(0x0640);
    if (!shifted) (wordStart ? first : rest) += ch.toUpper();
    wordStart = false;
  }
  QString letters;
  for (QChar ch : first + rest)
    if (!letters.contains(ch)) letters += ch;
  return letters;
}

// One letter each for the entries of one menu, none shared: each entry tries its letters in
// order, and an entry holding a letter another needs moves on to another of its own if it
// can (the shown entries are given theirs before the hidden ones).
void MarkLevel(const QList<QAction*>& actions, const QString& avoid = {}) {
  std::vector<QAction*> entries;
  for (QAction* a : actions)
    if (!a->isSeparator() && a->isVisible()) entries.push_back(a);
  for (QAction* a : actions)
    if (!a->isSeparator() && !a->isVisible()) entries.push_back(a);
  std::vector<QString> plain, letters;
  for (QAction* a : entries) {
    plain.push_back(WithoutAccessKey(a->text()));
    QString own;
    for (QChar ch : LettersOf(plain.back()))
      if (!avoid.contains(ch)) own += ch;
    letters.push_back(own);
  }
  std::map<QChar, std::size_t> holder;  // letter -> entry
  std::vector<QChar> chosen(entries.size());
  std::function<bool(std::size_t, std::vector<bool>&)> take = [&](std::size_t i, std::vector<bool>& seen) {
    for (QChar ch : letters[i]) {
      const auto it = holder.find(ch);
      if (it == holder.end()) {
        holder[ch] = i;
        chosen[i] = ch;
        return true;
      }
    }
    for (qsizetype k = 0; k < letters[i].size(); ++k) {
      const QChar ch = letters[i][k];
      const std::size_t other = holder[ch];
      if (seen[other]) continue;
      seen[other] = true;
      if (take(other, seen)) {
        holder[ch] = i;
        chosen[i] = ch;
        return true;
      }
    }
    return false;
  };
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::vector<bool> seen(entries.size());
    seen[i] = true;
    take(i, seen);
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // The caption's letter as written (the key gives it upper-cased for Latin letters).
    QChar letter;
    for (QChar ch : plain[i])
      if (!chosen[i].isNull() && ch.toUpper() == chosen[i]) {
        letter = ch;
        break;
      }
    entries[i]->setText(Marked(plain[i], letter));
    if (QMenu* sub = entries[i]->menu()) {
      sub->setTitle(entries[i]->text());
      MarkLevel(sub->actions());
    }
  }
}

// Whether the keyboard stands where no typing goes: nowhere, on a menu bar or in a menu
// (left there once its command ran), or on a window itself (the main window's work area, a
// child window's frame) rather than on a box of it.
bool KeyboardAstray() {
  if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return false;
  QWidget* f = QApplication::focusWidget();
  if (!f) return true;
  for (QWidget* w = f; w; w = w->parentWidget())
    if (qobject_cast<QMenuBar*>(w) || qobject_cast<QMenu*>(w)) return true;
  return qobject_cast<QMainWindow*>(f) || qobject_cast<QMdiArea*>(f) || qobject_cast<QMdiSubWindow*>(f);
}

// The box the user last worked in, outside the menus: where the keyboard goes back to.
QPointer<QWidget>& LastBox() {
  static QPointer<QWidget> box;
  return box;
}

// After a command chosen from a menu, where the keyboard stands nowhere the user can type, it
// goes back to the box of the child window in front it was last in, or with none in front to
// the box the user was in: the menu bar keeps it otherwise, and a question or refusal the
// command raised handed it back to the bar, where typed letters open menus and Tab goes
// nowhere. Where the window system moves the focus only after a box has gone, it is handed
// back once more then.
void KeepKeyboardAfterMenu(QMainWindow* window) {
  const auto giveBack = [window = QPointer<QMainWindow>(window)] {
    if (!window || !window->isVisible() || !KeyboardAstray()) return;
    // The child window in front keeps its own last box: the box of a window left behind
    // would bring that window forward again.
    if (auto* area = qobject_cast<QMdiArea*>(window->centralWidget()))
      if (QMdiSubWindow* front = area->activeSubWindow(); front && front->isVisible()) {
        if (QWidget* f = front->focusWidget(); f && f != front && front->isAncestorOf(f)) ReturnKeyboard(f);
        return;
      }
    if (LastBox() && LastBox()->window()->isVisible()) ReturnKeyboard(LastBox());
  };
  giveBack();
  QTimer::singleShot(0, window, giveBack);
}

// The box F10 took the keyboard from to the menu bar, while the bar may give it back.
QPointer<QWidget>& BoxBeforeMenuBar() {
  static QPointer<QWidget> box;
  return box;
}

// Keeps LastBox: every box the keyboard enters that is not part of a menu.
void FollowBoxes() {
  static bool following = false;
  if (following) return;
  following = true;
  QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
    if (!now || qobject_cast<QMainWindow*>(now)) return;
    for (QWidget* w = now; w; w = w->parentWidget())
      if (qobject_cast<QMenuBar*>(w) || qobject_cast<QMenu*>(w)) return;
    LastBox() = now;
    // A command took the keyboard to a box elsewhere (a window's frame or work area is none).
    if (!qobject_cast<QMdiArea*>(now) && !qobject_cast<QMdiSubWindow*>(now)) BoxBeforeMenuBar() = nullptr;
  });
}

// Esc that leaves the menu bar, no menu open and no command chosen, gives the keyboard back to
// the box F10 took it from, as it was: the box was not left (its window hears of no leaving),
// and the Esc closes nothing else.
class LeavingTheMenuBar : public QObject {
 public:
  explicit LeavingTheMenuBar(QMainWindow* window) : QObject(window), window_(window) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_Escape) return false;
    if (!BoxBeforeMenuBar() || QApplication::activePopupWidget() || !KeyboardAstray()) return false;
    // The bar that has the keyboard leaves itself; an Esc reaching the window is spent here.
    QMenuBar* bar = window_->menuBar();
    const bool barLeaves = bar->activeAction() && bar->hasFocus();
    QTimer::singleShot(0, window_, [window = window_] { GiveBack(window); });
    return !barLeaves;
  }

 private:
  static void GiveBack(QPointer<QMainWindow> window) {
    const QPointer<QWidget> box = BoxBeforeMenuBar();
    if (!window || !box || QApplication::activePopupWidget() || !KeyboardAstray()) return;
    BoxBeforeMenuBar() = nullptr;
    window->menuBar()->setActiveAction(nullptr);
    if (!box->isVisible() || !box->isEnabled()) return;
    if (QApplication::activeWindow() != box->window()) box->window()->activateWindow();
    box->setFocus(Qt::MenuBarFocusReason);
  }
  QPointer<QMainWindow> window_;
};

// F10 takes the keyboard to the menu bar, its first menu highlighted. The box it was in is not
// left: it neither hears of the keyboard going (its window would take that for a box left, a
// name looked up and emptied) nor of F10 coming up.
void AddMenuBarKey(QMainWindow* window) {
  static const QString kName = QStringLiteral("forms.F10");
  if (window->findChild<QShortcut*>(kName)) return;
  FollowBoxes();
  auto* leaving = new LeavingTheMenuBar(window);
  window->installEventFilter(leaving);
  window->menuBar()->installEventFilter(leaving);
  auto* key = new QShortcut(QKeySequence(Qt::Key_F10), window);
  key->setObjectName(kName);
  key->setContext(Qt::WindowShortcut);
  QObject::connect(key, &QShortcut::activated, window, [window] {
    QMenuBar* bar = window->menuBar();
    for (QAction* a : bar->actions())
      if (a->isVisible() && a->isEnabled()) {
        QWidget* box = QApplication::focusWidget();
        BoxBeforeMenuBar() = box && box->window() == window && !KeyboardAstray() ? box : nullptr;
        bar->setFocus(Qt::MenuBarFocusReason);
        bar->setActiveAction(a);
        return;
      }
  });
}

}  // namespace

MenuItem::MenuItem(Form& form, const QString& name, const QString& caption) : form_(&form), name_(name) {
  menu_ = new QMenu(WithMnemonic(caption), form.MainWindow());
  menu_->setObjectName(name);
  action_ = form.MainWindow()->menuBar()->addMenu(menu_);
  AddMenuBarKey(form.MainWindow());
  QObject::connect(action_, &QAction::triggered, action_, [this] { RunCommand(); });
  action_->setObjectName(name);
  form.RegisterMenu(this);
}

MenuItem::MenuItem(MenuItem& parent, const QString& name, const QString& caption)
    : form_(parent.form_), parent_(&parent), name_(name) {
  parent.EnsureMenu();
  if (caption == QLatin1String("-")) {
    action_ = parent.menu_->addSeparator();
  } else {
    action_ = parent.menu_->addAction(caption);
  }
  action_->setObjectName(name);
  QObject::connect(action_, &QAction::triggered, action_, [this] { RunCommand(); });
  parent.children_.push_back(this);
  form_->RegisterMenu(this);
}

MenuItem::~MenuItem() {
  if (form_) form_->UnregisterMenu(this);
  if (parent_) std::erase(parent_->children_, this);
  for (MenuItem* child : children_) child->parent_ = nullptr;
  // The entry leaves the menu with its object, and no click reaches it afterwards.
  delete menu_.data();
  delete action_.data();
}

void MenuItem::RunCommand() {
  // The command may take the entry with it (another user's menus): nothing of it is read after.
  const QPointer<QMainWindow> window = form_->MainWindow();
  Click();
  if (window) KeepKeyboardAfterMenu(window);
}

void MenuItem::EnsureMenu() {
  if (menu_) return;
  menu_ = new QMenu(action_->text(), form_->MainWindow());
  menu_->setObjectName(name_);
  action_->setMenu(menu_.data());
}

QString MenuItem::Caption() const {
  if (IsSeparator()) return QStringLiteral("-");
  return WithoutAccessKey(action_->text());
}
void MenuItem::SetCaption(const QString& caption) {
  // The letter marked keeps its mark where the new caption has it.
  const QChar marked = AccessKeyOf(action_->text());
  QString shown = caption.contains(QLatin1Char('&')) || marked.isNull() ? caption : Marked(caption, marked);
  if (!parent_) shown = WithMnemonic(shown);
  action_->setText(shown);
  if (menu_) menu_->setTitle(shown);
}
bool MenuItem::IsSeparator() const { return action_->isSeparator(); }
void MenuItem::SetVisible(bool visible) {
  visible_ = visible;
  action_->setVisible(visible);
}
bool MenuItem::Enabled() const { return action_->isEnabled(); }
void MenuItem::SetEnabled(bool enabled) { action_->setEnabled(enabled); }
bool MenuItem::Checked() const { return action_->isChecked(); }
void MenuItem::SetChecked(bool checked) {
  action_->setCheckable(true);
  action_->setChecked(checked);
}

void MenuItem::Choose() {
  for (MenuItem* m = this; m; m = m->parent_)
    if (!m->Visible() || !m->Enabled()) return;
  if (IsSeparator()) return;
  Click();
}

QChar AccessKeyOf(const QString& caption) {
  const qsizetype at = MarkAt(caption);
  return at < 0 ? QChar() : caption[at + 1];
}

QString WithoutAccessKey(const QString& caption) {
  QString plain = caption;
  if (const qsizetype at = MarkAt(plain); at >= 0) plain.remove(at, 1);
  return plain;
}

void MarkAccessKeys(QMenuBar* bar, const QString& avoid) { MarkLevel(bar->actions(), avoid.toUpper()); }

QString MenuBarKeys(const QMenuBar* bar) {
  QString keys;
  if (!bar) return keys;
  for (QAction* a : bar->actions())
    if (!a->isSeparator() && a->isVisible())
      if (const QChar key = AccessKeyOf(a->text()); !key.isNull()) keys += key.toUpper();
  return keys;
}

}  // namespace forms
