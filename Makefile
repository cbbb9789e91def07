# The two set-up commands: `make run` and `make test`. Both install what is missing.
JOBS     ?= $(shell nproc)
# Tests run two for each core: a test on the server waits for its database, a copy of the
# program for another's lock, and ctest fills that time with another test.
TEST_JOBS ?= $(shell echo $$(( $(JOBS) * 2 )))
GEN      := -G Ninja
CCACHE   := $(shell command -v ccache 2>/dev/null)
LAUNCHER := $(if $(CCACHE),-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache,)

TEST_DIR  := build/test
TSAN_DIR  := build/tsan
RUN_DIR   := build/release
BENCH_DIR := build/bench
PROP_DIR  := build/ledgerprop

.PHONY: deps run test tsan fuzz bench build clean server ledgerprop schema

deps:
	@bash tools/install-deps.sh

# Release build of the program; the demo database is created on first start.
build: deps
	@cmake -S . -B $(RUN_DIR) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFENVARO_TESTS=OFF $(LAUNCHER) >/dev/null
	@cmake --build $(RUN_DIR) -j $(JOBS)

run: build
	@$(RUN_DIR)/bin/Fenvaro

# The database server several workstations share, on this machine (as root): PostgreSQL in a
# cluster of its own, the database with its schema (and the demo rows with DEMO=1), and the
# settings each workstation needs, printed at the end. See "Several workstations" in README.md.
server: deps
	@cmake -S . -B $(RUN_DIR) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFENVARO_TESTS=OFF $(LAUNCHER) >/dev/null
	@cmake --build $(RUN_DIR) -j $(JOBS) --target FenvaroSetUpDatabase
	@FENVARO_DEMO=$(if $(DEMO),1,0) bash tools/server.sh

# Every test, built with AddressSanitizer and UndefinedBehaviorSanitizer, headless. Line tables
# (-g1) are all a sanitizer's report needs; full debug information costs a third of the build.
# The code under test is built at -Og: it compiles in two thirds of -O1's time, and the suite
# runs as fast, its time being spent in the database engines. Sources are compiled in batches
# (FENVARO_UNITY), which more than halves the build.
test: deps
	@cmake -S . -B $(TEST_DIR) $(GEN) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -Og" \
	    -DFENVARO_SANITIZE=ON -DFENVARO_TESTS=ON -DFENVARO_UNITY=ON $(LAUNCHER) >/dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS)
	@cd $(TEST_DIR) && status=0; QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(TEST_JOBS) --timeout 600 || status=$$?; \
	  bash $(CURDIR)/tools/tests/slowest-tests.sh . 10; \
	  [ $$status -eq 0 ] || bash $(CURDIR)/tools/tests/failed-tests.sh .; exit $$status
	@$(MAKE) --no-print-directory tsan

# The report-engine drivers alone, built with ThreadSanitizer: eight engine threads at once on
# both drivers in one process.
tsan: deps
	@cmake -S . -B $(TSAN_DIR) $(GEN) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
	    -DFENVARO_TSAN=ON -DFENVARO_TESTS=ON -DFENVARO_UNITY=ON $(LAUNCHER) >/dev/null
	@cmake --build $(TSAN_DIR) -j $(JOBS) --target driversoak
	@cd $(TSAN_DIR) && ctest --output-on-failure -L tsan --timeout 900

# The drivers' fuzz targets under clang's libFuzzer, each for FUZZ_SECONDS (60 unless told).
fuzz: deps
	@bash tools/fuzz/run.sh $(JOBS) "$(LAUNCHER)"

# Each benchmark of the program's screens runs twice: on SQLite, then on a PostgreSQL database
# holding the same rows, over the loopback (server-benches.txt lists them; the raw-SQLite
# floors, named "Raw", are left out of the second run).
bench: deps
	@cmake -S . -B $(BENCH_DIR) $(GEN) -DCMAKE_BUILD_TYPE=Release -DFENVARO_TESTS=OFF -DFENVARO_BENCH=ON $(LAUNCHER) >/dev/null
	@cmake --build $(BENCH_DIR) -j $(JOBS)
	@set -e; for b in $(BENCH_DIR)/bin/*_bench; do [ -x "$$b" ] || continue; n=$$(basename $$b); \
	  echo "== $$n (SQLite)"; QT_QPA_PLATFORM=offscreen "$$b" --benchmark_context=engine=SQLite; \
	  if grep -qx "$$n" $(BENCH_DIR)/server-benches.txt; then \
	    echo "== $$n (PostgreSQL)"; FENVARO_BENCH_ENGINE=postgres QT_QPA_PLATFORM=offscreen "$$b" \
	      --benchmark_context=engine=PostgreSQL --benchmark_filter=-Raw; fi; done

# The property test over the ledger's balances in its long form: LEDGERPROP_STEPS steps (100000
# unless told) of new, edited and deleted documents by 2 to 8 copies at once, on SQLite and then
# on PostgreSQL (a cluster of the program's own); LEDGERPROP_SEED repeats a run (the seed is
# printed). The long form takes every operation, also those `make test` leaves out while their
# fault is not mended (statements sent past the screens, documents dated across fiscal years,
# opening entries, the cash-donation pound); LEDGERPROP_OPS names fewer. A finding prints the
# step that broke a rule with its statements and rows, as its repro. tools/ledgerprop-histories.sh
# reaches the same total in many short histories side by side, far sooner.
ledgerprop: deps
	@cmake -S . -B $(PROP_DIR) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFENVARO_TESTS=ON $(LAUNCHER) >/dev/null
	@cmake --build $(PROP_DIR) -j $(JOBS) --target ledger_property_test
	@set -e; steps=$${LEDGERPROP_STEPS:-100000}; seed=$${LEDGERPROP_SEED:-$$(date +%s)}; \
	  for engine in sqlite postgres; do echo "== ledger property ($$engine)"; \
	    ADO_TEST_ENGINE=$$engine QT_QPA_PLATFORM=offscreen LEDGERPROP_STEPS=$$steps LEDGERPROP_SEED=$$seed LEDGERPROP_OPS=$${LEDGERPROP_OPS:-all} \
	      LEDGERPROP_ROUND=$${LEDGERPROP_ROUND:-100} \
	      $(PROP_DIR)/bin/ledger_property_test --gtest_filter='*SeveralHands*'; done

# The schema listings (db/schema/): every table, view, trigger and index of a new database on
# each engine, written again after a script is added or changed.
schema: deps
	@JOBS=$(JOBS) bash tools/schema-listing.sh

clean:
	rm -rf build
