// The helper the accounts tree hands its tree to once, when it loads: it gives the tree the
// look of the chart (right to left, lines between levels). Nothing else of it is used.
#pragma once

namespace forms {
class TreeView;
}

namespace fenvaro::ledger {

class TreeViewHelper {
 public:
  void Attach(forms::TreeView& tree);
};

}  // namespace fenvaro::ledger
