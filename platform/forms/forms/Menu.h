#pragma once
// The menu bar of a window: menus, submenus, commands, separators (caption "-") and
// entries that are part of the menu but hidden.
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <vector>

#include "forms/Event.h"


namespace forms {

class Form;

class MenuItem {
 public:
  // A menu of the window's menu bar.
  MenuItem(Form& form, const QString& name, const QString& caption);
  // An entry of a menu or submenu; an entry that gets entries of its own is a submenu.
  MenuItem(MenuItem& parent, const QString& name, const QString& caption);
  ~MenuItem();
  MenuItem(const MenuItem&) = delete;
  MenuItem& operator=(const MenuItem&) = delete;

  const QString& Name() const { return name_; }
  QString Caption() const;
  void SetCaption(const QString& caption);
  bool IsSeparator() const;
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool Enabled() const;
  void SetEnabled(bool enabled);
  bool Checked() const;
  void SetChecked(bool checked);
  MenuItem* ParentItem() const { return parent_; }
  const std::vector<MenuItem*>& Items() const { return children_; }
  Form& OwnerForm() const { return *form_; }
  QAction* action() const { return action_; }
  QMenu* menu() const { return menu_; }

  // Chooses the entry as a user would: nothing happens when it, or a menu holding it, is
  // disabled or hidden.
  void Choose();

  Event<> Click;

 private:
  void EnsureMenu();
  void RunCommand();  // a command chosen from the menu, as the user chose it
  Form* form_;
  MenuItem* parent_ = nullptr;
  QString name_;
  QPointer<QAction> action_;
  QPointer<QMenu> menu_;
  std::vector<MenuItem*> children_;
  bool visible_ = true;
};

}  // namespace forms
