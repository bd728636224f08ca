# The two commands a player or a developer needs: `make run` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
# `make fuzz`: seconds each fuzz target runs (FUZZ_SECONDS=600 for a longer hunt).
FUZZ_SECONDS ?= 60
FUZZ_TARGETS  = fuzz_scene fuzz_prefab fuzz_project_settings fuzz_ads_settings fuzz_script fuzz_save_store fuzz_circuit fuzz_settings
JOBS       ?= $(shell nproc)
ARGS       ?=
# `make install`: where to (PREFIX), and a staging root in front of it for packagers (DESTDIR).
PREFIX     ?= /usr/local
DESTDIR    ?=

# `make test-tsan`: the tests whose code runs threads (the ad worker and the main-thread queue, audio, the save
# store, scene loading), under ThreadSanitizer.
TSAN_TESTS ?= Ads|Admob|HouseAds|AdWorker|AdsDisabled|AdsDriver|Audio|OpenAl|SaveStore|ReadOnlySave|Loading|SceneManager|MainThread

# `make soak`: races the sanitizer build's game through its menus this many times in one process.
SOAK_RACES ?= 200

.PHONY: deps build run test test-asan test-tsan soak bench fuzz clean install package screenshots facts

deps:
	@scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCR_SANITIZE=ON -DCR_TESTS=ON

$(TSAN_BUILD)/build.ninja:
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCR_TSAN=ON -DCR_TESTS=ON

build: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# After an edit of assets/facts.json: the scenes, the race vehicles and the pictures table follow the table
# (tools/track/game_lists.py); the build draws the pictures.
facts: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target cr_trackplace cr_art
	tools/track/game_lists.py $(BUILD)

run: deps
	$(MAKE) build
	$(BUILD)/circuitrush $(ARGS)

# The test libraries come only with the tests: `make run` needs neither GoogleTest nor Google Benchmark.
test:
	@scripts/install-deps --test
	$(MAKE) $(BUILD)/build.ninja
	cmake -S . -B $(BUILD) -DCR_TESTS=ON
	$(MAKE) build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) test-asan

test-asan: $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target cr_tests cr_engine_tests circuitrush
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# Every mode, circuit and vehicle in turn, ads on: no sanitizer report and memory flat after the first ten
# races (under 5 MB of growth). A six-race version runs with the tests.
soak: $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target circuitrush
	scripts/soak $(ASAN_BUILD) $(SOAK_RACES)

test-tsan:
	@scripts/install-deps --test
	$(MAKE) $(TSAN_BUILD)/build.ninja
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target cr_tests cr_engine_tests circuitrush
	cd $(TSAN_BUILD) && \
	  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/tests/support/tsan_suppressions.txt" \
	  ctest --output-on-failure -j $(JOBS) -R '$(TSAN_TESTS)'

# libFuzzer with Debian's clang, seeded from assets/ and tests/fixtures; a crash or hang fails the run and
# leaves its input in $(FUZZ_BUILD)/artifacts/.
$(FUZZ_BUILD)/build.ninja:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCR_FUZZ=ON

fuzz:
	@scripts/install-deps --fuzz
	$(MAKE) $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS) circuitrush
	fuzz/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

bench:
	@scripts/install-deps --bench
	$(MAKE) $(BUILD)/build.ninja
	cmake -S . -B $(BUILD) -DCR_BENCH=ON
	$(MAKE) build
	$(BUILD)/cr_bench

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# A Debian package, circuitrush_<version>_<arch>.deb, in $(BUILD).
package: build
	cd $(BUILD) && cpack -G DEB

# The README's pictures (title, garage, a race), drawn by the game itself under a private X server.
screenshots: build
	scripts/make-screenshots $(BUILD)/circuitrush docs/screenshots

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)
