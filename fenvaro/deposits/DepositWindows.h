#pragma once

namespace fenvaro::deposits {

// Makes the time deposit, conversion and exchange-rate windows known to the screen
// dispatch by their names.
void RegisterDepositWindows();

}  // namespace fenvaro::deposits
