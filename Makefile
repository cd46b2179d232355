# make run   — install what is missing, build, start the window
# make test  — install what is missing, build, run every test (also under ASan + UBSan)
# make bench — build and run the benchmarks

JOBS   ?= $(shell nproc)
BUILD  ?= build
ASAN   ?= build-asan
CMAKE_FLAGS ?=

.PHONY: deps build test test-plain test-asan run bench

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

test: test-plain test-asan

run: build
	@sh scripts/run-window.sh $(BUILD)

bench: build
	sh scripts/run-benchmarks.sh $(BUILD)
