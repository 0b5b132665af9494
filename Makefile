# make run  - install what is missing, build, start the program on the user's application folder
# make test - install what is missing, build, run every suite against SQLite and a private PostgreSQL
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

install: build
	cmake --install $(BUILD) --prefix $(or $(PREFIX),$(HOME)/marvesta)

clean:
	rm -rf $(BUILD)
