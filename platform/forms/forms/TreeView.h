#pragma once
// The tree of nodes reached by key (the accounts tree).
#include <QString>
#include <QStringList>
#include <map>

#include "forms/Control.h"
#include "forms/Form.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace forms {

class TreeView : public Control {
 public:
  TreeView(Container& parent, const QString& name);

  // Adds a node under the node with parentKey (a root node for ""); answers its Index
  // (1-based, in the order added). A key already in the tree, or a parent key not in it,
  // throws std::invalid_argument.
  int AddNode(const QString& parentKey, const QString& key, const QString& text);
  void RemoveNode(const QString& key);  // with its children
  void Clear();
  int Count() const { return static_cast<int>(items_.size()); }
  bool Exists(const QString& key) const { return items_.count(key) != 0; }
  QString NodeText(const QString& key) const;
  void SetNodeText(const QString& key, const QString& text);
  QString ParentKey(const QString& key) const;  // "" for a root node
  QStringList ChildKeys(const QString& key) const;
  int Children(const QString& key) const { return static_cast<int>(ChildKeys(key).size()); }
  int NodeIndex(const QString& key) const;
  void Expand(const QString& key, bool expanded = true);
  bool Expanded(const QString& key) const;
  QString SelectedKey() const;  // "" when nothing is selected
  void Select(const QString& key);  // also shows it
  void SetSorted(bool on);

  Event<const QString&> NodeClick;  // the key of the node clicked or selected by the keyboard

 private:
  QTreeWidget* tree_;
  std::map<QString, QTreeWidgetItem*> items_;
  int nextIndex_ = 1;
  bool selecting_ = false;
};

}  // namespace forms
