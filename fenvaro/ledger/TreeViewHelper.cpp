/*
 * Sets the look of the Qt tree behind a forms tree, and leaves any other kind of widget as it is.
 */
#include "TreeViewHelper.h"

#include <QTreeWidget>

#include "forms/TreeView.h"

namespace fenvaro::ledger {

void TreeViewHelper::Attach(forms::TreeView& tree) {
  auto* view = qobject_cast<QTreeWidget*>(tree.widget());
  if (!view) return;
  view->setLayoutDirection(Qt::RightToLeft);
  view->setRootIsDecorated(true);
  view->setIndentation(22);
  view->setUniformRowHeights(true);
  view->setAnimated(false);
}

}  // namespace fenvaro::ledger
