#pragma once
// The drop-down list every list control of the program is made of.
#include <QComboBox>

namespace forms {

// A list that takes no typing finds its row by the letters typed; a space typed on it is one
// of those letters (a name of two words), not the key that opens the list, which would take
// the rest of the typing away from the box. The list opens by F4 and Alt+Down as it always does.
class ListCombo : public QComboBox {
 public:
  using QComboBox::QComboBox;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace forms
