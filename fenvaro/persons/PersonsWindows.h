// The persons registry's windows, registered with the screen dispatch under their names,
// so that the menu and the "..." buttons open them by screen number.
#pragma once

namespace fenvaro::persons {

void RegisterPersonsWindows();

}  // namespace fenvaro::persons
