# make run     - set up what building and running need (apt + npm), build, start the application
# make test    - the same plus the test tools, build, run every test suite; ends with
#                "N passed, N failed"
# make package - build the Debian package $(BUILD)/tivra_<version>_amd64.deb
# make bench-deps - install what the benchmarks in bench/ need besides the test tools
# make fuzz    - run every fuzz target for SECONDS (default 300) each, then add the inputs that
#                reach new code to fuzz/corpus (commit them: make test replays that corpus)
# make windows - cross-build the Windows edition's core, devserver and core tests with MinGW-w64
#                into $(WINDOWS_BUILD) (its libraries once, by scripts/windows-deps)
BUILD ?= build
WINDOWS_BUILD ?= build-windows
JOBS ?= $(shell nproc)
# Compiles go through ccache when it is installed (several checkouts then share results).
LAUNCHER := $(shell command -v ccache 2>/dev/null)
# Optimised as shipped, with line tables only: a crash's backtrace still names functions, files
# and lines, and the build takes about a third less time than with full debug information.
RELEASE_FLAGS := -O2 -g1 -DNDEBUG

SECONDS ?= 300

.PHONY: all deps test-deps bench-deps build run test format devserver package fuzz windows
# apt must not run twice at once.
.NOTPARALLEL:

all: build

deps:
	@scripts/install-deps run

test-deps:
	@scripts/install-deps test

bench-deps:
	@scripts/install-deps bench

build: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_FLAGS_RELWITHDEBINFO="$(RELEASE_FLAGS)" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$(RELEASE_FLAGS)" \
	  -DCMAKE_C_COMPILER_LAUNCHER=$(LAUNCHER) -DCMAKE_CXX_COMPILER_LAUNCHER=$(LAUNCHER) > /dev/null
	@cmake --build $(BUILD) -j$(JOBS)

run: build
	$(BUILD)/core/tivra

devserver: build
	$(BUILD)/devserver/tivra-devserver

test: test-deps build
	@scripts/run-tests $(BUILD)

package: build
	@cmake --build $(BUILD) --target package

fuzz: test-deps build
	@scripts/fuzz $(BUILD) $(SECONDS) --merge

# The web UI another tree already built is embedded as it is; otherwise this tree builds it.
windows: test-deps
	@scripts/windows-deps $(WINDOWS_BUILD)
	@cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_C_COMPILER_LAUNCHER=$(LAUNCHER) -DCMAKE_CXX_COMPILER_LAUNCHER=$(LAUNCHER) \
	  -DTIVRA_UI_DIST=$(if $(wildcard $(BUILD)/ui-dist/index.html),$(abspath $(BUILD))/ui-dist) \
	  > /dev/null
	@cmake --build $(WINDOWS_BUILD) -j$(JOBS)

format: test-deps
	@git ls-files '*.cpp' '*.hpp' '*.c' | xargs clang-format -i
	@ui/node_modules/.bin/biome check --write . > /dev/null
