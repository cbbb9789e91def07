#include "forms/TabControl.h"

#include <QTabBar>
#include <QTabWidget>

namespace forms {

TabPage::TabPage(TabControl& tabs, const QString& caption) : tabs_(&tabs) {
  body_ = new QWidget(tabs.tabs());
  index_ = tabs.tabs()->addTab(body_, caption);
}
Form& TabPage::OwnerForm() { return tabs_->Parent(); }

TabControl::TabControl(Container& parent, const QString& name)
    : Control(parent, name, ControlKind::TabControl, new QTabWidget(parent.Body())) {
  tabs_ = static_cast<QTabWidget*>(widget());
  // The tab bar holds the keyboard where a window opens on its tabs: its keys are the
  // window's too (Esc, Enter, the form's key preview).
  WatchInput(tabs_->tabBar());
  QObject::connect(tabs_, &QTabWidget::currentChanged, tabs_, [this](int now) {
    const int before = previous_;
    previous_ = now;
    if (now >= 0) {
      TabClick(before);
      Click();
    }
  });
}
int TabControl::Tab() const { return tabs_->currentIndex(); }
void TabControl::SetTab(int index) { tabs_->setCurrentIndex(index); }
int TabControl::Tabs() const { return tabs_->count(); }
QString TabControl::TabCaption(int index) const { return tabs_->tabText(index); }
void TabControl::SetTabCaption(int index, const QString& caption) { tabs_->setTabText(index, caption); }
void TabControl::SetTabEnabled(int index, bool enabled) { tabs_->setTabEnabled(index, enabled); }
void TabControl::SetTabVisible(int index, bool visible) { tabs_->setTabVisible(index, visible); }

}  // namespace forms
