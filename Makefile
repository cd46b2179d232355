# make run   — install what is missing, build, start the window
# make test  — install what is missing, build, run every test (also under ASan + UBSan)
# make bench — build and run the benchmarks
# make fuzz  — run each fuzz target for FUZZ_SECONDS

JOBS   ?= $(shell nproc)
BUILD  ?= build
ASAN   ?= build-asan
FUZZ   ?= build-fuzz
FUZZ_SECONDS ?= 600
CMAKE_FLAGS ?=

.PHONY: deps build test test-plain test-asan test-fuzz run bench fuzz

deps:
	@sh scripts/install-deps.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

test-plain: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

test-asan: deps
	cmake -S . -B $(ASAN) -DZENTAVO_SANITIZE=ON -DZENTAVO_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

test: test-plain test-asan test-fuzz

# Each fuzz target briefly on its corpus, so CI keeps them alive.
test-fuzz: deps
	sh scripts/fuzz.sh $(FUZZ) smoke

# Each fuzz target for FUZZ_SECONDS.
fuzz: deps
	sh scripts/fuzz.sh $(FUZZ) $(FUZZ_SECONDS)

run: build
	@sh scripts/run-window.sh $(BUILD)

bench: build
	sh scripts/run-benchmarks.sh $(BUILD)
