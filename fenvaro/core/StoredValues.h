// What a document's save stores for a value its window may leave empty: Null, never a 0, an
// empty text or a date of nothing, so that every writer stores an empty box alike.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "vb/currency.h"
#include "vb/variant.h"

namespace fenvaro::core {

// A key, Null for 0 (no row is keyed 0).
inline vb::Variant KeyOrNull(long key) {
  return key != 0 ? vb::Variant(static_cast<long long>(key)) : vb::Variant(vb::Null);
}

// A text without its outer blanks, Null when nothing is left.
inline vb::Variant TextOrNull(const QString& text) {
  const QString t = text.trimmed();
  return t.isEmpty() ? vb::Variant(vb::Null) : vb::Variant(t);
}

inline vb::Variant AmountOrNull(const std::optional<vb::Currency>& amount) {
  return amount ? vb::Variant(*amount) : vb::Variant(vb::Null);
}

inline vb::Variant DateOrNull(const QDate& date) { return date.isValid() ? vb::Variant(date) : vb::Variant(vb::Null); }

}  // namespace fenvaro::core
