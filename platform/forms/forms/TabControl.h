#pragma once
// Tabs: each page is a container of its own controls.
#include <QString>
#include <vector>

#include "forms/Control.h"
#include "forms/Form.h"

class QTabWidget;

namespace forms {

class TabControl;

class TabPage : public Container {
 public:
  TabPage(TabControl& tabs, const QString& caption);
  QWidget* Body() const override { return body_; }
  Form& OwnerForm() override;
  int Index() const { return index_; }

 private:
  TabControl* tabs_;
  QWidget* body_;
  int index_;
};

class TabControl : public Control {
 public:
  TabControl(Container& parent, const QString& name);
  int Tab() const;  // the current page, from 0
  void SetTab(int index);
  int Tabs() const;
  QString TabCaption(int index) const;
  void SetTabCaption(int index, const QString& caption);
  void SetTabEnabled(int index, bool enabled);
  void SetTabVisible(int index, bool visible);

  Event<int> TabClick;  // the page that was current before

  QTabWidget* tabs() const { return tabs_; }

 private:
  QTabWidget* tabs_;
  int previous_ = 0;
};

}  // namespace forms
