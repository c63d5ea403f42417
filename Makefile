# make run   - set up (apt + npm), build, and start the application
# make test  - set up, build, and run every test suite; ends with "N passed, N failed"
# make fuzz  - run every fuzz target for SECONDS (default 300) each
BUILD ?= build
JOBS ?= $(shell nproc)

SECONDS ?= 300

.PHONY: all deps build run test format devserver fuzz

all: build

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
	@cmake --build $(BUILD) -j$(JOBS)

run: build
	$(BUILD)/core/tivra

devserver: build
	$(BUILD)/devserver/tivra-devserver

test: build
	@scripts/run-tests $(BUILD)

fuzz: build
	@scripts/fuzz $(BUILD) $(SECONDS)

format: deps
	@git ls-files '*.cpp' '*.hpp' '*.c' | xargs clang-format -i
	@ui/node_modules/.bin/biome check --write . > /dev/null
