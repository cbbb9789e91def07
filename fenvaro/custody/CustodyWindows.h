#pragma once

namespace fenvaro::custody {

// Makes the custody windows known to the screen dispatch by their names.
void RegisterCustodyWindows();

}  // namespace fenvaro::custody
