#pragma once
// What every engine's session does alike: reading the stored date text, telling whether a
// result's keys tell its rows apart, and the tests' hooks into reading keys aside.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "ado/provider.h"

namespace ado::tsql {
struct Statement;
}

namespace ado::provider {

// "exec Name a, b" found in a command text, as the call the connection makes.
Outcome procedureCallOf(const tsql::Statement& st);

// The stored ISO form: yyyy-MM-dd, optionally followed by HH:mm[:ss[.fff]]; `out` is
// milliseconds since 1970-01-01 00:00 of the same wall clock.
bool parseIsoDate(const unsigned char* p, int n, std::int64_t& out);

// The keys (nk values a row) tell every row from the others (a table joined in without its
// key would repeat them).
bool distinctKeys(const std::vector<std::int64_t>& keys, size_t nk);

namespace hooks {
// Tests: a keyset's keys are read only when asked for.
extern std::atomic<bool> keysOnDemand;
// Tests: so many keys read on the opening connection instead of for a few milliseconds.
extern std::atomic<int> keysReadHere;
// Tests: a write by another copy just before the rest of the keys are read aside.
extern std::function<void()> beforeReadingAside;
} // namespace hooks

} // namespace ado::provider
