// The organisation's windows, registered with the screen dispatch under their names, so
// that the menu and the "..." buttons open them by screen number.
#pragma once

namespace fenvaro::masterdata {

void RegisterMasterDataWindows();

}  // namespace fenvaro::masterdata
