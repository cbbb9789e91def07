#!/usr/bin/env bash
# Writes db/schema/sqlite.sql and db/schema/postgres.sql again: every table, view, trigger and
# index (and the server's functions and collations) of a new database on each engine, as the
# scripts in db/ leave them. Run after adding or changing a script; db_schema_listing_test
# fails until the listings match. Builds in the test tree (BUILD_DIR, build/test unless told).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build/test}
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" \
    -DFENVARO_SANITIZE=ON -DFENVARO_TESTS=ON -DFENVARO_UNITY=ON "${launcher[@]}" >/dev/null
fi
cmake --build "$build" -j "${JOBS:-3}" --target db_schema_listing
ASAN_OPTIONS=detect_leaks=0 "$build/bin/db_schema_listing" db/schema "$@"
