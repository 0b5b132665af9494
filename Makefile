# make run  - install what is missing, build, start the program on its default database
# make test - install what is missing, build, run every suite against SQLite and a private PostgreSQL
BUILD ?= build
JOBS  ?= $(shell nproc)

.PHONY: all deps build run test install clean

all: build

deps:
	@scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/marvesta

test: build
	scripts/run-tests.sh $(BUILD)

install: build
	cmake --install $(BUILD) --prefix $(or $(PREFIX),$(HOME)/marvesta)

clean:
	rm -rf $(BUILD)
