// The income windows, registered with the screen dispatch under their names, so that the
// menu and the "..." buttons open them by screen number.
#pragma once

namespace fenvaro::incomes {

void RegisterIncomeWindows();

}  // namespace fenvaro::incomes
