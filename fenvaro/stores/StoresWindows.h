#pragma once

namespace fenvaro::stores {
// Registers the store windows with the screen dispatch.
void RegisterStoresWindows();
}  // namespace fenvaro::stores
