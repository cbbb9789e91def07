// The homes' spending windows, registered with the screen dispatch under their names, so
// that the menu opens them.
#pragma once

namespace fenvaro::custody {

// The home spending permission (40) with its search, the homes' cheques (46) with theirs,
// and the expense follow-up.
void RegisterHomeCustodyWindows();

}  // namespace fenvaro::custody
