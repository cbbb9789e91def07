/*
 * Turns a combo's bound text into a number only when a list row is selected, and formats amounts.
 */
#include "CallsCommon.h"

#include "Amounts.h"
#include "DataEntryScreen.h"

namespace fenvaro::calls {

long ChosenKey(const forms::DataCombo& combo) {
  return combo.ListIndex() >= 0 ? dataentry::Val(combo.BoundText()) : 0;
}

QString AmountText(vb::Currency amount) { return core::GroupedAmount(amount, 2); }

}  // namespace fenvaro::calls
