/*
 * Wraps a Qt tree so that nodes are reached by key. The map items_ leads from key to item, and
 * each item carries its key and index as data, so signals and parent or child look-ups get back
 * from item to key. The Qt tree owns the items and the map only points at them, so adding,
 * removing and clearing must change both together.
 */
#include "forms/TreeView.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <stdexcept>

namespace forms {
namespace {
constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kIndexRole = Qt::UserRole + 2;
}  // namespace

TreeView::TreeView(Container& parent, const QString& name)
    : Control(parent, name, ControlKind::TreeView, new QTreeWidget(parent.Body())) {
  tree_ = static_cast<QTreeWidget*>(widget());
  tree_->setHeaderHidden(true);
  tree_->setColumnCount(1);
  WatchInput(tree_);
  QObject::connect(tree_, &QTreeWidget::currentItemChanged, tree_, [this](QTreeWidgetItem* item) {
    // The item is null when the tree loses its current node; selecting_ keeps a Select made by
    // code from raising NodeClick.
    if (item && !selecting_) NodeClick(item->data(0, kKeyRole).toString());
  });
  QObject::connect(tree_, &QTreeWidget::itemClicked, tree_, [this] { Click(); });
  QObject::connect(tree_, &QTreeWidget::itemDoubleClicked, tree_, [this] { DblClick(); });
}

int TreeView::AddNode(const QString& parentKey, const QString& key, const QString& text) {
  // Both checks come before an item is made, so a throw leaves the tree and the map as they were.
  if (items_.count(key)) throw std::invalid_argument("Key is not unique in collection");
  QTreeWidgetItem* item = nullptr;
  if (parentKey.isEmpty()) {
    item = new QTreeWidgetItem(tree_);
  } else {
    auto it = items_.find(parentKey);
    if (it == items_.end()) throw std::invalid_argument("Element not found");
    item = new QTreeWidgetItem(it->second);
  }
  item->setText(0, text);
  item->setData(0, kKeyRole, key);
  item->setData(0, kIndexRole, nextIndex_);
  items_[key] = item;
  // Numbers are not reused after a removal: add three nodes, remove the second, and the next gets
  // 4. Clear starts again at 1.
  return nextIndex_++;
}

void TreeView::RemoveNode(const QString& key) {
  auto it = items_.find(key);
  if (it == items_.end()) return;
  // Deleting an item deletes its children too, so their map entries go first or they would point
  // at freed items. ChildKeys returns a separate list, so the removals do not disturb the loop.
  for (const QString& child : ChildKeys(key)) RemoveNode(child);
  delete it->second;
  items_.erase(key);
}

void TreeView::Clear() {
  tree_->clear();
  items_.clear();
  nextIndex_ = 1;
}

QString TreeView::NodeText(const QString& key) const {
  auto it = items_.find(key);
  return it == items_.end() ? QString() : it->second->text(0);
}
void TreeView::SetNodeText(const QString& key, const QString& text) {
  if (auto it = items_.find(key); it != items_.end()) it->second->setText(0, text);
}
QString TreeView::ParentKey(const QString& key) const {
  auto it = items_.find(key);
  if (it == items_.end() || !it->second->parent()) return {};
  return it->second->parent()->data(0, kKeyRole).toString();
}
QStringList TreeView::ChildKeys(const QString& key) const {
  QStringList out;
  auto it = items_.find(key);
  if (it == items_.end()) return out;
  for (int i = 0; i < it->second->childCount(); ++i) out << it->second->child(i)->data(0, kKeyRole).toString();
  return out;
}
int TreeView::NodeIndex(const QString& key) const {
  auto it = items_.find(key);
  // 0 cannot be a real index, as numbering starts at 1.
  return it == items_.end() ? 0 : it->second->data(0, kIndexRole).toInt();
}
void TreeView::Expand(const QString& key, bool expanded) {
  if (auto it = items_.find(key); it != items_.end()) it->second->setExpanded(expanded);
}
bool TreeView::Expanded(const QString& key) const {
  auto it = items_.find(key);
  return it != items_.end() && it->second->isExpanded();
}
QString TreeView::SelectedKey() const {
  QTreeWidgetItem* item = tree_->currentItem();
  return item ? item->data(0, kKeyRole).toString() : QString();
}
void TreeView::Select(const QString& key) {
  auto it = items_.find(key);
  if (it == items_.end()) return;
  selecting_ = true;
  tree_->setCurrentItem(it->second);
  tree_->scrollToItem(it->second);
  selecting_ = false;
}
void TreeView::SetSorted(bool on) {
  // Turning sorting off leaves the nodes in their sorted order.
  tree_->setSortingEnabled(on);
  if (on) tree_->sortByColumn(0, Qt::AscendingOrder);
}

}  // namespace forms
