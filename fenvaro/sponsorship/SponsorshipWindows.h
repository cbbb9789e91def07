// The windows of the sponsorship area, registered with the screen dispatch.
#pragma once

namespace fenvaro::sponsorship {
void RegisterSponsorshipWindows();
}
