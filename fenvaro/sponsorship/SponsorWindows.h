// The sponsors' windows by name, for the screen dispatch: the sponsor register and its
// search, the donation receipt search and the older receipt screen.
#pragma once

namespace fenvaro::sponsorship {

void RegisterSponsorWindows();

}  // namespace fenvaro::sponsorship
