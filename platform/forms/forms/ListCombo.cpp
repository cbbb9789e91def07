#include "forms/ListCombo.h"

#include <QKeyEvent>

namespace forms {

void ListCombo::keyPressEvent(QKeyEvent* e) {
  const bool space = e->key() == Qt::Key_Space && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  if (space && !isEditable()) {
    // Delivered with no key of its own, the space is searched for as any other letter is.
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_unknown, e->modifiers(), QStringLiteral(" "), e->isAutoRepeat());
    QComboBox::keyPressEvent(&letter);
    e->setAccepted(letter.isAccepted());
    return;
  }
  QComboBox::keyPressEvent(e);
}

}  // namespace forms
