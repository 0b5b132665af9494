# make run  - install what is missing, build, start the program on the user's application folder
# make test - install what is missing, build, run every suite against SQLite and a private PostgreSQL
# make install [PREFIX=<folder>] - a stripped Release build laid out in <folder>
# (./run.sh and ./test.sh do the same on a machine that has no make yet.)
BUILD ?= build
JOBS  ?= $(shell nproc)

.PHONY: all deps build run test install clean

all: build

# What deps installs: the program's packages, and for the tests the PostgreSQL server as well.
DEPS = run
test: DEPS = test

deps:
	@scripts/install-deps.sh $(DEPS)

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# The user's application folder lives outside the build tree: ${XDG_DATA_HOME:-~/.local/share}/marvesta.
run: build
	scripts/run-program.sh $(BUILD)

test: build
	scripts/run-tests.sh $(BUILD)

# No work tree by default (a clone named ~/marvesta is common); any prefix inside one is refused
# before the build starts.
PREFIX  ?= $(HOME)/.local/opt/marvesta
RELEASE ?= $(BUILD)-release

$(RELEASE)/build.ninja:
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release

install: deps
	cmake -DMARVESTA_PREFIX="$(PREFIX)" -P cmake/InstallCheck.cmake
	$(MAKE) $(RELEASE)/build.ninja
	cmake --build $(RELEASE) -j $(JOBS) --target marvesta makedb
	cmake --install $(RELEASE) --prefix "$(PREFIX)" --strip

# The build folders only: the user's data lives elsewhere.
clean:
	rm -rf $(BUILD) $(RELEASE)
