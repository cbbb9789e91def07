#pragma once

namespace fenvaro::stores {

// Makes the supply order window known to the screen dispatch by its name.
void RegisterSupplyWindows();

}  // namespace fenvaro::stores
