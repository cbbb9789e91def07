#include "forms/Menu.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

#include "forms/Form.h"

namespace forms {

namespace {

// A menu of the menu bar opens with Alt and its first letter.
QString WithMnemonic(const QString& caption) {
  if (caption.isEmpty() || caption.contains(QLatin1Char('&'))) return caption;
  return QLatin1Char('&') + caption;
}
QString WithoutMnemonic(QString caption) {
  if (caption.startsWith(QLatin1Char('&'))) caption.remove(0, 1);
  return caption;
}

// F10 takes the keyboard to the menu bar, its first menu highlighted.
void AddMenuBarKey(QMainWindow* window) {
  static const QString kName = QStringLiteral("forms.F10");
  if (window->findChild<QShortcut*>(kName)) return;
  auto* key = new QShortcut(QKeySequence(Qt::Key_F10), window);
  key->setObjectName(kName);
  key->setContext(Qt::WindowShortcut);
  QObject::connect(key, &QShortcut::activated, window, [window] {
    QMenuBar* bar = window->menuBar();
    for (QAction* a : bar->actions())
      if (a->isVisible() && a->isEnabled()) {
        bar->setFocus(Qt::ShortcutFocusReason);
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
  QObject::connect(action_, &QAction::triggered, action_, [this] { Click(); });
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
  QObject::connect(action_, &QAction::triggered, action_, [this] { Click(); });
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

void MenuItem::EnsureMenu() {
  if (menu_) return;
  menu_ = new QMenu(action_->text(), form_->MainWindow());
  menu_->setObjectName(name_);
  action_->setMenu(menu_.data());
}

QString MenuItem::Caption() const {
  if (IsSeparator()) return QStringLiteral("-");
  return parent_ ? action_->text() : WithoutMnemonic(action_->text());
}
void MenuItem::SetCaption(const QString& caption) {
  const QString shown = parent_ ? caption : WithMnemonic(caption);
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

}  // namespace forms
