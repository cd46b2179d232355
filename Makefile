# make run     — install what is missing, build, start the window (without a
#                display: both pages' results through zentavo-calc)
# make test    — install what is missing, build, run every test (also under ASan + UBSan)
# make check-fast — rebuild the plain tree and run its tests: the inner loop
# make package — build a Debian package of both programs
# make bench   — build and run the benchmarks
# make fuzz    — run each fuzz target for FUZZ_SECONDS

JOBS   ?= $(shell nproc)
BUILD  ?= build
ASAN   ?= build-asan
FUZZ   ?= build-fuzz
FUZZ_SECONDS ?= 600
CMAKE_FLAGS ?=
# New trees use CMake's Makefiles, so that `make test`'s three trees draw their
# compile jobs from one job server, $(JOBS) in all: a tree of its own jobs
# each would put three compilers on a core, which costs a quarter more CPU
# time than one. A build inside a job server takes its slots from it; alone,
# $(JOBS) of them. (A tree made with Ninja stays so, and runs its own jobs.)
export CMAKE_GENERATOR ?= Unix Makefiles
PARALLEL = $(if $(findstring jobserver,$(MAKEFLAGS)),,-j $(JOBS))
# The test trees carry line tables only: enough for a sanitizer's or gdb's
# backtrace, at two thirds of the compile time of full debug information.
# The sanitized tree is built at -O1, as the sanitizers' own guides advise.
PLAIN_FLAGS = -DZENTAVO_WERROR=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
ASAN_FLAGS  = -DZENTAVO_WERROR=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
              -DZENTAVO_SANITIZE=ON -DZENTAVO_BENCH=OFF

.PHONY: deps build test test-plain check-fast test-asan test-fuzz run bench fuzz package

deps:
	@sh scripts/install-deps.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	+cmake --build $(BUILD) $(PARALLEL)

# The project's own checks: here warnings are errors.
test-plain: deps
	cmake -S . -B $(BUILD) $(PLAIN_FLAGS) $(CMAKE_FLAGS)
	+$(MAKE) --no-print-directory check-fast

# The inner loop: the plain tree rebuilt where it changed and its tests run;
# no package check, sanitizers or fuzzers (make test runs those).
check-fast:
	@[ -f $(BUILD)/CMakeCache.txt ] || cmake -S . -B $(BUILD) $(PLAIN_FLAGS) $(CMAKE_FLAGS)
	+cmake --build $(BUILD) $(PARALLEL)
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j $(JOBS)

test-asan: deps
	cmake -S . -B $(ASAN) $(ASAN_FLAGS) $(CMAKE_FLAGS)
	+cmake --build $(ASAN) $(PARALLEL)
	cd $(ASAN) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j $(JOBS)

# The three trees are independent and share one job server: a tree's
# single-threaded stretches (configuring, linking, waiting tests, the fuzz
# runs) leave slots that another tree's compiles take. The sanitized tree,
# the longest, starts first. Each tree's output is printed whole when it ends.
test: deps
	$(MAKE) --no-print-directory -j$(JOBS) --output-sync=target test-asan test-plain test-fuzz

# Each fuzz target briefly on its corpus, so CI keeps them alive.
test-fuzz: deps
	+sh scripts/fuzz.sh $(FUZZ) smoke

# Each fuzz target for FUZZ_SECONDS.
fuzz: deps
	+sh scripts/fuzz.sh $(FUZZ) $(FUZZ_SECONDS)

run: build
	@sh scripts/run-window.sh $(BUILD)

package: build
	cmake --build $(BUILD) --target package

bench: build
	sh scripts/run-benchmarks.sh $(BUILD)
