// The calls and linking windows, registered with the screen dispatch under their names, so
// that the menu opens them.
#pragma once

namespace fenvaro::calls {

void RegisterCallsWindows();

}  // namespace fenvaro::calls
