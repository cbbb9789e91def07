#pragma once
// Hooks for the data layer's own tests.

#include <functional>

namespace ado {

// Runs `write` when a keyset has read its first rows, just before the rest of its keys begin
// to be read aside (tests: another copy writing in between); empty to stop.
void beforeReadingKeysAsideForTests(std::function<void()> write);

// From now on a keyset reads `keys` keys on the connection that opened it, and the rest aside,
// rather than what it reads in a few milliseconds; 0 to go back to the time.
void readKeysHereForTests(int keys);

} // namespace ado
