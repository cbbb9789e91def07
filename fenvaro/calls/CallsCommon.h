// What the calls and linking screens share: the key chosen in a lookup combo and amounts as
// the link lists show them.
#pragma once

#include <QString>
#include <optional>

#include "forms/DataCombo.h"
#include "vb/currency.h"

namespace fenvaro::calls {

// The key of the row chosen in the combo, 0 when no row of its list is chosen (a typed text
// that names no row, or a key that no row holds).
long ChosenKey(const forms::DataCombo& combo);

// An amount with its thousands grouped and no trailing zeros: 1500 is "1,500", 1499.5 is
// "1,499.5".
QString AmountText(vb::Currency amount);

}  // namespace fenvaro::calls
