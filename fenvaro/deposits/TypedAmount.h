// The amount boxes of the deposit and conversion screens must hold an amount: a blank box
// is no amount here, where the shared reader reads it as 0.
#pragma once

#include <optional>

#include <QString>

#include "Amounts.h"

namespace fenvaro::deposits {

inline std::optional<vb::Currency> TypedAmount(const QString& text) {
  if (text.trimmed().isEmpty()) return std::nullopt;
  return core::ReadAmount(text);
}

}  // namespace fenvaro::deposits
