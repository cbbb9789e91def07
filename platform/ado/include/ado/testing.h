#pragma once
// Hooks for the data layer's own tests.

#include <ado/error.h>

#include <cstdint>
#include <functional>

#include <QString>

namespace ado {

// Runs `write` when a keyset has read its first rows, just before the rest of its keys begin
// to be read aside (tests: another copy writing in between); empty to stop.
void beforeReadingKeysAsideForTests(std::function<void()> write);

// From now on a keyset reads `keys` keys on the connection that opened it, and the rest aside,
// rather than what the engine reads there itself (the embedded engine: what comes in a few
// milliseconds; the server: none); 0 to go back to that.
void readKeysHereForTests(int keys);

// From now on the embedded engine reads a large forward-only, read-only result whole (1) or
// as a keyset past its first rows (0), whatever its plan; -1 to go back to the plan's say
// (whole when the engine sorts or groups it before its first row).
void readWholeForTests(int whole);

// The rows that readers aside have read since the program began: keys, rows read whole and
// rows read through for a cursor reading on alike (a result read twice over shows here).
long long rowsReadAsideForTests();

// The times the calling thread has waited for the database server's answer so far: each is
// a round trip over the network, whatever it carried.
long long serverRoundTripsForTests();

// From now on `seen` is given the text of every command the calling thread sends through a
// connection's Execute or a recordset's Open or Requery, before it is sent (not the pages a
// keyset reads on, nor the keys read aside); empty to stop.
void onCommandForTests(std::function<void(const QString&)> seen);

// From now on `compiled` is given the text of every statement the embedded engine compiles
// for the calling thread's connections (the data layer's own statements, kept once compiled,
// only the first time); empty to stop.
void onCompileForTests(std::function<void(const QString&)> compiled);

// From now on (true) a WriteLater scope leaves every write to wait for its own answer, as
// without the scope; false to go back. Benchmarks: the same save with and without it.
void waitForEachWriteForTests(bool wait);

// Runs f and answers the error number it raised (0 when none).
template <class F>
std::int32_t errorNumberOf(F&& f)
{
    try {
        f();
    } catch (const Error& e) {
        return e.number();
    }
    return 0;
}

} // namespace ado
