# The two commands a player and a contributor need:
#   make play   installs what is missing, builds the program and its data, starts it
#   make test   installs what is missing, builds everything, runs every test
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps configure build test play install fuzz clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

play: build
	@$(BUILD)/valdane-check --quiet && $(BUILD)/valdane $(PLAY_FLAGS)

# The program, its data, the desktop entry and the icon below PREFIX (bin/, share/valdane/,
# share/applications/, share/icons/); it keeps settings and saves in the player's XDG folders.
PREFIX ?= /usr/local
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

# The fuzz targets, each for a bounded time (FUZZ_SECONDS), in their own clang build, side by
# side (the time is wall-clock time).
FUZZ_SECONDS ?= 60
fuzz: deps
	@cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DVALDANE_FUZZ=ON -DVALDANE_FUZZ_SECONDS=$(FUZZ_SECONDS) >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target valdane_fuzz_all
	@cd build-fuzz && ctest --output-on-failure -j $(JOBS) -R '_fuzz$$'

clean:
	rm -rf $(BUILD)
