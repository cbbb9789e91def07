// What a lookup combo offers, as its keys.
#pragma once

#include <QStringList>

#include "forms/DataCombo.h"

inline QStringList ComboKeys(const forms::DataCombo& combo) {
  QStringList keys;
  for (int i = 0; i < combo.ListCount(); ++i) keys << combo.ListKey(i);
  return keys;
}

inline QStringList Sorted(QStringList list) {
  list.sort();
  return list;
}
