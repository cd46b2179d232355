# make run     — install what is missing, build, start the window (without a
#                display: both pages' results through zentavo-calc)
# make test    — install what is missing, build, run every test (also under ASan + UBSan)
# make package — build a Debian package of both programs
# make bench   — build and run the benchmarks
# make fuzz    — run each fuzz target for FUZZ_SECONDS

JOBS   ?= $(shell nproc)
BUILD  ?= build
ASAN   ?= build-asan
FUZZ   ?= build-fuzz
FUZZ_SECONDS ?= 600
CMAKE_FLAGS ?=

.PHONY: deps build test test-plain test-asan test-fuzz run bench fuzz package

deps:
	@sh scripts/install-deps.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The project's own checks: here warnings are errors.
test-plain: deps
	cmake -S . -B $(BUILD) -DZENTAVO_WERROR=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j $(JOBS)

test-asan: deps
	cmake -S . -B $(ASAN) -DZENTAVO_SANITIZE=ON -DZENTAVO_BENCH=OFF -DZENTAVO_WERROR=ON $(CMAKE_FLAGS)
	cmake --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j $(JOBS)

test: test-plain test-asan test-fuzz

# Each fuzz target briefly on its corpus, so CI keeps them alive.
test-fuzz: deps
	sh scripts/fuzz.sh $(FUZZ) smoke

# Each fuzz target for FUZZ_SECONDS.
fuzz: deps
	sh scripts/fuzz.sh $(FUZZ) $(FUZZ_SECONDS)

run: build
	@sh scripts/run-window.sh $(BUILD)

package: build
	cmake --build $(BUILD) --target package

bench: build
	sh scripts/run-benchmarks.sh $(BUILD)
